/*
 * Drives the Message Queue section of the admin console against a simulated server and checks the
 * statements sent, the boxes shown and the rows left on both sides. A test fills or keeps the
 * server's tables, opens the section through the shared QueueConsole, acts on the page's buttons
 * or popup entries, and then compares the recorded statements and box texts. The simulator's
 * tables and the page's list are separate states: a change on the server shows in the list after
 * the next load, and several tests rely on that gap. Statements are usually cleared just before
 * the action, so that the load on opening is not counted. Further tests check date parsing,
 * delivery task texts and the pattern dialog's fields by themselves.
 */
#include "TestMain.h"

#include "DeliveryTaskItem.h"
#include "DeliveryTaskWnd.h"
#include "ListLookup.h"
#include "MailQueueItem.h"
#include "MailQueueWnd.h"
#include "MailWindow.h"
#include "MessageQueueRemoveDlg.h"
#include "MessageQueueWnd.h"
#include "QueueConsole.h"
#include "SectionConsole.h"
#include "SimTable.h"
#include "UtKontainer.h"
#include "VListView.h"
#include "VTab.h"
#include "WaitUntil.h"
#include "tinydb_defs.h"

#include <QAction>
#include <QHeaderView>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QTest>

#include <functional>
#include <limits>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_queue {

// Compared verbatim with what the simulator records, so a changed space or bracket in the page's
// statement fails the tests.
const QString queueSelect = QStringLiteral("select show_queue()");
const QString deliverySelect = QStringLiteral("select show_delivery()");
// The text behind the count. A test puts the number and a space in front, as in "10 " +
// removalText, and compares the whole box.
const QString removalText = QStringLiteral(
    "<nobr>message(s) will be removed from the queue.<br>Press the 'Refresh' button to view current status of the "
    "message queue.</nobr>");

// Selects the first `n` rows of the list (in list order).
void selectFirst(QTreeWidget *list, int n)
{
    // An earlier selection would otherwise add to the first `n` rows. A list shorter than `n` gets
    // all its rows selected, without an error.
    list->clearSelection();
    for (int i = 0; i < n && i < list->topLevelItemCount(); ++i)
        list->topLevelItem(i)->setSelected(true);
}

// Reads the rows in the order now shown, so the result follows the current sorting. `column` is
// the logical index, which stays the same when the columns are moved.
QStringList texts(const QTreeWidget *list, int column)
{
    // Hidden or selected rows make no difference: every top-level row gives one entry, so the size
    // of the result is the row count and an empty list gives an empty result.
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(column);
    return out;
}

SimTable::Row queueRow(const QString &id, const QString &create, const QString &size = QStringLiteral("1"),
                       const QString &from = QStringLiteral("a@example.com"),
                       const QString &to = QStringLiteral("b@example.com"))
{
    // `create` fills "nexttry" too, so both date columns start equal and a later change of the
    // next try stands out. The defaults let a test name just the values it depends on; ids are the
    // caller's to keep distinct.
    return {{QStringLiteral("id"), id},     {QStringLiteral("create"), create}, {QStringLiteral("nexttry"), create},
            {QStringLiteral("size"), size}, {QStringLiteral("from"), from},     {QStringLiteral("to"), to}};
}

// The console and its simulator live in one member shared by all tests. QTest runs init() and
// cleanup() around each test function and around each row of its data, while the simulator is
// started once in initTestCase().
class TestQueue : public QObject
{
    Q_OBJECT

    QueueConsole s;

    MailQueueWnd *openQueue(bool readOnly = false)
    {
        // Null when the section did not open. The callers check this with QVERIFY before they
        // touch the page.
        MessageQueueWnd *wnd = s.open(readOnly);
        return wnd ? wnd->queuePage() : nullptr;
    }
    // The queue table's rows replaced by these.
    void fillQueue(const QList<SimTable::Row> &rows)
    {
        // Call this before the page is opened, or refresh afterwards: the list shows the table as
        // it was at its last load. A QVERIFY in here returns from this helper alone, so after a
        // failure the calling test still runs on, already marked as failed.
        QVERIFY(s.sim->engine().clearTable(QStringLiteral("StatusQueue")));
        for (const SimTable::Row &row : rows)
            QVERIFY(s.sim->engine().insertRow(QStringLiteral("StatusQueue"), row));
    }
    static void sortBy(QTreeWidget *list, const QString &title, Qt::SortOrder order)
    {
        // Setting the indicator sorts as a click on the header would, but with the direction
        // stated instead of toggled. The column is looked up by its title, so the tests do not
        // depend on column numbers.
        list->header()->setSortIndicator(ListLookup::column(list, title), order);
        // A long list sorts from the event loop.
        if (auto *view = qobject_cast<VListView *>(list))
            QVERIFY(waitUntil([view] { return !view->isSorting(); }));
    }
    static QStringList calls(const QStringList &sent, const QString &name)
    {
        // Keeps the statements that contain `name`, in the order sent. Used where the number of
        // calls matters and other statements, such as a reload, should not disturb the count.
        QStringList out;
        for (const QString &statement : sent)
            if (statement.contains(name))
                out << statement;
        return out;
    }

private slots:
    void initTestCase()
    {
        // The default applies to QLocale objects made after this call, so it is set before the
        // console starts. The expected texts then do not depend on the machine's language.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY(s.start());
    }
    void cleanupTestCase() { s.sim.reset(); }
    void init() { s.init(); }
    void cleanup() { s.cleanup(); }

    // ---- The section ----

