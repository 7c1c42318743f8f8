/*
 * Finds list rows and columns by their exact text and reads combo boxes, with static functions
 * that keep no state.
 */
#include "ListLookup.h"

#include <QComboBox>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTreeWidget>

QTreeWidgetItem *ListLookup::item(const QTreeWidget *list, const QString &text, int column)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(column) == text)
            return list->topLevelItem(i);
    return nullptr;
}

void ListLookup::selectOnly(QTreeWidget *list, QTreeWidgetItem *item)
{
    // Needed for lists that allow several selected rows, where setSelected() adds to the
    // selection.
    list->clearSelection();
    list->setCurrentItem(item);
    item->setSelected(true);
}

int ListLookup::column(const QTreeWidget *list, const QString &title, bool shownOnly)
{
    const QTreeWidgetItem *header = list->headerItem();
    for (int c = 0; c < header->columnCount(); ++c)
        if (header->text(c) == title && !(shownOnly && list->header()->isSectionHidden(c)))
            return c;
    return -1;
}

QStringList ListLookup::texts(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

bool ListLookup::sameIcon(const QComboBox *box, int index, const QPixmap &pixmap)
{
    // Rendered at the size of `pixmap`, because QImage never finds images of different sizes
    // equal.
    return box->itemIcon(index).pixmap(pixmap.size()).toImage() == pixmap.toImage();
}
