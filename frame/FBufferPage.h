/*
 * Holds an inclusive range of line numbers as a small value type that can be copied and compared,
 * working out its size and validity on demand.
 */
#pragma once

namespace fwndlog {

// One page of a log: a range of line numbers (-1 = unset).
class FBufferPage
{
public:
    FBufferPage() = default;
    FBufferPage(int first, int last) : m_first(first), m_last(last) {}
    virtual ~FBufferPage() = default;
    FBufferPage(const FBufferPage &) = default;
    FBufferPage &operator=(const FBufferPage &) = default;

    int first() const { return m_first; }
    int last() const { return m_last; }
    // Both ends count, so 25 to 49 gives 25 lines; an invalid range gives 0.
    int count() const { return ok() ? m_last - m_first + 1 : 0; }
    bool ok() const { return m_first >= 0 && m_last >= 0 && m_last >= m_first; }

    bool operator==(const FBufferPage &other) const
    {
        return m_first == other.m_first && m_last == other.m_last;
    }

private:
    int m_first = -1;
    int m_last = -1;
};

} // namespace fwndlog
