// The message queue page over a long queue, served by the stand-in server
// in-process: 100,000 queued messages written in one transaction, the
// section built offscreen. Medians of five runs:
//   - "select show_queue()" through the protocol client alone (time, bytes);
//   - Refresh to the rows available, to the first rows painted and to the
//     last row in, and the longest GUI-thread stall meanwhile (the largest
//     gap between the ticks of a 10 ms timer);
//   - header sorts by "Created", "Size" and "From", each with its stall;
//   - removing 1,000 selected rows (one call each, in list order) against
//     the same number of calls through the protocol client alone.
//
//   mailqueue_refresh [rows] [--runs N]      (default 100000 rows)

#include "AdminSimFixture.h"
#include "BenchConnection.h"
#include "BenchHome.h"
#include "BenchRun.h"
#include "BenchStallWatch.h"
#include "MailQueueWnd.h"
#include "MessageQueueWnd.h"
#include "UtDialogs.h"
#include "VListView.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLocale>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Fills a server table with generated messages, times plain client selects over it, then drives a
// real queue window through load, sorts and removal, and prints medians. main() owns the server,
// whose table all steps share: the selects come first, while the queue is whole, then each
// oneRun() opens a fresh window, fills one Run and leaves the table shorter for the next. Within a
// run the removal has to come last, because the load and the sorts are measured on the full list.
bool seed(AdminSimFixture &sim, int rows, QString *error)
{
    if (!sim.engine().clearTable(QStringLiteral("StatusQueue"), error))
        return false;
    const QDateTime start(QDate(2027, 1, 1), QTime(0, 0), Qt::UTC);
    // The stamps are stored as text, and the C locale keeps their month names English whatever the
    // system language is.
    const QLocale c = QLocale::c();
    const int failed = sim.engine().store().transaction([&] {
        for (int i = 0; i < rows; ++i) {
            // The factor scatters the times, so insertion order is not already the order of a sort
            // by date. With 110,000 rows, message 0 is dated midnight on 1 January and message 1
            // comes 7919 * 13 = 102,947 s later, on 2 January at 04:35:47.
            const QDateTime created = start.addSecs(qint64((i * 7919) % rows) * 13);
            const QString stamp = QStringLiteral("d MMM yyyy hh:mm:ss");
            if (!sim.engine().insertRow(QStringLiteral("StatusQueue"),
                                        {{QStringLiteral("id"), QStringLiteral("Q%1").arg(i, 7, 10, QLatin1Char('0'))},
                                         {QStringLiteral("create"), c.toString(created, stamp)},
                                         {QStringLiteral("nexttry"), c.toString(created.addSecs(3600), stamp)},
                                         {QStringLiteral("size"), QString::number((i * 104729) % 5000000)},
                                         {QStringLiteral("from"), QStringLiteral("sender%1@example.com").arg(i % 997)},
                                         {QStringLiteral("to"), QStringLiteral("rcpt%1@example.net").arg(i % 1009)},
                                         {QStringLiteral("status"), QStringLiteral("Waiting for delivery")}},
                                        error))
                return 1;
        }
        // 0 means that every row went in; a failed insert leaves the loop at once with 1, which
        // seed() turns into false.
        return 0;
    });
    return failed == 0;
}

struct Raw
{
    // Stays -1 when no session opens or the query fails; a median of -1 makes main() print a ratio
    // of 0.
    double ms = -1;
    double bytes = 0;
};

Raw rawSelect(AdminSimFixture &sim)
{
    Raw out;
    tinydb_h session = sim.connectAdmin();
    if (!session)
        return out;
    tinydb_query_result r{};
    QElapsedTimer t;
    t.start();
    if (tinydb_send_query(session, "select show_queue()", &r) == 0) {
        // The cells are read before the clock is, so the time covers reading the reply as well as
        // the round trip. Connecting is left out.
        out.bytes = double(BenchRun::readEveryCell(r));
        out.ms = BenchRun::msSince(t);
        tinydb_free_result(&r);
    }
    tinydb_close(session);
    return out;
}

// One removal call per id through the protocol client alone.
double rawRemovals(AdminSimFixture &sim, const QStringList &ids)
{
    tinydb_h session = sim.connectAdmin();
    if (!session)
        return -1;
    QElapsedTimer t;
    t.start();
    for (const QString &id : ids) {
        tinydb_query_result r{};
        const QByteArray call = QStringLiteral("select QueueRemoveID(\"%1\")").arg(id).toUtf8();
        if (tinydb_send_query(session, call.constData(), &r) == 0)
            tinydb_free_result(&r);
    }
    const double ms = BenchRun::msSince(t);
    tinydb_close(session);
    return ms;
}

