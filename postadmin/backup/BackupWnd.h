#pragma once

#include "TVFormTab.h"
#include "VFormTab.h"

#include <QString>

class ArchivingWnd;
class BackupScheduleWnd;
class DBRow;
class DBTable;
class DBTransTab;

// The Backup section: mail archiving and the backup of the message store
// and configuration on two tabs. Both edit the one "Directories" row and
// keep their targets off the store directory, so the window loads that row
// once and hands the same table to both pages when it has arrived; the
// pages diff, apply and reset it. A go-to action for the section (such as
// one that selects "m_pgBackup") completes once the row is in.
class BackupWnd : public VFormTab<TVFormTab>
{
    Q_OBJECT

public:
    explicit BackupWnd(QWidget *parent);
    ~BackupWnd() override;

    DBTable *directories() const { return m_tblDirectories; }
    ArchivingWnd *archivingPage() const { return m_archiving; }
    BackupScheduleWnd *backupPage() const { return m_backup; }

    void dataLoaded() override;
    void loadData(bool clearQueue) override;
    void preSelectTab() override;

    // The one row of the section's "Directories" table once the table is
    // loaded; null before, without a row or without a table.
    static DBRow *loadedDirectoriesRow(const DBTable *directories);
    // False when `directory` is the store directory or its "lists", "mail"
    // or "queue" subdirectory (by the server's path rules), with `message`
    // naming the clash (`name` is the caller's word for its directory);
    // false without a message when the row is not loaded or missing.
    static bool checkDirectories(DBTable *directories, const QString &directory, const QString &name,
                                 QString &message);

signals:
    void signalDirectoriesLoaded(DBTable *directories);

private:
    DBTable *m_tblDirectories;
    DBTransTab *m_tables;
    ArchivingWnd *m_archiving;
    BackupScheduleWnd *m_backup;
};
