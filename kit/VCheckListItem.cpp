/*
 * Keeps a row's check box and its bound column in step. show() carries the column's value to the
 * box silently, while other changes reach noticeCheckState(), which compares the box with the last
 * known state and lets stateChange() write the column and tell the list. A subclass binds a column
 * by overriding checkColumnName().
 */
#include "VCheckListItem.h"

#include "VListView.h"

VCheckListItem::VCheckListItem(QTreeWidget *view, DBRow *row, VCols *cols, bool flag)
    : VBaseListItem(view, row, cols, CheckType)
    , m_flag(flag)
{
    init();
}

VCheckListItem::VCheckListItem(QTreeWidgetItem *parent, DBRow *row, VCols *cols, bool flag)
    : VBaseListItem(parent, row, cols, CheckType)
    , m_flag(flag)
{
    init();
}

VCheckListItem::VCheckListItem(QTreeWidget *view, DBRow *row, VCols *cols, BoxKind kind, bool flag)
    : VBaseListItem(view, row, cols, CheckType)
    , m_kind(kind)
    , m_flag(flag)
{
    init();
}

VCheckListItem::VCheckListItem(QTreeWidgetItem *parent, DBRow *row, VCols *cols, BoxKind kind,
                               bool flag)
    : VBaseListItem(parent, row, cols, CheckType)
    , m_kind(kind)
    , m_flag(flag)
{
    init();
}

void VCheckListItem::init()
{
    if (m_kind == WithoutBox) {
        // No check state at all: the view draws no box.
        setFlags(flags() & ~Qt::ItemIsUserCheckable);
        return;
    }
    setFlags(flags() | Qt::ItemIsUserCheckable);
    setShownState(false);
}

void VCheckListItem::setShownState(bool on)
{
    if (m_kind == WithoutBox)
        return;
    // setCheckState() can raise a change notice before it returns; the guard keeps that notice
    // from writing the column back.
    m_settingState = true;
    m_knownOn = on;
    setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    m_settingState = false;
}

void VCheckListItem::showColDefault(const VCol &col)
{
    showRowText(col);
}

QString VCheckListItem::checkColumnName() const
{
    return QString();
}

void VCheckListItem::show()
{
    VBaseListItem::show();
    const QString name = checkColumnName();
    if (!m_row || name.isNull())
        return;
    bool ok = false;
    // "1", " 2 " and "-1" tick the box; "0", an empty text and "1.5" clear it, the last because it
    // does not parse as an integer.
    const int value = rowText(name).trimmed().toInt(&ok);
    setShownState(ok && value != 0);
}

void VCheckListItem::setOn(bool on)
{
    if (m_kind == WithoutBox)
        return;
    setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    // Items outside a list get no change notice; deliver it here.
    if (!treeWidget())
        noticeCheckState();
}

void VCheckListItem::setChanges(bool on)
{
    const QString name = checkColumnName();
    if (m_row && !name.isNull())
        setRowValue(name, on ? 1 : 0);
}

void VCheckListItem::stateChange(bool on)
{
    setChanges(on);
    if (auto *list = qobject_cast<VListView *>(treeWidget()))
        list->slotItemChecked(this);
}

void VCheckListItem::noticeCheckState()
{
    if (m_settingState || m_kind == WithoutBox)
        return;
    const bool on = isOn();
    if (on == m_knownOn)
        return;
    // Recorded before stateChange() runs, so a notice raised while the column is being written
    // finds nothing new and does not run it again.
    m_knownOn = on;
    stateChange(on);
}
