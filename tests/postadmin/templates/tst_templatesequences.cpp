/*
 * Drives the User Templates window through whole editing sessions and compares each step with what
 * the server received, what it stored and what the list shows. A step holds an action, the
 * statements expected from it, the messages expected and the checks to run afterwards. Edits made
 * in a dialog and removals wait in the window until the next Apply, so their steps expect no
 * statements. Steps inside a dialog are nested: the outer step opens the dialog and the same
 * sequence runs the inner list while it is open. The tests share one console object, set up anew
 * for each test, and count on the same starting templates: Sales, Standard and Alias users.
 */
#include "TestMain.h"

#include "SectionSequence.h"
#include "TemplatesConsole.h"

#include <QPushButton>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_templatesequences {

// User Templates used as in a working day: several actions in one session,
// each checked for what reached the server and what the list shows.
class TestTemplateSequences : public QObject
{
    Q_OBJECT

    TemplatesConsole s;
    // Set by init() and cleared by cleanup(). The lambdas built by the helpers capture this and
    // read the pointer when they run, so they work on the window of the current test.
    TemplateWnd *wnd = nullptr;

    // The set argument is the whole assignment list: "Description='first'" with the name Sales
    // gives update Template set Description='first' where Tempname='Sales'. A field sent along
    // needlessly would make the statement differ from this text.
    static QString update(const QString &set, const QString &name)
    {
        // The two-argument arg() fills both places in one pass, so a percent sign and digit inside
        // set aren't taken for a placeholder, as they could be with chained calls.
        return QStringLiteral("update Template set %1 where Tempname='%2'").arg(set, name);
    }
    // The statement of a template added with the dialog's defaults.
    static QString insertPlain(const QString &name, const QString &more = QString())
    {
        // The extra fields go in straight after the name and must bring their own leading comma:
        // ", Description='new'" yields Tempname='Interns', Description='new', Auth_type='0' and so
        // on. Fields that belong further back, such as Groups, have no place here; a template with
        // those needs its statement written out.
        return QStringLiteral("insert Template set Tempname='%1'%2, Auth_type='0', Rights='0', ForwardMode='0', "
                              "Qstorage='0', Qmessage='0', MaxOutgoingMessageSize='0', DefSpamFilter='1', "
                              "Authorization={\"pwd.sha\"}")
            .arg(name, more);
    }

    // Opens the dialog on the template (empty: Add) and runs the steps in
    // it; the dialog must have opened once.
    SectionSequence::Action inDialog(SectionSequence &seq, const QString &name,
                                     std::function<QList<SectionSequence::Step>(TemplateDlg *)> steps)
    {
        // The work waits in the lambda until the sequence reaches this action, so name and steps
        // are copied into it. The sequence itself is held by reference and must outlive the run.
        return SectionSequence::call(name.isEmpty() ? QStringLiteral("Add") : QStringLiteral("Edit ") + name,
                                     [this, &seq, name, steps] {
                                         // The steps come as a function and not as a ready list
                                         // because they point at widgets of a dialog that doesn't
                                         // exist until s.run() has opened it. A failing QVERIFY
                                         // leaves this lambda, not the test function.
                                         QVERIFY(s.run(wnd, name, [&seq, steps](TemplateDlg *d) {
                                             // The sequence is re-entered here, with the outer
                                             // step still in progress. If the inner steps leave
                                             // the dialog open, say after a refused OK, Cancel
                                             // closes it so that the window gets control back.
                                             seq.run(steps(d));
                                             if (d->isVisible())
                                                 d->m_btnCancel->click();
                                         }));
                                     });
    }
    // The dialog on the template: the description set, then OK.
    SectionSequence::Action describe(SectionSequence &seq, const QString &name, const QString &text)
    {
        // OK hands the change to the window and not to the server, so both inner steps expect no
        // statements; the update goes out with the next seq.apply(). An empty text clears the
        // description.
        return inDialog(seq, name, [&seq, text](TemplateDlg *d) {
            return QList<SectionSequence::Step>{{seq.typed(d->m_edDescription, text), {}},
                                                {seq.press(d->m_btnOK), {}}};
        });
    }
    // Works on the window's list without a dialog. The row leaves the list at once, while the
    // delete statement waits for the next Apply.
    SectionSequence::Action remove(const QString &name)
    {
        return SectionSequence::call(QStringLiteral("remove ") + name, [this, name] {
            QTreeWidgetItem *it = ListLookup::item(wnd->m_list, name);
            QVERIFY2(it, qPrintable(name));
            ListLookup::selectOnly(wnd->m_list, it);
            // Called directly, and before remove(), so that the window has taken in the new
            // selection by the time it removes.
            wnd->selectionChanged();
            wnd->remove();
        });
    }

