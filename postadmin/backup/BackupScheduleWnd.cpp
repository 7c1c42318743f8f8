/*
 * Runs the backup page: schedule list, settings, directory, and the start and progress of a
 * backup. Two tables are loaded here, while the directories table comes from the surrounding
 * section by signal; all three are compared and applied as one set. Edits go into the rows first,
 * through fromForm or a dialog, and setChanges then compares the tables. Progress is a state
 * machine driven by a timer: slotStart or a run found by polling enters Starting, and
 * slotTimeoutProgress carries it on to Finished.
 */
#include "BackupScheduleWnd.h"

#include "BackupScheduleAdvancedDlg.h"
#include "BackupScheduleDirDlg.h"
#include "BackupScheduleDlg.h"
#include "BackupScheduleItem.h"
#include "BackupScheduleUserDlg.h"
#include "BackupWnd.h"
#include "DBCOL.h"
#include "DBRow.h"
#include "DBTable.h"
#include "DBTransTab.h"
#include "MailImages.h"
#include "VpbPasswordForm.h"
#include "VpbRegCols.h"
#include "VpbUtData.h"
#include "VpbUtFormat.h"
#include "VpbUtMessage.h"
#include "VpbUtServer.h"
#include "tinydb_defs.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>

namespace {

// The 1 marks "Date" and "Time" as the key of an entry. The entry with a null name ends each of
// these arrays.
const DBCOL dbcol_storebackupschedule[] = {{TinyDBInt, "Format", 0},         {TinyDBInt, "Date", 1},
                                           {TinyDBInt, "Time", 1},           {TinyDBString, "Description", 0},
                                           {TinyDBInt, "Enabled", 0},        {0, nullptr, 0}};

const DBCOL dbcol_storebackup[] = {{TinyDBInt, "Enabled", 0},          {TinyDBString, "LastBackupDirectory", 0},
                                   {TinyDBInt, "MaxFileSize", 0},      {TinyDBString, "AdminNotify", 0},
                                   {TinyDBString, "RemoteUser", 0},    {TinyDBPwd, "Password", 0},
                                   {TinyDBInt, "RotationLimit", 0},    {0, nullptr, 0}};

const DBCOL dbcol_getcurrentbackup[] = {{TinyDBInt, "Progress", 0},
                                        {TinyDBInt, "LastBackupStatus", 0},
                                        {TinyDBInt64, "BackupStarted", 0},
                                        {TinyDBString, "Error", 0},
                                        {0, nullptr, 0}};

const DBCOL dbcol_recoveryresult[] = {{TinyDBString, "message", 0}, {0, nullptr, 0}};

QString backupScheduleTitle(const char *text)
{
    return QCoreApplication::translate("BackupScheduleWnd", text);
}

// setCols and createItem both ask this, so the description column and the check box appear
// together.
bool backupNewServer()
{
    return vpbUtIsServerVersionSameOrHigher(QStringLiteral("6.1.1"));
}

// Empty or non-numeric text gives 0.
qint64 backupNumber(const DBRow *row, const char *column)
{
    return row->text(column).trimmed().toLongLong();
}

} // namespace

