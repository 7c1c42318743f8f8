#pragma once

// The Internet connection section opened in the console on the in-process
// stand-in server with its sample data, the server's OS code, dial-up and
// fax component set before the console reads its start-up facts.

#include "InternetConnGeneralWnd.h"
#include "InternetConnPriorityWnd.h"
#include "InternetConnWnd.h"
#include "MailWindow.h"
#include "SectionConsole.h"
#include "SimBuiltins.h"
#include "VTab.h"
#include "WaitUntil.h"

#include <QStringList>

// What the server reports at start-up.
struct InternetConnServer
{
    int osCode = 0;
    bool rasInstalled = true;
    bool fax = true;
};

class InternetConnConsole : public SectionConsole
{
public:
    InternetConnConsole()
        : SectionConsole({"Connection", "FAX:FaxDevices"},
                         QStringLiteral("\\b(Connection|Info|get_phonebook|FAX:FaxDevices)\\b"))
    {
    }

    // The section with its first page loaded (or refused); null on failure.
    InternetConnWnd *open(const InternetConnServer &server = InternetConnServer(), bool readOnly = false, bool waitForPage = true)
    {
        if (!sim->setInfo(QStringLiteral("OsCode"), QString::number(server.osCode))
            || !sim->setInfo(QStringLiteral("RASinstalled"), server.rasInstalled ? QStringLiteral("1")
                                                                                 : QStringLiteral("0")))
            return nullptr;
        sim->setCapabilities(server.fax ? QStringList{"FAX-SERVER"} : QStringList());
        if (!console->open(readOnly))
            return nullptr;
        sim->clearStatements();
        auto *wnd = qobject_cast<InternetConnWnd *>(console->openSection(6));
        if (!wnd)
            return nullptr;
        if (waitForPage && !waitUntil([wnd] { return wnd->generalPage()->isInitialized(); }))
            return nullptr;
        return wnd;
    }

    // Shows a page and waits for its data.
    static bool show(InternetConnWnd *wnd, int index)
    {
        wnd->m_tab->setCurrentIndex(index);
        auto *page = wnd->m_tab->page(index);
        return page && waitUntil([page] { return page->isInitialized(); });
    }

protected:
    void forgetAnswers() override
    {
        sim->resetInfo();
        sim->setCapabilities(SimBuiltins::sampleCapabilities());
    }
};
