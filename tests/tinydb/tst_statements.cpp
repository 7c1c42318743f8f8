// Statements over a logged-in session: requests of every size, tables of
// every value type, error replies, broken replies and dropped connections,
// several sessions at once, and reads interrupted by signals or by the
// process being stopped and continued.

#include "BodyBuilder.h"
#include "HostBytes.h"
#include "TestMain.h"
#include "SimReplyEncoder.h"
#include "TinyDBSimFixture.h"
#include "tinydb_internal.h"

#include <QElapsedTimer>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <ctime>
#include <mutex>
#include <pthread.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_statements {

namespace {

// Reads one cell in two steps: a call without a buffer asks for the cell's size, a second one
// fills a buffer of that size. An empty cell gives an empty array, while a failed read gives a
// marker text, so the two stay apart in a comparison.
QByteArray cellBytes(const tinydb_query_result &r, std::uint32_t row, std::uint32_t col)
{
    std::uint32_t size = 0;
    // The return code is not looked at here. If this call fails, the second one decides what the
    // caller sees.
    tinydb_read_result(&r, row, col, nullptr, &size);
    QByteArray value(size, '\0');
    if (tinydb_read_result(&r, row, col, value.data(), &size) != 0)
        return QByteArray("<unreadable>");
    return value;
}

// The statements' handler: answers by the statement's first word.
struct Handler
{
    // Guards `last` and `stallReleased`. Tests read `last` under it too, because the handler is
    // called for several sessions while the test's own thread is running.
    std::mutex mutex;
    std::condition_variable released;
    // Nothing sets this back to false, so once release() has run, every later "stall" statement is
    // answered at once.
    bool stallReleased = false;
    // The two counters are atomic so that a test can poll them without the mutex while a handler
    // call is still waiting or sleeping.
    std::atomic<int> stalled{0};
    std::atomic<int> lateAnswers{0};
    SimRequest last;

    SimReply operator()(const SimRequest &request)
    {
        {
            // The lock covers only the copy. Held across the whole call, it would make one slow
            // statement block the handler for every other session.
            const std::lock_guard lock(mutex);
            last = request;
        }
        const std::string &t = request.text;
        if (t == "all types") {
            // The columns stand in the order of their type codes, 1 to 8, and everyValueType()
            // relies on that. The first row holds ordinary values and sign-bit cases, the second
            // empty values and upper ends such as port 65535.
            return SimReply::table(
                {{TinyDBString, TinyDBColumnKey, "Name"}, {TinyDBInt, 0, "Count"},
                 {TinyDBInt64, 0, "Size"}, {TinyDBIpAddr, 0, "Address"}, {TinyDBPwd, 0, "Secret"},
                 {TinyDBBinary, 0, "Blob"}, {TinyDBPort, 0, "Port"}, {TinyDBIdList, 0, "Ids"}},
                {{std::string("lan"), std::uint32_t(0xffffffffu), std::int64_t(-2),
                  SimIpAddress{192, 168, 0, 1}, std::string("pw"), SimBytes{0x00, 0xff, 0x10},
                  std::uint16_t(25), SimIdList{"a", "bc"}},
                 {std::string(""), std::uint32_t(7), std::int64_t(1) << 40, SimIpAddress{0, 0, 0, 0},
                  std::string("h\xc3\xa9"), SimBytes{}, std::uint16_t(65535), SimIdList{}}});
        }
        if (t == "select Name from IpAccessList")
            return SimReply::table({{TinyDBString, TinyDBColumnKey, "Name"}}, {{std::string("lan")}});
        if (t == "no rows")
            return SimReply::table({{TinyDBString, 0, "Name"}}, {});
        if (t == "update")
            return SimReply::done('u', 3);
        if (t == "denied")
            return SimReply::error(200, 5);
        if (t == "client code")
            return SimReply::error(101, 9);
        if (t == "bad cell")
            return SimReply::table({{TinyDBInt, 0, "n"}}, {{std::string("not a number")}});
        // Nine characters and the closing NUL make the ten bytes that smallReadBuffer() counts on.
        if (t == "ten bytes")
            return SimReply::table({{TinyDBString, 0, "t"}}, {{std::string("123456789")}});
        if (t == "stall") {
            // Counted before the wait, so a test that sees 1 knows that the statement has reached
            // the handler and is not still on its way.
            ++stalled;
            std::unique_lock lock(mutex);
            // The wait gives up the mutex, so other sessions' statements can still record
            // themselves. The predicate covers a release that came before the wait, and the 20
            // seconds end the call if no release comes at all.
            released.wait_for(lock, std::chrono::seconds(20), [this] { return stallReleased; });
            return SimReply::done('u', 0);
        }
        if (t == "never answers")
            return SimReply::stall(0);
        if (t == "answers late") {
            // Counted before the sleep: the test uses it to know that the delay has begun.
            ++lateAnswers;
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            return SimReply::table({{TinyDBString, 0, "text"}}, {{std::string("late")}});
        }
        if (t == "stops part-way" || t == "trickles") {
            std::vector<SimRow> rows;
            // Each row carries its own index, so the value 1999 in the last row shows that the
            // reply arrived whole and in order.
            for (std::uint32_t i = 0; i < 2000; ++i)
                rows.push_back({i, std::string(100, 'x')});
            SimReply reply = SimReply::table({{TinyDBInt, 0, "n"}, {TinyDBString, 0, "text"}},
                                             std::move(rows));
            if (t == "stops part-way") {
                // Half of the encoded size puts the stop well inside the table, after the client
                // has begun to receive the reply.
                reply.stallAfter = SimReplyEncoder::encodedSize(reply) / 2;
            } else {
                // About 16 pieces a fifth of the deadline apart: far longer
                // than the deadline as a whole.
                reply.paceBytes = SimReplyEncoder::encodedSize(reply) / 16 + 1;
                reply.paceMs = 100;
            }
            return reply;
        }
        // rfind with position 0 can match only at the start, so this is a prefix test. The answer
        // holds both the length the server saw and the text itself, which checks the request and
        // the reply in one go.
        if (t.rfind("echo ", 0) == 0) {
            return SimReply::table({{TinyDBInt, 0, "length"}, {TinyDBString, 0, "text"}},
                                   {{std::uint32_t(t.size()), t}});
        }
        if (t.empty())
            return SimReply::table({{TinyDBInt, 0, "empty"}}, {{std::uint32_t(1)}});
        // Every other text ends up here, among them the "select dummy from info" that most tests
        // send and the "select nothing" that unknownStatement() expects to be refused.
        return SimServer::keepAlive(request);
    }

