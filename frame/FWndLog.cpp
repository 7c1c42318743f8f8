#include "FWndLog.h"

FDlgLogSearch *FWndLog::s_logFind = nullptr;

FWndLog::FWndLog(QWidget *parent, const char *name)
    : QWidget(parent)
{
    setObjectName(QLatin1String(name ? name : "FWndLog"));
}

FWndLog::FWndLog(QWidget *parent, const QString &logName)
    : QWidget(parent), m_logName(logName)
{
    setObjectName(QStringLiteral("FWndLog"));
}

FWndLog::~FWndLog() = default;
