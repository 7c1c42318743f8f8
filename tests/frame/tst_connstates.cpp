// The main window's reaction to the connection's states: caption, cells,
// Reconnect action and tree; the unsaved-changes question and the section
// switch guard, answered through the dialog seam.

#include "TestMain.h"

#include "AdminSimFixture.h"
#include "DBConn.h"
#include "DBCtrl.h"
#include "FMainTree.h"
#include "FMainWindowEx.h"
#include "FWidgetStatus.h"
#include "FWindow.h"
#include "StandInTrust.h"
#include "TreeOnlyWindow.h"
#include "UtDialogs.h"
#include "UtFilePaths.h"
#include "UtGlobals.h"
#include "UtKontainer.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <memory>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_connstates {

namespace {

// A central window with a tree that records what the main window asks of it.
class RecordingWindow : public TreeOnlyWindow
{
public:
    // Notes the call and returns the result chosen by the test, so a failed apply can be played
    // without a real form behind it.
    bool callApply() override
    {
        calls << "apply";
        return applyResult;
    }
    void slotResetClicked() override { calls << "reset"; }
    // Keeps just the last value received. The flag starts as true, so a test that expects false
    // proves that the main window switched it off.
    void setWidgetBottomEnabled(bool on) override { bottomEnabled = on; }

    QStringList calls;
    bool applyResult = true;
    bool bottomEnabled = true;
};

} // namespace

// One server and one dialog hook serve the whole run, while connection, main window and central
// window are built anew for each test. The tests pass states to the main window's slots by hand
// instead of waiting for the connection to report them.
class TestConnStates : public QObject
{
    Q_OBJECT

    std::unique_ptr<AdminSimFixture> m_server;
    std::unique_ptr<DBConn> m_conn;
    std::unique_ptr<FMainWindowEx> m_main;
    std::unique_ptr<RecordingWindow> m_window;
    // Filled by the hook in the order in which the boxes are asked for, so the index tells which
    // box came first.
    QList<UtDialogRequest> m_asked;
    QMessageBox::StandardButton m_answer = QMessageBox::Yes;

private slots:
    void initTestCase()
    {
        m_server = std::make_unique<AdminSimFixture>();
        QString error;
        QVERIFY2(m_server->start(&error), qPrintable(error));
        // Must precede init(), which opens the first connection to this server.
        trustStandIn(m_server->certificatePath());
        UtDialogs::setHook([this](const UtDialogRequest &request) {
            m_asked << request;
            UtDialogAnswer answer;
            // A box that does not offer the chosen button gets Ok, so a plain message raised after
            // a question is answered as well.
            answer.button = request.buttons.testFlag(m_answer) ? m_answer : QMessageBox::Ok;
            return answer;
        });
    }

    void cleanupTestCase()
    {
        // The hook captures this, so it is taken out while the test object still exists.
        UtDialogs::setHook({});
        m_server.reset();
    }

    void init()
    {
        // These three values feed the expected texts: the caption "Console", the title "mail -
        // Console" and the cell "mail:4711". They are for display here; the connection below goes
        // to the fixture's own host and port.
        kont()->save(QLatin1String(utKontCaption), QStringLiteral("Console"));
        kont()->save(QLatin1String(utKontHost), QStringLiteral("mail"));
        kont()->save(QLatin1String(utKontPort), 4711);
        m_conn = std::make_unique<DBConn>(m_server->host(), m_server->port(), "Admin",
                                          m_server->adminPassword());
        QVERIFY(m_conn->start());
        QTRY_VERIFY_WITH_TIMEOUT(m_conn->isConnected(), 10000);
        // The container gets a bare pointer. The unique_ptr members stay the owners and destroy
        // the objects in cleanup().
        kont()->saveObject<DBConn>(QLatin1String(utKontDBConn), m_conn.get());
        m_main = std::make_unique<FMainWindowEx>();
        kont()->saveObject<FMainWindowEx>(QLatin1String(utKontFMainWnd), m_main.get());
        m_window = std::make_unique<RecordingWindow>();
        kont()->saveObject<FWindow>(QLatin1String(utKontFWindow), m_window.get());
        // Comes last, so that boxes raised while the windows are set up do not count in a test.
        m_asked.clear();
        m_answer = QMessageBox::Yes;
    }