    void sectionShowsTheQueueThenTheDeliveryTasks()
    {
        // Opening the section loads the first tab alone. The delivery select must not appear until
        // the second tab is shown further down, which is why the full list of statements is
        // compared both times.
        MessageQueueWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(!wnd->showWidgetBottom());
        QCOMPARE(wnd->m_tab->tabText(0), QStringLiteral("Messages in queue"));
        QCOMPARE(wnd->m_tab->tabText(1), QStringLiteral("Message queue processing"));
        QCOMPARE(s.sent(), QStringList{queueSelect});
        VListView *list = wnd->queuePage()->m_list;
        QCOMPARE(list->topLevelItemCount(), 12);
        // The rows appear in the order in which the server holds them, as no sorting has been
        // chosen yet.
        QCOMPARE(texts(list, 0), s.ids());
        QStringList titles;
        // logicalIndex(i) turns the position on screen into the column's own number, so the titles
        // are compared from left to right as the user sees them.
        for (int i = 0; i < list->columnCount(); ++i)
            titles << list->headerItem()->text(list->header()->logicalIndex(i));
        QCOMPARE(titles, (QStringList{"Queue ID", "Created", "Next Try", "Size", "From", "To", "Status"}));
        QVERIFY(!list->topLevelItem(0)->icon(0).isNull());
        QVERIFY(list->selectedItems().isEmpty());
        QVERIFY(!wnd->queuePage()->m_btnAdd->isVisible());

        wnd->m_tab->setCurrentIndex(1);
        DeliveryTaskWnd *tasks = wnd->deliveryPage();
        // The tab's load runs through the event loop. Both conditions are needed before the rows
        // are read: the refresh has ended and the page takes input again.
        QVERIFY(waitUntil([tasks] { return !tasks->isRefreshing() && tasks->isEnabled(); }));
        QCOMPARE(s.sent(), (QStringList{queueSelect, deliverySelect}));
        QTreeWidgetItem *first = ListLookup::item(tasks->m_list, QStringLiteral("2C0001"));
        QVERIFY(first);
        QVERIFY(!first->icon(0).isNull());
        QCOMPARE(first->text(ListLookup::column(tasks->m_list, QStringLiteral("Status"))), QStringLiteral("SMTP delivery"));
        QCOMPARE(first->text(ListLookup::column(tasks->m_list, QStringLiteral("Percent"))), QStringLiteral("45 %"));
        // The list shows a task's time as hours, minutes and seconds: 01:01:01 stands for 3600 +
        // 60 + 1 = 3661 seconds.
        QCOMPARE(ListLookup::item(tasks->m_list, QStringLiteral("2C0004"))
                     ->text(ListLookup::column(tasks->m_list, QStringLiteral("Time"))),
                 QStringLiteral("01:01:01"));
        // Looking at both tabs reads from the server and changes nothing on it.
        QCOMPARE(s.changes(), QStringList());
    }

    void popupHoldsTheQueueEntriesInOrder()
    {
        MailQueueWnd *page = openQueue();
        QVERIFY(page);
        // Requests may have been recorded before, so the popup is recognised by the count going up
        // by exactly one.
        const qsizetype before = s.seam->requests.size();
        // The signal is emitted directly instead of sending a right click. The popup arrives as a
        // recorded request, so its menu can be examined afterwards without anyone closing it.
        emit page->m_list->customContextMenuRequested(QPoint(2, 2));
        QCOMPARE(s.seam->requests.size(), before + 1);
        QCOMPARE(s.seam->requests.last().kind, UtDialogRequest::Popup);
        QMenu *menu = s.seam->requests.last().menu;
        QVERIFY(menu);
        QStringList entries;
        // A separator counts as an entry of its own. The positions used below include them: 3 is
        // the removal menu, 4 is "Try to send now" and 6 is "Run queue".
        for (QAction *a : menu->actions())
            entries << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(entries, (QStringList{"&Refresh", "Aut&o refresh", "-", "Remove messages", "&Try to send now", "-",
                                       "Run &queue", "-", "&Modify Columns..."}));
        // One removal menu: the button's and entry 59's.
        QCOMPARE(menu->actions().at(3)->menu(), page->m_btnRemoveFromQueue->menu());
        QCOMPARE(menu->actions().at(3)->data().toInt(), 59);
        QStringList removal;
        QList<int> ids;
        // Texts and ids are collected in the same pass, so position i of one list belongs to
        // position i of the other: "Remove all messages" goes with 61.
        for (QAction *a : page->m_btnRemoveFromQueue->menu()->actions()) {
            removal << a->text();
            ids << a->data().toInt();
        }
        QCOMPARE(removal, (QStringList{"Remove selected messages", "Remove all messages",
                                       "Remove messages that match search criteria..."}));
        QCOMPARE(ids, (QList<int>{60, 61, 62}));
        QCOMPARE(menu->actions().at(4)->data().toInt(), 63);
        // "Run queue" carries no id in its data, unlike the entries above. The page offers it
        // through runQueueAction() instead of queueAction().
        QVERIFY(!menu->actions().at(6)->data().isValid());
    }

    // ---- Enabling ----

    void actionsFollowTheSelectionAndTheRows()
    {
        MailQueueWnd *page = openQueue();
        QVERIFY(page);
        // True when the send button and both popup entries are on; a single one that is off makes
        // it false. Button and menu have to switch together.
        const auto selectionBound = [page] {
            return page->m_btnSendNow->isEnabled() && page->queueAction(MailQueueWnd::PopupSendNow)->isEnabled()
                && page->queueAction(MailQueueWnd::PopupRemoveSelected)->isEnabled();
        };
        // The same for what needs rows but no selection: the removal button and the submenu entry
        // that shares its menu.
        const auto anyRows = [page] {
            return page->m_btnRemoveFromQueue->isEnabled()
                && page->queueAction(MailQueueWnd::PopupRemoveMenu)->isEnabled();
        };
        // Freshly opened, the list has rows but no selected one, so the two groups differ from the
        // start.
        QVERIFY(!selectionBound());
        QVERIFY(anyRows());
        selectFirst(page->m_list, 2);
        QVERIFY(selectionBound());
        // A refresh keeps the selection, and the actions with it.
        page->m_btnRefresh->click();
        // The rows are loaded anew, so the selection can be judged only after the load has ended;
        // before that the count might still come from the old rows.
        QVERIFY(QueueConsole::loaded(page));
        QCOMPARE(page->m_list->selectedItems().size(), 2);
        QVERIFY(selectionBound());
        page->m_list->clearSelection();
        QVERIFY(!selectionBound());
        // An empty queue: only "Remove messages" goes.
        QVERIFY(s.sim->engine().clearTable(QStringLiteral("StatusQueue")));
        page->m_btnRefresh->click();
        QVERIFY(QueueConsole::loaded(page));
        QCOMPARE(page->m_list->topLevelItemCount(), 0);
        QVERIFY(!anyRows());
        // Running the queue and refreshing need neither rows nor a selection, so they stay
        // available on an empty list.
        QVERIFY(page->m_btnRunQueue->isEnabled());
        QVERIFY(page->runQueueAction()->isEnabled());
        QVERIFY(page->m_btnRefresh->isEnabled());
    }

    // ---- The actions ----

    void removeSelectedCallsOncePerRowAndShowsTheSum()
    {
        MailQueueWnd *page = openQueue();
        QVERIFY(page);
        // Ten of the twelve sample rows: more than one, so that a sum has to be formed, and not
        // all, so that two rows must survive.
        selectFirst(page->m_list, 10);
        // Taken before the action, in list order, because the statements are expected in that same
        // order.
        const QStringList chosen = texts(page->m_list, 0).mid(0, 10);
        s.sim->clearStatements();
        page->queueAction(MailQueueWnd::PopupRemoveSelected)->trigger();
        QStringList expected;
        for (const QString &id : chosen)
            expected << QStringLiteral("select QueueRemoveID(\"%1\")").arg(id);
        // One call per row and no further statement: a reload after the action would show up here
        // as an additional select.
        QCOMPARE(s.sent(), expected);
        // Ten calls that each removed one message give a single box with the sum 10, not ten
        // boxes.
        QCOMPARE(s.boxTexts(), QStringList{QStringLiteral("10 ") + removalText});
        QCOMPARE(s.ids().size(), 2);
        for (const QString &id : chosen)
            QVERIFY(!s.ids().contains(id));
        // No reload: the rows stay until a refresh.
        QCOMPARE(page->m_list->topLevelItemCount(), 12);
    }