    // The description the list shows for the template.
    SectionSequence::Check listed(const QString &name, const QString &description) const
    {
        // A check returns an empty string when it passes and the failure text otherwise. It reads
        // the list when it runs, so a check built before the sequence starts still sees the state
        // after its own step.
        return [this, name, description] {
            QTreeWidgetItem *it = ListLookup::item(wnd->m_list, name);
            if (!it)
                return QStringLiteral("the list has no %1").arg(name);
            // The column is found by its heading, so the check doesn't depend on the column order.
            // An expected QString() matches an empty cell, as Qt compares null and empty strings
            // as equal.
            const int c = ListLookup::column(wnd->m_list, QStringLiteral("Description"));
            return it->text(c) == description
                       ? QString()
                       : QStringLiteral("the list shows \"%1\" for %2, expected \"%3\"").arg(it->text(c), name, description);
        };
    }
    SectionSequence::Check notListed(const QString &name) const
    {
        // Here a found item is the failure. The lookup has to tell letter cases apart:
        // twiceBeforeOneApply() expects ALIAS USERS to be listed and Alias users not to be at the
        // same moment.
        return [this, name] {
            return ListLookup::item(wnd->m_list, name) ? QStringLiteral("the list still shows %1").arg(name) : QString();
        };
    }
    static SectionSequence::Check open(QDialog *d, bool expected)
    {
        // The dialog is kept as a bare pointer, so this check belongs among the inner steps, where
        // the object still exists. That goes for expected false too: the dialog is then closed,
        // but its steps are still running.
        return [d, expected] {
            return d->isVisible() == expected ? QString()
                                              : expected ? QStringLiteral("the dialog closed")
                                                         : QStringLiteral("the dialog stayed open");
        };
    }

private slots:
    // Qt Test runs this once before the first init(), and runs none of the tests if it fails.
    void initTestCase() { QVERIFY(s.start()); }
    void cleanupTestCase() { s.sim.reset(); }
    void init()
    {
        // Runs before each test function, so each gets its own window. If none comes back, QVERIFY
        // fails and Qt Test skips that test function, which keeps the helpers from using a null
        // pointer.
        s.init();
        wnd = s.open();
        QVERIFY(wnd);
    }
    void cleanup()
    {
        // Cleared before s.cleanup(), so that no pointer to a finished test's window is left
        // behind.
        wnd = nullptr;
        s.cleanup();
    }

    // Edit, Apply; edited again to a new text, back to the text shown when
    // the list was filled, and cleared, each Applied: each update carries
    // that Apply's text alone.
    void editedAgain()
    {
        // The value an edit is compared with must move on with each Apply. Going from second back
        // to Sales staff is the telling case: the text equals the one first loaded, but the server
        // now holds second, so the edit must count as pending and be sent. Clearing must send
        // Description='' and not leave the field out.
        SectionSequence seq(s, QStringLiteral("User Templates"), QStringLiteral("edited again"));
        const QString sales = QStringLiteral("Sales");
        const QString original = QStringLiteral("Sales staff");
        seq.run({
            {describe(seq, sales, QStringLiteral("first")), {}, {}, {SectionSequence::pending(true), listed(sales, "first")}},
            {seq.apply(), {update("Description='first'", sales)}, {},
             {seq.stored("Template", "Description", "first", sales), SectionSequence::pending(false)}},
            {describe(seq, sales, QStringLiteral("second")), {}},
            {seq.apply(), {update("Description='second'", sales)}, {}, {seq.stored("Template", "Description", "second", sales)}},
            {describe(seq, sales, original), {}, {}, {SectionSequence::pending(true)}},
            {seq.apply(), {update("Description='Sales staff'", sales)}, {},
             {seq.stored("Template", "Description", original, sales), listed(sales, original)}},
            {describe(seq, sales, QString()), {}},
            {seq.apply(), {update("Description=''", sales)}, {},
             {seq.stored("Template", "Description", QString(), sales), listed(sales, QString())}},
            {seq.apply(), {}},
        });
    }

