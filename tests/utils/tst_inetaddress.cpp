/*
 * Checks the IPv4 and IPv6 address classes: their text, the parsing of literals, byte order,
 * lookups in both directions and copying. Lookups pass through an installable resolver, so each
 * test function runs against a fake one with in-memory tables, which init() installs afresh and
 * cleanup() removes. The fake counts its calls, and the tests compare that count to show when an
 * address object asks the resolver and when it answers from what it already holds. Failures arrive
 * as exceptions whose wording is compared literally. The last test drops the fake and relies on
 * the machine's own name service.
 */
#include "TestMain.h"

#include "CantResolveException.h"
#include "Inet4Address.h"
#include "Inet6Address.h"
#include "InetResolver.h"

#include <arpa/inet.h>
#include <cstring>
#include <map>
#include <sstream>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_inetaddress {

using namespace vardo::utils;

namespace {

// Takes a valid IPv6 literal and gives its sixteen bytes in network order, which is the form the
// address class and the fake exchange.
in6_addr v6(const char *text)
{
    in6_addr a{};
    inet_pton(AF_INET6, text, &a);
    return a;
}

// A resolver with fixed answers that counts what it is asked.
class FakeResolver : public InetResolver
{
public:
    std::map<std::string, vardo::ipaddr> forward4;
    std::map<std::string, std::string> forward6; // name to address text
    std::map<vardo::ipaddr, std::string> names4;
    // in6_addr has no ordering to serve as a map key, so the text stands in for it. A key must be
    // spelled as inet_ntop writes it, "fe80::1" and not "fe80:0:0:0:0:0:0:1", or reverse6() won't
    // find it.
    std::map<std::string, std::string> names6; // address text to name
    // Goes up on failed lookups as well as on successful ones, in both directions and for both
    // address families.
    int calls = 0;

    bool resolve4(const std::string &name, vardo::ipaddr &address, std::string &error) override
    {
        ++calls;
        const auto it = forward4.find(name);
        if (it == forward4.end()) {
            error = "Unknown host";
            return false;
        }
        // The error text is filled in although the lookup succeeds. forwardFailures() needs it: it
        // expects this text in the message for a name that resolves to 255.255.255.255.
        error = "Resolver Error 0 (no error)";
        address = it->second;
        return true;
    }
    bool resolve6(const std::string &name, in6_addr &address, std::string &error) override
    {
        ++calls;
        const auto it = forward6.find(name);
        if (it == forward6.end()) {
            error = "Unknown host";
            return false;
        }
        address = v6(it->second.c_str());
        return true;
    }
    bool reverse4(vardo::ipaddr address, std::string &name, std::string &error) override
    {
        ++calls;
        const auto it = names4.find(address);
        if (it == names4.end()) {
            error = "Name or service not known";
            return false;
        }
        name = it->second;
        return true;
    }
    bool reverse6(const in6_addr &address, std::string &name, std::string &error) override
    {
        ++calls;
        // The longest IPv6 text takes 46 characters with its terminator, so inet_ntop can't run
        // out of room here.
        char text[100];
        inet_ntop(AF_INET6, &address, text, sizeof text);
        const auto it = names6.find(text);
        if (it == names6.end()) {
            error = "Unknown host";
            return false;
        }
        name = it->second;
        return true;
    }
};

// Turns the message into a QString, so that QCOMPARE can set it against a literal and print both
// texts when they differ.
QString message(const CantResolveException &e)
{
    return QString::fromStdString(e.what());
}

} // namespace

class TestInetAddress : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void text_data();
    void text();
    void streamFormatting();
    void networkOrder();
    void isAddress_data();
    void isAddress();

    void literalWithoutLookup_data();
    void literalWithoutLookup();
    void digitsThatAreNoAddress_data();
    void digitsThatAreNoAddress();
    void nameKeepsItsText();
    void forwardFailures();
    void reverseLookupCached();
    void defaultObjectsWithoutLookup();
    void copiesAndSelfAssignment();

    void v6Text();
    void v6Lookups();

    void realLoopback();

private:
    FakeResolver fake;
};

// QtTest runs this before each test function and again before each data row, so neither table
// entries nor the call count carry over. The assignment replaces the contents of the member, not
// its address, so the installed pointer stays good.
void TestInetAddress::init()
{
    fake = FakeResolver();
    InetResolver::install(&fake);
}

