/*
 * Checks conversion between character sets: the charsetRecode functions, the StreamConverter
 * behind a stream interface, and the helpers for wide strings, set names and single UTF-8
 * characters. Much of it concerns the folder name encoding of IMAP, a modified UTF-7 that has its
 * own coder here. Most conversions are tried in two modes, one that replaces invalid input and one
 * that fails and leaves the output empty. Long and random texts are written in pieces of different
 * sizes, and the result must not depend on where the cuts fall. The data slots supply rows for the
 * slots of the same name, and the helpers above the class are shared by the tests.
 */
#include "TestMain.h"

#include "U8Text.h"
#include "Exception.h"
#include "StreamConverter.h"

#include <random>
#include <string>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_charset {

using namespace vardo::utils;

namespace {

// Tests compare QByteArray values because QCOMPARE then shows the bytes in a readable form on
// failure. The length is kept, so zero bytes survive.
QByteArray bytes(const std::string &s)
{
    return QByteArray::fromStdString(s);
}

std::string str(const QByteArray &b)
{
    return b.toStdString();
}

const char *const kReplacement = "\xEF\xBF\xBD"; // U+FFFD in UTF-8

// Converts `in` with one StreamConverter, written in pieces of `chunk` bytes
// (0: whole), then drained.
std::string convertInPieces(const std::string &from, const std::string &to, const std::string &in, std::size_t chunk,
                            bool fix)
{
    // The third argument makes errors come out as exceptions and the fourth replaces invalid
    // input. With fix on, bad input therefore does not throw.
    StreamConverter sc(from, to, true, fix);
    // A chunk of 0 needs its own branch, since the loop below would not advance.
    if (chunk == 0) {
        sc.write(in.data(), std::streamsize(in.size()));
    } else {
        for (std::size_t i = 0; i < in.size(); i += chunk)
            sc.write(in.data() + i, std::streamsize(std::min(chunk, in.size() - i)));
    }
    // Passing true marks the end of the input: text held back is settled and closing bytes are
    // written. Without it the tail could be missing.
    return sc.get(true);
}

// A text of about 5000 bytes in which runs of non-ASCII characters (Latin,
// CJK and characters outside the BMP) cross every 1024-byte boundary, with
// '&' and '-' placed next to them.
std::string mixedFolderText()
{
    const std::string pieces[] = {u8(u8"Entwürfe"), "/", u8(u8"日本語"), "&", u8(u8"😀é"), "-x", u8(u8"€€€"),
                                  "&-", u8(u8"Łódź"), " ", u8(u8"𝄞ab"), "INBOX.", u8(u8"Ærø")};
    std::string s;
    std::size_t i = 0;
    // Whole pieces are added until the size is reached, so the text ends on a complete character
    // and is valid UTF-8.
    while (s.size() < 5000)
        s += pieces[i++ % std::size(pieces)];
    return s;
}

// A folder name in the modified UTF-7 may hold just the characters 0x20 to 0x7E; anything else has
// to be inside an encoded run.
bool isPrintableAscii(const std::string &s)
{
    for (unsigned char c : s)
        if (c < 0x20 || c > 0x7E)
            return false;
    return true;
}

} // namespace

// The slots go from folder names over invalid input and block boundaries to exceptions, then to
// the wide, buffer and naming helpers.
class TestCharset : public QObject
{
    Q_OBJECT

private slots:
    void folderNames_data();
    void folderNames();
    void folderNamesCaseOfName_data();
    void folderNamesCaseOfName();
    void folderNameDecodeMalformed_data();
    void folderNameDecodeMalformed();
    void folderNameToFolderName();

    void invalidInput_data();
    void invalidInput();
    void emptyInput_data();
    void emptyInput();
    void unsupportedName();

    void blockBoundaries_data();
    void blockBoundaries();
    void invalidAcrossBoundaries();
    void closingBytesOfStatefulTarget();
    void randomInput_data();
    void randomInput();

    void exceptionLeavesWrite();
    void exceptionLeavesFlush();
    void noExceptionsSkipsInvalid();
    void collectPartsAndReuse();

    void wideForms();
    void unicodeShortcuts();
    void bufferForm_data();
    void bufferForm();
    void bufferFormUnsupported();

    void names();
    void remap_data();
    void remap();
    void firstCharacter_data();
    void firstCharacter();
};

