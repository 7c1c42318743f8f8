#pragma once

#include "DBConn.h"
#include "TMainWnd.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QAction;
class QMenu;
class QMenuBar;
class UtKeyState;
class UtWindowSaver;
class VAdminComm;
class VAdminExe;
class WndVStart;

// The launcher's bookmark window and its connect flow: a check connection
// learns the server's product, version and protocol, the finder picks the
// fitting administration program, and that program is started with the
// connection handed over. While any started program runs, closing the
// window only hides it. When it really closes it emits closedForGood(), on
// which the launcher ends.
class MainWnd : public TMainWnd
{
    Q_OBJECT

public:
    explicit MainWnd(QWidget *parent = nullptr);
    ~MainWnd() override;

    // The second start phase: the finder over the installation folders, the
    // central widget and menus, the remembered geometry, then the bookmark
    // file from the command line (posted to the window, which stays hidden)
    // or the window shown (with the connection dialog when there are no
    // bookmarks but programs).
    void init();
    // The folders of the installations' "<group>/adminConsolePath" entries
    // below the settings root, in the settings' order (repeats kept).
    QStringList getInstallRoots() const;
    // Shows the window; the first time with the remembered geometry.
    void showEx();

    VAdminExe *finder() const { return m_exe.get(); }
    WndVStart *central() const { return m_wndStart; }
    UtKeyState *keyState() const { return m_keyState; }
    // The check connection of the latest attempt (null before the first).
    DBConn *checkConnection() const { return m_conn; }
    // Takes over a started program (kept until its end is reported).
    void addComm(VAdminComm *comm);
    const QList<VAdminComm *> &comms() const { return m_listComm; }
    // On a termination signal: every started program is left running with
    // its own connection (no question of theirs is cut short), and the
    // records still held are released.
    void leaveProgramsRunning();
    // The launcher's answer to SIGTERM and SIGINT: leaveProgramsRunning(),
    // then the event loop ends.
    static void endOnSignal(int signal);
    // An id that no program in the list has.
    int nextCommId() const;
    // The host and port a host text stands for: "host[:port]" with at most
    // five digits; anything else is all host with the default port.
    static void splitHost(const QString &text, int defaultPort, QString *host, int *port);
    QString host() const { return m_host; }
    int port() const { return m_port; }

    static MainWnd *m_instance;

public Q_SLOTS:
    void slotConnect(int appId, const QString &host, const QString &user, const QString &password);
    void slotServerAnswer(DBConn::StateEnum state);
    void languageChange() override;
    // A second start's message: a bookmark file to open, or "" to show.
    void fromNewApplication(const QString &path);
    void slotConnect();
    void slotNewConnection();
    void slotQuit();
    void slotRefresh();
    void slotAbout();
    void slotGuide();
    void slotImportBookmarks();
    void slotOptions();

Q_SIGNALS:
    void closedForGood();

protected:
    void customEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    struct RetiredConn
    {
        DBConn *conn;
        int reports;
    };

    void vAdminFinished(int id);
    void installMainMenu(WndVStart *start);
    void languageChangeMenu();
    void updateHelpGuide();
    void connectBookmarkFile(const QString &path);
    void startProgram();
    void retireConnection();
    void retiredAnswer(DBConn *conn, DBConn::StateEnum state);
    static void stopAndDelete(DBConn *conn);

    DBConn *m_conn = nullptr;
    QList<RetiredConn> m_retired;
    WndVStart *m_wndStart = nullptr;
    std::unique_ptr<VAdminExe> m_exe;
    QList<VAdminComm *> m_listComm;
    int m_appId = 0;
    QString m_host;
    int m_port = 0;
    QString m_user;
    QString m_password;
    int m_stateCount = 0;
    bool m_checking = false;
    int m_commCounter = 1;

    QMenuBar *m_menuBar = nullptr;
    QMenu *m_menuFile = nullptr;
    QMenu *m_menuTools = nullptr;
    QMenu *m_menuView = nullptr;
    QMenu *m_menuHelp = nullptr;
    QAction *m_actConnect = nullptr;
    QAction *m_actQuit = nullptr;
    QAction *m_actAbout = nullptr;
    QAction *m_actRefresh = nullptr;
    QAction *m_actNewConnection = nullptr;
    QAction *m_actImportBookmarks = nullptr;
    QAction *m_actOptions = nullptr;
    QAction *m_actGuide = nullptr;

    UtWindowSaver *m_saver = nullptr;
    bool m_shown = false;
    bool m_leaveOpen = false;
    UtKeyState *m_keyState = nullptr;
};
