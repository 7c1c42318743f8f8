/*
 * Checks that the two kinds of cursor guard put the wait cursor on Qt's application-wide override
 * stack and take off one entry each. The cases build guards with makeGuard, look at the top of the
 * stack with waitCursorShown and destroy the guards in different orders. The stack outlives each
 * case, so init insists that it is empty and cleanup drains it. The static show and restore pairs
 * get the same treatment without a guard object.
 */
#include "TestMain.h"

#include "UtCursorAppStart.h"
#include "UtCursorWait.h"

#include <QCursor>
#include <QGuiApplication>

#include <memory>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_cursorwait {

namespace {

// A guard of either kind behind one owner, so that tables can mix them.
struct Guard
{
    // makeGuard sets one of the two pointers and leaves the other null. Assigning an empty Guard
    // destroys whichever is set, which lets a test end a guard at a chosen moment.
    std::unique_ptr<UtCursorWait> wait;
    std::unique_ptr<UtCursorAppStart> appStart;
};

Guard makeGuard(bool appStart)
{
    Guard g;
    if (appStart)
        g.appStart = std::make_unique<UtCursorAppStart>();
    else
        g.wait = std::make_unique<UtCursorWait>();
    return g;
}

bool waitCursorShown()
{
    // Only the top entry is visible here and it is null on an empty stack. One entry and two look
    // the same, so the tests learn the depth by removing entries and looking again.
    const QCursor *c = QGuiApplication::overrideCursor();
    return c && c->shape() == Qt::WaitCursor;
}

} // namespace

class TestCursorWait : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(!QGuiApplication::overrideCursor()); }
    void cleanup()
    {
        // Leave no cursor behind for the next case, even after a failure.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }

    void nestedGuards_data()
    {
        QTest::addColumn<bool>("firstIsAppStart");
        QTest::addColumn<bool>("secondIsAppStart");
        QTest::addColumn<bool>("destroyFirstFirst");
        QTest::newRow("two waits, first gone first") << false << false << true;
        QTest::newRow("two waits, second gone first") << false << false << false;
        QTest::newRow("app start then wait, app start gone first") << true << false << true;
        QTest::newRow("app start then wait, wait gone first") << true << false << false;
        QTest::newRow("wait then app start, wait gone first") << false << true << true;
    }

    void nestedGuards()
    {
        QFETCH(bool, firstIsAppStart);
        QFETCH(bool, secondIsAppStart);
        QFETCH(bool, destroyFirstFirst);

        Guard first = makeGuard(firstIsAppStart);
        QVERIFY(waitCursorShown());
        Guard second = makeGuard(secondIsAppStart);
        QVERIFY(waitCursorShown());

        if (destroyFirstFirst)
            first = {};
        else
            second = {};
        // One entry left: the wait cursor stays until the other guard goes.
        QVERIFY(waitCursorShown());

        // One of the two is already empty and assigning to it again changes nothing, so these
        // lines serve both orders.
        first = {};
        second = {};
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void guardThroughBasePointer()
    {
        struct Derived : UtCursorWait
        {
        };
        // The deletion goes through a pointer to the base, which is well defined for a Derived
        // object only with a virtual base destructor.
        std::unique_ptr<UtCursorWait> guard = std::make_unique<Derived>();
        QVERIFY(waitCursorShown());
        guard.reset();
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void staticPairs_data()
    {
        QTest::addColumn<bool>("appStart");
        QTest::newRow("UtCursorWait") << false;
        QTest::newRow("UtCursorAppStart") << true;
    }

    void staticPairs()
    {
        QFETCH(bool, appStart);
        const auto show = appStart ? &UtCursorAppStart::show : &UtCursorWait::show;
        const auto restore = appStart ? &UtCursorAppStart::restore : &UtCursorWait::restore;
        show();
        QVERIFY(waitCursorShown());
        // Calls must balance: after show, show, restore one entry is left, and the second restore
        // empties the stack.
        show();
        restore();
        QVERIFY(waitCursorShown());
        restore();
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void appStartCursorIsSharedWaitCursor()
    {
        // Equal addresses mean that both calls return a reference to one object.
        QCOMPARE(&UtCursorAppStart::cursor(), &UtCursorAppStart::cursor());
        QCOMPARE(UtCursorAppStart::cursor().shape(), Qt::WaitCursor);
    }
};

VARDO_TEST_MAIN(TestCursorWait)
} // namespace tst_cursorwait
#include "tst_cursorwait.moc"
