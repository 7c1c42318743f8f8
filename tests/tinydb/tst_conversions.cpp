// Value type names, result-code texts, and the conversions between text
// form and decoded cell form.

#include "HostBytes.h"
#include "TestMain.h"
#include "tinydb.h"

#include <cstring>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_conversions {

namespace {

} // namespace

// Table-driven checks of the conversion functions in both directions. Sizes in the tables are
// usually the exact fit and one byte less, which pins down the boundary of each type.
class TestConversions : public QObject
{
    Q_OBJECT

private slots:
    // One table serves two lookups; isType picks tinydb_type_desc() or tinydb_error_desc() for the
    // code.
    void names_data()
    {
        QTest::addColumn<bool>("isType");
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("type 0") << true << 0 << QByteArray("VOID");
        QTest::newRow("type 1") << true << 1 << QByteArray("STRING");
        QTest::newRow("type 5") << true << 5 << QByteArray("PWD");
        QTest::newRow("type 8") << true << 8 << QByteArray("IDLIST");
        // 9 is one past the last named type, and -1 shows that a negative code also gets the
        // fallback text instead of a lookup out of bounds.
        QTest::newRow("type 9") << true << 9 << QByteArray("UNKNOWN");
        QTest::newRow("type -1") << true << -1 << QByteArray("UNKNOWN");
        QTest::newRow("error 0") << false << 0 << QByteArray("operation completed successfully");
        QTest::newRow("error 101") << false << 101 << QByteArray("system socket or network error");
        QTest::newRow("error 402") << false << 402 << QByteArray("SQL buffer is small or inproper size");
        QTest::newRow("error 702") << false << 702 << QByteArray("client authentication failed");
        QTest::newRow("error 801") << false << 801
            << QByteArray("LDAP operation failed. Check that you have installed Directory Extensions properly");
        QTest::newRow("error 999") << false << 999 << QByteArray("UNKNOWN");
        QTest::newRow("error 1") << false << 1 << QByteArray("UNKNOWN");
    }
    void names()
    {
        QFETCH(bool, isType);
        QFETCH(int, code);
        QFETCH(QByteArray, text);
        QCOMPARE(QByteArray(isType ? tinydb_type_desc(code) : tinydb_error_desc(code)), text);
    }

