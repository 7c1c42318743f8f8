/*
 * Ties a checkable tree row to one column and keeps always-shown columns checked.
 * noticeCheckState() filters out changes that leave the box as it was; stateChange() then puts
 * back a check that may not go.
 */
#include "VDlgColumnsItem.h"

#include "VCol.h"

#include <QTreeWidget>

VDlgColumnsItem::VDlgColumnsItem(QTreeWidget *list, VCol *col)
    : QTreeWidgetItem(QTreeWidgetItem::UserType)
    , m_col(col)
{
    setFlags(flags() | Qt::ItemIsUserCheckable);
    setData(0, AlwaysShownRole, col->isAlwaysShown());
    m_knownOn = col->isVisible();
    setCheckState(0, m_knownOn ? Qt::Checked : Qt::Unchecked);
    list->insertTopLevelItem(0, this);
}

void VDlgColumnsItem::setCol(VCol *col)
{
    m_col = col;
    setData(0, AlwaysShownRole, col->isAlwaysShown());
}

void VDlgColumnsItem::setOn(bool on)
{
    setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}

void VDlgColumnsItem::show()
{
    setText(0, m_col->m_title);
}

void VDlgColumnsItem::stateChange(bool on)
{
    if (!on && m_col->isAlwaysShown())
        setOn(true);
}

void VDlgColumnsItem::noticeCheckState()
{
    const bool on = isOn();
    if (on == m_knownOn)
        return;
    // Stored before stateChange(): a refused uncheck sets the box again, and the nested notice
    // must find false here to record true.
    m_knownOn = on;
    stateChange(on);
}
