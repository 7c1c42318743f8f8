// The adminsim program: its data folder, certificate, users, the keep-alive
// statement, and a clean end on SIGTERM.

#include "TestMain.h"
#include "tinydb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <sys/stat.h>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_program {

namespace {

// The password start() hands to the program as --admin-password, so that the tests can log in as
// Admin with it.
constexpr const char *Secret = "pr0gram-secret";

// The permission bits of a file, or 0 when stat fails, so that a missing file fails the comparison
// with 0700 or 0600 without a check of its own.
mode_t modeOf(const QString &path)
{
    struct stat st{};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    // The mask takes off the file type: a plain file with st_mode 0100600 gives 0600.
    return st.st_mode & 07777;
}

} // namespace

// Runs the program as a child process and talks to it through the client library. When a check
// fails in the middle of a test, the function returns at once and the destructor of its QProcess
// kills the child.
class TestProgram : public QObject
{
    Q_OBJECT

private:
    // The data folder of the running test, set by init(). start() passes it on, and tests that
    // start the program twice find the first run's files in it.
    QString m_data;

    // Starts the program and learns its port from the first output line.
    bool start(QProcess &p, QString *port, const QStringList &extra = {})
    {
        p.setProgram(QStringLiteral(ADMINSIM_EXE));
        // Port 0 lets the system pick a free port, so a port already in use can't make the start
        // fail. The real number is known only from the program's output.
        p.setArguments(QStringList{"--listen", "127.0.0.1:0", "--data", m_data, "--admin-password", Secret}
                       + extra);
        p.start();
        if (!p.waitForStarted(10000))
            return false;
        const QRegularExpression re(QStringLiteral("listening on 127\\.0\\.0\\.1:(\\d+)"));
        QByteArray out;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 20000) {
            // A wait that ends without output is no failure while the program still runs, as it
            // may just be slow to start. An ended program gives up at once instead of using up the
            // 20 seconds.
            if (!p.waitForReadyRead(500) && p.state() != QProcess::Running)
                return false;
            out += p.readAllStandardOutput();
            const auto m = re.match(QString::fromUtf8(out));
            if (m.hasMatch()) {
                *port = m.captured(1);
                return true;
            }
        }
        return false;
    }

    // Returns -1 when no connection can be made, else the code of the session's start or of the
    // login itself, 0 for success. The handle is nulled first, so a failed connection leaves the
    // caller none. After a refused login the handle is still open and the caller closes it.
    int login(const QString &port, const char *user, const char *password, std::uint32_t *rights,
              tinydb_h *h)
    {
        int sock = -1, err = 0;
        *h = nullptr;
        const QByteArray portText = port.toLatin1();
        if (tinydb_connect("127.0.0.1", portText.constData(), &sock, &err) != 0)
            return -1;
        const int rc = tinydb_initsession(h, sock, &err, "localhost");
        if (rc != 0)
            return rc;
        return tinydb_authenticate(*h, user, password, rights, nullptr, nullptr, nullptr, nullptr,
                                   "Vardo Admin (Linux)", true);
    }

    // On Unix terminate() sends SIGTERM. The program has to catch it and return 0 within 20
    // seconds: a process the signal itself kills counts as CrashExit and fails here.
    static bool stop(QProcess &p)
    {
        p.terminate();
        return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

private slots:
    // Runs before each test and each data row. The folder is named after the test function and
    // removed, so what an earlier run left there can't change the outcome.
    void init()
    {
        m_data = vardoTestHome() + QStringLiteral("/sim/") + QString::fromLatin1(QTest::currentTestFunction());
        QDir(m_data).removeRecursively();
    }

    void firstStartMakesThePrivateFolder()
    {
        QProcess p;
        QString port;
        QVERIFY(start(p, &port));
        QCOMPARE(modeOf(m_data), mode_t(0700));
        // The certificate, its key and the tables; no other file.
        QCOMPARE(QDir(m_data).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 (QStringList{"adminsim.sqlite", "server.crt", "server.key"}));
        QCOMPARE(modeOf(m_data + "/server.key"), mode_t(0600));
        QCOMPARE(modeOf(m_data + "/adminsim.sqlite"), mode_t(0600));
        QFile crt(m_data + "/server.crt");
        QVERIFY(crt.open(QIODevice::ReadOnly));
        QVERIFY(crt.readAll().startsWith("-----BEGIN CERTIFICATE-----"));
        QVERIFY(stop(p));
    }

    void loginsAndKeepAlive()
    {
        QProcess p;
        QString port;
        QVERIFY(start(p, &port, {"--readonly-password", "look-only"}));
        // The certificate is made by the start above, as init() removed the folder, so it can be
        // named as trusted only now, and must be before the first login.
        tinydb_set_trust_file(QFile::encodeName(m_data + "/server.crt").constData());

        tinydb_h h = nullptr;
        std::uint32_t rights = 0;
        QCOMPARE(login(port, "Admin", Secret, &rights, &h), 0);
        QCOMPARE(rights, 3u);
        tinydb_query_result r{};
        QCOMPARE(tinydb_send_query(h, "select dummy from info", &r), 0);
        QCOMPARE(r.cols, 1u);
        QCOMPARE(r.rows, 1u);
        tinydb_column_desc d{};
        QCOMPARE(tinydb_get_column_desc(&r, 0, &d), 0);
        QCOMPARE(d.type, std::uint32_t(TinyDBInt));
        QCOMPARE(QByteArray(d.name), QByteArray("dummy"));
        // Starts at 99, so that the 0 expected below proves the call wrote the value.
        std::uint32_t value = 99, size = 4;
        QCOMPARE(tinydb_read_result(&r, 0, 0, &value, &size), 0);
        QCOMPARE(value, 0u);
        tinydb_free_result(&r);
        tinydb_close(h);

        QCOMPARE(login(port, "ReadOnly", "look-only", &rights, &h), 0);
        QCOMPARE(rights, 1u);
        tinydb_close(h);
        QCOMPARE(login(port, "Admin", "wrong", &rights, &h), 702);
        tinydb_close(h);
        QVERIFY(stop(p));
    }

    // Compares the certificate byte for byte over a restart on the same folder, then logs in
    // against it, so the kept file is also the one the second run answers with.
    void certificateIsKept()
    {
        QProcess p;
        QString port;
        QVERIFY(start(p, &port));
        QVERIFY(stop(p));
        QFile crt(m_data + "/server.crt");
        QVERIFY(crt.open(QIODevice::ReadOnly));
        const QByteArray first = crt.readAll();
        crt.close();
        QProcess again;
        QVERIFY(start(again, &port));
        QVERIFY(crt.open(QIODevice::ReadOnly));
        QCOMPARE(crt.readAll(), first);
        tinydb_set_trust_file(QFile::encodeName(m_data + "/server.crt").constData());
        tinydb_h h = nullptr;
        std::uint32_t rights = 0;
        QCOMPARE(login(port, "Admin", Secret, &rights, &h), 0);
        tinydb_close(h);
        QVERIFY(stop(again));
    }

    // The first column of every row the statement answers.
    QStringList firstColumn(tinydb_h h, const char *statement)
    {
        QStringList out;
        tinydb_query_result r{};
        // The marker tells a failed statement from one that answers no rows, which gives an empty
        // list.
        if (tinydb_send_query(h, statement, &r) != 0)
            return {QStringLiteral("(failed)")};
        for (std::uint32_t row = 0; row < r.rows; ++row) {
            char text[256] = {};
            // Goes in as the room in the buffer and comes back as the length of the value.
            std::uint32_t size = sizeof text - 1;
            // The length may count a closing zero byte, which is cut off: six bytes holding
            // "debug" and a zero give "debug". Testing size first keeps an empty value from
            // reading before the buffer.
            if (tinydb_read_result(&r, row, 0, text, &size) == 0)
                out << QString::fromUtf8(QByteArray(text, qsizetype(size)).chopped(size && !text[size - 1] ? 1 : 0));
        }
        tinydb_free_result(&r);
        return out;
    }
    // The capabilities and the logs the program on `port` reports.
    QList<QStringList> facts(const QString &port)
    {
        tinydb_set_trust_file(QFile::encodeName(m_data + "/server.crt").constData());
        tinydb_h h = nullptr;
        std::uint32_t rights = 0;
        // The empty list can't equal what the callers expect, which has two entries, so a failed
        // login fails their comparison.
        if (login(port, "Admin", Secret, &rights, &h) != 0)
            return {};
        const QList<QStringList> out{firstColumn(h, "select GetCapabilities()"), firstColumn(h, "select LogList()")};
        tinydb_close(h);
        return out;
    }

    // A restart without sample data reports what the folder holds: the
    // capabilities and the logs of the run that filled it.
    void restartKeepsCapabilitiesAndLogs()
    {
        const QStringList logs{"debug", "error", "security", "warning", "mail", "config", "spam"};
        QProcess p;
        QString port;
        QVERIFY(start(p, &port));
        QCOMPARE(facts(port), (QList<QStringList>{{}, {"debug", "error", "mail"}}));
        QVERIFY(stop(p));
        QProcess sample;
        // Fills the folder the first run already used, so the sample data has to replace the three
        // logs reported before. The third start, without the option, must report the same as this
        // one.
        QVERIFY(start(sample, &port, {"--sample-data"}));
        QCOMPARE(facts(port), (QList<QStringList>{{"FAX-SERVER"}, logs}));
        QVERIFY(stop(sample));
        QProcess again;
        QVERIFY(start(again, &port));
        QCOMPARE(facts(port), (QList<QStringList>{{"FAX-SERVER"}, logs}));
        QVERIFY(stop(again));
    }

    // Each row leaves out or spoils one thing in a command line that is otherwise complete. DATA
    // stands for the folder's path, since Qt Test calls this function before init() has set
    // m_data.
    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no data folder") << QStringList{"--listen", "127.0.0.1:0", "--admin-password", "x"};
        QTest::newRow("no user") << QStringList{"--listen", "127.0.0.1:0", "--data", "DATA"};
        // The highest port number is 65535.
        QTest::newRow("bad port") << QStringList{"--listen", "127.0.0.1:99999", "--data", "DATA", "--admin-password", "x"};
        QTest::newRow("bad address") << QStringList{"--listen", "localhost:0", "--data", "DATA", "--admin-password", "x"};
    }
    void usageErrors()
    {
        QFETCH(QStringList, arguments);
        // The match is case-sensitive, so the option --data itself stays as it is.
        arguments.replaceInStrings(QStringLiteral("DATA"), m_data);
        QProcess p;
        p.start(QStringLiteral(ADMINSIM_EXE), arguments);
        // A program that accepted the arguments would go on listening, and this wait would fail
        // after 20 seconds.
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 2);
    }
};

VARDO_TEST_MAIN(TestProgram)
} // namespace tst_program
#include "tst_program.moc"
