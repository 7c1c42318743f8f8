// The connection against the stand-in server: states, login results,
// synchronous and asynchronous requests, typed readers, lost connections,
// the queue operations, durations and the stop protocol.

#include "TestMain.h"

#include "DBConn.h"
#include "DBReq.h"
#include "connserver_fixture.h"

#include <QElapsedTimer>
#include <QPointer>

#include <algorithm>
#include <atomic>
#include <thread>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_conn {

namespace {

// Receives asynchronous completions (on the worker).
class Receiver : public QObject
{
    Q_OBJECT

public:
    // Only the pointer is kept, so the connection must outlive the receiver. Tests that hold both
    // as locals declare the connection first, since locals are destroyed in reverse order.
    explicit Receiver(DBConn *conn) : m_conn(conn) {}
    // Cancelling comes first in the destruction: the body runs before the mutex, the lists and the
    // QObject part are destroyed, so a completion on the worker must not find a half-destroyed
    // object.
    ~Receiver() override { m_conn->cancelRequests(this); }

    // Atomic because the worker writes it while the test thread polls it. It is raised after the
    // other results of a completion are stored, so a test that has seen the count can read them.
    std::atomic<int> calls{0};
    std::atomic<bool> onGui{false};
    // Guards texts and codes, which the worker appends to and the test thread reads.
    std::mutex mutex;
    QStringList texts;
    QList<int> codes;
    // Set when a completion ran synExec on the worker.
    std::atomic<int> nestedCode{-1};
    // Set before nestedCode and calls, so it is valid once either of them has changed.
    std::atomic<bool> nestedQuick{false};
    // Has to be set before the request is queued, because the completion can run as soon as the
    // worker takes it.
    std::atomic<bool> nested{false};
    // Counted as well, for a receiver that is deleted.
    std::atomic<int> *external = nullptr;

public slots:
    // Copies what the tests need out of the request during the call instead of keeping the
    // pointer. One entry goes to each list per completion, an empty text standing for a failed or
    // empty result, so the same index in codes and texts means the same request.
    void slotFinished(DBReq *request)
    {
        // Shows which thread ran the completion: true only if it is the thread the application
        // object lives in.
        onGui = QThread::currentThread() == qApp->thread();
        {
            // The lock ends with this block, so it is not held during the nested synExec below.
            std::lock_guard<std::mutex> lock(mutex);
            codes.append(request->errorCode());
            texts.append(request->rows() ? request->readStr(0, 0) : QString());
        }
        // Issues a synchronous request from inside a completion, that is, on the thread that would
        // have to execute it. Waiting would never end, so the call has to be refused; the elapsed
        // time tells a quick refusal from one that came after a timeout.
        if (nested) {
            DBReq inner(QStringLiteral("select * from Item"));
            QElapsedTimer t;
            t.start();
            m_conn->synExec(&inner);
            nestedQuick = t.elapsed() < 1000;
            nestedCode = inner.errorCode();
        }
        // Stays behind the stores above: tests wait on this count and then read the other members
        // without further waiting.
        ++calls;
        if (external)
            ++*external;
    }

private:
    DBConn *m_conn;
};

// A clock that moves on by a settable step at every reading.
struct SteppingClock
{
    // The step may be changed between statements while the clock is installed, hence the atomics.
    // With a step of 2 s and nowNs at 1 s, the first reading gives 3 s and the second 5 s, so two
    // successive readings are exactly one step apart.
    std::atomic<long long> stepNs{0};
    std::atomic<long long> nowNs{1'000'000'000};
    // The returned function refers to this object instead of copying the step, so a new stepNs
    // takes effect at the next reading without another setClock.
    DBConn::Clock clock()
    {
        // fetch_add returns the value before the addition, so the step is added once more to
        // return the time just stored.
        return [this] {
            return std::chrono::steady_clock::time_point(
                std::chrono::nanoseconds(nowNs.fetch_add(stepNs.load()) + stepNs.load()));
        };
    }
};

} // namespace

// Qt Test runs each private slot as a test, with init and cleanup around every test and every data
// row; a slot ending in _data supplies the rows for the test of the same name. Each run therefore
// has its own server with an empty item table, and no test depends on another's rows.
class TestConn : public QObject
{
    Q_OBJECT

private:
    // Lives from init to cleanup. The connections are locals of the test functions, so they are
    // gone before the server is.
    std::unique_ptr<ConnServer> m_server;

    // Runs one statement and waits for it. The request is a local, so its error code is copied out
    // before it goes; callers that need the error text or the rows have to make their own DBReq.
    bool exec(DBConn *conn, const QString &sql, int *code = nullptr)
    {
        DBReq r(sql);
        const bool ok = conn->synExec(&r);
        // Copied after a success as well, so the caller's variable never keeps an older code.
        if (code)
            *code = r.errorCode();
        return ok;
    }

private slots:
    // A failed check here makes Qt Test skip the test function, so the tests can use m_server
    // without checking it.
    void init()
    {
        m_server = std::make_unique<ConnServer>();
        QString error;
        QVERIFY2(m_server->start(&error), qPrintable(error));
    }
    void cleanup()
    {
        // Runs after a failed test as well. The idle timeout is set by a plain function with no
        // connection argument, so the 1000 ms that some tests choose would otherwise carry over to
        // the next ones.
        m_server.reset();
        tinydb_set_statement_idle_timeout(0);
    }

