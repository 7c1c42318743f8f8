#pragma once

#include "VForm.h"
#include "ui_TAntivirWnd.h"

// The generated layout of the antivirus page: the engine choice with its
// warning line, the integrated engine's update and versions, and what
// happens to infected and unscannable messages.
class TAntivirWnd : public VForm, public Ui::TAntivirWnd
{
    Q_OBJECT

public:
    explicit TAntivirWnd(QWidget *parent = nullptr, const char *name = nullptr);

public slots:
    virtual void slotEnableChanged();
    virtual void slotUpdateNow();
    virtual void slotOptions();

protected slots:
    virtual void languageChange();
};
