// The log window against the stand-in server: the size query, the pages
// asked for as the user moves around, the cache's bound, escaped names,
// dropped page requests, deletion while a page is under way, an unknown
// log, a failing size query and the highlighting colours.

#include "TestMain.h"

#include "AdminSimFixture.h"
#include "DBConn.h"
#include "DBMessageBox.h"
#include "DBReq.h"
#include "DBRow.h"
#include "DBTable.h"
#include "FDlgLogSearch.h"
#include "FDlgLogSettings.h"
#include "FLogFind.h"
#include "FLogTable.h"
#include "FWndLog.h"
#include "LogDebugWnd.h"
#include "SimLogs.h"
#include "StandInTrust.h"
#include "UtDialogs.h"
#include "UtKontainer.h"
#include "WaitUntil.h"

#include <QClipboard>
#include <QDeadlineTimer>
#include <QFontDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <functional>
#include <memory>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_logwindow {

namespace {

QList<QByteArray> mailLines(int count)
{
    QList<QByteArray> lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i)
        lines << QByteArray("mail line ") + QByteArray::number(i) + " delivered";
    return lines;
}

// One LogData request as the server saw it: the lines first to first + count - 1. The defaulted
// comparison lets a whole QList<Page> be compared in one go, as copyReadsLinesNotCachedOnce()
// does.
struct Page
{
    int first;
    int count;
    bool operator==(const Page &) const = default;
};

// Receives completions of requests of its own (on the worker).
class OtherReceiver : public QObject
{
    Q_OBJECT
public:
    // The connection is held as a bare pointer and used again in the destructor, so it must
    // outlive the receiver. The tests ensure this by making the receiver a local and using the
    // connection of the class.
    explicit OtherReceiver(DBConn *conn) : m_conn(conn) {}
    ~OtherReceiver() override { m_conn->cancelRequests(this); }
    // Atomic because slotFinished() counts on the worker thread while the test polls the value
    // from its own thread inside waitUntil().
    std::atomic<int> done{0};
public slots:
    void slotFinished(DBReq *) { ++done; }

private:
    DBConn *m_conn;
};

} // namespace

// What the log window tests share: one stand-in server for the class, a
// connection, recorded boxes and the helpers; each class below holds
// the tests of one part of the window.
class LogWindowTests : public QObject
{
    Q_OBJECT

protected:

    // Declared first so that it is destroyed last: the connection below talks to this server.
    // cleanupTestCase() keeps the same order explicitly.
    std::unique_ptr<AdminSimFixture> m_server;
    std::unique_ptr<DBConn> m_conn;
    QList<UtDialogRequest> m_boxes;
    std::optional<UtDialogHookScope> m_hook;
    QList<QMessageBox::StandardButton> m_answers; // taken in turn, then Ok
    // Answers a modal dialog (its result); without it every one is rejected.
    std::function<int(QDialog *)> m_modal;
    // Milliseconds added to the connection's clock. It is shared, not a plain member, because the
    // clock function given to the connection keeps its own reference, and atomic because the
    // worker reads it while a test writes it.
    std::shared_ptr<std::atomic<qint64>> m_clockShift = std::make_shared<std::atomic<qint64>>(0);
    quint32 m_session = 0;
    std::unique_ptr<DBMessageBox> m_messageBox;
    // The names init() gives the server before each test. One holds a quote and a backslash to
    // exercise escaping; "tail", "cp", "found" and "colours" are filled by the tests that use
    // them. "audit" must stay out of the list, as unknownLogIsEmpty() needs a name the server
    // lacks.
    static inline const QStringList allLogs{"debug", "mail", "short", "a\"b\\c", "colours", "tail", "cp", "found"};

    // sent() drops this by comparing whole strings, so it must equal, character for character, the
    // statement a window sends when it reads the streams. If that query changes, the tests that
    // compare exact statement lists fail until this text is changed too.
    static inline const QString streamsLoad = QStringLiteral(
        "select LogName, StreamURL, StreamFlags, RotateCount, RotateFlags, MaxSize, NextRotate from Log");

    // What reached the server, leaving out the windows' read of the log
    // streams.
    QStringList sent() const
    {
        // Statements are collected session by session, so their order is the order of sending only
        // within one session. Tests that check an order therefore need all the statements
        // concerned to go through the one shared connection.
        QStringList all;
        for (quint32 session : m_server->statementSessions())
            all += m_server->statements(session);
        // The streams read can fall anywhere among a window's other statements. Removing every
        // copy lets tests compare exact lists without depending on when it happened; a test that
        // cares about it must use the server's raw record, as opensAtTheEndWithTwoStatements()
        // does.
        all.removeAll(streamsLoad);
        return all;
    }

    // The LogData pages of a log sent since the last clearStatements().
    // The file stream of "mail" on the server.
    QString mailFileStream() const
    {
        // Asks the server itself through a table of its own, so the answer doesn't depend on what
        // a window has loaded. The two marker strings tell a failed read from a missing stream
        // when a comparison fails.
        FLogTable table(m_conn.get());
        if (!table.synSelect())
            return QStringLiteral("<error>");
        for (const auto &row : table.rows()) {
            if (row->text("LogName") == QLatin1String("mail") && row->text("StreamURL").startsWith(QLatin1String("file:")))
                return row->text("StreamURL");
        }
        return QStringLiteral("<none>");
    }

    // Counts message boxes alone. m_boxes also records modal dialogs and popup menus, so its size
    // would count the settings dialog as well.
    int messageBoxes() const
    {
        return int(std::count_if(m_boxes.begin(), m_boxes.end(),
                                 [](const UtDialogRequest &r) { return r.kind == UtDialogRequest::Message; }));
    }

    // Picks the page requests out of the recorded statements: "select LogData("mail", 9900, 100)"
    // becomes {9900, 100}. The captured name is the escaped form that was sent, so pass a name
    // without quotes or backslashes, or pass it escaped. Requests come back in recorded order,
    // repeats included.
    QList<Page> pages(const QString &log = QStringLiteral("mail")) const
    {
        static const QRegularExpression call(QStringLiteral("^select LogData\\(\"(.*)\", (\\d+), (\\d+)\\)$"));
        QList<Page> out;
        for (const QString &s : sent()) {
            const QRegularExpressionMatch m = call.match(s);
            if (m.hasMatch() && m.captured(1) == log)
                out.append({m.captured(2).toInt(), m.captured(3).toInt()});
        }
        return out;
    }

    // Returns as soon as the window is exposed, which may be before its size or lines have
    // arrived; callers wait with settled() before they look at content. Null means it was never
    // exposed, so each caller checks the result. The fixed size keeps the number of visible rows
    // small against a page of 100 lines.
    std::unique_ptr<FWndLog> open(const QString &log)
    {
        auto view = std::make_unique<FWndLog>(nullptr, log);
        view->resize(500, 300);
        view->show();
        if (!QTest::qWaitForWindowExposed(view.get()))
            return nullptr;
        return view;
    }

    static bool visibleCached(const FWndLogBase *view)
    {
        const int h = view->lineHeight();
        const int top = view->contentsY() / h;
        const int bottom = std::min(view->lineCount() - 1, (view->contentsY() + view->visibleHeight() - 1) / h);
        for (int n = top; n <= bottom; ++n) {
            if (!view->buffer().exists(n))
                return false;
        }
        return true;
    }

    // All three parts are needed. The view can be idle with nothing pending and still lack a
    // visible line, for example after a page failed, and it can have its visible lines while
    // another page is still on the way. After a failed page this stays false until the page is
    // asked for again.
    static bool settled(const FWndLogBase *view)
    {
        return !view->isBusy() && view->pendingTables().isEmpty() && visibleCached(view);
    }

