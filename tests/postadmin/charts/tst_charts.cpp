/*
 * Opens the chart window on the in-process server and checks it from three sides: the statements
 * the server received, the state of the combo boxes and the canvas, and the settings stored on
 * disk. What the window reads while opening, such as server rows, clock and stored choices, has to
 * be prepared before s.open(). Dialog and menu answers have to be set before the click that needs
 * them. One ChartsConsole is shared by all tests, so cleanup() puts the server's clock and info
 * back. s.reopen() replaces the console, so a window pointer taken earlier must not be used
 * afterwards.
 */
#include "TestMain.h"

#include "ChartsConsole.h"
#include "MailWindow.h"
#include "tinydb_defs.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_charts {

namespace {

// With an empty chart list these two are the whole traffic of opening. They are compared as exact
// text, so a change in spacing or column order shows as a failure.
const QString listSelect = QStringLiteral("select ChartList()");
const QString infoSelect = QStringLiteral("select CurrentTime, TimeZone from info");

// The expected data request. The number is the index of the scale within its chart, not a time:
// dataCall("Messages", 1) gives select ChartData("SMTP", "Messages", 1). The class is fixed and
// the name goes in unescaped, so tests with another class or with quotes in the name spell the
// statement out.
QString dataCall(const QString &name, int n)
{
    return QStringLiteral("select ChartData(\"SMTP\", \"%1\", %2)").arg(name).arg(n);
}

// Gives the texts in row order with duplicates kept, so one comparison covers count, order and
// repeated entries.
QStringList itemsOf(const QComboBox *combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

// Catches the keys that the window passes on.
class KeyWatch : public QObject
{
public:
    int f5 = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The type is checked first because the cast to QKeyEvent is valid for key events only.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F5)
            ++f5;
        // False lets the event go on to its receiver, so watching changes nothing.
        return false;
    }
};

} // namespace

// Qt Test runs the private slots as tests, with initTestCase() and cleanupTestCase() once around
// them all and init() and cleanup() around each one. The helpers above the slots section are
// therefore not run as tests.
class TestCharts : public QObject
{
    Q_OBJECT

    ChartsConsole s;

    // One chart row of the stand-in's list.
    void addChart(const QString &cls, const QString &name, int scale, int scaleTime, int sampleTime,
                  const QString &yMax = QStringLiteral("0"))
    {
        QString error;
        // A failing QVERIFY2 returns from this helper only: the failure is recorded, but the
        // calling test runs on. Scale is the index sent in ChartData, while ScaleTime and
        // SampleTime are seconds, so 600 and 60 give 10 points per series.
        QVERIFY2(s.sim->engine().insertRow(QStringLiteral("ChartScale"),
                                           {{QStringLiteral("Class"), cls},
                                            {QStringLiteral("Name"), name},
                                            {QStringLiteral("Scale"), QString::number(scale)},
                                            {QStringLiteral("ScaleTime"), QString::number(scaleTime)},
                                            {QStringLiteral("SampleTime"), QString::number(sampleTime)},
                                            {QStringLiteral("YType"), QStringLiteral("count")},
                                            {QStringLiteral("YMax"), yMax},
                                            {QStringLiteral("YMin"), QStringLiteral("0")},
                                            {QStringLiteral("Series"), QStringLiteral("Received,Sent")}},
                                           &error),
                 qPrintable(error));
    }
    // The server's upper limit of every chart and scale.
    void setServerYMax(const QString &value)
    {
        QString error;
        QVERIFY2(s.sim->engine().updateRows(QStringLiteral("ChartScale"), {{QStringLiteral("YMax"), value}}, &error),
                 qPrintable(error));
    }

    // A settings run that types the range and presses OK.
    static std::function<void(GDlgChartAdmin *)> typesRange(const QString &min, const QString &max)
    {
        // The texts are captured by value because the handler runs later, when the dialog opens.
        // Since it ends with OK, a handler that makes further changes has to call it last.
        return [min, max](GDlgChartAdmin *d) {
            d->m_edMinY->setText(min);
            d->m_edMaxY->setText(max);
            d->m_btnOK->click();
        };
    }

private slots:
    void initTestCase() { QVERIFY(s.start()); }
    void cleanupTestCase() { s.sim.reset(); }
    void init() { s.init(); }
    void cleanup()
    {
        s.cleanup();
        // Undoes what serverClockAndZone() sets, which would otherwise shift the window end and
        // the zone in the tests after it.
        s.sim->setClockOffset(0);
        QVERIFY(s.sim->resetInfo());
    }