    void release()
    {
        // The flag changes under the mutex, so a waiter cannot check it, find it false and then
        // miss the notification.
        const std::lock_guard lock(mutex);
        stallReleased = true;
        released.notify_all();
    }
};

std::atomic<int> g_alarms{0};

// Runs as a signal handler, so it does no more than raise an atomic counter.
void countAlarm(int)
{
    ++g_alarms;
}

// Stops this process for `ms` milliseconds and lets it go on, as Ctrl+Z
// and fg do: a child sends both signals. True when the child did so.
bool stopAndContinue(int ms)
{
    // Taken before the fork, because getpid() in the child would give the child's own id and the
    // signals would go to the wrong process.
    const pid_t self = ::getpid();
    const pid_t child = ::fork();
    if (child == 0) {
        // Only async-signal-safe calls in the child of a threaded process.
        ::kill(self, SIGSTOP);
        // Splits the milliseconds into seconds and nanoseconds: 500 becomes 0 s and 500000000 ns,
        // and 1500 becomes 1 s and 500000000 ns. The nanosecond part must stay below one second or
        // nanosleep refuses it.
        const timespec pause{ms / 1000, (ms % 1000) * 1000000L};
        ::nanosleep(&pause, nullptr);
        ::kill(self, SIGCONT);
        ::_exit(0);
    }
    if (child < 0)
        return false;
    int status = 0;
    // A signal can interrupt the wait, and then it is made again. Giving up on EINTR would leave
    // the child unreaped and report a failure that did not happen.
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    // Status 0 says that the child ran to its end. The results of its two kill calls are not part
    // of it.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

// All tests share one simulated server, started in initTestCase(), but each test row gets a
// session of its own: init() logs in and cleanup() closes. A test may therefore break its
// connection without harming the next one.
class TestStatements : public QObject
{
    Q_OBJECT

private:
    // Must be declared before m_fixture, whose initialiser reads it. Members are built in the
    // order of declaration.
    std::shared_ptr<Handler> m_handler = std::make_shared<Handler>();
    TinyDBSimFixture m_fixture{[this] {
        TinyDBSimFixture::Options o;
        // The lambda takes a copy of the shared pointer instead of `this`, so the handler lives as
        // long as the server holds the function.
        auto h = m_handler;
        o.handler = [h](const SimRequest &r) { return (*h)(r); };
        return o;
    }()};
    tinydb_h m_session = nullptr;

    int query(const char *text, tinydb_query_result *r) { return tinydb_send_query(m_session, text, r); }

    // The session still carries statements.
    bool stillWorks()
    {
        tinydb_query_result r{};
        const int rc = query("select dummy from info", &r);
        // The checks run from left to right and stop at the first failure, so the cell is read
        // only from a valid result with exactly one row. Its value must be a 32-bit 0.
        const bool ok = rc == 0 && r.valid && r.rows == 1 && cellBytes(r, 0, 0) == hostU32(0);
        tinydb_free_result(&r);
        return ok;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_fixture.start(), m_fixture.error().c_str());
    }
    void init()
    {
        // Comes before the login, so that neither the login nor the test meets what an earlier
        // test set up on the server.
        m_fixture.server().resetHooks();
        QCOMPARE(m_fixture.login(&m_session), 0);
    }
    void cleanup()
    {
        tinydb_close(m_session);
        // Cleared so that a handle already closed cannot be closed or used again.
        m_session = nullptr;
        // Both limits belong to the client library as a whole and not to a session, so a test's
        // value would carry over to the next test. Zero brings back the default.
        tinydb_set_max_reply(0);
        tinydb_set_statement_idle_timeout(0);
    }

    void keepAlive()
    {
        tinydb_query_result r{};
        QCOMPARE(query("select dummy from info", &r), 0);
        // A failing QCOMPARE returns from the slot at once. The guard frees the result on that
        // path as well, which a free call at the end would not.
        ResultFreer freer(r);
        // The command letter tells the kinds of reply apart: 's' for a table, 'u' for the reply to
        // "update", which has none.
        QCOMPARE(r.cmd, std::uint32_t('s'));
        QCOMPARE(r.cols, 1u);
        QCOMPARE(r.rows, 1u);
        tinydb_column_desc d{};
        QCOMPARE(tinydb_get_column_desc(&r, 0, &d), 0);
        QCOMPARE(d.type, std::uint32_t(TinyDBInt));
        QCOMPARE(QByteArray(d.name), QByteArray("dummy"));
        QCOMPARE(cellBytes(r, 0, 0), hostU32(0));
    }

    void handlerSeesSession()
    {
        tinydb_query_result r{};
        QCOMPARE(query("select dummy from info", &r), 0);
        tinydb_free_result(&r);
        // The handler writes `last` while it serves a statement, so the test takes the same mutex
        // before it reads.
        const std::lock_guard lock(m_handler->mutex);
        QCOMPARE(m_handler->last.user, std::string("Admin"));
        QCOMPARE(m_handler->last.rights, 3u);
        QCOMPARE(m_handler->last.session, tinydb_get_session_id(m_session));
        QVERIFY(m_handler->last.fullSession);
        QCOMPARE(m_handler->last.text, std::string("select dummy from info"));
    }

    void keyColumnTable()
    {
        tinydb_query_result r{};
        QCOMPARE(query("select Name from IpAccessList", &r), 0);
        ResultFreer freer(r);
        QCOMPARE(r.cols, 1u);
        QCOMPARE(r.rows, 1u);
        tinydb_column_desc d{};
        QCOMPARE(tinydb_get_column_desc(&r, 0, &d), 0);
        QCOMPARE(d.type, std::uint32_t(TinyDBString));
        QCOMPARE(d.flags, std::uint32_t(TinyDBColumnKey));
        QCOMPARE(QByteArray(d.name), QByteArray("Name"));
        // A string cell is read with its closing NUL. The explicit length 4 keeps that NUL in the
        // expected value, since the plain constructor would stop at three bytes.
        QCOMPARE(cellBytes(r, 0, 0), QByteArray("lan\0", 4));
    }

    void informationOnlyKeepsRights()
    {
        tinydb_h info = nullptr;
        // The last argument asks for a session that is not a full one. The handler then sees
        // session id 0, yet still the user's name and rights.
        QCOMPARE(m_fixture.login(&info, "ReadOnly", FixtureReaderPassword, false), 0);
        SessionCloser closer(info);
        tinydb_query_result r{};
        QCOMPARE(tinydb_send_query(info, "select dummy from info", &r), 0);
        tinydb_free_result(&r);
        const std::lock_guard lock(m_handler->mutex);
        QCOMPARE(m_handler->last.user, std::string("ReadOnly"));
        QCOMPARE(m_handler->last.rights, 1u);
        QCOMPARE(m_handler->last.session, 0u);
        QVERIFY(!m_handler->last.fullSession);
    }

    void requestFraming_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("length");   // the header's len; -1: the text's size
        QTest::addColumn<int>("answer");   // result code, or -1: the server closes
        // 22 characters and the NUL make 23 bytes, given explicitly because the literal has a NUL
        // of its own at the end.
        QTest::newRow("statement") << 1 << QByteArray("select dummy from info\0", 23) << -1 << 0;
        QTest::newRow("other request code") << 2 << QByteArray("select dummy from info\0", 23) << -1 << 400;
        QTest::newRow("no NUL at the end") << 1 << QByteArray("select dummy from info") << -1 << 400;
        QTest::newRow("NUL inside") << 1 << QByteArray("select\0dummy from info\0", 23) << -1 << 400;
        // Exactly 1048576 bytes with the NUL, the longest text still taken as a statement. Code
        // 400 means that it was looked at and found unknown; one byte more gives a different code.
        QTest::newRow("1 MiB") << 1 << (QByteArray(1024 * 1024 - 1, 'x') + QByteArray(1, '\0')) << -1 << 400;
        QTest::newRow("length 0") << 1 << QByteArray() << 0 << -1;
        // Too long to run, read to its end and refused; a length beyond a
        // few MiB is no statement at all.
        QTest::newRow("over 1 MiB") << 1 << (QByteArray(1024 * 1024, 'x') + QByteArray(1, '\0')) << -1
                                    << int(TinyDBErrSmallBuffer);
        // Only the header is sent, with a length of 8388609. The server must close on the number
        // alone, without waiting for a body.
        QTest::newRow("over 8 MiB") << 1 << QByteArray() << (8 * 1024 * 1024 + 1) << -1;
    }
    // Writes the request bytes straight to the session's socket, because a wrong code, a missing
    // NUL or a false length has to reach the server as it stands. The reply is then taken apart by
    // hand as well.
    void requestFraming()
    {
        QFETCH(int, code);
        QFETCH(QByteArray, text);
        QFETCH(int, length);
        QFETCH(int, answer);
        auto *cl = static_cast<tinydb_cl *>(m_session);
        const std::uint32_t len = length < 0 ? std::uint32_t(text.size()) : std::uint32_t(length);
        // The code sits in the first byte, the length in bytes 4 to 7 with the highest byte first,
        // and the last four bytes are zero. A length of 23 is sent as 00 00 00 17, and 1048577 as
        // 00 10 00 01.
        const unsigned char head[12] = {static_cast<unsigned char>(code), 0, 0, 0,
                                        static_cast<unsigned char>(len >> 24),
                                        static_cast<unsigned char>(len >> 16),
                                        static_cast<unsigned char>(len >> 8),
                                        static_cast<unsigned char>(len), 0, 0, 0, 0};
        QVERIFY(tinydb_sock_writes(&cl->sock, head, sizeof head));
        QVERIFY(tinydb_sock_writes(&cl->sock, text.constData(), std::size_t(text.size())));
        unsigned char reply[16];
        // Reading the 16-byte reply header fails when the server has closed the connection, which
        // is what an expected answer of -1 stands for.
        const bool got = tinydb_sock_reads(&cl->sock, reply, sizeof reply);
        QCOMPARE(got, answer >= 0);
        if (!got)
            return;
        // The top byte is widened to unsigned before the shift. As a plain int, a value of 128 or
        // more would be shifted into the sign bit.
        const std::uint32_t resp = (std::uint32_t(reply[8]) << 24) | (reply[9] << 16) | (reply[10] << 8) | reply[11];
        const std::uint32_t bodyLen = (std::uint32_t(reply[4]) << 24) | (reply[5] << 16) | (reply[6] << 8) | reply[7];
        QCOMPARE(int(resp), answer);
        QCOMPARE(reply[0], 1);
        QByteArray body(bodyLen, '\0');
        // The body has to be taken off the socket even though its content is not checked, or
        // stillWorks() would read it as the start of its own reply.
        QVERIFY(tinydb_sock_reads(&cl->sock, body.data(), bodyLen));
        // A body comes with success and only then: the refusals in this table consist of a header
        // alone.
        QCOMPARE(answer == 0, bodyLen > 0);
        QVERIFY(stillWorks());
    }

