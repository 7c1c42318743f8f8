/*
 * Turns a scroll position into requests for uncached log pages. readData chains the steps:
 * setFromTo fills m_pages, checkUnique compares that set with the last plan, and run sends it. The
 * steps share m_pages and m_lastPlan, so they depend on this order.
 */
#include "FCommand.h"

#include "FBuffer.h"
#include "FBufferView.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fwndlog {

FCommand::FCommand(FBufferView *view, const FBuffer *buffer) : m_view(view), m_buffer(buffer) {}

FCommand::~FCommand() = default;

void FCommand::readData(int y)
{
    setFromTo(y);
    if (checkUnique())
        run();
}

void FCommand::addFromTo(const FBufferPage &page)
{
    if (page.last() < page.first())
        return;
    m_pages.insert({page.first(), page.last()});
}

void FCommand::setFromTo(int y)
{
    m_pages.clear();
    const int h = std::max(1, m_view->lineHeight());
    const int count = m_view->lineCount();
    const int top = std::max(0, y / h);
    // Computed in double so that y plus the height cannot overflow: y 100, height 300 and lines of
    // 20 give rows 5 to 19.
    const double end = std::ceil((double(y) + m_view->visibleHeight()) / h) - 1;
    const int bottom = int(std::clamp(end, 0.0, double(std::numeric_limits<int>::max())));
    const int above = std::max(0, top - Margin);
    const int below = std::max(0, int(std::min<qint64>(qint64(bottom) + Margin, qint64(count) - 1)));
    // Probes that fall in the same page add the same pair, which the set keeps once.
    for (int probe : {top, bottom, above, below}) {
        if (!m_buffer->exists(probe))
            addFromTo(m_buffer->getPage(probe));
    }
}

bool FCommand::checkUnique()
{
    QString plan;
    for (const auto &[first, last] : m_pages)
        plan += QStringLiteral("readData(%1, %2); ").arg(first).arg(last);
    if (!plan.isEmpty() && m_lastPlan.endsWith(plan))
        return false;
    m_lastPlan = plan;
    return true;
}

void FCommand::run()
{
    bool firstPage = true;
    // The view may plan again from inside readData (a synchronous answer):
    // work on a copy.
    const auto pages = m_pages;
    for (const auto &[first, last] : pages) {
        // Only the first request drops the queue; a later one doing so would drop the earlier
        // pages of this same plan.
        m_view->readData(first, last, firstPage);
        firstPage = false;
    }
}

} // namespace fwndlog
