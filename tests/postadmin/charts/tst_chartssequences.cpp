/*
 * Drives the charts window and its modal settings dialog through scripted sequences and compares
 * the outcome with expected text. Each test opens the window through the shared ChartsConsole,
 * builds a SectionSequence and hands it a list of steps. A step pairs an action with the message
 * boxes it should raise and the checks to run after it. The check helpers return a function that
 * gives an empty string on success and a description of the mismatch otherwise. A settings step
 * nests a second run of the same sequence inside the open dialog, so its inner steps finish before
 * the outer step's checks begin.
 */
#include "TestMain.h"

#include "ChartsConsole.h"
#include "SectionSequence.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_chartssequences {

// Traffic Charts used as in a working day: the settings dialog run again
// and again, refused and corrected, between chart and scale choices and
// refreshes. The section changes nothing on the server: each step checks
// the chart requests sent, the settings stored and what the canvas shows.
class TestChartsSequences : public QObject
{
    Q_OBJECT

    ChartsConsole s;

    // Builds the statement the window should send for a chart of class SMTP. The name and the
    // scale number go in as they are: dataCall("Messages", 1) gives select ChartData("SMTP",
    // "Messages", 1).
    static QString dataCall(const QString &name, int n)
    {
        return QStringLiteral("select ChartData(\"SMTP\", \"%1\", %2)").arg(name).arg(n);
    }
    // The scale number and the bound are joined without a separator, so limitKey(0, "MIN") ends in
    // Messages###0MIN and limitKey(1, "MAX") in Messages###1MAX. A range therefore belongs to one
    // chart at one scale.
    static QString limitKey(int scale, const char *bound)
    {
        return QStringLiteral("/Other/TimeGraph/SMTP###Messages###%1%2").arg(scale).arg(QLatin1String(bound));
    }

    // One stored setting ("<none>" when absent).
    static SectionSequence::Check storedSetting(const QString &key, const QString &expected)
    {
        // The key and the expected text are copied into the function and the setting is read only
        // when the check runs. The step lists are built before their actions happen, so a value
        // read here and now would be the old one.
        return [key, expected] {
            const QVariant v = ChartsConsole::storedSetting(key);
            const QString value = v.isValid() ? v.toString() : QStringLiteral("<none>");
            return value == expected ? QString()
                                     : QStringLiteral("the settings hold %1 \"%2\", expected \"%3\"").arg(key, value, expected);
        };
    }
    // The canvas's Y range: "auto" or "min..max".
    static SectionSequence::Check range(GWndTimeGraph *wnd, const QString &expected)
    {
        // Keeps the window pointer and reads the canvas when the check runs. A caller whose window
        // is replaced during the sequence has to build this check late, as the last test does with
        // series.
        return [wnd, expected] {
            const GWndTimeGraphInner *g = wnd->m_graph;
            // The automatic flag wins over the stored bounds: while it is set the text is "auto"
            // whatever the minimum and maximum are. Otherwise bounds of 10 and 500 read "10..500".
            const QString is = g->m_autoY ? QStringLiteral("auto") : QStringLiteral("%1..%2").arg(g->m_minY).arg(g->m_maxY);
            return is == expected ? QString() : QStringLiteral("the canvas's range is %1, expected %2").arg(is, expected);
        };
    }
    // The canvas's lines: "1" shown, "0" hidden, then "/" and the colours.
    static SectionSequence::Check lines(GWndTimeGraph *wnd, const QString &expected)
    {
        return [wnd, expected] {
            QString is;
            for (int i = 0; i < 10; ++i)
                is += wnd->m_graph->m_lineShown[i] ? u'1' : u'0';
            is += u'/';
            // Position stands for the line number, which holds as long as each colour is a single
            // digit. The expected texts use colours 0 to 9 only.
            for (int i = 0; i < 10; ++i)
                is += QString::number(wnd->m_graph->m_lineColor[i]);
            return is == expected ? QString() : QStringLiteral("the canvas's lines are %1, expected %2").arg(is, expected);
        };
    }
    static SectionSequence::Check series(GWndTimeGraph *wnd, size_t expected)
    {
        // Counts the series the canvas holds at the time of the check. Zero is a real expectation
        // here: it is what the refused chart leaves behind.
        return [wnd, expected] {
            return wnd->m_graph->series().size() == expected
                       ? QString()
                       : QStringLiteral("the canvas shows %1 series, expected %2").arg(wnd->m_graph->series().size()).arg(expected);
        };
    }
    // What the dialog shows of the lines: ticks, then "/" and the colours.
    static SectionSequence::Check dialogLines(GDlgChartAdmin *d, const QString &expected)
    {
        // Uses the same encoding as lines(), so one expected text can be compared with the dialog
        // while it is open and with the canvas after OK.
        return [d, expected] {
            QString is;
            for (int i = 0; i < 10; ++i)
                is += d->lineBox(i)->isChecked() ? u'1' : u'0';
            is += u'/';
            for (int i = 0; i < 10; ++i)
                is += QString::number(d->lineCombo(i)->currentIndex());
            return is == expected ? QString() : QStringLiteral("the dialog's lines are %1, expected %2").arg(is, expected);
        };
    }
    static SectionSequence::Action pick(QComboBox *combo, int index)
    {
        // Sets the index from the program, which changes the combo without opening its popup. The
        // step's label carries the index and the combo's object name, so a failure tells which
        // line's colour was being changed.
        return SectionSequence::call(QStringLiteral("colour %1 in %2").arg(index).arg(combo->objectName()),
                                     [combo, index] { combo->setCurrentIndex(index); });
    }

