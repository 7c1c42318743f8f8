#pragma once

#include <QDialog>

class QButtonGroup;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

// The question whether a local account is created or a directory account
// activated.
class TUserLdapDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TUserLdapDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

    QGroupBox *ButtonGroup2;
    QButtonGroup *m_grpChoice;
    QLabel *m_lblText;
    QLabel *TextLabel3;
    QRadioButton *m_rbCreate;
    QRadioButton *m_rbActivate;
    QPushButton *m_btnOk;
    QPushButton *m_btnCancel;

protected:
    QGridLayout *TUserLdapDlgLayout;
    QVBoxLayout *ButtonGroup2Layout;

protected slots:
    virtual void languageChange();
};
