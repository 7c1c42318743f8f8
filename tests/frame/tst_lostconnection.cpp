// Losing and regaining the server connection with the test product against
// the in-process stand-in: the main window's look in every state, the
// lost-connection dialog's three faces answered through the dialog seam,
// keeping or dropping pending changes over a reconnect, losses while a box
// or a modal dialog is showing, the Reconnect command, and closing the
// program with pending or held-back statements.
//
// The test process has no application object of the program (the shared
// test main makes a plain one): the main window's stand-in restarts the
// connection exactly as the application's reconnectDatabase() does.

#include "TestMain.h"

#include "AdminSimFixture.h"
#include "DBConn.h"
#include "DBCtrl.h"
#include "DBReq.h"
#include "DBStatementMasker.h"
#include "FAnimation.h"
#include "FDlgConnect.h"
#include "FMainTree.h"
#include "FMainTreeItem.h"
#include "FMainWindowEx.h"
#include "FWidgetBottom.h"
#include "FWidgetStatus.h"
#include "StandInTrust.h"
#include "TestListForm.h"
#include "TestProductWindow.h"
#include "UtDebugObject.h"
#include "UtDialogs.h"
#include "UtFilePaths.h"
#include "UtKontainer.h"
#include "VLineEdit.h"
#include "VPushButton.h"
#include "tinydb.h"

#include <QAction>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QSettings>

#include <cerrno>
#include <csignal>
#include <functional>
#include <memory>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_lostconnection {

namespace {

// The main window with the application's connection restart done here.
class StandInMainWindow : public FMainWindowEx
{
public:
    // Takes the login from the container and not from arguments, so whoever changes the host or
    // user must store the new values before asking for a restart.
    void reconnectDatabase() override
    {
        ++reconnects;
        // Set before the restart, so a state report that arrives while reconnectHost() runs
        // already finds isReconnecting() true.
        reconnecting = true;
        UtKontainer *k = kont();
        utDB()->reconnectHost(k->loadString(QLatin1String(utKontHost)),
                              k->loadInt(QLatin1String(utKontPort)),
                              k->loadString(QLatin1String(utKontUser)),
                              k->loadString(QLatin1String(utKontPassword)));
    }
    // reconnectDatabase() only switches the flag on. It goes off again through setReconnecting(),
    // and startWithoutHandOver() checks that this has happened after a good login.
    bool isReconnecting() const override { return reconnecting; }
    void setReconnecting(bool on) override { reconnecting = on; }

    // Lets a test tell a cancelled dialog (0) from an answered one or a used command (1).
    int reconnects = 0;
    bool reconnecting = false;
};

// What the lost-connection dialog showed.
struct Face
{
    QString caption;
    QStringList buttons; // texts of the shown buttons, in layout order
    // True when the group box around the login fields is visible, which separates the dialog that
    // asks for a login from the two that only offer buttons.
    bool fields = false;
    bool error = false;
    QString errorText;
    bool hostEnabled = false;
    QString host;
    QString user;
    bool passwordHidden = false;
};

// Must run while the dialog is on screen, because isVisible() of a child widget is false as soon
// as its window is hidden. Everything is copied out, since the dialog is deleted after its run and
// the tests compare the face later.
Face faceOf(FDlgConnect *dialog)
{
    Face face;
    face.caption = dialog->windowTitle();
    // The order of this list is the order of Face::buttons. Hidden buttons are left out, so with
    // nothing pending the result has two entries instead of three.
    for (VPushButton *button : {dialog->m_btnOk, dialog->m_btnReconnect, dialog->m_btnCancel}) {
        if (button->isVisible())
            face.buttons << button->text();
    }
    face.fields = dialog->m_bg->isVisible();
    // Text and picture belong together: an error counts as shown only if both are visible.
    face.error = dialog->m_lblError->isVisible() && dialog->m_pxError->isVisible();
    face.errorText = dialog->m_lblError->text();
    face.hostEnabled = dialog->m_edHost->isEnabled();
    face.host = dialog->m_edHost->text();
    face.user = dialog->m_edUser->text();
    face.passwordHidden = dialog->m_edPassword->echoMode() == QLineEdit::Password;
    return face;
}

// The main window's look right after it handled a state report.
struct Look
{
    // Held as an int, so a QCOMPARE against a DBConn state has to cast the state to int.
    int state = -1;
    QString caption;
    bool connectedPicture = false;
    QString connectionText;
    QString dataText;
    bool connecting = false;
    bool loading = false;
    bool reconnectEnabled = false;
    bool treeEnabled = false;
    bool barEnabled = false;
};

// A missing picture never matches, not even another missing one, so a label without a pixmap can't
// pass as correct. The comparison goes through QImage, which compares pixels, while QPixmap has no
// such operator.
bool samePicture(const QPixmap &a, const QPixmap &b)
{
    return !a.isNull() && a.toImage() == b.toImage();
}

int noDns(const char *, in_addr *)
{
    return -1;
}

} // namespace

// One server lives for the whole run, while the connection and the windows are made anew for each
// test. A state report goes from m_conn to the main window and then to recordLook(). Whatever
// dialog or box the main window opens on the way ends in answer(), which records it and lets the
// test's handler act on it.
class TestLostConnection : public QObject
{
    Q_OBJECT

    std::unique_ptr<AdminSimFixture> m_server;
    // The owner of the connection. The container only holds an entry for it, which cleanup()
    // removes.
    std::unique_ptr<DBConn> m_conn;
    // Declared after m_conn, so the window is destroyed before the connection it works with, even
    // if cleanup() did not run.
    std::unique_ptr<StandInMainWindow> m_main;
    // Belongs to the main window as its child, so the pointer turns null by itself when m_main is
    // reset.
    QPointer<TestProductWindow> m_window;
    // One entry for each report since the last clear(). Tests clear it before a step, so that
    // first() and last() mean the first and last report of that step.
    QList<Look> m_looks;
    // The debug messages of the current test, searched afterwards for passwords that must not
    // appear and for statements that must.
    QStringList m_log;
    QMetaObject::Connection m_logConnection;

    // The seam's answers: every request is recorded; message boxes get the
    // configured button, the lost-connection dialog is recorded and handed
    // to m_onConnectDialog (nothing there: Cancel), other modal dialogs to
    // m_onModal.
    QList<UtDialogRequest> m_requests;
    QList<Face> m_faces;
    QMessageBox::StandardButton m_button = QMessageBox::Ok;
    // Called while the dialog is showing and before answer() returns. It chooses by clicking one
    // of the dialog's buttons.
    std::function<void(FDlgConnect *)> m_onConnectDialog;
    std::function<void(QDialog *)> m_onModal;
    // Works for one box only: answer() takes it out before calling it.
    std::function<void(const UtDialogRequest &)> m_onMessage;

