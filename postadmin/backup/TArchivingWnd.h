#pragma once

#include "VForm.h"
#include "ui_TArchivingWnd.h"

// The generated layout of the archiving page: the archiving switch, the
// archive directory with its restart notice, the actions (remote address,
// local folders with their interval and compression), the kinds of
// messages archived and the antivirus option.
class TArchivingWnd : public VForm, public Ui::TArchivingWnd
{
    Q_OBJECT

public:
    explicit TArchivingWnd(QWidget *parent = nullptr, const char *name = nullptr);

public slots:
    virtual void slotSelect();
    virtual void slotEnableChanged();
    virtual void slotBrowse();

protected slots:
    virtual void languageChange();
};
