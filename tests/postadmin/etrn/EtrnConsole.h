#pragma once

// The ETRN Download section opened in the console on the in-process
// stand-in server with its sample data, in either shape (by the server's
// OS code), the dialog seam answered by the test, and what the server saw.

#include "EtrnOptionsWnd.h"
#include "EtrnServersDlg.h"
#include "EtrnServersWnd.h"
#include "EtrnWnd.h"
#include "MailWindow.h"
#include "SectionConsole.h"
#include "VTab.h"
#include "WaitUntil.h"

#include <QDialog>

#include <functional>

class EtrnConsole : public SectionConsole
{
public:
    EtrnConsole() : SectionConsole({"Odmr", "Smtp"}, QStringLiteral("\\b(Odmr|EtrnTimeout|run_odmr)\\b")) {}

    // The dialog: the handler may drive it; without one it is closed
    // (rejected) at once.
    std::function<void(EtrnServersDlg *)> serverDialog;
    int serverDialogs = 0;
    // Any other modal dialog (the column chooser).
    std::function<void(QDialog *)> otherDialog;

    // The section on a server of this OS code, before anything is loaded.
    QWidget *openSection(qint64 osCode, bool readOnly = false)
    {
        if (!sim->setInfo(QStringLiteral("OsCode"), QString::number(osCode)))
            return nullptr;
        if (!console->open(readOnly))
            return nullptr;
        sim->clearStatements();
        return console->openSection(9);
    }

    // The two-tab shape (OS code 0) with its server list loaded.
    EtrnWnd *openTabs(bool readOnly = false)
    {
        auto *wnd = qobject_cast<EtrnWnd *>(openSection(0, readOnly));
        if (!wnd || !waitUntil([wnd] { return wnd->serversPage()->isInitialized(); }))
            return nullptr;
        return wnd;
    }

    // The list alone (any other OS code), loaded.
    EtrnServersWnd *openList(bool readOnly = false)
    {
        auto *wnd = qobject_cast<EtrnServersWnd *>(openSection(65536, readOnly));
        if (!wnd || !waitUntil([wnd] { return wnd->isInitialized(); }))
            return nullptr;
        return wnd;
    }

    static bool showOptions(EtrnWnd *wnd)
    {
        wnd->m_tab->setCurrentIndex(1);
        return waitUntil([wnd] { return wnd->optionsPage()->isInitialized(); });
    }

protected:
    void forgetAnswers() override
    {
        sim->resetInfo();
        serverDialog = nullptr;
        serverDialogs = 0;
        otherDialog = nullptr;
    }

    void answerModal(QDialog *dialog) override
    {
        if (auto *d = dynamic_cast<EtrnServersDlg *>(dialog)) {
            ++serverDialogs;
            if (serverDialog)
                serverDialog(d);
        } else if (otherDialog) {
            otherDialog(dialog);
        }
    }
};
