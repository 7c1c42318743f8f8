/*
 * Draws the pie by turning item values into arcs, angles, shifts and finally regions, each stored
 * in the items for the next step to read. getImage() runs these steps in their fixed order on an
 * enlarged picture, with the size fields multiplied for the duration of the call. The blurred
 * shadow goes down first, then the slices from back to front, so that nearer faces cover farther
 * ones. Because drawing changes both the fields and the items, one object cannot serve two
 * drawings at once.
 */
#include "CPieGraph.h"

#include "CConFilter.h"
#include "CPieGraphItem.h"
#include "CTwoPassKernelGrey5.h"

#include <QPainter>

#include <cmath>
#include <cstdlib>

namespace {

constexpr int pieQuarter = CPieGraph::fullCircle / 4; // 12 o'clock
constexpr int pieHalf = CPieGraph::fullCircle / 2;    // 9 o'clock
constexpr double pieSideFactor = 0.707106;
const QColor piePlaceholderColor(221, 221, 221);
const QColor pieShadowColor(100, 100, 100);

QRegion pieRegion(const QPolygon &polygon, int dx, int dy)
{
    return QRegion(polygon.translated(dx, dy), Qt::OddEvenFill);
}

} // namespace

CPieGraph::CPieGraph() = default;

CPieGraph::~CPieGraph() = default;

bool CPieGraph::addItem(long long value, const QColor &color, const QString &text)
{
    const QColor used = color.isValid() ? color : paletteColor(itemCount());
    // The items must be of the derived type, since the static_casts in the later steps rely on it.
    appendItem(std::make_unique<CPieGraphItem>(value, used, text));
    return true;
}

CPieGraphItem *CPieGraph::pieItem(int index) const
{
    return static_cast<CPieGraphItem *>(item(index));
}

void CPieGraph::setDesign(DesignEnum design)
{
    if (design == DesignReport) {
        m_explode = 10;
        setShadow(4, 10, 10);
        m_thickness = 13;
        m_margin = 10;
    } else {
        m_explode = 0;
        setShadow(0, 0, 0);
        m_thickness = 0;
        m_margin = 0;
    }
}

void CPieGraph::setShadow(int passes, int dx, int dy)
{
    m_shadowPasses = passes;
    m_shadowX = passes >= 1 ? dx : 0;
    m_shadowY = passes >= 1 ? dy : 0;
}

bool CPieGraph::addPlaceholder()
{
    if (m_placeholder)
        return false;
    // Hidden items count too: a hidden positive value prevents the placeholder even when no slice
    // is visible.
    long long positive = 0;
    for (const auto &i : m_items)
        if (i->m_value > 0)
            positive += i->m_value;
    if (positive != 0)
        return false;
    addItem(100, piePlaceholderColor, QString());
    // The new item is the last one. Once hideItems() has hidden the others, its 100 is the whole
    // sum and it gets the full circle.
    m_placeholder = m_items.back().get();
    return true;
}

void CPieGraph::removePlaceholder()
{
    if (m_placeholder)
        removeItem(m_placeholder);
    // The pointer would dangle after the removal, and addPlaceholder() would refuse to add
    // another.
    m_placeholder = nullptr;
}

QRect CPieGraph::fitView(const QRect &view) const
{
    const int m = m_margin;
    const int e = m_explode;
    const int t = m_thickness;
    const int w = view.width();
    const int h = view.height();
    const int across = w - 2 * m;
    // r is the height-to-width ratio of the room for the ellipse, so that the explode distance
    // shrinks vertically as the pie is flattened. With the report design and no enlargement, a 200
    // x 150 view gives r = 117 / 180 = 0.65 and, after the shadow's 22 pixels, a 138 x 82 ellipse
    // at (20, 16). A small view can give a size of 0 or below, which getImage() checks.
    const double r = across != 0 ? double(h - 2 * m - t) / double(across) : 0.0;
    const int left = view.left() + m + e;
    const int top = view.top() + int(r * e + m);
    int width = w - 2 * (m + e);
    int height = h - int(r * 2 * e + t + 2 * m);
    if (m_shadowPasses > 0) {
        const int s = 3 * m_shadowPasses;
        width -= m_shadowX + s;
        height -= m_shadowY + s;
    }
    return QRect(left, top, width, height);
}

