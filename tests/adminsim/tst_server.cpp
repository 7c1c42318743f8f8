/*
 * Runs a simulated admin server inside the test program and drives it through the tinydb client
 * library, checking reply codes, columns, rows and side effects. Before each test function or data
 * row, init builds a fixture with two tables and one writing procedure and starts its server;
 * cleanup destroys it again, so no state passes from one test to the next. Tests log in through
 * the fixture, wrap the handle in a Session and call that object with statement text. Faults and
 * wire overrides are armed on the running fixture before the statement or login they are to hit.
 * Many tests then read rows, recorded statements or login records straight from the fixture, to
 * tell what the server did from what the client was told.
 */
#include "TestMain.h"

#include "AdminSimFixture.h"
#include "SimCertificate.h"
#include "tinydb_internal.h"

#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>

#include <atomic>
#include <cerrno>
#include <memory>
#include <thread>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_server {

namespace {

SimColumnDef col(const char *name, int type, bool key = false)
{
    return AdminSimFixture::column(name, type, key);
}

// Closes a client session when the test leaves its scope.
struct Session
{
    // Null when the login failed. The tests check it before sending statements, and the destructor
    // then has nothing to close.
    tinydb_h h = nullptr;
    explicit Session(tinydb_h handle) : h(handle) {}
    ~Session()
    {
        if (h)
            tinydb_close(h);
    }
    // The destructor closes the handle, so a copy would close the same session twice.
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;
    // Lets a test write s("select ...") and get the reply code, command letter, column data and
    // rows in one Table.
    AdminSimFixture::Table operator()(const QString &statement) const
    {
        return AdminSimFixture::query(h, statement);
    }
};

// The login up to the server's answer to the credentials, with the user
// name and password fields sent as given (each with its length word, which
// counts the bytes given plus one terminating NUL): that status byte, or
// -1 when the exchange broke off before it.
int credentialStatus(quint16 port, const QByteArray &user, const QByteArray &password)
{
    int sock = -1;
    int syserr = 0;
    const QByteArray portText = QByteArray::number(port);
    if (tinydb_connect("127.0.0.1", portText.constData(), &sock, &syserr) != 0)
        return -1;
    tinydb_h h = nullptr;
    if (tinydb_initsession(&h, sock, &syserr, "127.0.0.1") != 0)
        return -1;
    // From here on each return closes the session, including the early ones for a broken exchange.
    Session closer(h);
    // The steps below are written byte by byte on the library's own socket, because an ordinary
    // login call would not let a test choose the raw field bytes. This cast is what
    // tinydb_internal.h is needed for.
    TINYDB_SOCK *s = &static_cast<tinydb_cl *>(h)->sock;
    unsigned char b = static_cast<unsigned char>(TinyDBCommands::listAuth);
    if (!tinydb_sock_writes(s, &b, 1))
        return -1;
    // The method list ends with a zero byte. It must be read to that end, or the leftover bytes
    // would be taken for the answer to the next command. Which methods it offers is not looked at.
    do {
        if (!tinydb_sock_reads(s, &b, 1))
            return -1;
    } while (b != 0);
    // Two bytes go out together: the command, then the plain method with the full-session bit set
    // in the same byte.
    const unsigned char auth[2] = {static_cast<unsigned char>(TinyDBCommands::auth),
                                   static_cast<unsigned char>(static_cast<unsigned char>(TinyDBAuthMethods::plain)
                                                              | TinyDBFullSessionBit)};
    if (!tinydb_sock_writes(s, auth, 2) || !tinydb_sock_reads(s, &b, 1))
        return -1;
    // User name first, then password. The NUL is added explicitly and counted: "Admin" goes out as
    // length 6 and six bytes, and the seven bytes "Admin\0x" as length 8. Sizes are taken from the
    // byte array and not from a string scan, so an embedded NUL reaches the server.
    for (const QByteArray &field : {user, password}) {
        const QByteArray text = field + QByteArray(1, '\0');
        unsigned char word[4];
        tinydbPutBe32(word, static_cast<std::uint32_t>(text.size()));
        if (!tinydb_sock_writes(s, word, 4) || !tinydb_sock_writes(s, text.constData(), std::size_t(text.size())))
            return -1;
    }
    if (!tinydb_sock_reads(s, &b, 1))
        return -1;
    // An unsigned byte gives 0 to 255, so it cannot be confused with the -1 of a broken exchange.
    return b;
}

} // namespace

