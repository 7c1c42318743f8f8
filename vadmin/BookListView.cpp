/*
 * Shows the bookmarks and the new-connection row as a four-column list and turns mouse, keyboard
 * and menu input into actions on them. Rows come from showNewConnection() and showBookmarks(),
 * which set m_filling so that slotItemChanged() does not take their changes for renames. A user's
 * edit travels from that slot through a deferred renameTo() to renameBookmark(). Selection changes
 * go out as signalConnectEnabled. Rows hold only a key, by which the bookmark is looked up in
 * Bookmarks::m_dictBook when needed.
 */
#include "BookListView.h"

#include "BookListItem.h"
#include "Bookmark.h"
#include "Bookmarks.h"
#include "MainWnd.h"
#include "ProductTable.h"
#include "UtDialogs.h"
#include "WndVStart.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTimer>

namespace {

// Cells are 10 pixels wider than their contents.
class WiderDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return QStyledItemDelegate::sizeHint(option, index) + QSize(10, 0);
    }
};

// Marks the list as being filled for the length of a scope. The old value is put back, not false,
// so guards can be nested; the flag must outlive the guard.
class FillGuard
{
public:
    explicit FillGuard(bool &flag)
        : m_flag(flag)
        , m_old(flag)
    {
        m_flag = true;
    }
    ~FillGuard() { m_flag = m_old; }

private:
    bool &m_flag;
    bool m_old;
};

} // namespace

BookListView::BookListView(QWidget *parent, const QString &name)
    : QTreeWidget(parent)
    , BookView(parent)
{
    setObjectName(name);
    setColumnCount(4);
    setRootIsDecorated(false);
    setAllColumnsShowFocus(true);
    setSortingEnabled(true);
    header()->setSortIndicatorShown(true);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    sortByColumn(0, Qt::AscendingOrder);
    setItemDelegate(new WiderDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    // Without tracking, itemEntered and viewportEntered would come only while a mouse button is
    // held.
    setMouseTracking(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setTitles();

    connect(this, &QTreeWidget::itemEntered, this, [this](QTreeWidgetItem *row, int) { slotOnItem(row); });
    connect(this, &QAbstractItemView::viewportEntered, this, &BookListView::slotOnViewport);
    connect(this, &QTreeWidget::itemChanged, this, &BookListView::slotItemChanged);
    connect(this, &QWidget::customContextMenuRequested, this, &BookListView::slotContextMenu);
    connect(this, &QTreeWidget::itemSelectionChanged, this, &BookListView::slotSelectionChanged);
    connect(this, &QTreeWidget::currentItemChanged, this, &BookListView::slotSelectionChanged);
    connect(this, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *row, int) { slotDoubleClicked(row); });
    if (WndVStart::m_instance)
        connect(this, &BookListView::signalConnectEnabled, WndVStart::m_instance, &WndVStart::signalConnectEnabled);
}

BookListView::~BookListView()
{
    saveSettings();
    if (WndVStart::m_instance)
        disconnect(this, &BookListView::signalConnectEnabled, WndVStart::m_instance, nullptr);
    // Cuts the view's connections to itself, so signals sent while the base classes are destroyed
    // do not reach its slots.
    disconnect(this, nullptr, this, nullptr);
}

void BookListView::setTitles()
{
    setHeaderLabels({tr("Name"), tr("Product"), tr("Host"), tr("Username")});
}

BookItem *BookListView::activeItem() const
{
    return dynamic_cast<BookListItem *>(currentItem());
}

void BookListView::setActiveItem(const QString &key)
{
    for (int i = 0; i < topLevelItemCount(); ++i) {
        auto *row = dynamic_cast<BookListItem *>(topLevelItem(i));
        if (!row)
            continue;
        // A bookmark row is found by its key in any letter case, the new-connection row by its
        // exact visible text. Without a match the current row stays.
        const bool match = isBookmarkRow(row) ? row->key().compare(key, Qt::CaseInsensitive) == 0
                                              : row->text(0) == key;
        if (match) {
            setCurrentItem(row);
            row->setSelected(true);
            return;
        }
    }
}

BookItem *BookListView::newConnectionItem() const
{
    for (int i = 0; i < topLevelItemCount(); ++i) {
        auto *row = dynamic_cast<BookListItem *>(topLevelItem(i));
        if (row && !isBookmarkRow(row) && row->text(0) == newConnectionText())
            return row;
    }
    return nullptr;
}

// The row joins the list on construction, and texts or flags changed afterwards raise itemChanged.
// Callers therefore hold a FillGuard; without it, setting column 0 of a bookmark row would look
// like a rename.
void BookListView::addRow(const QString &key, int appId, const QStringList &texts, bool editable)
{
    auto *row = new BookListItem(this, key, applicationIconSmall(appId));
    for (int column = 0; column < texts.size(); ++column)
        row->setText(column, texts.at(column));
    Qt::ItemFlags flags = row->flags() & ~Qt::ItemIsEditable;
    if (editable)
        flags |= Qt::ItemIsEditable;
    row->setFlags(flags);
}

void BookListView::showNewConnection()
{
    const FillGuard guard(m_filling);
    addRow(newConnectionText(), 0, {newConnectionText()}, false);
}

void BookListView::showBookmarks()
{
    const FillGuard guard(m_filling);
    for (const Bookmark *bookmark : Bookmarks::m_dictBook.visible())
        addRow(bookmark->key(), bookmark->m_appId,
               {bookmark->m_name, applicationName(bookmark->m_appId), bookmark->m_host, bookmark->m_username},
               true);
}

void BookListView::clearItems()
{
    const FillGuard guard(m_filling);
    clear();
}

void BookListView::languageChange()
{
    setTitles();
    storeItem();
    refresh();
    restoreItem();
}

QString BookListView::hoverText(const BookItem *row)
{
    if (!row)
        return {};
    // A key with no bookmark is taken for the new-connection row.
    if (const Bookmark *bookmark = Bookmarks::m_dictBook.find(row->key()))
        return tr("Connect to %1 at '%2' as '%3'.")
            .arg(applicationName(bookmark->m_appId), bookmark->m_host, bookmark->m_username);
    return tr("Create new connection.");
}

void BookListView::slotOnItem(QTreeWidgetItem *row)
{
    if (MainWnd::m_instance)
        MainWnd::m_instance->statusBar()->showMessage(hoverText(dynamic_cast<BookListItem *>(row)));
}

void BookListView::slotOnViewport()
{
    if (MainWnd::m_instance)
        MainWnd::m_instance->statusBar()->clearMessage();
}

void BookListView::leaveEvent(QEvent *event)
{
    slotOnViewport();
    QTreeWidget::leaveEvent(event);
}

void BookListView::keyPressEvent(QKeyEvent *event)
{
    // Return opens the row and is not passed on; while a cell is being edited it goes to the base
    // class instead.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && state() != EditingState) {
        slotDoubleClicked(currentItem());
        return;
    }
    // The base class sees the key first. Its own F2 editing is off through NoEditTriggers, so
    // slotRename() opens the editor.
    QTreeWidget::keyPressEvent(event);
    if (event->key() == Qt::Key_Delete)
        slotDelete();
    else if (event->key() == Qt::Key_F2)
        slotRename();
}

