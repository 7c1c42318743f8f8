/*
 * Implements the Blowfish key schedule, the block cipher and two modes over it: whole-block ECB
 * and a byte-wise feedback stream. An init function must run first, since it fills the P and S
 * tables that the block functions read. The feedback functions all end in blf_cfb_process(), which
 * keeps its position and register in a stream, so data may arrive in pieces of any size. The
 * two-direction functions share one set of tables but give each direction its own stream.
 */
#include "blf.h"

#include "ChosenConstants.h"
#include "blf_tables.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int rounds = 16;

// Each byte of x, highest first, indexes its own box: 0x01020304 reads S[0][1], S[1][2], S[2][3]
// and S[3][4]. The sums wrap modulo 2^32, and the order of add, XOR, add must stay.
inline std::uint32_t feistel(const blf_ctx* c, std::uint32_t x)
{
    return ((c->S[0][x >> 24] + c->S[1][(x >> 16) & 0xff]) ^ c->S[2][(x >> 8) & 0xff])
           + c->S[3][x & 0xff];
}

inline std::uint32_t loadWord(const unsigned char* b)
{
    // Widening before the shift keeps a first byte of 0x80 or more out of the sign bit of an int.
    return (std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) | (std::uint32_t(b[2]) << 8)
           | std::uint32_t(b[3]);
}

inline void storeWord(unsigned char* b, std::uint32_t w)
{
    b[0] = static_cast<unsigned char>(w >> 24);
    b[1] = static_cast<unsigned char>(w >> 16);
    b[2] = static_cast<unsigned char>(w >> 8);
    b[3] = static_cast<unsigned char>(w);
}

void encipherBlock(blf_ctx* c, unsigned char* block)
{
    unsigned int l = loadWord(block);
    unsigned int r = loadWord(block + 4);
    blowfish_encipher(c, &l, &r);
    storeWord(block, l);
    storeWord(block + 4, r);
}

void decipherBlock(blf_ctx* c, unsigned char* block)
{
    unsigned int l = loadWord(block);
    unsigned int r = loadWord(block + 4);
    blowfish_decipher(c, &l, &r);
    storeWord(block, l);
    storeWord(block + 4, r);
}

void streamInit(blf_cfb_stream* s)
{
    std::memcpy(s->reg, vardo::constants::feedbackStartVector, sizeof s->reg);
    std::memcpy(s->keystream, vardo::constants::feedbackStartVector, sizeof s->keystream);
    // Position 9 forces a refresh before the first byte is ciphered.
    s->pos = 9;
}

// Key lengths beyond what the schedule reads change nothing; clamp so that
// an int length always fits the schedule's unsigned short.
unsigned short keyLength(int len)
{
    // A plain cast would turn 70000 into 4464; the clamp gives 65535. A negative length becomes 0,
    // and the key is then not read.
    return static_cast<unsigned short>(std::clamp(len, 0, 0xffff));
}

} // namespace

void blowfish_encipher(blf_ctx* c, unsigned int* xl, unsigned int* xr)
{
    std::uint32_t l = *xl;
    std::uint32_t r = *xr;
    l ^= c->P[0];
    // Each pass does two rounds, so the halves change roles instead of being swapped. The passes
    // use P[1] to P[16], P[17] comes last, and the halves are stored crossed.
    for (int i = 1; i <= rounds; i += 2) {
        r ^= feistel(c, l) ^ c->P[i];
        l ^= feistel(c, r) ^ c->P[i + 1];
    }
    *xl = r ^ c->P[rounds + 1];
    *xr = l;
}

// Runs the same steps with P in reverse, from P[17] down to P[0], which undoes blowfish_encipher()
// under the same tables.
void blowfish_decipher(blf_ctx* c, unsigned int* xl, unsigned int* xr)
{
    std::uint32_t l = *xl;
    std::uint32_t r = *xr;
    l ^= c->P[rounds + 1];
    for (int i = rounds; i >= 1; i -= 2) {
        r ^= feistel(c, l) ^ c->P[i];
        l ^= feistel(c, r) ^ c->P[i - 1];
    }
    *xl = r ^ c->P[0];
    *xr = l;
}

void blowfish_initstate(blf_ctx* c)
{
    std::memcpy(c->S, blf_tables::initialS, sizeof c->S);
    std::memcpy(c->P, blf_tables::initialP, sizeof c->P);
}

unsigned int blowfish_stream2word(const unsigned char* data, unsigned short len, unsigned short* pos)
{
    if (len == 0) {
        *pos = 0;
        return 0;
    }
    std::uint32_t word = 0;
    unsigned short j = *pos;
    for (int i = 0; i < 4; ++i, ++j) {
        // The wrap is tested before each read, so *pos may come back equal to len. With len 3 and
        // *pos 0 the bytes read are 0, 1, 2, 0 and *pos ends at 1.
        if (j >= len)
            j = 0;
        word = (word << 8) | data[j];
    }
    *pos = j;
    return word;
}

