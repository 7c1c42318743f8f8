/*
 * Presents the server's sections as a tree and creates the window of a section when asked for its
 * id. initQueries() clears the remembered server facts and starts an asynchronous load of two
 * tables; slotDataLoaded() stores what they say in the registry returned by kont(), and then
 * builds the tree. That order matters, because the visibility checks made while the tree is built,
 * and later the choice of window in createWnd(), read those facts. The outcome of a load, good or
 * bad, ends in endLoad(), which closes the start-up phase opened for it. Log nodes are made
 * separately and draw their ids from one static counter.
 */
#include "MailWindow.h"

#include "ActiveConnectionsWnd.h"
#include "AdvancedWnd.h"
#include "AliasWnd.h"
#include "AntivirWnd.h"
#include "AttachmentFilterWnd.h"
#include "BackupWnd.h"
#include "ClusteringWnd.h"
#include "DBCOL.h"
#include "DBConn.h"
#include "DBKol.h"
#include "DBReq.h"
#include "DBRow.h"
#include "DBTable.h"
#include "DBTransTab.h"
#include "DirectoryPickers.h"
#include "DomainWnd.h"
#include "EtrnServersWnd.h"
#include "EtrnWnd.h"
#include "FLazyPixmap.h"
#include "FMainTree.h"
#include "FMainTreeItem.h"
#include "FWndLog.h"
#include "FaxServerCallsWnd.h"
#include "FaxWnd.h"
#include "GWndIPGroup.h"
#include "GWndTimeGraph.h"
#include "GWndTimeInt.h"
#include "GroupWnd.h"
#include "InternetConnWnd.h"
#include "LogDebugWnd.h"
#include "MailImages.h"
#include "MailingListWnd.h"
#include "MessageQueueWnd.h"
#include "Pop3Wnd.h"
#include "ProductInfoWnd.h"
#include "RemoteAdministrationWnd.h"
#include "SchedulingWnd.h"
#include "SectionId.h"
#include "ServiceWnd.h"
#include "SmtpServerWnd.h"
#include "SpamFilterWnd.h"
#include "SslCertificatesWnd.h"
#include "StatisticWnd.h"
#include "TemplateWnd.h"
#include "UserWnd.h"
#include "UtDebugObject.h"
#include "UtGlobals.h"
#include "UtKontainer.h"
#include "VObjectSlot.h"
#include "VpbUtServer.h"
#include "XsanStatusWnd.h"

#include <QHash>

// Counts up from the id of the Logs folder, so the first log node gets 10001. It belongs to the
// class and not to one window, so a log node made later never repeats an earlier id.
int MailWindow::s_logId = FWindow::LogFolderId;

