// The launcher's Blowfish unit: the block cipher against the published test
// vectors and against the TLS library's Blowfish, and the nine-byte feedback
// stream.

#include "TestMain.h"

#include "ChosenConstants.h"
#include "StreamCrypto.h"
#include "blf.h"

#include <openssl/evp.h>
#include <openssl/provider.h>

#include <memory>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_blowfish {

using vardo::crypto::StreamCrypto;

namespace {

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

// The pointer aims into the array's own storage, so it stays good only while that array lives and
// is not changed. A temporary lasts just to the end of the call it is passed to.
const unsigned char* bytes(const QByteArray& a)
{
    return reinterpret_cast<const unsigned char*>(a.constData());
}

// The cipher works in place, so it runs on a copy and the caller's text stays as it was. No
// padding is added: the plain text must be a multiple of eight bytes.
QByteArray blfEcb(const QByteArray& key, const QByteArray& plain)
{
    auto ctx = std::make_unique<blf_ctx>();
    blf_init(ctx.get(), bytes(key), int(key.size()));
    QByteArray out = plain;
    blf_ecb_encrypt(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), int(out.size()));
    return out;
}

// Blowfish-ECB straight through EVP, without padding, in a library context
// of this test's own.
QByteArray evpEcb(const QByteArray& key, const QByteArray& plain)
{
    // The lambda runs once and the library context is kept for the rest of the process. Blowfish
    // sits in OpenSSL's legacy provider, and loading a provider by hand stops the default one from
    // loading by itself, hence both.
    static OSSL_LIB_CTX* lib = [] {
        OSSL_LIB_CTX* c = OSSL_LIB_CTX_new();
        OSSL_PROVIDER_load(c, "default");
        OSSL_PROVIDER_load(c, "legacy");
        return c;
    }();
    EVP_CIPHER* cipher = EVP_CIPHER_fetch(lib, "BF-ECB", nullptr);
    // No cipher comes back when the legacy provider cannot be loaded. The empty result then fails
    // the caller's comparison instead of crashing here.
    if (!cipher)
        return {};
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    QByteArray out(plain.size() + 8, '\0');
    int len = 0;
    int fin = 0;
    // The order matters: the cipher is chosen first, then the key length, and only then the key.
    // BF-ECB takes 16 key bytes unless told otherwise, so giving the key earlier would read past
    // an 8-byte key and ignore the tail of a 20-byte one. With padding off, the final call adds no
    // bytes and fails on a partial block.
    const bool ok = EVP_EncryptInit_ex(ctx, cipher, nullptr, nullptr, nullptr)
                    && EVP_CIPHER_CTX_set_key_length(ctx, int(key.size()))
                    && EVP_EncryptInit_ex(ctx, nullptr, nullptr, bytes(key), nullptr)
                    && EVP_CIPHER_CTX_set_padding(ctx, 0)
                    && EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &len,
                                         bytes(plain), int(plain.size()))
                    && EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + len,
                                           &fin);
    EVP_CIPHER_CTX_free(ctx);
    EVP_CIPHER_free(cipher);
    if (!ok)
        return {};
    out.resize(len + fin);
    return out;
}

// ECB has no start vector, hence the null pointer and length 0. Unlike blfEcb this path pads, so
// finish() has to follow write(): 19 bytes in give 24 out. Any state but ST_DONE yields an empty
// array.
QByteArray streamEcb(const QByteArray& key, const QByteArray& plain)
{
    StreamCrypto s(bytes(key), int(key.size()), nullptr, 0, StreamCrypto::BLOWFISH,
                   StreamCrypto::ECB, StreamCrypto::Encrypt);
    s.write(plain.constData(), plain.size());
    s.finish();
    if (s.getState() != StreamCrypto::ST_DONE)
        return {};
    const std::string out = s.get();
    // The size is passed along because cipher text may hold zero bytes, at which a plain C string
    // would end.
    return QByteArray(out.data(), qsizetype(out.size()));
}

