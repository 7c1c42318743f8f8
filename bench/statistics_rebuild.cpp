// Times the Statistics window on the in-process stand-in server with its
// sample data, offscreen, in advanced mode (21 sections, three pies):
// - the load until the report is shown, pies drawn (a fresh window a run);
// - the rebuild after a click on a section title, pies taken from the cache;
// - the export of the page with its eleven pictures;
// - the longest stall of the GUI thread seen by a 10 ms timer meanwhile.
// Medians of five runs; the first argument gives another number of runs.

#include "AdminSimFixture.h"
#include "BenchConnection.h"
#include "BenchHome.h"
#include "BenchRun.h"
#include "DBConn.h"
#include "SimEngine.h"
#include "StatisticTextBrowser.h"
#include "StatisticWnd.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const BenchHome home;
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::clamp(std::atoi(argv[1]), 1, 100) : 5;

    AdminSimFixture sim;
    QString error;
    if (!sim.start(&error) || !sim.engine().fillSampleData(&error)) {
        std::fprintf(stderr, "stand-in server: %s\n", qPrintable(error));
        return 1;
    }
    BenchConnection link(sim);
    if (!link.isConnected()) {
        std::fprintf(stderr, "no connection\n");
        return 1;
    }

    // The longest gap between two ticks of a 10 ms timer.
    QElapsedTimer sinceTick;
    double longestStall = 0;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestStall = std::max(longestStall, sinceTick.nsecsElapsed() / 1e6);
        sinceTick.restart();
    });
    sinceTick.start();
    ticker.start();

    std::vector<double> loads, rebuilds, exports;
    QTemporaryDir dir;
    QElapsedTimer t;
    for (int run = 0; run < runs; ++run) {
        auto wnd = std::make_unique<StatisticWnd>();
        wnd->resize(800, 600);
        wnd->show();
        StatisticTextBrowser *browser = wnd->m_txbStat;
        if (!browser->isAdvancedMode())
            browser->slotMode();
        t.restart();
        wnd->initView(true, 31);
        if (!BenchRun::waitFor([&] { return wnd->isInitialized(); })) {
            std::fprintf(stderr, "the report did not load\n");
            return 1;
        }
        loads.push_back(t.nsecsElapsed() / 1e6);
        if (browser->visibleStatistics().size() != StatisticTextBrowser::sectionCount
            || browser->chartsDrawn() != 3) {
            std::fprintf(stderr, "not the full report: %d sections, %d pies\n",
                         int(browser->visibleStatistics().size()), browser->chartsDrawn());
            return 1;
        }

        t.restart();
        browser->slotStatSelected(QUrl(QString::number(5 + run % 10)));
        QCoreApplication::processEvents();
        rebuilds.push_back(t.nsecsElapsed() / 1e6);

        t.restart();
        if (!browser->saveAs(dir.filePath(QStringLiteral("stats.htm")))) {
            std::fprintf(stderr, "the export failed\n");
            return 1;
        }
        exports.push_back(t.nsecsElapsed() / 1e6);
        if (browser->chartsDrawn() != 3) {
            std::fprintf(stderr, "pies drawn again\n");
            return 1;
        }
        QCoreApplication::processEvents();
    }
    std::printf("load to report shown (21 sections, 3 pies drawn): median %.1f ms over %d runs\n",
                BenchRun::median(loads), runs);
    std::printf("rebuild after a title click (pies cached): median %.1f ms\n", BenchRun::median(rebuilds));
    std::printf("export of the page with 11 pictures: median %.1f ms\n", BenchRun::median(exports));
    std::printf("longest GUI stall (10 ms timer): %.1f ms\n", longestStall);
    link.conn().stop();
    return 0;
}