// Qt Test calls the private slots in order of declaration, with init before and cleanup after each
// function and each data row. A slot whose name ends in _data supplies the rows for the slot named
// without that ending.
class TestServer : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<AdminSimFixture> m_sim;
    // Counts runs of the TouchAll procedure registered in init, so that readOnlyLogin can tell a
    // refused call from one that ran and then reported an error.
    std::atomic<int> m_writes{0};

private slots:
    void init();
    void cleanup();

    void roundTrips();
    void builtins();
    void errorCodes_data();
    void errorCodes();
    void readOnlyLogin_data();
    void readOnlyLogin();
    void injectionRoundTrip();
    void passwords();
    void restartKeepsTables();
    void recordedStatements();
    void faultError();
    void faultDelayDoesNotStallOthers();
    void faultDropBeforeExecuting();
    void faultDropAfterExecuting();
    void malformedReplies();
    void overlongStatements_data();
    void overlongStatements();
    void faultStalls_data();
    void faultStalls();
    void credentialsWithAnEmbeddedNul_data();
    void credentialsWithAnEmbeddedNul();
    void loginOverrides_data();
    void loginOverrides();
    void updateDatagram();
    void concurrentWriters();
};

// Declares tables and procedure first and starts the server last. A failed check here makes Qt
// Test skip the test function.
void TestServer::init()
{
    m_sim = std::make_unique<AdminSimFixture>();
    // One column for each type the tests exercise, with Name alone as the key. The order matters:
    // roundTrips compares whole rows by position, and faultDropAfterExecuting reads Port at index
    // 2.
    SimTable ip;
    ip.name = QStringLiteral("IpAccessList");
    ip.columns = {col("Name", TinyDBString, true), col("Address", TinyDBIpAddr), col("Port", TinyDBPort),
                  col("Hits", TinyDBInt), col("Big", TinyDBInt64), col("Key", TinyDBBinary),
                  col("Ids", TinyDBIdList)};
    SimTable user;
    user.name = QStringLiteral("User");
    // Two key columns, so a user is identified by Name and Domain together, as the lookups in
    // passwords do.
    user.columns = {col("Name", TinyDBString, true), col("Domain", TinyDBString, true),
                    col("Password", TinyDBPwd)};
    QVERIFY(m_sim->addTable(ip));
    QVERIFY(m_sim->addTable(user));
    // The test object outlives each fixture, so the counter has to be set back by hand.
    m_writes = 0;
    SimProcedure touch;
    touch.name = QStringLiteral("TouchAll");
    // Marks the procedure as one that changes data; the read-only login is expected to be refused
    // it with 300.
    touch.writes = true;
    touch.checkArguments = SimProcedure::noArguments;
    touch.run = [this](const SimSession &, const QStringList &) {
        ++m_writes;
        return SimResult();
    };
    m_sim->addProcedure(touch);
    QString error;
    QVERIFY2(m_sim->start(&error), qPrintable(error));
    QVERIFY(m_sim->port() != 0);
    QVERIFY(QFile::exists(m_sim->certificatePath()));
}

// Sessions are locals of the test functions, so their handles are already closed when the server
// goes away here.
void TestServer::cleanup()
{
    m_sim.reset();
}

