// The product's information page as the first page of a central window
// against the in-process stand-in: the page from the "Info" row, the tree
// unlocked once the page has its data and the connection is up, the storage
// alerts once per run, and the new-version link opening the Update Checker
// tab of window 12.

#include "TestMain.h"

#include "AdminSimFixture.h"
#include "DBConn.h"
#include "FGotoWindow.h"
#include "FMainTree.h"
#include "FMainWindowEx.h"
#include "ProductInfoWnd.h"
#include "StandInTrust.h"
#include "TestProductWindow.h"
#include "TestTabWindow.h"
#include "UtDialogs.h"
#include "UtFilePaths.h"
#include "UtKontainer.h"
#include "VTextBrowser.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextDocument>
#include <QUrl>

#include <memory>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_productwindow {

namespace {

// The test product with the product's own information page.
class ProductWindow : public TestProductWindow
{
public:
    explicit ProductWindow(QWidget *parent)
        : TestProductWindow(parent)
    {
    }
    // Puts the real page where the base class asks for its information window; the rest of the
    // window stays the test product's.
    QWidget *createInfoWnd(QWidget *parent) override { return new ProductInfoWnd(parent); }
};

// Reads the page's source through the browser's own resource lookup. QTextDocument's toHtml()
// would write the markup anew, so checks on the exact first and last tags need this text.
QString sourceText(VTextBrowser *browser)
{
    return browser->loadResource(QTextDocument::HtmlResource, QUrl(QStringLiteral("info"))).toString();
}

} // namespace

// One server serves all the tests, while the windows, the connection and the queue are made afresh
// for each. init() puts back what a test may have changed on the server, and start() is left to
// the test so that it can set delays, alerts or update data first.
class TestProductWindow_ : public QObject
{
    Q_OBJECT

    std::unique_ptr<AdminSimFixture> m_server;
    std::unique_ptr<DBConn> m_conn;
    std::unique_ptr<FMainWindowEx> m_main;
    // Owned by the main window as its parent, so this pointer turns null when m_main is destroyed.
    QPointer<ProductWindow> m_window;
    std::unique_ptr<FGotoWindow> m_queue;
    QList<UtDialogRequest> m_boxes;

    // Main window, connection and central window in the start-up's order:
    // the connection's reports reach the main window from its first one on.
    void start()
    {
        m_main = std::make_unique<FMainWindowEx>();
        kont()->saveObject<FMainWindowEx>(QLatin1String(utKontFMainWnd), m_main.get());
        m_conn = std::make_unique<DBConn>(m_server->host(), m_server->port(), "Admin",
                                          m_server->adminPassword());
        kont()->saveObject<DBConn>(QLatin1String(utKontDBConn), m_conn.get());
        QObject::connect(m_conn.get(), &DBConn::signalStateChanged, m_main.get(),
                         &FMainWindowEx::slotConnectionStateChanged);
        QVERIFY(m_conn->start());
        m_window = new ProductWindow(m_main.get());
        // Registered before init(), so that a lookup of the central window made during init()
        // already finds it.
        kont()->saveObject<FWindow>(QLatin1String(utKontFWindow), m_window.data());
        m_window->init();
        m_main->setCentralWidget(m_window);
        m_main->show();
    }

    // Null while another kind of window is current. m_window itself must exist, so call this only
    // after start().
    ProductInfoWnd *page() const { return qobject_cast<ProductInfoWnd *>(m_window->currentWnd()); }

    // Polled while windows are being replaced, so a missing page counts as not shown yet.
    bool pageShown() const
    {
        ProductInfoWnd *p = page();
        return p && p->m_wsMain->currentIndex() == TFWndInfo::PageHtml;
    }

    QStringList alertTexts() const
    {
        QStringList texts;
        for (const UtDialogRequest &r : m_boxes)
            if (r.kind == UtDialogRequest::Message)
                texts << r.text;
        return texts;
    }

private slots:
    void initTestCase()
    {
        m_server = std::make_unique<AdminSimFixture>();
        QVERIFY(TestProductWindow::addTables(*m_server));
        QString error;
        QVERIFY2(m_server->start(&error), qPrintable(error));
        trustStandIn(m_server->certificatePath());
        // Each dialog request is recorded and answered at once with a default answer, so no box
        // waits for a user. The hook captures this object and is therefore taken out again in
        // cleanupTestCase().
        UtDialogs::setHook([this](const UtDialogRequest &request) {
            m_boxes << request;
            return UtDialogAnswer();
        });
    }

    void cleanupTestCase()
    {
        UtDialogs::setHook({});
        m_server.reset();
    }

    void init()
    {
        m_server->clearFaults();
        m_server->setAlerts({});
        m_server->engine().setUpdateInfo({});
        // A static call: what it resets outlives a single page and would otherwise carry over from
        // the test before.
        ProductInfoWnd::resetForTests();
        kont()->save(QLatin1String(utKontCaption), QStringLiteral("Console"));
        m_queue = std::make_unique<FGotoWindow>();
        m_boxes.clear();
    }

