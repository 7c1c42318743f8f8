#pragma once

#include "SpamFilterVerifyTemp.h"
#include "TSpamFilterSPFWnd.h"

class DBTable;

// The "SPF" tab: the SPF check of incoming messages.
class SpamFilterSPFWnd : public SpamFilterVerifyTemp<TSpamFilterSPFWnd>
{
    Q_OBJECT

public:
    explicit SpamFilterSPFWnd(QWidget *parent);

public slots:
    void slotEditAcl() override;
    void slotAddressGroupsChanged(DBTable *groups, bool initial);

signals:
    void signalEditAddressGroups(const QString &group);
};
