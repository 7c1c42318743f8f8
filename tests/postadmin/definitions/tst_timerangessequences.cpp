/*
 * Runs editing sessions in the Time Ranges window and compares what the server received and holds
 * with what the tree shows. Small builders make the expected SQL, the actions that drive the
 * period dialog and the checks; the tests string them into steps for SectionSequence::run, which
 * performs them in order on shared state. A period has no single value to identify it, so its
 * updates and deletes find the row by name, type, days, start and end together. Weekly and
 * absolute periods are covered by a data-driven test.
 */
#include "TestMain.h"

#include "DefinitionsConsole.h"
#include "SectionSequence.h"
#include "VLineEdit.h"
#include "VPushButton.h"

#include <QComboBox>
#include <QTimeEdit>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_timerangessequences {

// Time Ranges used as in a working day: several actions in one session,
// each checked for what reached the server and what the tree shows.
class TestTimeRangesSequences : public QObject
{
    Q_OBJECT

    DefinitionsConsole s;

    static inline const QString office = QStringLiteral("office hours");
    // The tree text leaves the days out: office hours has Days 12345 and lunch 1234567, yet both
    // read "Daily". A check on this text therefore says nothing about the days; the statements do.
    static inline const QString officeShown = QStringLiteral("Daily from 8:00:00 to 17:00:00");
    // Start and End are seconds from midnight: 8:00 is 8 * 3600 = 28800 and 17:00 is 17 * 3600 =
    // 61200. Desc and Enabled are not in the key, so it stays valid when those two change.
    static inline const QString officeKey =
        QStringLiteral("where Name='office hours' and Type='0' and Days='12345' and Start='28800' and End='61200'");
    static inline const QString night = QStringLiteral("Night");
    static inline const QString nightShown = QStringLiteral("Daily from 0:00:00 to 6:00:00");
    // Days is empty here because the row is stored that way. Once an update from nightDescribed()
    // has gone through, the row holds 1234567 and this key no longer fits it.
    static inline const QString nightKey =
        QStringLiteral("where Name='Night' and Type='0' and Days='' and Start='0' and End='21600'");
    static inline const QString lunchShown = QStringLiteral("Daily from 12:00:00 to 13:00:00");
    static inline const QString lunchKey =
        QStringLiteral("where Name='lunch' and Type='0' and Days='1234567' and Start='43200' and End='46800'");

    // The key brings its own "where", so the same text can also follow a delete, as lunchKey does
    // in addEditRemoveAddAgain.
    static QString update(const QString &assignment, const QString &key)
    {
        return QStringLiteral("update TimeIntervals set %1 %2").arg(assignment, key);
    }
    // An edit of a Night period: its empty Days (every day) is written
    // back as the seven days the dialog shows for it.
    static QString nightDescribed(const QString &description)
    {
        // The key keeps Days='' while the assignment sets Days='1234567', because the where clause
        // must match the row as it is before the update. A tick does not go through the dialog and
        // leaves Days out, as resetThenAnotherPeriod shows.
        return update(QStringLiteral("Desc='%1', Days='1234567'").arg(description), nightKey);
    }
    static QString insertLunch(const QString &description)
    {
        return QStringLiteral("insert TimeIntervals set Name='lunch', Enabled='1', Desc='%1', Type='0', Days='1234567', "
                              "Start='43200', End='46800'")
            .arg(description);
    }
    SectionSequence::Check stored(const QString &name, int start, const QString &column, const QString &expected) const
    {
        // Name and Start are enough as long as a range has no two periods that start together.
        // refusedDialogThenCorrected adds such a period and looks it up by End instead.
        return s.storedEntry(QStringLiteral("TimeIntervals"), name, QStringLiteral("Start"), QString::number(start), column,
                             expected);
    }