    // Stands in for the user. It runs inside the call that opened the dialog or box, so a handler
    // that drops the connection here does so while that dialog still counts as showing.
    UtDialogAnswer answer(const UtDialogRequest &request)
    {
        // Recorded before any handler runs, so requests that a handler causes come later in the
        // list than the one that called it.
        m_requests << request;
        UtDialogAnswer a;
        if (request.kind == UtDialogRequest::Modal) {
            if (auto *dialog = qobject_cast<FDlgConnect *>(request.dialog)) {
                // Taken before the handler gets the dialog, so the face shows what was offered and
                // not what the test typed in or what a click changed.
                m_faces << faceOf(dialog);
                if (m_onConnectDialog)
                    m_onConnectDialog(dialog);
            } else if (m_onModal) {
                m_onModal(request.dialog);
            }
            // Returned even after a handler has clicked a button. The effect of a choice comes
            // from the click itself: reconnectDropsThePendingChanges() counts one reconnect
            // although the result here is Rejected.
            a.result = QDialog::Rejected;
            return a;
        }
        if (request.kind == UtDialogRequest::Message && m_onMessage) {
            // Emptied before the call, so a second box opened from within the handler does not
            // start it again. The local copy also keeps the function alive while it runs.
            auto onMessage = std::exchange(m_onMessage, {});
            onMessage(request);
        }
        // A configured button that the box does not have falls back to Ok. With m_button set to
        // No, for example, a box offering only Ok is still answered.
        a.button = request.buttons.testFlag(m_button) ? m_button : QMessageBox::Ok;
        return a;
    }

    // Keeps the order of the requests, so first() is the earliest match. NoIcon means that the
    // icon does not matter, so boxes without an icon can't be asked for separately.
    QList<UtDialogRequest> requestsOf(UtDialogRequest::Kind kind, QMessageBox::Icon icon = QMessageBox::NoIcon) const
    {
        QList<UtDialogRequest> found;
        for (const UtDialogRequest &r : m_requests) {
            if (r.kind == kind && (icon == QMessageBox::NoIcon || r.icon == icon))
                found << r;
        }
        return found;
    }

    void saveLogin(const QString &host, const QString &user, const QString &password)
    {
        UtKontainer *k = kont();
        k->save(QLatin1String(utKontHost), host);
        k->save(QLatin1String(utKontPort), int(m_server->port()));
        k->save(QLatin1String(utKontUser), user);
        k->save(QLatin1String(utKontPassword), password);
    }

    // The connection from the stored values, not yet reporting to anyone.
    void makeConnection()
    {
        UtKontainer *k = kont();
        m_conn = std::make_unique<DBConn>(k->loadString(QLatin1String(utKontHost)),
                                          k->loadInt(QLatin1String(utKontPort)),
                                          k->loadString(QLatin1String(utKontUser)),
                                          k->loadString(QLatin1String(utKontPassword)));
        // The connection stays owned by m_conn: cleanup() deletes it there and then removes this
        // entry.
        kont()->saveObject<DBConn>(QLatin1String(utKontDBConn), m_conn.get());
    }

    // The main and the central window as the start-up builds them; from
    // here on the connection reports to the main window, and the look after
    // each report is recorded.
    void buildWindows()
    {
        m_main = std::make_unique<StandInMainWindow>();
        kont()->saveObject<FMainWindowEx>(QLatin1String(utKontFMainWnd), m_main.get());
        m_window = new TestProductWindow(m_main.get());
        kont()->saveObject<FWindow>(QLatin1String(utKontFWindow), m_window.data());
        m_window->init();
        m_main->setCentralWidget(m_window);
        m_main->show();
        m_main->slotInfoLoaded();
        QCoreApplication::processEvents(); // reports made before the windows existed
        connect(m_conn.get(), &DBConn::signalStateChanged, m_main.get(),
                &FMainWindowEx::slotConnectionStateChanged);
        // Slots run in the order in which they were connected, so this has to stay behind the main
        // window's connection. Otherwise recordLook() would read the widgets as they were before
        // the report.
        connect(m_conn.get(), &DBConn::signalStateChanged, this, &TestLostConnection::recordLook);
    }

    void recordLook(DBConn::StateEnum state)
    {
        // A report can still arrive during the teardown, when there is no window left to read.
        if (!m_main || !m_window)
            return;
        Look look;
        look.state = state;
        look.caption = m_main->windowTitle();
        // Compared by content, so the look tells which picture the label really shows and not just
        // that it has one.
        look.connectedPicture = samePicture(m_main->cellConnection()->m_lblPixmap->pixmap(),
                                            FMainWindow::pxConnYes());
        look.connectionText = m_main->cellConnection()->text();
        look.dataText = m_main->cellLoading()->text();
        look.connecting = m_main->connectingAnimation()->isRunning();
        look.loading = m_main->loadingAnimation()->isRunning();
        look.reconnectEnabled = m_main->m_actReconnect->isEnabled();
        look.treeEnabled = m_window->mainTree()->isEnabled();
        look.barEnabled = m_window->widgetBottom()->isEnabled();
        m_looks << look;
    }

    // A connected start: the connection is up before the windows exist.
    void connectedStart()
    {
        makeConnection();
        // A failed check in a helper only leaves the helper. Callers therefore ask
        // QTest::currentTestFailed() before they go on to use the windows.
        QVERIFY(m_conn->start());
        QTRY_VERIFY_WITH_TIMEOUT(m_conn->isConnected(), 10000);
        buildWindows();
        // The connection came up before its signal was connected, so the report is handed over by
        // hand. As a direct call it does not reach recordLook() and adds nothing to m_looks.
        m_main->slotConnectionStateChanged(DBConn::Connected);
        // Waits until the start has created its two windows. Tests that later expect one more
        // creation after a reconnect would otherwise count a late one from the start.
        QTRY_COMPARE(m_window->createdIds.size(), 2);
        // Drops what the start itself may have asked, so tests count only their own dialogs and
        // boxes.
        m_requests.clear();
    }

    // connectedStart(), then, unless the name is empty, a pending new rule
    // of that name in the rules list.
    void connectedStartWith(const QString &pendingRule)
    {
        connectedStart();
        if (QTest::currentTestFailed() || pendingRule.isEmpty())
            return;
        TestListForm *list = showRules();
        QVERIFY(list);
        list->addRow(pendingRule, QStringLiteral("pending"));
    }

    FMainTree *tree() const { return m_window->mainTree(); }

