#include "VBaseListItem.h"

#include "VCols.h"
#include "VListView.h"

#include <QThread>
#include <QTreeWidget>

#include <algorithm>
#include <thread>

#include "DBRow.h"

namespace {

// A flat row of a fill (see VListView::collect) that is given a child
// becomes a node again before the child goes in, so that the view shows
// the child.
QTreeWidgetItem *withChildren(QTreeWidgetItem *parent)
{
    if (parent && (parent->flags() & Qt::ItemNeverHasChildren))
        parent->setFlags(parent->flags() & ~Qt::ItemNeverHasChildren);
    return parent;
}

} // namespace

VBaseListItem::VBaseListItem(QTreeWidget *view, DBRow *row, VCols *cols, int type)
    : QTreeWidgetItem(VListView::collecting(view) ? nullptr : view, type)
    , m_row(row)
    , m_columns(cols)
{
    // A list filling in slices takes its rows in together after the slice.
    if (VListView *list = VListView::collecting(view))
        list->collect(this);
}

VBaseListItem::VBaseListItem(QTreeWidgetItem *parent, DBRow *row, VCols *cols, int type)
    : QTreeWidgetItem(withChildren(parent), type)
    , m_row(row)
    , m_columns(cols)
{
}

VBaseListItem::VBaseListItem(QTreeWidget *view, QTreeWidgetItem *after, DBRow *row, VCols *cols, int type)
    : QTreeWidgetItem(VListView::withCollectedRows(view), after, type)
    , m_row(row)
    , m_columns(cols)
{
}

VBaseListItem::~VBaseListItem()
{
    if (!treeWidget() && !QTreeWidgetItem::parent())
        VListView::forgetCollected(this);
}

QString VBaseListItem::templateName() const
{
    return QStringLiteral("VBaseListItem");
}

DBRow *VBaseListItem::getRow() const
{
    return m_row;
}

bool VBaseListItem::isEditable() const
{
    return true;
}

bool VBaseListItem::isRemovable() const
{
    return true;
}

bool VBaseListItem::showCol(const VCol &)
{
    return false;
}

void VBaseListItem::replaceShownRow()
{
    m_shownRow = m_row ? std::make_unique<DBRow>(*m_row) : nullptr;
}

void VBaseListItem::show()
{
    if (!m_columns)
        return;
    if (m_keepShownRow)
        replaceShownRow();
    const int n = m_columns->count();
    for (int j = 0; j < n; ++j) {
        const VCol *col = m_columns->colDb(j);
        if (!col->isVisible())
            continue;
        if (!showCol(*col))
            showColDefault(*col);
        if (col->m_flags & VCol::KeepAlignment)
            continue;
        switch (col->alignment()) {
        case VCol::Left:
            setTextAlignment(col->m_section, Qt::AlignLeft | Qt::AlignVCenter);
            break;
        case VCol::Right:
            setTextAlignment(col->m_section, Qt::AlignRight | Qt::AlignVCenter);
            break;
        case VCol::HCenter:
            setTextAlignment(col->m_section, Qt::AlignHCenter | Qt::AlignVCenter);
            break;
        default:
            break;
        }
    }
}

QString VBaseListItem::rowText(const QString &name) const
{
    return m_row ? m_row->text(name) : QString();
}

QString VBaseListItem::rowText(const VCol &col) const
{
    if (!m_row)
        return QString();
    const int index = col.indexIn(m_row->kols());
    return index >= 0 ? m_row->text(index) : m_row->text(col.m_name);
}

void VBaseListItem::setRowValue(const QString &name, qint64 value)
{
    if (m_row)
        m_row->set(name.toUtf8().constData(), value);
}

void VBaseListItem::showRowText(const VCol &col)
{
    if (m_row)
        setText(col.m_section, rowText(col));
}

namespace {

// Counts the collators made on this thread, so that keys of an older one
// are not compared with keys of a newer one.
thread_local int collatorGeneration = 0;

} // namespace

const QCollator &VBaseListItem::collator()
{
    // Made again when the default locale changed since.
    thread_local QCollator c;
    if (c.locale() != QLocale()) {
        c = QCollator(QLocale());
        ++collatorGeneration;
    }
    return c;
}

