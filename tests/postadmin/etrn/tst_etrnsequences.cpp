/*
 * Runs longer sessions on the ETRN Download section, where each step starts from what the previous
 * ones left behind. A step names an action, the changing statements it should send, the message
 * texts it should raise and the checks made afterwards. Steps are built as a list first and run
 * later, so their lambdas look up rows at run time and copy the strings they need. Dialog steps
 * run as a nested sequence inside the click that opens the dialog. The helpers at the top build
 * expected statements and list checks, and the tests combine them.
 */
#include "TestMain.h"

#include "EtrnConsole.h"
#include "ListLookup.h"
#include "SectionSequence.h"

#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_etrnsequences {

// ETRN Download used as in a working day: several actions in one session,
// each checked for what reached the server and what the page shows.
class TestEtrnSequences : public QObject
{
    Q_OBJECT

    EtrnConsole s;

    // The two sample servers start out opposite, relay ticked and mx2 unticked, so each sequence
    // makes a real change by unticking the first or ticking the second.
    static inline const QString relay = QStringLiteral("relay.example.net");
    static inline const QString mx2 = QStringLiteral("mx2.example.org");

    // Builds the exact text expected from the options page; timeoutUpdate("600") gives update Smtp
    // set EtrnTimeout='600'. There is no where clause, unlike the updates of server rows.
    static QString timeoutUpdate(const QString &value)
    {
        return QStringLiteral("update Smtp set EtrnTimeout='%1'").arg(value);
    }
    static QString enabledUpdate(const QString &server, const QString &domain, const QString &value)
    {
        // All three values go into one arg() call, which replaces them in a single pass, so a
        // percent sign in a value is not taken for a placeholder. The domain is the whole field,
        // for relay "example.com;example.org", not one name out of it.
        return QStringLiteral("update Odmr set Enabled='%1' where Server='%2' and Domain='%3'").arg(value, server, domain);
    }
    // Ticks or unticks a server's check box in the list.
    static SectionSequence::Action tickServer(EtrnServersWnd *list, const QString &server, bool on)
    {
        // The row is looked up when the step runs. Reset and refresh may fill the list anew, and
        // an item pointer taken while the steps were being built could be dangling by then.
        return SectionSequence::call(QStringLiteral("%1 %2").arg(on ? "tick" : "untick", server), [list, server, on] {
            QTreeWidgetItem *item = ListLookup::item(list->m_list, server);
            QVERIFY2(item, qPrintable(server));
            item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
        });
    }
    static SectionSequence::Check ticked(EtrnServersWnd *list, const QString &server, bool on)
    {
        // A check answers with an empty string when it holds and with the reason when it does not.
        return [list, server, on] {
            QTreeWidgetItem *item = ListLookup::item(list->m_list, server);
            if (!item)
                return QStringLiteral("the list has no %1").arg(server);
            // On a mismatch the actual state is the opposite of the expected one, so with on set
            // to true the message says "unticked".
            return (item->checkState(0) == Qt::Checked) == on
                       ? QString()
                       : QStringLiteral("%1 is %2 in the list").arg(server, on ? "unticked" : "ticked");
        };
    }

    // The two tabs, both loaded: the server list and the time-out's edit.
    bool openBothTabs(EtrnServersWnd **list, QLineEdit **edit)
    {
        // openTabs waits for the server list only; showing the Options tab loads the time-out, and
        // without that the edit would have no value to start from. The out parameters are written
        // only on success, and the Options tab is the current one afterwards.
        EtrnWnd *wnd = s.openTabs();
        if (!wnd || !EtrnConsole::showOptions(wnd))
            return false;
        *list = wnd->serversPage();
        *edit = wnd->optionsPage()->m_edEtrn;
        return true;
    }

private slots:
    void initTestCase() { QVERIFY(s.start()); }
    void cleanupTestCase() { s.sim.reset(); }
    void init() { s.init(); }
    void cleanup() { s.cleanup(); }

