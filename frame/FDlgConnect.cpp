/*
 * Fills the lost-connection dialog according to what is known and pending, then stores the login
 * and restarts the connection. Whether a user name was known is read once in the constructor and
 * decides later whether the fields are saved. slotOk empties the list of pending changes before it
 * calls accept, because accept resets the current section when it finds any left.
 */
#include "FDlgConnect.h"

#include "DBConn.h"
#include "DBCtrl.h"
#include "FApplication.h"
#include "FMainWindowEx.h"
#include "FWidgetStatus.h"
#include "FWindow.h"
#include "UtGlobals.h"
#include "UtKontainer.h"
#include "VDialogFlags.h"
#include "VLineEdit.h"
#include "VPushButton.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>

#include <algorithm>

namespace {

// Null when there is no connection object, so callers check the result before using it.
DBCtrl *changeController()
{
    const DBConn *conn = utDB();
    return conn ? conn->ctrl() : nullptr;
}

bool hasPendingChanges()
{
    const DBCtrl *ctrl = changeController();
    return ctrl && !ctrl->isEmpty();
}

} // namespace

FDlgConnect::FDlgConnect(QWidget *parent, FWidgetStatus *userCell, bool showError)
    : VDialog<TFDlgConnect>(parent, "FDlgConnect", true, vDialogFlags),
      m_userCell(userCell)
{
    m_btnReconnect->hide();
    UtKontainer *k = kont();
    const QString host = k->loadString(QLatin1String(utKontHost));
    if (!host.isEmpty()) {
        m_edHost->setText(host);
        m_edHost->setEnabled(false);
    }
    m_hasUser = !k->loadString(QLatin1String(utKontUser)).isEmpty();
    if (m_hasUser) {
        setWindowTitle(tr("Connection failed"));
        const int groupHeight = m_bg->sizeHint().height();
        m_bg->hide();
        // The hidden group's height is taken off the minimum, but not below zero: 180 less 120
        // leaves 60, while 100 less 120 gives 0.
        m_frmTop->setMinimumHeight(std::max(0, m_frmTop->minimumHeight() - groupHeight));
        m_btnOk->setText(tr("Reconnect"));
        if (hasPendingChanges()) {
            // "&&" shows as one ampersand and makes no mnemonic.
            m_btnOk->setText(tr("Apply && Reconnect"));
            m_btnReconnect->show();
        }
        // Done after the group is hidden and the second button shown, so that the size fits what
        // remains.
        resize(minimumSizeHint());
    }
    if (showError) {
        // The reason comes from the connection (and the server): shown as
        // it stands, never as rich text.
        m_lblError->setTextFormat(Qt::PlainText);
        m_lblError->setText(getErrorMessage());
    } else {
        m_lblError->hide();
        m_pxError->hide();
    }
    resizeMinFrame(m_frmTop);
}

FDlgConnect::~FDlgConnect() = default;

QString FDlgConnect::getErrorMessage()
{
    const DBConn *conn = utDB();
    return conn ? conn->errorText() : QString();
}

bool FDlgConnect::toDialog()
{
    const QString user = kont()->loadString(QLatin1String(utKontUser));
    m_edUser->setText(user);
    if (!user.isEmpty())
        m_edPassword->setFocus();
    return true;
}

void FDlgConnect::fromDialog()
{
    // With a known user the fields are hidden; saving them would replace the stored password with
    // whatever the hidden field holds.
    if (!m_hasUser) {
        // Registry values without a settings key: they stay in memory.
        UtKontainer *k = kont();
        k->save(QLatin1String(utKontHost), m_edHost->text());
        k->save(QLatin1String(utKontUser), m_edUser->text());
        k->save(QLatin1String(utKontPassword), m_edPassword->text());
        if (m_userCell)
            m_userCell->setText(m_edUser->text());
    }
    // The main window takes the reconnect if there is one of this type; otherwise the application
    // object does it.
    if (auto *main = qobject_cast<FMainWindowEx *>(utMainWnd()))
        main->reconnectDatabase();
    else if (FApplication *app = utApp())
        app->reconnectDatabase();
}

void FDlgConnect::slotOk()
{
    // The button is shown only if changes were pending at construction. isHidden asks for that
    // explicit state, whether or not the dialog itself is on screen.
    if (!m_btnReconnect->isHidden()) {
        // Every pending statement becomes a held-back one, sent after the login.
        if (DBCtrl *ctrl = changeController()) {
            // The order matters: older held-back statements go first, then the pending ones are
            // taken over, and only then is their list cleared. Clearing it earlier would lose
            // them, and not clearing it would make accept reset the section.
            ctrl->clearUndoCommands();
            ctrl->addUndoCommands(0);
            ctrl->clear();
            ctrl->showUndoSQL();
        }
    }
    accept();
}

void FDlgConnect::accept()
{
    // "Reconnect" while changes are pending drops them.
    if (hasPendingChanges()) {
        if (FWindow *window = utWnd())
            window->slotResetClicked();
    }
    VDialog<TFDlgConnect>::accept();
}
