// The product's information page against the in-process stand-in: sizes,
// the sales-contact block, the storage alerts once per run, the update
// check and the jump to the Update Checker tab.

#include "TestMain.h"

#include "AdminSimFixture.h"
#include "AdvancedUpdateWnd.h"
#include "DBConn.h"
#include "DBReq.h"
#include "FGotoWindow.h"
#include "ProductInfoWnd.h"
#include "StandInTrust.h"
#include "UtDialogs.h"
#include "UtFilePaths.h"
#include "UtKontainer.h"
#include "VTextBrowser.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QScopeGuard>
#include <QSettings>
#include <QStackedWidget>
#include <QTextDocument>
#include <QUrl>

#include <atomic>
#include <memory>
#include <thread>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_productinfo {

namespace {

// One message box as the hook saw it: only its icon and text are kept, since those are what the
// tests compare.
struct Box
{
    QMessageBox::Icon icon;
    QString text;
};

// Records every box and answers it.
class BoxRecorder
{
public:
    // Each dialog request gets a default-built answer, so no test waits for a click. Only requests
    // of kind Message are stored; other kinds are answered but leave no trace in the list. The
    // hook captures this, so a recorder has to stay at its address while it lives.
    BoxRecorder()
        : m_scope([this](const UtDialogRequest &request) {
              if (request.kind == UtDialogRequest::Message)
                  boxes.append({request.icon, request.text});
              return UtDialogAnswer();
          })
    {
    }
    // Declared before the hook scope on purpose: members are built in this order and destroyed in
    // reverse, so the list exists for as long as the hook can append to it.
    QList<Box> boxes;

private:
    UtDialogHookScope m_scope;
};

// Asks the browser for its "info" resource, which is the HTML as the page wrote it. The tests can
// therefore compare exact markup, which would not survive a round trip through the text document.
QString sourceText(VTextBrowser *browser)
{
    return browser->loadResource(QTextDocument::HtmlResource, QUrl(QStringLiteral("info"))).toString();
}

// %1 is the limit and %2 the free space, the reverse of the order in which an alert carries them:
// an alert with 300 MB and then 500 MB is expected as arg("500 MB", "300 MB").
const QString softText = QStringLiteral(
    "<nobr>Storage space low!<br>Watchdog soft limit of free space set to %1. Your current disk "
    "free space is %2.<br><br>Administrator is advised to free disk space.</nobr>");
const QString hardText = QStringLiteral(
    "<nobr>Storage space exhausted!<br>Watchdog hard limit of free space set to %1. Your current "
    "disk free space is %2.<br><br>Vardo Postbay services have been stopped. Administrator must "
    "manually free disk space and restart Vardo Postbay.</nobr>");

} // namespace

// All tests share one server and one Admin connection, built in initTestCase(). What a single test
// changes on the server, in the settings or in the page's static state is undone by init() before
// the next one.
class TestProductInfo : public QObject
{
    Q_OBJECT

    std::unique_ptr<AdminSimFixture> m_server;
    // The connection that is normally registered in kont(). A test that registers another one has
    // to put this one back before it ends, because the registry is handed a plain pointer and the
    // tests keep the ownership.
    std::unique_ptr<DBConn> m_conn;

    // Logs on as the given user and makes that connection the registered one, replacing the
    // previous entry. On failure it returns an empty pointer and leaves the registry as it was, so
    // callers have to check the result.
    std::unique_ptr<DBConn> connectAs(const QString &user, const QString &password)
    {
        auto conn = std::make_unique<DBConn>(m_server->host(), m_server->port(), user, password);
        if (!conn->start())
            return {};
        QElapsedTimer t;
        t.start();
        // qWait() keeps the event loop running while the logon proceeds; the wait gives up after
        // 10 seconds.
        while (!conn->isConnected() && t.elapsed() < 10000)
            QTest::qWait(20);
        if (!conn->isConnected())
            return {};
        kont()->saveObject<DBConn>(QLatin1String(utKontDBConn), conn.get());
        return conn;
    }

