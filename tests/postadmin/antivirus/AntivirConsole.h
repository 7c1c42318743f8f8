#pragma once

// The antivirus section opened in the console on the in-process stand-in
// server with its sample data (the engine and two plug-ins), the dialog
// seam answered by the test, and what the server saw.

#include "AntivirDlg.h"
#include "AntivirEditValueDlg.h"
#include "AntivirUpdateInfoDlg.h"
#include "AntivirWnd.h"
#include "MailWindow.h"
#include "SectionConsole.h"
#include "SimAntivirus.h"
#include "WaitUntil.h"

#include <QDialog>

#include <functional>

class AntivirConsole : public SectionConsole
{
public:
    AntivirConsole()
        : SectionConsole({"Antivir", "AntivirOptions"},
                         QStringLiteral("\\b(Antivir|AntivirOptions|AvirPlugin(List|Config|Set|Update))\\b"))
    {
    }

    // The modal dialogs: each may drive its dialog; without a handler it is
    // closed (rejected) at once.
    std::function<void(AntivirDlg *)> optionsDialog;
    std::function<void(AntivirEditValueDlg *)> valueEditor;
    std::function<void(AntivirUpdateInfoDlg *)> progressDialog;
    int optionsDialogs = 0;
    int valueEditors = 0;
    int progressDialogs = 0;

    // Before each test, after init(): the fake engine as its defaults.
    void configure(const SimAntivirusOptions &options = SimAntivirusOptions())
    {
        configureAntivirus(sim->engine(), options);
    }

    // The section, filled (or not, when the fill fails).
    AntivirWnd *open(bool readOnly = false, bool waitForFill = true)
    {
        if (!console->open(readOnly))
            return nullptr;
        sim->clearStatements();
        auto *wnd = qobject_cast<AntivirWnd *>(console->openSection(16));
        if (!wnd)
            return nullptr;
        if (waitForFill && !waitUntil([wnd] { return wnd->isInitialized(); }))
            return nullptr;
        return wnd;
    }

protected:
    void forgetAnswers() override
    {
        optionsDialog = nullptr;
        valueEditor = nullptr;
        progressDialog = nullptr;
        optionsDialogs = valueEditors = progressDialogs = 0;
    }

    void answerModal(QDialog *dialog) override
    {
        if (auto *d = dynamic_cast<AntivirDlg *>(dialog)) {
            ++optionsDialogs;
            if (optionsDialog)
                optionsDialog(d);
        } else if (auto *d = dynamic_cast<AntivirEditValueDlg *>(dialog)) {
            ++valueEditors;
            if (valueEditor)
                valueEditor(d);
        } else if (auto *d = dynamic_cast<AntivirUpdateInfoDlg *>(dialog)) {
            ++progressDialogs;
            if (progressDialog)
                progressDialog(d);
        }
    }
};
