// The Base64 codec: string, buffer, incremental and stream-buffer forms.

#include "TestMain.h"

#include "Base64.h"
#include "Base64Decode.h"
#include "Base64Encode.h"
#include "Base64StreamDecoderBuffer.h"

#include <sstream>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_base64 {

using namespace vardo::utils;

// Each form of the codec is tested against known text or against another form: the string
// functions first, then the raw buffer functions with their limits on room, the objects that keep
// state between calls, and the stream buffer that does both directions. Most output strings hold
// "old" or are reused, so a function that appended instead of replacing would fail.
class TestBase64 : public QObject
{
    Q_OBJECT

private slots:
    void encodeStrings_data();
    void encodeStrings();
    void decodeStrings_data();
    void decodeStrings();
    void lineBreaks_data();
    void lineBreaks();
    void encodeWithoutFlushLeavesRest();
    void bufferEncoder_data();
    void bufferEncoder();
    void bufferDecoder();
    void decodedLength_data();
    void decodedLength();
    void incrementalCoders();
    void streamBufferRoundTrip_data();
    void streamBufferRoundTrip();
    void streamBufferFolding();
    void allBytesRoundTrip();
};

void TestBase64::encodeStrings_data()
{
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QByteArray>("encoded");
    QTest::newRow("abc") << QByteArray("abc") << QByteArray("YWJj");
    QTest::newRow("ab") << QByteArray("ab") << QByteArray("YWI=");
    QTest::newRow("a") << QByteArray("a") << QByteArray("YQ==");
    QTest::newRow("empty") << QByteArray("") << QByteArray("");
    // The length is given because the data holds a zero byte. FF FE FD splits into the six-bit
    // values 63, 63, 59 and 61, written "//79"; the remaining 00 01 gives "AAE" and one padding
    // sign.
    QTest::newRow("high bytes") << QByteArray("\xff\xfe\xfd\x00\x01", 5) << QByteArray("//79AAE=");
    QTest::newRow("rfc foobar") << QByteArray("foobar") << QByteArray("Zm9vYmFy");
}

void TestBase64::encodeStrings()
{
    QFETCH(QByteArray, plain);
    QFETCH(QByteArray, encoded);
    std::string to = "old";
    // The arguments after the output turn folding off, give the line length and choose the line
    // break; with folding off the length of 0 has no effect.
    QVERIFY(encodeBase64(plain.toStdString(), to, false, 0, false));
    QCOMPARE(QByteArray::fromStdString(to), encoded);

    std::string back = "old";
    QVERIFY(decodeBase64(to, back));
    QCOMPARE(QByteArray::fromStdString(back), plain);
}

// The flag tells whether characters outside the alphabet were met. They are skipped and decoding
// goes on, so the output can be complete although the result is false. White space and an
// incomplete last group do not clear the flag.
void TestBase64::decodeStrings_data()
{
    QTest::addColumn<QByteArray>("encoded");
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<bool>("clean");
    QTest::newRow("line feed inside") << QByteArray("YW\nJj") << QByteArray("abc") << true;
    QTest::newRow("white space") << QByteArray(" Y\tW\r\nJj ") << QByteArray("abc") << true;
    QTest::newRow("asterisk inside") << QByteArray("YW*Jj") << QByteArray("abc") << false;
    QTest::newRow("asterisk after") << QByteArray("YWJj*") << QByteArray("abc") << false;
    QTest::newRow("YQ==") << QByteArray("YQ==") << QByteArray("a") << true;
    QTest::newRow("incomplete group") << QByteArray("YWJ") << QByteArray("") << true;
    // Padding ends a group, not the text: "YQ==" gives "a" and the following "YWJj" still adds
    // "abc".
    QTest::newRow("group after padding") << QByteArray("YQ==YWJj") << QByteArray("aabc") << true;
    // A byte with the high bit set is no alphabet character: 0xC1 is not "A".
    QTest::newRow("0xC1 inside") << QByteArray("YW\xc1Jj") << QByteArray("abc") << false;
    // Were the high bit ignored, 0xC1 would count as "A" and complete the group. Skipped, it
    // leaves three characters, which are dropped.
    QTest::newRow("0xC1 completing") << QByteArray("YWJ\xc1") << QByteArray("") << false;
    // The length of 9 takes in the zero byte and the second group, which must not be decoded.
    QTest::newRow("stops at zero") << QByteArray("YWJj\0ZGVm", 9) << QByteArray("abc") << true;
}

