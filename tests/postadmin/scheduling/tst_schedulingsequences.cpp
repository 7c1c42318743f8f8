#include "TestMain.h"

#include "SchedulingConsole.h"
#include "SectionSequence.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_schedulingsequences {

// The Scheduling list used as in a working day: several actions in one
// session, each checked for what reached the server and what the list shows.
class TestSchedulingSequences : public QObject
{
    Q_OBJECT

    SchedulingConsole s;

    // The where clause naming the stored row that the list shows as "Every 30". TimeType, Time and
    // TimeInt together form the key, so an edit to one of these changes how the next statement
    // must name the row.
    static inline const QString everyKey = QStringLiteral("where TimeType='0' and Time='30' and TimeInt=''");
    // The key of the "At" row. Time counts minutes from midnight, so 360 is 06:00, the time that
    // refusedEditCancelledThenRedone enters to provoke a duplicate.
    static inline const QString atKey = QStringLiteral("where TimeType='1' and Time='360' and TimeInt='Night'");

    // Builds the exact statement text an Apply should send. For example, update("Enabled='0'",
    // atKey) gives "update Scheduler set Enabled='0' where TimeType='1' and Time='360' and
    // TimeInt='Night'".
    static QString update(const QString &assignments, const QString &key)
    {
        // Both texts go into one arg call, which substitutes them in a single pass, so a percent
        // sign inside the assignments cannot be taken for a place marker.
        return QStringLiteral("update Scheduler set %1 %2").arg(assignments, key);
    }

    // One column of the stored row with this time condition ("type|time").
    SectionSequence::Check storedRow(const QString &condition, const QString &column, const QString &expected) const
    {
        // Strings are captured by value because the check runs after this function has returned.
        // The rows are fetched inside the lambda, so it sees the server as it is after the step
        // rather than when the table was built.
        return [this, condition, column, expected] {
            const SimResult r = s.sim->rows(QStringLiteral("Scheduler"));
            int c = 0;
            // Looks the column up by name. Without a match, c ends at the column count, and
            // value(c) then gives an empty text instead of reading past the row.
            while (c < r.columns.size() && r.columns.at(c).name != column)
                ++c;
            QString value = QStringLiteral("<none>");
            // The first two columns are joined to form the condition, so type 0 with time 30
            // matches "0|30". TimeInt takes no part in the match.
            for (const QVariantList &row : r.rows)
                if (row.value(0).toString() + QLatin1Char('|') + row.value(1).toString() == condition)
                    value = row.value(c).toString();
            // A check reports success with a null text and failure with a message, as the other
            // checks here do.
            return value == expected ? QString()
                                     : QStringLiteral("the server holds %1 \"%2\" for %3, expected \"%4\"")
                                           .arg(column, value, condition, expected);
        };
    }
    // The description the list shows for the row whose time cell starts
    // with `time`, "<none>" without one.
    static SectionSequence::Check listed(SchedulingWnd *wnd, const QString &time, const QString &description)
    {
        // The item is looked up again whenever the check runs, so no item pointer is held across
        // steps that may rebuild the list, such as Reset or a refresh.
        return [wnd, time, description] {
            SchedulingItem *it = SchedulingConsole::item(wnd, time);
            const QString value = it ? it->text(1) : QStringLiteral("<none>");
            return value == description ? QString()
                                        : QStringLiteral("the list shows \"%1\" for %2, expected \"%3\"")
                                              .arg(value, time, description);
        };
    }
    // Checks the tick of a row. A missing row is a failure whichever state was expected, so an
    // untick cannot appear to succeed because the row vanished.
    static SectionSequence::Check ticked(SchedulingWnd *wnd, const QString &time, bool on)
    {
        return [wnd, time, on] {
            SchedulingItem *it = SchedulingConsole::item(wnd, time);
            if (!it)
                return QStringLiteral("the list has no %1").arg(time);
            // The message names the state found, which is the opposite of the one expected: with
            // on true, the row is reported as "unticked".
            return (it->checkState(0) == Qt::Checked) == on ? QString()
                                                            : QStringLiteral("%1 is %2").arg(time, on ? "unticked" : "ticked");
        };
    }
    static SectionSequence::Check rows(SchedulingWnd *wnd, int expected)
    {
        return [wnd, expected] {
            const int count = wnd->m_list->topLevelItemCount();
            return count == expected ? QString() : QStringLiteral("the list has %1 rows, expected %2").arg(count).arg(expected);
        };
    }