void CPieGraph::computeArcs()
{
    const long long sum = getItemsSum();
    long long total = 0;
    for (const auto &i : m_items) {
        auto *p = static_cast<CPieGraphItem *>(i.get());
        p->m_arc = 0;
        if (p->m_hidden || sum <= 0)
            continue;
        // 64-bit products: a value of many billions times 5760 still fits
        // in 128 bits, and the share is at most the full circle.
        p->m_arc = int(static_cast<__int128>(p->m_value) * fullCircle / sum);
        total += p->m_arc;
    }
    // Truncated shares can fall short of the circle and would leave a gap. Values 1, 1 and 5 give
    // 822, 822 and 4114, together 5758, so the largest takes the missing 2 and becomes 4116.
    if (total != fullCircle && sum > 0) {
        if (auto *largest = static_cast<CPieGraphItem *>(getLargestItem()))
            largest->m_arc += int(fullCircle - total);
    }
}

void CPieGraph::computeAngles()
{
    // Angles fall from 2880 to -2880 without wrapping, and the comparisons in createPies() and
    // drawOrder() depend on that range. Arcs 822, 822 and 4116 end at 2058, 1236 and -2880.
    int running = pieHalf;
    for (const auto &i : m_items) {
        auto *p = static_cast<CPieGraphItem *>(i.get());
        if (p->m_hidden)
            continue;
        p->m_begin = running;
        running -= p->m_arc;
        p->m_end = running;
    }
}

void CPieGraph::computeShifts(int width, int height)
{
    // A lone slice stays in the centre, since there is no other to part it from.
    int visible = 0;
    for (const auto &i : m_items)
        if (!i->m_hidden)
            ++visible;
    const double e = m_explode;
    for (const auto &i : m_items) {
        auto *p = static_cast<CPieGraphItem *>(i.get());
        p->m_shiftX = 0;
        p->m_shiftY = 0;
        if (p->m_hidden || visible < 2 || width <= 0 || height <= 0)
            continue;
        // Half the sum is the middle of the slice, and 16 units make a degree, hence 32. A slice
        // from 2880 to 1440 points to 135 degrees; with explode 10 on a 200 x 100 ellipse it moves
        // by (-7, -3), up and to the left. The shorter axis is scaled down to keep the ellipse's
        // proportions.
        const int degrees = (p->m_begin + p->m_end) / 32;
        const double a = degrees * M_PI / 180.0;
        if (width > height) {
            p->m_shiftX = int(e * std::cos(a));
            p->m_shiftY = int(-e * std::sin(a) * height / width);
        } else {
            p->m_shiftX = int(e * std::cos(a) * width / height);
            p->m_shiftY = int(-e * std::sin(a));
        }
    }
}

QPolygon CPieGraph::arcPoints(const QRect &ellipse, int begin, int length)
{
    QPolygon points;
    if (ellipse.width() <= 0 || ellipse.height() <= 0)
        return points;
    const double rx = ellipse.width() / 2.0;
    const double ry = ellipse.height() / 2.0;
    const double cx = ellipse.left() + rx;
    const double cy = ellipse.top() + ry;
    const int steps = std::abs(length);
    const int direction = length < 0 ? -1 : 1;
    points.reserve(steps + 1);
    for (int s = 0; s <= steps; ++s) {
        // pieHalf units equal pi. The sine is subtracted because y grows downwards in the picture.
        const double a = (begin + direction * s) * M_PI / double(pieHalf);
        const QPoint p(int(cx + rx * std::cos(a)), int(cy - ry * std::sin(a)));
        if (points.isEmpty() || points.last() != p)
            points.append(p);
    }
    return points;
}