// Follows rows through insert, select, update and delete, with values chosen because they come
// back in another form than they were sent.
void TestServer::roundTrips()
{
    Session s(m_sim->connectAdmin());
    QVERIFY(s.h);
    auto t = s("insert IpAccessList set Name='lan', Address='192.168.010.1', Port='25', Hits='4294967295', "
               "Big='-1', Key='0aFF', Ids={\"a\",\"b,c\"}");
    QCOMPARE(t.code, 0);
    QCOMPARE(t.cmd, 'i');

    // The table name is given in lower case on purpose: names match regardless of case, while the
    // reply shows the columns as declared.
    t = s("select * from ipaccesslist");
    QCOMPARE(t.code, 0);
    QCOMPARE(t.cmd, 's');
    QCOMPARE(t.names, (QStringList{"Name", "Address", "Port", "Hits", "Big", "Key", "Ids"}));
    // Type codes in column order; the flags below are 1 for the key column and 0 for the others.
    QCOMPARE(t.types, (QList<int>{1, 4, 7, 2, 3, 6, 8}));
    QCOMPARE(t.flags, (QList<int>{1, 0, 0, 0, 0, 0, 0}));
    // The address loses its leading zero and is read as decimal, 010 giving 10. Hits holds the
    // largest unsigned 32-bit number. Big was sent as -1 and returns as the unsigned 64-bit
    // 18446744073709551615. The hex key comes back in lower case, and the list is joined by commas
    // without its quotes.
    QCOMPARE(t.rows, (QList<QStringList>{{"lan", "192.168.10.1", "25", "4294967295", "18446744073709551615", "0aff", "a,b,c"}}));

    // Key values match regardless of case too: 'LAN' finds the row stored as 'lan'. An empty list
    // reads back as an empty string.
    t = s("update IpAccessList set Port='587', Ids={} where Name='LAN'");
    QCOMPARE(t.code, 0);
    QCOMPARE(t.cmd, 'u');
    QCOMPARE(s("select Port, Ids from IpAccessList where Name='lan'").rows, (QList<QStringList>{{"587", ""}}));

    QCOMPARE(s("insert IpAccessList set Name='wan'").code, 0);
    QCOMPARE(s("insert IpAccessList set Name='dmz'").count, 1u);
    // The reply's row count is the number of rows changed.
    t = s("update IpAccessList set Hits='1' where Name='wan' and Name='dmz'");
    // One column cannot equal both 'wan' and 'dmz', so nothing matches; that is a success with a
    // count of 0 and not an error.
    QCOMPARE(t.code, 0);
    QCOMPARE(t.count, 0u);
    t = s("update IpAccessList set Hits='1'");
    QCOMPARE(t.count, 3u);
    QCOMPARE(s("delete from IpAccessList where Name='dmz'").count, 1u);
    t = s("select count() from IpAccessList");
    QCOMPARE(t.names, QStringList{"count"});
    // Three rows less the deleted dmz leaves lan and wan.
    QCOMPARE(t.rows, (QList<QStringList>{{"2"}}));

    t = s("delete from IpAccessList where Name='lan'");
    QCOMPARE(t.code, 0);
    QCOMPARE(t.cmd, 'd');
    QCOMPARE(s("select Name from IpAccessList").rows, (QList<QStringList>{{"wan"}}));
    // The fixture reads the same rows directly.
    QCOMPARE(m_sim->rows("IpAccessList").rows.size(), 1);
}

void TestServer::builtins()
{
    Session s(m_sim->connectAdmin());
    QVERIFY(s.h);
    // Info answers although init adds no such table. Other tests use this same short select to see
    // whether a session still works.
    auto t = s("select dummy from info");
    QCOMPARE(t.code, 0);
    QCOMPARE(t.names, QStringList{"dummy"});
    QCOMPARE(t.types, QList<int>{2});
    QCOMPARE(t.rows, (QList<QStringList>{{"0"}}));

    t = s("select ProductName, Version, Copyright, ProductHomepage, OsCode, OsDescription, Memory, StartTime, CurrentTime from Info");
    QCOMPARE(t.code, 0);
    QCOMPARE(t.types, (QList<int>{1, 1, 1, 1, 2, 1, 2, 2, 2}));
    QCOMPARE(t.rows.size(), 1);
    QCOMPARE(t.rows.at(0).at(0), QStringLiteral("Vardo Postbay"));
    QCOMPARE(t.rows.at(0).at(1), QStringLiteral("6.1.1"));
    // CurrentTime is the ninth column, in seconds since the epoch. Two seconds of slack allow for
    // the time between the server's reading of the clock and this one.
    QVERIFY(qAbs(t.rows.at(0).at(8).toLongLong() - QDateTime::currentSecsSinceEpoch()) <= 2);

    // A procedure is called by a select without a table and replies like one, with command letter
    // 's' and named columns.
    t = s("select LogList()");
    QCOMPARE(t.code, 0);
    QCOMPARE(t.cmd, 's');
    QCOMPARE(t.names, QStringList{"Name"});
    QCOMPARE(t.rows.size(), 3);

    t = s("select GetAlerts()");
    QCOMPARE(t.names, (QStringList{"AlertName", "AlertType", "CurrentValue", "CriticalValue"}));
    QCOMPARE(t.types, (QList<int>{1, 2, 1, 1}));
    QVERIFY(t.rows.isEmpty());
    // Set while the server runs and the session is open; the next call on that same session
    // already shows the new alert.
    m_sim->setAlerts({{"STORAGE-SPACE-LOW", 0, "1000", "5000"}});
    QCOMPARE(s("select GetAlerts()").rows, (QList<QStringList>{{"STORAGE-SPACE-LOW", "0", "1000", "5000"}}));

    t = s("select UpdateInfo()");
    QCOMPARE(t.names, (QStringList{"Result", "Description", "DownloadUrl", "InfoUrl", "PackageCode"}));
    QCOMPARE(t.types, (QList<int>{2, 1, 1, 1, 1}));
    QCOMPARE(t.rows.size(), 1);
    QCOMPARE(t.rows.at(0).at(0), QStringLiteral("0"));
}

