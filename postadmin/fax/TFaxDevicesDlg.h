#pragma once

#include "ui_TFaxDevicesDlg.h"

#include <QDialog>

// The generated layout of the fax device dialog: type, device, numbers and
// delivery address on "General", the printed header with its live sample
// on "Fax Header", number prefixes, directions and the analog modem's
// settings on "Advanced".
class TFaxDevicesDlg : public QDialog, public Ui::TFaxDevicesDlg
{
    Q_OBJECT

public:
    explicit TFaxDevicesDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

public slots:
    virtual void slotDeviceTypeChanged();
    virtual void slotSample();

protected slots:
    virtual void languageChange();
};
