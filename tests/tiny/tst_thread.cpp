/*
 * Checks the thread helpers of Thread.h: joined and detached threads, stack sizes and identifiers.
 * Bodies get a pointer to a record on the test's stack and write their findings there, so each
 * test must see its thread end before the record goes. Joined threads are awaited by handle; the
 * detached one reports its end through a condition variable, set off by a thread_local destructor.
 */
#include "TestMain.h"

#include "Thread.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <pthread.h>
#include <unistd.h>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_thread {

using namespace vardo::tiny;

namespace {

// Filled by joinedBody in the new thread and read by the test after the wait. A value still at 0
// means the body did not run.
struct JoinedRun
{
    std::atomic<int> value{0};
    std::atomic<ThreadID> tid{0};
};

void joinedBody(void *p)
{
    auto *run = static_cast<JoinedRun *>(p);
    run->tid = threadID();
    run->value = 42;
}

// Signals once the detached thread has ended: thread_local objects are
// destroyed after the thread body and the start record are gone.
struct EndSignal
{
    std::mutex m;
    std::condition_variable cv;
    bool ran = false;
    bool ended = false;
};

struct ThreadEndWatcher
{
    EndSignal *signal = nullptr;
    ~ThreadEndWatcher()
    {
        // A thread that has not set signal ends without reporting.
        if (!signal)
            return;
        std::lock_guard<std::mutex> lock(signal->m);
        signal->ended = true;
        // Notifying under the lock keeps the waiting test, which owns the signal, from going on
        // and destroying it during the call.
        signal->cv.notify_all();
    }
};

// Each thread has its own copy, destroyed when that thread ends.
thread_local ThreadEndWatcher endWatcher;

void detachedBody(void *p)
{
    auto *signal = static_cast<EndSignal *>(p);
    // Using endWatcher here brings this thread's copy to life, and with it the destructor that
    // reports the end.
    endWatcher.signal = signal;
    // Released when the body returns, before the watcher's destructor takes the same mutex.
    std::lock_guard<std::mutex> lock(signal->m);
    signal->ran = true;
}

// Reads the calling thread's stack size through the platform only.
void stackBody(void *p)
{
    pthread_attr_t attr;
    std::size_t size = 0;
    // If the attributes cannot be read, size stays 0, which fails the checks of the callers.
    if (pthread_getattr_np(pthread_self(), &attr) == 0) {
        pthread_attr_getstacksize(&attr, &size);
        pthread_attr_destroy(&attr);
    }
    *static_cast<std::size_t *>(p) = size;
}

// A freshly initialised attribute object carries the platform's default, which a request of zero
// must lead to.
std::size_t defaultStackSize()
{
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    std::size_t size = 0;
    pthread_attr_getstacksize(&attr, &size);
    pthread_attr_destroy(&attr);
    return size;
}

} // namespace

class TestThread : public QObject
{
    Q_OBJECT

private slots:
    void joinedThreadRunsAndIsReleased()
    {
        JoinedRun run;
        ThreadHandle handle{};
        QVERIFY(createThread(joinedBody, &run, &handle, defaultThreadAttributes));
        QCOMPARE(waitForThread(handle), 0);
        QCOMPARE(run.value.load(), 42);
        QVERIFY(run.tid.load() != threadID());
    }

    void waitForThreadCloseReportsSuccess()
    {
        JoinedRun run;
        ThreadHandle handle{};
        QVERIFY(createThread(joinedBody, &run, &handle, ThreadAttributes{65536}));
        QVERIFY(waitForThreadClose(handle));
        QCOMPARE(run.value.load(), 42);
    }

    void detachedThreadEndsOnItsOwn()
    {
        EndSignal signal;
        // A null handle asks for a detached thread, so there is nothing to join.
        QVERIFY(createThread(detachedBody, &signal, nullptr, defaultThreadAttributes));
        std::unique_lock<std::mutex> lock(signal.m);
        // The condition is checked before waiting, so a thread that ended earlier is not missed.
        // The time limit turns a lost signal into a failure instead of a hang.
        QVERIFY(signal.cv.wait_for(lock, std::chrono::seconds(30), [&] { return signal.ended; }));
        QVERIFY(signal.ran);
    }

    void effectiveStackSize_data()
    {
        QTest::addColumn<qulonglong>("requested");
        QTest::addColumn<qulonglong>("atLeast");
        QTest::addColumn<bool>("exact");
        const auto sysMin = static_cast<qulonglong>(sysconf(_SC_THREAD_STACK_MIN));
        // The larger of 16384 and the system's own minimum. With a minimum of 131072, the third
        // row asks for 131071 and must get at least 131072.
        const qulonglong floor = std::max<qulonglong>(16384, sysMin);
        QTest::newRow("zero means defaults") << 0ull << 0ull << true;
        QTest::newRow("tiny raised") << 1000ull << floor << false;
        QTest::newRow("just below floor") << floor - 1 << floor << false;
        QTest::newRow("large kept") << 1048576ull << 1048576ull << true;
    }

    void effectiveStackSize()
    {
        QFETCH(qulonglong, requested);
        QFETCH(qulonglong, atLeast);
        QFETCH(bool, exact);
        // Qualified because this slot hides the function of the same name.
        const auto got = static_cast<qulonglong>(vardo::tiny::effectiveStackSize(requested));
        if (exact)
            QCOMPARE(got, atLeast);
        else
            QVERIFY2(got >= atLeast && got >= 16384, qPrintable(QString::number(got)));
    }

    void stackSizeReadBack_data()
    {
        QTest::addColumn<qulonglong>("requested");
        QTest::addColumn<qulonglong>("atLeast");
        QTest::newRow("1000 raised") << 1000ull << 16384ull;
        QTest::newRow("256 KiB") << 262144ull << 262144ull;
    }

    void stackSizeReadBack()
    {
        QFETCH(qulonglong, requested);
        QFETCH(qulonglong, atLeast);
        std::size_t size = 0;
        ThreadHandle handle{};
        // The size is read inside the new thread, so the request is followed all the way to the
        // real stack: 1000 must arrive as at least 16384.
        QVERIFY(createThread(stackBody, &size, &handle, ThreadAttributes{requested}));
        QCOMPARE(waitForThread(handle), 0);
        QVERIFY2(size >= atLeast, qPrintable(QString::number(size)));
    }

    void zeroStackSizeUsesPlatformDefault()
    {
        std::size_t size = 0;
        ThreadHandle handle{};
        QVERIFY(createThread(stackBody, &size, &handle, defaultThreadAttributes));
        QCOMPARE(waitForThread(handle), 0);
        QCOMPARE(size, defaultStackSize());
    }

    void failedCreationReportsFalse()
    {
        // A stack larger than the address space cannot be set up.
        JoinedRun run;
        ThreadHandle handle{};
        QVERIFY(!createThread(joinedBody, &run, &handle, ThreadAttributes{~std::size_t(0) / 2}));
        // Still 0, so the body did not run. The handle is not waited for, as no thread belongs to
        // it.
        QCOMPARE(run.value.load(), 0);
    }

    void identifiers()
    {
        QCOMPARE(static_cast<pid_t>(processID()), getpid());
        // On the main thread the kernel's thread id is the process id.
        QCOMPARE(vardo::tiny::gettid(), getpid());
        // threadID() is thus the kernel's number for the thread, not the pthread_t value.
        QCOMPARE(static_cast<pid_t>(threadID()), vardo::tiny::gettid());
    }
};

VARDO_TEST_MAIN(TestThread)
} // namespace tst_thread
#include "tst_thread.moc"
