// The information page against the in-process stand-in: the page's HTML
// from the "Info" row, its fragments, the progress page, the link protocol,
// the popup, the sizing and the background.

#include "TestMain.h"

#include "AdminSimFixture.h"
#include "DBConn.h"
#include "DBRow.h"
#include "FWndInfo.h"
#include "StandInTrust.h"
#include "UtDialogs.h"
#include "UtFilePaths.h"
#include "UtKontainer.h"
#include "VTextBrowser.h"
#include "VViewMenu.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTextDocument>
#include <QUrl>

#include <memory>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_infopage {

namespace {

// A page with the framework's hooks and a recorded download().
class TestPage : public FWndInfo
{
public:
    using FWndInfo::FWndInfo;
    // Counts the call instead of acting on it, so a test can check exactly how often a link or
    // menu entry reached the download.
    void download() override { ++downloads; }
    // A negative firstColumn leaves the framework's own calculation in place. Any other value is
    // returned as it is, without regard to limit, which is how tableHead() can feed in 600 for a
    // table that is only 520 wide.
    int htmlTableFirstColumnWidth(int limit) const override
    {
        return firstColumn < 0 ? FWndInfo::htmlTableFirstColumnWidth(limit) : firstColumn;
    }
    void setBackground(QImage *&image, QColor &color) override
    {
        // The base runs first, so its image and colour stand unless the test supplied a
        // background. In that case image is pointed at the member itself, not at a copy, so the
        // pointer is good only as long as this page lives.
        FWndInfo::setBackground(image, color);
        if (!background.isNull())
            image = &background;
    }
    // Answers from the test's flag, which makes the outcome independent of the version the server
    // reports. Tests set the flag before initView() or loadData(), because the page is built from
    // the answer.
    bool isNewVersionAvailable() const override { return newVersion; }
    void setNewVersion(bool on)
    {
        newVersion = on;
        m_newVersionAvailable = on;
    }

    int downloads = 0;
    // -1 stands for "not set"; 0 is a real width and would be returned as such.
    int firstColumn = -1;
    bool newVersion = false;
    // A null image means that the base's background is kept.
    QImage background;
};

// Takes over http and https for the whole process while it lives, so a link the page hands to
// QDesktopServices ends up in the list rather than in a browser. The destructor gives both schemes
// back, which keeps later tests from being affected.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    UrlCatcher()
    {
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
    }
    ~UrlCatcher() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    }
    QList<QUrl> opened;

public slots:
    // QDesktopServices finds this by the name given as a string in the constructor, so it has to
    // stay a slot called open that takes a QUrl. A rename would compile and only fail at run time.
    void open(const QUrl &url) { opened.append(url); }
};

// Fetches the markup the browser serves under the name "info". The document's toHtml() would not
// do for an exact comparison, since Qt writes out its own version of the HTML there.
QString sourceText(VTextBrowser *browser)
{
    return browser->loadResource(QTextDocument::HtmlResource, QUrl(QStringLiteral("info"))).toString();
}

// One blank row across the spacer, name and value columns. The newline belongs to it, because the
// pages are compared character by character.
const QString empty = QStringLiteral("<tr><td colspan=\"3\"></td></tr>\n");

// Name and value go in exactly as given, so a caller that expects escaped output has to pass text
// that is already escaped. The colour is six lower-case hex digits without the leading #.
QString textRow(const QString &name, const QString &value, const QString &hex, bool bold)
{
    const QString on = bold ? QStringLiteral("<b>") : QString();
    const QString off = bold ? QStringLiteral("</b>") : QString();
    return "<tr><td></td><td><font color=\"#" + hex + "\">" + on + name + off
           + "</font></td><td><font color=\"#" + hex + "\">" + on + value + off
           + "</font></td></tr>\n";
}

} // namespace

class TestInfoPage : public QObject
{
    Q_OBJECT

