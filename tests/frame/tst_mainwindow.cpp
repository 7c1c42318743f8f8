// The main window: actions and menus, the status cells, the two animations
// with their wait cursors, the section window's menus, the remembered
// geometry and the connection's reports, against the in-process stand-in.

#include "TestMain.h"

#include "AdminSimFixture.h"
#include "DBConn.h"
#include "DBReq.h"
#include "FAnimation.h"
#include "FDlgConnect.h"
#include "FMainWindowEx.h"
#include "FStreamComm.h"
#include "FWidgetStatus.h"
#include "StandInTrust.h"
#include "UtDebugObject.h"
#include "UtDialogs.h"
#include "UtFilePaths.h"
#include "UtGlobals.h"
#include "UtKontainer.h"
#include "VViewMenu.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QStatusBar>

#include <cstdio>
#include <cstdlib>
#include <memory>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_mainwindow {

namespace {

// Keeps the level, type and text of each debug message that reaches it. initTestCase() connects it
// once for the whole run, and init() empties the list, so a test sees what was reported since its
// own start or its last clear().
class DebugRecorder : public QObject
{
    Q_OBJECT

public:
    struct Message
    {
        int level;
        UtDebugObject::MessageType type;
        QString text;
    };
    QList<Message> messages;

public slots:
    void slotDebug(int level, UtDebugObject::MessageType type, const QString &text, const QDateTime &)
    {
        messages.append({level, type, text});
    }
};

// Everything written to a FILE stream, through open_memstream.
class MemoryStream
{
public:
    // open_memstream updates m_buffer and m_size when the stream is flushed or closed, not at each
    // write. If it fails, m_file stays null, which the test checks through file().
    MemoryStream() { m_file = ::open_memstream(&m_buffer, &m_size); }
    ~MemoryStream()
    {
        // The stream has to be closed before the buffer is freed, because closing still flushes
        // into that buffer and may move it. With a failed open both pointers are null and free()
        // does nothing.
        if (m_file)
            std::fclose(m_file);
        std::free(m_buffer);
    }
    std::FILE *file() const { return m_file; }
    // Does not flush by itself, so bytes still waiting inside the stream are missing here. The
    // test of the "connectnew" word depends on this to show that the sender flushed.
    QByteArray written() const { return QByteArray(m_buffer, static_cast<qsizetype>(m_size)); }

private:
    std::FILE *m_file = nullptr;
    char *m_buffer = nullptr;
    size_t m_size = 0;
};

// Gives the titles in bar order with the mnemonic sign taken out, so "&View" becomes "View".
// text() returns a copy, so the action itself keeps its sign.
QStringList menuBarTitles(const QMenuBar *bar)
{
    QStringList titles;
    const QList<QAction *> entries = bar->actions();
    for (const QAction *entry : entries)
        titles.append(entry->text().remove(QLatin1Char('&')));
    return titles;
}

// Returns the real actions in menu order and counts the separators through the pointer, which must
// not be null. The count is reset on entry, so one variable can serve several calls. Hidden and
// disabled actions are listed too.
QList<QAction *> nonSeparators(const QMenu *menu, int *separators)
{
    QList<QAction *> list;
    *separators = 0;
    const QList<QAction *> actions = menu->actions();
    for (QAction *a : actions) {
        if (a->isSeparator())
            ++*separators;
        else
            list.append(a);
    }
    return list;
}

QImage imageOf(const QLabel *label)
{
    return label->pixmap().toImage();
}

// The null check comes first because two null pixmaps give two equal null images: a missing
// picture compared with a missing expected one would otherwise pass. QPixmap has no comparison of
// its own, hence the way through QImage.
bool sameImage(const QPixmap &a, const QPixmap &b)
{
    return !a.isNull() && a.toImage() == b.toImage();
}

// At most one of the two wait cursors, and the application's override
// cursor exactly while one exists.
bool cursorsConsistent(const FAnimation *animation)
{
    if (animation->hasCursorWait() && animation->hasCursorAppStart())
        return false;
    const bool any = animation->hasCursorWait() || animation->hasCursorAppStart();
    // Comparing the two truth values catches both errors: a cursor flag without an override
    // cursor, and an override cursor left behind after both flags are off.
    return any == (QGuiApplication::overrideCursor() != nullptr);
}

// The same for the two animations of one window.
bool cursorsConsistent(const FAnimation *first, const FAnimation *second)
{
    // The limit of one cursor holds per animation. One animation with a wait cursor beside another
    // with a start-up cursor still passes, and then an override cursor is expected.
    for (const FAnimation *a : {first, second}) {
        if (a->hasCursorWait() && a->hasCursorAppStart())
            return false;
    }
    const bool any = first->hasCursorWait() || first->hasCursorAppStart() || second->hasCursorWait()
        || second->hasCursorAppStart();
    return any == (QGuiApplication::overrideCursor() != nullptr);
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

    DebugRecorder m_debug;
    std::unique_ptr<AdminSimFixture> m_server;

    // Starts a connection and waits up to ten seconds until it is connected. Returns null if the
    // start fails or the time runs out, so callers check the result first. On success the
    // connection and the user name are also in kont(), where the window's code can find them.
    std::unique_ptr<DBConn> connectAs(const QString &user, const QString &password)
    {
        auto conn = std::make_unique<DBConn>(m_server->host(), m_server->port(), user, password);
        if (!conn->start())
            return {};
        QElapsedTimer t;
        t.start();
        // qWait runs the event loop during each 20 ms pause, so signals and socket events of this
        // thread are handled while waiting. A plain sleep would hold them up.
        while (!conn->isConnected() && t.elapsed() < 10000)
            QTest::qWait(20);
        if (!conn->isConnected())
            return {};
        // kont() gets the bare pointer while the unique_ptr goes to the caller, who therefore has
        // to keep the connection alive as long as window code may look it up.
        kont()->saveObject<DBConn>(QLatin1String(utKontDBConn), conn.get());
        kont()->save(QLatin1String(utKontUser), user);
        return conn;
    }

    // Takes the pointer by reference so that the caller's own variable is null afterwards. The
    // connection is stopped before it is destroyed, and a null pointer is accepted.
    static void stopConn(std::unique_ptr<DBConn> &conn)
    {
        if (conn)
            conn->stop();
        conn.reset();
    }

    // Connects the connection's reports as the application does.
    static void wire(DBConn *conn, FMainWindowEx *window)
    {
        // The window is the receiver of both connections, so Qt drops them when either the window
        // or the connection is destroyed, and no disconnect is needed.
        QObject::connect(conn, &DBConn::signalStateChanged, window,
                         &FMainWindowEx::slotConnectionStateChanged);
        QObject::connect(conn, &DBConn::signalSynWaiting, window, &FMainWindow::slotAnimationLoadingSyn);
    }

private slots:
    void initTestCase()
    {
        UtDebugObject::s_instance->connectTo(&m_debug);
        UtDebugObject::s_instance->setForward(true);
        // This name turns up again in the tool tip and status tip of the About action, which
        // actionsAndMenus() compares as "View information about Shell."
        kont()->save(QLatin1String(utKontAppName), QStringLiteral("Shell"));
        m_server = std::make_unique<AdminSimFixture>();
        QString error;
        QVERIFY2(m_server->start(&error), qPrintable(error));
        // The certificate path is asked for after start() has succeeded. If start() fails,
        // QVERIFY2 leaves this function and Qt Test runs none of the test functions.
        trustStandIn(m_server->certificatePath());
    }
    void cleanupTestCase() { m_server.reset(); }
    void init()
    {
        m_debug.messages.clear();
        // Takes back faults such as the 400 ms delay set by
        // synchronousRequestsStepTheLoadingAnimation(), so they cannot slow down a later test.
        m_server->clearFaults();
    }
    void cleanup()
    {
        // Runs after the test's local windows and animations have been destroyed, so it also
        // covers their destructors. Override cursors belong to the application, and one left over
        // would disturb the cursor checks of the tests that follow.
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
        kont()->remove(QLatin1String(utKontUser));
    }

    // ---- Geometry ----

    void geometryIsRemembered()
    {
        // Without this, a geometry stored earlier would replace the default of 1053 by 790,
        // centred on the free screen area, which the first window is checked for.
        kont()->removeReg(QStringLiteral("/MainWindow"));
        QPoint pos;
        {
            FMainWindowEx first;
            QCOMPARE(first.size(), QSize(1053, 790));
            QCOMPARE(first.pos(), UtWindowSaver::centredPosition(
                                      first.screen()->availableGeometry(), QSize(1053, 790)));
            first.showEx();
            QVERIFY(QTest::qWaitForWindowExposed(&first));
            // The window is moved after it has been exposed, and the 50 ms let the resulting
            // events arrive. The position is then read back instead of being taken as (23, 31),
            // since the platform may place the window elsewhere.
            first.resize(640, 480);
            first.move(23, 31);
            QTest::qWait(50);
            pos = first.pos();
            first.m_actQuit->trigger();
            QVERIFY(!first.isVisible());
        }
        // Made after the first window has quit and been destroyed, so the geometry is stored by
        // now. It is not shown, so the size and position checked here must have been restored by
        // the constructor.
        FMainWindowEx second;
        QCOMPARE(second.size(), QSize(640, 480));
        QCOMPARE(second.pos(), pos);
    }

    // ---- Actions and menus ----

    void actionsAndMenus()
    {
        FMainWindowEx w;
        // The window has not been told of a connection yet, so there is nothing to reconnect to,
        // while asking for a new connection is already possible.
        QVERIFY(!w.m_actReconnect->isEnabled());
        QVERIFY(w.m_actConnectNew->isEnabled());
        QCOMPARE(w.m_actConnectNew->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
        QCOMPARE(w.m_actQuit->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
        QVERIFY(!w.m_actHelp->isVisible());
        QVERIFY(!w.m_actHelp->isEnabled());
        QCOMPARE(w.m_actAbout->text(), QStringLiteral("About..."));
        QCOMPARE(w.m_actAbout->toolTip(), QStringLiteral("View information about Shell."));
        QCOMPARE(w.m_actAbout->statusTip(), QStringLiteral("View information about Shell."));

        QCOMPARE(menuBarTitles(w.MenuBarEditor), (QStringList{"File", "Help"}));
        // Bar entries are numbered from firstMenuBarId: File has that id and Help the next one. An
        // id that belongs to no entry, such as 2 or 3 here, gives null.
        QCOMPARE(w.menuBarItem(FMainWindow::firstMenuBarId), w.fileMenu->menuAction());
        QCOMPARE(w.menuBarItem(FMainWindow::firstMenuBarId + 1), w.helpMenu->menuAction());
        QVERIFY(!w.menuBarItem(2));
        QVERIFY(!w.menuBarItem(3));

        int separators = 0;
        QCOMPARE(nonSeparators(w.fileMenu, &separators),
                 (QList<QAction *>{w.m_actReconnect, w.m_actConnectNew, w.m_actQuit}));
        QCOMPARE(separators, 1);
        // With the separator at index 2, the order in the File menu is reconnect, new connection,
        // separator, quit.
        QCOMPARE(w.fileMenu->actions().at(2)->isSeparator(), true);
        // The help action is hidden and disabled but still belongs to the menu, so it is expected
        // in this list in front of the separator at index 1.
        QCOMPARE(nonSeparators(w.helpMenu, &separators), (QList<QAction *>{w.m_actHelp, w.m_actAbout}));
        QCOMPARE(separators, 1);
        QCOMPARE(w.helpMenu->actions().at(1)->isSeparator(), true);
    }

    void newConnectionSendsItsWord()
    {
        FMainWindowEx w;
        MemoryStream out;
        QVERIFY(out.file());
        std::FILE *previous = FStreamComm::setOutput(out.file());
        w.m_actConnectNew->trigger();
        // The former stream is put back before the first comparison. A failing QCOMPARE returns at
        // once, and the program's output would then still point to a stream that is about to be
        // destroyed.
        FStreamComm::setOutput(previous);
        // Flushed at once: visible without another flush.
        QCOMPARE(out.written(), QByteArray("connectnew\n"));
        QVERIFY(w.isHidden()); // the program keeps running as it was

        // Other messages may have been recorded along with this one, so the list is searched for
        // the report of the File menu instead of being counted.
        bool logged = false;
        for (const auto &m : std::as_const(m_debug.messages)) {
            if (m.text == QStringLiteral("menu change: File (%1)").arg(FMainWindow::firstMenuBarId)) {
                QCOMPARE(m.level, 14);
                QCOMPARE(m.type, UtDebugObject::MessageType::menu);
                logged = true;
            }
        }
        QVERIFY(logged);
    }

    // ---- Status cells ----

    void statusCellsInOrder()
    {
        // Has to be stored before the window is made: the user cell is compared with "Admin"
        // further down without a call that would refresh it.
        kont()->save(QLatin1String(utKontUser), QStringLiteral("Admin"));
        FMainWindowEx w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QList<FWidgetStatus *> cells{w.cellMessage(), w.cellTree(), w.cellConnection(),
                                           w.cellUser(), w.cellLoading()};
        // Each cell's right edge must lie left of the next cell's left edge, which proves both the
        // order and that no two neighbours overlap. The positions come from the layout, so the
        // window is shown first.
        for (int i = 1; i < cells.size(); ++i)
            QVERIFY2(cells.at(i - 1)->geometry().right() < cells.at(i)->geometry().left(),
                     qPrintable(QString::number(i)));
        for (FWidgetStatus *cell : cells)
            QCOMPARE(cell->parentWidget(), w.statusBar());
        QVERIFY(w.cellMessage()->width() > w.cellTree()->width());
        QVERIFY(w.cellTree()->width() >= 100);
        QVERIFY(w.cellLoading()->width() >= 100);

        QCOMPARE(w.cellMessage()->text(), QStringLiteral("Ready."));
        QVERIFY(!w.cellMessage()->showsPixmap());
        QCOMPARE(w.cellLoading()->text(), QStringLiteral("Not Connected"));
        QVERIFY(sameImage(w.cellLoading()->m_lblPixmap->pixmap(), FMainWindow::pxLoadNo()));
        QVERIFY(sameImage(w.cellConnection()->m_lblPixmap->pixmap(), FMainWindow::pxConnNo()));
        QVERIFY(sameImage(w.cellTree()->m_lblPixmap->pixmap(), FMainWindow::pxTree()));
        QCOMPARE(w.cellUser()->text(), QStringLiteral("Admin"));
        QVERIFY(sameImage(w.cellUser()->m_lblPixmap->pixmap(), FMainWindow::pxUser()));

        w.setStatusTree(QStringLiteral("Domains"));
        QCOMPARE(w.cellTree()->text(), QStringLiteral("Domains"));
        w.setStatusMessage(FMainWindow::pxConnYes(), QStringLiteral("Saved."));
        QVERIFY(w.cellMessage()->showsPixmap());
        // The text-only form also has to take away the picture set by the call before it,
        // otherwise "Plain." would stand beside the picture of "Saved."
        w.setStatusMessage(QStringLiteral("Plain."));
        QVERIFY(!w.cellMessage()->showsPixmap());
        QCOMPARE(w.cellMessage()->text(), QStringLiteral("Plain."));
    }

    void userCellFollowsTheWriteRight_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("full");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("readOnlyPicture");
        QTest::newRow("write right") << false << false << "Admin" << false;
        QTest::newRow("read only") << true << false << "ReadOnly (read only) " << true;
        // Asking for the full form overrides the read-only display: the same user appears without
        // the suffix and with the normal picture. The blank at the end of "(read only) " in the
        // row above is part of the expected text.
        QTest::newRow("read only, full asked") << true << true << "ReadOnly" << false;
    }
    void userCellFollowsTheWriteRight()
    {
        QFETCH(bool, readOnly);
        QFETCH(bool, full);
        QFETCH(QString, text);
        QFETCH(bool, readOnlyPicture);
        // Connects before the window is made, because connectAs() stores the user name and the
        // connection that the user cell depends on.
        auto conn = readOnly ? connectAs(QString::fromLatin1(AdminSimFixture::readOnlyUser),
                                         m_server->readOnlyPassword())
                             : connectAs(QString::fromLatin1(AdminSimFixture::adminUser),
                                         m_server->adminPassword());
        QVERIFY(conn);
        FMainWindowEx w;
        w.setStatusUserRights(full);
        QCOMPARE(w.cellUser()->text(), text);
        QVERIFY(sameImage(w.cellUser()->m_lblPixmap->pixmap(),
                          readOnlyPicture ? FMainWindow::pxUserReadOnly() : FMainWindow::pxUser()));
        stopConn(conn);
    }

    void withoutConnectionTheUserIsNotTrusted()
    {
        kont()->save(QLatin1String(utKontUser), QStringLiteral("someone"));
        FMainWindowEx w;
        // Guards the precondition: a connection left by an earlier test would decide the rights.
        // With none, the stored name alone must not be shown as having the write right.
        QVERIFY(!utDB());
        w.setStatusUserRights(false);
        QCOMPARE(w.cellUser()->text(), QStringLiteral("someone (read only) "));
    }

    void nullPictureHidesThePictureLabel()
    {
        // The cells are declared after their parent and so are destroyed first. In the other order
        // the parent's destructor would try to delete objects that live on the stack.
        QWidget parent;
        QPixmap picture(16, 16);
        picture.fill(Qt::green);
        FWidgetStatus cell(&parent, picture, QStringLiteral("Cell"));
        QCOMPARE(cell.objectName(), QStringLiteral("FWidgetStatus:Cell"));
        QCOMPARE(cell.minimumHeight(), 16);
        QCOMPARE(cell.maximumHeight(), 16);
        QVERIFY(cell.showsPixmap());
        cell.setPixmap(QPixmap());
        // Uses isHidden() because the parent is not shown: isVisible() would be false for the
        // label in both cases and could not tell them apart.
        QVERIFY(cell.m_lblPixmap->isHidden());
        QVERIFY(!cell.showsPixmap());
        cell.setPixmap(picture);
        QVERIFY(!cell.m_lblPixmap->isHidden());
        QVERIFY(cell.showsPixmap());

        FWidgetStatus bare(&parent);
        QCOMPARE(bare.objectName(), QStringLiteral("FWidgetStatus"));
        QVERIFY(bare.text().isEmpty());
        QVERIFY(!bare.showsPixmap());
    }

    // ---- Animations ----

    void loadingFramesGoRound()
    {
        FMainWindowEx w;
        const QList<QPixmap> frames = FMainWindow::loadingFrames();
        QCOMPARE(frames.size(), 6);
        for (const QPixmap &f : frames)
            QVERIFY(!f.isNull());
        FAnimation *animation = w.loadingAnimation();
        QCOMPARE(animation->interval(), 200);
        QCOMPARE(w.connectingAnimation()->interval(), 150);
        QCOMPARE(w.connectingAnimation()->frameCount(), 4);
        w.setLoadingAnimation(true);
        QVERIFY(animation->isRunning());
        // Each step puts the current frame into the label and then moves the counter on. At i = 5
        // the label shows frame 5 and the counter returns to 0, so i = 6 shows frame 0 again. The
        // event loop does not run inside this loop, so the timer adds no steps of its own.
        for (int i = 0; i < 8; ++i) {
            animation->step(false);
            QCOMPARE(imageOf(w.cellLoading()->m_lblPixmap), frames.at(i % 6).toImage());
            QCOMPARE(animation->frame(), (i + 1) % 6);
        }
        w.setLoadingAnimation(false);
        QVERIFY(!animation->isRunning());
        QCOMPARE(animation->frame(), -1);
    }

    void loadingTextIsUsedOnce()
    {
        FMainWindowEx w;
        w.slotSetAnimationText(QStringLiteral("Loading users..."));
        w.setLoadingAnimation(true);
        QCOMPARE(w.cellLoading()->text(), QStringLiteral("Loading users..."));
        w.setLoadingAnimation(false);
        // Stopping brings the default text back, so a text set through slotSetAnimationText()
        // lasts for one run and the second run shows "Loading..."
        QCOMPARE(w.loadingText(), QStringLiteral("Loading..."));
        QCOMPARE(w.cellLoading()->text(), QStringLiteral("Not Connected"));
        w.setLoadingAnimation(true);
        QCOMPARE(w.cellLoading()->text(), QStringLiteral("Loading..."));
        w.setLoadingAnimation(false);
    }

    void cursors_data()
    {
        QTest::addColumn<bool>("withCursors");
        QTest::addColumn<QString>("steps");
        // s start, w step(true), f step(false), x stop, W/w0 wait on/off,
        // A/a start-up cursor on/off
        QTest::newRow("run") << true << "swwfwfx";
        // Asks for the start-up and the wait cursor in turn. The "a" follows a "W", so it switches
        // off the start-up cursor after the wait cursor was asked for, a point where a cursor
        // could get lost or counted twice.
        QTest::newRow("switching") << true << "AWAWaAx";
        QTest::newRow("stop twice") << true << "sxx";
        QTest::newRow("wait while stopped") << true << "wWfx";
        // The blank before the last "x" falls into the default branch of the switch and changes
        // nothing; the checks simply run once more.
        QTest::newRow("without cursors") << false << "sAfwWaf x";
    }
    void cursors()
    {
        QFETCH(bool, withCursors);
        QFETCH(QString, steps);
        QLabel label;
        FAnimation animation(&label, 50, withCursors);
        animation.addPixmap(FMainWindow::pxLoadYes());
        // The rule is checked after each letter and not just at the end, so a failure names the
        // step that broke it.
        for (const QChar c : steps) {
            switch (c.toLatin1()) {
            case 's': animation.start(); break;
            case 'w': animation.step(true); break;
            case 'f': animation.step(false); break;
            case 'x': animation.stop(); break;
            case 'W': animation.setCursorWait(true); break;
            case 'A': animation.setCursorAppStart(true); break;
            case 'a': animation.setCursorAppStart(false); break;
            default: break;
            }
            QVERIFY2(cursorsConsistent(&animation), qPrintable(QStringLiteral("after %1").arg(c)));
            if (!withCursors)
                QVERIFY(!animation.hasCursorAppStart());
        }
        // The rows already end with "x", so this is one more stop on a stopped animation. It must
        // not restore a cursor that is already gone.
        animation.stop();
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    }

    void connectionStatesDriveTheDataCell_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("loading");
        QTest::addColumn<bool>("connecting");
        QTest::addColumn<QString>("text");
        QTest::newRow("connecting") << int(DBConn::Connecting) << false << true << "Connecting...";
        QTest::newRow("busy") << int(DBConn::Busy) << true << false << "Loading...";
        // The state alone does not give "Ready": no logged-in connection stands behind this
        // window, so the cell falls back to "Not Connected".
        QTest::newRow("connected, not logged in") << int(DBConn::Connected) << false << false << "Not Connected";
        QTest::newRow("disconnected") << int(DBConn::Disconnected) << false << false << "Not Connected";
    }
    void connectionStatesDriveTheDataCell()
    {
        QFETCH(int, state);
        QFETCH(bool, loading);
        QFETCH(bool, connecting);
        QFETCH(QString, text);
        // A later Disconnected report is a loss: the lost-connection dialog
        // is offered and cancelled.
        int asked = 0;
        bool onlyTheDialog = true;
        // The scope object answers dialogs for the rest of this test, so none waits for a user. It
        // refers to asked and onlyTheDialog, which is why they are declared before it; the window
        // comes after it and is destroyed while the hook is still in place.
        UtDialogHookScope answers([&](const UtDialogRequest &request) {
            ++asked;
            onlyTheDialog = onlyTheDialog && qobject_cast<FDlgConnect *>(request.dialog);
            return UtDialogAnswer();
        });
        FMainWindowEx w;
        QSignalSpy spy(&w, &FMainWindow::signalConnectionStateChanged);
        // From a running connecting animation, as after a reconnect.
        w.slotConnectionStateChanged(DBConn::Connecting);
        w.slotConnectionStateChanged(DBConn::StateEnum(state));
        QCOMPARE(w.loadingAnimation()->isRunning(), loading);
        QCOMPARE(w.connectingAnimation()->isRunning(), connecting);
        QCOMPARE(w.cellLoading()->text(), text);
        // Two reports were made, so the window must have passed on exactly two. The second one, at
        // index 1, carries the state of the row.
        QCOMPARE(spy.size(), 2);
        QCOMPARE(spy.at(1).at(0).value<DBConn::StateEnum>(), DBConn::StateEnum(state));
        QVERIFY(cursorsConsistent(w.loadingAnimation(), w.connectingAnimation()));
        w.slotConnectionStateChanged(DBConn::Disconnected);
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
        // In the "disconnected" row the loss is reported twice, here and above, and even then the
        // dialog may be offered at most once.
        QVERIFY(asked <= 1);
        QVERIFY(onlyTheDialog);
    }

    void synchronousRequestsStepTheLoadingAnimation()
    {
        auto conn = connectAs(QString::fromLatin1(AdminSimFixture::adminUser), m_server->adminPassword());
        QVERIFY(conn);
        FMainWindowEx w;
        kont()->saveObject<FMainWindowEx>(QLatin1String(utKontFMainWnd), &w);
        wire(conn.get(), &w);
        QTest::qWait(100); // the states of the login have arrived
        // wire() came after the login, so the window has missed the state reached before it; the
        // present state is handed over by hand.
        w.slotConnectionStateChanged(conn->state());
        QCOMPARE(w.cellLoading()->text(), QStringLiteral("Ready"));

        FAnimation *animation = w.loadingAnimation();
        int waits = 0;
        bool consistent = true;
        QList<int> framesSeen;
        // Connected after wire(), and Qt calls slots in the order of connection. The window's slot
        // has therefore already stepped the animation when this one reads the frame, so the first
        // value seen is 1 and not 0.
        connect(conn.get(), &DBConn::signalSynWaiting, &w, [&] {
            ++waits;
            framesSeen.append(animation->frame());
            consistent = consistent && animation->hasCursorWait() && !animation->hasCursorAppStart()
                && animation->isRunning();
        });
        // Both requests below contain "from Info", so both are held back long enough to produce
        // waiting signals. An immediate answer might give none.
        m_server->delayOn(QStringLiteral("from Info"), 400);
        DBReq first(QStringLiteral("select ProductName from Info"));
        DBReq second(QStringLiteral("select Version from Info"));
        QVERIFY(conn->synExec(&first));
        const int afterFirst = waits;
        QVERIFY(conn->synExec(&second));
        QVERIFY2(afterFirst >= 1 && waits > afterFirst, qPrintable(QString::number(waits)));
        QVERIFY(consistent);
        // Started once: the frames count on across both requests.
        for (int i = 0; i < framesSeen.size(); ++i)
            QCOMPARE(framesSeen.at(i), (i + 1) % 6);
        QVERIFY(animation->isRunning());

        // Idle again: "Ready".
        QTRY_COMPARE(w.cellLoading()->text(), QStringLiteral("Ready"));
        QTRY_VERIFY(!animation->isRunning());
        QVERIFY(sameImage(w.cellLoading()->m_lblPixmap->pixmap(), FMainWindow::pxLoadYes()));
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
        stopConn(conn);
        // Stopping the animation also rewrites the cell, and as the connection is gone by now, the
        // text changes from "Ready" to "Not Connected".
        w.setLoadingAnimation(false);
        QCOMPARE(w.cellLoading()->text(), QStringLiteral("Not Connected"));
    }

    // ---- View menus ----

    void viewMenusBetweenFileAndHelp()
    {
        FMainWindowEx w;
        // show() of the view menu is given no window, so the window has to be registered in kont()
        // before that call.
        kont()->saveObject<FMainWindowEx>(QLatin1String(utKontFMainWnd), &w);
        QMenu a, b, c, d;
        QAction *inB = b.addAction(QStringLiteral("Sort"));
        VViewMenu three;
        three.insertItem(QStringLiteral("&View"), &a, 10);
        three.insertItem(QStringLiteral("Columns"), &b, 11);
        three.insertItem(QStringLiteral("Tools"), &c, 12);
        three.show();
        QCOMPARE(menuBarTitles(w.MenuBarEditor), (QStringList{"File", "View", "Columns", "Tools", "Help"}));
        QCOMPARE(w.viewMenuIds(), (QList<int>{10, 11, 12}));

        m_debug.messages.clear();
        inB->trigger();
        // Exactly one message is expected: the trigger must be reported once, with the title and
        // id under which the menu was inserted.
        QCOMPARE(m_debug.messages.size(), 1);
        QCOMPARE(m_debug.messages.first().text, QStringLiteral("menu change: Columns (11)"));

        VViewMenu one;
        one.insertItem(QStringLiteral("Edit"), &d, 20);
        // Showing another view menu replaces the whole former set: three entries go and one comes,
        // still between File and Help.
        w.slotShowViewMenu(&one);
        QCOMPARE(menuBarTitles(w.MenuBarEditor), (QStringList{"File", "Edit", "Help"}));
        QCOMPARE(w.viewMenuIds(), (QList<int>{20}));

        // A removed menu no longer reports.
        m_debug.messages.clear();
        inB->trigger();
        QVERIFY(m_debug.messages.isEmpty());

        w.clearViewMenu();
        QCOMPARE(menuBarTitles(w.MenuBarEditor), (QStringList{"File", "Help"}));
        QVERIFY(w.viewMenuIds().isEmpty());
        // Help keeps its id of firstMenuBarId + 1 after the view menus have come and gone, so the
        // ids 10 to 12 and 20 did not shift it.
        QCOMPARE(w.menuBarItem(FMainWindow::firstMenuBarId + 1), w.helpMenu->menuAction());
        // The entry refers to a window on this function's stack, so it is taken out before that
        // window is destroyed.
        kont()->remove(QLatin1String(utKontFMainWnd));
    }

    void helpFileIsLookedUpOnly()
    {
        kont()->save(QLatin1String(utKontAppShortName), QStringLiteral("postadmin"));
        kont()->save(QLatin1String(utKontAppMajorVersion), 6);
        kont()->save(QLatin1String(utKontAppMinorVersion), 1);
        FMainWindowEx w;
        // No guide is installed beside the test.
        QVERIFY(w.getHelpFile().isEmpty());
        m_debug.messages.clear();
        w.slotHelp();
        // Even with no file found, the request leaves exactly one message, with "(none)" in place
        // of the path.
        QCOMPARE(m_debug.messages.size(), 1);
        QCOMPARE(m_debug.messages.first().text, QStringLiteral("help file: (none)"));
    }
};

VARDO_TEST_MAIN(TestMainWindow)
} // namespace tst_mainwindow
#include "tst_mainwindow.moc"