    // ---- Opening ----

    void opensWithTheFirstChart()
    {
        GWndTimeGraph *wnd = s.open();
        QVERIFY(wnd);
        QCOMPARE(QString::fromLatin1(wnd->metaObject()->className()), QStringLiteral("GWndTimeGraph"));
        // The order matters: the chart list comes first, then clock and zone, then the data of the
        // first chart at scale 0.
        QCOMPARE(s.sent(), (QStringList{listSelect, infoSelect, dataCall("Messages", 0)}));
        QCOMPARE(s.writes(), QStringList());
        QCOMPARE(s.boxes(), 0);
        QVERIFY(wnd->isEnabled());
        QVERIFY(!wnd->showWidgetBottom());
        QCOMPARE(itemsOf(wnd->m_comboClass), (QStringList{"SMTP / Messages", "SMTP / Connections"}));
        QCOMPARE(itemsOf(wnd->m_comboScale), (QStringList{"2 hours", "1 day", "1 week", "30 days"}));
        GWndTimeGraphInner *graph = wnd->m_graph;
        QCOMPARE(graph->title(), QStringLiteral("SMTP / Messages - 2 hours"));
        // The legend joins the series name with the sample time, here 60 seconds.
        QCOMPARE(graph->legends(), (QStringList{"Received (in 1 minute)", "Sent (in 1 minute)"}));
        QCOMPARE(graph->series().size(), size_t(2));
        // 7200 seconds at one sample per 60 seconds make 120 points.
        QCOMPARE(graph->series()[0].size(), 120);
        QCOMPARE(graph->scale(), 7200);
        QCOMPARE(graph->sample(), 60);
        QVERIFY(!graph->divides());
        QVERIFY(graph->m_autoY);
        QVERIFY(wnd->m_currentRow);
        QCOMPARE(wnd->m_currentRow->text("Name"), QStringLiteral("Messages"));
        // The window ends at the server's clock.
        QVERIFY(qAbs(graph->windowEnd() - QDateTime::currentSecsSinceEpoch()) <= 3);
        // Opening alone already stores the shown choice, which is why cancelWritesNothing() still
        // finds these two keys.
        QCOMPARE(s.storedSetting(QStringLiteral("/Other/TimeGraph/class")).toString(),
                 QStringLiteral("SMTP / Messages"));
        QCOMPARE(s.storedSetting(QStringLiteral("/Other/TimeGraph/scale")).toString(), QStringLiteral("2 hours"));
    }

    // The server's clock and time zone reach the canvas.
    void serverClockAndZone()
    {
        // Zone and clock are set before opening because the window asks for them once on the way
        // to its first chart.
        QVERIFY(s.sim->setInfo(QStringLiteral("TimeZone"), QStringLiteral("-0130")));
        s.sim->setClockOffset(-86400);
        GWndTimeGraph *wnd = s.open();
        QVERIFY(wnd);
        // The sign covers hours and minutes alike: -(1 * 3600 + 30 * 60) = -5400. Applying it to
        // the hours only would give -1800.
        QCOMPARE(wnd->m_graph->m_timeZoneOffset, -5400);
        // Three seconds of slack cover the time between the server's answer and this check.
        QVERIFY(qAbs(wnd->m_graph->windowEnd() - (QDateTime::currentSecsSinceEpoch() - 86400)) <= 3);
    }

    void trafficChartsDivideBySample()
    {
        GWndTimeGraph *wnd = s.open();
        QVERIFY(wnd);
        // A real key press is used because QComboBox emits activated() for a user's choice but not
        // for setCurrentIndex().
        QTest::keyClick(wnd->m_comboClass, Qt::Key_Down);
        QCOMPARE(wnd->m_comboClass->currentText(), QStringLiteral("SMTP / Connections"));
        QCOMPARE(s.sent().last(), dataCall("Connections", 0));
        QVERIFY(wnd->m_graph->divides());
        QCOMPARE(wnd->m_graph->title(), QStringLiteral("SMTP / Connections - 2 hours"));
    }

    // ---- Choices and refreshes ----

