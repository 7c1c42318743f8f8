// The server's logs opened from the central window's Logs folder on the
// stand-in server with sample data: the window class, the last lines of a
// log, an unknown log and a failing size query.

#include "TestMain.h"

#include "AdminSimFixture.h"
#include "ConsoleOnFixture.h"
#include "DBTable.h"
#include "FDlgLogSearch.h"
#include "FLogFind.h"
#include "FMainTree.h"
#include "FMainTreeItem.h"
#include "FWindow.h"
#include "FWndLog.h"
#include "LogDebugWnd.h"
#include "MailWindow.h"
#include "SeamRecorder.h"
#include "SimLogs.h"
#include "WaitUntil.h"

#include <QScrollBar>

#include <memory>

class TestLogWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<AdminSimFixture> m_sim;
    std::unique_ptr<ConsoleOnFixture> m_console;
    std::unique_ptr<SeamRecorder> m_boxes;

    // The node of a log in the Logs folder, by its title.
    FMainTreeItem *logItem(const QString &name) const
    {
        FMainTree *tree = m_console->tree();
        for (int id = FWindow::LogFolderId + 1; id < FWindow::LogFolderId + 200; ++id) {
            FMainTreeItem *item = tree->findTreeItem(id);
            if (item && item->text(0) == name)
                return item;
        }
        return nullptr;
    }

    FWndLog *openLog(const QString &name)
    {
        FMainTreeItem *item = logItem(name);
        if (!item)
            return nullptr;
        return qobject_cast<FWndLog *>(m_console->openSection(item->id()));
    }

    QStringList sent() const
    {
        QStringList all;
        for (quint32 session : m_sim->statementSessions())
            all += m_sim->statements(session);
        return all;
    }

    static bool settled(const FWndLog *view)
    {
        if (view->isBusy() || !view->pendingTables().isEmpty())
            return false;
        const int h = view->lineHeight();
        const int top = view->contentsY() / h;
        const int bottom = std::min(view->lineCount() - 1, (view->contentsY() + view->visibleHeight() - 1) / h);
        for (int n = top; n <= bottom; ++n) {
            if (!view->buffer().exists(n))
                return false;
        }
        return true;
    }

