/*
 * Turns Base64 text into bytes one group at a time. buffer and count keep a split group between
 * calls, so one object must serve one stream.
 */
#include "Base64Decode.h"

#include <iterator>

namespace vardo::utils {

Base64Decode::Base64Decode() = default;

Base64Decode::~Base64Decode() = default;

bool Base64Decode::code(const std::string& from, std::string& to, bool flush)
{
    to.clear();
    to.reserve(from.size() / 4 * 3 + 3);
    auto in = from.cbegin();
    auto out = std::back_inserter(to);
    while (fillBuffer(&in, from.cend()) == 4) {
        decodeBase64Group(buffer, out);
        count = 0;
    }
    if (flush)
        count = 0;
    return true;
}

} // namespace vardo::utils
