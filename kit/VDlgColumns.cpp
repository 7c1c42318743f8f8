/*
 * Lets the user reorder, show and hide a list's columns on a working copy of its registry.
 * toDialog() builds the tree rows from the copy, the move buttons swap the contents of
 * neighbouring rows, and fromDialog() turns row order and check boxes back into positions. On OK
 * preAccept() has to pass first; the list's own registry is written at the end of fromDialog().
 */
#include "VDlgColumns.h"

#include "VCols.h"
#include "VDlgColumnsDelegate.h"
#include "VDlgColumnsItem.h"
#include "VPushButton.h"

#include <QHeaderView>
#include <QTreeWidget>

VDlgColumns::VDlgColumns(QWidget *parent, VCols *cols)
    : VDialog<TVDlgColumns>(parent, nullptr, true,
                            Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_listCols(cols)
    , m_editCols(std::make_unique<VCols>(*cols))
{
    // The row order is the column order being edited, so the tree must not sort.
    m_lvCols->setSortingEnabled(false);
    m_lvCols->setHeaderHidden(true);
    m_lvCols->setColumnCount(1);
    m_lvCols->setHeaderLabels({tr("Name")});
    m_lvCols->header()->setSectionResizeMode(QHeaderView::Stretch);
    m_lvCols->setRootIsDecorated(false);
    m_lvCols->setSelectionMode(QAbstractItemView::SingleSelection);
    // setItemDelegate() doesn't take ownership; the tree, as parent, deletes the delegate.
    m_lvCols->setItemDelegate(new VDlgColumnsDelegate(m_lvCols));
    connect(m_lvCols, &QTreeWidget::itemChanged, this, &VDlgColumns::onItemChanged);
}

// Defined here, where VCols is a complete type, because unique_ptr needs that to delete the copy.
VDlgColumns::~VDlgColumns() = default;

VDlgColumnsItem *VDlgColumns::columnItem(int row) const
{
    // The cast relies on toDialog() filling the tree with nothing but VDlgColumnsItem rows. A row
    // out of range gives null.
    return static_cast<VDlgColumnsItem *>(m_lvCols->topLevelItem(row));
}

bool VDlgColumns::toDialog()
{
    m_lvCols->clear();
    const int n = m_editCols->count();
    // Items are created for hidden columns first, then for shown ones, each pass from the last
    // list position to the first: with positions 0 to 3 and only 1 hidden, the order is 1, 3, 2,
    // 0.
    for (bool shownPass : {false, true}) {
        for (int p = n - 1; p >= 0; --p) {
            VCol *col = m_editCols->colReal(p);
            if (col && col->isVisible() == shownPass)
                (new VDlgColumnsItem(m_lvCols, col))->show();
        }
    }
    if (QTreeWidgetItem *first = m_lvCols->topLevelItem(0)) {
        m_lvCols->setCurrentItem(first);
        first->setSelected(true);
    }
    slotSelectionChanged();
    return true;
}

void VDlgColumns::slotSelectionChanged()
{
    const QList<QTreeWidgetItem *> selected = m_lvCols->selectedItems();
    const int row = selected.isEmpty() ? -1 : m_lvCols->indexOfTopLevelItem(selected.first());
    m_btnUp->setEnabled(row > 0);
    m_btnDown->setEnabled(row >= 0 && row < m_lvCols->topLevelItemCount() - 1);
}

void VDlgColumns::exchangeItems(bool up)
{
    const QList<QTreeWidgetItem *> selected = m_lvCols->selectedItems();
    if (selected.isEmpty())
        return;
    auto *item = static_cast<VDlgColumnsItem *>(selected.first());
    const int row = m_lvCols->indexOfTopLevelItem(item);
    // At the top or bottom edge the neighbour's row is out of range, so columnItem() gives null
    // and nothing moves.
    auto *other = columnItem(up ? row - 1 : row + 1);
    if (row < 0 || !other)
        return;

    // Columns first, then the boxes: an always-shown column is never moved
    // into an unchecked box on the way.
    VCol *col = item->col();
    item->setCol(other->col());
    other->setCol(col);
    item->show();
    other->show();
    const bool itemOn = item->isOn();
    item->setOn(other->isOn());
    other->setOn(itemOn);

    // The items stayed in their rows, so the selection goes to the one that now holds the moved
    // column; pressing the button again moves the same column on.
    m_lvCols->clearSelection();
    m_lvCols->setCurrentItem(other);
    other->setSelected(true);
    m_lvCols->scrollToItem(other);
}

void VDlgColumns::slotUp()
{
    exchangeItems(true);
}

void VDlgColumns::slotDown()
{
    exchangeItems(false);
}

void VDlgColumns::slotShowAll()
{
    for (int row = 0; row < m_lvCols->topLevelItemCount(); ++row)
        if (VDlgColumnsItem *item = columnItem(row); !item->isOn())
            item->setOn(true);
}

void VDlgColumns::slotDoubleClicked(QTreeWidgetItem *item)
{
    if (auto *column = dynamic_cast<VDlgColumnsItem *>(item))
        column->setOn(!column->isOn());
}

void VDlgColumns::slotDefault()
{
    m_editCols->reset();
    toDialog();
}

void VDlgColumns::onItemChanged(QTreeWidgetItem *item, int column)
{
    if (column != 0)
        return;
    if (auto *columnItem = dynamic_cast<VDlgColumnsItem *>(item))
        columnItem->noticeCheckState();
}

bool VDlgColumns::preAccept()
{
    for (int row = 0; row < m_lvCols->topLevelItemCount(); ++row)
        if (columnItem(row)->isOn())
            return true;
    infoMessage(tr("At least one column must be visible. Please check one of the columns listed."));
    return false;
}

void VDlgColumns::fromDialog()
{
    int shown = 0;
    const VCol *shownSort = nullptr;
    bool hidingSort = false;
    for (int j = 0; j < m_lvCols->topLevelItemCount(); ++j) {
        VDlgColumnsItem *item = columnItem(j);
        VCol *col = item->col();
        const bool checked = item->isOn();
        // With rows A on, B off, C on, the list positions become 0, 1, 2 and the visible positions
        // 0 for A and 1 for C.
        col->m_listIndex = j;
        if (checked != col->isVisible())
            col->setVisible(checked);
        // A column that can never be shown takes no visible place, box or not.
        if (checked && col->isVisible()) {
            col->m_visibleIndex = shown++;
            if (col->isSortFlag())
                shownSort = col;
        } else if (col->isSortFlag()) {
            hidingSort = true;
        }
    }
    // Needs the new positions from the loop, and comes before the sort calls because they address
    // a column by its visible position.
    m_editCols->remapColumns();
    // A sort column that isn't shown can't be addressed that way, so the sort goes to visible
    // position 0 with order 0.
    if (hidingSort)
        m_editCols->changeListColumnSort(0, 0);
    else if (shownSort)
        m_editCols->changeListColumnSort(shownSort->m_visibleIndex, shownSort->m_sortOrder);

    *m_listCols = *m_editCols;
    m_listCols->save();
    m_listCols->load();
}