// Takes the pointer to the fake out again, so that the resolver slot doesn't keep pointing at a
// member of a test object that has gone.
void TestInetAddress::cleanup()
{
    InetResolver::install(nullptr);
}

// The numbers are in host order with the first group in the highest byte: 0xC0A80102 splits into
// C0, A8, 01, 02, which is 192.168.1.2.
void TestInetAddress::text_data()
{
    QTest::addColumn<uint>("address");
    QTest::addColumn<QString>("text");
    QTest::newRow("private") << 0x0A000001u << "10.0.0.1";
    QTest::newRow("loopback") << 0x7F000001u << "127.0.0.1";
    QTest::newRow("zero") << 0u << "0.0.0.0";
    QTest::newRow("broadcast") << 0xFFFFFFFFu << "255.255.255.255";
    QTest::newRow("bytes in order") << 0xC0A80102u << "192.168.1.2";
}

void TestInetAddress::text()
{
    QFETCH(uint, address);
    QFETCH(QString, text);
    const Inet4Address a(address);
    QCOMPARE(QString::fromStdString(a.toString()), text);
    std::ostringstream s;
    // Streaming through a reference to the base class shows that the output operator finds the
    // text of the actual address type.
    const InetAddress::Ptr p = std::make_shared<Inet4Address>(address);
    s << *p;
    QCOMPARE(QString::fromStdString(s.str()), text);
    QCOMPARE(a.getAddress(), address);
}

// The number base set on the stream reaches the groups: 127 is written as 7f, while 0 and 1 look
// the same in hexadecimal. The dots and the order of the groups are unaffected.
void TestInetAddress::streamFormatting()
{
    std::ostringstream s;
    s << std::hex << Inet4Address(0x7F000001u);
    QCOMPARE(QString::fromStdString(s.str()), "7f.0.0.1");
}

void TestInetAddress::networkOrder()
{
    const Inet4Address a(0x0A000001u);
    const vardo::ipaddr net = a.getAddressNet();
    unsigned char b[4];
    // Copying the bytes out shows them as they lie in memory, so the expected 10, 0, 0, 1 hold on
    // little-endian and big-endian machines alike.
    std::memcpy(b, &net, 4);
    QCOMPARE(int(b[0]), 10);
    QCOMPARE(int(b[1]), 0);
    QCOMPARE(int(b[2]), 0);
    QCOMPARE(int(b[3]), 1);
}

void TestInetAddress::isAddress_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ip");
    QTest::newRow("plain") << "10.0.0.1" << true;
    QTest::newRow("broadcast") << "255.255.255.255" << true;
    QTest::newRow("leading zeros") << "010.001.0.0" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("three groups") << "1.2.3" << false;
    QTest::newRow("trailing dot") << "1.2.3.4." << false;
    QTest::newRow("empty group") << "1..2.3" << false;
    QTest::newRow("group too large") << "256.1.1.1" << false;
    QTest::newRow("four digits") << "1.2.3.1000" << false;
    QTest::newRow("leading blank") << " 1.2.3.4" << false;
    QTest::newRow("leading dot") << ".1.2.3" << false;
    QTest::newRow("five groups") << "1.2.3.4.5" << false;
    QTest::newRow("name") << "localhost" << false;
}

void TestInetAddress::isAddress()
{
    QFETCH(QString, text);
    QFETCH(bool, ip);
    QCOMPARE(Inet4Address::hostIsIp(text.toStdString()), ip);
    // No row is an IPv6 literal either, whether it is a valid IPv4 address, a name or the empty
    // text.
    QVERIFY(!Inet6Address::hostIsIp(text.toStdString()));
}

void TestInetAddress::literalWithoutLookup_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<uint>("address");
    QTest::newRow("plain") << "192.168.1.1" << 0xC0A80101u;
    // A leading zero doesn't mean octal: "010" is ten, so the top byte is 0x0A and not 0x08.
    QTest::newRow("leading zeros are decimal") << "010.001.0.0" << 0x0A010000u;
    QTest::newRow("zero address") << "0.0.0.0" << 0u;
    QTest::newRow("zero") << "0" << 0u;
    // hostIsIp() refuses the empty text, yet getByName() accepts it and gives the zero address
    // instead of throwing.
    QTest::newRow("empty") << "" << 0u;
}

