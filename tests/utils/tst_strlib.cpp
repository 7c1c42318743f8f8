/*
 * Checks the string helpers of StrLib on small C buffers, with Qt Test running each slot once per
 * row of the _data slot of the same name. A row gives the input, the size handed to the helper and
 * the expected text and result. Many helpers write into a Buf, whose prefilled bytes show whether
 * anything was written at or beyond that size. The two tokenisers are driven through tokens(),
 * which turns a whole run of calls into one list to compare.
 */
#include "TestMain.h"

#include "StrLib.h"

#include <arpa/inet.h>
#include <clocale>
#include <cstring>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_strlib {

using namespace vardo;
using namespace vardo::utils;

namespace {

// The bounds checks cannot see a write of this very character, so texts that go into a Buf should
// not contain it.
constexpr char sentinel = 'Z';

// A buffer prefilled with a sentinel, to see what a call wrote.
struct Buf
{
    // Sizes given to the helpers must not exceed these 96 bytes. They are mostly much smaller, so
    // a write somewhat past the stated size still lands in the array and is found.
    char data[96];
    // Leaves no terminator anywhere, so str() may be used only after something has written one.
    // Tests of calls that write nothing use untouchedFrom(0) instead.
    Buf() { std::memset(data, sentinel, sizeof data); }
    // The copy covers the text and its terminator, and the bytes after them keep the sentinel. The
    // text may have at most 95 characters.
    explicit Buf(const char *initial) : Buf() { std::strcpy(data, initial); }
    // Reads up to the first zero byte, so it shows the text as a C caller would see it and not
    // what lies behind it.
    QByteArray str() const { return QByteArray(data); }
    // True when nothing from index from on was written.
    bool untouchedFrom(int from) const
    {
        // With from at 96 or more there is nothing to look at and the result is true; a negative
        // from would read before the array.
        for (int i = from; i < int(sizeof data); ++i) {
            if (data[i] != sentinel)
                return false;
        }
        return true;
    }
};

// Stands outside the test class, where the plain name snprintfx still means the tested function
// and not the slot called the same. The text goes through "%s", so a percent sign in it would not
// be taken as a format.
int formatInto(char *buff, int size, const char *text)
{
    return snprintfx(buff, size, "%s", text);
}

// Runs a tokeniser to the end and describes every call.
template<typename Next>
QStringList tokens(const char *text, Next next)
{
    QStringList out;
    const char *pos = text;
    // The limit ends the run when a tokeniser fails to advance. The list then lacks "<end>" and
    // the comparison fails instead of the test hanging.
    for (int guard = 0; guard < 20; ++guard) {
        // A new buffer for each call, with a known text: a refusal that empties the buffer is
        // listed as "<refused:>", one that leaves it alone as "<refused:unchanged>".
        Buf buf("unchanged");
        const bool ok = next(&pos, buf.data);
        if (ok) {
            out << QString::fromLatin1(buf.data);
        } else if (*pos == '\0') {
            // A false result means two things, told apart by the position: at the terminator the
            // text is used up, elsewhere a token was refused. A refused last token would look like
            // the end, so the rows with a refusal have another token after it.
            out << "<end>";
            break;
        } else {
            out << QStringLiteral("<refused:%1>").arg(QString::fromLatin1(buf.data));
        }
    }
    return out;
}

} // namespace

