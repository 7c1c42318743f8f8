/*
 * Drives the Backup section of the administration console through whole working sessions against a
 * simulated server. A test opens a page, builds a list of steps and hands it to a SectionSequence,
 * which performs each step's action and compares the statements sent, the messages raised and the
 * state of page and server with what the step expects. The console object is shared by the tests:
 * it starts the server once, is prepared before a test and cleaned after it, and its dialog hook
 * lets steps run inside a modal dialog. Because a sequence goes through several applies, it shows
 * whether an earlier edit leaks into a later statement.
 */
#include "TestMain.h"

#include "BackupConsole.h"
#include "BackupScheduleUserDlg.h"
#include "DBCtrl.h"
#include "SectionSequence.h"
#include "VCheckListItem.h"
#include "VListView.h"
#include "VSpinBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_backupsequences {

// The Backup section used as in a working day: several actions in one
// session on each tab, each checked for what reached the server and what
// the page shows.
class TestBackupSequences : public QObject
{
    Q_OBJECT

    BackupConsole s;

    // The directory and address constants are the values the pages show when first filled. Tests
    // type them again to go back to the starting value, so they must agree with the simulated
    // server's sample data.
    static inline const QString section = QStringLiteral("Backup");
    static inline const QString ann = QStringLiteral("ann@example.com");
    static inline const QString backupDir = QStringLiteral("/srv/postbay/backup");
    static inline const QString archiveDir = QStringLiteral("/srv/postbay/archive");

    // The settings of the Backup tab lie in the table StoreBackup. The assignments go in as they
    // stand, so the caller writes quotes and column order exactly as the page is expected to send
    // them.
    static QString settingsUpdate(const QString &assignments)
    {
        return QStringLiteral("update StoreBackup set ") + assignments;
    }
    // The Archiving tab keeps its settings in the table Backup, while the Backup tab uses
    // StoreBackup. Mixing up the two helpers gives a statement for the wrong tab.
    static QString archivingUpdate(const QString &assignments)
    {
        return QStringLiteral("update Backup set ") + assignments;
    }
    // A schedule row is identified by its day and its start in seconds, so an update or a deletion
    // names both. The result begins with a space because callers append it straight to the
    // statement: day 5 and time 81000 give " where Date='5' and Time='81000'".
    static QString scheduleWhere(int day, int time)
    {
        return QStringLiteral(" where Date='%1' and Time='%2'").arg(day).arg(time);
    }

    // ---- The schedule list ----

    // The list's rows, cells joined by "|", in the list's order.
    static SectionSequence::Check listShows(BackupScheduleWnd *p, const QStringList &expected)
    {
        // The check is a function run after its step, so it reads the list as it is then. The
        // expected rows are copied into it because the caller's temporary list is gone by that
        // time. An empty string means the check holds, other text is the failure message.
        return [p, expected] {
            QStringList rows;
            for (int i = 0; i < p->m_list->topLevelItemCount(); ++i) {
                const QTreeWidgetItem *item = p->m_list->topLevelItem(i);
                QStringList cells;
                for (int c = 0; c < p->m_list->columnCount(); ++c)
                    cells << item->text(c);
                // The columns are format, day, time and description in that order, which is also
                // the order rowOf relies on. The tick of a row is not part of its text, so
                // rowTicked has to check it separately.
                rows << cells.join(u'|');
            }
            return rows == expected ? QString()
                                    : QStringLiteral("the list shows [%1], expected [%2]")
                                          .arg(rows.join(QStringLiteral(", ")), expected.join(QStringLiteral(", ")));
        };
    }
    // The schedule on the server: "Date|Time|Format|Description|Enabled"
    // for each row, in the order of day and time.
    SectionSequence::Check scheduleHolds(const QStringList &expected) const
    {
        // The rows are fetched from the simulated server when the check runs, not when the step
        // list is built, so the same expectation can stand after several steps of one sequence.
        return [this, expected] {
            const SimResult r = s.sim->rows(QStringLiteral("StoreBackupSchedule"));
            // The columns are looked up by name, so the table may hold them in another order or
            // have more of them. The positions come back in the order asked for, which makes the
            // first one the day and the second one the time.
            const QList<int> at = r.columnPositions(
                {QStringLiteral("Date"), QStringLiteral("Time"), QStringLiteral("Format"),
                 QStringLiteral("Description"), QStringLiteral("Enabled")});
            // Day and time are kept as numbers beside the joined text, because text would sort
            // wrongly: "10800" comes before "3600" as text, though 03:00 is later than 01:00.
            QList<QPair<QPair<int, int>, QString>> rows;
            for (const QVariantList &row : r.rows) {
                QStringList cells;
                for (int c : at)
                    cells << row.value(c).toString();
                rows.append({{row.value(at[0]).toInt(), row.value(at[1]).toInt()}, cells.join(u'|')});
            }
            // Pairs compare by day first, then by time, so the result does not depend on the order
            // in which rows were inserted. An added Monday row therefore comes first in the
            // expected lists even though the table holds it last.
            std::sort(rows.begin(), rows.end());
            QStringList held;
            for (const auto &row : rows)
                held << row.second;
            return held == expected ? QString()
                                    : QStringLiteral("the server's schedule is [%1], expected [%2]")
                                          .arg(held.join(QStringLiteral(", ")), expected.join(QStringLiteral(", ")));
        };
    }
    // The schedule a test starts with. Times are seconds after midnight: 3600 is 01:00 and 81000
    // is 22 * 3600 + 30 * 60, that is 22:30. Days run from 1 for Monday to 7 for Sunday, format 1
    // is a full backup and 2 a differential one. Friday is the one row that is switched off.
    static inline const QStringList sampleSchedule{"3|3600|2|Midweek differential|1", "5|81000|2|Friday evening|0",
                                                   "7|3600|1|Weekly full backup|1"};
    // The same three rows, in the same order, as the page's list shows them. A change to the
    // sample data has to be made in both lists.
    static inline const QStringList sampleList{"Differential|Wednesday|01:00:00|Midweek differential",
                                               "Differential|Friday|22:30:00|Friday evening",
                                               "Full|Sunday|01:00:00|Weekly full backup"};

    // Finds a row by the texts of its day and time columns and returns null when there is none.
    // Actions call it while they run, not while the steps are being listed, because a row added by
    // an earlier step does not exist before that step.
    static QTreeWidgetItem *rowOf(BackupScheduleWnd *p, const QString &day, const QString &time)
    {
        for (int i = 0; i < p->m_list->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = p->m_list->topLevelItem(i);
            if (item->text(1) == day && item->text(2) == time)
                return item;
        }
        return nullptr;
    }
    static SectionSequence::Action tickRow(BackupScheduleWnd *p, const QString &day, const QString &time, bool on)
    {
        // The row is searched for inside the action, and the arguments are copied into it, since
        // it runs long after tickRow has returned.
        return SectionSequence::call(QStringLiteral("%1 %2 %3").arg(on ? "tick" : "untick", day, time),
                                     [p, day, time, on] {
                                         // A dynamic_cast of a null pointer is null again, so one
                                         // test covers both a missing row and an item that has no
                                         // check box. The QVERIFY2 leaves only this lambda, not
                                         // the test function.
                                         auto *item = dynamic_cast<VCheckListItem *>(rowOf(p, day, time));
                                         QVERIFY2(item, qPrintable(day + u' ' + time));
                                         item->setOn(on);
                                     });
    }
    static SectionSequence::Check rowTicked(BackupScheduleWnd *p, const QString &day, const QString &time, bool on)
    {
        // A missing row gets a message of its own, so a failed search is not mistaken for a wrong
        // tick.
        return [p, day, time, on] {
            auto *item = dynamic_cast<VCheckListItem *>(rowOf(p, day, time));
            if (!item)
                return QStringLiteral("the list has no %1 %2").arg(day, time);
            return item->isOn() == on ? QString()
                                      : QStringLiteral("%1 %2 is %3").arg(day, time, on ? "unticked" : "ticked");
        };
    }