// Runs one stream over the data, in place on the by-value copy. Each entry of pieces is the length
// of one call and a last call takes the rest: 20 bytes with {5, 4} go as 5, 4 and 11. An empty
// list means a single call. The entries must not add up to more than the data, since nothing
// checks them.
QByteArray cfb(const QByteArray& key, QByteArray data, const QList<int>& pieces, bool encrypt)
{
    auto ctx = std::make_unique<blf_ctx>();
    blf_cfb_init(ctx.get(), bytes(key), int(key.size()));
    auto* p = reinterpret_cast<unsigned char*>(data.data());
    int done = 0;
    for (int n : pieces) {
        if (encrypt)
            blf_cfb_encrypt(ctx.get(), p + done, n);
        else
            blf_cfb_decrypt(ctx.get(), p + done, n);
        done += n;
    }
    if (encrypt)
        blf_cfb_encrypt(ctx.get(), p + done, int(data.size()) - done);
    else
        blf_cfb_decrypt(ctx.get(), p + done, int(data.size()) - done);
    return data;
}

const QByteArray streamKey = "feedback stream key";

} // namespace

// Qt Test runs a slot once for each row that its _data partner adds. The other slots run once.
class TestBlowfish : public QObject
{
    Q_OBJECT

private slots:
    void publishedVectors_data();
    void publishedVectors();
    void variableKeyLength_data();
    void variableKeyLength();
    void decipherInvertsEncipher();
    void streamCryptoUsesWholeKey_data();
    void streamCryptoUsesWholeKey();

    void feedbackRoundTrip_data();
    void feedbackRoundTrip();
    void feedbackPieces();
    void feedbackNinthByteFromRegister();
    void freshStreamRefreshesFirst();
    void twoDirectionStreamsAreIndependent();
};

void TestBlowfish::publishedVectors_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QByteArray>("cipher");
    QTest::newRow("zero") << hex("0000000000000000") << hex("0000000000000000")
                          << hex("4EF997456198DD78");
    QTest::newRow("ones") << hex("FFFFFFFFFFFFFFFF") << hex("FFFFFFFFFFFFFFFF")
                          << hex("51866FD5B85ECB8A");
    QTest::newRow("3000") << hex("3000000000000000") << hex("1000000000000001")
                          << hex("7D856F9A613063F2");
    QTest::newRow("1111") << hex("1111111111111111") << hex("1111111111111111")
                          << hex("2466DD878B963C9D");
    QTest::newRow("0123") << hex("0123456789ABCDEF") << hex("1111111111111111")
                          << hex("61F9C3802281B096");
    QTest::newRow("fedc") << hex("FEDCBA9876543210") << hex("0123456789ABCDEF")
                          << hex("0ACEAB0FC6A0A28D");
}

void TestBlowfish::publishedVectors()
{
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, plain);
    QFETCH(QByteArray, cipher);
    // Both implementations face the same published value. If both fail, suspect the row; if one
    // fails, suspect that implementation or its helper.
    QCOMPARE(blfEcb(key, plain).toHex(), cipher.toHex());
    QCOMPARE(evpEcb(key, plain).toHex(), cipher.toHex());
}

void TestBlowfish::variableKeyLength_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<QByteArray>("cipher");
    // Entry i is the cipher text for the first i + 1 key bytes, so the order carries meaning and
    // the count must match the loop limit of 24 below.
    const char* const expected[] = {
        "F9AD597C49DB005E", "E91D21C1D961A6D6", "E9C2B70A1BC65CF3", "BE1E639408640F05",
        "B39E44481BDB1E6E", "9457AA83B1928C0D", "8BB77032F960629D", "E87A244E2CC85E82",
        "15750E7A4F4EC577", "122BA70B3AB64AE0", "3A833C9AFFC537F6", "9409DA87A90F6BF2",
        "884F80625060B8B4", "1F85031C19E11968", "79D9373A714CA34F", "93142887EE3BE15C",
        "03429E838CE2D14B", "A4299E27469FF67B", "AFD5AED1C1BC96A8", "10851C0E3858DA9F",
        "E6F51ED79B9DB21F", "64A6E14AFD36B46F", "80C7D7D45A5479AD", "05044B62FA52D080",
    };
    for (int i = 0; i < 24; ++i)
        QTest::addRow("%d bytes", i + 1) << i + 1 << hex(expected[i]);
}

void TestBlowfish::variableKeyLength()
{
    QFETCH(int, length);
    QFETCH(QByteArray, cipher);
    // Each row uses a prefix of one 24-byte key: length 3 gives F0E1D2. The plain text stays the
    // same.
    const QByteArray key = hex("F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677").left(length);
    const QByteArray plain = hex("FEDCBA9876543210");
    QCOMPARE(blfEcb(key, plain).toHex(), cipher.toHex());
    QCOMPARE(evpEcb(key, plain).toHex(), cipher.toHex());
}