    // Succeeds when the current window has changed, not when the new one has loaded. If the window
    // stays the same, the wait runs out after 3 seconds and the result is false.
    bool selectAndWait(int id)
    {
        FMainTreeItem *item = tree()->findTreeItem(id);
        if (!item)
            return false;
        // Remembered before the selection, because the switch may already happen inside
        // setCurrentItem().
        QWidget *old = m_window->currentWnd();
        tree()->setCurrentItem(item);
        return QTest::qWaitFor([&] { return m_window->currentWnd() != old; }, 3000);
    }

    // The rules list, shown and loaded.
    TestListForm *showRules()
    {
        if (!selectAndWait(TestProductWindow::Rules))
            return nullptr;
        auto *list = qobject_cast<TestListForm *>(m_window->currentWnd());
        // The list counts as loaded once it is enabled. Without this wait a test could add its row
        // to a list that is still being filled.
        if (!list || !QTest::qWaitFor([&] { return list->isEnabled(); }, 3000))
            return nullptr;
        return list;
    }

    // The stand-in drops the connection at the next statement.
    void dropConnection()
    {
        // The word is part of the literal in the select below, so the probe is the statement that
        // meets the fault and no load of a window does.
        m_server->dropBeforeExecuting(QStringLiteral("FrameProbe"), 1);
        DBReq probe(QStringLiteral("select Name from FrameRules where Name = 'FrameProbe'"));
        // The statement fails within this call, but the main window may handle the loss later.
        // Callers therefore wait for the look or the dialog with a QTRY macro.
        QVERIFY(!m_conn->synExec(&probe));
        // The lost-connection error, which stalledServerOffersTheDialog() also checks by its text.
        QCOMPARE(m_conn->errorCode(), 101);
    }

    bool serverHolds(const QString &name)
    {
        for (const QVariantList &row : m_server->rows(QStringLiteral("FrameRules")).rows) {
            if (row.value(0).toString() == name)
                return true;
        }
        return false;
    }

    // Put into rule names by the closing tests, so that rows sent for one data row are not
    // mistaken for those of another on the shared server.
    static QString tag() { return QString::fromLatin1(QTest::currentDataTag()); }

    // Needs the connection to be up and its report to have reached the windows. With the first
    // condition alone, a test could read captions and buttons that still show the old state.
    bool waitForConnected()
    {
        return QTest::qWaitFor([&] {
            return m_conn->isConnected() && !m_looks.isEmpty() && m_looks.last().state == DBConn::Connected;
        }, 10000);
    }

private slots:
    void initTestCase()
    {
        // The closing tests close the main window, and Qt would otherwise take the last closed
        // window as the request to quit.
        QApplication::setQuitOnLastWindowClosed(false);
        // Host names are never looked up here.
        tinydb_set_resolver(&noDns);
        m_server = std::make_unique<AdminSimFixture>();
        QVERIFY(TestProductWindow::addTables(*m_server));
        QString error;
        QVERIFY2(m_server->start(&error), qPrintable(error));
        trustStandIn(m_server->certificatePath());
        // The hook calls into this object, so cleanupTestCase() has to take it out again.
        UtDialogs::setHook([this](const UtDialogRequest &request) { return answer(request); });
        UtDebugObject::s_instance->setForward(true);
        // The handle is kept because a lambda has no slot name by which it could be disconnected
        // later.
        m_logConnection = connect(UtDebugObject::s_instance, &UtDebugObject::signalDebugMessage, this,
                                  [this](int, UtDebugObject::MessageType, const QString &text,
                                         const QDateTime &) { m_log << text; });
        // The process's first Disconnected report only sets up the look;
        // every later one is a loss.
        kont()->save(QLatin1String(utKontCaption), QStringLiteral("Console"));
        FMainWindowEx first;
        first.slotConnectionStateChanged(DBConn::Disconnected);
    }

    // Undoes what initTestCase() set outside this object: the log connection, the dialog hook and
    // the resolver. The server goes last.
    void cleanupTestCase()
    {
        disconnect(m_logConnection);
        UtDialogs::setHook({});
        tinydb_set_resolver(nullptr);
        m_server.reset();
    }

    // Puts back the defaults before each test: Ok for boxes, Cancel for the lost-connection
    // dialog, no faults on the server and the administrator's login in the container.
    void init()
    {
        m_server->clearFaults();
        m_requests.clear();
        m_faces.clear();
        m_looks.clear();
        m_log.clear();
        m_button = QMessageBox::Ok;
        m_onConnectDialog = {};
        m_onModal = {};
        m_onMessage = {};
        kont()->save(QLatin1String(utKontCaption), QStringLiteral("Console"));
        // Needed for every test, since some replace the stored login and startWithoutHandOver()
        // even leaves a wrong password behind.
        saveLogin(m_server->host(), QLatin1String(AdminSimFixture::adminUser), m_server->adminPassword());
    }

    // The order matters: first the windows, which react to the connection, then the connection
    // itself. The container entries are removed so that the next test can't find objects of this
    // one.
    void cleanup()
    {
        // The handlers capture local variables of the test by reference, and those are gone by
        // now. A dialog opened during the teardown must not reach them.
        m_onConnectDialog = {};
        m_main.reset();
        kont()->remove(QLatin1String(utKontFWindow));
        kont()->remove(QLatin1String(utKontFMainWnd));
        // Null when a test failed before it made a connection.
        if (m_conn)
            m_conn->stop();
        m_conn.reset();
        kont()->remove(QLatin1String(utKontDBConn));
        // A dialog still counted as showing would make the next test's loss look like one behind
        // an open dialog.
        QVERIFY(!UtDialogs::isShowing());
    }

    // ---- The look in each state ----

