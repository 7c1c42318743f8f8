/*
 * Sets up the list of current fax calls, which keeps the server's order. The constructor names the
 * server call, its fields and the row key; setCols() turns sorting off and lays out the columns,
 * and createItem() makes the rows that colour themselves by direction.
 */
#include "FaxServerCallsWnd.h"

#include "DBCOL.h"
#include "FaxServerCallsItem.h"
#include "VpbRegCols.h"
#include "tinydb_defs.h"

namespace {

// The times are plain strings here and have no formatting in the item. The spelling, with its
// mixed upper and lower case, is repeated in the row key and in setCols(), so a field must be
// renamed in all of them.
const DBCOL faxServerCallsCols[] = {{TinyDBInt, "direction", 0},      {TinyDBString, "Caller", 0},
                                    {TinyDBString, "Callee", 0},      {TinyDBString, "status", 0},
                                    {TinyDBString, "connectedAt", 0}, {TinyDBString, "callTime", 0},
                                    {0, nullptr, 0}};

} // namespace

FaxServerCallsWnd::FaxServerCallsWnd(QWidget *parent)
    : StatusFormList<TStatusFormList>(parent, "FaxServerCallsWnd")
{
    activateAutoRefresh(VpbRegCols::FaxServerCalls.key);
    setStatusTable(QStringLiteral("FAX:GetCurrentCalls()"), faxServerCallsCols);
    // A call is its direction and its two numbers (its status and times
    // change while it runs).
    setRowKey({QStringLiteral("direction"), QStringLiteral("Caller"), QStringLiteral("Callee")});
}

void FaxServerCallsWnd::setCols(bool *sorting)
{
    // The server's order: the list never sorts.
    *sorting = false;
    m_cols.set(VpbRegCols::FaxServerCalls.key, VpbRegCols::FaxServerCalls.version);
    // The item finds this column by the name "direction", not by its translated heading, to set
    // the picture and text.
    m_cols.add(tr("Direction"), QStringLiteral("direction"), VCol::Shown);
    m_cols.add(tr("Caller"), QStringLiteral("Caller"), VCol::Shown);
    m_cols.add(tr("Callee"), QStringLiteral("Callee"), VCol::Shown);
    m_cols.add(tr("Status"), QStringLiteral("status"), VCol::Shown);
    m_cols.add(tr("Connected at"), QStringLiteral("connectedAt"), VCol::Shown);
    m_cols.add(tr("Call time"), QStringLiteral("callTime"), VCol::Shown);
}

VBaseListItem *FaxServerCallsWnd::createItem(DBRow *row)
{
    return new FaxServerCallsItem(m_list, row, &m_cols);
}
