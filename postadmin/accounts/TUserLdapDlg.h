#pragma once

#include "ui_TUserLdapDlg.h"

#include <QDialog>

// The question whether a local account is created or a directory account
// activated (TUserLdapDlg.ui).
class TUserLdapDlg : public QDialog, public Ui::TUserLdapDlg
{
    Q_OBJECT

public:
    explicit TUserLdapDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

protected slots:
    virtual void languageChange();
};
