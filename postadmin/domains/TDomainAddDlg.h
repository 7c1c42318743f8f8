#pragma once

#include "ui_TDomainAddDlg.h"

#include <QDialog>

// The generated layout that asks for the name of one new alias of a domain, with OK and Cancel.
class TDomainAddDlg : public QDialog, public Ui::TDomainAddDlg
{
    Q_OBJECT

public:
    explicit TDomainAddDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

protected slots:
    virtual void languageChange();
};
