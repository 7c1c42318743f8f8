/*
 * Connects the navigation tree with the right pane: a selection runs through
 * slotSelectionChanged() and handleItem() to a new page, which replaces the previous one in a
 * stacked widget. handleItem() first deals with an open log search, then calls createWindow(),
 * initWindow(), setTopAndBottom() and showWnd(); when an early step refuses, the tree returns to
 * the item shown last. Separately, an asynchronous query fetches the log names, from which
 * slotLogsLoaded() builds the Logs folder. m_wnd is the window being switched to, and m_pages
 * holds the stack's page under s_pageId.
 */
#include "FWindow.h"

#include "DBCOL.h"
#include "DBConn.h"
#include "DBCtrl.h"
#include "DBKol.h"
#include "DBRow.h"
#include "DBTable.h"
#include "FBannerEvent.h"
#include "FDlgLogSearch.h"
#include "FLogFind.h"
#include "FLogView.h"
#include "FMainTree.h"
#include "FMainTreeItem.h"
#include "FMainWindow.h"
#include "FWidgetBottom.h"
#include "FWidgetTop.h"
#include "FWndFolder.h"
#include "FWndLog.h"
#include "UtDebugObject.h"
#include "UtDialogs.h"
#include "UtGlobals.h"
#include "UtKontainer.h"
#include "UtUtils.h"
#include "VForm.h"
#include "VPushButton.h"

#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QSplitter>
#include <QStyle>
#include <QStackedWidget>
#include <QTimer>

// Static, so the counters and the item shown last outlast a single FWindow.
int FWindow::s_pageId = FWindow::FirstPageId;
int FWindow::s_logItemId = FWindow::LogFolderId;
int FWindow::s_lastShownId = FWindow::InfoWindowId;

namespace {

const DBCOL logListCols[] = {
    {DBKol::String, "Name", 0},
    {0, nullptr, 0},
};

// The pause between deselecting and selecting the current item again.
constexpr int ReselectPause = 200;

FMainWindow *mainWindow()
{
    return qobject_cast<FMainWindow *>(utMainWnd());
}

QPixmap imagePixmap(const char *name)
{
    return FMainTree::collectionPixmap(QLatin1String(name));
}

// The item shown last in the tree: the last child of the last child, down
// to the bottom, whether or not its folders are open.
FMainTreeItem *lastItem(QTreeWidget *tree)
{
    if (tree->topLevelItemCount() == 0)
        return nullptr;
    QTreeWidgetItem *item = tree->topLevelItem(tree->topLevelItemCount() - 1);
    while (item->childCount() > 0)
        item = item->child(item->childCount() - 1);
    // Only an item of the tree's own type may be cast; any other counts as no item.
    return item->type() == FMainTreeItem::RttiType ? static_cast<FMainTreeItem *>(item) : nullptr;
}

} // namespace

FWindow::FWindow(QWidget *parent)
    : VObject<TFWindow>(parent, "FWindow")
{
    // Closing the window deletes the object, so it must be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    m_db = utDB();
    m_hasLog = kont()->loadBool(QLatin1String(utKontAdminHasLog), QString(), false);
    m_wnd = nullptr;
    m_scroll = false;
    // The window filters its own events; this is how an FBannerEvent reaches eventFilter().
    installEventFilter(this);

    connect(m_lvMainTree, &FMainTree::signalSelectionChanged, this, &FWindow::slotSelectionChanged);
    connect(m_lvMainTree, &FMainTree::signalOnItem, this, &FWindow::slotOnItem);

    m_reselectTimer = new QTimer(this);
    m_reselectTimer->setSingleShot(true);
    m_reselectTimer->setInterval(ReselectPause);
    connect(m_reselectTimer, &QTimer::timeout, this, [this] {
        // Unless the user has chosen an item meanwhile.
        if (m_reselectId >= 0 && !m_lvMainTree->currentItem())
            m_lvMainTree->setItem(m_reselectId, false);
        m_reselectId = -1;
    });

    if (m_db)
        m_logList = new DBTable(m_db, QStringLiteral("LogList()"), logListCols, false, true,
                                nullptr, nullptr, false, false);
    // The start-up counter keeps the first window's load from dropping the
    // query of the log list.
    startLogListQuery();
}