    std::unique_ptr<AdminSimFixture> m_server;
    // Owned here, while the container holds only the bare pointer that connectAs() saved. The
    // pages therefore depend on this object staying alive for the whole run.
    std::unique_ptr<DBConn> m_conn;
    QStringList m_info; // ProductName, Version, Copyright, ProductHomepage, OsDescription

    // Returns an open connection, or null when it could not be started or was not up within ten
    // seconds. Only a successful call changes the registered connection, and the latest one wins:
    // pages used afterwards work with that user's rights.
    std::unique_ptr<DBConn> connectAs(const QString &user, const QString &password)
    {
        auto conn = std::make_unique<DBConn>(m_server->host(), m_server->port(), user, password);
        if (!conn->start())
            return {};
        QElapsedTimer t;
        t.start();
        // qWait() keeps processing events between the checks, so work queued to this thread can go
        // on. A plain sleep would hold it up.
        while (!conn->isConnected() && t.elapsed() < 10000)
            QTest::qWait(20);
        if (!conn->isConnected())
            return {};
        // The container gets a bare pointer and the caller keeps ownership. Whoever drops the
        // returned connection has to register another one before the next page is used.
        kont()->saveObject<DBConn>(QLatin1String(utKontDBConn), conn.get());
        return conn;
    }

    // A page loaded as the central window loads it.
    std::unique_ptr<TestPage> loaded(QImage background = QImage())
    {
        // The background is set before initView(), so it is already there when the page asks for
        // it through setBackground(). The size of 700 by 600 leaves room for the 600 by 420 image
        // of imagePageOnTheImage().
        auto page = std::make_unique<TestPage>();
        page->background = std::move(background);
        page->resize(700, 600);
        page->show();
        page->initView(true, 1000);
        // QVERIFY cannot be used here, as it returns without a value. A timeout therefore only
        // warns, and the page is handed back unloaded; the caller's own checks then fail.
        if (!QTest::qWaitFor([&] { return page->m_wsMain->currentIndex() == TFWndInfo::PageHtml; },
                             10000))
            qWarning("the page did not load");
        return page;
    }

    // Spells out the whole page independently of the page's fragment methods. The widths add up to
    // the table's: 10 + 216 + 294 = 520. The last row is either the download link or a blank row,
    // so both variants have the same number of rows.
    QString expectedPage(bool newVersion) const
    {
        const QString black = QStringLiteral("000000");
        QString page = "<qt bgcolor=\"#f0f0f0\">\n"
                       "<table width=\"520\" cellspacing=\"0\" cellpadding=\"0\" border=\"0\">\n"
                       "<tr><td width=\"10\"></td><td width=\"216\"></td><td width=\"294\"></td></tr>\n";
        page += empty.repeated(3);
        page += textRow("Product:", m_info[0] + " " + m_info[1], black, true);
        page += textRow("Copyright:", m_info[2], black, false);
        page += textRow("Homepage:",
                        "<a href=\"" + m_info[3] + "\"><font color=\"#0000ff\">" + m_info[3]
                            + "</font></a>",
                        black, false);
        page += textRow("Operating system:", m_info[4].toHtmlEscaped(), black, false);
        page += empty.repeated(3);
        if (newVersion)
            page += "<tr><td></td><td colspan=\"2\"><font color=\"#000000\"><a href=\"download\">"
                    "<font color=\"#0000ff\">New version available, click here for details..."
                    "</font></a></font></td></tr>\n";
        else
            page += empty;
        page += "</table>\n</qt>\n";
        return page;
    }

private slots:
    void initTestCase()
    {
        m_server = std::make_unique<AdminSimFixture>();
        QString error;
        QVERIFY2(m_server->start(&error), qPrintable(error));
        // Has to come before the first connection, which is made on the next line.
        trustStandIn(m_server->certificatePath());
        m_conn = connectAs(QStringLiteral("Admin"), m_server->adminPassword());
        QVERIFY(m_conn);

        // Reads the row through a session of its own, so the expected values do not pass through
        // the page code under test.
        tinydb_h session = m_server->connectAdmin();
        QVERIFY(session);
        const AdminSimFixture::Table info = AdminSimFixture::query(session, QStringLiteral("SELECT * FROM Info"));
        tinydb_close(session);
        QCOMPARE(info.code, 0);
        QVERIFY(!info.rows.isEmpty());
        // Columns are looked up by name, so their order in the table does not matter. The order of
        // this list does: expectedPage() reads m_info by position.
        for (const char *column : {"ProductName", "Version", "Copyright", "ProductHomepage", "OsDescription"})
            m_info << info.rows.first().value(int(info.names.indexOf(QLatin1String(column))));
    }
    // Runs even when initTestCase() failed half way, hence the check for a missing connection. The
    // client is stopped and released before the server it talks to goes away.
    void cleanupTestCase()
    {
        if (m_conn)
            m_conn->stop();
        m_conn.reset();
        m_server.reset();
    }
    // Runs before every test and every data row. It removes the delays and failures set with
    // delayOn() and failOn(), and resets the pending-dialogs state, which is static and which
    // loadErrorShowsErrorAndStillUnlocks() leaves set.
    void init()
    {
        m_server->clearFaults();
        FWndInfo::resetDialogsPending();
    }

