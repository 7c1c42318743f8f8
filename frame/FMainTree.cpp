/*
 * Builds the navigation tree from a sequence of define calls, maps ids to items, and turns a
 * change of selection into a delayed notice. A stack of open folders and the last defined item
 * give each new item its parent and its predecessor. Hiding an item takes it out of the widget but
 * leaves it in the map, so the map and a walk through the tree can differ. A selection runs
 * through slotSelectionChanged() and setItem() to slotEmitChange(); the mouse and key handlers
 * first ask the main window whether it may change.
 */
#include "FMainTree.h"

#include "FMainWindowEx.h"
#include "FSetMainTreeEvent.h"
#include "UtDebugObject.h"
#include "UtDelayCaller.h"
#include "UtGlobals.h"
#include "UtKontainer.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

const QString s_settingsKey = QStringLiteral("/mainTreeItems");

// Checks the type number before the static cast, so a null or foreign item gives null. This is
// QTreeWidgetItem's type(); on an FMainTreeItem pointer the code compares type() with the ItemType
// values instead.
FMainTreeItem *treeItem(QTreeWidgetItem *item)
{
    return item && item->type() == FMainTreeItem::RttiType ? static_cast<FMainTreeItem *>(item)
                                                           : nullptr;
}

// Bold upper levels, a grey face while the tree is disabled and the hovered
// item on the midlight colour in a one-pixel highlight frame.
class FMainTreeDelegate : public QStyledItemDelegate
{
public:
    FMainTreeDelegate(FMainTree *tree)
        : QStyledItemDelegate(tree), m_tree(tree)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        // Keeps the style from adding a hover effect of its own to the one painted here.
        opt.state &= ~QStyle::State_MouseOver;
        // Counts the ancestors: a top-level item has depth 0 and its children depth 1, and both
        // are bold. From depth 2 on the font stays as it was.
        int depth = 0;
        for (QModelIndex p = index.parent(); p.isValid(); p = p.parent())
            ++depth;
        if (depth <= 1)
            opt.font.setBold(true);
        if (!m_tree->isEnabled()) {
            // The style picks the colour group from the item's state, so all three are set.
            for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
                opt.palette.setColor(group, QPalette::Text, Qt::darkGray);
                opt.palette.setColor(group, QPalette::HighlightedText, Qt::darkGray);
                opt.palette.setColor(group, QPalette::Highlight, Qt::white);
            }
        }
        const FMainTreeItem *item = treeItem(m_tree->itemFromIndex(index));
        if (item && item->isHover()) {
            // The fill must lie under the text and the frame over it, hence one step before
            // drawControl() and one after. The brush is cleared so that the item's own background
            // does not cover the fill.
            painter->fillRect(opt.rect, opt.palette.color(QPalette::Midlight));
            opt.backgroundBrush = Qt::NoBrush;
        }
        QWidget *widget = const_cast<QWidget *>(opt.widget);
        (widget ? widget->style() : QApplication::style())
            ->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        if (item && item->isHover()) {
            painter->save();
            painter->setPen(opt.palette.color(QPalette::Highlight));
            // A one-pixel pen draws the right and bottom edges just outside the rectangle it is
            // given, so the rectangle is made one pixel smaller to stay inside the item.
            painter->drawRect(opt.rect.adjusted(0, 0, -1, -1));
            painter->restore();
        }
    }

private:
    FMainTree *m_tree;
};

// All coordinates are fractions of the size, so the same drawing serves for 16 and 32 pixels. The
// outline is a sixteenth of the size but at least 1: it is 1 at 16 pixels and 2 at 32. The flap of
// an open folder is drawn last and covers part of the body.
QPixmap drawFolder(bool open, bool active, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor body = active ? QColor(0xf5, 0xc2, 0x42) : QColor(0xe0, 0xa8, 0x2e);
    const qreal s = size;
    painter.setPen(QPen(QColor(0x8a, 0x60, 0x10), std::max(1.0, s / 16)));
    painter.setBrush(body.darker(110));
    painter.drawRect(QRectF(s * 0.08, s * 0.22, s * 0.36, s * 0.14));
    painter.drawRect(QRectF(s * 0.08, s * 0.3, s * 0.84, s * 0.58));
    if (open) {
        painter.setBrush(body.lighter(115));
        QPainterPath flap;
        flap.moveTo(s * 0.2, s * 0.45);
        flap.lineTo(s * 0.98, s * 0.45);
        flap.lineTo(s * 0.84, s * 0.88);
        flap.lineTo(s * 0.08, s * 0.88);
        flap.closeSubpath();
        painter.drawPath(flap);
    }
    return pixmap;
}

} // namespace

