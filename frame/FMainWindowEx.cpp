#include "FMainWindowEx.h"

#include "FAnimation.h"
#include "FApplication.h"
#include "DBConn.h"
#include "UtGlobals.h"

FMainWindowEx::FMainWindowEx(QWidget *parent, const char *name)
    : FMainWindow(parent, name)
{
}

FMainWindowEx::~FMainWindowEx() = default;

bool FMainWindowEx::canChangeWnd()
{
    const DBConn *conn = utDB();
    return conn && conn->isConnected();
}

void FMainWindowEx::slotConnectionStateChanged(DBConn::StateEnum state)
{
    switch (state) {
    case DBConn::Connecting:
        m_loadingAnimation->stop();
        m_connectingAnimation->start(tr("Connecting..."));
        break;
    case DBConn::Busy:
        m_connectingAnimation->stop();
        setLoadingAnimation(true);
        break;
    case DBConn::Connected:
    case DBConn::Disconnected:
        m_connectingAnimation->stop();
        setLoadingAnimation(false);
        break;
    }
    emit signalConnectionStateChanged(state);
}

void FMainWindowEx::slotReconnect()
{
    if (FApplication *app = utApp())
        app->reconnectDatabase();
}