    void scaleChoiceSendsItsIndex()
    {
        GWndTimeGraph *wnd = s.open();
        QVERIFY(wnd);
        s.sim->clearStatements();
        QTest::keyClick(wnd->m_comboScale, Qt::Key_Down);
        QTest::keyClick(wnd->m_comboScale, Qt::Key_Down);
        // Each key press sends its own request, so passing index 1 on the way to index 2 shows up
        // too.
        QCOMPARE(s.sent(), (QStringList{dataCall("Messages", 1), dataCall("Messages", 2)}));
        // One week is 7 * 86400 = 604800 seconds.
        QCOMPARE(wnd->m_graph->scale(), 604800);
        QCOMPARE(wnd->m_graph->sample(), 3600);
        QCOMPARE(wnd->m_graph->title(), QStringLiteral("SMTP / Messages - 1 week"));
        QCOMPARE(wnd->m_graph->legends().first(), QStringLiteral("Received (in 1 hour)"));
        QCOMPARE(s.writes(), QStringList());
    }

    void refreshes()
    {
        GWndTimeGraph *wnd = s.open();
        QVERIFY(wnd);
        // Leaves the first scale, so that a refresh falling back to index 0 would be noticed.
        QTest::keyClick(wnd->m_comboScale, Qt::Key_Down);
        KeyWatch watch;
        // Qt hands a key event that a widget ignores on to its parent. Watching the parent
        // therefore counts F5 only if the window lets it through after refreshing.
        wnd->parentWidget()->installEventFilter(&watch);
        s.sim->clearStatements();
        QTest::keyClick(wnd, Qt::Key_F5);
        QCOMPARE(s.sent(), QStringList{dataCall("Messages", 1)});
        // The key also went on to the default handling.
        QCOMPARE(watch.f5, 1);
        wnd->m_btnRefresh->click();
        QCOMPARE(s.sent().size(), 2);
        // Set before the right click, since the context menu is answered through the seam. A popup
        // gets its first action, and other requests get the default answer.
        s.seam->answer = [](const UtDialogRequest &r) {
            UtDialogAnswer a;
            if (r.kind == UtDialogRequest::Popup)
                a.action = r.menu->actions().at(0);
            return a;
        };
        QTest::mouseClick(wnd->m_graph, Qt::RightButton, {}, QPoint(50, 50));
        // Key, button and menu have each sent the same request once, which makes three equal
        // entries.
        QCOMPARE(s.sent(), QStringList(3, dataCall("Messages", 1)));
        // The scale stays what it was.
        QCOMPARE(wnd->m_comboScale->currentText(), QStringLiteral("1 day"));
        QCOMPARE(s.writes(), QStringList());
    }

    void newWindowRestoresChartAndScale()
    {
        GWndTimeGraph *wnd = s.open();
        QVERIFY(wnd);
        QTest::keyClick(wnd->m_comboClass, Qt::Key_Down);
        // End goes to the last entry, index 3 of the four scales.
        QTest::keyClick(wnd->m_comboScale, Qt::Key_End);
        QCOMPARE(wnd->m_comboScale->currentText(), QStringLiteral("30 days"));
        // The old window goes away with its console, so the pointer has to be replaced before it
        // is used again.
        wnd = s.reopen();
        QVERIFY(wnd);
        QCOMPARE(wnd->m_comboClass->currentText(), QStringLiteral("SMTP / Connections"));
        QCOMPARE(wnd->m_comboScale->currentText(), QStringLiteral("30 days"));
        // The restored scale is already in the data request, not just in the combo box.
        QCOMPARE(s.sent().last(), dataCall("Connections", 3));
    }

    void unknownStoredTextsGiveTheFirst()
    {
        // The choice is stored as text, not as an index, so a text that matches no item, such as
        // one in another language, falls back to index 0.
        kont()->saveReg(QStringLiteral("/Other/TimeGraph/class"), QStringLiteral("SMTP / Nachrichten"));
        kont()->saveReg(QStringLiteral("/Other/TimeGraph/scale"), QStringLiteral("1 Tag"));
        GWndTimeGraph *wnd = s.open();
        QVERIFY(wnd);
        QCOMPARE(wnd->m_comboClass->currentIndex(), 0);
        QCOMPARE(wnd->m_comboScale->currentIndex(), 0);
        QCOMPARE(s.sent().last(), dataCall("Messages", 0));
    }

