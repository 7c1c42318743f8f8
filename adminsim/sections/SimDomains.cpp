#include "SimDomains.h"

#include "SimEngine.h"
#include "SimSamplePopulation.h"
#include "tinydb_defs.h"

#include <QByteArray>
#include <QStringList>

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
        if (d.name == QLatin1String("example.org")) {
            row.insert(QStringLiteral("FwMode"), QStringLiteral("1"));
            row.insert(QStringLiteral("FwHost"), QStringLiteral("mx.example.org"));
            row.insert(QStringLiteral("FwPort"), QStringLiteral("25"));
            row.insert(QStringLiteral("Footer"), QStringLiteral("Branch office of Example"));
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

// The server's options; later areas add their columns to this one row.
SimTable miscTable()
{
    SimTable t;
    t.name = QStringLiteral("Misc");
    t.singleRow = true;
    t.columns = {simColumn("InternetHostname", TinyDBString), simColumn("PublicFoldersPerDomain", TinyDBInt)};
    t.sampleRows = {{{QStringLiteral("InternetHostname"), QStringLiteral("mx.example.com")},
                     {QStringLiteral("PublicFoldersPerDomain"), QStringLiteral("0")}}};
    return t;
}

const QString logoTableName = QStringLiteral("WebmailLogoStore");

// Where the web-mail logos are kept: one row per domain (its name in lower
// case), the empty name for the server-wide logo.
SimTable logoTable()
{
    SimTable t;
    t.name = logoTableName;
    t.columns = {simColumn("Domain", TinyDBString, true), simColumn("Logo", TinyDBBinary)};
    // A 1 x 1 GIF89a of one white pixel.
    t.sampleRows = {{{QStringLiteral("Domain"), QString()},
                     {QStringLiteral("Logo"),
                      QStringLiteral("47494638396101000100800000ffffff00000021f90401000000002c000000000100"
                                     "0100000202440100" "3b")}}};
    return t;
}

constexpr qsizetype maxLogoBytes = 256 * 1024;

// A logo the server accepts: hexadecimal digits in pairs, at most 256 KiB
// decoded, a GIF.
bool validLogo(const QString &hex)
{
    if (hex.size() % 2 != 0 || hex.size() / 2 > maxLogoBytes)
        return false;
    for (QChar c : hex) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
            return false;
    }
    const QByteArray bytes = QByteArray::fromHex(hex.toLatin1());
    return bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a");
}

QByteArray storedLogo(SimEngine &engine, const QString &domain)
{
    const SimResult r = engine.rows(logoTableName);
    for (const QVariantList &row : r.rows) {
        if (row.value(0).toString().compare(domain, Qt::CaseInsensitive) == 0)
            return row.value(1).toByteArray();
    }
    return QByteArray();
}

SimResult logoAnswer(const QByteArray &logo)
{
    SimResult r;
    r.columns = {{QStringLiteral("Result"), TinyDBInt, 0}, {QStringLiteral("Logo"), TinyDBBinary, 0}};
    r.rows = {{qint64(logo.isEmpty() ? 0 : 1), logo}};
    return r;
}

SimResult resultOne()
{
    SimResult r;
    r.columns = {{QStringLiteral("Result"), TinyDBInt, 0}};
    r.rows = {{qint64(1)}};
    return r;
}

// WebmailLogoGet(["domain"]): the domain's logo, or the server-wide one
// without an argument; empty when none is stored.
SimProcedure logoGet(SimEngine &engine)
{
    SimProcedure p;
    p.name = QStringLiteral("WebmailLogoGet");
    p.checkArguments = [](const QStringList &args) { return args.size() <= 1; };
    p.run = [&engine](const SimSession &, const QStringList &args) {
        return logoAnswer(storedLogo(engine, args.value(0).toLower()));
    };
    return p;
}

// WebmailLogoSet("hex"[, "domain"]): stores a logo; anything but a GIF of
// at most 256 KiB is refused.
SimProcedure logoSet(SimEngine &engine)
{
    SimProcedure p;
    p.name = QStringLiteral("WebmailLogoSet");
    p.writes = true;
    p.checkArguments = [](const QStringList &args) { return args.size() == 1 || args.size() == 2; };
    p.run = [&engine](const SimSession &, const QStringList &args) {
        if (!validLogo(args.first()))
            return SimResult::error(TinyDBErrFunctionParams);
        const QString domain = args.value(1).toLower();
        engine.removeRows(logoTableName, {{QStringLiteral("Domain"), domain}});
        if (!engine.insertRow(logoTableName, {{QStringLiteral("Domain"), domain},
                                              {QStringLiteral("Logo"), args.first()}}))
            return SimResult::error(TinyDBErrIllegal);
        return resultOne();
    };
    return p;
}

// WebmailLogoDefault(["domain"]): the domain (or the server) goes back to
// the default logo.
SimProcedure logoDefault(SimEngine &engine)
{
    SimProcedure p;
    p.name = QStringLiteral("WebmailLogoDefault");
    p.writes = true;
    p.checkArguments = [](const QStringList &args) { return args.size() <= 1; };
    p.run = [&engine](const SimSession &, const QStringList &args) {
        engine.removeRows(logoTableName, {{QStringLiteral("Domain"), args.value(0).toLower()}});
        return resultOne();
    };
    return p;
}

} // namespace

void installDomains(SimEngine &engine)
{
    engine.declareTable(domainTable());
    engine.declareTable(ldapTable());
    engine.declareTable(miscTable());
    engine.declareTable(logoTable());
    engine.addProcedure(logoGet(engine));
    engine.addProcedure(logoSet(engine));
    engine.addProcedure(logoDefault(engine));
}
