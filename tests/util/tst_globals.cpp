/*
 * Tests the global accessors for the connection, the windows and the application, which look up
 * objects stored under fixed keys in the shared container kont(). The container does not own these
 * objects, and an accessor returns null once its object is destroyed. An entry is also tied to its
 * type, so a different type or a whole number under the same key does not read as the connection.
 * The last test covers utDynamicCast, including a cast across to a second base.
 */
#include "TestMain.h"

#include "globals_doubles.h"

#include "UtGlobals.h"
#include "UtKontainer.h"

#include <memory>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_globals {

class TestGlobals : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        // The container outlives each test, so entries left here would break the checks for null
        // at the start of the next one. Keys that were never set are simply passed over.
        for (const char *key : {utKontDBConn, utKontFMainWnd, utKontFWindow, utKontFApp})
            kont()->remove(QLatin1String(key));
    }

    void connectionLifecycle()
    {
        QVERIFY(!utDB());
        auto conn = std::make_unique<DBConn>();
        QVERIFY(kont()->saveObject<DBConn>(QLatin1String(utKontDBConn), conn.get()));
        QCOMPARE(utDB(), conn.get());
        // Asked twice on purpose: reading the entry must not use it up.
        QCOMPARE(utDB(), conn.get());
        conn.reset();
        QVERIFY(!utDB());
    }

    void windowsAndApplication()
    {
        QVERIFY(!utMainWnd());
        QVERIFY(!utWnd());
        QVERIFY(!utApp());
        FApplication app;
        auto main = std::make_unique<FMainWindowEx>();
        // The main window takes ownership of its central widget, so this pointer must not be
        // deleted here.
        auto *central = new FWindow;
        main->setCentralWidget(central);
        kont()->saveObject<FApplication>(QLatin1String(utKontFApp), &app);
        kont()->saveObject<FMainWindowEx>(QLatin1String(utKontFMainWnd), main.get());
        kont()->saveObject<FWindow>(QLatin1String(utKontFWindow), central);
        QCOMPARE(utApp(), &app);
        QCOMPARE(utWnd(), central);
        // utMainWnd() returns a plain QWidget pointer, so the window is cast for the comparison,
        // and the next line gets the real type back.
        QCOMPARE(utMainWnd(), static_cast<QWidget *>(main.get()));
        QCOMPARE(qobject_cast<FMainWindowEx *>(utMainWnd()), main.get());
        main.reset(); // deletes the central window too
        QVERIFY(!utMainWnd());
        QVERIFY(!utWnd());
        QCOMPARE(utApp(), &app);
    }

    void handleIsNotAWholeNumber()
    {
        DBConn conn;
        kont()->saveObject<DBConn>(QLatin1String(utKontDBConn), &conn);
        // An object entry is not a number, so the given default of -1 comes back.
        QCOMPARE(kont()->loadInt(QLatin1String(utKontDBConn), QString(), -1), -1);
        QVERIFY(!kont()->loadData(QLatin1String(utKontDBConn)));
        // Another type under the same key does not read as the connection.
        FApplication other;
        kont()->saveObject<FApplication>(QLatin1String(utKontDBConn), &other);
        QVERIFY(!utDB());
        // A whole number written over a handle replaces it.
        kont()->saveObject<DBConn>(QLatin1String(utKontDBConn), &conn);
        // Saving under a key that is in use replaces the entry whatever its kind, so the
        // connection is gone although conn still exists.
        kont()->save(QLatin1String(utKontDBConn), 1);
        QVERIFY(!utDB());
        QVERIFY(kont()->remove(QLatin1String(utKontDBConn)));
        kont()->saveObject<DBConn>(QLatin1String(utKontDBConn), &conn);
        // remove reports success for an object entry just as it did for the number above.
        QVERIFY(kont()->remove(QLatin1String(utKontDBConn)));
        QVERIFY(!utDB());
    }

    void dynamicCast_data()
    {
        QTest::addColumn<int>("kind"); // 0 plain, 1 check, 2 mixed, -1 null
        QTest::addColumn<bool>("asPlain");
        QTest::addColumn<bool>("asCheck");
        QTest::addColumn<bool>("asExtra");
        QTest::newRow("plain row") << 0 << true << false << false;
        QTest::newRow("check row") << 1 << false << true << false;
        // MixedRow can be reached as a CheckRow and also as an Extra, which is a base separate
        // from the row classes.
        QTest::newRow("across to a second base") << 2 << false << true << true;
        QTest::newRow("null") << -1 << false << false << false;
    }
    void dynamicCast()
    {
        QFETCH(int, kind);
        QFETCH(bool, asPlain);
        QFETCH(bool, asCheck);
        QFETCH(bool, asExtra);
        // Stays null for kind -1, so the casts below are also tried on a null pointer.
        std::unique_ptr<BaseRow> row;
        if (kind == 0)
            row = std::make_unique<PlainRow>();
        else if (kind == 1)
            row = std::make_unique<CheckRow>();
        else if (kind == 2)
            row = std::make_unique<MixedRow>();
        BaseRow *base = row.get();
        // Both values of the flag must lead to the same results.
        for (bool flag : {true, false}) {
            QCOMPARE(utDynamicCast<PlainRow *>(base, flag) != nullptr, asPlain);
            QCOMPARE(utDynamicCast<CheckRow *>(base, flag) != nullptr, asCheck);
            Extra *extra = utDynamicCast<Extra *>(base, flag);
            QCOMPARE(extra != nullptr, asExtra);
            if (extra)
                QCOMPARE(extra->tag, 7);
        }
        // Casting to the type it already has returns the same pointer, which for the null row is
        // null.
        QCOMPARE(utDynamicCast<BaseRow *>(base), base);
    }
};

VARDO_TEST_MAIN(TestGlobals)
} // namespace tst_globals
#include "tst_globals.moc"