    void stateTable()
    {
        // Goes through Busy, Connected, Disconnected and Connecting in one run, so each step
        // starts from the state the previous one left.
        connectedStart();
        QVERIFY(!QTest::currentTestFailed());
        const QString hostPort = QStringLiteral("127.0.0.1:%1").arg(m_server->port());

        // Busy while a window loads: the loading animation.
        m_looks.clear();
        // Keeps the load running long enough to be noticed. Without the delay, Busy and the
        // following Connected could both arrive between two polls, and last() might never be seen
        // as Busy.
        m_server->delayOn(QStringLiteral("FrameRules"), 400, 1);
        tree()->setCurrentItem(tree()->findTreeItem(TestProductWindow::Rules));
        QTRY_VERIFY_WITH_TIMEOUT(!m_looks.isEmpty() && m_looks.last().state == DBConn::Busy, 3000);
        {
            const Look busy = m_looks.last();
            QCOMPARE(busy.caption, QStringLiteral("127.0.0.1 - Console"));
            QVERIFY(busy.loading);
            QVERIFY(!busy.reconnectEnabled);
        }
        // Connected again when the worker is idle.
        QTRY_VERIFY_WITH_TIMEOUT(m_looks.last().state == DBConn::Connected, 3000);
        {
            const Look connected = m_looks.last();
            QCOMPARE(connected.caption, QStringLiteral("127.0.0.1 - Console"));
            QVERIFY(connected.connectedPicture);
            QCOMPARE(connected.connectionText, hostPort);
            QCOMPARE(connected.dataText, QStringLiteral("Ready"));
            QVERIFY(!connected.loading);
            QVERIFY(!connected.reconnectEnabled);
            QVERIFY(connected.treeEnabled);
            QVERIFY(connected.barEnabled);
        }
        // Waits for the finished list before the connection drops. The later check that the window
        // is disabled would otherwise also pass for a list that is still loading.
        QTRY_VERIFY(qobject_cast<TestListForm *>(m_window->currentWnd()));
        QTRY_VERIFY(m_window->currentWnd()->isEnabled());

        // The connection drops: the disconnected look, the dialog (Cancel).
        m_looks.clear();
        // No handler is set here, so answer() leaves the dialog with Cancel and the window stays
        // in its disconnected look.
        dropConnection();
        QTRY_VERIFY(!m_looks.isEmpty() && m_looks.last().state == DBConn::Disconnected);
        {
            const Look lost = m_looks.last();
            QCOMPARE(lost.caption, QStringLiteral("Not connected - Console"));
            QVERIFY(!lost.connectedPicture);
            // A Look only tells whether the connected picture is shown. The other picture is read
            // from the live label, which is still in the disconnected state because nothing has
            // restarted the connection.
            QVERIFY(samePicture(m_main->cellConnection()->m_lblPixmap->pixmap(), FMainWindow::pxConnNo()));
            // Host and port stay readable during the loss; the caption and the picture are what
            // show it.
            QCOMPARE(lost.connectionText, hostPort);
            QCOMPARE(lost.dataText, QStringLiteral("Not Connected"));
            QVERIFY(lost.reconnectEnabled);
            QVERIFY(!lost.treeEnabled);
            QVERIFY(!lost.barEnabled);
            QVERIFY(!m_window->currentWnd()->isEnabled());
        }
        QCOMPARE(m_faces.size(), 1);

        // The Reconnect command: connecting, then connected.
        m_looks.clear();
        m_main->m_actReconnect->trigger();
        QVERIFY(waitForConnected());
        // The list was cleared right before the command, so the first entry is the report made by
        // the restart itself.
        QCOMPARE(m_looks.first().state, int(DBConn::Connecting));
        {
            const Look connecting = m_looks.first();
            QCOMPARE(connecting.caption, QStringLiteral("Not connected - Console"));
            QVERIFY(connecting.connecting);
            QCOMPARE(connecting.dataText, QStringLiteral("Connecting..."));
            QVERIFY(!connecting.reconnectEnabled);
            QVERIFY(!connecting.treeEnabled);
        }
        {
            const Look back = m_looks.last();
            QCOMPARE(back.caption, QStringLiteral("127.0.0.1 - Console"));
            QVERIFY(back.connectedPicture);
            QCOMPARE(back.dataText, QStringLiteral("Ready"));
            QVERIFY(!back.connecting);
            QVERIFY(!back.reconnectEnabled);
            QVERIFY(back.treeEnabled);
            QVERIFY(back.barEnabled);
        }
        // Still the one dialog from the loss: with nothing pending the command reconnects without
        // asking.
        QCOMPARE(m_faces.size(), 1);
        // A handled loss switches the offer off, and a successful login switches it on again for
        // the next loss.
        QVERIFY(m_main->dialogOnLoss());
    }

    void readOnlyLoginShowsReadOnlyUser()
    {
        // Replaces the login stored by init(). It has to come before connectedStart(), which makes
        // the connection from the stored values.
        saveLogin(m_server->host(), QLatin1String(AdminSimFixture::readOnlyUser), m_server->readOnlyPassword());
        connectedStart();
        QVERIFY(!QTest::currentTestFailed());
        // The trailing space is part of the shown text.
        QCOMPARE(m_main->cellUser()->text(), QStringLiteral("ReadOnly (read only) "));
        QVERIFY(samePicture(m_main->cellUser()->m_lblPixmap->pixmap(), FMainWindow::pxUserReadOnly()));
    }

    // ---- The dialog's faces ----

    void lossOffersTheDialogOnce_data()
    {
        QTest::addColumn<bool>("pending");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("nothing pending") << false << QStringList{"Reconnect", "Cancel"};
        QTest::newRow("changes pending") << true << QStringList{"Apply && Reconnect", "Reconnect", "Cancel"};
    }
    void lossOffersTheDialogOnce()
    {
        QFETCH(bool, pending);
        QFETCH(QStringList, buttons);
        // An empty name leaves the controller without changes, so both rows run through the same
        // start.
        connectedStartWith(pending ? QStringLiteral("offered") : QString());
        QVERIFY(!QTest::currentTestFailed());
        // Turns null when the dialog is deleted, which is how the test proves that none is left
        // behind.
        QPointer<FDlgConnect> shown;
        // A failed check in here only leaves the lambda. The test is marked as failed, but the
        // lines after dropConnection() still run.
        m_onConnectDialog = [&](FDlgConnect *dialog) {
            shown = dialog;
            // The dialog is modal and shown while it is asked.
            QVERIFY(dialog->isModal());
            QVERIFY(dialog->isVisible());
            QCOMPARE(dialog->objectName(), QStringLiteral("FDlgConnect"));
            QCOMPARE(dialog->parentWidget(), m_main.get());
            const Qt::WindowFlags flags = dialog->windowFlags();
            QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
            QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
            QVERIFY(dialog->isEnabled());
            // "&&" is one shown ampersand and no mnemonic.
            QVERIFY(QKeySequence::mnemonic(dialog->m_btnOk->text()).isEmpty());
        };
        dropConnection();
        QTRY_COMPARE(m_faces.size(), 1);
        QVERIFY(shown.isNull()); // deleted after its run
        const Face face = m_faces.first();
        QCOMPARE(face.caption, QStringLiteral("Connection failed"));
        QCOMPARE(face.buttons, buttons);
        QVERIFY(!face.fields);
        QVERIFY(face.error);
        // The dialog shows the connection's own error text without adding to it.
        QCOMPARE(face.errorText, m_conn->errorText());
        QVERIFY(!face.errorText.isEmpty());
        // Cancel: still down, the Reconnect command enabled, no second offer.
        QVERIFY(!m_conn->isConnected());
        QVERIFY(m_main->m_actReconnect->isEnabled());
        QVERIFY(!m_main->dialogOnLoss());
        QCOMPARE(m_main->reconnects, 0);
        // Cancel must not cost the user anything: in the pending row the controller still holds
        // the change.
        QCOMPARE(m_conn->ctrl()->isEmpty(), !pending);
        // Repeats the report by hand. As dialogOnLoss() is false by now, no second face may
        // appear.
        m_main->slotConnectionStateChanged(DBConn::Disconnected);
        QCOMPARE(m_faces.size(), 1);
        QVERIFY(requestsOf(UtDialogRequest::Message).isEmpty());
        m_conn->ctrl()->clear();
    }

