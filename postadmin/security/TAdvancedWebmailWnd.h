#pragma once

#include "VForm.h"
#include "ui_TAdvancedWebmailWnd.h"

// The generated layout of the web-mail page: the message size limit with
// its restart note, the session security, and the custom logo.
class TAdvancedWebmailWnd : public VForm, public Ui::TAdvancedWebmailWnd
{
    Q_OBJECT

public:
    explicit TAdvancedWebmailWnd(QWidget *parent = nullptr, const char *name = nullptr);

public slots:
    virtual void slotSelect();
    virtual void slotCustomLogoClicked();
    virtual void slotExpireTimeoutUnitsChanged();

protected slots:
    virtual void languageChange();
};
