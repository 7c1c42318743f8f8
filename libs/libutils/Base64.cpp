/*
 * Holds the table from characters to values and the non-template entry points for Base64. The
 * string forms and the stream decoder pass their work to the header's templates, while the buffer
 * encoder and the length count run loops of their own. Decoding state lives in Base64Stream: count
 * must return to 0 before each group, while noWrongChars carries over and, once false, stays
 * false.
 */
#include "Base64.h"

#include <array>

namespace vardo::utils {

namespace base64 {

namespace {

constexpr std::array<unsigned char, 128> makeTable()
{
    std::array<unsigned char, 128> t{};
    // Entries start as invalid because a zero left in place would read as the letter A.
    for (auto& v : t)
        v = invalid;
    for (unsigned char i = 0; i < 64; ++i)
        t[static_cast<unsigned char>(alphabet[i])] = i;
    t['='] = pad;
    return t;
}

constexpr std::array<unsigned char, 128> table = makeTable();

} // namespace

unsigned char value(unsigned char byte)
{
    return byte < 128 ? table[byte] : invalid;
}

} // namespace base64

bool decodeBase64(const std::string& from, std::string& to)
{
    return decodeBase64(from.begin(), from.end(), to);
}

bool encodeBase64(const std::string& from, std::string& to, bool wrapLine, int lineLen, bool crlf)
{
    return encodeBase64(from.begin(), from.end(), to, wrapLine, lineLen, crlf);
}

int encodeBase64(const char* input, int inputLen, char* output, int outputLen, int* reallyReadData)
{
    constexpr int groupsPerLine = 19;
    int in = 0;
    int out = 0;
    int groups = 0;
    const auto put = [&](unsigned v) { output[out++] = base64::alphabet[v & 63]; };
    const auto room = [&] { return outputLen - out; };

    if (outputLen <= 0 || !output) {
        if (reallyReadData)
            *reallyReadData = 0;
        return 0;
    }
    // The seven bytes are four characters, a possible CR LF and the final zero, so the writes
    // below need no further check.
    while (inputLen - in >= 3 && room() >= 4 + 2 + 1) {
        const auto b0 = static_cast<unsigned char>(input[in]);
        const auto b1 = static_cast<unsigned char>(input[in + 1]);
        const auto b2 = static_cast<unsigned char>(input[in + 2]);
        in += 3;
        put(b0 >> 2);
        put(((b0 & 3) << 4) | (b1 >> 4));
        put(((b1 & 15) << 2) | (b2 >> 6));
        put(b2 & 63);
        if (++groups == groupsPerLine) {
            output[out++] = '\r';
            output[out++] = '\n';
            groups = 0;
        }
    }
    const int rest = inputLen - in;
    // rest is 3 or more when the loop stopped for lack of room; padding then would cut the data
    // short, so the caller must continue from *reallyReadData.
    if (rest > 0 && rest < 3 && room() >= 4 + 2 + 1) {
        const auto b0 = static_cast<unsigned char>(input[in]);
        const auto b1 = rest == 2 ? static_cast<unsigned char>(input[in + 1]) : 0;
        in += rest;
        put(b0 >> 2);
        put(((b0 & 3) << 4) | (b1 >> 4));
        // The single byte "A" (65) gives 16 and 16, thus "QQ", followed by two pads.
        output[out++] = rest == 2 ? base64::alphabet[(b1 & 15) << 2] : '=';
        output[out++] = '=';
    }
    output[out] = '\0';
    if (reallyReadData)
        *reallyReadData = in;
    return out;
}

int decodeBase64Stream(Base64Stream* state, const char* input, char* output, int outputLen,
                       int* reallyReadData)
{
    const char* end = input + std::strlen(input);
    char* out = output;
    char* outEnd = output ? output + (outputLen > 0 ? outputLen : 0) : nullptr;
    if (!output) {
        // In place: the decoded bytes always stay behind the read position.
        out = const_cast<char*>(input);
        // The range includes the input's own zero byte, so even an empty text has room for the
        // terminator. The input must be writable in this mode.
        outEnd = const_cast<char*>(end) + 1;
    }
    // A wrong character clears the caller's flag; nothing sets it again.
    return int(decodeBase64Stream(*state, input, end, out, outEnd, reallyReadData));
}

int decodeBase64(char* input, char* output, int outputLen, int* reallyReadData)
{
    Base64Stream state;
    return decodeBase64Stream(&state, input, output, outputLen, reallyReadData);
}

bool base64DecodedDataLength(const char* text, unsigned& length)
{
    Base64Stream state;
    const char* p = text;
    const char* end = text + std::strlen(text);
    length = 0;
    while (true) {
        state.count = 0;
        if (fillBase64Stream(&state, &p, end) < 4)
            break;
        // Mirrors decodeBase64Group, which omits a byte for each pad in the last two places:
        // "QUJD" counts 3, "QUI=" 2 and "QQ==" 1.
        length += 1 + (static_cast<unsigned char>(state.ch[2]) != base64::pad ? 1 : 0)
                  + (static_cast<unsigned char>(state.ch[3]) != base64::pad ? 1 : 0);
    }
    return state.noWrongChars;
}

bool base64DecodedDataLength(const std::string& text, unsigned& length)
{
    return base64DecodedDataLength(text.c_str(), length);
}

} // namespace vardo::utils
