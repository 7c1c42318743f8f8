#include "VBaseListItem.h"

#include "VCols.h"
#include "VListView.h"

#include <QAbstractItemModel>
#include <QIcon>
#include <QSignalBlocker>
#include <QThread>
#include <QTreeWidget>

#include <algorithm>
#include <thread>
#include <utility>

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
    if (VListView *list = VListView::collecting(view)) {
        m_waitsToGoIn = true;
        list->collect(this);
    }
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
    // Rows that went in and were taken out again are in no list's waiting
    // rows: a list being filled is not searched for each of them.
    if (m_waitsToGoIn && !treeWidget() && !QTreeWidgetItem::parent())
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
    // A row's texts take about as much room as those of the row shown
    // before it: taken at once, not grown cell by cell.
    thread_local qsizetype lastShownSize = 0;
    if (m_texts.isEmpty())
        m_texts.reserve(lastShownSize + lastShownSize / 4);
    const int n = m_columns->count();
    quint64 shown = 0;
    for (int j = 0; j < n; ++j) {
        const VCol *col = m_columns->colDb(j);
        if (!col->isVisible())
            continue;
        if (!showCol(*col))
            showColDefault(*col);
        if (col->m_flags & VCol::KeepAlignment)
            continue;
        quint64 code = 0;
        Qt::Alignment alignment;
        switch (col->alignment()) {
        case VCol::Left:
            code = 1;
            alignment = Qt::AlignLeft | Qt::AlignVCenter;
            break;
        case VCol::Right:
            code = 2;
            alignment = Qt::AlignRight | Qt::AlignVCenter;
            break;
        case VCol::HCenter:
            code = 3;
            alignment = Qt::AlignHCenter | Qt::AlignVCenter;
            break;
        default:
            continue;
        }
        const int section = col->m_section;
        if (section < 0 || section >= shownAlignmentSections) {
            setTextAlignment(section, alignment);
            continue;
        }
        shown |= code << (2 * section);
        // The kept alignment stands in for one set on the cell before.
        if (QTreeWidgetItem::data(section, Qt::TextAlignmentRole).isValid())
            QTreeWidgetItem::setData(section, Qt::TextAlignmentRole, QVariant());
    }
    m_shownAlignments = shown;
    m_texts.squeeze();
    lastShownSize = m_texts.size();
}

QVariant VBaseListItem::shownAlignment(int section) const
{
    if (section < 0 || section >= shownAlignmentSections)
        return {};
    switch ((m_shownAlignments >> (2 * section)) & 3) {
    case 1:
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case 2:
        return int(Qt::AlignRight | Qt::AlignVCenter);
    case 3:
        return int(Qt::AlignHCenter | Qt::AlignVCenter);
    default:
        return {};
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
        setCellText(col.m_section, rowText(col));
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
        m_sortKey = std::make_unique<QCollatorSortKey>(c.sortKey(text(column)));
        m_sortKeyColumn = column;
        m_sortKeyGeneration = collatorGeneration;
    }
    return *m_sortKey;
}

void VBaseListItem::setSortKey(int column, std::unique_ptr<QCollatorSortKey> key)
{
    collator(); // brings this thread's generation up to date
    m_sortKey = std::move(key);
    m_sortKeyColumn = m_sortKey ? column : -1;
    m_sortKeyGeneration = collatorGeneration;
}

std::unique_ptr<QCollatorSortKey> VBaseListItem::takeSortKey()
{
    m_sortKeyColumn = -1;
    return std::move(m_sortKey);
}

bool VBaseListItem::hasSortKey(int column) const
{
    collator();
    return m_sortKey && m_sortKeyColumn == column && m_sortKeyGeneration == collatorGeneration;
}

const QCollatorSortKey *VBaseListItem::preparedSortKey(int column) const
{
    return m_sortKey && m_sortKeyColumn == column && m_sortKeyGeneration == collatorGeneration ? m_sortKey.get()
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
            row->m_sortKey = std::make_unique<QCollatorSortKey>(c.sortKey(row->text(column)));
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
    if (role != Qt::DisplayRole && role != Qt::EditRole) {
        QTreeWidgetItem::setData(column, role, value);
        return;
    }
    setCellText(column, value.toString());
}

void VBaseListItem::setCellText(int column, const QString &text)
{
    if (!m_texts.setText(column, text))
        return;
    if (column == m_sortKeyColumn)
        m_sortKey.reset();
    noticeCellChanged(column);
}

void VBaseListItem::setSharedIcon(int section, const QIcon *icon)
{
    if (!icon)
        section = -1;
    if (section == m_sharedIconSection && icon == m_sharedIcon)
        return;
    const int before = m_sharedIconSection;
    m_sharedIcon = icon;
    m_sharedIconSection = qint16(section);
    noticeCellChanged(std::max(before, section));
}

namespace {

// A role of the kit's own: it gives the row's base as many cells as the
// row has texts, so that a change is passed on for each of them.
constexpr int cellsRole = Qt::UserRole + 0x7e11;

} // namespace

void VBaseListItem::noticeCellChanged(int column)
{
    // Rows of a fill get their texts before they go into the list.
    if (!treeWidget() || column < 0)
        return;
    if (columnCount() <= column) {
        // One change passed on, for the whole row, below.
        const QSignalBlocker quiet(treeWidget()->model());
        QTreeWidgetItem::setData(column, cellsRole, true);
    }
    emitDataChanged();
}

QVariant VBaseListItem::data(int column, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        if (const QStringView text = m_texts.view(column); !text.isNull())
            return text.toString();
        return {};
    case Qt::TextAlignmentRole: {
        QVariant own = QTreeWidgetItem::data(column, role);
        if (own.isValid())
            return own;
        return shownAlignment(column);
    }
    case Qt::DecorationRole: {
        QVariant own = QTreeWidgetItem::data(column, role);
        if (own.isValid() || column != m_sharedIconSection || !m_sharedIcon)
            return own;
        return *m_sharedIcon;
    }
    default:
        return QTreeWidgetItem::data(column, role);
    }
}

int VBaseListItem::cellCount() const
{
    return std::max(m_texts.count(), columnCount());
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