    // Edit, Reset, Apply: nothing is sent and the list shows what the server
    // holds; then another template's quota alone.
    void resetThenAnotherField()
    {
        // Reset has to undo two kinds of pending change, an edited row and a removed one. The
        // Apply after it sends nothing and the table still has 3 rows, so neither survived. The
        // dropped Sales edit must not come along with the later updates of Standard either.
        SectionSequence seq(s, QStringLiteral("User Templates"), QStringLiteral("Reset, then another field"));
        const QString standard = QStringLiteral("Standard");
        seq.run({
            {describe(seq, QStringLiteral("Sales"), QStringLiteral("changed")), {}, {}, {listed("Sales", "changed")}},
            {remove(QStringLiteral("Alias users")), {}, {}, {notListed("Alias users")}},
            {seq.reset(), {}, {},
             {listed("Sales", "Sales staff"), listed("Alias users", "Users addressed through the alias name"),
              SectionSequence::pending(false)}},
            {seq.apply(), {}, {}, {seq.stored("Template", "Description", "Sales staff", "Sales"), seq.rowCount("Template", 3)}},
            {inDialog(seq, standard,
                      [&seq](TemplateDlg *d) {
                          // One field is touched, so the next Apply must name Qmessage and nothing
                          // else. The later edit of the description must in turn not send Qmessage
                          // again.
                          return QList<SectionSequence::Step>{
                              {seq.typed(d->m_edQuotaMessage, QStringLiteral("500")), {}},
                              {seq.press(d->m_btnOK), {}},
                          };
                      }),
             {}},
            {seq.apply(), {update("Qmessage='500'", standard)}, {},
             {seq.stored("Template", "Qmessage", "500", standard), seq.stored("Template", "Description", "Sales staff", "Sales")}},
            // Reset after that Apply keeps what was applied.
            {seq.reset(), {}, {}, {listed("Sales", "Sales staff")}},
            {describe(seq, standard, QStringLiteral("For everyone")), {}},
            {seq.apply(), {update("Description='For everyone'", standard)}, {},
             {seq.stored("Template", "Description", "For everyone", standard), seq.stored("Template", "Qmessage", "500", standard)}},
        });
    }

