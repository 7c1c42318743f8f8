#pragma once

#include "ui_TBackupScheduleUserDlg.h"

#include <QDialog>

// The generated layout of the network-disk account of the backup target:
// user name, password and its confirmation, OK and Cancel.
class TBackupScheduleUserDlg : public QDialog, public Ui::TBackupScheduleUserDlg
{
    Q_OBJECT

public:
    explicit TBackupScheduleUserDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

public slots:
    virtual void slotPasswordChanged();

protected slots:
    virtual void languageChange();
};
