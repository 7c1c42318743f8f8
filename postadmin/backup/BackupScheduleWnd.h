#pragma once

#include "TBackupScheduleWnd.h"
#include "VFormList.h"
#include "VTabPageEx.h"

#include <QString>

class DBRow;
class DBTable;
class DBTransTab;
class QTimer;

// The "Backup" tab: whether the server backs up its message store and
// configuration, the weekly schedule ("StoreBackupSchedule", edited in
// BackupScheduleDlg), the target directory (the section's "Directories"
// row), split size and rotation (BackupScheduleAdvancedDlg), the notified
// address ("StoreBackup"), and the status of the current or last run,
// polled every 10 s (every 2 s while a run is followed), with Start now.
class BackupScheduleWnd : public VTabPageEx<VFormList<TBackupScheduleWnd>, 1>
{
    Q_OBJECT

public:
    enum ProgressState { Idle = 0, Finished = 1, Starting = 2, ProgressShown = 3, Running = 4 };

    // Polls answering "not running" after a start before the display gives up.
    static constexpr int startPolls = 5;
    static constexpr int idleInterval = 10000;
    static constexpr int runInterval = 2000;

    explicit BackupScheduleWnd(QWidget *parent);
    ~BackupScheduleWnd() override;

    DBTable *table() const override;
    DBTable *settingsTable() const { return m_tblBackup; }
    QTimer *timer() const { return m_timer; }
    ProgressState state() const { return m_state; }

    void loadData(bool clearQueue) override;
    bool applyChanges() override;
    void resetChanges() override;
    void setChanges() override;
    void acceptSettledChanges() override;
    bool toForm() override;
    void fromForm() override;
    bool preApplyChanges() override;
    void setCols(bool *sorting) override;
    VBaseListItem *createItem(DBRow *row) override;
    bool preAdd(DBRow *row) override;
    bool showEditDlg(DBRow *row, bool isNew) override;

    // The directory clash checks; true when the apply may go on.
    bool checkDirectories();
    // The backup target's credentials as raw texts: the user name (null
    // when empty) and a password kept in plain text ("NUL:"), else null.
    void getUserPasswordForDirDlg(QString &user, QString &password) const;

public slots:
    void slotEnableChanged() override;
    void slotBrowse() override;
    void slotStart() override;
    void slotAdvanced() override;
    void slotSetAuthentication() override;
    void slotTimeoutProgress();
    void slotDirectoriesLoaded(DBTable *directories);

private:
    void setStarting();
    // Shows the final status of the row; false while there is none yet.
    bool endProgress(DBRow *row);
    void changeInterval(int milliseconds);
    // The display back as it was before a start that did not happen.
    void restoreDisplay(const QString &info, const QPixmap &picture, ProgressState state);
    DBRow *directoriesRow() const;
    DBRow *settingsRow() const;

    DBTable *m_tblSchedule;
    DBTable *m_tblBackup;
    DBTransTab *m_loadTables;
    DBTransTab *m_tables;
    DBTable *m_directories = nullptr;
    // The directory as the last fill showed it, and as stored.
    QString m_backupDir;
    QString m_storedBackupDir;
    QTimer *m_timer;
    ProgressState m_state = Idle;
    // The server time of the last Start, whether a poll saw that run, and
    // how many polls since found nothing running.
    qint64 m_startClock = 0;
    bool m_runSeen = false;
    int m_quietPolls = 0;
};
