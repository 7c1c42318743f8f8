/*
 * Checks the file and socket helpers of IO.h against the real system: suffix matching, file
 * copying, large seeks, folders, socket timeouts, blocking mode and connection reset. The file
 * tests work in a temporary folder of their own and compare both the content and the list of names
 * left behind, so stray files show up as well. The socket tests use loopback connections, pipes
 * and plain descriptors, and read the result back through system calls rather than through the
 * helpers.
 */
#include "TestMain.h"

#include "IO.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_io {

using namespace vardo::tiny;

namespace {

// An unreadable file gives a marker text instead of empty bytes, so a missing file cannot pass for
// an empty one in a comparison.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return f.readAll();
}

// The size comparison catches a short write. The file is closed, and its buffer written out, when
// f goes out of scope, so the data is on file before the caller goes on.
bool writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// Names in the folder (hidden ones included), sorted.
QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                               QDir::Name);
}

// A connected TCP pair over loopback: client and server side.
struct TcpPair
{
    int client = -1;
    int server = -1;
    // Builds both ends in one thread. This works because the kernel completes the connect through
    // the listener's queue, before accept() is called.
    bool open()
    {
        const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
        if (listener < 0)
            return false;
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        // The port is left at 0, so the system picks a free one; getsockname() then writes the
        // chosen port into addr, which the connect below needs.
        bool ok = ::bind(listener, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0
                  && ::listen(listener, 1) == 0
                  && ::getsockname(listener, reinterpret_cast<sockaddr *>(&addr), &len) == 0;
        if (ok) {
            client = ::socket(AF_INET, SOCK_STREAM, 0);
            ok = client >= 0
                 && ::connect(client, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0;
        }
        if (ok) {
            server = ::accept(listener, nullptr, nullptr);
            ok = server >= 0;
        }
        ::close(listener);
        // The listener is closed on success and failure alike, as the accepted socket does not
        // depend on it. A client opened before a later step failed stays in its member for the
        // destructor.
        return ok;
    }
    // Closes the ends still held. A test that gives up an end itself must set the member to -1, or
    // the same number would be closed twice.
    ~TcpPair()
    {
        if (client >= 0)
            ::close(client);
        if (server >= 0)
            ::close(server);
    }
};

// F_GETFD changes nothing and fails only when the number is not an open descriptor.
bool isOpen(int fd)
{
    return fcntl(fd, F_GETFD) != -1;
}

} // namespace

// Qt Test runs the private slots as tests. Where a slot has a partner ending in _data, that one
// runs first and fills the rows whose columns QFETCH reads by name.
class TestIO : public QObject
{
    Q_OBJECT

private slots:
    void socketHooksDoNothing()
    {
        QCOMPARE(initSockets(), 0);
        QCOMPARE(closeSockets(), 0);
    }

    void fext_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("ext");
        QTest::addColumn<int>("result");
        QTest::newRow("case differs") << QByteArray("REPORT.TXT") << QByteArray(".txt") << 1;
        QTest::newRow("same case") << QByteArray("a.log") << QByteArray(".log") << 1;
        // The suffix has four characters and the name three, so the comparison must not start
        // before the name does.
        QTest::newRow("name shorter") << QByteArray("txt") << QByteArray(".txt") << 0;
        QTest::newRow("without dot") << QByteArray("archive.tgz") << QByteArray("tgz") << 1;
        QTest::newRow("other suffix") << QByteArray("report.txt.bak") << QByteArray(".txt") << 0;
        QTest::newRow("empty suffix") << QByteArray("anything") << QByteArray("") << 1;
        QTest::newRow("empty both") << QByteArray("") << QByteArray("") << 1;
        QTest::newRow("equal") << QByteArray(".TxT") << QByteArray(".txt") << 1;
    }

