// The paged log view over a long log: the stand-in server in-process with
// a log of 1,000,000 lines of about 100 bytes, one view of fixed size and
// font, offscreen.
//
// (a) Page Up from the end for 2,000 screenfuls, each until the visible
//     lines are cached: LogData requests and reply bytes per screenful
//     (mean, maximum), the largest cache, and the bytes read against the
//     log's size.
// (b) 100 jumps of the scroll bar to random places: the time from the jump
//     until every visible line is cached and painted (median, 95th
//     percentile).
//
//   logview_scroll [lines] [screenfuls] [jumps]

#include "AdminSimFixture.h"
#include "BenchConnection.h"
#include "BenchHome.h"
#include "BenchRun.h"
#include "DBConn.h"
#include "FWndLog.h"
#include "UtKontainer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Reports whether the buffer holds each line that the viewport touches, including one cut off at
// the bottom edge. With contentsY 100, a visible height of 600 and a line height of 15, top is 6
// and bottom is 699 / 15 = 46. With no lines bottom is -1, the loop does not run and the answer is
// true, so callers that need a loaded view must check more than this.
bool visibleCached(const FWndLogBase &view)
{
    const int h = view.lineHeight();
    const int top = view.contentsY() / h;
    // The last visible pixel row is contentsY + visibleHeight - 1; without the -1 a line starting
    // just below the view would count. The cap keeps a short log from asking for lines past its
    // end.
    const int bottom = std::min(view.lineCount() - 1, (view.contentsY() + view.visibleHeight() - 1) / h);
    for (int n = top; n <= bottom; ++n) {
        if (!view.buffer().exists(n))
            return false;
    }
    return true;
}

// Counts by an exact, case-sensitive prefix, so a change in how the view spells its select would
// make this return 0. Callers take the difference of two calls to get the requests of one step.
int dataRequests(const QStringList &statements)
{
    return int(std::count_if(statements.begin(), statements.end(),
                             [](const QString &s) { return s.startsWith(QLatin1String("select LogData(")); }));
}

// Takes the values by copy, so sorting leaves the caller's order alone. It picks the nearest rank
// and does not interpolate: for 100 values and p 0.95 the index is int(94.05 + 0.5) = 94, and for
// p 0.5 it is 50, the upper of the two middle values.
double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return values[index];
}

} // namespace

