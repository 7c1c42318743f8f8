/*
 * Sets up the list of running deliveries: the constructor ties the page to its server call, fields
 * and row key, setCols() lays out the columns and createItem() makes the rows. The field names are
 * the link between the table, the columns and the item's formatting.
 */
#include "DeliveryTaskWnd.h"

#include "DBCOL.h"
#include "DeliveryTaskItem.h"
#include "VpbRegCols.h"
#include "tinydb_defs.h"

namespace {

// The closing entry with the null name marks the end, so a new field goes before it.
const DBCOL deliveryTaskCols[] = {{TinyDBString, "ID", 0},     {TinyDBInt, "Size", 0},   {TinyDBString, "From", 0},
                                  {TinyDBString, "To", 0},     {TinyDBInt, "Status", 0}, {TinyDBInt, "Percent", 0},
                                  {TinyDBString, "Server", 0}, {TinyDBInt, "Time", 0},   {0, nullptr, 0}};

} // namespace

DeliveryTaskWnd::DeliveryTaskWnd(QWidget *parent)
    : VTabPageEx<StatusFormList<TStatusFormList>, 1>(parent, "DeliveryTaskWnd")
{
    activateAutoRefresh(VpbRegCols::DeliveryTask.key);
    setStatusTable(QStringLiteral("show_delivery()"), deliveryTaskCols);
    // The ID identifies a task, while values such as percent and time can change between
    // refreshes.
    setRowKey({QStringLiteral("ID")});
}

// Leaves the sorting flag as the caller set it. The first text of each column is translated, the
// second is the field name and must not be.
void DeliveryTaskWnd::setCols(bool *sorting)
{
    (void)sorting;
    m_cols.set(VpbRegCols::DeliveryTask.key, VpbRegCols::DeliveryTask.version);
    m_cols.add(tr("ID"), QStringLiteral("ID"), VCol::Shown);
    m_cols.add(tr("Size"), QStringLiteral("Size"), VCol::Shown);
    m_cols.add(tr("From"), QStringLiteral("From"), VCol::Shown);
    m_cols.add(tr("To"), QStringLiteral("To"), VCol::Shown);
    m_cols.add(tr("Status"), QStringLiteral("Status"), VCol::Shown);
    m_cols.add(tr("Percent"), QStringLiteral("Percent"), VCol::Shown);
    m_cols.add(tr("Server"), QStringLiteral("Server"), VCol::Shown);
    m_cols.add(tr("Time"), QStringLiteral("Time"), VCol::Shown);
}

VBaseListItem *DeliveryTaskWnd::createItem(DBRow *row)
{
    return new DeliveryTaskItem(m_list, row, &m_cols);
}
