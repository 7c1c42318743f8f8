/*
 * Checks how later starts of a program find the running instance over a local socket and hand it a
 * text. init() points XDG_RUNTIME_DIR at a fresh folder before each test, and the SingleInstance
 * objects built afterwards find their socket there. Several objects with the same appId play
 * several starts within one process: one calls initialize(), others call sendMessage(), and a
 * QSignalSpy records what arrives. Other tests put a dead socket, a mute server or a wrongly
 * answering one at the socket path, or send raw bytes, once from a child process under another
 * user ID.
 */
#include "TestMain.h"

#include "SingleInstance.h"

#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_singleinstance {

namespace {

const QString appId = QStringLiteral("Vardo Administration Console Single Application");

// Leaves a socket file behind as a killed process would: bound, then closed
// without removing the file.
bool makeDeadSocket(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    // qstrncpy cuts a path that does not fit into sun_path and still ends it with a null byte. The
    // socket would then lie under a shorter name, and the exists check at the end gives false.
    qstrncpy(address.sun_path, native.constData(), sizeof(address.sun_path));
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0
        && ::listen(fd, 1) == 0;
    ::close(fd);
    return bound && QFile::exists(path);
}

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

private:
    // Replaced by init(); replacing it deletes the previous folder with whatever was left in it.
    std::unique_ptr<QTemporaryDir> m_runtime;

private Q_SLOTS:
    void init()
    {
        // Each test its own runtime folder, so no instance survives into the next.
        m_runtime = std::make_unique<QTemporaryDir>();
        QVERIFY(m_runtime->isValid());
        // Mode 0700, since sharedFolderIsRefused shows that a folder open to others makes both
        // sendMessage() and initialize() fail.
        QVERIFY(QFile::setPermissions(m_runtime->path(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime->path()));
    }

    void nameDependsOnIdAndUser()
    {
        const QString name = SingleInstance::serverName(appId, 1000);
        // Separate processes work out the name on their own, so equal input has to give an equal
        // name.
        QCOMPARE(name, SingleInstance::serverName(appId, 1000));
        QVERIFY(name != SingleInstance::serverName(appId, 1001));
        QVERIFY(name != SingleInstance::serverName(appId + QLatin1Char('x'), 1000));
        QVERIFY(!name.contains(QLatin1Char('/')));

        SingleInstance instance(appId);
        QCOMPARE(instance.socketFolder(), m_runtime->path());
        QCOMPARE(instance.serverPath(),
                 m_runtime->path() + QLatin1Char('/') + SingleInstance::serverName(appId, ::getuid()));
    }

    void withoutRuntimeDirUsesPrivateTempFolder()
    {
        qunsetenv("XDG_RUNTIME_DIR");
        const QString folder = SingleInstance::runtimeFolder();
        QCOMPARE(folder, QDir::tempPath() + QStringLiteral("/vardo-") + QString::number(::getuid()));
    }

    void messageArrivesExactly_data()
    {
        QTest::addColumn<QString>("text");
        // An empty text still has to arrive as a message of its own.
        QTest::newRow("empty") << QString();
        QTest::newRow("bookmark path") << QStringLiteral("/home/u/.vardo/admin/server.bvpb");
        QTest::newRow("non-ASCII path") << QStringLiteral("/tmp/Žluťoučký kůň/příliš ß €.bvpb");
        QTest::newRow("line breaks") << QStringLiteral("a\nb\r\nc");
        // The longest text that must pass; one letter more is refused in
        // oversizedMessageIsIgnored.
        QTest::newRow("at the cap") << QString(SingleInstance::maxMessageBytes, QLatin1Char('x'));
    }
    void messageArrivesExactly()
    {
        QFETCH(QString, text);
        SingleInstance first(appId);
        // Nobody listens yet, so this fails, and the failed attempt must not keep the same object
        // from becoming the instance.
        QVERIFY(!first.sendMessage(QString(), 5000));
        QVERIFY(first.initialize());
        QVERIFY(first.isRunning());
        QSignalSpy spy(&first, &SingleInstance::messageReceived);

        SingleInstance second(appId);
        QVERIFY(second.sendMessage(text, 5000));
        // Runs the event loop until the signal has come, so it does not matter whether that is
        // before or after sendMessage() returns.
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), text);
        QVERIFY(!second.isRunning());

