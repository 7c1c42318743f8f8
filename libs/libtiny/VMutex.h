#pragma once

#include <pthread.h>

namespace vardo::tiny {

using Mutex = pthread_mutex_t;

// A process-wide recursive mutex attribute. It is built on first use, so it
// is valid in static constructors of any translation unit; code that
// initialises a raw platform mutex may pass it.
const pthread_mutexattr_t *recursiveMutexAttr();

// A recursive mutex. Derived operations and the guards reach lock, tryLock
// and unlock through the virtual table, so an override changes all of them.
// Readers and writers take the same exclusive lock.
class VMutex
{
public:
    // Throws std::runtime_error when the platform refuses the mutex.
    VMutex();
    virtual ~VMutex();

    virtual void lock();
    // False when another thread holds the mutex.
    virtual bool tryLock();
    virtual void unlock();
    virtual void readLock();
    virtual void writeLock();
    virtual bool tryReadLock();
    virtual bool tryWriteLock();

    // The attribute every VMutex is initialised with (recursive).
    static const pthread_mutexattr_t *defaultAttributes();

    VMutex(const VMutex &) = delete;
    VMutex &operator=(const VMutex &) = delete;

protected:
    virtual void uncountedLock();
    virtual void uncountedUnlock();

    Mutex mutex;
};

} // namespace vardo::tiny
