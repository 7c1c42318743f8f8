#pragma once

#include "VForm.h"
#include "ui_TSslCertificatesWnd.h"

// The generated layout of the SSL certificates list: the list, and the
// buttons New, Show, Import, Export and Remove, with Set as active at the
// right end of the row.
class TSslCertificatesWnd : public VForm, public Ui::TSslCertificatesWnd
{
    Q_OBJECT

public:
    explicit TSslCertificatesWnd(QWidget *parent = nullptr, const char *name = nullptr);

public slots:
    virtual void slotSetActive();

protected slots:
    virtual void languageChange();
};
