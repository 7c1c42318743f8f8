/*
 * Checks how removeDiacritics turns accented text into plain letters, and the shared table in
 * ri_conv::Factory that holds the replacements. The early tests feed it strings in several
 * charsets, wide strings and zero-terminated UTF-16 units, comparing both the text and the bool
 * that tells whether every character could be replaced. The last two tests walk the table itself.
 * Qt Test runs the slots in declaration order and calls a test once per row of its _data function,
 * so the threaded test must stay first.
 */
#include "TestMain.h"

#include "U8Text.h"
#include "StreamConverter.h"

#include <string>
#include <thread>
#include <vector>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_diacritics {

using namespace vardo::utils;

namespace {

std::vector<vardo::uint16> toUnits(const QString &s)
{
    std::vector<vardo::uint16> u;
    for (QChar c : s)
        u.push_back(c.unicode());
    // The units are passed on without a length, so this zero is the only mark of where the source
    // ends.
    u.push_back(0);
    return u;
}

} // namespace

class TestDiacritics : public QObject
{
    Q_OBJECT

private slots:
    // First, so that the table is built while the threads race for it.
    void concurrentFirstUse();

    void utf8Text_data();
    void utf8Text();
    void otherCharsets_data();
    void otherCharsets();
    void conversionFails();
    void wideText();

    void units_data();
    void units();
    void unitsWithoutRoom();

    void tableShape();
    void tableMatchesDecomposition();
};

void TestDiacritics::concurrentFirstUse()
{
    // Fails if anything has already built the table, since the threads below would then have
    // nothing to race for.
    QVERIFY(!ri_conv::Factory::testInstance());
    // Sized before the threads start, so the references they hold stay valid, and each thread
    // writes only its own string.
    std::vector<std::string> results(8);
    std::vector<std::thread> threads;
    for (std::string &r : results)
        threads.emplace_back([&r] { removeDiacritics(cp::UTF_8, u8(u8"Ærø Łódź"), r); });
    // All threads are joined before the first comparison: a failing QCOMPARE returns at once, and
    // destroying a joinable std::thread ends the process.
    for (std::thread &t : threads)
        t.join();
    for (const std::string &r : results)
        QCOMPARE(QString::fromStdString(r), "AEro Lodz");
}

void TestDiacritics::utf8Text_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::addColumn<bool>("ok");

    QTest::newRow("ligature and slashed o") << "Ærø" << "AEro" << true;
    QTest::newRow("sharp s") << "Straße" << "Strasse" << true;
    QTest::newRow("polish") << "Łódź" << "Lodz" << true;
    QTest::newRow("ascii") << "plain text 123" << "plain text 123" << true;
    QTest::newRow("empty") << "" << "" << true;
    // An unknown character becomes one '?' and makes the result false, but the rest of the text is
    // still converted.
    QTest::newRow("not in the table") << "Ŗīga" << "?iga" << false;
    QTest::newRow("cyrillic") << "Ärger Ж" << "Arger ?" << false;
    QTest::newRow("greek") << "αé" << "?e" << false;
    QTest::newRow("circumflex c") << "Ĉu" << "?u" << false;
    // The first letter has a comma below and is not in the table; the second has a cedilla and is.
    QTest::newRow("comma below") << "ȘŞ" << "?S" << false;
    QTest::newRow("additional block") << "ḂẅỳṪ" << "BwyT" << true;
    QTest::newRow("dotless i and capital i with dot") << "ıİ" << "iI" << true;
    // Four UTF-8 bytes, yet a single '?': replacement goes by character, not by byte.
    QTest::newRow("outside the BMP") << "a😀b" << "a?b" << false;
}

void TestDiacritics::utf8Text()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QFETCH(bool, ok);
    // Old content must be replaced, not appended to, even when the input is empty.
    std::string to = "junk";
    QCOMPARE(removeDiacritics(cp::UTF_8, in.toStdString(), to), ok);
    QCOMPARE(QString::fromStdString(to), out);
    for (unsigned char c : to)
        QVERIFY(c < 0x80);
}

