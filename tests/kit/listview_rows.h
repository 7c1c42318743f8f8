#pragma once

#include "DBKol.h"
#include "DBKols.h"
#include "DBRow.h"
#include "VCheckListItem.h"
#include "VCols.h"
#include "VListView.h"
#include "VListViewItem.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// A row item whose edit and remove answers the test chooses.
class MemItem : public VListViewItem
{
public:
    MemItem(VListView *view, DBRow *row, VCols *cols, bool editable = true, bool removable = true)
        : VListViewItem(view, row, cols)
        , m_editable(editable)
        , m_removable(removable)
    {
    }
    bool isEditable() const override { return m_editable; }
    bool isRemovable() const override { return m_removable; }

private:
    bool m_editable;
    bool m_removable;
};

// A check row bound to one column of its row.
class MemCheckItem : public VCheckListItem
{
public:
    MemCheckItem(VListView *view, DBRow *row, VCols *cols, const QString &checkColumn)
        : VCheckListItem(view, row, cols)
        , m_checkColumn(checkColumn)
    {
    }
    QString checkColumnName() const override { return m_checkColumn; }

private:
    QString m_checkColumn;
};

// A small table of text columns held in memory.
struct MemTable
{
    std::shared_ptr<const DBKols> kols;
    std::vector<std::unique_ptr<DBRow>> rows;

    MemTable(const QStringList &names, const QList<QStringList> &lines)
    {
        auto set = std::make_shared<DBKols>();
        for (const QString &name : names)
            set->append(new DBKol(1, name, 0));
        kols = set;
        for (const QStringList &line : lines) {
            auto row = std::make_unique<DBRow>(kols);
            for (int c = 0; c < names.size(); ++c)
                row->set(c, line.value(c));
            rows.push_back(std::move(row));
        }
    }
    DBRow *row(size_t i) const { return rows.at(i).get(); }

    // A refill as a list form does it.
    void fill(VListView *view, VCols *cols)
    {
        VListView::Updater updater(view);
        for (auto &row : rows)
            (new MemItem(view, row.get(), cols))->show();
    }
};
