/*
 * Plays whole sessions in the mailing list section of the admin console and compares, step by
 * step, what is sent, what messages appear and what the lists, dialogs and server then hold. A
 * test slot builds a SectionSequence and runs a table of steps; a step is an action, the
 * statements expected from it, the messages expected, and the checks made afterwards. Actions that
 * open the edit dialog or the wizard carry a nested table, run by a callback while that window is
 * open. Both levels share the fixture s and the window wnd, which init sets before a slot and
 * cleanup clears. Changes made in the dialogs gather unsent until an Apply step, so that is where
 * the tables list statements.
 */
#include "TestMain.h"

#include "MailingListsConsole.h"
#include "SectionSequence.h"

#include <QAbstractButton>
#include <QWizard>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_mailinglistsequences {

// Mailing Lists used as in a working day: several actions in one session
// through the dialog and the wizard, each checked for what reached the
// server (the list rows and the member and archive procedures) and what
// the list and the dialogs show.
class TestMailingListSequences : public QObject
{
    Q_OBJECT

    MailingListsConsole s;
    // Set by init and null again after cleanup. The actions and checks below capture this and read
    // wnd when they run, not when the table is built, so they must run between those two calls.
    MailingListWnd *wnd = nullptr;

    // Gives the expected text of an update to a list of example.com. The set part is pasted in as
    // it stands, so the caller supplies the quotes, the commas and the column order, as in
    // "Description='kept', SenderHide='1'". The domain is fixed: a test on another domain writes
    // its statement out in full, as memberAgainAndTwoDomains does.
    static QString update(const QString &set, const QString &list)
    {
        // Passing both strings to one arg call replaces the markers in a single pass, so a percent
        // sign and digit inside the set text would not be taken for a marker.
        return QStringLiteral("update MailingList set %1 where Name='%2' and Domain='example.com'").arg(set, list);
    }
    static QString memberAdd(const QString &list, const QString &email, const QString &kind, const QString &name)
    {
        return QStringLiteral("select MListAdd(\"%1\",\"example.com\",\"%2\",\"%3\",\"%4\")").arg(list, email, kind, name);
    }
    // The counterpart for taking an entry out. It has no name argument: the list, the address and
    // the kind are enough to identify the entry.
    static QString memberDel(const QString &list, const QString &email, const QString &kind)
    {
        return QStringLiteral("select MListDel(\"%1\",\"example.com\",\"%2\",\"%3\")").arg(list, email, kind);
    }

    // The list's dialog through Edit, loaded, its steps run inside it; left
    // open, it is cancelled.
    SectionSequence::Action inDialog(SectionSequence &seq, const QString &list,
                                     std::function<QList<SectionSequence::Step>(MailingListDlg *)> steps)
    {
        // The list name and the steps are copied into the action because it runs after this method
        // has returned. seq is held by reference: the nested table runs on the same sequence
        // object as the outer one, which therefore has to outlive the action.
        return SectionSequence::call(QStringLiteral("Edit ") + list, [this, &seq, list, steps] {
            // Earlier steps may have opened dialogs already, so the count is compared with its
            // value at this point and not with 1.
            const int before = s.dialogs;
            // The callback is set before edit is called because the dialog is worked and closed
            // inside that call; once edit returns, the callback is taken away again.
            s.dialog = [&seq, steps](MailingListDlg *d) {
                // Tested before steps(d) is called, so no step reads or changes a dialog that has
                // not loaded. A failing QVERIFY returns from this lambda alone, not from the test
                // slot.
                QVERIFY(MailingListsConsole::loaded(d));
                // The nested table is built here and not with the outer one because its steps need
                // pointers to the widgets of d, which exist only once the dialog does.
                seq.run(steps(d));
                // After an accepted OK the dialog is already hidden and needs nothing more. A
                // table that just looks, such as the last one in
                // addedThenEditedRemovedThenAddedAgain, leaves it open, and Cancel then closes it
                // without handing over a change.
                if (d->isVisible())
                    d->m_btnCancel->click();
            };
            MailingListsConsole::edit(wnd, list);
            // Cleared so that a dialog opened by a later step cannot run these steps on its own
            // widgets.
            s.dialog = nullptr;
            // Proves that Edit opened exactly one dialog. Had none opened, the nested steps would
            // never have run, and their checks would be missing without any sign of it.
            QCOMPARE(s.dialogs, before + 1);
        });
    }
    // Changes the description alone and accepts the dialog. The typed text replaces what the field
    // held: "second" typed over "first" is expected to reach the server as Description='second',
    // and an empty string clears the field. Both nested steps expect no statement, since OK only
    // records the change for the next Apply.
    SectionSequence::Action describe(SectionSequence &seq, const QString &list, const QString &text)
    {
        return inDialog(seq, list, [&seq, text](MailingListDlg *d) {
            return QList<SectionSequence::Step>{{seq.typed(d->m_edDescription, text), {}},
                                                {seq.press(d->m_btnOK), {}}};
        });
    }
    // The wizard through Add, its steps run inside it; left open, it is
    // cancelled.
    SectionSequence::Action inWizard(SectionSequence &seq,
                                     std::function<QList<SectionSequence::Step>(MailingListWiz *)> steps)
    {
        // Works as inDialog does, with the Add button in place of Edit and the wizard callback in
        // place of the dialog one. Nothing is waited for here, as a new list has no stored entries
        // to load.
        return SectionSequence::call(QStringLiteral("Add"), [this, &seq, steps] {
            const int before = s.wizards;
            s.wizard = [&seq, steps](MailingListWiz *w) {
                seq.run(steps(w));
                // A wizard that finished is hidden by now. One left part-way is rejected, so no
                // list is added and the click on Add below can return.
                if (w->isVisible())
                    w->reject();
            };
            wnd->m_btnAdd->click();
            s.wizard = nullptr;
            // As with the dialog, an Add that opened nothing would skip the nested table unnoticed
            // without this comparison.
            QCOMPARE(s.wizards, before + 1);
        });
    }
    // Clicks the real button instead of calling the wizard's own next(), so a disabled button
    // stays without effect, as for a user. A refused Next leaves the page as it was; the action
    // does not test for that, and a step where it matters adds onPage.
    static SectionSequence::Action next(QWizard *w)
    {
        return SectionSequence::call("Next", [w] { w->button(QWizard::NextButton)->click(); });
    }
    static SectionSequence::Action back(QWizard *w)
    {
        return SectionSequence::call("Back", [w] { w->button(QWizard::BackButton)->click(); });
    }
    // Finish may be refused too. The wizard then stays open and, for a bad name, returns to its
    // first page, so a step using this states with open which outcome it expects.
    static SectionSequence::Action finish(QWizard *w)
    {
        return SectionSequence::call("Finish", [w] { w->button(QWizard::FinishButton)->click(); });
    }
    // The address dialog answered with the address and the name.
    SectionSequence::Action addEntry(QAbstractButton *add, const QString &email, const QString &name)
    {
        // The button decides where the entry goes: the same action serves members and moderators,
        // in the dialog as well as in the wizard.
        return SectionSequence::call(QStringLiteral("add %1").arg(email), [this, add, email, name] {
            // The answer must be in place before the click, because the address dialog is asked
            // for during it. Assigning the whole list, instead of appending, leaves exactly one
            // answer waiting.
            s.addresses = {{email, name}};
            add->click();
            // The answer is used up when the address dialog takes it. One still waiting means that
            // the dialog never opened and nothing was added.
            QVERIFY(s.addresses.isEmpty());
        });
    }
    static SectionSequence::Action removeEntry(QTreeWidget *list, QAbstractButton *remove, const QString &email)
    {
        // Selects the entry by its address and clicks the given Remove button. It serves the
        // members and the archive readers alike, as both the list and the button are passed in.
        return SectionSequence::call(QStringLiteral("remove %1").arg(email), [list, remove, email] {
            MailingListsConsole::selectEntry(list, email);
            // An address that is not in the list would leave nothing selected. Failing here names
            // the cause at once, where otherwise only a statement missing at the next Apply would
            // show it.
            QVERIFY(!list->selectedItems().isEmpty());
            remove->click();
        });
    }
    SectionSequence::Action removeList(const QString &list)
    {
        // Takes the list out of the window's view at once, while the server keeps it until Apply.
        // The action does not test whether the list was found; the steps that use it check the
        // remaining names with listed.
        return SectionSequence::call(QStringLiteral("remove ") + list, [this, list] {
            MailingListsConsole::select(wnd, list);
            wnd->m_btnRemove->click();
        });
    }

