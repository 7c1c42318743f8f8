// Cipher streams over the TLS library: the cipher and mode table, the
// refusals with their messages, message boundaries, the read area, the
// output stream and the one-call DES decoder.

#include "TestMain.h"

#include "ChosenConstants.h"
#include "StreamCrypto.h"

#include <openssl/err.h>

#include <iterator>
#include <sstream>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_streamcrypto {

using vardo::crypto::StreamCrypto;

} // namespace tst_streamcrypto
// Q_DECLARE_METATYPE specializes a Qt template and has to stand at global scope, which is why the
// namespace is closed above and reopened below. Without these declarations the enumerations could
// not serve as column types in QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(tst_streamcrypto::StreamCrypto::Cipher)
Q_DECLARE_METATYPE(tst_streamcrypto::StreamCrypto::CipherMode)
Q_DECLARE_METATYPE(tst_streamcrypto::StreamCrypto::State)
namespace tst_streamcrypto {

namespace {

// Tells "no vector" from "empty vector": a null array, such as a default-constructed one or {},
// becomes a null pointer, while an empty but non-null array still yields a valid pointer. The
// result points into the array, so the array must outlive its use.
const unsigned char* bytes(const QByteArray& a)
{
    return a.isNull() ? nullptr : reinterpret_cast<const unsigned char*>(a.constData());
}

// What one message left behind, copied out so that it outlives the stream. run() fills it by
// position, so the order of the fields matters.
struct Result
{
    QByteArray data;
    StreamCrypto::State state;
    QString message;
};

// Sends one whole message through a new stream and collects the outcome; most tests compare two
// such runs. The cipher is a plain int so that unknownCipherCopies can pass numbers outside the
// enumeration. A positive piece cuts the input into writes of that many bytes, and otherwise it
// goes in as one write.
Result run(int cipher, StreamCrypto::CipherMode mode, const QByteArray& key,
           const QByteArray& iv, StreamCrypto::EncDec dir, const QByteArray& input,
           int piece = 0)
{
    StreamCrypto s(bytes(key), int(key.size()), bytes(iv), int(iv.size()), cipher, mode, dir);
    if (piece <= 0)
        piece = int(qMax<qsizetype>(input.size(), 1));
    // The last write carries what is left: 5000 bytes in pieces of 511 make nine full writes (4599
    // bytes) and one of 401. Empty input makes no write at all, so finish() alone has to produce
    // the message.
    for (qsizetype at = 0; at < input.size(); at += piece)
        s.write(input.constData() + at, qMin<qsizetype>(piece, input.size() - at));
    // finish() must come before get(), since the last block and its padding are produced only when
    // the message ends. The state and message are read last, so they include any failure in
    // finish().
    s.finish();
    const std::string out = s.get();
    return {QByteArray(out.data(), qsizetype(out.size())), s.getState(),
            QString::fromStdString(s.getErrorMessage())};
}

// Makes n repeatable lower-case letters: a, h, o, v, c and so on. As 7 and 26 share no factor, all
// 26 letters appear before the sequence repeats, and 8-byte blocks repeat only after 104 bytes.
QByteArray text(int n)
{
    QByteArray t;
    for (int i = 0; i < n; ++i)
        t.append(char('a' + (i * 7) % 26));
    return t;
}

} // namespace

// Qt Test runs the private slots in order of declaration. A slot ending in _data fills a table and
// its namesake then runs once per row, so column names and types must agree with the QFETCH calls.
// A failed QCOMPARE or QVERIFY returns from the slot at once, and the checks after it are skipped
// for that row.
class TestStreamCrypto : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void knownAnswers_data();
    void knownAnswers();
    void anyModeIsOfb_data();
    void anyModeIsOfb();
    void blowfishCfbDefaultVector();
    void unknownCipherCopies_data();
    void unknownCipherCopies();

    void refusals_data();
    void refusals();

    void emptyMessages();
    void piecesEqualOnePiece_data();
    void piecesEqualOnePiece();
    void writingAfterFinishStartsNewMessage();
    void badPaddingKeepsEarlierBlocks();
    void readSideWithOperators();

    void outputStream();
    void replacingOutputStream();

    void desDecodeForms_data();
    void desDecodeForms();
    void legacyProviderLoaded();
};

