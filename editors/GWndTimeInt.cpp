/*
 * Adapts the generic definition list to time ranges by supplying the table name, its columns, the
 * texts and the edit dialog. The base class receives the table description in the constructor, and
 * the overrides fill in the rest.
 */
#include "GWndTimeInt.h"

#include "DBCOL.h"
#include "DBKol.h"
#include "GDlgTimeInt.h"
#include "GFormDialog.h"
#include "VCol.h"

namespace {

// The entry with the null name closes the array. The field names used in setCols and in the name
// comparison below must match these.
const DBCOL timeIntervalsCols[] = {
    {DBKol::String, "Name", 1},
    {DBKol::Int, "Enabled", 0},
    {DBKol::String, "Desc", 0},
    {DBKol::Int, "Type", 1},
    {DBKol::String, "Days", 1},
    {DBKol::Int, "Start", 1},
    {DBKol::Int, "End", 1},
    {0, nullptr, 0},
};

} // namespace

GWndTimeInt::GWndTimeInt(QWidget *parent, const QString &name, bool inDialog)
    : GDefinitionList<GTimeIntItem>(parent, name, inDialog, "GWndTimeInt",
                                    QStringLiteral("TimeIntervals"), timeIntervalsCols)
{
}

QString GWndTimeInt::dlgCaption() const
{
    return tr("Time Ranges");
}

void GWndTimeInt::initWritableTable()
{
    setWritableTable<GWndTimeInt>(parentWidget(), m_table.get());
}

QString GWndTimeInt::newName() const
{
    return tr("New Time Range");
}

void GWndTimeInt::setCols(bool *sorting)
{
    (void)sorting;
    m_cols.set(QStringLiteral("timeint"), 1);
    m_cols.add(tr("Item"), QStringLiteral("Name"), VCol::AlwaysShown);
    m_cols.add(tr("Valid on"), QStringLiteral("Type"), VCol::AlwaysShown);
    m_cols.add(tr("Description"), QStringLiteral("Desc"), VCol::Shown);
}

bool GWndTimeInt::showEditDlg(DBRow *row, bool isNew)
{
    GDlgTimeInt dialog(this, m_table.get(), row, isNew);
    dialog.initDialog(true);
    return dialog.exec() == QDialog::Accepted;
}

void GWndTimeInt::removeTimeIntWithSameName(const QString &name)
{
    const auto &rows = m_table->rows();
    // Goes from the last row to the first, so a removal that shortens the list moves only rows
    // already visited. Every row with the name goes, and an empty table skips the loop.
    for (size_t i = rows.size(); i-- > 0;) {
        DBRow *row = rows[i].get();
        if (row->text("Name") == name)
            m_table->remove(row);
    }
}