    // What the list, the dialogs and the server show.
    SectionSequence::Check listed(const QStringList &names) const
    {
        // As in the other checks below, an empty string means satisfied and any other text
        // describes the mismatch. The names are compared in the order shown, without sorting, so
        // the expected ones must be given that way: crew, news.letter, support-staff, team.
        return [this, names] {
            const QStringList is = MailingListsConsole::names(wnd);
            return is == names ? QString()
                               : QStringLiteral("the list shows [%1], expected [%2]")
                                     .arg(is.join(QStringLiteral(", ")), names.join(QStringLiteral(", ")));
        };
    }
    SectionSequence::Check column(const QString &list, const QString &column, const QString &expected) const
    {
        return [this, list, column, expected] {
            const QString is = s.listColumn(list, column);
            return is == expected ? QString()
                                  : QStringLiteral("the server holds %1.%2 \"%3\", expected \"%4\"")
                                        .arg(list, column, is, expected);
        };
    }
    SectionSequence::Check onServer(const QString &list, const QString &kind, const QStringList &expected) const
    {
        return [this, list, kind, expected] {
            const QStringList is = s.membersOnServer(list, kind);
            QStringList sorted = expected;
            sorted.sort();
            return is == sorted ? QString()
                                  : QStringLiteral("the server holds the %1 of %2 [%3], expected [%4]")
                                        .arg(kind, list, is.join(QStringLiteral(", ")), expected.join(QStringLiteral(", ")));
        };
    }
    static SectionSequence::Check shows(QTreeWidget *list, const QStringList &expected)
    {
        // The same comparison for an entry list on screen, with entries in the same form as in
        // onServer. One expected list, such as teamMembers, can therefore be held against both the
        // dialog and the server. The object name in the message tells members from moderators.
        return [list, expected] {
            const QStringList is = MailingListsConsole::cells(list);
            QStringList sorted = expected;
            sorted.sort();
            return is == sorted ? QString()
                                  : QStringLiteral("%1 shows [%2], expected [%3]")
                                        .arg(list->objectName(), is.join(QStringLiteral(", ")), expected.join(QStringLiteral(", ")));
        };
    }
    static SectionSequence::Check onPage(QWizard *w, QWizardPage *page)
    {
        // Pages are compared by pointer, and their object names serve the message only. A wizard
        // without a current page gives an empty name there instead of a null access.
        return [w, page] {
            return w->currentPage() == page ? QString()
                                            : QStringLiteral("the wizard shows %1, expected %2")
                                                  .arg(w->currentPage() ? w->currentPage()->objectName() : QString(),
                                                       page->objectName());
        };
    }
    static SectionSequence::Check commentLength(MailingListWiz *w, qsizetype expected)
    {
        // Compares the length and not the text, so a mismatch on the 1024 characters used in
        // wizardRefusedThenCorrected is reported as two numbers.
        return [w, expected] {
            const qsizetype is = w->m_edtComment->toPlainText().size();
            return is == expected ? QString()
                                  : QStringLiteral("the welcome text holds %1 characters, expected %2").arg(is).arg(expected);
        };
    }
    static SectionSequence::Check tab(MailingListDlg *d, int expected)
    {
        // The index counts from 0, so 3 is the fourth page. That is where the dialog is expected
        // to be after either refusal of the reply-to settings.
        return [d, expected] {
            return d->m_tabs->currentIndex() == expected
                       ? QString()
                       : QStringLiteral("the dialog shows page %1, expected %2").arg(d->m_tabs->currentIndex()).arg(expected);
        };
    }
    static SectionSequence::Check open(QWidget *d, bool expected)
    {
        // Tells an accepted OK or Finish from a refused one. It reads the window after it may have
        // closed, so it belongs in the nested table, which runs while the window object still
        // exists.
        return [d, expected] {
            return d->isVisible() == expected ? QString()
                                              : expected ? QStringLiteral("the dialog closed")
                                                         : QStringLiteral("the dialog stayed open");
        };
    }

    // The sample team list's members and moderators as the server holds them.
    static inline const QStringList teamMembers{
        "ann@example.com|Ann Miller",         "hkoch@example.com|HANNAH KOCH",
        "joanna@example.com|Joanna Berg",     "john@example.com|John Smith",
        "old.account@example.com|Former Employee"};