    // Opens the schedule dialog with `button` (on the row of `day` and
    // `time` for Edit) and runs `steps` in it; the steps end with OK.
    SectionSequence::Action scheduleDialog(SectionSequence &seq, BackupScheduleWnd *p, const QString &name,
                                           QPushButton *button, const QString &day, const QString &time,
                                           std::function<QList<SectionSequence::Step>(BackupScheduleDlg *)> steps)
    {
        // The sequence is held by reference and is used a second time from inside its own step:
        // the click opens the dialog, and the dialog's steps run before the click returns. The
        // sequence must therefore outlive the action, which holds as both belong to the same test
        // function.
        return SectionSequence::call(name, [this, &seq, p, button, day, time, steps] {
            // An empty day stands for Add, which needs no row. For Edit the row must be the only
            // one selected, whatever earlier steps left behind, hence the selection is cleared
            // before the row is made current and selected.
            if (!day.isEmpty()) {
                QTreeWidgetItem *item = rowOf(p, day, time);
                QVERIFY2(item, qPrintable(day + u' ' + time));
                p->m_list->clearSelection();
                p->m_list->setCurrentItem(item);
                item->setSelected(true);
            }
            // The count of dialogs is compared after the click, so a button that opens nothing
            // fails, and so does one that opens a second dialog.
            const int before = s.dialogs;
            bool ran = false;
            // The hook is called with the dialog once it is open. The steps arrive as a function
            // of the dialog because they refer to its widgets, which do not exist before the
            // click.
            s.dialog = [&seq, &ran, steps](QDialog *d) {
                auto *dlg = dynamic_cast<BackupScheduleDlg *>(d);
                QVERIFY(dlg);
                ran = seq.run(steps(dlg));
                // When a step fails, the dialog may still be open, and a modal dialog left open
                // would keep the click from ever returning. Rejecting it lets the test go on to
                // report the failure.
                if (dlg->isVisible() && dlg->result() != QDialog::Accepted)
                    dlg->reject();
            };
            button->click();
            // The hook refers to the local flag "ran", so it has to be taken away before this
            // action ends. A dialog opened by a later step would otherwise write to a variable
            // that is gone.
            s.dialog = nullptr;
            QCOMPARE(s.dialogs, before + 1);
            QVERIFY2(ran, "the dialog's steps did not hold");
        });
    }
    // Sets the time as a value and not by keystrokes. QTime(2, 0) appears later in the statement
    // as 7200, two hours in seconds.
    static SectionSequence::Action setTime(QTimeEdit *edit, const QTime &time)
    {
        return SectionSequence::call(QStringLiteral("start at %1").arg(time.toString()),
                                     [edit, time] { edit->setTime(time); });
    }
    static SectionSequence::Check dialogOpen(QDialog *dialog, bool expected)
    {
        // A dialog counts as open only while it is visible and has not been accepted, so OK is
        // noticed from the result as well as from the window being hidden. The check is meant for
        // steps that run inside the dialog hook, where the dialog still exists.
        return [dialog, expected] {
            const bool open = dialog->isVisible() && dialog->result() != QDialog::Accepted;
            return open == expected ? QString()
                                    : expected ? QStringLiteral("the dialog closed")
                                               : QStringLiteral("the dialog stayed open");
        };
    }

    // The Reset of the section: nothing is pending afterwards.
    SectionSequence::Action resetFilled()
    {
        // Waits until the controller holds no pending change, so the step that follows starts from
        // a settled page. Without the wait, a following Apply could meet edits the Reset was still
        // to drop.
        return SectionSequence::call(QStringLiteral("Reset"), [this] {
            s.reset();
            QVERIFY2(waitUntil([] { return SectionConsole::ctrl()->isEmpty(); }), "changes still pending");
        });
    }

    // The Backup tab, or the Archiving tab, of a section with both tabs
    // loaded.
    BackupScheduleWnd *openBoth(ArchivingWnd **archiving)
    {
        // The archiving page is taken from the window only when the Backup tab opened. On failure
        // the caller's pointer stays as it was, which is why callers set it to null first and
        // verify both pointers. A null argument is allowed and means the second page is not
        // wanted.
        BackupWnd *wnd = nullptr;
        BackupScheduleWnd *p = s.openBackup(&wnd);
        if (p && archiving)
            *archiving = wnd->archivingPage();
        return p;
    }

private slots:
    // The server is started once for the whole class. If that fails, Qt Test skips the tests, so
    // they need not check for a server themselves.
    void initTestCase() { QVERIFY(s.start()); }
    // Releases the simulated server after the last test. The cleanup after a test still uses it,
    // so it cannot be released any earlier.
    void cleanupTestCase() { s.sim.reset(); }
    void init() { s.init(); }
    // The server information is put back after a test because credentialsRefusedThenCorrected
    // changes the operating system code. Left in place, that code would reach the tests that
    // follow.
    void cleanup()
    {
        s.cleanup();
        s.sim->resetInfo();
    }

    // ---- The Backup tab ----

    // Apply, edit again (a new value, back to the value shown when the
    // page was filled, cleared), Apply: each statement carries that
    // Apply's value alone.
    void backupFieldsAppliedAgain()
    {
        BackupScheduleWnd *p = s.openBackup();
        QVERIFY(p);
        // The second directory is made before the page is asked to apply it. The path "/elsewhere"
        // in other tests is not made, since a Reset drops it before any Apply.
        QVERIFY(s.makeDirectories({QStringLiteral("/srv/postbay/b2")}));
        SectionSequence seq(s, section, QStringLiteral("Backup tab applied again"));
        // Builds the expected statement for one address. An empty value gives AdminNotify='', so
        // clearing the field is expected to be sent as a change and not left out.
        const auto address = [](const QString &value) {
            return settingsUpdate(QStringLiteral("AdminNotify='%1'").arg(value));
        };
        const auto directory = [](const QString &value) {
            return QStringLiteral("update Directories set BackupDir='%1'").arg(value);
        };
        seq.run({
            {seq.typed(p->m_edAddress, QStringLiteral("bob@example.com")), {}, {}, {SectionSequence::pending(true)}},
            {seq.apply(), {address("bob@example.com")}, {},
             {seq.stored("StoreBackup", "AdminNotify", "bob@example.com"), SectionSequence::pending(false)}},
            {seq.typed(p->m_edAddress, QStringLiteral("carl@example.com")), {}},
            {seq.apply(), {address("carl@example.com")}, {}, {seq.stored("StoreBackup", "AdminNotify", "carl@example.com")}},
            {seq.typed(p->m_edAddress, ann), {}, {}, {SectionSequence::pending(true)}},
            {seq.apply(), {address(ann)}, {}, {seq.stored("StoreBackup", "AdminNotify", ann)}},
            {seq.entered(p->m_edAddress, QString()), {}},
            {seq.apply(), {address(QString())}, {}, {seq.stored("StoreBackup", "AdminNotify", QString())}},
            // The directory: a new one, back to the filled one.
            {seq.typed(p->m_edDirectory, QStringLiteral("/srv/postbay/b2")), {}},
            {seq.apply(), {directory("/srv/postbay/b2")}, {}, {seq.stored("Directories", "BackupDir", "/srv/postbay/b2")}},
            {seq.typed(p->m_edDirectory, backupDir), {}},
            {seq.apply(), {directory(backupDir)}, {}, {seq.stored("Directories", "BackupDir", backupDir)}},
            // Backups on take no empty directory: refused, kept pending.
            {seq.entered(p->m_edDirectory, QString()), {}},
            {seq.apply(), {}, {"Though the backup has been enabled, no backup directory has been defined."},
             {seq.stored("Directories", "BackupDir", backupDir), SectionSequence::pending(true)}},
            {seq.typed(p->m_edDirectory, QStringLiteral("/srv/postbay/b2")), {}},
            {seq.apply(), {directory("/srv/postbay/b2")}, {},
             {seq.stored("Directories", "BackupDir", "/srv/postbay/b2"), SectionSequence::text(p->m_edDirectory, "/srv/postbay/b2"),
              seq.stored("StoreBackup", "AdminNotify", QString()), SectionSequence::pending(false)}},
            {seq.apply(), {}},
        });
    }