    // The dialog on the row whose time cell starts with `time` (empty: Add),
    // given `drive`, which presses OK.
    SectionSequence::Action dialog(SchedulingWnd *wnd, const QString &time, const QString &name,
                                   std::function<void(SchedulingDlg *)> drive)
    {
        // The work is deferred into the action, so the row is looked up when its step is reached.
        // That lets a table name "Every 45" before an earlier step has created it.
        return SectionSequence::call(name, [this, wnd, time, drive] {
            // The handler must be in place before add() or edit() is called, because the dialog is
            // driven from inside that call.
            s.dialog = drive;
            const int before = s.dialogs;
            // An empty time selects Add. The selection left by an earlier step is cleared first,
            // so that Add starts with no row selected.
            if (time.isEmpty()) {
                wnd->m_list->clearSelection();
                wnd->add();
            } else {
                SchedulingItem *it = SchedulingConsole::item(wnd, time);
                // Stops this action with the missing time in the message, before a null item could
                // be selected and edited.
                QVERIFY2(it, qPrintable(time));
                SchedulingConsole::select(wnd, it);
                wnd->edit();
            }
            // Removed so that a dialog opened by a later step is not driven by this step's
            // handler.
            s.dialog = nullptr;
            // Exactly one dialog must have opened. Without this count, a call that opened none
            // would leave the handler unused and the step would seem to have worked.
            QCOMPARE(s.dialogs, before + 1);
        });
    }
    SectionSequence::Action describe(SchedulingWnd *wnd, const QString &time, const QString &text)
    {
        // The text is captured by value since the handler runs long after the arguments of
        // describe are gone. Passing a null QString clears the description.
        return dialog(wnd, time, QStringLiteral("describe %1 as \"%2\"").arg(time, text), [text](SchedulingDlg *d) {
            d->m_edDesc->setText(text);
            d->m_btnOK->click();
        });
    }
    // A new action every `minutes` minutes that sends the queue.
    SectionSequence::Action addEvery(SchedulingWnd *wnd, int minutes, const QString &text)
    {
        // The null time makes dialog() take its Add branch. An action is ticked because the dialog
        // refuses OK without one, as refusedDialogThenCorrected shows.
        return dialog(wnd, QString(), QStringLiteral("add every %1 minutes").arg(minutes), [minutes, text](SchedulingDlg *d) {
            d->m_edDesc->setText(text);
            d->m_spnTimeEvery->setValue(minutes);
            d->m_chkSendMail->setChecked(true);
            d->m_btnOK->click();
        });
    }
    // Changes the tick through the item itself, without opening the dialog. The change waits for
    // Apply like a dialog edit does.
    static SectionSequence::Action tickRow(SchedulingWnd *wnd, const QString &time, bool on)
    {
        return SectionSequence::call(QStringLiteral("%1 %2").arg(on ? "tick" : "untick", time), [wnd, time, on] {
            SchedulingItem *it = SchedulingConsole::item(wnd, time);
            QVERIFY2(it, qPrintable(time));
            it->setOn(on);
        });
    }
    // The statement expected for a row made by addEvery, so the two must change together:
    // Action='1' corresponds to the send mail box being the one ticked there.
    static QString insertEvery(int minutes, const QString &text)
    {
        // The number is filled in before the text. In this order a marker within the description
        // would not be replaced by a later arg call.
        return QStringLiteral("insert Scheduler set TimeType='0', Time='%1', Enabled='1', Desc='%2', "
                              "AllowDial='0', Action='1'")
            .arg(minutes)
            .arg(text);
    }

private slots:
    // The server is started once for the whole class and released in cleanupTestCase, while init
    // and cleanup run around each test function. The tests count on finding the rows 0|30 and
    // 1|360 at their start, even after another test has changed or removed them.
    void initTestCase() { QVERIFY(s.start()); }
    void cleanupTestCase() { s.sim.reset(); }
    void init() { s.init(); }
    void cleanup() { s.cleanup(); }