// Loads an image from the resources and replaces a few missing ones by drawings. The name decides
// the drawing: "pxFolderOpenLargeNormal" gives an open, inactive folder of 32 pixels. Any other
// missing name gives a null pixmap.
QPixmap FMainTree::collectionPixmap(const QString &name)
{
    QPixmap pixmap(QStringLiteral(":/images/") + name);
    if (!pixmap.isNull())
        return pixmap;
    if (name == QLatin1String("f_topempty.png")) {
        QPixmap empty(54, 48);
        empty.fill(Qt::transparent);
        return empty;
    }
    if (name.startsWith(QLatin1String("pxFolder"))) {
        const bool open = name.startsWith(QLatin1String("pxFolderOpen"));
        const bool large = name.contains(QLatin1String("Large"));
        return drawFolder(open, name.contains(QLatin1String("Active")), large ? 32 : 16);
    }
    return pixmap;
}

FMainTree::FMainTree(QWidget *parent, const char *name)
    : QTreeWidget(parent)
{
    setObjectName(QLatin1String(name ? name : "FMainTree"));
    setColumnCount(1);
    setHeaderLabels({QString()});
    setHeaderHidden(true);
    header()->setStretchLastSection(true);
    setRootIsDecorated(false);
    setSortingEnabled(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setMinimumWidth(220);
    // Without tracking, the view gets mouse moves only while a button is held, and hovering would
    // not be noticed.
    setMouseTracking(true);
    setItemDelegate(new FMainTreeDelegate(this));
    setExpandsOnDoubleClick(false);

    m_delay = new UtDelayCaller(NotifyDelay, this, SLOT(slotEmitChange()), this, "m_delay");

    connect(this, &QTreeWidget::itemEntered, this, [this](QTreeWidgetItem *item, int) { slotOnItem(item); });
    connect(this, &QTreeWidget::itemExpanded, this, &FMainTree::slotExpanded);
    connect(this, &QTreeWidget::itemCollapsed, this, &FMainTree::slotCollapsed);
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current, QTreeWidgetItem *) {
                // The current item can become null, for example when the tree is emptied; that is
                // not treated as a selection.
                if (current)
                    slotSelectionChanged(current);
            });
}

FMainTree::~FMainTree()
{
    // Saving walks the tree and asks m_items, which deleteItems() empties, so it has to come
    // first.
    saveSettings();
    deleteItems();
}

// --- definition -----------------------------------------------------------

int FMainTree::allNamesWidth() const
{
    // As the view measures its shown rows: the delegate's width of the
    // name plus the indentation of the item's level.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // A decorated root level shifts every item by one more step. With an indentation of 20 and no
    // root decoration, an item on level 2 adds 40 to the width of its name.
    const int decoration = rootIsDecorated() ? 1 : 0;
    int widest = 0;
    // A stack takes the place of recursion; pushing the children last to first makes them come off
    // in display order. Closed folders are walked too, so opening one does not change the result.
    QList<std::pair<QTreeWidgetItem *, int>> items;
    for (int i = topLevelItemCount() - 1; i >= 0; --i)
        items.append({topLevelItem(i), 0});
    while (!items.isEmpty()) {
        const auto [item, level] = items.takeLast();
        // Skips the item together with everything below it, as its children are not pushed.
        if (item->isHidden())
            continue;
        const QModelIndex index = indexFromItem(item);
        const int width = itemDelegateForIndex(index)->sizeHint(option, index).width();
        widest = std::max(widest, width + (level + decoration) * indentation());
        for (int i = item->childCount() - 1; i >= 0; --i)
            items.append({item->child(i), level + 1});
    }
    return widest;
}

void FMainTree::beginDefinition()
{
    // The next item starts without a predecessor. The folder stack is not touched here.
    m_after = nullptr;
}

