/*
 * Takes a chosen server from a check connection to a running administration program. slotConnect()
 * starts the check, slotServerAnswer() waits for its end, and startProgram() runs the executable
 * that fits what the server reported. Started programs stay in m_listComm, which decides whether
 * closing the window hides it or ends it. m_checking pairs the disabled window and wait cursor
 * with their release, and a connection replaced during its attempt waits in m_retired for its last
 * report. init() must run before the window is used, as it creates the finder, the view and the
 * menus.
 */
#include "MainWnd.h"

#include "BookView.h"
#include "Bookmark.h"
#include "Bookmarks.h"
#include "DlgAbout.h"
#include "DlgConnect.h"
#include "DlgImportBookmarks.h"
#include "DlgSettings.h"
#include "FConnectBookmarkEvent.h"
#include "FMenuWidget.h"
#include "FVCommFinishedEvent.h"
#include "FVCommShowEvent.h"
#include "OldBookmarks.h"
#include "ProductTable.h"
#include "Time.h"
#include "UtCursorWait.h"
#include "UtDialogs.h"
#include "UtKeyState.h"
#include "UtKontainer.h"
#include "UtUtils.h"
#include "UtWindowSaver.h"
#include "VAdminComm.h"
#include "VAdminExe.h"
#include "VLineEdit.h"
#include "VSApplication.h"
#include "WndVStart.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QTextBrowser>

#include <algorithm>

MainWnd *MainWnd::m_instance = nullptr;

static void initLauncherImages()
{
    // The macro declares the resource's init function where it is expanded, so it must stand
    // outside every namespace. That is why this function is not in the unnamed one below.
    Q_INIT_RESOURCE(launcherimages);
}

namespace {

enum MenuId { fileMenuId = 2, toolsMenuId = 3, helpMenuId = 4, viewMenuId = 5 };

} // namespace

MainWnd::MainWnd(QWidget *parent)
    : TMainWnd(parent, "MainWnd")
{
    m_saver = new UtWindowSaver(this, QStringLiteral("/AdminConsole/MainWnd"));
    m_instance = this;
    m_leaveOpen = kont()->loadBoolReg(QStringLiteral("/AdminConsole/leaveOpen"), false);
    m_keyState = new UtKeyState(this, QCoreApplication::instance());
    initLauncherImages();
    setWindowIcon(QPixmap(QStringLiteral(":/images/vadmin.png")));
}

MainWnd::~MainWnd()
{
    if (m_conn) {
        // Gives a check in progress up to 50 x 100 ms, about five seconds, to end by itself before
        // it is stopped.
        for (int i = 0; i < 50 && m_conn->state() != DBConn::Disconnected; ++i)
            vardo::tiny::msleep(100);
        // Cut off first, so that no report from stopping the connection reaches a window that is
        // being destroyed.
        disconnect(m_conn, nullptr, this, nullptr);
        stopAndDelete(m_conn);
        m_conn = nullptr;
    }
    for (const RetiredConn &retired : std::as_const(m_retired)) {
        disconnect(retired.conn, nullptr, this, nullptr);
        stopAndDelete(retired.conn);
    }
    m_retired.clear();
    // An attempt was still open, so its UtCursorWait::show() has not been matched yet.
    if (m_checking)
        UtCursorWait::restore();
    delete m_wndStart;
    m_wndStart = nullptr;
    m_exe.reset();
    // Programs still running are ended with their window.
    qDeleteAll(m_listComm);
    m_listComm.clear();
    // Cleared only if it still points here; a window created later keeps its own entry.
    if (m_instance == this)
        m_instance = nullptr;
}

void MainWnd::stopAndDelete(DBConn *conn)
{
    // The worker is joined before its connection goes away.
    conn->stop();
    delete conn;
}

