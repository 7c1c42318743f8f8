/*
 * Fixes the type passed to VBaseListItem as PlainType and overrides one column hook, adding no
 * state itself.
 */
#pragma once

#include "VBaseListItem.h"

// A plain list row.
class VListViewItem : public VBaseListItem
{
public:
    VListViewItem(QTreeWidget *view, DBRow *row, VCols *cols);
    VListViewItem(QTreeWidgetItem *parent, DBRow *row, VCols *cols);
    VListViewItem(QTreeWidget *view, QTreeWidgetItem *after, DBRow *row, VCols *cols);

    void showColDefault(const VCol &col) override;
};
