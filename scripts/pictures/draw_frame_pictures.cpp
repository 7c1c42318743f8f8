// Draws the console frame's pictures into frame/images (scripts/draw-pictures
// builds and runs it):
//   f_dlgconnecttop1.png  lost-connection dialog: left end of the banner, a
//                         plug pulled from its socket
//   f_dlgconnecttop2.png  middle of that banner, stretched to the dialog's width
//   f_dlgconnecttop3.png  right end of that banner: fading signal arcs
//   f_dlgconnecterror.png the error mark beside the reason
//   f_topline.png         background tile of the central window's title banner
//   f_topvardo.png        closing picture on the right of the title banner
// The dialog banner's background is a vertical gradient, the same in every
// column, so that the stretched middle joins both ends without a seam; the
// title banner's tile is light, under its dark bold text.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

constexpr int bannerHeight = 56;

QImage banner(int width)
{
    QImage image(width, bannerHeight, QImage::Format_ARGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, bannerHeight);
    g.setColorAt(0.0, QColor(0x3a, 0x6e, 0x9e));
    g.setColorAt(1.0, QColor(0x1c, 0x3a, 0x5e));
    p.fillRect(image.rect(), g);
    // A thin light line along the bottom edge.
    p.fillRect(QRect(0, bannerHeight - 2, width, 2), QColor(0x8f, 0xb8, 0xdc));
    return image;
}

void drawPlug(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QColor light(0xe8, 0xf0, 0xf8);
    const QColor dim(0xb0, 0xc4, 0xd8);

    // The socket on the left with its cable.
    p.setPen(Qt::NoPen);
    p.setBrush(dim);
    p.drawRect(QRectF(0, 25, 22, 6));
    p.setBrush(light);
    p.drawRoundedRect(QRectF(20, 14, 26, 28), 5, 5);
    p.setBrush(QColor(0x1c, 0x3a, 0x5e));
    p.drawRect(QRectF(40, 20, 6, 4));
    p.drawRect(QRectF(40, 32, 6, 4));

    // The plug on the right, pulled away, with its pins and cable.
    p.setBrush(light);
    p.drawRoundedRect(QRectF(84, 14, 26, 28), 5, 5);
    p.drawRect(QRectF(72, 20, 12, 4));
    p.drawRect(QRectF(72, 32, 12, 4));
    p.setBrush(dim);
    p.drawRoundedRect(QRectF(108, 25, 34, 6), 3, 3);

    // Sparks in the gap.
    QPen spark(QColor(0xff, 0xc8, 0x40), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(spark);
    p.setBrush(Qt::NoBrush);
    QPainterPath bolt;
    bolt.moveTo(62, 12);
    bolt.lineTo(56, 27);
    bolt.lineTo(63, 29);
    bolt.lineTo(57, 44);
    p.drawPath(bolt);
}

void drawArcs(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(14, 28);
    for (int i = 0; i < 3; ++i) {
        QColor c(0xe8, 0xf0, 0xf8);
        c.setAlpha(200 - 60 * i);
        p.setPen(QPen(c, 3, Qt::SolidLine, Qt::RoundCap));
        const qreal r = 10 + 10 * i;
        p.drawArc(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), -45 * 16, 90 * 16);
    }
    // A small cross over the outer arc: no answer.
    p.setPen(QPen(QColor(0xff, 0x70, 0x60), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(40, 7), QPointF(47, 14));
    p.drawLine(QPointF(47, 7), QPointF(40, 14));
}

QImage errorMark()
{
    QImage image(28, 28, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(QPointF(11, 10), 16);
    g.setColorAt(0.0, QColor(0xf0, 0x60, 0x50));
    g.setColorAt(1.0, QColor(0xb0, 0x18, 0x10));
    p.setPen(QPen(QColor(0x80, 0x10, 0x08), 1));
    p.setBrush(g);
    p.drawEllipse(QRectF(1, 1, 26, 26));
    // An exclamation mark drawn as a bar and a dot.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(12, 5.5, 4, 11.5), 2, 2);
    p.drawEllipse(QRectF(11.75, 18.5, 4.5, 4.5));
    return image;
}

constexpr int titleHeight = 48;

QImage titleTile(int width)
{
    QImage image(width, titleHeight, QImage::Format_ARGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, titleHeight);
    g.setColorAt(0.0, QColor(0xf4, 0xf8, 0xfc));
    g.setColorAt(0.85, QColor(0xdc, 0xe8, 0xf4));
    g.setColorAt(1.0, QColor(0xb8, 0xcc, 0xe0));
    p.fillRect(image.rect(), g);
    return image;
}

// Three rising waves over the tile, fading to the right edge.
QImage titleEnd()
{
    QImage image = titleTile(64);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 3; ++i) {
        QColor c(0x3a, 0x6e, 0x9e);
        c.setAlpha(170 - 45 * i);
        p.setPen(QPen(c, 3, Qt::SolidLine, Qt::RoundCap));
        QPainterPath wave;
        const qreal y = 34 - 8 * i;
        wave.moveTo(6, y);
        wave.cubicTo(20, y - 10, 34, y + 8, 58, y - 6);
        p.drawPath(wave);
    }
    return image;
}

bool save(const QImage &image, const QString &folder, const char *name)
{
    const QString path = folder + QLatin1Char('/') + QLatin1String(name);
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);

    QImage left = banner(160);
    {
        QPainter p(&left);
        drawPlug(p);
    }
    QImage middle = banner(8);
    QImage right = banner(56);
    {
        QPainter p(&right);
        drawArcs(p);
    }
    const bool ok = save(left, folder, "f_dlgconnecttop1.png")
                    && save(middle, folder, "f_dlgconnecttop2.png")
                    && save(right, folder, "f_dlgconnecttop3.png")
                    && save(errorMark(), folder, "f_dlgconnecterror.png")
                    && save(titleTile(16), folder, "f_topline.png")
                    && save(titleEnd(), folder, "f_topvardo.png");
    return ok ? 0 : 1;
}
