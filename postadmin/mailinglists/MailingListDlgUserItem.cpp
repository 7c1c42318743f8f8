#include "MailingListDlgUserItem.h"

#include <QHeaderView>

MailingListDlgUserItem::MailingListDlgUserItem(QTreeWidget *list, DBRow *row, const QString &name)
    : VpbColorListViewItem(list, row)
{
    setText(0, name);
}

bool MailingListDlgUserItem::operator<(const QTreeWidgetItem &other) const
{
    const auto *o = dynamic_cast<const VpbColorListViewItem *>(&other);
    const bool coloured = hasColor();
    const bool otherColoured = o && o->hasColor();
    if (coloured != otherColoured) {
        // The view reverses the comparison for a descending sort: the
        // answer is turned round so that coloured rows stay on top.
        const QTreeWidget *view = treeWidget();
        const bool descending = view && view->header()->sortIndicatorOrder() == Qt::DescendingOrder;
        return descending ? !coloured : coloured;
    }
    return QTreeWidgetItem::operator<(other);
}