void blowfish_expand0state(blf_ctx* c, const unsigned char* key, unsigned short keylen)
{
    unsigned short j = 0;
    for (auto& p : c->P)
        p ^= blowfish_stream2word(key, keylen, &j);

    // The halves carry over from one step to the next, through P and then S, and each step
    // enciphers with the entries already replaced. The order of these loops therefore decides the
    // resulting tables.
    unsigned int l = 0;
    unsigned int r = 0;
    for (int i = 0; i < rounds + 2; i += 2) {
        blowfish_encipher(c, &l, &r);
        c->P[i] = l;
        c->P[i + 1] = r;
    }
    for (auto& box : c->S) {
        for (int k = 0; k < 256; k += 2) {
            blowfish_encipher(c, &l, &r);
            box[k] = l;
            box[k + 1] = r;
        }
    }
}

void blowfish_expandstate(blf_ctx* c, const unsigned char* data, unsigned short datalen,
                          const unsigned char* key, unsigned short keylen)
{
    unsigned short j = 0;
    for (auto& p : c->P)
        p ^= blowfish_stream2word(key, keylen, &j);

    // Data is read from its start here, then runs on cyclically through P and S without another
    // reset. With datalen 0 the result equals blowfish_expand0state().
    j = 0;
    unsigned int l = 0;
    unsigned int r = 0;
    for (int i = 0; i < rounds + 2; i += 2) {
        l ^= blowfish_stream2word(data, datalen, &j);
        r ^= blowfish_stream2word(data, datalen, &j);
        blowfish_encipher(c, &l, &r);
        c->P[i] = l;
        c->P[i + 1] = r;
    }
    for (auto& box : c->S) {
        for (int k = 0; k < 256; k += 2) {
            l ^= blowfish_stream2word(data, datalen, &j);
            r ^= blowfish_stream2word(data, datalen, &j);
            blowfish_encipher(c, &l, &r);
            box[k] = l;
            box[k + 1] = r;
        }
    }
}

// Sets the tables only; the feedback functions also need the stream that blf_cfb_init() sets.
void blf_init(blf_ctx* c, const unsigned char* key, int len)
{
    blowfish_initstate(c);
    blowfish_expand0state(c, key, keyLength(len));
}

void blf_cfb_init(blf_ctx* c, const unsigned char* key, int len)
{
    blf_init(c, key, len);
    streamInit(&c->stream);
}

void blf_cfb_encrypt(blf_ctx* c, unsigned char* data, int len)
{
    blf_cfb_process(c, &c->stream, data, len, 1);
}

void blf_cfb_decrypt(blf_ctx* c, unsigned char* data, int len)
{
    blf_cfb_process(c, &c->stream, data, len, 0);
}

void blf2w_cfb_init(blf2w_ctx* c, const unsigned char* key, int len)
{
    blf_init(&c->ctx, key, len);
    streamInit(&c->ctx.stream);
    streamInit(&c->second);
}

void blf2w_cfb_encrypt(blf2w_ctx* c, int direction, unsigned char* data, int len)
{
    // Bytes of one direction leave the other's register and position alone, so the two may be
    // interleaved freely.
    blf_cfb_process(&c->ctx, direction == 1 ? &c->ctx.stream : &c->second, data, len, 1);
}

void blf2w_cfb_decrypt(blf2w_ctx* c, int direction, unsigned char* data, int len)
{
    blf_cfb_process(&c->ctx, direction == 1 ? &c->ctx.stream : &c->second, data, len, 0);
}

void blf_cfb_process(blf_ctx* c, blf_cfb_stream* s, unsigned char* data, int len, int encrypt)
{
    for (int i = 0; i < len; ++i) {
        // Only the first eight copied bytes are enciphered, so keystream[8] stays the register's
        // ninth byte. From a fresh stream, 20 bytes refresh before bytes 0, 9 and 18 and leave pos
        // at 2. Decryption enciphers here too, since both sides need the same keystream.
        if (s->pos > 8) {
            std::memcpy(s->keystream, s->reg, sizeof s->keystream);
            encipherBlock(c, s->keystream);
            s->pos = 0;
        }
        const int n = s->pos;
        if (encrypt) {
            data[i] ^= s->keystream[n];
            s->reg[n] = data[i];
        } else {
            // The register must receive the ciphertext, so it is saved before the XOR overwrites
            // it in place.
            s->reg[n] = data[i];
            data[i] ^= s->keystream[n];
        }
        s->pos = n + 1;
    }
}

void blf_ecb_encrypt(blf_ctx* c, unsigned char* data, int len)
{
    // With len 20, the blocks at 0 and 8 are ciphered and bytes 16 to 19 stay.
    for (int i = 0; i + 8 <= len; i += 8)
        encipherBlock(c, data + i);
}

void blf_ecb_decrypt(blf_ctx* c, unsigned char* data, int len)
{
    for (int i = 0; i + 8 <= len; i += 8)
        decipherBlock(c, data + i);
}
