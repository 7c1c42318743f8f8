/*
 * Checks the value classes derived from DBValBase: how they parse a text, when they are null, and
 * what they give back as plain text and as SQL literal. Most tests are data driven, with a kind
 * name in the data row that makeValue turns into an object, which is then used through the base
 * class. Null and empty are separate states that read as the same text, so many checks look at
 * isNull next to text. Ports, addresses and values set from raw bytes have tests of their own, as
 * their stored form or decoding matters.
 */
#include "TestMain.h"
#include "WarningLog.h"

#include "DBBinary.h"
#include "DBIdList.h"
#include "DBInt.h"
#include "DBInt64.h"
#include "DBIpAddr.h"
#include "DBPort.h"
#include "DBRawStr.h"
#include "DBStr.h"
#include "UtDebugObject.h"

#include <QtEndian>

#include <memory>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_values {

namespace {

// Maps the kind names of the data tables to new objects. The tests use the result without a check,
// so a data row has to use one of these eight names; others give null. A new value class needs a
// branch here before data rows can name it.
std::unique_ptr<DBValBase> makeValue(const QString &kind)
{
    if (kind == QLatin1String("int"))
        return std::make_unique<DBInt>();
    if (kind == QLatin1String("int64"))
        return std::make_unique<DBInt64>();
    if (kind == QLatin1String("ip"))
        return std::make_unique<DBIpAddr>();
    if (kind == QLatin1String("port"))
        return std::make_unique<DBPort>();
    if (kind == QLatin1String("str"))
        return std::make_unique<DBStr>();
    if (kind == QLatin1String("raw"))
        return std::make_unique<DBRawStr>();
    if (kind == QLatin1String("binary"))
        return std::make_unique<DBBinary>();
    if (kind == QLatin1String("idlist"))
        return std::make_unique<DBIdList>();
    return nullptr;
}

// Collects the alert lines of the debug facility while it lives.

} // namespace

// The functions ending in _data fill the table for the test of the same name, which Qt Test then
// runs once per row.
class TestValues : public QObject
{
    Q_OBJECT

private slots:
    void newValues_data();
    void newValues();
    void setText_data();
    void setText();
    void portStoresNetworkOrder();
    void addressStoresNetworkOrder();
    void invalidTextsWarn_data();
    void invalidTextsWarn();
    void setValueClearsNull();
    void stringFromBytes_data();
    void stringFromBytes();
    void idListTexts_data();
    void idListTexts();
    void sameText_data();
    void sameText();
    void cloneKeepsNullAndEmptyApart_data();
    void cloneKeepsNullAndEmptyApart();
};

// Numbers, addresses and ports start as null, the string kinds and the id list as empty but not
// null. The literal does not reveal the difference: a null int and an empty string both give ''.
// Only the id list differs, with {}.
void TestValues::newValues_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("null");
    QTest::addColumn<QString>("literal");
    QTest::newRow("int") << "int" << true << "''";
    QTest::newRow("int64") << "int64" << true << "''";
    QTest::newRow("ip") << "ip" << true << "''";
    QTest::newRow("port") << "port" << true << "''";
    QTest::newRow("str") << "str" << false << "''";
    QTest::newRow("raw") << "raw" << false << "''";
    QTest::newRow("binary") << "binary" << false << "''";
    QTest::newRow("idlist") << "idlist" << false << "{}";
}

void TestValues::newValues()
{
    QFETCH(QString, kind);
    QFETCH(bool, null);
    QFETCH(QString, literal);
    const auto v = makeValue(kind);
    QCOMPARE(v->isNull(), null);
    // QString() compares equal to an empty string, so this line cannot tell null from empty; the
    // isNull check above does that.
    QCOMPARE(v->text(), QString());
    QCOMPARE(v->sqltext(), literal);
}