    void everyValueType()
    {
        tinydb_query_result r{};
        QCOMPARE(query("all types", &r), 0);
        ResultFreer freer(r);
        QCOMPARE(r.cols, 8u);
        QCOMPARE(r.rows, 2u);
        const char *names[] = {"Name", "Count", "Size", "Address", "Secret", "Blob", "Port", "Ids"};
        for (std::uint32_t c = 0; c < 8; ++c) {
            tinydb_column_desc d{};
            QCOMPARE(tinydb_get_column_desc(&r, c, &d), 0);
            // Works because the handler lists its columns by type code, so column 0 has type 1 and
            // column 7 has type 8.
            QCOMPARE(d.type, c + 1);
            QCOMPARE(d.flags, c == 0 ? 1u : 0u);
            QCOMPARE(QByteArray(d.name), QByteArray(names[c]));
        }
        const QList<QByteArray> first = {
            QByteArray("lan\0", 4), hostU32(0xffffffffu), hostU64(std::uint64_t(-2)),
            QByteArray::fromHex("c0a80001"), QByteArray("pw\0", 3), QByteArray::fromHex("00ff10"),
            QByteArray::fromHex("0019"), idItem("a") + idItem("bc") + hostU32(0)};
        // Empty values differ by type: an empty string is a single NUL, an empty blob has no
        // bytes, and an empty id list is just its four-byte zero end mark.
        const QList<QByteArray> second = {
            QByteArray(1, '\0'), hostU32(7), hostU64(1ull << 40), QByteArray(4, '\0'),
            QByteArray("h\xc3\xa9\0", 4), QByteArray(), QByteArray::fromHex("ffff"), hostU32(0)};
        for (std::uint32_t c = 0; c < 8; ++c) {
            QCOMPARE(cellBytes(r, 0, c), first[c]);
            QCOMPARE(cellBytes(r, 1, c), second[c]);
        }
        // Each id takes a four-byte length and its text with a NUL: 6 bytes for "a" and 7 for
        // "bc". The end mark adds 4, which makes 17.
        QCOMPARE(cellBytes(r, 0, 7).size(), 17);
    }

