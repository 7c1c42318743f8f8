/*
 * Drives the group list window, its edit dialog and its add wizard through longer runs of user
 * actions, and checks what was sent, which messages came and what the server, the list and the
 * widgets hold afterwards. A test hands SectionSequence rows of an action, the statements expected
 * from it, the messages expected and the checks to make. The helpers build these actions and
 * checks as lambdas, so a whole table is written down before its first row runs. A dialog or
 * wizard is worked inside the call that opens it, by a nested table run on the same sequence.
 * Edits wait in the window until the Apply action sends them or the Reset action drops them, and
 * init() opens a new window for each test.
 */
#include "TestMain.h"

#include "GroupsConsole.h"
#include "SectionSequence.h"
#include "UtKontainer.h"

#include <QAbstractButton>
#include <QListWidget>
#include <QWizard>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_groupsequences {

// Groups used as in a working day: several actions in one session, each
// checked for what reached the server and what the list and the dialogs
// show.
class TestGroupSequences : public QObject
{
    Q_OBJECT

    GroupsConsole s;
    // Set by init() and cleared in cleanup() before the fixture itself is cleaned up. The helper
    // lambdas capture this rather than the pointer, so they read the window that is current when
    // they run.
    GroupWnd *wnd = nullptr;

    // Both tables carry directory rows: every change names the local provider.
    static inline const QString controls = QStringLiteral(" controls ProviderID=0");

    // The set text is put in as it stands, so the caller writes the column and the quotes:
    // "Description='first'" for Support gives "update Group set Description='first' where
    // Name='Support' and Domain='example.com' controls ProviderID=0". The domain is fixed, so a
    // statement for another domain has to be written out by the test.
    static QString groupUpdate(const QString &set, const QString &name)
    {
        return QStringLiteral("update Group set %1 where Name='%2' and Domain='example.com'").arg(set, name) + controls;
    }
    // A membership is stored in the user's row, not in the group's. The groups argument is the
    // whole list the user has after the change, each name in double quotes: ann, in Sales and now
    // added to Interns, needs "\"Sales\",\"Interns\"". An empty string gives Groups={}, the form
    // expected when a user leaves the last group.
    static QString usersGroups(const QString &user, const QString &groups)
    {
        return QStringLiteral("update User set Groups={%1} where Name='%2' and Domain='example.com'").arg(groups, user)
            + controls;
    }

    // What the server holds in one column of a row of example.com.
    SectionSequence::Check cell(const QString &table, const QString &name, const QString &column,
                                const QString &expected, const QString &domain = QStringLiteral("example.com")) const
    {
        return [this, table, name, column, expected, domain] {
            const QString is = s.cell(table, name, column, domain);
            return is == expected ? QString()
                                  : QStringLiteral("the server holds %1 %2.%3 \"%4\", expected \"%5\"")
                                        .arg(table, name, column, is, expected);
        };
    }
    SectionSequence::Check listed(const QStringList &names) const
    {
        // Order counts as well as content: a group added in a session is expected after those
        // already there, so Sales removed and added again comes last.
        return [this, names] {
            const QStringList is = GroupsConsole::names(wnd->m_list);
            return is == names ? QString()
                               : QStringLiteral("the list shows [%1], expected [%2]")
                                     .arg(is.join(QStringLiteral(", ")), names.join(QStringLiteral(", ")));
        };
    }
    static SectionSequence::Check members(GroupDlg *d, const QStringList &names)
    {
        // The dialog pointer is kept in the check, so it may be used only in the steps run inside
        // that dialog. The order of the names is compared too, with a newly added member expected
        // at the end.
        return [d, names] {
            const QStringList is = GroupsConsole::names(d->m_lvUsers);
            return is == names ? QString()
                               : QStringLiteral("the dialog lists the members [%1], expected [%2]")
                                     .arg(is.join(QStringLiteral(", ")), names.join(QStringLiteral(", ")));
        };
    }
    static SectionSequence::Check onPage(GroupWiz *w, QWizardPage *page)
    {
        // Pages are compared by pointer; the object names serve the message only. A wizard without
        // a current page fails the check with an empty name instead of dereferencing null.
        return [w, page] {
            return w->currentPage() == page ? QString()
                                            : QStringLiteral("the wizard shows %1, expected %2")
                                                  .arg(w->currentPage() ? w->currentPage()->objectName() : QString(),
                                                       page->objectName());
        };
    }
    static SectionSequence::Check addresses(QListWidget *list, const QStringList &expected)
    {
        return [list, expected] {
            QStringList is;
            for (int i = 0; i < list->count(); ++i)
                is << list->item(i)->text();
            return is == expected ? QString()
                                  : QStringLiteral("the addresses are [%1], expected [%2]")
                                        .arg(is.join(QStringLiteral(", ")), expected.join(QStringLiteral(", ")));
        };
    }