FMainTree::Param FMainTree::definitionParam(FMainTreeItem::ItemType type, int id,
                                            const QString &name, const QString &description,
                                            bool visible, const FIconSet &icons,
                                            const FLazyPixmap &banner) const
{
    Param param;
    // Taken before createItemEx() moves m_after on to the item being defined.
    param.m_after = m_after;
    param.m_type = type;
    param.m_id = id;
    param.m_name = name;
    param.m_description = description;
    param.m_visible = visible;
    param.m_icons = icons;
    param.m_banner = banner;
    return param;
}

FMainTreeItem *FMainTree::defineInfoWindow(int id, const QString &name, const QString &description,
                                           bool visible, const FIconSet &icons, const FLazyPixmap &banner)
{
    return createItemEx<FMainTreeItem>(
        definitionParam(FMainTreeItem::InfoWindow, id, name, description, visible, icons, banner));
}

FMainTreeItem *FMainTree::defineFolderBegin(int id, const QString &name, const QString &description,
                                            bool visible, const FIconSet &closedIcons,
                                            const FIconSet &openIcons, const FLazyPixmap &banner)
{
    Param param = definitionParam(FMainTreeItem::Folder, id, name, description, visible,
                                  closedIcons, banner);
    param.m_openIcons = openIcons;
    return createItemEx<FMainTreeFolderItem>(param);
}

FMainTreeItem *FMainTree::defineFolderBegin(int id, const QString &name, const QString &description,
                                            bool visible)
{
    // Drawn when first shown.
    const auto drawn = [](const char *name) {
        // The lambda keeps the pointer and not the text, which is enough because the names passed
        // in are string literals.
        return FLazyPixmap([name] { return collectionPixmap(QLatin1String(name)); });
    };
    // The closed icon set and the banner copy this one object, so the large folder is decoded once
    // for both.
    const FLazyPixmap closedLarge = drawn("pxFolderCloseLargeNormal");
    const FIconSet closed(drawn("pxFolderCloseSmallNormalOff"), drawn("pxFolderCloseSmallActiveOff"),
                          closedLarge);
    const FIconSet open(drawn("pxFolderOpenSmallNormalOff"), drawn("pxFolderOpenSmallActiveOff"),
                        drawn("pxFolderOpenLargeNormal"));
    return defineFolderBegin(id, name, description, visible, closed, open,
                             FLazyPixmap([closedLarge] {
                                 return FMainTreeItem::createTopIcon(closedLarge.pixmap());
                             }));
}

FMainTreeItem *FMainTree::defineWindow(int id, const QString &name, const QString &description,
                                       bool visible, const FIconSet &icons, const FLazyPixmap &banner)
{
    return createItemEx<FMainTreeItem>(
        definitionParam(FMainTreeItem::Window, id, name, description, visible, icons, banner));
}

// Closes the innermost open item and makes it the predecessor, so that the next item follows the
// folder and not its last child. With nothing open, m_after stays as it is and is returned.
FMainTreeItem *FMainTree::defineFolderEnd()
{
    if (!m_folders.isEmpty())
        m_after = m_folders.pop();
    return m_after;
}

void FMainTree::endDefinition()
{
}

