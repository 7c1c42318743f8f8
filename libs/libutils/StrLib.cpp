#include "StrLib.h"

#include "Exception.h"

#include <arpa/inet.h>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <endian.h>
#include <new>
#include <strings.h>

namespace vardo::utils {

namespace {

inline int lower(char c)
{
    return std::tolower(static_cast<unsigned char>(c));
}

const char digitChars[] = "0123456789abcdefghijklmnopqrstuvwxyz";

bool radixOk(unsigned int radix)
{
    return radix >= 2 && radix <= 36;
}

// Digits of val in radix, least significant first; returns their number.
int reversedDigits(uint64 val, unsigned int radix, char *out)
{
    int n = 0;
    do {
        out[n++] = digitChars[val % radix];
        val /= radix;
    } while (val != 0);
    return n;
}

// Writes "-" and the negation of val when is_neg, then the digits.
void x64toa(uint64 val, char *buf, unsigned int radix, int is_neg)
{
    char *p = buf;
    if (is_neg) {
        *p++ = '-';
        val = 0 - val;
    }
    char digits[64];
    int n = reversedDigits(val, radix, digits);
    while (n > 0)
        *p++ = digits[--n];
    *p = '\0';
}

} // namespace

// ---- formatting ----------------------------------------------------------

int vsnprintfx(char *buff, int bsize, const char *format, va_list argptr)
{
    if (!buff || bsize <= 0)
        return 0;
    if (bsize == 1) {
        buff[0] = '\0';
        return 0;
    }
    const int n = std::vsnprintf(buff, static_cast<size_t>(bsize), format, argptr);
    if (n >= 0 && n < bsize)
        return n;
    if (n < 0) {
        // The formatter failed: what it left is not to be trusted.
        buff[0] = '\0';
        return 0;
    }
    buff[bsize - 1] = '\0';
    return bsize - 1;
}

int snprintfx(char *buff, int bsize, const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    const int n = vsnprintfx(buff, bsize, format, ap);
    va_end(ap);
    return n;
}

int snprintfadd(char *buff, int bsize, const char *format, ...)
{
    if (!buff || bsize <= 0)
        return 0;
    if (bsize == 1) {
        buff[0] = '\0';
        return 0;
    }
    int len = static_cast<int>(strnlen(buff, static_cast<size_t>(bsize)));
    if (len >= bsize) {
        len = bsize - 1;
        buff[len] = '\0';
    }
    va_list ap;
    va_start(ap, format);
    const int n = vsnprintfx(buff + len, bsize - len, format, ap);
    va_end(ap);
    return len + n;
}

char *strip(char *str, ipaddr ip)
{
    unsigned char b[4];
    std::memcpy(b, &ip, 4);
    std::snprintf(str, 16, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
    return str;
}

char *stripport(char *str, ipaddr ip, uint16 port)
{
    unsigned char b[4];
    std::memcpy(b, &ip, 4);
    std::snprintf(str, 22, "%u.%u.%u.%u:%u", b[0], b[1], b[2], b[3],
                  static_cast<unsigned>(ntohs(port)));
    return str;
}

int strSize(char *output, int outputLen, int64 size)
{
    constexpr int64 kB = 1024;
    constexpr int64 MB = kB * 1024;
    constexpr int64 GB = MB * 1024;
    const double d = static_cast<double>(size);
    if (size <= kB)
        return snprintfx(output, outputLen, "%lld B", static_cast<long long>(size));
    if (size <= MB)
        return snprintfx(output, outputLen, "%.2f kB", d * (1.0 / kB));
    if (size <= GB)
        return snprintfx(output, outputLen, "%.2f MB", d * (1.0 / MB));
    return snprintfx(output, outputLen, "%.2f GB", d * (1.0 / GB));
}

void strSecond(unsigned int t, char *str)
{
    const unsigned days = t / 86400;
    unsigned rest = t % 86400;
    const unsigned hours = rest / 3600;
    rest %= 3600;
    const unsigned minutes = rest / 60;
    const unsigned seconds = rest % 60;
    if (days == 0)
        std::snprintf(str, 20, "%02u:%02u:%02u", hours, minutes, seconds);
    else
        std::snprintf(str, 20, "%u day%s %02u:%02u:%02u", days, days == 1 ? "" : "s", hours,
                      minutes, seconds);
}

void strhex(char *str, int size, int delim, const unsigned char *data, int len)
{
    if (!str || size <= 0)
        return;
    str[0] = '\0';
    if (len <= 0 || size < 3 * len)
        return;
    char *p = str;
    for (int i = 0; i < len; ++i) {
        byteToHexes(p, data[i]);
        p += 2;
        if (i + 1 < len)
            *p++ = static_cast<char>(delim);
    }
    *p = '\0';
}

// ---- in-place editing ----------------------------------------------------

void strip_crlf(char *str)
{
    size_t n = std::strlen(str);
    while (n > 0 && std::isspace(static_cast<unsigned char>(str[n - 1])))
        --n;
    str[n] = '\0';
}

void strrmln(char *str)
{
    size_t n = std::strlen(str);
    if (n > 0 && str[n - 1] == '\n')
        str[--n] = '\0';
    if (n > 0 && str[n - 1] == '\r')
        str[--n] = '\0';
}

int strreplchr(char *src, char oldchar, char newchar)
{
    if (oldchar == '\0')
        return 0;
    int count = 0;
    for (char *p = src; *p; ++p) {
        if (*p == oldchar) {
            *p = newchar;
            ++count;
        }
    }
    return count;
}

void strremovechr(char *str, const char *chars)
{
    char *out = str;
    for (const char *in = str; *in; ++in) {
        if (!std::strchr(chars, *in))
            *out++ = *in;
    }
    *out = '\0';
}

void strremovestr(char *str, char c1, char c2)
{
    if (c1 == '\0' || c2 == '\0')
        return;
    for (;;) {
        char *begin = std::strchr(str, c1);
        if (!begin)
            return;
        char *end = std::strchr(begin + 1, c2);
        if (!end)
            return;
        std::memmove(begin, end + 1, std::strlen(end + 1) + 1);
    }
}

bool strstrip(char *str, char c1, char c2)
{
    if (c1 == '\0' || c2 == '\0')
        return false;
    char *begin = std::strchr(str, c1);
    if (!begin)
        return false;
    char *end = std::strchr(begin + 1, c2);
    if (!end)
        return false;
    const size_t n = static_cast<size_t>(end - begin - 1);
    std::memmove(str, begin + 1, n);
    str[n] = '\0';
    return true;
}

bool strreplstr(char *str, int str_size, const char *old_str, const char *new_str)
{
    const size_t oldLen = std::strlen(old_str);
    if (oldLen == 0)
        return false;
    const size_t newLen = std::strlen(new_str);
    size_t len = std::strlen(str);
    char *p = str;
    while ((p = std::strstr(p, old_str)) != nullptr) {
        if (newLen > oldLen && len + (newLen - oldLen) + 1 > static_cast<size_t>(str_size))
            return false;
        const size_t tail = len - static_cast<size_t>(p - str) - oldLen;
        std::memmove(p + newLen, p + oldLen, tail + 1);
        std::memcpy(p, new_str, newLen);
        len = len - oldLen + newLen;
        p += newLen;
    }
    return true;
}

int strinsertstr(char *str, int size, const char *strin, int pos)
{
    if (size <= 0 || pos < 0)
        return 0;
    const size_t len = std::strlen(str);
    const size_t insLen = std::strlen(strin);
    if (static_cast<size_t>(pos) > len || len + insLen + 1 > static_cast<size_t>(size))
        return 0;
    std::memmove(str + pos + insLen, str + pos, len - static_cast<size_t>(pos) + 1);
    std::memcpy(str + pos, strin, insLen);
    return 1;
}

void strlwr(char *string)
{
    for (char *p = string; *p; ++p)
        *p = static_cast<char>(lower(*p));
}

void strncpys(char *dest, const char *src, int size)
{
    if (size < 1)
        return;
    const size_t n = strnlen(src, static_cast<size_t>(size));
    std::memcpy(dest, src, n);
    std::memset(dest + n, 0, static_cast<size_t>(size) - n);
    dest[size - 1] = '\0';
}

// ---- extraction and tokens -----------------------------------------------

namespace {

// The text strictly between the first c1 and the next c2; false when a
// marker is missing.
bool findBetween(const char *src, char c1, char c2, const char *&begin, size_t &len)
{
    if (c1 == '\0' || c2 == '\0')
        return false;
    const char *b = std::strchr(src, c1);
    if (!b)
        return false;
    const char *e = std::strchr(b + 1, c2);
    if (!e)
        return false;
    begin = b + 1;
    len = static_cast<size_t>(e - begin);
    return true;
}

} // namespace

char *strextr(char *dest, const char *src, int size, char begin_char, char end_char)
{
    if (!dest || size <= 0)
        return nullptr;
    dest[0] = '\0';
    const char *begin;
    size_t len;
    if (!findBetween(src, begin_char, end_char, begin, len) || len >= static_cast<size_t>(size))
        return nullptr;
    std::memcpy(dest, begin, len);
    dest[len] = '\0';
    return dest;
}

bool strgetstr(const char *str, char c1, char c2, char *buff, int bsize)
{
    return strextr(buff, str, bsize, c1, c2) != nullptr;
}

namespace {

inline bool isDelim(const char *delim, char c)
{
    return c != '\0' && std::strchr(delim, c) != nullptr;
}

} // namespace

bool strEnum(const char **pos, const char *delim, char *buff, int blen)
{
    if (blen > 0)
        buff[0] = '\0';
    const char *p = *pos;
    while (isDelim(delim, *p))
        ++p;
    if (*p == '\0') {
        *pos = p;
        return false;
    }
    const char *start = p;
    while (*p != '\0' && !isDelim(delim, *p))
        ++p;
    *pos = p;
    const size_t n = static_cast<size_t>(p - start);
    if (blen <= 0 || n >= static_cast<size_t>(blen))
        return false;
    std::memcpy(buff, start, n);
    buff[n] = '\0';
    return true;
}

bool strEnum2(const char **pos, const char *delim, char c1, char c2, char *buff, int blen)
{
    const char *p = *pos;
    while (isDelim(delim, *p))
        ++p;
    if (*p == '\0') {
        *pos = p;
        return false;
    }
    const char *start = p;
    bool inside = false;
    for (; *p != '\0'; ++p) {
        if (inside) {
            if (*p == c2)
                inside = false;
        } else if (*p == c1) {
            inside = true;
        } else if (isDelim(delim, *p)) {
            break;
        }
    }
    *pos = p;
    const size_t n = static_cast<size_t>(p - start);
    if (blen <= 0)
        return false;
    if (n >= static_cast<size_t>(blen)) {
        buff[0] = '\0';
        return false;
    }
    std::memcpy(buff, start, n);
    buff[n] = '\0';
    return true;
}

char *k_strtok_r(char *s, const char *delim, char **ptrptr)
{
    return strtok_r(s, delim, ptrptr);
}

// ---- comparison and search -----------------------------------------------

int strbeginstr(const char *str, const char *beginstr)
{
    const size_t n = std::strlen(beginstr);
    if (std::strlen(str) < n)
        return -1;
    const int c = std::memcmp(str, beginstr, n);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int stribeginstr(const char *str, const char *beginstr)
{
    const size_t n = std::strlen(beginstr);
    if (std::strlen(str) < n)
        return -1;
    return strncasecmp(str, beginstr, n);
}

int *kmp_compute_retarget(const char *what)
{
    const size_t m = std::strlen(what);
    int *r = new (std::nothrow) int[m + 1];
    if (!r)
        return nullptr;
    r[0] = -1;
    for (size_t i = 0; i < m; ++i) {
        r[i + 1] = r[i] + 1;
        while (r[i + 1] > 0 && lower(what[i]) != lower(what[r[i + 1] - 1]))
            r[i + 1] = r[r[i + 1] - 1] + 1;
    }
    return r;
}

void kmp_free_retarget(int *retarget)
{
    delete[] retarget;
}

const char *kmp_match(const char *where, const char *what, int where_len, const int *retarget)
{
    if (!where || !what || !retarget || *where == '\0' || where_len < 0 || *what == '\0')
        return nullptr;
    const int m = static_cast<int>(std::strlen(what));
    const char *end = where_len ? where + where_len : nullptr;
    const char *t = where;
    int i = 0;
    while ((!end || t < end) && *t != '\0') {
        if (i == -1 || lower(what[i]) == lower(*t)) {
            ++i;
            ++t;
            if (i == m)
                return t - m;
        } else {
            i = retarget[i];
        }
    }
    return nullptr;
}

namespace {

const char *searchCaseless(const char *where, const char *what, int where_len)
{
    if (*what == '\0')
        return where;
    int *r = kmp_compute_retarget(what);
    if (!r)
        return nullptr;
    const char *found = kmp_match(where, what, where_len, r);
    kmp_free_retarget(r);
    return found;
}

} // namespace

const char *stristr(const char *where, const char *what)
{
    return searchCaseless(where, what, 0);
}

const char *strinstr(const char *where, const char *what, int len)
{
    if (len <= 0)
        return nullptr;
    return searchCaseless(where, what, len);
}

// ---- numbers and byte order ----------------------------------------------

uint32 simple_strtoul(const char *cp, const char **endp, unsigned int base)
{
    if (base == 0) {
        if (cp[0] == '0' && cp[1] == 'x' && std::isxdigit(static_cast<unsigned char>(cp[2]))) {
            base = 16;
            cp += 2;
        } else if (cp[0] == '0') {
            base = 8;
            ++cp;
        } else {
            base = 10;
        }
    }
    uint32 result = 0;
    for (;;) {
        const int v = hexToNibble(*cp);
        if (v < 0 || static_cast<unsigned>(v) >= base)
            break;
        result = result * base + static_cast<uint32>(v);
        ++cp;
    }
    if (endp)
        *endp = cp;
    return result;
}

int64 atoi64(const char *nptr)
{
    const char *p = nptr;
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    bool neg = false;
    if (*p == '+' || *p == '-') {
        neg = *p == '-';
        ++p;
    }
    uint64 v = 0;
    while (std::isdigit(static_cast<unsigned char>(*p)))
        v = v * 10 + static_cast<uint64>(*p++ - '0');
    if (neg)
        v = 0 - v;
    return static_cast<int64>(v);
}

char *i64toa(int64 val, char *buf, int radix)
{
    if (!radixOk(static_cast<unsigned>(radix))) {
        buf[0] = '\0';
        return buf;
    }
    x64toa(static_cast<uint64>(val), buf, static_cast<unsigned>(radix), radix == 10 && val < 0);
    return buf;
}

int i64toan(uint64 val, char *buf, unsigned int buff_size, unsigned int radix)
{
    if (buff_size == 0)
        return -1;
    buf[0] = '\0';
    if (buff_size == 1)
        return 0;
    if (!radixOk(radix))
        return -1;
    char digits[64];
    int n = reversedDigits(val, radix, digits);
    if (static_cast<unsigned>(n) > buff_size - 1)
        return -1;
    for (int i = 0; i < n; ++i)
        buf[i] = digits[n - 1 - i];
    buf[n] = '\0';
    return n;
}

uint64 hton64(uint64 n)
{
    return htobe64(n);
}

uint64 ntoh64(uint64 n)
{
    return be64toh(n);
}

// ---- hexadecimal ---------------------------------------------------------

int hexToNibbleThrowing(char hex)
{
    const int v = hexToNibble(hex);
    if (v < 0)
        throw Exception("Wrong hex character.");
    return v;
}

void bytesToHexesUnsafe(char *hexes, const void *bytes, unsigned int bytesLength)
{
    const auto *b = static_cast<const unsigned char *>(bytes);
    for (unsigned int i = 0; i < bytesLength; ++i)
        byteToHexes(hexes + 2 * i, b[i]);
}

bool bytesToHexesZ(char *hexes, unsigned int hexesLength, const void *bytes,
                   unsigned int bytesLength)
{
    if (!hexes || hexesLength == 0)
        return false;
    if (bytes && static_cast<uint64>(hexesLength) >= 2 * static_cast<uint64>(bytesLength) + 1) {
        bytesToHexesUnsafe(hexes, bytes, bytesLength);
        hexes[2 * static_cast<size_t>(bytesLength)] = '\0';
        return true;
    }
    hexes[0] = '\0';
    return bytesLength == 0;
}

void hexesToBytesUnsafe(void *bytes, const char *hexes, unsigned int hexesLength)
{
    auto *b = static_cast<unsigned char *>(bytes);
    for (unsigned int i = 0; i < hexesLength / 2; ++i)
        b[i] = hexesToByte(hexes + 2 * i);
}

bool hexesToBytes(void *bytes, unsigned int bytesLength, const char *hexes,
                  unsigned int hexesLength)
{
    if (hexesLength == 0)
        return true;
    if (!bytes || !hexes || bytesLength == 0 || bytesLength < hexesLength / 2)
        return false;
    for (unsigned int i = 0; i < hexesLength; ++i) {
        if (hexToNibble(hexes[i]) < 0)
            return false;
    }
    hexesToBytesUnsafe(bytes, hexes, hexesLength);
    return true;
}

} // namespace vardo::utils
