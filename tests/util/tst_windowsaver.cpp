/*
 * Checks that a window saver stores a top-level window's position, size and maximised state, and
 * brings them back at the next start, using real windows and the program's settings store. The
 * usual path is to build a window with its saver, call load(), perhaps show the window, then
 * compare the window, the saver's remembered values and the stored entries. The static geometry
 * and move decisions are also checked alone with fixed numbers, so those tests do not depend on
 * the screen. All tests share one settings prefix, which is emptied before and after each of them.
 */
#include "TestMain.h"

#include "UtKontainer.h"
#include "UtWindowSaver.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <memory>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_windowsaver {

namespace {

const QString prefix = QStringLiteral("/MainWindow");

// The names passed in bring their own slash: "/x" gives "/MainWindow/x".
QString entry(const char *name)
{
    return prefix + QLatin1String(name);
}

// The answer is the ok flag, not the text read, so it does not matter what the entry holds.
bool hasEntry(const char *name)
{
    bool ok = false;
    kont()->loadStringReg(entry(name), QString(), &ok);
    return ok;
}

// The fallback -12345 is a value no test stores, so a missing entry does not pass for an expected
// number.
int intEntry(const char *name)
{
    return kont()->loadIntReg(entry(name), -12345);
}

// Asked anew at each call, because positions depend on the screen the tests run on. This area can
// start away from (0, 0) when a panel takes up an edge, so expected positions must add its x() and
// y().
QRect available()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Plays the part of an earlier run of the program. Call it before load(), which is where the
// entries are read.
void storeGeometry(int x, int y, int width, int height, bool maximized)
{
    kont()->saveReg(entry("/x"), x);
    kont()->saveReg(entry("/y"), y);
    kont()->saveReg(entry("/width"), width);
    kont()->saveReg(entry("/height"), height);
    kont()->saveReg(entry("/maximized"), maximized);
}

} // namespace

class TestWindowSaver : public QObject
{
    Q_OBJECT

    std::unique_ptr<QWidget> m_window;
    // Not owned here: the window is the saver's parent and deletes it. Set this to null whenever
    // the window goes, or it dangles.
    UtWindowSaver *m_saver = nullptr;

    // Leaves the window hidden and nothing loaded, so each test chooses its own load() call and
    // whether to show the window.
    void makeWindow()
    {
        m_window = std::make_unique<QWidget>();
        m_saver = new UtWindowSaver(m_window.get(), prefix);
    }

    // Lets the window's events arrive and the saver write its entries.
    bool settle()
    {
        // Events must be delivered before the wait. Otherwise no write may be pending yet, and the
        // wait would succeed at once without the saver having seen the change.
        QCoreApplication::processEvents();
        return QTest::qWaitFor([this] { return !m_saver->hasPendingSave(); }, 5000);
    }

private slots:
    // Entries left by an aborted run would turn a first start into a later one, so the test goes
    // on only once "/x" is really gone.
    void init()
    {
        kont()->removeReg(prefix);
        QVERIFY(!hasEntry("/x"));
    }

    void cleanup()
    {
        // The window, and with it the saver, goes before the entries are removed, so nothing is
        // left that could write them again.
        m_window.reset();
        m_saver = nullptr;
        kont()->removeReg(prefix);
    }

    void saverIsNamedChildOfWindow()
    {
        makeWindow();
        QCOMPARE(m_saver->parent(), m_window.get());
        QCOMPARE(m_saver->objectName(), QStringLiteral("UtTopWidgetSaver"));
        QCOMPARE(m_window->findChild<UtWindowSaver *>(QStringLiteral("UtTopWidgetSaver")), m_saver);
    }

    void firstStartIsCentred_data()
    {
        QTest::addColumn<QSize>("size");
        const QRect area = available();
        // The rows are built from the real screen so that each case occurs on any size. In the odd
        // row the spare 3 and 5 pixels halve to offsets of 1 and 2; in the wider row -200 / 2 is
        // raised to 0, so the window starts at the left edge of the area.
        QTest::newRow("smaller than the screen") << QSize(area.width() / 2, area.height() / 3);
        QTest::newRow("odd remainder") << QSize(area.width() - 3, area.height() - 5);
        QTest::newRow("wider than the screen") << QSize(area.width() + 200, area.height() / 2);
        QTest::newRow("taller than the screen") << QSize(area.width() / 2, area.height() + 10);
        QTest::newRow("shell default") << QSize(1053, 790);
    }

