/*
 * Tests an object that runs a slot or a callable once after a delay and starts the delay anew with
 * each request. A recorder notes when it was called, and makeCaller builds the caller over it in
 * either form, so one test body serves both data rows. The tests request calls with callSlot, let
 * the event loop run while they wait and then check what was recorded. Stopping or destroying the
 * caller, or destroying the receiver, before the delay ends must leave no call.
 */
#include "TestMain.h"

#include "UtDelayCaller.h"

#include <QElapsedTimer>
#include <QThread>

#include <memory>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_delaycaller {

namespace {

// Receiver that records when its slot ran, measured from a shared clock.
class CallRecorder : public QObject
{
    Q_OBJECT

public:
    // Only a reference to the clock is kept, so the clock must outlive the recorder and be started
    // before a call arrives.
    explicit CallRecorder(const QElapsedTimer &clock) : m_clock(clock) {}

    // Milliseconds on the shared clock, one entry per call, so the size is the number of calls.
    QList<qint64> calls;

public slots:
    void called() { calls.append(m_clock.elapsed()); }

private:
    const QElapsedTimer &m_clock;
};

} // namespace

class TestDelayCaller : public QObject
{
    Q_OBJECT

    // Builds the caller over the recorder's slot, in either of its two forms.
    std::unique_ptr<UtDelayCaller> makeCaller(bool callable, unsigned int msec, CallRecorder &rec)
    {
        // Both forms use the recorder as receiver. The slot form passes no parent, because the
        // returned unique_ptr is the owner.
        if (callable)
            return std::make_unique<UtDelayCaller>(msec, &rec, [&rec] { rec.called(); });
        return std::make_unique<UtDelayCaller>(msec, &rec, SLOT(called()), nullptr, "delay");
    }

private slots:
    void forms_data()
    {
        // Qt Test finds data by the test's name plus "_data", so each test has a small function
        // that forwards to these two rows.
        QTest::addColumn<bool>("callable");
        QTest::newRow("slot signature") << false;
        QTest::newRow("callable") << true;
    }

    void burstRunsOnceAfterLastRequest_data() { forms_data(); }
    void burstRunsOnceAfterLastRequest()
    {
        QFETCH(bool, callable);
        QElapsedTimer clock;
        clock.start();
        CallRecorder rec(clock);
        // 180 ms is longer than one 100 ms pause but shorter than two. By the third request 200 ms
        // have passed since the first, so a delay counted from the first would already be over.
        auto caller = makeCaller(callable, 180, rec);
        QVERIFY(!caller->isPending());

        // Three requests 100 ms apart. The pauses process no events, so a
        // slow machine cannot let a call slip in between; a caller that did
        // not restart its delay would fire at once after the last request.
        caller->callSlot();
        QThread::msleep(100);
        caller->callSlot();
        QThread::msleep(100);
        caller->callSlot();
        const qint64 last = clock.elapsed();
        QVERIFY(caller->isPending());
        QVERIFY(rec.calls.isEmpty());

        QTRY_COMPARE_WITH_TIMEOUT(rec.calls.size(), 1, 5000);
        // Allows 10 ms less than the delay, for timer inaccuracy and because the clock is read
        // just after the last request.
        QVERIFY2(rec.calls.first() - last >= 170,
                 qPrintable(QStringLiteral("called %1 ms after the last request")
                                .arg(rec.calls.first() - last)));
        QVERIFY(!caller->isPending());
        // Waits more than twice the delay again, so that calls left over from the first two
        // requests would be seen.
        QTest::qWait(400);
        QCOMPARE(rec.calls.size(), 1);
    }

    void separateRequestsRunEach_data() { forms_data(); }
    void separateRequestsRunEach()
    {
        QFETCH(bool, callable);
        QElapsedTimer clock;
        clock.start();
        CallRecorder rec(clock);
        auto caller = makeCaller(callable, 30, rec);
        caller->callSlot();
        QTRY_COMPARE_WITH_TIMEOUT(rec.calls.size(), 1, 5000);
        // Made only after the first call has run; an earlier request would merge with the first
        // into one call.
        caller->callSlot();
        QTRY_COMPARE_WITH_TIMEOUT(rec.calls.size(), 2, 5000);
    }

    void stopBeforeExpiryDropsCall_data() { forms_data(); }
    void stopBeforeExpiryDropsCall()
    {
        QFETCH(bool, callable);
        QElapsedTimer clock;
        clock.start();
        CallRecorder rec(clock);
        auto caller = makeCaller(callable, 100, rec);
        caller->callSlot();
        caller->stopCalling();
        QVERIFY(!caller->isPending());
        // Four times the delay, enough for a call that was not dropped to arrive.
        QTest::qWait(400);
        QVERIFY(rec.calls.isEmpty());
    }

    void stopWhenIdleDoesNothing_data() { forms_data(); }
    void stopWhenIdleDoesNothing()
    {
        QFETCH(bool, callable);
        QElapsedTimer clock;
        clock.start();
        CallRecorder rec(clock);
        auto caller = makeCaller(callable, 30, rec);
        caller->stopCalling();
        QVERIFY(!caller->isPending());
        QTest::qWait(100);
        QVERIFY(rec.calls.isEmpty());
        // Still usable afterwards.
        caller->callSlot();
        QTRY_COMPARE_WITH_TIMEOUT(rec.calls.size(), 1, 5000);
    }

    void destroyedCallerDropsPendingCall_data() { forms_data(); }
    void destroyedCallerDropsPendingCall()
    {
        QFETCH(bool, callable);
        QElapsedTimer clock;
        clock.start();
        CallRecorder rec(clock);
        auto caller = makeCaller(callable, 50, rec);
        caller->callSlot();
        // The recorder stays alive, so a call that outlived its caller would still be recorded.
        caller.reset();
        QTest::qWait(250);
        QVERIFY(rec.calls.isEmpty());
    }

    void destroyedContextGetsNoCall()
    {
        QElapsedTimer clock;
        clock.start();
        auto rec = std::make_unique<CallRecorder>(clock);
        // The recorder is destroyed before the delay ends, so the count lives outside it and the
        // callable touches nothing but this count.
        int calls = 0;
        UtDelayCaller caller(50, rec.get(), [&calls] { ++calls; });
        caller.callSlot();
        rec.reset();
        QTest::qWait(250);
        QCOMPARE(calls, 0);
    }

    void childOfParentWithName()
    {
        QObject parent;
        // Never started, as no call is requested here and the recorder does not read it.
        QElapsedTimer clock;
        CallRecorder rec(clock);
        // The parent owns this caller and deletes it at the end of the test.
        auto *caller = new UtDelayCaller(180, &rec, SLOT(called()), &parent, "treeDelay");
        QCOMPARE(caller->parent(), &parent);
        QCOMPARE(caller->objectName(), QStringLiteral("treeDelay"));
        QCOMPARE(caller->delay(), 180u);
    }
};

VARDO_TEST_MAIN(TestDelayCaller)
} // namespace tst_delaycaller
#include "tst_delaycaller.moc"