// The row count is a double like the times, so that main() can take the median of any field
// through one pointer-to-member type.
struct Run
{
    double rows = 0, availableMs = 0, paintMs = 0, lastMs = 0, loadStallMs = 0;
    double createdMs = 0, createdStall = 0, sizeMs = 0, sizeStall = 0, fromMs = 0, fromStall = 0;
    double removeMs = 0, removeStall = 0, rawRemoveMs = 0;
};

// Load and sort are timed to the moment all five conditions hold together: a page that has its
// reply but is still filling or sorting its list counts as busy.
bool idle(MailQueueWnd *page)
{
    return !page->isRefreshing() && page->isEnabled() && !page->m_list->isFilling() && !page->m_list->isSorting()
        && !page->m_list->isUpdating();
}

void sortBy(MailQueueWnd *page, int column, double &ms, double &stall)
{
    QHeaderView *header = page->m_list->header();
    // QHeaderView ignores a call that changes neither section nor order, so the order has to
    // differ for a sort to happen. Column 1 already ascending turns descending; column 1
    // descending, or another column sorted before, gives ascending.
    const Qt::SortOrder order = header->sortIndicatorSection() == column && header->sortIndicatorOrder() == Qt::AscendingOrder
        ? Qt::DescendingOrder
        : Qt::AscendingOrder;
    BenchStallWatch watch;
    watch.start();
    QElapsedTimer clock;
    clock.start();
    header->setSortIndicator(column, order);
    BenchRun::pump([&] { return idle(page); });
    ms = BenchRun::msSince(clock);
    stall = std::max(0.0, watch.stop());
}