    // Without hand-over nothing is known: the first failing attempt asks
    // for host, user name and password; OK connects with them.
    void startWithoutHandOver_data()
    {
        QTest::addColumn<bool>("rightPassword");
        QTest::newRow("right password") << true;
        QTest::newRow("wrong password") << false;
    }
    void startWithoutHandOver()
    {
        QFETCH(bool, rightPassword);
        // Only the port is usable after this, so the first attempt has to fail and the dialog has
        // to ask for the rest.
        saveLogin(QString(), QString(), QString());
        makeConnection();
        // The windows come before start(), the reverse of connectedStart(), because here the first
        // failure has to reach the main window.
        buildWindows();
        // Built from the right password, so it can't be equal to it by chance.
        const QString password = rightPassword ? m_server->adminPassword()
                                               : QStringLiteral("wrong-%1").arg(m_server->adminPassword());
        m_onConnectDialog = [&](FDlgConnect *dialog) {
            QVERIFY(dialog->m_edHost->isEnabled());
            dialog->m_edHost->setText(m_server->host());
            dialog->m_edUser->setText(QLatin1String(AdminSimFixture::adminUser));
            dialog->m_edPassword->setText(password);
            // Stores the entered values and restarts the connection within the click. That is why
            // the counter and the container can be checked as soon as the face is there.
            dialog->m_btnOk->click();
        };
        QVERIFY(m_conn->start());
        QTRY_COMPARE_WITH_TIMEOUT(m_faces.size(), 1, 10000);
        const Face face = m_faces.first();
        QCOMPARE(face.caption, QStringLiteral("Reconnect"));
        QCOMPARE(face.buttons, (QStringList{"OK", "Cancel"}));
        QVERIFY(face.fields);
        QVERIFY(face.hostEnabled);
        // Empty although the handler enters a host, because the face was taken before the handler
        // ran.
        QCOMPARE(face.host, QString());
        QCOMPARE(face.user, QString());
        QVERIFY(face.passwordHidden);
        QVERIFY(face.error);
        QCOMPARE(m_main->reconnects, 1);
        // The entered values are the stored ones (in memory only).
        QCOMPARE(kont()->loadString(QLatin1String(utKontHost)), m_server->host());
        QCOMPARE(kont()->loadString(QLatin1String(utKontUser)), QLatin1String(AdminSimFixture::adminUser));
        QCOMPARE(kont()->loadString(QLatin1String(utKontPassword)), password);
        QCOMPARE(m_main->cellUser()->text(), QLatin1String(AdminSimFixture::adminUser));

        if (rightPassword) {
            QVERIFY(waitForConnected());
            QCOMPARE(m_main->windowTitle(), QStringLiteral("127.0.0.1 - Console"));
            QVERIFY(!m_main->isReconnecting());
            QVERIFY(requestsOf(UtDialogRequest::Message).isEmpty());
            // The last entry is the attempt made with the values from the dialog.
            QCOMPARE(QString::fromStdString(m_server->server()->logins().back().user),
                     QLatin1String(AdminSimFixture::adminUser));
            QVERIFY(m_server->server()->logins().back().accepted);
        } else {
            // The second failure: the reason, no second dialog.
            QTRY_COMPARE_WITH_TIMEOUT(requestsOf(UtDialogRequest::Message).size(), 1, 10000);
            const UtDialogRequest box = requestsOf(UtDialogRequest::Message).first();
            QCOMPARE(box.icon, QMessageBox::Critical);
            QCOMPARE(box.caption, QStringLiteral("Console"));
            // The box gets its reason in escaped form behind a fixed prefix. The box in
            // lossWhileAModalDialogIsOpen() has the same kind of text without the prefix.
            QCOMPARE(box.text, QStringLiteral("Connection failed: ") + UtDialogs::escape(m_conn->errorText()));
            QVERIFY(m_main->m_actReconnect->isEnabled());
            QCOMPARE(m_faces.size(), 1);
            QVERIFY(!m_server->server()->logins().back().accepted);
        }
        // The password never reached a log or a box.
        for (const QString &line : std::as_const(m_log))
            QVERIFY2(!line.contains(password), qPrintable(line));
        // The password is the one typed into the dialog, so in the second row the wrong one is
        // searched for.
        for (const UtDialogRequest &r : std::as_const(m_requests))
            QVERIFY(!r.text.contains(password));
    }

    // ---- A server that stops answering ----

    void stalledServerOffersTheDialog_data()
    {
        QTest::addColumn<bool>("partWay");
        QTest::addColumn<bool>("pending");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("never answers") << false << false << QStringList{"Reconnect", "Cancel"};
        QTest::newRow("stops part-way") << true << false << QStringList{"Reconnect", "Cancel"};
        QTest::newRow("never answers, changes pending")
            << false << true << QStringList{"Apply && Reconnect", "Reconnect", "Cancel"};
    }
    // With the connection left open the console waits for the statement
    // deadline, not for ever: the waiting select fails with the
    // lost-connection error and the dialog is offered as for a closed
    // connection, with the pending changes still there.
    void stalledServerOffersTheDialog()
    {
        QFETCH(bool, partWay);
        QFETCH(bool, pending);
        QFETCH(QStringList, buttons);
        // Done before the time limit is shortened, so the loads of the start still run under the
        // usual one.
        connectedStartWith(pending ? QStringLiteral("waiting") : QString());
        QVERIFY(!QTest::currentTestFailed());
        tinydb_set_statement_idle_timeout(1000);
        // The limit is set for the library and not for m_conn, so it would outlast the test. The
        // guard resets it on every way out, also when a failed check returns early.
        const auto restore = qScopeGuard([] { tinydb_set_statement_idle_timeout(0); });
        if (partWay)
            m_server->stallReplyPartWay(QStringLiteral("FrameProbe"), 1);
        else
            m_server->neverAnswer(QStringLiteral("FrameProbe"), 1);
        QElapsedTimer clock;
        clock.start();
        DBReq probe(QStringLiteral("select Name from FrameRules where Name = 'FrameProbe'"));
        QVERIFY(!m_conn->synExec(&probe));
        // With a limit of 1000 ms, less than 2000 ms shows that the wait ran once and was not
        // followed by a second full one.
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(probe.errorCode(), 101);
        QCOMPARE(probe.errorText(), QStringLiteral("Connection to the server has been lost."));
        QTRY_COMPARE(m_faces.size(), 1);
        const Face face = m_faces.first();
        QCOMPARE(face.caption, QStringLiteral("Connection failed"));
        QCOMPARE(face.buttons, buttons);
        QCOMPARE(face.errorText, probe.errorText());
        QVERIFY(!m_conn->isConnected());
        QVERIFY(m_main->m_actReconnect->isEnabled());
        // The failed select must not touch the pending change, which the dialog still offers to
        // apply.
        QCOMPARE(m_conn->ctrl()->isEmpty(), !pending);
        m_conn->ctrl()->clear();
    }

