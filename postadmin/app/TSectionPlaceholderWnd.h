#pragma once

#include "VForm.h"
#include "ui_TSectionPlaceholderWnd.h"

// The generated form of the page of a section whose window is not built
// yet (TSectionPlaceholderWnd.ui): one line of text at the top of the page.
class TSectionPlaceholderWnd : public VForm, public Ui::TSectionPlaceholderWnd
{
    Q_OBJECT

public:
    explicit TSectionPlaceholderWnd(QWidget *parent = nullptr, const char *name = nullptr);

protected slots:
    virtual void languageChange();
};