    // ---- The page from the "Info" row ----

    void pageFromTheInfoRow_data()
    {
        QTest::addColumn<bool>("newVersion");
        QTest::newRow("no new version") << false;
        QTest::newRow("new version") << true;
    }

    // The flag and the spy are both in place before initView(), so the load sees the flag and the
    // spy cannot miss the signal. Exactly one signal is expected, and a successful load must leave
    // no dialogs pending.
    void pageFromTheInfoRow()
    {
        QFETCH(bool, newVersion);
        auto page = std::make_unique<TestPage>();
        page->newVersion = newVersion;
        QSignalSpy loadedSpy(page.get(), &FWndInfo::signalInfoLoaded);
        page->show();
        page->initView(true, 1000);
        QTRY_VERIFY_WITH_TIMEOUT(page->m_wsMain->currentIndex() == TFWndInfo::PageHtml, 10000);
        QCOMPARE(loadedSpy.count(), 1);
        QCOMPARE(sourceText(page->m_html), expectedPage(newVersion));
        QCOMPARE(page->m_html->source(), QUrl(QStringLiteral("info")));
        QVERIFY(!FWndInfo::dialogsPending());
    }

    // Changes the loaded row in place and calls the fragment builders directly, so no second load
    // can overwrite the hostile values.
    void serverValuesAreEscaped()
    {
        auto page = loaded();
        DBRow *row = page->rowInfo();
        QVERIFY(row);
        row->set("ProductName", QStringLiteral("<a href=\"download\">Get</a>"));
        // Text that looks like QString::arg() placeholders. If the row were built with chained
        // arg() calls, a later call would replace the %5 or %6 that came in with the value.
        row->set("Version", QStringLiteral("%5%6"));
        // The quote would end the href attribute early if left alone. It has to be escaped in both
        // places where the address appears, the attribute and the visible text.
        row->set("ProductHomepage", QStringLiteral("https://x.example/\"><b>"));
        QCOMPARE(page->getInfoProduct(),
                 textRow("Product:", "&lt;a href=&quot;download&quot;&gt;Get&lt;/a&gt; %5%6",
                         "000000", true));
        QCOMPARE(page->getInfoHomepage(),
                 textRow("Homepage:",
                         "<a href=\"https://x.example/&quot;&gt;&lt;b&gt;\"><font color=\"#0000ff\">"
                         "https://x.example/&quot;&gt;&lt;b&gt;</font></a>",
                         "000000", false));
    }

    // ---- Fragments ----

    void tableHead_data()
    {
        // The third column takes what is left of 520 after the spacer of 10 and the first column,
        // but not less than 0. So 216 leaves 294, 509 leaves 1, 510 leaves 0, and 600 would give
        // -80 and is held at 0.
        QTest::addColumn<int>("first");
        QTest::addColumn<QString>("columns");
        QTest::newRow("216") << 216 << "10 216 294";
        QTest::newRow("509") << 509 << "10 509 1";
        QTest::newRow("510") << 510 << "10 510 0";
        QTest::newRow("600 never negative") << 600 << "10 600 0";
    }

