// Draws the pictures of the POP3 download lists: "pop3accounts_list.png" (a
// remote mailbox: a blue envelope with a green arrow down) and
// "pop3rules_list.png" (a sorting rule: an envelope with an orange fork).
// Run by scripts/draw-pictures into postadmin/pop3/images, listed in
// postadmin/pop3/pop3images.qrc.
//
//   draw_pop3_pictures OUTPUT_FOLDER QRC_FILE

#include "EnvelopePicture.h"
#include "PictureFiles.h"
#include "SmallPicture.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

namespace {

void accounts(QPainter &p)
{
    pictures::envelope(p);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2e, 0x9b, 0x2e));
    QPainterPath arrow;
    arrow.moveTo(22, 14);
    arrow.lineTo(28, 14);
    arrow.lineTo(28, 22);
    arrow.lineTo(31, 22);
    arrow.lineTo(25, 30);
    arrow.lineTo(19, 22);
    arrow.lineTo(22, 22);
    arrow.closeSubpath();
    p.drawPath(arrow);
}

void rules(QPainter &p)
{
    pictures::envelope(p);
    p.setPen(QPen(QColor(0xd9, 0x7a, 0x1a), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath fork;
    fork.moveTo(18, 30);
    fork.lineTo(24, 24);
    fork.lineTo(30, 18);
    fork.moveTo(24, 24);
    fork.lineTo(30, 30);
    p.drawPath(fork);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    return pictures::writeAll(argc, argv, {
        {QStringLiteral("pop3accounts_list.png"), pictures::small(accounts)},
        {QStringLiteral("pop3rules_list.png"), pictures::small(rules)},
    });
}
