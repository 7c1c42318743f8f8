// The live tail of a log view against the stand-in server in-process: the
// fixture appends to the shown log at 10, 100 and 1,000 lines per second
// for 10 s each; reported is the delay from an append until its last line
// is painted (median, 95th percentile) and whether the view's count matches
// the server's one tick after the end. Then the server time of a
// synchronous LogSearch miss over 1,000,000 lines and the status polls an
// asynchronous search of the same needs.
//
//   logview_tail [seconds per rate] [search lines]

#include "AdminSimFixture.h"
#include "BenchConnection.h"
#include "BenchHome.h"
#include "BenchRun.h"
#include "DBConn.h"
#include "DBReq.h"
#include "FWndLog.h"
#include "SimLogs.h"
#include "UtKontainer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <vector>

namespace {

// Sorts its own copy and takes the nearest rank: with 5 values and p 0.5 the index is int(2.0 +
// 0.5) = 2, the middle one. An empty set gives 0, which is what a rate shows when none of its
// appends was painted.
double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return values[index];
}

// Paints the view and notes when its last cached line is on screen.
class PaintProbe : public QObject
{
public:
    // The filter sits on the viewport because a scroll area receives its content's paint events
    // there. The view is kept as a plain pointer, so it must outlive the probe; main declares the
    // probe after the view, which destroys the probe first.
    explicit PaintProbe(FWndLog *view) : m_view(view) { view->viewport()->installEventFilter(this); }
    // -1 is below any line number, so nothing counts as painted before the first paint.
    int lastPainted = -1;

protected:
    // Runs just before the viewport handles the paint, and returning false lets that paint go
    // ahead. Both happen in one event delivery, so main sees the new value only after the painting
    // is done.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_view->buffer().isEmpty()) {
            const int h = m_view->lineHeight();
            const int bottom = (m_view->contentsY() + m_view->visibleHeight() - 1) / h;
            lastPainted = std::min(bottom, m_view->buffer().last());
        }
        return false;
    }

