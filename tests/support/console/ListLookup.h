#pragma once

#include <QString>
#include <QStringList>

class QComboBox;
class QPixmap;
class QTreeWidget;
class QTreeWidgetItem;

// Finding and choosing rows and columns of a section's list, and reading a
// combo box's entries, for the section tests.
class ListLookup
{
public:
    ListLookup() = delete;

    // The first top-level row whose column (the first by default) reads
    // `text`, or null.
    static QTreeWidgetItem *item(const QTreeWidget *list, const QString &text, int column = 0);
    // Makes `item` the only selected row and the current one.
    static void selectOnly(QTreeWidget *list, QTreeWidgetItem *item);
    // The header section with this title, or -1; with `shownOnly` a hidden
    // section does not count.
    static int column(const QTreeWidget *list, const QString &title, bool shownOnly = false);

    // The texts of the combo box's entries, in order.
    static QStringList texts(const QComboBox *box);
    // Whether the entry's icon shows `pixmap`.
    static bool sameIcon(const QComboBox *box, int index, const QPixmap &pixmap);
};
