/*
 * Checks the command line parser directly, without starting the program. Each test hands
 * SimCommandLine::parse a full argument list, program name first, and looks at the returned
 * outcome: Run with the options filled in, Usage with a message of one line, or Help with the help
 * text in that same message. The accepted and refused cases are data tables, so a new rule usually
 * needs just a new row. The password file tests write a real file into a temporary folder first,
 * because the parser reads it during the call.
 */
#include "TestMain.h"

#include "SimCommandLine.h"

#include <QFile>
#include <QTemporaryDir>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_commandline {

using Outcome = SimCommandLine::Outcome;

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void accepted_data();
    void accepted();
    void refused_data();
    void refused();
    void help();
    void passwordFromAFile_data();
    void passwordFromAFile();
};

void TestCommandLine::accepted_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("port");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("sample");

    // Without --listen the server stays on the loopback address and port 44337.
    QTest::newRow("minimal, default address")
        << QStringList{"--data", "d", "--admin-password", "s"} << "127.0.0.1" << 44337 << false << false;
    QTest::newRow("everything")
        << QStringList{"--listen", "127.0.0.1:5000", "--data", "d", "--admin-password", "s",
                       "--readonly-password", "r", "--sample-data"}
        << "127.0.0.1" << 5000 << true << true;
    // Port 0 is valid and is passed on as 0. The option and its value may also be joined by an
    // equals sign.
    QTest::newRow("equals form") << QStringList{"--listen=0.0.0.0:0", "--data=d", "--admin-password=s"}
                                 << "0.0.0.0" << 0 << false << false;
    // The last part, 010, is ten and not the octal eight, and the address comes back without the
    // extra zeros. 65535 is the highest port accepted.
    QTest::newRow("leading zeros are decimal")
        << QStringList{"--listen", "127.000.000.010:65535", "--data", "d", "--admin-password", "s"}
        << "127.0.0.10" << 65535 << false << false;
}

void TestCommandLine::accepted()
{
    QFETCH(QStringList, args);
    QFETCH(QString, address);
    QFETCH(int, port);
    QFETCH(bool, readOnly);
    QFETCH(bool, sample);

    SimOptions o;
    QString message;
    QCOMPARE(SimCommandLine::parse(QStringList{"adminsim"} + args, &o, &message), Outcome::Run);
    QCOMPARE(o.address, address);
    QCOMPARE(int(o.port), port);
    // Every accepted row uses "d" and "s" for these two, so they need no columns of their own.
    QCOMPARE(o.dataDir, QStringLiteral("d"));
    QCOMPARE(o.adminPassword, QStringLiteral("s"));
    QCOMPARE(o.readOnlyUser, readOnly);
    // Without the option the password has to be empty; readOnlyUser tells whether such a user was
    // asked for.
    QCOMPARE(o.readOnlyPassword, readOnly ? QStringLiteral("r") : QString());
    QCOMPARE(o.sampleData, sample);
}

void TestCommandLine::refused_data()
{
    QTest::addColumn<QStringList>("args");

    QTest::newRow("nothing") << QStringList{};
    QTest::newRow("no data") << QStringList{"--admin-password", "s"};
    QTest::newRow("no admin password") << QStringList{"--data", "d"};
    // An empty value counts the same as no password at all.
    QTest::newRow("empty admin password") << QStringList{"--data", "d", "--admin-password", ""};
    QTest::newRow("unknown option") << QStringList{"--data", "d", "--admin-password", "s", "--frobnicate"};
    QTest::newRow("missing value") << QStringList{"--data", "d", "--admin-password"};
    QTest::newRow("positional") << QStringList{"--data", "d", "--admin-password", "s", "extra"};
    // A repeated option is refused; neither the first nor the last value wins.
    QTest::newRow("twice") << QStringList{"--data", "d", "--data", "e", "--admin-password", "s"};
    // Only a numeric IPv4 address with a port is taken. The rows below go just past each limit:
    // 65536 after 65535 for the port, 256 after 255 for a part of the address.
    QTest::newRow("host name") << QStringList{"--listen", "localhost:1", "--data", "d", "--admin-password", "s"};
    QTest::newRow("no port") << QStringList{"--listen", "127.0.0.1", "--data", "d", "--admin-password", "s"};
    QTest::newRow("port too large") << QStringList{"--listen", "127.0.0.1:65536", "--data", "d", "--admin-password", "s"};
    QTest::newRow("octet too large") << QStringList{"--listen", "127.0.0.256:1", "--data", "d", "--admin-password", "s"};
    QTest::newRow("ipv6") << QStringList{"--listen", "[::1]:1", "--data", "d", "--admin-password", "s"};
    // The port has to consist of digits; the sign is refused although 5 itself is in range.
    QTest::newRow("signed port") << QStringList{"--listen", "127.0.0.1:+5", "--data", "d", "--admin-password", "s"};
}

