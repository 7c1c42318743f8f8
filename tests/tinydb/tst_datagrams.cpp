// Update datagrams: registration at login, polling without blocking, what
// is delivered and what is dropped, and descriptors at the edges.

#include "TestMain.h"
#include "TinyDBSimFixture.h"
#include "tinydb_internal.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_datagrams {

namespace {

// Polls until a datagram is delivered or the time is up; its payload size.
std::uint32_t waitForDatagram(tinydb_h h, QByteArray *payload, std::uint32_t room = 1500,
                              int timeoutMs = 2000)
{
    QElapsedTimer timer;
    timer.start();
    payload->resize(room);
    do {
        // Set again on each pass because the call uses it both ways: the room going in, the
        // delivered size coming out, 0 when there is nothing to deliver.
        std::uint32_t size = room;
        tinydb_getupdatedata(h, payload->data(), &size);
        if (size > 0) {
            payload->resize(size);
            return size;
        }
        QThread::msleep(5);
    } while (timer.elapsed() < timeoutMs);
    // Nothing arrived in time. The loop tests the clock after polling, so even a timeout of 0
    // polls once.
    payload->clear();
    return 0;
}

// Sends bytes from a socket of our own, optionally bound to an address.
bool sendFrom(const char *fromAddress, const std::string &toAddress, std::uint16_t toPort,
              const QByteArray &bytes)
{
    const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (s < 0)
        return false;
    sockaddr_in from{};
    // The port stays 0, so the system picks a free one and the sender differs from the server's
    // socket.
    from.sin_family = AF_INET;
    inet_pton(AF_INET, fromAddress, &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(toPort);
    inet_pton(AF_INET, toAddress.c_str(), &to.sin_addr);
    // The send runs only if the bind worked; otherwise the datagram would leave from an address
    // the test did not ask for.
    const bool ok = ::bind(s, reinterpret_cast<sockaddr *>(&from), sizeof from) == 0
        && ::sendto(s, bytes.constData(), bytes.size(), 0, reinterpret_cast<sockaddr *>(&to), sizeof to)
            == bytes.size();
    ::close(s);
    return ok;
}

QByteArray be32(std::uint32_t v)
{
    // Session numbers travel in network byte order, and a registration datagram is just these four
    // bytes.
    const std::uint32_t n = htonl(v);
    return QByteArray(reinterpret_cast<const char *>(&n), 4);
}

bool isOpen(int fd)
{
    // F_GETFD merely reads the descriptor's flags and fails when the number is not open, so the
    // check changes nothing.
    return ::fcntl(fd, F_GETFD) != -1;
}

} // namespace

// One server runs for the whole class, while init() and cleanup() give each test its own
// registered session. Tests that close the session themselves set m_session to null, so cleanup()
// doesn't close it a second time.
class TestDatagrams : public QObject
{
    Q_OBJECT

private:
    TinyDBSimFixture m_fixture;
    tinydb_h m_session = nullptr;
    std::uint32_t m_id = 0;

    // Logs in and waits until the server has the registration.
    bool loginRegistered(tinydb_h *h, std::uint32_t *id)
    {
        if (m_fixture.login(h) != 0)
            return false;
        *id = tinydb_get_session_id(*h);
        // Registration is a separate datagram that may arrive after login returns. Sending before
        // the server has it would find no receiver.
        return m_fixture.server().waitForRegistration(*id, 5000).has_value();
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_fixture.start(), m_fixture.error().c_str());
    }
    void init()
    {
        QVERIFY(loginRegistered(&m_session, &m_id));
    }
    void cleanup()
    {
        tinydb_close(m_session);
        m_session = nullptr;
    }

    void logUpdate()
    {
        // The result is the number of sessions the datagram was sent to.
        QCOMPARE(m_fixture.server().emitDatagram(-3, 0x01020304, 0x0a0b0c0d, m_id), 1);
        QByteArray payload;
        QCOMPARE(waitForDatagram(m_session, &payload), 10u);
        // Ten bytes: fd is -3 as one byte, then a zero byte, then the two numbers big-endian. The
        // version byte that leads the datagram is not part of the payload.
        QCOMPARE(payload, QByteArray::fromHex("fd00010203040a0b0c0d"));
        // One call takes one datagram; nothing else waits.
        std::uint32_t size = 1500;
        char buf[1500];
        QCOMPARE(tinydb_getupdatedata(m_session, buf, &size), 0);
        QCOMPARE(size, 0u);
    }

    void toOneOrAll()
    {
        tinydb_h other = nullptr;
        std::uint32_t otherId = 0;
        QVERIFY(loginRegistered(&other, &otherId));
        SessionCloser closer(other);
        QCOMPARE(m_fixture.server().emitDatagram(1, 1, 1, otherId), 1);
        QByteArray payload;
        QCOMPARE(waitForDatagram(other, &payload), 10u);
        // Proving that nothing comes means waiting out the whole time, so 200 ms is used in place
        // of the default two seconds.
        QCOMPARE(waitForDatagram(m_session, &payload, 1500, 200), 0u);
        // Without a session number the datagram goes to every registered session, here two.
        QCOMPARE(m_fixture.server().emitDatagram(2, 2, 2), 2);
        QCOMPARE(waitForDatagram(other, &payload), 10u);
        QCOMPARE(payload.at(0), '\x02');
        QCOMPARE(waitForDatagram(m_session, &payload), 10u);
        QCOMPARE(payload.at(0), '\x02');
    }

