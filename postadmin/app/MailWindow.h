#pragma once

#include "FWindow.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

class DBTable;
class DBTransTab;
class FMainTreeItem;

// Registry keys of the server facts the central window leaves for the
// section windows (in memory only; unset reads as empty text, 0 or false).
inline constexpr char mailKontServerVersion[] = "serverversion";
inline constexpr char mailKontOsVersion[] = "osversion";
inline constexpr char mailKontFaxPluginInstalled[] = "faxplugininstalled";
inline constexpr char mailKontClusteringVisible[] = "clusteringvisibled";

// The mail server's central window: the section tree and its window
// factory, the Logs folder, and what the server tells at start-up and after
// each reconnection ("GetCapabilities()" and the "Info" table): its version,
// its operating-system family, whether its log may offer highlighting rules,
// whether it has the fax component and an Xsan cluster.
class MailWindow : public FWindow
{
    Q_OBJECT

public:
    explicit MailWindow(QWidget *parent);
    ~MailWindow() override;

    void initQueries() override;
    void defineMainTree() override;
    QWidget *createWnd(int id, QWidget *parent) override;
    QWidget *createLogWnd(QWidget *parent, const QString &name) const override;
    QPixmap getIcon(IconType type) override;
    using FWindow::getLogFolderItem;
    FMainTreeItem *getLogFolderItem(FMainTreeItem *parent, FMainTreeItem *after) override;
    FMainTreeItem *createLogItem(FMainTreeItem *parent, FMainTreeItem *after,
                                 const QString &name) override;

    // Whether the sections that depend on the server are shown; each call
    // leaves its answer in the registry.
    bool isFaxPluginVisible() const;
    bool isClusteringVisible() const;
    // Asks the server for its cluster when it runs on the family that has one.
    bool isXsanVisible() const;

    // "osversion" for the server's OsCode text: 0 below 65536 (and for a
    // text that is no number), 1 for 65536, 2 for 131072, none otherwise.
    static std::optional<int> osVersionOf(const QString &osCode);
    // The id the last log node got: 10000 until the first, never reset.
    static int lastLogId() { return s_logId; }

    DBTable *capabilitiesTable() const { return m_capabilities; }
    DBTable *infoTable() const { return m_info; }

public slots:
    void slotDataLoaded();
    void slotDataError(const QString &text);

private:
    // Leaves the start-up phase of initQueries(), once per load.
    void endLoad();

    DBTransTab *m_startUp = nullptr;
    DBTable *m_capabilities = nullptr;
    DBTable *m_info = nullptr;
    // A load is outstanding: the start-up counter is raised for it once,
    // even when a lost connection drops it unanswered and a reconnection
    // starts the next.
    bool m_loadPending = false;

    static int s_logId;
};
