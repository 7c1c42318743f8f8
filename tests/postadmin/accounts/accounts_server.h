#pragma once

#include "DBCOL.h"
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

// The columns of the server's user table as the user windows read them,
// and of the authentication kinds procedure.
inline const DBCOL accountUserCols[] = {
    {TinyDBString, "Name", 1},                  {TinyDBString, "Domain", 1},         {TinyDBInt, "Account_enabled", 0},
    {TinyDBInt, "Auth_type", 0},                {TinyDBPwd, "Password", 0},          {TinyDBPwd, "PIN", 0},
    {TinyDBInt, "Rights", 0},                   {TinyDBIdList, "Groups", 0},         {TinyDBIdList, "MailAddress", 0},
    {TinyDBInt, "ForwardMode", 0},              {TinyDBIdList, "ForwardAddress", 0}, {TinyDBString, "HomeServer", 0},
    {TinyDBString, "MailboxLocation", 0},       {TinyDBInt64, "Qstorage", 0},        {TinyDBInt, "Qmessage", 0},
    {TinyDBInt64, "MaxOutgoingMessageSize", 0}, {TinyDBInt, "DefSpamFilter", 0},     {TinyDBString, "Fullname", 0},
    {TinyDBString, "Description", 0},           {TinyDBString, "Email", 0},          {TinyDBIdList, "Authorization", 0},
    {TinyDBInt, "$RowSource", 0},               {0, nullptr, 0}};
inline const DBCOL accountAuthCols[] = {{TinyDBInt, "ID", 0}, {TinyDBString, "Name", 0}, {0, nullptr, 0}};
