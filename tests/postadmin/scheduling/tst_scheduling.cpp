#include "TestMain.h"

#include "ListLookup.h"
#include "SchedulingConsole.h"
#include "VCol.h"
#include "VpbUtCombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeEdit>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_scheduling {

// Times in the rows are minutes: for type 0 the length of an interval, for type 1 the minute of
// the day, so 360 is 06:00. Action is a sum of 1 for sending mail, 2 for the POP3 download and 4
// for the ETRN download, so 6 means both downloads.
class TestScheduling : public QObject
{
    Q_OBJECT

    SchedulingConsole s;

    // The rows of "Scheduler" on the server: "type|time|range|enabled|action", sorted.
    QStringList stored() const
    {
        const SimResult r = s.sim->rows(QStringLiteral("Scheduler"));
        QStringList out;
        for (const QVariantList &row : r.rows) {
            QStringList cells;
            // Cells are found by column name, so the order of the fields comes from this list and
            // not from the order of the table's columns.
            for (const char *column : {"TimeType", "Time", "TimeInt", "Enabled", "Action"}) {
                for (int c = 0; c < r.columns.size(); ++c)
                    if (r.columns.at(c).name == QLatin1String(column))
                        cells << row.at(c).toString();
            }
            out << cells.join(QLatin1Char('|'));
        }
        // Makes the comparison independent of the server's row order. The order is that of text,
        // not of numbers, so expected lists must be written the same way.
        std::sort(out.begin(), out.end());
        return out;
    }
    void addRow(const char *type, const char *time, const char *range, const char *action)
    {
        // Enabled and AllowDial are fixed at 1; tests that compare stored() therefore expect 1 in
        // the fourth field unless they switch the row off.
        QString error;
        QVERIFY2(s.sim->engine().insertRow(QStringLiteral("Scheduler"),
                                           {{QStringLiteral("TimeType"), QLatin1String(type)},
                                            {QStringLiteral("Time"), QLatin1String(time)},
                                            {QStringLiteral("TimeInt"), QLatin1String(range)},
                                            {QStringLiteral("Enabled"), QStringLiteral("1")},
                                            {QStringLiteral("Action"), QLatin1String(action)},
                                            {QStringLiteral("AllowDial"), QStringLiteral("1")}},
                                           &error),
                 qPrintable(error));
    }
    // Opens the dialog on the item (null: Add) and lets `drive` run it.
    bool runDialog(SchedulingWnd *wnd, QTreeWidgetItem *it, const std::function<void(SchedulingDlg *)> &drive)
    {
        // The handler runs inside add() or edit(), before they return. A failed check in it leaves
        // only the lambda, and a dialog not yet confirmed then counts as cancelled.
        s.dialog = drive;
        const int before = s.dialogs;
        if (it) {
            // edit() takes no item, so the row has to be selected before the call.
            SchedulingConsole::select(wnd, it);
            wnd->edit();
        } else {
            wnd->add();
        }
        // The lambda may hold references to locals of the calling test, so it must not outlive
        // this call.
        s.dialog = nullptr;
        // Without this count a dialog that never opened would go unnoticed, because the checks
        // inside `drive` would simply not run.
        return s.dialogs == before + 1;
    }

private slots:
    void initTestCase() { QVERIFY(s.start()); }
    void cleanupTestCase() { s.sim.reset(); }
    void init() { s.init(); }
    void cleanup() { s.cleanup(); }

    // ---- Without a server ----

    void timeFormat_data()
    {
        QTest::addColumn<uint>("value");
        QTest::addColumn<bool>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("midnight") << 0u << false << "00:00";
        QTest::newRow("last minute") << 1439u << false << "23:59";
        // 1500 is 25 * 60. The hours run on past 24 instead of wrapping to 01:00.
        QTest::newRow("past 24 hours") << 1500u << false << "25:00";
        // With the flag set the value counts seconds, not minutes: 3661 is 3600 + 60 + 1.
        QTest::newRow("seconds") << 3661u << true << "01:01:01";
        QTest::newRow("last second") << 86399u << true << "23:59:59";
    }
    void timeFormat()
    {
        QFETCH(uint, value);
        QFETCH(bool, seconds);
        QFETCH(QString, text);
        QCOMPARE(SchedulingWnd::timeFormat(value, seconds), text);
    }