    void fext()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, ext);
        QFETCH(int, result);
        // The qualified name is needed: inside the class, plain fext means this slot.
        QCOMPARE(vardo::tiny::fext(name.constData(), ext.constData()), result);
    }

    void fcopyCopiesBytes_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("failIfExists");
        QTest::newRow("empty") << QByteArray() << 0;
        QTest::newRow("empty, new only") << QByteArray() << 1;
        QByteArray big(300000, '\0');
        // The pattern repeats every 251 bytes (0, 131, 11, ...). That length does not fit evenly
        // into blocks sized by a power of two, so a lost, doubled or swapped block would change
        // the content.
        for (int i = 0; i < big.size(); ++i)
            big[i] = char(i * 131 % 251);
        QTest::newRow("several blocks") << big << 0;
        QTest::newRow("several blocks, new only") << big << 1;
    }

    void fcopyCopiesBytes()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, failIfExists);
        QTemporaryDir dir;
        const QString src = dir.filePath("src.bin");
        const QString dest = dir.filePath("dest.bin");
        QVERIFY(writeFile(src, content));
        QCOMPARE(fcopy(QFile::encodeName(src), QFile::encodeName(dest), failIfExists), 1);
        QCOMPARE(readAll(dest), content);
        // Exactly the two names may be there, so a temporary file left by the copy fails the test.
        QCOMPARE(entries(dir.path()), QStringList({"dest.bin", "src.bin"}));
    }

    void fcopyReplacesExistingWhole()
    {
        QTemporaryDir dir;
        const QString src = dir.filePath("src");
        const QString dest = dir.filePath("dest");
        QVERIFY(writeFile(src, "new"));
        // The old content has 25 bytes and the new one 3, so a copy that overwrites without
        // cutting the file would leave a visible tail.
        QVERIFY(writeFile(dest, "a much longer old content"));
        QCOMPARE(fcopy(QFile::encodeName(src), QFile::encodeName(dest), 0), 1);
        QCOMPARE(readAll(dest), QByteArray("new"));
        QCOMPARE(entries(dir.path()), QStringList({"dest", "src"}));
    }

    void fcopyKeepsModeOfReplacedFile()
    {
        QTemporaryDir dir;
        const QByteArray src = QFile::encodeName(dir.filePath("src"));
        const QByteArray dest = QFile::encodeName(dir.filePath("dest"));
        QVERIFY(writeFile(dir.filePath("src"), "secret"));
        QVERIFY(writeFile(dir.filePath("dest"), "old"));
        // Both modes are set explicitly, so the umask plays no part. The source is readable by all
        // and the target by its owner only; the copied content must not become more widely
        // readable.
        QCOMPARE(::chmod(src.constData(), 0644), 0);
        QCOMPARE(::chmod(dest.constData(), 0600), 0);
        QCOMPARE(fcopy(src.constData(), dest.constData(), 0), 1);
        struct stat st{};
        QCOMPARE(::stat(dest.constData(), &st), 0);
        // The mask 07777 drops the file type and keeps the permission bits with setuid, setgid and
        // sticky.
        QCOMPARE(st.st_mode & 07777, mode_t(0600));
        QCOMPARE(readAll(dir.filePath("dest")), QByteArray("secret"));
    }

    void fcopyRefusesExistingDest()
    {
        QTemporaryDir dir;
        const QString src = dir.filePath("src");
        const QString dest = dir.filePath("dest");
        QVERIFY(writeFile(src, "new"));
        QVERIFY(writeFile(dest, "old"));
        QCOMPARE(fcopy(QFile::encodeName(src), QFile::encodeName(dest), 1), 0);
        QCOMPARE(readAll(dest), QByteArray("old"));
    }

    void fcopyDoesNotFollowLinkWhenNewOnly_data()
    {
        QTest::addColumn<bool>("targetExists");
        QTest::newRow("link to a file") << true;
        QTest::newRow("dangling link") << false;
    }

    void fcopyDoesNotFollowLinkWhenNewOnly()
    {
        QFETCH(bool, targetExists);
        QTemporaryDir dir;
        const QString src = dir.filePath("src");
        const QString target = dir.filePath("target");
        const QString link = dir.filePath("link");
        QVERIFY(writeFile(src, "new"));
        // Without this file the link dangles. A copy that followed it would find nothing there and
        // create the target.
        if (targetExists)
            QVERIFY(writeFile(target, "precious"));
        QVERIFY(QFile::link(target, link));
        QCOMPARE(fcopy(QFile::encodeName(src), QFile::encodeName(link), 1), 0);
        // The target must be as before: still absent behind a dangling link, still with its old
        // bytes otherwise.
        QCOMPARE(QFile::exists(target), targetExists);
        if (targetExists)
            QCOMPARE(readAll(target), QByteArray("precious"));
        // The link itself must also survive, neither removed nor replaced by a regular file.
        QCOMPARE(QFileInfo(link).symLinkTarget(), target);
    }

    void fcopyFailureLeavesNoDest_data()
    {
        QTest::addColumn<int>("failIfExists");
        QTest::newRow("replace") << 0;
        QTest::newRow("new only") << 1;
    }

    void fcopyFailureLeavesNoDest()
    {
        QFETCH(int, failIfExists);
        QTemporaryDir dir;
        const QString folder = dir.filePath("folder");
        QVERIFY(QDir().mkdir(folder));
        // A folder opens for reading but yields no bytes.
        QCOMPARE(fcopy(QFile::encodeName(folder), QFile::encodeName(dir.filePath("dest")),
                       failIfExists),
                 0);
        // Neither a partial "dest" nor a temporary file may remain after the read has failed.
        QCOMPARE(entries(dir.path()), QStringList({"folder"}));
        // A missing source touches nothing either.
        QCOMPARE(fcopy(QFile::encodeName(dir.filePath("missing")),
                       QFile::encodeName(dir.filePath("dest")), failIfExists),
                 0);
        QCOMPARE(entries(dir.path()), QStringList({"folder"}));
    }

    // The source opens but cannot be read. The old target must survive this, so it may not be
    // emptied or replaced before the source has been read.
    void fcopyFailureKeepsOldDest()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath("folder");
        const QString dest = dir.filePath("dest");
        QVERIFY(QDir().mkdir(folder));
        QVERIFY(writeFile(dest, "old"));
        QCOMPARE(fcopy(QFile::encodeName(folder), QFile::encodeName(dest), 0), 0);
        QCOMPARE(readAll(dest), QByteArray("old"));
        QCOMPARE(entries(dir.path()), QStringList({"dest", "folder"}));
    }

    void fcopyIntoMissingFolderFails()
    {
        QTemporaryDir dir;
        const QString src = dir.filePath("src");
        QVERIFY(writeFile(src, "x"));
        QCOMPARE(fcopy(QFile::encodeName(src), QFile::encodeName(dir.filePath("no/dest")), 0), 0);
        // The folder "no" does not exist, so both modes must report 0.
        QCOMPARE(fcopy(QFile::encodeName(src), QFile::encodeName(dir.filePath("no/dest")), 1), 0);
    }

    void seekAndTellNullStream()
    {
        // A null stream is accepted: both calls return 0 and do not touch it.
        QCOMPARE(fseek64(nullptr, 10, SEEK_SET), 0);
        QCOMPARE(ftell64(nullptr), vardo::int64(0));
    }

    void seekBeyondFourGigabytes()
    {
        QTemporaryDir dir;
        FILE *f = std::fopen(QFile::encodeName(dir.filePath("f")).constData(), "w+b");
        QVERIFY(f);
        // Larger than 2^32 (4294967296), so an offset cut to 32 bits would read back as 705032704.
        // Nothing is written, so the file stays empty.
        const vardo::int64 far = 5000000000LL;
        QCOMPARE(fseek64(f, far, SEEK_SET), 0);
        QCOMPARE(ftell64(f), far);
        // A negative step from the current position must keep its sign at 64 bits: the result is
        // 4999999000.
        QCOMPARE(fseek64(f, -1000, SEEK_CUR), 0);
        QCOMPARE(ftell64(f), far - 1000);
        std::fclose(f);
    }

    void makeAndRemoveDir()
    {
        QTemporaryDir dir;
        const QByteArray path = QFile::encodeName(dir.filePath("sub"));
        // The umask belongs to the whole process, so it is cleared just for this call and restored
        // before the first check, since a failing QCOMPARE leaves the function at once.
        const mode_t old = umask(0);
        const int made = makedir(path.constData(), 0700);
        umask(old);
        QCOMPARE(made, 0);
        struct stat st{};
        QCOMPARE(::stat(path.constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, mode_t(0700));
        QCOMPARE(makedir(path.constData(), 0700), -1);
        // Checked right after the failed call, before another system call can change errno.
        QCOMPARE(errno, EEXIST);
        QVERIFY(writeFile(dir.filePath("sub/file"), "x"));
        QCOMPARE(removedir(path.constData()), -1); // not empty
        QVERIFY(QFile::remove(dir.filePath("sub/file")));
        QCOMPARE(removedir(path.constData()), 0);
        QVERIFY(!QFileInfo::exists(dir.filePath("sub")));
    }

    void sockTimeoutReadsBack_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<int>("seconds");
        QTest::newRow("receive 5") << int(SO_RCVTIMEO) << 5;
        QTest::newRow("send 3") << int(SO_SNDTIMEO) << 3;
        QTest::newRow("receive off") << int(SO_RCVTIMEO) << 0;
        QTest::newRow("send off") << int(SO_SNDTIMEO) << 0;
    }

    void sockTimeoutReadsBack()
    {
        QFETCH(int, option);
        QFETCH(int, seconds);
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        QVERIFY(s >= 0);
        // Sets 7 first so that the "off" rows prove something: a new socket already reads back 0,
        // and only a real change takes 7 to 0.
        QCOMPARE(setSockTimeout(s, option, 7), 0);
        QCOMPARE(setSockTimeout(s, option, seconds), 0);
        timeval tv{};
        socklen_t len = sizeof tv;
        QCOMPARE(getsockopt(s, SOL_SOCKET, option, &tv, &len), 0);
        QCOMPARE(int(tv.tv_sec), seconds);
        QCOMPARE(int(tv.tv_usec), 0);
        QCOMPARE(closesocket(s), 0);
        QCOMPARE(setSockTimeout(s, option, 1), -1); // closed descriptor
    }

    void blockModeKeepsOtherFlags()
    {
        int fds[2];
        QCOMPARE(::pipe(fds), 0);
        // O_APPEND serves as a witness. F_SETFL replaces the status flags as a set, so a helper
        // that wrote O_NONBLOCK without reading the old flags would lose it.
        QCOMPARE(fcntl(fds[1], F_SETFL, O_APPEND), 0);
        // Mode 0 means non-blocking and 1 blocking, the reverse of the O_NONBLOCK flag.
        sockBlockMode(fds[1], 0);
        int flags = fcntl(fds[1], F_GETFL);
        QVERIFY(flags & O_NONBLOCK);
        QVERIFY(flags & O_APPEND);
        sockBlockMode(fds[1], 1);
        flags = fcntl(fds[1], F_GETFL);
        QVERIFY(!(flags & O_NONBLOCK));
        QVERIFY(flags & O_APPEND);
        ::close(fds[0]);
        ::close(fds[1]);
    }

    void resetSocketResetsPeer()
    {
        TcpPair pair;
        QVERIFY(pair.open());
        QCOMPARE(resetsocket(pair.server), 0);
        // The descriptor was given up by resetsocket(), so the destructor of pair must not close
        // that number again.
        pair.server = -1;
        char c;
        errno = 0;
        const ssize_t r = ::recv(pair.client, &c, 1, 0);
        // An orderly close would make recv() return 0; a reset gives -1 with ECONNRESET.
        QCOMPARE(r, ssize_t(-1));
        QCOMPARE(errno, ECONNRESET);
    }

    void resetSocketOnNonSocketKeepsItOpen()
    {
        int fds[2];
        QCOMPARE(::pipe(fds), 0);
        // A pipe end is not a socket, so the reset fails. The descriptor then stays open and
        // remains the caller's to close, which closesocket() does even for a pipe.
        QCOMPARE(resetsocket(fds[0]), -1);
        QVERIFY(isOpen(fds[0]));
        QCOMPARE(closesocket(fds[0]), 0);
        QVERIFY(!isOpen(fds[0]));
        ::close(fds[1]);
    }
};

VARDO_TEST_MAIN(TestIO)
} // namespace tst_io
#include "tst_io.moc"
