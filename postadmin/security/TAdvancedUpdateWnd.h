#pragma once

#include "VForm.h"
#include "ui_TAdvancedUpdateWnd.h"

// The generated layout of the update checker page: the server's own check
// with its beta switch and the age of the last check, the new-version line
// with its two links, and the add-on versions offered to clients.
class TAdvancedUpdateWnd : public VForm, public Ui::TAdvancedUpdateWnd
{
    Q_OBJECT

public:
    explicit TAdvancedUpdateWnd(QWidget *parent = nullptr, const char *name = nullptr);

public slots:
    virtual void slotCheckNow();
    virtual void slotEnableChanged();
    virtual void slotLinkClicked(const QString &url);

protected slots:
    virtual void languageChange();
};