    // Apply, edit again (a new value, back to the value shown when the page
    // was filled, cleared), Apply: each statement carries the value of that
    // Apply and nothing older.
    void timeoutAppliedAgain()
    {
        // The value 300 is the interesting one: it equals what was loaded at first, but by then
        // the server holds 900. A page that compared with its first load would see no change and
        // send nothing, so the comparison value must move on with each Apply.
        EtrnServersWnd *list = nullptr;
        QLineEdit *edit = nullptr;
        QVERIFY(openBothTabs(&list, &edit));
        SectionSequence seq(s, QStringLiteral("ETRN Download"), QStringLiteral("time-out applied again"));
        seq.run({
            {seq.typed(edit, QStringLiteral("600")), {}, {}, {SectionSequence::pending(true)}},
            {seq.apply(), {timeoutUpdate("600")}, {}, {seq.stored("Smtp", "EtrnTimeout", "600"), SectionSequence::pending(false)}},
            {seq.typed(edit, QStringLiteral("900")), {}},
            {seq.apply(), {timeoutUpdate("900")}, {}, {seq.stored("Smtp", "EtrnTimeout", "900")}},
            {seq.typed(edit, QStringLiteral("300")), {}, {}, {SectionSequence::pending(true)}},
            {seq.apply(), {timeoutUpdate("300")}, {}, {seq.stored("Smtp", "EtrnTimeout", "300")}},
            // The page takes no empty time-out: refused with a word, kept pending.
            {seq.entered(edit, QString()), {}},
            {seq.apply(), {}, {"Set correct ETRN timeout value before applying changes, please."},
             {seq.stored("Smtp", "EtrnTimeout", "300"), SectionSequence::pending(true)}},
            {seq.typed(edit, QStringLiteral("120")), {}},
            {seq.apply(), {timeoutUpdate("120")}, {}, {seq.stored("Smtp", "EtrnTimeout", "120"), SectionSequence::text(edit, "120")}},
        });
    }

    // Edit, Reset, Apply: nothing is sent and the page shows what the server
    // holds; then another field alone.
    void resetThenAnotherField()
    {
        // Both tabs get an edit before Reset, since it has to undo the whole section and not just
        // the visible page. The time-out goes back to 300, mx2 is unticked again, and the Apply
        // after it finds nothing to send. The last Reset guards the other direction: relay was
        // unticked and applied, so the tick from the first load must not return.
        EtrnServersWnd *list = nullptr;
        QLineEdit *edit = nullptr;
        QVERIFY(openBothTabs(&list, &edit));
        SectionSequence seq(s, QStringLiteral("ETRN Download"), QStringLiteral("Reset, then another field"));
        seq.run({
            {seq.typed(edit, QStringLiteral("600")), {}},
            {tickServer(list, mx2, true), {}},
            {seq.reset(), {}, {}, {SectionSequence::text(edit, "300"), ticked(list, mx2, false), SectionSequence::pending(false)}},
            {seq.apply(), {}, {}, {seq.stored("Smtp", "EtrnTimeout", "300"), seq.stored("Odmr", "Enabled", "0", mx2)}},
            {tickServer(list, relay, false), {}},
            {seq.apply(), {enabledUpdate(relay, "example.com;example.org", "0")}, {},
             {seq.stored("Odmr", "Enabled", "0", relay), seq.stored("Odmr", "Enabled", "0", mx2),
              seq.stored("Smtp", "EtrnTimeout", "300"), SectionSequence::text(edit, "300")}},
            // Reset after that Apply keeps what was applied.
            {seq.reset(), {}, {}, {ticked(list, relay, false), SectionSequence::text(edit, "300")}},
            {seq.typed(edit, QStringLiteral("45")), {}},
            {seq.apply(), {timeoutUpdate("45")}, {}, {seq.stored("Smtp", "EtrnTimeout", "45")}},
        });
    }

    static SectionSequence::Check dialogOpen(QDialog *dialog, bool expected)
    {
        // Holds a plain pointer to the dialog, so it may be used only in steps that run inside the
        // dialog's handler, while the dialog still exists.
        return [dialog, expected] {
            return dialog->isVisible() == expected
                       ? QString()
                       : expected ? QStringLiteral("the dialog closed") : QStringLiteral("the dialog stayed open");
        };
    }

