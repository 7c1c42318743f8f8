// The time ranges: the texts of a period in the list, the range tree with
// its removal, and the time range dialog from its controls to Type, Days,
// Start and End and back, in the zone the test runs in (Europe/Berlin or
// UTC, chosen by TZ): summer and winter dates, a span across a change of
// daylight saving time, the last year the columns hold and a time that the
// clock change skips.

#include "TestMain.h"

#include "DBTable.h"
#include "GDlgTimeInt.h"
#include "GTimeIntItem.h"
#include "GWndTimeInt.h"
#include "definitions_fixture.h"

#include <QDateTime>

#include <memory>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_timeint {

namespace {

// A TZ other than "Europe/Berlin" selects the UTC expectations in the data tables; zoneIsSet()
// fails for values that are neither of the two.
bool berlin()
{
    return qgetenv("TZ") == "Europe/Berlin";
}

// The seconds of a local date and time (as the dialog computes them).
qint64 local(int y, int mo, int d, int h, int mi, int s)
{
    // Qt::LocalTime resolves through the zone of the process, so data rows built with this need no
    // berlin() branch. Rows that spell out epoch seconds do need one.
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::LocalTime).toSecsSinceEpoch();
}

// One set of choices for setControls(). The indexes count from 0 as in the combo boxes: type 0 is
// daily, 1 weekly, 2 absolute, and weekday 0 is Monday.
struct Controls
{
    int type = 0;
    // A date left invalid makes setControls() skip the year, month and day controls of that side.
    QDate from;
    QDate to;
    int fromWeekday = 0;
    int toWeekday = 0;
    QTime fromTime;
    QTime toTime;
    int valid = 0;
    QString checked; // digits of the checked day boxes (Selected days)
};

} // namespace

} // namespace tst_timeint
// The macro specializes a Qt template and has to stand in the global namespace, which is why
// tst_timeint is closed before it and reopened after it. Without the declaration Controls could
// not be a QTest data column.
Q_DECLARE_METATYPE(tst_timeint::Controls)
namespace tst_timeint {

// Runs the list window and the dialog against a server filled with sample definitions. A test that
// needs them calls open() first, then usually newRow() and dialog(), sets the controls, clicks OK
// and reads the row back as text. Message boxes go to the recorder, which answers them from
// m_boxAnswers. The text and conversion tests use the static functions of GTimeIntItem and need no
// server.
class TestTimeInt : public QObject
{
    Q_OBJECT

    std::unique_ptr<DefinitionsServer> m_server;
    // Declared after the server and before the window, so that implicit destruction, which runs in
    // reverse, takes the same order as cleanup().
    std::unique_ptr<SeamRecorder> m_seam;
    std::unique_ptr<GWndTimeInt> m_window;
    // Answers for the coming boxes, used up from the front. Once the list is empty a box gets
    // Cancel, so a test that expects a question to be confirmed has to queue Ok beforehand.
    QList<QMessageBox::StandardButton> m_boxAnswers;

    // Has to succeed before table(), newRow() or dialog() is used, since they reach through
    // m_window. Callers wrap it in QVERIFY so that a server that does not start ends the test
    // there.
    bool open()
    {
        m_server = std::make_unique<DefinitionsServer>();
        if (!m_server->startWithSamples())
            return false;
        // The recorder is ready before the window exists, so a box raised while the window loads
        // gets an answer as well.
        m_seam = std::make_unique<SeamRecorder>();
        m_seam->answer = [this](const UtDialogRequest &) {
            if (!m_boxAnswers.isEmpty())
                return pressed(m_boxAnswers.takeFirst());
            return pressed(QMessageBox::Cancel);
        };
        m_window = std::make_unique<GWndTimeInt>(nullptr, QString(), false);
        m_window->initView(false, 19);
        // The window is not ready when initView() returns; its nodes and table are used only after
        // it reports that it is initialized.
        return waitUntil([&] { return m_window->isInitialized(); });
    }

    DBTable *table() const { return m_window->table(); }

