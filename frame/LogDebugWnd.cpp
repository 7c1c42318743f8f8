#include "LogDebugWnd.h"

LogDebugWnd::LogDebugWnd(QWidget *parent, const QString &logName)
    : FWndLog(parent, logName)
{
    setObjectName(QStringLiteral("LogDebugWnd"));
}

LogDebugWnd::~LogDebugWnd() = default;
