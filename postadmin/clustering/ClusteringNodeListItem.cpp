/*
 * Draws a cluster node row and orders it in the list. The main-node mark drives the font, the flag
 * text and the sort order, and is read from the row on each call, so a redraw or a new sort picks
 * up a changed mark.
 */
#include "ClusteringNodeListItem.h"

#include "DBRow.h"
#include "MailImages.h"
#include "VCol.h"
#include "VListView.h"

#include <QCoreApplication>
#include <QFont>
#include <QHeaderView>
#include <QIcon>

ClusteringNodeListItem::ClusteringNodeListItem(VListView *list, DBRow *row, VCols *cols)
    : VListViewItem(list, row, cols)
{
}

bool ClusteringNodeListItem::isMainNode() const
{
    const DBRow *row = getRow();
    return row && row->text("Default").trimmed().toInt() == 1;
}

bool ClusteringNodeListItem::showCol(const VCol &col)
{
    QFont font = this->font(col.m_section);
    // Normal is set explicitly so that a node that has lost the mark stops being bold when it is
    // drawn again.
    font.setWeight(isMainNode() ? QFont::Bold : QFont::Normal);
    setFont(col.m_section, font);
    if (col.isNamed("Default")) {
        setText(col.m_section, flags(rowText(col)));
        return true;
    }
    if (col.isNamed("Name"))
        setIcon(col.m_section, QIcon(pixmap()));
    return false;
}

bool ClusteringNodeListItem::operator<(const QTreeWidgetItem &other) const
{
    const auto *o = dynamic_cast<const ClusteringNodeListItem *>(&other);
    if (o && !isRankedSort()) {
        const bool mine = isMainNode();
        const bool theirs = o->isMainNode();
        // Two rows with equal marks fall through to the base comparison, so the mark only decides
        // between a main node and another one.
        if (mine != theirs) {
            const QTreeWidget *view = treeWidget();
            const bool ascending = !view || view->header()->sortIndicatorOrder() == Qt::AscendingOrder;
            // A descending sort puts a row first when the others are less.
            return ascending ? mine : theirs;
        }
    }
    return VListViewItem::operator<(other);
}

bool ClusteringNodeListItem::sortsByText(int) const
{
    return false;
}

QString ClusteringNodeListItem::flags(const QString &value)
{
    return value.trimmed().toInt() != 0 ? QCoreApplication::translate("ClusteringNodeListItem", "Default") : QString();
}

// The picture is loaded on the first call rather than at program start, because a QPixmap needs
// the GUI application object to exist.
const QPixmap &ClusteringNodeListItem::pixmap()
{
    static const QPixmap icon = MailImages::pixmap(QStringLiteral("clustering_tree.png"));
    return icon;
}
