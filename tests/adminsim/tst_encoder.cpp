// The stand-in server's reply encoding: exact bytes of a table, of every
// value type and of error replies, checked against the client's decoder.

#include "SimReplyEncoder.h"
#include "TestMain.h"
#include "tinydb.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cstdlib>
#include <cstring>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_encoder {

} // namespace tst_encoder
// The macro specialises a Qt template and must stand at global scope, which is why the namespace
// is closed above and opened again below. Without it these types could not be used as test data
// columns.
Q_DECLARE_METATYPE(SimValue)
Q_DECLARE_METATYPE(SimReply)
namespace tst_encoder {

namespace {

// The size is passed along because encoded replies are full of zero bytes; a copy from a plain C
// string would stop at the first one.
QByteArray bytes(const std::string &s)
{
    return QByteArray(s.data(), qsizetype(s.size()));
}

// Keeps every encoded body as a seed for the decoder's fuzzer when asked to.
void keepAsSeed(const QByteArray &body, const QString &name)
{
    // Without the variable, or for a reply without a body, nothing is written.
    const QByteArray dir = qgetenv("VARDO_WRITE_CORPUS");
    if (dir.isEmpty() || body.isEmpty())
        return;
    QDir().mkpath(QString::fromLocal8Bit(dir));
    // Each run of other characters in the name becomes one dash, so "empty STRING" is stored as
    // encoder-empty-STRING. An older file of that name is overwritten, and one that cannot be
    // opened is skipped without failing the test.
    QFile f(QString::fromLocal8Bit(dir) + QStringLiteral("/encoder-")
            + QString(name).replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")),
                                    QStringLiteral("-")));
    if (f.open(QIODevice::WriteOnly))
        f.write(body);
}

// Decodes a whole encoded reply with the client: header, then the body.
int clientDecode(const QByteArray &reply, tinydb_query_result *r)
{
    // Anything shorter than the 16-byte header gives -1, which fails the callers' comparison with
    // 0.
    if (reply.size() < 16)
        return -1;
    const QByteArray body = reply.mid(16);
    // The decoder gets a heap copy of the body, at least one byte long because malloc(0) may
    // return null. The copy is not freed here; the callers release the decoded result with
    // tinydb_free_result.
    auto *copy = static_cast<unsigned char *>(std::malloc(body.size() ? body.size() : 1));
    std::memcpy(copy, body.constData(), body.size());
    return tinydb_decode_reply(copy, static_cast<std::size_t>(body.size()), r);
}

} // namespace

class TestEncoder : public QObject
{
    Q_OBJECT

private slots:
    void goldenTable()
    {
        const SimReply reply =
            SimReply::table({{TinyDBString, TinyDBColumnKey, "Name"}}, {{std::string("lan")}});
        const QByteArray wire = bytes(SimReplyEncoder::encode(reply));
        // The second group of four bytes is the body length, high byte first: 0x28 is 40, made of
        // 20 fixed bytes, 12 for the column and 8 for the cell.
        QCOMPARE(wire.left(16).toHex(), QByteArray("01000000000000280000000000000000"));
        // After 20 fixed bytes comes the column: a 07, its type, its key flag and the length of
        // its name, which counts the zero byte, so 5 for "Name". The cell follows with its own
        // length, 4 for "lan". The explicit sizes keep the zero bytes in the literals.
        const QByteArray body = QByteArray::fromHex("1073000100000001000000000000000000000000"
                                                    "07010100000005") + QByteArray("Name\0", 5)
            + QByteArray::fromHex("00000004") + QByteArray("lan\0", 4);
        QCOMPARE(wire.mid(16), body);
        keepAsSeed(body, QStringLiteral("golden"));
    }

