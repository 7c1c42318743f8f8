#pragma once

#include "ui_TAntivirUpdateInfoDlg.h"

#include <QDialog>

// The generated layout of the update progress: the state text, the
// download bar and OK.
class TAntivirUpdateInfoDlg : public QDialog, public Ui::TAntivirUpdateInfoDlg
{
    Q_OBJECT

public:
    explicit TAntivirUpdateInfoDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

protected slots:
    virtual void languageChange();
};