void MainWnd::init()
{
    m_exe = std::make_unique<VAdminExe>(getInstallRoots());
    m_wndStart = new WndVStart(this);
    setCentralWidget(m_wndStart);
    // Creates the actions, so it has to come before the lines below that enable them.
    installMainMenu(m_wndStart);
    updateHelpGuide();
    // The initial state is read from the view; from the connect below on, the signal keeps it up
    // to date.
    m_actConnect->setEnabled(WndVStart::m_bookView && WndVStart::m_bookView->canConnect());
    m_actImportBookmarks->setEnabled(QFileInfo::exists(OldBookmarks::fileName()));
    connect(m_wndStart, &WndVStart::signalConnectEnabled, m_actConnect, &QAction::setEnabled);
    m_saver->load(480, 360);

    const QString bookmark = kont()->loadString(QStringLiteral("bookmarkFile"));
    if (!bookmark.isEmpty()) {
        // Posted rather than called, so the file is opened from the event loop, after init() has
        // returned.
        QCoreApplication::postEvent(this, new FConnectBookmarkEvent(bookmark));
        return;
    }
    showEx();
    // A connection can only be offered when at least one program is installed to serve it.
    if (Bookmarks::m_dictBook.isEmpty() && !m_exe->programs().isEmpty()) {
        DlgConnect dialog(this, static_cast<const Bookmark *>(nullptr));
        if (UtDialogs::exec(&dialog) == QDialog::Accepted)
            slotConnect(applicationId(dialog.m_cboApplication->currentText()), dialog.m_cboHost->currentText(),
                        dialog.m_edUsername->text(), dialog.m_edPassword->text());
    }
}

QStringList MainWnd::getInstallRoots() const
{
    QStringList roots;
    const QStringList groups = kont()->subkeyListReg(QString());
    for (const QString &group : groups) {
        bool found = false;
        const QString path = kont()->loadStringReg(QLatin1Char('/') + group + QStringLiteral("/adminConsolePath"),
                                                   QString(), &found);
        // The entry names the executable and its folder is what counts: "/opt/x/bin/console" gives
        // "/opt/x/bin". Missing and empty entries are skipped.
        if (found && !path.isEmpty())
            roots.append(QFileInfo(path).absolutePath());
    }
    return roots;
}

void MainWnd::installMainMenu(WndVStart *start)
{
    m_menuBar = start->menuWidget()->menuBar();
    const auto makeAction = [this](const char *name) {
        auto *action = new QAction(this);
        action->setObjectName(QLatin1String(name));
        return action;
    };
    m_actNewConnection = makeAction("m_actNewConnection");
    m_actConnect = makeAction("m_actConnect");
    m_actConnect->setEnabled(false);
    m_actQuit = makeAction("m_actQuit");
    m_actRefresh = makeAction("m_actRefresh");
    m_actImportBookmarks = makeAction("m_actImportBookmarks");
    m_actOptions = makeAction("m_actOptions");
    m_actGuide = makeAction("m_actGuide");
    m_actGuide->setEnabled(false);
    m_actAbout = makeAction("m_actAbout");

    const auto makeMenu = [this](int id) {
        auto *menu = new QMenu(this);
        // The id lets languageChangeMenu() find the right title for each menu whatever its current
        // text is.
        menu->menuAction()->setData(id);
        return menu;
    };
    m_menuFile = makeMenu(fileMenuId);
    m_menuFile->addAction(m_actNewConnection);
    m_menuFile->addAction(m_actConnect);
    m_menuFile->addSeparator();
    m_menuFile->addAction(m_actQuit);
    m_menuView = makeMenu(viewMenuId);
    m_menuView->addAction(m_actRefresh);
    m_menuTools = makeMenu(toolsMenuId);
    m_menuTools->addAction(m_actImportBookmarks);
    m_menuTools->addSeparator();
    m_menuTools->addAction(m_actOptions);
    m_menuHelp = makeMenu(helpMenuId);
    m_menuHelp->addAction(m_actGuide);
    m_menuHelp->addAction(m_actAbout);
    for (QMenu *menu : {m_menuFile, m_menuView, m_menuTools, m_menuHelp})
        m_menuBar->addMenu(menu);

    // The base version is called by name, because the override would also pass the change on to
    // the bookmark view.
    TMainWnd::languageChange();
    languageChangeMenu();

    connect(m_actNewConnection, &QAction::triggered, this, qOverload<>(&MainWnd::slotNewConnection));
    // slotConnect has two overloads; qOverload<>() selects the one without arguments, which
    // connects the view's current choice.
    connect(m_actConnect, &QAction::triggered, this, qOverload<>(&MainWnd::slotConnect));
    connect(m_actQuit, &QAction::triggered, this, &MainWnd::slotQuit);
    connect(m_actRefresh, &QAction::triggered, this, &MainWnd::slotRefresh);
    connect(m_actImportBookmarks, &QAction::triggered, this, &MainWnd::slotImportBookmarks);
    connect(m_actOptions, &QAction::triggered, this, &MainWnd::slotOptions);
    connect(m_actGuide, &QAction::triggered, this, &MainWnd::slotGuide);
    connect(m_actAbout, &QAction::triggered, this, &MainWnd::slotAbout);

    start->menuWidget()->setLogo(QPixmap(QStringLiteral(":/images/logo.png")));
    // Comes last because the minimum width is measured from the menu titles, which
    // languageChangeMenu() has set by now, and the logo is scaled here.
    start->menuWidget()->finishInsertion();
}

