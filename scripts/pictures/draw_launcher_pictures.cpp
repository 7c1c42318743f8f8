// Draws the launcher's pictures into vadmin/images (listed by hand in
// vadmin/launcherimages.qrc): its window icon "vadmin.png" (32 x 32, a blue
// tile with a white envelope), the console's product icon "postadmin.png"
// for the bookmark list (16 x 16, a blue envelope) and the menu strip's
// "logo.png" (120 x 40, the name in white on blue). Every picture is written
// as 8-bit RGBA.
// With a second folder, the launcher's desktop icon (the window icon's
// drawing at each size of the freedesktop icon theme) goes there as
// <size>x<size>/apps/org.example.vardo.vadmin.png (cmake/VardoInstall.cmake
// installs them).
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <QStringList>

#include "PictureFiles.h"

namespace {

const QColor launcherBlue(31, 78, 121);

QImage transparent(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// An envelope within the rectangle: the body in the body colour, the flap's
// two edges in the line colour.
void drawEnvelope(QPainter &p, const QRectF &r, const QColor &body, const QColor &line, qreal width)
{
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawRect(r);
    QPainterPath flap;
    flap.moveTo(r.left(), r.top());
    flap.lineTo(r.center().x(), r.top() + r.height() * 0.55);
    flap.lineTo(r.right(), r.top());
    p.setPen(QPen(line, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(flap);
}

// The launcher's icon, drawn on a 32 x 32 grid and scaled to the size.
QImage launcherIcon(int size = 32)
{
    QImage image = transparent(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    p.setPen(Qt::NoPen);
    p.setBrush(launcherBlue);
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    drawEnvelope(p, QRectF(7, 10, 18, 12), Qt::white, launcherBlue, 2.0);
    return image;
}

QImage productIcon()
{
    QImage image = transparent(16, 16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawEnvelope(p, QRectF(1, 3.5, 14, 10), launcherBlue, Qt::white, 1.5);
    return image;
}

QImage logo()
{
    QImage image = transparent(120, 40);
    image.fill(launcherBlue);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(22);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("Vardo"));
    return image;
}

// The desktop icon at each size the icon theme folders hold.
bool saveDesktopIcons(const QString &themeFolder)
{
    const QString iconName = QStringLiteral("org.example.vardo.vadmin.png");
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(themeFolder).arg(size);
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        QStringList names;
        if (!pictures::save(launcherIcon(size), folder, iconName, &names))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);
    QStringList names;
    const bool ok = pictures::save(launcherIcon(), folder, QStringLiteral("vadmin.png"), &names)
                    && pictures::save(productIcon(), folder, QStringLiteral("postadmin.png"), &names)
                    && pictures::save(logo(), folder, QStringLiteral("logo.png"), &names)
                    && (argc < 3 || saveDesktopIcons(QString::fromLocal8Bit(argv[2])));
    return ok ? 0 : 1;
}
