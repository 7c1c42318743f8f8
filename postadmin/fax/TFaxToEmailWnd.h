#pragma once

#include "VForm.h"
#include "ui_TFaxToEmailWnd.h"

// The generated layout of the fax-to-mail template: the envelope sender,
// the subject, the body and the legend of the placeholders.
class TFaxToEmailWnd : public VForm, public Ui::TFaxToEmailWnd
{
    Q_OBJECT

public:
    explicit TFaxToEmailWnd(QWidget *parent = nullptr, const char *name = nullptr);

protected slots:
    virtual void languageChange();
};
