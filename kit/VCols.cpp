/*
 * Keeps a list's columns in the order they were added and translates between that registry index,
 * the real list position (which hidden columns also take) and the visible position (which counts
 * shown columns only). Moving or loading columns changes the real positions and m_listMap, after
 * which updateVisibleListIndexes() renumbers the shown ones. Layouts are stored under the keys
 * built by set(); until it is called, load() and save() leave the stored settings alone.
 */
#include "VCols.h"

#include "UtKontainer.h"

#include <QStringList>

namespace {

std::vector<std::unique_ptr<VCol>> deepCopy(const std::vector<std::unique_ptr<VCol>> &cols)
{
    std::vector<std::unique_ptr<VCol>> copy;
    copy.reserve(cols.size());
    for (const auto &col : cols)
        copy.push_back(std::make_unique<VCol>(*col));
    return copy;
}

} // namespace

VCols::VCols() = default;

VCols::VCols(const VCols &other)
    : m_keyVer(other.m_keyVer)
    , m_keyCols(other.m_keyCols)
    , m_keyCount(other.m_keyCount)
    , m_keySort(other.m_keySort)
    , m_version(other.m_version)
    , m_sortColumn(other.m_sortColumn)
    , m_sortOrder(other.m_sortOrder)
    , m_sorting(other.m_sorting)
    , m_cols(deepCopy(other.m_cols))
    , m_defaultCols(deepCopy(other.m_defaultCols))
    , m_listMap(other.m_listMap)
    , m_sectionMap(other.m_sectionMap)
{
}

VCols &VCols::operator=(const VCols &other)
{
    if (this != &other) {
        // Copying first means a failed allocation leaves this object unchanged. The assignment
        // destroys the previous columns, so pointers obtained from colDb() and its relatives end
        // here.
        VCols copy(other);
        m_keyVer = std::move(copy.m_keyVer);
        m_keyCols = std::move(copy.m_keyCols);
        m_keyCount = std::move(copy.m_keyCount);
        m_keySort = std::move(copy.m_keySort);
        m_version = copy.m_version;
        m_sortColumn = copy.m_sortColumn;
        m_sortOrder = copy.m_sortOrder;
        m_sorting = copy.m_sorting;
        m_cols = std::move(copy.m_cols);
        m_defaultCols = std::move(copy.m_defaultCols);
        m_listMap = std::move(copy.m_listMap);
        m_sectionMap = std::move(copy.m_sectionMap);
    }
    return *this;
}

VCols::~VCols() = default;

void VCols::set(const QString &name, int version)
{
    // For the name "orders" the version key becomes "/Columns/orders/ver".
    const QString base = QStringLiteral("/Columns/") + name + QLatin1Char('/');
    m_keyVer = base + QStringLiteral("ver");
    m_keyCols = base + QStringLiteral("cols");
    m_keyCount = base + QStringLiteral("count");
    m_keySort = base + QStringLiteral("sort");
    m_version = version;
}

int VCols::append(std::unique_ptr<VCol> col)
{
    const int n = count();
    // Copied before the move below empties col; reset() goes back to these copies.
    m_defaultCols.push_back(std::make_unique<VCol>(*col));
    m_cols.push_back(std::move(col));
    m_listMap[n] = n;
    return n;
}

int VCols::add(const QString &title, const QString &name, std::uint32_t flags, int width)
{
    // A full registry adds nothing and answers -1.
    if (count() >= maxColumns)
        return -1;
    return append(std::make_unique<VCol>(name, title, count(), width, flags));
}

int VCols::add(const QString &title, std::uint32_t resultIndex, std::uint32_t flags, int width)
{
    if (count() >= maxColumns)
        return -1;
    return append(std::make_unique<VCol>(resultIndex, title, count(), width, flags));
}

int VCols::add(const QString &title, std::uint32_t resultIndex, const QString &name, std::uint32_t flags,
               int width)
{
    if (count() >= maxColumns)
        return -1;
    return append(std::make_unique<VCol>(name, resultIndex, title, count(), width, flags));
}

VCol *VCols::colDb(int registryIndex) const
{
    if (registryIndex < 0 || registryIndex >= count())
        return nullptr;
    return m_cols[size_t(registryIndex)].get();
}

VCol *VCols::colIndex(int visible) const
{
    return colReal(visibleToRealListIndex(visible));
}

VCol *VCols::colSection(int section) const
{
    // Filled by setListSection() alone and emptied by load(), so sections must be set again after
    // loading.
    const auto it = m_sectionMap.find(section);
    return it == m_sectionMap.end() ? nullptr : colDb(it->second);
}

int VCols::realIndexToDbColumn(int position) const
{
    const auto it = m_listMap.find(position);
    if (it == m_listMap.end() || !colDb(it->second))
        return -1;
    return it->second;
}

