#include "VListView.h"

#include "UtDialogs.h"

#include "UtCursorWait.h"
#include "VBaseListItem.h"
#include "VCheckListItem.h"
#include "VCols.h"
#include "VDlgColumns.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <typeinfo>
#include <vector>
#include <unordered_map>
#include <unordered_set>

#include <utility>


namespace {

Qt::Alignment headerAlignment(int alignment)
{
    switch (alignment) {
    case VCol::Left:
        return Qt::AlignLeft | Qt::AlignVCenter;
    case VCol::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    case VCol::HCenter:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return {};
    }
}

// Only 1 is descending; every other stored order sorts ascending.
Qt::SortOrder sortOrderOf(int order)
{
    return order == 1 ? Qt::DescendingOrder : Qt::AscendingOrder;
}

// Time one slice of a long fill may take on the GUI thread.
constexpr qint64 sliceMs = 40;

} // namespace

namespace {

// Sorting on without the view sorting its rows again: its sort runs for
// the header's indicator, which is off meanwhile.
void enableSortingAsSorted(VListView *view)
{
    QHeaderView *header = view->header();
    const int column = header->sortIndicatorSection();
    const Qt::SortOrder order = header->sortIndicatorOrder();
    {
        const QSignalBlocker blocker(header);
        header->setSortIndicator(-1, order);
    }
    view->setSortingEnabled(true);
    const QSignalBlocker blocker(header);
    header->setSortIndicator(column, order);
}

// A row of a long sort: its key and its item.
struct KeyedItem
{
    const QCollatorSortKey *key;
    QTreeWidgetItem *item;
};

// Sorts the rows by their keys, stable, on several threads for long lists:
// parts sorted apart, then merged pairwise.
void sortKeyed(std::vector<KeyedItem> &rows, Qt::SortOrder order)
{
    const auto less = [order](const KeyedItem &a, const KeyedItem &b) {
        const int c = a.key->compare(*b.key);
        return order == Qt::AscendingOrder ? c < 0 : c > 0;
    };
    constexpr size_t perThread = 4096;
    // The CPUs this process may run on, not all the machine has.
    const size_t hardware = size_t(std::max(1, QThread::idealThreadCount()));
    size_t parts = 1;
    while (parts * 2 <= std::min<size_t>(hardware, 8) && rows.size() / (parts * 2) >= perThread)
        parts *= 2;
    if (parts == 1) {
        std::stable_sort(rows.begin(), rows.end(), less);
        return;
    }
    std::vector<size_t> bounds;
    for (size_t p = 0; p <= parts; ++p)
        bounds.push_back(rows.size() * p / parts);
    auto onThreads = [](size_t count, const std::function<void(size_t)> &work) {
        std::vector<std::thread> threads;
        for (size_t i = 1; i < count; ++i)
            threads.emplace_back(work, i);
        work(0);
        for (std::thread &t : threads)
            t.join();
    };
    onThreads(parts, [&](size_t p) {
        std::stable_sort(rows.begin() + qsizetype(bounds[p]), rows.begin() + qsizetype(bounds[p + 1]), less);
    });
    std::vector<KeyedItem> buffer(rows.size());
    std::vector<KeyedItem> *from = &rows;
    std::vector<KeyedItem> *to = &buffer;
    for (size_t width = 1; width < parts; width *= 2) {
        onThreads(parts / (width * 2), [&](size_t m) {
            const size_t first = bounds[m * width * 2];
            const size_t middle = bounds[m * width * 2 + width];
            const size_t last = bounds[m * width * 2 + width * 2];
            // Ties are taken from the earlier part: the merge stays stable.
            std::merge(from->begin() + qsizetype(first), from->begin() + qsizetype(middle),
                       from->begin() + qsizetype(middle), from->begin() + qsizetype(last),
                       to->begin() + qsizetype(first), less);
        });
        std::swap(from, to);
    }
    if (from != &rows)
        rows.swap(buffer);
}

using SortKeys = std::vector<std::unique_ptr<QCollatorSortKey>>;

// Frees the keys on a pool thread: a hundred thousand of them take a
// while, which neither the GUI thread nor a sort's result waits for.
void letGoOfKeys(SortKeys keys)
{
    if (keys.empty())
        return;
    auto held = std::make_shared<SortKeys>(std::move(keys));
    QThreadPool::globalInstance()->start([held = std::move(held)]() mutable { held.reset(); });
}

// The order of a long list's rows by the text keys of a column, found on
// another thread while the event loop goes on: the keys are handed over
// by the rows (the rows may change meanwhile, and need no key once in
// order) and let go of once the order is found; the items are carried
// along, never touched there.
class KeyOrder
{
public:
    KeyOrder(SortKeys keys, std::vector<QTreeWidgetItem *> items, Qt::SortOrder order)
        : m_keys(std::move(keys))
    {
        m_rows.reserve(m_keys.size());
        for (size_t i = 0; i < m_keys.size(); ++i)
            m_rows.push_back({m_keys[i].get(), items[i]});
        m_thread = std::thread([this, order] {
            sortKeyed(m_rows, order);
            m_order.reserve(qsizetype(m_rows.size()));
            for (const KeyedItem &row : m_rows)
                m_order.append(row.item);
            m_rows = std::vector<KeyedItem>();
            letGoOfKeys(std::move(m_keys));
            m_done.store(true, std::memory_order_release);
        });
    }
    ~KeyOrder()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    KeyOrder(const KeyOrder &) = delete;
    KeyOrder &operator=(const KeyOrder &) = delete;

    bool isDone() const { return m_done.load(std::memory_order_acquire); }
    // The items in order, once done.
    QList<QTreeWidgetItem *> items()
    {
        if (m_thread.joinable())
            m_thread.join();
        return std::move(m_order);
    }

private:
    SortKeys m_keys;
    std::vector<KeyedItem> m_rows;
    QList<QTreeWidgetItem *> m_order;
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

} // namespace

// A fill in slices. After the last row, when the refill has been ended,
// the rest of the end is spread over further turns of the event loop: the
// sort keys of the rows, then the column widths, then the sort. A header
// sort of a long list runs the same way, without rows to make or columns
// to fit: the keys, the order, then the rows put in it.
struct VListView::Fill
{
    enum Phase { Make, Keys, Fit, Order, End };
    // A header sort of the rows in, not a refill.
    bool sortOnly = false;
    qsizetype count = 0;
    qsizetype next = 0;
    std::function<void(qsizetype)> make;
    std::function<bool()> valid;
    Phase phase = Make;
    int keyed = 0;
    // The section the fit of automatic columns goes on from, and the
    // widths measured so far (section, width).
    int fitFrom = 0;
    std::vector<std::pair<int, int>> fitWidths;
    bool fitted = false;
    // The rows in sorted order, made a turn before they are put so: for
    // the column and order, while the list's rows stay as they were.
    QList<QTreeWidgetItem *> order;
    int orderColumn = -1;
    Qt::SortOrder orderSort = Qt::AscendingOrder;
    quint64 orderRows = 0;
    // The order of a text column, found on another thread meanwhile.
    std::unique_ptr<KeyOrder> keyOrder;
    // The keys of the sort column, taken from the rows as they were made
    // (in list order, with their rows) while every row sorts the column
    // by its text: the order starts from them while no row changed since.
    SortKeys keys;
    std::vector<QTreeWidgetItem *> keyRows;
    bool keysByText = false;
    int keysColumn = -1;
    quint64 keysRowsChanged = 0;