    // Rows of one chart give one item, their scales in row order; equal
    // scale texts all show and the stored one restores the first.
    void scalesOfOneChart()
    {
        // Removes the sample charts so that the combo boxes hold just the rows added below.
        QVERIFY(s.sim->engine().clearTable(QStringLiteral("ChartScale")));
        // The sample times differ (600, 60, 300) so that the two "1 day" rows can be told apart by
        // what the canvas reports.
        addChart("POP3", "Sessions", 0, 86400, 600);
        addChart("POP3", "Sessions", 1, 7200, 60);
        addChart("POP3", "Sessions", 2, 86400, 300);
        kont()->saveReg(QStringLiteral("/Other/TimeGraph/scale"), QStringLiteral("1 day"));
        GWndTimeGraph *wnd = s.open();
        QVERIFY(wnd);
        QCOMPARE(itemsOf(wnd->m_comboClass), QStringList{"POP3 / Sessions"});
        QCOMPARE(itemsOf(wnd->m_comboScale), (QStringList{"1 day", "2 hours", "1 day"}));
        // The stored "1 day" matches rows 0 and 2. The first match wins, and the sample time of
        // 600 confirms it.
        QCOMPARE(wnd->m_comboScale->currentIndex(), 0);
        QCOMPARE(wnd->m_graph->sample(), 600);
        QTest::keyClick(wnd->m_comboScale, Qt::Key_End);
        QCOMPARE(wnd->m_graph->sample(), 300);
        // The request carries index 2 although its text equals that of index 0, so the position
        // decides, not the text.
        QCOMPARE(s.sent().last(), QStringLiteral("select ChartData(\"POP3\", \"Sessions\", 2)"));
    }

    void emptyChartList()
    {
        QVERIFY(s.sim->engine().clearTable(QStringLiteral("ChartScale")));
        GWndTimeGraph *wnd = s.open();
        QVERIFY(wnd);
        QCOMPARE(wnd->m_comboClass->count(), 0);
        QCOMPARE(wnd->m_comboScale->count(), 0);
        // Without a chart there is nothing to ask data for, so the third statement of a normal
        // opening is absent.
        QCOMPARE(s.sent(), (QStringList{listSelect, infoSelect}));
        QVERIFY(wnd->m_graph->series().empty());
        QVERIFY(!wnd->m_currentRow);
        QCOMPARE(s.boxes(), 0);
        // The settings still work: lines, colours and time base are kept.
        s.chartDialog = [](GDlgChartAdmin *d) {
            // Lines count from 0, so this is the last character of the stored "enabled" text.
            d->lineBox(9)->setChecked(false);
            d->m_rbServer->setChecked(true);
            d->m_btnOK->click();
        };
        wnd->m_btnSettings->click();
        QCOMPARE(s.chartDialogs, 1);
        QCOMPARE(s.storedSetting(QStringLiteral("/Other/TimeGraph/enabled")).toString(),
                 QStringLiteral("1111111110"));
        // One digit per line gives its colour index. Untouched, line n has colour n.
        QCOMPARE(s.storedSetting(QStringLiteral("/Other/TimeGraph/color")).toString(),
                 QStringLiteral("0123456789"));
        QCOMPARE(s.storedSetting(QStringLiteral("/Other/TimeGraph/localtimeserver")).toString(),
                 QStringLiteral("1"));
        // Still the two statements of opening: pressing OK with no chart requests no data.
        QCOMPARE(s.sent().size(), 2);
    }

    // A failed request says why, and the canvas shows nothing of it.
    void failedChartData()
    {
        // Set before opening, because the first data request is sent while the window opens. The
        // window must still come up, with one warning and an empty canvas.
        s.sim->failOn(QStringLiteral("ChartData"), 201);
        GWndTimeGraph *wnd = s.open();
        QVERIFY(wnd);
        QCOMPARE(s.boxes(), 1);
        QCOMPARE(s.seam->requests.first().icon, QMessageBox::Warning);
        QVERIFY(wnd->m_graph->series().empty());
        QVERIFY(wnd->m_graph->legends().isEmpty());
    }

