// Times the server directory browser on a directory of 10,000
// subdirectories of the stand-in's ListDir sandbox: the ListDir load
// through the data layer against the same call through the protocol client
// alone, the list filled with its entry current (from the reply), a cached
// revisit, and the longest stall of the GUI thread. Medians of five runs.
//
//   listdir_fill [NAMES]   (default 10000)

#include "AdminSimFixture.h"
#include "BackupScheduleDirDlg.h"
#include "BenchConnection.h"
#include "BenchHome.h"
#include "BenchRun.h"
#include "BenchStallWatch.h"
#include "DBCOL.h"
#include "DBRow.h"
#include "DBTable.h"
#include "SimBackup.h"
#include "SimEngine.h"
#include "UtGlobals.h"
#include "VListView.h"
#include "tinydb.h"
#include "tinydb_defs.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidgetItem>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Columns of the Directories row that the dialog is given. The table is passed without a length,
// so the entry with a null name marks its end.
const DBCOL listdirFillDirectories[] = {{TinyDBString, "StoreDir", 0},
                                        {TinyDBString, "ArchiveDir", 0},
                                        {TinyDBString, "BackupDir", 0},
                                        {0, nullptr, 0}};
const DBCOL listdirFillListing[] = {{TinyDBString, "Path", 0}, {TinyDBString, "Name", 0}, {0, nullptr, 0}};

// Counts the ListDir calls over all sessions since the record was last cleared. The revisit check
// uses it to show whether the parent listing was asked for again.
int listDirStatements(const AdminSimFixture &sim)
{
    int n = 0;
    for (quint32 session : sim.statementSessions())
        for (const QString &s : sim.statements(session))
            n += s.contains(QLatin1String("ListDir(")) ? 1 : 0;
    return n;
}

} // namespace

