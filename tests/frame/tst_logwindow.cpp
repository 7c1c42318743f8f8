// The log window against the stand-in server: the size query, the pages
// asked for as the user moves around, the cache's bound, escaped names,
// dropped page requests, deletion while a page is under way, an unknown
// log, a failing size query and the highlighting colours.

#include "TestMain.h"

#include "AdminSimFixture.h"
#include "DBConn.h"
#include "DBTable.h"
#include "FWndLog.h"
#include "SimLogs.h"
#include "StandInTrust.h"
#include "UtDialogs.h"
#include "UtKontainer.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QWheelEvent>

#include <memory>

namespace {

template <class P>
bool waitUntil(P predicate, int timeoutMs = 10000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!predicate()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

void pumpFor(int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
}

QList<QByteArray> mailLines(int count)
{
    QList<QByteArray> lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i)
        lines << QByteArray("mail line ") + QByteArray::number(i) + " delivered";
    return lines;
}

struct Page
{
    int first;
    int count;
};

// Receives completions of requests of its own (on the worker).
class OtherReceiver : public QObject
{
    Q_OBJECT
public:
    explicit OtherReceiver(DBConn *conn) : m_conn(conn) {}
    ~OtherReceiver() override { m_conn->cancelRequests(this); }
    std::atomic<int> done{0};
public slots:
    void slotFinished(DBReq *) { ++done; }

private:
    DBConn *m_conn;
};

} // namespace

class TestLogPaging : public QObject
{
    Q_OBJECT

    std::unique_ptr<AdminSimFixture> m_server;
    std::unique_ptr<DBConn> m_conn;
    QList<UtDialogRequest> m_boxes;
    std::optional<UtDialogHookScope> m_hook;

    QStringList sent() const
    {
        QStringList all;
        for (quint32 session : m_server->statementSessions())
            all += m_server->statements(session);
        return all;
    }

    // The LogData pages of a log sent since the last clearStatements().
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

    static bool settled(const FWndLogBase *view)
    {
        return !view->isBusy() && view->pendingTables().isEmpty() && visibleCached(view);
    }

    // One step of the user: the pages it asked for lie around the visible
    // rows, at most four, and the cache stays bounded.
    bool step(FWndLog *view, const std::function<void()> &action, QString *why)
    {
        m_server->clearStatements();
        action();
        if (!waitUntil([&] { return settled(view); })) {
            *why = QStringLiteral("the visible lines never arrived");
            return false;
        }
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
            if (p.count > 100 || p.first + p.count < top - 25 - 100 || p.first > bottom + 25) {
                *why = QStringLiteral("page %1+%2 far from lines %3-%4").arg(p.first).arg(p.count).arg(top).arg(bottom);
                return false;
            }
        }
        if (view->buffer().size() > 300 + 99) {
            *why = QStringLiteral("the cache holds %1 lines").arg(view->buffer().size());
            return false;
        }
        return true;
    }

private slots:
    void initTestCase()
    {
        m_server = std::make_unique<AdminSimFixture>();
        QString error;
        QVERIFY2(m_server->start(&error), qPrintable(error));
        m_server->setLogNames({"debug", "mail", "short", "a\"b\\c", "colours"});
        QVERIFY(SimLogs::append(m_server->engine(), QStringLiteral("mail"), mailLines(10000)));
        QVERIFY(SimLogs::append(m_server->engine(), QStringLiteral("short"), mailLines(57)));
        QVERIFY(SimLogs::append(m_server->engine(), QStringLiteral("a\"b\\c"), mailLines(5)));
        trustStandIn(m_server->certificatePath());
        m_conn = std::make_unique<DBConn>(m_server->host(), m_server->port(),
                                          QString::fromLatin1(AdminSimFixture::adminUser),
                                          m_server->adminPassword());
        QVERIFY(m_conn->start(false));
        QVERIFY(waitUntil([&] { return m_conn->isConnected(); }));
        kont()->saveObject<DBConn>(QLatin1String(utKontDBConn), m_conn.get());
        m_hook.emplace([this](const UtDialogRequest &r) {
            m_boxes.append(r);
            UtDialogAnswer a;
            a.button = QMessageBox::Ok;
            return a;
        });
    }

    void cleanupTestCase()
    {
        m_hook.reset();
        if (m_conn)
            m_conn->stop();
        kont()->remove(QLatin1String(utKontDBConn));
        m_conn.reset();
        m_server.reset();
    }

    void init()
    {
        m_server->clearFaults();
        m_server->clearStatements();
        m_boxes.clear();
        kont()->remove(QLatin1String(utKontAdminHasLogRegExp));
    }

    void opensAtTheEndWithTwoStatements()
    {
        auto view = open(QStringLiteral("mail"));
        QVERIFY(view);
        QVERIFY(waitUntil([&] { return settled(view.get()); }));
        pumpFor(400);
        QCOMPARE(sent(), (QStringList{"select LogList(\"mail\")", "select LogData(\"mail\", 9900, 100)"}));
        QCOMPARE(view->lineCount(), 10000);
        QCOMPARE(view->contentsY(), view->verticalScrollBar()->maximum());
        QVERIFY(view->contentsY() + view->visibleHeight() >= 9999 * view->lineHeight());
        QCOMPARE(view->getLine(9999), QStringLiteral("mail line 9999 delivered"));
        QVERIFY(m_boxes.isEmpty());
    }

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

    void escapedNameTravelsAsOneLiteral()
    {
        auto view = open(QStringLiteral("a\"b\\c"));
        QVERIFY(view);
        QVERIFY(waitUntil([&] { return settled(view.get()); }));
        QCOMPARE(sent(), (QStringList{"select LogList(\"a\\\"b\\\\c\")", "select LogData(\"a\\\"b\\\\c\", 0, 5)"}));
        QCOMPARE(view->lineCount(), 5);
        QCOMPARE(view->getLine(4), QStringLiteral("mail line 4 delivered"));
    }

    void shortLogOfOnePage()
    {
        auto view = open(QStringLiteral("short"));
        QVERIFY(view);
        QVERIFY(waitUntil([&] { return settled(view.get()); }));
        QCOMPARE(sent(), (QStringList{"select LogList(\"short\")", "select LogData(\"short\", 0, 57)"}));
        QCOMPARE(view->contentsHeight(), 57LL * view->lineHeight());
        QVERIFY(view->widestWidth() > 0);
    }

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
        QVERIFY(waitUntil([&] { return other.done == 2 && settled(view.get()); }));
        pumpFor(200);
        const QStringList s = sent();
        QVERIFY2(!s.contains(QStringLiteral("select LogData(\"mail\", 0, 100)")), qPrintable(s.join(u'\n')));
        QVERIFY(s.contains(QStringLiteral("select LogList(\"debug\")")));
        QVERIFY(s.contains(QStringLiteral("select LogList(\"mail\")")));
        // The size answer scrolls to the end again, reading its last page.
        QVERIFY(s.contains(QStringLiteral("select LogData(\"mail\", 9900, 100)")));
    }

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
        kont()->save(QLatin1String(utKontAdminHasLogRegExp), true);
        auto view = open(QStringLiteral("colours"));
        QVERIFY(view);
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
};

VARDO_TEST_MAIN(TestLogPaging)
#include "tst_logwindow.moc"