    // Appends straight to the window's table. Type, Days, Start and End are not set, so a dialog
    // on this row has to supply its own defaults, and the placeholder name lets names() see that a
    // refused OK left the row alone.
    DBRow *newRow()
    {
        DBRow *row = table()->append();
        row->set("Name", QStringLiteral("New Time Range"));
        row->set("Enabled", qint64(1));
        return row;
    }

    // The dialog is filled but never run modally: tests click m_btnOk and then look at result().
    // It has no parent, so the returned pointer is its sole owner.
    std::unique_ptr<GDlgTimeInt> dialog(DBRow *row, bool isNew)
    {
        auto d = std::make_unique<GDlgTimeInt>(nullptr, table(), row, isNew);
        d->initDialog(true);
        return d;
    }

    // Brings the dialog to the given state in an order that matters: type first, then the dates,
    // the weekdays and times, and the valid days last.
    static void setControls(GDlgTimeInt *d, const Controls &c)
    {
        d->m_cboType->setCurrentIndex(c.type);
        // Changing the type swaps in the times kept for that type, as eachTypeKeepsItsTimes()
        // shows. Times set before this call would be filed under the old type and vanish from the
        // controls.
        d->slotChangeType();
        if (c.from.isValid()) {
            // Year and month come before the day because they set the day's maximum. With February
            // still selected, a 31 would be cut to 28 or 29 and stay so after the month changed to
            // December.
            d->m_spnFromY->setValue(c.from.year());
            d->m_cboFromM->setCurrentIndex(c.from.month() - 1);
            d->m_spnFromD->setValue(c.from.day());
        }
        if (c.to.isValid()) {
            d->m_spnToY->setValue(c.to.year());
            d->m_cboToM->setCurrentIndex(c.to.month() - 1);
            d->m_spnToD->setValue(c.to.day());
        }
        d->m_cboFromW->setCurrentIndex(c.fromWeekday);
        d->m_cboToW->setCurrentIndex(c.toWeekday);
        d->m_tedFrom->setTime(c.fromTime);
        d->m_tedTo->setTime(c.toTime);
        d->m_cboValid->setCurrentIndex(c.valid);
        d->slotChangeValid();
        const QList<QCheckBox *> boxes{d->m_chkMon, d->m_chkTue, d->m_chkWed, d->m_chkThu,
                                       d->m_chkFri, d->m_chkSat, d->m_chkSun};
        // The boxes are set by hand for "Selected days" alone; the other choices determine them
        // through slotChangeValid().
        if (c.valid == GDlgTimeInt::SelectedDays) {
            // Digit 1 is Monday and 7 is Sunday: "135" checks boxes 0, 2 and 4, that is Mon, Wed
            // and Fri. Boxes whose digit is absent are cleared, so an empty string leaves no day
            // checked.
            for (int i = 0; i < 7; ++i)
                boxes[i]->setChecked(c.checked.contains(QChar(u'1' + i)));
        }
    }

    // The four columns in the notation of the `values` column of controlsToValues_data(), for
    // example "0|12345|28800|61200". An empty Days shows as two bars in a row.
    static QString rowValues(DBRow *row)
    {
        return QStringLiteral("%1|%2|%3|%4").arg(row->text("Type"), row->text("Days"), row->text("Start"),
                                                 row->text("End"));
    }

private slots:
    // Runs after each test function and each data row. The window goes first, while the recorder
    // and the server it was opened with still exist; leftover answers are dropped so that they
    // cannot reach the next test.
    void cleanup()
    {
        m_window.reset();
        m_seam.reset();
        m_server.reset();
        m_boxAnswers.clear();
    }

    void zoneIsSet()
    {
        QVERIFY(qgetenv("TZ") == "Europe/Berlin" || qgetenv("TZ") == "UTC");
    }