void TestServer::errorCodes_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<int>("code");
    // Clashes with the row 'lan' that errorCodes inserts beforehand, and shows that key uniqueness
    // ignores case.
    QTest::newRow("duplicate key") << "insert IpAccessList set Name='LAN'" << 203;
    QTest::newRow("unknown table") << "select Name from Nope" << 201;
    QTest::newRow("unknown column") << "select Nope from IpAccessList" << 202;
    QTest::newRow("unknown procedure") << "select Nope()" << 301;
    QTest::newRow("bad arguments") << "select LogList(1, 2)" << 302;
    QTest::newRow("garbage") << "\x01\x02 garbage" << 400;
    QTest::newRow("two statements") << "select dummy from info; select dummy from info" << 400;
    // 70000 does not fit a port, whose largest value is 65535.
    QTest::newRow("illegal value") << "insert IpAccessList set Name='x', Port='70000'" << 401;
    // A password value must start with a method prefix, such as the NUL.DE3: used in passwords;
    // bare text is refused.
    QTest::newRow("password without prefix") << "insert User set Name='u', Password='plain'" << 206;
}

void TestServer::errorCodes()
{
    QFETCH(QString, statement);
    QFETCH(int, code);
    Session s(m_sim->connectAdmin());
    QVERIFY(s.h);
    // Needed by the duplicate key row, which relies on this name being taken; the other rows do
    // not depend on it.
    QCOMPARE(s("insert IpAccessList set Name='lan'").code, 0);
    QCOMPARE(s(statement).code, code);
    // The session stays usable after every refusal.
    QCOMPARE(s("select dummy from info").code, 0);
}

// Refused table writes give 200 and a refused writing procedure gives 300, so the two kinds of
// refusal stay distinguishable.
void TestServer::readOnlyLogin_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<int>("code");
    QTest::newRow("select") << "select Name from IpAccessList" << 0;
    QTest::newRow("insert") << "insert IpAccessList set Name='x'" << 200;
    QTest::newRow("update") << "update IpAccessList set Port='1'" << 200;
    QTest::newRow("delete") << "delete from IpAccessList" << 200;
    QTest::newRow("write procedure") << "select TouchAll()" << 300;
}

// Checks the effect as well as the code: whatever the statement, the procedure must not have run
// and the table must still be empty.
void TestServer::readOnlyLogin()
{
    QFETCH(QString, statement);
    QFETCH(int, code);
    quint32 rights = 0;
    int rc = -1;
    Session s(m_sim->connect(AdminSimFixture::readOnlyUser, m_sim->readOnlyPassword(), true, &rc, &rights));
    QVERIFY2(s.h, qPrintable(QString::number(rc)));
    QCOMPARE(rights, 1u);
    QCOMPARE(s(statement).code, code);
    QCOMPARE(m_writes.load(), 0);
    QCOMPARE(m_sim->rows("IpAccessList").rows.size(), 0);
}

// Sends a name that would end a quoted SQL string and start a new statement, then checks that it
// is stored literally and that its text never shows up in the SQL the store prepares.
void TestServer::injectionRoundTrip()
{
    Session s(m_sim->connectAdmin());
    QVERIFY(s.h);
    QList<QByteArray> prepared;
    QMutex mutex;
    // The hook may be called from another thread than this one, hence the lock around the list.
    m_sim->engine().store().setPrepareHook([&](const QByteArray &sql) {
        QMutexLocker lock(&mutex);
        prepared.append(sql);
    });
    const QString evil = QStringLiteral("x'); drop table Info; --");
    // The doubled backslash is C++ spelling; the statement itself carries \' so the quote belongs
    // to the value and does not end it.
    QCOMPARE(s("insert IpAccessList set Name='x\\'); drop table Info; --'").code, 0);
    auto t = s("select Name from IpAccessList where Name='x\\'); drop table Info; --'");
    QCOMPARE(t.code, 0);
    QCOMPARE(t.rows, (QList<QStringList>{{evil}}));
    QCOMPARE(s("select dummy from info").rows.size(), 1);
    // The hook refers to locals of this function. It is removed before the list is read below
    // without the lock.
    m_sim->engine().store().setPrepareHook({});
    // Without this the loop would pass even if the hook had never been called.
    QVERIFY(!prepared.isEmpty());
    for (const QByteArray &sql : std::as_const(prepared))
        QVERIFY2(!sql.contains("drop") && !sql.contains("x'"), sql.constData());
}