BackupScheduleWnd::BackupScheduleWnd(QWidget *parent)
    : VTabPageEx<VFormList<TBackupScheduleWnd>, 1>(parent, "BackupScheduleWnd")
{
    // With any other parent the directories never arrive this way, and toForm, which needs their
    // row, returns false.
    if (auto *section = qobject_cast<BackupWnd *>(parent))
        connect(section, &BackupWnd::signalDirectoriesLoaded, this, &BackupScheduleWnd::slotDirectoriesLoaded);
    // Network shares need credentials on Windows servers only.
    if (vpbUtServerPathType() != vardo::mail::Windows) {
        for (QWidget *w : std::initializer_list<QWidget *>{m_line, m_lblPathInfo, m_lblPathInfoTab, m_lblSpecify,
                                                           m_lblPxSpecify, m_btnAuthentication})
            w->hide();
        // Makes the layout drop its cached sizes, which still count the widgets just hidden.
        m_gbDirectory->layout()->invalidate();
    }
    m_prgStatus->setRange(0, 100);
    m_prgStatus->hide();
    m_tblSchedule = new DBTable(db(), QStringLiteral("StoreBackupSchedule"), dbcol_storebackupschedule, false, true);
    m_tblBackup = new DBTable(db(), QStringLiteral("StoreBackup"), dbcol_storebackup, false, true);
    // Two sets over the same tables: this one loads and owns them, m_tables compares and applies
    // them. Ownership must stay with one set, or the tables would be deleted twice.
    m_loadTables = new DBTransTab(db(), this);
    m_loadTables->setOwnsTables(true);
    m_loadTables->addTable(m_tblSchedule);
    m_loadTables->addTable(m_tblBackup);
    m_tables = new DBTransTab(db(), this);
    m_tables->addTable(m_tblSchedule, false, true);
    m_tables->addTable(m_tblBackup, false, true);
    m_timer = new QTimer(this);
    // The timer is only connected here; toForm starts it once there are rows to show.
    connect(m_timer, &QTimer::timeout, this, &BackupScheduleWnd::slotTimeoutProgress);
}

// The apply set owns nothing; the load set deletes the two tables, which
// cancel their own requests.
BackupScheduleWnd::~BackupScheduleWnd()
{
    m_timer->stop();
    // Deleted explicitly so that it is gone before the tables it points to.
    delete m_tables;
    m_tables = nullptr;
}

DBTable *BackupScheduleWnd::table() const
{
    return m_tblSchedule;
}

void BackupScheduleWnd::loadData(bool clearQueue)
{
    asynSelect(m_loadTables, clearQueue);
}

bool BackupScheduleWnd::applyChanges()
{
    // On failure the remembered directory texts stay as they were, so the edit still counts as a
    // change.
    if (!synApply(m_tables, true))
        return false;
    // The directory shown is now the one the server holds.
    if (const DBRow *directories = directoriesRow()) {
        m_storedBackupDir = directories->text("BackupDir");
        m_backupDir = m_edDirectory->text();
    }
    return true;
}

void BackupScheduleWnd::resetChanges()
{
    synReset(m_tables);
}

void BackupScheduleWnd::setChanges()
{
    // The schedule under the first id, the settings next, the directories
    // under their own id.
    if (!m_tables->diff(m_firstTableId))
        changeRefused();
}

void BackupScheduleWnd::acceptSettledChanges()
{
    acceptSettled(m_tables);
}

void BackupScheduleWnd::slotDirectoriesLoaded(DBTable *directories)
{
    // Each load of the section hands the same table: one entry is enough.
    if (m_directories != directories)
        m_tables->addTable(directories, false, true);
    // Assigned after the comparison above, which needs the previous pointer to tell whether the
    // table is new to the set.
    m_directories = directories;
}

// Null until the directories have been loaded; callers have to test for it.
DBRow *BackupScheduleWnd::directoriesRow() const
{
    return BackupWnd::loadedDirectoriesRow(m_directories);
}

DBRow *BackupScheduleWnd::settingsRow() const
{
    return vpbUtFirstRow(m_tblBackup);
}

void BackupScheduleWnd::setCols(bool *sorting)
{
    (void)sorting;
    const bool newServer = backupNewServer();
    m_cols.set(VpbRegCols::BackupSchedule.key, newServer ? 5 : 4);
    m_cols.add(backupScheduleTitle("Type"), QStringLiteral("Format"), VCol::Shown);
    m_cols.add(backupScheduleTitle("Day"), QStringLiteral("Date"), VCol::Shown | VCol::SortColumn);
    m_cols.add(backupScheduleTitle("Time"), QStringLiteral("Time"), VCol::Shown);
    if (newServer)
        m_cols.add(backupScheduleTitle("Description"), QStringLiteral("Description"), VCol::Shown);
}

VBaseListItem *BackupScheduleWnd::createItem(DBRow *row)
{
    if (backupNewServer())
        return new BackupScheduleItem<VCheckListItem>(m_list, row, &m_cols);
    return new BackupScheduleItem<VListViewItem>(m_list, row, &m_cols);
}

