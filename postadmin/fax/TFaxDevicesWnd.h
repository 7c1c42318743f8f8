#pragma once

#include "VForm.h"
#include "ui_TFaxDevicesWnd.h"

// The generated layout of the fax device page: the list, Add, Edit,
// Remove and the modem reset, and the configuration wizard at the right end
// of the button row.
class TFaxDevicesWnd : public VForm, public Ui::TFaxDevicesWnd
{
    Q_OBJECT

public:
    explicit TFaxDevicesWnd(QWidget *parent = nullptr, const char *name = nullptr);

public slots:
    virtual void slotWizard();
    virtual void slotResetModem();

protected slots:
    virtual void languageChange();
};
