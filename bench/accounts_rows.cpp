// Fills a list view with 100,000 user rows with their statistics rows, as
// the Users window does (a refill guard, the rows made and shown in slices
// from the event loop), and sorts it by header clicks: by a text column and
// by each numeric column, both ways. Each sort is also timed by its
// comparisons alone.
//   accounts_rows [rows]
#include "BenchHome.h"
#include "BenchRun.h"
#include "DBKol.h"
#include "DBKols.h"
#include "DBRow.h"
#include "UserItem.h"
#include "VCols.h"
#include "VListView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// The order of the list is the order of the column indexes that DBRow::set() is called with. The
// set is shared and const, so all rows of a kind can point to the same one.
std::shared_ptr<const DBKols> columnSet(const std::vector<std::pair<int, const char *>> &names)
{
    auto kols = std::make_shared<DBKols>();
    for (const auto &[type, name] : names)
        kols->append(new DBKol(type, QLatin1String(name), 0));
    return kols;
}

} // namespace

int main(int argc, char **argv)
{
    // A platform set from outside is kept, so the run can also be watched on a real screen. It
    // must be settled before QApplication is constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const BenchHome home;
    QApplication app(argc, argv);
    const int rowCount = argc > 1 ? std::atoi(argv[1]) : 100000;

    // Positions 0 to 7 are the indexes used by the row->set() calls below, so a column put in the
    // middle shifts them.
    const auto userKols = columnSet({{1, "Name"}, {1, "Fullname"}, {2, "Account_enabled"}, {2, "$RowSource"},
                                     {3, "Qstorage"}, {2, "Qmessage"}, {2, "ForwardMode"}, {8, "ForwardAddress"}});
    // Not const, as the ten login columns are appended below. They end up at indexes 3 to 12,
    // after the three named here.
    std::vector<std::pair<int, const char *>> statNames = {{1, "User"}, {3, "QuotaStorage"}, {2, "QuotaMessage"}};
    static const char *const logins[] = {"LoginTimePOP3",  "LoginTimePOP3S", "LoginTimeIMAP",  "LoginTimeIMAPS",
                                         "LoginTimeHTTP",  "LoginTimeHTTPS", "LoginTimeLDAP",  "LoginTimeLDAPS",
                                         "LoginTimeNNTP",  "LoginTimeNNTPS"};
    for (const char *l : logins)
        statNames.emplace_back(2, l);
    const auto statKols = columnSet(statNames);

    // A fixed seed gives the same rows in each run, so that timings can be compared. An added or
    // moved random call changes all values drawn after it.
    QRandomGenerator random(35);
    // These own the rows, while the list items are given plain pointers. Both vectors are declared
    // before the view and so outlive it.
    std::vector<std::unique_ptr<DBRow>> users;
    std::vector<std::unique_ptr<DBRow>> stats;
    users.reserve(size_t(rowCount));
    stats.reserve(size_t(rowCount));
    for (int r = 0; r < rowCount; ++r) {
        auto row = std::make_unique<DBRow>(userKols);
        row->set(0, QStringLiteral("user%1").arg(r));
        row->set(1, QStringLiteral("User Number %1").arg(r));
        // bounded(8) gives 0 to 7, so seven of eight users get 1.
        row->set(2, QString::number(random.bounded(8) ? 1 : 0));
        row->set(3, QString::number(random.bounded(10) ? 0 : 1));
        // One in four gets 0. The others go up to 4095 * 1048576 = 4,293,918,720, which does not
        // fit an int, hence the cast before the multiplication.
        row->set(4, QString::number(random.bounded(4) ? qint64(random.bounded(4096)) * 1048576 : 0));
        row->set(5, QString::number(random.bounded(3) ? random.bounded(100000) : 0));
        row->set(6, QString::number(random.bounded(3)));
        row->set(7, QStringLiteral("fw%1@example.org").arg(r));
        users.push_back(std::move(row));
        if (random.bounded(10) == 0) {
            // The null keeps the two vectors in step: stats[i] must belong to users[i].
            stats.push_back(nullptr); // no statistics for this one
            continue;
        }
        auto s = std::make_unique<DBRow>(statKols);
        s->set(0, QStringLiteral("user%1@example.com").arg(r));
        // Reaches (2^30 - 1) * 4 = 4,294,967,292, so this product too is taken in 64 bits.
        s->set(1, QString::number(qint64(random.bounded(1 << 30)) * 4));
        s->set(2, QString::number(random.bounded(200000)));
        // The 10 is the length of logins and has to change with it. About a third of the values
        // are 0, which gives the sorts many equal keys; the largest other value, 1,499,999,999,
        // still fits an int.
        for (int i = 0; i < 10; ++i)
            s->set(3 + i, QString::number(random.bounded(3) ? 1100000000 + random.bounded(400000000) : 0));
        stats.push_back(std::move(s));
    }

    // The order of the add() calls gives the section numbers that the sort loop uses: 1 is the
    // full name and 3 to 7 are the numeric columns. The view keeps working with this object, so it
    // is declared first.
    VCols cols;
    cols.set(QStringLiteral("benchAccountsRows"), 1);
    cols.add(QStringLiteral("Login name"), QStringLiteral("Name"), VCol::AlwaysShown);
    cols.add(QStringLiteral("Full name"), QStringLiteral("Fullname"), VCol::Shown);
    cols.add(QStringLiteral("Data Source"), QStringLiteral("$RowSource"), VCol::Shown);
    // This column and the next name the same field and differ in their number, as do the three on
    // Qmessage.
    cols.add(QStringLiteral("Storage quota"), 1, QStringLiteral("Qstorage"), VCol::Shown);
    cols.add(QStringLiteral("Storage usage"), 2, QStringLiteral("Qstorage"), VCol::Shown);
    cols.add(QStringLiteral("Item count quota"), 3, QStringLiteral("Qmessage"), VCol::Shown);
    cols.add(QStringLiteral("Item count"), 4, QStringLiteral("Qmessage"), VCol::Shown);
    cols.add(QStringLiteral("Last Login"), 5, QStringLiteral("Qmessage"), VCol::Shown);
    cols.add(QStringLiteral("Forwarding"), QStringLiteral("ForwardMode"), VCol::Shown);

    VListView view;
    view.resize(900, 600);
    view.show();
    view.setCols(&cols, true, false);

    QElapsedTimer timer;
    // Stays -1 if the count never reaches rowCount in a rowsInserted signal, as with 0 rows.
    qint64 allInMs = -1;
    // Connected before the fill starts, and it keeps the first time only, so later insertions do
    // not move the figure.
    QObject::connect(view.model(), &QAbstractItemModel::rowsInserted, &view, [&] {
        if (allInMs < 0 && view.topLevelItemCount() == rowCount)
            allInMs = timer.elapsed();
    });
    timer.start();
    {
        VListView::Updater updater(&view);
        // Called once per index to make and show that row's item. Since slices run from the event
        // loop after this block is left, what the lambda refers to must live in main() and not in
        // the block.
        view.fillItems(qsizetype(users.size()), [&](qsizetype i) {
            (new UserItem<VListViewItem>(&view, users[size_t(i)].get(), &cols, nullptr, stats[size_t(i)].get()))
                ->show();
        });
        updater.finish();
    }
    // Runs the event loop, which the remaining slices need, until both the fill and the refill
    // guard are done.
    BenchRun::waitFor([&] { return !view.isFilling() && !view.isUpdating(); });
    // Handles what is still queued, so that this work counts in the fill time.
    QCoreApplication::processEvents();
    const qint64 fillMs = timer.elapsed();
    std::printf("rows %d: fill %lld ms to the refill's end (sorted), all rows in after %lld ms\n",
                view.topLevelItemCount(), static_cast<long long>(fillMs), static_cast<long long>(allInMs));

    // Becomes the exit status: 1 when rows are missing. The sort times have no influence on it.
    bool ok = view.topLevelItemCount() == rowCount;
    qint64 textMs = 0;
    qint64 numericMs = 0;
    int numericSorts = 0;
    // Six sections in two orders make twelve sorts, two of them by text and ten numeric.
    for (int section : {1, 3, 4, 5, 6, 7}) {
        for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            timer.restart();
            // Changes the indicator as a header click would, and the sort follows from that.
            view.header()->setSortIndicator(section, order);
            // A long list's header sort ends in slices: timed until its rows are in order.
            BenchRun::waitFor([&] { return !view.isFilling() && !view.isSorting(); });
            QCoreApplication::processEvents();
            const qint64 sortMs = timer.elapsed();
            if (section == 1) {
                textMs += sortMs;
            } else {
                numericMs += sortMs;
                ++numericSorts;
            }
            // The comparisons alone, on a copy of the order.
            QList<QTreeWidgetItem *> items;
            // Only pointers are gathered, so the sort below leaves the rows in the view where they
            // are.
            for (int i = 0; i < view.topLevelItemCount(); ++i)
                items.append(view.topLevelItem(i));
            std::reverse(items.begin(), items.end());
            timer.restart();
            // QTreeWidgetItem's operator< is virtual, so an item class with its own comparison is
            // timed with that one.
            std::stable_sort(items.begin(), items.end(),
                             [](const QTreeWidgetItem *a, const QTreeWidgetItem *b) { return *a < *b; });
            std::printf("  sort by %-16s %-10s %lld ms (comparisons alone %lld ms)\n",
                        qPrintable(view.headerItem()->text(section)),
                        order == Qt::AscendingOrder ? "ascending" : "descending", static_cast<long long>(sortMs),
                        static_cast<long long>(timer.elapsed()));
        }
    }
    // The 2 stands for the two orders of section 1, the only text column in the loop. A further
    // text section would have to be counted here, as numericSorts does for the others.
    const double textMean = double(textMs) / 2;
    const double numericMean = numericSorts ? double(numericMs) / numericSorts : 0;
    std::printf("text sort %.1f ms, numeric sort %.1f ms (means), numeric / text %.2f\n", textMean, numericMean,
                textMean > 0 ? numericMean / textMean : 0.0);
    return ok ? 0 : 1;
}
