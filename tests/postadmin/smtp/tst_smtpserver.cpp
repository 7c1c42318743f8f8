/*
 * Drives the SMTP server section of the administration console against a simulated server and
 * compares two things: what the widgets show and which statements reach the server. A typical test
 * stores column values first, opens the window or one of its pages, edits widgets, calls apply,
 * and then reads the change statements and the stored columns. One console object serves the whole
 * run and is set up and cleaned again around each test and data row, so values must be stored
 * after that setup and before the page under test loads. Pages load when first shown, which is why
 * tests show a page by its tab index before editing it. Statement texts are compared word for
 * word, including column order, so a changed select or update in a page needs the matching change
 * here.
 */
#include "TestMain.h"

#include "DeliveryQueueOptionsWnd.h"
#include "DeliveryQueueSmtpWnd.h"
#include "ListLookup.h"
#include "SmtpConsole.h"
#include "SimSamplePopulation.h"
#include "SmtpServerSecurityWnd.h"
#include "VpbLangList.h"
#include "VpbUtCombo.h"
#include "VpbUtUnits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QValidator>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_smtpserver {

// The private helpers above the slots section are not run as tests, while a private slot is, apart
// from the four fixture slots and the ones ending in _data. A _data slot fills the table for the
// test of the same name, which then runs once for each row.
class TestSmtpServer : public QObject
{
    Q_OBJECT

    SmtpConsole s;

    // These two selects are what opening the window sends: the group names first, then the row of
    // the relay page. Tests use them both to prove that a load happened and to prove that it did
    // not.
    static inline const QString namesSelect = QStringLiteral("select Name from IpAccessList");
    static inline const QString relaySelect =
        QStringLiteral("select Enabled, AllowAcl, AllowAuth, AllowPop3BeforeSmtp, Pop3BeforeSmtpTimeout from Antispam");

    // Short access to the relay page, which is tab 0 and the one loaded when the window opens. The
    // other pages are shown first through SmtpConsole::show or openDelivery and openQueue.
    static SmtpServerRelayWnd *relay(SmtpServerWnd *wnd) { return wnd->relayPage(); }
    // Replaces the text of an edit the way the administrator does.
    static void type(QLineEdit *edit, const QString &text)
    {
        // Selecting the whole text first makes the one Backspace clear it. Typing an empty text
        // then leaves the edit empty, which the "cleared" password row relies on.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        // Keys pass through the validator of the edit and emit textEdited, while setText does
        // neither. Use this helper when a test is about what can be typed, and setText to put in a
        // value the keys would not allow.
        QTest::keyClicks(edit, text);
    }
    // Chooses an item of a combo the way the administrator does.
    static void choose(QComboBox *box, int index)
    {
        box->setCurrentIndex(index);
        // QComboBox emits activated only when the user picks an item, so setCurrentIndex alone
        // would not reach a slot bound to it. Emitting it here also covers picking the item that
        // is already current, where setCurrentIndex changes nothing and emits nothing.
        emit box->activated(index);
    }
    // The section with the SMTP Delivery or Queue Options page shown.
    DeliveryQueueSmtpWnd *openDelivery(SmtpServerWnd **window = nullptr)
    {
        // Failure is reported as a null pointer because QVERIFY ends in a plain return and cannot
        // stand in a function that returns a value. Each caller therefore checks the result with
        // QVERIFY before using it, and passes the window argument only when it also needs the
        // tabs.
        SmtpServerWnd *wnd = s.open();
        if (!wnd || !SmtpConsole::show(wnd, 2))
            return nullptr;
        if (window)
            *window = wnd;
        return wnd->deliveryPage();
    }
    DeliveryQueueOptionsWnd *openQueue(SmtpServerWnd **window = nullptr)
    {
        // Same pattern as openDelivery, with tab 3. Showing the page is what triggers its load, so
        // values for the queue page must be stored before this call.
        SmtpServerWnd *wnd = s.open();
        if (!wnd || !SmtpConsole::show(wnd, 3))
            return nullptr;
        if (window)
            *window = wnd;
        return wnd->queuePage();
    }

private slots:
    // Starting the console once is shared by the whole run. If it fails here, Qt Test skips the
    // tests instead of letting each one fail on its own.
    void initTestCase() { QVERIFY(s.start()); }
    void cleanupTestCase() { s.sim.reset(); }
    // Runs before each test and before each row of a data-driven test, so a value stored by one
    // row does not have to be undone by that row.
    void init() { s.init(); }
    void cleanup() { s.cleanup(); }

    // ---- The window ----

    void opensWithTheNamesAndTheFirstPageOnly()
    {
        SmtpServerWnd *wnd = s.open();
        QVERIFY(wnd);
        QCOMPARE(wnd->windowId(), 3);
        QVERIFY(wnd->isEnabled());
        // Comparing the complete list, not just looking for the two selects, is what shows that
        // the security, delivery and queue pages have sent nothing yet.
        QCOMPARE(s.sent(), (QStringList{namesSelect, relaySelect}));
        QCOMPARE(wnd->m_tab->tabText(0), QStringLiteral("Relay Control"));
        QCOMPARE(relay(wnd)->firstTableId(), 100);
        QVERIFY(relay(wnd)->isEnabled());
    }

    void refusedNamesKeepTheWindowDisabled()
    {
        // The refusal has to be registered before the section opens, since the names are the first
        // thing the window asks for.
        s.sim->failOn(QStringLiteral("from IpAccessList"), 201);
        QVERIFY(s.console->open());
        s.sim->clearStatements();
        // The section is opened step by step here and not through s.open(), because the window is
        // expected to stay disabled with one message box, and the test has to wait for that box
        // itself.
        auto *wnd = qobject_cast<SmtpServerWnd *>(s.console->openSection(3));
        QVERIFY(wnd);
        QVERIFY(waitUntil([this] { return s.boxes() == 1; }));
        // The wait leaves time for a second box or a late page load to turn up. Without it the
        // count of one and the missing relay select could pass merely because the test looked too
        // early.
        QTest::qWait(100);
        QCOMPARE(s.boxes(), 1);
        QVERIFY(!wnd->isEnabled());
        // The relay page loads only after the names have arrived. With the names refused it stays
        // NotLoaded and its select is not sent at all.
        QCOMPARE(relay(wnd)->m_pageState, int(VTabPage::NotLoaded));
        QVERIFY(!s.sent().contains(relaySelect));
    }

    void refusedPageLoadKeepsThePageDisabled()
    {
        s.sim->failOn(QStringLiteral("from Antispam"), 201);
        // The names still load here and only the relay row is refused, so the window itself
        // becomes enabled while the page stays disabled. This is the counterpart of
        // refusedNamesKeepTheWindowDisabled, where the failure comes one step earlier.
        SmtpServerWnd *wnd = s.open(false, false);
        QVERIFY(wnd);
        QVERIFY(waitUntil([this] { return s.boxes() == 1; }));
        QTest::qWait(100);
        QCOMPARE(s.boxes(), 1);
        QVERIFY(wnd->isEnabled());
        QVERIFY(!relay(wnd)->isEnabled());
    }

    void editorThatSavedRefreshesTheGroups()
    {
        SmtpServerWnd *wnd = s.open();
        QVERIFY(wnd);
        const QStringList before = ListLookup::texts(relay(wnd)->m_cboAG);
        QVERIFY(before.contains(QStringLiteral("lan")));
        s.sim->clearStatements();
        s.groupEditor = s.groupEditorCreates(QStringLiteral("branch"));
        relay(wnd)->m_btnEditAG->click();
        QCOMPARE(s.groupEditors, 1);
        QVERIFY(ListLookup::texts(relay(wnd)->m_cboAG).contains(QStringLiteral("branch")));
        // Refilling the combo must put the earlier choice back. If the selection moved to another
        // item, the page would show a group the administrator did not pick.
        QCOMPARE(relay(wnd)->m_cboAG->currentText(), QStringLiteral("lan"));
        // The editor's own load, then the names once.
        QCOMPARE(s.sent().count(namesSelect), 1);
        QCOMPARE(s.changes(), QStringList());
        // Nothing on the page changed.
        QVERIFY(s.ctrl()->isEmpty());
    }

    void editorClosedWithoutSavingSendsNothing()
    {
        SmtpServerWnd *wnd = s.open();
        QVERIFY(wnd);
        s.sim->clearStatements();
        relay(wnd)->m_btnEditAG->click();
        QCOMPARE(s.groupEditors, 1);
        // Only the editor's own load: the names are not reloaded.
        QVERIFY(!s.sent().contains(namesSelect));
        QCOMPARE(s.changes(), QStringList());
    }

    void readOnlyLoginRegistersNothing()
    {
        SmtpServerWnd *wnd = s.open(true);
        QVERIFY(wnd);
        // With open(true) the click still reaches the check box, but no statement is registered
        // for it, so there is nothing that apply could send.
        relay(wnd)->m_chkAuth->click();
        QVERIFY(s.ctrl()->isEmpty());
    }

    // ---- Relay control ----

