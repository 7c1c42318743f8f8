/*
 * Tests the two Advanced pages that hold a password, HTTP Proxy and Master Authentication, through
 * the same simulated console as the section's other tests. Most tests write the row first, open
 * the page with proxy() or master(), type into it and apply, then look at the boxes, the updates
 * sent and the row left behind. Passwords are checked through the simulator's verifyPassword(), as
 * a select does not give them back. Much of the rest concerns what an untouched, edited, cleared,
 * reset or refused field leaves pending.
 */
#include "TestMain.h"

#include "AdvancedConsole.h"
#include "AdvancedHttpProxyWnd.h"
#include "AdvancedMasterAuthWnd.h"
#include "DBCtrl.h"
#include "DBStatementMasker.h"
#include "UtDebugFile.h"
#include "UtDebugHTMLFile.h"
#include "UtDebugObject.h"
#include "VPortEdit.h"
#include "VPwdLineEdit.h"
#include "VpbConst.h"
#include "VpbUtCombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QIcon>
#include <QLineEdit>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_advancedaccess {

namespace {

// The closing words that proxyQuestions() expects after each question.
const QString accessWantCorrect = AdvancedConsole::wantCorrect();
// Placeholder of a password field whose row already holds a password; without one the field shows
// VpbConst::dummyTextNewPassword().
const QString accessChangeText = QStringLiteral("[To change the saved password, click here]");

// Replaces the text as the administrator types it, character by character
// (also outside ASCII).
void accessType(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    for (const QChar c : text) {
        // The line edit inserts the event's text, so the key code may stay unknown and any
        // character can be sent. sendEvent() returns only after the field has handled the key,
        // which lets the field's filters act on one character at a time.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(edit, &release);
    }
}

} // namespace

// The helpers above the slots are shared by all tests. The usual order is to store first and open
// afterwards, because a page reads its row when it is first shown and not again because a row has
// changed behind it.
class TestAdvancedAccess : public QObject
{
    Q_OBJECT

    AdvancedConsole s;
    // Set by proxy() or master() along with the page, and used only after one of them has run in
    // the same test.
    AdvancedWnd *m_wnd = nullptr;

    // 4 and 3 are tab positions, the same ones the tests expect from currentIndex() after a
    // refusal.
    AdvancedHttpProxyWnd *proxy() { return s.openOn<AdvancedHttpProxyWnd>(4, &m_wnd); }
    AdvancedMasterAuthWnd *master() { return s.openOn<AdvancedMasterAuthWnd>(3, &m_wnd); }
    void storeProxy(const char *column, const QString &value)
    {
        s.store(QStringLiteral("HttpProxy"), QLatin1String(column), value);
    }
    void storeCluster(const char *column, const QString &value)
    {
        s.store(QStringLiteral("Cluster"), QLatin1String(column), value);
    }
    // What a select of the column answers on the wire.
    QString selected(const QString &statement)
    {
        // Uses a session of its own, so the answer is what any administrator's select would get
        // and not what the console has in memory.
        tinydb_h session = s.sim->connectAdmin();
        const AdminSimFixture::Table t = AdminSimFixture::query(session, statement);
        tinydb_close(session);
        // The marker keeps a missing row apart from a row whose column is empty.
        return t.rows.isEmpty() ? QStringLiteral("<none>") : t.rows.first().first();
    }

private slots:
    void initTestCase() { QVERIFY(s.start()); }
    void cleanupTestCase() { s.sim.reset(); }
    void init() { s.init(); }
    void cleanup() { s.cleanup(); }

    // ---- HTTP proxy ----

    void proxyShowsTheSampleRow()
    {
        AdvancedHttpProxyWnd *p = proxy();
        QVERIFY(p);
        QVERIFY(!p->m_chkUseProxy->isChecked());
        QCOMPARE(p->m_edAddress->text(), QStringLiteral("proxy.example.com"));
        QCOMPARE(p->m_edPort->text(), QStringLiteral("3128"));
        QVERIFY(!p->m_gbAuthentication->isChecked());
        // With the proxy off the values are shown but cannot be edited, the labels included.
        for (QWidget *w : std::initializer_list<QWidget *>{p->m_edAddress, p->m_edPort, p->m_lblAddress, p->m_lblPort,
                                                          p->m_gbAuthentication})
            QVERIFY(!w->isEnabled());
        QCOMPARE(p->m_edPassword->getDummyText(), VpbConst::dummyTextNewPassword());
        QCOMPARE(p->m_edPassword->getPassword(), QString());
        QCOMPARE(p->m_edAddress->maxLength(), 116);
        QCOMPARE(p->m_edUserName->maxLength(), 127);
        p->m_chkUseProxy->click();
        for (QWidget *w : std::initializer_list<QWidget *>{p->m_edAddress, p->m_edPort, p->m_gbAuthentication})
            QVERIFY(w->isEnabled());
        QVERIFY(!p->m_edUserName->isEnabled()); // follows the unchecked group box
        s.apply();
        // Of the whole row only the changed column is written; looking at the disabled fields and
        // enabling them counts as no edit.
        QCOMPARE(s.changes(), QStringList{"update HttpProxy set UseProxy='1'"});
    }

