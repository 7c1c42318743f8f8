#pragma once

// The attachment filter section on the in-process stand-in server with its
// sample rules; the rule dialog is answered by `dialog` (it may fill it and
// press OK), or cancelled without one.

#include "AttachmentFilterDlg.h"
#include "AttachmentFilterWnd.h"
#include "MailWindow.h"
#include "SectionConsole.h"
#include "WaitUntil.h"

#include <QDialog>

#include <functional>

class AttachmentFilterConsole : public SectionConsole
{
public:
    AttachmentFilterConsole() : SectionConsole({"AttachFilter", "AttachFilterAction"}, QStringLiteral(".")) {}

    std::function<void(AttachmentFilterDlg *)> dialog;
    int dialogs = 0;

    // The section, loaded, with the statements of its fill forgotten.
    AttachmentFilterWnd *open(bool readOnly = false)
    {
        auto *wnd = qobject_cast<AttachmentFilterWnd *>(openSection(17, readOnly));
        if (!wnd || !waitUntil([wnd] { return wnd->isInitialized(); }))
            return nullptr;
        sim->clearStatements();
        return wnd;
    }

protected:
    void forgetAnswers() override
    {
        dialog = nullptr;
        dialogs = 0;
    }
    void answerModal(QDialog *d) override
    {
        ++dialogs;
        if (auto *dlg = qobject_cast<AttachmentFilterDlg *>(d); dlg && dialog)
            dialog(dlg);
    }
};
