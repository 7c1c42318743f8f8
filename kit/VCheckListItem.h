#pragma once

#include "VBaseListItem.h"

// A list row with a check box (in the first section) bound to one column of
// the row: the box shows whether that column reads as a non-zero number,
// and a click writes 1 or 0 into it and tells the list. The box-less kind
// serves as a parent node of such rows (a group heading in a tree).
class VCheckListItem : public VBaseListItem
{
public:
    enum BoxKind { WithBox, WithoutBox };

    VCheckListItem(QTreeWidget *view, DBRow *row, VCols *cols, bool flag = false);
    VCheckListItem(QTreeWidgetItem *parent, DBRow *row, VCols *cols, bool flag = false);
    VCheckListItem(QTreeWidget *view, DBRow *row, VCols *cols, BoxKind kind, bool flag = false);
    VCheckListItem(QTreeWidgetItem *parent, DBRow *row, VCols *cols, BoxKind kind,
                   bool flag = false);

    bool hasBox() const { return m_kind == WithBox; }

    void showColDefault(const VCol &col) override;
    void show() override;

    bool isOn() const { return checkState(0) == Qt::Checked; }
    // Switches the box as a user click does (stateChange() runs).
    void setOn(bool on);
    bool flag() const { return m_flag; }

    // The row's column the box is bound to; null: none.
    virtual QString checkColumnName() const;
    virtual void setChanges(bool on);
    // Runs for every change of the box that the list did not make itself.
    virtual void stateChange(bool on);

    // Called by the list for each change of the item's data; compares the
    // box with its last known state.
    void noticeCheckState();

private:
    void init();
    void setShownState(bool on);

    BoxKind m_kind = WithBox;
    bool m_flag = false;
    bool m_knownOn = false;
    bool m_settingState = false;
};
