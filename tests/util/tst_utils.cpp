/*
 * Pins down the results of the general helpers: conversion and comparison of numbers, texts,
 * versions and colours, list operations, UUIDs, opening links and handling widgets. Many cases are
 * tables, where a _data method fills rows of input and expected result and the method of the same
 * name runs once per row. Effects outside the return value are observed through a translator that
 * marks its answers, a recorder of opened URLs and a hook that answers dialogs. Two cases belong
 * together: one starts the test program again so that the other runs in child processes.
 */
#include "TestMain.h"

#include "UtDialogs.h"
#include "UtKontainer.h"
#include "UtUtils.h"
#include "UtWinUtils.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTranslator>
#include <QUrl>
#include <QVBoxLayout>

#include <climits>
#include <cstdio>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_utils {

namespace {

// Answers every lookup with the comment it was asked with, so that tests
// see which plural form a text asked for.
class CommentTranslator : public QTranslator
{
public:
    // A text looked up with the comment <2-4> comes back with [<2-4>] behind it, and one without a
    // comment with [].
    QString translate(const char *context, const char *source, const char *comment,
                      int) const override
    {
        // A null string means that there is no translation, so lookups from other contexts keep
        // their source text.
        if (qstrcmp(context, "QObject") != 0)
            return QString();
        return QString::fromLatin1(source) + QLatin1Char('[') + QString::fromLatin1(comment)
            + QLatin1Char(']');
    }
    // The base class counts as empty until a translation file is loaded, and this translator loads
    // none.
    bool isEmpty() const override { return false; }
};

} // namespace

// Receives the URLs that would otherwise go to the desktop. setUrlHandler() finds the slot by its
// name, so it has to remain a slot called "open" that takes one QUrl.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened.append(url); }
};

// The cases share one process and one application object. Those that replace a translator, a
// palette or a URL handler therefore put the old state back before they compare, as a failed check
// leaves the method at once.
class TestUtils : public QObject
{
    Q_OBJECT

private slots:
    void intKeysOrderValues()
    {
        // Must stay in ascending order, since each value is compared with its neighbour only. The
        // limits, the change of sign and the step from 7 to 10 are places where plain decimal text
        // would sort wrongly: "10" comes before "7".
        const QList<int> values{INT_MIN, INT_MIN + 1, -5, -1, 0, 7, 10, INT_MAX - 1, INT_MAX};
        for (int i = 1; i < values.size(); ++i) {
            const int lower = values.at(i - 1);
            const int higher = values.at(i);
            QVERIFY2(utIntToKeyText(lower) < utIntToKeyText(higher),
                     qPrintable(QStringLiteral("%1 < %2").arg(lower).arg(higher)));
            // The descending key has to reverse the order for the same pairs.
            QVERIFY2(utIntToKeyTextDesc(lower) > utIntToKeyTextDesc(higher),
                     qPrintable(QStringLiteral("desc %1 > %2").arg(lower).arg(higher)));
        }
        for (int v : values) {
            // Equal widths let a plain text comparison follow the numbers. Ten digits are enough
            // for the 4294967296 values of an int.
            QCOMPARE(utIntToKeyText(v).size(), 10);
            QCOMPARE(utIntToKeyTextDesc(v).size(), 10);
        }
    }

    void int64KeysOrderValues()
    {
        // 4294967296 and its negative need more than 32 bits, so a key made from the low half
        // alone would break the order.
        const QList<qint64> values{LLONG_MIN, -4294967296LL, -5, 0, 12, 4294967296LL, LLONG_MAX};
        for (int i = 1; i < values.size(); ++i)
            QVERIFY(utInt64ToKeyText(values.at(i - 1)) < utInt64ToKeyText(values.at(i)));
        // The largest unsigned 64-bit number, 18446744073709551615, has 20 digits.
        for (qint64 v : values)
            QCOMPARE(utInt64ToKeyText(v).size(), 20);
    }

