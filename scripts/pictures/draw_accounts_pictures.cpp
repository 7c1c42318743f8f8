// Draws the pictures of the account lists: the icons of disabled users and
// of users and groups from a directory service (the plain user and group
// icons are the section tree's). Run by scripts/draw-pictures, which writes
// them into postadmin/accounts/images and lists them in
// postadmin/accounts/accountsimages.qrc.
//
//   draw_accounts_pictures OUTPUT_FOLDER QRC_FILE
//
// Each is a 16-pixel tile in the style of the section tree: white people on
// a blue tile (grey for a disabled account); a directory account carries a
// small tree of linked nodes in its lower right corner.

#include "PictureFiles.h"

#include <QDir>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <functional>

namespace {

QPen stroke(const QColor &colour, double width)
{
    QPen pen(colour, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

void person(QPainter &p, double x, double scale)
{
    p.drawEllipse(QPointF(x, 11 * scale + (1 - scale) * 16), 4.5 * scale, 4.5 * scale);
    QPainterPath body;
    const double top = 18 * scale + (1 - scale) * 16;
    body.moveTo(x - 8 * scale, 27);
    body.quadTo(x - 8 * scale, top, x, top);
    body.quadTo(x + 8 * scale, top, x + 8 * scale, 27);
    p.drawPath(body);
}

// The directory sign: three linked nodes on a light disc.
void directoryBadge(QPainter &p)
{
    p.setPen(stroke(QColor(0x1b, 0x4f, 0x72), 1.6));
    p.setBrush(QColor(0xf9, 0xe7, 0x9f));
    p.drawEllipse(QPointF(24, 24), 7.5, 7.5);
    p.setBrush(QColor(0x1b, 0x4f, 0x72));
    p.drawLine(QPointF(24, 20), QPointF(20.5, 27));
    p.drawLine(QPointF(24, 20), QPointF(27.5, 27));
    for (const QPointF &c : {QPointF(24, 20), QPointF(20.5, 27), QPointF(27.5, 27)})
        p.drawEllipse(c, 1.8, 1.8);
}

QImage tile(const QColor &colour, const std::function<void(QPainter &)> &sign, bool remote)
{
    const int size = 16;
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    QLinearGradient shade(0, 0, 0, 32);
    shade.setColorAt(0, colour.lighter(125));
    shade.setColorAt(1, colour.darker(110));
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawRoundedRect(QRectF(0.5, 0.5, 31, 31), 6, 6);
    p.setPen(stroke(Qt::white, 3.0));
    p.setBrush(Qt::NoBrush);
    sign(p);
    if (remote)
        directoryBadge(p);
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
    const QColor user(0x34, 0x98, 0xdb);
    const QColor disabled(0x9a, 0xa0, 0xa6);
    const QColor group(0x2e, 0x86, 0xc1);
    auto one = [](QPainter &p) { person(p, 16, 1.0); };
    auto two = [](QPainter &p) {
        person(p, 11, 0.75);
        person(p, 21, 0.75);
    };
    QStringList names;
    bool ok = true;
    ok &= pictures::save(tile(disabled, one, false), folder, QStringLiteral("usergray_list.png"), &names);
    ok &= pictures::save(tile(user, one, true), folder, QStringLiteral("userremote_list.png"), &names);
    ok &= pictures::save(tile(disabled, one, true), folder, QStringLiteral("userremotegray_list.png"), &names);
    ok &= pictures::save(tile(group, two, true), folder, QStringLiteral("groupremote_list.png"), &names);
    if (!ok)
        return 1;
    return pictures::writeQrc(QString::fromLocal8Bit(argv[2]), folder, names) ? 0 : 1;
}
