/*
 * Plays whole sessions on the attachment filter page against a simulated server. Each test opens
 * the page and runs a list of steps; a step holds an action, the statements it must send, the
 * messages it must raise and the checks made afterwards. Edits wait on the page until Apply turns
 * them into statements, while Reset drops them. Rule edits pass through the rule dialog, whose
 * handler is put into s.dialog before the page opens it. Actions and checks are built first and
 * run later, so they look up rows and server data at the time they run.
 */
#include "TestMain.h"

#include "AttachmentFilterConsole.h"
#include "ListLookup.h"
#include "SectionSequence.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_attachmentfiltersequences {

// The attachment filter used as in a working day: several actions in one
// session, each checked for what reached the server and what the page shows.
class TestAttachmentFilterSequences : public QObject
{
    Q_OBJECT

    AttachmentFilterConsole s;

    // There is no where clause, unlike in the rule statements. The assignment comes quoted from
    // the caller: "SenderNotify='0'" gives "update AttachFilterAction set SenderNotify='0'".
    static QString optionsUpdate(const QString &assignments)
    {
        return QStringLiteral("update AttachFilterAction set ") + assignments;
    }
    // Type 0 and Action 1 are fixed in the text, so this fits blocking rules for file names and no
    // others. Both values go into one arg() call, which keeps a percent sign in the description
    // from being taken for the next marker.
    static QString descriptionUpdate(const QString &text, const QString &pattern)
    {
        return QStringLiteral("update AttachFilter set Description='%1' where Type='0' and Pattern='%2' and Action='1'")
            .arg(text, pattern);
    }

    // The Description the server holds for a rule, "<none>" without the rule.
    SectionSequence::Check storedRule(const QString &pattern, const QString &description) const
    {
        // Building the check reads nothing; the server's rows are read when the step runs it. An
        // empty string means passed, any other text is the failure message.
        return [this, pattern, description] {
            QString value = QStringLiteral("<none>");
            // Column 1 is the pattern and column 5 the description. The comparison respects case,
            // so "*.SCR" and "*.scr" count as different rules here, although the rule dialog
            // treats them as the same pattern.
            for (const QVariantList &row : s.sim->rows(QStringLiteral("AttachFilter")).rows)
                if (row.value(1).toString() == pattern)
                    value = row.value(5).toString();
            return value == description ? QString()
                                        : QStringLiteral("the server holds rule %1 with \"%2\", expected \"%3\"")
                                              .arg(pattern, value, description);
        };
    }
    // The Description the list shows for a rule, "<none>" without the row.
    static SectionSequence::Check listed(AttachmentFilterWnd *wnd, const QString &pattern, const QString &description)
    {
        // The list has its own columns: the pattern is in column 1 and the description in column
        // 3. The item is looked up at each call, as a pointer kept from earlier could be stale
        // once the page has refilled its list.
        return [wnd, pattern, description] {
            const QTreeWidgetItem *item = ListLookup::item(wnd->m_list, pattern, 1);
            const QString value = item ? item->text(3) : QStringLiteral("<none>");
            return value == description ? QString()
                                        : QStringLiteral("the list shows rule %1 with \"%2\", expected \"%3\"")
                                              .arg(pattern, value, description);
        };
    }
    static SectionSequence::Check rows(AttachmentFilterWnd *wnd, int expected)
    {
        // Counts what the page shows, including rules not yet applied; seq.rowCount is the
        // counterpart for the server.
        return [wnd, expected] {
            const int count = wnd->m_list->topLevelItemCount();
            return count == expected ? QString() : QStringLiteral("the list has %1 rules, expected %2").arg(count).arg(expected);
        };
    }