    // A description applied, edited again (a new text, back to the text
    // shown when the list was filled, cleared), each Applied: each update
    // carries that Apply's text alone.
    void descriptionAppliedAgain()
    {
        SchedulingWnd *wnd = s.open();
        QVERIFY(wnd);
        SectionSequence seq(s, QStringLiteral("Scheduling"), QStringLiteral("description applied again"));
        const QString every = QStringLiteral("Every");
        // One prefix is enough here because the list holds a single interval row. Going back to
        // "Send the queue" must still send an update, since the server holds "second" by then;
        // comparing with the text first loaded would miss it. The closing Apply expects no
        // statement, which shows that nothing stays pending.
        seq.run({
            {describe(wnd, every, "first"), {}, {}, {SectionSequence::pending(true), listed(wnd, every, "first")}},
            {seq.apply(), {update("Desc='first'", everyKey)}, {}, {storedRow("0|30", "Desc", "first"), SectionSequence::pending(false)}},
            {describe(wnd, every, "second"), {}},
            {seq.apply(), {update("Desc='second'", everyKey)}, {}, {storedRow("0|30", "Desc", "second")}},
            {describe(wnd, every, "Send the queue"), {}, {}, {SectionSequence::pending(true)}},
            {seq.apply(), {update("Desc='Send the queue'", everyKey)}, {}, {storedRow("0|30", "Desc", "Send the queue")}},
            {describe(wnd, every, QString()), {}},
            {seq.apply(), {update("Desc=''", everyKey)}, {}, {storedRow("0|30", "Desc", QString()), listed(wnd, every, QString())}},
            {seq.apply(), {}},
        });
    }

    // Edit, Reset, Apply: nothing is sent and the list shows what the
    // server holds; then another row alone.
    void resetThenAnotherRow()
    {
        SchedulingWnd *wnd = s.open();
        QVERIFY(wnd);
        SectionSequence seq(s, QStringLiteral("Scheduling"), QStringLiteral("Reset, then another row"));
        // The first Reset must drop both a description and a tick, and the Apply after it proves
        // that neither is still queued. The second Reset follows a successful Apply, so "At" has
        // to stay unticked: Reset returns to what the server now holds, not to what was first
        // loaded.
        seq.run({
            {describe(wnd, "Every", "first"), {}},
            {tickRow(wnd, "Every", false), {}},
            {seq.reset(), {}, {},
             {listed(wnd, "Every", "Send the queue"), ticked(wnd, "Every", true), rows(wnd, 2), SectionSequence::pending(false)}},
            {seq.apply(), {}, {}, {storedRow("0|30", "Desc", "Send the queue"), storedRow("0|30", "Enabled", "1")}},
            {tickRow(wnd, "At", false), {}},
            {seq.apply(), {update("Enabled='0'", atKey)}, {},
             {storedRow("1|360", "Enabled", "0"), storedRow("0|30", "Enabled", "1"), ticked(wnd, "Every", true)}},
            {seq.reset(), {}, {}, {ticked(wnd, "At", false), ticked(wnd, "Every", true)}},
            {describe(wnd, "At", "download"), {}},
            {seq.apply(), {update("Desc='download'", atKey)}, {}, {storedRow("1|360", "Desc", "download")}},
        });
    }