// Follows a password from the client to storage: it can be verified but is not returned by a
// select, and its clear text is found neither in the database file nor in the server log.
void TestServer::passwords()
{
    Session s(m_sim->connectAdmin());
    QVERIFY(s.h);
    // Long and distinctive, so that finding it in the file or log would not be a chance match.
    const QString secret = QStringLiteral("wire-secret-%1").arg(m_sim->port());
    QCOMPARE(s("insert User set Name='u', Domain='d', Password='NUL.DE3:" + secret + "'").code, 0);
    // The reply keeps the method and replaces the rest: XXX in front and nothing after the colon.
    QCOMPARE(s("select Password from User").rows, (QList<QStringList>{{"XXX.DE3:"}}));
    QVERIFY(m_sim->verifyPassword("User", {{"Name", "u"}, {"Domain", "d"}}, "Password", secret));
    // Writing the masked form back must leave the stored password alone, even with another method
    // named in it. A client that saves an unchanged record therefore does not wipe the password.
    QCOMPARE(s("update User set Password='XXX.SHA:' where Name='u' and Domain='d'").code, 0);
    QVERIFY(m_sim->verifyPassword("User", {{"Name", "u"}, {"Domain", "d"}}, "Password", secret));
    QCOMPARE(s("update User set Password='FOO:x'").code, 206);

    // The file is read after the stop, when the server is no longer working on it.
    m_sim->stop();
    QFile db(m_sim->databasePath());
    QVERIFY(db.open(QIODevice::ReadOnly));
    QVERIFY(!db.readAll().contains(secret.toUtf8()));
    const QStringList log = m_sim->serverLog();
    // An empty log would let the loop below pass without checking anything.
    QVERIFY(!log.isEmpty());
    for (const QString &line : log)
        QVERIFY2(!line.contains(secret), qPrintable(line));
}

// The second start is not preceded by any addTable, so both the table and its row must come from
// what the first run left behind.
void TestServer::restartKeepsTables()
{
    {
        Session s(m_sim->connectAdmin());
        QVERIFY(s.h);
        QCOMPARE(s("insert IpAccessList set Name='kept'").code, 0);
    }
    m_sim->stop();
    QVERIFY(!m_sim->isRunning());
    QString error;
    QVERIFY2(m_sim->start(&error), qPrintable(error));
    Session s(m_sim->connectAdmin());
    QVERIFY(s.h);
    QCOMPARE(s("select Name from IpAccessList").rows, (QList<QStringList>{{"kept"}}));
}

// Statements are recorded per session, as sent and in order, and refused ones such as "bogus" are
// kept as well.
void TestServer::recordedStatements()
{
    Session a(m_sim->connectAdmin());
    Session b(m_sim->connectAdmin());
    QVERIFY(a.h && b.h);
    const quint32 ida = tinydb_get_session_id(a.h);
    const quint32 idb = tinydb_get_session_id(b.h);
    QVERIFY(ida && idb && ida != idb);
    a("select dummy from info");
    b("select LogList()");
    a("insert IpAccessList set Name='a'");
    a("bogus");
    QCOMPARE(m_sim->statements(ida), (QStringList{"select dummy from info", "insert IpAccessList set Name='a'", "bogus"}));
    QCOMPARE(m_sim->statements(idb), QStringList{"select LogList()"});
    // Session a both logged in first and spoke first, so this order fits either way of sorting.
    QCOMPARE(m_sim->statementSessions(), (QList<quint32>{ida, idb}));
}

void TestServer::faultError()
{
    Session s(m_sim->connectAdmin());
    QVERIFY(s.h);
    // Code 204 with system error 28, for two matching statements. The pattern is in lower case yet
    // hits both spellings below.
    m_sim->failOn("^insert ipaccesslist", 204, 28, 2);
    QCOMPARE(s("insert IpAccessList set Name='a'").code, 204);
    QCOMPARE(tinydb_get_error(s.h), 28);
    QCOMPARE(s("INSERT IpAccessList set Name='a'").code, 204);
    // Name is the key, so this insert can succeed only because the two failed ones stored nothing.
    QCOMPARE(s("insert IpAccessList set Name='a'").code, 0);
    // Given no count, the fault goes on hitting matching statements until clearFaults; the select
    // on the other table is not affected.
    m_sim->failOn("from info", 601);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(s("select dummy from info").code, 601);
    QCOMPARE(s("select Name from IpAccessList").code, 0);
    m_sim->clearFaults();
    QCOMPARE(s("select dummy from info").code, 0);
}

