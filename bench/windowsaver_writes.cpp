// Counts how often the settings file is rewritten while a window is dragged:
// 200 moves, with the event loop running between them as during a drag.
//
//   windowsaver_writes
//
// Runs offscreen with its own temporary HOME, so no real settings are touched.
// Prints the count for the saver's coalesced writes and, for comparison, for
// a save after every single move.
#include "UtKontainer.h"
#include "UtWindowSaver.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

namespace {

// A rewrite replaces the file (new inode) or at least changes its time.
struct FileStamp
{
    ino_t inode = 0;
    long long mtimeNs = 0;
    bool operator!=(const FileStamp &o) const { return inode != o.inode || mtimeNs != o.mtimeNs; }
};

FileStamp stampOf(const QString &file)
{
    struct stat st{};
    if (::stat(QFile::encodeName(file).constData(), &st) != 0)
        return {};
    return {st.st_ino, st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec};
}

int countWrites(QWidget &window, UtWindowSaver &saver, bool saveEachMove)
{
    const QString file = kont()->settingsFile();
    FileStamp last = stampOf(file);
    int writes = 0;
    for (int i = 0; i < 200; ++i) {
        window.move(100 + i, 80 + (i % 7));
        if (saveEachMove)
            saver.save();
        QCoreApplication::processEvents();
        QThread::msleep(2); // a drag delivers a move every few milliseconds
        QCoreApplication::processEvents();
        const FileStamp now = stampOf(file);
        if (now != last)
            ++writes;
        last = now;
    }
    // Let the last coalesced write happen and count it too.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < UtWindowSaver::saveDelayMs * 3) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    if (stampOf(file) != last)
        ++writes;
    return writes;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    ::setenv("HOME", QFile::encodeName(home.path()).constData(), 1);
    ::setenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + "/.config").constData(), 1);
    ::setenv("XDG_RUNTIME_DIR", QFile::encodeName(home.path()).constData(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);

    QWidget window;
    UtWindowSaver saver(&window, QStringLiteral("/MainWindow"));
    saver.load(480, 360);
    saver.showWindow();
    saver.save();
    QCoreApplication::processEvents();

    const int coalesced = countWrites(window, saver, false);
    const int eachMove = countWrites(window, saver, true);
    std::printf("settings-file writes during 200 moves: %d coalesced, %d with a save per move\n",
                coalesced, eachMove);
    return 0;
}
