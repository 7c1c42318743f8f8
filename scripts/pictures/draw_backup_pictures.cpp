// Draws the pictures of the backup section: "backupschedule_list.png" (a
// schedule entry: a calendar sheet with a clock), "directory.png" (a
// folder of the server's directory browser) and "updirectory.png" (the
// entry one level up: a folder with an upward arrow). Run by
// scripts/draw-pictures into postadmin/backup/images, listed in
// postadmin/backup/backupimages.qrc.
//
//   draw_backup_pictures OUTPUT_FOLDER QRC_FILE

#include "PictureFiles.h"
#include "SmallPicture.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

namespace {

void schedule(QPainter &p)
{
    // The sheet with its red heading and two rows of days.
    p.setPen(QPen(QColor(0x50, 0x50, 0x60), 1.5));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(2, 4, 22, 22), 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xc8, 0x30, 0x30));
    p.drawRect(QRectF(2.8, 4.8, 20.4, 5));
    p.setBrush(QColor(0x90, 0x90, 0xa0));
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col)
            p.drawRect(QRectF(5 + col * 4.5, 13 + row * 4, 2.5, 2.5));
    }
    // The clock in the corner.
    p.setPen(QPen(QColor(0x20, 0x50, 0x90), 1.6));
    p.setBrush(QColor(0xdd, 0xea, 0xfa));
    p.drawEllipse(QPointF(23, 23), 7.5, 7.5);
    p.setPen(QPen(QColor(0x20, 0x30, 0x50), 1.8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(23, 23), QPointF(23, 18));
    p.drawLine(QPointF(23, 23), QPointF(26.5, 24.5));
}

void folderShape(QPainter &p)
{
    QPainterPath back;
    back.moveTo(2, 8);
    back.lineTo(11, 8);
    back.lineTo(14, 11);
    back.lineTo(29, 11);
    back.lineTo(29, 26);
    back.lineTo(2, 26);
    back.closeSubpath();
    p.setPen(QPen(QColor(0xa0, 0x78, 0x20), 1.4));
    p.setBrush(QColor(0xf0, 0xc8, 0x58));
    p.drawPath(back);
    p.setBrush(QColor(0xfa, 0xdc, 0x7a));
    p.drawRect(QRectF(2, 14, 27, 12));
}

void directory(QPainter &p)
{
    folderShape(p);
}

void upDirectory(QPainter &p)
{
    folderShape(p);
    QPainterPath arrow;
    arrow.moveTo(15.5, 15);
    arrow.lineTo(21.5, 21);
    arrow.lineTo(17.5, 21);
    arrow.lineTo(17.5, 25);
    arrow.lineTo(13.5, 25);
    arrow.lineTo(13.5, 21);
    arrow.lineTo(9.5, 21);
    arrow.closeSubpath();
    p.setPen(QPen(QColor(0x1a, 0x5a, 0x1a), 1));
    p.setBrush(QColor(0x3a, 0xa0, 0x3a));
    p.drawPath(arrow);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    return pictures::writeAll(argc, argv, {
        {QStringLiteral("backupschedule_list.png"), pictures::small(schedule)},
        {QStringLiteral("directory.png"), pictures::small(directory)},
        {QStringLiteral("updirectory.png"), pictures::small(upDirectory)},
    });
}
