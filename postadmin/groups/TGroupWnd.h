#pragma once

#include "VForm.h"
#include "ui_TGroupWnd.h"

// The generated layout of the groups window: the domain combo and the
// search box above the group list, Add, Edit, Remove and Publish below it.
class TGroupWnd : public VForm, public Ui::TGroupWnd
{
    Q_OBJECT

public:
    explicit TGroupWnd(QWidget *parent = nullptr, const char *name = nullptr);

public slots:
    virtual void slotDomainActivated(const QString &domain);
    virtual void slotSearchChanged();
    virtual void slotSearchExecute();
    virtual void slotExport();

protected slots:
    virtual void languageChange();
};