void TestCharset::folderNames_data()
{
    QTest::addColumn<QByteArray>("utf8");
    QTest::addColumn<QByteArray>("utf7m");

    // U+00E9 as a 16-bit unit, filled up with two zero bits, splits into the six-bit values 0, 14
    // and 36, which are "A", "O" and "k". The run starts with '&' and ends with '-'.
    QTest::newRow("e acute") << bytes(u8(u8"é")) << QByteArray("&AOk-");
    QTest::newRow("euro") << bytes(u8(u8"€")) << QByteArray("&IKw-");
    QTest::newRow("ampersand") << QByteArray("a&b") << QByteArray("a&-b");
    // A character outside the BMP is written as its surrogate pair D83D DE00: 32 bits and four
    // filling bits make the six letters "2D3eAA".
    QTest::newRow("outside the BMP") << bytes(u8(u8"😀")) << QByteArray("&2D3eAA-");
    QTest::newRow("run then ampersand") << bytes(u8(u8"é&")) << QByteArray("&AOk-&-");
    QTest::newRow("lone ampersand") << QByteArray("&") << QByteArray("&-");
    QTest::newRow("plain") << QByteArray("INBOX.Sent-Items") << QByteArray("INBOX.Sent-Items");
    QTest::newRow("cjk") << bytes(u8(u8"日本語")) << QByteArray("&ZeVnLIqe-");
    // Runs use a comma where Base64 has a slash, because the slash commonly separates folder
    // levels.
    QTest::newRow("path") << bytes(u8(u8"~peter/mail/台北/日本語")) << QByteArray("~peter/mail/&U,BTFw-/&ZeVnLIqe-");
    QTest::newRow("ends inside a run") << bytes(u8(u8"Gelöscht ä")) << QByteArray("Gel&APY-scht &AOQ-");
    QTest::newRow("run of two") << bytes(u8(u8"éé")) << QByteArray("&AOkA6Q-");
    // The first dash closes the run and the second is the one from the text; a single dash would
    // lose it.
    QTest::newRow("run then dash") << bytes(u8(u8"é-")) << QByteArray("&AOk--");
    QTest::newRow("control character") << QByteArray("a\tb") << QByteArray("a\tb");
    // Three units are 48 bits and fit eight letters exactly, so there are no filling bits, unlike
    // in the runs of one and two.
    QTest::newRow("run of three") << bytes(u8(u8"ééé")) << QByteArray("&AOkA6QDp-");
}

void TestCharset::folderNames()
{
    QFETCH(QByteArray, utf8);
    QFETCH(QByteArray, utf7m);
    // The input is valid in both directions, so the repair mode must make no difference to it.
    for (bool fix : {true, false}) {
        std::string out = "junk";
        QVERIFY(charsetRecode("utf-8", "utf-7m", str(utf8), out, fix));
        QCOMPARE(bytes(out), utf7m);
        out = "junk";
        QVERIFY(charsetRecode("utf-7m", "utf-8", str(utf7m), out, fix));
        QCOMPARE(bytes(out), utf8);
    }
}

void TestCharset::folderNamesCaseOfName_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("upper m") << "UTF-7M";
    QTest::newRow("lower m") << "utf-7m";
    QTest::newRow("upper imap") << "UTF-7-IMAP";
    QTest::newRow("mixed imap") << "Utf-7-Imap";
    QTest::newRow("constant") << QString::fromStdString(cp::UTF_7_M);
}

void TestCharset::folderNamesCaseOfName()
{
    QFETCH(QString, name);
    const std::string n = name.toStdString();
    // The lookup of supported sets has to know the folder name coder too, in whatever case the
    // name is written.
    QVERIFY(haveCharset(n));
    std::string out;
    QVERIFY(charsetRecode("utf-8", n, u8(u8"é&"), out, false));
    QCOMPARE(bytes(out), QByteArray("&AOk-&-"));
    QVERIFY(charsetRecode(n, "utf-8", "&AOk-&-", out, false));
    QCOMPARE(bytes(out), bytes(u8(u8"é&")));
}

void TestCharset::folderNameDecodeMalformed_data()
{
    QTest::addColumn<QByteArray>("in");
    QTest::addColumn<QByteArray>("fixed"); // result with fixInvString

    const QByteArray rep(kReplacement);
    // An '&' that never gets its closing '-' is kept as it stands in repair mode, together with
    // what follows it. Without repair it is an error.
    QTest::newRow("ampersand without run") << QByteArray("a&b") << QByteArray("a&b");
    QTest::newRow("ampersand at the end") << QByteArray("ab&") << QByteArray("ab&");
    QTest::newRow("run never closed") << QByteArray("x&AOk") << QByteArray("x&AOk");
    QTest::newRow("high byte") << QByteArray("a\x80z") << "a" + rep + "z";
    QTest::newRow("raw utf-8") << QByteArray("a\xC3\xA9z") << "a" + rep + rep + "z";
    // The bad byte ends the run. "AO" holds 12 bits, too few for a 16-bit unit, and gives one
    // replacement; the byte 0xFF gives another; "k-" is then plain text.
    QTest::newRow("high byte in a run") << QByteArray("&AO\xFFk-") << rep + rep + "k-";
    // The letters before the blank form a complete character and are kept. The replacement stands
    // for the run not being closed by '-'.
    QTest::newRow("blank in a run") << QByteArray("&AOk x-") << bytes(u8(u8"é")) + rep + " x-";
    // After the broken run the second '&' is read afresh, and "&-" yields a plain ampersand.
    QTest::newRow("ampersand in a run") << QByteArray("&AOk&-") << bytes(u8(u8"é")) + rep + "&";
    QTest::newRow("unit cut off") << QByteArray("&AO-z") << rep + "z";
    // "2D0" decodes to the unit D83D, the first half of a surrogate pair, and no second half
    // follows.
    QTest::newRow("lone high surrogate") << QByteArray("&2D0-x") << rep + "x";
    QTest::newRow("lone high surrogate at the end") << QByteArray("&2D0-") << rep;
    QTest::newRow("lone low surrogate") << QByteArray("&3gA-") << rep;
    // "AAA" decodes to a zero unit. It is replaced, so that no NUL can enter a folder name by way
    // of the encoding.
    QTest::newRow("encoded zero") << QByteArray("a&AAA-b") << "a" + rep + "b";
}

