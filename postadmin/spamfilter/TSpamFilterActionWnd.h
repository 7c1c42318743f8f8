#pragma once

#include "VForm.h"
#include "ui_TSpamFilterActionWnd.h"

class QButtonGroup;

// The generated layout of the action tab: the threshold and what happens
// to a message that reaches it (mark, discard or return, and forwarding),
// then what happens to a message a custom rule rejected.
class TSpamFilterActionWnd : public VForm, public Ui::TSpamFilterActionWnd
{
    Q_OBJECT

public:
    explicit TSpamFilterActionWnd(QWidget *parent = nullptr, const char *name = nullptr);

    // The options of each group exclude each other.
    QButtonGroup *m_bgAction;
    QButtonGroup *m_bgDeny;

public slots:
    // The marking option or a forward box was switched.
    virtual void slotEnableChanged();

protected slots:
    virtual void languageChange();
};