    // The group dialog on `name`, its steps run inside it; a dialog left
    // open is cancelled.
    SectionSequence::Action inDialog(SectionSequence &seq, const QString &name,
                                     std::function<QList<SectionSequence::Step>(GroupDlg *)> steps)
    {
        // The steps come as a function and not as a finished list, because they name widgets of a
        // dialog that does not exist until this action runs. The sequence is held by reference and
        // must outlive the action; the name and the steps are copied.
        return SectionSequence::call(QStringLiteral("Edit ") + name, [this, &seq, name, steps] {
            bool opened = false;
            s.edit(wnd, name, [&](GroupDlg *d) {
                // Without this flag a dialog that never opens would leave its nested steps unrun
                // and the test would pass without having checked them.
                opened = true;
                seq.run(steps(d));
                // Steps that pressed OK with success find the dialog hidden here. Steps that only
                // look leave it open, and Cancel then makes sure that looking adds no edit to the
                // next Apply.
                if (d->isVisible())
                    d->m_btnCancel->click();
            });
            s.groupDialog = nullptr;
            QVERIFY2(opened, qPrintable(QStringLiteral("no dialog for ") + name));
        });
    }
    SectionSequence::Action describe(SectionSequence &seq, const QString &name, const QString &text)
    {
        // OK only hands the new text to the window; the statement is expected from a later Apply.
        // An empty text clears the description and is a change like any other.
        return inDialog(seq, name, [&seq, text](GroupDlg *d) {
            return QList<SectionSequence::Step>{{seq.typed(d->m_edDescription, text), {}},
                                                {seq.press(d->m_btnOK), {}}};
        });
    }
    // The wizard opened by Add, its steps run inside it.
    SectionSequence::Action inWizard(SectionSequence &seq, std::function<QList<SectionSequence::Step>(GroupWiz *)> steps)
    {
        return SectionSequence::call(QStringLiteral("Add"), [this, &seq, steps] {
            bool opened = false;
            // The handler has to be in place before add() is called, since the wizard is worked
            // from within that call. As in inDialog, the flag catches a wizard that never came up,
            // and reject() ends one the steps did not finish.
            s.groupWizard = [&](GroupWiz *w) {
                opened = true;
                seq.run(steps(w));
                if (w->isVisible())
                    w->reject();
            };
            wnd->add();
            // The handler refers to the local flag by reference, so it must be taken away before
            // this action returns; a later wizard would otherwise write to a variable that is
            // gone.
            s.groupWizard = nullptr;
            QVERIFY(opened);
        });
    }
    static SectionSequence::Action next(GroupWiz *w) { return SectionSequence::call("Next", [w] { w->next(); }); }
    static SectionSequence::Action back(GroupWiz *w) { return SectionSequence::call("Back", [w] { w->back(); }); }
    static SectionSequence::Action finish(GroupWiz *w)
    {
        // click() does nothing on a disabled button, so a Finish that the wizard does not offer
        // leaves it open, just as for a user. The actions for Next and Back call the wizard's
        // slots directly.
        return SectionSequence::call("Finish", [w] { w->button(QWizard::FinishButton)->click(); });
    }
    SectionSequence::Action pickUsers(GroupDlg *d, const QStringList &users)
    {
        return SectionSequence::call(QStringLiteral("add the members ") + users.join(u','), [this, d, users] {
            // The answer has to be set before the click, because it is the click that asks for the
            // users to add. It is set inside the action and not while the table is built, so that
            // several picks in one table do not overwrite each other.
            s.pick = {users};
            d->m_btnAddUser->click();
        });
    }
    static SectionSequence::Action removeMember(GroupDlg *d, const QString &user)
    {
        return SectionSequence::call(QStringLiteral("remove the member ") + user, [d, user] {
            // A member that is not listed gives null, and the check on the next line returns from
            // the lambda before the pointer is used. That return leaves the lambda only, not the
            // test function.
            QTreeWidgetItem *it = ListLookup::item(d->m_lvUsers, user);
            QVERIFY2(it, qPrintable(user));
            // The button works on the selection, so rows still selected from an earlier step have
            // to be cleared first, or they would be taken out together with this user.
            d->m_lvUsers->clearSelection();
            it->setSelected(true);
            d->m_btnRemoveUsers->click();
        });
    }
    SectionSequence::Action remove(const QString &name)
    {
        return SectionSequence::call(QStringLiteral("remove ") + name, [this, name] {
            // remove() takes no name and works on the selected row, so a failed selection must end
            // the action here, before some other group is removed.
            QVERIFY(GroupsConsole::select(wnd, name));
            wnd->remove();
        });
    }

private slots:
    void initTestCase() { QVERIFY(s.start()); }
    void cleanupTestCase() { s.sim.reset(); }
    void init()
    {
        s.prepare();
        // The domain is stored before the window is opened, so that the window starts on
        // example.com, the domain that groupUpdate(), usersGroups() and the default of cell() rely
        // on.
        kont()->saveReg(QStringLiteral("Other/dfl/seldomain"), QStringLiteral("example.com"));
        wnd = s.open();
        QVERIFY(wnd);
        // Comes last, so that statements sent while preparing and opening are not counted as the
        // work of the test.
        s.sim->clearStatements();
    }
    void cleanup()
    {
        wnd = nullptr;
        s.cleanup();
    }