void TestCommandLine::refused()
{
    QFETCH(QStringList, args);
    SimOptions o;
    QString message;
    QCOMPARE(SimCommandLine::parse(QStringList{"adminsim"} + args, &o, &message), Outcome::Usage);
    QVERIFY(!message.isEmpty());
    // The message carries no line break, not even at its end, so whoever prints it adds one.
    QVERIFY2(!message.contains(u'\n'), qPrintable(message));
}

void TestCommandLine::help()
{
    SimOptions o;
    QString message;
    // Help is answered although the required --data and password are absent, so it has to be
    // decided before they are checked.
    QCOMPARE(SimCommandLine::parse({"adminsim", "--help"}, &o, &message), Outcome::Help);
    for (const char *option : {"--listen", "--data", "--admin-password", "--readonly-password", "--sample-data", "--help"})
        QVERIFY2(message.contains(QLatin1StringView(option)), option);
}

// The password can come from a file, so that it never shows in the
// process list: its first line, without the line end.
void TestCommandLine::passwordFromAFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("password");
    QTest::newRow("with line end") << QByteArray("S3cret\n") << "S3cret";
    // The carriage return belongs to the line end and is removed with it; the second line is
    // ignored.
    QTest::newRow("windows line end") << QByteArray("S3cret\r\nignored\n") << "S3cret";
    // The file's bytes are read as UTF-8, and a last line without a line end counts in full.
    QTest::newRow("without line end") << QByteArray("pässwort") << QString::fromUtf8("pässwort");
    // An empty first line is not skipped in favour of the next one. The empty password makes the
    // test expect a refusal.
    QTest::newRow("empty first line") << QByteArray("\nS3cret\n") << QString();
    QTest::newRow("empty file") << QByteArray() << QString();
}

void TestCommandLine::passwordFromAFile()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, password);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("pw"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    // Closing flushes the content to the disk; the parser opens the file by its path and would
    // otherwise find it empty.
    f.close();

    SimOptions o;
    QString message;
    const Outcome outcome =
        SimCommandLine::parse({"adminsim", "--data", "d", "--admin-password-file", path}, &o, &message);
    // An empty expected password marks the rows that must be refused. They end here, as the checks
    // below start from a file with a usable password.
    if (password.isEmpty()) {
        QCOMPARE(outcome, Outcome::Usage);
        QVERIFY(!message.isEmpty());
        return;
    }
    QCOMPARE(outcome, Outcome::Run);
    QCOMPARE(o.adminPassword, password);

    // Not both, and not a file that cannot be read.
    QCOMPARE(SimCommandLine::parse({"adminsim", "--data", "d", "--admin-password", "x", "--admin-password-file", path},
                                   &o, &message),
             Outcome::Usage);
    // The missing file is a usage error at parse time, before a server is started.
    QCOMPARE(SimCommandLine::parse({"adminsim", "--data", "d", "--admin-password-file", dir.filePath("missing")}, &o,
                                   &message),
             Outcome::Usage);
}

VARDO_TEST_MAIN(TestCommandLine)
} // namespace tst_commandline
#include "tst_commandline.moc"
