#pragma once

#include "VForm.h"
#include "ui_TSpamFilterCallerIDWnd.h"

class QButtonGroup;

// The generated layout of the Caller ID tab: the check on or off, what
// happens to a message that fails it, and the address group exempt from it.
class TSpamFilterCallerIDWnd : public VForm, public Ui::TSpamFilterCallerIDWnd
{
    Q_OBJECT

public:
    explicit TSpamFilterCallerIDWnd(QWidget *parent = nullptr, const char *name = nullptr);

    // The three options exclude each other.
    QButtonGroup *m_bgMode;

public slots:
    virtual void slotEnableChanged();
    virtual void slotEnableAclChanged();
    virtual void slotEditAcl();
    virtual void slotActionChanged();
    // The policy link was clicked.
    virtual void slotLinkClicked();

protected slots:
    virtual void languageChange();
};