// Crosses twelve cipher and key-length pairs with five modes, which gives 60 rows, and adds two
// for DESX.
void TestStreamCrypto::roundTrip_data()
{
    QTest::addColumn<StreamCrypto::Cipher>("cipher");
    QTest::addColumn<StreamCrypto::CipherMode>("mode");
    QTest::addColumn<int>("keyLen");
    QTest::addColumn<int>("ivLen");
    QTest::addColumn<int>("blockSize");

    struct Row { const char* name; StreamCrypto::Cipher cipher; int keyLen; int iv; int block; };
    const Row rows[] = {
        {"DES", StreamCrypto::DES, 8, 8, 8},
        {"DES3", StreamCrypto::DES3, 24, 8, 8},
        {"DES2", StreamCrypto::DES2, 16, 8, 8},
        {"RC2-5", StreamCrypto::RC2, 5, 8, 8},
        {"RC2-16", StreamCrypto::RC2, 16, 8, 8},
        {"BLOWFISH-16", StreamCrypto::BLOWFISH, 16, 8, 8},
        {"BLOWFISH-20", StreamCrypto::BLOWFISH, 20, 8, 8},
        {"BLOWFISH-56", StreamCrypto::BLOWFISH, 56, 8, 8},
        {"CAST5", StreamCrypto::CAST5, 8, 8, 8},
        {"AES-128", StreamCrypto::AES, 16, 16, 16},
        {"AES-192", StreamCrypto::AES, 24, 16, 16},
        {"AES-256", StreamCrypto::AES, 32, 16, 16},
    };
    const std::pair<const char*, StreamCrypto::CipherMode> modes[] = {
        {"ECB", StreamCrypto::ECB}, {"CBC", StreamCrypto::CBC}, {"CFB", StreamCrypto::CFB},
        {"OFB", StreamCrypto::OFB}, {"ANY", StreamCrypto::ANY}};
    for (const Row& r : rows) {
        for (const auto& [modeName, mode] : modes) {
            // ECB chains nothing and takes no vector, and a vector given with it is refused (see
            // refusals_data), so its length is forced to 0 here.
            QTest::addRow("%s %s", r.name, modeName)
                << r.cipher << mode << r.keyLen << (mode == StreamCrypto::ECB ? 0 : r.iv)
                << r.block;
        }
    }
    // DESX stands outside the cross product because ECB, CFB and OFB are refused for it; only CBC
    // and ANY remain.
    QTest::newRow("DESX CBC") << StreamCrypto::DESX << StreamCrypto::CBC << 24 << 8 << 8;
    QTest::newRow("DESX ANY") << StreamCrypto::DESX << StreamCrypto::ANY << 24 << 8 << 8;
}

void TestStreamCrypto::roundTrip()
{
    QFETCH(StreamCrypto::Cipher, cipher);
    QFETCH(StreamCrypto::CipherMode, mode);
    QFETCH(int, keyLen);
    QFETCH(int, ivLen);
    QFETCH(int, blockSize);

    // Skipping the first three letters makes the key start with "vcjq" rather than with the same
    // letters as the plain text. It also gives the 8-byte parts of the DES2 and DES3 keys
    // different values.
    const QByteArray key = text(keyLen + 3).right(keyLen);
    const QByteArray iv = ivLen ? QByteArray(ivLen, '\x5c') : QByteArray();
    const QByteArray plain = text(1000);

    // The probe never gets data. It shows the state right after construction, and its block size
    // later decides which output length to expect.
    StreamCrypto probe(bytes(key), keyLen, bytes(iv), ivLen, cipher, mode, StreamCrypto::Encrypt);
    QCOMPARE(probe.getState(), StreamCrypto::ST_INIT);
    QVERIFY(probe.isOk());
    // Modes that work as a stream report a block size of 1. ANY counts as one of them, except for
    // DESX, where it keeps the block size of 8.
    QCOMPARE(probe.getBlockSize(), mode == StreamCrypto::CFB || mode == StreamCrypto::OFB
                                           || (mode == StreamCrypto::ANY && cipher != StreamCrypto::DESX)
                                       ? 1 : blockSize);

    const Result enc = run(cipher, mode, key, iv, StreamCrypto::Encrypt, plain);
    QCOMPARE(enc.state, StreamCrypto::ST_DONE);
    QVERIFY(enc.message.isEmpty());
    QVERIFY(enc.data != plain);
    // Block modes add padding even when the input fills its last block. 1000 bytes give (1000 / 8
    // + 1) * 8 = 1008, and with 16-byte blocks (62 + 1) * 16 = 1008 as well. Stream modes keep the
    // length.
    if (probe.getBlockSize() > 1)
        QCOMPARE(enc.data.size(), (plain.size() / blockSize + 1) * blockSize);
    else
        QCOMPARE(enc.data.size(), plain.size());

    // The state matters as much as the data here: ST_DONE shows that the padding was accepted and
    // removed.
    const Result dec = run(cipher, mode, key, iv, StreamCrypto::Decrypt, enc.data);
    QCOMPARE(dec.state, StreamCrypto::ST_DONE);
    QCOMPARE(dec.data, plain);

    // Another key gives another result.
    QByteArray otherKey = key;
    otherKey[otherKey.size() - 1] = char(otherKey.back() ^ 1);
    if (cipher != StreamCrypto::DES && cipher != StreamCrypto::DES2 && cipher != StreamCrypto::DES3
        && cipher != StreamCrypto::DESX) // the low bit of a DES key byte is parity only
        QVERIFY(run(cipher, mode, otherKey, iv, StreamCrypto::Encrypt, plain).data != enc.data);
}

