/*
 * Drives the Advanced section against a simulated server and compares the statements it sends, the
 * rows it leaves and the message boxes it shows. The tests cover how the tabs load, how a queued
 * go-to picks a page, how the Miscellaneous page maps its row to check boxes, and how one Apply
 * runs across several pages. Each test starts from the init() of the shared AdvancedConsole, may
 * change rows or plant failures before the window opens, and then works the widgets as a user
 * would. Statements are compared in order, so a test clears the record when earlier ones would be
 * in the way.
 */
#include "TestMain.h"

#include "AdvancedConsole.h"
#include "DBCtrl.h"
#include "FGotoWindow.h"
#include "ProductInfoWnd.h"
#include "SectionPlaceholderPage.h"
#include "SimEngine.h"
#include "VTabPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_advanced {

namespace {

const QString namesSelect = QStringLiteral("select Name from IpAccessList");
const QString miscSelect =
    QStringLiteral("select ReverseLookup, ShowServerName, HideLocalIP, InsertEnvelopeTo from Misc");
const QString securitySelect = QStringLiteral(
    "select Mode, AuthException, AuthAcl, SslException, SslAcl, DisabledMethods, AllowNTLMForKerberos, "
    "LockoutCount, LockoutResetInterval from Security");
const QString methodsSelect = QStringLiteral("select get_auth_methods()");
const QString directoriesSelect = QStringLiteral(
    "select StoreDir, ArchiveDir, BackupDir, StoreFreeSoftLimit, StoreFreeHardLimit from Directories");

// A go-to action for the section selecting one of its pages.
void advancedQueueSelect(FGotoWindow &queue, const QString &page)
{
    FGotoWindow::EVENT event;
    // The same id that opensWithSevenTabsAndTheFirstPageOnly() expects from
    // AdvancedWnd::windowId().
    event.m_windowId = 12;
    event.m_action = FGotoWindow::SelectTab;
    event.m_message = new FGotoWindow::Message_01_SelectTab(QStringLiteral("m_tab"), page);
    queue.add(event);
}

void advancedType(QLineEdit *edit, const QString &text)
{
    // Selecting everything first lets one Backspace empty the field; with an empty `text` it stays
    // empty, which the refusal test relies on.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

} // namespace

// One simulator, started in initTestCase(), serves the whole class, while init() and cleanup() run
// around each test and each data row. A test may therefore change rows and plant failures without
// tidying up itself.
class TestAdvanced : public QObject
{
    Q_OBJECT

    AdvancedConsole s;

private slots:
    void initTestCase() { QVERIFY(s.start()); }
    void cleanupTestCase() { s.sim.reset(); }
    void init() { s.init(); }
    void cleanup() { s.cleanup(); }

    // ---- The section ----

    void opensWithSevenTabsAndTheFirstPageOnly()
    {
        AdvancedWnd *wnd = s.openAdvanced();
        QVERIFY(wnd);
        QCOMPARE(wnd->windowId(), 12);
        QVERIFY(wnd->isEnabled());
        // Only the group names and the first page's row are asked for; a select of another page
        // here would mean that it loads too early.
        QCOMPARE(s.sent(), (QStringList{namesSelect, miscSelect}));
        const QStringList titles{"Miscellaneous",         "Security Policy", "Store Directory", "Master Authentication",
                                 "HTTP Proxy",            "Update Checker",  "Webmail"};
        const QStringList names{"m_pgMisc",   "m_pgSecurity",      "m_pgStore",  "m_pgMaster",
                                "m_pgHttp",   "m_pgUpdateChecker", "m_pgWebmail"};
        QCOMPARE(wnd->m_tab->objectName(), QStringLiteral("m_tab"));
        QCOMPARE(wnd->m_tab->count(), 7);
        for (int i = 0; i < 7; ++i) {
            QCOMPARE(wnd->m_tab->tabText(i), titles.at(i));
            QCOMPARE(wnd->m_tab->widget(i)->objectName(), names.at(i));
            // Ids go up in steps of a hundred with the tab: 100 for the first page, 700 for the
            // seventh.
            QCOMPARE(wnd->m_tab->page(i)->firstTableId(), 100 * (i + 1));
        }
        QCOMPARE(wnd->m_tab->page(0), wnd->miscPage());
        QCOMPARE(wnd->m_tab->page(1), wnd->securityPage());
        QCOMPARE(wnd->m_tab->page(2), wnd->storePage());
        QCOMPARE(wnd->m_tab->m_options, 6);
        // Starts at 1 because page 0 is the one that loads on opening.
        for (int i = 1; i < 7; ++i)
            QCOMPARE(wnd->m_tab->tabPage(i)->m_pageState, int(VTabPage::NotLoaded));
    }

