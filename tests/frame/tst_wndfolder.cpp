// The folder page: its icons, the grid widened to the widest word, selection
// through the tree by double click and Enter, and its one harmless statement.

#include "TestMain.h"

#include "AdminSimFixture.h"
#include "DBConn.h"
#include "FFolderItem.h"
#include "FMainTree.h"
#include "FWindow.h"
#include "StandInTrust.h"
#include "TreeOnlyWindow.h"
#include "FWndFolder.h"
#include "FolderPageCheck.h"
#include "UtFilePaths.h"
#include "UtKontainer.h"
#include "UtUtils.h"

#include <QDir>
#include <QFileInfo>
#include <QApplication>
#include <QListWidget>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>

#include <memory>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_wndfolder {

namespace {

// A central window that has nothing but its tree.
class TreeWindow : public TreeOnlyWindow
{
public:
    // Files itself in the container as the FWindow under utKontFWindow. A new window is built for
    // each test, so the entry is written anew each time.
    TreeWindow() { kont()->saveObject<FWindow>(QLatin1String(utKontFWindow), this); }
};

// A new QPixmap has undefined content until it is filled, so the fill is what makes pixel checks
// on it reliable.
QPixmap solid(const QColor &colour, int size)
{
    QPixmap p(size, size);
    p.fill(colour);
    return p;
}

} // namespace

// The server lives for the whole run, while each test gets its own window. Each test defines the
// tree it needs, builds a page on the folder item and looks at the page's list or at the tree. The
// pages are locals of the tests, so they are gone before cleanup() drops the window and the tree
// they were built on.
class TestWndFolder : public QObject
{
    Q_OBJECT

    std::unique_ptr<AdminSimFixture> m_server;
    std::unique_ptr<TreeWindow> m_window;

    FMainTree *tree() const { return m_window->mainTree(); }

    // Info (1000) / Folder (1): the given names as sections 2, 3, ...
    FMainTreeItem *defineFolder(const QStringList &names)
    {
        // The two sizes differ in colour, so a test can tell from one pixel which of them an icon
        // was drawn from.
        const FIconSet icons(solid(Qt::blue, 16), solid(Qt::red, 32));
        tree()->beginDefinition();
        tree()->defineInfoWindow(1000, "Info", QString(), true, icons, QPixmap());
        FMainTreeItem *folder = tree()->defineFolderBegin(1, "Folder", QString(), true);
        // Ids go on from the folder's own 1: "One", "Two", "Three" become 2, 3 and 4, and an empty
        // list leaves a folder without sections.
        int id = 2;
        for (const QString &name : names)
            tree()->defineWindow(id++, name, QString(), true, icons, QPixmap());
        tree()->defineFolderEnd();
        tree()->endDefinition();
        return folder;
    }

private slots:
    void initTestCase()
    {
        m_server = std::make_unique<AdminSimFixture>();
        QString error;
        QVERIFY2(m_server->start(&error), qPrintable(error));
        // Reached only when the server has started, since QVERIFY2 returns from the function on
        // failure.
        trustStandIn(m_server->certificatePath());
    }

    void cleanupTestCase() { m_server.reset(); }

    void init() { m_window = std::make_unique<TreeWindow>(); }
    void cleanup() { m_window.reset(); }