    void removeSelectedWithNothingRemovedShowsNoBox()
    {
        // The page still lists the rows that the server has lost, so the action has a selection to
        // walk but finds nothing to remove.
        MailQueueWnd *page = openQueue();
        QVERIFY(page);
        selectFirst(page->m_list, 3);
        // Gone on the server since the load: every call answers 0.
        QVERIFY(s.sim->engine().clearTable(QStringLiteral("StatusQueue")));
        page->queueAction(MailQueueWnd::PopupRemoveSelected)->trigger();
        QCOMPARE(calls(s.sent(), QStringLiteral("QueueRemoveID")).size(), 3);
        // A sum of 0 stays silent here. This differs from "Remove all messages", which reports "0
        // " in a box.
        QCOMPARE(s.boxTexts(), QStringList());
    }

    void quotedIdReachesTheServerAsOneArgument()
    {
        // The second id is exactly what would be left of the first if its quote ended the argument
        // early. Were the quote sent unescaped, the wrong row "ab" could be the one removed.
        fillQueue({queueRow(QStringLiteral("ab\"c"), QStringLiteral("1 Jan 2027 10:00:00")),
                   queueRow(QStringLiteral("ab"), QStringLiteral("1 Jan 2027 10:00:00"))});
        MailQueueWnd *page = openQueue();
        QVERIFY(page);
        ListLookup::selectOnly(page->m_list, ListLookup::item(page->m_list, QStringLiteral("ab\"c")));
        s.sim->clearStatements();
        page->queueAction(MailQueueWnd::PopupRemoveSelected)->trigger();
        // Without the C++ escapes the statement reads QueueRemoveID("ab\"c"): the quote inside the
        // id is preceded by a backslash. The row "ab" survives, and the box counts one message.
        QCOMPARE(s.sent(), QStringList{QStringLiteral("select QueueRemoveID(\"ab\\\"c\")")});
        QCOMPARE(s.ids(), QStringList{"ab"});
        QCOMPARE(s.boxTexts(), QStringList{QStringLiteral("1 ") + removalText});
    }

    void tryToSendNowRejuvenatesEachSelectedRow()
    {
        MailQueueWnd *page = openQueue();
        QVERIFY(page);
        // The simulator's clock is moved by the distance between the wanted time and now, so its
        // "now" becomes 6 May 2031 07:08:09. The new next try can then be told from every date in
        // the sample rows.
        s.sim->setClockOffset(QDateTime(QDate(2031, 5, 6), QTime(7, 8, 9), Qt::UTC).toSecsSinceEpoch()
                              - QDateTime::currentSecsSinceEpoch());
        selectFirst(page->m_list, 2);
        const QStringList chosen = texts(page->m_list, 0).mid(0, 2);
        // The third row is not selected and serves as the control: its next try has to be the same
        // after the action.
        const QString untouched = s.nexttry(texts(page->m_list, 0).at(2));
        s.sim->clearStatements();
        page->m_btnSendNow->click();
        QCOMPARE(s.sent(), (QStringList{QStringLiteral("select QueueRejuvenate(\"%1\")").arg(chosen.at(0)),
                                        QStringLiteral("select QueueRejuvenate(\"%1\")").arg(chosen.at(1))}));
        // Compared up to the minute only, as the clock keeps running. Starting at second 9 leaves
        // 50 seconds before the minute changes.
        for (const QString &id : chosen)
            QVERIFY2(s.nexttry(id).startsWith(QLatin1String("6 May 2031 07:08:")), qPrintable(s.nexttry(id)));
        QCOMPARE(s.nexttry(texts(page->m_list, 0).at(2)), untouched);
        QCOMPARE(s.boxTexts(), QStringList());
        // Brings the simulator's clock back to the real time, since the simulator outlives this
        // test.
        s.sim->setClockOffset(0);
    }

    void removeAllAsksNothing_data()
    {
        QTest::addColumn<bool>("empty");
        QTest::addColumn<QString>("box");
        // The count comes from the server's answer. With an empty queue the box still appears and
        // says 0.
        QTest::newRow("sample queue") << false << QStringLiteral("12 ") + removalText;
        QTest::newRow("empty queue") << true << QStringLiteral("0 ") + removalText;
    }
    void removeAllAsksNothing()
    {
        QFETCH(bool, empty);
        QFETCH(QString, box);
        MailQueueWnd *page = openQueue();
        QVERIFY(page);
        // Emptied after the page has loaded, so the list still shows its twelve rows and the
        // removal entry stays enabled while the server has nothing left.
        if (empty)
            QVERIFY(s.sim->engine().clearTable(QStringLiteral("StatusQueue")));
        s.sim->clearStatements();
        page->queueAction(MailQueueWnd::PopupRemoveAll)->trigger();
        // One call with "*" for both sender and recipient instead of one call per row, so messages
        // that arrived after the last load are removed as well.
        QCOMPARE(s.sent(), QStringList{QStringLiteral("select QueueRemovePattern(\"*\",\"*\")")});
        QCOMPARE(s.boxTexts(), QStringList{box});
        QCOMPARE(s.ids(), QStringList());
    }

