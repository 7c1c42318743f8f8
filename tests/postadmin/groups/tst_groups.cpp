// The groups section in the console against the stand-in server's sample
// population: loading per domain and the search, the group dialog with its
// members, the new-group wizard with publishing, removal, directory groups,
// Apply and Reset over several domains and the failure paths.

#include "TestMain.h"

#include "DBConn.h"
#include "DBCtrl.h"
#include "DBReq.h"
#include "GroupsConsole.h"
#include "SimDirectory.h"
#include "UtKontainer.h"
#include "VCols.h"
#include "WarningLog.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

namespace tst_groups {

namespace {

// Expected when the window first loads; a later change of domain does not send it again.
const QString ldapSelect = QStringLiteral("select Domain, ServerName from Ldap");

// Builds the exact text the window is expected to send, so the order of the columns and the spaces
// count. The argument is the inside of the SQL literal and must already be escaped: the domain
// o'neil.example has to be passed with a backslash before the quote.
QString groupSelect(const QString &literal)
{
    return QStringLiteral("select Name, Domain, Description, Rights, MailAddress, Authorization, $RowName, "
                          "$RowSource, $RowActive from Group where Domain = '")
        + literal + u'\'';
}
// The matching select for the users of a domain, sent after the one for its groups. It follows the
// same rule: the argument is already escaped.
QString userSelect(const QString &literal)
{
    return QStringLiteral("select Name, Domain, Account_enabled, Groups, Fullname, Description, $RowSource from "
                          "User where Domain = '")
        + literal + u'\'';
}

// Picks the statements of one kind and keeps their order, so that a test can count the user
// updates without fixing where they stand among the other changes.
QStringList startingWith(const QStringList &list, const QString &prefix)
{
    QStringList out;
    for (const QString &s : list)
        if (s.startsWith(prefix, Qt::CaseInsensitive))
            out << s;
    return out;
}

} // namespace

// The tests share one console and its in-process server. A test queues the answers for the dialogs
// in s, opens the window, acts on it, then calls apply() and compares the statements with
// changes() and the stored rows with cell(). Answers must be queued before the call that opens a
// dialog, because edit() and add() run the dialog before they return.
class TestGroups : public QObject
{
    Q_OBJECT

    GroupsConsole s;

    // A user of example.org with this Groups text (and row source).
    bool addOrgUser(const QString &name, const QString &groups, int source = 0,
                    const QString &domain = QStringLiteral("example.org"))
    {
        // Writes straight into the server's table, past the console, so it has to run before the
        // window loads the domain; rows already cached would not show it. Source 0 is a local user
        // and 1 a directory user, and the active flag follows the source.
        return s.sim->engine().insertRow(QStringLiteral("User"), {{"Name", name},
                                                                  {"Domain", domain},
                                                                  {"Fullname", name.toUpper()},
                                                                  {"Groups", groups},
                                                                  {"$RowSource", QString::number(source)},
                                                                  {"$RowActive", QString::number(source)}});
    }
    bool addOrgGroup(const QString &name, int source = 0)
    {
        // As with the users, the row must exist before the domain is loaded. Source 1 makes it an
        // active directory group.
        return s.sim->engine().insertRow(QStringLiteral("Group"), {{"Name", name},
                                                                   {"Domain", "example.org"},
                                                                   {"Description", "Test group"},
                                                                   {"$RowSource", QString::number(source)},
                                                                   {"$RowActive", QString::number(source)}});
    }
    GroupWnd *openOrg()
    {
        // The window opens on the default domain first and then moves to example.org. The
        // statements of both loads are cleared, so a test sees what its own actions send. The
        // result is null if either step fails, and callers check it.
        GroupWnd *wnd = s.open();
        if (!wnd || !GroupsConsole::choose(wnd, "example.org"))
            return nullptr;
        s.sim->clearStatements();
        return wnd;
    }
    // A wizard run in `wnd`'s domain: `drive` fills it and finishes.
    void addThroughWizard(GroupWnd *wnd, std::function<void(GroupWiz *)> drive)
    {
        // The callback has to be in place before add(), since the wizard is answered while add()
        // is still running. That is also why the callbacks may capture local variables of the test
        // by reference.
        s.groupWizard = std::move(drive);
        wnd->add();
    }
    static void typeName(GroupWiz *w, const QString &name)
    {
        // Keys are typed one by one so that the field's input rules apply, as they do for a user.
        // Clearing first lets a test type a second name over the first; without it the new
        // characters would join the old ones.
        w->m_edName->clear();
        QTest::keyClicks(w->m_edName, name);
    }

private slots:
    void initTestCase() { QVERIFY(s.start()); }
    void cleanupTestCase() { s.sim.reset(); }
    void init()
    {
        s.prepare();
        // Values that single tests change are set back before every test:
        // wizardAddsPublishedGroup() turns on public folders per domain, and dialogControls()
        // turns the fax plugin off.
        s.store(QStringLiteral("Misc"), QStringLiteral("PublicFoldersPerDomain"), QStringLiteral("0"));
        // Decides which domain the window shows first; the tests that work with Sales and Support
        // count on example.com.
        kont()->saveReg(QStringLiteral("Other/dfl/seldomain"), QStringLiteral("example.com"));
        kont()->save(QStringLiteral("faxplugininstalled"), true);
        // Forgets stored column layouts under keys such as /Columns/groups/ver. A layout left by
        // an earlier run could change the number of columns or the sort order, and with it the
        // expected lists of names.
        for (const char *layout : {"groups", "groupuser"})
            for (const char *entry : {"ver", "count", "cols", "sort"})
                kont()->removeReg(QStringLiteral("/Columns/%1/%2").arg(QLatin1String(layout), QLatin1String(entry)));
    }
    void cleanup() { s.cleanup(); }

    // ---- Loading and the list ----

    void sectionOpensTheGroupsWindow()
    {
        QVERIFY(s.console->open());
        // The number 24 is the section that GroupsConsole names in its base class too, so the two
        // must change together.
        QVERIFY(qobject_cast<GroupWnd *>(s.console->openSection(24)));
    }

    void firstLoadThenOtherDomainThenBack()
    {
        GroupWnd *wnd = s.open();
        QVERIFY(wnd);
        // The first load sends three selects in a fixed order: directory mappings, groups, users.
        QCOMPARE(s.sent(), (QStringList{ldapSelect, groupSelect("example.com"), userSelect("example.com")}));
        QCOMPARE(GroupsConsole::names(wnd->m_list), (QStringList{"Sales", "Support"}));
        QCOMPARE(wnd->m_list->headerItem()->text(0), QStringLiteral("Name"));
        QCOMPARE(wnd->m_list->headerItem()->text(1), QStringLiteral("Description"));
        QCOMPARE(wnd->m_list->columnCount(), 2);

        // Clearing the log between the steps shows what each change of domain costs: two selects
        // for a domain seen for the first time, and none for one already loaded.
        s.sim->clearStatements();
        QVERIFY(GroupsConsole::choose(wnd, "example.org"));
        QCOMPARE(s.sent(), (QStringList{groupSelect("example.org"), userSelect("example.org")}));
        QCOMPARE(GroupsConsole::names(wnd->m_list), QStringList{"Office"});

        s.sim->clearStatements();
        QVERIFY(GroupsConsole::choose(wnd, "example.com"));
        // Going back to example.com sends nothing; the rows cached by the first load fill the list
        // again.
        QCOMPARE(s.sent(), QStringList());
        QCOMPARE(GroupsConsole::names(wnd->m_list), (QStringList{"Sales", "Support"}));
        QCOMPARE(s.boxes(), 0);
    }