private slots:
    void initTestCase()
    {
        m_sim = std::make_unique<AdminSimFixture>();
        QString error;
        QVERIFY2(m_sim->start(&error), qPrintable(error));
        QVERIFY2(m_sim->engine().fillSampleData(&error), qPrintable(error));
        QCOMPARE(m_sim->engine().logNames(), SimLogs::sampleLogNames());
        m_boxes = std::make_unique<SeamRecorder>();
        m_console = std::make_unique<ConsoleOnFixture>(*m_sim);
        QVERIFY2(m_console->open(false, &error), qPrintable(error));
        QVERIFY(waitUntil([&] { return logItem(QStringLiteral("spam")) != nullptr; }));
    }

    void cleanupTestCase()
    {
        m_console.reset();
        m_boxes.reset();
        m_sim.reset();
    }

    void init()
    {
        m_sim->clearFaults();
        m_sim->clearStatements();
        m_boxes->requests.clear();
        m_sim->engine().setLogNames(SimLogs::sampleLogNames());
    }

    void mailShowsItsLastLines()
    {
        const std::optional<SimLogs::Info> info = SimLogs::info(m_sim->engine(), QStringLiteral("mail"));
        QVERIFY(info && info->count > 100);
        FWndLog *view = openLog(QStringLiteral("mail"));
        QVERIFY(view);
        QCOMPARE(QString::fromLatin1(view->metaObject()->className()), QStringLiteral("FWndLog"));
        QCOMPARE(view->logName(), QStringLiteral("mail"));
        QVERIFY(waitUntil([&] { return settled(view) && view->buffer().exists(int(info->count) - 1); }));
        QCOMPARE(view->lineCount(), int(info->count));
        QCOMPARE(view->contentsY(), view->verticalScrollBar()->maximum());
        const QList<QByteArray> last = SimLogs::lines(m_sim->engine(), QStringLiteral("mail"), info->count - 1, 1);
        QCOMPARE(view->getLine(int(info->count) - 1), QString::fromUtf8(last.first()));
        const QString page = QStringLiteral("select LogData(\"mail\", %1, 100)").arg(info->count - 100);
        QVERIFY2(sent().contains(QStringLiteral("select LogList(\"mail\")")), qPrintable(sent().join(u'\n')));
        QVERIFY(sent().contains(page));
        QVERIFY(m_boxes->requests.isEmpty());
    }

    void debugOpensItsOwnWindow()
    {
        FWndLog *view = openLog(QStringLiteral("debug"));
        QVERIFY(view);
        QCOMPARE(QString::fromLatin1(view->metaObject()->className()), QStringLiteral("LogDebugWnd"));
        QVERIFY(qobject_cast<LogDebugWnd *>(view));
        QVERIFY(waitUntil([&] { return settled(view); }));
        QVERIFY(view->lineCount() > 0);
    }

    void sizeWithoutRowsShowsAnEmptyLog()
    {
        // The server no longer lists the log the tree shows.
        QStringList names = SimLogs::sampleLogNames();
        names.removeAll(QStringLiteral("spam"));
        m_sim->engine().setLogNames(names);
        FWndLog *view = openLog(QStringLiteral("spam"));
        QVERIFY(view);
        QVERIFY(waitUntil([&] { return !view->isBusy(); }));
        pumpFor(200);
        QCOMPARE(view->lineCount(), 0);
        QCOMPARE(view->contentsHeight(), 0LL);
        QVERIFY(view->buffer().isEmpty());
        QVERIFY(m_boxes->requests.isEmpty());
        QVERIFY(!sent().join(u'\n').contains(QStringLiteral("LogData")));
    }

    void failingSizeQueryWarns()
    {
        m_sim->failOn(QStringLiteral("LogList\\(\"warning\"\\)"), 301, 0, 1);
        FWndLog *view = openLog(QStringLiteral("warning"));
        QVERIFY(view);
        QVERIFY(waitUntil([&] { return !m_boxes->requests.isEmpty(); }));
        pumpFor(200);
        QCOMPARE(m_boxes->requests.size(), 1);
        QCOMPARE(m_boxes->requests.first().icon, QMessageBox::Warning);
        const QString server = view->sizeTable()->errorText();
        QVERIFY(!server.isEmpty());
        QVERIFY(m_boxes->requests.first().text.contains(UtDialogs::escape(server)));
        QCOMPARE(view->lineCount(), -1);
    }

    void tailSearchAndClearReachTheServer()
    {
        FWndLog *view = openLog(QStringLiteral("security"));
        QVERIFY(view);
        QVERIFY(waitUntil([&] { return settled(view) && view->tailTimer().isActive(); }));
        const int count = view->lineCount();
        m_sim->clearStatements();
        // Tail.
        QVERIFY(m_sim->appendLog(QStringLiteral("security"), {"appended one", "appended two"}));
        QVERIFY(waitUntil([&] { return view->lineCount() == count + 2 && view->buffer().exists(count + 1); }));
        QCOMPARE(view->getLine(count + 1), QStringLiteral("appended two"));
        QVERIFY(sent().contains(QStringLiteral("select LogData(\"security\", %1, 2)").arg(count)));
        // Search, on the server: the first line is long out of the cache.
        const QByteArray first = SimLogs::lines(m_sim->engine(), QStringLiteral("security"), 0, 1).value(0);
        const QString text = QString::fromUtf8(first.left(22));
        emit view->signalFindFirst(false, text);
        FDlgLogSearch *dialog = FWndLog::s_logFind->dialog();
        QVERIFY(dialog);
        dialog->setStartFrom(FDlgLogSearch::StartLog);
        dialog->slotFind();
        QVERIFY(waitUntil([&] { return !dialog->isSearching() && !view->selection().isEmpty(); }));
        QCOMPARE(view->selection().charPos().top(), 0);
        QVERIFY(sent().contains(QStringLiteral("select LogSearch(\"security\", \"%1\", 0, 0)").arg(text)));
        dialog->hide();
        // Clear.
        m_boxes->answer = [](const UtDialogRequest &) {
            UtDialogAnswer a;
            a.button = QMessageBox::Yes;
            return a;
        };
        view->slotClearLog(true);
        QVERIFY(waitUntil([&] { return view->lineCount() == 0 && !view->isBusy(); }));
        m_boxes->answer = {};
        QVERIFY(sent().contains(QStringLiteral("select LogCtrl(\"security\", 1)")));
        QCOMPARE(SimLogs::info(m_sim->engine(), QStringLiteral("security"))->count, 0);
    }
};

VARDO_TEST_MAIN(TestLogWindows)
#include "tst_logwindows.moc"
