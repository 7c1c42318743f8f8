// Times the Aliases window over a large server: 100,000 aliases in 50
// domains (20,000 of them in the first), seeded into an in-process stand-in
// server, with the window offscreen on one connection. Medians of five runs:
//   the raw select of "Alias" through the protocol client alone;
//   the window's load (from initView() until the tables have arrived);
//   the 20,000-alias domain's list filled once its rows are there;
//   a switch to a small domain and one back (both from memory);
//   a header sort by "Deliver To";
//   the longest stall of the GUI thread (gaps between the ticks of a 10 ms
//   timer) over all of it.
// Aims: the load at most twice the raw select, the list filled within 1 s
// of its rows, a switch refill and a sort within 0.5 s each, no stall over
// 250 ms.

#include "AdminSimFixture.h"
#include "AliasWnd.h"
#include "BenchConnection.h"
#include "BenchDomainList.h"
#include "BenchHome.h"
#include "BenchRawSelect.h"
#include "BenchRun.h"
#include "BenchStallWatch.h"
#include "DBConn.h"
#include "DBTable.h"
#include "UtKontainer.h"
#include "VListView.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int domainCount = 50;
constexpr int runs = 5;
// The first argument gives another alias count; a fifth of them are in
// the first domain.
int aliasCount = 100000;
int bigDomainAliases = aliasCount / 5;

QString benchDomain(int i)
{
    return QStringLiteral("bench%1.example").arg(i, 2, 10, QLatin1Char('0'));
}

bool seedAliases(SimEngine &engine, QString *error)
{
    for (const char *table : {"Domain", "Alias", "Ldap"})
        if (!engine.clearTable(QLatin1String(table), error))
            return false;
    for (int d = 0; d < domainCount; ++d)
        if (!engine.insertRow(QStringLiteral("Domain"),
                              {{"Domain", benchDomain(d)},
                               {"Type", d == 0 ? QStringLiteral("0") : QStringLiteral("1")},
                               {"BindIp", QStringLiteral("0.0.0.0")}},
                              error))
            return false;
    const int failed = engine.store().transaction([&] {
        for (int i = 0; i < aliasCount; ++i) {
            const int d = i < bigDomainAliases ? 0 : 1 + (i - bigDomainAliases) % (domainCount - 1);
            // Every fifth alias delivers to a public folder, every tenth to
            // a plugin, the others to an address.
            QString rhs = QStringLiteral("target%1@example.com").arg(i % 997);
            if (i % 5 == 1)
                rhs = QStringLiteral("#public/Folder &APw-%1").arg(i % 101);
            else if (i % 10 == 2)
                rhs = QStringLiteral("|helpdesk");
            if (!engine.insertRow(QStringLiteral("Alias"),
                                  {{"Lhs", QStringLiteral("alias%1").arg(i)},
                                   {"Rhs", rhs},
                                   {"Domain", benchDomain(d)},
                                   {"Description", QStringLiteral("Alias number %1").arg(i)}},
                                  error))
                return 1;
        }
        return 0;
    });
    return failed == 0;
}

// The select through the protocol client alone, in ms.
double rawAliasSelect(AdminSimFixture &sim)
{
    double bytes = 0;
    return BenchRawSelect::run(sim, "select Lhs, Rhs, Domain, Description from Alias", &bytes,
                               BenchRawSelect::Cells::Copied);
}

