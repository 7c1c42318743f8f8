/*
 * Makes the main window follow the server connection, and asks about unsent changes before a
 * section switch or a close. State reports enter at slotConnectionStateChanged, which passes them
 * to toConnectState, toDisconnectState or the animations. The navigation tree is enabled once two
 * things have happened, in either order: a Connected report and slotInfoLoaded. Closing passes two
 * checks in turn, first the pending changes, then the statements held back by a lost connection.
 */
#include "FMainWindowEx.h"

#include "DBConn.h"
#include "DBCtrl.h"
#include "FAnimation.h"
#include "FApplication.h"
#include "FDlgConnect.h"
#include "FMainTree.h"
#include "FWidgetStatus.h"
#include "FWindow.h"
#include "TFMainWindow.h"
#include "UtDebugObject.h"
#include "UtDialogs.h"
#include "UtGlobals.h"
#include "UtKontainer.h"
#include "UtUtils.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QMessageBox>

#include <algorithm>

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

DBCtrl *changeController()
{
    const DBConn *conn = utDB();
    return conn ? conn->ctrl() : nullptr;
}

// The connection's last error text, ready for a box's rich text.
QString connectionError()
{
    const DBConn *conn = utDB();
    return conn ? UtDialogs::escape(conn->errorText()) : QString();
}

bool isMessageBox(const QWidget *window)
{
    return qobject_cast<const QMessageBox *>(window) != nullptr;
}

// A visible modal dialog other than a message box.
bool modalDialogShowing()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    // QMessageBox derives from QDialog, so the first cast alone would count message boxes as
    // dialogs.
    return std::any_of(windows.cbegin(), windows.cend(), [](const QWidget *w) {
        return qobject_cast<const QDialog *>(w) && !isMessageBox(w) && w->isVisible()
               && w->windowModality() != Qt::NonModal;
    });
}

// A message box is showing: a visible one, or one the dialog seam answers
// without showing it. A modal dialog run through the seam is shown, so the
// seam's answer alone does not tell the two apart.
bool messageBoxShowing()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    const bool visibleBox = std::any_of(windows.cbegin(), windows.cend(), [](const QWidget *w) {
        return isMessageBox(w) && w->isVisible();
    });
    // For a modal dialog run through the seam, isShowing() is true but so is modalDialogShowing(),
    // which gives false; for an unseen box only isShowing() is true, which gives true.
    return visibleBox || (UtDialogs::isShowing() && !modalDialogShowing());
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