    // The description and the members edited, Applied, edited again (a new
    // text, back to the text shown at fill time, cleared; a member taken
    // out again), each Applied: each statement carries that Apply's value.
    void editedAgain()
    {
        // The three descriptions go out as 'first', 'second' and '', so a value is compared with
        // what was last applied and not with what the window showed when it was filled. hkoch is
        // in no other group, which is why adding gives {"Support"} and removing gives {}. The last
        // Apply expects no statement: what was sent must not wait any longer.
        SectionSequence seq(s, QStringLiteral("Groups"), QStringLiteral("edited again"));
        seq.run({
            {describe(seq, "Support", "first"), {}, {}, {SectionSequence::pending(true)}},
            {seq.apply(), {groupUpdate("Description='first'", "Support")}, {},
             {cell("Group", "Support", "Description", "first"), SectionSequence::pending(false)}},
            {describe(seq, "Support", "second"), {}},
            {seq.apply(), {groupUpdate("Description='second'", "Support")}, {},
             {cell("Group", "Support", "Description", "second")}},
            {describe(seq, "Support", QString()), {}},
            {seq.apply(), {groupUpdate("Description=''", "Support")}, {}, {cell("Group", "Support", "Description", "")}},
            {inDialog(seq, "Support",
                      [&](GroupDlg *d) {
                          // The member list is checked before OK, so this covers the dialog's own
                          // list; the server's row is checked only after the Apply that follows.
                          return QList<SectionSequence::Step>{
                              {pickUsers(d, {"hkoch"}), {}, {}, {members(d, {"joanna", "john", "hkoch"})}},
                              {seq.press(d->m_btnOK), {}},
                          };
                      }),
             {}},
            {seq.apply(), {usersGroups("hkoch", "\"Support\"")}, {}, {cell("User", "hkoch", "Groups", "Support")}},
            // Opened again, the dialog lists the member added; taken out, only
            // that user's row changes.
            {inDialog(seq, "Support",
                      [&](GroupDlg *d) {
                          return QList<SectionSequence::Step>{
                              {removeMember(d, "hkoch"), {}, {}, {members(d, {"joanna", "john"})}},
                              {seq.press(d->m_btnOK), {}},
                          };
                      }),
             {}},
            {seq.apply(), {usersGroups("hkoch", "")}, {},
             {cell("User", "hkoch", "Groups", ""), cell("User", "john", "Groups", "Support")}},
            {seq.apply(), {}},
        });
    }

    // The rights changed, Applied, changed again (read only with the
    // web administration, the own-domain restriction instead, no access),
    // each Applied: each update carries that Apply's rights, and the
    // dialog opened again shows them.
    void rightsAppliedAgain()
    {
        SectionSequence seq(s, QStringLiteral("Groups"), QStringLiteral("rights applied again"));
        // Appends the OK press to the given steps, so the tables below show only what differs. The
        // steps are captured by copy, since the parameter is gone by the time the dialog opens.
        const auto edit = [&](std::function<QList<SectionSequence::Step>(GroupDlg *)> steps) {
            return inDialog(seq, "Support", [steps, &seq](GroupDlg *d) {
                QList<SectionSequence::Step> all = steps(d);
                all.append({seq.press(d->m_btnOK), {}});
                return all;
            });
        };
        // Looks at the tick and the enabled state together, because they change together with the
        // access chosen: full access expects ticked and disabled, read only after it unticked and
        // enabled.
        const auto webadmin = [](GroupDlg *d, bool on, bool enabled) {
            return SectionSequence::Check([d, on, enabled] {
                return d->m_chkWebadminRights->isChecked() == on && d->m_chkWebadminRights->isEnabled() == enabled
                           ? QString()
                           : QStringLiteral("the web administration box is %1 and %2")
                                 .arg(d->m_chkWebadminRights->isChecked() ? "ticked" : "unticked",
                                      d->m_chkWebadminRights->isEnabled() ? "enabled" : "disabled");
            });
        };
        // The server's Rights run through 3 for full access, 1 for read only and 0 for none, while
        // the authorizations are a separate column. Under full access the web administration box
        // is ticked by implication only, so Authorization stays empty. A statement names just the
        // columns that changed: both in the second Apply, Authorization alone in the third, Rights
        // alone in the fourth.
        seq.run({
            {edit([&](GroupDlg *d) {
                 return QList<SectionSequence::Step>{{seq.press(d->m_rbFullAccess), {}, {}, {webadmin(d, true, false)}}};
             }),
             {}},
            {seq.apply(), {groupUpdate("Rights='3'", "Support")}, {},
             {cell("Group", "Support", "Rights", "3"), cell("Group", "Support", "Authorization", "")}},
            {edit([&](GroupDlg *d) {
                 // Checks belong to a step and run after its action, so a step that does nothing
                 // is used to look at the dialog as it opened, before any press changes it.
                 return QList<SectionSequence::Step>{
                     {SectionSequence::call("look", [] {}), {}, {},
                      {SectionSequence::ticked(d->m_rbFullAccess, true), webadmin(d, true, false)}},
                     {seq.press(d->m_rbReadOnlyAccess), {}, {}, {webadmin(d, false, true)}},
                     {seq.tick(d->m_chkWebadminRights, true), {}},
                 };
             }),
             {}},
            {seq.apply(), {groupUpdate("Rights='1', Authorization={\"vpb.webadmin\"}", "Support")}, {},
             {cell("Group", "Support", "Rights", "1"), cell("Group", "Support", "Authorization", "vpb.webadmin")}},
            {edit([&](GroupDlg *d) {
                 // Read only stays as it is, so the update must not name Rights. One restriction
                 // is taken away and another set in the same dialog, and the statement carries the
                 // resulting list, which no longer holds "vpb.webadmin".
                 return QList<SectionSequence::Step>{
                     {SectionSequence::call("look", [] {}), {}, {},
                      {SectionSequence::ticked(d->m_rbReadOnlyAccess, true), webadmin(d, true, true)}},
                     {seq.tick(d->m_chkWebadminRights, false), {}},
                     {seq.tick(d->m_chkOwnDomainOnly, true), {}},
                 };
             }),
             {}},
            {seq.apply(), {groupUpdate("Authorization={\"vpb.own.domain.only\"}", "Support")}, {},
             {cell("Group", "Support", "Authorization", "vpb.own.domain.only")}},
            {edit([&](GroupDlg *d) {
                 // Taking away all access leaves the own-domain restriction in place: the
                 // statement sets Rights only, and the server is still expected to hold
                 // "vpb.own.domain.only" afterwards.
                 return QList<SectionSequence::Step>{
                     {SectionSequence::call("look", [] {}), {}, {},
                      {webadmin(d, false, true), SectionSequence::ticked(d->m_chkOwnDomainOnly, true)}},
                     {seq.press(d->m_rbNoAccess), {}},
                 };
             }),
             {}},
            {seq.apply(), {groupUpdate("Rights='0'", "Support")}, {},
             {cell("Group", "Support", "Rights", "0"), cell("Group", "Support", "Authorization", "vpb.own.domain.only")}},
            {seq.apply(), {}},
        });
    }

