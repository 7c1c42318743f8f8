#pragma once

#include "ui_TUserRestoreMsgsResultDlg.h"

#include <QDialog>

// The generated layout of the recovery results: the list of users above
// Close.
class TUserRestoreMsgsResultDlg : public QDialog, public Ui::TUserRestoreMsgsResultDlg
{
    Q_OBJECT

public:
    explicit TUserRestoreMsgsResultDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

protected slots:
    virtual void languageChange();
};
