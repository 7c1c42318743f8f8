// The TLS set-up: the server certificate must verify against the trust
// file and carry the expected name, TLS 1.2 at least, and a failed set-up
// leaves no handle and no socket behind.

#include "SimCertificate.h"
#include "TestMain.h"
#include "TinyDBSimFixture.h"

#include <QFile>

#include <arpa/inet.h>
#include <fcntl.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_tls {

namespace {

// Connects to the port and runs the set-up; rc, and whether the socket
// the set-up was given is gone afterwards.
int setUp(const std::string &port, const char *serverName, bool *socketClosed,
          tinydb_h *handleOut = nullptr)
{
    int sock = -1, err = 0;
    // A failed connect returns -1, which no test expects, and leaves *socketClosed as the caller
    // initialised it.
    if (tinydb_connect("127.0.0.1", port.c_str(), &sock, &err) != 0)
        return -1;
    // The local port identifies the connection. The descriptor number can't do that afterwards,
    // because once the socket is closed the number may be given to another one.
    sockaddr_in local{};
    socklen_t len = sizeof local;
    ::getsockname(sock, reinterpret_cast<sockaddr *>(&local), &len);
    // The handle starts as a non-null dummy, so the check after a failure proves that the set-up
    // itself wrote null and didn't just leave the variable alone.
    tinydb_h h = reinterpret_cast<tinydb_h>(1);
    const int rc = tinydb_initsession(&h, sock, &err, serverName);
    // Closed, or the number now belongs to some other socket.
    sockaddr_in now{};
    // getsockname() writes the real length back into len, so it is set again before the second
    // call. The result is taken before any tinydb_close() below, so that closing a good session
    // can't influence it.
    len = sizeof now;
    *socketClosed = ::fcntl(sock, F_GETFD) == -1
        || ::getsockname(sock, reinterpret_cast<sockaddr *>(&now), &len) != 0
        || now.sin_port != local.sin_port;
    // With handleOut the caller takes over the handle and has to close it; the null check after a
    // failure is then skipped too. Without it, a good session ends here.
    if (handleOut)
        *handleOut = h;
    else if (rc == 0)
        tinydb_close(h);
    else if (h != nullptr)
        return -2;   // a failed set-up must leave no handle
    return rc;
}

} // namespace