// Every row is malformed: repair gives the expected text, and the strict call has to fail and
// empty the output it was given.
void TestCharset::folderNameDecodeMalformed()
{
    QFETCH(QByteArray, in);
    QFETCH(QByteArray, fixed);
    std::string out;
    QVERIFY(charsetRecode("utf-7m", "utf-8", str(in), out, true));
    QCOMPARE(bytes(out), fixed);
    QVERIFY(out.find('\0') == std::string::npos);

    out = "junk";
    QVERIFY(!charsetRecode("utf-7m", "utf-8", str(in), out, false));
    QVERIFY(out.empty());
}

void TestCharset::folderNameToFolderName()
{
    std::string out;
    QVERIFY(charsetRecode("utf-7m", "UTF-7-IMAP", "a&-b/&AOkA6Q-/&2D3eAA-", out, false));
    QCOMPARE(bytes(out), QByteArray("a&-b/&AOkA6Q-/&2D3eAA-"));
    // Equal source and target sets are still decoded and encoded, not just copied. The broken run
    // becomes U+FFFD, whose 16 bits give the values 63, 63 and 52, written ",,0".
    QVERIFY(charsetRecode("utf-7m", "utf-7m", "&AO-x", out, true));
    QCOMPARE(bytes(out), QByteArray("&,,0-x"));
    QVERIFY(!charsetRecode("utf-7m", "utf-7m", "&AO-x", out, false));
}

void TestCharset::invalidInput_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QByteArray>("in");
    QTest::addColumn<QByteArray>("fixed");

    const QByteArray rep(kReplacement);
    // The literal is split because "c" and "d" are hex digits and would otherwise become part of
    // the escape.
    QTest::newRow("bad byte") << "utf-8" << "utf-8" << QByteArray("ab\xFF" "cd") << "ab" + rep + "cd";
    // A sequence that starts correctly and then breaks off counts as one error, so two bytes give
    // one replacement; the "x" that broke it is kept.
    QTest::newRow("truncated sequence") << "utf-8" << "utf-8" << QByteArray("\xE2\x82x") << rep + "x";
    QTest::newRow("two bad bytes") << "utf-8" << "utf-8" << QByteArray("\x80\x80") << rep + rep;
    // ED A0 80 would encode a surrogate, which UTF-8 forbids. ED cannot be followed by A0, so the
    // three bytes are replaced one by one.
    QTest::newRow("surrogate in utf-8") << "utf-8" << "utf-8" << QByteArray("a\xED\xA0\x80z") << "a" + rep + rep + rep + "z";
    QTest::newRow("incomplete at the end") << "utf-8" << "utf-8" << QByteArray("abc\xC3") << "abc" + rep;
    QTest::newRow("to folder name") << "utf-8" << "utf-7m" << QByteArray("ab\xFF" "cd") << QByteArray("ab&,,0-cd");
    // A valid character that the target set lacks is replaced as well. Latin-1 has no U+FFFD, so a
    // question mark is used.
    QTest::newRow("not in the target") << "utf-8" << "iso-8859-1" << bytes(u8(u8"a€é")) << QByteArray("a?\xE9");
    // UCS-2 has no surrogate pairs, so the emoji cannot be written, but U+FFFD can; its bytes come
    // low byte first.
    QTest::newRow("not in the target unicode") << "utf-8" << "ucs-2le" << bytes(u8(u8"😀"))
                                               << QByteArray("\xFD\xFF", 2);
    // The third byte is half a unit at the end of the input and becomes a single replacement.
    QTest::newRow("odd utf-16") << "utf-16le" << "utf-8" << QByteArray("a\0b", 3) << "a" + rep;
    QTest::newRow("lone surrogate utf-16") << "utf-16be" << "utf-8" << QByteArray("\xD8\x3D\0x", 4) << rep + "x";
}

void TestCharset::invalidInput()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QByteArray, in);
    QFETCH(QByteArray, fixed);
    std::string out;
    QVERIFY(charsetRecode(from.toStdString(), to.toStdString(), str(in), out, true));
    QCOMPARE(bytes(out), fixed);
    out = "junk";
    QVERIFY(!charsetRecode(from.toStdString(), to.toStdString(), str(in), out, false));
    QVERIFY(out.empty());
}

void TestCharset::emptyInput_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("utf-8 to utf-7m") << "utf-8" << "utf-7m";
    QTest::newRow("utf-7m to utf-8") << "utf-7m" << "utf-8";
    QTest::newRow("utf-8 to latin-1") << "utf-8" << "iso-8859-1";
    // A set with escape sequences must add none when nothing was converted.
    QTest::newRow("to a stateful set") << "utf-8" << "iso-2022-jp";
}