    // The dialog refuses OK (a field left empty, then a duplicate key);
    // each correction keeps what was typed before; then OK and Apply.
    void refusedDialogThenCorrected()
    {
        // The first OK lacks the domain. The second has it, but then the key equals relay's apart
        // from upper and lower case, so it is refused as a duplicate. Only the third, with relay2
        // as the server, closes the dialog.
        EtrnServersWnd *list = s.openList();
        QVERIFY(list);
        SectionSequence seq(s, QStringLiteral("ETRN Download"), QStringLiteral("refused server dialog, corrected"));
        const QString relay2 = QStringLiteral("relay2.example.net");
        const QString domains = QStringLiteral("example.com;example.org");
        const QString description = QStringLiteral("second route");
        bool ran = false;
        s.serverDialog = [&](EtrnServersDlg *d) {
            // Gathers what must hold after each refusal: the dialog is open, all three texts are
            // unchanged, and nothing has been registered as pending yet.
            const auto kept = [&](const QString &server, const QString &domain) {
                return QList<SectionSequence::Check>{dialogOpen(d, true), SectionSequence::text(d->m_edServer, server),
                                                     SectionSequence::text(d->m_edDomain, domain),
                                                     SectionSequence::text(d->m_edDesc, description),
                                                     SectionSequence::pending(false)};
            };
            // Runs inside the click on Add further down, which does not return before the dialog
            // closes. The result is kept in a variable because the handler itself returns nothing.
            // The answer Yes is queued one step ahead of the OK that raises the question.
            ran = seq.run({
                {seq.typed(d->m_edServer, QStringLiteral("Relay.Example.NET")), {}},
                {seq.typed(d->m_edDesc, description), {}},
                {seq.answer(QMessageBox::Yes), {}},
                {seq.press(d->m_btnOK), {},
                 {"You should fill server and domain name.<nobr><br>Do you want to correct the problem?</nobr>"},
                 kept(QStringLiteral("Relay.Example.NET"), QString())},
                {seq.typed(d->m_edDomain, domains), {}},
                {seq.press(d->m_btnOK), {}, {"This item is already defined."}, kept(QStringLiteral("Relay.Example.NET"), domains)},
                {seq.typed(d->m_edServer, relay2), {}},
                {seq.press(d->m_btnOK), {}, {}, {dialogOpen(d, false)}},
            });
            // If a step failed, the dialog may still be open; cancelling it ends the modal loop,
            // so the test goes on to report the failure.
            if (d->isVisible())
                d->m_btnCancel->click();
        };
        list->m_btnAdd->click();
        QVERIFY(ran);
        QCOMPARE(s.serverDialogs, 1);
        // The insert has the corrected server name and the description typed before the first
        // refusal. The second Apply sends nothing, which shows that the statement was taken off
        // the pending ones once it ran.
        seq.run({
            {seq.apply(),
             {"insert Odmr set Server='relay2.example.net', Domain='example.com;example.org', Auth='0', "
              "Description='second route', Enabled='1'"},
             {},
             {seq.stored("Odmr", "Description", description, relay2), seq.stored("Odmr", "Enabled", "1", relay2),
              ticked(list, relay2, true), SectionSequence::pending(false)}},
            {seq.apply(), {}},
        });
    }

    // A row edited in the dialog, Apply; edited again to a new text, back
    // to the text shown when the list was filled, and cleared, each Applied:
    // each update carries that Apply's text alone.
    void rowEditedAgain()
    {
        // Follows one description through four values. The third is the text that was loaded at
        // first, so it counts as a change only when compared with the value applied last,
        // "second".
        EtrnServersWnd *list = s.openList();
        QVERIFY(list);
        // Selected once for the whole sequence; the later edits rely on mx2 staying selected
        // through each Apply.
        ListLookup::selectOnly(list->m_list, ListLookup::item(list->m_list, mx2));
        SectionSequence seq(s, QStringLiteral("ETRN Download"), QStringLiteral("row edited again"));
        const QString original = QStringLiteral("Secondary exchanger");
        // Makes a step that installs a fresh handler and then presses Edit, so a sequence runs
        // within a sequence. The text is captured by value because the step runs after this lambda
        // has returned; seq and list are locals of the test and outlive the run.
        const auto edit = [&](const QString &text) {
            return SectionSequence::call(QStringLiteral("edit the description to \"%1\"").arg(text), [&, text] {
                s.serverDialog = [&seq, text](EtrnServersDlg *d) {
                    seq.run({{seq.typed(d->m_edDesc, text), {}}, {seq.press(d->m_btnOK), {}}});
                };
                list->m_btnEdit->click();
            });
        };
        const auto update = [](const QString &text) {
            return QStringLiteral("update Odmr set Description='%1' where Server='mx2.example.org' and Domain='example.org'")
                .arg(text);
        };
        seq.run({
            {edit(QStringLiteral("first")), {}, {}, {SectionSequence::pending(true)}},
            {seq.apply(), {update("first")}, {}, {seq.stored("Odmr", "Description", "first", mx2)}},
            {edit(QStringLiteral("second")), {}},
            {seq.apply(), {update("second")}, {}, {seq.stored("Odmr", "Description", "second", mx2)}},
            {edit(original), {}, {}, {SectionSequence::pending(true)}},
            {seq.apply(), {update(original)}, {}, {seq.stored("Odmr", "Description", original, mx2)}},
            {edit(QString()), {}},
            {seq.apply(), {update(QString())}, {}, {seq.stored("Odmr", "Description", QString(), mx2)}},
            {seq.apply(), {}},
        });
        // One dialog for each edit step: "first", "second", the original text and the cleared one.
        QCOMPARE(s.serverDialogs, 4);
    }