// The tests run setUp() and compare its code, 0 for an accepted server and 103 for a refused one,
// together with the state of the socket.
class TestTls : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test function and each data row, even when a check has returned early, so
    // the short timeout of handshakeTimesOut() can't leak into another test.
    void cleanup() { tinydb_set_timeouts(0, 0); }

    void verifiedNames_data()
    {
        QTest::addColumn<QStringList>("dns");
        QTest::addColumn<QStringList>("ips");
        QTest::addColumn<QByteArray>("serverName");
        QTest::addColumn<int>("code");
        // Holds only the DNS name; the IP addresses of the certificate come from each row's own
        // column.
        const QStringList both = {"localhost"};
        QTest::newRow("host name") << both << QStringList{"127.0.0.1"} << QByteArray("localhost") << 0;
        QTest::newRow("IP literal") << both << QStringList{"127.0.0.1"} << QByteArray("127.0.0.1") << 0;
        QTest::newRow("other host name") << QStringList{"other.test"} << QStringList{"127.0.0.1"}
                                         << QByteArray("localhost") << 103;
        // An IP literal has to match an IP entry. The certificate still names localhost here, and
        // that doesn't help: the result is 103.
        QTest::newRow("IP not in the certificate") << both << QStringList{} << QByteArray("127.0.0.1") << 103;
        QTest::newRow("other IP") << both << QStringList{"127.0.0.2"} << QByteArray("127.0.0.1") << 103;
        // A default QByteArray is null, not just empty, and verifiedNames() turns that into a null
        // server name.
        QTest::newRow("no server name") << both << QStringList{"127.0.0.1"} << QByteArray() << 103;
    }
    void verifiedNames()
    {
        QFETCH(QStringList, dns);
        QFETCH(QStringList, ips);
        QFETCH(QByteArray, serverName);
        QFETCH(int, code);
        TinyDBSimFixture::Options o;
        // Both lists are emptied first, so the certificate carries exactly the names of the row
        // and no defaults beside them.
        o.dnsNames.clear();
        o.ipAddresses.clear();
        for (const QString &d : dns)
            o.dnsNames.push_back(d.toStdString());
        for (const QString &i : ips)
            o.ipAddresses.push_back(i.toStdString());
        TinyDBSimFixture fixture(o);
        QVERIFY2(fixture.start(), fixture.error().c_str());
        bool closed = false;
        QCOMPARE(setUp(fixture.portText(), serverName.isNull() ? nullptr : serverName.constData(), &closed),
                 code);
        // The socket must survive exactly when the set-up succeeds; with any other code it must be
        // gone.
        QCOMPARE(closed, code != 0);
    }

    void trustFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("not set") << "unset";
        QTest::newRow("missing file") << "missing";
        QTest::newRow("not a certificate") << "garbage";
        QTest::newRow("another certificate") << "other";
        QTest::newRow("unreadable") << "unreadable";
    }
    void trustFile()
    {
        QFETCH(QString, kind);
        TinyDBSimFixture fixture;
        QVERIFY2(fixture.start(), fixture.error().c_str());
        // The trust file is chosen after start(), so the setting made in these branches is the
        // last one before the set-up runs.
        const std::string dir = fixture.folder();
        if (kind == "unset") {
            tinydb_set_trust_file(nullptr);
        } else if (kind == "missing") {
            tinydb_set_trust_file((dir + "/nowhere.crt").c_str());
        } else if (kind == "garbage") {
            QFile f(QString::fromStdString(dir + "/garbage.crt"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The frame lines are there but no certificate is between them, so the file opens and
            // reads well and still gives nothing to trust.
            f.write("-----BEGIN CERTIFICATE-----\nAAAA\n-----END CERTIFICATE-----\n");
            f.close();
            tinydb_set_trust_file((dir + "/garbage.crt").c_str());
        } else if (kind == "other") {
            // Same names, same subject, but a different key and signature.
            QVERIFY(SimCertificate::create(dir + "/other.crt", dir + "/other.key", {"localhost"},
                                           {"127.0.0.1"}));
            tinydb_set_trust_file((dir + "/other.crt").c_str());
        } else {
            // Mode 0 doesn't keep root out: the copy would load, the set-up would succeed and the
            // expected 103 would not come.
            if (::geteuid() == 0)
                QSKIP("root reads every file");
            // This is a copy of the right certificate, so the missing read permission is the only
            // possible reason for a refusal.
            const std::string copy = dir + "/locked.crt";
            QVERIFY(QFile::copy(QString::fromStdString(fixture.certificateFile()),
                                QString::fromStdString(copy)));
            ::chmod(copy.c_str(), 0);
            tinydb_set_trust_file(copy.c_str());
        }
        // All five kinds must end in the same code. The second set-up below, against the same
        // running server, shows that the refusal came from the trust file alone.
        bool closed = false;
        QCOMPARE(setUp(fixture.portText(), "localhost", &closed), 103);
        QVERIFY(closed);
        // The same server with the right trust file is fine.
        tinydb_set_trust_file(fixture.certificateFile().c_str());
        QCOMPARE(setUp(fixture.portText(), "localhost", &closed), 0);
    }

    void oldProtocolRefused()
    {
        TinyDBSimFixture::Options o;
        // The server offers TLS 1.1 at most, while names and trust file stay as in a successful
        // run, so only the protocol version can cause the refusal.
        o.testMaxTlsVersion = TLS1_1_VERSION;
        TinyDBSimFixture fixture(o);
        QVERIFY2(fixture.start(), fixture.error().c_str());
        bool closed = false;
        QCOMPARE(setUp(fixture.portText(), "localhost", &closed), 103);
        QVERIFY(closed);
    }

    void negotiatesNoCompressionAndModernTls()
    {
        TinyDBSimFixture fixture;
        QVERIFY2(fixture.start(), fixture.error().c_str());
        bool closed = false;
        tinydb_h h = nullptr;
        QCOMPARE(setUp(fixture.portText(), "localhost", &closed, &h), 0);
        // Declared after the fixture and therefore destroyed before it, while the server object
        // still exists.
        SessionCloser closer(h);
        SSL *ssl = static_cast<tinydb_cl *>(h)->sock.ssl;
        // SSL_version() gives the negotiated version, and the comparison lets TLS 1.3 pass as
        // well.
        QVERIFY(SSL_version(ssl) >= TLS1_2_VERSION);
        QVERIFY(SSL_get_current_compression(ssl) == nullptr);
    }

    void handshakeTimesOut()
    {
        // A peer that accepts the connection and never answers.
        const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
        // sin_port stays 0, so bind() picks a free port; getsockname() then writes that port into
        // the same structure, from which setUp() gets it.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        QCOMPARE(::bind(listener, reinterpret_cast<sockaddr *>(&a), sizeof a), 0);
        // The kernel completes connections waiting in the backlog without any accept() call, so
        // the connect succeeds and only the handshake is left waiting.
        QCOMPARE(::listen(listener, 4), 0);
        QCOMPARE(::getsockname(listener, reinterpret_cast<sockaddr *>(&a), &len), 0);
        TinyDBSimFixture fixture;   // for a trust file
        QVERIFY2(fixture.start(), fixture.error().c_str());
        tinydb_set_timeouts(0, 300);
        QElapsedTimer timer;
        timer.start();
        bool closed = false;
        QCOMPARE(setUp(std::to_string(ntohs(a.sin_port)), "localhost", &closed), 103);
        QVERIFY(closed);
        // The bound only tells a limited wait from an endless one; it doesn't measure the timeout
        // itself.
        QVERIFY(timer.elapsed() < 5000);
        ::close(listener);
    }
};

VARDO_TEST_MAIN(TestTls)
} // namespace tst_tls
#include "tst_tls.moc"
