// The traffic chart canvas: its value range and points, what a paint puts
// where (the lines in their palette colours, hidden lines left out, gaps,
// the chart in the upper third, the "too small" notice), the popup and the
// PNG export through the dialog seam.

#include "TestMain.h"

#include "GWndTimeGraphInner.h"
#include "SeamRecorder.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cmath>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_timegraphcanvas {

namespace {

constexpr qint64 chartEnd = 1800000000;

// A canvas of the given size with the fixed test font.
std::unique_ptr<GWndTimeGraphInner> canvas(const QSize &size = QSize(900, 600))
{
    auto c = std::make_unique<GWndTimeGraphInner>();
    c->setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    c->resize(size);
    c->setScale(7200);
    c->setSample(60, false);
    return c;
}

// Two hours of a wave per series, one point a minute, the later series
// higher; `skip` leaves the points of that span out.
void feed(GWndTimeGraphInner *c, int series, std::pair<qint64, qint64> skip = {0, 0})
{
    for (int s = 0; s < series; ++s) {
        for (int k = 0; k <= 120; ++k) {
            const qint64 t = chartEnd - 7200 + 60 * k;
            if (t > skip.first && t < skip.second)
                continue;
            const qint64 value = 200 + 300 * s + qint64(80 * std::sin(k / 9.0));
            c->setXY(t, value, unsigned(s));
        }
    }
}

// Pixels of the colour inside the rectangle.
int pixelsOf(const QImage &image, const QColor &colour, const QRect &area)
{
    int n = 0;
    const QRgb rgb = colour.rgb();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += image.pixel(x, y) == rgb;
    return n;
}

// Inside the plot of a 900 x 600 canvas, whatever the label width.
const QRect plotInterior(70, 45, 770, 200);

} // namespace

