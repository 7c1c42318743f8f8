#pragma once

#include "FWndLog.h"

// The window of the server's "debug" log: a log window whose "Edit" menu
// has, with the write right, the entry of the debug-message categories.
class LogDebugWnd : public FWndLog
{
    Q_OBJECT

public:
    LogDebugWnd(QWidget *parent, const QString &logName);
    ~LogDebugWnd() override;

public slots:
    void slotMessages();
};
