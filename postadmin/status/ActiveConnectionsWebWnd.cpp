/*
 * Sets up the web session list: the constructor names the server call and its fields, setCols()
 * gives the columns and createItem() the row objects. The refresh choice and the columns use the
 * same registry key entry, which is separate from the one for the general connections.
 */
#include "ActiveConnectionsWebWnd.h"

#include "ActiveConnectionsWebItem.h"
#include "DBCOL.h"
#include "VpbRegCols.h"
#include "tinydb_defs.h"

namespace {

// "Expires" is carried as an integer and becomes a date only in the item. The null name ends the
// list.
const DBCOL activeConnectionsWebCols[] = {{TinyDBString, "User", 0},
                                          {TinyDBIpAddr, "ClientAddress", 0},
                                          {TinyDBInt, "Expires", 0},
                                          {0, nullptr, 0}};

} // namespace

ActiveConnectionsWebWnd::ActiveConnectionsWebWnd(QWidget *parent)
    : VTabPageEx<StatusFormList<TStatusFormList>, 1>(parent, "ActiveConnectionsWebWnd")
{
    activateAutoRefresh(VpbRegCols::ActiveConnectionsWeb.key);
    setStatusTable(QStringLiteral("showWebSessions()"), activeConnectionsWebCols);
}

void ActiveConnectionsWebWnd::setCols(bool *sorting)
{
    (void)sorting;
    m_cols.set(VpbRegCols::ActiveConnectionsWeb.key, VpbRegCols::ActiveConnectionsWeb.version);
    m_cols.add(tr("User"), QStringLiteral("User"), VCol::Shown);
    m_cols.add(tr("Client Address"), QStringLiteral("ClientAddress"), VCol::Shown);
    // The second text is the field name the item looks for, so it stays untranslated.
    m_cols.add(tr("Expires"), QStringLiteral("Expires"), VCol::Shown);
}

VBaseListItem *ActiveConnectionsWebWnd::createItem(DBRow *row)
{
    return new ActiveConnectionsWebItem(m_list, row, &m_cols);
}
