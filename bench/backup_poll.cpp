// Times the backup page's status poll during a running backup as the GUI
// thread waits for it: "GetCurrentBackup()" and the server clock, both
// synchronous, through BackupScheduleWnd's timer slot; then the same two
// selects through the protocol client alone. Medians over the polls.
//
//   backup_poll [POLLS]   (default 50)

#include "AdminSimFixture.h"
#include "BackupScheduleWnd.h"
#include "BenchConnection.h"
#include "BenchHome.h"
#include "BenchRun.h"
#include "SimBackup.h"
#include "SimEngine.h"
#include "tinydb.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressBar>

#include <cstdio>
#include <vector>

namespace {

// Builds a server with a long backup run under way, connects the console, and takes one timing per
// call of the page's slotTimeoutProgress(). A second loop times backupPollRaw() on a login of its
// own. Between the loops a check makes sure that the page really shows a running backup, so a poll
// that did nothing cannot count as a fast one. A failed step ends with exit code 1; a missed aim
// is only printed.
bool backupPollRaw(tinydb_h session, const char *statement)
{
    tinydb_query_result r{};
    if (tinydb_send_query(session, statement, &r) != 0)
        return false;
    // Runs inside the timed span, so the raw figure includes going through the result and not just
    // the round trip.
    BenchRun::readEveryCell(r);
    tinydb_free_result(&r);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    const BenchHome home;
    QApplication app(argc, argv);
    // Text that is not a number converts to 0 and is raised to 1, so both medians have at least
    // one sample.
    const int polls = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 50;
    AdminSimFixture sim;
    QString error;
    if (!sim.start(&error) || !sim.engine().fillSampleData(&error)) {
        std::fprintf(stderr, "backup_poll: %s\n", qPrintable(error));
        return 1;
    }
    // A run long enough for every poll, already under way.
    SimBackup::setRunLength(sim.engine(), 100000);
    if (!SimBackup::startRun(sim.engine())) {
        std::fprintf(stderr, "backup_poll: the run did not start\n");
        return 1;
    }
    sim.setClockOffset(500);
    BenchConnection link(sim);
    if (!link.isConnected()) {
        std::fprintf(stderr, "backup_poll: no connection\n");
        return 1;
    }

    BackupScheduleWnd page(nullptr);
    std::vector<double> console;
    for (int i = 0; i < polls; ++i) {
        QElapsedTimer t;
        t.start();
        page.slotTimeoutProgress();
        console.push_back(BenchRun::msSince(t));
    }
    if (page.state() != BackupScheduleWnd::Running || page.m_lblDuration->text().isEmpty()) {
        std::fprintf(stderr, "backup_poll: the page did not follow the run\n");
        return 1;
    }

    int rc = 0;
    tinydb_h session = sim.connectAdmin(&rc);
    if (!session) {
        std::fprintf(stderr, "backup_poll: raw login failed (%d)\n", rc);
        return 1;
    }
    std::vector<double> raw;
    for (int i = 0; i < polls; ++i) {
        QElapsedTimer t;
        t.start();
        // Both selects go into one sample because one poll of the page makes both. The second is
        // not sent if the first fails.
        if (!backupPollRaw(session, "select GetCurrentBackup()")
            || !backupPollRaw(session, "select CurrentTime from Info")) {
            std::fprintf(stderr, "backup_poll: raw select failed\n");
            tinydb_close(session);
            return 1;
        }
        raw.push_back(BenchRun::msSince(t));
    }
    tinydb_close(session);

    const double pollMedian = BenchRun::median(console);
    const double rawMedian = BenchRun::median(raw);
    std::printf("backup status poll, median of %d: %.3f ms (GUI thread waiting)\n", polls, pollMedian);
    std::printf("the same two selects through the protocol client, median: %.3f ms\n", rawMedian);
    // A raw median of 0 prints the ratio as 0.00 instead of dividing by zero.
    std::printf("ratio: %.2f (aim: at most 2), poll under 50 ms: %s\n", rawMedian > 0 ? pollMedian / rawMedian : 0.0,
                pollMedian < 50 ? "yes" : "no");
    return 0;
}