    // Edit, Reset, Apply: nothing is sent and the page shows what the
    // server holds; then another field alone.
    void backupResetThenAnotherField()
    {
        BackupScheduleWnd *p = s.openBackup();
        QVERIFY(p);
        SectionSequence seq(s, section, QStringLiteral("Backup tab Reset, then another field"));
        // Three kinds of edit are pending before the Reset: an address, a row's tick and a
        // directory. The Apply after it must send nothing, and the later tick of Friday must go
        // out alone. The second Reset comes after an Apply, so it must fall back to the applied
        // state, with Friday ticked, and not to the state in which the page was opened.
        seq.run({
            {seq.typed(p->m_edAddress, QStringLiteral("bob@example.com")), {}},
            {tickRow(p, "Wednesday", "01:00:00", false), {}},
            {seq.typed(p->m_edDirectory, QStringLiteral("/elsewhere")), {}},
            {resetFilled(), {}, {},
             {SectionSequence::text(p->m_edAddress, ann), SectionSequence::text(p->m_edDirectory, backupDir),
              rowTicked(p, "Wednesday", "01:00:00", true), listShows(p, sampleList), SectionSequence::pending(false)}},
            {seq.apply(), {}, {}, {scheduleHolds(sampleSchedule), seq.stored("StoreBackup", "AdminNotify", ann)}},
            {tickRow(p, "Friday", "22:30:00", true), {}, {}, {SectionSequence::pending(true)}},
            {seq.apply(), {QStringLiteral("update StoreBackupSchedule set Enabled='1'") + scheduleWhere(5, 81000)}, {},
             {seq.stored("StoreBackup", "AdminNotify", ann), seq.stored("Directories", "BackupDir", backupDir),
              SectionSequence::text(p->m_edAddress, ann)}},
            // Reset after that Apply keeps what was applied.
            {resetFilled(), {}, {}, {rowTicked(p, "Friday", "22:30:00", true), rowTicked(p, "Wednesday", "01:00:00", true)}},
            {seq.tick(p->m_chkEnabled, false), {}, {}, {SectionSequence::pending(true)}},
            {seq.apply(), {settingsUpdate("Enabled='0'")}, {}, {seq.stored("StoreBackup", "Enabled", "0")}},
        });
    }

    // The schedule dialog refuses a day and time already taken; the
    // correction keeps what was typed before; then OK and Apply. The size
    // dialog refuses a bad size, the rotation typed before is kept.
    void backupDialogsRefusedThenCorrected()
    {
        BackupScheduleWnd *p = s.openBackup();
        QVERIFY(p);
        SectionSequence seq(s, section, QStringLiteral("Backup dialogs refused, corrected"));
        // The same message is expected for both refused keys. Sunday 01:00 is taken by the weekly
        // full backup and Wednesday 01:00 by the midweek one.
        const QString taken = QStringLiteral("Backup schedule with this day and time is already defined.");
        // The entry is tried at Sunday 01:00, then at Wednesday 01:00, and is accepted at
        // Wednesday 02:00. The insertion shows the pieces kept through both refusals: the
        // description typed first, format 2 from the differential button, day 3 and time 2 * 3600
        // = 7200.
        seq.run({
            {scheduleDialog(seq, p, QStringLiteral("add a schedule entry"), p->m_btnAdd, {}, {},
                            [&](BackupScheduleDlg *d) {
                                // The checks after a refused OK: the dialog is open, each input
                                // still shows what was entered, and the section has nothing
                                // pending. The last point matters because an entry may reach the
                                // pending changes only when the dialog accepts it. Day and time
                                // are arguments since they differ between the two refusals.
                                const auto kept = [&, d](int day, const QTime &time) {
                                    return QList<SectionSequence::Check>{
                                        dialogOpen(d, true), SectionSequence::text(d->m_edDescription, "nightly full"),
                                        SectionSequence::shows(d->m_cboDay, dayName(day)),
                                        [d, time] {
                                            // Compared as a time and not as text, so the display
                                            // format of the editor does not matter.
                                            return d->m_tedBackup->time() == time ? QString()
                                                                                  : QStringLiteral("the start time is %1")
                                                                                        .arg(d->m_tedBackup->time().toString());
                                        },
                                        SectionSequence::ticked(d->m_rbDifferential, true),
                                        SectionSequence::pending(false)};
                                };
                                // The day is changed first and the time left alone, so the second
                                // refusal comes from another row than the first. Only the change
                                // of time then frees the key.
                                return QList<SectionSequence::Step>{
                                    {seq.typed(d->m_edDescription, QStringLiteral("nightly full")), {}},
                                    {seq.choose(d->m_cboDay, QStringLiteral("Sunday")), {}},
                                    {setTime(d->m_tedBackup, QTime(1, 0)), {}},
                                    {seq.tick(d->m_rbDifferential, true), {}},
                                    {seq.press(d->m_btnOK), {}, {taken}, kept(7, QTime(1, 0))},
                                    // Another taken key, then a free one.
                                    {seq.choose(d->m_cboDay, QStringLiteral("Wednesday")), {}},
                                    {seq.press(d->m_btnOK), {}, {taken}, kept(3, QTime(1, 0))},
                                    {setTime(d->m_tedBackup, QTime(2, 0)), {}},
                                    {seq.press(d->m_btnOK), {}, {}, {dialogOpen(d, false)}},
                                };
                            }),
             {}, {}, {SectionSequence::pending(true)}},
            {seq.apply(),
             {"insert StoreBackupSchedule set Format='2', Date='3', Time='7200', Description='nightly full', Enabled='1'"},
             {},
             {scheduleHolds({"3|3600|2|Midweek differential|1", "3|7200|2|nightly full|1", "5|81000|2|Friday evening|0",
                             "7|3600|1|Weekly full backup|1"}),
              SectionSequence::pending(false)}},
            {seq.apply(), {}},
            {SectionSequence::call(QStringLiteral("the size dialog: 2.1 refused, then 0.5"),
                                   [&] {
                                       // The flag starts as false and is set only by the hook, so
                                       // it also reports a click that opened no dialog at all.
                                       bool ran = false;
                                       s.dialog = [&](QDialog *d) {
                                           auto *dlg = dynamic_cast<BackupScheduleAdvancedDlg *>(d);
                                           QVERIFY(dlg);
                                           // Puts the text into the box as it stands, which lets a
                                           // value through that the dialog is to refuse on OK.
                                           const auto size = [&seq, dlg](const QString &text) {
                                               return SectionSequence::call(QStringLiteral("size %1").arg(text),
                                                                            [dlg, text] { dlg->m_spnMaxFileSize->setText(text); });
                                           };
                                           // Compares the text of the box and not its number,
                                           // because the refused "2.1" must stay exactly as it was
                                           // entered for the administrator to correct.
                                           const auto spin = [](VSpinBox *box, const QString &expected) -> SectionSequence::Check {
                                               return [box, expected] {
                                                   return box->text() == expected ? QString()
                                                                                  : QStringLiteral("%1 shows \"%2\", expected \"%3\"")
                                                                                        .arg(box->objectName(), box->text(), expected);
                                               };
                                           };
                                           // The rotation is entered before the bad size, so its
                                           // survival shows that a refusal does not refill the
                                           // dialog. After the correction both values go in one
                                           // statement. The size is entered in units of 1073741824
                                           // bytes, so 0.5 becomes 536870912.
                                           ran = seq.run({
                                               {SectionSequence::call(QStringLiteral("rotation 7"),
                                                                      [dlg] { dlg->m_spnRotation->setText(QStringLiteral("7")); }),
                                                {}},
                                               {size(QStringLiteral("2.1")), {}},
                                               {seq.press(dlg->m_btnOK), {}, {"Set correct value, please."},
                                                {dialogOpen(dlg, true), spin(dlg->m_spnRotation, "7"),
                                                 spin(dlg->m_spnMaxFileSize, "2.1"), SectionSequence::pending(false)}},
                                               {size(QStringLiteral("0.5")), {}},
                                               {seq.press(dlg->m_btnOK), {}, {}, {dialogOpen(dlg, false)}},
                                           });
                                           // Reached with the dialog not accepted only when a step
                                           // failed. It is closed here so that the click below can
                                           // return.
                                           if (dlg->result() != QDialog::Accepted)
                                               dlg->reject();
                                       };
                                       p->pushButton7->click();
                                       // The hook refers to locals of this action and has to be
                                       // removed before they go out of scope.
                                       s.dialog = nullptr;
                                       QVERIFY(ran);
                                   }),
             {}, {}, {SectionSequence::pending(true)}},
            {seq.apply(), {settingsUpdate("MaxFileSize='536870912', RotationLimit='7'")}, {},
             {seq.stored("StoreBackup", "MaxFileSize", "536870912"), seq.stored("StoreBackup", "RotationLimit", "7"),
              SectionSequence::pending(false)}},
            {seq.apply(), {}},
        });
    }

