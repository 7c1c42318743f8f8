/*
 * Tests the statistics report window of a console against a simulated server, checking the page
 * shown, the statements sent, the stored settings and the files exported. One StatisticsConsole
 * object serves the whole run: it is started once and set up and cleaned up around every test
 * function and data row. A test first prepares the simulator or the stored settings, because the
 * window reads both while it opens, then opens the window and acts through clicks, the context
 * menu or slots. Results are read back from the browser, the settings and the disk. Server answers
 * arrive through the event loop, so tests that reload wait for a visible effect before they
 * compare.
 */
#include "TestMain.h"

#include "StatisticRows.h"
#include "StatisticsConsole.h"
#include "VPushButton.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_statistics {

// The console is a member, so state left in it would carry over from one test to the next. Tests
// rely on cleanup() and init() for that and build no console of their own.
class TestStatistics : public QObject
{
    Q_OBJECT

    StatisticsConsole s;

    // Joins the columns from StatisticRows, so the expected statement follows that list when a
    // column is added or moved. Columns A and B would give "select A, B from Stats".
    static QString statsSelect()
    {
        return QStringLiteral("select ") + StatisticRows::statsColumns().join(QStringLiteral(", "))
            + QStringLiteral(" from Stats");
    }
    static inline const QString infoSelect =
        QStringLiteral("select StartTime, CurrentTime, StorageTotal, StorageOccupied, StoragePercent from Info");
    static inline const QString spamSelect = QStringLiteral("select AssassinEnabled from SpamFilter");
    // The order is part of the expectation: callers compare whole lists, so a load that sends the
    // same selects in another order fails. A reload is compared after mid(3), which skips the
    // three selects of the opening load.
    static QStringList loadSelects() { return {statsSelect(), infoSelect, spamSelect}; }

    // Asks the browser for the HTML it supplies under the name "stat". Reading toHtml() instead
    // would return markup rewritten by Qt, in which the literal tags and colours compared here
    // could not be found.
    static QString page(StatisticWnd *wnd)
    {
        return wnd->m_txbStat->loadResource(QTextDocument::HtmlResource, QUrl(QStringLiteral("stat"))).toString();
    }
    // Leaves an empty file at the path, since the QFile closes itself on return. Tests use it to
    // occupy a name where the export needs a folder.
    static bool plainFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly);
    }
    // Opens the report's context menu; the console answers it.
    static void popup(StatisticTextBrowser *b)
    {
        // sendEvent() delivers at once, so the menu has been answered when popup() returns.
        // popupChoice must therefore be set beforehand, while popupEntries can be read right
        // after. The event goes to the viewport because that is the widget that receives mouse
        // input in a scroll area.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), b->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(b->viewport(), &event);
    }
    // Shows or hides a section through its entry in the report's menu.
    void toggleSection(StatisticTextBrowser *b, int section)
    {
        // The same entry hides a shown section and shows a hidden one, so callers have to know the
        // current state. Calling this twice with one section brings it back.
        s.popupChoice = [section](QMenu *menu) { return StatisticsConsole::sectionEntry(menu, section); };
        popup(b);
    }
    // A failed QCOMPARE returns from this helper only. The failure is recorded against the running
    // test, but the test goes on with its next line.
    static void arrows(StatisticWnd *wnd, bool up, bool down)
    {
        QCOMPARE(wnd->m_btnUp->isEnabled(), up);
        QCOMPARE(wnd->m_btnDown->isEnabled(), down);
    }

