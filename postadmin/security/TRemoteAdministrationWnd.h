#pragma once

#include "VForm.h"
#include "ui_TRemoteAdministrationWnd.h"

// The generated layout of the remote administration page: administration
// and web administration from the network, each optionally limited to one
// IP address group.
class TRemoteAdministrationWnd : public VForm, public Ui::TRemoteAdministrationWnd
{
    Q_OBJECT

public:
    explicit TRemoteAdministrationWnd(QWidget *parent = nullptr, const char *name = nullptr);

public slots:
    virtual void slotEditAG();
    virtual void slotEnableChanged();
    virtual void slotEnableAclChanged();
    virtual void slotEnableAclChangedWeb();
    virtual void slotEnableChangedWeb();

protected slots:
    virtual void languageChange();
};