void MainWnd::languageChangeMenu()
{
    // A language change may arrive before installMainMenu() has run, when the actions are still
    // null.
    if (!m_menuBar)
        return;
    const QString appName = kont()->loadString(QLatin1String(utKontAppName));
    m_actNewConnection->setText(tr("New Connection..."));
    m_actNewConnection->setStatusTip(tr("Create new connection."));
    m_actConnect->setText(tr("Connect"));
    m_actConnect->setStatusTip(tr("Connect to server."));
    m_actQuit->setText(tr("Quit"));
    m_actQuit->setShortcut(QKeySequence(tr("Ctrl+Q")));
    m_actRefresh->setText(tr("Refresh"));
    m_actRefresh->setStatusTip(tr("Refresh view."));
    m_actRefresh->setShortcut(QKeySequence(QStringLiteral("F5")));
    m_actImportBookmarks->setText(tr("Import old bookmarks..."));
    m_actOptions->setText(tr("Options..."));
    m_actGuide->setText(tr("Contents..."));
    m_actAbout->setText(tr("About %1...").arg(appName));
    m_actAbout->setStatusTip(tr("Displays information about %1.").arg(appName));
    for (QMenu *menu : {m_menuFile, m_menuView, m_menuTools, m_menuHelp}) {
        switch (menu->menuAction()->data().toInt()) {
        case fileMenuId: menu->setTitle(tr("File")); break;
        case viewMenuId: menu->setTitle(tr("View")); break;
        case toolsMenuId: menu->setTitle(tr("Tools")); break;
        case helpMenuId: menu->setTitle(tr("Help")); break;
        default: break;
        }
    }
}

void MainWnd::updateHelpGuide()
{
    if (m_actGuide)
        m_actGuide->setVisible(false);
}

void MainWnd::languageChange()
{
    // The menus are retitled after the base class has done its part, and the bookmark view, if
    // there is one, follows.
    TMainWnd::languageChange();
    languageChangeMenu();
    if (WndVStart::m_bookView)
        WndVStart::m_bookView->languageChange();
}

void MainWnd::showEx()
{
    if (!m_shown) {
        m_shown = true;
        // Only the first showing goes through the saver. Later ones use show(), so the window
        // comes back where the user left it.
        m_saver->showWindow();
    } else {
        show();
    }
}

void MainWnd::addComm(VAdminComm *comm)
{
    if (comm)
        m_listComm.append(comm);
}

void MainWnd::leaveProgramsRunning()
{
    for (VAdminComm *comm : std::as_const(m_listComm))
        comm->leaveRunning();
}

void MainWnd::endOnSignal(int)
{
    // The programs are told to stay before anything is released, and the event loop is asked to
    // end last. The window may already be gone, hence the check.
    if (m_instance)
        m_instance->leaveProgramsRunning();
    VAdminComm::releaseAll();
    QCoreApplication::quit();
}

int MainWnd::nextCommId() const
{
    // One above the highest id in the list: 1 and 4 give 5, an empty list gives 1.
    int id = 1;
    for (const VAdminComm *comm : m_listComm)
        id = std::max(id, comm->id() + 1);
    return id;
}

