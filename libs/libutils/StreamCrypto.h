#pragma once

#include "StreamCryptoBuffer.h"

#include <iostream>
#include <string>
#include <vector>

using EVP_CIPHER_CTX = struct evp_cipher_ctx_st;
using EVP_CIPHER = struct evp_cipher_st;

namespace vardo::crypto {

// An input-output stream that enciphers or deciphers whatever is written to
// it with a block cipher of the TLS library, and yields the result on its
// read side, through get(), or to another output stream. One message runs
// from the first write to finish(); writing after finish() starts a new
// message with the same key and vector. Failures never throw: they set an
// error state and a message.
class StreamCrypto : public std::iostream
{
public:
    enum Cipher { DES = 0, DES3 = 1, DES2 = 2, IDEA = 3, RC2 = 4, BLOWFISH = 5, CAST5 = 6,
                  DESX = 7, RC5 = 8, AES = 9 };
    enum CipherMode { ECB = 0, CBC = 1, CFB = 2, OFB = 3, ANY = 4 };
    enum EncDec { Decrypt = 0, Encrypt = 1 };
    enum State { ST_NONE = 0, ST_INIT = 1, ST_CRYPT = 2, ST_PAD = 3, ST_DONE = 4, ST_ERR = 5,
                 ST_ERR_SSL = 6 };

    // key and initVector are copied; initVector may be null with length 0.
    // The cipher is taken as a number: one outside Cipher never becomes a
    // Cipher value and selects the library's pass-through cipher.
    StreamCrypto(const unsigned char* key, int keyLen, const unsigned char* initVector,
                 int initVectorLen, int cipher, CipherMode mode, EncDec encDec);
    ~StreamCrypto() override;

    StreamCrypto(const StreamCrypto&) = delete;
    StreamCrypto& operator=(const StreamCrypto&) = delete;

    void finish();
    std::string get();
    void setOut(std::ostream* out);
    void flushOut();

    State getState();
    void setState(State s);
    bool isOk();
    std::string getErrorMessage() const;
    int getBlockSize() const;

    int cipherData(char* in, int inLen, char* out, int& outLen);
    int cipherFinal(char* out, int& outLen);

    std::ostream* getOut() const { return outStream; }

private:
    friend class StreamCryptoBuffer;

    bool init();
    void fini();
    void setError(State s, const std::string& message);

    bool chooseCipher();
    const char* getDESCipher();
    const char* getDES2Cipher();
    const char* getDES3Cipher();
    const char* getDESXCipher();
    const char* getIDEACipher();
    const char* getRC2Cipher();
    const char* getRC5Cipher();
    const char* getBlowfishCipher();
    const char* getCAST5Cipher();
    const char* getAESCipher();

    Cipher cipher;
    bool knownCipher;   // false: the number given was outside Cipher
    CipherMode cipherMode;
    State state = ST_NONE;
    EncDec encDec;
    std::string errorMessage;
    std::ostream* outStream = nullptr;
    EVP_CIPHER_CTX* context = nullptr;
    int contextIsInitialized = 0;
    EVP_CIPHER* EVPcipher = nullptr;
    std::vector<unsigned char> cipherKey;
    int cipherKeyLen;
    std::vector<unsigned char> cipherInitVector;
    std::vector<unsigned char> origInitVector;
    bool hasInitVector;
    int cipherInitVectorLen;
    StreamCryptoBuffer buffer;
};

// Deciphers a DES-ECB message in one call; out is left as it was when the
// key is refused.
void desDecode(const std::string& in, std::string& out, const std::string& key);
// Buffer form: writes at most outLen - 1 result bytes and a terminating zero
// into out; with outLen 0 it writes nothing.
void desDecode(const char* in, unsigned inLen, char* out, unsigned outLen, const char* key,
               unsigned keyLen);

// Whether the TLS library's "legacy" provider (Blowfish, single DES, DESX,
// RC2, CAST5) could be loaded into the cipher streams' library context.
bool legacyCiphersAvailable();

} // namespace vardo::crypto