namespace {

// The entry with the null name ends the list, so new columns go before it.
const DBCOL capabilityCols[] = {
    {DBKol::String, "Capability", 0},
    {0, nullptr, 0},
};

// The names here are the ones slotDataLoaded() passes to row->text(), so both places must change
// together. OsCode is declared as a number but is read as text and parsed by osVersionOf().
const DBCOL infoCols[] = {
    {DBKol::String, "Version", 0},
    {DBKol::Int, "OsCode", 0},
    {0, nullptr, 0},
};

// Looked up among the loaded capabilities to decide on both fax nodes, the plugin settings and the
// plugin calls.
const char faxServerCapability[] = "FAX-SERVER";
// The first server version whose log offers highlighting rules.
const char logRegExpVersion[] = "6.1.1";

// Whether a node of the tree is shown: always, or as the server allows.
enum class Shown { Always, Clustering, FaxPlugin, Xsan };
// A Folder opens a level that a later foldersClosedAfter has to close; a Window is a leaf and
// needs a branch in createWnd().
enum class Kind { Folder, Window };

// One row of the section tree. Over the whole table the foldersClosedAfter values must add up to
// the number of Folder rows, here 1 + 2 + 1 + 1 for five folders, or the levels no longer balance.
struct Node
{
    // Also the key of the picture hash in defineMainTree(), so two rows with the same id would
    // share the pictures of the later one.
    SectionId id;
    Kind kind;
    // Only marked for translation here; defineMainTree() translates it with tr() at each
    // definition. The marked context has to be the class name, "MailWindow", or tr() would not
    // find the text.
    const char *title;
    // Start of the picture names: "domains" leads to "domains_tree.png" and "domains_tree32.png".
    const char *stem;
    // A node that is not shown is still handed to the tree, with its flag false, so it keeps its
    // place in the definition order.
    Shown shown;
    // Counts even when the node itself is hidden: the Xsan row closes the Status folder on servers
    // without such a cluster too.
    int foldersClosedAfter; // defineFolderEnd() calls that follow the node
};

// The section tree below the information page, in definition order.
const Node sectionTree[] = {
    {SectionId::Configuration, Kind::Folder, QT_TRANSLATE_NOOP("MailWindow", "Configuration"), "configuration", Shown::Always, 0},
    {SectionId::Services, Kind::Window, QT_TRANSLATE_NOOP("MailWindow", "Services"), "services", Shown::Always, 0},
    {SectionId::Domains, Kind::Window, QT_TRANSLATE_NOOP("MailWindow", "Domains"), "domains", Shown::Always, 0},
    {SectionId::SmtpServer, Kind::Window, QT_TRANSLATE_NOOP("MailWindow", "SMTP Server"), "smtpserver", Shown::Always, 0},
    {SectionId::ContentFilter, Kind::Folder, QT_TRANSLATE_NOOP("MailWindow", "Content Filter"), "contentfilter", Shown::Always, 0},
    {SectionId::SpamFilter, Kind::Window, QT_TRANSLATE_NOOP("MailWindow", "Spam Filter"), "spamfilter", Shown::Always, 0},
    {SectionId::Antivirus, Kind::Window, QT_TRANSLATE_NOOP("MailWindow", "Antivirus"), "antivirus", Shown::Always, 0},
    {SectionId::AttachmentFilter, Kind::Window, QT_TRANSLATE_NOOP("MailWindow", "Attachment Filter"), "attachmentfilter", Shown::Always, 1},
    {SectionId::Clustering, Kind::Window, QT_TRANSLATE_NOOP("MailWindow", "Clustering"), "clustering", Shown::Clustering, 0},
    {SectionId::Backup, Kind::Window, QT_TRANSLATE_NOOP("MailWindow", "Backup"), "backup", Shown::Always, 0},
    {SectionId::InternetConnection, Kind::Window, QT_TRANSLATE_NOOP("MailWindow", "Internet Connection"), "internetconnection", Shown::Always, 0},
    {SectionId::Scheduling, Kind::Window, QT_TRANSLATE_NOOP("MailWindow", "Scheduling"), "scheduling", Shown::Always, 0},
    {SectionId::Pop3Download, Kind::Window, QT_TRANSLATE_NOOP("MailWindow", "POP3 Download"), "pop3download", Shown::Always, 0},
    {SectionId::EtrnDownload, Kind::Window, QT_TRANSLATE_NOOP("MailWindow", "ETRN Download"), "etrndownload", Shown::Always, 0},
    {SectionId::RemoteAdministration, Kind::Window, QT_TRANSLATE_NOOP("MailWindow", "Remote Administration"), "remoteadministration", Shown::Always, 0},
    {SectionId::SslCertificates, Kind::Window, QT_TRANSLATE_NOOP("MailWindow", "SSL Certificates"), "sslcertificates", Shown::Always, 0},
    {SectionId::AdvancedOptions, Kind::Window, QT_TRANSLATE_NOOP("MailWindow", "Advanced Options"), "advancedoptions", Shown::Always, 0},
    {SectionId::FaxPlugin, Kind::Window, QT_TRANSLATE_NOOP("MailWindow", "Fax Plugin"), "faxplugin", Shown::FaxPlugin, 0},
    {SectionId::Definitions, Kind::Folder, QT_TRANSLATE_NOOP("MailWindow", "Definitions"), "definitions", Shown::Always, 0},
    {SectionId::TimeRanges, Kind::Window, QT_TRANSLATE_NOOP("MailWindow", "Time Ranges"), "timeranges", Shown::Always, 0},
    {SectionId::IpAddressGroups, Kind::Window, QT_TRANSLATE_NOOP("MailWindow", "IP Address Groups"), "addressgroups", Shown::Always, 0},
    {SectionId::UserTemplates, Kind::Window, QT_TRANSLATE_NOOP("MailWindow", "User Templates"), "usertemplates", Shown::Always, 2},
    {SectionId::DomainSettings, Kind::Folder, QT_TRANSLATE_NOOP("MailWindow", "Domain Settings"), "domainsettings", Shown::Always, 0},
    {SectionId::Users, Kind::Window, QT_TRANSLATE_NOOP("MailWindow", "Users"), "users", Shown::Always, 0},
    {SectionId::Groups, Kind::Window, QT_TRANSLATE_NOOP("MailWindow", "Groups"), "groups", Shown::Always, 0},
    {SectionId::Aliases, Kind::Window, QT_TRANSLATE_NOOP("MailWindow", "Aliases"), "aliases", Shown::Always, 0},
    {SectionId::MailingLists, Kind::Window, QT_TRANSLATE_NOOP("MailWindow", "Mailing Lists"), "mailinglists", Shown::Always, 1},
    {SectionId::Status, Kind::Folder, QT_TRANSLATE_NOOP("MailWindow", "Status"), "status", Shown::Always, 0},
    {SectionId::MessageQueue, Kind::Window, QT_TRANSLATE_NOOP("MailWindow", "Message Queue"), "messagequeue", Shown::Always, 0},
    {SectionId::ActiveConnections, Kind::Window, QT_TRANSLATE_NOOP("MailWindow", "Active Connections"), "activeconnections", Shown::Always, 0},
    {SectionId::TrafficCharts, Kind::Window, QT_TRANSLATE_NOOP("MailWindow", "Traffic Charts"), "trafficcharts", Shown::Always, 0},
    {SectionId::Statistics, Kind::Window, QT_TRANSLATE_NOOP("MailWindow", "Statistics"), "statistics", Shown::Always, 0},
    {SectionId::FaxPluginCalls, Kind::Window, QT_TRANSLATE_NOOP("MailWindow", "Fax Plugin Calls"), "faxplugincalls", Shown::FaxPlugin, 0},
    {SectionId::XsanCluster, Kind::Window, QT_TRANSLATE_NOOP("MailWindow", "Xsan Cluster"), "xsan", Shown::Xsan, 1},
};

// The small and large picture of a node and its banner, each decoded when
// first shown.
struct NodePictures
{
    FLazyPixmap small;
    FLazyPixmap large;
    // Made from the large picture, so it has no image name of its own.
    FLazyPixmap banner;
};

// The name is captured by value, because the picture is loaded later, when the caller's string may
// be gone.
FLazyPixmap lazyPicture(const QString &name)
{
    return FLazyPixmap([name] { return MailImages::pixmap(name); });
}

NodePictures nodePictures(const QString &small, const QString &large)
{
    NodePictures p;
    p.small = lazyPicture(small);
    p.large = lazyPicture(large);
    // The loader keeps its own copy of the large picture. A reference to the local p would dangle
    // once this function has returned.
    p.banner = FLazyPixmap([large = p.large] { return FMainTreeItem::createTopIcon(large.pixmap()); });
    return p;
}

// The pictures of one log kind.
struct LogKind
{
    // Must equal the name passed to createLogItem(), letter case included.
    const char *name;
    const char *small;
    const char *large;
};

// Recognised by exact comparison, in this order.
const LogKind logKinds[] = {
    {"debug", "logdebug.png", "logdebug_32.png"},
    {"error", "logerror.png", "logerror_32.png"},
    {"security", "logsecurity.png", "logsecurity_32.png"},
    {"warning", "logwarning.png", "logwarning_32.png"},
    {"mail", "logmail.png", "logmail_32.png"},
    {"config", "logconfig.png", "logconfig_32.png"},
    {"spam", "logspam.png", "logspam_32.png"},
};

} // namespace

