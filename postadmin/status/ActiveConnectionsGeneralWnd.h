#pragma once

#include "StatusFormList.h"
#include "TStatusFormList.h"
#include "VTabPageEx.h"

// The "Active Connections" page: the server's open client connections
// ("show_connections()"), with its own auto-refresh choice.
class ActiveConnectionsGeneralWnd : public VTabPageEx<StatusFormList<TStatusFormList>, 1>
{
    Q_OBJECT

public:
    explicit ActiveConnectionsGeneralWnd(QWidget *parent);

    void setCols(bool *sorting) override;
    VBaseListItem *createItem(DBRow *row) override;
};