    ~Fill() { letGoOfKeys(std::move(keys)); }
};

namespace {

// The rows of a long flat list, rows of one class that all give numbers
// for the column, in the order of their numbers (stable); false otherwise.
bool numberedOrder(VListView *view, int column, Qt::SortOrder order, QList<QTreeWidgetItem *> &items)
{
    struct NumberedItem
    {
        qint64 number;
        QTreeWidgetItem *item;
    };
    QTreeWidgetItem *root = view->invisibleRootItem();
    const int n = root->childCount();
    std::vector<NumberedItem> rows;
    rows.reserve(size_t(n));
    const std::type_info *kind = nullptr;
    for (int i = 0; i < n; ++i) {
        QTreeWidgetItem *item = root->child(i);
        const auto *row = static_cast<const VBaseListItem *>(item);
        if (!kind)
            kind = &typeid(*row);
        qint64 number = 0;
        if (typeid(*row) != *kind || !row->sortNumber(column, &number))
            return false;
        rows.push_back({number, item});
    }
    if (order == Qt::AscendingOrder)
        std::stable_sort(rows.begin(), rows.end(),
                         [](const NumberedItem &a, const NumberedItem &b) { return a.number < b.number; });
    else
        std::stable_sort(rows.begin(), rows.end(),
                         [](const NumberedItem &a, const NumberedItem &b) { return a.number > b.number; });
    items.clear();
    items.reserve(n);
    for (const NumberedItem &row : rows)
        items.append(row.item);
    return true;
}

// How the rows of a long flat list sort by the column: by the collation
// keys of their texts, by their numbers where the rows compare the column
// by number, or as the view sorts when a row is no list row without
// children.
enum class LongSort { ByView, ByNumber, ByText };

LongSort longSortOf(VListView *view, int column)
{
    QTreeWidgetItem *root = view->invisibleRootItem();
    const int n = root->childCount();
    bool byText = true;
    for (int i = 0; i < n; ++i) {
        const QTreeWidgetItem *item = root->child(i);
        if (item->childCount() > 0
            || (item->type() != VBaseListItem::PlainType && item->type() != VBaseListItem::CheckType))
            return LongSort::ByView;
        if (byText && !static_cast<const VBaseListItem *>(item)->sortsByText(column))
            byText = false;
    }
    return byText ? LongSort::ByText : LongSort::ByNumber;
}

// The rows of a long flat list that sort the column by their texts (see
// longSortOf) with their keys for it, made now where they lack them.
void keyedRows(VListView *view, int column, std::vector<KeyedItem> &keyed)
{
    VBaseListItem::collator();
    QTreeWidgetItem *root = view->invisibleRootItem();
    const int n = root->childCount();
    std::vector<VBaseListItem *> keyless;
    for (int i = 0; i < n; ++i) {
        auto *row = static_cast<VBaseListItem *>(root->child(i));
        if (!row->preparedSortKey(column))
            keyless.push_back(row);
    }
    if (!keyless.empty())
        VBaseListItem::makeSortKeys(keyless, column);
    keyed.clear();
    keyed.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        QTreeWidgetItem *item = root->child(i);
        keyed.push_back({static_cast<const VBaseListItem *>(item)->preparedSortKey(column), item});
    }
}

// A long list's rows keep no collation keys once their order is found: a
// row's key costs about as much memory as its texts, and the next sort of
// a long list makes the keys it needs again (on several threads).
void dropSortKeys(const QList<QTreeWidgetItem *> &items)
{
    SortKeys keys;
    keys.reserve(size_t(items.size()));
    for (QTreeWidgetItem *item : items) {
        if (item->type() != VBaseListItem::PlainType && item->type() != VBaseListItem::CheckType)
            continue;
        if (std::unique_ptr<QCollatorSortKey> key = static_cast<VBaseListItem *>(item)->takeSortKey())
            keys.push_back(std::move(key));
    }
    letGoOfKeys(std::move(keys));
}

// The rows of a long flat list in the order of their keys for the column
// (see LongSort), the text keys let go of; false for rows that sort as the
// view sorts.
bool sortedOrder(VListView *view, int column, Qt::SortOrder order, QList<QTreeWidgetItem *> &items)
{
    switch (longSortOf(view, column)) {
    case LongSort::ByView:
        return false;
    case LongSort::ByNumber:
        return numberedOrder(view, column, order, items);
    case LongSort::ByText:
        break;
    }
    std::vector<KeyedItem> keyed;
    keyedRows(view, column, keyed);
    sortKeyed(keyed, order);
    items.clear();
    items.reserve(qsizetype(keyed.size()));
    for (const KeyedItem &row : keyed)
        items.append(row.item);
    dropSortKeys(items);
    return true;
}

// The order of a long flat list by a text column, started on another
// thread; null when the rows do not sort by their texts' keys. The rows
// hand over the keys they have (one walk over them: on a long list each
// walk costs a read of every row from memory) and the others' are made.
std::unique_ptr<KeyOrder> startKeyOrder(VListView *view, int column, Qt::SortOrder order)
{
    if (longSortOf(view, column) != LongSort::ByText)
        return nullptr;
    VBaseListItem::collator();
    QTreeWidgetItem *root = view->invisibleRootItem();
    const size_t n = size_t(root->childCount());
    SortKeys keys(n);
    std::vector<QTreeWidgetItem *> items(n);
    std::vector<VBaseListItem *> keyless;
    std::vector<size_t> keylessAt;
    for (size_t i = 0; i < n; ++i) {
        auto *row = static_cast<VBaseListItem *>(root->child(int(i)));
        items[i] = row;
        if (row->preparedSortKey(column)) {
            keys[i] = row->takeSortKey();
        } else {
            keyless.push_back(row);
            keylessAt.push_back(i);
        }
    }
    if (!keyless.empty()) {
        VBaseListItem::makeSortKeys(keyless, column);
        for (size_t k = 0; k < keyless.size(); ++k)
            keys[keylessAt[k]] = keyless[k]->takeSortKey();
    }
    return std::make_unique<KeyOrder>(std::move(keys), std::move(items), order);
}

// Puts the list's rows (list rows without children) in the order given
// (the same rows, sorted by the column in that order) as the view's own
// sort would: the view sorts them by their places in it, so that it sees
// one change of the rows' order. Rows that compare otherwise than by the
// places give the same order.
void sortByPlaces(VListView *view, const QList<QTreeWidgetItem *> &items, int column, Qt::SortOrder order)
{
    const int n = int(items.size());
    for (int i = 0; i < n; ++i)
        static_cast<VBaseListItem *>(items.at(i))->setSortRank(order == Qt::AscendingOrder ? i : n - 1 - i);
    VBaseListItem::setRankedSort(true);
    view->invisibleRootItem()->sortChildren(std::max(0, column), order);
    VBaseListItem::setRankedSort(false);
}

// The selected part of a row: from its first to its last selected column.
struct SelectedColumns
{
    int left;
    int right;
};

// Puts the list's rows (list rows without children) in the order given
// (the same rows, sorted by the column in that order) in one step: taken
// out together and put back in that order, which spares the comparisons
// and the moves of the view's own sort. The selected rows (each from its
// first to its last selected column), the current row and cell and the
// scroll position stay as they are, and the selection model reports no
// change: nothing that is selected or current changes. While a widget is
// over the rows (a cell's editor), the rows are sorted as the view sorts,
// so that it stays with its row.
void putInOrder(VListView *view, const QList<QTreeWidgetItem *> &items, int column, Qt::SortOrder order)
{
    QTreeWidgetItem *root = view->invisibleRootItem();
    const int n = root->childCount();
    if (items.size() != n)
        return;
    const bool sorting = view->isSortingEnabled();
    if (sorting)
        view->setSortingEnabled(false);
    // An editor (or any widget) over the rows would go with its row.
    if (view->viewport()->findChild<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        sortByPlaces(view, items, column, order);
        dropSortKeys(items);
        if (sorting)
            enableSortingAsSorted(view);
        return;
    }
    QItemSelectionModel *selection = view->selectionModel();
    QAbstractItemModel *model = view->model();
    const QModelIndex currentAt = selection->currentIndex();
    QTreeWidgetItem *current = view->currentItem();
    std::unordered_map<QTreeWidgetItem *, SelectedColumns> selected;
    for (const QItemSelectionRange &range : selection->selection()) {
        if (range.parent().isValid())
            continue;
        for (int row = range.top(); row <= range.bottom(); ++row) {
            const auto [at, added] = selected.try_emplace(root->child(row), SelectedColumns{range.left(), range.right()});
            if (!added) {
                at->second.left = std::min(at->second.left, range.left());
                at->second.right = std::max(at->second.right, range.right());
            }
        }
    }
    const int top = view->verticalScrollBar()->value();
    const int left = view->horizontalScrollBar()->value();
    {
        const QSignalBlocker blocker(selection);
        // Rows that go in outside a refill have their columns fitted: not
        // these, which were in already.
        const bool wasUpdating = view->isUpdating();
        view->setUpdating(true);
        root->takeChildren();
        root->addChildren(items);
        view->setUpdating(wasUpdating);
        QItemSelection ranges;
        int currentRow = -1;
        if (current || !selected.empty()) {
            // Rows next to each other with the same columns make one range.
            int runStart = -1;
            SelectedColumns runColumns{0, 0};
            for (int i = 0; i <= n; ++i) {
                const auto at = i < n ? selected.find(items.at(i)) : selected.end();
                const bool inRun = at != selected.end() && runStart >= 0 && at->second.left == runColumns.left
                    && at->second.right == runColumns.right;
                if (runStart >= 0 && !inRun) {
                    ranges.select(model->index(runStart, runColumns.left), model->index(i - 1, runColumns.right));
                    runStart = -1;
                }
                if (at != selected.end() && runStart < 0) {
                    runStart = i;
                    runColumns = at->second;
                }
                if (i < n && items.at(i) == current)
                    currentRow = i;
            }
        }
        if (currentRow >= 0)
            selection->setCurrentIndex(model->index(currentRow, std::max(0, currentAt.column())),
                                       QItemSelectionModel::NoUpdate);
        if (!ranges.isEmpty())
            selection->select(ranges, QItemSelectionModel::Select);
    }
    view->verticalScrollBar()->setValue(top);
    view->horizontalScrollBar()->setValue(left);
    // The view lays the rows out and paints them once, from the event
    // loop, after this turn.
    if (sorting)
        enableSortingAsSorted(view);
}

// Sorts a long flat list by its rows' keys; without a sort column the
// rows keep their order.
void sortLongList(VListView *view, int column, Qt::SortOrder order)
{
    if (column < 0)
        return;
    QList<QTreeWidgetItem *> items;
    if (sortedOrder(view, column, order, items))
        putInOrder(view, items, column, order);
    else
        view->sortItems(column, order);
}

} // namespace

