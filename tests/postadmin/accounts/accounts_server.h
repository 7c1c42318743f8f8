#pragma once

#include "DBCOL.h"
#include "FormServer.h"
#include "UserWnd.h"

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

// The columns of the server's user table as the user windows read them,
// and of the authentication kinds procedure.
inline const DBCOL *const accountUserCols = UserWnd::userColumns;
inline const DBCOL accountAuthCols[] = {{TinyDBInt, "ID", 0}, {TinyDBString, "Name", 0}, {0, nullptr, 0}};
