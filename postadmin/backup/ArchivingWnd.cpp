/*
 * Edits archiving settings spread over two rows: the "Backup" row, which this page loads itself,
 * and the directories row, which the section loads and hands over through slotDirectoriesLoaded.
 * toForm fills the widgets once both rows are in, fromForm writes them back, and m_tables carries
 * both tables through diff, reset and apply. m_archiveDir and m_storedArchiveDir hold the shown
 * and the stored spelling of one path, so that an untouched directory is not taken for an edit.
 * preApplyChanges runs the directory checks and questions incomplete settings.
 */
#include "ArchivingWnd.h"

#include "BackupScheduleDirDlg.h"
#include "BackupWnd.h"
#include "DBCOL.h"
#include "DBRow.h"
#include "DBTable.h"
#include "DBTransTab.h"
#include "FindUserDlg.h"
#include "Path.h"
#include "UtMailAddressValidator.h"
#include "VComboHelpers.h"
#include "VpbUtCombo.h"
#include "VpbUtData.h"
#include "VpbUtMessage.h"
#include "tinydb_defs.h"

#include <QCoreApplication>

#include <initializer_list>

namespace {

// No column is marked as a key; the page reads and writes the first row only. The entry with the
// null name ends the list.
const DBCOL dbcol_backup[] = {{TinyDBInt, "Enabled", 0},         {TinyDBInt, "IncludeLocal", 0},
                              {TinyDBInt, "IncludeIncoming", 0}, {TinyDBInt, "IncludeOutgoing", 0},
                              {TinyDBInt, "IncludeRelay", 0},    {TinyDBInt, "Local", 0},
                              {TinyDBInt, "Remote", 0},          {TinyDBInt, "Interval", 0},
                              {TinyDBInt, "Compress", 0},        {TinyDBString, "Address", 0},
                              {TinyDBString, "Admin", 0},        {TinyDBInt, "BackupBeforeFilter", 0},
                              {0, nullptr, 0}};

// Any number but 0 counts as on. Empty or non-numeric text converts to 0 and reads as off.
bool archivingOn(const DBRow *row, const char *column)
{
    return row->text(column).trimmed().toLongLong() != 0;
}

} // namespace

ArchivingWnd::ArchivingWnd(QWidget *parent)
    : VTabPageEx<TArchivingWnd, 0>(parent, nullptr)
{
    // With a parent of another class the cast gives null and nothing is connected; the directories
    // then arrive only if slotDirectoriesLoaded is called directly.
    if (auto *section = qobject_cast<BackupWnd *>(parent))
        connect(section, &BackupWnd::signalDirectoriesLoaded, this, &ArchivingWnd::slotDirectoriesLoaded);
    m_tblArchiving = new DBTable(db(), QStringLiteral("Backup"), dbcol_backup, false, true);
    // Two sets share the table. m_loadTables owns it and is used for loading alone, so a reload of
    // this page does not select the section's directories again; m_tables serves diff, reset and
    // apply and later takes in the directories table too.
    m_loadTables = new DBTransTab(db(), this);
    m_loadTables->setOwnsTables(true);
    m_loadTables->addTable(m_tblArchiving);
    m_tables = new DBTransTab(db(), this);
    m_tables->addTable(m_tblArchiving, false, true);
    // The administrator of the archive folders is neither shown nor changed here.
    for (QWidget *w : std::initializer_list<QWidget *>{m_lblFolder, m_edFolder, m_btnSelect, m_lblDesc})
        w->hide();
    m_validator = new UtMailAddressValidator(this, 0);
    initComboInterval();
    // Nothing to browse before the section's row is in.
    m_btnBrowse->setEnabled(false);
}

// The load set deletes the table, which cancels its own requests.
ArchivingWnd::~ArchivingWnd() = default;

void ArchivingWnd::initComboInterval()
{
    // The position of an item is the number stored in "Interval": 0 for day, 1 for week, 2 for
    // month. toForm and fromForm use the index as it is, so a new order would change the meaning
    // of stored rows.
    m_cboInterval->insertItem(0, tr("day"));
    m_cboInterval->insertItem(1, tr("week"));
    m_cboInterval->insertItem(2, tr("month"));
    gWidenCombo(m_cboInterval);
}

void ArchivingWnd::slotDirectoriesLoaded(DBTable *directories)
{
    // A repeated call with the same table must not add it to the set twice, so the comparison
    // comes before the member is overwritten.
    if (m_directories != directories)
        m_tables->addTable(directories, false, true);
    m_directories = directories;
    m_btnBrowse->setEnabled(directoriesRow() != nullptr);
}

