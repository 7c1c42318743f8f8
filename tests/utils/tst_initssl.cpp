/*
 * Checks the process-wide object that sets up OpenSSL: that there is one instance, that set-up
 * leaves no compression methods and no queued errors, and that its locking callback drives the
 * right mutex. The tests share the instance made in initTestCase(), so each must leave the locks
 * free for the next. The callback is called directly with mode numbers, and the effect is then
 * observed from a second thread.
 */
#include "TestMain.h"

#include "InitSSL.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <thread>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_initssl {

using vardo::ssl::InitSSL;
using vardo::tiny::VMutex;

namespace {

// Reaches the protected callback the way the library would.
struct CallbackProbe : InitSSL
{
    using InitSSL::lockingCallback;
};

// The attempt must come from another thread, because the holder could take the lock again and
// would see it as free. A lock obtained here is released at once, and join() makes the result
// visible before it is read.
bool freeForOtherThread(VMutex *m)
{
    bool got = false;
    std::thread t([&] {
        got = m->tryLock();
        if (got)
            m->unlock();
    });
    t.join();
    return got;
}

} // namespace

class TestInitSSL : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this once, before the other tests. The error queue belongs to the thread and is
    // emptied first, so anything found in it later was not there before the set-up.
    void initTestCase()
    {
        ERR_clear_error();
        InitSSL::Factory::initInstance();
    }

    void initialisedOnce()
    {
        InitSSL *ssl = InitSSL::Factory::getInstance();
        QVERIFY(ssl);
        QVERIFY(ssl->isInitialized());
        QCOMPARE(InitSSL::Factory::getInstance(), ssl);
        QVERIFY(ssl->lockCount() >= 1);
        QVERIFY(ssl->lockAt(0));
        // Valid numbers run from 0 to lockCount() - 1; the count itself already gives null.
        QVERIFY(!ssl->lockAt(ssl->lockCount()));
    }

    void noCompressionAndCleanErrorQueue()
    {
        const STACK_OF(SSL_COMP) *methods = SSL_COMP_get_compression_methods();
        // A null list counts as empty, so either form of "no methods" passes.
        QCOMPARE(methods ? sk_SSL_COMP_num(methods) : 0, 0);
        QCOMPARE(ERR_peek_error(), 0ul);
        // The library is usable after the set-up.
        SSL_CTX *ctx = SSL_CTX_new(TLS_client_method());
        QVERIFY(ctx);
        SSL_CTX_free(ctx);
    }

    void outOfRangeLockNumbersAreIgnored_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("offsetFromCount"); // n = count + offset, or -1
        QTest::addColumn<bool>("negative");
        QTest::newRow("lock -1") << 1 << 0 << true;
        QTest::newRow("unlock -1") << 2 << 0 << true;
        // With offset 0 the number equals the count, which is the first one past the end. On the
        // "-1" rows the offset isn't used.
        QTest::newRow("lock count") << 1 << 0 << false;
        QTest::newRow("unlock count") << 2 << 0 << false;
        QTest::newRow("write lock count+5") << 9 << 5 << false;
    }

    void outOfRangeLockNumbersAreIgnored()
    {
        QFETCH(int, mode);
        QFETCH(int, offsetFromCount);
        QFETCH(bool, negative);
        InitSSL *ssl = InitSSL::Factory::getInstance();
        const int n = negative ? -1 : int(ssl->lockCount()) + offsetFromCount;
        CallbackProbe::lockingCallback(mode, n, __FILE__, __LINE__);
        // Looks at all the locks, since a number out of range must not end up at some other entry
        // either.
        for (vardo::uint i = 0; i < ssl->lockCount(); ++i)
            QVERIFY(freeForOtherThread(ssl->lockAt(i)));
    }

    // In each pair the lock mode is odd and carries the bit 1, while the unlock mode carries the
    // bit 2: 5 is 4 + 1 and 6 is 4 + 2, 9 is 8 + 1 and 10 is 8 + 2.
    void lockAndUnlockModes_data()
    {
        QTest::addColumn<int>("lockMode");
        QTest::addColumn<int>("unlockMode");
        QTest::newRow("read 5/6") << 5 << 6;
        QTest::newRow("write 9/10") << 9 << 10;
        QTest::newRow("plain 1/2") << 1 << 2;
    }

    void lockAndUnlockModes()
    {
        QFETCH(int, lockMode);
        QFETCH(int, unlockMode);
        InitSSL *ssl = InitSSL::Factory::getInstance();
        VMutex *m = ssl->lockAt(0);
        CallbackProbe::lockingCallback(lockMode, 0, __FILE__, __LINE__);
        QVERIFY(!freeForOtherThread(m));
        // Nested acquisition by the holder does not block.
        CallbackProbe::lockingCallback(lockMode, 0, __FILE__, __LINE__);
        // Two acquisitions need two releases. After this first one the lock is still held; only
        // the second frees it.
        CallbackProbe::lockingCallback(unlockMode, 0, __FILE__, __LINE__);
        QVERIFY(!freeForOtherThread(m));
        CallbackProbe::lockingCallback(unlockMode, 0, __FILE__, __LINE__);
        QVERIFY(freeForOtherThread(m));
    }

    void readersAndWritersExcludeEachOther()
    {
        InitSSL *ssl = InitSSL::Factory::getInstance();
        VMutex *m = ssl->lockAt(0);
        CallbackProbe::lockingCallback(5, 0, __FILE__, __LINE__); // a reader holds it
        // Starts as true, so the check below passes only if the attempt was really made and
        // refused.
        bool writerGot = true;
        std::thread writer([&] {
            writerGot = m->tryWriteLock();
            if (writerGot)
                m->unlock();
        });
        writer.join();
        QVERIFY(!writerGot);
        CallbackProbe::lockingCallback(6, 0, __FILE__, __LINE__);
        QVERIFY(freeForOtherThread(m));
    }
};

VARDO_TEST_MAIN(TestInitSSL)
} // namespace tst_initssl
#include "tst_initssl.moc"
