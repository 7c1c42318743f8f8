#pragma once

#include "FormServer.h"

// The stand-in server with the account tables and the sample population,
// and a registered connection to it.
struct AccountsServer : FormServer
{
    bool startWithSamples(QString *error = nullptr);
    // Every statement any session sent, in session order.
    QStringList allStatements() const;
    // Runs one statement on a session of its own; the reply's code.
    int exec(const QString &statement);
};
