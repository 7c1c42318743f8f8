/*
 * Lists the cluster members the server reports. The constructor names the server call and the
 * columns it returns, setCols() sets up the visible columns, and createItem() makes an
 * XsanStatusItem for a row.
 */
#include "XsanStatusWnd.h"

#include "DBCOL.h"
#include "VpbRegCols.h"
#include "XsanStatusItem.h"
#include "tinydb_defs.h"

namespace {

// The names must match those in setCols() and XsanStatusItem; the entry with the null name ends
// the table.
const DBCOL xsanStatusCols[] = {{TinyDBString, "Address", 0},
                                {TinyDBInt, "Role", 0},
                                {TinyDBInt, "Priority", 0},
                                {TinyDBInt, "OpenedFolders", 0},
                                {0, nullptr, 0}};

} // namespace

XsanStatusWnd::XsanStatusWnd(QWidget *parent) : StatusFormList<TStatusFormList>(parent, "XsanStatusWnd")
{
    setStatusTable(QStringLiteral("ShowClusterStatus()"), xsanStatusCols);
}

void XsanStatusWnd::setCols(bool *sorting)
{
    (void)sorting;
    m_cols.set(VpbRegCols::XsanStatus.key, VpbRegCols::XsanStatus.version);
    m_cols.add(tr("Address"), QStringLiteral("Address"), VCol::Shown);
    m_cols.add(tr("Role"), QStringLiteral("Role"), VCol::Shown);
    m_cols.add(tr("Failover Priority"), QStringLiteral("Priority"), VCol::Shown);
    m_cols.add(tr("Opened Folders"), QStringLiteral("OpenedFolders"), VCol::Shown);
}

// The row gets a pointer to the window's own column set, not a copy.
VBaseListItem *XsanStatusWnd::createItem(DBRow *row)
{
    return new XsanStatusItem(m_list, row, &m_cols);
}
