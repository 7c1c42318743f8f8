// Times publishing into an address book: users (default 1,000; the first
// argument sets the number) sent one AddressBookAdd call each to an
// in-process stand-in server on loopback, as the users window's apply path
// does. Reports the total and the time per call; medians of five runs.

#include "AddressBookList.h"
#include "AdminSimFixture.h"
#include "BenchConnection.h"
#include "BenchHome.h"
#include "BenchRun.h"
#include "DBCOL.h"
#include "DBRow.h"
#include "DBTable.h"
#include "SimEngine.h"
#include "UserExportDlg.h"
#include "tinydb_defs.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Builds a table of generated users once, then times whole passes of exportUser() over its rows
// and prints the median pass. The table is bound to the link's connection, so the server and the
// link have to be up first. The address book is not emptied between passes, so later ones send the
// same users again. Any failed call ends the program without figures.
constexpr int runs = 5;

// The array is handed over without a count; the row with the null name marks its end.
const DBCOL userCols[] = {{TinyDBString, "Name", 1},
                          {TinyDBString, "Domain", 1},
                          {TinyDBString, "Fullname", 0},
                          {TinyDBIdList, "MailAddress", 0},
                          {0, nullptr, 0}};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const BenchHome home;
    QApplication app(argc, argv);
    // Text that is not a number converts to 0 and is raised to 1, as is a negative number, so the
    // division per call never meets a zero.
    const int count = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 1000;

    AdminSimFixture sim;
    QString error;
    if (!sim.start(&error)) {
        std::fprintf(stderr, "stand-in server: %s\n", qPrintable(error));
        return 1;
    }
    BenchConnection link(sim);
    if (!link.isConnected()) {
        std::fprintf(stderr, "no connection\n");
        return 1;
    }
    DBTable users(&link.conn(), QStringLiteral("User"), userCols);
    for (int i = 0; i < count; ++i) {
        DBRow *row = users.append();
        row->set("Name", QStringLiteral("user%1").arg(i));
        row->set("Domain", QStringLiteral("example.com"));
        row->set("Fullname", QStringLiteral("User Number %1").arg(i));
        // One arg() call replaces both markers: user 7 gets "alias7,other7".
        row->set("MailAddress", QStringLiteral("alias%1,other%1").arg(i));
    }
    std::vector<double> totals;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer t;
        t.start();
        int failed = 0;
        for (const auto &row : users.rows())
            failed += UserExportDlg::exportUser(row.get(), AddressBookList::defaultAddressBook, nullptr) ? 0 : 1;
        totals.push_back(t.nsecsElapsed() / 1e6);
        if (failed) {
            std::fprintf(stderr, "%d calls failed\n", failed);
            return 1;
        }
    }
    const double total = BenchRun::median(totals);
    std::printf("%d users published into %s\n", count, qPrintable(AddressBookList::defaultAddressBook));
    std::printf("  total                                 %9.1f ms   aim < 1000 ms\n", total);
    // An average within the median pass: 500 ms for 1,000 users prints 0.500.
    std::printf("  per call                              %9.3f ms\n", total / count);
    return 0;
}