    void statesOfAFullLogin();
    void informationOnlyStart();
    void connectInCaller();
    void loginFailures_data();
    void loginFailures();
    void errorTexts_data();
    void errorTexts();
    void typedReaders();
    void longTextReadTwice();
    void readerOutsideTheTable();
    void failedStatementKeepsTheConnection();
    void lostConnection_data();
    void lostConnection();
    void stalledServer_data();
    void stalledServer();
    void largeSelectWithAShortDeadline();
    void overlongStatementIsAnsweredWithAnError();
    void asynchronousRequests();
    void clearRequestsWhileExecuting();
    void cancelledReceiverIsNotCalled();
    void dropQueuedRequestsOfOneReceiver();
    void synExecOnTheWorkerFails();
    void nulCharacterIsRefused();
    void synWaitingSignal();
    void durationSamples();
    void durationRounding_data();
    void durationRounding();
    void idleTime();
    void stopProtocol();
    void reconnectWithNewLogin();
    void stopEndsADelayedStatement();
    void updateDatagrams();
    void pollWhileReconnecting();
    void instance();
    void ownedObjectsGoWhileTheConnectionIsWhole();
};

// Follows the state numbers through a login, a statement and a stop. In the recorded lists 0 is
// Disconnected and 2 is Connected; 1 appears during the login and 3 while a statement runs.
void TestConn::statesOfAFullLogin()
{
    auto conn = m_server->makeConn();
    StateRecorder rec(conn.get());
    QVERIFY(rec.waitFor(DBConn::Disconnected)); // the constructor's report
    QCOMPARE(rec.states, QList<int>{0});
    QVERIFY(conn->start(false));
    QVERIFY(rec.waitFor(DBConn::Connected));
    // The list was not cleared since the constructor's report, so its 0 is still in front of the
    // login's 1 and 2.
    QCOMPARE(rec.states, (QList<int>{0, 1, 2}));
    QCOMPARE(conn->rights(), 3u);
    QCOMPARE(conn->appId(), 2);
    QCOMPARE(conn->protocolVersion(), 22);

    rec.states.clear();
    QVERIFY(exec(conn.get(), QStringLiteral("insert Item set Name='a'")));
    // The reports may arrive after synExec has returned, so the list is compared only once
    // Connected has been seen.
    QVERIFY(rec.waitFor(DBConn::Connected));
    QCOMPARE(rec.states, (QList<int>{3, 2}));

    rec.states.clear();
    conn->stop();
    QVERIFY(rec.waitFor(DBConn::Disconnected));
    QCOMPARE(rec.states, QList<int>{0});
    // The versions stay after the disconnection.
    QCOMPARE(conn->majorVersion(), 6);
}

// With true, start logs in just long enough to learn the versions and the application id, then
// disconnects by itself: 1, 2, 0. The rights stay 0, in contrast to the 3 of a full login with the
// same account.
void TestConn::informationOnlyStart()
{
    auto conn = m_server->makeConn();
    StateRecorder rec(conn.get());
    QVERIFY(rec.waitFor(DBConn::Disconnected));
    // Without this the constructor's 0 would lead the list and the exact comparison below would
    // fail.
    rec.states.clear();
    QVERIFY(conn->start(true));
    QVERIFY(rec.waitFor(DBConn::Disconnected));
    QCOMPARE(rec.states, (QList<int>{1, 2, 0}));
    QCOMPARE(conn->appId(), 2);
    QCOMPARE(conn->majorVersion(), 6);
    QCOMPARE(conn->minorVersion(), 1);
    QCOMPARE(conn->protocolVersion(), 22);
    QCOMPARE(conn->rights(), 0u);
    conn->stop();
}

// Covers the mode chosen by the constructor's last argument, in which the login runs inside start.
// Its return value is then the login's result, so the state can be checked without waiting.
void TestConn::connectInCaller()
{
    auto conn = m_server->makeConn(true);
    QVERIFY(conn->start(false));
    // Logged in before start returned.
    QCOMPARE(conn->state(), DBConn::Connected);
    QVERIFY(exec(conn.get(), QStringLiteral("select * from Item")));

    auto bad = std::make_unique<DBConn>(m_server->sim.host(), m_server->sim.port(),
                                        QStringLiteral("Admin"), QStringLiteral("wrong"), true);
    // A refused login makes start itself return false here, whereas in loginFailures it returns
    // true and the refusal arrives later as a state.
    QVERIFY(!bad->start(false));
    QCOMPARE(bad->errorCode(), 702);
    // No worker was started: requests fail at once.
    DBReq r(QStringLiteral("select * from Item"));
    QVERIFY(!bad->synExec(&r));
    QCOMPARE(r.errorCode(), 101);
}

// The two refusals give the same code and text, so the answer does not tell whether the user
// exists. The third row fails before there is a server to ask and so has the connection code 101.
void TestConn::loginFailures_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("closedPort");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("wrong password") << "Admin" << "nope" << false << 702 << "Authentication failed.";
    QTest::newRow("unknown user") << "Nobody" << "x" << false << 702 << "Authentication failed.";
    QTest::newRow("nothing listening") << "Admin" << "x" << true << 101
                                       << "Server application is not running.";
}

void TestConn::loginFailures()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, closedPort);
    QFETCH(int, code);
    QFETCH(QString, text);
    // Read before the server is stopped, so that the last row connects to a port that was served a
    // moment ago and no longer is.
    int port = m_server->sim.port();
    if (closedPort) {
        m_server->sim.stop();
    }
    DBConn conn(m_server->sim.host(), port, user, password);
    StateRecorder rec(&conn);
    QVERIFY(rec.waitFor(DBConn::Disconnected));
    rec.states.clear();
    rec.texts.clear();
    // True says only that the attempt has begun; its result comes through the state and the error
    // code.
    QVERIFY(conn.start(false));
    QVERIFY(rec.waitFor(DBConn::Disconnected));
    // State 2 must not appear, not even briefly, when the login fails.
    QCOMPARE(rec.states, (QList<int>{1, 0}));
    QCOMPARE(conn.errorCode(), code);
    // The text is there when state 0 arrives.
    QCOMPARE(rec.texts.last(), text);
    if (closedPort)
        QCOMPARE(conn.lastSysError(), 111);

    // A request in state 0 fails at once with the text that caused it.
    QElapsedTimer t;
    // Bounds the time so that a request queued for a connection that will not come back, or one
    // that tries to connect again, is noticed.
    t.start();
    DBReq r(QStringLiteral("select * from Item"));
    QVERIFY(!conn.synExec(&r));
    QVERIFY(t.elapsed() < 2000);
    // The request reports 101 whatever ended the connection; the cause survives only in the text.
    // For the wrong password the connection holds 702, the request 101, and both say
    // "Authentication failed."
    QCOMPARE(r.errorCode(), 101);
    QCOMPARE(r.errorText(), text);
    conn.stop();
}

