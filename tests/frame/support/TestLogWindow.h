#pragma once

#include "FWndLog.h"

// The window of one server log, as the log viewer will make it.
class TestLogWindow : public FWndLog
{
    Q_OBJECT

public:
    TestLogWindow(QWidget *parent, const QString &log);

    QString log;
};
