// Draws the pictures of the fax device list: "faxdevicesanalog_list.png"
// (an analog modem: a grey box with a green line light and a phone cord)
// and "faxdevicesisdn_list.png" (an ISDN controller: a blue card with gold
// contacts), and "faxnumberemail_list.png" (a number / address mapping: a
// fax sheet and an envelope joined by a double arrow). Run by scripts/draw-pictures into postadmin/fax/images, listed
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

void numberEmail(QPainter &p)
{
    p.setPen(QPen(QColor(0x45, 0x4b, 0x55), 1.4));
    p.setBrush(QColor(0xff, 0xff, 0xff));
    p.drawRect(QRectF(2, 4, 11, 15));
    p.setPen(QPen(QColor(0x8a, 0x90, 0x99), 1));
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(4, 8 + i * 3), QPointF(11, 8 + i * 3));
    p.setPen(QPen(QColor(0x14, 0x3d, 0x78), 1.4));
    p.setBrush(QColor(0xf2, 0xd4, 0x7a));
    p.drawRect(QRectF(17, 15, 13, 10));
    p.drawLine(QPointF(17, 15), QPointF(23.5, 21));
    p.drawLine(QPointF(30, 15), QPointF(23.5, 21));
    p.setPen(QPen(QColor(0x2e, 0xa0, 0x3a), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 24), QPointF(14, 28));
    p.drawLine(QPointF(14, 28), QPointF(20, 28));
    p.drawLine(QPointF(17, 26), QPointF(20, 28));
    p.drawLine(QPointF(17, 30), QPointF(20, 28));
    p.drawLine(QPointF(8, 24), QPointF(8, 27));
    p.drawLine(QPointF(8, 24), QPointF(11, 24));
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    return pictures::writeAll(argc, argv, {
        {QStringLiteral("faxdevicesanalog_list.png"), pictures::small(analog)},
        {QStringLiteral("faxdevicesisdn_list.png"), pictures::small(isdn)},
        {QStringLiteral("faxnumberemail_list.png"), pictures::small(numberEmail)},
    });
}