void TestCharset::emptyInput()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    std::string out = "junk";
    QVERIFY(charsetRecode(from.toStdString(), to.toStdString(), std::string(), out, false));
    QVERIFY(out.empty());
}

// A name that is not known, on either side, makes the call fail even in repair mode, and the old
// output is cleared.
void TestCharset::unsupportedName()
{
    std::string out = "junk";
    QVERIFY(!charsetRecode("x-no-such-set", "utf-8", "abc", out, true));
    QVERIFY(out.empty());
    out = "junk";
    QVERIFY(!charsetRecode("utf-8", "x-no-such-set", "abc", out, true));
    QVERIFY(out.empty());
    QVERIFY(!haveCharset("x-no-such-set"));
    QVERIFY(haveCharset("ISO-8859-15"));

    try {
        StreamConverter sc("x-no-such-set", "utf-8", true, false);
        QFAIL("no exception");
    } catch (const Exception &e) {
        QCOMPARE(QString::fromStdString(e.what()),
                 "The conversion from x-no-such-set to utf-8 is not supported by the implementation.");
    }
    // With exceptions off the constructor does not throw but records the failure, to be asked for
    // with isError.
    StreamConverter quiet("utf-7m", "x-no-such-set", false, false);
    QVERIFY(quiet.isError());
    // The text is longer than the 1024-byte block, so the buffer has to be emptied during the
    // write and not just at the end.
    quiet << std::string(3000, 'a');
    QVERIFY(quiet.get(true).empty());
    StreamConverter good("utf-8", "utf-16", false, false);
    QVERIFY(!good.isError());
}

void TestCharset::blockBoundaries_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QByteArray>("in");

    const std::string text = mixedFolderText();
    std::string folder;
    // These conversions are strict, so a row is never built from text that was altered by a
    // repair.
    QVERIFY(charsetRecode("utf-8", "utf-7m", text, folder, false));
    std::string latin1;
    QVERIFY(charsetRecode("utf-8", "iso-8859-1", u8(u8"Größe Äpfel ñandú çà "), latin1, false));
    std::string latinText;
    // Repeating the encoded sample as a whole keeps the characters intact. The pieces written
    // later do the cutting.
    while (latinText.size() < 5000)
        latinText += latin1;
    std::string sjis;
    QVERIFY(charsetRecode("utf-8", "shift_jis", u8(u8"日本語のフォルダ名ab"), sjis, false));
    std::string sjisText;
    while (sjisText.size() < 5000)
        sjisText += sjis;

    QTest::newRow("utf-8 to utf-7m") << "utf-8" << "utf-7m" << bytes(text);
    QTest::newRow("utf-7m to utf-8") << "utf-7m" << "utf-8" << bytes(folder);
    QTest::newRow("latin-1 to utf-8") << "iso-8859-1" << "utf-8" << bytes(latinText);
    QTest::newRow("shift_jis to utf-7m") << "shift_jis" << "utf-7m" << bytes(sjisText);
    std::string japanese;
    while (japanese.size() < 5000)
        japanese += u8(u8"受信箱/日本語のフォルダ-ab&");
    QTest::newRow("utf-8 to iso-2022-jp") << "utf-8" << "iso-2022-jp" << bytes(japanese);
}

void TestCharset::blockBoundaries()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QByteArray, in);
    const std::string f = from.toStdString();
    const std::string t = to.toStdString();
    const std::string text = str(in);
    // Each text must run past several 1024-byte blocks, or the comparisons below would prove
    // little.
    QVERIFY(text.size() >= 5000);

    const std::string whole = convertInPieces(f, t, text, 0, true);
    QVERIFY(!whole.empty());
    // Single bytes split every character of several bytes and every encoded run, so the converter
    // has to carry the unfinished part over.
    QCOMPARE(bytes(convertInPieces(f, t, text, 1, true)), bytes(whole));
    // 1023, 1024 and 1025 lie around the block size, so the cuts drift across its boundary from
    // one piece to the next.
    for (std::size_t chunk : {3u, 7u, 1023u, 1024u, 1025u})
        QCOMPARE(bytes(convertInPieces(f, t, text, chunk, true)), bytes(whole));

    // Random piece sizes.
    std::mt19937 rng(42);
    StreamConverter sc(f, t, true, true);
    for (std::size_t i = 0; i < text.size();) {
        // Gives 1 to 1500 bytes, cut to what is left. The fixed seed makes a failure repeatable.
        const std::size_t n = std::min<std::size_t>(rng() % 1500 + 1, text.size() - i);
        sc.write(text.data() + i, std::streamsize(n));
        i += n;
    }
    QCOMPARE(bytes(sc.get(true)), bytes(whole));

    // The conversion loses nothing: the text comes back.
    std::string back;
    // The way back is strict, so a wrong byte in the converted text fails here instead of being
    // repaired.
    QVERIFY(charsetRecode(t, f, whole, back, false));
    QCOMPARE(bytes(back), in);
    if (t == "utf-7m")
        QVERIFY(isPrintableAscii(whole));
}