    // Loads a page and waits until it has shown the HTML page or failed.
    std::unique_ptr<ProductInfoWnd> load(bool expectPage = true)
    {
        auto page = std::make_unique<ProductInfoWnd>();
        bool done = false;
        // The flag lives in this frame only: the connection must not outlive it.
        const QMetaObject::Connection loaded = QObject::connect(
            page.get(), &FWndInfo::signalInfoLoaded, page.get(), [&] { done = true; });
        // Called only after the signal is connected, so a load that finishes early is not missed.
        page->initView(true, ProductInfoWnd::windowId);
        // The signal alone is enough when a failure is expected, as the HTML page then never comes
        // to the front. A timeout only warns and the page is still returned, so the caller's own
        // checks decide the outcome.
        if (!QTest::qWaitFor([&] {
                return done && (!expectPage || page->m_wsMain->currentIndex() == TFWndInfo::PageHtml);
            }, 10000))
            qWarning("the page did not finish loading");
        QObject::disconnect(loaded);
        return page;
    }

private slots:
    void initTestCase()
    {
        m_server = std::make_unique<AdminSimFixture>();
        QString error;
        QVERIFY2(m_server->start(&error), qPrintable(error));
        // The certificate is trusted before the first connection is made, as the logon below
        // depends on it.
        trustStandIn(m_server->certificatePath());
        m_conn = connectAs(QStringLiteral("Admin"), m_server->adminPassword());
        QVERIFY(m_conn);
    }
    void cleanupTestCase()
    {
        // The pointer is empty if initTestCase() failed early. The client is stopped and destroyed
        // before the server it talks to.
        if (m_conn)
            m_conn->stop();
        m_conn.reset();
        m_server.reset();
    }
    // Runs before every test function and every data row. Without resetForTests() the alerts would
    // count as shown after the first page that loaded them, and later tests would see none.
    void init()
    {
        m_server->clearFaults();
        m_server->setAlerts({});
        m_server->engine().setUpdateInfo({});
        kont()->removeReg(QStringLiteral("/LogoInfo/ExtraContent"));
        ProductInfoWnd::resetForTests();
    }

    void sizes_data()
    {
        QTest::addColumn<qlonglong>("bytes");
        QTest::addColumn<QString>("text");
        const qlonglong k = 1024, m = k * k, g = m * k;
        QTest::newRow("500 MB") << 500 * m << "500 MB";
        // g + g / 2 is 1610612736 bytes, one and a half times 2^30. The 5 GB row below shows that
        // a whole number is written without a decimal.
        QTest::newRow("1.5 GB") << g + g / 2 << "1.5 GB";
        QTest::newRow("5 GB") << 5 * g << "5 GB";
        QTest::newRow("500 B") << qlonglong(500) << "500 B";
        // A unit is used only above its own size, not at it: 2^30 bytes are still 1024 MB, and the
        // next two rows check the same edge for MB and kB.
        QTest::newRow("exactly 2^30") << g << "1024 MB";
        QTest::newRow("exactly 2^20") << m << "1024 kB";
        QTest::newRow("exactly 1024") << k << "1024 B";
        QTest::newRow("negative") << qlonglong(-5) << "-5 B";
        // The multiplication comes first: 1048576 * 5 / 2 is 2621440. Written as 5 / 2 * m, the
        // integer division would give 2 MB and the decimal would go untested.
        QTest::newRow("2.5 MB keeps its decimal") << m * 5 / 2 << "2.5 MB";
    }

    void sizes()
    {
        QFETCH(qlonglong, bytes);
        QFETCH(QString, text);
        QCOMPARE(ProductInfoWnd::getKbMbGbText(bytes), text);
    }