    // The meaning of start and end depends on the type: seconds since midnight for "0" (28800 = 8
    // * 3600), seconds since Monday 0:00:00 for "1", and seconds since the epoch for "2".
    void periodTexts_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("days");
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("end");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("validOn");
        QTest::newRow("office hours") << "0" << "12345" << qint64(28800) << qint64(61200)
                                      << "Daily from 8:00:00 to 17:00:00" << "Weekday";
        QTest::newRow("some days") << "0" << "135" << qint64(0) << qint64(86399)
                                   << "Daily from 0:00:00 to 23:59:59" << "Mon, Wed, Fri";
        QTest::newRow("no days") << "0" << "" << qint64(79200) << qint64(86399)
                                 << "Daily from 22:00:00 to 23:59:59" << "All days";
        QTest::newRow("blank days") << "0" << " " << qint64(0) << qint64(1) << "Daily from 0:00:00 to 0:00:01"
                                    << "All days";
        QTest::newRow("all days") << "0" << "1234567" << qint64(0) << qint64(0) << "Daily from 0:00:00 to 0:00:00"
                                  << "All days";
        QTest::newRow("weekend days") << "0" << "67" << qint64(3661) << qint64(7322)
                                      << "Daily from 1:01:01 to 2:02:02" << "Weekend";
        // A start at 0:00:00 and an end at 23:59:59 are left out of weekly texts, but the blank
        // before them stays. Hence the double blank after "Monday" and the one at the end of the
        // text.
        QTest::newRow("weekly, whole days") << "1" << "" << qint64(0) << qint64(4 * 86400 + 86399)
                                            << "Weekly from Monday  to Friday " << "";
        QTest::newRow("weekly, times") << "1" << "" << qint64(86400 + 3600) << qint64(2 * 86400 + 7200)
                                       << "Weekly from Tuesday 1:00:00 to Wednesday 2:00:00" << "";
        // 7 * 86400 is day 7, one past Sunday, whose name is a single blank. The end is 0:00:00
        // and not 23:59:59, so its time is written out, which gives three blanks after "to".
        QTest::newRow("weekly, past Sunday") << "1" << "" << qint64(0) << qint64(7 * 86400)
                                             << "Weekly from Monday  to   0:00:00" << "";
        // 432000 = 5 * 86400 is Saturday 0:00:00, and 604799 = 7 * 86400 - 1 is the last second of
        // Sunday.
        QTest::newRow("weekend") << "1" << "" << qint64(432000) << qint64(604799)
                                 << "Weekly from Saturday  to Sunday " << "";
        QTest::newRow("absolute, whole days") << "2" << "" << local(2026, 12, 25, 0, 0, 0)
                                              << local(2026, 12, 26, 23, 59, 59)
                                              << "From 25. December 2026 to 26. December 2026" << "";
        QTest::newRow("absolute, times") << "2" << "" << local(2026, 7, 15, 8, 5, 0) << local(2026, 7, 15, 18, 0, 0)
                                         << "From 15. July 2026 8:05:00 to 15. July 2026 18:00:00" << "";
        // The same two instants cover exactly one day in UTC. In Berlin they are an hour later on
        // the clock in winter, so neither end falls on a day boundary and both times appear.
        QTest::newRow("absolute, stored in UTC")
            << "2" << "" << qint64(1798156800) << qint64(1798243199)
            << (berlin() ? "From 25. December 2026 1:00:00 to 26. December 2026 0:59:59"
                         : "From 25. December 2026 to 25. December 2026")
            << "";
        // Neither text is produced for a type outside 0 to 2, even though Days holds a valid list.
        QTest::newRow("unknown type") << "5" << "12345" << qint64(1) << qint64(2) << "" << "";
        QTest::newRow("no type") << "" << "" << qint64(1) << qint64(2) << "" << "";
    }
    void periodTexts()
    {
        QFETCH(QString, type);
        QFETCH(QString, days);
        QFETCH(qint64, start);
        QFETCH(qint64, end);
        QFETCH(QString, name);
        QFETCH(QString, validOn);
        QCOMPARE(GTimeIntItem::periodText(type, days, start, end), name);
        QCOMPARE(GTimeIntItem::daysText(type, days), validOn);
    }