void BookListView::slotDoubleClicked(QTreeWidgetItem *row)
{
    if (auto *item = dynamic_cast<BookListItem *>(row))
        slotObject()->slotDoubleClicked(item);
}

void BookListView::menuConnect()
{
    slotDoubleClicked(currentItem());
}

void BookListView::slotDelete()
{
    const BookItem *row = activeItem();
    if (isBookmarkRow(row))
        removeBookmark(row->key(), false);
}

void BookListView::slotRename()
{
    QTreeWidgetItem *row = currentItem();
    // The new-connection row lacks the editable flag, so F2 passes it by. The editor opens on the
    // name, whichever column is current.
    if (row && (row->flags() & Qt::ItemIsEditable))
        editItem(row, 0);
}

void BookListView::slotItemChanged(QTreeWidgetItem *row, int column)
{
    if (m_filling || column != 0)
        return;
    const auto *item = dynamic_cast<BookListItem *>(row);
    if (!isBookmarkRow(item))
        return;
    // The rows are rebuilt after the editor has let go of this one.
    const QString key = item->key();
    const QString text = item->text(0);
    // Key and text are captured by value because the row may be gone when the timer fires; with
    // the view as context, the call is dropped if the view is destroyed first.
    QTimer::singleShot(0, this, [this, key, text] { renameTo(key, text); });
}

void BookListView::renameTo(const QString &key, const QString &text)
{
    // Looked up again, since the bookmark may have gone in the meantime. An edit that left the
    // name as it was also ends here.
    const Bookmark *bookmark = Bookmarks::m_dictBook.find(key);
    if (!bookmark || text == bookmark->m_name)
        return;
    // The row still shows the refused text; refresh() brings back the stored name, and the row is
    // then selected again by its key.
    if (text.isEmpty() || !checkBookmarkName(text)) {
        refresh();
        setActiveItem(key);
        return;
    }
    renameBookmark(key, text);
}

// Returns null for a place without a bookmark row. The menu is a child of the view, but a caller
// may delete it earlier, as slotContextMenu() does.
QMenu *BookListView::createContextMenu(QTreeWidgetItem *row)
{
    const auto *item = dynamic_cast<BookListItem *>(row);
    if (!isBookmarkRow(item))
        return nullptr;
    const bool installed = checkExecutable(Bookmarks::m_dictBook.find(item->key())->m_appId, false);
    auto *menu = new QMenu(this);
    menu->addAction(tr("Connect"), this, &BookListView::menuConnect)->setEnabled(installed);
    menu->addAction(tr("Delete"), this, &BookListView::slotDelete);
    menu->addAction(tr("Rename"), this, &BookListView::slotRename);
    menu->addSeparator();
    menu->addAction(tr("Properties..."), slotObject(), &bookview::BookViewSlot::slotProperties)->setEnabled(installed);
    return menu;
}

void BookListView::slotContextMenu(const QPoint &pos)
{
    QTreeWidgetItem *row = itemAt(pos);
    std::unique_ptr<QMenu> menu(createContextMenu(row));
    if (!menu)
        return;
    // Connect, Delete and Rename work on the current row, so the clicked one is made current
    // before the menu opens.
    setCurrentItem(row);
    // The position is in the viewport's coordinates, as itemAt() expects, so the viewport does the
    // mapping.
    UtDialogs::popup(menu.get(), viewport()->mapToGlobal(pos));
}

void BookListView::slotSelectionChanged()
{
    Q_EMIT signalConnectEnabled(canConnect());
}