private:
    FWndLog *m_view;
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const BenchHome home;
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    const int searchLines = argc > 2 ? std::max(1, atoi(argv[2])) : 1000000;

    AdminSimFixture sim;
    QString error;
    if (!sim.start(&error)) {
        std::fprintf(stderr, "stand-in server: %s\n", qPrintable(error));
        return 1;
    }
    sim.setLogNames({QStringLiteral("tail"), QStringLiteral("big")});
    // One line before the view opens makes the log's count 1, which is where next starts.
    sim.appendLog(QStringLiteral("tail"), {"first line"});
    BenchConnection link(sim);
    if (!link.isConnected()) {
        std::fprintf(stderr, "no connection\n");
        return 1;
    }
    DBConn &conn = link.conn();

    {
        // The enclosing block destroys the view and the probe before the search part, so they take
        // no part in its timings.
        FWndLog view(nullptr, QStringLiteral("tail"));
        view.resize(900, 600);
        view.show();
        PaintProbe probe(&view);
        // Appending starts only once the tail timer runs; earlier appends would measure the
        // opening of the log instead of the tail.
        if (!BenchRun::waitFor([&] { return !view.isBusy() && view.tailTimer().isActive(); })) {
            std::fprintf(stderr, "the log never opened\n");
            return 1;
        }
        // Both the number of the next line, counted from 0, and the count the server should have.
        // It lives outside the rate loop because all rates append to the same log.
        int next = 1;
        for (const int rate : {10, 100, 1000}) {
            // Appends every 10 ms (or 100 ms at 10 lines a second).
            const int interval = rate >= 100 ? 10 : 100;
            // Gives 1, 1 and 10 lines for the three rates. At 10 lines a second a 10 ms interval
            // would round down to 0 lines, hence the longer one.
            const int perAppend = rate * interval / 1000;
            std::deque<std::pair<int, qint64>> waiting; // last line of an append, when
            std::vector<double> delays;
            QElapsedTimer clock;
            clock.start();
            qint64 due = 0;
            while (clock.elapsed() < qint64(seconds) * 1000) {
                // due advances by the interval and not from the current time, so a late pass is
                // made up by appends in the following passes and the average rate holds.
                if (clock.elapsed() >= due) {
                    QList<QByteArray> lines;
                    for (int i = 0; i < perAppend; ++i)
                        lines << "tail line " + QByteArray::number(next++);
                    sim.appendLog(QStringLiteral("tail"), lines);
                    // The time is taken after appendLog returns, so writing the log is not part of
                    // the delay.
                    waiting.emplace_back(next - 1, clock.nsecsElapsed());
                    due += interval;
                }
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
                while (!waiting.empty() && probe.lastPainted >= waiting.front().first) {
                    delays.push_back(double(clock.nsecsElapsed() - waiting.front().second) / 1e6);
                    waiting.pop_front();
                }
                // Keeps the loop from spinning; the pause adds a little to the measured delays.
                QThread::usleep(200);
            }
            BenchRun::waitFor([&] { return view.lineCount() == next; }, FWndLog::TailInterval * 2 + 100);
            const bool matches = view.lineCount() == next;
            BenchRun::waitFor([&] { return probe.lastPainted >= next - 1; }, 2000);
            // Collects appends painted after the time ran out. What remains is reported as never
            // painted, and the queue is local to the rate, so nothing carries over.
            while (!waiting.empty() && probe.lastPainted >= waiting.front().first) {
                delays.push_back(double(clock.nsecsElapsed() - waiting.front().second) / 1e6);
                waiting.pop_front();
            }
            std::printf("%4d lines/s for %d s: %zu appends painted, delay median %.1f ms, 95th percentile %.1f ms, "
                        "%zu never painted; count matches the server within one tick: %s\n",
                        rate, seconds, delays.size(), percentile(delays, 0.5), percentile(delays, 0.95),
                        waiting.size(), matches ? "yes" : "no");
        }
    }

    // The search over a long log.
    {
        QList<QByteArray> chunk;
        for (int i = 0; i < searchLines; ++i) {
            QByteArray line = "[17/Dec/2026 06:10:00] message " + QByteArray::number(i).rightJustified(7, '0')
                              + " from anna@example.com delivered via 192.0.2.17";
            // With a seven-digit number the text has 85 characters, so 14 dots bring it to 99.
            chunk.append(line.leftJustified(99, '.'));
            if (chunk.size() == 20000 || i == searchLines - 1) {
                sim.appendLog(QStringLiteral("big"), chunk);
                chunk.clear();
            }
        }
        // Done before the timer starts, so that the indexing is not charged to the first search.
        SimLogs::info(sim.engine(), QStringLiteral("big")); // index it
        QElapsedTimer t;
        t.start();
        // No generated line contains this text, so no early hit can shorten the search.
        DBReq miss(QStringLiteral("select LogSearch(\"big\", \"not there\", 0, 0)"));
        conn.synExec(&miss);
        std::printf("synchronous LogSearch miss over %d lines: %.0f ms (answer %lld)\n", searchLines,
                    double(t.nsecsElapsed()) / 1e6, miss.readInt64(0, 0));
        DBReq start(QStringLiteral("select AsyncLogSearch(\"big\", \"not there\", 0, 0)"));
        conn.synExec(&start);
        // The search's id, which each status poll below has to name.
        const qint64 id = start.readInt64(0, 0);
        int polls = 0;
        QString status = QStringLiteral("searching");
        // Restarted after the start request, so the time covers the polls alone.
        t.restart();
        // The preset status lets the loop begin, and the cap ends it if the search never finishes.
        // There is no pause between polls, so the time is that of back-to-back round trips.
        while (status == QLatin1String("searching") && polls < 100000) {
            DBReq poll(QStringLiteral("select GetSearchStatus(%1)").arg(id));
            // A failed poll leaves the status at its last value, so the report then shows
            // "searching".
            if (!conn.synExec(&poll))
                break;
            status = poll.readStr(0, 0);
            ++polls;
        }
        std::printf("asynchronous search of the same: %d status polls (%d lines a poll), %.0f ms, ended \"%s\"\n",
                    polls, SimLogs::DefaultSearchStep, double(t.nsecsElapsed()) / 1e6, qPrintable(status));
    }
    kont()->remove(QLatin1String(utKontDBConn));
    conn.stop();
    return 0;
}