void TestDiacritics::otherCharsets_data()
{
    QTest::addColumn<QString>("charset");
    QTest::addColumn<QByteArray>("in");
    QTest::addColumn<QString>("out");
    QTest::addColumn<bool>("ok");
    QTest::newRow("latin-1") << "iso-8859-1" << QByteArray("\xC6r\xF8") << "AEro" << true;
    // The literal is split before the d, which would otherwise be read as another digit of the hex
    // escape.
    QTest::newRow("cp1250") << "cp1250" << QByteArray("\xA3\xF3" "d\x9F") << "Lodz" << true;
    QTest::newRow("koi8-r") << "koi8-r" << QByteArray("a\xE1") << "a?" << false;
    // In the modified UTF-7 of mail folder names, &AMY- is U+00C6 and &APg- is U+00F8.
    QTest::newRow("folder name") << "utf-7m" << QByteArray("&AMY-r&APg-") << "AEro" << true;
}

void TestDiacritics::otherCharsets()
{
    QFETCH(QString, charset);
    QFETCH(QByteArray, in);
    QFETCH(QString, out);
    QFETCH(bool, ok);
    std::string to;
    QCOMPARE(removeDiacritics(charset.toStdString(), in.toStdString(), to), ok);
    QCOMPARE(QString::fromStdString(to), out);
}

void TestDiacritics::conversionFails()
{
    // Unlike an unknown character, a failed conversion leaves the target empty: here an unknown
    // charset, then the byte FF, which never occurs in UTF-8.
    std::string to = "junk";
    QVERIFY(!removeDiacritics("x-no-such-set", std::string("abc"), to));
    QVERIFY(to.empty());
    to = "junk";
    QVERIFY(!removeDiacritics(cp::UTF_8, std::string("ab\xFF"), to));
    QVERIFY(to.empty());
    // The range form reads only its range.
    const std::string text = u8(u8"xxÆbleyy");
    QVERIFY(removeDiacritics(cp::UTF_8, text.begin() + 2, text.end() - 2, to));
    QCOMPARE(QString::fromStdString(to), "AEble");
}

void TestDiacritics::wideText()
{
    std::wstring to = L"junk";
    QVERIFY(removeDiacritics(cp::UTF_8, std::wstring(L"Ærø Straße"), to));
    QCOMPARE(to, std::wstring(L"AEro Strasse"));
    QVERIFY(!removeDiacritics(std::string(), std::wstring(L"aЖλ"), to));
    QCOMPARE(to, std::wstring(L"a??"));
    QVERIFY(removeDiacritics(std::string(), std::wstring(), to));
    QVERIFY(to.empty());
}

// Here size counts the terminating zero, and characters without a replacement are kept as UTF-8
// instead of becoming '?', though the result is still false.
void TestDiacritics::units_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<int>("size");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<bool>("ok");

    QTest::newRow("cut replacement") << "Æble" << 4 << QByteArray("AEb") << true;
    QTest::newRow("fits") << "Æble" << 16 << QByteArray("AEble") << true;
    // One byte is left beside the terminator, so AE is cut to A; a cut alone does not make the
    // result false.
    QTest::newRow("cut inside a replacement") << "Æble" << 2 << QByteArray("A") << true;
    QTest::newRow("cyrillic kept") << "aЖ" << 16 << QByteArray("a\xD0\x96") << false;
    // Two bytes are usable and a takes one. The Cyrillic letter needs two, so output stops there,
    // and the b that would fit is not written.
    QTest::newRow("kept whole or not at all") << "aЖb" << 3 << QByteArray("a") << false;
    QTest::newRow("three-byte kept") << "€" << 16 << QByteArray("\xE2\x82\xAC") << false;
    QTest::newRow("surrogate pair") << QString::fromUtf8("x😀") << 16 << QByteArray("x\xF0\x9F\x98\x80") << false;
    // Four bytes are usable and x takes one, leaving three for a character that needs four.
    QTest::newRow("surrogate pair without room") << QString::fromUtf8("x😀y") << 5 << QByteArray("x") << false;
    // Half a surrogate pair has no valid UTF-8 form, so it becomes '?' rather than being kept.
    QTest::newRow("lone high surrogate") << QString(QChar(0xD83D)) + "a" << 16 << QByteArray("?a") << false;
    QTest::newRow("lone low surrogate") << "a" + QString(QChar(0xDE00)) << 16 << QByteArray("a?") << false;
    QTest::newRow("reduced") << "Łódź" << 16 << QByteArray("Lodz") << true;
    QTest::newRow("size one") << "abc" << 1 << QByteArray() << true;
    QTest::newRow("empty") << "" << 8 << QByteArray() << true;
    // The result speaks for the whole source, including the part that found no room.
    QTest::newRow("scan goes on after the cut") << "abcЖ" << 2 << QByteArray("a") << false;
}

