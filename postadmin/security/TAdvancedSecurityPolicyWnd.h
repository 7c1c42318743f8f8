#pragma once

#include "VForm.h"
#include "ui_TAdvancedSecurityPolicyWnd.h"

// The generated layout of the security policy: the policy mode with its
// address-group exceptions, the enabled authentication methods and
// account lockout.
class TAdvancedSecurityPolicyWnd : public VForm, public Ui::TAdvancedSecurityPolicyWnd
{
    Q_OBJECT

public:
    explicit TAdvancedSecurityPolicyWnd(QWidget *parent = nullptr, const char *name = nullptr);

public slots:
    virtual void slotEnableChanged();
    virtual void slotEditAcl();
    virtual void slotUnlock();

protected slots:
    virtual void languageChange();
};
