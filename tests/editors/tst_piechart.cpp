/*
 * Checks a pie chart with a raised edge and a shadow, from its integer arithmetic up to finished
 * pictures, and after it the grey blur and the legend marks. The arithmetic tests fill a chart,
 * run the layout steps through layOut and read the results from the chart's items, while the
 * picture tests call getImage, which does the layout itself, and probe single pixels. Angles count
 * in sixteenths of a degree, as in Qt's drawing calls, so 5760 is a full circle and 0 lies at
 * three o'clock. The probed positions derive from the report design on 250 x 175 pixels and move
 * when that design changes.
 */
#include "TestMain.h"

#include "CConFilter.h"
#include "CMark.h"
#include "CPieGraph.h"
#include "CPieGraphItem.h"
#include "CTwoPassKernelGrey5.h"

#include <QImage>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_piechart {

namespace {

// A chart of these values, laid out as a drawing lays it out.
void fill(CPieGraph &pie, const QList<long long> &values)
{
    // The invalid colour makes addItem choose one from the palette.
    for (long long v : values)
        pie.addItem(v, QColor(), QString());
}

// The steps build on one another: a placeholder joins only when there is nothing to show, hiding
// decides which values count, the arcs share the circle among those, and the angles add the arcs
// up. A placeholder added here stays in the chart, as nothing takes it out again.
void layOut(CPieGraph &pie)
{
    pie.addPlaceholder();
    pie.hideItems();
    pie.computeArcs();
    pie.computeAngles();
}

// Each channel is held against the value by itself, so a tinted pixel fails even if its brightness
// fits. The default tolerance lets 221 match 219 to 223.
bool isGrey(QRgb pixel, int value, int tolerance = 2)
{
    return qAbs(qRed(pixel) - value) <= tolerance && qAbs(qGreen(pixel) - value) <= tolerance
        && qAbs(qBlue(pixel) - value) <= tolerance;
}

} // namespace

// Each slot builds its own objects, so no test depends on what another left behind. A slot ending
// in _data supplies the rows for its namesake, which Qt Test runs once per row.
class TestPieChart : public QObject
{
    Q_OBJECT

private slots:
    // ---- Arithmetic ----

    void arcs_data()
    {
        QTest::addColumn<QList<long long>>("values");
        QTest::addColumn<QList<int>>("arcs");
        QTest::newRow("three equal") << QList<long long>{1, 1, 1} << QList<int>{1920, 1920, 1920};
        // 5760 / 7 is cut to 822. Seven of these make 5754, and the missing 6 go to the first
        // slice, as all are equally large.
        QTest::newRow("seven equal: the first takes the rest")
            << QList<long long>{1, 1, 1, 1, 1, 1, 1} << QList<int>{828, 822, 822, 822, 822, 822, 822};
        // The shares are cut to 822, 1645 and 3291, together 5758. The 2 left over go to the
        // largest, giving 3293.
        QTest::newRow("the largest takes the rest") << QList<long long>{1, 2, 4} << QList<int>{822, 1645, 3293};
        QTest::newRow("a zero between") << QList<long long>{1, 0, 1} << QList<int>{2880, 0, 2880};
        // The negative value stays out of the sum too: 3 of 4 parts are 4320 and 1 of 4 is 1440.
        QTest::newRow("negative hidden") << QList<long long>{3, -7, 1} << QList<int>{4320, 0, 1440};
        QTest::newRow("one item") << QList<long long>{5} << QList<int>{5760};
        // A value times 5760 is about 2.3 * 10^16 here, far beyond 32 bits but well within 64.
        QTest::newRow("large values in 64 bits")
            << QList<long long>{4000000000000LL, 4000000000000LL} << QList<int>{2880, 2880};
    }
    void arcs()
    {
        QFETCH(QList<long long>, values);
        QFETCH(QList<int>, arcs);
        CPieGraph pie;
        fill(pie, values);
        layOut(pie);
        QList<int> got;
        for (int i = 0; i < pie.itemCount(); ++i)
            got << pie.pieItem(i)->m_arc;
        // Comparing whole lists checks the length as well, so a stray placeholder would show up as
        // an extra entry.
        QCOMPARE(got, arcs);
    }

