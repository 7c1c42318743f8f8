#pragma once

#include "ui_TServiceRestartDlg.h"

#include <QDialog>

// The generated layout of the restart offer: the note, the services and
// Restart and Cancel.
class TServiceRestartDlg : public QDialog, public Ui::TServiceRestartDlg
{
    Q_OBJECT

public:
    explicit TServiceRestartDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

protected slots:
    virtual void languageChange();
};