    // One run of the settings dialog: its steps run inside it.
    SectionSequence::Action settings(SectionSequence &seq, GWndTimeGraph *wnd,
                                     std::function<QList<SectionSequence::Step>(GDlgChartAdmin *)> steps)
    {
        // The steps come as a function of the dialog because its widgets exist only once the
        // button has been pressed. The nested run happens inside the click, while the outer run is
        // still at this step.
        return SectionSequence::call(QStringLiteral("Settings..."), [this, &seq, wnd, steps] {
            // The count is taken before the click so that the test can tell a dialog that opened
            // from one that did not, also when earlier steps have opened it already.
            const int before = s.chartDialogs;
            bool ran = false;
            // The handler holds references to locals of this action, which is sound only while the
            // click below is running; it is taken away again right after. Pressing Cancel on a
            // dialog still visible ends its modal loop when a step failed before OK, so the test
            // does not hang there.
            s.chartDialog = [&](GDlgChartAdmin *d) {
                ran = seq.run(steps(d));
                if (d->isVisible())
                    d->m_btnCancel->click();
            };
            wnd->m_btnSettings->click();
            s.chartDialog = nullptr;
            // These checks come after the handler is cleared, since a failing QVERIFY2 returns at
            // once and would leave the handler behind. The opening is checked first: without a
            // dialog, "ran" is false too and would give the less useful message.
            QVERIFY2(s.chartDialogs == before + 1, "the settings dialog did not open");
            QVERIFY2(ran, "the dialog's steps did not hold");
        });
    }

private slots:
    // The server and console fixture is started once for the class, and init and cleanup run
    // around each test. A test can therefore count on what init sets up, but not on what another
    // test stored.
    void initTestCase() { QVERIFY(s.start()); }
    void cleanupTestCase() { s.sim.reset(); }
    void init() { s.init(); }
    void cleanup() { s.cleanup(); }