    void cleanup()
    {
        // Teardown runs in reverse order of init(): the windows go first, while the connection
        // they may use still exists.
        m_window.reset();
        m_main.reset();
        // Some tests have stopped the connection already, so stop() can run here a second time.
        if (m_conn)
            m_conn->stop();
        m_conn.reset();
    }

    // Runs first: the process's first Disconnected report.
    void firstDisconnectedOnlySetsTheLook()
    {
        m_main->slotConnectionStateChanged(DBConn::Disconnected);
        QCOMPARE(m_main->windowTitle(), QString("Not connected - Console"));
        // The cell goes on showing the stored host and port although there is no connection.
        QCOMPARE(m_main->cellConnection()->text(), QString("mail:4711"));
        QVERIFY(!m_window->mainTree()->isEnabled());
        QVERIFY(!m_window->bottomEnabled);
        QVERIFY(m_asked.isEmpty());
        // The first report neither asks anything nor uses up the offer that a later loss makes.
        QVERIFY(m_main->dialogOnLoss());
    }

    void connectedLook()
    {
        // bottomEnabled starts as true, so without a Disconnected report first the check below
        // would hold even if Connected did nothing.
        m_main->slotConnectionStateChanged(DBConn::Disconnected);
        m_main->slotConnectionStateChanged(DBConn::Connected);
        QCOMPARE(m_main->windowTitle(), QString("mail - Console"));
        QVERIFY(m_window->bottomEnabled);
        QVERIFY(!m_main->m_actReconnect->isEnabled());
        QVERIFY(m_main->dialogOnLoss());
    }

    // The rows cover both orders in which the two conditions can arrive. The check between the two
    // calls shows that one condition alone leaves the tree disabled.
    void treeNeedsConnectionAndInfo_data()
    {
        QTest::addColumn<bool>("infoFirst");
        QTest::newRow("info loaded first") << true;
        QTest::newRow("connected first") << false;
    }

    void treeNeedsConnectionAndInfo()
    {
        QFETCH(bool, infoFirst);
        m_main->slotConnectionStateChanged(DBConn::Disconnected);
        m_asked.clear();
        FMainTree *tree = m_window->mainTree();
        QVERIFY(!tree->isEnabled());
        if (infoFirst) {
            m_main->slotInfoLoaded();
            QVERIFY(!tree->isEnabled());
            m_main->slotConnectionStateChanged(DBConn::Connected);
        } else {
            m_main->slotConnectionStateChanged(DBConn::Connected);
            QVERIFY(!tree->isEnabled());
            m_main->slotInfoLoaded();
        }
        QVERIFY(tree->isEnabled());
    }

    void lossOffersReconnectOnce()
    {
        m_main->slotConnectionStateChanged(DBConn::Connected);
        // The connection is really down before the loss is reported, so the state passed in agrees
        // with what m_conn itself says.
        m_conn->stop();
        m_main->slotConnectionStateChanged(DBConn::Disconnected);
        // False means that the offer is used up; it stays so until the next Connected report sets
        // it again.
        QVERIFY(!m_main->dialogOnLoss());
        QVERIFY(m_main->m_actReconnect->isEnabled());
        QCOMPARE(m_main->windowTitle(), QString("Not connected - Console"));
        // The connection is back: the next loss is offered again.
        m_main->slotConnectionStateChanged(DBConn::Connected);
        QVERIFY(m_main->dialogOnLoss());
    }