    // Day names count from 0 and month names from 1. Outside their range a day gives one blank and
    // a month an empty string, so the two cannot be checked alike.
    void conversions()
    {
        int d, h, m, s;
        // The largest second of a week: 604799 splits into day 6 and 23:59:59.
        GTimeIntItem::parseTime1(6 * 86400 + 86399, &d, &h, &m, &s);
        QCOMPARE(QList<int>({d, h, m, s}), QList<int>({6, 23, 59, 59}));
        GTimeIntItem::parseTime0(3723, &h, &m, &s);
        QCOMPARE(QList<int>({h, m, s}), QList<int>({1, 2, 3}));
        QCOMPARE(GTimeIntItem::getLongDayName(0), QStringLiteral("Monday"));
        QCOMPARE(GTimeIntItem::getLongDayName(6), QStringLiteral("Sunday"));
        QCOMPARE(GTimeIntItem::getLongDayName(7), QStringLiteral(" "));
        QCOMPARE(GTimeIntItem::getLongDayName(-1), QStringLiteral(" "));
        QCOMPARE(GTimeIntItem::getLongMonthName(1), QStringLiteral("January"));
        QCOMPARE(GTimeIntItem::getLongMonthName(12), QStringLiteral("December"));
        QCOMPARE(GTimeIntItem::getLongMonthName(0), QString());
        QCOMPARE(GTimeIntItem::getLongMonthName(13), QString());
    }

    // Periods that share a name hang below one node. Column 0 of a child is the period text,
    // column 1 the valid days and column 2 the comment; the node itself has no valid days.
    void sampleRangesAsATree()
    {
        QVERIFY(open());
        QCOMPARE(m_window->nodeCount(), 4);
        GDefinitionItem *night = m_window->nodeOf(QStringLiteral("Night"));
        QVERIFY(night);
        // The dialog refuses a daily period that runs over midnight, so a night takes two periods
        // under one name.
        QCOMPARE(night->childCount(), 2);
        QVERIFY(entryOf(night, QStringLiteral("Daily from 22:00:00 to 23:59:59")));
        GDefinitionItem *office = m_window->nodeOf(QStringLiteral("office hours"));
        QCOMPARE(office->child(0)->text(0), QStringLiteral("Daily from 8:00:00 to 17:00:00"));
        QCOMPARE(office->child(0)->text(1), QStringLiteral("Weekday"));
        QCOMPARE(office->child(0)->text(2), QStringLiteral("Working days"));
        QCOMPARE(m_window->nodeOf(QStringLiteral("weekend"))->child(0)->text(0),
                 QStringLiteral("Weekly from Saturday  to Sunday "));
        QCOMPARE(m_window->nodeOf(QStringLiteral("holidays"))->childCount(), 2);
        QVERIFY(office->text(1).isEmpty());
        QCOMPARE(m_window->m_list->headerItem()->text(1), QStringLiteral("Valid on"));
    }

