#pragma once

// Self-contained Blowfish (64-bit block, 16 rounds, variable key) with the
// system's byte-wise cipher-feedback stream. A stream refreshes its keystream
// every nine bytes: bytes 0..7 of a segment are XORed with the enciphered
// register, byte 8 with the register's ninth byte as it stood at the refresh.
// All data is ciphered in place; nothing here throws or allocates.

#include <cstdint>

struct blf_cfb_stream {
    unsigned char reg[16];       // feedback register
    unsigned char keystream[16]; // current keystream bytes
    int pos;                     // next keystream byte, 0..9 (9: refresh first)
};

struct blf_ctx {
    std::uint32_t S[4][256];
    std::uint32_t P[18];
    blf_cfb_stream stream;
};

// A context followed by a second stream, for the two-direction functions:
// direction 1 uses ctx.stream, any other direction uses second.
struct blf2w_ctx {
    blf_ctx ctx;
    blf_cfb_stream second;
};

void blowfish_encipher(blf_ctx* c, unsigned int* xl, unsigned int* xr);
void blowfish_decipher(blf_ctx* c, unsigned int* xl, unsigned int* xr);
void blowfish_initstate(blf_ctx* c);
// The next four bytes of data from *pos as a big-endian word, wrapping after
// len bytes; an empty array gives 0 and leaves *pos at 0.
unsigned int blowfish_stream2word(const unsigned char* data, unsigned short len, unsigned short* pos);
void blowfish_expand0state(blf_ctx* c, const unsigned char* key, unsigned short keylen);
void blowfish_expandstate(blf_ctx* c, const unsigned char* data, unsigned short datalen,
                          const unsigned char* key, unsigned short keylen);
void blf_init(blf_ctx* c, const unsigned char* key, int len);

void blf_cfb_init(blf_ctx* c, const unsigned char* key, int len);
void blf_cfb_encrypt(blf_ctx* c, unsigned char* data, int len);
void blf_cfb_decrypt(blf_ctx* c, unsigned char* data, int len);

void blf2w_cfb_init(blf2w_ctx* c, const unsigned char* key, int len);
void blf2w_cfb_encrypt(blf2w_ctx* c, int direction, unsigned char* data, int len);
void blf2w_cfb_decrypt(blf2w_ctx* c, int direction, unsigned char* data, int len);

void blf_cfb_process(blf_ctx* c, blf_cfb_stream* s, unsigned char* data, int len, int encrypt);

// Enciphers or deciphers whole 8-byte blocks in ECB mode, in place; a
// trailing part block is left as it is.
void blf_ecb_encrypt(blf_ctx* c, unsigned char* data, int len);
void blf_ecb_decrypt(blf_ctx* c, unsigned char* data, int len);
