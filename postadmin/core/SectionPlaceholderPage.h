#pragma once

#include "TSectionPlaceholderWnd.h"
#include "VTabPageEx.h"

// A tab page whose own page is not built yet: it loads nothing, applies
// nothing and says so, while keeping its tab title and object name, so that
// go-to actions and the tab order already find it.
class SectionPlaceholderPage : public VTabPageEx<TSectionPlaceholderWnd, 1>
{
    Q_OBJECT

public:
    SectionPlaceholderPage(QWidget *parent, const char *name);

    void loadData(bool clearQueue) override;
    bool applyChanges() override { return true; }
    void resetChanges() override {}
    void setChanges() override {}
    bool toForm() override { return true; }

protected slots:
    void languageChange() override;
};
