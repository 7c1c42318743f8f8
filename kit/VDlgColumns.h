#pragma once

#include "TVDlgColumns.h"

#include <memory>

class VCols;
class VDlgColumnsItem;

// The column chooser: picks which columns of a list are shown and in which
// order, or returns to the declared layout. It edits a copy of the list's
// registry; only OK assigns the copy back, stores and reloads it.
class VDlgColumns : public TVDlgColumns
{
    Q_OBJECT

public:
    VDlgColumns(QWidget *parent, VCols *cols);
    ~VDlgColumns() override;

    // Fills the dialog (there is nothing to load) with its controls held
    // disabled meanwhile.
    void initDialog(bool modal = true);
    // The working copy (for inspection).
    const VCols *editCols() const { return m_editCols.get(); }
    VDlgColumnsItem *columnItem(int row) const;

public slots:
    void accept() override;
    void slotDefault() override;
    void slotUp() override;
    void slotDown() override;
    void slotSelectionChanged() override;
    void slotShowAll() override;
    void slotDoubleClicked(QTreeWidgetItem *item) override;

protected:
    virtual void toDialog();
    virtual void fromDialog();
    virtual bool preAccept();

private:
    void exchangeItems(bool up);
    void onItemChanged(QTreeWidgetItem *item, int column);

    VCols *m_listCols = nullptr;
    std::unique_ptr<VCols> m_editCols;
    bool m_updating = false;
};