    // A domain whose name holds a quote reaches the server as one literal.
    void domainWithQuote()
    {
        // The rows go in before the window opens so that the domain can be chosen in it.
        QVERIFY(s.sim->engine().insertRow(QStringLiteral("Domain"), {{"Domain", "o'neil.example"}, {"Type", "1"}}));
        QVERIFY(s.sim->engine().insertRow(QStringLiteral("Group"), {{"Name", "Crew"}, {"Domain", "o'neil.example"}}));
        GroupWnd *wnd = s.open();
        QVERIFY(wnd);
        s.sim->clearStatements();
        QVERIFY(GroupsConsole::choose(wnd, "o'neil.example"));
        // After C++ unescaping, the expected literal is o\'neil.example: the quote inside the name
        // is escaped with a backslash, so it cannot end the literal early.
        QCOMPARE(s.sent(), (QStringList{groupSelect("o\\'neil.example"), userSelect("o\\'neil.example")}));
        QCOMPARE(GroupsConsole::names(wnd->m_list), QStringList{"Crew"});
        QCOMPARE(s.boxes(), 0);
    }

    void searchFiltersOnName()
    {
        GroupWnd *wnd = s.open();
        QVERIFY(wnd);
        // The three letters stand in the middle of Support and in the other case, so the match
        // must ignore case and look inside the name. Sales does not contain them.
        wnd->searchEdit()->setText(QStringLiteral("UPP"));
        // The filter need not have run when setText() returns, so the test waits for the count
        // instead of checking at once.
        QVERIFY(waitUntil([wnd] { return wnd->m_list->topLevelItemCount() == 1; }));
        QCOMPARE(GroupsConsole::names(wnd->m_list), QStringList{"Support"});
        wnd->searchEdit()->clear();
        QVERIFY(waitUntil([wnd] { return wnd->m_list->topLevelItemCount() == 2; }));
        // Still the three selects of the first load: the search works on the rows already in the
        // window.
        QCOMPARE(s.sent().size(), 3);
    }

    void publishFollowsTheSelection()
    {
        GroupWnd *wnd = s.open();
        QVERIFY(wnd);
        // Starts from no selection, whatever the window selected by itself, so both states of the
        // Publish button are reached on purpose.
        wnd->m_list->clearSelection();
        QVERIFY(!wnd->m_btnExport->isEnabled());
        QVERIFY(GroupsConsole::select(wnd, "Support"));
        QVERIFY(wnd->m_btnExport->isEnabled());
    }

    // Publish with pending changes: declined, nothing opens; accepted, the
    // changes are applied and the dialog opens on the selected groups.
    void publishAsksToSaveFirst()
    {
        GroupWnd *wnd = s.open();
        QVERIFY(wnd);
        // OK files the new description in the window's tables and sends nothing yet, which leaves
        // the pending change that Publish has to ask about.
        s.edit(wnd, "Support", [](GroupDlg *d) {
            d->m_edDescription->setText(QStringLiteral("Help desk"));
            d->m_btnOK->click();
        });
        QVERIFY(wnd->tableSet()->isChanged());
        QVERIFY(GroupsConsole::select(wnd, "Support"));
        // The answer is queued before the click, because the question is asked while click() runs.
        s.boxAnswers = {QMessageBox::Cancel};
        wnd->m_btnExport->click();
        QCOMPARE(s.publishers, 0);
        QCOMPARE(s.changes(), QStringList());

        QStringList shown;
        // The user list of the publish dialog may still be filling when the dialog appears, so its
        // names are read after a wait. The callback presses no button, and a dialog left open is
        // cancelled by the console.
        s.publisher = [&](UserExportDlg *d) {
            waitUntil([d] { return d->m_lvUsers->topLevelItemCount() > 0; });
            shown = GroupsConsole::names(d->m_lvUsers);
        };
        s.boxAnswers = {QMessageBox::Yes};
        wnd->m_btnExport->click();
        QCOMPARE(s.publishers, 1);
        QCOMPARE(shown, QStringList{"Support"});
        // The test never calls apply() itself, so the new description on the server shows that
        // answering Yes did the saving.
        QCOMPARE(s.cell("Group", "Support", "Description"), QStringLiteral("Help desk"));
    }

    // ---- Membership ----

    void membershipOnOpen_data()
    {
        // The rows fix the rule for membership: an entry of the comma list must equal the group
        // name as a whole and in the same letter case, and the user must be local. So
        // "presales,dev" does not make a member of sales, though it contains the word.
        QTest::addColumn<QString>("groups");
        QTest::addColumn<int>("source");
        QTest::addColumn<bool>("member");
        QTest::newRow("middle entry") << "staff,sales,dev" << 0 << true;
        QTest::newRow("after an empty entry") << "a,,sales,b" << 0 << true;
        QTest::newRow("alone") << "sales" << 0 << true;
        QTest::newRow("prefix of another name") << "presales,dev" << 0 << false;
        QTest::newRow("other letter case") << "Sales" << 0 << false;
        QTest::newRow("directory user") << "sales" << 1 << false;
    }
    void membershipOnOpen()
    {
        QFETCH(QString, groups);
        QFETCH(int, source);
        QFETCH(bool, member);
        QVERIFY(addOrgGroup("sales"));
        QVERIFY(addOrgUser("probe", groups, source));
        GroupWnd *wnd = openOrg();
        QVERIFY(wnd);
        // The stand-in keeps no empty entries: the cached row gets the text as given.
        GroupsConsole::user(wnd, "example.org", "probe")->set("Groups", groups);
        QStringList members;
        // The callback only reads the list and presses nothing, so the dialog is cancelled. The
        // empty list of changes below then shows that opening it sends nothing.
        s.edit(wnd, "sales", [&](GroupDlg *d) { members = GroupsConsole::names(d->m_lvUsers); });
        QCOMPARE(members.contains("probe"), member);
        QCOMPARE(s.changes(), QStringList());
    }

