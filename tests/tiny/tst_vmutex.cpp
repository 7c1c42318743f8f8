/*
 * Checks a recursive mutex wrapper and its scope guards, chiefly by asking from a second thread
 * whether the mutex is free. One helper makes that probe, and most tests end with it to show that
 * locks and unlocks balanced. Two objects at namespace scope exercise the shared attribute and a
 * mutex before main() runs. A counting subclass is driven through a table of operations, each row
 * stating how many calls must arrive at the virtual lock, unlock and try functions.
 */
#include "TestMain.h"

#include "VMutex.h"
#include "VMutexGuard.h"

#include <functional>
#include <thread>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_vmutex {

using namespace vardo::tiny;

namespace {

// True when another thread can take the mutex right now.
bool freeForOtherThread(VMutex &m)
{
    // The probe needs its own thread: the mutex is recursive, so a tryLock() by the holder would
    // succeed and prove nothing. join() comes before the read of got, so the plain bool needs no
    // atomic.
    bool got = false;
    std::thread t([&] {
        got = m.tryLock();
        if (got)
            m.unlock();
    });
    t.join();
    return got;
}

// A raw platform mutex initialised during static initialisation with the
// shared recursive attribute, and locked twice there.
struct StaticUser
{
    pthread_mutex_t raw;
    bool recursiveAtLoad = false;
    StaticUser()
    {
        pthread_mutex_init(&raw, recursiveMutexAttr());
        // The second take is a trylock, so a non-recursive mutex would yield false here instead of
        // hanging the program before main().
        recursiveAtLoad = pthread_mutex_lock(&raw) == 0 && pthread_mutex_trylock(&raw) == 0;
        pthread_mutex_unlock(&raw);
        pthread_mutex_unlock(&raw);
    }
    ~StaticUser() { pthread_mutex_destroy(&raw); }
};
// Built before main(), so recursiveMutexAttr() must already work during static initialisation; the
// test later reads the stored result.
StaticUser staticUser;
VMutex staticMutex;

// Counts what reaches the primitives through the virtual table.
class CountingMutex : public VMutex
{
public:
    int locks = 0;
    int unlocks = 0;
    int tries = 0;
    void lock() override
    {
        ++locks;
        VMutex::lock();
    }
    bool tryLock() override
    {
        ++tries;
        return VMutex::tryLock();
    }
    void unlock() override
    {
        ++unlocks;
        VMutex::unlock();
    }
    void callUncounted()
    {
        // These must land in the overrides too: the "uncounted" row expects one lock and one
        // unlock.
        uncountedLock();
        uncountedUnlock();
    }
};

using MutexOp = std::function<void(CountingMutex &)>;

} // namespace

} // namespace tst_vmutex
// The macro specialises a Qt template and must stand at global scope, so the namespace is closed
// before it and opened again after it. Without it the function type could not be a test data
// column.
Q_DECLARE_METATYPE(tst_vmutex::MutexOp)
namespace tst_vmutex {

class TestVMutex : public QObject
{
    Q_OBJECT

private slots:
    void attributeIsRecursive()
    {
        int kind = -1;
        QCOMPARE(pthread_mutexattr_gettype(recursiveMutexAttr(), &kind), 0);
        QCOMPARE(kind, int(PTHREAD_MUTEX_RECURSIVE));
        // Compares pointers: both functions must hand out the same attribute object.
        QCOMPARE(VMutex::defaultAttributes(), recursiveMutexAttr());
    }

    void usableDuringStaticInitialisation()
    {
        QVERIFY(staticUser.recursiveAtLoad);
        staticMutex.lock();
        staticMutex.lock();
        staticMutex.unlock();
        staticMutex.unlock();
        QVERIFY(freeForOtherThread(staticMutex));
    }

    void recursiveLockingBalances()
    {
        VMutex m;
        m.lock();
        m.lock();
        QVERIFY(m.tryLock()); // the holder may take it again
        m.unlock();
        m.unlock();
        // Three takes less two unlocks leave a depth of one, so other threads are still shut out.
        QVERIFY(!freeForOtherThread(m));
        m.unlock();
        QVERIFY(freeForOtherThread(m));
    }

    void tryLockFromOtherThreadWhileHeld()
    {
        VMutex m;
        m.lock();
        QVERIFY(!freeForOtherThread(m));
        m.unlock();
        QVERIFY(freeForOtherThread(m));
    }

    void guardsHoldForTheirScope()
    {
        VMutex m;
        {
            VMutexGuard g(&m);
            QVERIFY(!freeForOtherThread(m));
            {
                VMutexReadGuard r(&m); // recursive: no self-deadlock
                VMutexWriteGuard w(&m);
                QVERIFY(!freeForOtherThread(m));
            }
            // The two inner guards have each released one level; the outer guard's level remains.
            QVERIFY(!freeForOtherThread(m));
        }
        QVERIFY(freeForOtherThread(m));
    }

    void derivedOperationsReachOverrides_data()
    {
        QTest::addColumn<MutexOp>("op");
        QTest::addColumn<int>("locks");
        QTest::addColumn<int>("unlocks");
        QTest::addColumn<int>("tries");
        QTest::newRow("guard") << MutexOp([](CountingMutex &m) { VMutexGuard g(&m); }) << 1 << 1 << 0;
        QTest::newRow("read guard") << MutexOp([](CountingMutex &m) { VMutexReadGuard g(&m); })
                                    << 1 << 1 << 0;
        QTest::newRow("write guard") << MutexOp([](CountingMutex &m) { VMutexWriteGuard g(&m); })
                                     << 1 << 1 << 0;
        QTest::newRow("readLock") << MutexOp([](CountingMutex &m) {
            m.readLock();
            m.unlock();
        }) << 1 << 1 << 0;
        QTest::newRow("writeLock") << MutexOp([](CountingMutex &m) {
            m.writeLock();
            m.unlock();
        }) << 1 << 1 << 0;
        // A try operation counts under tries and not under locks, and unlocks only after success:
        // 0, 1, 1.
        QTest::newRow("tryReadLock") << MutexOp([](CountingMutex &m) {
            if (m.tryReadLock())
                m.unlock();
        }) << 0 << 1 << 1;
        QTest::newRow("tryWriteLock") << MutexOp([](CountingMutex &m) {
            if (m.tryWriteLock())
                m.unlock();
        }) << 0 << 1 << 1;
        QTest::newRow("uncounted") << MutexOp([](CountingMutex &m) { m.callUncounted(); }) << 1
                                   << 1 << 0;
    }

    void derivedOperationsReachOverrides()
    {
        QFETCH(MutexOp, op);
        QFETCH(int, locks);
        QFETCH(int, unlocks);
        QFETCH(int, tries);
        CountingMutex m;
        op(m);
        QCOMPARE(m.locks, locks);
        QCOMPARE(m.unlocks, unlocks);
        QCOMPARE(m.tries, tries);
        // Comes after the comparisons because the probe itself goes through the overrides and
        // raises tries and unlocks.
        QVERIFY(freeForOtherThread(m));
    }
};

VARDO_TEST_MAIN(TestVMutex)
} // namespace tst_vmutex
#include "tst_vmutex.moc"