// Fixed vectors pin the actual algorithm. A round trip alone would also succeed if encryption and
// decryption were wrong in the same way.
void TestStreamCrypto::knownAnswers_data()
{
    QTest::addColumn<StreamCrypto::Cipher>("cipher");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QByteArray>("firstBlock");
    QTest::newRow("DES") << StreamCrypto::DES << QByteArray::fromHex("133457799BBCDFF1")
                         << QByteArray::fromHex("0123456789ABCDEF")
                         << QByteArray::fromHex("85E813540F0AB405");
    QTest::newRow("AES-128") << StreamCrypto::AES
                             << QByteArray::fromHex("000102030405060708090a0b0c0d0e0f")
                             << QByteArray::fromHex("00112233445566778899aabbccddeeff")
                             << QByteArray::fromHex("69c4e0d86a7b0430d8cdb78070b4c55a");
    QTest::newRow("AES-256")
        << StreamCrypto::AES
        << QByteArray::fromHex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f")
        << QByteArray::fromHex("00112233445566778899aabbccddeeff")
        << QByteArray::fromHex("8ea2b7ca516745bfeafc49904b496089");
}

void TestStreamCrypto::knownAnswers()
{
    QFETCH(StreamCrypto::Cipher, cipher);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, plain);
    QFETCH(QByteArray, firstBlock);
    const Result r = run(cipher, StreamCrypto::ECB, key, {}, StreamCrypto::Encrypt, plain);
    QCOMPARE(r.state, StreamCrypto::ST_DONE);
    // The input is exactly one block, so a whole padding block follows it: 8 bytes become 16 for
    // DES, and 16 become 32 for AES. Only the first block is compared, in hex so that a failure
    // prints readable values.
    QCOMPARE(r.data.left(firstBlock.size()).toHex(), firstBlock.toHex());
}

void TestStreamCrypto::anyModeIsOfb_data()
{
    QTest::addColumn<StreamCrypto::Cipher>("cipher");
    QTest::addColumn<int>("keyLen");
    QTest::addColumn<int>("ivLen");
    QTest::newRow("DES") << StreamCrypto::DES << 8 << 8;
    QTest::newRow("BLOWFISH") << StreamCrypto::BLOWFISH << 20 << 8;
    QTest::newRow("AES") << StreamCrypto::AES << 16 << 16;
}

// Shows that ANY selects OFB. The CFB run guards against a comparison that could not tell the
// modes apart.
void TestStreamCrypto::anyModeIsOfb()
{
    QFETCH(StreamCrypto::Cipher, cipher);
    QFETCH(int, keyLen);
    QFETCH(int, ivLen);
    const QByteArray key(keyLen, 'k');
    const QByteArray iv(ivLen, 'v');
    // The text must be longer than one block. With full-block feedback, CFB and OFB both combine
    // the first block with the enciphered vector and give the same bytes; they part only from the
    // second block on.
    const QByteArray plain = text(100);
    const Result any = run(cipher, StreamCrypto::ANY, key, iv, StreamCrypto::Encrypt, plain);
    const Result ofb = run(cipher, StreamCrypto::OFB, key, iv, StreamCrypto::Encrypt, plain);
    const Result cfb = run(cipher, StreamCrypto::CFB, key, iv, StreamCrypto::Encrypt, plain);
    QCOMPARE(any.data, ofb.data);
    QVERIFY(cfb.data != ofb.data);
}

