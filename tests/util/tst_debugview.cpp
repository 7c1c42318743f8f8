/*
 * Tests a list view that shows debug messages logged through the shared facility(), one row per
 * message. Logged messages reach the view only when its posted events are delivered, so the tests
 * log, call sendPostedEvents for the view and then read the rows back through its model. A fresh,
 * enabled view and a known clipboard text are set up before each test, and the copy tests compare
 * the clipboard with what the context menu actions write. Other cases cover the row limit, the
 * extraction of commands, the row colours and views destroyed while another thread logs.
 */
#include "TestMain.h"

#include "DebugFacility.h"
#include "UtDebugHTMLFile.h"
#include "UtDebugView.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QMenu>
#include <QScrollBar>
#include <QThread>

#include <atomic>
#include <memory>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_debugview {

using MT = UtDebugObject::MessageType;

namespace {

// Reads the rows in model order, oldest message first, with the time stamp still in front.
QStringList rowTexts(const UtDebugView &view)
{
    QStringList texts;
    for (int i = 0; i < view.messageModel()->rowCount(); ++i)
        texts.append(view.messageModel()->row(i).text);
    return texts;
}

// The message texts without their time stamps.
QStringList messages(const UtDebugView &view)
{
    QStringList texts;
    // For the row "[16/Dec/2026 22:05:01] w1" the part after the first "] " is "w1". The section
    // has no end field, so a further "] " inside the message stays in the text.
    for (const QString &row : rowTexts(view))
        texts.append(row.section(QLatin1String("] "), 1));
    return texts;
}

} // namespace

// Qt Test runs init before and cleanup after each test slot, once per data row, so no rows or
// selection carry over from one case to the next.
class TestDebugView : public QObject
{
    Q_OBJECT

private:
    // Held by pointer so that a test can drop the view early; the reset in cleanup then does
    // nothing.
    std::unique_ptr<UtDebugView> view;

    // Logs the texts in list order. No row exists until the caller delivers the view's posted
    // events.
    void logAll(const QStringList &texts, MT type = MT::code)
    {
        for (const QString &t : texts)
            facility().debug(UtDebugObject::LevelRoutine, type, t);
    }
    // Adds to the current selection, as Select without Clear keeps rows chosen earlier; the row
    // numbers must exist in the model by then.
    void select(std::initializer_list<int> rows)
    {
        for (int r : rows)
            view->selectionModel()->select(view->messageModel()->index(r),
                                           QItemSelectionModel::Select);
    }

private slots:
    void init()
    {
        facility().setForward(true);
        view = std::make_unique<UtDebugView>();
        // The low height matters to newestRowScrolledIntoView: 50 rows cannot fit into it, so the
        // scroll bar gets a range.
        view->resize(400, 120);
        view->setDebugEnabled(true);
        view->show();
        // A copy action that does nothing would leave "stale" behind, so even an expected empty
        // clipboard proves that the action wrote to it.
        QGuiApplication::clipboard()->setText(QStringLiteral("stale"));
    }
    void cleanup() { view.reset(); }

    void rowsAppearAfterEventProcessing()
    {
        QThread *worker = QThread::create([] {
            facility().debug(UtDebugObject::LevelRoutine, MT::database, QStringLiteral("w1"));
            facility().debug(UtDebugObject::LevelRoutine, MT::database, QStringLiteral("w2"));
        });
        worker->start();
        // Waiting blocks this thread without running its event loop, so the worker's two messages
        // are logged but not yet shown. The thread object may be deleted only once the thread has
        // finished.
        QVERIFY(worker->wait(10000));
        delete worker;
        QCOMPARE(view->messageModel()->rowCount(), 0);
        logAll({QStringLiteral("g1")});
        QCOMPARE(view->messageModel()->rowCount(), 0);
        // Delivers just the events posted to this view. All three messages arrive in the order
        // they were logged, the worker's first because it had ended before "g1".
        QCoreApplication::sendPostedEvents(view.get());
        QCOMPARE(messages(*view), (QStringList{"w1", "w2", "g1"}));
        // The time of logging is not known here, so only the shape of the stamp is checked:
        // "[16/Dec/2026 22:05:01] w1" would match, with any three word characters as the month.
        const QRegularExpression row(QStringLiteral(R"(^\[\d\d/\w\w\w/\d{4} \d\d:\d\d:\d\d\] w1$)"));
        QVERIFY(row.match(rowTexts(*view).first()).hasMatch());
    }

    void levelTwoOnly()
    {
        // Of these two levels only LevelList reaches the view; the other message must leave no
        // row.
        facility().debug(UtDebugObject::LevelTextFile, MT::code, QStringLiteral("file only"));
        facility().debug(UtDebugObject::LevelList, MT::code, QStringLiteral("list"));
        QCoreApplication::sendPostedEvents(view.get());
        QCOMPARE(messages(*view), QStringList{"list"});
    }