    // A member taken out in the dialog, or the group removed in the
    // window: every entry equal to the group goes, the others stay in order.
    void groupTakenOutOfGroups_data()
    {
        QTest::addColumn<bool>("throughDialog");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        // The same four cases run through the dialog and through the removal of the group, since
        // both must rewrite Groups alike. For "a,,sales,b" the result is "a,b": the empty entry
        // goes along with the group.
        for (bool dialog : {true, false}) {
            const char *how = dialog ? "dialog: " : "removal: ";
            QTest::newRow(qPrintable(how + QStringLiteral("middle"))) << dialog << "staff,sales,dev" << "staff,dev";
            QTest::newRow(qPrintable(how + QStringLiteral("alone"))) << dialog << "sales" << "";
            QTest::newRow(qPrintable(how + QStringLiteral("twice"))) << dialog << "sales,x,sales" << "x";
            QTest::newRow(qPrintable(how + QStringLiteral("empty entry"))) << dialog << "a,,sales,b" << "a,b";
        }
        // Only the removal can be tried here. With "presales,dev" the user is no member of sales,
        // so the dialog would not list it and the lookup by name would find no item to select.
        QTest::newRow("removal: prefix kept") << false << "presales,dev" << "presales,dev";
    }
    void groupTakenOutOfGroups()
    {
        QFETCH(bool, throughDialog);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QVERIFY(addOrgGroup("sales"));
        QVERIFY(addOrgUser("probe", before));
        QVERIFY(addOrgUser("bystander", "staff,dev"));
        GroupWnd *wnd = openOrg();
        QVERIFY(wnd);
        GroupsConsole::user(wnd, "example.org", "probe")->set("Groups", before);
        if (throughDialog) {
            s.edit(wnd, "sales", [](GroupDlg *d) {
                d->m_lvUsers->clearSelection();
                // The lookup result is used without a check, so every row that goes through the
                // dialog must have probe as a member.
                ListLookup::item(d->m_lvUsers, "probe")->setSelected(true);
                d->m_btnRemoveUsers->click();
                d->m_btnOK->click();
            });
        } else {
            QVERIFY(GroupsConsole::select(wnd, "sales"));
            wnd->remove();
        }
        s.apply();
        const QStringList updates = startingWith(s.changes(), "update User");
        // One update per changed user, however many entries go: "sales,x,sales" becomes "x" in a
        // single statement. Where before and after are equal nothing is sent, and the bystander
        // never gets an update.
        QCOMPARE(updates.size(), before == after ? 0 : 1);
        if (before != after)
            QVERIFY2(updates.at(0).contains("probe"), qPrintable(updates.join(u'\n')));
        QCOMPARE(s.cell("User", "probe", "Groups", "example.org"), after);
        QCOMPARE(s.cell("User", "bystander", "Groups", "example.org"), QStringLiteral("staff,dev"));
        // Taking a member out in the dialog leaves the group in place; the other path deletes the
        // group itself.
        QCOMPARE(s.cell("Group", "sales", "Name", "example.org"),
                 throughDialog ? QStringLiteral("sales") : QStringLiteral("<none>"));
        QCOMPARE(s.boxes(), 0);
    }

    // A user whose Domain is stored in other letters is updated too.
    void removalUpdatesUserOfOtherLetterCase()
    {
        QVERIFY(addOrgGroup("sales"));
        // The user's domain is stored as Example.ORG, while the window works with example.org. The
        // row has to be loaded and found despite the letters.
        QVERIFY(addOrgUser("probe", "sales,dev", 0, "Example.ORG"));
        GroupWnd *wnd = openOrg();
        QVERIFY(wnd);
        // The row is fetched before the removal and read after it, so remove() must change the
        // cached row in place. Nothing is applied: the check is on the cache alone.
        DBRow *probe = GroupsConsole::user(wnd, "example.org", "probe");
        QVERIFY(probe);
        QVERIFY(GroupsConsole::select(wnd, "sales"));
        wnd->remove();
        QCOMPARE(probe->text("Groups"), QStringLiteral("dev"));
    }

    void removalOfADirectoryGroupLeavesTheUsers()
    {
        QVERIFY(addOrgGroup("remote", 1));
        // The user holds the name of the group in Groups, so a removal that treated directory
        // groups like local ones would show up as an update of this row.
        QVERIFY(addOrgUser("probe", "remote", 1));
        GroupWnd *wnd = openOrg();
        QVERIFY(wnd);
        QVERIFY(GroupsConsole::select(wnd, "remote"));
        wnd->remove();
        s.apply();
        QCOMPARE(startingWith(s.changes(), "update User"), QStringList());
        // A directory group is deactivated, not deleted.
        QCOMPARE(s.changes(), QStringList{"update Group where Name='remote' and Domain='example.org' controls "
                                          "LdapActiveReSet=1"});
        QCOMPARE(s.cell("User", "probe", "Groups", "example.org"), QStringLiteral("remote"));
    }

    void removeSales()
    {
        GroupWnd *wnd = s.open();
        QVERIFY(wnd);
        s.sim->clearStatements();
        QVERIFY(GroupsConsole::select(wnd, "Sales"));
        wnd->remove();
        s.apply();
        const QStringList changes = s.changes();
        // One delete and two user updates, for ann and joanna, the two members in the sample data.
        // The delete comes first.
        QCOMPARE(changes.size(), 3);
        QVERIFY2(changes.at(0).startsWith("delete", Qt::CaseInsensitive), qPrintable(changes.join('\n')));
        QCOMPARE(startingWith(changes, "update User").size(), 2);
        // Sales was the only entry of ann, so an empty text remains; joanna had "Sales,Support"
        // and keeps "Support" without a leading comma.
        QCOMPARE(s.cell("User", "ann", "Groups"), QString());
        QCOMPARE(s.cell("User", "joanna", "Groups"), QStringLiteral("Support"));
        QCOMPARE(s.cell("Group", "Sales", "Name"), QStringLiteral("<none>"));
        QCOMPARE(s.boxes(), 0);
    }

    // ---- The group dialog ----

    void editSales()
    {
        GroupWnd *wnd = s.open();
        QVERIFY(wnd);
        // The queues are used up by the dialogs in turn: the user picker takes john, the address
        // dialog takes the local part deals.
        s.pick = {{"john"}};
        s.addresses = {"deals"};
        QStringList offered;
        s.edit(wnd, "Sales", [&](GroupDlg *d) {
            // A failed check inside the callback returns from the callback alone. The dialog is
            // then cancelled without OK, and the test goes on to the checks after edit().
            QVERIFY(!d->m_edName->isEnabled());
            QCOMPARE(d->m_edName->text(), QStringLiteral("Sales"));
            QCOMPARE(GroupsConsole::names(d->m_lvUsers), (QStringList{"ann", "joanna"}));
            QCOMPARE(d->m_lstAddress->count(), 2);
            QCOMPARE(d->m_lstAddress->item(0)->text(), QStringLiteral("sales@example.com"));
            d->m_edDescription->setText(QStringLiteral("Sales and deals"));
            d->m_btnAddAddress->click();
            // The picker opens while ann is still a member, so the checks on the offered names
            // below expect both ann and joanna to be missing from it.
            d->m_btnAddUser->click();
            d->m_lvUsers->clearSelection();
            ListLookup::item(d->m_lvUsers, "ann")->setSelected(true);
            d->m_btnRemoveUsers->click();
            d->m_rbReadOnlyAccess->click();
            d->m_chkOwnDomainOnly->setChecked(true);
            d->m_btnOK->click();
        });
        QCOMPARE(s.offered.size(), 1);
        QVERIFY(!s.offered.at(0).contains("ann"));
        QVERIFY(!s.offered.at(0).contains("joanna"));
        QVERIFY(s.offered.at(0).contains("john"));
        // OK files the changes in the window only; the server sees nothing before apply().
        QCOMPARE(s.changes(), QStringList());
        s.apply();
        const QStringList changes = s.changes();
        // One update for the group and then one each for ann and john. The user joanna stays a
        // member, so her row is not sent.
        QCOMPARE(changes.size(), 3);
        QVERIFY2(changes.at(0).startsWith("update Group"), qPrintable(changes.join('\n')));
        QCOMPARE(startingWith(changes, "update User").size(), 2);
        QCOMPARE(s.cell("Group", "Sales", "Description"), QStringLiteral("Sales and deals"));
        QCOMPARE(s.cell("Group", "Sales", "MailAddress"), QStringLiteral("sales,sales-team,deals"));
        QCOMPARE(s.cell("Group", "Sales", "Rights"), QStringLiteral("1"));
        QCOMPARE(s.cell("Group", "Sales", "Authorization"), QStringLiteral("vpb.own.domain.only"));
        QCOMPARE(s.cell("User", "ann", "Groups"), QString());
        // A new membership is appended, so "Support" becomes "Support,Sales". The row of joanna
        // below keeps its own order, since nothing rewrote it.
        QCOMPARE(s.cell("User", "john", "Groups"), QStringLiteral("Support,Sales"));
        QCOMPARE(s.cell("User", "joanna", "Groups"), QStringLiteral("Sales,Support"));
        QCOMPARE(s.boxes(), 0);
    }