void CPieGraph::createPies(const QRect &ellipse)
{
    const QPoint c(ellipse.left() + ellipse.width() / 2, ellipse.top() + ellipse.height() / 2);
    const QPoint down(0, m_thickness);
    for (const auto &i : m_items) {
        auto *p = static_cast<CPieGraphItem *>(i.get());
        // Items outlive a drawing, so old regions must go before a slice is skipped as hidden or
        // empty.
        p->m_top = p->m_front = p->m_beginSide = p->m_endSide = QRegion();
        if (p->m_hidden)
            continue;
        const QPolygon a = arcPoints(ellipse, p->m_begin, -p->m_arc);
        if (a.isEmpty())
            continue;
        const bool full = p->m_arc == fullCircle;
        // On the left half a clockwise slice lies above its begin edge, so that cut faces the
        // viewer; on the right half the same holds for its end edge. A full circle has no cuts.
        if (!full && (p->m_begin >= pieQuarter || p->m_begin <= -pieQuarter))
            p->m_beginSide = pieRegion(QPolygon({a.first(), c, c + down, a.first() + down}), p->m_shiftX, p->m_shiftY);
        if (!full && p->m_end >= -pieQuarter && p->m_end <= pieQuarter)
            p->m_endSide = pieRegion(QPolygon({a.last(), c, c + down, a.last() + down}), p->m_shiftX, p->m_shiftY);
        if (p->m_end < 0) {
            // Negative angles are the lower half, where the rim is visible, so the band starts at
            // 3 o'clock at the earliest. It follows the arc and returns along the same points
            // moved down by the thickness: a slice from 1236 to -2880 shows the rim from 0 to
            // -2880.
            const int b = std::min(p->m_begin, 0);
            const QPolygon f = arcPoints(ellipse, b, p->m_end - b);
            QPolygon band = f;
            for (qsizetype k = f.size() - 1; k >= 0; --k)
                band.append(f.at(k) + down);
            p->m_front = pieRegion(band, p->m_shiftX, p->m_shiftY);
        }
        QPolygon top = a;
        if (!full)
            top.append(c);
        p->m_top = pieRegion(top, p->m_shiftX, p->m_shiftY);
    }
}

std::vector<int> CPieGraph::drawOrder() const
{
    std::vector<int> order;
    const int n = itemCount();
    if (n == 0)
        return order;
    // The slice across 12 o'clock is farthest away and comes first; on a shared boundary the
    // earlier one wins, and index 0 stands in when none matches.
    int back = 0;
    for (int k = 0; k < n; ++k) {
        const CPieGraphItem *p = pieItem(k);
        if (!p->m_hidden && p->m_begin >= pieQuarter && pieQuarter >= p->m_end) {
            back = k;
            break;
        }
    }
    auto arcOf = [this](int k) { return pieItem(k)->m_hidden ? 0LL : (long long)pieItem(k)->m_arc; };
    auto previous = [n](int k) { return k == 0 ? n - 1 : k - 1; };
    const CPieGraphItem *b = pieItem(back);
    int forward = back;
    int backward = back;
    // Each distance runs from 12 o'clock to the far end of the next slice on that side, and the
    // side with the shorter one is drawn next. For arcs 822, 822 and 4116 the back is 1; forward
    // 4320 against backward 1440 picks 0, then 4320 against 5556 picks 2.
    long long forwardDistance = std::llabs(pieQuarter - b->m_end) + (back + 1 < n ? arcOf(back + 1) : 0);
    long long backwardDistance = std::llabs(b->m_begin - pieQuarter) + arcOf(previous(back));
    order.push_back(back);
    for (int step = 0; step < n - 1; ++step) {
        const bool forwardOpen = forward + 1 < n;
        if (forwardOpen && forwardDistance < backwardDistance) {
            ++forward;
            order.push_back(forward);
            if (forward + 1 < n)
                forwardDistance += arcOf(forward + 1);
        } else {
            // Only this direction wraps round, from 0 to the last index. With n - 1 steps in
            // total, each index still appears once.
            backward = previous(backward);
            order.push_back(backward);
            backwardDistance += arcOf(previous(backward));
        }
    }
    return order;
}

void CPieGraph::fillRegion(QPainter &painter, const QRegion &region, const QColor &color)
{
    if (region.isEmpty())
        return;
    painter.save();
    // The clip and the rectangle are both in logical coordinates, so the scaling in drawShadow()
    // applies to them alike.
    painter.setClipRegion(region);
    painter.fillRect(region.boundingRect(), color);
    painter.restore();
}

