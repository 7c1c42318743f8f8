#include "StatusListItem.h"

#include "VCol.h"
#include "VCols.h"

#include <typeinfo>

bool StatusListItem::operator<(const QTreeWidgetItem &other) const
{
    // A sort into an order found beforehand (a long list's) compares the
    // places alone, without a look at the row's class for each comparison.
    if (isRankedSort())
        return VListViewItem::operator<(other);
    const auto *o = dynamic_cast<const StatusListItem *>(&other);
    const QTreeWidget *view = treeWidget();
    const int column = view ? view->sortColumn() : 0;
    qint64 mine = 0;
    qint64 theirs = 0;
    if (o && typeid(*o) == typeid(*this) && sortNumber(column, &mine)
        && o->sortNumber(column, &theirs))
        return mine < theirs;
    return VListViewItem::operator<(other);
}

bool StatusListItem::sortsByText(int column) const
{
    qint64 number = 0;
    return !sortNumber(column, &number);
}

const VCol *StatusListItem::columnAt(int section) const
{
    return m_columns ? m_columns->colSection(section) : nullptr;
}

bool StatusListItem::isColumn(int section, const char *name) const
{
    const VCol *col = columnAt(section);
    return col && col->isNamed(name);
}
