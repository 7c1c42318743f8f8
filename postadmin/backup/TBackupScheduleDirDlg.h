#pragma once

#include "ui_TBackupScheduleDirDlg.h"

#include <QDialog>

// The generated layout of the server directory browser: drive selector,
// warning line, directory list, path field, OK and Cancel.
class TBackupScheduleDirDlg : public QDialog, public Ui::TBackupScheduleDirDlg
{
    Q_OBJECT

public:
    explicit TBackupScheduleDirDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

public slots:
    virtual void slotDirChanged();
    virtual void slotDiskChanged();
    virtual void slotSelectionChanged();

protected slots:
    virtual void languageChange();
};
