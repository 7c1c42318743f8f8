/*
 * Builds one table description in a local variable and hands it to the engine in a single call.
 * There are no procedures, hooks or checks here, so whatever reads or writes the table afterwards
 * goes through the engine's general table handling. The column list fixes names and types, and the
 * sample rows refer to those columns by name.
 */
#include "SimTemplates.h"

#include "SimEngine.h"
#include "tinydb_defs.h"

void installTemplates(SimEngine &engine)
{
    SimTable t;
    t.name = QStringLiteral("Template");
    // Only Tempname carries the true flag that makes a column part of the key; Domain is plain
    // data here, whereas the User table flags both Name and Domain. The two size columns are
    // 64-bit, because a TinyDBInt goes out as its low 32 bits only.
    t.columns = {simColumn("Tempname", TinyDBString, true),
                 simColumn("Domain", TinyDBString),
                 simColumn("Description", TinyDBString),
                 simColumn("Auth_type", TinyDBInt),
                 simColumn("Rights", TinyDBInt),
                 simColumn("Groups", TinyDBIdList),
                 simColumn("MailAddress", TinyDBIdList),
                 simColumn("ForwardMode", TinyDBInt),
                 simColumn("ForwardAddress", TinyDBIdList),
                 simColumn("Qstorage", TinyDBInt64),
                 simColumn("Qmessage", TinyDBInt),
                 simColumn("MaxOutgoingMessageSize", TinyDBInt64),
                 simColumn("DefSpamFilter", TinyDBInt),
                 simColumn("Authorization", TinyDBIdList)};
    // One template for every domain, one for the sales staff of the head
    // office, and one naming an alias name of the head office's domain.
    t.sampleRows = {{{"Tempname", "Standard"},
                     {"Domain", ""},
                     {"Description", "Default settings for new users"},
                     {"Auth_type", "0"},
                     {"Rights", "0"},
                     {"ForwardMode", "0"},
                     {"Qstorage", "0"},
                     {"Qmessage", "0"},
                     {"MaxOutgoingMessageSize", "0"},
                     {"DefSpamFilter", "1"},
                     {"Authorization", "pwd.sha"}},
                    {{"Tempname", "Sales"},
                     {"Domain", "example.com"},
                     {"Description", "Sales staff"},
                     {"Auth_type", "0"},
                     {"Rights", "1"},
                     {"Groups", "Sales,Support"},
                     {"MailAddress", "sales.desk,orders"},
                     {"ForwardMode", "2"},
                     {"ForwardAddress", "sales-archive@example.org"},
                     {"Qstorage", "1073741824"},
                     {"Qmessage", "20000"},
                     {"MaxOutgoingMessageSize", "10485760"},
                     {"DefSpamFilter", "1"},
                     {"Authorization", "pwd.sha,vpb.webadmin"}},
                    {{"Tempname", "Alias users"},
                     {"Domain", "mail.example.com"},
                     {"Description", "Users addressed through the alias name"},
                     {"Auth_type", "1"},
                     {"Rights", "0"},
                     {"ForwardMode", "0"},
                     {"Qstorage", "524288000"},
                     {"Qmessage", "0"},
                     {"MaxOutgoingMessageSize", "1"},
                     {"DefSpamFilter", "0"}}};
    // Columns and rows must be complete before this call, as the engine learns of the table only
    // through it. Sample values are written as texts even for number columns, and list columns as
    // comma-separated items, such as "Sales,Support".
    engine.declareTable(t);
}
