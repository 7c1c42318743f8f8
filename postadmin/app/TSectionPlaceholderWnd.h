#pragma once

#include "VForm.h"

class QLabel;
class QVBoxLayout;

// Layout of the page of a section whose window is not built yet: one line of
// text at the top of the page.
class TSectionPlaceholderWnd : public VForm
{
    Q_OBJECT

public:
    explicit TSectionPlaceholderWnd(QWidget *parent = nullptr, const char *name = nullptr);

    QLabel *m_lblText;

protected:
    QVBoxLayout *TSectionPlaceholderWndLayout;

protected slots:
    virtual void languageChange();
};