    // One step of the user: the pages it asked for lie around the visible
    // rows, at most four, and the cache stays bounded.
    bool step(FWndLog *view, const std::function<void()> &action, QString *why)
    {
        // Cleared before the action, so that pages() below holds the requests of this step alone.
        // pages() is called with its default log, so step() suits only views of "mail".
        m_server->clearStatements();
        action();
        if (!waitUntil([&] { return settled(view); })) {
            *why = QStringLiteral("the visible lines never arrived");
            return false;
        }
        // The visible lines may be there before the last request has gone out. The extra time lets
        // late ones reach the record before they are counted.
        pumpFor(50);
        const int h = view->lineHeight();
        const int top = view->contentsY() / h;
        const int bottom = (view->contentsY() + view->visibleHeight()) / h;
        const QList<Page> asked = pages();
        if (asked.size() > 4) {
            *why = QStringLiteral("%1 requests in one step").arg(asked.size());
            return false;
        }
        for (const Page &p : asked) {
            // A page may end up to 125 lines above the top row and start up to 25 below the bottom
            // one. With rows 5000 to 5020 visible, 4900+100 ends at 5000 and passes; 4700+100 ends
            // at 4800, below 4875, and fails; a page starting at 5100 lies beyond 5045 and fails.
            if (p.count > 100 || p.first + p.count < top - 25 - 100 || p.first > bottom + 25) {
                *why = QStringLiteral("page %1+%2 far from lines %3-%4").arg(p.first).arg(p.count).arg(top).arg(bottom);
                return false;
            }
        }
        // The cache may pass 300 lines, but by less than one page of 100: 399 lines are accepted
        // and 400 are not.
        if (view->buffer().size() > 300 + 99) {
            *why = QStringLiteral("the cache holds %1 lines").arg(view->buffer().size());
            return false;
        }
        return true;
    }

private slots:
    // Runs once per test class, so each class gets a server and a connection of its own, and what
    // one class does to its logs can't reach the other. The order matters: the server supplies the
    // certificate, address and passwords the connection needs, and the connection must be up
    // before the streams are added through it.
    void initTestCase()
    {
        m_server = std::make_unique<AdminSimFixture>();
        QString error;
        QVERIFY2(m_server->start(&error), qPrintable(error));
        m_server->setLogNames(allLogs);
        // The line counts are used as numbers in the tests: 10000 puts the last page at 9900, 57
        // is less than a page, and 5 is enough for the escaped name. Changing one means changing
        // the expected statements too.
        QVERIFY(SimLogs::append(m_server->engine(), QStringLiteral("mail"), mailLines(10000)));
        QVERIFY(SimLogs::append(m_server->engine(), QStringLiteral("short"), mailLines(57)));
        QVERIFY(SimLogs::append(m_server->engine(), QStringLiteral("a\"b\\c"), mailLines(5)));
        trustStandIn(m_server->certificatePath());
        m_conn = std::make_unique<DBConn>(m_server->host(), m_server->port(),
                                          QString::fromLatin1(AdminSimFixture::adminUser),
                                          m_server->adminPassword());
        QVERIFY(m_conn->start(false));
        QVERIFY(waitUntil([&] { return m_conn->isConnected(); }));
        // The windows are made with just a parent and a log name, so the connection is handed over
        // here, under a shared key. menusFollowTheRights() swaps the entry for a read-only
        // connection and puts this one back.
        kont()->saveObject<DBConn>(QLatin1String(utKontDBConn), m_conn.get());
        m_messageBox = std::make_unique<DBMessageBox>();
        // The worker's clock, moved on by the keep-alive test.
        std::shared_ptr<std::atomic<qint64>> shift = m_clockShift;
        // The function captures the shared counter and not this object, so it stays valid for as
        // long as the connection keeps it. A value of 6000 makes the worker see a time six seconds
        // ahead with no real waiting.
        m_conn->setClock([shift] { return std::chrono::steady_clock::now() + std::chrono::milliseconds(shift->load()); });
        // "mail" and "debug" need an output stream because the log settings entry is expected to
        // be enabled for both. refusedLogSettingsAreOfferedAgain() also expects the path of the
        // "mail" stream, so the two must agree.
        for (const char *stream : {"select LogCtrl('mail', 7, 'file:///var/log/mail.log', 0, 2, 0, 5)",
                                   "select LogCtrl('debug', 7, 'file:///var/log/debug.log', 0, 2, 0, 5)"}) {
            DBReq add{QLatin1String(stream)};
            QVERIFY(m_conn->synExec(&add));
        }
        QVERIFY(waitUntil([&] { return !m_server->statementSessions().isEmpty(); }));
        m_session = m_server->statementSessions().first();
        QVERIFY(m_server->waitForRegistration(m_session).has_value());
        // Stands in for the user in every dialog. The request is recorded first, so a test can
        // check it whatever the answer. An entry of m_answers is used up by each request of any
        // kind, menus and modal dialogs included, so a test that fills the list has to count those
        // too. The result comes from m_modal for modal dialogs, and is Rejected otherwise.
        m_hook.emplace([this](const UtDialogRequest &r) {
            m_boxes.append(r);
            UtDialogAnswer a;
            a.button = m_answers.isEmpty() ? QMessageBox::Ok : m_answers.takeFirst();
            a.result = r.kind == UtDialogRequest::Modal && m_modal ? m_modal(r.dialog) : int(QDialog::Rejected);
            return a;
        });
    }

    // The shared entry is removed before the connection is destroyed, so no lookup can return a
    // dead pointer, and the server goes last because the connection uses it. The check on m_conn
    // covers an initTestCase() that failed before making one.
    void cleanupTestCase()
    {
        m_hook.reset();
        if (m_conn)
            m_conn->stop();
        kont()->remove(QLatin1String(utKontDBConn));
        m_conn.reset();
        m_server.reset();
    }

    // Qt Test calls this before each test function and again for each data row, so rows don't see
    // each other's answers, faults or statements. The names are set again because
    // linesInTheirRuleColours() narrows them, and the highlighting flag is removed because that
    // test sets it. Fonts and encodings saved for a log are not reset here; the tests that change
    // them put them back.
    void init()
    {
        m_server->setLogNames(allLogs);
        m_answers.clear();
        m_modal = nullptr;
        m_clockShift->store(0);
        m_server->clearFaults();
        m_server->clearStatements();
        m_boxes.clear();
        kont()->remove(QLatin1String(utKontAdminHasLogRegExp));
    }
};

// Paging, colours, menus, fonts, encodings and copying.
class TestLogPaging : public LogWindowTests
{
    Q_OBJECT

private slots:
    // 10000 lines in pages of 100 put the last page at 9900, and that must be the only page read:
    // opening a long log costs the size query and one page, whatever its length.
    void opensAtTheEndWithTwoStatements()
    {
        auto view = open(QStringLiteral("mail"));
        QVERIFY(view);
        QVERIFY(waitUntil([&] { return settled(view.get()); }));
        // Everything expected has arrived by now; the wait gives a superfluous request the time to
        // appear, so that the exact comparison below can catch it.
        pumpFor(400);
        QStringList statements;
        for (quint32 session : m_server->statementSessions())
            statements += m_server->statements(session);
        // The window also reads the log's output streams.
        QVERIFY(statements.removeOne(streamsLoad));
        QCOMPARE(statements, (QStringList{"select LogList(\"mail\")", "select LogData(\"mail\", 9900, 100)"}));
        QCOMPARE(view->lineCount(), 10000);
        QCOMPARE(view->contentsY(), view->verticalScrollBar()->maximum());
        QVERIFY(view->contentsY() + view->visibleHeight() >= 9999 * view->lineHeight());
        QCOMPARE(view->getLine(9999), QStringLiteral("mail line 9999 delivered"));
        QVERIFY(m_boxes.isEmpty());
    }

    // End asks for 9900+100 a second time although the window read that page when it opened. The
    // jump to the far end of the log gave those lines up, so the cache does not keep two distant
    // stretches.
    void homeAndEnd()
    {
        auto view = open(QStringLiteral("mail"));
        QVERIFY(view);
        QVERIFY(waitUntil([&] { return settled(view.get()); }));
        QString why;
        QVERIFY2(step(view.get(), [&] { QTest::keyClick(view.get(), Qt::Key_Home); }, &why), qPrintable(why));
        QCOMPARE(sent(), QStringList{"select LogData(\"mail\", 0, 100)"});
        QCOMPARE(view->contentsY(), 0);
        QCOMPARE(view->getLine(0), QStringLiteral("mail line 0 delivered"));
        QVERIFY2(step(view.get(), [&] { QTest::keyClick(view.get(), Qt::Key_End); }, &why), qPrintable(why));
        QCOMPARE(sent(), QStringList{"select LogData(\"mail\", 9900, 100)"});
        QVERIFY(view->buffer().exists(9999));
    }

    // The moves run on from each other in one view: upwards from the end of the log, part of the
    // way down, then up by the wheel. So the checks in step() are applied to a cache that has
    // already been extended and trimmed, not just to a fresh one.
    void movingAroundAsksOnlyForNearbyPages()
    {
        auto view = open(QStringLiteral("mail"));
        QVERIFY(view);
        QVERIFY(waitUntil([&] { return settled(view.get()); }));
        QString why;
        for (int i = 0; i < 12; ++i)
            QVERIFY2(step(view.get(), [&] { QTest::keyClick(view.get(), Qt::Key_PageUp); }, &why), qPrintable(why));
        for (int i = 0; i < 30; ++i)
            QVERIFY2(step(view.get(), [&] { QTest::keyClick(view.get(), Qt::Key_Up); }, &why), qPrintable(why));
        for (int i = 0; i < 5; ++i)
            QVERIFY2(step(view.get(), [&] { QTest::keyClick(view.get(), Qt::Key_PageDown); }, &why), qPrintable(why));
        for (int i = 0; i < 5; ++i)
            QVERIFY2(step(view.get(), [&] { QTest::keyClick(view.get(), Qt::Key_Down); }, &why), qPrintable(why));
        for (int i = 0; i < 6; ++i) {
            QVERIFY2(step(view.get(),
                          [&] {
                              // 120 is one notch of a standard wheel, and a positive value scrolls
                              // up. The event goes to the viewport, which is where a scroll area
                              // receives wheel events.
                              QWheelEvent wheel(QPointF(50, 50), view->viewport()->mapToGlobal(QPointF(50, 50)),
                                                QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                                                Qt::NoScrollPhase, false);
                              QCoreApplication::sendEvent(view->viewport(), &wheel);
                          },
                          &why),
                     qPrintable(why));
        }
        const int before = view->contentsY();
        QVERIFY2(step(view.get(), [&] { view->verticalScrollBar()->setValue(5000 * view->lineHeight()); }, &why),
                 qPrintable(why));
        QVERIFY(view->contentsY() != before);
        QVERIFY(view->buffer().exists(5000));
        QVERIFY(!view->buffer().exists(9999));
    }

    // The name is the five characters a"b\c. In a statement both the quote and the backslash get a
    // backslash in front, so the server reads one literal with the same five characters. With 5
    // lines in the log the page is cut to 0+5 rather than asking for 100.
    void escapedNameTravelsAsOneLiteral()
    {
        auto view = open(QStringLiteral("a\"b\\c"));
        QVERIFY(view);
        QVERIFY(waitUntil([&] { return settled(view.get()); }));
        QCOMPARE(sent(), (QStringList{"select LogList(\"a\\\"b\\\\c\")", "select LogData(\"a\\\"b\\\\c\", 0, 5)"}));
        QCOMPARE(view->lineCount(), 5);
        QCOMPARE(view->getLine(4), QStringLiteral("mail line 4 delivered"));
    }

    // With 57 lines the single page covers the whole log, and its count is the real number of
    // lines, not the page size of 100. The height follows from the count alone.
    void shortLogOfOnePage()
    {
        auto view = open(QStringLiteral("short"));
        QVERIFY(view);
        QVERIFY(waitUntil([&] { return settled(view.get()); }));
        QCOMPARE(sent(), (QStringList{"select LogList(\"short\")", "select LogData(\"short\", 0, 57)"}));
        QCOMPARE(view->contentsHeight(), 57LL * view->lineHeight());
        QVERIFY(view->widestWidth() > 0);
    }

