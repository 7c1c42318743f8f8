/*
 * Encrypts or decrypts the bytes written to an iostream, using OpenSSL's EVP interface. The
 * constructor turns cipher number, key length and mode into an algorithm name, fetches that
 * algorithm from a private library context and keys the cipher context. After that cipherData()
 * transforms blocks and cipherFinal() ends the text. A state field ties the steps together:
 * ST_INIT after keying, ST_CRYPT once data has passed, ST_DONE at the end, or an error state.
 * Callers write, call finish(), then collect the result with get(), or let flushOut() pass it to
 * another stream.
 */
#include "StreamCrypto.h"

#include "ChosenConstants.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <algorithm>
#include <iterator>

namespace vardo::crypto {

namespace {

// The cipher streams' own library context: the "default" provider and, for
// Blowfish, single DES, DESX, RC2 and CAST5, the "legacy" one. It lives for
// the whole process (it is never freed, so no stream can outlive it).
struct CipherLibrary
{
    OSSL_LIB_CTX* ctx = nullptr;
    bool legacy = false;

    CipherLibrary()
    {
        ctx = OSSL_LIB_CTX_new();
        // Without a context, legacy stays false and chooseCipher() refuses each cipher.
        if (!ctx)
            return;
        OSSL_PROVIDER_load(ctx, "default");
        legacy = OSSL_PROVIDER_load(ctx, "legacy") != nullptr;
        // A failed provider load leaves entries in this thread's OpenSSL error queue; the legacy
        // flag already records the outcome, so they are dropped.
        ERR_clear_error();
    }
};

// The function-local static is built on the first call, and the language guarantees one
// initialization even when threads race for it.
CipherLibrary& library()
{
    static CipherLibrary* lib = new CipherLibrary;
    return *lib;
}

constexpr const char* legacyMessage =
    "this cipher needs the legacy provider of OpenSSL, which could not be loaded";

} // namespace

bool legacyCiphersAvailable()
{
    return library().legacy;
}

// A null key counts as length 0 whatever keyLen says, so the later length checks reject it. A
// cipher number outside DES..AES is stored as DES to keep the enum valid, while knownCipher
// remembers that it was not a real choice.
StreamCrypto::StreamCrypto(const unsigned char* key, int keyLen, const unsigned char* initVector,
                           int initVectorLen, int cipher_, CipherMode mode, EncDec encDec_)
    : std::iostream(nullptr)
    , cipher(cipher_ >= DES && cipher_ <= AES ? static_cast<Cipher>(cipher_) : DES)
    , knownCipher(cipher_ >= DES && cipher_ <= AES)
    , cipherMode(mode)
    , encDec(encDec_)
    , cipherKeyLen(key ? keyLen : 0)
    , hasInitVector(initVector != nullptr)
    , cipherInitVectorLen(initVectorLen)
{
    if (key && keyLen > 0)
        cipherKey.assign(key, key + keyLen);
    if (initVector && initVectorLen > 0)
        origInitVector.assign(initVector, initVector + initVectorLen);
    buffer.setStream(this);
    // The base class was built with a null buffer, which sets badbit; installing the real buffer
    // clears the stream state, so fail() starts out false.
    rdbuf(&buffer);
    context = EVP_CIPHER_CTX_new();

    if (chooseCipher())
        init();
}

StreamCrypto::~StreamCrypto()
{
    fini();
    EVP_CIPHER_CTX_free(context);
    EVP_CIPHER_free(EVPcipher);
    // The key is kept for the object's whole life because init() needs it again for each further
    // text. OPENSSL_cleanse is used since a plain memset before deallocation may be optimized
    // away.
    if (!cipherKey.empty())
        OPENSSL_cleanse(cipherKey.data(), cipherKey.size());
}

void StreamCrypto::setError(State s, const std::string& message)
{
    errorMessage = message;
    setState(s);
}

// Sets EVPcipher, or leaves ST_ERR with the reason in errorMessage. The constructor calls init()
// only after success, so init() can rely on a fetched cipher.
bool StreamCrypto::chooseCipher()
{
    // A number outside the enumeration selects the pass-through cipher.
    const char* name = "NULL";
    if (knownCipher) {
        switch (cipher) {
        case DES: name = getDESCipher(); break;
        case DES3: name = getDES3Cipher(); break;
        case DES2: name = getDES2Cipher(); break;
        case IDEA: name = getIDEACipher(); break;
        case RC2: name = getRC2Cipher(); break;
        case BLOWFISH: name = getBlowfishCipher(); break;
        case CAST5: name = getCAST5Cipher(); break;
        case DESX: name = getDESXCipher(); break;
        case RC5: name = getRC5Cipher(); break;
        case AES: name = getAESCipher(); break;
        }
    }
    if (!name) {
        state = ST_ERR;
        return false;
    }
    CipherLibrary& lib = library();
    EVPcipher = lib.ctx ? EVP_CIPHER_fetch(lib.ctx, name, nullptr) : nullptr;
    if (!EVPcipher) {
        // This path assigns the state directly instead of going through setState(), so it has to
        // empty the error queue itself.
        ERR_clear_error();
        if (lib.legacy)
            errorMessage = std::string("cipher ") + name + " is not available in OpenSSL";
        else
            errorMessage = legacyMessage;
        state = ST_ERR;
        return false;
    }
    return true;
}

// ANY means OFB here and in the other selectors, except for DESX, where it means CBC.
const char* StreamCrypto::getDESCipher()
{
    if (cipherKeyLen != 8) {
        errorMessage = "bad key length, must be 8 bytes";
        return nullptr;
    }
    switch (cipherMode) {
    case ECB: return "DES-ECB";
    case CBC: return "DES-CBC";
    case CFB: return "DES-CFB";
    case OFB:
    case ANY: return "DES-OFB";
    }
    return nullptr;
}

const char* StreamCrypto::getDES3Cipher()
{
    if (cipherKeyLen != 24) {
        errorMessage = "bad key length, must be 24 bytes (3 keys each 8 bytes)";
        return nullptr;
    }
    switch (cipherMode) {
    case ECB: return "DES-EDE3-ECB";
    case CBC: return "DES-EDE3-CBC";
    case CFB: return "DES-EDE3-CFB";
    case OFB:
    case ANY: return "DES-EDE3-OFB";
    }
    return nullptr;
}

// Two-key triple DES: the first 8 bytes serve for both the first and the third pass.
const char* StreamCrypto::getDES2Cipher()
{
    if (cipherKeyLen != 16) {
        errorMessage = "bad key length, must be 16 bytes (2 keys each 8 bytes)";
        return nullptr;
    }
    switch (cipherMode) {
    case ECB: return "DES-EDE-ECB";
    case CBC: return "DES-EDE-CBC";
    case CFB: return "DES-EDE-CFB";
    case OFB:
    case ANY: return "DES-EDE-OFB";
    }
    return nullptr;
}

// The key length is not checked here; a length that DESX does not take fails in init() when the
// key length is set.
const char* StreamCrypto::getDESXCipher()
{
    if (cipherMode == CBC || cipherMode == ANY)
        return "DESX-CBC";
    errorMessage = "The DESX cipher can be used only in cbc mode";
    return nullptr;
}

const char* StreamCrypto::getIDEACipher()
{
    errorMessage = "this version (of OpenSSL) is not compiled with support of IDEA cipher";
    return nullptr;
}

const char* StreamCrypto::getRC5Cipher()
{
    errorMessage = "this version (of OpenSSL) is not compiled with support of RC5 cipher";
    return nullptr;
}

// RC2 takes keys of varying length; init() passes the actual length on, so a 5-byte key is used as
// 5 bytes rather than as the cipher's default length.
const char* StreamCrypto::getRC2Cipher()
{
    if (cipherKeyLen < 5 || cipherKeyLen > 16) {
        errorMessage = "bad key length, must be between 5 and 16 bytes";
        return nullptr;
    }
    switch (cipherMode) {
    case ECB: return "RC2-ECB";
    case CBC: return "RC2-CBC";
    case CFB: return "RC2-CFB";
    case OFB:
    case ANY: return "RC2-OFB";
    }
    errorMessage = "bad value of cipherMode";
    return nullptr;
}

const char* StreamCrypto::getBlowfishCipher()
{
    if (cipherKeyLen < 16 || cipherKeyLen > 56) {
        errorMessage = "bad key length, must be between 16 and 56 bytes";
        return nullptr;
    }
    switch (cipherMode) {
    case ECB: return "BF-ECB";
    case CBC: return "BF-CBC";
    case CFB: return "BF-CFB";
    case OFB:
    case ANY: return "BF-OFB";
    }
    errorMessage = "bad value of cipherMode";
    return nullptr;
}

// OpenSSL's default key length for CAST5 is 16 bytes. init() lowers it to 8 before handing over
// the key; otherwise OpenSSL would read beyond the 8 bytes stored.
const char* StreamCrypto::getCAST5Cipher()
{
    if (cipherKeyLen != 8) {
        errorMessage = "bad key length, must be 8 bytes";
        return nullptr;
    }
    switch (cipherMode) {
    case ECB: return "CAST5-ECB";
    case CBC: return "CAST5-CBC";
    case CFB: return "CAST5-CFB";
    case OFB:
    case ANY: return "CAST5-OFB";
    }
    errorMessage = "bad value of cipherMode";
    return nullptr;
}

const char* StreamCrypto::getAESCipher()
{
    static const char* const names[3][4] = {
        {"AES-128-ECB", "AES-128-CBC", "AES-128-CFB", "AES-128-OFB"},
        {"AES-192-ECB", "AES-192-CBC", "AES-192-CFB", "AES-192-OFB"},
        {"AES-256-ECB", "AES-256-CBC", "AES-256-CFB", "AES-256-OFB"},
    };
    int size = -1;
    switch (cipherKeyLen) {
    case 16: size = 0; break;
    case 24: size = 1; break;
    case 32: size = 2; break;
    default:
        errorMessage = "bad key length, must be 16, 24 or 32  bytes";
        return nullptr;
    }
    switch (cipherMode) {
    case ECB:
    case CBC:
    // The mode itself is the column number, so ECB, CBC and CFB must have the values 0, 1 and 2. A
    // 24-byte key in CBC mode gives names[1][1], "AES-192-CBC". OFB is indexed explicitly because
    // ANY shares its column.
    case CFB: return names[size][cipherMode];
    case OFB:
    case ANY: return names[size][3];
    }
    errorMessage = "bad value of cipherMode";
    return nullptr;
}

// Prepares the context for a new text from the stored key and initial vector. It runs from the
// constructor and again from cipherData() after a finished text, so each text starts from the same
// vector.
bool StreamCrypto::init()
{
    if (state != ST_NONE)
        fini();

    if (hasInitVector)
        cipherInitVector = origInitVector;
    else if (cipher == BLOWFISH && cipherMode == CFB) {
        cipherInitVector.assign(std::begin(constants::blowfishCfbDefaultVector),
                                std::end(constants::blowfishCfbDefaultVector));
        cipherInitVectorLen = int(cipherInitVector.size());
    } else
        cipherInitVector.clear();

    state = ST_INIT;

    // ECB must come without a vector; other modes need exactly the cipher's vector length.
    // Comparing the stored size as well catches a null vector passed with a length: for AES in CBC
    // mode, length 16 matches the cipher, but the stored size is 0, so it is refused.
    const bool vectorOk =
        cipherMode == ECB
            ? cipherInitVector.empty() && cipherInitVectorLen == 0
            : cipherInitVectorLen == EVP_CIPHER_get_iv_length(EVPcipher)
                  && int(cipherInitVector.size()) == cipherInitVectorLen;
    if (!vectorOk) {
        setError(ST_ERR, "Bad init vector length for this cipher and mode");
        return false;
    }
    if (cipherKeyLen <= 0) {
        setError(ST_ERR, "Bad key length. Key must be minimally 1 character long");
        return false;
    }

    const int enc = encDec == Encrypt ? 1 : 0;
    // The key length must be set before the key is given: the key schedule
    // runs when the key arrives.
    if (!EVP_CipherInit_ex(context, EVPcipher, nullptr, nullptr, nullptr, enc)) {
        setError(ST_ERR_SSL, "Error EVP_CipherInit_ex(...)");
        return false;
    }
    // Set as soon as the context holds a cipher, so that fini() resets it even if a later step
    // fails.
    contextIsInitialized = 1;
    // The pass-through cipher has key length 0 and takes no key, so setting a length is skipped
    // for it.
    if (EVP_CIPHER_get_key_length(EVPcipher) > 0
        && !EVP_CIPHER_CTX_set_key_length(context, cipherKeyLen)) {
        setError(ST_ERR_SSL, "Error setting key length\n");
        return false;
    }
    const unsigned char* iv = cipherInitVector.empty() ? nullptr : cipherInitVector.data();
    if (!EVP_CipherInit_ex(context, nullptr, nullptr, cipherKey.data(), iv, enc)) {
        setError(ST_ERR_SSL, "Error EVP_CipherInit_ex(...)");
        return false;
    }
    return true;
}

void StreamCrypto::fini()
{
    if (contextIsInitialized) {
        EVP_CIPHER_CTX_reset(context);
        contextIsInitialized = 0;
    }
    state = ST_NONE;
}

// Returns 1 on success and 0 on failure. In a state that does not allow ciphering, outLen is left
// untouched. Block modes carry partial blocks between calls, so out needs room for inLen plus one
// block, and outLen may be smaller or larger than inLen.
int StreamCrypto::cipherData(char* in, int inLen, char* out, int& outLen)
{
    if (state == ST_DONE)
        init();
    if (state != ST_INIT && state != ST_CRYPT)
        return 0;
    if (!EVP_CipherUpdate(context, reinterpret_cast<unsigned char*>(out), &outLen,
                          reinterpret_cast<const unsigned char*>(in), inLen)) {
        setError(ST_ERR_SSL, "Error ciphering data");
        return 0;
    }
    state = ST_CRYPT;
    return 1;
}

// Writes the last block: padding when encrypting, or the held-back block without its padding when
// decrypting, which fails if the padding or total length is wrong. If no data went through since
// init(), it returns 0 and writes nothing.
int StreamCrypto::cipherFinal(char* out, int& outLen)
{
    if (state != ST_CRYPT)
        return 0;
    if (!EVP_CipherFinal_ex(context, reinterpret_cast<unsigned char*>(out), &outLen)) {
        outLen = 0;
        setError(ST_ERR_SSL, "Error final ciphering data");
        return 0;
    }
    state = ST_DONE;
    return 1;
}

void StreamCrypto::finish()
{
    if (fail())
        state = ST_ERR;
    if (state == ST_ERR || state == ST_NONE)
        return;
    if (buffer.done() != 0) {
        errorMessage = "Error calling done() of rdbuf";
        state = ST_ERR;
    } else
        state = ST_DONE;
}

std::string StreamCrypto::get()
{
    return buffer.get();
}

// The target can be replaced only when none is set or the text is done; otherwise the old one
// stays and the object goes into ST_ERR. The stream is not owned: the destructor leaves it alone.
void StreamCrypto::setOut(std::ostream* out)
{
    if (!outStream || out == outStream || state == ST_DONE) {
        outStream = out;
        return;
    }
    setError(ST_ERR, "Cannot set out stream to new value when old value is already set");
}

void StreamCrypto::flushOut()
{
    if (outStream) {
        const std::string data = get();
        outStream->write(data.data(), std::streamsize(data.size()));
    }
}

// Folds the iostream flags into the state, so asking can change it: a read that comes up short
// sets failbit and is then reported as ST_ERR.
StreamCrypto::State StreamCrypto::getState()
{
    if (fail())
        state = ST_ERR;
    return state;
}

void StreamCrypto::setState(State s)
{
    state = s;
    if (s == ST_ERR_SSL) {
        // Take the oldest entry, and leave nothing behind that a later TLS
        // call on this thread could mistake for its own failure.
        ERR_get_error();
        ERR_clear_error();
    }
}

bool StreamCrypto::isOk()
{
    const State s = getState();
    return s != ST_NONE && s != ST_ERR;
}

std::string StreamCrypto::getErrorMessage() const
{
    return errorMessage;
}

// Gives 0 when no cipher was fetched and 1 for the stream-like modes CFB and OFB; DES in CBC mode
// gives 8, AES in CBC mode 16.
int StreamCrypto::getBlockSize() const
{
    return EVPcipher ? EVP_CIPHER_get_block_size(EVPcipher) : 0;
}

// The key must be 8 bytes long; with another length the function returns early and out keeps its
// old content.
void desDecode(const std::string& in, std::string& out, const std::string& key)
{
    StreamCrypto s(reinterpret_cast<const unsigned char*>(key.data()), int(key.size()), nullptr, 0,
                   StreamCrypto::DES, StreamCrypto::ECB, StreamCrypto::Decrypt);
    if (!s.isOk())
        return;
    s.write(in.data(), std::streamsize(in.size()));
    s.finish();
    out = s.get();
}

void desDecode(const char* in, unsigned inLen, char* out, unsigned outLen, const char* key,
               unsigned keyLen)
{
    if (outLen == 0)
        return;
    std::string result;
    desDecode(std::string(in, inLen), result, std::string(key, keyLen));
    // One byte is reserved for the terminator and a longer result is cut: 20 decoded bytes with
    // outLen 8 give 7 bytes and the zero. A rejected key leaves result empty, so out becomes an
    // empty string.
    const std::size_t n = std::min<std::size_t>(result.size(), outLen - 1);
    std::copy_n(result.data(), n, out);
    out[n] = '\0';
}

} // namespace vardo::crypto
