#pragma once

#include "TVFormTab.h"
#include "VFormTab.h"

class ClusteringNodeListWnd;
class ClusteringOptionsWnd;

// The Clustering section: this server's membership of a cluster and the
// cluster's nodes on two tabs, loaded together and applied and reset
// together.
class ClusteringWnd : public VFormTab<TVFormTab>
{
    Q_OBJECT

public:
    explicit ClusteringWnd(QWidget *parent);
    ~ClusteringWnd() override;

    ClusteringOptionsWnd *optionsPage() const { return m_options; }
    ClusteringNodeListWnd *nodesPage() const { return m_nodes; }

private:
    ClusteringOptionsWnd *m_options;
    ClusteringNodeListWnd *m_nodes;
};
