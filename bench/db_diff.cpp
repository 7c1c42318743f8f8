// Times the statement computation of a table model: 100,000 rows keyed by
// Name and Domain with four further columns, 1% changed (1,000 updated
// values, 100 removed and 100 appended rows), in plain and incremental mode;
// and the change test on the changed and on an unchanged table.

#include "BenchRun.h"
#include "DBCOL.h"
#include "DBTable.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Measures DBTable without a server connection. For each mode measure() repeats the same sequence
// on a new table: build it, ask isChanged(), edit it, compute diff(), ask isChanged() again. The
// order matters, since each step works on the state the step before left. The row and edit counts
// are shared by all functions here, and main() may replace them only before the first measurement.
const DBCOL cols[] = {{1, "Name", 1},  {1, "Domain", 1}, {1, "Description", 0},
                      {2, "Count", 0}, {4, "Address", 0}, {8, "Members", 0},
                      {0, nullptr, 0}};

// The first argument gives another row count; the edits stay 1% of it.
int rowCount = 100000;
int updates = rowCount / 100;
int removals = rowCount / 1000;
int appends = rowCount / 1000;
constexpr int runs = 5;

// Returns a table that measure() expects to report no change, which is why apply() follows the
// last row. Domains repeat every 50 rows, so it is the name that makes each key unique.
std::unique_ptr<DBTable> makeTable(bool incremental)
{
    auto table = std::make_unique<DBTable>(nullptr, QStringLiteral("Bench"), cols, incremental);
    for (int i = 0; i < rowCount; ++i) {
        DBRow *row = table->append();
        row->set(0, QStringLiteral("user%1").arg(i));
        row->set(1, QStringLiteral("domain%1.example").arg(i % 50));
        row->set(2, QStringLiteral("Description of row %1").arg(i));
        row->set(3, QString::number(i));
        // Spreads the row number over three bytes, so each address is a valid one: row 70,000
        // gives 10.1.17.112.
        row->set(4, QStringLiteral("10.%1.%2.%3").arg((i >> 16) & 255).arg((i >> 8) & 255).arg(i & 255));
        // arg() replaces both places of the same number, so row 9 gives "a2,b2".
        row->set(5, QStringLiteral("a%1,b%1").arg(i % 7));
    }
    table->apply();
    return table;
}

// Spreads the edits evenly over the table. With 100,000 rows the descriptions of rows 3, 103, 203
// and so on change, and rows 7, 1007, 2007 and so on are removed; the different offsets keep a
// removed row from being an updated one.
void edit(DBTable &table)
{
    const int step = rowCount / updates;
    for (int k = 0; k < updates; ++k)
        table.rows().at(size_t(k * step + 3))->set(2, QStringLiteral("changed %1").arg(k));
    const int removeStep = rowCount / removals;
    // Runs from the highest index down, so a removal cannot shift the rows that are still to be
    // removed.
    for (int k = removals - 1; k >= 0; --k)
        table.remove(table.rows().at(size_t(k * removeStep + 7)).get());
    for (int k = 0; k < appends; ++k) {
        DBRow *row = table.append();
        // The prefix "new" keeps these keys apart from the "user" rows.
        row->set(0, QStringLiteral("new%1").arg(k));
        row->set(1, QStringLiteral("domain0.example"));
        row->set(3, QString::number(k));
    }
}

// Medians for one mode, except for the statement count, which is that of the last run; the edits
// are the same in each run.
struct Figures
{
    double diffMs = 0;
    int statements = 0;
    double changedUs = 0;
    double unchangedMs = 0;
};

Figures measure(bool incremental)
{
    std::vector<double> diffs;
    std::vector<double> changed;
    std::vector<double> unchanged;
    Figures f;
    for (int r = 0; r < runs; ++r) {
        auto table = makeTable(incremental);
        QElapsedTimer t;
        t.start();
        const bool same = !table->isChanged();
        unchanged.push_back(double(t.nsecsElapsed()) / 1e6);
        if (!same)
            std::fprintf(stderr, "unexpected change\n");

        edit(*table);
        t.restart();
        const QStringList &statements = table->diff();
        diffs.push_back(double(t.nsecsElapsed()) / 1e6);
        f.statements = int(statements.size());

        t.restart();
        const bool isChanged = table->isChanged();
        // Divided by 1e3 for microseconds, while the other two times are divided by 1e6 for
        // milliseconds.
        changed.push_back(double(t.nsecsElapsed()) / 1e3);
        if (!isChanged)
            std::fprintf(stderr, "change not seen\n");
    }
    f.diffMs = BenchRun::median(diffs);
    f.changedUs = BenchRun::median(changed);
    f.unchangedMs = BenchRun::median(unchanged);
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1) {
        // With fewer than 1,000 rows removals would be 0, and edit() divides by it.
        rowCount = std::max(1000, std::atoi(argv[1]));
        updates = rowCount / 100;
        removals = rowCount / 1000;
        appends = rowCount / 1000;
    }
    std::printf("rows %d; %d updated values, %d removed and %d appended rows; median of %d runs\n",
                rowCount, updates, removals, appends, runs);
    for (const bool incremental : {false, true}) {
        const Figures f = measure(incremental);
        // Milliseconds times 1,000 over the rows give microseconds per row: 50 ms for 100,000 rows
        // are 0.5 us.
        std::printf("%-12s diff %8.2f ms  %6.3f us/row  (%d statements)\n",
                    incremental ? "incremental" : "plain", f.diffMs,
                    f.diffMs * 1000.0 / rowCount, f.statements);
        std::printf("%-12s isChanged after the edits %8.2f us; on the unchanged table %8.2f ms "
                    "(%6.3f us/row)\n",
                    "", f.changedUs, f.unchangedMs, f.unchangedMs * 1000.0 / rowCount);
    }
    return 0;
}
