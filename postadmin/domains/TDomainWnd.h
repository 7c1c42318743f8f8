#pragma once

#include "VForm.h"
#include "ui_TDomainWnd.h"

// The generated layout of the domains window: the server's Internet host
// name above the domain list, and Add, Edit, Remove, Advanced and Set as
// primary in one row below it.
class TDomainWnd : public VForm, public Ui::TDomainWnd
{
    Q_OBJECT

public:
    explicit TDomainWnd(QWidget *parent = nullptr, const char *name = nullptr);

public slots:
    virtual void slotSetAsPrimary();
    virtual void slotAdvanced();

protected slots:
    virtual void languageChange();
};