    void eachPageLoadsOnceWhenFirstShown()
    {
        AdvancedWnd *wnd = s.openAdvanced();
        QVERIFY(wnd);
        // Drops the two selects of the opening, so that the list below holds only what showing the
        // pages sends.
        s.sim->clearStatements();
        // The order is mixed on purpose to show that loading follows the visits and not the tab
        // positions. The second round visits every page again and must add nothing to the list.
        for (int round = 0; round < 2; ++round)
            for (int i : {2, 6, 1, 3, 0, 5, 4})
                QVERIFY(s.show(wnd, i));
        // Read against the visits: page 2 sends the directories, 6 nothing, 1 its row and the
        // methods, 3 the Cluster row, 0 nothing as it was loaded on opening, 5 the five selects
        // from Update to UpdateInfo(), and 4 the HttpProxy row.
        QCOMPARE(s.sent(), (QStringList{directoriesSelect, securitySelect, methodsSelect,
                                        "select BackendModeEnabled, BackendMasterPassword, BackendAcl from Cluster",
                                        "select Enabled, LastCheck, VersionToCheck, DownloadedFile from Update",
                                        "select UpdateGetZRWVersion()", "select UpdateGetWYTVersion()",
                                        "select CurrentTime from Info", "select UpdateInfo()",
                                        "select UseProxy, Address, Port, Authentication, User, Password from HttpProxy"}));
        // The page still to come says so, and has nothing to apply.
        auto *page = qobject_cast<SectionPlaceholderPage *>(wnd->m_tab->widget(6));
        QVERIFY(page);
        QCOMPARE(page->m_lblText->text(), QStringLiteral("This page is not available yet."));
        QCOMPARE(page->m_pageState, int(VTabPage::Loaded));
        QVERIFY(s.ctrl()->isEmpty());
    }

    void goToWaitsForTheGroupNames()
    {
        FGotoWindow queue;
        advancedQueueSelect(queue, QStringLiteral("m_pgStore"));
        // Holding back the names gives the test time to see the window built with the go-to still
        // in the queue.
        s.sim->delayOn(QStringLiteral("from IpAccessList"), 400, 1);
        AdvancedWnd *wnd = s.openAdvanced(false, false);
        QVERIFY(wnd);
        // Built, the names on their way: nothing selected yet.
        QCOMPARE(queue.count(), 1);
        QCOMPARE(wnd->m_tab->currentIndex(), 0);
        // The go-to leaves the queue when it is carried out, so an empty queue is the signal that
        // the tab can be checked.
        QVERIFY(waitUntil([&queue] { return queue.isEmpty(); }));
        QCOMPARE(wnd->m_tab->currentIndex(), 2);
        // Selecting the tab only starts the page's load; its select is looked for after the answer
        // is in.
        QVERIFY(waitUntil([wnd] { return wnd->storePage()->isInitialized(); }));
        QCOMPARE(s.sent().first(), namesSelect);
        QVERIFY(s.sent().contains(directoriesSelect));
    }

    void newVersionLinkOpensTheUpdateChecker()
    {
        SimEngine::UpdateInfo info;
        info.result = 1;
        info.description = QStringLiteral("Version 7");
        s.sim->engine().setUpdateInfo(info);
        FGotoWindow queue;
        QVERIFY(s.console->open());
        auto *infoPage = qobject_cast<ProductInfoWnd *>(s.console->openSection(1000));
        QVERIFY(infoPage);
        QVERIFY(infoPage->isNewVersionAvailable());
        // The test puts nothing into the queue itself: the link alone has to bring up the Advanced
        // section on the right tab, and no go-to may be left over at the end.
        infoPage->slotDownload();
        AdvancedWnd *wnd = nullptr;
        // Until the section has changed, the cast gives null and the condition stays false, so the
        // tab is not touched too early.
        QVERIFY(waitUntil([this, &wnd] {
            wnd = qobject_cast<AdvancedWnd *>(s.console->window()->currentWnd());
            return wnd && wnd->m_tab->currentWidget()->objectName() == QLatin1String("m_pgUpdateChecker");
        }));
        QVERIFY(queue.isEmpty());
    }

