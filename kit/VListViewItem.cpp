/*
 * Every constructor forwards its arguments to VBaseListItem with PlainType added and does nothing
 * more itself.
 */
#include "VListViewItem.h"

VListViewItem::VListViewItem(QTreeWidget *view, DBRow *row, VCols *cols)
    : VBaseListItem(view, row, cols, PlainType)
{
}

VListViewItem::VListViewItem(QTreeWidgetItem *parent, DBRow *row, VCols *cols)
    : VBaseListItem(parent, row, cols, PlainType)
{
}

VListViewItem::VListViewItem(QTreeWidget *view, QTreeWidgetItem *after, DBRow *row, VCols *cols)
    : VBaseListItem(view, after, row, cols, PlainType)
{
}

void VListViewItem::showColDefault(const VCol &col)
{
    // No column is special here: whichever arrives goes to showRowText().
    showRowText(col);
}