    // The dialog refuses OK (the name in use in another case, then an empty
    // name); each correction keeps what was entered before (the fields, the
    // domain, an address and a group); then OK, Apply.
    void refusedDialogThenCorrected()
    {
        // The two refusals have different causes: SALES clashes with the existing Sales, as the
        // dialog ignores letter case, and the emptied name is refused by itself. Nothing may
        // become pending until the third name, Trainees, closes the dialog.
        SectionSequence seq(s, QStringLiteral("User Templates"), QStringLiteral("refused template dialog, corrected"));
        const QString description = QStringLiteral("Trainees");
        seq.run({
            {inDialog(seq, QString(),
                      [&](TemplateDlg *d) {
                          // Builds the checks that follow each refusal. The name is a parameter
                          // because it differs, first SALES and then empty, while the rest must
                          // stay as entered. It is called while the steps are being built, and the
                          // checks that outlive the call hold their own copy of the dialog
                          // pointer.
                          const auto kept = [&](const QString &name) {
                              return QList<SectionSequence::Check>{
                                  open(d, true), SectionSequence::text(d->m_edName, name),
                                  SectionSequence::text(d->m_edDescription, description),
                                  SectionSequence::text(d->m_edQuotaMessage, "250"),
                                  SectionSequence::shows(d->m_cboDomain, "example.com"),
                                  [d] {
                                      // Each count is tested before the item is read, since
                                      // item(0) and topLevelItem(0) are null on an empty list.
                                      return d->m_lstAddress->count() == 1 && d->m_lstAddress->item(0)->text() == "desk@example.com"
                                                  && d->m_lvGroups->topLevelItemCount() == 1
                                                  && d->m_lvGroups->topLevelItem(0)->text(0) == "Support"
                                              ? QString()
                                              : QStringLiteral("the dialog lost the address or the group");
                                  },
                                  SectionSequence::pending(false)};
                          };
                          // The domain is chosen before the address and the group, which depend on
                          // it: clearing the domain drops both, as domainClearedThenChosenAgain()
                          // shows. The second refusal comes from calling accept() directly and not
                          // from the button.
                          return QList<SectionSequence::Step>{
                              {seq.typed(d->m_edName, QStringLiteral("SALES")), {}},
                              {seq.typed(d->m_edDescription, description), {}},
                              {seq.typed(d->m_edQuotaMessage, QStringLiteral("250")), {}},
                              {seq.choose(d->m_cboDomain, "example.com"), {}},
                              {SectionSequence::call("add the address desk",
                                                     [this, d] {
                                                         // The answer has to be in place before the click,
                                                         // because the click brings up the address dialog.
                                                         // The same order holds for the group picker below.
                                                         s.addressDialog = [](MailAddressDlg *a) { TemplatesConsole::type(a, "desk"); };
                                                         d->m_btnAddAddress->click();
                                                     }),
                               {}},
                              {SectionSequence::call("pick the group Support",
                                                     [this, d] {
                                                         s.groupPicker = [](SelectGroupDlg *p) { TemplatesConsole::pick(p, {"Support"}); };
                                                         d->m_btnAddGroup->click();
                                                     }),
                               {}},
                              {seq.press(d->m_btnOK), {}, {"This user template is already defined!"}, kept("SALES")},
                              // OK refused again for the name emptied, then typed anew.
                              {seq.entered(d->m_edName, QString()), {}},
                              {SectionSequence::call("accept", [d] { d->accept(); }), {}, {"Name cannot be empty!"},
                               kept(QString())},
                              {seq.typed(d->m_edName, QStringLiteral("Trainees")), {}},
                              {seq.press(d->m_btnOK), {}, {}, {open(d, false)}},
                          };
                      }),
             {}, {}, {listed("Trainees", description), SectionSequence::pending(true)}},
            {seq.apply(),
             {"insert Template set Tempname='Trainees', Domain='example.com', Description='Trainees', Auth_type='0', "
              "Rights='0', Groups={\"Support\"}, MailAddress={\"desk\"}, ForwardMode='0', Qstorage='0', Qmessage='250', "
              "MaxOutgoingMessageSize='0', DefSpamFilter='1', Authorization={\"pwd.sha\"}"},
             {},
             {seq.stored("Template", "Description", description, "Trainees"),
              seq.stored("Template", "Qmessage", "250", "Trainees"), seq.rowCount("Template", 4), SectionSequence::pending(false)}},
            {seq.apply(), {}},
        });
        // One template dialog served both refusals and the corrected OK. The address and group
        // dialogs answered on the way are not expected in this count.
        QCOMPARE(s.dialogs, 1);
    }

    // A template added, Applied, then edited with another one; then one
    // removed, Applied, and added again under the same name.
    void addedThenEditedRemovedThenAddedAgain()
    {
        // Which statement an edit becomes depends on what the server holds by then. Interns is
        // stored after its insert, so describing it gives an update; Sales is gone after its
        // delete, so adding it gives an insert. Two edits waiting for one Apply go out in the
        // order they were made, Interns and then Standard.
        SectionSequence seq(s, QStringLiteral("User Templates"), QStringLiteral("add, edit, remove, add again"));
        const auto add = [&](const QString &name, const QString &description) {
            return inDialog(seq, QString(), [&seq, name, description](TemplateDlg *d) {
                return QList<SectionSequence::Step>{{seq.typed(d->m_edName, name), {}},
                                                    {seq.typed(d->m_edDescription, description), {}},
                                                    {seq.press(d->m_btnOK), {}}};
            });
        };
        // The final count of 4 is the 3 starting rows plus Interns, minus Sales, plus Sales again.
        // The last edit confirms that the second Sales is updated from then on and not inserted
        // once more.
        seq.run({
            {add(QStringLiteral("Interns"), QStringLiteral("new")), {}, {}, {listed("Interns", "new")}},
            {seq.apply(), {insertPlain("Interns", ", Description='new'")}, {}, {seq.holdsRow("Template", "Interns", true)}},
            {describe(seq, QStringLiteral("Interns"), QStringLiteral("renamed")), {}},
            {describe(seq, QStringLiteral("Standard"), QStringLiteral("everyone")), {}},
            {seq.apply(), {update("Description='renamed'", "Interns"), update("Description='everyone'", "Standard")}, {},
             {seq.stored("Template", "Description", "renamed", "Interns"),
              seq.stored("Template", "Description", "everyone", "Standard"), listed("Interns", "renamed")}},
            {remove(QStringLiteral("Sales")), {}, {}, {notListed("Sales")}},
            {seq.apply(), {"delete from Template where Tempname='Sales'"}, {}, {seq.holdsRow("Template", "Sales", false)}},
            {add(QStringLiteral("Sales"), QStringLiteral("again")), {}, {}, {listed("Sales", "again")}},
            {seq.apply(), {insertPlain("Sales", ", Description='again'")}, {},
             {seq.stored("Template", "Description", "again", "Sales"), seq.stored("Template", "Qstorage", "0", "Sales"),
              seq.rowCount("Template", 4), SectionSequence::pending(false)}},
            {describe(seq, QStringLiteral("Sales"), QStringLiteral("third")), {}},
            {seq.apply(), {update("Description='third'", "Sales")}, {}, {seq.stored("Template", "Description", "third", "Sales")}},
        });
    }