    void failedGroupLoadStillStartsThePages()
    {
        FGotoWindow queue;
        advancedQueueSelect(queue, QStringLiteral("m_pgStore"));
        s.sim->failOn(QStringLiteral("from IpAccessList"), 201);
        AdvancedWnd *wnd = s.openAdvanced(false, false);
        QVERIFY(wnd);
        // The first page has to fill itself although the names it would normally follow were
        // refused.
        QVERIFY(waitUntil([wnd] { return wnd->miscPage()->isInitialized(); }));
        QCOMPARE(s.boxes(), 1);
        QVERIFY(wnd->isEnabled());
        QVERIFY(wnd->miscPage()->isEnabled());
        QVERIFY(s.show(wnd, 1));
        QCOMPARE(wnd->securityPage()->m_cboInsecure->currentText(), QStringLiteral("lan"));
        QCOMPARE(wnd->securityPage()->m_cboInsecure->count(), 1); // the stored name alone
        QCOMPARE(wnd->securityPage()->m_cboUnencrypted->count(), 0);
        // The go-to waits in vain.
        QCOMPARE(queue.count(), 1);
        // Page 1 is current because the test showed it above; the go-to would have led to page 2.
        QCOMPARE(wnd->m_tab->currentIndex(), 1);
        QCOMPARE(s.boxes(), 1);
    }

    // ---- Miscellaneous ----

    void miscShowsTheSampleRow()
    {
        AdvancedWnd *wnd = s.openAdvanced();
        QVERIFY(wnd);
        AdvancedMiscWnd *p = wnd->miscPage();
        QVERIFY(p->m_chkReverse->isChecked());
        QVERIFY(!p->m_chkHideName->isChecked()); // ShowServerName 1
        QVERIFY(!p->m_chkHide->isChecked());
        QVERIFY(p->m_chkInsert->isChecked());
        QVERIFY(s.ctrl()->isEmpty());
    }

    void serverNameIsShownInverted_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QString>("written");
        QTest::newRow("shown") << "1" << false << "0";
        QTest::newRow("hidden") << "0" << true << "1";
    }
    // The box says "hide" while the column says "show". A stored 1 gives an unchecked box; the
    // click checks it and writes 0. A stored 0 runs the other way and writes 1.
    void serverNameIsShownInverted()
    {
        QFETCH(QString, stored);
        QFETCH(bool, checked);
        QFETCH(QString, written);
        s.store(QStringLiteral("Misc"), QStringLiteral("ShowServerName"), stored);
        AdvancedWnd *wnd = s.openAdvanced();
        QVERIFY(wnd);
        QCOMPARE(wnd->miscPage()->m_chkHideName->isChecked(), checked);
        wnd->miscPage()->m_chkHideName->click();
        s.apply();
        QCOMPARE(s.changes(), QStringList{QStringLiteral("update Misc set ShowServerName='%1'").arg(written)});
        QCOMPARE(s.stored(QStringLiteral("Misc"), QStringLiteral("ShowServerName")), written);
    }

    void miscSwitchesApplyAndReadBack()
    {
        AdvancedWnd *wnd = s.openAdvanced();
        QVERIFY(wnd);
        AdvancedMiscWnd *p = wnd->miscPage();
        // The sample row holds 1, 1, 0, 1 in column order, so one click on each box has to give 0,
        // 0, 1, 0 in a single update.
        for (QCheckBox *box : {p->m_chkReverse, p->m_chkHideName, p->m_chkHide, p->m_chkInsert})
            box->click();
        s.apply();
        QCOMPARE(s.changes(), QStringList{"update Misc set ReverseLookup='0', ShowServerName='0', HideLocalIP='1', "
                                          "InsertEnvelopeTo='0'"});
        QVERIFY(s.ctrl()->isEmpty());
        // The other areas' columns of the row stay.
        QCOMPARE(s.stored(QStringLiteral("Misc"), QStringLiteral("InternetHostname")), QStringLiteral("mx.example.com"));
        // A new console on the same simulator reads the row afresh, so the checks below see what
        // was stored and not what the old widgets still held.
        s.console->close();
        s.console = std::make_unique<ConsoleOnFixture>(*s.sim);
        wnd = s.openAdvanced();
        QVERIFY(wnd);
        p = wnd->miscPage();
        QVERIFY(!p->m_chkReverse->isChecked());
        QVERIFY(p->m_chkHideName->isChecked());
        QVERIFY(p->m_chkHide->isChecked());
        QVERIFY(!p->m_chkInsert->isChecked());
    }

    // A change is pending only while the value differs from the loaded one; going back to it takes
    // the entry out again instead of adding a second.
    void miscBoxClickedTwiceLeavesNothingPending()
    {
        AdvancedWnd *wnd = s.openAdvanced();
        QVERIFY(wnd);
        wnd->miscPage()->m_chkHide->click();
        QVERIFY(!s.ctrl()->isEmpty());
        wnd->miscPage()->m_chkHide->click();
        QVERIFY(s.ctrl()->isEmpty());
    }

