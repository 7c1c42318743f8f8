#pragma once

#include "VForm.h"
#include "ui_TStatusFormList.h"

// The generated layout of a status list: the list over the whole page and
// below it Refresh, Add, Edit and Remove (a status list hides the last
// three).
class TStatusFormList : public VForm, public Ui::TStatusFormList
{
    Q_OBJECT

public:
    explicit TStatusFormList(QWidget *parent = nullptr, const char *name = nullptr);

public slots:
    virtual void slotRefresh();
    virtual void slotAutoRefresh(int id);

protected slots:
    virtual void languageChange();
};
