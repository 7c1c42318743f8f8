#include "UserWiz.h"

#include "DBRow.h"

void UserWiz::setDefaultValues(DBRow *row)
{
    if (!row)
        return;
    for (const char *column : {"Description", "Groups", "MailAddress", "ForwardAddress", "Authorization"})
        row->set(column, QString());
    for (const char *column :
         {"Auth_type", "Rights", "Qstorage", "Qmessage", "MaxOutgoingMessageSize", "ForwardMode"})
        row->set(column, qint64(0));
    row->set("DefSpamFilter", qint64(1));
}
