/*
 * Gives tree rows their own text colour and weight, and keeps that colour while a row is selected.
 * Each constructor lets the base class place the item in the tree and then passes its settings to
 * init(), which has the first coloured row install the delegate on the view. When painting, the
 * delegate asks the item through KeepColorRole whether to override the selection colour.
 */
#include "VpbColorListViewItem.h"

#include <QTreeWidget>

VpbColorListViewItem::VpbColorListViewItem(QTreeWidget *parent, DBRow *row, bool bold)
    : QTreeWidgetItem(parent)
{
    init(row, QColor(), false, bold);
}

VpbColorListViewItem::VpbColorListViewItem(QTreeWidgetItem *parent, DBRow *row, bool bold)
    : QTreeWidgetItem(parent)
{
    init(row, QColor(), false, bold);
}

VpbColorListViewItem::VpbColorListViewItem(QTreeWidget *parent, QTreeWidgetItem *after, DBRow *row,
                                           bool bold)
    : QTreeWidgetItem(parent, after)
{
    init(row, QColor(), false, bold);
}

VpbColorListViewItem::VpbColorListViewItem(QTreeWidgetItem *parent, QTreeWidgetItem *after,
                                           DBRow *row, bool bold)
    : QTreeWidgetItem(parent, after)
{
    init(row, QColor(), false, bold);
}

VpbColorListViewItem::VpbColorListViewItem(QTreeWidget *parent, DBRow *row, const QString &text0,
                                           const QString &text1, const QString &text2, bool bold)
    : QTreeWidgetItem(parent, QStringList{text0, text1, text2})
{
    init(row, QColor(), false, bold);
}

VpbColorListViewItem::VpbColorListViewItem(QTreeWidget *parent, DBRow *row, const QColor &color,
                                           bool bold)
    : QTreeWidgetItem(parent)
{
    init(row, color, true, bold);
}

VpbColorListViewItem::VpbColorListViewItem(QTreeWidgetItem *parent, DBRow *row, const QColor &color,
                                           bool bold)
    : QTreeWidgetItem(parent)
{
    init(row, color, true, bold);
}

VpbColorListViewItem::VpbColorListViewItem(QTreeWidget *parent, QTreeWidgetItem *after, DBRow *row,
                                           const QColor &color, bool bold)
    : QTreeWidgetItem(parent, after)
{
    init(row, color, true, bold);
}

VpbColorListViewItem::VpbColorListViewItem(QTreeWidgetItem *parent, QTreeWidgetItem *after,
                                           DBRow *row, const QColor &color, bool bold)
    : QTreeWidgetItem(parent, after)
{
    init(row, color, true, bold);
}

VpbColorListViewItem::VpbColorListViewItem(QTreeWidget *parent, DBRow *row, const QColor &color,
                                           const QString &text0, const QString &text1,
                                           const QString &text2, bool bold)
    : QTreeWidgetItem(parent, QStringList{text0, text1, text2})
{
    init(row, color, true, bold);
}

VpbColorListViewItem::~VpbColorListViewItem() = default;

// Must run after the base constructor has attached the item, since treeWidget() gives the view
// only then. A parent item outside any tree yields null, which install() ignores.
void VpbColorListViewItem::init(DBRow *row, const QColor &color, bool hasColor, bool bold)
{
    m_row = row;
    m_color = color;
    m_hasColor = hasColor;
    m_bold = bold;
    if (m_hasColor)
        VpbColorRowDelegate::install(treeWidget());
}

QVariant VpbColorListViewItem::data(int column, int role) const
{
    switch (role) {
    case Qt::ForegroundRole:
        if (m_hasColor)
            return QBrush(m_color);
        break;
    case Qt::FontRole:
        if (m_bold) {
            // Starts from the stored font; without one this is a default QFont on which only the
            // weight is set, so the base delegate takes the remaining attributes from the view's
            // font.
            QFont font = QTreeWidgetItem::data(column, role).value<QFont>();
            font.setWeight(QFont::Bold);
            return font;
        }
        break;
    case KeepColorRole:
        // Answered from the field, so nothing has to be stored in the item for this role.
        return m_hasColor;
    default:
        break;
    }
    return QTreeWidgetItem::data(column, role);
}

void VpbColorRowDelegate::initStyleOption(QStyleOptionViewItem *option,
                                          const QModelIndex &index) const
{
    // Has to come first, because it fills the option, palette included, that is adjusted below.
    QStyledItemDelegate::initStyleOption(option, index);
    if (!index.data(VpbColorListViewItem::KeepColorRole).toBool())
        return;
    const QBrush brush = index.data(Qt::ForegroundRole).value<QBrush>();
    // Selected text is drawn with HighlightedText instead of Text, so the row's brush is needed
    // there too.
    option->palette.setBrush(QPalette::HighlightedText, brush);
}

void VpbColorRowDelegate::install(QTreeWidget *view)
{
    if (!view)
        return;
    QAbstractItemDelegate *current = view->itemDelegate();
    // Later coloured rows of the same view end here, so one delegate serves them all.
    if (qobject_cast<VpbColorRowDelegate *>(current))
        return;
    // Compares the exact class: a subclass of QStyledItemDelegate counts as the view's own
    // delegate and stays, and its selected rows then get the usual highlight colour.
    if (current && current->metaObject() != &QStyledItemDelegate::staticMetaObject)
        return;
    // setItemDelegate() does not take ownership, so the view is made the parent and deletes the
    // delegate with itself.
    view->setItemDelegate(new VpbColorRowDelegate(view));
}