VListView::Updater::Updater(VListView *view)
    : m_view(view)
{
    if (m_view)
        m_view->updateListBegin();
}

VListView::Updater::~Updater()
{
    finish();
}

void VListView::Updater::finish()
{
    if (m_view) {
        VListView *view = m_view;
        m_view = nullptr;
        view->updateListEnd();
    }
}

VListView::VListView(QWidget *parent, const char *name)
    : QTreeWidget(parent)
{
    qRegisterMetaType<VCheckListItem *>();
    if (name)
        setObjectName(QString::fromLatin1(name));
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(true);
    header()->setSortIndicatorShown(true);
    header()->setSortIndicator(-1, Qt::AscendingOrder);
    // The header has its own popup (on the right button's release); its
    // context requests never reach the list's row popup.
    header()->setContextMenuPolicy(Qt::PreventContextMenu);
    setColumnCount(0);

    initPopup();
    header()->viewport()->installEventFilter(this);

    // Before the view's own sort (connected when sorting is switched on):
    // the keys of a newly sorted column are made on several threads.
    connect(header(), &QHeaderView::sortIndicatorChanged, this, [this](int section, Qt::SortOrder order) {
        if (!isSortingEnabled() || section < 0)
            return;
        if (topLevelItemCount() > sliceThreshold && !isFilling())
            sortInSlices();
        else if (topLevelItemCount() > sliceThreshold)
            sortLongList(this, section, order);
        else
            prepareSortKeys(section);
    });
    connect(header(), &QHeaderView::sectionMoved, this, &VListView::slotIndexChanged);
    connect(header(), &QHeaderView::sectionResized, this, &VListView::slotSizeChanged);
    connect(header(), &QHeaderView::sectionHandleDoubleClicked, this, &VListView::slotSizeChangedDefault);
    connect(header(), &QHeaderView::sortIndicatorChanged, this, &VListView::slotSortChanged);
    connect(this, &QWidget::customContextMenuRequested, this, &VListView::onCustomContextMenu);
    connect(this, &QTreeWidget::itemChanged, this, &VListView::onItemChanged);
    const auto rowsChanged = [this] { ++m_rowsChanged; };
    // Rows added outside a refill get their columns fitted as a refill's
    // do, once the rows of this turn of the event loop are in and filled.
    m_fitTimer = new QTimer(this);
    m_fitTimer->setSingleShot(true);
    connect(m_fitTimer, &QTimer::timeout, this, &VListView::fitAddedRows);
    connect(model(), &QAbstractItemModel::rowsInserted, this, [this] {
        if (!m_updating && !isFilling())
            m_fitTimer->start(0);
    });
    m_rowsWatch = {connect(model(), &QAbstractItemModel::rowsInserted, this, rowsChanged),
                   connect(model(), &QAbstractItemModel::rowsRemoved, this, rowsChanged),
                   connect(model(), &QAbstractItemModel::modelReset, this, rowsChanged),
                   connect(model(), &QAbstractItemModel::layoutChanged, this, rowsChanged),
                   connect(model(), &QAbstractItemModel::dataChanged, this, rowsChanged)};
}