    void miscWithoutRowIsNotFilled()
    {
        QVERIFY(s.sim->engine().clearTable(QStringLiteral("Misc")));
        AdvancedWnd *wnd = s.openAdvanced(false, false);
        QVERIFY(wnd);
        AdvancedMiscWnd *p = wnd->miscPage();
        // Loaded and initialized are two things: without a row the select is answered and the page
        // counts as loaded, but it is never filled. Waiting for isInitialized() here would run out
        // of time.
        QVERIFY(waitUntil([p] { return p->m_pageState == VTabPage::Loaded; }));
        QVERIFY(!p->isInitialized());
        // The box may toggle, but with no row behind it the click must not become an update.
        p->m_chkReverse->click();
        QVERIFY(s.ctrl()->isEmpty());
        s.apply();
        QCOMPARE(s.changes(), QStringList());
    }

    // ---- Apply across the pages ----

    void oneApplySendsEachPageInTabOrder()
    {
        AdvancedWnd *wnd = s.openAdvanced();
        QVERIFY(wnd);
        QVERIFY(s.show(wnd, 2));
        // The later page is edited first, so the expected order can only come from the tabs and
        // not from the order of the edits.
        advancedType(wnd->storePage()->m_edHard, QStringLiteral("400"));
        QVERIFY(s.show(wnd, 0));
        wnd->miscPage()->m_chkHide->click();
        s.apply();
        QCOMPARE(s.changes(), (QStringList{"update Misc set HideLocalIP='1'",
                                           "update Directories set StoreFreeHardLimit='400'"}));
        QVERIFY(s.ctrl()->isEmpty());
        QCOMPARE(s.boxes(), 0);
    }

    void refusalOnAnotherPageShowsItAndSendsNothing()
    {
        AdvancedWnd *wnd = s.openAdvanced();
        QVERIFY(wnd);
        QVERIFY(s.show(wnd, 2));
        advancedType(wnd->storePage()->m_edSoft, QString());
        // Leaves the page with the bad value, so that the refusal has to bring it back.
        QVERIFY(s.show(wnd, 0));
        wnd->miscPage()->m_chkHide->click();
        s.apply();
        QCOMPARE(s.boxTexts(), QStringList{"Invalid Watchdog Soft Limit value has been set."});
        QCOMPARE(wnd->m_tab->currentIndex(), 2);
        // The valid Misc edit is held back as well: all pages are checked before the first update
        // goes out, even though Misc comes before the refusing page.
        QCOMPARE(s.changes(), QStringList());
        QVERIFY(!s.ctrl()->isEmpty());
    }

    void failedUpdateKeepsWhatWasNotSent()
    {
        AdvancedWnd *wnd = s.openAdvanced();
        QVERIFY(wnd);
        QVERIFY(s.show(wnd, 1));
        QVERIFY(s.show(wnd, 2));
        wnd->securityPage()->m_chkAllowNTLM->click();
        advancedType(wnd->storePage()->m_edHard, QStringLiteral("400"));
        // The failure is used up by the first Apply; the second one goes through without anything
        // being lifted.
        s.sim->failOn(QStringLiteral("^update Security"), 203, 0, 1);
        s.sim->clearStatements();
        s.apply();
        QCOMPARE(s.boxes(), 1);
        QVERIFY(!s.boxTexts().first().isEmpty());
        QCOMPARE(s.stored(QStringLiteral("Security"), QStringLiteral("AllowNTLMForKerberos")), QStringLiteral("0"));
        // Security comes before Directories in tab order, so its failure stops the run before the
        // limit is sent and the old 500 stays.
        QCOMPARE(s.stored(QStringLiteral("Directories"), QStringLiteral("StoreFreeHardLimit")), QStringLiteral("500"));
        QVERIFY(!s.ctrl()->isEmpty());
        // Both edits still go out with the next Apply.
        s.sim->clearStatements();
        s.apply();
        QCOMPARE(s.changes(), (QStringList{"update Security set AllowNTLMForKerberos='1'",
                                           "update Directories set StoreFreeHardLimit='400'"}));
        // Boxes are counted over the whole test: still one means that the second Apply raised
        // none.
        QCOMPARE(s.boxes(), 1);
    }
};

VARDO_TEST_MAIN(TestAdvanced)

} // namespace tst_advanced

#include "tst_advanced.moc"