    // Each series reads its own column, also behind a "$" column.
    void seriesReadTheirOwnColumns()
    {
        // Replaces the server's answer with columns that differ from the chart's own series list.
        // Time supplies the sample times, "$Flags" gives no series, and "received" in lower case
        // still appears as "Received".
        s.sim->answerProcedure(QStringLiteral("ChartData"),
                               {{QStringLiteral("Time"), TinyDBInt64, 0},
                                {QStringLiteral("$Flags"), TinyDBInt64, 0},
                                {QStringLiteral("received"), TinyDBInt64, 0},
                                {QStringLiteral("Total"), TinyDBInt64, 0}},
                               {{qint64(1000), qint64(7), qint64(11), qint64(12)},
                                {qint64(1060), qint64(7), qint64(21), qint64(22)}});
        GWndTimeGraph *wnd = s.open();
        QVERIFY(wnd);
        GWndTimeGraphInner *graph = wnd->m_graph;
        QCOMPARE(graph->legends(), (QStringList{"Received (in 1 minute)", "Total (in 1 minute)"}));
        QCOMPARE(graph->series().size(), size_t(2));
        // Counting columns by position without allowing for "$Flags" would give 7 here instead of
        // 11.
        QCOMPARE(graph->series()[0].at(0).value, 11LL);
        QCOMPARE(graph->series()[0].at(1).value, 21LL);
        QCOMPARE(graph->series()[1].at(1).value, 22LL);
        QCOMPARE(graph->series()[1].at(1).time, 1060LL);
        // The canvas works out its window when it paints: paint it now
        // rather than rely on the event loop having got round to it.
        graph->grab();
        // With these samples the window ends at the last sample time, 1060, not at the server's
        // clock.
        QCOMPARE(graph->windowEnd(), 1060LL);
    }

    // A name with a quote goes out escaped and arrives as one argument.
    void namesAreEscaped()
    {
        // The name holds both quotes and a comma, so either one could split the argument if it
        // were passed on raw. The new row comes after the two sample charts, at index 2.
        addChart("SMTP", "Say \"hi\", 1", 0, 600, 60);
        GWndTimeGraph *wnd = s.open();
        QVERIFY(wnd);
        QCOMPARE(wnd->m_comboClass->itemText(2), QStringLiteral("SMTP / Say \"hi\", 1"));
        wnd->m_comboClass->setCurrentIndex(2);
        // Emitted by hand because setCurrentIndex() does not send activated(), and without it no
        // data request would follow.
        emit wnd->m_comboClass->activated(2);
        QCOMPARE(s.sent().last(), QStringLiteral("select ChartData(\"SMTP\", \"Say \\\"hi\\\", 1\", 0)"));
        QCOMPARE(s.boxes(), 0);
        QCOMPARE(wnd->m_graph->series().size(), size_t(2));
        // 600 / 60 = 10 points show that the server found this very chart by its unescaped name.
        QCOMPARE(wnd->m_graph->series()[0].size(), 10);
    }

    // ---- Chart settings ----

