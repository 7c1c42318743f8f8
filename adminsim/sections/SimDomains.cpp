#include "SimDomains.h"

#include "SimEngine.h"
#include "SimSamplePopulation.h"
#include "tinydb_defs.h"

namespace {

SimTable domainTable()
{
    SimTable t;
    t.name = QStringLiteral("Domain");
    t.columns = {simColumn("Domain", TinyDBString, true),
                 simColumn("Type", TinyDBInt),
                 simColumn("Alias", TinyDBString),
                 simColumn("StoreType", TinyDBInt),
                 simColumn("BindIp", TinyDBIpAddr),
                 simColumn("FwHost", TinyDBString),
                 simColumn("FwPort", TinyDBPort),
                 simColumn("FwOffline", TinyDBInt),
                 simColumn("NtAuthDomain", TinyDBString),
                 simColumn("PamService", TinyDBString),
                 simColumn("KerberosRealm", TinyDBString),
                 simColumn("Description", TinyDBString),
                 simColumn("FwMode", TinyDBInt),
                 simColumn("Footer", TinyDBString),
                 simColumn("FwAliasMode", TinyDBInt),
                 simColumn("MaxOutgoingMessageSize", TinyDBInt64),
                 simColumn("DeletedMsgExpiration", TinyDBInt),
                 simColumn("MaxUserCount", TinyDBInt)};
    for (const SimSamplePopulation::Domain &d : SimSamplePopulation::domains()) {
        SimTable::Row row{{"Domain", d.name}, {"Type", QString::number(d.type)}};
        if (d.type == 2) {
            row.insert(QStringLiteral("Alias"), d.alias);
        } else {
            row.insert(QStringLiteral("BindIp"), QStringLiteral("0.0.0.0"));
            row.insert(QStringLiteral("Description"), d.description);
            row.insert(QStringLiteral("MaxOutgoingMessageSize"),
                       QString::number(d.maxOutgoingMessageSize));
            row.insert(QStringLiteral("MaxUserCount"), QString::number(d.maxUserCount));
            row.insert(QStringLiteral("DeletedMsgExpiration"),
                       QString::number(d.deletedMsgExpiration));
        }
        t.sampleRows << row;
    }
    return t;
}

SimTable ldapTable()
{
    SimTable t;
    t.name = QStringLiteral("Ldap");
    t.columns = {simColumn("Domain", TinyDBString, true), simColumn("ServerName", TinyDBIdList),
                 simColumn("ServerPort", TinyDBPort),     simColumn("BindDN", TinyDBString),
                 simColumn("BindPassword", TinyDBPwd),    simColumn("UserBaseDN", TinyDBString),
                 simColumn("GroupBaseDN", TinyDBString),  simColumn("MapFile", TinyDBString),
                 simColumn("SecureConnection", TinyDBInt)};
    for (const SimSamplePopulation::Mapping &m : SimSamplePopulation::mappings()) {
        t.sampleRows << SimTable::Row{{"Domain", m.domain},
                                      {"ServerName", m.serverName},
                                      {"ServerPort", QString::number(m.serverPort)},
                                      {"BindDN", m.bindDn},
                                      {"BindPassword", QLatin1StringView("NUL.DE3:") + m.bindPassword},
                                      {"UserBaseDN", m.userBaseDn},
                                      {"GroupBaseDN", m.groupBaseDn},
                                      {"MapFile", m.mapFile},
                                      {"SecureConnection", QString::number(m.secureConnection)}};
    }
    return t;
}

} // namespace

void installDomains(SimEngine &engine)
{
    engine.declareTable(domainTable());
    engine.declareTable(ldapTable());
}
