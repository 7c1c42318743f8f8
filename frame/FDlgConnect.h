#pragma once

#include "TFDlgConnect.h"
#include "VDialog.h"

#include <QString>

class FWidgetStatus;

// The lost-connection dialog, in one of three faces:
//  - no user name known (a start without hand-over): "Reconnect" with the
//    host, user name and password fields, OK and Cancel; OK stores the
//    values (in memory only) and connects with them;
//  - a user name known, nothing pending: "Connection failed" with the
//    reason, Reconnect (the OK button) and Cancel;
//  - a user name known, changes pending: as before, the OK button reading
//    "Apply & Reconnect" (keeps the changes and sends them after the login)
//    and a second Reconnect button (drops them).
// Cancel leaves the connection down.
class FDlgConnect : public VDialog<TFDlgConnect>
{
    Q_OBJECT

public:
    FDlgConnect(QWidget *parent, FWidgetStatus *userCell, bool showError);
    ~FDlgConnect() override;

    // The connection's last error text.
    static QString getErrorMessage();

    bool hasUser() const { return m_hasUser; }

public slots:
    // The OK button: with changes pending, keeps them as statements to be
    // sent after the login; then accept().
    void slotOk() override;
    // The Reconnect button and the end of slotOk(): changes still pending
    // are dropped (the current section is reset); then the dialog closes
    // and the connection restarts.
    void accept() override;

protected:
    bool toDialog() override;
    void fromDialog() override;

private:
    bool m_hasUser = false;
    FWidgetStatus *m_userCell = nullptr;
};