// Only prepares the two start-up tables; nothing is requested from the server until initQueries()
// runs.
MailWindow::MailWindow(QWidget *parent)
    : FWindow(parent)
{
    // The per-domain lists create the directory activation picker through
    // this factory.
    registerActivationPicker();
    DBConn *conn = utDB();
    m_startUp = new DBTransTab(conn, this);
    // From here on the set deletes the tables added to it, so m_capabilities and m_info are plain
    // pointers that this class must not delete.
    m_startUp->setOwnsTables(true);
    m_capabilities = new DBTable(conn, QStringLiteral("GetCapabilities()"), capabilityCols, false, true,
                                 nullptr, nullptr, false, false);
    m_info = new DBTable(conn, QStringLiteral("Info"), infoCols, false, true, nullptr, nullptr, false,
                         false);
    m_startUp->addTable(m_capabilities, true, false);
    m_startUp->addTable(m_info, true, false);
}

// If the window goes while a load is unanswered, endLoad() will not run for it, so the start-up
// counter raised in initQueries() is lowered here. Without this it would stay raised after the
// window is gone.
MailWindow::~MailWindow()
{
    // The set (a child) cancels its selects and deletes both tables.
    if (m_loadPending)
        vobject::VObjectSlot::setAppInit(false);
    m_loadPending = false;
}