void TestBase64::decodeStrings()
{
    QFETCH(QByteArray, encoded);
    QFETCH(QByteArray, plain);
    QFETCH(bool, clean);
    std::string to = "old";
    QCOMPARE(decodeBase64(encoded.toStdString(), to), clean);
    QCOMPARE(QByteArray::fromStdString(to), plain);
}

void TestBase64::lineBreaks_data()
{
    QTest::addColumn<bool>("folding");
    QTest::addColumn<unsigned>("lineLength");
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QByteArray>("encoded");
    // The second line is full as well, so it too gets its break, even at the end of the text.
    QTest::newRow("4, LF") << true << 4U << QByteArray("abcdef") << QByteArray("YWJj\nZGVm\n");
    QTest::newRow("off") << false << 4U << QByteArray("abcdef") << QByteArray("YWJjZGVm");
    // Padding is not counted: the last line holds the four characters "VmZw", less than six, and
    // gets no break after "==".
    QTest::newRow("6, padded end") << true << 6U << QByteArray("abcdefg")
                                   << QByteArray("YWJjZG\nVmZw==");
    // The padding of a last group neither counts nor is followed by a break.
    QTest::newRow("padding after a full line") << true << 6U << QByteArray("abcd")
                                               << QByteArray("YWJjZA\n==");
    // Six characters plus two padding signs look like a full line of eight, but just the six
    // count.
    QTest::newRow("padding ends the line") << true << 8U << QByteArray("abcd")
                                           << QByteArray("YWJjZA==");
}

void TestBase64::lineBreaks()
{
    QFETCH(bool, folding);
    QFETCH(unsigned, lineLength);
    QFETCH(QByteArray, plain);
    QFETCH(QByteArray, encoded);
    Base64Encode enc(folding, lineLength, "\n");
    std::string to;
    QVERIFY(enc.code(plain.toStdString(), to, true));
    QCOMPARE(QByteArray::fromStdString(to), encoded);

    // A line already full on entry breaks before the first character.
    if (folding) {
        // The counter carries the characters already on the current line into the call, which is
        // how one line can be continued over several calls.
        unsigned written = lineLength;
        std::string t;
        encodeBase64(plain.cbegin(), plain.cend(), t, true, lineLength, "\n", written, true);
        QCOMPARE(QByteArray::fromStdString(t), "\n" + encoded);
    }
}

// The iterator form returns how many input bytes it used. Without the flush argument it encodes
// whole groups of three and leaves the rest to the caller.
void TestBase64::encodeWithoutFlushLeavesRest()
{
    const std::string in = "abcde";
    std::string to;
    unsigned written = 0;
    QCOMPARE(encodeBase64(in.cbegin(), in.cend(), to, false, 0, "\n", written, false), 3U);
    QCOMPARE(to, std::string("YWJj"));
    // The call starts again at the beginning and replaces the output; now "de" is padded to "ZGU="
    // and all five bytes count as used.
    QCOMPARE(encodeBase64(in.cbegin(), in.cend(), to, false, 0, "\n", written, true), 5U);
    QCOMPARE(to, std::string("YWJjZGU="));

    std::string crlf;
    QVERIFY(encodeBase64(std::string(60, 'x'), crlf, true, 76, true));
    // 60 bytes give 80 characters. One break after the 76th adds two, and the second line of four
    // characters gets none.
    QCOMPARE(crlf.size(), std::size_t(80 + 2));
    QCOMPARE(crlf.substr(76, 2), std::string("\r\n"));
}

void TestBase64::bufferEncoder_data()
{
    QTest::addColumn<int>("inputLen");
    QTest::addColumn<int>("outputLen");
    QTest::addColumn<int>("written");
    QTest::addColumn<int>("read");
    // 57 bytes fill exactly one line of 76 characters, and CR LF makes 78. With 58 bytes another
    // padded group of four follows, giving 82.
    QTest::newRow("57 bytes, ample") << 57 << 200 << 78 << 57;
    QTest::newRow("58 bytes, ample") << 58 << 200 << 82 << 58;
    QTest::newRow("4 bytes, ample") << 4 << 200 << 8 << 4;
    // Seven bytes are enough for one group and six are not. Seven is the size of four characters,
    // CR LF and the closing zero byte.
    QTest::newRow("room for one group") << 9 << 7 << 4 << 3;
    QTest::newRow("room for none") << 9 << 6 << 0 << 0;
    QTest::newRow("no input") << 0 << 10 << 0 << 0;
}