    // The dialog refuses OK (no action, then a time condition already
    // used); each correction keeps what was entered before; then OK, Apply.
    void refusedDialogThenCorrected()
    {
        SchedulingWnd *wnd = s.open();
        QVERIFY(wnd);
        SectionSequence seq(s, QStringLiteral("Scheduling"), QStringLiteral("refused dialog, corrected"));
        const QString description = QStringLiteral("every three quarters");
        // Set from inside the dialog handler and verified after add() returns. It stays false if
        // the dialog never opens, and a failed inner sequence is thereby passed on to the test
        // function.
        bool ran = false;
        // The handler is set directly rather than through dialog(), because a whole sequence must
        // run while the dialog is open. It captures locals by reference, which works since it is
        // called within wnd->add() below.
        s.dialog = [&](SchedulingDlg *d) {
            // Builds the checks that a refusal lost nothing: the dialog is still open, the entries
            // stand and the list has no pending change. The list of checks is made before the
            // first step plays, but the widgets are read when each check is called.
            const auto kept = [&](int minutes, bool send) {
                return QList<SectionSequence::Check>{
                    SectionSequence::visible(d, true), SectionSequence::text(d->m_edDesc, description),
                    SectionSequence::ticked(d->m_chkSendMail, send), SectionSequence::ticked(d->m_chkEtrn, true),
                    [d, minutes] {
                        return d->m_spnTimeEvery->value() == minutes
                                   ? QString()
                                   : QStringLiteral("the interval shows %1, expected %2").arg(d->m_spnTimeEvery->value()).arg(minutes);
                    },
                    SectionSequence::pending(false)};
            };
            const auto setMinutes = [d](int minutes) {
                return SectionSequence::call(QStringLiteral("set the interval to %1").arg(minutes),
                                             [d, minutes] { d->m_spnTimeEvery->setValue(minutes); });
            };
            // The interval 30 is already taken, yet the first OK complains about the missing
            // action alone, so that test comes before the duplicate test. The Yes has to be queued
            // before the press that raises the question. Ticking Etrn cures the first refusal and
            // exposes the second, and moving from 30 to 45 cures that one.
            ran = seq.run({
                {seq.typed(d->m_edDesc, description), {}},
                {setMinutes(30), {}},
                {seq.answer(QMessageBox::Yes), {}},
                {seq.press(d->m_btnOK), {}, {"There's no action specified.<nobr><br>Do you want to correct the problem?</nobr>"},
                 {SectionSequence::visible(d, true), SectionSequence::text(d->m_edDesc, description)}},
                {seq.tick(d->m_chkEtrn, true), {}},
                {seq.press(d->m_btnOK), {}, {"This item is already defined."}, kept(30, false)},
                {seq.tick(d->m_chkSendMail, true), {}},
                {setMinutes(45), {}},
                {seq.press(d->m_btnOK), {}, {}, {SectionSequence::visible(d, false)}},
            });
            // After a failed step the dialog may still be open, so it is cancelled here before
            // control returns to add().
            if (d->isVisible())
                d->m_btnCancel->click();
        };
        wnd->m_list->clearSelection();
        wnd->add();
        QVERIFY(ran);
        QCOMPARE(s.dialogs, 1);
        // The same sequence continues outside the dialog. Action is '5' because both Etrn and send
        // mail were ticked, whereas send mail alone gives '1' in insertEvery. A single insert is
        // expected, so the refused attempts must have left no rows behind.
        seq.run({
            {seq.apply(),
             {"insert Scheduler set TimeType='0', Time='45', Enabled='1', Desc='every three quarters', "
              "AllowDial='0', Action='5'"},
             {},
             {storedRow("0|45", "Action", "5"), storedRow("0|45", "Desc", description), listed(wnd, "Every 45", description),
              rows(wnd, 3), SectionSequence::pending(false)}},
            {seq.apply(), {}},
        });
    }