    void emptyStatement()
    {
        tinydb_query_result r{};
        QCOMPARE(query("", &r), 0);
        tinydb_free_result(&r);
        // A null statement has to behave like an empty one. The check of `last` below sees this
        // second query, since it replaced the first.
        QCOMPARE(tinydb_send_query(m_session, nullptr, &r), 0);
        tinydb_free_result(&r);
        const std::lock_guard lock(m_handler->mutex);
        QCOMPARE(m_handler->last.text, std::string());
    }

    void statementSizes_data()
    {
        QTest::addColumn<int>("size");
        // With the 12-byte header and the NUL, 4083 characters make a request of exactly 4096
        // bytes, and 4084 go one byte over.
        for (int n : {100, 1499, 1500, 1501, 4083, 4084, 4085, 4096, 10000, 100000})
            QTest::addRow("%d bytes", n) << n;
    }
    void statementSizes()
    {
        QFETCH(int, size);
        // Request header (12) and text with NUL around the buffer edges.
        QByteArray text = "echo ";
        // The running alphabet makes a lost, doubled or moved piece visible, which a text of equal
        // letters would hide.
        for (int i = 0; text.size() < size; ++i)
            text.append(static_cast<char>('a' + i % 26));
        tinydb_query_result r{};
        QCOMPARE(query(text.constData(), &r), 0);
        ResultFreer freer(r);
        // The server counts the text without its NUL, while the cell compared next includes it.
        QCOMPARE(cellBytes(r, 0, 0), hostU32(static_cast<std::uint32_t>(size)));
        QCOMPARE(cellBytes(r, 0, 1), text + QByteArray(1, '\0'));
    }

