/*
 * Provides the page listing the accounts of the "Pop3" table. The base class gets the table name,
 * its columns and the run_pop3() call in the constructor, and this class adds what is particular
 * to accounts: the visible columns, the row item, the starting values and the edit dialog.
 */
#include "Pop3AccountsWnd.h"

#include "DBCOL.h"
#include "DBRow.h"
#include "Pop3AccountsDlg.h"
#include "Pop3AccountsItem.h"
#include "VListView.h"
#include "VpbRegCols.h"
#include "tinydb_defs.h"

namespace {

// The 1 marks the key columns: server and user together identify an account, so one user name may
// appear on two servers. The entry with the null name ends the array.
const DBCOL pop3Cols[] = {{TinyDBString, "Server", 1},    {TinyDBString, "User", 1},
                          {TinyDBString, "Mbox", 0},      {TinyDBString, "Description", 0},
                          {TinyDBPort, "Port", 0},        {TinyDBInt, "SslMode", 0},
                          {TinyDBInt, "Auth_type", 0},    {TinyDBPwd, "Password", 0},
                          {TinyDBInt, "Max_msgcount", 0}, {TinyDBInt, "Max_msgsize", 0},
                          {TinyDBInt, "Enabled", 0},      {TinyDBInt, "DropDuplicates", 0},
                          {0, nullptr, 0}};

} // namespace

Pop3AccountsWnd::Pop3AccountsWnd(QWidget *parent)
    : VpbDownloadListPage<TPop3AccountsWnd>(parent, "Pop3AccountsWnd", QStringLiteral("Pop3"), pop3Cols, tr("Download &POP3"),
                              QStringLiteral("run_pop3()"))
{
}

// "Enabled" gets no column here because the item shows it as its check box; the password, size
// limit and duplicate setting are reached through the dialog.
void Pop3AccountsWnd::setCols(bool *sorting)
{
    (void)sorting;
    m_cols.set(VpbRegCols::Pop3Accounts.key, VpbRegCols::Pop3Accounts.version);
    m_cols.add(tr("POP3 Server"), QStringLiteral("Server"), VCol::Shown | VCol::AlwaysShown);
    m_cols.add(tr("POP3 User"), QStringLiteral("User"), VCol::Shown | VCol::AlwaysShown);
    m_cols.add(tr("Delivery"), QStringLiteral("Mbox"), VCol::Shown);
    m_cols.add(tr("Description"), QStringLiteral("Description"), VCol::Shown);
    m_cols.add(tr("Port"), QStringLiteral("Port"), VCol::HiddenShowable);
    m_cols.add(tr("SSL Mode"), QStringLiteral("SslMode"), VCol::HiddenShowable);
    m_cols.add(tr("Authentication"), QStringLiteral("Auth_type"), VCol::HiddenShowable);
    m_cols.add(tr("Max messages"), QStringLiteral("Max_msgcount"), VCol::HiddenShowable);
}

VBaseListItem *Pop3AccountsWnd::createItem(DBRow *row)
{
    return new Pop3AccountsItem(m_list, row, &m_cols);
}

bool Pop3AccountsWnd::preAdd(DBRow *row)
{
    row->set("Enabled", qint64(1));
    // Matches the dialog's default while SSL is off, so the port of a new account follows the
    // security choice from the start.
    row->set("Port", qint64(110));
    row->set("Max_msgcount", qint64(0));
    row->set("Max_msgsize", qint64(0));
    return true;
}

bool Pop3AccountsWnd::showEditDlg(DBRow *row, bool isNew)
{
    Pop3AccountsDlg dialog(this, m_table, row, isNew);
    dialog.initDialog(true);
    // True only for an accepted dialog; cancelling or closing it gives false.
    return dialog.exec() == QDialog::Accepted;
}

void Pop3AccountsWnd::slotDownloadPop3()
{
    runDownload();
}
