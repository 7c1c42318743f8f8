#pragma once

#include "VForm.h"
#include "ui_TAdvancedMiscWnd.h"

// The generated layout of the miscellaneous advanced options: four switches.
class TAdvancedMiscWnd : public VForm, public Ui::TAdvancedMiscWnd
{
    Q_OBJECT

public:
    explicit TAdvancedMiscWnd(QWidget *parent = nullptr, const char *name = nullptr);

public slots:
    virtual void slotSelect();

protected slots:
    virtual void languageChange();
};
