#pragma once

#include "GTimeGraphCalc.h"
#include "GraphPoint.h"

#include <QColor>
#include <QFrame>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

class QMenu;
class QPainter;

// The drawing surface of the traffic charts: time series of 64-bit points
// painted as coloured lines over a time axis and a value axis with grid
// lines, labels, a title and a one-row legend. Its popup redraws (through
// the window) and exports the chart as a PNG file.
class GWndTimeGraphInner : public QFrame
{
    Q_OBJECT

public:
    static constexpr int Lines = 10;

    explicit GWndTimeGraphInner(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

    void setTitle(const QString &title) { m_title = title; }
    QString title() const { return m_title; }
    // Grows the legend list with empty texts as needed.
    void setLegend(const QString &text, unsigned index);
    const QStringList &legends() const { return m_legends; }
    // Drops every series with its points and the legend texts; title,
    // palette, line settings and ranges stay.
    void clear();
    // A fixed value range (the two in ascending order, at least one unit);
    // 0 and 0 switch to the automatic range.
    void setMinMaxY(qint64 a, qint64 b);
    // Appends a point (divided by the sample period for traffic charts).
    void setXY(qint64 time, qint64 value, unsigned series);
    void setScale(int seconds) { m_scale = seconds; }
    int scale() const { return m_scale; }
    void setSample(int seconds, bool divide);
    int sample() const { return m_sample; }
    bool divides() const { return m_divide; }
    QColor &clrColor(unsigned index) { return m_palette[index % Lines]; }

    const std::vector<QList<GraphPoint>> &series() const { return m_series; }
    // The end of the time window: the latest point time (the creation time
    // while there was none).
    qint64 windowEnd() const { return m_windowEnd; }
    // The area of the chart under the window's size; -1 means to the edge.
    QPixmap getPixmap(int x, int y, int w, int h);
    QMenu *popup() const { return m_popup; }

    // Writes the chart as a PNG file (".png" appended unless the name ends
    // in it); false with a warning when the file cannot be written, and
    // false when the name with ".png" is another existing file that the
    // administrator chose not to replace.
    bool saveImage(const QString &fileName);

    // Where the canvas takes the current time from when it is created.
    using Clock = std::function<qint64()>;
    static void setClock(Clock clock);

    // The line settings the chart window reads and writes.
    std::array<bool, Lines> m_lineShown{};
    std::array<int, Lines> m_lineColor{};
    int m_timeZoneOffset = 0;
    bool m_serverTime = false;
    bool m_autoY = true;
    qint64 m_minY = 0;
    qint64 m_maxY = 0;

signals:
    void signalRefreshGraph();

public slots:
    // 1: redraw (through the window), 2: export.
    void slotPopupMenu(int id);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    virtual void drawContents(QPainter *painter);

private:
    // What one paint works with.
    struct Frame
    {
        GTimeGraphCalc::Layout layout;
        GTimeGraphCalc::ValueRange values;
        qint64 start = 0;
        qint64 end = 0;
        int labelWidth = 0;
        double pixelsPerSecond = 0;
        double pixelsPerValue = 0;
        qint64 timeGrid = 1;
        qint64 timeLabel = 1;
        QString timeFormat;
        qint64 valueGrid = 1;
        qint64 valueLabel = 1;
    };

    void computeMinMax();
    void drawXAxisInside(QPainter *p, Frame &f) const;
    void drawYAxisInside(QPainter *p, Frame &f) const;
    void drawXAxisOutside(QPainter *p, const Frame &f) const;
    void drawYAxisOutside(QPainter *p, const Frame &f) const;
    void drawData(QPainter *p, const Frame &f, const QList<GraphPoint> &points) const;
    void drawTitle(QPainter *p, const Frame &f) const;
    void drawLegend(QPainter *p, const Frame &f) const;
    void exportImage();

    std::vector<QList<GraphPoint>> m_series;
    QStringList m_legends;
    QString m_title;
    std::array<QColor, Lines> m_palette;
    int m_scale = 7200;
    qint64 m_windowEnd = 0;
    int m_sample = 20;
    bool m_divide = true;
    QMenu *m_popup = nullptr;
};
