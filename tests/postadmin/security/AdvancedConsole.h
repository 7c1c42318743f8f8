#pragma once

// The Remote Administration and Advanced Options sections opened in the
// console on the in-process stand-in server with their sample data, the
// group editor and the boxes answered by the test, and what the server saw.

#include "AdvancedMiscWnd.h"
#include "AdvancedSecurityPolicyWnd.h"
#include "AdvancedStoreDirectoryWnd.h"
#include "AdvancedUpdateWnd.h"
#include "AdvancedWnd.h"
#include "GroupsTabConsole.h"
#include "MailWindow.h"
#include "RemoteAdministrationWnd.h"

#include <QStringList>

class AdvancedConsole : public GroupsTabConsole<AdvancedWnd>
{
public:
    AdvancedConsole()
        : GroupsTabConsole({"Administration", "IpAccessList", "Misc", "Security", "Directories", "HttpProxy", "Cluster",
                            "Update", "Http"},
                           QStringLiteral("\\b(Administration|IpAccessList|Misc|Security|Directories|HttpProxy|Cluster|"
                                          "get_auth_methods|ResetLockoutTracker|Update|UpdateCheck|UpdateInfo|"
                                          "UpdateGetZRWVersion|UpdateGetWYTVersion|Info|Http)\\b"))
    {
    }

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
        return openTabbed(12, readOnly, waitForPage);
    }

    // Advanced Options on the page `index`, loaded, the statements so far
    // forgotten; `wnd` is the section (null on failure).
    template <class Page>
    Page *openOn(int index, AdvancedWnd **wnd, bool readOnly = false)
    {
        *wnd = openAdvanced(readOnly);
        if (!*wnd || !show(*wnd, index))
            return nullptr;
        sim->clearStatements();
        return qobject_cast<Page *>((*wnd)->m_tab->widget(index));
    }
};
