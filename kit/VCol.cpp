/*
 * Describes one list column, guards changes to its visibility and sort flags, and remembers where
 * its value sits in a column set. The shorter constructors supply an empty name or noResultIndex
 * and delegate to the full one, which starts the list, visible and section positions at the same
 * index.
 */
#include "VCol.h"

#include "DBKols.h"

VCol::VCol(const QString &name, const QString &title, int index, int width, std::uint32_t flags)
    : VCol(name, noResultIndex, title, index, width, flags)
{
}

VCol::VCol(std::uint32_t resultIndex, const QString &title, int index, int width, std::uint32_t flags)
    : VCol(QString(), resultIndex, title, index, width, flags)
{
}

VCol::VCol(const QString &name, std::uint32_t resultIndex, const QString &title, int index, int width,
           std::uint32_t flags)
    : m_name(name)
    , m_resultIndex(resultIndex)
    , m_title(title)
    , m_listIndex(index)
    , m_visibleIndex(index)
    , m_section(index)
    , m_width(width)
    , m_flags(flags)
    , m_sortOrder((flags & SortColumn) ? 0 : -1)
{
}

VCol::~VCol() = default;

int VCol::alignment() const
{
    if (m_flags & AlignLeft)
        return Left;
    if (m_flags & AlignRight)
        return Right;
    if (m_flags & AlignCenter)
        return HCenter;
    return AlignAuto;
}

void VCol::setVisible(bool on)
{
    if (m_flags & AlwaysShown)
        return;
    if (!on && (m_flags & Shown))
        m_flags = (m_flags & ~std::uint32_t(Shown)) | HiddenShowable;
    else if (on && (m_flags & HiddenShowable))
        m_flags = (m_flags & ~std::uint32_t(HiddenShowable)) | Shown;
}

void VCol::setSorted(bool on)
{
    if (on) {
        m_flags |= SortColumn;
    } else {
        // Switching off also drops the order; switching on leaves it alone, so the caller sets
        // m_sortOrder itself.
        m_flags &= ~std::uint32_t(SortColumn);
        m_sortOrder = -1;
    }
}

int VCol::indexIn(const std::shared_ptr<const DBKols> &kols) const
{
    if (!kols)
        return -1;
    // The set is held while its index is kept: another set made later at
    // the same address is never taken for it.
    if (kols != m_indexKols || m_name.constData() != m_indexName) {
        m_indexKols = kols;
        m_indexName = m_name.constData();
        // A miss is remembered as well: -1 stands until the set or the address of the name's
        // characters changes, so repeated calls do not search again.
        m_index = kols->indexOf(m_name);
    }
    return m_index;
}
