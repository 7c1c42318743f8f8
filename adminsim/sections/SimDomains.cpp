/*
 * Declares the simulated server's domain, mapping, option and web-mail logo tables with their
 * sample rows, and answers the logo calls and the mapping's connection test. That test parses the
 * server address, looks up the fake directory's rows, joins them with passwords from bindSecret()
 * and turns the comparison into a message and a result code. The directory rows live in the
 * engine's table, while the passwords of directories added at run time sit in a mutex-guarded map
 * keyed by engine. installDomains() has to run first, because the queries and inserts here work on
 * the tables it declares.
 */
#include "SimDomains.h"

#include "SimEngine.h"
#include "SimSamplePopulation.h"
#include "tinydb_defs.h"

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QStringList>

#include <algorithm>

namespace {

// Builds one sample row per population domain. Name and type are set for each; the other columns
// depend on the type.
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
        // A type 2 row gets its Alias value and none of the binding, description or limit columns,
        // which belong to the other types.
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
        // This test stands outside the type branch, so the forwarding values and the footer come
        // on top of whatever was set above.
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

// ServerName may list several hosts separated by commas. sampleDirectories() splits the same
// value, so one mapping can yield several fake directories.
SimTable ldapTable()
{
    SimTable t;
    t.name = QStringLiteral("Ldap");
    // mappedDomain() reads the domain by position, so Domain has to stay the first column.
    t.columns = {simColumn("Domain", TinyDBString, true), simColumn("ServerName", TinyDBIdList),
                 simColumn("ServerPort", TinyDBPort),     simColumn("BindDN", TinyDBString),
                 simColumn("BindPassword", TinyDBPwd),    simColumn("UserBaseDN", TinyDBString),
                 simColumn("GroupBaseDN", TinyDBString),  simColumn("MapFile", TinyDBString),
                 simColumn("SecureConnection", TinyDBInt)};
    for (const SimSamplePopulation::Mapping &m : SimSamplePopulation::mappings()) {
        // BindPassword and the fake directory's password both come from m.bindPassword. The test
        // with the stored password checks one against the other, so they have to keep a common
        // source.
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
    return simSingleRow(QStringLiteral("Misc"),
                        {simColumn("InternetHostname", TinyDBString), simColumn("PublicFoldersPerDomain", TinyDBInt)},
                        {{QStringLiteral("InternetHostname"), QStringLiteral("mx.example.com")},
                         {QStringLiteral("PublicFoldersPerDomain"), QStringLiteral("0")}});
}

const QString logoTableName = QStringLiteral("WebmailLogoStore");

// Where the web-mail logos are kept: one row per domain (its name in lower
// case), the empty name for the server-wide logo.
SimTable logoTable()
{
    SimTable t;
    t.name = logoTableName;
    // storedLogo() reads these by position: the domain at 0, the logo at 1.
    t.columns = {simColumn("Domain", TinyDBString, true), simColumn("Logo", TinyDBBinary)};
    t.serverOnly = true; // read and written through the logo procedures only
    // A 1 x 1 GIF89a of one white pixel.
    t.sampleRows = {{{QStringLiteral("Domain"), QString()},
                     {QStringLiteral("Logo"),
                      QStringLiteral("47494638396101000100800000ffffff00000021f90401000000002c000000000100"
                                     "0100000202440100" "3b")}}};
    return t;
}

// Counts decoded bytes: 262144 of them arrive as 524288 hexadecimal digits.
constexpr qsizetype maxLogoBytes = 256 * 1024;

// A logo the server accepts: hexadecimal digits in pairs, at most 256 KiB
// decoded, a GIF.
bool validLogo(const QString &hex)
{
    // An odd number of digits cannot form whole bytes. Testing the size first also spares the scan
    // and the decoding of an oversized text.
    if (hex.size() % 2 != 0 || hex.size() / 2 > maxLogoBytes)
        return false;
    // QByteArray::fromHex() skips characters that are not hexadecimal digits instead of failing,
    // so they have to be caught before decoding.
    for (QChar c : hex) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
            return false;
    }
    // The signature is the one part of the image looked at. An empty text passes the checks above
    // and is refused here, since it has no signature.
    const QByteArray bytes = QByteArray::fromHex(hex.toLatin1());
    return bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a");
}

// Compares row by row so that the domain matches in any letter case. Without a match the array is
// empty, which logoAnswer() reports as Result 0.
QByteArray storedLogo(SimEngine &engine, const QString &domain)
{
    const SimResult r = engine.rows(logoTableName);
    for (const QVariantList &row : r.rows) {
        if (row.value(0).toString().compare(domain, Qt::CaseInsensitive) == 0)
            return row.value(1).toByteArray();
    }
    return QByteArray();
}

// Shapes the one-row reply: Result is 1 with a logo and 0 without, so the caller can tell the
// cases apart without looking at the binary column.
SimResult logoAnswer(const QByteArray &logo)
{
    SimResult r;
    r.columns = {{QStringLiteral("Result"), TinyDBInt, 0}, {QStringLiteral("Logo"), TinyDBBinary, 0}};
    r.rows = {{qint64(logo.isEmpty() ? 0 : 1), logo}};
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
        // Without an argument value(0) is an empty string, the key of the server-wide row. A
        // domain that has no row gets Result 0; the server-wide logo does not stand in for it.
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
        // Checked before the old row is removed, so a refused logo leaves the stored one in place.
        if (!validLogo(args.first()))
            return SimResult::error(TinyDBErrFunctionParams);
        // With one argument value(1) is empty and the server-wide row is meant. Lower case gives
        // "Example.COM" and "example.com" the same key, hence one row.
        const QString domain = args.value(1).toLower();
        // Domain is the table's key, so the former row has to go before the new one can take its
        // place.
        engine.removeRows(logoTableName, {{QStringLiteral("Domain"), domain}});
        if (!engine.insertRow(logoTableName, {{QStringLiteral("Domain"), domain},
                                              {QStringLiteral("Logo"), args.first()}}))
            return SimResult::error(TinyDBErrIllegal);
        return SimResult::number(QStringLiteral("Result"), 1);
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
        // Being back at the default means having no row: logoGet() then answers Result 0 for this
        // name. The answer here is 1 whether or not a row existed.
        engine.removeRows(logoTableName, {{QStringLiteral("Domain"), args.value(0).toLower()}});
        return SimResult::number(QStringLiteral("Result"), 1);
    };
    return p;
}

