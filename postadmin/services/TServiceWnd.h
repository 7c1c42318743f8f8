#pragma once

#include "VForm.h"
#include "ui_TServiceWnd.h"

// The generated layout of the services window: the list of services and
// Start, Stop and Edit in one row below it.
class TServiceWnd : public VForm, public Ui::TServiceWnd
{
    Q_OBJECT

public:
    explicit TServiceWnd(QWidget *parent = nullptr, const char *name = nullptr);

public slots:
    virtual void slotStart();
    virtual void slotStop();
    virtual void slotRestart();
    virtual void slotEdit();
    virtual void slotSelectionChanged();

protected slots:
    virtual void languageChange();
};