    // Starts from the four sample nodes. Night goes period by period and holidays as a whole,
    // which leaves office hours and weekend.
    void removal()
    {
        QVERIFY(open());
        GDefinitionItem *night = m_window->nodeOf(QStringLiteral("Night"));
        // One period: no question; the node stays with the other.
        m_window->selectItem(static_cast<GDefinitionItem *>(night->child(0)));
        m_window->remove();
        QCOMPARE(m_seam->requests.size(), 0);
        QCOMPARE(night->childCount(), 1);
        // The last period takes its node along, without a question.
        m_window->selectItem(static_cast<GDefinitionItem *>(night->child(0)));
        m_window->remove();
        // The node is looked up by name again, because `night` may no longer be used once its last
        // period is gone.
        QVERIFY(!m_window->nodeOf(QStringLiteral("Night")));
        QCOMPARE(m_seam->requests.size(), 0);
        // A node after a question: Cancel keeps it, OK removes the range.
        m_window->selectItem(m_window->nodeOf(QStringLiteral("holidays")));
        m_boxAnswers = {QMessageBox::Cancel};
        m_window->remove();
        QVERIFY(m_window->nodeOf(QStringLiteral("holidays")));
        // The Cancel above has been used up, so the second question needs an answer of its own.
        m_boxAnswers = {QMessageBox::Ok};
        m_window->remove();
        QVERIFY(!m_window->nodeOf(QStringLiteral("holidays")));
        // Both questions are recorded, the cancelled one included, hence the same text twice.
        QCOMPARE(m_seam->texts(), QStringList(2, QStringLiteral("All items with this name will be deleted!")));
        QCOMPARE(m_window->nodeCount(), 2);
        // The rows are read from the server after the changes are applied, which shows that the
        // removals reached the database and not just the tree.
        QVERIFY(m_window->applyChanges());
        const QStringList rows = m_server->rowTexts(QStringLiteral("TimeIntervals"));
        QCOMPARE(rows.size(), 2);
        QVERIFY(rows.at(0).startsWith(QLatin1String("office hours|")));
        QVERIFY(rows.at(1).startsWith(QLatin1String("weekend|")));
    }

    void newPeriodOpensAsDailyEveryDay()
    {
        QVERIFY(open());
        auto d = dialog(newRow(), true);
        QCOMPARE(d->m_cboType->currentIndex(), int(GDlgTimeInt::Daily));
        QCOMPARE(d->m_cboValid->currentIndex(), int(GDlgTimeInt::AllDays));
        QCOMPARE(d->m_tedFrom->time(), QTime(0, 0, 0));
        QCOMPARE(d->m_tedTo->time(), QTime(23, 59, 59));
        const QDate today = QDate::currentDate();
        QCOMPARE(d->m_spnFromD->value(), today.day());
        QCOMPARE(d->m_cboFromM->currentIndex(), today.month() - 1);
        QCOMPARE(d->m_spnToY->value(), today.year());
        // The dialog is never shown, so isVisible() would be false for every control.
        // isVisibleTo() tells whether the control would appear together with the dialog.
        QVERIFY(!d->m_spnFromD->isVisibleTo(d.get()));
        QVERIFY(d->m_chkSun->isChecked());
        // With "All days" the boxes display the choice but cannot be edited.
        QVERIFY(!d->m_chkSun->isEnabled());
        QCOMPARE(d->windowTitle(), QStringLiteral("Time Range"));
    }