    void tableHead()
    {
        QFETCH(int, first);
        QFETCH(QString, columns);
        TestPage page;
        page.firstColumn = first;
        const QStringList w = columns.split(QLatin1Char(' '));
        const QString head = "<table width=\"520\" cellspacing=\"0\" cellpadding=\"0\" border=\"0\">\n"
                             "<tr><td width=\"" + w[0] + "\"></td><td width=\"" + w[1]
                             + "\"></td><td width=\"" + w[2] + "\"></td></tr>\n";
        // firstColumn is set before init(), so the forced width is in place whenever the page asks
        // for it.
        page.init();
        // The argument chooses only the opening tag, a plain colour or the image under the name
        // "imgBack". The table head after it has to be identical in both cases.
        QCOMPARE(page.getBegin(false), "<qt bgcolor=\"#f0f0f0\">\n" + head);
        QCOMPARE(page.getBegin(true), "<qt background=\"imgBack\">\n" + head);
    }

    // The fragments are built here, while the page exists, and stored as strings. fragments()
    // itself then only compares, and needs neither a page nor a connection.
    void fragments_data()
    {
        QTest::addColumn<QString>("built");
        QTest::addColumn<QString>("expected");
        TestPage page;
        page.init();
        QTest::newRow("emptyRows 0") << page.emptyRows(0) << QString();
        QTest::newRow("emptyRows 2") << page.emptyRows(2) << empty + empty;
        QTest::newRow("emptySpace 1") << page.emptySpace(1, "X")
                                      << "<tr><td></td><td rowspan=\"1\" colspan=\"2\">X</td></tr>\n";
        // A cell spanning three rows needs three rows to span, so two more follow that hold
        // nothing but the spacer cell.
        QTest::newRow("emptySpace 3")
            << page.emptySpace(3, "X")
            << "<tr><td></td><td rowspan=\"3\" colspan=\"2\">X</td></tr>\n"
               "<tr><td></td></tr>\n<tr><td></td></tr>\n";
        // The blue part 0x0f checks that a leading zero survives: the colour must come out as
        // 12ab0f, not 12abf.
        QTest::newRow("colorRow plain") << page.colorRow("N", "V", QColor(0x12, 0xab, 0x0f), false)
                                        << textRow("N", "V", "12ab0f", false);
        QTest::newRow("colorRow bold") << page.colorRow("N", "V", QColor(255, 255, 255), true)
                                       << textRow("N", "V", "ffffff", true);
        // Here the placeholder look-alikes are in both name and value, so neither may be
        // substituted while the other, the colour or the bold tags are filled in.
        QTest::newRow("placeholders stay") << page.colorRow("%5%1", "%7%8%2", Qt::black, true)
                                           << textRow("%5%1", "%7%8%2", "000000", true);
        QTest::newRow("row") << page.row("N", "V") << textRow("N", "V", "000000", false);
        QTest::newRow("boldRow") << page.boldRow("N", "V") << textRow("N", "V", "000000", true);
        // Both the ampersand and the quotes in the address have to be escaped inside the
        // attribute.
        QTest::newRow("alink") << page.alink("T", "https://e.example/?a=1&b=\"2\"")
                               << "<a href=\"https://e.example/?a=1&amp;b=&quot;2&quot;\">"
                                  "<font color=\"#0000ff\">T</font></a>";
        QTest::newRow("rowLink") << page.rowLink("N", "T", "L")
                                 << textRow("N", "<a href=\"L\"><font color=\"#0000ff\">T</font></a>",
                                            "000000", false);
        QTest::newRow("nameText") << page.nameText("H")
                                  << "<tr><td></td><td colspan=\"2\"><font color=\"#000000\">H</font></td></tr>\n";
        QTest::newRow("nameLink") << page.nameLink("T", "L")
                                  << "<tr><td></td><td colspan=\"2\"><font color=\"#000000\">"
                                     "<a href=\"L\"><font color=\"#0000ff\">T</font></a></font></td></tr>\n";
        QTest::newRow("end") << page.getEnd() << "</table>\n</qt>\n";
        QTest::newRow("extra") << page.getExtra() << empty.repeated(3);
        QTest::newRow("bottom") << page.getBottom() << empty;
    }