    // The dialog filled and accepted: a new row, or the selected one edited.
    SectionSequence::Action dialog(const QString &name, QAbstractButton *button,
                                   const QString &server, const QString &domain, const QString &description,
                                   SectionSequence &seq)
    {
        // Null and empty differ here. A null server or domain, passed as {}, leaves that field as
        // the dialog shows it, which is what editing an existing row needs; a given text replaces
        // it. The description is entered in either case. The strings are copied into the step,
        // while seq is taken by reference and must live until the step has run.
        return SectionSequence::call(name, [=, this, &seq] {
            s.serverDialog = [&seq, server, domain, description](EtrnServersDlg *d) {
                QList<SectionSequence::Step> steps;
                if (!server.isNull())
                    steps << SectionSequence::Step{seq.entered(d->m_edServer, server), {}};
                if (!domain.isNull())
                    steps << SectionSequence::Step{seq.entered(d->m_edDomain, domain), {}};
                steps << SectionSequence::Step{seq.entered(d->m_edDesc, description), {}}
                      << SectionSequence::Step{seq.press(d->m_btnOK), {}, {}, {dialogOpen(d, false)}};
                // Nested in the outer run: the click on the button is the outer step, and these
                // steps take place before that click returns.
                seq.run(steps);
            };
            button->click();
        });
    }
    static SectionSequence::Action select(EtrnServersWnd *list, const QString &server)
    {
        // Edit and Remove work on the selected row, so this step comes before them. The lookup has
        // to wait until the step runs, as a row added earlier in the same sequence does not exist
        // yet when the steps are built.
        return SectionSequence::call(QStringLiteral("select %1").arg(server), [list, server] {
            QTreeWidgetItem *item = ListLookup::item(list->m_list, server);
            QVERIFY2(item, qPrintable(server));
            ListLookup::selectOnly(list->m_list, item);
        });
    }

    // A row added and applied, then edited with another row, then removed
    // and added again with the same key: each Apply sends that step alone.
    void addedRowEditedRemovedAddedAgain()
    {
        // The same key is used for an insert, an update, a delete and a second insert. The final
        // insert must be accepted as new, so the removed row may not linger in the list's check
        // for duplicates.
        EtrnServersWnd *list = s.openList();
        QVERIFY(list);
        SectionSequence seq(s, QStringLiteral("ETRN Download"), QStringLiteral("added, edited, removed, added again"));
        const QString backup = QStringLiteral("backup.example.net");
        const auto insert = [&](const QString &description) {
            return QStringLiteral("insert Odmr set Server='%1', Domain='example.net', Auth='0', Description='%2', "
                                  "Enabled='1'")
                .arg(backup, description);
        };
        // The placeholder numbers follow the order of the arguments, not their place in the text:
        // the description is the third argument but appears first.
        const auto update = [](const QString &server, const QString &domain, const QString &description) {
            return QStringLiteral("update Odmr set Description='%3' where Server='%1' and Domain='%2'")
                .arg(server, domain, description);
        };
        // The two edits made before one Apply arrive as two updates in the order they were made,
        // each with its own key. At the end the table has three rows, the two sample servers and
        // the backup added again.
        seq.run({
            {dialog("add backup", list->m_btnAdd, backup, "example.net", "new", seq), {}, {},
             {SectionSequence::pending(true)}},
            {seq.apply(), {insert("new")}, {}, {seq.stored("Odmr", "Description", "new", backup)}},
            {select(list, backup), {}},
            {dialog("edit backup", list->m_btnEdit, {}, {}, "edited", seq), {}},
            {select(list, mx2), {}},
            {dialog("edit mx2", list->m_btnEdit, {}, {}, "also edited", seq), {}},
            {seq.apply(), {update(backup, "example.net", "edited"), update(mx2, "example.org", "also edited")}, {},
             {seq.stored("Odmr", "Description", "edited", backup), seq.stored("Odmr", "Description", "also edited", mx2)}},
            {select(list, backup), {}},
            {seq.answer(QMessageBox::Yes), {}},
            {seq.press(list->m_btnRemove), {}, {}, {SectionSequence::pending(true)}},
            {seq.apply(), {"delete from Odmr where Server='backup.example.net' and Domain='example.net'"}, {},
             {seq.holdsRow("Odmr", backup, false)}},
            {dialog("add backup again", list->m_btnAdd, backup, "example.net", "again", seq), {}},
            {seq.apply(), {insert("again")}, {}, {seq.stored("Odmr", "Description", "again", backup), seq.rowCount("Odmr", 3)}},
            {seq.apply(), {}},
        });
    }