    void settingsOkStoresEverything()
    {
        GWndTimeGraph *wnd = s.open();
        QVERIFY(wnd);
        // A failing check inside this handler leaves the handler only. OK is then not pressed, and
        // the checks on the stored settings below fail as well.
        s.chartDialog = [](GDlgChartAdmin *d) {
            // The dialog opens with what the canvas shows.
            QVERIFY(d->m_rbAdmin->isChecked());
            QCOMPARE(d->m_edMinY->text(), QStringLiteral("0"));
            QCOMPARE(d->m_edMaxY->text(), QStringLiteral("0"));
            for (int n = 0; n < 10; ++n) {
                QVERIFY(d->lineBox(n)->isChecked());
                QCOMPARE(d->lineCombo(n)->currentIndex(), n);
                QCOMPARE(d->lineCombo(n)->count(), 10);
            }
            d->lineBox(1)->setChecked(false);
            d->lineCombo(0)->setCurrentIndex(5);
            d->m_rbServer->setChecked(true);
            // Comes last because it presses OK, which takes over the values set above.
            typesRange(QStringLiteral("10"), QStringLiteral("500"))(d);
        };
        wnd->m_btnSettings->click();
        QCOMPARE(s.chartDialogs, 1);
        QCOMPARE(s.boxes(), 0);
        QCOMPARE(s.storedSetting(QStringLiteral("/Other/TimeGraph/enabled")).toString(),
                 QStringLiteral("1011111111"));
        QCOMPARE(s.storedSetting(QStringLiteral("/Other/TimeGraph/color")).toString(), QStringLiteral("5123456789"));
        QCOMPARE(s.storedSetting(QStringLiteral("/Other/TimeGraph/localtimeserver")).toString(), QStringLiteral("1"));
        // The key is made of class, name and scale index joined by "###", followed by MIN or MAX,
        // so each scale of a chart has its own range.
        QCOMPARE(s.storedSetting(QStringLiteral("/Other/TimeGraph/SMTP###Messages###0MIN")).toString(),
                 QStringLiteral("10"));
        QCOMPARE(s.storedSetting(QStringLiteral("/Other/TimeGraph/SMTP###Messages###0MAX")).toString(),
                 QStringLiteral("500"));
        // OK stores a pair for all charts and scales, not only the one shown. The other 2 * 4 - 1
        // = 7 pairs are written as "0" and "0".
        for (const char *name : {"Messages", "Connections"}) {
            for (int scale = 0; scale < 4; ++scale) {
                if (scale == 0 && qstrcmp(name, "Messages") == 0)
                    continue;
                const QString key = QStringLiteral("/Other/TimeGraph/SMTP###%1###%2").arg(QLatin1String(name)).arg(scale);
                QCOMPARE(s.storedSetting(key + "MIN").toString(), QStringLiteral("0"));
                QCOMPARE(s.storedSetting(key + "MAX").toString(), QStringLiteral("0"));
            }
        }
        // The open canvas takes the new settings at once, without a new window.
        GWndTimeGraphInner *graph = wnd->m_graph;
        QVERIFY(!graph->m_autoY);
        QCOMPARE(graph->m_minY, 10LL);
        QCOMPARE(graph->m_maxY, 500LL);
        QVERIFY(!graph->m_lineShown[1]);
        QCOMPARE(graph->m_lineColor[0], 5);
        QVERIFY(graph->m_serverTime);
        // The settings stay on the client: apart from selects, nothing went to the server.
        QCOMPARE(s.writes(), QStringList());
    }

    void newWindowShowsTheSettings()
    {
        GWndTimeGraph *wnd = s.open();
        QVERIFY(wnd);
        s.chartDialog = [](GDlgChartAdmin *d) {
            d->lineBox(4)->setChecked(false);
            d->lineCombo(3)->setCurrentIndex(9);
            d->m_rbServer->setChecked(true);
            typesRange(QStringLiteral("20"), QStringLiteral("300"))(d);
        };
        wnd->m_btnSettings->click();
        wnd = s.reopen();
        QVERIFY(wnd);
        GWndTimeGraphInner *graph = wnd->m_graph;
        QVERIFY(!graph->m_lineShown[4]);
        QCOMPARE(graph->m_lineColor[3], 9);
        QVERIFY(graph->m_serverTime);
        QVERIFY(!graph->m_autoY);
        QCOMPARE(graph->m_minY, 20LL);
        QCOMPARE(graph->m_maxY, 300LL);
        // The checks sit in the handler and would be skipped silently if the dialog did not open,
        // so the flag proves that it ran.
        bool seen = false;
        s.chartDialog = [&seen](GDlgChartAdmin *d) {
            seen = true;
            QVERIFY(!d->lineBox(4)->isChecked());
            // The colour choice of a hidden line is disabled, though the line keeps its place in
            // the dialog.
            QVERIFY(!d->lineCombo(4)->isEnabled());
            QCOMPARE(d->lineCombo(3)->currentIndex(), 9);
            QVERIFY(d->m_rbServer->isChecked());
            QCOMPARE(d->m_edMinY->text(), QStringLiteral("20"));
            QCOMPARE(d->m_edMaxY->text(), QStringLiteral("300"));
        };
        wnd->m_btnSettings->click();
        QVERIFY(seen);
    }