    void fragments()
    {
        QFETCH(QString, built);
        QFETCH(QString, expected);
        QCOMPARE(built, expected);
    }

    // ---- Links and popups ----

    void links_data()
    {
        // Each row gives the expected number of downloads and the address that should be opened,
        // where an empty string means none. Only the word "download" and the https address have an
        // effect; the other schemes and a link without one are ignored.
        QTest::addColumn<QString>("link");
        QTest::addColumn<int>("downloads");
        QTest::addColumn<QString>("opened");
        QTest::newRow("download") << "download" << 1 << QString();
        QTest::newRow("https") << "https://www.example.com/" << 0 << "https://www.example.com/";
        QTest::newRow("javascript") << "javascript:x" << 0 << QString();
        QTest::newRow("file") << "file:///etc/passwd" << 0 << QString();
        QTest::newRow("no scheme") << "somewhere" << 0 << QString();
    }

    void links()
    {
        QFETCH(QString, link);
        QFETCH(int, downloads);
        QFETCH(QString, opened);
        // Created before the link is followed, so that the https row is recorded here and starts
        // no browser.
        UrlCatcher catcher;
        auto page = loaded();
        page->slotLink(link);
        QCOMPARE(page->downloads, downloads);
        QCOMPARE(catcher.opened.size(), opened.isEmpty() ? 0 : 1);
        if (!opened.isEmpty())
            QCOMPARE(catcher.opened.first(), QUrl(opened));
        // Whatever the link was, the browser must not have navigated to it: source and visible
        // page stay as they were.
        QCOMPARE(page->m_html->source(), QUrl(QStringLiteral("info")));
        QCOMPARE(page->m_wsMain->currentIndex(), int(TFWndInfo::PageHtml));
    }

    void clickedLinkReachesTheProtocol()
    {
        auto page = loaded();
        // Emitting the browser's own signal checks that it is connected to the link handling,
        // which links() bypasses by calling slotLink() directly.
        emit page->m_html->anchorClicked(QUrl(QStringLiteral("download")));
        QCOMPARE(page->downloads, 1);
    }

    void downloadNeedsTheWriteRight()
    {
        // From here on the read-only user's connection is the registered one, in place of the
        // Admin's.
        auto readOnly = connectAs(QStringLiteral("ReadOnly"), m_server->readOnlyPassword());
        QVERIFY(readOnly);
        QStringList boxes;
        // Answers the message box in code and keeps its text. The scope lasts to the end of the
        // test, so an unexpected box in the Admin part would not block the run either.
        UtDialogHookScope scope([&](const UtDialogRequest &request) {
            boxes << request.text;
            return UtDialogAnswer();
        });
        {
            // The page lives in its own block, so it is gone before the connection it was used
            // with is stopped and released.
            TestPage page;
            page.slotDownload();
            QCOMPARE(page.downloads, 0);
        }
        QCOMPARE(boxes, QStringList{QStringLiteral("You have no rights to perform this action.")});
        readOnly->stop();
        readOnly.reset();
        // The container still has the pointer to the connection just released. The Admin
        // connection must be put back before the next page, both for this test and for those that
        // follow.
        kont()->saveObject<DBConn>(QLatin1String(utKontDBConn), m_conn.get());
        TestPage page;
        page.slotDownload();
        QCOMPARE(page.downloads, 1);
    }

    void popupAndEditMenu_data()
    {
        QTest::addColumn<bool>("newVersion");
        QTest::newRow("no new version") << false;
        QTest::newRow("new version") << true;
    }