    // OK, then the dialog again: a new range, back to the automatic range
    // shown when the window opened; each OK stores that run's values alone.
    void settingsOkAgain()
    {
        GWndTimeGraph *wnd = s.open();
        QVERIFY(wnd);
        SectionSequence seq(s, QStringLiteral("Traffic Charts"), QStringLiteral("settings OK again"));
        // Returns two steps, minimum first and then maximum, to be joined with the steps before
        // and after them. The nested lambda keeps only a reference to the sequence, which outlives
        // the run.
        const auto typeRange = [&seq](GDlgChartAdmin *d, const QString &min, const QString &max) {
            return QList<SectionSequence::Step>{{seq.typed(d->m_edMinY, min), {}}, {seq.typed(d->m_edMaxY, max), {}}};
        };
        // The empty seq.sent({}) after an OK is a check in its own right: new limits, ticks and
        // the time choice are applied without asking the server for the chart again. Only the last
        // step, the refresh, expects a request.
        seq.run({
            {settings(seq, wnd,
                      [&](GDlgChartAdmin *d) {
                          return QList<SectionSequence::Step>{
                                     {seq.tick(d->lineBox(1), false), {}}, {seq.tick(d->m_rbServer, true), {}}}
                                 + typeRange(d, "10", "500")
                                 + QList<SectionSequence::Step>{{seq.press(d->m_btnOK), {}}};
                      }),
             {}, {},
             {seq.sent({}), range(wnd, "10..500"), lines(wnd, "1011111111/0123456789"),
              storedSetting("/Other/TimeGraph/enabled", "1011111111"), storedSetting(limitKey(0, "MIN"), "10"),
              storedSetting(limitKey(0, "MAX"), "500"), storedSetting("/Other/TimeGraph/localtimeserver", "1")}},
            {settings(seq, wnd,
                      [&](GDlgChartAdmin *d) {
                          return QList<SectionSequence::Step>{{seq.tick(d->m_rbServer, true), {}, {},
                                                               {SectionSequence::text(d->m_edMinY, "10"),
                                                                SectionSequence::text(d->m_edMaxY, "500"),
                                                                dialogLines(d, "1011111111/0123456789")}},
                                                              {seq.tick(d->lineBox(1), true), {}}}
                                 + typeRange(d, "20", "600")
                                 + QList<SectionSequence::Step>{{seq.press(d->m_btnOK), {}}};
                      }),
             {}, {},
             {seq.sent({}), range(wnd, "20..600"), lines(wnd, "1111111111/0123456789"),
              storedSetting("/Other/TimeGraph/enabled", "1111111111"), storedSetting(limitKey(0, "MIN"), "20"),
              storedSetting(limitKey(0, "MAX"), "600")}},
            // Back to what the window showed when it opened.
            {settings(seq, wnd,
                      [&](GDlgChartAdmin *d) {
                          // A minimum and maximum of 0 mean the automatic range and are accepted,
                          // although the maximum is not greater than the minimum. The zeros
                          // themselves are stored, so the keys stay present.
                          return QList<SectionSequence::Step>{{seq.tick(d->m_rbAdmin, true), {}}}
                                 + typeRange(d, "0", "0")
                                 + QList<SectionSequence::Step>{{seq.press(d->m_btnOK), {}}};
                      }),
             {}, {},
             {range(wnd, "auto"), storedSetting(limitKey(0, "MIN"), "0"), storedSetting(limitKey(0, "MAX"), "0"),
              storedSetting("/Other/TimeGraph/localtimeserver", "0")}},
            // Emptied fields read as the automatic range too.
            {settings(seq, wnd,
                      [&](GDlgChartAdmin *d) {
                          // The limits are already 0 from the run before, so the canvas must
                          // simply stay automatic. The refresh that follows proves the setting
                          // survives new data: one request, two series and still "auto".
                          return QList<SectionSequence::Step>{{seq.entered(d->m_edMinY, QString()), {}},
                                                              {seq.entered(d->m_edMaxY, QString()), {}},
                                                              {seq.press(d->m_btnOK), {}}};
                      }),
             {}, {}, {range(wnd, "auto"), storedSetting(limitKey(0, "MAX"), QString())}},
            {seq.press(wnd->m_btnRefresh), {}, {}, {seq.sent({dataCall("Messages", 0)}), range(wnd, "auto"), series(wnd, 2)}},
        });
    }

