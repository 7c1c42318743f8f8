// The product's central window against the in-process stand-in server: the
// section tree as the server allows it, the server facts left in the
// registry (also after a reconnection to another server), the section
// window factory and the Logs folder.

#include "TestMain.h"

#include "AdminSimFixture.h"
#include "ConsoleOnFixture.h"
#include "DBConn.h"
#include "DBReq.h"
#include "DBTransTab.h"
#include "FMainTree.h"
#include "FMainTreeItem.h"
#include "FMainWindowEx.h"
#include "FWidgetBottom.h"
#include "FWidgetTop.h"
#include "FWndFolder.h"
#include "FWndLog.h"
#include "FolderPageCheck.h"
#include "LogDebugWnd.h"
#include "MailWindow.h"
#include "ProductInfoWnd.h"
#include "StandInTrust.h"
#include "UtDialogs.h"
#include "UtFilePaths.h"
#include "UtKontainer.h"
#include "VObjectSlot.h"
#include "WarningLog.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QSettings>
#include <QSignalSpy>

#include <functional>
#include <memory>
#include <optional>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_mailwindow {

namespace {

// When expectedTree() lists a node. Fax and Xsan depend on its two arguments. Clustering matches
// no condition there, so such a node is expected to stay hidden in every case.
enum Show { Always, Fax, Xsan, Clustering };

// One row of the expected tree. The rows stand in display order with each parent before its
// children, since expectedTree() runs through them once and does not sort. A node left out by its
// condition must have no children in the table, because they would still be listed.
struct Node
{
    int id;
    int parent; // -1: top level
    const char *title;
    int type;   // FMainTreeItem::ItemType
    Show shown;
};

// The whole section tree in definition order.
const Node sectionTree[] = {
    {1000, -1, "Vardo Postbay", FMainTreeItem::InfoWindow, Always},
    {0, 1000, "Configuration", FMainTreeItem::Folder, Always},
    {1, 0, "Services", FMainTreeItem::Window, Always},
    {2, 0, "Domains", FMainTreeItem::Window, Always},
    {3, 0, "SMTP Server", FMainTreeItem::Window, Always},
    {14, 0, "Content Filter", FMainTreeItem::Folder, Always},
    {15, 14, "Spam Filter", FMainTreeItem::Window, Always},
    {16, 14, "Antivirus", FMainTreeItem::Window, Always},
    {17, 14, "Attachment Filter", FMainTreeItem::Window, Always},
    {4, 0, "Clustering", FMainTreeItem::Window, Clustering},
    {5, 0, "Backup", FMainTreeItem::Window, Always},
    {6, 0, "Internet Connection", FMainTreeItem::Window, Always},
    {7, 0, "Scheduling", FMainTreeItem::Window, Always},
    {8, 0, "POP3 Download", FMainTreeItem::Window, Always},
    {9, 0, "ETRN Download", FMainTreeItem::Window, Always},
    {10, 0, "Remote Administration", FMainTreeItem::Window, Always},
    {11, 0, "SSL Certificates", FMainTreeItem::Window, Always},
    {12, 0, "Advanced Options", FMainTreeItem::Window, Always},
    {13, 0, "Fax Plugin", FMainTreeItem::Window, Fax},
    {18, 0, "Definitions", FMainTreeItem::Folder, Always},
    {19, 18, "Time Ranges", FMainTreeItem::Window, Always},
    {20, 18, "IP Address Groups", FMainTreeItem::Window, Always},
    {21, 18, "User Templates", FMainTreeItem::Window, Always},
    {22, 1000, "Domain Settings", FMainTreeItem::Folder, Always},
    {23, 22, "Users", FMainTreeItem::Window, Always},
    {24, 22, "Groups", FMainTreeItem::Window, Always},
    {25, 22, "Aliases", FMainTreeItem::Window, Always},
    {26, 22, "Mailing Lists", FMainTreeItem::Window, Always},
    {27, 1000, "Status", FMainTreeItem::Folder, Always},
    {28, 27, "Message Queue", FMainTreeItem::Window, Always},
    {29, 27, "Active Connections", FMainTreeItem::Window, Always},
    {30, 27, "Traffic Charts", FMainTreeItem::Window, Always},
    {31, 27, "Statistics", FMainTreeItem::Window, Always},
    {32, 27, "Fax Plugin Calls", FMainTreeItem::Window, Fax},
    {33, 27, "Xsan Cluster", FMainTreeItem::Window, Xsan},
};

// One line per node in display order: "id parent title type".
QString line(int id, int parent, const QString &title, int type)
{
    // Both the expected and the shown tree go through here, so the two lists can be compared as
    // text and a difference names the node. The service window under Configuration, for example,
    // begins with "1 0 Services".
    return QStringLiteral("%1 %2 %3 %4").arg(id).arg(parent).arg(title).arg(type);
}

QStringList expectedTree(bool fax, bool xsan)
{
    QStringList lines;
    for (const Node &n : sectionTree) {
        // A row is listed when it is unconditional or its own condition is met. With fax but
        // without Xsan this leaves out 4 and 33 and keeps 13 and 32.
        const bool shown = n.shown == Always || (n.shown == Fax && fax) || (n.shown == Xsan && xsan);
        if (shown)
            lines << line(n.id, n.parent, QLatin1String(n.title), n.type);
    }
    return lines;
}

// The tree as shown (hidden nodes are out of their parents), without the
// Logs folder.
QStringList walk(QTreeWidget *tree)
{
    QStringList lines;
    // Visits a node before its children, which gives the order of the display. The function object
    // is needed because the lambda calls itself. The casts rely on the tree holding FMainTreeItem
    // nodes throughout.
    std::function<void(QTreeWidgetItem *)> visit = [&](QTreeWidgetItem *item) {
        const auto *t = static_cast<FMainTreeItem *>(item);
        // Returning here drops the folder together with all its logs, whose ids change with every
        // load and could not stand in a fixed list.
        if (t->id() == FWindow::LogFolderId)
            return;
        const auto *parent = static_cast<FMainTreeItem *>(item->parent());
        // A top-level item has no parent; the null pointer stays null through the cast and is
        // written as -1, as in the table.
        lines << line(t->id(), parent ? parent->id() : -1, t->text(0), t->type());
        for (int i = 0; i < item->childCount(); ++i)
            visit(item->child(i));
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        visit(tree->topLevelItem(i));
    return lines;
}

// What the stand-in answers at start-up.
struct Server
{
    // The defaults describe a server with the fax plugin and a known cluster state, for which the
    // whole tree except Clustering is shown. init() serves them before each test, so a test sets
    // just the fields it is about.
    QStringList capabilities{QStringLiteral("FAX-SERVER")};
    QString version = QStringLiteral("6.1.0");
    // The code is a family in steps of 65536: 131072 is 2 * 65536. Of the codes used here this is
    // the one for which the console asks for the cluster state.
    qint64 osCode = 131072; // -1: "Info" without rows
    bool clusterKnown = true;
    bool highlighting = true;
};

// A registry value: unset, or its text / number.
std::optional<QString> stringFact(const char *key)
{
    // Asked first, so that a key that was never saved can be told from one saved with an empty
    // text.
    if (!kont()->loadData(QLatin1String(key)))
        return std::nullopt;
    return kont()->loadString(QLatin1String(key));
}

// Tells three cases apart: unset gives no value, four bytes give the number, and any other size
// gives a marker.
std::optional<int> intFact(const char *key)
{
    unsigned int size = 0;
    if (!kont()->loadData(QLatin1String(key), &size))
        return std::nullopt;
    // The marker carries the size: a value stored in one byte gives -1001. No test expects such a
    // number, so the comparison fails and shows how the value was stored.
    if (size != 4)
        return -1000 - int(size); // not stored as a whole number
    return kont()->loadInt(QLatin1String(key));
}

} // namespace

} // namespace tst_mailwindow
// These declarations have to stand outside the file's namespace, because the macro specializes a
// template of Qt's. The namespace is therefore closed before them and opened again after. They let
// the optional values be columns of the data tables.
Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(std::optional<QString>)
namespace tst_mailwindow {

// One server runs for all tests, but each test gets a new console from init() and closes it in
// cleanup(). The usual course is to set the server's answers, let LogList fail when the Logs
// folder is not wanted, call buildAndLoad(), and then look at the tree, the registry and the
// statements. build() alone stops before the start-up tables have arrived, which shows the first
// state of the tree. The registry and the log ids belong to the process, not to the console.
class TestMailWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<AdminSimFixture> m_server;
    std::unique_ptr<ConsoleOnFixture> m_console;
    // The console owns the window. This pointer becomes null when the window is destroyed, which
    // is how cleanup() knows that closing really deleted it.
    QPointer<MailWindow> m_window;
    QList<UtDialogRequest> m_boxes;

