#pragma once

#include "StatusFormList.h"
#include "TStatusFormList.h"

// The Xsan Cluster section: the cluster's members as the server reports
// them ("ShowClusterStatus()"), refreshed on demand only (no auto refresh).
class XsanStatusWnd : public StatusFormList<TStatusFormList>
{
    Q_OBJECT

public:
    explicit XsanStatusWnd(QWidget *parent);

    void setCols(bool *sorting) override;
    VBaseListItem *createItem(DBRow *row) override;
};
