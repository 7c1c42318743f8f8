#pragma once

#include "VForm.h"
#include "ui_TEtrnOptionsWnd.h"

// The generated layout of the ETRN options page: the reply time-out.
class TEtrnOptionsWnd : public VForm, public Ui::TEtrnOptionsWnd
{
    Q_OBJECT

public:
    explicit TEtrnOptionsWnd(QWidget *parent = nullptr, const char *name = nullptr);

protected slots:
    virtual void languageChange();
};