// Leaving out the vector must give the same bytes as passing the default one explicitly. Data
// stored without a vector depends on that constant, so changing it would make such data
// undecipherable.
void TestStreamCrypto::blowfishCfbDefaultVector()
{
    const QByteArray key(20, 'p');
    const QByteArray plain = text(50);
    const QByteArray defaultVector(reinterpret_cast<const char*>(vardo::constants::blowfishCfbDefaultVector), 8);
    // The {} is a null array, so the constructor receives a null pointer and length 0.
    const Result implicit = run(StreamCrypto::BLOWFISH, StreamCrypto::CFB, key, {}, StreamCrypto::Encrypt, plain);
    const Result given = run(StreamCrypto::BLOWFISH, StreamCrypto::CFB, key, defaultVector, StreamCrypto::Encrypt, plain);
    QCOMPARE(implicit.state, StreamCrypto::ST_DONE);
    QCOMPARE(implicit.data, given.data);
    // Only Blowfish in CFB mode has a default: CBC without a vector is refused.
    QCOMPARE(run(StreamCrypto::BLOWFISH, StreamCrypto::CBC, key, {}, StreamCrypto::Encrypt, plain).state,
             StreamCrypto::ST_ERR);
}

void TestStreamCrypto::unknownCipherCopies_data()
{
    QTest::addColumn<int>("cipher");
    // Derived from AES, the last enumerator by this test's reckoning, so a cipher added after it
    // must be reflected here.
    QTest::newRow("one past the last") << int(StreamCrypto::AES) + 1;
    QTest::newRow("42") << 42;
    QTest::newRow("negative") << -1;
}

// A cipher number outside the enumeration is taken as a number, never as a
// Cipher value, and selects the pass-through cipher.
void TestStreamCrypto::unknownCipherCopies()
{
    QFETCH(int, cipher);
    const QByteArray plain = text(700);
    const Result r = run(cipher, StreamCrypto::ECB, "k", {}, StreamCrypto::Encrypt, plain);
    QCOMPARE(r.state, StreamCrypto::ST_DONE);
    // Equality covers the length too: 700 bytes come back as 700, so no padding is added. The
    // one-byte key is accepted, although the real ciphers above would refuse it.
    QCOMPARE(r.data, plain);
}

