/*
 * Runs input validators for lengths, IP and mail addresses, fax numbers, fax prefixes, ports and
 * numbers over tables of texts and compares the resulting state. Each table row carries the
 * settings, the text and the expected state. The matching test builds a fresh validator from the
 * settings and passes the text through check(), which also catches a validator that alters its
 * input. The rows come in near pairs on either side of a rule, so each pair pins down one limit.
 */
#include "TestMain.h"

#include "UtFaxNumberValidator.h"
#include "UtFaxPrefixValidator.h"
#include "UtIPValidator.h"
#include "UtLengthValidator.h"
#include "UtMailAddressValidator.h"
#include "UtNumValidator.h"
#include "UtPortValidator.h"

#include <QRegularExpression>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_validators {

namespace {

// In a line edit Invalid refuses the keystroke, while Intermediate lets typing go on without
// counting as a finished value. Most tables turn on this difference: a text that more typing can
// complete is Mid, one that cannot be saved that way is Inv.
constexpr QValidator::State Inv = QValidator::Invalid;
constexpr QValidator::State Mid = QValidator::Intermediate;
constexpr QValidator::State Ok = QValidator::Acceptable;

// Validates a copy with the cursor at its end, as after typing, since validate() takes text and
// position by non-const reference. A changed text or cursor gives -1, which equals none of the
// three states and so fails any comparison with an expected one.
QValidator::State check(const QValidator &v, const QString &input)
{
    QString text = input;
    int pos = int(text.size());
    const QValidator::State state = v.validate(text, pos);
    // No validator here rewrites the text or moves the cursor.
    if (text != input || pos != input.size())
        return QValidator::State(-1);
    return state;
}

// `count` counts units and not QChars: a character outside the basic plane takes two QChars, so
// seven of them make a string of size 14.
QString repeated(const QString &unit, int count)
{
    return unit.repeated(count);
}

} // namespace

} // namespace tst_validators
// Needed so that the state can be a column type in the test tables. The macro specialises a
// template of Qt's global namespace and has to stand outside any other, which is why
// tst_validators is closed before it and opened again after it.
Q_DECLARE_METATYPE(QValidator::State)
namespace tst_validators {

class TestValidators : public QObject
{
    Q_OBJECT

private slots:
    void length_data();
    void length();
    void lengthPassesToInner();
    void ip_data();
    void ip();
    void mail_data();
    void mail();
    void faxNumber_data();
    void faxNumber();
    void faxPrefix_data();
    void faxPrefix();
    void port_data();
    void port();
    void numInt_data();
    void numInt();
    void numUnsigned_data();
    void numUnsigned();
    void numLongLong_data();
    void numLongLong();
    void numDouble_data();
    void numDouble();
};

// The limit of 24 counts UTF-8 bytes, not characters: 12 x 2, 8 x 3 and 6 x 4 all come to exactly
// 24 and pass, while 13 x 2 = 26 and 7 x 4 = 28 are refused.
void TestValidators::length_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QValidator::State>("expected");
    QTest::newRow("empty") << QString() << Ok;
    QTest::newRow("24 ascii") << repeated(QStringLiteral("a"), 24) << Ok;
    QTest::newRow("25 ascii") << repeated(QStringLiteral("a"), 25) << Inv;
    QTest::newRow("12 two-byte") << repeated(QStringLiteral("\u00e9"), 12) << Ok;
    QTest::newRow("13 two-byte") << repeated(QStringLiteral("\u00e9"), 13) << Inv;
    QTest::newRow("8 three-byte") << repeated(QStringLiteral("\u20ac"), 8) << Ok;
    QTest::newRow("6 four-byte") << repeated(QStringLiteral("\U0001F600"), 6) << Ok;
    // Only 14 QChars long, so a check on QString::size() would let this through.
    QTest::newRow("7 four-byte") << repeated(QStringLiteral("\U0001F600"), 7) << Inv;
}

void TestValidators::length()
{
    QFETCH(QString, text);
    QFETCH(QValidator::State, expected);
    // Without an inner validator the length alone decides, so there is no Mid in this table.
    UtLengthValidator v(24, nullptr);
    QCOMPARE(check(v, text), expected);
}