    void popupAndEditMenu()
    {
        QFETCH(bool, newVersion);
        auto page = std::make_unique<TestPage>();
        page->newVersion = newVersion;
        page->show();
        page->initView(true, 1000);
        QTRY_VERIFY_WITH_TIMEOUT(page->m_wsMain->currentIndex() == TFWndInfo::PageHtml, 10000);
        const QList<VViewMenuItem> &items = page->viewMenu()->items();
        QCOMPARE(items.size(), 1);
        QCOMPARE(items.first().m_text, QStringLiteral("Edit"));
        // The entry only opens a popup, and its id is expected to be -1.
        QCOMPARE(items.first().m_id, -1);
        QMenu *menu = items.first().m_popup;
        QVERIFY(menu);
        // Without a new version the menu still exists but is empty. With one, its single action
        // has to lead to the same download() as the link.
        QCOMPARE(menu->actions().size(), newVersion ? 1 : 0);
        if (newVersion) {
            QCOMPARE(menu->actions().first()->text(), QStringLiteral("Download new version..."));
            menu->actions().first()->trigger();
            QCOMPARE(page->downloads, 1);
        }
    }

    // ---- Progress ----

    void quickLoadNeverShowsProgress()
    {
        auto page = std::make_unique<TestPage>();
        QList<int> pages;
        // Connected before the load starts, so each change of page is recorded from the beginning.
        connect(page->m_wsMain, &QStackedWidget::currentChanged, this, [&](int i) { pages << i; });
        page->initView(true, 1000);
        QTRY_VERIFY_WITH_TIMEOUT(page->m_wsMain->currentIndex() == TFWndInfo::PageHtml, 10000);
        // Waits past the moment when the progress page would have been due. Without this, a delay
        // timer left running after the load would go unnoticed.
        QTest::qWait(FWndInfo::progressDelay + 50);
        QCOMPARE(pages, QList<int>{TFWndInfo::PageHtml});
    }

    void slowLoadShowsProgressThenThePage()
    {
        // The answer is held back for 600 ms, so progressDelay has to stay well below that for the
        // progress page to appear at all. The page must then still give way to the HTML.
        m_server->delayOn(QStringLiteral("Info"), 600);
        auto page = std::make_unique<TestPage>();
        page->initView(true, 1000);
        QTRY_COMPARE_WITH_TIMEOUT(page->m_wsMain->currentIndex(), int(TFWndInfo::PageProgress), 5000);
        QCOMPARE(page->m_lblProgress->text(), QStringLiteral("Loading..."));
        QTRY_COMPARE_WITH_TIMEOUT(page->m_wsMain->currentIndex(), int(TFWndInfo::PageHtml), 10000);
    }

