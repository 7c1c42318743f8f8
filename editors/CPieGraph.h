#pragma once

#include "CGraph1.h"

#include <QPolygon>
#include <QRect>

class CPieGraphItem;
class QPainter;

// A three-dimensional pie: slices pushed out from the centre, a darker
// side band and a soft grey shadow, drawn at `quality` times the picture's
// size and scaled down smoothly. Angles are in 1/16 degree (5760 the full
// circle), counter-clockwise from 3 o'clock; doubles become pixels by
// truncation toward zero.
class CPieGraph : public CGraph1
{
public:
    static constexpr int fullCircle = 5760;
    enum DesignEnum { DesignPlain = 0, DesignReport = 1 };

    CPieGraph();
    ~CPieGraph() override;

    bool addItem(long long value, const QColor &color, const QString &text) override;
    QPixmap getPixmap(int width, int height, int quality) override;
    // The same picture as an image (needs no window system).
    QImage getImage(int width, int height, int quality);

    void setDesign(DesignEnum design);
    // The offsets are kept only with at least one pass.
    void setShadow(int passes, int dx, int dy);

    CPieGraphItem *pieItem(int index) const;

    int thickness() const { return m_thickness; }
    int explode() const { return m_explode; }
    int margin() const { return m_margin; }
    int shadowPasses() const { return m_shadowPasses; }
    int shadowX() const { return m_shadowX; }
    int shadowY() const { return m_shadowY; }

    // The steps of a drawing, public for their own checks.
    // A grey placeholder item when the positive values sum to 0; true when
    // one was added (it is removed again by removePlaceholder()).
    bool addPlaceholder();
    void removePlaceholder();
    bool hasPlaceholder() const { return m_placeholder != nullptr; }
    // The rectangle of the pie's top ellipse within `view`.
    QRect fitView(const QRect &view) const;
    // Arc lengths of the visible items; the rounding difference goes to the
    // largest item.
    void computeArcs();
    // Begin and end angles: clockwise from 9 o'clock in insertion order.
    void computeAngles();
    // How far each slice is pushed out for a top ellipse of this size.
    void computeShifts(int width, int height);
    // The item indexes back to front.
    std::vector<int> drawOrder() const;
    // The points of an ellipse arc from `begin` over `length` (negative:
    // clockwise), one per 1/16 degree, repeated points left out.
    static QPolygon arcPoints(const QRect &ellipse, int begin, int length);

private:
    void createPies(const QRect &ellipse);
    void drawShadow(QPainter &painter, const QSize &finalSize, int quality);
    void drawZOrder(QPainter &painter, const QRect &ellipse);
    static void fillRegion(QPainter &painter, const QRegion &region, const QColor &color);

    int m_thickness = 0;
    int m_explode = 0;
    int m_shadowPasses = 0;
    int m_shadowX = 0;
    int m_shadowY = 0;
    CGraph1Item *m_placeholder = nullptr;
};
