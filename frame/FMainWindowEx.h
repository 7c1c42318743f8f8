#pragma once

#include "FMainWindow.h"

// The main window as the application creates it: it follows the state of the
// server connection.
class FMainWindowEx : public FMainWindow
{
    Q_OBJECT

public:
    explicit FMainWindowEx(QWidget *parent = nullptr, const char *name = nullptr);
    ~FMainWindowEx() override;

    // Whether the central window may switch to another section: asks about
    // pending changes first; never without a connection.
    virtual bool canChangeWnd();

    // Asks whether modified data are to be saved: UtDialogs::CodeYes, CodeNo
    // or CodeCancel. A dialog's question answers No while not connected.
    static int messageChangesNotSaved(QWidget *parent, bool dialog);

    // Restarts the connection: through the lost-connection dialog, or at once
    // with the stored values.
    virtual void reconnect(bool withDialog);
    // The disconnected look; true on the first call of the process.
    bool initDisconnectState();
    void toDisconnectState();
    void toConnectState();
    void enableTree();

    bool dialogOnLoss() const { return m_dialogOnLoss; }

    // The application's connection restart (FApplication::reconnectDatabase)
    // and its flag, through which the lost-connection dialog and the state
    // reactions reach it. Overridden where no application object is made.
    virtual void reconnectDatabase();
    virtual bool isReconnecting() const;
    virtual void setReconnecting(bool on);

public slots:
    // The data-state cell: the connecting animation with "Connecting..."
    // while connecting, the loading animation while busy, "Ready" or "Not
    // Connected" otherwise; then signalConnectionStateChanged.
    virtual void slotConnectionStateChanged(DBConn::StateEnum state);
    void slotReconnect() override;
    void slotInfoLoaded();

protected:
    // Asks about pending and held-back changes first; a close is refused
    // while they are neither sent nor given up.
    void closeEvent(QCloseEvent *event) override;

    // Builds and runs the lost-connection dialog.
    virtual void runConnectDialog();

    // Statements a lost connection held back: on close they are sent, kept
    // for the next login, or dropped (and logged). False refuses the close.
    bool settleHeldBackStatements();

    bool m_dialogOnLoss = true;
    bool m_infoLoaded = false;
    // The last state report was Connected (or Busy after it).
    bool m_connectedState = false;
};
