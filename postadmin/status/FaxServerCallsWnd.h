#pragma once

#include "StatusFormList.h"
#include "TStatusFormList.h"

// The Fax Plugin Calls section: the calls the fax component handles now
// ("FAX:GetCurrentCalls()"), in the server's order (headers never sort),
// refreshed on demand or by the list's auto-refresh choice.
class FaxServerCallsWnd : public StatusFormList<TStatusFormList>
{
    Q_OBJECT

public:
    explicit FaxServerCallsWnd(QWidget *parent);

    void setCols(bool *sorting) override;
    VBaseListItem *createItem(DBRow *row) override;
};