void TestValidators::lengthPassesToInner()
{
    // Declared before `v`, which is given a pointer to it, and therefore destroyed after it.
    UtIPValidator ip;
    UtLengthValidator v(7, &ip);
    QCOMPARE(check(v, QStringLiteral("1.2.3.4")), Ok);
    QCOMPARE(check(v, QStringLiteral("1.2.3")), Mid);
    QCOMPARE(check(v, QStringLiteral("a")), Inv);
    // The byte limit comes first.
    QCOMPARE(check(v, QStringLiteral("10.2.3.4")), Inv);
}

void TestValidators::ip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QValidator::State>("expected");
    QTest::newRow("address") << QStringLiteral("192.168.1.1") << Ok;
    // Fewer than four parts, or parts still empty, can be completed by typing and are therefore
    // Mid.
    QTest::newRow("three parts") << QStringLiteral("192.168.1") << Mid;
    QTest::newRow("empty part") << QStringLiteral("192.168..1") << Mid;
    QTest::newRow("trailing dot") << QStringLiteral("192.168.1.") << Mid;
    // Further digits only make a part larger, so a value above 255 is refused at once.
    QTest::newRow("256") << QStringLiteral("192.168.1.256") << Inv;
    QTest::newRow("five parts") << QStringLiteral("1.2.3.4.5") << Inv;
    // The value would be 1, so it is the number of digits that is refused. Three digits with
    // leading zeros are accepted further down.
    QTest::newRow("four digits") << QStringLiteral("1.2.3.0001") << Inv;
    QTest::newRow("letter first") << QStringLiteral("a.2.3.4") << Inv;
    QTest::newRow("letter last") << QStringLiteral("1.2.3.4a") << Inv;
    QTest::newRow("letter alone") << QStringLiteral("x") << Inv;
    QTest::newRow("space") << QStringLiteral("1.2.3. 4") << Inv;
    QTest::newRow("minus") << QStringLiteral("1.2.3.-4") << Inv;
    QTest::newRow("empty") << QString() << Mid;
    QTest::newRow("leading zeros") << QStringLiteral("010.001.000.255") << Ok;
    // Three dots separate four empty parts, each of which can still be filled.
    QTest::newRow("dots only") << QStringLiteral("...") << Mid;
    // This character is a digit to QChar::isDigit() but not one of 0 to 9, so the validator has to
    // check for the ASCII digits.
    QTest::newRow("arabic-indic digit") << QStringLiteral("1.2.3.\u0664") << Inv;
}

void TestValidators::ip()
{
    QFETCH(QString, text);
    QFETCH(QValidator::State, expected);
    UtIPValidator v;
    QCOMPARE(check(v, text), expected);
}

// Flags 0 asks for a whole address with one @, flags 1 for the part before the @ alone.
void TestValidators::mail_data()
{
    QTest::addColumn<unsigned int>("flags");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QValidator::State>("expected");
    QTest::newRow("address") << 0u << QStringLiteral("john.doe@example.com") << Ok;
    QTest::newRow("domain without dot") << 0u << QStringLiteral("a@b") << Ok;
    QTest::newRow("all allowed signs") << 0u << QStringLiteral("&'+-./=?^_{}~09AZaz@x") << Ok;
    // Text can still be put before the @, as it can be put after it in the next row, so neither is
    // refused yet.
    QTest::newRow("begins with @") << 0u << QStringLiteral("@example.com") << Mid;
    QTest::newRow("ends with @") << 0u << QStringLiteral("john@") << Mid;
    QTest::newRow("no @") << 0u << QStringLiteral("john") << Mid;
    // A second @ is refused even though every single part is filled.
    QTest::newRow("two @") << 0u << QStringLiteral("a@b@c") << Inv;
    QTest::newRow("space") << 0u << QStringLiteral("jo hn@example.com") << Inv;
    QTest::newRow("bang") << 0u << QStringLiteral("jo!hn@example.com") << Inv;
    QTest::newRow("hash") << 0u << QStringLiteral("a#b@c") << Inv;
    QTest::newRow("non-ascii") << 0u << QStringLiteral("j\u00f6rg@example.com") << Inv;
    QTest::newRow("empty") << 0u << QString() << Mid;
    QTest::newRow("local: plain") << 1u << QStringLiteral("john.doe") << Ok;
    QTest::newRow("local: @") << 1u << QStringLiteral("john@example.com") << Inv;
    // The same text is Mid with flags 0. With flags 1 the @ is not allowed anywhere, so there is
    // nothing to wait for.
    QTest::newRow("local: trailing @") << 1u << QStringLiteral("john@") << Inv;
    QTest::newRow("local: space") << 1u << QStringLiteral("jo hn") << Inv;
    QTest::newRow("local: empty") << 1u << QString() << Mid;
}