void TestDiacritics::units()
{
    QFETCH(QString, in);
    QFETCH(int, size);
    QFETCH(QByteArray, out);
    QFETCH(bool, ok);
    const std::vector<vardo::uint16> src = toUnits(in);
    // The four extra bytes are a guard that shows any write past size.
    QByteArray buf(size + 4, '#');
    QCOMPARE(removeDiacritics(src.data(), buf.data(), size), ok);
    QCOMPARE(QByteArray(buf.constData()), out);
    QCOMPARE(buf.mid(size), QByteArray(4, '#'));
    // Always valid UTF-8.
    QVERIFY(QString::fromUtf8(out).toUtf8() == out);
}

void TestDiacritics::unitsWithoutRoom()
{
    const std::vector<vardo::uint16> src = toUnits("Ж");
    char c = '#';
    // With size 0 not even the terminator fits, so the byte must stay untouched.
    QVERIFY(!removeDiacritics(src.data(), &c, 0));
    QCOMPARE(c, '#');
    QVERIFY(!removeDiacritics(src.data(), nullptr, 8));
}

void TestDiacritics::tableShape()
{
    const ri_conv::StringMap &table = ri_conv::Factory::getInstance()->conv;
    // Must be changed together with the table whenever entries are added or removed.
    QCOMPARE(table.size(), std::size_t(175));
    QCOMPARE(ri_conv::Factory::getInstance(), ri_conv::Factory::getInstance());
    for (const auto &[key, value] : table) {
        std::string rest = key;
        std::string ch;
        // Takes the first character off rest; nothing left over means the key is exactly one
        // character.
        QVERIFY(firstUtf8Char(rest, ch));
        QVERIFY(rest.empty());
        const QString k = QString::fromStdString(key);
        QCOMPARE(k.size(), 1);
        const char16_t c = k.at(0).unicode();
        QVERIFY2((c >= 0xC0 && c <= 0x1F5) || (c >= 0x1E02 && c <= 0x1EF3), qPrintable(k));
        QVERIFY(value.size() == 1 || value.size() == 2);
        for (char v : value)
            QVERIFY(std::isalpha(static_cast<unsigned char>(v)));
        // Each capital has its small counterpart in the table (ß has none).
        if (k != QStringLiteral("ß") && k.toLower() != k) {
            // The counterpart of the capital I with dot is the dotless i.
            const QString lower = k == QStringLiteral("İ") ? QStringLiteral("ı") : k.toLower();
            const auto small = table.find(lower.toStdString());
            QVERIFY2(small != table.end(), qPrintable(k));
            // For example, Æ gives AE, so æ must give ae.
            QCOMPARE(QString::fromStdString(small->second), QString::fromStdString(value).toLower());
        }
    }
}

void TestDiacritics::tableMatchesDecomposition()
{
    // Apart from the letters that have no decomposition, every entry is the
    // letter without its combining marks.
    const QString special = QStringLiteral("ÐðŁłŊŋØøŦŧıÆæŒœß");
    const ri_conv::StringMap &table = ri_conv::Factory::getInstance()->conv;
    int checked = 0;
    for (const auto &[key, value] : table) {
        const QString k = QString::fromStdString(key);
        if (special.contains(k))
            continue;
        // For example, é decomposes into e and a combining acute; dropping the mark leaves e,
        // which must be the table's value.
        QString base;
        for (QChar c : k.normalized(QString::NormalizationForm_D))
            if (!c.isMark())
                base += c;
        QCOMPARE(base, QString::fromStdString(value));
        ++checked;
    }
    // The 16 special letters and the 159 checked ones make up the 175 entries, so a special letter
    // missing from the table is noticed too.
    QCOMPARE(checked + special.size(), int(table.size()));
}

VARDO_TEST_MAIN(TestDiacritics)
} // namespace tst_diacritics
#include "tst_diacritics.moc"