void TestCharset::invalidAcrossBoundaries()
{
    // Invalid sequences and held-back '&' placed around the 1024-byte
    // boundaries give the same output whatever the pieces.
    std::string text;
    while (text.size() < 5000) {
        // Fills up to offset 1021 of a block. The next four bytes then lie across the boundary:
        // the broken sequence and "b" before it, the lone lead byte 0xC3 right after it.
        text += std::string(1021 - text.size() % 1024, 'a');
        text += "\xE2\x82" "b\xC3";
        text += u8(u8"€é");
    }
    const std::string whole = convertInPieces("utf-8", "utf-8", text, 0, true);
    QCOMPARE(bytes(convertInPieces("utf-8", "utf-8", text, 1, true)), bytes(whole));
    // Each round has two errors, the cut sequence before "b" and 0xC3 before the euro sign. The
    // searched bytes end in "b", so the valid euro signs, which begin with the same two bytes, are
    // not counted.
    QCOMPARE(QByteArray(bytes(whole)).count(kReplacement), 2 * QByteArray(bytes(text)).count("\xE2\x82" "b"));

    std::string folder;
    while (folder.size() < 5000) {
        // Fills up to offset 1022, so the block ends after "&A" and the run "AOk" is cut.
        folder += std::string(1022 - folder.size() % 1024, 'x');
        folder += "&AOk-&-ab&AO";
        // Completes the second run, so the text is valid and no replacement may appear in it.
        folder += "k-";
    }
    const std::string decoded = convertInPieces("utf-7m", "utf-8", folder, 0, true);
    QCOMPARE(bytes(convertInPieces("utf-7m", "utf-8", folder, 1, true)), bytes(decoded));
    QVERIFY(decoded.find(kReplacement) == std::string::npos);
    QVERIFY(decoded.find(u8(u8"é&abé")) != std::string::npos);

    // A run whose closing '-' comes thousands of bytes later.
    std::string longRun = "x&";
    // Eight letters hold three units, so 1000 rounds make one run of 3000 characters without
    // filling bits.
    for (int i = 0; i < 1000; ++i)
        longRun += "AOkA6QDp";
    longRun += "-y";
    // Repair is off here: a converter that gave up on the open run too early would throw instead
    // of quietly replacing it.
    const std::string longWhole = convertInPieces("utf-7m", "utf-8", longRun, 0, false);
    QCOMPARE(bytes(convertInPieces("utf-7m", "utf-8", longRun, 1, false)), bytes(longWhole));
    std::string expected = "x";
    for (int i = 0; i < 3000; ++i)
        expected += u8(u8"é");
    QCOMPARE(bytes(longWhole), bytes(expected + "y"));
}

void TestCharset::randomInput_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("utf-7m to utf-8") << "utf-7m" << "utf-8";
    QTest::newRow("utf-8 to utf-7m") << "utf-8" << "utf-7m";
    QTest::newRow("utf-8 to utf-8") << "utf-8" << "utf-8";
}

void TestCharset::randomInput()
{
    // Random texts made of the pieces that matter: run delimiters, base64
    // letters, partial and complete UTF-8 sequences, stray bytes. Whatever
    // the pieces they are written in, the output is the same, valid UTF-8
    // (or printable ASCII for folder names) without a NUL, and a folder
    // name made from the repaired text decodes back to it.
    QFETCH(QString, from);
    QFETCH(QString, to);
    const std::string f = from.toStdString();
    const std::string t = to.toStdString();
    const std::vector<std::string> alphabet = {"&", "-", "A", "O", "k", "+", ",", "/", " ", "x", "\x80", "\xC3",
                                               "\xA9", "\xE2\x82", "\xAC", "\xF0\x9F\x98", "\x80", "\xFF",
                                               u8(u8"é"), u8(u8"€"), u8(u8"😀"), "&-", "&AOk-", "&2D3eAA-"};
    std::mt19937 rng(7);
    // Between 0 and 39 pieces are joined, so empty input turns up too.
    for (int run = 0; run < 1500; ++run) {
        std::string in;
        const int pieces = int(rng() % 40);
        for (int i = 0; i < pieces; ++i)
            in += alphabet[rng() % alphabet.size()];
        const std::string whole = convertInPieces(f, t, in, 0, true);
        QCOMPARE(bytes(convertInPieces(f, t, in, 1, true)), bytes(whole));
        // Pieces of 1 to 5 bytes are shorter or longer than a single character, which moves the
        // cuts around within sequences and runs.
        QCOMPARE(bytes(convertInPieces(f, t, in, 1 + rng() % 5, true)), bytes(whole));
        QVERIFY(whole.find('\0') == std::string::npos);
        if (t == "utf-7m") {
            QVERIFY2(isPrintableAscii(whole), whole.c_str());
            std::string repaired, back;
            // Repairing the input on its own shows which text the folder name should hold,
            // replacements included.
            QVERIFY(charsetRecode("utf-8", "utf-8", in, repaired, true));
            QVERIFY(charsetRecode("utf-7m", "utf-8", whole, back, false));
            QCOMPARE(bytes(back), bytes(repaired));
        } else {
            // Qt turns invalid bytes into U+FFFD when it decodes, so the bytes come back the same
            // only if they were valid UTF-8.
            QCOMPARE(QString::fromUtf8(bytes(whole)).toUtf8(), bytes(whole));
        }
        std::string strict;
        // Whether a random text is valid is not known beforehand. If the strict call accepts it,
        // repair may not have changed anything; if not, no partial output may remain.
        const bool ok = charsetRecode(f, t, in, strict, false);
        if (ok)
            QCOMPARE(bytes(strict), bytes(whole));
        else
            QVERIFY(strict.empty());
    }
}

