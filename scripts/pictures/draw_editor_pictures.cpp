// Draws the definition editors' pictures into editors/images and lists them
// in editors/editorimages.qrc (scripts/draw-pictures builds and runs it):
//   g_ipaddressgroup.png    an address group (three linked computers), 16 px
//   g_ipaddressgroup14.png  the same at 14 px, for the combos of other windows
//   g_ipaddresshost.png     one host (a single computer)
//   g_ipaddressrange.png    a network or a range (a bracket over a row of dots)
//   g_timegroup.png         a time range (a calendar sheet with a clock)
//   g_timegroup14.png       the same at 14 px
//   g_timeint.png           one period (a clock face)
//   g_chartsettingsinfo.png an information sign (a blue disc with an "i"),
//                           32 px, beside the chart settings' range note
//
//   draw_editor_pictures OUTPUT_FOLDER QRC_FILE
//
// Each picture is drawn in a 32-unit box and scaled by the painter.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

#include <cstdio>
#include <functional>

namespace {

using Drawing = std::function<void(QPainter &)>;

const QColor ink(0x24, 0x3c, 0x5c);
const QColor blue(0x3a, 0x7c, 0xc4);
const QColor green(0x3c, 0x9a, 0x5a);
const QColor orange(0xe0, 0x8a, 0x2a);
const QColor paper(0xf8, 0xf8, 0xf4);

QPen pen(const QColor &c, double width)
{
    QPen p(c, width);
    p.setCapStyle(Qt::RoundCap);
    p.setJoinStyle(Qt::RoundJoin);
    return p;
}

// A small computer: a screen on a foot, its top-left corner at (x, y),
// `w` units wide.
void computer(QPainter &p, double x, double y, double w, const QColor &screen)
{
    const double h = w * 0.72;
    p.setPen(pen(ink, 1.6));
    p.setBrush(screen);
    p.drawRoundedRect(QRectF(x, y, w, h), 1.5, 1.5);
    p.drawLine(QPointF(x + w / 2, y + h), QPointF(x + w / 2, y + h + w * 0.2));
    p.drawLine(QPointF(x + w * 0.25, y + h + w * 0.2), QPointF(x + w * 0.75, y + h + w * 0.2));
}

void group(QPainter &p)
{
    p.setPen(pen(ink, 2.2));
    p.drawLine(QPointF(9, 11), QPointF(23, 11));
    p.drawLine(QPointF(9, 11), QPointF(16, 22));
    p.drawLine(QPointF(23, 11), QPointF(16, 22));
    computer(p, 1, 2, 14, blue);
    computer(p, 17, 2, 14, blue);
    computer(p, 9, 16, 14, green);
}

void host(QPainter &p)
{
    computer(p, 3, 4, 26, blue);
}

void range(QPainter &p)
{
    p.setPen(pen(ink, 2.4));
    p.setBrush(Qt::NoBrush);
    QPainterPath bracket;
    bracket.moveTo(3, 15);
    bracket.lineTo(3, 8);
    bracket.lineTo(29, 8);
    bracket.lineTo(29, 15);
    p.drawPath(bracket);
    p.setPen(Qt::NoPen);
    p.setBrush(orange);
    for (int i = 0; i < 4; ++i)
        p.drawEllipse(QRectF(2 + 7.5 * i, 18, 6, 6));
    p.setBrush(blue);
    p.drawRect(QRectF(2, 27, 28, 3));
}

void clockFace(QPainter &p, const QPointF &c, double r, const QColor &rim)
{
    p.setPen(pen(rim, 2.2));
    p.setBrush(paper);
    p.drawEllipse(c, r, r);
    p.setPen(pen(ink, 2.0));
    p.drawLine(c, c + QPointF(0, -r * 0.65));
    p.drawLine(c, c + QPointF(r * 0.5, r * 0.2));
}

void timeGroup(QPainter &p)
{
    // A calendar sheet with two rings and a red header.
    p.setPen(pen(ink, 1.6));
    p.setBrush(paper);
    p.drawRoundedRect(QRectF(2, 4, 22, 22), 2, 2);
    p.setBrush(QColor(0xd0, 0x40, 0x38));
    p.drawRect(QRectF(2, 4, 22, 6));
    p.setPen(pen(ink, 1.2));
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            p.drawPoint(QPointF(7 + 6 * col, 15 + 5 * row));
    clockFace(p, QPointF(22, 21), 9, green);
}

void period(QPainter &p)
{
    clockFace(p, QPointF(16, 16), 13, blue);
}

void information(QPainter &p)
{
    p.setPen(pen(ink, 1.4));
    p.setBrush(blue);
    p.drawEllipse(QPointF(16, 16), 14, 14);
    p.setPen(Qt::NoPen);
    p.setBrush(paper);
    p.drawEllipse(QPointF(16, 9.5), 2.4, 2.4);
    p.drawRoundedRect(QRectF(13.8, 13.5, 4.4, 12), 1.2, 1.2);
}

QImage draw(const Drawing &drawing, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    drawing(p);
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: draw_editor_pictures OUTPUT_FOLDER QRC_FILE\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString qrc = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(folder);
    const struct {
        const char *name;
        Drawing drawing;
        int size;
    } pictures[] = {
        {"g_ipaddressgroup.png", group, 16},  {"g_ipaddressgroup14.png", group, 14},
        {"g_ipaddresshost.png", host, 16},    {"g_ipaddressrange.png", range, 16},
        {"g_timegroup.png", timeGroup, 16},   {"g_timegroup14.png", timeGroup, 14},
        {"g_timeint.png", period, 16},
        {"g_chartsettingsinfo.png", information, 32},
    };
    QFile out(qrc);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(qrc));
        return 1;
    }
    QTextStream list(&out);
    list << "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/images\">\n";
    const QString relative = QDir(QFileInfo(qrc).absolutePath()).relativeFilePath(QDir(folder).absolutePath());
    for (const auto &picture : pictures) {
        const QString path = folder + QLatin1Char('/') + QLatin1String(picture.name);
        if (!draw(picture.drawing, picture.size).save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        list << "    <file alias=\"" << picture.name << "\">" << relative << '/' << picture.name
             << "</file>\n";
        std::printf("%s\n", qPrintable(path));
    }
    list << "  </qresource>\n</RCC>\n";
    return 0;
}