    // Add (with no rule selected) or Edit of the rule with this pattern,
    // the dialog given the description and pressed OK.
    SectionSequence::Action addRule(AttachmentFilterWnd *wnd, const QString &pattern, const QString &description)
    {
        // Pattern and description are captured by value because the action runs after this method
        // has returned. Type and action keep the dialog's defaults, which is why the inserts
        // expected for such rules carry Type 0 and Action 1.
        return SectionSequence::call(QStringLiteral("add rule %1").arg(pattern), [this, wnd, pattern, description] {
            // The selection decides where the new rule goes. Without one it gets Order 1, as the
            // expected inserts show; with a rule selected it is placed below that rule.
            wnd->m_list->clearSelection();
            // The handler has to be in place before add() is called, since the dialog opens and
            // closes within that call.
            s.dialog = [pattern, description](AttachmentFilterDlg *d) {
                d->m_edDesc->setText(description);
                d->m_cboContent->setEditText(pattern);
                d->m_btnOK->click();
            };
            wnd->add();
        });
    }
    SectionSequence::Action editRule(AttachmentFilterWnd *wnd, const QString &pattern, const QString &description)
    {
        // Changes the description alone. The pattern is left as it was, so the key stays the same
        // and the update can name the rule by it.
        return SectionSequence::call(QStringLiteral("edit rule %1").arg(pattern), [this, wnd, pattern, description] {
            QTreeWidgetItem *item = ListLookup::item(wnd->m_list, pattern, 1);
            // A failed check leaves this lambda and not the test function, so edit() is not called
            // on whatever happened to be selected.
            QVERIFY2(item, qPrintable(pattern));
            ListLookup::selectOnly(wnd->m_list, item);
            s.dialog = [description](AttachmentFilterDlg *d) {
                d->m_edDesc->setText(description);
                d->m_btnOK->click();
            };
            wnd->edit();
        });
    }
    static SectionSequence::Action removeRule(AttachmentFilterWnd *wnd, const QString &pattern)
    {
        // Removing needs no dialog handler: the rule leaves the list at once, and the delete
        // statement follows with the next Apply.
        return SectionSequence::call(QStringLiteral("remove rule %1").arg(pattern), [wnd, pattern] {
            QTreeWidgetItem *item = ListLookup::item(wnd->m_list, pattern, 1);
            QVERIFY2(item, qPrintable(pattern));
            ListLookup::selectOnly(wnd->m_list, item);
            wnd->remove();
        });
    }

private slots:
    void initTestCase() { QVERIFY(s.start()); }
    // The simulated server is shared by all the tests, so it is released after the last one and
    // not in cleanup().
    void cleanupTestCase() { s.sim.reset(); }
    void init() { s.init(); }
    void cleanup() { s.cleanup(); }

    // Apply, edit again (a new value, back to the value shown when the page
    // was filled, cleared), Apply: each statement carries that Apply's value.
    void addressAppliedAgain()
    {
        AttachmentFilterWnd *wnd = s.open();
        QVERIFY(wnd);
        QLineEdit *edit = wnd->m_edForward;
        const QString filled = QStringLiteral("admin@example.com");
        SectionSequence seq(s, QStringLiteral("Attachment Filter"), QStringLiteral("address applied again"));
        // The first braces after an action list the statements expected from that step, the next
        // ones the messages, the last ones the checks. Empty braces demand that nothing is sent or
        // shown, so the second Apply in a row proves that the first one left nothing waiting.
        seq.run({
            {seq.typed(edit, QStringLiteral("first@example.com")), {}, {}, {SectionSequence::pending(true)}},
            {seq.apply(), {optionsUpdate("AdminNotify='first@example.com'")}, {},
             {seq.stored("AttachFilterAction", "AdminNotify", "first@example.com"), SectionSequence::pending(false)}},
            {seq.typed(edit, QStringLiteral("second@example.com")), {}},
            {seq.apply(), {optionsUpdate("AdminNotify='second@example.com'")}, {},
             {seq.stored("AttachFilterAction", "AdminNotify", "second@example.com")}},
            {seq.typed(edit, filled), {}, {}, {SectionSequence::pending(true)}},
            {seq.apply(), {optionsUpdate("AdminNotify='admin@example.com'")}, {},
             {seq.stored("AttachFilterAction", "AdminNotify", filled)}},
            // Cleared: the box switched off sends the empty address.
            {seq.tick(wnd->m_chkForward, false), {}, {}, {SectionSequence::text(edit, QString())}},
            {seq.apply(), {optionsUpdate("AdminNotify=''")}, {},
             {seq.stored("AttachFilterAction", "AdminNotify", QString()), SectionSequence::pending(false)}},
            {seq.apply(), {}},
            // Switched on again: the address typed before comes back.
            {seq.tick(wnd->m_chkForward, true), {}, {}, {SectionSequence::text(edit, filled)}},
            {seq.apply(), {optionsUpdate("AdminNotify='admin@example.com'")}, {},
             {seq.stored("AttachFilterAction", "AdminNotify", filled)}},
        });
    }