    void okWithoutChangesSendsNothing()
    {
        GroupWnd *wnd = s.open();
        QVERIFY(wnd);
        // Pressing OK writes the form back even when nothing was edited, so this guards against
        // rows marked as changed by equal values.
        s.edit(wnd, "Sales", [](GroupDlg *d) { d->m_btnOK->click(); });
        s.apply();
        QCOMPARE(s.changes(), QStringList());
    }

    // Added to an empty Groups: the name alone; the picker then no longer
    // offers the user, and offers it again once removed.
    void addToEmptyGroupsAndPickerOffers()
    {
        GroupWnd *wnd = s.open();
        QVERIFY(wnd);
        // One list per picker. The two empty ones choose nobody, so those pickers are cancelled,
        // but the names they offer are still recorded.
        s.pick = {{"hkoch"}, {}, {}};
        s.edit(wnd, "Support", [](GroupDlg *d) {
            d->m_btnAddUser->click();
            d->m_btnAddUser->click();
            d->m_lvUsers->clearSelection();
            ListLookup::item(d->m_lvUsers, "hkoch")->setSelected(true);
            d->m_btnRemoveUsers->click();
            d->m_btnAddUser->click();
            // Cancel drops the whole session, so the second run below starts again with hkoch
            // outside the group.
            d->m_btnCancel->click();
        });
        QCOMPARE(s.offered.size(), 3);
        QVERIFY(s.offered.at(0).contains("hkoch"));
        QVERIFY(!s.offered.at(1).contains("hkoch"));
        QVERIFY(s.offered.at(2).contains("hkoch"));
        QCOMPARE(s.changes(), QStringList());

        s.pick = {{"hkoch"}};
        s.edit(wnd, "Support", [](GroupDlg *d) {
            d->m_btnAddUser->click();
            d->m_btnOK->click();
        });
        s.apply();
        // The first membership is written without a separator: "Support", not ",Support".
        QCOMPARE(s.cell("User", "hkoch", "Groups"), QStringLiteral("Support"));
    }

    // A refill of the member list (Modify Columns) keeps the pending
    // member changes.
    void refillKeepsPendingMembers()
    {
        GroupWnd *wnd = s.open();
        QVERIFY(wnd);
        // The second, empty list is for the picker opened after the refill, which serves only to
        // record what it offers.
        s.pick = {{"john"}, {}};
        s.edit(wnd, "Sales", [this](GroupDlg *d) {
            d->m_btnAddUser->click();
            d->m_lvUsers->clearSelection();
            ListLookup::item(d->m_lvUsers, "ann")->setSelected(true);
            d->m_btnRemoveUsers->click();
            // Raises the signal by hand that makes the dialog fill the list anew. A refill from
            // the stored memberships alone would bring ann back and lose john.
            emit d->m_lvUsers->signalVListUpdateNeeded();
            QCOMPARE(GroupsConsole::names(d->m_lvUsers), (QStringList{"joanna", "john"}));
            d->m_btnAddUser->click();
            // The picker must follow the pending state as well: john, just added, is no longer
            // offered, and ann, just removed, is offered again.
            QVERIFY(!s.offered.last().contains("john"));
            QVERIFY(s.offered.last().contains("ann"));
            d->m_btnOK->click();
        });
        s.apply();
        QCOMPARE(s.cell("User", "ann", "Groups"), QString());
        QCOMPARE(s.cell("User", "john", "Groups"), QStringLiteral("Support,Sales"));
    }

    void dialogControls()
    {
        // A group with no addresses and no members but with the fax right: that gives the disabled
        // buttons and the fax checks below their starting point.
        QVERIFY(s.sim->engine().insertRow(QStringLiteral("Group"), {{"Name", "Faxers"},
                                                                    {"Domain", "example.com"},
                                                                    {"Authorization", "vpb.fax.send"}}));
        GroupWnd *wnd = s.open();
        QVERIFY(wnd);
        // Set after the window is open and before the dialog is, so it is the dialog that must
        // look at the flag.
        kont()->save(QStringLiteral("faxplugininstalled"), false);
        s.edit(wnd, "Faxers", [](GroupDlg *d) {
            QVERIFY(d->m_bgFax->isHidden());
            // The box is hidden but its state is still loaded from the group. If it were left
            // unchecked, pressing OK would take vpb.fax.send away from a group whose fax setting
            // the user could not even see.
            QVERIFY(d->m_chkFax->isChecked());
            QVERIFY(d->m_rbNoAccess->isChecked());
            QVERIFY(!d->m_btnEditAddress->isEnabled());
            QVERIFY(!d->m_btnRemoveAddresses->isEnabled());
            QVERIFY(!d->m_btnRemoveUsers->isEnabled());
            QVERIFY(!d->m_lvUsers->popupAction(VListView::PopupEdit));
            // Full access includes the Webadmin right: the box is checked and locked. Going back
            // to no access clears it and lets the user change it again.
            d->m_rbFullAccess->click();
            QVERIFY(d->m_chkWebadminRights->isChecked());
            QVERIFY(!d->m_chkWebadminRights->isEnabled());
            d->m_rbNoAccess->click();
            QVERIFY(!d->m_chkWebadminRights->isChecked());
            QVERIFY(d->m_chkWebadminRights->isEnabled());
            // The field cuts the 600 characters to its limit of 511, and the same 511 reach the
            // server after Apply.
            d->m_edDescription->setText(QString(600, u'd'));
            QCOMPARE(d->m_edDescription->text().size(), 511);
            d->m_btnOK->click();
        });
        s.apply();
        QCOMPARE(s.cell("Group", "Faxers", "Authorization"), QStringLiteral("vpb.fax.send"));
        QCOMPARE(s.cell("Group", "Faxers", "Description"), QString(511, u'd'));
    }

    // ---- Directory groups ----

