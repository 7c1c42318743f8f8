// The blue envelope that the mail lists' pictures start from, in the
// 32-unit box of SmallPicture.h.
#pragma once

#include <QPainter>
#include <QPainterPath>

namespace pictures {

inline void envelope(QPainter &p)
{
    p.setPen(QPen(QColor(0x1d, 0x4f, 0x9a), 1.6));
    p.setBrush(QColor(0xdc, 0xe9, 0xfa));
    p.drawRect(QRectF(2, 6, 22, 16));
    QPainterPath flap;
    flap.moveTo(2, 6);
    flap.lineTo(13, 15);
    flap.lineTo(24, 6);
    p.setBrush(Qt::NoBrush);
    p.drawPath(flap);
}

} // namespace pictures
