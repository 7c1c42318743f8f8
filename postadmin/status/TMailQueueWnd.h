#pragma once

#include "VForm.h"
#include "ui_TMailQueueWnd.h"

// The generated layout of the message queue: the list over the whole page
// and below it Refresh, Remove messages (a drop-down), Try to send now, the
// hidden Add, Edit and Remove, and Run queue at the right end.
class TMailQueueWnd : public VForm, public Ui::TMailQueueWnd
{
    Q_OBJECT

public:
    explicit TMailQueueWnd(QWidget *parent = nullptr, const char *name = nullptr);

public slots:
    virtual void slotRefresh();
    virtual void slotAutoRefresh(int id);
    virtual void slotRemoveFromQueueID();
    virtual void slotRemoveFromQueueAll();
    virtual void slotRemoveFromQueuePattern();
    virtual void slotSendNow();
    virtual void slotRunQueue();

protected slots:
    virtual void languageChange();
};
