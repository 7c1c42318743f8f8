#pragma once

#include "StatusFormList.h"
#include "TStatusFormList.h"
#include "VTabPageEx.h"

// The "Active Webmail Sessions" page: the web-mail sessions
// ("showWebSessions()"), with its own auto-refresh choice.
class ActiveConnectionsWebWnd : public VTabPageEx<StatusFormList<TStatusFormList>, 1>
{
    Q_OBJECT

public:
    explicit ActiveConnectionsWebWnd(QWidget *parent);

    void setCols(bool *sorting) override;
    VBaseListItem *createItem(DBRow *row) override;
};
