/*
 * Builds the four pages of the SMTP server window, puts them on tabs and routes the group edit
 * requests of the relay and security pages to the shared slot of the base window.
 */
#include "SmtpServerWnd.h"

#include "DeliveryQueueOptionsWnd.h"
#include "DeliveryQueueSmtpWnd.h"
#include "SmtpServerRelayWnd.h"
#include "SmtpServerSecurityWnd.h"
#include "VTab.h"

SmtpServerWnd::SmtpServerWnd(QWidget *parent)
    : VpbGroupNamesWnd(parent, "SmtpServerWnd")
{
    // The relay and security constructors cast their parent to SmtpServerWnd to subscribe to group
    // names, so this window must be passed directly.
    m_relay = new SmtpServerRelayWnd(this);
    m_security = new SmtpServerSecurityWnd(this);
    m_delivery = new DeliveryQueueSmtpWnd(this);
    m_queue = new DeliveryQueueOptionsWnd(this);
    connect(m_relay, &SmtpServerRelayWnd::signalEditAddressGroups, this, &VpbGroupNamesWnd::slotEditAddressGroups);
    connect(m_security, &SmtpServerSecurityWnd::signalEditAddressGroups, this,
            &VpbGroupNamesWnd::slotEditAddressGroups);

    // Pages load when first shown; the first page's load queues behind the
    // names and drops nothing.
    m_tab->m_options = VTab::FirstPageKeepsQueue | 2;
    m_tab->addTab(m_relay, tr("Relay Control"));
    m_tab->addTab(m_security, tr("Security Options"));
    m_tab->addTab(m_delivery, tr("SMTP Delivery"));
    m_tab->addTab(m_queue, tr("Queue Options"));
}
