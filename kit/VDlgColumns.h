#pragma once

#include "TVDlgColumns.h"
#include "VDialog.h"

#include <memory>

class VCols;
class VDlgColumnsItem;

// The column chooser: picks which columns of a list are shown and in which
// order, or returns to the declared layout. It edits a copy of the list's
// registry; only OK assigns the copy back, stores and reloads it. It has
// no server data: loading goes straight to toDialog().
class VDlgColumns : public VDialog<TVDlgColumns>
{
    Q_OBJECT

public:
    VDlgColumns(QWidget *parent, VCols *cols);
    ~VDlgColumns() override;

    // The working copy (for inspection).
    const VCols *editCols() const { return m_editCols.get(); }
    VDlgColumnsItem *columnItem(int row) const;

public slots:
    void slotDefault() override;
    void slotUp() override;
    void slotDown() override;
    void slotSelectionChanged() override;
    void slotShowAll() override;
    void slotDoubleClicked(QTreeWidgetItem *item) override;

protected:
    bool toDialog() override;
    void fromDialog() override;
    bool preAccept() override;

private:
    void exchangeItems(bool up);
    void onItemChanged(QTreeWidgetItem *item, int column);

    VCols *m_listCols = nullptr;
    std::unique_ptr<VCols> m_editCols;
};
