#pragma once

#include <QTreeWidgetItem>

class VCol;

// One column in the column chooser, with a box for whether it is shown.
// The column belongs to the chooser's working copy of the registry.
class VDlgColumnsItem : public QTreeWidgetItem
{
public:
    // Role under which the item tells the painter it cannot be hidden.
    static constexpr int AlwaysShownRole = Qt::UserRole + 1;

    // Inserted at the top of the list; checked exactly when the column is shown.
    VDlgColumnsItem(QTreeWidget *list, VCol *col);

    VCol *col() const { return m_col; }
    void setCol(VCol *col);
    bool isOn() const { return checkState(0) == Qt::Checked; }
    void setOn(bool on);
    // Shows the column's title.
    void show();
    // A change of the box: switching an always-shown column off is refused.
    void stateChange(bool on);
    // Called by the chooser for each change of the item's data; runs
    // stateChange() only when the box itself changed.
    void noticeCheckState();

private:
    VCol *m_col = nullptr;
    bool m_knownOn = false;
};
