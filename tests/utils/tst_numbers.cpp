/*
 * Checks the conversions between numbers, text and bytes: integers to and from text in several
 * radices, 64-bit byte order, and hexadecimal in both directions. Most tests write into a buffer
 * filled with a marker character, then compare the result and confirm that nothing behind the
 * permitted part changed. The data rows fix the behaviour at the edges: buffers one character too
 * small, overflow, stray characters and null arguments. Where a test method has the name of the
 * function it tests, the call is written with its full namespace, since the method would otherwise
 * hide the function.
 */
#include "TestMain.h"

#include "Exception.h"
#include "StrLib.h"

#include <cstring>
#include <limits>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_numbers {

using namespace vardo;
using namespace vardo::utils;

namespace {

// No expected output contains this character; radix 36 yields a lower-case z. A byte that still
// holds it can therefore be taken as unwritten.
constexpr char sentinel = 'Z';

struct Buf
{
    // The longest text written here is a 64-digit binary number with its terminator, 65
    // characters, which leaves marker bytes behind it to check.
    char data[80];
    Buf() { std::memset(data, sentinel, sizeof data); }
    // Reads up to the first zero byte, so it is for use after functions that terminate their
    // output.
    QByteArray str() const { return QByteArray(data); }
    // With 0 it covers the whole buffer, which is how the tests show that a refused call wrote
    // nothing at all.
    bool untouchedFrom(int from) const
    {
        for (int i = from; i < int(sizeof data); ++i) {
            if (data[i] != sentinel)
                return false;
        }
        return true;
    }
};

} // namespace

class TestNumbers : public QObject
{
    Q_OBJECT

private slots:
    // The size counts the terminator, and the result is the number of digits or -1. 12345 thus
    // needs 6: with 5 the call fails, and the buffer then holds an empty text, not the digits that
    // would fit.
    void i64toan_data()
    {
        QTest::addColumn<qulonglong>("value");
        QTest::addColumn<uint>("size");
        QTest::addColumn<uint>("radix");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("result");
        QTest::newRow("0 in 2") << 0ull << 2u << 10u << QByteArray("0") << 1;
        QTest::newRow("255 hex in 3") << 255ull << 3u << 16u << QByteArray("ff") << 2;
        QTest::newRow("255 hex in 2") << 255ull << 2u << 16u << QByteArray("") << -1;
        QTest::newRow("12345 in 4") << 12345ull << 4u << 10u << QByteArray("") << -1;
        QTest::newRow("12345 in 5") << 12345ull << 5u << 10u << QByteArray("") << -1;
        QTest::newRow("12345 in 6") << 12345ull << 6u << 10u << QByteArray("12345") << 5;
        // With room for the terminator alone the result is 0, not the -1 of the other sizes that
        // are too small. The text is empty in both cases.
        QTest::newRow("size 1") << 7ull << 1u << 10u << QByteArray("") << 0;
        QTest::newRow("radix 36") << 35ull << 2u << 36u << QByteArray("z") << 1;
        QTest::newRow("largest decimal")
            << std::numeric_limits<qulonglong>::max() << 21u << 10u
            << QByteArray("18446744073709551615") << 20;
        // The value 2^64 - 1 is 64 ones in binary, so 65 is the smallest size that works.
        QTest::newRow("largest binary") << std::numeric_limits<qulonglong>::max() << 65u << 2u
                                        << QByteArray(64, '1') << 64;
    }

    void i64toan()
    {
        QFETCH(qulonglong, value);
        QFETCH(uint, size);
        QFETCH(uint, radix);
        QFETCH(QByteArray, text);
        QFETCH(int, result);
        Buf buf;
        QCOMPARE(vardo::utils::i64toan(value, buf.data, size, radix), result);
        QCOMPARE(buf.str(), text);
        QVERIFY(buf.untouchedFrom(int(size)));
    }