    // Nine o'clock is 180 degrees, or 2880, and clockwise means falling angles. Each visible arc
    // is 1920, which leads from 2880 over 960 and -960 to -2880. The hidden item takes no step, so
    // item 2 begins where item 0 ends.
    void anglesRunClockwiseFromNineOClock()
    {
        CPieGraph pie;
        fill(pie, {1, 0, 1, 1});
        layOut(pie);
        QCOMPARE(pie.pieItem(0)->m_begin, 2880);
        QCOMPARE(pie.pieItem(0)->m_end, 960);
        QCOMPARE(pie.pieItem(2)->m_begin, 960);
        QCOMPARE(pie.pieItem(2)->m_end, -960);
        QCOMPARE(pie.pieItem(3)->m_begin, -960);
        QCOMPARE(pie.pieItem(3)->m_end, -2880);
        // The hidden item gets no angles.
        QCOMPARE(pie.pieItem(1)->m_arc, 0);
        QCOMPARE(pie.pieItem(1)->m_begin, 0);
    }

    void fitView_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("ellipse");
        // r = 142 / 230: left 20, top 16, width 210 and height 130, less
        // the shadow's 10 + 12 each.
        QTest::newRow("report pie") << QSize(250, 175) << QRect(20, 16, 188, 108);
        // r = 67 / 80: top 18, height 100 - 49 - 22.
        QTest::newRow("square") << QSize(100, 100) << QRect(20, 18, 38, 29);
    }
    void fitView()
    {
        QFETCH(QSize, size);
        QFETCH(QRect, ellipse);
        CPieGraph pie;
        pie.setDesign(CPieGraph::DesignReport);
        // The rectangle is that of the top ellipse alone; the side band and the shadow have to fit
        // into the room left around it.
        QCOMPARE(pie.fitView(QRect(QPoint(0, 0), size)), ellipse);
        QCOMPARE(pie.getImage(size.width(), size.height(), 3).size(), size);
    }

    void shifts_data()
    {
        QTest::addColumn<QList<long long>>("values");
        QTest::addColumn<QList<QPoint>>("shifts");
        // Middle angles 90 and -90 degrees on a wide ellipse: up and down,
        // scaled by 108 / 188.
        QTest::newRow("two halves") << QList<long long>{1, 1} << QList<QPoint>{{0, -5}, {0, 5}};
        QTest::newRow("one item stays") << QList<long long>{7} << QList<QPoint>{{0, 0}};
        // A slice that fills the circle has no neighbour to move away from. This row shows that
        // only visible items decide that, not the item count.
        QTest::newRow("one visible of two") << QList<long long>{7, 0} << QList<QPoint>{{0, 0}, {0, 0}};
        // Four quarters: 135, 45, -45, -135 degrees.
        QTest::newRow("quarters") << QList<long long>{1, 1, 1, 1}
                                  << QList<QPoint>{{-7, -4}, {7, -4}, {7, 4}, {-7, 4}};
    }
    void shifts()
    {
        QFETCH(QList<long long>, values);
        QFETCH(QList<QPoint>, shifts);
        CPieGraph pie;
        pie.setDesign(CPieGraph::DesignReport);
        fill(pie, values);
        layOut(pie);
        // The shifts follow the middle angles, so layOut has to come first. With the design's
        // explode of 10, a slice pointing straight up moves by 10 * 108 / 188 = 5.7, cut to 5, and
        // one at 45 degrees by 7 across and 4 down or up.
        pie.computeShifts(188, 108);
        QList<QPoint> got;
        for (int i = 0; i < pie.itemCount(); ++i)
            got << QPoint(pie.pieItem(i)->m_shiftX, pie.pieItem(i)->m_shiftY);
        QCOMPARE(got, shifts);
    }

    void drawOrder_data()
    {
        QTest::addColumn<QList<long long>>("values");
        QTest::addColumn<QList<int>>("order");
        QTest::newRow("three") << QList<long long>{1, 1, 1} << QList<int>{0, 1, 2};
        QTest::newRow("two, a tie goes backward") << QList<long long>{1, 1} << QList<int>{0, 1};
        // Slices 2 and 3 form the lower half, which is nearer to the viewer, so both come after 0
        // and 1.
        QTest::newRow("quarters: the front one last") << QList<long long>{1, 1, 1, 1} << QList<int>{0, 1, 3, 2};
        // A hidden item is listed too, so an entry in the order does not mean there is something
        // to draw.
        QTest::newRow("hidden keeps its place") << QList<long long>{1, 0, 1} << QList<int>{0, 1, 2};
        // The back slice is the one over 12 o'clock, here the second.
        QTest::newRow("back slice not first") << QList<long long>{1, 6, 1} << QList<int>{1, 0, 2};
    }
    void drawOrder()
    {
        QFETCH(QList<long long>, values);
        QFETCH(QList<int>, order);
        CPieGraph pie;
        fill(pie, values);
        layOut(pie);
        // The list holds item indexes from back to front, since slices drawn later cover earlier
        // ones. For 1, 6, 1 the first slice runs from 2880 to 2160 and the second on to -2160,
        // across twelve o'clock at 1440, so index 1 leads.
        const std::vector<int> got = pie.drawOrder();
        QCOMPARE(QList<int>(got.begin(), got.end()), order);
    }

    // A negative length runs clockwise: -1440 is the quarter from three o'clock, (100, 25), down
    // to six o'clock, (50, 50).
    void arcPointsFollowTheEllipse()
    {
        const QPolygon quarter = CPieGraph::arcPoints(QRect(0, 0, 100, 50), 0, -1440);
        QVERIFY(!quarter.isEmpty());
        QCOMPARE(quarter.first(), QPoint(100, 25));
        QCOMPARE(quarter.last(), QPoint(50, 50));
        // Close angles can round to the same pixel, and such repeats must not reach the polygon.
        for (qsizetype i = 1; i < quarter.size(); ++i)
            QVERIFY(quarter.at(i) != quarter.at(i - 1));
        // An ellipse without width yields no points, whatever the arc's length.
        QVERIFY(CPieGraph::arcPoints(QRect(0, 0, 0, 50), 0, 100).isEmpty());
    }

    void darkerAndPalette()
    {
        // The channels are cut, not rounded: 233 * 0.707106 = 164.8 gives 164 and 4 * 0.707106 =
        // 2.8 gives 2.
        QCOMPARE(CGraph1::darker(QColor(233, 0, 4), 0.707106), QColor(164, 0, 2));
        QVERIFY(!CGraph1::darker(QColor(), 0.5).isValid());
        CPieGraph pie;
        // The round brackets matter: they make eleven ones, where braces would make a list of the
        // two values 11 and 1.
        fill(pie, QList<long long>(11, 1));
        QCOMPARE(pie.item(0)->m_color, QColor(255, 0, 0));
        QCOMPARE(pie.item(9)->m_color, QColor(255, 0, 152));
        // The palette has ten colours, so the eleventh item starts again with the first.
        QCOMPARE(pie.item(10)->m_color, QColor(255, 0, 0));
        pie.addItem(1, QColor(1, 2, 3), QString());
        QCOMPARE(pie.item(11)->m_color, QColor(1, 2, 3));
    }

    // The picture tests take their pixel positions from these figures: the band is 13 high and the
    // shadow lies 10 to the right and 10 down.
    void designAndShadow()
    {
        CPieGraph pie;
        pie.setDesign(CPieGraph::DesignReport);
        QCOMPARE(pie.explode(), 10);
        QCOMPARE(pie.thickness(), 13);
        QCOMPARE(pie.margin(), 10);
        QCOMPARE(pie.shadowPasses(), 4);
        QCOMPARE(QPoint(pie.shadowX(), pie.shadowY()), QPoint(10, 10));
        // With 0 as the first argument the offsets 5 and 6 have no effect and read back as 0.
        pie.setShadow(0, 5, 6);
        QCOMPARE(QPoint(pie.shadowX(), pie.shadowY()), QPoint(0, 0));
    }

    // ---- The placeholder ----

    void emptyChartsShowTheGreyDisc_data()
    {
        QTest::addColumn<QList<long long>>("values");
        QTest::newRow("no items") << QList<long long>{};
        QTest::newRow("all zero") << QList<long long>{0, 0};
        QTest::newRow("a single -5") << QList<long long>{-5};
        QTest::newRow("zero sum with a negative") << QList<long long>{0, -3};
    }
    void emptyChartsShowTheGreyDisc()
    {
        QFETCH(QList<long long>, values);
        CPieGraph pie;
        pie.setDesign(CPieGraph::DesignReport);
        fill(pie, values);
        // getImage adds the placeholder for the drawing and removes it again, so the checks below
        // find only the caller's own items.
        const QImage picture = pie.getImage(250, 175, 3);
        QCOMPARE(picture.size(), QSize(250, 175));
        // The middle of the top ellipse (20 + 94, 16 + 54).
        QVERIFY2(isGrey(picture.pixel(114, 70), 221), qPrintable(QColor(picture.pixel(114, 70)).name()));
        QCOMPARE(pie.itemCount(), int(values.size()));
        QVERIFY(!pie.hasPlaceholder());
    }

    void aRealHundredIsNeverTakenForThePlaceholder()
    {
        CPieGraph pie;
        pie.setDesign(CPieGraph::DesignReport);
        // The values add up to 0, but 100 is visible, so this chart does not count as empty.
        fill(pie, {100, -100});
        pie.getImage(250, 175, 1);
        QCOMPARE(pie.itemCount(), 2);
        QCOMPARE(pie.item(0)->m_value, 100LL);
        // And a placeholder goes by identity, not by value.
        CPieGraph empty;
        fill(empty, {0});
        // The placeholder ends up between 0 and the real 100 added next, so removing simply the
        // last item would take the wrong one.
        QVERIFY(empty.addPlaceholder());
        empty.addItem(100, QColor(), QString());
        empty.removePlaceholder();
        QCOMPARE(empty.itemCount(), 2);
        QCOMPARE(empty.item(1)->m_value, 100LL);
        QCOMPARE(empty.item(0)->m_value, 0LL);
    }

    // ---- Pictures ----

    void oneItemIsAFullDisc()
    {
        CPieGraph pie;
        pie.setDesign(CPieGraph::DesignReport);
        pie.addItem(42, QColor(233, 0, 4), QString());
        // At quality 1 the ellipse is (20, 16, 188, 108), the band 13 below.
        const QImage picture = pie.getImage(250, 175, 1);
        // The items keep their geometry after the drawing, so it can be read here.
        const CPieGraphItem *item = pie.pieItem(0);
        QCOMPARE(item->m_arc, 5760);
        QCOMPARE(QPoint(item->m_shiftX, item->m_shiftY), QPoint(0, 0));
        // A full circle has no cut faces, so the polygons for its two ends stay empty while the
        // front band exists.
        QVERIFY(item->m_beginSide.isEmpty());
        QVERIFY(item->m_endSide.isEmpty());
        QVERIFY(!item->m_front.isEmpty());
        const QColor middle(picture.pixel(114, 70));
        QVERIFY(qAbs(middle.red() - 233) <= 2 && middle.green() <= 2);
        // The side band below the top, darker.
        const QColor side(picture.pixel(114, 16 + 108 + 6));
        // The probe is 6 pixels into the band, which runs from 124 to 137. Its red is 233 * 0.707,
        // about 164.
        QVERIFY2(qAbs(side.red() - 164) <= 3 && side.green() <= 2, qPrintable(side.name()));
        // White corners, and a grey shadow right below the band.
        QCOMPARE(picture.pixel(0, 0), qRgb(255, 255, 255));
        QCOMPARE(picture.pixel(249, 174), qRgb(255, 255, 255));
        // The shadow's middle is 114 + 10 = 124, and 143 lies below the band's end at 137 but
        // above the shadow's at about 147.
        const QColor shadow(picture.pixel(124, 16 + 108 + 13 + 6));
        QVERIFY2(shadow.red() == shadow.green() && shadow.green() == shadow.blue() && shadow.red() < 250,
                 qPrintable(shadow.name()));
        // The drawing parameters are as they were.
        QCOMPARE(pie.thickness(), 13);
        QCOMPARE(pie.explode(), 10);
        QCOMPARE(pie.margin(), 10);
        QCOMPARE(pie.shadowX(), 10);
    }

    void aZeroGetsNoSliceAndNoShadow()
    {
        CPieGraph pie;
        pie.setDesign(CPieGraph::DesignReport);
        pie.addItem(1, QColor(255, 0, 0), QString());
        pie.addItem(0, QColor(0, 0, 255), QString());
        pie.addItem(1, QColor(0, 255, 0), QString());
        const QImage picture = pie.getImage(250, 175, 1);
        QVERIFY(pie.pieItem(1)->m_hidden);
        QVERIFY(pie.pieItem(1)->m_top.isEmpty());
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                // A blue darkened for the side would still have about 180 and be caught, while
                // white and grey pass because their red equals their blue.
                const QColor c(picture.pixel(x, y));
                QVERIFY(!(c.blue() > 100 && c.red() < 50 && c.green() < 50));
            }
    }

    void pixmapHasTheAskedSize()
    {
        // A QPixmap needs a running QGuiApplication, unlike the QImage used by the other picture
        // tests.
        CPieGraph pie;
        pie.setDesign(CPieGraph::DesignReport);
        fill(pie, {3, 4});
        QCOMPARE(pie.getPixmap(250, 175, 3).size(), QSize(250, 175));
        QVERIFY(pie.getImage(0, 10, 3).isNull());
        // Too small for the design: white, no failure.
        const QImage tiny = pie.getImage(20, 20, 1);
        // The design takes 20 pixels on the left and 20 on the right, so a width of 20 leaves no
        // room for an ellipse.
        QCOMPARE(tiny.size(), QSize(20, 20));
        QCOMPARE(tiny.pixel(10, 10), qRgb(255, 255, 255));
    }

    // ---- Blur ----

    void greyKernel()
    {
        QImage row(5, 1, QImage::Format_RGB32);
        // Only red is filled in, so the grey results show that the kernel reads red alone and
        // writes it to all three channels.
        const int reds[] = {0, 16, 32, 48, 64};
        for (int x = 0; x < 5; ++x)
            row.setPixel(x, 0, qRgb(reds[x], 0, 0));
        QImage out(5, 1, QImage::Format_RGB32);
        const CTwoPassKernelGrey5 kernel;
        QCOMPARE(kernel.sum(), 16);
        // In a row of five only x = 2 has two neighbours on either side, as a kernel of five
        // needs.
        kernel.setRowInnerValue(row, out, 2, 0);
        QCOMPARE(out.pixel(2, 0), qRgb(32, 32, 32));
        // Outside the image the border colour's red stands in.
        kernel.setRowBorderValue(row, out, 0, 0, Qt::white);
        // Both places left of the row count as 255. The weights 1, 4, 6, 4, 1 give (255 + 1020 + 0
        // + 64 + 32) / 16 = 85.7, cut to 85.
        QCOMPARE(out.pixel(0, 0), qRgb(85, 85, 85));
        QImage column(1, 5, QImage::Format_RGB32);
        for (int y = 0; y < 5; ++y)
            column.setPixel(0, y, qRgb(reds[y], 0, 0));
        QImage columnOut(1, 5, QImage::Format_RGB32);
        kernel.setColInnerValue(column, columnOut, 0, 2);
        QCOMPARE(columnOut.pixel(0, 2), qRgb(32, 32, 32));
    }

    void blurKeepsTheBackground()
    {
        QImage src(50, 50, QImage::Format_RGB32);
        src.fill(Qt::white);
        for (int y = 10; y < 40; ++y)
            for (int x = 10; x < 40; ++x)
                src.setPixel(x, y, qRgb(100, 100, 100));
        QImage dst;
        CConFilter().filterImageTwoPass(src, dst, CTwoPassKernelGrey5(), 4, Qt::white);
        QCOMPARE(dst.size(), src.size());
        // Each pixel that was white in the source must still be exactly white, so the blur may not
        // spread out of the square.
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 50; ++x)
                if (src.pixel(x, y) == qRgb(255, 255, 255))
                    QCOMPARE(dst.pixel(x, y), qRgb(255, 255, 255));
        // The shape's edge is softened from the inside, its middle stays.
        QVERIFY(qRed(dst.pixel(10, 25)) > 100);
        // This pixel is 15 away from the nearest white one, farther than the blur carries white
        // inwards.
        QCOMPARE(dst.pixel(25, 25), qRgb(100, 100, 100));
    }

    // ---- Legend marks ----

    void marks_data()
    {
        QTest::addColumn<int>("vertical");
        QTest::addColumn<int>("horizontal");
        QTest::addColumn<QRect>("box");
        QTest::newRow("bottom left") << 2 << 0 << QRect(0, 3, 10, 10);
        // The spare room is halved and cut: (15 - 10) / 2 gives 2 and (13 - 10) / 2 gives 1.
        QTest::newRow("centred") << 1 << 1 << QRect(2, 1, 10, 10);
        QTest::newRow("top right") << 0 << 2 << QRect(5, 0, 10, 10);
    }
    void marks()
    {
        QFETCH(int, vertical);
        QFETCH(int, horizontal);
        QFETCH(QRect, box);
        const QColor c(233, 0, 4);
        // The casts rely on the enums' values: 0, 1, 2 stand for top, centre, bottom and for left,
        // centre, right.
        const CMark mark(15, 13, CMark::VAlignment(vertical), CMark::HAlignment(horizontal), true, Qt::white);
        QCOMPARE(mark.boxRect(10, 10, 0, 0), box);
        const QImage picture = mark.getBox(10, 10, c, c, 0, 0);
        QCOMPARE(picture.size(), QSize(15, 13));
        for (int y = 0; y < 13; ++y)
            for (int x = 0; x < 15; ++x) {
                const QRgb p = picture.pixel(x, y);
                // Outside the box only the alpha counts, as a fully transparent pixel shows no
                // colour.
                if (box.contains(x, y))
                    QCOMPARE(p, c.rgba());
                else
                    QCOMPARE(qAlpha(p), 0);
            }
    }

    void unmaskedMarkKeepsItsBackground()
    {
        const CMark mark(15, 13, CMark::VBottom, CMark::HLeft, false, Qt::white);
        // The offsets move the bottom left box from (0, 3) to (1, 2), so that pixel is the
        // outline's corner.
        const QImage picture = mark.getBox(10, 10, Qt::red, Qt::black, 1, -1);
        QCOMPARE(picture.pixel(14, 0), qRgb(255, 255, 255));
        QCOMPARE(picture.pixel(1, 2), qRgb(0, 0, 0));   // outline
        QCOMPARE(picture.pixel(5, 6), qRgb(255, 0, 0)); // fill
    }
};

// The macro needs the class name in scope and so stands inside the namespace. The moc output is
// included after the closing brace because it spells out the namespace itself.
VARDO_TEST_MAIN(TestPieChart)

} // namespace tst_piechart

#include "tst_piechart.moc"