    // The column code is the expected return value and boxes the number of dialogs raised on the
    // way to it.
    void changesQuestion_data()
    {
        QTest::addColumn<bool>("dialog");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("boxes");
        QTest::newRow("view yes") << false << true << int(QMessageBox::Yes) << int(UtDialogs::CodeYes) << 1;
        QTest::newRow("view no") << false << true << int(QMessageBox::No) << int(UtDialogs::CodeNo) << 1;
        QTest::newRow("view cancel") << false << true << int(QMessageBox::Cancel)
                                     << int(UtDialogs::CodeCancel) << 1;
        // Yes cannot be carried out without a connection: the question is followed by a critical
        // box, yet the result remains CodeYes.
        QTest::newRow("view while disconnected") << false << false << int(QMessageBox::Yes)
                                                 << int(UtDialogs::CodeYes) << 2;
        // A dialog is not asked about at all here. The result is CodeNo although the prepared
        // answer is Yes.
        QTest::newRow("dialog while disconnected") << true << false << int(QMessageBox::Yes)
                                                   << int(UtDialogs::CodeNo) << 0;
        QTest::newRow("dialog connected") << true << true << int(QMessageBox::Cancel)
                                          << int(UtDialogs::CodeCancel) << 1;
    }

    void changesQuestion()
    {
        QFETCH(bool, dialog);
        QFETCH(bool, connected);
        QFETCH(int, answer);
        QFETCH(int, code);
        QFETCH(int, boxes);
        if (!connected)
            m_conn->stop();
        m_answer = QMessageBox::StandardButton(answer);
        QCOMPARE(FMainWindowEx::messageChangesNotSaved(m_main.get(), dialog), code);
        QCOMPARE(m_asked.size(), boxes);
        // Rows without a box leave the list empty, so index 0 may not be touched for them.
        if (boxes > 0) {
            QCOMPARE(m_asked[0].icon, QMessageBox::Warning);
            QCOMPARE(m_asked[0].caption, QString("Console"));
            QVERIFY(m_asked[0].text.contains(dialog ? "on this dialog" : "on this view"));
            QCOMPARE(m_asked[0].buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            QCOMPARE(m_asked[0].defaultButton, QMessageBox::Yes);
        }
        if (boxes > 1)
            QCOMPARE(m_asked[1].icon, QMessageBox::Critical);
    }

    // The column applies is what callApply() returns, so it matters just in the rows that answer
    // Yes.
    void switchGuard_data()
    {
        QTest::addColumn<bool>("pending");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("applies");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<QStringList>("calls");
        // Cancel is prepared on purpose: if a box did appear, the switch would be refused and the
        // row would fail.
        QTest::newRow("nothing pending") << false << int(QMessageBox::Cancel) << true << true << QStringList{};
        QTest::newRow("yes applies") << true << int(QMessageBox::Yes) << true << true << QStringList{"apply"};
        // A failed apply keeps the user in the section, so the changes are not left behind.
        QTest::newRow("yes, apply fails") << true << int(QMessageBox::Yes) << false << false
                                          << QStringList{"apply"};
        QTest::newRow("no resets") << true << int(QMessageBox::No) << true << true << QStringList{"reset"};
        QTest::newRow("cancel stays") << true << int(QMessageBox::Cancel) << true << false << QStringList{};
    }

    void switchGuard()
    {
        QFETCH(bool, pending);
        QFETCH(int, answer);
        QFETCH(bool, applies);
        QFETCH(bool, allowed);
        QFETCH(QStringList, calls);
        // A statement waiting in the connection's control object is what makes changes pending;
        // the window itself holds none.
        if (pending)
            m_conn->ctrl()->setStatements(1, {"update info set dummy = 1"});
        m_answer = QMessageBox::StandardButton(answer);
        m_window->applyResult = applies;
        QCOMPARE(m_main->canChangeWnd(), allowed);
        QCOMPARE(m_window->calls, calls);
        QCOMPARE(m_asked.size(), pending ? 1 : 0);
        // The recording window merely notes apply and reset, so neither takes the statement out of
        // the control object.
        m_conn->ctrl()->clear();
    }

    // Refused without a question even though nothing is pending.
    void noSwitchWithoutConnection()
    {
        m_conn->stop();
        QVERIFY(!m_main->canChangeWnd());
        QVERIFY(m_asked.isEmpty());
    }
};

VARDO_TEST_MAIN(TestConnStates)
} // namespace tst_connstates
#include "tst_connstates.moc"
