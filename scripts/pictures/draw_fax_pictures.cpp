// Draws the pictures of the fax device list: "faxdevicesanalog_list.png"
// (an analog modem: a grey box with a green line light and a phone cord)
// and "faxdevicesisdn_list.png" (an ISDN controller: a blue card with gold
// contacts). Run by scripts/draw-pictures into postadmin/fax/images, listed
// in postadmin/fax/faximages.qrc.
//
//   draw_fax_pictures OUTPUT_FOLDER QRC_FILE

#include "PictureFiles.h"
#include "SmallPicture.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

namespace {

void analog(QPainter &p)
{
    p.setPen(QPen(QColor(0x45, 0x4b, 0x55), 1.6));
    p.setBrush(QColor(0xd4, 0xd8, 0xde));
    p.drawRoundedRect(QRectF(3, 12, 24, 12), 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2e, 0xa0, 0x3a));
    p.drawEllipse(QRectF(7, 16, 4, 4));
    p.setBrush(QColor(0xe0, 0x9a, 0x1c));
    p.drawEllipse(QRectF(13, 16, 4, 4));
    p.setPen(QPen(QColor(0x1d, 0x4f, 0x9a), 2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath cord;
    cord.moveTo(27, 18);
    cord.cubicTo(31, 18, 31, 26, 27, 28);
    cord.cubicTo(24, 30, 22, 30, 20, 29);
    p.drawPath(cord);
}

void isdn(QPainter &p)
{
    p.setPen(QPen(QColor(0x14, 0x3d, 0x78), 1.6));
    p.setBrush(QColor(0x3f, 0x7f, 0xd0));
    p.drawRect(QRectF(3, 7, 26, 16));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1c, 0x2a, 0x3a));
    p.drawRect(QRectF(9, 11, 8, 8));
    p.setBrush(QColor(0xd9, 0xb0, 0x3a));
    for (int i = 0; i < 6; ++i)
        p.drawRect(QRectF(6 + i * 4, 23, 2.5, 5));
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    return pictures::writeAll(argc, argv, {
        {QStringLiteral("faxdevicesanalog_list.png"), pictures::small(analog)},
        {QStringLiteral("faxdevicesisdn_list.png"), pictures::small(isdn)},
    });
}