const QCollatorSortKey &VBaseListItem::sortKey(int column, const QCollator &c) const
{
    if (!m_sortKey || m_sortKeyColumn != column || m_sortKeyGeneration != collatorGeneration) {
        m_sortKey.emplace(c.sortKey(text(column)));
        m_sortKeyColumn = column;
        m_sortKeyGeneration = collatorGeneration;
    }
    return *m_sortKey;
}

void VBaseListItem::setSortKey(int column, const QCollatorSortKey &key)
{
    collator(); // brings this thread's generation up to date
    m_sortKey.emplace(key);
    m_sortKeyColumn = column;
    m_sortKeyGeneration = collatorGeneration;
}

bool VBaseListItem::hasSortKey(int column) const
{
    collator();
    return m_sortKey && m_sortKeyColumn == column && m_sortKeyGeneration == collatorGeneration;
}

const QCollatorSortKey *VBaseListItem::preparedSortKey(int column) const
{
    return m_sortKey && m_sortKeyColumn == column && m_sortKeyGeneration == collatorGeneration ? &*m_sortKey
                                                                                               : nullptr;
}

bool VBaseListItem::sortsByText(int column) const
{
    (void)column;
    return true;
}

bool VBaseListItem::sortNumber(int column, qint64 *number) const
{
    (void)column;
    (void)number;
    return false;
}

void VBaseListItem::makeSortKeys(const std::vector<VBaseListItem *> &rows, int column)
{
    collator();
    const int generation = collatorGeneration;
    auto make = [&rows, column, generation](size_t from, size_t to) {
        const QCollator c{QLocale()};
        for (size_t i = from; i < to; ++i) {
            VBaseListItem *row = rows[i];
            row->m_sortKey.emplace(c.sortKey(row->text(column)));
            row->m_sortKeyColumn = column;
            row->m_sortKeyGeneration = generation;
        }
    };
    constexpr size_t perThread = 4000;
    // The CPUs this process may run on, not all the machine has.
    const size_t allowed = size_t(std::max(1, QThread::idealThreadCount()));
    const size_t threads = std::clamp<size_t>(std::min<size_t>(allowed, rows.size() / perThread), 1, 8);
    if (threads == 1) {
        make(0, rows.size());
        return;
    }
    std::vector<std::thread> workers;
    const size_t step = (rows.size() + threads - 1) / threads;
    for (size_t t = 1; t < threads; ++t)
        workers.emplace_back(make, std::min(rows.size(), t * step), std::min(rows.size(), (t + 1) * step));
    make(0, std::min(rows.size(), step));
    for (std::thread &w : workers)
        w.join();
}

void VBaseListItem::setData(int column, int role, const QVariant &value)
{
    if (column == m_sortKeyColumn && (role == Qt::DisplayRole || role == Qt::EditRole))
        m_sortKey.reset();
    QTreeWidgetItem::setData(column, role, value);
}

namespace {

bool rankedSort = false;

} // namespace

void VBaseListItem::setRankedSort(bool on)
{
    rankedSort = on;
}

bool VBaseListItem::isRankedSort()
{
    return rankedSort;
}

bool VBaseListItem::operator<(const QTreeWidgetItem &other) const
{
    if (rankedSort && (other.type() == PlainType || other.type() == CheckType))
        return m_sortRank < static_cast<const VBaseListItem &>(other).m_sortRank;
    const QTreeWidget *view = treeWidget();
    const int column = view ? view->sortColumn() : 0;
    // The two item types are reserved for list rows (see ItemType).
    if (other.type() == PlainType || other.type() == CheckType) {
        const auto &o = static_cast<const VBaseListItem &>(other);
        // Keys made ahead of the sort (VListView::prepareSortKeys checked
        // the collator then) are compared as they are: a long sort does not
        // look at the locale again for every comparison.
        if (m_sortKey && o.m_sortKey && m_sortKeyColumn == column && o.m_sortKeyColumn == column
            && m_sortKeyGeneration == collatorGeneration && o.m_sortKeyGeneration == collatorGeneration)
            return m_sortKey->compare(*o.m_sortKey) < 0;
        const QCollator &c = collator();
        return sortKey(column, c).compare(o.sortKey(column, c)) < 0;
    }
    return collator().compare(text(column), other.text(column)) < 0;
}
