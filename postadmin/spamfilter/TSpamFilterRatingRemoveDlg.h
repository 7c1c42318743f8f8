#pragma once

#include "ui_TSpamFilterRatingRemoveDlg.h"

#include <QDialog>

// The generated layout of the removal of unused custom rules: a period as
// a number of hours or days, and Remove or Cancel.
class TSpamFilterRatingRemoveDlg : public QDialog, public Ui::TSpamFilterRatingRemoveDlg
{
    Q_OBJECT

public:
    explicit TSpamFilterRatingRemoveDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

protected slots:
    virtual void languageChange();
};
