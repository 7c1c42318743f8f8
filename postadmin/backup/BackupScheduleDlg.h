#pragma once

#include "TBackupScheduleDlg.h"
#include "VDialog.h"

class DBRow;
class DBTable;

// One entry of the backup schedule: weekday, start time, full or
// differential, and a description (servers from 6.1.1). Two entries may
// not share day and time: OK is refused while they do.
class BackupScheduleDlg : public VDialog<TBackupScheduleDlg>
{
    Q_OBJECT

public:
    BackupScheduleDlg(QWidget *parent, DBTable *schedule, DBRow *row);

protected:
    bool toDialog() override;
    void fromDialog() override;
    QString primaryKeyErrorText() const override;
};
