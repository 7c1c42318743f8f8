// The new-user wizard's generated form on its own: its pages with their
// titles, its widgets with their kinds and texts, caption, size and tab
// order, and that every connection reaches its slot.

#include "TestMain.h"

#include "TUserWiz.h"
#include "UserFormChecks.h"
#include "VListView.h"
#include "VWizardPage.h"
#include "WarningLog.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>

#include <functional>

namespace tst_userwizform {

namespace {

// Records the calls of the form's slots instead of their stubs.
class RecordingUserWiz : public TUserWiz
{
public:
    // One entry per slot call, in the order the calls came in. connections() compares the whole
    // list, so a slot that runs twice or an extra slot fails a row just as a missing one does.
    QStringList calls;

    // The slots are virtual, so a connection the form makes to its own slot ends in these
    // overrides. The override keyword makes a slot that is renamed or gets other parameters in
    // TUserWiz stop the build here.
    void slotAddGroup() override { calls << "slotAddGroup()"; }
    void slotAddAddress() override { calls << "slotAddAddress()"; }
    void slotAddForward() override { calls << "slotAddForward()"; }
    void slotEditAddress() override { calls << "slotEditAddress()"; }
    void slotEditForward() override { calls << "slotEditForward()"; }
    void slotForwardEnableChanged() override { calls << "slotForwardEnableChanged()"; }
    void slotAuthenticationChanged() override { calls << "slotAuthenticationChanged()"; }
    void slotGroupSelectionChanged() override { calls << "slotGroupSelectionChanged()"; }
    void slotRemoveGroup() override { calls << "slotRemoveGroup()"; }
    void slotRemoveAddress() override { calls << "slotRemoveAddress()"; }
    void slotRemoveForward() override { calls << "slotRemoveForward()"; }
    void slotAddressSelectionChanged() override { calls << "slotAddressSelectionChanged()"; }
    void slotForwardSelectionChanged() override { calls << "slotForwardSelectionChanged()"; }
    void slotNameChanged() override { calls << "slotNameChanged()"; }
    void slotGeneralEnableChanged() override { calls << "slotGeneralEnableChanged()"; }
    void slotPageChanged() override { calls << "slotPageChanged()"; }
    void slotUpdateList() override { calls << "slotUpdateList()"; }
    void slotFullNameChanged() override { calls << "slotFullNameChanged()"; }
    void slotExportChanged() override { calls << "slotExportChanged()"; }
    void slotMaxSizeEnableChanged() override { calls << "slotMaxSizeEnableChanged()"; }
    void slotMaxSizeUnitsChanged() override { calls << "slotMaxSizeUnitsChanged()"; }
    void slotMaxSizeChanged() override { calls << "slotMaxSizeChanged()"; }
    void slotSetRights() override { calls << "slotSetRights()"; }
    void slotFullAccessChanged() override { calls << "slotFullAccessChanged()"; }
    void slotMaxSizeSetUnlimited() override { calls << "slotMaxSizeSetUnlimited()"; }
    void slotWebadminRightsChanged() override { calls << "slotWebadminRightsChanged()"; }
    // The id becomes part of the entry, so an id of 1 is recorded as "slotCommand(1)" and a
    // command sent with the wrong id does not match.
    void slotCommand(int id) override { calls << QStringLiteral("slotCommand(%1)").arg(id); }
    void slotTemplateChanged() override { calls << "slotTemplateChanged()"; }
};

using Trigger = std::function<void(RecordingUserWiz *)>;

} // namespace

} // namespace tst_userwizform
// The macro specialises a Qt template and must stand at global scope, which is why the namespace
// is closed and opened again around it. It has to come before connections_data() and
// connections(), which store a Trigger in a test column and fetch it back.
Q_DECLARE_METATYPE(tst_userwizform::Trigger)
namespace tst_userwizform {

// Qt Test runs each private slot as a test, except that a slot ending in _data supplies the rows
// for the slot of the same name without that ending. The widget and connection tests build a new
// wizard for every row, so no row sees what an earlier one changed.
class TestUserWizForm : public QObject
{
    Q_OBJECT

private slots:
    // pageIds() returns the ids in ascending order, so the comparison below checks the order of
    // the pages as well as their names and titles.
    void pagesCaptionAndSize()
    {
        TUserWiz wiz;
        QCOMPARE(wiz.objectName(), QStringLiteral("TUserWiz"));
        QCOMPARE(wiz.windowTitle(), QStringLiteral("Add User"));
        // Only lower bounds, so a style or font that needs more room can enlarge the window
        // without failing the test.
        QVERIFY(wiz.width() >= 503);
        QVERIFY(wiz.height() >= 484);
        QStringList pages;
        for (int id : wiz.pageIds()) {
            QWizardPage *page = wiz.page(id);
            // The cast gives null for a page that is a plain QWizardPage or missing. QVERIFY then
            // leaves the function, so the next line never uses a null page.
            QVERIFY(qobject_cast<VWizardPage *>(page));
            pages << page->objectName() + u'=' + page->title();
        }
        // The page number and the total are part of each title's text. Adding or removing a page
        // therefore means changing all the titles, not just one entry of this list.
        QCOMPARE(pages, (QStringList{"m_pgTemplate=User template - page 1 of 8", "m_pgGeneral=General - page 2 of 8",
                                     "m_pgAddresses=Mail Addresses - page 3 of 8",
                                     "m_pgForward=Forwarding - page 4 of 8", "m_pgGroups=Groups - page 5 of 8",
                                     "m_pgRights=Rights - page 6 of 8", "m_pgQuota=Quota - page 7 of 8",
                                     "m_pgRestrictions=Advanced settings - page 8 of 8"}));
        // Back keeps the entries; there is no help.
        QVERIFY(wiz.testOption(QWizard::IndependentPages));
        QVERIFY(!wiz.testOption(QWizard::HaveHelpButton));
    }