    // A list added through the wizard with its name, the moderator
    // boss@example.com and one member.
    SectionSequence::Action addByWizard(SectionSequence &seq, const QString &name, const QString &member)
    {
        // Walks the wizard from its first page to Finish without a refusal. The name and member
        // are copied into the lambda because the wizard opens long after this method has returned.
        return inWizard(seq, [&seq, this, name, member](MailingListWiz *w) {
            QList<SectionSequence::Step> steps{{seq.typed(w->m_edName, name), {}}};
            // Four times Next leads from the name through the welcome text, the subscription page
            // and one more to the moderators. A page added to or taken from the wizard before that
            // point changes this number.
            for (int i = 0; i < 4; ++i)
                steps.append({next(w), {}});
            // The moderator is entered on this page and the member on the next one. Apply
            // nevertheless sends the members before the moderators, so the expected statements do
            // not follow the order of entry.
            steps.append({addEntry(w->m_btnAddModerator, "boss@example.com", "Boss"), {}});
            steps.append({next(w), {}});
            // The member gets no name, which the tables expect as an empty last argument of
            // MListAdd and as an entry ending in a bar.
            steps.append({addEntry(w->m_btnAddMember, member, QString()), {}});
            steps.append({next(w), {}});
            // Finish expects no statement and no message, only the wizard closed: the new list
            // waits for Apply like any other change.
            steps.append({finish(w), {}, {}, {open(w, false)}});
            return steps;
        });
    }

private slots:
    void initTestCase()
    {
        QVERIFY(s.start());
        // These procedures are called through select, as plain reads are, so the word select does
        // not show that a statement changes something; their names do. The word boundary and the
        // opening bracket tie the pattern to whole names, so MListAdd( matches while a longer name
        // that merely begins with MListAdd does not.
        s.changingCalls = QRegularExpression(QStringLiteral("\\b(MListAdd|MListChange|MListDel|FolderSetAcl)\\("));
    }
    // The simulator is started once in initTestCase and serves all the slots, so it is dropped
    // here and not in cleanup.
    void cleanupTestCase() { s.sim.reset(); }
    void init()
    {
        // The tables count on the sample lists news.letter, support-staff and team, with team's
        // description and members as given above. The preparation therefore runs before each slot,
        // and before the window opens and reads the lists.
        s.prepare();
        wnd = s.open();
        QVERIFY(wnd);
        // Opening the window may itself send statements. They are dropped here, so the first step
        // of a slot is measured by its own statements alone.
        s.sim->clearStatements();
    }
    void cleanup()
    {
        // Cleared before the fixture cleans up, so nothing can reach the window through this
        // pointer afterwards.
        wnd = nullptr;
        s.cleanup();
    }

    // The description edited, Applied, edited again (a new text, back to
    // the text shown at fill time, cleared), each Applied; a member added,
    // Applied, then removed again, Applied.
    void editedAgain()
    {
        // After an Apply, the applied text must become the one that later edits are compared with.
        // "Everybody at the office" is the description loaded at the start: measured against that,
        // typing it again over "second" would look like no change and send nothing, while the
        // server would keep "second". The last edit checks that an empty text is sent as
        // Description='' and not passed over.
        SectionSequence seq(s, QStringLiteral("Mailing Lists"), QStringLiteral("edited again"));
        seq.run({
            {describe(seq, "team", "first"), {}, {}, {SectionSequence::pending(true)}},
            {seq.apply(), {update("Description='first'", "team")}, {},
             {column("team", "Description", "first"), SectionSequence::pending(false)}},
            {describe(seq, "team", "second"), {}},
            {seq.apply(), {update("Description='second'", "team")}, {}, {column("team", "Description", "second")}},
            {describe(seq, "team", "Everybody at the office"), {}},
            {seq.apply(), {update("Description='Everybody at the office'", "team")}, {},
             {column("team", "Description", "Everybody at the office")}},
            {describe(seq, "team", QString()), {}},
            {seq.apply(), {update("Description=''", "team")}, {}, {column("team", "Description", "")}},
            {inDialog(seq, "team",
                      [&](MailingListDlg *d) {
                          // Adds one member to the five loaded ones. The following Apply expects a
                          // single MListAdd: neither the old members nor the description, cleared
                          // and applied before, may be sent again.
                          return QList<SectionSequence::Step>{
                              {addEntry(d->m_btnAddMember, "new@example.net", "New"), {}},
                              {seq.press(d->m_btnOK), {}},
                          };
                      }),
             {}},
            {seq.apply(), {memberAdd("team", "new@example.net", "members", "New")}, {},
             {onServer("team", "members", QStringList(teamMembers) << "new@example.net|New")}},
            // Opened again: the member added shows; removed, it alone goes.
            {inDialog(seq, "team",
                      [&](MailingListDlg *d) {
                          // The look action does nothing and is there to carry a check before the
                          // first change. The expected list is built from a copy because
                          // teamMembers is const and shared by the slots. The removal then has to
                          // name the new address alone, and the closing Apply without statements
                          // shows that nothing was left waiting.
                          return QList<SectionSequence::Step>{
                              {SectionSequence::call("look", [] {}), {}, {},
                               {shows(d->m_lvMembers, QStringList(teamMembers) << "new@example.net|New")}},
                              {removeEntry(d->m_lvMembers, d->m_btnRemoveMember, "new@example.net"), {}},
                              {seq.press(d->m_btnOK), {}},
                          };
                      }),
             {}},
            {seq.apply(), {memberDel("team", "new@example.net", "members")}, {},
             {onServer("team", "members", teamMembers), column("team", "Description", "")}},
            {seq.apply(), {}},
        });
    }

    // The archive readers changed, Applied, changed back and again, each
    // Applied: each Apply sends that Apply's grant or withdrawal alone.
    void archiveReadersAgain()
    {
        SectionSequence seq(s, QStringLiteral("Mailing Lists"), QStringLiteral("archive readers again"));
        // Gives the expected access call on the archive folder of team. A grant is "+lr" with "1"
        // and a withdrawal "-lr" with "0", so acl("anyone", false) ends in "anyone", "-lr", "0").
        const auto acl = [](const QString &user, bool grant) {
            return QStringLiteral("select FolderSetAcl(\"#lists/example.com/team/archive\", \"%1\", \"%2\", \"%3\")")
                .arg(user, grant ? QStringLiteral("+lr") : QStringLiteral("-lr"), grant ? QStringLiteral("1") : QStringLiteral("0"));
        };
        // Unlike onServer, this compares the readers without sorting either side, so the expected
        // ones must be given in the server's order: [Sales] first, then the others by name.
        const auto readers = [this](const QStringList &expected) -> SectionSequence::Check {
            return [this, expected] {
                const QStringList is = s.readersOnServer(QStringLiteral("team"));
                return is == expected ? QString()
                                      : QStringLiteral("the archive readers on the server are [%1], expected [%2]")
                                            .arg(is.join(QStringLiteral(", ")), expected.join(QStringLiteral(", ")));
            };
        };
        // The inner lambda copies on, because that parameter is gone once this lambda returns,
        // while the dialog's steps run later. seq may be held by reference, as it lives until the
        // whole table has run.
        const auto anyone = [&](bool on) {
            return inDialog(seq, "team", [&seq, on](MailingListDlg *d) {
                return QList<SectionSequence::Step>{{seq.tick(d->m_chkAllowAnyone, on), {}}, {seq.press(d->m_btnOK), {}}};
            });
        };
        // The readers at the start. Withdrawing "anyone" must take out that one entry and leave
        // the other three with their rights as they are; granting it again must restore exactly
        // this list.
        const QStringList sample{"[Sales]|lrs", "anyone|lr", "john@example.com|lr", "peter@example.com|l"};
        seq.run({
            {anyone(false), {}, {}, {SectionSequence::pending(true)}},
            {seq.apply(), {acl("anyone", false)}, {}, {readers({"[Sales]|lrs", "john@example.com|lr", "peter@example.com|l"})}},
            {anyone(true), {}},
            {seq.apply(), {acl("anyone", true)}, {}, {readers(sample)}},
            {anyone(false), {}},
            {seq.apply(), {acl("anyone", false)}, {}, {readers({"[Sales]|lrs", "john@example.com|lr", "peter@example.com|l"})}},
            // A reader added, Applied, then taken out again, Applied.
            {inDialog(seq, "team",
                      [&](MailingListDlg *d) {
                          // Calls addUser on the dialog directly, so no address dialog is answered
                          // here. The new reader is expected to get the same "lr" rights as
                          // "anyone".
                          return QList<SectionSequence::Step>{
                              {SectionSequence::call("add the reader mary", [d] { d->addUser(QStringLiteral("mary@example.com")); }), {}},
                              {seq.press(d->m_btnOK), {}},
                          };
                      }),
             {}},
            {seq.apply(), {acl("mary@example.com", true)}, {},
             {readers({"[Sales]|lrs", "john@example.com|lr", "mary@example.com|lr", "peter@example.com|l"})}},
            {inDialog(seq, "team",
                      [&](MailingListDlg *d) {
                          // This reader was stored by the previous Apply, so taking it out must
                          // send one withdrawal. Had the dialog forgotten that Apply, the removal
                          // would look like an unsent addition undone and nothing would go out.
                          return QList<SectionSequence::Step>{
                              {removeEntry(d->m_lvUsers, d->m_btnRemoveUser, "mary@example.com"), {}},
                              {seq.press(d->m_btnOK), {}},
                          };
                      }),
             {}},
            {seq.apply(), {acl("mary@example.com", false)}, {},
             {readers({"[Sales]|lrs", "john@example.com|lr", "peter@example.com|l"})}},
            {seq.apply(), {}},
        });
    }

