// Traffic charts: a 900 x 600 canvas with three series of N points each
// (default 10,000), each figure the median of five runs:
//   a. one paint of the canvas (grab), automatic value range
//   b. the same with the value range at 0..10^18
//   c. the chart-data request through the chart window, from the request
//      to the canvas filled (the GUI thread waits for it), against
//   d. the same call through the protocol client alone: send, receive,
//      decode and read every cell
// The data come from the in-process stand-in server.
//
//   chart_paint [points] [--runs N]

#include "AdminSimFixture.h"
#include "BenchConnection.h"
#include "BenchHome.h"
#include "BenchRawSelect.h"
#include "BenchRun.h"
#include "GWndTimeGraph.h"
#include "GWndTimeGraphInner.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int sample = 60;

void feed(GWndTimeGraphInner *canvas, int points)
{
    canvas->clear();
    const qint64 end = 1800000000;
    for (int s = 0; s < 3; ++s)
        for (int k = 0; k < points; ++k)
            canvas->setXY(end - qint64(points - 1 - k) * sample,
                          1000 + 400 * s + qint64(300 * std::sin(k / 50.0)) + (k * 7919 + s * 31) % 97, unsigned(s));
}

double paintMs(GWndTimeGraphInner *canvas)
{
    QElapsedTimer t;
    t.start();
    const QPixmap picture = canvas->grab();
    const double ms = BenchRun::msSince(t);
    return picture.isNull() ? -1 : ms;
}

double rawCallMs(AdminSimFixture &sim, const QByteArray &statement)
{
    double bytes = 0;
    return BenchRawSelect::run(sim, statement, &bytes, BenchRawSelect::Cells::Copied);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const BenchHome home;
    QApplication app(argc, argv);

    int points = 10000;
    int runs = 5;
    BenchRun::sizeAndRuns(argc, argv, &points, &runs, 2);

    AdminSimFixture sim;
    QString error;
    if (!sim.start(&error) || !sim.engine().fillSampleData(&error)
        || !sim.engine().insertRow(QStringLiteral("ChartScale"),
                                   {{QStringLiteral("Class"), QStringLiteral("Bench")},
                                    {QStringLiteral("Name"), QStringLiteral("Load")},
                                    {QStringLiteral("Scale"), QStringLiteral("0")},
                                    {QStringLiteral("ScaleTime"), QString::number(qint64(points) * sample)},
                                    {QStringLiteral("SampleTime"), QString::number(sample)},
                                    {QStringLiteral("YType"), QStringLiteral("count")},
                                    {QStringLiteral("Series"), QStringLiteral("A,B,C")}},
                                   &error)) {
        std::fprintf(stderr, "stand-in server: %s\n", qPrintable(error));
        return 1;
    }
    BenchConnection link(sim);
    if (!link.isConnected()) {
        std::fprintf(stderr, "no connection\n");
        return 1;
    }

    GWndTimeGraphInner canvas;
    canvas.resize(900, 600);
    canvas.setScale(points * sample);
    canvas.setSample(sample, false);
    feed(&canvas, points);

    GWndTimeGraph window;
    window.resize(900, 700);
    window.initView(true, 30);
    if (!BenchRun::waitFor([&window] { return window.isInitialized(); }, 30000)) {
        std::fprintf(stderr, "the chart window did not load\n");
        return 1;
    }

    std::vector<double> paint, huge, load, raw;
    const QByteArray statement = "select ChartData(\"Bench\", \"Load\", 0)";
    for (int k = 0; k < runs; ++k) {
        canvas.setMinMaxY(0, 0);
        paint.push_back(paintMs(&canvas));
        canvas.setMinMaxY(0, 1000000000000000000LL);
        huge.push_back(paintMs(&canvas));

        QElapsedTimer t;
        t.start();
        window.loadData(QStringLiteral("Bench"), QStringLiteral("Load"), 0);
        load.push_back(BenchRun::msSince(t));
        if (window.m_graph->series().size() != 3 || window.m_graph->series()[0].size() != points) {
            std::fprintf(stderr, "the chart window got no points\n");
            return 1;
        }
        raw.push_back(rawCallMs(sim, statement));
        if (raw.back() < 0 || paint.back() < 0 || huge.back() < 0) {
            std::fprintf(stderr, "run %d failed\n", k);
            return 1;
        }
    }
    const double a = BenchRun::median(paint);
    const double b = BenchRun::median(huge);
    const double c = BenchRun::median(load);
    const double d = BenchRun::median(raw);
    std::printf("chart_paint: 900 x 600, 3 series of %d points, median of %d runs\n", points, runs);
    std::printf("  a paint, automatic range                   %8.1f ms   (aim 50 ms)\n", a);
    std::printf("  b paint, range 0..10^18                    %8.1f ms   (aim 50 ms)\n", b);
    std::printf("  c chart data, request to canvas filled     %8.1f ms   c/d %.2f (aim 2)\n", c, c / d);
    std::printf("  d chart data, protocol client alone        %8.1f ms\n", d);
    return 0;
}
