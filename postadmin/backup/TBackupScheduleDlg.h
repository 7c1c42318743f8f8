#pragma once

#include "ui_TBackupScheduleDlg.h"

#include <QDialog>

// The generated layout of one schedule entry: description, weekday, start time and backup type, with OK and Cancel.
class TBackupScheduleDlg : public QDialog, public Ui::TBackupScheduleDlg
{
    Q_OBJECT

public:
    explicit TBackupScheduleDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

protected slots:
    virtual void languageChange();
};
