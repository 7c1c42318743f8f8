#pragma once

#include "TBackupScheduleAdvancedDlg.h"
#include "VDialog.h"

class DBRow;
class DBTable;

// The split size of backup files (0.1 to 2.0 GB) and, for servers from
// 6.1.1, how many complete backups the server keeps, in the "StoreBackup"
// row. An unchanged size keeps its stored byte value.
class BackupScheduleAdvancedDlg : public VDialog<TBackupScheduleAdvancedDlg>
{
    Q_OBJECT

public:
    BackupScheduleAdvancedDlg(QWidget *parent, DBTable *settings, DBRow *row);

    // Tenths of a gigabyte for a byte count, the half rounded down, and
    // back (2.0 GB is the largest 32-bit value).
    static int tenthsOf(qint64 bytes);
    static qint64 bytesOf(int tenths);

protected:
    bool toDialog() override;
    void fromDialog() override;
    bool preAccept() override;

private:
    bool rotationShown() const;

    int m_maxFileSizeShown = 0;
};
