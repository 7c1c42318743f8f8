/*
 * Fits a generic ordered list to highlighting rules: two columns, the row items, the starting
 * values of a rule and the dialog that edits it. Each hook works on the DBRow it is handed, and
 * orderName() names the column that holds the position.
 */
#include "FWndLogRegExp.h"

#include "DBRow.h"
#include "FDlgLogRegExpEdit.h"
#include "FLogRegExpItem.h"
#include "UtUtils.h"
#include "VListView.h"

FWndLogRegExp::FWndLogRegExp(QWidget *parent, const char *name)
    : VFormListWidget<VFormListOrder<TVFormListOrder>, 1>(parent, name)
{
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
}

QString FWndLogRegExp::orderName() const
{
    return QStringLiteral("Order");
}

void FWndLogRegExp::setCols(bool *sorting)
{
    (void)sorting;
    m_cols.set(QLatin1String(LayoutName), LayoutVersion);
    m_cols.add(tr("Description"), QStringLiteral("Description"), VCol::Shown, 277);
    m_cols.add(tr("Condition"), QStringLiteral("Condition"), VCol::Shown, 176);
}

VBaseListItem *FWndLogRegExp::createItem(DBRow *row)
{
    return new FLogRegExpItem(m_list, row, &m_cols);
}

// A new rule starts enabled and as plain text, not as a regular expression, with an Id of its own.
bool FWndLogRegExp::preAdd(DBRow *row)
{
    row->set("Enabled", qint64(1));
    row->set("Id", utCreateUuid());
    row->set("Description", tr("New Highlighting"));
    row->set("IsRegularExpression", qint64(0));
    return true;
}

// Without a fresh Id the copy could share that of its source.
void FWndLogRegExp::preDuplicate(DBRow *copy)
{
    copy->set("Id", utCreateUuid());
}

// Blocks until the dialog closes; any ending other than Accepted returns false.
bool FWndLogRegExp::showEditDlg(DBRow *row, bool isNew)
{
    FDlgLogRegExpEdit dialog(m_list, row, isNew);
    dialog.initDialog(true);
    return dialog.exec() == QDialog::Accepted;
}