    void controlsToValues_data()
    {
        QTest::addColumn<Controls>("controls");
        QTest::addColumn<QString>("values"); // Type|Days|Start|End, empty when refused
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("reopened"); // what OK stores after reopening, when not `values`
        const QString invalid = QStringLiteral("The time interval is invalid (the From/To values might be switched)");
        // Each `<<` copies the struct into its row. The same variable can therefore be altered for
        // the next row, and whatever is not reassigned carries over, such as the times 8:00 to
        // 17:00 down to the weekend row.
        Controls c;
        c.type = 0;
        c.fromTime = QTime(8, 0);
        c.toTime = QTime(17, 0);
        c.valid = GDlgTimeInt::Weekday;
        QTest::newRow("daily, weekdays") << c << "0|12345|28800|61200" << "" << "";
        c.valid = GDlgTimeInt::SelectedDays;
        c.checked = QStringLiteral("135");
        QTest::newRow("daily, selected days") << c << "0|135|28800|61200" << "" << "";
        c.checked.clear();
        // An empty Days means every day: it reopens as "All days".
        QTest::newRow("daily, no day selected") << c << "0||28800|61200" << "" << "0|1234567|28800|61200";
        c.valid = GDlgTimeInt::Weekend;
        QTest::newRow("daily, weekend") << c << "0|67|28800|61200" << "" << "";
        c.valid = GDlgTimeInt::AllDays;
        c.fromTime = QTime(22, 0);
        c.toTime = QTime(6, 0);
        QTest::newRow("daily, over midnight") << c << "" << invalid << "";
        c.fromTime = c.toTime = QTime(8, 0);
        // Equal start and end are accepted, 8 * 3600 = 28800 for both; a period is refused when
        // its end lies before its start.
        QTest::newRow("daily, empty period") << c << "0|1234567|28800|28800" << "" << "";

        Controls w;
        w.type = 1;
        w.fromWeekday = 0;
        w.toWeekday = 6;
        w.fromTime = QTime(0, 0);
        w.toTime = QTime(23, 59, 59);
        // Weekly values are weekday * 86400 plus the time: 6 * 86400 + 86399 = 604799. Days stays
        // empty for this type.
        QTest::newRow("weekly, whole week") << w << "1||0|604799" << "" << "";
        w.fromWeekday = 4;
        w.toWeekday = 0;
        // Friday gives 4 * 86400 = 345600 and Monday's end 86399, so a span across the end of the
        // week counts as reversed.
        QTest::newRow("weekly, Friday to Monday") << w << "" << invalid << "";

        Controls a;
        a.type = 2;
        a.from = QDate(2026, 7, 15);
        a.to = QDate(2026, 7, 15);
        a.fromTime = QTime(12, 0);
        a.toTime = QTime(13, 0);
        // Berlin is two hours ahead of UTC in July, so its values are 7200 smaller; in the January
        // row below they are 3600 smaller.
        QTest::newRow("summer date")
            << a << (berlin() ? "2||1784109600|1784113200" : "2||1784116800|1784120400") << "" << "";
        a.from = a.to = QDate(2026, 1, 15);
        a.fromTime = QTime(8, 30);
        a.toTime = QTime(9, 30);
        QTest::newRow("winter date")
            << a << (berlin() ? "2||1768462200|1768465800" : "2||1768465800|1768469400") << "" << "";
        a.from = QDate(2026, 3, 28);
        a.to = QDate(2026, 3, 30);
        a.fromTime = a.toTime = QTime(12, 0);
        // Noon to noon over two days is 172800 seconds in UTC. Berlin loses an hour on 29 March,
        // which leaves 169200, so each end has to be converted with its own offset.
        QTest::newRow("across the spring change")
            << a << (berlin() ? "2||1774695600|1774864800" : "2||1774699200|1774872000") << "" << "";
        a.from = a.to = QDate(2037, 12, 31);
        a.fromTime = QTime(0, 0);
        a.toTime = QTime(23, 59, 59);
        QTest::newRow("last year")
            << a << (berlin() ? "2||2145826800|2145913199" : "2||2145830400|2145916799") << "" << "";
        a.from = QDate(2026, 7, 16);
        a.to = QDate(2026, 7, 15);
        // The times 0:00:00 and 23:59:59 are still set from the row above, so the start is just
        // one second after the end, the narrowest reversal there is.
        QTest::newRow("absolute backwards") << a << "" << invalid << "";
    }
    void controlsToValues()
    {
        QFETCH(Controls, controls);
        QFETCH(QString, values);
        QFETCH(QString, message);
        QFETCH(QString, reopened);
        QVERIFY(open());
        DBRow *row = newRow();
        auto d = dialog(row, true);
        // The blanks around the name are expected to be trimmed when OK stores it.
        d->m_cboName->setEditText(QStringLiteral("  range  "));
        setControls(d.get(), controls);
        d->m_btnOk->click();
        // An empty `values` marks a refusal: exactly one message, and the dialog is not accepted.
        // There is nothing to reopen then.
        if (values.isEmpty()) {
            QCOMPARE(m_seam->texts(), QStringList{message});
            QVERIFY(d->result() != QDialog::Accepted);
            return;
        }
        QVERIFY2(m_seam->texts().isEmpty(), qPrintable(m_seam->texts().join(QLatin1Char('\n'))));
        QCOMPARE(d->result(), int(QDialog::Accepted));
        QCOMPARE(rowValues(row), values);
        QCOMPARE(row->text("Name"), QStringLiteral("range"));

        // Reopened, the dialog shows what was chosen; OK stores it again.
        m_seam->requests.clear();
        auto again = dialog(row, false);
        QCOMPARE(again->m_cboType->currentIndex(), controls.type);
        QCOMPARE(again->m_tedFrom->time(), controls.fromTime);
        QCOMPARE(again->m_tedTo->time(), controls.toTime);
        if (controls.type == GDlgTimeInt::Absolute) {
            QCOMPARE(again->m_spnFromD->value(), controls.from.day());
            QCOMPARE(again->m_cboFromM->currentIndex(), controls.from.month() - 1);
            QCOMPARE(again->m_spnFromY->value(), controls.from.year());
            QCOMPARE(again->m_spnToD->value(), controls.to.day());
            QCOMPARE(again->m_spnToY->value(), controls.to.year());
        }
        if (controls.type == GDlgTimeInt::Weekly) {
            QCOMPARE(again->m_cboFromW->currentIndex(), controls.fromWeekday);
            QCOMPARE(again->m_cboToW->currentIndex(), controls.toWeekday);
        }
        again->m_btnOk->click();
        QCOMPARE(again->result(), int(QDialog::Accepted));
        // Storing again must not alter the row. The exception is an empty Days, which comes back
        // as "1234567" because the dialog reads it as "All days".
        QCOMPARE(rowValues(row), reopened.isEmpty() ? values : reopened);
    }

