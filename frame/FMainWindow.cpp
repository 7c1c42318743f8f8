/*
 * Builds the main window's status bar, animations and menu-bar ids, and changes them while the
 * program runs. The constructor works in a fixed order: pictures first, then the cells that show
 * them, then the animations that draw into one cell's labels. A section window's menus come in
 * through slotShowViewMenu, and the ids kept in m_viewMenuIds let clearViewMenu take them out
 * again. The loading text is shared state: slotSetAnimationText stores it,
 * setLoadingAnimation(true) shows it, and setLoadingAnimation(false) puts the standard one back.
 */
#include "FMainWindow.h"

#include "FrameImages.h"
#include "FAnimation.h"
#include "FApplication.h"
#include "FDlgAbout.h"
#include "FStreamComm.h"
#include "DBRights.h"
#include "FWidgetStatus.h"
#include "UtApplicationBase.h"
#include "UtDebugObject.h"
#include "UtDialogs.h"
#include "UtGlobals.h"
#include "UtKontainer.h"
#include "UtRegional.h"
#include "VViewMenu.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

namespace {

const char *const loadingTextSource = QT_TRANSLATE_NOOP("FMainWindow", "Loading...");

// Pictures are loaded once per process and kept until it ends.
QPixmap picture(const char *name)
{
    static QHash<QString, QPixmap> cache;
    const QString key = QLatin1String(name);
    const auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return *found;
    // The static picture functions can be called before any window exists, so the images are
    // initialised here as well as in the constructor.
    FrameImages::init();
    const QPixmap pixmap(QStringLiteral(":/images/") + key);
    // A missing image gives a null pixmap, which is cached too, so later calls return it without
    // trying the file again.
    cache.insert(key, pixmap);
    return pixmap;
}

QList<QPixmap> frames(const char *stem, int count)
{
    QList<QPixmap> list;
    for (int i = 1; i <= count; ++i)
        list.append(picture(QStringLiteral("%1%2.png").arg(QLatin1String(stem)).arg(i).toLatin1().constData()));
    return list;
}

} // namespace

QPixmap FMainWindow::pxLoadNo() { return picture("f_statusnotloaded.png"); }
QPixmap FMainWindow::pxLoadYes() { return picture("f_statusloaded.png"); }
QPixmap FMainWindow::pxConnNo() { return picture("f_statusnotconnected.png"); }
QPixmap FMainWindow::pxConnYes() { return picture("f_statusconnected.png"); }
QPixmap FMainWindow::pxTree() { return picture("f_statustree.png"); }
QPixmap FMainWindow::pxUser() { return picture("f_statususer.png"); }
QPixmap FMainWindow::pxUserReadOnly() { return picture("f_statususerreadonly.png"); }
QList<QPixmap> FMainWindow::loadingFrames() { return frames("f_statusloading", 6); }
QList<QPixmap> FMainWindow::connectingFrames() { return frames("f_statusconnecting", 4); }

FMainWindow::FMainWindow(QWidget *parent, const char *name)
    : TFMainWindow(parent, name)
    , m_saver(this, QStringLiteral("/MainWindow"))
    , m_loadingText(tr(loadingTextSource))
{
    FrameImages::init();
    m_actHelp->setIcon(QIcon(QStringLiteral(":/images/f_menuhelp.png")));
    createPixmaps();
    initStatuses();
    initAnimations();
    initAbout();
    setUniqueMenuIDs();
    m_saver.load(defaultWidth, defaultHeight);
}

// The unique_ptr members are destroyed after this body but before the base class deletes its child
// widgets, so the labels outlive the animations that use them.
FMainWindow::~FMainWindow()
{
    // The animations restore the cursors before the cells go.
    if (m_loadingAnimation)
        m_loadingAnimation->stop();
    if (m_connectingAnimation)
        m_connectingAnimation->stop();
}

void FMainWindow::createPixmaps()
{
    m_pxLoadNo = pxLoadNo();
    m_pxLoadYes = pxLoadYes();
    m_pxConnNo = pxConnNo();
    m_pxConnYes = pxConnYes();
}