VListView *VListView::s_collecting = nullptr;
std::vector<VListView *> VListView::s_holding;

VListView::~VListView()
{
    // Items go before the popup and the cursor guard; nothing is forwarded.
    m_fill.reset();
    if (s_collecting == this)
        s_collecting = nullptr;
    std::erase(s_holding, this);
    qDeleteAll(std::exchange(m_collected, {}));
    m_updating = true;
    // The model outlives this part of the list and reports its clearing.
    for (const QMetaObject::Connection &c : m_rowsWatch)
        disconnect(c);
    for (QTreeWidgetItem *item : m_dropped)
        delete item;
    m_dropped.clear();
}

void VListView::dropItems(QList<QTreeWidgetItem *> items)
{
    m_dropped.insert(m_dropped.end(), items.begin(), items.end());
    if (!m_dropTimer) {
        m_dropTimer = new QTimer(this);
        m_dropTimer->setSingleShot(true);
        connect(m_dropTimer, &QTimer::timeout, this, &VListView::deleteSlice);
    }
    if (!m_dropTimer->isActive())
        m_dropTimer->start(0);
}

void VListView::deleteSlice()
{
    QElapsedTimer clock;
    clock.start();
    while (!m_dropped.empty() && clock.elapsed() < sliceMs) {
        for (int i = 0; i < 256 && !m_dropped.empty(); ++i) {
            delete m_dropped.back();
            m_dropped.pop_back();
        }
    }
    if (m_dropped.empty())
        std::vector<QTreeWidgetItem *>().swap(m_dropped);
    else
        m_dropTimer->start(0);
}

void VListView::initPopup()
{
    m_popup = new QMenu(this);
    auto add = [this](const QString &text, int id) {
        QAction *action = m_popup->addAction(text);
        action->setData(id);
        if (id == PopupColumns)
            connect(action, &QAction::triggered, this, &VListView::slotCols);
        else
            connect(action, &QAction::triggered, this, [this, id] { slotPopup(id); });
    };
    add(tr("&Add..."), PopupAdd);
    add(tr("&Edit..."), PopupEdit);
    add(tr("&Remove"), PopupRemove);
    m_popup->addSeparator();
    add(tr("&Modify Columns..."), PopupColumns);
}

QAction *VListView::popupAction(int id) const
{
    if (!m_popup)
        return nullptr;
    for (QAction *action : m_popup->actions())
        if (!action->isSeparator() && action->data().toInt() == id)
            return action;
    return nullptr;
}

void VListView::setPopupOnlyModifyColumns()
{
    if (!m_popup)
        return;
    for (int id : {PopupRemove, PopupAdd, PopupEdit})
        delete popupAction(id);
    const QList<QAction *> left = m_popup->actions();
    if (!left.isEmpty() && left.first()->isSeparator())
        delete left.first();
}

void VListView::removePopup()
{
    delete m_popup;
    m_popup = nullptr;
}

void VListView::setCols(VCols *cols, bool sorting, bool update)
{
    m_columns = cols;
    if (!cols)
        return;
    if (sorting) {
        cols->setSorting(true);
    } else {
        setSortingEnabled(false);
        header()->setSortIndicator(-1, Qt::AscendingOrder);
        cols->setSorting(false);
    }
    cols->load();
    if (update)
        emit signalVListUpdateNeeded();
}

void VListView::updateListBegin()
{
    stopFill();
    m_updating = true;
    if (m_waitCursorDuringUpdate)
        setUpdatingCursor(true);
    // Rows go in unsorted; the list sorts once at the end of the refill.
    setSortingEnabled(false);
    updateList();
}

void VListView::updateList()
{
    clearList();
    m_filledSection = -1;
    fillList(this, m_columns);
}

void VListView::fillLastShown()
{
    const bool wasUpdating = std::exchange(m_updating, true);
    QHeaderView *h = header();
    const int last = columnCount() > 0 ? h->logicalIndex(columnCount() - 1) : -1;
    // A column moved away from the end goes back to its own width.
    if (m_filledSection >= 0 && m_filledSection != last && m_filledSection < columnCount())
        h->resizeSection(m_filledSection, m_filledWidth);
    if (m_filledSection != last) {
        m_filledSection = last;
        m_filledWidth = last >= 0 ? h->sectionSize(last) : 0;
    }
    // The last shown column takes the free width, unless the stored layout
    // gives it a width of its own; it never gets less than its own width.
    const VCol *col = m_columns && last >= 0 ? m_columns->colSection(last) : nullptr;
    if (col && col->m_width < 0) {
        const int others = h->length() - h->sectionSize(last);
        h->resizeSection(last, std::max(m_filledWidth, viewport()->width() - others));
    } else {
        m_filledSection = -1;
    }
    m_updating = wasUpdating;
}

void VListView::fitAddedRows()
{
    if (m_updating || isFilling())
        return;
    const bool wasUpdating = std::exchange(m_updating, true);
    fitAutomaticColumns();
    if (m_correctListAfterUpdate)
        correctList();
    m_filledSection = -1;
    fillLastShown();
    m_updating = wasUpdating;
}

bool VListView::viewportEvent(QEvent *event)
{
    const bool done = QTreeWidget::viewportEvent(event);
    if (event->type() == QEvent::Resize && m_filledSection >= 0)
        fillLastShown();
    return done;
}

void VListView::updateListEnd()
{
    if (m_fill) {
        // The refill ends with its last slice.
        m_endPending = true;
        return;
    }
    endRefill();
}

void VListView::endRefill()
{
    const std::unique_ptr<Fill> fill = std::move(m_fill);
    const bool fitted = fill && fill->fitted;
    m_endPending = false;
    if (!fitted)
        fitAutomaticColumns();
    if (m_correctListAfterUpdate)
        correctList();
    m_filledSection = -1;
    fillLastShown();
    if (m_columns && m_columns->sorting()) {
        if (topLevelItemCount() > sliceThreshold) {
            const int column = header()->sortIndicatorSection();
            const Qt::SortOrder order = header()->sortIndicatorOrder();
            if (fill && fill->orderColumn == column && fill->orderSort == order && fill->orderRows == m_rowsChanged)
                putInOrder(this, fill->order, column, order);
            else
                sortLongList(this, column, order);
            enableSortingAsSorted(this);
        } else {
            prepareSortKeys(header()->sortIndicatorSection());
            setSortingEnabled(true);
        }
    }
    if (m_waitCursorDuringUpdate)
        setUpdatingCursor(false);
    m_updating = false;
    emit signalRefillEnded();
}

