/*
 * Each guard locks in its constructor and unlocks in its destructor through the VMutex's virtual
 * methods, so the VMutex must outlive the guard.
 */
#include "VMutexGuard.h"

namespace vardo::tiny {

VMutexGuard::VMutexGuard(VMutex *m) : mutex(m)
{
    mutex->writeLock();
}

VMutexGuard::~VMutexGuard()
{
    mutex->unlock();
}

VMutexReadGuard::VMutexReadGuard(VMutex *m) : mutex(m)
{
    mutex->readLock();
}

VMutexReadGuard::~VMutexReadGuard()
{
    mutex->unlock();
}

VMutexWriteGuard::VMutexWriteGuard(VMutex *m) : mutex(m)
{
    mutex->writeLock();
}

VMutexWriteGuard::~VMutexWriteGuard()
{
    mutex->unlock();
}

} // namespace vardo::tiny
