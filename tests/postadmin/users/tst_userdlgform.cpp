// The edit-user dialog's generated form on its own: its widgets with their
// kinds and texts, pages, caption, size and tab order, and that every
// connection reaches its slot.

#include "TestMain.h"

#include "TUserDlg.h"
#include "UserFormChecks.h"
#include "VListView.h"
#include "WarningLog.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>

#include <functional>
#include <memory>

namespace tst_userdlgform {

namespace {

// Records the calls of the form's slots instead of their stubs.
class RecordingUserDlg : public TUserDlg
{
public:
    // Slot signatures in the order they ran. Tests compare the whole list, so a slot called twice
    // or an extra slot fails just like a missing one.
    QStringList calls;

    // The slots are virtual, so a connection made by the base form ends in these overrides. They
    // don't call the base version, which keeps its "Not implemented yet" warning from being
    // issued. A new slot in the form needs an override here, or its calls go unrecorded.
    void slotAddGroup() override { calls << "slotAddGroup()"; }
    void slotAddAddress() override { calls << "slotAddAddress()"; }
    void slotAddForward() override { calls << "slotAddForward()"; }
    void slotAddressSelectionChanged() override { calls << "slotAddressSelectionChanged()"; }
    void slotEditAddress() override { calls << "slotEditAddress()"; }
    void slotEditForward() override { calls << "slotEditForward()"; }
    void slotForwardEnableChanged() override { calls << "slotForwardEnableChanged()"; }
    void slotGroupSelectionChanged() override { calls << "slotGroupSelectionChanged()"; }
    void slotRemoveGroup() override { calls << "slotRemoveGroup()"; }
    void slotRemoveAddress() override { calls << "slotRemoveAddress()"; }
    void slotRemoveForward() override { calls << "slotRemoveForward()"; }
    void slotAuthenticationChanged() override { calls << "slotAuthenticationChanged()"; }
    void slotForwardSelectionChanged() override { calls << "slotForwardSelectionChanged()"; }
    void slotGeneralEnableChanged() override { calls << "slotGeneralEnableChanged()"; }
    void slotUpdateList() override { calls << "slotUpdateList()"; }
    void slotDiskSpaceChanged() override { calls << "slotDiskSpaceChanged()"; }
    void slotMessagesChanged() override { calls << "slotMessagesChanged()"; }
    void slotSetRights() override { calls << "slotSetRights()"; }
    void slotMaxSizeEnableChanged() override { calls << "slotMaxSizeEnableChanged()"; }
    void slotMaxSizeUnitsChanged() override { calls << "slotMaxSizeUnitsChanged()"; }
    void slotTabChanged() override { calls << "slotTabChanged()"; }
    void slotMaxSizeChanged() override { calls << "slotMaxSizeChanged()"; }
    void slotFullAccessChanged() override { calls << "slotFullAccessChanged()"; }
    void slotMaxSizeSetUnlimited() override { calls << "slotMaxSizeSetUnlimited()"; }
    void slotWebadminRightsChanged() override { calls << "slotWebadminRightsChanged()"; }
    // The one slot with an argument writes it into the entry, so a wrong id shows up as a
    // different string: id 3 gives "slotCommand(3)".
    void slotCommand(int id) override { calls << QStringLiteral("slotCommand(%1)").arg(id); }
};

using Trigger = std::function<void(RecordingUserDlg *)>;

// The shown text of a widget of the table: a button's or label's text, a
// group box's title, a line edit's text (placeholders included).
} // namespace

} // namespace tst_userdlgform
// The macro specialises a Qt template and must stand outside any namespace, so the namespace is
// closed above and opened again below. The declaration lets a data column hold a Trigger for
// addColumn() and QFETCH.
Q_DECLARE_METATYPE(tst_userdlgform::Trigger)
namespace tst_userdlgform {

// Qt Test runs the private slots one by one, and a slot with a partner ending in _data once per
// row of that partner's table. The class has no members, so a test can't depend on what another
// did to its dialog.
class TestUserDlgForm : public QObject
{
    Q_OBJECT

private slots:
    void widgets_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        // The object name doubles as the row's tag, so a failure names the widget at once. Without
        // a third argument the expected text is empty, and that is checked too: a text that turns
        // up in such a widget fails the row.
        const auto row = [](const char *name, const char *kind, const QString &text = QString()) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(kind) << text;
        };
        row("m_tabs", "QTabWidget");
        // General
        row("m_pgGeneral", "QWidget");
        row("m_lblName", "QLabel", "Login name:");
        row("m_edName", "VLineEdit");
        row("m_lblFullName", "QLabel", "Full name:");
        row("m_edFullName", "VLineEdit");
        row("TextLabel3", "QLabel", "Description:");
        row("m_edDescription", "VDummyLineEdit");
        row("TextLabel6", "QLabel", "Authentication:");
        row("m_cboAuth", "VComboBox");
        row("m_lblPass", "QLabel", "Password:");
        // m_edPass and m_edPin are expected to show a bracketed hint in a fresh dialog, the same
        // two fields whose getDummyEnabled() is checked in settings(). The confirmation field
        // below has none.
        row("m_edPass", "VPwdLineEdit", "[To change the saved password, click here]");
        row("m_lblConfPass", "QLabel", "Confirm password:");
        row("m_edConfPass", "VPwdLineEdit");
        row("m_lblBackendServer", "QLabel", "User's mailbox data are stored on server with node ID:");
        row("m_cboBackendServer", "QComboBox");
        row("m_lblSpace1", "QLabel");
        row("m_gbWAP", "QGroupBox", "WAP service");
        row("m_chkEnableWAP", "QCheckBox", "Enable access to WAP service");
        row("m_lblPin", "QLabel", "Enter authorization PIN:");
        row("m_edPin", "VPwdLineEdit", "[To change the saved PIN, click here]");
        row("m_lblSpace2", "QLabel");
        row("m_chkDisabled", "QCheckBox", "&Account is disabled");
        row("m_chkDefSpamFilter", "QCheckBox",
            "Enable a default spam filter (move messages marked as spam to the Junk E-mail folder)");
        row("m_chkSHA", "QCheckBox", "Store password in highly secure SHA format (recommended)");
        row("m_lblPxShaInfo", "QLabel");
        row("m_lblShaInfo", "QLabel", "This user cannot be authenticated using APOP, CRAM-MD5 and DIGEST-MD5");
        // Mail Addresses
        row("m_pgAddresses", "QWidget");
        row("m_lstAddress", "VListBox");
        row("m_btnAddAddress", "QPushButton", "Add...");
        row("m_btnEditAddress", "QPushButton", "Edit...");
        row("m_btnRemoveAddress", "QPushButton", "Remove");
        // Forwarding
        row("m_pgForwarding", "QWidget");
        // Despite its name this is expected to be a plain, untitled QWidget, unlike ButtonGroup1
        // on the Rights page, which is a QGroupBox. The button group of the forwarding choices is
        // the separate object m_grpForward.
        row("buttonGroup7", "QWidget");
        row("m_rbNoForward", "QRadioButton", "No forwarding");
        row("m_rbForward", "QRadioButton", "Forward to addresses:");
        row("m_lstForward", "VListBox");
        row("m_btnAddForward", "QPushButton", "Add...");
        row("m_btnEditForward", "QPushButton", "Edit...");
        row("m_btnRemoveForward", "QPushButton", "Remove...");
        row("m_chkDeliverToBoth", "QCheckBox", "Deliver messages to both mailbox and forwarding addresses");
        // Groups
        row("m_pgGroups", "QWidget");
        row("m_lvGroups", "VListView");
        row("m_fraButtons", "QFrame");
        row("m_btnAddGroup", "QPushButton", "&Add...");
        row("m_btnRemoveGroup", "QPushButton", "&Remove");
        // Rights
        row("m_pgRights", "QWidget");
        row("ButtonGroup1", "QGroupBox", "User administration rights");
        row("m_rbNoChangeRights", "QRadioButton", "[Don't change this setting]");
        row("m_rbNoAccess", "QRadioButton", "&No access to administration");
        row("m_rbReadOnlyAccess", "QRadioButton", "&Read only access");
        row("m_rbFullAccess", "QRadioButton", "Read/&write access");
        row("groupBox5", "QGroupBox", "Webadmin administration rights");
        row("m_chkWebadminRights", "QCheckBox", "User can administer aliases, users and groups for his/her own domain");
        row("m_lblPxWebadminInfo", "QLabel");
        row("m_lblWebadminInfo", "QLabel",
            "Users and groups that have Postbay administrative rights will not be configurable through the "
            "Webadmin interface.");
        row("m_gbPublicFoldersRights", "QGroupBox", "Public folders rights");
        row("m_chkPublicFoldersRights", "QCheckBox", "This user has the administrator rights to the public folders");
        // Quota
        row("m_pgQuota", "QWidget");
        row("GroupBox1", "QGroupBox", "User quota");
        row("TextLabel7_2", "QLabel", "Disk space:");
        row("m_edQuotaStorage", "VDummyLineEdit");
        row("m_cboStorage", "QComboBox");
        row("TextLabel8_2", "QLabel", "Item count:");
        row("m_edQuotaMessage", "VDummyLineEdit");
        row("m_lblPxInfo", "QLabel");
        row("TextLabel9_2", "QLabel", "0 means unlimited");
        row("m_gbQuotaUsage", "QGroupBox", "Quota usage");
        row("TextLabel1_4", "QLabel", "Disk space:");
        row("m_lblDiskSpace", "QLabel");
        row("m_lblDiskSpaceWarning", "QLabel");
        row("m_prgDiskSpace", "QProgressBar");
        row("TextLabel2_2", "QLabel", "Item count:");
        row("m_lblMessages", "QLabel");
        row("m_lblMessagesWarning", "QLabel");
        row("m_prgMessages", "QProgressBar");
        // Restrictions
        row("m_pgRestrictions", "QWidget");
        row("m_chkOwnDomainOnly", "QCheckBox", "This user can send/receive email to/from his/her own domain only");
        row("m_bgMaxSize", "QGroupBox", "Maximum message size");
        row("m_rbNoChangeMaxSize", "QRadioButton", "[Don't change this setting]");
        row("m_rbMaxSizeDomain", "QRadioButton", "Use the limit defined for this domain:");
        row("m_edMaxSizeDomain", "VLineEdit");
        row("m_rbMaxSize", "QRadioButton", "Limit outgoing message size to:");
        row("textLabel3", "QLabel", "(overrides the domain limit)");
        // The editable size field has the same class as the password and PIN fields, while the
        // domain's limit is a VLineEdit. Its class alone therefore doesn't tell that it holds a
        // size.
        row("m_edMaxSize", "VPwdLineEdit");
        row("m_cboMaxSize", "QComboBox");
        row("m_btnSetUnlimited", "QPushButton", "Set Unlimited");
        row("m_lblHelp", "QLabel");
        row("m_lblPxMaxSizeWarning", "QLabel");
        row("m_lblMaxSizeWarning", "QLabel",
            "The user limit is larger than global size limit of SMTP message. If email is sent through SMTP, the "
            "limit of SMTP message will be used.");
        row("m_bgFax", "QGroupBox", "Fax");
        row("m_chkFax", "QCheckBox", "This user can send fax messages through the fax plugin");
        // Buttons
        row("m_btnOK", "QPushButton", "OK");
        row("m_btnCancel", "QPushButton", "Cancel");
    }
    void widgets()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QString, text);
        // findChild() searches the whole tree by object name, so a widget is found on whichever
        // page it sits, but only if the form sets its objectName. Naming the member alone isn't
        // enough.
        TUserDlg dlg;
        QWidget *w = dlg.findChild<QWidget *>(name);
        QVERIFY(w);
        // className() gives the exact class, not a base. Replacing a VLineEdit with a plain
        // QLineEdit, or with a subclass that has its own Q_OBJECT, fails here even if the text
        // still matches.
        QCOMPARE(QString::fromLatin1(w->metaObject()->className()), kind);
        QCOMPARE(userforms::shownText(w), text);
    }

    void pagesCaptionAndSize()
    {
        TUserDlg dlg;
        QCOMPARE(dlg.objectName(), QStringLiteral("TUserDlg"));
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Edit User"));
        // Lower bounds, not exact sizes: the style and fonts of the machine may need more room
        // than 515 by 481.
        QVERIFY(dlg.width() >= 515);
        QVERIFY(dlg.height() >= 481);
        QStringList pages;
        // Each entry joins object name and caption, such as "m_pgGeneral=General". Walking by
        // index makes the order of the pages part of the comparison, and connections_data() relies
        // on that order when it picks a page by number.
        for (int i = 0; i < dlg.m_tabs->count(); ++i)
            pages << dlg.m_tabs->widget(i)->objectName() + u'=' + dlg.m_tabs->tabText(i);
        QCOMPARE(pages, (QStringList{"m_pgGeneral=General", "m_pgAddresses=Mail Addresses",
                                     "m_pgForwarding=Forwarding", "m_pgGroups=Groups", "m_pgRights=Rights",
                                     "m_pgQuota=Quota", "m_pgRestrictions=Restrictions"}));
        QCOMPARE(dlg.m_tabs->focusPolicy(), Qt::NoFocus);
    }

    // What the dialogs rely on beyond names and texts.
    void settings()
    {
        TUserDlg dlg;
        QVERIFY(!dlg.m_edName->isEnabled());
        QVERIFY(!dlg.m_edMaxSizeDomain->isEnabled());
        QVERIFY(dlg.m_btnOK->isDefault());
        QCOMPARE(dlg.m_btnCancel->shortcut(), QKeySequence(QStringLiteral("Esc")));
        // Qt derives such a shortcut from the ampersand in "&Account is disabled", so a changed
        // caption can break this check without any change to a shortcut.
        QCOMPARE(dlg.m_chkDisabled->shortcut(), QKeySequence(QStringLiteral("Alt+A")));
        QVERIFY(dlg.m_edPass->getDummyEnabled());
        QVERIFY(dlg.m_edPass->getPasteEnabled());
        QVERIFY(dlg.m_edConfPass->getPasteEnabled());
        QVERIFY(dlg.m_edPin->getDummyEnabled());
        QVERIFY(dlg.m_edMaxSize->getPasteEnabled());
        for (QProgressBar *bar : {dlg.m_prgDiskSpace, dlg.m_prgMessages}) {
            // With a range of 0 to 100 the value is the percentage itself, and "%p%" prints it
            // with a sign: a value of 40 reads 40%.
            QCOMPARE(bar->minimum(), 0);
            QCOMPARE(bar->maximum(), 100);
            QCOMPARE(bar->format(), QStringLiteral("%p%"));
            // alignment() also carries vertical flags. The mask drops them, so only the horizontal
            // centring is compared.
            QCOMPARE(bar->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        }
        for (QLabel *l : {dlg.m_lblName, dlg.m_lblFullName, dlg.TextLabel3, dlg.TextLabel6, dlg.m_lblPass,
                          dlg.m_lblConfPass})
            QCOMPARE(l->minimumWidth(), 90);
        QCOMPARE(dlg.m_lblSpace1->maximumHeight(), 5);
        QCOMPARE(dlg.m_lblDiskSpace->minimumWidth(), 50);
        // One exclusive group each; the no-change choices belong to theirs.
        QCOMPARE(dlg.m_grpRights->buttons().size(), 4);
        // The size alone wouldn't show which buttons are in the group, so the no-change choice is
        // looked up as well. Left out of the group, it would stay on when another choice of the
        // group is made.
        QVERIFY(dlg.m_grpRights->buttons().contains(dlg.m_rbNoChangeRights));
        QCOMPARE(dlg.m_grpMaxSize->buttons().size(), 3);
        QVERIFY(dlg.m_grpMaxSize->buttons().contains(dlg.m_rbNoChangeMaxSize));
        QCOMPARE(dlg.m_grpForward->buttons().size(), 2);
        // Every field is named for a screen reader.
        QCOMPARE(dlg.m_edMaxSize->accessibleName(), QStringLiteral("Limit outgoing message size to"));
        QCOMPARE(dlg.m_edQuotaStorage->accessibleName(), QStringLiteral("Disk space"));
    }

    void sizeFieldEchoesNormally() { userforms::checkEchoModes<TUserDlg>(); }

    void tabOrder()
    {
        // The list goes page by page in the order of the tabs and ends with the dialog's buttons.
        // m_edName and m_edMaxSizeDomain belong to it although settings() expects them to be
        // disabled, so it describes the form's whole chain, not the stops a user would make at the
        // start.
        const QStringList order{
            "m_edName", "m_edFullName", "m_edDescription", "m_cboAuth", "m_edPass", "m_edConfPass",
            "m_cboBackendServer", "m_chkEnableWAP", "m_edPin", "m_chkDisabled", "m_chkDefSpamFilter", "m_chkSHA",
            "m_lstAddress", "m_btnAddAddress", "m_btnEditAddress", "m_btnRemoveAddress", "m_rbNoForward",
            "m_rbForward", "m_lstForward", "m_btnAddForward", "m_btnEditForward", "m_btnRemoveForward",
            "m_chkDeliverToBoth", "m_lvGroups", "m_btnAddGroup", "m_btnRemoveGroup", "m_rbNoChangeRights",
            "m_rbNoAccess", "m_rbReadOnlyAccess", "m_rbFullAccess", "m_chkWebadminRights",
            "m_chkPublicFoldersRights", "m_edQuotaStorage", "m_cboStorage", "m_edQuotaMessage",
            "m_chkOwnDomainOnly", "m_rbNoChangeMaxSize", "m_rbMaxSizeDomain", "m_edMaxSizeDomain", "m_rbMaxSize",
            "m_edMaxSize", "m_cboMaxSize", "m_btnSetUnlimited", "m_chkFax", "m_btnOK", "m_btnCancel"};
        // The tab widget, last in the form's order, takes no focus here
        // (only the form for several users gives it the focus).
        TUserDlg dlg;
        const QString fault = userforms::tabOrderFault(&dlg, order);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    void connections_data()
    {
        QTest::addColumn<Trigger>("trigger");
        QTest::addColumn<QStringList>("calls");
        // The parameter type Trigger turns each lambda into the one type the column was declared
        // with. sharedConnectionRows() is given the same helper, so its signature has to suit
        // both.
        const auto row = [](const char *name, Trigger t, const QStringList &calls) {
            QTest::newRow(name) << t << calls;
        };
        userforms::sharedConnectionRows<RecordingUserDlg>(row);
        row("Cancel", [](RecordingUserDlg *) {}, {});
        // The signal is emitted by hand because QComboBox sends activated() only for a user's
        // choice, not when code sets the index.
        row("storage unit", [](RecordingUserDlg *d) { emit d->m_cboStorage->activated(1); },
            {"slotDiskSpaceChanged()"});
        // One entry for one setText() also shows that the slot doesn't run twice for a single
        // change.
        row("storage number", [](RecordingUserDlg *d) { d->m_edQuotaStorage->setText("5"); },
            {"slotDiskSpaceChanged()"});
        row("item count", [](RecordingUserDlg *d) { d->m_edQuotaMessage->setText("5"); }, {"slotMessagesChanged()"});
        // Index 2 is the Forwarding page. QTabWidget reports a change only if the index differs
        // from the current one, so the target must not be the page the dialog opens on.
        row("page", [](RecordingUserDlg *d) { d->m_tabs->setCurrentIndex(2); }, {"slotTabChanged()"});
    }

    void connections()
    {
        QFETCH(Trigger, trigger);
        QFETCH(QStringList, calls);
        RecordingUserDlg dlg;
        // From here on the list holds only what the trigger causes. Slots run during the base
        // class's construction couldn't appear anyway, as virtual calls there don't reach the
        // overrides yet.
        dlg.calls.clear();
        trigger(&dlg);
        QCOMPARE(dlg.calls, calls);
    }

    void okAndCancel()
    {
        // The recording dialog is used so that the end of the test can tell whether the two
        // buttons reach any of the form's slots besides closing the dialog.
        RecordingUserDlg dlg;
        QSignalSpy accepted(&dlg, &QDialog::accepted);
        QSignalSpy rejected(&dlg, &QDialog::rejected);
        dlg.show();
        dlg.m_btnOK->click();
        QCOMPARE(accepted.size(), 1);
        // Accepting has hidden the dialog, so it is shown again for the second half.
        dlg.show();
        dlg.m_btnCancel->click();
        QCOMPARE(rejected.size(), 1);
        QVERIFY(dlg.calls.isEmpty());
    }

    // A slot no class overrides only says so.
    void stubsOnlyWarn()
    {
        TUserDlg dlg;
        // Made after the dialog, so only warnings from the calls below are compared.
        WarningLog warnings;
        // These calls go straight to the base class's stubs, here without the recording overrides.
        // The four are a sample, among them the one with a parameter.
        dlg.slotAddGroup();
        dlg.slotTabChanged();
        dlg.slotMaxSizeSetUnlimited();
        dlg.slotCommand(1);
        // Text and order must both match. The slot's parameter appears by its type, so the 1
        // passed above doesn't show.
        QCOMPARE(warnings.lines, (QStringList{"TUserDlg::slotAddGroup(): Not implemented yet",
                                              "TUserDlg::slotTabChanged(): Not implemented yet",
                                              "TUserDlg::slotMaxSizeSetUnlimited(): Not implemented yet",
                                              "TUserDlg::slotCommand(int): Not implemented yet"}));
    }
};

VARDO_TEST_MAIN(TestUserDlgForm)
} // namespace tst_userdlgform

#include "tst_userdlgform.moc"