// --- server facts --------------------------------------------------------------

void MailWindow::initQueries()
{
    // A server connected after a loss must not inherit the facts of the one
    // before: its version, system family and highlighting support are
    // learnt anew (an unknown family leaves "osversion" unset).
    UtKontainer *k = kont();
    k->remove(QLatin1String(mailKontServerVersion));
    k->remove(QLatin1String(mailKontOsVersion));
    k->remove(QLatin1String(utKontAdminHasLogRegExp));
    // Two calls before an answer raise the counter once, which matches the single lowering in
    // endLoad().
    if (!m_loadPending) {
        vobject::VObjectSlot::setAppInit(true);
        m_loadPending = true;
    }
    // Returns before the data is there; one of the two slots continues later. The phase is entered
    // first, so that whichever slot runs finds m_loadPending set.
    m_startUp->asynSelect(this, SLOT(slotDataLoaded()), this, SLOT(slotDataError(QString)));
}

// May be called when no load is pending, and then does nothing. The flag is cleared before the
// counter is lowered, so a nested call could not lower it twice.
void MailWindow::endLoad()
{
    if (m_loadPending) {
        m_loadPending = false;
        vobject::VObjectSlot::setAppInit(false);
    }
}

// Reads the text strictly as a decimal number after trimming it: " 131072 " is 0x20000 and gives
// 2, while "0x20000" is no decimal number and gives 0.
std::optional<int> MailWindow::osVersionOf(const QString &osCode)
{
    bool ok = false;
    const qulonglong code = osCode.trimmed().toULongLong(&ok, 10);
    if (!ok || code < 0x10000)
        return 0;
    if (code == 0x10000)
        return 1;
    if (code == 0x20000)
        return 2;
    // Codes such as 65537 end here. The caller then stores nothing, and since an unset "osversion"
    // reads as 0, isXsanVisible() and createWnd() treat such a server like family 0.
    return std::nullopt;
}

