/*
 * Drives the security policy page inside its window against a simulated server and checks what it
 * shows, what it writes and which message boxes it raises. The AdvancedConsole member holds the
 * simulator and records statements and boxes; it is started once and prepared again around each
 * test. A test puts its values into the Security row first, since the page reads them when open()
 * loads it, then works the controls and applies or resets. The outcome is read from the recorded
 * changes, the box texts and the stored columns. An empty s.ctrl() means that no edit is waiting
 * to be applied.
 */
#include "TestMain.h"

#include "AdvancedConsole.h"
#include "DBCtrl.h"
#include "SeamRecorder.h"
#include "Security.h"
#include "VCheckListItem.h"
#include "VListView.h"
#include "VSpinBox.h"
#include "tinydb_defs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_advancedsecurity {

namespace {

// Collects the texts in index order, so that comparing the lists checks order and number too. A
// blank entry is kept, which matters for the group combos, whose first choice is blank.
QStringList securityItems(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// "name:on" or "name:off" per method, in list order.
QStringList securityMethods(const AdvancedSecurityPolicyWnd *p)
{
    QStringList out;
    for (int i = 0; i < p->m_lvAuth->topLevelItemCount(); ++i) {
        // The list hands out its items as the base type, but isOn() belongs to VCheckListItem. The
        // cast result is used directly, so each row of the list has to be of that type.
        const auto *item = dynamic_cast<const VCheckListItem *>(p->m_lvAuth->topLevelItem(i));
        out << item->text(0) + (item->isOn() ? QLatin1String(":on") : QLatin1String(":off"));
    }
    return out;
}

// Compares the whole text, so "MD5" does not find "CRAM-MD5". The result is null if no row has
// that name, and the item still belongs to the list.
VCheckListItem *securityMethod(const AdvancedSecurityPolicyWnd *p, const QString &name)
{
    for (int i = 0; i < p->m_lvAuth->topLevelItemCount(); ++i)
        if (p->m_lvAuth->topLevelItem(i)->text(0) == name)
            return dynamic_cast<VCheckListItem *>(p->m_lvAuth->topLevelItem(i));
    return nullptr;
}

void securityChoose(QComboBox *box, int index)
{
    // setCurrentIndex() does not emit activated, which Qt keeps for choices made by the user, so
    // the signal is sent by hand. The index is set first so that a slot reading the combo finds
    // the new choice.
    box->setCurrentIndex(index);
    emit box->activated(index);
}

void securityType(VSpinBox *box, const QString &text)
{
    // The text goes in before the signal, so a slot that reads the box sees what was typed.
    // toInt() yields 0 for a text that is not a number.
    box->setText(text);
    emit box->valueChanged(text.toInt());
}

// The ending shared by the questions about a missing group, which exceptionWithoutGroupAsks()
// appends to the expected text. It is built during static initialisation, so wantCorrect() must
// not depend on a running application.
const QString wantCorrect = AdvancedConsole::wantCorrect();

} // namespace

class TestAdvancedSecurity : public QObject
{
    Q_OBJECT

    AdvancedConsole s;
    // Filled in by open() through its address. The tests that move between pages use it to reach
    // the window around the security page, so it is of use only after open().
    AdvancedWnd *m_wnd = nullptr;

    // The section on the security policy page, loaded.
    AdvancedSecurityPolicyWnd *open(bool readOnly = false)
    {
        // Index 1 selects the security policy page; the tests that switch pages use 0 for the misc
        // page. The tests verify the returned pointer before they touch a control.
        return s.openOn<AdvancedSecurityPolicyWnd>(1, &m_wnd, readOnly);
    }
    // Has to be called before open() for the page to show the value. It does not add to
    // s.changes(), which is why tests that store values first can still expect exactly one update
    // from the page.
    void store(const char *column, const QString &value) { s.store(QStringLiteral("Security"), QLatin1String(column), value); }
    QString stored(const char *column) const { return s.stored(QStringLiteral("Security"), QLatin1String(column)); }

private slots:
    // If the start fails, Qt Test runs none of the test functions, so the tests can count on a
    // simulator being there.
    void initTestCase() { QVERIFY(s.start()); }
    // The console is a member of the test object and would otherwise keep the simulator until that
    // object is destroyed.
    void cleanupTestCase() { s.sim.reset(); }
    void init() { s.init(); }
    void cleanup() { s.cleanup(); }