    // The connection drops: on an Apply, the statement held back is sent
    // after the login whichever button logs in again; with changes still
    // pending, Apply & Reconnect sends them and Reconnect drops them.
    void connectionDrops_data()
    {
        // The column reached lists what arrives after the new login, and stored is the Enabled
        // value mx2 should then have. In the last case nothing is sent again, so the value stays
        // 0.
        QTest::addColumn<bool>("onApply");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("reached");
        QTest::addColumn<QString>("stored");
        // One tick on mx2 is the only change in play, so this statement either arrives after the
        // login or does not arrive at all.
        const QStringList mx2On{enabledUpdate(mx2, "example.org", "1")};
        QTest::newRow("on Apply, Reconnect") << true << int(SectionConsole::LossAnswer::Reconnect) << mx2On << "1";
        QTest::newRow("pending, Apply & Reconnect")
            << false << int(SectionConsole::LossAnswer::ApplyAndReconnect) << mx2On << "1";
        QTest::newRow("pending, Reconnect") << false << int(SectionConsole::LossAnswer::Reconnect) << QStringList{} << "0";
    }
    void connectionDrops()
    {
        QFETCH(bool, onApply);
        QFETCH(int, answer);
        QFETCH(QStringList, reached);
        QFETCH(QString, stored);
        EtrnServersWnd *list = s.openList();
        QVERIFY(list);
        SectionSequence seq(s, QStringLiteral("ETRN Download"), QStringLiteral("connection drops"));
        // The answer travels through the test table as an int and is turned back into the
        // enumeration here.
        const auto loss = SectionConsole::LossAnswer(answer);
        // The section's widget is replaced after the login, so the variable is pointed at the new
        // list here. The condition stays false while the section is absent or still loading, and
        // holds once the list can be used.
        const auto back = seq.reconnected([&] {
            list = qobject_cast<EtrnServersWnd *>(s.console->window()->currentWnd());
            return list && list->isInitialized();
        });
        // The drop comes with the Apply's statement, or with a load while
        // the change is pending.
        const auto drop = onApply ? seq.apply()
                                  : SectionSequence::call(QStringLiteral("the list loads again"),
                                                          [&] { list->initView(false, list->windowId()); });
        // In the Apply case the update is expected twice: in the step that loses the connection
        // and again after the login. The checks stop the test if this run fails, because the
        // pointer to the list may then be null or belong to the old section.
        QVERIFY(seq.run({
            {tickServer(list, mx2, true), {}},
            {seq.dropNext(onApply ? QStringLiteral("^update Odmr") : QStringLiteral("^select .* from Odmr"), loss), {}},
            {drop, onApply ? QStringList{enabledUpdate(mx2, "example.org", "1")} : QStringList{}},
            {back, reached, {}, {seq.stored("Odmr", "Enabled", stored, mx2), SectionSequence::pending(false)}},
        }));
        // The section was built again: its new list.
        seq.run({
            {SectionSequence::call(QStringLiteral("look"), [] {}), {}, {}, {ticked(list, mx2, stored == "1")}},
            // The session goes on.
            {tickServer(list, relay, false), {}},
            {seq.apply(), {enabledUpdate(relay, "example.com;example.org", "0")}, {},
             {seq.stored("Odmr", "Enabled", "0", relay), seq.stored("Odmr", "Enabled", stored, mx2)}},
        });
    }

