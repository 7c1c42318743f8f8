// The built console as the launcher starts it, run as a child process
// (offscreen) against the in-process stand-in server: refused without a
// launch keyword or a readable hand-over, and through the hand-over
// connected to the handed-over port, where it asks for the start-up facts,
// also when it is stopped and continued while a statement waits.

#include "TestMain.h"

#include "AdminSimFixture.h"
#include "FSharedComm.h"
#include "FStreamComm.h"
#include "ProgramRun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <sys/ipc.h>
#include <sys/shm.h>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_program {

namespace {

bool keyExists(int key)
{
    return ::shmget(static_cast<key_t>(key), 0, 0) >= 0;
}

// The statements the server has seen, when it has seen one session.
QStringList onlySessionStatements(const AdminSimFixture &server)
{
    const QList<quint32> sessions = server.statementSessions();
    return sessions.size() == 1 ? server.statements(sessions.first()) : QStringList();
}

// One run of the console with its own home folder. Boxes are answered by
// the dialog seam's automatic answer and reported on standard error.
class ConsoleRun : public ProgramRun
{
public:
    ConsoleRun()
        : ProgramRun(QStringLiteral(POSTADMIN))
    {
        setEnv(QStringLiteral("UT_DIALOGS_AUTOANSWER"), QStringLiteral("default"));
    }
};

} // namespace