    void firstStartIsCentred()
    {
        QFETCH(QSize, size);
        const QRect area = available();
        const QPoint expected(area.x() + std::max(0, (area.width() - size.width()) / 2),
                              area.y() + std::max(0, (area.height() - size.height()) / 2));
        makeWindow();
        m_saver->load(size.width(), size.height());
        QCOMPARE(m_window->size(), size);
        QCOMPARE(m_window->pos(), expected);
        // With no stored entries the window must not come up maximised.
        QVERIFY(!m_saver->rememberedMaximized());
        // Loading alone writes nothing.
        QVERIFY(!hasEntry("/x"));
        QVERIFY(!hasEntry("/width"));
    }

    void centredPosition_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("position");
        // The spare space is halved and rounded down: (1280 - 1053) / 2 = 113 and (1024 - 790) / 2
        // = 117.
        QTest::newRow("1280 by 1024") << QRect(0, 0, 1280, 1024) << QSize(1053, 790)
                                      << QPoint(113, 117);
        // Each axis is limited by itself: the width does not fit, so x is 0, while y is still
        // centred at (768 - 700) / 2 = 34.
        QTest::newRow("narrower than the window") << QRect(0, 0, 1024, 768) << QSize(1053, 700)
                                                  << QPoint(0, 34);
        QTest::newRow("area below a top panel") << QRect(0, 32, 1280, 992) << QSize(480, 360)
                                                << QPoint(400, 32 + 316);
        // A window too large both ways starts at the corner of its own area, here x 1920, not at
        // 0.
        QTest::newRow("second screen") << QRect(1920, 0, 1280, 1024) << QSize(2000, 2000)
                                       << QPoint(1920, 0);
    }

    void centredPosition()
    {
        QFETCH(QRect, area);
        QFETCH(QSize, size);
        QFETCH(QPoint, position);
        QCOMPARE(UtWindowSaver::centredPosition(area, size), position);
    }

    void storedEntriesAreApplied_data()
    {
        QTest::addColumn<bool>("onlyX");
        QTest::newRow("all entries") << false;
        QTest::newRow("only /x") << true;
    }

    void storedEntriesAreApplied()
    {
        QFETCH(bool, onlyX);
        if (onlyX)
            kont()->saveReg(entry("/x"), 42);
        else
            storeGeometry(42, 37, 300, 200, false);
        makeWindow();
        m_saver->load(400, 250);
        const QRect area = available();
        if (onlyX) {
            // A missing entry is replaced by itself: x comes from the store, y is centred for the
            // default height of 250, and the size is the one given to load().
            QCOMPARE(m_window->pos(),
                     QPoint(42, area.y() + std::max(0, (area.height() - 250) / 2)));
            QCOMPARE(m_window->size(), QSize(400, 250));
        } else {
            QCOMPARE(m_window->pos(), QPoint(42, 37));
            QCOMPARE(m_window->size(), QSize(300, 200));
        }
    }

    // The size is cut to the area first, then the position is shifted just far enough for the
    // whole window to fit. For "partly right", 1000 + 800 passes 1400, so x becomes 1400 - 800 =
    // 600. For "only wider", 1600 is cut to 1400, which forces x to 0, while y stays at 40.
    void fittedGeometry_data()
    {
        QTest::addColumn<QRect>("wanted");
        QTest::addColumn<QRect>("fitted");
        const QRect area(0, 0, 1400, 1000);
        QTest::newRow("inside stays") << QRect(100, 50, 800, 600) << QRect(100, 50, 800, 600);
        QTest::newRow("filling the area stays") << area << area;
        QTest::newRow("out at the bottom right") << QRect(173, 105, 1400, 1000) << area;
        QTest::newRow("partly right") << QRect(1000, 100, 800, 600) << QRect(600, 100, 800, 600);
        QTest::newRow("partly above and left") << QRect(-50, -20, 300, 200) << QRect(0, 0, 300, 200);
        QTest::newRow("wholly below") << QRect(-50, 5000, 320, 240) << QRect(0, 760, 320, 240);
        QTest::newRow("wholly right") << QRect(3000, 300, 320, 240) << QRect(1080, 300, 320, 240);
        QTest::newRow("larger than the area")
            << QRect(-10, 40, 2000, 1200) << QRect(0, 0, 1400, 1000);
        QTest::newRow("only wider") << QRect(30, 40, 1600, 300) << QRect(0, 40, 1400, 300);
    }

    void fittedGeometry()
    {
        QFETCH(QRect, wanted);
        QFETCH(QRect, fitted);
        QCOMPARE(UtWindowSaver::fittedGeometry(wanted, QRect(0, 0, 1400, 1000)), fitted);
        // The same on an area that does not start at the origin (a second
        // screen, a panel on the left).
        const QPoint shift(1400, 30);
        // Window and area are shifted together, so the result must shift by the same amount. A
        // calculation that measured from 0 instead of from the area's corner would fail here.
        QCOMPARE(UtWindowSaver::fittedGeometry(wanted.translated(shift), QRect(shift, QSize(1400, 1000))),
                 fitted.translated(shift));
    }

    void storedGeometryComesBackOnTheScreen_data()
    {
        QTest::addColumn<QRect>("stored");
        QTest::addColumn<bool>("inside");
        // This row needs a primary screen whose available area holds the whole rectangle, since it
        // is expected back unchanged.
        QTest::newRow("inside") << QRect(42, 37, 300, 200) << true;
        QTest::newRow("partly outside") << QRect(-50, 100, 320, 240) << false;
        QTest::newRow("wholly outside") << QRect(-50, 5000, 320, 240) << false;
        QTest::newRow("larger than the screen") << QRect(0, 0, 5000, 4000) << false;
    }

    void storedGeometryComesBackOnTheScreen()
    {
        QFETCH(QRect, stored);
        QFETCH(bool, inside);
        storeGeometry(stored.x(), stored.y(), stored.width(), stored.height(), false);
        makeWindow();
        m_saver->load(400, 250);
        const QRect area = available();
        const QRect shown(m_window->pos(), m_window->size());
        QVERIFY2(area.contains(shown), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                      .arg(shown.x()).arg(shown.y())
                                                      .arg(shown.width()).arg(shown.height())));
        // The saver must remember the corrected geometry, not the stored one, or the next save
        // would write the off-screen values back.
        QCOMPARE(QRect(m_saver->rememberedPosition(), m_saver->rememberedSize()), shown);
        if (inside)
            QCOMPARE(shown, stored);
        else
            QCOMPARE(shown, UtWindowSaver::fittedGeometry(stored, area));
    }

    void saveWritesOnlyWhatIsKnown()
    {
        makeWindow();
        // Before load() the saver knows no geometry, so even an explicit save must leave the store
        // empty.
        m_saver->save();
        QVERIFY(!hasEntry("/x"));
        QVERIFY(!hasEntry("/width"));
        QVERIFY(!hasEntry("/maximized"));

        m_saver->load(300, 200);
        m_saver->save();
        QCOMPARE(intEntry("/x"), m_window->pos().x());
        QCOMPARE(intEntry("/y"), m_window->pos().y());
        QCOMPARE(intEntry("/width"), 300);
        QCOMPARE(intEntry("/height"), 200);
        QVERIFY(hasEntry("/maximized"));
        // The fallback is the opposite of the expected value, so a missing entry fails the
        // comparison.
        QCOMPARE(kont()->loadBoolReg(entry("/maximized"), true), false);
    }

    void destroyingSaverWritesNothing()
    {
        makeWindow();
        m_saver->load(300, 200);
        // Deleting a child takes it out of its parent's list, so the window will not delete it a
        // second time. The values from load() were never saved and must be lost with it.
        delete m_saver;
        m_saver = nullptr;
        QVERIFY(!hasEntry("/x"));
        QVERIFY(!hasEntry("/width"));
        QVERIFY(!hasEntry("/maximized"));
        // The window lives on without its saver.
        m_window->move(10, 10);
        QCoreApplication::processEvents();
    }

    void movesAndResizesAreStored()
    {
        makeWindow();
        m_saver->load(300, 200);
        m_saver->showWindow();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // Showing the window causes moves and resizes of its own. They are written out first, so
        // that the checks below see the effect of the later changes.
        QVERIFY(settle());

        m_window->resize(350, 260);
        m_window->move(31, 47);
        QVERIFY(settle());
        QCOMPARE(intEntry("/width"), 350);
        QCOMPARE(intEntry("/height"), 260);
        // Compared with the window's actual position, not with 31 and 47, because the window
        // system may place it elsewhere.
        QCOMPARE(intEntry("/x"), m_window->pos().x());
        QCOMPARE(intEntry("/y"), m_window->pos().y());
        QCOMPARE(m_saver->rememberedPosition(), m_window->pos());
        QCOMPARE(kont()->loadBoolReg(entry("/maximized"), true), false);
    }

    void saveFlushesPendingEntries()
    {
        makeWindow();
        m_saver->load(300, 200);
        m_saver->showWindow();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QVERIFY(settle());
        m_window->move(61, 73);
        // Delivers the move without waiting for the write, unlike settle(), so that save() may
        // meet one still pending.
        QCoreApplication::processEvents();
        // Closing saves at once, whether or not a write is still pending.
        m_saver->save();
        QVERIFY(!m_saver->hasPendingSave());
        QCOMPARE(intEntry("/x"), m_window->pos().x());
        QCOMPARE(intEntry("/y"), m_window->pos().y());
    }

    void maximisedKeepsNormalGeometry()
    {
        makeWindow();
        m_saver->load(40, 50, 300, 200, false);
        m_saver->showWindow();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QVERIFY(settle());
        // Taken from the window after it has settled, since the window system need not honour the
        // 40, 50 given to load().
        const QPoint normalPos = m_window->pos();
        const QSize normalSize = m_window->size();

        m_window->showMaximized();
        QVERIFY(QTest::qWaitFor([this] { return m_window->isMaximized(); }, 5000));
        QVERIFY(settle());
        // The window system moves and resizes a maximised window (a screen
        // change, a panel appearing) without ending the maximised state.
        QMoveEvent move(QPoint(7, 9), m_window->pos());
        // sendEvent() hands the event to the saver's filter without moving the window. In the
        // maximised state neither 7, 9 nor 640 by 480 may replace the normal geometry.
        QCoreApplication::sendEvent(m_window.get(), &move);
        QResizeEvent resize(QSize(640, 480), m_window->size());
        QCoreApplication::sendEvent(m_window.get(), &resize);
        QVERIFY(m_window->isMaximized());
        QVERIFY(settle());
        m_saver->save();
        QCOMPARE(intEntry("/x"), normalPos.x());
        QCOMPARE(intEntry("/y"), normalPos.y());
        QCOMPARE(intEntry("/width"), normalSize.width());
        QCOMPARE(intEntry("/height"), normalSize.height());
        QCOMPARE(kont()->loadBoolReg(entry("/maximized"), false), true);

        // Next start: normal geometry first, then maximised by showWindow().
        cleanupWindowOnly();
        makeWindow();
        // The sizes differ from the stored ones, so falling back on these defaults would show up
        // below.
        m_saver->load(480, 360);
        QCOMPARE(m_window->pos(), normalPos);
        QCOMPARE(m_window->size(), normalSize);
        QVERIFY(m_saver->rememberedMaximized());
        // load() only remembers the maximised state; the window stays hidden and gets its normal
        // geometry until showWindow().
        QVERIFY(!m_window->isVisible());
        m_saver->showWindow();
        QVERIFY(m_window->isMaximized());
        QCOMPARE(m_window->normalGeometry().size(), normalSize);
    }

    void minimisedStoresNothingNew()
    {
        makeWindow();
        m_saver->load(40, 50, 300, 200, false);
        m_saver->showWindow();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QVERIFY(settle());
        // Makes sure the entries exist and are current before the window is minimised, as they are
        // the values to compare with.
        m_saver->save();
        const int x = intEntry("/x");
        const int y = intEntry("/y");

        m_window->showMinimized();
        QVERIFY(QTest::qWaitFor([this] { return m_window->isMinimized(); }, 5000));
        m_window->resize(500, 400);
        m_window->move(77, 88);
        QVERIFY(settle());
        // Resizing or moving can make a platform restore the window. Its new geometry would then
        // rightly be stored, and the comparisons below would mean nothing.
        if (!m_window->isMinimized())
            QSKIP("the platform ended the minimised state");
        m_saver->save();
        QCOMPARE(intEntry("/x"), x);
        QCOMPARE(intEntry("/y"), y);
        QCOMPARE(intEntry("/width"), 300);
        QCOMPARE(intEntry("/height"), 200);
        QCOMPARE(kont()->loadBoolReg(entry("/maximized"), true), false);
    }

    // A maximised or minimised window comes first: its moves are saved without being remembered
    // and leave the flag alone. Otherwise a spontaneous move is swallowed once, which sets the
    // flag, unless the remembered state is maximised. All other moves are remembered. The action
    // travels as int, a type Qt Test can store and print.
    void moveDecision_data()
    {
        QTest::addColumn<bool>("maximizedOrMinimized");
        QTest::addColumn<bool>("spontaneous");
        QTest::addColumn<bool>("rememberedMaximized");
        QTest::addColumn<bool>("passedBefore");
        QTest::addColumn<int>("action");
        QTest::addColumn<bool>("passedAfter");
        const int remember = int(UtWindowSaver::MoveAction::Remember);
        const int saveOnly = int(UtWindowSaver::MoveAction::SaveOnly);
        const int swallow = int(UtWindowSaver::MoveAction::Swallow);
        QTest::newRow("first spontaneous move") << false << true << false << false << swallow << true;
        QTest::newRow("later spontaneous move") << false << true << false << true << remember << true;
        QTest::newRow("own move before any spontaneous")
            << false << false << false << false << remember << false;
        QTest::newRow("spontaneous, remembered maximised")
            << false << true << true << false << remember << false;
        QTest::newRow("maximised or minimised") << true << true << false << false << saveOnly << false;
        QTest::newRow("maximised, own move") << true << false << false << true << saveOnly << true;
    }

    void moveDecision()
    {
        QFETCH(bool, maximizedOrMinimized);
        QFETCH(bool, spontaneous);
        QFETCH(bool, rememberedMaximized);
        QFETCH(bool, passedBefore);
        QFETCH(int, action);
        QFETCH(bool, passedAfter);
        bool passed = passedBefore;
        // The last argument goes in and out: moveAction() reads whether the first spontaneous move
        // has passed and may set it, hence the local copy.
        QCOMPARE(int(UtWindowSaver::moveAction(maximizedOrMinimized, spontaneous,
                                               rememberedMaximized, passed)),
                 action);
        QCOMPARE(passed, passedAfter);
    }

    void swallowedOnlyOncePerProcess()
    {
        // Spontaneous moves sent by hand: at most the first of the process
        // is swallowed (an earlier case may already have used it up).
        makeWindow();
        m_saver->load(40, 50, 300, 200, false);
        int swallowed = 0;
        for (int i = 0; i < 3; ++i) {
            QMoveEvent event(QPoint(100 + i, 100), QPoint(40, 50));
            QSpontaneKeyEvent::setSpontaneous(&event);
            // The filter is called directly because its result is wanted, and because sendEvent()
            // would clear the spontaneous mark. A result of true means the window would never
            // receive the event.
            const bool filtered = m_saver->eventFilter(m_window.get(), &event);
            swallowed += filtered ? 1 : 0;
            // By the second move the one swallow is used up, whether by this loop or by an earlier
            // test, so only the first may be filtered.
            if (i > 0)
                QVERIFY(!filtered);
        }
        QVERIFY(swallowed <= 1);
    }

    void otherObjectsAreNotWatched()
    {
        makeWindow();
        QObject other;
        QMoveEvent event(QPoint(1, 1), QPoint(0, 0));
        // The saver must check which object an event belongs to, so a foreign move is passed on
        // and starts no write.
        QVERIFY(!m_saver->eventFilter(&other, &event));
        QVERIFY(!m_saver->hasPendingSave());
    }

private:
    // Ends the window as a program exit would: unlike cleanup(), it keeps the stored entries for
    // the next window to load.
    void cleanupWindowOnly()
    {
        m_window.reset();
        m_saver = nullptr;
    }
};

// The class has Q_OBJECT in a source file, so its moc output must be included below, after the
// class is complete.
VARDO_TEST_MAIN(TestWindowSaver)
} // namespace tst_windowsaver
#include "tst_windowsaver.moc"
