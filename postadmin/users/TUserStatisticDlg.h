#pragma once

#include "ui_TUserStatisticDlg.h"

#include <QDialog>

// The generated layout of the user statistics: the list above Export and
// Close.
class TUserStatisticDlg : public QDialog, public Ui::TUserStatisticDlg
{
    Q_OBJECT

public:
    explicit TUserStatisticDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

protected slots:
    virtual void languageChange();
};