    SectionSequence::Action dialog(GWndTimeInt *w, bool add, const QString &name, const QString &text,
                                   const QString &what, std::function<void(GDlgTimeInt *)> drive)
    {
        return s.entryDialog(w, add, name, text, what, &DefinitionsConsole::rangeDialog, std::move(drive));
    }
    SectionSequence::Action describe(GWndTimeInt *w, const QString &name, const QString &text, const QString &description)
    {
        return dialog(w, false, name, text, QStringLiteral("describe %1 %2 as \"%3\"").arg(name, text, description),
                      [description](GDlgTimeInt *d) {
                          d->m_edDesc->setText(description);
                          d->m_btnOk->click();
                      });
    }
    // A daily period at lunch time, every day, as a new range.
    SectionSequence::Action addLunch(GWndTimeInt *w, const QString &description)
    {
        // With nothing selected, the name has to be typed. Neither the kind nor the days are set;
        // the Type='0' and Days='1234567' in insertLunch() rely on the dialog starting with a
        // daily period on every day.
        return dialog(w, true, QString(), QString(), QStringLiteral("add lunch"), [description](GDlgTimeInt *d) {
            d->m_cboName->setEditText(QStringLiteral("lunch"));
            d->m_edDesc->setText(description);
            d->m_tedFrom->setTime(QTime(12, 0));
            d->m_tedTo->setTime(QTime(13, 0));
            d->m_btnOk->click();
        });
    }
    static SectionSequence::Check times(GDlgTimeInt *d, const QTime &from, const QTime &to)
    {
        // An empty text means that the check passed. QTime values are compared, so the display
        // format of the fields does not matter.
        return [d, from, to] {
            return d->m_tedFrom->time() == from && d->m_tedTo->time() == to
                       ? QString()
                       : QStringLiteral("the period shows %1 to %2, expected %3 to %4")
                             .arg(d->m_tedFrom->time().toString(), d->m_tedTo->time().toString(), from.toString(),
                                  to.toString());
        };
    }

private slots:
    void initTestCase() { QVERIFY(s.start()); }
    void cleanupTestCase() { s.sim.reset(); }
    void init() { s.init(); }
    void cleanup() { s.cleanup(); }

    // A description applied, edited again (a new text, back to the text
    // shown when the tree was filled, cleared), each Applied: each update
    // carries that Apply's text alone.
    void descriptionAppliedAgain()
    {
        auto *w = s.open<GWndTimeInt>(19);
        QVERIFY(w);
        SectionSequence seq(s, QStringLiteral("Time Ranges"), QStringLiteral("description applied again"));
        const auto applied = [&](const QString &text) {
            return SectionSequence::Step{seq.apply(),
                                         {update(QStringLiteral("Desc='%1'").arg(text), officeKey)},
                                         {},
                                         {stored(office, 28800, "Desc", text),
                                          DefinitionsConsole::listed(w, office, officeShown, text),
                                          SectionSequence::pending(false)}};
        };
        // "Working days" must be sent although the tree was first filled with it, because the
        // server holds "second" by then. Clearing sends Desc='', and the last Apply must find
        // nothing more to send.
        seq.run({
            {describe(w, office, officeShown, "first"), {}, {}, {SectionSequence::pending(true)}},
            applied("first"),
            {describe(w, office, officeShown, "second"), {}},
            applied("second"),
            {describe(w, office, officeShown, "Working days"), {}, {}, {SectionSequence::pending(true)}},
            applied("Working days"),
            {describe(w, office, officeShown, QString()), {}},
            applied(QString()),
            {seq.apply(), {}},
        });
    }