DBRow *ArchivingWnd::directoriesRow() const
{
    return BackupWnd::loadedDirectoriesRow(m_directories);
}

DBRow *ArchivingWnd::archivingRow() const
{
    return vpbUtFirstRow(m_tblArchiving);
}

void ArchivingWnd::loadData(bool clearQueue)
{
    asynSelect(m_loadTables, clearQueue);
}

bool ArchivingWnd::applyChanges()
{
    if (!synApply(m_tables, true))
        return false;
    // The directory shown is now the one the server holds.
    if (const DBRow *directories = directoriesRow()) {
        // The two strings move on together. fromForm writes m_storedArchiveDir whenever the edit
        // shows m_archiveDir, so updating just one of them could write back a path other than the
        // one shown.
        m_storedArchiveDir = directories->text("ArchiveDir");
        m_archiveDir = m_edArchiveDir->text();
    }
    return true;
}

void ArchivingWnd::resetChanges()
{
    synReset(m_tables);
}

void ArchivingWnd::setChanges()
{
    if (!m_tables->diff(m_firstTableId))
        changeRefused();
}

void ArchivingWnd::acceptSettledChanges()
{
    acceptSettled(m_tables);
}

bool ArchivingWnd::toForm()
{
    // The two rows come from separate loads, and the form stays unfilled until both are there.
    const DBRow *row = archivingRow();
    const DBRow *directories = directoriesRow();
    if (!row || !directories)
        return false;
    m_storedArchiveDir = directories->text("ArchiveDir");
    m_archiveDir = vpbUtNormalizeSlashes(m_storedArchiveDir);
    m_edArchiveDir->setText(m_archiveDir);
    m_chkEnable->setChecked(archivingOn(row, "Enabled"));
    m_chkLocalMess->setChecked(archivingOn(row, "IncludeLocal"));
    m_chkIncomingMess->setChecked(archivingOn(row, "IncludeIncoming"));
    m_chkOutgoingMess->setChecked(archivingOn(row, "IncludeOutgoing"));
    m_chkRelayedMess->setChecked(archivingOn(row, "IncludeRelay"));
    m_chkBackupBefore->setChecked(archivingOn(row, "BackupBeforeFilter"));
    m_chkRemote->setChecked(archivingOn(row, "Remote"));
    m_edRemote->setValidator(nullptr);
    vpbUtSetValidator(m_edRemote, m_validator, row->text("Address"), true);
    m_chkFolder->setChecked(archivingOn(row, "Local"));
    m_chkCompress->setChecked(archivingOn(row, "Compress"));
    // Empty or non-numeric text converts to 0 and therefore shows "day".
    m_cboInterval->setCurrentIndex(int(row->text("Interval").trimmed().toLongLong()));
    m_edFolder->setValidator(nullptr);
    vpbUtSetValidator(m_edFolder, m_validator, row->text("Admin"), true);
    // Runs after the boxes are set, because the enabled states are worked out from them.
    slotEnableChanged();
    return true;
}

void ArchivingWnd::fromForm()
{
    DBRow *row = archivingRow();
    DBRow *directories = directoriesRow();
    if (!row || !directories)
        return;
    // Only a path the administrator typed (or chose) is written: the
    // separators the fill showed are not a change.
    const QString shown = m_edArchiveDir->text();
    directories->set("ArchiveDir", shown != m_archiveDir ? shown : m_storedArchiveDir);
    const auto flag = [](const QAbstractButton *box) { return qint64(box->isChecked() ? 1 : 0); };
    row->set("Enabled", flag(m_chkEnable));
    row->set("IncludeLocal", flag(m_chkLocalMess));
    row->set("IncludeIncoming", flag(m_chkIncomingMess));
    row->set("IncludeOutgoing", flag(m_chkOutgoingMess));
    row->set("IncludeRelay", flag(m_chkRelayedMess));
    row->set("BackupBeforeFilter", flag(m_chkBackupBefore));
    row->set("Remote", flag(m_chkRemote));
    row->set("Local", flag(m_chkFolder));
    row->set("Compress", flag(m_chkCompress));
    // A stored interval with no option shows none and is kept until the
    // administrator picks one.
    if (m_cboInterval->currentIndex() >= 0)
        row->set("Interval", qint64(m_cboInterval->currentIndex()));
    // Written whether or not the remote box is on, so an address survives while its target is
    // switched off.
    row->set("Address", m_edRemote->text());
    row->set("Admin", m_edFolder->text());
}

