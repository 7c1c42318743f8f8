// Draws the picture of the antivirus section's integrated engine,
// "avirshield.png": a blue shield with a white tick, 48 x 48. Run by
// scripts/draw-pictures into postadmin/antivirus/images, listed in
// postadmin/antivirus/antivirusimages.qrc.
//
//   draw_antivirus_pictures OUTPUT_FOLDER QRC_FILE

#include "PictureFiles.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

QImage shield()
{
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    QPainterPath outline;
    outline.moveTo(24, 3);
    outline.cubicTo(30, 7, 36, 8, 42, 8);
    outline.cubicTo(42, 26, 36, 38, 24, 45);
    outline.cubicTo(12, 38, 6, 26, 6, 8);
    outline.cubicTo(12, 8, 18, 7, 24, 3);
    outline.closeSubpath();
    QLinearGradient shade(QPointF(6, 3), QPointF(42, 45));
    shade.setColorAt(0, QColor(0x6f, 0xa8, 0xe8));
    shade.setColorAt(1, QColor(0x1d, 0x4f, 0x9a));
    p.setPen(QPen(QColor(0x12, 0x33, 0x66), 2));
    p.setBrush(shade);
    p.drawPath(outline);

    QPainterPath tick;
    tick.moveTo(15, 24);
    tick.lineTo(21.5, 31);
    tick.lineTo(34, 16);
    p.setPen(QPen(Qt::white, 4.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    return pictures::writeAll(argc, argv, {
        {QStringLiteral("avirshield.png"), shield()},
    });
}