    void whatIsDelivered_data()
    {
        QTest::addColumn<QByteArray>("datagram");
        QTest::addColumn<int>("room");
        QTest::addColumn<int>("delivered");
        // The version byte 0x16, which is 22, and 1499 payload bytes make the longest datagram
        // accepted, 1500.
        const QByteArray full = QByteArray(1, '\x16') + QByteArray(1499, 'p');
        QTest::newRow("1500 bytes into 1500") << full << 1500 << 1499;
        QTest::newRow("1500 bytes into 4096") << full << 4096 << 1499;
        // The payload alone would fit in 1499 bytes, but the room must cover the whole datagram
        // with its version byte.
        QTest::newRow("1500 bytes into 1499") << full << 1499 << 0;
        // 21 and 23 lie on either side of the accepted version 22.
        QTest::newRow("version 21") << (QByteArray(1, '\x15') + QByteArray(10, 'p')) << 1500 << 0;
        QTest::newRow("version 23") << (QByteArray(1, '\x17') + QByteArray(10, 'p')) << 1500 << 0;
        QTest::newRow("version byte only") << QByteArray(1, '\x16') << 1500 << 0;
        // 1601 bytes in all. The room of 4096 is ample, so the length itself is what gets it
        // dropped.
        QTest::newRow("longer than 1500") << (QByteArray(1, '\x16') + QByteArray(1600, 'p')) << 4096 << 0;
    }
    void whatIsDelivered()
    {
        QFETCH(QByteArray, datagram);
        QFETCH(int, room);
        QFETCH(int, delivered);
        QCOMPARE(m_fixture.server().emitRawDatagram(datagram.toStdString(), m_id), 1);
        QByteArray payload;
        QCOMPARE(waitForDatagram(m_session, &payload, static_cast<std::uint32_t>(room),
                                 delivered ? 2000 : 200),
                 std::uint32_t(delivered));
        if (delivered)
            QCOMPARE(payload, datagram.mid(1));
        // A dropped datagram is gone; the next one arrives.
        QCOMPARE(m_fixture.server().emitDatagram(9, 0, 0, m_id), 1);
        QCOMPARE(waitForDatagram(m_session, &payload), 10u);
        QCOMPARE(payload.at(0), '\x09');
    }

    void otherSendersAreNotHeard()
    {
        const auto reg = m_fixture.server().registration(m_id);
        QVERIFY(reg.has_value());
        // Well formed, with the right version and ten payload bytes, so the sender is the one
        // thing that can cause it to be dropped. It comes from the loopback address but from
        // another port than the server's.
        const QByteArray datagram = QByteArray(1, '\x16') + QByteArray::fromHex("0100000000010000000a");
        QVERIFY(sendFrom("127.0.0.1", reg->address, reg->port, datagram));
        QByteArray payload;
        QCOMPARE(waitForDatagram(m_session, &payload, 1500, 300), 0u);
        // Shows that the silence before came from filtering: the same session still hears the
        // server.
        QCOMPARE(m_fixture.server().emitDatagram(4, 0, 0, m_id), 1);
        QCOMPARE(waitForDatagram(m_session, &payload), 10u);
    }

