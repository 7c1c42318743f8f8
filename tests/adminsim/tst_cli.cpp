/*
 * Runs the built adminsim program as a separate process and judges it by its exit codes, its
 * output and its answers to a real client session. Tests that need a live server go through
 * startServer, which learns the port from the program's own output, and stopServer, which ends it
 * by signal and returns its exit code. The others start the program with arguments that make it
 * end by itself. Exit code 0 stands for help or an orderly stop, 2 for bad usage and 1 for a
 * server that cannot start.
 */
#include "TestMain.h"

#include "tinydb.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>
#include <cstring>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_cli {

// The adminsim program as the console's run command starts it.
class TestCommandLineProgram : public QObject
{
    Q_OBJECT

private:
    // Starts adminsim and waits for its "listening on" line; 0 on failure.
    static quint16 startServer(QProcess &p, const QStringList &args)
    {
        p.start(QStringLiteral(ADMINSIM_EXE), args);
        if (!p.waitForStarted(10000))
            return 0;
        QByteArray out;
        // The arguments may ask for port 0, which lets the system choose a free one, so the real
        // port has to be read from this line.
        const QRegularExpression line(QStringLiteral("listening on 127\\.0\\.0\\.1:(\\d+)"));
        // Up to 100 waits of 100 ms, about ten seconds in all. The output is gathered in one
        // buffer because a line can arrive in several pieces.
        for (int i = 0; i < 100; ++i) {
            p.waitForReadyRead(100);
            out += p.readAllStandardOutput();
            const auto m = line.match(QString::fromUtf8(out));
            if (m.hasMatch())
                return quint16(m.captured(1).toUInt());
            // Checked after the match, so that the last output of a program that has just ended is
            // still looked at.
            if (p.state() != QProcess::Running)
                return 0;
        }
        return 0;
    }

    // Returns the program's exit code, -1 if it is still running after ten seconds, or -2 if the
    // signal killed it. A result of 0 therefore means that the program caught SIGTERM and left in
    // an orderly way.
    static int stopServer(QProcess &p)
    {
        ::kill(pid_t(p.processId()), SIGTERM);
        if (!p.waitForFinished(10000))
            return -1;
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    }

private slots:
    void help();
    void badUsage_data();
    void badUsage();
    void servesInfo();
    void cannotStart();
};

void TestCommandLineProgram::help()
{
    QProcess p;
    p.start(QStringLiteral(ADMINSIM_EXE), {QStringLiteral("--help")});
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitCode(), 0);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    for (const char *option : {"--listen", "--data", "--admin-password", "--readonly-password", "--sample-data"})
        QVERIFY2(out.contains(QLatin1StringView(option)), option);
}

void TestCommandLineProgram::badUsage_data()
{
    QTest::addColumn<QStringList>("args");
    // Each row breaks one rule. The complete rows around it show what is needed at least: a data
    // folder and an admin password.
    QTest::newRow("unknown option") << QStringList{"--nope"};
    QTest::newRow("no data") << QStringList{"--admin-password", "x"};
    QTest::newRow("no password") << QStringList{"--data", "d"};
    QTest::newRow("bad listen") << QStringList{"--listen", "somewhere", "--data", "d", "--admin-password", "x"};
}

void TestCommandLineProgram::badUsage()
{
    QFETCH(QStringList, args);
    QProcess p;
    p.start(QStringLiteral(ADMINSIM_EXE), args);
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitCode(), 2);
    const QByteArray err = p.readAllStandardError();
    // One line break, and that at the very end: the complaint is exactly one line, without the
    // help text after it.
    QCOMPARE(err.count('\n'), 1);
    QVERIFY(err.endsWith('\n'));
}

void TestCommandLineProgram::servesInfo()
{
    QTemporaryDir dir;
    // The folder does not exist yet; the program has to create it. The check below then requires
    // that group and others can neither read nor enter it.
    const QString data = dir.filePath(QStringLiteral("data"));
    QProcess p;
    const quint16 port = startServer(p, {"--listen", "127.0.0.1:0", "--data", data, "--admin-password", "S3cret",
                                         "--readonly-password", "r", "--sample-data"});
    QVERIFY2(port, p.readAllStandardError().constData());
    QCOMPARE(QFile(data).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeGroup | QFile::ExeOther),
             QFile::Permissions());

    // The client takes the server's certificate from the data folder. The program puts it there,
    // so this works only after startServer has returned, and it has to come before the session is
    // opened.
    tinydb_set_trust_file(QFile::encodeName(data + QStringLiteral("/server.crt")).constData());
    int sock = -1, syserr = 0;
    QCOMPARE(tinydb_connect("127.0.0.1", QByteArray::number(port).constData(), &sock, &syserr), 0);
    tinydb_h h = nullptr;
    QCOMPARE(tinydb_initsession(&h, sock, &syserr, "127.0.0.1"), 0);
    std::uint32_t rights = 0;
    QCOMPARE(tinydb_authenticate(h, "Admin", "S3cret", &rights, nullptr, nullptr, nullptr, nullptr,
                                 "Vardo Admin (Linux)", false),
             0);
    QCOMPARE(rights, 3u);
    tinydb_query_result r;
    std::memset(&r, 0, sizeof r);
    QCOMPARE(tinydb_send_query(h, "select ProductName from Info", &r), 0);
    QCOMPARE(r.rows, 1u);
    char name[64];
    // Goes in as the capacity of the buffer. The comparison below reads the name up to its zero
    // byte, which comes with the cell.
    std::uint32_t size = sizeof name;
    QCOMPARE(tinydb_read_result(&r, 0, 0, name, &size), 0);
    QCOMPARE(QByteArray(name), QByteArray("Vardo Postbay"));
    tinydb_free_result(&r);
    tinydb_close(h);

    QCOMPARE(stopServer(p), 0);
    // Read after the program has ended, so the log is complete. It has to name the query and must
    // not contain the password used for the login.
    const QByteArray log = p.readAllStandardError();
    QVERIFY(log.contains("select Info"));
    QVERIFY(!log.contains("S3cret"));
}

void TestCommandLineProgram::cannotStart()
{
    QTemporaryDir dir;
    QProcess first;
    // This server keeps running while the second one starts, so its port stays taken.
    const quint16 port = startServer(first, {"--listen", "127.0.0.1:0", "--data", dir.filePath("a"), "--admin-password", "x"});
    QVERIFY(port);

    // The port is taken.
    QProcess second;
    // A data folder of its own leaves the port as the one thing in conflict.
    second.start(QStringLiteral(ADMINSIM_EXE), {"--listen", QStringLiteral("127.0.0.1:%1").arg(port), "--data",
                                                    dir.filePath("b"), "--admin-password", "x"});
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitCode(), 1);
    QCOMPARE(second.readAllStandardError().count('\n'), 1);
    QCOMPARE(stopServer(first), 0);

    // The data folder is a file.
    QFile file(dir.filePath("plain"));
    // Creates an empty ordinary file at the path that is then given as the data folder. Port 0
    // rules out a port conflict as the reason for the failure.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QProcess third;
    third.start(QStringLiteral(ADMINSIM_EXE), {"--listen", "127.0.0.1:0", "--data", file.fileName(), "--admin-password", "x"});
    QVERIFY(third.waitForFinished(10000));
    QCOMPARE(third.exitCode(), 1);
    QCOMPARE(third.readAllStandardError().count('\n'), 1);
}

VARDO_TEST_MAIN(TestCommandLineProgram)
} // namespace tst_cli
#include "tst_cli.moc"
