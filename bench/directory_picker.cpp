// Times the directory import picker: a list of directory users (default
// 20,000; the first argument sets the number) picked into a domain whose
// "User" table holds five times as many rows (default 100,000), loaded from
// an in-process stand-in server. Reports the fill from initDialog() to the
// last entry, one search refill, OK with every entry checked, and the
// longest stall of the GUI thread (the largest gap between the ticks of a
// 10 ms timer) over all of them; medians of five runs.

#include "AdminSimFixture.h"
#include "BenchConnection.h"
#include "BenchHome.h"
#include "BenchRun.h"
#include "BenchStallWatch.h"
#include "DBCOL.h"
#include "DBConn.h"
#include "DBRow.h"
#include "DBTable.h"
#include "DBUtil.h"
#include "SimEngine.h"
#include "SimStore.h"
#include "TUserImportDlg.h"
#include "UserActivateDlgTemp.h"
#include "tinydb_defs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int runs = 5;
// Used for seeding, for the table's filter and for the picker, so the three must stay the same:
// with another name in the filter the seeded rows would not load.
const QString domain = QStringLiteral("bench.example");

// Handed to DBTable without a count, so the entry with the null name marks the end and has to stay
// last.
const DBCOL userCols[] = {{TinyDBString, "Name", 1},     {TinyDBString, "Domain", 1},
                          {TinyDBString, "Fullname", 0},  {TinyDBString, "Description", 0},
                          {TinyDBInt, "Account_enabled", 0}, {TinyDBInt, "Auth_type", 0},
                          {TinyDBPwd, "Password", 0},     {TinyDBPwd, "PIN", 0},
                          {TinyDBInt, "Rights", 0},       {TinyDBIdList, "Groups", 0},
                          {TinyDBIdList, "MailAddress", 0}, {TinyDBInt, "ForwardMode", 0},
                          {TinyDBIdList, "ForwardAddress", 0}, {TinyDBString, "HomeServer", 0},
                          {TinyDBInt64, "Qstorage", 0},   {TinyDBInt, "Qmessage", 0},
                          {TinyDBInt64, "MaxOutgoingMessageSize", 0}, {TinyDBInt, "DefSpamFilter", 0},
                          {TinyDBIdList, "Authorization", 0}, {TinyDBInt, "$RowSource", 0},
                          {0, nullptr, 0}};
// main() fills the directory rows by these names. The spelling differs from the user table, which
// has "Name" and "Fullname" where this one has "UserName" and "FullName".
const DBCOL importCols[] = {{TinyDBString, "UserName", 0},   {TinyDBString, "FullName", 0},
                            {TinyDBString, "Description", 0}, {TinyDBInt, "Account_enabled", 0},
                            {TinyDBInt, "$RowActive", 0},     {TinyDBInt, "$RowSource", 0},
                            {TinyDBInt, "***IsChecked***", 0}, {0, nullptr, 0}};

using Picker = UserActivateDlgTemp<TUserImportDlg>;

// Returns false with the reason in *error. The || chain stops at the first call that fails, so no
// later step runs on a half-prepared store.
bool seed(SimEngine &engine, int users, QString *error)
{
    // Emptying "User" first keeps rows already there from adding to the row count that main() asks
    // for.
    if (!engine.clearTable(QStringLiteral("User"), error)
        || !engine.insertRow(QStringLiteral("Domain"), {{"Domain", domain}, {"Type", "0"}, {"BindIp", "0.0.0.0"}},
                             error))
        return false;
    // The inserts share a single transaction. The lambda returns 1 at the first row that fails,
    // and seed() succeeds only when the transaction gives 0.
    const int failed = engine.store().transaction([&] {
        for (int i = 0; i < users; ++i)
            if (!engine.insertRow(QStringLiteral("User"),
                                  {{"Name", QStringLiteral("local%1").arg(i)},
                                   {"Domain", domain},
                                   {"Fullname", QStringLiteral("Local User %1").arg(i)},
                                   {"Account_enabled", "1"}},
                                  error))
                return 1;
        return 0;
    });
    return failed == 0;
}

} // namespace

