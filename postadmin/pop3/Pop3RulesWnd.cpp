/*
 * Supplies the sorting-rules page with its table, columns, row items and edit dialog. The
 * constructor builds the table and puts it in a transaction set, and loadData selects that set.
 * createItem wraps a row for the list, while showEditDlg hands a row to Pop3RulesDlg.
 */
#include "Pop3RulesWnd.h"

#include "DBCOL.h"
#include "DBRow.h"
#include "DBTable.h"
#include "DBTransTab.h"
#include "Pop3RulesDlg.h"
#include "Pop3RulesItem.h"
#include "VListView.h"
#include "VpbRegCols.h"
#include "tinydb_defs.h"

namespace {

const DBCOL sortCols[] = {{TinyDBString, "To", 1},   {TinyDBString, "Account", 1}, {TinyDBString, "Description", 0},
                          {TinyDBInt, "Enabled", 0}, {0, nullptr, 0}};

} // namespace

Pop3RulesWnd::Pop3RulesWnd(QWidget *parent) : VTabPageEx<VFormList<TVFormList>, 1>(parent, "Pop3RulesWnd")
{
    m_table = new DBTable(db(), QStringLiteral("Sort"), sortCols, true, true);
    m_set = new DBTransTab(db(), this);
    // Ownership goes to the set, which is why the destructor has no table to delete.
    m_set->setOwnsTables(true);
    m_set->addTable(m_table);
}

Pop3RulesWnd::~Pop3RulesWnd() = default;

void Pop3RulesWnd::loadData(bool clearQueue)
{
    asynSelect(m_set, clearQueue);
}

void Pop3RulesWnd::setCols(bool *sorting)
{
    (void)sorting;
    // The second argument of each add call has to be a column name from sortCols. "Enabled" gets
    // no column because the row's check box stands for it.
    m_cols.set(VpbRegCols::Pop3Rules.key, VpbRegCols::Pop3Rules.version);
    m_cols.add(tr("Sort Address"), QStringLiteral("To"), VCol::Shown | VCol::AlwaysShown);
    m_cols.add(tr("Deliver To"), QStringLiteral("Account"), VCol::Shown | VCol::AlwaysShown);
    m_cols.add(tr("Description"), QStringLiteral("Description"), VCol::Shown);
}

VBaseListItem *Pop3RulesWnd::createItem(DBRow *row)
{
    return new Pop3RulesItem(m_list, row, &m_cols);
}

DBTable *Pop3RulesWnd::table() const
{
    return m_table;
}

bool Pop3RulesWnd::preAdd(DBRow *row)
{
    // A new rule starts out enabled.
    row->set("Enabled", qint64(1));
    return true;
}

bool Pop3RulesWnd::showEditDlg(DBRow *row, bool isNew)
{
    (void)isNew;
    Pop3RulesDlg dialog(this, m_table, row);
    dialog.initDialog(true);
    return dialog.exec() == QDialog::Accepted;
}
