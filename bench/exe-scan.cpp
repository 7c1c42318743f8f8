// Times the finder of administration programs: over the programs' build
// folder, and over twenty unstamped executables of 50 MB each (mapped and
// read piecewise from the end). Prints milliseconds and MB/s.
//
//   exe-scan [--file-mb N] [program folder]
//
// --file-mb sets the size of each unstamped executable (default 50).

#include "UtKontainer.h"
#include "VAdminExe.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Gives the amount of data behind the MB/s figure. Only executable files directly in the folders
// count, not those in subfolders; a folder that does not exist adds 0.
qint64 folderBytes(const QStringList &dirs)
{
    qint64 total = 0;
    for (const QString &dir : dirs) {
        const QFileInfoList files = QDir(dir).entryInfoList(QDir::Files | QDir::Executable);
        for (const QFileInfo &info : files)
            total += info.size();
    }
    return total;
}

// MB here are 1024 * 1024 bytes: 1000 MB in 500 ms print as 2000 MB/s. A time of 0 prints a rate
// of 0 instead of dividing by it.
void report(const QByteArray &what, qint64 bytes, qint64 ns, qsizetype found)
{
    const double ms = static_cast<double>(ns) / 1e6;
    const double mb = static_cast<double>(bytes) / (1024.0 * 1024.0);
    std::printf("%-34s %9.1f MB %10.2f ms %10.1f MB/s  %lld found\n", what.constData(), mb, ms,
                ms > 0 ? mb / (ms / 1000.0) : 0.0, static_cast<long long>(found));
}

// The scan is any callable that returns how many programs it found; it runs four times, so it must
// not depend on being called once.
template <class Scan>
void timeIt(const QByteArray &what, qint64 bytes, Scan scan)
{
    // The first round fills the page cache; the best of three counts.
    qint64 best = -1;
    qsizetype found = 0;
    // Round 0 is run but not kept. Times of 90, 40, 35 and 38 ms report 35; the -1 in best means
    // that no round has counted yet.
    for (int round = 0; round < 4; ++round) {
        QElapsedTimer clock;
        clock.start();
        found = scan();
        const qint64 ns = clock.nsecsElapsed();
        if (round > 0 && (best < 0 || ns < best))
            best = ns;
    }
    report(what, bytes, best, found);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QString programs = QStringLiteral(VARDO_PROGRAM_DIR);
    qint64 fileMb = 50;
    // --file-mb takes the next argument as its value and raises anything below 1 to 1. Of several
    // folders the last one counts.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--file-mb") == 0 && i + 1 < argc)
            fileMb = std::max<qint64>(1, std::atoll(argv[++i]));
        else
            programs = QString::fromLocal8Bit(argv[i]);
    }
    kont()->save(QStringLiteral("applicationDirPath"), QString());

    // The folder's size is added up once, before the timing. A new VAdminExe in each round keeps
    // an earlier object's result from being reused.
    timeIt("program folder (mapped)", folderBytes({programs}),
           [&] { return VAdminExe({programs}).programs().size(); });

    // Removes itself and the files in it when main() returns, which matters as the default fills
    // it with 1000 MB.
    QTemporaryDir scratch;
    constexpr int fileCount = 20;
    const qint64 fileSize = fileMb * 1024 * 1024;
    QByteArray block(1 << 20, '\0');
    // Mixing in i >> 7 keeps the bytes from repeating every 256: at i = 200, 26200 ^ 1 = 26201,
    // whose low byte is 89.
    for (int i = 0; i < block.size(); ++i)
        block[i] = static_cast<char>((i * 131) ^ (i >> 7));
    QStringList files;
    for (int n = 0; n < fileCount; ++n) {
        const QString path = scratch.path() + QStringLiteral("/unstamped%1").arg(n, 2, 10, QLatin1Char('0'));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        // The block is exactly 1 MB and the size a whole number of MB, so the loop ends on
        // fileSize: 50 writes for 50 MB.
        for (qint64 written = 0; written < fileSize; written += block.size())
            file.write(block);
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        files.append(path);
    }
    const qint64 total = fileCount * fileSize;

    const QByteArray label = QByteArray::number(fileCount) + " x " + QByteArray::number(fileMb) + " MB unstamped";
    timeIt(label + " (mapped)", total, [&] { return VAdminExe({scratch.path()}).programs().size(); });
    // Calls readStamp() on the files directly with a piece size of 1 MB, for comparison with the
    // scan above. The pattern carries no stamp, so a count other than 0 would point to a false
    // match.
    timeIt(label + " (1 MB reads)", total, [&] {
        qsizetype found = 0;
        for (const QString &path : std::as_const(files)) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly) && !VAdminExe::readStamp(file, 1 << 20).isEmpty())
                ++found;
        }
        return found;
    });
    return 0;
}
