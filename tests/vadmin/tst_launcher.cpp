/*
 * Runs a copy of the built launcher as child processes and checks its output, its exit codes and
 * how several starts share one instance. Each test gets a fresh runtime folder through
 * XDG_RUNTIME_DIR, which the children inherit, so that they and the SingleInstance objects in this
 * process meet at the same socket. Tests start children through startLauncher(), which records
 * them for cleanup(). That runs between tests and ends whatever a test, passed or failed, has left
 * running.
 */
#include "TestMain.h"

#include "SingleInstance.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <csignal>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_launcher {

namespace {

// The launcher has to use this same text, or the probes below would look for another socket and
// never reach it.
const QString appId = QStringLiteral("Vardo Administration Console Single Application");

// Whether a running launcher takes a message. A failed send leaves the start
// lock with the sender until it listens itself, so each try is a fresh
// object that lets go of the lock when it goes.
bool reachesRunning()
{
    return SingleInstance(appId).sendMessage(QString(), 1000);
}

QString builtLauncher()
{
    return QStringLiteral(VARDO_PROGRAM_DIR "/vadmin");
}

// A copy of the launcher in a folder of its own: beside the built one lies
// the console, and a launcher that finds a program and no bookmark opens its
// connection dialog at start, which these tests do not want.
QTemporaryDir g_programFolder;

QString launcher()
{
    return g_programFolder.filePath(QStringLiteral("vadmin"));
}

} // namespace

// The built launcher as a program: command line, exit codes, and the single
// instance between processes.
class TestLauncher : public QObject
{
    Q_OBJECT

private:
    // Replaced by each init(), which deletes the previous test's folder; cleanup() has ended that
    // test's launchers by then.
    std::unique_ptr<QTemporaryDir> m_runtime;
    QList<QProcess *> m_running;

    // Returns without waiting for the process to come up, so a caller must wait for the socket or
    // the end itself. The pointer is good until cleanup() deletes it. An empty folder leaves the
    // child in this program's working directory.
    QProcess *startLauncher(const QStringList &args = {}, const QString &folder = QString())
    {
        auto *process = new QProcess(this);
        process->setProgram(launcher());
        process->setArguments(args);
        if (!folder.isEmpty())
            process->setWorkingDirectory(folder);
        // Errors go to this program's own error stream, so what commandLine() reads and compares
        // is standard output alone.
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start();
        m_running.append(process);
        return process;
    }

    static bool ends(QProcess *process, int ms = 10000)
    {
        // The state comes first because waitForFinished() returns false for a process that has
        // already ended.
        return process->state() == QProcess::NotRunning || process->waitForFinished(ms);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(g_programFolder.isValid());
        // QFile::copy() takes the permissions along, so the copy can be run.
        QVERIFY(QFile::copy(builtLauncher(), launcher()));
        QVERIFY(QFile::exists(launcher()));
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }

    void init()
    {
        m_runtime = std::make_unique<QTemporaryDir>();
        QVERIFY(QFile::setPermissions(m_runtime->path(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // Set in this process rather than per child, so it must come before a test makes its first
        // SingleInstance or launcher.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime->path()));
    }

    void cleanup()
    {
        for (QProcess *process : std::as_const(m_running)) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
            // The test object is the parent and outlives all the tests, so without this the
            // processes would pile up until the end.
            delete process;
        }
        m_running.clear();
    }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<int>("exitCode");
        const QByteArray help("Vardo Administration Console Help\n<qt>Usage: vadmin [option]");
        const QByteArray version("Vardo Administration Console Version\n2.1.0 build 25\n");
        QTest::newRow("-h") << QStringList {QStringLiteral("-h")} << help << 0;
        QTest::newRow("--HELP") << QStringList {QStringLiteral("--HELP")} << help << 0;
        QTest::newRow("/?") << QStringList {QStringLiteral("/?")} << help << 0;
        QTest::newRow("-v") << QStringList {QStringLiteral("-v")} << version << 0;
        QTest::newRow("-V") << QStringList {QStringLiteral("-V")} << version << 0;
        QTest::newRow("-h then a bookmark") << QStringList {QStringLiteral("-h"), QStringLiteral("a.bvpb")} << help << 0;
        // A refused argument gives the same help text as -h; only the exit code, 2 instead of 0,
        // tells them apart.
        QTest::newRow("unknown") << QStringList {QStringLiteral("--nonsense")} << help << 2;
        // Options match in any case (--HELP, -V), but a bookmark file's suffix does not.
        QTest::newRow("upper-case suffix") << QStringList {QStringLiteral("server.BVPB")} << help << 2;
    }
    void commandLine()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, start);
        QFETCH(int, exitCode);
        QProcess *process = startLauncher(args);
        QVERIFY(ends(process));
        QCOMPARE(process->exitStatus(), QProcess::NormalExit);
        QCOMPARE(process->exitCode(), exitCode);
        const QByteArray out = process->readAllStandardOutput();
        QVERIFY2(out.startsWith(start), out.constData());
        // The version is compared whole, since the prefix check above would let extra text after
        // it pass.
        if (start.startsWith("Vardo Administration Console Version"))
            QCOMPARE(out, start);
        // Nothing started: no socket.
        QVERIFY(!QFile::exists(SingleInstance(appId).serverPath()));
    }

    void secondStartEndsAtOnce()
    {
        QProcess *first = startLauncher();
        SingleInstance probe(appId);
        // Waits for the socket file instead of sending: a failed send would leave the start lock
        // with this probe, which lives to the end of the test.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(probe.serverPath()), 10000);

        QElapsedTimer clock;
        clock.start();
        QProcess *second = startLauncher();
        QVERIFY(ends(second));
        QCOMPARE(second->exitCode(), 0);
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(first->state() == QProcess::Running);

        // The first one takes messages and ends normally on SIGTERM.
        QVERIFY(probe.sendMessage(QString(), 5000));
        ::kill(static_cast<pid_t>(first->processId()), SIGTERM);
        QVERIFY(ends(first));
        // NormalExit shows that the launcher handled the signal; a process that SIGTERM itself
        // ends is reported as CrashExit.
        QCOMPARE(first->exitStatus(), QProcess::NormalExit);
        QCOMPARE(first->exitCode(), 0);
    }

    void argumentArrivesAsAbsolutePath_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("expected"); // below the working folder
        QTest::newRow("relative") << QStringLiteral("other.bvpb") << QStringLiteral("other.bvpb");
        QTest::newRow("non-ASCII") << QStringLiteral("sub/Žluťoučký kůň.bvpb") << QStringLiteral("sub/Žluťoučký kůň.bvpb");
        QTest::newRow("no argument") << QString() << QString();
    }
    void argumentArrivesAsAbsolutePath()
    {
        QFETCH(QString, argument);
        QFETCH(QString, expected);
        QTemporaryDir folder;
        SingleInstance running(appId);
        // This test plays the running instance, so it must be listening, with the spy attached,
        // before the launcher starts.
        QVERIFY(running.initialize());
        QSignalSpy spy(&running, &SingleInstance::messageReceived);

        QProcess *second = startLauncher(argument.isEmpty() ? QStringList() : QStringList {argument}, folder.path());
        // Not ends(): waitForFinished() would block this thread's event loop, which has to run for
        // the message to be received while the launcher is sending it.
        QTRY_VERIFY_WITH_TIMEOUT(second->state() == QProcess::NotRunning, 10000);
        QCOMPARE(second->exitCode(), 0);
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(),
                 expected.isEmpty() ? QString() : folder.path() + QLatin1Char('/') + expected);
    }

    void killedLauncherDoesNotBlockTheNext()
    {
        QProcess *first = startLauncher();
        SingleInstance probe(appId);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(probe.serverPath()), 10000);
        first->kill();
        QVERIFY(ends(first));
        // The kill leaves the socket file behind, which is the state the next start has to cope
        // with. From here on the file proves nothing, so the wait below sends a message instead.
        QVERIFY(QFile::exists(probe.serverPath()));

        QProcess *next = startLauncher();
        QTRY_VERIFY_WITH_TIMEOUT(reachesRunning(), 10000);
        QVERIFY(next->state() == QProcess::Running);
        ::kill(static_cast<pid_t>(next->processId()), SIGINT);
        QVERIFY(ends(next));
        QCOMPARE(next->exitCode(), 0);
    }

    void simultaneousStartsLeaveOneRunning()
    {
        QList<QProcess *> starts;
        // Started without a wait in between, so that the four compete to become the running
        // instance.
        for (int i = 0; i < 4; ++i)
            starts.append(startLauncher());
        QTRY_VERIFY_WITH_TIMEOUT(reachesRunning(), 15000);
        // All but one end by themselves.
        QTRY_COMPARE_WITH_TIMEOUT(std::count_if(starts.cbegin(), starts.cend(),
                                                [](const QProcess *p) { return p->state() == QProcess::NotRunning; }),
                                  qsizetype(3), 15000);
        for (QProcess *process : std::as_const(starts)) {
            // Three have handed over and ended with 0; the one still running is the instance and
            // is told to end.
            if (process->state() == QProcess::NotRunning)
                QCOMPARE(process->exitCode(), 0);
            else
                ::kill(static_cast<pid_t>(process->processId()), SIGTERM);
        }
        for (QProcess *process : std::as_const(starts))
            QVERIFY(ends(process));
    }
};

VARDO_TEST_MAIN(TestLauncher)
} // namespace tst_launcher
#include "tst_launcher.moc"
