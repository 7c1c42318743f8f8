/*
 * Encodes bytes on their way to the sink and decodes Base64 read back from it, three bytes at a
 * time. The put area holds one group, which overflow() passes to writeGroup() once a further byte
 * arrives. A shorter last group goes out padded through end(), which the destructor also calls, so
 * the sink must outlive this object.
 */
#include "Base64StreamDecoderBuffer.h"

#include "Base64.h"

namespace vardo::utils {

Base64StreamDecoderBuffer::Base64StreamDecoderBuffer(std::streambuf* sink, int folding_,
                                                     EndOfLine lineEnd_)
    : StreamCoderBuffer(sink)
    , folding(folding_)
    , lineEnd(lineEnd_)
{
    setp(outputBuffer, outputBuffer + sizeof outputBuffer);
    setg(inputBuffer, inputBuffer, inputBuffer);
}

Base64StreamDecoderBuffer::~Base64StreamDecoderBuffer()
{
    end();
}

void Base64StreamDecoderBuffer::writeChar(char c)
{
    sinkBuffer->sputc(c);
    if (folding > 0 && ++currentLineLength >= folding) {
        if (lineEnd == CRLF)
            sinkBuffer->sputc('\r');
        sinkBuffer->sputc('\n');
        currentLineLength = 0;
    }
}

// Missing bytes count as zero bits and their characters become '='. The single byte 0x41 gives the
// indexes 16 and 16, so "QQ==" goes out. Resetting the put area empties it, so a second end()
// writes nothing.
void Base64StreamDecoderBuffer::writeGroup(int bytes)
{
    const auto b0 = static_cast<unsigned char>(outputBuffer[0]);
    const auto b1 = bytes > 1 ? static_cast<unsigned char>(outputBuffer[1]) : 0;
    const auto b2 = bytes > 2 ? static_cast<unsigned char>(outputBuffer[2]) : 0;
    writeChar(base64::alphabet[b0 >> 2]);
    writeChar(base64::alphabet[((b0 & 3) << 4) | (b1 >> 4)]);
    writeChar(bytes > 1 ? base64::alphabet[((b1 & 15) << 2) | (b2 >> 6)] : '=');
    writeChar(bytes > 2 ? base64::alphabet[b2 & 63] : '=');
    setp(outputBuffer, outputBuffer + sizeof outputBuffer);
}

Base64StreamDecoderBuffer::int_type Base64StreamDecoderBuffer::overflow(int_type c)
{
    if (pptr() == epptr())
        writeGroup(3);
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

void Base64StreamDecoderBuffer::end()
{
    const int pending = int(pptr() - pbase());
    if (pending > 0)
        writeGroup(pending);
}

int Base64StreamDecoderBuffer::sync()
{
    // A partial group stays in the put area, since writing it now would put padding in the middle
    // of the text.
    return sinkBuffer->pubsync();
}

Base64StreamDecoderBuffer::int_type Base64StreamDecoderBuffer::underflow()
{
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    unsigned char v[4] = {};
    int n = 0;
    while (n < 4) {
        const int_type c = sinkBuffer->sbumpc();
        if (traits_type::eq_int_type(c, traits_type::eof()))
            break;
        const unsigned char value = base64::value(static_cast<unsigned char>(traits_type::to_char_type(c)));
        if (value < 64)
            v[n++] = value;
    }
    // One character carries six bits, too few for a byte, so it is dropped and the input ends.
    if (n < 2)
        return traits_type::eof();
    inputBuffer[0] = char((v[0] << 2) | (v[1] >> 4));
    inputBuffer[1] = char(((v[1] & 15) << 4) | (v[2] >> 2));
    inputBuffer[2] = char(((v[2] & 3) << 6) | v[3]);
    // Three values such as 16, 20 and 8 give two bytes, 0x41 and 0x42.
    const int bytes = n == 2 ? 1 : n == 3 ? 2 : 3;
    setg(inputBuffer, inputBuffer, inputBuffer + bytes);
    return traits_type::to_int_type(*gptr());
}

} // namespace vardo::utils
