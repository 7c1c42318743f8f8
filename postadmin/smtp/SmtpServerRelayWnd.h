#pragma once

#include "SmtpGroupChoice.h"
#include "SmtpServerPage.h"
#include "TSmtpServerRelayWnd.h"
#include "VpbShownAmount.h"

class DBTable;

// Relay control: open relay, or relay only for an address group, users
// authenticated through SMTP and users who logged in through POP3 shortly
// before from the same address ("Antispam").
class SmtpServerRelayWnd : public SmtpServerPage<TSmtpServerRelayWnd>
{
    Q_OBJECT

public:
    explicit SmtpServerRelayWnd(QWidget *parent);

    DBTable *table() const { return m_table; }

    bool toForm() override;
    void fromForm() override;
    bool preApplyChanges() override;

public slots:
    void slotEnableChanged() override;
    void slotEditAG() override;
    void slotEnableAclChanged() override;
    void slotAddressGroupsChanged(DBTable *names, bool initial);

signals:
    void signalEditAddressGroups(const QString &group);

private:
    void enableControls();

    DBTable *m_table;
    SmtpGroupChoice m_group;
    // The timeout in minutes drops the remainder of the stored seconds: they
    // are written back until the administrator changes the timeout or its box.
    VpbShownAmount m_timeoutShown;
};