// Yes applies the changes and refuses the switch if callApply fails, No resets the window so the
// edits are dropped before it is left, and Cancel refuses. The connection is tested last because
// it may have gone while the question was open.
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
    // A dialog gets No without a question while disconnected, but a view's question is still
    // asked, so callers must cope with Yes when there is no connection.
    if (dialog && !isConnected())
        return UtDialogs::CodeNo;
    const QString text =
        dialog ? tr("<nobr>You have modified data on this dialog.<br>Do you want to save changes?</nobr>")
               : tr("<nobr>You have modified data on this view.<br>Do you want to save changes?</nobr>");
    const auto button =
        UtDialogs::message(parent, QMessageBox::Warning, caption(), text,
                           QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    // Tested after the box closes, since the connection can drop while it is open. The error is
    // only reported; the user's answer is still returned.
    if (!isConnected())
        UtDialogs::critical(parent, caption(), connectionError());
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
    // Receivers connected directly run before this window changes itself, so they still see the
    // old title and m_connectedState.
    emit signalConnectionStateChanged(state);
    switch (state) {
    case DBConn::Disconnected:
        toDisconnectState();
        break;
    case DBConn::Connecting:
        m_actReconnect->setEnabled(false);
        // The loading animation uses the same labels, so it has to stop before the connecting one
        // starts.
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
    // Shared by the whole process, not kept per window: only the first call returns true, and
    // toDisconnectState then stops after setting the look, so start-up is not handled as a loss.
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
    if (m_dialogOnLoss) {
        // Offered once per loss, also when a box kept it from opening.
        reconnect(true);
        m_dialogOnLoss = false;
    } else if (isReconnecting()) {
        // A failed reconnect attempt is reported here; any other disconnect for which the dialog
        // is not due changes the window without a box.
        UtDialogs::critical(this, caption(), tr("Connection failed: ") + connectionError());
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
    if (isReconnecting()) {
        // Cleared before the section is reloaded, so a Connected report arriving during the reload
        // does not start it a second time.
        setReconnecting(false);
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

// Runs on every Connected report, also after Busy, so the test for a disabled tree keeps the focus
// from being pulled back to it each time. A loss does not reset m_infoLoaded, so after a reconnect
// the connection alone is enough.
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

// Pending changes bring up the dialog; otherwise the stored values are used at once.
void FMainWindowEx::slotReconnect()
{
    reconnect(hasPendingChanges());
}

void FMainWindowEx::reconnect(bool withDialog)
{
    if (isConnected())
        return;
    // A loss while a box is showing is handled no further: the Reconnect
    // command stays for later.
    if (messageBoxShowing())
        return;
    // Message boxes were ruled out first, so this error does not land on top of another box. With
    // a modal dialog open, the connection dialog is not run over it.
    if (modalDialogShowing()) {
        UtDialogs::critical(this, caption(), connectionError());
        return;
    }
    if (withDialog)
        runConnectDialog();
    else
        reconnectDatabase();
}

void FMainWindowEx::runConnectDialog()
{
    FDlgConnect dialog(this, m_cellUser, true);
    dialog.initDialog(true);
    dialog.exec();
}

void FMainWindowEx::reconnectDatabase()
{
    if (FApplication *app = utApp())
        app->reconnectDatabase();
}

// Without an application object the answer is false, so a connect is treated as a first login and
// nothing is reloaded.
bool FMainWindowEx::isReconnecting() const
{
    const FApplication *app = utApp();
    return app && app->isReconnecting();
}

void FMainWindowEx::setReconnecting(bool on)
{
    if (FApplication *app = utApp())
        app->setReconnecting(on);
}

void FMainWindowEx::closeEvent(QCloseEvent *event)
{
    if (hasPendingChanges()) {
        FWindow *window = utWnd();
        switch (messageChangesNotSaved(this, false)) {
        case UtDialogs::CodeYes:
            if (window && !window->callApply()) {
                event->ignore();
                return;
            }
            break;
        case UtDialogs::CodeNo:
            break; // closed without sending them
        default:
            event->ignore();
            return;
        }
    }
    // Held-back statements are listed apart from pending changes, so this runs even when the first
    // question was not needed, and one close may ask twice.
    if (!settleHeldBackStatements()) {
        event->ignore();
        return;
    }
    FMainWindow::closeEvent(event); // saves the geometry and accepts
}

bool FMainWindowEx::settleHeldBackStatements()
{
    DBCtrl *ctrl = changeController();
    if (!ctrl || ctrl->undoCommands().isEmpty())
        return true;
    switch (messageChangesNotSaved(this, false)) {
    case UtDialogs::CodeYes:
        // Can be true here because a view's question is asked even without a connection. The
        // result is false even if the dialog reconnects at once, so the user has to close again.
        if (!isConnected()) {
            // Sent once the connection is back; the close waits for it.
            reconnect(true);
            return false;
        }
        if (ctrl->synApply(true))
            return true;
        // A lost connection is reported by its state change.
        if (!ctrl->isSysError())
            UtDialogs::warning(this, caption(), UtDialogs::escape(ctrl->errorText()));
        return false;
    case UtDialogs::CodeNo:
        UtDebugObject::s_instance->warning("%d held-back statement(s) dropped on close:",
                                           int(ctrl->undoCommands().size()));
        // The statements are shown before the list is emptied, since nothing would be left to show
        // afterwards.
        ctrl->showUndoSQL();
        ctrl->clearUndoCommands();
        return true;
    default:
        return false;
    }
}