    // The reply-to changed, Applied, changed again (another kind, then an
    // address refused for its format and corrected), each Applied; the
    // dialog opened again shows what was applied.
    void replyToAppliedAgain()
    {
        SectionSequence seq(s, QStringLiteral("Mailing Lists"), QStringLiteral("reply-to applied again"));
        // The message is matched with its markup, so a change to the dialog's wording or tags has
        // to be repeated here.
        const QString format = QStringLiteral(
            "<nobr>The email address should be specified in a correct format.</nobr><nobr><br>Do you want to correct "
            "the problem?</nobr>");
        // Runs the given steps in the dialog of team and adds the closing OK where they do not
        // bring their own. The steps are copied for the inner lambda, since this parameter ends
        // with the call while the dialog opens later.
        const auto edit = [&](std::function<QList<SectionSequence::Step>(MailingListDlg *)> steps) {
            return inDialog(seq, "team", [steps, &seq](MailingListDlg *d) {
                QList<SectionSequence::Step> all = steps(d);
                // The action's name tells whether the table already ends with OK. The first two
                // edits end by typing or choosing, so OK is added; the third ends with its own OK,
                // and a second press would go to a closed dialog. last() needs at least one step,
                // so an empty table must not be passed.
                if (all.last().action.name != QLatin1String("press m_btnOK"))
                    all.append({seq.press(d->m_btnOK), {}});
                return all;
            });
        };
        seq.run({
            {edit([&](MailingListDlg *d) {
                 // Choosing "Other address" has to bring up the address field. isHidden asks
                 // whether the field itself was hidden, whereas isVisible would also be false for
                 // a shown field on a page that is not in front.
                 return QList<SectionSequence::Step>{
                     {seq.choose(d->m_cboReplyTo, "Other address"), {}, {}, {[d] { return d->m_edAddress->isHidden() ? QStringLiteral("the address field is hidden") : QString(); }}},
                     {seq.typed(d->m_edAddress, "replies@example.com"), {}},
                 };
             }),
             {}},
            {seq.apply(), {update("ReplyToType='2', ReplyToEmail='replies@example.com'", "team")}, {},
             {column("team", "ReplyToType", "2"), column("team", "ReplyToEmail", "replies@example.com")}},
            {edit([&](MailingListDlg *d) {
                 // Checks that the applied kind and address were loaded again, then changes the
                 // kind only. The following Apply must send ReplyToType='4' alone: the address no
                 // longer matters for that kind and is not sent with it.
                 return QList<SectionSequence::Step>{
                     {SectionSequence::call("look", [] {}), {}, {},
                      {SectionSequence::shows(d->m_cboReplyTo, "Other address"),
                       SectionSequence::text(d->m_edAddress, "replies@example.com")}},
                     {seq.choose(d->m_cboReplyTo, "Sender + this list"), {}},
                 };
             }),
             {}},
            {seq.apply(), {update("ReplyToType='4'", "team")}, {}, {column("team", "ReplyToType", "4")}},
            {edit([&](MailingListDlg *d) {
                 return QList<SectionSequence::Step>{
                     {SectionSequence::call("look", [] {}), {}, {},
                      {SectionSequence::shows(d->m_cboReplyTo, "Sender + this list")}},
                     {seq.choose(d->m_cboReplyTo, "Other address"), {}},
                     {seq.typed(d->m_edAddress, "desk"), {}},
                     {seq.answer(QMessageBox::Yes), {}},
                     {seq.press(d->m_btnOK), {}, {format},
                      {open(d, true), tab(d, 3), SectionSequence::text(d->m_edAddress, "desk")}},
                     {seq.typed(d->m_edAddress, "desk@example.com"), {}},
                     {seq.press(d->m_btnOK), {}, {}, {open(d, false)}},
                 };
             }),
             {}},
            {seq.apply(), {update("ReplyToType='2', ReplyToEmail='desk@example.com'", "team")}, {},
             {column("team", "ReplyToType", "2"), column("team", "ReplyToEmail", "desk@example.com")}},
            {seq.apply(), {}},
        });
    }