    void gridFitsTheWidestWord_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("widened");
        QTest::newRow("short words") << QStringList{"Users", "Mail box"} << false;
        QTest::newRow("long word") << QStringList{"Ab", "Extraordinarilylongsectionname here"} << true;
        QTest::newRow("empty folder") << QStringList{} << false;
    }

    void gridFitsTheWidestWord()
    {
        QFETCH(QStringList, names);
        QFETCH(bool, widened);
        FWndFolder page(nullptr, defineFolder(names));
        // Measured in the page's own font, so the expected width follows whatever font the
        // platform gives.
        const int widest = utMaxWordWidth(names, page.font());
        // Checks the data row itself first: the "short" words must really fit in 50 pixels and the
        // long one must not, or the grid check below would prove nothing.
        QCOMPARE(widest > 50, widened);
        const QSize grid = page.m_ivChildren->gridSize();
        if (widened)
            QVERIFY(grid.width() >= widest);
        else
            QCOMPARE(grid.width(), 50);
        // One name is enough to push the cell height above 50; with an empty folder it must not
        // exceed 50.
        QCOMPARE(grid.height() > 50, !names.isEmpty());
        QCOMPARE(page.m_ivChildren->count(), names.size());
    }

    // Every name shows whole below its icon, over at most two lines, at
    // any font: the grid grows from its fixed cell as the names need.
    void namesShowWhole_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("pointSize");
        const QStringList configuration{"Services",       "Internet Connection", "POP3 Download",
                                        "ETRN Download",  "Remote Administration", "SSL Certificates",
                                        "Advanced Options", "Fax Plugin"};
        const QStringList longNames{"Remote Administration and Clustering Options", "Ab",
                                    "Extraordinarilylongsectionname here"};
        // Three sizes with two name lists each give six rows.
        for (int size : {7, 9, 16}) {
            QTest::addRow("configuration names at %d pt", size) << configuration << size;
            QTest::addRow("long names at %d pt", size) << longNames << size;
        }
    }

    void namesShowWhole()
    {
        QFETCH(QStringList, names);
        QFETCH(int, pointSize);
        const QFont before = QApplication::font();
        // The font belongs to the whole application. The guard puts it back even when a failing
        // check returns early, so later tests do not run at a changed size.
        const auto restore = qScopeGuard([before] { QApplication::setFont(before); });
        QFont font = before;
        font.setPointSize(pointSize);
        // Set before the page is built, so the page already measures its names in this font.
        QApplication::setFont(font);
        FWndFolder page(nullptr, defineFolder(names));
        page.resize(1200, 800);
        page.show();
        // The names are judged only once the page is on screen and its view has been laid out.
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(page.m_ivChildren->count(), names.size());
        const QStringList cut = cutFolderPageNames(page.m_ivChildren);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
    }

    void iconsOfTheShownItems()
    {
        FMainTreeItem *folder = defineFolder({"One", "Two", "Three"});
        // Hides "Two" before the page is built, so the page should hold two icons with ids 2 and
        // 4, not renumbered ones.
        tree()->setItemVisible(3, false);
        FWndFolder page(nullptr, folder);
        QListWidget *view = page.m_ivChildren;
        QCOMPARE(view->count(), 2);
        QStringList texts;
        QList<int> ids;
        for (int i = 0; i < view->count(); ++i) {
            // The cast is unchecked and relies on the page filling its list with FFolderItem
            // objects.
            auto *item = static_cast<FFolderItem *>(view->item(i));
            texts << item->text();
            ids << item->m_id;
            QVERIFY(!(item->flags() & Qt::ItemIsDragEnabled));
            // Red at the centre shows that the 32 pixel pixmap was used; a scaled-up small one
            // would be blue.
            QCOMPARE(item->icon().pixmap(32, 32).toImage().pixelColor(16, 16), QColor(Qt::red));
        }
        QCOMPARE(texts, (QStringList{"One", "Three"}));
        QCOMPARE(ids, (QList<int>{2, 4}));
        QCOMPARE(view->viewMode(), QListView::IconMode);
        QCOMPARE(view->movement(), QListView::Static);
        QCOMPARE(view->spacing(), 10);
        QVERIFY(!page.showWidgetBottom());
        QVERIFY(page.applyChanges());
        QVERIFY(page.toForm());
    }

    void activationSelectsInTheTree_data()
    {
        QTest::addColumn<bool>("doubleClick");
        QTest::newRow("double click") << true;
        QTest::newRow("enter") << false;
    }

    void activationSelectsInTheTree()
    {
        QFETCH(bool, doubleClick);
        FMainTreeItem *folder = defineFolder({"One", "Two"});
        // Starts on the folder, id 1, so that going to "Two" is a real change of selection.
        tree()->setItem(1, true);
        FWndFolder page(nullptr, folder);
        page.resize(400, 300);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QListWidget *view = page.m_ivChildren;
        QListWidgetItem *two = view->item(1);
        // visualItemRect() gives viewport coordinates, so the mouse events below go to the
        // viewport and not to the list widget.
        const QPoint at = view->visualItemRect(two).center();
        // Attached after the first selection, so that one is not counted.
        QSignalSpy spy(tree(), &FMainTree::signalSelectionChanged);
        if (doubleClick) {
            const QPoint global = view->viewport()->mapToGlobal(at);
            // The view takes a double click as activation only on the item it last saw pressed, so
            // a press comes before the double click.
            for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                              QEvent::MouseButtonPress, QEvent::MouseButtonDblClick,
                              QEvent::MouseButtonRelease}) {
                // A mouse event carries the buttons still held after it, so a release names the
                // left button but reports none as down.
                const bool down = type != QEvent::MouseButtonRelease;
                QMouseEvent event(type, at, global, Qt::LeftButton, down ? Qt::LeftButton : Qt::NoButton,
                                  Qt::NoModifier);
                QCoreApplication::sendEvent(view->viewport(), &event);
            }
        } else {
            // Return activates the current item, so "Two" has to be current before the key is
            // sent.
            view->setCurrentItem(two);
            view->setFocus();
            QTest::keyClick(view, Qt::Key_Return);
        }
        // Posted: nothing changes before the event loop runs.
        QCOMPARE(tree()->currentTreeItem()->id(), 1);
        // Runs the event loop until the signal comes, or fails after a second.
        QVERIFY(spy.wait(1000));
        QCOMPARE(spy.count(), 1);
        // "Two" is the second section of the folder, hence id 3.
        QCOMPARE(tree()->currentTreeItem()->id(), 3);
        QCOMPARE(spy[0][1].toString(), QString("Info / Folder / Two"));
    }

    void sendsTheHarmlessStatementOnce()
    {
        auto conn = std::make_unique<DBConn>(m_server->host(), m_server->port(), "Admin",
                                             m_server->adminPassword());
        QVERIFY(conn->start());
        // The connection comes up through the event loop, so its state is polled for up to ten
        // seconds.
        QTRY_VERIFY_WITH_TIMEOUT(conn->isConnected(), 10000);
        // Only the raw pointer is handed over; the test keeps ownership and deletes the connection
        // at its end.
        kont()->saveObject<DBConn>(QLatin1String(utKontDBConn), conn.get());
        // Drops what the server has recorded so far, so the counts below start from zero.
        m_server->clearStatements();

        auto page = std::make_unique<FWndFolder>(nullptr, defineFolder({"One"}));
        page->initView(true, 1);
        QVERIFY(page->isEnabled());
        QVERIFY(page->isInitialized());
        // Adds up all sessions, so the statement is found whichever session it ran in. Each poll
        // below asks the server again.
        const auto count = [this] {
            int n = 0;
            for (quint32 session : m_server->statementSessions())
                n += m_server->statements(session).count("select dummy from info");
            return n;
        };
        QTRY_COMPARE_WITH_TIMEOUT(count(), 1, 5000);
        // Gives a second, unwanted statement time to arrive before the count is checked again.
        QTest::qWait(100);
        QCOMPARE(count(), 1);

        // A page that goes away while its statement is held up at the server
        // gets no completion afterwards.
        m_server->delayOn("select dummy from info", 300, 1);
        page->initView(true, 1);
        page.reset();
        // The wait outlasts the 300 ms hold, so the late answer arrives while the test still runs
        // and the page is already deleted. The connection has to survive that.
        QTest::qWait(400);
        QVERIFY(conn->isConnected());
        conn->stop();
        conn.reset();
    }
};

VARDO_TEST_MAIN(TestWndFolder)
} // namespace tst_wndfolder
#include "tst_wndfolder.moc"
