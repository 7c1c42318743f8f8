#pragma once

#include "VForm.h"
#include "ui_TDeliveryQueueOptionsWnd.h"

// The generated layout of the queue options page: delivery threads, the
// queue durations with their units, and the report language.
class TDeliveryQueueOptionsWnd : public VForm, public Ui::TDeliveryQueueOptionsWnd
{
    Q_OBJECT

public:
    explicit TDeliveryQueueOptionsWnd(QWidget *parent = nullptr, const char *name = nullptr);

public slots:
    virtual void slotRetryTimeUnitsChanged();
    virtual void slotBounceTimeUnitsChanged();
    virtual void slotNotifyTimeUnitsChanged();

protected slots:
    virtual void languageChange();
};