    // Edit, Reset, Apply: nothing is sent and the dialog shows what the
    // server holds; then another field alone.
    void resetThenAnotherField()
    {
        // Reset has to drop three different kinds of waiting change: a column value, a removed
        // member and a removed list. The Apply straight after it expects no statement, and the
        // server checks confirm that team still has its description and all five members.
        SectionSequence seq(s, QStringLiteral("Mailing Lists"), QStringLiteral("Reset, then another field"));
        seq.run({
            {inDialog(seq, "team",
                      [&](MailingListDlg *d) {
                          // These changes are accepted with OK but never applied. The removal of
                          // news.letter after them gives Reset something to restore in the
                          // window's own list as well.
                          return QList<SectionSequence::Step>{
                              {seq.typed(d->m_edDescription, "changed"), {}},
                              {removeEntry(d->m_lvMembers, d->m_btnRemoveMember, "ann@example.com"), {}},
                              {seq.press(d->m_btnOK), {}},
                          };
                      }),
             {}},
            {removeList("news.letter"), {}, {}, {listed({"support-staff", "team"})}},
            {seq.reset(), {}, {}, {listed({"news.letter", "support-staff", "team"}), SectionSequence::pending(false)}},
            {seq.apply(), {}, {}, {column("team", "Description", "Everybody at the office"), onServer("team", "members", teamMembers)}},
            {inDialog(seq, "team",
                      [&](MailingListDlg *d) {
                          return QList<SectionSequence::Step>{
                              {SectionSequence::call("look", [] {}), {}, {},
                               {SectionSequence::text(d->m_edDescription, "Everybody at the office"),
                                shows(d->m_lvMembers, teamMembers)}},
                              {seq.typed(d->m_edPrefix, "[office]"), {}},
                              {seq.press(d->m_btnOK), {}},
                          };
                      }),
             {}},
            {seq.apply(), {update("SubjectPrefix='[office]'", "team")}, {},
             {column("team", "SubjectPrefix", "[office]"), column("team", "Description", "Everybody at the office"),
              onServer("team", "members", teamMembers)}},
            {seq.apply(), {}},
        });
    }

    // OK refused (a hidden sender with replies to the sender), corrected,
    // OK, Apply: the description and the member entered before the
    // refusal are kept.
    void refusedDialogThenCorrected()
    {
        SectionSequence seq(s, QStringLiteral("Mailing Lists"), QStringLiteral("refused list dialog, corrected"));
        const QString senseless = QStringLiteral(
            "<nobr>Your settings \"Reply-To: Sender\" together with \"Hide sender's address...\" doesn't make "
            "sense.<br>Change the settings.</nobr>");
        // The Apply sends one update with both changed columns, then the member. ReplyToType is
        // missing from it because "This list", chosen as the correction, is the value already
        // stored: the server holds 1 before and after.
        seq.run({
            {inDialog(seq, "team",
                      [&](MailingListDlg *d) {
                          // The conflict lies between two fields, the hidden sender and replies to
                          // the sender, so it is found at OK and not while they are set. A refused
                          // OK must leave nothing pending, as the values count as changes only
                          // once the dialog is accepted; the outer step checks that they are
                          // pending after the second OK.
                          return QList<SectionSequence::Step>{
                              {seq.typed(d->m_edDescription, "kept"), {}},
                              {addEntry(d->m_btnAddMember, "new@example.net", "New"), {}},
                              {seq.tick(d->m_chkHideSender, true), {}},
                              {seq.choose(d->m_cboReplyTo, "Sender"), {}},
                              {seq.press(d->m_btnOK), {}, {senseless},
                               {open(d, true), tab(d, 3), SectionSequence::text(d->m_edDescription, "kept"),
                                shows(d->m_lvMembers, QStringList(teamMembers) << "new@example.net|New"),
                                SectionSequence::ticked(d->m_chkHideSender, true), SectionSequence::pending(false)}},
                              {seq.choose(d->m_cboReplyTo, "This list"), {}},
                              {seq.press(d->m_btnOK), {}, {}, {open(d, false)}},
                          };
                      }),
             {}, {}, {SectionSequence::pending(true)}},
            {seq.apply(),
             {update("Description='kept', SenderHide='1'", "team"), memberAdd("team", "new@example.net", "members", "New")},
             {},
             {column("team", "Description", "kept"), column("team", "SenderHide", "1"), column("team", "ReplyToType", "1"),
              onServer("team", "members", QStringList(teamMembers) << "new@example.net|New"), SectionSequence::pending(false)}},
            {seq.apply(), {}},
        });
    }

    // The wizard: Next refused for a name in use, corrected, on and Back
    // again; Finish refused for a reserved name ending, corrected, Finish.
    // What was entered before each refusal is kept and reaches the server.
    void wizardRefusedThenCorrected()
    {
        SectionSequence seq(s, QStringLiteral("Mailing Lists"), QStringLiteral("refused wizard, corrected"));
        // The ending is refused at Finish only. Next on the first page lets "crew-owner" through,
        // so the user can fill in all the pages before being sent back.
        const QString reserved = QStringLiteral(
            "<nobr>The name of list you have specified is not permitted.<br>Try to change the part of the name after "
            "dash sign (-).</nobr>");
        // The one insert carries the corrected name with the description and welcome text entered
        // earlier; no statement may mention crew-owner, and the last checks confirm that it has no
        // row. The member goes out before the moderator, although the moderator was entered first.
        seq.run({
            {inWizard(seq,
                      [&](MailingListWiz *w) {
                          return QList<SectionSequence::Step>{
                              {seq.typed(w->m_edName, "TEAM"), {}},
                              {seq.typed(w->m_edDescription, "the crew"), {}},
                              {next(w), {}, {"This mailing list already exists."},
                               {onPage(w, w->m_pgGeneral), SectionSequence::text(w->m_edName, "TEAM"),
                                SectionSequence::text(w->m_edDescription, "the crew")}},
                              {seq.typed(w->m_edName, "crew-owner"), {}},
                              {next(w), {}, {}, {onPage(w, w->m_pgComment)}},
                              // Next refused on the second page, Back, on again: the texts stay.
                              {SectionSequence::call("a welcome text of 1024 characters",
                                                     [w] { w->m_edtComment->setPlainText(QString(1024, u'w')); }),
                               {}},
                              {next(w), {}, {"The comment length is limited to 1023 characters."},
                               {onPage(w, w->m_pgComment), commentLength(w, 1024)}},
                              {back(w), {}, {}, {onPage(w, w->m_pgGeneral), SectionSequence::text(w->m_edName, "crew-owner"),
                                                 SectionSequence::text(w->m_edDescription, "the crew")}},
                              {next(w), {}, {}, {onPage(w, w->m_pgComment), commentLength(w, 1024)}},
                              {SectionSequence::call("the welcome text shortened",
                                                     [w] { w->m_edtComment->setPlainText(QStringLiteral("Welcome")); }),
                               {}},
                              {next(w), {}, {}, {onPage(w, w->m_pgSubscription)}},
                              {next(w), {}},
                              {next(w), {}, {}, {onPage(w, w->m_pgModerators)}},
                              {addEntry(w->m_btnAddModerator, "boss@example.com", "Boss"), {}},
                              {next(w), {}},
                              {addEntry(w->m_btnAddMember, "m1@example.net", "One"), {}},
                              {next(w), {}, {}, {onPage(w, w->m_pgArchive)}},
                              {finish(w), {}, {reserved},
                               {open(w, true), onPage(w, w->m_pgGeneral), SectionSequence::text(w->m_edDescription, "the crew"),
                                shows(w->m_lvModerators, {"boss@example.com|Boss"}), shows(w->m_lvMembers, {"m1@example.net|One"})}},
                              {seq.typed(w->m_edName, "crew"), {}},
                              {next(w), {}, {}, {onPage(w, w->m_pgComment)}},
                              {next(w), {}},
                              {next(w), {}},
                              {next(w), {}},
                              {next(w), {}, {}, {shows(w->m_lvMembers, {"m1@example.net|One"})}},
                              {next(w), {}, {}, {onPage(w, w->m_pgArchive)}},
                              {finish(w), {}, {}, {open(w, false)}},
                          };
                      }),
             {}, {}, {listed({"crew", "news.letter", "support-staff", "team"}), SectionSequence::pending(true)}},
            {seq.apply(),
             {"insert MailingList set Name='crew', Domain='example.com', Description='the crew', Comment='Welcome', "
              "ModeLogin='0', "
              "ModeMemberPost='0', ModeNonmemPost='2', ModeModeratorPost='0', ModeratorPostRequestNotify='1', "
              "ModeratorSubscribeRequestNotify='1', SubscribeNotify='0', SenderHide='0', ErrorsToModerator='0', "
              "ReplyToType='1', EmptySubject='0', Language='en', Archive='0'",
              memberAdd("crew", "m1@example.net", "members", "One"), memberAdd("crew", "boss@example.com", "moderators", "Boss")},
             {},
             {column("crew", "Description", "the crew"), column("crew", "Comment", "Welcome"),
              column("crew-owner", "Name", "<none>"),
              onServer("crew", "members", {"m1@example.net|One"}), onServer("crew", "moderators", {"boss@example.com|Boss"}),
              SectionSequence::pending(false)}},
            {seq.apply(), {}},
        });
    }