    // Edits cancelled leave nothing behind; the next run changes one
    // colour alone and stores just that.
    void cancelThenAnotherField()
    {
        GWndTimeGraph *wnd = s.open();
        QVERIFY(wnd);
        SectionSequence seq(s, QStringLiteral("Traffic Charts"), QStringLiteral("Cancel, then another field"));
        seq.run({
            {settings(seq, wnd,
                      [&](GDlgChartAdmin *d) {
                          return QList<SectionSequence::Step>{{seq.tick(d->lineBox(0), false), {}},
                                                              {seq.typed(d->m_edMaxY, "50"), {}},
                                                              {seq.press(d->m_btnCancel), {}}};
                      }),
             {}, {},
             {seq.sent({}), range(wnd, "auto"), lines(wnd, "1111111111/0123456789"),
              storedSetting("/Other/TimeGraph/enabled", "<none>"), storedSetting(limitKey(0, "MAX"), "<none>")}},
            {settings(seq, wnd,
                      [&](GDlgChartAdmin *d) {
                          return QList<SectionSequence::Step>{
                              {pick(d->lineCombo(2), 8), {}, {},
                               {dialogLines(d, "1111111111/0183456789"), SectionSequence::text(d->m_edMaxY, "0")}},
                              {seq.press(d->m_btnOK), {}}};
                      }),
             {}, {},
             {range(wnd, "auto"), lines(wnd, "1111111111/0183456789"),
              storedSetting("/Other/TimeGraph/enabled", "1111111111"), storedSetting("/Other/TimeGraph/color", "0183456789"),
              storedSetting(limitKey(0, "MAX"), "0")}},
        });
    }

    // A range refused at OK, corrected: nothing typed or chosen before the
    // refusal is lost, and the corrected values are stored.
    void refusedRangeThenCorrected()
    {
        GWndTimeGraph *wnd = s.open();
        QVERIFY(wnd);
        SectionSequence seq(s, QStringLiteral("Traffic Charts"), QStringLiteral("refused range, corrected"));
        // The text is compared with the message box of each refused OK. A step without a text in
        // that place expects no box, so the final OK must pass silently.
        const QString refusal = QStringLiteral("Maximal value must be greater than minimal value!");
        seq.run({
            {settings(seq, wnd,
                      [&](GDlgChartAdmin *d) {
                          const QList<SectionSequence::Check> kept = {
                              SectionSequence::visible(d, true), dialogLines(d, "1110111111/7123456789"),
                              SectionSequence::ticked(d->m_rbServer, true)};
                          // The limits go through three cases with a minimum of 5: a maximum of 5
                          // is refused because equal is not greater, 3 is refused because it is
                          // less, and 50 is accepted. After the first refusal nothing has been
                          // stored yet, so a refused OK must not write part of the settings.
                          return QList<SectionSequence::Step>{
                              {seq.tick(d->lineBox(3), false), {}},
                              {pick(d->lineCombo(0), 7), {}},
                              {seq.tick(d->m_rbServer, true), {}},
                              {seq.typed(d->m_edMinY, "5"), {}},
                              {seq.typed(d->m_edMaxY, "5"), {}},
                              {seq.press(d->m_btnOK), {}, {refusal},
                               kept + QList<SectionSequence::Check>{SectionSequence::text(d->m_edMinY, "5"),
                                                                    SectionSequence::text(d->m_edMaxY, "5"),
                                                                    storedSetting("/Other/TimeGraph/enabled", "<none>")}},
                              {seq.typed(d->m_edMaxY, "3"), {}},
                              {seq.press(d->m_btnOK), {}, {refusal}, kept},
                              {seq.typed(d->m_edMaxY, "50"), {}},
                              {seq.press(d->m_btnOK), {}, {}, {SectionSequence::visible(d, false)}}};
                      }),
             {}, {},
             {seq.sent({}), range(wnd, "5..50"), lines(wnd, "1110111111/7123456789"),
              storedSetting("/Other/TimeGraph/enabled", "1110111111"), storedSetting("/Other/TimeGraph/color", "7123456789"),
              storedSetting("/Other/TimeGraph/localtimeserver", "1"), storedSetting(limitKey(0, "MIN"), "5"),
              storedSetting(limitKey(0, "MAX"), "50")}},
        });
    }

