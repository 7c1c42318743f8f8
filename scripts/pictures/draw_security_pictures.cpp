// Draws the pictures of the security sections: "sslcertificatesrequest_list.png"
// (a certificate request: a sheet with a ribbon seal still open, and an
// orange question mark). Run by scripts/draw-pictures into
// postadmin/security/images, listed in postadmin/security/securityimages.qrc.
//
//   draw_security_pictures OUTPUT_FOLDER QRC_FILE

#include "PictureFiles.h"
#include "SmallPicture.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

namespace {

void request(QPainter &p)
{
    // The sheet.
    p.setPen(QPen(QColor(0x5a, 0x5a, 0x5a), 1.4));
    p.setBrush(QColor(0xfb, 0xfb, 0xf4));
    p.drawRect(QRectF(4, 3, 20, 26));
    p.setPen(QPen(QColor(0x9a, 0x9a, 0x9a), 1.2));
    for (int y = 8; y <= 16; y += 4)
        p.drawLine(QPointF(8, y), QPointF(20, y));
    // The open seal: a ring without its ribbons.
    p.setPen(QPen(QColor(0x1d, 0x4f, 0x9a), 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(8, 19, 7, 7));
    // The question mark.
    p.setPen(QPen(QColor(0xd9, 0x7a, 0x1a), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath mark;
    mark.moveTo(21, 17);
    mark.cubicTo(21, 12, 30, 12, 30, 17);
    mark.cubicTo(30, 20, 26, 20, 26, 24);
    p.drawPath(mark);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xd9, 0x7a, 0x1a));
    p.drawEllipse(QRectF(24.5, 27, 3, 3));
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    return pictures::writeAll(argc, argv, {
        {QStringLiteral("sslcertificatesrequest_list.png"), pictures::small(request)},
    });
}