    // A list added, Applied, then edited with another one; then one
    // removed, Applied, and added again under the same name.
    void addedThenEditedRemovedThenAddedAgain()
    {
        // A list is known under one name through four states here: new, stored, deleted and new
        // again. Each Apply has to choose its statement by the current state, so the second
        // creation must be an insert once more and not an update of the row just deleted.
        SectionSequence seq(s, QStringLiteral("Mailing Lists"), QStringLiteral("add, edit, remove, add again"));
        const auto add = [&](const QString &name, const QString &member) { return addByWizard(seq, name, member); };
        // The insert of a list added with a name only. Description and Comment are absent because
        // columns left empty in the wizard are not sent; the insert in wizardRefusedThenCorrected
        // has both.
        const auto insertOf = [](const QString &name) {
            return QStringLiteral("insert MailingList set Name='%1', Domain='example.com', ModeLogin='0', "
                                  "ModeMemberPost='0', ModeNonmemPost='2', ModeModeratorPost='0', "
                                  "ModeratorPostRequestNotify='1', ModeratorSubscribeRequestNotify='1', "
                                  "SubscribeNotify='0', SenderHide='0', ErrorsToModerator='0', ReplyToType='1', "
                                  "EmptySubject='0', Language='en', Archive='0'")
                .arg(name);
        };
        seq.run({
            {add("crew", "m1@example.net"), {}, {}, {listed({"crew", "news.letter", "support-staff", "team"})}},
            {seq.apply(),
             {insertOf("crew"), memberAdd("crew", "m1@example.net", "members", ""),
              memberAdd("crew", "boss@example.com", "moderators", "Boss")},
             {},
             {onServer("crew", "members", {"m1@example.net|"})}},
            // The new list and another edited, OK, Apply.
            {inDialog(seq, "crew",
                      [&](MailingListDlg *d) {
                          // The first look shows that the entries given in the wizard were stored
                          // and loaded again. One member is then added and another removed in the
                          // same dialog, so a single OK has to yield both an MListAdd and an
                          // MListDel.
                          return QList<SectionSequence::Step>{
                              {SectionSequence::call("look", [] {}), {}, {},
                               {shows(d->m_lvMembers, {"m1@example.net|"}), shows(d->m_lvModerators, {"boss@example.com|Boss"})}},
                              {seq.typed(d->m_edDescription, "crew list"), {}},
                              {addEntry(d->m_btnAddMember, "m2@example.net", "Two"), {}},
                              {removeEntry(d->m_lvMembers, d->m_btnRemoveMember, "m1@example.net"), {}},
                              {seq.press(d->m_btnOK), {}},
                          };
                      }),
             {}},
            {describe(seq, "team", "office"), {}},
            {seq.apply(),
             {memberDel("crew", "m1@example.net", "members"), update("Description='crew list'", "crew"),
              update("Description='office'", "team"), memberAdd("crew", "m2@example.net", "members", "Two")},
             {},
             {column("crew", "Description", "crew list"), column("team", "Description", "office"),
              onServer("crew", "members", {"m2@example.net|Two"})}},
            // Removed, Applied, added again under the same name.
            {removeList("crew"), {}, {}, {listed({"news.letter", "support-staff", "team"})}},
            {seq.apply(),
             {memberDel("crew", "m2@example.net", "members"), memberDel("crew", "boss@example.com", "moderators"),
              "delete from MailingList where Name='crew' and Domain='example.com'"},
             {},
             {column("crew", "Name", "<none>"), onServer("crew", "members", {}), onServer("crew", "moderators", {})}},
            {add("crew", "m3@example.net"), {}, {}, {listed({"crew", "news.letter", "support-staff", "team"})}},
            {seq.apply(),
             {insertOf("crew"), memberAdd("crew", "m3@example.net", "members", ""),
              memberAdd("crew", "boss@example.com", "moderators", "Boss")},
             {},
             {onServer("crew", "members", {"m3@example.net|"}), onServer("crew", "moderators", {"boss@example.com|Boss"}),
              SectionSequence::pending(false)}},
            // The list added again shows what the server holds.
            {inDialog(seq, "crew",
                      [&](MailingListDlg *d) {
                          return QList<SectionSequence::Step>{
                              {SectionSequence::call("look", [] {}), {}, {},
                               {shows(d->m_lvMembers, {"m3@example.net|"}), SectionSequence::text(d->m_edDescription, "")}},
                          };
                      }),
             {}},
            {seq.apply(), {}},
        });
    }

