/*
 * Checks seven generated settings forms one at a time, each built alone with no data loaded. The
 * tables name a form by its class; advancedBuild() turns that name into a live form whose view
 * operations are stubbed by AdvancedBuiltForm. The layout test compares the widgets, texts and tab
 * order with the table. The wiring test works the listed controls through advancedUse() and tells
 * from the change signal or from a logged warning where a control leads. A new form is built for
 * each row, so nothing a row does to its form carries over to the next.
 */
#include "TestMain.h"

#include "FormCheck.h"
#include "TAdvancedHttpProxyWnd.h"
#include "TAdvancedMasterAuthWnd.h"
#include "TAdvancedMiscWnd.h"
#include "TAdvancedSecurityPolicyWnd.h"
#include "TAdvancedStoreDirectoryWnd.h"
#include "TAdvancedUpdateWnd.h"
#include "TRemoteAdministrationWnd.h"
#include "VListView.h"
#include "VSpinBox.h"
#include "VURLLabel.h"
#include "WarningLog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include <memory>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_advancedforms {

namespace {

// A generated form with the view operations filled in, to be built alone.
template <class T>
class AdvancedBuiltForm : public T
{
public:
    // These overrides do nothing or report success, so no data reaches the widgets and what a test
    // sees comes from the form's own construction. The slots of T are deliberately not overridden
    // here: connections() recognises them by the warning that their own bodies write.
    void loadData(bool) override {}
    bool applyChanges() override { return true; }
    void resetChanges() override {}
    void setChanges() override {}
    bool toForm() override { return true; }
};

// A type cannot be stored in a test row, so the row carries the class name and this function picks
// the matching template instance. The caller owns the form and deletes it through VForm.
std::unique_ptr<VForm> advancedBuild(const QString &form)
{
    if (form == QLatin1String("TRemoteAdministrationWnd"))
        return std::make_unique<AdvancedBuiltForm<TRemoteAdministrationWnd>>();
    if (form == QLatin1String("TAdvancedMiscWnd"))
        return std::make_unique<AdvancedBuiltForm<TAdvancedMiscWnd>>();
    if (form == QLatin1String("TAdvancedHttpProxyWnd"))
        return std::make_unique<AdvancedBuiltForm<TAdvancedHttpProxyWnd>>();
    if (form == QLatin1String("TAdvancedMasterAuthWnd"))
        return std::make_unique<AdvancedBuiltForm<TAdvancedMasterAuthWnd>>();
    if (form == QLatin1String("TAdvancedUpdateWnd"))
        return std::make_unique<AdvancedBuiltForm<TAdvancedUpdateWnd>>();
    if (form == QLatin1String("TAdvancedSecurityPolicyWnd"))
        return std::make_unique<AdvancedBuiltForm<TAdvancedSecurityPolicyWnd>>();
    // The last form is returned without a comparison, so a name that matches none of the branches
    // above also ends up here. In forms() such a name shows up as a mismatch of objectName().
    return std::make_unique<AdvancedBuiltForm<TAdvancedStoreDirectoryWnd>>();
}

// What a widget does when used: clicked, or (combos) activated, or (edits)
// typed into, or (group boxes) switched, or (spin boxes) given a new value.
void advancedUse(QWidget *w)
{
    // QAbstractButton covers both QCheckBox and QPushButton. click() does nothing on a disabled
    // button, so a button or check box listed in connections_data() has to be enabled at the
    // moment its turn comes.
    if (auto *b = qobject_cast<QAbstractButton *>(w)) {
        b->click();
    } else if (auto *c = qobject_cast<QComboBox *>(w)) {
        // Qt sends activated for a choice made by the user and not for setCurrentIndex(), so the
        // signal is emitted directly. This also works on a combo without entries, and it leaves
        // the current index alone.
        emit c->activated(0);
    } else if (auto *e = qobject_cast<QLineEdit *>(w)) {
        // setText() emits textChanged only if the text differs, which the added character ensures
        // even when the edit starts out empty. It does not emit textEdited.
        e->setText(e->text() + QLatin1Char('1'));
    } else if (auto *g = qobject_cast<QGroupBox *>(w)) {
        // Passing the opposite of the present state is what makes a checkable group box emit
        // toggled; setting the same state again would emit nothing.
        g->setChecked(!g->isChecked());
    } else if (auto *sp = qobject_cast<VSpinBox *>(w)) {
        // The 5 is just the argument of the signal and is not put into the box, so a slot that
        // reads the box still finds the former value.
        emit sp->valueChanged(5);
    } else if (auto *u = qobject_cast<VURLLabel *>(w)) {
        // The wiring test checks which slot was reached and not the argument it received, so the
        // address has no influence on the result.
        emit u->leftClickedURL(QStringLiteral("https://example.com/"));
    }
}

} // namespace