    void patternDialogStartsWithTheSelectionsCommonTexts_data()
    {
        // `selected` names the rows by id, `from` and `to` the texts the two fields should start
        // with. A text shared by the whole selection is offered; otherwise the field starts with
        // "*".
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("none") << QStringList{} << "*" << "*";
        QTest::newRow("one") << QStringList{"1"} << "ann@example.com" << "x@example.org";
        // The three rows share their sender, so it is kept, while their recipients x, y and z
        // differ and become "*". The two fields are decided independently.
        QTest::newRow("one sender, three recipients") << QStringList{"1", "2", "3"} << "ann@example.com" << "*";
        QTest::newRow("senders differ") << QStringList{"1", "4"} << "*" << "x@example.org";
        QTest::newRow("empty sender") << QStringList{"5"} << "*" << "x@example.org";
        QTest::newRow("a space leaves the field empty") << QStringList{"6"} << "" << "x@example.org";
    }
    void patternDialogStartsWithTheSelectionsCommonTexts()
    {
        QFETCH(QStringList, selected);
        QFETCH(QString, from);
        QFETCH(QString, to);
        const QString when = QStringLiteral("1 Jan 2027 10:00:00");
        // Row 1 is the base: 2 and 3 differ from it in the recipient, 4, 5 and 6 in the sender.
        // This lets a selection vary one field while the other stays common.
        fillQueue({queueRow("1", when, "1", "ann@example.com", "x@example.org"),
                   queueRow("2", when, "1", "ann@example.com", "y@example.org"),
                   queueRow("3", when, "1", "ann@example.com", "z@example.org"),
                   queueRow("4", when, "1", "bob@example.com", "x@example.org"),
                   queueRow("5", when, "1", "", "x@example.org"),
                   queueRow("6", when, "1", "bad sender@example.com", "x@example.org")});
        MailQueueWnd *page = openQueue();
        QVERIFY(page);
        page->m_list->clearSelection();
        for (const QString &id : selected)
            ListLookup::item(page->m_list, id)->setSelected(true);
        // A start value no row expects. If the dialog never opened, the comparison fails even for
        // the row whose expected text is empty.
        QString shownFrom = QStringLiteral("<none>");
        QString shownTo;
        // The hook runs while trigger() is still at work, so the captured variables are filled
        // when it returns. The texts are read before reject(), as the dialog should not be used
        // after it has closed.
        s.patternDialog = [&](MessageQueueRemoveDlg *d) {
            shownFrom = d->m_edFromPattern->text();
            shownTo = d->m_edToPattern->text();
            d->reject();
        };
        s.sim->clearStatements();
        page->queueAction(MailQueueWnd::PopupRemovePattern)->trigger();
        QCOMPARE(s.patternDialogs, 1);
        QCOMPARE(shownFrom, from);
        QCOMPARE(shownTo, to);
        // Cancel sends nothing.
        QCOMPARE(s.sent(), QStringList());
        QCOMPARE(s.boxTexts(), QStringList());
        // All six rows are still on the server, whatever was selected.
        QCOMPARE(s.ids().size(), 6);
    }

    void patternDialogSendsWhatIsLeftInItsFields()
    {
        MailQueueWnd *page = openQueue();
        QVERIFY(page);
        s.patternDialog = [](MessageQueueRemoveDlg *d) {
            // setText() replaces the content at once, while the second field is typed key by key
            // and so passes the validator as a user's input would.
            d->m_edFromPattern->setText(QStringLiteral("*"));
            d->m_edToPattern->clear();
            QTest::keyClicks(d->m_edToPattern, QStringLiteral("o'neil@*"));
            d->pushButton3->click();
        };
        s.sim->clearStatements();
        // Goes through the button's menu this time, where position 2 is the pattern entry, after
        // "selected" and "all".
        page->m_btnRemoveFromQueue->menu()->actions().at(2)->trigger();
        // The apostrophe can be typed and is escaped in the statement: o'neil@* is sent as
        // o\'neil@*. No sample message matches it, hence the count 0 and twelve rows left.
        QCOMPARE(s.sent(), QStringList{QStringLiteral("select QueueRemovePattern(\"*\",\"o\\'neil@*\")")});
        QCOMPARE(s.boxTexts(), QStringList{QStringLiteral("0 ") + removalText});
        QCOMPARE(s.ids().size(), 12);
    }

    void runQueue_data()
    {
        // `code` other than 0 makes the call itself fail. `result` is the value the procedure
        // answers, with -1 leaving the simulator's own answer in place. `boxes` lists the texts in
        // order, where "<error>" stands for a box whose wording is not compared.
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("boxes");
        const QString started =
            QStringLiteral("<nobr>Action started.<br>You can view its results in the log window.</nobr>");
        QTest::newRow("started") << 0 << -1 << QStringList{started};
        // The answer decides, not just the success of the call: 0 means failed, while another
        // number such as 2 counts as started. A call that fails shows its error first and then
        // "Action failed." as well.
        QTest::newRow("answered 0") << 0 << 0 << QStringList{"Action failed."};
        QTest::newRow("answered 2") << 0 << 2 << QStringList{started};
        QTest::newRow("call failed") << 400 << 0 << QStringList{"<error>", "Action failed."};
    }
    void runQueue()
    {
        QFETCH(int, code);
        QFETCH(int, result);
        QFETCH(QStringList, boxes);
        MailQueueWnd *page = openQueue();
        QVERIFY(page);
        // An error code takes precedence over a result, and with neither given the procedure is
        // left alone. The made-up answer is a table of one integer column and one row.
        if (code)
            s.sim->answerProcedure(QStringLiteral("run_queue"), code);
        else if (result >= 0)
            s.sim->answerProcedure(QStringLiteral("run_queue"), {{QStringLiteral("result"), TinyDBInt, 0}},
                                   {{qint64(result)}});
        s.sim->clearStatements();
        page->m_btnRunQueue->click();
        QCOMPARE(s.sent(), QStringList{"select run_queue()"});
        const QStringList shown = s.boxTexts();
        // The sizes are compared first, so that at(i) in the loop below stays within both lists.
        QCOMPARE(shown.size(), boxes.size());
        for (int i = 0; i < boxes.size(); ++i)
            if (boxes.at(i) != QLatin1String("<error>"))
                QCOMPARE(shown.at(i), boxes.at(i));
        // Nothing reloads.
        QCOMPARE(page->m_list->topLevelItemCount(), 12);
    }

    void readOnlyLoginSeesOneBoxAndRemovesNothing()
    {
        MailQueueWnd *page = openQueue(true);
        QVERIFY(page);
        // All twelve rows, so that a box per refused call would be plainly visible as twelve
        // boxes.
        selectFirst(page->m_list, 12);
        s.sim->clearStatements();
        page->queueAction(MailQueueWnd::PopupRemoveSelected)->trigger();
        // Every call is tried; one box tells.
        QCOMPARE(calls(s.sent(), QStringLiteral("QueueRemoveID")).size(), 12);
        QCOMPARE(s.boxes(), 1);
        QVERIFY(!s.boxTexts().first().contains(QLatin1String("removed from the queue")));
        QCOMPARE(s.ids().size(), 12);
        // The selection is still there, so this action is refused for twelve rows too. It adds one
        // more box with the same text: the limit of one box holds per action, not per page.
        page->m_btnSendNow->click();
        QCOMPARE(s.boxes(), 2);
        QCOMPARE(s.boxTexts().at(1), s.boxTexts().at(0));
        QCOMPARE(page->m_list->topLevelItemCount(), 12);
    }

    // ---- Refreshes and the actions ----

