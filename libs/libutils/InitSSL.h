#pragma once

#include "SingletonFactory.h"
#include "TinyTypes.h"
#include "VMutex.h"

namespace vardo::ssl {

// One-time set-up of the TLS library for a multi-threaded process, reached
// through Factory. The library locks itself; the lock array and the locking
// callback keep their contract for code that drives them directly.
class InitSSL
{
public:
    using Factory = vardo::utils::SingletonFactory<InitSSL, vardo::utils::DestroyAtExit>;
    friend Factory;

    // Mode bit of the locking callback that asks for the lock.
    static constexpr int lockMode = 1;

    // True once the library has been initialised.
    bool isInitialized() const;

    // The library's locks: their number, and lock n (null outside).
    uint lockCount() const { return numberOfMutexes; }
    vardo::tiny::VMutex *lockAt(uint n) const { return n < numberOfMutexes ? &mutexes[n] : nullptr; }

    InitSSL(const InitSSL &) = delete;
    InitSSL &operator=(const InitSSL &) = delete;

protected:
    InitSSL();
    ~InitSSL();

    // Lock or unlock lock n; a number outside the array is ignored.
    void cryptoLock(int n);
    void cryptoUnlock(int n);
    // The library's locking call: lockMode set locks n, clear unlocks it.
    // Readers and writers take the same exclusive lock.
    static void lockingCallback(int mode, int n, const char *file, int line);

private:
    bool success = false;
    vardo::tiny::VMutex *mutexes = nullptr;
    uint numberOfMutexes = 0;
};

} // namespace vardo::ssl