    void directoryGroupMembersReadOnly()
    {
        GroupWnd *wnd = s.open();
        QVERIFY(wnd);
        // This domain is mapped to a directory, so the members of its groups can be looked at but
        // not changed here.
        QVERIFY(GroupsConsole::choose(wnd, "corp.example.net"));
        s.edit(wnd, "Engineering", [](GroupDlg *d) {
            QCOMPARE(GroupsConsole::names(d->m_lvUsers), (QStringList{"jsmith", "rlee"}));
            QVERIFY(d->m_fraButtons->isHidden());
            QStringList entries;
            // The data of a menu action holds its command number as text. Only the entry for the
            // columns may remain; adding, editing and removing must be gone.
            for (QAction *a : d->m_lvUsers->popup()->actions())
                if (!a->isSeparator())
                    entries << a->data().toString();
            QCOMPARE(entries, QStringList{QString::number(VListView::PopupColumns)});
            ListLookup::selectOnly(d->m_lvUsers, d->m_lvUsers->topLevelItem(0));
            // Keys are a second way to the commands that the hidden buttons and menu entries no
            // longer offer, so they are sent straight to the list with a member selected.
            QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
            QCoreApplication::sendEvent(d->m_lvUsers, &del);
            QKeyEvent ins(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
            QCoreApplication::sendEvent(d->m_lvUsers, &ins);
            // Both members are still there after Delete; that Insert opened no picker is checked
            // after the dialog by the empty list of offers.
            QCOMPARE(d->m_lvUsers->topLevelItemCount(), 2);
            // The members are locked but the description is not, and the change to it has to reach
            // the server.
            d->m_edDescription->setText(QStringLiteral("Builders"));
            d->m_btnOK->click();
        });
        QCOMPARE(s.offered.size(), 0);
        s.apply();
        QCOMPARE(startingWith(s.changes(), "update User"), QStringList());
        QCOMPARE(s.cell("Group", "Engineering", "Description", "corp.example.net"), QStringLiteral("Builders"));
    }

    void activateDirectoryGroup()
    {
        GroupWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(GroupsConsole::choose(wnd, "corp.example.net"));
        // A directory group that is not active is left out of the list, which is what makes
        // Marketing a candidate for activation.
        QVERIFY(!GroupsConsole::names(wnd->m_list).contains("Marketing"));
        // Makes the console answer the question about the kind of group with activation, so that
        // add() leads to the picker and not to the wizard.
        s.activate = true;
        QStringList listed;
        s.activationPicker = [&](GroupsConsole::ActivationPicker *p) {
            for (int i = 0; i < p->m_lvUsers->topLevelItemCount(); ++i) {
                // The cast can give null for an item without a check box, so the name is listed
                // either way and the state is set only where there is a box.
                auto *it = dynamic_cast<VCheckListItem *>(p->m_lvUsers->topLevelItem(i));
                listed << p->m_lvUsers->topLevelItem(i)->text(0);
                if (it && it->text(0) == QLatin1String("Marketing"))
                    it->setCheckState(0, Qt::Checked);
            }
            p->m_btnOK->click();
        };
        wnd->add();
        QCOMPARE(s.choices, 1);
        QCOMPARE(listed, QStringList{"Marketing"});
        // The group shows up in the list as soon as the picker is accepted; the active flag on the
        // server follows with apply().
        QVERIFY(GroupsConsole::names(wnd->m_list).contains("Marketing"));
        s.apply();
        QCOMPARE(s.cell("Group", "Marketing", "$RowActive", "corp.example.net"), QStringLiteral("1"));
        QCOMPARE(s.boxes(), 0);
    }

    // Flag 1 only for a Ldap row naming the domain in the same letters: a
    // row for the local domain in capitals maps nothing.
    void localDomainAddsWithoutChoice()
    {
        QVERIFY(s.sim->engine().insertRow(QStringLiteral("Ldap"), {{"Domain", "EXAMPLE.COM"},
                                                                    {"ServerName", "dc9.example.com"}}));
        // The guard removes the row on every way out, also when a failed QVERIFY returns early, so
        // the extra mapping does not outlast the test.
        const auto drop = qScopeGuard([this] {
            s.sim->engine().removeRows(QStringLiteral("Ldap"), {{QStringLiteral("Domain"), QStringLiteral("EXAMPLE.COM")}});
        });
        GroupWnd *wnd = s.open();
        QVERIFY(wnd);
        QCOMPARE(wnd->currentDomain(), QStringLiteral("example.com"));
        // No wizard callback is set, so the wizard is cancelled. The point is that add() goes
        // there without asking for the kind of group.
        wnd->add();
        QCOMPARE(s.choices, 0);
        QVERIFY(!(wnd->flags() & GroupWnd::FlagLdap));
        // The counter-check: a domain whose mapping is written in the same letters does get the
        // flag.
        QVERIFY(GroupsConsole::choose(wnd, "corp.example.net"));
        QVERIFY(wnd->flags() & GroupWnd::FlagLdap);
    }

    // ---- The wizard ----

    // Published into the server-wide book, also with public folders per domain.
    void wizardAddsPublishedGroup()
    {
        s.store(QStringLiteral("Misc"), QStringLiteral("PublicFoldersPerDomain"), QStringLiteral("1"));
        GroupWnd *wnd = s.open();
        QVERIFY(wnd);
        s.addresses = {"team"};
        s.pick = {{"ann", "john"}};
        addThroughWizard(wnd, [](GroupWiz *w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("Add Group"));
            // Without a name neither Next nor Finish may be used. Typing the name enables both, so
            // the wizard can be finished from the first page.
            QVERIFY(!w->button(QWizard::NextButton)->isEnabled());
            QVERIFY(!w->button(QWizard::FinishButton)->isEnabled());
            typeName(w, QStringLiteral("Team"));
            QVERIFY(w->button(QWizard::NextButton)->isEnabled());
            QVERIFY(w->button(QWizard::FinishButton)->isEnabled());
            w->next();
            QCOMPARE(w->currentPage(), w->m_pgAddresses);
            // Publishing needs an address. The first one enables the box and checks it too,
            // without a click by the user.
            QVERIFY(!w->m_chkExport->isEnabled());
            w->m_btnAddAddress->click();
            QVERIFY(w->m_chkExport->isEnabled());
            QVERIFY(w->m_chkExport->isChecked());
            QVERIFY(w->m_lblExportInfo->isHidden());
            w->next();
            w->m_btnAddUser->click();
            // From the users page, two steps lead over the rights page to the last one, where Next
            // has nowhere to go.
            w->next();
            w->next();
            QCOMPARE(w->currentPage(), w->m_pgRestrictions);
            QVERIFY(!w->button(QWizard::NextButton)->isEnabled());
            w->button(QWizard::FinishButton)->click();
        });
        // The new group is in the list and in the queue for publishing before anything is sent.
        QCOMPARE(GroupsConsole::names(wnd->m_list), (QStringList{"Sales", "Support", "Team"}));
        QCOMPARE(wnd->toPublish().size(), 1);
        s.apply();
        const QStringList changes = s.changes();
        // The insert of the group comes first, then the updates of ann and john. The address book
        // statement is not among these changes and is looked up in sent() instead.
        QCOMPARE(changes.size(), 3);
        QVERIFY2(changes.at(0).startsWith("insert", Qt::CaseInsensitive), qPrintable(changes.join('\n')));
        QCOMPARE(startingWith(changes, "update User").size(), 2);
        QVERIFY(s.sent().contains(
            QStringLiteral("select AddressBookAdd(\"#public/Contacts\",\"Team\", \"team@example.com\")")));
        QCOMPARE(s.cell("Group", "Team", "MailAddress"), QStringLiteral("team"));
        QCOMPARE(s.cell("User", "ann", "Groups"), QStringLiteral("Sales,Team"));
        QCOMPARE(s.cell("User", "john", "Groups"), QStringLiteral("Support,Team"));
        QVERIFY(wnd->toPublish().isEmpty());
        QCOMPARE(s.boxes(), 0);
        // The statement alone does not prove its effect, so the server's address book is searched
        // for an entry with the right folder, name and address.
        bool published = false;
        for (const SimAddressBookEntry &e : simAddressBook(s.sim->engine()))
            published = published
                || (e.folder == QLatin1String("#public/Contacts") && e.displayName == QLatin1String("Team")
                    && e.addresses == QStringList{"team@example.com"});
        QVERIFY(published);
    }