    // ---- The list ----

    void listShowsTheActions_data()
    {
        QTest::addColumn<int>("osCode");
        QTest::addColumn<bool>("ras");
        QTest::newRow("dial-up server") << 0 << true;
        QTest::newRow("other server") << 131072 << false;
    }
    void listShowsTheActions()
    {
        QFETCH(int, osCode);
        QFETCH(bool, ras);
        SchedulingWnd *wnd = s.open(osCode);
        QVERIFY(wnd);
        // Opening costs exactly these two statements, in this order. The range names are loaded
        // along with the rows because the dialog offers them in its combo.
        QCOMPARE(s.sent(), (QStringList{"select TimeType, Time, TimeInt, Enabled, Desc, AllowDial, Action, ActionId "
                                        "from Scheduler",
                                        "select Name from TimeIntervals"}));
        // The two sets of columns differ by the dial-up column, so each has a version key of its
        // own.
        QCOMPARE(wnd->cols().keyVer(), ras ? QStringLiteral("/Columns/schedulerw/ver")
                                           : QStringLiteral("/Columns/scheduler/ver"));
        const int time = SchedulingConsole::column(wnd, QStringLiteral("Time"));
        const int desc = SchedulingConsole::column(wnd, QStringLiteral("Description"));
        const int actions = SchedulingConsole::column(wnd, QStringLiteral("Action(s)"));
        QVERIFY(time >= 0 && desc >= 0 && actions >= 0);
        // The dial-up column is registered, hidden until shown.
        QCOMPARE(SchedulingConsole::column(wnd, QStringLiteral("RAS")), -1);
        // The header lookup gives -1 for a hidden column as well as for one that was never
        // registered. Searching the registered columns tells the two cases apart.
        const VCol *dialCol = nullptr;
        for (int i = 0; i < wnd->cols().count(); ++i)
            if (wnd->cols().colDb(i)->m_name == QLatin1String("AllowDial"))
                dialCol = wnd->cols().colDb(i);
        QCOMPARE(dialCol != nullptr, ras);
        if (dialCol) {
            QVERIFY(!dialCol->isVisible());
            QCOMPARE(dialCol->m_title, QStringLiteral("RAS"));
        }
        SchedulingItem *every = SchedulingConsole::item(wnd, QStringLiteral("Every"));
        SchedulingItem *at = SchedulingConsole::item(wnd, QStringLiteral("At"));
        QVERIFY(every && at);
        QCOMPARE(every->text(time), QStringLiteral("Every 30 minutes"));
        QCOMPARE(every->text(actions), QStringLiteral("Send mail"));
        QCOMPARE(every->text(desc), QStringLiteral("Send the queue"));
        QCOMPARE(at->text(time), QStringLiteral("At 06:00 (Valid only at time range \"Night\")"));
        QCOMPARE(at->text(actions), QStringLiteral("Download POP3, ETRN Download"));
        QVERIFY(every->isOn());
        QCOMPARE(at->allowDial(QStringLiteral("1")), QStringLiteral("Dial"));
        QCOMPARE(every->allowDial(QStringLiteral("0")), QStringLiteral("Don't dial"));
        // Loading and showing the rows must not count as a change.
        QVERIFY(s.ctrl()->isEmpty());
    }

