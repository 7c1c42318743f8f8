/*
 * Checks the Remote Administration page by driving its widgets and comparing the SQL it sends with
 * what ends up stored in the Administration table. The usual path is to store column values, open
 * the page through the shared AdvancedConsole, click, apply, then look at the sent changes, the
 * stored values and whether ctrl() still holds an edit. Values have to be stored before the page
 * opens, because it fills itself from them. Most tests run once per half of the page, picked by
 * the "web" data column, and several also check that the half not being edited stays as it was.
 */
#include "TestMain.h"

#include "AdvancedConsole.h"
#include "DBCtrl.h"
#include "VpbUtCombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_remoteadministration {

namespace {

// Compared as literal text with what was sent, so a changed column order or spacing in the page's
// query fails the opening test.
const QString administrationSelect =
    QStringLiteral("select AdminAcl, NetEnabled, WebAdminAcl, WebNetEnabled from Administration");
// The editor tests also count this statement to tell whether the group names were read again: once
// after a save, not at all after a plain close.
const QString namesSelect = QStringLiteral("select Name from IpAccessList");

// The widgets and columns of one half of the page.
struct RemoteHalf
{
    // remoteHalf() fills the fields by position. The two check boxes share a type, so swapping
    // them here or there would still compile.
    QCheckBox *enable;
    QCheckBox *only;
    QComboBox *acl;
    QPushButton *edit;
    QString enabledColumn;
    QString aclColumn;
};

// The pointers belong to the page and are good only while it is open. Passing !web gives the
// opposite half.
RemoteHalf remoteHalf(RemoteAdministrationWnd *wnd, bool web)
{
    if (web)
        return {wnd->m_chkEnableWeb, wnd->m_chkOnlyWeb, wnd->m_cboAclWeb, wnd->m_btnEditWeb,
                QStringLiteral("WebNetEnabled"), QStringLiteral("WebAdminAcl")};
    return {wnd->m_chkEnable, wnd->m_chkOnly, wnd->m_cboAcl, wnd->m_btnEdit, QStringLiteral("NetEnabled"),
            QStringLiteral("AdminAcl")};
}

// Keeps the list order and shows an empty entry as "", so one comparison covers order, duplicates
// and whether the empty entry is there.
QStringList remoteItems(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// QIcon has no equality operator, so both icons are rendered at the same size and compared as
// images.
bool remoteShowsDenied(const QComboBox *box)
{
    return box->itemIcon(box->currentIndex()).pixmap(16).toImage()
           == QIcon(vpbUtNotExistPixmap()).pixmap(16).toImage();
}

} // namespace

class TestRemoteAdministration : public QObject
{
    Q_OBJECT

    AdvancedConsole s;

    // The column name and type have to match QFETCH(bool, web) in the tests. Each test's _data
    // function calls this, and Qt Test then runs the test once per row.
    void addHalves()
    {
        QTest::addColumn<bool>("web");
        QTest::newRow("administration") << false;
        QTest::newRow("web administration") << true;
    }

    // Both halves stored as given before the page opens.
    void storeHalf(bool web, const QString &enabled, const QString &acl)
    {
        // Writes one half only, the one chosen by web. The other keeps its sample values, so a
        // test that depends on both calls this twice.
        s.store(QStringLiteral("Administration"), web ? QStringLiteral("WebNetEnabled") : QStringLiteral("NetEnabled"),
                enabled);
        s.store(QStringLiteral("Administration"), web ? QStringLiteral("WebAdminAcl") : QStringLiteral("AdminAcl"),
                acl);
    }

private slots:
    // If this check fails, Qt Test skips all the test functions.
    void initTestCase() { QVERIFY(s.start()); }
    void cleanupTestCase() { s.sim.reset(); }
    // Qt Test calls init() and cleanup() around every data row too, so the "web administration"
    // run does not inherit edits from the "administration" run.
    void init() { s.init(); }
    void cleanup() { s.cleanup(); }