    // Members added, then back to the first page and a new name: the
    // memberships carry the final name only.
    void wizardMembersUnderTheFinalName()
    {
        GroupWnd *wnd = s.open();
        QVERIFY(wnd);
        s.pick = {{"hkoch"}};
        addThroughWizard(wnd, [](GroupWiz *w) {
            typeName(w, QStringLiteral("Early"));
            // Two steps forward reach the users page, and after the choice two steps back return
            // to the name.
            w->next();
            w->next();
            w->m_btnAddUser->click();
            w->back();
            w->back();
            typeName(w, QStringLiteral("Final"));
            w->button(QWizard::FinishButton)->click();
        });
        s.apply();
        // The exact text matters: a wizard that wrote the membership when the user was picked
        // would leave Early in it.
        QCOMPARE(s.cell("User", "hkoch", "Groups"), QStringLiteral("Final"));
        QCOMPARE(s.cell("Group", "Final", "Name"), QStringLiteral("Final"));
        QCOMPARE(s.cell("Group", "Early", "Name"), QStringLiteral("<none>"));
    }

    // A Finish refused for a clashing name leaves every user row as it was.
    void wizardRefusedFinishLeavesUsers()
    {
        GroupWnd *wnd = s.open();
        QVERIFY(wnd);
        s.pick = {{"hkoch"}};
        // A start value that differs from the expected empty text, so the check fails if the
        // callback never gets as far as reading the row.
        QString hkochGroups = QStringLiteral("unset");
        addThroughWizard(wnd, [&](GroupWiz *w) {
            typeName(w, QStringLiteral("Fresh"));
            w->next();
            w->next();
            w->m_btnAddUser->click();
            w->back();
            w->back();
            // The name differs from the existing Support only in its case, which still counts as a
            // clash.
            typeName(w, QStringLiteral("support"));
            w->button(QWizard::FinishButton)->click();
            // The refusal keeps the wizard open. The user's cached row is read at this point,
            // before reject() could undo anything.
            QVERIFY(w->isVisible());
            hkochGroups = GroupsConsole::user(wnd, "example.com", "hkoch")->text("Groups");
            w->reject();
        });
        QCOMPARE(hkochGroups, QString());
        QCOMPARE(s.boxTexts(), QStringList{"This group already exists."});
        s.apply();
        QCOMPARE(s.changes(), QStringList());
    }

    void wizardNameCheckAtNext()
    {
        GroupWnd *wnd = s.open();
        QVERIFY(wnd);
        // The results are carried out of the callback and checked in the test itself, so the
        // wizard is closed by reject() whatever they are.
        bool stayed = false, accepted = false;
        addThroughWizard(wnd, [&](GroupWiz *w) {
            typeName(w, QStringLiteral("sales"));
            w->next();
            stayed = w->currentPage() == w->m_pgGeneral;
            // A group named Office exists in example.org but not in example.com. The name is
            // accepted, so it has to be unique within its domain only.
            typeName(w, QStringLiteral("Office"));
            w->next();
            accepted = w->currentPage() == w->m_pgAddresses;
            w->reject();
        });
        QVERIFY(stayed);
        QVERIFY(accepted);
        QCOMPARE(s.boxTexts(), QStringList{"This group already exists."});
        QCOMPARE(GroupsConsole::names(wnd->m_list), (QStringList{"Sales", "Support"}));
    }