    void registrationRules()
    {
        SimServer &server = m_fixture.server();
        // A copy, so the earlier port is still at hand after the server's entry changes.
        const SimRegistration first = *server.registration(m_id);
        const std::string host = "127.0.0.1";
        const std::uint16_t port = server.port();
        // Unknown session numbers and other peers' addresses do not count.
        QVERIFY(sendFrom("127.0.0.1", host, port, be32(m_id ^ 0x5a5a5a5a)));
        // Right session number, but from another loopback address than the one the session
        // connected from.
        QVERIFY(sendFrom("127.0.0.2", host, port, be32(m_id)));
        // Five bytes instead of four: a registration must have the exact length.
        QVERIFY(sendFrom("127.0.0.1", host, port, be32(m_id) + QByteArray(1, '\0')));
        // The server sends no refusal, so the test gives the three datagrams time to be handled
        // before it checks that the port is unchanged.
        QTest::qWait(200);
        QCOMPARE(server.registration(m_id)->port, first.port);
        QVERIFY(!server.registration(m_id ^ 0x5a5a5a5a).has_value());
        // A valid later one from the peer's address wins.
        const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
        // Done by hand instead of with sendFrom() because the test must know the sending port.
        // Binding to port 0 lets the system choose, and getsockname() then tells which one.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        QCOMPARE(::bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a), 0);
        QCOMPARE(::getsockname(s, reinterpret_cast<sockaddr *>(&a), &len), 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const QByteArray reg = be32(m_id);
        QCOMPARE(::sendto(s, reg.constData(), 4, 0, reinterpret_cast<sockaddr *>(&to), sizeof to), ssize_t(4));
        // Retried because the server handles the datagram on its own time; the entry must move to
        // the new socket's port.
        QTRY_COMPARE(server.registration(m_id)->port, ntohs(a.sin_port));
        ::close(s);
        // A session that ended has no registration left.
        tinydb_close(m_session);
        m_session = nullptr;
        QTRY_VERIFY(!server.registration(m_id).has_value());
    }

    void informationOnlyHasNoDatagrams()
    {
        tinydb_h info = nullptr;
        QCOMPARE(m_fixture.login(&info, "Admin", FixtureAdminPassword, false), 0);
        SessionCloser closer(info);
        // Two sessions are logged in, but the information-only one has no registration, so the
        // count is 1.
        QCOMPARE(m_fixture.server().emitDatagram(1, 1, 1), 1);   // only the full session
        QByteArray payload;
        QCOMPARE(waitForDatagram(info, &payload, 1500, 200), 0u);
        std::uint32_t size = 8;
        // A null session is accepted too, and size must be reset from 8 to 0.
        QCOMPARE(tinydb_getupdatedata(nullptr, payload.data(), &size), 0);
        QCOMPARE(size, 0u);
    }

    void socketAboveDescriptor1023()
    {
        rlimit limit{};
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &limit), 0);
        // Leaves room for descriptor 1500 below. That lies beyond the 1024 descriptors an fd_set
        // holds on Linux, so polling must not depend on select().
        const rlim_t wanted = 1600;
        if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < wanted)
            QSKIP("the descriptor limit cannot be raised above 1600");
        const rlimit old = limit;
        // Raises the soft limit if needed and doesn't lower one that is already higher.
        limit.rlim_cur = std::max<rlim_t>(limit.rlim_cur, wanted);
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &limit), 0);
        auto *cl = static_cast<tinydb_cl *>(m_session);
        const int high = 1500;
        // The copy refers to the same socket, so its port and the server's registration stay valid
        // after the old number is closed. Storing the new number hands it to the session, which
        // must close it in tinydb_close().
        QCOMPARE(::dup2(cl->update_sock, high), high);
        ::close(cl->update_sock);
        cl->update_sock = high;
        QCOMPARE(m_fixture.server().emitDatagram(7, 7, 7, m_id), 1);
        QByteArray payload;
        QCOMPARE(waitForDatagram(m_session, &payload), 10u);
        tinydb_close(m_session);
        m_session = nullptr;
        QVERIFY(!isOpen(high));
        ::setrlimit(RLIMIT_NOFILE, &old);
    }

    void descriptorZero_data()
    {
        QTest::addColumn<bool>("udp");
        QTest::newRow("TCP socket on 0") << false;
        QTest::newRow("UDP socket on 0") << true;
    }
    void descriptorZero()
    {
        QFETCH(bool, udp);
        // As when standard input is closed, e.g. under CI.
        const int saved = ::dup(0);
        QVERIFY(saved >= 0);
        tinydb_h h = nullptr;
        int rc = -1;
        // A new socket takes the lowest free number. Closing 0 before open() gives it to the TCP
        // socket; closing it after open() leaves it for the UDP socket made during authentication.
        if (!udp) {
            ::close(0);
            rc = m_fixture.open(&h);
        } else {
            rc = m_fixture.open(&h);
            ::close(0);
        }
        QCOMPARE(rc, 0);
        std::uint32_t rights = 0;
        QCOMPARE(tinydb_authenticate(h, "Admin", FixtureAdminPassword, &rights, nullptr, nullptr,
                                     nullptr, nullptr, FixtureDescription, true),
                 0);
        auto *cl = static_cast<tinydb_cl *>(h);
        // Confirms that the intended socket really got 0; otherwise the rest would test nothing
        // special.
        QCOMPARE(udp ? cl->update_sock : cl->sock.sock, 0);
        tinydb_query_result r{};
        // A query uses the TCP socket and the datagram below uses the UDP one, so both are
        // exercised whichever of them holds 0.
        QCOMPARE(tinydb_send_query(h, "select dummy from info", &r), 0);
        tinydb_free_result(&r);
        const std::uint32_t id = tinydb_get_session_id(h);
        QVERIFY(m_fixture.server().waitForRegistration(id, 5000).has_value());
        QCOMPARE(m_fixture.server().emitDatagram(3, 3, 3, id), 1);
        QByteArray payload;
        QCOMPARE(waitForDatagram(h, &payload), 10u);
        tinydb_close(h);
        // Descriptor 0 must be closed like any other; treating 0 as "no socket" would leave it
        // open.
        QVERIFY(!isOpen(0));
        QCOMPARE(::dup2(saved, 0), 0);
        ::close(saved);
    }
};

VARDO_TEST_MAIN(TestDatagrams)
} // namespace tst_datagrams
#include "tst_datagrams.moc"
