/*
 * Drives the store directory page of the admin console's advanced window with Qt Test and checks
 * what an apply sends to a simulated server. A typical test seeds columns of the Directories
 * table, opens the page, types into its fields, applies, then compares the statements sent, the
 * boxes shown and the value now stored. Seeding comes before opening, because the page is filled
 * from the stored row. The tests share one console object, started once and set up and cleaned up
 * around each test.
 */
#include "TestMain.h"

#include "AdvancedConsole.h"
#include "DBCtrl.h"

#include <QComboBox>
#include <QLineEdit>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_advancedstore {

namespace {

// Replaces the text by key events, so the field handles it as user input, validator included. The
// backspace is what empties the field; typing alone would add to the old text.
void storeType(QLineEdit *edit, const QString &text)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// QComboBox emits activated only for a choice made by the user, not for setCurrentIndex, so the
// signal is sent by hand. Index 0 is MB and index 1 is GB.
void storeChooseUnit(QComboBox *box, int index)
{
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// The closing part of the zero-limit question; hardLimitZeroAsks joins it to the first sentence to
// get the whole text.
const QString wantCorrect = AdvancedConsole::wantCorrect();

} // namespace

// QTest runs the private slots as tests. A slot ending in _data supplies the rows for the slot of
// the same name, which then runs once per row.
class TestAdvancedStore : public QObject
{
    Q_OBJECT

    AdvancedConsole s;
    // Filled in through the pointer that open() passes on, so leave() and any use of the tab
    // widget need an open() first.
    AdvancedWnd *m_wnd = nullptr;

    // The section on the store directory page, loaded.
    AdvancedStoreDirectoryWnd *open() { return s.openOn<AdvancedStoreDirectoryWnd>(2, &m_wnd); }
    // Sets up a column of the stored row. Call it before open(), or the page will already show the
    // earlier value.
    void store(const char *column, const QString &value)
    {
        s.store(QStringLiteral("Directories"), QLatin1String(column), value);
    }
    // Reads back what the server side holds, which shows the result of an apply independently of
    // the statement text.
    QString stored(const char *column) const { return s.stored(QStringLiteral("Directories"), QLatin1String(column)); }
    // Another page current, so that a refusal has to bring this one back.
    void leave()
    {
        m_wnd->m_tab->setCurrentIndex(0);
    }

private slots:
    // A failure here makes QTest skip all the tests, since none can work without a started
    // console.
    void initTestCase() { QVERIFY(s.start()); }
    void cleanupTestCase() { s.sim.reset(); }
    void init() { s.init(); }
    void cleanup() { s.cleanup(); }

    // Pins the sample values that other tests build on: a soft limit of 1 GB (1024 stored) and a
    // hard limit of 500 MB.
    void showsTheSampleRow()
    {
        AdvancedStoreDirectoryWnd *p = open();
        QVERIFY(p);
        QCOMPARE(p->m_edStoreDir->text(), QStringLiteral("/srv/postbay/store"));
        QCOMPARE(p->m_edSoft->text(), QStringLiteral("1"));
        QCOMPARE(p->m_cboUnitsSoft->currentText(), QStringLiteral("GB"));
        QCOMPARE(p->m_edHard->text(), QStringLiteral("500"));
        QCOMPARE(p->m_cboUnitsHard->currentText(), QStringLiteral("MB"));
        QCOMPARE(p->m_cboUnitsSoft->count(), 2);
        QVERIFY(p->m_edSoft->validator());
        QVERIFY(!p->m_warning->pixmap().isNull());
        // Filling the fields must not count as an edit, so nothing is pending right after opening.
        QVERIFY(s.ctrl()->isEmpty());
    }

    // Limits are stored in megabytes. A nonzero multiple of 1024 is shown in GB: 3145728 / 1024 =
    // 3072. 1536 is no whole number of gigabytes and stays in MB, and so does 0, although it
    // divides evenly.
    void limitsShownInTheirUnit_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("unit");
        QTest::newRow("1024") << "1024" << "1" << "GB";
        QTest::newRow("500") << "500" << "500" << "MB";
        QTest::newRow("0") << "0" << "0" << "MB";
        QTest::newRow("1536") << "1536" << "1536" << "MB";
        QTest::newRow("3 TB") << "3145728" << "3072" << "GB";
    }
    void limitsShownInTheirUnit()
    {
        QFETCH(QString, stored);
        QFETCH(QString, text);
        QFETCH(QString, unit);
        store("StoreFreeHardLimit", stored);
        AdvancedStoreDirectoryWnd *p = open();
        QVERIFY(p);
        QCOMPARE(p->m_edHard->text(), text);
        QCOMPARE(p->m_cboUnitsHard->currentText(), unit);
    }