    // Edit, Reset, Apply: nothing is sent and the list shows what the server
    // holds; then another group's rights alone.
    void resetThenAnotherField()
    {
        // Two kinds of edit wait at the Reset, a changed description and a removed group. john is
        // checked because removing Support would have emptied his Groups, so his row shows that
        // the member updates were dropped along with the delete. The later Apply must carry the
        // rights of Support alone, with the description of Sales still empty.
        SectionSequence seq(s, QStringLiteral("Groups"), QStringLiteral("Reset, then another field"));
        seq.run({
            {describe(seq, "Sales", "changed"), {}},
            {remove("Support"), {}, {}, {listed({"Sales"})}},
            {seq.reset(), {}, {}, {listed({"Sales", "Support"}), SectionSequence::pending(false)}},
            {seq.apply(), {}, {}, {cell("Group", "Sales", "Description", ""), cell("User", "john", "Groups", "Support")}},
            {inDialog(seq, "Support",
                      [&](GroupDlg *d) {
                          return QList<SectionSequence::Step>{
                              {seq.press(d->m_rbReadOnlyAccess), {}},
                              {seq.press(d->m_btnOK), {}},
                          };
                      }),
             {}},
            {seq.apply(), {groupUpdate("Rights='1'", "Support")}, {},
             {cell("Group", "Support", "Rights", "1"), cell("Group", "Sales", "Description", "")}},
            // The dialog opened after Reset and Apply shows what was applied.
            {inDialog(seq, "Support",
                      [&](GroupDlg *d) {
                          // No OK here, so inDialog() cancels and the Apply after it has nothing
                          // to send.
                          return QList<SectionSequence::Step>{
                              {SectionSequence::call("look", [] {}), {}, {},
                               {SectionSequence::ticked(d->m_rbReadOnlyAccess, true), members(d, {"joanna", "john"})}},
                          };
                      }),
             {}},
            {seq.apply(), {}},
        });
    }

    // The wizard refuses Next for a name in use (in another letter case);
    // corrected, on, Back, the name changed to one in use again and Finish
    // refused; corrected once more, Finish. Nothing entered before a
    // refusal is lost, and the server gets the final name only.
    void wizardRefusedThenCorrected()
    {
        SectionSequence seq(s, QStringLiteral("Groups"), QStringLiteral("refused wizard, corrected"));
        s.addresses = {"crew"};
        seq.run({
            {inWizard(seq,
                      [&](GroupWiz *w) {
                          // The checks shared by refused and accepted moves: the page, both texts,
                          // and that no change is pending. The last one holds for every move
                          // before the final Finish, because an unfinished wizard must not leave
                          // anything for Apply.
                          const auto kept = [&](const QString &name, QWizardPage *page) {
                              return QList<SectionSequence::Check>{
                                  onPage(w, page), SectionSequence::text(w->m_edName, name),
                                  SectionSequence::text(w->m_edDescription, "the crew"), SectionSequence::pending(false)};
                          };
                          // The names run as follows: "SALES" matches the existing Sales and Next
                          // stays on the first page; "Crew" is free, so an address and a member
                          // can be entered; "support" matches Support and Finish is refused from
                          // the first page; "Team" is free and closes the wizard. The address and
                          // the member entered under "Crew" must then turn up under Team, and no
                          // row named Crew may exist.
                          return QList<SectionSequence::Step>{
                              {seq.typed(w->m_edName, "SALES"), {}},
                              {seq.typed(w->m_edDescription, "the crew"), {}},
                              {next(w), {}, {"This group already exists."}, kept("SALES", w->m_pgGeneral)},
                              {seq.typed(w->m_edName, "Crew"), {}},
                              {next(w), {}, {}, kept("Crew", w->m_pgAddresses)},
                              {seq.press(w->m_btnAddAddress), {}, {},
                               {addresses(w->m_lstAddress, {"crew@example.com"}), SectionSequence::ticked(w->m_chkExport, true)}},
                              {next(w), {}, {}, {onPage(w, w->m_pgUsers)}},
                              {SectionSequence::call("add the member hkoch",
                                                     [this, w] {
                                                         // pickUsers() works on the group dialog, so the
                                                         // wizard's button is pressed here directly, with the
                                                         // answer again set just before the click.
                                                         s.pick = {{"hkoch"}};
                                                         w->m_btnAddUser->click();
                                                     }),
                               {}},
                              {back(w), {}, {}, {onPage(w, w->m_pgAddresses), addresses(w->m_lstAddress, {"crew@example.com"})}},
                              {back(w), {}, {}, kept("Crew", w->m_pgGeneral)},
                              {seq.typed(w->m_edName, "support"), {}},
                              {finish(w), {}, {"This group already exists."}, kept("support", w->m_pgGeneral)},
                              {SectionSequence::call("the pages kept", [] {}), {}, {},
                               {addresses(w->m_lstAddress, {"crew@example.com"}), SectionSequence::ticked(w->m_chkExport, true)}},
                              {seq.typed(w->m_edName, "Team"), {}},
                              {finish(w), {}, {}, {[w] { return w->isVisible() ? QStringLiteral("the wizard stayed open") : QString(); }}},
                          };
                      }),
             {}, {}, {listed({"Sales", "Support", "Team"}), SectionSequence::pending(true)}},
            {seq.apply(),
             {"insert Group set Name='Team', Domain='example.com', Description='the crew', "
              "MailAddress={\"crew\"}" + controls,
              usersGroups("hkoch", "\"Team\"")},
             {},
             {cell("Group", "Team", "Description", "the crew"), cell("Group", "Team", "MailAddress", "crew"),
              cell("User", "hkoch", "Groups", "Team"),
              cell("Group", "Crew", "Name", "<none>"), SectionSequence::pending(false)}},
            {seq.apply(), {}},
        });
        // The address book call is not among the statements listed for the Apply step, so it is
        // looked for separately in all that was sent. It must carry the final name and the full
        // address with its domain.
        QVERIFY(s.sent().contains(
            QStringLiteral("select AddressBookAdd(\"#public/Contacts\",\"Team\", \"crew@example.com\")")));
    }