    void refreshDuringAnErrorBoxWaitsForTheWalk_data()
    {
        // `sum` tells whether the action ends with a box that counts the removed messages; "Try to
        // send now" has none.
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<bool>("sum");
        QTest::newRow("remove selected") << "QueueRemoveID" << true;
        QTest::newRow("try to send now") << "QueueRejuvenate" << false;
    }
    void refreshDuringAnErrorBoxWaitsForTheWalk()
    {
        QFETCH(QString, procedure);
        QFETCH(bool, sum);
        MailQueueWnd *page = openQueue();
        QVERIFY(page);
        page->statusAction(MailQueueWnd::PopupEvery5s)->trigger();
        selectFirst(page->m_list, 5);
        const QStringList chosen = texts(page->m_list, 0).mid(0, 5);
        // The first call fails once; the timer runs out while its box is open.
        s.sim->failOn(QStringLiteral("\\b%1\\(").arg(procedure), 400, 0, 1);
        // Counts the message boxes. Only the first one lets the timer run out, as the sum's box
        // would otherwise ask for a refresh as well.
        int ticks = 0;
        bool deferred = false;
        // The answer function in place so far is kept: the replacement below calls it for the
        // actual answer, and it is put back at the end of the test.
        const auto fallback = s.seam->answer;
        s.seam->answer = [&](const UtDialogRequest &r) {
            if (r.kind == UtDialogRequest::Message && ticks++ == 0) {
                // At this moment the action stands at the first of its five rows. A reload now
                // would replace the rows it still has to walk.
                page->autoRefreshTick();
                // Noted while the box is open: the refresh is remembered but has not begun. After
                // the action this state would be gone.
                deferred = page->isRefreshDeferred() && !page->isRefreshing();
            }
            return fallback(r);
        };
        s.sim->clearStatements();
        if (sum)
            page->queueAction(MailQueueWnd::PopupRemoveSelected)->trigger();
        else
            page->m_btnSendNow->click();
        QStringList expected;
        for (const QString &id : chosen)
            expected << QStringLiteral("select %1(\"%2\")").arg(procedure, id);
        // Every call, none of them cut short by a reload.
        QCOMPARE(s.sent().mid(0, 5), expected);
        QVERIFY(deferred);
        const QStringList boxes = s.boxTexts();
        // Removing shows the error and then the sum of the four calls that worked. Sending shows
        // the error alone.
        QCOMPARE(boxes.size(), sum ? 2 : 1);
        if (sum)
            QCOMPARE(boxes.at(1), QStringLiteral("4 ") + removalText);
        if (sum) {
            // Twelve messages minus the four removed leave eight, among them the first chosen one,
            // whose call failed.
            QCOMPARE(s.ids().size(), 8);
            QVERIFY(s.ids().contains(chosen.at(0)));
        }
        // The refresh the tick asked for runs once, after the action.
        QVERIFY(waitUntil([&] { return s.sent().size() == 6; }));
        QCOMPARE(s.sent().last(), queueSelect);
        QVERIFY(QueueConsole::loaded(page));
        // The reload shows the server's state after the whole action: eight rows after a removal,
        // all twelve after sending.
        QCOMPARE(page->m_list->topLevelItemCount(), sum ? 8 : 12);
        QCOMPARE(s.sent().size(), 6);
        s.seam->answer = fallback;
    }

    void answerWithoutARowShowsNoBoxAndLeavesTheBoxForAnError()
    {
        MailQueueWnd *page = openQueue();
        QVERIFY(page);
        selectFirst(page->m_list, 3);
        const QStringList chosen = texts(page->m_list, 0).mid(0, 3);
        // Every call answers no row; the second one fails instead.
        s.sim->answerProcedure(QStringLiteral("QueueRemoveID"), {{QStringLiteral("result"), TinyDBInt, 0}}, {});
        // The pattern includes the brackets and quotes around the id, so just the second row's
        // call fails and the other two get the answer without a row.
        s.sim->failOn(QStringLiteral("QueueRemoveID\\(\"%1\"\\)").arg(chosen.at(1)), 400);
        s.sim->clearStatements();
        page->queueAction(MailQueueWnd::PopupRemoveSelected)->trigger();
        // The failure in the middle does not stop the walk: the third row's call goes out too.
        QCOMPARE(calls(s.sent(), QStringLiteral("QueueRemoveID")).size(), 3);
        // The error's box alone; nothing was counted.
        QCOMPARE(s.boxes(), 1);
        QVERIFY(!s.boxTexts().first().contains(QLatin1String("removed from the queue")));
    }

    void refreshKeepsThePlaceInALongQueue()
    {
        // Enough rows for the middle of the list to lie well away from both ends, so a lost scroll
        // position cannot pass for a kept one.
        const int n = 1000;
        // Builds the same table each time, leaving out the row `without`; an empty string leaves
        // out none. Both loads thus differ in exactly one message.
        const auto fill = [&](const QString &without) {
            QVERIFY(s.sim->engine().clearTable(QStringLiteral("StatusQueue")));
            // The function handed over returns 1 as soon as an insert fails and 0 when all rows
            // are in.
            s.sim->engine().store().transaction([&] {
                for (int i = 0; i < n; ++i) {
                    // Padded to four digits, for example Q0007, so the ids are equally long and
                    // their order as text is their order as numbers.
                    const QString id = QStringLiteral("Q%1").arg(i, 4, 10, QLatin1Char('0'));
                    if (id != without
                        && !s.sim->engine().insertRow(QStringLiteral("StatusQueue"),
                                                      queueRow(id, QStringLiteral("1 Jan 2027 10:00:00"),
                                                               QString::number(i % 97))))
                        return 1;
                }
                return 0;
            });
        };
        fill(QString());
        MailQueueWnd *page = openQueue();
        QVERIFY(page);
        VListView *list = page->m_list;
        QCOMPARE(list->topLevelItemCount(), n);
        // Sorted by size, largest first; two rows of the middle selected,
        // the first of them current; scrolled to the middle and sideways.
        sortBy(list, QStringLiteral("Size"), Qt::DescendingOrder);
        // Positions 500 and 503 of the sorted list. The ids are copied next, because the refresh
        // may replace the items and the pointers must not be used after it.
        QTreeWidgetItem *kept = list->topLevelItem(n / 2);
        QTreeWidgetItem *gone = list->topLevelItem(n / 2 + 3);
        const QString keptId = kept->text(0);
        const QString goneId = gone->text(0);
        list->clearSelection();
        // NoUpdate moves the current row without touching the selection, so current row and
        // selection are set up separately and can be checked separately later.
        list->setCurrentItem(kept, 0, QItemSelectionModel::NoUpdate);
        kept->setSelected(true);
        gone->setSelected(true);
        // One very wide column makes the list wider than its window, or there would be nothing to
        // scroll sideways.
        list->header()->resizeSection(ListLookup::column(list, QStringLiteral("Status")), 3000);
        // Lays the rows out now. The ranges of the scroll bars read below depend on it.
        list->doItemsLayout();
        QScrollBar *down = list->verticalScrollBar();
        QScrollBar *across = list->horizontalScrollBar();
        QVERIFY(down->maximum() > 100);
        QVERIFY(across->maximum() > 100);
        down->setValue(down->maximum() / 2);
        across->setValue(across->maximum() / 3);
        // Read back from the bars, so the comparison uses the positions they really took.
        const int top = down->value();
        const int left = across->value();
        const QStringList before = texts(list, 0);

        // One of the selected messages left the queue.
        fill(goneId);
        // The period is chosen as a user would do it, and the tick is then called directly, so the
        // test need not wait five seconds.
        page->statusAction(MailQueueWnd::PopupEvery5s)->trigger();
        page->autoRefreshTick();
        QVERIFY(QueueConsole::loaded(page));
        QCOMPARE(list->topLevelItemCount(), n - 1);
        QCOMPARE(list->header()->sortIndicatorSection(), ListLookup::column(list, QStringLiteral("Size")));
        QCOMPARE(list->header()->sortIndicatorOrder(), Qt::DescendingOrder);
        // The expected order is the old one without the lost row. The sizes are i % 97, so ten or
        // eleven rows share each size, and this also proves that equal rows keep their places
        // among themselves.
        QStringList order = before;
        order.removeOne(goneId);
        QCOMPARE(texts(list, 0), order);
        QCOMPARE(down->value(), top);
        QCOMPARE(across->value(), left);
        // The lost row's selection ends with it and does not pass to a neighbour; the kept row
        // alone stays selected and current.
        QCOMPARE(list->selectedItems().size(), 1);
        QCOMPARE(list->selectedItems().first()->text(0), keptId);
        QVERIFY(list->currentItem());
        QCOMPARE(list->currentItem()->text(0), keptId);
        QVERIFY(page->m_btnSendNow->isEnabled());

        // A second refresh keeps it again, and the action acts on that row.
        page->autoRefreshTick();
        QVERIFY(QueueConsole::loaded(page));
        QCOMPARE(down->value(), top);
        QCOMPARE(list->selectedItems().size(), 1);
        s.sim->clearStatements();
        page->queueAction(MailQueueWnd::PopupRemoveSelected)->trigger();
        QCOMPARE(s.sent(), QStringList{QStringLiteral("select QueueRemoveID(\"%1\")").arg(keptId)});
        // Two messages fewer than at the start: one left with the refill, one was removed by the
        // action.
        QCOMPARE(s.ids().size(), n - 2);
        QVERIFY(!s.ids().contains(keptId));
    }

