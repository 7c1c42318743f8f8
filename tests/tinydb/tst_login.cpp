// The login exchange against the in-process stand-in server: full and
// information-only sessions, what goes on the wire, and how every broken
// step is reported.

#include "TestMain.h"
#include "TinyDBSimFixture.h"
#include "tinydb_internal.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_login {

} // namespace tst_login
// The data tables store this type in a QVariant-like column and need it registered. The macro has
// to stand at global scope, which is why the file's namespace is closed before it and opened again
// after it.
Q_DECLARE_METATYPE(SimLoginStep)
namespace tst_login {

namespace {

// Shared by the whole program and never reset by the fixture, so a test that compares it must
// first set it to 0.
int g_resolverCalls = 0;

// Stands in for the name look-up, so no test depends on a real name server. It knows one name,
// "sim.test", and reports failure for others with -1.
int countingResolver(const char *host, in_addr *address)
{
    ++g_resolverCalls;
    if (std::strcmp(host, "sim.test") == 0)
        return inet_pton(AF_INET, "127.0.0.1", address) == 1 ? 0 : -1;
    return -1;
}

} // namespace

// One server serves all the tests. A test changes its behaviour through hooks, logs in, and then
// compares what the client returned with what the server recorded. The newest record is
// logins().back(), so a check on it must come before another login.
class TestLogin : public QObject
{
    Q_OBJECT

private:
    TinyDBSimFixture m_fixture;

private slots:
    // If the server does not start, Qt Test skips the test functions, so none of them has to check
    // for it.
    void initTestCase()
    {
        QVERIFY2(m_fixture.start(), m_fixture.error().c_str());
    }
    void init() { m_fixture.server().resetHooks(); }
    // Runs after each data row, also when a check failed and left the test early. The resolver and
    // the time limits belong to the client library, not to a handle, so without this a limit of
    // 400 ms would carry over into the next test.
    void cleanup()
    {
        m_fixture.server().resetHooks();
        tinydb_set_resolver(nullptr);
        tinydb_set_timeouts(0, 0);
    }

