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

    // Whether the central window may switch to another section: never
    // without a connection.
    virtual bool canChangeWnd();

public slots:
    // The data-state cell: the connecting animation with "Connecting..."
    // while connecting, the loading animation while busy, "Ready" or "Not
    // Connected" otherwise; then signalConnectionStateChanged.
    virtual void slotConnectionStateChanged(DBConn::StateEnum state);
    void slotReconnect() override;
};