    void relayPageShowsTheRow()
    {
        SmtpServerWnd *wnd = s.open();
        QVERIFY(wnd);
        SmtpServerRelayWnd *p = relay(wnd);
        QVERIFY(p->m_rbAllow->isChecked());
        QVERIFY(p->m_chkAG->isChecked());
        QCOMPARE(p->m_cboAG->currentText(), QStringLiteral("lan"));
        QVERIFY(p->m_cboAG->isEnabled());
        QVERIFY(p->m_chkAuth->isChecked());
        QVERIFY(!p->m_chkPop3BeforeSmtp->isChecked());
        // The timeout follows its check box: POP3 before SMTP is off in the sample row, so the
        // number is shown but cannot be edited. Tests that edit the timeout store
        // AllowPop3BeforeSmtp as 1 first.
        QVERIFY(!p->m_spnSMTPRelayTimeout->isEnabled());
        // The column holds seconds and the page shows minutes, so the stored 600 appears as 10.
        QCOMPARE(p->m_spnSMTPRelayTimeout->text(), QStringLiteral("10"));
    }

    void relayEditsAreAppliedAsOneUpdate()
    {
        SmtpServerWnd *wnd = s.open();
        QVERIFY(wnd);
        SmtpServerRelayWnd *p = relay(wnd);
        p->m_chkAuth->click();
        s.apply();
        // Only the edited column is in the update. The checks below show that the group and the
        // timeout, which the page also displays, keep their stored values.
        QCOMPARE(s.changes(), QStringList{"update Antispam set AllowAuth='0'"});
        QCOMPARE(s.stored("Antispam", "AllowAuth"), QStringLiteral("0"));
        QCOMPARE(s.stored("Antispam", "AllowAcl"), QStringLiteral("lan"));
        QCOMPARE(s.stored("Antispam", "Pop3BeforeSmtpTimeout"), QStringLiteral("600"));
    }