// Cells added with addWidget sit on the left and permanent ones on the right, in the order added
// here. The stretch of 1000 against 0 gives the spare width to the message cell. The last two
// calls need the message and user cells to exist.
void FMainWindow::initStatuses()
{
    QStatusBar *bar = statusBar();

    m_cellMessage = new FWidgetStatus(bar, QPixmap(), QString());
    m_cellMessage->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_cellMessage->setMinimumWidth(100);
    bar->addWidget(m_cellMessage, 1000);

    m_cellTree = new FWidgetStatus(bar, pxTree(), QString());
    m_cellTree->setMinimumWidth(100);
    bar->addPermanentWidget(m_cellTree, 0);

    m_cellConnection = new FWidgetStatus(bar, m_pxConnNo, QString());
    bar->addPermanentWidget(m_cellConnection, 0);

    m_cellUser = new FWidgetStatus(bar);
    bar->addPermanentWidget(m_cellUser, 0);

    m_cellLoading = new FWidgetStatus(bar, m_pxLoadNo, tr("Not Connected"));
    m_cellLoading->setMinimumWidth(100);
    bar->addPermanentWidget(m_cellLoading, 0);

    setStatusMessage(tr("Ready."));
    setStatusUserRights(true);
}

void FMainWindow::initAnimations()
{
    // Both animations draw into the same two labels, so they must not run at the same time;
    // whoever starts one has to stop the other first.
    m_loadingAnimation = std::make_unique<FAnimation>(m_cellLoading->m_lblPixmap,
                                                      m_cellLoading->m_lblText, loadingInterval, true);
    for (const QPixmap &frame : loadingFrames())
        m_loadingAnimation->addPixmap(frame);
    m_connectingAnimation = std::make_unique<FAnimation>(
        m_cellLoading->m_lblPixmap, m_cellLoading->m_lblText, connectingInterval, true);
    for (const QPixmap &frame : connectingFrames())
        m_connectingAnimation->addPixmap(frame);
}

void FMainWindow::initAbout()
{
    const UtApplicationBase *app = dynamic_cast<const UtApplicationBase *>(QCoreApplication::instance());
    // The cast gives null when there is no application object or it is of another type; this
    // default-built object then supplies the texts.
    const UtApplicationBase base;
    const UtApplicationBase *texts = app ? app : &base;
    m_actAbout->setText(texts->getText(UtApplicationBase::TextAboutMenu));
    const QString tip = texts->getText(UtApplicationBase::TextAboutTip);
    m_actAbout->setToolTip(tip);
    m_actAbout->setStatusTip(tip);
    // The guide cannot be opened from here.
    m_actHelp->setVisible(false);
}

// The ids run up to the top of a 32-bit int: position 2 gets 2147483549 and position 100 gets
// 2147483647, so no more than 101 entries fit.
void FMainWindow::setUniqueMenuIDs()
{
    const int count = static_cast<int>(MenuBarEditor->actions().size());
    for (int position = 0; position < count; ++position)
        setMenuBarId(position, firstMenuBarId + position);
}

void FMainWindow::showEx()
{
    m_saver.showWindow();
}

// A derived class that may refuse the close must call this only after deciding to let it happen,
// because it saves and accepts without asking.
void FMainWindow::closeEvent(QCloseEvent *event)
{
    m_saver.save();
    event->accept();
}

void FMainWindow::setStatusTree(const QString &text)
{
    m_cellTree->setText(text);
}

void FMainWindow::setStatusMessage(const QString &text)
{
    setStatusMessage(QPixmap(), text);
}

void FMainWindow::setStatusMessage(const QPixmap &picture, const QString &text)
{
    m_cellMessage->setPixmap(picture);
    m_cellMessage->setText(text);
}

void FMainWindow::setStatusUserRights(bool full)
{
    const QString user = kont()->loadString(QLatin1String(utKontUser));
    const DBConn *connection = utDB();
    // Without full, a missing connection counts as read-only, since no write right can be read
    // from it.
    if (full || (connection && (connection->rights() & DBRights::Write))) {
        m_cellUser->setPixmap(pxUser());
        m_cellUser->setText(user);
    } else {
        m_cellUser->setPixmap(pxUserReadOnly());
        m_cellUser->setText(user + QLatin1Char(' ')
                            + tr("(read only)", "user (read only)") + QLatin1Char(' '));
    }
}

