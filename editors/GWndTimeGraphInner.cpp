/*
 * Paints time series as coloured lines over a time axis and a value axis, and exports the picture
 * as PNG. The setters only store state and schedule no repaint. Each paint runs drawContents,
 * which gathers layout, scales and grid steps in a Frame. Order matters there: computeMinMax
 * settles the time window and value range, the two Inside methods choose the grid steps and draw
 * into an off-screen image, and the Outside methods reuse those steps for ticks and labels on top
 * of that image.
 */
#include "GWndTimeGraphInner.h"

#include "UtDialogs.h"
#include "UtKontainer.h"

#include <QAction>
#include <QDateTime>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <limits>

namespace {

const QColor g_clrTitle(0, 0, 0);
const QColor g_clrLegend(0, 0, 0);
const QColor g_clrAxis(0, 0, 0);
// Grid lines that carry a label use this darker grey, the ones between them the lighter grey
// below.
const QColor g_clrMinorLines(160, 160, 160);
const QColor g_clrMinorMinorLines(224, 224, 224);
const QColor g_clrBack(255, 255, 255);

// One clock shared by all canvases. The constructor reads it once, so replacing it affects only
// canvases created afterwards.
GWndTimeGraphInner::Clock &canvasClock()
{
    static GWndTimeGraphInner::Clock clock = [] { return QDateTime::currentSecsSinceEpoch(); };
    return clock;
}

// The size of a text laid out left and top aligned in a 500 x 20 box.
QSize textBox(const QFontMetrics &metrics, const QString &text)
{
    // The box only guides the layout; a long text can give a width above 500.
    return metrics.boundingRect(QRect(0, 0, 500, 20), Qt::AlignLeft | Qt::AlignTop, text).size();
}

} // namespace

GWndTimeGraphInner::GWndTimeGraphInner(QWidget *parent, Qt::WindowFlags flags)
    : QFrame(parent, flags)
{
    setObjectName(QStringLiteral("GWndTimeGraphInner"));
    m_lineShown.fill(true);
    for (int i = 0; i < Lines; ++i)
        m_lineColor[size_t(i)] = i;
    m_palette = {QColor(0, 0, 128),   QColor(255, 102, 0), QColor(0, 128, 128),   QColor(152, 152, 152),
                 QColor(51, 204, 204), QColor(128, 0, 128), QColor(255, 204, 153), QColor(0, 255, 0),
                 QColor(0, 0, 255),   QColor(204, 153, 255)};
    // Stands in as the end of the time axis until computeMinMax finds a point.
    m_windowEnd = canvasClock()();
    m_popup = new QMenu(this);
    // The action data are the ids slotPopupMenu switches on, so both places must change together.
    m_popup->addAction(tr("&Redraw"))->setData(1);
    m_popup->addAction(tr("&Copy to file..."))->setData(2);
}

void GWndTimeGraphInner::setClock(Clock clock)
{
    // An empty function restores the system clock, because calling an empty std::function in the
    // constructor would throw.
    canvasClock() = clock ? std::move(clock) : Clock([] { return QDateTime::currentSecsSinceEpoch(); });
}

void GWndTimeGraphInner::setLegend(const QString &text, unsigned index)
{
    // Setting index 2 on an empty list first appends three empty texts, so the assignment below
    // stays in range.
    while (m_legends.size() <= qsizetype(index))
        m_legends.append(QString());
    m_legends[index] = text;
}

void GWndTimeGraphInner::clear()
{
    // The window end is not reset, so a chart left empty keeps the time axis of its last points.
    m_series.clear();
    m_legends.clear();
}

void GWndTimeGraphInner::setMinMaxY(qint64 a, qint64 b)
{
    // Only the pair 0 and 0 means automatic. Otherwise 100 and 20 are stored as 20 to 100, and 5
    // and 5 become 5 to 6 so that the range has some height.
    m_autoY = a == 0 && b == 0;
    if (a < b) {
        m_minY = a;
        m_maxY = b;
    } else if (a == b) {
        m_minY = a;
        m_maxY = m_autoY ? b : a + 1;
    } else {
        m_minY = b;
        m_maxY = a;
    }
}

