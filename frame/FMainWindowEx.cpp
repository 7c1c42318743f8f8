#include "FMainWindowEx.h"

#include "DBConn.h"
#include "DBCtrl.h"
#include "FAnimation.h"
#include "FApplication.h"
#include "FMainTree.h"
#include "FWidgetStatus.h"
#include "FWindow.h"
#include "TFMainWindow.h"
#include "UtDialogs.h"
#include "UtGlobals.h"
#include "UtKontainer.h"
#include "UtUtils.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>

namespace {

bool hasPendingChanges()
{
    const DBConn *conn = utDB();
    return conn && !conn->ctrl()->isEmpty();
}

bool isConnected()
{
    const DBConn *conn = utDB();
    return conn && conn->isConnected();
}

QString caption()
{
    return kont()->loadString(QLatin1String(utKontCaption));
}

QString hostAndPort()
{
    return kont()->loadString(QLatin1String(utKontHost)) + QLatin1Char(':')
           + QString::number(kont()->loadInt(QLatin1String(utKontPort)));
}

} // namespace

FMainWindowEx::FMainWindowEx(QWidget *parent, const char *name)
    : FMainWindow(parent, name)
{
}

FMainWindowEx::~FMainWindowEx() = default;

bool FMainWindowEx::canChangeWnd()
{
    if (hasPendingChanges()) {
        FWindow *window = utWnd();
        switch (messageChangesNotSaved(this, false)) {
        case UtDialogs::CodeYes:
            if (window && !window->callApply())
                return false;
            break;
        case UtDialogs::CodeNo:
            if (window)
                window->slotResetClicked();
            break;
        default:
            return false;
        }
    }
    return isConnected();
}

int FMainWindowEx::messageChangesNotSaved(QWidget *parent, bool dialog)
{
    if (dialog && !isConnected())
        return UtDialogs::CodeNo;
    const QString text =
        dialog ? tr("<nobr>You have modified data on this dialog.<br>Do you want to save changes?</nobr>")
               : tr("<nobr>You have modified data on this view.<br>Do you want to save changes?</nobr>");
    const auto button =
        UtDialogs::message(parent, QMessageBox::Warning, caption(), text,
                           QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (!isConnected()) {
        const DBConn *conn = utDB();
        UtDialogs::critical(parent, caption(), conn ? conn->errorText() : QString());
    }
    switch (button) {
    case QMessageBox::Yes: return UtDialogs::CodeYes;
    case QMessageBox::No: return UtDialogs::CodeNo;
    default: return UtDialogs::CodeCancel;
    }
}

void FMainWindowEx::slotConnectionStateChanged(DBConn::StateEnum state)
{
    if (state != DBConn::Connecting)
        m_connectingAnimation->stop();
    emit signalConnectionStateChanged(state);
    switch (state) {
    case DBConn::Disconnected:
        toDisconnectState();
        break;
    case DBConn::Connecting:
        m_actReconnect->setEnabled(false);
        m_loadingAnimation->stop();
        m_connectingAnimation->start(tr("Connecting..."));
        break;
    case DBConn::Connected:
        toConnectState();
        break;
    case DBConn::Busy:
        setLoadingAnimation(true);
        break;
    }
}

bool FMainWindowEx::initDisconnectState()
{
    static bool first = true;
    m_connectedState = false;
    setWindowTitle(tr("Not connected - ") + caption());
    m_cellConnection->setPixmap(pxConnNo());
    m_cellConnection->setText(hostAndPort());
    if (FWindow *window = utWnd()) {
        if (FMainTree *tree = window->mainTree())
            tree->setEnabled(false);
        window->setWidgetBottomEnabled(false);
        if (QWidget *current = window->currentWnd(); current && current->isEnabled())
            current->setEnabled(false);
    }
    const bool wasFirst = first;
    first = false;
    return wasFirst;
}

void FMainWindowEx::toDisconnectState()
{
    if (initDisconnectState())
        return;
    setLoadingAnimation(false);
    FApplication *app = utApp();
    if (m_dialogOnLoss) {
        reconnect(true);
        m_dialogOnLoss = false;
    } else if (app && app->isReconnecting()) {
        const DBConn *conn = utDB();
        UtDialogs::critical(this, caption(),
                            tr("Connection failed: ") + (conn ? conn->errorText() : QString()));
    }
    m_actReconnect->setEnabled(true);
    clearViewMenu();
}

void FMainWindowEx::toConnectState()
{
    setWindowTitle(tr("%1 - %2").arg(kont()->loadString(QLatin1String(utKontHost)), caption()));
    m_cellConnection->setPixmap(pxConnYes());
    m_cellConnection->setText(hostAndPort());
    setStatusUserRights(false);
    m_connectedState = true;
    FWindow *window = utWnd();
    if (window)
        window->setWidgetBottomEnabled(true);
    FApplication *app = utApp();
    if (app && app->isReconnecting()) {
        app->setReconnecting(false);
        if (window) {
            window->initAdmin();
            window->reconnectCurrentWnd();
        }
    }
    enableTree();
    m_dialogOnLoss = true;
    setLoadingAnimation(false);
    m_actReconnect->setEnabled(false);
}

void FMainWindowEx::enableTree()
{
    FWindow *window = utWnd();
    FMainTree *tree = window ? window->mainTree() : nullptr;
    // Whichever of the two comes last enables the tree.
    if (tree && !tree->isEnabled() && m_infoLoaded && m_connectedState) {
        tree->setEnabled(true);
        tree->setFocus();
    }
}

void FMainWindowEx::slotInfoLoaded()
{
    m_infoLoaded = true;
    enableTree();
}

void FMainWindowEx::slotReconnect()
{
    reconnect(hasPendingChanges());
}

void FMainWindowEx::reconnect(bool withDialog)
{
    if (isConnected())
        return;
    // A loss while a box is showing is handled no further.
    if (UtDialogs::isShowing())
        return;
    if (utIsModalDialogOpen()) {
        const DBConn *conn = utDB();
        UtDialogs::critical(this, caption(), conn ? conn->errorText() : QString());
        return;
    }
    if (withDialog)
        runConnectDialog();
    else if (FApplication *app = utApp())
        app->reconnectDatabase();
}

void FMainWindowEx::runConnectDialog()
{
}
