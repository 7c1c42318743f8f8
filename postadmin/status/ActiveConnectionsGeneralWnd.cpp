/*
 * Describes the connection list to its base class: which server call fills it, which fields a row
 * has, which columns show them and which item draws a row. The constructor sets up the refresh
 * choice, the table and the row key; setCols() and createItem() are overrides that supply the
 * columns and the rows.
 */
#include "ActiveConnectionsGeneralWnd.h"

#include "ActiveConnectionsGeneralItem.h"
#include "DBCOL.h"
#include "VpbRegCols.h"
#include "tinydb_defs.h"

namespace {

// The field names must match those used in setCols(), in the row key and in the item's isNamed()
// and rowText() calls. The entry with the null name ends the list.
const DBCOL activeConnectionsGeneralCols[] = {{TinyDBString, "Protocol", 0}, {TinyDBInt, "Secure", 0},
                                              {TinyDBInt, "Time", 0},        {TinyDBString, "From", 0},
                                              {TinyDBString, "User", 0},     {TinyDBString, "Info", 0},
                                              {0, nullptr, 0}};

} // namespace

ActiveConnectionsGeneralWnd::ActiveConnectionsGeneralWnd(QWidget *parent)
    : VTabPageEx<StatusFormList<TStatusFormList>, 1>(parent, "ActiveConnectionsGeneralWnd")
{
    activateAutoRefresh(VpbRegCols::ActiveConnectionsGeneral.key);
    setStatusTable(QStringLiteral("show_connections()"), activeConnectionsGeneralCols);
    // A connection is its service and the client's address and port.
    setRowKey({QStringLiteral("Protocol"), QStringLiteral("From")});
}

// The sorting flag is left as the caller set it, unlike in a list that must keep the server's
// order.
void ActiveConnectionsGeneralWnd::setCols(bool *sorting)
{
    (void)sorting;
    m_cols.set(VpbRegCols::ActiveConnectionsGeneral.key, VpbRegCols::ActiveConnectionsGeneral.version);
    m_cols.add(tr("Protocol"), QStringLiteral("Protocol"), VCol::Shown);
    m_cols.add(tr("Secure"), QStringLiteral("Secure"), VCol::Shown);
    m_cols.add(tr("Time"), QStringLiteral("Time"), VCol::Shown);
    m_cols.add(tr("From"), QStringLiteral("From"), VCol::Shown);
    m_cols.add(tr("User"), QStringLiteral("User"), VCol::Shown);
    m_cols.add(tr("Info"), QStringLiteral("Info"), VCol::Shown);
}

VBaseListItem *ActiveConnectionsGeneralWnd::createItem(DBRow *row)
{
    // The item is handed the page's own column set by address, not a copy made here.
    return new ActiveConnectionsGeneralItem(m_list, row, &m_cols);
}
