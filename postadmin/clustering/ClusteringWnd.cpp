/*
 * Builds the clustering section's two tabs and wires them together: whenever the node list hands
 * on its table, the options tab refills its combo of node IDs.
 */
#include "ClusteringWnd.h"

#include "ClusteringNodeListWnd.h"
#include "ClusteringOptionsWnd.h"
#include "VTab.h"

ClusteringWnd::ClusteringWnd(QWidget *parent) : VFormTab<TVFormTab>(parent, "ClusteringWnd")
{
    m_options = new ClusteringOptionsWnd(this);
    m_nodes = new ClusteringNodeListWnd(this);
    m_tab->addTab(m_options, tr("Options"));
    m_tab->addTab(m_nodes, tr("Cluster Node List"));
    connect(m_nodes, &ClusteringNodeListWnd::signalBackendServerChanged, m_options,
            &ClusteringOptionsWnd::slotFillComboBackendServer);
}

ClusteringWnd::~ClusteringWnd() = default;
