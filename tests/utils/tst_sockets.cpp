/*
 * Calls three helpers of the base library directly: its exception type, the range-checked
 * FD_SET_safer and the IPv4 listener sockListenIp4. Qt Test runs the private slots, and a slot
 * ending in _data supplies the rows that its namesake reads with QFETCH. The listener cases that
 * succeed use real loopback sockets on a port the system picks, so they depend on no fixed port
 * being free.
 */
#include "TestMain.h"

#include "Exception.h"
#include "IO.h"
#include "Sockets.h"

#include <arpa/inet.h>
#include <cstring>
#include <exception>
#include <netinet/in.h>
#include <sys/socket.h>
#include <type_traits>
#include <unistd.h>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_sockets {

using namespace vardo;
using namespace vardo::utils;

static_assert(!std::is_base_of_v<std::exception, Exception>,
              "handlers for standard exceptions must not catch the base library's exception");

class TestSockets : public QObject
{
    Q_OBJECT

private slots:
    void exceptionCarriesMessage()
    {
        try {
            throw Exception("boom");
        } catch (const Exception &e) {
            QCOMPARE(QString::fromStdString(e.what()), QString("boom"));
        }
    }

    void fdSetAccepts_data()
    {
        QTest::addColumn<int>("fd");
        QTest::newRow("0") << 0;
        QTest::newRow("7") << 7;
        QTest::newRow("1023") << 1023;
    }

    // Descriptor 3 is set beforehand, so comparing whole sets with one built by plain FD_SET shows
    // that fd was added and that nothing else changed. 1023 is the last bit of a 1024-bit fd_set.
    void fdSetAccepts()
    {
        QFETCH(int, fd);
        fd_set set;
        FD_ZERO(&set);
        FD_SET(3, &set);
        fd_set expected = set;
        FD_SET(fd, &expected);
        FD_SET_safer(fd, &set);
        QVERIFY(std::memcmp(&set, &expected, sizeof set) == 0);
        QVERIFY(FD_ISSET(fd, &set));
    }

    void fdSetRefuses_data()
    {
        QTest::addColumn<int>("fd");
        QTest::newRow("1024") << 1024;
        QTest::newRow("4096") << 4096;
        QTest::newRow("-1") << -1;
    }

    void fdSetRefuses()
    {
        QFETCH(int, fd);
        fd_set set;
        FD_ZERO(&set);
        FD_SET(3, &set);
        const fd_set before = set;
        // Without this flag, a call that quietly accepted 1024 or -1 would skip the handler and
        // its message check, and pass.
        bool thrown = false;
        try {
            FD_SET_safer(fd, &set);
        } catch (const Exception &e) {
            thrown = true;
            QCOMPARE(QString::fromStdString(e.what()),
                     QString("Too many open sockets/file descriptors."));
        }
        QVERIFY(thrown);
        QVERIFY(std::memcmp(&set, &before, sizeof set) == 0);
    }

    void listenOnSystemChosenPort()
    {
        // -2 is neither a descriptor nor the failure value -1, so s >= 0 proves that the call
        // stored a new one.
        SOCKET s = -2;
        uint16 port = 0;
        QVERIFY(sockListenIp4(s, htonl(INADDR_LOOPBACK), 0, &port, 4));
        QVERIFY(s >= 0);
        QVERIFY(port != 0);

        // The reported port is in host order: a client reaches it.
        const int client = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(port);
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // One thread can play both sides: the kernel completes the connection into the listen
        // backlog, so connect() returns before accept() is called.
        QCOMPARE(::connect(client, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
        const int accepted = ::accept(s, nullptr, nullptr);
        QVERIFY(accepted >= 0);
        QCOMPARE(::send(client, "x", 1, 0), ssize_t(1));
        char c = 0;
        QCOMPARE(::recv(accepted, &c, 1, 0), ssize_t(1));
        QCOMPARE(c, 'x');
        closesocket(accepted);
        closesocket(client);

        // The port is busy while s listens: a second listener fails with -1.
        SOCKET second = 0;
        QVERIFY(!sockListenIp4(second, htonl(INADDR_LOOPBACK), port, nullptr, 4));
        QCOMPARE(second, -1);
        closesocket(s);
    }

    void listenWithoutPortReport()
    {
        SOCKET s = -2;
        // With a null port pointer nothing is reported back, so getsockname() is asked for the
        // bound address instead.
        QVERIFY(sockListenIp4(s, htonl(INADDR_LOOPBACK), 0, nullptr, 1));
        QVERIFY(s >= 0);
        sockaddr_in bound{};
        socklen_t len = sizeof bound;
        QCOMPARE(getsockname(s, reinterpret_cast<sockaddr *>(&bound), &len), 0);
        QCOMPARE(bound.sin_addr.s_addr, htonl(INADDR_LOOPBACK));
        closesocket(s);
    }

    void listenOnForeignAddressFails()
    {
        // 192.0.2.1 (documentation range) is not an address of this host.
        SOCKET s = 0;
        // s starts at 0, so finding -1 afterwards proves that the failing call wrote it.
        QVERIFY(!sockListenIp4(s, inet_addr("192.0.2.1"), 0, nullptr, 1));
        QCOMPARE(s, -1);
    }
};

VARDO_TEST_MAIN(TestSockets)
} // namespace tst_sockets
#include "tst_sockets.moc"
