#pragma once

#include "ui_TAliasCheckAddressDlg.h"

#include <QDialog>

// The generated layout of the address check: the address with Check, a
// note, the list of final recipients and Close.
class TAliasCheckAddressDlg : public QDialog, public Ui::TAliasCheckAddressDlg
{
    Q_OBJECT

public:
    explicit TAliasCheckAddressDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

public slots:
    virtual void slotCheck();
    virtual void slotEnableChanged();

protected slots:
    virtual void languageChange();
};
