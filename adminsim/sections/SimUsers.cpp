#include "SimUsers.h"

#include "SimEngine.h"
#include "SimSamplePopulation.h"
#include "tinydb_defs.h"

namespace {

SimTable userTable()
{
    SimTable t;
    t.name = QStringLiteral("User");
    t.columns = {simColumn("Name", TinyDBString, true),
                 simColumn("Domain", TinyDBString, true),
                 simColumn("Account_enabled", TinyDBInt),
                 simColumn("Auth_type", TinyDBInt),
                 simColumn("Password", TinyDBPwd),
                 simColumn("PIN", TinyDBPwd),
                 simColumn("Rights", TinyDBInt),
                 simColumn("Groups", TinyDBIdList),
                 simColumn("MailAddress", TinyDBIdList),
                 simColumn("ForwardMode", TinyDBInt),
                 simColumn("ForwardAddress", TinyDBIdList),
                 simColumn("HomeServer", TinyDBString),
                 simColumn("MailboxLocation", TinyDBString),
                 simColumn("Qstorage", TinyDBInt64),
                 simColumn("Qmessage", TinyDBInt),
                 simColumn("MaxOutgoingMessageSize", TinyDBInt64),
                 simColumn("DefSpamFilter", TinyDBInt),
                 simColumn("Fullname", TinyDBString),
                 simColumn("Description", TinyDBString),
                 simColumn("Email", TinyDBString),
                 simColumn("Authorization", TinyDBIdList),
                 simColumn("$RowSource", TinyDBInt),
                 simColumn("$RowActive", TinyDBInt)};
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
