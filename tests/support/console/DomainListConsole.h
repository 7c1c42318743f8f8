#pragma once

// A section whose window lists the accounts of one domain at a time (users,
// groups, aliases, mailing lists), opened in the console: open it, wait
// until the chosen domain's rows are listed, choose another domain.
//
//     class AliasesConsole : public DomainListConsole<AliasesConsole, AliasWnd, 25> { ... };
//
// A console whose window has more to wait for declares its own
// `static bool ready(W *)`.

#include "SectionConsole.h"
#include "WaitUntil.h"

#include <QComboBox>
#include <QString>

template <class Console, class W, int SectionId>
class DomainListConsole : public SectionConsole
{
public:
    using SectionConsole::SectionConsole;

    // Before each test: the console anew, no statements seen yet.
    void prepare()
    {
        init();
        sim->clearStatements();
    }

    // Opens the section and waits until its list is filled.
    W *open(bool readOnly = false)
    {
        auto *wnd = qobject_cast<W *>(openSection(SectionId, readOnly));
        if (!wnd || !waitUntil([wnd] { return listed(wnd); }))
            return nullptr;
        return wnd;
    }

    // The chosen domain is loaded and the list shows its rows.
    static bool listed(W *wnd)
    {
        return wnd->isInitialized() && wnd->domainLoaded(wnd->currentDomain()) && wnd->isEnabled()
            && wnd->m_list->isEnabled() && !wnd->m_list->isFilling() && !wnd->m_list->isUpdating()
            && Console::ready(wnd);
    }

    // Chooses the domain as the user does and waits until it is listed.
    static bool choose(W *wnd, const QString &domain)
    {
        const int i = wnd->m_cboDomain->findText(domain);
        if (i < 0)
            return false;
        wnd->m_cboDomain->setCurrentIndex(i);
        emit wnd->m_cboDomain->textActivated(domain);
        return waitUntil([wnd] { return listed(wnd); });
    }

    static bool ready(W *) { return true; }
};