    // A list added by the wizard and edited before one Apply, a list
    // removed and its name taken again in the same Apply: the member
    // removals go first, then the list rows, then the additions.
    void twiceBeforeOneApply()
    {
        SectionSequence seq(s, QStringLiteral("Mailing Lists"), QStringLiteral("twice before one Apply"));
        const auto add = [&](const QString &name, const QString &member) { return addByWizard(seq, name, member); };
        // The optional part brings its own comma and blank, so it fits before ModeLogin. With an
        // empty description it vanishes entirely, as for both lists of this test.
        const auto insertOf = [](const QString &name, const QString &description) {
            return QStringLiteral("insert MailingList set Name='%1', Domain='example.com', %2ModeLogin='0', "
                                  "ModeMemberPost='0', ModeNonmemPost='2', ModeModeratorPost='0', "
                                  "ModeratorPostRequestNotify='1', ModeratorSubscribeRequestNotify='1', "
                                  "SubscribeNotify='0', SenderHide='0', ErrorsToModerator='0', ReplyToType='1', "
                                  "EmptySubject='0', Language='en', Archive='0'")
                .arg(name, description.isEmpty() ? QString() : QStringLiteral("Description='%1', ").arg(description));
        };
        // Changes to one list are sent as they were made and not merged: crew gets its insert and
        // then a separate update of the description. For news.letter the delete has to come before
        // the insert, since it selects by name and domain and would otherwise remove the new row.
        // The additions follow list by list, members before moderators, so those of crew precede
        // those of news.letter.
        seq.run({
            {add("crew", "m1@example.net"), {}},
            {inDialog(seq, "crew",
                      [&](MailingListDlg *d) {
                          return QList<SectionSequence::Step>{
                              {SectionSequence::call("look", [] {}), {}, {},
                               {shows(d->m_lvMembers, {"m1@example.net|"}), shows(d->m_lvModerators, {"boss@example.com|Boss"})}},
                              {seq.typed(d->m_edDescription, "crew list"), {}},
                              {addEntry(d->m_btnAddMember, "m2@example.net", "Two"), {}},
                              {seq.press(d->m_btnOK), {}},
                          };
                      }),
             {}},
            {inDialog(seq, "team",
                      [&](MailingListDlg *d) {
                          return QList<SectionSequence::Step>{
                              {removeEntry(d->m_lvMembers, d->m_btnRemoveMember, "ann@example.com"), {}},
                              {seq.press(d->m_btnOK), {}},
                          };
                      }),
             {}},
            {removeList("news.letter"), {}, {}, {listed({"crew", "support-staff", "team"})}},
            {add("news.letter", "m3@example.net"), {}, {}, {listed({"crew", "news.letter", "support-staff", "team"})}},
            {seq.apply(),
             {memberDel("team", "ann@example.com", "members"), insertOf("crew", QString()),
              update("Description='crew list'", "crew"), "delete from MailingList where Name='news.letter' and Domain='example.com'",
              insertOf("news.letter", QString()), memberAdd("crew", "m1@example.net", "members", ""),
              memberAdd("crew", "m2@example.net", "members", "Two"), memberAdd("crew", "boss@example.com", "moderators", "Boss"),
              memberAdd("news.letter", "m3@example.net", "members", ""),
              memberAdd("news.letter", "boss@example.com", "moderators", "Boss")},
             {},
             {column("crew", "Description", "crew list"), onServer("crew", "members", {"m1@example.net|", "m2@example.net|Two"}),
              onServer("news.letter", "members", {"m3@example.net|"}),
              onServer("news.letter", "moderators", {"boss@example.com|Boss"}), column("news.letter", "Description", ""),
              onServer("team", "members", QStringList(teamMembers).mid(1)), SectionSequence::pending(false)}},
            {seq.apply(), {}},
        });
    }

    // A member removed, Applied, added again, Applied, removed again,
    // Applied; then lists of two domains edited for one Apply.
    void memberAgainAndTwoDomains()
    {
        SectionSequence seq(s, QStringLiteral("Mailing Lists"), QStringLiteral("member again, two domains"));
        const auto removeAnn = [&] {
            return inDialog(seq, "team", [&](MailingListDlg *d) {
                return QList<SectionSequence::Step>{
                    {removeEntry(d->m_lvMembers, d->m_btnRemoveMember, "ann@example.com"), {}},
                    {seq.press(d->m_btnOK), {}},
                };
            });
        };
        const QStringList withoutAnn = QStringList(teamMembers).mid(1);
        seq.run({
            {removeAnn(), {}},
            {seq.apply(), {memberDel("team", "ann@example.com", "members")}, {}, {onServer("team", "members", withoutAnn)}},
            {inDialog(seq, "team",
                      [&](MailingListDlg *d) {
                          // The address comes back with another name, "Ann M." where the sample
                          // has "Ann Miller". The Apply must send the new name, which shows that
                          // the addition is not taken for an undoing of the removal applied
                          // before. Removing the member again then has to send a second MListDel.
                          return QList<SectionSequence::Step>{
                              {SectionSequence::call("look", [] {}), {}, {}, {shows(d->m_lvMembers, withoutAnn)}},
                              {addEntry(d->m_btnAddMember, "ann@example.com", "Ann M."), {}},
                              {seq.press(d->m_btnOK), {}},
                          };
                      }),
             {}},
            {seq.apply(), {memberAdd("team", "ann@example.com", "members", "Ann M.")}, {},
             {onServer("team", "members", QStringList(withoutAnn) << "ann@example.com|Ann M.")}},
            {removeAnn(), {}},
            {seq.apply(), {memberDel("team", "ann@example.com", "members")}, {}, {onServer("team", "members", withoutAnn)}},
            // Two domains, one Apply.
            {describe(seq, "team", "office"), {}},
            {SectionSequence::call("choose example.org",
                                   [this] { QVERIFY(MailingListsConsole::choose(wnd, QStringLiteral("example.org"))); }),
             {}, {}, {listed({"customers"})}},
            {inDialog(seq, "customers",
                      [&](MailingListDlg *d) {
                          // The window shows example.org by now, while the change to team in
                          // example.com is still waiting. Choosing another domain must not drop
                          // it: the one Apply sends both updates, each with its own domain, and
                          // then the moderator.
                          return QList<SectionSequence::Step>{
                              {seq.typed(d->m_edDescription, "clients"), {}},
                              {addEntry(d->m_btnAddModerator, "boss@example.org", "Boss"), {}},
                              {seq.press(d->m_btnOK), {}},
                          };
                      }),
             {}},
            {seq.apply(),
             {QStringLiteral("update MailingList set Description='office' where Name='team' and Domain='example.com'"),
              QStringLiteral("update MailingList set Description='clients' where Name='customers' and Domain='example.org'"),
              QStringLiteral("select MListAdd(\"customers\",\"example.org\",\"boss@example.org\",\"moderators\",\"Boss\")")},
             {},
             {column("team", "Description", "office"), column("customers", "Description", "clients"),
              onServer("team", "members", withoutAnn), SectionSequence::pending(false)}},
            {seq.apply(), {}},
        });
    }