    // Sets all start-up answers at once, so nothing of an earlier call remains. With a negative
    // OsCode the Info table is emptied and the version is not used. Faults and log names are left
    // alone. A QVERIFY failing in here leaves just this helper; the calling test runs on, marked
    // as failed.
    void serve(const Server &s)
    {
        m_server->setCapabilities(s.capabilities);
        if (s.osCode < 0)
            QVERIFY(m_server->clearInfo());
        else
            QVERIFY(m_server->setInfo(s.version, s.osCode));
        m_server->setClusterStatusKnown(s.clusterKnown);
        m_server->setLogHighlighting(s.highlighting);
    }

    DBTransTab *startUpSet() const { return m_console->startUpSet(); }

    // Builds the main and the central window as the start-up does. The
    // start-up tables are still on their way when it returns.
    void build() { m_window = m_console->build(); }
    bool waitForStartUp(int count = 1) { return m_console->waitForStartUp(count); }
    // False when a start-up table failed to load. The Logs folder is not covered by this wait;
    // tests that need it wait for its node themselves.
    bool buildAndLoad()
    {
        build();
        return waitForStartUp();
    }
    bool reload() { return m_console->reload(); }

    // Just the newest session, which is the console a test has just connected; earlier sessions
    // belong to earlier consoles. Empty when nothing has been recorded yet.
    QStringList sessionStatements() const
    {
        const QList<quint32> sessions = m_server->statementSessions();
        return sessions.isEmpty() ? QStringList() : m_server->statements(sessions.last());
    }

