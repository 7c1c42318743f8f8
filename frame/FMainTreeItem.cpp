/*
 * Builds the items of a navigation tree, keeps siblings in creation order and picks the picture
 * each item shows. Both constructors number the item, set its text and then place it through
 * insertOrdered(). The tree reads the icon through data(), which makes a first one on demand until
 * setPix() stores one for the current hover, selection and open state. Folders differ only in
 * currentPixmap(), which setPix() calls virtually.
 */
#include "FMainTreeItem.h"

#include "FMainTree.h"

#include <QPainter>

namespace {
// Shared by the items of all trees, so keys give one creation order across them.
int s_nextKey = 0;
}

FMainTreeItem::FMainTreeItem(FMainTree *tree, FMainTreeItem *after, ItemType type, int id,
                             const QString &name, const QString &description,
                             const FIconSet &icons, const FLazyPixmap &banner)
    : QTreeWidgetItem(RttiType), m_type(type), m_id(id), m_name(name), m_icons(icons),
      m_banner(banner), m_key(s_nextKey++)
{
    (void)after;
    // Runs before the insertion, so the item already has its text when the tree receives it.
    setUp(description);
    insertOrdered(tree, nullptr, this);
}

FMainTreeItem::FMainTreeItem(FMainTreeItem *parent, FMainTreeItem *after, ItemType type, int id,
                             const QString &name, const QString &description,
                             const FIconSet &icons, const FLazyPixmap &banner)
    : QTreeWidgetItem(RttiType), m_type(type), m_id(id), m_name(name), m_icons(icons),
      m_banner(banner), m_key(s_nextKey++)
{
    (void)after;
    setUp(description);
    insertOrdered(nullptr, parent, this);
}

FMainTreeItem::~FMainTreeItem() = default;

void FMainTreeItem::setUp(const QString &description)
{
    // Only a null description falls back to the name; an empty but non-null one stays empty.
    m_description = description.isNull() ? m_name : description;
    setText(0, m_name);
}

QVariant FMainTreeItem::data(int column, int role) const
{
    if (column == 0 && role == Qt::DecorationRole) {
        const QVariant set = QTreeWidgetItem::data(column, role);
        // An icon stored by setPix() wins over the cached first one.
        if (set.isValid())
            return set;
        if (!m_firstIcon)
            m_firstIcon = QIcon(m_icons.pixmap(FIconSet::Small, FIconSet::Normal, FIconSet::Off));
        return *m_firstIcon;
    }
    return QTreeWidgetItem::data(column, role);
}

void FMainTreeItem::insertOrdered(QTreeWidget *tree, QTreeWidgetItem *parent, FMainTreeItem *item)
{
    const int count = parent ? parent->childCount() : (tree ? tree->topLevelItemCount() : 0);
    int position = count;
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem *sibling = parent ? parent->child(i) : tree->topLevelItem(i);
        // The call through QTreeWidgetItem yields the Qt type, not the ItemType that
        // FMainTreeItem::type() returns, and it guards the cast. With sibling keys 3, 5 and 9, an
        // item with key 7 stops at 9 and gets position 2; without a later sibling it goes last.
        if (sibling->type() == RttiType && static_cast<FMainTreeItem *>(sibling)->compare(item) > 0) {
            position = i;
            break;
        }
    }
    if (parent)
        parent->insertChild(position, item);
    else if (tree)
        tree->insertTopLevelItem(position, item);
}

// Changes the stored set only; an icon already made by data() or setPix() stays until setPix()
// runs again.
void FMainTreeItem::setCurrentPixmap(const QPixmap &pixmap, FIconSet::Size size, FIconSet::Mode mode,
                                     FIconSet::State state)
{
    m_icons.setPixmap(pixmap, size, mode, state);
}

QPixmap FMainTreeItem::currentPixmap(FIconSet::Size size, FIconSet::Mode mode, FIconSet::State state) const
{
    return m_icons.pixmap(size, mode, state);
}

// Must run again after the hover flag, the selection or a folder's open state changes, since the
// stored icon is a snapshot.
void FMainTreeItem::setPix()
{
    const auto mode = m_hover ? FIconSet::Active : FIconSet::Normal;
    const auto state = isSelected() ? FIconSet::On : FIconSet::Off;
    setIcon(0, QIcon(currentPixmap(FIconSet::Small, mode, state)));
}

int FMainTreeItem::compare(const FMainTreeItem *other) const
{
    return m_key < other->m_key ? -1 : (m_key > other->m_key ? 1 : 0);
}

void FMainTreeItem::setOpen(bool open)
{
    if (!open && m_type == InfoWindow)
        return;
    setExpanded(open);
}

// Counts the ancestors, so a top-level item has depth 0.
int FMainTreeItem::depth() const
{
    int depth = 0;
    for (const QTreeWidgetItem *p = parent(); p; p = p->parent())
        ++depth;
    return depth;
}

QPixmap FMainTreeItem::createTopIcon(const QPixmap &icon)
{
    QPixmap result = FMainTree::collectionPixmap(QStringLiteral("f_topempty.png"));
    const QPixmap cut = icon.copy(0, 0, std::min(icon.width(), 32), std::min(icon.height(), 32));
    QPainter painter(&result);
    // Centres the cut in a 32 x 32 square whose corner is at (11, 8): a 16 x 16 icon lands at (19,
    // 16), while a 48 x 48 one keeps its top left part, unscaled, at (11, 8).
    painter.drawPixmap((32 - cut.width()) / 2 + 11, (32 - cut.height()) / 2 + 8, cut);
    return result;
}

FMainTreeFolderItem::FMainTreeFolderItem(FMainTree *tree, FMainTreeItem *after, int id,
                                         const QString &name, const QString &description,
                                         const FIconSet &closedIcons, const FIconSet &openIcons,
                                         const FLazyPixmap &banner)
    : FMainTreeItem(tree, after, Folder, id, name, description, closedIcons, banner),
      m_openIcons(openIcons)
{
}

FMainTreeFolderItem::FMainTreeFolderItem(FMainTreeItem *parent, FMainTreeItem *after, int id,
                                         const QString &name, const QString &description,
                                         const FIconSet &closedIcons, const FIconSet &openIcons,
                                         const FLazyPixmap &banner)
    : FMainTreeItem(parent, after, Folder, id, name, description, closedIcons, banner),
      m_openIcons(openIcons)
{
}

QPixmap FMainTreeFolderItem::currentPixmap(FIconSet::Size size, FIconSet::Mode mode,
                                           FIconSet::State state) const
{
    // setCurrentPixmap() writes to m_icons, so it affects the closed look only.
    return (isExpanded() ? m_openIcons : m_icons).pixmap(size, mode, state);
}