    // Edit, Reset, Apply: nothing is sent and the page shows what the server
    // holds; then another field alone.
    void resetThenAnotherField()
    {
        AttachmentFilterWnd *wnd = s.open();
        QVERIFY(wnd);
        // Three kinds of edit are made before the Reset: a text, a tick and a rule. One Reset has
        // to take back all of them.
        SectionSequence seq(s, QStringLiteral("Attachment Filter"), QStringLiteral("Reset, then another field"));
        // After the Reset, Apply must send nothing, and the later tick must travel alone:
        // FilterEnabled='0' is the whole statement, with no trace of the dropped address or
        // SenderNotify. The second Reset goes back to the state last applied, so the box stays off
        // and does not return to its state at opening.
        seq.run({
            {seq.typed(wnd->m_edForward, QStringLiteral("other@example.com")), {}},
            {seq.tick(wnd->m_chkWarning, false), {}},
            {editRule(wnd, QStringLiteral("*.vbs"), QStringLiteral("scripts")), {}},
            {seq.reset(), {}, {},
             {SectionSequence::text(wnd->m_edForward, "admin@example.com"), SectionSequence::ticked(wnd->m_chkWarning, true),
              listed(wnd, "*.vbs", "Visual Basic scripts"), rows(wnd, 5), SectionSequence::pending(false)}},
            {seq.apply(), {}, {}, {seq.stored("AttachFilterAction", "SenderNotify", "1"), storedRule("*.vbs", "Visual Basic scripts")}},
            {seq.tick(wnd->m_chkEnabled, false), {}},
            {seq.apply(), {optionsUpdate("FilterEnabled='0'")}, {},
             {seq.stored("AttachFilterAction", "FilterEnabled", "0"), seq.stored("AttachFilterAction", "SenderNotify", "1"),
              seq.stored("AttachFilterAction", "AdminNotify", "admin@example.com"),
              SectionSequence::text(wnd->m_edForward, "admin@example.com")}},
            // Reset after that Apply keeps what was applied.
            {seq.reset(), {}, {}, {SectionSequence::ticked(wnd->m_chkEnabled, false)}},
            {editRule(wnd, QStringLiteral("*.vbs"), QStringLiteral("scripts")), {}},
            {seq.apply(), {descriptionUpdate("scripts", "*.vbs")}, {}, {storedRule("*.vbs", "scripts")}},
        });
    }

    // An address typed and its box switched off, Reset: switched on again,
    // the box brings back the server's address, not the one typed before.
    void rememberedAddressAfterReset()
    {
        AttachmentFilterWnd *wnd = s.open();
        QVERIFY(wnd);
        SectionSequence seq(s, QStringLiteral("Attachment Filter"), QStringLiteral("remembered address after Reset"));
        // Switching the box off clears the address field and on brings back a remembered address,
        // so Reset has to renew that memory too. Off and on again ends at the server's value,
        // which counts as no change: nothing is pending and the last Apply is empty.
        seq.run({
            {seq.typed(wnd->m_edForward, QStringLiteral("typed@example.com")), {}},
            {seq.tick(wnd->m_chkForward, false), {}},
            {seq.reset(), {}, {}, {SectionSequence::text(wnd->m_edForward, "admin@example.com"), SectionSequence::pending(false)}},
            {seq.tick(wnd->m_chkForward, false), {}},
            {seq.tick(wnd->m_chkForward, true), {}, {},
             {SectionSequence::text(wnd->m_edForward, "admin@example.com"), SectionSequence::pending(false)}},
            {seq.apply(), {}},
        });
    }