// Runs when both start-up tables have arrived. Stores the facts first, then builds the tree from
// them, and leaves the start-up phase last, so the definition still runs inside it.
void MailWindow::slotDataLoaded()
{
    UtKontainer *k = kont();
    // An empty "Info" table gives a null row: no fact is stored, but the tree is still defined.
    const DBRow *row = m_info->rows().empty() ? nullptr : m_info->rows().front().get();
    if (row) {
        k->save(QLatin1String(mailKontServerVersion), row->text("Version"));

        // The select only has to succeed or fail, which tells whether the table can be read; its
        // rows are not looked at.
        DBReq probe(QStringLiteral("select %1 from %2").arg(QStringLiteral("Id"), QStringLiteral("LogHighlighting")),
                    false);
        // The connection is tested first, so without one the request is not sent and the table
        // counts as absent. The request is synchronous, so the tree waits for its answer.
        const bool hasTable = db() && synSelect(&probe, false);
        // The highlighting key is set only when the version is at least 6.1.1 and the table
        // answered. In the other cases it stays removed, as initQueries() left it.
        if (vpbUtIsServerVersionSameOrHigher(QLatin1String(logRegExpVersion))) {
            if (hasTable)
                k->save(QLatin1String(utKontAdminHasLogRegExp), 1);
            else
                UtDebugObject::s_instance->warning("Table 'LogHighligting' is missing in engine");
        }

        // The test asks whether there is a value, not whether it differs from zero, so family 0 is
        // stored as well.
        if (const std::optional<int> os = osVersionOf(row->text("OsCode")))
            k->save(QLatin1String(mailKontOsVersion), *os);
    }
    // Must follow the saving of "osversion", which isXsanVisible() reads during the definition.
    defineMainTree();
    endLoad();
}

// The tree is not defined again here, and the facts removed by initQueries() stay unset until a
// later load succeeds.
void MailWindow::slotDataError(const QString &)
{
    endLoad();
}

// Called twice in one definition, once for each fax node. Both calls look in the same loaded
// table, so the two nodes appear or disappear together.
bool MailWindow::isFaxPluginVisible() const
{
    const bool visible = vpbUtIsInGetCapabilities(*m_capabilities, QLatin1String(faxServerCapability));
    kont()->save(QLatin1String(mailKontFaxPluginInstalled), visible);
    return visible;
}

bool MailWindow::isClusteringVisible() const
{
    kont()->save(QLatin1String(mailKontClusteringVisible), 0);
    return false;
}

// Cheap tests come first: only a server of family 2 (OsCode 131072) with a live connection is
// asked, so others are spared a blocking request while the tree is built.
bool MailWindow::isXsanVisible() const
{
    if (kont()->loadInt(QLatin1String(mailKontOsVersion)) != 2)
        return false;
    DBConn *conn = db();
    if (!conn)
        return false;
    DBReq request(QStringLiteral("select ") + QStringLiteral("ShowClusterStatus()"), false);
    // Success of the call is the whole answer; the status it may return is not read.
    return conn->synExec(&request);
}

// --- the section tree ----------------------------------------------------------

