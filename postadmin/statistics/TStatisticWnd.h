#pragma once

#include "VForm.h"
#include "ui_TStatisticWnd.h"

// The generated layout of the statistics page: the report with the arrows
// that move its selected section, and below it Refresh, the mode switch,
// Save As and the line that tells how long the server has been running.
class TStatisticWnd : public VForm, public Ui::TStatisticWnd
{
    Q_OBJECT

public:
    explicit TStatisticWnd(QWidget *parent = nullptr, const char *name = nullptr);

public slots:
    virtual void slotRefresh();
    virtual void slotButtonsEnableChanged();

protected slots:
    virtual void languageChange();
};
