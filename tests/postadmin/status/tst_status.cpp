/*
 * Opens the console's status sections against a simulated server and checks both what the lists
 * show and which statements reached the server. The StatusConsole held by the test class is shared
 * by all tests, with its init and cleanup run around each one. Opening a section already does its
 * first load, so table rows and stored choices are set up before it, while faults and delays are
 * placed just before the load they should hit. After that a test refreshes by button, popup or
 * tick, waits until the load has ended, and compares rows, boxes, timer state and the recorded
 * statements. Statements are compared as whole lists in order, so one load too many fails as
 * surely as one missing.
 */
#include "TestMain.h"

#include "ActiveConnectionsGeneralItem.h"
#include "ActiveConnectionsWebItem.h"
#include "ListLookup.h"
#include "StatusConsole.h"
#include "UtDialogs.h"
#include "UtGlobals.h"
#include "UtKontainer.h"
#include "VListView.h"
#include "tinydb_defs.h"

#include <QAction>
#include <QDateTime>
#include <QHeaderView>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_status {

using Page = StatusFormList<TStatusFormList>;

// These texts are compared whole with what the server recorded, so letter case and spelling count.
const QString connectionsSelect = QStringLiteral("select show_connections()");
const QString sessionsSelect = QStringLiteral("select showWebSessions()");
const QString faxCallsSelect = QStringLiteral("select FAX:GetCurrentCalls()");
const QString xsanSelect = QStringLiteral("select ShowClusterStatus()");

// The texts of one column of every row, in list order.
QStringList columnTexts(const QTreeWidget *list, int column)
{
    // Only top-level rows are read. After sortByColumn the index follows the sorted order, so the
    // result also shows how the list was sorted.
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(column);
    return out;
}

// Only the address and the seconds vary between the rows the tests insert; the other cells are
// fixed. Numbers go in as text, like the rest of the row.
SimTable::Row connectionRow(const QString &from, qint64 time = 1)
{
    return {{QStringLiteral("Protocol"), QStringLiteral("SMTP")},
            {QStringLiteral("Secure"), QStringLiteral("0")},
            {QStringLiteral("Time"), QString::number(time)},
            {QStringLiteral("From"), from},
            {QStringLiteral("User"), QString()},
            {QStringLiteral("Info"), QString()}};
}

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus "_data". The two helpers stay outside the slots section so that they are not taken for
// tests. QVERIFY and QCOMPARE leave the test function at once on failure, which matters wherever a
// test has changed something it must put back.
class TestStatus : public QObject
{
    Q_OBJECT

    StatusConsole s;

    // Refreshes through the list's own button and waits for the rows.
    static bool clickRefresh(Page *list)
    {
        // A real click, not a call of the slot: a disabled button ignores it, so this also depends
        // on the button being usable.
        QTest::mouseClick(list->m_btnRefresh, Qt::LeftButton);
        return StatusConsole::loaded(list);
    }
    static bool tick(Page *list)
    {
        // Calls the tick directly instead of waiting seconds for the timer. The result tells
        // whether the load ended, not whether it succeeded: it also holds after a failed load.
        list->autoRefreshTick();
        return StatusConsole::loaded(list);
    }

private slots:
    void initTestCase()
    {
        // The expiry tests rely on short dates with the month first. In this locale the text for 1
        // December 2026 sorts after the one for 2 January 2027, which another locale need not
        // give.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY(s.start());
    }
    void cleanupTestCase() { s.sim.reset(); }
    void init() { s.init(); }
    void cleanup() { s.cleanup(); }

    // ---- The sections and their rows ----

    void connectionsShowTheirRowsOnTwoTabs()
    {
        ActiveConnectionsWnd *wnd = s.openConnections();
        QVERIFY(wnd);
        QVERIFY(!wnd->showWidgetBottom());
        QCOMPARE(wnd->m_tab->tabText(0), QStringLiteral("Active Connections"));
        QCOMPARE(wnd->m_tab->tabText(1), QStringLiteral("Active Webmail Sessions"));
        // Only the first tab has loaded. The sessions statement must not go out before its tab is
        // shown.
        QCOMPARE(s.sent(), QStringList{connectionsSelect});
        VListView *list = wnd->connectionsPage()->m_list;
        QCOMPARE(columnTexts(list, 0).size(), 4);
        QTreeWidgetItem *imap = ListLookup::item(list, QStringLiteral("IMAP"));
        QVERIFY(imap);
        QVERIFY(!imap->icon(0).isNull());
        const int secure = ListLookup::column(list, QStringLiteral("Secure"));
        const int time = ListLookup::column(list, QStringLiteral("Time"));
        const int from = ListLookup::column(list, QStringLiteral("From"));
        QCOMPARE(imap->text(secure), QStringLiteral("Yes"));
        QCOMPARE(imap->text(time), QStringLiteral("01:02:05"));
        QCOMPARE(imap->text(from), QStringLiteral("192.0.2.45:51234"));
        // Both values of the secure flag are covered: the IMAP row above shows "Yes", this one
        // "No".
        QCOMPARE(ListLookup::item(list, QStringLiteral("SMTP"))->text(secure), QStringLiteral("No"));
        QVERIFY(list->selectedItems().isEmpty());
        // Only Refresh is offered under the list.
        QVERIFY(wnd->connectionsPage()->m_btnRefresh->isVisible());
        QVERIFY(!wnd->connectionsPage()->m_btnAdd->isVisible());
        QVERIFY(!wnd->connectionsPage()->m_btnEdit->isVisible());
        QVERIFY(!wnd->connectionsPage()->m_btnRemove->isVisible());

        QVERIFY(StatusConsole::showSessions(wnd));
        VListView *sessions = wnd->sessionsPage()->m_list;
        QTreeWidgetItem *session = sessions->topLevelItem(0);
        QVERIFY(session);
        QVERIFY(!session->icon(0).isNull());
        QCOMPARE(session->text(ListLookup::column(sessions, QStringLiteral("Client Address"))),
                 QStringLiteral("203.0.113.20"));
        // 09:30 UTC is 10:30 in Berlin.
        QCOMPARE(session->text(ListLookup::column(sessions, QStringLiteral("Expires"))),
                 QLocale().toString(QDateTime(QDate(2027, 1, 15), QTime(10, 30)), QLocale::ShortFormat));
        // Back and forth again: each tab loaded once.
        wnd->m_tab->setCurrentIndex(0);
        wnd->m_tab->setCurrentIndex(1);
        // Gives a load queued by the tab changes the chance to run, so that a surplus one would
        // show up in the statements compared next.
        QCoreApplication::processEvents();
        QCOMPARE(s.sent(), (QStringList{connectionsSelect, sessionsSelect}));
        QCOMPARE(s.writes(), QStringList());
    }

