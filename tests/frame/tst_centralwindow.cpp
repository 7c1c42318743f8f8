// The central window with the test product against the in-process stand-in:
// the tree from the definition, window switching (one page, earlier windows
// deleted, banner and bar per item type), refused switches, the Logs folder
// from "LogList()", the go-to queue, Apply and Reset, re-sending held-back
// statements and banners added by event.

#include "TestMain.h"

#include "AdminSimFixture.h"
#include "DBConn.h"
#include "DBCtrl.h"
#include "DBReq.h"
#include "FBannerEvent.h"
#include "FGotoWindow.h"
#include "FMainTree.h"
#include "FMainTreeItem.h"
#include "FMainWindowEx.h"
#include "FWidgetBottom.h"
#include "FWidgetStatus.h"
#include "FWidgetTop.h"
#include "FWndFolder.h"
#include "StandInTrust.h"
#include "TestInfoForm.h"
#include "TestListForm.h"
#include "TestLogWindow.h"
#include "TestProductWindow.h"
#include "TestSettingsForm.h"
#include "TestTabWindow.h"
#include "UtDialogs.h"
#include "UtFilePaths.h"
#include "UtKontainer.h"
#include "VObjectSlot.h"
#include "VPushButton.h"
#include "WarningLog.h"
#include "tinydb_defs.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSettings>
#include <QSignalSpy>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>

#include <memory>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_centralwindow {

namespace {

// One line per item: indentation by depth, then "id name".
QStringList walk(QTreeWidget *tree)
{
    QStringList lines;
    // The lambda calls itself, so it needs a named std::function captured by reference; an auto
    // lambda could not refer to itself here.
    std::function<void(QTreeWidgetItem *, int)> visit = [&](QTreeWidgetItem *item, int depth) {
        // The cast is unchecked, so every item put into the tree has to be an FMainTreeItem.
        const auto *t = static_cast<FMainTreeItem *>(item);
        // Two spaces per level: Rules, with id 51 at depth 2, becomes four spaces and "51 Rules".
        lines << QString(depth * 2, u' ') + QString::number(t->id()) + u' ' + t->text(0);
        for (int i = 0; i < item->childCount(); ++i)
            visit(item->child(i), depth + 1);
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        visit(tree->topLevelItem(i), 0);
    return lines;
}

// Reads a single pixel, which is enough to tell plainly coloured test icons apart. Integer
// division picks (27, 24) in a 55 x 48 picture.
QColor centreColour(const QPixmap &pixmap)
{
    return pixmap.toImage().pixelColor(pixmap.width() / 2, pixmap.height() / 2);
}

} // namespace

// The server lives for the whole run, while connection, windows and queue are made anew around
// each test. Rows a test leaves in the server's tables are therefore seen by later tests, which is
// why tests that add rows delete them again.
class TestCentralWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<AdminSimFixture> m_server;
    std::unique_ptr<DBConn> m_conn;
    std::unique_ptr<FMainWindowEx> m_main;
    // Guarded rather than owned: the main window deletes its central widget, and this pointer then
    // turns null, which cleanup() checks.
    QPointer<TestProductWindow> m_window;
    std::unique_ptr<FGotoWindow> m_queue;
    // Requests caught by the dialog hook. init() empties the list, so a test sees just the boxes
    // raised since its own start.
    QList<UtDialogRequest> m_boxes;

    // Defines what "LogList" answers. Call it before build(), because the central window asks
    // during start-up. Tests call it again after init() has done so and rely on the latest
    // definition taking effect.
    void setLogs(const QStringList &names, bool fail = false)
    {
        SimProcedure logList;
        logList.name = QStringLiteral("LogList");
        logList.checkArguments = SimProcedure::noArguments;
        // Captured by value, because the procedure runs long after this call has returned and its
        // arguments are gone.
        logList.run = [names, fail](const SimSession &, const QStringList &) {
            if (fail)
                return SimResult::error(301);
            SimResult r;
            r.columns = {{QStringLiteral("Name"), TinyDBString, 0}};
            for (const QString &name : names)
                r.rows.append({name});
            // Counted after the loop, so an empty list gives a successful answer with 0 rows,
            // which is a different case from the error above.
            r.affected = r.rows.size();
            return r;
        };
        m_server->addProcedure(logList);
    }