    // A group added, Applied, then edited with another one; then one
    // removed, Applied, and added again under the same name.
    void addedThenEditedRemovedThenAddedAgain()
    {
        // Since memberships are kept in the users' rows, deleting Sales needs an update for each
        // of its members: ann has no other group and gets {}, joanna keeps {"Support"}. The group
        // added again under the same name must start empty, without the description 'deals' and
        // without its former members.
        SectionSequence seq(s, QStringLiteral("Groups"), QStringLiteral("add, edit, remove, add again"));
        // Finishes straight from the first page with just a name, so the insert expected has only
        // Name and Domain; columns left empty in the wizard are not sent.
        const auto add = [&](const QString &name) {
            return inWizard(seq, [&seq, name](GroupWiz *w) {
                return QList<SectionSequence::Step>{{seq.typed(w->m_edName, name), {}}, {finish(w), {}}};
            });
        };
        seq.run({
            {add("Interns"), {}, {}, {listed({"Sales", "Support", "Interns"})}},
            {seq.apply(), {"insert Group set Name='Interns', Domain='example.com'" + controls}, {},
             {cell("Group", "Interns", "Name", "Interns")}},
            {inDialog(seq, "Interns",
                      [&](GroupDlg *d) {
                          // One OK gives edits to two tables. The Apply lists the statements for
                          // the groups first, with Sales edited in between, and the update of the
                          // user's row after them.
                          return QList<SectionSequence::Step>{
                              {seq.typed(d->m_edDescription, "new staff"), {}},
                              {pickUsers(d, {"hkoch"}), {}},
                              {seq.press(d->m_btnOK), {}},
                          };
                      }),
             {}},
            {describe(seq, "Sales", "deals"), {}},
            {seq.apply(),
             {groupUpdate("Description='new staff'", "Interns"), groupUpdate("Description='deals'", "Sales"),
              usersGroups("hkoch", "\"Interns\"")},
             {},
             {cell("Group", "Interns", "Description", "new staff"), cell("User", "hkoch", "Groups", "Interns"),
              cell("Group", "Sales", "Description", "deals")}},
            {remove("Sales"), {}, {}, {listed({"Support", "Interns"})}},
            {seq.apply(),
             {"delete from Group where Name='Sales' and Domain='example.com'" + controls, usersGroups("ann", ""),
              usersGroups("joanna", "\"Support\"")},
             {},
             {cell("Group", "Sales", "Name", "<none>"), cell("User", "joanna", "Groups", "Support")}},
            {add("Sales"), {}, {}, {listed({"Support", "Interns", "Sales"})}},
            {seq.apply(), {"insert Group set Name='Sales', Domain='example.com'" + controls}, {},
             {cell("Group", "Sales", "Description", ""), cell("User", "ann", "Groups", ""), SectionSequence::pending(false)}},
            // The group added again takes a member as any other.
            {inDialog(seq, "Sales",
                      [&](GroupDlg *d) {
                          // An empty list here shows that neither ann nor joanna is still tied to
                          // the name Sales in the window, although both were members before the
                          // delete.
                          return QList<SectionSequence::Step>{
                              {SectionSequence::call("look", [] {}), {}, {}, {members(d, {})}},
                              {pickUsers(d, {"ann"}), {}},
                              {seq.press(d->m_btnOK), {}},
                          };
                      }),
             {}},
            {seq.apply(), {usersGroups("ann", "\"Sales\"")}, {}, {cell("User", "ann", "Groups", "Sales")}},
        });
    }

