#pragma once

#include "VForm.h"
#include "ui_TSpamFilterSPFWnd.h"

class QButtonGroup;

// The generated layout of the SPF tab: the check on or off, what
// happens to a message that fails it, and the address group exempt from it.
class TSpamFilterSPFWnd : public VForm, public Ui::TSpamFilterSPFWnd
{
    Q_OBJECT

public:
    explicit TSpamFilterSPFWnd(QWidget *parent = nullptr, const char *name = nullptr);

    // The three options exclude each other.
    QButtonGroup *m_bgMode;

public slots:
    virtual void slotEnableChanged();
    virtual void slotEnableAclChanged();
    virtual void slotEditAcl();
    virtual void slotActionChanged();

protected slots:
    virtual void languageChange();
};
