// Draws the console's own pictures: the section tree's icons, the log
// icons, the application icon, the splash screen and the default title
// banner. Run by scripts/draw-pictures, which writes them into
// postadmin/app/images and lists them in postadmin/app/mailimages.qrc.
//
//   draw_pictures OUTPUT_FOLDER QRC_FILE
//
// Every icon is a coloured tile with a white sign on it (the log icons a
// sheet of paper with a coloured sign), drawn at 16 and 32 pixels from one
// 32-unit drawing.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

using Sign = std::function<void(QPainter &)>;

constexpr double Pi = 3.14159265358979323846;

// The round cap matters beyond looks: the signs call drawPoint for dots, and a round-capped pen
// turns a point into a disc as wide as the pen. Widths are in painter units, so the painter's
// scale shrinks or enlarges them.
QPen stroke(const QColor &colour, double width = 2.6)
{
    QPen pen(colour, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// ---- Signs, drawn in a 32 x 32 box with the painter's pen and brush ----

void envelope(QPainter &p, const QRectF &r)
{
    // Body and flap use the caller's pen and brush. tile() and sheet() set no brush, so a shape
    // drawn earlier stays visible through the envelope.
    p.drawRect(r);
    QPainterPath flap;
    flap.moveTo(r.topLeft());
    // The flap's tip lies a little below the middle: for a rectangle at (6, 10) of 20 x 13 it is
    // at (16, 17.15).
    flap.lineTo(r.center().x(), r.top() + r.height() * 0.55);
    flap.lineTo(r.topRight());
    p.drawPath(flap);
}

void arrowDown(QPainter &p, double x, double top, double bottom, double wing)
{
    p.drawLine(QPointF(x, top), QPointF(x, bottom));
    // The wing length is used both sideways and upwards, so each barb leaves the tip at 45
    // degrees.
    p.drawLine(QPointF(x - wing, bottom - wing), QPointF(x, bottom));
    p.drawLine(QPointF(x + wing, bottom - wing), QPointF(x, bottom));
}

void arrowRight(QPainter &p, double y, double left, double right, double wing)
{
    p.drawLine(QPointF(left, y), QPointF(right, y));
    p.drawLine(QPointF(right - wing, y - wing), QPointF(right, y));
    p.drawLine(QPointF(right - wing, y + wing), QPointF(right, y));
}

// Outlines the wheel as 2 * teeth equal sectors that alternate between the outer and the inner
// radius, then adds the hub hole at 0.4 of the inner radius.
void gear(QPainter &p, const QPointF &c, double outer, double inner, int teeth)
{
    QPainterPath path;
    for (int i = 0; i < teeth * 2; ++i) {
        // Sector i is centred on the angle i * Pi / teeth. With 8 teeth each sector spans 22.5
        // degrees, and the first runs from -11.25 to 11.25, so a tooth points straight right.
        const double a0 = (i - 0.5) * Pi / teeth;
        const double a1 = (i + 0.5) * Pi / teeth;
        const double radius = i % 2 == 0 ? outer : inner;
        const QPointF p0(c.x() + radius * std::cos(a0), c.y() + radius * std::sin(a0));
        const QPointF p1(c.x() + radius * std::cos(a1), c.y() + radius * std::sin(a1));
        if (i == 0)
            path.moveTo(p0);
        else
            path.lineTo(p0);
        // This point and the next sector's first one share an angle but not a radius, so the
        // following lineTo draws the tooth's straight, radial flank.
        path.lineTo(p1);
    }
    path.closeSubpath();
    p.drawPath(path);
    p.drawEllipse(c, inner * 0.4, inner * 0.4);
}

// Draws a head and shoulders centred on x. Scaling pulls the head and the shoulder line towards y
// = 16 while the feet of the body stay at 27, so figures of different scale stand on one base. At
// 0.75 the head's centre is at 12.25, the shoulders at 17.5, and the body is 12 units wide.
void person(QPainter &p, double x, double scale)
{
    p.drawEllipse(QPointF(x, 11 * scale + (1 - scale) * 16), 4.5 * scale, 4.5 * scale);
    QPainterPath body;
    const double top = 18 * scale + (1 - scale) * 16;
    // The path is left open at the bottom, so with no brush there is no line under the shoulders.
    body.moveTo(x - 8 * scale, 27);
    body.quadTo(x - 8 * scale, top, x, top);
    body.quadTo(x + 8 * scale, top, x + 8 * scale, 27);
    p.drawPath(body);
}

void cylinder(QPainter &p, const QRectF &r)
{
    // Lid and base are ellipses a quarter of the height tall. The sides therefore start and end
    // half a lid inside the rectangle, where the ellipses are widest.
    const double lid = r.height() * 0.25;
    QPainterPath path;
    path.moveTo(r.left(), r.top() + lid / 2);
    path.lineTo(r.left(), r.bottom() - lid / 2);
    // Qt counts angles counter-clockwise from three o'clock, so a sweep of +180 from 180 goes
    // left, bottom, right and gives the rounded base.
    path.arcTo(QRectF(r.left(), r.bottom() - lid, r.width(), lid), 180, 180);
    path.lineTo(r.right(), r.top() + lid / 2);
    p.drawPath(path);
    p.drawEllipse(QRectF(r.left(), r.top(), r.width(), lid));
}

void clock(QPainter &p, const QPointF &c, double radius)
{
    p.drawEllipse(c, radius, radius);
    // One hand points straight up, the shorter one right and slightly down. Both are fractions of
    // the radius, so the face keeps its look at any size.
    p.drawLine(c, QPointF(c.x(), c.y() - radius * 0.65));
    p.drawLine(c, QPointF(c.x() + radius * 0.5, c.y() + radius * 0.2));
}

void globe(QPainter &p, const QPointF &c, double radius)
{
    p.drawEllipse(c, radius, radius);
    // The narrow ellipse has the full height and 0.42 of the width, which reads as a pair of
    // meridians.
    p.drawEllipse(c, radius * 0.42, radius);
    p.drawLine(QPointF(c.x() - radius, c.y()), QPointF(c.x() + radius, c.y()));
}

// The value top is the y of the first line and gap the distance between neighbours, not the space
// left between strokes: top 9, 4 lines and gap 5 give 9, 14, 19 and 24.
void listLines(QPainter &p, double left, double right, double top, int lines, double gap)
{
    for (int i = 0; i < lines; ++i)
        p.drawLine(QPointF(left, top + i * gap), QPointF(right, top + i * gap));
}

void shield(QPainter &p)
{
    QPainterPath s;
    s.moveTo(16, 4);
    s.lineTo(26, 8);
    s.quadTo(26, 22, 16, 28);
    s.quadTo(6, 22, 6, 8);
    s.closeSubpath();
    p.drawPath(s);
}

void faxMachine(QPainter &p)
{
    p.drawRect(QRectF(5, 14, 22, 12));
    p.drawRect(QRectF(10, 5, 12, 9));
    p.drawLine(QPointF(9, 20), QPointF(17, 20));
    p.drawPoint(QPointF(22, 20));
}

void lock(QPainter &p)
{
    p.drawRect(QRectF(8, 15, 16, 12));
    QPainterPath shackle;
    shackle.moveTo(11, 15);
    shackle.lineTo(11, 11);
    // A negative sweep runs clockwise, from the left end over the top to the right end. The arc's
    // box is centred on y = 11, so it joins both straight legs without a step.
    shackle.arcTo(QRectF(11, 6, 10, 10), 180, -180);
    shackle.lineTo(21, 15);
    p.drawPath(shackle);
}

// Each link holds two indexes into points, counted from 0, and both must be in range because at()
// does not check them in a release build.
void nodes(QPainter &p, const QList<QPointF> &points, const QList<std::pair<int, int>> &links)
{
    for (const auto &[a, b] : links)
        p.drawLine(points.at(a), points.at(b));
    // The dots are filled with the pen's colour, so the brush is changed here and put back for
    // whatever the sign draws next. Links come first so that the dots cover their ends.
    const QBrush keep = p.brush();
    p.setBrush(p.pen().color());
    for (const QPointF &pt : points)
        p.drawEllipse(pt, 3, 3);
    p.setBrush(keep);
}

// ---- The signs of the sections ----

struct Picture
{
    // Start of the output file names. It must be unique among the pictures, or a later picture
    // overwrites an earlier file and the resource list gets the same alias twice. The pointer is
    // not owned; the tables point it at string literals.
    const char *stem;
    // The background colour in tile(), but the sign's pen colour in sheet().
    QColor tile;
    // Called with the painter already scaled to 32 units, the pen set and no brush. It should stay
    // inside that box, since the image clips the rest.
    Sign sign;
};

// Each entry becomes two files, stem + "_tree.png" at 16 pixels and stem + "_tree32.png" at 32. A
// new section needs only a new entry here, because main() walks the whole list.
QList<Picture> sections()
{
    return {
        {"configuration", QColor(0x4a, 0x6f, 0xa5), [](QPainter &p) { gear(p, {16, 16}, 11, 7.5, 8); }},
        {"services", QColor(0x2e, 0x8b, 0x57), [](QPainter &p) {
             for (int i = 0; i < 3; ++i)
                 p.drawRect(QRectF(6, 5 + i * 8, 20, 6));
             // The dots sit at the middle of the three boxes, which start at y = 5, 13 and 21 and
             // are 6 high.
             p.drawPoint(QPointF(22, 8));
             p.drawPoint(QPointF(22, 16));
             p.drawPoint(QPointF(22, 24));
         }},
        {"domains", QColor(0x1f, 0x77, 0xb4), [](QPainter &p) { globe(p, {16, 16}, 11); }},
        {"smtpserver", QColor(0x9b, 0x59, 0xb6), [](QPainter &p) {
             envelope(p, QRectF(4, 8, 17, 13));
             arrowRight(p, 24, 14, 28, 3);
         }},
        {"contentfilter", QColor(0xc0, 0x6c, 0x1e), [](QPainter &p) {
             QPainterPath funnel;
             funnel.moveTo(5, 6);
             funnel.lineTo(27, 6);
             funnel.lineTo(18.5, 16);
             funnel.lineTo(18.5, 26);
             funnel.lineTo(13.5, 23);
             funnel.lineTo(13.5, 16);
             funnel.closeSubpath();
             p.drawPath(funnel);
         }},
        {"spamfilter", QColor(0xb0, 0x3a, 0x2e), [](QPainter &p) {
             envelope(p, QRectF(5, 9, 22, 15));
             p.drawLine(QPointF(4, 27), QPointF(28, 5));
         }},
        {"antivirus", QColor(0x27, 0x9e, 0x4c), [](QPainter &p) {
             shield(p);
             p.drawLine(QPointF(16, 10), QPointF(16, 21));
             p.drawLine(QPointF(11, 15), QPointF(21, 15));
         }},
        {"attachmentfilter", QColor(0x7f, 0x8c, 0x8d), [](QPainter &p) {
             QPainterPath clip;
             clip.moveTo(20, 10);
             clip.lineTo(20, 22);
             // Clockwise half circle from (20, 22) under the bottom to (10, 22). The second arc
             // runs clockwise over the top, from (10, 8) to (24, 8), so the wire stays one
             // unbroken path.
             clip.arcTo(QRectF(10, 17, 10, 10), 0, -180);
             clip.lineTo(10, 8);
             clip.arcTo(QRectF(10, 3, 14, 10), 180, -180);
             clip.lineTo(24, 21);
             p.drawPath(clip);
         }},
        {"clustering", QColor(0x5d, 0x6d, 0x7e), [](QPainter &p) {
             nodes(p, {{16, 7}, {7, 24}, {25, 24}}, {{0, 1}, {1, 2}, {2, 0}});
         }},
        {"backup", QColor(0x8e, 0x44, 0xad), [](QPainter &p) {
             cylinder(p, QRectF(7, 5, 18, 22));
             // QPainter::drawArc takes sixteenths of a degree, unlike QPainterPath::arcTo, hence
             // the factor 16. This is the lower half of the ellipse, a band around the cylinder.
             p.drawArc(QRectF(7, 11, 18, 5), 180 * 16, 180 * 16);
         }},
        {"internetconnection", QColor(0x16, 0xa0, 0x85), [](QPainter &p) {
             p.drawRect(QRectF(9, 11, 14, 9));
             p.drawLine(QPointF(12, 11), QPointF(12, 5));
             p.drawLine(QPointF(20, 11), QPointF(20, 5));
             p.drawLine(QPointF(16, 20), QPointF(16, 28));
         }},
        {"scheduling", QColor(0xd3, 0x54, 0x00), [](QPainter &p) { clock(p, {16, 16}, 11); }},
        {"pop3download", QColor(0x29, 0x80, 0xb9), [](QPainter &p) {
             envelope(p, QRectF(4, 14, 18, 13));
             arrowDown(p, 25, 4, 17, 3);
         }},
        {"etrndownload", QColor(0x34, 0x49, 0x5e), [](QPainter &p) {
             arrowDown(p, 16, 4, 18, 4.5);
             listLines(p, 7, 25, 23, 2, 4);
         }},
        {"remoteadministration", QColor(0x2c, 0x3e, 0x50), [](QPainter &p) {
             p.drawRect(QRectF(5, 6, 22, 15));
             p.drawLine(QPointF(16, 21), QPointF(16, 26));
             p.drawLine(QPointF(10, 26), QPointF(22, 26));
         }},
        {"sslcertificates", QColor(0xb7, 0x95, 0x0b), [](QPainter &p) {
             p.drawRect(QRectF(4, 6, 24, 16));
             listLines(p, 8, 17, 11, 2, 4);
             p.drawEllipse(QPointF(22, 20), 3.5, 3.5);
             p.drawLine(QPointF(20.5, 23.5), QPointF(19.5, 28));
             p.drawLine(QPointF(23.5, 23.5), QPointF(24.5, 28));
         }},
        {"advancedoptions", QColor(0x6c, 0x5c, 0xe7), [](QPainter &p) {
             // The lines fall at y = 9, 16 and 23. The knobs below repeat these values, so a
             // change of top or gap has to be made in both places.
             listLines(p, 6, 26, 9, 3, 7);
             const QBrush keep = p.brush();
             p.setBrush(p.pen().color());
             p.drawEllipse(QPointF(11, 9), 2.5, 2.5);
             p.drawEllipse(QPointF(21, 16), 2.5, 2.5);
             p.drawEllipse(QPointF(14, 23), 2.5, 2.5);
             p.setBrush(keep);
         }},
        {"faxplugin", QColor(0x00, 0x8b, 0x8b), [](QPainter &p) { faxMachine(p); }},
        {"definitions", QColor(0x7d, 0x5b, 0xa6), [](QPainter &p) {
             p.drawRect(QRectF(7, 4, 18, 24));
             p.drawLine(QPointF(11, 4), QPointF(11, 28));
             listLines(p, 14, 22, 10, 3, 5);
         }},
        {"timeranges", QColor(0xe6, 0x7e, 0x22), [](QPainter &p) {
             QPainterPath glass;
             // The corners are given in crossing order, top left, top right, bottom left, bottom
             // right, so the outline cuts itself at (16, 16) and forms the two bulbs.
             glass.moveTo(8, 5);
             glass.lineTo(24, 5);
             glass.lineTo(8, 27);
             glass.lineTo(24, 27);
             glass.closeSubpath();
             p.drawPath(glass);
         }},
        {"addressgroups", QColor(0x00, 0x7a, 0xcc), [](QPainter &p) {
             // Point 2 is the centre; every link has it at one end, which makes a star of four
             // arms.
             nodes(p, {{8, 8}, {24, 8}, {16, 16}, {8, 24}, {24, 24}},
                   {{0, 2}, {1, 2}, {2, 3}, {2, 4}});
         }},
        {"usertemplates", QColor(0x95, 0xa5, 0xa6), [](QPainter &p) {
             QPen dashed = p.pen();
             dashed.setStyle(Qt::DashLine);
             // Qt measures dashes in pen widths, so the thinner pen also shortens the dashes and
             // fits more of them along the frame.
             dashed.setWidthF(1.6);
             const QPen keep = p.pen();
             p.setPen(dashed);
             p.drawRect(QRectF(4, 4, 24, 24));
             // The solid pen has to be back before the figure is drawn, or the person would be
             // dashed too.
             p.setPen(keep);
             person(p, 16, 0.8);
         }},
        {"domainsettings", QColor(0x1a, 0x5f, 0x7a), [](QPainter &p) {
             globe(p, {13, 14}, 9);
             gear(p, {23, 23}, 6, 4, 6);
         }},
        {"users", QColor(0x34, 0x98, 0xdb), [](QPainter &p) { person(p, 16, 1.0); }},
        {"groups", QColor(0x2e, 0x86, 0xc1), [](QPainter &p) {
             // At this scale each figure reaches 6 units to either side, so the two cover 5 to 17
             // and 15 to 27 and overlap slightly.
             person(p, 11, 0.75);
             person(p, 21, 0.75);
         }},
        {"aliases", QColor(0x5d, 0xad, 0xe2), [](QPainter &p) {
             person(p, 11, 0.8);
             // At scale 0.8 the head's centre is at y = 12, so the arrow leaves level with the
             // head; the body ends at x = 17.4, short of the arrow's start.
             arrowRight(p, 12, 19, 29, 3);
         }},
        {"mailinglists", QColor(0xa5, 0x69, 0x4f), [](QPainter &p) {
             envelope(p, QRectF(4, 5, 16, 11));
             listLines(p, 8, 28, 21, 2, 5);
         }},
        {"status", QColor(0xc0, 0x39, 0x2b), [](QPainter &p) {
             QPainterPath beat;
             beat.moveTo(3, 17);
             beat.lineTo(10, 17);
             beat.lineTo(13, 8);
             beat.lineTo(18, 25);
             beat.lineTo(21, 17);
             beat.lineTo(29, 17);
             p.drawPath(beat);
         }},
        {"messagequeue", QColor(0x88, 0x4e, 0xa0), [](QPainter &p) {
             // Each envelope is moved 4 left and 6 down from the one before. Without a brush all
             // three outlines show through one another.
             envelope(p, QRectF(10, 4, 16, 11));
             envelope(p, QRectF(6, 10, 16, 11));
             envelope(p, QRectF(2, 16, 16, 11));
         }},
        {"activeconnections", QColor(0x23, 0x9b, 0x56), [](QPainter &p) {
             arrowRight(p, 11, 5, 26, 4);
             p.drawLine(QPointF(27, 21), QPointF(6, 21));
             p.drawLine(QPointF(10, 17), QPointF(6, 21));
             p.drawLine(QPointF(10, 25), QPointF(6, 21));
         }},
        {"trafficcharts", QColor(0x17, 0x6b, 0x87), [](QPainter &p) {
             p.drawLine(QPointF(5, 5), QPointF(5, 27));
             p.drawLine(QPointF(5, 27), QPointF(28, 27));
             QPainterPath line;
             line.moveTo(7, 22);
             line.lineTo(13, 14);
             line.lineTo(18, 19);
             line.lineTo(27, 7);
             p.drawPath(line);
         }},
        {"statistics", QColor(0xd4, 0xac, 0x0d), [](QPainter &p) {
             p.drawLine(QPointF(4, 27), QPointF(28, 27));
             // Each bar's y and height add up to 27, the y of the base line; keep that sum when
             // changing a height.
             p.drawRect(QRectF(7, 17, 4, 10));
             p.drawRect(QRectF(14, 9, 4, 18));
             p.drawRect(QRectF(21, 13, 4, 14));
         }},
        {"faxplugincalls", QColor(0x0e, 0x66, 0x55), [](QPainter &p) {
             faxMachine(p);
             p.drawLine(QPointF(25, 4), QPointF(29, 8));
         }},
        {"xsan", QColor(0x4d, 0x5d, 0x6e), [](QPainter &p) {
             cylinder(p, QRectF(3, 8, 8, 16));
             cylinder(p, QRectF(12, 8, 8, 16));
             cylinder(p, QRectF(21, 8, 8, 16));
         }},
    };
}

// ---- The logs ----

QList<Picture> logs()
{
    // The entry "logs" stands for the folder and main() recognises it by this stem, drawing it as
    // a tile. The others go on a paper sheet that covers x 4 to 28 and y 1 to 31, so their signs
    // have less room than those of the sections.
    return {
        {"logs", QColor(0x5d, 0x6d, 0x7e), [](QPainter &p) {
             listLines(p, 8, 24, 9, 4, 5);
         }},
        {"logdebug", QColor(0x8e, 0x44, 0xad), [](QPainter &p) {
             p.drawEllipse(QRectF(11, 9, 10, 15));
             p.drawLine(QPointF(16, 9), QPointF(16, 24));
             for (int i = 0; i < 3; ++i) {
                 // Legs leave the body every 4 units but end every 5, so they fan out: the first
                 // rises by 2, the second by 1 and the third is level.
                 p.drawLine(QPointF(11, 13 + i * 4), QPointF(7, 11 + i * 5));
                 p.drawLine(QPointF(21, 13 + i * 4), QPointF(25, 11 + i * 5));
             }
         }},
        {"logerror", QColor(0xc0, 0x39, 0x2b), [](QPainter &p) {
             p.drawEllipse(QPointF(16, 16), 9, 9);
             p.drawLine(QPointF(12, 12), QPointF(20, 20));
             p.drawLine(QPointF(20, 12), QPointF(12, 20));
         }},
        {"logsecurity", QColor(0xb7, 0x95, 0x0b), [](QPainter &p) { lock(p); }},
        {"logwarning", QColor(0xe6, 0x7e, 0x22), [](QPainter &p) {
             QPainterPath t;
             t.moveTo(16, 6);
             t.lineTo(26, 25);
             t.lineTo(6, 25);
             t.closeSubpath();
             p.drawPath(t);
             p.drawLine(QPointF(16, 12), QPointF(16, 18));
             p.drawPoint(QPointF(16, 22));
         }},
        {"logmail", QColor(0x29, 0x80, 0xb9), [](QPainter &p) { envelope(p, QRectF(6, 10, 20, 13)); }},
        {"logconfig", QColor(0x4a, 0x6f, 0xa5), [](QPainter &p) { gear(p, {16, 16}, 9, 6, 8); }},
        {"logspam", QColor(0xb0, 0x3a, 0x2e), [](QPainter &p) {
             envelope(p, QRectF(7, 11, 18, 12));
             p.drawLine(QPointF(6, 25), QPointF(26, 8));
         }},
    };
}

// A coloured tile with the sign in white.
QImage tile(const Picture &picture, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, so it must be cleared; the corners outside the
    // rounded tile stay transparent.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    // The gradient is set in the scaled units, so 0 to 32 spans the full tile at either size.
    QLinearGradient shade(0, 0, 0, 32);
    shade.setColorAt(0, picture.tile.lighter(125));
    shade.setColorAt(1, picture.tile.darker(110));
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawRoundedRect(QRectF(0.5, 0.5, 31, 31), 6, 6);
    // The width is scaled with the drawing: 3.0 becomes 1.5 pixels in a 16-pixel icon, where 2.4
    // would leave only 1.2. At 32 pixels the factor is 1 and 2.4 stays as it is.
    p.setPen(stroke(Qt::white, size <= 16 ? 3.0 : 2.4));
    // The gradient brush must go before the sign is drawn, or closed shapes such as rectangles and
    // circles would be filled instead of outlined.
    p.setBrush(Qt::NoBrush);
    picture.sign(p);
    return image;
}

// A sheet of paper with the sign in the log kind's colour.
QImage sheet(const Picture &picture, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    QPainterPath paper;
    paper.moveTo(4, 1);
    paper.lineTo(22, 1);
    // Cuts the top right corner, from (22, 1) to (28, 7), like a turned-down page.
    paper.lineTo(28, 7);
    paper.lineTo(28, 31);
    paper.lineTo(4, 31);
    paper.closeSubpath();
    p.setPen(stroke(QColor(0x70, 0x70, 0x70), 1.4));
    p.setBrush(QColor(0xfb, 0xfb, 0xf6));
    p.drawPath(paper);
    // Replaces the grey outline pen; from here on the entry's colour is the sign's, with the same
    // widths as in tile().
    p.setPen(stroke(picture.tile, size <= 16 ? 3.0 : 2.4));
    p.setBrush(Qt::NoBrush);
    picture.sign(p);
    return image;
}

// The application's sign: an envelope with a post stamp.
void applicationSign(QPainter &p)
{
    envelope(p, QRectF(3, 8, 24, 17));
    // The caller's pen is put back at the end, so the yellow stamp pen does not leak into later
    // drawing.
    const QPen keep = p.pen();
    p.setPen(stroke(QColor(0xf1, 0xc4, 0x0f), 2.0));
    p.drawRect(QRectF(20, 4, 9, 9));
    p.setPen(keep);
}

QImage applicationIcon(int size)
{
    // tile() does not read the stem; the icon's file names are given in main().
    return tile({"iconapp", QColor(0x0b, 0x5c, 0x8a), applicationSign}, size);
}

QImage splashScreen()
{
    QImage image(420, 240, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient back(0, 0, 0, 240);
    back.setColorAt(0, QColor(0x0b, 0x5c, 0x8a));
    back.setColorAt(1, QColor(0x06, 0x2f, 0x4a));
    // Covers the whole image with opaque colour, so no earlier clearing is needed.
    p.fillRect(image.rect(), back);
    // Save and restore keep the move and the enlargement to the sign; the texts below are placed
    // in plain pixels. The sign's right edge lands at 28 + 29 * 3.5 = 129.5, clear of the text
    // column at 150.
    p.save();
    p.translate(28, 60);
    p.scale(3.5, 3.5);
    p.setPen(stroke(Qt::white, 1.8));
    applicationSign(p);
    p.restore();
    QFont title(QStringLiteral("DejaVu Sans"));
    // Pixel sizes keep the text independent of the screen's resolution. If the font is not
    // installed Qt substitutes another, so the picture can differ between machines.
    title.setPixelSize(30);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRectF(150, 70, 260, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Vardo Postbay"));
    QFont line(QStringLiteral("DejaVu Sans"));
    line.setPixelSize(15);
    p.setFont(line);
    p.setPen(QColor(0xd6, 0xea, 0xf8));
    p.drawText(QRectF(150, 112, 260, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Administration Console"));
    p.setPen(QColor(0x9c, 0xc3, 0xdd));
    p.drawText(QRectF(150, 190, 260, 24), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Loading..."));
    return image;
}

// The title banner's picture for sections without one, 55 x 48.
QImage defaultBanner()
{
    QImage image(55, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Centres the 32-pixel icon: (48 - 32) / 2 = 8 vertically, and 23 spare columns split into 11
    // and 12.
    p.translate(11, 8);
    const QImage icon = applicationIcon(32);
    p.drawImage(0, 0, icon);
    return image;
}

// Writes one PNG and records its name after success, so the list holds just the files that were
// written. The folder must already exist, as QImage::save does not create it.
bool save(const QImage &image, const QString &folder, const QString &name, QStringList *names)
{
    if (!image.save(folder + QLatin1Char('/') + name, "PNG")) {
        std::fprintf(stderr, "draw_pictures: cannot write %s\n", qPrintable(name));
        return false;
    }
    names->append(name);
    return true;
}

} // namespace

// Draws every picture first and writes the resource list last. Returns 2 without an output folder,
// 1 when a picture or the list cannot be written, and 0 otherwise.
int main(int argc, char **argv)
{
    // Must come before the QGuiApplication, which picks its platform plugin when constructed. The
    // offscreen plugin lets the program run without a display, and this replaces any value already
    // set in the environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString folder = pictures::outputFolder(argc, argv);
    if (folder.isEmpty())
        return 2;
    QStringList names;
    bool ok = true;
    for (const Picture &picture : sections()) {
        const QString stem = QLatin1String(picture.stem);
        // The &= does not short-circuit, so a failed picture does not stop the others and each
        // failure gets its own message.
        ok &= save(tile(picture, 16), folder, stem + QStringLiteral("_tree.png"), &names);
        ok &= save(tile(picture, 32), folder, stem + QStringLiteral("_tree32.png"), &names);
    }
    for (const Picture &picture : logs()) {
        const QString stem = QLatin1String(picture.stem);
        // Only the folder entry gets a coloured tile like the sections; every other log entry gets
        // the paper sheet.
        const bool isFolder = stem == QLatin1String("logs");
        ok &= save(isFolder ? tile(picture, 16) : sheet(picture, 16), folder, stem + QStringLiteral(".png"), &names);
        ok &= save(isFolder ? tile(picture, 32) : sheet(picture, 32), folder, stem + QStringLiteral("_32.png"), &names);
    }
    ok &= save(applicationIcon(16), folder, QStringLiteral("iconapp.png"), &names);
    ok &= save(applicationIcon(32), folder, QStringLiteral("iconapp32.png"), &names);
    ok &= save(splashScreen(), folder, QStringLiteral("splashscreen.png"), &names);
    ok &= save(defaultBanner(), folder, QStringLiteral("mw_banner.png"), &names);
    // Leaving here keeps an existing resource list intact, because opening it below truncates it.
    if (!ok)
        return 1;

    QFile qrc(QString::fromLocal8Bit(argv[2]));
    if (!qrc.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        std::fprintf(stderr, "draw_pictures: cannot write %s\n", argv[2]);
        return 1;
    }
    // The resource compiler resolves file paths from the list's own folder. For /a/app/images and
    // /a/app/list.qrc this gives "images". The alias keeps the resource name free of that path.
    const QString relative = QDir(QFileInfo(qrc.fileName()).absolutePath()).relativeFilePath(folder);
    QTextStream out(&qrc);
    out << "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/images\">\n";
    // Sorting makes the list independent of the order in the tables, so moving an entry there
    // leaves the written file unchanged.
    names.sort();
    for (const QString &name : std::as_const(names))
        out << "    <file alias=\"" << name << "\">" << relative << '/' << name << "</file>\n";
    out << "  </qresource>\n</RCC>\n";
    std::printf("draw_pictures: %d pictures\n", int(names.size()));
    // On return the stream is destroyed before the file, being declared after it, so its buffered
    // text is flushed while the file is still open.
    return 0;
}