void MainWnd::splitHost(const QString &text, int defaultPort, QString *host, int *port)
{
    // "db1:4000" gives db1 and 4000, while "db1" and "db1:" both give db1 with the default port.
    // "::1" does not match because of its second colon, so it stays whole as the host.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("([^:]*):?([0-9]{0,5})")));
    *host = text;
    *port = defaultPort;
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return;
    *host = match.captured(1);
    if (!match.captured(2).isEmpty())
        *port = match.captured(2).toInt();
}

void MainWnd::retireConnection()
{
    if (!m_conn)
        return;
    DBConn *conn = m_conn;
    m_conn = nullptr;
    // From here on the old connection can no longer be taken for the current one in
    // slotServerAnswer().
    disconnect(conn, &DBConn::signalStateChanged, this, &MainWnd::slotServerAnswer);
    if (!m_checking) {
        // Its attempt has ended: the worker is done or about to be. A box of
        // that attempt may still be on the stack of its own report, so the
        // object goes from the event loop.
        conn->stop();
        conn->deleteLater();
        return;
    }
    // Still working: it goes once its own final report arrives.
    m_retired.append({conn, m_stateCount});
    // The reports counted so far go along in the entry, so retiredAnswer() continues the count
    // instead of starting again. The lambda captures the connection to tell which entry a report
    // belongs to.
    connect(conn, &DBConn::signalStateChanged, this,
            [this, conn](DBConn::StateEnum state) { retiredAnswer(conn, state); });
}

void MainWnd::retiredAnswer(DBConn *conn, DBConn::StateEnum state)
{
    const auto it = std::find_if(m_retired.begin(), m_retired.end(),
                                 [conn](const RetiredConn &retired) { return retired.conn == conn; });
    if (it == m_retired.end())
        return;
    // The same rule as in slotServerAnswer(): the first two reports never end an attempt, and
    // after them only Disconnected does.
    if (++it->reports <= 2 || state != DBConn::Disconnected)
        return;
    m_retired.erase(it);
    disconnect(conn, nullptr, this, nullptr);
    conn->stop();
    // This runs inside a signal of the connection itself, so the object may only be deleted once
    // control is back in the event loop.
    conn->deleteLater();
}

void MainWnd::slotConnect(int appId, const QString &host, const QString &user, const QString &password)
{
    m_appId = appId;
    m_host = host;
    m_user = user;
    m_password = password;
    m_port = applicationPort(appId);
    // Must precede the reset of m_stateCount, since a connection still working takes that count
    // with it into m_retired.
    retireConnection();
    m_stateCount = 0;
    // The product's usual port, set just above, serves as the default and is replaced only if the
    // host text names a port.
    splitHost(host, m_port, &m_host, &m_port);

    m_conn = new DBConn(m_host, m_port, m_user, m_password, false);
    connect(m_conn, &DBConn::signalStateChanged, this, &MainWnd::slotServerAnswer);
    // If an earlier attempt was still running, the window is already disabled and the cursor
    // already shown. Doing it again would leave one show() without its restore().
    if (!m_checking) {
        m_checking = true;
        setEnabled(false);
        UtCursorWait::show();
    }
    // The attempt could not even begin, so no report will end it, and everything set up above is
    // undone here. The error text is copied first because the connection is deleted before the
    // message appears.
    if (!m_conn->start(true)) {
        const QString error = m_conn->errorText();
        DBConn *conn = m_conn;
        m_conn = nullptr;
        disconnect(conn, nullptr, this, nullptr);
        stopAndDelete(conn);
        m_checking = false;
        m_stateCount = 0;
        setEnabled(true);
        UtCursorWait::restore();
        UtDialogs::critical(this, tr("Error"),
                            tr("<nobr>Cannot connect to %1 at '%2'.<br>%3</nobr>")
                                .arg(applicationName(m_appId).toHtmlEscaped(), m_host.toHtmlEscaped(),
                                     error.toHtmlEscaped()));
        showEx();
    }
}