// For code 101 the system error picks the text, and with system error 0 the atLogin flag decides:
// the same 101 and 0 read "has been lost" on an established connection and "is not running" at
// login. The codes 700 to 702 and 800 have texts of their own, and the others get "Error: " with
// the database's description, or UNKNOWN.
void TestConn::errorTexts_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("sysError");
    QTest::addColumn<bool>("atLogin");
    QTest::addColumn<QString>("text");
    QTest::newRow("refused at login") << 101 << 111 << true << "Server application is not running.";
    QTest::newRow("timed out") << 101 << 110 << false << "Server application is not running.";
    QTest::newRow("lost, no number") << 101 << 0 << false << "Connection to the server has been lost.";
    QTest::newRow("no number at login") << 101 << 0 << true << "Server application is not running.";
    QTest::newRow("broken pipe") << 101 << 32 << false << "Connection to the server was lost.";
    QTest::newRow("reset") << 101 << 104 << true << "Connection to the server was lost.";
    QTest::newRow("host not found") << 101 << 99 << true << "Remote computer not found.";
    QTest::newRow("unreachable") << 101 << 101 << false << "Network is unreachable.";
    QTest::newRow("other number") << 101 << 7 << false << "Connection has failed with error 7.";
    QTest::newRow("700") << 700 << 0 << true << "Unsupported version of server.";
    QTest::newRow("701") << 701 << 0 << true << "Too many connections.";
    QTest::newRow("702") << 702 << 0 << true << "Authentication failed.";
    QTest::newRow("800") << 800 << 0 << false << "LDAP server is not available.";
    QTest::newRow("203") << 203 << 0 << false << "Error: database table duplicate key";
    QTest::newRow("unknown code") << 999 << 0 << false << "Error: UNKNOWN";
}

void TestConn::errorTexts()
{
    QFETCH(int, code);
    QFETCH(int, sysError);
    QFETCH(bool, atLogin);
    QFETCH(QString, text);
    QCOMPARE(DBConn::getErrDesc(code, sysError, atLogin), text);
}

// Writes one row with a value for each reader and reads every cell back through the reader for its
// type, then checks the column descriptions and a request that was never executed.
void TestConn::typedReaders()
{
    auto conn = m_server->connected();
    QVERIFY(conn);
    QVERIFY(exec(conn.get(),
                 QStringLiteral("insert Item set Name='r\\'1', Hits='4294967295', Big='-2', "
                                "Address='10.1.2.3', Port='587', Note='h\u00e9', Ids={\"a\",\"bc\"}, Key='00fF10'")));
    DBReq r(QStringLiteral("select Name, Hits, Big, Address, Port, Note, Ids, Key from Item"));
    QVERIFY(!r.isDone());
    QVERIFY(conn->synExec(&r));
    QVERIFY(r.isDone());
    QCOMPARE(r.rows(), 1u);
    QCOMPARE(r.cols(), 8u);
    QCOMPARE(r.readStr(0, 0), QStringLiteral("r'1"));
    // 4294967295 is 2^32 - 1, all 32 bits set. readInt returns a signed int, in which the same
    // bits are -1.
    QCOMPARE(r.readInt(0, 1), -1);
    QCOMPARE(r.readInt64(0, 2), qint64(-2));
    const quint32 address = r.readIpAddr(0, 3);
    // The address is compared byte by byte in memory order, so the check holds on little-endian
    // and big-endian machines alike; comparing it with one integer constant would not.
    const auto *octets = reinterpret_cast<const unsigned char *>(&address);
    QCOMPARE((QList<int>{octets[0], octets[1], octets[2], octets[3]}), (QList<int>{10, 1, 2, 3}));
    QCOMPARE(r.readPort(0, 4), quint16(587));
    QCOMPARE(r.readStr(0, 5), QStringLiteral("h\u00e9"));
    QCOMPARE(r.readRawStr(0, 5), QStringLiteral("h\u00e9"));
    // The ids come back joined by a comma with no space and no quotes.
    QCOMPARE(r.readIdList(0, 6), QStringLiteral("a,bc"));
    // The key was written as 00fF10. It is stored as bytes, so the letter case is lost and the
    // reader always gives lower case here.
    QCOMPARE(r.readBinary(0, 7), QStringLiteral("00ff10"));

    QString name;
    // Preset to -1, which none of the expected values equals, so a value left unwritten is
    // noticed.
    int type = -1, flags = -1, extra = -1;
    QVERIFY(r.getDesc(0, &name, &type, &flags, &extra));
    QCOMPARE(name, QStringLiteral("Name"));
    QCOMPARE(type, int(TinyDBString));
    QCOMPARE(flags, 1);
    QCOMPARE(extra, 0);
    // The last two outputs may be left out.
    QVERIFY(r.getDesc(6, &name, &type));
    QCOMPARE(type, int(TinyDBIdList));
    // Eight columns have the indexes 0 to 7, so 8 is the first one outside.
    QVERIFY(!r.getDesc(8, &name));

    // A request that is not done reads nothing.
    DBReq pending(QStringLiteral("select * from Item"));
    // Filled beforehand, so that the terminating NUL checked below can only come from the failed
    // read. A caller that ignores the result then sees an empty string and not old contents.
    char buffer[8] = "xyz";
    quint32 size = sizeof buffer;
    QVERIFY(!pending.read(0, 0, buffer, &size, false));
    QCOMPARE(buffer[0], '\0');
    QVERIFY(!pending.getDesc(0, &name));
}

// A cell larger than the buffer makes read fail but still report the size needed, which lets a
// caller allocate and try again. The test checks that contract directly and then readStr, which
// has to return the whole text.
void TestConn::longTextReadTwice()
{
    auto conn = m_server->connected();
    QVERIFY(conn);
    const QString note(300, u'n');
    QVERIFY(exec(conn.get(), QStringLiteral("insert Item set Name='long', Note='%1'").arg(note)));
    DebugCapture capture;
    DBReq r(QStringLiteral("select Note from Item"));
    QVERIFY(conn->synExec(&r));
    // Holds 15 characters and a NUL, far fewer than the 300 of the note.
    char small[16];
    quint32 size = sizeof small;
    QVERIFY(!r.read(0, 0, small, &size, false));
    QCOMPARE(size, 301u); // the cell's size with its NUL
    QCOMPARE(r.readStr(0, 0), note);
    // The first, too small attempt is not logged.
    QVERIFY(!capture.contains(QStringLiteral("tinydb_read_result")));
}