    void fullLogin_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<uint>("rights");
        QTest::newRow("admin") << "Admin" << FixtureAdminPassword << 3u;
        QTest::newRow("read-only") << "ReadOnly" << FixtureReaderPassword << 1u;
    }
    void fullLogin()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(uint, rights);
        tinydb_h h = nullptr;
        QCOMPARE(m_fixture.open(&h), 0);
        // A failed QCOMPARE returns from the function at once, so the handle goes to its closer
        // before the next check.
        SessionCloser closer(h);
        // Neither data row expects 99, so the final value must have been written by the call.
        std::uint32_t gotRights = 99;
        std::uint8_t version = 0;
        std::uint16_t app = 0, major = 0, minor = 0;
        QCOMPARE(tinydb_authenticate(h, user.toUtf8().constData(), password.toUtf8().constData(),
                                     &gotRights, &version, &app, &major, &minor,
                                     FixtureDescription, true),
                 0);
        QCOMPARE(gotRights, rights);
        QCOMPARE(version, TinyDBProtocolVersion);
        QCOMPARE(app, 2);
        QCOMPARE(major, 6);
        QCOMPARE(minor, 1);
        const std::uint32_t id = tinydb_get_session_id(h);
        QVERIFY(id != 0);
        const SimLoginRecord last = m_fixture.server().logins().back();
        // This is 0x01 with the top bit set; the information-only login below sends plain 0x01.
        QCOMPARE(last.method, 0x81);
        QCOMPARE(last.session, id);
        QVERIFY(last.accepted);
        QCOMPARE(last.user, user.toStdString());
        // The server learns of the update connection separately from the login, so the test waits
        // for it, up to five seconds, instead of looking once.
        const auto reg = m_fixture.server().waitForRegistration(id, 5000);
        QVERIFY(reg.has_value());
        QCOMPARE(reg->address, std::string("127.0.0.1"));
        // The public interface does not show this socket, hence the cast to the internal
        // structure.
        QVERIFY(static_cast<tinydb_cl *>(h)->update_sock >= 0);
    }

    void identityIsConfigurable()
    {
        // The three numbers differ from each other and from the 2, 6 and 1 of the full login, so
        // neither swapped nor fixed values would pass.
        m_fixture.server().setIdentity({3, 7, 12});
        tinydb_h h = nullptr;
        QCOMPARE(m_fixture.open(&h), 0);
        SessionCloser closer(h);
        std::uint32_t rights = 0;
        std::uint8_t version = 0;
        std::uint16_t app = 0, major = 0, minor = 0;
        QCOMPARE(tinydb_authenticate(h, "Admin", FixtureAdminPassword, &rights, &version, &app, &major,
                                     &minor, FixtureDescription, true),
                 0);
        QCOMPARE(app, 3);
        QCOMPARE(major, 7);
        QCOMPARE(minor, 12);
        QCOMPARE(version, TinyDBProtocolVersion);
    }

    // The first session is still open when the second logs in, so both numbers are in use at the
    // same time.
    void sessionNumbersDiffer()
    {
        tinydb_h a = nullptr, b = nullptr;
        QCOMPARE(m_fixture.login(&a), 0);
        SessionCloser ca(a);
        QCOMPARE(m_fixture.login(&b), 0);
        SessionCloser cb(b);
        QVERIFY(tinydb_get_session_id(a) != tinydb_get_session_id(b));
    }

    void informationOnlyLogin()
    {
        tinydb_h h = nullptr;
        // The last argument selects the information-only form. It ends without a session number,
        // which reads as 0, and without an update socket, which reads as -1.
        QCOMPARE(m_fixture.login(&h, "ReadOnly", FixtureReaderPassword, false), 0);
        SessionCloser closer(h);
        QCOMPARE(tinydb_get_session_id(h), 0u);
        QCOMPARE(static_cast<tinydb_cl *>(h)->update_sock, -1);
        QCOMPARE(m_fixture.server().logins().back().method, 0x01);
        // The handle stays open and carries statements.
        tinydb_query_result r{};
        QCOMPARE(tinydb_send_query(h, "select dummy from info", &r), 0);
        tinydb_free_result(&r);
    }

    void noUpdatesRequested()
    {
        tinydb_h h = nullptr;
        QCOMPARE(m_fixture.open(&h), 0);
        SessionCloser closer(h);
        std::uint32_t rights = 0;
        // False here only drops the update connection; the session still gets its number, unlike
        // in the information-only login. The null pointers show that the caller may leave out
        // version, application and revision numbers.
        QCOMPARE(tinydb_authenticate(h, "Admin", FixtureAdminPassword, &rights, nullptr, nullptr,
                                     nullptr, nullptr, FixtureDescription, false),
                 0);
        QVERIFY(tinydb_get_session_id(h) != 0);
        QCOMPARE(static_cast<tinydb_cl *>(h)->update_sock, -1);
    }

    void refusedCredentials_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::newRow("wrong password") << "Admin" << "guess";
        QTest::newRow("unknown user") << "Nobody" << FixtureAdminPassword;
        // Both the name and the password exist, but not together, so the pair has to be checked
        // and not each part by itself.
        QTest::newRow("other user's password") << "ReadOnly" << FixtureAdminPassword;
        QTest::newRow("empty password") << "Admin" << "";
    }
    void refusedCredentials()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        tinydb_h h = nullptr;
        // The call fails, yet it leaves an open handle behind that must still be closed.
        QCOMPARE(m_fixture.login(&h, user.toUtf8().constData(), password.toUtf8().constData()), 702);
        SessionCloser closer(h);
        QVERIFY(h != nullptr);   // the caller still owns the handle
        QVERIFY(!m_fixture.server().logins().back().accepted);
    }

    void credentialLengthLimit_data()
    {
        QTest::addColumn<int>("userLength");
        QTest::addColumn<bool>("read");
        QTest::newRow("1023 characters") << 1023 << true;
        QTest::newRow("1024 characters") << 1024 << false;
    }
    void credentialLengthLimit()
    {
        QFETCH(int, userLength);
        QFETCH(bool, read);
        // Both rows end in 702, so the return code cannot tell them apart. Only the number of
        // logins the server recorded shows whether it read the credentials; 1023 characters and
        // the NUL make 1024 bytes.
        const std::size_t before = m_fixture.server().logins().size();
        const QByteArray user(userLength, 'u');
        tinydb_h h = nullptr;
        QCOMPARE(m_fixture.login(&h, user.constData(), FixtureAdminPassword), 702);
        SessionCloser closer(h);
        // Within the limit the credentials are checked; beyond it the
        // server drops the connection without reading them as a login.
        QCOMPARE(m_fixture.server().logins().size(), before + (read ? 1 : 0));
    }

    void absentPasswordIsEmptyText()
    {
        tinydb_h h = nullptr;
        QCOMPARE(m_fixture.login(&h, "Admin", nullptr), 702);
        SessionCloser closer(h);
        const SimLoginRecord last = m_fixture.server().logins().back();
        // The recorded length counts the NUL, so 1 means that an empty text was sent for the null
        // pointer.
        QCOMPARE(last.passwordLength, 1u);
        QCOMPARE(last.user, std::string("Admin"));
    }

    // The description travels in a field of 32 bytes. Longer text is cut to 31 characters so that
    // a NUL always ends it, and shorter text is filled up with NULs: 40 characters become 31 and
    // one NUL.
    void description_data()
    {
        QTest::addColumn<QByteArray>("given");
        QTest::addColumn<QByteArray>("sent");
        const QByteArray forty(40, 'x');
        QTest::newRow("40 characters") << forty << (QByteArray(31, 'x') + QByteArray(1, '\0'));
        QTest::newRow("empty") << QByteArray("") << QByteArray(32, '\0');
        QTest::newRow("31 characters") << QByteArray(31, 'y') << (QByteArray(31, 'y') + QByteArray(1, '\0'));
        // The 19 is the length of FixtureDescription and leaves 13 NULs; it has to change together
        // with that text.
        QTest::newRow("usual") << QByteArray(FixtureDescription)
                               << (QByteArray(FixtureDescription) + QByteArray(32 - 19, '\0'));
    }
    void description()
    {
        QFETCH(QByteArray, given);
        QFETCH(QByteArray, sent);
        tinydb_h h = nullptr;
        QCOMPARE(m_fixture.open(&h), 0);
        SessionCloser closer(h);
        std::uint32_t rights = 0;
        QCOMPARE(tinydb_authenticate(h, "Admin", FixtureAdminPassword, &rights, nullptr, nullptr,
                                     nullptr, nullptr, given.constData(), false),
                 0);
        const std::string got = m_fixture.server().logins().back().description;
        // Built from pointer and size, because the padding NULs would end a plain C string too
        // early.
        QCOMPARE(QByteArray(got.data(), qsizetype(got.size())), sent);
    }

    void methodList_data()
    {
        QTest::addColumn<QByteArray>("methods");
        QTest::addColumn<int>("code");
        // The list ends with a 0 byte, so the arrays are given explicit lengths. Method 1 is the
        // plain one, and the client must find it at any position: in 2, 3, 1, 0 it comes third.
        QTest::newRow("sasl and ssl only") << QByteArray("\x02\x03\x00", 3) << 702;
        QTest::newRow("none") << QByteArray("\x00", 1) << 702;
        QTest::newRow("plain after others") << QByteArray("\x02\x03\x01\x00", 4) << 0;
        QTest::newRow("plain only") << QByteArray("\x01\x00", 2) << 0;
    }
    void methodList()
    {
        QFETCH(QByteArray, methods);
        QFETCH(int, code);
        m_fixture.server().setMethodList(std::vector<std::uint8_t>(methods.begin(), methods.end()));
        const std::size_t before = m_fixture.server().logins().size();
        tinydb_h h = nullptr;
        QCOMPARE(m_fixture.login(&h), code);
        SessionCloser closer(h);
        // Without plain the client never sends credentials.
        QCOMPARE(m_fixture.server().logins().size(), before + (code == 0 ? 1 : 0));
    }

    // One row for each point at which the server can hang up. The code depends on the step: a loss
    // at the method list, credential status, rights word or finish status is reported as 702, at
    // the others as 101. Callers can tell these apart, so a changed code here is a change of
    // behaviour.
    void closedBeforeStep_data()
    {
        QTest::addColumn<SimLoginStep>("step");
        QTest::addColumn<int>("code");
        QTest::newRow("method list") << SimLoginStep::Methods << 702;
        QTest::newRow("method status") << SimLoginStep::MethodStatus << 101;
        QTest::newRow("credential status") << SimLoginStep::CredentialStatus << 702;
        QTest::newRow("rights word") << SimLoginStep::Rights << 702;
        QTest::newRow("version") << SimLoginStep::Version << 101;
        QTest::newRow("port") << SimLoginStep::Port << 101;
        QTest::newRow("application id") << SimLoginStep::ApplicationId << 101;
        QTest::newRow("major") << SimLoginStep::Major << 101;
        QTest::newRow("minor") << SimLoginStep::Minor << 101;
        QTest::newRow("finish status") << SimLoginStep::FinishStatus << 702;
        QTest::newRow("session number") << SimLoginStep::SessionNumber << 101;
    }
    void closedBeforeStep()
    {
        QFETCH(SimLoginStep, step);
        QFETCH(int, code);
        m_fixture.server().setCloseBefore(step);
        tinydb_h h = nullptr;
        QCOMPARE(m_fixture.login(&h), code);
        SessionCloser closer(h);
        // Whichever code the login returned, the handle must also keep a system error for the lost
        // connection.
        QVERIFY(tinydb_get_error(h) != 0);
    }

    // Status 2 refuses at all three steps, but the steps differ in strictness. For the method, the
    // values 3 and 7 let the login go on, while 3 in place of the credential status still ends in
    // 702.
    void stepStatus_data()
    {
        QTest::addColumn<SimLoginStep>("step");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("code");
        QTest::newRow("method refused") << SimLoginStep::MethodStatus << 2 << 101;
        QTest::newRow("method go") << SimLoginStep::MethodStatus << 3 << 0;
        QTest::newRow("method other value") << SimLoginStep::MethodStatus << 7 << 0;
        QTest::newRow("credentials refused") << SimLoginStep::CredentialStatus << 2 << 702;
        QTest::newRow("credentials go") << SimLoginStep::CredentialStatus << 3 << 702;
        QTest::newRow("finish refused") << SimLoginStep::FinishStatus << 2 << 702;
    }
    void stepStatus()
    {
        QFETCH(SimLoginStep, step);
        QFETCH(int, status);
        QFETCH(int, code);
        m_fixture.server().setStepStatus(step, static_cast<std::uint8_t>(status));
        tinydb_h h = nullptr;
        QCOMPARE(m_fixture.login(&h), code);
        SessionCloser closer(h);
    }

    void version_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("code");
        // Both neighbours of 22 are refused, so the version must match exactly; a newer server is
        // no more welcome than an older one.
        QTest::newRow("21") << 21 << 700;
        QTest::newRow("23") << 23 << 700;
        QTest::newRow("22") << 22 << 0;
    }
    void version()
    {
        QFETCH(int, version);
        QFETCH(int, code);
        m_fixture.server().setVersion(static_cast<std::uint8_t>(version));
        tinydb_h h = nullptr;
        QCOMPARE(m_fixture.open(&h), 0);
        SessionCloser closer(h);
        std::uint32_t rights = 0;
        std::uint8_t got = 0;
        QCOMPARE(tinydb_authenticate(h, "Admin", FixtureAdminPassword, &rights, &got, nullptr,
                                     nullptr, nullptr, FixtureDescription, true),
                 code);
        // The credentials were accepted before the version was compared.
        QVERIFY(m_fixture.server().logins().back().accepted);
        // On a mismatch the caller's variable keeps its initial 0; the server's version is not
        // handed out.
        QCOMPARE(got, code == 0 ? TinyDBProtocolVersion : 0);
    }

    void loginTimesOut()
    {
        // The second value limits the login, in milliseconds. The server then goes silent after
        // accepting the credentials, so only this limit can end the wait.
        tinydb_set_timeouts(0, 400);
        m_fixture.server().setStallBefore(SimLoginStep::Version);
        QElapsedTimer timer;
        timer.start();
        tinydb_h h = nullptr;
        QCOMPARE(m_fixture.login(&h), 101);
        SessionCloser closer(h);
        QCOMPARE(tinydb_get_error(h), ETIMEDOUT);
        // Far above the 400 ms, so a slow machine does not fail the test, but low enough to notice
        // a login that hangs.
        QVERIFY(timer.elapsed() < 5000);
    }

    void statementsHaveNoTimeOut()
    {
        // The login's deadline is over once the login is.
        tinydb_set_timeouts(0, 300);
        tinydb_h h = nullptr;
        QCOMPARE(m_fixture.login(&h), 0);
        SessionCloser closer(h);
        // Waits past the 300 ms, so a deadline still counting from the login would break the
        // statement that follows.
        QTest::qWait(500);
        tinydb_query_result r{};
        QCOMPARE(tinydb_send_query(h, "select dummy from info", &r), 0);
        tinydb_free_result(&r);
    }

    void dottedHostNeedsNoLookUp()
    {
        g_resolverCalls = 0;
        // The resolver is installed before the dotted address is tried, so a count of 0 proves
        // that it was passed over. The second connection, by name, proves that it was in place and
        // is called once.
        tinydb_set_resolver(countingResolver);
        int sock = -1, err = 0;
        // This yields a bare socket and no handle, so the test closes it itself.
        QCOMPARE(tinydb_connect("127.0.0.1", m_fixture.portText().c_str(), &sock, &err), 0);
        QVERIFY(sock >= 0);
        ::close(sock);
        QCOMPARE(g_resolverCalls, 0);
        QCOMPARE(tinydb_connect("sim.test", m_fixture.portText().c_str(), &sock, &err), 0);
        QCOMPARE(g_resolverCalls, 1);
        ::close(sock);
    }

    void connectFailures_data()
    {
        QTest::addColumn<QByteArray>("host");
        QTest::addColumn<QByteArray>("port");
        QTest::addColumn<int>("syserr");
        // The null array is a marker for the fixture's real port, filled in by the test. It is not
        // the same as the empty text in the row "port empty", which is passed on as it is.
        QTest::newRow("name not found") << QByteArray("nowhere.test") << QByteArray() << 99;
        QTest::newRow("port 0") << QByteArray("127.0.0.1") << QByteArray("0") << int(EINVAL);
        QTest::newRow("port 65536") << QByteArray("127.0.0.1") << QByteArray("65536") << int(EINVAL);
        // Cut to 16 bits, 70000 would become 4464, a port that looks valid. The range therefore
        // has to be checked before the number is narrowed; in the same way 65536 would become 0
        // and -1 would become 65535.
        QTest::newRow("port 70000") << QByteArray("127.0.0.1") << QByteArray("70000") << int(EINVAL);
        QTest::newRow("port -1") << QByteArray("127.0.0.1") << QByteArray("-1") << int(EINVAL);
        QTest::newRow("port text") << QByteArray("127.0.0.1") << QByteArray("http") << int(EINVAL);
        QTest::newRow("port empty") << QByteArray("127.0.0.1") << QByteArray("") << int(EINVAL);
        QTest::newRow("refused") << QByteArray("127.0.0.1") << QByteArray("refused") << int(ECONNREFUSED);
    }
    void connectFailures()
    {
        QFETCH(QByteArray, host);
        QFETCH(QByteArray, port);
        QFETCH(int, syserr);
        tinydb_set_resolver(countingResolver);
        // isNull, not isEmpty: the latter would also replace the empty port text and lose that
        // case.
        if (port.isNull())
            port = QByteArray::fromStdString(m_fixture.portText());
        if (port == "refused") {
            // A port nobody listens on: bind one and let it go again.
            const int s = ::socket(AF_INET, SOCK_STREAM, 0);
            // The zeroed port asks the system to choose a free one, and getsockname then tells
            // which it was. As listen is never called and the socket is closed, a connection to
            // that port is refused.
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            socklen_t len = sizeof a;
            QCOMPARE(::bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a), 0);
            QCOMPARE(::getsockname(s, reinterpret_cast<sockaddr *>(&a), &len), 0);
            port = QByteArray::number(ntohs(a.sin_port));
            ::close(s);
        }
        // Starts with a value that is not -1, so the check below proves that a failed connect
        // overwrites it and leaves no stale socket number.
        int sock = 12345;
        int err = 0;
        QCOMPARE(tinydb_connect(host.constData(), port.constData(), &sock, &err), 101);
        QCOMPARE(sock, -1);
        QCOMPARE(err, syserr);
    }

    // The calls accept a null handle, each with its own answer: error 1, a close that succeeds,
    // and a refused login. Cleaning up after a failed open therefore needs no test for null.
    void nullHandle()
    {
        QCOMPARE(tinydb_get_error(nullptr), 1);
        QCOMPARE(tinydb_close(nullptr), 0);
        QCOMPARE(tinydb_authenticate(nullptr, "Admin", "x", nullptr, nullptr, nullptr, nullptr,
                                     nullptr, "", false),
                 702);
    }
};

VARDO_TEST_MAIN(TestLogin)
} // namespace tst_login
#include "tst_login.moc"
