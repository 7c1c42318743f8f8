#pragma once

// The Fax Plugin section opened in the console on the in-process stand-in
// server with its sample data, the dialog seam answered by the test, and
// what the server saw.

#include "FaxAdvancedWnd.h"
#include "FaxAuthorizationWnd.h"
#include "FaxDevicesDlg.h"
#include "FaxDevicesWiz.h"
#include "FaxDevicesWnd.h"
#include "FaxFontDlg.h"
#include "FaxNumberEmailDlg.h"
#include "FaxNumberEmailWnd.h"
#include "FaxToEmailWnd.h"
#include "FaxWnd.h"
#include "MailWindow.h"
#include "SectionConsole.h"
#include "VTab.h"
#include "WaitUntil.h"

#include <QDialog>

#include <functional>

class FaxConsole : public SectionConsole
{
public:
    FaxConsole()
        : SectionConsole({"ProgramOptions", "FAX:FaxDevices", "FAX:FaxModems", "FAX:IsdnControllers", "Alias",
                          "FAX:General", "FAX:FaxUsers", "FAX:Font"},
                         QStringLiteral("(\\bProgramOptions\\b|FAX:|\\bAlias\\b|\\bDomain\\b|\\bInfo\\b|"
                                        "\\bConnection\\b)"))
    {
    }

    std::function<void(FaxDevicesDlg *)> deviceDialog;
    std::function<void(FaxDevicesWiz *)> wizard;
    std::function<void(FaxNumberEmailDlg *)> mappingDialog;
    std::function<void(FaxFontDlg *)> fontDialog;
    int deviceDialogs = 0;
    int wizards = 0;
    int mappingDialogs = 0;
    int fontDialogs = 0;

    // The section with its device page loaded.
    FaxWnd *open(bool readOnly = false)
    {
        if (!console->open(readOnly))
            return nullptr;
        sim->clearStatements();
        auto *wnd = qobject_cast<FaxWnd *>(console->openSection(13));
        if (!wnd || !waitUntil([wnd] { return wnd->devicesPage()->isInitialized(); }))
            return nullptr;
        return wnd;
    }

    // A new section window after the old one is gone.
    FaxWnd *reopen(bool readOnly = false)
    {
        console->close();
        return open(readOnly);
    }

    static bool showAuthorization(FaxWnd *wnd)
    {
        wnd->m_tab->setCurrentIndex(2);
        return waitUntil([wnd] { return wnd->authorizationPage()->isInitialized(); });
    }

    // Makes the tab of `page` current until the page has loaded.
    template <class Page>
    static bool showTab(FaxWnd *wnd, Page *page)
    {
        wnd->m_tab->setCurrentWidget(page);
        return waitUntil([page] { return page->isInitialized(); });
    }

    // Until the font dialog's list is in and OK is offered.
    static bool loaded(FaxFontDlg *d)
    {
        return waitUntil([d] { return d->m_btnOK->isEnabled(); }, 5000);
    }

    // Until the wizard's own load is in and Next is offered on its first page.
    static bool loaded(FaxDevicesWiz *w)
    {
        return waitUntil([w] { return w->m_page1->isComplete(); }, 5000);
    }

protected:
    void forgetAnswers() override
    {
        deviceDialog = nullptr;
        wizard = nullptr;
        mappingDialog = nullptr;
        fontDialog = nullptr;
        deviceDialogs = wizards = mappingDialogs = fontDialogs = 0;
    }

    void answerModal(QDialog *dialog) override
    {
        if (auto *d = dynamic_cast<FaxDevicesDlg *>(dialog)) {
            ++deviceDialogs;
            if (deviceDialog)
                deviceDialog(d);
        } else if (auto *w = dynamic_cast<FaxDevicesWiz *>(dialog)) {
            ++wizards;
            if (wizard)
                wizard(w);
        } else if (auto *m = dynamic_cast<FaxNumberEmailDlg *>(dialog)) {
            ++mappingDialogs;
            if (mappingDialog)
                mappingDialog(m);
        } else if (auto *f = dynamic_cast<FaxFontDlg *>(dialog)) {
            ++fontDialogs;
            if (fontDialog)
                fontDialog(f);
        }
    }
};