// Reads past the last column and past the last row give 0 or an empty string and log an alert, so
// a wrong index shows in the log instead of stopping the program.
void TestConn::readerOutsideTheTable()
{
    auto conn = m_server->connected();
    QVERIFY(conn);
    QVERIFY(exec(conn.get(), QStringLiteral("insert Item set Name='x', Hits='5'")));
    DBReq r(QStringLiteral("select Name, Hits from Item"));
    QVERIFY(conn->synExec(&r));
    DebugCapture capture;
    // Inside the table and therefore not logged; the first captured message belongs to the next
    // line.
    QCOMPARE(r.readInt(0, 1), 5);
    QCOMPARE(r.readInt(0, 2), 0);
    QCOMPARE(r.readInt(1, 0), 0);
    QCOMPARE(r.readStr(0, 9), QString());
    const auto messages = capture.messages();
    QVERIFY(!messages.isEmpty());
    QCOMPARE(messages.first().text, QStringLiteral("tinydb_read_result error: 102"));
    QCOMPARE(messages.first().type, UtDebugObject::MessageType::alert);
    QCOMPARE(messages.first().level, 15);
}

// An error answered by the server, here a second row with the same Name, is not a lost connection:
// the state returns to Connected and the next statement runs.
void TestConn::failedStatementKeepsTheConnection()
{
    auto conn = m_server->connected();
    QVERIFY(conn);
    int code = 0;
    QVERIFY(exec(conn.get(), QStringLiteral("insert Item set Name='d'")));
    QVERIFY(!exec(conn.get(), QStringLiteral("insert Item set Name='d'"), &code));
    QCOMPARE(code, 203);
    // The connection keeps the error of the latest statement, and the successful select below sets
    // it back to 0.
    QCOMPARE(conn->errorCode(), 203);
    QCOMPARE(conn->errorText(), QStringLiteral("Error: database table duplicate key"));
    // synExec can return before the worker has left the busy state, so the state is waited for.
    QVERIFY(waitUntil([&] { return conn->state() == DBConn::Connected; }));
    QVERIFY(exec(conn.get(), QStringLiteral("select * from Item")));
    QCOMPARE(conn->errorCode(), 0);
}

void TestConn::lostConnection_data()
{
    QTest::addColumn<bool>("afterExecuting");
    QTest::newRow("before the statement runs") << false;
    QTest::newRow("instead of the reply") << true;
}

void TestConn::lostConnection()
{
    // Both rows look the same to the caller; they differ only in what the server has done by the
    // time the connection drops.
    QFETCH(bool, afterExecuting);
    auto conn = m_server->connected();
    QVERIFY(conn);
    StateRecorder rec(conn.get());
    if (afterExecuting)
        m_server->sim.dropAfterExecuting(QStringLiteral("Name='gone'"));
    else
        m_server->sim.dropBeforeExecuting(QStringLiteral("Name='gone'"));
    DBReq r(QStringLiteral("insert Item set Name='gone'"));
    QVERIFY(!conn->synExec(&r));
    QCOMPARE(r.errorCode(), 101);
    QVERIFY(r.isSysError());
    // How the loss shows depends on the moment it is noticed, so no fixed number is expected. The
    // request and the connection must agree on it, and the text must be the one getErrDesc gives
    // for it.
    QCOMPARE(r.sysError(), conn->lastSysError());
    QCOMPARE(r.errorText(), DBConn::getErrDesc(101, r.sysError(), false));
    // Rules out "Server application is not running.", which would mean the error was treated as a
    // failed login.
    QVERIFY(r.errorText().startsWith(QStringLiteral("Connection")));
    QVERIFY(rec.waitFor(DBConn::Disconnected));
    QVERIFY(!conn->isConnected());
    // An insert that failed with 101 may have been stored all the same: one row exists when the
    // connection dropped after execution. A caller must not simply repeat such a statement.
    QCOMPARE(m_server->itemCount(), afterExecuting ? 1 : 0);

    // The worker goes on answering at once with the same text.
    DBReq next(QStringLiteral("select * from Item"));
    QVERIFY(!conn->synExec(&next));
    QCOMPARE(next.errorCode(), 101);
    QCOMPARE(next.errorText(), r.errorText());

    // Reconnecting (twice) gives a working connection again.
    QVERIFY(conn->reconnectHost());
    // The second call comes while the first reconnection may still be under way, and must be
    // accepted as well.
    QVERIFY(conn->reconnectHost());
    QVERIFY(waitUntil([&] { return conn->isConnected(); }));
    QVERIFY(exec(conn.get(), QStringLiteral("select * from Item")));
}

void TestConn::stalledServer_data()
{
    QTest::addColumn<bool>("partWay");
    QTest::addColumn<bool>("asynchronous");
    QTest::newRow("never answers, waiting") << false << false;
    QTest::newRow("stops part-way, waiting") << true << false;
    QTest::newRow("stops part-way, to a receiver") << true << true;
}

// A server that stops answering with the connection left open costs the
// statement deadline and then counts as a lost connection: the caller gets
// the lost-connection error, the connection goes to its lost state.
void TestConn::stalledServer()
{
    QFETCH(bool, partWay);
    QFETCH(bool, asynchronous);
    // Set before the connection is made, so the deadline is in force for all its statements.
    tinydb_set_statement_idle_timeout(1000);
    auto conn = m_server->connected();
    QVERIFY(conn);
    // Gives the select a row to answer with. The text does not contain "from Item", so the fault
    // set below cannot match it.
    QVERIFY(exec(conn.get(), QStringLiteral("insert Item set Name='kept'")));
    StateRecorder rec(conn.get());
    if (partWay)
        m_server->sim.stallReplyPartWay(QStringLiteral("from Item"), 1);
    else
        m_server->sim.neverAnswer(QStringLiteral("from Item"), 1);
    QElapsedTimer clock;
    clock.start();
    int code = -1;
    QString text;
    if (asynchronous) {
        // Lives only in this branch; its destructor cancels with the connection before the
        // reconnection below.
        Receiver receiver(conn.get());
        conn->asynExec(QStringLiteral("select Name from Item"), &receiver, &Receiver::slotFinished);
        QVERIFY(waitUntil([&] { return receiver.calls == 1; }, 5000));
        // Declared after the receiver, so it is released before the receiver and its mutex are
        // destroyed.
        std::lock_guard<std::mutex> lock(receiver.mutex);
        code = receiver.codes.value(0);
    } else {
        DBReq r(QStringLiteral("select Name from Item"));
        QVERIFY(!conn->synExec(&r));
        code = r.errorCode();
        text = r.errorText();
    }
    // Twice the deadline of 1000 ms: enough for a slow machine, but too little for a second full
    // wait.
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(code, 101);
    // The text for system error 0 outside a login: no system call failed, the server was merely
    // silent.
    QCOMPARE(conn->errorText(), QStringLiteral("Connection to the server has been lost."));
    if (!asynchronous)
        QCOMPARE(text, conn->errorText());
    QVERIFY(rec.waitFor(DBConn::Disconnected));
    QVERIFY(!conn->isConnected());

    // Reconnecting gives a working connection again.
    QVERIFY(conn->reconnectHost());
    QVERIFY(waitUntil([&] { return conn->isConnected(); }));
    QVERIFY(exec(conn.get(), QStringLiteral("select Name from Item")));
}

