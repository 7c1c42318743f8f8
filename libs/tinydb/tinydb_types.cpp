// Value type names, result-code texts and the conversions between a value's
// decoded cell form and its text form.

#include "tinydb_internal.h"

#include <arpa/inet.h>
#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace {

struct CodeText
{
    int code;
    const char *text;
};

constexpr CodeText typeNames[] = {
    {TinyDBVoid, "VOID"},     {TinyDBString, "STRING"}, {TinyDBInt, "INT"},
    {TinyDBInt64, "INT64"},   {TinyDBIpAddr, "IPADDR"}, {TinyDBPwd, "PWD"},
    {TinyDBBinary, "BINARY"}, {TinyDBPort, "PORT"},     {TinyDBIdList, "IDLIST"},
};

constexpr CodeText errorTexts[] = {
    {0, "operation completed successfully"},
    {100, "system memory allocation failed"},
    {101, "system socket or network error"},
    {102, "system error"},
    {103, "OpenSSL error"},
    {200, "database access denied"},
    {201, "database table not found"},
    {202, "database table column not found"},
    {203, "database table duplicate key"},
    {204, "database table size limit exceeded"},
    {205, "database table string size limit exceeded"},
    {206, "database invalid password format"},
    {300, "function call access denied"},
    {301, "function not found"},
    {302, "function called with invalid parameters"},
    {400, "SQL query parse error"},
    {401, "SQL query illegal"},
    {402, "SQL buffer is small or inproper size"},
    {500, "cannot open configuration XML file"},
    {501, "cannot parse configuration XML file"},
    {600, "server problem with encryption key"},
    {601, "server cannot accept more connections"},
    {700, "client incompatible with server"},
    {701, "client cannot open more connections"},
    {702, "client authentication failed"},
    {800, "LDAP server not available"},
    {801, "LDAP operation failed. Check that you have installed Directory Extensions properly"},
    {802, "LDAP map not configured for this operation"},
};

// The array is taken by reference so that its length N comes with it and the tables need no end
// marker. The first entry with the code wins, and a code without an entry gives "UNKNOWN", so the
// result is never null. It points to a string literal, which the caller must not free.
template<std::size_t N>
const char *lookUp(const CodeText (&table)[N], int code)
{
    for (const CodeText &entry : table) {
        if (entry.code == code)
            return entry.text;
    }
    return "UNKNOWN";
}

// Reads a decimal number the way the statement texts write them: leading
// white space, an optional sign, digits up to the first non-digit (none
// give 0). The value is taken modulo 2^64, a minus sign negating it.
std::uint64_t readDecimal(const char *text, bool *negative = nullptr, bool *overflow = nullptr)
{
    const char *p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    bool minus = false;
    if (*p == '+' || *p == '-')
        minus = *p++ == '-';
    std::uint64_t value = 0;
    bool over = false;
    for (; *p >= '0' && *p <= '9'; ++p) {
        const unsigned digit = static_cast<unsigned>(*p - '0');
        // Asks before multiplying whether value * 10 + digit would pass 2^64 - 1. At
        // 1844674407370955161 a 5 still fits, because (UINT64_MAX - 5) / 10 is that same number;
        // for a 6 the quotient is one less and `over` is set. The loop then goes on with the
        // wrapped value.
        if (value > (UINT64_MAX - digit) / 10)
            over = true;
        value = value * 10 + digit;
    }
    // "-0" does not count as negative, so the PORT conversion takes it as 0.
    if (negative)
        *negative = minus && value != 0;
    if (overflow)
        *overflow = over;
    return minus ? 0 - value : value;
}

// The result -1 lets the BINARY conversion tell a foreign character from the digit 0.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A formatted number counts only when it fitted entirely: the text length
// plus 1, or 0 (text left empty).
std::uint32_t fitWhole(char *text, std::uint32_t size, int n)
{
    // snprintf returns the length the whole text needs without its NUL, so n equal to size already
    // means a cut text: "65535" gives 5 and needs a size of 6.
    if (n < 0 || static_cast<std::uint32_t>(n) >= size) {
        text[0] = '\0';
        return 0;
    }
    return static_cast<std::uint32_t>(n) + 1;
}

} // namespace

