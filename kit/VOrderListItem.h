#pragma once

#include "DBRow.h"
#include "VCols.h"

#include <QHeaderView>
#include <QString>
#include <QTreeWidget>

// A row of an ordered list (T = VCheckListItem): rows compare by the
// integer order column of their table rows, whichever header was clicked.
// A list that sorts descending gets the comparison reversed, so the rows
// always read in ascending order.
template <class T>
class VOrderListItem : public T
{
public:
    VOrderListItem(QTreeWidget *list, DBRow *row, VCols *cols)
        : T(list, row, cols, true)
    {
    }

    QString templateName() const override { return QStringLiteral("VOrderListItem"); }

    // The name of the row's order column.
    virtual QString orderName() const = 0;

    // The row's order value; text that is not a number counts as 0.
    int order() const
    {
        const DBRow *row = this->getRow();
        return row ? row->text(orderName()).trimmed().toInt() : 0;
    }

    bool sortsByText(int) const override { return false; }

    bool operator<(const QTreeWidgetItem &other) const override
    {
        const auto *ordered = dynamic_cast<const VOrderListItem *>(&other);
        if (!ordered)
            return T::operator<(other);
        const QTreeWidget *view = this->treeWidget();
        if (view && view->header()->sortIndicatorOrder() == Qt::DescendingOrder)
            return ordered->order() < order();
        return order() < ordered->order();
    }
};