    void progressFollowsTheState_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("text");
        QTest::newRow("not connected") << int(DBConn::Disconnected) << "Not connected.";
        QTest::newRow("connecting") << int(DBConn::Connecting) << "Connecting...";
        QTest::newRow("busy") << int(DBConn::Busy) << "Loading...";
        // "before" is the text the test puts in first, so this row expects the label to be left
        // alone once the connection is idle.
        QTest::newRow("connected keeps the text") << int(DBConn::Connected) << "before";
    }

    void progressFollowsTheState()
    {
        QFETCH(int, state);
        QFETCH(QString, text);
        TestPage page;
        page.m_lblProgress->setText(QStringLiteral("before"));
        page.slotConnectionStateChanged(DBConn::StateEnum(state));
        QCOMPARE(page.m_lblProgress->text(), text);
        // A change of state may alter the label's text but must not bring the progress page to the
        // front.
        QCOMPARE(page.m_wsMain->currentIndex(), int(TFWndInfo::PageBlank));
    }

    void loadErrorShowsErrorAndStillUnlocks()
    {
        // The failed query must still produce the loaded signal, once, so that whoever waits for
        // it is released. It also has to show one box, leave the HTML page hidden and mark dialogs
        // as pending, unlike a successful load.
        m_server->failOn(QStringLiteral("Info"), 7);
        QStringList boxes;
        UtDialogHookScope scope([&](const UtDialogRequest &request) {
            boxes << request.text;
            return UtDialogAnswer();
        });
        auto page = std::make_unique<TestPage>();
        QSignalSpy loadedSpy(page.get(), &FWndInfo::signalInfoLoaded);
        page->initView(true, 1000);
        QTRY_COMPARE_WITH_TIMEOUT(loadedSpy.count(), 1, 10000);
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(page->m_lblProgress->text(), QStringLiteral("Error."));
        QVERIFY(page->m_wsMain->currentIndex() != TFWndInfo::PageHtml);
        QVERIFY(FWndInfo::dialogsPending());
    }

    // ---- Sizing and background ----

    void plainPageColour()
    {
        auto page = loaded();
        QCOMPARE(page->image(), nullptr);
        const QImage shot = page->m_html->viewport()->grab().toImage();
        // Looks three pixels in from the lower right corner, away from the text. 240 is f0 in hex,
        // the same colour as the bgcolor in the page's opening tag.
        QCOMPARE(shot.pixelColor(shot.width() - 3, shot.height() - 3), QColor(240, 240, 240));
    }

    void imagePageOnTheImage()
    {
        // Large enough for the 520 wide table, so the image is kept. The browser then loses its
        // frame and takes exactly the image's size.
        QImage back(600, 420, QImage::Format_RGB32);
        back.fill(QColor(20, 60, 120));
        auto page = loaded(back);
        QVERIFY(page->image());
        QCOMPARE(page->m_html->lineWidth(), 0);
        QCOMPARE(page->m_html->size(), QSize(600, 420));
        QVERIFY(sourceText(page->m_html).startsWith(QStringLiteral("<qt background=\"imgBack\">\n")));
        const QImage shot = page->m_html->viewport()->grab().toImage();
        QCOMPARE(shot.pixelColor(shot.width() - 3, shot.height() - 3), QColor(20, 60, 120));
    }

    void textLargerThanTheImageDropsIt()
    {
        // The table alone is 520 wide, so an image of 120 by 80 cannot hold the text. The page
        // must fall back to the plain colour and get its frame back.
        QImage back(120, 80, QImage::Format_RGB32);
        back.fill(QColor(20, 60, 120));
        auto page = loaded(back);
        QCOMPARE(page->image(), nullptr);
        QCOMPARE(page->m_html->lineWidth(), 1);
        QVERIFY(sourceText(page->m_html).startsWith(QStringLiteral("<qt bgcolor=\"#f0f0f0\">\n")));
        const int f = page->m_html->frameWidth();
        const QSize contents = page->m_html->document()->size().toSize();
        // The browser has to hold the whole document plus the frame on both sides. In height at
        // least one more pixel is required, as the comparison there is strict.
        QVERIFY(page->m_html->width() >= contents.width() + 2 * f);
        QVERIFY(page->m_html->height() > contents.height() + 2 * f);
        const QImage shot = page->m_html->viewport()->grab().toImage();
        QCOMPARE(shot.pixelColor(shot.width() - 3, shot.height() - 3), QColor(240, 240, 240));
    }

    void reloadRecomputesWithoutProgress()
    {
        auto page = loaded();
        QList<int> pages;
        // Connected only after the first load, so the list holds just the changes caused by the
        // reload.
        connect(page->m_wsMain, &QStackedWidget::currentChanged, this, [&](int i) { pages << i; });
        page->newVersion = true;
        m_server->delayOn(QStringLiteral("Info"), 400);
        page->loadData(true);
        // Checked straight after the call, without waiting for the delayed row: the flag must
        // already be recomputed by then.
        QVERIFY(page->newVersionAvailable());
        // Waits for the text and not for the page index, which is already PageHtml from the first
        // load and would prove nothing.
        QTRY_VERIFY_WITH_TIMEOUT(sourceText(page->m_html) == expectedPage(true), 10000);
        QVERIFY(!pages.contains(TFWndInfo::PageProgress));
    }
};

VARDO_TEST_MAIN(TestInfoPage)
} // namespace tst_infopage
#include "tst_infopage.moc"