FWindow::~FWindow()
{
    m_reselectTimer->stop();
    m_shownWnd = nullptr;
    // The map is emptied before its pages are deleted, so code running during their destruction
    // finds none of them there. Deleting them here, not in the base destructor, also means they go
    // while this object is still a complete FWindow.
    const QList<QWidget *> pages = m_pages.values();
    m_pages.clear();
    qDeleteAll(pages);
    m_wnd = nullptr;
    delete m_logList;
    m_logList = nullptr;
    // A query still unanswered holds the start-up counter up, and no slot of this object will
    // lower it any more.
    if (m_logQueryPending)
        vobject::VObjectSlot::setAppInit(false);
}

void FWindow::startLogListQuery()
{
    if (!m_logList)
        return;
    // One raise of the start-up counter per outstanding query: a query that
    // a lost connection dropped gets no answer, and is replaced by the next.
    if (!m_logQueryPending) {
        vobject::VObjectSlot::setAppInit(true);
        m_logQueryPending = true;
    }
    m_logList->asynSelect(this, SLOT(slotLogsLoaded()), this, SLOT(slotLogsError(QString)));
}

// Lowers the counter only if a query of this object raised it. Both answer slots call this, and a
// second answer must not lower it twice.
void FWindow::endLogListQuery()
{
    if (m_logQueryPending) {
        m_logQueryPending = false;
        vobject::VObjectSlot::setAppInit(false);
    }
}

// The order matters: the tree needs its items before an item is set and the names are measured,
// and the right pane must exist before the last step shows a page in it.
void FWindow::init()
{
    initGui();
    defineMainTree();
    m_lvMainTree->loadSettings();
    m_lvMainTree->setItem(InfoWindowId, false);
    fitTreeWidth();
    createRightPane();
    initAdmin();
    if (FMainTreeItem *item = m_lvMainTree->currentTreeItem()) {
        item->setPix();
        // Shows the first page by a direct call, without relying on the tree's signal.
        slotSelectionChanged(item, item->text(0));
    }
}

void FWindow::initGui()
{
    m_splTree->setChildrenCollapsible(false);
    m_splTree->setStretchFactor(0, 0);
    m_splTree->setStretchFactor(1, 1);
    // The lower bound of 1 keeps the second size positive in a narrow window: a width of 200 gives
    // 220 and 1, and the splitter scales both to the real width.
    m_splTree->setSizes({220, std::max(1, width() - 220)});
    if (m_hasLog)
        m_listLog->setDebugEnabled(true);
    else
        m_listLog->hide();
    m_splLog->setStretchFactor(0, 1);
    m_splLog->setStretchFactor(1, 0);
    m_splLog->setSizes({400, std::max(1, height() - 400)});
}

// The tree starts wide enough for the longest name of its items (those in
// closed folders too: opening one later cuts nothing), and never narrower
// than its minimum; room for a scroll bar is kept, so one that appears when
// folders are opened cuts nothing either.
void FWindow::fitTreeWidth()
{
    const int names = m_lvMainTree->allNamesWidth();
    const int scrollBar = m_lvMainTree->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr,
                                                              m_lvMainTree);
    // With names 180 wide, a frame of 1 and a scroll bar of 16, the sum is 180 + 2 + 16 = 198; a
    // minimum width of 220 would win over it.
    const int wanted = std::max(m_lvMainTree->minimumWidth(),
                                names + 2 * m_lvMainTree->frameWidth() + scrollBar);
    m_splTree->setSizes({wanted, std::max(1, width() - wanted)});
}

