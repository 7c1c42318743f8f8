#pragma once

#include "VListViewItem.h"

#include <QPixmap>

class VListView;

// One cluster node. The main node (`Default` 1) shows in bold, says
// "Default" under "Flags" and sorts first whichever way the list sorts.
class ClusteringNodeListItem : public VListViewItem
{
public:
    ClusteringNodeListItem(VListView *list, DBRow *row, VCols *cols);

    bool showCol(const VCol &col) override;
    bool operator<(const QTreeWidgetItem &other) const override;
    bool sortsByText(int column) const override;

    bool isMainNode() const;
    static QString flags(const QString &value);
    // The node picture, loaded once and shared by every row.
    static const QPixmap &pixmap();
};