    void i64toanSizeZeroWritesNothing()
    {
        Buf buf;
        // With size 0 there isn't even room for a terminator, so the call fails and must leave the
        // first byte alone too.
        QCOMPARE(vardo::utils::i64toan(5, buf.data, 0, 10), -1);
        QVERIFY(buf.untouchedFrom(0));
    }

    // Only decimal output has a minus sign. Other radices show the 64-bit two's complement
    // pattern, so -5 in hexadecimal is fffffffffffffffb and -1 in binary is 64 ones.
    void i64toa_data()
    {
        QTest::addColumn<qlonglong>("value");
        QTest::addColumn<int>("radix");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("-5 decimal") << -5ll << 10 << QByteArray("-5");
        QTest::newRow("-5 hex pattern") << -5ll << 16 << QByteArray("fffffffffffffffb");
        QTest::newRow("0") << 0ll << 10 << QByteArray("0");
        // The magnitude of this value, 2^63, doesn't fit in the signed type, so simply negating
        // the number first would overflow.
        QTest::newRow("smallest decimal") << std::numeric_limits<qlonglong>::min() << 10
                                          << QByteArray("-9223372036854775808");
        QTest::newRow("largest decimal") << std::numeric_limits<qlonglong>::max() << 10
                                         << QByteArray("9223372036854775807");
        QTest::newRow("binary") << 255ll << 2 << QByteArray("11111111");
        QTest::newRow("-1 binary") << -1ll << 2 << QByteArray(64, '1');
        // 71 is 1 * 36 + 35, and 35 is the digit z.
        QTest::newRow("radix 36") << 71ll << 36 << QByteArray("1z");
    }

    void i64toa()
    {
        QFETCH(qlonglong, value);
        QFETCH(int, radix);
        QFETCH(QByteArray, text);
        Buf buf;
        // The function returns the buffer it was given, so it can be used inside an expression.
        QCOMPARE(vardo::utils::i64toa(value, buf.data, radix), buf.data);
        QCOMPARE(buf.str(), text);
    }