    // A group added by the wizard with a member and edited again before
    // one Apply, a group removed and its name taken again in the same
    // Apply: the edits are replayed in their order, the members follow.
    void twiceBeforeOneApply()
    {
        // Edits of groups are not merged: Interns gets an insert and then an update, Support a
        // delete and then an insert, in the order they were made. The users' rows follow after all
        // of these: hkoch and ann gain Interns, joanna keeps Sales, john ends with none. The new
        // Support must not take back joanna and john, whose membership ended with the delete.
        SectionSequence seq(s, QStringLiteral("Groups"), QStringLiteral("twice before one Apply"));
        seq.run({
            {inWizard(seq,
                      [&](GroupWiz *w) {
                          // The users page is the third one, so Next is needed twice, past the
                          // addresses page, before the member can be added.
                          return QList<SectionSequence::Step>{
                              {seq.typed(w->m_edName, "Interns"), {}},
                              {next(w), {}},
                              {next(w), {}, {}, {onPage(w, w->m_pgUsers)}},
                              {SectionSequence::call("add the member hkoch",
                                                     [this, w] {
                                                         s.pick = {{"hkoch"}};
                                                         w->m_btnAddUser->click();
                                                     }),
                               {}},
                              {finish(w), {}},
                          };
                      }),
             {}},
            {inDialog(seq, "Interns",
                      [&](GroupDlg *d) {
                          // Interns is not on the server yet, so the dialog has to take its
                          // members from the edits that are waiting.
                          return QList<SectionSequence::Step>{
                              {SectionSequence::call("look", [] {}), {}, {}, {members(d, {"hkoch"})}},
                              {seq.typed(d->m_edDescription, "new staff"), {}},
                              {pickUsers(d, {"ann"}), {}},
                              {seq.press(d->m_btnOK), {}},
                          };
                      }),
             {}},
            {remove("Support"), {}, {}, {listed({"Sales", "Interns"})}},
            {inWizard(seq,
                      [&](GroupWiz *w) {
                          // Finish is pressed on the addresses page, so the users page is never
                          // visited and the new group has no members.
                          return QList<SectionSequence::Step>{
                              {seq.typed(w->m_edName, "Support"), {}},
                              {next(w), {}, {}, {onPage(w, w->m_pgAddresses)}},
                              {finish(w), {}},
                          };
                      }),
             {}, {}, {listed({"Sales", "Interns", "Support"})}},
            {seq.apply(),
             {"insert Group set Name='Interns', Domain='example.com'" + controls,
              groupUpdate("Description='new staff'", "Interns"),
              "delete from Group where Name='Support' and Domain='example.com'" + controls,
              "insert Group set Name='Support', Domain='example.com'" + controls,
              usersGroups("hkoch", "\"Interns\""), usersGroups("ann", "\"Sales\",\"Interns\""),
              usersGroups("joanna", "\"Sales\""), usersGroups("john", "")},
             {},
             {cell("Group", "Interns", "Description", "new staff"), cell("User", "hkoch", "Groups", "Interns"),
              cell("User", "ann", "Groups", "Sales,Interns"), cell("User", "joanna", "Groups", "Sales"),
              cell("User", "john", "Groups", ""), cell("Group", "Support", "Description", ""),
              SectionSequence::pending(false)}},
            {seq.apply(), {}},
        });
    }

    // The dialog opened again before Apply shows the members the first
    // one left; a member added and taken out again before Apply changes
    // nothing on the server.
    void openedAgainBeforeApply()
    {
        // The member edits are replayed one by one and not reduced to their result: hkoch gets two
        // updates, first {"Support"} and then {}, and ends as before. Only john's row is different
        // after the Apply. A change that merged such edits would have to change the statements
        // expected here.
        SectionSequence seq(s, QStringLiteral("Groups"), QStringLiteral("opened again before Apply"));
        seq.run({
            {inDialog(seq, "Support",
                      [&](GroupDlg *d) {
                          return QList<SectionSequence::Step>{
                              {pickUsers(d, {"hkoch"}), {}},
                              {removeMember(d, "john"), {}},
                              {seq.press(d->m_btnOK), {}},
                          };
                      }),
             {}},
            {inDialog(seq, "Support",
                      [&](GroupDlg *d) {
                          return QList<SectionSequence::Step>{
                              {SectionSequence::call("look", [] {}), {}, {}, {members(d, {"joanna", "hkoch"})}},
                              {removeMember(d, "hkoch"), {}},
                              {seq.press(d->m_btnOK), {}},
                          };
                      }),
             {}},
            {seq.apply(), {usersGroups("john", ""), usersGroups("hkoch", "\"Support\""), usersGroups("hkoch", "")}, {},
             {cell("User", "hkoch", "Groups", ""), cell("User", "john", "Groups", ""), SectionSequence::pending(false)}},
            {inDialog(seq, "Support",
                      [&](GroupDlg *d) {
                          return QList<SectionSequence::Step>{
                              {SectionSequence::call("look", [] {}), {}, {}, {members(d, {"joanna"})}},
                          };
                      }),
             {}},
            {seq.apply(), {}},
        });
    }

