#pragma once

#include "VForm.h"
#include "ui_TInternetConnGeneralWnd.h"

class QButtonGroup;

// The generated layout of the Internet connection's general page: online
// or offline, and the dial-up line with its login and the fax warning.
class TInternetConnGeneralWnd : public VForm, public Ui::TInternetConnGeneralWnd
{
    Q_OBJECT

public:
    explicit TInternetConnGeneralWnd(QWidget *parent = nullptr, const char *name = nullptr);

public slots:
    virtual void slotEnableChanged();
    virtual void slotUseRasEnableChanged();

protected slots:
    virtual void languageChange();

protected:
    // Make the mode choices and the login choices exclusive.
    QButtonGroup *m_modeChoice;
    QButtonGroup *m_userChoice;
};
