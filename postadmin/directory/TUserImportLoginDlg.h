#pragma once

#include "ui_TUserImportLoginDlg.h"

#include <QDialog>

// The generated layout of the import login dialog: the directory kind, the
// server, the account to log in with and the LDAP filter, over Advanced, OK
// and Cancel.
class TUserImportLoginDlg : public QDialog, public Ui::TUserImportLoginDlg
{
    Q_OBJECT

public:
    explicit TUserImportLoginDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

public slots:
    virtual void slotFromActivated(int index);
    virtual void slotAdvanced();
    virtual void slotOK();

protected slots:
    virtual void languageChange();
};
