/*
 * Keeps the text selection of a log view as two points in content pixels and turns them into
 * character ranges, line by line, for painting. Each point passes through snap on its way in, and
 * getPosX converts pixels back to characters when getPos or draw needs them. Line height, texts
 * and widths come from the view, so the points hold only for its current font metrics. While the
 * pointer is outside the visible area, startScroll, slotScroll and stopScroll work together
 * through m_direction and m_to.
 */
#include "FSelect.h"

#include "FWndLogBase.h"

#include <QPainter>
#include <QRegularExpression>
#include <QTimer>

namespace fwndlog {

FSelect::FSelect(FWndLogBase *view) : m_view(view), m_timer(new QTimer(this))
{
    connect(m_timer, &QTimer::timeout, this, &FSelect::slotScroll);
}

FSelect::~FSelect() = default;

int FSelect::lineOf(const QPoint &point) const
{
    return point.y() / m_view->lineHeight();
}

QString FSelect::lineText(int line) const
{
    // The kept texts of the first and last line stand for those lines.
    if (line == m_firstLine && !m_firstText.isNull())
        return m_firstText;
    if (line == m_lastLine && !m_lastText.isNull())
        return m_lastText;
    return m_view->getLine(line);
}

// Moves a point to the character boundary at or left of it and to the top of its line, so points
// within one character become equal.
QPoint FSelect::snap(const QPoint &point) const
{
    const int line = lineOf(point);
    const QString text = m_view->getLine(line);
    const int n = getPosX(text, point.x(), true);
    return QPoint(m_view->prefixWidth(text, n) + FWndLogBase::TextMargin,
                  line * m_view->lineHeight());
}

void FSelect::keepLineTexts()
{
    const int s = lineOf(start());
    const int e = lineOf(end());
    // The text is read only when the line number changes, so it stays as first read even if the
    // view's line changes later. After a reset the number is -1, which forces a fresh read.
    if (s != m_firstLine) {
        m_firstLine = s;
        m_firstText = m_view->getLine(s);
    }
    if (e != m_lastLine) {
        m_lastLine = e;
        m_lastText = m_view->getLine(e);
    }
}

void FSelect::setFrom(const QPoint &point)
{
    m_from = snap(point);
    keepLineTexts();
}

void FSelect::setTo(const QPoint &point)
{
    m_to = snap(point);
    keepLineTexts();
    emit signalSelectionChanged(start() != end());
}

void FSelect::reset()
{
    setFrom(QPoint(0, 0));
    setTo(QPoint(0, 0));
    m_direction = None;
    m_selecting = false;
    resetSelectedLines();
    emit signalSelectionChanged(false);
}

void FSelect::resetSelectedLines()
{
    m_firstText = QString();
    m_lastText = QString();
    m_firstLine = -1;
    m_lastLine = -1;
}

bool FSelect::changeFromTo() const
{
    return changeFromTo(m_from, m_to);
}

// Lines are compared before x, so within one line only x decides, whatever the y values. Equal
// points give false.
bool FSelect::changeFromTo(const QPoint &a, const QPoint &b) const
{
    const int la = lineOf(a);
    const int lb = lineOf(b);
    return la > lb || (la == lb && a.x() > b.x());
}

void FSelect::getSelectionRows(int &first, int &last) const
{
    first = lineOf(start());
    last = lineOf(end());
}

int FSelect::getPosFrom(int line) const
{
    const int s = lineOf(start());
    const int e = lineOf(end());
    if (line == s)
        return getPosX(lineText(line), start().x(), true);
    if (line > s && line <= e)
        return 0;
    return -1;
}

int FSelect::getPosTo(int line) const
{
    const int s = lineOf(start());
    const int e = lineOf(end());
    if (line == e)
        return getPosX(lineText(line), end().x(), true);
    if (line >= s && line < e)
        return int(lineText(line).size());
    return -1;
}

bool FSelect::getPos(int line, int &from, int &to) const
{
    from = getPosFrom(line);
    to = getPosTo(line);
    if (to < from)
        from = to;
    return from >= 0 && to >= 0 && to != from;
}

// With exact the result is the boundary at or left of x, otherwise the one at or right of it. With
// characters 8 wide and a margin of 2, boundaries lie at 2, 10, 18 and 26: x 21 stops i at 3 and r
// at 2, while x 18 gives 2 both ways. Beyond the end of the text the result is its length plus 1,
// which selectWordAt uses to ignore the click.
int FSelect::getPosX(const QString &text, int x, bool exact) const
{
    const int len = int(text.size());
    const int margin = FWndLogBase::TextMargin;
    auto w = [&](int k) { return m_view->prefixWidth(text, std::min(k, len)); };
    int i = 1;
    if (!text.isEmpty()) {
        while (i <= len && w(i) + margin < x)
            ++i;
    }
    int r = i;
    while (r >= 0 && w(r) + margin >= x)
        --r;
    if (w(i) + margin == x)
        return i;
    if (x <= margin)
        return 0;
    return exact ? r : i;
}

// The rectangle carries characters and lines, not pixels: left and top for the start, right and
// bottom for the end. These outlast a change of font metrics, and setCharPos turns them back into
// points.
QRect FSelect::charPos() const
{
    const int s = lineOf(start());
    const int e = lineOf(end());
    QRect r;
    r.setCoords(getPosFrom(s), s, getPosTo(e), e);
    return r;
}

void FSelect::setCharPos(const QRect &characters)
{
    const int h = m_view->lineHeight();
    const QString top = m_view->getLine(characters.top());
    const QString bottom = m_view->getLine(characters.bottom());
    const int margin = FWndLogBase::TextMargin;
    // Kept texts belong to the old metrics' lines: read them afresh.
    resetSelectedLines();
    setFrom(QPoint(m_view->prefixWidth(top, std::max(0, characters.left())) + margin,
                   characters.top() * h));
    setTo(QPoint(m_view->prefixWidth(bottom, std::max(0, characters.right())) + margin,
                 characters.bottom() * h));
}

// In "ab cd ef" position 4 gives 3 to 6, the word and the space after it. Position 5, on the space
// itself, gives 5 to 6.
void FSelect::getWordBorders(const QString &text, int position, int &begin, int &end)
{
    static const QRegularExpression space(QStringLiteral("[\\s]"));
    const int before = int(text.lastIndexOf(space, position));
    if (before < 0)
        begin = 0;
    else if (before == position)
        begin = position;
    else
        begin = before + 1;
    const int after = int(text.indexOf(space, position));
    end = after >= 0 ? after + 1 : int(text.size());
}

void FSelect::selectWordAt(const QPoint &point)
{
    const int y = point.y() + m_view->contentsY();
    const int line = y / m_view->lineHeight();
    const QString text = m_view->getLine(line);
    const int i = getPosX(text, point.x() + m_view->contentsX(), true);
    if (i > text.size())
        return;
    int b = 0;
    int e = 0;
    getWordBorders(text, i, b, e);
    const int margin = FWndLogBase::TextMargin;
    const QPoint begin(m_view->prefixWidth(text, b) + margin, y);
    // The extra pixel puts the end just past the last boundary, so setTo, which rounds down, keeps
    // the last character.
    const int width = b == e ? 0 : m_view->textWidth(text.mid(b, e - b)) + 1;
    setFrom(begin);
    setTo(QPoint(begin.x() + width, y));
}

void FSelect::draw(int line, QPainter *painter) const
{
    int f = 0;
    int t = 0;
    if (!getPos(line, f, t))
        return;
    const QString text = lineText(line);
    const QString sel = text.mid(f, t - f);
    const int left = f <= 0 || text.left(f).isEmpty() ? 0 : m_view->prefixWidth(text, f);
    const int width = sel.isEmpty() ? 0 : m_view->textWidth(sel) + 1;
    const int h = m_view->lineHeight();
    // The rectangle starts at y 0 and leaves out TextMargin, so the caller must have moved the
    // painter's origin to where the line's text begins.
    const QRect rect(left, 0, width, h);
    painter->fillRect(rect, m_view->selectionColor());
    painter->setBackground(m_view->selectionColor());
    painter->setPen(m_view->selectedTextColor());
    painter->drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, sel);
}