void TestCharset::closingBytesOfStatefulTarget()
{
    std::string out;
    QVERIFY(charsetRecode("utf-8", "iso-2022-jp", u8(u8"日本"), out, false));
    QVERIFY(out.size() > 3);
    // At its end the text must switch back to ASCII with ESC ( B. These bytes belong to no
    // character and appear just when the conversion is closed; without them, text appended later
    // would be read as Japanese.
    QCOMPARE(bytes(out.substr(out.size() - 3)), QByteArray("\x1b(B"));
    std::string back;
    QVERIFY(charsetRecode("iso-2022-jp", "utf-8", out, back, false));
    QCOMPARE(bytes(back), bytes(u8(u8"日本")));
}

void TestCharset::exceptionLeavesWrite()
{
    // The very exception thrown inside the stream buffer comes out of the
    // write that filled the buffer.
    StreamConverter sc("utf-8", "iso-8859-1", true, false);
    // 2000 bytes overfill the buffer, so write itself has to convert the first block, which holds
    // the bad byte at position 100.
    std::string text(2000, 'a');
    text[100] = '\xFF';
    bool thrownByWrite = false;
    try {
        sc.write(text.data(), std::streamsize(text.size()));
    } catch (const Exception &e) {
        thrownByWrite = true;
        QCOMPARE(QString::fromStdString(e.what()), "Invalid multibyte sequence is encountered in the input.");
    }
    QVERIFY(thrownByWrite);
    // Invalid input is reported by the exception and does not put the converter into the error
    // state that an unsupported set causes.
    QVERIFY(!sc.isError());
}

void TestCharset::exceptionLeavesFlush()
{
    StreamConverter sc("utf-7m", "utf-8", true, false);
    bool thrownByFlush = false;
    try {
        // The text is far too short to fill a block, so it is the flush that converts it and must
        // let the exception out.
        sc << "ok\x80" << std::flush;
    } catch (const Exception &e) {
        thrownByFlush = true;
        QCOMPARE(QString::fromStdString(e.what()), "Invalid multibyte sequence is encountered in the input.");
    }
    QVERIFY(thrownByFlush);

    // A malformed '&' is known only at the end of the input.
    StreamConverter amp("utf-7m", "utf-8", true, false);
    // This flush does not throw: a '-' could still arrive and make the run valid.
    amp << "ok&x" << std::flush;
    try {
        amp.get(true);
        QFAIL("no exception");
    } catch (const Exception &e) {
        QCOMPARE(QString::fromStdString(e.what()), "The conversion failed - malformed UTF7-IMAP ('&').");
    }
    // Unrepresentable characters are reported like invalid ones.
    StreamConverter latin("utf-8", "iso-8859-1", true, false);
    latin << u8(u8"€");
    // With repair off, a valid character missing from Latin-1 throws too. Draining forces the
    // conversion, so the error shows here at the latest.
    QVERIFY_THROWS_EXCEPTION(Exception, latin.get(true));
}

// With both exceptions and repair off, what cannot be converted is left out and the rest goes on.
void TestCharset::noExceptionsSkipsInvalid()
{
    StreamConverter sc("utf-8", "iso-8859-1", false, false);
    sc << u8(u8"a\xFF" "b€c");
    QCOMPARE(bytes(sc.get(true)), QByteArray("abc"));
    StreamConverter folder("utf-7m", "utf-8", false, false);
    // Both the '&' without a run and the high byte vanish, while the letters around them stay.
    folder << "a&b\x80" "c";
    const std::string out = folder.get(true);
    QCOMPARE(bytes(out), QByteArray("abc"));
}

void TestCharset::collectPartsAndReuse()
{
    StreamConverter sc("utf-8", "utf-7m", true, false);
    sc << u8(u8"a€b€") << std::flush;
    // Passing false takes what is ready without ending the text. The last euro sign leaves a run
    // open, so its closing '-' can only come with the final call.
    const std::string part = sc.get(false);
    const std::string rest = sc.get(true);
    QCOMPARE(bytes(part + rest), QByteArray("a&IKw-b&IKw-"));
    QVERIFY(rest.size() >= 1);
    // After a drain the object takes a new text with a fresh state.
    sc << u8(u8"é");
    QCOMPARE(bytes(sc.get(true)), QByteArray("&AOk-"));
    // Draining hands the text over, so a second call finds nothing and adds no closing bytes of
    // its own.
    QVERIFY(sc.get(true).empty());
}