class TestProgram : public QObject
{
    Q_OBJECT

private slots:
    void refusedWithoutLaunchKeyword_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no argument") << QStringList();
        QTest::newRow("other word") << QStringList{"--connect"};
        QTest::newRow("debug only") << QStringList{"debug"};
    }
    void refusedWithoutLaunchKeyword()
    {
        QFETCH(QStringList, arguments);
        ConsoleRun run;
        QVERIFY(run.start(arguments));
        run.process().closeWriteChannel();
        QVERIFY(run.finish());
        QCOMPARE(run.exitCode(), 10);
        QVERIFY2(run.errorText().contains(QStringLiteral("The Administration Console cannot be run on its own.")),
                 qPrintable(run.errorText()));
        QCOMPARE(run.output(), QByteArray());
    }

    void closedInputFailsTheHandOver()
    {
        ConsoleRun run;
        QVERIFY(run.start({QString::fromLatin1(fHandOverKeyword)}));
        run.process().closeWriteChannel();
        QVERIFY(run.finish());
        QCOMPARE(run.exitCode(), 11);
        QVERIFY2(run.errorText().contains(QStringLiteral("Invalid name of host.")), qPrintable(run.errorText()));
        QCOMPARE(run.output(), QByteArray());
    }

    void handOverToTheServer()
    {
        AdminSimFixture server;
        QString error;
        QVERIFY2(server.start(&error), qPrintable(error));
        server.setCapabilities({QStringLiteral("FAX-SERVER")});

        ConsoleRun run;
        QVERIFY(QFile::copy(server.certificatePath(), run.home() + QStringLiteral("/.config/vardo/admin-trust.pem")));

        FSharedComm record(server.host(), server.port(), QString::fromLatin1(AdminSimFixture::adminUser),
                           server.adminPassword());
        QVERIFY(record.write());
        const int key = record.key();
        QVERIFY(keyExists(key));

        QVERIFY(run.start({QString::fromLatin1(fHandOverKeyword)}));
        run.process().write(FStreamComm::encode(FStreamComm::formatVersion, key, record.size()).toLatin1());
        QVERIFY2(run.waitForOutput("initok\n"), qPrintable(run.errorText()));
        // The program removes the block once it has read it.
        QTRY_VERIFY_WITH_TIMEOUT(!keyExists(key), 10000);

        // One session, on the port handed over, asks for the start-up facts.
        const QStringList wanted{QStringLiteral("select LogList()"), QStringLiteral("select GetCapabilities()"),
                                 QStringLiteral("select Version, OsCode from Info"),
                                 QStringLiteral("select Id from LogHighlighting"),
                                 QStringLiteral("select ShowClusterStatus()")};
        const auto seen = [&] {
            const QList<quint32> sessions = server.statementSessions();
            if (sessions.size() != 1)
                return false;
            const QStringList statements = server.statements(sessions.first());
            return std::all_of(wanted.cbegin(), wanted.cend(),
                               [&](const QString &s) { return statements.contains(s); });
        };
        QVERIFY2(QTest::qWaitFor(seen, 30000),
                 qPrintable(server.statementSessions().isEmpty()
                                ? run.errorText()
                                : server.statements(server.statementSessions().first()).join(QLatin1Char('\n'))));
        const std::vector<SimLoginRecord> logins = server.server()->logins();
        QCOMPARE(logins.size(), size_t(1));
        QVERIFY(logins.front().accepted);
        QCOMPARE(logins.front().session, server.statementSessions().first());
        // The highlighting probe comes after both start-up tables.
        const QStringList statements = server.statements(server.statementSessions().first());
        QVERIFY(statements.indexOf(QStringLiteral("select Id from LogHighlighting"))
                > statements.indexOf(QStringLiteral("select Version, OsCode from Info")));
        QVERIFY(statements.indexOf(QStringLiteral("select Version, OsCode from Info"))
                > statements.indexOf(QStringLiteral("select GetCapabilities()")));

        QCOMPARE(run.output(), QByteArray("initok\n"));
        QVERIFY(!run.errorText().contains(server.adminPassword()));
        run.process().terminate();
        QVERIFY(run.process().waitForFinished(10000));
    }

    // Stopped for a second and continued (Ctrl+Z and fg, a debugger) while
    // a start-up statement waits for its answer, the console keeps its
    // connection: no box, the answer arrives and the start-up goes on in the
    // same session.
    void stoppedAndContinuedWhileAStatementWaits()
    {
        AdminSimFixture server;
        QString error;
        QVERIFY2(server.start(&error), qPrintable(error));
        const QString waiting = QStringLiteral("select Version, OsCode from Info");
        server.delayOn(QStringLiteral("^select Version, OsCode from Info$"), 2500, 1);

        ConsoleRun run;
        QVERIFY(QFile::copy(server.certificatePath(), run.home() + QStringLiteral("/.config/vardo/admin-trust.pem")));
        FSharedComm record(server.host(), server.port(), QString::fromLatin1(AdminSimFixture::adminUser),
                           server.adminPassword());
        QVERIFY(record.write());
        QVERIFY(run.start({QString::fromLatin1(fHandOverKeyword)}));
        run.process().write(FStreamComm::encode(FStreamComm::formatVersion, record.key(), record.size()).toLatin1());
        QVERIFY2(run.waitForOutput("initok\n"), qPrintable(run.errorText()));
        QVERIFY2(QTest::qWaitFor([&] { return onlySessionStatements(server).contains(waiting); }, 30000),
                 qPrintable(run.errorText()));
        // The console waits in its receive by now.
        QTest::qWait(200);
        const qint64 pid = run.process().processId();
        QCOMPARE(::kill(static_cast<pid_t>(pid), SIGSTOP), 0);
        QTest::qSleep(1000);
        QCOMPARE(::kill(static_cast<pid_t>(pid), SIGCONT), 0);

        // The statement after it in the start-up comes once its answer is in;
        // a lost connection would show its dialog instead.
        const QString box = QStringLiteral("dialog (");
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         return onlySessionStatements(server).contains(QStringLiteral("select Id from LogHighlighting"))
                             || run.errorText().contains(box);
                     },
                     30000),
                 qPrintable(run.errorText() + onlySessionStatements(server).join(QLatin1Char('\n'))));
        QVERIFY2(!run.errorText().contains(box), qPrintable(run.errorText()));
        QVERIFY(onlySessionStatements(server).contains(QStringLiteral("select Id from LogHighlighting")));
        QCOMPARE(server.server()->logins().size(), size_t(1));
        QCOMPARE(run.process().state(), QProcess::Running);
        run.process().terminate();
        QVERIFY(run.process().waitForFinished(10000));
    }
};

VARDO_TEST_MAIN(TestProgram)
} // namespace tst_program
#include "ProgramRun.h"
#include "tst_program.moc"