    // An edit refused as a duplicate, then cancelled: the row keeps what
    // the server holds and nothing is sent; the same edit corrected later.
    void refusedEditCancelledThenRedone()
    {
        SchedulingWnd *wnd = s.open();
        QVERIFY(wnd);
        SectionSequence seq(s, QStringLiteral("Scheduling"), QStringLiteral("refused edit cancelled, redone"));
        // Makes the same edit in two variants. With cancel true, the time is 06:00 with "Night",
        // which collides with the "At" row; with false it is 07:00, which is free.
        const auto atSix = [&](bool cancel) {
            return dialog(wnd, "Every", cancel ? "make it a duplicate, Cancel" : "make it at 07:00", [cancel](SchedulingDlg *d) {
                d->m_edDesc->setText(QStringLiteral("changed"));
                d->m_cboType->setCurrentIndex(1);
                // Changing the index from code does not emit activated, which Qt reserves for a
                // choice by the user, so the signal is emitted by hand for whatever the dialog
                // connects to it.
                emit d->m_cboType->activated(1);
                d->m_tedTimeAt->setTime(cancel ? QTime(6, 0) : QTime(7, 0));
                d->m_chkValid->click();
                d->m_cboTimeInt->setCurrentIndex(d->m_cboTimeInt->findText(QStringLiteral("Night")));
                d->m_btnOK->click();
                if (cancel) {
                    // The refusal must leave the dialog open. Checking this before Cancel tells a
                    // refused OK apart from one that was accepted and closed it.
                    QVERIFY(d->isVisible());
                    d->m_btnCancel->click();
                }
            });
        };
        // The Apply after the cancelled edit expects no statement, so the "changed" text must not
        // have leaked into the row. The redone edit sends 07:00 as 7 * 60 = 420 and names the row
        // by its old key; the row then answers to "1|420", "0|30" is gone, and the count of 2
        // shows it was moved rather than copied.
        seq.run({
            {atSix(true), {}, {"This item is already defined."},
             {listed(wnd, "Every 30", "Send the queue"), rows(wnd, 2), SectionSequence::pending(false)}},
            {seq.apply(), {}, {}, {storedRow("0|30", "Desc", "Send the queue")}},
            {atSix(false), {}, {}, {listed(wnd, "At 07:00", "changed")}},
            {seq.apply(), {update("TimeType='1', Time='420', TimeInt='Night', Desc='changed'", everyKey)}, {},
             {storedRow("1|420", "Desc", "changed"), storedRow("0|30", "Desc", "<none>"), seq.rowCount("Scheduler", 2)}},
        });
    }

    // A row added, Apply; that row and another edited, Apply; the row
    // removed, Apply; a row with the same time condition added, Apply.
    void addEditRemoveAddAgain()
    {
        SchedulingWnd *wnd = s.open();
        QVERIFY(wnd);
        SectionSequence seq(s, QStringLiteral("Scheduling"), QStringLiteral("add, edit, remove, add again"));
        const QString added = QStringLiteral("Every 15");
        const QString addedKey = QStringLiteral("where TimeType='0' and Time='15' and TimeInt=''");
        // Once "Every 15" exists, the prefix "Every" alone would fit two rows, so the longer one
        // is used. After its insert, the row must be treated as stored: its edit sends an update
        // and its removal a delete. Adding the same key again must send a fresh insert, untouched
        // by the deletion already applied.
        seq.run({
            {addEvery(wnd, 15, "quarter"), {}, {}, {rows(wnd, 3)}},
            {seq.apply(), {insertEvery(15, "quarter")}, {}, {storedRow("0|15", "Desc", "quarter"), seq.rowCount("Scheduler", 3)}},
            {describe(wnd, added, "quarterly"), {}},
            {describe(wnd, "At", "download"), {}},
            {seq.apply(), {update("Desc='quarterly'", addedKey), update("Desc='download'", atKey)}, {},
             {storedRow("0|15", "Desc", "quarterly"), storedRow("1|360", "Desc", "download"), listed(wnd, added, "quarterly"),
              SectionSequence::pending(false)}},
            {SectionSequence::call("remove every 15 minutes",
                                   [wnd, added] {
                                       // Looked up at the moment of removal, as the item did not
                                       // exist when this table was built.
                                       SchedulingItem *it = SchedulingConsole::item(wnd, added);
                                       QVERIFY(it);
                                       SchedulingConsole::select(wnd, it);
                                       wnd->remove();
                                   }),
             {}, {}, {rows(wnd, 2)}},
            {seq.apply(), {QStringLiteral("delete from Scheduler ") + addedKey}, {},
             {storedRow("0|15", "Desc", "<none>"), seq.rowCount("Scheduler", 2)}},
            {addEvery(wnd, 15, "again"), {}, {}, {rows(wnd, 3)}},
            {seq.apply(), {insertEvery(15, "again")}, {}, {storedRow("0|15", "Desc", "again"), seq.rowCount("Scheduler", 3),
                                                             SectionSequence::pending(false)}},
            {seq.apply(), {}},
        });
    }

