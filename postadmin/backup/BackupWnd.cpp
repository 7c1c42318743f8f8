#include "BackupWnd.h"

#include "ArchivingWnd.h"
#include "BackupScheduleWnd.h"
#include "DBCOL.h"
#include "DBRow.h"
#include "DBTable.h"
#include "DBTransTab.h"
#include "FGotoWindow.h"
#include "Path.h"
#include "VTab.h"
#include "VpbUtMessage.h"
#include "tinydb_defs.h"

#include <QCoreApplication>

#include <string>

namespace {

// The section's share of the row: the three directories, none a key.
const DBCOL dbcol_directories[] = {{TinyDBString, "StoreDir", 0},
                                   {TinyDBString, "ArchiveDir", 0},
                                   {TinyDBString, "BackupDir", 0},
                                   {0, nullptr, 0}};

QString backupWndTr(const char *text, const char *comment = nullptr)
{
    return QCoreApplication::translate("BackupWnd", text, comment);
}

QString backupStoreSubdirectory(const QString &store, const char *part)
{
    std::string path = store.toStdString();
    vardo::mail::pathcat(path, part);
    return QString::fromStdString(path);
}

} // namespace

BackupWnd::BackupWnd(QWidget *parent)
    : VFormTab<TVFormTab>(parent, nullptr)
{
    // Pages load when first shown; the first page's load queues behind the
    // row and drops nothing.
    m_tab->m_options = VTab::FirstPageKeepsQueue | 2;
    m_archiving = new ArchivingWnd(this);
    m_archiving->setObjectName(QStringLiteral("m_pgArchiving"));
    m_backup = new BackupScheduleWnd(this);
    m_backup->setObjectName(QStringLiteral("m_pgBackup"));
    m_tab->addTab(m_archiving, backupWndTr("Archiving"));
    m_tab->addTab(m_backup, backupWndTr("Backup"));
    m_tblDirectories = new DBTable(db(), QStringLiteral("Directories"), dbcol_directories, false, true);
    m_tblDirectories->setCtrlId(0);
    m_tables = new DBTransTab(db(), this);
    m_tables->setOwnsTables(true);
    // The pages diff, apply and reset the row; the section only loads it.
    m_tables->addTable(m_tblDirectories, true, false);
}

// The set owns the table, which cancels its own requests.
BackupWnd::~BackupWnd() = default;

void BackupWnd::loadData(bool clearQueue)
{
    (void)clearQueue;
    asynSelect(m_tables, true);
}

void BackupWnd::dataLoaded()
{
    VFormTab<TVFormTab>::loadData(true);
    emit signalDirectoriesLoaded(m_tblDirectories);
}

void BackupWnd::preSelectTab()
{
    if (FGotoWindow::s_instance)
        FGotoWindow::s_instance->finish(this);
}

DBRow *BackupWnd::loadedDirectoriesRow(const DBTable *directories)
{
    if (!directories || !directories->isLoaded() || directories->rows().empty())
        return nullptr;
    return directories->rows().front().get();
}

bool BackupWnd::checkDirectories(DBTable *directories, const QString &directory, const QString &name,
                                 QString &message)
{
    const DBRow *row = loadedDirectoriesRow(directories);
    if (!row)
        return false;
    const QString store = row->text("StoreDir");
    // Windows servers compare with either separator and any letter case,
    // so that C:\Store\lists is the lists directory of C:\Store too.
    if (vpbUtSameServerPath(directory, store)) {
        message = backupWndTr("%1 cannot be same as the store directory!", "%1 = some directory").arg(name);
        return false;
    }
    if (vpbUtSameServerPath(directory, backupStoreSubdirectory(store, "lists"))) {
        message = backupWndTr("%1 cannot be same as the store/lists directory!", "%1 = some directory").arg(name);
        return false;
    }
    if (vpbUtSameServerPath(directory, backupStoreSubdirectory(store, "mail"))) {
        message = backupWndTr("%1 cannot be same as the store/mail directory!", "%1 = some directory").arg(name);
        return false;
    }
    if (vpbUtSameServerPath(directory, backupStoreSubdirectory(store, "queue"))) {
        message = backupWndTr("%1 cannot be same as the store/queue directory!", "%1 = some directory").arg(name);
        return false;
    }
    return true;
}