    void atoI64_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<qint64>("value");
        QTest::newRow("plain") << QByteArray("123") << qint64(123);
        QTest::newRow("negative") << QByteArray("-42") << qint64(-42);
        QTest::newRow("max") << QByteArray("9223372036854775807") << LLONG_MAX;
        QTest::newRow("min") << QByteArray("-9223372036854775808") << LLONG_MIN;
        // One more than the largest value gives 0; it is neither clamped to the limit nor wrapped
        // round.
        QTest::newRow("overflow") << QByteArray("9223372036854775808") << qint64(0);
        // The whole text has to be a number. The leading 12 is not picked out, as atoi() would do.
        QTest::newRow("trailing junk") << QByteArray("12abc") << qint64(0);
        QTest::newRow("junk") << QByteArray("abc") << qint64(0);
        QTest::newRow("empty") << QByteArray("") << qint64(0);
    }
    void atoI64()
    {
        QFETCH(QByteArray, text);
        QFETCH(qint64, value);
        QCOMPARE(utAtoI64(text.constData()), value);
    }

    void i64toAAndNull()
    {
        // Room for the longest result: 64 binary digits, a sign and the terminator.
        char buffer[66];
        // Negative numbers come out as a sign and a magnitude in other bases too, not as two's
        // complement digits.
        QCOMPARE(QByteArray(utI64toA(-255, buffer, 16)), QByteArray("-ff"));
        QCOMPARE(QByteArray(utI64toA(LLONG_MAX, buffer, 10)), QByteArray("9223372036854775807"));
        QCOMPARE(QByteArray(utI64toA(5, buffer, 2)), QByteArray("101"));
        QCOMPARE(utAtoI64(nullptr), qint64(0));
    }

    void thousands_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("grouped");
        // Groups of three are counted from the dot to the left, and the digits after the dot stay
        // as they are.
        QTest::newRow("fraction") << "1234567.891" << "1 234 567.891";
        QTest::newRow("three") << "123" << "123";
        QTest::newRow("four") << "1234" << "1 234";
        QTest::newRow("six") << "123456" << "123 456";
        QTest::newRow("negative") << "-1234" << "-1 234";
        // The sign does not count as a digit, so no space follows it here.
        QTest::newRow("negative three") << "-123" << "-123";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("no integer part") << ".5" << ".5";
        // Text that does not have the form of a number comes back unchanged. The next row treats a
        // trailing dot the same way: "1234." gets no space although "1234" does.
        QTest::newRow("two dots") << "1.2.3" << "1.2.3";
        QTest::newRow("trailing dot") << "1234." << "1234.";
        QTest::newRow("letters") << "12a4567" << "12a4567";
    }
    void thousands()
    {
        QFETCH(QString, text);
        QFETCH(QString, grouped);
        QCOMPARE(utMake1000Space(text), grouped);
    }

    void timeTexts_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<uint>("unit");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("translated");
        // The rows use unit 1 for seconds, 2 for minutes, 3 for hours, 4 for days and 5 for weeks.
        // Other units give the count and a space with no word after it.
        QTest::newRow("1 minute") << qint64(1) << 2u << "1 minute" << "1 minute[]";
        QTest::newRow("3 days") << qint64(3) << 4u << "3 days" << "3 days[<2-4>]";
        QTest::newRow("4 weeks") << qint64(4) << 5u << "4 weeks" << "4 weeks[<2-4>]";
        QTest::newRow("5 hours") << qint64(5) << 3u << "5 hours" << "5 hours[<5-xxx>]";
        // The form <5-xxx> also serves 0 and negative counts, so it covers more than its name
        // says.
        QTest::newRow("0 seconds") << qint64(0) << 1u << "0 seconds" << "0 seconds[<5-xxx>]";
        QTest::newRow("negative") << qint64(-2) << 1u << "-2 seconds" << "-2 seconds[<5-xxx>]";
        QTest::newRow("unknown unit") << qint64(7) << 9u << "7 " << "7 ";
        QTest::newRow("unit 0") << qint64(7) << 0u << "7 " << "7 ";
    }
    void timeTexts()
    {
        QFETCH(qint64, count);
        QFETCH(uint, unit);
        QFETCH(QString, text);
        QFETCH(QString, translated);
        QCOMPARE(utGetTimeText(count, unit), text);
        CommentTranslator translator;
        QCoreApplication::installTranslator(&translator);
        // The text is looked up during the call, so the same arguments now give the marked form.
        // The result is kept, and compared once the translator is out again.
        const QString got = utGetTimeText(count, unit);
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(got, translated);
    }

    void colourTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("red");
        QTest::addColumn<int>("green");
        QTest::addColumn<int>("blue");
        QTest::newRow("mixed case") << "#0a0B0c" << 10 << 11 << 12;
        // The first character is skipped whatever it is, and the three pairs after it are read.
        QTest::newRow("first character ignored") << "x0a0B0c" << 10 << 11 << 12;
        // A pair that is not hexadecimal counts as 0 and does not spoil the pairs behind it.
        QTest::newRow("bad pair") << "#zz0B0c" << 0 << 11 << 12;
        // QString::toInt() with base 16 accepts "+a" as 10, so a conversion that relied on it
        // alone would fail this row.
        QTest::newRow("sign is not hex") << "#+a0B0c" << 0 << 11 << 12;
        // Pairs that are missing at the end count as 0.
        QTest::newRow("short") << "#0a" << 10 << 0 << 0;
        QTest::newRow("empty") << "" << 0 << 0 << 0;
        QTest::newRow("white") << "#FFFFFF" << 255 << 255 << 255;
    }
    void colourTexts()
    {
        QFETCH(QString, text);
        QFETCH(int, red);
        QFETCH(int, green);
        QFETCH(int, blue);
        const QColor colour = utString2Color(text);
        QCOMPARE(colour, QColor(red, green, blue));
        // Writing a colour as text and reading it back must give the same colour, also for rows
        // whose input was malformed.
        QCOMPARE(utString2Color(utColor2String(colour)), colour);
        // Digits come out in lower case and padded to two: 10 becomes 0a.
        QCOMPARE(utColor2String(QColor(10, 11, 12)), QStringLiteral("#0a0b0c"));
    }

    void colourScheme_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QColor>("foreground");
        QTest::addColumn<QColor>("background");
        QTest::newRow("1") << 1 << QColor(0, 0, 0) << QColor(255, 255, 255);
        QTest::newRow("2") << 2 << QColor(0, 0, 204) << QColor(255, 255, 204);
        QTest::newRow("7") << 7 << QColor(0, 204, 0) << QColor(255, 204, 255);
        // The numbers 0, 8 and -1 lie outside the entries tested above, and all three give the
        // same pair of greys.
        QTest::newRow("0") << 0 << QColor(153, 153, 153) << QColor(204, 204, 204);
        QTest::newRow("8") << 8 << QColor(153, 153, 153) << QColor(204, 204, 204);
        QTest::newRow("-1") << -1 << QColor(153, 153, 153) << QColor(204, 204, 204);
    }
    void colourScheme()
    {
        QFETCH(int, entry);
        QFETCH(QColor, foreground);
        QFETCH(QColor, background);
        QCOMPARE(utGetForegroundColor(entry), foreground);
        QCOMPARE(utGetBackgroundColor(entry), background);
    }

    void disabledColourFollowsLineEditPalette()
    {
        QLineEdit edit;
        edit.setEnabled(false);
        QCOMPARE(utColorDisabled(), edit.palette().color(QPalette::Disabled, QPalette::Text));
        const QPalette saved = QApplication::palette("QLineEdit");
        QPalette changed = saved;
        // The first check has already called the function once, so a changed colour proves that
        // the palette is read at each call and not remembered.
        changed.setColor(QPalette::Disabled, QPalette::Text, QColor(1, 2, 3));
        QApplication::setPalette(changed, "QLineEdit");
        const QColor got = utColorDisabled();
        // Put back before the comparison, so that a failure does not hand the changed palette to
        // later cases.
        QApplication::setPalette(saved, "QLineEdit");
        QCOMPARE(got, QColor(1, 2, 3));
    }

    void characterSets_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("set");
        QTest::addColumn<bool>("any");
        QTest::addColumn<bool>("only");
        QTest::newRow("apostrophe") << "it's" << "'\"" << true << false;
        QTest::newRow("clean") << "plain" << "'\"" << false << false;
        QTest::newRow("all members") << "ab" << "abc" << true << true;
        QTest::newRow("one member") << "b" << "abc" << true << true;
        QTest::newRow("stranger") << "abd" << "abc" << true << false;
        // Strictly speaking an empty text holds no foreign character, yet the expected answer to
        // "only" is false.
        QTest::newRow("empty text") << "" << "abc" << false << false;
        // The set is a list of characters and not a range: b lies between a and c but is no
        // member, while the dash in the next row is one.
        QTest::newRow("dash is literal") << "b" << "a-c" << false << false;
        QTest::newRow("dash member") << "-" << "a-c" << true << true;
        // A closing bracket, a caret and a backslash have a special meaning in a character class
        // of a regular expression. Here they are plain members.
        QTest::newRow("bracket") << "x]" << "]" << true << false;
        QTest::newRow("caret") << "^" << "^" << true << true;
        QTest::newRow("backslash") << "a\\b" << "\\" << true << false;
        QTest::newRow("empty set") << "a" << "" << false << false;
        QTest::newRow("outside BMP") << QString::fromUtf8("😀") << QString::fromUtf8("😀")
                                     << true << true;
        // Both characters begin with the same UTF-16 high surrogate and differ in the low one, so
        // a comparison by single QChar would report a match.
        QTest::newRow("other emoji") << QString::fromUtf8("😁") << QString::fromUtf8("😀")
                                     << false << false;
    }
    void characterSets()
    {
        QFETCH(QString, text);
        QFETCH(QString, set);
        QFETCH(bool, any);
        QFETCH(bool, only);
        QCOMPARE(utContainsForbiddenChars(text, set), any);
        QCOMPARE(utContainsOnlyChars(text, set), only);
    }

    void textShapes()
    {
        // The dot goes as well as the space.
        QCOMPARE(utRemoveSpace(QStringLiteral("1 234.5")), QStringLiteral("12345"));
        // The letter takes two bytes in UTF-8, so two of them give 4.
        QCOMPARE(utUtf8Length(QString(2, QChar(0xE9))), 4u);
        QCOMPARE(utUtf8Length(QString()), 0u);
        QCOMPARE(utUtf8Length(QString::fromUtf8("😀")), 4u);
        // Counting ends at an embedded null character, so the letters behind it add nothing.
        QCOMPARE(utUtf8Length(QStringLiteral("a") + QChar(0) + QStringLiteral("bc")), 1u);
        // The literals are escaped themselves: the input holds one backslash and the result two.
        QCOMPARE(utFillDoubleBackslashes("a\\b"), QStringLiteral("a\\\\b"));
        QCOMPARE(utFillDoubleBackslashes("\\\\"), QStringLiteral("\\\\\\\\"));
        // The lone byte e9 is not valid UTF-8; the expected letter shows that the bytes are read
        // as Latin-1.
        QCOMPARE(utFillDoubleBackslashes("\xe9"), QString(QChar(0xE9)));
        QCOMPARE(utFillDoubleBackslashes(nullptr), QString());
        QCOMPARE(utSortChars(QStringLiteral("cab")), QStringLiteral("abc"));
    }

    void wordWidths()
    {
        const QFont font = QApplication::font();
        const QFontMetrics metrics(font);
        QCOMPARE(utMaxWordWidth({}, font), 0);
        // Texts without a word give 0, so the spaces around a word are not counted on their own.
        QCOMPARE(utMaxWordWidth({QStringLiteral("   "), QString()}, font), 0);
        // The widest word of all the texts counts, measured with one space on each side. Here that
        // is "wwwwww" from the second text.
        QCOMPARE(utMaxWordWidth({QStringLiteral("a bb"), QStringLiteral("  wwwwww  x")}, font),
                 metrics.horizontalAdvance(QStringLiteral(" wwwwww ")));
    }

    void comparisons()
    {
        // A null string and an empty one count as equal.
        QCOMPARE(utStrCmp(QString(), QStringLiteral("")), 0);
        QCOMPARE(utStrCmp(QStringLiteral("a"), QStringLiteral("b")), -1);
        QCOMPARE(utStrCmp(QStringLiteral("b"), QStringLiteral("a")), 1);
        // Case matters: the small letter has the higher character code, 97 against 65, and sorts
        // after the capital.
        QCOMPARE(utStrCmp(QStringLiteral("a"), QStringLiteral("A")), 1);
        QVERIFY(utCompareLowerString(QStringLiteral("Mail"), QStringLiteral("mAIL")));
        QVERIFY(!utCompareLowerString(QStringLiteral("Mail"), QStringLiteral("Mails")));
    }

    void uniqueIgnoresCase_data()
    {
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QStringList>("lowered");
        // In the C locale all capitals sort before small letters, so "Mail"
        // and "mail" are no neighbours in a plain locale-aware order.
        QTest::newRow("mail") << QStringList{"Post", "Mail", "mail"} << QStringList{"mail", "post"};
        // Three spellings of one word, scattered among others, must shrink to one entry, and the
        // result must be sorted.
        QTest::newRow("three forms") << QStringList{"b", "MAIL", "a", "Mail", "mail", "B"}
                                     << QStringList{"a", "b", "mail"};
        QTest::newRow("empty") << QStringList{} << QStringList{};
    }
    void uniqueIgnoresCase()
    {
        QFETCH(QStringList, list);
        QFETCH(QStringList, lowered);
        utUniqueStringList(list);
        QStringList got;
        // Which spelling survives is left open, so the comparison is made in lower case.
        for (const QString &s : std::as_const(list))
            got.append(s.toLower());
        QCOMPARE(got, lowered);
    }

    void stringLists()
    {

        QStringList sorted{QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("B")};
        utSortLowerStringList(sorted);
        QCOMPARE(sorted.last(), QStringLiteral("c"));

        QStringList out{QStringLiteral("kept")};
        // Equal entries are matched one for one: two times "a" less one "a" leaves one. The rest
        // is appended in sorted order to what the output list already holds.
        utDiffStringList({QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("a")},
                         {QStringLiteral("a")}, out);
        QCOMPARE(out, QStringList({QStringLiteral("kept"), QStringLiteral("a"), QStringLiteral("b")}));

        QList<int> numbers{3, 1, 3, 2, 1};
        QList<int> diff;
        // The same rule for numbers: one of the two 1s and the 2 remain, and the third 3 in the
        // second list finds no partner and has no effect.
        utDiffValueList(numbers, QList<int>{1, 3, 3, 3}, diff);
        QCOMPARE(diff, QList<int>({1, 2}));
        // The result is sorted as well as free of duplicates; the two functors supply the order
        // and the equality.
        utUniqueValueList(numbers, std::less<int>(), std::equal_to<int>());
        QCOMPARE(numbers, QList<int>({1, 2, 3}));
    }

    void versions_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("result");
        QTest::newRow("equal") << "6.1.0" << "6.1.0" << 0;
        // Whatever follows the third number plays no part.
        QTest::newRow("suffix ignored") << "6.1.0" << "6.1.0 beta" << 0;
        // Missing parts count as 0, so 6, 6.0 and 6.0.0 are the same version.
        QTest::newRow("missing third") << "6.1" << "6.1.0" << 0;
        QTest::newRow("only major") << "6" << "6.0.0" << 0;
        QTest::newRow("after third ignored") << "6.1.0.9" << "6.1.0.1" << 0;
        // Parts are compared as numbers; as text, "10" would come before "9".
        QTest::newRow("major") << "10.0.0" << "9.9.9" << 1;
        QTest::newRow("wide major") << "100.0.0" << "99.0.0" << 1;
        QTest::newRow("wide third") << "6.1.1000" << "6.1.999" << 1;
        QTest::newRow("minor lower") << "6.0.5" << "6.1.0" << -1;
        // The major number has more digits than a 64-bit integer can hold and must still beat 1,
        // so a conversion that fell back to 0 would be caught.
        QTest::newRow("huge numbers") << "99999999999999999999999.0" << "1.0" << 1;
        QTest::newRow("text") << "beta" << "alpha" << 1;
        // A number ranks below a text, whatever the text is here; two texts, as in the row above,
        // go by the alphabet.
        QTest::newRow("text against number") << "6.1" << "beta" << -1;
        QTest::newRow("empty") << "" << "" << 0;
    }
    void versions()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, result);
        QCOMPARE(utCompareVersions(a, b), result);
        // Swapping the arguments has to flip the sign, so each row also covers the opposite
        // result.
        QCOMPARE(utCompareVersions(b, a), -result);
    }

    void uuidShape()
    {
        // The form of a random UUID: the third group begins with the version digit 4 and the
        // fourth with 8, 9, a or b.
        static const QRegularExpression shape(QStringLiteral(
            "^\\{[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}\\}$"));
        QSet<QString> seen;
        for (int i = 0; i < 1000; ++i) {
            const QString id = utCreateUuid();
            // 32 digits, 4 dashes and 2 braces make 38 characters.
            QCOMPARE(id.size(), 38);
            QVERIFY2(shape.match(id).hasMatch(), qPrintable(id));
            // One brace, 8 digits, a dash, 4 digits and another dash come first, which puts the
            // version digit at index 15.
            QCOMPARE(id.at(15), QLatin1Char('4'));
            seen.insert(id);
        }
        // The set drops duplicates, so a repeated id would make it smaller than the number of
        // rounds.
        QCOMPARE(seen.size(), 1000);
    }

    // Run by uuidAcrossProcesses in child processes.
    void printUuidForParent()
    {
        // The variable is set for the children alone, so in an ordinary run this slot skips
        // itself. It has to be a slot so that a child can be told to run it by name.
        if (qEnvironmentVariableIsEmpty("VARDO_UUID_CHILD"))
            QSKIP("only run as a child of uuidAcrossProcesses");
        // The marker lets the parent find the id among the other output of the test run.
        std::fputs(qPrintable(QStringLiteral("UUID=") + utCreateUuid() + QLatin1Char('\n')), stdout);
        std::fflush(stdout);
    }

    // A generator with a fixed seed, or one taken from a coarse clock, would give two processes
    // started together the same id. A single process cannot show this.
    void uuidAcrossProcesses()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VARDO_UUID_CHILD"), QStringLiteral("1"));
        QList<QProcess *> children;
        // Both children are started before either is waited for, so that they run close together
        // in time.
        for (int i = 0; i < 2; ++i) {
            auto *child = new QProcess(this);
            child->setProcessEnvironment(env);
            // Runs this same program again, with the name of the suite and of the one slot as
            // arguments.
            child->start(QCoreApplication::applicationFilePath(),
                         {QStringLiteral("utils"), QStringLiteral("printUuidForParent")});
            children.append(child);
        }
        QStringList ids;
        for (QProcess *child : children) {
            QVERIFY(child->waitForFinished(30000));
            static const QRegularExpression line(QStringLiteral("UUID=(\\{[^}]+\\})"));
            const QRegularExpressionMatch m = line.match(QString::fromLatin1(child->readAllStandardOutput()));
            QVERIFY(m.hasMatch());
            ids.append(m.captured(1));
            delete child;
        }
        QVERIFY(ids.at(0) != ids.at(1));
    }

    void browseLinkOpensOnlyWebUrls_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("opened");
        QTest::newRow("http") << "http://127.0.0.1/info" << true;
        QTest::newRow("https") << "https://localhost/update?x=1" << true;
        // QUrl turns the scheme into lower case, so the link passes the check and reaches the
        // handler set for "https".
        QTest::newRow("upper-case scheme") << "HTTPS://localhost/" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("mailto") << "mailto:postmaster@localhost" << false;
        QTest::newRow("ftp") << "ftp://localhost/" << false;
        QTest::newRow("option-like") << "--new-window" << false;
        QTest::newRow("relative") << "localhost/x" << false;
        // The right scheme is not enough: with three slashes the host is empty.
        QTest::newRow("no host") << "http:///x" << false;
        QTest::newRow("empty") << "" << false;
    }
    void browseLinkOpensOnlyWebUrls()
    {
        QFETCH(QString, url);
        QFETCH(bool, opened);
        UrlRecorder recorder;
        // Refused schemes get the handler too, so that a file or mail link opened by mistake is
        // recorded instead of reaching the desktop.
        const QStringList schemes{"http", "https", "file", "mailto", "ftp"};
        for (const QString &scheme : schemes)
            QDesktopServices::setUrlHandler(scheme, &recorder, "open");
        utBrowseLink(url);
        for (const QString &scheme : schemes)
            QDesktopServices::unsetUrlHandler(scheme);
        // Refused links must leave the recorder empty, so a failed row shows how many were opened.
        QCOMPARE(recorder.opened.size(), opened ? 1 : 0);
        if (opened)
            QCOMPARE(recorder.opened.first(), QUrl(url));
    }

    void browseLinkReportsFailureInABox()
    {
        // Without a handler the offscreen platform cannot open anything.
        kont()->save(QString::fromLatin1(utKontCaption), QStringLiteral("Console"));
        QList<UtDialogRequest> asked;
        {
            // The hook gives the answer Ok in place of a user for as long as the scope lives, so
            // no box waits for a click.
            UtDialogHookScope scope([&](const UtDialogRequest &request) {
                asked.append(request);
                UtDialogAnswer answer;
                answer.button = QMessageBox::Ok;
                return answer;
            });
            utBrowseLink(QStringLiteral("https://127.0.0.1/help"));
            utBrowseLink(QStringLiteral("file:///etc/hosts")); // refused: no box
        }
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().kind, UtDialogRequest::Message);
        QCOMPARE(asked.first().icon, QMessageBox::Critical);
        // The caption comes from the value that was saved in the container at the start of the
        // test.
        QCOMPARE(asked.first().caption, QStringLiteral("Console"));
        QCOMPARE(asked.first().text, QStringLiteral("Unable to display a web browser. Ensure that "
                                                    "you have a web browser installed."));
    }

    void windowToFront()
    {
        // A null pointer is accepted and has no effect.
        utWindowToFront(nullptr);
        QWidget normal;
        // A window that was hidden gets shown, in its normal size.
        utWindowToFront(&normal);
        QVERIFY(normal.isVisible());
        QVERIFY(!normal.isMaximized());
        QWidget big;
        big.showMaximized();
        // A maximised window has to keep that state, which a plain showNormal() would end.
        utWindowToFront(&big);
        QVERIFY(big.isVisible());
        QVERIFY(big.isMaximized());
    }

    void modalDialogs()
    {
        QVERIFY(!utIsModalDialogOpen());
        QWidget main;
        main.show();
        QDialog modal(&main);
        modal.setModal(true);
        QVERIFY(!utIsModalDialogOpen()); // hidden
        modal.show();
        QVERIFY(utIsModalDialogOpen());
        modal.hide();
        QVERIFY(!utIsModalDialogOpen());

        // Visible but not modal, so it must not count. It stays open during the checks that
        // follow.
        QDialog modeless;
        modeless.show();
        QVERIFY(!utIsModalDialogOpen());
        QDialog windowModal(&main);
        // Blocks only the windows it belongs to and not the whole application, yet it counts as
        // modal as well.
        windowModal.setWindowModality(Qt::WindowModal);
        windowModal.show();
        QVERIFY(utIsModalDialogOpen());
        windowModal.hide();
        QVERIFY(!utIsModalDialogOpen());
    }

    void validateEdit_data()
    {
        QTest::addColumn<bool>("validator");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("no validator") << false << "anything" << true;
        QTest::newRow("acceptable") << true << "5" << true;
        // QIntValidator rates an empty text as intermediate, because typing could still complete
        // it. Only an acceptable text is valid here.
        QTest::newRow("intermediate") << true << "" << false;
        QTest::newRow("out of range") << true << "50" << false;
    }
    void validateEdit()
    {
        QFETCH(bool, validator);
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QLineEdit edit;
        if (validator)
            edit.setValidator(new QIntValidator(1, 10, &edit));
        edit.setText(text); // setText bypasses the validator
        QCOMPARE(utValidateEdit(&edit), valid);
        // The check must not alter the text, neither by correcting nor by clearing it.
        QCOMPARE(edit.text(), text);
    }

    void parentsByExactClass()
    {
        // Builds the chain line edit, frame, label, page and tab widget, with Qt's own page stack
        // between the last two. The lookups climb it from the inside outwards.
        QTabWidget tabs;
        auto *page = new QWidget;
        tabs.addTab(page, QStringLiteral("page"));
        auto *label = new QLabel(page);
        auto *frame = new QFrame(label);
        auto *edit = new QLineEdit(frame);
        QCOMPARE(utGetParent(edit, "QTabWidget"), &tabs);
        // Frame and label inherit QWidget but are passed over, because the class name has to match
        // exactly.
        QCOMPARE(utGetParent(edit, "QWidget"), page);
        QCOMPARE(utGetParent(edit, "QFrame"), frame);
        QCOMPARE(utGetParent(frame, "QFrame"), nullptr); // a QLabel is no plain QFrame
        QCOMPARE(utGetParent(edit, "QLineEdit"), nullptr); // never the widget itself
        QCOMPARE(utGetParent(edit, "QDialog"), nullptr);
        QCOMPARE(utGetParent(nullptr, "QWidget"), nullptr);
    }

    void resizeMinFrame()
    {
        QDialog dialog;
        auto *layout = new QVBoxLayout(&dialog);
        auto *frame = new QFrame;
        layout->addWidget(frame);
        auto *inner = new QHBoxLayout(frame);
        inner->addWidget(new QLineEdit);
        inner->addWidget(new QLineEdit);
        // A frame without a minimum size of its own takes the size its layout needs and keeps it
        // as its minimum, which the call reports with true.
        QVERIFY(utResizeMinFrame(&dialog, frame));
        QVERIFY(frame->width() > 0);
        QCOMPARE(frame->minimumSize(), frame->size());

        QDialog held;
        auto *heldLayout = new QVBoxLayout(&held);
        auto *fixed = new QFrame;
        fixed->setMinimumSize(120, 60);
        heldLayout->addWidget(fixed);
        // A minimum size set beforehand is kept and the call returns false, but the dialog must
        // still end up wide enough for the frame.
        QVERIFY(!utResizeMinFrame(&held, fixed));
        QCOMPARE(fixed->minimumSize(), QSize(120, 60));
        QVERIFY(held.width() >= fixed->width());
    }

    void hideLayout()
    {
        QWidget window;
        auto *outer = new QVBoxLayout(&window);
        auto *row = new QHBoxLayout;
        auto *a = new QLabel(QStringLiteral("a"));
        auto *b = new QLabel(QStringLiteral("b"));
        row->addWidget(a);
        // A spacing item has no widget, so this covers items whose widget() is null.
        row->addSpacing(40);
        row->addWidget(b);
        outer->addLayout(row);
        // Qt counts a widget as hidden until it is first shown, so without this the isHidden()
        // checks below would pass by themselves.
        window.show();
        // Turns null when the layout is deleted, which shows that the row itself is gone while its
        // labels live on as children of the window.
        QPointer<QLayout> guard(row);
        utHideLayout(row);
        QVERIFY(guard.isNull());
        QVERIFY(a->isHidden());
        QVERIFY(b->isHidden());
        QCOMPARE(a->parentWidget(), &window);
        utHideLayout(nullptr);
    }

    void platformHooks()
    {
        // The old text shows that a failed call empties its output and does not leave a previous
        // value in it.
        QString out = QStringLiteral("stale");
        QVERIFY(!utWinReadRegExpandSz(0, QStringLiteral("k"), QStringLiteral("v"), out));
        QVERIFY(out.isEmpty());
        out = QStringLiteral("stale");
        QVERIFY(!utWinExpandEnvironmentStrings(QStringLiteral("%PATH%"), out));
        QVERIFY(out.isEmpty());
        QVERIFY(!utWinCopyHTML("<b>x</b>", true));
        QCOMPARE(utWinGetActiveWindow(), 0);
        // Unlike the other answers here this one is positive, even for a null pointer and size 0,
        // so a true result says nothing about the address.
        QVERIFY(utWinIsValidAddress(nullptr, 0, false));
        QVERIFY(!utIsXpStyleActive());
    }
};

VARDO_TEST_MAIN(TestUtils)
} // namespace tst_utils
#include "tst_utils.moc"