// ---- The fake directories behind "LdapTestVpbExtensions(" ----

const QString directoryTableName = QStringLiteral("LdapTestDirectory");

// The bind passwords of the directories added at run time, by engine:
// kept in memory only, so that neither the database file nor a log ever
// holds one.
struct BindSecrets
{
    // Guards byEngine. It is not recursive, so code holding it must not call bindSecret(), which
    // locks it too.
    QMutex mutex;
    // Keyed by the engine's address, then by secretKey(), so that two engines in one process do
    // not see each other's passwords.
    QHash<const SimEngine *, QHash<QString, QString>> byEngine;
};

// The local static is built on first use, and the language makes that step thread-safe; later
// access to the map needs the mutex.
BindSecrets &bindSecrets()
{
    static BindSecrets secrets;
    return secrets;
}

// Folding both parts to lower case makes lookups ignore case, as simDirectoryBinds() does for
// hosts. The line break keeps the parts apart: without it "ab" with "c" and "a" with "bc" would
// give one key.
QString secretKey(const QString &host, const QString &user)
{
    return host.toLower() + u'\n' + user.toLower();
}

// Holds no password: that goes into bindSecrets() or is worked out again by bindSecret().
// Extensions is written as "1" or "0" and read back as a number.
SimTable::Row directoryRow(const SimFakeDirectory &d, const QString &user)
{
    return {{QStringLiteral("Host"), d.host},
            {QStringLiteral("BindUser"), user},
            {QStringLiteral("PlainPort"), QString::number(d.plainPort)},
            {QStringLiteral("SecurePort"), QString::number(d.securePort)},
            {QStringLiteral("Kind"), d.kind},
            {QStringLiteral("Base"), d.base},
            {QStringLiteral("Extensions"), d.extensions ? QStringLiteral("1") : QStringLiteral("0")}};
}

