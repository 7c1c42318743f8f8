/*
 * Shows the mapping rows in a list and opens a dialog to edit one of them. The constructor puts
 * the table into a transaction set; loadData() selects that set, setCols() declares the columns,
 * and createItem() wraps each row it is given in a list item.
 */
#include "FaxNumberEmailWnd.h"

#include "DBCOL.h"
#include "DBTable.h"
#include "DBTransTab.h"
#include "FaxNumberEmailDlg.h"
#include "FaxNumberEmailItem.h"
#include "VListView.h"
#include "VpbRegCols.h"
#include "tinydb_defs.h"

namespace {

// The zero entry ends the array, so new columns go before it.
const DBCOL faxNumberEmailCols[] = {{TinyDBString, "EmailAddress", 1},
                                    {TinyDBString, "FaxNumber", 1},
                                    {TinyDBString, "FaxId", 0},
                                    {TinyDBString, "HeadLine", 0},
                                    {TinyDBInt, "DefFromAddr", 0},
                                    {0, nullptr, 0}};

} // namespace

FaxNumberEmailWnd::FaxNumberEmailWnd(QWidget *parent)
    : VTabPageEx<VFormList<TVFormList>, 1>(parent, "FaxNumberEmailWnd")
{
    m_table = new DBTable(db(), QStringLiteral("FAX:FaxUsers"), faxNumberEmailCols, true, true);
    m_set = new DBTransTab(db(), this);
    // The set owns the table, so the destructor deletes nothing and m_table only borrows it.
    m_set->setOwnsTables(true);
    m_set->addTable(m_table);
}

FaxNumberEmailWnd::~FaxNumberEmailWnd() = default;

void FaxNumberEmailWnd::loadData(bool clearQueue)
{
    asynSelect(m_set, clearQueue);
}

// DefFromAddr is selected with the row but gets no list column.
void FaxNumberEmailWnd::setCols(bool *sorting)
{
    (void)sorting;
    m_cols.set(VpbRegCols::FaxNumberEmail.key, VpbRegCols::FaxNumberEmail.version);
    m_cols.add(tr("Email Address"), QStringLiteral("EmailAddress"), VCol::Shown);
    m_cols.add(tr("Fax Number"), QStringLiteral("FaxNumber"), VCol::Shown);
    m_cols.add(tr("Fax ID"), QStringLiteral("FaxId"), VCol::Shown);
    m_cols.add(tr("Headline"), QStringLiteral("HeadLine"), VCol::Shown);
}

VBaseListItem *FaxNumberEmailWnd::createItem(DBRow *row)
{
    return new FaxNumberEmailItem(m_list, row, &m_cols);
}

bool FaxNumberEmailWnd::showEditDlg(DBRow *row, bool isNew)
{
    (void)isNew;
    // The dialog works on the caller's row; the result is true only when it was accepted.
    FaxNumberEmailDlg dialog(this, m_table, row);
    dialog.initDialog(true);
    return dialog.exec() == QDialog::Accepted;
}
