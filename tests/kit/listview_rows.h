#pragma once

#include "VCheckListItem.h"
#include "VCols.h"
#include "VListView.h"
#include "VListViewItem.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <vector>

// A small in-memory table for the list tests: each row maps column names to
// texts. Items hand out the row's address as their row pointer only as an
// identity; every read and write of the row goes through the overridden
// rowText/setRowValue and never dereferences it.
struct MemRow
{
    QMap<QString, QString> values;
};

inline DBRow *asRowId(MemRow *row)
{
    return reinterpret_cast<DBRow *>(row);
}

class MemItem : public VListViewItem
{
public:
    MemItem(VListView *view, MemRow *row, VCols *cols, bool editable = true, bool removable = true)
        : VListViewItem(view, asRowId(row), cols)
        , m_mem(row)
        , m_editable(editable)
        , m_removable(removable)
    {
    }
    bool isEditable() const override { return m_editable; }
    bool isRemovable() const override { return m_removable; }

protected:
    QString rowText(const QString &name) const override { return m_mem ? m_mem->values.value(name) : QString(); }

private:
    MemRow *m_mem;
    bool m_editable;
    bool m_removable;
};

class MemCheckItem : public VCheckListItem
{
public:
    MemCheckItem(VListView *view, MemRow *row, VCols *cols, const QString &checkColumn)
        : VCheckListItem(view, asRowId(row), cols)
        , m_mem(row)
        , m_checkColumn(checkColumn)
    {
    }
    QString checkColumnName() const override { return m_checkColumn; }

protected:
    QString rowText(const QString &name) const override { return m_mem->values.value(name); }
    void setRowValue(const QString &name, qint64 value) override { m_mem->values[name] = QString::number(value); }

private:
    MemRow *m_mem;
    QString m_checkColumn;
};

struct MemTable
{
    std::vector<MemRow> rows;

    // Rows from lines of texts, one text per column name.
    MemTable(const QStringList &names, const QList<QStringList> &lines)
    {
        for (const QStringList &line : lines) {
            MemRow row;
            for (int c = 0; c < names.size(); ++c)
                row.values[names[c]] = line.value(c);
            rows.push_back(row);
        }
    }

    // A refill as a list form does it.
    void fill(VListView *view, VCols *cols)
    {
        VListView::Updater updater(view);
        for (MemRow &row : rows)
            (new MemItem(view, &row, cols))->show();
    }
};
