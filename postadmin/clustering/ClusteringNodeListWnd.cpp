/*
 * Lists the cluster nodes of the "BackendServer" table and keeps the main-node mark from being set
 * on several nodes by an edit. Loading fills the table and then announces it through
 * signalBackendServerChanged, which is sent again after changes are recorded or reset. An accepted
 * edit may alter other rows too, so showEditDlg leaves a flag that the next setChanges uses to
 * redraw the list.
 */
#include "ClusteringNodeListWnd.h"

#include "ClusteringNodeListDlg.h"
#include "ClusteringNodeListItem.h"
#include "DBCOL.h"
#include "DBRow.h"
#include "DBTable.h"
#include "DBTransTab.h"
#include "VListView.h"
#include "VpbRegCols.h"
#include "tinydb_defs.h"

namespace {

// Name is the key column, marked by the 1; the entry with a null name ends the list.
const DBCOL clusteringNodeCols[] = {{TinyDBString, "Name", 1},
                                    {TinyDBString, "Hostname", 0},
                                    {TinyDBPwd, "Password", 0},
                                    {TinyDBInt, "Default", 0},
                                    {TinyDBString, "Description", 0},
                                    {0, nullptr, 0}};

bool clusteringIsMarked(const DBRow &row)
{
    return row.text("Default").trimmed().toInt() != 0;
}

} // namespace

ClusteringNodeListWnd::ClusteringNodeListWnd(QWidget *parent)
    : VTabPageEx<VFormList<TVFormList>, 1>(parent, "ClusteringNodeListWnd")
{
    m_table = new DBTable(db(), QStringLiteral("BackendServer"), clusteringNodeCols, true, true);
    m_set = new DBTransTab(db(), this);
    // The set owns the table, so the destructor has no table to delete.
    m_set->setOwnsTables(true);
    m_set->addTable(m_table);
}

ClusteringNodeListWnd::~ClusteringNodeListWnd() = default;

void ClusteringNodeListWnd::loadData(bool clearQueue)
{
    asynSelect(m_set, clearQueue);
}

void ClusteringNodeListWnd::postDataLoaded()
{
    emit signalBackendServerChanged(m_table);
}

void ClusteringNodeListWnd::setCols(bool *sorting)
{
    (void)sorting;
    m_cols.set(VpbRegCols::Clustering.key, VpbRegCols::Clustering.version);
    m_cols.add(tr("Node ID"), QStringLiteral("Name"), VCol::Shown | VCol::AlwaysShown);
    m_cols.add(tr("Hostname"), QStringLiteral("Hostname"), VCol::Shown);
    // Shows the number in "Default" as a word: the list item recognises the column by this name
    // and supplies the text itself.
    m_cols.add(tr("Flags"), QStringLiteral("Default"), VCol::Shown);
    m_cols.add(tr("Description"), QStringLiteral("Description"), VCol::Shown);
}

VBaseListItem *ClusteringNodeListWnd::createItem(DBRow *row)
{
    return new ClusteringNodeListItem(m_list, row, &m_cols);
}

DBTable *ClusteringNodeListWnd::table() const
{
    return m_table;
}

bool ClusteringNodeListWnd::preAdd(DBRow *row)
{
    // The first node of a cluster starts as its main node.
    bool marked = false;
    // The new row is skipped because it may already be in the table. With no other node marked it
    // gets 1 before the dialog reads it, so the box opens ticked; if another node holds the mark,
    // the row stays as it was.
    for (const auto &other : m_table->rows())
        if (other.get() != row && clusteringIsMarked(*other))
            marked = true;
    if (!marked)
        row->set("Default", qint64(1));
    return true;
}

bool ClusteringNodeListWnd::showEditDlg(DBRow *row, bool isNew)
{
    (void)isNew;
    ClusteringNodeListDlg dialog(this, m_table, row);
    // Runs before exec, and the row is read only after acceptance, when it holds the dialog's
    // values.
    dialog.initDialog(true);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Only an accepted main node takes the mark from the others: a
    // cancelled dialog changes no other row.
    if (clusteringIsMarked(*row))
        for (const auto &other : m_table->rows())
            if (other.get() != row && clusteringIsMarked(*other))
                other->set("Default", qint64(0));
    m_mainNodeChanged = dialog.defaultChanged();
    return true;
}

void ClusteringNodeListWnd::setChanges()
{
    VTabPageEx<VFormList<TVFormList>, 1>::setChanges();
    emit signalBackendServerChanged(m_table);
    // Moving the mark changes rows besides the edited one, and their bold font and flag text need
    // drawing again. Clearing the flag first keeps later calls from repeating the redraw.
    if (m_mainNodeChanged) {
        m_mainNodeChanged = false;
        updateView();
    }
}

void ClusteringNodeListWnd::resetChanges()
{
    // The base class resets first, so receivers of the signal see the restored rows.
    VTabPageEx<VFormList<TVFormList>, 1>::resetChanges();
    emit signalBackendServerChanged(m_table);
}
