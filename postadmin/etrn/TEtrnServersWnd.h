#pragma once

#include "VForm.h"
#include "ui_TEtrnServersWnd.h"

// The generated layout of the ETRN server list: the list, Add, Edit and
// Remove, and the download command at the right end of the button row.
class TEtrnServersWnd : public VForm, public Ui::TEtrnServersWnd
{
    Q_OBJECT

public:
    explicit TEtrnServersWnd(QWidget *parent = nullptr, const char *name = nullptr);

public slots:
    virtual void slotDownloadEtrn();

protected slots:
    virtual void languageChange();
};