void ArchivingWnd::slotEnableChanged()
{
    // Two levels decide: the main box opens the groups and the target boxes, and each target's own
    // widgets also need that target's box. With archiving on and the remote box off, the remote
    // box can be clicked but its edit cannot be used. The check marks themselves are left alone.
    const bool enabled = m_chkEnable->isChecked();
    const bool remote = enabled && m_chkRemote->isChecked();
    const bool local = enabled && m_chkFolder->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{m_gbDirectory, m_bgAction, m_chkRemote, m_chkFolder,
                                                       m_bgArchive, m_gbOptions, m_chkBackupBefore})
        w->setEnabled(enabled);
    m_edRemote->setEnabled(remote);
    for (QWidget *w : std::initializer_list<QWidget *>{m_cboInterval, m_lblInterval, m_chkCompress, m_edFolder,
                                                       m_btnSelect, m_lblFolder, m_lblDesc})
        w->setEnabled(local);
    slotChange();
}

bool ArchivingWnd::checkDirectories()
{
    // An empty directory passes here; preApplyChanges refuses it later, and only when archiving is
    // on.
    const QString directory = m_edArchiveDir->text();
    if (directory.isEmpty())
        return true;
    const DBRow *directories = directoriesRow();
    if (!directories)
        return false;
    QString message;
    if (!BackupWnd::checkDirectories(m_directories, directory, tr("Archive directory"), message)) {
        warningMessage(message);
        return false;
    }
    // The store directory itself or a directory above it, by the server's
    // path rules.
    const QByteArray store = directories->text("StoreDir").toUtf8();
    const QByteArray archive = directory.toUtf8();
    // With a store of /srv/mail, both /srv/mail and /srv are refused as archive directory, while
    // /srv/archive passes. The byte arrays are named variables because constData() points into
    // them and must stay valid for the comparison.
    if (vardo::mail::pathpath(store.constData(), archive.constData(), vpbUtServerPathType()) == store.constData()) {
        warningMessage(tr("Archive directory cannot be represented by the parent directory of the store directory."));
        return false;
    }
    // Only a changed directory is compared with the backup directory, so a clash that was already
    // stored does not block the apply of other settings.
    if (directory != m_archiveDir && vpbUtSameServerPath(directory, directories->text("BackupDir"))) {
        warningMessage(tr("Archive directory cannot be same as the backup directory!"));
        return false;
    }
    return true;
}

bool ArchivingWnd::preApplyChanges()
{
    // Runs even with archiving switched off, since fromForm writes the directory in either case.
    // The checks after it matter only for archiving that is on.
    if (!checkDirectories())
        return false;
    if (!m_chkEnable->isChecked())
        return true;
    if (m_edArchiveDir->text().isEmpty()) {
        warningMessage(tr("Though archiving has been enabled, no archive directory has been defined."));
        m_edArchiveDir->setFocus();
        return false;
    }
    // vpbUtWantCorrect gives true when the administrator wants to go back and correct, which stops
    // the apply; otherwise the apply goes on with the setting as it is. Because of the short
    // circuit, the question comes up only when both targets are off.
    if (!m_chkRemote->isChecked() && !m_chkFolder->isChecked()
        && vpbUtWantCorrect(this, tr("<nobr>Though archiving has been enabled, no action has been selected.<br>Choose "
                                     "at least one action, otherwise archiving will not be available.</nobr>")))
        return false;
    if (m_chkRemote->isChecked() && m_edRemote->text().isEmpty()
        && vpbUtWantCorrect(this, tr("You should fill remote address."))) {
        m_edRemote->setFocus();
        return false;
    }
    // Comes last because it has to ask the server, which is pointless while a local check still
    // refuses.
    return BackupScheduleDirDlg::preAcceptDirectory(this, m_edArchiveDir->text(), true, QString(), QString());
}

void ArchivingWnd::slotSelect()
{
    FindUserDlg picker(this, FindUserDlg::FindUsers, m_edFolder, QString(), nullptr);
    picker.initDialog(true);
    picker.exec();
}

void ArchivingWnd::slotBrowse()
{
    DBRow *directories = directoriesRow();
    if (!directories)
        return;
    BackupScheduleDirDlg dialog(this, directories, true, QString(), QString());
    dialog.initDialog(true);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The accepted dialog has already put its path into the row. The edit has to follow, because
    // fromForm later writes the directory from the edit and would otherwise bring the old one
    // back.
    m_edArchiveDir->setText(directories->text("ArchiveDir"));
    setChanges();
}
