#pragma once

// Standard Base64 (alphabet A-Z a-z 0-9 + /, "=" padding). Bytes with the
// high bit set are never alphabet characters: they are skipped and make the
// checking forms report false. Decoding does not stop at "=": a group after
// a padded one is decoded as well.

#include <cstring>
#include <string>

namespace vardo::utils {

namespace base64 {

inline constexpr char alphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
inline constexpr unsigned char pad = 64;     // value of "="
inline constexpr unsigned char invalid = 65; // not Base64

// 0..63 for alphabet characters, 64 for "=", 65 for every other byte.
unsigned char value(unsigned char byte);

inline bool isSpace(unsigned char byte)
{
    return byte == '\t' || byte == '\n' || byte == '\r' || byte == ' ';
}

} // namespace base64

// State of the decoding loop: whether only alphabet characters, "=" and
// white space were met, and the values of the group being collected.
struct Base64Stream
{
    bool noWrongChars = true;
    int count = 0;
    char ch[4] = {};
};

// Collects values into state until it holds four, the input ends or a zero
// byte is met; white space is skipped, any other non-Base64 byte is skipped
// and clears noWrongChars. Returns state->count.
template <class It>
int fillBase64Stream(Base64Stream* state, It* in, It inEnd)
{
    while (state->count < 4 && *in != inEnd) {
        const auto byte = static_cast<unsigned char>(**in);
        if (byte == 0)
            break;
        ++*in;
        if (base64::isSpace(byte))
            continue;
        const unsigned char v = base64::value(byte);
        if (v == base64::invalid) {
            state->noWrongChars = false;
            continue;
        }
        state->ch[state->count++] = char(v);
    }
    return state->count;
}

// Writes the bytes of one group of four values; returns how many.
template <class Out>
unsigned decodeBase64Group(const char* v, Out& out)
{
    const auto w = static_cast<unsigned char>(v[0]);
    const auto x = static_cast<unsigned char>(v[1]);
    const auto y = static_cast<unsigned char>(v[2]);
    const auto z = static_cast<unsigned char>(v[3]);
    unsigned n = 0;
    *out++ = char((w << 2) | (x >> 4));
    ++n;
    if (y != base64::pad) {
        *out++ = char(((x & 15) << 4) | (y >> 2));
        ++n;
    }
    if (z != base64::pad) {
        *out++ = char(((y & 3) << 6) | z);
        ++n;
    }
    return n;
}

// The decoding loop: decodes whole groups from [in, inEnd) into
// [out, outEnd) while at least four bytes of room remain, then writes a zero
// byte when there is room. Values of an incomplete last group are dropped.
// Returns the number of bytes decoded; *reallyReadData receives the number
// of input bytes consumed.
template <class It, class Out>
unsigned decodeBase64Stream(Base64Stream& state, It in, It inEnd, Out out, Out outEnd,
                            int* reallyReadData)
{
    const It start = in;
    unsigned written = 0;
    while (outEnd - out >= 4) {
        state.count = 0;
        if (fillBase64Stream(&state, &in, inEnd) < 4)
            break;
        written += decodeBase64Group(state.ch, out);
    }
    if (out != outEnd)
        *out = '\0';
    if (reallyReadData)
        *reallyReadData = int(in - start);
    return written;
}

// Replaces to with the decoded bytes; true when nothing but alphabet
// characters, "=", tab, line feed, carriage return and blank occurred.
template <class It>
bool decodeBase64(It begin, It end, std::string& to)
{
    const auto length = std::size_t(end - begin);
    to.assign(length / 4 * 3 + 1, '\0');
    Base64Stream state;
    int consumed = 0;
    const unsigned n = decodeBase64Stream(state, begin, end, to.begin(), to.end(), &consumed);
    to.resize(n);
    // Whatever the loop left unread is checked as well.
    It rest = begin + consumed;
    while (rest != end && static_cast<unsigned char>(*rest) != 0) {
        state.count = 0;
        fillBase64Stream(&state, &rest, end);
    }
    return state.noWrongChars;
}

bool decodeBase64(const std::string& from, std::string& to);

// Replaces to with the encoding of the whole groups of three bytes in
// [begin, end) and, with flush, of the last one or two bytes with padding.
// With wrapLine and lineLen > 0, eol follows every lineLen characters;
// written carries the count of the current line from call to call.
// Returns the number of input bytes encoded.
template <class It>
unsigned encodeBase64(It begin, It end, std::string& to, bool wrapLine, unsigned lineLen,
                      const std::string& eol, unsigned& written, bool flush)
{
    to.clear();
    const bool wrap = wrapLine && lineLen > 0;
    const auto length = std::size_t(end - begin);
    const std::size_t whole = length / 3 * 3;
    const std::size_t rest = length - whole;
    const std::size_t encoded = whole + (flush ? rest : 0);
    if (encoded == 0)
        return 0;
    to.reserve(encoded / 3 * 4 + 4 + (wrap ? (encoded / 3 * 4 / lineLen + 2) * eol.size() : 0));

    if (wrap && written >= lineLen) {
        to += eol;
        written = 0;
    }
    const auto put = [&](unsigned v) {
        to += base64::alphabet[v & 63];
        if (wrap && ++written >= lineLen) {
            to += eol;
            written = 0;
        }
    };

    It p = begin;
    for (std::size_t i = 0; i < whole; i += 3) {
        const auto b0 = static_cast<unsigned char>(*p++);
        const auto b1 = static_cast<unsigned char>(*p++);
        const auto b2 = static_cast<unsigned char>(*p++);
        put(b0 >> 2);
        put(((b0 & 3) << 4) | (b1 >> 4));
        put(((b1 & 15) << 2) | (b2 >> 6));
        put(b2 & 63);
    }
    if (flush && rest > 0) {
        const auto b0 = static_cast<unsigned char>(*p++);
        const auto b1 = rest == 2 ? static_cast<unsigned char>(*p++) : 0;
        put(b0 >> 2);
        put(((b0 & 3) << 4) | (b1 >> 4));
        // The rest of a padded group does not count toward the line.
        if (rest == 2)
            to += base64::alphabet[(b1 & 15) << 2];
        else
            to += '=';
        to += '=';
    }
    return unsigned(encoded);
}

template <class It>
bool encodeBase64(It begin, It end, std::string& to, bool wrapLine, int lineLen, bool crlf)
{
    unsigned written = 0;
    encodeBase64(begin, end, to, wrapLine, lineLen > 0 ? unsigned(lineLen) : 0U,
                 crlf ? std::string("\r\n") : std::string("\n"), written, true);
    return true;
}

bool encodeBase64(const std::string& from, std::string& to, bool wrapLine, int lineLen, bool crlf);

// Buffer encoder: whole groups only, each when its four characters, a line
// break and the terminating zero still fit; CR LF after every 76
// characters; the output ends with a zero byte. Returns the characters
// written (without the zero); *reallyReadData receives the bytes encoded.
int encodeBase64(const char* input, int inputLen, char* output, int outputLen, int* reallyReadData);

// Decodes the zero-terminated input into output (outputLen bytes of room),
// or in place when output is null; keeps the caller's noWrongChars.
int decodeBase64Stream(Base64Stream* state, const char* input, char* output, int outputLen,
                       int* reallyReadData);
int decodeBase64(char* input, char* output, int outputLen, int* reallyReadData);

// Number of bytes that the complete groups of the zero-terminated text
// decode to; false when a byte other than Base64 and white space occurs.
bool base64DecodedDataLength(const char* text, unsigned& length);
bool base64DecodedDataLength(const std::string& text, unsigned& length);

} // namespace vardo::utils