    void opensWithTheSampleRow()
    {
        RemoteAdministrationWnd *wnd = s.openRemote();
        QVERIFY(wnd);
        QCOMPARE(wnd->windowId(), 10);
        QVERIFY(wnd->showWidgetBottom());
        // The whole list is compared, so an extra read while opening fails as well as a missing
        // one.
        QCOMPARE(s.sent(), (QStringList{administrationSelect, namesSelect}));
        // Administration from "lan" only.
        QVERIFY(wnd->m_chkEnable->isChecked());
        // No column stands for "Only": of the four columns read, it can only follow from AdminAcl,
        // where "lan" means ticked and an empty value means unticked.
        QVERIFY(wnd->m_chkOnly->isChecked() && wnd->m_chkOnly->isEnabled());
        QCOMPARE(wnd->m_cboAcl->currentText(), QStringLiteral("lan"));
        QCOMPARE(remoteItems(wnd->m_cboAcl), (QStringList{"admins", "lan", "partners"}));
        QVERIFY(wnd->m_cboAcl->isEnabled() && wnd->m_btnEdit->isEnabled());
        // No web administration from the network, no limit.
        QVERIFY(!wnd->m_chkEnableWeb->isChecked());
        QVERIFY(!wnd->m_chkOnlyWeb->isChecked() && !wnd->m_chkOnlyWeb->isEnabled());
        QCOMPARE(wnd->m_cboAclWeb->currentText(), QString());
        QVERIFY(!wnd->m_cboAclWeb->isEnabled() && !wnd->m_btnEditWeb->isEnabled());
        // Filling the widgets must not count as an edit, or an untouched page would have something
        // to apply.
        QVERIFY(s.ctrl()->isEmpty());
    }

    // Each half follows the same rules on its own columns.
    void enabledWithoutLimitShowsTheEmptyEntry_data() { addHalves(); }
    void enabledWithoutLimitShowsTheEmptyEntry()
    {
        QFETCH(bool, web);
        storeHalf(web, QStringLiteral("1"), QString());
        // A group in the opposite half exposes mixed-up columns: "partners" would then turn up in
        // the half under test.
        storeHalf(!web, QStringLiteral("1"), QStringLiteral("partners"));
        RemoteAdministrationWnd *wnd = s.openRemote();
        QVERIFY(wnd);
        const RemoteHalf h = remoteHalf(wnd, web);
        QVERIFY(h.enable->isChecked());
        QVERIFY(!h.only->isChecked() && h.only->isEnabled());
        QVERIFY(!h.acl->isEnabled());
        QCOMPARE(h.acl->currentText(), QString());
        // The text is also empty when nothing is selected (index -1), so the index is what proves
        // that a real empty entry is shown.
        QCOMPARE(h.acl->currentIndex(), 0);
        QVERIFY(!h.edit->isEnabled());
        // The other half is untouched by it.
        const RemoteHalf other = remoteHalf(wnd, !web);
        QCOMPARE(other.acl->currentText(), QStringLiteral("partners"));
        QVERIFY(other.acl->isEnabled() && other.edit->isEnabled());

        // "Only" on: the first group (nothing was remembered), and Apply
        // writes it; the other half sends nothing.
        h.only->click();
        QVERIFY(h.acl->isEnabled() && h.edit->isEnabled());
        QCOMPARE(h.acl->currentText(), QStringLiteral("admins"));
        // The empty entry goes away once the limit is on, so no limit cannot be picked from the
        // list.
        QCOMPARE(remoteItems(h.acl), (QStringList{"admins", "lan", "partners"}));
        s.apply();
        QCOMPARE(s.changes(), QStringList{QStringLiteral("update Administration set %1='admins'").arg(h.aclColumn)});
        QCOMPARE(s.stored(QStringLiteral("Administration"), h.aclColumn), QStringLiteral("admins"));
        QCOMPARE(s.stored(QStringLiteral("Administration"), other.aclColumn), QStringLiteral("partners"));
        QVERIFY(s.ctrl()->isEmpty());
    }