    // ---- Sorting ----

    void columnsSortByTheirValues_data()
    {
        // The last two columns give the ids in the order expected. Descending is not simply
        // ascending reversed: rows that compare equal stay in id order both ways, as b and f with
        // their empty sizes show.
        QTest::addColumn<QString>("column");
        QTest::addColumn<QStringList>("ascending");
        QTest::addColumn<QStringList>("descending");
        // Non-dates first, equal among themselves; "3 Foo 2007" reads as 3
        // January 2007 10:00:00, after 28 Dec 2006 and before 10:00:01.
        QTest::newRow("created") << "Created" << QStringList{"d", "e", "f", "c", "b", "a"}
                                 << QStringList{"a", "b", "c", "d", "e", "f"};
        // "900" before "10000"; an empty size counts as 0.
        QTest::newRow("size") << "Size" << QStringList{"b", "f", "e", "d", "c", "a"}
                              << QStringList{"a", "c", "d", "e", "b", "f"};
    }
    void columnsSortByTheirValues()
    {
        QFETCH(QString, column);
        QFETCH(QStringList, ascending);
        QFETCH(QStringList, descending);
        // Three of the dates are none: 31 February, hour 24 and the empty text. For the sizes,
        // comparison as text would put "10000" before "20" and "900", so a wrong order is easy to
        // see.
        fillQueue({queueRow("a", "3 Jan 2007 10:00:01", "10000"), queueRow("b", "3 Foo 2007 10:00:00", ""),
                   queueRow("c", "28 Dec 2006 23:59:59", "9000"), queueRow("d", "31 Feb 2007 10:00:00", "900"),
                   queueRow("e", "1 Jan 2007 24:00:00", "20"), queueRow("f", "", "")});
        MailQueueWnd *page = openQueue();
        QVERIFY(page);
        sortBy(page->m_list, column, Qt::AscendingOrder);
        QCOMPARE(texts(page->m_list, 0), ascending);
        // Puts the rows back into id order first. Ties in the descending sort then start from a
        // known order and not from the result of the ascending one.
        sortBy(page->m_list, QStringLiteral("Queue ID"), Qt::AscendingOrder);
        sortBy(page->m_list, column, Qt::DescendingOrder);
        QCOMPARE(texts(page->m_list, 0), descending);
    }

