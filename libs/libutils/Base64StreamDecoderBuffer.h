#pragma once

#include "StreamCoderBuffer.h"

namespace vardo::utils {

// Base64 over another stream buffer: bytes written reach the sink encoded
// (folded into lines of `folding` characters when that is above 0); bytes
// read are decoded from the sink.
class Base64StreamDecoderBuffer : public StreamCoderBuffer
{
public:
    Base64StreamDecoderBuffer(std::streambuf* sink, int folding, EndOfLine lineEnd);
    ~Base64StreamDecoderBuffer() override;

    void end() override;

protected:
    int sync() override;
    int_type underflow() override;
    int_type overflow(int_type c) override;

private:
    void writeGroup(int bytes);
    void writeChar(char c);

    int folding;
    int currentLineLength = 0;
    EndOfLine lineEnd;
    char inputBuffer[3] = {};
    char outputBuffer[3] = {};
};

} // namespace vardo::utils