    // The credentials of a Windows server's share: a confirmation that
    // differs is refused, the user name typed before is kept, the
    // corrected password goes once; the dialog opened again changes the
    // user name alone.
    void credentialsRefusedThenCorrected()
    {
        // The server's system code and the stored rows are set before the section is opened,
        // because the page is filled from them at that moment. The system code is put back in
        // cleanup().
        QVERIFY(s.sim->setInfo(QStringLiteral("OsCode"), QStringLiteral("0")));
        s.store(QStringLiteral("Backup"), QStringLiteral("Enabled"), QStringLiteral("0"));
        s.store(QStringLiteral("Directories"), QStringLiteral("BackupDir"), QStringLiteral("C:\\Backup"));
        QVERIFY(s.makeDirectories({QStringLiteral("/C/Backup")}));
        BackupScheduleWnd *p = s.openBackup();
        QVERIFY(p);
        SectionSequence seq(s, section, QStringLiteral("credentials refused, corrected, changed again"));
        // Makes a step action that opens the credentials dialog and runs the given steps in it. It
        // is used twice in the sequence, so the second use meets a page that has already been
        // applied once.
        const auto specify = [&](const QString &name, std::function<QList<SectionSequence::Step>(BackupScheduleUserDlg *)> steps) {
            // The steps are copied into the action, since they are a parameter of the outer lambda
            // and are gone when the action runs. The rest is taken by reference from the test
            // function, which outlives the run.
            return SectionSequence::call(name, [&, steps] {
                bool ran = false;
                s.dialog = [&](QDialog *d) {
                    auto *dlg = dynamic_cast<BackupScheduleUserDlg *>(d);
                    QVERIFY(dlg);
                    ran = seq.run(steps(dlg));
                    if (dlg->result() != QDialog::Accepted)
                        dlg->reject();
                };
                p->m_btnAuthentication->click();
                s.dialog = nullptr;
                QVERIFY2(ran, "the dialog's steps did not hold");
            });
        };
        // Typed as the administrator does: the field gets the focus first.
        const auto keys = [](QLineEdit *edit, const QString &text, int erased = 0) {
            // The event is handed to the field directly, so it does not matter whether the window
            // system really gave the window the focus. sendEvent delivers it at once and does not
            // take ownership, so the event can live on the stack.
            QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
            QApplication::sendEvent(edit, &in);
            // Backspace removes what an earlier call left in the field. For the corrected
            // confirmation, three strokes take away "two" before "one" is typed; without them the
            // field would hold both words.
            for (int i = 0; i < erased; ++i)
                QTest::keyClick(edit, Qt::Key_Backspace);
            QTest::keyClicks(edit, text);
        };
        // The lambda is captured by value, as the action runs later. The step's name gives the
        // field and not the text typed.
        const auto password = [keys](QLineEdit *edit, const QString &text) {
            return SectionSequence::call(QStringLiteral("type a password into %1").arg(edit->objectName()),
                                         [keys, edit, text] { keys(edit, text); });
        };
        // A confirmation that differs must leave nothing pending, and the user name must survive
        // it. The backslash is doubled in the statement and single in the stored row: corp\\backup
        // is sent and corp\backup is held. When the dialog is opened again and only the user
        // changes, the password must be missing from the statement.
        seq.run({
            {specify(QStringLiteral("Specify...: a confirmation that differs, corrected"),
                     [&](BackupScheduleUserDlg *d) {
                         return QList<SectionSequence::Step>{
                             {seq.typed(d->m_edUser, QStringLiteral("corp\\backup")), {}},
                             {password(d->m_edPassword, QStringLiteral("one")), {}},
                             {password(d->m_edConfirmPassword, QStringLiteral("two")), {}},
                             {seq.press(d->pushButton1), {}, {"Invalid confirmation password"},
                              {dialogOpen(d, true), SectionSequence::text(d->m_edUser, "corp\\backup"),
                               SectionSequence::pending(false)}},
                             {SectionSequence::call(QStringLiteral("retype the confirmation"),
                                                    [keys, d] { keys(d->m_edConfirmPassword, QStringLiteral("one"), 3); }),
                              {}},
                             {seq.press(d->pushButton1), {}, {}, {dialogOpen(d, false)}},
                         };
                     }),
             {}, {}, {SectionSequence::pending(true)}},
            {seq.apply(), {"update StoreBackup set RemoteUser='corp\\\\backup', Password='NUL:one'"}, {},
             {seq.stored("StoreBackup", "RemoteUser", "corp\\backup"), SectionSequence::pending(false)}},
            {specify(QStringLiteral("Specify... again: another user"),
                     [&](BackupScheduleUserDlg *d) {
                         return QList<SectionSequence::Step>{
                             {seq.typed(d->m_edUser, QStringLiteral("corp\\other")), {}},
                             {seq.press(d->pushButton1), {}, {}, {dialogOpen(d, false)}},
                         };
                     }),
             {}},
            {seq.apply(), {"update StoreBackup set RemoteUser='corp\\\\other'"}, {},
             {seq.stored("StoreBackup", "RemoteUser", "corp\\other"), SectionSequence::pending(false)}},
        });
    }

    // The size dialog opened again after an Apply and after a Reset: it
    // shows what the server holds, and OK without a change sends nothing.
    void sizeDialogAgainAfterApplyAndReset()
    {
        BackupScheduleWnd *p = s.openBackup();
        QVERIFY(p);
        SectionSequence seq(s, section, QStringLiteral("size dialog again after Apply and Reset"));
        // Makes an action that opens the size dialog, checks the size it shows, enters another if
        // one is given, and presses OK. An empty last argument means OK without a change.
        const auto sizeDialog = [&](const QString &name, const QString &shown, const QString &typed) {
            // The two texts are copied because they are parameters of the outer lambda. The
            // sequence, the page and the console are reached by reference and live as long as the
            // test function.
            return SectionSequence::call(name, [&, shown, typed] {
                bool ran = false;
                s.dialog = [&](QDialog *d) {
                    auto *dlg = dynamic_cast<BackupScheduleAdvancedDlg *>(d);
                    QVERIFY(dlg);
                    // The first step does nothing. It exists to carry the check of the size shown,
                    // which has to run before any typing changes the box.
                    QList<SectionSequence::Step> steps{
                        {SectionSequence::call(QStringLiteral("opened"), [] {}), {}, {},
                         {[dlg, shown] {
                             return dlg->m_spnMaxFileSize->text() == shown
                                        ? QString()
                                        : QStringLiteral("the size shows %1, expected %2").arg(dlg->m_spnMaxFileSize->text(), shown);
                         }}}};
                    // Without a size to enter, the step is left out altogether, so the box is not
                    // touched. That is how the test tells an untouched dialog from one in which
                    // the same value was set again.
                    if (!typed.isEmpty())
                        steps.append({SectionSequence::call(QStringLiteral("size %1").arg(typed),
                                                            [dlg, typed] { dlg->m_spnMaxFileSize->setText(typed); }),
                                      {}});
                    // OK is added last, after the optional entry, and must close the dialog
                    // without a message.
                    steps.append({seq.press(dlg->m_btnOK), {}, {}, {dialogOpen(dlg, false)}});
                    ran = seq.run(steps);
                    if (dlg->result() != QDialog::Accepted)
                        dlg->reject();
                };
                p->pushButton7->click();
                s.dialog = nullptr;
                QVERIFY(ran);
            });
        };
        // The size shown on opening follows the server through the whole run. It is 1.0 at first
        // and 0.5 after the Apply. The 1.5 is pending until the Reset drops it, so the next dialog
        // must show 0.5 again. Going back to 1.0 is a real change by then and sends 1073741824,
        // twice the 536870912 stored for 0.5.
        seq.run({
            {sizeDialog(QStringLiteral("0.5"), "1.0", "0.5"), {}},
            {seq.apply(), {settingsUpdate("MaxFileSize='536870912'")}, {}, {seq.stored("StoreBackup", "MaxFileSize", "536870912")}},
            {sizeDialog(QStringLiteral("unchanged"), "0.5", QString()), {}},
            {seq.apply(), {}},
            {sizeDialog(QStringLiteral("1.5"), "0.5", "1.5"), {}, {}, {SectionSequence::pending(true)}},
            {resetFilled(), {}, {}, {SectionSequence::pending(false)}},
            {sizeDialog(QStringLiteral("after Reset, unchanged"), "0.5", QString()), {}},
            {seq.apply(), {}, {}, {seq.stored("StoreBackup", "MaxFileSize", "536870912")}},
            {sizeDialog(QStringLiteral("back to 1.0"), "0.5", "1.0"), {}},
            {seq.apply(), {settingsUpdate("MaxFileSize='1073741824'")}, {},
             {seq.stored("StoreBackup", "MaxFileSize", "1073741824"), SectionSequence::pending(false)}},
        });
    }

