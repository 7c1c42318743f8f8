#pragma once

#include "TinyTypes.h"

#include <array>
#include <cstdarg>

// Bounded string, number and hexadecimal helpers over caller-owned buffers.
// A size argument counts bytes of the caller's buffer, terminator included;
// functions that take one never write beyond it and leave a terminated
// string whenever they write. Letters are compared in the C locale.
namespace vardo::utils {

// ---- formatting ----------------------------------------------------------

// Formats into buff; returns the number of characters left in it (cut to
// bsize - 1). Null buff or bsize <= 0 writes nothing and gives 0.
int vsnprintfx(char *buff, int bsize, const char *format, va_list argptr)
    __attribute__((format(printf, 3, 0)));
int snprintfx(char *buff, int bsize, const char *format, ...)
    __attribute__((format(printf, 3, 4)));
// Appends to the string in buff; returns the new total length.
int snprintfadd(char *buff, int bsize, const char *format, ...)
    __attribute__((format(printf, 3, 4)));

// Dotted form of an address in network byte order; str holds 16 bytes.
char *strip(char *str, ipaddr ip);
// The same with ":port" (port in network byte order); str holds 22 bytes.
char *stripport(char *str, ipaddr ip, uint16 port);
// Byte count in B, kB, MB or GB.
int strSize(char *output, int outputLen, int64 size);
// Duration "hh:mm:ss" or "N day(s) hh:mm:ss"; str holds 20 bytes.
void strSecond(unsigned int t, char *str);
// Bytes as hex pairs separated by delim; size must be at least 3 * len,
// otherwise an empty string is written.
void strhex(char *str, int size, int delim, const unsigned char *data, int len);

// ---- in-place editing ----------------------------------------------------

// Removes all trailing white space.
void strip_crlf(char *str);
// Removes one trailing LF and then one trailing CR.
void strrmln(char *str);
int strreplchr(char *src, char oldchar, char newchar);
void strremovechr(char *str, const char *chars);
// Removes every section from a c1 to the next c2 after it, both included.
void strremovestr(char *str, char c1, char c2);
// Keeps the text strictly between the first c1 and the next c2 after it.
bool strstrip(char *str, char c1, char c2);
// Replaces the occurrences of old_str (not empty) by new_str within
// str_size bytes; inserted text is not searched again. False when an
// occurrence had to stay because the result would not fit.
bool strreplstr(char *str, int str_size, const char *old_str, const char *new_str);
// Inserts strin at pos: 1, or 0 with str unchanged when pos lies past the
// end or the result would not fit whole.
int strinsertstr(char *str, int size, const char *strin, int pos);
void strlwr(char *string);
// Bounded copy that always ends within size bytes (size >= 1).
void strncpys(char *dest, const char *src, int size);

// ---- extraction and tokens -----------------------------------------------

// Copies the text strictly between the first begin_char and the next
// end_char into dest (at most size - 1 characters); null when a marker is
// missing or the text is too long, dest empty then.
char *strextr(char *dest, const char *src, int size, char begin_char, char end_char);
bool strgetstr(const char *str, char c1, char c2, char *buff, int bsize);
// The next token delimited by characters of delim; a token of blen or more
// characters is consumed but refused.
bool strEnum(const char **pos, const char *delim, char *buff, int blen);
// The same, where delimiters between c1 and c2 do not split; the quote
// characters stay in the token.
bool strEnum2(const char **pos, const char *delim, char c1, char c2, char *buff, int blen);
char *k_strtok_r(char *s, const char *delim, char **ptrptr);

// ---- comparison and search -----------------------------------------------

int strbeginstr(const char *str, const char *beginstr);
int stribeginstr(const char *str, const char *beginstr);

// Case-insensitive Knuth-Morris-Pratt search. The retarget table has one
// more element than the pattern (not empty) and is freed with
// kmp_free_retarget; null when memory is short.
int *kmp_compute_retarget(const char *what);
void kmp_free_retarget(int *retarget);
// First occurrence of what in where; a non-zero where_len bounds the text.
const char *kmp_match(const char *where, const char *what, int where_len, const int *retarget);
const char *stristr(const char *where, const char *what);
// Searches only the first len characters of where.
const char *strinstr(const char *where, const char *what, int len);

// ---- numbers and byte order ----------------------------------------------

// Parses digits of base (0 chooses 16 for "0x" followed by a hex digit, 8
// for a leading 0, else 10); 32 bits, wrapping.
uint32 simple_strtoul(const char *cp, const char **endp, unsigned int base);
// Signed decimal after white space and one optional sign; wraps on overflow.
int64 atoi64(const char *nptr);
// val in radix 2..36; radix 10 writes a minus sign for negative values, the
// other radixes the 64-bit pattern. buf holds 65 bytes.
char *i64toa(int64 val, char *buf, int radix);
// val in radix 2..36 into buff_size bytes: the number of digits, or -1 with
// an empty string when they do not fit (-1 and nothing written for size 0).
int i64toan(uint64 val, char *buf, unsigned int buff_size, unsigned int radix);
uint64 hton64(uint64 n);
uint64 ntoh64(uint64 n);

// ---- hexadecimal ---------------------------------------------------------

namespace detail {
constexpr std::array<signed char, 256> makeHexToNibbleTable()
{
    std::array<signed char, 256> t{};
    for (auto &v : t)
        v = -1;
    for (int c = 0; c < 10; ++c)
        t['0' + c] = static_cast<signed char>(c);
    for (int c = 0; c < 6; ++c) {
        t['a' + c] = static_cast<signed char>(10 + c);
        t['A' + c] = static_cast<signed char>(10 + c);
    }
    return t;
}
} // namespace detail

// Value of each byte as a hex digit, -1 for every other byte (128..255
// included); indexed by the byte as unsigned.
inline constexpr std::array<signed char, 256> hexToNibbleTable = detail::makeHexToNibbleTable();
inline constexpr char nibbleToHexLowercaseTable[17] = "0123456789abcdef";

inline int hexToNibble(char hex)
{
    return hexToNibbleTable[static_cast<unsigned char>(hex)];
}
inline unsigned char hexesToByte(const char *hexes)
{
    return static_cast<unsigned char>(16 * hexToNibble(hexes[0]) + hexToNibble(hexes[1]));
}
inline char nibbleToHexUnsafe(int nibble)
{
    return nibbleToHexLowercaseTable[nibble & 0x0f];
}
inline void byteToHexes(char *hexes, unsigned char byte)
{
    hexes[0] = nibbleToHexUnsafe(byte >> 4);
    hexes[1] = nibbleToHexUnsafe(byte & 0x0f);
}

// 0..15, or Exception "Wrong hex character.".
int hexToNibbleThrowing(char hex);
// 2 * bytesLength digits, no terminator, no checks.
void bytesToHexesUnsafe(char *hexes, const void *bytes, unsigned int bytesLength);
// Digits and a terminator when hexesLength >= 2 * bytesLength + 1.
bool bytesToHexesZ(char *hexes, unsigned int hexesLength, const void *bytes,
                   unsigned int bytesLength);
// Unchecked decoding of hexesLength / 2 pairs: only for digits the program
// produced itself. Text from outside goes through hexesToBytes.
void hexesToBytesUnsafe(void *bytes, const char *hexes, unsigned int hexesLength);
// Checked decoding: false, nothing written, for a short or missing buffer
// or any character that is not a hex digit.
bool hexesToBytes(void *bytes, unsigned int bytesLength, const char *hexes,
                  unsigned int hexesLength);

} // namespace vardo::utils
