#include "SimUsers.h"

#include "SimEngine.h"
#include "SimSamplePopulation.h"
#include "tinydb_defs.h"

namespace {

SimColumnDef column(const char *name, int type, bool key = false)
{
    SimColumnDef c;
    c.name = QLatin1StringView(name);
    c.type = type;
    c.key = key;
    return c;
}

SimTable userTable()
{
    SimTable t;
    t.name = QStringLiteral("User");
    t.columns = {column("Name", TinyDBString, true),
                 column("Domain", TinyDBString, true),
                 column("Account_enabled", TinyDBInt),
                 column("Auth_type", TinyDBInt),
                 column("Password", TinyDBPwd),
                 column("PIN", TinyDBPwd),
                 column("Rights", TinyDBInt),
                 column("Groups", TinyDBIdList),
                 column("MailAddress", TinyDBIdList),
                 column("ForwardMode", TinyDBInt),
                 column("ForwardAddress", TinyDBIdList),
                 column("HomeServer", TinyDBString),
                 column("MailboxLocation", TinyDBString),
                 column("Qstorage", TinyDBInt64),
                 column("Qmessage", TinyDBInt),
                 column("MaxOutgoingMessageSize", TinyDBInt64),
                 column("DefSpamFilter", TinyDBInt),
                 column("Fullname", TinyDBString),
                 column("Description", TinyDBString),
                 column("Email", TinyDBString),
                 column("Authorization", TinyDBIdList),
                 column("$RowSource", TinyDBInt),
                 column("$RowActive", TinyDBInt)};
    for (const SimSamplePopulation::User &u : SimSamplePopulation::users()) {
        t.sampleRows << SimTable::Row{
            {"Name", u.name},
            {"Domain", u.domain},
            {"Account_enabled", u.enabled ? QStringLiteral("1") : QStringLiteral("0")},
            {"Auth_type", QStringLiteral("0")},
            {"Password", u.passwordForm + SimSamplePopulation::samplePassword(u.name)},
            {"Rights", QString::number(u.rights)},
            {"Groups", u.groups},
            {"MailAddress", u.mailAddress},
            {"ForwardMode", QString::number(u.forwardMode)},
            {"ForwardAddress", u.forwardAddress},
            {"Qstorage", QString::number(u.qstorage)},
            {"Qmessage", QString::number(u.qmessage)},
            {"MaxOutgoingMessageSize", QStringLiteral("0")},
            {"Fullname", u.fullName},
            {"Authorization", u.authorization},
            {"$RowSource", QString::number(u.rowSource)},
            {"$RowActive", QString::number(u.rowSource ? 1 : 0)}};
    }
    return t;
}

} // namespace

void installUsers(SimEngine &engine)
{
    engine.declareTable(userTable());
}