void CPieGraph::drawShadow(QPainter &painter, const QSize &finalSize, int quality)
{
    if (m_shadowPasses <= 0 || finalSize.isEmpty())
        return;
    QImage silhouette(finalSize, QImage::Format_RGB32);
    silhouette.fill(Qt::white);
    {
        QPainter p(&silhouette);
        // The regions are in enlarged pixels while the silhouette has the final size. Scaling
        // before translating keeps the offsets in enlarged pixels too: 20 at quality 2 moves the
        // shadow by 10.
        p.scale(1.0 / quality, 1.0 / quality);
        p.translate(m_shadowX, m_thickness + m_shadowY);
        for (const auto &i : m_items) {
            const auto *item = static_cast<const CPieGraphItem *>(i.get());
            if (!item->m_hidden)
                fillRegion(p, item->m_top, pieShadowColor);
        }
    }
    QImage blurred;
    CConFilter().filterImageTwoPass(silhouette, blurred, CTwoPassKernelGrey5(), m_shadowPasses, Qt::white);
    // The picture is stretched over the whole window, so it would cover slices drawn before it.
    painter.drawImage(QRect(QPoint(0, 0), painter.window().size()), blurred);
}

void CPieGraph::drawZOrder(QPainter &painter, const QRect &ellipse)
{
    const std::vector<int> order = drawOrder();
    for (int k : order) {
        const CPieGraphItem *p = pieItem(k);
        if (p->m_hidden)
            continue;
        const QColor dark = darker(p->m_color, pieSideFactor);
        fillRegion(painter, p->m_beginSide, dark);
        fillRegion(painter, p->m_endSide, dark);
        fillRegion(painter, p->m_front, dark);
        // The top comes last to cover what the side walls and the rim have painted beneath it.
        fillRegion(painter, p->m_top, p->m_color);
    }
    if (order.empty())
        return;
    // A back slice reaching past 6 o'clock comes to the front again.
    const CPieGraphItem *back = pieItem(order.front());
    if (back->m_hidden || back->m_end >= -pieQuarter)
        return;
    fillRegion(painter, back->m_front, darker(back->m_color, pieSideFactor));
    const QPoint c(ellipse.left() + ellipse.width() / 2, ellipse.top() + ellipse.height() / 2);
    QPolygon front;
    if (back->m_arc == fullCircle) {
        front = arcPoints(ellipse, back->m_begin, -fullCircle);
    } else {
        // Just the part from 3 o'clock clockwise to the slice's end is painted again; repainting
        // the upper part would cover the slices drawn since.
        front = arcPoints(ellipse, 0, back->m_end);
        front.append(c);
    }
    fillRegion(painter, pieRegion(front, back->m_shiftX, back->m_shiftY), back->m_color);
}

QImage CPieGraph::getImage(int width, int height, int quality)
{
    if (width <= 0 || height <= 0)
        return QImage();
    const int q = std::max(quality, 1);
    // The steps read these fields directly, so they are enlarged in place and must be put back
    // before returning. The pass count stays as it is.
    const int saved[] = {m_thickness, m_explode, m_margin, m_shadowX, m_shadowY};
    if (quality > 1) {
        m_thickness *= q;
        m_explode *= q;
        m_margin *= q;
        m_shadowX *= q;
        m_shadowY *= q;
    }
    QImage picture(width * q, height * q, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        const QRect ellipse = fitView(QRect(0, 0, width * q, height * q));
        if (ellipse.width() > 0 && ellipse.height() > 0) {
            // hideItems() must follow the placeholder test and precede the arcs, or negative
            // values would enter the sum. The items it hides remain hidden after the drawing.
            const bool added = addPlaceholder();
            hideItems();
            computeArcs();
            computeAngles();
            computeShifts(ellipse.width(), ellipse.height());
            createPies(ellipse);
            drawShadow(painter, QSize(width, height), q);
            drawZOrder(painter, ellipse);
            // A placeholder that the caller had added beforehand is left in place.
            if (added)
                removePlaceholder();
        }
    }
    m_thickness = saved[0];
    m_explode = saved[1];
    m_margin = saved[2];
    m_shadowX = saved[3];
    m_shadowY = saved[4];
    if (q > 1)
        return picture.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return picture;
}

QPixmap CPieGraph::getPixmap(int width, int height, int quality)
{
    return QPixmap::fromImage(getImage(width, height, quality));
}