    // A template added and edited before one Apply, one removed and its
    // name taken again (in another letter case) in the same Apply; the
    // insert refused, then the refused template edited again: the edits
    // are replayed in their order and nothing that ran is sent twice.
    void twiceBeforeOneApply()
    {
        // Edits that wait together are replayed and not merged: Interns is added and then
        // described, so the first Apply sends an insert without a description and an update after
        // it. The delete of Alias users has to go before the insert of ALIAS USERS, which takes
        // over its name.
        SectionSequence seq(s, QStringLiteral("User Templates"), QStringLiteral("twice before one Apply"));
        const auto add = [&](const QString &name) {
            return inDialog(seq, QString(), [&seq, name](TemplateDlg *d) {
                return QList<SectionSequence::Step>{{seq.typed(d->m_edName, name), {}}, {seq.press(d->m_btnOK), {}}};
            });
        };
        // The pattern fits the ALIAS USERS insert alone, so the three statements before it run and
        // the fourth is refused and stays pending. Describing that template then alters the
        // waiting insert: the second Apply sends one insert with the description, not an insert
        // and an update. The 3 starting rows plus Interns, minus Alias users, plus ALIAS USERS
        // make 4.
        seq.run({
            {add(QStringLiteral("Interns")), {}},
            {describe(seq, QStringLiteral("Interns"), QStringLiteral("new staff")), {}},
            {remove(QStringLiteral("Alias users")), {}},
            {add(QStringLiteral("ALIAS USERS")), {}, {}, {listed("ALIAS USERS", QString()), notListed("Alias users")}},
            {seq.refuseNext(QStringLiteral("^insert Template set Tempname='ALIAS USERS'"), 203), {}},
            {seq.apply(),
             {insertPlain("Interns"), update("Description='new staff'", "Interns"),
              "delete from Template where Tempname='Alias users'", insertPlain("ALIAS USERS")},
             {"Error: database table duplicate key"},
             {seq.stored("Template", "Description", "new staff", "Interns"), seq.holdsRow("Template", "Alias users", false),
              seq.holdsRow("Template", "ALIAS USERS", false), SectionSequence::pending(true)}},
            {describe(seq, QStringLiteral("ALIAS USERS"), QStringLiteral("through the alias")), {}},
            {seq.apply(), {insertPlain("ALIAS USERS", ", Description='through the alias'")}, {},
             {seq.stored("Template", "Description", "through the alias", "ALIAS USERS"), seq.rowCount("Template", 4),
              SectionSequence::pending(false)}},
            {seq.apply(), {}},
        });
    }