    // Not a list: no rows to add or remove. Its counterpart: two scales,
    // each given its range in turn; each keeps its own.
    void twoScalesEachKeepTheirRange()
    {
        GWndTimeGraph *wnd = s.open();
        QVERIFY(wnd);
        SectionSequence seq(s, QStringLiteral("Traffic Charts"), QStringLiteral("two scales, a range each"));
        // The inner function copies min and max because it runs later, when the dialog opens. The
        // sequence is taken by reference, as it lives until the end of the test.
        const auto okRange = [&](const QString &min, const QString &max) {
            return settings(seq, wnd, [&seq, min, max](GDlgChartAdmin *d) {
                return QList<SectionSequence::Step>{{seq.typed(d->m_edMinY, min), {}},
                                                    {seq.typed(d->m_edMaxY, max), {}},
                                                    {seq.press(d->m_btnOK), {}}};
            });
        };
        // Scale 0 is "2 hours" and scale 1 is "1 day". The range 10..500 belongs to scale 0 only,
        // so the first change to "1 day" shows the automatic range, and each later return brings
        // back that scale's own pair. The last step changes the chart and keeps the scale: 30..300
        // belongs to Messages, so Connections at scale 1 is automatic.
        seq.run({
            {okRange("10", "500"), {}, {}, {range(wnd, "10..500"), storedSetting(limitKey(1, "MAX"), "0")}},
            {seq.choose(wnd->m_comboScale, "1 day"), {}, {},
             {seq.sent({dataCall("Messages", 1)}), range(wnd, "auto"), storedSetting("/Other/TimeGraph/scale", "1 day")}},
            {okRange("30", "300"), {}, {},
             {range(wnd, "30..300"), storedSetting(limitKey(1, "MIN"), "30"), storedSetting(limitKey(1, "MAX"), "300"),
              storedSetting(limitKey(0, "MIN"), "10"), storedSetting(limitKey(0, "MAX"), "500")}},
            {seq.choose(wnd->m_comboScale, "2 hours"), {}, {}, {seq.sent({dataCall("Messages", 0)}), range(wnd, "10..500")}},
            {seq.choose(wnd->m_comboScale, "1 day"), {}, {}, {seq.sent({dataCall("Messages", 1)}), range(wnd, "30..300")}},
            {seq.choose(wnd->m_comboClass, "SMTP / Connections"), {}, {},
             {seq.sent({QStringLiteral("select ChartData(\"SMTP\", \"Connections\", 1)")}), range(wnd, "auto"),
              storedSetting("/Other/TimeGraph/class", "SMTP / Connections")}},
        });
    }