// Many slots bear the name of the function they test, which hides that function inside the class.
// Calls to those need the vardo::utils:: prefix; helpers without such a slot, such as strlwr or
// strgetstr, are called plainly.
class TestStrLib : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this slot before the tests. Without it a locale with a decimal comma could turn
    // the expected "1.50 kB" of strSize into "1,50 kB".
    void initTestCase()
    {
        // Number formats are those of the C locale.
        std::setlocale(LC_NUMERIC, "C");
    }

    // ---- formatting ----------------------------------------------------

    void snprintfx_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("size");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<int>("result");
        // The result is the number of characters stored, not the length wanted as with snprintf:
        // ten characters into size 8 give 7, not 10.
        QTest::newRow("cut") << QByteArray("0123456789") << 8 << QByteArray("0123456") << 7;
        QTest::newRow("fits") << QByteArray("abc") << 8 << QByteArray("abc") << 3;
        QTest::newRow("exactly fits") << QByteArray("abcdefg") << 8 << QByteArray("abcdefg") << 7;
        QTest::newRow("one too long") << QByteArray("abcdefgh") << 8 << QByteArray("abcdefg") << 7;
        // One byte has room for the terminator only, so the text is empty and the result 0.
        QTest::newRow("size 1") << QByteArray("abc") << 1 << QByteArray("") << 0;
        QTest::newRow("size 2") << QByteArray("abc") << 2 << QByteArray("a") << 1;
        QTest::newRow("empty text") << QByteArray("") << 8 << QByteArray("") << 0;
    }

    void snprintfx()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, size);
        QFETCH(QByteArray, expected);
        QFETCH(int, result);
        Buf buf;
        QCOMPARE(formatInto(buf.data, size, text.constData()), result);
        QCOMPARE(buf.str(), expected);
        // The terminator must lie within size too. For the row "exactly fits" it takes index 7,
        // and index 8 must still hold the sentinel.
        QVERIFY(buf.untouchedFrom(size));
    }

    // Sizes without room even for a terminator. The negative one must not be turned into a huge
    // unsigned size.
    void snprintfxWritesNothing_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("0") << 0;
        QTest::newRow("negative") << -4;
    }

    void snprintfxWritesNothing()
    {
        QFETCH(int, size);
        Buf buf;
        QCOMPARE(formatInto(buf.data, size, "abc"), 0);
        QVERIFY(buf.untouchedFrom(0));
        // A null buffer gives 0 even though the size claims room.
        QCOMPARE(formatInto(nullptr, 10, "abc"), 0);
    }

    // The size is that of the whole buffer, not of the room left, and the result is the total
    // length after appending.
    void snprintfadd_data()
    {
        QTest::addColumn<QByteArray>("initial");
        QTest::addColumn<int>("size");
        QTest::addColumn<QByteArray>("append");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<int>("result");
        QTest::newRow("room") << QByteArray("abc") << 10 << QByteArray("def")
                              << QByteArray("abcdef") << 6;
        // Size 6 holds five characters; "abc" takes three, so only "de" of "defgh" is added and
        // the result is 5.
        QTest::newRow("cut") << QByteArray("abc") << 6 << QByteArray("defgh") << QByteArray("abcde")
                             << 5;
        QTest::newRow("already full") << QByteArray("abcde") << 6 << QByteArray("x")
                                      << QByteArray("abcde") << 5;
        QTest::newRow("empty start") << QByteArray("") << 4 << QByteArray("xyz")
                                     << QByteArray("xyz") << 3;
        // The text already there is longer than the size allows. It is cut to what fits, here
        // nothing, so the result stays below size.
        QTest::newRow("size 1") << QByteArray("abc") << 1 << QByteArray("x") << QByteArray("") << 0;
    }

    void snprintfadd()
    {
        QFETCH(QByteArray, initial);
        QFETCH(int, size);
        QFETCH(QByteArray, append);
        QFETCH(QByteArray, expected);
        QFETCH(int, result);
        // There is no check for untouched bytes here, because the starting text may itself reach
        // past size, as in the row "size 1".
        Buf buf(initial.constData());
        QCOMPARE(vardo::utils::snprintfadd(buf.data, size, "%s", append.constData()), result);
        QCOMPARE(buf.str(), expected);
    }

    void snprintfaddWritesNothing()
    {
        // This buffer has no terminator, so with size 0 the call must return before it looks for
        // the end of the text.
        Buf buf;
        QCOMPARE(vardo::utils::snprintfadd(buf.data, 0, "%s", "x"), 0);
        QVERIFY(buf.untouchedFrom(0));
        QCOMPARE(vardo::utils::snprintfadd(nullptr, 8, "%s", "x"), 0);
    }

    void addresses()
    {
        // The longest dotted address has 15 characters, plus the terminator.
        char ip[16];
        // The call returns the buffer it was given, which lets it stand directly inside another
        // expression as below.
        QCOMPARE(strip(ip, inet_addr("192.168.1.2")), ip);
        QCOMPARE(QByteArray(ip), QByteArray("192.168.1.2"));
        // inet_addr gives the same value for this address as for an error, but the bits are still
        // the right ones: all set.
        QCOMPARE(QByteArray(strip(ip, inet_addr("255.255.255.255"))), QByteArray("255.255.255.255"));
        // Room for 15 characters of address, the colon, five digits of port and the terminator: 22
        // bytes.
        char withPort[22];
        // Address and port are both handed over in network byte order; without htons the port
        // would come out byte-swapped on a little-endian machine.
        QCOMPARE(QByteArray(stripport(withPort, inet_addr("10.0.0.1"), htons(8080))),
                 QByteArray("10.0.0.1:8080"));
        QCOMPARE(QByteArray(stripport(withPort, inet_addr("255.255.255.255"), htons(65535))),
                 QByteArray("255.255.255.255:65535"));
    }

    void strSize_data()
    {
        QTest::addColumn<qlonglong>("size");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("0") << 0ll << QByteArray("0 B");
        QTest::newRow("1") << 1ll << QByteArray("1 B");
        // A unit is left only when the size is above 1024 of it: 1024 is still shown in bytes,
        // while 1025 becomes 1.00 kB. The rows at 2^20 and 2^30 check the same edge for the next
        // units.
        QTest::newRow("1024") << 1024ll << QByteArray("1024 B");
        QTest::newRow("1025") << 1025ll << QByteArray("1.00 kB");
        QTest::newRow("1536") << 1536ll << QByteArray("1.50 kB");
        QTest::newRow("1048576") << 1048576ll << QByteArray("1024.00 kB");
        QTest::newRow("1048577") << 1048577ll << QByteArray("1.00 MB");
        QTest::newRow("2^30") << 1073741824ll << QByteArray("1024.00 MB");
        QTest::newRow("2^30+1") << 1073741825ll << QByteArray("1.00 GB");
        // Needs more than 32 bits; a size cut to 32 bits would come out as 0 B.
        QTest::newRow("2^32") << 4294967296ll << QByteArray("4.00 GB");
        QTest::newRow("2^40") << 1099511627776ll << QByteArray("1024.00 GB");
        QTest::newRow("-1") << -1ll << QByteArray("-1 B");
        // Negative sizes stay in bytes however large they are, since they are not above any of the
        // limits.
        QTest::newRow("-2^32") << -4294967296ll << QByteArray("-4294967296 B");
    }

    void strSize()
    {
        QFETCH(qlonglong, size);
        QFETCH(QByteArray, text);
        char out[32];
        QCOMPARE(vardo::utils::strSize(out, sizeof out, size), int(text.size()));
        QCOMPARE(QByteArray(out), text);
    }

    void strSizeIsCut()
    {
        Buf buf;
        // The full text would be "1.00 MB". Size 4 keeps three characters and the terminator, and
        // the result counts what was stored.
        QCOMPARE(vardo::utils::strSize(buf.data, 4, 1048577), 3);
        QCOMPARE(buf.str(), QByteArray("1.0"));
        QVERIFY(buf.untouchedFrom(4));
    }

    void strSecond_data()
    {
        QTest::addColumn<uint>("seconds");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("0") << 0u << QByteArray("00:00:00");
        QTest::newRow("59") << 59u << QByteArray("00:00:59");
        QTest::newRow("3661") << 3661u << QByteArray("01:01:01");
        QTest::newRow("86399") << 86399u << QByteArray("23:59:59");
        // The day part appears from 86400 seconds on, with the singular for exactly one day.
        QTest::newRow("86400") << 86400u << QByteArray("1 day 00:00:00");
        QTest::newRow("90061") << 90061u << QByteArray("1 day 01:01:01");
        QTest::newRow("172800") << 172800u << QByteArray("2 days 00:00:00");
        // The largest 32-bit value: 49710 days are 4294944000 seconds, and the remaining 23295 are
        // 6 hours, 28 minutes and 15 seconds.
        QTest::newRow("largest") << 4294967295u << QByteArray("49710 days 06:28:15");
    }

    void strSecond()
    {
        QFETCH(uint, seconds);
        QFETCH(QByteArray, text);
        Buf buf;
        vardo::utils::strSecond(seconds, buf.data);
        QCOMPARE(buf.str(), text);
        // strSecond is given no size, so the caller must provide enough room. The longest text,
        // "49710 days 06:28:15", has 19 characters and needs 20 bytes with its terminator.
        QVERIFY(buf.untouchedFrom(20));
    }

    void strhex_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("size");
        QTest::addColumn<QByteArray>("text");
        // The length is given explicitly because the first byte is zero and would otherwise end
        // the data at once.
        const QByteArray three("\x00\xab\x10", 3);
        // Each byte needs two digits and one more place, for a separator or, after the last byte,
        // the terminator: 3 * 3 = 9.
        QTest::newRow("exact room") << three << 9 << QByteArray("00:ab:10");
        // One byte too few gives an empty text and not a cut one, so a partial dump cannot be
        // mistaken for a whole one.
        QTest::newRow("short") << three << 8 << QByteArray("");
        QTest::newRow("one byte") << QByteArray("\xff") << 3 << QByteArray("ff");
        QTest::newRow("none") << QByteArray() << 4 << QByteArray("");
    }

    void strhex()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, size);
        QFETCH(QByteArray, text);
        Buf buf;
        vardo::utils::strhex(buf.data, size, ':', reinterpret_cast<const unsigned char *>(data.constData()),
                             int(data.size()));
        QCOMPARE(buf.str(), text);
        QVERIFY(buf.untouchedFrom(size));
    }

    // ---- in-place editing ----------------------------------------------

    void strip_crlf_data()
    {
        QTest::addColumn<QByteArray>("in");
        QTest::addColumn<QByteArray>("out");
        // Trailing white space of all these kinds goes, not only CR and LF; white space at the
        // front or inside stays.
        QTest::newRow("mixed") << QByteArray("abc \t\r\n\v\f") << QByteArray("abc");
        QTest::newRow("only space") << QByteArray("  \n") << QByteArray("");
        QTest::newRow("inner kept") << QByteArray(" a b") << QByteArray(" a b");
    }

    void strip_crlf()
    {
        QFETCH(QByteArray, in);
        QFETCH(QByteArray, out);
        vardo::utils::strip_crlf(in.data());
        // The edit moves the terminator but not the length stored in the QByteArray, so the text
        // is measured again from the raw pointer before comparing.
        QCOMPARE(QByteArray(in.constData()), out);
    }

    void strrmln_data()
    {
        QTest::addColumn<QByteArray>("in");
        QTest::addColumn<QByteArray>("out");
        QTest::newRow("CR LF") << QByteArray("abc\r\n") << QByteArray("abc");
        QTest::newRow("LF") << QByteArray("abc\n") << QByteArray("abc");
        QTest::newRow("CR") << QByteArray("abc\r") << QByteArray("abc");
        // At most one line ending is removed: a final LF with a CR before it, or a single one of
        // either. In this order only the CR goes, as LF CR is not such a pair.
        QTest::newRow("LF CR keeps LF") << QByteArray("abc\n\r") << QByteArray("abc\n");
        QTest::newRow("two LF") << QByteArray("abc\n\n") << QByteArray("abc\n");
        QTest::newRow("empty") << QByteArray("") << QByteArray("");
    }

    void strrmln()
    {
        QFETCH(QByteArray, in);
        QFETCH(QByteArray, out);
        vardo::utils::strrmln(in.data());
        QCOMPARE(QByteArray(in.constData()), out);
    }

    void characterEdits()
    {
        QByteArray s("a.b.c");
        // The result counts the replaced characters, and 0 means that the text had none.
        QCOMPARE(strreplchr(s.data(), '.', '/'), 2);
        QCOMPARE(QByteArray(s.constData()), QByteArray("a/b/c"));
        QCOMPARE(strreplchr(s.data(), 'x', 'y'), 0);

        QByteArray r("a-b_c-d");
        // The second argument is a set of single characters to drop, not a string to look for.
        strremovechr(r.data(), "-_");
        QCOMPARE(QByteArray(r.constData()), QByteArray("abcd"));

        QByteArray l("AbC-1");
        strlwr(l.data());
        QCOMPARE(QByteArray(l.constData()), QByteArray("abc-1"));
    }

    void strremovestr_data()
    {
        QTest::addColumn<QByteArray>("in");
        QTest::addColumn<QByteArray>("out");
        QTest::newRow("two sections") << QByteArray("a(b)c(d)e") << QByteArray("ace");
        // Sections do not nest: the cut runs from the first open to the next close, so "((b)" goes
        // and the second close remains as plain text.
        QTest::newRow("to the next close") << QByteArray("a((b)c)d") << QByteArray("ac)d");
        // An open without a later close removes nothing, so the tail of the text is not lost.
        QTest::newRow("unclosed stays") << QByteArray("a(b)c(d") << QByteArray("ac(d");
        QTest::newRow("close before open") << QByteArray("a)b(c") << QByteArray("a)b(c");
        QTest::newRow("none") << QByteArray("plain") << QByteArray("plain");
    }

    void strremovestr()
    {
        QFETCH(QByteArray, in);
        QFETCH(QByteArray, out);
        vardo::utils::strremovestr(in.data(), '(', ')');
        QCOMPARE(QByteArray(in.constData()), out);
    }

    // strstrip keeps only what lies between the two marks and moves it to the front. If either
    // mark is missing it returns false and leaves the text as it was.
    void strstrip_data()
    {
        QTest::addColumn<QByteArray>("in");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QByteArray>("out");
        QTest::newRow("between") << QByteArray("key=[value];") << true << QByteArray("value");
        QTest::newRow("empty between") << QByteArray("x[]y") << true << QByteArray("");
        QTest::newRow("no close") << QByteArray("x[yz") << false << QByteArray("x[yz");
        QTest::newRow("no open") << QByteArray("xy]z") << false << QByteArray("xy]z");
    }

    void strstrip()
    {
        QFETCH(QByteArray, in);
        QFETCH(bool, ok);
        QFETCH(QByteArray, out);
        QCOMPARE(vardo::utils::strstrip(in.data(), '[', ']'), ok);
        QCOMPARE(QByteArray(in.constData()), out);
    }

    void strreplstr_data()
    {
        QTest::addColumn<QByteArray>("in");
        QTest::addColumn<int>("size");
        QTest::addColumn<QByteArray>("oldText");
        QTest::addColumn<QByteArray>("newText");
        // Tells whether every occurrence was replaced; it is also true when there was none, as in
        // the row "absent".
        QTest::addColumn<bool>("all");
        QTest::addColumn<QByteArray>("out");
        QTest::newRow("longer") << QByteArray("a.b.c") << 32 << QByteArray(".") << QByteArray("::")
                                << true << QByteArray("a::b::c");
        // The search goes on after the inserted text. Searching it again would find new matches in
        // "aa" and keep growing the text.
        QTest::newRow("inserted not searched") << QByteArray("aaa") << 32 << QByteArray("a")
                                               << QByteArray("aa") << true << QByteArray("aaaaaa");
        QTest::newRow("remove") << QByteArray("abab") << 32 << QByteArray("ab") << QByteArray("")
                                << true << QByteArray("");
        // Each replacement adds one character. The first makes six characters, which fill size 7
        // with the terminator; the second would need 8, so it is left out and the result is false.
        QTest::newRow("stops when full") << QByteArray("x.y.z") << 7 << QByteArray(".")
                                         << QByteArray("--") << false << QByteArray("x--y.z");
        QTest::newRow("exactly full") << QByteArray("x.y.z") << 8 << QByteArray(".")
                                      << QByteArray("--") << true << QByteArray("x--y--z");
        // The text fills its buffer to the last byte. A replacement that shortens it must still
        // work there.
        QTest::newRow("shorter at capacity") << QByteArray("aXXbXX") << 7 << QByteArray("XX")
                                             << QByteArray("X") << true << QByteArray("aXbX");
        QTest::newRow("absent") << QByteArray("abc") << 4 << QByteArray("z") << QByteArray("zz")
                                << true << QByteArray("abc");
    }

    void strreplstr()
    {
        QFETCH(QByteArray, in);
        QFETCH(int, size);
        QFETCH(QByteArray, oldText);
        QFETCH(QByteArray, newText);
        QFETCH(bool, all);
        QFETCH(QByteArray, out);
        Buf buf(in.constData());
        QCOMPARE(vardo::utils::strreplstr(buf.data, size, oldText.constData(), newText.constData()),
                 all);
        QCOMPARE(buf.str(), out);
        // The starting text and its terminator have overwritten sentinels too, so the check begins
        // after whichever reaches further, that text or size.
        QVERIFY(buf.untouchedFrom(std::max<int>(size, int(in.size()) + 1)));
    }

    void strinsertstr_data()
    {
        QTest::addColumn<QByteArray>("in");
        QTest::addColumn<int>("size");
        QTest::addColumn<QByteArray>("insert");
        QTest::addColumn<int>("pos");
        QTest::addColumn<int>("result");
        QTest::addColumn<QByteArray>("out");
        QTest::newRow("middle") << QByteArray("abc") << 10 << QByteArray("XY") << 1 << 1
                                << QByteArray("aXYbc");
        QTest::newRow("front") << QByteArray("abc") << 10 << QByteArray("XY") << 0 << 1
                               << QByteArray("XYabc");
        // A position equal to the length is valid and appends; one further, or a negative one, is
        // refused with 0.
        QTest::newRow("append at length") << QByteArray("abc") << 10 << QByteArray("XY") << 3 << 1
                                          << QByteArray("abcXY");
        QTest::newRow("past the end") << QByteArray("abc") << 10 << QByteArray("XY") << 4 << 0
                                      << QByteArray("abc");
        QTest::newRow("negative pos") << QByteArray("abc") << 10 << QByteArray("XY") << -1 << 0
                                      << QByteArray("abc");
        // Three characters, two inserted and the terminator make 6. With size 5, in the rows
        // below, the call refuses and changes nothing instead of cutting the text or the insert.
        QTest::newRow("exact fit") << QByteArray("abc") << 6 << QByteArray("XY") << 1 << 1
                                   << QByteArray("aXYbc");
        QTest::newRow("would lose text") << QByteArray("abc") << 5 << QByteArray("XY") << 1 << 0
                                         << QByteArray("abc");
        QTest::newRow("would lose insert") << QByteArray("abc") << 5 << QByteArray("XY") << 3 << 0
                                           << QByteArray("abc");
    }

    void strinsertstr()
    {
        QFETCH(QByteArray, in);
        QFETCH(int, size);
        QFETCH(QByteArray, insert);
        QFETCH(int, pos);
        QFETCH(int, result);
        QFETCH(QByteArray, out);
        Buf buf(in.constData());
        QCOMPARE(vardo::utils::strinsertstr(buf.data, size, insert.constData(), pos), result);
        QCOMPARE(buf.str(), out);
        QVERIFY(buf.untouchedFrom(std::max<int>(size, int(in.size()) + 1)));
    }

    void strncpys_data()
    {
        QTest::addColumn<QByteArray>("src");
        QTest::addColumn<int>("size");
        QTest::addColumn<QByteArray>("out");
        QTest::newRow("cut") << QByteArray("abcdef") << 4 << QByteArray("abc");
        QTest::newRow("fits") << QByteArray("ab") << 4 << QByteArray("ab");
        QTest::newRow("size 1") << QByteArray("ab") << 1 << QByteArray("");
    }

    void strncpys()
    {
        QFETCH(QByteArray, src);
        QFETCH(int, size);
        QFETCH(QByteArray, out);
        Buf buf;
        vardo::utils::strncpys(buf.data, src.constData(), size);
        QCOMPARE(buf.str(), out);
        // The rest of the buffer up to size is filled with zeros, as strncpy does: "ab" in size 4
        // leaves bytes 2 and 3 zero. Unlike strncpy, a cut text still ends with a terminator.
        for (int i = int(out.size()); i < size; ++i)
            QCOMPARE(buf.data[i], '\0');
        QVERIFY(buf.untouchedFrom(size));
    }

    // ---- extraction and tokens -----------------------------------------

    void strextr_data()
    {
        QTest::addColumn<QByteArray>("src");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QByteArray>("out");
        // The size includes the terminator, so 5 takes four characters. A fifth makes the call
        // fail with an empty text and not a shortened one.
        QTest::newRow("size 5 takes 4") << QByteArray("x[abcd]y") << 5 << true << QByteArray("abcd");
        QTest::newRow("size 5 refuses 5") << QByteArray("x[abcde]y") << 5 << false << QByteArray("");
        QTest::newRow("empty between") << QByteArray("[]") << 1 << true << QByteArray("");
        // The first close after the open ends the piece, even when another open stands between
        // them.
        QTest::newRow("next close") << QByteArray("a[b[c]d]") << 10 << true << QByteArray("b[c");
        QTest::newRow("no close") << QByteArray("a[bc") << 10 << false << QByteArray("");
        QTest::newRow("no open") << QByteArray("abc]") << 10 << false << QByteArray("");
        QTest::newRow("close before open") << QByteArray("]a[") << 10 << false << QByteArray("");
    }

    // Runs strextr and strgetstr on the same rows, as both must agree on text and bounds. They
    // differ in argument order and in how they report: one returns its destination or null, the
    // other a bool.
    void strextr()
    {
        QFETCH(QByteArray, src);
        QFETCH(int, size);
        QFETCH(bool, ok);
        QFETCH(QByteArray, out);
        Buf dest;
        char *r = vardo::utils::strextr(dest.data, src.constData(), size, '[', ']');
        QCOMPARE(r != nullptr, ok);
        if (ok)
            QCOMPARE(r, dest.data);
        QCOMPARE(dest.str(), out);
        QVERIFY(dest.untouchedFrom(size));

        Buf buff;
        QCOMPARE(strgetstr(src.constData(), '[', ']', buff.data, size), ok);
        QCOMPARE(buff.str(), out);
        QVERIFY(buff.untouchedFrom(size));
    }

    // Failure normally empties the destination, but with size 0 there is no room even for that, so
    // not one byte may be written.
    void extractionWithoutRoom()
    {
        Buf buf;
        QVERIFY(!strgetstr("[a]", '[', ']', buf.data, 0));
        QVERIFY(!vardo::utils::strextr(buf.data, "[a]", 0, '[', ']'));
        QVERIFY(buf.untouchedFrom(0));
    }

    void strEnum_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("delim");
        QTest::addColumn<int>("blen");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("empty field skipped")
            << QByteArray("a,,b") << QByteArray(",") << 8 << QStringList{"a", "b", "<end>"};
        QTest::newRow("leading and trailing")
            << QByteArray(",,x,") << QByteArray(",") << 8 << QStringList{"x", "<end>"};
        // "abcd" needs five bytes with its terminator, so blen 4 refuses it. The position still
        // moves past the token, and the next call returns "e".
        QTest::newRow("token of blen refused")
            << QByteArray("abcd,e") << QByteArray(",") << 4 << QStringList{"<refused:>", "e", "<end>"};
        QTest::newRow("token of blen-1 taken")
            << QByteArray("abcd,e") << QByteArray(",") << 5 << QStringList{"abcd", "e", "<end>"};
        // Each character of the delimiter string separates on its own.
        QTest::newRow("several delimiters")
            << QByteArray("a b;c") << QByteArray(" ;") << 8 << QStringList{"a", "b", "c", "<end>"};
        QTest::newRow("empty text") << QByteArray("") << QByteArray(",") << 8 << QStringList{"<end>"};
    }

    void strEnum()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, delim);
        QFETCH(int, blen);
        QFETCH(QStringList, calls);
        // The lambda fixes delimiters and size, so that tokens() can drive either tokeniser with
        // just a position and a buffer.
        const QStringList got = tokens(text.constData(), [&](const char **pos, char *buff) {
            return vardo::utils::strEnum(pos, delim.constData(), buff, blen);
        });
        QCOMPARE(got, calls);
    }

    // Delimiters between the open and close characters do not split a token, and these characters
    // stay part of it.
    void strEnum2_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<char>("open");
        QTest::addColumn<char>("close");
        QTest::addColumn<int>("blen");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("brackets") << QByteArray("one [two three] four") << '[' << ']' << 32
                                  << QStringList{"one", "[two three]", "four", "<end>"};
        // With the same character for open and close, its second appearance must be taken as the
        // close and not as another open.
        QTest::newRow("same quote char") << QByteArray("a \"b c\" d") << '"' << '"' << 32
                                         << QStringList{"a", "\"b c\"", "d", "<end>"};
        QTest::newRow("quote inside token") << QByteArray("x=[1 2]y z") << '[' << ']' << 32
                                            << QStringList{"x=[1 2]y", "z", "<end>"};
        // Without a close the token runs to the end of the text, spaces included.
        QTest::newRow("unterminated") << QByteArray("x [y z") << '[' << ']' << 32
                                      << QStringList{"x", "[y z", "<end>"};
        // "[two three]" has 11 characters and would need blen 12. It is refused as a whole, so the
        // next call goes on with "four" and not inside the brackets.
        QTest::newRow("too long") << QByteArray("one [two three] four") << '[' << ']' << 11
                                  << QStringList{"one", "<refused:>", "four", "<end>"};
    }

    void strEnum2()
    {
        QFETCH(QByteArray, text);
        QFETCH(char, open);
        QFETCH(char, close);
        QFETCH(int, blen);
        QFETCH(QStringList, calls);
        const QStringList got = tokens(text.constData(), [&](const char **pos, char *buff) {
            return vardo::utils::strEnum2(pos, " ", open, close, buff, blen);
        });
        QCOMPARE(got, calls);
    }

    // At the end of the text the call returns false without touching the buffer, whereas a token
    // that is too long empties it.
    void strEnum2AtEndKeepsBuffer()
    {
        Buf buf("kept");
        const char *pos = "   ";
        QVERIFY(!vardo::utils::strEnum2(&pos, " ", '[', ']', buf.data, 8));
        QCOMPARE(buf.str(), QByteArray("kept"));
    }

    // The first call passes the text and later ones null, with the place kept in save. The text
    // must be writable, as tokens are ended inside it.
    void strtokForwards()
    {
        QByteArray s("a,b");
        char *save = nullptr;
        QCOMPARE(QByteArray(k_strtok_r(s.data(), ",", &save)), QByteArray("a"));
        QCOMPARE(QByteArray(k_strtok_r(nullptr, ",", &save)), QByteArray("b"));
        QVERIFY(!k_strtok_r(nullptr, ",", &save));
    }

    // ---- comparison and search -----------------------------------------

    void strbeginstr_data()
    {
        QTest::addColumn<QByteArray>("str");
        QTest::addColumn<QByteArray>("begin");
        QTest::addColumn<int>("exact");
        QTest::addColumn<int>("caseless"); // sign only
        QTest::newRow("prefix") << QByteArray("abcdef") << QByteArray("abc") << 0 << 0;
        QTest::newRow("whole") << QByteArray("abc") << QByteArray("abc") << 0 << 0;
        // The text ends before the prefix does, and its terminator compares below any other
        // character, hence -1.
        QTest::newRow("shorter") << QByteArray("ab") << QByteArray("abc") << -1 << -1;
        QTest::newRow("greater") << QByteArray("abd") << QByteArray("abc") << 1 << 1;
        QTest::newRow("smaller") << QByteArray("abb") << QByteArray("abc") << -1 << -1;
        QTest::newRow("case") << QByteArray("ABCx") << QByteArray("abc") << -1 << 0;
        // Bytes compare as unsigned: 0xe9 is above 'a', but as a signed char it would be negative
        // and sort below it.
        QTest::newRow("unsigned bytes") << QByteArray("\xe9x") << QByteArray("ax") << 1 << 1;
        QTest::newRow("empty prefix") << QByteArray("abc") << QByteArray("") << 0 << 0;
    }

    void strbeginstr()
    {
        QFETCH(QByteArray, str);
        QFETCH(QByteArray, begin);
        QFETCH(int, exact);
        QFETCH(int, caseless);
        QCOMPARE(vardo::utils::strbeginstr(str.constData(), begin.constData()), exact);
        const int c = stribeginstr(str.constData(), begin.constData());
        // Reduces the result to -1, 0 or 1, because only the sign of the caseless comparison is
        // checked, while the exact one must return these very values.
        QCOMPARE((c > 0) - (c < 0), caseless);
    }

    // Entry i is the length of the longest proper prefix of the first i characters that is also
    // their suffix, with -1 at index 0. For "abab" the last entry is 2, as "ab" both starts and
    // ends it.
    void retargetTable_data()
    {
        QTest::addColumn<QByteArray>("pattern");
        QTest::addColumn<QList<int>>("table");
        QTest::newRow("aab") << QByteArray("aab") << QList<int>{-1, 0, 1, 0};
        QTest::newRow("AaB caseless") << QByteArray("AaB") << QList<int>{-1, 0, 1, 0};
        QTest::newRow("abab") << QByteArray("abab") << QList<int>{-1, 0, 0, 1, 2};
        QTest::newRow("a") << QByteArray("a") << QList<int>{-1, 0};
    }

    void retargetTable()
    {
        QFETCH(QByteArray, pattern);
        QFETCH(QList<int>, table);
        int *r = kmp_compute_retarget(pattern.constData());
        QVERIFY(r);
        // The table has one entry more than the pattern has characters. It is copied and freed
        // before the comparison, since a failing QCOMPARE leaves the slot at once.
        const QList<int> got(r, r + pattern.size() + 1);
        kmp_free_retarget(r);
        QCOMPARE(got, table);
    }

    void stristr_data()
    {
        QTest::addColumn<QByteArray>("where");
        QTest::addColumn<QByteArray>("what");
        QTest::addColumn<int>("index"); // -1: not found
        QTest::newRow("upper pattern") << QByteArray("xxabcxx") << QByteArray("ABC") << 2;
        // After "aa" the third 'a' does not match 'b'. The table falls back to one matched
        // character instead of none, so the match starting at 1 is found.
        QTest::newRow("restart") << QByteArray("aaab") << QByteArray("aab") << 1;
        // Five characters match before the first mismatch. The fallback to two keeps the "aa" at 3
        // and 4 as the start of the next attempt; dropping them would miss the match.
        QTest::newRow("long restart") << QByteArray("aabaabaaab") << QByteArray("aabaaab") << 3;
        QTest::newRow("overlap") << QByteArray("ABABAC") << QByteArray("abac") << 2;
        QTest::newRow("at end") << QByteArray("xyz") << QByteArray("Z") << 2;
        QTest::newRow("absent") << QByteArray("abc") << QByteArray("abd") << -1;
        QTest::newRow("pattern longer") << QByteArray("a") << QByteArray("ab") << -1;
        QTest::newRow("empty text") << QByteArray("") << QByteArray("a") << -1;
    }

    void stristr()
    {
        QFETCH(QByteArray, where);
        QFETCH(QByteArray, what);
        QFETCH(int, index);
        const char *found = vardo::utils::stristr(where.constData(), what.constData());
        QCOMPARE(found ? int(found - where.constData()) : -1, index);
    }

    void strinstr_data()
    {
        QTest::addColumn<int>("len");
        QTest::addColumn<int>("index");
        // The match takes indexes 2 to 4, so it ends exactly at bound 5; bound 4 would cut off its
        // last character.
        QTest::newRow("ends at the bound") << 5 << 2;
        QTest::newRow("beyond the bound") << 4 << -1;
        // The bound is only an upper limit, and the search still stops at the terminator.
        QTest::newRow("bound past the text") << 100 << 2;
        QTest::newRow("nothing to search") << 0 << -1;
    }

    void strinstr()
    {
        QFETCH(int, len);
        QFETCH(int, index);
        const char *where = "xxabcxx";
        const char *found = vardo::utils::strinstr(where, "ABC", len);
        QCOMPARE(found ? int(found - where) : -1, index);
    }

    void kmpMatchBoundsTheText()
    {
        // The pattern starts inside the bound but completes beyond it.
        const char *where = "aaaaab";
        // One table serves all four calls, so a search must not alter it.
        int *r = kmp_compute_retarget("aab");
        QCOMPARE(kmp_match(where, "aab", 5, r), nullptr);
        QCOMPARE(kmp_match(where, "aab", 6, r), where + 3);
        // For kmp_match a bound of 0 means no bound, unlike strinstr, where 0 leaves nothing to
        // search. A negative bound finds nothing.
        QCOMPARE(kmp_match(where, "aab", 0, r), where + 3);
        QCOMPARE(kmp_match(where, "aab", -1, r), nullptr);
        kmp_free_retarget(r);
    }
};

VARDO_TEST_MAIN(TestStrLib)
} // namespace tst_strlib
#include "tst_strlib.moc"