    // A log the server doesn't know counts as one with no lines: no page is asked for, no box
    // appears, and the tail timer runs, so the window is ready in case lines arrive.
    // failingSizeQueryWarns() is the opposite case, where the query itself fails.
    void unknownLogIsEmpty()
    {
        auto view = open(QStringLiteral("audit"));
        QVERIFY(view);
        QVERIFY(waitUntil([&] { return !view->isBusy(); }));
        pumpFor(300);
        QCOMPARE(sent(), QStringList{"select LogList(\"audit\")"});
        QCOMPARE(view->lineCount(), 0);
        QCOMPARE(view->contentsHeight(), 0LL);
        QVERIFY(view->tailTimer().isActive());
        QVERIFY(m_boxes.isEmpty());
    }

    // Without a size the window can't plan pages or follow the tail, so it stays busy with its
    // timer off and asks for no page. The user gets exactly one warning. The error text is
    // compared in its escaped form because the box shows markup.
    void failingSizeQueryWarns()
    {
        m_server->failOn(QStringLiteral("LogList\\(\"mail\"\\)"), 301, 0, 1);
        auto view = open(QStringLiteral("mail"));
        QVERIFY(view);
        QVERIFY(waitUntil([&] { return !m_boxes.isEmpty(); }));
        pumpFor(200);
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes.first().icon, QMessageBox::Warning);
        QVERIFY(!view->sizeTable()->errorText().isEmpty());
        QVERIFY(m_boxes.first().text.contains(UtDialogs::escape(view->sizeTable()->errorText())));
        QVERIFY(view->isBusy());
        QVERIFY(!view->tailTimer().isActive());
        QVERIFY(pages().isEmpty());
    }

    void failedPageIsAskedForAgain()
    {
        auto view = open(QStringLiteral("mail"));
        QVERIFY(view);
        QVERIFY(waitUntil([&] { return settled(view.get()); }));
        m_server->failOn(QStringLiteral("LogData\\(\"mail\", 0,"), 301, 0, 1);
        m_server->clearStatements();
        QTest::keyClick(view.get(), Qt::Key_Home);
        QVERIFY2(waitUntil([&] { return view->pendingTables().isEmpty() && pages().size() == 1; }),
                 qPrintable(sent().join(u'\n')));
        QVERIFY(!view->buffer().exists(0));
        // The same position plans the same page: it is sent again.
        view->setContentsPos(0, 1);
        QVERIFY(waitUntil([&] { return settled(view.get()); }));
        // The record was not cleared in between, so the two are the failed request and its repeat.
        QCOMPARE(pages().size(), 2);
        QVERIFY(view->buffer().exists(0));
    }

    void newPlanDropsOnlyThisViewsWaitingPages()
    {
        auto view = open(QStringLiteral("mail"));
        QVERIFY(view);
        QVERIFY(waitUntil([&] { return settled(view.get()); }));
        OtherReceiver other(m_conn.get());
        m_server->delayOn(QStringLiteral("LogList\\(\\)"), 500, 1);
        m_conn->asynExec(QStringLiteral("select LogList()"), &other, SLOT(slotFinished(DBReq*)));
        // Busy comes before the server has the statement: wait for both, so
        // the slow call is not recorded after the record is cleared.
        QVERIFY(waitUntil([&] {
            return m_conn->state() == DBConn::Busy && sent().contains(QStringLiteral("select LogList()"));
        }));
        m_server->clearStatements();
        QTest::keyClick(view.get(), Qt::Key_Home); // waits behind the slow one
        m_conn->asynExec(QStringLiteral("select LogList(\"debug\")"), &other, SLOT(slotFinished(DBReq*)));
        view->readInfo(); // a size query, waiting too
        view->verticalScrollBar()->setValue(5000 * view->lineHeight()); // a new plan
        // Two completions are expected for the other receiver: the slow call and the "debug" one.
        // Waiting for both proves that the new plan did not withdraw a request belonging to
        // someone else.
        QVERIFY(waitUntil([&] { return other.done == 2 && settled(view.get()); }));
        pumpFor(200);
        const QStringList s = sent();
        QVERIFY2(!s.contains(QStringLiteral("select LogData(\"mail\", 0, 100)")), qPrintable(s.join(u'\n')));
        QVERIFY(s.contains(QStringLiteral("select LogList(\"debug\")")));
        QVERIFY(s.contains(QStringLiteral("select LogList(\"mail\")")));
        // The size answer scrolls to the end again, reading its last page.
        QVERIFY(s.contains(QStringLiteral("select LogData(\"mail\", 9900, 100)")));
    }

    // The same blocked queue, without the size query, so the exact statements and their order can
    // be checked. "debug" comes first because it was queued before the jump; the pages of the jump
    // follow. Lines just above 5000 are wanted as well as the visible ones, hence 4900+100 in
    // addition to 5000+100.
    void newPlanLeavesOtherRequestsQueued()
    {
        auto view = open(QStringLiteral("mail"));
        QVERIFY(view);
        QVERIFY(waitUntil([&] { return settled(view.get()); }));
        OtherReceiver other(m_conn.get());
        m_server->delayOn(QStringLiteral("LogList\\(\\)"), 500, 1);
        m_conn->asynExec(QStringLiteral("select LogList()"), &other, SLOT(slotFinished(DBReq*)));
        // Busy comes before the server has the statement: wait for both, so
        // the slow call is not recorded after the record is cleared.
        QVERIFY(waitUntil([&] {
            return m_conn->state() == DBConn::Busy && sent().contains(QStringLiteral("select LogList()"));
        }));
        m_server->clearStatements();
        QTest::keyClick(view.get(), Qt::Key_Home);
        m_conn->asynExec(QStringLiteral("select LogList(\"debug\")"), &other, SLOT(slotFinished(DBReq*)));
        view->verticalScrollBar()->setValue(5000 * view->lineHeight());
        QVERIFY(waitUntil([&] { return other.done == 2 && settled(view.get()); }));
        pumpFor(200);
        QCOMPARE(sent().join(u'\n'), QStringList({"select LogList(\"debug\")", "select LogData(\"mail\", 4900, 100)",
                                               "select LogData(\"mail\", 5000, 100)"}).join(u'\n'));
        QVERIFY(view->buffer().exists(5000));
    }

    // Destroys the window while the server is still working on its page. The 800 ms wait is longer
    // than the 500 ms delay, so the answer arrives after the window has gone; it must be dropped
    // without harm, and the connection must still answer the next receiver.
    void deletedWhileAPageIsUnderWay()
    {
        auto view = open(QStringLiteral("mail"));
        QVERIFY(view);
        QVERIFY(waitUntil([&] { return settled(view.get()); }));
        m_server->delayOn(QStringLiteral("LogData"), 500, 1);
        QTest::keyClick(view.get(), Qt::Key_Home);
        QVERIFY(waitUntil([&] { return m_conn->state() == DBConn::Busy; }));
        QElapsedTimer t;
        t.start();
        view.reset();
        pumpFor(800);
        // The connection goes on serving.
        OtherReceiver other(m_conn.get());
        m_conn->asynExec(QStringLiteral("select LogList()"), &other, SLOT(slotFinished(DBReq*)));
        QVERIFY(waitUntil([&] { return other.done == 1; }));
    }

    // Each line is painted on the background of the rule that matches it, or on the base colour.
    // The third rule is disabled but would match "all fine" and comes first in order, so a black
    // first line would mean that disabled rules are applied. "WARN.NG" matches "WARNING" only when
    // taken as a regular expression.
    void linesInTheirRuleColours()
    {
        m_server->setLogNames({"colours"});
        QVERIFY(SimLogs::append(m_server->engine(), QStringLiteral("colours"),
                                {"all fine", "ERROR disk full", "WARNING queue long", "connection refused", "plain"}));
        tinydb_h admin = m_server->connectAdmin();
        QVERIFY(admin);
        const QStringList inserts{
            "insert LogHighlighting set Id='{a1}', Enabled=1, Order=1, Description='e', Condition='ERROR', "
            "IsRegularExpression=0, Color='#ffcccc'",
            "insert LogHighlighting set Id='{a2}', Enabled=1, Order=2, Description='w', Condition='WARN.NG', "
            "IsRegularExpression=1, Color='#ffffcc'",
            "insert LogHighlighting set Id='{a3}', Enabled=0, Order=0, Description='off', Condition='all', "
            "IsRegularExpression=0, Color='#000000'",
            "insert LogHighlighting set Id='{a4}', Enabled=1, Order=3, Description='r', Condition='refused', "
            "IsRegularExpression=0, Color='#CCDDFF'"};
        for (const QString &statement : inserts)
            QCOMPARE(AdminSimFixture::query(admin, statement).code, 0);
        tinydb_close(admin);
        // Has to be set before the window is made, as the window is expected to read the rules on
        // opening. init() removes it again before the next test.
        kont()->save(QLatin1String(utKontAdminHasLogRegExp), true);
        auto view = open(QStringLiteral("colours"));
        QVERIFY(view);
        // Four rules are stored and three are expected, because the disabled one is not kept.
        QVERIFY(waitUntil([&] { return settled(view.get()) && view->rules().size() == 3; }));
        QVERIFY(sent().contains(QStringLiteral(
            "select Id, Enabled, Order, Description, Condition, IsRegularExpression, Color from LogHighlighting")));
        view->setContentsPos(0, 0);
        pumpFor(50);
        const QImage image = view->viewport()->grab().toImage();
        const int h = view->lineHeight();
        const qreal ratio = image.devicePixelRatio();
        const QColor base = view->palette().color(QPalette::Base);
        const QList<QColor> expected{base, QColor("#ffcccc"), QColor("#ffffcc"), QColor("#ccddff"), base};
        for (int n = 0; n < expected.size(); ++n) {
            const QPoint at(int((view->visibleWidth() - 3) * ratio), int((n * h + h / 2) * ratio));
            QCOMPARE(image.pixelColor(at), expected.at(n));
        }
    }

    // ---- Menus ----

    void menusFollowTheRights_data()
    {
        QTest::addColumn<QString>("log");
        QTest::addColumn<bool>("write");
        QTest::addColumn<QStringList>("entries");
        // An empty string stands for a separator; the test builds its list from the menu in the
        // same way. The write right adds a separator and the clear entry, and "debug" adds its
        // messages entry only together with that right.
        const QStringList reading{"&Copy", "&Find...", "", "&Highlighting...", "&Select font...", "&Encoding", "",
                                  "&Log settings..."};
        const QStringList writing = reading + QStringList{"", "Clear log"};
        QTest::newRow("mail, write") << "mail" << true << writing;
        QTest::newRow("mail, read only") << "mail" << false << reading;
        QTest::newRow("debug, write") << "debug" << true << (writing + QStringList{"", "Messages..."});
        QTest::newRow("debug, read only") << "debug" << false << reading;
    }
    void menusFollowTheRights()
    {
        QFETCH(QString, log);
        QFETCH(bool, write);
        QFETCH(QStringList, entries);
        // Declared before the guard and the view, so it is destroyed after both. The guard puts
        // the shared connection back first, and the container never holds a pointer to a dead one.
        std::unique_ptr<DBConn> readOnly;
        if (!write) {
            readOnly = std::make_unique<DBConn>(m_server->host(), m_server->port(),
                                                QString::fromLatin1(AdminSimFixture::readOnlyUser),
                                                m_server->readOnlyPassword());
            QVERIFY(readOnly->start(false));
            QVERIFY(waitUntil([&] { return readOnly->isConnected(); }));
            kont()->saveObject<DBConn>(QLatin1String(utKontDBConn), readOnly.get());
        }
        // A failed QVERIFY or QCOMPARE returns from the function at once. The guard restores the
        // shared connection on that way out too; otherwise all later tests would run with
        // read-only rights.
        auto restore = qScopeGuard([&] { kont()->saveObject<DBConn>(QLatin1String(utKontDBConn), m_conn.get()); });
        {
            // The inner block ends the view's life before the read-only connection is stopped
            // below. The view isn't shown, so the test waits for its size and its streams table
            // instead of for visible lines.
            std::unique_ptr<FWndLog> view;
            if (log == QLatin1String("debug"))
                view = std::make_unique<LogDebugWnd>(nullptr, log);
            else
                view = std::make_unique<FWndLog>(nullptr, log);
            QVERIFY(waitUntil([&] { return !view->isBusy() && view->logTable() && view->logTable()->isLoaded(); }));
            pumpFor(100);
            QStringList texts;
            for (QAction *a : view->editMenu()->actions())
                texts << (a->isSeparator() ? QString() : a->text());
            QCOMPARE(texts, entries);
            // Copy needs a selection and there is none; find works at any time; the highlighting
            // entry stays off because init() removed its flag.
            QVERIFY(!view->menuAction(FWndLog::IdCopy)->isEnabled());
            QVERIFY(view->menuAction(FWndLog::IdFind)->isEnabled());
            QVERIFY(!view->menuAction(FWndLog::IdRegExp)->isEnabled());
            // The server has a stream of "mail" and of "debug": only the
            // write right enables its settings.
            QCOMPARE(view->menuAction(FWndLog::IdLogSettings)->isEnabled(), write);
            QCOMPARE(view->viewMenu()->items().size(), 1);
            QCOMPARE(view->viewMenu()->items().first().m_popup.data(), view->editMenu());
            QCOMPARE(view->encodingAction(15)->isChecked(), true);
            if (!write) {
                m_server->clearStatements();
                // The argument false skips the question, so the only box that can appear is the
                // server's refusal. The tail timer must run again afterwards: a refused clear
                // leaves the window following its log.
                view->slotClearLog(false);
                QVERIFY(waitUntil([&] { return view->tailTimer().isActive(); }));
                pumpFor(200);
                QVERIFY(m_boxes.size() == 1 && m_boxes.first().text.startsWith(QStringLiteral("Sorry")));
            }
        }
        if (readOnly)
            readOnly->stop();
    }

    // A save of the log settings the server refuses shows its error and
    // offers the administrator's settings again: a second OK sends them;
    // cancelled, the window reads the streams again and offers the
    // server's settings.
    void refusedLogSettingsAreOfferedAgain_data()
    {
        QTest::addColumn<bool>("secondOk");
        QTest::newRow("second OK sends them") << true;
        QTest::newRow("cancel reads the streams again") << false;
    }
    // The dialog opens twice within one slotLogSettings() call: the refusal brings it back with
    // the text the user typed, not with the server's value. That is why the recorded paths are
    // "mail.log" and then "changes.log", while the server still has the old stream.
    void refusedLogSettingsAreOfferedAgain()
    {
        QFETCH(bool, secondOk);
        auto view = open(QStringLiteral("mail"));
        QVERIFY(view);
        QAction *action = view->menuAction(FWndLog::IdLogSettings);
        QVERIFY(waitUntil([&] { return action->isEnabled(); }));
        const QString before = mailFileStream();
        QCOMPARE(before, QStringLiteral("file:///var/log/mail.log"));
        QStringList shown;
        // Plays the administrator. At the first opening it types a new path and accepts; at the
        // second it accepts what is there or cancels, depending on the row. It refers to locals of
        // this test, so it must not be called later; init() drops it before the next test.
        m_modal = [&](QDialog *d) {
            auto *dialog = qobject_cast<FDlgLogSettings *>(d);
            if (!dialog)
                return int(QDialog::Rejected);
            shown << dialog->m_ledPath->text();
            if (shown.size() == 1)
                dialog->m_ledPath->setText(QStringLiteral("changes.log"));
            else if (!secondOk)
                return int(QDialog::Rejected);
            dialog->accept();
            return int(QDialog::Accepted);
        };
        m_server->failOn(QStringLiteral("LogCtrl"), 203, 0, 1);
        m_server->clearStatements();
        view->slotLogSettings();
        QCOMPARE(shown, (QStringList{"mail.log", "changes.log"}));
        QCOMPARE(messageBoxes(), 1);
        if (secondOk) {
            // Only the file name was typed, yet the stored URL has the full directory: the dialog
            // shows the last part of the path and the save puts the rest back.
            QCOMPARE(mailFileStream(), QStringLiteral("file:///var/log/changes.log"));
            QVERIFY(action->isEnabled());
            // The stream the other tests know comes back.
            for (const char *stream : {"select LogCtrl('mail', 7, 'file:///var/log/mail.log', 0, 2, 0, 5)",
                                       "select LogCtrl('mail', 8, 'file:///var/log/changes.log')"}) {
                DBReq restore{QLatin1String(stream)};
                QVERIFY(m_conn->synExec(&restore));
            }
            QCOMPARE(mailFileStream(), before);
            return;
        }
        QCOMPARE(sent().filter(QStringLiteral("LogCtrl")).size(), 1);
        // Right after the cancel the entry is off, because the window is reading the streams
        // again; it comes back once they are loaded. This keeps the dialog from opening on the
        // rejected values.
        QVERIFY(!action->isEnabled());
        QVERIFY(waitUntil([&] { return action->isEnabled(); }));
        QCOMPARE(mailFileStream(), before);
        // Emptying the list makes the callback treat the next opening as a first one, so it
        // changes the path and accepts. The refusal has been used up, so this save goes through:
        // one entry in the list and no further message box.
        shown.clear();
        view->slotLogSettings();
        QCOMPARE(shown, QStringList{"mail.log"});
        QCOMPARE(messageBoxes(), 1);
    }

    // Right-clicking works while no search runs and is ignored during one. The hook records each
    // popup, so the count staying at 1 after the second event proves that no menu came up.
    void noContextMenuWhileSearching()
    {
        auto view = open(QStringLiteral("short"));
        QVERIFY(view);
        QVERIFY(waitUntil([&] { return settled(view.get()); }));
        QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(10, 10), view->viewport()->mapToGlobal(QPoint(10, 10)));
        QCoreApplication::sendEvent(view->viewport(), &menu);
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes.first().kind, UtDialogRequest::Popup);
        emit view->signalFindFirst(false, QStringLiteral("x"));
        FDlgLogSearch *dialog = FWndLog::s_logFind->dialog();
        QVERIFY(dialog);
        dialog->slotSetSearchingAppearance(true);
        QCoreApplication::sendEvent(view->viewport(), &menu);
        QCOMPARE(m_boxes.size(), 1);
        // The search dialog belongs to the class-wide s_logFind, not to this view, so it outlives
        // the test. Its appearance has to be put back, or the next test would find it in its
        // searching state.
        dialog->slotSetSearchingAppearance(false);
        dialog->hide();
    }

    // ---- Font and encoding ----

    void encodingIsKeptPerLog()
    {
        // The bytes are Cyrillic text in CP1251, so they read correctly under encoding 17 and as
        // other characters under 15. Switching must read the log again, size query included, since
        // the lines already decoded with the old encoding are of no use.
        m_server->setLogNames(allLogs);
        QVERIFY(SimLogs::clear(m_server->engine(), QStringLiteral("cp")));
        QVERIFY(SimLogs::append(m_server->engine(), QStringLiteral("cp"), {"\xcf\xf0\xe8\xe2\xe5\xf2 CP1251"}));
        {
            auto view = open(QStringLiteral("cp"));
            QVERIFY(view);
            QVERIFY(waitUntil([&] { return settled(view.get()) && view->lineCount() == 1; }));
            QCOMPARE(view->encodingId(), 15);
            QVERIFY(!view->getLine(0).contains(QStringLiteral("\u041f")));
            m_server->clearStatements();
            view->encodingAction(17)->trigger();
            QVERIFY(waitUntil([&] { return settled(view.get()) && view->buffer().exists(0); }));
            QCOMPARE(view->getLine(0), QStringLiteral("\u041f\u0440\u0438\u0432\u0435\u0442 CP1251"));
            QVERIFY(view->encodingAction(17)->isChecked());
            QVERIFY(!view->encodingAction(15)->isChecked());
            QVERIFY(sent().contains(QStringLiteral("select LogList(\"cp\")")));
        }
        QCOMPARE(kont()->loadIntReg(QStringLiteral("/Logs/cp/encoding")), 17);
        // A second window on the same log takes up the saved encoding without being told, which
        // shows that the choice belongs to the log and not to the window.
        auto again = open(QStringLiteral("cp"));
        QVERIFY(again);
        QCOMPARE(again->encodingId(), 17);
        QVERIFY(again->encodingAction(17)->isChecked());
        // init() doesn't touch saved encodings, and other tests use "cp" too, so the value is put
        // back here.
        kont()->saveReg(QStringLiteral("/Logs/cp/encoding"), 15);
    }

    // Letters, digits, dot, underscore and dash stay as they are, and the other characters in
    // these rows become % and two upper-case hex digits. The slash matters most: unescaped, "a/b"
    // would add a level to the key and could collide with another log's settings.
    void settingsKeysOfLogNames_data()
    {
        QTest::addColumn<QString>("log");
        QTest::addColumn<QString>("key");
        QTest::newRow("plain") << "mail" << "/Logs/mail/font";
        QTest::newRow("slash") << "a/b" << "/Logs/a%2Fb/font";
        QTest::newRow("dots and dashes") << "x.y_z-1" << "/Logs/x.y_z-1/font";
        QTest::newRow("quote, backslash, blank") << "a\"b\\c d" << "/Logs/a%22b%5Cc%20d/font";
    }
    void settingsKeysOfLogNames()
    {
        QFETCH(QString, log);
        QFETCH(QString, key);
        QCOMPARE(FWndLog::settingsKey(log, "font"), key);
    }

    void fontChangeKeepsTheSelection_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::newRow("with a selection") << true;
        QTest::newRow("without") << false;
    }
    // The selection is set in pixels but has to survive as characters: a larger font moves every
    // pixel position, while charPos() must stay the same. The number of lines stays too, and only
    // the height grows with the line height.
    void fontChangeKeepsTheSelection()
    {
        QFETCH(bool, selected);
        auto view = open(QStringLiteral("short"));
        QVERIFY(view);
        QVERIFY(waitUntil([&] { return settled(view.get()); }));
        const int h = view->lineHeight();
        const int count = view->lineCount();
        if (selected) {
            const QString l50 = view->getLine(50);
            view->selection().setFrom(QPoint(FWndLogBase::TextMargin + view->prefixWidth(l50, 2), 50 * h));
            view->selection().setTo(QPoint(FWndLogBase::TextMargin + view->prefixWidth(view->getLine(52), 7), 52 * h));
        }
        const QRect before = view->selection().charPos();
        QFont bigger = view->font();
        bigger.setPointSize(bigger.pointSize() + 6);
        // While this scope lives it answers the font dialog in place of the class's own hook, so
        // nothing is added to m_boxes. Requests from other dialogs get a default answer.
        UtDialogHookScope fontHook([&](const UtDialogRequest &r) {
            UtDialogAnswer a;
            if (auto *d = qobject_cast<QFontDialog *>(r.dialog)) {
                d->setCurrentFont(bigger);
                d->accept();
                a.result = QDialog::Accepted;
            }
            return a;
        });
        view->slotFont();
        QVERIFY(view->lineHeight() > h);
        QCOMPARE(view->lineCount(), count);
        QCOMPARE(view->contentsHeight(), qint64(view->lineHeight()) * count);
        QCOMPARE(view->selection().isEmpty(), !selected);
        if (selected)
            QCOMPARE(view->selection().charPos(), before);
        QCOMPARE(QFont().fromString(kont()->loadStringReg(QStringLiteral("/Logs/short/font"))), true);
        QFont stored;
        stored.fromString(kont()->loadStringReg(QStringLiteral("/Logs/short/font")));
        QCOMPARE(stored.pointSize(), bigger.pointSize());
        // The chosen font is stored per log and would make later windows on "short" open with
        // larger lines, so the default font is stored again.
        kont()->saveReg(QStringLiteral("/Logs/short/font"), QFont().toString());
    }

    // ---- Copy ----

    void copyFromTheCache_data()
    {
        QTest::addColumn<int>("fromLine");
        QTest::addColumn<int>("fromChar");
        QTest::addColumn<int>("toLine");
        QTest::addColumn<int>("toChar");
        QTest::addColumn<QString>("plain");
        // The end position is exclusive: from 2 to 5 in "first" gives the characters 2, 3 and 4,
        // "rst".
        QTest::newRow("part of one line") << 1 << 2 << 1 << 5 << "rst";
        // Empty lines are left out of the copy, so the line between "first" and "third <b>" gives
        // no blank line in the text.
        QTest::newRow("over three lines, the middle empty") << 1 << 3 << 3 << 4 << "st\nthir";
        // The selection starts behind the last character of "zero", so that line contributes
        // nothing, not even a line break before "fir".
        QTest::newRow("from the end of its first line") << 0 << 4 << 1 << 3 << "fir";
        QTest::newRow("backwards") << 1 << 5 << 1 << 2 << "rst";
        // An empty selection must leave the clipboard alone. The test puts "before" there first to
        // be able to tell, and expects the copy entry to be disabled.
        QTest::newRow("nothing") << 1 << 2 << 1 << 2 << "";
    }
    void copyFromTheCache()
    {
        QFETCH(int, fromLine);
        QFETCH(int, fromChar);
        QFETCH(int, toLine);
        QFETCH(int, toChar);
        QFETCH(QString, plain);
        QVERIFY(SimLogs::clear(m_server->engine(), QStringLiteral("cp")));
        QVERIFY(SimLogs::append(m_server->engine(), QStringLiteral("cp"), {"zero", "first", "", "third <b>"}));
        QVERIFY(SimLogs::append(m_server->engine(), QStringLiteral("cp"), {"ERROR & more"}));
        auto view = open(QStringLiteral("cp"));
        QVERIFY(view);
        QVERIFY(waitUntil([&] { return settled(view.get()) && view->lineCount() == 5; }));
        const QStringList lines{"zero", "first", "", "third <b>"};
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        const int h = view->lineHeight();
        // Turns a line and a number of characters into the x position a mouse would have there:
        // the left margin plus the width of that many characters in the current font.
        auto x = [&](int line, int chars) { return FWndLogBase::TextMargin + view->prefixWidth(lines.at(line), chars); };
        view->selection().setFrom(QPoint(x(fromLine, fromChar), fromLine * h));
        view->selection().setTo(QPoint(x(toLine, toChar), toLine * h));
        QCOMPARE(view->menuAction(FWndLog::IdCopy)->isEnabled(), !plain.isEmpty());
        m_server->clearStatements();
        QTest::keyClick(view.get(), Qt::Key_C, Qt::ControlModifier);
        const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
        if (plain.isEmpty()) {
            QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
            return;
        }
        QCOMPARE(mime->text(), plain);
        QVERIFY(mime->hasHtml());
        // All five lines are in the cache, so copying must not send anything.
        QVERIFY(sent().isEmpty());
        const QString base = view->palette().color(QPalette::Base).name();
        if (plain == QLatin1String("st\nthir"))
            QCOMPARE(mime->html(), QStringLiteral("<div style=\"background-color:%1;\">st</div>\n"
                                                  "<div style=\"background-color:%1;\">thir</div>").arg(base));
    }

    // The clipboard gets the text in two forms. The plain one must be exactly the log line, while
    // the HTML one must escape it, or a "<b>" in a log would turn into formatting when pasted.
    void copyEscapesTheHtml()
    {
        QVERIFY(SimLogs::clear(m_server->engine(), QStringLiteral("cp")));
        QVERIFY(SimLogs::append(m_server->engine(), QStringLiteral("cp"), {"a <b> & \"c\""}));
        auto view = open(QStringLiteral("cp"));
        QVERIFY(view);
        QVERIFY(waitUntil([&] { return settled(view.get()) && view->lineCount() == 1; }));
        QTest::keyClick(view.get(), Qt::Key_A, Qt::ControlModifier);
        view->slotCopy();
        const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
        QCOMPARE(mime->text(), QStringLiteral("a <b> & \"c\""));
        QVERIFY2(mime->html().contains(QStringLiteral("a &lt;b&gt; &amp; &quot;c&quot;")), qPrintable(mime->html()));
        QVERIFY(!mime->html().contains(QStringLiteral("<b>")));
    }

    void copyReadsLinesNotCachedOnce()
    {
        auto view = open(QStringLiteral("mail"));
        QVERIFY(view);
        QVERIFY(waitUntil([&] { return settled(view.get()); }));
        const int h = view->lineHeight();
        // From line 100 (long gone) to the last line.
        view->selection().setFrom(QPoint(FWndLogBase::TextMargin, 100 * h));
        view->selection().setTo(QPoint(FWndLogBase::TextMargin + view->textWidth(view->getLine(9999)), 9999 * h));
        m_server->clearStatements();
        view->slotCopy();
        QCOMPARE(pages(), (QList<Page>{{100, 9900}}));
        const QString text = QGuiApplication::clipboard()->mimeData()->text();
        // 9900 lines joined by line breaks have 9899 of them; there is none after the last line.
        QCOMPARE(text.count(u'\n'), 9899);
        QVERIFY(text.startsWith(QStringLiteral("mail line 100 delivered\n")));
        QVERIFY(text.endsWith(QStringLiteral("mail line 9999 delivered")));
    }
};

