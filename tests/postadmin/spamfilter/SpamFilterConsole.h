#pragma once

// The spam filter section opened in the console on the in-process stand-in
// server with its sample data, the dialog seam answered by the test, and
// what the server saw.

#include "GFormDialog.h"
#include "GWndIPGroup.h"
#include "MailWindow.h"
#include "SectionConsole.h"
#include "SpamFilterRatingDlg.h"
#include "SpamFilterRatingRemoveDlg.h"
#include "SpamFilterRatingWnd.h"
#include "SpamFilterWnd.h"
#include "VTab.h"
#include "WaitUntil.h"

#include <QDialog>
#include <QStringList>
#include <QTest>

#include <functional>

class SpamFilterConsole : public SectionConsole
{
public:
    SpamFilterConsole()
        : SectionConsole({"HeaderFilter", "SpamFilter", "IpAccessList", "Smtp", "Blacklists", "DnsBlacklists"},
                         QStringLiteral("\\b(HeaderFilter|SpamFilter|IpAccessList|Info|Smtp|Blacklists|DnsBlacklists)\\b"))
    {
    }

    // How the modal dialogs are answered: each may drive its dialog (and
    // press OK); without a handler a dialog is closed at once.
    std::function<void(GFormDialog<GWndIPGroup> *)> groupEditor;
    std::function<void(SpamFilterRatingDlg *)> ruleDialog;
    std::function<void(SpamFilterRatingRemoveDlg *)> removeDialog;
    int groupEditors = 0;
    int ruleDialogs = 0;
    int removeDialogs = 0;

    // The section with its first page loaded (or refused).
    SpamFilterWnd *open(bool readOnly = false, bool waitForPage = true)
    {
        if (!console->open(readOnly))
            return nullptr;
        sim->clearStatements();
        auto *wnd = qobject_cast<SpamFilterWnd *>(console->openSection(15));
        if (!wnd)
            return nullptr;
        if (waitForPage && !waitUntil([wnd] { return wnd->ratingPage()->isInitialized(); }))
            return nullptr;
        return wnd;
    }

    // Shows a page and waits for its data.
    static bool show(SpamFilterWnd *wnd, int index)
    {
        wnd->m_tab->setCurrentIndex(index);
        auto *page = wnd->m_tab->page(index);
        return page && waitUntil([page] { return page->isInitialized(); });
    }

protected:
    void forgetAnswers() override
    {
        groupEditor = nullptr;
        ruleDialog = nullptr;
        removeDialog = nullptr;
        groupEditors = ruleDialogs = removeDialogs = 0;
    }

    void answerModal(QDialog *dialog) override
    {
        if (auto *d = dynamic_cast<GFormDialog<GWndIPGroup> *>(dialog)) {
            ++groupEditors;
            if (groupEditor)
                groupEditor(d);
        } else if (auto *d = dynamic_cast<SpamFilterRatingDlg *>(dialog)) {
            ++ruleDialogs;
            if (ruleDialog)
                ruleDialog(d);
        } else if (auto *d = dynamic_cast<SpamFilterRatingRemoveDlg *>(dialog)) {
            ++removeDialogs;
            if (removeDialog)
                removeDialog(d);
        }
    }
};
