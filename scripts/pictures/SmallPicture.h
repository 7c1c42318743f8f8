// The 16 x 16 pictures of lists and buttons, drawn in a 32-unit box.
#pragma once

#include <QImage>
#include <QPainter>

#include <functional>

namespace pictures {

inline QImage small(const std::function<void(QPainter &)> &draw)
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(0.5, 0.5);
    draw(p);
    return image;
}

} // namespace pictures
