#pragma once

#include "ui_TUserExportDlg.h"

#include <QDialog>

// The generated layout of the publishing dialog: the address-book folder,
// the users or groups with their results, the summary, Publish and Close.
class TUserExportDlg : public QDialog, public Ui::TUserExportDlg
{
    Q_OBJECT

public:
    explicit TUserExportDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

public slots:
    virtual void slotExport();
    virtual void slotBookChanged();

protected slots:
    virtual void languageChange();
};