// The deadline bounds silence only: a select of 100,000 rows whose reply
// flows for longer than the deadline, a piece every tenth of it, completes.
// The deadline is shortened once the stand-in has made the reply, so the
// time it takes to build it before the first byte is not what is measured.
void TestConn::largeSelectWithAShortDeadline()
{
    constexpr int deadlineMs = 1000;
    QList<QVariantList> rows;
    rows.reserve(100000);
    // The number is padded to six digits, so row 7 is "row000007" and the last one "row099999",
    // the value checked at the end.
    for (int i = 0; i < 100000; ++i)
        rows.append({QStringLiteral("row%1").arg(i, 6, 10, QChar(u'0')),
                     QStringLiteral("a note of some length for row %1").arg(i)});
    m_server->sim.answerProcedure(QStringLiteral("DeadlineRows"),
                                  {{QStringLiteral("Name"), TinyDBString, 1},
                                   {QStringLiteral("Note"), TinyDBString, 0}},
                                  rows);
    // A gap of 1000 / 10 = 100 ms stays far below the deadline, while 15 of them add up to 1500
    // ms, well above it. A deadline on the whole reply would fail the select; one on silence does
    // not.
    m_server->sim.paceReply(QStringLiteral("DeadlineRows"), 15, deadlineMs / 10, 1);
    auto conn = m_server->connected();
    QVERIFY(conn);
    std::atomic<bool> finished{false};
    // Started in the thread and read here only after join, which orders the two accesses; it needs
    // no atomic.
    QElapsedTimer sinceShortened;
    // A second thread is needed because synExec blocks this one until the reply is complete.
    std::thread shortener([&] {
        const auto made = [&] {
            const QList<quint32> sessions = m_server->sim.statementSessions();
            // The texts alone are at least 40 characters a row, about 4 million in all, so a reply
            // over 1,000,000 bytes means that it has been built.
            return std::any_of(sessions.cbegin(), sessions.cend(),
                               [&](quint32 id) { return m_server->sim.replyBytes(id) > 1000000; });
        };
        // Also ends when the select has returned, so one that fails early does not leave the join
        // below waiting for a reply that is never made.
        while (!finished && !made())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        tinydb_set_statement_idle_timeout(deadlineMs);
        sinceShortened.start();
    });
    DBReq r(QStringLiteral("select DeadlineRows()"));
    const bool ok = conn->synExec(&r);
    // Must come before the join, and both before the first check: a failing QVERIFY returns from
    // the function, and destroying a thread that is still joinable ends the program.
    finished = true;
    shortener.join();
    QVERIFY2(ok, qPrintable(r.errorText()));
    // The reply went on for longer than the deadline after it was shortened.
    QVERIFY2(sinceShortened.elapsed() > deadlineMs, qPrintable(QString::number(sinceShortened.elapsed())));
    QCOMPARE(r.rows(), 100000u);
    // The last row shows that the reply was read to its end.
    QCOMPARE(r.readStr(99999, 0), QStringLiteral("row099999"));
    QVERIFY(conn->isConnected());
}

// The server answers a statement over its limit with an error that says
// so; the console shows it like any other and stays connected.
void TestConn::overlongStatementIsAnsweredWithAnError()
{
    auto conn = m_server->connected();
    QVERIFY(conn);
    // The name alone is 2 * 1024 * 1024 = 2,097,152 characters.
    DBReq r(QStringLiteral("insert Item set Name='%1'").arg(QString(2 * 1024 * 1024, u'x')));
    QVERIFY(!conn->synExec(&r));
    QCOMPARE(r.errorCode(), int(TinyDBErrSmallBuffer));
    QCOMPARE(r.errorText(), QStringLiteral("Error: SQL buffer is small or inproper size"));
    QCOMPARE(conn->errorText(), r.errorText());
    QVERIFY(waitUntil([&] { return conn->state() == DBConn::Connected; }));
    QVERIFY(exec(conn.get(), QStringLiteral("select * from Item")));
    // The statement was refused whole; no row with a shortened name was stored.
    QCOMPARE(m_server->itemCount(), 0);
}

// Queues two requests without waiting, one with the string form of the slot and one with the
// member pointer; both forms must reach the same slot.
void TestConn::asynchronousRequests()
{
    auto conn = m_server->connected();
    QVERIFY(conn);
    QVERIFY(exec(conn.get(), QStringLiteral("insert Item set Name='first'")));
    Receiver receiver(conn.get());
    conn->asynExec(QStringLiteral("select Name from Item"), &receiver, SLOT(slotFinished(DBReq*)));
    // The name is already taken, so this one fails with 203. A failure is delivered to the
    // receiver like a success, and the order 0, 203 shows that requests complete in the order they
    // were queued.
    conn->asynExec(QStringLiteral("insert Item set Name='first'"), &receiver, &Receiver::slotFinished);
    QVERIFY(conn->lastAsynRequest() != nullptr);
    QVERIFY(waitUntil([&] { return receiver.calls == 2; }));
    QVERIFY(!receiver.onGui); // completions run on the worker
    std::lock_guard<std::mutex> lock(receiver.mutex);
    QCOMPARE(receiver.codes, (QList<int>{0, 203}));
    QCOMPARE(receiver.texts.first(), QStringLiteral("first"));
}