void TestBlowfish::decipherInvertsEncipher()
{
    auto ctx = std::make_unique<blf_ctx>();
    const QByteArray key = "a key of some length";
    blf_init(ctx.get(), bytes(key), int(key.size()));
    for (unsigned int seed = 0; seed < 64; ++seed) {
        // Unsigned products wrap modulo 2^32, which gives scattered but repeatable halves. Seed 0
        // gives l = 0 and r = 0x7a143595.
        unsigned int l = seed * 0x9e3779b9U;
        unsigned int r = ~seed * 0x85ebca6bU;
        unsigned int a = l;
        unsigned int b = r;
        blowfish_encipher(ctx.get(), &a, &b);
        // Without this check, two routines that both did nothing would pass the round trip.
        QVERIFY(a != l || b != r);
        blowfish_decipher(ctx.get(), &a, &b);
        QCOMPARE(a, l);
        QCOMPARE(b, r);
    }
}

void TestBlowfish::streamCryptoUsesWholeKey_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::newRow("20 bytes") << QByteArray("0123456789abcdefghij");
    // This key departs from the row above only in its twentieth byte, beyond the 16 bytes that EVP
    // Blowfish uses by default.
    QTest::newRow("20 bytes, last differs") << QByteArray("0123456789abcdefghiX");
    QTest::newRow("16 bytes") << QByteArray("0123456789abcdef");
    // 56 bytes, or 448 bits, is the longest key Blowfish defines. The bytes run from 0x20 to 0x57,
    // all different.
    QByteArray longKey;
    for (int i = 0; i < 56; ++i)
        longKey.append(char(' ' + i));
    QTest::newRow("56 bytes") << longKey;
    QTest::newRow("pass phrase") << QByteArray(vardo::constants::bookmarkPassPhraseDefault);
}

void TestBlowfish::streamCryptoUsesWholeKey()
{
    QFETCH(QByteArray, key);
    const QByteArray plain = "two blocks of text.";
    // PKCS#5 padding of 19 bytes: five bytes of value 5.
    const QByteArray padded = plain + QByteArray(5, '\x05');
    // blfEcb serves as the oracle, since publishedVectors and variableKeyLength check it on their
    // own. It does not pad, so it gets the text padded by hand to 24 bytes.
    const QByteArray expected = blfEcb(key, padded);
    QCOMPARE(streamEcb(key, plain).toHex(), expected.toHex());
    // The 16-byte prefix of a longer key gives a different result.
    if (key.size() > 16)
        QVERIFY(blfEcb(key.left(16), padded) != expected);
}

void TestBlowfish::feedbackRoundTrip_data()
{
    QTest::addColumn<int>("length");
    // The lengths lie around the ends of the nine-byte segments, at 9 and 18, where the register
    // is refreshed.
    for (int n : {1, 8, 9, 10, 17, 18, 19})
        QTest::addRow("%d", n) << n;
}

void TestBlowfish::feedbackRoundTrip()
{
    QFETCH(int, length);
    QByteArray plain(length, '\0');
    for (int i = 0; i < length; ++i)
        plain[i] = char('A' + i);
    const QByteArray enc = cfb(streamKey, plain, {}, true);
    QCOMPARE(enc.size(), plain.size());
    // The cipher is an XOR with a key stream, so at length 1 this holds only while the first
    // stream byte for streamKey is not zero. Another key could break it.
    QVERIFY(enc != plain);
    QCOMPARE(cfb(streamKey, enc, {}, false), plain);
}

void TestBlowfish::feedbackPieces()
{
    const QByteArray plain = "twenty bytes, exact.";
    QCOMPARE(plain.size(), 20);
    const QByteArray whole = cfb(streamKey, plain, {}, true);
    // The cuts fall inside a segment, at 5, and exactly on its end, at 9. The next line cuts at 1,
    // 2, 9 and 11, which leaves nine bytes for the last call.
    QCOMPARE(cfb(streamKey, plain, {5, 4}, true), whole);   // then 11
    QCOMPARE(cfb(streamKey, plain, {1, 1, 7, 2}, true), whole);
    QCOMPARE(cfb(streamKey, whole, {5, 4}, false), plain);
}

