#include "FWndLog.h"

FDlgLogSearch *FWndLog::s_logFind = nullptr;

FWndLog::FWndLog(QWidget *parent, const char *name)
    : QWidget(parent)
{
    setObjectName(QLatin1String(name ? name : "FWndLog"));
}

FWndLog::~FWndLog() = default;
