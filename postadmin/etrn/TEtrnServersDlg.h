#pragma once

#include "ui_TEtrnServersDlg.h"

#include <QDialog>

// The generated layout of the ETRN server dialog: server, domains and
// description, the authentication group with user and password, OK and
// Cancel.
class TEtrnServersDlg : public QDialog, public Ui::TEtrnServersDlg
{
    Q_OBJECT

public:
    explicit TEtrnServersDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

protected slots:
    virtual void languageChange();
};
