// Times the Domains window over a large server: 10,000 domains with 20,000
// domain alias rows (two per domain), seeded into an in-process stand-in
// server. Reports the opening (one load of the four tables and the first
// fill), the fill of the list from the loaded tables (median of runs), and
// one Set as primary with its refill. The first argument gives another
// domain count.

#include "AdminSimFixture.h"
#include "BenchConnection.h"
#include "BenchHome.h"
#include "BenchRun.h"
#include "DBConn.h"
#include "DBCtrl.h"
#include "DBTable.h"
#include "DomainItem.h"
#include "DomainWnd.h"
#include "SimEngine.h"
#include "VListView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Not a constant, because main() overwrites it from the first argument. That has to happen before
// seed(), which reads it.
int domainCount = 10000;
constexpr int aliasesPerDomain = 2;
constexpr int runs = 5;

// Five digits with leading zeros make the order by text the order by number: 42 gives
// "d00042.example", which sorts before "d00100.example".
QString domainName(int i)
{
    return QStringLiteral("d%1.example").arg(i, 5, 10, QLatin1Char('0'));
}


// Sorts its own copy, so the caller's vector keeps its order. It needs at least one value; with
// five it returns v[2], the third smallest, and with an even count the upper of the two middle
// ones.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Domains and their aliases go into the same "Domain" table, told apart by "Type". Returns false
// with the reason in *error.
bool seed(SimEngine &engine, QString *error)
{
    // Starts from empty tables, since the opening below waits for exactly domainCount rows in the
    // list and leftover domains would break that.
    for (const char *table : {"Domain", "Ldap", "Alias", "User", "Group", "Template"})
        if (!engine.clearTable(QLatin1String(table), error))
            return false;
    // The lambda gives 1 at the first insert that fails and 0 at the end, which seed() turns into
    // its result.
    const int failed = engine.store().transaction([&] {
        for (int d = 0; d < domainCount; ++d) {
            const QString name = domainName(d);
            // Domain 0 alone gets type 0, the others type 1. The limits vary with the number:
            // domain 10 gets 3 << 20 = 3145728 for the message size and 1 * 50 = 50 for the user
            // count.
            if (!engine.insertRow(QStringLiteral("Domain"),
                                  {{"Domain", name},
                                   {"Type", d == 0 ? QStringLiteral("0") : QStringLiteral("1")},
                                   {"BindIp", QStringLiteral("0.0.0.0")},
                                   {"Description", QStringLiteral("Domain number %1").arg(d)},
                                   {"MaxOutgoingMessageSize", QString::number(qint64(d % 7) << 20)},
                                   {"MaxUserCount", QString::number(d % 3 * 50)}},
                                  error))
                return 1;
            for (int a = 0; a < aliasesPerDomain; ++a) {
                // An alias row names its domain in "Alias": "alias1.d00042.example" points to
                // "d00042.example". With two per domain, 10,000 domains make 30,000 rows.
                if (!engine.insertRow(QStringLiteral("Domain"),
                                      {{"Domain", QStringLiteral("alias%1.").arg(a) + name},
                                       {"Type", QStringLiteral("2")},
                                       {"Alias", name}},
                                      error))
                    return 1;
            }
        }
        return 0;
    });
    return failed == 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before QApplication, which chooses the platform plugin in its constructor.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const BenchHome home;
    QApplication app(argc, argv);
    // Text that is no number counts as 0 and becomes 10. At 10 the two domains made primary below
    // are 5 and 2, so they differ from each other and from domain 0; the upper limit keeps the
    // names at five digits.
    if (argc > 1)
        domainCount = std::clamp(std::atoi(argv[1]), 10, 99999);

    AdminSimFixture sim;
    QString error;
    if (!sim.start(&error)) {
        std::fprintf(stderr, "stand-in server: %s\n", qPrintable(error));
        return 1;
    }
    QElapsedTimer t;
    t.start();
    if (!seed(sim.engine(), &error)) {
        std::fprintf(stderr, "seeding: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("seeded %d domains with %d alias rows: %.1f s\n", domainCount, domainCount * aliasesPerDomain,
                t.elapsed() / 1000.0);
    BenchConnection link(sim);
    if (!link.isConnected()) {
        std::fprintf(stderr, "no connection\n");
        return 1;
    }

    DomainWnd wnd;
    wnd.resize(900, 600);
    wnd.show();
    // The clock starts after show(), so creating the window is not part of the opening time.
    t.restart();
    wnd.initView(true, 2);
    // Alias rows are not top-level items here, so the list is full when it has one item per
    // domain. A wait that ends without that is an error, as the later figures would mean nothing.
    if (!BenchRun::waitFor([&] { return wnd.isInitialized() && wnd.m_list->topLevelItemCount() == domainCount; })) {
        std::fprintf(stderr, "the list did not load\n");
        return 1;
    }
    std::printf("opening, one load and the first fill (%d rows of %d): %.1f ms\n", wnd.m_list->topLevelItemCount(),
                int(wnd.table()->rows().size()), t.nsecsElapsed() / 1e6);

    // The fill from the loaded tables: what every refill does.
    std::vector<double> fills;
    for (int run = 0; run < runs; ++run) {
        // finishFill() and the event pass belong to the timed stretch, so work that updateView()
        // leaves for later is counted too.
        t.restart();
        wnd.updateView();
        wnd.m_list->finishFill();
        QCoreApplication::processEvents();
        fills.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("fill of %d domains with %d alias rows: median %.1f ms over %d runs\n", domainCount,
                domainCount * aliasesPerDomain, median(fills), runs);

    // Set as primary: two updates filed, the list filled again.
    QTreeWidgetItem *target = nullptr;
    // Searched by name because the position depends on the sorting. With 10,000 domains this is
    // "d05000.example".
    for (int i = 0; i < wnd.m_list->topLevelItemCount() && !target; ++i) {
        if (wnd.m_list->topLevelItem(i)->text(0) == domainName(domainCount / 2))
            target = wnd.m_list->topLevelItem(i);
    }
    if (!target) {
        std::fprintf(stderr, "no domain to set as primary\n");
        return 1;
    }
    // slotSetAsPrimary() takes no argument: the row it works on is given by the list's current and
    // selected item, so both are set and any older selection is dropped.
    wnd.m_list->clearSelection();
    wnd.m_list->setCurrentItem(target);
    target->setSelected(true);
    t.restart();
    wnd.slotSetAsPrimary();
    QCoreApplication::processEvents();
    const double primary = t.nsecsElapsed() / 1e6;
    // The text is copied now, because the list is sorted and filled again before the exit status
    // is worked out from it.
    const QString first = wnd.m_list->topLevelItem(0)->text(0);
    std::printf("Set as primary with its refill: %.1f ms (first row %s, %d statements filed)\n", primary,
                qPrintable(first), int(link.conn().ctrl()->statements().size()));

    // The same with the list sorted by name: every row compared through the
    // rule that keeps the primary domain first.
    wnd.m_list->header()->setSortIndicator(0, Qt::DescendingOrder);
    // Lets the events of the new sorting run before the row is looked up and the clock restarted.
    QCoreApplication::processEvents();
    // Looked up afresh, as the refill since the first search may have replaced the items. A
    // quarter of the count gives a domain that is not primary yet, "d02500.example" of 10,000.
    QTreeWidgetItem *other = nullptr;
    for (int i = 0; i < wnd.m_list->topLevelItemCount() && !other; ++i) {
        if (wnd.m_list->topLevelItem(i)->text(0) == domainName(domainCount / 4))
            other = wnd.m_list->topLevelItem(i);
    }
    if (!other) {
        std::fprintf(stderr, "no domain to set as primary\n");
        return 1;
    }
    wnd.m_list->clearSelection();
    wnd.m_list->setCurrentItem(other);
    other->setSelected(true);
    t.restart();
    wnd.slotSetAsPrimary();
    QCoreApplication::processEvents();
    // By name alone "d09999.example" would lead the descending order; finding "d02500.example"
    // first shows that the primary domain was kept on top.
    const QString sortedFirst = wnd.m_list->topLevelItem(0)->text(0);
    std::printf("Set as primary with its refill, sorted by name descending: %.1f ms (first row %s)\n",
                t.nsecsElapsed() / 1e6, qPrintable(sortedFirst));
    // Drops the statements filed by the two changes before the connection is stopped.
    link.conn().ctrl()->clear();
    link.conn().stop();
    // Succeeds only if both changes brought their domain to the first row, so a fast but wrong
    // refill fails the benchmark.
    return first == domainName(domainCount / 2) && sortedFirst == domainName(domainCount / 4) ? 0 : 1;
}