bool oneRun(AdminSimFixture &sim, Run &run)
{
    auto wnd = std::make_unique<MessageQueueWnd>(nullptr);
    wnd->resize(1000, 700);
    wnd->show();
    wnd->initView(true, 28);
    MailQueueWnd *page = wnd->queuePage();
    // The first load has to be over before the clock starts, or the Refresh below would be timed
    // together with it.
    if (!BenchRun::waitFor([&] { return page->isInitialized() && idle(page); }))
        return false;
    // Counted in the server's table because earlier runs have shortened it: by default 110,000
    // rows for the first run and 108,000 for the second.
    const int expected = int(sim.engine().rows(QStringLiteral("StatusQueue")).rows.size());

    BenchStallWatch watch;
    watch.start();
    QElapsedTimer clock;
    clock.start();
    // The list still holds the rows of the first load here. The waits below test for a count above
    // zero, so they depend on the click emptying the list; old rows would satisfy them at once.
    page->m_btnRefresh->click();
    // The rows reached the GUI thread: the list starts to fill.
    BenchRun::pump([&] { return page->m_list->isFilling() || page->m_list->topLevelItemCount() > 0; });
    run.availableMs = BenchRun::msSince(clock);
    BenchRun::pump([&] { return page->m_list->topLevelItemCount() > 0; });
    // Lets the pending events run, a repaint among them, before the paint time is taken.
    QCoreApplication::processEvents();
    run.paintMs = BenchRun::msSince(clock);
    BenchRun::pump([&] { return idle(page); });
    run.lastMs = BenchRun::msSince(clock);
    run.loadStallMs = std::max(0.0, watch.stop());
    run.rows = page->m_list->topLevelItemCount();
    // A list of the wrong length fails the run, so its times never enter the medians.
    if (run.rows != expected) {
        std::fprintf(stderr, "listed %.0f of %d rows\n", run.rows, expected);
        return false;
    }

    sortBy(page, 1, run.createdMs, run.createdStall);
    sortBy(page, 3, run.sizeMs, run.sizeStall);
    sortBy(page, 4, run.fromMs, run.fromStall);

    // Two separate blocks of equal size are needed, one for the page and one for the client, so
    // each gets at most half the list. 110,000 rows give 1,000 each, 1,500 rows give 750 each, and
    // the index never passes the end.
    const int removals = std::min(1000, int(run.rows) / 2);
    page->m_list->clearSelection();
    QStringList rawIds;
    for (int i = 0; i < removals; ++i)
        page->m_list->topLevelItem(i)->setSelected(true);
    // These ids have to be read before the removal, which changes what stands at each index.
    for (int i = removals; i < 2 * removals; ++i)
        rawIds << page->m_list->topLevelItem(i)->text(0);
    watch.start();
    clock.restart();
    // No wait follows, so the time is that of trigger() itself, including the information box that
    // the hook in main() answers.
    page->queueAction(MailQueueWnd::PopupRemoveSelected)->trigger();
    run.removeMs = BenchRun::msSince(clock);
    run.removeStall = std::max(0.0, watch.stop());
    run.rawRemoveMs = rawRemovals(sim, rawIds);
    wnd.reset();
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // Has to be set before the QApplication exists, since its constructor picks the platform
    // plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const BenchHome home;
    QApplication app(argc, argv);
    // The information box after the removal is answered at once.
    UtDialogs::setHook([](const UtDialogRequest &) {
        UtDialogAnswer a;
        a.button = QMessageBox::Ok;
        return a;
    });

    int rows = 100000;
    int runs = 5;
    BenchRun::sizeAndRuns(argc, argv, &rows, &runs, 10);

    AdminSimFixture sim;
    QString error;
    // Each run takes 2,000 rows away: the queue starts with them.
    if (!sim.start(&error) || !sim.engine().fillSampleData(&error)
        || !seed(sim, rows + runs * std::min(2000, rows), &error)) {
        std::fprintf(stderr, "stand-in server: %s\n", qPrintable(error));
        return 1;
    }
    tinydb_set_max_reply(2000u * 1024u * 1024u);
    BenchConnection link(sim);
    if (!link.isConnected()) {
        std::fprintf(stderr, "no connection\n");
        return 1;
    }

    // All plain selects run before the first removal, so each of them reads the same full queue.
    std::vector<double> rawMs, rawBytes;
    for (int r = 0; r < runs; ++r) {
        const Raw raw = rawSelect(sim);
        rawMs.push_back(raw.ms);
        rawBytes.push_back(raw.bytes);
    }

    std::vector<Run> results;
    for (int r = 0; r < runs; ++r) {
        Run run;
        if (!oneRun(sim, run)) {
            std::fprintf(stderr, "run %d failed\n", r + 1);
            return 1;
        }
        results.push_back(run);
    }
    // Each field gets its own median, so the "after the rows" figures printed below are
    // differences of two medians, which may come from different runs.
    const auto median = [&](double Run::*field) { return BenchRun::median(results, field); };
    const double raw = BenchRun::median(rawMs);
    // "About", because the runs list fewer rows each time: the default five go from 110,000 down
    // to 102,000, with a median of 106,000.
    std::printf("mailqueue_refresh: about %.0f queued messages, median of %d runs\n", median(&Run::rows), runs);
    std::printf("  select show_queue() through the protocol client: %8.1f ms, %.0f bytes\n", raw,
                BenchRun::median(rawBytes));
    std::printf("  Refresh to rows available:   %8.1f ms (%.2f x the client alone)\n", median(&Run::availableMs),
                raw > 0 ? median(&Run::availableMs) / raw : 0);
    std::printf("  Refresh to first paint:      %8.1f ms (%.1f ms after the rows)\n", median(&Run::paintMs),
                median(&Run::paintMs) - median(&Run::availableMs));
    std::printf("  Refresh to last row in:      %8.1f ms (%.1f ms after the rows)\n", median(&Run::lastMs),
                median(&Run::lastMs) - median(&Run::availableMs));
    std::printf("  longest GUI-thread stall, Refresh to last row: %.1f ms\n", median(&Run::loadStallMs));
    std::printf("  sort by Created: %.1f ms (stall %.1f ms)\n", median(&Run::createdMs), median(&Run::createdStall));
    std::printf("  sort by Size:    %.1f ms (stall %.1f ms)\n", median(&Run::sizeMs), median(&Run::sizeStall));
    std::printf("  sort by From:    %.1f ms (stall %.1f ms)\n", median(&Run::fromMs), median(&Run::fromStall));
    std::printf("  remove 1,000 selected rows: %.1f ms (stall %.1f ms); the same calls through the client: %.1f ms "
                "(%.2f x)\n",
                median(&Run::removeMs), median(&Run::removeStall), median(&Run::rawRemoveMs),
                median(&Run::rawRemoveMs) > 0 ? median(&Run::removeMs) / median(&Run::rawRemoveMs) : 0);
    return 0;
}
