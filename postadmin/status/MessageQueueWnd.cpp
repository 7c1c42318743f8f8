/*
 * Puts the queue list and the delivery tasks on two tabs, queue first, and keeps a pointer to each
 * page for the accessors.
 */
#include "MessageQueueWnd.h"

#include "DeliveryTaskWnd.h"
#include "MailQueueWnd.h"
#include "VTab.h"

MessageQueueWnd::MessageQueueWnd(QWidget *parent) : VFormTab<TVFormTab>(parent, "MessageQueueWnd")
{
    // Each page loads when first shown.
    m_tab->m_options = 2;
    m_queue = new MailQueueWnd(this);
    m_delivery = new DeliveryTaskWnd(this);
    m_tab->addTab(m_queue, tr("Messages in queue"));
    m_tab->addTab(m_delivery, tr("Message queue processing"));
}

MessageQueueWnd::~MessageQueueWnd() = default;
