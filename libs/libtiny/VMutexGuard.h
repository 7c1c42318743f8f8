#pragma once

#include "VMutex.h"

namespace vardo::tiny {

// Scoped locks over a VMutex (never null); the critical section is the
// guard's lifetime. Readers and writers take the same exclusive lock.
class VMutexGuard
{
public:
    explicit VMutexGuard(VMutex *m);
    ~VMutexGuard();
    VMutexGuard(const VMutexGuard &) = delete;
    VMutexGuard &operator=(const VMutexGuard &) = delete;

protected:
    VMutex *mutex;
};

class VMutexReadGuard
{
public:
    explicit VMutexReadGuard(VMutex *m);
    ~VMutexReadGuard();
    VMutexReadGuard(const VMutexReadGuard &) = delete;
    VMutexReadGuard &operator=(const VMutexReadGuard &) = delete;

protected:
    VMutex *mutex;
};

class VMutexWriteGuard
{
public:
    explicit VMutexWriteGuard(VMutex *m);
    ~VMutexWriteGuard();
    VMutexWriteGuard(const VMutexWriteGuard &) = delete;
    VMutexWriteGuard &operator=(const VMutexWriteGuard &) = delete;

protected:
    VMutex *mutex;
};

} // namespace vardo::tiny