    void limitSwitchedOffAndOnBringsTheGroupBack_data() { addHalves(); }
    void limitSwitchedOffAndOnBringsTheGroupBack()
    {
        QFETCH(bool, web);
        storeHalf(web, QStringLiteral("1"), QStringLiteral("partners"));
        RemoteAdministrationWnd *wnd = s.openRemote();
        QVERIFY(wnd);
        const RemoteHalf h = remoteHalf(wnd, web);
        h.only->click();
        QCOMPARE(h.acl->currentText(), QString());
        QVERIFY(!h.acl->isEnabled() && !h.edit->isEnabled());
        QVERIFY(!s.ctrl()->isEmpty());
        h.only->click();
        QCOMPARE(h.acl->currentText(), QStringLiteral("partners"));
        // Three groups and no empty entry: switching off and on again must not leave the entry
        // behind.
        QCOMPARE(h.acl->count(), 3);
        // Back where it started: nothing to send.
        QVERIFY(s.ctrl()->isEmpty());
        h.only->click();
        s.apply();
        // No limit is stored as an empty string in the group column, and the enabled column is
        // left out because it did not change.
        QCOMPARE(s.changes(), QStringList{QStringLiteral("update Administration set %1=''").arg(h.aclColumn)});
    }

    void switchedOffKeepsTheLimit_data() { addHalves(); }
    void switchedOffKeepsTheLimit()
    {
        QFETCH(bool, web);
        storeHalf(web, QStringLiteral("1"), QStringLiteral("lan"));
        RemoteAdministrationWnd *wnd = s.openRemote();
        QVERIFY(wnd);
        const RemoteHalf h = remoteHalf(wnd, web);
        h.enable->click();
        QVERIFY(!h.only->isEnabled() && !h.acl->isEnabled() && !h.edit->isEnabled());
        QVERIFY(h.only->isChecked());
        // Unlike unticking "Only", which shows the empty entry, switching the half off keeps the
        // group visible in the disabled combo.
        QCOMPARE(h.acl->currentText(), QStringLiteral("lan"));
        s.apply();
        QCOMPARE(s.changes(), QStringList{QStringLiteral("update Administration set %1='0'").arg(h.enabledColumn)});
        QCOMPARE(s.stored(QStringLiteral("Administration"), h.aclColumn), QStringLiteral("lan"));
        // Switched on again, the limit is as it was.
        h.enable->click();
        QVERIFY(h.only->isEnabled() && h.acl->isEnabled() && h.edit->isEnabled());
        QCOMPARE(h.acl->currentText(), QStringLiteral("lan"));
    }

    void deletedGroupStaysAndIsWrittenBack()
    {
        // "gone" is not among the group names, so the page has to show a stored value that its
        // list does not offer.
        storeHalf(false, QStringLiteral("1"), QStringLiteral("gone"));
        RemoteAdministrationWnd *wnd = s.openRemote();
        QVERIFY(wnd);
        QCOMPARE(wnd->m_cboAcl->currentText(), QStringLiteral("gone"));
        QVERIFY(remoteShowsDenied(wnd->m_cboAcl));
        QVERIFY(s.ctrl()->isEmpty());
        // Another edit leaves it as it is.
        wnd->m_chkEnableWeb->click();
        s.apply();
        // The missing group is not part of the statement. It survives because the update names
        // only the column that changed.
        QCOMPARE(s.changes(), QStringList{"update Administration set WebNetEnabled='1'"});
        QCOMPARE(s.stored(QStringLiteral("Administration"), QStringLiteral("AdminAcl")), QStringLiteral("gone"));
    }