    void salesBlock_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("block");
        QTest::newRow("empty") << QString() << QString();
        // The setting is HTML and reaches the page as it is, so the tags in it are expected
        // unescaped.
        QTest::newRow("set") << "Call <i>us</i>"
                             << "<br><font color=\"#ffffff\"><b>Sales Contact:</b><br>Call <i>us</i></font><br>";
    }

    void salesBlock()
    {
        QFETCH(QString, setting);
        QFETCH(QString, block);
        // In the empty case nothing is saved; init() has removed the value, so the row covers a
        // setting that does not exist.
        if (!setting.isEmpty())
            kont()->saveReg(QStringLiteral("/LogoInfo/ExtraContent"), setting);
        auto page = load();
        QVERIFY(page->image());
        // Both table rows are expected even without a setting, with nothing inside the spanning
        // cell.
        QCOMPARE(page->getExtra(), "<tr><td></td><td rowspan=\"2\" colspan=\"2\">" + block
                                       + "</td></tr>\n<tr><td></td></tr>\n");
        QVERIFY(sourceText(page->m_html).contains(page->getExtra()));
    }

    void wholePage()
    {
        tinydb_h session = m_server->connectAdmin();
        QVERIFY(session);
        // The expected values come from the server's own Info row, read over a separate session,
        // so the test does not depend on the product data the fixture supplies.
        const AdminSimFixture::Table info =
            AdminSimFixture::query(session, QStringLiteral("SELECT * FROM Info"));
        // Closed before the check below, because a failing QVERIFY returns from the function at
        // once.
        tinydb_close(session);
        QVERIFY(!info.rows.isEmpty());
        // Looks the value up by column name, so the column order of SELECT * does not matter, and
        // escapes it as the page is expected to do.
        const auto cell = [&](const char *column) {
            return info.rows.first().value(int(info.names.indexOf(QLatin1String(column)))).toHtmlEscaped();
        };
        const auto row = [](const QString &name, const QString &value, bool bold) {
            const QString on = bold ? QStringLiteral("<b>") : QString();
            const QString off = bold ? QStringLiteral("</b>") : QString();
            return "<tr><td></td><td><font color=\"#ffffff\">" + on + name + off
                   + "</font></td><td><font color=\"#ffffff\">" + on + value + off + "</font></td></tr>\n";
        };
        // A result of 1 alone is enough for the new version row; the description and the links
        // stay at their defaults.
        SimEngine::UpdateInfo update;
        update.result = 1;
        m_server->engine().setUpdateInfo(update);
        kont()->saveReg(QStringLiteral("/LogoInfo/ExtraContent"), QStringLiteral("sales@example.org"));

        const QString empty = QStringLiteral("<tr><td colspan=\"3\"></td></tr>\n");
        // The markup is compared character by character, line ends included. The three column
        // widths, 10 + 216 + 294, add up to the table's 520.
        const QString expected =
            "<qt background=\"imgBack\">\n"
            "<table width=\"520\" cellspacing=\"0\" cellpadding=\"0\" border=\"0\">\n"
            "<tr><td width=\"10\"></td><td width=\"216\"></td><td width=\"294\"></td></tr>\n"
            + empty.repeated(3) + row("Product:", cell("ProductName") + " " + cell("Version"), true)
            + row("Copyright:", cell("Copyright"), false)
            + row("Homepage:",
                  "<a href=\"" + cell("ProductHomepage") + "\"><font color=\"#ffffff\">"
                      + cell("ProductHomepage") + "</font></a>",
                  false)
            + row("Operating system:", cell("OsDescription"), false)
            + "<tr><td></td><td rowspan=\"2\" colspan=\"2\"><br><font color=\"#ffffff\"><b>Sales "
              "Contact:</b><br>sales@example.org</font><br></td></tr>\n<tr><td></td></tr>\n"
              "<tr><td></td><td colspan=\"2\"><font color=\"#ffffff\"><a href=\"download\"><font "
              "color=\"#ffffff\">New version available, click here for details...</font></a></font>"
              "</td></tr>\n"
              "</table>\n</qt>\n";
        auto page = load();
        QCOMPARE(sourceText(page->m_html), expected);
    }

    void pageOnTheImageInWhite()
    {
        auto page = load();
        QVERIFY(page->image());
        const QString html = sourceText(page->m_html);
        QVERIFY(html.startsWith(QStringLiteral("<qt background=\"imgBack\">\n")));
        QVERIFY(html.contains(QStringLiteral("<font color=\"#ffffff\"><b>Product:</b></font>")));
        // init() has cleared the update information, so no link may appear.
        QVERIFY(!html.contains(QStringLiteral("download")));
    }

    void alertsOncePerRun()
    {
        const qlonglong m = 1024 * 1024;
        // Each entry holds name, level, current value and limit. Level 0 gives a warning and level
        // 1 a critical box for low storage. A name the page has no text for is shown as name,
        // limit and value, all escaped.
        m_server->setAlerts({
            {QStringLiteral("STORAGE-SPACE-LOW"), 0, QString::number(300 * m), QString::number(500 * m)},
            {QStringLiteral("STORAGE-SPACE-LOW"), 1, QString::number(m * 5 / 2), QString::number(5 * 1024 * m)},
            {QStringLiteral("RAID <degraded>"), 0, QStringLiteral("a&b"), QStringLiteral("2")},
        });
        BoxRecorder recorder;
        auto page = load();
        QCOMPARE(recorder.boxes.size(), 3);
        QCOMPARE(recorder.boxes[0].icon, QMessageBox::Warning);
        QCOMPARE(recorder.boxes[0].text, softText.arg("500 MB", "300 MB"));
        QCOMPARE(recorder.boxes[1].icon, QMessageBox::Critical);
        QCOMPARE(recorder.boxes[1].text, hardText.arg("5 GB", "2.5 MB"));
        QCOMPARE(recorder.boxes[2].icon, QMessageBox::Warning);
        QCOMPARE(recorder.boxes[2].text, QStringLiteral("RAID &lt;degraded&gt;<br>2<br>a&amp;b"));
        QVERIFY(!ProductInfoWnd::alertsPending());

        // Reloading and reopening never repeat them.
        page->loadData(true);
        // No box is expected, so there is no event to wait for; the pause gives a late one time to
        // appear.
        QTest::qWait(300);
        auto again = load();
        QVERIFY(!again->tabAlerts());
        QCOMPARE(recorder.boxes.size(), 3);
    }

    void failingAlertsFailTheLoad()
    {
        m_server->failOn(QStringLiteral("GetAlerts"), 7);
        m_server->setAlerts({{QStringLiteral("STORAGE-SPACE-LOW"), 0, QStringLiteral("1"), QStringLiteral("2")}});
        BoxRecorder recorder;
        {
            auto page = load(false);
            // This box reports the failed request, not the alert. The alerts stay pending, which
            // lets the next page fetch and show them.
            QCOMPARE(recorder.boxes.size(), 1);
            QCOMPARE(recorder.boxes[0].icon, QMessageBox::Warning);
            QCOMPARE(page->m_lblProgress->text(), QStringLiteral("Error."));
            QVERIFY(page->m_wsMain->currentIndex() != TFWndInfo::PageHtml);
            QVERIFY(ProductInfoWnd::alertsPending());
        }
        m_server->clearFaults();
        auto page = load();
        QVERIFY(page->tabAlerts());
        // The recorder spans both loads: index 0 is the error from the first, index 1 the alert
        // from the second.
        QCOMPARE(recorder.boxes.size(), 2);
        QCOMPARE(recorder.boxes[1].text, softText.arg("2 B", "1 B"));
    }

    void updateCheck()
    {
        SimEngine::UpdateInfo info;
        info.result = 1;
        info.description = QStringLiteral("Version 7");
        info.downloadUrl = QStringLiteral("https://example.org/get");
        info.infoUrl = QStringLiteral("https://example.org/news");
        m_server->engine().setUpdateInfo(info);
        QString download, news;
        QVERIFY(AdvancedUpdateWnd::isNewVersionAvailable(nullptr, &download, &news));
        QCOMPARE(download, info.downloadUrl);
        QCOMPARE(news, info.infoUrl);
        QCOMPARE(AdvancedUpdateWnd::description(), info.description);

        // Both output pointers may be null when the caller wants only the yes or no.
        info.result = 0;
        m_server->engine().setUpdateInfo(info);
        QVERIFY(!AdvancedUpdateWnd::isNewVersionAvailable(nullptr, nullptr, nullptr));

        m_server->failOn(QStringLiteral("UpdateInfo"), 7);
        BoxRecorder recorder;
        // A failed check counts as no new version, but unlike a plain no it tells the user with
        // one warning box.
        QVERIFY(!AdvancedUpdateWnd::isNewVersionAvailable(nullptr, nullptr, nullptr));
        QCOMPARE(recorder.boxes.size(), 1);
        QCOMPARE(recorder.boxes[0].icon, QMessageBox::Warning);
    }

    // A check the connection refuses without a text, because its worker
    // was told to end and has not yet logged off, shows no box.
    void updateCheckRefusedWithoutTextShowsNoBox()
    {
        auto ending = connectAs(QStringLiteral("Admin"), m_server->adminPassword());
        QVERIFY(ending);
        DBConn *conn = ending.get();
        // Waits until the worker has been idle for a while, so that the hook below catches the
        // statement sent here and not the rest of the logon.
        QTRY_VERIFY(conn->idleMilliseconds() > 0);
        // When the worker has run the next statement and marks itself idle,
        // it is told to end and held there until the check is done.
        const std::thread::id gui = std::this_thread::get_id();
        // These flags are shared by two threads and captured by reference in the clock, so the
        // clock has to be removed before they go out of scope. armed lets only the first matching
        // call through; later calls just return the time.
        std::atomic<bool> armed{true};
        std::atomic<bool> told{false};
        std::atomic<bool> release{false};
        // The clock is also read on the GUI thread, which must not be held: it is the one that
        // later sets release. told is set after stop(), so whoever sees it knows the request to
        // end has been made. The loop is bounded, so a failed test cannot hang the worker for
        // good.
        conn->setClock([conn, gui, &armed, &told, &release] {
            if (std::this_thread::get_id() != gui && conn->state() == DBConn::Connected
                && armed.exchange(false)) {
                conn->stop();
                told = true;
                for (int i = 0; i < 10000 && !release.load(); ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            return std::chrono::steady_clock::now();
        });
        // Runs on every way out, including a failed check, and before ending is destroyed. release
        // comes first, since a worker held in the clock cannot end; the registry gets the shared
        // connection back last.
        const auto restore = qScopeGuard([this, conn, &release] {
            release = true;
            conn->stop();
            conn->setClock(nullptr);
            kont()->saveObject<DBConn>(QLatin1String(utKontDBConn), m_conn.get());
        });
        QObject sink;
        // The result is of no interest; the statement is there to make the worker read the clock.
        conn->asynExec(QStringLiteral("select CurrentTime from Info"), &sink, [](DBReq *) {});
        QTRY_VERIFY(told.load());
        // The connection must still count as connected, or the check would be refused for a
        // different reason than the one tested.
        QVERIFY(conn->isConnected());
        BoxRecorder recorder;
        QVERIFY(!AdvancedUpdateWnd::isNewVersionAvailable(nullptr, nullptr, nullptr));
        QCOMPARE(recorder.boxes.size(), 0);
    }

    void newVersionLinkOpensTheUpdateChecker()
    {
        SimEngine::UpdateInfo info;
        info.result = 1;
        m_server->engine().setUpdateInfo(info);
        auto readOnly = connectAs(QStringLiteral("ReadOnly"), m_server->readOnlyPassword());
        QVERIFY(readOnly);
        // Has to exist before the link is followed, as it collects the request to open the other
        // window.
        FGotoWindow queue;
        BoxRecorder recorder;
        {
            auto page = load();
            QElapsedTimer blocked;
            blocked.start();
            QVERIFY(page->isNewVersionAvailable());
            // The time is only logged, not checked, so a slow machine does not fail the test.
            qInfo("one update check blocks the GUI thread for %lld us", blocked.nsecsElapsed() / 1000);
            QVERIFY(sourceText(page->m_html).contains(QStringLiteral(
                "<a href=\"download\"><font color=\"#ffffff\">New version available, click here for details...")));
            page->slotLink(QStringLiteral("download"));
        }
        QCOMPARE(recorder.boxes.size(), 0);
        // Read after the page is gone: the queued request does not depend on the page that made
        // it.
        QCOMPARE(queue.count(), 1);
        FGotoWindow::EVENT *event = queue.last();
        QCOMPARE(event->m_windowId, 12);
        QCOMPARE(event->m_action, int(FGotoWindow::SelectTab));
        // The cast is valid only for a SelectTab event; the comparison above returns from the test
        // for any other action.
        auto *message = static_cast<FGotoWindow::Message_01_SelectTab *>(event->m_message);
        QCOMPARE(message->m_tabWidget, QStringLiteral("m_tab"));
        QCOMPARE(message->m_page, QStringLiteral("m_pgUpdateChecker"));
        readOnly->stop();
        readOnly.reset();
        // Makes the shared Admin connection the registered one again for whatever runs next.
        kont()->saveObject<DBConn>(QLatin1String(utKontDBConn), m_conn.get());
    }
};

VARDO_TEST_MAIN(TestProductInfo)
} // namespace tst_productinfo
#include "tst_productinfo.moc"
