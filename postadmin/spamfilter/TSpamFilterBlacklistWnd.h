#pragma once

#include "VForm.h"
#include "ui_TSpamFilterBlacklistWnd.h"

class QButtonGroup;

// The generated layout of the blacklists tab: the custom whitelist and
// blacklist address groups, the action on blacklisted senders, and the
// list of internet blacklists with its Add, Edit and Remove buttons.
class TSpamFilterBlacklistWnd : public VForm, public Ui::TSpamFilterBlacklistWnd
{
    Q_OBJECT

public:
    explicit TSpamFilterBlacklistWnd(QWidget *parent = nullptr, const char *name = nullptr);

    // The two actions exclude each other.
    QButtonGroup *m_bgAction;

public slots:
    virtual void slotEditAGBlack();
    virtual void slotEditAGWhite();
    // The blacklist group or the score option was changed.
    virtual void slotCurrentBlacklistEnableChanged();

protected slots:
    virtual void languageChange();
};