void TestCharset::wideForms()
{
    const std::string text = u8(u8"é€😀a");
    std::wstring wide;
    QVERIFY(charsetToUnicode("utf-8", text, wide, false));
    // One element for each character, the emoji included, which holds where wchar_t has 32 bits.
    QCOMPARE(wide.size(), std::size_t(4));
    QCOMPARE(wide, std::wstring(L"é€😀a"));
    std::string back;
    QVERIFY(unicodeToCharset("utf-8", wide, back, false));
    QCOMPARE(bytes(back), bytes(text));
    QVERIFY(unicodeToCharset("utf-7m", wide, back, false));
    // The three characters share one run: two units and a surrogate pair are 64 bits, written with
    // eleven letters.
    QCOMPARE(bytes(back), QByteArray("&AOkgrNg93gA-a"));
    QVERIFY(!unicodeToCharset("iso-8859-1", wide, back, false));
    QVERIFY(back.empty());
    QVERIFY(unicodeToCharset("iso-8859-1", wide, back, true));
    // Both the euro sign and the emoji are missing from Latin-1, and each becomes one question
    // mark.
    QCOMPARE(bytes(back), QByteArray("\xE9??a"));
    QVERIFY(!charsetToUnicode("utf-8", std::string("a\xFF"), wide, false));
    QVERIFY(wide.empty());
    QVERIFY(charsetToUnicode("utf-8", std::string(), wide, false));
    QVERIFY(wide.empty());
}

void TestCharset::unicodeShortcuts()
{
    std::string ucs2;
    QVERIFY(charsetToUnicode("iso-8859-1", std::string("A\xE9"), ucs2, false));
    // The string form of Unicode holds two bytes for each of these characters, low byte first, so
    // zero bytes are a normal part of it.
    QCOMPARE(bytes(ucs2), QByteArray("A\0\xE9\0", 4));
    std::string latin;
    QVERIFY(unicodeToCharset("iso-8859-1", ucs2, latin, false));
    QCOMPARE(bytes(latin), QByteArray("A\xE9"));
    std::string ucs4;
    QVERIFY(charsetToPlatformUnicode("utf-8", u8(u8"😀"), ucs4, false));
    // The platform form has four bytes per character, low byte first: 0x1F600 is stored as 00 F6
    // 01 00.
    QCOMPARE(bytes(ucs4), QByteArray("\x00\xF6\x01\x00", 4));
    std::string utf8;
    QVERIFY(platformUnicodeToCharset("utf-8", ucs4, utf8, false));
    QCOMPARE(bytes(utf8), bytes(u8(u8"😀")));
}

void TestCharset::bufferForm_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QByteArray>("in");
    QTest::addColumn<int>("room");
    QTest::addColumn<int>("result");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<int>("left");

    QTest::newRow("fits") << "utf-8" << "iso-8859-1" << bytes(u8(u8"aé")) << 8 << 0 << QByteArray("a\xE9") << 0;
    // Three bytes have room for one 16-bit unit. Result 3 reports the full buffer, and the five
    // characters not converted are counted as left.
    QTest::newRow("too small") << "utf-8" << "utf-16le" << QByteArray("abcdef") << 3 << 3 << QByteArray("a\0", 2) << 5;
    // Result 2 stands for an invalid sequence. The bytes left include the bad one, so the caller
    // can tell where it is.
    QTest::newRow("invalid") << "utf-8" << "utf-16le" << QByteArray("a\xFF" "b") << 16 << 2 << QByteArray("a\0", 2) << 2;
    // Result 4 is kept apart from 2: the input just stops inside a character, and more bytes could
    // complete it.
    QTest::newRow("ends inside") << "utf-8" << "utf-16le" << QByteArray("a\xC3") << 16 << 4 << QByteArray("a\0", 2) << 1;
    QTest::newRow("closing bytes") << "utf-8" << "iso-2022-jp" << bytes(u8(u8"日")) << 16 << 0
                                   << QByteArray("\x1b$BF|\x1b(B") << 0;
    // Five of the six bytes are used, and ESC ( B no longer fits. No input is left although the
    // output is unfinished, so a caller has to check the result and not just the bytes left.
    QTest::newRow("no room for closing bytes") << "utf-8" << "iso-2022-jp" << bytes(u8(u8"日")) << 6 << 3
                                               << QByteArray("\x1b$BF|") << 0;
}

void TestCharset::bufferForm()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QByteArray, in);
    QFETCH(int, room);
    QFETCH(int, result);
    QFETCH(QByteArray, out);
    QFETCH(int, left);
    QByteArray buf(room + 4, '#');
    // Goes in as the room in bytes and comes back as the number of bytes written.
    std::size_t toSize = std::size_t(room);
    std::size_t bytesLeft = 99;
    QCOMPARE(charsetRecode(from.toLatin1().constData(), to.toLatin1().constData(), in.constData(),
                           std::size_t(in.size()), buf.data(), &toSize, &bytesLeft),
             result);
    QCOMPARE(buf.left(int(toSize)), out);
    QCOMPARE(int(bytesLeft), left);
    // The four guard bytes behind the room must be untouched.
    QCOMPARE(buf.mid(room), QByteArray(4, '#'));
}

