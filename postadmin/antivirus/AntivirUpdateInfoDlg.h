#pragma once

#include "TAntivirUpdateInfoDlg.h"
#include "VDialog.h"

#include <QTimer>

#include <memory>

class DBTable;

// How the server's update of the integrated engine proceeds: polls
// "Antivir"."UpdateProgress" once a second and shows its state letter as a
// text and, while downloading, as a bar. The section reads state() after
// the dialog closed.
class AntivirUpdateInfoDlg : public VDialog<TAntivirUpdateInfoDlg>
{
    Q_OBJECT

public:
    enum State { Nothing = 0, Checking = 1, Downloading = 2, Finished = 3, UpToDate = 4, Failed = 5 };

    explicit AntivirUpdateInfoDlg(QWidget *parent);
    ~AntivirUpdateInfoDlg() override;

    int state() const { return m_state; }
    // Whether the next poll is scheduled.
    bool isPolling() const { return m_timer.isActive(); }

public slots:
    // One poll.
    void slotUpdating();

private:
    std::unique_ptr<DBTable> m_table;
    int m_state = Nothing;
    QTimer m_timer;
};