// Apart from the fault a row is named for, its other arguments are meant to be acceptable, so that
// the expected message can come from one check only. The messages are compared in full, including
// double spaces and line ends.
void TestStreamCrypto::refusals_data()
{
    QTest::addColumn<StreamCrypto::Cipher>("cipher");
    QTest::addColumn<StreamCrypto::CipherMode>("mode");
    QTest::addColumn<int>("keyLen");
    QTest::addColumn<int>("ivLen");
    QTest::addColumn<QString>("message");
    QTest::addColumn<StreamCrypto::State>("state");

    const auto E = StreamCrypto::ST_ERR;
    const auto ecb = StreamCrypto::ECB;
    const auto cbc = StreamCrypto::CBC;
    // A number cast to the mode type, used to reach the branch that handles an unknown mode. A
    // mode added with this value would make the "bad mode" rows lose their meaning.
    const auto badMode = StreamCrypto::CipherMode(5);
    QTest::newRow("DES 7") << StreamCrypto::DES << ecb << 7 << 0 << "bad key length, must be 8 bytes" << E;
    QTest::newRow("DES3 16") << StreamCrypto::DES3 << ecb << 16 << 0
                             << "bad key length, must be 24 bytes (3 keys each 8 bytes)" << E;
    QTest::newRow("DES2 24") << StreamCrypto::DES2 << ecb << 24 << 0
                             << "bad key length, must be 16 bytes (2 keys each 8 bytes)" << E;
    QTest::newRow("RC2 4") << StreamCrypto::RC2 << ecb << 4 << 0
                           << "bad key length, must be between 5 and 16 bytes" << E;
    QTest::newRow("RC2 17") << StreamCrypto::RC2 << ecb << 17 << 0
                            << "bad key length, must be between 5 and 16 bytes" << E;
    // 15 and 57 lie just outside the accepted range of 16 to 56, whose two ends are used as good
    // lengths in roundTrip_data.
    QTest::newRow("BLOWFISH 15") << StreamCrypto::BLOWFISH << ecb << 15 << 0
                                 << "bad key length, must be between 16 and 56 bytes" << E;
    QTest::newRow("BLOWFISH 1") << StreamCrypto::BLOWFISH << ecb << 1 << 0
                                << "bad key length, must be between 16 and 56 bytes" << E;
    QTest::newRow("BLOWFISH 57") << StreamCrypto::BLOWFISH << ecb << 57 << 0
                                 << "bad key length, must be between 16 and 56 bytes" << E;
    QTest::newRow("CAST5 16") << StreamCrypto::CAST5 << ecb << 16 << 0 << "bad key length, must be 8 bytes" << E;
    QTest::newRow("AES 20") << StreamCrypto::AES << ecb << 20 << 0
                            << "bad key length, must be 16, 24 or 32  bytes" << E;
    QTest::newRow("IDEA") << StreamCrypto::IDEA << ecb << 16 << 0
                          << "this version (of OpenSSL) is not compiled with support of IDEA cipher" << E;
    QTest::newRow("RC5") << StreamCrypto::RC5 << ecb << 16 << 0
                         << "this version (of OpenSSL) is not compiled with support of RC5 cipher" << E;
    // Key and vector have the lengths that work for DESX in CBC, 24 and 8, so the mode alone
    // causes the refusal.
    for (auto [name, mode] : {std::pair{"ECB", ecb}, std::pair{"CFB", StreamCrypto::CFB},
                              std::pair{"OFB", StreamCrypto::OFB}})
        QTest::addRow("DESX %s", name) << StreamCrypto::DESX << mode << 24 << 8
                                       << "The DESX cipher can be used only in cbc mode" << E;
    QTest::newRow("DESX zero key") << StreamCrypto::DESX << cbc << 0 << 8
                                   << "Bad key length. Key must be minimally 1 character long" << E;
    // The only row that expects ST_ERR_SSL: here the TLS library turns down the key length, and
    // the message ends in a line break.
    QTest::newRow("DESX 16-byte key") << StreamCrypto::DESX << cbc << 16 << 8 << "Error setting key length\n"
                                      << StreamCrypto::ST_ERR_SSL;
    // The vector must match the block size exactly: none, one byte too few, and 8 bytes for the
    // 16-byte AES block are all refused with the same message.
    QTest::newRow("DES CBC no vector") << StreamCrypto::DES << cbc << 8 << 0
                                       << "Bad init vector length for this cipher and mode" << E;
    QTest::newRow("DES CBC short vector") << StreamCrypto::DES << cbc << 8 << 7
                                          << "Bad init vector length for this cipher and mode" << E;
    QTest::newRow("AES CBC 8-byte vector") << StreamCrypto::AES << cbc << 16 << 8
                                           << "Bad init vector length for this cipher and mode" << E;
    QTest::newRow("ECB with vector") << StreamCrypto::BLOWFISH << ecb << 20 << 8
                                     << "Bad init vector length for this cipher and mode" << E;
    QTest::newRow("BLOWFISH bad mode") << StreamCrypto::BLOWFISH << badMode << 20 << 8
                                       << "bad value of cipherMode" << E;
    QTest::newRow("RC2 bad mode") << StreamCrypto::RC2 << badMode << 8 << 8 << "bad value of cipherMode" << E;
    QTest::newRow("CAST5 bad mode") << StreamCrypto::CAST5 << badMode << 8 << 8 << "bad value of cipherMode" << E;
    QTest::newRow("AES bad mode") << StreamCrypto::AES << badMode << 16 << 16 << "bad value of cipherMode" << E;
    // DES and DES3 reach the error state without setting a message. A null QString compares equal
    // to an empty one, so the check in refusals() holds.
    QTest::newRow("DES bad mode") << StreamCrypto::DES << badMode << 8 << 8 << QString() << E;
    QTest::newRow("DES3 bad mode") << StreamCrypto::DES3 << badMode << 24 << 8 << QString() << E;
}