void TestCharset::bufferFormUnsupported()
{
    char buf[8];
    std::size_t toSize = 8;
    std::size_t bytesLeft = 0;
    QCOMPARE(charsetRecode("utf-8", "x-no-such-set", "abc", 3, buf, &toSize, &bytesLeft), 1);
    // With an unsupported set nothing is consumed, and toSize keeps the room it was given instead
    // of dropping to zero.
    QCOMPARE(bytesLeft, std::size_t(3));
    QCOMPARE(toSize, std::size_t(8));
    // The built-in folder-name coder is not available here.
    QCOMPARE(charsetRecode("utf-8", "utf-7m", "abc", 3, buf, &toSize, &bytesLeft), 1);
}

void TestCharset::names()
{
    QCOMPARE(cp::ISO_LATIN_5, std::string("iso-8859-5"));
    // Comparing addresses shows that these are two names for one string and not copies.
    QCOMPARE(&cp::ISO_LATIN_15, &cp::ISO_8859_15);
    QCOMPARE(&cp::UTF_7_M, &cp::UTF_7_IMAP);
    QCOMPARE(cp::UTF_7_M, std::string("utf-7-imap"));
    QCOMPARE(cp::UNICODE2, std::string("ucs-2le"));
    // Holds on platforms with a little-endian 32-bit wchar_t, as the wide string tests also
    // expect.
    QCOMPARE(cp::UNICODE_CURRENT_OS, std::string("ucs-4le"));
    QCOMPARE(cp::SHIFT_JIS, std::string("shift_jis"));
    for (const std::string *n : {&cp::ISO_8859_1, &cp::ISO_8859_16, &cp::CP_1250, &cp::CP_1257, &cp::EUC_KR,
                                 &cp::ISO_2022_CN, &cp::UTF_7, &cp::UTF_32, &cp::UCS_2_BE, &cp::UCS_4})
        QVERIFY2(haveCharset(*n), n->c_str());
}

void TestCharset::remap_data()
{
    QTest::addColumn<QString>("orig");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<bool>("applied");
    QTest::newRow("latin-1 any case") << "ISO-8859-1" << "cp1252" << true;
    QTest::newRow("korean") << "ks_c_5601-1987" << "cp949" << true;
    QTest::newRow("korean short") << "KSC5601" << "cp949" << true;
    QTest::newRow("ascii") << "us-ascii" << "cp1252" << true;
    QTest::newRow("none") << "None" << "cp1252" << true;
    QTest::newRow("hebrew") << "iso-8859-8-i" << "iso-8859-8" << true;
    QTest::newRow("other") << "koi8-r" << "koi8-r" << false;
    // The whole name is compared: "iso-8859-15" starts with "iso-8859-1" but must not be mapped.
    QTest::newRow("prefix only") << "iso-8859-15" << "iso-8859-15" << false;
}

void TestCharset::remap()
{
    QFETCH(QString, orig);
    QFETCH(QString, replacement);
    QFETCH(bool, applied);
    std::string out = "junk";
    // The result tells whether a replacement took place. The output is set either way, to the
    // original name if nothing matched.
    QCOMPARE(remapCharset(out, orig.toStdString()), applied);
    QCOMPARE(QString::fromStdString(out), replacement);
}

void TestCharset::firstCharacter_data()
{
    QTest::addColumn<QByteArray>("in");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("character");
    QTest::addColumn<QByteArray>("rest");

    // Continuation bytes at the start belong to no character and are dropped until one begins.
    QTest::newRow("stray continuation") << QByteArray("\x80\x80" "A") << true << QByteArray("A") << QByteArray();
    QTest::newRow("lone lead byte") << QByteArray("\xC3") << false << QByteArray() << QByteArray();
    // 0xFF is refused without being removed, unlike a lone lead byte. A loop over a text must
    // therefore stop when the result is false and not wait for the string to become empty.
    QTest::newRow("ff") << QByteArray("\xFF") << false << QByteArray() << QByteArray("\xFF");
    QTest::newRow("two bytes") << bytes(u8(u8"éx")) << true << bytes(u8(u8"é")) << QByteArray("x");
    QTest::newRow("three bytes") << bytes(u8(u8"€")) << true << bytes(u8(u8"€")) << QByteArray();
    QTest::newRow("four bytes") << bytes(u8(u8"😀!")) << true << bytes(u8(u8"😀")) << QByteArray("!");
    QTest::newRow("empty") << QByteArray() << false << QByteArray() << QByteArray();
    QTest::newRow("only continuations") << QByteArray("\xBF\x80") << false << QByteArray() << QByteArray();
    // A sequence cut off by the end of the text is used up without giving a character.
    QTest::newRow("short four") << QByteArray("\xF0\x9F") << false << QByteArray() << QByteArray();
}

void TestCharset::firstCharacter()
{
    QFETCH(QByteArray, in);
    QFETCH(bool, ok);
    QFETCH(QByteArray, character);
    QFETCH(QByteArray, rest);
    // A copy is needed because the function takes the character it returns off the front of this
    // string.
    std::string from = str(in);
    std::string c = "junk";
    QCOMPARE(firstUtf8Char(from, c), ok);
    QCOMPARE(bytes(c), character);
    QCOMPARE(bytes(from), rest);
}

// The macro stands inside the namespace so that it finds the class by its short name; the moc
// output follows outside, as it uses qualified names.
VARDO_TEST_MAIN(TestCharset)
} // namespace tst_charset
#include "tst_charset.moc"