    void cancelWritesNothing()
    {
        GWndTimeGraph *wnd = s.open();
        QVERIFY(wnd);
        s.chartDialog = [](GDlgChartAdmin *d) {
            d->lineBox(0)->setChecked(false);
            d->m_edMaxY->setText(QStringLiteral("9"));
            d->m_btnCancel->click();
        };
        wnd->m_btnSettings->click();
        QCOMPARE(s.chartDialogs, 1);
        // Brings the file up to date first, because the separate QSettings object below reads from
        // disk.
        kont()->syncSettings();
        QSettings stored(kont()->settingsFile(), QSettings::IniFormat);
        stored.beginGroup(kont()->storeKey(QStringLiteral("/Other/TimeGraph")));
        QStringList keys = stored.allKeys();
        keys.sort();
        // Only the choice stored on opening is there. An accepted dialog would have added the
        // lines, colours, time base and ranges.
        QCOMPARE(keys, (QStringList{"class", "scale"}));
        QVERIFY(wnd->m_graph->m_lineShown[0]);
        QVERIFY(wnd->m_graph->m_autoY);
    }

    void equalLimitsRefused()
    {
        GWndTimeGraph *wnd = s.open();
        QVERIFY(wnd);
        // Equal values test the border of the rule: the maximum has to be strictly greater. "0"
        // and "0" are the exception and mean the automatic range.
        s.chartDialog = typesRange(QStringLiteral("5"), QStringLiteral("5"));
        wnd->m_btnSettings->click();
        QCOMPARE(s.boxTexts(), QStringList{"Maximal value must be greater than minimal value!"});
        // An accepted OK writes "enabled", so its absence shows that the refusal came before
        // anything was stored.
        QVERIFY(!s.storedSetting(QStringLiteral("/Other/TimeGraph/enabled")).isValid());
        QVERIFY(wnd->m_graph->m_autoY);
    }

    // "0" and "0" give the automatic range while the window lives; a new
    // window takes YMin 0 and the server's YMax again.
    void automaticRangeAndTheServersMaximum()
    {
        setServerYMax(QStringLiteral("900"));
        GWndTimeGraph *wnd = s.open();
        QVERIFY(wnd);
        // A server maximum other than 0 gives a fixed range even when no range has been stored.
        QVERIFY(!wnd->m_graph->m_autoY);
        QCOMPARE(wnd->m_graph->m_maxY, 900LL);
        s.chartDialog = typesRange(QStringLiteral("0"), QStringLiteral("0"));
        wnd->m_btnSettings->click();
        QVERIFY(wnd->m_graph->m_autoY);
        QCOMPARE(s.storedSetting(QStringLiteral("/Other/TimeGraph/SMTP###Messages###0MAX")).toString(),
                 QStringLiteral("0"));
        wnd->m_btnRefresh->click();
        // A refresh fetches the data again but does not bring back the server's 900.
        QVERIFY(wnd->m_graph->m_autoY);
        wnd = s.reopen();
        QVERIFY(wnd);
        // A new window treats a stored "0" and "0" as no choice at all, so the range is 0 to 900
        // again.
        QVERIFY(!wnd->m_graph->m_autoY);
        QCOMPARE(wnd->m_graph->m_minY, 0LL);
        QCOMPARE(wnd->m_graph->m_maxY, 900LL);
    }

    // A stored pair other than "0" and "0" keeps its maximum when the
    // server reports another.
    void storedMaximumOutlivesTheServers()
    {
        GWndTimeGraph *wnd = s.open();
        QVERIFY(wnd);
        s.chartDialog = typesRange(QStringLiteral("10"), QStringLiteral("500"));
        wnd->m_btnSettings->click();
        // Changed while the old window is still open, so it is the reopened window that meets the
        // new limit beside its stored pair.
        setServerYMax(QStringLiteral("700"));
        wnd = s.reopen();
        QVERIFY(wnd);
        QCOMPARE(wnd->m_graph->m_minY, 10LL);
        QCOMPARE(wnd->m_graph->m_maxY, 500LL);
        // The other scales stored "0" and "0": the server's maximum.
        QTest::keyClick(wnd->m_comboScale, Qt::Key_Down);
        QVERIFY(!wnd->m_graph->m_autoY);
        // Pressing OK at scale 0 also stored "0" and "0" for scale 1, and such a pair gives way to
        // the server's 700.
        QCOMPARE(wnd->m_graph->m_maxY, 700LL);
    }
};

// Placed inside the namespace so that TestCharts is found unqualified. The moc include after it is
// needed because a Q_OBJECT class is defined in this source file and not in a header.
VARDO_TEST_MAIN(TestCharts)
} // namespace tst_charts
#include "tst_charts.moc"
