#pragma once

#include "FBufferPage.h"

#include <QString>

#include <set>
#include <utility>

namespace fwndlog {

class FBuffer;
class FBufferView;

// The page planner of a log view: from the top of the visible area it works
// out which pages under the visible rows and 25 lines around them are not
// cached, leaves out a plan that repeats the end of the last one, and asks
// the view for the rest. GUI thread only.
class FCommand
{
public:
    static constexpr int Margin = 25;

    FCommand(FBufferView *view, const FBuffer *buffer);
    virtual ~FCommand();
    FCommand(const FCommand &) = delete;
    FCommand &operator=(const FCommand &) = delete;

    // The one entry point: the content position moved to y.
    void readData(int y);
    void addFromTo(const FBufferPage &page);

    // The plan being built, ascending.
    const std::set<std::pair<int, int>> &pages() const { return m_pages; }
    const QString &lastPlan() const { return m_lastPlan; }
    // Forgets the last plan, so that the same pages are asked for again.
    void forgetPlan() { m_lastPlan.clear(); }

    void setFromTo(int y);
    bool checkUnique();
    void run();

private:
    FBufferView *m_view;
    const FBuffer *m_buffer;
    QString m_lastPlan;
    std::set<std::pair<int, int>> m_pages;
};

} // namespace fwndlog
