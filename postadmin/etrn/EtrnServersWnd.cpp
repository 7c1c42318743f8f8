/*
 * Supplies the list page with what is particular to ETRN servers: the table's columns, the visible
 * columns, the row item and the edit dialog. The base class receives the table name and the
 * download command in the constructor and calls the overrides as rows are shown, added or edited.
 */
#include "EtrnServersWnd.h"

#include "DBCOL.h"
#include "DBRow.h"
#include "EtrnServersDlg.h"
#include "EtrnServersItem.h"
#include "VListView.h"
#include "VpbRegCols.h"
#include "tinydb_defs.h"

namespace {

// The null entry ends the list. setCols and EtrnServersItem refer to these names as strings, so a
// renamed column must be changed there as well. Password and Enabled have no column in setCols;
// Enabled appears as the row's check box.
const DBCOL odmrCols[] = {{TinyDBString, "Server", 1}, {TinyDBString, "Domain", 1}, {TinyDBInt, "Auth", 0},
                          {TinyDBString, "User", 0},   {TinyDBPwd, "Password", 0},  {TinyDBString, "Description", 0},
                          {TinyDBInt, "Enabled", 0},   {0, nullptr, 0}};

} // namespace

EtrnServersWnd::EtrnServersWnd(QWidget *parent)
    : VpbDownloadListPage<TEtrnServersWnd>(parent, "EtrnServersWnd", QStringLiteral("Odmr"), odmrCols, tr("Download &ETRN"),
                              QStringLiteral("run_odmr()"))
{
}

void EtrnServersWnd::setCols(bool *sorting)
{
    (void)sorting;
    m_cols.set(VpbRegCols::EtrnServers.key, VpbRegCols::EtrnServers.version);
    m_cols.add(tr("Server"), QStringLiteral("Server"), VCol::Shown | VCol::AlwaysShown);
    m_cols.add(tr("Domain(s)"), QStringLiteral("Domain"), VCol::Shown);
    m_cols.add(tr("Authentication"), QStringLiteral("Auth"), VCol::HiddenShowable);
    m_cols.add(tr("User"), QStringLiteral("User"), VCol::HiddenShowable);
    m_cols.add(tr("Description"), QStringLiteral("Description"), VCol::Shown);
}

VBaseListItem *EtrnServersWnd::createItem(DBRow *row)
{
    return new EtrnServersItem(m_list, row, &m_cols);
}

bool EtrnServersWnd::preAdd(DBRow *row)
{
    // A new server starts with its box ticked.
    row->set("Enabled", qint64(1));
    return true;
}

bool EtrnServersWnd::showEditDlg(DBRow *row, bool isNew)
{
    EtrnServersDlg dialog(this, m_table, row, isNew);
    // The fields are filled before exec() blocks; any result but Accepted returns false.
    dialog.initDialog(true);
    return dialog.exec() == QDialog::Accepted;
}

void EtrnServersWnd::slotDownloadEtrn()
{
    runDownload();
}