// One session waits on a delayed statement in a worker thread while another must be answered
// promptly. Results come back through atomics and are checked on the test's own thread.
void TestServer::faultDelayDoesNotStallOthers()
{
    Session slow(m_sim->connectAdmin());
    Session fast(m_sim->connectAdmin());
    QVERIFY(slow.h && fast.h);
    m_sim->delayOn("LogList", 1500, 1);
    std::atomic<int> slowCode{-1};
    QElapsedTimer slowTimer;
    slowTimer.start();
    std::atomic<qint64> slowElapsed{0};
    std::thread worker([&] {
        slowCode = slow("select LogList()").code;
        slowElapsed = slowTimer.elapsed();
    });
    // Gives the worker time to send its statement, so that the fast one falls within the 1500 ms
    // delay.
    QThread::msleep(100);
    QElapsedTimer fastTimer;
    fastTimer.start();
    QCOMPARE(fast("select dummy from info").code, 0);
    const qint64 fastElapsed = fastTimer.elapsed();
    worker.join();
    QCOMPARE(slowCode.load(), 0);
    // If sessions were served one after the other, the fast statement would wait about 1500 - 100
    // = 1400 ms, well over its limit of 1000. The lower limit for the slow one leaves 100 ms for
    // timer tolerance.
    QVERIFY2(slowElapsed >= 1400, qPrintable(QString::number(slowElapsed)));
    QVERIFY2(fastElapsed < 1000, qPrintable(QString::number(fastElapsed)));
}

// The client gets 101 and the table stays empty, so repeating the insert on a new session meets no
// duplicate key. Compare faultDropAfterExecuting, where the same code hides a change that was
// made.
void TestServer::faultDropBeforeExecuting()
{
    Session s(m_sim->connectAdmin());
    QVERIFY(s.h);
    m_sim->dropBeforeExecuting("^insert", 1);
    QCOMPARE(s("insert IpAccessList set Name='gone'").code, 101);
    QCOMPARE(m_sim->rows("IpAccessList").rows.size(), 0);
    Session again(m_sim->connectAdmin());
    QVERIFY(again.h);
    QCOMPARE(again("insert IpAccessList set Name='gone'").code, 0);
}

void TestServer::faultDropAfterExecuting()
{
    Session s(m_sim->connectAdmin());
    QVERIFY(s.h);
    QCOMPARE(s("insert IpAccessList set Name='a', Port='1'").code, 0);
    m_sim->dropAfterExecuting("^update", 1);
    QCOMPARE(s("update IpAccessList set Port='2' where Name='a'").code, 101);
    // The change took effect although the client never saw the reply.
    const SimResult rows = m_sim->rows("IpAccessList");
    QCOMPARE(rows.rows.size(), 1);
    // Index 2 is Port in the column order set by init. The fixture returns typed values, so the
    // comparison is with a 16-bit number and not with text.
    QCOMPARE(rows.rows.at(0).at(2), QVariant(quint16(2)));
}

// Two kinds of damage with different results: counts that point past the reply's end give 102 and
// leave the session usable, while a reply cut short gives 101.
void TestServer::malformedReplies()
{
    {
        Session s(m_sim->connectAdmin());
        QVERIFY(s.h);
        m_sim->sendCountsPastEnd();
        QCOMPARE(s("select Name from IpAccessList").code, 102);
        QCOMPARE(s("select dummy from info").code, 0);
    }
    Session s(m_sim->connectAdmin());
    QVERIFY(s.h);
    m_sim->sendTruncatedReply();
    QCOMPARE(s("select Name from IpAccessList").code, 101);
}

void TestServer::overlongStatements_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("sessionKept");
    // Limits in bytes, NUL included: up to 1048576 runs, from there up to 8388608 is refused with
    // an answer, and one byte more closes the connection.
    QTest::newRow("at the limit runs") << 1024 * 1024 << 0 << true;
    QTest::newRow("one byte over is answered") << 1024 * 1024 + 1 << int(TinyDBErrSmallBuffer) << true;
    QTest::newRow("a few MiB over is answered") << 8 * 1024 * 1024 << int(TinyDBErrSmallBuffer) << true;
    QTest::newRow("beyond plausible closes") << 8 * 1024 * 1024 + 1 << int(TinyDBErrNetwork) << false;
}

