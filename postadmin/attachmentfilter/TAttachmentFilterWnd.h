#pragma once

#include "VForm.h"
#include "ui_TAttachmentFilterWnd.h"

// The generated layout of the attachment filter: the options for a
// message whose attachment was blocked above the ordered rule list with
// its Up, Down, Add, Edit and Remove buttons.
class TAttachmentFilterWnd : public VForm, public Ui::TAttachmentFilterWnd
{
    Q_OBJECT

public:
    explicit TAttachmentFilterWnd(QWidget *parent = nullptr, const char *name = nullptr);

public slots:
    // A forward box was switched.
    virtual void slotEnableChanged();

protected slots:
    virtual void languageChange();
};
