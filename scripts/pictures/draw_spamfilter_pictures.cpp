// Draws the pictures of the spam filter's lists: "blacklist_list.png" (an
// internet blacklist: a dark list sheet with a red no-entry badge). Run by
// scripts/draw-pictures into postadmin/spamfilter/images, listed in
// postadmin/spamfilter/spamfilterimages.qrc.
//
//   draw_spamfilter_pictures OUTPUT_FOLDER QRC_FILE

#include "PictureFiles.h"
#include "SmallPicture.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>

namespace {

void blacklist(QPainter &p)
{
    // The sheet with its lines.
    QLinearGradient shade(QPointF(3, 2), QPointF(24, 28));
    shade.setColorAt(0, QColor(0x6a, 0x6a, 0x74));
    shade.setColorAt(1, QColor(0x2c, 0x2c, 0x34));
    p.setPen(QPen(QColor(0x1c, 0x1c, 0x22), 1.4));
    p.setBrush(shade);
    p.drawRoundedRect(QRectF(3, 2, 20, 26), 2.5, 2.5);
    p.setPen(QPen(QColor(0xe8, 0xe8, 0xee), 2, Qt::SolidLine, Qt::RoundCap));
    for (int y : {8, 13, 18})
        p.drawLine(QPointF(7.5, y), QPointF(18.5, y));
    // The badge: a red disc with a white bar.
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(QColor(0xcc, 0x22, 0x22));
    p.drawEllipse(QPointF(23, 23), 8, 8);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(18.5, 21.5, 9, 3));
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    return pictures::writeAll(argc, argv, {
        {QStringLiteral("blacklist_list.png"), pictures::small(blacklist)},
    });
}