void VListView::fitAutomaticColumns()
{
    for (int section = automaticColumnFrom(0); section >= 0; section = automaticColumnFrom(section + 1))
        resizeColumnToContents(section);
}

int VListView::automaticColumnFrom(int section) const
{
    if (!m_columns)
        return -1;
    for (; section < columnCount(); ++section) {
        if (const VCol *col = m_columns->colSection(section); col && col->m_width < 0)
            return section;
    }
    return -1;
}

int VListView::contentsWidth(int section) const
{
    const int contents = sizeHintForColumn(section);
    const int title = header()->isHidden() ? 0 : header()->sectionSizeHint(section);
    return std::max(contents, title);
}

void VListView::setUpdatingCursor(bool on)
{
    if (on) {
        if (!m_cursorWait)
            m_cursorWait = std::make_unique<UtCursorWait>();
    } else {
        m_cursorWait.reset();
    }
}

void VListView::fillItems(qsizetype count, std::function<void(qsizetype)> make,
                          std::function<bool()> valid)
{
    stopFill();
    auto fill = std::make_unique<Fill>();
    fill->count = count;
    fill->make = std::move(make);
    fill->valid = std::move(valid);
    // The first rows at once, so that the list shows them when the caller
    // returns to the event loop.
    QElapsedTimer clock;
    clock.start();
    makeRows(*fill, [&clock] { return clock.elapsed() < sliceMs; });
    if (fill->next >= fill->count)
        return;
    m_fill = std::move(fill);
    if (!m_fillTimer) {
        m_fillTimer = new QTimer(this);
        m_fillTimer->setSingleShot(true);
        connect(m_fillTimer, &QTimer::timeout, this, &VListView::runSlice);
    }
    m_fillTimer->start(0);
}

void VListView::runSlice()
{
    if (!m_fill)
        return;
    if (m_fill->valid && !m_fill->valid()) {
        stopFill();
        return;
    }
    QElapsedTimer clock;
    clock.start();
    Fill &fill = *m_fill;
    switch (fill.phase) {
    case Fill::Make:
        makeRows(fill, [&clock] { return clock.elapsed() < sliceMs; });
        if (fill.next < fill.count)
            break;
        if (!m_endPending) {
            m_fill.reset();
            return;
        }
        fill.phase = m_columns && m_columns->sorting() ? Fill::Keys : Fill::Fit;
        break;
    case Fill::Keys: {
        // The rows' sort keys, a part at a time (on several threads). While
        // every row sorts the column by its text, the keys are taken from
        // the rows at once for the order: the rows need not be walked
        // again for them.
        const int column = header()->sortIndicatorSection();
        QTreeWidgetItem *root = invisibleRootItem();
        VBaseListItem::collator();
        if (fill.keyed == 0) {
            fill.keysByText = column >= 0 && root->childCount() > sliceThreshold;
            fill.keysColumn = column;
            fill.keysRowsChanged = m_rowsChanged;
        }
        while (fill.keyed < root->childCount() && clock.elapsed() < sliceMs) {
            const int end = std::min(root->childCount(), fill.keyed + 20000);
            std::vector<VBaseListItem *> items;
            std::vector<VBaseListItem *> part;
            for (int i = fill.keyed; i < end; ++i) {
                QTreeWidgetItem *item = root->child(i);
                if (item->type() != VBaseListItem::PlainType && item->type() != VBaseListItem::CheckType) {
                    stopTakingKeys(fill);
                    continue;
                }
                auto *row = static_cast<VBaseListItem *>(item);
                if (column < 0 || !row->sortsByText(column)) {
                    stopTakingKeys(fill);
                    continue;
                }
                if (item->childCount() > 0)
                    stopTakingKeys(fill);
                if (!row->preparedSortKey(column))
                    items.push_back(row);
                if (fill.keysByText)
                    part.push_back(row);
            }
            VBaseListItem::makeSortKeys(items, column);
            if (fill.keysByText) {
                for (VBaseListItem *row : part) {
                    fill.keys.push_back(row->takeSortKey());
                    fill.keyRows.push_back(row);
                }
            }
            fill.keyed = end;
        }
        if (fill.keyed >= root->childCount())
            fill.phase = fill.sortOnly ? Fill::Order : Fill::Fit;
        break;
    }
    case Fill::Fit:
        // One column measured a turn: measuring a column's texts takes
        // long on a long list. The widths are set together, so that the
        // rows are painted again once for all of them.
        if (const int section = automaticColumnFrom(fill.fitFrom); section >= 0) {
            fill.fitWidths.push_back({section, contentsWidth(section)});
            fill.fitFrom = section + 1;
            break;
        }
        for (const auto &[section, width] : fill.fitWidths)
            header()->resizeSection(section, width);
        fill.fitted = true;
        fill.phase = m_columns && m_columns->sorting() ? Fill::Order : Fill::End;
        break;
    case Fill::Order: {
        const int column = header()->sortIndicatorSection();
        const Qt::SortOrder order = header()->sortIndicatorOrder();
        if (fill.keyOrder) {
            // The order of a text column comes from another thread; the
            // event loop goes on meanwhile.
            if (!fill.keyOrder->isDone()) {
                m_fillTimer->start(5);
                return;
            }
            fill.order = fill.keyOrder->items();
            fill.keyOrder.reset();
            fill.phase = Fill::End;
            break;
        }
        if (column >= 0 && topLevelItemCount() > sliceThreshold) {
            fill.orderColumn = column;
            fill.orderSort = order;
            fill.orderRows = m_rowsChanged;
            if (fill.keysByText && fill.keysColumn == column && fill.keysRowsChanged == m_rowsChanged
                && qsizetype(fill.keys.size()) == topLevelItemCount()) {
                fill.keyOrder = std::make_unique<KeyOrder>(std::move(fill.keys), std::move(fill.keyRows), order);
                break;
            }
            // The rows changed since their keys were taken (or never gave
            // them): the keys are made again where they lack.
            letGoOfKeys(std::move(fill.keys));
            fill.keyRows.clear();
            fill.keyOrder = startKeyOrder(this, column, order);
            if (fill.keyOrder)
                break;
            if (!sortedOrder(this, column, order, fill.order))
                fill.orderColumn = -1;
        }
        fill.phase = Fill::End;
        break;
    }
    case Fill::End:
        if (fill.sortOnly)
            endSort();
        else
            endRefill();
        return;
    }
    m_fillTimer->start(0);
}