void TestInetAddress::literalWithoutLookup()
{
    QFETCH(QString, name);
    QFETCH(uint, address);
    const Inet4Address a = Inet4Address::getByName(name.toStdString());
    QCOMPARE(a.getAddress(), address);
    QCOMPARE(QString::fromStdString(a.getHostName()), name);
    QCOMPARE(fake.calls, 0);
}

void TestInetAddress::digitsThatAreNoAddress_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("shorthand") << "1.2.3";
    QTest::newRow("octal looking") << "010";
    QTest::newRow("group too large") << "256.1.1.1";
    QTest::newRow("dots only") << "...";
}

void TestInetAddress::digitsThatAreNoAddress()
{
    QFETCH(QString, name);
    try {
        Inet4Address::getByName(name.toStdString());
        QFAIL("no exception");
    } catch (const CantResolveException &e) {
        // Only the start is compared, so the reason given after "(error " is left open.
        QVERIFY(message(e).startsWith("Cant resolve host: " + name + " (error "));
    }
    // The refusal comes before any lookup, so such a text never reaches the resolver as if it were
    // a host name.
    QCOMPARE(fake.calls, 0);
}

void TestInetAddress::nameKeepsItsText()
{
    fake.forward4["Mail.Example"] = 0x0A000005u;
    const Inet4Address a = Inet4Address::getByName("Mail.Example");
    QCOMPARE(a.getAddress(), 0x0A000005u);
    QCOMPARE(fake.calls, 1);
    QCOMPARE(QString::fromStdString(a.getHostName()), "Mail.Example");
    // The count is still 1, so the host name is the text given to getByName() and not the result
    // of a reverse lookup. The fake has no entry in names4, so a reverse lookup would have thrown.
    QCOMPARE(fake.calls, 1);
}

void TestInetAddress::forwardFailures()
{
    try {
        Inet4Address::getByName("nohost");
        QFAIL("no exception");
    } catch (const CantResolveException &e) {
        QCOMPARE(message(e), "Cant resolve host: nohost (error Unknown host)");
    }
    fake.forward4["broadcast"] = 0xFFFFFFFFu;
    try {
        Inet4Address::getByName("broadcast");
        QFAIL("no exception");
    } catch (const CantResolveException &e) {
        QCOMPARE(message(e), "Resolve ok. No address for host: broadcast (error Resolver Error 0 (no error))");
    }
    try {
        Inet6Address::getByName("nohost");
        QFAIL("no exception");
    } catch (const CantResolveException &e) {
        QCOMPARE(message(e), "Cant resolve host: nohost (error Unknown host)");
    }
    // A standard runtime error.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, Inet4Address::getByName("nohost"));
}

// A failed reverse lookup is not remembered, so each new request asks again. A found name is kept
// in the object, even though it is const, and later requests don't reach the resolver.
void TestInetAddress::reverseLookupCached()
{
    const Inet4Address a(0x0A000009u);
    for (int i = 1; i <= 2; ++i) {
        try {
            a.getHostName();
            QFAIL("no exception");
        } catch (const CantResolveException &e) {
            QCOMPARE(message(e), "Can't resolve host: 10.0.0.9 (error Name or service not known)");
        }
        // The count follows the loop: one call after the first failure, two after the second. The
        // success below makes it three, and there it stays.
        QCOMPARE(fake.calls, i);
    }
    fake.names4[0x0A000009u] = "files.example";
    QCOMPARE(QString::fromStdString(a.getHostName()), "files.example");
    QCOMPARE(fake.calls, 3);
    QCOMPARE(QString::fromStdString(a.getHostName()), "files.example");
    QCOMPARE(fake.calls, 3);

    const Inet6Address b(v6("fe80::1"));
    QVERIFY_THROWS_EXCEPTION(CantResolveException, b.getHostName());
    try {
        b.getHostName();
    } catch (const CantResolveException &e) {
        QCOMPARE(message(e), "Cant resolve host: fe80::1 (error Unknown host)");
    }
    fake.names6["fe80::1"] = "link.example";
    QCOMPARE(QString::fromStdString(b.getHostName()), "link.example");
    // The count is noted only after the name was found, so the comparison below covers the
    // repeated request alone.
    const int calls = fake.calls;
    QCOMPARE(QString::fromStdString(b.getHostName()), "link.example");
    QCOMPARE(fake.calls, calls);
}