int VCols::visibleToRealListIndex(int visible) const
{
    int counter = -1;
    for (int p = 0; p < count(); ++p) {
        const VCol *col = colReal(p);
        if (!col)
            return -1;
        // With position 1 of four hidden, visible 0, 1 and 2 give positions 0, 2 and 3. The
        // counter rises before it is compared, so asking for -1 finds nothing.
        if (col->isVisible() && ++counter == visible)
            return p;
    }
    return -1;
}

void VCols::setSorting(bool on)
{
    m_sorting = on;
    m_sortColumn = on ? 0 : -1;
}

bool VCols::isSortFlag() const
{
    for (const auto &col : m_cols)
        if (col->isSortFlag())
            return true;
    return false;
}

bool VCols::testVersion() const
{
    // -1 stands for no stored version, so a registry whose own version is -1 never accepts a
    // layout.
    const int stored = kont()->loadIntReg(m_keyVer, -1);
    return stored != -1 && stored == m_version;
}

bool VCols::testCount(const QString &cols) const
{
    const int stored = kont()->loadIntReg(m_keyCount, -1);
    // A missing count is tolerated, since the number of entries is checked below in any case.
    if (stored != -1 && stored != count())
        return false;
    return cols.count(QLatin1Char(';')) + 1 == count();
}

bool VCols::positionsArePermutation() const
{
    std::vector<bool> taken(m_cols.size(), false);
    for (const auto &col : m_cols) {
        const int p = col->m_listIndex;
        if (p < 0 || p >= count() || taken[size_t(p)])
            return false;
        // There are as many columns as positions, so without repeats or strays there can be no
        // gap: 0,2,1 passes, while 0,2,2 fails at the second 2.
        taken[size_t(p)] = true;
    }
    return true;
}

void VCols::load()
{
    m_sectionMap.clear();
    if (m_keyVer.isEmpty() || !testVersion()) {
        updateVisibleListIndexes();
        return;
    }
    const QString cols = kont()->loadStringReg(m_keyCols, QString());
    if (cols.isEmpty() || !testCount(cols)) {
        updateVisibleListIndexes();
        return;
    }

    // The stored entries go into a scratch copy first: a layout whose list
    // positions are no permutation (a damaged file) is refused as a whole,
    // and the declared defaults stay as after a version change.
    VCols scratch(*this);
    const QStringList entries = cols.split(QLatin1Char(';'));
    for (int j = 0; j < entries.size(); ++j) {
        // An empty entry ends the reading; the columns from here on keep the positions they had,
        // and the permutation check then judges the mixture.
        if (entries[j].isEmpty())
            break;
        scratch.loadColumn(j, entries[j]);
    }
    if (!scratch.positionsArePermutation()) {
        updateVisibleListIndexes();
        return;
    }
    scratch.remapColumns();
    if (scratch.m_sorting)
        scratch.loadSort();
    *this = scratch;
    updateVisibleListIndexes();
}

void VCols::loadColumn(int registryIndex, const QString &entry)
{
    // An entry is position, visibility and width: "2,1,80" puts the column at position 2, shown,
    // 80 wide. A malformed entry leaves the column as it was.
    if (entry.count(QLatin1Char(',')) != 2)
        return;
    const QStringList parts = entry.split(QLatin1Char(','));
    for (const QString &part : parts)
        if (part.isEmpty())
            return;
    VCol *col = colDb(registryIndex);
    if (!col)
        return;
    setRealListIndex(registryIndex, parts[0].toInt());
    // setVisible() has the last word, so an always-shown column stays shown even when 0 is stored.
    col->setVisible(parts[1].toInt() != 0);
    col->m_width = parts[2].toInt();
}

QString VCols::saveColumn(int registryIndex) const
{
    const VCol *col = colDb(registryIndex);
    if (!col)
        return QString();
    return QStringLiteral("%1,%2,%3").arg(col->m_listIndex).arg(col->isVisible() ? 1 : 0).arg(col->m_width);
}

void VCols::loadSort()
{
    const QString sort = kont()->loadStringReg(m_keySort, QString());
    if (sort.isEmpty()) {
        // Without a stored sort the current sort column stays; position 0 is taken only when there
        // is none.
        if (m_sortColumn == -1)
            m_sortColumn = 0;
        m_sortOrder = 0;
    } else {
        const qsizetype semicolon = sort.indexOf(QLatin1Char(';'));
        if (semicolon < 0) {
            m_sortColumn = m_sortOrder = sort.toInt();
        } else {
            m_sortColumn = sort.left(semicolon).toInt();
            m_sortOrder = sort.mid(semicolon + 1).toInt();
        }
    }
    // Column and order must both be set by now, because setSort() copies m_sortOrder into the
    // column.
    setSort(m_sortColumn, true);
}