void MainWnd::slotServerAnswer(DBConn::StateEnum state)
{
    // Disconnected can be among the early reports, so the first two are passed over whatever they
    // say. For example, a third report of another state is ignored as well, and a fourth of
    // Disconnected ends the attempt.
    if (++m_stateCount <= 2 || state != DBConn::Disconnected)
        return;
    // The state is reset before any message box opens, so the window is usable again and a new
    // attempt starts from a clean count.
    m_stateCount = 0;
    m_checking = false;
    setEnabled(true);
    UtCursorWait::restore();

    if (!m_conn)
        return;
    // Host and error text are escaped because the message is shown as HTML.
    if (m_conn->errorCode() != 0) {
        UtDialogs::critical(this, tr("Error"),
                            tr("<nobr>Cannot connect to %1 at '%2'.<br>%3</nobr>")
                                .arg(applicationName(m_appId).toHtmlEscaped(), m_host.toHtmlEscaped(),
                                     m_conn->errorText().toHtmlEscaped()));
        showEx();
        return;
    }
    startProgram();
}

void MainWnd::startProgram()
{
    // The server's own answer selects the program, not the product the user chose. m_appId is used
    // only for the messages and the check of what is installed.
    const int serverApp = m_conn->appId();
    const int major = m_conn->majorVersion();
    const int minor = m_conn->minorVersion();
    const int protocol = m_conn->protocolVersion();
    int format = -1;
    const QString path = m_exe ? m_exe->findVAdmin(serverApp, major, minor, protocol, &format) : QString();
    if (!path.isEmpty()) {
        // Holding Shift while connecting starts the program in debug mode. The key state is
        // cleared afterwards so that it does not carry over to the next start.
        const bool debug = m_keyState->isShift();
        m_keyState->clear();
        // The counter keeps ids from being reused, so a late end report cannot hit a newer
        // program. With 1 and 2 started and 2 ended, nextCommId() gives 2 but the counter gives 3.
        // nextCommId() matters when addComm() has brought in a higher id.
        const int id = std::max(m_commCounter, nextCommId());
        m_commCounter = id + 1;
        auto *comm = new VAdminComm(id, path, format, m_host, m_port, m_user, m_password, debug, this);
        // Only a running program enters the list. One that failed to start is deleted here, after
        // its exit status has been read, and so never keeps the window from closing.
        if (comm->isRunning()) {
            m_listComm.append(comm);
            if (!m_leaveOpen)
                hide();
            return;
        }
        const int status = comm->exitStatus();
        delete comm;
        UtDialogs::critical(nullptr, tr("Error"),
                            tr("<nobr>Cannot execute Administration Console.<br>Process exit status: %1.</nobr>")
                                .arg(status));
        showEx();
        return;
    }
    // Something is installed for the chosen product but does not fit the server, so the message
    // names both the needed and the installed versions.
    if (m_exe && m_exe->existsVAdmin(m_appId)) {
        const QStringList versions = m_exe->applicationVersion(m_appId);
        QString text = tr("<nobr>No appropriate executable found.<br>The server '%1' at the '%2' needs<br>"
                          "Administration Console of version %3.%4.*<br>and communication protocol of "
                          "version %5.</nobr>")
                           .arg(applicationName(serverApp).toHtmlEscaped(), m_host.toHtmlEscaped())
                           .arg(major)
                           .arg(minor)
                           .arg(protocol);
        if (versions.size() > 1)
            text += tr("The installed ones have versions %1.").arg(versions.join(QStringLiteral(", ")).toHtmlEscaped());
        else
            text += tr("The installed one has version %1.").arg(versions.value(0).toHtmlEscaped());
        UtDialogs::critical(this, tr("Connection"), text);
        showEx();
        return;
    }
    UtDialogs::critical(this, tr("Connection"),
                        tr("<nobr>Sorry, but executable Administration console for %1 has not been found.<br>"
                           "Please, try to install it first.</nobr>")
                            .arg(applicationName(m_appId).toHtmlEscaped()));
    showEx();
}

void MainWnd::fromNewApplication(const QString &path)
{
    if (!path.isEmpty()) {
        // Goes through the event queue like the command-line file in init(), so the caller does
        // not have to wait for the dialogs that may follow.
        QCoreApplication::postEvent(this, new FConnectBookmarkEvent(path));
        return;
    }
    showEx();
    utWindowToFront(this);
}