const char *tinydb_type_desc(int type)
{
    return lookUp(typeNames, type);
}

const char *tinydb_error_desc(int code)
{
    return lookUp(errorTexts, code);
}

// Returns the number of bytes written, or 0 when the text is refused. Each refusal comes before
// the first write, so the buffer is then as it was. Numbers are copied in with memcpy, so the
// buffer needs no alignment.
std::uint32_t tinydb_str2val(int type, const char *text, void *buffer, std::uint32_t size)
{
    if (!text || !buffer)
        return 0;
    auto *out = static_cast<unsigned char *>(buffer);
    switch (type) {
    case TinyDBString:
    case TinyDBPwd: {
        const std::size_t n = std::strlen(text) + 1;
        if (n > size)
            return 0;
        std::memcpy(out, text, n);
        return static_cast<std::uint32_t>(n);
    }
    case TinyDBInt: {
        if (size < 4)
            return 0;
        // Keeps the low 32 bits: "-1" is stored as 4294967295 and "4294967297" as 1.
        // tinydb_val2str() prints the cell as unsigned, so a minus sign does not come back.
        const auto v = static_cast<std::uint32_t>(readDecimal(text));
        std::memcpy(out, &v, 4);
        return 4;
    }
    case TinyDBInt64: {
        if (size < 8)
            return 0;
        const std::uint64_t v = readDecimal(text);
        std::memcpy(out, &v, 8);
        return 8;
    }
    case TinyDBIpAddr: {
        unsigned char octets[4];
        if (size < 4 || !tinydb_parse_ipv4(text, octets))
            return 0;
        std::memcpy(out, octets, 4);
        return 4;
    }
    case TinyDBBinary: {
        const std::size_t n = std::strlen(text);
        if (n % 2 != 0 || n / 2 > size)
            return 0;
        // Checks the whole text first, so that a bad digit near the end leaves no half-written
        // value. "0aFf" then gives the two bytes 0x0a and 0xff. An empty text returns 0, the same
        // as a refusal.
        for (std::size_t i = 0; i < n; ++i) {
            if (hexDigit(text[i]) < 0)
                return 0;
        }
        for (std::size_t i = 0; i < n / 2; ++i)
            out[i] = static_cast<unsigned char>((hexDigit(text[2 * i]) << 4) | hexDigit(text[2 * i + 1]));
        return static_cast<std::uint32_t>(n / 2);
    }
    case TinyDBPort: {
        if (size < 2)
            return 0;
        bool negative = false;
        bool overflow = false;
        const std::uint64_t v = readDecimal(text, &negative, &overflow);
        if (negative || overflow || v > 65535)
            return 0;
        // The high byte is stored first on every host: 8080 is 0x1f90 and becomes the bytes 1f 90,
        // which tinydb_val2str() joins again by shifting the first one.
        const std::uint16_t be = htons(static_cast<std::uint16_t>(v));
        std::memcpy(out, &be, 2);
        return 2;
    }
    case TinyDBIdList: {
        if (size < 4)
            return 0;
        // The length word of an entry counts its NUL. "ab,c" takes 4 + 3 bytes, then 4 + 2, then 4
        // for the closing zero, 17 in all. An empty section is stored too, as an entry of length
        // 1.
        std::uint32_t pos = 0;
        const char *part = text;
        for (;;) {
            const char *comma = std::strchr(part, ',');
            const std::size_t len = comma ? std::size_t(comma - part) : std::strlen(part);
            // length word, text, NUL, and the closing zero after it
            if (std::uint64_t(len) + 1 + 8 > size - pos)
                break;
            const auto k = static_cast<std::uint32_t>(len + 1);
            std::memcpy(out + pos, &k, 4);
            std::memcpy(out + pos + 4, part, len);
            out[pos + 4 + len] = '\0';
            pos += 4 + k;
            if (!comma)
                break;
            part = comma + 1;
        }
        // This word has room on every path: size was at least 4 at the start, and an entry is
        // taken only if 4 bytes remain after it. An entry that does not fit ends the list, and
        // those before it stay.
        const std::uint32_t zero = 0;
        std::memcpy(out + pos, &zero, 4);
        return pos + 4;
    }
    default:
        return 0;
    }
}