int main(int argc, char **argv)
{
    const BenchHome home;
    QApplication app(argc, argv);
    // Text that is not a number gives 0, which is raised to 1, so the entry d00000 used below
    // exists.
    const int names = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 10000;
    AdminSimFixture sim;
    QString error;
    if (!sim.start(&error) || !sim.engine().fillSampleData(&error)) {
        std::fprintf(stderr, "listdir_fill: %s\n", qPrintable(error));
        return 1;
    }
    const QString root = SimBackup::sandbox(sim.engine());
    // Numbers are padded to five digits, so 42 becomes d00042. mkpath also makes the missing
    // parents and accepts a directory that is already there.
    for (int i = 0; i < names; ++i)
        if (!QDir().mkpath(root + QStringLiteral("/bench/many/d%1").arg(i, 5, 10, QLatin1Char('0')))) {
            std::fprintf(stderr, "listdir_fill: cannot make the sandbox\n");
            return 1;
        }
    // Gives the first entry a subdirectory, so going down into it has something to list.
    QDir().mkpath(root + QStringLiteral("/bench/many/d00000/inner"));
    BenchConnection link(sim);
    if (!link.isConnected()) {
        std::fprintf(stderr, "listdir_fill: no connection\n");
        return 1;
    }
    // An entry nine tenths down the list: 10,000 names give d09000, and a single name gives
    // d00000. The number stays below names, so the directory exists.
    const QString picked = QStringLiteral("d%1").arg(names * 9 / 10, 5, 10, QLatin1Char('0'));
    DBTable directories(utDB(), QStringLiteral("Directories"), listdirFillDirectories, false, true);
    if (!directories.synSelect() || directories.rows().empty()) {
        std::fprintf(stderr, "listdir_fill: no Directories row\n");
        return 1;
    }
    // The table owns the row, so directories has to outlive every dialog that gets this pointer.
    DBRow *row = directories.rows().front().get();
    // Points the row at the picked entry, so the dialog has to list its parent and make that entry
    // current. The check after the fill waits for a current row.
    row->set("BackupDir", QStringLiteral("/bench/many/") + picked);
    // The data layer and the raw statement both use this text, so the two timings ask the server
    // for the same listing.
    const QString call = BackupScheduleDirDlg::functionListDir(QStringLiteral("/bench/many"), QString(), QString());

    int rc = 0;
    // A session of its own for the raw calls, apart from the data layer's connection. It is opened
    // once, outside the timings, and closed after the last run.
    tinydb_h session = sim.connectAdmin(&rc);
    if (!session) {
        std::fprintf(stderr, "listdir_fill: raw login failed (%d)\n", rc);
        return 1;
    }
    const QByteArray statement = (QStringLiteral("select ") + call).toUtf8();
    std::vector<double> load, raw, shown, revisit, stall;
    int revisitStatements = 0;
    for (int run = 0; run < 5; ++run) {
        {
            QElapsedTimer t;
            t.start();
            DBTable listing(utDB(), call, listdirFillListing);
            // A listing with any other number of rows counts as a failure, so a short reply cannot
            // pass as a fast one.
            if (!listing.synSelect() || int(listing.rows().size()) != names) {
                std::fprintf(stderr, "listdir_fill: the listing failed\n");
                return 1;
            }
            // Taken while the table still exists, so freeing its rows is not part of the load
            // time.
            load.push_back(BenchRun::msSince(t));
        }
        {
            tinydb_query_result r{};
            QElapsedTimer t;
            t.start();
            if (tinydb_send_query(session, statement.constData(), &r) != 0) {
                std::fprintf(stderr, "listdir_fill: raw call failed\n");
                return 1;
            }
            // Goes through the cells so the raw time includes reading the reply, which makes it
            // comparable with the load above. Freeing the result is counted here too.
            BenchRun::readEveryCell(r);
            tinydb_free_result(&r);
            raw.push_back(BenchRun::msSince(t));
        }
        BenchStallWatch watch;
        BackupScheduleDirDlg dialog(nullptr, row, false, QString(), QString());
        // Starts after the dialog is built and stops after the revisit, so the stall covers the
        // first fill, the step down and the way back.
        watch.start();
        QElapsedTimer t;
        t.start();
        dialog.initDialog(true);
        // True once the whole list is ready: OK enabled, filling ended, and a current row that is
        // also selected. The count is names + 1 because row 0 is the entry that leads up, so
        // 10,000 names make 10,001 rows.
        const auto full = [&dialog, names] {
            QTreeWidgetItem *current = dialog.m_lvDir->currentItem();
            return dialog.m_btnOK->isEnabled() && !dialog.m_lvDir->isFilling()
                   && dialog.m_lvDir->topLevelItemCount() == names + 1 && current && current->isSelected();
        };
        if (!BenchRun::waitFor(full)) {
            std::fprintf(stderr, "listdir_fill: the list did not fill\n");
            return 1;
        }
        // From the reply: the list time less the load just measured.
        shown.push_back(std::max(0.0, BenchRun::msSince(t) - load.back()));
        // Down into the first entry, then back up: the parent from the cache.
        QTreeWidgetItem *first = dialog.m_lvDir->topLevelItem(1);
        dialog.m_lvDir->setCurrentItem(first);
        // Emits the signal that a double click or Enter would cause, so the dialog's own handler
        // runs.
        emit dialog.m_lvDir->itemActivated(first, 0);
        QTreeWidgetItem *up = dialog.m_lvDir->topLevelItem(0);
        dialog.m_lvDir->setCurrentItem(up);
        // Cleared after the step down, so the listing asked for there is not charged to the
        // revisit.
        sim.clearStatements();
        t.restart();
        emit dialog.m_lvDir->itemActivated(up, 0);
        if (!BenchRun::waitFor([&] { return dialog.m_lvDir->topLevelItemCount() == names + 1 && !dialog.m_lvDir->isFilling(); })) {
            std::fprintf(stderr, "listdir_fill: the revisit did not fill\n");
            return 1;
        }
        revisit.push_back(BenchRun::msSince(t));
        // Added up over all five runs and not reduced to a median, so a single ListDir call in any
        // revisit shows in the report.
        revisitStatements += listDirStatements(sim);
        stall.push_back(watch.stop());
    }
    tinydb_close(session);

    const double loadMs = BenchRun::median(load);
    const double rawMs = BenchRun::median(raw);
    const double shownMs = BenchRun::median(shown);
    const double revisitMs = BenchRun::median(revisit);
    const double stallMs = BenchRun::median(stall);
    std::printf("ListDir of %d names through the data layer, median of 5: %.1f ms\n", names, loadMs);
    // The ratio is data layer over raw: 30 ms against 20 ms prints 1.50. A raw time of zero prints
    // 0.
    std::printf("the same call through the protocol client, median: %.1f ms (ratio %.2f, aim at most 2)\n", rawMs,
                rawMs > 0 ? loadMs / rawMs : 0.0);
    std::printf("list filled with its entry current, from the reply: %.1f ms (aim under 500 ms)\n", shownMs);
    std::printf("cached revisit: %.1f ms, %d statements (aim under 250 ms, none)\n", revisitMs, revisitStatements);
    std::printf("longest GUI-thread stall: %.1f ms (aim under 250 ms)\n", stallMs);
    return 0;
}