void TestConn::clearRequestsWhileExecuting()
{
    auto conn = m_server->connected();
    QVERIFY(conn);
    Receiver receiver(conn.get());
    m_server->sim.delayOn(QStringLiteral("Name='slow'"), 400);
    conn->asynExec(QStringLiteral("insert Item set Name='slow'"), &receiver, SLOT(slotFinished(DBReq*)));
    // Busy means that the worker has taken the slow insert off the queue. Without this wait
    // clearRequests could remove it too, and the one completion expected below would not come.
    QVERIFY(waitUntil([&] { return conn->state() == DBConn::Busy; }));
    for (int i = 0; i < 3; ++i)
        conn->asynExec(QStringLiteral("insert Item set Name='q%1'").arg(i), &receiver,
                       SLOT(slotFinished(DBReq*)));
    conn->clearRequests();
    QVERIFY(waitUntil([&] { return receiver.calls == 1; }));
    // Leaves time for a request that was wrongly kept to run, since its absence cannot be waited
    // for.
    QTest::qWait(300);
    QCOMPARE(receiver.calls.load(), 1);
    // Only the row of the running insert; what was already being executed is not undone.
    QCOMPARE(m_server->itemCount(), 1);
    QVERIFY(!m_server->allStatements().contains(QStringLiteral("insert Item set Name='q0'")));
}

void TestConn::cancelledReceiverIsNotCalled()
{
    auto conn = m_server->connected();
    QVERIFY(conn);
    // Outlives the receiver, whose own counter is gone after the deletion.
    std::atomic<int> otherCalls{0};
    auto *receiver = new Receiver(conn.get());
    receiver->external = &otherCalls;
    m_server->sim.delayOn(QStringLiteral("Name='wait'"), 1500);
    conn->asynExec(QStringLiteral("insert Item set Name='wait'"), receiver, SLOT(slotFinished(DBReq*)));
    conn->asynExec(QStringLiteral("insert Item set Name='queued'"), receiver, SLOT(slotFinished(DBReq*)));
    QVERIFY(waitUntil([&] { return conn->state() == DBConn::Busy; }));
    // Gives the statement time to reach the server, so the deletion falls into its delay of 1500
    // ms.
    QTest::qWait(100);
    QElapsedTimer t;
    t.start();
    // The request in progress cannot be taken back, so cancelling must detach the receiver from
    // it. Waiting for its end would take more than a second and miss the limit below.
    delete receiver; // its destructor cancels
    QVERIFY2(t.elapsed() < 500, "the deletion waited for the server");

    // Queued behind the others, so its completion shows that the worker has passed both and still
    // serves new requests.
    Receiver other(conn.get());
    conn->asynExec(QStringLiteral("select * from Item"), &other, SLOT(slotFinished(DBReq*)));
    QVERIFY(waitUntil([&] { return other.calls == 1; }));
    // The running one finished on the server, the queued one was dropped,
    // and neither called the deleted receiver.
    QVERIFY(waitUntil([&] { return m_server->itemCount() == 1; }));
    QTest::qWait(100);
    QCOMPARE(otherCalls.load(), 0);
    QCOMPARE(m_server->itemCount(), 1);
}

void TestConn::dropQueuedRequestsOfOneReceiver()
{
    auto conn = m_server->connected();
    QVERIFY(conn);
    Receiver mine(conn.get());
    Receiver other(conn.get());
    m_server->sim.delayOn(QStringLiteral("Name='running'"), 400);
    conn->asynExec(QStringLiteral("insert Item set Name='running'"), &mine, SLOT(slotFinished(DBReq*)));
    // The first request must be running before the others are queued, or dropping would take it as
    // well.
    QVERIFY(waitUntil([&] { return conn->state() == DBConn::Busy; }));
    conn->asynExec(QStringLiteral("insert Item set Name='mine'"), &mine, SLOT(slotFinished(DBReq*)));
    conn->asynExec(QStringLiteral("insert Item set Name='other'"), &other, SLOT(slotFinished(DBReq*)));
    conn->asynExec(QStringLiteral("insert Item set Name='mine2'"), &mine, SLOT(slotFinished(DBReq*)));
    // True because two queued requests were removed. The next call finds only the running one,
    // which does not count, and returns false; so does a call without a receiver.
    QVERIFY(conn->dropQueuedRequests(&mine));
    QVERIFY(!conn->dropQueuedRequests(&mine));
    QVERIFY(!conn->dropQueuedRequests(nullptr));
    // The running one still completes, the other receiver's runs.
    QVERIFY(waitUntil([&] { return mine.calls == 1 && other.calls == 1; }));
    QTest::qWait(100);
    QCOMPARE(mine.calls.load(), 1);
    // The running insert and the other receiver's.
    QCOMPARE(m_server->itemCount(), 2);
    const QStringList sent = m_server->allStatements();
    // Compares whole statements, so 'mine' and 'mine2' are checked separately although one begins
    // like the other.
    QVERIFY(sent.contains(QStringLiteral("insert Item set Name='other'")));
    QVERIFY(!sent.contains(QStringLiteral("insert Item set Name='mine'")));
    QVERIFY(!sent.contains(QStringLiteral("insert Item set Name='mine2'")));
}

// A completion that asks for a synchronous request would make the worker wait for itself; the
// request has to fail at once with 102 and an alert in the log.
void TestConn::synExecOnTheWorkerFails()
{
    auto conn = m_server->connected();
    QVERIFY(conn);
    DebugCapture capture;
    Receiver receiver(conn.get());
    receiver.nested = true;
    conn->asynExec(QStringLiteral("select * from Item"), &receiver, SLOT(slotFinished(DBReq*)));
    QVERIFY(waitUntil([&] { return receiver.calls == 1; }));
    QCOMPARE(receiver.nestedCode.load(), 102);
    QVERIFY(receiver.nestedQuick);
    QVERIFY(!capture.texts(UtDebugObject::MessageType::alert).isEmpty());
}

