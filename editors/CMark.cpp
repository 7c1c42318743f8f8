/*
 * Paints a legend box into a picture of the mark's fixed size: boxRect() finds the place, getBox()
 * fills and outlines it, and a masked mark then has its surroundings cleared.
 */
#include "CMark.h"

#include <QPainter>

CMark::CMark(int width, int height, VAlignment vertical, HAlignment horizontal, bool masked, const QColor &background)
    : m_width(width), m_height(height), m_vertical(vertical), m_horizontal(horizontal), m_masked(masked),
      m_background(background)
{
}

QRect CMark::boxRect(int w, int h, int dx, int dy) const
{
    // In a mark 16 wide, a box 10 wide starts at 3 when centred and at 6 when right-aligned; dx is
    // added afterwards.
    int x = 0;
    if (m_horizontal == HCenter)
        x = (m_width - w) / 2;
    else if (m_horizontal == HRight)
        x = m_width - w;
    int y = 0;
    if (m_vertical == VCenter)
        y = (m_height - h) / 2;
    else if (m_vertical == VBottom)
        y = m_height - h;
    return QRect(x + dx, y + dy, w, h);
}

QImage CMark::getBox(int w, int h, const QColor &fill, const QColor &outline, int dx, int dy) const
{
    if (m_width <= 0 || m_height <= 0)
        return QImage();
    QImage image(m_width, m_height, QImage::Format_ARGB32);
    image.fill(m_background);
    const QRect box = boxRect(w, h, dx, dy);
    if (w > 0 && h > 0) {
        QPainter p(&image);
        // The outline on the box's outer pixels: the box covers exactly w x h.
        p.fillRect(box, fill);
        p.setPen(outline);
        p.setBrush(Qt::NoBrush);
        p.drawRect(box.adjusted(0, 0, -1, -1));
    }
    if (m_masked) {
        // The painter has ended with its block, so the rows can be written directly. A box moved
        // wholly outside leaves the mark fully transparent.
        const QRect inside = box.intersected(image.rect());
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if (!inside.contains(x, y))
                    line[x] = qRgba(0, 0, 0, 0);
        }
    }
    return image;
}