    // The insert of a group from the wizard refused: it stays waiting for
    // publishing; Reset drops it with its members; the wizard again, Apply.
    void refusedNewGroupThenReset()
    {
        SectionSequence seq(s, QStringLiteral("Groups"), QStringLiteral("new group refused, Reset, again"));
        // A function rather than a stored action, because the same wizard run is needed twice: for
        // the attempt that is refused and for the one after Reset.
        const auto crew = [&] {
            return inWizard(seq, [&](GroupWiz *w) {
                return QList<SectionSequence::Step>{
                    {seq.typed(w->m_edName, "Crew"), {}},
                    {SectionSequence::call("add the address crew",
                                           [this, w] {
                                               s.addresses = {"crew"};
                                               // Runs the Next action by hand inside this step, so
                                               // that the addresses page is reached before its
                                               // button is pressed. The answer is set each time,
                                               // since this run is repeated.
                                               next(w).act();
                                               w->m_btnAddAddress->click();
                                           }),
                     {}},
                    {next(w), {}, {}, {onPage(w, w->m_pgUsers)}},
                    {SectionSequence::call("add the member hkoch",
                                           [this, w] {
                                               s.pick = {{"hkoch"}};
                                               w->m_btnAddUser->click();
                                           }),
                     {}},
                    {finish(w), {}},
                };
            });
        };
        const QString insert = "insert Group set Name='Crew', Domain='example.com', MailAddress={\"crew\"}" + controls;
        // Reads the groups waiting for publishing when it runs. Only that number decides the
        // result; the count of address book calls is there to help in reading a failure, and is
        // tested on its own after the sequence.
        const auto published = [this](int expected) -> SectionSequence::Check {
            return [this, expected] {
                const qsizetype is = wnd->toPublish().size();
                const qsizetype calls = s.sent().filter(QStringLiteral("AddressBookAdd")).size();
                return is == expected ? QString()
                                      : QStringLiteral("%1 groups wait for publishing (%2 published), expected %3")
                                            .arg(is)
                                            .arg(calls)
                                            .arg(expected);
            };
        };
        // The number waiting goes 1 after the wizard, still 1 after the refused Apply, 0 after
        // Reset, 1 after the second wizard and 0 once its insert has run. In the refused Apply the
        // insert is the only statement expected: hkoch's row must not name a group that was never
        // created.
        seq.run({
            {crew(), {}, {}, {published(1)}},
            {seq.refuseNext(QStringLiteral("^insert Group"), 203), {}},
            {seq.apply(), {insert}, {"Error: database table duplicate key"},
             {cell("Group", "Crew", "Name", "<none>"), cell("User", "hkoch", "Groups", ""), published(1)}},
            {seq.reset(), {}, {}, {listed({"Sales", "Support"}), published(0), SectionSequence::pending(false)}},
            {seq.apply(), {}, {}, {cell("Group", "Crew", "Name", "<none>")}},
            {crew(), {}, {}, {listed({"Sales", "Support", "Crew"}), published(1)}},
            {seq.apply(), {insert, usersGroups("hkoch", "\"Crew\"")}, {},
             {cell("Group", "Crew", "MailAddress", "crew"), cell("User", "hkoch", "Groups", "Crew"), published(0)}},
        });
        // Two wizard runs but one call: the refused group must not have been published, neither at
        // the failed Apply nor at the Reset or the empty Apply after it.
        QCOMPARE(s.sent().filter(QStringLiteral("AddressBookAdd")).size(), 1);
    }

    // A group added with a member, the member's row refused after the
    // group's insert ran; Reset: the list shows the group as the server
    // holds it (no member), and an edit of it is an update.
    void insertRanThenRefusedThenReset()
    {
        // Here the refusal matches the user's row, so the group's insert has already run when the
        // Apply stops. Reset must therefore keep Interns in the list, unlike a group whose insert
        // was refused, and the next Apply must not insert it a second time.
        SectionSequence seq(s, QStringLiteral("Groups"), QStringLiteral("insert ran, rest refused, Reset"));
        seq.run({
            {inWizard(seq,
                      [&](GroupWiz *w) {
                          return QList<SectionSequence::Step>{
                              {seq.typed(w->m_edName, "Interns"), {}},
                              {next(w), {}},
                              {next(w), {}},
                              {SectionSequence::call("add the member hkoch",
                                                     [this, w] {
                                                         s.pick = {{"hkoch"}};
                                                         w->m_btnAddUser->click();
                                                     }),
                               {}},
                              {finish(w), {}},
                          };
                      }),
             {}},
            {seq.refuseNext(QStringLiteral("^update User"), 203), {}},
            {seq.apply(), {"insert Group set Name='Interns', Domain='example.com'" + controls, usersGroups("hkoch", "\"Interns\"")},
             {"Error: database table duplicate key"},
             {cell("Group", "Interns", "Name", "Interns"), cell("User", "hkoch", "Groups", "")}},
            {seq.reset(), {}, {}, {listed({"Sales", "Support", "Interns"}), SectionSequence::pending(false)}},
            {seq.apply(), {}},
            {inDialog(seq, "Interns",
                      [&](GroupDlg *d) {
                          // hkoch's update was refused, so the member list is empty again. Picking
                          // him once more together with a description must give an update of the
                          // group, which shows that the window now takes Interns for an existing
                          // row.
                          return QList<SectionSequence::Step>{
                              {SectionSequence::call("look", [] {}), {}, {}, {members(d, {})}},
                              {seq.typed(d->m_edDescription, "new staff"), {}},
                              {pickUsers(d, {"hkoch"}), {}},
                              {seq.press(d->m_btnOK), {}},
                          };
                      }),
             {}},
            {seq.apply(), {groupUpdate("Description='new staff'", "Interns"), usersGroups("hkoch", "\"Interns\"")}, {},
             {cell("Group", "Interns", "Description", "new staff"), cell("User", "hkoch", "Groups", "Interns")}},
        });
    }