void TestValidators::mail()
{
    QFETCH(unsigned int, flags);
    QFETCH(QString, text);
    QFETCH(QValidator::State, expected);
    UtMailAddressValidator v(nullptr, flags);
    QCOMPARE(check(v, text), expected);
}

// This validator has no Mid rows: what breaks a rule is refused and everything else is accepted,
// including an empty text and a plus sign alone. Callers that need an actual number have to check
// for that themselves.
void TestValidators::faxNumber_data()
{
    QTest::addColumn<bool>("spaces");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QValidator::State>("expected");
    // This row and the next use the same text, so the `spaces` setting alone makes the difference.
    QTest::newRow("spaces allowed") << true << QStringLiteral("+49 30 1234") << Ok;
    QTest::newRow("spaces refused") << false << QStringLiteral("+49 30 1234") << Inv;
    QTest::newRow("plus inside") << true << QStringLiteral("12+34") << Inv;
    QTest::newRow("two plus") << false << QStringLiteral("++1234") << Inv;
    // Twenty digits are the most that is accepted. The next row adds one more and is refused.
    QTest::newRow("20 digits") << false << repeated(QStringLiteral("1"), 20) << Ok;
    QTest::newRow("21 digits") << false << repeated(QStringLiteral("1"), 21) << Inv;
    QTest::newRow("letter") << true << QStringLiteral("0800 FAX") << Inv;
    QTest::newRow("dash") << true << QStringLiteral("030-1234") << Inv;
    QTest::newRow("empty") << false << QString() << Ok;
    QTest::newRow("plus alone") << false << QStringLiteral("+") << Ok;
}

void TestValidators::faxNumber()
{
    QFETCH(bool, spaces);
    QFETCH(QString, text);
    QFETCH(QValidator::State, expected);
    UtFaxNumberValidator v(nullptr, spaces);
    QCOMPARE(check(v, text), expected);
    // isValid() must agree with validate(): true for an acceptable text, false for the rest.
    QCOMPARE(v.isValid(text), expected == Ok);
}

// A prefix is a list of sections divided by commas. In a section "!" may stand only at the front
// and "*" only at the end, each at most once, and one space may follow a comma. Thus "!01" and
// "00*" pass, while "0!1" and "0*1" are refused.
void TestValidators::faxPrefix_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QValidator::State>("expected");
    QTest::newRow("0") << QStringLiteral("0") << Ok;
    QTest::newRow("00*") << QStringLiteral("00*") << Ok;
    QTest::newRow("!01") << QStringLiteral("!01") << Ok;
    // An empty section is refused when another one follows it. At the very end it is accepted, as
    // "0," shows further down.
    QTest::newRow(",0") << QStringLiteral(",0") << Inv;
    QTest::newRow("0,,1") << QStringLiteral("0,,1") << Inv;
    QTest::newRow("!,0") << QStringLiteral("!,0") << Inv;
    // A section made of "!" alone is refused in the middle, but accepted as the last one in "0,!",
    // where digits may still follow.
    QTest::newRow("0,!,1") << QStringLiteral("0,!,1") << Inv;
    QTest::newRow("0*1") << QStringLiteral("0*1") << Inv;
    QTest::newRow("0!1") << QStringLiteral("0!1") << Inv;
    QTest::newRow("0, 1") << QStringLiteral("0, 1") << Ok;
    QTest::newRow("0,  1") << QStringLiteral("0,  1") << Inv;
    // The space does not count as content, so the middle section is empty and is refused like the
    // one in "0,,1".
    QTest::newRow("0, ,1") << QStringLiteral("0, ,1") << Inv;
    QTest::newRow("star alone") << QStringLiteral("0,*") << Ok;
    QTest::newRow("two stars") << QStringLiteral("0**") << Inv;
    QTest::newRow("two bangs") << QStringLiteral("!!0") << Inv;
    QTest::newRow("bang last section") << QStringLiteral("0,!") << Ok;
    QTest::newRow("trailing comma") << QStringLiteral("0,") << Ok;
    QTest::newRow("trailing comma space") << QStringLiteral("0, ") << Ok;
    QTest::newRow("leading space") << QStringLiteral(" 0") << Inv;
    QTest::newRow("letter") << QStringLiteral("0a") << Inv;
    QTest::newRow("empty") << QString() << Ok;
}

