#pragma once

// The SMTP server section opened in the console on the in-process stand-in
// server with its sample data, the dialog seam answered by the test, and
// what the server saw.

#include "GFormDialog.h"
#include "GWndIPGroup.h"
#include "MailWindow.h"
#include "SectionConsole.h"
#include "SmtpServerRelayWnd.h"
#include "SmtpServerWnd.h"
#include "VTab.h"
#include "WaitUntil.h"

#include <QDialog>
#include <QStringList>
#include <QTest>

#include <functional>

class SmtpConsole : public SectionConsole
{
public:
    SmtpConsole()
        : SectionConsole({"Smtp", "Antispam", "Antibombing", "Relay", "Misc", "IpAccessList"},
                         QStringLiteral("\\b(Smtp|Antispam|Antibombing|Relay|Misc|IpAccessList|GetReportLanguages)\\b"))
    {
    }

    // The address-group editor: may drive it; without a handler it is
    // closed at once.
    std::function<void(GFormDialog<GWndIPGroup> *)> groupEditor;
    int groupEditors = 0;

    // The section with its first page loaded (or refused).
    SmtpServerWnd *open(bool readOnly = false, bool waitForPage = true)
    {
        if (!console->open(readOnly))
            return nullptr;
        sim->clearStatements();
        auto *wnd = qobject_cast<SmtpServerWnd *>(console->openSection(3));
        if (!wnd)
            return nullptr;
        if (waitForPage && !waitUntil([wnd] { return wnd->relayPage()->isInitialized(); }))
            return nullptr;
        return wnd;
    }

    // Shows a page and waits for its data.
    static bool show(SmtpServerWnd *wnd, int index)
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