    // The sample soft limit is shown in GB, so typing 2 gives 2 * 1024 = 2048. The untouched hard
    // limit must not appear in the statement.
    void gigabytesAreWrittenAsMegabytes()
    {
        AdvancedStoreDirectoryWnd *p = open();
        QVERIFY(p);
        storeType(p->m_edSoft, QStringLiteral("2"));
        s.apply();
        QCOMPARE(s.changes(), QStringList{"update Directories set StoreFreeSoftLimit='2048'"});
        QCOMPARE(stored("StoreFreeSoftLimit"), QStringLiteral("2048"));
    }

    // The number stays when the unit changes.
    void unitSwitchKeepsTheNumber()
    {
        // 4096 stays above the hard limit whether that is read as 1 GB (1024) or 1 MB (1), so the
        // order check cannot interfere.
        store("StoreFreeSoftLimit", QStringLiteral("4096"));
        store("StoreFreeHardLimit", QStringLiteral("1024"));
        AdvancedStoreDirectoryWnd *p = open();
        QVERIFY(p);
        QCOMPARE(p->m_edHard->text(), QStringLiteral("1"));
        storeChooseUnit(p->m_cboUnitsHard, 0);
        QCOMPARE(p->m_edHard->text(), QStringLiteral("1"));
        s.apply();
        QCOMPARE(s.changes(), QStringList{"update Directories set StoreFreeHardLimit='1'"});
        QCOMPARE(s.boxes(), 0);
    }

    // The soft limit must be strictly higher, so equal values are refused, and two zeros get the
    // order warning rather than the question about a zero hard limit. softFocused tells which
    // field has to receive the focus.
    void refusedLimits_data()
    {
        QTest::addColumn<QString>("soft");
        QTest::addColumn<QString>("hard");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<bool>("softFocused");
        const QString order = QStringLiteral("Watchdog Soft Limit must be higher than Watchdog Hard Limit.");
        QTest::newRow("equal") << "100" << "100" << order << true;
        QTest::newRow("soft below hard") << "99" << "100" << order << true;
        QTest::newRow("both 0") << "0" << "0" << order << true;
        QTest::newRow("soft empty") << "" << "100" << "Invalid Watchdog Soft Limit value has been set." << true;
        QTest::newRow("soft negative") << "-1" << "0" << "Invalid Watchdog Soft Limit value has been set." << true;
        QTest::newRow("hard empty") << "100" << "" << "Invalid Watchdog Hard Limit value has been set." << false;
        QTest::newRow("hard not a number") << "100" << "1e3" << "Invalid Watchdog Hard Limit value has been set."
                                           << false;
        // The number is 2^54 + 1. Times 1024 it is 2^64 + 1024, which would wrap to 1024 in 64
        // bits and pass as a valid limit above 100, so the range has to be checked before
        // multiplying.
        QTest::newRow("soft beyond the megabyte range")
            << "18014398509481985" << "100" << "Invalid Watchdog Soft Limit value has been set." << true;
    }
    void refusedLimits()
    {
        QFETCH(QString, soft);
        QFETCH(QString, hard);
        QFETCH(QString, warning);
        QFETCH(bool, softFocused);
        AdvancedStoreDirectoryWnd *p = open();
        QVERIFY(p);
        // Typed in megabytes; the soft limit of the last row in gigabytes.
        storeChooseUnit(p->m_cboUnitsSoft, soft.size() > 10 ? 1 : 0);
        // setText keeps text that the validator would turn away from the keyboard, so values such
        // as "-1" and "1e3" reach the check made on apply.
        p->m_edSoft->setText(soft);
        p->m_edHard->setText(hard);
        leave();
        s.apply();
        QCOMPARE(s.boxTexts(), QStringList{warning});
        QCOMPARE(m_wnd->m_tab->currentIndex(), 2);
        // focusWidget() gives the page's own last focused child, which does not depend on the
        // window being active.
        QCOMPARE(p->focusWidget(), softFocused ? p->m_edSoft : p->m_edHard);
        QCOMPARE(s.changes(), QStringList());
        // A refusal sends nothing but keeps the edits pending, so the user can correct them and
        // apply again.
        QVERIFY(!s.ctrl()->isEmpty());
    }

