/*
 * Defines the literal name of a rights entry and the column list of a server table, both shared as
 * constants. The list gives type, name and a number for each column and closes with an entry whose
 * name is null.
 */
#include "Template.h"

#include "tinydb_defs.h"

const QString Template::nameAuthorizationSHA = QStringLiteral("pwd.sha");

// The header declares this array without a size, so the closing null entry must stay last when
// columns are added.
const DBCOL Template::columns[] = {{TinyDBString, "Tempname", 1},
                                   {TinyDBString, "Domain", 0},
                                   {TinyDBString, "Description", 0},
                                   {TinyDBInt, "Auth_type", 0},
                                   {TinyDBInt, "Rights", 0},
                                   {TinyDBIdList, "Groups", 0},
                                   {TinyDBIdList, "MailAddress", 0},
                                   {TinyDBInt, "ForwardMode", 0},
                                   {TinyDBIdList, "ForwardAddress", 0},
                                   {TinyDBInt64, "Qstorage", 0},
                                   {TinyDBInt, "Qmessage", 0},
                                   {TinyDBInt64, "MaxOutgoingMessageSize", 0},
                                   {TinyDBInt, "DefSpamFilter", 0},
                                   {TinyDBIdList, "Authorization", 0},
                                   {0, nullptr, 0}};