void TestStreamCrypto::refusals()
{
    QFETCH(StreamCrypto::Cipher, cipher);
    QFETCH(StreamCrypto::CipherMode, mode);
    QFETCH(int, keyLen);
    QFETCH(int, ivLen);
    QFETCH(QString, message);
    QFETCH(StreamCrypto::State, state);

    const QByteArray key(keyLen, 'k');
    // A zero length becomes a null array here, so that bytes() passes a null pointer for the
    // missing vector.
    const QByteArray iv = ivLen ? QByteArray(ivLen, 'v') : QByteArray();
    // QByteArray(0, 'k') is empty but not null, so bytes() would return a pointer for it. The
    // zero-length row therefore passes null explicitly.
    StreamCrypto s(keyLen ? bytes(key) : nullptr, keyLen, bytes(iv), ivLen, cipher, mode,
                   StreamCrypto::Encrypt);
    QCOMPARE(s.getState(), state);
    QCOMPARE(QString::fromStdString(s.getErrorMessage()), message);
    // isOk() is false in ST_ERR but true in ST_ERR_SSL, so getState() is what reveals that the
    // library refused the setup.
    QCOMPARE(s.isOk(), state == StreamCrypto::ST_ERR_SSL);
    // A failed library call leaves nothing on this thread's error queue that
    // a later TLS call could take for its own failure.
    QCOMPARE(ERR_peek_error(), 0UL);

    // Nothing can be ciphered.
    s << "some text that is never ciphered";
    // Writing and finishing must neither clear the error nor yield output. Either error state is
    // accepted afterwards, so a change from one to the other does not fail the test.
    s.finish();
    QVERIFY(s.get().empty());
    QVERIFY(s.getState() == StreamCrypto::ST_ERR || s.getState() == StreamCrypto::ST_ERR_SSL);
}

// An empty message is not an empty ciphertext. Encrypting nothing gives one block of pure padding,
// 8 bytes, which deciphers back to nothing.
void TestStreamCrypto::emptyMessages()
{
    const QByteArray key(20, 'e');
    const Result enc = run(StreamCrypto::BLOWFISH, StreamCrypto::ECB, key, {}, StreamCrypto::Encrypt, {});
    QCOMPARE(enc.state, StreamCrypto::ST_DONE);
    QCOMPARE(enc.data.size(), 8);
    const Result back = run(StreamCrypto::BLOWFISH, StreamCrypto::ECB, key, {}, StreamCrypto::Decrypt, enc.data);
    QCOMPARE(back.state, StreamCrypto::ST_DONE);
    QVERIFY(back.data.isEmpty());

    // Decrypting nothing is an error, since a valid ciphertext holds at least the padding block.
    // It shows only at finish(), because no write takes place.
    const Result dec = run(StreamCrypto::BLOWFISH, StreamCrypto::ECB, key, {}, StreamCrypto::Decrypt, {});
    QCOMPARE(dec.state, StreamCrypto::ST_ERR);
    QVERIFY(dec.data.isEmpty());
    QCOMPARE(dec.message, QString("Error calling done() of rdbuf"));

    const Result abc = run(StreamCrypto::BLOWFISH, StreamCrypto::ECB, key, {}, StreamCrypto::Encrypt, "abc");
    // Three bytes of text and five of padding fill one block.
    QCOMPARE(abc.data.size(), 8);
    const Result abcBack = run(StreamCrypto::BLOWFISH, StreamCrypto::ECB, key, {}, StreamCrypto::Decrypt, abc.data);
    QCOMPARE(abcBack.state, StreamCrypto::ST_DONE);
    QCOMPARE(abcBack.data, QByteArray("abc"));
}

// The sizes put write borders at different places within the 8-byte cipher blocks. Pieces of 1,
// 100 and 511 split blocks across writes, while 512 and 4096 end on block borders. 70000 in 4096
// ends with a short write of 368 bytes.
void TestStreamCrypto::piecesEqualOnePiece_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("piece");
    QTest::newRow("513 in 1") << 513 << 1;
    QTest::newRow("1500 in 100") << 1500 << 100;
    QTest::newRow("5000 in 511") << 5000 << 511;
    QTest::newRow("5000 in 512") << 5000 << 512;
    QTest::newRow("70000 in 4096") << 70000 << 4096;
}

void TestStreamCrypto::piecesEqualOnePiece()
{
    QFETCH(int, length);
    QFETCH(int, piece);
    const QByteArray key(20, 'x');
    const QByteArray plain = text(length);
    const Result whole = run(StreamCrypto::BLOWFISH, StreamCrypto::ECB, key, {}, StreamCrypto::Encrypt, plain);
    const Result parts = run(StreamCrypto::BLOWFISH, StreamCrypto::ECB, key, {}, StreamCrypto::Encrypt, plain, piece);
    QCOMPARE(parts.state, StreamCrypto::ST_DONE);
    QCOMPARE(parts.data, whole.data);
    // The ciphertext is cut the same way for decryption, so a block that arrives in two writes has
    // to be joined in this direction too.
    const Result back = run(StreamCrypto::BLOWFISH, StreamCrypto::ECB, key, {}, StreamCrypto::Decrypt, whole.data, piece);
    QCOMPARE(back.data, plain);
}