    void sizeLimit_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("kept");
        QTest::newRow("limit 3, five messages") << 3 << 5 << 3;
        // Zero and negative limits both mean no limit, so all five messages stay.
        QTest::newRow("limit 0 keeps all") << 0 << 5 << 5;
        QTest::newRow("negative keeps all") << -1 << 5 << 5;
        QTest::newRow("limit 1") << 1 << 4 << 1;
    }
    void sizeLimit()
    {
        QFETCH(int, limit);
        QFETCH(int, count);
        QFETCH(int, kept);
        view->setSizeLimit(limit);
        // One batch through the event, then single rows through logMessageSafe.
        for (int i = 0; i < count - 1; ++i)
            facility().debug(UtDebugObject::LevelList, MT::code, QStringLiteral("m%1").arg(i));
        QCoreApplication::sendPostedEvents(view.get());
        // This row is added at once, with no posted event to deliver, and the limit must hold on
        // this path as well.
        view->logMessageSafe(MT::code, QStringLiteral("m%1").arg(count - 1), QDateTime::currentDateTime());
        QStringList expected;
        // The newest messages survive. With limit 3 and five messages the loop starts at 5 - 3 = 2
        // and expects m2, m3 and m4.
        for (int i = count - kept; i < count; ++i)
            expected.append(QStringLiteral("m%1").arg(i));
        QCOMPARE(messages(*view), expected);
    }

    void newestRowScrolledIntoView()
    {
        // 80 messages against a limit of 50 leave rows 0 to 49, which is why index 49 is the last
        // row below.
        view->setSizeLimit(50);
        for (int i = 0; i < 80; ++i)
            facility().debug(UtDebugObject::LevelList, MT::code, QStringLiteral("m%1").arg(i));
        QCoreApplication::sendPostedEvents(view.get());
        // Lets pending layout and scroll work finish before the scroll bar and the row's rectangle
        // are read.
        QCoreApplication::processEvents();
        QCOMPARE(view->messageModel()->rowCount(), 50);
        QVERIFY(view->verticalScrollBar()->maximum() > 0);
        const QModelIndex last = view->messageModel()->index(49);
        QVERIFY(view->viewport()->rect().intersects(view->visualRect(last)));
        QCOMPARE(view->verticalScrollBar()->value(), view->verticalScrollBar()->maximum());
    }

    void trimAfterChangingTheLimit()
    {
        for (int i = 0; i < 10; ++i)
            view->logMessageSafe(MT::code, QStringLiteral("m%1").arg(i), QDateTime::currentDateTime());
        // Changing the limit does not trim by itself: all ten rows stay until clearToSize drops
        // the oldest eight.
        view->setSizeLimit(2);
        QCOMPARE(view->messageModel()->rowCount(), 10);
        view->clearToSize();
        QCOMPARE(messages(*view), (QStringList{"m8", "m9"}));
    }

    void clearThenOneMessage()
    {
        logAll({QStringLiteral("a"), QStringLiteral("b")});
        QCoreApplication::sendPostedEvents(view.get());
        view->clearAction()->trigger();
        QCOMPARE(view->messageModel()->rowCount(), 0);
        // The next message must stand alone, which shows that "a" and "b" are not kept anywhere to
        // come back with a later batch.
        logAll({QStringLiteral("c")});
        QCoreApplication::sendPostedEvents(view.get());
        QCOMPARE(messages(*view), QStringList{"c"});
    }

    void menuEntries()
    {
        // The copy tests trigger these actions by position, 0 for text, 1 for HTML and 2 for
        // commands, so a change of order here must be carried over to them.
        const QList<QAction *> actions = view->contextMenu()->actions();
        QCOMPARE(actions.size(), 5);
        QCOMPARE(actions.at(0)->text(), QStringLiteral("Copy selected (text)"));
        QCOMPARE(actions.at(1)->text(), QStringLiteral("Copy selected (HTML)"));
        QCOMPARE(actions.at(2)->text(), QStringLiteral("Copy selected commands"));
        QVERIFY(actions.at(3)->isSeparator());
        QCOMPARE(actions.at(4), view->clearAction());
        QCOMPARE(actions.at(4)->text(), QStringLiteral("Clear"));
    }

    void copyWithNothingSelected()
    {
        logAll({QStringLiteral("a")});
        QCoreApplication::sendPostedEvents(view.get());
        // With no selection the text copy still replaces the clipboard, with an empty text.
        view->contextMenu()->actions().at(0)->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString());
        view->contextMenu()->actions().at(1)->trigger();
        const QString html = QGuiApplication::clipboard()->text();
        // The HTML copy of nothing is the bare page frame, whose beginning and end hold 20 line
        // feeds together.
        QCOMPARE(html, UtDebugHTMLFile::getHtmlBegin() + UtDebugHTMLFile::getHtmlEnd());
        QCOMPARE(html.count(QLatin1Char('\n')), 20);
    }

    void copySelectedTextAndHtml()
    {
        logAll({QStringLiteral("first"), QStringLiteral("a < b"), QStringLiteral("third")});
        facility().debug(UtDebugObject::LevelList, MT::alert, QStringLiteral("x & y"));
        QCoreApplication::sendPostedEvents(view.get());
        select({3, 1}); // selection order does not matter, rows go first to last
        const QStringList rows = rowTexts(*view);
        view->contextMenu()->actions().at(0)->trigger();
        // Each copied row keeps its time stamp and ends in a line feed, the last one included.
        QCOMPARE(QGuiApplication::clipboard()->text(), rows.at(1) + "\n" + rows.at(3) + "\n");
        view->contextMenu()->actions().at(1)->trigger();
        // The row text is escaped before it is wrapped, so the span markup added by getHtmlMessage
        // stays intact. The message type picks the span class, as the "alert" check below shows.
        const QString expected = UtDebugHTMLFile::getHtmlBegin()
                                 + UtDebugHTMLFile::getHtmlMessage(MT::code, UtDebugHTMLFile::escape(rows.at(1)))
                                 + UtDebugHTMLFile::getHtmlMessage(MT::alert, UtDebugHTMLFile::escape(rows.at(3)))
                                 + UtDebugHTMLFile::getHtmlEnd();
        const QString html = QGuiApplication::clipboard()->text();
        QCOMPARE(html, expected);
        QVERIFY(html.contains(QStringLiteral("] a &lt; b</span>")));
        QVERIFY(html.contains(QStringLiteral("<span class=\"alert\">")));
    }

    void commandOf_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("command");
        // The lines have the form stamp, optional number in braces, text. When the text starts
        // with a statement keyword, stamp and number are cut off; otherwise the line comes back
        // whole. The closing line feed is kept in both cases.
        const QString ts = QStringLiteral("[16/Dec/2026 22:05:01]");
        QTest::newRow("update") << ts + " update Users set A=1\n" << "update Users set A=1\n";
        QTest::newRow("numbered select") << ts + " {3} select * from T\n" << "select * from T\n";
        QTest::newRow("two-digit number") << ts + " {12} delete from T\n" << "delete from T\n";
        // The keyword is matched without regard to case, but the command keeps its own spelling.
        QTest::newRow("insert any case") << ts + " InSeRt into T values (1)\n"
                                         << "InSeRt into T values (1)\n";
        QTest::newRow("no statement") << ts + " view shown: Users\n" << ts + " view shown: Users\n";
        QTest::newRow("empty line") << "\n" << "\n";
    }
    void commandOf()
    {
        QFETCH(QString, line);
        QFETCH(QString, command);
        QCOMPARE(UtDebugView::commandOf(line), command);
    }

    void copyCommands()
    {
        facility().debug(UtDebugObject::LevelList, MT::database, QStringLiteral("update T set a=1"));
        facility().debug(UtDebugObject::LevelList, MT::predatabase, QStringLiteral("{1} insert into T"));
        facility().debug(UtDebugObject::LevelList, MT::widget, QStringLiteral("view shown: X"));
        QCoreApplication::sendPostedEvents(view.get());
        view->selectAll();
        view->contextMenu()->actions().at(2)->trigger();
        // The first two rows shrink to their statements, the second also losing its "{1} ". The
        // third holds no statement and is copied whole, stamp included.
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 "update T set a=1\ninsert into T\n" + rowTexts(*view).at(2) + "\n");
    }

    void rowColours()
    {
        view->logMessageSafe(MT::alert, QStringLiteral("a"), QDateTime::currentDateTime());
        view->logMessageSafe(MT::database, QStringLiteral("d"), QDateTime::currentDateTime());
        const auto *model = view->messageModel();
        QCOMPARE(model->index(0).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 0, 0));
        QCOMPARE(model->index(0).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(0, 0, 0));
        // A database row sets no background of its own, so the model returns an invalid value for
        // that role.
        QVERIFY(!model->index(1).data(Qt::BackgroundRole).isValid());
        QCOMPARE(model->index(1).data(UtDebugViewModel::TypeRole).toInt(), int(MT::database));
    }

    // The worker keeps logging while views come and go.
    void viewDestroyedWhileWorkerLogs()
    {
        // Drops the view from init so that only the views made in the loop receive messages.
        view.reset();
        std::atomic<bool> stop{false};
        QThread *worker = QThread::create([&stop] {
            int i = 0;
            while (!stop.load())
                facility().debug(UtDebugObject::LevelList, MT::database, QStringLiteral("w%1").arg(i++));
        });
        worker->start();
        // Each round destroys its view while the worker still logs, possibly with messages not yet
        // delivered.
        for (int round = 0; round < 20; ++round) {
            auto v = std::make_unique<UtDebugView>();
            v->setSizeLimit(100);
            v->setDebugEnabled(true);
            QThread::msleep(2);
            QCoreApplication::sendPostedEvents(v.get());
            // How many messages arrive in 2 ms depends on timing, so only the upper bound is
            // checked.
            QVERIFY(v->messageModel()->rowCount() <= 100);
        }
        // Must come before the wait, since the worker loops until it reads true.
        stop = true;
        QVERIFY(worker->wait(10000));
        delete worker;
        // Handles what is still queued after the last view is gone, so that a late delivery would
        // show up within this test.
        QCoreApplication::processEvents();
    }
};

VARDO_TEST_MAIN(TestDebugView)
} // namespace tst_debugview
#include "tst_debugview.moc"