bool BackupScheduleWnd::preAdd(DBRow *row)
{
    row->set("Enabled", qint64(1));
    row->set("Format", qint64(StoreBackupSchedule::Full));
    row->set("Date", qint64(StoreBackupSchedule::Monday));
    return true;
}

// The dialog edits the row in place. The whole schedule goes along, because an entry can only be
// checked for a duplicate day and time against the others.
bool BackupScheduleWnd::showEditDlg(DBRow *row, bool isNew)
{
    (void)isNew;
    BackupScheduleDlg dialog(this, m_tblSchedule, row);
    dialog.initDialog(true);
    return dialog.exec() == QDialog::Accepted;
}

// Needs both the directories row and the settings row, which arrive separately, and returns false
// while either is missing.
bool BackupScheduleWnd::toForm()
{
    if (!VFormList<TBackupScheduleWnd>::toForm())
        return false;
    const DBRow *directories = directoriesRow();
    const DBRow *settings = settingsRow();
    if (!directories || !settings)
        return false;
    m_chkEnabled->setChecked(backupNumber(settings, "Enabled") != 0);
    m_edAddress->setText(settings->text("AdminNotify"));
    m_storedBackupDir = directories->text("BackupDir");
    // Two forms are kept: the server's own text and the text shown. fromForm compares the field
    // with the shown one and, if they are equal, writes the stored one back.
    m_backupDir = vpbUtNormalizeSlashes(m_storedBackupDir);
    m_edDirectory->setText(m_backupDir);
    // Called directly because setChecked sends no signal when the box already has that state, and
    // the groups would then keep their old enabling.
    slotEnableChanged();
    m_timer->start(idleInterval);
    // One poll at once, so the status does not stay blank for the first idle interval.
    slotTimeoutProgress();
    return true;
}

void BackupScheduleWnd::fromForm()
{
    VFormList<TBackupScheduleWnd>::fromForm();
    DBRow *directories = directoriesRow();
    DBRow *settings = settingsRow();
    if (!directories || !settings)
        return;
    settings->set("Enabled", qint64(m_chkEnabled->isChecked() ? 1 : 0));
    settings->set("AdminNotify", m_edAddress->text());
    // Only a path the administrator typed is written: the separators the
    // fill showed are not a change.
    const QString shown = m_edDirectory->text();
    directories->set("BackupDir", shown != m_backupDir ? shown : m_storedBackupDir);
}

// An empty directory passes here, since it is allowed while the backup is off; preApplyChanges
// refuses it when the backup is on.
bool BackupScheduleWnd::checkDirectories()
{
    const QString directory = m_edDirectory->text();
    if (directory.isEmpty())
        return true;
    QString message;
    if (!BackupWnd::checkDirectories(m_directories, directory, tr("Backup directory"), message)) {
        warningMessage(message);
        return false;
    }
    const DBRow *directories = directoriesRow();
    // Compared only when the path differs from the one filled in, so a pair that was already equal
    // on the server does not block other changes.
    if (directory != m_backupDir && directories
        && vpbUtSameServerPath(directory, directories->text("ArchiveDir"))) {
        warningMessage(tr("Backup directory cannot be same as the archive directory!"));
        return false;
    }
    return true;
}

// The path itself is checked even with the backup off. Only an enabled backup also needs a
// directory, and only then is the server asked whether it exists.
bool BackupScheduleWnd::preApplyChanges()
{
    if (!checkDirectories())
        return false;
    if (!m_chkEnabled->isChecked())
        return true;
    if (m_edDirectory->text().isEmpty()) {
        warningMessage(tr("Though the backup has been enabled, no backup directory has been defined."));
        m_edDirectory->setFocus();
        return false;
    }
    QString user;
    QString password;
    getUserPasswordForDirDlg(user, password);
    return BackupScheduleDirDlg::preAcceptDirectory(this, m_edDirectory->text(), false, user, password);
}