// CBC is used because its result depends on the vector. The second message equals one from a new
// stream only if the chain starts again from the original vector and not from the last block of
// the first message.
void TestStreamCrypto::writingAfterFinishStartsNewMessage()
{
    const QByteArray key(16, 'n');
    const QByteArray iv(8, 'i');
    StreamCrypto s(bytes(key), 16, bytes(iv), 8, StreamCrypto::BLOWFISH, StreamCrypto::CBC,
                   StreamCrypto::Encrypt);
    s << "first message";
    s.finish();
    // Taken before the next write, so that the two ciphertexts can be compared separately.
    const std::string first = s.get();
    s << "second message";
    s.finish();
    QCOMPARE(s.getState(), StreamCrypto::ST_DONE);
    const std::string second = s.get();
    const Result fresh = run(StreamCrypto::BLOWFISH, StreamCrypto::CBC, key, iv, StreamCrypto::Encrypt, "second message");
    QCOMPARE(QByteArray::fromStdString(second), fresh.data);
    QCOMPARE(QByteArray::fromStdString(first),
             run(StreamCrypto::BLOWFISH, StreamCrypto::CBC, key, iv, StreamCrypto::Encrypt, "first message").data);
}

// 40 bytes fill five blocks, and a sixth of pure padding brings the ciphertext to 48. ECB
// deciphers each block by itself, so damage to the last byte cannot reach the first five. The
// caller still gets those 40 bytes, and only the state tells that the message was not accepted.
void TestStreamCrypto::badPaddingKeepsEarlierBlocks()
{
    const QByteArray key(20, 'b');
    const QByteArray plain = text(40);
    QByteArray enc = run(StreamCrypto::BLOWFISH, StreamCrypto::ECB, key, {}, StreamCrypto::Encrypt, plain).data;
    QCOMPARE(enc.size(), 48);
    enc[enc.size() - 1] = char(enc.back() ^ 0x40); // the padding block no longer deciphers
    const Result dec = run(StreamCrypto::BLOWFISH, StreamCrypto::ECB, key, {}, StreamCrypto::Decrypt, enc);
    QCOMPARE(dec.state, StreamCrypto::ST_ERR);
    QCOMPARE(dec.data, plain);  // every block but the (padding) last one

    // 45 bytes are five whole blocks and five bytes of a sixth, so finish() finds an incomplete
    // block.
    const Result cut = run(StreamCrypto::BLOWFISH, StreamCrypto::ECB, key, {}, StreamCrypto::Decrypt, enc.left(45));
    QCOMPARE(cut.state, StreamCrypto::ST_ERR);
}

// Reads deciphered text with the usual stream operators. The message has to be finished first,
// because the end of the text is released only then.
void TestStreamCrypto::readSideWithOperators()
{
    const QByteArray key(20, 'r');
    const QByteArray enc = run(StreamCrypto::BLOWFISH, StreamCrypto::ECB, key, {}, StreamCrypto::Encrypt,
                               "alpha beta\ngamma").data;
    StreamCrypto s(bytes(key), 20, nullptr, 0, StreamCrypto::BLOWFISH, StreamCrypto::ECB,
                   StreamCrypto::Decrypt);
    s.write(enc.constData(), enc.size());
    s.finish();
    std::string a, b, line;
    // Each >> stops at white space, so the line break and "gamma" are still unread afterwards. The
    // first get() takes them, and the second finds nothing.
    s >> a >> b;
    s.get(); // the rest
    QCOMPARE(QString::fromStdString(a), QString("alpha"));
    QCOMPARE(QString::fromStdString(b), QString("beta"));
    QVERIFY(s.get().empty());
}

// With an output stream set, the result goes there and get() stays empty. 2000 bytes give 2008 in
// the sink, the same as a run without one; finish() must come before the comparison so that the
// last block has arrived.
void TestStreamCrypto::outputStream()
{
    const QByteArray key(20, 'o');
    const QByteArray plain = text(2000);
    std::ostringstream sink;
    StreamCrypto s(bytes(key), 20, nullptr, 0, StreamCrypto::BLOWFISH, StreamCrypto::ECB,
                   StreamCrypto::Encrypt);
    s.setOut(&sink);
    s.write(plain.constData(), plain.size());
    s.finish();
    QCOMPARE(s.getState(), StreamCrypto::ST_DONE);
    QVERIFY(s.get().empty());
    QCOMPARE(QByteArray::fromStdString(sink.str()),
             run(StreamCrypto::BLOWFISH, StreamCrypto::ECB, key, {}, StreamCrypto::Encrypt, plain).data);
}

