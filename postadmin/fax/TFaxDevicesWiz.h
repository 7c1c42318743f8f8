#pragma once

#include "ui_TFaxDevicesWiz.h"

#include <QWizard>

// The generated layout of the fax configuration wizard: seven pages from
// the introduction over the modem type, device, numbers, delivery address
// and sending policy to the closing page.
class TFaxDevicesWiz : public QWizard, public Ui::TFaxDevicesWiz
{
    Q_OBJECT

public:
    explicit TFaxDevicesWiz(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

public slots:
    virtual void slotDeviceTypeChanged();
    virtual void slotDeviceChanged();
    virtual void slotNumberChanged();
    virtual void slotAddressChanged();
    virtual void slotSelect();
    virtual void slotPageChanged();

protected slots:
    virtual void languageChange();
};
