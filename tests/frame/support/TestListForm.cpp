/*
 * Shows a two-column table in a list and lets a test add rows to it. The constructor makes the
 * table, loadData() starts the select on it, and addRow() changes it directly, then refreshes the
 * view and calls setChanges().
 */
#include "TestListForm.h"

#include "DBCOL.h"
#include "DBRow.h"
#include "DBTable.h"
#include "VListViewItem.h"
#include "tinydb_defs.h"

namespace {

const DBCOL ruleCols[] = {{TinyDBString, "Name", 1}, {TinyDBString, "Description", 0}, {0, nullptr, 0}};

} // namespace

TestListForm::TestListForm(QWidget *parent)
    : VFormList<TVFormList>(parent, "TestListForm")
{
    m_table = std::make_unique<DBTable>(db(), QLatin1String(tableName), ruleCols);
}

// Defined here, where DBTable is a complete type, because the unique_ptr needs that to delete it.
TestListForm::~TestListForm() = default;

void TestListForm::loadData(bool clearQueue)
{
    asynSelect(m_table.get(), clearQueue);
}

void TestListForm::setCols(bool *sorting)
{
    m_cols.set(QStringLiteral("tests/framerules"), 1);
    m_cols.add(tr("Name"), QStringLiteral("Name"), VCol::Shown);
    m_cols.add(tr("Description"), QStringLiteral("Description"), VCol::Shown);
    *sorting = false;
}

VBaseListItem *TestListForm::createItem(DBRow *row)
{
    return new VListViewItem(m_list, row, &m_cols);
}

void TestListForm::addRow(const QString &name, const QString &description)
{
    DBRow *row = m_table->append();
    row->set("Name", name);
    row->set("Description", description);
    updateView();
    setChanges();
}

QStringList TestListForm::shownNames() const
{
    // Reads column 0 of the top-level items, so the result is what the list displays, not what the
    // table holds.
    QStringList names;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        names << m_list->topLevelItem(i)->text(0);
    return names;
}
