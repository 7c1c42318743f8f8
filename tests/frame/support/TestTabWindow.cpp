/*
 * Fills the tab container with two pages that need no data, using one string as both page name and
 * tab title. preSelectTab() hands this window to the go-to object's finish(), provided that an
 * instance exists at that time.
 */
#include "TestTabWindow.h"

#include "FGotoWindow.h"
#include "VTab.h"
#include "VTabPageEx.h"

namespace {

// A page without server data.
class PlainPage : public VForm
{
public:
    PlainPage(QWidget *parent, const char *name)
        : VForm(parent, name)
    {
    }
    void loadData(bool) override { dataLoaded(); }
    bool applyChanges() override { return true; }
    void resetChanges() override {}
    void setChanges() override {}
    bool toForm() override { return true; }
};

using Page = VTabPageEx<PlainPage, 0>;

} // namespace

TestTabWindow::TestTabWindow(QWidget *parent)
    : VFormTab<TVFormTab>(parent, "TestTabWindow")
{
    for (const char *name : {"m_pgGeneral", "m_pgUpdateChecker"}) {
        auto *page = new Page(this, name);
        pages << page;
        m_tab->addTab(page, QLatin1String(name));
    }
}

void TestTabWindow::preSelectTab()
{
    if (FGotoWindow::s_instance)
        FGotoWindow::s_instance->finish(this);
}