    void showsTheSampleRow()
    {
        AdvancedSecurityPolicyWnd *p = open();
        QVERIFY(p);
        QCOMPARE(securityItems(p->m_cboSecurity),
                 (QStringList{Security::textMode(0), Security::textMode(1), Security::textMode(2)}));
        // The combo index equals the stored Mode, so the sample row has mode 1.
        QCOMPARE(p->m_cboSecurity->currentIndex(), 1);
        // isHidden() tells whether the widget itself was hidden. isVisible() would also be false
        // if just a parent window were not on screen.
        QVERIFY(!p->m_chkInsecure->isHidden() && p->m_chkInsecure->isChecked());
        QCOMPARE(p->m_cboInsecure->currentText(), QStringLiteral("lan"));
        // The blank first entry stands for no group, and the group names follow in sorted order.
        QCOMPARE(securityItems(p->m_cboInsecure), (QStringList{"", "admins", "lan", "partners"}));
        QVERIFY(p->m_cboInsecure->isEnabled() && p->m_btnEditInsecure->isEnabled());
        QVERIFY(p->m_chkUnencrypted->isHidden() && p->m_cboUnencrypted->isHidden());
        // The row stores the methods that are switched off, so those not named in it appear as on;
        // here PLAIN alone is off.
        QCOMPARE(securityMethods(p), (QStringList{"CRAM-MD5:on", "DIGEST-MD5:on", "GSSAPI:on", "LOGIN:on", "MD5:on",
                                                  "NTLM:on", "PLAIN:off"}));
        QVERIFY(p->m_lvAuth->header()->isHidden());
        // The sample server is no Windows server.
        QVERIFY(p->m_chkAllowNTLM->isHidden());
        // There is no separate column for the switch: a LockoutCount of 0 is shown as lockout off.
        // The interval keeps its 30 while the box is disabled.
        QVERIFY(!p->m_chkEnableLock->isChecked());
        QCOMPARE(p->m_spnLock->text(), QStringLiteral("0"));
        QVERIFY(!p->m_spnLock->isEnabled());
        QCOMPARE(p->m_spnUnlock->text(), QStringLiteral("30"));
        QVERIFY(!p->m_spnUnlock->isEnabled());
        // Filling the controls sets off their signals as well, and this shows that loading does
        // not count as an edit.
        QVERIFY(s.ctrl()->isEmpty());
    }

    // Each mode shows its own exception row; the combo and button follow the box.
    void modeShowsItsExceptionRow_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("insecureShown");
        QTest::addColumn<bool>("unencryptedShown");
        // The number is both the stored Mode and the combo index. Mode 0 shows neither exception
        // row, and modes 1 and 2 show one each.
        QTest::newRow("no restrictions") << 0 << false << false;
        QTest::newRow("secure authentication") << 1 << true << false;
        QTest::newRow("encrypted connection") << 2 << false << true;
    }
    void modeShowsItsExceptionRow()
    {
        QFETCH(int, mode);
        QFETCH(bool, insecureShown);
        QFETCH(bool, unencryptedShown);
        store("Mode", QString::number(mode));
        // The sample row already has the insecure exception switched on with the group lan.
        // Setting the other one too lets both check boxes start ticked in all three modes.
        store("SslException", QStringLiteral("1"));
        store("SslAcl", QStringLiteral("admins"));
        AdvancedSecurityPolicyWnd *p = open();
        QVERIFY(p);
        // The list type is spelled out because the pointers are of different widget classes, from
        // which a plain braced list could not deduce a common type.
        for (QWidget *w : std::initializer_list<QWidget *>{p->m_chkInsecure, p->m_cboInsecure, p->m_btnEditInsecure})
            QCOMPARE(!w->isHidden(), insecureShown);
        for (QWidget *w :
             std::initializer_list<QWidget *>{p->m_chkUnencrypted, p->m_cboUnencrypted, p->m_btnEditUnencrypted})
            QCOMPARE(!w->isHidden(), unencryptedShown);
        // Checked in all modes, including those where this row is hidden, because the combo and
        // button depend on the check box and not on the mode.
        QVERIFY(p->m_cboUnencrypted->isEnabled() && p->m_btnEditUnencrypted->isEnabled());
        // click() works on a hidden check box; it is ignored only by a disabled one.
        p->m_chkUnencrypted->click();
        QVERIFY(!p->m_cboUnencrypted->isEnabled() && !p->m_btnEditUnencrypted->isEnabled());
        p->m_chkInsecure->click();
        QVERIFY(!p->m_cboInsecure->isEnabled() && !p->m_btnEditInsecure->isEnabled());
        // Hidden or not, both rows are written.
        s.apply();
        // Both changed columns go out in one update, and Mode is not repeated because it did not
        // change. The group names stay stored although their exceptions are now off, as the next
        // two checks show.
        QCOMPARE(s.changes(), QStringList{"update Security set AuthException='0', SslException='0'"});
        QCOMPARE(stored("AuthAcl"), QStringLiteral("lan"));
        QCOMPARE(stored("SslAcl"), QStringLiteral("admins"));
    }

