#pragma once

#include <cstddef>
#include <cstdint>
#include <pthread.h>
#include <sys/types.h>

namespace vardo::tiny {

// The body of a thread.
using ThreadFunction = void (*)(void *);
// The platform's thread handle.
using ThreadHandle = pthread_t;
// Thread and process identifiers.
using ThreadID = std::uint32_t;

struct ThreadAttributes
{
    // Bytes of stack; 0 means the platform's default.
    std::size_t stackSize = 0;
};

inline constexpr ThreadAttributes defaultThreadAttributes{};

// Smallest stack a thread is given when a size is asked for.
inline constexpr std::size_t minimumThreadStack = 16384;

// The stack size createThread asks the platform for: 0 (no attributes at
// all) for 0, otherwise at least the larger of minimumThreadStack and the
// system's own minimum.
std::size_t effectiveStackSize(std::size_t requested);

// Starts startAddress(arglist) on a new thread. With pHandle the handle is
// stored there and the thread must be joined once; without it the thread is
// detached. False when the thread could not be started; nothing is left
// allocated then.
bool createThread(ThreadFunction startAddress, void *arglist, ThreadHandle *pHandle,
                  const ThreadAttributes &ta);

// Joins a thread started with a handle: 0 or the platform's error number.
int waitForThread(ThreadHandle handle);
bool waitForThreadClose(ThreadHandle handle);

// The kernel's identifier of the calling thread; -1 with errno on failure.
pid_t gettid();
ThreadID threadID();
ThreadID processID();

} // namespace vardo::tiny