// The live tail, clearing, searching and the streams table.
class TestLogTail : public LogWindowTests
{
    Q_OBJECT

private slots:
    // ---- Live tail ----

    // A fresh "tail" log of `count` lines, shown at its end.
    std::unique_ptr<FWndLog> openTail(int count, const QByteArray &prefix = "tail line ")
    {
        // Helpers with parameters or a return value can stand among the slots: Qt Test runs only
        // slots that take no arguments and return nothing. Null means that any step failed, and
        // callers check it with QVERIFY.
        if (!SimLogs::clear(m_server->engine(), QStringLiteral("tail")))
            return nullptr;
        QList<QByteArray> lines;
        for (int i = 0; i < count; ++i)
            lines << prefix + QByteArray::number(i);
        if (!SimLogs::append(m_server->engine(), QStringLiteral("tail"), lines))
            return nullptr;
        pumpFor(100);
        auto view = open(QStringLiteral("tail"));
        if (!view || !waitUntil([&] { return settled(view.get()) && view->lineCount() == count; }))
            return nullptr;
        // Lets the statements of the opening pass before the record is cleared, so that a test
        // sees just what its own actions cause.
        pumpFor(300);
        m_server->clearStatements();
        return view;
    }

    // Line i is named after its index, as in openTail(), so appending tailLines(500, n) to a log
    // of 500 lines carries on the numbering and getLine(i) can be checked by name.
    QList<QByteArray> tailLines(int from, int count)
    {
        QList<QByteArray> lines;
        for (int i = from; i < from + count; ++i)
            lines << "tail line " + QByteArray::number(i);
        return lines;
    }

