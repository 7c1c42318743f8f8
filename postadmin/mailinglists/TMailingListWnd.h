#pragma once

#include "VForm.h"
#include "ui_TMailingListWnd.h"

// The generated layout of the mailing lists window: the domain combo above
// the list, Add, Edit and Remove below it. It has no search box: the two
// search slots are declared for the list base and stay unconnected.
class TMailingListWnd : public VForm, public Ui::TMailingListWnd
{
    Q_OBJECT

public:
    explicit TMailingListWnd(QWidget *parent = nullptr, const char *name = nullptr);

public slots:
    virtual void slotDomainActivated(const QString &domain);
    virtual void slotSearchChanged();
    virtual void slotSearchExecute();

protected slots:
    virtual void languageChange();
};