// A statement too long to run is read to its end and answered with an
// error, so the session stays in step; only an implausible length closes.
void TestServer::overlongStatements()
{
    QFETCH(int, length);
    QFETCH(int, code);
    QFETCH(bool, sessionKept);
    Session s(m_sim->connectAdmin());
    QVERIFY(s.h);
    // The length on the wire counts the terminating NUL.
    const QString head = QStringLiteral("select Name from IpAccessList where Name='");
    // Pads the name so the total comes out exactly. The head has 42 characters, so for 1048576 the
    // padding is 1048576 - 1 - 42 - 1 = 1048532, the two ones being the NUL and the closing quote.
    const QString statement =
        head + QString(length - 1 - int(head.size()) - 1, u'x') + QStringLiteral("'");
    QCOMPARE(statement.toUtf8().size() + 1, length);
    const AdminSimFixture::Table t = s(statement);
    QCOMPARE(t.code, code);
    if (code == TinyDBErrSmallBuffer)
        QCOMPARE(QString::fromUtf8(tinydb_error_desc(t.code)),
                 QStringLiteral("SQL buffer is small or inproper size"));
    // Shows whether the session is still in step: a normal answer if it was kept, a network error
    // if the server closed it.
    QCOMPARE(s("select dummy from info").code, sessionKept ? 0 : int(TinyDBErrNetwork));
}

void TestServer::faultStalls_data()
{
    QTest::addColumn<bool>("partWay");
    QTest::newRow("never answers") << false;
    QTest::newRow("stops part-way") << true;
}

