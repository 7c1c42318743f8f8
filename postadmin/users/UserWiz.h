#pragma once

class DBRow;

// The new-user wizard. For now it carries the defaults of a new user row,
// which the directory import gives the users it creates without a template.
class UserWiz
{
public:
    // Description, Groups, MailAddress, ForwardAddress and Authorization
    // empty; Auth_type, Rights, Qstorage, Qmessage, MaxOutgoingMessageSize
    // and ForwardMode 0; DefSpamFilter 1. The password is left alone.
    static void setDefaultValues(DBRow *row);
};
