#pragma once

#include "TClusteringOptionsWnd.h"
#include "VpbSettingsPage.h"

class DBTable;

// The "Options" tab of the clustering section: whether this server is a
// node of a cluster and its node ID, two columns of the one "Cluster" row.
// The combo offers the node list's IDs.
class ClusteringOptionsWnd : public VpbSettingsPage<TClusteringOptionsWnd>
{
    Q_OBJECT

public:
    explicit ClusteringOptionsWnd(QWidget *parent);

    DBTable *table() const { return m_tblCluster; }

    bool toForm() override;
    void fromForm() override;

public slots:
    void slotEnableChanged() override;
    // Refills the combo from the node table: the empty item, then every
    // node's ID in table order, the stored node ID current (the empty item
    // when no node has it exactly, or there is no "Cluster" row).
    void slotFillComboBackendServer(DBTable *nodes);

private:
    DBTable *m_tblCluster;
    DBTable *m_nodes = nullptr;
};
