#pragma once

#include <QColor>
#include <QImage>

// The small coloured box of a chart legend, placed in a picture of the
// mark's size by its alignments. A masked mark is transparent around the
// box.
class CMark
{
public:
    enum VAlignment { VTop = 0, VCenter = 1, VBottom = 2 };
    enum HAlignment { HLeft = 0, HCenter = 1, HRight = 2 };

    CMark(int width, int height, VAlignment vertical, HAlignment horizontal, bool masked, const QColor &background);

    // A w x h box filled with `fill`, outlined in `outline`, moved by
    // (dx, dy) from its aligned place.
    QImage getBox(int w, int h, const QColor &fill, const QColor &outline, int dx, int dy) const;
    // Where getBox() puts a box of that size.
    QRect boxRect(int w, int h, int dx, int dy) const;

private:
    int m_width;
    int m_height;
    VAlignment m_vertical;
    HAlignment m_horizontal;
    bool m_masked;
    QColor m_background;
};