    void cellTexts_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("timeText");
        QTest::addColumn<QString>("actionText");
        // 90 minutes are not a whole number of hours, so the text stays with minutes. The rows
        // below move to the largest unit that fits without remainder: 120 is 2 hours, 1440 is 1
        // day, 10080 is 1 week. Action 7 is 1 + 2 + 4 and names all three actions.
        QTest::newRow("90 minutes") << "0" << "90" << "7" << "Every 90 minutes"
                                    << "Send mail, Download POP3, ETRN Download";
        QTest::newRow("2 hours") << "0" << "120" << "4" << "Every 2 hours" << "ETRN Download";
        QTest::newRow("1 day") << "0" << "1440" << "0" << "Every 1 day" << "";
        QTest::newRow("1 week") << "0" << "10080" << "2" << "Every 1 week" << "Download POP3";
        QTest::newRow("at 23:59") << "1" << "1439" << "1" << "At 23:59" << "Send mail";
        // A type other than 0 and 1 still has its time written as an interval, but without a
        // leading word.
        QTest::newRow("unknown type") << "7" << "120" << "1" << "2 hours" << "Send mail";
    }
    void cellTexts()
    {
        QFETCH(QString, type);
        QFETCH(QString, time);
        QFETCH(QString, action);
        QFETCH(QString, timeText);
        QFETCH(QString, actionText);
        // Emptied before open() so that the added row is the only one loaded and can be taken as
        // item 0.
        QVERIFY(s.sim->engine().clearTable(QStringLiteral("Scheduler")));
        addRow(qPrintable(type), qPrintable(time), "", qPrintable(action));
        SchedulingWnd *wnd = s.open();
        QVERIFY(wnd);
        QCOMPARE(wnd->m_list->topLevelItemCount(), 1);
        SchedulingItem *it = SchedulingConsole::item(wnd, 0);
        QCOMPARE(it->text(SchedulingConsole::column(wnd, QStringLiteral("Time"))), timeText);
        QCOMPARE(it->text(SchedulingConsole::column(wnd, QStringLiteral("Action(s)"))), actionText);
    }

    void tickingABoxSendsOneUpdate()
    {
        SchedulingWnd *wnd = s.open();
        QVERIFY(wnd);
        SchedulingItem *every = SchedulingConsole::item(wnd, QStringLiteral("Every"));
        every->setOn(false);
        // Ticking only registers the statement; nothing reaches the server before apply().
        QVERIFY(!s.ctrl()->isEmpty());
        s.apply();
        // Type, time and range together are the key of a row, so an empty range has to appear in
        // the condition too. Only the changed column is set.
        QCOMPARE(s.changes(), QStringList{"update Scheduler set Enabled='0' where TimeType='0' and Time='30' "
                                          "and TimeInt=''"});
        QCOMPARE(stored(), (QStringList{"0|30||0|1", "1|360|Night|1|6"}));
    }

    void addThroughTheDialog()
    {
        SchedulingWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(runDialog(wnd, nullptr, [](SchedulingDlg *d) {
            // A new row's defaults.
            QCOMPARE(d->m_cboType->currentText(), QStringLiteral("Every"));
            QCOMPARE(d->m_spnTimeEvery->value(), 1);
            QCOMPARE(d->m_cboMinutes->currentText(), QStringLiteral("minutes"));
            QVERIFY(!d->m_chkValid->isChecked());
            QVERIFY(!d->m_cboTimeInt->isEnabled());
            QCOMPARE(d->m_cboTimeInt->currentText(), QString());
            QVERIFY(!d->m_chkSendMail->isChecked() && !d->m_chkPop3->isChecked() && !d->m_chkEtrn->isChecked());
            QVERIFY(!d->m_chkAllowDial->isChecked());
            // 3 with the second unit, hours, is stored as 180 minutes.
            d->m_spnTimeEvery->setValue(3);
            d->m_cboMinutes->setCurrentIndex(1);
            d->m_chkPop3->setChecked(true);
            // click() toggles the box and also emits clicked(), as a user's click would;
            // setChecked() emits only toggled().
            d->m_chkValid->click();
            QVERIFY(d->m_cboTimeInt->isEnabled());
            d->m_cboTimeInt->setCurrentIndex(d->m_cboTimeInt->findText(QStringLiteral("weekend")));
            d->m_btnOK->click();
        }));
        QCOMPARE(wnd->m_list->topLevelItemCount(), 3);
        s.sim->clearStatements();
        s.apply();
        QCOMPARE(s.changes().size(), 1);
        QVERIFY(s.changes().first().startsWith(QStringLiteral("insert Scheduler ")));
        // "0|180" sorts before "0|30" because the fields are compared as text. The final 2 is the
        // POP3 download on its own.
        QCOMPARE(stored(), (QStringList{"0|180|weekend|1|2", "0|30||1|1", "1|360|Night|1|6"}));
    }

    void newRowWithoutAction_data()
    {
        QTest::addColumn<int>("answer");
        // Yes returns to the dialog to correct the row, No stores it without an action.
        QTest::newRow("correct it") << int(QMessageBox::Yes);
        QTest::newRow("store it") << int(QMessageBox::No);
    }
    void newRowWithoutAction()
    {
        QFETCH(int, answer);
        SchedulingWnd *wnd = s.open();
        QVERIFY(wnd);
        // The answer has to be in place before OK is clicked, since the question appears during
        // that click.
        s.boxAnswers = {QMessageBox::StandardButton(answer)};
        bool accepted = false;
        QVERIFY(runDialog(wnd, nullptr, [&accepted](SchedulingDlg *d) {
            d->m_btnOK->click();
            // Read right after the click, while the dialog still exists. After Yes it hasn't been
            // accepted, and leaving the lambda then cancels it, so no row is added.
            accepted = d->result() == QDialog::Accepted;
        }));
        QCOMPARE(s.boxes(), 1);
        QVERIFY(s.boxTexts().first().startsWith(QStringLiteral("There's no action specified.")));
        QCOMPARE(accepted, answer == QMessageBox::No);
        s.apply();
        // The untouched defaults are stored as every 1 minute, no range, enabled, action 0.
        if (answer == QMessageBox::No)
            QCOMPARE(stored(), (QStringList{"0|1||1|0", "0|30||1|1", "1|360|Night|1|6"}));
        else
            QCOMPARE(stored(), (QStringList{"0|30||1|1", "1|360|Night|1|6"}));
    }

    void dialogOpensTheStoredTime_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("shownType");
        QTest::addColumn<int>("every");
        QTest::addColumn<QString>("unit");
        // The dialog opens a time in the larger unit when it divides evenly, so 120 becomes 2
        // hours while 90 stays in minutes.
        QTest::newRow("120 minutes") << "0" << "120" << "Every" << 2 << "hours";
        QTest::newRow("90 minutes") << "0" << "90" << "Every" << 90 << "minutes";
        // A stored 0 is shown as 1, and confirming the dialog writes that 1 back.
        QTest::newRow("every 0") << "0" << "0" << "Every" << 1 << "minutes";
        // An unknown type is opened as "Every", so OK turns type 7 into type 0 and keeps the 45
        // minutes.
        QTest::newRow("unknown type") << "7" << "45" << "Every" << 45 << "minutes";
    }
    void dialogOpensTheStoredTime()
    {
        QFETCH(QString, type);
        QFETCH(QString, time);
        QFETCH(QString, shownType);
        QFETCH(int, every);
        QFETCH(QString, unit);
        QVERIFY(s.sim->engine().clearTable(QStringLiteral("Scheduler")));
        addRow(qPrintable(type), qPrintable(time), "", "1");
        SchedulingWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(runDialog(wnd, SchedulingConsole::item(wnd, 0), [&](SchedulingDlg *d) {
            QCOMPARE(d->m_cboType->currentText(), shownType);
            QCOMPARE(d->m_spnTimeEvery->value(), every);
            QCOMPARE(d->m_cboMinutes->currentText(), unit);
            // isVisibleTo() asks whether the field is shown within the dialog, whether or not the
            // dialog itself is on screen.
            QVERIFY(d->m_spnTimeEvery->isVisibleTo(d));
            QVERIFY(!d->m_tedTimeAt->isVisibleTo(d));
            d->m_btnOK->click();
        }));
        s.apply();
        // Hours are turned back into minutes, 2 * 60 = 120, so confirming without a change keeps
        // the stored time. The type is 0 in each case.
        QCOMPARE(stored(), QStringList{QStringLiteral("0|%1||1|1").arg(unit == "hours" ? every * 60 : every)});
    }

    void atTimes_data()
    {
        QTest::addColumn<bool>("touch");
        QTest::addColumn<QString>("saved");
        QTest::newRow("23:59") << true << "1439";
        // A time field left alone stands at midnight, which is minute 0.
        QTest::newRow("untouched") << false << "0";
    }
    void atTimes()
    {
        QFETCH(bool, touch);
        QFETCH(QString, saved);
        SchedulingWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(runDialog(wnd, nullptr, [touch](SchedulingDlg *d) {
            d->m_cboType->setCurrentIndex(1);
            // QComboBox emits activated() only when the user picks an entry, not on
            // setCurrentIndex(), so the signal is sent by hand to make the dialog swap its time
            // fields.
            emit d->m_cboType->activated(1);
            QVERIFY(d->m_tedTimeAt->isVisibleTo(d));
            QVERIFY(d->m_lblTime->isVisibleTo(d));
            QVERIFY(!d->m_spnTimeEvery->isVisibleTo(d));
            if (touch)
                d->m_tedTimeAt->setTime(QTime(23, 59));
            d->m_chkSendMail->setChecked(true);
            d->m_btnOK->click();
        }));
        s.apply();
        // 23:59 is 23 * 60 + 59 = 1439.
        QVERIFY(stored().contains(QStringLiteral("1|%1||1|1").arg(saved)));
    }

    void duplicateTimeConditionIsRefused_data()
    {
        QTest::addColumn<QString>("range");
        QTest::newRow("same letters") << "Night";
        // Range names are compared without regard to letter case, so "night" on the server
        // collides with "Night" chosen in the dialog.
        QTest::newRow("other case") << "night";
    }
    void duplicateTimeConditionIsRefused()
    {
        QFETCH(QString, range);
        addRow("0", "30", qPrintable(range), "4");
        SchedulingWnd *wnd = s.open();
        QVERIFY(wnd);
        QCOMPARE(wnd->m_list->topLevelItemCount(), 3);
        // The first row gets the time condition of the new one, only the
        // actions differ.
        SchedulingItem *every = SchedulingConsole::item(wnd, QStringLiteral("Every 30 minutes"));
        QVERIFY(every);
        // The lookup matches only the start of the text, and the added row also begins with "Every
        // 30 minutes". The full comparison makes sure that the row without a range was found.
        QVERIFY(every->text(0) == QStringLiteral("Every 30 minutes"));
        QVERIFY(runDialog(wnd, every, [](SchedulingDlg *d) {
            d->m_chkValid->click();
            d->m_cboTimeInt->setCurrentIndex(d->m_cboTimeInt->findText(QStringLiteral("Night")));
            d->m_btnOK->click();
            // The refusal keeps the dialog open. It is cancelled once the lambda returns, so
            // nothing is registered.
            QVERIFY(d->result() != QDialog::Accepted);
            // The row as it was; the input stays.
            QCOMPARE(d->row()->text("TimeInt"), QString());
            QCOMPARE(d->m_cboTimeInt->currentText(), QStringLiteral("Night"));
        }));
        QCOMPARE(s.boxTexts(), QStringList{"This item is already defined."});
        QVERIFY(s.ctrl()->isEmpty());
    }

    void editUpdatesByTheOldKey()
    {
        SchedulingWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(runDialog(wnd, SchedulingConsole::item(wnd, QStringLiteral("At")), [](SchedulingDlg *d) {
            // The stored 360 minutes are 6 * 60.
            QCOMPARE(d->m_tedTimeAt->time(), QTime(6, 0));
            QVERIFY(d->m_chkValid->isChecked());
            QCOMPARE(d->m_cboTimeInt->currentText(), QStringLiteral("Night"));
            QVERIFY(d->m_chkAllowDial->isChecked());
            d->m_tedTimeAt->setTime(QTime(7, 30));
            d->m_btnOK->click();
        }));
        s.sim->clearStatements();
        s.apply();
        QCOMPARE(s.changes().size(), 1);
        // The row on the server still has the old time, so the condition must name 360 although
        // the new value is 450, that is 7 * 60 + 30. With the new time in the condition the update
        // wouldn't find the row.
        QVERIFY2(s.changes().first().contains(QStringLiteral("where TimeType='1' and Time='360' and TimeInt='Night'")),
                 qPrintable(s.changes().first()));
        QCOMPARE(stored(), (QStringList{"0|30||1|1", "1|450|Night|1|6"}));
        QVERIFY(SchedulingConsole::item(wnd, QStringLiteral("At 07:30")));
    }

    void deletedRangeIsShownAndKept()
    {
        QVERIFY(s.sim->engine().clearTable(QStringLiteral("Scheduler")));
        // No range of this name exists in TimeIntervals, as happens when a range is deleted while
        // a row still refers to it.
        addRow("0", "60", "gone", "1");
        SchedulingWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(runDialog(wnd, SchedulingConsole::item(wnd, 0), [](SchedulingDlg *d) {
            QCOMPARE(d->m_cboTimeInt->currentText(), QStringLiteral("gone"));
            // The missing name stays selectable, and its icon marks it as one that no longer
            // exists.
            QVERIFY(ListLookup::sameIcon(d->m_cboTimeInt, d->m_cboTimeInt->currentIndex(), vpbUtNotExistPixmap()));
            d->m_chkEtrn->setChecked(true);
            d->m_btnOK->click();
        }));
        s.apply();
        // The range survives an edit of something else; the action goes from 1 to 1 + 4 = 5.
        QCOMPARE(stored(), QStringList{"0|60|gone|1|5"});
    }

    void rangeEditorRefillsTheCombo_data()
    {
        QTest::addColumn<bool>("valid");
        QTest::newRow("range on") << true;
        QTest::newRow("range off") << false;
    }
    void rangeEditorRefillsTheCombo()
    {
        QFETCH(bool, valid);
        SchedulingWnd *wnd = s.open();
        QVERIFY(wnd);
        // Stands in for a user adding a range: the row goes straight into the server's table while
        // the editor is open, without using the editor's own fields.
        s.rangeEditor = [this](GFormDialog<GWndTimeInt> *editor) {
            QString error;
            QVERIFY2(s.sim->engine().insertRow(QStringLiteral("TimeIntervals"),
                                               {{QStringLiteral("Name"), QStringLiteral("Early")},
                                                {QStringLiteral("Type"), QStringLiteral("0")},
                                                {QStringLiteral("Days"), QString()},
                                                {QStringLiteral("Start"), QStringLiteral("0")},
                                                {QStringLiteral("End"), QStringLiteral("3600")}},
                                               &error),
                     qPrintable(error));
            // The row didn't pass through the editor, so it has to be marked by hand as having
            // applied a change.
            editor->m_applied = true;
        };
        QString written;
        QVERIFY(runDialog(wnd, SchedulingConsole::item(wnd, QStringLiteral("At")), [&](SchedulingDlg *d) {
            // The "At" row comes with the range "Night" switched on, so one click switches it off.
            if (!valid)
                d->m_chkValid->click();
            s.sim->clearStatements();
            d->m_btnEditTimeInt->setEnabled(true);
            d->slotEditTimeInt();
            QCOMPARE(s.rangeEditors, 1);
            // The names are read again exactly once after the editor closes.
            QCOMPARE(s.sent().count(QStringLiteral("select Name from TimeIntervals")), 1);
            if (valid) {
                // Refilling the combo must not lose the chosen range.
                QCOMPARE(d->m_cboTimeInt->currentText(), QStringLiteral("Night"));
                QVERIFY(ListLookup::texts(d->m_cboTimeInt).contains(QStringLiteral("Early")));
            } else {
                QVERIFY(!d->m_cboTimeInt->isEnabled());
                // The new names are loaded even with the range off, but none of them may become
                // selected, or OK would store a range nobody chose.
                QCOMPARE(d->m_cboTimeInt->currentText(), QString());
                QVERIFY(ListLookup::texts(d->m_cboTimeInt).contains(QStringLiteral("Early")));
            }
            d->m_btnOK->click();
        }));
        s.apply();
        // With the range off the third field is stored empty; the rest of the row is unchanged.
        QVERIFY(stored().contains(valid ? QStringLiteral("1|360|Night|1|6") : QStringLiteral("1|360||1|6")));
        // The list's copy of the names is current.
        bool early = false;
        // The window keeps its own rows of names, which must have received the new one as well.
        for (const auto &row : wnd->timeIntervals()->rows())
            early = early || row->text("Name") == QLatin1String("Early");
        QVERIFY(early);
    }

    void hiddenDialOptionKeepsItsValue()
    {
        // With this OS code the dialog hides the group of optional settings.
        SchedulingWnd *wnd = s.open(65536);
        QVERIFY(wnd);
        QVERIFY(runDialog(wnd, SchedulingConsole::item(wnd, QStringLiteral("At")), [](SchedulingDlg *d) {
            QVERIFY(!d->m_gbOptional->isVisibleTo(d));
            // The hidden box is still filled from the row. If it weren't, OK would write 0 over
            // the stored 1.
            QVERIFY(d->m_chkAllowDial->isChecked());
            d->m_chkSendMail->setChecked(true);
            d->m_btnOK->click();
        }));
        s.apply();
        // stored() leaves AllowDial out, so the table is read directly and the "At" row is found
        // by its time, 360.
        const SimResult r = s.sim->rows(QStringLiteral("Scheduler"));
        int dial = -1;
        int time = -1;
        for (int c = 0; c < r.columns.size(); ++c) {
            if (r.columns.at(c).name == QLatin1String("AllowDial"))
                dial = c;
            if (r.columns.at(c).name == QLatin1String("Time"))
                time = c;
        }
        for (const QVariantList &row : r.rows)
            if (row.at(time).toInt() == 360)
                QCOMPARE(row.at(dial).toInt(), 1);
        // Sending mail was added to both downloads: 6 + 1 = 7.
        QVERIFY(stored().contains(QStringLiteral("1|360|Night|1|7")));
    }

    void cancelledDialogChangesNothing()
    {
        SchedulingWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(runDialog(wnd, SchedulingConsole::item(wnd, QStringLiteral("Every")), [](SchedulingDlg *d) {
            // Changed first so that Cancel has something to discard.
            d->m_chkEtrn->setChecked(true);
            d->m_btnCancel->click();
        }));
        // Cancelling Add must leave no empty row behind in the list.
        QVERIFY(runDialog(wnd, nullptr, [](SchedulingDlg *d) { d->m_btnCancel->click(); }));
        QCOMPARE(wnd->m_list->topLevelItemCount(), 2);
        QVERIFY(s.ctrl()->isEmpty());
    }

    // ---- Errors ----

    void refusedLoadKeepsTheListDisabled()
    {
        // Set before open(), which is what loads the names.
        s.sim->failOn(QStringLiteral("from TimeIntervals"), 201);
        // The last argument skips the wait for the list. It isn't expected to become initialized
        // here, and open() would return null after waiting in vain.
        SchedulingWnd *wnd = s.open(131072, false, false);
        QVERIFY(wnd);
        QVERIFY(waitUntil([this] { return s.boxes() == 1; }));
        // Leaves time for a second message to turn up, so that the count below proves the error is
        // reported only once.
        QTest::qWait(100);
        QCOMPARE(s.boxes(), 1);
        QVERIFY(!wnd->isEnabled());
    }

    void failedApplyKeepsTheStatements()
    {
        SchedulingWnd *wnd = s.open();
        QVERIFY(wnd);
        SchedulingConsole::item(wnd, QStringLiteral("Every"))->setOn(false);
        // Kept for comparison, as the refused apply must leave the same statements pending.
        const QStringList pending = s.ctrl()->statements();
        s.sim->failOn(QStringLiteral("^update Scheduler"), 203, 0, 1);
        s.apply();
        QCOMPARE(s.boxes(), 1);
        QCOMPARE(s.ctrl()->statements(), pending);
        // The refusal applies to the first attempt only. Repeating apply() sends the kept
        // statements, and the row ends up switched off without any new input.
        s.apply();
        QCOMPARE(stored(), (QStringList{"0|30||0|1", "1|360|Night|1|6"}));
    }

    void readOnlyLoginRegistersNothing()
    {
        SchedulingWnd *wnd = s.open(131072, true);
        QVERIFY(wnd);
        // The same step registers an update for a login that may write; here it must leave nothing
        // to send.
        SchedulingConsole::item(wnd, QStringLiteral("Every"))->setOn(false);
        QVERIFY(s.ctrl()->isEmpty());
    }
};

VARDO_TEST_MAIN(TestScheduling)
} // namespace tst_scheduling
#include "tst_scheduling.moc"