void FWindow::createRightPane()
{
    const QPixmap line = imagePixmap("f_topline.png");
    m_top = new FWidgetTop(m_frmRightPane, line, imagePixmap("f_topvardo.png"));
    if (!line.isNull()) {
        QPalette palette = m_top->palette();
        palette.setBrush(QPalette::Window, QBrush(line));
        m_top->setPalette(palette);
        m_top->setAutoFillBackground(true);
    }
    m_top->setPixmap(getIcon(IconBanner));
    m_top->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_top->hide();

    m_stack = new QStackedWidget(m_frmRightPane);
    m_stack->setObjectName(QStringLiteral("m_stack"));

    m_bottom = new FWidgetBottom(m_frmRightPane);
    m_bottom->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_bottom->hide();

    m_layout = new QVBoxLayout(m_frmRightPane);
    m_layout->setContentsMargins(2, 2, 2, 2);
    m_layout->setSpacing(0);
    m_layout->insertWidget(0, m_top);
    m_layout->insertWidget(1, m_stack);
    m_layout->insertWidget(2, m_bottom);

    // With tab focus only, a click on a button leaves the keyboard focus in the field being
    // edited.
    m_bottom->m_pbtnApply->setFocusPolicy(Qt::TabFocus);
    m_bottom->m_pbtnReset->setFocusPolicy(Qt::TabFocus);
    setTabOrder(m_bottom->m_pbtnApply, m_bottom->m_pbtnReset);
    setTabOrder(m_bottom->m_pbtnReset, m_listLog);
    setTabOrder(m_listLog, m_lvMainTree);
    m_listLog->setFocusPolicy(Qt::WheelFocus);

    // A placeholder, so the stack has a current page from the start; the next showWnd() deletes
    // it.
    m_wnd = new QLabel(tr("starting up"), m_frmRightPane);
    m_scroll = false;
    showWnd(m_wnd, false);

    connect(m_bottom->m_pbtnApply, &QAbstractButton::clicked, this, &FWindow::slotApplyClicked);
    connect(m_bottom->m_pbtnReset, &QAbstractButton::clicked, this, &FWindow::slotResetClicked);
}

// For a scrolled window this is the surrounding scroll area, not the window itself; that one is in
// m_shownWnd.
QWidget *FWindow::currentPage() const
{
    return m_stack ? m_stack->currentWidget() : nullptr;
}

void FWindow::setWidgetBottomEnabled(bool on)
{
    if (m_bottom)
        m_bottom->setEnabled(on);
}

// --- switching ---------------------------------------------------------------

void FWindow::slotSelectionChanged(FMainTreeItem *item, const QString &path)
{
    if (!item)
        return;
    // After a refusal the earlier page is still on screen, so the tree is set back to its item.
    // s_lastShownId changes only after a successful switch and therefore still names it.
    if (!handleItem(item)) {
        m_lvMainTree->setItem(s_lastShownId, true);
        return;
    }
    if (FMainWindow *main = mainWindow())
        main->setStatusTree(path);
    s_lastShownId = item->id();
}

bool FWindow::handleItem(FMainTreeItem *item)
{
    // A switch deletes the page shown now, which may be the one that opened the dialog.
    if (utIsModalDialogOpen()) {
        UtDebugObject::s_instance->debug(UtDebugObject::LevelAll, UtDebugObject::MessageType::alert,
                                         QStringLiteral("QT 'modal dialog' bug in handleItem()."));
        return false;
    }
    if (FDlgLogSearch *find = FWndLog::s_logFind ? FWndLog::s_logFind->dialog() : nullptr) {
        if (find->isSearching()) {
            // A running search can be stopped only when the setting makes searches asynchronous.
            // Otherwise, or when slotStop() returns false, the switch is refused and the search
            // goes on.
            const bool async = kont()->loadBool(QLatin1String(utKontIsAsyncLogSearch), QString(), false);
            if (!async || !find->slotStop())
                return false;
        }
        find->slotSetSearchingAppearance(false);
        // The search dialog stays for another log and comes to the front if it is open; for other
        // items it is hidden, not deleted.
        if (item->type() == FMainTreeItem::ServerLog) {
            if (!find->isHidden())
                find->raise();
        } else {
            find->hide();
        }
    }
    if (FMainWindow *main = mainWindow())
        main->clearViewMenu();
    if (!createWindow(item))
        return false;
    if (!initWindow(item))
        return false;
    setTopAndBottom(item);
    showWnd(m_wnd, m_scroll);
    return true;
}

// Sets m_wnd and also m_scroll, by which showWnd() decides on a scroll area: forms and folder
// pages get one, a log window does not. False means that there is nothing to show.
bool FWindow::createWindow(FMainTreeItem *item)
{
    switch (item->type()) {
    case FMainTreeItem::Window:
    case FMainTreeItem::InfoWindow:
        m_wnd = createWnd(item->id(), m_frmRightPane);
        m_scroll = true;
        break;
    case FMainTreeItem::Folder:
        m_wnd = new FWndFolder(m_frmRightPane, item);
        m_scroll = true;
        break;
    case FMainTreeItem::ServerLog:
        m_wnd = createLogWnd(m_frmRightPane, item->text(0));
        m_scroll = false;
        break;
    }
    if (m_wnd && m_wnd->parentWidget() != m_frmRightPane) {
        // Not ours to show; its parent keeps it.
        m_wnd = nullptr;
        return false;
    }
    return m_wnd != nullptr;
}

