#pragma once

#include <streambuf>

namespace vardo::utils {

// A stream buffer that codes what passes between its user and another
// stream buffer, the sink.
class StreamCoderBuffer : public std::streambuf
{
public:
    enum EndOfLine { CRLF = 0, LF = 1 };

    explicit StreamCoderBuffer(std::streambuf* sink) : sinkBuffer(sink) {}
    ~StreamCoderBuffer() override = default;

    StreamCoderBuffer(const StreamCoderBuffer&) = delete;
    StreamCoderBuffer& operator=(const StreamCoderBuffer&) = delete;

    // Writes out whatever output is still pending.
    virtual void end() = 0;

protected:
    std::streambuf* sinkBuffer;
};

} // namespace vardo::utils