void MainWnd::connectBookmarkFile(const QString &path)
{
    const Bookmark bookmark(path);
    if (!bookmark.m_valid) {
        UtDialogs::critical(this, tr("Bookmarks"), tr("Sorry, but the bookmark file is not valid."));
        showEx();
        return;
    }
    // A bookmark with a saved password connects at once; otherwise the dialog opens with the
    // bookmark to ask for what is missing.
    if (bookmark.m_savePassword) {
        slotConnect(bookmark.m_appId, bookmark.m_host, bookmark.m_username, bookmark.m_password);
        return;
    }
    DlgConnect dialog(this, &bookmark);
    if (UtDialogs::exec(&dialog) == QDialog::Accepted)
        slotConnect(applicationId(dialog.m_cboApplication->currentText()), dialog.m_cboHost->currentText(),
                    dialog.m_edUsername->text(), dialog.m_edPassword->text());
    else
        showEx();
}

void MainWnd::customEvent(QEvent *event)
{
    // The event type decides the cast, so the type numbers of the three event classes must stay
    // distinct. Other events go to the base class.
    if (event->type() == FVCommFinishedEvent::eventType) {
        vAdminFinished(static_cast<FVCommFinishedEvent *>(event)->id());
    } else if (event->type() == FVCommShowEvent::eventType) {
        showEx();
        utWindowToFront(this);
    } else if (event->type() == FConnectBookmarkEvent::eventType) {
        connectBookmarkFile(static_cast<FConnectBookmarkEvent *>(event)->path());
    } else {
        TMainWnd::customEvent(event);
    }
}

void MainWnd::vAdminFinished(int id)
{
    const auto it = std::find_if(m_listComm.begin(), m_listComm.end(),
                                 [id](const VAdminComm *comm) { return comm->id() == id; });
    // Taken out of the list before it is deleted, so the list never holds a dangling pointer. An
    // unknown id removes nothing but still reaches the check below.
    if (it != m_listComm.end()) {
        VAdminComm *comm = *it;
        m_listComm.erase(it);
        delete comm;
    }
    // The window reacts only to the end of the last program. With m_leaveOpen it shows itself
    // again; otherwise close() runs closeEvent() with an empty list, which ends the launcher.
    if (!m_listComm.isEmpty())
        return;
    if (m_leaveOpen)
        showEx();
    else
        close();
}

void MainWnd::closeEvent(QCloseEvent *event)
{
    // Quit comes through here as well, so it too only hides the window while programs run.
    // vAdminFinished() later decides what becomes of it.
    if (!m_listComm.isEmpty()) {
        hide();
        event->ignore();
        return;
    }
    // Geometry is saved only on the real close, before the signal announces it.
    m_saver->save();
    event->accept();
    Q_EMIT closedForGood();
}

void MainWnd::slotConnect()
{
    // The view keeps the selection, so connecting is left to its slot object; without a view the
    // action does nothing.
    if (WndVStart::m_bookView)
        WndVStart::m_bookView->slotObject()->slotConnection();
}

void MainWnd::slotNewConnection()
{
    if (WndVStart::m_bookView)
        WndVStart::m_bookView->slotObject()->slotNewConnection();
}

void MainWnd::slotQuit()
{
    close();
}

void MainWnd::slotRefresh()
{
    if (WndVStart::m_bookView)
        WndVStart::m_bookView->reloadRefresh();
}

void MainWnd::slotGuide()
{
}

void MainWnd::slotImportBookmarks()
{
    DlgImportBookmarks::importOldBookmarks(this);
}

void MainWnd::slotOptions()
{
    DlgSettings dialog(this);
    if (UtDialogs::exec(&dialog) != QDialog::Accepted)
        return;
    // The dialog has stored the option under this key, and the copy held here has to be refreshed
    // for startProgram() and vAdminFinished() to follow it.
    m_leaveOpen = kont()->loadBoolReg(QStringLiteral("/AdminConsole/leaveOpen"), false);
    if (VSApplication::m_instance)
        VSApplication::m_instance->updateCurrentTranslator();
    // Needs the new translator in place, because the texts are fetched through tr() again here.
    languageChange();
    updateHelpGuide();
}

void MainWnd::slotAbout()
{
    DlgAbout dialog(this);
    dialog.m_frmBack->setFixedSize(394, 284);
    dialog.resize(394, 284);
    dialog.init();
    dialog.setInfo(DlgAbout::createInfo());
    dialog.m_txbCredits->hide();
    UtDialogs::exec(&dialog);
}