void TestConn::nulCharacterIsRefused()
{
    auto conn = m_server->connected();
    QVERIFY(conn);
    DebugCapture capture;
    // Drops what the login and earlier calls sent, so an empty list afterwards means that this
    // statement did not leave the client.
    m_server->sim.clearStatements();
    // A QString carries its length and keeps the NUL. Code that reads up to the terminator would
    // see only the part ending in 'a, a different statement from the one asked for.
    DBReq r(QStringLiteral("insert Item set Name='a") + QChar(u'\0') + QStringLiteral("b'"));
    QVERIFY(!conn->synExec(&r));
    QCOMPARE(r.errorCode(), 102);
    QVERIFY(m_server->allStatements().isEmpty());
    QVERIFY(!capture.texts(UtDebugObject::MessageType::alert).isEmpty());
    QVERIFY(conn->isConnected());
}

// While synExec waits it emits a signal at intervals, by which a caller can show that it is
// waiting. The counter is read right after the call with no event processing in between, so the
// signal must be delivered during the wait.
void TestConn::synWaitingSignal()
{
    auto conn = m_server->connected();
    QVERIFY(conn);
    int waits = 0;
    DBReq *seen = nullptr;
    connect(conn.get(), &DBConn::signalSynWaiting, this, [&](DBReq *r) {
        ++waits;
        seen = r;
    });
    m_server->sim.delayOn(QStringLiteral("from Item"), 500);
    DBReq r(QStringLiteral("select * from Item"));
    QVERIFY(conn->synExec(&r));
    // Every 15 waits of 10 ms: 500 ms give at most three (fewer on a busy machine).
    QVERIFY2(waits >= 1 && waits <= 3, qPrintable(QString::number(waits)));
    QCOMPARE(seen, &r);
    m_server->sim.clearFaults();
    waits = 0;
    // Answered without a delay and thus before the first 150 ms are over, so no signal is due.
    QVERIFY(exec(conn.get(), QStringLiteral("select * from Item")));
    QCOMPARE(waits, 0);
}

void TestConn::durationSamples()
{
    auto conn = m_server->connected();
    QVERIFY(conn);
    // The value given while there are no samples yet.
    QCOMPARE(conn->duration(), 5u);
    SteppingClock clock;
    conn->setClock(clock.clock());
    const QList<long long> steps = {1, 2, 2};
    // The averages round to the nearest second with an exact half going down: 1 / 1 = 1, then 3 /
    // 2 = 1.5 gives 1, then 5 / 3 = 1.67 gives 2.
    const QList<unsigned int> averages = {1, 1, 2};
    for (int i = 0; i < steps.size(); ++i) {
        clock.stepNs = steps.at(i) * 1'000'000'000LL;
        QVERIFY(exec(conn.get(), QStringLiteral("select * from Item")));
        QCOMPARE(conn->duration(), averages.at(i));
    }
    // A failed statement adds no sample.
    QVERIFY(!exec(conn.get(), QStringLiteral("select * from Nowhere")));
    // Still the three samples of the loop above.
    QCOMPARE(conn->durations().size(), 3);
    for (int i = 0; i < 8; ++i) {
        // The steps run from 3 to 10 s. With the earlier 1, 2 and 2 that makes eleven, and the 1,
        // being the oldest, falls out.
        clock.stepNs = (i + 3) * 1'000'000'000LL;
        QVERIFY(exec(conn.get(), QStringLiteral("select * from Item")));
    }
    // Eleven samples: the ten newest stay, newest first.
    QCOMPARE(conn->durations(), (QList<unsigned int>{10, 9, 8, 7, 6, 5, 4, 3, 2, 2}));
    QCOMPARE(conn->duration(), 6u); // 56 / 10
}

// A single sample is rounded as the averages are: 2.5 s goes down to 2, and anything above the
// half goes up, as 1501 ms to 2.
void TestConn::durationRounding_data()
{
    QTest::addColumn<long long>("ms");
    QTest::addColumn<unsigned int>("seconds");
    QTest::newRow("2.5 s") << 2500LL << 2u;
    QTest::newRow("2.6 s") << 2600LL << 3u;
    QTest::newRow("0.4 s") << 400LL << 0u;
    QTest::newRow("just above a half") << 1501LL << 2u;
}

void TestConn::durationRounding()
{
    QFETCH(long long, ms);
    QFETCH(unsigned int, seconds);
    auto conn = m_server->connected();
    QVERIFY(conn);
    SteppingClock clock;
    // Milliseconds to nanoseconds: 2600 becomes 2,600,000,000, the distance between two readings.
    clock.stepNs = ms * 1'000'000;
    conn->setClock(clock.clock());
    QVERIFY(exec(conn.get(), QStringLiteral("select * from Item")));
    QCOMPARE(conn->durations(), QList<unsigned int>{seconds});
}

void TestConn::idleTime()
{
    auto conn = m_server->connected();
    QVERIFY(conn);
    QVERIFY(exec(conn.get(), QStringLiteral("select * from Item")));
    QVERIFY(waitUntil([&] { return conn->state() == DBConn::Connected; }));
    // Slightly longer than the 100 ms checked below, to allow for coarse timers.
    QTest::qWait(120);
    // Wall-clock time: a worker waiting on the socket spends no processor time.
    QVERIFY(conn->idleMilliseconds() >= 100);
    m_server->sim.delayOn(QStringLiteral("from Item"), 300);
    // With no receiver there is nothing to notify; only the busy state matters here.
    conn->asynExec(QStringLiteral("select * from Item"), nullptr, nullptr);
    QVERIFY(waitUntil([&] { return conn->state() == DBConn::Busy; }));
    // Idle time counts between statements only and is 0 while one runs.
    QCOMPARE(conn->idleMilliseconds(), 0);
}

// stop may be called before the first start and repeatedly, a second start on a running connection
// is refused, and a stopped one can be started again.
void TestConn::stopProtocol()
{
    auto conn = m_server->makeConn();
    conn->stop(); // never started
    conn->stop();
    QVERIFY(conn->start(false));
    QVERIFY(waitUntil([&] { return conn->isConnected(); }));
    QVERIFY(!conn->start(false)); // already running
    conn->stop();
    conn->stop(); // already joined
    // Checked without waiting: the worker has ended when stop returns.
    QCOMPARE(conn->state(), DBConn::Disconnected);
    QVERIFY(conn->start(false));
    QVERIFY(waitUntil([&] { return conn->isConnected(); }));
}