    // Builds the main and the central window as the start-up does; the tree
    // is enabled as after the information page has loaded.
    void build()
    {
        m_main = std::make_unique<FMainWindowEx>();
        // Both windows are entered in the container before init() runs, so a lookup made from
        // there already finds them.
        kont()->saveObject<FMainWindowEx>(QLatin1String(utKontFMainWnd), m_main.get());
        m_window = new TestProductWindow(m_main.get());
        kont()->saveObject<FWindow>(QLatin1String(utKontFWindow), m_window.data());
        m_window->init();
        // Hands ownership to the main window; from here on, resetting m_main deletes the central
        // window too.
        m_main->setCentralWidget(m_window);
        m_main->show();
        m_window->mainTree()->setEnabled(true);
    }

    FMainTree *tree() const { return m_window->mainTree(); }

    // Selects an item as a user would and waits for the window it builds.
    bool selectAndWait(int id)
    {
        // Returns false at once for an unknown id, and after 3 seconds if no new window appears.
        // The item must not be the current one already, since Qt then reports no change and
        // nothing is built.
        const int before = m_window->createdIds.size() + m_window->createdLogs.size();
        FMainTreeItem *item = tree()->findTreeItem(id);
        if (!item)
            return false;
        // Kept for comparison of the address alone. The switch may delete this window while the
        // wait runs, so it must not be dereferenced.
        QWidget *old = m_window->currentWnd();
        tree()->setCurrentItem(item);
        return QTest::qWaitFor([&] {
            return m_window->currentWnd() != old
                   || m_window->createdIds.size() + m_window->createdLogs.size() > before + 1;
        }, 3000);
    }

    // The folder item appears once the answer to "LogList()" has been handled, so its presence
    // marks the end of that request. An empty list still creates the folder; a failed one does
    // not.
    bool logsLoaded() const { return m_window->mainTree()->findTreeItem(FWindow::LogFolderId); }

private slots:
    void initTestCase()
    {
        m_server = std::make_unique<AdminSimFixture>();
        // The tables are defined before the server starts, and the certificate is accepted before
        // init() opens the first connection.
        QVERIFY(TestProductWindow::addTables(*m_server));
        QString error;
        QVERIFY2(m_server->start(&error), qPrintable(error));
        trustStandIn(m_server->certificatePath());
        // Records each request and answers with a default value, so no message box opens and
        // blocks the run waiting for a click.
        UtDialogs::setHook([this](const UtDialogRequest &request) {
            m_boxes << request;
            return UtDialogAnswer();
        });
    }

    void cleanupTestCase()
    {
        // The hook captures this object, so it has to be taken out before the object is destroyed.
        UtDialogs::setHook({});
        m_server.reset();
    }