    // The rule dialog refuses OK (no content, then a rule already defined);
    // each correction keeps what was typed before; then OK and Apply.
    void refusedDialogThenCorrected()
    {
        AttachmentFilterWnd *wnd = s.open();
        QVERIFY(wnd);
        SectionSequence seq(s, QStringLiteral("Attachment Filter"), QStringLiteral("refused rule dialog, corrected"));
        const QString description = QStringLiteral("screen savers");
        // Stays false when the dialog does not open or one of its steps fails. Both happen inside
        // add(), so the test has to ask afterwards.
        bool ran = false;
        // The handler captures by reference. That holds because add() runs it below, while this
        // function's variables still exist.
        s.dialog = [&](AttachmentFilterDlg *d) {
            // What must hold after each refusal: the dialog is still open, each field has what was
            // entered, and the page has no change waiting, since the rule has not been accepted
            // yet.
            const auto kept = [&](const QString &content, bool block) {
                return QList<SectionSequence::Check>{SectionSequence::visible(d, true),
                                                     SectionSequence::text(d->m_edDesc, description),
                                                     SectionSequence::shows(d->m_cboContent, content),
                                                     SectionSequence::ticked(d->m_rbBlock, block),
                                                     SectionSequence::pending(false)};
            };
            // The steps run while the dialog is open, inside the page's add(). The prepared Yes
            // answers the question on empty content and so keeps the dialog open. "*.DOC" is then
            // refused with Accept chosen, since a rule with that type, action and pattern,
            // compared without regard to case, is already there. "*.scr" is new and closes the
            // dialog.
            ran = seq.run({
                {seq.typed(d->m_edDesc, description), {}},
                {seq.press(d->m_rbAccept), {}},
                {seq.answer(QMessageBox::Yes), {}},
                {seq.press(d->m_btnOK), {}, {"You should fill content item.<nobr><br>Do you want to correct the problem?</nobr>"},
                 kept(QString(), false)},
                {seq.typed(d->m_cboContent->lineEdit(), QStringLiteral("*.DOC")), {}},
                {seq.press(d->m_btnOK), {}, {"This attachment filter is already defined!"}, kept(QStringLiteral("*.DOC"), false)},
                {seq.typed(d->m_cboContent->lineEdit(), QStringLiteral("*.scr")), {}},
                {seq.press(d->m_btnOK), {}, {}, {SectionSequence::visible(d, false)}},
            });
            // After a failed step the dialog may still be open; cancelling it lets add() return,
            // and the failure is reported through ran.
            if (d->isVisible())
                d->m_btnCancel->click();
        };
        // With no rule selected the new one gets Order 1, which the insert below expects.
        wnd->m_list->clearSelection();
        wnd->add();
        QVERIFY(ran);
        // Both refusals were corrected in the same dialog; the page did not open a second one.
        QCOMPARE(s.dialogs, 1);
        // The insert carries Action 0 because Accept was pressed before the first refusal and
        // outlived both. The second Apply shows that the new rule is not sent twice.
        seq.run({
            {seq.apply(),
             {"insert AttachFilter set Type='0', Pattern='*.scr', Action='0', Enabled='1', Order='1', "
              "Description='screen savers'"},
             {},
             {storedRule("*.scr", description), listed(wnd, "*.scr", description), rows(wnd, 6), SectionSequence::pending(false)}},
            {seq.apply(), {}},
        });
    }

