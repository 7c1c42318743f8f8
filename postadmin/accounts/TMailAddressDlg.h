#pragma once

#include "ui_TMailAddressDlg.h"

#include <QDialog>

// One e-mail address: the local part beside a fixed domain, or the whole
// address with a Select button and an optional full name
// (TMailAddressDlg.ui).
class TMailAddressDlg : public QDialog, public Ui::TMailAddressDlg
{
    Q_OBJECT

public:
    explicit TMailAddressDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

public slots:
    virtual void slotAddressChanged();
    virtual void slotSelect();

protected slots:
    virtual void languageChange();
};