// Both results stay null when absent, as the directory dialog expects.
void BackupScheduleWnd::getUserPasswordForDirDlg(QString &user, QString &password) const
{
    user = QString();
    password = QString();
    const DBRow *settings = settingsRow();
    if (!settings)
        return;
    const QString name = settings->text("RemoteUser");
    if (!name.isEmpty())
        user = name;
    const QString stored = settings->text("Password");
    // Only a password stored with the plain prefix can be handed on, and the prefix is cut off. In
    // any other form the password stays null.
    if (stored.startsWith(VpbPasswordForm::plain))
        password = stored.mid(VpbPasswordForm::plain.size());
}

void BackupScheduleWnd::slotEnableChanged()
{
    const bool on = m_chkEnabled->isChecked();
    m_gbDirectory->setEnabled(on);
    m_gbScheduling->setEnabled(on);
    m_gbNotification->setEnabled(on);
    m_gbStatus->setEnabled(on);
    slotChange();
}

// The dialog writes straight into the settings row, so after OK only the comparison in setChanges
// remains to be done.
void BackupScheduleWnd::slotAdvanced()
{
    DBRow *settings = settingsRow();
    if (!settings)
        return;
    BackupScheduleAdvancedDlg dialog(this, m_tblBackup, settings);
    dialog.initDialog(true);
    if (dialog.exec() == QDialog::Accepted)
        setChanges();
}

void BackupScheduleWnd::slotBrowse()
{
    DBRow *directories = directoriesRow();
    if (!directories)
        return;
    QString user;
    QString password;
    getUserPasswordForDirDlg(user, password);
    BackupScheduleDirDlg dialog(this, directories, false, user, password);
    dialog.initDialog(true);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialog has put the path into the row, and the field must follow before setChanges:
    // fromForm writes the field back and would otherwise replace the choice with the old text.
    m_edDirectory->setText(directories->text("BackupDir"));
    setChanges();
}

void BackupScheduleWnd::slotSetAuthentication()
{
    DBRow *settings = settingsRow();
    if (!settings)
        return;
    BackupScheduleUserDlg dialog(this, settings);
    dialog.initDialog(true);
    if (dialog.exec() == QDialog::Accepted)
        setChanges();
}

// Starting a running QTimer again restarts it, so the next poll comes a full new interval from
// now.
void BackupScheduleWnd::changeInterval(int milliseconds)
{
    m_timer->start(milliseconds);
}

// Clears what was noted about the previous run and polls at the run interval. m_startClock is left
// alone, so each caller sets it afterwards: slotStart to the server's clock, slotTimeoutProgress
// to the start time of the run it found.
void BackupScheduleWnd::setStarting()
{
    m_state = Starting;
    m_runSeen = false;
    m_quietPolls = 0;
    m_btnStart->setEnabled(false);
    m_lblInfo->setText(tr("Backup starting..."));
    m_lblPx->setPixmap(MailImages::pixmap(QString()));
    changeInterval(runInterval);
}

// Takes back setStarting after a failed request. The poll counters need no reset, as they matter
// only in Starting and setStarting clears them again.
void BackupScheduleWnd::restoreDisplay(const QString &info, const QPixmap &picture, ProgressState state)
{
    m_lblInfo->setText(info);
    m_lblPx->setPixmap(picture);
    m_state = state;
    m_btnStart->setEnabled(true);
    changeInterval(idleInterval);
}

void BackupScheduleWnd::slotStart()
{
    // Declining to save the pending edits also cancels the start.
    if (m_tables->isChanged() && !vpbUtSavePreviousChanges(this))
        return;
    // Kept before setStarting overwrites them, for restoreDisplay.
    const QString info = m_lblInfo->text();
    const QPixmap picture = m_lblPx->pixmap();
    const ProgressState before = m_state;
    // A final status counts only for a run that began with this click or
    // later; the server's clock tells.
    const qint64 clock = vpbUtCurrentTime(db(), false);
    setStarting();
    m_startClock = clock;
    DBTable create(db(), QStringLiteral("StoreBackupCreate()"), dbcol_recoveryresult);
    // Only the success of the call counts here; the outcome of the backup is learned by polling.
    if (!synSelect(&create, true))
        restoreDisplay(info, picture, before);
}