    // Days count from 1, so day 3 reads index 2 and gives "Wednesday". A number outside 1 to 7
    // gives an empty string, as QList::value returns a default for a bad index. The function
    // stands among the slots, but Qt Test does not run it, because it takes an argument and
    // returns a value.
    static QString dayName(int day)
    {
        static const QStringList days{"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
        return days.value(day - 1);
    }

    // A row added, Apply; that row and another edited, Apply; the row
    // removed, Apply; a row with its key added again, Apply.
    void backupRowsAddedEditedRemoved()
    {
        BackupScheduleWnd *p = s.openBackup();
        QVERIFY(p);
        SectionSequence seq(s, section, QStringLiteral("schedule rows added, edited, removed, added again"));
        // Presses OK and expects neither a statement nor a message: the dialog only changes the
        // page, and the server hears of it at the next Apply.
        const auto ok = [&seq](BackupScheduleDlg *d) { return SectionSequence::Step{seq.press(d->m_btnOK), {}}; };
        // The first row is added with the dialog's own starting values: Monday, 00:00, full and
        // switched on. Its description is empty and so does not appear in the insertion. The row
        // is then followed through its whole life, and each statement must name it by the key the
        // server holds at that moment: time 0 while it is being moved, 10800 once it has moved.
        seq.run({
            {scheduleDialog(seq, p, QStringLiteral("add Monday midnight"), p->m_btnAdd, {}, {},
                            [&](BackupScheduleDlg *d) { return QList<SectionSequence::Step>{ok(d)}; }),
             {}},
            {seq.apply(), {"insert StoreBackupSchedule set Format='1', Date='1', Time='0', Enabled='1'"}, {},
             {scheduleHolds(QStringList{"1|0|1||1"} + sampleSchedule), SectionSequence::pending(false)}},
            {scheduleDialog(seq, p, QStringLiteral("edit the added row"), p->m_btnEdit, "Monday", "00:00:00",
                            [&](BackupScheduleDlg *d) {
                                // Changes the time, which is part of the key. The update has to
                                // set the new time, 3 * 3600 = 10800, and still look for the row
                                // by its old time 0.
                                return QList<SectionSequence::Step>{
                                    {setTime(d->m_tedBackup, QTime(3, 0)), {}},
                                    {seq.typed(d->m_edDescription, QStringLiteral("early")), {}},
                                    ok(d)};
                            }),
             {}},
            {scheduleDialog(seq, p, QStringLiteral("edit Friday"), p->m_btnEdit, "Friday", "22:30:00",
                            [&](BackupScheduleDlg *d) {
                                // Friday is edited after Monday, yet its update comes first in the
                                // next Apply. The order follows the rows of the table and not the
                                // order of the edits.
                                return QList<SectionSequence::Step>{{seq.tick(d->m_rbFull, true), {}}, ok(d)};
                            }),
             {}, {}, {SectionSequence::pending(true)}},
            {seq.apply(),
             // In the order of the table's rows: the added one last.
             {"update StoreBackupSchedule set Format='1'" + scheduleWhere(5, 81000),
              "update StoreBackupSchedule set Time='10800', Description='early'" + scheduleWhere(1, 0)},
             {},
             {scheduleHolds({"1|10800|1|early|1", "3|3600|2|Midweek differential|1", "5|81000|1|Friday evening|0",
                             "7|3600|1|Weekly full backup|1"}),
              SectionSequence::pending(false)}},
            {SectionSequence::call(QStringLiteral("remove Monday 03:00"),
                                   [p] {
                                       // The row is searched for under 03:00:00, the time it was
                                       // moved to, so the removal also shows that the list took
                                       // over the edited time.
                                       QTreeWidgetItem *item = rowOf(p, "Monday", "03:00:00");
                                       QVERIFY(item);
                                       p->m_list->clearSelection();
                                       p->m_list->setCurrentItem(item);
                                       item->setSelected(true);
                                       p->m_btnRemove->click();
                                   }),
             {}},
            {seq.apply(), {"delete from StoreBackupSchedule" + scheduleWhere(1, 10800)}, {},
             {scheduleHolds({"3|3600|2|Midweek differential|1", "5|81000|1|Friday evening|0", "7|3600|1|Weekly full backup|1"})}},
            {scheduleDialog(seq, p, QStringLiteral("add Monday 03:00 again"), p->m_btnAdd, {}, {},
                            [&](BackupScheduleDlg *d) {
                                // Uses the key of the row just deleted. The dialog must accept it
                                // and the page must send an insertion, so no trace of the deleted
                                // row may be left that still claims Monday 03:00.
                                return QList<SectionSequence::Step>{{setTime(d->m_tedBackup, QTime(3, 0)), {}},
                                                                    {seq.tick(d->m_rbDifferential, true), {}},
                                                                    ok(d)};
                            }),
             {}},
            {seq.apply(), {"insert StoreBackupSchedule set Format='2', Date='1', Time='10800', Enabled='1'"}, {},
             {scheduleHolds({"1|10800|2||1", "3|3600|2|Midweek differential|1", "5|81000|1|Friday evening|0",
                             "7|3600|1|Weekly full backup|1"}),
              SectionSequence::pending(false)}},
            {seq.apply(), {}},
        });
    }

    // Within one Apply: a row moved to another day and a new row on the
    // day and time it left; a row removed and one added with its key; an
    // added row ticked off and one added and removed again.
    void backupKeysFreedAndTakenInOneApply()
    {
        BackupScheduleWnd *p = s.openBackup();
        QVERIFY(p);
        SectionSequence seq(s, section, QStringLiteral("keys freed and taken in one Apply"));
        const auto ok = [&seq](BackupScheduleDlg *d) { return SectionSequence::Step{seq.press(d->m_btnOK), {}}; };
        // Removes the row of a given day and time with the Remove button. The row is searched for
        // when the action runs, as some of the rows removed here are added by earlier steps.
        const auto remove = [p](const QString &day, const QString &time) {
            return SectionSequence::call(QStringLiteral("remove %1 %2").arg(day, time), [p, day, time] {
                QTreeWidgetItem *item = rowOf(p, day, time);
                QVERIFY(item);
                p->m_list->clearSelection();
                p->m_list->setCurrentItem(item);
                item->setSelected(true);
                p->m_btnRemove->click();
            });
        };
        // The steps leave four net changes for the first Apply. Friday's old row goes, which frees
        // (5, 81000). Wednesday's row moves to Thursday, which frees (3, 3600). Only then can the
        // two new rows take those keys. The new Friday row is unticked before it was ever sent, so
        // its insertion carries Enabled='0' and no update follows.
        seq.run({
            {scheduleDialog(seq, p, QStringLiteral("Wednesday moved to Thursday"), p->m_btnEdit, "Wednesday", "01:00:00",
                            [&](BackupScheduleDlg *d) {
                                // Only the day is changed, so the update sets Date alone. The
                                // description and the differential format stay with the moved row.
                                return QList<SectionSequence::Step>{{seq.choose(d->m_cboDay, QStringLiteral("Thursday")), {}}, ok(d)};
                            }),
             {}},
            {scheduleDialog(seq, p, QStringLiteral("a full backup on Wednesday 01:00"), p->m_btnAdd, {}, {},
                            [&](BackupScheduleDlg *d) {
                                // Takes the place the moved row has just left. The dialog has to
                                // judge by the rows now shown in the list, because the server
                                // still holds the old row at Wednesday 01:00.
                                return QList<SectionSequence::Step>{{seq.choose(d->m_cboDay, QStringLiteral("Wednesday")), {}},
                                                                    {setTime(d->m_tedBackup, QTime(1, 0)), {}},
                                                                    {seq.typed(d->m_edDescription, QStringLiteral("new")), {}},
                                                                    ok(d)};
                            }),
             {}},
            {remove("Friday", "22:30:00"), {}},
            {scheduleDialog(seq, p, QStringLiteral("Friday 22:30 again, full"), p->m_btnAdd, {}, {},
                            [&](BackupScheduleDlg *d) {
                                // The same key as the row removed a step earlier. The two must not
                                // be merged into an update: the old row is deleted and a new one
                                // inserted, with format 1 and no description.
                                return QList<SectionSequence::Step>{{seq.choose(d->m_cboDay, QStringLiteral("Friday")), {}},
                                                                    {setTime(d->m_tedBackup, QTime(22, 30)), {}},
                                                                    ok(d)};
                            }),
             {}},
            {tickRow(p, "Friday", "22:30:00", false), {}},
            {scheduleDialog(seq, p, QStringLiteral("Saturday, removed again"), p->m_btnAdd, {}, {},
                            [&](BackupScheduleDlg *d) {
                                // The time is left as the dialog offers it, 00:00, which is why
                                // the next step looks for the row under "00:00:00".
                                return QList<SectionSequence::Step>{{seq.choose(d->m_cboDay, QStringLiteral("Saturday")), {}}, ok(d)};
                            }),
             {}},
            {remove("Saturday", "00:00:00"), {}, {}, {SectionSequence::pending(true)}},
            // The keys freed first: deletions, then updates, then insertions;
            // the row added and removed again sends nothing.
            {seq.apply(),
             {"delete from StoreBackupSchedule" + scheduleWhere(5, 81000),
              "update StoreBackupSchedule set Date='4'" + scheduleWhere(3, 3600),
              "insert StoreBackupSchedule set Format='1', Date='3', Time='3600', Description='new', Enabled='1'",
              "insert StoreBackupSchedule set Format='1', Date='5', Time='81000', Enabled='0'"},
             {},
             {scheduleHolds({"3|3600|1|new|1", "4|3600|2|Midweek differential|1", "5|81000|1||0", "7|3600|1|Weekly full backup|1"}),
              SectionSequence::pending(false)}},
            {resetFilled(), {}, {},
             {listShows(p, {"Full|Wednesday|01:00:00|new", "Differential|Thursday|01:00:00|Midweek differential",
                            "Full|Friday|22:30:00|", "Full|Sunday|01:00:00|Weekly full backup"}),
              rowTicked(p, "Friday", "22:30:00", false)}},
            {seq.apply(), {}},
            // A chain: Wednesday moved on, Sunday moved to the Wednesday it
            // left, in one Apply.
            {scheduleDialog(seq, p, QStringLiteral("new Wednesday moved to Monday"), p->m_btnEdit, "Wednesday", "01:00:00",
                            [&](BackupScheduleDlg *d) {
                                // This move has to come first, because the dialog refuses a day
                                // and time that another row holds. Until it is made, Sunday's row
                                // cannot be moved to Wednesday 01:00.
                                return QList<SectionSequence::Step>{{seq.choose(d->m_cboDay, QStringLiteral("Monday")), {}}, ok(d)};
                            }),
             {}},
            {scheduleDialog(seq, p, QStringLiteral("Sunday moved to Wednesday"), p->m_btnEdit, "Sunday", "01:00:00",
                            [&](BackupScheduleDlg *d) {
                                // The second link of the chain. Both moves are still pending, so
                                // the key (3, 3600) belongs to another row on the server until the
                                // first update has run.
                                return QList<SectionSequence::Step>{{seq.choose(d->m_cboDay, QStringLiteral("Wednesday")), {}}, ok(d)};
                            }),
             {}},
            // The day left is taken only after it is left.
            {seq.apply(),
             {"update StoreBackupSchedule set Date='1'" + scheduleWhere(3, 3600),
              "update StoreBackupSchedule set Date='3'" + scheduleWhere(7, 3600)},
             {},
             {scheduleHolds({"1|3600|1|new|1", "3|3600|1|Weekly full backup|1", "4|3600|2|Midweek differential|1", "5|81000|1||0"}),
              SectionSequence::pending(false)}},
        });
    }

    // An Apply the server refuses part-way, then Reset, then Apply: the
    // page shows what the server holds and nothing that ran is sent again.
    void backupRefusedPartWayThenReset()
    {
        BackupScheduleWnd *p = s.openBackup();
        QVERIFY(p);
        QVERIFY(s.makeDirectories({QStringLiteral("/srv/postbay/b2")}));
        SectionSequence seq(s, section, QStringLiteral("Backup tab refused part-way, Reset, Apply"));
        const QString directory = QStringLiteral("update Directories set BackupDir='/srv/postbay/b2'");
        // The Friday row is named by the key it has in the sample, day 5 at 81000 seconds, that is
        // 22:30.
        const QString removed = "delete from StoreBackupSchedule" + scheduleWhere(5, 81000);
        const QString address = settingsUpdate("AdminNotify='bob@example.com'");
        // The sample schedule without Friday. It is expected three times, after the refused Apply,
        // after the empty one and after the last one, since the deletion ran before the refusal
        // and must neither be undone nor repeated.
        const QStringList afterRemoval{"3|3600|2|Midweek differential|1", "7|3600|1|Weekly full backup|1"};
        // The Apply sends directory, removal and address in that order, and the third is refused,
        // so the first two stay on the server. The space at the end of the pattern matters:
        // without it the pattern would fit updates of StoreBackupSchedule too. After the Reset the
        // page must show the new directory, two rows and the old address, a mixture that neither
        // the first filling nor the edits contain.
        seq.run({
            {seq.typed(p->m_edDirectory, QStringLiteral("/srv/postbay/b2")), {}},
            {SectionSequence::call(QStringLiteral("remove Friday"),
                                   [p] {
                                       QTreeWidgetItem *item = rowOf(p, "Friday", "22:30:00");
                                       QVERIFY(item);
                                       p->m_list->clearSelection();
                                       p->m_list->setCurrentItem(item);
                                       item->setSelected(true);
                                       p->m_btnRemove->click();
                                   }),
             {}},
            {seq.typed(p->m_edAddress, QStringLiteral("bob@example.com")), {}},
            {seq.refuseNext(QStringLiteral("^update StoreBackup "), 203), {}},
            {seq.apply(), {directory, removed, address}, {"Error: database table duplicate key"},
             {seq.stored("Directories", "BackupDir", "/srv/postbay/b2"), scheduleHolds(afterRemoval),
              seq.stored("StoreBackup", "AdminNotify", ann)}},
            {resetFilled(), {}, {},
             {SectionSequence::text(p->m_edDirectory, "/srv/postbay/b2"), SectionSequence::text(p->m_edAddress, ann),
              listShows(p, {sampleList.at(0), sampleList.at(2)}), SectionSequence::pending(false)}},
            {seq.apply(), {}, {},
             {seq.stored("Directories", "BackupDir", "/srv/postbay/b2"), scheduleHolds(afterRemoval),
              seq.stored("StoreBackup", "AdminNotify", ann)}},
            // The page goes on working: the refused change made again.
            {seq.typed(p->m_edAddress, QStringLiteral("bob@example.com")), {}},
            {seq.apply(), {address}, {},
             {seq.stored("StoreBackup", "AdminNotify", "bob@example.com"), scheduleHolds(afterRemoval),
              seq.stored("Directories", "BackupDir", "/srv/postbay/b2")}},
        });
    }

    // "Start now" with edits: the question, Yes applies first. An apply
    // that is refused (by the page or by the server) starts no backup;
    // corrected, the next Start applies and starts.
    void startAfterARefusedApply_data()
    {
        // Qt Test runs the test once for each row of this table. The flag chooses who refuses the
        // first apply: the page, before anything is sent, or the server, after the statement has
        // reached it.
        QTest::addColumn<bool>("byServer");
        QTest::newRow("the page refuses") << false;
        QTest::newRow("the server refuses") << true;
    }
    void startAfterARefusedApply()
    {
        QFETCH(bool, byServer);
        // The start of a backup is a select, so it is named here as a call that changes the server
        // and can then be expected among a step's statements. The pattern is anchored at both ends
        // and its brackets are escaped, so it fits this one call exactly.
        s.changingCalls = QRegularExpression(QStringLiteral("^select StoreBackupCreate\\(\\)$"));
        BackupScheduleWnd *p = s.openBackup();
        QVERIFY(p);
        SectionSequence seq(s, section, QStringLiteral("Start after a refused apply"));
        const QString question = QStringLiteral(
            "<nobr>All previous changes must be applied before you can continue.<br>Do you want to apply changes?</nobr>");
        const QString address = settingsUpdate("AdminNotify='bob@example.com'");
        const QString start = QStringLiteral("select StoreBackupCreate()");
        // No backup is under way: the page is in its idle state and the Start button can be
        // pressed again. The button is checked too, as a refusal that left it disabled would block
        // the second attempt.
        const SectionSequence::Check idle = [p] {
            return p->state() == BackupScheduleWnd::Idle && p->m_btnStart->isEnabled() ? QString()
                                                                                         : QStringLiteral("a backup is starting");
        };
        // The list is put together piece by piece because the two cases differ in a few steps
        // only. The address is edited in both, so there is always something to apply before the
        // start.
        QList<SectionSequence::Step> steps{{seq.typed(p->m_edAddress, QStringLiteral("bob@example.com")), {}}};
        // The server's refusal is arranged for the next matching statement. The page's refusal
        // comes from an empty directory while backups are switched on.
        if (byServer)
            steps.append({seq.refuseNext(QStringLiteral("^update StoreBackup "), 203), {}});
        else
            steps.append({seq.entered(p->m_edDirectory, QString()), {}});
        // The answer is given before the press, because the question opens and has to be answered
        // while the press is still running.
        steps.append({seq.answer(QMessageBox::Yes), {}});
        // The question, the refusal, and no start.
        steps.append({seq.press(p->m_btnStart), byServer ? QStringList{address} : QStringList{},
                      {question, byServer ? QStringLiteral("Error: database table duplicate key")
                                          : QStringLiteral("Though the backup has been enabled, no backup directory has been defined.")},
                      {idle, seq.stored("StoreBackup", "AdminNotify", ann), SectionSequence::pending(true)}});
        // The page's own refusal is cured by typing the directory the server already holds. That
        // leaves no change to it, so the second attempt sends the address alone in both cases. The
        // server's refusal needs no cure, as it was arranged for one statement.
        if (!byServer)
            steps.append({seq.typed(p->m_edDirectory, backupDir), {}});
        // The first answer was used up by the first question, so the second press needs one of its
        // own.
        steps.append({seq.answer(QMessageBox::Yes), {}});
        // The order of the two statements is the point of the test: the pending address is applied
        // first, and the backup is started only after that has succeeded. The question is the only
        // message.
        steps.append({seq.press(p->m_btnStart), {address, start}, {question},
                      {seq.stored("StoreBackup", "AdminNotify", "bob@example.com"), SectionSequence::pending(false),
                       [p] { return p->state() == BackupScheduleWnd::Starting ? QString() : QStringLiteral("not starting"); }}});
        seq.run(steps);
    }

    // ---- The Archiving tab ----

    // Apply, edit again (a new value, back to the filled value, cleared),
    // Apply: each statement carries that Apply's value alone.
    void archivingAppliedAgain()
    {
        BackupWnd *wnd = s.openSection();
        QVERIFY(wnd);
        ArchivingWnd *a = wnd->archivingPage();
        QVERIFY(s.makeDirectories({QStringLiteral("/srv/postbay/archive2")}));
        SectionSequence seq(s, section, QStringLiteral("Archiving tab applied again"));
        // The expected statement for a change of the remote address alone. An empty value gives
        // Address='', which is sent once the administrator has answered No to the question about
        // it.
        const auto remote = [](const QString &value) { return archivingUpdate(QStringLiteral("Address='%1'").arg(value)); };
        // Remote and its address go in one statement when both change, and the address goes alone
        // when only it changes. The answer No is set before the Apply that asks the question,
        // since the question is open while the Apply runs. It means the empty address is not to be
        // corrected, so it is stored. Unticking Remote later sends that flag and leaves the
        // address out.
        seq.run({
            {seq.tick(a->m_chkOutgoingMess, true), {}, {}, {SectionSequence::pending(true)}},
            {seq.apply(), {archivingUpdate("IncludeOutgoing='1'")}, {}, {seq.stored("Backup", "IncludeOutgoing", "1")}},
            {seq.tick(a->m_chkOutgoingMess, false), {}},
            {seq.apply(), {archivingUpdate("IncludeOutgoing='0'")}, {}, {seq.stored("Backup", "IncludeOutgoing", "0")}},
            {seq.tick(a->m_chkRemote, true), {}},
            {seq.typed(a->m_edRemote, QStringLiteral("keep@example.com")), {}},
            {seq.apply(), {archivingUpdate("Remote='1', Address='keep@example.com'")}, {},
             {seq.stored("Backup", "Remote", "1"), seq.stored("Backup", "Address", "keep@example.com")}},
            {seq.typed(a->m_edRemote, QStringLiteral("hold@example.com")), {}},
            {seq.apply(), {remote("hold@example.com")}, {}, {seq.stored("Backup", "Address", "hold@example.com")}},
            // The directory, a new one and back.
            {seq.typed(a->m_edArchiveDir, QStringLiteral("/srv/postbay/archive2")), {}},
            {seq.apply(), {"update Directories set ArchiveDir='/srv/postbay/archive2'"}, {},
             {seq.stored("Directories", "ArchiveDir", "/srv/postbay/archive2")}},
            {seq.typed(a->m_edArchiveDir, archiveDir), {}},
            {seq.apply(), {"update Directories set ArchiveDir='" + archiveDir + "'"}, {},
             {seq.stored("Directories", "ArchiveDir", archiveDir), SectionSequence::text(a->m_edArchiveDir, archiveDir),
              SectionSequence::pending(false)}},
            // An empty remote address is asked about; No applies it.
            {seq.entered(a->m_edRemote, QString()), {}},
            {seq.answer(QMessageBox::No), {}},
            {seq.apply(), {remote(QString())}, {"You should fill remote address.<nobr><br>Do you want to correct the problem?</nobr>"},
             {seq.stored("Backup", "Address", QString()), SectionSequence::pending(false)}},
            {seq.tick(a->m_chkRemote, false), {}},
            {seq.apply(), {archivingUpdate("Remote='0'")}, {}, {seq.stored("Backup", "Remote", "0")}},
            {seq.apply(), {}},
        });
    }

    // Edit, Reset, Apply: nothing sent, the page shows the server's row;
    // then another field alone.
    void archivingResetThenAnotherField()
    {
        BackupWnd *wnd = s.openSection();
        QVERIFY(wnd);
        ArchivingWnd *a = wnd->archivingPage();
        SectionSequence seq(s, section, QStringLiteral("Archiving tab Reset, then another field"));
        // The interval is stored as a number, 1 for "week" and 2 for "month". After the Reset the
        // box must show "week" again, and no later statement may carry the interval, directory or
        // relay flag that were dropped. The second Reset follows an Apply, so Compress must stay
        // off.
        seq.run({
            {seq.choose(a->m_cboInterval, QStringLiteral("day")), {}},
            {seq.typed(a->m_edArchiveDir, QStringLiteral("/elsewhere")), {}},
            {seq.tick(a->m_chkRelayedMess, true), {}, {}, {SectionSequence::pending(true)}},
            {resetFilled(), {}, {},
             {SectionSequence::shows(a->m_cboInterval, "week"), SectionSequence::text(a->m_edArchiveDir, archiveDir),
              SectionSequence::ticked(a->m_chkRelayedMess, false), SectionSequence::pending(false)}},
            {seq.apply(), {}, {}, {seq.stored("Backup", "Interval", "1"), seq.stored("Directories", "ArchiveDir", archiveDir)}},
            {seq.tick(a->m_chkCompress, false), {}},
            {seq.apply(), {archivingUpdate("Compress='0'")}, {},
             {seq.stored("Backup", "Compress", "0"), seq.stored("Backup", "Interval", "1"),
              seq.stored("Backup", "IncludeRelay", "0")}},
            {resetFilled(), {}, {}, {SectionSequence::ticked(a->m_chkCompress, false)}},
            {seq.choose(a->m_cboInterval, QStringLiteral("month")), {}},
            {seq.apply(), {archivingUpdate("Interval='2'")}, {}, {seq.stored("Backup", "Interval", "2")}},
        });
    }

    // The page has no dialog that refuses OK: its refusal is the Apply's.
    // A directory refused, corrected, applied: nothing ticked before the
    // refusal is lost.
    void archivingRefusedThenCorrected()
    {
        BackupWnd *wnd = s.openSection();
        QVERIFY(wnd);
        ArchivingWnd *a = wnd->archivingPage();
        QVERIFY(s.makeDirectories({QStringLiteral("/srv/postbay/archive2")}));
        SectionSequence seq(s, section, QStringLiteral("Archiving directory refused, corrected"));
        // The directory is refused twice for different reasons, first as the backup directory,
        // then as the store directory. Nothing is sent either time, not even the relay flag, which
        // has no fault of its own. Once the directory is accepted, the flag goes along in the same
        // Apply, after the statement for the directories.
        seq.run({
            {seq.tick(a->m_chkRelayedMess, true), {}},
            {seq.typed(a->m_edArchiveDir, backupDir), {}},
            {seq.apply(), {}, {"Archive directory cannot be same as the backup directory!"},
             {SectionSequence::ticked(a->m_chkRelayedMess, true), SectionSequence::text(a->m_edArchiveDir, backupDir),
              seq.stored("Directories", "ArchiveDir", archiveDir), SectionSequence::pending(true)}},
            {seq.typed(a->m_edArchiveDir, QStringLiteral("/srv/postbay/store")), {}},
            {seq.apply(), {}, {"Archive directory cannot be same as the store directory!"},
             {SectionSequence::ticked(a->m_chkRelayedMess, true), SectionSequence::pending(true)}},
            {seq.typed(a->m_edArchiveDir, QStringLiteral("/srv/postbay/archive2")), {}},
            {seq.apply(),
             {"update Directories set ArchiveDir='/srv/postbay/archive2'", archivingUpdate("IncludeRelay='1'")}, {},
             {seq.stored("Directories", "ArchiveDir", "/srv/postbay/archive2"), seq.stored("Backup", "IncludeRelay", "1"),
              SectionSequence::pending(false)}},
            {seq.apply(), {}},
        });
    }

    // Both tabs change the one directories row: one statement carries
    // both; refused, Reset shows the server's row on both tabs; the tab
    // that checks against the other's directory sees the applied one.
    void bothTabsShareTheDirectoriesRow()
    {
        // Set to null because openBoth leaves it alone when the section does not open. The check
        // below then fails cleanly instead of reading an unset pointer.
        ArchivingWnd *a = nullptr;
        BackupScheduleWnd *p = openBoth(&a);
        QVERIFY(p);
        QVERIFY(a);
        QVERIFY(s.makeDirectories({QStringLiteral("/srv/postbay/archive2"), QStringLiteral("/srv/postbay/b2")}));
        SectionSequence seq(s, section, QStringLiteral("both tabs share the directories row"));
        // One statement for the shared row, with ArchiveDir before BackupDir although the backup
        // directory is typed first. Two statements, or the other order, would fail the comparison.
        const QString both = QStringLiteral("update Directories set ArchiveDir='/srv/postbay/archive2', BackupDir='/srv/postbay/b2'");
        // The refusal of the first statement stops the whole Apply, so the relay flag does not
        // reach the server. The same two edits made after the Reset must give the same statement
        // again, now without the flag. The later steps check each tab against the directory
        // applied on the other. When the archive directory is typed back to the held value it is
        // no longer a change, so the last update sets BackupDir alone.
        seq.run({
            {seq.typed(p->m_edDirectory, QStringLiteral("/srv/postbay/b2")), {}},
            {seq.typed(a->m_edArchiveDir, QStringLiteral("/srv/postbay/archive2")), {}},
            {seq.tick(a->m_chkRelayedMess, true), {}},
            {seq.refuseNext(QStringLiteral("^update Directories"), 203), {}},
            {seq.apply(), {both}, {"Error: database table duplicate key"},
             {seq.stored("Directories", "BackupDir", backupDir), seq.stored("Directories", "ArchiveDir", archiveDir),
              seq.stored("Backup", "IncludeRelay", "0")}},
            {resetFilled(), {}, {},
             {SectionSequence::text(p->m_edDirectory, backupDir), SectionSequence::text(a->m_edArchiveDir, archiveDir),
              SectionSequence::ticked(a->m_chkRelayedMess, false), SectionSequence::pending(false)}},
            {seq.apply(), {}},
            {seq.typed(p->m_edDirectory, QStringLiteral("/srv/postbay/b2")), {}},
            {seq.typed(a->m_edArchiveDir, QStringLiteral("/srv/postbay/archive2")), {}},
            {seq.apply(), {both}, {},
             {seq.stored("Directories", "BackupDir", "/srv/postbay/b2"), seq.stored("Directories", "ArchiveDir", "/srv/postbay/archive2"),
              SectionSequence::pending(false)}},
            // The archive directory typed as the backup directory now held.
            {seq.typed(a->m_edArchiveDir, QStringLiteral("/srv/postbay/b2")), {}},
            {seq.apply(), {}, {"Archive directory cannot be same as the backup directory!"},
             {seq.stored("Directories", "ArchiveDir", "/srv/postbay/archive2"), SectionSequence::pending(true)}},
            // And the backup directory typed as the archive directory held.
            {seq.typed(a->m_edArchiveDir, QStringLiteral("/srv/postbay/archive2")), {}},
            {seq.typed(p->m_edDirectory, QStringLiteral("/srv/postbay/archive2")), {}},
            {seq.apply(), {}, {"Backup directory cannot be same as the archive directory!"},
             {seq.stored("Directories", "BackupDir", "/srv/postbay/b2")}},
            {seq.typed(p->m_edDirectory, backupDir), {}},
            {seq.apply(), {"update Directories set BackupDir='" + backupDir + "'"}, {},
             {seq.stored("Directories", "BackupDir", backupDir), seq.stored("Directories", "ArchiveDir", "/srv/postbay/archive2"),
              SectionSequence::pending(false)}},
        });
    }

    // The Archiving tab is no list: there are no rows to add or remove.

    // Refused part-way across both tabs: the directories' statement runs,
    // the archiving row is refused; Reset shows what the server holds on
    // both tabs, Apply sends nothing, and the tab goes on working.
    void archivingRefusedPartWayThenReset()
    {
        ArchivingWnd *a = nullptr;
        BackupScheduleWnd *p = openBoth(&a);
        QVERIFY(p);
        QVERIFY(a);
        QVERIFY(s.makeDirectories({QStringLiteral("/srv/postbay/archive2")}));
        SectionSequence seq(s, section, QStringLiteral("Archiving tab refused part-way, Reset, Apply"));
        // The Apply goes through the directories, then the archiving row, then the Backup tab's
        // settings. The second is refused, so the address is never sent and the server keeps the
        // old one. The pattern is anchored at its start and ends in a space, so it fits updates of
        // Backup and not those of StoreBackup. After the Reset only the directory differs from the
        // starting values, and the relay flag can be applied alone.
        seq.run({
            {seq.typed(a->m_edArchiveDir, QStringLiteral("/srv/postbay/archive2")), {}},
            {seq.tick(a->m_chkRelayedMess, true), {}},
            {seq.typed(p->m_edAddress, QStringLiteral("bob@example.com")), {}},
            {seq.refuseNext(QStringLiteral("^update Backup "), 203), {}},
            {seq.apply(),
             {"update Directories set ArchiveDir='/srv/postbay/archive2'", archivingUpdate("IncludeRelay='1'")},
             {"Error: database table duplicate key"},
             {seq.stored("Directories", "ArchiveDir", "/srv/postbay/archive2"), seq.stored("Backup", "IncludeRelay", "0"),
              seq.stored("StoreBackup", "AdminNotify", ann)}},
            {resetFilled(), {}, {},
             {SectionSequence::text(a->m_edArchiveDir, "/srv/postbay/archive2"),
              SectionSequence::ticked(a->m_chkRelayedMess, false), SectionSequence::text(p->m_edAddress, ann),
              SectionSequence::text(p->m_edDirectory, backupDir), SectionSequence::pending(false)}},
            {seq.apply(), {}, {},
             {seq.stored("Directories", "ArchiveDir", "/srv/postbay/archive2"), seq.stored("Backup", "IncludeRelay", "0")}},
            {seq.tick(a->m_chkRelayedMess, true), {}},
            {seq.apply(), {archivingUpdate("IncludeRelay='1'")}, {},
             {seq.stored("Backup", "IncludeRelay", "1"), seq.stored("Directories", "ArchiveDir", "/srv/postbay/archive2")}},
        });
    }
};

// Stands inside the namespace, where the class can be named without a prefix. The moc file
// included after it is needed because a class with Q_OBJECT is defined in this source file and not
// in a header.
VARDO_TEST_MAIN(TestBackupSequences)
} // namespace tst_backupsequences
#include "tst_backupsequences.moc"
