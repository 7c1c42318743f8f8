#pragma once

#include "TBackupScheduleUserDlg.h"
#include "VDialog.h"

class DBRow;

// The account with which a Windows server reaches a backup directory on a
// network disk ("RemoteUser" and "Password" of the "StoreBackup" row): a
// user name in the form domain\username and a password typed twice. The
// stored password is never shown; it is written only when typed anew.
class BackupScheduleUserDlg : public VDialog<TBackupScheduleUserDlg>
{
    Q_OBJECT

public:
    BackupScheduleUserDlg(QWidget *parent, DBRow *row);

public slots:
    void slotPasswordChanged() override;

protected:
    bool toDialog() override;
    void fromDialog() override;
    bool preAccept() override;
};
