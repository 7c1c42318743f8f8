#pragma once

#include "VForm.h"
#include "ui_TSpamFilterSpamwareWnd.h"

// The generated layout of the spam repellent tab: an explanation above the
// delay of the SMTP greeting, the address group it spares and the report
// to the security log.
class TSpamFilterSpamwareWnd : public VForm, public Ui::TSpamFilterSpamwareWnd
{
    Q_OBJECT

public:
    explicit TSpamFilterSpamwareWnd(QWidget *parent = nullptr, const char *name = nullptr);

public slots:
    // The delay or the exemption was switched.
    virtual void slotEnableChanged();
    // The group's Edit button was pressed.
    virtual void slotEditAcl();

protected slots:
    virtual void languageChange();
};
