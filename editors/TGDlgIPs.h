#pragma once

#include "ui_TGDlgIPs.h"

#include <QDialog>

// The generated form of the IP address group entry dialog.
class TGDlgIPs : public QDialog, public Ui::TGDlgIPs
{
    Q_OBJECT

public:
    explicit TGDlgIPs(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

public slots:
    virtual void slotTypeChanged() {}
    virtual void slotNameChanged() {}
    virtual void slotAddressChanged() {}

protected slots:
    virtual void languageChange();
};
