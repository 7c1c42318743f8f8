#pragma once

#include "TVFormList.h"
#include "VFormList.h"
#include "VTabPageEx.h"

class DBTable;
class DBTransTab;

// The "Cluster Node List" tab: the nodes of the cluster ("BackendServer"),
// edited in ClusteringNodeListDlg. At most one node is the main node: the
// first node added becomes it, and marking another clears the old mark
// once the dialog is accepted. Whenever the list loads, changes or is
// reset it hands its table on (signalBackendServerChanged).
class ClusteringNodeListWnd : public VTabPageEx<VFormList<TVFormList>, 1>
{
    Q_OBJECT

public:
    explicit ClusteringNodeListWnd(QWidget *parent);
    ~ClusteringNodeListWnd() override;

    void loadData(bool clearQueue) override;
    void postDataLoaded() override;
    void setCols(bool *sorting) override;
    VBaseListItem *createItem(DBRow *row) override;
    DBTable *table() const override;
    bool preAdd(DBRow *row) override;
    bool showEditDlg(DBRow *row, bool isNew) override;
    void setChanges() override;
    void resetChanges() override;

    DBTransTab *tableSet() const { return m_set; }

signals:
    void signalBackendServerChanged(DBTable *nodes);

private:
    DBTable *m_table = nullptr;
    DBTransTab *m_set = nullptr;
    // The last accepted dialog moved the main-node mark.
    bool m_mainNodeChanged = false;
};
