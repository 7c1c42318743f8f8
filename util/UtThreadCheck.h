#pragma once

// Marks a hand-over between threads that goes through Qt's own locks (a
// posted event, for instance), which the thread checker cannot see because
// Qt is not built for it. No code in normal builds.
//
//   sender:    utThreadRelease(event); QCoreApplication::postEvent(r, event);
//   receiver:  utThreadAcquire(event); ... read the event ...

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void *address);
extern "C" void __tsan_release(void *address);

inline void utThreadRelease(const void *address)
{
    __tsan_release(const_cast<void *>(address));
}

inline void utThreadAcquire(const void *address)
{
    __tsan_acquire(const_cast<void *>(address));
}
#else
inline void utThreadRelease(const void *) {}
inline void utThreadAcquire(const void *) {}
#endif