// Qt Test runs a test once for each row that the function of the same name with _data added has
// filled in, and a failed check ends the current row, not the others. The class is declared in a
// .cpp file with Q_OBJECT, so the .moc include at the end of the file has to stay.
class TestAdvancedForms : public QObject
{
    Q_OBJECT

private slots:
    void forms_data()
    {
        QTest::addColumn<QString>("form");
        // The text may contain colons itself, as in "m_chkOnly:QCheckBox:&Only from this IP
        // address group:", so just the first two can act as separators. An entry that ends right
        // after the second colon, such as "m_cboAcl:QComboBox:", has an empty text.
        QTest::addColumn<QStringList>("widgets"); // name:class:text
        // Labels do not appear in these lists, and of the group boxes only m_gbAuthentication
        // does.
        QTest::addColumn<QStringList>("tabOrder");
        // m_chkOnly and m_chkOnlyWeb have the same text, and so do the two edit buttons. The
        // object names are what tells the two halves of this form apart.
        QTest::newRow("TRemoteAdministrationWnd")
            << "TRemoteAdministrationWnd"
            << QStringList{"m_gbAdministration:QGroupBox:Administration",
                           "m_chkEnable:QCheckBox:&Enable administration from network",
                           "m_chkOnly:QCheckBox:&Only from this IP address group:",
                           "m_cboAcl:QComboBox:",
                           "m_btnEdit:QPushButton:&Edit...",
                           "m_gbWebAdministration:QGroupBox:Web administration",
                           "m_chkEnableWeb:QCheckBox:&Enable web administration from network",
                           "m_chkOnlyWeb:QCheckBox:&Only from this IP address group:",
                           "m_cboAclWeb:QComboBox:",
                           "m_btnEditWeb:QPushButton:&Edit..."}
            << QStringList{"m_chkEnable", "m_chkOnly", "m_cboAcl", "m_btnEdit",
                           "m_chkEnableWeb", "m_chkOnlyWeb", "m_cboAclWeb", "m_btnEditWeb"};
        // String literals on consecutive lines with no comma between them are joined into one
        // entry. A comma added inside such a text would split it into two entries, the second
        // without a name or class.
        QTest::newRow("TAdvancedMiscWnd")
            << "TAdvancedMiscWnd"
            << QStringList{"m_chkReverse:QCheckBox:&Log reverse DNS records for incoming connections",
                           "m_chkHideName:QCheckBox:&Don't show program name and version in network communication "
                           "for non-authenticated users",
                           "m_chkHide:QCheckBox:&Hide local IP (from address group set in SMTP Server/Relay Control) "
                           "in Received headers",
                           "m_chkInsert:QCheckBox:&Insert X-Envelope-To header to locally delivered messages"}
            << QStringList{"m_chkReverse", "m_chkHideName", "m_chkHide", "m_chkInsert"};
        // The two edit buttons have different shortcut letters, &Edit... and E&dit..., so the
        // place of the ampersand is part of the expected text. The tab order goes through each
        // exception as check box, combo, button before it reaches the list of methods.
        QTest::newRow("TAdvancedSecurityPolicyWnd")
            << "TAdvancedSecurityPolicyWnd"
            << QStringList{"GroupBox1:QGroupBox:Security policy",
                           "m_cboSecurity:QComboBox:",
                           "m_chkInsecure:QCheckBox:Allow insecure authentication from IP address group:",
                           "m_cboInsecure:QComboBox:",
                           "m_btnEditInsecure:QPushButton:&Edit...",
                           "m_chkUnencrypted:QCheckBox:Allow unencrypted connections from IP address group:",
                           "m_cboUnencrypted:QComboBox:",
                           "m_btnEditUnencrypted:QPushButton:E&dit...",
                           "GroupBox2:QGroupBox:Enabled authentication methods",
                           "m_lvAuth:VListView:",
                           "m_chkAllowNTLM:QCheckBox:Allow NTLM authentication for users with Kerberos authentication "
                           "(for Active Directory users)",
                           "GroupBox8:QGroupBox:Account lockout",
                           "m_chkEnableLock:QCheckBox:Enable account lockout",
                           "TextLabel8:QLabel:Lockout user account after",
                           "m_spnLock:VSpinBox:",
                           "TextLabel10:QLabel:failed logins",
                           "TextLabel9:QLabel:Locked account becomes unlocked after",
                           "m_spnUnlock:VSpinBox:",
                           "TextLabel11:QLabel:minutes",
                           "m_btnUnlock:QPushButton:Unlock all accounts now"}
            << QStringList{"m_cboSecurity", "m_chkInsecure",   "m_cboInsecure",        "m_btnEditInsecure",
                           "m_chkUnencrypted", "m_cboUnencrypted", "m_btnEditUnencrypted", "m_lvAuth",
                           "m_chkAllowNTLM", "m_chkEnableLock",  "m_spnLock",            "m_spnUnlock",
                           "m_btnUnlock"};
        // m_warning is expected to be empty, as the stubbed loadData() gives the form no directory
        // to comment on. In the tab order each limit is followed directly by its unit combo.
        QTest::newRow("TAdvancedStoreDirectoryWnd")
            << "TAdvancedStoreDirectoryWnd"
            << QStringList{"GroupBox3:QGroupBox:Directory Location",
                           "TextLabel1_3:QLabel:Path to the store directory:",
                           "m_edStoreDir:VLineEdit:",
                           "m_warning:QLabel:",
                           "TextLabel1_2:QLabel:If you change the path to a directory, you must stop the server, copy "
                           "the old files to the new location and restart the server.",
                           "GroupBox4:QGroupBox:Storage Space Watchdog (required minimum of free disk space)",
                           "TextLabel1_5:QLabel:Watchdog Soft Limit:",
                           "m_edSoft:VLineEdit:",
                           "m_cboUnitsSoft:QComboBox:",
                           "TextLabel1_6:QLabel:If the soft limit is exceed, the warning message is displayed.",
                           "TextLabel2_3:QLabel:Watchdog Hard Limit:",
                           "m_edHard:VLineEdit:",
                           "m_cboUnitsHard:QComboBox:",
                           "TextLabel2_4:QLabel:If the hard limit is exceed, Vardo Postbay is stopped and an error "
                           "message is displayed. Administrator's action is required."}
            << QStringList{"m_edStoreDir", "m_edSoft", "m_cboUnitsSoft", "m_edHard", "m_cboUnitsHard"};
        // VLineEdit, VPortEdit and VPwdLineEdit are told apart here by class name. The wiring test
        // makes no such difference, as advancedUse() has one branch for edits.
        QTest::newRow("TAdvancedHttpProxyWnd")
            << "TAdvancedHttpProxyWnd"
            << QStringList{"m_chkUseProxy:QCheckBox:Use HTTP proxy for antivirus updates, Vardo update checker and "
                           "other web services",
                           "m_lblAddress:QLabel:Address:", "m_edAddress:VLineEdit:", "m_lblPort:QLabel:Port:",
                           "m_edPort:VPortEdit:", "m_gbAuthentication:QGroupBox:Proxy server requires authentication",
                           "TextLabel3:QLabel:User name:", "m_edUserName:VLineEdit:",
                           "TextLabel4_2:QLabel:Password:", "m_edPassword:VPwdLineEdit:"}
            << QStringList{"m_chkUseProxy", "m_edAddress", "m_edPort", "m_gbAuthentication", "m_edUserName",
                           "m_edPassword"};
        // m_gbEnableMaster can be switched, as the wiring table shows, yet it is not among the tab
        // stops listed for this form.
        QTest::newRow("TAdvancedMasterAuthWnd")
            << "TAdvancedMasterAuthWnd"
            << QStringList{"m_gbEnableMaster:QGroupBox:Enable master authentication to this server",
                           "TextLabel1_4:QLabel:Allow master authentication only from IP address group:",
                           "m_cboMaster:QComboBox:", "m_btnEditMaster:QPushButton:&Edit...",
                           "TextLabel2_2:QLabel:Master password:", "m_edMasterPass:VPwdLineEdit:",
                           "m_lblConfirmPassword:QLabel:Confirm password:", "m_edConfirmPassword:VPwdLineEdit:"}
            << QStringList{"m_cboMaster", "m_btnEditMaster", "m_edMasterPass", "m_edConfirmPassword"};
        // The labels for the last check and for the version numbers are expected without text,
        // because they are looked at before any data is loaded. The two VURLLabel links are not
        // tab stops, although the wiring table expects them to react to a click.
        QTest::newRow("TAdvancedUpdateWnd")
            << "TAdvancedUpdateWnd"
            << QStringList{"m_gbUpdate:QGroupBox:Update checker",
                           "m_chkCheckNew:QCheckBox:Check for new versions of Vardo Postbay",
                           "m_chkCheckBeta:QCheckBox:Check also for beta versions",
                           "m_lblUpdated1:QLabel:Last update check performed:", "m_lblUpdated:QLabel:",
                           "m_lblUpdated2:QLabel:ago", "m_btnCheck:QPushButton:C&heck now ...",
                           "m_lblPxNewVersionInfo:QLabel:", "m_lblNewVersionInfo:QLabel:", "m_lblVpbVersion:QLabel:",
                           "m_lblDownloadUrl:VURLLabel:Download...", "m_lblInfoUrl:VURLLabel:More informations...",
                           "groupBox2:QGroupBox:Current version available for clients",
                           "textLabel1:QLabel:Vardo Deskmate:", "m_lblZrwVersion:QLabel:",
                           "textLabel2:QLabel:Vardo Peerlink:", "m_lblWytVersion:QLabel:"}
            << QStringList{"m_chkCheckNew", "m_chkCheckBeta", "m_btnCheck"};
    }
    void forms()
    {
        QFETCH(QString, form);
        QFETCH(QStringList, widgets);
        QFETCH(QStringList, tabOrder);
        std::unique_ptr<VForm> w = advancedBuild(form);
        // The object name is that of the generated class, not of the AdvancedBuiltForm instance
        // around it. This check comes first because the lists below make sense only for the right
        // form.
        QCOMPARE(w->objectName(), form);
        // The update page's caption is the name of the form it came from.
        QCOMPARE(w->windowTitle(), form == QLatin1String("TAdvancedUpdateWnd") ? QStringLiteral("TUpdateWnd") : form);
        // The findings of the three checks are collected before the single verification, so a run
        // reports them together, one per line, instead of stopping at the first kind of fault.
        QStringList faults = FormCheck::widgetFaults(w.get(), widgets);
        faults << FormCheck::tabOrderFaults(w.get(), tabOrder);
        faults << FormCheck::namingFaults(w.get());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // What each control is wired to: a slot of the form (its own body only
    // reports that it is not implemented) or the change hook.
    void connections_data()
    {
        QTest::addColumn<QString>("form");
        // The part after the colon is compared with the warning text character by character. A
        // slot therefore has to be written as it prints itself, with its argument types, as in
        // slotLinkClicked(const QString&).
        QTest::addColumn<QStringList>("uses"); // widget:slot, "change" for the change hook
        // Both edit buttons share slotEditAG(), while the check boxes of the web half have slots
        // of their own ending in Web.
        QTest::newRow("TRemoteAdministrationWnd")
            << "TRemoteAdministrationWnd"
            << QStringList{"m_btnEdit:slotEditAG()",          "m_btnEditWeb:slotEditAG()",
                           "m_chkEnable:slotEnableChanged()", "m_chkOnly:slotEnableAclChanged()",
                           "m_chkEnableWeb:slotEnableChangedWeb()", "m_chkOnlyWeb:slotEnableAclChangedWeb()",
                           "m_cboAcl:change",                 "m_cboAclWeb:change"};
        QTest::newRow("TAdvancedMiscWnd")
            << "TAdvancedMiscWnd"
            << QStringList{"m_chkReverse:change", "m_chkHideName:change", "m_chkHide:change", "m_chkInsert:change"};
        // The mode combo and three check boxes lead to the same slotEnableChanged(). m_lvAuth has
        // no entry here, and advancedUse() has no branch for a list view.
        QTest::newRow("TAdvancedSecurityPolicyWnd")
            << "TAdvancedSecurityPolicyWnd"
            << QStringList{"m_cboSecurity:slotEnableChanged()",  "m_chkInsecure:slotEnableChanged()",
                           "m_chkUnencrypted:slotEnableChanged()", "m_chkEnableLock:slotEnableChanged()",
                           "m_cboInsecure:change",               "m_cboUnencrypted:change",
                           "m_chkAllowNTLM:change",              "m_spnLock:change",
                           "m_spnUnlock:change",                 "m_btnEditInsecure:slotEditAcl()",
                           "m_btnEditUnencrypted:slotEditAcl()", "m_btnUnlock:slotUnlock()"};
        // Choosing a unit goes to a slot of its own for each limit, whereas typing a path or a
        // number reports the change directly.
        QTest::newRow("TAdvancedStoreDirectoryWnd")
            << "TAdvancedStoreDirectoryWnd"
            << QStringList{"m_edStoreDir:change", "m_edSoft:change", "m_edHard:change",
                           "m_cboUnitsSoft:slotSoftLimitUnitsChanged()",
                           "m_cboUnitsHard:slotHardLimitUnitsChanged()"};
        // Switching the proxy on or off goes through a slot, but switching m_gbAuthentication
        // reports a change directly.
        QTest::newRow("TAdvancedHttpProxyWnd")
            << "TAdvancedHttpProxyWnd"
            << QStringList{"m_chkUseProxy:slotEnableChanged()", "m_edAddress:change", "m_edPort:change",
                           "m_edUserName:change", "m_edPassword:change", "m_gbAuthentication:change"};
        // The master password is the one edit in these tables that leads to a slot; the other
        // edits listed report a change.
        QTest::newRow("TAdvancedMasterAuthWnd")
            << "TAdvancedMasterAuthWnd"
            << QStringList{"m_cboMaster:change", "m_btnEditMaster:slotEditMaster()", "m_gbEnableMaster:change",
                           "m_edMasterPass:slotEnableChanged()"};
        // Both links share one slot, which receives the address as its argument.
        QTest::newRow("TAdvancedUpdateWnd")
            << "TAdvancedUpdateWnd"
            << QStringList{"m_btnCheck:slotCheckNow()", "m_chkCheckNew:slotEnableChanged()", "m_chkCheckBeta:change",
                           "m_lblDownloadUrl:slotLinkClicked(const QString&)",
                           "m_lblInfoUrl:slotLinkClicked(const QString&)"};
    }
    void connections()
    {
        QFETCH(QString, form);
        QFETCH(QStringList, uses);
        std::unique_ptr<VForm> w = advancedBuild(form);
        // The spy lives as long as the row and its count keeps growing, so the checks below
        // compare with the count taken just before each use. The controls of a row act on the same
        // form in the order listed, and the effects of earlier ones remain.
        QSignalSpy changed(w.get(), &VForm::signalDataChanged);
        for (const QString &use : uses) {
            // "m_btnCheck:slotCheckNow()" gives the name m_btnCheck and the target slotCheckNow().
            // The second call has no end index, so it takes everything after the first colon.
            const QString name = use.section(u':', 0, 0);
            const QString target = use.section(u':', 1);
            QWidget *child = w->findChild<QWidget *>(name);
            QVERIFY2(child, qPrintable(name));
            // Created anew for each control, so that the lines compared below come from this one
            // use.
            WarningLog warnings;
            const qsizetype before = changed.size();
            advancedUse(child);
            if (target == QLatin1String("change")) {
                // Exactly one signal is required, so a control connected twice fails as well as
                // one not connected at all. The empty warning list shows that no unimplemented
                // slot ran alongside.
                QCOMPARE(changed.size(), before + 1);
                QCOMPARE(warnings.lines, QStringList());
            } else {
                // The slot's own body merely logs, so no change may be reported. For m_btnCheck
                // the single expected line is "TAdvancedUpdateWnd::slotCheckNow(): Not implemented
                // yet"; a second connection would add another line.
                QCOMPARE(changed.size(), before);
                QCOMPARE(warnings.lines, QStringList{form + QLatin1String("::") + target + QLatin1String(": Not implemented yet")});
            }
        }
    }

    void miscSelectSlotIsDeclaredButUnconnected()
    {
        AdvancedBuiltForm<TAdvancedMiscWnd> w;
        WarningLog warnings;
        // The slot is found by name at run time, so invokeMethod() returns false if it is renamed
        // or no longer declared as a slot. Form and caller are in the same thread, so the call is
        // direct and the warning has been logged before the next line reads it.
        QVERIFY(QMetaObject::invokeMethod(&w, "slotSelect"));
        QCOMPARE(warnings.lines, QStringList{"TAdvancedMiscWnd::slotSelect(): Not implemented yet"});
    }
};

VARDO_TEST_MAIN(TestAdvancedForms)

} // namespace tst_advancedforms

#include "tst_advancedforms.moc"