void TestInetAddress::defaultObjectsWithoutLookup()
{
    QCOMPARE(QString::fromStdString(Inet4Address().getHostName()), "0.0.0.0");
    QCOMPARE(QString::fromStdString(Inet6Address().getHostName()), "::");
    QCOMPARE(QString::fromStdString(Inet4Address::any().toString()), "0.0.0.0");
    QCOMPARE(QString::fromStdString(Inet6Address::any().toString()), "::");
    QCOMPARE(Inet4Address::any().getAddress(), 0u);
    // For IPv6 all three spellings give the zero address without a lookup, but each object keeps
    // its own spelling as host name.
    for (const char *n : {"::", "0", ""}) {
        const Inet6Address a = Inet6Address::getByName(n);
        QCOMPARE(QString::fromStdString(a.toString()), "::");
        QCOMPARE(QString::fromStdString(a.getHostName()), QString(n));
    }
    QCOMPARE(fake.calls, 0);
}

void TestInetAddress::copiesAndSelfAssignment()
{
    Inet4Address a(0x0A000001u, "one.example");
    // Assigning through a reference makes a real self-assignment without the warning that some
    // compilers give for a plain a = a.
    Inet4Address &same = a;
    a = same;
    QCOMPARE(a.getAddress(), 0x0A000001u);
    QCOMPARE(QString::fromStdString(a.getHostName()), "one.example");
    Inet4Address b;
    b = a;
    QCOMPARE(b.getAddress(), 0x0A000001u);
    QCOMPARE(QString::fromStdString(b.getHostName()), "one.example");
    const Inet4Address c(b);
    QCOMPARE(QString::fromStdString(c.getHostName()), "one.example");

    Inet6Address d(v6("::1"), "loop6");
    Inet6Address &d2 = d;
    d = d2;
    QCOMPARE(QString::fromStdString(d.getHostName()), "loop6");
    QCOMPARE(QString::fromStdString(d.toString()), "::1");
    // Name and address travel together in copies and assignments. Had a name been lost,
    // getHostName() would have had to ask the resolver.
    QCOMPARE(fake.calls, 0);
}

void TestInetAddress::v6Text()
{
    QCOMPARE(QString::fromStdString(Inet6Address(v6("::1")).toString()), "::1");
    QCOMPARE(QString::fromStdString(Inet6Address(v6("fe80:0:0:0:0:0:0:1")).toString()), "fe80::1");
    const in6_addr raw = v6("2001:db8::5");
    // The temporary address object lives until the whole expression has been evaluated, so the
    // pointer into it is still valid while memcmp reads.
    QCOMPARE(std::memcmp(&Inet6Address(raw).getAddressNet(), &raw, sizeof raw), 0);
}

// A literal and a name take different paths: the first is parsed with no call, the second costs
// one forward call. Both then give back the text they were made from.
void TestInetAddress::v6Lookups()
{
    const Inet6Address literal = Inet6Address::getByName("::1");
    QCOMPARE(QString::fromStdString(literal.toString()), "::1");
    QCOMPARE(QString::fromStdString(literal.getHostName()), "::1");
    QCOMPARE(fake.calls, 0);
    fake.forward6["Six.Example"] = "2001:db8::6";
    const Inet6Address named = Inet6Address::getByName("Six.Example");
    QCOMPARE(QString::fromStdString(named.toString()), "2001:db8::6");
    QCOMPARE(QString::fromStdString(named.getHostName()), "Six.Example");
    QCOMPARE(fake.calls, 1);
}

void TestInetAddress::realLoopback()
{
    InetResolver::install(nullptr);
    const Inet4Address a = Inet4Address::getByName("localhost");
    QCOMPARE(QString::fromStdString(a.toString()), "127.0.0.1");
    QCOMPARE(QString::fromStdString(a.getHostName()), "localhost");
    const Inet4Address loop(0x7F000001u);
    QVERIFY(!loop.getHostName().empty());
}

VARDO_TEST_MAIN(TestInetAddress)
} // namespace tst_inetaddress
#include "tst_inetaddress.moc"
