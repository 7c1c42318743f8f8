/*
 * Shows a byte count as tenths of a gigabyte and turns the choice back into bytes, together with a
 * rotation limit where the server's version offers one. toDialog remembers the tenths it showed,
 * preAccept checks the fields, and fromDialog writes the size only when the tenths differ from the
 * remembered ones.
 */
#include "BackupScheduleAdvancedDlg.h"

#include "DBRow.h"
#include "VDialogFlags.h"
#include "VpbUtServer.h"

#include <limits>

namespace {

constexpr qint64 backupGigabyte = 1073741824;
constexpr int backupLargestTenths = 20;

} // namespace

BackupScheduleAdvancedDlg::BackupScheduleAdvancedDlg(QWidget *parent, DBTable *settings, DBRow *row)
    : VDialog<TBackupScheduleAdvancedDlg>(parent, settings, row, nullptr, true, vDialogFlags)
{
    if (!rotationShown())
        m_gbRotation->hide();
}

bool BackupScheduleAdvancedDlg::rotationShown() const
{
    return vpbUtIsServerVersionSameOrHigher(QStringLiteral("6.1.1"));
}

int BackupScheduleAdvancedDlg::tenthsOf(qint64 bytes)
{
    // x = bytes * 10 / 1 GB exactly: its floor and the remainder's share.
    const qint64 scaled = bytes * 10;
    qint64 floor = scaled / backupGigabyte;
    qint64 rest = scaled % backupGigabyte;
    // C++ division truncates toward zero, so a negative count leaves a negative remainder. For -1
    // byte the quotient 0 becomes -1 and the remainder 1073741814, which then rounds to 0.
    if (rest < 0) {
        --floor;
        rest += backupGigabyte;
    }
    // 2147483647 bytes give a floor of 19 and a remainder of 1073741814, so they round to 20, the
    // value bytesOf turns back into the same number.
    const qint64 rounded = 2 * rest > backupGigabyte ? floor + 1 : floor;
    if (rounded > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (rounded < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(rounded);
}

qint64 BackupScheduleAdvancedDlg::bytesOf(int tenths)
{
    // 20 tenths would be 2147483648 bytes, one more than a signed 32-bit number holds.
    if (tenths == backupLargestTenths)
        return std::numeric_limits<qint32>::max();
    return qint64(tenths) * backupGigabyte / 10;
}

bool BackupScheduleAdvancedDlg::toDialog()
{
    bool ok = false;
    const qint64 bytes = m_row->text("MaxFileSize").trimmed().toLongLong(&ok);
    m_maxFileSizeShown = tenthsOf(ok ? bytes : 0);
    // Shown as stored, also outside the range.
    m_spnMaxFileSize->setText(m_spnMaxFileSize->mapValueToText(m_maxFileSizeShown));
    m_spnMaxFileSize->updateDisplayEx();
    if (rotationShown()) {
        m_spnRotation->setText(QString::number(m_row->text("RotationLimit").trimmed().toInt()));
        m_spnRotation->updateDisplayEx();
    }
    return true;
}

bool BackupScheduleAdvancedDlg::preAccept()
{
    const QString refusal = tr("Set correct value, please.");
    if (!m_spnMaxFileSize->isValid()) {
        warningMessage(refusal);
        m_spnMaxFileSize->setFocus();
        return false;
    }
    // A hidden rotation field was never filled, so it must not be checked or, in fromDialog,
    // written.
    if (!rotationShown())
        return true;
    if (!m_spnRotation->isValid()) {
        warningMessage(refusal);
        m_spnRotation->setFocus();
        return false;
    }
    return true;
}

void BackupScheduleAdvancedDlg::fromDialog()
{
    const int tenths = m_spnMaxFileSize->textValue();
    // Tenths are coarser than bytes: a stored 100000000 shows as 1, and writing that back would
    // make it 107374182.
    if (tenths != m_maxFileSizeShown)
        m_row->set("MaxFileSize", bytesOf(tenths));
    if (rotationShown())
        m_row->set("RotationLimit", qint64(m_spnRotation->textValue()));
}
