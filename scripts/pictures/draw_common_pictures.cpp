// Draws the status pictures many sections share: "circlestatus.png" (a
// green dot: on, running, valid), "circlewarning.png" (an amber dot with an
// exclamation mark), "permit.png" (a green tick) and "deny.png" (a red
// barred circle), and "invalidgifformat.png" (200 x 40: the stand-in for
// a web-mail logo whose bytes are no GIF). Run by scripts/draw-pictures, which writes them into the
// product's common images (postadmin/core/images, listed in
// postadmin/core/postadminimages.qrc). Sections use them; none draws its own.
//
//   draw_common_pictures OUTPUT_FOLDER QRC_FILE

#include "PictureFiles.h"
#include "SmallPicture.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <functional>

namespace {

void dot(QPainter &p, const QColor &light, const QColor &dark)
{
    QRadialGradient shade(QPointF(12, 11), 18);
    shade.setColorAt(0, light);
    shade.setColorAt(1, dark);
    p.setPen(QPen(dark.darker(140), 1.6));
    p.setBrush(shade);
    p.drawEllipse(QPointF(16, 16), 12.5, 12.5);
}

QPen stroke(const QColor &colour, double width)
{
    QPen pen(colour, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

void circleStatus(QPainter &p)
{
    dot(p, QColor(0x9c, 0xe6, 0x8a), QColor(0x2e, 0x8b, 0x2e));
}

void circleWarning(QPainter &p)
{
    dot(p, QColor(0xff, 0xe0, 0x8a), QColor(0xd9, 0x8a, 0x00));
    p.setPen(stroke(Qt::white, 4));
    p.drawLine(QPointF(16, 8.5), QPointF(16, 18));
    p.drawPoint(QPointF(16, 23.5));
}

void permit(QPainter &p)
{
    p.setPen(stroke(QColor(0x1f, 0x7a, 0x1f), 6));
    QPainterPath tick;
    tick.moveTo(5, 17);
    tick.lineTo(12.5, 25);
    tick.lineTo(27, 7);
    p.drawPath(tick);
}

void deny(QPainter &p)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(stroke(QColor(0xc6, 0x1e, 0x1e), 4.5));
    p.drawEllipse(QPointF(16, 16), 12, 12);
    p.drawLine(QPointF(7.5, 24.5), QPointF(24.5, 7.5));
}

// A grey box with a red barred circle and the words saying the logo is no
// GIF picture.
QImage invalidGif()
{
    QImage image(200, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0xf4, 0xf4, 0xf4));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x9a, 0x9a, 0x9a), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, 199, 39));
    p.translate(4, 4);
    deny(p);
    p.resetTransform();
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    p.setFont(font);
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.drawText(QRect(42, 2, 154, 36), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
               QStringLiteral("Invalid image format\n(not a GIF picture)"));
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString folder = pictures::outputFolder(argc, argv);
    if (folder.isEmpty())
        return 2;
    QStringList names;
    const bool ok = pictures::save(pictures::small(circleStatus), folder, QStringLiteral("circlestatus.png"), &names)
        && pictures::save(pictures::small(circleWarning), folder, QStringLiteral("circlewarning.png"), &names)
        && pictures::save(pictures::small(permit), folder, QStringLiteral("permit.png"), &names)
        && pictures::save(pictures::small(deny), folder, QStringLiteral("deny.png"), &names)
        && pictures::save(invalidGif(), folder, QStringLiteral("invalidgifformat.png"), &names);
    if (!ok || !pictures::writeQrc(QString::fromLocal8Bit(argv[2]), folder, names))
        return 1;
    std::printf("draw_common_pictures: %d pictures\n", int(names.size()));
    return 0;
}
