#pragma once

#include "SpamFilterVerifyTemp.h"
#include "TSpamFilterCallerIDWnd.h"

class DBTable;

// The "Caller ID" tab: the Caller ID check of incoming messages, also for
// testing records, with a link to a page about mail policy records.
class SpamFilterCallerIDWnd : public SpamFilterVerifyTemp<TSpamFilterCallerIDWnd>
{
    Q_OBJECT

public:
    explicit SpamFilterCallerIDWnd(QWidget *parent);

    // The page the policy link opens.
    static const char *const policyLink;

public slots:
    void slotEnableChanged() override;
    void slotEditAcl() override;
    void slotLinkClicked() override;
    void slotAddressGroupsChanged(DBTable *groups, bool initial);

signals:
    void signalEditAddressGroups(const QString &group);

protected:
    bool toTesting(DBRow *row) override;
    void fromTesting(DBRow *row) override;
};
