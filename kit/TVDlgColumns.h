#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class VPushButton;

// Layout of the column chooser: the list of columns with two arrow buttons
// beside it, Default, Show All, OK and Cancel below.
class TVDlgColumns : public QDialog
{
    Q_OBJECT

public:
    explicit TVDlgColumns(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ~TVDlgColumns() override;

    QLabel *textLabel1 = nullptr;
    QTreeWidget *m_lvCols = nullptr;
    VPushButton *m_btnUp = nullptr;
    VPushButton *m_btnDown = nullptr;
    QFrame *Line4 = nullptr;
    VPushButton *m_btnReset = nullptr;
    VPushButton *m_btnShowAll = nullptr;
    VPushButton *m_btnOK = nullptr;
    VPushButton *m_btnCancel = nullptr;

public slots:
    virtual void slotDefault();
    virtual void slotUp();
    virtual void slotDown();
    virtual void slotSelectionChanged();
    virtual void slotShowAll();
    virtual void slotDoubleClicked(QTreeWidgetItem *item);

protected:
    void languageChange();
};
