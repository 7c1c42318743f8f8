#pragma once

#include "VForm.h"
#include "ui_TInternetConnPriorityWnd.h"

class QButtonGroup;

// The generated layout of the high-priority messages page.
class TInternetConnPriorityWnd : public VForm, public Ui::TInternetConnPriorityWnd
{
    Q_OBJECT

public:
    explicit TInternetConnPriorityWnd(QWidget *parent = nullptr, const char *name = nullptr);

public slots:
    virtual void slotEnableChanged();

protected slots:
    virtual void languageChange();

protected:
    // Makes the two priorities exclusive.
    QButtonGroup *m_priorityChoice;
};
