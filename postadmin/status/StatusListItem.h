#pragma once

#include "VListViewItem.h"

// A row of a status list. Columns the row gives a number for
// (sortNumber()) sort by that number among rows of the same class, the
// long-list sort included; the others by their shown texts.
class StatusListItem : public VListViewItem
{
public:
    using VListViewItem::VListViewItem;

    bool operator<(const QTreeWidgetItem &other) const override;
    bool sortsByText(int column) const override;

protected:
    // Whether the list's column at `section` shows the server column `name`.
    bool isColumn(int section, const char *name) const;
    // The list's column at `section`, or null: for rows that compare
    // several columns by number, one look-up for all their names.
    const VCol *columnAt(int section) const;
};