// Returns the text length plus 1, or 0 with an empty text. Only BINARY uses `length`; the other
// types find their extent in the value, by a fixed width, a NUL or a closing zero word, so the
// value must be a complete cell of its type.
std::uint32_t tinydb_val2str(int type, char *text, std::uint32_t size, const void *value,
                             std::uint32_t length)
{
    if (!text || size == 0)
        return 0;
    text[0] = '\0';
    if (!value)
        return 0;
    const auto *in = static_cast<const unsigned char *>(value);
    switch (type) {
    case TinyDBString:
    case TinyDBPwd: {
        const std::size_t n = std::strlen(reinterpret_cast<const char *>(in)) + 1;
        if (n > size)
            return 0;
        std::memcpy(text, in, n);
        return static_cast<std::uint32_t>(n);
    }
    case TinyDBInt: {
        std::uint32_t v;
        std::memcpy(&v, in, 4);
        return fitWhole(text, size, std::snprintf(text, size, "%" PRIu32, v));
    }
    case TinyDBInt64: {
        std::uint64_t v;
        std::memcpy(&v, in, 8);
        return fitWhole(text, size, std::snprintf(text, size, "%" PRIu64, v));
    }
    case TinyDBIpAddr:
        return fitWhole(text, size,
                        std::snprintf(text, size, "%u.%u.%u.%u", unsigned(in[0]),
                                      unsigned(in[1]), unsigned(in[2]), unsigned(in[3])));
    case TinyDBPort:
        return fitWhole(text, size, std::snprintf(text, size, "%u", unsigned((in[0] << 8) | in[1])));
    case TinyDBBinary: {
        // The product is taken in 64 bits because a length of 0x80000000 doubled would wrap to 0
        // in 32 bits and pass the check.
        if (std::uint64_t(length) * 2 + 1 > size)
            return 0;
        static const char digits[] = "0123456789abcdef";
        for (std::uint32_t i = 0; i < length; ++i) {
            text[2 * i] = digits[in[i] >> 4];
            text[2 * i + 1] = digits[in[i] & 0x0f];
        }
        text[2 * length] = '\0';
        return 2 * length + 1;
    }
    case TinyDBIdList: {
        std::uint32_t pos = 0;   // text length so far
        std::size_t at = 0;      // offset in the value
        bool first = true;
        for (;;) {
            std::uint32_t k;
            std::memcpy(&k, in + at, 4);
            at += 4;
            if (k == 0)
                break;
            // An entry without a NUL is read no further than its k bytes, and `at` later moves on
            // by k whatever len was.
            const std::size_t len = strnlen(reinterpret_cast<const char *>(in + at), k);
            // Room for the comma, the text and the NUL. For "ab" and "c" the second entry needs 3
            // bytes of the size - 2 left, so 5 are enough in all. An accepted entry keeps its NUL
            // inside the buffer, so pos stays below size and size - pos cannot wrap.
            const std::size_t need = (first ? 0 : 1) + len + 1;
            if (need > size - pos) {
                text[0] = '\0';
                return 0;
            }
            // The flag is needed because an empty first entry leaves pos at 0: that entry followed
            // by "c" must read ",c".
            if (!first)
                text[pos++] = ',';
            std::memcpy(text + pos, in + at, len);
            pos += static_cast<std::uint32_t>(len);
            text[pos] = '\0';
            first = false;
            at += k;
        }
        return pos + 1;
    }
    default:
        return 0;
    }
}
