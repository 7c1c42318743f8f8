// Draws the arrows of the statistics page: "statistics_up.png" and
// "statistics_down.png", 15 x 15 black triangles on a transparent
// background that move the report's selected section. Run by
// scripts/draw-pictures into postadmin/statistics/images, listed in
// postadmin/statistics/statisticsimages.qrc.
//
//   draw_statistics_pictures OUTPUT_FOLDER QRC_FILE

#include "PictureFiles.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPolygonF>

namespace {

QImage arrow(bool up)
{
    QImage image(15, 15, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    const QPolygonF triangle = up ? QPolygonF({QPointF(7.5, 3), QPointF(14, 12), QPointF(1, 12)})
                                  : QPolygonF({QPointF(1, 3), QPointF(14, 3), QPointF(7.5, 12)});
    p.drawPolygon(triangle);
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    return pictures::writeAll(argc, argv, {
        {QStringLiteral("statistics_up.png"), arrow(true)},
        {QStringLiteral("statistics_down.png"), arrow(false)},
    });
}