void VListView::stopTakingKeys(Fill &fill)
{
    if (!fill.keysByText)
        return;
    fill.keysByText = false;
    // The rows the keys were taken from are still those of the list while
    // no row changed: they get their keys back for the view's own sort.
    if (fill.keysRowsChanged == m_rowsChanged) {
        for (size_t i = 0; i < fill.keys.size(); ++i)
            static_cast<VBaseListItem *>(fill.keyRows[i])->setSortKey(fill.keysColumn, std::move(fill.keys[i]));
    }
    letGoOfKeys(std::move(fill.keys));
    fill.keyRows.clear();
}

bool VListView::isFilling() const
{
    return m_fill && !m_fill->sortOnly;
}

bool VListView::isSorting() const
{
    return m_fill && m_fill->sortOnly;
}

void VListView::sortInSlices()
{
    stopFill();
    // The view's own sort, which would follow on this header change, does
    // not run (switched off, its connection to the header goes; switched on
    // again, it is not called for this change): the rows go in order in
    // slices, and the view takes them as sorted.
    setSortingEnabled(false);
    enableSortingAsSorted(this);
    auto fill = std::make_unique<Fill>();
    fill->sortOnly = true;
    fill->phase = Fill::Keys;
    m_fill = std::move(fill);
    if (!m_fillTimer) {
        m_fillTimer = new QTimer(this);
        m_fillTimer->setSingleShot(true);
        connect(m_fillTimer, &QTimer::timeout, this, &VListView::runSlice);
    }
    m_fillTimer->start(0);
}

void VListView::endSort()
{
    const std::unique_ptr<Fill> fill = std::move(m_fill);
    const int column = header()->sortIndicatorSection();
    const Qt::SortOrder order = header()->sortIndicatorOrder();
    if (!isSortingEnabled() || column < 0)
        return;
    // The order found holds while the rows and the header's sort stayed
    // as they were; otherwise the rows are sorted now.
    if (fill && fill->orderColumn == column && fill->orderSort == order && fill->orderRows == m_rowsChanged)
        putInOrder(this, fill->order, column, order);
    else
        sortLongList(this, column, order);
}

void VListView::finishFill()
{
    if (!m_fill)
        return;
    if (m_fill->sortOnly) {
        if (m_fillTimer)
            m_fillTimer->stop();
        endSort();
        return;
    }
    if (!m_fill->valid || m_fill->valid())
        makeRows(*m_fill, [] { return true; });
    stopFill();
}

void VListView::makeRows(Fill &fill, const std::function<bool()> &more)
{
    // Rows made while the list collects wait outside it with their cells
    // filled: the view sees one insertion instead of one per row and one
    // change per cell.
    VListView *const outer = s_collecting;
    s_collecting = this;
    const QScopedValueRollback making(m_makingRows, true);
    do {
        const qsizetype end = std::min(fill.count, fill.next + 256);
        while (fill.next < end)
            fill.make(fill.next++);
    } while (fill.next < fill.count && more());
    s_collecting = outer;
    // Every insertion lays out all rows of the view again: the rows below
    // the first ones go in once they are half as many as those in, or with
    // the last.
    if (fill.next >= fill.count || m_collected.size() >= std::max<qsizetype>(1, topLevelItemCount() / 2))
        insertCollected();
}

void VListView::collect(QTreeWidgetItem *item)
{
    // Outside any view yet: the mark costs the view no change of the row.
    item->setFlags(item->flags() | Qt::ItemNeverHasChildren);
    if (m_collected.isEmpty())
        s_holding.push_back(this);
    m_collected.append(item);
}

void VListView::insertCollected()
{
    if (m_collected.isEmpty())
        return;
    std::erase(s_holding, this);
    const QList<QTreeWidgetItem *> items = std::exchange(m_collected, {});
    // Only list rows collect themselves (see VBaseListItem).
    for (QTreeWidgetItem *item : items)
        static_cast<VBaseListItem *>(item)->m_waitsToGoIn = false;
    insertTopLevelItems(topLevelItemCount(), items);
}

void VListView::forgetCollected(QTreeWidgetItem *item)
{
    for (VListView *list : s_holding)
        if (list->m_collected.removeOne(item)) {
            if (list->m_collected.isEmpty())
                std::erase(s_holding, list);
            return;
        }
}

QTreeWidget *VListView::withCollectedRows(QTreeWidget *view)
{
    if (VListView *list = collecting(view))
        list->insertCollected();
    return view;
}

void VListView::stopFill()
{
    if (m_fillTimer)
        m_fillTimer->stop();
    if (!m_fill)
        return;
    // The rows made so far stay.
    insertCollected();
    if (m_endPending) {
        endRefill();
        return;
    }
    m_fill.reset();
}

namespace {

// How many of the ascending positions are the rows 0, 1, 2, ...
size_t frontRun(const std::vector<int> &rows)
{
    size_t front = 0;
    while (front < rows.size() && rows[front] == int(front))
        ++front;
    return front;
}

// Whether takeFew() is cheaper than takeAllButKept() for these ascending
// positions of a list of `count` rows. Taking every row out and the kept
// ones back costs about the same for each row of the list; a row taken on
// its own costs the view about six times that, and moves the rows that
// stay after it up a place, a thousand of them about the cost of one row
// of the first way. The run at the front moves nothing (see takeFew()).
bool takesFewer(const std::vector<int> &rows, qsizetype count)
{
    constexpr double perRow = 6;
    constexpr double perMoved = 1.0 / 1000;
    const size_t front = frontRun(rows);
    double cost = perRow * double(rows.size());
    // From the last: the rows taken before stay no longer after a row.
    for (size_t i = rows.size(); i > front && cost <= double(count); --i) {
        const size_t taken = rows.size() - i;
        cost += perMoved * double(count - rows[i - 1] - 1 - qsizetype(taken));
    }
    return cost <= double(count);
}

} // namespace

void VListView::removeItems(const QList<QTreeWidgetItem *> &items, const std::vector<int> &known)
{
    constexpr qsizetype oneByOne = 64;
    if (items.size() <= oneByOne) {
        for (QTreeWidgetItem *item : items)
            delete item;
        return;
    }
    const std::vector<int> rows = topLevelRowsOf(items, known);
    QTreeWidgetItem *current = currentItem();
    if (current) {
        const QModelIndex at = indexFromItem(current);
        if (!at.parent().isValid() && std::binary_search(rows.begin(), rows.end(), at.row()))
            current = nullptr;
    }
    const bool wasUpdating = m_updating;
    m_updating = true;
    QTreeWidgetItem *next = takesFewer(rows, topLevelItemCount()) ? takeFew(rows, current) : takeAllButKept(rows);
    m_updating = wasUpdating;
    if (current)
        next = current;
    if (next) {
        setCurrentItem(next, 0, QItemSelectionModel::NoUpdate);
        // Scrolling needs the rows laid out again, on a long list a turn
        // of its own: the current row is shown after it.
        QTimer::singleShot(0, this, [this] {
            if (QTreeWidgetItem *item = currentItem())
                scrollToItem(item);
        });
    }
}