    void wizardNameRefusesSeparators_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // A refused character is dropped and typing goes on, so "a,b" leaves "ab". The comma also
        // separates the entries in a user's Groups, where a name holding one would read as two
        // groups.
        QTest::newRow("comma") << "a,b" << "ab";
        QTest::newRow("at") << "a@b" << "ab";
        QTest::newRow("brackets") << "[a]" << "a";
        // The limit is 255 characters: the last of the 256 keys typed has no effect.
        QTest::newRow("256th character") << QString(256, u'n') << QString(255, u'n');
    }
    void wizardNameRefusesSeparators()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        GroupWnd *wnd = s.open();
        QVERIFY(wnd);
        QString name;
        addThroughWizard(wnd, [&](GroupWiz *w) {
            QTest::keyClicks(w->m_edName, typed);
            name = w->m_edName->text();
            w->reject();
        });
        QCOMPARE(name, kept);
    }

    void wizardPublishBox()
    {
        GroupWnd *wnd = s.open();
        QVERIFY(wnd);
        // Two address dialogs open in this test; the first gets one, the second gets two.
        s.addresses = {"one", "two"};
        addThroughWizard(wnd, [](GroupWiz *w) {
            typeName(w, QStringLiteral("Boxed"));
            w->next();
            w->m_btnAddAddress->click();
            QVERIFY(w->m_chkExport->isChecked());
            w->m_lstAddress->item(0)->setSelected(true);
            w->m_btnRemoveAddresses->click();
            // Removing the last address clears the box, locks it and brings back the note that
            // explains why.
            QVERIFY(!w->m_chkExport->isEnabled());
            QVERIFY(!w->m_chkExport->isChecked());
            QVERIFY(!w->m_lblExportInfo->isHidden());
            w->m_btnAddAddress->click();
            QVERIFY(w->m_chkExport->isChecked());
            // After the second address has checked the box again, it is switched off by hand. The
            // address is then removed as well, so the group ends up with nothing to publish.
            w->m_chkExport->click();
            QVERIFY(!w->m_chkExport->isChecked());
            w->m_lstAddress->item(0)->setSelected(true);
            w->m_btnRemoveAddresses->click();
            w->button(QWizard::FinishButton)->click();
        });
        QVERIFY(wnd->toPublish().isEmpty());
    }

    // Finish on the first page: no addresses, members or rights, not published.
    void wizardFinishOnFirstPage()
    {
        GroupWnd *wnd = s.open();
        QVERIFY(wnd);
        addThroughWizard(wnd, [](GroupWiz *w) {
            typeName(w, QStringLiteral("Bare"));
            w->button(QWizard::FinishButton)->click();
        });
        QVERIFY(wnd->toPublish().isEmpty());
        s.apply();
        // A single insert: without members there are no user updates. The rights are stored as 0,
        // which is the preset choice of no access.
        QCOMPARE(s.changes().size(), 1);
        QCOMPARE(s.cell("Group", "Bare", "MailAddress"), QString());
        QCOMPARE(s.cell("Group", "Bare", "Rights"), QStringLiteral("0"));
        QCOMPARE(s.sent().filter("AddressBookAdd"), QStringList());
    }

    // A group queued for publishing and removed before Apply, or dropped
    // by Reset, is not published.
    void queuedGroupRemovedOrResetIsNotPublished()
    {
        GroupWnd *wnd = s.open();
        QVERIFY(wnd);
        // The first pass removes the group and the second resets the window. Both use the name
        // Gone, so the second wizard can finish only if the first pass has left no such group
        // behind.
        for (bool reset : {false, true}) {
            s.addresses = {"gone"};
            addThroughWizard(wnd, [](GroupWiz *w) {
                typeName(w, QStringLiteral("Gone"));
                w->next();
                w->m_btnAddAddress->click();
                w->button(QWizard::FinishButton)->click();
            });
            QCOMPARE(wnd->toPublish().size(), 1);
            if (reset) {
                s.reset();
            } else {
                QVERIFY(GroupsConsole::select(wnd, "Gone"));
                wnd->remove();
            }
            QVERIFY(wnd->toPublish().isEmpty());
            // The queue is already empty here; the Apply checks that no address book statement
            // goes out all the same.
            s.apply();
            QCOMPARE(s.sent().filter("AddressBookAdd"), QStringList());
        }
    }

    // ---- Apply and Reset over several domains ----

    void twoDomainsOneApply()
    {
        GroupWnd *wnd = s.open();
        QVERIFY(wnd);
        // Filled again before the second dialog, as the first picker has used up its list by then.
        s.pick = {{"hkoch"}};
        s.edit(wnd, "Support", [](GroupDlg *d) {
            d->m_btnAddUser->click();
            d->m_btnOK->click();
        });
        QVERIFY(GroupsConsole::choose(wnd, "example.org"));
        s.pick = {{"lena"}};
        s.edit(wnd, "Office", [](GroupDlg *d) {
            d->m_edDescription->setText(QStringLiteral("Front office"));
            d->m_btnAddUser->click();
            d->m_btnOK->click();
        });
        s.sim->clearStatements();
        s.apply();
        const QStringList changes = s.changes();
        // The statements go domain by domain: the user update of example.com first, then in
        // example.org the group before its user. One apply() covers both, though only example.org
        // is shown.
        QCOMPARE(changes.size(), 3);
        QVERIFY2(changes.at(0).startsWith("update User") && changes.at(0).contains("hkoch"),
                 qPrintable(changes.join('\n')));
        QVERIFY(changes.at(1).startsWith("update Group") && changes.at(1).contains("Office"));
        QVERIFY(changes.at(2).startsWith("update User") && changes.at(2).contains("lena"));
        QCOMPARE(s.cell("User", "hkoch", "Groups"), QStringLiteral("Support"));
        QCOMPARE(s.cell("User", "lena", "Groups", "example.org"), QStringLiteral("Office"));
    }

    void resetRestoresEveryDomain()
    {
        GroupWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(GroupsConsole::select(wnd, "Sales"));
        // Removing Sales also takes it out of ann's cached row, so Reset has to restore users as
        // well as groups.
        wnd->remove();
        QVERIFY(GroupsConsole::choose(wnd, "example.org"));
        s.pick = {{"lena"}};
        s.edit(wnd, "Office", [](GroupDlg *d) {
            d->m_btnAddUser->click();
            d->m_btnOK->click();
        });
        // Called while example.org is shown; the change made in example.com must be undone too, as
        // the row of ann shows.
        s.reset();
        QCOMPARE(GroupsConsole::user(wnd, "example.org", "lena")->text("Groups"), QString());
        QCOMPARE(GroupsConsole::user(wnd, "example.com", "ann")->text("Groups"), QStringLiteral("Sales"));
        QVERIFY(GroupsConsole::choose(wnd, "example.com"));
        QCOMPARE(GroupsConsole::names(wnd->m_list), (QStringList{"Sales", "Support"}));
        QVERIFY(!wnd->tableSet()->isChanged());
        // An Apply after the Reset must find nothing to send, which shows that no pending
        // statement survived.
        s.apply();
        QCOMPARE(s.changes(), QStringList());
    }

    // ---- Failures ----

    void userSelectFailureIsShown()
    {
        // The console and the section are opened step by step here, so that the failure can be set
        // up after the login and before the window loads its data.
        QVERIFY(s.console->open());
        s.sim->failOn(QStringLiteral("^select .* from User"), 401);
        QVERIFY(qobject_cast<GroupWnd *>(s.console->openSection(24)));
        QVERIFY(waitUntil([this] { return s.boxes() == 1; }));
        // Waits a little longer after the first message so that a second one for the same failure
        // would be noticed.
        pumpFor(200);
        QCOMPARE(s.boxTexts(), QStringList{UtDialogs::escape(QStringLiteral("Error: SQL query illegal"))});
    }

    // A refused update: one warning with the server's text; the statements
    // that ran are settled, so the next Apply sends only the rest, and the
    // group waits for publishing until then.
    void failedApplySendsOnlyTheRestNextTime()
    {
        GroupWnd *wnd = s.open();
        QVERIFY(wnd);
        s.addresses = {"crew"};
        s.pick = {{"ann", "john"}};
        addThroughWizard(wnd, [](GroupWiz *w) {
            typeName(w, QStringLiteral("Crew"));
            w->next();
            w->m_btnAddAddress->click();
            w->next();
            w->m_btnAddUser->click();
            w->button(QWizard::FinishButton)->click();
        });
        // The pending batch is read before it is sent: the insert of Crew, then the updates of ann
        // and john.
        const QStringList batch = s.ctrl()->statements();
        QCOMPARE(batch.size(), 3);
        // The pattern is a regular expression, so the statement is escaped to match as plain text.
        // The refusal applies once, which lets the second Apply get through.
        s.sim->failOn(QRegularExpression::escape(batch.at(2)), 401, 0, 1);
        s.apply();
        QCOMPARE(s.boxTexts(), QStringList{UtDialogs::escape(QStringLiteral("Error: SQL query illegal"))});
        // With one statement still open the group stays queued, and no address book statement may
        // go out yet.
        QCOMPARE(wnd->toPublish().size(), 1);
        QCOMPARE(s.sent().filter("AddressBookAdd"), QStringList());
        s.sim->clearStatements();
        s.apply();
        // The insert and the first update were settled by the first Apply. Sending the insert
        // again would ask for a group that already exists.
        QCOMPARE(s.changes(), QStringList{batch.at(2)});
        QCOMPARE(s.sent().filter("AddressBookAdd").size(), 1);
        QCOMPARE(s.cell("User", "john", "Groups"), QStringLiteral("Support,Crew"));
        // Still the one message of the first Apply; the second went through without any.
        QCOMPARE(s.boxes(), 1);
    }

    void publishingFailureNamesTheGroup()
    {
        GroupWnd *wnd = s.open();
        QVERIFY(wnd);
        // Only the address book statement fails, so the group itself is stored and just its
        // publishing is refused.
        s.sim->failOn(QStringLiteral("AddressBookAdd"), 401);
        s.addresses = {"late"};
        addThroughWizard(wnd, [](GroupWiz *w) {
            // The angle brackets test the message as well: the name has to appear as &lt;Late&gt;,
            // or it would be read as markup.
            typeName(w, QStringLiteral("<Late>"));
            w->next();
            w->m_btnAddAddress->click();
            w->button(QWizard::FinishButton)->click();
        });
        s.apply();
        QCOMPARE(s.boxes(), 1);
        const QString text = s.boxTexts().value(0);
        QVERIFY2(text.contains("&lt;Late&gt;: Error: SQL query illegal"), qPrintable(text));
        QCOMPARE(s.cell("Group", "<Late>", "Name"), QStringLiteral("<Late>"));
        // The queue is emptied even though publishing failed, so a later Apply has nothing left to
        // publish.
        QVERIFY(wnd->toPublish().isEmpty());
    }

    // A queued group that lost its addresses before Apply is reported.
    void publishingWithoutAddressIsReported()
    {
        GroupWnd *wnd = s.open();
        QVERIFY(wnd);
        s.addresses = {"bare"};
        addThroughWizard(wnd, [](GroupWiz *w) {
            typeName(w, QStringLiteral("Bare"));
            w->next();
            w->m_btnAddAddress->click();
            w->button(QWizard::FinishButton)->click();
        });
        // The group is already queued when this dialog takes its only address away, so publishing
        // finds nothing to send and has to say so.
        s.edit(wnd, "Bare", [](GroupDlg *d) {
            d->m_lstAddress->item(0)->setSelected(true);
            d->m_btnRemoveAddresses->click();
            d->m_btnOK->click();
        });
        s.apply();
        QCOMPARE(s.sent().filter("AddressBookAdd"), QStringList());
        QCOMPARE(s.boxes(), 1);
        QVERIFY2(s.boxTexts().value(0).contains("Bare: the group has no mail address."), qPrintable(s.boxTexts().value(0)));
        QCOMPARE(s.cell("Group", "Bare", "Name"), QStringLiteral("Bare"));
    }

    // The connection drops after the second user update of an Apply; a
    // further edit follows before the reconnection. Each statement runs
    // once; the one whose reply was lost is asked again after the
    // reconnection (an update: the same row again).
    void droppedDuringApply()
    {
        GroupWnd *wnd = s.open();
        QVERIFY(wnd);
        s.pick = {{"ann", "john"}};
        addThroughWizard(wnd, [](GroupWiz *w) {
            typeName(w, QStringLiteral("Night"));
            w->next();
            w->next();
            w->m_btnAddUser->click();
            w->button(QWizard::FinishButton)->click();
        });
        const QStringList batch = s.ctrl()->statements();
        QCOMPARE(batch.size(), 3);
        s.sim->clearStatements();
        // The server runs the second user update and then drops the connection, so the change is
        // stored but the client never learns of it.
        s.sim->dropAfterExecuting(QRegularExpression::escape(batch.at(2)), 1);
        s.apply();
        // This edit is made while there is no connection; it must wait behind the unfinished batch
        // and not get lost.
        s.edit(wnd, "Support", [](GroupDlg *d) {
            d->m_edDescription->setText(QStringLiteral("After the drop"));
            d->m_btnOK->click();
        });
        // Read before the reconnection, so that the statement of the late edit can be recognised
        // in the final order.
        const QStringList later = s.ctrl()->statements();
        DBConn *conn = s.console->connection();
        QVERIFY(conn->reconnectHost());
        QVERIFY(waitUntil([conn] { return conn->isConnected(); }));
        s.ctrl()->synApply(true);
        s.apply();
        QVERIFY(s.ctrl()->isEmpty());
        const QStringList changes = s.changes();
        // Only the update whose reply the drop swallowed (it ran) is asked again.
        QCOMPARE(changes, (QStringList{batch.at(0), batch.at(1), batch.at(2), batch.at(2), later.at(0)}));
        QCOMPARE(s.cell("User", "ann", "Groups"), QStringLiteral("Sales,Night"));
        QCOMPARE(s.cell("User", "john", "Groups"), QStringLiteral("Support,Night"));
        QCOMPARE(s.cell("Group", "Support", "Description"), QStringLiteral("After the drop"));
    }

    // A read-only login: the edit is refused before anything is sent.
    void readOnlyLoginFilesNothing()
    {
        // The argument asks for a login without the right to change data. The dialog still opens;
        // the refusal comes when OK is pressed.
        GroupWnd *wnd = s.open(true);
        QVERIFY(wnd);
        s.edit(wnd, "Support", [](GroupDlg *d) {
            d->m_edDescription->setText(QStringLiteral("Nope"));
            d->m_btnOK->click();
        });
        QCOMPARE(s.boxTexts(), QStringList{"You have no rights to modify this data!"});
        s.apply();
        QCOMPARE(s.changes(), QStringList());
        QCOMPARE(s.cell("Group", "Support", "Description"), QString());
    }

    // A member list above the slice threshold (filled in slices where a
    // slice's time is up): every member listed, OK while nothing changed
    // files nothing, and a removal reaches only that user.
    void longMemberList()
    {
        // Taken from the list's own threshold, so the test stays above it if that value changes.
        const int members = int(VListView::sliceThreshold) + 200;
        QVERIFY(addOrgGroup("crowd"));
        // The number is padded to five digits, so 7 gives m00007, the name looked up further down.
        for (int i = 0; i < members; ++i)
            QVERIFY(addOrgUser(QStringLiteral("m%1").arg(i, 5, 10, QLatin1Char('0')), "staff,crowd"));
        GroupWnd *wnd = openOrg();
        QVERIFY(wnd);
        int listed = 0;
        s.edit(wnd, "crowd", [&](GroupDlg *d) {
            // A list this long may still be filling when the dialog opens. Counting or pressing OK
            // before it is done would test a partial list.
            waitUntil([d] { return !d->m_lvUsers->isFilling() && !d->m_lvUsers->isUpdating(); });
            listed = d->m_lvUsers->topLevelItemCount();
            d->m_btnOK->click();
        });
        QCOMPARE(listed, members);
        s.apply();
        // Had the rows not yet listed been taken for removed members, this Apply would send
        // updates for them.
        QCOMPARE(s.changes(), QStringList());
        s.edit(wnd, "crowd", [&](GroupDlg *d) {
            // The wait is needed again in this new dialog: until the list is full, the lookup of
            // m00007 may find no item, and its result is used unchecked.
            waitUntil([d] { return !d->m_lvUsers->isFilling() && !d->m_lvUsers->isUpdating(); });
            d->m_lvUsers->clearSelection();
            ListLookup::item(d->m_lvUsers, "m00007")->setSelected(true);
            d->m_btnRemoveUsers->click();
            d->m_btnOK->click();
        });
        s.apply();
        QCOMPARE(s.changes().size(), 1);
        QCOMPARE(s.cell("User", "m00007", "Groups", "example.org"), QStringLiteral("staff"));
    }

    // ---- The stand-in server ----

    void serverRefusesSeparatorsInGroupNames()
    {
        // No groups window is opened; the statements go straight over the connection, past the
        // input rules of the wizard, so it is the server's own check that is tested.
        QVERIFY(s.console->open());
        for (const char *name : {"a,b", "a@b", "[a", "a]"}) {
            DBReq request(QStringLiteral("insert Group set Name='%1', Domain='example.com'").arg(QLatin1String(name)),
                          false);
            QVERIFY(!s.console->connection()->synExec(&request));
            QCOMPARE(request.errorCode(), 401);
        }
        // The same statement with a plain name succeeds, which shows that the refusals above come
        // from the characters and not from the form of the statement.
        DBReq fine(QStringLiteral("insert Group set Name='ab', Domain='example.com'"), false);
        QVERIFY2(s.console->connection()->synExec(&fine), qPrintable(fine.errorText()));
    }

};

VARDO_TEST_MAIN(TestGroups)
} // namespace tst_groups

#include "tst_groups.moc"