    void tailFetchesNewLinesAtTheEnd()
    {
        auto view = openTail(500);
        QVERIFY(view);
        const int h = view->lineHeight();
        // 400 letters are wider than the 500-pixel window, which creates the horizontal range the
        // test needs to scroll to x = 80.
        QVERIFY(m_server->appendLog(QStringLiteral("tail"),
                                    {QByteArray("a wide line ") + QByteArray(400, 'w')}));
        QVERIFY(waitUntil([&] { return view->lineCount() == 501 && view->buffer().exists(500); }));
        view->setContentsPos(80, view->contentsY());
        QCOMPARE(view->contentsX(), 80);
        m_server->clearStatements();
        QVERIFY(m_server->appendLog(QStringLiteral("tail"), tailLines(501, 10)));
        QVERIFY(waitUntil([&] { return view->lineCount() == 511 && view->buffer().exists(510); }));
        pumpFor(300);
        QCOMPARE(pages(QStringLiteral("tail")).size(), 1);
        QCOMPARE(pages(QStringLiteral("tail")).first().first, 501);
        QCOMPARE(pages(QStringLiteral("tail")).first().count, 10);
        QCOMPARE(view->getLine(510), QStringLiteral("tail line 510"));
        QCOMPARE(view->contentsHeight(), 511LL * h);
        QCOMPARE(view->contentsY(), view->verticalScrollBar()->maximum());
        QCOMPARE(view->contentsX(), 0);
        QVERIFY(view->tailTimer().isActive());
    }

