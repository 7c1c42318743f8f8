#pragma once

// The spam filter section opened in the console on the in-process stand-in
// server with its sample data, the dialog seam answered by the test, and
// what the server saw.

#include "GroupsTabConsole.h"
#include "MailWindow.h"
#include "SpamFilterBlacklistDlg.h"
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

class SpamFilterConsole : public GroupsTabConsole<SpamFilterWnd>
{
public:
    SpamFilterConsole()
        : GroupsTabConsole({"HeaderFilter", "SpamFilter", "IpAccessList", "Smtp", "Blacklists", "DnsBlacklists"},
                           QStringLiteral("\\b(HeaderFilter|SpamFilter|IpAccessList|Info|Smtp|Blacklists|DnsBlacklists)\\b"))
    {
    }

    // How the rule dialogs are answered: each may drive its dialog (and
    // press OK); without a handler a dialog is closed at once.
    std::function<void(SpamFilterRatingDlg *)> ruleDialog;
    std::function<void(SpamFilterRatingRemoveDlg *)> removeDialog;
    std::function<void(SpamFilterBlacklistDlg *)> blacklistDialog;
    int ruleDialogs = 0;
    int removeDialogs = 0;
    int blacklistDialogs = 0;

    // The section with its first page loaded (or refused).
    SpamFilterWnd *open(bool readOnly = false, bool waitForPage = true) { return openTabbed(15, readOnly, waitForPage); }

protected:
    void forgetAnswers() override
    {
        GroupsTabConsole::forgetAnswers();
        ruleDialog = nullptr;
        removeDialog = nullptr;
        blacklistDialog = nullptr;
        ruleDialogs = removeDialogs = blacklistDialogs = 0;
    }

    void answerModal(QDialog *dialog) override
    {
        GroupsTabConsole::answerModal(dialog);
        if (auto *d = dynamic_cast<SpamFilterRatingDlg *>(dialog)) {
            ++ruleDialogs;
            if (ruleDialog)
                ruleDialog(d);
        } else if (auto *d = dynamic_cast<SpamFilterRatingRemoveDlg *>(dialog)) {
            ++removeDialogs;
            if (removeDialog)
                removeDialog(d);
        } else if (auto *d = dynamic_cast<SpamFilterBlacklistDlg *>(dialog)) {
            ++blacklistDialogs;
            if (blacklistDialog)
                blacklistDialog(d);
        }
    }
};
