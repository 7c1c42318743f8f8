#pragma once

// The Fax Plugin section opened in the console on the in-process stand-in
// server with its sample data, the dialog seam answered by the test, and
// what the server saw.

#include "FaxAuthorizationWnd.h"
#include "FaxDevicesDlg.h"
#include "FaxDevicesWiz.h"
#include "FaxDevicesWnd.h"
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
        : SectionConsole({"ProgramOptions", "FAX:FaxDevices", "FAX:FaxModems", "FAX:IsdnControllers", "Alias"},
                         QStringLiteral("(\\bProgramOptions\\b|FAX:|\\bAlias\\b|\\bDomain\\b|\\bInfo\\b|"
                                        "\\bConnection\\b)"))
    {
    }

    std::function<void(FaxDevicesDlg *)> deviceDialog;
    std::function<void(FaxDevicesWiz *)> wizard;
    int deviceDialogs = 0;
    int wizards = 0;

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

    static bool showAuthorization(FaxWnd *wnd)
    {
        wnd->m_tab->setCurrentIndex(2);
        return waitUntil([wnd] { return wnd->authorizationPage()->isInitialized(); });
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
        deviceDialogs = wizards = 0;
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
        }
    }
};