std::vector<int> VListView::topLevelRowsOf(const QList<QTreeWidgetItem *> &items,
                                           const std::vector<int> &known) const
{
    QTreeWidgetItem *root = invisibleRootItem();
    const int n = root->childCount();
    // Positions given for every item, ascending, each where its item is.
    if (!known.empty() && qsizetype(known.size()) == items.size()) {
        bool hold = true;
        for (size_t k = 0; k < known.size() && hold; ++k)
            hold = known[k] >= 0 && known[k] < n && (k == 0 || known[k - 1] < known[k])
                && root->child(known[k]) == items.at(qsizetype(k));
        if (hold)
            return known;
    }
    std::vector<int> rows;
    rows.reserve(size_t(items.size()));
    // Items in list order (as a selection gives them) are met one after
    // the other in a single walk.
    qsizetype k = 0;
    for (int i = 0; i < n && k < items.size(); ++i) {
        if (root->child(i) == items.at(k)) {
            rows.push_back(i);
            ++k;
        }
    }
    if (k == items.size())
        return rows;
    // Any other order, items given twice, or items that are no top-level
    // rows of this list.
    rows.clear();
    const std::unordered_set<QTreeWidgetItem *> gone(items.begin(), items.end());
    for (int i = 0; i < n; ++i) {
        if (gone.count(root->child(i)))
            rows.push_back(i);
    }
    return rows;
}

QTreeWidgetItem *VListView::takeFew(const std::vector<int> &rows, QTreeWidgetItem *current)
{
    QTreeWidgetItem *root = invisibleRootItem();
    const int n = root->childCount();
    // The row after the first one removed that stays, else the last row
    // that stays.
    QTreeWidgetItem *next = nullptr;
    if (!rows.empty()) {
        int after = rows.front() + 1;
        for (auto row = rows.begin() + 1; row != rows.end() && *row == after; ++row)
            ++after;
        if (after < n) {
            next = root->child(after);
        } else {
            int last = n - 1;
            for (auto row = rows.rbegin(); row != rows.rend() && *row == last; ++row)
                --last;
            next = last >= 0 ? root->child(last) : nullptr;
        }
    }
    // The list ends as when every row is taken out: nothing selected, and
    // the current row moves once, straight to the one that stays current.
    clearSelection();
    if (!current)
        setCurrentItem(next, 0, QItemSelectionModel::NoUpdate);
    QList<QTreeWidgetItem *> removed;
    removed.reserve(qsizetype(rows.size()));
    // From the last: the rows before keep their places. The run at the
    // front, if any, goes from its first row: the list gives up its first
    // place without moving the rows after it.
    const size_t front = frontRun(rows);
    for (auto row = rows.rbegin(); row != rows.rend() - qsizetype(front); ++row)
        removed.append(root->takeChild(*row));
    for (size_t i = 0; i < front; ++i)
        removed.append(root->takeChild(0));
    dropItems(std::move(removed));
    return next;
}

QTreeWidgetItem *VListView::takeAllButKept(const std::vector<int> &rows)
{
    QTreeWidgetItem *root = invisibleRootItem();
    // One removal and one insertion for the view instead of one per row.
    const bool sorting = isSortingEnabled();
    const int sortColumn = header()->sortIndicatorSection();
    const Qt::SortOrder sortOrder = header()->sortIndicatorOrder();
    if (sorting)
        setSortingEnabled(false);
    // Nothing stays selected; cleared first, the selection is let go of
    // at once instead of range by range as its rows leave.
    clearSelection();
    const QList<QTreeWidgetItem *> all = root->takeChildren();
    QList<QTreeWidgetItem *> kept;
    kept.reserve(all.size() - qsizetype(rows.size()));
    QList<QTreeWidgetItem *> removed;
    removed.reserve(qsizetype(rows.size()));
    QTreeWidgetItem *next = nullptr;
    auto gone = rows.begin();
    for (int i = 0; i < int(all.size()); ++i) {
        if (gone != rows.end() && *gone == i) {
            removed.append(all.at(i));
            ++gone;
            continue;
        }
        if (!removed.isEmpty() && !next)
            next = all.at(i);
        kept.append(all.at(i));
    }
    dropItems(std::move(removed));
    root->addChildren(kept);
    if (sorting) {
        // The rows kept are in order already.
        const QSignalBlocker blocker(header());
        header()->setSortIndicator(sortColumn, sortOrder);
        enableSortingAsSorted(this);
    }
    if (!next && !kept.isEmpty())
        next = kept.last();
    return next;
}

void VListView::prepareSortKeys(int column)
{
    if (column < 0 || column >= columnCount())
        return;
    QTreeWidgetItem *root = invisibleRootItem();
    const int n = root->childCount();
    if (n < 2)
        return;
    std::vector<VBaseListItem *> items;
    VBaseListItem::collator();
    for (int i = 0; i < n; ++i) {
        QTreeWidgetItem *item = root->child(i);
        if (item->type() != VBaseListItem::PlainType && item->type() != VBaseListItem::CheckType)
            continue;
        auto *row = static_cast<VBaseListItem *>(item);
        if (row->sortsByText(column) && !row->preparedSortKey(column))
            items.push_back(row);
    }
    if (items.size() >= 2)
        VBaseListItem::makeSortKeys(items, column);
}

void VListView::clearList()
{
    stopFill();
    // Deleting many items takes long: they leave the list at once and are
    // deleted afterwards.
    if (topLevelItemCount() > sliceThreshold)
        dropItems(invisibleRootItem()->takeChildren());
    clearList(this);
}

void VListView::clearList(QTreeWidget *view)
{
    view->clear();
    view->setColumnCount(0);
    view->viewport()->update();
}

void VListView::fillList(QTreeWidget *view, VCols *cols)
{
    if (!cols)
        return;
    QHeaderView *header = view->header();
    QStringList titles;
    for (int j = 0; j < cols->count(); ++j)
        if (const VCol *col = cols->colDb(j); col->isVisible())
            titles << col->m_title;
    view->setColumnCount(int(titles.size()));
    view->setHeaderLabels(titles);

    std::vector<int> byVisible(size_t(titles.size()), -1);
    int section = 0;
    for (int j = 0; j < cols->count(); ++j) {
        VCol *col = cols->colDb(j);
        if (!col->isVisible())
            continue;
        if (col->m_width >= 0)
            header->resizeSection(section, col->m_width);
        if (!(col->m_flags & VCol::KeepAlignment))
            if (const Qt::Alignment a = headerAlignment(col->alignment()))
                view->headerItem()->setTextAlignment(section, a);
        cols->setListSection(j, section);
        if (col->m_visibleIndex >= 0 && col->m_visibleIndex < int(byVisible.size()))
            byVisible[size_t(col->m_visibleIndex)] = section;
        ++section;
    }

    // Place the sections at their visible positions, lowest first, so that a
    // placed section is never moved again.
    for (int visible = 0; visible < int(byVisible.size()); ++visible)
        if (const int s = byVisible[size_t(visible)]; s >= 0)
            header->moveSection(header->visualIndex(s), visible);

    header->setSortIndicator(-1, Qt::AscendingOrder);
    if (cols->sorting()) {
        for (int j = 0; j < cols->count(); ++j) {
            const VCol *col = cols->colDb(j);
            if (col->isVisible() && col->isSortFlag()) {
                header->setSortIndicator(col->m_section, sortOrderOf(col->m_sortOrder));
                break;
            }
        }
    }
}