    void storedPasswordShowsTheChangePlaceholder()
    {
        // Stored this way, the value verifies as the password "kept", which the last check uses to
        // show that an update of the address left it alone.
        storeProxy("Password", QStringLiteral("NUL:kept"));
        AdvancedHttpProxyWnd *p = proxy();
        QVERIFY(p);
        QCOMPARE(p->m_edPassword->getDummyText(), accessChangeText);
        // The placeholder is only shown: getPassword() stays empty, so its words can never be
        // taken for a password.
        QCOMPARE(p->m_edPassword->getPassword(), QString());
        p->m_edAddress->setText(QStringLiteral("gate.example.com"));
        s.apply();
        QCOMPARE(s.changes(), QStringList{"update HttpProxy set Address='gate.example.com'"});
        QVERIFY(s.sim->verifyPassword(QStringLiteral("HttpProxy"), {}, QStringLiteral("Password"), QStringLiteral("kept")));
    }

    void typedProxyPasswordIsStoredHashed()
    {
        // With proxy and authentication already on in the row, the fields can be typed into and
        // the password is the only change to be sent.
        storeProxy("UseProxy", QStringLiteral("1"));
        storeProxy("Authentication", QStringLiteral("1"));
        storeProxy("User", QStringLiteral("squid"));
        AdvancedHttpProxyWnd *p = proxy();
        QVERIFY(p);
        accessType(p->m_edPassword, QStringLiteral("Pr0xy-pass"));
        s.apply();
        QCOMPARE(s.boxes(), 0);
        QCOMPARE(s.changes().size(), 1);
        QVERIFY(s.changes().first().startsWith(QLatin1String("update HttpProxy set Password='NUL:")));
        QVERIFY(s.sim->verifyPassword(QStringLiteral("HttpProxy"), {}, QStringLiteral("Password"),
                                      QStringLiteral("Pr0xy-pass")));
        // A select gives back the part up to the colon and nothing of the password, which is why
        // the check before it goes through verifyPassword().
        const QString answered = selected(QStringLiteral("select Password from HttpProxy"));
        QVERIFY(!answered.contains(QLatin1String("Pr0xy-pass")));
        QVERIFY(answered.endsWith(QLatin1Char(':')));
        QCOMPARE(p->m_edPassword->getDummyText(), accessChangeText);
        // Applied once: a later change does not send it again.
        s.sim->clearStatements();
        // The page has to forget the typed password once it is stored, or each later Apply would
        // write it again.
        accessType(p->m_edUserName, QStringLiteral("squid2"));
        s.apply();
        QCOMPARE(s.changes(), QStringList{"update HttpProxy set User='squid2'"});
    }

    void passwordTypedAndClearedIsEmpty()
    {
        storeProxy("UseProxy", QStringLiteral("1"));
        storeProxy("Authentication", QStringLiteral("1"));
        storeProxy("User", QStringLiteral("squid"));
        AdvancedHttpProxyWnd *p = proxy();
        QVERIFY(p);
        // An untouched field and a cleared one both return an empty password. Only m_edited tells
        // them apart: typing one character and deleting it sets the mark, and the Apply then
        // writes an empty password instead of leaving the column out.
        accessType(p->m_edPassword, QStringLiteral("x"));
        accessType(p->m_edPassword, QString());
        QVERIFY(p->m_edPassword->m_edited);
        s.apply();
        QCOMPARE(s.changes(), QStringList{"update HttpProxy set Password='NUL:'"});
    }

