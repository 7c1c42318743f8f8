#include "MainWnd.h"

#include "FConnectBookmarkEvent.h"
#include "FVCommFinishedEvent.h"
#include "FVCommShowEvent.h"
#include "UtKontainer.h"
#include "UtUtils.h"
#include "UtWindowSaver.h"
#include "VAdminComm.h"
#include "VAdminExe.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>

MainWnd *MainWnd::m_instance = nullptr;

MainWnd::MainWnd(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainWnd"));
    setWindowTitle(tr("Vardo Administration Console"));
    m_instance = this;
    m_saver = new UtWindowSaver(this, QStringLiteral("/AdminConsole/MainWnd"));
    m_leaveOpen = kont()->loadBoolReg(QStringLiteral("/AdminConsole/leaveOpen"), false);
}

MainWnd::~MainWnd()
{
    // Programs still running are ended with their window.
    qDeleteAll(m_listComm);
    m_listComm.clear();
    if (m_instance == this)
        m_instance = nullptr;
}

void MainWnd::init()
{
    m_exe = std::make_unique<VAdminExe>(getInstallRoots());
    m_saver->load(480, 360);
    const QString bookmark = kont()->loadString(QStringLiteral("bookmarkFile"));
    if (!bookmark.isEmpty())
        QCoreApplication::postEvent(this, new FConnectBookmarkEvent(bookmark));
    else
        showEx();
}

QStringList MainWnd::getInstallRoots() const
{
    QStringList roots;
    const QStringList groups = kont()->subkeyListReg(QString());
    for (const QString &group : groups) {
        bool found = false;
        const QString path = kont()->loadStringReg(QLatin1Char('/') + group + QStringLiteral("/adminConsolePath"),
                                                   QString(), &found);
        if (found && !path.isEmpty())
            roots.append(QFileInfo(path).absolutePath());
    }
    return roots;
}

void MainWnd::showEx()
{
    if (!m_shown) {
        m_shown = true;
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

int MainWnd::nextCommId() const
{
    int id = 1;
    for (const VAdminComm *comm : m_listComm)
        id = std::max(id, comm->id() + 1);
    return id;
}

void MainWnd::fromNewApplication(const QString &path)
{
    if (!path.isEmpty()) {
        QCoreApplication::postEvent(this, new FConnectBookmarkEvent(path));
        return;
    }
    showEx();
    utWindowToFront(this);
}

void MainWnd::customEvent(QEvent *event)
{
    if (event->type() == FVCommFinishedEvent::eventType) {
        vAdminFinished(static_cast<FVCommFinishedEvent *>(event)->id());
    } else if (event->type() == FVCommShowEvent::eventType) {
        showEx();
        utWindowToFront(this);
    } else if (event->type() == FConnectBookmarkEvent::eventType) {
        // Opening the bookmark comes with the bookmark list; until then the
        // window shows itself.
        showEx();
    } else {
        QMainWindow::customEvent(event);
    }
}

void MainWnd::vAdminFinished(int id)
{
    const auto it = std::find_if(m_listComm.begin(), m_listComm.end(),
                                 [id](const VAdminComm *comm) { return comm->id() == id; });
    if (it != m_listComm.end()) {
        VAdminComm *comm = *it;
        m_listComm.erase(it);
        delete comm;
    }
    if (!m_listComm.isEmpty())
        return;
    if (m_leaveOpen)
        showEx();
    else
        close();
}

void MainWnd::closeEvent(QCloseEvent *event)
{
    if (!m_listComm.isEmpty()) {
        hide();
        event->ignore();
        return;
    }
    m_saver->save();
    event->accept();
    Q_EMIT closedForGood();
}
