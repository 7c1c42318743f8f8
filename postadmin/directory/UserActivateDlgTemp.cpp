/*
 * Holds the column sets with which the activation picker loads users and groups, and the
 * translation helper of the pickers.
 */
#include "UserActivateDlgTemp.h"

#include "tinydb_defs.h"

namespace directory {

// A column that planFor() copies from an entry must be listed here, or the target gets an empty
// text in its place. The last column must keep the name given by
// DirectoryCheckItem::checkColumn().
const DBCOL userActivateCols[] = {
    {TinyDBString, "Name", 1},           {TinyDBString, "Domain", 1},
    {TinyDBInt, "Account_enabled", 0},   {TinyDBInt, "Auth_type", 0},
    {TinyDBPwd, "PIN", 0},               {TinyDBInt, "Rights", 0},
    {TinyDBIdList, "Groups", 0},         {TinyDBIdList, "MailAddress", 0},
    {TinyDBInt, "ForwardMode", 0},       {TinyDBIdList, "ForwardAddress", 0},
    {TinyDBString, "HomeServer", 0},     {TinyDBString, "MailboxLocation", 0},
    {TinyDBInt64, "Qstorage", 0},        {TinyDBInt, "Qmessage", 0},
    {TinyDBInt64, "MaxOutgoingMessageSize", 0}, {TinyDBInt, "DefSpamFilter", 0},
    {TinyDBString, "Fullname", 0},       {TinyDBString, "Description", 0},
    {TinyDBString, "Email", 0},          {TinyDBIdList, "Authorization", 0},
    {TinyDBInt, "$RowSource", 0},        {TinyDBInt, "$RowActive", 0},
    {TinyDBInt, "***IsChecked***", 0},   {0, nullptr, 0}};

// Has no Account_enabled, which prepare() writes for users only. The entry with the null name ends
// the list.
const DBCOL groupActivateCols[] = {
    {TinyDBString, "Name", 1},         {TinyDBString, "Domain", 1},  {TinyDBString, "Description", 0},
    {TinyDBInt, "Rights", 0},          {TinyDBIdList, "MailAddress", 0}, {TinyDBIdList, "Authorization", 0},
    {TinyDBString, "$RowName", 0},     {TinyDBInt, "$RowSource", 0}, {TinyDBInt, "$RowActive", 0},
    {TinyDBInt, "***IsChecked***", 0}, {0, nullptr, 0}};

QString pickerText(const char *text)
{
    //: Import/Activate Users Dialog
    return QCoreApplication::translate("UserActivateDlgTemp", text);
}

} // namespace directory