    void passwordOfMoreThan24BytesCannotBeTyped()
    {
        storeProxy("UseProxy", QStringLiteral("1"));
        storeProxy("Authentication", QStringLiteral("1"));
        AdvancedHttpProxyWnd *p = proxy();
        QVERIFY(p);
        // The limit counts UTF-8 bytes, not characters: U+00E9 takes two, so twelve of them fill
        // 24 bytes and the thirteenth character is dropped.
        accessType(p->m_edPassword, QString(12, QChar(0x00e9)) + QStringLiteral("x")); // 24 bytes, then one more
        QCOMPARE(p->m_edPassword->getPassword(), QString(12, QChar(0x00e9)));
    }

    // The port is checked only while the proxy is used: the same empty field is refused with the
    // proxy on and passes with it off.
    void badPortRefusedWhileTheProxyIsUsed_data()
    {
        QTest::addColumn<QString>("port");
        QTest::addColumn<bool>("use");
        QTest::addColumn<bool>("refused");
        QTest::newRow("0") << "0" << true << true;
        QTest::newRow("65536") << "65536" << true << true;
        QTest::newRow("abc") << "abc" << true << true;
        QTest::newRow("empty") << "" << true << true;
        QTest::newRow("empty, proxy off") << "" << false << false;
        QTest::newRow("8080") << "8080" << true << false;
    }
    void badPortRefusedWhileTheProxyIsUsed()
    {
        QFETCH(QString, port);
        QFETCH(bool, use);
        QFETCH(bool, refused);
        AdvancedHttpProxyWnd *p = proxy();
        QVERIFY(p);
        // The sample row has the proxy off, so one click turns it on.
        if (use)
            p->m_chkUseProxy->click();
        // setText() goes past the filtering of keys, which is how "abc" gets into the field at
        // all; typed letters are dropped, as the next test shows.
        p->m_edPort->setText(port);
        // Moves off the page, so that the refusal has to switch back to tab 4 by itself.
        m_wnd->m_tab->setCurrentIndex(0);
        s.apply();
        if (refused) {
            QCOMPARE(s.boxTexts(), QStringList{"Specify the valid port, please."});
            QCOMPARE(m_wnd->m_tab->currentIndex(), 4);
            QCOMPARE(s.changes(), QStringList());
            return;
        }
        QCOMPARE(s.boxes(), 0);
        // With the proxy off the empty field must not wipe the stored port: 3128 stays.
        QCOMPARE(s.stored(QStringLiteral("HttpProxy"), QStringLiteral("Port")), use ? port : QStringLiteral("3128"));
    }

