#pragma once

#include "TClusteringNodeListDlg.h"
#include "VDialog.h"

class DBTable;

// One cluster node ("BackendServer" row): ID, host name, master password,
// description and whether it is the main node. The password field shows a
// placeholder; the stored password changes only when one is typed. The ID
// must not be empty and no other node may have it (letter case ignored).
class ClusteringNodeListDlg : public VDialog<TClusteringNodeListDlg>
{
    Q_OBJECT

public:
    ClusteringNodeListDlg(QWidget *parent, DBTable *table, DBRow *row);

    // Whether the accepted row's main-node mark differs from the one shown
    // at first.
    bool defaultChanged() const;

protected:
    bool toDialog() override;
    void fromDialog() override;
    bool preAccept() override;
    QString primaryKeyErrorText() const override;

private:
    int m_initialDefault = 0;
};