// Shows the result of a run that is over. True lets the caller go back to the idle interval; false
// keeps the present one, so the next poll asks again.
bool BackupScheduleWnd::endProgress(DBRow *row)
{
    m_btnStart->setEnabled(true);
    m_prgStatus->setValue(0);
    m_prgStatus->hide();
    m_lblDuration->clear();
    switch (backupNumber(row, "LastBackupStatus")) {
    case 0:
        m_lblInfo->setText(tr("Last backup operation failed. See error or warning log."));
        m_lblPx->setPixmap(MailImages::pixmap(QStringLiteral("deny.png")));
        m_state = Finished;
        return true;
    case 1:
        m_lblInfo->setText(tr("Last backup finished successfully."));
        m_lblPx->setPixmap(MailImages::pixmap(QStringLiteral("permit.png")));
        m_state = Finished;
        return true;
    case -1:
        // After a run, -1 gives no result yet, so the state stays and polling goes on. In Idle
        // there is no run to wait for, and the display is just cleared.
        if (m_state != Idle)
            return false;
        [[fallthrough]];
    default:
        m_lblInfo->clear();
        m_lblPx->setPixmap(QPixmap());
        return true;
    }
}

// One poll. Idle goes to Starting when a run is found, Starting to ProgressShown when the run is
// confirmed, then to Running with each percentage, and to Finished with the result.
void BackupScheduleWnd::slotTimeoutProgress()
{
    DBTable current(db(), QStringLiteral("GetCurrentBackup()"), dbcol_getcurrentbackup);
    // A failed or empty answer changes nothing; the next tick tries again.
    if (!synSelect(&current, false) || current.rows().empty())
        return;
    DBRow *row = current.rows().front().get();
    const qint64 progress = backupNumber(row, "Progress");
    // -1 means no run. -2 counts as running too, but returns below before any percentage is shown.
    const bool running = progress != -1;
    const qint64 started = backupNumber(row, "BackupStarted");
    if (m_state == Idle && running) {
        setStarting();
        m_startClock = started;
    }
    // Must come after setStarting, which clears the flag. Once it is set, a later -1 is taken as
    // the end of this run and not as a start still awaited.
    if (running)
        m_runSeen = true;
    if (progress == -2)
        return;
    if (m_state == Starting) {
        // Nothing of this start seen yet: the status is the previous run's.
        if (!running && !m_runSeen && started < m_startClock) {
            if (++m_quietPolls >= startPolls) {
                m_lblInfo->setText(tr("The backup did not start."));
                m_lblPx->setPixmap(MailImages::pixmap(QStringLiteral("deny.png")));
                m_btnStart->setEnabled(true);
                // Finished also keeps the message: later polls skip endProgress and do not replace
                // it with the previous run's status.
                m_state = Finished;
                changeInterval(idleInterval);
            }
            return;
        }
        m_prgStatus->show();
        m_lblInfo->setText(tr("In progress:"));
        m_state = ProgressShown;
    }
    if (!running) {
        // A result is shown once; in Finished, further polls without a run leave the display
        // alone.
        if (m_state != Finished && endProgress(row))
            changeInterval(idleInterval);
        return;
    }
    m_state = Running;
    m_prgStatus->setValue(int(std::clamp<qint64>(progress, 0, 100)));
    // A failed clock read leaves the figures as they were.
    const qint64 now = vpbUtCurrentTime(db(), false);
    if (now == 0)
        return;
    // Kept from going below zero, since a negative value would become a huge one in the unsigned
    // cast.
    const qint64 elapsed = std::max<qint64>(0, now - started);
    QString text = tr("(Duration: %1").arg(vpbUtFormatTime(static_cast<unsigned long>(elapsed), false));
    if (progress > 0) {
        // Assumes a steady pace: 25 percent after 60 seconds gives 75 * 60 / 25 = 180 seconds to
        // go. Multiplying first keeps the integer division from losing the fraction, and the test
        // above rules out dividing by zero.
        const qint64 remaining = (100 - progress) * elapsed / progress;
        text += tr(" / Time to finish: %2")
                    .arg(vpbUtFormatTime(static_cast<unsigned long>(std::max<qint64>(0, remaining)), false));
    }
    text += QLatin1Char(')');
    m_lblDuration->setText(text);
}