    // A rule added, Apply; that rule and another edited, Apply; the rule
    // removed, Apply; a rule with the same key added again, Apply.
    void addEditRemoveAddAgain()
    {
        AttachmentFilterWnd *wnd = s.open();
        QVERIFY(wnd);
        SectionSequence seq(s, QStringLiteral("Attachment Filter"), QStringLiteral("add, edit, remove, add again"));
        // Once applied, the new rule is an ordinary one: its edit goes out as an update by key and
        // not as another insert. Two edits before one Apply give two statements in the order made.
        // After the delete, "*.SCR" is not held to be a duplicate of the removed "*.scr", and it
        // reaches the server in the capitals typed.
        seq.run({
            {addRule(wnd, QStringLiteral("*.scr"), QStringLiteral("screen savers")), {}, {}, {rows(wnd, 6)}},
            {seq.apply(),
             {"insert AttachFilter set Type='0', Pattern='*.scr', Action='1', Enabled='1', Order='1', "
              "Description='screen savers'"},
             {}, {storedRule("*.scr", "screen savers"), seq.rowCount("AttachFilter", 6)}},
            {editRule(wnd, QStringLiteral("*.scr"), QStringLiteral("savers")), {}},
            {editRule(wnd, QStringLiteral("*.vbs"), QStringLiteral("scripts")), {}},
            {seq.apply(), {descriptionUpdate("savers", "*.scr"), descriptionUpdate("scripts", "*.vbs")}, {},
             {storedRule("*.scr", "savers"), storedRule("*.vbs", "scripts"), listed(wnd, "*.scr", "savers"),
              SectionSequence::pending(false)}},
            {removeRule(wnd, QStringLiteral("*.scr")), {}, {}, {rows(wnd, 5)}},
            {seq.apply(), {"delete from AttachFilter where Type='0' and Pattern='*.scr' and Action='1'"}, {},
             {storedRule("*.scr", "<none>"), seq.rowCount("AttachFilter", 5)}},
            {addRule(wnd, QStringLiteral("*.SCR"), QStringLiteral("again")), {}, {}, {rows(wnd, 6)}},
            {seq.apply(),
             {"insert AttachFilter set Type='0', Pattern='*.SCR', Action='1', Enabled='1', Order='1', Description='again'"},
             {}, {storedRule("*.SCR", "again"), seq.rowCount("AttachFilter", 6), SectionSequence::pending(false)}},
            {seq.apply(), {}},
        });
    }

    // A rule moved up, Apply, moved again, Apply; a rule added below the
    // selected one makes room, Apply, and is edited, Apply: each statement
    // names the rules by the keys the server holds then.
    void movedAndAddedAgain()
    {
        AttachmentFilterWnd *wnd = s.open();
        QVERIFY(wnd);
        SectionSequence seq(s, QStringLiteral("Attachment Filter"), QStringLiteral("moved, added, edited again"));
        const auto up = [wnd](const QString &pattern) {
            return SectionSequence::call(QStringLiteral("move %1 up").arg(pattern), [wnd, pattern] {
                QTreeWidgetItem *item = ListLookup::item(wnd->m_list, pattern, 1);
                QVERIFY2(item, qPrintable(pattern));
                ListLookup::selectOnly(wnd->m_list, item);
                // click() does nothing on a disabled button, so without this check a move that
                // could not happen would show up only later, as a missing statement.
                QVERIFY(wnd->m_btnUp->isEnabled());
                wnd->m_btnUp->click();
            });
        };
        // Each arg() call fills the lowest marker still open, so the calls have to follow the
        // numbers: order, type, pattern, action.
        const auto order = [](const QString &value, int type, const QString &pattern, int action) {
            return QStringLiteral("update AttachFilter set Order='%1' where Type='%2' and Pattern='%3' and Action='%4'")
                .arg(value)
                .arg(type)
                .arg(pattern)
                .arg(action);
        };
        // Works like storedRule but reads column 4, the Order. The return type is spelled out so
        // that the calls can stand directly in a list of checks.
        const auto orderOf = [this](const QString &pattern, const QString &expected) -> SectionSequence::Check {
            return [this, pattern, expected] {
                QString value = QStringLiteral("<none>");
                for (const QVariantList &row : s.sim->rows(QStringLiteral("AttachFilter")).rows)
                    if (row.value(1).toString() == pattern)
                        value = row.value(4).toString();
                return value == expected ? QString()
                                         : QStringLiteral("the server holds Order %1 for %2, expected %3").arg(value, pattern, expected);
            };
        };
        // Keeps a rule selected, unlike addRule, because the position of the new one depends on
        // it. No description is typed, and the expected insert accordingly has no Description
        // part.
        const auto addBelow = [this, wnd](const QString &selected, const QString &pattern) {
            return SectionSequence::call(QStringLiteral("add %1 below %2").arg(pattern, selected), [this, wnd, selected, pattern] {
                ListLookup::selectOnly(wnd->m_list, ListLookup::item(wnd->m_list, selected, 1));
                s.dialog = [pattern](AttachmentFilterDlg *d) {
                    d->m_cboContent->setEditText(pattern);
                    d->m_btnOK->click();
                };
                wnd->add();
            });
        };
        // Moving up swaps two Orders, and the rule that gives way is sent first: "*.vbs" goes to
        // 30 and "*.com" to 20, then "*.exe" to 20 and "*.com" to 10. The rule added below "*.com"
        // gets 10 + 1 = 11, which is free as "*.exe" stands at 20, so no other rule has to move.
        // The last move swaps 11 and 10.
        seq.run({
            {up(QStringLiteral("*.com")), {}},
            {seq.apply(), {order("30", 0, "*.vbs", 1), order("20", 0, "*.com", 1)}, {},
             {orderOf("*.com", "20"), orderOf("*.vbs", "30"), SectionSequence::pending(false)}},
            {up(QStringLiteral("*.com")), {}},
            {seq.apply(), {order("20", 0, "*.exe", 1), order("10", 0, "*.com", 1)}, {},
             {orderOf("*.com", "10"), orderOf("*.exe", "20"), orderOf("*.vbs", "30")}},
            {addBelow(QStringLiteral("*.com"), QStringLiteral("*.scr")), {}},
            {seq.apply(), {"insert AttachFilter set Type='0', Pattern='*.scr', Action='1', Enabled='1', Order='11'"},
             {}, {orderOf("*.scr", "11"), orderOf("*.exe", "20"), SectionSequence::pending(false)}},
            {editRule(wnd, QStringLiteral("*.scr"), QStringLiteral("savers")), {}},
            {up(QStringLiteral("*.scr")), {}},
            // Each edit is a statement of its own, in the order made.
            {seq.apply(), {descriptionUpdate("savers", "*.scr"), order("11", 0, "*.com", 1), order("10", 0, "*.scr", 1)}, {},
             {orderOf("*.scr", "10"), orderOf("*.com", "11"), storedRule("*.scr", "savers")}},
        });
    }