void GWndTimeGraphInner::setXY(qint64 time, qint64 value, unsigned series)
{
    if (m_series.size() <= series)
        m_series.resize(size_t(series) + 1);
    // The division happens as the point is stored, so setSample must be called before the points
    // arrive; a later change does not rescale them. It is an integer division: 50 with a period of
    // 20 is stored as 2. A period of 0 stores the value unchanged.
    if (m_divide && m_sample != 0)
        value /= m_sample;
    m_series[series].append(GraphPoint{time, value});
}

void GWndTimeGraphInner::setSample(int seconds, bool divide)
{
    m_sample = seconds;
    m_divide = divide;
}

QPixmap GWndTimeGraphInner::getPixmap(int x, int y, int w, int h)
{
    // grab renders through paintEvent, so an export shows the current data and settings even
    // without a pending repaint.
    return grab(QRect(x, y, w, h));
}

void GWndTimeGraphInner::slotPopupMenu(int id)
{
    if (id == 1) {
        // Slots connected directly have run before the repaint is scheduled, so it shows what they
        // changed.
        emit signalRefreshGraph();
        update();
    } else if (id == 2) {
        exportImage();
    }
}

void GWndTimeGraphInner::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::RightButton)
        return;
    if (QAction *chosen = UtDialogs::popup(m_popup, event->globalPosition().toPoint()))
        slotPopupMenu(chosen->data().toInt());
}

void GWndTimeGraphInner::exportImage()
{
    const QString name =
        UtDialogs::getSaveFileName(this, tr("Save as..."), QString(), tr("PNG Image (*.png)"));
    if (name.isEmpty())
        return;
    saveImage(name);
}

bool GWndTimeGraphInner::saveImage(const QString &fileName)
{
    QString name = fileName;
    // The test is case-sensitive: "chart.PNG" becomes "chart.PNG.png".
    if (!name.endsWith(QLatin1String(".png")))
        name += QLatin1String(".png");
    const QString caption = kont()->loadString(QLatin1String(utKontCaption));
    // The dialog asked about the name chosen, not about the one with .png.
    if (!UtDialogs::mayReplace(this, caption, fileName, name))
        return false;
    const QImage image = getPixmap(0, 0, -1, -1).toImage();
    if (image.save(name, "PNG"))
        return true;
    UtDialogs::warning(this, caption, tr("Cannot write file '%1'.").arg(UtDialogs::escape(name)));
    return false;
}

void GWndTimeGraphInner::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    drawContents(&painter);
}

// Works in two passes, since the window's start depends on the latest time over all series. Hidden
// lines count as well, for both the window and the range.
void GWndTimeGraphInner::computeMinMax()
{
    bool any = false;
    qint64 end = std::numeric_limits<qint64>::min();
    for (const QList<GraphPoint> &points : m_series) {
        for (const GraphPoint &point : points) {
            end = qMax(end, point.time);
            any = true;
        }
    }
    if (any)
        m_windowEnd = end;
    // A fixed range stays as set, but the window end above has already been moved.
    if (!m_autoY)
        return;
    const qint64 start = m_windowEnd - m_scale;
    bool first = true;
    for (const QList<GraphPoint> &points : m_series) {
        for (const GraphPoint &point : points) {
            if (point.time < start)
                continue;
            if (first) {
                m_minY = point.value;
                // The extra unit keeps a flat series from giving an empty range: 7 alone gives 7
                // to 8, and 7 followed by 3 gives 3 to 8. With no point in the window the previous
                // range stays.
                m_maxY = point.value + 1;
                first = false;
            } else {
                m_minY = qMin(m_minY, point.value);
                m_maxY = qMax(m_maxY, point.value);
            }
        }
    }
}

