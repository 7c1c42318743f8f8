// Fills, in one run and from the same 100,000 rows of 6 columns, a plain
// QTreeWidget (items made with their texts, inserted in one call) and the
// kit's list view the way a list form fills a long list (a refill guard,
// the rows made and shown in slices from the event loop). For both: the
// time until every row is in, and the longest time the GUI thread did not
// get back to its event loop (a 1 ms timer). For the kit's list also the
// time until the refill has ended (sort keys, column widths, sort), and
// then a header sort by a text column (a row current, the list scrolled)
// and its longest stall.
//   listview_fill [rows]
#include "BenchHome.h"
#include "BenchRun.h"
#include "DBKol.h"
#include "DBKols.h"
#include "DBRow.h"
#include "VCols.h"
#include "VListView.h"
#include "VListViewItem.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int benchColumns = 6;

QString randomWord(QRandomGenerator &random)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    QString word;
    const int length = 4 + int(random.bounded(12));
    for (int i = 0; i < length; ++i)
        word += QLatin1Char(letters[random.bounded(int(sizeof letters) - 1)]);
    return word;
}

double msOf(qint64 ns)
{
    return double(ns) / 1e6;
}

// The longest gap between two turns of the event loop, seen by a 1 ms
// timer, beyond the timer's own interval.
class StallWatch
{
public:
    StallWatch()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
    }
    void start()
    {
        m_clock.start();
        m_last = 0;
        m_maxGap = 0;
        m_timer.start(1);
    }
    void stop()
    {
        tick();
        m_timer.stop();
    }
    qint64 elapsedNs() const { return m_clock.nsecsElapsed(); }
    double maxStallMs() const { return std::max(0.0, msOf(m_maxGap) - 1); }

private:
    void tick()
    {
        const qint64 now = m_clock.nsecsElapsed();
        m_maxGap = std::max(m_maxGap, now - m_last);
        m_last = now;
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_maxGap = 0;
};

// Runs the event loop for `ms` milliseconds.
void pumpFor(int ms)
{
    QElapsedTimer t;
    t.start();
    BenchRun::waitFor([&t, ms] { return t.elapsed() >= ms; });
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Header changes are stored as the user's layout: keep them out of the
    // real settings.
    const BenchHome home;
    QApplication app(argc, argv);
    const int rowCount = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;

    QRandomGenerator random(12345);
    auto kols = std::make_shared<DBKols>();
    for (int c = 0; c < benchColumns; ++c)
        kols->append(new DBKol(c == 2 || c == 5 ? 2 : 1, QStringLiteral("Col%1").arg(c), c == 5 ? 1 : 0));
    const std::shared_ptr<const DBKols> columns = kols;
    std::vector<std::unique_ptr<DBRow>> table;
    table.reserve(size_t(rowCount));
    for (int r = 0; r < rowCount; ++r) {
        auto row = std::make_unique<DBRow>(columns);
        row->set(0, randomWord(random) + QLatin1Char('@') + randomWord(random) + QStringLiteral(".example"));
        row->set(1, randomWord(random));
        row->set(2, QString::number(random.bounded(100000)));
        row->set(3, randomWord(random) + QLatin1Char(' ') + randomWord(random));
        row->set(4, random.bounded(2) ? QStringLiteral("yes") : QStringLiteral("no"));
        row->set(5, QString::number(r));
        table.push_back(std::move(row));
    }
    StallWatch watch;

    // The plain list: items made with their texts, one insertion.
    double plainInMs = 0;
    double plainShownMs = 0;
    double plainStallMs = 0;
    {
        QTreeWidget plain;
        plain.setColumnCount(benchColumns);
        plain.setUniformRowHeights(true);
        plain.setRootIsDecorated(false);
        plain.resize(900, 600);
        plain.show();
        pumpFor(50);
        watch.start();
        QList<QTreeWidgetItem *> items;
        items.reserve(rowCount);
        for (const auto &row : table) {
            QStringList texts;
            texts.reserve(benchColumns);
            for (int c = 0; c < benchColumns; ++c)
                texts << row->text(c);
            items.append(new QTreeWidgetItem(texts));
        }
        plain.insertTopLevelItems(0, items);
        plainInMs = msOf(watch.elapsedNs());
        QCoreApplication::processEvents();
        plainShownMs = msOf(watch.elapsedNs());
        watch.stop();
        plainStallMs = watch.maxStallMs();
        if (plain.topLevelItemCount() != rowCount)
            return 1;
    }
    pumpFor(50);

    // The kit's list, filled as a list form fills a long list.
    VCols cols;
    cols.set(QStringLiteral("benchListviewFill"), 1);
    for (int c = 0; c < benchColumns; ++c)
        cols.add(QStringLiteral("Column %1").arg(c), QStringLiteral("Col%1").arg(c), 0x1);

    VListView view;
    view.resize(900, 600);
    view.show();
    view.setCols(&cols, true, false);
    pumpFor(50);

    qint64 allInNs = -1;
    QObject::connect(view.model(), &QAbstractItemModel::rowsInserted, &view, [&] {
        if (allInNs < 0 && view.topLevelItemCount() == rowCount)
            allInNs = watch.elapsedNs();
    });
    watch.start();
    {
        VListView::Updater updater(&view);
        view.fillItems(rowCount, [&](qsizetype i) {
            (new VListViewItem(&view, table[size_t(i)].get(), &cols))->show();
        });
        updater.finish();
    }
    BenchRun::waitFor([&] { return !view.isFilling() && !view.isUpdating(); });
    const double kitEndedMs = msOf(watch.elapsedNs());
    QCoreApplication::processEvents();
    watch.stop();
    const double kitStallMs = watch.maxStallMs();
    const double kitInMs = msOf(allInNs);

    // A header click on a text column.
    pumpFor(50);
    view.setCurrentItem(view.topLevelItem(rowCount / 2));
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum() / 3);
    pumpFor(20);
    const int scrollBefore = view.verticalScrollBar()->value();
    watch.start();
    view.header()->setSortIndicator(1, Qt::AscendingOrder);
    const double sortMs = msOf(watch.elapsedNs());
    BenchRun::waitFor([&] { return !view.isFilling() && !view.isSorting(); });
    pumpFor(20);
    const double sortEndedMs = msOf(watch.elapsedNs()) - 20;
    watch.stop();
    const double sortStallMs = watch.maxStallMs();

    std::printf("rows %d, columns %d\n", view.topLevelItemCount(), view.columnCount());
    std::printf("  plain QTreeWidget: all rows in %.1f ms (shown %.1f ms), longest stall %.1f ms\n", plainInMs,
                plainShownMs, plainStallMs);
    std::printf("  VListView:         all rows in %.1f ms (refill ended, sorted %.1f ms), longest stall %.1f ms\n",
                kitInMs, kitEndedMs, kitStallMs);
    std::printf("  ratio all rows in  VListView / plain %.2f\n", plainInMs > 0 ? kitInMs / plainInMs : 0.0);
    std::printf("  header sort by a text column: %.1f ms in the click, %.1f ms to the end, longest stall %.1f ms\n",
                sortMs, sortEndedMs, sortStallMs);
    std::printf("first row after sort: %s\n", qPrintable(view.topLevelItem(0)->text(1)));
    // The sort keeps the scroll position.
    return view.topLevelItemCount() == rowCount && view.verticalScrollBar()->value() == scrollBefore ? 0 : 1;
}