    // The domain cleared (its addresses and groups with it), Applied; the
    // domain chosen again with an address and a group, Applied; the
    // dialog then shows what was applied.
    void domainClearedThenChosenAgain()
    {
        // Groups and addresses depend on the domain, so clearing it must empty all three in one
        // update, and choosing it again must send all three in one update as well.
        SectionSequence seq(s, QStringLiteral("User Templates"), QStringLiteral("domain cleared, chosen again"));
        const QString sales = QStringLiteral("Sales");
        const auto lists = [](TemplateDlg *d, const QStringList &addresses, const QStringList &groups) {
            return SectionSequence::Check([d, addresses, groups] {
                QStringList a, g;
                for (int i = 0; i < d->m_lstAddress->count(); ++i)
                    a << d->m_lstAddress->item(i)->text();
                for (int i = 0; i < d->m_lvGroups->topLevelItemCount(); ++i)
                    g << d->m_lvGroups->topLevelItem(i)->text(0);
                // Whole lists are compared, so the order counts as well as the content. Passing {}
                // for both asks for empty lists.
                return a == addresses && g == groups
                           ? QString()
                           : QStringLiteral("the dialog lists the addresses [%1] and the groups [%2]")
                                 .arg(a.join(QStringLiteral(", ")), g.join(QStringLiteral(", ")));
            });
        };
        seq.run({
            {inDialog(seq, sales,
                      [&](TemplateDlg *d) {
                          // The entry for no domain has a text of its own in the combo box, but it
                          // must be sent as Domain='' and not as that text.
                          return QList<SectionSequence::Step>{
                              {seq.choose(d->m_cboDomain, TemplateDlg::noDomainText()), {}},
                              {seq.press(d->m_btnOK), {}},
                          };
                      }),
             {}},
            {seq.apply(), {update("Domain='', Groups={}, MailAddress={}", sales)}, {},
             {seq.stored("Template", "Domain", QString(), sales)}},
            {inDialog(seq, sales,
                      [&](TemplateDlg *d) {
                          // The look action does nothing; its step is there to run the checks on
                          // the freshly opened dialog before a later step changes it.
                          return QList<SectionSequence::Step>{
                              {SectionSequence::call("look", [] {}), {}, {},
                               {SectionSequence::shows(d->m_cboDomain, TemplateDlg::noDomainText()), lists(d, {}, {})}},
                              {seq.choose(d->m_cboDomain, "example.com"), {}},
                              {SectionSequence::call("add the address desk",
                                                     [this, d] {
                                                         s.addressDialog = [](MailAddressDlg *a) { TemplatesConsole::type(a, "desk"); };
                                                         d->m_btnAddAddress->click();
                                                     }),
                               {}},
                              {SectionSequence::call("pick the group Support",
                                                     [this, d] {
                                                         s.groupPicker = [](SelectGroupDlg *p) { TemplatesConsole::pick(p, {"Support"}); };
                                                         d->m_btnAddGroup->click();
                                                     }),
                               {}, {}, {lists(d, {"desk@example.com"}, {"Support"})}},
                              {seq.press(d->m_btnOK), {}},
                          };
                      }),
             {}},
            {seq.apply(), {update("Domain='example.com', Groups={\"Support\"}, MailAddress={\"desk\"}", sales)}, {},
             {seq.stored("Template", "Domain", "example.com", sales)}},
            {inDialog(seq, sales,
                      [&](TemplateDlg *d) {
                          // The dialog is closed with OK although nothing was changed, and the
                          // Apply after it must send nothing.
                          return QList<SectionSequence::Step>{
                              {SectionSequence::call("look", [] {}), {}, {},
                               {SectionSequence::shows(d->m_cboDomain, "example.com"),
                                lists(d, {"desk@example.com"}, {"Support"})}},
                              {seq.press(d->m_btnOK), {}},
                          };
                      }),
             {}},
            {seq.apply(), {}},
        });
    }

