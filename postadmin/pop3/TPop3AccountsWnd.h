#pragma once

#include "VForm.h"
#include "ui_TPop3AccountsWnd.h"

// The generated layout of the POP3 accounts page: the list, Add, Edit and
// Remove, and the download command at the right end of the button row.
class TPop3AccountsWnd : public VForm, public Ui::TPop3AccountsWnd
{
    Q_OBJECT

public:
    explicit TPop3AccountsWnd(QWidget *parent = nullptr, const char *name = nullptr);

public slots:
    virtual void slotDownloadPop3();

protected slots:
    virtual void languageChange();
};
