/*
 * Builds single-row configuration tables with sample values and a set of procedures, and registers
 * them with the engine through installAdvanced. Each table function returns a finished
 * declaration; each procedure function returns a description whose run lambda produces the answer
 * when called. Only the update check keeps hold of the engine and changes a table, while the other
 * procedures answer from constants or captured values.
 */
#include "SimAdvanced.h"

#include "SimEngine.h"
#include "tinydb_defs.h"

namespace {

// Sample rows hold literal texts, not numbers, so 1024 has to be written as "1024" and is
// converted to the column's type later.
QString advancedNumber(qint64 value)
{
    return QString::number(value);
}

// This area's four switches of the options row; other areas add theirs.
SimTable advancedMiscTable()
{
    // simSingleRow sets singleRow, which lets the sample values of several declarations of this
    // table merge into one row. The sample therefore names only the columns declared here.
    return simSingleRow(QStringLiteral("Misc"),
                        {simColumn("ReverseLookup", TinyDBInt), simColumn("ShowServerName", TinyDBInt),
                         simColumn("HideLocalIP", TinyDBInt), simColumn("InsertEnvelopeTo", TinyDBInt)},
                        {{QStringLiteral("ReverseLookup"), advancedNumber(1)},
                         {QStringLiteral("ShowServerName"), advancedNumber(1)},
                         {QStringLiteral("HideLocalIP"), advancedNumber(0)},
                         {QStringLiteral("InsertEnvelopeTo"), advancedNumber(1)}});
}

// The sample value of DisabledMethods is one of the names SimAdvanced::authMethods() returns, so a
// renamed method has to be changed in both places. get_auth_methods() does not read this column:
// it lists PLAIN whether or not the row disables it.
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
    // The two limits are INT64, so they are not held to the 32-bit range of the INT columns. In
    // the sample the soft limit, 1024, lies above the hard one, 500.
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

// The proxy the server's own web traffic may go through; the password is
// stored hashed and answered only as the marker.
SimTable advancedHttpProxyTable()
{
    // Port has its own type, whose literals must lie between 0 and 65535, so 3128 converts while
    // 70000 would be refused. The switches are plain INT columns and accept any number in that
    // type's range.
    return simSingleRow(QStringLiteral("HttpProxy"),
                        {simColumn("UseProxy", TinyDBInt), simColumn("Address", TinyDBString),
                         simColumn("Port", TinyDBPort), simColumn("Authentication", TinyDBInt),
                         simColumn("User", TinyDBString), simColumn("Password", TinyDBPwd)},
                        {{QStringLiteral("UseProxy"), advancedNumber(0)},
                         {QStringLiteral("Address"), QStringLiteral("proxy.example.com")},
                         {QStringLiteral("Port"), advancedNumber(3128)},
                         {QStringLiteral("Authentication"), advancedNumber(0)},
                         {QStringLiteral("User"), QString()},
                         {QStringLiteral("Password"), QString()}});
}

// Master authentication to this server, and the name the clustering pages
// give it.
SimTable advancedClusterTable()
{
    // The PWD type matters for BackendMasterPassword: toCell answers such a column through
    // SimPasswords::marker, whereas a STRING column would send the stored text itself to the
    // client.
    return simSingleRow(QStringLiteral("Cluster"),
                        {simColumn("BackendModeEnabled", TinyDBInt), simColumn("BackendMasterPassword", TinyDBPwd),
                         simColumn("BackendAcl", TinyDBString), simColumn("BackendName", TinyDBString)},
                        {{QStringLiteral("BackendModeEnabled"), advancedNumber(0)},
                         {QStringLiteral("BackendMasterPassword"), QString()},
                         {QStringLiteral("BackendAcl"), QString()},
                         {QStringLiteral("BackendName"), QStringLiteral("node2")}});
}

// The update checker: the last check is a fixed stamp of the sample.
SimTable advancedUpdateTable()
{
    // UpdateCheck() finds this table and its LastCheck column by their names as text, so renaming
    // either one here means changing the procedure as well.
    return simSingleRow(QStringLiteral("Update"),
                        {simColumn("Enabled", TinyDBInt), simColumn("LastCheck", TinyDBInt),
                         simColumn("VersionToCheck", TinyDBString), simColumn("DownloadedFile", TinyDBString)},
                        {{QStringLiteral("Enabled"), advancedNumber(1)},
                         {QStringLiteral("LastCheck"), advancedNumber(1767225600)},
                         {QStringLiteral("VersionToCheck"), QString()},
                         {QStringLiteral("DownloadedFile"), QString()}});
}

// All three columns are INT. For these an empty literal is stored as null and answered as 0, so
// clearing a field does not bring back the sample's value.
SimTable advancedHttpTable()
{
    return simSingleRow(QStringLiteral("Http"),
                        {simColumn("MaxPostSize", TinyDBInt), simColumn("SessionExpireTimeout", TinyDBInt),
                         simColumn("CheckSessionClientIp", TinyDBInt)},
                        {{QStringLiteral("MaxPostSize"), advancedNumber(20)},
                         {QStringLiteral("SessionExpireTimeout"), advancedNumber(1800)},
                         {QStringLiteral("CheckSessionClientIp"), advancedNumber(1)}});
}

// Checks for a newer version: only the time of the check changes, nothing
// is downloaded.
SimProcedure advancedUpdateCheck(SimEngine &engine)
{
    // The lambda captures the engine by reference, so the engine must outlive every copy of this
    // procedure.
    SimProcedure p;
    p.name = QStringLiteral("UpdateCheck");
    p.writes = true;
    p.checkArguments = SimProcedure::noArguments;
    p.run = [&engine](const SimSession &, const QStringList &) {
        QString error;
        // The call passes no row selection, which suits a table of one row. On failure the client
        // gets only the error code; the text in error is not passed on.
        if (!engine.updateRows(QStringLiteral("Update"), {{QStringLiteral("LastCheck"), QString::number(engine.now())}},
                               &error))
            return SimResult::error(TinyDBErrIllegal);
        return SimResult::number(QStringLiteral("Result"), 1);
    };
    return p;
}

// The installed version of an add-on, empty when it is not installed.
SimProcedure advancedAddOnVersion(const char *name, const QString &version)
{
    SimProcedure p;
    p.name = QLatin1String(name);
    p.checkArguments = SimProcedure::noArguments;
    // The version is captured by value because the parameter refers to a temporary of the caller,
    // which is gone by the time the procedure runs.
    p.run = [version](const SimSession &, const QStringList &) {
        SimResult r;
        r.columns = {{QStringLiteral("Version"), TinyDBString, 0}};
        // There is one row in either case, so an add-on that is not installed shows as an empty
        // text and not as an empty result. The affected count below is set by hand and must agree
        // with the rows.
        r.rows = {{version}};
        r.affected = 1;
        return r;
    };
    return p;
}

SimProcedure advancedAuthMethods()
{
    SimProcedure p;
    p.name = QStringLiteral("get_auth_methods");
    p.checkArguments = SimProcedure::noArguments;
    p.run = [](const SimSession &, const QStringList &) {
        SimResult r;
        r.columns = {{QStringLiteral("Name"), TinyDBString, 0}, {QStringLiteral("Secure"), TinyDBInt, 0}};
        // The names are compared whole and with letter case, so "CRAM-MD5" gives 1 and "PLAIN"
        // gives 0. A method added to authMethods() but not to this list is answered as 0.
        const QStringList secure{QStringLiteral("CRAM-MD5"), QStringLiteral("DIGEST-MD5"), QStringLiteral("MD5"),
                                 QStringLiteral("NTLM"), QStringLiteral("GSSAPI")};
        // Taking the names from authMethods() keeps the rows in the order that function promises
        // to its other callers.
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
    // Marked as writing like UpdateCheck(), although run changes no table.
    p.writes = true;
    p.checkArguments = SimProcedure::noArguments;
    p.run = [](const SimSession &, const QStringList &) {
        SimResult r;
        r.columns = {{QStringLiteral("Result"), TinyDBInt, 0}, {QStringLiteral("Message"), TinyDBString, 0}};
        // The row carries a Result of 1 and an empty Message. Its cells must follow the order of
        // the columns above, since they are matched by position.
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
    engine.declareTable(advancedHttpProxyTable());
    engine.declareTable(advancedClusterTable());
    engine.declareTable(advancedUpdateTable());
    engine.declareTable(advancedHttpTable());
    // This is the one procedure that needs the engine after installation, so it is the one given a
    // reference to it.
    engine.addProcedure(advancedUpdateCheck(engine));
    // The two add-ons cover both answers: this one reports "6.1.2", the next an empty version,
    // which stands for not installed.
    engine.addProcedure(advancedAddOnVersion("UpdateGetZRWVersion", QStringLiteral("6.1.2")));
    engine.addProcedure(advancedAddOnVersion("UpdateGetWYTVersion", QString()));
}