    // The disk quota and the message size limit changed, Applied, changed
    // again (another unit, unlimited, the domain's limit, an own limit),
    // each Applied: each update carries that Apply's bytes, and the dialog
    // opened again shows them.
    void sizesAppliedAgain()
    {
        // Sizes are sent in bytes: 2 GB is 2 * 1024 * 1024 * 1024 = 2147483648, one more than a
        // signed 32-bit integer can hold, and the same 2 in MB is 2097152. For the message limit,
        // 1 stands for unlimited and 0 for the domain's limit, while 5 MB is 5242880.
        SectionSequence seq(s, QStringLiteral("User Templates"), QStringLiteral("sizes applied again"));
        const QString sales = QStringLiteral("Sales");
        // Number and unit are checked together, as the same 2 means different sizes under GB and
        // MB.
        const auto quota = [](TemplateDlg *d, const QString &number, const QString &unit) {
            return QList<SectionSequence::Check>{SectionSequence::text(d->m_edQuotaStorage, number),
                                                 SectionSequence::shows(d->m_cboStorage, unit)};
        };
        const auto ownSize = [](TemplateDlg *d, bool own, const QString &number) {
            return SectionSequence::Check([d, own, number] {
                // Text in the field counts when m_edited is set; otherwise the field is taken as
                // showing no number, which the unlimited and domain cases expect.
                const QString shown = d->m_edMaxSize->m_edited ? d->m_edMaxSize->text() : QString();
                // Both radio buttons are tested, so neither or both being checked fails. Unlimited
                // is an own limit without a number: own is true and the number empty.
                return d->m_rbMaxSize->isChecked() == own && d->m_rbMaxSizeDomain->isChecked() == !own && shown == number
                           ? QString()
                           : QStringLiteral("the limit is %1 showing \"%2\"")
                                 .arg(d->m_rbMaxSize->isChecked() ? QStringLiteral("own") : QStringLiteral("the domain's"), shown);
            });
        };
        // Appends the OK to the caller's steps, so the callers leave it out. An edit that merely
        // looks is therefore confirmed too, and must still send nothing.
        const auto edit = [&](std::function<QList<SectionSequence::Step>(TemplateDlg *)> steps) {
            return inDialog(seq, sales, [steps, &seq](TemplateDlg *d) {
                QList<SectionSequence::Step> all = steps(d);
                all.append({seq.press(d->m_btnOK), {}});
                return all;
            });
        };
        // From the second dialog on, a look step comes first, so a value that was sent but is
        // shown wrongly on reopening is caught there. Sales starts with an own limit of 10, which
        // must come through both quota changes.
        seq.run({
            {edit([&](TemplateDlg *d) {
                 // GB is checked but not chosen: the dialog already has it as the unit for the
                 // typed 2, and the byte count expected next rests on that.
                 return QList<SectionSequence::Step>{
                     {seq.typed(d->m_edQuotaStorage, "2"), {}, {}, quota(d, "2", "GB")},
                 };
             }),
             {}},
            {seq.apply(), {update("Qstorage='2147483648'", sales)}, {}, {seq.stored("Template", "Qstorage", "2147483648", sales)}},
            {edit([&](TemplateDlg *d) {
                 return QList<SectionSequence::Step>{
                     {SectionSequence::call("look", [] {}), {}, {}, quota(d, "2", "GB")},
                     {seq.choose(d->m_cboStorage, "MB"), {}},
                 };
             }),
             {}},
            {seq.apply(), {update("Qstorage='2097152'", sales)}, {}, {seq.stored("Template", "Qstorage", "2097152", sales)}},
            {edit([&](TemplateDlg *d) {
                 // The button leaves the own limit checked and takes the number away. The quota
                 // isn't touched, so the update must name MaxOutgoingMessageSize alone.
                 return QList<SectionSequence::Step>{
                     {SectionSequence::call("look", [] {}), {}, {}, quota(d, "2", "MB") << ownSize(d, true, "10")},
                     {seq.press(d->m_btnSetUnlimited), {}, {}, {ownSize(d, true, QString())}},
                 };
             }),
             {}},
            {seq.apply(), {update("MaxOutgoingMessageSize='1'", sales)}, {},
             {seq.stored("Template", "MaxOutgoingMessageSize", "1", sales)}},
            {edit([&](TemplateDlg *d) {
                 return QList<SectionSequence::Step>{
                     {SectionSequence::call("look", [] {}), {}, {}, {ownSize(d, true, QString())}},
                     {seq.press(d->m_rbMaxSizeDomain), {}},
                 };
             }),
             {}},
            {seq.apply(), {update("MaxOutgoingMessageSize='0'", sales)}, {},
             {seq.stored("Template", "MaxOutgoingMessageSize", "0", sales)}},
            {edit([&](TemplateDlg *d) {
                 // Coming from the domain's limit, the dialog shows no number, so the own limit is
                 // switched on and then given both its number and its unit.
                 return QList<SectionSequence::Step>{
                     {SectionSequence::call("look", [] {}), {}, {}, {ownSize(d, false, QString())}},
                     {seq.press(d->m_rbMaxSize), {}},
                     {seq.typed(d->m_edMaxSize, "5"), {}},
                     {seq.choose(d->m_cboMaxSize, "MB"), {}, {}, {ownSize(d, true, "5")}},
                 };
             }),
             {}},
            {seq.apply(), {update("MaxOutgoingMessageSize='5242880'", sales)}, {},
             {seq.stored("Template", "MaxOutgoingMessageSize", "5242880", sales), seq.stored("Template", "Qstorage", "2097152", sales)}},
            {edit([&](TemplateDlg *d) {
                 // The unit matters here as well, since 5242880 has to come back as 5 and MB.
                 return QList<SectionSequence::Step>{
                     {SectionSequence::call("look", [] {}), {}, {},
                      quota(d, "2", "MB") << ownSize(d, true, "5") << SectionSequence::shows(d->m_cboMaxSize, "MB")},
                 };
             }),
             {}},
            {seq.apply(), {}},
        });
    }