    void cells_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<SimValue>("value");
        QTest::addColumn<QByteArray>("cell");
        QTest::newRow("STRING") << int(TinyDBString) << SimValue(std::string("ab")) << QByteArray::fromHex("00000003616200");
        // The length of a text includes its zero byte, so an empty text has length 1. An empty
        // BINARY below has length 0, as raw bytes get no terminator.
        QTest::newRow("empty STRING") << int(TinyDBString) << SimValue(std::string()) << QByteArray::fromHex("0000000100");
        QTest::newRow("PWD") << int(TinyDBPwd) << SimValue(std::string("x")) << QByteArray::fromHex("000000027800");
        QTest::newRow("INT") << int(TinyDBInt) << SimValue(std::uint32_t(0xffffffffu)) << QByteArray::fromHex("00000004ffffffff");
        // Numbers travel high byte first, negative ones in two's complement, so -2 ends in fe.
        QTest::newRow("INT64") << int(TinyDBInt64) << SimValue(std::int64_t(-2)) << QByteArray::fromHex("00000008fffffffffffffffe");
        QTest::newRow("IPADDR") << int(TinyDBIpAddr) << SimValue(SimIpAddress{192, 168, 0, 1}) << QByteArray::fromHex("00000004c0a80001");
        QTest::newRow("BINARY") << int(TinyDBBinary) << SimValue(SimBytes{0, 0xff}) << QByteArray::fromHex("0000000200ff");
        QTest::newRow("empty BINARY") << int(TinyDBBinary) << SimValue(SimBytes{}) << QByteArray::fromHex("00000000");
        QTest::newRow("PORT") << int(TinyDBPort) << SimValue(std::uint16_t(25)) << QByteArray::fromHex("000000020019");
        // Each id has its own length and zero byte, and a zero length ends the list: 4+2, 4+3 and
        // 4 bytes make 17, or 0x11. An empty list is just that end mark, 4 bytes.
        QTest::newRow("IDLIST") << int(TinyDBIdList) << SimValue(SimIdList{"a", "bc"})
                                << QByteArray::fromHex("00000011" "00000002" "6100" "00000003" "626300" "00000000");
        QTest::newRow("empty IDLIST") << int(TinyDBIdList) << SimValue(SimIdList{}) << QByteArray::fromHex("0000000400000000");
    }
    void cells()
    {
        QFETCH(int, type);
        QFETCH(SimValue, value);
        QFETCH(QByteArray, cell);
        const QByteArray wire = bytes(SimReplyEncoder::encode(SimReply::table({{type, 0, "c"}}, {{value}})));
        // The part before the cell is the same for every row except for the type byte. The zeros
        // after it are the flag byte and the length 2 of the name "c" with its terminator, which
        // makes 29 bytes in all.
        const QByteArray prefix = QByteArray::fromHex("1073000100000001000000000000000000000000"
                                                      "07") + QByteArray(1, char(type))
            + QByteArray::fromHex("0000000002") + QByteArray("c\0", 2);
        QCOMPARE(wire.mid(16), prefix + cell);
        // The size computed in advance must equal the real one, the 16-byte header included.
        QCOMPARE(SimReplyEncoder::encodedSize(SimReply::table({{type, 0, "c"}}, {{value}})), std::size_t(wire.size()));
        // The header's length field covers the body alone. For the text "ab" it is 29 + 7 = 36,
        // written as 00000024.
        QCOMPARE(wire.mid(4, 4).toHex(), QByteArray::number(qulonglong(prefix.size() + cell.size()), 16).rightJustified(8, '0'));
        keepAsSeed(wire.mid(16), QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')));
        tinydb_query_result r{};
        QCOMPARE(clientDecode(wire, &r), 0);
        // The client reads back exactly the value bytes (in decoded form).
        const auto v = std::uint32_t(cell.size() - 4);
        // Exactly as large as the value without its 4-byte length, 3 bytes for "ab", so a longer
        // result would not fit.
        QByteArray back(v, '\0');
        std::uint32_t size = v;
        QCOMPARE(tinydb_read_result(&r, 0, 0, back.data(), &size), 0);
        QCOMPARE(size, v);
        // These three types are handed out in a form that differs from the wire, so only their
        // size is compared. A port stays in wire order and is compared byte by byte.
        if (type != TinyDBInt && type != TinyDBInt64 && type != TinyDBIdList)
            QCOMPARE(back, cell.mid(4));
        tinydb_free_result(&r);
    }

    void tableOfEveryType()
    {
        // The second row holds the empty or zero value of each type, to show that such cells do
        // not shift the ones after them. The texts below are checked for the first row alone.
        const SimReply reply = SimReply::table(
            {{TinyDBString, TinyDBColumnKey, "Name"}, {TinyDBInt, 0, "Count"}, {TinyDBInt64, 0, "Size"},
             {TinyDBIpAddr, 0, "Address"}, {TinyDBPwd, 0, "Secret"}, {TinyDBBinary, 0, "Blob"},
             {TinyDBPort, 0, "Port"}, {TinyDBIdList, 0, "Ids"}},
            {{std::string("lan"), std::uint32_t(1), std::int64_t(-1), SimIpAddress{10, 0, 0, 1},
              std::string("pw"), SimBytes{1, 2, 3}, std::uint16_t(110), SimIdList{"a", "bc"}},
             {std::string(""), std::uint32_t(0), std::int64_t(0), SimIpAddress{}, std::string(""),
              SimBytes{}, std::uint16_t(0), SimIdList{}}});
        const QByteArray wire = bytes(SimReplyEncoder::encode(reply));
        QCOMPARE(SimReplyEncoder::encodedSize(reply), std::size_t(wire.size()));
        keepAsSeed(wire.mid(16), QStringLiteral("every-type"));
        tinydb_query_result r{};
        QCOMPARE(clientDecode(wire, &r), 0);
        QCOMPARE(r.cols, 8u);
        QCOMPARE(r.rows, 2u);
        char text[64];
        std::uint32_t size = sizeof text;
        unsigned char value[64];
        // The 64-bit value -1 is printed as unsigned, which gives the largest number,
        // 18446744073709551615.
        const char *expected[8] = {"lan", "1", "18446744073709551615", "10.0.0.1", "pw", "010203", "110", "a,bc"};
        for (std::uint32_t c = 0; c < 8; ++c) {
            // Set again for each cell, because the read replaces it with the length of the value,
            // which the conversion to text then uses.
            size = sizeof value;
            QCOMPARE(tinydb_read_result(&r, 0, c, value, &size), 0);
            // Passes c + 1 as the type, which works because the columns stand in the order of
            // their type numbers, 1 to 8. Reordering them would break this.
            QVERIFY(tinydb_val2str(int(c + 1), text, sizeof text, value, size) > 0);
            QCOMPARE(QByteArray(text), QByteArray(expected[c]));
        }
        tinydb_free_result(&r);
    }

    void repliesWithoutTable()
    {
        const QByteArray wire = bytes(SimReplyEncoder::encode(SimReply::done('u', 3)));
        // The letter 'u' is the byte 75, and the 3 follows as the count. The body is the 20 fixed
        // bytes, 0x14, with no column after them.
        QCOMPARE(wire.toHex(), QByteArray("01000000000000140000000000000000"
                                          "10750000000000030000000000000000" "00000000"));
    }

    void errors_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("sent");
        for (int c : {200, 206, 300, 302, 400, 401, 402, 500, 501, 600, 601, 800, 802})
            QTest::addRow("%d", c) << c << c;
        // Codes the client raises itself, and unknown ones, never travel.
        for (int c : {100, 101, 102, 103, 700, 701, 702, 207, 999, -1})
            QTest::addRow("%d", c) << c << 401;
    }
    void errors()
    {
        QFETCH(int, code);
        QFETCH(int, sent);
        const QByteArray wire = bytes(SimReplyEncoder::encode(SimReply::error(code, 5)));
        QCOMPARE(wire.size(), 16);
        // An error is a bare header: body length 0, then the code and the second number, 5. Code
        // 300 is sent as 0000012c, while 999 is replaced by 401, 00000191.
        const QByteArray expected = QByteArray::fromHex("0100000000000000")
            + QByteArray::fromHex(QByteArray::number(sent, 16).rightJustified(8, '0'))
            + QByteArray::fromHex("00000005");
        QCOMPARE(wire, expected);
    }

    void cellsThatDoNotFit_data()
    {
        QTest::addColumn<SimReply>("reply");
        QTest::newRow("text in an INT column") << SimReply::table({{TinyDBInt, 0, "n"}}, {{std::string("1")}});
        // The length 3 is needed, or the string would end at the zero byte and be a valid "a".
        QTest::newRow("NUL inside a text") << SimReply::table({{TinyDBString, 0, "s"}}, {{std::string("a\0b", 3)}});
        QTest::newRow("NUL inside an id") << SimReply::table({{TinyDBIdList, 0, "s"}}, {{SimIdList{std::string("a\0b", 3)}}});
        QTest::newRow("row too short") << SimReply::table({{TinyDBInt, 0, "a"}, {TinyDBInt, 0, "b"}}, {{std::uint32_t(1)}});
        // The last known type is 8. The column alone is enough for a refusal, even without rows.
        QTest::newRow("type 9") << SimReply::table({{9, 0, "x"}}, {});
        QTest::newRow("rows without columns") << SimReply::table({}, {SimRow{}});
        QTest::newRow("NUL in a column name") << SimReply::table({{TinyDBInt, 0, std::string("a\0b", 3)}}, {});
    }
    void cellsThatDoNotFit()
    {
        QFETCH(SimReply, reply);
        // The whole reply turns into error 401, 0x191, with no part of the table sent. The size
        // computed in advance must foresee this and give 16.
        QCOMPARE(bytes(SimReplyEncoder::encode(reply)).toHex(), QByteArray("01000000000000000000019100000000"));
        QCOMPARE(SimReplyEncoder::encodedSize(reply), std::size_t(16));
    }
};

VARDO_TEST_MAIN(TestEncoder)
} // namespace tst_encoder
#include "tst_encoder.moc"