    // Groups of two domains edited for one Apply, the second domain's
    // update refused; Reset: each domain's list and dialog show what the
    // server holds, and the refused change made again goes alone.
    void twoDomainsRefusedThenReset()
    {
        SectionSequence seq(s, QStringLiteral("Groups"), QStringLiteral("two domains, refused, Reset"));
        const auto choose = [this](const QString &domain) {
            return SectionSequence::call(QStringLiteral("choose ") + domain,
                                         [this, domain] { QVERIFY(GroupsConsole::choose(wnd, domain)); });
        };
        // Written out in full because groupUpdate() always names example.com. It is expected
        // twice, in the refused Apply and in the one that succeeds.
        const QString office = QStringLiteral("update Group set Description='front' where Name='Office' and "
                                              "Domain='example.org'")
            + controls;
        // Opens a group's dialog just to read its description. There is no OK among the steps, so
        // inDialog() cancels it and nothing becomes pending.
        const auto shown = [&](const QString &group, const QString &description) {
            return inDialog(seq, group, [&seq, description](GroupDlg *d) {
                return QList<SectionSequence::Step>{{SectionSequence::call("look", [] {}), {}, {},
                                                     {SectionSequence::text(d->m_edDescription, description)}}};
            });
        };
        // The pattern names Office, so the update of Support passes before the refusal and stays
        // on the server. After Reset each domain is chosen in turn: Office must show an empty
        // description, Support the new one. The checks on Office pass example.org to cell(), which
        // would otherwise look in example.com.
        seq.run({
            {describe(seq, "Support", "help desk"), {}},
            {choose("example.org"), {}, {}, {listed({"Office"})}},
            {describe(seq, "Office", "front"), {}},
            {seq.refuseNext(QStringLiteral("^update Group .*Office"), 203), {}},
            {seq.apply(), {groupUpdate("Description='help desk'", "Support"), office}, {"Error: database table duplicate key"},
             {cell("Group", "Support", "Description", "help desk"), cell("Group", "Office", "Description", "", "example.org")}},
            {seq.reset(), {}, {}, {SectionSequence::pending(false)}},
            {shown("Office", QString()), {}},
            {choose("example.com"), {}, {}, {listed({"Sales", "Support"})}},
            {shown("Support", "help desk"), {}},
            {seq.apply(), {}},
            {choose("example.org"), {}},
            {describe(seq, "Office", "front"), {}},
            {seq.apply(), {office}, {}, {cell("Group", "Office", "Description", "front", "example.org")}},
        });
    }

    // An Apply refused part-way (the group row written, a member's row
    // refused), then Reset, then Apply: the page shows what the server
    // holds and nothing that ran is sent again.
    void refusedPartWayThenReset()
    {
        // Both edits belong to one group and come from one OK, yet they end differently: the
        // description is written, the member is not. Reset has to take the written half as the new
        // state, so that the Apply after it sends nothing.
        SectionSequence seq(s, QStringLiteral("Groups"), QStringLiteral("refused part-way, Reset, Apply"));
        const auto editSupport = [&] {
            return inDialog(seq, "Support", [&](GroupDlg *d) {
                return QList<SectionSequence::Step>{
                    {seq.typed(d->m_edDescription, "help desk"), {}},
                    {pickUsers(d, {"hkoch"}), {}},
                    {seq.press(d->m_btnOK), {}},
                };
            });
        };
        // The pattern names hkoch, so the group's own update gets through first. The list is
        // checked once after Reset and again after a refresh, because both must give the same
        // groups and leave no change pending.
        seq.run({
            {editSupport(), {}},
            {seq.refuseNext(QStringLiteral("^update User .*hkoch"), 203), {}},
            {seq.apply(), {groupUpdate("Description='help desk'", "Support"), usersGroups("hkoch", "\"Support\"")},
             {"Error: database table duplicate key"},
             {cell("Group", "Support", "Description", "help desk"), cell("User", "hkoch", "Groups", "")}},
            {seq.reset(), {}, {}, {listed({"Sales", "Support"}), SectionSequence::pending(false)}},
            {SectionSequence::refresh(wnd), {}, {}, {listed({"Sales", "Support"}), SectionSequence::pending(false)}},
            {seq.apply(), {}},
            // What the dialog shows after the Reset is what the server holds.
            {inDialog(seq, "Support",
                      [&](GroupDlg *d) {
                          // The two halves side by side: the description that was written is
                          // shown, the refused member is not.
                          return QList<SectionSequence::Step>{
                              {SectionSequence::call("look", [] {}), {}, {},
                               {SectionSequence::text(d->m_edDescription, "help desk"), members(d, {"joanna", "john"})}},
                          };
                      }),
             {}},
            // The refused change made again: only the member's row is sent.
            {inDialog(seq, "Support",
                      [&](GroupDlg *d) {
                          // With the description already on the server and left untouched here,
                          // the Apply must send the user's row alone.
                          return QList<SectionSequence::Step>{{pickUsers(d, {"hkoch"}), {}}, {seq.press(d->m_btnOK), {}}};
                      }),
             {}},
            {seq.apply(), {usersGroups("hkoch", "\"Support\"")}, {},
             {cell("User", "hkoch", "Groups", "Support"), cell("Group", "Support", "Description", "help desk")}},
        });
    }
};

VARDO_TEST_MAIN(TestGroupSequences)
} // namespace tst_groupsequences
#include "tst_groupsequences.moc"