    // An Apply the server refuses part-way, then Reset (and a refresh), then
    // Apply: the page shows what the server holds and nothing that ran is
    // sent again.
    void refusedPartWayThenReset()
    {
        AttachmentFilterWnd *wnd = s.open();
        QVERIFY(wnd);
        SectionSequence seq(s, QStringLiteral("Attachment Filter"), QStringLiteral("refused part-way, Reset, Apply"));
        // Kept in a variable because it is expected once only, in the Apply that fails; the later
        // ones must not contain it.
        const QString edited = descriptionUpdate("scripts", "*.vbs");
        // The refusal is set for the options statement, so the rule's update before it has already
        // run. Reset must therefore show "scripts", which the server now holds, but put the
        // warning box back on. The empty Apply proves that neither statement is left over.
        // refuseNext covers a single statement: the same change made again goes through.
        seq.run({
            {editRule(wnd, QStringLiteral("*.vbs"), QStringLiteral("scripts")), {}},
            {seq.tick(wnd->m_chkWarning, false), {}},
            {seq.refuseNext(QStringLiteral("^update AttachFilterAction"), 203), {}},
            {seq.apply(), {edited, optionsUpdate("SenderNotify='0'")}, {"Error: database table duplicate key"},
             {storedRule("*.vbs", "scripts"), seq.stored("AttachFilterAction", "SenderNotify", "1")}},
            {seq.reset(), {}, {},
             {listed(wnd, "*.vbs", "scripts"), SectionSequence::ticked(wnd->m_chkWarning, true), SectionSequence::pending(false)}},
            {SectionSequence::refresh(wnd), {}, {},
             {listed(wnd, "*.vbs", "scripts"), SectionSequence::ticked(wnd->m_chkWarning, true), SectionSequence::pending(false)}},
            {seq.apply(), {}, {}, {storedRule("*.vbs", "scripts"), seq.stored("AttachFilterAction", "SenderNotify", "1")}},
            // The refused change made again.
            {seq.tick(wnd->m_chkWarning, false), {}},
            {seq.apply(), {optionsUpdate("SenderNotify='0'")}, {}, {seq.stored("AttachFilterAction", "SenderNotify", "0")}},
        });
    }
};

// Like the test class it names, this has to stay within the namespace.
VARDO_TEST_MAIN(TestAttachmentFilterSequences)
} // namespace tst_attachmentfiltersequences
#include "tst_attachmentfiltersequences.moc"