    void faxCallsKeepTheServersOrderAndColours()
    {
        auto *wnd = s.open<FaxServerCallsWnd>(StatusConsole::faxCallsId);
        QVERIFY(wnd);
        QVERIFY(!wnd->showWidgetBottom());
        QCOMPARE(s.sent(), QStringList{faxCallsSelect});
        VListView *list = wnd->m_list;
        // This order is neither ascending nor descending, so a list that sorted its rows would
        // fail here.
        QCOMPARE(columnTexts(list, 0), (QStringList{"Outgoing", "Incoming", "Outgoing"}));
        const QList<Qt::GlobalColor> colours{Qt::darkBlue, Qt::darkGreen, Qt::darkBlue};
        for (int i = 0; i < 3; ++i) {
            QTreeWidgetItem *row = list->topLevelItem(i);
            QVERIFY(!row->icon(0).isNull());
            // The colour belongs to the whole row, so each cell is checked and not just the
            // direction.
            for (int column = 0; column < list->columnCount(); ++column)
                QCOMPARE(row->foreground(column).color(), QColor(colours.at(i)));
        }
        // Shown exactly as sent.
        const int status = ListLookup::column(list, QStringLiteral("Status"));
        QCOMPARE(columnTexts(list, status), (QStringList{"Sending page 2 of 3", "Receiving page 1", "Dialing"}));
        // The third call is still dialing and has no connection time; its cell stays empty and
        // does not show a zero time.
        QCOMPARE(columnTexts(list, ListLookup::column(list, QStringLiteral("Connected at"))),
                 (QStringList{"10:02:11", "10:03:02", ""}));
        QCOMPARE(columnTexts(list, ListLookup::column(list, QStringLiteral("Call time"))),
                 (QStringList{"00:01:35", "00:00:44", "00:00:05"}));
        // No header click sorts.
        const QStringList callers = columnTexts(list, 1);
        // Clicks each header section in turn, 5 pixels right of its left edge in viewport
        // coordinates. The callers are compared after each click, so a single sortable column is
        // enough to fail.
        for (int column = 0; column < list->columnCount(); ++column) {
            QTest::mouseClick(list->header()->viewport(), Qt::LeftButton, {},
                              QPoint(list->header()->sectionViewportPosition(column) + 5, 5));
            QCOMPARE(columnTexts(list, 1), callers);
        }
    }

    void faxCallOfAnotherDirectionHasNoTextAndNoColour()
    {
        // The table is changed before the section opens, because opening it does the load that is
        // checked.
        QVERIFY(s.sim->engine().clearTable(QStringLiteral("StatusFaxCall")));
        // Direction 3 is neither of the two directions that have a text. The columns not named
        // here are left out of the row.
        QVERIFY(s.sim->engine().insertRow(QStringLiteral("StatusFaxCall"),
                                          {{QStringLiteral("direction"), QStringLiteral("3")},
                                           {QStringLiteral("Caller"), QStringLiteral("+1 555 0100")}}));
        auto *wnd = s.open<FaxServerCallsWnd>(StatusConsole::faxCallsId);
        QVERIFY(wnd);
        QTreeWidgetItem *row = wnd->m_list->topLevelItem(0);
        QVERIFY(row);
        QCOMPARE(row->text(0), QString());
        QVERIFY(!row->icon(0).isNull());
        // An invalid QVariant means that no colour was set at all, which differs from a cell
        // explicitly painted in the default colour.
        QCOMPARE(row->data(1, Qt::ForegroundRole), QVariant());
    }

    void emptyFaxResultShowsEveryHeader()
    {
        // With no rows in the result, the headers cannot depend on a first row; all six must still
        // appear in their order.
        QVERIFY(s.sim->engine().clearTable(QStringLiteral("StatusFaxCall")));
        auto *wnd = s.open<FaxServerCallsWnd>(StatusConsole::faxCallsId);
        QVERIFY(wnd);
        QCOMPARE(wnd->m_list->topLevelItemCount(), 0);
        QStringList headers;
        for (int i = 0; i < wnd->m_list->columnCount(); ++i)
            headers << wnd->m_list->headerItem()->text(i);
        QCOMPARE(headers,
                 (QStringList{"Direction", "Caller", "Callee", "Status", "Connected at", "Call time"}));
    }