    // A template added and another edited, the edit refused after the
    // insert ran; Reset: the list shows the added template as the server
    // holds it, and an edit of it is an update, not a second insert.
    void insertRanThenRefusedThenReset()
    {
        // The pattern matches updates, so the insert of Interns runs and the update of Standard is
        // refused. Reset must then treat the two differently: Interns stays because the server has
        // it, and Standard returns to its old description. If Interns were still held as newly
        // added, its next edit would go out as a second insert.
        SectionSequence seq(s, QStringLiteral("User Templates"), QStringLiteral("insert ran, rest refused, Reset"));
        seq.run({
            {inDialog(seq, QString(),
                      [&](TemplateDlg *d) {
                          return QList<SectionSequence::Step>{{seq.typed(d->m_edName, "Interns"), {}},
                                                              {seq.typed(d->m_edDescription, "new"), {}},
                                                              {seq.press(d->m_btnOK), {}}};
                      }),
             {}},
            {describe(seq, QStringLiteral("Standard"), QStringLiteral("south")), {}},
            {seq.refuseNext(QStringLiteral("^update Template"), 203), {}},
            {seq.apply(), {insertPlain("Interns", ", Description='new'"), update("Description='south'", "Standard")},
             {"Error: database table duplicate key"}, {seq.holdsRow("Template", "Interns", true)}},
            {seq.reset(), {}, {},
             {listed("Interns", "new"), listed("Standard", "Default settings for new users"), SectionSequence::pending(false)}},
            {seq.apply(), {}},
            {describe(seq, QStringLiteral("Interns"), QStringLiteral("newer")), {}},
            {seq.apply(), {update("Description='newer'", "Interns")}, {},
             {seq.stored("Template", "Description", "newer", "Interns"), seq.rowCount("Template", 4)}},
            // Removed, it is deleted on the server.
            {remove(QStringLiteral("Interns")), {}},
            {seq.apply(), {"delete from Template where Tempname='Interns'"}, {}, {seq.holdsRow("Template", "Interns", false)}},
        });
    }

    // An Apply refused part-way, then Reset (and a refresh), then Apply: the
    // list shows what the server holds and nothing that ran is sent again.
    void refusedPartWayThenReset()
    {
        SectionSequence seq(s, QStringLiteral("User Templates"), QStringLiteral("refused part-way, Reset, Apply"));
        // Both statements are kept in variables because each is expected word for word, and the
        // one for Standard twice: first refused, then sent again once the change is made anew.
        const QString salesUpdate = update("Description='north'", "Sales");
        const QString standardUpdate = update("Description='south'", "Standard");
        // The pattern lets the Sales update through and stops the one for Standard. Reset and the
        // refresh must agree afterwards: Sales shows north, which the server took, and Standard
        // its old text. The Apply that follows sends nothing, as the refused change was dropped by
        // Reset and not kept for another try.
        seq.run({
            {describe(seq, QStringLiteral("Sales"), QStringLiteral("north")), {}},
            {describe(seq, QStringLiteral("Standard"), QStringLiteral("south")), {}},
            {seq.refuseNext(QStringLiteral("^update Template .*Standard"), 203), {}},
            {seq.apply(), {salesUpdate, standardUpdate}, {"Error: database table duplicate key"},
             {seq.stored("Template", "Description", "north", "Sales"),
              seq.stored("Template", "Description", "Default settings for new users", "Standard")}},
            {seq.reset(), {}, {},
             {listed("Sales", "north"), listed("Standard", "Default settings for new users"), SectionSequence::pending(false)}},
            {SectionSequence::refresh(wnd), {}, {},
             {listed("Sales", "north"), listed("Standard", "Default settings for new users"), SectionSequence::pending(false)}},
            {seq.apply(), {}, {}, {seq.stored("Template", "Description", "north", "Sales")}},
            // The refused change made again.
            {describe(seq, QStringLiteral("Standard"), QStringLiteral("south")), {}},
            {seq.apply(), {standardUpdate}, {},
             {seq.stored("Template", "Description", "south", "Standard"), seq.stored("Template", "Description", "north", "Sales")}},
        });
    }
};

// Placed inside the namespace, so the class name needs no qualifier. The moc output is included
// after the namespace closes: a class with Q_OBJECT in a .cpp file needs it there, and moc's code
// names the namespace itself.
VARDO_TEST_MAIN(TestTemplateSequences)
} // namespace tst_templatesequences
#include "tst_templatesequences.moc"
