#pragma once

#include "VForm.h"
#include "ui_TFaxAdvancedWnd.h"

// The generated layout of the advanced fax settings: the rendering font
// with its sample, the delivery queue times with their units and the
// answered ISDN numbers.
class TFaxAdvancedWnd : public VForm, public Ui::TFaxAdvancedWnd
{
    Q_OBJECT

public:
    explicit TFaxAdvancedWnd(QWidget *parent = nullptr, const char *name = nullptr);

public slots:
    virtual void slotFontChange();
    virtual void slotRetryTimeUnitsChanged();
    virtual void slotBounceTimeUnitsChanged();

protected slots:
    virtual void languageChange();
};
