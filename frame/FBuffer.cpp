/*
 * Caches a sliding window of log lines. The begin call picks a mode from where the new page lies
 * relative to the held run, add() stores lines by that mode, and endAdd() trims the end opposite
 * to the growth. Line n sits at index n - m_first, so every change at the front must move m_first
 * as well.
 */
#include "FBuffer.h"

#include "FBufferView.h"

#include <algorithm>

namespace fwndlog {

FBuffer::FBuffer(FBufferView *view) : m_view(view) {}

FBuffer::~FBuffer() = default;

bool FBuffer::isEmpty() const
{
    return (m_first == -1 && m_last == -1) || m_lines.isEmpty();
}

bool FBuffer::exists(int line) const
{
    if (m_first < 0)
        return false;
    // Computed in 64 bits so that an extreme line number cannot overflow.
    const qint64 offset = qint64(line) - m_first;
    return offset >= 0 && offset < m_lines.size();
}

bool FBuffer::exists(const FBufferPage &page) const
{
    return exists(page.first()) && exists(page.last());
}

QByteArray FBuffer::at(int line) const
{
    if (!exists(line))
        return QByteArray("");
    return m_lines.at(line - m_first);
}

QString FBuffer::getLine(int line) const
{
    return m_view->getLine(line);
}

FBufferPage FBuffer::gridPage(int line) const
{
    const int anchor = std::max(0, m_pageAnchor);
    const int b = anchor % PageSize - 1;
    if (line <= b)
        return FBufferPage(0, b);
    const int r = (line - b) % PageSize;
    const int first = r > 0 ? line - r + 1 : line - (PageSize - 1);
    return FBufferPage(first, first + PageSize - 1);
}

FBufferPage FBuffer::getPage(int line) const
{
    const FBufferPage page = gridPage(line);
    return FBufferPage(page.first(), std::min(page.last(), m_view->lineCount() - 1));
}

void FBuffer::beginAdd(int line)
{
    prepareAdd(line);
    m_batchPos = 0;
}

void FBuffer::beginAddInc(int line)
{
    prepareAddInc(line);
    m_batchPos = 0;
}

void FBuffer::prepareAdd(int line)
{
    const FBufferPage page = getPage(line);
    if (!page.ok()) {
        m_mode = Drop;
        return;
    }
    if (isEmpty()) {
        m_lines.clear();
        m_mode = Back;
        m_first = page.first();
        m_last = page.last();
        return;
    }
    if (page.last() < m_first) {
        // A page that does not touch the run would leave a gap, so the old run is discarded. With
        // full pages and a run from 300, page 200 to 299 is joined, but 100 to 199 replaces the
        // run.
        const FBufferPage before = m_first > 0 ? getPage(m_first - 1) : FBufferPage();
        if (before.ok() && page.last() < before.first()) {
            m_lines.clear();
            m_last = page.last();
        }
        m_mode = Front;
        // Moved before the lines arrive, so numbers match the stored lines again only once the
        // whole page has been added.
        m_first = page.first();
        return;
    }
    if (page.first() > m_last) {
        const FBufferPage behind = getPage(m_last + 1);
        if (behind.ok() && page.first() > behind.last()) {
            m_lines.clear();
            m_first = page.first();
        }
        m_mode = Back;
        m_last = page.last();
        return;
    }
    // The page overlaps the held run, so its lines are ignored.
    m_mode = Drop;
}

void FBuffer::prepareAddInc(int line)
{
    const FBufferPage page = getPage(line);
    if (!page.ok()) {
        m_mode = Drop;
        return;
    }
    if (isEmpty()) {
        m_lines.clear();
        m_mode = Back;
        m_first = m_last = line;
        return;
    }
    // The line is taken to follow m_last directly; callers must pass tail lines in order.
    ++m_last;
    m_mode = Back;
}

void FBuffer::add(const QByteArray &line)
{
    switch (m_mode) {
    case Back:
        m_lines.append(line);
        break;
    case Front:
        // The rising position keeps the page's lines in arrival order ahead of the old ones.
        m_lines.insert(m_batchPos++, line);
        break;
    default:
        break;
    }
}

void FBuffer::endAdd()
{
    checkSize();
}

void FBuffer::checkSize()
{
    if (m_lines.size() <= MaxLines)
        return;
    // The page at the far end goes. The grid page is taken unclipped, so
    // that a line count that shrank below the run still cuts at a page
    // boundary, and never more lines go than are held.
    if (m_mode == Back) {
        const FBufferPage page = gridPage(m_first);
        const int n = std::clamp(page.last() - m_first + 1, 0, int(m_lines.size()));
        m_lines.remove(0, n);
        m_first += n;
    } else if (m_mode == Front) {
        // Counted from the lines really stored. For 400 lines from 50 on, with anchor 250, held is
        // 449, the page is 350 to 449, and m_last becomes 349.
        const int held = m_first + int(m_lines.size()) - 1;
        const FBufferPage page = gridPage(held);
        const int n = std::clamp(held - page.first() + 1, 0, int(m_lines.size()));
        m_lines.remove(m_lines.size() - n, n);
        m_last = held - n;
    }
    if (m_lines.isEmpty())
        m_first = m_last = -1;
}

void FBuffer::clear()
{
    // Lines added after this are ignored until the next begin call.
    m_mode = Drop;
    m_first = m_last = -1;
    m_batchPos = 0;
    m_lines.clear();
}

QString FBuffer::widestLine() const
{
    int best = 0;
    int bestLine = -1;
    for (int i = 0; i < m_lines.size(); ++i) {
        const int n = m_first + i;
        // Measures the decoded text of each cached line on every call.
        const int width = m_view->textWidth(getLine(n));
        if (width > best) {
            best = width;
            bestLine = n;
        }
    }
    if (bestLine < 0)
        return QString();
    return getLine(bestLine);
}

} // namespace fwndlog