void GWndTimeGraphInner::drawContents(QPainter *painter)
{
    QImage image(size(), QImage::Format_RGB32);
    image.fill(g_clrBack);
    QPainter inner(&image);
    inner.setBackground(g_clrBack);
    inner.setPen(g_clrAxis);
    inner.setBrush(Qt::SolidPattern);
    inner.setFont(font());

    Frame f;
    const QRect contents = contentsRect();
    // This first layout assumes labels of no width and serves only the size check and background.
    // The real label width depends on the value range, so the layout is computed again once that
    // is known.
    f.layout = GTimeGraphCalc::layout(contents.size(), 0);
    const QRect chart(contents.topLeft(), QSize(f.layout.width, f.layout.height));
    painter->fillRect(chart, palette().window());
    if (f.layout.tooSmall) {
        painter->setPen(palette().color(QPalette::WindowText));
        painter->drawText(chart, Qt::AlignCenter, tr("Area too small."));
        return;
    }

    computeMinMax();
    f.end = m_windowEnd;
    f.start = m_windowEnd - m_scale;
    f.values = GTimeGraphCalc::valueRange(m_minY, m_maxY, m_autoY);
    const int chars = GTimeGraphCalc::valueLabelChars(f.values);
    f.labelWidth = fontMetrics().horizontalAdvance(QString(chars, QLatin1Char('0')));
    f.layout = GTimeGraphCalc::layout(contents.size(), f.labelWidth);
    // At least one second, so that a scale of 0 does not divide by zero; the value range below is
    // guarded the same way. A span of 7200 seconds on 720 pixels gives 0.1 pixels per second.
    const qint64 span = qMax<qint64>(f.end - f.start, 1);
    f.pixelsPerSecond = double(f.layout.plotWidth) / double(span);
    f.pixelsPerValue = double(f.layout.plotHeight) / double(qMax<qint64>(f.values.upper - f.values.lower, 1));

    drawXAxisInside(&inner, f);
    drawYAxisInside(&inner, f);
    const int width = GTimeGraphCalc::lineWidth(f.layout);
    for (size_t i = 0; i < m_series.size(); ++i) {
        const size_t line = i % Lines;
        if (!m_lineShown[line])
            continue;
        QPen pen(clrColor(unsigned(m_lineColor[line])), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        inner.setPen(pen);
        drawData(&inner, f, m_series[i]);
    }
    inner.end();

    // The image is opaque, so the labels, title and legend must be drawn after it.
    painter->drawImage(0, 0, image);
    drawXAxisOutside(painter, f);
    drawYAxisOutside(painter, f);
    drawTitle(painter, f);
    drawLegend(painter, f);
}

// Besides drawing, fills in the time format and the grid and label steps of the frame, which
// drawXAxisOutside needs.
void GWndTimeGraphInner::drawXAxisInside(QPainter *p, Frame &f) const
{
    const GTimeGraphCalc::TimeAxis axis = GTimeGraphCalc::timeAxis(f.end - f.start);
    // The format text itself is measured as a sample label; half its width is added as spacing.
    const int spacing = int(1.5 * textBox(p->fontMetrics(), axis.format).width());
    f.timeFormat = axis.format;
    f.timeLabel = GTimeGraphCalc::timeLabelStep(axis, f.pixelsPerSecond, spacing);
    f.timeGrid = GTimeGraphCalc::timeGridStep(axis, f.pixelsPerSecond);
    const int top = 40;
    // Runs backwards from the end and stops before the start, where the axis line stands. With a
    // grid of 300, a first line at 900 and a start of 0 it draws 900, 600 and 300. The step must
    // be positive or the loop would not end.
    for (qint64 t = GTimeGraphCalc::floorToMultiple(f.end, f.timeGrid); t > f.start; t -= f.timeGrid) {
        const int x = int(double(t - f.start) * f.pixelsPerSecond + f.layout.originX);
        const bool labelled =
            GTimeGraphCalc::isLabelledTime(t, f.timeGrid, f.timeLabel, m_serverTime, m_timeZoneOffset);
        p->setPen(labelled ? g_clrMinorLines : g_clrMinorMinorLines);
        p->drawLine(x, f.layout.originY - 1, x, top);
    }
}

// Sets the value grid and label steps that drawYAxisOutside uses to place its ticks on the same
// lines.
void GWndTimeGraphInner::drawYAxisInside(QPainter *p, Frame &f) const
{
    p->save();
    p->setClipRect(QRect(0, 0, f.layout.width, f.layout.height));
    const int spacing = int(1.5 * textBox(p->fontMetrics(), QStringLiteral("012")).height());
    f.valueLabel = GTimeGraphCalc::valueLabelStep(f.values.step, f.pixelsPerValue, spacing);
    f.valueGrid = GTimeGraphCalc::valueGridStep(f.values.step, f.pixelsPerValue);
    const GTimeGraphCalc::Layout &l = f.layout;
    for (qint64 v = f.values.lower; v <= f.values.upper; v += f.valueGrid) {
        const int y = int(l.originY - double(v - f.values.lower) * f.pixelsPerValue);
        // Labelled values are multiples of the label step counted from zero, not from the lower
        // bound: with a lower bound of 20, a grid of 10 and a label step of 50 they are 50, 100
        // and so on.
        p->setPen(v % f.valueLabel == 0 ? g_clrMinorLines : g_clrMinorMinorLines);
        p->drawLine(l.originX + 1, y, l.originX + l.plotWidth, y);
        // Near the largest 64-bit value the next step would overflow, so the loop ends here
        // instead.
        if (v > std::numeric_limits<qint64>::max() - f.valueGrid)
            break;
    }
    p->restore();
}

void GWndTimeGraphInner::drawXAxisOutside(QPainter *p, const Frame &f) const
{
    const GTimeGraphCalc::Layout &l = f.layout;
    p->setPen(g_clrAxis);
    const int consoleOffset = QDateTime::currentDateTime().offsetFromUtc();
    for (qint64 t = GTimeGraphCalc::floorToMultiple(f.end, f.timeGrid); t > f.start; t -= f.timeGrid) {
        // A grid line exactly at the window's end gets no tick or label.
        if (t >= f.end
            || !GTimeGraphCalc::isLabelledTime(t, f.timeGrid, f.timeLabel, m_serverTime, m_timeZoneOffset))
            continue;
        const int x = int(double(t - f.start) * f.pixelsPerSecond + l.originX);
        p->drawLine(x, l.originY, x, l.originY + 3);
        // The label is formatted in the local time of this machine, so server time is shown by
        // shifting the seconds beforehand.
        const qint64 shown =
            m_serverTime ? GTimeGraphCalc::serverLabelTime(t, consoleOffset, m_timeZoneOffset) : t;
        // Both corners belong to the rectangle, which makes it 100 x 20 pixels centred on the
        // tick.
        p->drawText(QRect(QPoint(x - 50, l.originY + 5), QPoint(x + 49, l.originY + 24)), Qt::AlignCenter,
                    QDateTime::fromSecsSinceEpoch(shown).toString(f.timeFormat));
    }
    p->drawLine(l.originX, 40, l.originX, l.originY);
    p->drawLine(l.originX, l.originY, l.originX + l.plotWidth, l.originY);
}

void GWndTimeGraphInner::drawYAxisOutside(QPainter *p, const Frame &f) const
{
    const GTimeGraphCalc::Layout &l = f.layout;
    p->setPen(g_clrAxis);
    for (qint64 v = f.values.lower; v <= f.values.upper; v += f.valueGrid) {
        if (v % f.valueLabel == 0) {
            const int y = int(l.originY - double(v - f.values.lower) * f.pixelsPerValue);
            p->drawLine(l.originX, y, l.originX - 3, y);
            // The box ends five pixels left of the axis, clear of the three-pixel tick.
            p->drawText(QRect(l.originX - f.labelWidth - 5, y - 10, f.labelWidth, 20),
                        Qt::AlignRight | Qt::AlignVCenter, GTimeGraphCalc::valueLabel(v));
        }
        if (v > std::numeric_limits<qint64>::max() - f.valueGrid)
            break;
    }
    p->drawLine(l.originX + l.plotWidth, 40, l.originX + l.plotWidth, l.originY + 1);
    p->drawLine(l.originX, 40, l.originX, l.originY);
    p->drawLine(l.originX, l.originY, l.originX + l.plotWidth, l.originY);
}

// Collects points into runs and draws each run as one polyline, starting a new one at a gap.
// Points are taken in the order they were added, so they must arrive sorted by time.
void GWndTimeGraphInner::drawData(QPainter *p, const Frame &f, const QList<GraphPoint> &points) const
{
    const GTimeGraphCalc::Layout &l = f.layout;
    p->save();
    // Cuts off values outside a fixed range, which would otherwise run over the title and legend.
    p->setClipRect(QRect(QPoint(l.originX + 1, l.originY - l.plotHeight + 1),
                         QPoint(l.originX + l.plotWidth - 1, l.originY - 1)));
    QList<QPoint> run;
    const auto flush = [&] {
        // A point with gaps on both sides forms a run of one and is not drawn.
        if (run.size() > 1)
            p->drawPolyline(run.constData(), int(run.size()));
        run.clear();
    };
    qint64 previous = 0;
    for (const GraphPoint &point : points) {
        const qint64 dt = point.time - f.start;
        if (GTimeGraphCalc::isGap(dt, previous, m_sample))
            flush();
        // Updated before the skip below, so that the first point inside the window is compared
        // with its true predecessor.
        previous = dt;
        if (dt <= 0)
            continue;
        const QPoint at(int(double(dt) * f.pixelsPerSecond + l.originX),
                        int(l.originY - double(point.value - f.values.lower) * f.pixelsPerValue));
        // Points on one pixel add nothing to the line.
        if (!run.isEmpty() && run.constLast() == at)
            continue;
        run.append(at);
    }
    // No gap follows the last run, so it is drawn here.
    flush();
    p->restore();
}

void GWndTimeGraphInner::drawTitle(QPainter *p, const Frame &f) const
{
    QFont bold = font();
    bold.setWeight(QFont::Bold);
    bold.setPointSize(12);
    p->setFont(bold);
    p->setPen(g_clrTitle);
    // The point gives the text's baseline, which keeps the title above the plot's top at 40.
    p->drawText(QPoint(f.labelWidth + 10, 25), m_title);
}

void GWndTimeGraphInner::drawLegend(QPainter *p, const Frame &f) const
{
    QFont normal = font();
    normal.setWeight(QFont::Normal);
    normal.setPointSize(10);
    p->setFont(normal);
    p->setPen(g_clrLegend);
    const QFontMetrics metrics(normal);
    int offset = 0;
    for (qsizetype i = 0; i < m_legends.size(); ++i) {
        // The same wrap as for the series, so entry i shows the colour of series i. Hidden lines
        // keep their entry.
        const int slot = m_lineColor[size_t(i % Lines)];
        p->setBrush(m_palette[size_t(slot) % Lines]);
        // The outline covers 14 x 14 pixels.
        p->drawRect(offset + f.labelWidth + 10, f.layout.originY + 28, 13, 13);
        const QRect box(offset + f.labelWidth + 32, f.layout.originY + 25, 500, 20);
        p->drawText(box, Qt::AlignLeft | Qt::AlignVCenter, m_legends.at(i));
        // Text starts 22 pixels right of its swatch's left edge, so adding 30 leaves 8 pixels
        // before the next swatch.
        offset += textBox(metrics, m_legends.at(i)).width() + 30;
    }
}