    // Without a group to choose, "Only" on would store no limit at all.
    void limitWithoutAnyGroupIsRefused_data() { addHalves(); }
    void limitWithoutAnyGroupIsRefused()
    {
        QFETCH(bool, web);
        // Has to come before the page opens, since the group names are read then.
        QVERIFY(s.sim->engine().clearTable(QStringLiteral("IpAccessList")));
        storeHalf(web, QStringLiteral("0"), QString());
        storeHalf(!web, QStringLiteral("0"), QString());
        RemoteAdministrationWnd *wnd = s.openRemote();
        QVERIFY(wnd);
        const RemoteHalf h = remoteHalf(wnd, web);
        h.enable->click();
        h.only->click();
        // With the limit on the empty entry is dropped, and there are no groups to take its place,
        // so the list is empty though enabled.
        QCOMPARE(h.acl->count(), 0);
        QVERIFY(h.acl->isEnabled());
        s.apply();
        QCOMPARE(s.boxTexts(),
                 QStringList{"Select an IP address group or switch off “Only from this IP address group”."});
        // The refusal stops the whole Apply: the enabled column, a valid edit by itself, is held
        // back and stays pending.
        QCOMPARE(s.changes(), QStringList());
        QVERIFY(!s.ctrl()->isEmpty());
        QCOMPARE(s.stored(QStringLiteral("Administration"), h.enabledColumn), QStringLiteral("0"));
        // Without the limit, or with the half switched off, Apply goes through.
        h.enable->click();
        // The enable box is back at its stored "0". "Only" is still ticked without a group, but
        // that does not matter while the half is off, so there is no message and nothing to send.
        s.apply();
        // The count still includes the box from the refused Apply, so 1 means that no new one
        // appeared.
        QCOMPARE(s.boxes(), 1);
        QCOMPARE(s.changes(), QStringList());
        QVERIFY(s.ctrl()->isEmpty());
        h.enable->click();
        h.only->click();
        s.apply();
        QCOMPARE(s.boxes(), 1);
        // The second click on "Only" unticked it, so the group column is again the stored empty
        // value and only the enabled column differs.
        QCOMPARE(s.changes(), QStringList{QStringLiteral("update Administration set %1='1'").arg(h.enabledColumn)});
    }

    void resetRefills()
    {
        RemoteAdministrationWnd *wnd = s.openRemote();
        QVERIFY(wnd);
        wnd->m_chkOnly->click();
        wnd->m_chkEnableWeb->click();
        // Works only after the click before it: "Only" is disabled while its half is off, and
        // click() on a disabled button does nothing.
        wnd->m_chkOnlyWeb->click();
        QVERIFY(!s.ctrl()->isEmpty());
        s.reset();
        QVERIFY(s.ctrl()->isEmpty());
        QVERIFY(wnd->m_chkOnly->isChecked());
        QCOMPARE(wnd->m_cboAcl->currentText(), QStringLiteral("lan"));
        QVERIFY(wnd->m_cboAcl->isEnabled());
        QVERIFY(!wnd->m_chkEnableWeb->isChecked() && !wnd->m_chkOnlyWeb->isChecked());
        QCOMPARE(wnd->m_cboAclWeb->currentText(), QString());
        QVERIFY(!wnd->m_cboAclWeb->isEnabled() && !wnd->m_chkOnlyWeb->isEnabled());
        QCOMPARE(s.changes(), QStringList());
    }

    void editorThatSavedRefillsBothCombos()
    {
        // Web on without a limit puts the empty entry in its combo, so the refill is tested on a
        // list with that entry and on one without.
        storeHalf(true, QStringLiteral("1"), QString());
        RemoteAdministrationWnd *wnd = s.openRemote();
        QVERIFY(wnd);
        // A choice not yet applied survives the refill.
        wnd->m_cboAcl->setCurrentIndex(wnd->m_cboAcl->findText(QStringLiteral("partners")));
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex(), so the
        // test emits it itself.
        emit wnd->m_cboAcl->activated(wnd->m_cboAcl->currentIndex());
        // Drops the read made while opening, so that the count below covers the refill alone.
        s.sim->clearStatements();
        s.groupEditor = s.groupEditorCreates(QStringLiteral("branch"));
        wnd->m_btnEdit->click();
        QCOMPARE(s.groupEditors, 1);
        // One read serves both combos.
        QCOMPARE(s.sent().count(namesSelect), 1);
        for (QComboBox *box : {wnd->m_cboAcl, wnd->m_cboAclWeb})
            QCOMPARE(remoteItems(box).count(QStringLiteral("branch")), 1);
        QCOMPARE(wnd->m_cboAcl->currentText(), QStringLiteral("partners"));
        // The web half keeps its empty entry on top, switched off.
        QCOMPARE(wnd->m_cboAclWeb->currentIndex(), 0);
        QCOMPARE(wnd->m_cboAclWeb->currentText(), QString());
        QVERIFY(!wnd->m_cboAclWeb->isEnabled() && !wnd->m_btnEditWeb->isEnabled());
        s.apply();
        QCOMPARE(s.changes(), QStringList{"update Administration set AdminAcl='partners'"});
        // Its limit on: the new group is there to choose.
        wnd->m_chkOnlyWeb->click();
        // Looked up after the click on "Only", because the empty entry at index 0 goes away then
        // and the groups move up.
        wnd->m_cboAclWeb->setCurrentIndex(wnd->m_cboAclWeb->findText(QStringLiteral("branch")));
        emit wnd->m_cboAclWeb->activated(wnd->m_cboAclWeb->currentIndex());
        s.apply();
        QCOMPARE(s.stored(QStringLiteral("Administration"), QStringLiteral("WebAdminAcl")), QStringLiteral("branch"));
    }

