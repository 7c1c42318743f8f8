#pragma once

#include "ui_TBackupScheduleAdvancedDlg.h"

#include <QDialog>

// The generated layout of the split size of backup files in gigabytes and the rotation count, with OK and Cancel.
class TBackupScheduleAdvancedDlg : public QDialog, public Ui::TBackupScheduleAdvancedDlg
{
    Q_OBJECT

public:
    explicit TBackupScheduleAdvancedDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

protected slots:
    virtual void languageChange();
};