// For the number, address and port kinds, a text that is empty or cannot be parsed makes the value
// null, with empty text and the literal ''. For the string kinds an empty text is a value and not
// null. The text column is the normalised form, so it can differ from the input: " 42 " reads back
// as 42.
void TestValues::setText_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("null");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("literal");

    QTest::newRow("int empty") << "int" << "" << true << "" << "''";
    QTest::newRow("int 42") << "int" << "42" << false << "42" << "'42'";
    QTest::newRow("int negative") << "int" << "-7" << false << "-7" << "'-7'";
    QTest::newRow("int spaces") << "int" << " 42 " << false << "42" << "'42'";
    QTest::newRow("int abc") << "int" << "abc" << true << "" << "''";
    // One less than 2^32 does not fit a signed 32-bit int, whose largest value is 2147483647. The
    // result is null, not a wrapped -1.
    QTest::newRow("int too large") << "int" << "4294967295" << true << "" << "''";
    // 2^33 needs more than 32 bits, and the row after it is the smallest 64-bit number, so both
    // show that the full range is kept.
    QTest::newRow("int64 2^33") << "int64" << "8589934592" << false << "8589934592" << "'8589934592'";
    QTest::newRow("int64 min") << "int64" << "-9223372036854775808" << false
                               << "-9223372036854775808" << "'-9223372036854775808'";
    QTest::newRow("int64 x") << "int64" << "x" << true << "" << "''";
    QTest::newRow("ip round trip") << "ip" << "10.0.0.1" << false << "10.0.0.1" << "'10.0.0.1'";
    // A leading zero does not mean octal: 010 is read as 10, not 8, and is written back without
    // the zero.
    QTest::newRow("ip leading zeros decimal") << "ip" << "192.168.010.1" << false << "192.168.10.1"
                                              << "'192.168.10.1'";
    QTest::newRow("ip broadcast") << "ip" << "255.255.255.255" << false << "255.255.255.255"
                                  << "'255.255.255.255'";
    QTest::newRow("ip x") << "ip" << "x" << true << "" << "''";
    // An address needs exactly four parts of plain digits, each at most 255. This row and the next
    // three break one of these rules each: range, number of parts, an empty part, a sign.
    QTest::newRow("ip 256") << "ip" << "10.0.0.256" << true << "" << "''";
    QTest::newRow("ip three parts") << "ip" << "10.0.1" << true << "" << "''";
    QTest::newRow("ip empty part") << "ip" << "10..0.1" << true << "" << "''";
    QTest::newRow("ip sign") << "ip" << "10.+1.0.1" << true << "" << "''";
    QTest::newRow("port 25") << "port" << "25" << false << "25" << "'25'";
    QTest::newRow("port 65535") << "port" << "65535" << false << "65535" << "'65535'";
    // A port has 16 bits, so 65535 above is the last valid one. A larger number becomes null and
    // is not cut down to 4464.
    QTest::newRow("port 70000") << "port" << "70000" << true << "" << "''";
    QTest::newRow("port negative") << "port" << "-1" << true << "" << "''";
    QTest::newRow("str empty") << "str" << "" << false << "" << "''";
    // Escaping belongs to the literal alone. The text comes back exactly as it was set, here and
    // in the next row.
    QTest::newRow("str quote") << "str" << "it's" << false << "it's" << "'it\\'s'";
    QTest::newRow("str escapes") << "str" << "a\\b\n\"c\"\t\r" << false << "a\\b\n\"c\"\t\r"
                                 << "'a\\\\b\\n\\\"c\\\"\\t\\r'";
    QTest::newRow("str non-ascii kept") << "str" << "é€" << false << "é€" << "'é€'";
    // Empty parts are dropped, so "a,,b" holds two ids and reads back as "a,b". The literal is a
    // list in braces, with each id in double quotes and escaped.
    QTest::newRow("idlist a,,b") << "idlist" << "a,,b" << false << "a,b" << "{\"a\",\"b\"}";
    QTest::newRow("idlist empty") << "idlist" << "" << false << "" << "{}";
    QTest::newRow("idlist quote escaped") << "idlist" << "a\"b" << false << "a\"b"
                                          << "{\"a\\\"b\"}";
}

void TestValues::setText()
{
    QFETCH(QString, kind);
    QFETCH(QString, input);
    QFETCH(bool, null);
    QFETCH(QString, text);
    QFETCH(QString, literal);
    const auto v = makeValue(kind);
    v->set(QStringLiteral("1")); // a previous value must not shine through
    v->set(input);
    QCOMPARE(v->isNull(), null);
    QCOMPARE(v->text(), text);
    QCOMPARE(v->sqltext(), literal);
}

// value and setValue use network byte order, port and text the ordinary number. Port 25 is 0x0019,
// so the stored bytes are 00 and 19 on any host. That is also why 8080 is converted with
// qToBigEndian before it goes into setValue.
void TestValues::portStoresNetworkOrder()
{
    DBPort port;
    port.set(QStringLiteral("25"));
    const unsigned short stored = port.value();
    // Looks at the bytes as they lie in memory, since comparing the number would depend on the
    // byte order of the host.
    const auto *bytes = reinterpret_cast<const unsigned char *>(&stored);
    QCOMPARE(int(bytes[0]), 0x00);
    QCOMPARE(int(bytes[1]), 0x19);
    QCOMPARE(int(port.port()), 25);

    port.setValue(qToBigEndian<quint16>(8080));
    QCOMPARE(port.text(), QStringLiteral("8080"));
}

