#pragma once

#include <QDialog>

class QHBoxLayout;
class QPushButton;
class QTreeWidget;
class QVBoxLayout;

// The choice of groups for an account, or of users for a group.
class TSelectGroupDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TSelectGroupDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

    QTreeWidget *m_lvGroups;
    QPushButton *m_btnOK;
    QPushButton *m_btnCancel;

public slots:
    virtual void slotSelectionChanged();

protected:
    QVBoxLayout *TSelectGroupDlgLayout;
    QHBoxLayout *m_layButtons;

protected slots:
    virtual void languageChange();
};
