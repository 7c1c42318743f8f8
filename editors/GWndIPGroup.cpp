/*
 * Sets up the generic definition list for the table IpAccessList: its columns, captions, entry
 * dialog and the removal of a group. The names in ipAccessListCols are the ones the rows are read
 * by, here and in GIPGroupItem.
 */
#include "GWndIPGroup.h"

#include "DBCOL.h"
#include "DBKol.h"
#include "GDlgIPs.h"
#include "GFormDialog.h"
#include "VCol.h"

namespace {

const DBCOL ipAccessListCols[] = {
    {DBKol::String, "Name", 1},
    {DBKol::String, "Value", 1},
    {DBKol::Int, "Enabled", 0},
    {DBKol::String, "Desc", 0},
    {0, nullptr, 0},
};

} // namespace

GWndIPGroup::GWndIPGroup(QWidget *parent, const QString &name, bool inDialog)
    : GDefinitionList<GIPGroupItem>(parent, name, inDialog, "GWndIPGroup",
                                    QStringLiteral("IpAccessList"), ipAccessListCols)
{
}

QString GWndIPGroup::dlgCaption() const
{
    return tr("IP Groups");
}

void GWndIPGroup::initWritableTable()
{
    setWritableTable<GWndIPGroup>(parentWidget(), m_table.get());
}

QString GWndIPGroup::newName() const
{
    return tr("New IP Address Group");
}

void GWndIPGroup::setCols(bool *sorting)
{
    (void)sorting;
    m_cols.set(QStringLiteral("ipgroup"), 1);
    // The names "Value" and "Desc" must match those tested in GIPGroupItem::showCol, which blanks
    // a column it does not know.
    m_cols.add(tr("Item"), QStringLiteral("Value"), VCol::AlwaysShown);
    m_cols.add(tr("Description"), QStringLiteral("Desc"), VCol::Shown);
}

bool GWndIPGroup::showEditDlg(DBRow *row, bool isNew)
{
    GDlgIPs dialog(this, m_table.get(), row, isNew, isHostName());
    dialog.initDialog(true);
    return dialog.exec() == QDialog::Accepted;
}

bool GWndIPGroup::removeAddressGroupsWithSameName(const QString &name)
{
    const QString reference = QLatin1Char('=') + name;
    bool referenced = false;
    const auto &rows = m_table->rows();
    // Walks backwards so that a removal cannot shift a row still to be visited. The reference is
    // tested first, so a row that holds "=name" counts as one whichever group it is in.
    for (size_t i = rows.size(); i-- > 0;) {
        DBRow *row = rows[i].get();
        if (row->text("Value") == reference) {
            m_table->remove(row);
            referenced = true;
        } else if (row->text("Name") == name) {
            m_table->remove(row);
        }
    }
    return referenced;
}
