// "Apply the previous changes first" against a real central window on the
// in-process stand-in: Yes applies what the shown section filed, and the
// answer is the apply's result.

#include "TestMain.h"

#include "AdminSimFixture.h"
#include "DBConn.h"
#include "DBCtrl.h"
#include "FMainTree.h"
#include "FMainTreeItem.h"
#include "FMainWindowEx.h"
#include "StandInTrust.h"
#include "TestListForm.h"
#include "TestProductWindow.h"
#include "UtDialogs.h"
#include "UtKontainer.h"
#include "VpbUtMessage.h"

#include <QPointer>

#include <memory>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_savechanges {

class TestSaveChanges : public QObject
{
    Q_OBJECT

    std::unique_ptr<AdminSimFixture> m_server;
    std::unique_ptr<DBConn> m_conn;
    std::unique_ptr<FMainWindowEx> m_main;
    // Owned by the main window once it is the central widget; the QPointer turns null when m_main
    // is reset, so nothing here deletes it.
    QPointer<TestProductWindow> m_window;
    QList<UtDialogRequest> m_requests;

    // Registers the main window and the connection in kont() before the product window is built
    // and initialised. kont() is handed raw pointers to objects the members own, which is why
    // cleanup() has to remove the entries.
    void start()
    {
        m_main = std::make_unique<FMainWindowEx>();
        kont()->saveObject<FMainWindowEx>(QLatin1String(utKontFMainWnd), m_main.get());
        m_conn = std::make_unique<DBConn>(m_server->host(), m_server->port(), "Admin",
                                          m_server->adminPassword());
        kont()->saveObject<DBConn>(QLatin1String(utKontDBConn), m_conn.get());
        QVERIFY(m_conn->start());
        // The connection comes up asynchronously; this macro keeps the event loop running while it
        // polls, for at most ten seconds.
        QTRY_VERIFY_WITH_TIMEOUT(m_conn->isConnected(), 10000);
        m_window = new TestProductWindow(m_main.get());
        kont()->saveObject<FWindow>(QLatin1String(utKontFWindow), m_window.data());
        m_window->init();
        m_main->setCentralWidget(m_window);
        m_main->show();
        m_main->slotInfoLoaded();
        m_main->slotConnectionStateChanged(DBConn::Connected);
    }

    // Selects the Rules item and returns its list once that is the current window and enabled, or
    // null if the item is missing or five seconds pass.
    TestListForm *showRules()
    {
        FMainTree *tree = m_window->mainTree();
        FMainTreeItem *item = tree->findTreeItem(TestProductWindow::Rules);
        if (!item)
            return nullptr;
        tree->setCurrentItem(item);
        TestListForm *list = nullptr;
        // Waiting processes events, so the page change can happen meanwhile. The current window is
        // read afresh on each poll, and the cast gives null as long as a window of another type is
        // shown.
        const bool shown = QTest::qWaitFor([&] {
            list = qobject_cast<TestListForm *>(m_window->currentWnd());
            return list && list->isEnabled();
        }, 5000);
        return shown ? list : nullptr;
    }

    bool serverHolds(const QString &name)
    {
        for (const QVariantList &row : m_server->rows(QStringLiteral("FrameRules")).rows) {
            if (row.value(0).toString() == name)
                return true;
        }
        return false;
    }

private slots:
    void initTestCase()
    {
        m_server = std::make_unique<AdminSimFixture>();
        QVERIFY(TestProductWindow::addTables(*m_server));
        QString error;
        QVERIFY2(m_server->start(&error), qPrintable(error));
        trustStandIn(m_server->certificatePath());
        // Each request is recorded and answered in code, so no box waits for a user. Yes is given
        // wherever it is offered, which is the choice under test; other boxes, such as a plain
        // report, get OK.
        UtDialogs::setHook([this](const UtDialogRequest &request) {
            m_requests << request;
            UtDialogAnswer a;
            a.button = request.buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes
                                                                  : QMessageBox::Ok;
            return a;
        });
        kont()->save(QLatin1String(utKontCaption), QStringLiteral("Console"));
    }

    void cleanupTestCase()
    {
        // The hook captures this, so it is taken out before the test object is destroyed.
        UtDialogs::setHook({});
        m_server.reset();
    }

    void cleanup()
    {
        // The main window goes first, and its product window with it, while the connection they
        // were built on still exists. Only then is the connection stopped and deleted.
        m_main.reset();
        kont()->remove(QLatin1String(utKontFWindow));
        kont()->remove(QLatin1String(utKontFMainWnd));
        // m_conn is null if start() ended before creating it.
        if (m_conn)
            m_conn->stop();
        m_conn.reset();
        kont()->remove(QLatin1String(utKontDBConn));
        // Server and hook outlast the data row, so the fault set for one row and the requests it
        // recorded would otherwise carry over to the next.
        m_server->clearFaults();
        m_requests.clear();
    }

    void yesAppliesThroughTheCentralWindow_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("applied") << false;
        QTest::newRow("apply fails") << true;
    }

    void yesAppliesThroughTheCentralWindow()
    {
        QFETCH(bool, refused);
        start();
        TestListForm *list = showRules();
        QVERIFY(list);
        // The server keeps its rows between data rows, so each uses its own name; a row stored by
        // the other one cannot satisfy serverHolds().
        const QString name = refused ? QStringLiteral("refused") : QStringLiteral("applied");
        list->addRow(name, QStringLiteral("filed before"));
        // Proves that adding the row left a change waiting on the connection. With nothing filed
        // there would be nothing to apply.
        QVERIFY(!m_conn->ctrl()->isEmpty());
        if (refused)
            m_server->failOn(QStringLiteral("insert FrameRules"), 400, 0, 1);
        // Drops boxes from the set-up, so that the front request below is the question itself.
        m_requests.clear();

        QCOMPARE(vpbUtSavePreviousChanges(nullptr), !refused);
        QVERIFY(!m_requests.isEmpty());
        // Just the first box is examined, which leaves room for further ones when the apply is
        // refused.
        QCOMPARE(m_requests.front().icon, QMessageBox::Warning);
        QVERIFY(m_requests.front().text.contains(QStringLiteral("Do you want to apply changes?")));
        QCOMPARE(serverHolds(name), !refused);
        // A refused apply keeps the change filed: the call returns false, the server lacks the row
        // and the control is still not empty.
        QCOMPARE(m_conn->ctrl()->isEmpty(), !refused);
    }
};

VARDO_TEST_MAIN(TestSaveChanges)
} // namespace tst_savechanges
#include "tst_savechanges.moc"
