/*
 * Gathers input in inbuf and hands it to encodeBase64(), whose return value says how many leading
 * bytes to erase; the rest waits for the next call. written carries the line position until a
 * flush resets it.
 */
#include "Base64Encode.h"

#include "Base64.h"

#include <utility>

namespace vardo::utils {

Base64Encode::Base64Encode() = default;

Base64Encode::Base64Encode(bool folding, unsigned lineLength, std::string eol_)
    : linelen(folding ? lineLength : 0)
    , eol(std::move(eol_))
{
}

Base64Encode::~Base64Encode() = default;

bool Base64Encode::code(const std::string& from, std::string& to, bool flush)
{
    inbuf += from;
    const unsigned used = encodeBase64(inbuf.cbegin(), inbuf.cend(), to, linelen > 0, linelen, eol,
                                       written, flush);
    inbuf.erase(0, used);
    if (flush) {
        inbuf.clear();
        written = 0;
    }
    return true;
}

} // namespace vardo::utils
