#pragma once

#include "VForm.h"
#include "ui_TAdvancedMasterAuthWnd.h"

// The generated layout of the master authentication page: the switch with
// the IP address group it is limited to, and the master password with its
// confirmation.
class TAdvancedMasterAuthWnd : public VForm, public Ui::TAdvancedMasterAuthWnd
{
    Q_OBJECT

public:
    explicit TAdvancedMasterAuthWnd(QWidget *parent = nullptr, const char *name = nullptr);

public slots:
    virtual void slotEditMaster();
    virtual void slotEnableChanged();

protected slots:
    virtual void languageChange();
};
