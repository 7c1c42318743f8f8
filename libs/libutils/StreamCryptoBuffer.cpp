/*
 * Ciphers written bytes in chunks of at most 512: the write area passes through the owning
 * StreamCrypto into scratch, and from there onto the end of the read area. A full write area or a
 * flush starts that step; a flush or done() then also hands the unread result to the owner's
 * output stream, if one is set. setStream has to come first, because ciphering fails without an
 * owner.
 */
#include "StreamCryptoBuffer.h"

#include "StreamCrypto.h"

#include <cstring>

namespace vardo::crypto {

StreamCryptoBuffer::StreamCryptoBuffer()
{
    getArea.reserve(bsize);
    getBufLen = getArea.capacity();
    setp(putArea.data(), putArea.data() + bsize);
}

StreamCryptoBuffer::~StreamCryptoBuffer() = default;

void StreamCryptoBuffer::setStream(StreamCrypto* owner)
{
    stream = owner;
}

bool StreamCryptoBuffer::cipherData()
{
    if (!stream)
        return false;
    int outLen = 0;
    if (!stream->cipherData(pbase(), int(pptr() - pbase()), scratch, outLen))
        return false;
    setp(putArea.data(), putArea.data() + bsize);
    storeToGetBuffer(scratch, outLen);
    return true;
}

void StreamCryptoBuffer::storeToGetBuffer(const char* data, int len)
{
    if (len <= 0)
        return;
    std::size_t consumed = std::size_t(gptr() - eback());
    const std::size_t unread = std::size_t(egptr() - gptr());
    // Bytes already read are dropped only when the append would otherwise reallocate and more than
    // 16 of them can be reclaimed.
    if (getArea.size() + std::size_t(len) > getArea.capacity() && consumed > 16) {
        std::memmove(getArea.data(), gptr(), unread);
        getArea.resize(unread);
        consumed = 0;
    }
    getArea.insert(getArea.end(), data, data + len);
    getBufLen = getArea.capacity();
    // The insert may have moved the storage, so the read pointers are rebuilt from data().
    setg(getArea.data(), getArea.data() + consumed, getArea.data() + getArea.size());
}

void StreamCryptoBuffer::forward()
{
    if (!stream || !stream->outStream)
        return;
    const std::string data = get();
    stream->outStream->write(data.data(), std::streamsize(data.size()));
}

int StreamCryptoBuffer::sync()
{
    if (!cipherData())
        return -1;
    forward();
    return 0;
}

StreamCryptoBuffer::int_type StreamCryptoBuffer::overflow(int_type c)
{
    if (!cipherData())
        return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

int StreamCryptoBuffer::done()
{
    // Pending bytes must go in before the cipher's final step, which closes the message.
    const int synced = sync();
    bool finalDone = false;
    if (stream && stream->state == StreamCrypto::ST_CRYPT) {
        int outLen = 0;
        finalDone = stream->cipherFinal(scratch, outLen) == 1;
        storeToGetBuffer(scratch, outLen);
        forward();
    }
    return synced == 0 && finalDone ? 0 : -1;
}

std::string StreamCryptoBuffer::get()
{
    std::string result(gptr(), egptr());
    getArea.clear();
    setg(getArea.data(), getArea.data(), getArea.data());
    return result;
}

} // namespace vardo::crypto
