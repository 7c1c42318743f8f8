#pragma once

#include "VForm.h"
#include "ui_TAdvancedHttpProxyWnd.h"

// The generated layout of the HTTP proxy page: the switch, the proxy's
// address and port, and its authentication with user name and password.
class TAdvancedHttpProxyWnd : public VForm, public Ui::TAdvancedHttpProxyWnd
{
    Q_OBJECT

public:
    explicit TAdvancedHttpProxyWnd(QWidget *parent = nullptr, const char *name = nullptr);

public slots:
    virtual void slotEnableChanged();

protected slots:
    virtual void languageChange();
};