void TestValidators::faxPrefix()
{
    QFETCH(QString, text);
    QFETCH(QValidator::State, expected);
    UtFaxPrefixValidator v;
    QCOMPARE(check(v, text), expected);
    QCOMPARE(v.isValid(text), expected == Ok);
}

// The type decides what is accepted: 1 a single port, 2 a port or a range, 3 a comma list of
// ports, 4 a comma list of ports and ranges. Type 0 and unknown types accept any text, the empty
// one included in the case of 0.
void TestValidators::port_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QValidator::State>("expected");
    // Port: the integer rule for 1 to 65535.
    QTest::newRow("port 80") << 1 << QStringLiteral("80") << Ok;
    QTest::newRow("port 65535") << 1 << QStringLiteral("65535") << Ok;
    QTest::newRow("port 70000") << 1 << QStringLiteral("70000") << Inv;
    // Below the minimum is Mid, not Inv, because the number may still grow. Above 65535 it cannot
    // come back into range by typing on.
    QTest::newRow("port 0") << 1 << QStringLiteral("0") << Mid;
    QTest::newRow("port empty") << 1 << QString() << Mid;
    QTest::newRow("port minus") << 1 << QStringLiteral("-") << Inv;
    QTest::newRow("port -5") << 1 << QStringLiteral("-5") << Inv;
    QTest::newRow("port +5") << 1 << QStringLiteral("+5") << Inv;
    QTest::newRow("port spaces") << 1 << QStringLiteral(" 5 ") << Inv;
    QTest::newRow("port group separator") << 1 << QStringLiteral("1,000") << Inv;
    QTest::newRow("port range text") << 1 << QStringLiteral("1000-2000") << Inv;
    // Too large even for 64 bits. A failed conversion has to end as Inv and must not wrap round to
    // some port that would pass.
    QTest::newRow("port huge") << 1 << QStringLiteral("99999999999999999999") << Inv;
    // Port or range.
    QTest::newRow("range 80") << 2 << QStringLiteral("80") << Ok;
    QTest::newRow("range 1000-2000") << 2 << QStringLiteral("1000-2000") << Ok;
    QTest::newRow("range 0") << 2 << QStringLiteral("0") << Mid;
    QTest::newRow("range 100-") << 2 << QStringLiteral("100-") << Mid;
    // The first port is still missing but can be typed in front, so this is Mid, although type 1
    // refuses any minus.
    QTest::newRow("range -100") << 2 << QStringLiteral("-100") << Mid;
    // The end has to be greater than the start, but more digits can still get it there: 2000-1000
    // can grow into 2000-10000. Equal ends are Mid for the same reason, as 100-100 can become
    // 100-1000.
    QTest::newRow("range 2000-1000") << 2 << QStringLiteral("2000-1000") << Mid;
    QTest::newRow("range 100-100") << 2 << QStringLiteral("100-100") << Mid;
    QTest::newRow("range empty") << 2 << QString() << Mid;
    QTest::newRow("range separator alone") << 2 << QStringLiteral("-") << Inv;
    // No port above 65535 is left for the end, so this range cannot be completed and is refused,
    // unlike "100-".
    QTest::newRow("range 65535-") << 2 << QStringLiteral("65535-") << Inv;
    QTest::newRow("range 70000") << 2 << QStringLiteral("70000") << Inv;
    QTest::newRow("range 80a") << 2 << QStringLiteral("80a") << Inv;
    QTest::newRow("range a80") << 2 << QStringLiteral("a80") << Inv;
    QTest::newRow("range 1-2-3") << 2 << QStringLiteral("1-2-3") << Inv;
    QTest::newRow("range too large for int") << 2 << QStringLiteral("1-99999999999") << Inv;
    // Lists.
    QTest::newRow("list 25,110") << 3 << QStringLiteral("25,110") << Ok;
    QTest::newRow("list 25,") << 3 << QStringLiteral("25,") << Mid;
    // One empty entry at the end is Mid, because the next port may follow. Several empty entries
    // in a row are refused.
    QTest::newRow("list 25,,,") << 3 << QStringLiteral("25,,,") << Inv;
    QTest::newRow("list empty") << 3 << QString() << Mid;
    QTest::newRow("list untrimmed") << 3 << QStringLiteral("25, 110") << Inv;
    // The same text is accepted with type 4 two rows further down, so the refusal comes from the
    // type.
    QTest::newRow("list of a range") << 3 << QStringLiteral("25,1000-2000") << Inv;
    QTest::newRow("list 70000") << 3 << QStringLiteral("25,70000") << Inv;
    QTest::newRow("ranges 25,1000-2000") << 4 << QStringLiteral("25,1000-2000") << Ok;
    QTest::newRow("ranges 25,100-") << 4 << QStringLiteral("25,100-") << Mid;
    // One unfinished range is Mid, as the row before shows, but two in the same list are refused.
    QTest::newRow("ranges two unfinished") << 4 << QStringLiteral("25-,100-") << Inv;
    QTest::newRow("ranges 25,,,") << 4 << QStringLiteral("25,,,") << Inv;
    // The rule that nothing can follow 65535 as the end of a range holds inside a list too.
    QTest::newRow("ranges 65535-") << 4 << QStringLiteral("1,65535-") << Inv;
    // None, and values outside the known types.
    QTest::newRow("none text") << 0 << QStringLiteral("any text at all") << Ok;
    QTest::newRow("none empty") << 0 << QString() << Ok;
    QTest::newRow("unknown type") << 9 << QStringLiteral("x") << Ok;
}