    // A user reading older lines must not be disturbed. The total height grows so that the scroll
    // bar stays right, but the position and the cached range are unchanged, and the timer keeps
    // running.
    void tailWhileReadingOlderLines()
    {
        auto view = openTail(500);
        QVERIFY(view);
        QTest::keyClick(view.get(), Qt::Key_Home);
        QVERIFY(waitUntil([&] { return settled(view.get()) && view->contentsY() == 0; }));
        pumpFor(300);
        m_server->clearStatements();
        const int first = view->buffer().first();
        const int last = view->buffer().last();
        QVERIFY(m_server->appendLog(QStringLiteral("tail"), tailLines(500, 10)));
        QVERIFY(waitUntil([&] { return view->lineCount() == 510; }));
        pumpFor(300);
        QCOMPARE(view->contentsY(), 0);
        QCOMPARE(view->contentsHeight(), 510LL * view->lineHeight());
        QCOMPARE(view->buffer().first(), first);
        QCOMPARE(view->buffer().last(), last);
        QVERIFY(view->tailTimer().isActive());
    }

    // 150 new lines are more than one page, so they may not be fetched in a single request as a
    // small addition is. Each request stays within 100 lines, and none reaches back to lines
    // before 500, which were there already.
    void aJumpLeavesThePagesToThePlanner()
    {
        auto view = openTail(500);
        QVERIFY(view);
        QVERIFY(m_server->appendLog(QStringLiteral("tail"), tailLines(500, 150)));
        QVERIFY(waitUntil([&] { return view->lineCount() == 650 && settled(view.get()); }));
        pumpFor(300);
        for (const Page &p : pages(QStringLiteral("tail")))
            QVERIFY2(p.count <= 100 && p.first >= 500, qPrintable(QStringLiteral("%1+%2").arg(p.first).arg(p.count)));
        QVERIFY(!pages(QStringLiteral("tail")).isEmpty());
        QCOMPARE(view->contentsY(), view->verticalScrollBar()->maximum());
        QCOMPARE(view->getLine(649), QStringLiteral("tail line 649"));
    }

    void theLogChangedOnTheServer_data()
    {
        QTest::addColumn<bool>("rotate");
        QTest::newRow("emptied, same offset") << false;
        QTest::newRow("rotated, new offset") << true;
    }
    void theLogChangedOnTheServer()
    {
        QFETCH(bool, rotate);
        auto view = openTail(500);
        QVERIFY(view);
        view->selection().setFrom(QPoint(0, view->contentsY()));
        view->selection().setTo(QPoint(60, view->contentsY()));
        if (rotate)
            QVERIFY(m_server->rotateLog(QStringLiteral("tail"), 20));
        else
            QVERIFY(SimLogs::clear(m_server->engine(), QStringLiteral("tail")));
        const int expected = rotate ? 20 : 0;
        QVERIFY(waitUntil([&] { return sent().contains(QStringLiteral("select LogList(\"tail\")")); }));
        QVERIFY(waitUntil([&] { return settled(view.get()) && view->lineCount() == expected; }));
        QVERIFY(view->selection().isEmpty());
        QCOMPARE(view->logOffset(), rotate ? 1 : 0);
        if (rotate)
            QCOMPARE(view->getLine(19), QStringLiteral("tail line 499"));
        else
            QVERIFY(view->buffer().isEmpty());
    }

    // An addition to another log must cause no statement and no change here. It leaves "short"
    // with 58 lines, which doesn't upset the paging tests, because that class has a server of its
    // own.
    void datagramsOfOtherLogsChangeNothing()
    {
        auto view = openTail(500);
        QVERIFY(view);
        QVERIFY(m_server->appendLog(QStringLiteral("short"), {"one more"}));
        pumpFor(600);
        QCOMPARE(view->lineCount(), 500);
        QVERIFY(pages(QStringLiteral("tail")).isEmpty());
        QVERIFY(sent().isEmpty());
    }

    void twoDatagramsInOneTickGiveOneFetch()
    {
        auto view = openTail(500);
        QVERIFY(view);
        // With the timer stopped, both notices arrive before the next tick. When it starts again
        // they are handled together: 3 + 4 new lines give a single request for 500+7.
        view->tailTimer().stop();
        QVERIFY(m_server->appendLog(QStringLiteral("tail"), tailLines(500, 3)));
        QVERIFY(m_server->appendLog(QStringLiteral("tail"), tailLines(503, 4)));
        pumpFor(200);
        view->tailTimer().start();
        QVERIFY(waitUntil([&] { return view->lineCount() == 507 && view->buffer().exists(506); }));
        pumpFor(300);
        QCOMPARE(pages(QStringLiteral("tail")).size(), 1);
        QCOMPARE(pages(QStringLiteral("tail")).first().first, 500);
        QCOMPARE(pages(QStringLiteral("tail")).first().count, 7);
    }