// Called for the table's rows and again by bindSecret() for the passwords, so it has to give the
// same directories, names and passwords on every call.
QList<SimFakeDirectory> sampleDirectories()
{
    QList<SimFakeDirectory> out;
    for (const SimSamplePopulation::Mapping &m : SimSamplePopulation::mappings()) {
        // A mapping with the servers "a,b" gives two directories that share base, bind name and
        // password. Ports and extensions keep the struct's defaults: 389, 636 and installed.
        for (const QString &host : m.serverName.split(u',')) {
            SimFakeDirectory d;
            d.host = host;
            d.kind = QStringLiteral("ads");
            d.base = m.userBaseDn;
            d.users = {{m.bindDn, m.bindPassword}};
            out << d;
        }
    }
    SimFakeDirectory apple;
    apple.host = QStringLiteral("od.example.org");
    apple.kind = QStringLiteral("apple");
    apple.base = QStringLiteral("dc=od,dc=example,dc=org");
    apple.users = {{QStringLiteral("uid=diradmin,cn=users,dc=od,dc=example,dc=org"),
                    SimSamplePopulation::samplePassword(QStringLiteral("diradmin"))}};
    // Lets the test show a successful bind that still ends in "haven't been found", result 1.
    apple.extensions = false;
    out << apple;
    return out;
}

// One row per host and bind name; the console never reads or writes it.
SimTable directoryTable()
{
    SimTable t;
    t.name = directoryTableName;
    // Host and BindUser form the key together. A directory with two bind names takes two rows,
    // which repeat its ports, kind, base and extensions.
    t.columns = {simColumn("Host", TinyDBString, true), simColumn("BindUser", TinyDBString, true),
                 simColumn("PlainPort", TinyDBInt),
                 simColumn("SecurePort", TinyDBInt),      simColumn("Kind", TinyDBString),
                 simColumn("Base", TinyDBString),         simColumn("Extensions", TinyDBInt)};
    t.serverOnly = true;
    for (const SimFakeDirectory &d : sampleDirectories()) {
        for (const auto &[user, password] : d.users)
            t.sampleRows << directoryRow(d, user);
    }
    return t;
}


} // namespace

// Joins the directory's rows with their passwords. An unknown host and a failed query both give an
// empty list, which the connection test reports as a server it cannot reach.
QList<SimDirectoryBind> simDirectoryBinds(SimEngine &engine, const QString &host)
{
    const SimResult all = engine.rows(directoryTableName);
    QList<SimDirectoryBind> out;
    if (!all.ok())
        return out;
    // Maps column names to positions, so the reads below do not depend on the order in which
    // directoryTable() lists its columns.
    QMap<QString, int> at;
    for (int i = 0; i < all.columns.size(); ++i)
        at.insert(all.columns.at(i).name, i);
    for (const QVariantList &row : all.rows) {
        const auto cell = [&](const char *column) { return row.value(at.value(QLatin1StringView(column))); };
        if (cell("Host").toString().compare(host, Qt::CaseInsensitive) != 0)
            continue;
        const QString user = cell("BindUser").toString();
        // bindSecret() takes the mutex itself, so no lock may be held around this loop.
        out << SimDirectoryBind{user,                          bindSecret(engine, cell("Host").toString(), user),
                              cell("PlainPort").toInt(),     cell("SecurePort").toInt(),
                              cell("Kind").toString(),       cell("Base").toString(),
                              cell("Extensions").toInt() != 0};
    }
    return out;
}

SimDirectoryAddress simParseDirectoryAddress(const QString &text)
{
    SimDirectoryAddress a;
    QString rest = text;
    if (rest.startsWith(QLatin1String("ldaps://"), Qt::CaseInsensitive)) {
        a.secure = true;
        rest.remove(0, 8);
    } else if (rest.startsWith(QLatin1String("ldap://"), Qt::CaseInsensitive)) {
        rest.remove(0, 7);
    }
    const qsizetype colon = rest.lastIndexOf(u':');
    if (colon >= 0) {
        const QString digits = rest.mid(colon + 1);
        // Five digits at most keep toInt() far from overflow. An empty or non-numeric port becomes
        // 0 and fails the range check below, as "host:" does.
        const bool numeric = !digits.isEmpty() && digits.size() <= 5
            && std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        a.port = numeric ? digits.toInt() : 0;
        // An explicit port 0 is refused here, so in a valid address 0 can only mean that no port
        // was given.
        if (a.port < 1 || a.port > 65535)
            return a;
        rest.truncate(colon);
    }
    // Refuses a path or trailing slash as well as a second colon: "[::1]:389" loses its port
    // above, and the rest still contains colons.
    if (rest.isEmpty() || rest.contains(u'/') || rest.contains(u':'))
        return a;
    a.host = rest;
    a.valid = true;
    return a;
}

