#pragma once

#include "VMutex.h"
#include "VMutexGuard.h"

#include <atomic>
#include <cstdlib>

namespace vardo::utils {

// Destruction policies of SingletonFactory.
struct NoDestroy
{
    static constexpr bool allowsUserDestruction = false;
    static void scheduleDestruction(void (*)()) {}
};

struct DestroyAtExit
{
    static constexpr bool allowsUserDestruction = false;
    static void scheduleDestruction(void (*pDestructor)()) { std::atexit(pDestructor); }
};

// Creates the one instance of T on first request, under a guard mutex, and
// hands its destruction to Policy. T may keep its constructor and destructor
// private and befriend the factory.
template<class T, class Policy>
class SingletonFactory
{
public:
    SingletonFactory() = delete;

    // The instance, created on the first call. An exception of T's
    // constructor passes to the caller; a later call tries again.
    static T *getInstance()
    {
        T *p = instance.load(std::memory_order_acquire);
        if (p)
            return p;
        vardo::tiny::VMutexGuard guard(&lock());
        p = instance.load(std::memory_order_relaxed);
        if (!p) {
            p = new T();
            instance.store(p, std::memory_order_release);
            // Registered only once the object is complete. The guard mutex
            // was built before, so at exit the instance goes first.
            Policy::scheduleDestruction(&internalDestroyInstance);
        }
        return p;
    }

    // Forces creation at a chosen moment.
    static void initInstance() { (void)getInstance(); }

    // Whether the instance exists now.
    static bool testInstance() { return instance.load(std::memory_order_acquire) != nullptr; }

private:
    static void internalDestroyInstance()
    {
        vardo::tiny::VMutexGuard guard(&lock());
        delete instance.exchange(nullptr, std::memory_order_acq_rel);
    }

    // Built on first use, so it is valid whatever the order of static
    // initialisation, and destroyed after every exit handler registered
    // later (the instance's destruction among them).
    static vardo::tiny::VMutex &lock()
    {
        static vardo::tiny::VMutex m;
        return m;
    }

    static inline std::atomic<T *> instance{nullptr};
};

} // namespace vardo::utils
