#pragma once

#include "VForm.h"
#include "ui_TFaxAuthorizationWnd.h"

// The generated layout of the fax sending policy: three exclusive choices.
class TFaxAuthorizationWnd : public VForm, public Ui::TFaxAuthorizationWnd
{
    Q_OBJECT

public:
    explicit TFaxAuthorizationWnd(QWidget *parent = nullptr, const char *name = nullptr);

protected slots:
    virtual void languageChange();
};