// Lets the events run for a while, as between two clicks of a user.
void aliasesPause()
{
    QElapsedTimer pause;
    pause.start();
    BenchRun::waitFor([&pause] { return pause.elapsed() >= 50; });
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const BenchHome home;
    QApplication app(argc, argv);
    if (argc > 1) {
        aliasCount = std::max(domainCount * 2, std::atoi(argv[1]));
        bigDomainAliases = aliasCount / 5;
    }
    tinydb_set_max_reply(2000u * 1024u * 1024u);

    AdminSimFixture sim;
    QString error;
    if (!sim.start(&error)) {
        std::fprintf(stderr, "stand-in server: %s\n", qPrintable(error));
        return 1;
    }
    QElapsedTimer t;
    t.start();
    if (!seedAliases(sim.engine(), &error)) {
        std::fprintf(stderr, "seeding: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("seeded %d aliases in %d domains (%d in the first): %.1f s\n", aliasCount, domainCount,
                bigDomainAliases, t.elapsed() / 1000.0);
    BenchConnection link(sim);
    if (!link.isConnected()) {
        std::fprintf(stderr, "no connection\n");
        return 1;
    }

    std::vector<double> raw, load, fill, away, back, sort, stall, stallOpen, stallSwitch, stallSort;
    int shown = 0;
    for (int run = 0; run < runs; ++run) {
        raw.push_back(rawAliasSelect(sim));
        // Every run starts from the default column layout (no sort).
        for (const char *entry : {"ver", "count", "cols", "sort"})
            kont()->removeReg(QStringLiteral("/Columns/aliases/%1").arg(QLatin1String(entry)));

        AliasWnd wnd;
        wnd.resize(800, 600);
        wnd.show();
        BenchStallWatch probe;
        probe.start();
        t.restart();
        wnd.initView(true, 25);
        if (!BenchRun::waitFor([&] { return wnd.domainLoaded(wnd.currentDomain()); })) {
            std::fprintf(stderr, "the aliases did not load\n");
            return 1;
        }
        load.push_back(BenchRun::msSince(t));
        t.restart();
        if (!BenchRun::waitFor([&] { return BenchDomainList::listed(&wnd); })) {
            std::fprintf(stderr, "the list was not filled\n");
            return 1;
        }
        fill.push_back(BenchRun::msSince(t));
        shown = wnd.m_list->topLevelItemCount();
        stallOpen.push_back(probe.stop());
        probe.start();

        const auto choose = [&wnd](int domain) {
            BenchDomainList::choose(&wnd, benchDomain(domain));
            return BenchRun::waitFor([&] { return BenchDomainList::listed(&wnd); });
        };
        aliasesPause();
        t.restart();
        if (!choose(7))
            return 1;
        away.push_back(BenchRun::msSince(t));
        aliasesPause();
        t.restart();
        if (!choose(0))
            return 1;
        back.push_back(BenchRun::msSince(t));
        aliasesPause();

        stallSwitch.push_back(probe.stop());
        probe.start();
        const Qt::SortOrder order =
            wnd.m_list->header()->sortIndicatorSection() == 1 && wnd.m_list->header()->sortIndicatorOrder() == Qt::AscendingOrder
            ? Qt::DescendingOrder
            : Qt::AscendingOrder;
        t.restart();
        wnd.m_list->header()->setSortIndicator(1, order);
        BenchRun::waitFor([&] { return !wnd.m_list->isFilling(); });
        sort.push_back(BenchRun::msSince(t));
        stallSort.push_back(probe.stop());
        stall.push_back(std::max({stallOpen.back(), stallSwitch.back(), stallSort.back()}));
    }
    std::printf("list of the first domain: %d rows\n", shown);
    const double rawMs = BenchRun::median(raw);
    const double loadMs = BenchRun::median(load);
    std::printf("  raw select through the protocol client  %9.1f ms\n", rawMs);
    std::printf("  window load                             %9.1f ms   %.2fx the raw select, aim <= 2x\n", loadMs,
                loadMs / rawMs);
    std::printf("  list filled from the rows               %9.1f ms   aim < 1000 ms\n", BenchRun::median(fill));
    std::printf("  switch to a small domain                %9.1f ms   aim < 500 ms\n", BenchRun::median(away));
    const QString backLabel = QStringLiteral("switch back (%L1 rows from memory)").arg(shown);
    std::printf("  %-38s %9.1f ms   aim < 500 ms\n", qPrintable(backLabel), BenchRun::median(back));
    std::printf("  header sort by \"Deliver To\"             %9.1f ms   aim < 500 ms\n", BenchRun::median(sort));
    std::printf("  longest GUI stall                       %9.1f ms   aim < 250 ms\n", BenchRun::median(stall));
    std::printf("    while opening %.1f ms, switching %.1f ms, sorting %.1f ms\n", BenchRun::median(stallOpen),
                BenchRun::median(stallSwitch), BenchRun::median(stallSort));
    std::printf("medians of %d runs\n", runs);
    link.conn().stop();
    return 0;
}