// Splits at commas and wants a non-empty attribute and value in each part: "cn=admin,dc=example"
// passes, while "cn=" and "cn=a,,dc=b" fail. Blanks around the attribute are tolerated.
bool simIsDistinguishedName(const QString &text)
{
    if (text.trimmed().isEmpty())
        return false;
    for (const QString &part : text.split(u',')) {
        // Needs at least one character before the first equals sign. Later ones belong to the
        // value, so "cn=a=b" passes.
        const qsizetype eq = part.indexOf(u'=');
        if (eq <= 0 || part.mid(eq + 1).trimmed().isEmpty())
            return false;
        const QString attribute = part.left(eq).trimmed();
        if (attribute.isEmpty() || !attribute.at(0).isLetter())
            return false;
        for (QChar c : attribute) {
            if (!c.isLetterOrNumber() && c != u'-')
                return false;
        }
    }
    return true;
}

namespace {

// Result has to stay the second column, because directoryTest() reads it from there for the log.
SimResult directoryAnswer(const QString &message, int result)
{
    SimResult r;
    r.columns = {{QStringLiteral("Message"), TinyDBString, 0}, {QStringLiteral("Result"), TinyDBInt, 0}};
    r.rows = {{message, qint64(result)}};
    return r;
}

// The stored mapping row's domain as spelt there (letter case ignored),
// or empty.
QString mappedDomain(SimEngine &engine, const QString &domain)
{
    // An empty answer means "not mapped". Otherwise the stored spelling is returned, which
    // testDirectory() uses as the key for checking the password.
    const SimResult r = engine.rows(QStringLiteral("Ldap"));
    for (const QVariantList &row : r.rows) {
        const QString name = row.value(0).toString();
        if (name.compare(domain, Qt::CaseInsensitive) == 0)
            return name;
    }
    return QString();
}

// The answer of one test; the password is checked here and never kept.
SimResult testDirectory(SimEngine &engine, const QStringList &args, QString *host)
{
    // The order of the checks decides which error is seen when several apply: mapping, address and
    // port, name syntax, credentials, then extensions. The fixed indexes rely on directoryTest()
    // having admitted five or six arguments.
    const QString &domain = args.at(0);
    const QString &user = args.at(2);
    const QString &base = args.at(3);
    const QString &mapFile = args.at(4);
    // The sixth argument is the password; without it the one stored for the domain counts, so the
    // domain must have a mapping.
    const bool storedPassword = args.size() == 5;

    QString storedDomain;
    if (storedPassword) {
        storedDomain = mappedDomain(engine, domain);
        if (storedDomain.isEmpty())
            return directoryAnswer(QStringLiteral("Domain is not mapped to any LDAP server."), 1);
    }
    const SimDirectoryAddress address = simParseDirectoryAddress(args.at(1));
    // On an unreadable address the caller's placeholder stays, and that is what gets logged.
    if (address.valid)
        *host = address.host;
    const QList<SimDirectoryBind> entries = address.valid ? simDirectoryBinds(engine, address.host)
                                                        : QList<SimDirectoryBind>();
    const QString cannotConnect = QStringLiteral("Can't connect to LDAP server");
    if (entries.isEmpty())
        return directoryAnswer(cannotConnect, 81);
    // Ports, kind, base and extensions are the same in each row that directoryRow() writes for one
    // directory, so the first row can speak for the host.
    const SimDirectoryBind &directory = entries.first();
    if (address.secure) {
        if (directory.securePort == 0)
            return directoryAnswer(QStringLiteral("Cannot contact the LDAP server."), 81);
        if ((address.port ? address.port : 636) != directory.securePort)
            return directoryAnswer(cannotConnect, 81);
    } else if (directory.plainPort == 0 || (address.port ? address.port : 389) != directory.plainPort) {
        return directoryAnswer(cannotConnect, 81);
    }
    // The bind name needs the syntax of a distinguished name only if it contains an equals sign,
    // so a plain login name goes on to the credential check.
    if (!simIsDistinguishedName(base) || (user.contains(u'=') && !simIsDistinguishedName(user)))
        return directoryAnswer(QStringLiteral("Invalid DN syntax"), 34);

    const auto entry = std::find_if(entries.cbegin(), entries.cend(), [&user](const SimDirectoryBind &e) {
        return e.user.compare(user, Qt::CaseInsensitive) == 0;
    });
    // An unknown bind name and a wrong password give the same answer. With a stored password the
    // directory's own password is verified against the mapping row; otherwise it is compared
    // directly with the sixth argument.
    const bool bound = entry != entries.cend()
        && (storedPassword ? engine.verifyPassword(QStringLiteral("Ldap"), {{QStringLiteral("Domain"), storedDomain}},
                                                   QStringLiteral("BindPassword"), entry->password)
                           : args.at(5) == entry->password);
    if (!bound)
        return directoryAnswer(QStringLiteral("Cannot bind to LDAP server (invalid credentials)."), 49);

    // The extensions are looked for under the given base with the given
    // attribute map.
    const QString kindMap = directory.kind + QLatin1String(".map");
    // The map file must be named after the kind, as "ads.map" for "ads", and the given base must
    // equal the directory's or lie below it: "ou=staff,dc=example,dc=org" ends with
    // "dc=example,dc=org".
    const bool found = directory.extensions && mapFile.compare(kindMap, Qt::CaseInsensitive) == 0
        && base.endsWith(directory.base, Qt::CaseInsensitive);
    if (found)
        return directoryAnswer(QStringLiteral("The schema extensions have been found on LDAP server."), 0);
    return directoryAnswer(QStringLiteral("The schema extensions haven't been found on LDAP server."), 1);
}

// LdapTestVpbExtensions("domain", "server", "bind name", "base", "map file"
// [, "password"]): binds to the server's directory with the given
// password, or with the one stored for the domain, and looks for the
// schema extensions. Its log line names the host and the result only.
SimProcedure directoryTest(SimEngine &engine)
{
    SimProcedure p;
    p.name = QStringLiteral("LdapTestVpbExtensions");
    p.quotedArguments = true;
    p.checkArguments = [](const QStringList &args) { return args.size() == 5 || args.size() == 6; };
    p.run = [&engine](const SimSession &, const QStringList &args) {
        QString host = QStringLiteral("(unreadable)");
        SimResult r = testDirectory(engine, args, &host);
        // Of the arguments only the parsed host gets into the log, so a password passed as the
        // sixth one stays out of it.
        engine.log(QStringLiteral("LdapTestVpbExtensions host %1 result %2")
                       .arg(host, r.rows.value(0).value(1).toString()));
        return r;
    };
    return p;
}

} // namespace