void TestValues::addressStoresNetworkOrder()
{
    DBIpAddr address;
    address.set(QStringLiteral("10.0.0.1"));
    const in_addr stored = address.value();
    const auto *bytes = reinterpret_cast<const unsigned char *>(&stored.s_addr);
    QCOMPARE(int(bytes[0]), 10);
    QCOMPARE(int(bytes[3]), 1);

    in_addr other{};
    const unsigned char wire[4] = {192, 168, 1, 200};
    // Copies the four bytes as they would arrive from the network, with no swap, and the text must
    // show them in the same order.
    memcpy(&other.s_addr, wire, 4);
    address.setValue(other);
    QCOMPARE(address.text(), QStringLiteral("192.168.1.200"));
}

// Only a text that is present but invalid warns. An empty one also gives null, but it is a regular
// way to clear a value and stays silent.
void TestValues::invalidTextsWarn_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("warns");
    QTest::newRow("int abc") << "int" << "abc" << true;
    QTest::newRow("int64 abc") << "int64" << "abc" << true;
    QTest::newRow("ip x") << "ip" << "x" << true;
    QTest::newRow("port 70000") << "port" << "70000" << true;
    QTest::newRow("int empty") << "int" << "" << false;
    QTest::newRow("ip empty") << "ip" << "" << false;
    QTest::newRow("int valid") << "int" << "5" << false;
}

void TestValues::invalidTextsWarn()
{
    QFETCH(QString, kind);
    QFETCH(QString, input);
    QFETCH(bool, warns);
    // Created before the value is set, because it collects only the warnings issued while it
    // exists. The first line must quote the rejected input so that it can be traced.
    WarningLog log;
    const auto v = makeValue(kind);
    v->set(input);
    QCOMPARE(!log.lines.isEmpty(), warns);
    if (warns)
        QVERIFY(log.lines.first().contains(input));
}

// Setting a native value ends the null state. -1 is an ordinary int here and not a marker for
// null.
void TestValues::setValueClearsNull()
{
    DBInt i;
    QVERIFY(i.isNull());
    i.setValue(-1);
    QVERIFY(!i.isNull());
    QCOMPARE(i.text(), QStringLiteral("-1"));

    DBInt64 l;
    // 2^40 is beyond 32 bits, so a value cut short on the way would show in the text. The LL keeps
    // the shift itself in 64 bits.
    l.setValue(1LL << 40);
    QCOMPARE(l.text(), QStringLiteral("1099511627776"));

    DBIdList ids;
    // A new id list is not null, so it has to be made null first for the check below to mean
    // anything.
    ids.setNull(true);
    ids.setValue({QStringLiteral("x"), QStringLiteral("y")});
    QVERIFY(!ids.isNull());
    QCOMPARE(ids.text(), QStringLiteral("x,y"));
}

// A null pointer makes the value null, also for the string kinds that a set with empty text leaves
// non-null. The decoding depends on the kind: "str" reads C3 A9 as UTF-8 and "raw" reads the
// single byte E9 as Latin-1, both giving the same letter. "binary" keeps its hex digits as text.
void TestValues::stringFromBytes_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("nullPointer");
    QTest::addColumn<bool>("null");
    QTest::addColumn<QString>("text");
    QTest::newRow("str null pointer") << "str" << QByteArray() << true << true << "";
    QTest::newRow("str utf-8") << "str" << QByteArray("\xC3\xA9") << false << false << "é";
    QTest::newRow("raw latin-1") << "raw" << QByteArray("\xE9") << false << false << "é";
    QTest::newRow("raw null pointer") << "raw" << QByteArray() << true << true << "";
    QTest::newRow("binary hex") << "binary" << QByteArray("00ff") << false << false << "00ff";
    QTest::newRow("idlist split") << "idlist" << QByteArray("a,bc") << false << false << "a,bc";
    QTest::newRow("idlist null pointer") << "idlist" << QByteArray() << true << true << "";
}

void TestValues::stringFromBytes()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, nullPointer);
    QFETCH(bool, null);
    QFETCH(QString, text);
    const auto v = makeValue(kind);
    v->set(QStringLiteral("previous"));
    // The flag is needed because constData of an empty QByteArray still points to a terminating
    // zero and is not null.
    const char *p = nullPointer ? nullptr : bytes.constData();
    // "raw" and "binary" have no branch of their own and are reached as DBStr. The call through
    // that base must still use the decoding of the actual class, or the Latin-1 row would fail.
    if (auto *s = dynamic_cast<DBStr *>(v.get()))
        s->setString(p);
    else if (auto *l = dynamic_cast<DBIdList *>(v.get()))
        l->setString(p);
    else
        QFAIL("no setString");
    QCOMPARE(v->isNull(), null);
    QCOMPARE(v->text(), text);
}

