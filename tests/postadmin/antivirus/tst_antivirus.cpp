/*
 * Drives the antivirus page against a simulated server and checks both directions: stored values
 * must show up in the widgets, and clicks followed by an apply must produce the expected
 * statements and stored rows. Server values, faults and forced answers are mostly set before the
 * page opens, because the fill reads them; dialog handlers are set before the click that opens the
 * dialog. Clearing the recorded statements just before an action limits the later checks to what
 * that action sent. The last tests leave the page out and query the simulated server directly, to
 * confirm the refusals and status rows that the page tests build on.
 */
#include "TestMain.h"

#include "AntivirConsole.h"
#include "DBTable.h"
#include "ListLookup.h"
#include "VpbAntivirusTable.h"
#include "VpbUtCombo.h"
#include "tinydb_defs.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_antivirus {

// One console fixture serves the whole class: the server is started once, and init() brings
// configuration, clock and stored times back to the same starting point for each test. The private
// helpers read widgets and tables as plain text, so that a failed comparison shows the difference.
class TestAntivirus : public QObject
{
    Q_OBJECT

    AntivirConsole s;

    // These texts are compared as whole strings with what the server received, so a changed column
    // order or a different blank in the page's statement fails the tests.
    static inline const QString antivirSelect = QStringLiteral(
        "select AvirEnabled, UseMcAfee, UsedPlugin, McAfeeRunning, PluginRunning, AdminNotify, "
        "AdminNotifyFiltered, Bounce, UpdateInterval, UpdateLastCheck, UpdateDatabaseTime, CheckImpossibleMode "
        "from Antivir");
    static inline const QString optionsSelect = QStringLiteral("select Plugin, Name, Value from AntivirOptions");
    static inline const QString listSelect = QStringLiteral("select AvirPluginList()");
    static inline const QString runningSelect = QStringLiteral("select McAfeeRunning, PluginRunning from Antivir");
    static inline const QString updateCall = QStringLiteral("select AvirPluginUpdate()");
    // The warning line names the engine by its whole description, the part in parentheses
    // included; the tests append " is not running!" to it.
    static inline const QString engineText = QStringLiteral("Integrated antivirus engine (5100/6.0.4)");

    // Keeps the order of the list on screen, so comparisons with it also check the order of the
    // options, unlike storedOptions(), which sorts.
    static QStringList options(const QTreeWidget *list)
    {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(0) + QLatin1Char('=') + list->topLevelItem(i)->text(1);
        return out;
    }
    // A name that is not in the list leaves the current item as it was, so a following click on
    // Edit or Default would act on the earlier choice. Where a name occurs twice, the last one
    // ends up current.
    static void select(QTreeWidget *list, const QString &name)
    {
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(0) == name)
                list->setCurrentItem(list->topLevelItem(i));
    }
    // The server's option rows of a plug-in as "Name=Value".
    QStringList storedOptions(const QString &plugin) const
    {
        QStringList out;
        const SimResult r = s.sim->rows(QStringLiteral("AntivirOptions"));
        for (const QVariantList &row : r.rows)
            if (row.value(0).toString() == plugin)
                out << row.value(1).toString() + QLatin1Char('=') + row.value(2).toString();
        // Sorting makes the result independent of the row order in the table: the expected lists
        // are written alphabetically, such as "Heuristics=1" before "MaxArchiveDepth=8".
        out.sort();
        return out;
    }
    // Picks the external plug-in by its combo text, as the administrator does.
    static void choosePlugin(AntivirWnd *wnd, const QString &text)
    {
        // click() toggles, so a box that is already ticked must not be clicked again.
        if (!wnd->m_chkExternal->isChecked())
            wnd->m_chkExternal->click();
        const int index = wnd->m_cboAvir->findText(text);
        // On failure QVERIFY leaves just this helper; the calling test is marked as failed but
        // goes on with its next line.
        QVERIFY(index >= 0);
        wnd->m_cboAvir->setCurrentIndex(index);
        // QComboBox emits activated when a user picks an entry, not on setCurrentIndex(), so the
        // signal is sent by hand to imitate the choice.
        emit wnd->m_cboAvir->activated(index);
    }
    // Both arguments are ages in seconds, counted back from the server's own time. A negative age
    // stores 0, which the page shows as "Unknown".
    void storeTimes(qint64 lastCheckAgo, qint64 databaseAgo)
    {
        const qint64 now = s.sim->engine().now();
        s.store("Antivir", "UpdateLastCheck", QString::number(lastCheckAgo < 0 ? 0 : now - lastCheckAgo));
        s.store("Antivir", "UpdateDatabaseTime", QString::number(databaseAgo < 0 ? 0 : now - databaseAgo));
    }
    // Replaces the procedure's answer by a single status row. The tests pass 0 and 2 as result,
    // and the page treats both as a refusal, whereas the row of a successful choice carries 1.
    void forceStatus(const QString &procedure, int result, const QString &status, const QString &text)
    {
        s.sim->answerProcedure(procedure,
                               {{QStringLiteral("Result"), TinyDBInt, 0},
                                {QStringLiteral("Status"), TinyDBString, 0},
                                {QStringLiteral("Message"), TinyDBString, 0}},
                               {{qint64(result), status, text}});
    }

