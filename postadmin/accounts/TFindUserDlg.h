#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class VListView;

// The picker of users and groups of a domain.
class TFindUserDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TFindUserDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

    QLabel *textLabel1;
    QComboBox *m_cboDomain;
    VListView *m_lvUser;
    QLabel *textLabel2;
    QLineEdit *m_edFilter;
    QCheckBox *m_chkCaseSensitive;
    QPushButton *m_btnOK;
    QPushButton *m_btnCancel;

public slots:
    virtual void slotDomainChanged(const QString &domain);
    virtual void slotSelectionChanged();
    virtual void slotFilterChanged();

protected:
    QGridLayout *TFindUserDlgLayout;
    QHBoxLayout *m_layButtons;

protected slots:
    virtual void languageChange();
};
