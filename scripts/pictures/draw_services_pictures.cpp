// Draws the pictures of the services list: "servicerun_list.png" (a
// running service: a green gear wheel with a play mark) and
// "servicestop_list.png" (a stopped one: a grey wheel with a red stop
// mark). Run by scripts/draw-pictures into postadmin/services/images,
// listed in postadmin/services/servicesimages.qrc.
//
//   draw_services_pictures OUTPUT_FOLDER QRC_FILE

#include "PictureFiles.h"
#include "SmallPicture.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <functional>

namespace {

// A wheel of eight teeth around the centre (13, 13), with a hole.
void wheel(QPainter &p, const QColor &light, const QColor &dark)
{
    QPainterPath teeth;
    const double pi = std::acos(-1.0);
    for (int i = 0; i < 8; ++i) {
        const double a = i * pi / 4;
        QPainterPath tooth;
        tooth.addRect(-2.6, -12.5, 5.2, 6);
        QTransform t;
        t.translate(13, 13);
        t.rotate(a * 180 / pi);
        teeth.addPath(t.map(tooth));
    }
    QPainterPath body;
    body.addEllipse(QPointF(13, 13), 8.5, 8.5);
    QPainterPath hole;
    hole.addEllipse(QPointF(13, 13), 3.2, 3.2);
    const QPainterPath shape = teeth.united(body).subtracted(hole);
    QRadialGradient shade(QPointF(10, 9), 14);
    shade.setColorAt(0, light);
    shade.setColorAt(1, dark);
    p.setPen(QPen(dark.darker(150), 1.4));
    p.setBrush(shade);
    p.drawPath(shape);
}

// The mark in the lower right corner, on a round white-edged badge.
void badge(QPainter &p, const QColor &colour)
{
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(colour);
    p.drawEllipse(QPointF(23, 23), 8, 8);
}

void running(QPainter &p)
{
    wheel(p, QColor(0xb8, 0xe8, 0xa8), QColor(0x3a, 0x8a, 0x3a));
    badge(p, QColor(0x2e, 0x9b, 0x2e));
    QPainterPath play;
    play.moveTo(20.5, 18.5);
    play.lineTo(28, 23);
    play.lineTo(20.5, 27.5);
    play.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(play);
}

void stopped(QPainter &p)
{
    wheel(p, QColor(0xe0, 0xe0, 0xe0), QColor(0x80, 0x80, 0x80));
    badge(p, QColor(0xcc, 0x22, 0x22));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(19.5, 19.5, 7, 7));
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    return pictures::writeAll(argc, argv, {
        {QStringLiteral("servicerun_list.png"), pictures::small(running)},
        {QStringLiteral("servicestop_list.png"), pictures::small(stopped)},
    });
}