void MailWindow::defineMainTree()
{
    // Made at the first definition (each picture decoded when first
    // shown), kept until the program ends.
    static const NodePictures infoPictures = nodePictures(QStringLiteral("iconapp.png"),
                                                          QStringLiteral("iconapp32.png"));
    // Filled once from the same table the tree is built from, so each node finds its pictures.
    // Later definitions reuse them.
    static const QHash<int, NodePictures> pictures = [] {
        QHash<int, NodePictures> all;
        for (const Node &node : sectionTree) {
            const QString stem = QLatin1String(node.stem);
            all.insert(int(node.id), nodePictures(stem + QStringLiteral("_tree.png"),
                                                  stem + QStringLiteral("_tree32.png")));
        }
        return all;
    }();

    FMainTree *tree = mainTree();
    // Serves both as the title of the information page and as the product name inside its
    // description.
    const QString product = kont()->loadString(QLatin1String(utKontAppEngineName));
    tree->beginDefinition();
    tree->defineInfoWindow(int(SectionId::Info), product,
                           tr("Information about %1.", "%1 == Product name").arg(product), true,
                           FIconSet(infoPictures.small, infoPictures.large), infoPictures.banner);
    for (const Node &node : sectionTree) {
        // Evaluated at each definition, in tree order.
        bool shown = true;
        // Only Always leaves the flag untouched; the other cases take the answer of their check,
        // and the Xsan check may ask the server.
        switch (node.shown) {
        case Shown::Always: break;
        case Shown::Clustering: shown = isClusteringVisible(); break;
        case Shown::FaxPlugin: shown = isFaxPluginVisible(); break;
        case Shown::Xsan: shown = isXsanVisible(); break;
        }
        // The hash is const, so the lookup returns a copy instead of inserting, and the reference
        // keeps that copy alive to the end of the loop body.
        const NodePictures &p = pictures[int(node.id)];
        const QString title = tr(node.title);
        if (node.kind == Kind::Folder) {
            const FIconSet icons(p.small, p.large);
            tree->defineFolderBegin(int(node.id), title, QString(), shown, icons, icons, p.banner);
        } else {
            tree->defineWindow(int(node.id), title, QString(), shown, FIconSet(p.small, p.small, p.large),
                               p.banner);
        }
        // Runs for hidden nodes too, to keep the levels balanced. After User Templates, with a
        // count of 2, the first call closes Definitions and the second closes Configuration.
        for (int i = 0; i < node.foldersClosedAfter; ++i)
            tree->defineFolderEnd();
    }
    tree->endDefinition();
}

// Maps a section id to a new window under the given parent. Ids without a branch, the folders
// among them, give null, so a new Window row in sectionTree also needs a branch here.
QWidget *MailWindow::createWnd(int id, QWidget *parent)
{
    VForm *window = nullptr;
    if (id == int(SectionId::Info)) {
        window = new ProductInfoWnd(parent);
    } else if (id == int(SectionId::TimeRanges)) {
        window = new GWndTimeInt(parent, QString(), false); // all ranges, not in a dialog
    } else if (id == int(SectionId::IpAddressGroups)) {
        window = new GWndIPGroup(parent, QString(), false); // all groups, not in a dialog
    } else if (id == int(SectionId::EtrnDownload)) {
        // EtrnServersWnd(parent) on a server of another system family, else
        // EtrnWnd(parent) with its servers and options.
        if (kont()->loadInt(QLatin1String(mailKontOsVersion)) != 0)
            window = new EtrnServersWnd(parent);
        else
            window = new EtrnWnd(parent);
    } else if (id == int(SectionId::Pop3Download)) {
        window = new Pop3Wnd(parent);
    } else if (id == int(SectionId::Antivirus)) {
        window = new AntivirWnd(parent);
    } else if (id == int(SectionId::AttachmentFilter)) {
        window = new AttachmentFilterWnd(parent);
    } else if (id == int(SectionId::Services)) {
        window = new ServiceWnd(parent);
    } else if (id == int(SectionId::Domains)) {
        window = new DomainWnd(parent);
    } else if (id == int(SectionId::Users)) {
        window = new UserWnd(parent);
    } else if (id == int(SectionId::Groups)) {
        window = new GroupWnd(parent);
    } else if (id == int(SectionId::Aliases)) {
        window = new AliasWnd(parent);
    } else if (id == int(SectionId::MailingLists)) {
        window = new MailingListWnd(parent);
    } else if (id == int(SectionId::SmtpServer)) {
        window = new SmtpServerWnd(parent);
    } else if (id == int(SectionId::SpamFilter)) {
        window = new SpamFilterWnd(parent);
    } else if (id == int(SectionId::InternetConnection)) {
        window = new InternetConnWnd(parent);
    } else if (id == int(SectionId::Scheduling)) {
        window = new SchedulingWnd(parent);
    } else if (id == int(SectionId::SslCertificates)) {
        window = new SslCertificatesWnd(parent);
    } else if (id == int(SectionId::FaxPlugin)) {
        window = new FaxWnd(parent);
    } else if (id == int(SectionId::RemoteAdministration)) {
        window = new RemoteAdministrationWnd(parent);
    } else if (id == int(SectionId::AdvancedOptions)) {
        window = new AdvancedWnd(parent);
    } else if (id == int(SectionId::Backup)) {
        window = new BackupWnd(parent);
    } else if (id == int(SectionId::UserTemplates)) {
        window = new TemplateWnd(parent, false);
    } else if (id == int(SectionId::Statistics)) {
        window = new StatisticWnd(parent);
    } else if (id == int(SectionId::TrafficCharts)) {
        window = new GWndTimeGraph(parent);
    } else if (id == int(SectionId::ActiveConnections)) {
        window = new ActiveConnectionsWnd(parent);
    } else if (id == int(SectionId::FaxPluginCalls)) {
        window = new FaxServerCallsWnd(parent);
    } else if (id == int(SectionId::XsanCluster)) {
        window = new XsanStatusWnd(parent);
    } else if (id == int(SectionId::MessageQueue)) {
        window = new MessageQueueWnd(parent);
    } else if (id == int(SectionId::Clustering)) {
        window = new ClusteringWnd(parent);
    }
    // Keeps initView() from being called through a null pointer when no branch matched.
    if (!window)
        return nullptr;
    // Done in one place for all sections, after the window's constructor has finished, with the
    // same id its tree node carries.
    window->initView(true, id);
    return window;
}