void TestValidators::port()
{
    QFETCH(int, type);
    QFETCH(QString, text);
    QFETCH(QValidator::State, expected);
    UtPortValidator v;
    // Checks the default type anew for each row, before setType() replaces it.
    QCOMPARE(v.type(), 1);
    v.setType(type);
    QCOMPARE(check(v, text), expected);
}

void TestValidators::numInt_data()
{
    QTest::addColumn<int>("lo");
    QTest::addColumn<int>("hi");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QValidator::State>("expected");
    // 5 is below the minimum but can grow into 50, so it is Mid. 101 is above the maximum and more
    // digits only take it further away, so it is Inv.
    QTest::newRow("10..100: 5") << 10 << 100 << QStringLiteral("5") << Mid;
    QTest::newRow("10..100: 50") << 10 << 100 << QStringLiteral("50") << Ok;
    QTest::newRow("10..100: 10") << 10 << 100 << QStringLiteral("10") << Ok;
    QTest::newRow("10..100: 100") << 10 << 100 << QStringLiteral("100") << Ok;
    QTest::newRow("10..100: 101") << 10 << 100 << QStringLiteral("101") << Inv;
    // With a minimum of 10 no negative number can ever fit, so the minus is refused at once, even
    // when it stands alone.
    QTest::newRow("10..100: -5") << 10 << 100 << QStringLiteral("-5") << Inv;
    QTest::newRow("10..100: -") << 10 << 100 << QStringLiteral("-") << Inv;
    QTest::newRow("10..100: empty") << 10 << 100 << QString() << Mid;
    // The text is +50, and 50 is in range, so it is the plus sign that is refused. The same goes
    // for the spaces in the next row.
    QTest::newRow("10..100: +5") << 10 << 100 << QStringLiteral("+50") << Inv;
    QTest::newRow("10..100: spaces") << 10 << 100 << QStringLiteral(" 50 ") << Inv;
    QTest::newRow("10..100: 1,000") << 10 << 100 << QStringLiteral("1,000") << Inv;
    QTest::newRow("10..100: 50.0") << 10 << 100 << QStringLiteral("50.0") << Inv;
    // Hexadecimal 20 is 32 and would be in range, so this shows that numbers are read as decimal
    // only.
    QTest::newRow("10..100: hex") << 10 << 100 << QStringLiteral("0x20") << Inv;
    // The minimum is negative here, so a lone minus is the start of a possible number and becomes
    // Mid.
    QTest::newRow("-10..100: -") << -10 << 100 << QStringLiteral("-") << Mid;
    QTest::newRow("-10..100: -5") << -10 << 100 << QStringLiteral("-5") << Ok;
    // For negative numbers the direction is reversed: more digits lead further below the minimum,
    // so -11 is Inv and not Mid.
    QTest::newRow("-10..100: -11") << -10 << 100 << QStringLiteral("-11") << Inv;
    QTest::newRow("-10..100: --5") << -10 << 100 << QStringLiteral("--5") << Inv;
    QTest::newRow("1..65535: 70000") << 1 << 65535 << QStringLiteral("70000") << Inv;
    QTest::newRow("1..65535: 0") << 1 << 65535 << QStringLiteral("0") << Mid;
    // One more than INT_MAX. It has to be refused as an overflow, since the range itself leaves no
    // room to notice it.
    QTest::newRow("full: beyond int") << INT_MIN << INT_MAX << QStringLiteral("2147483648") << Inv;
    QTest::newRow("full: int max") << INT_MIN << INT_MAX << QStringLiteral("2147483647") << Ok;
    // The digits without the sign exceed INT_MAX, so they have to be converted together with the
    // minus and not negated afterwards.
    QTest::newRow("full: int min") << INT_MIN << INT_MAX << QStringLiteral("-2147483648") << Ok;
}

