#include "InitSSL.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

namespace vardo::ssl {

namespace {

// Locks the library reports it needs. The library has locked itself since
// its 1.1 series and asks for one; it never calls a locking callback.
constexpr uint libraryLockCount = 1;

} // namespace

InitSSL::InitSSL()
{
    if (OPENSSL_init_ssl(OPENSSL_INIT_LOAD_SSL_STRINGS | OPENSSL_INIT_LOAD_CRYPTO_STRINGS, nullptr)
        != 1)
        return;
    success = true;
    // new[] destroys the mutexes already built when one throws.
    mutexes = new vardo::tiny::VMutex[libraryLockCount];
    numberOfMutexes = libraryLockCount;
    // No compression method is registered: compression under TLS lets an
    // observer learn secrets from the record sizes.
}

InitSSL::~InitSSL()
{
    numberOfMutexes = 0;
    delete[] mutexes;
    mutexes = nullptr;
    // The library releases its own tables at exit.
}

bool InitSSL::isInitialized() const
{
    return success;
}

void InitSSL::cryptoLock(int n)
{
    if (n < 0 || static_cast<uint>(n) >= numberOfMutexes)
        return;
    mutexes[n].lock();
}

void InitSSL::cryptoUnlock(int n)
{
    if (n < 0 || static_cast<uint>(n) >= numberOfMutexes)
        return;
    mutexes[n].unlock();
}

void InitSSL::lockingCallback(int mode, int n, const char *, int)
{
    InitSSL *self = Factory::getInstance();
    if (mode & lockMode)
        self->cryptoLock(n);
    else
        self->cryptoUnlock(n);
}

} // namespace vardo::ssl
