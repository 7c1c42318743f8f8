#pragma once

// The Remote Administration and Advanced Options sections opened in the
// console on the in-process stand-in server with their sample data, the
// group editor and the boxes answered by the test, and what the server saw.

#include "AdvancedMiscWnd.h"
#include "AdvancedSecurityPolicyWnd.h"
#include "AdvancedStoreDirectoryWnd.h"
#include "AdvancedWnd.h"
#include "GFormDialog.h"
#include "GWndIPGroup.h"
#include "MailWindow.h"
#include "RemoteAdministrationWnd.h"
#include "SectionConsole.h"
#include "VTab.h"
#include "WaitUntil.h"

#include <QDialog>
#include <QStringList>

#include <functional>

class AdvancedConsole : public SectionConsole
{
public:
    AdvancedConsole()
        : SectionConsole({"Administration", "IpAccessList", "Misc", "Security", "Directories"},
                         QStringLiteral("\\b(Administration|IpAccessList|Misc|Security|Directories|"
                                        "get_auth_methods|ResetLockoutTracker)\\b"))
    {
    }

    // The group editor's answer; without one it is closed at once.
    std::function<void(GFormDialog<GWndIPGroup> *)> groupEditor;
    int groupEditors = 0;

    // Remote Administration, filled (or null).
    RemoteAdministrationWnd *openRemote(bool readOnly = false)
    {
        if (!console->open(readOnly))
            return nullptr;
        sim->clearStatements();
        auto *wnd = qobject_cast<RemoteAdministrationWnd *>(console->openSection(10));
        if (!wnd || !waitUntil([wnd] { return wnd->isInitialized(); }))
            return nullptr;
        return wnd;
    }

    // Advanced Options with its first page loaded (unless told not to wait).
    AdvancedWnd *openAdvanced(bool readOnly = false, bool waitForPage = true)
    {
        if (!console->open(readOnly))
            return nullptr;
        sim->clearStatements();
        auto *wnd = qobject_cast<AdvancedWnd *>(console->openSection(12));
        if (!wnd)
            return nullptr;
        if (waitForPage && !waitUntil([wnd] { return wnd->miscPage()->isInitialized(); }))
            return nullptr;
        return wnd;
    }

    // Shows a page and waits for its data.
    static bool show(AdvancedWnd *wnd, int index)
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