    // Each row is one widget, looked up by its object name, and the rows are grouped by wizard
    // page. A row must feed its values in the order in which the columns are added here.
    void widgets_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        // The name serves both as the row's tag in the test output and as the key for the lookup.
        // A row without a text expects an empty one: a null and an empty QString compare equal.
        const auto row = [](const char *name, const char *kind, const QString &text = QString()) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(kind) << text;
        };
        // Template
        row("m_gbTempDesc", "QGroupBox", "Select user template");
        row("textLabel1_2", "QLabel", "Template:");
        row("m_cboTemplates", "VComboBox");
        row("m_lblTempSpace", "QLabel");
        row("m_lblPxTempDesc", "QLabel");
        row("m_lblTempDesc", "QLabel");
        // General
        row("m_lblName", "QLabel", "Login name:");
        row("m_edName", "VLineEdit");
        row("m_lblFullName", "QLabel", "Full name:");
        row("m_edFullName", "VLineEdit");
        row("TextLabel3", "QLabel", "Description:");
        row("m_edDescription", "VLineEdit");
        row("TextLabel6", "QLabel", "Authentication:");
        row("m_cboAuth", "VComboBox");
        row("m_lblPass", "QLabel", "Password:");
        // m_edPass and m_edPin are the password-type fields that show a text at the start, and
        // settings() expects the dummy to be enabled in both. m_edConfPass starts empty and must
        // have it disabled.
        row("m_edPass", "VPwdLineEdit", "[To change the saved password, click here]");
        row("m_lblConfPass", "QLabel", "Confirm password:");
        row("m_edConfPass", "VPwdLineEdit");
        row("m_lblBackendServer", "QLabel", "User's mailbox data are stored on server with node ID:");
        row("m_cboBackendServer", "QComboBox");
        row("m_gbWAP", "QGroupBox", "WAP service");
        row("m_chkEnableWAP", "QCheckBox", "Enable access to WAP service");
        row("m_lblPin", "QLabel", "Enter authorization PIN:");
        row("m_edPin", "VPwdLineEdit", "[To change the saved PIN, click here]");
        row("m_chkDisabled", "QCheckBox", "&Account is disabled");
        row("m_chkDefSpamFilter", "QCheckBox",
            "Enable a default spam rule that moves messages marked as spam to the Junk E-mail folder");
        row("m_chkSHA", "QCheckBox", "Store password in highly secure SHA format (recommended)");
        row("m_lblPxShaInfo", "QLabel");
        row("m_lblShaInfo", "QLabel", "This user cannot be authenticated using APOP, CRAM-MD5 and DIGEST-MD5");
        // Mail Addresses
        row("m_lstAddress", "VListBox");
        row("m_btnAddAddress", "QPushButton", "Add...");
        row("m_btnEditAddress", "QPushButton", "Edit...");
        row("m_btnRemoveAddress", "QPushButton", "Remove");
        // Forwarding
        row("buttonGroup5", "QWidget");
        row("m_rbNoForward", "QRadioButton", "No forwarding");
        row("m_rbForward", "QRadioButton", "Forward to addresses:");
        row("m_lstForward", "VListBox");
        row("m_btnAddForward", "QPushButton", "Add...");
        row("m_btnEditForward", "QPushButton", "Edit...");
        // Texts are matched to the character: this button ends in an ellipsis, m_btnRemoveAddress
        // does not, and m_btnRemoveGroup carries an ampersand for its shortcut key.
        row("m_btnRemoveForward", "QPushButton", "Remove...");
        row("m_chkDeliverToBoth", "QCheckBox", "Deliver messages to both mailbox and forwarding addresses");
        // Groups
        row("m_lvGroups", "VListView");
        row("m_btnAddGroup", "QPushButton", "&Add...");
        row("m_btnRemoveGroup", "QPushButton", "&Remove");
        // Rights
        row("ButtonGroup1", "QGroupBox", "User administration rights");
        // No text is expected here; settings() also requires this button to be hidden and yet a
        // member of the rights group.
        row("m_rbNoChangeRights", "QRadioButton");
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
        row("GroupBox1", "QGroupBox", "User quota");
        row("TextLabel7_2", "QLabel", "Disk space:");
        row("m_edQuotaStorage", "VLineEdit");
        row("m_cboStorage", "QComboBox");
        row("TextLabel8_2", "QLabel", "Item count:");
        row("m_edQuotaMessage", "VLineEdit");
        row("m_lblPxInfo", "QLabel");
        row("TextLabel9_2", "QLabel", "0 means unlimited");
        // Advanced settings
        row("m_chkOwnDomainOnly", "QCheckBox", "This user can send/receive email to/from his/her own domain only");
        row("m_bgMaxSize", "QGroupBox", "Maximum message size");
        row("m_rbMaxSizeDomain", "QRadioButton", "Use the limit defined for this domain:");
        row("m_edMaxSizeDomain", "VLineEdit");
        row("m_rbMaxSize", "QRadioButton", "Limit outgoing message size to:");
        row("textLabel1", "QLabel", "(overrides the domain limit)");
        // Although it takes a size, this field is of the same class as the password and PIN
        // fields, and settings() asks it for getPasteEnabled() as it does m_edPass.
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
        row("m_chkExport", "QCheckBox", "Publish this user information to the public contacts folder");
        row("m_lblExportPx", "QLabel");
        row("m_lblExportInfo", "QLabel", "This user cannot be published if the 'Full name' entry is empty.");
    }
    void widgets()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QString, text);
        TUserWiz wiz;
        // The search goes through the whole object tree, so widgets on pages that are not current
        // are found too, and the wizard need not be shown. A missing name gives null, which the
        // next line stops.
        QWidget *w = wiz.findChild<QWidget *>(name);
        QVERIFY(w);
        // This is the exact class, not a base: m_cboAuth is expected as VComboBox, and a row
        // saying QComboBox would fail for it. A subclass without Q_OBJECT would report the name of
        // its nearest base that has the macro.
        QCOMPARE(QString::fromLatin1(w->metaObject()->className()), kind);
        QCOMPARE(userforms::shownText(w), text);
    }

    // What the wizard's behaviour relies on beyond names and texts.
    void settings()
    {
        TUserWiz wiz;
        QVERIFY(!wiz.m_cboTemplates->isEditable());
        QVERIFY(!wiz.m_cboAuth->isEditable());
        QVERIFY(!wiz.m_edMaxSizeDomain->isEnabled());
        // No user has been loaded into the wizard, so the checked buttons here are the form's own
        // starting choices: no forwarding and no access to administration.
        QVERIFY(wiz.m_rbNoForward->isChecked());
        QVERIFY(wiz.m_rbNoAccess->isChecked());
        QVERIFY(wiz.m_lblTempDesc->wordWrap());
        QCOMPARE(wiz.m_lblTempSpace->maximumHeight(), 3);
        QVERIFY(wiz.m_edPass->getDummyEnabled());
        QVERIFY(wiz.m_edPass->getPasteEnabled());
        QVERIFY(wiz.m_edConfPass->getPasteEnabled());
        QVERIFY(!wiz.m_edConfPass->getDummyEnabled());
        QVERIFY(wiz.m_edPin->getDummyEnabled());
        QVERIFY(wiz.m_edMaxSize->getPasteEnabled());
        // Qt derives this shortcut from the ampersand in the text "&Account is disabled". Moving
        // the ampersand to another letter changes the key and fails here as well as in the widget
        // row.
        QCOMPARE(wiz.m_chkDisabled->shortcut(), QKeySequence(QStringLiteral("Alt+A")));
        // The type of a braced list is deduced only if all its elements have the same type.
        // Turning one of these members into a subclass of QLabel would stop the loop from
        // compiling.
        for (QLabel *l : {wiz.m_lblName, wiz.m_lblFullName, wiz.TextLabel3, wiz.TextLabel6, wiz.m_lblPass,
                          wiz.m_lblConfPass})
            QCOMPARE(l->minimumWidth(), 90);
        for (QPushButton *b : {wiz.m_btnAddAddress, wiz.m_btnEditAddress, wiz.m_btnRemoveAddress,
                               wiz.m_btnAddForward, wiz.m_btnEditForward, wiz.m_btnRemoveForward})
            QCOMPARE(b->minimumWidth(), 80);
        // The several-users choice the rights part looks for is there,
        // hidden, in the rights group.
        QVERIFY(wiz.m_rbNoChangeRights->isHidden());
        // Four is the number of radio buttons widgets_data() lists for the rights group box. The
        // hidden one counts too, since hiding a button does not take it out of its QButtonGroup.
        QCOMPARE(wiz.m_grpRights->buttons().size(), 4);
        QVERIFY(wiz.m_grpRights->buttons().contains(wiz.m_rbNoChangeRights));
        QCOMPARE(wiz.m_grpMaxSize->buttons().size(), 2);
        QCOMPARE(wiz.m_grpForward->buttons().size(), 2);
        // The size part works with its two radio buttons.
        QVERIFY(!wiz.findChild<QCheckBox *>(QStringLiteral("m_chkMaxSize")));
        // Every field is named for a screen reader.
        QCOMPARE(wiz.m_edName->accessibleName(), QStringLiteral("Login name"));
        // The accessible name is the label's text without its colon: "Template:" beside the field
        // becomes "Template" here.
        QCOMPARE(wiz.m_cboTemplates->accessibleName(), QStringLiteral("Template"));
        QCOMPARE(wiz.m_edQuotaStorage->accessibleName(), QStringLiteral("Disk space"));
    }

    void sizeFieldEchoesNormally() { userforms::checkEchoModes<TUserWiz>(); }

    void tabOrder()
    {
        // Not simply page by page: m_rbForward, m_rbReadOnlyAccess and m_rbFullAccess come at the
        // very end, away from the first buttons of their groups. The hidden m_rbNoChangeRights is
        // not listed.
        const QStringList order{
            "m_cboTemplates", "m_edName", "m_edFullName", "m_edDescription", "m_cboAuth", "m_edPass",
            "m_edConfPass", "m_cboBackendServer", "m_chkEnableWAP", "m_edPin", "m_chkDisabled",
            "m_chkDefSpamFilter", "m_chkSHA", "m_lstAddress", "m_btnAddAddress", "m_btnEditAddress",
            "m_btnRemoveAddress", "m_rbNoForward", "m_lstForward", "m_btnAddForward", "m_btnEditForward",
            "m_btnRemoveForward", "m_chkDeliverToBoth", "m_lvGroups", "m_btnAddGroup", "m_btnRemoveGroup",
            "m_rbNoAccess", "m_chkWebadminRights", "m_chkPublicFoldersRights", "m_edQuotaStorage", "m_cboStorage",
            "m_edQuotaMessage", "m_chkOwnDomainOnly", "m_rbMaxSizeDomain", "m_edMaxSizeDomain", "m_rbMaxSize",
            "m_edMaxSize", "m_cboMaxSize", "m_btnSetUnlimited", "m_chkFax", "m_chkExport", "m_rbForward",
            "m_rbReadOnlyAccess", "m_rbFullAccess"};
        TUserWiz wiz;
        // The returned text is both verdict and message: empty means the order holds, anything
        // else is printed as the reason for the failure.
        const QString fault = userforms::tabOrderFault(&wiz, order);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    // Each row pairs an action on the form with the exact list of slot calls it must cause.
    // connections() carries out the action and compares.
    void connections_data()
    {
        QTest::addColumn<Trigger>("trigger");
        QTest::addColumn<QStringList>("calls");
        // Taking a Trigger turns each lambda into that type before it is stored. A bare lambda
        // would have a type of its own, which does not match the column.
        const auto row = [](const char *name, Trigger t, const QStringList &calls) {
            QTest::newRow(name) << t << calls;
        };
        // The shared rows are added through the same helper, and the template argument gives their
        // actions the recording class that Trigger expects.
        userforms::sharedConnectionRows<RecordingUserWiz>(row);
        // The baseline: showing the wizard and clearing the list must leave nothing behind. The
        // action is a lambda that does nothing, because calling an empty std::function would
        // throw.
        row("nothing", [](RecordingUserWiz *) {}, {});
        // In Qt, setText() on a line edit sends textChanged but not textEdited, so a slot tied to
        // textEdited would record nothing. The whole text is set at once, hence one call and not
        // one per letter.
        row("login name", [](RecordingUserWiz *w) { w->m_edName->setText("anna"); }, {"slotNameChanged()"});
        // A page shown: the wizard's page change.
        row("page", [](RecordingUserWiz *w) { w->next(); }, {"slotPageChanged()"});
        row("full name", [](RecordingUserWiz *w) { w->m_edFullName->setText("Anna"); }, {"slotFullNameChanged()"});
        // click() toggles the box and sends both toggled and clicked. A slot connected to both
        // signals would be recorded twice and fail the row.
        row("publish", [](RecordingUserWiz *w) { w->m_chkExport->click(); }, {"slotExportChanged()"});
        // Qt sends activated for a choice made by the user, not for an index set from code, so the
        // row emits it itself. The box needs no entry at index 0, because the recording slot does
        // not look at it.
        row("template", [](RecordingUserWiz *w) { emit w->m_cboTemplates->activated(0); }, {"slotTemplateChanged()"});
    }
    void connections()
    {
        QFETCH(Trigger, trigger);
        QFETCH(QStringList, calls);
        RecordingUserWiz wiz;
        // Showing the wizard makes it enter its first page. Without a current page next() does
        // nothing, and the "page" row would record no call.
        wiz.show();
        // Must come after show(), because entering the first page is itself a page change. Left in
        // the list, it would add an entry the rows do not expect.
        wiz.calls.clear();
        trigger(&wiz);
        // The comparison follows at once, with no event loop in between. It relies on the slots
        // running directly inside the trigger; a queued connection would come too late.
        QCOMPARE(wiz.calls, calls);
    }

    // A slot no class overrides only says so and changes nothing.
    void stubsOnlyWarn()
    {
        TUserWiz wiz;
        // Created after the wizard, so that the log covers the calls below and not the wizard's
        // construction.
        WarningLog warnings;
        wiz.slotNameChanged();
        wiz.slotTemplateChanged();
        wiz.slotCommand(1);
        // The other slots are called directly, this one through its button. The last expected line
        // thus also shows that the click reaches the slot in a plain TUserWiz.
        wiz.m_btnSetUnlimited->click();
        // The messages must match in number, order and wording. For slotCommand the text names the
        // parameter's type, not the value 1 that was passed.
        QCOMPARE(warnings.lines, (QStringList{"TUserWiz::slotNameChanged(): Not implemented yet",
                                              "TUserWiz::slotTemplateChanged(): Not implemented yet",
                                              "TUserWiz::slotCommand(int): Not implemented yet",
                                              "TUserWiz::slotMaxSizeSetUnlimited(): Not implemented yet"}));
        QVERIFY(wiz.m_edMaxSize->text().isEmpty());
    }
};

// Stands inside the namespace, where the class can be named without a qualifier. The moc file is
// included after the closing brace because its code uses qualified names and belongs at global
// scope.
VARDO_TEST_MAIN(TestUserWizForm)

} // namespace tst_userwizform

#include "tst_userwizform.moc"
