#pragma once

#include "BookItem.h"

#include <QTreeWidgetItem>

// One row of the bookmark list. The new-connection row sorts first in either
// direction; bookmark rows sort by their cell text, locale-aware.
class BookListItem : public QTreeWidgetItem, public BookItem
{
public:
    BookListItem(QTreeWidget *list, const QString &key, const QPixmap &icon);

    bool operator<(const QTreeWidgetItem &other) const override;
    // The sort key of a cell: "5" and the text for a bookmark row; "0" (or
    // "9" when sorting descending) and the text for the new-connection row.
    QString sortKey(int column, bool ascending) const;
};