    // An apply whose statement the server accepts and never answers ends
    // like one cut off by a closed connection: the statement is held back
    // for the re-send, nothing stays pending, the dialog is offered.
    void stalledApplyHoldsItsStatementBack()
    {
        connectedStart();
        QVERIFY(!QTest::currentTestFailed());
        TestListForm *list = showRules();
        QVERIFY(list);
        list->addRow(QStringLiteral("stalled"), QStringLiteral("held back"));
        tinydb_set_statement_idle_timeout(1000);
        const auto restore = qScopeGuard([] { tinydb_set_statement_idle_timeout(0); });
        // Armed after the list has loaded and matched by the start of the insert that the new row
        // produces, so the apply is what gets stuck.
        m_server->neverAnswer(QStringLiteral("insert FrameRules"), 1);
        // Has to be in place before callApply(), since the loss may be handled while the apply is
        // still running.
        m_onConnectDialog = [&](FDlgConnect *dialog) { dialog->m_btnReconnect->click(); };
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!m_window->callApply());
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
        QTRY_COMPARE(m_faces.size(), 1);
        DBCtrl *ctrl = m_conn->ctrl();
        // The statement has moved from the pending changes to the held-back ones. It must not be
        // in both, or it would be sent twice.
        QVERIFY(ctrl->isEmpty());
        QCOMPARE(ctrl->undoCommands().size(), 1);
        QVERIFY(ctrl->undoCommands().first().contains(QStringLiteral("stalled")));
        // Reconnected, the held-back statement goes out once.
        QVERIFY(waitForConnected());
        // The re-send belongs to the new login, so the row is waited for and not expected at once.
        QTRY_VERIFY(serverHolds(QStringLiteral("stalled")));
        QVERIFY(ctrl->undoCommands().isEmpty());
    }

    // A write to a connection the server has closed raises SIGPIPE, whose
    // default action ends the process. The server closes on the header of
    // a statement far over its limit while the client is still sending it:
    // the console stays and offers the dialog.
    void writeToAClosedConnectionKeepsTheConsole()
    {
        connectedStart();
        QVERIFY(!QTest::currentTestFailed());
        struct sigaction old{};
        struct sigaction byDefault{};
        // Set explicitly because the process may have started with the signal ignored. The test
        // would then pass without showing that the program copes with it.
        byDefault.sa_handler = SIG_DFL;
        sigemptyset(&byDefault.sa_mask);
        QCOMPARE(::sigaction(SIGPIPE, &byDefault, &old), 0);
        // Puts the former action back even if a check below returns early.
        const auto restore = qScopeGuard([&] { ::sigaction(SIGPIPE, &old, nullptr); });
        QVERIFY(showRules());
        DBCtrl *ctrl = m_conn->ctrl();
        // 12 * 1024 * 1024 gives a literal of 12,582,912 characters, too much to be handed over in
        // one go, so the client is still writing when the server closes.
        const QString big = QStringLiteral("insert FrameRules set Name = 'big', Description = '%1'")
                                .arg(QString(12 * 1024 * 1024, u'x'));
        // Two statements in one apply: the small one is carried out, and the big one breaks the
        // connection. This shows that the split between done and held back is right.
        ctrl->setStatements(4711, {QStringLiteral("insert FrameRules set Name = 'before'"), big});
        QVERIFY(!m_window->callApply());
        QCOMPARE(ctrl->errorCode(), 101);
        // The send itself failed on the closed connection.
        QVERIFY2(m_conn->lastSysError() == EPIPE || m_conn->lastSysError() == ECONNRESET,
                 qPrintable(QString::number(m_conn->lastSysError())));
        QTRY_COMPARE(m_faces.size(), 1);
        QVERIFY(!m_conn->isConnected());
        QVERIFY(serverHolds(QStringLiteral("before")));
        // Only the statement that failed is held back. Holding back the first one too would insert
        // its row a second time on the next login.
        QCOMPARE(ctrl->undoCommands(), QStringList{big});
        ctrl->clearUndoCommands();
    }

    // ---- Keeping or dropping pending changes ----

    void applyAndReconnectSendsThePendingChanges()
    {
        connectedStart();
        QVERIFY(!QTest::currentTestFailed());
        TestListForm *list = showRules();
        QVERIFY(list);
        list->addRow(QStringLiteral("kept"), QStringLiteral("sent after the login"));
        QStringList heldBack;
        m_onConnectDialog = [&](FDlgConnect *dialog) {
            dialog->m_btnOk->click();
            // Copied right after the click, because the login that follows sends the statements
            // and empties the list.
            heldBack = m_conn->ctrl()->undoCommands();
        };
        // The number before the loss, against which the rebuilt section is counted as one more.
        const int created = m_window->createdIds.size();
        dropConnection();
        QTRY_COMPARE(m_faces.size(), 1);
        QCOMPARE(heldBack.size(), 1);
        QVERIFY(heldBack.first().contains("kept"));
        QVERIFY(m_conn->ctrl()->isEmpty());
        // Checked before waiting for the login: until then the change exists only in the held-back
        // list.
        QVERIFY(!serverHolds(QStringLiteral("kept")));

        QVERIFY(waitForConnected());
        // Checked without waiting, so the statements have to be sent before Connected is reported.
        // A section rebuilt on that report then already reads the new row.
        QVERIFY(serverHolds(QStringLiteral("kept")));
        QVERIFY(m_conn->ctrl()->undoCommands().isEmpty());
        // The section is built again and shows the sent row.
        QTRY_COMPARE_WITH_TIMEOUT(m_window->createdIds.size(), created + 1, 3000);
        QCOMPARE(m_window->createdIds.last(), int(TestProductWindow::Rules));
        // The section has been replaced, so the list is fetched again. The old pointer must not be
        // used after the reconnect.
        auto *rebuilt = qobject_cast<TestListForm *>(m_window->currentWnd());
        QVERIFY(rebuilt);
        QTRY_VERIFY(rebuilt->shownNames().contains(QStringLiteral("kept")));
        QVERIFY(requestsOf(UtDialogRequest::Message).isEmpty());
        // The held-back statements were logged.
        QVERIFY(std::any_of(m_log.cbegin(), m_log.cend(),
                            [](const QString &l) { return l.startsWith("{1} ") && l.contains("kept"); }));
    }

    void reconnectDropsThePendingChanges()
    {
        connectedStart();
        QVERIFY(!QTest::currentTestFailed());
        TestListForm *list = showRules();
        QVERIFY(list);
        list->addRow(QStringLiteral("dropped"), QStringLiteral("never sent"));
        QStringList shownAfterReset;
        m_onConnectDialog = [&](FDlgConnect *dialog) {
            dialog->m_btnReconnect->click();
            // Read inside the handler, while this list still exists; the login afterwards replaces
            // it.
            shownAfterReset = list->shownNames();
        };
        const int created = m_window->createdIds.size();
        dropConnection();
        QTRY_COMPARE(m_faces.size(), 1);
        QVERIFY(!shownAfterReset.contains(QStringLiteral("dropped")));
        // Here both the pending and the held-back statements are gone. This is the difference from
        // Apply && Reconnect, which moves the first into the second.
        QVERIFY(m_conn->ctrl()->isEmpty());
        QVERIFY(m_conn->ctrl()->undoCommands().isEmpty());
        QCOMPARE(m_main->reconnects, 1);
        QVERIFY(waitForConnected());
        QTRY_COMPARE_WITH_TIMEOUT(m_window->createdIds.size(), created + 1, 3000);
        auto *rebuilt = qobject_cast<TestListForm *>(m_window->currentWnd());
        QVERIFY(rebuilt);
        // Waits for the load to finish, because a list that is still empty would lack the dropped
        // row in any case and prove nothing.
        QTRY_VERIFY(rebuilt->isEnabled());
        QVERIFY(!rebuilt->shownNames().contains(QStringLiteral("dropped")));
        QVERIFY(!serverHolds(QStringLiteral("dropped")));
    }

    // ---- Losses while something else is showing ----

    void lossWhileAModalDialogIsOpen()
    {
        connectedStart();
        QVERIFY(!QTest::currentTestFailed());
        m_onModal = [&](QDialog *) {
            dropConnection();
            // The switched-off offer is the sign that the loss has been handled. Waiting for it
            // here makes sure this happens while the modal dialog is still open.
            QTRY_VERIFY(!m_main->dialogOnLoss());
        };
        QDialog dialog(m_main.get());
        dialog.setModal(true);
        // Runs through the hook, so answer() calls m_onModal, and the loss falls inside this call.
        UtDialogs::exec(&dialog);
        const QList<UtDialogRequest> boxes = requestsOf(UtDialogRequest::Message);
        // A single box takes the place of the lost-connection dialog, which may not be stacked on
        // another modal one.
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().icon, QMessageBox::Critical);
        QCOMPARE(boxes.first().caption, QStringLiteral("Console"));
        QCOMPARE(boxes.first().text, UtDialogs::escape(m_conn->errorText()));
        QVERIFY(m_faces.isEmpty());
        QVERIFY(m_main->m_actReconnect->isEnabled());
        QCOMPARE(m_main->reconnects, 0);
    }

    void lossWhileABoxIsShowing()
    {
        connectedStart();
        QVERIFY(!QTest::currentTestFailed());
        // Runs inside the information box below, so the connection is lost while that box counts
        // as showing.
        m_onMessage = [&](const UtDialogRequest &) {
            dropConnection();
            QTRY_VERIFY(!m_main->dialogOnLoss());
        };
        UtDialogs::information(m_main.get(), QStringLiteral("Console"), QStringLiteral("Something."));
        // Not handled further, neither now nor when the box has closed.
        QTest::qWait(300);
        // The one request is the information box itself. The loss has added neither a box nor a
        // dialog.
        QCOMPARE(m_requests.size(), 1);
        QVERIFY(m_faces.isEmpty());
        QVERIFY(m_main->m_actReconnect->isEnabled());
        QVERIFY(!m_conn->isConnected());
        // The Reconnect command is the way back, without a dialog.
        m_main->m_actReconnect->trigger();
        QVERIFY(waitForConnected());
        QVERIFY(m_faces.isEmpty());
        QCOMPARE(m_main->reconnects, 1);
        // The login has switched the offer on again, so the next loss is not passed over.
        QVERIFY(m_main->dialogOnLoss());
    }

    // ---- The Reconnect command ----

    void reconnectCommand_data()
    {
        QTest::addColumn<bool>("pending");
        QTest::newRow("nothing pending") << false;
        QTest::newRow("changes pending") << true;
    }
    void reconnectCommand()
    {
        QFETCH(bool, pending);
        connectedStartWith(pending ? QStringLiteral("waiting") : QString());
        QVERIFY(!QTest::currentTestFailed());
        dropConnection();
        QTRY_COMPARE(m_faces.size(), 1); // offered on the loss: Cancel
        // Cleared so that the next count shows only what the command itself asks.
        m_faces.clear();
        m_main->m_actReconnect->trigger();
        if (pending) {
            // With changes pending the command asks again.
            QCOMPARE(m_faces.size(), 1);
            QCOMPARE(m_faces.first().buttons, (QStringList{"Apply && Reconnect", "Reconnect", "Cancel"}));
            // The handler is empty, so this second dialog is cancelled too and nothing restarts.
            QCOMPARE(m_main->reconnects, 0);
            QVERIFY(!m_conn->isConnected());
            m_conn->ctrl()->clear();
        } else {
            QVERIFY(waitForConnected());
            QVERIFY(m_faces.isEmpty());
            QCOMPARE(m_main->reconnects, 1);
            QCOMPARE(m_main->windowTitle(), QStringLiteral("127.0.0.1 - Console"));
        }
    }

    // ---- Closing the program ----

    void closeWithPendingChanges_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("applyFails");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("sent");
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << false << false << false;
        // No closes the window but leaves the change in the controller. The column sent is
        // therefore also the expected value for an empty controller.
        QTest::newRow("no") << int(QMessageBox::No) << false << true << false;
        QTest::newRow("yes") << int(QMessageBox::Yes) << false << true << true;
        // A refused insert has to keep the window open, or the change would be lost with it.
        QTest::newRow("yes, apply fails") << int(QMessageBox::Yes) << true << false << false;
    }
    void closeWithPendingChanges()
    {
        QFETCH(int, answer);
        QFETCH(bool, applyFails);
        QFETCH(bool, closes);
        QFETCH(bool, sent);
        connectedStart();
        QVERIFY(!QTest::currentTestFailed());
        TestListForm *list = showRules();
        QVERIFY(list);
        const QString name = QStringLiteral("close-%1").arg(tag());
        list->addRow(name, QStringLiteral("on close"));
        if (applyFails)
            m_server->failOn(QStringLiteral("insert FrameRules"), 400, 0, 1);
        m_button = QMessageBox::StandardButton(answer);
        m_requests.clear();
        // close() returns whether the window accepted it, so false means that it stayed open.
        QCOMPARE(m_main->close(), closes);
        QCOMPARE(m_main->isVisible(), !closes);
        // The question is the first request; a failing apply may add further boxes behind it.
        const UtDialogRequest question = m_requests.first();
        QCOMPARE(question.icon, QMessageBox::Warning);
        QVERIFY(question.text.contains("on this view"));
        QCOMPARE(serverHolds(name), sent);
        // Only a successful apply empties the controller.
        QCOMPARE(m_conn->ctrl()->isEmpty(), sent);
        m_conn->ctrl()->clear();
    }

    void closeWithHeldBackStatements_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("resendFails");
        QTest::addColumn<bool>("closes");
        QTest::newRow("yes") << true << int(QMessageBox::Yes) << false << true;
        QTest::newRow("yes, re-send fails") << true << int(QMessageBox::Yes) << true << false;
        // This close is refused, but the test goes on to reconnect and then closes a second time.
        QTest::newRow("yes while disconnected") << false << int(QMessageBox::Yes) << false << false;
        QTest::newRow("no") << true << int(QMessageBox::No) << false << true;
        QTest::newRow("no while disconnected") << false << int(QMessageBox::No) << false << true;
        QTest::newRow("cancel") << true << int(QMessageBox::Cancel) << false << false;
    }
    void closeWithHeldBackStatements()
    {
        QFETCH(bool, connected);
        QFETCH(int, answer);
        QFETCH(bool, resendFails);
        QFETCH(bool, closes);
        connectedStart();
        QVERIFY(!QTest::currentTestFailed());
        // Spaces become hyphens, so the row "yes, re-send fails" gives the name
        // held-yes,-re-send-fails.
        const QString name = QStringLiteral("held-%1").arg(tag()).replace(' ', '-');
        const QString statement =
            QStringLiteral("insert FrameRules set Name = '%1', Description = 'NUL:secret-%2'")
                .arg(name)
                .arg(tag());
        DBCtrl *ctrl = m_conn->ctrl();
        if (connected) {
            // Puts the statement straight into the held-back list, which needs no loss, so the
            // connection stays up for the re-send.
            ctrl->addUndoCommands(0, {statement});
        } else {
            // An apply cut off by the lost connection holds its statement back.
            TestListForm *list = showRules();
            QVERIFY(list);
            list->addRow(name, QStringLiteral("NUL:secret-%1").arg(tag()));
            // Cuts the connection before the insert is carried out, so the row is not on the
            // server and the statement is held back.
            m_server->dropBeforeExecuting(QStringLiteral("insert FrameRules"), 1);
            QVERIFY(!m_window->callApply());
            QTRY_COMPARE(m_faces.size(), 1); // offered on the loss: Cancel
            QVERIFY(ctrl->isEmpty());
            QCOMPARE(ctrl->undoCommands().size(), 1);
        }
        if (resendFails)
            m_server->failOn(QStringLiteral("insert FrameRules"), 400, 0, 1);
        // While disconnected, Yes keeps them for the login the dialog offers.
        m_onConnectDialog = [&](FDlgConnect *dialog) { dialog->m_btnOk->click(); };
        // From here on the answers and records are set up for the close alone; the loss above was
        // still answered with Cancel.
        m_button = QMessageBox::StandardButton(answer);
        m_requests.clear();
        m_faces.clear();
        m_log.clear();

        QCOMPARE(m_main->close(), closes);
        QCOMPARE(m_main->isVisible(), !closes);
        const QList<UtDialogRequest> boxes = requestsOf(UtDialogRequest::Message);
        QVERIFY(!boxes.isEmpty());
        QCOMPARE(boxes.first().icon, QMessageBox::Warning);
        QVERIFY(boxes.first().text.contains("on this view"));
        const QString secret = QStringLiteral("secret-%1").arg(tag());

        switch (answer) {
        case QMessageBox::Yes:
            if (!connected) {
                // Refused; the dialog reconnects and the login sends them.
                QCOMPARE(m_faces.size(), 1);
                // Held-back statements are not pending changes, so the dialog does not offer to
                // apply anything.
                QCOMPARE(m_faces.first().buttons, (QStringList{"Reconnect", "Cancel"}));
                QVERIFY(waitForConnected());
                QVERIFY(serverHolds(name));
                QVERIFY(ctrl->undoCommands().isEmpty());
                // Now nothing holds the close.
                m_requests.clear();
                // The login has emptied the held-back list, so this close goes through without a
                // question.
                QVERIFY(m_main->close());
                QVERIFY(m_requests.isEmpty());
            } else if (resendFails) {
                // The question and then the reason for the failure; the statement stays held back
                // for another try.
                QCOMPARE(boxes.size(), 2);
                QCOMPARE(boxes.at(1).icon, QMessageBox::Warning);
                QCOMPARE(boxes.at(1).text, UtDialogs::escape(ctrl->errorText()));
                QCOMPARE(ctrl->undoCommands().size(), 1);
                QVERIFY(!serverHolds(name));
            } else {
                QVERIFY(serverHolds(name));
                QVERIFY(ctrl->undoCommands().isEmpty());
            }
            break;
        case QMessageBox::No: {
            // Dropping the statements is only allowed with a trace: the log gets their number and
            // then each one.
            QVERIFY(!serverHolds(name));
            QVERIFY(ctrl->undoCommands().isEmpty());
            QVERIFY(m_log.contains(QStringLiteral("1 held-back statement(s) dropped on close:")));
            // The statement is listed with its password literal masked.
            QVERIFY(std::any_of(m_log.cbegin(), m_log.cend(), [&](const QString &l) {
                // The rule's name has to stay readable, so the user can see what was dropped,
                // while the text behind NUL: is replaced by the mask.
                return l.startsWith("{1} ") && l.contains(name)
                       && l.contains(QStringLiteral("NUL:") + DBStatementMasker::maskText());
            }));
            break;
        }
        default:
            // Cancel shows the question and nothing else, and the statement is still waiting.
            QCOMPARE(boxes.size(), 1);
            QCOMPARE(ctrl->undoCommands().size(), 1);
            QVERIFY(!serverHolds(name));
            break;
        }
        // Applies to every answer, since sending, failing and dropping can each write the
        // statement to the log.
        for (const QString &line : std::as_const(m_log))
            QVERIFY2(!line.contains(secret), qPrintable(line));
        ctrl->clearUndoCommands();
    }
};

// The class has Q_OBJECT and is defined in a .cpp file, so the .moc include at the end is
// required. Without it the program would not link.
VARDO_TEST_MAIN(TestLostConnection)
} // namespace tst_lostconnection
#include "tst_lostconnection.moc"
