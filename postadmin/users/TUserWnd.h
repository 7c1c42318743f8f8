#pragma once

#include "VForm.h"
#include "ui_TUserWnd.h"

// The generated layout of the users window: the domain combo and the
// search box above the user list, and Add, Edit, Remove, Recover,
// Statistics, Import and Publish in one row below it.
class TUserWnd : public VForm, public Ui::TUserWnd
{
    Q_OBJECT

public:
    explicit TUserWnd(QWidget *parent = nullptr, const char *name = nullptr);

public slots:
    virtual void slotDomainActivated(const QString &domain);
    virtual void slotSearchChanged();
    virtual void slotSearchExecute();
    virtual void slotRecover();
    virtual void slotStats();
    virtual void slotImport();
    virtual void slotExport();

protected slots:
    virtual void languageChange();
};