    void xsanShowsTheMembers()
    {
        auto *wnd = s.open<XsanStatusWnd>(StatusConsole::xsanId);
        QVERIFY(wnd);
        QVERIFY(!wnd->showWidgetBottom());
        QCOMPARE(s.sent(), QStringList{xsanSelect});
        VListView *list = wnd->m_list;
        // Rows are found by their text and not by position, so this test does not depend on the
        // order of the members.
        QTreeWidgetItem *controller = ListLookup::item(list, QStringLiteral("192.0.2.10"));
        QVERIFY(controller);
        QVERIFY(!controller->icon(0).isNull());
        QCOMPARE(controller->text(1), QStringLiteral("Controller"));
        QCOMPARE(controller->text(2), QStringLiteral("High"));
        QCOMPARE(controller->text(3), QStringLiteral("42"));
        QCOMPARE(ListLookup::item(list, QStringLiteral("192.0.2.12"))->text(2), QStringLiteral("Low"));
    }

    // Values outside the tables show as sent; "Opened Folders" sorts by
    // number, "Failover Priority" by its texts.
    void xsanValuesAndSorting()
    {
        s.sim->engine().setClusterMembers({{QStringLiteral("192.0.2.20"), 7, 5, 10},
                                           {QStringLiteral("192.0.2.21"), 0, 1, 9},
                                           {QStringLiteral("192.0.2.22"), 1, 0, 100}});
        auto *wnd = s.open<XsanStatusWnd>(StatusConsole::xsanId);
        QVERIFY(wnd);
        VListView *list = wnd->m_list;
        QTreeWidgetItem *odd = ListLookup::item(list, QStringLiteral("192.0.2.20"));
        QVERIFY(odd);
        QCOMPARE(odd->text(1), QStringLiteral("7"));
        QCOMPARE(odd->text(2), QStringLiteral("5"));
        QCOMPARE(ListLookup::item(list, QStringLiteral("192.0.2.21"))->text(1), QStringLiteral("None"));
        // Sorted as text the column would read 10, 100, 9; the expected 9, 10, 100 needs a
        // comparison by number.
        list->sortByColumn(3, Qt::AscendingOrder);
        QCOMPARE(columnTexts(list, 3), (QStringList{"9", "10", "100"}));
        // Here the shown texts decide and not the values behind them: the unknown "5" comes before
        // "High" and "Medium" because digits sort before letters.
        list->sortByColumn(2, Qt::AscendingOrder);
        QCOMPARE(columnTexts(list, 2), (QStringList{"5", "High", "Medium"}));
    }

    // ---- Sorting and texts of the connection rows ----

    void fromSortsByAddressThenPort()
    {
        QVERIFY(s.sim->engine().clearTable(QStringLiteral("StatusConnection")));
        for (const char *from : {"10.0.0.10:25", "::1", "10.0.0.9:110", "10.0.0.9:25", "10.0.0.9", "255.255.255.255"})
            QVERIFY(s.sim->engine().insertRow(QStringLiteral("StatusConnection"), connectionRow(QLatin1String(from))));
        ActiveConnectionsWnd *wnd = s.openConnections();
        QVERIFY(wnd);
        VListView *list = wnd->connectionsPage()->m_list;
        const int from = ListLookup::column(list, QStringLiteral("From"));
        list->sortByColumn(from, Qt::AscendingOrder);
        // A text that is no address sorts with the highest one.
        const QStringList sorted = columnTexts(list, from);
        // The address decides first, part by part as numbers, so .9 comes before .10. Equal
        // addresses are ordered by port: none, then 25, then 110.
        QCOMPARE(sorted.mid(0, 4), (QStringList{"10.0.0.9", "10.0.0.9:25", "10.0.0.9:110", "10.0.0.10:25"}));
        // These two compare as equal, so their order between themselves is left open and both are
        // accepted.
        QVERIFY(sorted.mid(4) == (QStringList{"255.255.255.255", "::1"})
                || sorted.mid(4) == (QStringList{"::1", "255.255.255.255"}));
    }