    // The time condition (the key) of a row changed, Apply, changed again,
    // Apply: each update names the row by the key the server holds then.
    void keyEditedAgain()
    {
        SchedulingWnd *wnd = s.open();
        QVERIFY(wnd);
        SectionSequence seq(s, QStringLiteral("Scheduling"), QStringLiteral("time condition edited again"));
        // Changes just the interval, so that the expected update carries Time and no other column.
        // The row is found by its present label, which moves on with each edit.
        const auto every = [&](const QString &time, int minutes) {
            return dialog(wnd, time, QStringLiteral("%1 becomes every %2 minutes").arg(time).arg(minutes), [minutes](SchedulingDlg *d) {
                d->m_spnTimeEvery->setValue(minutes);
                d->m_btnOK->click();
            });
        };
        const auto key = [](int minutes) {
            return QStringLiteral("where TimeType='0' and Time='%1' and TimeInt=''").arg(minutes);
        };
        // The key follows the chain 30, 45, 50. If the second update still said Time='30', it
        // would match no row on the server. The row added at 15 and moved to 20 repeats this for a
        // key that came from an insert instead of the initial load.
        seq.run({
            {every("Every 30", 45), {}, {}, {rows(wnd, 2)}},
            {seq.apply(), {update("Time='45'", key(30))}, {}, {storedRow("0|45", "Desc", "Send the queue"), seq.rowCount("Scheduler", 2)}},
            {every("Every 45", 50), {}},
            {seq.apply(), {update("Time='50'", key(45))}, {}, {storedRow("0|50", "Desc", "Send the queue"), seq.rowCount("Scheduler", 2)}},
            {describe(wnd, "Every 50", "sent"), {}},
            {seq.apply(), {update("Desc='sent'", key(50))}, {}, {storedRow("0|50", "Desc", "sent")}},
            // A row added, Apply, its key changed, Apply.
            {addEvery(wnd, 15, "quarter"), {}},
            {seq.apply(), {insertEvery(15, "quarter")}, {}, {storedRow("0|15", "Desc", "quarter")}},
            {every("Every 15", 20), {}},
            {seq.apply(), {update("Time='20'", key(15))}, {}, {storedRow("0|20", "Desc", "quarter"), seq.rowCount("Scheduler", 3)}},
        });
    }

    // An Apply the server refuses part-way, then Reset (and a refresh), then
    // Apply: the list shows what the server holds and nothing that ran is
    // sent again.
    void refusedPartWayThenReset()
    {
        SchedulingWnd *wnd = s.open();
        QVERIFY(wnd);
        SectionSequence seq(s, QStringLiteral("Scheduling"), QStringLiteral("refused part-way, Reset, Apply"));
        // The pattern matches the Desc update alone, so the Enabled update sent before it succeeds
        // and the server ends up half changed. Reset must therefore keep "Every" unticked while
        // returning "At" to its old text. The empty Apply that follows shows that the finished
        // half is not repeated and the refused half is no longer queued.
        seq.run({
            {tickRow(wnd, "Every", false), {}},
            {describe(wnd, "At", "download"), {}},
            {seq.refuseNext(QStringLiteral("^update Scheduler set Desc"), 203), {}},
            {seq.apply(), {update("Enabled='0'", everyKey), update("Desc='download'", atKey)},
             {"Error: database table duplicate key"},
             {storedRow("0|30", "Enabled", "0"), storedRow("1|360", "Desc", "Morning download")}},
            {seq.reset(), {}, {},
             {ticked(wnd, "Every", false), listed(wnd, "At", "Morning download"), SectionSequence::pending(false)}},
            {SectionSequence::refresh(wnd), {}, {},
             {ticked(wnd, "Every", false), listed(wnd, "At", "Morning download"), SectionSequence::pending(false)}},
            {seq.apply(), {}, {}, {storedRow("0|30", "Enabled", "0"), storedRow("1|360", "Desc", "Morning download")}},
            // The refused change made again.
            {describe(wnd, "At", "download"), {}},
            {seq.apply(), {update("Desc='download'", atKey)}, {}, {storedRow("1|360", "Desc", "download")}},
        });
    }
};

// The moc include below is needed because a Q_OBJECT class is defined in this source file. It
// stands outside the namespace since the generated code uses qualified names.
VARDO_TEST_MAIN(TestSchedulingSequences)
} // namespace tst_schedulingsequences
#include "tst_schedulingsequences.moc"
