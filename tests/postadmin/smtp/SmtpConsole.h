#pragma once

// The SMTP server section opened in the console on the in-process stand-in
// server with its sample data, the dialog seam answered by the test, and
// what the server saw.

#include "GroupsTabConsole.h"
#include "MailWindow.h"
#include "SmtpServerRelayWnd.h"
#include "SmtpServerWnd.h"

#include <QStringList>
#include <QTest>

class SmtpConsole : public GroupsTabConsole<SmtpServerWnd>
{
public:
    SmtpConsole()
        : GroupsTabConsole({"Smtp", "Antispam", "Antibombing", "Relay", "Misc", "IpAccessList"},
                           QStringLiteral("\\b(Smtp|Antispam|Antibombing|Relay|Misc|IpAccessList|GetReportLanguages)\\b"))
    {
    }

    // The section with its first page loaded (or refused).
    SmtpServerWnd *open(bool readOnly = false, bool waitForPage = true) { return openTabbed(3, readOnly, waitForPage); }
};