QPixmap MailWindow::getIcon(IconType type)
{
    if (type == IconBanner) {
        // Loaded at the first request and then kept. It is local to the function because a QPixmap
        // may only be made once the application object exists.
        static const QPixmap banner = MailImages::pixmap(QStringLiteral("mw_banner.png"));
        return banner;
    }
    return FWindow::getIcon(type);
}

// --- the Logs folder -----------------------------------------------------------

FMainTreeItem *MailWindow::getLogFolderItem(FMainTreeItem *parent, FMainTreeItem *after)
{
    // Shared by all later calls, so a Logs folder made anew does not build its pictures again.
    static const NodePictures pictures = nodePictures(QStringLiteral("logs.png"), QStringLiteral("logs_32.png"));
    const FIconSet icons(pictures.small, pictures.large);
    return new FMainTreeFolderItem(parent, after, LogFolderId, tr("Logs"), tr("Log files."), icons, icons,
                                   pictures.banner);
}

// The name must match a known kind exactly: "debug" gets a node, "Debug" gives null. Callers have
// to expect null for a log they pass in.
FMainTreeItem *MailWindow::createLogItem(FMainTreeItem *parent, FMainTreeItem *after, const QString &name)
{
    static const QHash<QString, FIconSet> icons = [] {
        QHash<QString, FIconSet> all;
        for (const LogKind &kind : logKinds)
            all.insert(QLatin1String(kind.name), FIconSet(lazyPicture(QLatin1String(kind.small)),
                                                          lazyPicture(QLatin1String(kind.large))));
        return all;
    }();
    // An unknown log uses up its id all the same.
    const int id = ++s_logId;
    // With "debug", "other" and "mail" as the first three logs, the nodes get 10001 and 10003;
    // 10002 is used up by the unknown one.
    const auto found = icons.constFind(name);
    if (found == icons.cend())
        return nullptr;
    // The log's own name is the title, and "mail" gets the description "mail file.". The banner
    // pixmap is left empty.
    return new FMainTreeItem(parent, after, FMainTreeItem::ServerLog, id, name,
                             QStringLiteral("%1 file.").arg(name), *found, QPixmap());
}

// Only the debug log has its own window, whatever its letter case; other names, unknown ones
// included, open the general log window. The name is passed on unchanged, not in lower case.
QWidget *MailWindow::createLogWnd(QWidget *parent, const QString &name) const
{
    if (name.toLower() == QLatin1String("debug"))
        return new LogDebugWnd(parent, name);
    return new FWndLog(parent, name);
}