void TestBlowfish::feedbackNinthByteFromRegister()
{
    // Byte 8 of a segment is XORed with the register's byte 8 at the
    // refresh: the start vector's byte in the first segment, then the
    // ninth cipher byte of the segment before.
    QByteArray plain(30, '\0');
    // The product is cut to one byte: i = 14 gives 0xFF and i = 15 gives 0x10.
    for (int i = 0; i < plain.size(); ++i)
        plain[i] = char(0x11 * (i + 1));
    const QByteArray enc = cfb(streamKey, plain, {}, true);
    // Both lambdas go through unsigned char because plain char may be signed and XOR widens to
    // int. A byte of 0x80 or more would otherwise be sign-extended and spoil the comparison.
    const auto c = [&](int i) { return static_cast<unsigned char>(enc[i]); };
    const auto p = [&](int i) { return static_cast<unsigned char>(plain[i]); };
    QCOMPARE(c(8), static_cast<unsigned char>(p(8) ^ vardo::constants::feedbackStartVector[8]));
    QCOMPARE(c(17), static_cast<unsigned char>(p(17) ^ c(8)));
    QCOMPARE(c(26), static_cast<unsigned char>(p(26) ^ c(17)));

    // Bytes 9..16 come from enciphering the first eight cipher bytes.
    auto ctx = std::make_unique<blf_ctx>();
    blf_init(ctx.get(), bytes(streamKey), int(streamKey.size()));
    // Plain ECB on the first eight cipher bytes rebuilds the key stream for bytes 9 to 16 without
    // using the stream code under test.
    QByteArray block = enc.left(8);
    blf_ecb_encrypt(ctx.get(), reinterpret_cast<unsigned char*>(block.data()), 8);
    for (int i = 0; i < 8; ++i)
        QCOMPARE(c(9 + i), static_cast<unsigned char>(p(9 + i) ^ static_cast<unsigned char>(block[i])));
}

void TestBlowfish::freshStreamRefreshesFirst()
{
    auto ctx = std::make_unique<blf_ctx>();
    blf_cfb_init(ctx.get(), bytes(streamKey), int(streamKey.size()));
    // Position 9 marks a used-up segment, so the first byte forces a refresh before it is
    // enciphered and leaves the position at 1.
    QCOMPARE(ctx->stream.pos, 9);
    // A zero byte XORed with the stream leaves the stream byte itself, which can then be compared
    // directly.
    unsigned char byte = 0;
    blf_cfb_encrypt(ctx.get(), &byte, 1);
    QCOMPARE(ctx->stream.pos, 1);

    // The first byte is XORed with the enciphered start vector.
    QByteArray block(reinterpret_cast<const char*>(vardo::constants::feedbackStartVector), 8);
    blf_ecb_encrypt(ctx.get(), reinterpret_cast<unsigned char*>(block.data()), 8);
    QCOMPARE(byte, static_cast<unsigned char>(block[0]));
}

void TestBlowfish::twoDirectionStreamsAreIndependent()
{
    auto two = std::make_unique<blf2w_ctx>();
    blf2w_cfb_init(two.get(), bytes(streamKey), int(streamKey.size()));
    QByteArray a = "first direction text";
    QByteArray b = "other direction text";
    // Interleave the two directions; each must equal a stream of its own.
    blf2w_cfb_encrypt(two.get(), 1, reinterpret_cast<unsigned char*>(a.data()), 7);
    blf2w_cfb_encrypt(two.get(), 0, reinterpret_cast<unsigned char*>(b.data()), 12);
    blf2w_cfb_encrypt(two.get(), 1, reinterpret_cast<unsigned char*>(a.data()) + 7, int(a.size()) - 7);
    blf2w_cfb_encrypt(two.get(), 0, reinterpret_cast<unsigned char*>(b.data()) + 12, int(b.size()) - 12);
    QCOMPARE(a, cfb(streamKey, "first direction text", {}, true));
    QCOMPARE(b, cfb(streamKey, "other direction text", {}, true));

    blf2w_cfb_decrypt(two.get(), 1, reinterpret_cast<unsigned char*>(a.data()), int(a.size()));
    QVERIFY(a != "first direction text"); // the stream has moved on; a fresh one is needed
    auto fresh = std::make_unique<blf2w_ctx>();
    blf2w_cfb_init(fresh.get(), bytes(streamKey), int(streamKey.size()));
    // Direction 0 of a new context starts from the same state as the one that enciphered b, so the
    // text comes back.
    blf2w_cfb_decrypt(fresh.get(), 0, reinterpret_cast<unsigned char*>(b.data()), int(b.size()));
    QCOMPARE(b, QByteArray("other direction text"));
}

VARDO_TEST_MAIN(TestBlowfish)
} // namespace tst_blowfish
#include "tst_blowfish.moc"