    void serverError()
    {
        tinydb_query_result r{};
        // The first number of the handler's error is what the call returns; the second is fetched
        // separately through tinydb_get_error().
        QCOMPARE(query("denied", &r), 200);
        QCOMPARE(tinydb_get_error(m_session), 5);
        QCOMPARE(r.valid, 0);
        QVERIFY(stillWorks());
    }

    void clientCodesNeverComeFromTheServer()
    {
        tinydb_query_result r{};
        // Code 101 is what the client itself returns for a broken connection. Sent by the server
        // it arrives as 401, so a caller seeing 101 can conclude that the connection is gone.
        QCOMPARE(query("client code", &r), 401);
        // The handler puts text into an integer column. That too reaches the client as 401, and
        // the session stays usable.
        QCOMPARE(query("bad cell", &r), 401);
        QVERIFY(stillWorks());
    }

    void unknownStatement()
    {
        tinydb_query_result r{};
        QCOMPARE(query("select nothing", &r), 400);
        QVERIFY(stillWorks());
    }

    void replyWithoutTable()
    {
        tinydb_query_result r{};
        QCOMPARE(query("update", &r), 0);
        ResultFreer freer(r);
        QCOMPARE(r.valid, 1);
        QCOMPARE(r.cmd, std::uint32_t('u'));
        // `rows` holds the reported count of 3 although there are no cells behind it, so it must
        // not be used as a loop bound for reading. Both reads below are refused with 102.
        QCOMPARE(r.rows, 3u);
        char buf[8];
        std::uint32_t size = sizeof buf;
        QCOMPARE(tinydb_read_result(&r, 0, 0, buf, &size), 102);
        tinydb_column_desc d{};
        QCOMPARE(tinydb_get_column_desc(&r, 0, &d), 102);
    }

    void tableWithoutRows()
    {
        tinydb_query_result r{};
        QCOMPARE(query("no rows", &r), 0);
        ResultFreer freer(r);
        QCOMPARE(r.valid, 1);
        QCOMPARE(r.rows, 0u);
        char buf[8];
        std::uint32_t size = sizeof buf;
        QCOMPARE(tinydb_read_result(&r, 0, 0, buf, &size), 102);
    }

    void smallReadBuffer()
    {
        tinydb_query_result r{};
        QCOMPARE(query("ten bytes", &r), 0);
        ResultFreer freer(r);
        char buf[10];
        std::uint32_t size = 8;
        QCOMPARE(tinydb_read_result(&r, 0, 0, buf, &size), 402);
        // The refused read has put the needed size in place of the 8, so a caller can enlarge its
        // buffer and try again.
        QCOMPARE(size, 10u);
        size = 10;
        QCOMPARE(tinydb_read_result(&r, 0, 0, buf, &size), 0);
        QCOMPARE(QByteArray(buf), QByteArray("123456789"));
    }