    // White space may come first, then at most one sign, then digits up to the first other
    // character. Where no digit follows, the value is 0; there is no separate sign of failure.
    void atoi64_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<qlonglong>("value");
        QTest::newRow("plain") << QByteArray("123") << 123ll;
        QTest::newRow("spaces and minus") << QByteArray(" \t\n-42x") << -42ll;
        QTest::newRow("plus") << QByteArray("+7") << 7ll;
        QTest::newRow("stops at space") << QByteArray(" 12 34") << 12ll;
        QTest::newRow("no digits") << QByteArray("abc") << 0ll;
        QTest::newRow("empty") << QByteArray("") << 0ll;
        QTest::newRow("sign only") << QByteArray("-") << 0ll;
        QTest::newRow("two signs") << QByteArray("+-5") << 0ll;
        QTest::newRow("largest") << QByteArray("9223372036854775807")
                                 << std::numeric_limits<qlonglong>::max();
        QTest::newRow("smallest") << QByteArray("-9223372036854775808")
                                  << std::numeric_limits<qlonglong>::min();
        // 9223372036854775808 is 2^63, whose bit pattern read as a signed number is the smallest
        // value. Overflow is neither clamped nor reported.
        QTest::newRow("overflow wraps") << QByteArray("9223372036854775808")
                                        << std::numeric_limits<qlonglong>::min();
        // The text is 2^64 + 1, which leaves 1.
        QTest::newRow("wraps modulo 2^64") << QByteArray("18446744073709551617") << 1ll;
    }

    void atoi64()
    {
        QFETCH(QByteArray, text);
        QFETCH(qlonglong, value);
        QCOMPARE(qlonglong(vardo::utils::atoi64(text.constData())), value);
    }

    // The end column is the index of the first character not used. Base 0 picks the radix from the
    // text: 16 after a lower-case 0x, 8 after a leading 0, otherwise 10.
    void simple_strtoul_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<uint>("base");
        QTest::addColumn<uint>("value");
        QTest::addColumn<int>("end");
        QTest::newRow("0x1f base 0") << QByteArray("0x1f") << 0u << 31u << 4;
        QTest::newRow("017 base 0") << QByteArray("017") << 0u << 15u << 3;
        // No hexadecimal digit follows, so this isn't a prefix: the 0 is read as a number and the
        // x stops it, at index 1.
        QTest::newRow("0x alone") << QByteArray("0x") << 0u << 0u << 1;
        QTest::newRow("0 alone") << QByteArray("0") << 0u << 0u << 1;
        QTest::newRow("upper X not a prefix") << QByteArray("0X1f") << 0u << 0u << 1;
        QTest::newRow("decimal base 0") << QByteArray("123abc") << 0u << 123u << 3;
        // The prefix is only recognised with base 0. With an explicit 16 the 0 is a digit and the
        // x ends the number.
        QTest::newRow("base 16 keeps 0x") << QByteArray("0x1f") << 16u << 0u << 1;
        QTest::newRow("base 16") << QByteArray("1fG") << 16u << 31u << 2;
        QTest::newRow("base 16 upper") << QByteArray("FF") << 16u << 255u << 2;
        // 7 * 8 + 7 is 63; the 8 is no octal digit and ends the number.
        QTest::newRow("base 8 stops at 8") << QByteArray("778") << 8u << 63u << 2;
        // Unlike atoi64(), this function skips neither white space nor a sign. Nothing is used, so
        // the end stays at the start of the text.
        QTest::newRow("no white space") << QByteArray(" 5") << 10u << 0u << 0;
        QTest::newRow("no sign") << QByteArray("-1") << 10u << 0u << 0;
        // 2^32 + 1 leaves 1, but all ten digits are still consumed.
        QTest::newRow("wraps at 32 bits") << QByteArray("4294967297") << 10u << 1u << 10;
    }

    void simple_strtoul()
    {
        QFETCH(QByteArray, text);
        QFETCH(uint, base);
        QFETCH(uint, value);
        QFETCH(int, end);
        const char *endp = nullptr;
        QCOMPARE(uint(vardo::utils::simple_strtoul(text.constData(), &endp, base)), value);
        QCOMPARE(int(endp - text.constData()), end);
        // The end pointer is optional; without it the value must be the same.
        QCOMPARE(uint(vardo::utils::simple_strtoul(text.constData(), nullptr, base)), value);
    }

    void byteOrder64()
    {
        const uint64 value = 0x0102030405060708ull;
        const uint64 net = hton64(value);
        unsigned char bytes[8];
        // The bytes are examined as they lie in memory, so 01 must come first whatever the byte
        // order of the machine.
        std::memcpy(bytes, &net, 8);
        for (int i = 0; i < 8; ++i)
            QCOMPARE(int(bytes[i]), i + 1);
        uint64 fromWire;
        const unsigned char wire[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        std::memcpy(&fromWire, wire, 8);
        QCOMPARE(ntoh64(fromWire), value);
        QCOMPARE(ntoh64(hton64(0xfedcba9876543210ull)), 0xfedcba9876543210ull);
    }

    // ---- hexadecimal ---------------------------------------------------

    void nibbleTableCoversEveryByte()
    {
        const QByteArray lower("0123456789abcdef");
        const QByteArray upper("0123456789ABCDEF");
        for (int b = 0; b < 256; ++b) {
            const char c = char(b);
            // Position in the string equals digit value, so 'b' is found at 11 and 'B' at 11 in
            // the other string. A byte found in neither keeps the -1 of the failed search.
            int expected = lower.indexOf(c);
            if (expected < 0)
                expected = upper.indexOf(c);
            if (b == 0)
                expected = -1;
            QCOMPARE(hexToNibble(c), expected);
            // The table is indexed with 0 to 255, whereas hexToNibble() receives a char, which may
            // be negative for the upper half.
            QCOMPARE(int(hexToNibbleTable[b]), expected);
        }
    }

    void hexToNibbleThrowing_data()
    {
        QTest::addColumn<char>("c");
        QTest::addColumn<int>("value");
        QTest::newRow("0") << '0' << 0;
        QTest::newRow("9") << '9' << 9;
        QTest::newRow("a") << 'a' << 10;
        QTest::newRow("F") << 'F' << 15;
        QTest::newRow("g") << 'g' << -1;
        QTest::newRow("G") << 'G' << -1;
        QTest::newRow("space") << ' ' << -1;
        QTest::newRow("nul") << '\0' << -1;
        // Where char is signed, these bytes are negative. Used as an index without a conversion to
        // unsigned, they would reach in front of the table.
        for (int b = 128; b < 256; ++b)
            QTest::addRow("byte %d", b) << char(b) << -1;
    }

    void hexToNibbleThrowing()
    {
        QFETCH(char, c);
        QFETCH(int, value);
        if (value >= 0) {
            QCOMPARE(vardo::utils::hexToNibbleThrowing(c), value);
            return;
        }
        try {
            vardo::utils::hexToNibbleThrowing(c);
            QFAIL("no exception");
        } catch (const Exception &e) {
            QCOMPARE(QString::fromStdString(e.what()), QString("Wrong hex character."));
        }
    }

    // The room includes the terminator: three bytes need 2 * 3 + 1 = 7. One less fails and leaves
    // an empty text instead of a shortened one.
    void bytesToHexesZ_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("nullBytes");
        QTest::addColumn<uint>("room");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QByteArray>("text");
        const QByteArray three("\x01\xab\xff", 3);
        QTest::newRow("3 bytes in 7") << three << false << 7u << true << QByteArray("01abff");
        QTest::newRow("3 bytes in 6") << three << false << 6u << false << QByteArray("");
        QTest::newRow("no bytes") << QByteArray() << false << 1u << true << QByteArray("");
        // The room of 10 would do for two bytes, so it is the null source that makes this fail.
        QTest::newRow("null bytes") << QByteArray("ab") << true << 10u << false << QByteArray("");
    }

    void bytesToHexesZ()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, nullBytes);
        QFETCH(uint, room);
        QFETCH(bool, ok);
        QFETCH(QByteArray, text);
        Buf buf;
        QCOMPARE(vardo::utils::bytesToHexesZ(buf.data, room, nullBytes ? nullptr : bytes.constData(),
                                             uint(bytes.size())),
                 ok);
        QCOMPARE(buf.str(), text);
        QVERIFY(buf.untouchedFrom(int(room)));
    }

    void bytesToHexesZWithoutRoom()
    {
        Buf buf;
        // Without room the call must fail before it writes the terminator that other failures
        // leave behind.
        QVERIFY(!vardo::utils::bytesToHexesZ(buf.data, 0, "a", 1));
        QVERIFY(buf.untouchedFrom(0));
        QVERIFY(!vardo::utils::bytesToHexesZ(nullptr, 5, "a", 1));
    }

    void bytesToHexesUnsafeWritesNoTerminator()
    {
        Buf buf;
        bytesToHexesUnsafe(buf.data, "\x0a\xf0", 2);
        QCOMPARE(QByteArray(buf.data, 4), QByteArray("0af0"));
        // The function writes exactly two characters for each byte, so the fifth one still holds
        // the marker. Whoever needs a C string has to add the end.
        QVERIFY(buf.untouchedFrom(4));
    }

    // There is no check here, and a character that isn't a digit enters the sum as -1. "zz" gives
    // -1 * 16 - 1 = -17, which is the byte 0xef, and "0z" gives 0 - 1, the byte 0xff.
    void hexesToBytesUnsafe_data()
    {
        QTest::addColumn<QByteArray>("hexes");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("mixed case") << QByteArray("0aFf") << QByteArray("\x0a\xff", 2);
        QTest::newRow("odd digit ignored") << QByteArray("abc") << QByteArray("\xab", 1);
        QTest::newRow("two non-digits") << QByteArray("zz") << QByteArray("\xef", 1);
        QTest::newRow("0 and non-digit") << QByteArray("0z") << QByteArray("\xff", 1);
    }

    void hexesToBytesUnsafe()
    {
        QFETCH(QByteArray, hexes);
        QFETCH(QByteArray, bytes);
        Buf buf;
        vardo::utils::hexesToBytesUnsafe(buf.data, hexes.constData(), uint(hexes.size()));
        QCOMPARE(QByteArray(buf.data, int(bytes.size())), bytes);
        QVERIFY(buf.untouchedFrom(int(bytes.size())));
    }

    // The room needed is half the number of digits, rounded down, and there is no terminator. An
    // odd last digit yields no byte, so "01020" fits in 2.
    void hexesToBytes_data()
    {
        QTest::addColumn<QByteArray>("hexes");
        QTest::addColumn<uint>("room");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("three") << QByteArray("0102ab") << 3u << true << QByteArray("\x01\x02\xab", 3);
        QTest::newRow("length 5 gives 2") << QByteArray("01020") << 2u << true
                                          << QByteArray("\x01\x02", 2);
        QTest::newRow("upper case") << QByteArray("ABCD") << 8u << true << QByteArray("\xab\xcd", 2);
        QTest::newRow("short buffer") << QByteArray("0102") << 1u << false << QByteArray();
        QTest::newRow("no buffer room") << QByteArray("01") << 0u << false << QByteArray();
        QTest::newRow("non-hex") << QByteArray("01g2") << 2u << false << QByteArray();
        QTest::newRow("non-hex first") << QByteArray("x1") << 2u << false << QByteArray();
        // The odd last character gives no byte but is still checked, so it can make the whole text
        // fail.
        QTest::newRow("non-hex odd tail") << QByteArray("0102z") << 2u << false << QByteArray();
        QTest::newRow("high byte") << QByteArray("0\xe9") << 2u << false << QByteArray();
        QTest::newRow("empty") << QByteArray() << 0u << true << QByteArray();
    }

    void hexesToBytes()
    {
        QFETCH(QByteArray, hexes);
        QFETCH(uint, room);
        QFETCH(bool, ok);
        QFETCH(QByteArray, bytes);
        Buf buf;
        QCOMPARE(vardo::utils::hexesToBytes(buf.data, room, hexes.constData(), uint(hexes.size())),
                 ok);
        QCOMPARE(QByteArray(buf.data, int(bytes.size())), bytes);
        // Failing rows expect no bytes, so this covers the entire buffer. "01g2" must not leave
        // its valid first byte behind, which means the text has to be checked before anything is
        // written.
        QVERIFY(buf.untouchedFrom(int(bytes.size())));
    }

    void hexesToBytesNullArguments()
    {
        Buf buf;
        QVERIFY(!vardo::utils::hexesToBytes(nullptr, 4, "0102", 4));
        QVERIFY(!vardo::utils::hexesToBytes(buf.data, 4, nullptr, 4));
        QVERIFY(buf.untouchedFrom(0));
    }

    void hexRoundTrip()
    {
        unsigned char all[256];
        for (int i = 0; i < 256; ++i)
            all[i] = static_cast<unsigned char>(i);
        // 256 bytes make 512 digits, and the terminator makes 513. The way back is given 512, so
        // the terminator isn't read as a digit.
        char hexes[513];
        QVERIFY(vardo::utils::bytesToHexesZ(hexes, sizeof hexes, all, 256));
        unsigned char back[256] = {};
        QVERIFY(vardo::utils::hexesToBytes(back, sizeof back, hexes, 512));
        QVERIFY(std::memcmp(all, back, 256) == 0);
    }
};

VARDO_TEST_MAIN(TestNumbers)
} // namespace tst_numbers
#include "tst_numbers.moc"