// Finds or creates the item of an id and makes it the current place of the definition. An id that
// is already known keeps its item with the first name, icons and parent; only its visibility
// follows the new call. For example, folder 10 followed by window 11 gives 11 the parent 10; after
// defineFolderEnd(), window 12 gets the parent of 10 and the predecessor 10.
template <class T>
FMainTreeItem *FMainTree::createItemEx(const Param &param)
{
    FMainTreeItem *result = nullptr;
    auto found = m_items.constFind(param.m_id);
    if (found != m_items.constEnd()) {
        result = found->m_item;
    } else {
        FMainTreeItem *parent = m_folders.isEmpty() ? nullptr : m_folders.top();
        // The folder constructor takes the open icons where the other takes a type, so only the
        // branch that fits T may be compiled.
        if constexpr (std::is_same_v<T, FMainTreeFolderItem>) {
            if (parent)
                result = new T(parent, param.m_after, param.m_id, param.m_name, param.m_description,
                               param.m_icons, param.m_openIcons, param.m_banner);
            else
                result = new T(this, param.m_after, param.m_id, param.m_name, param.m_description,
                               param.m_icons, param.m_openIcons, param.m_banner);
        } else {
            if (parent)
                result = new T(parent, param.m_after, param.m_type, param.m_id, param.m_name,
                               param.m_description, param.m_icons, param.m_banner);
            else
                result = new T(this, param.m_after, param.m_type, param.m_id, param.m_name,
                               param.m_description, param.m_icons, param.m_banner);
        }
        // Has to precede setItemVisible(), which looks the item up by its id. A new item starts
        // attached, and a hidden one is taken out again right after.
        m_items.insert(param.m_id, TreeItem{result, parent, false});
    }
    setItemVisible(param.m_id, param.m_visible);
    // A folder or an info window becomes the parent of the items defined next, until
    // defineFolderEnd() closes it. A window never does.
    if (result->type() != FMainTreeItem::Window)
        m_folders.push(result);
    m_after = result;
    return result;
}

template FMainTreeItem *FMainTree::createItemEx<FMainTreeItem>(const Param &);
template FMainTreeItem *FMainTree::createItemEx<FMainTreeFolderItem>(const Param &);

// --- visibility and selection ----------------------------------------------

void FMainTree::setItemVisible(int id, bool visible)
{
    auto it = m_items.find(id);
    // Unknown ids are ignored, and so are items without a parent item: a top-level item cannot be
    // hidden.
    if (it == m_items.end() || !it->m_parent)
        return;
    FMainTreeItem *item = it->m_item;
    if (!visible && !it->m_detached) {
        // An item outside the tree must not remain the hovered one.
        if (item == m_hoverItem)
            m_hoverItem = nullptr;
        if (item == m_lastHoverItem)
            m_lastHoverItem = nullptr;
        // takeChild() gives up ownership, so from here on the item lives through its map record
        // until it is inserted again or deleted by deleteItems(). Its children leave the tree with
        // it, but their own records still say they are not detached.
        it->m_parent->takeChild(it->m_parent->indexOfChild(item));
        it->m_detached = true;
    } else if (visible && it->m_detached) {
        FMainTreeItem::insertOrdered(this, it->m_parent, item);
        it->m_detached = false;
    }
}

bool FMainTree::isItemShown(int id) const
{
    auto it = m_items.constFind(id);
    // Asks for the item's tree instead of reading m_detached, because the child of a hidden folder
    // is out of the tree without being marked itself.
    return it != m_items.constEnd() && it->m_item->treeWidget() == this;
}

// Selects the item of an id, opens the folders above it and rebuilds m_path from the names along
// the way. For an item C inside B inside A the path grows from "C" to "B / C" and then to "A / B /
// C". An id that is not in the tree leaves the selection alone but empties the path.
void FMainTree::setItem(int id, bool silent)
{
    // The earlier setting is restored at the end, so signals a caller had blocked stay blocked.
    const bool wasBlocked = silent ? blockSignals(true) : signalsBlocked();
    m_path.clear();
    FMainTreeItem *found = nullptr;
    for (int i = 0; i < topLevelItemCount() && !found; ++i) {
        FMainTreeItem *p = treeItem(topLevelItem(i));
        if (!p)
            continue;
        if (p->id() == id) {
            m_path = p->text(0);
            found = p;
        } else if (p->childCount() > 0) {
            found = searchItem(p, id);
            if (found) {
                openFolder(p);
                m_path.prepend(p->text(0) + QStringLiteral(" / "));
            }
        }
    }
    if (found) {
        // If this changes the current item and signals are on, slotSelectionChanged() runs inside
        // the call and calls setItem() again. By then the item is already current, so no further
        // signal comes and the nesting ends. Selecting the item that is already current therefore
        // sends no notice.
        setCurrentItem(found);
        found->setSelected(true);
        m_current = found;
        if (silent) {
            // No selection notice follows: show the new state's icons here.
            if (m_previous && m_previous != found && m_previous->treeWidget() == this)
                m_previous->setPix();
            found->setPix();
            m_previous = found;
        }
    }
    if (silent)
        blockSignals(wasBlocked);
}

