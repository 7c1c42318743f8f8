#pragma once

#include "FBufferPage.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace fwndlog {

class FBufferView;

// The line cache of a log view: one unbroken run of consecutive lines, cut
// into pages of 100 lines on a grid anchored at the line count of the last
// size query, trimmed back by one page whenever it holds more than 300
// lines. Lines are kept as received, undecoded. GUI thread only.
class FBuffer
{
public:
    static constexpr int PageSize = 100;
    static constexpr int MaxLines = 300;

    enum Mode { Drop = 0, Front = 1, Back = 2 };

    explicit FBuffer(FBufferView *view);
    virtual ~FBuffer();
    FBuffer(const FBuffer &) = delete;
    FBuffer &operator=(const FBuffer &) = delete;

    bool isEmpty() const;
    bool exists(int line) const;
    bool exists(const FBufferPage &page) const;
    // The stored bytes of a line; empty when it is not cached.
    QByteArray at(int line) const;
    // The display text of a line (the view decodes it).
    QString getLine(int line) const;
    // The page holding line n (n >= 0) under the page anchor, its last line
    // clipped to the view's line count - 1.
    FBufferPage getPage(int line) const;
    // The page of line n on the grid, without clipping at the line count.
    FBufferPage gridPage(int line) const;

    // A page that arrived: beginAdd(first line), add() per line, endAdd().
    void beginAdd(int line);
    // One tail line: beginAddInc(its number), add(), endAdd().
    void beginAddInc(int line);
    void add(const QByteArray &line);
    void endAdd();
    void clear();

    // The display text of the widest cached line (the earliest of equally
    // wide ones); empty when none is wider than nothing.
    QString widestLine() const;

    int first() const { return m_first; }
    int last() const { return m_last; }
    int size() const { return int(m_lines.size()); }
    int mode() const { return m_mode; }
    int pageAnchor() const { return m_pageAnchor; }
    void setPageAnchor(int anchor) { m_pageAnchor = anchor; }

protected:
    void prepareAdd(int line);
    void prepareAddInc(int line);
    void checkSize();

private:

    FBufferView *m_view;
    QList<QByteArray> m_lines;
    int m_first = -1;
    int m_last = -1;
    int m_pageAnchor = 0;
    int m_batchPos = 0;
    int m_mode = Drop;
};

} // namespace fwndlog
