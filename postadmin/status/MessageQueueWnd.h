#pragma once

#include "TVFormTab.h"
#include "VFormTab.h"

class DeliveryTaskWnd;
class MailQueueWnd;

// The Message Queue section: the queued messages and the delivery tasks on
// two tabs, each loaded when first shown and refreshed on its own. Nothing
// here is edited: no Apply/Reset bar.
class MessageQueueWnd : public VFormTab<TVFormTab>
{
    Q_OBJECT

public:
    explicit MessageQueueWnd(QWidget *parent);
    ~MessageQueueWnd() override;

    bool showWidgetBottom() const override { return false; }

    MailQueueWnd *queuePage() const { return m_queue; }
    DeliveryTaskWnd *deliveryPage() const { return m_delivery; }

private:
    MailQueueWnd *m_queue;
    DeliveryTaskWnd *m_delivery;
};
