#pragma once

#include "VForm.h"
#include "ui_TAliasWnd.h"

// The generated layout of the aliases window: the domain combo above the
// alias list, and Add, Edit, Remove and Check address in one row below it.
class TAliasWnd : public VForm, public Ui::TAliasWnd
{
    Q_OBJECT

public:
    explicit TAliasWnd(QWidget *parent = nullptr, const char *name = nullptr);

public slots:
    virtual void slotDomainActivated(const QString &domain);
    virtual void slotCheck();

protected slots:
    virtual void languageChange();
};