void FMainWindow::setLoadingAnimation(bool on)
{
    if (on) {
        m_loadingAnimation->start(m_loadingText);
        return;
    }
    // A text set through slotSetAnimationText lasts until the animation is switched off; the next
    // run starts with the standard text unless it is set again.
    const QString standard = tr(loadingTextSource);
    if (m_loadingText != standard)
        m_loadingText = standard;
    const DBConn *connection = utDB();
    if (connection && connection->isConnected()) {
        m_cellLoading->setText(tr("Ready"));
        m_cellLoading->setPixmap(m_pxLoadYes);
    } else {
        m_cellLoading->setText(tr("Not Connected"));
        m_cellLoading->setPixmap(m_pxLoadNo);
    }
    m_loadingAnimation->stop();
}

void FMainWindow::slotSetAnimationText(const QString &text)
{
    m_loadingText = text;
}

// Starts the animation only when it is idle, so repeated calls step one run instead of restarting
// it.
void FMainWindow::slotAnimationLoadingSyn()
{
    if (!m_loadingAnimation->isRunning())
        setLoadingAnimation(true);
    m_loadingAnimation->step(true);
}

QString FMainWindow::getHelpFile() const
{
    const QString base = FApplication::versionBaseName();
    const QString lang1 = kont()->loadString(QLatin1String(utKontPreferredLanguage1));
    const QString lang2 = kont()->loadString(QLatin1String(utKontPreferredLanguage2));
    if (const FApplication *app = utApp(); app && app->regional())
        return app->regional()->findHelp(base, lang1, lang2);
    // Without the application's regional object a local one does the search; its directory is set
    // before findHelp runs.
    UtRegional regional;
    regional.m_appDir = UtRegional::appDirPath();
    return regional.findHelp(base, lang1, lang2);
}

void FMainWindow::slotShowViewMenu(const VViewMenu *menu)
{
    clearViewMenu();
    setViewMenu(menu);
}

void FMainWindow::clearViewMenu()
{
    for (int id : std::as_const(m_viewMenuIds))
        removeMenuBarItem(id);
    m_viewMenuIds.clear();
}

// Position 0 stays with the first fixed menu, so new ones go in from 1 and push the rest right.
// Items without a popup use up no position: for popup, none, popup, the two menus go to 1 and 2. A
// negative id is not recorded, so clearViewMenu does not try to remove it.
void FMainWindow::setViewMenu(const VViewMenu *menu)
{
    if (!menu)
        return;
    int position = 1;
    for (const VViewMenuItem &item : menu->items()) {
        if (!item.m_popup)
            continue;
        const int id = insertMenuBarItem(item.m_text, item.m_popup, item.m_id, position++);
        if (id >= 0)
            m_viewMenuIds.append(id);
    }
}

void FMainWindow::menuBarItemActivated(QAction *entry)
{
    slotMenuActivated(menuBarId(entry));
}

void FMainWindow::slotMenuActivated(int id)
{
    UtDebugObject::s_instance->debug(UtDebugObject::LevelRoutine, UtDebugObject::MessageType::menu,
                                     QStringLiteral("menu change: %1 (%2)").arg(menuBarText(id)).arg(id));
}

void FMainWindow::slotConnectNew()
{
    FStreamComm::adminSend(FStreamComm::ConnectNew);
}

// Goes through closeEvent, so quitting from the menu can be refused just like closing the window.
void FMainWindow::slotQuit()
{
    close();
}

void FMainWindow::slotAbout()
{
    FDlgAbout dialog(this);
    dialog.m_frmBack->setMinimumSize(394, 284);
    dialog.m_frmBack->setMaximumSize(394, 284);
    dialog.resize(394, 284);
    dialog.init();
    dialog.setInfo(m_infoText);
    dialog.setCredits(m_credits);
    UtDialogs::exec(&dialog);
}

void FMainWindow::slotHelp()
{
    const QString path = getHelpFile();
    // The temporary from toUtf8() lives until the whole call ends, so the pointer stays valid
    // while trace runs.
    UtDebugObject::s_instance->trace(UtDebugObject::MessageType::code, "help file: %s",
                                     path.isEmpty() ? "(none)" : path.toUtf8().constData());
}