void VListView::correctList(QTreeWidget *view, const VCols *cols)
{
    if (!cols)
        return;
    QHeaderView *header = view->header();
    for (int section = 0; section < view->columnCount(); ++section)
        if (const VCol *col = cols->colSection(section); col && col->m_width < 0)
            header->resizeSection(section, header->sectionSize(section) + 10);
}

void VListView::repaintSection(int section)
{
    const int left = header()->sectionViewportPosition(section);
    viewport()->update(QRect(left, 0, header()->sectionSize(section), viewport()->height()));
}

void VListView::onCustomContextMenu(const QPoint &pos)
{
    slotContextMenuRequested(itemAt(pos), viewport()->mapToGlobal(pos), columnAt(pos.x()));
}

void VListView::slotContextMenuRequested(QTreeWidgetItem *item, const QPoint &globalPos, int)
{
    QMenu *menu = nullptr;
    emit signalShowMenu(item, menu);
    if (!menu)
        menu = m_popup;
    if (!menu)
        return;
    beforePopup();
    UtDialogs::popup(menu, globalPos);
    afterPopup(QCursor::pos());
}

void VListView::beforePopup()
{
}

void VListView::afterPopup(const QPoint &)
{
}

bool VListView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == header()->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::RightButton) {
            QMenu menu(this);
            QAction *action = menu.addAction(tr("&Modify Columns..."));
            action->setData(int(PopupColumns));
            connect(action, &QAction::triggered, this, &VListView::slotCols);
            UtDialogs::popup(&menu, mouse->globalPosition().toPoint());
        }
    }
    return QTreeWidget::eventFilter(watched, event);
}

void VListView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
        emit signalCommand(PopupEdit);
        break;
    case Qt::Key_Insert:
        emit signalCommand(PopupAdd);
        break;
    case Qt::Key_Delete:
        emit signalCommand(PopupRemove);
        break;
    default:
        break;
    }
    QTreeWidget::keyPressEvent(event);
}

QSize VListView::sizeHint() const
{
    return QSize(1, 1);
}

void VListView::slotCols()
{
    if (!m_columns)
        return;
    VDlgColumns dialog(this, m_columns);
    dialog.initDialog(true);
    if (dialog.exec() == QDialog::Accepted)
        emit signalVListUpdateNeeded();
}

void VListView::slotIndexChanged(int, int fromVisual, int toVisual)
{
    if (!m_columns || m_updating)
        return;
    m_columns->changeListColumnIndex(fromVisual, toVisual > fromVisual ? toVisual + 1 : toVisual);
    m_columns->save();
    if (m_filledSection >= 0)
        fillLastShown();
}

void VListView::slotSizeChanged(int section, int, int newSize)
{
    if (!m_columns || m_updating)
        return;
    m_columns->changeListColumnWidth(header()->visualIndex(section), newSize);
    m_columns->save();
    // A drag of the last column gives it its own width; one of another
    // column changes the free width.
    if (section == m_filledSection)
        m_filledSection = -1;
    else if (m_filledSection >= 0)
        fillLastShown();
    if (const VCol *col = m_columns->colSection(section); col && (col->m_flags & VCol::KeepAlignment))
        repaintSection(section);
}

void VListView::slotSizeChangedDefault(int section)
{
    const int size = header()->sectionSize(section);
    slotSizeChanged(section, size, size);
}

void VListView::slotSortChanged(int section, Qt::SortOrder order)
{
    if (!m_columns || m_updating || section < 0 || !isSortingEnabled())
        return;
    m_columns->changeListColumnSort(header()->visualIndex(section), order == Qt::DescendingOrder ? 1 : 0);
    m_columns->save();
}

void VListView::onItemChanged(QTreeWidgetItem *item, int column)
{
    if (column == 0 && item && item->type() == VBaseListItem::CheckType)
        static_cast<VCheckListItem *>(item)->noticeCheckState();
}

void VListView::slotItemChecked(VCheckListItem *item)
{
    // A refill's own changes are not passed on. A long refill that its
    // owner has ended goes on in slices from the event loop: between them
    // the administrator checks and unchecks rows, and each of those changes
    // is passed on like any other.
    if (!m_updating || (m_endPending && !m_makingRows))
        emit signalItemChecked(item);
}

void VListView::slotPopup(int id)
{
    emit signalCommand(id);
}

int VListView::countChecked() const
{
    int n = 0;
    for (QTreeWidgetItemIterator it(const_cast<VListView *>(this), QTreeWidgetItemIterator::Checked); *it; ++it)
        ++n;
    return n;
}

void VListView::setSelectedItems(bool on)
{
    UtCursorWait wait;
    const auto filter = QTreeWidgetItemIterator::Selected
                        | (on ? QTreeWidgetItemIterator::NotChecked : QTreeWidgetItemIterator::Checked);
    QList<QTreeWidgetItem *> targets;
    for (QTreeWidgetItemIterator it(this, filter); *it; ++it)
        if (((*it)->flags() & Qt::ItemIsUserCheckable) && (*it)->data(0, Qt::CheckStateRole).isValid())
            targets << *it;
    for (QTreeWidgetItem *item : std::as_const(targets))
        item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}

int VListView::countSelected(const QTreeWidget *view)
{
    return int(view->selectedItems().size());
}

int VListView::countSelectedEx(const QTreeWidget *view, int &removable, int &editable)
{
    removable = 0;
    editable = 0;
    const QList<QTreeWidgetItem *> selected = view->selectedItems();
    for (QTreeWidgetItem *item : selected) {
        if (const VBaseListItem *row = dynamicCast(item)) {
            if (row->isRemovable())
                ++removable;
            if (row->isEditable())
                ++editable;
        }
    }
    return int(selected.size());
}

QTreeWidgetItem *VListView::justOneSelectedItem(const QTreeWidget *view)
{
    QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(view), QTreeWidgetItemIterator::Selected);
    QTreeWidgetItem *first = *it;
    if (!first)
        return nullptr;
    ++it;
    return *it ? nullptr : first;
}

QTreeWidgetItem *VListView::firstSelectedItem(const QTreeWidget *view)
{
    if (view->selectionMode() == QAbstractItemView::SingleSelection)
        return view->selectedItems().value(0);
    QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(view), QTreeWidgetItemIterator::Selected);
    return *it;
}

VBaseListItem *VListView::dynamicCast(QTreeWidgetItem *item, bool)
{
    return dynamic_cast<VBaseListItem *>(item);
}
