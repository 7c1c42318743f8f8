#pragma once

#include "VForm.h"

class QHBoxLayout;
class VTab;

// The generic tabbed layout: one tab container filling the window.
class TVFormTab : public VForm
{
    Q_OBJECT

public:
    explicit TVFormTab(QWidget *parent = nullptr, const char *name = nullptr);

    VTab *m_tab;

protected:
    QHBoxLayout *TVFormTabLayout;

protected slots:
    virtual void languageChange();
};
