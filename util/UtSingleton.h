#pragma once

#include <memory>

// A process-wide instance of T, created on first use and destroyed at
// program exit (or by destroyInstance()). T derives from UtSingleton<T>,
// keeps its constructor protected and makes UtSingleton<T> a friend.
// GUI thread only.
template <class T>
class UtSingleton
{
public:
    static T *getInstance()
    {
        std::unique_ptr<T> &p = holder();
        if (!p)
            p.reset(new T);
        return p.get();
    }

    // Destroys the instance; the next getInstance() creates a new one.
    static void destroyInstance() { holder().reset(); }

    static bool hasInstance() { return bool(holder()); }

    virtual ~UtSingleton() = default;

protected:
    UtSingleton() = default;
    UtSingleton(const UtSingleton &) = delete;
    UtSingleton &operator=(const UtSingleton &) = delete;

private:
    static std::unique_ptr<T> &holder()
    {
        static std::unique_ptr<T> p;
        return p;
    }
};