    // An Apply the server refuses part-way, then Reset (and a refresh), then
    // Apply: the page shows what the server holds and nothing that ran is
    // sent again.
    void refusedPartWayThenReset()
    {
        // The two updates go out in the order of the ticks, and the pattern matches only the one
        // for mx2. Relay's change has therefore been stored when the second is refused, and it is
        // not undone.
        EtrnServersWnd *list = s.openList();
        QVERIFY(list);
        SectionSequence seq(s, QStringLiteral("ETRN Download"), QStringLiteral("refused part-way, Reset, Apply"));
        const QString relayOff = enabledUpdate(relay, "example.com;example.org", "0");
        const QString mx2On = enabledUpdate(mx2, "example.org", "1");
        // Reset has to read the outcome from the server: relay stays unticked because its update
        // ran, and mx2 loses its tick because its update did not. Going back to the values first
        // loaded would show relay ticked, which is wrong by now. The Apply that follows must send
        // neither statement.
        seq.run({
            {tickServer(list, relay, false), {}},
            {tickServer(list, mx2, true), {}},
            {seq.refuseNext(QStringLiteral("^update Odmr .*mx2"), 203), {}},
            {seq.apply(), {relayOff, mx2On}, {"Error: database table duplicate key"},
             {seq.stored("Odmr", "Enabled", "0", relay), seq.stored("Odmr", "Enabled", "0", mx2)}},
            {seq.reset(), {}, {},
             {ticked(list, relay, false), ticked(list, mx2, false), SectionSequence::pending(false)}},
            {SectionSequence::refresh(list), {}, {},
             {ticked(list, relay, false), ticked(list, mx2, false), SectionSequence::pending(false)}},
            {seq.apply(), {}, {}, {seq.stored("Odmr", "Enabled", "0", relay), seq.stored("Odmr", "Enabled", "0", mx2)}},
            // The list goes on working: the refused change made again.
            {tickServer(list, mx2, true), {}},
            {seq.apply(), {mx2On}, {}, {seq.stored("Odmr", "Enabled", "1", mx2), seq.stored("Odmr", "Enabled", "0", relay)}},
        });
    }

    // The same across the two tabs: the servers' statements run, the
    // time-out is refused; Reset shows what the server holds on both tabs.
    void refusedOnTheSecondTab()
    {
        // The server list's statement is sent before the time-out's, so refusing the update of
        // Smtp leaves one tab stored and the other not.
        EtrnServersWnd *list = nullptr;
        QLineEdit *edit = nullptr;
        QVERIFY(openBothTabs(&list, &edit));
        SectionSequence seq(s, QStringLiteral("ETRN Download"), QStringLiteral("refused on the Options tab"));
        const QString mx2On = enabledUpdate(mx2, "example.org", "1");
        // After Reset mx2 stays ticked, since that update ran, while the edit goes back from 600
        // to 300. Typing 600 once more must count as a new change: the refused value was never
        // stored and may not be remembered as applied.
        seq.run({
            {tickServer(list, mx2, true), {}},
            {seq.typed(edit, QStringLiteral("600")), {}},
            {seq.refuseNext(QStringLiteral("^update Smtp"), 203), {}},
            {seq.apply(), {mx2On, timeoutUpdate("600")}, {"Error: database table duplicate key"},
             {seq.stored("Odmr", "Enabled", "1", mx2), seq.stored("Smtp", "EtrnTimeout", "300")}},
            {seq.reset(), {}, {}, {ticked(list, mx2, true), SectionSequence::text(edit, "300"), SectionSequence::pending(false)}},
            {seq.apply(), {}, {}, {seq.stored("Odmr", "Enabled", "1", mx2), seq.stored("Smtp", "EtrnTimeout", "300")}},
            {seq.typed(edit, QStringLiteral("600")), {}},
            {seq.apply(), {timeoutUpdate("600")}, {}, {seq.stored("Smtp", "EtrnTimeout", "600")}},
        });
    }
};

// Kept within the namespace so the class name resolves, with the moc code included after it
// because the Q_OBJECT class is declared in this .cpp.
VARDO_TEST_MAIN(TestEtrnSequences)
} // namespace tst_etrnsequences
#include "tst_etrnsequences.moc"