void TestBase64::bufferEncoder()
{
    QFETCH(int, inputLen);
    QFETCH(int, outputLen);
    QFETCH(int, written);
    QFETCH(int, read);
    QByteArray input;
    for (int i = 0; i < inputLen; ++i)
        input.append(char(i * 37));
    // The buffer is longer than the room passed in, and the '#' filling shows any write beyond it.
    QByteArray out(outputLen + 16, '#');
    int reallyRead = -1;
    QCOMPARE(encodeBase64(input.constData(), inputLen, out.data(), outputLen, &reallyRead), written);
    QCOMPARE(reallyRead, read);
    QCOMPARE(out[written], '\0');
    QCOMPARE(out[outputLen], '#'); // nothing past the room
    std::string expected;
    // The string encoder gets just the bytes that were reported as read, so the two forms are
    // compared even where the room ran out.
    encodeBase64(input.left(read).toStdString(), expected, true, 76, true);
    if (read == 57)
        QCOMPARE(QByteArray(out.constData(), written).right(2), QByteArray("\r\n"));
    QCOMPARE(QByteArray(out.constData(), written), QByteArray::fromStdString(expected));
}

void TestBase64::bufferDecoder()
{
    char text[] = "YWJj ZGVm\nZw==";
    char out[16];
    int read = -1;
    QCOMPARE(decodeBase64(text, out, sizeof out, &read), 7);
    QCOMPARE(QByteArray(out), QByteArray("abcdefg"));
    // The count of characters read includes the blank and the line feed, not just those of the
    // alphabet.
    QCOMPARE(read, int(sizeof text - 1));

    // Fewer than four bytes of room stop the loop; the zero byte still fits.
    char small[5];
    QCOMPARE(decodeBase64(text, small, 5, &read), 3);
    QCOMPARE(QByteArray(small), QByteArray("abc"));
    QCOMPARE(read, 4);

    // In place.
    char inPlace[] = "YWJjZGVm";
    // Without an output buffer the result is written over the text itself, so the text must be a
    // writable array. Four characters become three bytes, so writing stays behind reading.
    QCOMPARE(decodeBase64(inPlace, nullptr, 0, nullptr), 6);
    QCOMPARE(QByteArray(inPlace), QByteArray("abcdef"));

    // The caller's flag is kept across calls.
    Base64Stream state;
    char bad[] = "YW*J";
    char good[] = "YWJj";
    // The asterisk clears noWrongChars, and the good text that follows does not set it again, so
    // one look after the last call covers them all.
    decodeBase64Stream(&state, bad, out, sizeof out, nullptr);
    QVERIFY(!state.noWrongChars);
    decodeBase64Stream(&state, good, out, sizeof out, nullptr);
    QVERIFY(!state.noWrongChars);
}

void TestBase64::decodedLength_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<unsigned>("length");
    QTest::addColumn<bool>("clean");
    QTest::newRow("YWI=") << QByteArray("YWI=") << 2U << true;
    QTest::newRow("YQ==") << QByteArray("YQ==") << 1U << true;
    QTest::newRow("two groups, spaced") << QByteArray("YWJj\r\nZGVm") << 6U << true;
    // Counts complete groups, just as the decoder would write them: the trailing "ZG" adds
    // nothing.
    QTest::newRow("incomplete") << QByteArray("YWJjZG") << 3U << true;
    QTest::newRow("wrong char") << QByteArray("YW-Jj") << 3U << false;
    QTest::newRow("high bit") << QByteArray("YWJj\xe9") << 3U << false;
}

void TestBase64::decodedLength()
{
    QFETCH(QByteArray, text);
    QFETCH(unsigned, length);
    QFETCH(bool, clean);
    // The start value is none of the expected lengths, so a function that failed to set it would
    // be noticed.
    unsigned n = 99;
    QCOMPARE(base64DecodedDataLength(text.toStdString(), n), clean);
    QCOMPARE(n, length);
}