QPoint FSelect::step() const
{
    const int h = m_view->lineHeight();
    switch (m_direction) {
    case Up: return QPoint(0, -h);
    case Down: return QPoint(0, h);
    case Left: return QPoint(-h, 0);
    case Right: return QPoint(h, 0);
    default: return QPoint();
    }
}

bool FSelect::isScrolling() const
{
    return m_timer->isActive();
}

void FSelect::startScroll(const QPoint &point)
{
    const int cx = m_view->contentsX();
    const int cy = m_view->contentsY();
    // Vertical scrolling wins when the point is outside both ways. A point exactly on an edge does
    // not scroll.
    if (point.y() < cy)
        m_direction = Up;
    else if (point.y() > cy + m_view->visibleHeight())
        m_direction = Down;
    else if (point.x() < cx)
        m_direction = Left;
    else if (point.x() > cx + m_view->visibleWidth())
        m_direction = Right;
    else
        m_direction = None;
    if (m_direction == None) {
        m_timer->stop();
        return;
    }
    // The first call only starts the timer; further calls while it runs scroll at once, so moving
    // the pointer outside speeds the scrolling up.
    if (!m_timer->isActive())
        m_timer->start(ScrollInterval);
    else
        slotScroll();
}

void FSelect::slotScroll()
{
    const QPoint s = step();
    if (s.isNull())
        return;
    if (m_direction == Up || m_direction == Down)
        m_to.ry() += s.y();
    else
        m_to.rx() += s.x();
    m_view->scrollBy(s.x(), s.y());
    m_view->repaintContents();
}

void FSelect::stopScroll()
{
    m_timer->stop();
    const int cx = m_view->contentsX();
    const int cy = m_view->contentsY();
    const int h = m_view->lineHeight();
    const int top = lineOf(m_to) * h;
    switch (m_direction) {
    case Up:
        if (top < cy)
            m_view->setContentsPos(cx, top);
        break;
    case Down:
        if (top + h > cy + m_view->visibleHeight())
            m_view->setContentsPos(cx, top + h - m_view->visibleHeight());
        break;
    case Left: {
        const int x = getLeft(m_to);
        if (x < cx)
            m_view->setContentsPos(x, cy);
        break;
    }
    case Right: {
        const int x = getRight(m_to);
        if (x > cx + m_view->visibleWidth())
            m_view->setContentsPos(x - m_view->visibleWidth(), cy);
        break;
    }
    default:
        break;
    }
}

int FSelect::getLeft(const QPoint &point) const
{
    int f = 0;
    int t = 0;
    if (!getPos(lineOf(point), f, t))
        return 0;
    return m_view->prefixWidth(lineText(lineOf(end())), f) + FWndLogBase::TextMargin;
}

// A line without selected text gives 0, which does not lie beyond the right edge, so stopScroll
// leaves the view where it is.
int FSelect::getRight(const QPoint &point) const
{
    int f = 0;
    int t = 0;
    if (!getPos(lineOf(point), f, t))
        return 0;
    return m_view->prefixWidth(lineText(lineOf(end())), t) + FWndLogBase::TextMargin;
}

} // namespace fwndlog