    void textToValue_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("size");
        QTest::addColumn<QByteArray>("value");   // empty: the conversion fails
        // Three letters and the NUL need 4 bytes, so the next row with 3 fails.
        QTest::newRow("STRING") << int(TinyDBString) << QByteArray("abc") << 4 << QByteArray("abc\0", 4);
        QTest::newRow("STRING too small") << int(TinyDBString) << QByteArray("abc") << 3 << QByteArray();
        QTest::newRow("PWD") << int(TinyDBPwd) << QByteArray("") << 1 << QByteArray(1, '\0');
        // Integer parsing is lenient: leading blanks, a plus sign and trailing text are accepted,
        // so this reads as 42.
        QTest::newRow("INT") << int(TinyDBInt) << QByteArray("  +42xyz") << 4 << hostU32(42);
        QTest::newRow("INT max") << int(TinyDBInt) << QByteArray("4294967295") << 4 << hostU32(0xffffffffu);
        // A negative number wraps to the unsigned value, here all 32 bits set.
        QTest::newRow("INT -1") << int(TinyDBInt) << QByteArray("-1") << 4 << hostU32(0xffffffffu);
        // Text without digits is not a failure: four bytes holding 0 are written.
        QTest::newRow("INT no digits") << int(TinyDBInt) << QByteArray("x") << 4 << hostU32(0);
        QTest::newRow("INT too small") << int(TinyDBInt) << QByteArray("1") << 3 << QByteArray();
        // 1099511627776 is 2 to the power 40, which a 32-bit conversion would lose.
        QTest::newRow("INT64") << int(TinyDBInt64) << QByteArray("1099511627776") << 8 << hostU64(1ull << 40);
        QTest::newRow("INT64 -1") << int(TinyDBInt64) << QByteArray("-1") << 8 << hostU64(~0ull);
        QTest::newRow("INT64 too small") << int(TinyDBInt64) << QByteArray("1") << 7 << QByteArray();
        // Addresses are kept in written order, whatever the host's byte order: 192, 168, 0, 1
        // become c0 a8 00 01.
        QTest::newRow("IPADDR") << int(TinyDBIpAddr) << QByteArray("192.168.0.1") << 4 << QByteArray::fromHex("c0a80001");
        // A leading zero doesn't mean octal: 010 is ten, byte 0a, where an octal reading would
        // give 08.
        QTest::newRow("IPADDR leading zeros") << int(TinyDBIpAddr) << QByteArray("192.168.010.1") << 4 << QByteArray::fromHex("c0a80a01");
        QTest::newRow("IPADDR broadcast") << int(TinyDBIpAddr) << QByteArray("255.255.255.255") << 4 << QByteArray::fromHex("ffffffff");
        QTest::newRow("IPADDR x") << int(TinyDBIpAddr) << QByteArray("x") << 4 << QByteArray();
        QTest::newRow("IPADDR 256") << int(TinyDBIpAddr) << QByteArray("1.2.3.256") << 4 << QByteArray();
        QTest::newRow("IPADDR three parts") << int(TinyDBIpAddr) << QByteArray("1.2.3") << 4 << QByteArray();
        QTest::newRow("IPADDR five parts") << int(TinyDBIpAddr) << QByteArray("1.2.3.4.5") << 4 << QByteArray();
        QTest::newRow("IPADDR empty part") << int(TinyDBIpAddr) << QByteArray("1..3.4") << 4 << QByteArray();
        // Unlike integers, an address must match to its end; a single trailing blank refuses it.
        QTest::newRow("IPADDR trailing text") << int(TinyDBIpAddr) << QByteArray("1.2.3.4 ") << 4 << QByteArray();
        QTest::newRow("IPADDR hexadecimal") << int(TinyDBIpAddr) << QByteArray("0x7f.0.0.1") << 4 << QByteArray();
        QTest::newRow("IPADDR too small") << int(TinyDBIpAddr) << QByteArray("1.2.3.4") << 3 << QByteArray();
        // Two hex digits make one byte in either letter case, so four digits fill the 2-byte
        // buffer exactly.
        QTest::newRow("BINARY") << int(TinyDBBinary) << QByteArray("0aFF") << 2 << QByteArray::fromHex("0aff");
        QTest::newRow("BINARY odd") << int(TinyDBBinary) << QByteArray("abc") << 4 << QByteArray();
        QTest::newRow("BINARY zz") << int(TinyDBBinary) << QByteArray("zz") << 4 << QByteArray();
        // The first pair is valid, yet nothing may be written: the test also checks that a failed
        // conversion leaves the buffer untouched.
        QTest::newRow("BINARY g in second pair") << int(TinyDBBinary) << QByteArray("000g") << 4 << QByteArray();
        QTest::newRow("BINARY too small") << int(TinyDBBinary) << QByteArray("0a0b") << 1 << QByteArray();
        // Ports are stored big-endian, so 25 is 00 19 on every host.
        QTest::newRow("PORT 25") << int(TinyDBPort) << QByteArray("25") << 2 << QByteArray::fromHex("0019");
        QTest::newRow("PORT 65535") << int(TinyDBPort) << QByteArray("65535") << 2 << QByteArray::fromHex("ffff");
        QTest::newRow("PORT 0") << int(TinyDBPort) << QByteArray("0") << 2 << QByteArray::fromHex("0000");
        QTest::newRow("PORT 70000") << int(TinyDBPort) << QByteArray("70000") << 2 << QByteArray();
        // The first value past the 16-bit range; it must be refused, not cut down to 0.
        QTest::newRow("PORT 65536") << int(TinyDBPort) << QByteArray("65536") << 2 << QByteArray();
        QTest::newRow("PORT -1") << int(TinyDBPort) << QByteArray("-1") << 2 << QByteArray();
        // This is 2 to the power 64 plus 25. Arithmetic that wraps at 64 bits would take it for
        // port 25.
        QTest::newRow("PORT huge") << int(TinyDBPort) << QByteArray("18446744073709551641") << 2 << QByteArray();
        QTest::newRow("PORT too small") << int(TinyDBPort) << QByteArray("25") << 1 << QByteArray();
        // An id list is a run of items, each a 4-byte length, the text and a NUL, closed by a zero
        // length. Here that is 6 bytes for "a", 7 for "bc" and 4 for the end mark, 17 in all.
        QTest::newRow("IDLIST") << int(TinyDBIdList) << QByteArray("a,bc") << 64
            << (idItem("a") + idItem("bc") + hostU32(0));
        QTest::newRow("IDLIST exact room") << int(TinyDBIdList) << QByteArray("a,bc") << 17
            << (idItem("a") + idItem("bc") + hostU32(0));
        // One byte short of 17, so "bc" is left out and the list is still closed: 6 + 4 = 10
        // bytes. A short buffer thus shortens a list where it makes other types fail.
        QTest::newRow("IDLIST last item dropped") << int(TinyDBIdList) << QByteArray("a,bc") << 16
            << (idItem("a") + hostU32(0));
        // Empty text is one empty item, not an empty list: 5 bytes for the item and 4 for the end
        // mark.
        QTest::newRow("IDLIST empty text") << int(TinyDBIdList) << QByteArray("") << 16
            << (idItem("") + hostU32(0));
        // One comma separates two empty items, giving 5 + 5 + 4 = 14 bytes.
        QTest::newRow("IDLIST empty parts") << int(TinyDBIdList) << QByteArray(",") << 32
            << (idItem("") + idItem("") + hostU32(0));
        // The item would need 8 bytes, so just the end mark is written. That counts as success
        // with a size of 4.
        QTest::newRow("IDLIST only the end mark fits") << int(TinyDBIdList) << QByteArray("abc") << 4 << hostU32(0);
        // Fails because not even the 4-byte end mark fits.
        QTest::newRow("IDLIST too small") << int(TinyDBIdList) << QByteArray("a") << 3 << QByteArray();
        // VOID and an unknown type have no text form and fail although there is room.
        QTest::newRow("VOID") << int(TinyDBVoid) << QByteArray("a") << 8 << QByteArray();
        QTest::newRow("type 9") << 9 << QByteArray("a") << 8 << QByteArray();
    }
    void textToValue()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, text);
        QFETCH(int, size);
        QFETCH(QByteArray, value);
        // Guard bytes after the buffer show any write past its size.
        QByteArray buffer(size + 8, '\x5a');
        // The result is the number of bytes written, with 0 for failure, which is why an empty
        // expected value can stand for failure.
        const std::uint32_t n = tinydb_str2val(type, text.constData(), buffer.data(),
                                               static_cast<std::uint32_t>(size));
        QCOMPARE(n, static_cast<std::uint32_t>(value.size()));
        QCOMPARE(buffer.left(value.size()), value);
        QCOMPARE(buffer.mid(size), QByteArray(8, '\x5a'));
        // On failure the whole buffer must keep its fill, not just the guard bytes.
        if (value.isEmpty())
            QCOMPARE(buffer, QByteArray(size + 8, '\x5a'));
    }

    void valueToText_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("size");
        QTest::addColumn<QByteArray>("text");   // empty: the conversion fails
        QTest::newRow("STRING") << int(TinyDBString) << QByteArray("abc\0", 4) << 4 << QByteArray("abc");
        QTest::newRow("STRING too small") << int(TinyDBString) << QByteArray("abc\0", 4) << 3 << QByteArray();
        // Ten digits and the NUL need 11 bytes. The value is printed unsigned, so all bits set
        // gives 4294967295 and not -1.
        QTest::newRow("INT") << int(TinyDBInt) << hostU32(4294967295u) << 11 << QByteArray("4294967295");
        QTest::newRow("INT too small") << int(TinyDBInt) << hostU32(12345) << 5 << QByteArray();
        // The largest 64-bit value has 20 digits, so 21 bytes is the least that will do.
        QTest::newRow("INT64 -1") << int(TinyDBInt64) << hostU64(~0ull) << 21 << QByteArray("18446744073709551615");
        QTest::newRow("INT64 too small") << int(TinyDBInt64) << hostU64(~0ull) << 20 << QByteArray();
        // The dotted text has 11 characters, so 12 is the exact fit for this address.
        QTest::newRow("IPADDR") << int(TinyDBIpAddr) << QByteArray::fromHex("c0a80001") << 12 << QByteArray("192.168.0.1");
        QTest::newRow("IPADDR too small") << int(TinyDBIpAddr) << QByteArray::fromHex("c0a80001") << 11 << QByteArray();
        QTest::newRow("PORT") << int(TinyDBPort) << QByteArray::fromHex("0019") << 3 << QByteArray("25");
        QTest::newRow("PORT 65535") << int(TinyDBPort) << QByteArray::fromHex("ffff") << 6 << QByteArray("65535");
        // Three bytes give six lower-case hex digits and a NUL. The zero byte at the end is data
        // and is printed like the others.
        QTest::newRow("BINARY") << int(TinyDBBinary) << QByteArray::fromHex("0aff00") << 7 << QByteArray("0aff00");
        QTest::newRow("BINARY too small") << int(TinyDBBinary) << QByteArray::fromHex("0aff00") << 6 << QByteArray();
        // The separator is a comma between items: "a,bc" is 4 characters, 5 with the NUL. In this
        // direction a list that doesn't fit fails as a whole instead of being shortened.
        QTest::newRow("IDLIST") << int(TinyDBIdList) << (idItem("a") + idItem("bc") + hostU32(0)) << 5 << QByteArray("a,bc");
        QTest::newRow("IDLIST too small") << int(TinyDBIdList) << (idItem("a") + idItem("bc") + hostU32(0)) << 4 << QByteArray();
        QTest::newRow("IDLIST one item") << int(TinyDBIdList) << (idItem("xyz") + hostU32(0)) << 4 << QByteArray("xyz");
        QTest::newRow("VOID") << int(TinyDBVoid) << QByteArray("abc\0", 4) << 8 << QByteArray();
    }
    void valueToText()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, value);
        QFETCH(int, size);
        QFETCH(QByteArray, text);
        QByteArray buffer(size + 8, '\x5a');
        const std::uint32_t n = tinydb_val2str(type, buffer.data(), static_cast<std::uint32_t>(size),
                                               value.constData(), static_cast<std::uint32_t>(value.size()));
        // The returned length counts the NUL, so a success is at least 1 and can't be mistaken for
        // the 0 of a failure.
        QCOMPARE(n, text.isEmpty() ? 0u : static_cast<std::uint32_t>(text.size() + 1));
        // The buffer was filled with other bytes, so reading an empty text after a failure shows
        // that the conversion wrote a NUL at its start.
        QCOMPARE(QByteArray(buffer.constData()), text);   // an empty text on failure
        QCOMPARE(buffer.mid(size), QByteArray(8, '\x5a'));
    }

    void emptyIdListIsEmptyText()
    {
        // A list holding just the end mark converts to empty text with a result of 1. It stands
        // apart from the tables, where an empty expected text means failure.
        const QByteArray value = hostU32(0);
        char text[4] = "xyz";
        QCOMPARE(tinydb_val2str(TinyDBIdList, text, sizeof text, value.constData(), 4), 1u);
        QCOMPARE(text[0], '\0');
    }

    // The texts are already in the form the library prints. A text such as "+42" would come back
    // as "42" and fail the comparison.
    void roundTrips_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("STRING") << int(TinyDBString) << QByteArray("Grüße");
        // Larger than 2147483647, so a signed 32-bit step on either way would show.
        QTest::newRow("INT") << int(TinyDBInt) << QByteArray("3000000000");
        QTest::newRow("INT64") << int(TinyDBInt64) << QByteArray("18446744073709551615");
        QTest::newRow("IPADDR") << int(TinyDBIpAddr) << QByteArray("10.0.255.7");
        QTest::newRow("BINARY") << int(TinyDBBinary) << QByteArray("00deadbeef");
        QTest::newRow("PORT") << int(TinyDBPort) << QByteArray("8080");
        // The doubled comma holds an empty item, which must survive both ways: 6 + 7 + 5 + 8 bytes
        // and the 4-byte end mark make 30.
        QTest::newRow("IDLIST") << int(TinyDBIdList) << QByteArray("x,yy,,zzz");
    }
    void roundTrips()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, text);
        unsigned char value[128];
        const std::uint32_t n = tinydb_str2val(type, text.constData(), value, sizeof value);
        // Guards the next step: n is the value's length there, and 0 would mean the first
        // conversion had failed.
        QVERIFY(n > 0);
        char back[128];
        QCOMPARE(tinydb_val2str(type, back, sizeof back, value, n), std::uint32_t(text.size() + 1));
        QCOMPARE(QByteArray(back), text);
    }
};

VARDO_TEST_MAIN(TestConversions)
} // namespace tst_conversions
#include "tst_conversions.moc"