private slots:
    void initTestCase() { QVERIFY(s.start()); }
    void cleanupTestCase() { s.sim.reset(); }
    // The clock offset goes back to zero because one left over from timesFollowTheServerClock
    // would shift the ages other tests expect. The stored times are 7200 and 259200 seconds back,
    // which the page shows as "2 hours" and "3 days".
    void init()
    {
        s.init();
        s.configure();
        s.sim->setClockOffset(0);
        storeTimes(2 * 3600, 3 * 86400);
    }
    void cleanup() { s.cleanup(); }

    // ---- Opening and filling ----

    void opensWithTheSampleServer()
    {
        AntivirWnd *wnd = s.open();
        QVERIFY(wnd);
        // The exact order of the fill matters: stored options, settings, plug-in list, and the
        // running flags last. Other tests wait for that last statement as the sign that the fill
        // has come to its end.
        QCOMPARE(s.sent(), (QStringList{optionsSelect, antivirSelect, listSelect, runningSelect}));
        QVERIFY(wnd->isEnabled());
        QVERIFY(wnd->m_chkMcAfee->isChecked());
        QVERIFY(wnd->m_chkMcAfee->isEnabled());
        QVERIFY(!wnd->m_chkExternal->isChecked());
        QVERIFY(wnd->m_chkExternal->isEnabled());
        QCOMPARE(ListLookup::texts(wnd->m_cboAvir), (QStringList{"ScanBox antivirus plug-in", "Vigil antivirus plug-in"}));
        // The list is filled, but the combo and the options button stay disabled until the
        // external plug-in box is ticked.
        QVERIFY(!wnd->m_cboAvir->isEnabled());
        QVERIFY(!wnd->m_btnOptions->isEnabled());
        // The engine runs: no warning.
        QVERIFY(wnd->m_fraAvirWarning->isHidden());
        QCOMPARE(wnd->m_lblDatfile->text(), SimAntivirus::datVersion);
        QCOMPARE(wnd->m_lblEngine->text(), SimAntivirus::engineVersion);
        QVERIFY(!wnd->m_lblDatfile->isHidden());
        QCOMPARE(wnd->m_lblUpdated->text(), QStringLiteral("2 hours"));
        QCOMPARE(wnd->m_lblCurrent->text(), QStringLiteral("3 days"));
        QCOMPARE(wnd->m_lblLast1->text(), QStringLiteral("Last update check performed"));
        QCOMPARE(wnd->m_lblLast2->text(), QStringLiteral("ago"));
        QCOMPARE(wnd->m_lblCurrent1->text(), QStringLiteral("Current virus database is"));
        QCOMPARE(wnd->m_lblCurrent2->text(), QStringLiteral("old"));
        // No column holds this tick: it follows from the interval, here 4 hours. A stored 0 leaves
        // the box unticked, as storedZeroIntervalFirstTickWritesOne shows.
        QVERIFY(wnd->m_chkUpdate->isChecked());
        QCOMPARE(wnd->m_spnUpdate->text(), QStringLiteral("4"));
        QVERIFY(wnd->m_spnUpdate->isEnabled());
        QVERIFY(wnd->m_rbDiscard->isChecked());
        QVERIFY(wnd->m_chkForward->isChecked());
        QCOMPARE(wnd->m_edForward->text(), QStringLiteral("postmaster@example.com"));
        QVERIFY(wnd->m_edForward->isEnabled());
        QVERIFY(!wnd->m_chkForwardFilter->isChecked());
        QVERIFY(!wnd->m_edForwardFilter->isEnabled());
        QVERIFY(wnd->m_rbModeDeliver->isChecked());
        QVERIFY(!wnd->m_pixmap->pixmap().isNull());
        // Setting the widgets during the fill must not count as a change by the user, so nothing
        // may be waiting to be applied.
        QVERIFY(s.ctrl()->isEmpty());
        QCOMPARE(s.boxes(), 0);
    }

    void timesFollowTheServerClock_data()
    {
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<qint64>("lastAgo"); // -1: unknown (0 stored)
        QTest::addColumn<qint64>("databaseAgo");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("database");
        QTest::newRow("no offset") << qint64(0) << qint64(2 * 3600) << qint64(3 * 86400) << "2 hours" << "3 days";
        // Moving the clock 3600 seconds on makes both ages grow by an hour: 7200 becomes 10800, "3
        // hours", and 259200 becomes 262800, "3 days, 1 hour".
        QTest::newRow("clock an hour ahead")
            << qint64(3600) << qint64(2 * 3600) << qint64(3 * 86400) << "3 hours" << "3 days, 1 hour";
        QTest::newRow("unknown times") << qint64(0) << qint64(-1) << qint64(-1) << "Unknown" << "Unknown";
        // With the clock set back 7200 seconds, a time stored 600 seconds ago lies 6600 seconds in
        // the future. The page shows zero for this instead of a negative age.
        QTest::newRow("a time ahead of the clock")
            << qint64(-7200) << qint64(600) << qint64(90) << "0 seconds" << "0 seconds";
    }
    void timesFollowTheServerClock()
    {
        QFETCH(qint64, offset);
        QFETCH(qint64, lastAgo);
        QFETCH(qint64, databaseAgo);
        QFETCH(QString, last);
        QFETCH(QString, database);
        // The times are stored before the clock moves, so the offset changes the displayed age and
        // not the stored value.
        storeTimes(lastAgo, databaseAgo);
        s.sim->setClockOffset(offset);
        AntivirWnd *wnd = s.open();
        QVERIFY(wnd);
        QCOMPARE(wnd->m_lblUpdated->text(), last);
        QCOMPARE(wnd->m_lblCurrent->text(), database);
    }

    // The rows fix the precedence of the messages. With engine and plug-in both down a common text
    // appears; with one of them down that one is named; with neither in use the page says that
    // mail is not scanned at all.
    void warningLine_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("engineRunning");
        QTest::addColumn<QString>("plugin");
        QTest::addColumn<QString>("pluginRunning");
        QTest::addColumn<QString>("text"); // empty: hidden
        QTest::newRow("no engine") << "0" << "0" << "" << "0" << "No antivirus is used for email scanning.";
        QTest::newRow("both down") << "1" << "0" << "avir_vigil" << "0" << "No antivir is running!";
        QTest::newRow("engine down") << "1" << "0" << "" << "0" << engineText + " is not running!";
        QTest::newRow("engine down, plug-in runs")
            << "1" << "0" << "avir_vigil" << "1" << engineText + " is not running!";
        QTest::newRow("plug-in down") << "1" << "1" << "avir_vigil" << "0" << "Vigil antivirus plug-in is not running!";
        // A plug-in missing from the server's list has no description to show, so the text falls
        // back to a general one.
        QTest::newRow("unlisted plug-in down") << "0" << "0" << "avir_gone" << "0" << "Antivirus is not running!";
        QTest::newRow("both fine") << "1" << "1" << "avir_vigil" << "1" << "";
    }
    void warningLine()
    {
        QFETCH(QString, engine);
        QFETCH(QString, engineRunning);
        QFETCH(QString, plugin);
        QFETCH(QString, pluginRunning);
        QFETCH(QString, text);
        // The four values have to be stored before the page opens, since the warning is worked out
        // from what the fill reads.
        s.store("Antivir", "UseMcAfee", engine);
        s.store("Antivir", "McAfeeRunning", engineRunning);
        s.store("Antivir", "UsedPlugin", plugin);
        s.store("Antivir", "PluginRunning", pluginRunning);
        AntivirWnd *wnd = s.open();
        QVERIFY(wnd);
        QCOMPARE(wnd->m_fraAvirWarning->isHidden(), text.isEmpty());
        if (!text.isEmpty())
            QCOMPARE(wnd->m_lblAvirWarning1->text(), text);
        // The warning picture is required just where a warning is expected; for the row with empty
        // text the second half makes the check pass.
        QVERIFY(!wnd->m_lblAvirWarning0->pixmap().isNull() || text.isEmpty());
    }

    // The versions are taken out of the description: the part from the opening parenthesis to the
    // slash is the database, the part from the slash to the closing parenthesis the scanner. If
    // one of the three signs is missing, the labels are hidden. "(/)" has all three, so the labels
    // are shown, though empty.
    void versionsFromTheDescription_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("scanner");
        QTest::newRow("both") << "Engine (4400/5.2)" << true << "4400" << "5.2";
        QTest::newRow("no parenthesis") << "Engine 4400/5.2" << false << "" << "";
        QTest::newRow("no slash") << "Engine (4400)" << false << "" << "";
        QTest::newRow("no closing") << "Engine (4400/5.2" << false << "" << "";
        QTest::newRow("empty parts") << "Engine (/)" << true << "" << "";
    }
    void versionsFromTheDescription()
    {
        QFETCH(QString, description);
        QFETCH(bool, shown);
        QFETCH(QString, database);
        QFETCH(QString, scanner);
        // The forced list holds one entry, spelled in mixed case. The engine's box must still be
        // enabled, so the page has to recognise the name whatever its letter case.
        s.sim->answerProcedure(QStringLiteral("AvirPluginList"),
                               {{QStringLiteral("Name"), TinyDBString, 1}, {QStringLiteral("Description"), TinyDBString, 0}},
                               {{QStringLiteral("AVIR_McAfee"), description}});
        AntivirWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(wnd->m_chkMcAfee->isEnabled());
        // The engine has its own box and must not turn up among the external plug-ins: either the
        // external choice is disabled or its combo is empty.
        QVERIFY(!wnd->m_chkExternal->isEnabled() || wnd->m_cboAvir->count() == 0);
        QCOMPARE(wnd->m_lblDatfile->isHidden(), !shown);
        QCOMPARE(wnd->m_lblEngine2->isHidden(), !shown);
        if (shown) {
            QCOMPARE(wnd->m_lblDatfile->text(), database);
            QCOMPARE(wnd->m_lblEngine->text(), scanner);
        }
    }

    void listWithoutTheEngineLeavesItsBoxDisabled()
    {
        s.configure({SimAntivirusOptions::Plugins::PluginsOnly, SimAntivirusOptions::Update::Download});
        AntivirWnd *wnd = s.open();
        QVERIFY(wnd);
        // Tick and enabled state have different sources: the tick comes from the stored UseMcAfee,
        // the enabled state from the plug-in list. An engine in use but not listed is therefore
        // shown ticked and cannot be changed.
        QVERIFY(wnd->m_chkMcAfee->isChecked());
        QVERIFY(!wnd->m_chkMcAfee->isEnabled());
        QCOMPARE(wnd->m_cboAvir->count(), 2);
        // The version labels were never touched.
        QCOMPARE(wnd->m_lblDatfile->text(), QString());
    }

    void emptyListDisablesTheExternalChoice()
    {
        s.configure({SimAntivirusOptions::Plugins::None, SimAntivirusOptions::Update::Download});
        // With the engine switched off too, nothing is left that could scan, so the choice of what
        // to do with infected mail is disabled as well.
        s.store("Antivir", "UseMcAfee", "0");
        AntivirWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(!wnd->m_chkExternal->isEnabled());
        QCOMPARE(wnd->m_cboAvir->count(), 0);
        QVERIFY(!wnd->m_cboAvir->isEnabled());
        QVERIFY(!wnd->m_rbDiscard->isEnabled());
    }

    void rowlessResultLeavesThePageUnfilled()
    {
        QVERIFY(s.sim->engine().clearTable(QStringLiteral("Antivir")));
        // The page is opened without waiting for the fill, because without a row in Antivir it
        // never becomes initialized and open() would return null.
        AntivirWnd *wnd = s.open(false, false);
        QVERIFY(wnd);
        QVERIFY(waitUntil([this] { return s.sent().contains(runningSelect); }));
        // The running flags are the last statement of the fill. The further 100 ms give a late
        // message box or a late enabling the time to appear before both are ruled out.
        QTest::qWait(100);
        QVERIFY(!wnd->isEnabled());
        QCOMPARE(s.boxes(), 0);
    }

    void refusedLoadIsShownOnce()
    {
        s.sim->failOn(QStringLiteral("^select AvirPluginList"), 201);
        AntivirWnd *wnd = s.open(false, false);
        QVERIFY(wnd);
        QVERIFY(waitUntil([this] { return s.boxes() == 1; }));
        // The first box has already been seen; this pause would let a second one for the same
        // failure show up.
        QTest::qWait(100);
        QCOMPARE(s.boxes(), 1);
        QVERIFY(!wnd->isEnabled());
    }

    // ---- Choice and apply ----

    void engineAndPluginGoOutAsOneBatch()
    {
        // Covers the order inside one apply: option rows first, then the call that chooses the
        // plug-in, then the settings. When the call is made, the plug-in's new options are thus
        // already in the table.
        AntivirWnd *wnd = s.open();
        QVERIFY(wnd);
        choosePlugin(wnd, QStringLiteral("ScanBox antivirus plug-in"));
        // Both handlers must be in place before the options button is clicked, because the dialogs
        // are answered during that click. They nest: the Edit click inside the second handler
        // opens the value editor, which runs the first.
        s.valueEditor = [](AntivirEditValueDlg *d) {
            d->m_edValue->setText(QStringLiteral("1"));
            d->m_btnOK->click();
        };
        s.optionsDialog = [](AntivirDlg *d) {
            select(d->m_lvOptions, QStringLiteral("Heuristics"));
            d->m_btnEdit->click();
            d->m_btnOK->click();
        };
        wnd->m_btnOptions->click();
        QCOMPARE(s.optionsDialogs, 1);
        wnd->m_rbDeliver->click();
        s.sim->clearStatements();
        s.apply();
        QCOMPARE(s.boxTexts(), QStringList());
        // One changed option rewrites the plug-in's whole stored set. MaxArchiveDepth is deleted
        // and inserted again with its 8, which differs from the default 5, and Heuristics joins it
        // because 1 differs from the default 0.
        QCOMPARE(s.changes(),
                 (QStringList{"delete from AntivirOptions where Plugin='avir_scanbox' and Name='MaxArchiveDepth'",
                              "insert AntivirOptions set Plugin='avir_scanbox', Name='MaxArchiveDepth', Value='8'",
                              "insert AntivirOptions set Plugin='avir_scanbox', Name='Heuristics', Value='1'",
                              "update Antivir set Bounce='0'"}));
        const QStringList sent = s.sent();
        // The call is looked up among all statements, since it is not part of the expected
        // changes. A missing call gives index -1 and fails the comparison with the insert; a
        // missing update gives -1 on the other side and fails the next one.
        const qsizetype call = sent.indexOf(QStringLiteral("select AvirPluginSet(\"avir_mcafee\", \"avir_scanbox\")"));
        QVERIFY(call > sent.indexOf(QStringLiteral(
                           "insert AntivirOptions set Plugin='avir_scanbox', Name='Heuristics', Value='1'")));
        QVERIFY(call < sent.indexOf(QStringLiteral("update Antivir set Bounce='0'")));
        QCOMPARE(s.stored("Antivir", "UsedPlugin"), QStringLiteral("avir_scanbox"));
        QCOMPARE(s.stored("Antivir", "UseMcAfee"), QStringLiteral("1"));
        QCOMPARE(s.stored("Antivir", "Bounce"), QStringLiteral("0"));
        QCOMPARE(storedOptions(SimAntivirus::optionsPlugin), (QStringList{"Heuristics=1", "MaxArchiveDepth=8"}));
        QVERIFY(sent.contains(runningSelect));
        QVERIFY(wnd->m_fraAvirWarning->isHidden());
        QVERIFY(s.ctrl()->isEmpty());
    }

    void applyRefreshesTheWarningLine()
    {
        AntivirWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(wnd->m_fraAvirWarning->isHidden());
        // The flag changes on the server after the page was filled, so the warning can appear only
        // if the apply reads the running flags again. The click on the radio button merely gives
        // the apply something to write.
        s.store("Antivir", "McAfeeRunning", "0");
        wnd->m_rbDeliver->click();
        s.apply();
        QVERIFY(!wnd->m_fraAvirWarning->isHidden());
        QCOMPARE(wnd->m_lblAvirWarning1->text(), engineText + " is not running!");
    }

    void bothEnginesOffCallsWithoutNames()
    {
        AntivirWnd *wnd = s.open();
        QVERIFY(wnd);
        // Unticking the sole engine in use leaves no scanner at all. The call then goes out with
        // empty parentheses, and AvirEnabled is switched off by a separate update.
        wnd->m_chkMcAfee->click();
        QVERIFY(!wnd->m_rbDiscard->isEnabled());
        s.sim->clearStatements();
        s.apply();
        QCOMPARE(s.boxTexts(), QStringList());
        QVERIFY(s.sent().contains(QStringLiteral("select AvirPluginSet()")));
        QVERIFY(s.changes().contains(QStringLiteral("update Antivir set AvirEnabled='0'")));
        QCOMPARE(s.stored("Antivir", "UseMcAfee"), QStringLiteral("0"));
        QCOMPARE(s.stored("Antivir", "AvirEnabled"), QStringLiteral("0"));
        // The forwarding address stays stored.
        QCOMPARE(s.stored("Antivir", "AdminNotify"), QStringLiteral("postmaster@example.com"));
        QCOMPARE(wnd->m_lblAvirWarning1->text(), QStringLiteral("No antivirus is used for email scanning."));
    }

    void refusedChoiceStopsTheBatchAndRepairs()
    {
        // Result 0 makes the choice a refusal. The message contains markup characters on purpose:
        // they must reach the box escaped, as the box text itself uses <br>.
        forceStatus(QStringLiteral("AvirPluginSet"), 0, QStringLiteral("AvirErrLoad"), QStringLiteral("disk <b>full</b>"));
        // Stored inconsistently: the repair brings it in line.
        s.store("Antivir", "AvirEnabled", "0");
        AntivirWnd *wnd = s.open();
        QVERIFY(wnd);
        choosePlugin(wnd, QStringLiteral("Vigil antivirus plug-in"));
        wnd->m_rbDeliver->click();
        s.sim->clearStatements();
        s.apply();
        QCOMPARE(s.boxTexts(),
                 QStringList{"Unable to load antivirus plugin.<br>Error: disk &lt;b&gt;full&lt;/b&gt;"});
        QVERIFY(s.sent().contains(QStringLiteral("select AvirPluginSet(\"avir_mcafee\", \"avir_vigil\")")));
        // The batch stopped at the call; the repair wrote the flag.
        QCOMPARE(s.changes(), QStringList{"update Antivir set AvirEnabled='1'"});
        QCOMPARE(s.stored("Antivir", "AvirEnabled"), QStringLiteral("1"));
        // Bounce still has its old value: its update stands behind the refused call in the batch
        // and was not sent.
        QCOMPARE(s.stored("Antivir", "Bounce"), QStringLiteral("1"));
        // The page reloads and keeps the other values pending.
        QVERIFY(waitUntil([wnd] { return wnd->isEnabled(); }));
        // After the reload the refused plug-in choice is gone and the box shows the server's state
        // again, while the click on the other setting is still waiting to be applied.
        QVERIFY(wnd->m_rbDeliver->isChecked());
        QVERIFY(!wnd->m_chkExternal->isChecked());
        QVERIFY(!s.ctrl()->isEmpty());
        s.sim->clearFaults();
        s.sim->clearStatements();
        s.apply();
        // The count is still the one box of the first apply, so the second attempt added none.
        // What it writes is the setting left over from before.
        QCOMPARE(s.boxes(), 1);
        QCOMPARE(s.changes(), QStringList{"update Antivir set Bounce='0'"});
        QCOMPARE(s.stored("Antivir", "Bounce"), QStringLiteral("0"));
        QVERIFY(s.ctrl()->isEmpty());
    }

    void statusMessages_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("box");
        // The status is found regardless of letter case, and with an empty server message the
        // "Error:" part is left out altogether.
        QTest::newRow("known, any letter case, no server text")
            << "avirerrinit" << "" << "Antivirus plugin initialization error.";
        // A status without a known text is shown as it came, so that the administrator sees at
        // least the server's own word.
        QTest::newRow("unknown shown unchanged") << "AvirNoLicence" << "" << "AvirNoLicence";
        QTest::newRow("update in progress") << "AvirUpdate" << "busy" << "Operation failed, antivirus updating is in progress.<br>Error: busy";
    }
    void statusMessages()
    {
        QFETCH(QString, status);
        QFETCH(QString, text);
        QFETCH(QString, box);
        // Here the refusal is 2 instead of 0, which shows that the page does not test for zero
        // alone.
        forceStatus(QStringLiteral("AvirPluginSet"), 2, status, text);
        AntivirWnd *wnd = s.open();
        QVERIFY(wnd);
        wnd->m_chkMcAfee->click();
        s.apply();
        QCOMPARE(s.boxTexts(), QStringList{box});
    }

    // The translation is a static function and needs no page. Letter case does not matter, and an
    // empty status gives an empty text.
    void translatedStatusTexts()
    {
        QCOMPARE(AntivirWnd::translateErrMessage(QStringLiteral("AVIRSTARTED")),
                 QStringLiteral("Antivirus succesfully started."));
        QCOMPARE(AntivirWnd::translateErrMessage(QStringLiteral("AvirErrAVP")),
                 QStringLiteral("Kaspersky antivirus is not supported."));
        QCOMPARE(AntivirWnd::translateErrMessage(QString()), QString());
    }

    void batchCheckLeavesOtherStatementsAlone()
    {
        // The page judges its own call by the first cell of the answer. If it judged every
        // statement in the batch that way, the time returned by the foreign select would look like
        // a refusal and stop the update of Bounce.
        AntivirWnd *wnd = s.open();
        QVERIFY(wnd);
        wnd->m_rbDeliver->click();
        // Another window's statement whose first cell is not 1.
        QVERIFY(s.ctrl()->add(5000, {QStringLiteral("select CurrentTime from Info")}));
        s.apply();
        QCOMPARE(s.boxTexts(), QStringList());
        QCOMPARE(s.stored("Antivir", "Bounce"), QStringLiteral("0"));
        QVERIFY(s.ctrl()->isEmpty());
    }

    void readOnlyLoginRegistersNothing()
    {
        AntivirWnd *wnd = s.open(true);
        QVERIFY(wnd);
        // The button can still be clicked in a read-only login, but the change is not put forward
        // for applying.
        wnd->m_rbDeliver->click();
        QVERIFY(s.ctrl()->isEmpty());
    }

    // ---- Stored values the fill keeps ----

    void addressesWithoutAnEngineStay()
    {
        // Without an engine the address fields are disabled yet keep showing the stored addresses.
        // Switching an engine on later must not write them back empty, which the stored values
        // after the apply confirm.
        s.store("Antivir", "UseMcAfee", "0");
        s.store("Antivir", "AvirEnabled", "0");
        s.store("Antivir", "AdminNotifyFiltered", "filtered@example.com");
        AntivirWnd *wnd = s.open();
        QVERIFY(wnd);
        QCOMPARE(wnd->m_edForward->text(), QStringLiteral("postmaster@example.com"));
        QCOMPARE(wnd->m_edForwardFilter->text(), QStringLiteral("filtered@example.com"));
        QVERIFY(!wnd->m_edForward->isEnabled());
        QVERIFY(!wnd->m_edForwardFilter->isEnabled());
        wnd->m_chkMcAfee->click();
        QVERIFY(wnd->m_edForward->isEnabled());
        s.sim->clearStatements();
        s.apply();
        QCOMPARE(s.boxTexts(), QStringList());
        // No external plug-in is chosen, so the call carries the engine's name alone.
        QVERIFY(s.sent().contains(QStringLiteral("select AvirPluginSet(\"avir_mcafee\")")));
        QCOMPARE(s.stored("Antivir", "AdminNotify"), QStringLiteral("postmaster@example.com"));
        QCOMPARE(s.stored("Antivir", "AdminNotifyFiltered"), QStringLiteral("filtered@example.com"));
        QCOMPARE(s.stored("Antivir", "UseMcAfee"), QStringLiteral("1"));
        QCOMPARE(s.stored("Antivir", "AvirEnabled"), QStringLiteral("1"));
    }

    void forwardingBoxOffWritesEmptyAndOnRestores()
    {
        AntivirWnd *wnd = s.open();
        QVERIFY(wnd);
        wnd->m_chkForward->click();
        QCOMPARE(wnd->m_edForward->text(), QString());
        QVERIFY(!wnd->m_edForward->isEnabled());
        wnd->m_chkForward->click();
        QCOMPARE(wnd->m_edForward->text(), QStringLiteral("postmaster@example.com"));
        // Off and on again restores the loaded address, and the earlier change is withdrawn
        // instead of being applied as an equal value.
        QVERIFY(s.ctrl()->isEmpty());
        wnd->m_chkForward->click();
        s.apply();
        QCOMPARE(s.stored("Antivir", "AdminNotify"), QString());
    }

    void unlistedStoredPluginIsKept()
    {
        // A stored plug-in that the server no longer lists gets a combo entry of its own, shown by
        // its bare name and with the icon for something that does not exist.
        s.store("Antivir", "UsedPlugin", "avir_gone");
        AntivirWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(wnd->m_chkExternal->isChecked());
        QCOMPARE(wnd->m_cboAvir->currentText(), QStringLiteral("avir_gone"));
        const QPixmap deny = vpbUtNotExistPixmap();
        // The icon is requested in the size of the expected picture and both are compared as
        // images, because QPixmap has no comparison by content.
        QCOMPARE(wnd->m_cboAvir->itemIcon(wnd->m_cboAvir->currentIndex()).pixmap(deny.size()).toImage(),
                 deny.toImage());
        wnd->m_rbDeliver->click();
        s.sim->clearStatements();
        s.apply();
        // An apply of another setting must not send the plug-in choice along: the server refuses
        // an unknown name, as standInChoiceAnswersStatusRows shows, and the refusal would stop the
        // batch.
        QCOMPARE(s.changes(), QStringList{"update Antivir set Bounce='0'"});
        QVERIFY(!s.sent().join(u'\n').contains(QStringLiteral("AvirPluginSet")));
        QCOMPARE(s.stored("Antivir", "UsedPlugin"), QStringLiteral("avir_gone"));
    }

    // ---- Update interval ----

    void storedZeroIntervalFirstTickWritesOne()
    {
        // An interval of 0 means that the automatic check is off. Ticking the box therefore has to
        // offer at least 1, otherwise the tick would be lost with the next apply.
        s.store("Antivir", "UpdateInterval", "0");
        AntivirWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(!wnd->m_chkUpdate->isChecked());
        QCOMPARE(wnd->m_spnUpdate->text(), QStringLiteral("0"));
        QVERIFY(!wnd->m_spnUpdate->isEnabled());
        wnd->m_chkUpdate->click();
        QCOMPARE(wnd->m_spnUpdate->text(), QStringLiteral("1"));
        QVERIFY(wnd->m_spnUpdate->isEnabled());
        s.apply();
        QCOMPARE(s.boxTexts(), QStringList());
        QCOMPARE(s.stored("Antivir", "UpdateInterval"), QStringLiteral("1"));
        QVERIFY(wnd->m_chkUpdate->isChecked());
        // Unticking and ticking again shows the remembered interval.
        wnd->m_spnUpdate->setText(QStringLiteral("12"));
        // Unticking shows 0 but remembers the 12 typed before, even though that value was never
        // applied.
        wnd->m_chkUpdate->click();
        QCOMPARE(wnd->m_spnUpdate->text(), QStringLiteral("0"));
        wnd->m_chkUpdate->click();
        QCOMPARE(wnd->m_spnUpdate->text(), QStringLiteral("12"));
    }

    void typedZeroIntervalIsAppliedAsOff()
    {
        AntivirWnd *wnd = s.open();
        QVERIFY(wnd);
        // The box is still ticked when 0 is typed. The apply stores the 0, and the page then shows
        // the state it stands for: box unticked and field disabled.
        wnd->m_spnUpdate->setText(QStringLiteral("0"));
        s.apply();
        QCOMPARE(s.boxTexts(), QStringList());
        QVERIFY(!wnd->m_chkUpdate->isChecked());
        QVERIFY(!wnd->m_spnUpdate->isEnabled());
        QCOMPARE(wnd->m_spnUpdate->text(), QStringLiteral("0"));
        QCOMPARE(s.stored("Antivir", "UpdateInterval"), QStringLiteral("0"));
    }

    void intervalOutOfRangeBlocksApply()
    {
        AntivirWnd *wnd = s.open();
        QVERIFY(wnd);
        // The value lies above the allowed range, so the apply ends with the message and sends no
        // change at all. Correcting the field to 24 is enough for the next apply to go through.
        wnd->m_spnUpdate->setText(QStringLiteral("10000"));
        s.sim->clearStatements();
        s.apply();
        QCOMPARE(s.boxTexts(), QStringList{"The hours are out of range. Set correct value before applying, please."});
        QCOMPARE(s.changes(), QStringList());
        wnd->m_spnUpdate->setText(QStringLiteral("24"));
        s.apply();
        QCOMPARE(s.stored("Antivir", "UpdateInterval"), QStringLiteral("24"));
    }

    // ---- Options ----

    void optionsShowDefaultsAndStoreDifferences()
    {
        // Follows the rule that the table holds differences from the defaults and nothing else.
        // Resetting an option removes its row, and giving one a value of its own adds a row.
        AntivirWnd *wnd = s.open();
        QVERIFY(wnd);
        choosePlugin(wnd, QStringLiteral("ScanBox antivirus plug-in"));
        s.valueEditor = [](AntivirEditValueDlg *d) {
            QCOMPARE(d->m_lblName->text(), QStringLiteral("QuarantineFolder"));
            d->m_edValue->setText(QStringLiteral("/var/quarantine"));
            d->m_btnOK->click();
        };
        s.optionsDialog = [](AntivirDlg *d) {
            // The list is the plug-in's defaults overlaid with the stored rows: MaxArchiveDepth
            // shows its stored 8 instead of the default 5, the other three show their defaults.
            QCOMPARE(options(d->m_lvOptions),
                     (QStringList{"ScanArchives=1", "MaxArchiveDepth=8", "Heuristics=0", "QuarantineFolder="}));
            QVERIFY(!d->m_btnEdit->isEnabled());
            QVERIFY(!d->m_btnDefault->isEnabled());
            select(d->m_lvOptions, QStringLiteral("MaxArchiveDepth"));
            QVERIFY(d->m_btnEdit->isEnabled());
            // Default is enabled while the value differs from the default, here 8 against 5. After
            // the reset both are 5 and the button is disabled again.
            QVERIFY(d->m_btnDefault->isEnabled());
            d->m_btnDefault->click();
            QCOMPARE(d->m_lvOptions->currentItem()->text(1), QStringLiteral("5"));
            QVERIFY(!d->m_btnDefault->isEnabled());
            select(d->m_lvOptions, QStringLiteral("QuarantineFolder"));
            d->m_btnEdit->click();
            d->m_btnOK->click();
        };
        s.sim->clearStatements();
        wnd->m_btnOptions->click();
        QCOMPARE(s.optionsDialogs, 1);
        QCOMPARE(s.valueEditors, 1);
        // Opening the dialog asks the server for the defaults only; the stored options were
        // already read when the page was filled.
        QCOMPARE(s.sent(), QStringList{"select AvirPluginConfig(\"avir_scanbox\")"});
        s.apply();
        QCOMPARE(s.boxTexts(), QStringList());
        QCOMPARE(storedOptions(SimAntivirus::optionsPlugin), QStringList{"QuarantineFolder=/var/quarantine"});
    }

    // Three ways to end without a change: the dialog is cancelled after a real edit, the value
    // editor is cancelled, or the value typed equals the present one, which is 1 for ScanArchives.
    void optionsWithoutChangesLeaveTheTable_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("editorOk");
        QTest::addColumn<bool>("dialogOk");
        QTest::newRow("cancel after an edit") << "3" << true << false;
        QTest::newRow("cancelled value editor, then OK") << "3" << false << true;
        QTest::newRow("unchanged value, then OK") << "1" << true << true;
    }
    void optionsWithoutChangesLeaveTheTable()
    {
        QFETCH(QString, typed);
        QFETCH(bool, editorOk);
        QFETCH(bool, dialogOk);
        AntivirWnd *wnd = s.open();
        QVERIFY(wnd);
        choosePlugin(wnd, QStringLiteral("ScanBox antivirus plug-in"));
        s.valueEditor = [typed, editorOk](AntivirEditValueDlg *d) {
            d->m_edValue->setText(typed);
            (editorOk ? d->m_btnOK : d->m_btnCancel)->click();
        };
        // Starts as true, so in the two rows that expect false the value must really come from the
        // dialog. That the editor opened at all is checked by its counter.
        bool changed = true;
        s.optionsDialog = [dialogOk, &changed](AntivirDlg *d) {
            select(d->m_lvOptions, QStringLiteral("ScanArchives"));
            d->m_btnEdit->click();
            changed = d->isChanged();
            (dialogOk ? d->m_btnOK : d->m_btnCancel)->click();
        };
        wnd->m_btnOptions->click();
        QCOMPARE(s.valueEditors, 1);
        // The flag is read before the dialog is closed. In the first row it is therefore true,
        // even though the dialog is then cancelled and the edit thrown away.
        QCOMPARE(changed, typed != QLatin1String("1") && editorOk);
        // Only the plug-in choice is pending.
        s.sim->clearStatements();
        s.apply();
        QCOMPARE(s.boxTexts(), QStringList());
        // The statements are joined so that one search covers them all; the table's name must not
        // occur in any of them. The plug-in choice itself may be sent.
        QVERIFY(!s.sent().join(u'\n').contains(QStringLiteral("AntivirOptions")));
        QCOMPARE(storedOptions(SimAntivirus::optionsPlugin), QStringList{"MaxArchiveDepth=8"});
    }

    void editingBackToTheDefaultDeletesTheRow()
    {
        AntivirWnd *wnd = s.open();
        QVERIFY(wnd);
        choosePlugin(wnd, QStringLiteral("ScanBox antivirus plug-in"));
        s.valueEditor = [](AntivirEditValueDlg *d) {
            // 5 is the default and 8 is stored. Typing the default has the same effect as the
            // Default button: the row is deleted and no new one is inserted.
            d->m_edValue->setText(QStringLiteral("5"));
            d->m_btnOK->click();
        };
        s.optionsDialog = [](AntivirDlg *d) {
            select(d->m_lvOptions, QStringLiteral("MaxArchiveDepth"));
            d->m_btnEdit->click();
            d->m_btnOK->click();
        };
        wnd->m_btnOptions->click();
        s.sim->clearStatements();
        s.apply();
        // The delete comes first because option rows go out ahead of the plug-in choice.
        QCOMPARE(s.changes().first(),
                 QStringLiteral("delete from AntivirOptions where Plugin='avir_scanbox' and Name='MaxArchiveDepth'"));
        QCOMPARE(storedOptions(SimAntivirus::optionsPlugin), QStringList());
    }

    void unlistedStoredOptionIsDroppedByAChange()
    {
        QString error;
        // The extra row names an option that the plug-in's defaults do not contain, so the dialog
        // has nothing to show it with. Once an option is changed, the stored set is replaced as a
        // whole and this row goes with it.
        QVERIFY2(s.sim->engine().insertRow(QStringLiteral("AntivirOptions"),
                                           {{QStringLiteral("Plugin"), SimAntivirus::optionsPlugin},
                                            {QStringLiteral("Name"), QStringLiteral("Retired")},
                                            {QStringLiteral("Value"), QStringLiteral("x")}},
                                           &error),
                 qPrintable(error));
        AntivirWnd *wnd = s.open();
        QVERIFY(wnd);
        choosePlugin(wnd, QStringLiteral("ScanBox antivirus plug-in"));
        s.optionsDialog = [](AntivirDlg *d) {
            select(d->m_lvOptions, QStringLiteral("Heuristics"));
            // Writes the value the item already has, so Heuristics stays at its default. The
            // change that triggers the rewrite is the reset of MaxArchiveDepth below.
            d->m_lvOptions->currentItem()->setText(1, QStringLiteral("0"));
            select(d->m_lvOptions, QStringLiteral("MaxArchiveDepth"));
            d->m_btnDefault->click();
            d->m_btnOK->click();
        };
        wnd->m_btnOptions->click();
        s.apply();
        QCOMPARE(storedOptions(SimAntivirus::optionsPlugin), QStringList());
    }

    void duplicateDefaultsGiveOneRow()
    {
        // The forced defaults name Depth twice. The first value wins, so the dialog shows one
        // Depth with 1.
        s.sim->answerProcedure(QStringLiteral("AvirPluginConfig"),
                               {{QStringLiteral("Name"), TinyDBString, 1}, {QStringLiteral("Value"), TinyDBString, 0}},
                               {{QStringLiteral("Depth"), QStringLiteral("1")},
                                {QStringLiteral("Depth"), QStringLiteral("2")},
                                {QStringLiteral("Mode"), QStringLiteral("a")}});
        AntivirWnd *wnd = s.open();
        QVERIFY(wnd);
        choosePlugin(wnd, QStringLiteral("Vigil antivirus plug-in"));
        s.valueEditor = [](AntivirEditValueDlg *d) {
            // 2 is the value of the ignored second default. It still counts as different from the
            // default 1 and is therefore stored, in a single row.
            d->m_edValue->setText(QStringLiteral("2"));
            d->m_btnOK->click();
        };
        s.optionsDialog = [](AntivirDlg *d) {
            QCOMPARE(options(d->m_lvOptions), (QStringList{"Depth=1", "Mode=a"}));
            select(d->m_lvOptions, QStringLiteral("Depth"));
            d->m_btnEdit->click();
            d->m_btnOK->click();
        };
        wnd->m_btnOptions->click();
        s.apply();
        QCOMPARE(s.boxTexts(), QStringList());
        QCOMPARE(storedOptions(SimAntivirus::plainPlugin), QStringList{"Depth=2"});
    }

    void pluginWithoutOptionsSaysSo()
    {
        AntivirWnd *wnd = s.open();
        QVERIFY(wnd);
        choosePlugin(wnd, QStringLiteral("Vigil antivirus plug-in"));
        // With no defaults to list, the page shows a message and does not open an empty dialog.
        wnd->m_btnOptions->click();
        QCOMPARE(s.optionsDialogs, 0);
        QCOMPARE(s.boxTexts(), QStringList{"No option is available."});
    }

    void refusedDefaultsOpenNoDialog()
    {
        // The failed query for the defaults gives its own message box, and the dialog must not
        // open after it.
        s.sim->failOn(QStringLiteral("AvirPluginConfig"), 302);
        AntivirWnd *wnd = s.open();
        QVERIFY(wnd);
        choosePlugin(wnd, QStringLiteral("ScanBox antivirus plug-in"));
        wnd->m_btnOptions->click();
        QCOMPARE(s.optionsDialogs, 0);
        QCOMPARE(s.boxes(), 1);
    }

    // ---- Update now ----

    void updateFollowsTheDownload_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<int>>("bars"); // -1: hidden
        QTest::addColumn<int>("state");
        const QString checking = QStringLiteral("Checking for newer version...");
        const QString downloading = QStringLiteral("Newer version found, downloading update...");
        // Each entry stands for one poll. A download goes from checking through 0, 50 and 100
        // percent to finished; the extra poll at the end shows that the finished state holds.
        QTest::newRow("download") << int(SimAntivirusOptions::Update::Download)
                                  << QStringList{checking, downloading, downloading, downloading, "Update finished.",
                                                 "Update finished."}
                                  << QList<int>{-1, 0, 50, 100, -1, -1} << 3;
        QTest::newRow("no download") << int(SimAntivirusOptions::Update::NoDownload)
                                     << QStringList{checking, "Current version is up to date.",
                                                    "Current version is up to date."}
                                     << QList<int>{-1, -1, -1} << 4;
        QTest::newRow("fail") << int(SimAntivirusOptions::Update::Fail)
                              << QStringList{checking, "Update failed (see error log)", "Update failed (see error log)"}
                              << QList<int>{-1, -1, -1} << 5;
    }
    void updateFollowsTheDownload()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, texts);
        QFETCH(QList<int>, bars);
        QFETCH(int, state);
        // Replaces the default configuration set by init(), before the page opens, with the course
        // the simulated update is to take.
        s.configure({SimAntivirusOptions::Plugins::EngineAndPlugins, SimAntivirusOptions::Update(mode)});
        AntivirWnd *wnd = s.open();
        QVERIFY(wnd);
        QStringList seen;
        QList<int> seenBars;
        bool polling = true;
        s.progressDialog = [&](AntivirUpdateInfoDlg *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Info"));
            for (qsizetype i = 0; i < texts.size(); ++i) {
                // The polls are made by hand rather than awaited from the timer, so each expected
                // text belongs to exactly one call and the test does not depend on timing.
                d->slotUpdating();
                seen << d->m_lblDesc->text();
                seenBars << (d->m_prgUpdate->isHidden() ? -1 : d->m_prgUpdate->value());
                // Once false it stays false, so a single poll that stopped the polling is still
                // noticed after the loop.
                polling = polling && d->isPolling();
            }
            QCOMPARE(d->state(), state);
            d->m_btnOK->click();
        };
        s.sim->clearStatements();
        wnd->m_btnUpdate->click();
        QCOMPARE(s.progressDialogs, 1);
        QCOMPARE(seen, texts);
        QCOMPARE(seenBars, bars);
        QVERIFY(polling);
        // However often the dialog polls, the update itself is requested once.
        QCOMPARE(s.sent().count(updateCall), 1);
        // The answer to the update request may arrive after the dialog has been closed, so the
        // page is given time to take it in before its labels are checked.
        QVERIFY(waitUntil([wnd] { return !wnd->isUpdateRunning(); }));
        QCOMPARE(s.boxes(), 0);
        // Only a finished download refreshes the versions.
        const QString expected = state == 3 ? QString::number(SimAntivirus::datVersion.toInt() + 1)
                                            : SimAntivirus::datVersion;
        QCOMPARE(wnd->m_lblDatfile->text(), expected);
    }

    void secondUpdateNowSendsNothing()
    {
        // The delayed answer keeps the first request open long enough for the second click to fall
        // into it.
        s.sim->delayOn(QStringLiteral("AvirPluginUpdate"), 1000, 1);
        AntivirWnd *wnd = s.open();
        QVERIFY(wnd);
        s.sim->clearStatements();
        wnd->m_btnUpdate->click();
        QVERIFY(wnd->isUpdateRunning());
        wnd->m_btnUpdate->click();
        // The second click opens the progress dialog again, although no further request is sent
        // while the first is unanswered.
        QCOMPARE(s.progressDialogs, 2);
        QVERIFY(waitUntil([wnd] { return !wnd->isUpdateRunning(); }));
        QCOMPARE(s.sent().count(updateCall), 1);
        QCOMPARE(s.boxes(), 0);
        // Once it finished, the next one goes out again.
        s.progressDialog = [](AntivirUpdateInfoDlg *d) { d->slotUpdating(); };
        wnd->m_btnUpdate->click();
        QVERIFY(waitUntil([wnd] { return !wnd->isUpdateRunning(); }));
        // The first update still runs on the server: it says so.
        QCOMPARE(s.sent().count(updateCall), 2);
        QCOMPARE(s.boxTexts(), QStringList{"Operation failed, antivirus updating is in progress."});
    }

    void refusedUpdateRequestIsShown_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("box");
        // An empty expected text means that the wording is not fixed here: the test then just
        // requires that the box says something.
        QTest::newRow("read-only login") << true << "";
        // The ampersand in the server's message must appear escaped in the box, like the angle
        // brackets in refusedChoiceStopsTheBatchAndRepairs.
        QTest::newRow("status row") << false << "Unable to load antivirus plugin.<br>Error: no &amp; space";
    }
    void refusedUpdateRequestIsShown()
    {
        QFETCH(bool, readOnly);
        QFETCH(QString, box);
        if (!readOnly)
            forceStatus(QStringLiteral("AvirPluginUpdate"), 0, QStringLiteral("AvirErrLoad"), QStringLiteral("no & space"));
        AntivirWnd *wnd = s.open(readOnly);
        QVERIFY(wnd);
        wnd->m_btnUpdate->click();
        QCOMPARE(s.progressDialogs, 1);
        // The progress dialog is shown without waiting for the answer, so the refusal arrives
        // later and has to be waited for.
        QVERIFY(waitUntil([this] { return s.boxes() == 1; }));
        QVERIFY(!wnd->isUpdateRunning());
        if (box.isEmpty())
            QVERIFY(!s.boxTexts().first().isEmpty());
        else
            QCOMPARE(s.boxTexts(), QStringList{box});
    }

    // ---- The progress dialog's polls ----

    void progressValues_data()
    {
        QTest::addColumn<QString>("value"); // null: no row
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("bar"); // -1 hidden
        // The first letter decides, in either case: S and U mean checking, D and G downloading, E
        // the end, F failure. Other letters, an empty value and a missing row leave the dialog
        // without text in state 0.
        QTest::newRow("S") << "S" << "Checking for newer version..." << 1 << -1;
        QTest::newRow("u") << "u" << "Checking for newer version..." << 1 << -1;
        QTest::newRow("D 45") << "D 45" << "Newer version found, downloading update..." << 2 << 45;
        QTest::newRow("d 100") << "d 100" << "Newer version found, downloading update..." << 2 << 100;
        // The number behind the letter is the percentage. It is limited to 100, so 250 fills the
        // bar, and text that is not a number counts as 0.
        QTest::newRow("D 250") << "D 250" << "Newer version found, downloading update..." << 2 << 100;
        QTest::newRow("g x") << "g x" << "Newer version found, downloading update..." << 2 << 0;
        // An end without a download before it means that there was nothing newer, hence state 4
        // and not 3.
        QTest::newRow("E first") << "E" << "Current version is up to date." << 4 << -1;
        QTest::newRow("F") << "F" << "Update failed (see error log)" << 5 << -1;
        QTest::newRow("unknown letter") << "Q" << "" << 0 << -1;
        QTest::newRow("empty") << "" << "" << 0 << -1;
        QTest::newRow("no row") << QString() << "" << 0 << -1;
    }
    void progressValues()
    {
        QFETCH(QString, value);
        QFETCH(QString, text);
        QFETCH(int, state);
        QFETCH(int, bar);
        QVERIFY(s.open());
        // A null QString stands for a missing row and is told apart from an empty value. The table
        // is cleared after the page has been filled, as the fill itself needs the row.
        if (value.isNull())
            QVERIFY(s.sim->engine().clearTable(QStringLiteral("Antivir")));
        else
            QVERIFY(s.sim->engine().setAnswerOverride(QStringLiteral("Antivir"), QStringLiteral("UpdateProgress"), value));
        AntivirUpdateInfoDlg d(nullptr);
        d.slotUpdating();
        // The override is removed before the checks, since a failing QCOMPARE returns at once and
        // would skip a removal placed after them.
        s.sim->engine().clearAnswerOverrides(QStringLiteral("Antivir"));
        QCOMPARE(d.m_lblDesc->text(), text);
        QCOMPARE(d.state(), state);
        QCOMPARE(d.m_prgUpdate->isHidden() ? -1 : d.m_prgUpdate->value(), bar);
        // Every answer polls on, a finished download included.
        QVERIFY(d.isPolling());
        QCOMPARE(s.boxes(), 0);
    }

    void progressSequences_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("state");
        // The meaning of E depends on what came before: after a download it reports a finished
        // update, state 3. Reaching 100 percent alone does not finish it, and a repeated E must
        // not fall back to "up to date", state 4.
        QTest::newRow("E after D") << QStringList{"S", "D 10", "E"} << "Update finished." << 3;
        QTest::newRow("E after a finished download") << QStringList{"d 100", "E"} << "Update finished." << 3;
        QTest::newRow("E again keeps 3") << QStringList{"D 1", "E", "E"} << "Update finished." << 3;
        QTest::newRow("E after S") << QStringList{"S", "E"} << "Current version is up to date." << 4;
        QTest::newRow("back to checking") << QStringList{"D 1", "S"} << "Checking for newer version..." << 1;
    }
    void progressSequences()
    {
        QFETCH(QStringList, values);
        QFETCH(QString, text);
        QFETCH(int, state);
        QVERIFY(s.open());
        // One dialog receives the whole sequence, because the state it keeps between polls is what
        // is being tested.
        AntivirUpdateInfoDlg d(nullptr);
        for (const QString &value : values) {
            QVERIFY(s.sim->engine().setAnswerOverride(QStringLiteral("Antivir"), QStringLiteral("UpdateProgress"), value));
            d.slotUpdating();
        }
        s.sim->engine().clearAnswerOverrides(QStringLiteral("Antivir"));
        QCOMPARE(d.m_lblDesc->text(), text);
        QCOMPARE(d.state(), state);
    }

    void failedPollWarnsAndCloses()
    {
        QVERIFY(s.open());
        // The pattern is anchored at both ends, so it hits the poll alone and not the page's other
        // selects from Antivir.
        s.sim->failOn(QStringLiteral("^select UpdateProgress from Antivir$"), 201);
        AntivirUpdateInfoDlg d(nullptr);
        // The dialog is shown first, as otherwise the later check that it is no longer visible
        // would hold without any closing.
        d.show();
        d.slotUpdating();
        QCOMPARE(s.boxes(), 1);
        // A failed poll ends the dialog as accepted and stops the polling, unlike an unknown or
        // missing value, after which it polls on.
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QVERIFY(!d.isVisible());
        QVERIFY(!d.isPolling());
    }

    // ---- What adminsim allows ----

    void standInRefusesWrites_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<int>("code");
        // In these rows a read-only login gets 300 for a procedure that changes something and 200
        // for a write to a table. 401 answers a write to a column that the server keeps itself,
        // 302 an unknown plug-in, and 0 means success.
        QTest::newRow("choice, read-only") << true << "select AvirPluginSet()" << 300;
        QTest::newRow("update, read-only") << true << "select AvirPluginUpdate()" << 300;
        QTest::newRow("settings, read-only") << true << "update Antivir set Bounce='0'" << 200;
        QTest::newRow("options, read-only")
            << true << "insert AntivirOptions set Plugin='avir_scanbox', Name='x', Value='1'" << 200;
        QTest::newRow("running flag") << false << "update Antivir set McAfeeRunning='0'" << 401;
        // One column that may not be written is enough to refuse the statement, even though Bounce
        // alone would be accepted.
        QTest::newRow("update time") << false << "update Antivir set Bounce='0', UpdateLastCheck='5'" << 401;
        QTest::newRow("unknown config") << false << "select AvirPluginConfig(\"avir_gone\")" << 302;
        QTest::newRow("settings") << false << "update Antivir set Bounce='0'" << 0;
        QTest::newRow("list, read-only") << true << "select AvirPluginList()" << 0;
    }
    void standInRefusesWrites()
    {
        QFETCH(bool, readOnly);
        QFETCH(QString, statement);
        QFETCH(int, code);
        tinydb_h session = readOnly ? s.sim->connectReadOnly() : s.sim->connectAdmin();
        QVERIFY(session);
        const AdminSimFixture::Table t = AdminSimFixture::query(session, statement);
        // The session is closed before the comparison, because a failing QCOMPARE leaves the
        // function at once.
        tinydb_close(session);
        QCOMPARE(t.code, code);
    }

    void standInChoiceAnswersStatusRows_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QStringList>("row");
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("plugin");
        // The upper-case name is accepted, and the plug-in is stored under its listed lower-case
        // name.
        QTest::newRow("engine and plug-in") << "AvirPluginSet(\"avir_mcafee\", \"AVIR_SCANBOX\")"
                                            << QStringList{"1", "AvirStarted", ""} << "1" << "avir_scanbox";
        QTest::newRow("none") << "AvirPluginSet()" << QStringList{"1", "AvirStarted", ""} << "0" << "";
        // A refused choice leaves the earlier one in force: the engine stays in use and no plug-in
        // is entered.
        QTest::newRow("unknown") << "AvirPluginSet(\"avir_gone\")"
                                 << QStringList{"0", "AvirErrLoad", "unknown plug-in"} << "1" << "";
        // The order of the arguments counts: both names are known, but the engine is accepted only
        // in first place.
        QTest::newRow("plug-in before the engine") << "AvirPluginSet(\"avir_vigil\", \"avir_mcafee\")"
                                                   << QStringList{"0", "AvirErrLoad", "unknown plug-in"} << "1" << "";
    }
    void standInChoiceAnswersStatusRows()
    {
        QFETCH(QString, call);
        QFETCH(QStringList, row);
        QFETCH(QString, engine);
        QFETCH(QString, plugin);
        tinydb_h session = s.sim->connectAdmin();
        QVERIFY(session);
        const AdminSimFixture::Table t = AdminSimFixture::query(session, QStringLiteral("select ") + call);
        tinydb_close(session);
        // The query itself succeeds for refused choices too. The refusal is found in the Result
        // cell alone, which is why the page has to look into the row after a call without an error
        // code.
        QCOMPARE(t.code, 0);
        QCOMPARE(t.names, (QStringList{"Result", "Status", "Message"}));
        QCOMPARE(t.rows.value(0), row);
        QCOMPARE(s.stored("Antivir", "UseMcAfee"), engine);
        QCOMPARE(s.stored("Antivir", "UsedPlugin"), plugin);
        // In this simulation the running flag follows the choice, so an engine that is switched
        // off is also reported as not running.
        QCOMPARE(s.stored("Antivir", "McAfeeRunning"), engine);
    }
};

VARDO_TEST_MAIN(TestAntivirus)
} // namespace tst_antivirus
#include "tst_antivirus.moc"
