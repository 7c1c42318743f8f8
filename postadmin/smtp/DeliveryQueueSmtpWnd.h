#pragma once

#include "SmtpServerPage.h"
#include "TDeliveryQueueSmtpWnd.h"

class DBTable;

// SMTP delivery: directly to the recipients' mail exchangers or through one
// relay server with its optional login ("Smtp" delivery columns and the
// "Relay" row), and whether the SMTP client uses SSL.
class DeliveryQueueSmtpWnd : public SmtpServerPage<TDeliveryQueueSmtpWnd>
{
    Q_OBJECT

public:
    explicit DeliveryQueueSmtpWnd(QWidget *parent);

    DBTable *smtpTable() const { return m_smtp; }
    DBTable *relayTable() const { return m_relay; }

    bool toForm() override;
    void fromForm() override;
    bool preApplyChanges() override;

public slots:
    void slotEnableChanged() override;
    void slotDefaultPort() override;

private:
    void enableControls();

    DBTable *m_smtp;
    DBTable *m_relay;
};