    void decodingDatagrams_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("log");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("offset");
        // The lengths are given explicitly because the payloads contain zero bytes, at which a
        // plain literal would be cut off. The rows show the rules: fewer than 10 bytes is refused,
        // extra bytes at the end are ignored, a negative count is refused, and a negative log
        // number is passed on.
        QTest::newRow("plain") << QByteArray("\x03\x00\x00\x00\x00\x02\x00\x00\x01\x00", 10) << true << 3 << 256 << 2;
        QTest::newRow("longer") << QByteArray("\x05\x00\x00\x00\x00\x00\x00\x00\x00\x07zz", 12) << true << 5 << 7 << 0;
        QTest::newRow("negative log") << QByteArray("\xff\x00\x00\x00\x00\x00\x00\x00\x00\x01", 10) << true << -1 << 1 << 0;
        QTest::newRow("too short") << QByteArray("\x03\x00\x00\x00\x00\x00\x00\x00\x01", 9) << false << 0 << 0 << 0;
        QTest::newRow("negative count") << QByteArray("\x03\x00\x00\x00\x00\x00\xff\xff\xff\xff", 10) << false << 0 << 0 << 0;
    }
    void decodingDatagrams()
    {
        QFETCH(QByteArray, payload);
        QFETCH(bool, ok);
        int log = 0, count = 0, offset = 0;
        QCOMPARE(FWndLogBase::decodeUpdatePacket(payload.constData(), int(payload.size()), log, count, offset), ok);
        if (!ok)
            return;
        QTEST(log, "log");
        QTEST(count, "count");
        QTEST(offset, "offset");
    }

    // An idle connection sends a small query to stay alive. The idle time is faked by moving the
    // worker's clock by six seconds. One query only is expected afterwards, since sending it
    // counts as activity and the idle time starts anew.
    void keepAliveAfterIdleTime()
    {
        auto view = openTail(50);
        QVERIFY(view);
        pumpFor(600);
        QVERIFY(!sent().contains(QStringLiteral("select dummy from info")));
        m_clockShift->store(6000);
        QVERIFY(waitUntil([&] { return sent().contains(QStringLiteral("select dummy from info")); }, 3000));
        pumpFor(600);
        // Once sent, the connection is no longer idle.
        QCOMPARE(sent().count(QStringLiteral("select dummy from info")), 1);
    }

    // ---- Clearing ----

    void clearAsksAndEmpties_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("yes") << int(QMessageBox::Yes);
        QTest::newRow("no") << int(QMessageBox::No);
    }
    // On "yes" the clear must be sent before the size is read again, and the window then shows an
    // empty log and goes on following it. On "no" nothing may reach the server, and the tail timer
    // has to be running, so asking the question must not leave the window stopped.
    void clearAsksAndEmpties()
    {
        QFETCH(int, answer);
        auto view = openTail(300);
        QVERIFY(view);
        m_answers = {QMessageBox::StandardButton(answer)};
        view->slotClearLog(true);
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes.first().text, QStringLiteral("The log data will be permanently deleted. Do you want to proceed?"));
        if (answer == QMessageBox::No) {
            pumpFor(400);
            QVERIFY(sent().isEmpty());
            QVERIFY(view->tailTimer().isActive());
            QCOMPARE(view->lineCount(), 300);
            return;
        }
        // The size query follows the clear, so once it is recorded the server's own line count can
        // be checked.
        QVERIFY(waitUntil([&] { return sent().contains(QStringLiteral("select LogList(\"tail\")")); }));
        QCOMPARE(sent().first(), QStringLiteral("select LogCtrl(\"tail\", 1)"));
        QCOMPARE(SimLogs::info(m_server->engine(), QStringLiteral("tail"))->count, 0);
        QVERIFY(waitUntil([&] { return !view->isBusy() && view->lineCount() == 0; }));
        QVERIFY(view->buffer().isEmpty());
        QVERIFY(waitUntil([&] { return view->tailTimer().isActive(); }));
        // The tail goes on for the emptied log.
        QVERIFY(m_server->appendLog(QStringLiteral("tail"), tailLines(0, 5)));
        QVERIFY(waitUntil([&] { return view->lineCount() == 5 && view->buffer().exists(4); }));
    }

    // Two boxes are expected: the question, then the error. The text must be longer than its fixed
    // beginning, which means that the server's reason was added. The lines stay both in the view
    // and in its cache, and the tail picks up the next two.
    void clearRefusedByTheServer()
    {
        auto view = openTail(300);
        QVERIFY(view);
        m_server->failOn(QStringLiteral("LogCtrl"), 300, 0, 1);
        m_answers = {QMessageBox::Yes};
        view->slotClearLog(true);
        QVERIFY(waitUntil([&] { return m_boxes.size() == 2; }));
        pumpFor(300);
        QCOMPARE(m_boxes.size(), 2);
        QCOMPARE(m_boxes.at(1).caption, QStringLiteral("Error"));
        QVERIFY2(m_boxes.at(1).text.startsWith(QStringLiteral("Sorry, but log cannot be cleared due to the error on server side.<br>")),
                 qPrintable(m_boxes.at(1).text));
        QVERIFY(m_boxes.at(1).text.size() > QStringLiteral("Sorry, but log cannot be cleared due to the error on server side.<br>").size());
        QCOMPARE(view->lineCount(), 300);
        QVERIFY(view->buffer().exists(299));
        QVERIFY(waitUntil([&] { return view->tailTimer().isActive(); }));
        QVERIFY(m_server->appendLog(QStringLiteral("tail"), tailLines(300, 2)));
        QVERIFY(waitUntil([&] { return view->lineCount() == 302; }));
    }

    // ---- Search ----

    FDlgLogSearch *findDialog(FWndLog *view, const QString &text)
    {
        // Goes the way the menu would, through the window's own signal. The dialog belongs to
        // s_logFind and is shared between windows, so tests set its start and direction themselves
        // and hide it at the end.
        emit view->signalFindFirst(false, text);
        return FWndLog::s_logFind ? FWndLog::s_logFind->dialog() : nullptr;
    }

    void searchHitInTheCacheSendsNothing()
    {
        auto view = open(QStringLiteral("mail"));
        QVERIFY(view);
        QVERIFY(waitUntil([&] { return settled(view.get()); }));
        FDlgLogSearch *dialog = findDialog(view.get(), QStringLiteral("line 9990 "));
        QVERIFY(dialog);
        dialog->setStartFrom(FDlgLogSearch::StartDisplayedText);
        dialog->setDirection(FDlgLogSearch::Up);
        m_server->clearStatements();
        dialog->slotFind();
        QVERIFY(waitUntil([&] { return !dialog->isSearching(); }));
        QVERIFY(waitUntil([&] { return !view->selection().isEmpty(); }));
        QCOMPARE(view->selection().charPos(), QRect(QPoint(5, 9990), QPoint(15, 9990)));
        QVERIFY(sent().isEmpty());
        // Found text selected: the next search starts from it.
        QCOMPARE(dialog->startFrom(), FDlgLogSearch::StartLastOccurrence);
        dialog->hide();
    }

    void searchBeyondTheCacheAsksTheServer()
    {
        auto view = open(QStringLiteral("mail"));
        QVERIFY(view);
        QVERIFY(waitUntil([&] { return settled(view.get()); }));
        FDlgLogSearch *dialog = findDialog(view.get(), QStringLiteral("line 1234 "));
        QVERIFY(dialog);
        dialog->setStartFrom(FDlgLogSearch::StartLog);
        dialog->setDirection(FDlgLogSearch::Down);
        m_server->clearStatements();
        dialog->slotFind();
        QVERIFY(waitUntil([&] { return !view->selection().isEmpty(); }));
        QCOMPARE(sent().first(), QStringLiteral("select LogSearch(\"mail\", \"line 1234 \", 0, 0)"));
        QVERIFY(view->buffer().exists(1234));
        QCOMPARE(view->selection().charPos(), QRect(QPoint(5, 1234), QPoint(15, 1234)));
        QVERIFY(!dialog->isSearching());
        dialog->hide();
    }

    // "aaa" occurs twice in "aaaa", at columns 0 and 1. The second search finds the overlapping
    // one because it continues one column after the last hit, not behind its end. The third finds
    // nothing further, offers to start again, and after Ok is back at column 0.
    void searchOffersToStartAgain()
    {
        QVERIFY(SimLogs::clear(m_server->engine(), QStringLiteral("found")));
        QVERIFY(SimLogs::append(m_server->engine(), QStringLiteral("found"), {"aaaa", "b", "c \"q\\"}));
        auto view = open(QStringLiteral("found"));
        QVERIFY(view);
        QVERIFY(waitUntil([&] { return settled(view.get()); }));
        FDlgLogSearch *dialog = findDialog(view.get(), QStringLiteral("aaa"));
        QVERIFY(dialog);
        dialog->setStartFrom(FDlgLogSearch::StartLog);
        dialog->setDirection(FDlgLogSearch::Down);
        dialog->slotFind();
        QVERIFY(waitUntil([&] { return !dialog->isSearching() && !view->selection().isEmpty(); }));
        QCOMPARE(view->selection().charPos().left(), 0);
        // The next hit starts one column on.
        dialog->slotFind();
        QVERIFY(waitUntil([&] { return !dialog->isSearching() && view->selection().charPos().left() == 1; }));
        // Then the end: the offer, taken once.
        m_answers = {QMessageBox::Ok};
        m_server->clearStatements();
        dialog->slotFind();
        QVERIFY(waitUntil([&] { return m_boxes.size() >= 1 && !dialog->isSearching(); }));
        QVERIFY(waitUntil([&] { return view->selection().charPos().left() == 0; }));
        QCOMPARE(m_boxes.first().text, QStringLiteral("Text 'aaa' not found,<br>would you like to search from the beginning?"));
        QCOMPARE(m_boxes.first().buttons, QMessageBox::Ok | QMessageBox::Cancel);
        // A text that is nowhere: the offer, then the plain message.
        m_boxes.clear();
        m_answers = {QMessageBox::Ok};
        dialog->setText(QStringLiteral("x\"\\y"));
        dialog->slotFind();
        // Two boxes and no more: the offer is made once per search, and when the second pass fails
        // too the user gets a plain message. Without that limit a missing text would be offered
        // forever.
        QVERIFY(waitUntil([&] { return m_boxes.size() == 2; }));
        QCOMPARE(m_boxes.at(1).text, UtDialogs::escape(QStringLiteral("Text 'x\"\\y' not found.")));
        QVERIFY(sent().contains(QStringLiteral("select LogSearch(\"found\", \"x\\\"\\\\y\", 0, 0)")));
        dialog->hide();
    }

    // The wait cursor shows at once, but the dialog is disabled only after a while, so a quick
    // search doesn't make it flicker. The 900 ms delay is long enough to see both: still enabled
    // after 200 ms, disabled later, and enabled again when the answer is in.
    void slowSearchDisablesTheWindow()
    {
        auto view = open(QStringLiteral("mail"));
        QVERIFY(view);
        QVERIFY(waitUntil([&] { return settled(view.get()); }));
        FDlgLogSearch *dialog = findDialog(view.get(), QStringLiteral("line 77 "));
        dialog->setStartFrom(FDlgLogSearch::StartLog);
        dialog->setDirection(FDlgLogSearch::Down);
        m_server->delayOn(QStringLiteral("LogSearch"), 900, 1);
        dialog->slotFind();
        QVERIFY(dialog->isSearching());
        QVERIFY(view->hasWaitCursor());
        pumpFor(200);
        QVERIFY(dialog->isEnabled());
        QVERIFY(waitUntil([&] { return !dialog->isEnabled(); }, 2000));
        QVERIFY(waitUntil([&] { return !dialog->isSearching(); }, 3000));
        QVERIFY(dialog->isEnabled());
        QVERIFY(!view->hasWaitCursor());
        QVERIFY(waitUntil([&] { return view->selection().charPos().top() == 77; }));
        dialog->hide();
    }

    // The dialog outlives the window it searches in. Destroying the window must end the search
    // state immediately, with no event loop in between, and the late answer must find nobody and
    // leave the connection usable.
    void viewGoneDuringASearch()
    {
        auto view = open(QStringLiteral("mail"));
        QVERIFY(view);
        QVERIFY(waitUntil([&] { return settled(view.get()); }));
        FDlgLogSearch *dialog = findDialog(view.get(), QStringLiteral("line 55 "));
        dialog->setStartFrom(FDlgLogSearch::StartLog);
        m_server->delayOn(QStringLiteral("LogSearch"), 500, 1);
        dialog->slotFind();
        QVERIFY(waitUntil([&] { return m_conn->state() == DBConn::Busy; }));
        view.reset();
        QVERIFY(!dialog->isSearching());
        pumpFor(800);
        OtherReceiver other(m_conn.get());
        m_conn->asynExec(QStringLiteral("select LogList()"), &other, SLOT(slotFinished(DBReq*)));
        QVERIFY(waitUntil([&] { return other.done == 1; }));
        dialog->hide();
    }

    // ---- The streams table ----

    void streamChangesBecomeLogControlCalls_data()
    {
        QTest::addColumn<QStringList>("changes"); // column=value, or "+" (new row) or "-" (removed)
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<bool>("readBack");
        // After the URL come the stream flags, rotation flags, maximum size and rotation count, as
        // the new row built in the test below shows. The columns of the table are in another
        // order.
        const QString add = QStringLiteral("select LogCtrl('mail', 7, 'file:///b.log', 0, 2, 1000, 5)");
        QTest::newRow("unchanged") << QStringList{} << QStringList{} << true;
        QTest::newRow("flags") << QStringList{"StreamFlags=131072"}
                               << QStringList{"select LogCtrl('mail', 6, 'file:///a.log', 131072)"} << true;
        // A changed URL can't be updated in place: a stream with the new URL is added, the old one
        // is removed, and the size is then set on the new one. The size is above the range of a
        // signed 32-bit number, so a narrower type on the way would spoil it.
        QTest::newRow("URL and size") << QStringList{"StreamURL=file:///b.log", "MaxSize=3000000000"}
                                      << QStringList{"select LogCtrl('mail', 7, 'file:///b.log', 0, 2, 3000000000, 5)",
                                                     "select LogCtrl('mail', 8, 'file:///a.log')",
                                                     "select LogCtrl('mail', 10, 'file:///b.log', 3000000000)"}
                                      << true;
        QTest::newRow("rotation period and count")
            << QStringList{"RotateFlags=3", "RotateCount=7"}
            << QStringList{"select LogCtrl('mail', 11, 'file:///a.log', 7)", "select LogCtrl('mail', 9, 'file:///a.log', 3)"}
            << true;
        // Neither the next rotation nor the log name has a control call, so a change of just these
        // gives no statement. There is nothing to save, so the read-back is skipped.
        QTest::newRow("next rotation only") << QStringList{"NextRotate=99"} << QStringList{} << false;
        QTest::newRow("log name only") << QStringList{"LogName=other"} << QStringList{} << false;
        // Text that isn't a number is sent as 0. The server would then hold another value than the
        // table, so the read-back comparison can't apply.
        QTest::newRow("flags not a number") << QStringList{"StreamFlags=x"}
                                            << QStringList{"select LogCtrl('mail', 6, 'file:///a.log', 0)"} << false;
        // Inside single quotes both the backslash and the quote need a backslash. Reading the
        // stream back shows that the server got the original name.
        QTest::newRow("backslash and quote")
            << QStringList{"StreamURL=file:///a\\b'c.log"}
            << QStringList{"select LogCtrl('mail', 7, 'file:///a\\\\b\\'c.log', 0, 2, 1000, 5)",
                           "select LogCtrl('mail', 8, 'file:///a.log')"}
            << true;
        QTest::newRow("beyond Latin-1") << QStringList{"StreamURL=file:///\u0436.log"}
                                        << QStringList{"select LogCtrl('mail', 7, 'file:///\u0436.log', 0, 2, 1000, 5)",
                                                       "select LogCtrl('mail', 8, 'file:///a.log')"}
                                        << true;
        QTest::newRow("new row") << QStringList{"+"} << QStringList{add} << true;
        QTest::newRow("removed row") << QStringList{"-"}
                                     << QStringList{"delete from Log where LogName='mail' and StreamURL='file:///a.log'"}
                                     << true;
    }
    void streamChangesBecomeLogControlCalls()
    {
        QFETCH(QStringList, changes);
        QFETCH(QStringList, statements);
        QFETCH(bool, readBack);
        // Removes the streams made in initTestCase(), so that the table has exactly one known row
        // to change.
        QVERIFY(m_server->engine().clearTable(QStringLiteral("Log")));
        DBReq add(QStringLiteral("select LogCtrl('mail', 7, 'file:///a.log', 0, 2, 1000, 5)"));
        QVERIFY(m_conn->synExec(&add));
        FLogTable table(m_conn.get());
        QVERIFY(table.synSelect());
        QCOMPARE(table.rows().size(), size_t(1));
        DBRow *row = table.rows().front().get();
        for (const QString &change : changes) {
            if (change == QLatin1String("+")) {
                DBRow *added = table.append();
                added->set("LogName", QStringLiteral("mail"));
                added->set("StreamURL", QStringLiteral("file:///b.log"));
                added->set("StreamFlags", QStringLiteral("0"));
                added->set("RotateFlags", QStringLiteral("2"));
                added->set("MaxSize", QStringLiteral("1000"));
                added->set("RotateCount", QStringLiteral("5"));
            } else if (change == QLatin1String("-")) {
                QVERIFY(table.remove(row));
            } else {
                // Splits at the first equals sign only, so a value may contain others.
                const qsizetype eq = change.indexOf(u'=');
                row->set(change.left(eq), change.mid(eq + 1));
            }
        }
        // Checked before saving: diff() gives the statements that lead from the rows as loaded to
        // the rows as changed, and an unchanged table gives none.
        QCOMPARE(table.diff(), statements);
        if (!readBack)
            return;
        QVERIFY2(table.synSave(), qPrintable(table.errorText()));
        FLogTable again(m_conn.get());
        QVERIFY(again.synSelect());
        auto texts = [](const FLogTable &t) {
            QList<QStringList> out;
            for (const auto &r : t.rows())
                out << QStringList{r->text("LogName"), r->text("StreamURL"), r->text("StreamFlags"),
                                   r->text("RotateCount"), r->text("RotateFlags"), r->text("MaxSize")};
            // The server may return the rows in another order than the table holds them, so both
            // sides are sorted. The next rotation time is left out because it isn't sent when
            // saving.
            std::sort(out.begin(), out.end());
            return out;
        };
        QCOMPARE(texts(again), texts(table));
    }

    void asynchronousSearch()
    {
        kont()->save(QLatin1String(utKontIsAsyncLogSearch), true);
        auto reset = qScopeGuard([] { kont()->remove(QLatin1String(utKontIsAsyncLogSearch)); });
        // The dialog reads the mode when it is made.
        if (FWndLog::s_logFind && FWndLog::s_logFind->dialog())
            delete FWndLog::s_logFind->dialog();
        m_server->setLogSearchStep(1000);
        auto view = open(QStringLiteral("mail"));
        QVERIFY(view);
        QVERIFY(view->isAsyncSearch());
        QVERIFY(waitUntil([&] { return settled(view.get()); }));
        FDlgLogSearch *dialog = findDialog(view.get(), QStringLiteral("line 1234 "));
        QVERIFY(dialog && dialog->isAsync());
        QVERIFY(dialog->m_btnStop->isVisibleTo(dialog));
        dialog->setStartFrom(FDlgLogSearch::StartLog);
        dialog->setDirection(FDlgLogSearch::Down);
        m_server->clearStatements();
        dialog->slotFind();
        QVERIFY(waitUntil([&] { return dialog->windowTitle() == QStringLiteral("Searching... (10% done)"); }));
        QVERIFY(waitUntil([&] { return !dialog->isSearching() && !view->selection().isEmpty(); }));
        QCOMPARE(view->selection().charPos().top(), 1234);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Find"));
        QStringList s = sent();
        QCOMPARE(s.first(), QStringLiteral("select AsyncLogSearch(\"mail\", \"line 1234 \", 0, 0)"));
        QVERIFY(s.count(QStringLiteral("select GetSearchStatus(%1)").arg(view->searchId())) >= 2);

        // Stop ends the server's search.
        m_server->setLogSearchStep(100);
        // The text is nowhere in the log, and with 100 lines a step the 10000 lines take a hundred
        // steps. The search is therefore still running when Stop is pressed.
        dialog->setText(QStringLiteral("nowhere"));
        dialog->setStartFrom(FDlgLogSearch::StartLog);
        dialog->slotFind();
        QVERIFY(waitUntil([&] { return dialog->windowTitle().startsWith(QStringLiteral("Searching...")); }));
        QVERIFY(dialog->slotStop());
        QVERIFY(!dialog->isSearching());
        // Stopping locally is not enough: the server goes on searching until it gets the kill call
        // with the identifier of this search. The status timer must stop too, or the window would
        // keep asking about a search that has ended.
        QVERIFY(sent().contains(QStringLiteral("select KillLogSearch(%1)").arg(view->searchId())));
        QVERIFY(!view->statusTimer().isActive());

        // Closing the dialog stops the search too.
        dialog->slotFind();
        QVERIFY(waitUntil([&] { return view->statusTimer().isActive(); }));
        m_server->clearStatements();
        QVERIFY(dialog->close());
        QVERIFY(!dialog->isSearching());
        QVERIFY(sent().contains(QStringLiteral("select KillLogSearch(%1)").arg(view->searchId())));
        // This dialog was made for the asynchronous mode, which the guard is about to switch off.
        // Deleting it makes the next search create one for the mode then in force.
        delete dialog;
    }
};

VARDO_TEST_MAIN(TestLogPaging)
VARDO_TEST_MAIN(TestLogTail)
} // namespace tst_logwindow
#include "tst_logwindow.moc"
