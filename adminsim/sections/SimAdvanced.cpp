#include "SimAdvanced.h"

#include "SimEngine.h"
#include "tinydb_defs.h"

namespace {

QString advancedNumber(qint64 value)
{
    return QString::number(value);
}

// This area's four switches of the options row; other areas add theirs.
SimTable advancedMiscTable()
{
    return simSingleRow(QStringLiteral("Misc"),
                        {simColumn("ReverseLookup", TinyDBInt), simColumn("ShowServerName", TinyDBInt),
                         simColumn("HideLocalIP", TinyDBInt), simColumn("InsertEnvelopeTo", TinyDBInt)},
                        {{QStringLiteral("ReverseLookup"), advancedNumber(1)},
                         {QStringLiteral("ShowServerName"), advancedNumber(1)},
                         {QStringLiteral("HideLocalIP"), advancedNumber(0)},
                         {QStringLiteral("InsertEnvelopeTo"), advancedNumber(1)}});
}

SimTable advancedSecurityTable()
{
    return simSingleRow(QStringLiteral("Security"),
                        {simColumn("Mode", TinyDBInt), simColumn("AuthException", TinyDBInt),
                         simColumn("AuthAcl", TinyDBString), simColumn("SslException", TinyDBInt),
                         simColumn("SslAcl", TinyDBString), simColumn("DisabledMethods", TinyDBString),
                         simColumn("AllowNTLMForKerberos", TinyDBInt), simColumn("LockoutCount", TinyDBInt),
                         simColumn("LockoutResetInterval", TinyDBInt)},
                        {{QStringLiteral("Mode"), advancedNumber(1)},
                         {QStringLiteral("AuthException"), advancedNumber(1)},
                         {QStringLiteral("AuthAcl"), QStringLiteral("lan")},
                         {QStringLiteral("SslException"), advancedNumber(0)},
                         {QStringLiteral("SslAcl"), QString()},
                         {QStringLiteral("DisabledMethods"), QStringLiteral("PLAIN")},
                         {QStringLiteral("AllowNTLMForKerberos"), advancedNumber(0)},
                         {QStringLiteral("LockoutCount"), advancedNumber(0)},
                         {QStringLiteral("LockoutResetInterval"), advancedNumber(30)}});
}

// The one row of the server's directories, in megabytes for the limits.
SimTable advancedDirectoriesTable()
{
    return simSingleRow(QStringLiteral("Directories"),
                        {simColumn("StoreDir", TinyDBString), simColumn("ArchiveDir", TinyDBString),
                         simColumn("BackupDir", TinyDBString), simColumn("StoreFreeSoftLimit", TinyDBInt64),
                         simColumn("StoreFreeHardLimit", TinyDBInt64)},
                        {{QStringLiteral("StoreDir"), QStringLiteral("/srv/postbay/store")},
                         {QStringLiteral("ArchiveDir"), QStringLiteral("/srv/postbay/archive")},
                         {QStringLiteral("BackupDir"), QStringLiteral("/srv/postbay/backup")},
                         {QStringLiteral("StoreFreeSoftLimit"), advancedNumber(1024)},
                         {QStringLiteral("StoreFreeHardLimit"), advancedNumber(500)}});
}

SimProcedure advancedAuthMethods()
{
    SimProcedure p;
    p.name = QStringLiteral("get_auth_methods");
    p.checkArguments = SimProcedure::noArguments;
    p.run = [](const SimSession &, const QStringList &) {
        SimResult r;
        r.columns = {{QStringLiteral("Name"), TinyDBString, 0}, {QStringLiteral("Secure"), TinyDBInt, 0}};
        const QStringList secure{QStringLiteral("CRAM-MD5"), QStringLiteral("DIGEST-MD5"), QStringLiteral("MD5"),
                                 QStringLiteral("NTLM"), QStringLiteral("GSSAPI")};
        for (const QString &name : SimAdvanced::authMethods())
            r.rows.append({name, secure.contains(name) ? 1 : 0});
        r.affected = r.rows.size();
        return r;
    };
    return p;
}

// Nothing is locked on the stand-in: every call succeeds.
SimProcedure advancedResetLockout()
{
    SimProcedure p;
    p.name = QStringLiteral("ResetLockoutTracker");
    p.writes = true;
    p.checkArguments = SimProcedure::noArguments;
    p.run = [](const SimSession &, const QStringList &) {
        SimResult r;
        r.columns = {{QStringLiteral("Result"), TinyDBInt, 0}, {QStringLiteral("Message"), TinyDBString, 0}};
        r.rows = {{1, QString()}};
        r.affected = 1;
        return r;
    };
    return p;
}

} // namespace

QStringList SimAdvanced::authMethods()
{
    // "MD5" is part of other names on purpose: the console compares whole names.
    return {QStringLiteral("PLAIN"),   QStringLiteral("LOGIN"), QStringLiteral("CRAM-MD5"),
            QStringLiteral("DIGEST-MD5"), QStringLiteral("MD5"), QStringLiteral("NTLM"),
            QStringLiteral("GSSAPI")};
}

void installAdvanced(SimEngine &engine)
{
    engine.declareTable(advancedMiscTable());
    engine.declareTable(advancedSecurityTable());
    engine.declareTable(advancedDirectoriesTable());
    engine.addProcedure(advancedAuthMethods());
    engine.addProcedure(advancedResetLockout());
}