void TestBase64::incrementalCoders()
{
    const std::string plain = "incremental coders keep groups across calls";
    std::string whole;
    encodeBase64(plain, whole, false, 0, false);

    Base64Encode enc(false, 0, "\n");
    std::string encoded, part;
    // Five bytes are no multiple of three, so the encoder has to carry a rest from call to call.
    for (std::size_t at = 0; at < plain.size(); at += 5) {
        enc.code(plain.substr(at, 5), part, false);
        encoded += part;
    }
    // The 43 bytes are fourteen groups and one byte over; this flush with empty input writes that
    // byte with its padding.
    enc.code("", part, true);
    encoded += part;
    QCOMPARE(encoded, whole);

    // Default: 76 characters and CR LF, counted across calls.
    Base64Encode folded;
    std::string a, b;
    folded.code(std::string(30, 'z'), a, false);
    folded.code(std::string(30, 'z'), b, true);
    // Each call gives 40 characters, so the break falls 36 characters into the second part.
    QCOMPARE((a + b).substr(76, 2), std::string("\r\n"));

    Base64Decode dec;
    std::string decoded;
    // Pieces of three characters cut through the groups of four. No flush is needed, since the
    // encoded text consists of complete groups.
    for (std::size_t at = 0; at < whole.size(); at += 3) {
        dec.code(whole.substr(at, 3), part, false);
        decoded += part;
    }
    QCOMPARE(decoded, plain);

    // An incomplete group is dropped by flush and does not reach the next call.
    dec.code("YW", part, true);
    QVERIFY(part.empty());
    dec.code("YWJj", part, false);
    QCOMPARE(part, std::string("abc"));
}

void TestBase64::streamBufferRoundTrip_data()
{
    QTest::addColumn<QByteArray>("plain");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("1") << QByteArray("a");
    QTest::newRow("2") << QByteArray("ab");
    QTest::newRow("3") << QByteArray("abc");
    QTest::newRow("binary") << QByteArray("\x00\xff\x80\x7f\x10 tail", 10);
}

void TestBase64::streamBufferRoundTrip()
{
    QFETCH(QByteArray, plain);
    std::stringbuf sink;
    {
        // A line length of 0 turns folding off, to match the unfolded text it is compared with.
        Base64StreamDecoderBuffer coder(&sink, 0, StreamCoderBuffer::LF);
        std::ostream out(&coder);
        out.write(plain.constData(), plain.size());
        out.flush();
    } // the destructor writes the last group
    std::string expected;
    encodeBase64(plain.toStdString(), expected, false, 0, false);
    QCOMPARE(sink.str(), expected);

    // The same class decodes when it is read from, here out of the buffer just written.
    Base64StreamDecoderBuffer reader(&sink, 0, StreamCoderBuffer::LF);
    std::istream in(&reader);
    // The extra brackets keep the line from being parsed as a function declaration. Stream buffer
    // iterators do not skip white space, so binary data arrives whole.
    const std::string back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    QCOMPARE(QByteArray::fromStdString(back), plain);
}

void TestBase64::streamBufferFolding()
{
    std::stringbuf sink;
    Base64StreamDecoderBuffer coder(&sink, 8, StreamCoderBuffer::CRLF);
    std::ostream out(&coder);
    out << "abcdefghijkl";
    // The sink is looked at while the coder still exists, so the output is finished with end()
    // rather than by the destructor.
    coder.end();
    QCOMPARE(sink.str(), std::string("YWJjZGVm\r\nZ2hpamts\r\n"));

    std::stringbuf source("YWJj\r\nZGVm\r\nZw==");
    // The line settings concern writing: CR LF in the source is skipped although this reader was
    // set up with LF and no folding.
    Base64StreamDecoderBuffer reader(&source, 0, StreamCoderBuffer::LF);
    std::istream in(&reader);
    const std::string back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    QCOMPARE(back, std::string("abcdefg"));
}

void TestBase64::allBytesRoundTrip()
{
    std::string plain;
    for (int i = 0; i < 256; ++i)
        plain.push_back(char(i));
    // The lengths 0, 17, 34 up to 255 leave each remainder modulo three in turn, so groups with
    // and without padding are covered, as are texts longer than one line.
    for (std::size_t n = 0; n <= plain.size(); n += 17) {
        const std::string part = plain.substr(0, n);
        std::string enc, dec;
        encodeBase64(part, enc, true, 76, false);
        QVERIFY(decodeBase64(enc, dec));
        QCOMPARE(dec, part);
    }
}

VARDO_TEST_MAIN(TestBase64)
} // namespace tst_base64
#include "tst_base64.moc"