    // On 29 March 2026 Berlin clocks jump from 2:00 to 3:00, so 2:30 does not exist there. The
    // start may be moved to 1:30, 3:00 or 3:30, but once stored it has to survive reopening and OK
    // unchanged. In UTC the time is ordinary and has one exact value.
    void gapTimeReopensConsistently()
    {
        QVERIFY(open());
        DBRow *row = newRow();
        auto d = dialog(row, true);
        d->m_cboName->setEditText(QStringLiteral("gap"));
        Controls a;
        a.type = 2;
        a.from = QDate(2026, 3, 29);
        a.to = QDate(2026, 3, 29);
        a.fromTime = QTime(2, 30);
        a.toTime = QTime(4, 0);
        setControls(d.get(), a);
        d->m_btnOk->click();
        QCOMPARE(d->result(), int(QDialog::Accepted));
        const QString stored = rowValues(row);
        const qint64 start = row->text("Start").toLongLong();
        if (berlin())
            QVERIFY(start == local(2026, 3, 29, 3, 30, 0) || start == local(2026, 3, 29, 1, 30, 0)
                    || start == local(2026, 3, 29, 3, 0, 0));
        else
            QCOMPARE(start, qint64(1774751400));
        auto again = dialog(row, false);
        again->m_btnOk->click();
        QCOMPARE(rowValues(row), stored);
    }

    // No slot is called by hand for month and year: changing those controls has to adjust the day
    // by itself.
    void dayFollowsTheMonth()
    {
        QVERIFY(open());
        auto d = dialog(newRow(), true);
        d->m_cboType->setCurrentIndex(GDlgTimeInt::Absolute);
        d->slotChangeType();
        d->m_spnFromY->setValue(2027);
        d->m_cboFromM->setCurrentIndex(0);
        d->m_spnFromD->setValue(31);
        QCOMPARE(d->m_spnFromD->value(), 31);
        d->m_cboFromM->setCurrentIndex(1);
        // Going from 31 January 2027 to February lowers the maximum to 28 and pulls the value down
        // with it. The leap year 2028 then raises the maximum to 29.
        QCOMPARE(d->m_spnFromD->maximum(), 28);
        QCOMPARE(d->m_spnFromD->value(), 28);
        d->m_spnFromY->setValue(2028);
        QCOMPARE(d->m_spnFromD->maximum(), 29);
        d->m_cboToM->setCurrentIndex(3);
        QCOMPARE(d->m_spnToD->maximum(), 30);
        QCOMPARE(d->m_spnFromY->minimum(), 1970);
        QCOMPARE(d->m_spnFromY->maximum(), 2037);
    }