void TestValidators::numInt()
{
    QFETCH(int, lo);
    QFETCH(int, hi);
    QFETCH(QString, text);
    QFETCH(QValidator::State, expected);
    UtNumValidator<int> v(lo, hi);
    QCOMPARE(check(v, text), expected);
}

void TestValidators::numUnsigned_data()
{
    QTest::addColumn<uint>("lo");
    QTest::addColumn<uint>("hi");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QValidator::State>("expected");
    QTest::newRow("max") << 0u << UINT_MAX << QStringLiteral("4294967295") << Ok;
    // This is 2 to the power of 32, which would wrap to 0 in 32 bits and then look like a value in
    // range.
    QTest::newRow("beyond") << 0u << UINT_MAX << QStringLiteral("4294967296") << Inv;
    QTest::newRow("minus alone") << 0u << UINT_MAX << QStringLiteral("-") << Inv;
    // The value would be 0 and in range, so the sign itself is refused for an unsigned type.
    QTest::newRow("minus zero") << 0u << UINT_MAX << QStringLiteral("-0") << Inv;
    QTest::newRow("below") << 5u << 10u << QStringLiteral("3") << Mid;
    QTest::newRow("above") << 5u << 10u << QStringLiteral("11") << Inv;
}

void TestValidators::numUnsigned()
{
    QFETCH(uint, lo);
    QFETCH(uint, hi);
    QFETCH(QString, text);
    QFETCH(QValidator::State, expected);
    UtNumValidator<unsigned int> v(lo, hi);
    QCOMPARE(check(v, text), expected);
}

void TestValidators::numLongLong_data()
{
    QTest::addColumn<qlonglong>("lo");
    QTest::addColumn<qlonglong>("hi");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QValidator::State>("expected");
    // Needs more than 32 bits, so the number has to be converted in the full width of the type.
    QTest::newRow("beyond int") << 0LL << LLONG_MAX << QStringLiteral("4294967296000") << Ok;
    // One more than LLONG_MAX, the 64-bit counterpart of the overflow rows for int and unsigned.
    QTest::newRow("beyond long long") << 0LL << LLONG_MAX << QStringLiteral("9223372036854775808") << Inv;
    QTest::newRow("negative range") << -100LL << -10LL << QStringLiteral("-50") << Ok;
    QTest::newRow("negative below") << -100LL << -10LL << QStringLiteral("-101") << Inv;
    // Not negative but below a negative maximum: too large.
    QTest::newRow("negative above") << -100LL << -10LL << QStringLiteral("5") << Inv;
    // Both limits are negative, so every acceptable number starts with this sign.
    QTest::newRow("negative partial") << -100LL << -10LL << QStringLiteral("-") << Mid;
}

