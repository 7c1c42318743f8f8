// Times the definition editors on large tables of the in-process stand-in
// server: 10,000 IpAccessList rows in 500 groups (every group refers to
// the one before it) filled into the tree, the groups one entry may refer
// to (fillGroups) for one group, and 5,000 TimeIntervals rows filled into
// the tree. Each figure is the median of five runs. The first argument
// gives another IpAccessList row count (in groups of 20, with half as many
// TimeIntervals rows).

#include "AdminSimFixture.h"
#include "BenchConnection.h"
#include "BenchHome.h"
#include "BenchRun.h"
#include "DBConn.h"
#include "DBTable.h"
#include "GDlgIPs.h"
#include "GWndIPGroup.h"
#include "GWndTimeInt.h"
#include "tinydb.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// Fills both tables over a session of its own, then opens one editor window after the other on a
// console connection. Each window is timed once from initView() until it reports that it is
// initialized, and then over repeated updateView() calls, which separates the first load from the
// plain refill. For the IP groups a dialog on an extra row times fillGroups() as well. The counts
// must be final before fill() runs, since it builds the rows from them.
constexpr int entriesPerGroup = 20;
int groupCount = 500;
int periodCount = 5000;
constexpr int runs = 5;

// Runs the work several times and returns the middle of the sorted times; with five runs that is
// index 2, a time really measured. The work is repeated on the same objects, so it must not leave
// anything behind that makes the next run larger.
double medianMs(const std::function<void()> &work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Both loops test ok, so the first refused insert ends the filling. The session is still closed
// then, and the caller gets false.
bool fill(AdminSimFixture &sim)
{
    tinydb_h session = sim.connectAdmin();
    if (!session)
        return false;
    bool ok = true;
    for (int g = 0; g < groupCount && ok; ++g) {
        for (int e = 0; e < entriesPerGroup && ok; ++e) {
            QString value;
            if (e == 0 && g > 0)
                value = QStringLiteral("=group%1").arg(g - 1);
            else if (e % 3 == 1)
                value = QStringLiteral("10.%1.%2.%3/255.255.255.255").arg(g / 250).arg(g % 250).arg(e);
            else if (e % 3 == 2)
                value = QStringLiteral("10.%1.%2.1-10.%1.%2.%3").arg(g / 250).arg(g % 250).arg(10 + e);
            else
                value = QStringLiteral("192.168.%1.%2").arg(g % 250).arg(e);
            ok = AdminSimFixture::query(session, QStringLiteral("insert IpAccessList set Name='group%1', "
                                                               "Value='%2', Enabled=1, Desc='entry %3'")
                                                     .arg(g)
                                                     .arg(value)
                                                     .arg(e))
                     .code == 0;
        }
    }
    for (int p = 0; p < periodCount && ok; ++p) {
        const int type = p % 3;
        // Type 2 counts from a large fixed base, 3,600 further for each row; the other types cycle
        // through 80 steps of 60, from 0 to 4740.
        const int start = type == 2 ? 1767225600 + p * 3600 : (p % 80) * 60;
        // Five neighbouring rows share a name, so 5,000 rows make 1,000 ranges. Row 7, for
        // example, is in range1 with type 1, start 420 and end 2222, and has no days, which only
        // type 0 gets.
        ok = AdminSimFixture::query(session, QStringLiteral("insert TimeIntervals set Name='range%1', Enabled=1, "
                                                           "Desc='', Type=%2, Days='%3', Start=%4, End=%5")
                                                 .arg(p / 5)
                                                 .arg(type)
                                                 .arg(type == 0 ? QStringLiteral("12345") : QString())
                                                 .arg(start)
                                                 .arg(start + 1800 + p % 5))
                 .code == 0;
    }
    tinydb_close(session);
    if (!ok)
        std::fprintf(stderr, "an insert was refused\n");
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const BenchHome home;
    QApplication app(argc, argv);
    if (argc > 1) {
        // Keeps at least two groups, so there is a reference between groups. A count is rounded
        // down to whole groups: 1,050 gives 52 groups and 525 periods.
        const int rows = std::max(entriesPerGroup * 2, std::atoi(argv[1]));
        groupCount = rows / entriesPerGroup;
        periodCount = rows / 2;
    }

    AdminSimFixture sim;
    QString error;
    if (!sim.start(&error)) {
        std::fprintf(stderr, "stand-in server: %s\n", qPrintable(error));
        return 1;
    }
    if (!fill(sim)) {
        std::fprintf(stderr, "cannot fill the tables\n");
        return 1;
    }
    BenchConnection link(sim);
    if (!link.isConnected()) {
        std::fprintf(stderr, "no connection\n");
        return 1;
    }
    DBConn &conn = link.conn();

    {
        GWndIPGroup groups(nullptr, QString(), false);
        groups.resize(800, 600);
        groups.show();
        QElapsedTimer first;
        // Started after show(), so the figure covers initView() and the wait for the rows, but not
        // the opening of the window.
        first.start();
        groups.initView(false, 20);
        if (!BenchRun::waitFor([&] { return groups.isInitialized(); })) {
            std::fprintf(stderr, "IP groups did not load\n");
            return 1;
        }
        const double loadAndFill = double(first.nsecsElapsed()) / 1e6;
        const double refill = medianMs([&] { groups.updateView(); });
        // Printed before the dialog's row is added, so the count covers the loaded rows only.
        std::printf("IpAccessList: %zu rows in %d groups\n", groups.table()->rows().size(), groups.nodeCount());
        std::printf("  first load and fill   %8.1f ms\n", loadAndFill);
        std::printf("  fill of the tree      %8.1f ms (median of %d)\n", refill, runs);

        DBRow *row = groups.table()->append();
        // In the default chain this group is in the middle: it leads down to group0, and group251
        // to group499 lead to it.
        row->set("Name", QStringLiteral("group250"));
        GDlgIPs dialog(&groups, groups.table(), row, true, false);
        // Done before the timing, so the figure covers the filling of the group box and not the
        // set-up of the dialog.
        dialog.initDialog(true);
        const double offer = medianMs([&] { dialog.fillGroups(); });
        std::printf("  fillGroups (group250) %8.1f ms (median of %d), %d groups offered\n", offer, runs,
                    dialog.m_cboGroup->count());
        // The row was only there for the dialog and leaves the table once the figures are printed.
        groups.table()->remove(row);
    }
    {
        GWndTimeInt ranges(nullptr, QString(), false);
        ranges.resize(800, 600);
        ranges.show();
        QElapsedTimer first;
        first.start();
        ranges.initView(false, 19);
        if (!BenchRun::waitFor([&] { return ranges.isInitialized(); })) {
            std::fprintf(stderr, "time ranges did not load\n");
            return 1;
        }
        const double loadAndFill = double(first.nsecsElapsed()) / 1e6;
        const double refill = medianMs([&] { ranges.updateView(); });
        std::printf("TimeIntervals: %zu rows in %d ranges\n", ranges.table()->rows().size(), ranges.nodeCount());
        std::printf("  first load and fill   %8.1f ms\n", loadAndFill);
        std::printf("  fill of the tree      %8.1f ms (median of %d)\n", refill, runs);
    }
    // Both windows are gone by now, each at the end of its block, so neither outlives the running
    // connection.
    conn.stop();
    return 0;
}
