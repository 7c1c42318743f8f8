#pragma once

#include "VForm.h"
#include "ui_TSmtpServerRelayWnd.h"

class QButtonGroup;

// The generated layout of the relay control page: the restricted choice
// with its group, authentication and POP3-before-SMTP options, and open
// relay with its warning.
class TSmtpServerRelayWnd : public VForm, public Ui::TSmtpServerRelayWnd
{
    Q_OBJECT

public:
    explicit TSmtpServerRelayWnd(QWidget *parent = nullptr, const char *name = nullptr);

public slots:
    virtual void slotEnableChanged();
    virtual void slotEditAG();
    virtual void slotEnableAclChanged();

protected slots:
    virtual void languageChange();

protected:
    // Makes the two choices exclusive.
    QButtonGroup *m_relayChoice;
};