void TestConn::reconnectWithNewLogin()
{
    auto conn = m_server->connected();
    QVERIFY(conn);
    QCOMPARE(conn->rights(), 3u);
    // Delivers what the login left in the event queue before the recorder is attached, so the list
    // below holds only the reports of the reconnection.
    QCoreApplication::processEvents(); // the login's reports
    StateRecorder rec(conn.get());
    // True means that the reconnection was begun; the wrong password shows only in the states and
    // the error code.
    QVERIFY(conn->reconnectHost(m_server->sim.host(), m_server->sim.port(), QStringLiteral("Admin"),
                                QStringLiteral("wrong")));
    // The stop's 0, then the refused login's 1 and 0.
    QVERIFY(waitUntil([&] { return rec.states.size() >= 3; }));
    QCOMPARE(rec.states, (QList<int>{0, 1, 0}));
    QCOMPARE(conn->errorCode(), 702);
    QVERIFY(conn->reconnectHost(m_server->sim.host(), m_server->sim.port(),
                                QString::fromLatin1(AdminSimFixture::readOnlyUser),
                                m_server->sim.readOnlyPassword()));
    QVERIFY(waitUntil([&] { return conn->isConnected(); }));
    QCOMPARE(conn->user(), QString::fromLatin1(AdminSimFixture::readOnlyUser));
    // Replaces the 3 of the first login, so rights are taken anew at each login. The refused
    // insert shows that the server applies them too.
    QCOMPARE(conn->rights(), 1u);
    int code = 0;
    QVERIFY(!exec(conn.get(), QStringLiteral("insert Item set Name='ro'"), &code));
    QCOMPARE(code, 200);
}

// stop must break off a statement that is waiting for its reply: the server holds it for 8000 ms,
// and the limit of 3000 ms cannot be met by waiting.
void TestConn::stopEndsADelayedStatement()
{
    auto conn = m_server->connected();
    QVERIFY(conn);
    m_server->sim.delayOn(QStringLiteral("from Item"), 8000);
    conn->asynExec(QStringLiteral("select * from Item"), nullptr, nullptr);
    QVERIFY(waitUntil([&] { return conn->state() == DBConn::Busy; }));
    // Lets the statement reach the server, so that stop meets a worker waiting for the reply.
    QTest::qWait(100);
    QElapsedTimer t;
    t.start();
    conn->stop();
    QVERIFY2(t.elapsed() < 3000, qPrintable(QString::number(t.elapsed())));
    QCOMPARE(conn->state(), DBConn::Disconnected);
}

void TestConn::updateDatagrams()
{
    auto conn = m_server->connected();
    QVERIFY(conn);
    char buffer[64];
    quint32 size = sizeof buffer;
    // With nothing received the call returns false at once and sets the size to 0.
    QVERIFY(!conn->getUpdateData(buffer, &size));
    QCOMPARE(size, 0u);
    // The server learns the update socket shortly after the login.
    QVERIFY(waitUntil([&] { return m_server->sim.emitUpdate(3, 100, 2) > 0; }));
    QVERIFY(waitUntil([&] {
        // The size is the buffer's capacity on the way in and the data's length on the way out. A
        // failed try leaves 0 in it, so it has to be set again before each one.
        size = sizeof buffer;
        return conn->getUpdateData(buffer, &size);
    }));
    QVERIFY(size > 0);
    conn->stop();
    size = sizeof buffer;
    QVERIFY(!conn->getUpdateData(buffer, &size));
    QCOMPARE(size, 0u);
}

// The update socket is polled on this thread while the worker closes and reopens the session it
// belongs to. The results do not matter; the polling must merely do no harm, and five rounds give
// the two threads more chances to meet.
void TestConn::pollWhileReconnecting()
{
    auto conn = m_server->connected();
    QVERIFY(conn);
    for (int round = 0; round < 5; ++round) {
        m_server->sim.dropBeforeExecuting(QStringLiteral("from Item"), 1);
        conn->asynExec(QStringLiteral("select * from Item"), nullptr, nullptr);
        // Poll on this thread while the worker closes the session.
        QDeadlineTimer until(300);
        char buffer[64];
        // Neither sleeps nor processes events, so the calls come as densely as possible around the
        // moment of the loss.
        while (!until.hasExpired()) {
            quint32 size = sizeof buffer;
            conn->getUpdateData(buffer, &size);
        }
        QVERIFY(waitUntil([&] { return !conn->isConnected(); }));
        QVERIFY(conn->reconnectHost());
        QDeadlineTimer back(5000);
        // Written out instead of using waitUntil, so that the polling goes on throughout the
        // reconnection.
        while (!conn->isConnected() && !back.hasExpired()) {
            quint32 size = sizeof buffer;
            conn->getUpdateData(buffer, &size);
        }
        QVERIFY(conn->isConnected());
    }
}

// getInstance returns the connection made last. When that one goes the result is null; it does not
// fall back to the older one, even though a still exists.
void TestConn::instance()
{
    {
        auto a = m_server->makeConn();
        QCOMPARE(DBConn::getInstance(), a.get());
        {
            auto b = m_server->makeConn();
            QCOMPARE(DBConn::getInstance(), b.get());
        }
        QCOMPARE(DBConn::getInstance(), nullptr);
    }
    QCOMPARE(DBConn::getInstance(), nullptr);
}

// What hangs on a connection (a cache of its tables, whose tables cancel
// their requests on it as they go) goes while it is still a connection.
void TestConn::ownedObjectsGoWhileTheConnectionIsWhole()
{
    // Never started, so no server is needed and the address is not used.
    auto *conn = new DBConn(QStringLiteral("127.0.0.1"), 1, QStringLiteral("Admin"), QStringLiteral("x"));
    auto *owned = new QObject(conn);
    bool whole = false;
    // QObject's own destructor deletes children too, but by then the DBConn part is gone and the
    // cast would give null. The test passes only if DBConn deletes them in its own destructor.
    connect(owned, &QObject::destroyed, [conn, &whole] { whole = qobject_cast<DBConn *>(conn) != nullptr; });
    delete conn;
    QVERIFY(whole);
}

// The moc output is included below because classes with Q_OBJECT are defined in this source file
// and not in a header.
VARDO_TEST_MAIN(TestConn)
} // namespace tst_conn
#include "tst_conn.moc"
