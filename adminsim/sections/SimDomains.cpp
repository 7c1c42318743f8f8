#include "SimDomains.h"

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

SimTable domainTable()
{
    SimTable t;
    t.name = QStringLiteral("Domain");
    t.columns = {column("Domain", TinyDBString, true),
                 column("Type", TinyDBInt),
                 column("Alias", TinyDBString),
                 column("StoreType", TinyDBInt),
                 column("BindIp", TinyDBIpAddr),
                 column("FwHost", TinyDBString),
                 column("FwPort", TinyDBPort),
                 column("FwOffline", TinyDBInt),
                 column("NtAuthDomain", TinyDBString),
                 column("PamService", TinyDBString),
                 column("KerberosRealm", TinyDBString),
                 column("Description", TinyDBString),
                 column("FwMode", TinyDBInt),
                 column("Footer", TinyDBString),
                 column("FwAliasMode", TinyDBInt),
                 column("MaxOutgoingMessageSize", TinyDBInt64),
                 column("DeletedMsgExpiration", TinyDBInt),
                 column("MaxUserCount", TinyDBInt)};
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
    t.columns = {column("Domain", TinyDBString, true), column("ServerName", TinyDBIdList),
                 column("ServerPort", TinyDBPort),     column("BindDN", TinyDBString),
                 column("BindPassword", TinyDBPwd),    column("UserBaseDN", TinyDBString),
                 column("GroupBaseDN", TinyDBString),  column("MapFile", TinyDBString),
                 column("SecureConnection", TinyDBInt)};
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
