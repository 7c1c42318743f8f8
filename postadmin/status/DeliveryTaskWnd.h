#pragma once

#include "StatusFormList.h"
#include "TStatusFormList.h"
#include "VTabPageEx.h"

// The "Message queue processing" page: the messages the server is
// delivering now ("show_delivery()"), with its own auto-refresh choice.
class DeliveryTaskWnd : public VTabPageEx<StatusFormList<TStatusFormList>, 1>
{
    Q_OBJECT

public:
    explicit DeliveryTaskWnd(QWidget *parent);

    void setCols(bool *sorting) override;
    VBaseListItem *createItem(DBRow *row) override;
};