private slots:
    // Qt Test runs none of the test functions when this check fails, so they may assume a started
    // console.
    void initTestCase() { QVERIFY(s.start()); }
    // Drops the simulator while the test object still exists, instead of leaving it to the
    // destruction of the member.
    void cleanupTestCase() { s.sim.reset(); }
    // Runs before each data row too, so a row cannot see the settings or messages of the row
    // before it.
    void init() { s.initSection(); }
    void cleanup() { s.cleanup(); }

    // ---- Opening ----

    void opensWithThreeSelectsAndNoWrite()
    {
        StatisticWnd *wnd = s.openLoaded();
        QVERIFY(wnd);
        QCOMPARE(wnd->metaObject()->className(), "StatisticWnd");
        QVERIFY(!wnd->showWidgetBottom());
        // Comparing the full list checks the number of statements as well as their order.
        QCOMPARE(s.sent(), loadSelects());
        QVERIFY(s.changes().isEmpty());
        QVERIFY(s.ctrl()->isEmpty());
        QVERIFY(wnd->m_lbl->text().startsWith(QStringLiteral("Statistics are computed from the last start of a server ")));
        QVERIFY(wnd->m_lbl->text().endsWith(QStringLiteral(" ago.")));
        // Basic mode: 0, 9 and 10, each with its pie.
        StatisticTextBrowser *b = wnd->m_txbStat;
        QCOMPARE(StatisticsConsole::shownTitles(b), (QList<int>{0, 9, 10}));
        const QString text = page(wnd);
        for (const char *pie : {"storagechart", "avirchart", "spamchart"})
            QVERIFY2(text.contains(QStringLiteral("<img src=\"%1\">").arg(QLatin1String(pie))), pie);
        QCOMPARE(wnd->m_btnMode->text(), QStringLiteral("To &Advanced Mode"));
        // Opening alone stores the version and the mode, before the user changes anything.
        QCOMPARE(StatisticsConsole::stored("ver").toInt(), 1);
        QCOMPARE(StatisticsConsole::stored("mode").toInt(), 0);
        // With no section selected there is nothing to move, so both arrows are off.
        arrows(wnd, false, false);
        QCOMPARE(wnd->m_txbStat->source(), QUrl(QStringLiteral("stat")));
        // Runs the event loop a little longer so that a write sent late, after the load, would
        // still be caught by the check below.
        QTest::qWait(50);
        QVERIFY(s.changes().isEmpty());
    }

    void beforeTheLoadEverythingIsEmpty()
    {
        // Holding back the first select's answer gives a moment in which the window is open but
        // has no data. Without the delay the load could finish before the two comparisons.
        s.sim->delayOn(QStringLiteral("from Stats"), 400, 1);
        StatisticWnd *wnd = s.openSection();
        QVERIFY(wnd);
        QCOMPARE(wnd->m_lbl->text(), QString());
        QCOMPARE(wnd->m_txbStat->toPlainText(), QString());
        // Lets the delayed load finish, which also shows that the emptiness above was temporary.
        QVERIFY(waitUntil([wnd] { return wnd->isInitialized(); }));
    }

    void infoWithoutStatsChangesNothing()
    {
        // The select from an empty table succeeds but brings no row, which differs from a refused
        // select: all three statements still go out and no error is involved.
        QVERIFY(s.sim->engine().clearTable(QStringLiteral("Stats")));
        StatisticWnd *wnd = s.openSection();
        QVERIFY(wnd);
        QVERIFY(waitUntil([this] { return s.sent().size() == 3; }));
        // The third select has been sent but maybe not answered yet. The pause lets its answer
        // arrive before the window is checked for being unchanged.
        QTest::qWait(100);
        QVERIFY(!wnd->isInitialized());
        QCOMPARE(wnd->m_lbl->text(), QString());
        QCOMPARE(wnd->m_txbStat->toPlainText(), QString());
    }

    void refusedLoadIsShownAndChangesNothing()
    {
        // The pattern matches the end of infoSelect, so the Stats select before it succeeds and
        // the load breaks off at its second step.
        s.sim->failOn(QStringLiteral("StoragePercent from Info$"), 201);
        StatisticWnd *wnd = s.openSection();
        QVERIFY(wnd);
        QVERIFY(waitUntil([this] { return s.boxes() == 1; }));
        QTest::qWait(100);
        // Checked again after the pause, so a second box for the same failure would be noticed.
        QCOMPARE(s.boxes(), 1);
        // The spam filter's select never went out; nothing was shown.
        QCOMPARE(s.sent(), (QStringList{statsSelect(), infoSelect}));
        QVERIFY(!wnd->isEnabled());
        QCOMPARE(wnd->m_lbl->text(), QString());
        QCOMPARE(wnd->m_txbStat->toPlainText(), QString());
    }

    void runningTime_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("shown");
        QTest::newRow("just started") << "1000" << "1000" << "0 seconds";
        QTest::newRow("seconds") << "1000" << "1042" << "42 seconds";
        // 87400 - 1000 = 86400 seconds, exactly one day. The units that are zero are left out of
        // the text.
        QTest::newRow("one day") << "1000" << "87400" << "1 day";
        // 91061 - 1000 = 90061 = 86400 + 3600 + 60 + 1. The remaining second is not shown: the
        // text stops at the minutes here.
        QTest::newRow("day, hour, minute, second") << "1000" << "91061" << "1 day, 1 hour, 1 minute";
        // The difference is -4000 here, and a negative running time is shown as zero.
        QTest::newRow("clock set back") << "5000" << "1000" << "0 seconds";
    }
    void runningTime()
    {
        QFETCH(QString, start);
        QFETCH(QString, now);
        QFETCH(QString, shown);
        // Both values have to be in the simulator before the window opens, because the label is
        // built from what the load reads.
        QVERIFY(s.sim->setInfo(QStringLiteral("StartTime"), start));
        QVERIFY(s.sim->setInfo(QStringLiteral("CurrentTime"), now));
        StatisticWnd *wnd = s.openLoaded();
        QVERIFY(wnd);
        QCOMPARE(wnd->m_lbl->text(),
                 QStringLiteral("Statistics are computed from the last start of a server ") + shown + " ago.");
    }

    // ---- Modes ----

    void advancedModeShowsEverySection()
    {
        StatisticWnd *wnd = s.openLoaded();
        QVERIFY(wnd);
        QTest::mouseClick(wnd->m_btnMode, Qt::LeftButton);
        QList<int> all;
        for (int i = 0; i < 21; ++i)
            all << i;
        QCOMPARE(StatisticsConsole::shownTitles(wnd->m_txbStat), all);
        QCOMPARE(wnd->m_btnMode->text(), QStringLiteral("To &Basic Mode"));
        // Advanced mode is stored as 4 and basic mode as 0. onlyShownSectionSelectedDisablesBoth()
        // writes the 4 itself to open directly in advanced mode.
        QCOMPARE(StatisticsConsole::stored("mode").toInt(), 4);
        QCOMPARE(wnd->m_txbStat->verticalScrollBar()->value(), 0);
        // And back.
        QTest::mouseClick(wnd->m_btnMode, Qt::LeftButton);
        QCOMPARE(StatisticsConsole::shownTitles(wnd->m_txbStat), (QList<int>{0, 9, 10}));
        QCOMPARE(StatisticsConsole::stored("mode").toInt(), 0);
        QVERIFY(s.changes().isEmpty());
    }

    // ---- Selection and order ----

    void titleClickSelects()
    {
        StatisticWnd *wnd = s.openLoaded();
        QVERIFY(wnd);
        StatisticTextBrowser *b = wnd->m_txbStat;
        QVERIFY(StatisticsConsole::clickTitle(b, 9));
        QCOMPARE(b->selectedStatistic(), 9);
        // A selected title is drawn white on #000080. Its link target is the bare section number,
        // and the anchor name is the same number with a "b" in front.
        QVERIFY(page(wnd).contains(QStringLiteral("<tr><td colspan=2 bgcolor=#000080><b><a name=\"b9\" href=\"9\">"
                                                  "<font color=#ffffff>Antivirus statistics</font>")));
        // Exactly one title may carry the selection colour.
        QCOMPARE(page(wnd).count(QStringLiteral("bgcolor=#000080")), 1);
        arrows(wnd, true, true);
        // Titles are links, but a click must not navigate: if the source became "9", the browser
        // would leave the report.
        QCOMPARE(b->source(), QUrl(QStringLiteral("stat")));
        QVERIFY(StatisticsConsole::clickTitle(b, 0));
        QCOMPARE(b->selectedStatistic(), 0);
        // Section 0 is the first one shown, so only Down is possible; section 10 below is the
        // last, so only Up is.
        arrows(wnd, false, true);
        QVERIFY(StatisticsConsole::clickTitle(b, 10));
        arrows(wnd, true, false);
        // The selected title again deselects.
        QVERIFY(StatisticsConsole::clickTitle(b, 10));
        QCOMPARE(b->selectedStatistic(), -1);
        QVERIFY(!page(wnd).contains(QStringLiteral("#000080")));
        arrows(wnd, false, false);
        QCOMPARE(b->source(), QUrl(QStringLiteral("stat")));
    }

    void onlyShownSectionSelectedDisablesBoth()
    {
        // The settings must be written before the window opens. "disp" holds a four-digit count
        // followed by four-digit section numbers: "00010012" is one section, number 12.
        kont()->saveReg(QStringLiteral("/Statistics/ver"), 1);
        kont()->saveReg(QStringLiteral("/Statistics/mode"), 4);
        kont()->saveReg(QStringLiteral("/Statistics/disp"), QStringLiteral("00010012"));
        StatisticWnd *wnd = s.openLoaded();
        QVERIFY(wnd);
        QCOMPARE(StatisticsConsole::shownTitles(wnd->m_txbStat), QList<int>{12});
        QVERIFY(StatisticsConsole::clickTitle(wnd->m_txbStat, 12));
        QCOMPARE(wnd->m_txbStat->selectedStatistic(), 12);
        // The section is selected but is both first and last, so neither arrow has a neighbour to
        // move past.
        arrows(wnd, false, false);
    }

    void upAndDownReorder()
    {
        StatisticWnd *wnd = s.openLoaded();
        QVERIFY(wnd);
        StatisticTextBrowser *b = wnd->m_txbStat;
        QVERIFY(StatisticsConsole::clickTitle(b, 9));
        // Created after the click on the title, so that selection is not counted and the sizes
        // below cover the moves alone.
        QSignalSpy changed(b, &StatisticTextBrowser::signalStatisticSelectionChanged);
        QTest::mouseClick(wnd->m_btnUp, Qt::LeftButton);
        QCOMPARE(StatisticsConsole::shownTitles(b), (QList<int>{9, 0, 10}));
        QCOMPARE(changed.size(), 1);
        arrows(wnd, false, true);
        // The expected value is the count 21 followed by all sections, hidden ones included. Up
        // exchanged 9 with 0, the nearest shown section above it, and the hidden 1 to 8 kept their
        // places: 9, 1 to 8, 0, 10 to 20.
        QString ordb = QStringLiteral("00210009");
        for (int i = 1; i <= 8; ++i)
            ordb += QString::asprintf("%04d", i);
        ordb += QStringLiteral("0000");
        for (int i = 10; i <= 20; ++i)
            ordb += QString::asprintf("%04d", i);
        QCOMPARE(StatisticsConsole::stored("ordb").toString(), ordb);
        // Moving a section in basic mode writes "ordb" alone and leaves "orda" unset.
        QVERIFY(!StatisticsConsole::stored("orda").isValid());
        // Up on the top section changes nothing and painting goes on.
        b->slotUp();
        QCOMPARE(StatisticsConsole::shownTitles(b), (QList<int>{9, 0, 10}));
        QCOMPARE(changed.size(), 1);
        // If the call returned with updates still switched off, the report and its scroll bar
        // would stop repainting.
        QVERIFY(b->viewport()->updatesEnabled());
        QVERIFY(b->verticalScrollBar()->updatesEnabled());
        // Down twice: to the bottom.
        QTest::mouseClick(wnd->m_btnDown, Qt::LeftButton);
        // From 9, 0, 10 the first click gives 0, 9, 10 and this one gives 0, 10, 9.
        QTest::mouseClick(wnd->m_btnDown, Qt::LeftButton);
        QCOMPARE(StatisticsConsole::shownTitles(b), (QList<int>{0, 10, 9}));
        arrows(wnd, true, false);
        // The order is the basic mode's own: advanced mode keeps 0 to 20.
        QTest::mouseClick(wnd->m_btnMode, Qt::LeftButton);
        QCOMPARE(StatisticsConsole::shownTitles(b).mid(0, 3), (QList<int>{0, 1, 2}));
        // Switching the mode also drops the selection, which turns both arrows off.
        QCOMPARE(b->selectedStatistic(), -1);
        arrows(wnd, false, false);
    }

    void arrowsFollowEverySectionShownOrHidden()
    {
        StatisticWnd *wnd = s.openLoaded();
        QVERIFY(wnd);
        StatisticTextBrowser *b = wnd->m_txbStat;
        QTest::mouseClick(wnd->m_btnMode, Qt::LeftButton);
        QVERIFY(StatisticsConsole::clickTitle(b, 19));
        arrows(wnd, true, true);
        const auto toggle = [&](int section) { toggleSection(b, section); };
        // 20 hidden: 19 is the last section shown.
        toggle(20);
        QCOMPARE(b->selectedStatistic(), 19);
        arrows(wnd, true, false);
        // Down is disabled now, so this click must have no effect and 19 stays last.
        QTest::mouseClick(wnd->m_btnDown, Qt::LeftButton);
        QCOMPARE(StatisticsConsole::shownTitles(b).last(), 19);
        // Shown again: Down moves 19 below it.
        toggle(20);
        arrows(wnd, true, true);
        QTest::mouseClick(wnd->m_btnDown, Qt::LeftButton);
        // All 21 sections are shown again, so mid(19) returns the last two places.
        QCOMPARE(StatisticsConsole::shownTitles(b).mid(19), (QList<int>{20, 19}));
        arrows(wnd, true, false);
        // Every section above hidden: Up goes too.
        for (int section = 0; section < 19; ++section)
            toggle(section);
        // Section 20 has stood above 19 since the last Down, so Up stays enabled until 20 is
        // hidden as well.
        QCOMPARE(StatisticsConsole::shownTitles(b), (QList<int>{20, 19}));
        arrows(wnd, true, false);
        toggle(20);
        arrows(wnd, false, false);
    }

    // ---- Context menu ----

    void basicMenuHasNoSections()
    {
        StatisticWnd *wnd = s.openLoaded();
        QVERIFY(wnd);
        popup(wnd->m_txbStat);
        // The whole list is compared, so a section entry appearing in basic mode would fail here.
        QCOMPARE(s.popupEntries, (QStringList{"&Refresh", "Switch to &Advanced Mode"}));
    }

    void menuShowsAndHidesSections()
    {
        StatisticWnd *wnd = s.openLoaded();
        QVERIFY(wnd);
        StatisticTextBrowser *b = wnd->m_txbStat;
        QTest::mouseClick(wnd->m_btnMode, Qt::LeftButton);
        QVERIFY(StatisticsConsole::clickTitle(b, 12));
        QSignalSpy changed(b, &StatisticTextBrowser::signalStatisticSelectionChanged);
        auto hide = [&](int section) { toggleSection(b, section); };
        // Hiding another section tells the window too (the arrows follow).
        hide(3);
        // The spy's count adds up over the test: one signal for hiding 3, which was not selected,
        // and a second for hiding 12.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(s.popupEntries.mid(0, 3), (QStringList{"&Refresh", "Switch to &Basic Mode", QString()}));
        QVERIFY(!StatisticsConsole::shownTitles(b).contains(3));
        // Hiding the selected one clears the selection and tells the window.
        hide(12);
        QCOMPARE(changed.size(), 2);
        QCOMPARE(b->selectedStatistic(), -1);
        arrows(wnd, false, false);
        QList<int> rest;
        for (int i = 0; i < 21; ++i)
            if (i != 3 && i != 12)
                rest << i;
        QCOMPARE(StatisticsConsole::shownTitles(b), rest);
        // Two of the 21 sections are hidden, so the count in front is 19, followed by the
        // remaining numbers in display order.
        QString disp = QStringLiteral("0019");
        for (int i : rest)
            disp += QString::asprintf("%04d", i);
        QCOMPARE(StatisticsConsole::stored("disp").toString(), disp);
        // Shown again through its checked entry.
        s.popupChoice = [](QMenu *menu) {
            // The entry of a hidden section is unchecked. If 3 were checked, nothing would be
            // chosen, the section would stay hidden and the check after the popup would fail.
            QAction *entry = StatisticsConsole::sectionEntry(menu, 3);
            return entry && !entry->isChecked() ? entry : nullptr;
        };
        popup(b);
        QVERIFY(StatisticsConsole::shownTitles(b).contains(3));
    }

    void hidingEverySectionIsRemembered()
    {
        StatisticWnd *wnd = s.openLoaded();
        QVERIFY(wnd);
        StatisticTextBrowser *b = wnd->m_txbStat;
        QTest::mouseClick(wnd->m_btnMode, Qt::LeftButton);
        for (int section = 0; section < 21; ++section) {
            s.popupChoice = [section](QMenu *menu) { return StatisticsConsole::sectionEntry(menu, section); };
            popup(b);
        }
        // A count of zero with no numbers after it. This stored value has to be told apart from no
        // value at all, or the next start would show sections again.
        QCOMPARE(StatisticsConsole::stored("disp").toString(), QStringLiteral("0000"));
        QCOMPARE(b->toPlainText().trimmed(), QString());
        // After a restart of the console.
        s.cleanup();
        // Only the stored settings link the two consoles, so the reopened window must take its
        // mode and its empty selection from them.
        s.init();
        StatisticWnd *again = s.openLoaded();
        QVERIFY(again);
        QVERIFY(again->m_txbStat->isAdvancedMode());
        QCOMPARE(again->m_txbStat->visibleStatistics(), QList<int>{});
        QCOMPARE(again->m_txbStat->toPlainText().trimmed(), QString());
    }

    void menuRefreshReloads()
    {
        StatisticWnd *wnd = s.openLoaded();
        QVERIFY(wnd);
        // The first menu entry is Refresh, as basicMenuHasNoSections() checks.
        s.popupChoice = [](QMenu *menu) { return menu->actions().value(0); };
        popup(wnd->m_txbStat);
        // Three selects from opening plus three from the reload make six.
        QVERIFY(waitUntil([this] { return s.sent().size() == 6; }));
        QCOMPARE(s.sent().mid(3), loadSelects());
    }

    // ---- Refresh ----

    void refreshShowsChangedCounters()
    {
        StatisticWnd *wnd = s.openLoaded();
        QVERIFY(wnd);
        QTest::mouseClick(wnd->m_btnMode, Qt::LeftButton);
        // Figures are shown with a space between groups of three digits. The number must be absent
        // first, or finding it later would not prove a reload.
        QVERIFY(!page(wnd).contains(QStringLiteral("9 876 543")));
        QVERIFY(s.sim->engine().updateRows(QStringLiteral("Stats"),
                                            {{QStringLiteral("SMTPConnections"), QStringLiteral("9876543")}}));
        // m_btnEdit is the button that reloads the report in this window.
        QTest::mouseClick(wnd->m_btnEdit, Qt::LeftButton);
        QVERIFY(waitUntil([wnd] { return page(wnd).contains(QStringLiteral("9 876 543")); }));
        QCOMPARE(s.sent().mid(3), loadSelects());
        QVERIFY(wnd->m_txbStat->toPlainText().contains(QStringLiteral("9 876 543")));
        QVERIFY(s.changes().isEmpty());
    }

    void storageTotalZero()
    {
        // With a total of zero no share can be computed by division. Both parts are shown as 0%,
        // so the free part is not the rest up to 100%.
        QVERIFY(s.sim->setInfo(QStringLiteral("StorageTotal"), QStringLiteral("0")));
        QVERIFY(s.sim->setInfo(QStringLiteral("StorageOccupied"), QStringLiteral("0")));
        StatisticWnd *wnd = s.openLoaded();
        QVERIFY(wnd);
        const QString text = page(wnd);
        QVERIFY(text.contains(QStringLiteral("<img src=\"markoccup\">0% - Storage Occupied")));
        QVERIFY(text.contains(QStringLiteral("<img src=\"markfree\">0% - Storage Free")));
    }

    // ---- Save As ----

    void saveAsWritesThePageAndPictures()
    {
        StatisticWnd *wnd = s.openLoaded();
        QVERIFY(wnd);
        QVERIFY(StatisticsConsole::clickTitle(wnd->m_txbStat, 9));
        // Moves section 9 to the top and leaves it selected. The export must then follow the
        // changed order and yet leave out the selection colour, which the checks below rely on.
        QTest::mouseClick(wnd->m_btnUp, Qt::LeftButton);
        QTemporaryDir dir;
        // The name has no extension: the page becomes stats.htm and its pictures go to
        // stats_graphs.
        s.saveName = dir.filePath(QStringLiteral("stats"));
        QTest::mouseClick(wnd->m_btnSaveAs, Qt::LeftButton);
        QCOMPARE(s.saveDialogFilter, QStringLiteral("Web pages (*.htm)"));
        QCOMPARE(s.boxes(), 0);
        QFile file(dir.filePath(QStringLiteral("stats.htm")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        // The first title in the file is section 9, drawn with the plain title background although
        // it is selected on screen.
        QVERIFY(text.startsWith(QStringLiteral(
            "<html>\n<head>\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\n"
            "<title>Vardo Postbay Statistics</title>\n</head>\n<body>\n"
            "<table border=1 cellspacing=0 width = 530>\n<tr><td colspan=2 bgcolor=#dddddd><b><font color=#000000>"
            "Antivirus statistics</font></b></td></tr>")));
        QVERIFY(text.endsWith(QStringLiteral("</table>\n</body>\n</html>")));
        QVERIFY(!text.contains(QStringLiteral("#000080")));
        QVERIFY(!text.contains(QStringLiteral("<a ")));
        // The sections in display order: 9, 0, 10.
        const qsizetype nine = text.indexOf(QStringLiteral("Antivirus statistics"));
        const qsizetype zero = text.indexOf(QStringLiteral(">Storage Occupied</font>"));
        const qsizetype ten = text.indexOf(QStringLiteral("Spam filter statistics"));
        // A title that is not found gives -1. A missing second or third title then breaks the
        // chain, and the first was already checked by startsWith() above.
        QVERIFY(nine < zero && zero < ten);
        // Three pies and eight marks, every picture the page names exists.
        const QStringList pictures = QDir(dir.filePath(QStringLiteral("stats_graphs"))).entryList(QDir::Files);
        QCOMPARE(pictures.size(), 11);
        const QRegularExpression img(QStringLiteral("<img border=0 src=\"([^\"]+)\">"));
        int refs = 0;
        // The page names its pictures relative to its own folder and percent-encoded, so each name
        // is decoded and joined to that folder before the file is looked up.
        for (auto it = img.globalMatch(text); it.hasNext(); ++refs)
            QVERIFY(QFile::exists(dir.filePath(QUrl::fromPercentEncoding(it.next().captured(1).toUtf8()))));
        QCOMPARE(refs, 11);
        QCOMPARE(StatisticsConsole::stored("filedlg").toString(), dir.path());
        // The dialog opens in the remembered folder next time; saving again
        // (the page replaced when asked) replaces the pictures.
        QFile::remove(dir.filePath(QStringLiteral("stats_graphs/markfree.png")));
        // The typed name still has no extension, so the export itself finds stats.htm in place and
        // asks. Without this answer the second save could not be expected to go through.
        s.boxAnswers = {QMessageBox::Yes};
        QTest::mouseClick(wnd->m_btnSaveAs, Qt::LeftButton);
        QCOMPARE(s.boxes(), 1);
        QCOMPARE(s.saveDialogStart, dir.path());
        // This picture was deleted before the second save, so its return shows that the pictures
        // are written anew.
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("stats_graphs/markfree.png"))));
    }

    void saveAsNames_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::newRow("no extension") << "x" << "x.htm";
        // Only .htm counts as the extension, so .html gets it added. The next row shows that case
        // is ignored and the typed spelling is kept.
        QTest::newRow(".html") << "x.html" << "x.html.htm";
        QTest::newRow(".HTM kept") << "x.HTM" << "x.HTM";
        QTest::newRow("several dots") << "a.b.htm" << "a.b.htm";
    }
    void saveAsNames()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        StatisticWnd *wnd = s.openLoaded();
        QVERIFY(wnd);
        QTemporaryDir dir;
        s.saveName = dir.filePath(chosen);
        wnd->m_txbStat->slotSaveAs();
        QVERIFY(QFile::exists(dir.filePath(written)));
        // QDir::Files leaves out the picture folder, so the page must be the only plain file,
        // under exactly this name.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{written});
        // Only the last extension is cut for the folder name: a.b.htm gives a.b_graphs, not
        // a_graphs.
        if (chosen == QLatin1String("a.b.htm"))
            QVERIFY(QFile::exists(dir.filePath(QStringLiteral("a.b_graphs/storagechart.png"))));
    }

    // The name the dialog asked about is the one typed; the page written
    // has .htm added.
    void saveAsAsksBeforeReplacingAnotherPage_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("extension added, No") << "stats" << true << int(QMessageBox::No) << false;
        QTest::newRow("extension added, Yes") << "stats" << true << int(QMessageBox::Yes) << true;
        QTest::newRow("extension added, Escape") << "stats" << true << int(QMessageBox::Cancel) << false;
        // The name typed already is the final one, so the export raises no question of its own.
        // The 0 means that no answer is prepared.
        QTest::newRow("the name the dialog asked about") << "stats.htm" << false << 0 << true;
    }
    void saveAsAsksBeforeReplacingAnotherPage()
    {
        QFETCH(QString, typed);
        QFETCH(bool, asked);
        QFETCH(int, answer);
        QFETCH(bool, replaced);
        StatisticWnd *wnd = s.openLoaded();
        QVERIFY(wnd);
        QTemporaryDir dir;
        const QString page = dir.filePath(QStringLiteral("stats.htm"));
        const QByteArray own("<html>the administrator's own page</html>");
        {
            QFile file(page);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(own);
        }
        s.saveName = dir.filePath(typed);
        if (answer)
            s.boxAnswers = {QMessageBox::StandardButton(answer)};
        wnd->m_txbStat->slotSaveAs();
        QFile file(page);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray now = file.readAll();
        // The file exists in either case, so replacement is judged by its content.
        QCOMPARE(now != own, replaced);
        QCOMPARE(s.boxes(), asked ? 1 : 0);
        if (asked) {
            const UtDialogRequest &question = s.seam->requests.last();
            QCOMPARE(question.icon, QMessageBox::Question);
            QCOMPARE(question.buttons, QMessageBox::Yes | QMessageBox::No);
            QCOMPARE(question.defaultButton, QMessageBox::No);
            QCOMPARE(question.text, QStringLiteral("<nobr>The file '%1' already exists.<br>Do you want to replace "
                                                   "it?</nobr>")
                                        .arg(page));
        }
        // No pictures for a page not written.
        QCOMPARE(QFile::exists(dir.filePath(QStringLiteral("stats_graphs"))), replaced);
        // Saving again asks again.
        if (asked && !replaced) {
            // A refusal is not remembered: the same name asks once more, which brings the count of
            // boxes to two, and Yes now replaces the page.
            s.boxAnswers = {QMessageBox::Yes};
            wnd->m_txbStat->slotSaveAs();
            QCOMPARE(s.boxes(), 2);
            QFile again(page);
            QVERIFY(again.open(QIODevice::ReadOnly));
            QVERIFY(again.readAll().startsWith("<html>\n<head>"));
        }
    }

    void saveAsIntoAMissingFolderIsRefused()
    {
        StatisticWnd *wnd = s.openLoaded();
        QVERIFY(wnd);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("missing"));
        s.saveName = folder + QStringLiteral("/report");
        wnd->m_txbStat->slotSaveAs();
        QCOMPARE(s.boxTexts(),
                 QStringList{QStringLiteral("Cannot open file '%1/report.htm' for writing").arg(folder)});
        QVERIFY(!QFileInfo::exists(folder));
        // The chosen folder is remembered even though the save failed.
        QCOMPARE(StatisticsConsole::stored("filedlg").toString(), folder);
        // Once the folder is there, the page and its side folder go in.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("missing")));
        wnd->m_txbStat->slotSaveAs();
        // The count is still the one from the failed save, so the second save showed no box.
        QCOMPARE(s.boxes(), 1);
        QVERIFY(QFile::exists(folder + QStringLiteral("/report.htm")));
        QVERIFY(QFile::exists(folder + QStringLiteral("/report_graphs/storagechart.png")));
    }

    void twoPagesKeepTheirOwnPictures()
    {
        StatisticWnd *wnd = s.openLoaded();
        QVERIFY(wnd);
        QTemporaryDir dir;
        // Returns an empty array when the picture cannot be opened, so callers check for that
        // first; two missing pictures would otherwise compare as equal.
        const auto picture = [&](const char *folder) {
            QFile file(dir.filePath(QLatin1String(folder) + QStringLiteral("/avirchart.png")));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        s.saveName = dir.filePath(QStringLiteral("stats.jan.htm"));
        wnd->m_txbStat->slotSaveAs();
        const QByteArray january = picture("stats.jan_graphs");
        QVERIFY(!january.isEmpty());
        // February's figures differ; its page gets its own pictures.
        QVERIFY(s.sim->engine().updateRows(QStringLiteral("Stats"),
                                            {{QStringLiteral("mtaAntivirChecked"), QStringLiteral("1000")},
                                             {QStringLiteral("mtaAntivirVirusFound"), QStringLiteral("900")}}));
        QTest::mouseClick(wnd->m_btnEdit, Qt::LeftButton);
        // 900 of 1000 checked is 90%. Waiting for this text ensures that the February page is
        // saved from the new figures.
        QVERIFY(waitUntil([wnd] { return page(wnd).contains(QStringLiteral("90% - Viruses found")); }));
        s.saveName = dir.filePath(QStringLiteral("stats.feb.htm"));
        wnd->m_txbStat->slotSaveAs();
        QCOMPARE(s.boxes(), 0);
        const QByteArray february = picture("stats.feb_graphs");
        QVERIFY(!february.isEmpty());
        QVERIFY(february != january);
        // The second export must leave the first page's picture byte for byte as it was.
        QCOMPARE(picture("stats.jan_graphs"), january);
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("stats_graphs"))));
        QFile feb(dir.filePath(QStringLiteral("stats.feb.htm")));
        QVERIFY(feb.open(QIODevice::ReadOnly));
        QVERIFY(feb.readAll().contains("src=\"stats.feb_graphs/avirchart.png\""));
    }

    // A path is text, not markup, in the export's warnings.
    void exportWarningsShowThePathAsText_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("blocked");
        QTest::addColumn<QString>("box");
        // The slash in "</b>" splits the path too, so the page would lie in folders that do not
        // exist and opening it fails.
        QTest::newRow("page") << "<b>x</b>/report.htm" << QString()
                              << "Cannot open file '%1/<b>x</b>/report.htm' for writing";
        // Here the page can be written, but a plain file already has the name of its picture
        // folder.
        QTest::newRow("pictures") << "<i>r.htm" << "<i>r_graphs"
                                  << "Some chart pictures could not be saved in '%1/<i>r_graphs'.";
    }
    void exportWarningsShowThePathAsText()
    {
        QFETCH(QString, page);
        QFETCH(QString, blocked);
        QFETCH(QString, box);
        StatisticWnd *wnd = s.openLoaded();
        QVERIFY(wnd);
        QTemporaryDir dir;
        if (!blocked.isEmpty())
            QVERIFY(plainFile(dir.filePath(blocked)));
        s.saveName = dir.filePath(page);
        wnd->m_txbStat->slotSaveAs();
        // The expected text is escaped as a whole after the path is filled in, so the tags in the
        // name must reach the box as visible characters.
        QCOMPARE(s.boxTexts(), QStringList{UtDialogs::escape(box.arg(dir.path()))});
    }

    void saveAsCancelledWritesNothing()
    {
        StatisticWnd *wnd = s.openLoaded();
        QVERIFY(wnd);
        wnd->m_txbStat->slotSaveAs();
        // No saveName was set, and the dialog then counts as cancelled. This is neither an error
        // nor a choice of folder, so no box appears and "filedlg" stays unset.
        QCOMPARE(s.boxes(), 0);
        QVERIFY(!StatisticsConsole::stored("filedlg").isValid());
    }

    void saveAsIntoAnUnwritableFolder()
    {
        StatisticWnd *wnd = s.openLoaded();
        QVERIFY(wnd);
        QTemporaryDir dir;
        // A folder below a plain file can be neither made nor written.
        QVERIFY(plainFile(dir.filePath(QStringLiteral("file"))));
        const QString folder = dir.filePath(QStringLiteral("file/sub"));
        s.saveName = folder + QStringLiteral("/report");
        wnd->m_txbStat->slotSaveAs();
        QCOMPARE(s.boxTexts(),
                 QStringList{QStringLiteral("Cannot open file '%1/report.htm' for writing").arg(folder)});
        QCOMPARE(StatisticsConsole::stored("filedlg").toString(), folder);
    }

    void pictureFolderThatCannotBeWrittenIsReported()
    {
        StatisticWnd *wnd = s.openLoaded();
        QVERIFY(wnd);
        QTemporaryDir dir;
        // A plain file where the pictures' folder would go.
        QVERIFY(plainFile(dir.filePath(QStringLiteral("stats_graphs"))));
        s.saveName = dir.filePath(QStringLiteral("stats.htm"));
        wnd->m_txbStat->slotSaveAs();
        // The page is kept even though its pictures could not be saved; the warning concerns the
        // pictures alone.
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("stats.htm"))));
        QCOMPARE(s.boxTexts(), QStringList{QStringLiteral("Some chart pictures could not be saved in '%1'.")
                                               .arg(dir.filePath(QStringLiteral("stats_graphs")))});
    }

    // ---- Reading position ----

    void rebuildKeepsTheScrollPosition()
    {
        StatisticWnd *wnd = s.openLoaded();
        QVERIFY(wnd);
        StatisticTextBrowser *b = wnd->m_txbStat;
        QTest::mouseClick(wnd->m_btnMode, Qt::LeftButton);
        QScrollBar *bar = b->verticalScrollBar();
        // The page must be long enough to scroll, or half the maximum would be hard to tell from
        // the top.
        QVERIFY(bar->maximum() > 200);
        bar->setValue(bar->maximum() / 2);
        const int kept = bar->value();
        // Clicking a title in view keeps the page where it was.
        QList<int> titles = StatisticsConsole::shownTitles(b);
        int inView = -1;
        for (int t : titles) {
            const QRect r = StatisticsConsole::titleRect(b, t);
            // Only a title that lies fully in the viewport will do, because the click below goes
            // to its centre without scrolling first.
            if (b->viewport()->rect().contains(r)) {
                inView = t;
                break;
            }
        }
        QVERIFY(inView != -1);
        const QRect r = StatisticsConsole::titleRect(b, inView);
        QTest::mouseClick(b->viewport(), Qt::LeftButton, {}, r.center() + QPoint(2, 0));
        QCOMPARE(b->selectedStatistic(), inView);
        QCOMPARE(bar->value(), kept);
        // A rebuild for another reason brings the selected title into view.
        bar->setValue(0);
        // At the top the title may still be in view on a tall viewport, and a reload would then
        // prove nothing, so the check runs only when it has scrolled out.
        if (!b->viewport()->rect().contains(StatisticsConsole::titleRect(b, inView))) {
            b->reload();
            // intersects() accepts a title that is only partly in view after the rebuild.
            QVERIFY(b->viewport()->rect().intersects(StatisticsConsole::titleRect(b, inView)));
        }
        // A mode switch starts at the top.
        QTest::mouseClick(wnd->m_btnMode, Qt::LeftButton);
        QCOMPARE(bar->value(), 0);
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// here, after the class. It comes after the namespace is closed because the generated code names
// the class with its namespace.
VARDO_TEST_MAIN(TestStatistics)

} // namespace tst_statistics

#include "tst_statistics.moc"