int main(int argc, char **argv)
{
    // Must be set before the QApplication is built, since Qt picks its platform plugin in that
    // constructor.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const BenchHome home;
    QApplication app(argc, argv);
    // atoi gives 0 for text that is no number, and std::max turns that and negative values into 1.
    const int lineCount = argc > 1 ? std::max(1, atoi(argv[1])) : 1000000;
    const int screenfuls = argc > 2 ? std::max(1, atoi(argv[2])) : 2000;
    const int jumps = argc > 3 ? std::max(1, atoi(argv[3])) : 100;

    AdminSimFixture sim;
    QString error;
    if (!sim.start(&error)) {
        std::fprintf(stderr, "stand-in server: %s\n", qPrintable(error));
        return 1;
    }
    sim.setLogNames({QStringLiteral("big")});
    {
        QElapsedTimer fill;
        fill.start();
        QList<QByteArray> chunk;
        for (int i = 0; i < lineCount; ++i) {
            // The minute runs from 10 to 59 and the number is padded to seven digits, so all lines
            // have one length up to 10,000,000 lines.
            QByteArray line = "[17/Dec/2026 06:" + QByteArray::number(10 + i % 50) + ":00] message "
                              + QByteArray::number(i).rightJustified(7, '0')
                              + " from anna@example.com delivered via 192.0.2.17 to the local store";
            line = line.leftJustified(99, '.');
            chunk.append(line);
            // The second condition writes the remainder: 50,000 lines go out as 20,000, 20,000 and
            // 10,000. Chunks keep the whole log from sitting in memory here.
            if (chunk.size() == 20000 || i == lineCount - 1) {
                if (!sim.appendLog(QStringLiteral("big"), chunk)) {
                    std::fprintf(stderr, "cannot write the log\n");
                    return 1;
                }
                chunk.clear();
            }
        }
        std::printf("log: %d lines written in %.1f s\n", lineCount, double(fill.elapsed()) / 1000);
    }
    // Read from the file once all chunks are written; it is the divisor of the percentage printed
    // for (a).
    const qint64 logBytes = QFileInfo(QFileInfo(sim.databasePath()).absolutePath() + QStringLiteral("/logs/big.log")).size();
    BenchConnection link(sim);
    if (!link.isConnected()) {
        std::fprintf(stderr, "no connection\n");
        return 1;
    }
    DBConn &conn = link.conn();

    // Cleared before the view exists, so that what is recorded from here on belongs to the view's
    // opening and use.
    sim.clearStatements();
    FWndLog view(nullptr, QStringLiteral("big"));
    // A fixed family, pixel size and window size keep the lines per screenful, and so the request
    // counts, comparable between runs on one machine.
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(13);
    view.setFont(font);
    view.resize(900, 600);
    view.show();
    // visibleCached alone is not enough, as it is also true for a view that has no lines yet.
    if (!BenchRun::waitFor([&] { return !view.isBusy() && view.pendingTables().isEmpty() && visibleCached(view); })) {
        std::fprintf(stderr, "the first page never came\n");
        return 1;
    }
    const QList<quint32> sessions = sim.statementSessions();
    const quint32 session = sessions.isEmpty() ? 0 : sessions.last();
    const int h = view.lineHeight();
    std::printf("view: %dx%d pixels, line height %d, %d lines visible; log %lld bytes\n",
                view.visibleWidth(), view.visibleHeight(), h, view.visibleHeight() / h, logBytes);
    std::printf("opened at the end: last line cached %s, content height %lld, scroll maximum %d\n",
                view.buffer().exists(lineCount - 1) ? "yes" : "no", view.contentsHeight(),
                view.verticalScrollBar()->maximum());

    // (a) Page Up, screenful by screenful.
    std::vector<int> requests;
    std::vector<quint64> bytes;
    int largestCache = view.buffer().size();
    // Holds the starting count for now; after the loop it becomes the difference, which leaves out
    // the bytes spent on opening the view.
    quint64 totalBytes = sim.replyBytes(session);
    // Stops early when the top of the log is reached, so the report uses requests.size() and not
    // the number asked for.
    for (int i = 0; i < screenfuls && view.contentsY() > 0; ++i) {
        // Both counters are read before the key is sent, because the handler may issue requests
        // before sendEvent returns.
        const int before = dataRequests(sim.statements(session));
        const quint64 bytesBefore = sim.replyBytes(session);
        QKeyEvent key(QEvent::KeyPress, Qt::Key_PageUp, Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &key);
        // Waiting for the pending tables too charges each request to the screenful that caused it,
        // not to the next one.
        if (!BenchRun::waitFor([&] { return view.pendingTables().isEmpty() && visibleCached(view); })) {
            std::fprintf(stderr, "screenful %d never arrived\n", i);
            return 1;
        }
        requests.push_back(dataRequests(sim.statements(session)) - before);
        bytes.push_back(sim.replyBytes(session) - bytesBefore);
        largestCache = std::max(largestCache, view.buffer().size());
    }
    totalBytes = sim.replyBytes(session) - totalBytes;
    double meanRequests = 0;
    double meanBytes = 0;
    for (size_t i = 0; i < requests.size(); ++i) {
        meanRequests += requests[i];
        meanBytes += double(bytes[i]);
    }
    meanRequests /= double(std::max<size_t>(1, requests.size()));
    meanBytes /= double(std::max<size_t>(1, bytes.size()));
    std::printf("(a) %zu screenfuls of Page Up: LogData requests per screenful mean %.3f, max %d; "
                "reply bytes per screenful mean %.0f, max %llu; largest cache %d lines; "
                "%llu bytes read in all, %.2f%% of the log\n",
                requests.size(), meanRequests, *std::max_element(requests.begin(), requests.end()), meanBytes,
                static_cast<unsigned long long>(*std::max_element(bytes.begin(), bytes.end())), largestCache,
                static_cast<unsigned long long>(totalBytes), 100.0 * double(totalBytes) / double(logBytes));

    // (b) Jumps of the scroll bar.
    QRandomGenerator random(20261217);
    std::vector<double> times;
    QScrollBar *bar = view.verticalScrollBar();
    for (int i = 0; i < jumps; ++i) {
        // bounded() excludes its argument, so the + 1 makes the maximum itself reachable: a
        // maximum of 100 gives 0 to 100. The generator's constant seed repeats the same targets
        // for the same scroll range.
        const int target = int(random.bounded(bar->maximum() + 1));
        QElapsedTimer t;
        t.start();
        bar->setValue(target);
        // Only the visible lines matter here, so requests for other lines may still be pending
        // when the next jump starts. A jump into cached lines passes at once and is timed like the
        // rest.
        if (!BenchRun::waitFor([&] { return visibleCached(view); })) {
            std::fprintf(stderr, "jump %d never arrived\n", i);
            return 1;
        }
        // repaint() paints before it returns, so the time read next includes the painting;
        // update() would only schedule it.
        view.viewport()->repaint();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
        // Carries on from the value of (a), so the figure printed for (b) covers both parts.
        largestCache = std::max(largestCache, view.buffer().size());
    }
    std::printf("(b) %d jumps: cached and painted after median %.1f ms, 95th percentile %.1f ms; "
                "largest cache %d lines\n",
                jumps, percentile(times, 0.5), percentile(times, 0.95), largestCache);

    // The end of the log once more.
    QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &end);
    // The result is not checked: after a timeout the line below simply prints how far the view
    // got.
    BenchRun::waitFor([&] { return view.pendingTables().isEmpty() && visibleCached(view); });
    // Same bottom line as in visibleCached, counted from 0, hence the + 1 in the output: 999,999
    // prints as 1000000.
    const int lastShown = std::min(view.lineCount() - 1, (view.contentsY() + view.visibleHeight() - 1) / h);
    std::printf("End shows line %d of %d\n", lastShown + 1, view.lineCount());
    kont()->remove(QLatin1String(utKontDBConn));
    conn.stop();
    return 0;
}
