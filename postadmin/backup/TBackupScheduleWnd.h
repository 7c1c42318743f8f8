#pragma once

#include "VForm.h"
#include "ui_TBackupScheduleWnd.h"

// The generated layout of the backup page: the backup switch, the weekly
// schedule with Add, Edit, Remove and Advanced..., the target directory
// with its network-disk hints and credentials button, the notified address
// and the status of the current or last backup with Start now.
class TBackupScheduleWnd : public VForm, public Ui::TBackupScheduleWnd
{
    Q_OBJECT

public:
    explicit TBackupScheduleWnd(QWidget *parent = nullptr, const char *name = nullptr);

public slots:
    virtual void slotEnableChanged();
    virtual void slotBrowse();
    virtual void slotStart();
    virtual void slotAdvanced();
    virtual void slotSetAuthentication();

protected slots:
    virtual void languageChange();
};