    // Yes means going back to correct the value: the page returns and nothing is sent. No accepts
    // the zero, and the second apply sends both limits in one statement.
    void hardLimitZeroAsks()
    {
        AdvancedStoreDirectoryWnd *p = open();
        QVERIFY(p);
        storeChooseUnit(p->m_cboUnitsSoft, 0);
        storeType(p->m_edSoft, QStringLiteral("200"));
        storeType(p->m_edHard, QStringLiteral("0"));
        leave();
        // The answer has to be in place before apply(), because the box opens during that call.
        s.boxAnswers = {QMessageBox::Yes};
        s.apply();
        QCOMPARE(s.boxTexts(), QStringList{"Hard Watchdog limit shouldn't be set to 0." + wantCorrect});
        QCOMPARE(m_wnd->m_tab->currentIndex(), 2);
        QCOMPARE(p->focusWidget(), p->m_edHard);
        QCOMPARE(s.changes(), QStringList());
        s.boxAnswers = {QMessageBox::No};
        s.apply();
        QCOMPARE(s.changes(),
                 QStringList{"update Directories set StoreFreeSoftLimit='200', StoreFreeHardLimit='0'"});
    }

    // Paths are compared after trailing and doubled separators are dropped. A directory inside the
    // archive is a different path, and letter case counts on this server. An empty warning marks a
    // row that must be accepted.
    void storeDirectoryClashes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("warning");
        const QString archive = QStringLiteral("Store directory cannot be same as the archive directory!");
        const QString backup = QStringLiteral("Store directory cannot be same as the backup directory!");
        QTest::newRow("archive") << "/srv/postbay/archive" << archive;
        QTest::newRow("archive, trailing separator") << "/srv/postbay/archive/" << archive;
        QTest::newRow("archive, doubled separator") << "/srv//postbay/archive" << archive;
        QTest::newRow("backup") << "/srv/postbay/backup" << backup;
        QTest::newRow("inside the archive") << "/srv/postbay/archive/store" << QString();
        QTest::newRow("other letter case") << "/srv/postbay/Archive" << QString();
    }
    void storeDirectoryClashes()
    {
        QFETCH(QString, typed);
        QFETCH(QString, warning);
        AdvancedStoreDirectoryWnd *p = open();
        QVERIFY(p);
        storeType(p->m_edStoreDir, typed);
        leave();
        s.apply();
        if (warning.isEmpty()) {
            QCOMPARE(s.boxes(), 0);
            QCOMPARE(stored("StoreDir"), typed);
            return;
        }
        QCOMPARE(s.boxTexts(), QStringList{warning});
        QCOMPARE(m_wnd->m_tab->currentIndex(), 2);
        QCOMPARE(s.changes(), QStringList());
    }

    // A Windows server's paths: either separator, letter case ignored.
    void windowsServerComparesItsWay()
    {
        // Set before open(), as the separators shown in the page depend on the server's system.
        QVERIFY(s.sim->setInfo(QStringLiteral("OsCode"), QStringLiteral("0")));
        store("ArchiveDir", QStringLiteral("c:/store/"));
        AdvancedStoreDirectoryWnd *p = open();
        QVERIFY(p);
        // Shown in the server's separators; not written while untouched.
        QCOMPARE(p->m_edStoreDir->text(), QStringLiteral("\\srv\\postbay\\store"));
        storeType(p->m_edHard, QStringLiteral("400"));
        s.apply();
        QCOMPARE(s.changes(), QStringList{"update Directories set StoreFreeHardLimit='400'"});
        QCOMPARE(stored("StoreDir"), QStringLiteral("/srv/postbay/store"));
        // Differs from the stored "c:/store/" in separators, letter case and the trailing
        // separator, and must still count as the same directory.
        storeType(p->m_edStoreDir, QStringLiteral("C:\\Store"));
        s.apply();
        QCOMPARE(s.boxTexts(), QStringList{"Store directory cannot be same as the archive directory!"});
        QVERIFY(s.sim->resetInfo());
    }

    // The fill's own separator conversion is no edit.
    void convertedPathIsWrittenOnlyWhenTyped()
    {
        store("StoreDir", QStringLiteral("\\srv\\postbay\\store"));
        AdvancedStoreDirectoryWnd *p = open();
        QVERIFY(p);
        QCOMPARE(p->m_edStoreDir->text(), QStringLiteral("/srv/postbay/store"));
        storeType(p->m_edHard, QStringLiteral("400"));
        // Typed away and back: still the stored path.
        storeType(p->m_edStoreDir, QStringLiteral("/srv/postbay/other"));
        // The typed text equals what the fill displayed, so the path counts as unchanged and the
        // stored backslashes survive.
        storeType(p->m_edStoreDir, QStringLiteral("/srv/postbay/store"));
        s.apply();
        QCOMPARE(s.changes(), QStringList{"update Directories set StoreFreeHardLimit='400'"});
        QCOMPARE(stored("StoreDir"), QStringLiteral("\\srv\\postbay\\store"));
        storeType(p->m_edStoreDir, QStringLiteral("/srv/postbay/other"));
        s.apply();
        QCOMPARE(stored("StoreDir"), QStringLiteral("/srv/postbay/other"));
    }

    // After an apply the path the server holds is the one compared with:
    // the fill's path typed back is written as typed.
    void pathTypedBackAfterApplyIsWrittenAsTyped()
    {
        store("StoreDir", QStringLiteral("\\srv\\postbay\\store"));
        AdvancedStoreDirectoryWnd *p = open();
        QVERIFY(p);
        storeType(p->m_edStoreDir, QStringLiteral("/srv/postbay/other"));
        s.apply();
        QCOMPARE(stored("StoreDir"), QStringLiteral("/srv/postbay/other"));
        // This was the displayed text at the fill, but the server now holds /srv/postbay/other, so
        // it is a real change and is written with forward slashes.
        storeType(p->m_edStoreDir, QStringLiteral("/srv/postbay/store"));
        s.apply();
        QCOMPARE(s.boxes(), 0);
        QCOMPARE(stored("StoreDir"), QStringLiteral("/srv/postbay/store"));
        // Drops the statements of the two applies, so the last check sees just what is sent after
        // the reset.
        s.sim->clearStatements();
        s.reset();
        QCOMPARE(p->m_edStoreDir->text(), QStringLiteral("/srv/postbay/store"));
        s.apply();
        QCOMPARE(s.changes(), QStringList());
    }

    // Stored limits the page would refuse do not block the other pages
    // while the page is untouched; once edited it refuses them.
    void untouchedPageLetsOtherPagesApply()
    {
        // A soft limit of 100 below a hard limit of 500 breaks the order rule from the start.
        store("StoreFreeSoftLimit", QStringLiteral("100"));
        store("StoreFreeHardLimit", QStringLiteral("500"));
        AdvancedStoreDirectoryWnd *p = open();
        QVERIFY(p);
        leave();
        m_wnd->miscPage()->m_chkHide->click();
        s.apply();
        QCOMPARE(s.boxes(), 0);
        QCOMPARE(s.changes(), QStringList{"update Misc set HideLocalIP='1'"});
        // Editing the path alone is enough to have the whole page checked, the untouched limits
        // included.
        storeType(p->m_edStoreDir, QStringLiteral("/data"));
        leave();
        s.apply();
        QCOMPARE(s.boxTexts(), QStringList{"Watchdog Soft Limit must be higher than Watchdog Hard Limit."});
        QCOMPARE(m_wnd->m_tab->currentIndex(), 2);
    }

    void resetRefillsTheUnits()
    {
        AdvancedStoreDirectoryWnd *p = open();
        QVERIFY(p);
        // The number stays "1" when the unit changes, so the reset must restore the unit too;
        // otherwise 1 GB would turn into 1 MB unnoticed.
        storeChooseUnit(p->m_cboUnitsSoft, 0);
        storeType(p->m_edStoreDir, QStringLiteral("/data"));
        s.reset();
        QVERIFY(s.ctrl()->isEmpty());
        QCOMPARE(p->m_cboUnitsSoft->currentText(), QStringLiteral("GB"));
        QCOMPARE(p->m_edSoft->text(), QStringLiteral("1"));
        QCOMPARE(p->m_edStoreDir->text(), QStringLiteral("/srv/postbay/store"));
        // After a reset the page is untouched: a stored oddity passes.
        m_wnd->m_tab->setCurrentIndex(0);
        m_wnd->miscPage()->m_chkHide->click();
        s.apply();
        QCOMPARE(s.boxes(), 0);
    }
};

// The class with Q_OBJECT is defined in a source file, so the matching .moc file has to be
// included after it.
VARDO_TEST_MAIN(TestAdvancedStore)

} // namespace tst_advancedstore

#include "tst_advancedstore.moc"