// One connection and one loaded user table serve all runs, so a run has to hand the table back
// with the rows it found.
int main(int argc, char **argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so this has to be set before
    // that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const BenchHome home;
    QApplication app(argc, argv);
    // toInt() gives 0 for text that is no number, and max() lifts 0 and negative values to 1. The
    // default of 20,000 entries leads to 100,000 seeded users.
    const int entries = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 20000;
    const int users = entries * 5;

    AdminSimFixture sim;
    QString error;
    // Seeding needs the started engine; || skips it when start() fails, and both leave their
    // reason in the same string.
    if (!sim.start(&error) || !seed(sim.engine(), users, &error)) {
        std::fprintf(stderr, "stand-in server: %s\n", qPrintable(error));
        return 1;
    }
    BenchConnection link(sim);
    if (!link.isConnected()) {
        std::fprintf(stderr, "no connection\n");
        return 1;
    }
    // Kept in a named variable because the table gets only a pointer into these bytes; a temporary
    // would be gone after the statement.
    const QByteArray where = (QStringLiteral("Domain=\"") + dbEscape(domain) + u'"').toUtf8();
    DBTable table(&link.conn(), QStringLiteral("User"), userCols, true, true, where.constData(), nullptr, true);
    // Loaded once before the runs, so the time of this select is in none of the figures.
    if (!table.synSelect()) {
        std::fprintf(stderr, "load: %s\n", qPrintable(table.errorText()));
        return 1;
    }
    std::printf("%d directory users into a \"User\" table of %zu rows\n", entries, table.rows().size());

    std::vector<double> fill, refill, ok, stall;
    for (int run = 0; run < runs; ++run) {
        // Built anew in memory for each run, row by row and before the clock starts, so the
        // fetching of a real directory is not measured.
        DBTable directory(&link.conn(), QStringLiteral("ImportAdsUsers()"), importCols, true, true);
        for (int i = 0; i < entries; ++i) {
            DBRow *row = directory.append();
            // Padded to six digits: entry 42 is "dir000042". The seeded users are named
            // "local...", so no entry collides with an existing user.
            row->set("UserName", QStringLiteral("dir%1").arg(i, 6, 10, QLatin1Char('0')));
            row->set("FullName", QStringLiteral("Directory User %1").arg(i));
            row->set("Description", QStringLiteral("Imported"));
            row->set("Account_enabled", qint64(1));
        }
        // The row the dialog is opened on. It takes one of the entries, which is why the check
        // after OK expects one row fewer in rowList().
        DBRow *own = table.append();
        BenchStallWatch probe;
        double longest = 0;
        {
            // The picker lives in a block of its own, so it is destroyed before the row and the
            // directory table it was given go away.
            Picker picker(nullptr, &table, own, nullptr, domain, &directory, 3, 0, false);
            picker.show();
            QElapsedTimer t;
            probe.start();
            t.start();
            picker.initDialog(true);
            BenchRun::waitFor([&] { return !picker.m_lvUsers->isFilling(); });
            fill.push_back(t.nsecsElapsed() / 1e6);
            longest = std::max(longest, probe.stop());

            // The text is set before the clock starts; only the refill is timed.
            static_cast<TUserImportDlg &>(picker).m_edSearch->setText(QStringLiteral("7"));
            probe.start();
            t.restart();
            picker.slotSearchExecute();
            BenchRun::waitFor([&] { return !picker.m_lvUsers->isFilling(); });
            refill.push_back(t.nsecsElapsed() / 1e6);
            longest = std::max(longest, probe.stop());

            // Back to the full list, untimed. Without it only the rows left by the search would be
            // selected, and the count after OK would fall short.
            static_cast<TUserImportDlg &>(picker).m_edSearch->setText(QString());
            picker.slotSearchExecute();
            BenchRun::waitFor([&] { return !picker.m_lvUsers->isFilling(); });
            picker.m_lvUsers->selectAll();
            picker.slotCheckSelected();
            // Selecting and checking are done by now, so the figure covers accept() alone.
            probe.start();
            t.restart();
            picker.accept();
            ok.push_back(t.nsecsElapsed() / 1e6);
            longest = std::max(longest, probe.stop());
            // With 20,000 entries rowList() must hold 19,999 rows, the last one being in own. A
            // run that picked fewer ends the benchmark instead of giving a flattering time.
            if (picker.result() != QDialog::Accepted || picker.rowList().size() != size_t(entries - 1)) {
                std::fprintf(stderr, "OK wrote %zu rows\n", picker.rowList().size() + 1);
                return 1;
            }
            // Takes the picked rows out while the picker still exists, since the list of them
            // comes from it. The next run then starts from a table of the same size.
            table.remove(picker.rowList());
        }
        table.remove(own);
        // The largest of the run's three timed stretches; the untimed refill and the checking are
        // left out.
        stall.push_back(longest);
    }
    // The aims are printed for comparison only: a slower result does not change the exit status.
    std::printf("  fill (initDialog to the last entry)   %9.1f ms   aim < 1000 ms\n", BenchRun::median(fill));
    std::printf("  search refill                         %9.1f ms   aim < 500 ms\n", BenchRun::median(refill));
    std::printf("  OK with all checked                   %9.1f ms   aim < 500 ms\n", BenchRun::median(ok));
    std::printf("  longest GUI stall                     %9.1f ms   aim < 250 ms\n", BenchRun::median(stall));
    return 0;
}
