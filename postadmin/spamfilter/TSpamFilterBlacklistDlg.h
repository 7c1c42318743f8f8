#pragma once

#include "ui_TSpamFilterBlacklistDlg.h"

#include <QDialog>

// The generated layout of an internet blacklist: its DNS suffix and
// description, whether a listed sender is blocked or scored, and whether
// the blacklist's own DNS servers are asked.
class TSpamFilterBlacklistDlg : public QDialog, public Ui::TSpamFilterBlacklistDlg
{
    Q_OBJECT

public:
    explicit TSpamFilterBlacklistDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

public slots:
    // The score option was switched (on: non-zero).
    virtual void slotAddScoreChanged(int on);

protected slots:
    virtual void languageChange();
};