    void modeSwitchedToNoneKeepsTheExceptions()
    {
        AdvancedSecurityPolicyWnd *p = open();
        QVERIFY(p);
        securityChoose(p->m_cboSecurity, 0);
        QVERIFY(p->m_chkInsecure->isHidden() && p->m_chkUnencrypted->isHidden());
        s.apply();
        // Hiding the rows is not the same as unticking them: only Mode is written, and the
        // exception with its group is still there if the mode is chosen again.
        QCOMPARE(s.changes(), QStringList{"update Security set Mode='0'"});
        QCOMPARE(stored("AuthException"), QStringLiteral("1"));
        QCOMPARE(stored("AuthAcl"), QStringLiteral("lan"));
    }

    // Disabled methods by whole name; the list in its own (sorted) order.
    void disabledMethods_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("off");
        QTest::addColumn<QString>("toggle");
        QTest::addColumn<QString>("written");
        // The stored order does not matter. "PLAIN,LOGIN" shows LOGIN and PLAIN as off, and after
        // NTLM is unchecked the column is written in list order as "LOGIN,NTLM,PLAIN".
        QTest::newRow("two off, a third unchecked")
            << "PLAIN,LOGIN" << QStringList{"LOGIN", "PLAIN"} << "NTLM" << "LOGIN,NTLM,PLAIN";
        // Checking the one disabled method must write an empty column, not leave the old value in
        // place.
        QTest::newRow("the last one checked") << "PLAIN" << QStringList{"PLAIN"} << "PLAIN" << "";
        // A plain substring search would find MD5 inside the stored "CRAM-MD5" and switch that
        // method off too.
        QTest::newRow("a name inside another") << "CRAM-MD5" << QStringList{"CRAM-MD5"} << "GSSAPI" << "CRAM-MD5,GSSAPI";
        QTest::newRow("none off") << "" << QStringList{} << "MD5" << "MD5";
        // XOAUTH has no row in the list, and the column is rebuilt from the rows, so the name
        // disappears with the next write. Until a method is toggled nothing is pending, so merely
        // opening the page does not remove it.
        QTest::newRow("unknown names are dropped") << "XOAUTH,PLAIN" << QStringList{"PLAIN"} << "LOGIN" << "LOGIN,PLAIN";
    }
    void disabledMethods()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, off);
        QFETCH(QString, toggle);
        QFETCH(QString, written);
        store("DisabledMethods", stored);
        AdvancedSecurityPolicyWnd *p = open();
        QVERIFY(p);
        QStringList shownOff;
        for (const QString &m : securityMethods(p))
            if (m.endsWith(QLatin1String(":off")))
                shownOff << m.section(u':', 0, 0);
        QCOMPARE(shownOff, off);
        QVERIFY(s.ctrl()->isEmpty());
        VCheckListItem *item = securityMethod(p, toggle);
        QVERIFY(item);
        // Flips the item whichever way it stands: in the row "the last one checked" PLAIN goes
        // from off to on, in the others a method goes from on to off.
        item->setCheckState(0, item->isOn() ? Qt::Unchecked : Qt::Checked);
        QVERIFY(!s.ctrl()->isEmpty());
        s.apply();
        QCOMPARE(s.changes(), QStringList{QStringLiteral("update Security set DisabledMethods='%1'").arg(written)});
        // The local variable stored hides the member function of that name, so the call needs
        // this->.
        QCOMPARE(this->stored("DisabledMethods"), written);
    }

    void methodToggledBackLeavesNothingPending()
    {
        AdvancedSecurityPolicyWnd *p = open();
        QVERIFY(p);
        VCheckListItem *item = securityMethod(p, QStringLiteral("LOGIN"));
        item->setCheckState(0, Qt::Unchecked);
        QVERIFY(!s.ctrl()->isEmpty());
        // What counts is the difference from the loaded value, not the fact that the item was
        // touched. Going back to the loaded state therefore withdraws the pending change.
        item->setCheckState(0, Qt::Checked);
        QVERIFY(s.ctrl()->isEmpty());
    }

    void lockoutSwitchedOnOffersThree()
    {
        AdvancedSecurityPolicyWnd *p = open();
        QVERIFY(p);
        // The stored count is 0, which would mean that lockout is off, so switching it on has to
        // offer another number, 3. The interval was already 30 and is not part of the update.
        p->m_chkEnableLock->click();
        QCOMPARE(p->m_spnLock->text(), QStringLiteral("3"));
        QVERIFY(p->m_spnLock->isEnabled() && p->m_spnUnlock->isEnabled());
        s.apply();
        QCOMPARE(s.changes(), QStringList{"update Security set LockoutCount='3'"});
    }

    void lockoutOffAndOnRestoresTheShownCount()
    {
        store("LockoutCount", QStringLiteral("5"));
        AdvancedSecurityPolicyWnd *p = open();
        QVERIFY(p);
        QVERIFY(p->m_chkEnableLock->isChecked());
        QCOMPARE(p->m_spnLock->text(), QStringLiteral("5"));
        // The 7 is typed but not applied, so at this point the server still has 5.
        securityType(p->m_spnLock, QStringLiteral("7"));
        p->m_chkEnableLock->click();
        // Unticking shows 0, the value that stands for off, and the page remembers the 7. The
        // first apply therefore takes the column from 5 to 0.
        QCOMPARE(p->m_spnLock->text(), QStringLiteral("0"));
        QVERIFY(!p->m_spnLock->isEnabled() && !p->m_spnUnlock->isEnabled());
        QCOMPARE(p->m_spnUnlock->text(), QStringLiteral("30"));
        s.apply();
        QCOMPARE(s.changes(), QStringList{"update Security set LockoutCount='0'"});
        p->m_chkEnableLock->click();
        // The remembered 7 comes back even though 0 has been applied in between. The default of 3
        // is not used, since a count had been shown before.
        QCOMPARE(p->m_spnLock->text(), QStringLiteral("7"));
        s.apply();
        QCOMPARE(stored("LockoutCount"), QStringLiteral("7"));
    }

    void outOfRangeCountsAreRefusedOnceEdited_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("interval");
        QTest::addColumn<QString>("warning");
        // In each row one value is out of range and the other is acceptable, so the expected
        // message shows which of the two checks refused it.
        QTest::newRow("count") << "100" << "30"
                               << "The count of failed logins is out of range. Set correct value before applying, please.";
        QTest::newRow("interval") << "5" << "120" << "The minutes are out of range. Set correct value before applying, please.";
    }
    void outOfRangeCountsAreRefusedOnceEdited()
    {
        QFETCH(QString, count);
        QFETCH(QString, interval);
        QFETCH(QString, warning);
        // A count above 0 has lockout switched on from the start, so both spin boxes are in use.
        store("LockoutCount", QStringLiteral("5"));
        store("LockoutResetInterval", interval);
        AdvancedSecurityPolicyWnd *p = open();
        QVERIFY(p);
        QCOMPARE(p->m_spnUnlock->text(), interval);
        // In the row "interval" this types the 5 that is already stored. The real edit in that row
        // is the click on the next line.
        securityType(p->m_spnLock, count);
        // Makes the page count as edited, without which a stored value out of range is left alone.
        // The check box is hidden for the sample server, but click() still works on it.
        p->m_chkAllowNTLM->click();
        s.apply();
        QCOMPARE(s.boxTexts(), QStringList{warning});
        // A refused apply sends nothing at all, not even the valid NTLM change, and the edits stay
        // pending for another attempt.
        QCOMPARE(s.changes(), QStringList());
        QVERIFY(!s.ctrl()->isEmpty());
    }

    // A stored 120 stays as it is and does not block the other pages.
    void untouchedPageLetsOtherPagesApply()
    {
        store("LockoutCount", QStringLiteral("5"));
        store("LockoutResetInterval", QStringLiteral("120"));
        AdvancedSecurityPolicyWnd *p = open();
        QVERIFY(p);
        AdvancedWnd *wnd = m_wnd;
        // Moves to the misc page without having edited anything on the security page, whose
        // interval of 120 is out of range.
        QVERIFY(AdvancedConsole::show(wnd, 0));
        wnd->miscPage()->m_chkHide->click();
        s.apply();
        QCOMPARE(s.boxes(), 0);
        QCOMPARE(s.changes(), QStringList{"update Misc set HideLocalIP='1'"});
        QCOMPARE(stored("LockoutResetInterval"), QStringLiteral("120"));
        // After the fill of a reset it is untouched again.
        QVERIFY(AdvancedConsole::show(wnd, 1));
        // Edits the security page and then resets it. If the page still counted as edited after
        // that, the next apply would raise the message about the minutes instead of going through.
        p->m_chkAllowNTLM->click();
        s.reset();
        wnd->miscPage()->m_chkHide->click();
        s.apply();
        QCOMPARE(s.boxes(), 0);
    }

    // A save in the group editor refills the combos: the untouched page
    // stays untouched, so a stored 120 does not block another page's
    // apply; edited, the page is checked.
    void groupEditorRefillLeavesThePageUntouched()
    {
        store("LockoutCount", QStringLiteral("5"));
        store("LockoutResetInterval", QStringLiteral("120"));
        AdvancedSecurityPolicyWnd *p = open();
        QVERIFY(p);
        AdvancedWnd *wnd = m_wnd;
        // Decides what happens when the group editor is opened: it creates the group branch and
        // saves, which makes the page refill its combos.
        s.groupEditor = s.groupEditorCreates(QStringLiteral("branch"));
        p->m_btnEditInsecure->click();
        QCOMPARE(s.groupEditors, 1);
        QVERIFY(AdvancedConsole::show(wnd, 0));
        wnd->miscPage()->m_chkHide->click();
        // Drops the statements recorded so far, among them those of the group editor, so that
        // s.changes() holds just what the apply sends.
        s.sim->clearStatements();
        s.apply();
        QCOMPARE(s.boxes(), 0);
        QCOMPARE(s.changes(), QStringList{"update Misc set HideLocalIP='1'"});
        QVERIFY(AdvancedConsole::show(wnd, 1));
        // From here on the page is edited by the user and not merely refilled, so the same 120
        // that passed a moment ago is refused.
        p->m_chkAllowNTLM->click();
        s.apply();
        QCOMPARE(s.boxTexts(), QStringList{"The minutes are out of range. Set correct value before applying, please."});
        QCOMPARE(stored("LockoutResetInterval"), QStringLiteral("120"));
    }

    void ntlmSwitch_data()
    {
        QTest::addColumn<QString>("osCode");
        QTest::addColumn<bool>("shown");
        QTest::newRow("Windows") << "0" << true;
        QTest::newRow("other") << "131072" << false;
    }
    void ntlmSwitch()
    {
        QFETCH(QString, osCode);
        QFETCH(bool, shown);
        // Has to be set before the page is opened, because the page is checked as soon as it has
        // loaded.
        QVERIFY(s.sim->setInfo(QStringLiteral("OsCode"), osCode));
        store("AllowNTLMForKerberos", QStringLiteral("1"));
        AdvancedSecurityPolicyWnd *p = open();
        QVERIFY(p);
        QCOMPARE(!p->m_chkAllowNTLM->isHidden(), shown);
        // The box is filled from the row even where it is hidden. Applying another change must
        // then leave the stored 1 alone, which the last check of the column confirms.
        QVERIFY(p->m_chkAllowNTLM->isChecked());
        securityChoose(p->m_cboSecurity, 2);
        s.apply();
        QCOMPARE(s.changes(), QStringList{"update Security set Mode='2'"});
        QCOMPARE(stored("AllowNTLMForKerberos"), QStringLiteral("1"));
        // The simulator is shared by all tests of the class, so the server information is put back
        // for those that follow.
        QVERIFY(s.sim->resetInfo());
    }

    void exceptionWithoutGroupAsks_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("question");
        QTest::newRow("insecure authentication") << 1 << "You should specify IP address group for insecure authentication.";
        QTest::newRow("unencrypted connections") << 2 << "You should specify IP address group for unencrypted connections.";
    }
    void exceptionWithoutGroupAsks()
    {
        QFETCH(int, mode);
        QFETCH(QString, question);
        store("Mode", QString::number(mode));
        // Both exceptions are on and lack a group, but a single question is expected: the one for
        // the exception that the current mode shows.
        store("AuthException", QStringLiteral("1"));
        store("AuthAcl", QString());
        store("SslException", QStringLiteral("1"));
        store("SslAcl", QString());
        AdvancedSecurityPolicyWnd *p = open();
        QVERIFY(p);
        QCOMPARE((mode == 1 ? p->m_cboInsecure : p->m_cboUnencrypted)->currentText(), QString());
        // An unrelated edit, so that there is something to apply; the missing group itself comes
        // from the stored row.
        p->m_chkAllowNTLM->click();
        // Yes means that the user wants to correct the entry, so the apply stops and nothing is
        // sent.
        s.boxAnswers = {QMessageBox::Yes};
        s.apply();
        QCOMPARE(s.boxTexts(), QStringList{question + wantCorrect});
        QCOMPARE(s.changes(), QStringList());
        // No: applied with the empty group.
        s.boxAnswers = {QMessageBox::No};
        s.apply();
        // The count runs on from the first apply: one question then and one now. The edit left
        // over from the refused attempt is what gets written.
        QCOMPARE(s.boxes(), 2);
        QCOMPARE(s.changes(), QStringList{"update Security set AllowNTLMForKerberos='1'"});
        QCOMPARE(stored(mode == 1 ? "AuthAcl" : "SslAcl"), QString());
    }

    void editButtonsOpenTheEditorForBothCombos()
    {
        // Gives the second combo a different selection from the first, so that the checks after
        // the refill show each combo keeping its own.
        store("SslAcl", QStringLiteral("partners"));
        AdvancedSecurityPolicyWnd *p = open();
        QVERIFY(p);
        s.groupEditor = s.groupEditorCreates(QStringLiteral("branch"));
        p->m_btnEditInsecure->click();
        QCOMPARE(s.groupEditors, 1);
        // One query for the names is enough for both combos, including the one whose row is hidden
        // in this mode.
        QCOMPARE(s.sent().count(QStringLiteral("select Name from IpAccessList")), 1);
        for (QComboBox *box : {p->m_cboInsecure, p->m_cboUnencrypted})
            QCOMPARE(securityItems(box), (QStringList{"", "admins", "branch", "lan", "partners"}));
        QCOMPARE(p->m_cboInsecure->currentText(), QStringLiteral("lan"));
        QCOMPARE(p->m_cboUnencrypted->currentText(), QStringLiteral("partners"));
        // Refilling the combos sets off their signals too, but with the selections kept it must
        // not leave a pending change.
        QVERIFY(s.ctrl()->isEmpty());
        // Closed without saving: nothing asked, nothing changed.
        s.groupEditor = nullptr;
        s.sim->clearStatements();
        securityChoose(p->m_cboSecurity, 2);
        // Ticking the box enables the button beside it; click() on a disabled button would do
        // nothing and the editor would not open a second time.
        p->m_chkUnencrypted->click();
        p->m_btnEditUnencrypted->click();
        QCOMPARE(s.groupEditors, 2);
        // Without a save there is no reason to refill, so the names are not asked for again and
        // branch from the first visit stays in the list.
        QCOMPARE(s.sent().count(QStringLiteral("select Name from IpAccessList")), 0);
        QCOMPARE(securityItems(p->m_cboUnencrypted), (QStringList{"", "admins", "branch", "lan", "partners"}));
    }

    void unlockRunsAtOnceAndKeepsEdits()
    {
        AdvancedSecurityPolicyWnd *p = open();
        QVERIFY(p);
        p->m_chkAllowNTLM->click();
        p->m_btnUnlock->click();
        // The procedure call is the only statement sent: unlocking does not wait for an apply and
        // does not apply the pending NTLM edit either. That edit reaches the server with s.apply()
        // below.
        QCOMPARE(s.sent(), QStringList{"select ResetLockoutTracker()"});
        QCOMPARE(s.boxTexts(), QStringList{"All accounts have been unlocked."});
        QCOMPARE(s.seam->requests.last().icon, QMessageBox::Information);
        QVERIFY(!s.ctrl()->isEmpty());
        QCOMPARE(stored("AllowNTLMForKerberos"), QStringLiteral("0"));
        s.apply();
        QCOMPARE(stored("AllowNTLMForKerberos"), QStringLiteral("1"));
    }

    void unlockAnswers_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("boxes");
        // A result of 0 brings up the failure message, while 2 passes without any box.
        QTest::newRow("failed") << 0 << QStringList{"The unlocking of accounts has failed."};
        QTest::newRow("other") << 2 << QStringList{};
    }
    void unlockAnswers()
    {
        QFETCH(int, result);
        QFETCH(QStringList, boxes);
        AdvancedSecurityPolicyWnd *p = open();
        QVERIFY(p);
        // Replaces the simulator's answer by one row with a number and a text. The text "held"
        // does not turn up in the expected boxes, so the page goes by the number and uses its own
        // wording.
        s.sim->answerProcedure(QStringLiteral("ResetLockoutTracker"),
                               {{QStringLiteral("Result"), TinyDBInt, 0}, {QStringLiteral("Message"), TinyDBString, 0}},
                               {{result, QStringLiteral("held")}});
        p->m_btnUnlock->click();
        QCOMPARE(s.boxTexts(), boxes);
        // The icon is looked at only if a box was expected, because last() must not be called on
        // an empty list.
        if (!boxes.isEmpty())
            QCOMPARE(s.seam->requests.last().icon, QMessageBox::Warning);
    }

    void unlockWithoutTheWriteRightShowsTheError()
    {
        AdvancedSecurityPolicyWnd *p = open(true);
        QVERIFY(p);
        // The button works in a read-only session as well: the call is sent and the refusal comes
        // back from the server.
        p->m_btnUnlock->click();
        QCOMPARE(s.sent(), QStringList{"select ResetLockoutTracker()"});
        QCOMPARE(s.boxes(), 1);
        QCOMPARE(s.seam->requests.last().icon, QMessageBox::Warning);
        // The wording of the error is left open; the test only rules out the message of success.
        QVERIFY(s.boxTexts().first() != QLatin1String("All accounts have been unlocked."));
    }

    void resetRefills()
    {
        AdvancedSecurityPolicyWnd *p = open();
        QVERIFY(p);
        // Three kinds of edit are made: a combo that also swaps the exception rows, a check box
        // that changes a spin box, and an item of the list.
        securityChoose(p->m_cboSecurity, 2);
        p->m_chkEnableLock->click();
        securityMethod(p, QStringLiteral("LOGIN"))->setCheckState(0, Qt::Unchecked);
        s.reset();
        QVERIFY(s.ctrl()->isEmpty());
        QCOMPARE(p->m_cboSecurity->currentIndex(), 1);
        QVERIFY(!p->m_chkInsecure->isHidden() && p->m_chkUnencrypted->isHidden());
        QVERIFY(!p->m_chkEnableLock->isChecked());
        QCOMPARE(p->m_spnLock->text(), QStringLiteral("0"));
        // The item is looked up again instead of keeping a pointer from before the reset, since a
        // refill may create the rows anew.
        QCOMPARE(securityMethod(p, QStringLiteral("LOGIN"))->isOn(), true);
        // A reset restores the page without writing anything to the server.
        QCOMPARE(s.changes(), QStringList());
    }
};

VARDO_TEST_MAIN(TestAdvancedSecurity)

} // namespace tst_advancedsecurity

#include "tst_advancedsecurity.moc"
