#pragma once

// A tabbed section whose pages offer IP address groups, opened in the
// console on the in-process stand-in server: the window W (a VFormTab
// with m_tab) with its first page loaded, its pages shown one by one, and
// the address-group editor answered by the test.

#include "GFormDialog.h"
#include "GWndIPGroup.h"
#include "SectionConsole.h"
#include "VTab.h"
#include "WaitUntil.h"

#include <QDialog>

#include <functional>

template <class W>
class GroupsTabConsole : public SectionConsole
{
public:
    using SectionConsole::SectionConsole;

    // The address-group editor: may drive it; without a handler it is
    // closed at once.
    std::function<void(GFormDialog<GWndIPGroup> *)> groupEditor;
    int groupEditors = 0;

    // The section `id` with its first page loaded (or refused), the
    // statements of the start-up forgotten.
    W *openTabbed(int id, bool readOnly = false, bool waitForPage = true)
    {
        if (!console->open(readOnly))
            return nullptr;
        sim->clearStatements();
        auto *wnd = qobject_cast<W *>(console->openSection(id));
        if (!wnd)
            return nullptr;
        if (waitForPage && !waitUntil([wnd] { return wnd->m_tab->page(0)->isInitialized(); }))
            return nullptr;
        return wnd;
    }

    // Shows a page and waits for its data.
    static bool show(W *wnd, int index)
    {
        wnd->m_tab->setCurrentIndex(index);
        auto *page = wnd->m_tab->page(index);
        return page && waitUntil([page] { return page->isInitialized(); });
    }

protected:
    void forgetAnswers() override
    {
        groupEditor = nullptr;
        groupEditors = 0;
    }

    void answerModal(QDialog *dialog) override
    {
        if (auto *d = dynamic_cast<GFormDialog<GWndIPGroup> *>(dialog)) {
            ++groupEditors;
            if (groupEditor)
                groupEditor(d);
        }
    }
};