    void timeoutIsWrittenOnlyWhenEdited_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("typed"); // empty: another control changes
        QTest::addColumn<QString>("saved");
        // 90 seconds are shown as 1 minute because the rest of 30 is cut off. Writing the shown
        // number back would turn 90 into 60, so a timeout that was not edited must stay out of the
        // update. Typing 3 does write it, as 3 * 60 = 180.
        QTest::newRow("change elsewhere keeps 90") << "90" << "1" << "" << "90";
        QTest::newRow("minutes edited") << "90" << "1" << "3" << "180";
        QTest::newRow("whole minutes") << "600" << "10" << "" << "600";
    }
    void timeoutIsWrittenOnlyWhenEdited()
    {
        // QFETCH looks a column up by the name of the variable, so the local names must match the
        // names given to addColumn.
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        // Both values go in before the window opens, since the relay page loads with it. The check
        // box must be on as well, or the timeout would be disabled.
        s.store("Antispam", "Pop3BeforeSmtpTimeout", stored);
        s.store("Antispam", "AllowPop3BeforeSmtp", "1");
        SmtpServerWnd *wnd = s.open();
        QVERIFY(wnd);
        SmtpServerRelayWnd *p = relay(wnd);
        QCOMPARE(p->m_spnSMTPRelayTimeout->text(), shown);
        if (typed.isEmpty())
            p->m_chkAuth->click();
        else
            p->m_spnSMTPRelayTimeout->setText(typed);
        s.apply();
        QCOMPARE(s.boxes(), 0);
        QCOMPARE(s.stored("Antispam", "Pop3BeforeSmtpTimeout"), saved);
    }

    void timeoutOutOfRangeBlocksApply_data()
    {
        QTest::addColumn<bool>("open");
        // The range check is expected in both relay modes: a timeout out of range stops apply even
        // while the open relay choice is stored.
        QTest::newRow("restricted") << false;
        QTest::newRow("open relay") << true;
    }
    void timeoutOutOfRangeBlocksApply()
    {
        QFETCH(bool, open);
        s.store("Antispam", "Pop3BeforeSmtpTimeout", "60000");
        s.store("Antispam", "AllowPop3BeforeSmtp", "1");
        if (open)
            s.store("Antispam", "Enabled", "0");
        SmtpServerWnd *wnd = s.open();
        QVERIFY(wnd);
        SmtpServerRelayWnd *p = relay(wnd);
        // 60000 seconds are 1000 minutes, one more than the page accepts. The stored value is
        // still shown as it is and not cut to the limit.
        QCOMPARE(p->m_spnSMTPRelayTimeout->text(), QStringLiteral("1000"));
        // setChecked also works on a disabled box, where click() would do nothing, but it does not
        // emit clicked. The slot is therefore called by hand so that the page registers the edit
        // in both rows.
        p->m_chkAuth->setChecked(!p->m_chkAuth->isChecked());
        p->slotChange();
        s.sim->clearStatements();
        s.apply();
        QCOMPARE(s.boxTexts(), QStringList{"Specify correct 'Allow SMTP relay for' value before applying, please."});
        QCOMPARE(s.changes(), QStringList());
        // 999 is accepted and written as 999 * 60 = 59940. The same apply that was refused a
        // moment ago goes through once the number is in range, without reopening the window.
        p->m_spnSMTPRelayTimeout->setText(QStringLiteral("999"));
        s.apply();
        QCOMPARE(s.stored("Antispam", "Pop3BeforeSmtpTimeout"), QStringLiteral("59940"));
    }

    void openRelayKeepsTheGroupDisabled()
    {
        s.store("Antispam", "Enabled", "0");
        SmtpServerWnd *wnd = s.open();
        QVERIFY(wnd);
        SmtpServerRelayWnd *p = relay(wnd);
        QVERIFY(p->m_rbOpen->isChecked());
        // The group box keeps its tick although it cannot be used, so the stored group is not lost
        // from view. Choosing the restricted mode only has to enable the controls again, and the
        // update then carries Enabled alone.
        QVERIFY(p->m_chkAG->isChecked());
        QVERIFY(!p->m_chkAG->isEnabled());
        QVERIFY(!p->m_cboAG->isEnabled());
        QVERIFY(!p->m_btnEditAG->isEnabled());
        p->m_rbAllow->click();
        QVERIFY(p->m_chkAG->isEnabled());
        QVERIFY(p->m_cboAG->isEnabled());
        QVERIFY(p->m_btnEditAG->isEnabled());
        QCOMPARE(p->m_cboAG->currentText(), QStringLiteral("lan"));
        s.apply();
        QCOMPARE(s.changes(), QStringList{"update Antispam set Enabled='1'"});
    }

    void restrictedWithoutSendersAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("saved");
        QTest::newRow("correct it") << int(QMessageBox::Yes) << "1";
        QTest::newRow("save as it is") << int(QMessageBox::No) << "0";
    }
    void restrictedWithoutSendersAsks()
    {
        QFETCH(int, answer);
        QFETCH(QString, saved);
        SmtpServerWnd *wnd = s.open();
        QVERIFY(wnd);
        SmtpServerRelayWnd *p = relay(wnd);
        // POP3 before SMTP is already off in the sample row, so unticking these two leaves the
        // restricted mode with no kind of permitted sender. That is the state that brings up the
        // question.
        p->m_chkAG->click();
        p->m_chkAuth->click();
        // The answers are queued before apply, because the box opens inside it. Yes means going
        // back to correct the settings, so AllowAuth stays 1; No saves them as they are and stores
        // 0.
        s.boxAnswers = {QMessageBox::StandardButton(answer)};
        s.apply();
        QCOMPARE(s.boxes(), 1);
        QVERIFY(s.boxTexts().first().contains(QStringLiteral("These settings doesn't make sense.")));
        QCOMPARE(s.stored("Antispam", "AllowAuth"), saved);
    }

    void groupBoxOffWritesEmptyAndOnRestores()
    {
        SmtpServerWnd *wnd = s.open();
        QVERIFY(wnd);
        SmtpServerRelayWnd *p = relay(wnd);
        p->m_chkAG->click();
        QCOMPARE(p->m_cboAG->currentText(), QString());
        QVERIFY(!p->m_cboAG->isEnabled());
        p->m_chkAG->click();
        QCOMPARE(p->m_cboAG->currentText(), QStringLiteral("lan"));
        // Off and on again returns to the stored group, so the pending update disappears instead
        // of being sent as a change from "lan" to "lan".
        QVERIFY(s.ctrl()->isEmpty());
        p->m_chkAG->click();
        s.apply();
        // An unticked group box is stored as an empty AllowAcl. The page remembers the group by
        // itself, which is why the tick after this apply can still bring "lan" back although the
        // server no longer holds it.
        QCOMPARE(s.changes(), QStringList{"update Antispam set AllowAcl=''"});
        QCOMPARE(s.stored("Antispam", "AllowAcl"), QString());
        // Ticking it again shows the group that was shown.
        p->m_chkAG->click();
        QCOMPARE(p->m_cboAG->currentText(), QStringLiteral("lan"));
    }

    void deletedGroupIsShownAndKept()
    {
        // No group of this name is in the list, so the combo has to add an entry for it. Without
        // that entry the page would show another group or none.
        s.store("Antispam", "AllowAcl", "gone");
        SmtpServerWnd *wnd = s.open();
        QVERIFY(wnd);
        SmtpServerRelayWnd *p = relay(wnd);
        QCOMPARE(p->m_cboAG->currentText(), QStringLiteral("gone"));
        const QPixmap deny = vpbUtNotExistPixmap();
        // Pixmaps have no equality operator, so both are compared as images. Asking the icon for
        // the size of the expected pixmap avoids a difference that comes from scaling only.
        QCOMPARE(p->m_cboAG->itemIcon(p->m_cboAG->currentIndex()).pixmap(deny.size()).toImage(), deny.toImage());
        p->m_chkAuth->click();
        s.apply();
        QCOMPARE(s.stored("Antispam", "AllowAcl"), QStringLiteral("gone"));
        // After the editor saved, the remembered group is selected again,
        // also while the box is off.
        p->m_chkAG->click();
        s.groupEditor = s.groupEditorCreates(QStringLiteral("branch"));
        // The box is ticked again before the editor is opened, because the edit button can be
        // clicked only while it is enabled. A click on a disabled button does nothing, and the
        // refill would not be tested.
        p->m_chkAG->click();
        p->m_btnEditAG->click();
        QCOMPARE(p->m_cboAG->currentText(), QStringLiteral("gone"));
        p->m_chkAG->click();
        QCOMPARE(p->m_cboAG->currentText(), QString());
        QCOMPARE(s.groupEditors, 1);
    }

    // ---- Security options ----

    void securityPageLoadsWhenFirstShown()
    {
        SmtpServerWnd *wnd = s.open();
        QVERIFY(wnd);
        QCOMPARE(wnd->m_tab->tabText(1), QStringLiteral("Security Options"));
        QCOMPARE(wnd->securityPage()->firstTableId(), 200);
        QCOMPARE(wnd->securityPage()->m_pageState, int(VTabPage::NotLoaded));
        s.sim->clearStatements();
        QVERIFY(SmtpConsole::show(wnd, 1));
        // The page reads two tables, the limits from Antibombing and the rest from Smtp. The group
        // names are not asked for again, since the window loaded them when it opened.
        QCOMPARE(s.sent(), (QStringList{
                               "select MaxMessagesIP, MaxConnectionsIP, MaxFailedRCPTIP, NoLimitAcl from Antibombing",
                               "select VerifySenderDomain, MaxRecipients, MaxBadCommands, MaxMessageSize, MaxHops from Smtp"}));
        SmtpServerSecurityWnd *p = wnd->securityPage();
        QVERIFY(p->m_chkPerHour->isChecked());
        QCOMPARE(p->m_spnPerHour->text(), QStringLiteral("500"));
        QVERIFY(!p->m_chkHarvest->isChecked());
        // An unticked limit has its number disabled, so the sample row without a limit on unknown
        // recipients shows an inactive field.
        QVERIFY(!p->m_spnHarvest->isEnabled());
        QCOMPARE(p->m_cboAG->currentText(), QStringLiteral("admins"));
        QCOMPARE(p->m_edMessageSize->text(), QStringLiteral("10"));
        QCOMPARE(p->m_cboKB->currentText(), QStringLiteral("MB"));
        QCOMPARE(p->m_edHops->text(), QStringLiteral("30"));
    }

    void editorRefreshesTheSecurityPageNeverShown()
    {
        SmtpServerWnd *wnd = s.open();
        QVERIFY(wnd);
        s.groupEditor = s.groupEditorCreates(QStringLiteral("branch"));
        relay(wnd)->m_btnEditAG->click();
        // The new group must reach the combo even though the page has not loaded its row yet. The
        // second check after showing the page makes sure that the load does not replace the list
        // with the older names.
        QVERIFY(ListLookup::texts(wnd->securityPage()->m_cboAG).contains(QStringLiteral("branch")));
        QVERIFY(SmtpConsole::show(wnd, 1));
        QVERIFY(ListLookup::texts(wnd->securityPage()->m_cboAG).contains(QStringLiteral("branch")));
        // The selection comes from the page's own load, which runs after the names were refreshed,
        // and it must find its group in the refreshed list.
        QCOMPARE(wnd->securityPage()->m_cboAG->currentText(), QStringLiteral("admins"));
    }

    void limitTickedFromZero_data()
    {
        QTest::addColumn<int>("limit"); // 0 per hour, 2 unknown recipients
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("refused");
        // A limit stored as 0 is shown unticked. Ticking the hourly limit brings up that 0, and a
        // ticked limit of 0 is refused, while the limit on unknown recipients offers 5 and can be
        // applied at once.
        QTest::newRow("per hour shows 0, refused") << 0 << "0" << true;
        QTest::newRow("unknown recipients shows 5") << 2 << "5" << false;
    }
    void limitTickedFromZero()
    {
        QFETCH(int, limit);
        QFETCH(QString, shown);
        QFETCH(bool, refused);
        // This also holds in the row for unknown recipients. There the hourly limit stays unticked
        // with its 0, which shows that 0 is refused only for a limit that is ticked.
        s.store("Antibombing", "MaxMessagesIP", "0");
        SmtpServerWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(SmtpConsole::show(wnd, 1));
        SmtpServerSecurityWnd *p = wnd->securityPage();
        QCheckBox *check = limit == 0 ? p->m_chkPerHour : p->m_chkHarvest;
        VSpinBox *box = limit == 0 ? p->m_spnPerHour : p->m_spnHarvest;
        QVERIFY(!check->isChecked());
        check->click();
        QCOMPARE(box->text(), shown);
        s.sim->clearStatements();
        s.apply();
        if (refused) {
            QCOMPARE(s.boxTexts(),
                     QStringList{"Specify correct 'Max. number of messages...' value before applying, please."});
            QCOMPARE(s.changes(), QStringList());
            // Still on the security page, where the refused field is, so the administrator sees
            // the value the message is about.
            QCOMPARE(wnd->m_tab->currentIndex(), 1);
        } else {
            QCOMPARE(s.boxes(), 0);
            QCOMPARE(s.stored("Antibombing", "MaxFailedRCPTIP"), shown);
        }
    }

    void untickedLimitWritesZeroAndTickRestores()
    {
        SmtpServerWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(SmtpConsole::show(wnd, 1));
        SmtpServerSecurityWnd *p = wnd->securityPage();
        p->m_chkForIP->click();
        // Unticking shows 0 and keeps the former 20 aside for the next tick. After off, on and off
        // again, one single update with 0 is sent, not one for each click.
        QCOMPARE(p->m_spnForIP->text(), QStringLiteral("0"));
        p->m_chkForIP->click();
        QCOMPARE(p->m_spnForIP->text(), QStringLiteral("20"));
        p->m_chkForIP->click();
        s.apply();
        QCOMPARE(s.changes(), QStringList{"update Antibombing set MaxConnectionsIP='0'"});
    }

    void harvestAboveRangeIsShownAndRefused()
    {
        s.store("Antibombing", "MaxFailedRCPTIP", "150");
        SmtpServerWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(SmtpConsole::show(wnd, 1));
        SmtpServerSecurityWnd *p = wnd->securityPage();
        // The stored number is outside the range of the field but is shown as it is, so the
        // administrator can see what the server holds.
        QCOMPARE(p->m_spnHarvest->text(), QStringLiteral("150"));
        p->m_chkBlockNoDNS->click();
        s.apply();
        QCOMPARE(s.boxTexts(),
                 QStringList{"Specify correct 'Max. number of unknown recipients...' value before applying, please."});
        // Nothing was typed into the limit, yet it blocks the apply: a page checks its values as a
        // whole once it has a change. The unrelated edit stays unsaved until the limit is
        // corrected.
        QCOMPARE(s.stored("Smtp", "VerifySenderDomain"), QStringLiteral("0"));
    }

    void messageSizeInUnits_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("unit");
        // The larger unit is used only when the size divides evenly: 5242880 = 5 * 1048576 gives 5
        // MB. 1536000 is no whole number of MB, but it is 1500 * 1024 and so becomes 1500 kB.
        QTest::newRow("5 MB") << "5242880" << "5" << "MB";
        QTest::newRow("1500 kB") << "1536000" << "1500" << "kB";
        // Below one kB the field still shows 1, which stands for fewer bytes than 1024. The stored
        // 1000 must survive until the number or the unit is really changed.
        QTest::newRow("1000 bytes") << "1000" << "1" << "kB";
    }
    void messageSizeInUnits()
    {
        QFETCH(QString, stored);
        QFETCH(QString, number);
        QFETCH(QString, unit);
        s.store("Smtp", "MaxMessageSize", stored);
        SmtpServerWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(SmtpConsole::show(wnd, 1));
        SmtpServerSecurityWnd *p = wnd->securityPage();
        QCOMPARE(p->m_edMessageSize->text(), number);
        QCOMPARE(p->m_cboKB->currentText(), unit);
        // A change elsewhere keeps the stored bytes, also with the shown
        // unit chosen again.
        choose(p->m_cboKB, p->m_cboKB->currentIndex());
        p->m_chkBlockNoDNS->click();
        s.apply();
        QCOMPARE(s.boxes(), 0);
        QCOMPARE(s.stored("Smtp", "MaxMessageSize"), stored);
        // Editing the number writes number times unit.
        p->m_edMessageSize->setText(QStringLiteral("2"));
        s.apply();
        // The unit that was shown decides the result. In the MB row 2 becomes 2097152 bytes, and
        // in the kB rows it becomes 2048.
        QCOMPARE(s.stored("Smtp", "MaxMessageSize"), QString::number(unit == "MB" ? 2 * 1048576 : 2048));
    }

    void unitChangeClampsAndUntickWritesZero()
    {
        // 3000 kB are 3072000 bytes, less than 3 MB and no whole number of MB, so the page opens
        // with kB. Taken over as 3000 MB the size would not fit a signed 32-bit integer.
        s.store("Smtp", "MaxMessageSize", QString::number(3000 * 1024));
        SmtpServerWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(SmtpConsole::show(wnd, 1));
        SmtpServerSecurityWnd *p = wnd->securityPage();
        QCOMPARE(p->m_edMessageSize->text(), QStringLiteral("3000"));
        p->m_cboKB->setCurrentIndex(1);
        // Setting the index by program does not emit activated, so the slot is called directly.
        // choose() would be the other way to do this.
        p->slotMessageSizeUnitsChanged();
        // 2047 is the largest number of MB that fits: 2047 * 1048576 = 2146435072, while 2048 MB
        // would be exactly 2147483648, one above the signed 32-bit maximum.
        QCOMPARE(p->m_edMessageSize->text(), QStringLiteral("2047"));
        p->m_cboKB->setCurrentIndex(0);
        p->slotMessageSizeUnitsChanged();
        // Going back to kB does not bring the 3000 back. The number cut for MB is now the number
        // of the field, and it is also what the tick restores after the limit was switched off.
        QCOMPARE(p->m_edMessageSize->text(), QStringLiteral("2047"));
        p->m_chkMaxIncoming->click();
        QCOMPARE(p->m_edMessageSize->text(), QStringLiteral("0"));
        s.apply();
        QCOMPARE(s.stored("Smtp", "MaxMessageSize"), QStringLiteral("0"));
        p->m_chkMaxIncoming->click();
        QCOMPARE(p->m_edMessageSize->text(), QStringLiteral("2047"));
    }

    void refusedEntries_data()
    {
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("hops");
        QTest::addColumn<QString>("warning"); // empty: applied
        QTest::newRow("ticked size 0") << "0" << "30"
                                       << "Specify correct 'Limit maximum incoming SMTP message size to' value before "
                                          "applying, please.";
        QTest::newRow("hops empty") << "10" << ""
                                    << "Specify correct 'Maximum number of accepted Received headers (hops)' value "
                                       "before applying, please.";
        // Each row differs from the sample values, 10 and 30, in one field only. An empty hop
        // count is refused, but a negative one counts as a number and is stored as typed.
        QTest::newRow("hops negative") << "10" << "-5" << "";
    }
    void refusedEntries()
    {
        QFETCH(QString, size);
        QFETCH(QString, hops);
        QFETCH(QString, warning);
        SmtpServerWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(SmtpConsole::show(wnd, 1));
        SmtpServerSecurityWnd *p = wnd->securityPage();
        p->m_edMessageSize->setText(size);
        p->m_edHops->setText(hops);
        s.sim->clearStatements();
        s.apply();
        if (warning.isEmpty()) {
            QCOMPARE(s.boxes(), 0);
            QCOMPARE(s.stored("Smtp", "MaxHops"), hops);
        } else {
            QCOMPARE(s.boxTexts(), QStringList{warning});
            QCOMPARE(s.changes(), QStringList());
        }
    }

    // ---- SMTP delivery ----

    void deliveryPageLoadsWhenFirstShown()
    {
        SmtpServerWnd *wnd = s.open();
        QVERIFY(wnd);
        QCOMPARE(wnd->m_tab->tabText(2), QStringLiteral("SMTP Delivery"));
        QCOMPARE(wnd->deliveryPage()->firstTableId(), 300);
        QCOMPARE(wnd->deliveryPage()->m_pageState, int(VTabPage::NotLoaded));
        s.sim->clearStatements();
        QVERIFY(SmtpConsole::show(wnd, 2));
        QCOMPARE(s.sent(), (QStringList{"select DeliveryMode, ClientUseSsl from Smtp",
                                        "select ServerName, ServerPort, AuthEnabled, AuthType, AuthUser, AuthPass "
                                        "from Relay"}));
        DeliveryQueueSmtpWnd *p = wnd->deliveryPage();
        QVERIFY(p->m_rbDNS->isChecked());
        QVERIFY(p->m_chkUseSSL->isChecked());
        QCOMPARE(p->m_edHostname->text(), QStringLiteral("smtp.example.net"));
        QCOMPARE(p->m_edPort->text(), QStringLiteral("25"));
        QVERIFY(p->m_chkAuth->isChecked());
        QCOMPARE(p->m_edUser->text(), QStringLiteral("relay"));
        QCOMPARE(p->m_cboAuth->currentText(), QStringLiteral("SMTP AUTH Command"));
        // The placeholder, never the stored marker.
        QCOMPARE(p->m_edPassword->text(), QStringLiteral("DummyPassword"));
        QCOMPARE(p->m_edPassword->echoMode(), QLineEdit::Password);
        // The relay fields are filled but disabled, because the sample row delivers directly. The
        // casts give the list one common element type, and the object name in the message tells
        // which widget failed.
        for (QWidget *w : {static_cast<QWidget *>(p->m_edHostname), static_cast<QWidget *>(p->m_edPort),
                           static_cast<QWidget *>(p->m_btnDefault), static_cast<QWidget *>(p->m_chkAuth),
                           static_cast<QWidget *>(p->m_edUser), static_cast<QWidget *>(p->m_edPassword),
                           static_cast<QWidget *>(p->m_cboAuth)})
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        // Relay delivery enables the server rows, the login rows with the box.
        p->m_rbSMTP->click();
        QVERIFY(p->m_edHostname->isEnabled());
        QVERIFY(p->m_edPassword->isEnabled());
        // Unticking the login box disables the login rows only; host and port remain usable
        // because relay delivery is still chosen.
        p->m_chkAuth->click();
        QVERIFY(p->m_edPort->isEnabled());
        QVERIFY(!p->m_edUser->isEnabled());
        QVERIFY(!p->m_cboAuth->isEnabled());
    }

    void relayPassword_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("typed");
        QTest::newRow("untouched placeholder") << false << "";
        QTest::newRow("new password") << true << "s3cret!";
        QTest::newRow("cleared") << true << "";
        // Typing exactly the placeholder text still has to set a new password. The page must go by
        // whether the field was edited, since comparing its text with the placeholder would drop
        // this input.
        QTest::newRow("equal to the placeholder") << true << "DummyPassword";
    }
    void relayPassword()
    {
        QFETCH(bool, edit);
        QFETCH(QString, typed);
        // DeliveryMode 0 is relay delivery, which together with the stored login enables the
        // password field. A disabled edit ignores key events, so type() would have no effect.
        s.store("Smtp", "DeliveryMode", "0");
        DeliveryQueueSmtpWnd *p = openDelivery();
        QVERIFY(p);
        QVERIFY(p->m_edPassword->isEnabled());
        if (edit)
            type(p->m_edPassword, typed);
        else
            p->m_edUser->setText(QStringLiteral("relay2"));
        QCOMPARE(p->m_edPassword->text(), edit ? typed : QStringLiteral("DummyPassword"));
        s.sim->clearStatements();
        s.apply();
        QCOMPARE(s.boxes(), 0);
        const QStringList changes = s.changes();
        QCOMPARE(changes.size(), 1);
        QVERIFY(changes.first().startsWith(QStringLiteral("update Relay set ")));
        // The password column belongs in the update exactly when the field was edited. An
        // untouched placeholder that slipped in would overwrite the real password with the
        // placeholder text.
        QCOMPARE(changes.first().contains(QStringLiteral("AuthPass")), edit);
        if (edit) {
            // The password cannot be read back with a select, so the simulation is asked whether
            // the given text matches. Without an edit, the password of the sample data must still
            // match.
            QVERIFY(s.sim->verifyPassword(QStringLiteral("Relay"), {}, QStringLiteral("AuthPass"), typed));
        } else {
            QVERIFY(s.sim->verifyPassword(QStringLiteral("Relay"), {}, QStringLiteral("AuthPass"),
                                          SimSamplePopulation::samplePassword(QStringLiteral("relay"))));
        }
        // What a select returns is the marker alone.
        tinydb_h h = s.sim->connectAdmin();
        QVERIFY(h);
        const AdminSimFixture::Table t = AdminSimFixture::query(h, QStringLiteral("select AuthPass from Relay"));
        // The handle is closed before the first comparison, because a failing QCOMPARE returns
        // from the test and would skip a later close.
        tinydb_close(h);
        QCOMPARE(t.code, 0);
        QCOMPARE(t.rows.size(), 1);
        QVERIFY2(t.rows.first().first().startsWith(QStringLiteral("XXX.")), qPrintable(t.rows.first().first()));
        // An empty text is contained in any string, so this check makes sense only for a password
        // that is not empty.
        if (!typed.isEmpty())
            QVERIFY(!t.rows.first().first().contains(typed));
    }

    void defaultPort_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("changed");
        QTest::newRow("other port") << "2525" << true;
        QTest::newRow("already 25") << "25" << false;
    }
    void defaultPort()
    {
        QFETCH(QString, stored);
        QFETCH(bool, changed);
        s.store("Smtp", "DeliveryMode", "0");
        s.store("Relay", "ServerPort", stored);
        DeliveryQueueSmtpWnd *p = openDelivery();
        QVERIFY(p);
        p->m_btnDefault->click();
        QCOMPARE(p->m_edPort->text(), QStringLiteral("25"));
        // The button counts as an edit only if it changes the port. With 25 already stored nothing
        // is registered, and apply has nothing to send.
        QCOMPARE(!s.ctrl()->isEmpty(), changed);
        s.sim->clearStatements();
        s.apply();
        QCOMPARE(s.changes(), changed ? QStringList{"update Relay set ServerPort='25'"} : QStringList());
        QCOMPARE(s.stored("Relay", "ServerPort"), QStringLiteral("25"));
    }

    void relayQuestions_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("user");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("applied");
        const QString hostQ = QStringLiteral("<nobr>You should fill relay server hostname.</nobr>");
        const QString userQ = QStringLiteral("You should fill user name.");
        // The host rows keep a user name and the user rows have a host, so one question is
        // expected in each row. Yes stops the apply to correct the entry, and No stores the empty
        // value.
        QTest::newRow("empty host, correct it") << "" << "relay" << int(QMessageBox::Yes) << hostQ << false;
        QTest::newRow("empty host, apply") << "" << "relay" << int(QMessageBox::No) << hostQ << true;
        QTest::newRow("empty user, correct it") << "mx.example.net" << "" << int(QMessageBox::Yes) << userQ << false;
        QTest::newRow("empty user, apply") << "mx.example.net" << "" << int(QMessageBox::No) << userQ << true;
    }
    void relayQuestions()
    {
        QFETCH(QString, host);
        QFETCH(QString, user);
        QFETCH(int, answer);
        QFETCH(QString, question);
        QFETCH(bool, applied);
        SmtpServerWnd *wnd = nullptr;
        DeliveryQueueSmtpWnd *p = openDelivery(&wnd);
        QVERIFY(p);
        p->m_rbSMTP->click();
        p->m_edHostname->setText(host);
        p->m_edUser->setText(user);
        // Moving away from the delivery page first is what gives the later check its meaning:
        // index 2 can then only come from the apply, which brings the page with the problem
        // forward.
        wnd->m_tab->setCurrentIndex(0);
        s.boxAnswers = {QMessageBox::StandardButton(answer)};
        s.sim->clearStatements();
        s.apply();
        QCOMPARE(s.boxes(), 1);
        QVERIFY2(s.boxTexts().first().startsWith(question), qPrintable(s.boxTexts().first()));
        QVERIFY(s.boxTexts().first().contains(QStringLiteral("Do you want to correct the problem?")));
        if (applied) {
            QCOMPARE(s.stored("Smtp", "DeliveryMode"), QStringLiteral("0"));
            QCOMPARE(s.stored("Relay", "ServerName"), host);
            QCOMPARE(s.stored("Relay", "AuthUser"), user);
        } else {
            QCOMPARE(s.changes(), QStringList());
            QCOMPARE(wnd->m_tab->currentIndex(), 2);
            // The stored mode is still 1, direct delivery, because the answer Yes cancels the
            // apply before any statement is sent.
            QCOMPARE(s.stored("Smtp", "DeliveryMode"), QStringLiteral("1"));
        }
    }

    // The port counts only while relay delivery is chosen.
    void portCheckedOnlyForRelayDelivery_data()
    {
        QTest::addColumn<QString>("port");
        QTest::addColumn<bool>("relay");
        QTest::addColumn<bool>("refused");
        QTest::newRow("direct, empty port") << "" << false << false;
        QTest::newRow("direct, port 0") << "0" << false << false;
        QTest::newRow("relay, empty port") << "" << true << true;
        QTest::newRow("relay, port 0") << "0" << true << true;
        QTest::newRow("relay, port 587") << "587" << true << false;
    }
    void portCheckedOnlyForRelayDelivery()
    {
        QFETCH(QString, port);
        // The name has to equal the column name for QFETCH, and it hides the relay() helper inside
        // this method.
        QFETCH(bool, relay);
        QFETCH(bool, refused);
        SmtpServerWnd *wnd = nullptr;
        DeliveryQueueSmtpWnd *p = openDelivery(&wnd);
        QVERIFY(p);
        p->m_edPort->setText(port);
        if (relay)
            p->m_rbSMTP->click();
        // Gives the rows with direct delivery an accepted edit to apply. Without a change apply
        // could pass without looking at the port, and the accepted rows would prove nothing.
        p->m_chkUseSSL->click();
        wnd->m_tab->setCurrentIndex(0);
        s.sim->clearStatements();
        s.apply();
        if (refused) {
            QCOMPARE(s.boxTexts(), QStringList{"Specify the valid port, please."});
            QCOMPARE(s.changes(), QStringList());
            QCOMPARE(wnd->m_tab->currentIndex(), 2);
        } else {
            QCOMPARE(s.boxes(), 0);
            QCOMPARE(s.stored("Smtp", "ClientUseSsl"), QStringLiteral("0"));
        }
    }

    // A port the server holds empty, untouched, sends nothing for it.
    void untouchedEmptyPortProducesNoStatement()
    {
        QString error;
        QVERIFY2(s.sim->engine().clearTable(QStringLiteral("Relay")), "Relay");
        // The row is built anew with only a server name given, so the port is not set to a number.
        // The page then shows an empty port that the administrator did not type.
        QVERIFY2(s.sim->engine().insertRow(QStringLiteral("Relay"), {{QStringLiteral("ServerName"), QString()}},
                                           &error),
                 qPrintable(error));
        DeliveryQueueSmtpWnd *p = openDelivery();
        QVERIFY(p);
        p->m_chkUseSSL->click();
        s.sim->clearStatements();
        s.apply();
        QCOMPARE(s.boxes(), 0);
        // Direct delivery lets the empty port pass, and since the field was not touched the Relay
        // table must not be updated at all.
        QCOMPARE(s.changes(), QStringList{"update Smtp set ClientUseSsl='0'"});
    }

    void storedDeliveryValues_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::newRow("delivery mode 2") << "DeliveryMode" << "2";
        QTest::newRow("auth type outside the list") << "AuthType" << "5";
    }
    void storedDeliveryValues()
    {
        QFETCH(QString, column);
        QFETCH(QString, value);
        // The two columns live in different tables, so the table is picked from the column name.
        s.store(column == "DeliveryMode" ? "Smtp" : "Relay", column, value);
        DeliveryQueueSmtpWnd *p = openDelivery();
        QVERIFY(p);
        s.sim->clearStatements();
        if (column == "DeliveryMode") {
            // Shown as direct delivery, saved as 1 with the next change.
            QVERIFY(p->m_rbDNS->isChecked());
            p->m_chkUseSSL->click();
            s.apply();
            // A mode other than 0 is shown as direct delivery, whose value is 1. Opening the page
            // alone does not correct the stored 2; the correction travels along with the next edit
            // on the page.
            QCOMPARE(s.changes(), QStringList{"update Smtp set DeliveryMode='1', ClientUseSsl='0'"});
        } else {
            // The current item stays the one the page starts with.
            QCOMPARE(p->m_cboAuth->currentIndex(), 0);
            // The unknown type 5 is not added as a third entry and does not count as a change, so
            // just opening the page leaves it on the server.
            QCOMPARE(p->m_cboAuth->count(), 2);
            QVERIFY(s.ctrl()->isEmpty());
        }
    }

    // ---- Queue options ----

    void queuePageLoadsWhenFirstShown()
    {
        SmtpServerWnd *wnd = s.open();
        QVERIFY(wnd);
        QCOMPARE(wnd->m_tab->tabText(3), QStringLiteral("Queue Options"));
        QCOMPARE(wnd->queuePage()->firstTableId(), 400);
        s.sim->clearStatements();
        QVERIFY(SmtpConsole::show(wnd, 3));
        // The page needs three answers: the numbers from Smtp, the chosen language from Misc, and
        // the list of languages from a procedure. A refusal of the last one alone is tested in
        // refusedQueueLoadKeepsThePageDisabled.
        QCOMPARE(s.sent(), (QStringList{"select MaxConcurrency, QueueRetryInterval, QueueNotifyTimeout, "
                                        "QueueBounceTimeout from Smtp",
                                        "select ReportLanguage from Misc", "select GetReportLanguages()"}));
        DeliveryQueueOptionsWnd *p = wnd->queuePage();
        QCOMPARE(p->m_edThreads->text(), QStringLiteral("10"));
        QCOMPARE(p->m_edRetry->text(), QStringLiteral("30"));
        QCOMPARE(p->m_cboRetry->currentText(), QStringLiteral("minutes"));
        QCOMPARE(p->m_edBounce->text(), QStringLiteral("2"));
        QCOMPARE(p->m_cboBounce->currentText(), QStringLiteral("days"));
        QCOMPARE(p->m_edNotify->text(), QStringLiteral("4"));
        QCOMPARE(p->m_cboNotify->currentText(), QStringLiteral("hours"));
        // What the server offers and the console can name, by name.
        QCOMPARE(ListLookup::texts(p->m_cboLang), (QStringList{"Czech", "English", "German"}));
        QCOMPARE(p->m_cboLang->currentText(), QStringLiteral("English"));
        // Filling the fields and choosing the units is done by program and must not register
        // edits.
        QVERIFY(s.ctrl()->isEmpty());
    }

    void durationsInUnits_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("perUnit");
        QTest::newRow("2 days") << "172800" << "2" << "days" << 86400;
        QTest::newRow("2 hours") << "7200" << "2" << "hours" << 3600;
        // The largest unit that divides evenly is chosen: 5400 seconds are 1.5 hours and so become
        // 90 minutes. 90 seconds divide by no unit, so minutes are shown with the rest cut off, 90
        // / 60 = 1.
        QTest::newRow("90 minutes") << "5400" << "90" << "minutes" << 60;
        QTest::newRow("0 minutes") << "0" << "0" << "minutes" << 60;
        QTest::newRow("90 seconds") << "90" << "1" << "minutes" << 60;
    }
    void durationsInUnits()
    {
        QFETCH(QString, stored);
        QFETCH(QString, number);
        QFETCH(QString, unit);
        QFETCH(int, perUnit);
        for (const char *column : {"QueueRetryInterval", "QueueBounceTimeout", "QueueNotifyTimeout"})
            s.store("Smtp", column, stored);
        DeliveryQueueOptionsWnd *p = openQueue();
        QVERIFY(p);
        for (QLineEdit *edit : {p->m_edRetry, p->m_edBounce, p->m_edNotify})
            QCOMPARE(edit->text(), number);
        for (QComboBox *box : {p->m_cboRetry, p->m_cboBounce, p->m_cboNotify})
            QCOMPARE(box->currentText(), unit);
        // A change elsewhere leaves what the server holds.
        p->m_edThreads->setText(QStringLiteral("12"));
        s.sim->clearStatements();
        s.apply();
        // None of the three durations may appear here. In the row with 90 seconds this is what
        // keeps the half minute that the field cannot show.
        QCOMPARE(s.changes(), QStringList{"update Smtp set MaxConcurrency='12'"});
        // Editing the number writes the number times the unit.
        p->m_edBounce->setText(QStringLiteral("3"));
        s.apply();
        QCOMPARE(s.stored("Smtp", "QueueBounceTimeout"), QString::number(3 * perUnit));
        QCOMPARE(s.stored("Smtp", "QueueRetryInterval"), stored);
        // The unit shown chosen again is no edit of its duration.
        choose(p->m_cboNotify, p->m_cboNotify->currentIndex());
        s.sim->clearStatements();
        s.apply();
        QCOMPARE(s.stored("Smtp", "QueueNotifyTimeout"), stored);
        QCOMPARE(s.changes(), QStringList());
        // Another unit is: the number in that unit is written.
        const int other = (p->m_cboNotify->currentIndex() + 1) % p->m_cboNotify->count();
        choose(p->m_cboNotify, other);
        s.apply();
        QCOMPARE(s.stored("Smtp", "QueueNotifyTimeout"),
                 QString::number(qint64(vpbUtGetDaysHoursMinutes(p->m_cboNotify, p->m_edNotify))));
        // 0 is the exception, because zero times any unit is still zero and the stored value does
        // not change.
        if (number.toInt() != 0)
            QVERIFY(s.stored("Smtp", "QueueNotifyTimeout") != stored);
    }

    void unitChangeKeepsTheNumberWithinRange_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("saved");
        // Index 2 is days, 1 hours and 0 minutes. The limit is the largest count whose seconds fit
        // a signed 32-bit integer: 24855 * 86400 = 2147472000 fits, and one day more does not.
        QTest::newRow("30000 to days") << "30000" << 2 << "24855" << QString::number(24855LL * 86400);
        QTest::newRow("2 to minutes") << "2" << 0 << "2" << "120";
        // For hours the limit is 596523, as 596523 * 3600 = 2147482800. The typed 700000 was
        // acceptable as minutes and is cut only when the unit changes.
        QTest::newRow("700000 to hours") << "700000" << 1 << "596523" << QString::number(596523LL * 3600);
    }
    void unitChangeKeepsTheNumberWithinRange()
    {
        QFETCH(QString, number);
        QFETCH(int, unit);
        QFETCH(QString, shown);
        QFETCH(QString, saved);
        DeliveryQueueOptionsWnd *p = openQueue();
        QVERIFY(p);
        type(p->m_edRetry, number);
        // Checks that the number was accepted whole in minutes, the unit the sample value opens
        // with. Only then does the next step show that the unit change does the cutting.
        QCOMPARE(p->m_edRetry->text(), number);
        choose(p->m_cboRetry, unit);
        QCOMPARE(p->m_edRetry->text(), shown);
        s.apply();
        QCOMPARE(s.boxes(), 0);
        QCOMPARE(s.stored("Smtp", "QueueRetryInterval"), saved);
    }

    void threadsEntry()
    {
        DeliveryQueueOptionsWnd *p = openQueue();
        QVERIFY(p);
        // Above the range cannot be typed.
        type(p->m_edThreads, QStringLiteral("1000001"));
        // The highest entry is 1000000. The first six digits of 1000001 give 100000, and the last
        // 1 is refused because it would pass the limit, so the text stays at six digits.
        QCOMPARE(p->m_edThreads->text(), QStringLiteral("100000"));
        type(p->m_edThreads, QStringLiteral("1000000"));
        QCOMPARE(p->m_edThreads->text(), QStringLiteral("1000000"));
        // Empty is refused before anything is sent.
        p->m_edThreads->setText(QString());
        s.sim->clearStatements();
        s.apply();
        QCOMPARE(s.boxTexts(),
                 QStringList{"Specify correct 'Maximum number of delivery threads' value before applying, please."});
        QCOMPARE(s.changes(), QStringList());
        p->m_edThreads->setText(QStringLiteral("0"));
        s.apply();
        QCOMPARE(s.stored("Smtp", "MaxConcurrency"), QStringLiteral("0"));
    }

    void reportLanguageChosen()
    {
        DeliveryQueueOptionsWnd *p = openQueue();
        QVERIFY(p);
        choose(p->m_cboLang, p->m_cboLang->findText(QStringLiteral("German")));
        s.sim->clearStatements();
        s.apply();
        // The combo shows names while the column holds codes, so choosing "German" writes "de".
        // Misc gets its own update, apart from the one for Smtp.
        QCOMPARE(s.changes(), QStringList{"update Misc set ReportLanguage='de'"});
        QCOMPARE(s.stored("Misc", "ReportLanguage"), QStringLiteral("de"));
    }

    // A language the server no longer offers, or one the console cannot
    // name, stays chosen and is saved unchanged.
    void storedLanguageNotListedIsKept_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("not offered") << "fr";
        QTest::newRow("offered, no name") << "zh";
    }
    void storedLanguageNotListedIsKept()
    {
        QFETCH(QString, code);
        s.store("Misc", "ReportLanguage", code);
        DeliveryQueueOptionsWnd *p = openQueue();
        QVERIFY(p);
        QCOMPARE(p->m_cboLang->currentText(), code);
        QCOMPARE(VpbLangList::currentCode(p->m_cboLang), code);
        // The entry is marked with the same icon as a deleted group on the relay page, to tell it
        // apart from the languages that can really be picked.
        QVERIFY(ListLookup::sameIcon(p->m_cboLang, p->m_cboLang->currentIndex(), vpbUtNotExistPixmap()));
        // The three languages that have a name plus the stored one. For "zh" the text is the code
        // itself, since there is no name to show.
        QCOMPARE(p->m_cboLang->count(), 4);
        p->m_edThreads->setText(QStringLiteral("11"));
        s.sim->clearStatements();
        s.apply();
        QCOMPARE(s.changes(), QStringList{"update Smtp set MaxConcurrency='11'"});
        QCOMPARE(s.stored("Misc", "ReportLanguage"), code);
        choose(p->m_cboLang, p->m_cboLang->findText(QStringLiteral("Czech")));
        s.apply();
        // Once another language is picked, the kept entry gives way like any other choice and the
        // new code is written.
        QCOMPARE(s.stored("Misc", "ReportLanguage"), QStringLiteral("cs"));
    }

    void noLanguagesLeaveTheLanguageAlone()
    {
        // The procedure answers successfully with its column but without rows. That is different
        // from a refusal: the page must load and stay usable with an empty combo.
        s.sim->answerProcedure(QStringLiteral("GetReportLanguages"),
                               {{QStringLiteral("Language"), TinyDBString, 0}}, {});
        s.store("Misc", "ReportLanguage", QString());
        DeliveryQueueOptionsWnd *p = openQueue();
        QVERIFY(p);
        QCOMPARE(p->m_cboLang->count(), 0);
        QCOMPARE(p->m_cboLang->currentIndex(), -1);
        p->m_edThreads->setText(QStringLiteral("11"));
        s.sim->clearStatements();
        s.apply();
        // With no current item there is no language code to write, so Misc must not be updated
        // when something else on the page is applied.
        QCOMPARE(s.changes(), QStringList{"update Smtp set MaxConcurrency='11'"});
    }

    void refusedQueueLoadKeepsThePageDisabled()
    {
        s.sim->failOn(QStringLiteral("GetReportLanguages"), 201);
        SmtpServerWnd *wnd = s.open();
        QVERIFY(wnd);
        // The tab is changed directly, and the test waits for the message box itself, because the
        // load is expected to fail and the page will not become ready.
        wnd->m_tab->setCurrentIndex(3);
        QVERIFY(waitUntil([this] { return s.boxes() == 1; }));
        QTest::qWait(100);
        QCOMPARE(s.boxes(), 1);
        QVERIFY(!wnd->queuePage()->isEnabled());
        // A page that failed to load does not affect the others; the relay page loaded earlier
        // remains usable.
        QVERIFY(wnd->relayPage()->isEnabled());
    }

    // ---- The stand-in's integers ----

    void outOfRangeIntegersAreRefused_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<int>("code");
        // The limits are 2147483647 and -2147483648. Both are accepted, and one step beyond either
        // is answered with 401. The unit limits on the pages depend on these bounds, so the
        // simulation has to enforce them for those tests to mean anything.
        QTest::newRow("above int32") << "update Smtp set QueueBounceTimeout='2147483648'" << 401;
        QTest::newRow("below int32") << "update Smtp set MaxHops='-2147483649'" << 401;
        QTest::newRow("int32 max") << "update Smtp set QueueBounceTimeout='2147483647'" << 0;
        QTest::newRow("int32 min") << "update Smtp set MaxHops='-2147483648'" << 0;
        QTest::newRow("other table") << "update Antibombing set MaxMessagesIP='4294967295'" << 401;
        // One bad value refuses the whole statement. The comparison at the end shows that the good
        // MaxHops='5' beside it was not stored either.
        QTest::newRow("beside a good value") << "update Smtp set MaxHops='5', MaxRecipients='3000000000'" << 401;
    }
    void outOfRangeIntegersAreRefused()
    {
        QFETCH(QString, statement);
        QFETCH(int, code);
        const QString before = s.stored("Smtp", "MaxHops");
        tinydb_h h = s.sim->connectAdmin();
        QVERIFY(h);
        // The statement goes straight to the simulated server over its own connection, without the
        // window, so no check of a page can stop it beforehand.
        const AdminSimFixture::Table t = AdminSimFixture::query(h, statement);
        tinydb_close(h);
        QCOMPARE(t.code, code);
        if (code != 0)
            QCOMPARE(s.stored("Smtp", "MaxHops"), before);
    }

    // ---- Apply and Reset across pages ----

    void twoPagesApplyTheirOwnColumns()
    {
        SmtpServerWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(SmtpConsole::show(wnd, 1));
        relay(wnd)->m_chkAuth->click();
        wnd->securityPage()->m_chkBlockNoDNS->click();
        s.sim->clearStatements();
        s.apply();
        // The updates follow the order of the pages, and each one names only the column edited
        // there.
        QCOMPARE(s.changes(), (QStringList{"update Antispam set AllowAuth='0'",
                                           "update Smtp set VerifySenderDomain='1'"}));
        QCOMPARE(s.stored("Smtp", "VerifySenderDomain"), QStringLiteral("1"));
        // The other columns of the row stay as they were.
        QCOMPARE(s.stored("Smtp", "MaxConcurrency"), QStringLiteral("10"));
        QVERIFY(s.ctrl()->isEmpty());
    }

    void refusingPageBecomesCurrentAndNothingIsSent()
    {
        SmtpServerWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(SmtpConsole::show(wnd, 1));
        wnd->securityPage()->m_edHops->setText(QString());
        wnd->m_tab->setCurrentIndex(0);
        // This edit would be accepted on its own. It must still stay unsent, because the pages are
        // checked before the first statement goes out, and a half applied window is avoided that
        // way.
        relay(wnd)->m_chkAuth->click();
        s.sim->clearStatements();
        s.apply();
        QCOMPARE(wnd->m_tab->currentIndex(), 1);
        QCOMPARE(s.changes(), QStringList());
        // The refused apply keeps the edits pending, so they can be sent once the hop count is
        // corrected.
        QVERIFY(!s.ctrl()->isEmpty());
    }

    void securityAndQueueInOneApply()
    {
        SmtpServerWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(SmtpConsole::show(wnd, 1));
        QVERIFY(SmtpConsole::show(wnd, 3));
        wnd->securityPage()->m_edHops->setText(QStringLiteral("25"));
        wnd->queuePage()->m_edThreads->setText(QStringLiteral("16"));
        s.sim->clearStatements();
        s.apply();
        // Both pages write to the same row of Smtp but send separate updates. Neither may carry
        // columns of the other page, or it could overwrite what that page has just stored.
        QCOMPARE(s.changes(),
                 (QStringList{"update Smtp set MaxHops='25'", "update Smtp set MaxConcurrency='16'"}));
        const SimResult rows = s.sim->rows(QStringLiteral("Smtp"));
        QCOMPARE(rows.rows.size(), 1);
        int hops = -1;
        int threads = -1;
        // The columns are found by name, so the test does not depend on their order in the table.
        // The -1 start values make a column that was not found show up in the check below.
        for (int i = 0; i < rows.columns.size(); ++i) {
            if (rows.columns.at(i).name == QLatin1String("MaxHops"))
                hops = i;
            else if (rows.columns.at(i).name == QLatin1String("MaxConcurrency"))
                threads = i;
        }
        QVERIFY(hops >= 0 && threads >= 0);
        QCOMPARE(rows.rows.first().at(hops).toLongLong(), 25);
        QCOMPARE(rows.rows.first().at(threads).toLongLong(), 16);
    }

    void failedQueueUpdateKeepsOnlyItsOwnStatement()
    {
        SmtpServerWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(SmtpConsole::show(wnd, 1));
        QVERIFY(SmtpConsole::show(wnd, 3));
        wnd->securityPage()->m_edHops->setText(QStringLiteral("25"));
        wnd->queuePage()->m_edThreads->setText(QStringLiteral("16"));
        // The anchored pattern matches the update of the queue page but not the one of the
        // security page, which goes to the same table. The final 1 limits the refusal to one
        // statement, so the later apply can succeed.
        s.sim->failOn(QStringLiteral("^update Smtp set MaxConcurrency"), 203, 0, 1);
        s.sim->clearStatements();
        s.apply();
        QCOMPARE(s.boxes(), 1);
        QCOMPARE(s.stored("Smtp", "MaxHops"), QStringLiteral("25"));
        QCOMPARE(s.stored("Smtp", "MaxConcurrency"), QStringLiteral("10"));
        // The update that went through has left the pending list; only the refused one is still
        // there.
        QCOMPARE(s.ctrl()->statements(), QStringList{"update Smtp set MaxConcurrency='16'"});
        // Reset shows what the server holds: the applied hops, the old threads.
        s.reset();
        QCOMPARE(wnd->securityPage()->m_edHops->text(), QStringLiteral("25"));
        QCOMPARE(wnd->queuePage()->m_edThreads->text(), QStringLiteral("10"));
        QVERIFY(s.ctrl()->isEmpty());
        // A later edit does not send the applied update again.
        wnd->queuePage()->m_edThreads->setText(QStringLiteral("17"));
        s.sim->clearStatements();
        s.apply();
        QCOMPARE(s.changes(), QStringList{"update Smtp set MaxConcurrency='17'"});
        QCOMPARE(s.stored("Smtp", "MaxConcurrency"), QStringLiteral("17"));
    }

    void droppedConnectionAtTheQueueUpdate()
    {
        SmtpServerWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(SmtpConsole::show(wnd, 1));
        QVERIFY(SmtpConsole::show(wnd, 3));
        wnd->securityPage()->m_edHops->setText(QStringLiteral("25"));
        wnd->queuePage()->m_edThreads->setText(QStringLiteral("16"));
        s.sim->clearStatements();
        // The connection is lost when the queue update arrives and before it runs. The security
        // update has been carried out by then, which makes the drop fall between two statements of
        // one apply.
        s.sim->dropBeforeExecuting(QStringLiteral("^update Smtp set MaxConcurrency"), 1);
        s.apply();
        // An edit while the connection is away.
        wnd->relayPage()->m_chkAuth->click();
        DBConn *conn = s.console->connection();
        QVERIFY(conn->reconnectHost());
        QVERIFY(waitUntil([conn] { return conn->isConnected(); }));
        // Sends what was held back before the next apply adds the edit made in the meantime. This
        // order is visible in the list below, where the second queue update comes before the one
        // for Antispam.
        s.ctrl()->synApply(true); // the held-back statements, as after a reconnection
        s.apply();
        QVERIFY(s.ctrl()->isEmpty());
        // The security update went through once; the queue update that the
        // drop stopped reached the server, did not run and is sent once more
        // after the reconnection; the later edit goes once.
        QCOMPARE(s.changes(), (QStringList{"update Smtp set MaxHops='25'", "update Smtp set MaxConcurrency='16'",
                                           "update Smtp set MaxConcurrency='16'",
                                           "update Antispam set AllowAuth='0'"}));
        QCOMPARE(s.stored("Smtp", "MaxHops"), QStringLiteral("25"));
        QCOMPARE(s.stored("Smtp", "MaxConcurrency"), QStringLiteral("16"));
        QCOMPARE(s.stored("Antispam", "AllowAuth"), QStringLiteral("0"));
    }

    void readOnlyLoginRegistersNothingOnTheNewPages()
    {
        SmtpServerWnd *wnd = s.open(true);
        QVERIFY(wnd);
        QVERIFY(SmtpConsole::show(wnd, 2));
        QVERIFY(SmtpConsole::show(wnd, 3));
        // Use a click for one page and a changed text for the other, so both kinds of edit are
        // tried without anything being registered.
        wnd->deliveryPage()->m_chkUseSSL->click();
        wnd->queuePage()->m_edThreads->setText(QStringLiteral("3"));
        QVERIFY(s.ctrl()->isEmpty());
    }

    void resetRefillsOnlyLoadedPages()
    {
        SmtpServerWnd *wnd = s.open();
        QVERIFY(wnd);
        relay(wnd)->m_chkAuth->click();
        s.sim->clearStatements();
        s.reset();
        QVERIFY(relay(wnd)->m_chkAuth->isChecked());
        QCOMPARE(wnd->securityPage()->m_pageState, int(VTabPage::NotLoaded));
        // Reset fills the page from values the window already holds, so it sends no select. It
        // must not load the security page either, which has not been shown yet.
        QCOMPARE(s.sent(), QStringList());
        QVERIFY(s.ctrl()->isEmpty());
    }

    void failedApplyKeepsWhatWasNotSent()
    {
        SmtpServerWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(SmtpConsole::show(wnd, 1));
        relay(wnd)->m_chkAuth->click();
        wnd->securityPage()->m_chkBlockNoDNS->click();
        // Only the first update of Smtp is refused. The relay page's update goes out earlier and
        // is stored, which leaves one statement sent and one pending.
        s.sim->failOn(QStringLiteral("^update Smtp"), 203, 0, 1);
        s.sim->clearStatements();
        s.apply();
        QCOMPARE(s.boxes(), 1);
        QCOMPARE(s.stored("Antispam", "AllowAuth"), QStringLiteral("0"));
        QCOMPARE(s.stored("Smtp", "VerifySenderDomain"), QStringLiteral("0"));
        // The sent update is not sent again.
        s.sim->clearStatements();
        s.apply();
        // The second apply needs no new edit: the refused statement was kept and is sent again,
        // and the update of Antispam is not repeated.
        QCOMPARE(s.changes(), QStringList{"update Smtp set VerifySenderDomain='1'"});
        QCOMPARE(s.stored("Smtp", "VerifySenderDomain"), QStringLiteral("1"));
    }

    // ---- Amounts in units over several applies ----

    // The number of a duration or size typed again after an apply: what
    // is written follows the final text (never a keystroke on the way),
    // and the fill value typed back after an apply is written too.
    void amountRetypedAfterApply_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("keyByKey");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("otherSaved");
        QTest::addColumn<QString>("back");
        QTest::addColumn<QString>("backSaved");
        QTest::newRow("retry, keys") << "QueueRetryInterval" << true << "1800" << "30" << "45" << "2700" << "30" << "1800";
        QTest::newRow("retry, whole") << "QueueRetryInterval" << false << "1800" << "30" << "45" << "2700" << "30" << "1800";
        // 1830 seconds show as 30 minutes. Writing 45 stores 2700 and gives up the 30 extra
        // seconds, so 30 typed back afterwards means 30 * 60 = 1800 and not the former 1830. The
        // relay row with 630 works the same way and ends at 600.
        QTest::newRow("retry with seconds") << "QueueRetryInterval" << true << "1830" << "30" << "45" << "2700" << "30" << "1800";
        QTest::newRow("bounce, keys") << "QueueBounceTimeout" << true << "172800" << "2" << "3" << "259200" << "2" << "172800";
        QTest::newRow("notify, whole") << "QueueNotifyTimeout" << false << "14400" << "4" << "5" << "18000" << "4" << "14400";
        QTest::newRow("size, keys") << "MaxMessageSize" << true << "10485760" << "10" << "20" << "20971520" << "10" << "10485760";
        QTest::newRow("size, whole") << "MaxMessageSize" << false << "10485760" << "10" << "20" << "20971520" << "10" << "10485760";
        QTest::newRow("relay, keys") << "Pop3BeforeSmtpTimeout" << true << "600" << "10" << "3" << "180" << "10" << "600";
        QTest::newRow("relay, whole") << "Pop3BeforeSmtpTimeout" << false << "600" << "10" << "3" << "180" << "10" << "600";
        QTest::newRow("relay with seconds") << "Pop3BeforeSmtpTimeout" << true << "630" << "10" << "3" << "180" << "10" << "600";
    }
    void amountRetypedAfterApply()
    {
        QFETCH(QString, field);
        QFETCH(bool, keyByKey);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(QString, other);
        QFETCH(QString, otherSaved);
        QFETCH(QString, back);
        QFETCH(QString, backSaved);
        // This field needs its own treatment three times: its table is Antispam, its check box
        // must be on for the edit to be enabled, and its page is already loaded when the window
        // opens.
        const bool relayField = field == QLatin1String("Pop3BeforeSmtpTimeout");
        const QString table = relayField ? QStringLiteral("Antispam") : QStringLiteral("Smtp");
        s.store(table, field, stored);
        if (relayField)
            s.store("Antispam", "AllowPop3BeforeSmtp", "1");
        SmtpServerWnd *wnd = s.open();
        QVERIFY(wnd);
        QLineEdit *edit = nullptr;
        if (relayField) {
            edit = relay(wnd)->m_spnSMTPRelayTimeout->editor();
        } else if (field == QLatin1String("MaxMessageSize")) {
            QVERIFY(SmtpConsole::show(wnd, 1));
            edit = wnd->securityPage()->m_edMessageSize;
        } else {
            QVERIFY(SmtpConsole::show(wnd, 3));
            DeliveryQueueOptionsWnd *q = wnd->queuePage();
            edit = field == QLatin1String("QueueRetryInterval") ? q->m_edRetry
                   : field == QLatin1String("QueueBounceTimeout") ? q->m_edBounce
                                                                  : q->m_edNotify;
        }
        QVERIFY(edit && edit->isEnabled());
        QCOMPARE(edit->text(), shown);
        // A failing comparison in here returns from the lambda only. It marks the test as failed,
        // but the lines after the call still run.
        const auto enter = [&](const QString &text) {
            SectionConsole::enter(edit, text, keyByKey);
            QCOMPARE(edit->text(), text);
        };
        // The fill's number typed again is no change.
        enter(shown);
        s.sim->clearStatements();
        s.apply();
        QCOMPARE(s.changes(), QStringList());
        QCOMPARE(s.stored(table, field), stored);
        enter(other);
        s.apply();
        QCOMPARE(s.boxes(), 0);
        QCOMPARE(s.stored(table, field), otherSaved);
        // The fill's number typed back after the apply.
        enter(back);
        s.apply();
        QCOMPARE(s.boxes(), 0);
        QCOMPARE(s.stored(table, field), backSaved);
        // Untouched since that apply: nothing more is sent, also after a
        // reset.
        s.sim->clearStatements();
        s.apply();
        s.reset();
        // Reset has to show the value of the last apply, not the one the page was first filled
        // with, and the apply after it finds nothing to send.
        QCOMPARE(edit->text(), back);
        s.apply();
        QCOMPARE(s.changes(), QStringList());
        QCOMPARE(s.stored(table, field), backSaved);
    }
};

// Q_OBJECT in a source file needs the moc output included at its end, after the class. That
// include stands outside the namespace because moc writes the class with its full name.
VARDO_TEST_MAIN(TestSmtpServer)
} // namespace tst_smtpserver
#include "tst_smtpserver.moc"
