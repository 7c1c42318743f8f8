#pragma once

#include "ui_TSpamFilterRatingDlg.h"

#include <QDialog>

// The generated layout of a custom spam rule: its description, the header
// and condition it tests with what it looks for, and whether a matching
// message is accepted, rejected or has its spam score changed.
class TSpamFilterRatingDlg : public QDialog, public Ui::TSpamFilterRatingDlg
{
    Q_OBJECT

public:
    explicit TSpamFilterRatingDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

public slots:
    // The condition `type` was chosen.
    virtual void slotTypeChanged(int type);
    // The score option was switched (on: non-zero).
    virtual void slotAddScoreChanged(int on);

protected slots:
    virtual void languageChange();
};
