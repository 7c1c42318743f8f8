/*
 * Moves one schedule row into the form and back. toDialog turns the stored numbers into a list
 * index, a radio button and a clock time, and fromDialog reverses each step into the same columns.
 * Both work on the row given to the constructor, so the caller finds the edits there.
 */
#include "BackupScheduleDlg.h"

#include "DBRow.h"
#include "StoreBackupSchedule.h"
#include "VComboHelpers.h"
#include "VDialogFlags.h"
#include "VpbUtServer.h"

#include <QTime>

namespace {

constexpr int backupDescriptionLength = 127;

} // namespace

BackupScheduleDlg::BackupScheduleDlg(QWidget *parent, DBTable *schedule, DBRow *row)
    : VDialog<TBackupScheduleDlg>(parent, schedule, row, nullptr, true, vDialogFlags)
{
    for (int day = StoreBackupSchedule::Monday; day <= StoreBackupSchedule::Sunday; ++day)
        m_cboDay->addItem(StoreBackupSchedule::textDay(StoreBackupSchedule::Date(day)));
    m_cboDay->setMinimumWidth(gComboWidth(m_cboDay));
    m_edDescription->setMaxLength(backupDescriptionLength);
    // Hidden, not removed: toDialog and fromDialog still pass the text through the field on older
    // servers.
    if (!vpbUtIsServerVersionSameOrHigher(QStringLiteral("6.1.1"))) {
        m_edDescription->hide();
        m_lblDescription->hide();
    }
}

bool BackupScheduleDlg::toDialog()
{
    m_edDescription->setText(m_row->text("Description"));
    m_cboDay->setCurrentIndex(
        StoreBackupSchedule::dayToIndex(StoreBackupSchedule::Date(m_row->text("Date").trimmed().toInt())));
    const int format = m_row->text("Format").trimmed().toInt();
    // Neither radio for an unknown type: the group is made non-exclusive
    // for a moment to clear both.
    m_rbFull->setAutoExclusive(false);
    m_rbDifferential->setAutoExclusive(false);
    m_rbFull->setChecked(format == StoreBackupSchedule::Full);
    m_rbDifferential->setChecked(format == StoreBackupSchedule::Differential);
    m_rbFull->setAutoExclusive(true);
    m_rbDifferential->setAutoExclusive(true);
    // "Time" holds seconds since midnight: 5400 shows as 01:30, and fromDialog counts 01:30 back
    // to 5400.
    m_tedBackup->setTime(QTime(0, 0).addSecs(m_row->text("Time").trimmed().toInt()));
    return true;
}

void BackupScheduleDlg::fromDialog()
{
    m_row->set("Description", m_edDescription->text());
    m_row->set("Date", qint64(StoreBackupSchedule::indexToDay(unsigned(m_cboDay->currentIndex()))));
    // Full is also the fallback: a row whose unknown type left both buttons clear is stored as
    // Full.
    m_row->set("Format", qint64(m_rbDifferential->isChecked() ? StoreBackupSchedule::Differential
                                                               : StoreBackupSchedule::Full));
    m_row->set("Time", qint64(QTime(0, 0).secsTo(m_tedBackup->time())));
}

// Day and time together identify an entry, so the text names both.
QString BackupScheduleDlg::primaryKeyErrorText() const
{
    return tr("Backup schedule with this day and time is already defined.");
}