    // Leaving a type has to save its times before those of the new type are loaded. Otherwise the
    // 7:00 set under Daily would be lost, or would turn up under Absolute, which is expected to
    // start at 0:00.
    void eachTypeKeepsItsTimes()
    {
        QVERIFY(open());
        auto d = dialog(newRow(), true);
        d->m_tedFrom->setTime(QTime(7, 0));
        d->m_tedTo->setTime(QTime(9, 0));
        d->m_cboType->setCurrentIndex(GDlgTimeInt::Absolute);
        d->slotChangeType();
        QCOMPARE(d->m_tedFrom->time(), QTime(0, 0));
        d->m_tedFrom->setTime(QTime(10, 0));
        d->m_cboType->setCurrentIndex(GDlgTimeInt::Daily);
        d->slotChangeType();
        QCOMPARE(d->m_tedFrom->time(), QTime(7, 0));
        QCOMPARE(d->m_tedTo->time(), QTime(9, 0));
        d->m_cboType->setCurrentIndex(GDlgTimeInt::Absolute);
        d->slotChangeType();
        QCOMPARE(d->m_tedFrom->time(), QTime(10, 0));
    }

    void names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        const QString reserved = QStringLiteral("Time range name cannot be 'always', it is reserved word.");
        const QString forbidden = QStringLiteral("The name is too long or contains forbidden characters!");
        QTest::newRow("Always") << "Always" << reserved;
        QTest::newRow("ALWAYS") << "ALWAYS" << reserved;
        QTest::newRow("empty") << "   " << "The name cannot be empty!";
        // The limit is 31 bytes, not characters: sixteen times U+00FC is only 16 characters but 32
        // bytes in UTF-8, and is refused like 32 plain letters.
        QTest::newRow("31 bytes") << QString(31, QLatin1Char('x')) << "";
        QTest::newRow("32 bytes") << QString(32, QLatin1Char('x')) << forbidden;
        QTest::newRow("16 two-byte characters") << QString(16, QChar(0xfc)) << forbidden;
        QTest::newRow("quote") << "it's" << forbidden;
        // names() enters daily, weekdays, 8:00 to 17:00, the very period the sample "office hours"
        // has. A name may occur more than once, as Night does, so the duplicate lies in name and
        // period together; case makes no difference to the name.
        QTest::newRow("existing period") << "office hours" << "This time interval already exists!";
        QTest::newRow("existing period in capitals") << "OFFICE HOURS" << "This time interval already exists!";
    }
    void names()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        QVERIFY(open());
        DBRow *row = newRow();
        auto d = dialog(row, true);
        d->m_cboName->setEditText(name);
        Controls c;
        c.fromTime = QTime(8, 0);
        c.toTime = QTime(17, 0);
        c.valid = GDlgTimeInt::Weekday;
        setControls(d.get(), c);
        d->m_btnOk->click();
        if (message.isEmpty()) {
            QCOMPARE(d->result(), int(QDialog::Accepted));
            QCOMPARE(row->text("Name"), name);
        } else {
            QCOMPARE(m_seam->texts(), QStringList{message});
            QVERIFY(d->result() != QDialog::Accepted);
            // A refused OK must not have written to the row, so the placeholder from newRow() is
            // still there.
            QCOMPARE(row->text("Name"), QStringLiteral("New Time Range"));
        }
    }

    // The dialog falls back to Daily for a type it does not know, whereas periodText() returns an
    // empty text for one.
    void unknownTypeOpensAsDaily()
    {
        QVERIFY(open());
        DBRow *row = newRow();
        row->set("Type", qint64(7));
        auto d = dialog(row, false);
        QCOMPARE(d->m_cboType->currentIndex(), int(GDlgTimeInt::Daily));
    }
};

VARDO_TEST_MAIN(TestTimeInt)
} // namespace tst_timeint
#include "tst_timeint.moc"