bool FWindow::initWindow(FMainTreeItem *item)
{
    auto *form = qobject_cast<VForm *>(m_wnd);
    // Only a VForm or an FWndLog is accepted as a page.
    if (!form && !qobject_cast<FWndLog *>(m_wnd)) {
        // A window the right pane cannot show must not stay behind in it.
        delete m_wnd;
        m_wnd = nullptr;
        return false;
    }
    // Only a folder page gets its initView() call here; other windows are shown as they were
    // created.
    if (item->type() == FMainTreeItem::Folder)
        form->initView(true, item->id());
    return true;
}

// A log window has the pane to itself, a folder has the title but no buttons, and a form decides
// about the buttons through showWidgetBottom(). The title is filled before it is shown, so the
// previous item's name does not appear.
void FWindow::setTopAndBottom(FMainTreeItem *item)
{
    if (item->type() != FMainTreeItem::ServerLog) {
        m_top->setText(item->name());
        m_top->setPixmap(item->banner().isNull() ? getIcon(IconBanner) : item->banner());
        m_top->show();
    }
    switch (item->type()) {
    case FMainTreeItem::Folder:
        m_bottom->hide();
        break;
    case FMainTreeItem::ServerLog:
        m_top->hide();
        m_bottom->hide();
        break;
    case FMainTreeItem::Window:
    case FMainTreeItem::InfoWindow: {
        const auto *form = qobject_cast<VForm *>(m_wnd);
        m_bottom->setVisible(form && form->showWidgetBottom());
        break;
    }
    }
}

void FWindow::showWnd(QWidget *window, bool scroll)
{
    if (QLayout *layout = window->layout())
        layout->setContentsMargins(20, 20, 20, 20);
    QWidget *page = window;
    if (scroll) {
        auto *area = new QScrollArea;
        area->setObjectName(QStringLiteral("m_scrollView"));
        area->setFrameShape(QFrame::NoFrame);
        area->setWidgetResizable(true);
        // The scroll area takes ownership of the window, so deleting the page later deletes the
        // window too.
        area->setWidget(window);
        page = area;
    }
    // The id moves on only when a page is already there. With a page under 7, the new one is
    // stored under 8, and then 7 is removed and deleted; the first page takes s_pageId as it
    // stands.
    const int oldId = s_pageId;
    QWidget *old = m_pages.value(oldId);
    if (old)
        ++s_pageId;
    m_pages.insert(s_pageId, page);
    m_stack->addWidget(page);
    // The new page becomes current before the old one leaves the stack, so the stack is never
    // without a page in between.
    m_stack->setCurrentWidget(page);
    m_shownWnd = window;
    if (old) {
        m_pages.remove(oldId);
        m_stack->removeWidget(old);
        // Its queued requests are cancelled and its tables wait for the
        // worker (the views' and tables' own destructors).
        delete old;
    }
}

// --- the Logs folder ---------------------------------------------------------

void FWindow::slotLogsLoaded()
{
    // Comes before the early returns, so the start-up counter drops even when no folder is built.
    endLogListQuery();
    // A second answer (a query repeated before the first came back) builds
    // no second folder.
    if (!m_logList || m_lvMainTree->findTreeItem(LogFolderId))
        return;
    FMainTreeItem *last = lastItem(m_lvMainTree);
    FMainTreeItem *folder = nullptr;
    // With a folder still on the tree's stack, Logs becomes its child. The item to insert after
    // must be a sibling, so the walk climbs from the last item until depth() is no longer above 1.
    if (FMainTreeItem *open = m_lvMainTree->folderStackTop()) {
        FMainTreeItem *after = last;
        while (after && after->depth() > 1)
            after = static_cast<FMainTreeItem *>(after->parent());
        folder = getLogFolderItem(open, after);
    } else {
        // At the top level the sibling must be a top-level item, so the walk ends at the one
        // without a parent.
        FMainTreeItem *after = last;
        while (after && after->parent())
            after = static_cast<FMainTreeItem *>(after->parent());
        folder = getLogFolderItem(m_lvMainTree, after);
    }
    if (!folder)
        return;
    // Each log is inserted after the one before it, which keeps the order of the rows; a null item
    // leaves the predecessor as it was.
    FMainTreeItem *previous = folder;
    for (const auto &row : m_logList->rows()) {
        if (FMainTreeItem *item = createLogItem(folder, previous, row->text(QStringLiteral("Name"))))
            previous = item;
    }
    if (m_lvMainTree->logFolderShouldBeOpened())
        folder->setExpanded(true);
}

