/*
 * Runs a list of ordered rules and a single row of options as one form. Both tables sit in one
 * transaction set, so loading, comparing, resetting and applying treat them together. toForm
 * copies the options row into the widgets and fromForm writes it back, while slotEnableChanged
 * keeps the two forward edits in step with their boxes through m_forward and m_forwardFilter. The
 * rules travel through the list base class, which asks here for their table, columns, items and
 * edit dialog.
 */
#include "AttachmentFilterWnd.h"

#include "AttachmentFilterDlg.h"
#include "AttachmentFilterItem.h"
#include "DBCOL.h"
#include "DBRow.h"
#include "DBTable.h"
#include "DBTransTab.h"
#include "VpbRegCols.h"
#include "VpbUtCombo.h"
#include "tinydb_defs.h"

#include <QCoreApplication>

namespace {

// Rules are told apart by what they match, the pattern and the action.
const DBCOL ruleCols[] = {{TinyDBInt, "Type", 1},    {TinyDBString, "Pattern", 1}, {TinyDBInt, "Action", 1},
                          {TinyDBInt, "Enabled", 0}, {TinyDBInt, "Order", 0},      {TinyDBString, "Description", 0},
                          {0, nullptr, 0}};

// The one row of options; it has no key.
const DBCOL actionCols[] = {{TinyDBInt, "FilterEnabled", 0},  {TinyDBInt, "SenderNotify", 0},
                            {TinyDBString, "AdminNotify", 0}, {TinyDBString, "AdminNotifyFiltered", 0},
                            {0, nullptr, 0}};

} // namespace

AttachmentFilterWnd::AttachmentFilterWnd(QWidget *parent)
    : VFormListOrder<TAttachmentFilterWnd>(parent, "vformlistorder")
{
    m_table = new DBTable(db(), QStringLiteral("AttachFilter"), ruleCols, true, true);
    m_actionTable = new DBTable(db(), QStringLiteral("AttachFilterAction"), actionCols, false, true);
    m_set = new DBTransTab(db(), this);
    // The set takes both tables over, which is why the destructor has nothing to delete.
    m_set->setOwnsTables(true);
    m_set->addTable(m_table);
    m_set->addTable(m_actionTable);
}

AttachmentFilterWnd::~AttachmentFilterWnd() = default;

DBTable *AttachmentFilterWnd::table() const
{
    return m_table;
}

QString AttachmentFilterWnd::orderName() const
{
    return QStringLiteral("Order");
}

void AttachmentFilterWnd::loadData(bool clearQueue)
{
    // The requests of the window shown before are always dropped.
    (void)clearQueue;
    asynSelect(m_set, true);
}

void AttachmentFilterWnd::setCols(bool *sorting)
{
    (void)sorting;
    m_cols.set(VpbRegCols::AttachFilter.key, VpbRegCols::AttachFilter.version);
    // "Enabled" and "Order" get no column here: the first is the item's check box, the second the
    // sequence of the rows.
    m_cols.add(tr("Type"), QStringLiteral("Type"), VCol::Shown);
    m_cols.add(tr("Content"), QStringLiteral("Pattern"), VCol::Shown);
    m_cols.add(tr("Action"), QStringLiteral("Action"), VCol::Shown);
    m_cols.add(tr("Description"), QStringLiteral("Description"), VCol::Shown);
}

VBaseListItem *AttachmentFilterWnd::createItem(DBRow *row)
{
    return new AttachmentFilterItem(m_list, row, &m_cols);
}

bool AttachmentFilterWnd::preAdd(DBRow *row)
{
    row->set("Enabled", qint64(1));
    row->set("Action", qint64(1));
    return true;
}

bool AttachmentFilterWnd::showEditDlg(DBRow *row, bool isNew)
{
    (void)isNew;
    // The dialog works on the caller's row; exec() gives 0 when it is rejected, so true means the
    // rule was accepted.
    AttachmentFilterDlg dialog(this, m_table, row);
    dialog.initDialog(true);
    return dialog.exec() != 0;
}

DBRow *AttachmentFilterWnd::actionRow() const
{
    // Null while the options table has no row; toForm and fromForm both stop on that.
    const DBRowList &rows = m_actionTable->rows();
    return rows.empty() ? nullptr : rows.front().get();
}

bool AttachmentFilterWnd::toForm()
{
    const DBRow *options = actionRow();
    if (!options)
        return false;
    m_chkEnabled->setChecked(options->text("FilterEnabled").trimmed().toInt() != 0);
    m_chkWarning->setChecked(options->text("SenderNotify").trimmed().toInt() != 0);
    // The forward boxes have no column of their own: a box is on exactly when its stored address
    // is not empty. Both texts must be in the members before slotEnableChanged, which hands them
    // on to the edits.
    m_forward = options->text("AdminNotify");
    m_forwardFilter = options->text("AdminNotifyFiltered");
    m_chkForward->setChecked(!m_forward.isEmpty());
    m_chkForwardFilter->setChecked(!m_forwardFilter.isEmpty());
    // setChecked does not emit clicked, so the slot has to be called by hand.
    slotEnableChanged();
    return VFormListOrder<TAttachmentFilterWnd>::toForm();
}

void AttachmentFilterWnd::slotEnableChanged()
{
    // While the window is filled, both edits are set whatever they show.
    const bool filling = m_updating;
    vpbUtEnableEdit(m_chkForward->isChecked(), m_edForward, &m_forward, filling, QString());
    vpbUtEnableEdit(m_chkForwardFilter->isChecked(), m_edForwardFilter, &m_forwardFilter, filling,
                    QString());
    // The base form connects the forward boxes to this slot and not to slotChange, so their change
    // is passed on here.
    slotChange();
}

void AttachmentFilterWnd::fromForm()
{
    DBRow *options = actionRow();
    if (!options)
        return;
    options->set("FilterEnabled", qint64(m_chkEnabled->isChecked() ? 1 : 0));
    options->set("SenderNotify", qint64(m_chkWarning->isChecked() ? 1 : 0));
    // Only the edit's text is stored, not the box; an empty text comes back as a box that is off.
    options->set("AdminNotify", m_edForward->text());
    options->set("AdminNotifyFiltered", m_edForwardFilter->text());
}

void AttachmentFilterWnd::setChanges()
{
    // The rules first, then the options: each table under its own id.
    if (!m_set->diff(m_firstTableId))
        changeRefused();
}

void AttachmentFilterWnd::resetChanges()
{
    synReset(m_set);
}

bool AttachmentFilterWnd::applyChanges()
{
    return synApply(m_set, true);
}