void FMainTree::openFolder(FMainTreeItem *item)
{
    // Also while the signals are blocked for a silent selection.
    item->setExpanded(true);
    item->setPix();
}

// Searches depth first below parent. Folders are opened and their names put in front only on the
// way back from a hit, so just the ancestors of the found item open. A miss leaves m_path as it
// was.
FMainTreeItem *FMainTree::searchItem(FMainTreeItem *parent, int id)
{
    for (int i = 0; i < parent->childCount(); ++i) {
        FMainTreeItem *child = treeItem(parent->child(i));
        if (!child)
            continue;
        if (child->id() == id) {
            m_path = child->text(0);
            return child;
        }
        if (child->childCount() > 0) {
            if (FMainTreeItem *found = searchItem(child, id)) {
                openFolder(child);
                m_path.prepend(child->text(0) + QStringLiteral(" / "));
                return found;
            }
        }
    }
    return nullptr;
}

FMainTreeItem *FMainTree::searchItem(int id)
{
    // Every shown item is in the tree; hidden ones are detached from it.
    auto it = m_items.constFind(id);
    if (it == m_items.constEnd() || it->m_item->treeWidget() != this)
        return nullptr;
    return it->m_item;
}

// Walks the tree itself, closed folders included. Unlike the search from setItem() it opens
// nothing and does not touch m_path.
FMainTreeItem *FMainTree::findTreeItem(int id) const
{
    std::function<FMainTreeItem *(QTreeWidgetItem *)> find = [&](QTreeWidgetItem *item) -> FMainTreeItem * {
        FMainTreeItem *t = treeItem(item);
        if (t && t->id() == id)
            return t;
        for (int i = 0; i < item->childCount(); ++i)
            if (FMainTreeItem *found = find(item->child(i)))
                return found;
        return nullptr;
    };
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (FMainTreeItem *found = find(topLevelItem(i)))
            return found;
    return nullptr;
}

void FMainTree::slotSelectionChanged(QTreeWidgetItem *changed)
{
    FMainTreeItem *item = treeItem(changed);
    if (!item)
        return;
    // The item left behind may have been hidden meanwhile; outside the tree its icon is not
    // refreshed.
    if (m_previous && m_previous != item && m_previous->treeWidget() == this)
        m_previous->setPix();
    m_current = item;
    item->setPix();
    m_previous = item;
    // Rebuilds m_path for the notice and opens the parent folders; the item is current already.
    setItem(item->id(), false);
    m_delay->callSlot();
}

// Runs through the delay caller, so it reports m_current and m_path as they are now, not as they
// were when the call was requested.
void FMainTree::slotEmitChange()
{
    UtDebugObject::s_instance->debug(UtDebugObject::LevelRoutine, UtDebugObject::MessageType::maintree,
                                     QStringLiteral("maintree change: %1").arg(m_path));
    emit signalSelectionChanged(m_current, m_path);
}

void FMainTree::slotExpanded(QTreeWidgetItem *item)
{
    if (FMainTreeItem *t = treeItem(item))
        t->setPix();
}

void FMainTree::slotCollapsed(QTreeWidgetItem *item)
{
    FMainTreeItem *t = treeItem(item);
    if (!t)
        return;
    // An info window cannot stay closed. Opening it again emits itemExpanded, and slotExpanded()
    // then refreshes its icon.
    if (t->type() == FMainTreeItem::InfoWindow) {
        t->setExpanded(true);
        return;
    }
    t->setPix();
}

void FMainTree::customEvent(QEvent *event)
{
    // A posted request to select an item by its id. It is not silent, so a change of selection is
    // reported as usual.
    if (event->type() == static_cast<QEvent::Type>(FSetMainTreeEvent::Type)) {
        setItem(static_cast<FSetMainTreeEvent *>(event)->m_id, false);
        return;
    }
    QTreeWidget::customEvent(event);
}

// --- guards ----------------------------------------------------------------

bool FMainTree::askCanChange() const
{
    auto *mainWnd = qobject_cast<FMainWindowEx *>(utMainWnd());
    // Without a main window of this class there is nobody to object, and the change is allowed.
    return !mainWnd || mainWnd->canChangeWnd();
}