    void datesAreReadAsTheServerWritesThem_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QDateTime>("when");
        // The expected times are in UTC, so the results do not depend on the time zone of the
        // machine.
        const auto utc = [](int y, int m, int d, int h, int mi, int sec) {
            return QDateTime(QDate(y, m, d), QTime(h, mi, sec), Qt::UTC);
        };
        QTest::newRow("plain") << "3 Jan 2007 10:20:30" << true << utc(2007, 1, 3, 10, 20, 30);
        QTest::newRow("month in any case") << "28 dEC 2006 00:00:01" << true << utc(2006, 12, 28, 0, 0, 1);
        QTest::newRow("unknown month is January") << "3 Foo 2007 10:00:00" << true << utc(2007, 1, 3, 10, 0, 0);
        // The fields are all readable, but the day does not exist. Such a text is refused, not
        // moved on to March.
        QTest::newRow("31 February") << "31 Feb 2007 10:00:00" << false << QDateTime();
        QTest::newRow("hour 24") << "1 Jan 2007 24:00:00" << false << QDateTime();
        QTest::newRow("day no number") << "x Jan 2007 10:00:00" << false << QDateTime();
        QTest::newRow("year no number") << "3 Jan y 10:00:00" << false << QDateTime();
        QTest::newRow("seconds missing") << "3 Jan 2007 10:00" << false << QDateTime();
        QTest::newRow("double space") << "3  Jan 2007 10:00:00" << false << QDateTime();
        QTest::newRow("empty") << "" << false << QDateTime();
        QTest::newRow("signed day") << "+3 Jan 2007 10:20:30" << true << utc(2007, 1, 3, 10, 20, 30);
        // One second before the epoch, so the sort value is -1: negative, yet a valid date and
        // still above the value used for texts that are no date.
        QTest::newRow("before the epoch") << "31 Dec 1969 23:59:59" << true << utc(1969, 12, 31, 23, 59, 59);
        QTest::newRow("leap day") << "29 Feb 2024 12:00:00" << true << utc(2024, 2, 29, 12, 0, 0);
        QTest::newRow("ten digits with leading zeros") << "3 Jan 0000002007 10:00:00" << true
                                                      << utc(2007, 1, 3, 10, 0, 0);
    }
    void datesAreReadAsTheServerWritesThem()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(QDateTime, when);
        // Starts as the opposite of what is expected, so the test passes only if the function
        // really writes the flag.
        bool parsed = !ok;
        const QDateTime got = MailQueueItem::getDateFromString(text, &parsed);
        QCOMPARE(parsed, ok);
        QCOMPARE(got, when);
        // The empty text is no date and sorts below all dates, hence 1 for a readable one. Two
        // texts that are no dates compare equal, hence 0.
        QCOMPARE(MailQueueItem::compareDate(text, QString()), ok ? 1 : 0);
        // The order a row sorts by is the time's seconds since the epoch.
        QCOMPARE(MailQueueItem::dateOrder(text), ok ? when.toSecsSinceEpoch() : std::numeric_limits<qint64>::min());
    }

    void longQueueSortsByNumbersBothWays()
    {
        QVERIFY(s.sim->engine().clearTable(QStringLiteral("StatusQueue")));
        const int n = 6000;
        s.sim->engine().store().transaction([&] {
            for (int i = 0; i < n; ++i) {
                // Sizes fall, with ties in pairs; the dates run backwards.
                const QDateTime when = QDateTime(QDate(2027, 1, 1), QTime(0, 0), Qt::UTC).addSecs(qint64(n - i) * 60);
                // The C locale writes English month names whatever the default locale is, in the
                // form the date parser reads. The size (n - i) / 2 is a whole-number division, so
                // 5997 and 5998 both get 1.
                if (!s.sim->engine().insertRow(
                        QStringLiteral("StatusQueue"),
                        queueRow(QString::number(i), QLocale::c().toString(when, QStringLiteral("d MMM yyyy hh:mm:ss")),
                                 QString::number((n - i) / 2))))
                    return 1;
            }
            return 0;
        });
        MailQueueWnd *page = openQueue();
        QVERIFY(page);
        QCOMPARE(page->m_list->topLevelItemCount(), n);
        sortBy(page->m_list, QStringLiteral("Size"), Qt::AscendingOrder);
        const QStringList up = texts(page->m_list, 0);
        // Ties keep the table's order: 5999 (size 0), then 5997, 5998 (1) ...
        QCOMPARE(up.mid(0, 3), (QStringList{"5999", "5997", "5998"}));
        sortBy(page->m_list, QStringLiteral("Size"), Qt::DescendingOrder);
        // Row 0 has the size 3000; rows 1 and 2 share 2999 and stay in table order although the
        // direction is reversed.
        QCOMPARE(texts(page->m_list, 0).mid(0, 3), (QStringList{"0", "1", "2"}));
        sortBy(page->m_list, QStringLiteral("Created"), Qt::AscendingOrder);
        // Table order and date order are exact opposites here, so a list left unsorted would fail
        // at both ends.
        QCOMPARE(texts(page->m_list, 0).first(), QStringLiteral("5999"));
        QCOMPARE(texts(page->m_list, 0).last(), QStringLiteral("0"));
    }

    void refreshWhileALongListFillsStartsNothing()
    {
        QVERIFY(s.sim->engine().clearTable(QStringLiteral("StatusQueue")));
        // So many rows that the list is still being filled when the test looks at it, after the
        // load itself has ended.
        const int n = 30000;
        s.sim->engine().store().transaction([&] {
            for (int i = 0; i < n; ++i)
                if (!s.sim->engine().insertRow(QStringLiteral("StatusQueue"),
                                               queueRow(QString::number(i), QStringLiteral("1 Jan 2027 10:00:00"))))
                    return 1;
            return 0;
        });
        // Opened step by step instead of through openQueue(), because the test has to get hold of
        // the page while its list is still filling.
        QVERIFY(s.console->open());
        s.sim->clearStatements();
        auto *wnd = qobject_cast<MessageQueueWnd *>(s.console->openSection(28));
        QVERIFY(wnd);
        MailQueueWnd *page = wnd->queuePage();
        QVERIFY(waitUntil([page] { return page->m_list->isFilling(); }, 20000));
        // The answer is in and the rows are being added, so the page no longer counts as
        // refreshing. The list's filling alone has to hold a new load back.
        QVERIFY(!page->isRefreshing());
        page->autoRefreshTick();
        page->slotRefresh();
        QVERIFY(QueueConsole::loaded(page));
        QCOMPARE(page->m_list->topLevelItemCount(), n);
        // Both requests were dropped, not postponed: a single select was sent even after the
        // filling ended. A refresh during an action's error box, in contrast, is made up for
        // afterwards.
        QCOMPARE(s.sent(), QStringList{queueSelect});
        // Once filled, a refresh loads again.
        page->slotRefresh();
        QVERIFY(QueueConsole::loaded(page));
        QCOMPARE(s.sent(), (QStringList{queueSelect, queueSelect}));
    }

    // ---- The pattern dialog on its own ----

    void patternFieldsRefuseWhatCouldEndTheArgument_data()
    {
        // `typed` goes in key by key and `kept` is what remains. A refused character is skipped
        // and the ones after it still count, so "a b" becomes "ab".
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("space") << "a b" << "ab";
        QTest::newRow("double quote") << "a\"b" << "ab";
        QTest::newRow("angle brackets") << "<a>" << "a";
        QTest::newRow("backslash") << "a\\b" << "ab";
        QTest::newRow("comma") << "a,b" << "a,b";
        QTest::newRow("range of plus to dot") << "+,-." << "+,-.";
        QTest::newRow("slash and braces literal") << "/{}" << "/{}";
        QTest::newRow("star and question mark") << "*?@*.?" << "*?@*.?";
        // The second "@" is refused but not the "c" behind it, so the text goes on as one address.
        QTest::newRow("second at") << "a@b@c" << "a@bc";
    }
    void patternFieldsRefuseWhatCouldEndTheArgument()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        // Built without a parent and with empty texts, so the fields hold nothing but what is
        // typed.
        MessageQueueRemoveDlg dialog(nullptr, QString(), QString());
        // Keys are sent instead of calling setText(), because each key is judged by the validator
        // on its own.
        QTest::keyClicks(dialog.m_edFromPattern, typed);
        QCOMPARE(dialog.fromPattern(), kept);
        QTest::keyClicks(dialog.m_edToPattern, typed);
        QCOMPARE(dialog.toPattern(), kept);
    }

    void patternRangeIsPlusToDot()
    {
        // Between "+" and "." lie exactly "+", ",", "-" and "."; "*" is
        // its own entry of the first set, "(" and ")" lie outside.
        QRegularExpressionValidator validator(QRegularExpression(QLatin1String(MessageQueueRemoveDlg::patternExpression)));
        // Each character is tried as a whole pattern and must be complete as it stands, not just a
        // possible beginning.
        for (const char *ok : {"+", ",", "-", ".", "/", "{", "}", "*"}) {
            QString text = QLatin1String(ok);
            int pos = 0;
            QCOMPARE(validator.validate(text, pos), QValidator::Acceptable);
        }
        for (const char *bad : {"(", ")", "[", "]", "\\", "|", "\"", " "}) {
            QString text = QLatin1String(bad);
            int pos = 0;
            // Invalid, not Intermediate: an intermediate text could still be typed into the field,
            // an invalid one cannot.
            QCOMPARE(validator.validate(text, pos), QValidator::Invalid);
        }
    }

    void patternAfterTheAtHoldsSixtySevenCharacters()
    {
        MessageQueueRemoveDlg dialog(nullptr, QStringLiteral("*"), QStringLiteral("*"));
        QCOMPARE(dialog.fromPattern(), QStringLiteral("*"));
        QCOMPARE(dialog.toPattern(), QStringLiteral("*"));
        dialog.m_edToPattern->clear();
        // Types 68 letters behind the "@", one more than fits. The last key is refused and the
        // first 67 stay.
        QTest::keyClicks(dialog.m_edToPattern, QStringLiteral("x@") + QString(68, u'a'));
        QCOMPARE(dialog.toPattern(), QStringLiteral("x@") + QString(67, u'a'));
        // An empty field is an empty pattern.
        dialog.m_edFromPattern->clear();
        QCOMPARE(dialog.fromPattern(), QString());
    }

    // ---- Delivery tasks ----

    void deliveryTaskTexts_data()
    {
        // The first two columns are what the server sends, the last two what the list shows for
        // them.
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("shownStatus");
        QTest::addColumn<QString>("shownTime");
        QTest::newRow("starting") << "0" << "0" << "Starting" << "00:00:00";
        QTest::newRow("finishing") << "6" << "59" << "Finishing" << "00:00:59";
        // The hours run on past a day: 97200 / 3600 = 27, with no switch to days.
        QTest::newRow("beyond a day") << "3" << "97200" << "Antivir check" << "27:00:00";
        // A stage without a name shows its number. The time is split as 3661 = 1 hour, 1 minute
        // and 1 second.
        QTest::newRow("unknown stage") << "9" << "3661" << "9" << "01:01:01";
        // A time below zero is shown as zero, while a negative stage keeps its number like any
        // other unknown one.
        QTest::newRow("negative") << "-1" << "-5" << "-1" << "00:00:00";
    }
    void deliveryTaskTexts()
    {
        QFETCH(QString, status);
        QFETCH(QString, time);
        QFETCH(QString, shownStatus);
        QFETCH(QString, shownTime);
        // The translation is checked directly first and through the list afterwards, so a failure
        // tells whether the text or its way into the row is at fault.
        QCOMPARE(DeliveryTaskItem::status(status), shownStatus);
        QVERIFY(s.sim->engine().clearTable(QStringLiteral("StatusDelivery")));
        QVERIFY(s.sim->engine().insertRow(QStringLiteral("StatusDelivery"),
                                          {{QStringLiteral("ID"), QStringLiteral("T1")},
                                           {QStringLiteral("Status"), status},
                                           {QStringLiteral("Time"), time}}));
        MessageQueueWnd *wnd = s.open();
        QVERIFY(wnd);
        wnd->m_tab->setCurrentIndex(1);
        DeliveryTaskWnd *tasks = wnd->deliveryPage();
        // The row count is part of the condition, because a page that is not refreshing may also
        // be one whose load has yet to begin.
        QVERIFY(waitUntil([tasks] { return !tasks->isRefreshing() && tasks->m_list->topLevelItemCount() == 1; }));
        QTreeWidgetItem *row = tasks->m_list->topLevelItem(0);
        QCOMPARE(row->text(ListLookup::column(tasks->m_list, QStringLiteral("Status"))), shownStatus);
        QCOMPARE(row->text(ListLookup::column(tasks->m_list, QStringLiteral("Time"))), shownTime);
    }

    void deliveryTasksSortNumbersAsNumbersAndStagesAsTexts()
    {
        QVERIFY(s.sim->engine().clearTable(QStringLiteral("StatusDelivery")));
        // The numbers are stage, percent and size. Sorted as text, "100" would come before "5" and
        // "10000" before "900", so each numeric column gives a different order if its values are
        // not read as numbers.
        const QList<std::pair<const char *, QList<int>>> rows{
            {"A", {1, 100, 10}}, {"B", {3, 99, 900}}, {"C", {2, 5, 10000}}};
        for (const auto &[id, v] : rows)
            QVERIFY(s.sim->engine().insertRow(QStringLiteral("StatusDelivery"),
                                              {{QStringLiteral("ID"), QLatin1String(id)},
                                               {QStringLiteral("Status"), QString::number(v.at(0))},
                                               {QStringLiteral("Percent"), QString::number(v.at(1))},
                                               {QStringLiteral("Size"), QString::number(v.at(2))}}));
        MessageQueueWnd *wnd = s.open();
        QVERIFY(wnd);
        wnd->m_tab->setCurrentIndex(1);
        DeliveryTaskWnd *tasks = wnd->deliveryPage();
        QVERIFY(waitUntil([tasks] { return !tasks->isRefreshing() && tasks->m_list->topLevelItemCount() == 3; }));
        sortBy(tasks->m_list, QStringLiteral("Percent"), Qt::AscendingOrder);
        QCOMPARE(texts(tasks->m_list, 0), (QStringList{"C", "B", "A"}));
        // The cell shows the number with its unit, yet the sort above placed 100 after 99: the
        // order comes from the number and not from the text shown.
        QCOMPARE(tasks->m_list->topLevelItem(2)->text(ListLookup::column(tasks->m_list, QStringLiteral("Percent"))),
                 QStringLiteral("100 %"));
        sortBy(tasks->m_list, QStringLiteral("Size"), Qt::AscendingOrder);
        QCOMPARE(texts(tasks->m_list, 0), (QStringList{"A", "B", "C"}));
        // "Antivir check" (3) before "Backup" (1) before "Content filter" (2).
        sortBy(tasks->m_list, QStringLiteral("Status"), Qt::AscendingOrder);
        // By stage number the order would be A (1), C (2), B (3), so this result can come only
        // from comparing the names.
        QCOMPARE(texts(tasks->m_list, 0), (QStringList{"B", "A", "C"}));
    }
};

VARDO_TEST_MAIN(TestQueue)

} // namespace tst_queue

#include "tst_queue.moc"