    void init()
    {
        // A delay or failure that an earlier test set up but did not use up would otherwise hit
        // this test's statements.
        m_server->clearFaults();
        setLogs({QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma")});
        // failedResendShowsTheControllersError() expects this text as the caption of its box.
        kont()->save(QLatin1String(utKontCaption), QStringLiteral("Console"));
        m_conn = std::make_unique<DBConn>(m_server->host(), m_server->port(), "Admin",
                                          m_server->adminPassword());
        QVERIFY(m_conn->start());
        // A successful start() does not yet mean a usable connection, so the event loop runs until
        // the connection is up or 10 seconds have passed.
        QTRY_VERIFY_WITH_TIMEOUT(m_conn->isConnected(), 10000);
        kont()->saveObject<DBConn>(QLatin1String(utKontDBConn), m_conn.get());
        m_queue = std::make_unique<FGotoWindow>();
        m_boxes.clear();
    }

    void cleanup()
    {
        // Queue and windows go first, while the connection they work with still exists; the
        // connection is stopped and deleted last.
        m_queue.reset();
        m_main.reset(); // the central window with it
        // Fails if the central window outlived its main window, for instance because it was never
        // handed over as central widget.
        QVERIFY(m_window.isNull());
        kont()->remove(QLatin1String(utKontFWindow));
        kont()->remove(QLatin1String(utKontFMainWnd));
        if (m_conn)
            m_conn->stop();
        m_conn.reset();
        kont()->remove(QLatin1String(utKontDBConn));
    }

    // ---- Start-up ----

    void startUpShowsTheTreeInDefinitionOrder()
    {
        // Log ids come from a counter that runs on from one central window to the next, so the
        // expected ids depend on the tests run before. It must be read before build() uses up new
        // numbers.
        const int firstLog = FWindow::lastLogItemId() + 1;
        build();
        QTRY_VERIFY_WITH_TIMEOUT(logsLoaded(), 5000);
        // Advanced, with id 12, stands between 61 and 62: the order is that of the definition, not
        // of the ids.
        const QStringList expected = {
            "1000 Info",
            "  50 Lists",
            "    51 Rules",
            "  60 Settings",
            "    61 Options",
            "    12 Advanced",
            "    62 Broken",
            "  10000 Logs",
            QString("    %1 alpha").arg(firstLog),
            QString("    %1 beta").arg(firstLog + 1),
            QString("    %1 gamma").arg(firstLog + 2),
        };
        QCOMPARE(walk(tree()), expected);
        FMainTreeItem *logs = tree()->findTreeItem(FWindow::LogFolderId);
        QCOMPARE(logs->type(), FMainTreeItem::Folder);
        QCOMPARE(logs->description(), QStringLiteral("Log files."));
        QCOMPARE(static_cast<FMainTreeItem *>(logs->child(0))->type(), FMainTreeItem::ServerLog);
    }

    void startUpBuildsTheInformationPageTwice()
    {
        build();
        // init() builds it at once; the tree's delayed notice builds it again.
        QCOMPARE(m_window->createdIds, QList<int>{1000});
        QTRY_COMPARE(m_window->createdIds, (QList<int>{1000, 1000}));
        // The first page must be gone by now, although both were built for the same item; the
        // stack holds just the second.
        QVERIFY(m_window->created.at(0).isNull());
        QVERIFY(qobject_cast<TestInfoForm *>(m_window->currentWnd()));
        QCOMPARE(m_window->stack()->count(), 1);
        // Building the page a second time must not run the initial queries again.
        QCOMPARE(m_window->initQueriesCalls, 1);
        QCOMPARE(m_main->cellTree()->text(), QStringLiteral("Info"));
    }

    void logListStartsBeforeTheFirstWindowsLoad()
    {
        // The start-up counter keeps the information page's load from
        // dropping the queued "LogList()".
        m_server->delayOn(QStringLiteral("LogList"), 300, 1);
        // The counter is raised during start-up and has to be back at its old value once the logs
        // are in. The test compares with the value before instead of zero, so it does not depend
        // on what else holds the counter.
        const int before = vobject::VObjectSlot::appInit();
        build();
        QTRY_VERIFY_WITH_TIMEOUT(logsLoaded(), 5000);
        QCOMPARE(vobject::VObjectSlot::appInit(), before);
    }

    // ---- Logs folder ----

    void logsFolderFromTheServersList_data()
    {
        QTest::addColumn<QStringList>("names");
        // With no names the folder must still appear, with no children. That separates an empty
        // answer from the failed one tested below.
        QTest::newRow("none") << QStringList();
        QTest::newRow("three") << QStringList{"mail", "error", "debug"};
    }
    void logsFolderFromTheServersList()
    {
        QFETCH(QStringList, names);
        setLogs(names);
        const int firstLog = FWindow::lastLogItemId() + 1;
        build();
        QTRY_VERIFY_WITH_TIMEOUT(logsLoaded(), 5000);
        FMainTreeItem *logs = tree()->findTreeItem(FWindow::LogFolderId);
        QCOMPARE(logs->childCount(), names.size());
        // Ids are handed out in the order of the server's rows: if the first is n, "mail" gets n,
        // "error" n + 1 and "debug" n + 2.
        for (int i = 0; i < names.size(); ++i) {
            auto *item = static_cast<FMainTreeItem *>(logs->child(i));
            QCOMPARE(item->id(), firstLog + i);
            QCOMPARE(item->text(0), names.at(i));
        }
        // A later central window numbers on.
        m_main.reset();
        // Deleting the window does not give numbers back. After three logs starting at n the next
        // id is n + 3; after an empty list it is still n.
        const int next = FWindow::lastLogItemId() + 1;
        QCOMPARE(next, firstLog + names.size());
        build();
        QTRY_VERIFY_WITH_TIMEOUT(logsLoaded(), 5000);
        // An empty folder has no child(0) to ask for an id.
        if (!names.isEmpty())
            QCOMPARE(static_cast<FMainTreeItem *>(tree()->findTreeItem(FWindow::LogFolderId)->child(0))->id(),
                     next);
    }

    void failedLogListBuildsNoFolder()
    {
        setLogs({}, true);
        // The failed request has to release the start-up counter as well, which is checked after
        // the wait.
        const int before = vobject::VObjectSlot::appInit();
        build();
        // That something does not appear cannot be polled for, so the test waits a fixed time that
        // leaves room for the error answer.
        QTest::qWait(300);
        QVERIFY(!logsLoaded());
        QCOMPARE(vobject::VObjectSlot::appInit(), before);
        // The failure stays silent: a missing Logs folder raises no message box.
        QVERIFY(m_boxes.isEmpty());
        // Asked again after a reconnection while the folder is missing.
        setLogs({QStringLiteral("mail")});
        m_window->reconnectCurrentWnd();
        QTRY_VERIFY_WITH_TIMEOUT(logsLoaded(), 5000);
        QCOMPARE(vobject::VObjectSlot::appInit(), before);
    }

    void logsFolderOpensAsSaved()
    {
        // The value lists the ids of the open items. The Logs folder is added after the tree
        // itself, so its saved state has to be applied when the answer arrives. Leaving out 10000
        // below must keep it closed.
        kont()->saveReg(QStringLiteral("/mainTreeItems"), QStringLiteral("1000;10000"));
        build();
        QTRY_VERIFY_WITH_TIMEOUT(logsLoaded(), 5000);
        QVERIFY(tree()->findTreeItem(FWindow::LogFolderId)->isExpanded());
        m_main.reset();
        kont()->saveReg(QStringLiteral("/mainTreeItems"), QStringLiteral("1000"));
        build();
        QTRY_VERIFY_WITH_TIMEOUT(logsLoaded(), 5000);
        QVERIFY(!tree()->findTreeItem(FWindow::LogFolderId)->isExpanded());
    }

    void treeStartsWideEnoughForItsNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("open");
        QTest::addColumn<bool>("widened");
        const QString longName = QStringLiteral("Remote Administration and Clustering Options");
        QTest::newRow("short names") << QStringLiteral("Advanced") << true << false;
        QTest::newRow("long name in an open folder") << longName << true << true;
        // The long name is hidden at first here, yet the tree must start wide: the width allows
        // for names in closed folders too.
        QTest::newRow("long name in a closed folder") << longName << false << true;
    }

    void treeStartsWideEnoughForItsNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, open);
        QFETCH(bool, widened);
        const QString before = TestProductWindow::advancedName;
        // The name is static and shared with the other tests. The guard restores it on every way
        // out, including the early return of a failed QCOMPARE.
        const auto restore = qScopeGuard([before] { TestProductWindow::advancedName = before; });
        TestProductWindow::advancedName = name;
        kont()->saveReg(QStringLiteral("/mainTreeItems"),
                        open ? QStringLiteral("1000;%1").arg(int(TestProductWindow::SettingsFolder))
                             : QStringLiteral("1000"));
        build();
        m_main->resize(1053, 790);
        QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
        QCOMPARE(tree()->findTreeItem(TestProductWindow::SettingsFolder)->isExpanded(), open);
        // The tree is the splitter's first pane; value(0) gives 0 instead of failing if there were
        // no panes.
        const int width = m_window->findChild<QSplitter *>(QStringLiteral("m_splTree"))->sizes().value(0);
        if (!widened) {
            QCOMPARE(width, tree()->minimumWidth());
            return;
        }
        QVERIFY(width > tree()->minimumWidth());
        // Every name fits beside a scroll bar, also once its folder is open.
        tree()->findTreeItem(TestProductWindow::SettingsFolder)->setExpanded(true);
        // The space for a scroll bar is taken off even if none is showing, as opening a folder may
        // bring one up. One pixel of tolerance remains.
        const int scrollBar = tree()->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, tree());
        QVERIFY2(tree()->shownNamesWidth() <= tree()->viewport()->width() - scrollBar + 1,
                 qPrintable(QStringLiteral("%1 > %2").arg(tree()->shownNamesWidth())
                                .arg(tree()->viewport()->width())));
        // Lists may still be closed, but the long name is now visible and is the widest of all, so
        // both widths must agree.
        QCOMPARE(tree()->allNamesWidth(), tree()->shownNamesWidth());
    }

    // ---- Switching ----

    void switchingShowsOnePageAndDeletesTheOldWindow()
    {
        build();
        // Both start-up builds have to be over. A late second information page would otherwise
        // count as the window that selectAndWait() is waiting for.
        QTRY_COMPARE(m_window->createdIds.size(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(logsLoaded(), 5000);
        QList<QPointer<QWidget>> earlier;
        for (int id : {int(TestProductWindow::Rules), int(TestProductWindow::Options),
                       int(TestProductWindow::ListsFolder), FWindow::LogFolderId + 0,
                       int(TestProductWindow::Advanced)}) {
            // The folder's id stands for its first log, whose own id is known only at run time.
            if (id == FWindow::LogFolderId)
                id = static_cast<FMainTreeItem *>(tree()->findTreeItem(FWindow::LogFolderId)->child(0))->id();
            earlier << m_window->currentWnd();
            QVERIFY2(selectAndWait(id), qPrintable(QString::number(id)));
            QCOMPARE(m_window->stack()->count(), 1);
            // The whole list is checked again after each switch, so a window that survives any of
            // the switches is noticed.
            for (const QPointer<QWidget> &old : earlier)
                QVERIFY(old.isNull());
        }
    }

    void bannerBarAndScrollByItemType_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("windowClass");
        QTest::addColumn<bool>("scrolled");
        QTest::addColumn<bool>("banner");
        QTest::addColumn<bool>("bar");
        QTest::newRow("list form") << int(TestProductWindow::Rules) << "TestListForm" << true << true << true;
        QTest::newRow("no bar") << int(TestProductWindow::Options) << "TestSettingsForm" << true << true << false;
        QTest::newRow("folder") << int(TestProductWindow::SettingsFolder) << "FWndFolder" << true << true << false;
        // A log's id depends on the running counter, so -1 asks the test to look it up.
        QTest::newRow("log") << -1 << "TestLogWindow" << false << false << false;
    }
    void bannerBarAndScrollByItemType()
    {
        QFETCH(int, id);
        QFETCH(QString, windowClass);
        QFETCH(bool, scrolled);
        QFETCH(bool, banner);
        QFETCH(bool, bar);
        build();
        QTRY_COMPARE(m_window->createdIds.size(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(logsLoaded(), 5000);
        if (id < 0)
            id = static_cast<FMainTreeItem *>(tree()->findTreeItem(FWindow::LogFolderId)->child(1))->id();
        QVERIFY(selectAndWait(id));
        QWidget *window = m_window->currentWnd();
        QCOMPARE(QString::fromLatin1(window->metaObject()->className()), windowClass);
        // The page on the stack is either a scroll area around the window or, for logs, no scroll
        // area at all; the null result of the cast tells which.
        auto *area = qobject_cast<QScrollArea *>(m_window->currentPage());
        QCOMPARE(area != nullptr, scrolled);
        if (area) {
            QCOMPARE(area->widget(), window);
            QCOMPARE(area->frameShape(), QFrame::NoFrame);
            QVERIFY(area->widgetResizable());
        }
        QCOMPARE(m_window->widgetTop()->isVisible(), banner);
        QCOMPARE(m_window->widgetBottom()->isVisible(), bar);
        if (banner)
            QCOMPARE(m_window->widgetTop()->m_lblText->text(), tree()->findTreeItem(id)->text(0));
        // Ids above the folder's belong to logs, which makes the cast valid. The second child was
        // chosen above, hence "beta".
        if (id > FWindow::LogFolderId)
            QCOMPARE(static_cast<TestLogWindow *>(window)->log, QStringLiteral("beta"));
    }

    void itemWithoutBannerShowsTheProductsIcon()
    {
        build();
        QTRY_COMPARE(m_window->createdIds.size(), 2);
        QVERIFY(selectAndWait(TestProductWindow::Options));
        const QPixmap shown = m_window->widgetTop()->m_lblApplication->pixmap();
        QCOMPARE(shown.size(), QSize(55, 48));
        // Options has no banner of its own and gets the magenta product icon. Rules, checked next,
        // has a blue one, which shows that the icon changes with the item.
        QCOMPARE(centreColour(shown), QColor(Qt::magenta));
        QVERIFY(selectAndWait(TestProductWindow::Rules));
        QCOMPARE(centreColour(m_window->widgetTop()->m_lblApplication->pixmap()), QColor(Qt::blue));
    }

    void windowMarginsAreTwentyPixels()
    {
        build();
        QTRY_COMPARE(m_window->createdIds.size(), 2);
        QVERIFY(selectAndWait(TestProductWindow::Options));
        const QMargins m = m_window->currentWnd()->layout()->contentsMargins();
        QCOMPARE(m, QMargins(20, 20, 20, 20));
    }

    void noWindowFromTheFactoryKeepsThePage()
    {
        build();
        QTRY_COMPARE(m_window->createdIds.size(), 2);
        QVERIFY(selectAndWait(TestProductWindow::Rules));
        QWidget *shown = m_window->currentWnd();
        const QString status = m_main->cellTree()->text();
        // Created after Rules was selected, so that selection is not counted.
        QSignalSpy notices(tree(), &FMainTree::signalSelectionChanged);
        tree()->setCurrentItem(tree()->findTreeItem(TestProductWindow::Broken));
        // Broken is current right after the call above; the condition holds once the tree has gone
        // back to Rules.
        QTRY_COMPARE(tree()->currentTreeItem()->id(), int(TestProductWindow::Rules));
        // Leaves time for a delayed notice about the way back, which would raise the count to 2
        // and build Rules anew.
        QTest::qWait(400);
        QCOMPARE(notices.count(), 1); // Broken's own notice, none for the way back
        QCOMPARE(m_window->currentWnd(), shown);
        QCOMPARE(m_window->lastCreatedWnd(), nullptr);
        QCOMPARE(m_window->stack()->count(), 1);
        QCOMPARE(m_main->cellTree()->text(), status);
    }

    void openModalDialogRefusesTheSwitch()
    {
        build();
        QTRY_COMPARE(m_window->createdIds.size(), 2);
        QWidget *shown = m_window->currentWnd();
        QDialog dialog;
        dialog.setModal(true);
        // show() returns at once, unlike exec(), so the test can go on while the modal dialog is
        // open.
        dialog.show();
        WarningLog log;
        auto *item = tree()->findTreeItem(TestProductWindow::Rules);
        QVERIFY(!m_window->handleItem(item));
        QVERIFY(log.lines.contains(QStringLiteral("QT 'modal dialog' bug in handleItem().")));
        QCOMPARE(m_window->currentWnd(), shown);
        // The same item is accepted as soon as the dialog is hidden, so the refusal leaves no
        // lasting state behind.
        dialog.hide();
        QVERIFY(m_window->handleItem(item));
    }

    void holdingDownBuildsOnlyTheLastWindow()
    {
        build();
        QTRY_COMPARE(m_window->createdIds.size(), 2);
        m_window->mainTree()->setFocus();
        const int before = m_window->createdIds.size();
        // Info, Lists, Rules, Settings, Options, Advanced: five steps down.
        for (int i = 0; i < 5; ++i) {
            // Presses follow each other faster than the tree's delayed notice, so the items passed
            // on the way build nothing. Five steps end on Advanced only while Lists and Settings
            // show their children.
            QTest::keyClick(tree(), Qt::Key_Down);
            QTest::qWait(30);
        }
        QTest::qWait(400);
        // mid() skips the two information pages from start-up.
        QCOMPARE(m_window->createdIds.mid(before), QList<int>{TestProductWindow::Advanced});
    }

    void switchWhileTheOldWindowStillLoads()
    {
        build();
        QTRY_COMPARE(m_window->createdIds.size(), 2);
        // Holds back the answer for the list form, so the switch below happens while its load is
        // still under way.
        m_server->delayOn(QStringLiteral("FrameRules"), 500, 1);
        tree()->setCurrentItem(tree()->findTreeItem(TestProductWindow::Rules));
        QTRY_VERIFY(qobject_cast<TestListForm *>(m_window->currentWnd()));
        QPointer<QWidget> loading = m_window->currentWnd();
        QVERIFY(selectAndWait(TestProductWindow::Options));
        QVERIFY(loading.isNull());
        QTest::qWait(700); // the dropped window's answer arrives and is dropped
        QVERIFY(qobject_cast<TestSettingsForm *>(m_window->currentWnd()));
        QVERIFY(m_boxes.isEmpty());
    }

    // ---- Go-to queue ----

    void gotoOpensTheTabbedWindowOnItsPage()
    {
        build();
        QTRY_COMPARE(m_window->createdIds.size(), 2);
        // The event names the item to open and, by object name, the tab widget and the page in it.
        // Both names must match those in the window that is built.
        m_queue->add(FGotoWindow::EVENT{
            TestProductWindow::Advanced, FGotoWindow::SelectTab,
            new FGotoWindow::Message_01_SelectTab(QStringLiteral("m_tab"), QStringLiteral("m_pgUpdateChecker"))});
        m_queue->start();
        QTRY_VERIFY(qobject_cast<TestTabWindow *>(m_window->currentWnd()));
        auto *tab = m_window->currentWnd()->findChild<QTabWidget *>(QStringLiteral("m_tab"));
        QVERIFY(tab);
        QCOMPARE(tab->currentWidget()->objectName(), QStringLiteral("m_pgUpdateChecker"));
        QVERIFY(m_queue->isEmpty());
    }

    // ---- Apply and Reset ----

    void applyAndResetReachTheCurrentWindow()
    {
        build();
        QTRY_COMPARE(m_window->createdIds.size(), 2);
        QVERIFY(selectAndWait(TestProductWindow::Rules));
        auto *list = static_cast<TestListForm *>(m_window->currentWnd());
        // The form stays disabled until its rows have arrived; a row added earlier could be mixed
        // up with the load.
        QTRY_VERIFY(list->isEnabled());
        FWidgetBottom *bar = m_window->widgetBottom();
        QVERIFY(!bar->m_pbtnApply->isEnabled());

        // The new row goes to the controller as a held-back statement, and that is what enables
        // both buttons. The server does not have it until Apply.
        list->addRow(QStringLiteral("second"), QStringLiteral("added"));
        QVERIFY(!m_conn->ctrl()->isEmpty());
        QVERIFY(bar->m_pbtnApply->isEnabled() && bar->m_pbtnReset->isEnabled());
        bar->m_pbtnApply->click();
        QVERIFY(m_conn->ctrl()->isEmpty());
        QVERIFY(!bar->m_pbtnApply->isEnabled());
        // The row the table starts with plus "second".
        QCOMPARE(m_server->rows(QStringLiteral("FrameRules")).rows.size(), 2);

        list->addRow(QStringLiteral("third"), QStringLiteral("dropped"));
        QVERIFY(list->shownNames().contains(QStringLiteral("third")));
        bar->m_pbtnReset->click();
        QVERIFY(m_conn->ctrl()->isEmpty());
        // Reset empties the controller and also takes the row out of the view, while the server
        // keeps its two rows.
        QVERIFY(!list->shownNames().contains(QStringLiteral("third")));
        QCOMPARE(m_server->rows(QStringLiteral("FrameRules")).rows.size(), 2);

        // Leave the table as it was for the other tests.
        m_conn->ctrl()->clear();
        DBReq cleanupReq(QStringLiteral("delete from FrameRules where Name = 'second'"));
        QVERIFY(m_conn->synExec(&cleanupReq));
    }

    void callApplyWithoutAViewIsTrue()
    {
        build();
        QTRY_COMPARE(m_window->createdIds.size(), 2);
        // The information page answers true; without any view the flag stays.
        QVERIFY(m_window->callApply());
        m_main.reset();
        // Never initialised, so it has no view to ask.
        TestProductWindow bare;
        QVERIFY(bare.callApply());
    }

    // ---- Reconnection ----

    void initAdminResendsHeldBackStatements()
    {
        build();
        QTRY_COMPARE(m_window->createdIds.size(), 2);
        DBCtrl *ctrl = m_conn->ctrl();
        // Puts a statement straight into the list of held-back ones, as if a lost connection had
        // left it there.
        ctrl->addUndoCommands(0, {QStringLiteral("insert FrameRules set Name = 'kept', Description = 'held back'")});
        m_window->initAdmin();
        QVERIFY(ctrl->undoCommands().isEmpty());
        // Once at start-up and once more for this call.
        QCOMPARE(m_window->initQueriesCalls, 2);
        QVERIFY(m_boxes.isEmpty());
        bool found = false;
        for (const QVariantList &row : m_server->rows(QStringLiteral("FrameRules")).rows)
            found |= row.value(0).toString() == QLatin1String("kept");
        QVERIFY(found);
        DBReq cleanupReq(QStringLiteral("delete from FrameRules where Name = 'kept'"));
        QVERIFY(m_conn->synExec(&cleanupReq));
    }

    void failedResendShowsTheControllersError()
    {
        build();
        QTRY_COMPARE(m_window->createdIds.size(), 2);
        DBCtrl *ctrl = m_conn->ctrl();
        // Set up before initAdmin(), which sends the statement during the call; the checks follow
        // without waiting.
        m_server->failOn(QStringLiteral("insert FrameRules"), 400, 0, 1);
        // The angle brackets matter: text that carries them must reach the box escaped, or it
        // could be read as markup.
        ctrl->addUndoCommands(0, {QStringLiteral("insert FrameRules set Name = 'x<y>'")});
        m_window->initAdmin();
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes.first().icon, QMessageBox::Warning);
        QCOMPARE(m_boxes.first().caption, QStringLiteral("Console"));
        QCOMPARE(m_boxes.first().text, UtDialogs::escape(ctrl->errorText()));
        // A failed re-send does not stop the initial queries from running again.
        QCOMPARE(m_window->initQueriesCalls, 2);
        // The refused statement must not stay held back when the connection is taken down.
        ctrl->clearUndoCommands();
    }

    void reconnectCurrentWndRebuildsTheWindow()
    {
        build();
        QTRY_COMPARE(m_window->createdIds.size(), 2);
        QVERIFY(selectAndWait(TestProductWindow::Options));
        QPointer<QWidget> before = m_window->currentWnd();
        const int created = m_window->createdIds.size();
        m_window->reconnectCurrentWnd();
        // Exactly one more window of the same item is expected: the selection stays where it is,
        // and the old window is deleted.
        QTRY_COMPARE_WITH_TIMEOUT(m_window->createdIds.size(), created + 1, 2000);
        QCOMPARE(m_window->createdIds.last(), int(TestProductWindow::Options));
        QVERIFY(before.isNull());
        QCOMPARE(tree()->currentTreeItem()->id(), int(TestProductWindow::Options));
    }

    // ---- Banners and hover ----

    void bannerEventAddsABannerUntilInitAdmin()
    {
        build();
        QTRY_COMPARE(m_window->createdIds.size(), 2);
        QPixmap picture(40, 48);
        picture.fill(Qt::yellow);
        // Posted, not sent: Qt takes ownership of the event, which therefore has to be on the
        // heap, and delivers it from the event loop, hence the wait below.
        QCoreApplication::postEvent(m_window, new FBannerEvent(picture));
        QTRY_COMPARE(m_window->widgetTop()->banners().size(), 1);
        QCOMPARE(m_window->widgetTop()->banners().first()->width(), 40);
        m_window->initAdmin();
        QVERIFY(m_window->widgetTop()->banners().isEmpty());
    }

    void hoverShowsTheDescription()
    {
        build();
        FMainTreeItem *info = tree()->findTreeItem(FWindow::InfoWindowId);
        // Called directly, so the test needs no mouse movement and no wait.
        m_window->slotOnItem(info);
        QCOMPARE(m_main->cellMessage()->text(), QStringLiteral("About the server."));
        // An item without a description has to clear the text of the one before, not leave it
        // standing.
        m_window->slotOnItem(tree()->findTreeItem(TestProductWindow::Rules)); // no description
        QCOMPARE(m_main->cellMessage()->text(), QString());
    }
};

VARDO_TEST_MAIN(TestCentralWindow)
} // namespace tst_centralwindow
#include "tst_centralwindow.moc"