    // A weekly and an absolute period described, Apply, described again,
    // Apply: only the descriptions go out; their times stay as stored.
    void otherKindsDescribedAgain_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("key");
        // Each End is the last second covered: 604799 - 432000 = 172799, two days less one second,
        // and for the absolute period 1798243199 - 1798156800 = 86399, one day less one second.
        // Both start values fit the int column.
        QTest::newRow("weekly") << "weekend" << 432000
                                << "where Name='weekend' and Type='1' and Days='' and Start='432000' and End='604799'";
        QTest::newRow("absolute") << "holidays" << 1798156800
                                  << "where Name='holidays' and Type='2' and Days='' and Start='1798156800' and End='1798243199'";
    }
    void otherKindsDescribedAgain()
    {
        QFETCH(QString, name);
        QFETCH(int, start);
        QFETCH(QString, key);
        auto *w = s.open<GWndTimeInt>(19);
        QVERIFY(w);
        GDefinitionItem *node = w->nodeOf(name);
        QVERIFY(node && node->childCount() > 0);
        // The tree text is looked up, not written out as for the daily periods: the child whose
        // row has the wanted Start supplies it. If none matches, it stays empty and the check
        // after the loop ends the test before a step uses it.
        QString shown;
        for (int i = 0; i < node->childCount(); ++i)
            if (static_cast<GDefinitionItem *>(node->child(i))->getRow()->text("Start") == QString::number(start))
                shown = node->child(i)->text(0);
        QVERIFY(!shown.isEmpty());
        SectionSequence seq(s, QStringLiteral("Time Ranges"), QStringLiteral("%1 described again").arg(name));
        // Unlike an edit of Night, these updates must set Desc alone, although Days is empty here
        // too. The same key serves both Applies, which works only if the first left the type, days
        // and times as they were.
        seq.run({
            {describe(w, name, shown, "first"), {}},
            {seq.apply(), {update("Desc='first'", key)}, {}, {stored(name, start, "Desc", "first")}},
            {describe(w, name, shown, "second"), {}},
            {seq.apply(), {update("Desc='second'", key)}, {}, {stored(name, start, "Desc", "second"), SectionSequence::pending(false)}},
        });
    }

    // Edit, Reset, Apply: nothing is sent and the tree shows what the
    // server holds; then another period alone.
    void resetThenAnotherPeriod()
    {
        auto *w = s.open<GWndTimeInt>(19);
        QVERIFY(w);
        SectionSequence seq(s, QStringLiteral("Time Ranges"), QStringLiteral("Reset, then another period"));
        // Reset drops a description and a tick together, so the Apply after it has nothing to
        // send. The tick on Night then gives an update without Days, which leaves nightKey valid
        // for the description that follows. The second Reset must keep Night unticked, since that
        // is stored by now.
        seq.run({
            {describe(w, office, officeShown, "first"), {}},
            {DefinitionsConsole::tick(w, office, officeShown, false), {}},
            {seq.reset(), {}, {},
             {DefinitionsConsole::listed(w, office, officeShown, "Working days"),
              DefinitionsConsole::ticked(w, office, officeShown, true), SectionSequence::pending(false)}},
            {seq.apply(), {}, {}, {stored(office, 28800, "Desc", "Working days"), stored(office, 28800, "Enabled", "1")}},
            {DefinitionsConsole::tick(w, night, nightShown, false), {}},
            {seq.apply(), {update("Enabled='0'", nightKey)}, {},
             {stored(night, 0, "Enabled", "0"), stored(office, 28800, "Enabled", "1"),
              DefinitionsConsole::ticked(w, office, officeShown, true)}},
            {seq.reset(), {}, {}, {DefinitionsConsole::ticked(w, night, nightShown, false)}},
            {describe(w, night, nightShown, "small hours"), {}},
            {seq.apply(), {nightDescribed("small hours")}, {}, {stored(night, 0, "Desc", "small hours")}},
        });
    }

    // The period dialog refuses OK (a reserved name, From after To, a
    // period already defined); each correction keeps what was entered
    // before; then OK and Apply.
    void refusedDialogThenCorrected()
    {
        auto *w = s.open<GWndTimeInt>(19);
        QVERIFY(w);
        SectionSequence seq(s, QStringLiteral("Time Ranges"), QStringLiteral("refused period dialog, corrected"));
        bool ran = false;
        // Called while Add has the dialog open, so the inner steps finish before the click
        // returns. If no dialog opens, ran keeps its false and the test fails there.
        s.rangeDialog = [&](GDlgTimeInt *d) {
            const auto kept = [&](const QString &name, const QTime &from, const QTime &to) {
                return QList<SectionSequence::Check>{SectionSequence::visible(d, true), SectionSequence::shows(d->m_cboName, name),
                                                     SectionSequence::text(d->m_edDesc, "long day"),
                                                     SectionSequence::shows(d->m_cboValid, "Weekday"), times(d, from, to),
                                                     SectionSequence::pending(false)};
            };
            const auto name = [d](const QString &text) {
                return SectionSequence::call(QStringLiteral("name the range \"%1\"").arg(text),
                                             [d, text] { d->m_cboName->setEditText(text); });
            };
            const auto period = [d](const QTime &from, const QTime &to) {
                return SectionSequence::call(QStringLiteral("from %1 to %2").arg(from.toString(), to.toString()), [d, from, to] {
                    d->m_tedFrom->setTime(from);
                    d->m_tedTo->setTime(to);
                });
            };
            // The name is checked first: "Always" is refused while the period, 17:00 to 8:00, is
            // wrong as well. With a usable name the order of the times is refused next, and only
            // 8:00 to 17:00 gets as far as the duplicate check, where it equals the stored period.
            // Moving the end to 18:00 is enough to make a new period in the same range.
            ran = seq.run({
                {name(QStringLiteral("Always")), {}},
                {seq.typed(d->m_edDesc, QStringLiteral("long day")), {}},
                {seq.choose(d->m_cboValid, QStringLiteral("Weekday")), {}},
                {period(QTime(17, 0), QTime(8, 0)), {}},
                {seq.press(d->m_btnOk), {}, {"Time range name cannot be 'always', it is reserved word."},
                 kept(QStringLiteral("Always"), QTime(17, 0), QTime(8, 0))},
                {name(office), {}},
                {seq.press(d->m_btnOk), {}, {"The time interval is invalid (the From/To values might be switched)"},
                 kept(office, QTime(17, 0), QTime(8, 0))},
                {period(QTime(8, 0), QTime(17, 0)), {}},
                {seq.press(d->m_btnOk), {}, {"This time interval already exists!"}, kept(office, QTime(8, 0), QTime(17, 0))},
                {period(QTime(8, 0), QTime(18, 0)), {}},
                {seq.press(d->m_btnOk), {}, {}, {SectionSequence::visible(d, false)}},
            });
            if (d->isVisible())
                d->m_btnCancel->click();
        };
        w->m_list->clearSelection();
        w->m_btnAdd->click();
        QVERIFY(ran);
        QCOMPARE(s.dialogs, 1);
        // The choice "Weekday" becomes Days='12345', and 18:00 becomes 18 * 3600 = 64800. Both
        // office hours periods now start at 28800, so the new row is found by End. The tree must
        // list the two side by side, the old one with its own description.
        seq.run({
            {seq.apply(),
             {"insert TimeIntervals set Name='office hours', Enabled='1', Desc='long day', Type='0', Days='12345', "
              "Start='28800', End='64800'"},
             {},
             {s.storedEntry("TimeIntervals", office, "End", "64800", "Desc", "long day"),
              DefinitionsConsole::listed(w, office, "Daily from 8:00:00 to 18:00:00", "long day"),
              DefinitionsConsole::listed(w, office, officeShown, "Working days"), SectionSequence::pending(false)}},
            {seq.apply(), {}},
        });
    }

    // A period added, Apply; that period and another edited, Apply; the
    // period removed, Apply; one with the same key added again, Apply.
    void addEditRemoveAddAgain()
    {
        auto *w = s.open<GWndTimeInt>(19);
        QVERIFY(w);
        SectionSequence seq(s, QStringLiteral("Time Ranges"), QStringLiteral("add, edit, remove, add again"));
        // The period's text is given, so the selection is that entry and not the whole range. It
        // is looked up when the step runs, after lunch has been added.
        const auto removeLunch = SectionSequence::call("remove lunch", [w] {
            DefinitionsConsole::select(w, QStringLiteral("lunch"), lunchShown);
            w->m_btnRemove->click();
        });
        // Six rows at the start give counts of 7, 6 and 7. Once inserted, lunch must be changed by
        // an update, and Night goes out in the same Apply with its Days filled in. The second add
        // has the key of the deleted period and must be a fresh insert with "again", with no trace
        // of "long break".
        seq.run({
            {addLunch(w, "break"), {}, {}, {DefinitionsConsole::listed(w, "lunch", lunchShown, "break")}},
            {seq.apply(), {insertLunch("break")}, {}, {stored("lunch", 43200, "Desc", "break"), seq.rowCount("TimeIntervals", 7)}},
            {describe(w, "lunch", lunchShown, "long break"), {}},
            {describe(w, night, nightShown, "small hours"), {}},
            {seq.apply(), {update("Desc='long break'", lunchKey), nightDescribed("small hours")}, {},
             {stored("lunch", 43200, "Desc", "long break"), stored(night, 0, "Desc", "small hours"),
              DefinitionsConsole::listed(w, "lunch", lunchShown, "long break"), SectionSequence::pending(false)}},
            {removeLunch, {}, {}, {DefinitionsConsole::listed(w, "lunch", lunchShown, "<none>")}},
            {seq.apply(), {QStringLiteral("delete from TimeIntervals ") + lunchKey}, {},
             {stored("lunch", 43200, "Desc", "<none>"), seq.rowCount("TimeIntervals", 6)}},
            {addLunch(w, "again"), {}, {}, {DefinitionsConsole::listed(w, "lunch", lunchShown, "again")}},
            {seq.apply(), {insertLunch("again")}, {},
             {stored("lunch", 43200, "Desc", "again"), seq.rowCount("TimeIntervals", 7), SectionSequence::pending(false)}},
            {seq.apply(), {}},
        });
    }

    // An Apply the server refuses part-way, then Reset (and a refresh), then
    // Apply: the tree shows what the server holds and nothing that ran is
    // sent again.
    void refusedPartWayThenReset()
    {
        auto *w = s.open<GWndTimeInt>(19);
        QVERIFY(w);
        SectionSequence seq(s, QStringLiteral("Time Ranges"), QStringLiteral("refused part-way, Reset, Apply"));
        const QString described = nightDescribed("small hours");
        // The pattern matches because nightDescribed() puts Desc before Days; the office update
        // begins with "set Enabled" and goes through. So office is stored unticked while Night
        // keeps "After midnight", and Reset must show that mix. nightKey still fits afterwards, as
        // the refused update did not change Days.
        seq.run({
            {DefinitionsConsole::tick(w, office, officeShown, false), {}},
            {describe(w, night, nightShown, "small hours"), {}},
            {seq.refuseNext(QStringLiteral("^update TimeIntervals set Desc"), 203), {}},
            {seq.apply(), {update("Enabled='0'", officeKey), described}, {"Error: database table duplicate key"},
             {stored(office, 28800, "Enabled", "0"), stored(night, 0, "Desc", "After midnight")}},
            {seq.reset(), {}, {},
             {DefinitionsConsole::ticked(w, office, officeShown, false),
              DefinitionsConsole::listed(w, night, nightShown, "After midnight"), SectionSequence::pending(false)}},
            {SectionSequence::refresh(w), {}, {},
             {DefinitionsConsole::ticked(w, office, officeShown, false),
              DefinitionsConsole::listed(w, night, nightShown, "After midnight"), SectionSequence::pending(false)}},
            {seq.apply(), {}, {}, {stored(office, 28800, "Enabled", "0"), stored(night, 0, "Desc", "After midnight")}},
            // The refused change made again.
            {describe(w, night, nightShown, "small hours"), {}},
            {seq.apply(), {described}, {}, {stored(night, 0, "Desc", "small hours")}},
        });
    }
};

// Stands inside the namespace so that the class can be named without a qualifier. The moc file is
// included after it because a Q_OBJECT class declared in a .cpp file needs its generated code
// there.
VARDO_TEST_MAIN(TestTimeRangesSequences)
} // namespace tst_timerangessequences
#include "tst_timerangessequences.moc"