void TestValidators::numLongLong()
{
    QFETCH(qlonglong, lo);
    QFETCH(qlonglong, hi);
    QFETCH(QString, text);
    QFETCH(QValidator::State, expected);
    UtNumValidator<long long> v(lo, hi);
    QCOMPARE(check(v, text), expected);
}

void TestValidators::numDouble_data()
{
    QTest::addColumn<double>("lo");
    QTest::addColumn<double>("hi");
    QTest::addColumn<uint>("decimals");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QValidator::State>("expected");
    QTest::newRow("1.25") << 0.0 << 100.0 << 2u << QStringLiteral("1.25") << Ok;
    // In range, but with three digits after the point where two are allowed. An extra digit cannot
    // be typed away, hence Inv.
    QTest::newRow("1.256") << 0.0 << 100.0 << 2u << QStringLiteral("1.256") << Inv;
    // A point with digits on just one side is a finished number here, whereas a point without any
    // digit is refused.
    QTest::newRow("1.") << 0.0 << 100.0 << 2u << QStringLiteral("1.") << Ok;
    QTest::newRow(".5") << 0.0 << 100.0 << 2u << QStringLiteral(".5") << Ok;
    QTest::newRow("dot alone") << 0.0 << 100.0 << 2u << QStringLiteral(".") << Inv;
    QTest::newRow("two dots") << 0.0 << 100.0 << 2u << QStringLiteral("1.2.3") << Inv;
    QTest::newRow("comma") << 0.0 << 100.0 << 2u << QStringLiteral("1,5") << Inv;
    QTest::newRow("nan") << -1e9 << 1e9 << 2u << QStringLiteral("nan") << Inv;
    QTest::newRow("inf") << -1e9 << 1e9 << 2u << QStringLiteral("inf") << Inv;
    QTest::newRow("-inf") << -1e9 << 1e9 << 2u << QStringLiteral("-inf") << Inv;
    // The value 100000 lies within these limits, so it is the notation that is refused.
    QTest::newRow("exponent") << 0.0 << 1e9 << 2u << QStringLiteral("1e5") << Inv;
    QTest::newRow("above") << 0.0 << 100.0 << 2u << QStringLiteral("100.01") << Inv;
    // Trailing zeros count as decimals: two are allowed, and the value is exactly the maximum,
    // which belongs to the range.
    QTest::newRow("top") << 0.0 << 100.0 << 2u << QStringLiteral("100.00") << Ok;
    // With no decimals allowed the point itself is refused, although "1." passes with two.
    QTest::newRow("0 decimals, dot") << 0.0 << 100.0 << 0u << QStringLiteral("5.") << Inv;
    QTest::newRow("0 decimals, 5.0") << 0.0 << 100.0 << 0u << QStringLiteral("5.0") << Inv;
    QTest::newRow("0 decimals, 5") << 0.0 << 100.0 << 0u << QStringLiteral("5") << Ok;
    QTest::newRow("negative") << -5.0 << 5.0 << 1u << QStringLiteral("-4.5") << Ok;
    QTest::newRow("negative below") << -5.0 << 5.0 << 1u << QStringLiteral("-5.5") << Inv;
    QTest::newRow("minus alone") << -5.0 << 5.0 << 1u << QStringLiteral("-") << Mid;
    // Below a positive minimum stays Mid as with integers, even with all its decimals used up.
    QTest::newRow("below, positive") << 2.0 << 5.0 << 1u << QStringLiteral("1.5") << Mid;
}

void TestValidators::numDouble()
{
    QFETCH(double, lo);
    QFETCH(double, hi);
    QFETCH(uint, decimals);
    QFETCH(QString, text);
    QFETCH(QValidator::State, expected);
    // `decimals` is the fourth argument, so the parent before it has to be given as nullptr. The
    // integer tests leave both out.
    UtNumValidator<double> v(lo, hi, nullptr, decimals);
    QCOMPARE(check(v, text), expected);
}

VARDO_TEST_MAIN(TestValidators)
} // namespace tst_validators
#include "tst_validators.moc"
