/*
 * Starts and joins POSIX threads and reports thread and process identifiers. createThread packs
 * the function and its argument into a heap record, builds attributes if a stack size was asked
 * for, and passes the record to the thread entry function, which unpacks and frees it. Ownership
 * of the record moves to the new thread just when pthread_create succeeds.
 */
#include "Thread.h"

#include <algorithm>
#include <memory>
#include <new>
#include <sys/syscall.h>
#include <unistd.h>

namespace vardo::tiny {

namespace {

// Start record handed to a new thread, which owns and frees it.
struct ThreadParam
{
    ThreadFunction startAddress;
    void *arglist;
};

void *thread(void *p)
{
    // The record is freed before fn runs, so it does not leak if fn never returns or ends the
    // thread itself.
    std::unique_ptr<ThreadParam> param(static_cast<ThreadParam *>(p));
    const ThreadFunction fn = param->startAddress;
    void *const arg = param->arglist;
    param.reset();
    fn(arg);
    return nullptr;
}

// Owns an initialised attribute object.
struct AttrDeleter
{
    void operator()(pthread_attr_t *a) const
    {
        pthread_attr_destroy(a);
        delete a;
    }
};
using AttrPtr = std::unique_ptr<pthread_attr_t, AttrDeleter>;

// False when the attributes cannot be made; attr stays null for the defaults.
bool prepareThreadAttrs(const ThreadAttributes &ta, AttrPtr &attr)
{
    const std::size_t stack = effectiveStackSize(ta.stackSize);
    if (stack == 0)
        return true;
    auto *raw = new (std::nothrow) pthread_attr_t;
    if (!raw)
        return false;
    if (pthread_attr_init(raw) != 0) {
        delete raw;
        return false;
    }
    attr.reset(raw);
    if (pthread_attr_setstacksize(raw, stack) != 0) {
        attr.reset();
        return false;
    }
    return true;
}

} // namespace

std::size_t effectiveStackSize(std::size_t requested)
{
    if (requested == 0)
        return 0;
    std::size_t minimum = minimumThreadStack;
    const long sysMin = sysconf(_SC_THREAD_STACK_MIN);
    if (sysMin > 0)
        minimum = std::max(minimum, static_cast<std::size_t>(sysMin));
    // With a system minimum of 16384, a request for 1000 gives 16384, and one for 65536 stays as
    // it is.
    return std::max(requested, minimum);
}

bool createThread(ThreadFunction startAddress, void *arglist, ThreadHandle *pHandle,
                  const ThreadAttributes &ta)
{
    std::unique_ptr<ThreadParam> param(new (std::nothrow) ThreadParam{startAddress, arglist});
    if (!param)
        return false;
    AttrPtr attr;
    if (!prepareThreadAttrs(ta, attr))
        return false;
    pthread_t handle;
    // On failure param still frees the record. After success the thread may already have freed it,
    // so param may be released but not dereferenced.
    if (pthread_create(&handle, attr.get(), thread, param.get()) != 0)
        return false;
    param.release(); // the new thread owns it now
    // The new thread may already be running here, so its body cannot count on *pHandle being set.
    if (pHandle)
        *pHandle = handle;
    else
        pthread_detach(handle);
    return true;
}

int waitForThread(ThreadHandle handle)
{
    return pthread_join(handle, nullptr);
}

bool waitForThreadClose(ThreadHandle handle)
{
    return waitForThread(handle) == 0;
}

pid_t gettid()
{
    return static_cast<pid_t>(syscall(SYS_gettid));
}

ThreadID threadID()
{
    return static_cast<ThreadID>(vardo::tiny::gettid());
}

ThreadID processID()
{
    return static_cast<ThreadID>(getpid());
}

} // namespace vardo::tiny