    void editorSwitchedOffHalfStaysDisabled()
    {
        RemoteAdministrationWnd *wnd = s.openRemote();
        QVERIFY(wnd);
        wnd->m_chkEnable->click(); // limit "lan" kept, controls disabled
        s.groupEditor = s.groupEditorCreates(QStringLiteral("branch"));
        // The edit button is disabled here and click() would do nothing, so the slot is called by
        // name. The refill must not switch the controls back on.
        QMetaObject::invokeMethod(wnd, "slotEditAG");
        QCOMPARE(s.groupEditors, 1);
        QVERIFY(!wnd->m_cboAcl->isEnabled() && !wnd->m_btnEdit->isEnabled() && !wnd->m_chkOnly->isEnabled());
        QCOMPARE(wnd->m_cboAcl->currentText(), QStringLiteral("lan"));
    }

    void editorClosedWithoutSavingSendsNothing()
    {
        RemoteAdministrationWnd *wnd = s.openRemote();
        QVERIFY(wnd);
        s.sim->clearStatements();
        // Added behind the page's back: if closing the editor caused a refill, "branch" would show
        // up in the lists compared below.
        QVERIFY(s.sim->engine().insertRow(QStringLiteral("IpAccessList"),
                                          {{QStringLiteral("Name"), QStringLiteral("branch")},
                                           {QStringLiteral("Value"), QStringLiteral("10.9.9.1")}}));
        wnd->m_btnEdit->click();
        QCOMPARE(s.groupEditors, 1);
        QCOMPARE(s.sent().count(namesSelect), 0);
        QCOMPARE(remoteItems(wnd->m_cboAcl), (QStringList{"admins", "lan", "partners"}));
        QCOMPARE(remoteItems(wnd->m_cboAclWeb), (QStringList{"", "admins", "lan", "partners"}));
        QVERIFY(s.ctrl()->isEmpty());
    }

    void rowlessAnswerLeavesThePageUnfilled()
    {
        QVERIFY(s.sim->engine().clearTable(QStringLiteral("Administration")));
        // Opened by section number, the same 10 that windowId() gives in the first test. The cast
        // yields null if another page comes back.
        auto *page = qobject_cast<RemoteAdministrationWnd *>(s.openSection(10));
        QVERIFY(page);
        // The loaded mark is set after the rows are in place; the rows are read
        // only then.
        QVERIFY(waitUntil([page] { return page->groupNamesTable()->isLoaded(); }));
        // The group names did arrive, so it is the missing Administration row that keeps the page
        // unfilled.
        QVERIFY(!page->groupNamesTable()->rows().empty());
        // Lets events already queued run first, so the page has had its chance to fill before it
        // is checked.
        QCoreApplication::processEvents();
        QVERIFY(!page->isInitialized());
        page->m_chkEnable->click();
        // A click on a page that was never filled must not leave a change to apply.
        QVERIFY(s.ctrl()->isEmpty());
    }
};

VARDO_TEST_MAIN(TestRemoteAdministration)

} // namespace tst_remoteadministration

#include "tst_remoteadministration.moc"
