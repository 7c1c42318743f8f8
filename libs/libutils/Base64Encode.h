#pragma once

#include <string>

namespace vardo::utils {

// Incremental Base64 encoder: input may arrive in pieces of any size; line
// breaks are counted across calls.
class Base64Encode
{
public:
    Base64Encode();
    Base64Encode(bool folding, unsigned lineLength, std::string eol);
    virtual ~Base64Encode();

    // Replaces to with the encoding of what has arrived so far; the one or
    // two bytes that do not fill a group wait for the next call, unless
    // flush is set, which pads them and starts a new line count.
    virtual bool code(const std::string& from, std::string& to, bool flush);

private:
    std::string inbuf;
    unsigned written = 0;
    unsigned linelen = 76;
    std::string eol = "\r\n";
};

} // namespace vardo::utils