        // A later start reaches the same instance again.
        SingleInstance third(appId);
        QVERIFY(third.sendMessage(QStringLiteral("again"), 5000));
        QTRY_COMPARE(spy.count(), 2);
        QCOMPARE(spy.at(1).at(0).toString(), QStringLiteral("again"));
    }

    void noInstanceFailsQuickly()
    {
        SingleInstance lone(appId);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!lone.sendMessage(QStringLiteral("x"), 5000));
        // Far below the 5000 ms allowed, so a send that waits out its time although nobody listens
        // fails here.
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(lone.initialize());
    }

    void staleSocketDoesNotStopStart()
    {
        SingleInstance fresh(appId);
        QVERIFY(makeDeadSocket(fresh.serverPath()));
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!fresh.sendMessage(QString(), 5000));
        QVERIFY(clock.elapsed() < 1000);
        // The dead file still occupies the path, and a plain bind() there would fail with "address
        // in use". The message from a further object then proves that the new socket really
        // serves.
        QVERIFY(fresh.initialize());
        QSignalSpy spy(&fresh, &SingleInstance::messageReceived);
        SingleInstance later(appId);
        QVERIFY(later.sendMessage(QStringLiteral("here"), 5000));
        QTRY_COMPARE(spy.count(), 1);
    }

    void secondInitializeIsRefused()
    {
        SingleInstance first(appId);
        QVERIFY(first.initialize());
        SingleInstance second(appId);
        QVERIFY(!second.initialize());
        QVERIFY(!second.isRunning());
        QVERIFY(first.isRunning());
    }

    void silentPeerTimesOut()
    {
        SingleInstance sender(appId);
        QLocalServer mute;
        // The connection succeeds, but nothing is ever written back, so only the sender's own time
        // limit can end the wait.
        QVERIFY(mute.listen(sender.serverPath()));
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!sender.sendMessage(QStringLiteral("anyone?"), 600));
        // The lower bound leaves 50 ms of tolerance below the 600 ms asked for, the upper one
        // leaves room for a slow machine.
        QVERIFY2(clock.elapsed() >= 550 && clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
    }

    void wrongAnswerIsFailure()
    {
        SingleInstance sender(appId);
        QLocalServer liar;
        QVERIFY(liar.listen(sender.serverPath()));
        connect(&liar, &QLocalServer::newConnection, this, [&liar] {
            QLocalSocket *peer = liar.nextPendingConnection();
            peer->putChar('N');
            peer->flush();
        });
        QVERIFY(!sender.sendMessage(QStringLiteral("x"), 2000));
    }

    void oversizedMessageIsIgnored()
    {
        SingleInstance first(appId);
        QVERIFY(first.initialize());
        QSignalSpy spy(&first, &SingleInstance::messageReceived);

        // The sender refuses it.
        SingleInstance second(appId);
        QVERIFY(!second.sendMessage(QString(SingleInstance::maxMessageBytes + 1, QLatin1Char('x')), 2000));

        // The receiver drops a peer announcing more, without an answer.
        QLocalSocket raw;
        raw.connectToServer(first.serverPath());
        QVERIFY(raw.waitForConnected(2000));
        // A message is framed as its length in four big-endian bytes, then its text. Writing the
        // frame by hand gets round the length check in sendMessage().
        QByteArray frame(4, '\0');
        qToBigEndian<quint32>(SingleInstance::maxMessageBytes + 1, frame.data());
        frame += QByteArray(SingleInstance::maxMessageBytes + 1, 'y');
        raw.write(frame);
        QTRY_COMPARE(raw.state(), QLocalSocket::UnconnectedState);
        QCOMPARE(raw.bytesAvailable(), 0);
        QCOMPARE(spy.count(), 0);

        // The instance still serves others.
        QVERIFY(second.sendMessage(QStringLiteral("fits"), 5000));
        QTRY_COMPARE(spy.count(), 1);
    }

    void sharedFolderIsRefused_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("group readable") << 0750;
        QTest::newRow("world writable") << 0777;
    }
    void sharedFolderIsRefused()
    {
        QFETCH(int, mode);
        QVERIFY(::chmod(QFile::encodeName(m_runtime->path()).constData(), static_cast<mode_t>(mode)) == 0);
        SingleInstance instance(appId);
        QVERIFY(!instance.sendMessage(QString(), 1000));
        QVERIFY(!instance.initialize());
        // A refused initialize() must not leave a socket file behind.
        QVERIFY(!QFile::exists(instance.serverPath()));
    }

    void peerOfAnotherUserIsRefused()
    {
        if (::geteuid() != 0)
            QSKIP("needs the super-user to play another user");
        SingleInstance first(appId);
        QVERIFY(first.initialize());
        QSignalSpy spy(&first, &SingleInstance::messageReceived);
        // Open the way, so that only the peer check stands between.
        QVERIFY(::chmod(QFile::encodeName(m_runtime->path()).constData(), 0711) == 0);
        // On Linux, connecting needs write permission on the socket file. Both modes are widened
        // only after initialize(), when its own look at the folder is over.
        QVERIFY(::chmod(QFile::encodeName(first.serverPath()).constData(), 0777) == 0);

        const QByteArray path = QFile::encodeName(first.serverPath());
        const pid_t child = ::fork();
        // The group is changed first, because after setuid() the right to do so is gone. The exit
        // code tells the parent how far the child came: 3, 4 and 5 for a failed change of user,
        // connect or write, 1 for an answer received, 0 for none.
        if (child == 0) {
            // Only plain system calls from here on.
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(3);
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address {};
            address.sun_family = AF_UNIX;
            ::strncpy(address.sun_path, path.constData(), sizeof(address.sun_path) - 1);
            if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0)
                ::_exit(4);
            // Length 5, then five letters: a well-formed message, so its form cannot be the reason
            // for the refusal.
            const char frame[] = {0, 0, 0, 5, 'e', 'v', 'i', 'l', '!'};
            if (::write(fd, frame, sizeof(frame)) != static_cast<ssize_t>(sizeof(frame)))
                ::_exit(5);
            char answer = 0;
            const ssize_t got = ::read(fd, &answer, 1);
            ::_exit(got == 1 ? 1 : 0);
        }
        QVERIFY(child > 0);
        int status = -1;
        // The child is reaped once, so no retrying macro around waitpid.
        QElapsedTimer waited;
        waited.start();
        pid_t reaped = 0;
        // WNOHANG gives 0 while the child lives. qWait() keeps the event loop running, in which
        // the instance handles the connection; a blocking waitpid() would leave the child stuck in
        // read().
        while ((reaped = ::waitpid(child, &status, WNOHANG)) == 0 && waited.elapsed() < 15000)
            QTest::qWait(20);
        QCOMPARE(reaped, child);
        QVERIFY(WIFEXITED(status));
        // Connected, sent, and got no answer.
        QCOMPARE(WEXITSTATUS(status), 0);
        // Gives a message accepted by mistake time to show up before the count is read.
        QTest::qWait(100);
        QCOMPARE(spy.count(), 0);
        QVERIFY(::chmod(QFile::encodeName(m_runtime->path()).constData(), 0700) == 0);
    }

    void socketIsOwnerOnly()
    {
        SingleInstance first(appId);
        QVERIFY(first.initialize());
        struct stat st {};
        QVERIFY(::stat(QFile::encodeName(first.serverPath()).constData(), &st) == 0);
        QVERIFY(S_ISSOCK(st.st_mode));
        // 077 keeps the group and other bits: 0600 gives 0, while 0755 would give 055.
        QCOMPARE(st.st_mode & 077, 0u);
    }
};

VARDO_TEST_MAIN(TestSingleInstance)
} // namespace tst_singleinstance
#include "tst_singleinstance.moc"