    void malformedReplies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("code");
        // Starts a body whose header claims the given numbers of columns and rows. Each case then
        // adds less, or something else, than the header promised.
        auto table = [](unsigned cols, std::uint32_t rows) {
            BodyBuilder b;
            b.header('s', cols, rows);
            return b;
        };
        QTest::newRow("column count past the body")
            << BodyBuilder::reply(table(3, 0).column(TinyDBInt, 0, "a").data()) << 102;
        // The column is written out field by field so that it can claim a name of 1000 bytes with
        // only "a" behind it.
        QTest::newRow("name length past the body")
            << BodyBuilder::reply(table(1, 0).u8(7).u8(1).u8(0).u32(1000).text("a").data()) << 102;
        QTest::newRow("cell length past the body")
            << BodyBuilder::reply(table(1, 1).column(TinyDBBinary, 0, "a").u32(1000).u32(0).data()) << 102;
        // The single id is well formed, two bytes for "x" and its NUL, but the zero length that
        // should close the list is absent.
        QTest::newRow("id list without end mark")
            << BodyBuilder::reply(table(1, 1).column(TinyDBIdList, 0, "a")
                                      .cell(BodyBuilder().u32(2).text("x").data()).data())
            << 102;
        QTest::newRow("text without NUL")
            << BodyBuilder::reply(table(1, 1).column(TinyDBString, 0, "a").cell("abc").data()) << 102;
        // Rows without columns take up no bytes, so the body's size puts no limit on the count.
        // Such a reply has to be refused outright.
        QTest::newRow("no columns, 2^32-1 rows")
            << BodyBuilder::reply(table(0, 0xffffffffu).data()) << 102;
        QTest::newRow("rows past the body")
            << BodyBuilder::reply(table(1, 0xffffffffu).column(TinyDBInt, 0, "a").data()) << 102;
        QTest::newRow("body too short")
            << BodyBuilder::reply(BodyBuilder().u8(16).u8('s').data()) << 102;
        QTest::newRow("empty body") << BodyBuilder::reply(QByteArray()) << 102;
        // The one well-formed case here: an error may come without a body, and its own code is
        // passed on instead of 102.
        QTest::newRow("error code, no body") << BodyBuilder::reply(QByteArray(), 204, 0) << 204;
    }
    void malformedReplies()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, code);
        // Stands in for the answer to one statement. stillWorks() sends the same text afterwards
        // and expects the normal row again.
        m_fixture.server().setRawReply(reply.toStdString());
        tinydb_query_result r{};
        QCOMPARE(query("select dummy from info", &r), code);
        // A refused reply leaves no result data, so there is nothing to free on this path.
        QCOMPARE(r.valid, 0);
        QVERIFY(r._result_data == nullptr);
        QVERIFY(stillWorks());
    }

    // Bodies below, at and above the size from which a body is laid on
    // huge pages arrive whole and in step, and a broken one of that size is
    // refused like any other.
    void longReplies_data()
    {
        QTest::addColumn<int>("cells");
        QTest::addColumn<bool>("broken");
        // Cells of 64 KiB, each a byte of its own; the table's head adds
        // a few dozen bytes.
        QTest::newRow("under 4 MiB") << 63 << false;
        // 64 cells of 65536 bytes are 4194304, which is 4 MiB before the cell lengths and the
        // table's head are added. The 63 cells of the row before stay below it.
        QTest::newRow("over 4 MiB") << 64 << false;
        QTest::newRow("12 MiB") << 192 << false;
        QTest::newRow("12 MiB, last cell past the body") << 192 << true;
    }
    void longReplies()
    {
        QFETCH(int, cells);
        QFETCH(bool, broken);
        constexpr int cellSize = 64 * 1024;
        BodyBuilder b;
        b.header('s', 1, std::uint32_t(cells)).column(TinyDBBinary, 0, "blob");
        for (int i = 0; i < cells; ++i) {
            // The last cell claims 65537 bytes where 65536 follow and the body ends. It is one
            // byte too many, and only after all the other cells have proved good.
            if (broken && i == cells - 1)
                b.u32(cellSize + 1).bytes(QByteArray(cellSize, char(i)));
            else
                b.cell(QByteArray(cellSize, char(i)));
        }
        m_fixture.server().setRawReply(BodyBuilder::reply(b.data()).toStdString());
        tinydb_query_result r{};
        const int rc = query("select dummy from info", &r);
        ResultFreer freer(r);
        if (broken) {
            QCOMPARE(rc, 102);
            QCOMPARE(r.valid, 0);
        } else {
            QCOMPARE(rc, 0);
            QCOMPARE(r.rows, std::uint32_t(cells));
            for (int i = 0; i < cells; ++i) {
                tinydb_cell cell{};
                QCOMPARE(tinydb_row_cells(&r, std::uint32_t(i), &cell, 1), 0);
                QCOMPARE(cell.length, std::uint32_t(cellSize));
                // Neighbouring cells have different fill bytes, so checking both ends of a cell
                // shows a shift of a single byte. The mask matches the cut to one byte made when
                // the cell was filled.
                QCOMPARE(int(cell.value[0]), i & 0xff);
                QCOMPARE(int(cell.value[cellSize - 1]), i & 0xff);
            }
        }
        QVERIFY(stillWorks());
    }

    void replyOverTheCap()
    {
        // Far below the reply's 5000-byte cell, so the body is over the limit whatever the table's
        // head adds.
        tinydb_set_max_reply(1024);
        BodyBuilder b;
        b.header('s', 1, 1).column(TinyDBBinary, 0, "blob").cell(QByteArray(5000, 'x'));
        m_fixture.server().setRawReply(BodyBuilder::reply(b.data()).toStdString());
        tinydb_query_result r{};
        QCOMPARE(query("select dummy from info", &r), 100);
        QCOMPARE(r.valid, 0);
        QCOMPARE(tinydb_get_error(m_session), EMSGSIZE);
        // The body was read and dropped: the next reply is in step.
        QVERIFY(stillWorks());
        tinydb_set_max_reply(0);
        QCOMPARE(tinydb_max_reply(), TinyDBDefaultMaxReply);
    }

    void bodyCutByClose()
    {
        BodyBuilder b;
        b.header('s', 1, 1).column(TinyDBBinary, 0, "blob").cell(QByteArray(100, 'x'));
        // 60 bytes are the 16-byte reply header and 44 bytes of a body that should hold more than
        // 100. The connection is then closed, so the client is left in the middle of the body.
        m_fixture.server().setRawReply(BodyBuilder::reply(b.data()).left(60).toStdString(), true);
        tinydb_query_result r{};
        QCOMPARE(query("select dummy from info", &r), 101);
        QCOMPARE(r.valid, 0);
        QVERIFY(r._result_data == nullptr);
        QVERIFY(tinydb_get_error(m_session) != 0);
    }

    void connectionDropped_data()
    {
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("no reply") << QByteArray();
        // Five of the reply header's 16 bytes, so that the close comes before even the body's
        // length is known.
        QTest::newRow("header cut") << QByteArray::fromHex("0100000000");
    }
    void connectionDropped()
    {
        QFETCH(QByteArray, sent);
        m_fixture.server().setRawReply(sent.toStdString(), true);
        tinydb_query_result r{};
        QCOMPARE(query("select dummy from info", &r), 101);
        // The broken session fails again at once instead of hanging.
        QCOMPARE(query("select dummy from info", &r), 101);
    }

    void stalledSessionBlocksNoOther()
    {
        tinydb_h other = nullptr;
        QCOMPARE(m_fixture.login(&other), 0);
        SessionCloser closer(other);
        std::atomic<int> stalledResult{-1};
        // The blocked statement needs a thread of its own, since the call returns only when the
        // server has answered.
        std::thread stalledClient([&] {
            tinydb_query_result r{};
            stalledResult = tinydb_send_query(other, "stall", &r);
            tinydb_free_result(&r);
        });
        // Going on before the statement has reached the handler would prove nothing about other
        // sessions during a stall.
        QTRY_COMPARE(m_handler->stalled.load(), 1);
        QVERIFY(stillWorks());
        // A new login has to get through as well, not just statements on a session that was
        // already open.
        tinydb_h third = nullptr;
        QCOMPARE(m_fixture.login(&third, "ReadOnly", FixtureReaderPassword), 0);
        tinydb_close(third);
        // Still -1, so everything above was answered while the other statement was waiting and not
        // after it.
        QCOMPARE(stalledResult.load(), -1);
        m_handler->release();
        stalledClient.join();
        QCOMPARE(stalledResult.load(), 0);
    }

    // A server that stops answering with the connection left open breaks
    // the session after the statement deadline instead of holding the
    // caller for ever.
    void stalledReplyRunsIntoTheDeadline_data()
    {
        QTest::addColumn<QByteArray>("statement");
        QTest::newRow("never answers") << QByteArray("never answers");
        QTest::newRow("stops part-way") << QByteArray("stops part-way");
    }
    void stalledReplyRunsIntoTheDeadline()
    {
        QFETCH(QByteArray, statement);
        // Also shows that cleanup() has undone the short time-outs set by earlier tests.
        QCOMPARE(tinydb_statement_idle_timeout_ms(), TinyDBDefaultStatementIdleMs);
        tinydb_set_statement_idle_timeout(1000);
        QElapsedTimer clock;
        clock.start();
        tinydb_query_result r{};
        QCOMPARE(query(statement.constData(), &r), 101);
        const qint64 took = clock.elapsed();
        // The lower bound rules out an early failure and allows for coarse timers. The upper one
        // leaves a busy machine up to a second more.
        QVERIFY2(took >= 900 && took < 2000, qPrintable(QString::number(took)));
        QCOMPARE(tinydb_get_error(m_session), ETIMEDOUT);
        QCOMPARE(r.valid, 0);
        QVERIFY(r._result_data == nullptr);
    }

    // The deadline bounds the silence, not the statement: a reply that keeps
    // flowing completes however long it takes as a whole.
    void flowingReplyOutlastsTheDeadline()
    {
        tinydb_set_statement_idle_timeout(500);
        QElapsedTimer clock;
        clock.start();
        tinydb_query_result r{};
        QCOMPARE(query("trickles", &r), 0);
        ResultFreer freer(r);
        // More than twice the 500 ms limit, so a deadline counted from the start of the statement
        // would have ended it.
        QVERIFY2(clock.elapsed() > 1000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(r.rows, 2000u);
        QCOMPARE(cellBytes(r, 1999, 0), hostU32(1999));
        QVERIFY(stillWorks());
    }

    // Signals to the reading thread (a handler without SA_RESTART, so every
    // blocked receive returns EINTR) neither break the statement nor keep
    // the deadline from ending a silent one: the limit counts from the
    // last byte that arrived, not from the last interruption.
    void signalsDuringTheReply_data()
    {
        QTest::addColumn<QByteArray>("statement");
        QTest::addColumn<int>("code");
        QTest::newRow("a flowing reply completes") << QByteArray("trickles") << 0;
        QTest::newRow("a silent reply ends at the deadline") << QByteArray("never answers") << 101;
    }
    void signalsDuringTheReply()
    {
        QFETCH(QByteArray, statement);
        QFETCH(int, code);
        tinydb_set_statement_idle_timeout(1000);
        struct sigaction handler{};
        handler.sa_handler = countAlarm;
        sigemptyset(&handler.sa_mask);
        handler.sa_flags = 0;
        // The handler stays: a signal still on its way when the test ends
        // must not end the program.
        QCOMPARE(::sigaction(SIGALRM, &handler, nullptr), 0);
        g_alarms = 0;
        std::atomic<bool> done{false};
        // The signals go to this very thread, the one blocked in the receive. Sent to the process,
        // they could be delivered to some other thread.
        const pthread_t reader = ::pthread_self();
        std::thread signaller([&] {
            while (!done) {
                ::pthread_kill(reader, SIGALRM);
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
        QElapsedTimer clock;
        clock.start();
        tinydb_query_result r{};
        const int rc = query(statement.constData(), &r);
        const qint64 took = clock.elapsed();
        // The signaller is stopped and joined before the first check, because a failing check
        // returns from the slot and would destroy a thread that is still running.
        done = true;
        signaller.join();
        ResultFreer freer(r);
        QCOMPARE(rc, code);
        if (code == 0) {
            QCOMPARE(r.rows, 2000u);
            QCOMPARE(cellBytes(r, 1999, 0), hostU32(1999));
        } else {
            QCOMPARE(tinydb_get_error(m_session), ETIMEDOUT);
            QVERIFY2(took >= 900 && took < 2000, qPrintable(QString::number(took)));
        }
        // The reply was interrupted all along.
        QVERIFY2(g_alarms.load() > 20, qPrintable(QString::number(g_alarms.load())));
        // A statement that ran into the deadline leaves its session broken, so only the completed
        // one is followed by another.
        if (code == 0)
            QVERIFY(stillWorks());
    }

    // The process stopped and continued while the server takes its time
    // (Ctrl+Z and fg, a debugger attaching): the receive, which has a time-out,
    // comes back with EINTR and is made again; the answer arrives.
    void stopAndContinueWhileTheServerDelays()
    {
        std::atomic<int> rc{-1};
        // Not atomic, and it need not be: the reader writes it, and this thread looks at it only
        // after the join.
        QByteArray answer;
        std::thread reader([&] {
            tinydb_query_result r{};
            rc = query("answers late", &r);
            if (rc == 0)
                answer = cellBytes(r, 0, 0);
            tinydb_free_result(&r);
        });
        QTRY_COMPARE(m_handler->lateAnswers.load(), 1);
        // The client is waiting in its receive by now.
        QTest::qSleep(100);
        // The 100 ms wait and the 500 ms stop both fit into the server's delay of 1500 ms, so the
        // client is back in its receive before the answer is due.
        const bool stopped = stopAndContinue(500);
        // Joined before any check, since an early return would destroy a thread that is still
        // running.
        reader.join();
        QVERIFY(stopped);
        QCOMPARE(rc.load(), 0);
        QCOMPARE(answer, QByteArray("late", 5));
        QVERIFY(stillWorks());
    }

    void stopClosesEverySession()
    {
        // Uses a server of its own, because stopping the shared one would break every test that
        // follows.
        TinyDBSimFixture own;
        QVERIFY2(own.start(), own.error().c_str());
        tinydb_h a = nullptr, b = nullptr;
        QCOMPARE(own.login(&a), 0);
        SessionCloser ca(a);
        QCOMPARE(own.login(&b, "Admin", FixtureAdminPassword, false), 0);
        SessionCloser cb(b);
        // Waits until the server lists both sessions, the full one and the other, so that the stop
        // has two to close.
        QTRY_COMPARE(own.server().sessions().size(), std::size_t(2));
        own.server().stop();
        QVERIFY(own.server().sessions().empty());
        tinydb_query_result r{};
        // Both clients must find the connection gone and report 101 instead of waiting for an
        // answer.
        QCOMPARE(tinydb_send_query(a, "select dummy from info", &r), 101);
        QCOMPARE(tinydb_send_query(b, "select dummy from info", &r), 101);
        // Back to the shared server's trust file.
        tinydb_set_trust_file(m_fixture.certificateFile().c_str());
    }
};

VARDO_TEST_MAIN(TestStatements)
} // namespace tst_statements
#include "tst_statements.moc"