    // Can be used only after build(), since m_window is null before it.
    FMainTree *tree() const { return m_window->mainTree(); }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<std::optional<int>>();
        m_server = std::make_unique<AdminSimFixture>();
        QString error;
        QVERIFY2(m_server->start(&error), qPrintable(error));
        // Has to come after the start, when the certificate path is known, and before the first
        // console connects.
        trustStandIn(m_server->certificatePath());
        // This name is the title of the tree's root in sectionTree and part of its description, so
        // the expected texts depend on it.
        kont()->save(QLatin1String(utKontAppEngineName), "Vardo Postbay");
        kont()->save(QLatin1String(utKontCaption), QStringLiteral("Console"));
        // Boxes are recorded and answered with a default answer, so an unexpected one does not
        // stop the run waiting for a click; the test sees it in m_boxes.
        UtDialogs::setHook([this](const UtDialogRequest &request) {
            m_boxes << request;
            return UtDialogAnswer();
        });
    }

    void cleanupTestCase()
    {
        // The hook refers to this object and so must not outlive it.
        UtDialogs::setHook({});
        m_server.reset();
    }

    // The server's answers are reset first, then the registry, then a console connects. The
    // statements and boxes are cleared last, so what the connection itself caused is not counted
    // in the test.
    void init()
    {
        m_server->clearFaults();
        m_server->setLogNames({});
        serve(Server());
        // The registry lives as long as the process. Without the removal, a fact saved by the test
        // before would look as if this start-up had written it.
        for (const char *key : {mailKontServerVersion, mailKontOsVersion, mailKontFaxPluginInstalled,
                                mailKontClusteringVisible, utKontAdminHasLogRegExp})
            kont()->remove(QLatin1String(key));
        m_console = std::make_unique<ConsoleOnFixture>(*m_server);
        QVERIFY(m_console->connect());
        m_server->clearStatements();
        m_boxes.clear();
    }

    void cleanup()
    {
        m_console->close();
        // Checked before the console is released, so it is close() that must destroy the window
        // and not the destructor.
        QVERIFY(m_window.isNull());
        m_console.reset();
        // Every start-up phase has ended.
        QCOMPARE(vobject::VObjectSlot::appInit(), 0);
    }

    // ---- Logs folder (first: the process's log ids start here) ----

    void logsFolderFollowsStatus()
    {
        // Holds only while no log node has been made in this process, which is why this test
        // stands first.
        QCOMPARE(MailWindow::lastLogId(), 10000);
        m_server->setLogNames({QStringLiteral("config"), QStringLiteral("audit"), QStringLiteral("mail")});
        QVERIFY(buildAndLoad());
        // The list of logs is not part of the start-up set, so the folder can appear after
        // buildAndLoad() has returned.
        QTRY_VERIFY_WITH_TIMEOUT(tree()->findTreeItem(FWindow::LogFolderId), 5000);
        FMainTreeItem *logs = tree()->findTreeItem(FWindow::LogFolderId);
        FMainTreeItem *info = tree()->findTreeItem(1000);
        QCOMPARE(logs->parent(), info);
        // The folder is the last child of the root and, by the next line, comes directly after
        // Status, id 27.
        QCOMPARE(info->indexOfChild(logs), info->childCount() - 1);
        QCOMPARE(static_cast<FMainTreeItem *>(info->child(info->indexOfChild(logs) - 1))->id(), 27);
        QCOMPARE(logs->type(), FMainTreeItem::Folder);
        QCOMPARE(logs->text(0), QStringLiteral("Logs"));
        QCOMPARE(logs->description(), QStringLiteral("Log files."));
        QVERIFY(!logs->currentPixmap(FIconSet::Small, FIconSet::Normal, FIconSet::Off).isNull());
        QVERIFY(!logs->banner().isNull());

        // "audit" is no log kind: it uses up 10002 and gives no node.
        QCOMPARE(logs->childCount(), 2);
        const QList<std::tuple<int, QString, QString>> nodes{{10001, "config", "config file."},
                                                             {10003, "mail", "mail file."}};
        for (int i = 0; i < nodes.size(); ++i) {
            auto *item = static_cast<FMainTreeItem *>(logs->child(i));
            QCOMPARE(item->id(), std::get<0>(nodes.at(i)));
            QCOMPARE(item->text(0), std::get<1>(nodes.at(i)));
            QCOMPARE(item->description(), std::get<2>(nodes.at(i)));
            QCOMPARE(item->type(), FMainTreeItem::ServerLog);
            QVERIFY(item->banner().isNull());
            QVERIFY(!item->currentPixmap(FIconSet::Large, FIconSet::Normal, FIconSet::Off).isNull());
        }

        // A reload numbers on: the ids are unique for the process.
        m_console->close();
        QVERIFY(buildAndLoad());
        QTRY_VERIFY_WITH_TIMEOUT(tree()->findTreeItem(FWindow::LogFolderId), 5000);
        logs = tree()->findTreeItem(FWindow::LogFolderId);
        // The first load used 10001 to 10003. The second goes on with 10004 for "config", 10005
        // for "audit", which again gets no node, and 10006 for "mail".
        QCOMPARE(static_cast<FMainTreeItem *>(logs->child(0))->id(), 10004);
        QCOMPARE(static_cast<FMainTreeItem *>(logs->child(1))->id(), 10006);
        QCOMPARE(MailWindow::lastLogId(), 10006);
    }

    // The names must match exactly, including case: "debug" gives a node and "Debug" does not.
    void logNodesOnlyForTheSevenNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("node");
        for (const char *name : {"debug", "error", "security", "warning", "mail", "config", "spam"})
            QTest::newRow(name) << QString::fromLatin1(name) << true;
        QTest::newRow("Debug") << "Debug" << false;
        QTest::newRow("MAIL") << "MAIL" << false;
        QTest::newRow("audit") << "audit" << false;
        QTest::newRow("empty") << "" << false;
    }
    void logNodesOnlyForTheSevenNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, node);
        // Keeps the start-up from creating the folder and its nodes, so that the test makes both
        // itself and no other node takes an id between its two readings of the counter.
        m_server->failOn(QStringLiteral("LogList"), 301);
        QVERIFY(buildAndLoad());
        FMainTreeItem *info = tree()->findTreeItem(1000);
        // The second argument is the node the folder is placed after, here Status.
        FMainTreeItem *folder = m_window->getLogFolderItem(info, tree()->findTreeItem(27));
        const int before = MailWindow::lastLogId();
        FMainTreeItem *item = m_window->createLogItem(folder, folder, name);
        QCOMPARE(item != nullptr, node);
        // Every name uses up an id.
        QCOMPARE(MailWindow::lastLogId(), before + 1);
        if (item) {
            QCOMPARE(item->id(), before + 1);
            QCOMPARE(item->parent(), folder);
        }
    }

    // The window class is chosen without regard to case, unlike the nodes above, and by the whole
    // name: "debug2" starts like the debug log and still gets the plain window.
    void logWindowClass_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("className");
        QTest::newRow("debug") << "debug" << "LogDebugWnd";
        QTest::newRow("Debug") << "Debug" << "LogDebugWnd";
        QTest::newRow("DEBUG") << "DEBUG" << "LogDebugWnd";
        QTest::newRow("DeBuG") << "DeBuG" << "LogDebugWnd";
        QTest::newRow("mail") << "mail" << "FWndLog";
        QTest::newRow("error") << "error" << "FWndLog";
        QTest::newRow("debug2") << "debug2" << "FWndLog";
    }
    void logWindowClass()
    {
        QFETCH(QString, name);
        QFETCH(QString, className);
        // The brackets are escaped, so just the call without arguments fails. The size query of
        // the window made below, such as LogList("mail"), is not matched.
        m_server->failOn(QStringLiteral("LogList\\(\\)"), 301);
        QVERIFY(buildAndLoad());
        // The window has the right pane as its parent and would be deleted with it. Deleting it
        // here first is allowed: a widget takes itself out of its parent's children.
        std::unique_ptr<QWidget> window(m_window->createLogWnd(m_window->rightPane(), name));
        QVERIFY(window);
        QCOMPARE(QString::fromLatin1(window->metaObject()->className()), className);
        QCOMPARE(window->parentWidget(), m_window->rightPane());
        auto *log = qobject_cast<FWndLog *>(window.get());
        QVERIFY(log);
        QCOMPARE(log->logName(), name);
    }

    void failingLogListGivesNoFolderAndNoBox()
    {
        m_server->failOn(QStringLiteral("LogList"), 301);
        QVERIFY(buildAndLoad());
        // The failure is expected to leave no trace, so there is nothing to wait for. The pause
        // gives a late folder or box time to appear.
        QTest::qWait(200);
        QVERIFY(!tree()->findTreeItem(FWindow::LogFolderId));
        QVERIFY(m_boxes.isEmpty());
    }

    // ---- The section tree ----

    void firstDefinitionHidesTheConditionalNodes()
    {
        m_server->failOn(QStringLiteral("LogList"), 301);
        // Only builds, without waiting, so the tree is seen as defined before the server has said
        // anything.
        build();
        // The start-up tables are not there yet.
        QCOMPARE(walk(tree()), expectedTree(false, false));
        for (int id : {4, 13, 32, 33})
            QVERIFY(!tree()->isItemShown(id));
        QVERIFY(!sessionStatements().contains(QStringLiteral("select ShowClusterStatus()")));
        QCOMPARE(kont()->loadBool(QLatin1String(mailKontFaxPluginInstalled)), false);
        // The value is stored as 0 and not left unset; intFact() would give no value for a missing
        // key.
        QCOMPARE(intFact(mailKontClusteringVisible), std::optional<int>(0));
        QVERIFY(tree()->findTreeItem(1000)->isExpanded());
        QCOMPARE(tree()->findTreeItem(1000)->description(), QStringLiteral("Information about Vardo Postbay."));
        // The load is still awaited, because cleanup() demands that no start-up phase is open.
        QVERIFY(waitForStartUp());
    }

    // The last column says whether ShowClusterStatus() is sent. It is true just for the code
    // 131072, whatever the answer will be. Xsan is expected only where the question is both sent
    // and answered.
    void treeAsTheServerAllows_data()
    {
        QTest::addColumn<QStringList>("capabilities");
        QTest::addColumn<qlonglong>("osCode");
        QTest::addColumn<bool>("clusterKnown");
        QTest::addColumn<bool>("fax");
        QTest::addColumn<bool>("xsan");
        QTest::addColumn<bool>("asksCluster");
        const QStringList fax{QStringLiteral("FAX-SERVER")};
        QTest::newRow("fax, cluster family") << fax << 131072LL << true << true << true << true;
        QTest::newRow("no fax, cluster family") << QStringList() << 131072LL << true << false << true << true;
        // The capability has to be the whole entry: "FAX-SERVER-2" only begins with the right name
        // and does not count.
        QTest::newRow("other capabilities") << QStringList{"X", "FAX-SERVER-2"} << 131072LL << true << false
                                            << true << true;
        QTest::newRow("fax among others") << QStringList{"X", "FAX-SERVER"} << 0LL << true << true << false
                                          << false;
        // Capabilities are compared with case.
        QTest::newRow("fax in lower case") << QStringList{"fax-server"} << 131072LL << true << false << true
                                           << true;
        QTest::newRow("fax, family 65536") << fax << 65536LL << true << true << false << false;
        // The question is asked, but the server does not know the call, so the node stays hidden
        // without the start-up failing.
        QTest::newRow("cluster unknown") << fax << 131072LL << false << true << false << true;
        QTest::newRow("unknown family") << fax << 196608LL << true << true << false << false;
        QTest::newRow("Info without rows") << fax << -1LL << true << true << false << false;
    }
    void treeAsTheServerAllows()
    {
        QFETCH(QStringList, capabilities);
        QFETCH(qlonglong, osCode);
        QFETCH(bool, clusterKnown);
        QFETCH(bool, fax);
        QFETCH(bool, xsan);
        QFETCH(bool, asksCluster);
        Server s;
        s.capabilities = capabilities;
        s.osCode = osCode;
        s.clusterKnown = clusterKnown;
        serve(s);
        m_server->failOn(QStringLiteral("LogList"), 301);
        QVERIFY(buildAndLoad());
        QCOMPARE(walk(tree()), expectedTree(fax, xsan));
        QCOMPARE(tree()->isItemShown(13), fax);
        QCOMPARE(tree()->isItemShown(32), fax);
        QCOMPARE(tree()->isItemShown(33), xsan);
        // Clustering stays hidden for each of these servers, also for the one that shows the Xsan
        // node.
        QVERIFY(!tree()->isItemShown(4));
        QCOMPARE(sessionStatements().contains(QStringLiteral("select ShowClusterStatus()")), asksCluster);
        QCOMPARE(kont()->loadBool(QLatin1String(mailKontFaxPluginInstalled)), fax);

        // Defining again changes nothing and adds no node.
        const int before = walk(tree()).size();
        // Repeated calls must show and hide the same nodes without adding them twice; the number
        // of lines would grow otherwise.
        m_window->defineMainTree();
        m_window->defineMainTree();
        QCOMPARE(walk(tree()), expectedTree(fax, xsan));
        QCOMPARE(walk(tree()).size(), before);
    }

    // The same window is loaded three times while the fax capability goes and comes back. walk()
    // lists nodes in display order, so the last comparison also proves the place: 13 has to return
    // between 12 and 18, and 32 between 31 and 33, not at the end of their folders.
    void hiddenNodeReturnsToItsPlace()
    {
        m_server->failOn(QStringLiteral("LogList"), 301);
        QVERIFY(buildAndLoad());
        QCOMPARE(walk(tree()), expectedTree(true, true));
        m_server->setCapabilities({});
        QVERIFY(reload());
        QCOMPARE(walk(tree()), expectedTree(false, true));
        m_server->setCapabilities({QStringLiteral("FAX-SERVER")});
        QVERIFY(reload());
        QCOMPARE(walk(tree()), expectedTree(true, true));
    }

    // One of the two start-up queries fails in each row. Either is enough to make the whole load
    // fail.
    void failedStartUpKeepsTheFirstVisibility_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::newRow("capabilities") << "GetCapabilities";
        QTest::newRow("information") << "^select Version, OsCode from Info$";
    }
    void failedStartUpKeepsTheFirstVisibility()
    {
        QFETCH(QString, failing);
        m_server->failOn(QStringLiteral("LogList"), 301);
        m_server->failOn(failing, 201);
        QVERIFY(!buildAndLoad());
        QCOMPARE(walk(tree()), expectedTree(false, false));
        // Also checked when it was the capabilities that failed: the facts from Info are not taken
        // over from a load that is only half complete.
        QVERIFY(!stringFact(mailKontServerVersion));
        QVERIFY(!intFact(mailKontOsVersion));
        QVERIFY(m_boxes.isEmpty());
        // cleanup() checks that the start-up phase has ended.
    }

    // ---- Server facts ----

    void serverFacts_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<qlonglong>("osCode");
        QTest::addColumn<bool>("highlighting");
        QTest::addColumn<std::optional<int>>("osVersion");
        QTest::addColumn<bool>("flag");
        QTest::addColumn<bool>("warning");
        const std::optional<int> unset;
        QTest::newRow("6.1.0 with the table") << "6.1.0" << 131072LL << true << std::optional<int>(2) << false << false;
        QTest::newRow("6.1.0 without") << "6.1.0" << 131072LL << false << std::optional<int>(2) << false << false;
        QTest::newRow("6.1.1 with the table") << "6.1.1" << 131072LL << true << std::optional<int>(2) << true << false;
        QTest::newRow("6.1.1 without") << "6.1.1" << 131072LL << false << std::optional<int>(2) << false << true;
        QTest::newRow("6.2.0 with the table") << "6.2.0" << 65536LL << true << std::optional<int>(1) << true << false;
        // Shows that versions are compared as numbers. As text, "10.0.0" would sort before "6.1.0"
        // and no warning would be expected.
        QTest::newRow("10.0.0 without") << "10.0.0" << 0LL << false << std::optional<int>(0) << false << true;
        QTest::newRow("6.0.9 without") << "6.0.9" << 0LL << false << std::optional<int>(0) << false << false;
        QTest::newRow("OsCode 4") << "6.1.0" << 4LL << true << std::optional<int>(0) << false << false;
        QTest::newRow("OsCode 65535") << "6.1.0" << 65535LL << true << std::optional<int>(0) << false << false;
        // One above a known family code is no family of its own and is not rounded down, so the
        // key stays unset. Codes up to 65535 count as 0 instead.
        QTest::newRow("OsCode 65537") << "6.1.0" << 65537LL << true << unset << false << false;
        QTest::newRow("OsCode 196608") << "6.1.0" << 196608LL << true << unset << false << false;
    }
    void serverFacts()
    {
        QFETCH(QString, version);
        QFETCH(qlonglong, osCode);
        QFETCH(bool, highlighting);
        QFETCH(std::optional<int>, osVersion);
        QFETCH(bool, flag);
        QFETCH(bool, warning);
        Server s;
        s.version = version;
        s.osCode = osCode;
        s.highlighting = highlighting;
        serve(s);
        m_server->failOn(QStringLiteral("LogList"), 301);
        // Has to exist before the load, as the warning is written during it.
        WarningLog warnings;
        QVERIFY(buildAndLoad());
        QCOMPARE(stringFact(mailKontServerVersion), std::optional<QString>(version));
        QCOMPARE(intFact(mailKontOsVersion), osVersion);
        // The flag is the whole number 1; a truth-value read sees it set.
        QCOMPARE(intFact(utKontAdminHasLogRegExp), flag ? std::optional<int>(1) : std::nullopt);
        QCOMPARE(kont()->loadBool(QLatin1String(utKontAdminHasLogRegExp)), flag);
        // The text has to match the product's message letter for letter, including its spelling of
        // the table's name.
        QCOMPARE(warnings.lines.contains(QStringLiteral("Table 'LogHighligting' is missing in engine")), warning);
        // The table is probed for every version in the data, also for those where the result sets
        // no flag.
        QVERIFY(sessionStatements().contains(QStringLiteral("select Id from LogHighlighting")));
        QCOMPARE(intFact(mailKontClusteringVisible), std::optional<int>(0));
        QCOMPARE(kont()->loadBool(QLatin1String(mailKontFaxPluginInstalled)), true);
        QVERIFY(m_boxes.isEmpty());
    }

    void infoWithoutRows()
    {
        Server s;
        s.osCode = -1;
        serve(s);
        m_server->failOn(QStringLiteral("LogList"), 301);
        WarningLog warnings;
        QVERIFY(buildAndLoad());
        QVERIFY(!stringFact(mailKontServerVersion));
        QVERIFY(!intFact(mailKontOsVersion));
        QVERIFY(!intFact(utKontAdminHasLogRegExp));
        // Without a version there is nothing to judge the table by, so the probe is not sent and
        // no warning can follow.
        QVERIFY(!sessionStatements().contains(QStringLiteral("select Id from LogHighlighting")));
        QVERIFY(warnings.lines.isEmpty());
        // The tree was defined again all the same.
        QCOMPARE(walk(tree()), expectedTree(true, false));
    }

    // Whole codes from 0 to 65535 give 0, 65536 gives 1, 131072 gives 2, and other codes above
    // give no value. Text that is no decimal number gives 0, as does a negative one.
    void osVersionOfCode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<std::optional<int>>("osVersion");
        QTest::newRow("0") << "0" << std::optional<int>(0);
        QTest::newRow("4") << "4" << std::optional<int>(0);
        QTest::newRow("65535") << "65535" << std::optional<int>(0);
        QTest::newRow("65536") << "65536" << std::optional<int>(1);
        QTest::newRow("131072") << "131072" << std::optional<int>(2);
        QTest::newRow("65537") << "65537" << std::optional<int>();
        QTest::newRow("196608") << "196608" << std::optional<int>();
        // This is 2 to the power of 32. Cut to 32 bits it would become 0 and pass for a known
        // family, so it must come out without a value.
        QTest::newRow("4294967296") << "4294967296" << std::optional<int>();
        QTest::newRow("abc") << "abc" << std::optional<int>(0);
        QTest::newRow("empty") << "" << std::optional<int>(0);
        QTest::newRow("negative") << "-65536" << std::optional<int>(0);
        // Read as hexadecimal this would be 65536 and give 1; the 0 shows that it is taken as text
        // that is no number.
        QTest::newRow("hex") << "0x10000" << std::optional<int>(0);
    }
    void osVersionOfCode()
    {
        QFETCH(QString, code);
        QFETCH(std::optional<int>, osVersion);
        QCOMPARE(MailWindow::osVersionOf(code), osVersion);
    }

    // The first server leaves version 6.1.1, system 2 and the flag 1 in the registry. Each row
    // then has at least one fact that the second server does not supply, and that one must be gone
    // and not left over.
    void reconnectionLeavesOnlyTheNewServersFacts_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<qlonglong>("osCode");
        QTest::addColumn<bool>("highlighting");
        QTest::addColumn<bool>("loadFails");
        QTest::addColumn<std::optional<QString>>("serverVersion");
        QTest::addColumn<std::optional<int>>("osVersion");
        QTest::addColumn<bool>("flag");
        QTest::newRow("older server") << "6.1.0" << 65536LL << true << false << std::optional<QString>("6.1.0")
                                      << std::optional<int>(1) << false;
        QTest::newRow("unknown family") << "6.1.2" << 196608LL << true << false << std::optional<QString>("6.1.2")
                                        << std::optional<int>() << true;
        QTest::newRow("no table") << "6.1.1" << 0LL << false << false << std::optional<QString>("6.1.1")
                                  << std::optional<int>(0) << false;
        // After a failed load nothing is known about the new server, so none of the old facts may
        // remain.
        QTest::newRow("failing load") << "6.1.0" << 0LL << true << true << std::optional<QString>()
                                      << std::optional<int>() << false;
    }
    void reconnectionLeavesOnlyTheNewServersFacts()
    {
        QFETCH(QString, version);
        QFETCH(qlonglong, osCode);
        QFETCH(bool, highlighting);
        QFETCH(bool, loadFails);
        QFETCH(std::optional<QString>, serverVersion);
        QFETCH(std::optional<int>, osVersion);
        QFETCH(bool, flag);
        Server first;
        first.version = QStringLiteral("6.1.1");
        serve(first);
        m_server->failOn(QStringLiteral("LogList"), 301);
        QVERIFY(buildAndLoad());
        QCOMPARE(stringFact(mailKontServerVersion), std::optional<QString>("6.1.1"));
        QCOMPARE(intFact(mailKontOsVersion), std::optional<int>(2));
        QCOMPARE(intFact(utKontAdminHasLogRegExp), std::optional<int>(1));
        QVERIFY(tree()->isItemShown(33));

        // The connection drops; a server with other facts answers on a new port.
        m_server->stop();
        // The console need not notice a stopped server by itself. A statement run on the
        // connection has to fail, and the loss is then awaited.
        DBReq probe(QStringLiteral("select dummy from info"), false);
        QVERIFY(!m_console->connection()->synExec(&probe));
        QTRY_VERIFY_WITH_TIMEOUT(!m_console->connection()->isConnected(), 10000);
        Server second;
        second.capabilities = {};
        second.version = version;
        second.osCode = osCode;
        second.highlighting = highlighting;
        QString error;
        // The server is started before serve() sets its answers. It listens on a new port, which
        // is why the reconnection below passes host and port again.
        QVERIFY2(m_server->start(&error), qPrintable(error));
        serve(second);
        if (loadFails)
            m_server->failOn(QStringLiteral("^select Version, OsCode from Info$"), 201);
        m_console->connection()->reconnectHost(m_server->host(), m_server->port(), QStringLiteral("Admin"),
                              m_server->adminPassword());
        QTRY_VERIFY_WITH_TIMEOUT(m_console->connection()->isConnected(), 10000);
        // reload() fails exactly in the row whose Info query was made to fail.
        QCOMPARE(reload(), !loadFails);

        QCOMPARE(stringFact(mailKontServerVersion), serverVersion);
        QCOMPARE(intFact(mailKontOsVersion), osVersion);
        QCOMPARE(intFact(utKontAdminHasLogRegExp), flag ? std::optional<int>(1) : std::nullopt);
        if (!loadFails) {
            QCOMPARE(kont()->loadBool(QLatin1String(mailKontFaxPluginInstalled)), false);
            // The second server has no capabilities and none of the rows uses the code 131072, so
            // both conditional groups are hidden. After a failed load the tree is not checked.
            QCOMPARE(walk(tree()), expectedTree(false, false));
        }
    }

    // ---- The factory ----

    // Every window section opens its own window, of exactly its class.
    void factory_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<std::optional<int>>("osVersion");
        QTest::addColumn<QString>("className");
        const std::optional<int> unset;
        // Section 9 is missing from the list because its class depends on the system version; it
        // has its own rows below. Section 4 is here although the tree hides its node: the factory
        // does not look at the visibility.
        const QList<std::pair<int, const char *>> sections{
            {1, "ServiceWnd"}, {2, "DomainWnd"}, {3, "SmtpServerWnd"}, {4, "ClusteringWnd"}, {5, "BackupWnd"},
            {6, "InternetConnWnd"}, {7, "SchedulingWnd"}, {8, "Pop3Wnd"}, {10, "RemoteAdministrationWnd"},
            {11, "SslCertificatesWnd"}, {12, "AdvancedWnd"}, {13, "FaxWnd"}, {15, "SpamFilterWnd"},
            {16, "AntivirWnd"}, {17, "AttachmentFilterWnd"}, {19, "GWndTimeInt"}, {20, "GWndIPGroup"},
            {21, "TemplateWnd"}, {23, "UserWnd"}, {24, "GroupWnd"}, {25, "AliasWnd"}, {26, "MailingListWnd"},
            {28, "MessageQueueWnd"}, {29, "ActiveConnectionsWnd"}, {30, "GWndTimeGraph"}, {31, "StatisticWnd"},
            {32, "FaxServerCallsWnd"}, {33, "XsanStatusWnd"}, {1000, "ProductInfoWnd"}};
        for (const auto &[id, name] : sections)
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(id).arg(QLatin1String(name))))
                << id << unset << QString::fromLatin1(name);
        // An unset version is treated like 0 and gives EtrnWnd, while 1 and 2 give EtrnServersWnd.
        QTest::newRow("9, osversion unset") << 9 << unset << "EtrnWnd";
        QTest::newRow("9, osversion 0") << 9 << std::optional<int>(0) << "EtrnWnd";
        QTest::newRow("9, osversion 1") << 9 << std::optional<int>(1) << "EtrnServersWnd";
        QTest::newRow("9, osversion 2") << 9 << std::optional<int>(2) << "EtrnServersWnd";
        // Folders get no window from this factory; their rows expect null, which an empty class
        // name stands for.
        for (int folder : {0, 14, 18, 22, 27})
            QTest::newRow(qPrintable(QStringLiteral("folder %1").arg(folder))) << folder << unset << QString();
        // Includes ids just outside the table, such as 34 and 1001, and 10001, which is the first
        // id given to a log. Windows of logs come from createLogWnd() instead.
        for (int unknown : {-1, 34, 100, 999, 1001, 10000, 10001})
            QTest::newRow(qPrintable(QStringLiteral("unknown %1").arg(unknown))) << unknown << unset << QString();
    }
    void factory()
    {
        QFETCH(int, id);
        QFETCH(std::optional<int>, osVersion);
        QFETCH(QString, className);
        m_server->failOn(QStringLiteral("LogList"), 301);
        QVERIFY(buildAndLoad());
        // Set after the load, because the start-up writes this key itself: the default server
        // would leave 2 there and override the row's value.
        if (osVersion)
            kont()->save(QLatin1String(mailKontOsVersion), *osVersion);
        else
            kont()->remove(QLatin1String(mailKontOsVersion));
        std::unique_ptr<QWidget> window(m_window->createWnd(id, m_window->rightPane()));
        if (className.isEmpty()) {
            QVERIFY(!window);
            return;
        }
        QVERIFY(window);
        QCOMPARE(window->parentWidget(), m_window->rightPane());
        auto *form = qobject_cast<VForm *>(window.get());
        QVERIFY(form);
        QCOMPARE(form->windowId(), id);
        // Compared by name, since a cast would also accept a class derived from the expected one.
        QCOMPARE(QString::fromLatin1(window->metaObject()->className()), className);
    }

    // No window item of the tree is left without a window.
    void everyWindowItemOfTheTreeOpensAWindow()
    {
        m_server->failOn(QStringLiteral("LogList"), 301);
        QVERIFY(buildAndLoad());
        // Runs over the table and not over the shown tree, so sections hidden on this server are
        // opened too. The root is an InfoWindow and is skipped here; factory() covers it. Each
        // window is deleted before the next is made.
        for (const Node &n : sectionTree) {
            if (n.type != FMainTreeItem::Window)
                continue;
            std::unique_ptr<QWidget> window(m_window->createWnd(n.id, m_window->rightPane()));
            QVERIFY2(qobject_cast<VForm *>(window.get()), qPrintable(QString::number(n.id)));
        }
    }

    // Every folder of the tree shows the names of its items whole.
    void folderPagesShowTheirNamesWhole_data()
    {
        QTest::addColumn<int>("folder");
        for (const Node &n : sectionTree) {
            if (n.type == FMainTreeItem::Folder)
                QTest::newRow(n.title) << n.id;
        }
        // Not in sectionTree, because the folder is created only after the server has listed its
        // logs.
        QTest::newRow("Logs") << int(FWindow::LogFolderId);
    }

    void folderPagesShowTheirNamesWhole()
    {
        QFETCH(int, folder);
        // Without names the server would list no logs, and the "Logs" row would have no page with
        // items to look at.
        m_server->setLogNames({QStringLiteral("mail"), QStringLiteral("security"), QStringLiteral("error")});
        QVERIFY(buildAndLoad());
        // The fixed folders are there at once; the wait is for the Logs folder, which may come
        // later.
        QTRY_VERIFY_WITH_TIMEOUT(tree()->findTreeItem(folder), 5000);
        auto *page = qobject_cast<FWndFolder *>(m_console->openSection(folder));
        QVERIFY(page);
        // An empty page would have no cut names and would pass the check below without having
        // shown anything.
        QVERIFY(page->m_ivChildren->count() > 0);
        const QStringList cut = cutFolderPageNames(page->m_ivChildren);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
    }
};

VARDO_TEST_MAIN(TestMailWindow)
} // namespace tst_mailwindow
#include "tst_mailwindow.moc"
