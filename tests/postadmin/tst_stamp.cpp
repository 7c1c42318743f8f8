// The executable stamp by which the launcher finds the console: once in the
// built program, as 37 bytes with the NUL, and in no other program of the
// build.

#include "TestMain.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <functional>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_stamp {

namespace {

// Put together here, so that this program carries neither the marker
// followed by "<" nor the stamp as one piece.
QByteArray marker()
{
    return QByteArray("Vardo Admin") + QByteArray(" Executable");
}

QByteArray expectedStamp()
{
    return marker() + QByteArray("<1;2;6.1.0;22>") + QByteArray(1, '\0');
}

// The offsets of every occurrence of `needle` in the file.
QList<qint64> occurrences(const QString &path, const QByteArray &needle, QByteArray *after = nullptr,
                          int afterLength = 0)
{
    QList<qint64> found;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0)
        return found;
    const uchar *data = file.map(0, file.size());
    if (!data)
        return found;
    const char *begin = reinterpret_cast<const char *>(data);
    const char *end = begin + file.size();
    const std::boyer_moore_horspool_searcher searcher(needle.cbegin(), needle.cend());
    for (const char *at = begin;;) {
        const char *hit = std::search(at, end, searcher);
        if (hit == end)
            break;
        found.append(hit - begin);
        if (after && found.size() == 1)
            *after = QByteArray(hit, int(std::min<qint64>(afterLength, end - hit)));
        at = hit + 1;
    }
    file.unmap(const_cast<uchar *>(data));
    return found;
}

bool isElfProgram(const QFileInfo &info)
{
    if (!info.isFile() || !info.isExecutable() || info.isSymLink())
        return false;
    QFile file(info.absoluteFilePath());
    return file.open(QIODevice::ReadOnly) && file.read(4) == QByteArray("\x7f" "ELF", 4);
}

} // namespace

class TestStamp : public QObject
{
    Q_OBJECT

private slots:
    void consoleCarriesTheStampOnce()
    {
        QByteArray stamp;
        const QList<qint64> found = occurrences(QStringLiteral(POSTADMIN), marker(), &stamp, 37);
        QCOMPARE(found.size(), 1);
        QCOMPARE(stamp.size(), 37);
        QCOMPARE(stamp, expectedStamp());
        QCOMPARE(stamp.at(22), '<');
        QCOMPARE(stamp.at(36), '\0');
    }

    void noOtherProgramOfTheBuildIsStamped()
    {
        const QString console = QFileInfo(QStringLiteral(POSTADMIN)).canonicalFilePath();
        const QByteArray stampStart = marker() + '<';
        QStringList scanned;
        QStringList stamped;
        QDirIterator it(QStringLiteral(BUILD_ROOT), QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo info(it.next());
            if (info.canonicalFilePath() == console || !isElfProgram(info))
                continue;
            scanned << info.fileName();
            if (!occurrences(info.absoluteFilePath(), stampStart).isEmpty())
                stamped << info.absoluteFilePath();
        }
        QVERIFY2(stamped.isEmpty(), qPrintable(stamped.join(QLatin1Char(' '))));
        // The scan saw the launcher, the stand-in server and this test.
        QVERIFY(scanned.contains(QStringLiteral("vadmin")));
        QVERIFY(scanned.contains(QStringLiteral("adminsim")));
        QVERIFY(scanned.contains(QFileInfo(QCoreApplication::applicationFilePath()).fileName()));
        qInfo("%d programs scanned", int(scanned.size()));
    }
};

VARDO_TEST_MAIN(TestStamp)
} // namespace tst_stamp
#include "tst_stamp.moc"