// Tells whether a press lands on the expand mark, in the strip one indentation wide just left of
// the item. With an indentation of 20 and an item starting at 40, positions 20 to 39 count. Items
// that show no mark are ruled out first.
bool FMainTree::onExpandMark(FMainTreeItem *item, const QPoint &pos) const
{
    if (item->childCount() == 0 && item->childIndicatorPolicy() != QTreeWidgetItem::ShowIndicator)
        return false;
    if (item->depth() == 0 && !rootIsDecorated())
        return false;
    const QRect rect = visualItemRect(item);
    return pos.x() >= rect.x() - indentation() && pos.x() < rect.x();
}

void FMainTree::mousePressEvent(QMouseEvent *event)
{
    m_pressed = true;
    FMainTreeItem *item = treeItem(itemAt(event->position().toPoint()));
    // The question comes up only when the press would select another item; the current item, empty
    // space and an expand mark go straight to the base class. A refused press does not reach it,
    // so the selection stays.
    if (item && item != m_current && !onExpandMark(item, event->position().toPoint())
        && !askCanChange()) {
        event->accept();
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

void FMainTree::mouseReleaseEvent(QMouseEvent *event)
{
    m_pressed = false;
    QTreeWidget::mouseReleaseEvent(event);
}

void FMainTree::mouseMoveEvent(QMouseEvent *event)
{
    // While a button is held the base class gets no moves, so dragging cannot carry the selection
    // to items nobody asked about. The hover mark stays where it is too.
    if (m_pressed)
        return;
    // itemEntered is not emitted over empty space, so moving there from an item is noticed here.
    if (!itemAt(event->position().toPoint()) && (m_hoverItem || m_lastHoverItem))
        slotOnViewport();
    QTreeWidget::mouseMoveEvent(event);
}

void FMainTree::keyPressEvent(QKeyEvent *event)
{
    // A key press removes the mouse highlight but keeps m_hoverItem, so slotOnViewport() still
    // runs when the mouse leaves the item.
    if (m_hoverItem && m_hoverItem->isHover()) {
        m_hoverItem->setHover(false);
        m_hoverItem->setPix();
        viewport()->update();
    }
    // Set only where the key would move the selection and so change the window; other presses of
    // the handled keys go through unasked.
    bool ask = false;
    switch (event->key()) {
    case Qt::Key_Home:
    case Qt::Key_Up:
    case Qt::Key_PageUp:
        // With no item above, the selection is at the top already and cannot move.
        ask = m_current && itemAbove(m_current);
        break;
    case Qt::Key_End:
    case Qt::Key_Down:
    case Qt::Key_PageDown:
        ask = m_current && itemBelow(m_current);
        break;
    case Qt::Key_Left:
        // The selection goes to the parent unless an open folder closes.
        ask = m_current && m_current->parent()
              && (m_current->childCount() == 0 || !m_current->isExpanded());
        break;
    case Qt::Key_Right:
        // Styles that step into the children of an open folder move the
        // selection, which changes the window: that step asks as well.
        ask = m_current && m_current->isExpanded() && m_current->childCount() > 0
              && style()->styleHint(QStyle::SH_ItemView_ArrowKeysNavigateIntoChildren, nullptr, this);
        break;
    default:
        // The tree handles no other keys, and passes none on.
        event->accept();
        return;
    }
    if (ask && !askCanChange()) {
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

bool FMainTree::viewportEvent(QEvent *event)
{
    // No item is entered when the mouse leaves the view, so the highlight has to be removed here.
    if (event->type() == QEvent::Leave)
        slotOnViewport();
    return QTreeWidget::viewportEvent(event);
}

// --- hover -----------------------------------------------------------------

void FMainTree::clearHover(FMainTreeItem *item)
{
    // Null and items that have left the tree are passed over.
    if (!item || item->treeWidget() != this)
        return;
    item->setHover(false);
    item->setPix();
}

// Moves the highlight to the item just entered. The old one is cleared first, so entering the same
// item again leaves it highlighted.
void FMainTree::slotOnItem(QTreeWidgetItem *entered)
{
    FMainTreeItem *item = treeItem(entered);
    clearHover(m_lastHoverItem);
    m_hoverItem = item;
    if (item) {
        item->setHover(true);
        item->setPix();
    }
    viewport()->update();
    m_lastHoverItem = item;
    emit signalOnItem(item);
}

void FMainTree::slotOnViewport()
{
    clearHover(m_lastHoverItem);
    clearHover(m_hoverItem);
    m_lastHoverItem = nullptr;
    m_hoverItem = nullptr;
    viewport()->update();
    emit signalOnItem(nullptr);
}

// --- remembered folders ----------------------------------------------------

QList<FMainTreeItem *> FMainTree::displayOrder() const
{
    // Collects the items from top to bottom and goes only into expanded ones. An open folder
    // inside a closed one is therefore not listed, and saveSettings() does not store it.
    QList<FMainTreeItem *> result;
    std::function<void(QTreeWidgetItem *)> walk = [&](QTreeWidgetItem *item) {
        if (FMainTreeItem *t = treeItem(item))
            result.append(t);
        if (item->isExpanded())
            for (int i = 0; i < item->childCount(); ++i)
                walk(item->child(i));
    };
    for (int i = 0; i < topLevelItemCount(); ++i)
        walk(topLevelItem(i));
    return result;
}

void FMainTree::saveSettings()
{
    const QStringList saved = kont()->loadStringReg(s_settingsKey).split(QLatin1Char(';'));
    const bool logSavedOpen = saved.contains(QString::number(LogFolderId));
    QString text;
    bool hasLogFolder = false;
    for (FMainTreeItem *item : displayOrder()) {
        if (item->id() == LogFolderId)
            hasLogFolder = true;
        if (item->isExpanded())
            text += QString::number(item->id()) + QLatin1Char(';');
    }
    // When the log folder has not been defined in this run, its open state from the last save is
    // carried over instead of being lost. Once it is in m_items, only its present state counts.
    if (!hasLogFolder && logSavedOpen && !m_items.contains(LogFolderId))
        text += QString::number(LogFolderId) + QLatin1Char(';');
    // Drops the last separator: "3;7;" is stored as "3;7". An empty text stays empty.
    text.chop(1);
    kont()->saveReg(s_settingsKey, text);
}

void FMainTree::loadSettings()
{
    // Comes before the return below, so a leading info window opens even when nothing has been
    // saved.
    if (FMainTreeItem *first = treeItem(topLevelItem(0)); first && first->type() == FMainTreeItem::InfoWindow)
        first->setExpanded(true);
    const QString saved = kont()->loadStringReg(s_settingsKey);
    if (saved.isEmpty())
        return;
    QSet<int> ids;
    for (const QString &part : saved.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = part.trimmed().toInt(&ok);
        // Parts that are not numbers are skipped.
        if (ok)
            ids.insert(id);
    }
    // Opening an item exposes its children to the rest of the walk.
    std::function<void(QTreeWidgetItem *)> walk = [&](QTreeWidgetItem *item) {
        if (FMainTreeItem *t = treeItem(item); t && ids.contains(t->id()))
            item->setExpanded(true);
        if (item->isExpanded())
            for (int i = 0; i < item->childCount(); ++i)
                walk(item->child(i));
    };
    for (int i = 0; i < topLevelItemCount(); ++i)
        walk(topLevelItem(i));
}

// Reads the stored setting and not the tree, so the answer does not depend on the folder being
// defined.
bool FMainTree::logFolderShouldBeOpened() const
{
    const QString saved = kont()->loadStringReg(s_settingsKey);
    // Compares whole ids after the split: an id 5 would not be found in "15;50".
    return !saved.isEmpty() && saved.split(QLatin1Char(';')).contains(QString::number(LogFolderId));
}

// Deletes the items that have been taken out of the tree; the others belong to the widget and go
// with it. Children still inside a detached folder are not marked themselves and are deleted by
// that folder.
void FMainTree::deleteItems()
{
    for (const TreeItem &record : std::as_const(m_items))
        if (record.m_detached)
            delete record.m_item;
    m_items.clear();
    m_folders.clear();
    // The pointers may refer to items deleted above, so all of them are reset with the map.
    m_after = m_hoverItem = m_lastHoverItem = m_current = m_previous = nullptr;
}