// The output stream may be set again to the same object, but not to another before the message is
// done: that is an error, and the old stream stays. After finish() a new one is accepted. The
// sinks are declared before the cipher streams and so are destroyed after them.
void TestStreamCrypto::replacingOutputStream()
{
    const QByteArray key(20, 'o');
    std::ostringstream one;
    std::ostringstream two;
    StreamCrypto s(bytes(key), 20, nullptr, 0, StreamCrypto::BLOWFISH, StreamCrypto::ECB,
                   StreamCrypto::Encrypt);
    s.setOut(&one);
    s.setOut(&one);
    QCOMPARE(s.getState(), StreamCrypto::ST_INIT);
    s.setOut(&two);
    QCOMPARE(s.getState(), StreamCrypto::ST_ERR);
    QCOMPARE(QString::fromStdString(s.getErrorMessage()),
             QString("Cannot set out stream to new value when old value is already set"));
    QCOMPARE(s.getOut(), &one);

    // A second stream is needed because the first is now in the error state. Nothing was written
    // through that one, so "one" is still empty here.
    StreamCrypto d(bytes(key), 20, nullptr, 0, StreamCrypto::BLOWFISH, StreamCrypto::ECB,
                   StreamCrypto::Encrypt);
    d.setOut(&one);
    d << "x";
    d.finish();
    d.setOut(&two);
    QCOMPARE(d.getState(), StreamCrypto::ST_DONE);
    QCOMPARE(d.getOut(), &two);
    d << "y";
    d.finish();
    // One block each: "x" went to the first sink, and "y" only to the second.
    QCOMPARE(one.str().size(), std::size_t(8));
    QCOMPARE(two.str().size(), std::size_t(8));
}

// outLen counts the terminating zero. With 4, three characters fit; with 1, only the terminator;
// with 0, nothing is written and the buffer keeps its old text.
void TestStreamCrypto::desDecodeForms_data()
{
    QTest::addColumn<unsigned>("outLen");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("0") << 0U << QByteArray("untouched");
    QTest::newRow("1") << 1U << QByteArray("");
    QTest::newRow("4") << 4U << QByteArray("sec");
    QTest::newRow("ample") << 64U << QByteArray("secret text");
}

// Covers both forms of desDecode: one replaces a std::string, the other fills a caller's buffer of
// limited size.
void TestStreamCrypto::desDecodeForms()
{
    QFETCH(unsigned, outLen);
    QFETCH(QByteArray, expected);
    const std::string key = "8bytekey";
    const QByteArray enc = run(StreamCrypto::DES, StreamCrypto::ECB, QByteArray::fromStdString(key), {},
                               StreamCrypto::Encrypt, "secret text").data;
    std::string out = "kept";
    vardo::crypto::desDecode(enc.toStdString(), out, key);
    QCOMPARE(out, std::string("secret text"));

    std::string refused = "kept";
    // A key that is not 8 bytes long leaves the output as it was. The string form gives no result
    // here that is checked, so a caller can notice the refusal by the unchanged text.
    vardo::crypto::desDecode(enc.toStdString(), refused, "short");
    QCOMPARE(refused, std::string("kept"));

    // Larger than the greatest outLen, 64, and filled beforehand so that the row with 0 can show
    // that nothing was written. The comparison below reads up to the first zero byte, so it checks
    // the terminator as well.
    char buf[80] = "untouched";
    vardo::crypto::desDecode(enc.constData(), unsigned(enc.size()), buf, outLen, key.data(),
                             unsigned(key.size()));
    QCOMPARE(QByteArray(buf), expected);
}

void TestStreamCrypto::legacyProviderLoaded()
{
    // Blowfish, single DES, RC2 and CAST5 need the legacy provider; the
    // round trips above prove it loaded on this machine.
    QVERIFY(vardo::crypto::legacyCiphersAvailable());
}

VARDO_TEST_MAIN(TestStreamCrypto)
} // namespace tst_streamcrypto
#include "tst_streamcrypto.moc"
