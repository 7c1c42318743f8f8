// Draws the pictures of the status lists: "mailqueue_list.png" (a queued
// message: an envelope with a clock) and "deliverytask_list.png" (a message
// on its way: an envelope with a green arrow to the right). Run by
// scripts/draw-pictures into postadmin/status/images, listed in
// postadmin/status/statusimages.qrc.
//
//   draw_status_pictures OUTPUT_FOLDER QRC_FILE

#include "EnvelopePicture.h"
#include "PictureFiles.h"
#include "SmallPicture.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

namespace {

void queued(QPainter &p)
{
    pictures::envelope(p);
    p.setPen(QPen(QColor(0x7a, 0x4a, 0x0e), 1.6));
    p.setBrush(QColor(0xff, 0xe0, 0x8a));
    p.drawEllipse(QRectF(16, 16, 14, 14));
    p.drawLine(QPointF(23, 23), QPointF(23, 18.5));
    p.drawLine(QPointF(23, 23), QPointF(26.5, 25));
}

void delivering(QPainter &p)
{
    pictures::envelope(p);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2e, 0x9b, 0x2e));
    QPainterPath arrow;
    arrow.moveTo(14, 21);
    arrow.lineTo(22, 21);
    arrow.lineTo(22, 17);
    arrow.lineTo(31, 24);
    arrow.lineTo(22, 31);
    arrow.lineTo(22, 27);
    arrow.lineTo(14, 27);
    arrow.closeSubpath();
    p.drawPath(arrow);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    return pictures::writeAll(argc, argv, {
        {QStringLiteral("mailqueue_list.png"), pictures::small(queued)},
        {QStringLiteral("deliverytask_list.png"), pictures::small(delivering)},
    });
}
