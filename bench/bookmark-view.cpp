// Times the bookmark list: loading 1,000 bookmark files into the bookmark
// table, building and showing the list, and sorting it by each column in
// both directions. Prints milliseconds. Runs in a fresh temporary home.
//
//   bookmark-view [count]

#include "BookListView.h"
#include "Bookmark.h"
#include "Bookmarks.h"
#include "ProductTable.h"
#include "UtKontainer.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

// Writes the bookmark files into a temporary home, then uses one timer for three stages: loading
// the files, building and showing the list, and each sort. The environment is set before
// QApplication is built, and the static bookmark directory before loadBookmarks() is called. The
// exit code is 2 without a temporary folder, and 1 if a file cannot be written or the final check
// on the list fails.
int main(int argc, char **argv)
{
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    ::setenv("HOME", QFile::encodeName(home.path()).constData(), 1);
    ::setenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/.config")).constData(), 1);
    // A platform chosen by the caller is kept; otherwise the offscreen one lets the run do without
    // a display.
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000;

    kont()->m_registryRoot = QStringLiteral("/AdminExe");
    const QString folder = home.path() + QStringLiteral("/.vardo/admin");
    QDir().mkpath(folder);
    kont()->save(QStringLiteral("bookmarkDirPath"), folder);
    for (int i = 0; i < count; ++i) {
        // The factor 7919 scatters the names, so the files are not written in name order: with
        // 1,000 bookmarks, i = 1 gives "server 0919" and i = 2 gives "server 0838". As 7919 is
        // prime, the names stay distinct unless the count is a multiple of it.
        const Bookmark b(QStringLiteral("server %1").arg((i * 7919) % count, 4, 10, QLatin1Char('0')),
                         postbayProductId, QStringLiteral("host%1.example.org:%2").arg(i % 97).arg(40000 + i),
                         QStringLiteral("user%1").arg(i % 13), QStringLiteral("pw"), i % 2 == 0);
        if (!b.saveFile()) {
            std::fprintf(stderr, "cannot write bookmark %d\n", i);
            return 1;
        }
    }

    QElapsedTimer timer;
    timer.start();
    Bookmarks::m_directory = folder;
    Bookmarks::loadBookmarks();
    // restart() returns the time so far and begins the next span at once, so creating the parent
    // widget already counts as building the list.
    const qint64 loadMs = timer.restart();
    QWidget parent;
    BookListView view(&parent);
    view.init();
    parent.resize(640, 480);
    parent.show();
    // Handles the pending show and paint events inside the measured span.
    QCoreApplication::processEvents();
    const qint64 showMs = timer.restart();
    std::printf("bookmarks: %d (loaded %lld)\n", count, static_cast<long long>(Bookmarks::m_dictBook.count()));
    std::printf("load files: %lld ms\n", static_cast<long long>(loadMs));
    std::printf("build and show list: %lld ms\n", static_cast<long long>(showMs));
    for (int column = 0; column < 4; ++column) {
        for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            timer.restart();
            view.sortByColumn(column, order);
            QCoreApplication::processEvents();
            std::printf("sort column %d %s: %lld ms\n", column,
                        order == Qt::AscendingOrder ? "ascending" : "descending",
                        static_cast<long long>(timer.elapsed()));
        }
    }
    // After the last sort, column 3 descending, the new-connection entry must still be the first
    // row.
    return view.topLevelItem(0)->text(0) == BookView::newConnectionText() ? 0 : 1;
}