void FWindow::slotLogsError(const QString &)
{
    // No folder is built then, so reconnectCurrentWnd() will find it missing and ask again.
    endLogListQuery();
}

FMainTreeItem *FWindow::getLogFolderItem(FMainTreeItem *parent, FMainTreeItem *after)
{
    return new FMainTreeFolderItem(parent, after, LogFolderId, tr("Logs"), tr("Log files."),
                                   FIconSet(), FIconSet());
}

FMainTreeItem *FWindow::getLogFolderItem(FMainTree *tree, FMainTreeItem *after)
{
    return new FMainTreeFolderItem(tree, after, LogFolderId, tr("Logs"), tr("Log files."),
                                   FIconSet(), FIconSet());
}

FMainTreeItem *FWindow::createLogItem(FMainTreeItem *folder, FMainTreeItem *after,
                                      const QString &name)
{
    // Raised before use: the first log gets LogFolderId + 1 and cannot clash with the folder's own
    // id.
    ++s_logItemId;
    return new FMainTreeItem(folder, after, FMainTreeItem::ServerLog, s_logItemId, name, name,
                             FIconSet(), QPixmap());
}

QPixmap FWindow::getIcon(IconType)
{
    return QPixmap();
}

// --- connection ----------------------------------------------------------------

void FWindow::initAdmin()
{
    if (m_top)
        m_top->removeBanners();
    DBCtrl *ctrl = m_db ? m_db->ctrl() : nullptr;
    // Undo commands the controller still holds are applied synchronously before initQueries(). The
    // start-up counter is up meanwhile and comes down whether or not this succeeds; a system error
    // shows no message here.
    if (ctrl && !ctrl->undoCommands().isEmpty()) {
        vobject::VObjectSlot::setAppInit(true);
        if (!ctrl->synApply(true) && !ctrl->isSysError())
            warningMessage(UtDialogs::escape(ctrl->errorText()));
        vobject::VObjectSlot::setAppInit(false);
    }
    initQueries();
}

void FWindow::reconnectCurrentWnd()
{
    if (FMainTreeItem *item = m_lvMainTree->currentTreeItem();
        item && m_lvMainTree->currentItem() == item) {
        // Deselected now, selected again after the pause: the normal switch
        // then rebuilds the window after the tree's delay.
        m_reselectId = item->id();
        m_lvMainTree->setCurrentItem(nullptr);
        m_reselectTimer->start();
    }
    // A missing folder means that no earlier query has delivered the logs.
    if (!m_lvMainTree->findTreeItem(LogFolderId))
        startLogListQuery();
}

// --- apply and reset -------------------------------------------------------

bool FWindow::callApply()
{
    // The slots of signalApply report failure by clearing `ok` through the pointer, so the result
    // is true when none is connected. They must be connected directly: a queued slot would write
    // to a local that no longer exists.
    bool ok = true;
    emit signalApply(&ok);
    return ok;
}

void FWindow::slotApplyClicked()
{
    // Nobody waits for a result here, so slots of signalApply must accept a null pointer.
    emit signalApply(nullptr);
}

void FWindow::slotResetClicked()
{
    emit signalReset();
}

void FWindow::slotOnItem(FMainTreeItem *item)
{
    FMainWindow *main = mainWindow();
    if (!main)
        return;
    // Without an item, or for one without a description, the previous message is cleared.
    if (item && !item->description().isEmpty())
        main->setStatusMessage(item->currentPixmap(FIconSet::Small, FIconSet::Normal, FIconSet::Off),
                               item->description());
    else
        main->setStatusMessage(QString());
}

bool FWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this && event->type() == static_cast<QEvent::Type>(FBannerEvent::Type)) {
        // The cast confirms the class, because the type number alone could belong to another
        // event.
        if (auto *banner = dynamic_cast<FBannerEvent *>(event)) {
            if (m_top)
                m_top->addBanner(banner->m_pixmap);
            // The event counts as handled even when there is no title banner yet; its picture is
            // then dropped.
            return true;
        }
    }
    return VObject<TFWindow>::eventFilter(watched, event);
}