    // A list added with a member and a moderator, an addition refused
    // after the list's insert ran; Reset: the list shows the new list as
    // the server holds it, and an edit of it is an update.
    void insertRanThenRefusedThenReset_data()
    {
        // The first column is the pattern of the statement to refuse, the second the additions
        // expected to be sent after the insert, the third the members left on the server. The
        // refused statement belongs in the second column too, because it was sent; it just had no
        // effect.
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QStringList>("members");
        // The member goes out first, so its refusal ends the Apply: the moderator's addition is
        // not sent and crew is left with no entries.
        QTest::newRow("the member refused")
            << "MListAdd.*members" << QStringList{memberAdd("crew", "m1@example.net", "members", "One")} << QStringList();
        // Here the member is stored before the moderator is refused, so both additions were sent
        // and one member remains.
        QTest::newRow("the moderator refused")
            << "MListAdd.*moderators"
            << QStringList{memberAdd("crew", "m1@example.net", "members", "One"),
                           memberAdd("crew", "boss@example.com", "moderators", "Boss")}
            << QStringList{"m1@example.net|One"};
    }
    void insertRanThenRefusedThenReset()
    {
        QFETCH(QString, refused);
        QFETCH(QStringList, sent);
        QFETCH(QStringList, members);
        // The name of the data row is part of the title, so a failure tells which of the two
        // refusals it belongs to.
        SectionSequence seq(s, QStringLiteral("Mailing Lists"),
                            QStringLiteral("insert ran, rest refused, Reset: ") + QTest::currentDataTag());
        // The insert ran before the refusal and is not taken back, so crew exists on the server
        // although the Apply failed. Reset has to read it from there: the list stays in the
        // window, nothing is pending and the next Apply sends nothing. A list still held as new
        // would be inserted a second time.
        seq.run({
            {inWizard(seq,
                      [&](MailingListWiz *w) {
                          // The same path through the wizard as in addByWizard, written out
                          // because the member has a name here, which the expected statements and
                          // the members column contain.
                          QList<SectionSequence::Step> steps{{seq.typed(w->m_edName, "crew"), {}}};
                          for (int i = 0; i < 4; ++i)
                              steps.append({next(w), {}});
                          steps.append({addEntry(w->m_btnAddModerator, "boss@example.com", "Boss"), {}});
                          steps.append({next(w), {}});
                          steps.append({addEntry(w->m_btnAddMember, "m1@example.net", "One"), {}});
                          steps.append({next(w), {}});
                          steps.append({finish(w), {}, {}, {open(w, false)}});
                          return steps;
                      }),
             {}},
            {seq.refuseNext(refused, 203), {}},
            {seq.apply(),
             QStringList{"insert MailingList set Name='crew', Domain='example.com', ModeLogin='0', ModeMemberPost='0', "
                         "ModeNonmemPost='2', ModeModeratorPost='0', ModeratorPostRequestNotify='1', "
                         "ModeratorSubscribeRequestNotify='1', SubscribeNotify='0', SenderHide='0', "
                         "ErrorsToModerator='0', ReplyToType='1', EmptySubject='0', Language='en', Archive='0'"}
                 + sent,
             {"Error: database table duplicate key"},
             {column("crew", "Name", "crew"), onServer("crew", "members", members), onServer("crew", "moderators", {})}},
            {seq.reset(), {}, {}, {listed({"crew", "news.letter", "support-staff", "team"}), SectionSequence::pending(false)}},
            {seq.apply(), {}},
            {inDialog(seq, "crew",
                      [&](MailingListDlg *d) {
                          // The dialog must show the entries that reached the server and no
                          // moderator, since Reset dropped the one refused or never sent. Editing
                          // the description now has to give an update, and the moderator entered
                          // again gets through because the refusal applied to one statement only.
                          return QList<SectionSequence::Step>{
                              {SectionSequence::call("look", [] {}), {}, {},
                               {shows(d->m_lvMembers, members), shows(d->m_lvModerators, {})}},
                              {seq.typed(d->m_edDescription, "crew list"), {}},
                              {addEntry(d->m_btnAddModerator, "boss@example.com", "Boss"), {}},
                              {seq.press(d->m_btnOK), {}},
                          };
                      }),
             {}},
            {seq.apply(),
             {update("Description='crew list'", "crew"), memberAdd("crew", "boss@example.com", "moderators", "Boss")}, {},
             {column("crew", "Description", "crew list"), onServer("crew", "moderators", {"boss@example.com|Boss"}),
              onServer("crew", "members", members)}},
        });
    }

    // An Apply refused part-way (the list row written, a member's addition
    // refused), then Reset, then Apply: the dialog shows what the server
    // holds and nothing that ran is sent again.
    void refusedPartWayThenReset()
    {
        SectionSequence seq(s, QStringLiteral("Mailing Lists"), QStringLiteral("refused part-way, Reset, Apply"));
        // Changes a column and an entry in one dialog, so the Apply has two statements and can be
        // stopped between them.
        const auto edit = [&] {
            return inDialog(seq, "team", [&](MailingListDlg *d) {
                return QList<SectionSequence::Step>{
                    {seq.typed(d->m_edDescription, "north"), {}},
                    {addEntry(d->m_btnAddMember, "new@example.net", "New"), {}},
                    {seq.press(d->m_btnOK), {}},
                };
            });
        };
        // The update runs first and stays in force when the addition after it is refused: the
        // server holds "north" but not the new member. After the Reset, neither a refresh nor
        // another Apply may bring anything back, so the update is not repeated and the refused
        // member is not sent unasked.
        seq.run({
            {edit(), {}},
            {seq.refuseNext(QStringLiteral("MListAdd"), 203), {}},
            {seq.apply(), {update("Description='north'", "team"), memberAdd("team", "new@example.net", "members", "New")},
             {"Error: database table duplicate key"},
             {column("team", "Description", "north"), onServer("team", "members", teamMembers)}},
            {seq.reset(), {}, {}, {SectionSequence::pending(false)}},
            {SectionSequence::refresh(wnd), {}, {},
             {listed({"news.letter", "support-staff", "team"}), SectionSequence::pending(false)}},
            {seq.apply(), {}},
            {inDialog(seq, "team",
                      [&](MailingListDlg *d) {
                          return QList<SectionSequence::Step>{
                              {SectionSequence::call("look", [] {}), {}, {},
                               {SectionSequence::text(d->m_edDescription, "north"), shows(d->m_lvMembers, teamMembers)}},
                          };
                      }),
             {}},
            // The refused addition made again: it alone is sent.
            {inDialog(seq, "team",
                      [&](MailingListDlg *d) {
                          // Repeats the addition without touching the description. Exactly one
                          // MListAdd is expected, which shows that "north" now counts as the
                          // stored value and not as a change still to be sent.
                          return QList<SectionSequence::Step>{
                              {addEntry(d->m_btnAddMember, "new@example.net", "New"), {}},
                              {seq.press(d->m_btnOK), {}},
                          };
                      }),
             {}},
            {seq.apply(), {memberAdd("team", "new@example.net", "members", "New")}, {},
             {onServer("team", "members", QStringList(teamMembers) << "new@example.net|New"), column("team", "Description", "north")}},
        });
    }
};

// Stands inside the namespace so that the class is found by its plain name. The class with
// Q_OBJECT is declared in a source file and not in a header, so the generated moc file has to be
// included after it; without that the meta-object code would be missing when linking.
VARDO_TEST_MAIN(TestMailingListSequences)
} // namespace tst_mailinglistsequences
#include "tst_mailinglistsequences.moc"
