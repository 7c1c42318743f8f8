#pragma once

#include <string>

namespace vardo::utils {

// Incremental Base64 decoder: a group may be split across calls. Bytes that
// are not Base64 are skipped silently.
class Base64Decode
{
public:
    Base64Decode();
    virtual ~Base64Decode();

    // Replaces to with the bytes decoded from from, continuing the group
    // left from the previous call; flush drops an incomplete group.
    virtual bool code(const std::string& from, std::string& to, bool flush);

    // Collects values into the group buffer; returns how many it holds.
    template <class It>
    int fillBuffer(It* in, It inEnd);

private:
    int count = 0;
    char buffer[4] = {};
};

} // namespace vardo::utils

#include "Base64.h"

template <class It>
int vardo::utils::Base64Decode::fillBuffer(It* in, It inEnd)
{
    while (count < 4 && *in != inEnd) {
        const auto byte = static_cast<unsigned char>(**in);
        ++*in;
        const unsigned char v = base64::value(byte);
        if (v != base64::invalid)
            buffer[count++] = char(v);
    }
    return count;
}