void VCols::saveSort()
{
    if (m_sortColumn == -1 || m_sortOrder == -1)
        return;
    kont()->saveReg(m_keySort, QStringLiteral("%1;%2").arg(m_sortColumn).arg(m_sortOrder));
}

void VCols::save()
{
    if (m_keyVer.isEmpty())
        return;
    QStringList cols;
    // Entries go out in registry order, which is how load() matches them to columns again; the
    // list position travels inside each entry.
    for (int j = 0; j < count(); ++j)
        cols << saveColumn(j);
    kont()->saveReg(m_keyVer, m_version);
    kont()->saveReg(m_keyCount, count());
    kont()->saveReg(m_keyCols, cols.join(QLatin1Char(';')));
    saveSort();
}

void VCols::setSort(int position, bool on)
{
    if (position == -1)
        return;
    VCol *col = colReal(position);
    if (!col)
        return;
    // The flags of all columns go first, also when switching off, so at most one column is flagged
    // afterwards.
    resetSortFlags();
    col->setSorted(on);
    if (on)
        col->m_sortOrder = m_sortOrder;
}

void VCols::resetSortFlags()
{
    for (const auto &col : m_cols)
        col->setSorted(false);
}

void VCols::changeListColumnIndex(int fromVisible, int toVisible)
{
    // The target is a gap counted while the moved column is still in place. Moving visible 0 to 2
    // in A, B, C becomes target 1 and gives B, A, C.
    if (fromVisible < toVisible)
        --toVisible;
    const int a = visibleToRealListIndex(fromVisible);
    const int b = visibleToRealListIndex(toVisible);
    // Looked up before the shifting below, which overwrites the map entry for the target position.
    const int moved = realIndexToDbColumn(a);
    if (a < 0 || b < 0 || moved < 0)
        return;
    if (a < b) {
        // Goes upward because each step overwrites position p - 1, which has been read by then;
        // going downward would pick up the same column again and again. Hidden columns in between
        // shift too.
        for (int p = a + 1; p <= b; ++p)
            if (const int j = realIndexToDbColumn(p); j >= 0)
                setRealListIndex(j, p - 1);
    } else if (a > b) {
        // The mirror case goes downward for the same reason, as each step overwrites position p +
        // 1.
        for (int p = a - 1; p >= b; --p)
            if (const int j = realIndexToDbColumn(p); j >= 0)
                setRealListIndex(j, p + 1);
    }
    setRealListIndex(moved, b);
    updateVisibleListIndexes();
}

void VCols::changeListColumnWidth(int visible, int width)
{
    if (VCol *col = colIndex(visible))
        col->m_width = width;
}

void VCols::changeListColumnSort(int visible, int order)
{
    if (!m_sorting)
        return;
    // Clears the old flag now, because the branch for -1 returns without another call to
    // setSort().
    setSort(m_sortColumn, false);
    if (visible == -1) {
        m_sortColumn = -1;
        m_sortOrder = -1;
        return;
    }
    m_sortColumn = visibleToRealListIndex(visible);
    m_sortOrder = order;
    setSort(m_sortColumn, true);
}

void VCols::reset()
{
    // A fresh copy keeps the defaults intact for the next reset. The old columns are destroyed, so
    // pointers to them must not be kept.
    m_cols = deepCopy(m_defaultCols);
    // The map still describes the replaced columns; it has to be rebuilt before the visible
    // indexes, which are found through it.
    remapColumns();
    updateVisibleListIndexes();
    // A sort column flagged in the defaults is kept; otherwise the first shown column takes the
    // flag.
    if (m_sorting && !isSortFlag()) {
        m_sortOrder = 0;
        setSort(visibleToRealListIndex(0), true);
    }
}

void VCols::remapColumns()
{
    m_listMap.clear();
    for (int j = 0; j < count(); ++j)
        m_listMap[m_cols[size_t(j)]->m_listIndex] = j;
}

void VCols::setListSection(int registryIndex, int section)
{
    VCol *col = colDb(registryIndex);
    if (!col)
        return;
    m_sectionMap[section] = registryIndex;
    col->m_section = section;
}

void VCols::setRealListIndex(int registryIndex, int position)
{
    VCol *col = colDb(registryIndex);
    if (!col)
        return;
    col->m_listIndex = position;
    // The sort position follows the flagged column, so moving columns does not hand the sort to a
    // neighbour.
    if (col->isSortFlag())
        m_sortColumn = position;
    // The entry for the column's former position stays as it was; the caller has to fill it with
    // another column or call remapColumns().
    m_listMap[position] = registryIndex;
}

void VCols::updateVisibleListIndexes()
{
    int hidden = 0;
    for (int p = 0; p < count(); ++p) {
        VCol *col = colReal(p);
        if (!col)
            break;
        if (col->isVisible())
            col->m_visibleIndex = p - hidden;
        else
            ++hidden;
    }
}
