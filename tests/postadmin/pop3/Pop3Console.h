#pragma once

// The POP3 Download section opened in the console on the in-process
// stand-in server with its sample data, the dialog seam answered by the
// test, and what the server saw.

#include "MailWindow.h"
#include "Pop3AccountsDlg.h"
#include "Pop3AccountsWnd.h"
#include "Pop3RulesDlg.h"
#include "Pop3RulesWnd.h"
#include "Pop3Wnd.h"
#include "SectionConsole.h"
#include "VTab.h"
#include "WaitUntil.h"

#include <QDialog>

#include <functional>

class Pop3Console : public SectionConsole
{
public:
    Pop3Console() : SectionConsole({"Pop3", "Sort"}, QStringLiteral("\\b(Pop3|Sort|run_pop3)\\b")) {}

    // The dialogs: each may drive its dialog; without a handler it is
    // closed (rejected) at once.
    std::function<void(Pop3AccountsDlg *)> accountDialog;
    std::function<void(Pop3RulesDlg *)> ruleDialog;
    int accountDialogs = 0;
    int ruleDialogs = 0;

    // The section with its accounts page loaded.
    Pop3Wnd *open(bool readOnly = false)
    {
        if (!console->open(readOnly))
            return nullptr;
        sim->clearStatements();
        auto *wnd = qobject_cast<Pop3Wnd *>(console->openSection(8));
        if (!wnd || !waitUntil([wnd] { return wnd->accountsPage()->isInitialized(); }))
            return nullptr;
        return wnd;
    }

    static bool showRules(Pop3Wnd *wnd)
    {
        wnd->m_tab->setCurrentIndex(1);
        return waitUntil([wnd] { return wnd->rulesPage()->isInitialized(); });
    }

protected:
    void forgetAnswers() override
    {
        accountDialog = nullptr;
        ruleDialog = nullptr;
        accountDialogs = ruleDialogs = 0;
    }

    void answerModal(QDialog *dialog) override
    {
        if (auto *d = dynamic_cast<Pop3AccountsDlg *>(dialog)) {
            ++accountDialogs;
            if (accountDialog)
                accountDialog(d);
        } else if (auto *d = dynamic_cast<Pop3RulesDlg *>(dialog)) {
            ++ruleDialogs;
            if (ruleDialog)
                ruleDialog(d);
        }
    }
};