class TestTimeGraphCanvas : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { GWndTimeGraphInner::setClock({}); }

    // ---- State ----

    void fixedAndAutomaticRanges_data()
    {
        QTest::addColumn<qint64>("a");
        QTest::addColumn<qint64>("b");
        QTest::addColumn<bool>("autoY");
        QTest::addColumn<qint64>("min");
        QTest::addColumn<qint64>("max");
        QTest::newRow("5, 5") << 5LL << 5LL << false << 5LL << 6LL;
        QTest::newRow("9, 3") << 9LL << 3LL << false << 3LL << 9LL;
        QTest::newRow("0, 0 is automatic") << 0LL << 0LL << true << 0LL << 0LL;
        QTest::newRow("10, 0") << 10LL << 0LL << false << 0LL << 10LL;
        QTest::newRow("0, 5") << 0LL << 5LL << false << 0LL << 5LL;
        QTest::newRow("-4, 4") << -4LL << 4LL << false << -4LL << 4LL;
    }
    void fixedAndAutomaticRanges()
    {
        QFETCH(qint64, a);
        QFETCH(qint64, b);
        GWndTimeGraphInner c;
        c.setMinMaxY(a, b);
        QTEST(c.m_autoY, "autoY");
        QTEST(c.m_minY, "min");
        QTEST(c.m_maxY, "max");
    }

    void pointsPerSeries()
    {
        GWndTimeGraphInner c;
        c.setSample(60, true);
        c.setXY(100, 6000, 2);
        c.setXY(160, 59, 2);
        c.setXY(160, -61, 0);
        QCOMPARE(c.series().size(), size_t(3));
        QVERIFY(c.series()[1].isEmpty());
        // Traffic values are per second of the sample period, truncated.
        QCOMPARE(c.series()[2].at(0).value, 100LL);
        QCOMPARE(c.series()[2].at(1).value, 0LL);
        QCOMPARE(c.series()[0].at(0).value, -1LL);
        c.setSample(60, false);
        c.setXY(220, 6000, 2);
        QCOMPARE(c.series()[2].at(2).value, 6000LL);
        c.setSample(0, true);
        c.setXY(280, 7, 2);
        QCOMPARE(c.series()[2].at(3).value, 7LL);
    }

    // clear() drops the points and the legends (an earlier chart's extra
    // legends do not stay); title and line settings stay.
    void clearDropsSeriesAndLegends()
    {
        GWndTimeGraphInner c;
        c.setTitle(QStringLiteral("SMTP / Messages - 2 hours"));
        c.setLegend(QStringLiteral("B"), 2);
        QCOMPARE(c.legends(), (QStringList{QString(), QString(), "B"}));
        c.setXY(1, 1, 0);
        c.m_lineShown[3] = false;
        c.clear();
        QVERIFY(c.series().empty());
        QVERIFY(c.legends().isEmpty());
        QCOMPARE(c.title(), QStringLiteral("SMTP / Messages - 2 hours"));
        QVERIFY(!c.m_lineShown[3]);
    }

    void defaults()
    {
        GWndTimeGraphInner::setClock([] { return qint64(1234567); });
        GWndTimeGraphInner c;
        QCOMPARE(c.objectName(), QStringLiteral("GWndTimeGraphInner"));
        QCOMPARE(c.windowEnd(), 1234567LL);
        QCOMPARE(c.scale(), 7200);
        QCOMPARE(c.sample(), 20);
        QVERIFY(c.divides());
        QVERIFY(c.m_autoY);
        QCOMPARE(c.clrColor(0), QColor(0, 0, 128));
        QCOMPARE(c.clrColor(9), QColor(204, 153, 255));
        for (int i = 0; i < 10; ++i) {
            QVERIFY(c.m_lineShown[size_t(i)]);
            QCOMPARE(c.m_lineColor[size_t(i)], i);
        }
    }

    // ---- Painting ----

    // Shown lines in the palette slot their line names; a hidden line's
    // colour is nowhere in the plot.
    void linesInTheirColours()
    {
        auto c = canvas();
        feed(c.get(), 3);
        c->m_lineColor[0] = 8;
        c->m_lineColor[2] = 3;
        c->m_lineShown[1] = false;
        const QImage image = c->grab().toImage();
        QCOMPARE(image.size(), QSize(900, 600));
        QVERIFY(pixelsOf(image, c->clrColor(8), plotInterior) > 300);
        QVERIFY(pixelsOf(image, c->clrColor(3), plotInterior) > 300);
        QCOMPARE(pixelsOf(image, c->clrColor(1), plotInterior), 0);
        QCOMPARE(pixelsOf(image, c->clrColor(0), plotInterior), 0);
        QCOMPARE(pixelsOf(image, c->clrColor(2), plotInterior), 0);
        // The window ends at the latest point; the range follows the data.
        QCOMPARE(c->windowEnd(), chartEnd);
        qint64 low = c->series()[0].first().value;
        qint64 high = low;
        for (const QList<GraphPoint> &points : c->series()) {
            for (const GraphPoint &p : points) {
                low = qMin(low, p.value);
                high = qMax(high, p.value);
            }
        }
        QCOMPARE(c->m_minY, low);
        QCOMPARE(c->m_maxY, high);
    }

    // The chart takes the upper third of a 900 x 600 canvas; the rest shows
    // the white background.
    void chartInTheUpperThird()
    {
        auto c = canvas();
        feed(c.get(), 1);
        const QImage image = c->grab().toImage();
        QCOMPARE(pixelsOf(image, Qt::white, QRect(0, 300, 900, 300)), 900 * 300);
        // Both axes meet at the origin, below the plot.
        QVERIFY(pixelsOf(image, Qt::black, QRect(0, 249, 900, 1)) > 700);
        QVERIFY(pixelsOf(image, c->clrColor(0), QRect(0, 0, 900, 300)) > 300);
    }

    void tooSmall_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("449 wide") << QSize(449, 600);
        QTest::newRow("149 high") << QSize(900, 149);
    }
    void tooSmall()
    {
        QFETCH(QSize, size);
        auto c = canvas(size);
        feed(c.get(), 2);
        const QImage image = c->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Exactly the notice on the window background, nothing of a chart.
        QImage expected(size, QImage::Format_RGB32);
        expected.fill(c->palette().color(QPalette::Window));
        {
            QPainter p(&expected);
            p.setFont(c->font());
            p.setPen(c->palette().color(QPalette::WindowText));
            const QRect chart(0, 0, size.width(), qMin(size.height(), size.width() / 3));
            p.drawText(chart, Qt::AlignCenter, QStringLiteral("Area too small."));
        }
        QCOMPARE(image, expected);
        QVERIFY(pixelsOf(image, c->clrColor(0), image.rect()) == 0);
    }

    // Points more than two sample periods apart are not joined.
    void gapBreaksTheLine()
    {
        auto c = canvas();
        // Twenty minutes without points in the middle of the window.
        feed(c.get(), 1, {chartEnd - 4200, chartEnd - 3000});
        const QImage image = c->grab().toImage();
        const QColor line = c->clrColor(0);
        // The gap spans a sixth of the plot around its middle.
        const int middle = 40 + 819 / 2;
        int inGap = 0;
        int beside = 0;
        for (int x = middle - 20; x <= middle + 20; ++x)
            inGap += pixelsOf(image, line, QRect(x, 41, 1, 207));
        for (int x = 200; x <= 240; ++x)
            beside += pixelsOf(image, line, QRect(x, 41, 1, 207));
        QCOMPARE(inGap, 0);
        QVERIFY(beside > 40);
    }

    // A flat series lies on the time axis, under the axis line.
    void flatSeriesOnTheAxis()
    {
        auto c = canvas();
        for (int k = 0; k <= 120; ++k)
            c->setXY(chartEnd - 7200 + 60 * k, 42, 0);
        const QImage image = c->grab().toImage();
        QCOMPARE(c->m_minY, 42LL);
        QCOMPARE(c->m_maxY, 43LL);
        QCOMPARE(pixelsOf(image, c->clrColor(0), plotInterior), 0);
    }

    // A range of 10^18 paints a grid of a few lines, at once.
    void hugeRangePaints()
    {
        auto c = canvas();
        feed(c.get(), 1);
        c->setMinMaxY(0, 1000000000000000000LL);
        const QImage image = c->grab().toImage();
        QVERIFY(pixelsOf(image, Qt::black, QRect(0, 249, 900, 1)) > 700);
    }

    // ---- Popup and export ----

    void popupOffersRedrawAndExport()
    {
        auto c = canvas();
        SeamRecorder seam;
        seam.answer = [](const UtDialogRequest &r) {
            UtDialogAnswer a;
            if (r.kind == UtDialogRequest::Popup)
                a.action = r.menu->actions().at(0);
            return a;
        };
        QSignalSpy refresh(c.get(), &GWndTimeGraphInner::signalRefreshGraph);
        QTest::mouseClick(c.get(), Qt::LeftButton, {}, QPoint(100, 100));
        QCOMPARE(seam.requests.size(), 0);
        QTest::mouseClick(c.get(), Qt::RightButton, {}, QPoint(100, 100));
        QCOMPARE(seam.count(UtDialogRequest::Popup), 1);
        QStringList entries;
        for (const QAction *a : seam.requests.first().menu->actions())
            entries << a->text();
        QCOMPARE(entries, (QStringList{"&Redraw", "&Copy to file..."}));
        QCOMPARE(refresh.size(), 1);
    }

    void exportNames_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("written");
        QTest::newRow("no extension") << "x" << "x.png";
        QTest::newRow("upper-case extension") << "x.PNG" << "x.PNG.png";
        QTest::newRow("extension") << "chart.png" << "chart.png";
    }
    void exportNames()
    {
        QFETCH(QString, answer);
        QFETCH(QString, written);
        QTemporaryDir dir;
        auto c = canvas(QSize(700, 400));
        feed(c.get(), 2);
        SeamRecorder seam;
        seam.answer = [&](const UtDialogRequest &) {
            UtDialogAnswer a;
            a.accepted = true;
            a.text = dir.filePath(answer);
            return a;
        };
        c->slotPopupMenu(2);
        QCOMPARE(seam.count(UtDialogRequest::SaveFile), 1);
        const UtDialogRequest &request = seam.requests.first();
        QCOMPARE(request.caption, QStringLiteral("Save as..."));
        QCOMPARE(request.filter, QStringLiteral("PNG Image (*.png)"));
        QCOMPARE(request.parent, c.get());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{written});
        QImage image;
        QVERIFY(image.load(dir.filePath(written), "PNG"));
        QCOMPARE(image.size(), QSize(700, 400));
        QVERIFY(pixelsOf(image, c->clrColor(1), image.rect()) > 100);
        QCOMPARE(seam.count(UtDialogRequest::Message), 0);
    }

    // The dialog asked about the name chosen; the file written has .png
    // added.
    void exportAsksBeforeReplacingAnotherFile_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("extension added, No") << "chart" << true << int(QMessageBox::No) << false;
        QTest::newRow("extension added, Yes") << "chart" << true << int(QMessageBox::Yes) << true;
        QTest::newRow("extension added, Escape") << "chart" << true << int(QMessageBox::Cancel) << false;
        QTest::newRow("the name the dialog asked about") << "chart.png" << false << 0 << true;
    }
    void exportAsksBeforeReplacingAnotherFile()
    {
        QFETCH(QString, answer);
        QFETCH(bool, asked);
        QFETCH(int, button);
        QFETCH(bool, replaced);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("chart.png"));
        const QByteArray own("the administrator's own picture");
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(own);
        }
        auto c = canvas(QSize(700, 400));
        feed(c.get(), 2);
        SeamRecorder seam;
        seam.answer = [&](const UtDialogRequest &r) {
            UtDialogAnswer a;
            a.accepted = r.kind == UtDialogRequest::SaveFile;
            a.text = dir.filePath(answer);
            a.button = QMessageBox::StandardButton(button);
            return a;
        };
        c->slotPopupMenu(2);
        QCOMPARE(seam.count(UtDialogRequest::Message), asked ? 1 : 0);
        if (asked) {
            const UtDialogRequest &question = seam.requests.last();
            QCOMPARE(question.parent, c.get());
            QCOMPARE(question.icon, QMessageBox::Question);
            QCOMPARE(question.defaultButton, QMessageBox::No);
            QCOMPARE(question.text, QStringLiteral("<nobr>The file '%1' already exists.<br>Do you want to replace "
                                                   "it?</nobr>")
                                        .arg(UtDialogs::escape(file)));
        }
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll() != own, replaced);
        QImage image;
        QCOMPARE(image.load(file, "PNG"), replaced);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("chart.png")});
    }

    void exportCancelledWritesNothing()
    {
        QTemporaryDir dir;
        auto c = canvas();
        SeamRecorder seam;
        c->slotPopupMenu(2);
        QCOMPARE(seam.count(UtDialogRequest::SaveFile), 1);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
        QCOMPARE(seam.count(UtDialogRequest::Message), 0);
    }

    // A file that cannot be written is reported with its full name.
    void exportFailureWarns()
    {
        QTemporaryDir dir;
        auto c = canvas();
        SeamRecorder seam;
        const QString name = dir.filePath(QStringLiteral("missing/<chart>"));
        seam.answer = [&](const UtDialogRequest &r) {
            UtDialogAnswer a;
            a.accepted = r.kind == UtDialogRequest::SaveFile;
            a.text = name;
            a.button = QMessageBox::Ok;
            return a;
        };
        c->slotPopupMenu(2);
        QCOMPARE(seam.count(UtDialogRequest::Message), 1);
        const UtDialogRequest &box = seam.requests.last();
        QCOMPARE(box.icon, QMessageBox::Warning);
        QCOMPARE(box.text, QStringLiteral("Cannot write file '%1'.").arg(UtDialogs::escape(name + ".png")));
        QVERIFY(!QFile::exists(name + ".png"));
    }
};

VARDO_TEST_MAIN(TestTimeGraphCanvas)
} // namespace tst_timegraphcanvas
#include "tst_timegraphcanvas.moc"