    // Each row gives the sign expected for a against b. The test also runs it the other way round,
    // so the reversed pairs need no rows of their own.
    void ipAddressComparison_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("result");
        QTest::newRow("numeric, not text") << "10.0.0.9:25" << "10.0.0.10:25" << -1;
        // As text "110" would come before "25"; by number 110 is the greater port, hence 1.
        QTest::newRow("then the port") << "10.0.0.9:110" << "10.0.0.9:25" << 1;
        QTest::newRow("no port first") << "10.0.0.9" << "10.0.0.9:1" << -1;
        // A missing port counts as 0, so these two are equal although their texts differ.
        QTest::newRow("port 0 is none") << "10.0.0.9:0" << "10.0.0.9" << 0;
        QTest::newRow("bad port is 0") << "10.0.0.9:x" << "10.0.0.9" << 0;
        QTest::newRow("no address is the highest") << "::1" << "255.255.255.255" << 0;
        QTest::newRow("after every address") << "255.255.255.254" << "::1" << -1;
        // An empty text is no address either and ranks with the highest one, so it comes after
        // 1.2.3.4.
        QTest::newRow("empty") << "" << "1.2.3.4" << 1;
    }
    void ipAddressComparison()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, result);
        QCOMPARE(ActiveConnectionsGeneralItem::compareIpAddresses(a, b), result);
        // Swapping the arguments must negate the result, which a sort needs to be consistent. The
        // results are compared exactly, so the function has to return -1, 0 or 1 and not just some
        // number with the right sign.
        QCOMPARE(ActiveConnectionsGeneralItem::compareIpAddresses(b, a), -result);
    }

    void timeTexts_data()
    {
        QTest::addColumn<QString>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("seconds") << "59" << "00:00:59";
        QTest::newRow("an hour") << "3600" << "01:00:00";
        // Hours are not carried over into days and may take more than two digits: 360000 / 3600
        // gives 100 hours with nothing left.
        QTest::newRow("past a day") << "360000" << "100:00:00";
        // 3725 is 3600 + 2 * 60 + 5, one hour, two minutes and five seconds.
        QTest::newRow("mixed") << "3725" << "01:02:05";
        QTest::newRow("no number") << "x" << "00:00:00";
        // A negative time is shown as zero, the same as a text that is no number.
        QTest::newRow("negative") << "-5" << "00:00:00";
    }
    void timeTexts()
    {
        QFETCH(QString, seconds);
        QFETCH(QString, text);
        QCOMPARE(ActiveConnectionsGeneralItem::time(seconds), text);
    }

    // The value is in seconds since 1970. 1781170200 is 09:30 UTC on 11 June 2026, shown as 11:30
    // because summer time is two hours ahead; the winter date in the sessions test is only one
    // hour ahead. The expected texts therefore need the tests to run in the Berlin time zone.
    void expiryTexts()
    {
        // Local time, daylight saving time included.
        QCOMPARE(ActiveConnectionsWebItem::time(QStringLiteral("1781170200")),
                 QLocale().toString(QDateTime(QDate(2026, 6, 11), QTime(11, 30)), QLocale::ShortFormat));
        // A text that is no number counts as 0, the start of 1970, which is 01:00 in local winter
        // time.
        QCOMPARE(ActiveConnectionsWebItem::time(QStringLiteral("never")),
                 QLocale().toString(QDateTime(QDate(1970, 1, 1), QTime(1, 0)), QLocale::ShortFormat));
    }

    void timeAndExpiresSortByTheirNumbers()
    {
        // Both tables are filled before the window opens: the connections load at once, the
        // sessions when their tab is first shown. The rows go in unsorted, so the insertion order
        // cannot pass for a sorted one.
        QVERIFY(s.sim->engine().clearTable(QStringLiteral("StatusConnection")));
        // 100 hours come after 99 hours, though the text sorts before.
        for (qint64 seconds : {360000, 10, 9, 356400})
            QVERIFY(s.sim->engine().insertRow(QStringLiteral("StatusConnection"),
                                              connectionRow(QStringLiteral("10.0.0.1"), seconds)));
        QVERIFY(s.sim->engine().clearTable(QStringLiteral("StatusWebSession")));
        // 12/1/26 is before 1/2/27, though its text sorts after it.
        for (const char *expires : {"1798848000", "1796083200"})
            QVERIFY(s.sim->engine().insertRow(QStringLiteral("StatusWebSession"),
                                              {{QStringLiteral("User"), QStringLiteral("ann@example.com")},
                                               {QStringLiteral("ClientAddress"), QStringLiteral("10.0.0.1")},
                                               {QStringLiteral("Expires"), QLatin1String(expires)}}));
        ActiveConnectionsWnd *wnd = s.openConnections();
        QVERIFY(wnd);
        VListView *list = wnd->connectionsPage()->m_list;
        const int time = ListLookup::column(list, QStringLiteral("Time"));
        list->sortByColumn(time, Qt::AscendingOrder);
        QCOMPARE(columnTexts(list, time), (QStringList{"00:00:09", "00:00:10", "99:00:00", "100:00:00"}));
        QVERIFY(StatusConsole::showSessions(wnd));
        VListView *sessions = wnd->sessionsPage()->m_list;
        const int expires = ListLookup::column(sessions, QStringLiteral("Expires"));
        sessions->sortByColumn(expires, Qt::AscendingOrder);
        // The expected texts come from the same function the list uses, so this checks the order
        // alone; the format is checked in expiryTexts.
        QCOMPARE(columnTexts(sessions, expires),
                 (QStringList{ActiveConnectionsWebItem::time(QStringLiteral("1796083200")),
                              ActiveConnectionsWebItem::time(QStringLiteral("1798848000"))}));
        // Guards the test itself: the earlier expiry must have the greater text. Otherwise a sort
        // by text would give the same order and the check above would prove nothing.
        QVERIFY(columnTexts(sessions, expires).at(0) > columnTexts(sessions, expires).at(1));
    }

    // ---- The popup and the commands ----

    void popupEntries_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QStringList>("entries");
        // Submenu entries stand in brackets after their parent, "-" is a separator and "&" marks
        // the shortcut letter. The whole text is compared, so a changed order or shortcut fails
        // too.
        const QString every = QStringLiteral(
            "Aut&o refresh [&No refresh, -, Every &5 sec, Every &10 sec, Every &20 sec, Every &30 sec, Every 1 &min]");
        QTest::newRow("connections") << StatusConsole::connectionsId
                                     << QStringList{"&Refresh", every, "-", "&Modify Columns..."};
        QTest::newRow("fax calls") << StatusConsole::faxCallsId
                                   << QStringList{"&Refresh", every, "-", "&Modify Columns..."};
        // This list has no auto refresh, so the submenu is missing from its popup.
        QTest::newRow("xsan") << StatusConsole::xsanId << QStringList{"&Refresh", "-", "&Modify Columns..."};
    }
    void popupEntries()
    {
        QFETCH(int, id);
        QFETCH(QStringList, entries);
        QVERIFY(s.console->open());
        QWidget *wnd = s.console->openSection(id);
        QVERIFY(wnd);
        // The connections window holds its lists in tabs, so its page has to be asked for. The
        // other two windows are themselves the list.
        Page *list = id == StatusConsole::connectionsId
                         ? static_cast<Page *>(qobject_cast<ActiveConnectionsWnd *>(wnd)->connectionsPage())
                         : dynamic_cast<Page *>(wnd);
        QVERIFY(StatusConsole::loaded(list));
        QMenu *menu = s.popup(list->m_list);
        QVERIFY(menu);
        QCOMPARE(StatusConsole::entries(menu), entries);
        // Null for the list without auto refresh, which skips the block. For the others, "No
        // refresh" is the choice when nothing was stored, and it must be the only one checked.
        if (QMenu *sub = list->autoRefreshMenu()) {
            QVERIFY(list->statusAction(Page::PopupNoRefresh)->isChecked());
            int checked = 0;
            for (QAction *a : sub->actions())
                checked += a->isChecked() ? 1 : 0;
            QCOMPARE(checked, 1);
        }
    }

    void refreshFromThePopupAndTheButton()
    {
        auto *wnd = s.open<XsanStatusWnd>(StatusConsole::xsanId);
        QVERIFY(wnd);
        // A list without auto refresh has no timer at all, so refreshTimer() is null here and not
        // merely stopped.
        QVERIFY(!wnd->refreshTimer());
        // Changed after the first load, so the new member can appear only if the popup's Refresh
        // really loads again.
        s.sim->engine().setClusterMembers({{QStringLiteral("192.0.2.30"), 2, 0, 1}});
        QMenu *menu = s.popup(wnd->m_list);
        QVERIFY(menu);
        // The first entry is Refresh, as popupEntries checks.
        menu->actions().at(0)->trigger();
        QVERIFY(StatusConsole::loaded(wnd));
        QCOMPARE(columnTexts(wnd->m_list, 0), QStringList{"192.0.2.30"});
        QVERIFY(clickRefresh(wnd));
        // One load from opening, one from the popup and one from the button.
        QCOMPARE(s.sent(), (QStringList{xsanSelect, xsanSelect, xsanSelect}));
        // Nothing stored for a list without auto refresh.
        QVERIFY(!StatusConsole::storedChoice(QStringLiteral("xsanstatus")).isValid());
    }

    void editingKeysAndDoubleClicksDoNothing()
    {
        auto *wnd = s.open<FaxServerCallsWnd>(StatusConsole::faxCallsId);
        QVERIFY(wnd);
        QTreeWidgetItem *first = wnd->m_list->topLevelItem(0);
        // The keys need a selected row, or Return and Delete would have nothing to act on and the
        // test would pass without proving anything.
        ListLookup::selectOnly(wnd->m_list, first);
        for (Qt::Key key : {Qt::Key_Insert, Qt::Key_Return, Qt::Key_Delete})
            QTest::keyClick(wnd->m_list, key);
        // Emits the signal itself, so the test does not depend on where the row lies or on
        // double-click timing.
        emit wnd->m_list->itemDoubleClicked(first, 0);
        // Lets anything the keys or the signal queued run before the rows, dialogs and statements
        // are counted.
        QCoreApplication::processEvents();
        QCOMPARE(wnd->m_list->topLevelItemCount(), 3);
        QCOMPARE(s.seam->count(UtDialogRequest::Modal), 0);
        QCOMPARE(s.boxes(), 0);
        QCOMPARE(s.sent(), QStringList{faxCallsSelect});
    }

    void twoQuickClicksSendOneLoad()
    {
        auto *wnd = s.open<FaxServerCallsWnd>(StatusConsole::faxCallsId);
        QVERIFY(wnd);
        // Holds the next load open for 200 ms, so the second click and the direct call fall within
        // it.
        s.sim->delayOn(QStringLiteral("GetCurrentCalls"), 200, 1);
        QTest::mouseClick(wnd->m_btnRefresh, Qt::LeftButton);
        QVERIFY(!wnd->m_btnRefresh->isEnabled());
        QVERIFY(!wnd->statusAction(Page::PopupRefresh)->isEnabled());
        QTest::mouseClick(wnd->m_btnRefresh, Qt::LeftButton);
        // Goes past the disabled button and popup entry, so the list itself has to turn down a
        // refresh while one is running.
        wnd->slotRefresh();
        QVERIFY(StatusConsole::loaded(wnd));
        // The first statement is from opening the section, the second from the first click. The
        // later attempts are dropped, not kept until the load ends.
        QCOMPARE(s.sent(), (QStringList{faxCallsSelect, faxCallsSelect}));
        QVERIFY(wnd->m_btnRefresh->isEnabled());
    }

    // ---- Auto refresh ----

    void choiceIsStoredAndRestored()
    {
        ActiveConnectionsWnd *wnd = s.openConnections();
        QVERIFY(wnd);
        // Made at creation: both tabs store "off".
        QCOMPARE(StatusConsole::storedChoice(QStringLiteral("connections")).toInt(), 53);
        QCOMPARE(StatusConsole::storedChoice(QStringLiteral("connectionsweb")).toInt(), 53);
        Page *page = wnd->connectionsPage();
        page->statusAction(Page::PopupEvery5s)->trigger();
        // What is stored is the id of the popup entry, not a period: 53 is "No refresh", 54 every
        // 5 seconds, 55 every 10 seconds, up to 58 for every minute. Renumbering the entries would
        // change the meaning of choices already stored.
        QCOMPARE(StatusConsole::storedChoice(QStringLiteral("connections")).toInt(), 54);
        QVERIFY(page->refreshTimer()->isActive());
        QCOMPARE(page->refreshTimer()->interval(), 5000);
        QVERIFY(!page->statusAction(Page::PopupNoRefresh)->isChecked());
        // Chosen again: stored again, the countdown starts over.
        QVERIFY(kont()->removeReg(QStringLiteral("/Autorefresh/connections")));
        page->statusAction(Page::PopupEvery5s)->trigger();
        // The stored value was removed just before, so it can be back only if choosing the entry
        // that is already checked writes it again.
        QCOMPARE(StatusConsole::storedChoice(QStringLiteral("connections")).toInt(), 54);
        QVERIFY(page->statusAction(Page::PopupEvery5s)->isChecked());
        QVERIFY(page->refreshTimer()->isActive());

        // Another section, then this one again: a new window with the choices.
        QVERIFY(s.show<FaxServerCallsWnd>(StatusConsole::faxCallsId));
        // The window is built anew, so wnd has to be replaced before it is used again, and the
        // choices checked below can come only from the store.
        wnd = s.showConnections();
        QVERIFY(wnd);
        QCOMPARE(wnd->connectionsPage()->autoRefreshId(), 54);
        QVERIFY(wnd->connectionsPage()->statusAction(Page::PopupEvery5s)->isChecked());
        QVERIFY(wnd->connectionsPage()->refreshTimer()->isActive());
        // Each tab keeps its own choice under its own key; the one made for the connections does
        // not reach the sessions.
        QCOMPARE(wnd->sessionsPage()->autoRefreshId(), 53);
        QVERIFY(!wnd->sessionsPage()->refreshTimer()->isActive());
        // Off again.
        wnd->connectionsPage()->statusAction(Page::PopupNoRefresh)->trigger();
        QVERIFY(!wnd->connectionsPage()->refreshTimer()->isActive());
        // -1 stands for no period while auto refresh is off.
        QCOMPARE(wnd->connectionsPage()->interval(), -1);
        QCOMPARE(StatusConsole::storedChoice(QStringLiteral("connections")).toInt(), 53);
    }

    // The ids in use run from 53 to 58. The values 99 and 52 lie just outside on either side or
    // well beyond, and both fall back to 53, the same as nothing stored.
    void storedChoices_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("checked");
        QTest::addColumn<int>("interval");
        QTest::newRow("nothing") << QVariant() << 53 << -1;
        QTest::newRow("outside the entries") << QVariant(99) << 53 << -1;
        QTest::newRow("below them") << QVariant(52) << 53 << -1;
        QTest::newRow("every 10 seconds") << QVariant(55) << 55 << 10000;
        QTest::newRow("every minute") << QVariant(58) << 58 << 60000;
    }
    void storedChoices()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, checked);
        QFETCH(int, interval);
        // An invalid QVariant means the key is not written at all. The value has to be stored
        // before the section opens, because the list reads it when it is created.
        if (stored.isValid())
            kont()->saveReg(QStringLiteral("/Autorefresh/faxservercalls"), stored.toInt());
        auto *wnd = s.open<FaxServerCallsWnd>(StatusConsole::faxCallsId);
        QVERIFY(wnd);
        QCOMPARE(wnd->autoRefreshId(), checked);
        QVERIFY(wnd->statusAction(checked)->isChecked());
        QCOMPARE(wnd->interval(), interval);
        // With "No refresh" the timer exists but stands still, which differs from a list without
        // auto refresh.
        QCOMPARE(wnd->refreshTimer()->isActive(), interval != -1);
        if (interval != -1)
            QCOMPARE(wnd->refreshTimer()->interval(), interval);
        // The choice in effect is written back on opening, so a stored 99 has become 53 and a
        // missing value now exists.
        QCOMPARE(StatusConsole::storedChoice(QStringLiteral("faxservercalls")).toInt(), checked);
    }

    void tickSendsOneSelectAndShowsNewRows()
    {
        ActiveConnectionsWnd *wnd = s.openConnections();
        QVERIFY(wnd);
        Page *page = wnd->connectionsPage();
        page->statusAction(Page::PopupEvery5s)->trigger();
        ListLookup::selectOnly(page->m_list, page->m_list->topLevelItem(1));
        const int fromColumn = ListLookup::column(page->m_list, QStringLiteral("From"));
        // The address is remembered instead of the item, because the reload may replace the items.
        const QString selected = page->m_list->topLevelItem(1)->text(fromColumn);
        QVERIFY(s.sim->engine().insertRow(QStringLiteral("StatusConnection"), connectionRow(QStringLiteral("10.1.1.1"))));
        // Drops the statement of the first load, so that the list compared below starts with this
        // tick.
        s.sim->clearStatements();
        page->autoRefreshTick();
        // The timer stands still while the load runs.
        QVERIFY(page->isRefreshing());
        QVERIFY(!page->refreshTimer()->isActive());
        QVERIFY(StatusConsole::loaded(page));
        QCOMPARE(s.sent(), QStringList{connectionsSelect});
        // The four sample connections and the one inserted above.
        QCOMPARE(page->m_list->topLevelItemCount(), 5);
        QVERIFY(columnTexts(page->m_list, ListLookup::column(page->m_list, QStringLiteral("From")))
                    .contains(QStringLiteral("10.1.1.1")));
        // The connection selected before is still the one selected.
        QCOMPARE(page->m_list->selectedItems().size(), 1);
        QCOMPARE(page->m_list->selectedItems().first()->text(fromColumn), selected);
        // The timer starts again only once the load has ended, with the same period, so a slow
        // load never overlaps the next tick.
        QVERIFY(page->refreshTimer()->isActive());
        QCOMPARE(page->refreshTimer()->interval(), 5000);
    }

    void delayedLoadHoldsTicksAndRefresh()
    {
        ActiveConnectionsWnd *wnd = s.openConnections();
        QVERIFY(wnd);
        Page *page = wnd->connectionsPage();
        page->statusAction(Page::PopupEvery5s)->trigger();
        s.sim->clearStatements();
        s.sim->delayOn(QStringLiteral("show_connections"), 300, 1);
        page->autoRefreshTick();
        // The tick before the loop starts the delayed load; each round then tries a tick, a click
        // and the popup entry. All nine attempts must be dropped and not queued, since only one
        // statement may be sent in the end. Processing events lets a queued attempt show itself.
        for (int i = 0; i < 3; ++i) {
            page->autoRefreshTick();
            QTest::mouseClick(page->m_btnRefresh, Qt::LeftButton);
            page->statusAction(Page::PopupRefresh)->trigger();
            QCoreApplication::processEvents();
        }
        QVERIFY(page->isRefreshing());
        QVERIFY(StatusConsole::loaded(page));
        QCOMPARE(s.sent(), QStringList{connectionsSelect});
        QCOMPARE(page->m_list->topLevelItemCount(), 4);
    }

    // The first load counts as a load: a tick meanwhile starts nothing.
    void tickDuringTheFirstLoadWaits()
    {
        // With "every 5 sec" already stored, the list has a timer from the start and so could tick
        // during its first load.
        kont()->saveReg(QStringLiteral("/Autorefresh/faxservercalls"), 54);
        // The console is opened apart from the section, so that clearing the statements and
        // setting the delay concern only the section's first load.
        QVERIFY(s.console->open());
        s.sim->clearStatements();
        s.sim->delayOn(QStringLiteral("GetCurrentCalls"), 300, 1);
        // Opened without waiting for the rows, since the checks that follow need the load to be
        // still running.
        auto *wnd = qobject_cast<FaxServerCallsWnd *>(s.console->openSection(StatusConsole::faxCallsId));
        QVERIFY(wnd);
        QVERIFY(wnd->isRefreshing());
        // The timer waits for the first load to end, even though the stored choice is already in
        // effect.
        QVERIFY(!wnd->refreshTimer()->isActive());
        wnd->autoRefreshTick();
        QVERIFY(StatusConsole::loaded(wnd));
        QCOMPARE(s.sent(), QStringList{faxCallsSelect});
        QVERIFY(wnd->refreshTimer()->isActive());
    }

    void neverShownTabIsLoadedByItsFirstTick()
    {
        kont()->saveReg(QStringLiteral("/Autorefresh/connectionsweb"), 54);
        ActiveConnectionsWnd *wnd = s.openConnections();
        QVERIFY(wnd);
        Page *sessions = wnd->sessionsPage();
        // The tab has not been shown and has no rows, yet its timer runs because of the stored
        // choice.
        QVERIFY(sessions->refreshTimer()->isActive());
        QCOMPARE(sessions->m_list->topLevelItemCount(), 0);
        QVERIFY(tick(sessions));
        QCOMPARE(sessions->m_list->topLevelItemCount(), 2);
        QCOMPARE(s.sent(), (QStringList{connectionsSelect, sessionsSelect}));
        // The tick's load counts as the tab's first one, so showing the tab now sends nothing
        // more.
        QVERIFY(StatusConsole::showSessions(wnd));
        QCoreApplication::processEvents();
        QCOMPARE(s.sent(), (QStringList{connectionsSelect, sessionsSelect}));
        QCOMPARE(sessions->m_list->topLevelItemCount(), 2);
    }

    // A refresh of one tab drops no load the other tab queued.
    void twoAutoRefreshingTabsBothKeepLoading()
    {
        ActiveConnectionsWnd *wnd = s.openConnections();
        QVERIFY(wnd);
        Page *general = wnd->connectionsPage();
        Page *web = wnd->sessionsPage();
        general->statusAction(Page::PopupEvery5s)->trigger();
        web->statusAction(Page::PopupEvery5s)->trigger();
        // The pattern matches the loads of both tabs, and with no count given the delay applies to
        // all ten rounds. It keeps the first load running while the second is asked for.
        s.sim->delayOn(QStringLiteral("show_connections|showWebSessions"), 20);
        s.sim->clearStatements();
        // The pointers are swapped after each odd round, so the connections tick first in rounds
        // 0, 1, 4, 5, 8 and 9 and the sessions in the others.
        for (int i = 0; i < 10; ++i) {
            general->autoRefreshTick();
            web->autoRefreshTick();
            // Either order of the two: the later one queues behind the first.
            if (i % 2)
                std::swap(general, web);
            QVERIFY2(StatusConsole::loaded(general) && StatusConsole::loaded(web), qPrintable(QString::number(i)));
            // Asks the window for its pages again, because after a swap general and web no longer
            // tell which tab they point to.
            QVERIFY(wnd->connectionsPage()->refreshTimer()->isActive());
            QVERIFY(wnd->sessionsPage()->refreshTimer()->isActive());
            QCOMPARE(wnd->connectionsPage()->m_list->topLevelItemCount(), 4);
            QCOMPARE(wnd->sessionsPage()->m_list->topLevelItemCount(), 2);
        }
        // Ten rounds with one load per tab each: none was lost to the other tab's refresh and none
        // was sent twice.
        QCOMPARE(s.sent().count(connectionsSelect), 10);
        QCOMPARE(s.sent().count(sessionsSelect), 10);
    }

    // ---- Failures ----

    void failureShowsOneBoxPerSeries_data()
    {
        QTest::addColumn<bool>("byAnswer");
        QTest::newRow("statement fails") << false;
        QTest::newRow("procedure answers an error") << true;
    }
    void failureShowsOneBoxPerSeries()
    {
        QFETCH(bool, byAnswer);
        ActiveConnectionsWnd *wnd = s.openConnections();
        QVERIFY(wnd);
        Page *page = wnd->connectionsPage();
        page->statusAction(Page::PopupEvery10s)->trigger();
        // The load can fail in two ways, by an error the procedure answers or by the statement
        // itself. Both have to look the same to the user. The fault stays until clearFaults, so it
        // covers the first two refreshes.
        if (byAnswer)
            s.sim->answerProcedure(QStringLiteral("show_connections"), 301);
        else
            s.sim->failOn(QStringLiteral("show_connections"), 301);
        QVERIFY(tick(page));
        QCOMPARE(s.boxes(), 1);
        const QString text = page->tableSet()->errorText();
        QVERIFY(!text.isEmpty());
        // The error text is escaped for the box, so markup characters in a server message are
        // shown and not interpreted.
        QCOMPARE(s.boxTexts(), QStringList{UtDialogs::escape(text)});
        // Usable again, the timer running with its period.
        QVERIFY(page->m_btnRefresh->isEnabled());
        QVERIFY(page->statusAction(Page::PopupRefresh)->isEnabled());
        QVERIFY(page->isEnabled());
        QVERIFY(page->refreshTimer()->isActive());
        QCOMPARE(page->refreshTimer()->interval(), 10000);
        // The four rows of the earlier load are gone: after a failure the list shows nothing
        // rather than old data.
        QCOMPARE(page->m_list->topLevelItemCount(), 0);
        // The second failure in a row: no box.
        QVERIFY(clickRefresh(page));
        // The count is unchanged after a click, so the series covers refreshes by hand as well as
        // ticks. With auto refresh on, a lasting failure would otherwise bring a box every few
        // seconds.
        QCOMPARE(s.boxes(), 1);
        s.sim->clearFaults();
        QVERIFY(tick(page));
        QCOMPARE(page->m_list->topLevelItemCount(), 4);
        // A success ends the series.
        s.sim->failOn(QStringLiteral("show_connections"), 301, 0, 1);
        QVERIFY(tick(page));
        // The first failure gave a box, the second none, and this one a second box because a
        // successful load came between.
        QCOMPARE(s.boxes(), 2);
    }

    void failedFirstLoadLeavesTheListUsable()
    {
        // After the tree's own call at start-up.
        QVERIFY(s.console->open());
        // Set only after the console is open. The call made at start-up uses the same procedure
        // and would otherwise use up the single failure before the section loads.
        s.sim->failOn(QStringLiteral("ShowClusterStatus"), 301, 0, 1);
        s.sim->clearStatements();
        auto *wnd = s.show<XsanStatusWnd>(StatusConsole::xsanId);
        QVERIFY(wnd);
        QCOMPARE(s.boxes(), 1);
        QCOMPARE(wnd->m_list->topLevelItemCount(), 0);
        QVERIFY(wnd->m_btnRefresh->isEnabled());
        QVERIFY(clickRefresh(wnd));
        QCOMPARE(wnd->m_list->topLevelItemCount(), 3);
        // Still the one box of the first load; the successful refresh adds none.
        QCOMPARE(s.boxes(), 1);
    }

    void refreshWhileTheConnectionIsDown()
    {
        auto *wnd = s.open<FaxServerCallsWnd>(StatusConsole::faxCallsId);
        QVERIFY(wnd);
        // The connection goes before the statement runs, so the refresh gets no answer at all.
        // This differs from an error answer, which gives a box.
        s.sim->dropBeforeExecuting(QStringLiteral("GetCurrentCalls"), 1);
        QVERIFY(clickRefresh(wnd));
        QCOMPARE(s.boxes(), 0);
        QVERIFY(wnd->m_btnRefresh->isEnabled());
    }

    // Without a connection object a tick or Refresh starts nothing and the
    // list stays usable.
    void withoutAConnectionObjectNothingStarts()
    {
        auto *wnd = s.open<FaxServerCallsWnd>(StatusConsole::faxCallsId);
        QVERIFY(wnd);
        wnd->statusAction(Page::PopupEvery5s)->trigger();
        // The pointer is kept because the same object has to be put back under its key below.
        DBConn *conn = utDB();
        QVERIFY(conn);
        kont()->remove(QLatin1String(utKontDBConn));
        wnd->autoRefreshTick();
        QTest::mouseClick(wnd->m_btnRefresh, Qt::LeftButton);
        // Put back before the first check: a failing check leaves the function at once, and the
        // cleanup and later tests would then run without a connection.
        kont()->saveObject<DBConn>(QLatin1String(utKontDBConn), conn);
        QVERIFY(!wnd->isRefreshing());
        QVERIFY(wnd->m_btnRefresh->isEnabled());
        // The tick that started nothing must not leave the timer stopped, or auto refresh would
        // end without notice once the connection is back.
        QVERIFY(wnd->refreshTimer()->isActive());
        QCOMPARE(wnd->m_list->topLevelItemCount(), 3);
        QCOMPARE(s.sent(), QStringList{faxCallsSelect});
        // With the object back in place the same list loads normally, so the earlier attempts left
        // no state behind that blocks a refresh.
        QVERIFY(clickRefresh(wnd));
        QCOMPARE(s.sent(), (QStringList{faxCallsSelect, faxCallsSelect}));
    }

    // ---- Lifetime ----

    void sectionSwitchDuringALoad()
    {
        ActiveConnectionsWnd *wnd = s.openConnections();
        QVERIFY(wnd);
        wnd->connectionsPage()->statusAction(Page::PopupEvery5s)->trigger();
        s.sim->delayOn(QStringLiteral("show_connections"), 500, 1);
        wnd->connectionsPage()->autoRefreshTick();
        QVERIFY(wnd->connectionsPage()->isRefreshing());
        // Becomes null by itself when the window is destroyed, so the test can watch for that
        // without touching a deleted object.
        const QPointer<ActiveConnectionsWnd> gone(wnd);
        // The next window's load runs after the delayed one: once it has
        // loaded, the delayed answer has come and gone.
        auto *fax = s.show<FaxServerCallsWnd>(StatusConsole::faxCallsId);
        QVERIFY(fax);
        // The old window may be deleted only some time after the switch, hence the wait. It has to
        // go even though its load was still running when the section changed.
        QVERIFY(waitUntil([&gone] { return gone.isNull(); }));
        QCOMPARE(fax->m_list->topLevelItemCount(), 3);
        // The late answer for the old window must not disturb the new one: it still has its three
        // rows and loads again, and no box appears.
        QVERIFY(clickRefresh(fax));
        QCOMPARE(s.boxes(), 0);
    }
};

VARDO_TEST_MAIN(TestStatus)

} // namespace tst_status

#include "tst_status.moc"
