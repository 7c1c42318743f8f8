#pragma once

#include "VpbGroupNamesWnd.h"

class DeliveryQueueOptionsWnd;
class DeliveryQueueSmtpWnd;
class SmtpServerRelayWnd;
class SmtpServerSecurityWnd;

// The SMTP Server section: relay control, security options, SMTP delivery
// and the delivery queue on four tabs, each loaded when first shown. The
// window owns the address-group names the relay and security pages offer
// and opens the address-group editor for them.
class SmtpServerWnd : public VpbGroupNamesWnd
{
    Q_OBJECT

public:
    explicit SmtpServerWnd(QWidget *parent);

    SmtpServerRelayWnd *relayPage() const { return m_relay; }
    SmtpServerSecurityWnd *securityPage() const { return m_security; }
    DeliveryQueueSmtpWnd *deliveryPage() const { return m_delivery; }
    DeliveryQueueOptionsWnd *queuePage() const { return m_queue; }

private:
    SmtpServerRelayWnd *m_relay;
    SmtpServerSecurityWnd *m_security;
    DeliveryQueueSmtpWnd *m_delivery;
    DeliveryQueueOptionsWnd *m_queue;
};
