#pragma once

#include <QString>

namespace fwndlog {

// What the line cache and the page planner need of their log view: the
// line count, the line height and text widths of the view's font, the
// visible height, the display text of a line and the page request.
class FBufferView
{
public:
    virtual ~FBufferView() = default;

    virtual int lineCount() const = 0;
    virtual int lineHeight() const = 0;
    // The width of a text laid out as one line in the view's font.
    virtual int textWidth(const QString &text) const = 0;
    virtual int visibleHeight() const = 0;
    // The display text of a cached line; null when it is not cached.
    virtual QString getLine(int line) const = 0;
    // Asks the server for the lines first..last; with dropQueued the view's
    // own page requests still waiting go first.
    virtual void readData(int first, int last, bool dropQueued) = 0;
};

} // namespace fwndlog
