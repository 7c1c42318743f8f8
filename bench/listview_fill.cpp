// Fills a list view with 100,000 rows of 6 columns through a refill guard,
// as a list form does, and then sorts it by one text column.
//   listview_fill [rows]
#include "BenchHome.h"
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

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Header changes are stored as the user's layout: keep them out of the
    // real settings.
    const BenchHome home;
    QApplication app(argc, argv);
    const int rowCount = argc > 1 ? std::atoi(argv[1]) : 100000;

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

    VCols cols;
    cols.set(QStringLiteral("benchListviewFill"), 1);
    for (int c = 0; c < benchColumns; ++c)
        cols.add(QStringLiteral("Column %1").arg(c), QStringLiteral("Col%1").arg(c), 0x1);

    VListView view;
    view.resize(900, 600);
    view.show();
    view.setCols(&cols, true, false);

    QElapsedTimer timer;
    timer.start();
    qint64 itemsMs = 0;
    qint64 finishMs = 0;
    {
        VListView::Updater updater(&view);
        for (const auto &row : table)
            (new VListViewItem(&view, row.get(), &cols))->show();
        itemsMs = timer.elapsed();
        updater.finish();
        finishMs = timer.elapsed() - itemsMs;
    }
    QCoreApplication::processEvents();
    const qint64 fillMs = timer.elapsed();

    timer.restart();
    view.sortByColumn(1, Qt::AscendingOrder);
    QCoreApplication::processEvents();
    const qint64 sortMs = timer.elapsed();

    std::printf("rows %d, columns %d: fill %lld ms, sort by a text column %lld ms\n", view.topLevelItemCount(),
                view.columnCount(), static_cast<long long>(fillMs), static_cast<long long>(sortMs));
    std::printf("  (items %lld ms, end of refill %lld ms, first paint %lld ms)\n", static_cast<long long>(itemsMs),
                static_cast<long long>(finishMs), static_cast<long long>(fillMs - itemsMs - finishMs));
    std::printf("first row after sort: %s\n", qPrintable(view.topLevelItem(0)->text(1)));
    return view.topLevelItemCount() == rowCount ? 0 : 1;
}