// texts never comes back without an entry here: an empty list, or one of only commas, gives a
// single empty text. Code that walks the texts thus gets at least one pass.
void TestValues::idListTexts_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("two") << "a,,b" << QStringList{"a", "b"};
    QTest::newRow("empty: one empty text") << "" << QStringList{QString()};
    QTest::newRow("only commas") << ",," << QStringList{QString()};
}

void TestValues::idListTexts()
{
    QFETCH(QString, input);
    QFETCH(QStringList, texts);
    DBIdList ids;
    ids.set(input);
    QCOMPARE(ids.texts(), texts);

    // A value that is not a list offers the same interface and returns its one text as a list of
    // one.
    DBInt i;
    i.set(QStringLiteral("3"));
    QCOMPARE(i.texts(), QStringList{QStringLiteral("3")});
}

void TestValues::sameText_data()
{
    QTest::addColumn<QString>("kindA");
    QTest::addColumn<QString>("a");
    QTest::addColumn<bool>("nullA");
    QTest::addColumn<QString>("kindB");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("equal");
    QTest::newRow("str null and empty") << "str" << "" << true << "str" << "" << true;
    QTest::newRow("str case differs") << "str" << "A" << false << "str" << "a" << false;
    QTest::newRow("int null and 0") << "int" << "" << true << "int" << "0" << false;
    QTest::newRow("int equal") << "int" << "7" << false << "int" << " 7" << true;
    QTest::newRow("int null and null") << "int" << "" << true << "int" << "" << true;
    QTest::newRow("ip equal") << "ip" << "10.0.0.1" << false << "ip" << "10.0.0.01" << true;
    QTest::newRow("port differs") << "port" << "25" << false << "port" << "26" << false;
    QTest::newRow("idlist equal") << "idlist" << "a,,b" << false << "idlist" << "a,b" << true;
    QTest::newRow("int and str by text") << "int" << "5" << false << "str" << "5" << true;
    QTest::newRow("null int and empty str") << "int" << "" << true << "str" << "" << true;
}

void TestValues::sameText()
{
    QFETCH(QString, kindA);
    QFETCH(QString, a);
    QFETCH(bool, nullA);
    QFETCH(QString, kindB);
    QFETCH(QString, b);
    QFETCH(bool, equal);
    const auto va = makeValue(kindA);
    const auto vb = makeValue(kindB);
    va->set(a);
    // Comes after set, as setting a text decides the null state anew and would undo an earlier
    // setNull for the string kinds.
    if (nullA)
        va->setNull(true);
    vb->set(b);
    QCOMPARE(va->sameText(*vb), equal);
    // Asked both ways round, because the two values can be of different classes and each may
    // answer with its own code.
    QCOMPARE(vb->sameText(*va), equal);
    // The same answer as comparing the texts.
    QCOMPARE(va->text() == vb->text(), equal);
}

// The two "str" rows have the same input and differ only in the null flag, so isNull alone shows
// whether the copy kept them apart. "int null" needs no flag, since an empty text already makes an
// int null.
void TestValues::cloneKeepsNullAndEmptyApart_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("makeNull");
    QTest::newRow("int null") << "int" << "" << false;
    QTest::newRow("int value") << "int" << "12" << false;
    QTest::newRow("str empty") << "str" << "" << false;
    QTest::newRow("str null") << "str" << "" << true;
    QTest::newRow("ip") << "ip" << "10.1.2.3" << false;
    QTest::newRow("idlist null") << "idlist" << "" << true;
    QTest::newRow("idlist") << "idlist" << "a,b" << false;
}

void TestValues::cloneKeepsNullAndEmptyApart()
{
    QFETCH(QString, kind);
    QFETCH(QString, input);
    QFETCH(bool, makeNull);
    const auto v = makeValue(kind);
    v->set(input);
    if (makeNull)
        v->setNull(true);
    // clone returns a new object that the caller owns, hence the unique_ptr.
    const std::unique_ptr<DBValBase> copy(v->clone());
    // typeid on the dereferenced pointers gives the actual classes, so a copy that came out as
    // another class fails here even if its text is right.
    QCOMPARE(typeid(*copy).name(), typeid(*v).name());
    QCOMPARE(copy->isNull(), v->isNull());
    QCOMPARE(copy->text(), v->text());
    QCOMPARE(copy->sqltext(), v->sqltext());
}

VARDO_TEST_MAIN(TestValues)
} // namespace tst_values
#include "tst_values.moc"
