// Times the list exporter's CSV and XML builders over a filled list.
//
//   export [rows...]     (default: 1000 10000)
//
// Runs under the offscreen platform; prints milliseconds per builder and
// the ratio of each row count to the first one.

#include "UtListExporter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kColumns = 8;

// One line of the printed table: the best time of each builder and the length of the text it
// returned.
struct Figures
{
    int rows;
    double csvMs;
    double xmlMs;
    qsizetype csvChars;
    qsizetype xmlChars;
};

// Expects an empty list. Setting eight header labels also gives the tree its eight columns.
void fill(QTreeWidget &list, int rows)
{
    QStringList headers;
    for (int c = 0; c < kColumns; ++c)
        headers.append(QStringLiteral("Column %1 (kB)").arg(c));
    list.setHeaderLabels(headers);
    QList<QTreeWidgetItem *> items;
    items.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        QStringList cells;
        // Column 3 holds a comma, quotes, an ampersand and angle brackets, so both builders have
        // characters to escape. The plain cells are running numbers: row 2, column 5 gives 2 * 8 +
        // 5 = 21.
        for (int c = 0; c < kColumns; ++c)
            cells.append(c == 0 ? QStringLiteral("user%1@example.test").arg(r)
                                : c == 3 ? QStringLiteral("a, \"quoted\" & <tagged> %1").arg(r)
                                         : QString::number(r * kColumns + c));
        items.append(new QTreeWidgetItem(cells));
    }
    // The items are created without a parent; adding them in one call hands them to the list,
    // which deletes them.
    list.addTopLevelItems(items);
}

// Returns the fastest of three runs in ms, the first included. *size is overwritten each time and
// must not be null.
double best(const std::function<qsizetype()> &run, qsizetype *size)
{
    double fastest = 1e300;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer timer;
        timer.start();
        *size = run();
        fastest = std::min(fastest, timer.nsecsElapsed() / 1e6);
    }
    return fastest;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i)
        counts.push_back(QByteArray(argv[i]).toInt());
    if (counts.empty())
        counts = {1000, 10000};

    std::vector<Figures> figures;
    // List and exporter are new for each count, and the exporter, declared later, is destroyed
    // before the list it points to.
    for (int rows : counts) {
        QTreeWidget list;
        fill(list, rows);
        UtListExporter exporter(&list);
        Figures f{rows, 0, 0, 0, 0};
        f.csvMs = best([&] { return exporter.getCSV().size(); }, &f.csvChars);
        f.xmlMs = best([&] { return exporter.getXML().size(); }, &f.xmlChars);
        figures.push_back(f);
    }

    std::printf("%8s %10s %10s %12s %12s %10s %10s\n", "rows", "csv ms", "xml ms", "csv chars",
                "xml chars", "csv ratio", "xml ratio");
    // The ratios are taken against the first count, whose own line shows 1.00. From 1000 to 10000
    // rows a builder with linear cost comes out near 10, one with quadratic cost near 100.
    for (const Figures &f : figures) {
        std::printf("%8d %10.2f %10.2f %12lld %12lld %10.2f %10.2f\n", f.rows, f.csvMs, f.xmlMs,
                    static_cast<long long>(f.csvChars), static_cast<long long>(f.xmlChars),
                    f.csvMs / figures.front().csvMs, f.xmlMs / figures.front().xmlMs);
    }
    return 0;
}
