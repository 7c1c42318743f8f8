#pragma once

#include "ui_TDomainAdvancedDlg.h"

#include <QDialog>

// The generated layout of the domains' advanced settings: whether public
// folders exist once for the server or once per domain, with OK and Cancel.
class TDomainAdvancedDlg : public QDialog, public Ui::TDomainAdvancedDlg
{
    Q_OBJECT

public:
    explicit TDomainAdvancedDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

protected slots:
    virtual void languageChange();
};
