#pragma once

#include <array>
#include <streambuf>
#include <string>
#include <vector>

namespace vardo::crypto {

class StreamCrypto;

// Stream buffer of StreamCrypto: bytes written collect in a fixed 512-byte
// area and are ciphered chunk by chunk; results collect in a read area that
// grows as needed and is read through the stream or taken with get().
class StreamCryptoBuffer : public std::streambuf
{
public:
    static constexpr int bsize = 512;

    StreamCryptoBuffer();
    ~StreamCryptoBuffer() override;

    StreamCryptoBuffer(const StreamCryptoBuffer&) = delete;
    StreamCryptoBuffer& operator=(const StreamCryptoBuffer&) = delete;

    void setStream(StreamCrypto* owner);

    // Ciphers what is pending, runs the cipher's final step and makes the
    // whole result available: 0 on success, -1 on failure.
    int done();

    // All result bytes not yet read; empties the read area.
    std::string get();

protected:
    int sync() override;
    int_type overflow(int_type c) override;

    // Appends ciphered bytes to the read area.
    virtual void storeToGetBuffer(const char* data, int len);
    // Ciphers the bytes of the write area and empties it; false on failure.
    virtual bool cipherData();

private:
    void forward();

    char scratch[bsize + 33]; // one chunk of output: input + block size + 1

    StreamCrypto* stream = nullptr;
    std::array<char, bsize> putArea{};
    std::vector<char> getArea;
    std::size_t getBufLen = 0;
};

} // namespace vardo::crypto
