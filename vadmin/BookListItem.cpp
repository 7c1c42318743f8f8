/*
 * Orders the rows of the bookmark list by a one-character prefix put before the cell text, which
 * operator<() compares for the column and direction of the list's header.
 */
#include "BookListItem.h"

#include "BookView.h"

#include <QHeaderView>
#include <QTreeWidget>

BookListItem::BookListItem(QTreeWidget *list, const QString &key, const QPixmap &icon)
    : QTreeWidgetItem(list)
    , BookItem(key)
{
    setIcon(0, icon);
}

QString BookListItem::sortKey(int column, bool ascending) const
{
    if (BookView::isBookmarkRow(this))
        return QLatin1Char('5') + text(column);
    // A descending view reverses the comparison, so "9" above "5" comes out on top, as "0" below
    // "5" does when ascending.
    return (ascending ? QLatin1Char('0') : QLatin1Char('9')) + text(column);
}

bool BookListItem::operator<(const QTreeWidgetItem &other) const
{
    const QTreeWidget *list = treeWidget();
    const int column = list ? list->sortColumn() : 0;
    const bool ascending = !list || list->header()->sortIndicatorOrder() == Qt::AscendingOrder;
    const auto *row = dynamic_cast<const BookListItem *>(&other);
    const QString otherKey = row ? row->sortKey(column, ascending) : other.text(column);
    return QString::localeAwareCompare(sortKey(column, ascending), otherKey) < 0;
}