    void cleanup()
    {
        m_queue.reset();
        // Takes the central window with it while the connection still exists and is registered;
        // the connection is stopped and deleted only afterwards.
        m_main.reset();
        kont()->remove(QLatin1String(utKontFWindow));
        kont()->remove(QLatin1String(utKontFMainWnd));
        // Null when the test ended before start() made the connection.
        if (m_conn)
            m_conn->stop();
        m_conn.reset();
        kont()->remove(QLatin1String(utKontDBConn));
    }

    void firstPageUnlocksTheTree()
    {
        m_server->delayOn(QStringLiteral("from Info"), 500, 1);
        start();
        // The connection's first report disables it; the page is still loading.
        QTest::qWait(200);
        // The 200 ms wait ends inside the 500 ms delay of the Info statement. With the connection
        // already up, the page's missing data is what keeps the tree locked.
        QVERIFY(!m_window->mainTree()->isEnabled());
        QVERIFY(m_conn->isConnected());
        QTRY_VERIFY_WITH_TIMEOUT(pageShown(), 10000);
        QTRY_VERIFY(m_window->mainTree()->isEnabled());
        // Building the page again must not leave the earlier one in the stack.
        QCOMPARE(m_window->stack()->count(), 1);
        const QString html = sourceText(page()->m_html);
        QVERIFY(html.startsWith(QStringLiteral("<qt background=\"imgBack\">\n")));
        QVERIFY(html.contains(QStringLiteral("Vardo Postbay 6.1.1")));
        QVERIFY(html.endsWith(QStringLiteral("</table>\n</qt>\n")));
    }

    void storageAlertsOncePerRunInRowOrder()
    {
        // The rows differ in their second field: 0 is expected as the "low" warning, 1 as the
        // critical "exhausted" box, in this order.
        m_server->setAlerts({{QStringLiteral("STORAGE-SPACE-LOW"), 0, QStringLiteral("1048576"),
                              QStringLiteral("2097152")},
                             {QStringLiteral("STORAGE-SPACE-LOW"), 1, QStringLiteral("1024"),
                              QStringLiteral("4096")}});
        start();
        // The page is built at start and again after the tree's notice.
        QTRY_COMPARE_WITH_TIMEOUT(m_window->createdIds.size(), 2, 5000);
        // Checked after the second build, since the first page could satisfy it too early.
        QTRY_VERIFY_WITH_TIMEOUT(pageShown(), 10000);
        // Leaves time for surplus boxes. Two builds with two rows each would give four texts if
        // the alerts were repeated, not the two expected.
        QTest::qWait(200);
        const QStringList texts = alertTexts();
        QCOMPARE(texts.size(), 2);
        QVERIFY(texts.at(0).startsWith(QStringLiteral("<nobr>Storage space low!")));
        QVERIFY(texts.at(1).startsWith(QStringLiteral("<nobr>Storage space exhausted!")));
        // Indexes all recorded requests, not just the messages, so another kind of dialog coming
        // first would fail here as well.
        QCOMPARE(m_boxes.at(0).icon, QMessageBox::Warning);
        QCOMPARE(m_boxes.at(1).icon, QMessageBox::Critical);
    }

    void newVersionLinkOpensTheUpdateCheckerTab()
    {
        SimEngine::UpdateInfo info;
        // With this result the page is expected to offer the download link.
        info.result = 1;
        m_server->engine().setUpdateInfo(info);
        start();
        QTRY_COMPARE_WITH_TIMEOUT(m_window->createdIds.size(), 2, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(pageShown(), 10000);
        QTRY_VERIFY(m_window->mainTree()->isEnabled());
        QVERIFY(sourceText(page()->m_html).contains(QStringLiteral("<a href=\"download\">")));
        // Passes the link's href straight to the slot, in place of a mouse click.
        page()->slotLink(QStringLiteral("download"));
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<TestTabWindow *>(m_window->currentWnd()), 5000);
        auto *tab = m_window->currentWnd()->findChild<QTabWidget *>(QStringLiteral("m_tab"));
        QVERIFY(tab);
        QCOMPARE(tab->currentWidget()->objectName(), QStringLiteral("m_pgUpdateChecker"));
        // The tree's selection has to follow the jump, not only the window shown.
        QCOMPARE(m_window->mainTree()->currentTreeItem()->id(), int(TestProductWindow::Advanced));
        // The jump's request has been used up, so none is left to move the window again.
        QVERIFY(m_queue->isEmpty());
    }
};

VARDO_TEST_MAIN(TestProductWindow_)
} // namespace tst_productwindow
#include "tst_productwindow.moc"