// Stores one row per bind name, so a directory without users leaves no trace and cannot be
// reached. It stops at the first row that fails; the names before it stay stored.
bool addFakeDirectory(SimEngine &engine, const SimFakeDirectory &directory, QString *error)
{
    for (const auto &[user, password] : directory.users) {
        if (!engine.insertRow(directoryTableName, directoryRow(directory, user), error))
            return false;
        // The password is recorded after its row has been accepted, and the lock is taken after
        // the engine call, so the engine never runs under it.
        BindSecrets &secrets = bindSecrets();
        QMutexLocker lock(&secrets.mutex);
        secrets.byEngine[&engine].insert(secretKey(directory.host, user), password);
    }
    return true;
}

bool clearFakeDirectories(SimEngine &engine, QString *error)
{
    {
        // The inner block releases the mutex before the engine clears the table.
        BindSecrets &secrets = bindSecrets();
        QMutexLocker lock(&secrets.mutex);
        secrets.byEngine.remove(&engine);
    }
    return engine.clearTable(directoryTableName, error);
}

// Passwords added at run time win over the sample ones, so a sample host and bind name added again
// with another password answers with the new one. An empty string means that neither source knows
// the name.
QString bindSecret(SimEngine &engine, const QString &host, const QString &user)
{
    {
        BindSecrets &secrets = bindSecrets();
        QMutexLocker lock(&secrets.mutex);
        // constFind() avoids creating an empty entry for an engine that has added no directory.
        const auto own = secrets.byEngine.constFind(&engine);
        if (own != secrets.byEngine.cend()) {
            const auto found = own->constFind(secretKey(host, user));
            if (found != own->cend())
                return *found;
        }
    }
    // The sample directories' passwords are derived, never stored.
    for (const SimFakeDirectory &d : sampleDirectories()) {
        if (d.host.compare(host, Qt::CaseInsensitive) != 0)
            continue;
        for (const auto &[name, password] : d.users)
            if (name.compare(user, Qt::CaseInsensitive) == 0)
                return password;
    }
    return QString();
}

// The procedures keep a reference to the engine and query it when they run, so it has to outlive
// them.
void installDomains(SimEngine &engine)
{
    engine.declareTable(domainTable());
    engine.declareTable(ldapTable());
    engine.declareTable(miscTable());
    engine.declareTable(logoTable());
    engine.addProcedure(logoGet(engine));
    engine.addProcedure(logoSet(engine));
    engine.addProcedure(logoDefault(engine));
    engine.declareTable(directoryTable());
    engine.addProcedure(directoryTest(engine));
}
