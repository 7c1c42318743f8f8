/*
 * Implements a recursive mutex over pthreads, with read and write variants that all end in the
 * same lock. The constructor initialises the platform mutex with a shared recursive attribute, so
 * a thread may lock again while holding it, but must unlock once for each successful lock.
 */
#include "VMutex.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace vardo::tiny {

namespace {

struct RecursiveAttr
{
    pthread_mutexattr_t attr;
    RecursiveAttr()
    {
        pthread_mutexattr_init(&attr);
        pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    }
    ~RecursiveAttr() { pthread_mutexattr_destroy(&attr); }
};

} // namespace

const pthread_mutexattr_t *recursiveMutexAttr()
{
    // The language runs this initialisation once, even when several threads make the first call
    // together.
    static const RecursiveAttr holder;
    return &holder.attr;
}

VMutex::VMutex()
{
    // pthread functions return their error code instead of setting errno, so rc selects the
    // message.
    const int rc = pthread_mutex_init(&mutex, defaultAttributes());
    switch (rc) {
    case 0:
        return;
    case EAGAIN:
        throw std::runtime_error("System resources (other than memory) are unavailable.");
    case ENOMEM:
        throw std::runtime_error("Insufficient memory exists to initialize the mutex.");
    case EINVAL:
        throw std::runtime_error("Wrong attributes for mutex.");
    default:
        throw std::runtime_error(std::string("Cannot initialize the mutex: ") + std::strerror(rc));
    }
}

VMutex::~VMutex()
{
    pthread_mutex_destroy(&mutex);
}

const pthread_mutexattr_t *VMutex::defaultAttributes()
{
    return recursiveMutexAttr();
}

void VMutex::lock()
{
    pthread_mutex_lock(&mutex);
}

bool VMutex::tryLock()
{
    return pthread_mutex_trylock(&mutex) == 0;
}

void VMutex::unlock()
{
    pthread_mutex_unlock(&mutex);
}

void VMutex::readLock()
{
    lock();
}

void VMutex::writeLock()
{
    lock();
}

bool VMutex::tryReadLock()
{
    return tryLock();
}

bool VMutex::tryWriteLock()
{
    return tryLock();
}

void VMutex::uncountedLock()
{
    lock();
}

void VMutex::uncountedUnlock()
{
    unlock();
}

} // namespace vardo::tiny
