#pragma once

#include "VForm.h"
#include "ui_TSmtpServerSecurityWnd.h"

// The generated layout of the security options page: the per-address
// limits with their exempt group, and the session limits.
class TSmtpServerSecurityWnd : public VForm, public Ui::TSmtpServerSecurityWnd
{
    Q_OBJECT

public:
    explicit TSmtpServerSecurityWnd(QWidget *parent = nullptr, const char *name = nullptr);

public slots:
    virtual void slotEnableChanged();
    virtual void slotEditAG();
    virtual void slotMessageSizeUnitsChanged();
    virtual void slotEnableAclChanged();

protected slots:
    virtual void languageChange();
};