    // A chart request the server refuses, then the refresh: the chart is
    // back, each request sent once.
    void refusedChartThenRefresh()
    {
        GWndTimeGraph *wnd = s.open();
        QVERIFY(wnd);
        SectionSequence seq(s, QStringLiteral("Traffic Charts"), QStringLiteral("refused chart, refresh"));
        // The refusal is armed for the next ChartData statement only, so it must stand directly
        // before the step that sends one. The chosen scale is stored although its chart was
        // refused, and the refresh then asks for scale 2 again and gets two series.
        seq.run({
            {seq.refuseNext(QStringLiteral("ChartData"), 201), {}},
            {seq.choose(wnd->m_comboScale, "1 week"), {}, {"Error: database table not found"},
             {seq.sent({dataCall("Messages", 2)}), series(wnd, 0), storedSetting("/Other/TimeGraph/scale", "1 week")}},
            {seq.press(wnd->m_btnRefresh), {}, {},
             {seq.sent({dataCall("Messages", 2)}), series(wnd, 2), SectionSequence::shows(wnd->m_comboScale, "1 week")}},
            {seq.press(wnd->m_btnRefresh), {}, {}, {seq.sent({dataCall("Messages", 2)}), series(wnd, 2)}},
        });
        QCOMPARE(s.writes(), QStringList());
    }

    // The chart list refused when the section opens: the window stays off
    // and asks for no chart; opened anew it shows the chart stored last.
    void refusedListThenOpenedAnew()
    {
        GWndTimeGraph *wnd = s.open();
        QVERIFY(wnd);
        // Moves the scale from "2 hours" to "1 day" through the keyboard, so that the stored
        // choice differs from the default. Without this the reopened window would look the same
        // whether or not it had read the setting.
        QTest::keyClick(wnd->m_comboScale, Qt::Key_Down);
        SectionSequence seq(s, QStringLiteral("Traffic Charts"), QStringLiteral("refused list, opened anew"));
        const QString listSelect = QStringLiteral("select ChartList()");
        const QString infoSelect = QStringLiteral("select CurrentTime, TimeZone from info");
        // The whole list is built before its first step runs, while wnd still points at the first
        // window. Checks on the later windows are therefore wrapped in lambdas that read wnd by
        // reference when they run; a plain series(wnd, 2) would keep the old pointer.
        seq.run({
            {seq.refuseNext(QStringLiteral("ChartList"), 201), {}},
            {SectionSequence::call(QStringLiteral("the section anew"),
                                   [&] {
                                       s.console->close();
                                       s.console.reset();
                                       s.console = std::make_unique<ConsoleOnFixture>(*s.sim);
                                       QVERIFY(s.console->open());
                                       s.sim->clearStatements();
                                       wnd = qobject_cast<GWndTimeGraph *>(s.console->openSection(ChartsConsole::sectionId));
                                       QVERIFY(wnd);
                                       // The refusal arrives after the section has been created,
                                       // so the step waits for the message box before its checks
                                       // look at the window.
                                       QVERIFY(waitUntil([this] { return s.boxes() > 0; }));
                                   }),
             {}, {"Error: database table not found"},
             // The window that came (not the one the steps began with).
             {[&] { return wnd->isEnabled() ? QStringLiteral("the window is enabled") : QString(); },
              storedSetting("/Other/TimeGraph/scale", "1 day")}},
            {SectionSequence::call(QStringLiteral("the section anew again"),
                                   [&] {
                                       // The refusal has been used up by now, so this time the
                                       // list loads and the window goes on to ask for its chart.
                                       wnd = s.reopen();
                                       QVERIFY(wnd);
                                   }),
             {}, {},
             // The new console's statements, since it logged in.
             {[&] {
                  // The order matters: the chart list first, then the server's time and zone, then
                  // the data. The 1 in the data call is the scale "1 day" stored before the
                  // console was replaced.
                  const QStringList expected = {listSelect, infoSelect, dataCall("Messages", 1)};
                  return s.sent() == expected ? QString() : QStringLiteral("sent: ") + s.sent().join(u'|');
              },
              [&] { return series(wnd, 2)(); }, [&] { return SectionSequence::shows(wnd->m_comboScale, "1 day")(); }}},
        });
        // Choosing scales and reopening the section touch the local settings only, so no writing
        // statement may have reached the server.
        QCOMPARE(s.writes(), QStringList());
    }
};

VARDO_TEST_MAIN(TestChartsSequences)
} // namespace tst_chartssequences
#include "tst_chartssequences.moc"