    // A typed port beyond the range stays as typed and is refused with the
    // port message, the focus in the field; corrected, it is applied. Keys
    // that make no port at all are still dropped.
    void typedPortBeyondTheRangeIsRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("refused");
        QTest::newRow("70000") << "70000" << "70000" << true;
        QTest::newRow("65536") << "65536" << "65536" << true;
        QTest::newRow("9999999999") << "9999999999" << "9999999999" << true;
        // The letter is dropped and the digits around it close up to 8080, a valid port.
        QTest::newRow("a letter dropped") << "80a80" << "8080" << false;
        QTest::newRow("65535") << "65535" << "65535" << false;
    }
    void typedPortBeyondTheRangeIsRefused()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, refused);
        // The port field is enabled from the start this way, and the port stays the only column
        // that changes.
        storeProxy("UseProxy", QStringLiteral("1"));
        AdvancedHttpProxyWnd *p = proxy();
        QVERIFY(p);
        accessType(p->m_edPort, typed);
        QCOMPARE(p->m_edPort->text(), shown);
        m_wnd->m_tab->setCurrentIndex(0);
        s.apply();
        if (refused) {
            QCOMPARE(s.boxTexts(), QStringList{"Specify the valid port, please."});
            QCOMPARE(m_wnd->m_tab->currentIndex(), 4);
            // focusWidget() of the page names the child that last took the focus inside it, so the
            // check does not depend on the window being active.
            QCOMPARE(p->focusWidget(), static_cast<QWidget *>(p->m_edPort));
            QCOMPARE(s.changes(), QStringList());
            QCOMPARE(p->m_edPort->text(), shown);
            // Corrected, the same page applies it.
            accessType(p->m_edPort, QStringLiteral("7000"));
            s.apply();
            // Still the one box of the refusal; the corrected port raises no other.
            QCOMPARE(s.boxes(), 1);
            // From here on both kinds of row share the checks below, so the expected value becomes
            // the corrected port.
            shown = QStringLiteral("7000");
        } else {
            QCOMPARE(s.boxes(), 0);
        }
        // For a refused row this also shows that just one update went out over the two applies,
        // with the corrected port.
        QCOMPARE(s.changes(), QStringList{"update HttpProxy set Port='" + shown + "'"});
        QCOMPARE(s.stored(QStringLiteral("HttpProxy"), QStringLiteral("Port")), shown);
    }

    // The two questions hang on separate switches. The address is asked for when the proxy is
    // used; the user name is asked for when authentication is on, even with the proxy off.
    void proxyQuestions_data()
    {
        QTest::addColumn<bool>("use");
        QTest::addColumn<bool>("authentication");
        QTest::addColumn<QString>("question");
        QTest::newRow("no address") << true << false << "You should specify address for HTTP proxy!";
        QTest::newRow("no user name, proxy off")
            << false << true << "You should specify user name for HTTP proxy authentication!";
    }
    void proxyQuestions()
    {
        QFETCH(bool, use);
        QFETCH(bool, authentication);
        QFETCH(QString, question);
        storeProxy("UseProxy", use ? QStringLiteral("1") : QStringLiteral("0"));
        storeProxy("Authentication", authentication ? QStringLiteral("1") : QStringLiteral("0"));
        AdvancedHttpProxyWnd *p = proxy();
        QVERIFY(p);
        // Set by setText() because with the proxy off the fields are disabled and would not take
        // keys.
        p->m_edAddress->setText(use ? QString() : QStringLiteral("proxy.example.com"));
        p->m_edUserName->setText(QString());
        // A valid change from the sample's 3128, there only to show whether the Apply went
        // through.
        p->m_edPort->setText(QStringLiteral("3129"));
        // Yes means going back to correct the page, so nothing is sent; No, further down, sends
        // the page as it is.
        s.boxAnswers = {QMessageBox::Yes};
        s.apply();
        QCOMPARE(s.boxTexts(), QStringList{question + accessWantCorrect});
        QCOMPARE(s.changes(), QStringList());
        if (use)
            QCOMPARE(p->focusWidget(), p->m_edAddress);
        s.boxAnswers = {QMessageBox::No};
        s.apply();
        // The first answer is not remembered: the second Apply asks again, which makes two boxes.
        QCOMPARE(s.boxes(), 2);
        QCOMPARE(s.stored(QStringLiteral("HttpProxy"), QStringLiteral("Port")), QStringLiteral("3129"));
    }

    void proxyResetRestoresThePlaceholder()
    {
        storeProxy("UseProxy", QStringLiteral("1"));
        storeProxy("Authentication", QStringLiteral("1"));
        AdvancedHttpProxyWnd *p = proxy();
        QVERIFY(p);
        accessType(p->m_edPassword, QStringLiteral("secret"));
        // Reset has to clear the edited mark together with the text; with the mark left, the next
        // Apply would store an empty password, as in passwordTypedAndClearedIsEmpty().
        s.reset();
        QVERIFY(!p->m_edPassword->m_edited);
        QCOMPARE(p->m_edPassword->getPassword(), QString());
        QVERIFY(s.ctrl()->isEmpty());
    }

    // ---- Master authentication ----

    void masterOffByDefault()
    {
        AdvancedMasterAuthWnd *p = master();
        QVERIFY(p);
        QVERIFY(!p->m_gbEnableMaster->isChecked());
        // The three groups and the empty entry of no stored group, chosen.
        QCOMPARE(p->m_cboMaster->count(), 4);
        QCOMPARE(p->m_cboMaster->currentText(), QString());
        QCOMPARE(p->m_edMasterPass->getDummyText(), VpbConst::dummyTextNewPassword());
        QCOMPARE(s.boxes(), 0);
        // On with a group of the section: only the switch and the group go.
        p->m_gbEnableMaster->setChecked(true);
        // The confirmation opens only once a password has been typed, as
        // masterPasswordIsConfirmedAndStoredHashed() shows; switching the box on is not enough.
        QVERIFY(!p->m_edConfirmPassword->isEnabled());
        p->m_cboMaster->setCurrentIndex(p->m_cboMaster->findText(QStringLiteral("admins")));
        // Qt sends activated() only for a choice made by the user, not for setCurrentIndex(), so
        // the test sends it itself.
        emit p->m_cboMaster->activated(p->m_cboMaster->currentIndex());
        s.apply();
        QCOMPARE(s.boxes(), 0);
        // The untouched password field stays out of the update.
        QCOMPARE(s.changes(), QStringList{"update Cluster set BackendModeEnabled='1', BackendAcl='admins'"});
    }

    void masterWithoutAnExistingGroup_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<bool>("groupsDefined");
        QTest::newRow("deleted group") << "gone" << true;
        QTest::newRow("no groups at all") << "" << false;
    }
    // Both rows end in the same refusal: a group name that is no longer among the groups, and a
    // server with no groups and no name stored.
    void masterWithoutAnExistingGroup()
    {
        QFETCH(QString, group);
        QFETCH(bool, groupsDefined);
        // Emptied before the window opens, because the names are read on opening.
        if (!groupsDefined)
            QVERIFY(s.sim->engine().clearTable(QStringLiteral("IpAccessList")));
        storeCluster("BackendModeEnabled", QStringLiteral("1"));
        storeCluster("BackendAcl", group);
        AdvancedMasterAuthWnd *p = master();
        QVERIFY(p);
        QVERIFY(p->m_gbEnableMaster->isChecked());
        // This box comes from loading the page, before anything has been applied.
        QCOMPARE(s.boxTexts(), QStringList{"Set an existing IP address group."});
        if (!group.isEmpty()) {
            QCOMPARE(p->m_cboMaster->currentText(), group);
            // Shown with the sign of a group that does not exist.
            QCOMPARE(p->m_cboMaster->itemIcon(p->m_cboMaster->currentIndex()).pixmap(16).toImage(),
                     QIcon(vpbUtNotExistPixmap()).pixmap(16).toImage());
        }
        QVERIFY(!p->isSelectedCorrectIPAddress());
        // The typed password makes the page an edited one; without an edit the missing group would
        // not stop the Apply, as masterGroupCheckedOnlyOnceEditedAndLoaded() shows.
        accessType(p->m_edMasterPass, QStringLiteral("m"));
        accessType(p->m_edConfirmPassword, QStringLiteral("m"));
        // Moves away, so that the refusal has to bring back tab 3.
        m_wnd->m_tab->setCurrentIndex(0);
        s.apply();
        QCOMPARE(s.boxTexts().last(),
                 QStringLiteral("You cannot allow master authentication if an existing IP address group is not selected."));
        QCOMPARE(m_wnd->m_tab->currentIndex(), 3);
        QCOMPARE(s.changes(), QStringList());
        // Switched off: the password goes, the switch is written off.
        p->m_gbEnableMaster->setChecked(false);
        s.apply();
        // The warning on loading and the refusal make two; with the box off the missing group no
        // longer matters and no third one appears.
        QCOMPARE(s.boxes(), 2);
        QCOMPARE(s.stored(QStringLiteral("Cluster"), QStringLiteral("BackendModeEnabled")), QStringLiteral("0"));
        QVERIFY(s.sim->verifyPassword(QStringLiteral("Cluster"), {}, QStringLiteral("BackendMasterPassword"),
                                      QStringLiteral("m")));
    }

    void masterPasswordIsConfirmedAndStoredHashed()
    {
        storeCluster("BackendModeEnabled", QStringLiteral("1"));
        storeCluster("BackendAcl", QStringLiteral("lan"));
        AdvancedMasterAuthWnd *p = master();
        QVERIFY(p);
        QCOMPARE(s.boxes(), 0);
        accessType(p->m_edMasterPass, QStringLiteral("Ma5ter!"));
        QVERIFY(p->m_edConfirmPassword->isEnabled());
        // Differs from the password in the case of the first letter only, so the comparison has to
        // be case-sensitive.
        accessType(p->m_edConfirmPassword, QStringLiteral("ma5ter!"));
        s.apply();
        QCOMPARE(s.boxTexts(), QStringList{"Invalid confirmation password."});
        QCOMPARE(p->focusWidget(), p->m_edConfirmPassword);
        // The wrong text is left selected, so that typing again replaces it.
        QCOMPARE(p->m_edConfirmPassword->selectedText(), QStringLiteral("ma5ter!"));
        QCOMPARE(s.changes(), QStringList());
        accessType(p->m_edConfirmPassword, QStringLiteral("Ma5ter!"));
        s.apply();
        // The refused attempt sent nothing, so the one update is that of the second Apply.
        QCOMPARE(s.changes().size(), 1);
        QVERIFY(s.changes().first().startsWith(QLatin1String("update Cluster set BackendMasterPassword='NUL.DE3:")));
        QVERIFY(s.sim->verifyPassword(QStringLiteral("Cluster"), {}, QStringLiteral("BackendMasterPassword"),
                                      QStringLiteral("Ma5ter!")));
        QVERIFY(!selected(QStringLiteral("select BackendMasterPassword from Cluster")).contains(QLatin1String("Ma5ter")));
        // The placeholder changes as soon as the password is stored, without the page being opened
        // again.
        QCOMPARE(p->m_edMasterPass->getDummyText(), accessChangeText);
        // Only the group afterwards: no password.
        s.sim->clearStatements();
        // With the password already applied, choosing a group must write the group alone.
        p->m_cboMaster->setCurrentIndex(p->m_cboMaster->findText(QStringLiteral("admins")));
        emit p->m_cboMaster->activated(p->m_cboMaster->currentIndex());
        s.apply();
        QCOMPARE(s.changes(), QStringList{"update Cluster set BackendAcl='admins'"});
    }

    void masterPasswordWithTheBoxOff()
    {
        AdvancedMasterAuthWnd *p = master();
        QVERIFY(p);
        // An unchecked group box disables what is inside it, so the box is switched on for the
        // typing and off again afterwards.
        p->m_gbEnableMaster->setChecked(true);
        accessType(p->m_edMasterPass, QStringLiteral("off"));
        p->m_gbEnableMaster->setChecked(false);
        QVERIFY(!p->m_edConfirmPassword->isEnabled());
        s.apply();
        // The confirmation is asked for even with the box off, because a typed password is stored
        // either way.
        QCOMPARE(s.boxTexts(), QStringList{"Invalid confirmation password."});
        // Set from code because the field is disabled at this point.
        p->m_edConfirmPassword->setText(QStringLiteral("off"));
        s.apply();
        QVERIFY(s.sim->verifyPassword(QStringLiteral("Cluster"), {}, QStringLiteral("BackendMasterPassword"),
                                      QStringLiteral("off")));
    }

    void masterResetRestoresThePlaceholder()
    {
        AdvancedMasterAuthWnd *p = master();
        QVERIFY(p);
        accessType(p->m_edMasterPass, QStringLiteral("abc"));
        accessType(p->m_edConfirmPassword, QStringLiteral("abc"));
        s.reset();
        QVERIFY(!p->m_edMasterPass->m_edited && !p->m_edConfirmPassword->m_edited);
        QCOMPARE(p->m_edMasterPass->getPassword(), QString());
        QCOMPARE(p->m_edConfirmPassword->text(), QString());
        QVERIFY(s.ctrl()->isEmpty());
    }

    // Closing the group editor refills the combo. The choice has to be kept by name, and the
    // refill must not count as an edit.
    void masterEditorRefillKeepsTheGroup()
    {
        storeCluster("BackendModeEnabled", QStringLiteral("1"));
        storeCluster("BackendAcl", QStringLiteral("partners"));
        AdvancedMasterAuthWnd *p = master();
        QVERIFY(p);
        // Set before the click, since the click is what opens the editor.
        s.groupEditor = s.groupEditorCreates(QStringLiteral("branch"));
        p->m_btnEditMaster->click();
        QCOMPARE(s.groupEditors, 1);
        // Proves that the refill took place; otherwise the unchanged choice below would say
        // nothing.
        QVERIFY(p->m_cboMaster->findText(QStringLiteral("branch")) >= 0);
        QCOMPARE(p->m_cboMaster->currentText(), QStringLiteral("partners"));
        QVERIFY(s.ctrl()->isEmpty());
    }

    // No stored group: the empty entry stays chosen through a refill of the
    // groups and a reset, so that a password alone writes no group.
    void masterWithoutAStoredGroupWritesNone()
    {
        AdvancedMasterAuthWnd *p = master();
        QVERIFY(p);
        QCOMPARE(p->m_cboMaster->currentText(), QString());
        s.groupEditor = s.groupEditorCreates(QStringLiteral("branch"));
        // The button waits for the box: the editor is asked for as it asks.
        p->slotEditMaster();
        // One editor opened, counted even though the slot was called directly.
        QCOMPARE(s.groupEditors, 1);
        QVERIFY(p->m_cboMaster->findText(QStringLiteral("branch")) >= 0);
        QCOMPARE(p->m_cboMaster->currentText(), QString());
        QVERIFY(s.ctrl()->isEmpty());
        // A group chosen and dropped by Reset.
        p->m_cboMaster->setCurrentIndex(p->m_cboMaster->findText(QStringLiteral("partners")));
        // The choice has to be announced as a user's, so that Reset has something to drop.
        emit p->m_cboMaster->activated(p->m_cboMaster->currentIndex());
        s.reset();
        QCOMPARE(p->m_cboMaster->currentText(), QString());
        // The fields are typed into with the box on; it goes off again.
        p->m_gbEnableMaster->setChecked(true);
        accessType(p->m_edMasterPass, QStringLiteral("m1"));
        accessType(p->m_edConfirmPassword, QStringLiteral("m1"));
        p->m_gbEnableMaster->setChecked(false);
        s.sim->clearStatements();
        s.apply();
        QCOMPARE(s.boxes(), 0);
        QCOMPARE(s.changes().size(), 1);
        // The empty entry equals the empty stored group, so the group is no change and stays out
        // of the update that carries the password.
        QVERIFY(!s.changes().first().contains(QLatin1String("BackendAcl")));
        QCOMPARE(s.stored(QStringLiteral("Cluster"), QStringLiteral("BackendAcl")), QString());
        // The refill after the apply keeps it too.
        QCOMPARE(p->m_cboMaster->currentText(), QString());
        QVERIFY(s.ctrl()->isEmpty());
    }

    // Master authentication on without an existing group blocks only an
    // apply that edited the page, and neither warns nor refuses before the
    // group names are in.
    void masterGroupCheckedOnlyOnceEditedAndLoaded_data()
    {
        QTest::addColumn<bool>("namesLoad");
        QTest::newRow("deleted group") << true;
        QTest::newRow("names refused") << false;
    }
    // The two rows differ in why the group cannot be found. With "gone" the names are loaded and
    // the group is not among them; with "lan" the select of the names is refused, so the page
    // cannot tell and has to let the edit pass.
    void masterGroupCheckedOnlyOnceEditedAndLoaded()
    {
        QFETCH(bool, namesLoad);
        const QString refusal =
            QStringLiteral("You cannot allow master authentication if an existing IP address group is not selected.");
        storeCluster("BackendModeEnabled", QStringLiteral("1"));
        storeCluster("BackendAcl", namesLoad ? QStringLiteral("gone") : QStringLiteral("lan"));
        if (!namesLoad)
            s.sim->failOn(QStringLiteral("from IpAccessList"), 201);
        AdvancedMasterAuthWnd *p = master();
        QVERIFY(p);
        QVERIFY(p->m_gbEnableMaster->isChecked());
        const int shown = s.boxes(); // the warning of the deleted group, or the names' error
        // One box in either row, but from different sources; the count is the base for the checks
        // that follow.
        QCOMPARE(shown, 1);
        if (namesLoad)
            QCOMPARE(s.boxTexts().last(), QStringLiteral("Set an existing IP address group."));
        // Another page's edit passes.
        QVERIFY(AdvancedConsole::show(m_wnd, 0));
        // An edit on Misc alone: the master page is loaded and its group is missing, yet it must
        // not block the Apply.
        m_wnd->miscPage()->m_chkHide->click();
        s.apply();
        QCOMPARE(s.boxes(), shown);
        QCOMPARE(s.changes(), QStringList{"update Misc set HideLocalIP='1'"});
        // An edit of this page: refused once the names are in.
        m_wnd->m_tab->setCurrentIndex(3);
        // Now the master page itself is edited, and the outcome depends on whether the names came
        // in.
        accessType(p->m_edMasterPass, QStringLiteral("m2"));
        accessType(p->m_edConfirmPassword, QStringLiteral("m2"));
        s.sim->clearStatements();
        s.apply();
        if (namesLoad) {
            QCOMPARE(s.boxTexts().last(), refusal);
            QCOMPARE(s.changes(), QStringList());
        } else {
            // No new box: without the list of names the page does not refuse, and the password is
            // stored.
            QCOMPARE(s.boxes(), shown);
            QCOMPARE(s.changes().size(), 1);
            QVERIFY(s.sim->verifyPassword(QStringLiteral("Cluster"), {}, QStringLiteral("BackendMasterPassword"),
                                          QStringLiteral("m2")));
        }
    }

    void passwordsStayOutOfTheDebugFiles()
    {
        const QString textPath = vardoTestHome() + QStringLiteral("/advanced-debug.txt");
        const QString htmlPath = vardoTestHome() + QStringLiteral("/advanced-debug.html");
        // Files left by an earlier run could satisfy or spoil the checks at the end.
        QFile::remove(textPath);
        QFile::remove(htmlPath);
        auto text = std::make_unique<UtDebugFile>(textPath);
        auto html = std::make_unique<UtDebugHTMLFile>(htmlPath);
        text->setDebugEnabled(true);
        html->setDebugEnabled(true);
        UtDebugObject::s_instance->setForward(true);
        storeProxy("UseProxy", QStringLiteral("1"));
        storeProxy("Authentication", QStringLiteral("1"));
        storeProxy("User", QStringLiteral("squid"));
        AdvancedHttpProxyWnd *p = proxy();
        QVERIFY(p);
        accessType(p->m_edPassword, QStringLiteral("Pr0xySecret"));
        // Called while the password is still pending, so that both the display of the statement
        // and the sending of it pass through the debug output.
        s.ctrl()->showSQL();
        s.apply();
        QCOMPARE(s.boxes(), 0);
        // The window is already open, but the master page has not been shown yet and will read
        // this row when it is.
        storeCluster("BackendModeEnabled", QStringLiteral("1"));
        storeCluster("BackendAcl", QStringLiteral("lan"));
        AdvancedMasterAuthWnd *m = m_wnd->masterPage();
        m_wnd->m_tab->setCurrentIndex(3);
        // The fields are typed into only after the row has arrived, as the page fills them from
        // it.
        QVERIFY(waitUntil([m] { return m->isInitialized(); }));
        accessType(m->m_edMasterPass, QStringLiteral("Ma5terSecret"));
        accessType(m->m_edConfirmPassword, QStringLiteral("Ma5terSecret"));
        s.ctrl()->showSQL();
        s.apply();
        QCOMPARE(s.boxes(), 0);
        // One update for each page; with fewer, the search below would not cover both passwords.
        QCOMPARE(s.changes().size(), 2);
        QCoreApplication::processEvents();
        // Both writers are destroyed before the files are read, so that the files are complete and
        // closed.
        text.reset();
        html.reset();
        for (const QString &path : {textPath, htmlPath}) {
            QFile file(path);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
            const QString out = QString::fromUtf8(file.readAll());
            // The statements were logged, masked.
            QVERIFY2(out.contains(QStringLiteral("NUL:") + DBStatementMasker::maskText()), qPrintable(path));
            // Finding the masked statement first gives the two checks below their meaning, as an
            // empty file would pass them too.
            QVERIFY2(out.contains(QStringLiteral("NUL.DE3:") + DBStatementMasker::maskText()), qPrintable(path));
            QVERIFY2(!out.contains(QLatin1String("Pr0xySecret")), qPrintable(path));
            QVERIFY2(!out.contains(QLatin1String("Ma5terSecret")), qPrintable(path));
        }
    }

    void failedApplyKeepsThePasswordsPending()
    {
        storeProxy("UseProxy", QStringLiteral("1"));
        storeProxy("Authentication", QStringLiteral("1"));
        storeProxy("User", QStringLiteral("squid"));
        AdvancedHttpProxyWnd *p = proxy();
        QVERIFY(p);
        accessType(p->m_edPassword, QStringLiteral("later"));
        // Fails one update only; the second Apply meets a working server.
        s.sim->failOn(QStringLiteral("^update HttpProxy"), 203, 0, 1);
        s.apply();
        QCOMPARE(s.boxes(), 1);
        // The placeholder of a stored password may appear only after a successful update, so the
        // field still shows the one for a new password.
        QCOMPARE(p->m_edPassword->getDummyText(), VpbConst::dummyTextNewPassword());
        QVERIFY(!s.ctrl()->isEmpty());
        // Nothing is typed again: the password kept from the failed Apply is what goes out now.
        s.apply();
        QCOMPARE(s.boxes(), 1);
        QVERIFY(s.sim->verifyPassword(QStringLiteral("HttpProxy"), {}, QStringLiteral("Password"), QStringLiteral("later")));
    }
};

VARDO_TEST_MAIN(TestAdvancedAccess)

} // namespace tst_advancedaccess

#include "tst_advancedaccess.moc"