// A stalled statement keeps its connection open without a reply: the
// client runs into its deadline; the statement ran only when the reply
// was begun.
void TestServer::faultStalls()
{
    QFETCH(bool, partWay);
    // The call takes no handle, so the 500 ms deadline is not tied to one session. The guard sets
    // it back to 0 even when a failed check returns early; otherwise later tests would run with
    // the short deadline.
    tinydb_set_statement_idle_timeout(500);
    const auto restore = qScopeGuard([] { tinydb_set_statement_idle_timeout(0); });
    Session s(m_sim->connectAdmin());
    QVERIFY(s.h);
    if (partWay)
        m_sim->stallReplyPartWay("^insert", 1);
    else
        m_sim->neverAnswer("^insert", 1);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(s("insert IpAccessList set Name='stalled'").code, 101);
    // The lower bound shows that the client really waited and was not simply disconnected; 100 ms
    // are left for timer tolerance.
    QVERIFY2(clock.elapsed() >= 400, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(tinydb_get_error(s.h), ETIMEDOUT);
    QCOMPARE(m_sim->rows("IpAccessList").rows.size(), partWay ? 1 : 0);
    // Other sessions are served meanwhile, and the fault was used up.
    Session again(m_sim->connectAdmin());
    QVERIFY(again.h);
    QCOMPARE(again("insert IpAccessList set Name='next'").code, 0);
}

void TestServer::credentialsWithAnEmbeddedNul_data()
{
    QTest::addColumn<QByteArray>("user");
    QTest::addColumn<QByteArray>("passwordSuffix");   // after the administrator's password
    QTest::addColumn<bool>("accepted");
    QTest::newRow("whole fields") << QByteArray("Admin") << QByteArray() << true;
    // The explicit size is needed: built from the pointer alone, the array would end at its first
    // NUL and be empty.
    QTest::newRow("junk after a NUL in the password") << QByteArray("Admin") << QByteArray("\0junk", 5) << false;
    // credentialStatus adds its own NUL, so the field ends in two. The first of them counts as an
    // embedded one.
    QTest::newRow("a second NUL ends the password") << QByteArray("Admin") << QByteArray(1, '\0') << false;
    QTest::newRow("junk after a NUL in the user name") << QByteArray("Admin\0x", 7) << QByteArray() << false;
}

// A credential field is its whole length but its one terminating NUL: a
// field with an earlier NUL is refused like a wrong password, as a
// statement with one is; the next login is served as ever.
void TestServer::credentialsWithAnEmbeddedNul()
{
    QFETCH(QByteArray, user);
    QFETCH(QByteArray, passwordSuffix);
    QFETCH(bool, accepted);
    const QByteArray password = m_sim->adminPassword().toUtf8() + passwordSuffix;
    QCOMPARE(credentialStatus(m_sim->port(), user, password),
             int(accepted ? TinyDBStatus::ok : TinyDBStatus::error));
    // Read before the next login, which would otherwise be the last record.
    const std::vector<SimLoginRecord> logins = m_sim->server()->logins();
    QVERIFY(!logins.empty());
    QCOMPARE(logins.back().accepted, accepted);
    // The recorded length is that of the whole field with its final NUL, not the length up to the
    // first NUL.
    QCOMPARE(logins.back().passwordLength, std::uint32_t(password.size() + 1));
    Session again(m_sim->connectAdmin());
    QVERIFY(again.h);
    QCOMPARE(again("select dummy from info").code, 0);
}

// Closing before the rights step looks to the client like refused credentials, 702, whereas
// closing before the version step is reported as 101.
void TestServer::loginOverrides_data()
{
    QTest::addColumn<int>("override");
    QTest::addColumn<int>("code");
    QTest::newRow("no plain method") << 0 << 702;
    QTest::newRow("version 21") << 1 << 700;
    QTest::newRow("credentials refused") << 2 << 702;
    QTest::newRow("close before rights") << 3 << 702;
    QTest::newRow("close before version") << 4 << 101;
}

void TestServer::loginOverrides()
{
    QFETCH(int, override);
    QFETCH(int, code);
    // Each override is set on the running server before the login it is meant to spoil.
    switch (override) {
    // The size is spelled out so that the final zero byte, which ends the method list, is part of
    // what is sent.
    case 0: m_sim->setMethodList(QByteArray("\x02\x03\x00", 3)); break;
    case 1: m_sim->setLoginVersion(21); break;
    case 2: m_sim->setLoginStatus(SimLoginStep::CredentialStatus, 2); break;
    case 3: m_sim->closeBeforeLoginStep(SimLoginStep::Rights); break;
    case 4: m_sim->closeBeforeLoginStep(SimLoginStep::Version); break;
    }
    int rc = -1;
    Session s(m_sim->connectAdmin(&rc));
    QVERIFY(!s.h);
    QCOMPARE(rc, code);
    // Back to normal replies; the login below then shows that the spoiled one did no lasting harm
    // to the server.
    m_sim->resetWireHooks();
    Session ok(m_sim->connectAdmin(&rc));
    QVERIFY(ok.h);
}

void TestServer::updateDatagram()
{
    Session s(m_sim->connectAdmin());
    QVERIFY(s.h);
    const quint32 id = tinydb_get_session_id(s.h);
    // The server must know where to send before an update is emitted, so the registration for this
    // session is awaited first.
    QVERIFY(m_sim->waitForRegistration(id).has_value());
    QCOMPARE(m_sim->emitUpdate(2, 0x01020304, 77, id), 1);
    unsigned char buffer[1500];
    std::uint32_t size = 0;
    // Polls up to 100 times with 20 ms between, about two seconds in all. The size goes in as the
    // buffer's capacity and comes back as the bytes received, 0 meaning nothing yet, so it must be
    // set anew on each round.
    for (int i = 0; i < 100 && size == 0; ++i) {
        size = sizeof buffer;
        tinydb_getupdatedata(s.h, buffer, &size);
        if (!size)
            QThread::msleep(20);
    }
    // Ten bytes: the kind in byte 0, then from byte 2 two 32-bit numbers, high byte first. 77
    // therefore arrives as 00 00 00 4d. Byte 1 is not checked.
    QCOMPARE(size, 10u);
    QCOMPARE(buffer[0], 2);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(buffer + 2), 8), QByteArray("\x01\x02\x03\x04\x00\x00\x00\x4d", 8));
}

// Two threads insert at once, each over its own session. The prefixes keep the keys apart, a0 to
// a39 and b0 to b39, so no insert may fail and 80 rows must remain.
void TestServer::concurrentWriters()
{
    constexpr int perWriter = 40;
    // The writers count failures here because a failed Qt Test check would merely return from the
    // lambda; the total is checked after both threads are joined.
    std::atomic<int> failures{0};
    auto writer = [&](const QString &prefix) {
        Session s(m_sim->connectAdmin());
        if (!s.h) {
            ++failures;
            return;
        }
        for (int i = 0; i < perWriter; ++i) {
            if (s(QStringLiteral("insert IpAccessList set Name='%1%2'").arg(prefix).arg(i)).code != 0)
                ++failures;
        }
    };
    std::thread a(writer, QStringLiteral("a"));
    std::thread b(writer, QStringLiteral("b"));
    a.join();
    b.join();
    QCOMPARE(failures.load(), 0);
    Session s(m_sim->connectAdmin());
    QCOMPARE(s("select count() from IpAccessList").rows, (QList<QStringList>{{QString::number(2 * perWriter)}}));
}

VARDO_TEST_MAIN(TestServer)
} // namespace tst_server
#include "tst_server.moc"
