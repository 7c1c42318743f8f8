/*
 * Plays the part of outside user directories and of a public address book, both backed by
 * server-only tables. An import procedure first checks the address, the port, the names and the
 * password against the known directory binds, then lists matching rows of the entry table; a
 * refusal comes back as an ordinary row. The address book procedures name the public folders and
 * store entries in them, which simAddressBook reads back. A sample step fills the directories and
 * then adds inactive accounts to the User and Group tables.
 */
#include "SimDirectory.h"

#include "SimDomains.h"
#include "SimCatalogue.h"
#include "SimEngine.h"
#include "SimSamplePopulation.h"
#include "tinydb_defs.h"

#include <QMap>

#include <algorithm>

namespace {

const QString entryTableName = QStringLiteral("LdapTestDirectoryEntry");
const QString bookTableName = QStringLiteral("AddressBookEntry");

// The answer columns of the import functions.
SimResult importColumns()
{
    // Listings and refusals share this layout. The user name must stay first and the description
    // third, because importProcedure reads both by position to tell a refusal from a listing.
    SimResult r;
    r.columns = {{QStringLiteral("UserName"), TinyDBString, 0},
                 {QStringLiteral("FullName"), TinyDBString, 0},
                 {QStringLiteral("Description"), TinyDBString, 0},
                 {QStringLiteral("Account_enabled"), TinyDBInt, 0}};
    return r;
}

// The directory refused: one row without a user name, the reason in its
// description.
SimResult importError(const QString &text)
{
    // The empty user name is the mark of failure that importProcedure looks for.
    SimResult r = importColumns();
    r.rows = {{QString(), QString(), text, qint64(0)}};
    return r;
}

// The entries of the directory on `host` whose login name holds the
// filter (the default filter and an empty one match every entry).
SimResult importEntries(SimEngine &engine, const QString &host, const QString &filter)
{
    SimResult r = importColumns();
    const SimResult all = engine.rows(entryTableName);
    // Maps column names to positions, so the code below does not depend on the column order of the
    // table.
    QMap<QString, int> at;
    for (int i = 0; i < all.columns.size(); ++i)
        at.insert(all.columns.at(i).name, i);
    // The filter is not parsed as an LDAP expression. Apart from the default text, which must
    // match exactly, it is a plain piece of the login name: "GAR" finds "mgarcia", while another
    // filter in brackets is searched for literally.
    const bool every = filter.isEmpty() || filter == simDefaultLdapFilter();
    for (const QVariantList &row : all.rows) {
        // An unknown column name would give position 0, which is another column's value, so the
        // names used here must match those of entryTable.
        const auto cell = [&](const char *column) { return row.value(at.value(QLatin1StringView(column))); };
        if (cell("Host").toString().compare(host, Qt::CaseInsensitive) != 0)
            continue;
        const QString name = cell("UserName").toString();
        if (!every && !name.contains(filter, Qt::CaseInsensitive))
            continue;
        r.rows.append({name, cell("FullName").toString(), cell("Description").toString(),
                       qint64(cell("Account_enabled").toInt())});
    }
    return r;
}

// ImportAdsUsers / ImportEdUsers ("server", "bind name", "password",
// "base", "filter"): binds with the given password (checked here, never
// kept or logged) and lists the directory's entries.
SimResult importLdap(SimEngine &engine, const QStringList &args, const QString &kind)
{
    // The checks run from the outside in: address, directory, port, name syntax, credentials,
    // base. The first that fails decides the message, so a malformed name is reported before a
    // wrong password.
    const SimDirectoryAddress address = simParseDirectoryAddress(args.at(0));
    const QString cannotContact = QStringLiteral("Cannot contact the LDAP server.");
    if (!address.valid)
        return importError(cannotContact);
    QList<SimDirectoryBind> binds = simDirectoryBinds(engine, address.host);
    // A host of another kind is treated as if nothing answered there: asking for the "ed" host
    // through ImportAdsUsers gives the cannot-contact message.
    binds.removeIf([&kind](const SimDirectoryBind &b) { return b.kind != kind; });
    if (binds.isEmpty())
        return importError(cannotContact);
    // A reference into the list, so binds must not be changed from here on. The ports and the base
    // come from this first record, while the credentials are tried against every record of the
    // host and kind.
    const SimDirectoryBind &directory = binds.first();
    // Port 0 stands for an address without a port and becomes the usual LDAP port, 636 for a
    // secure address and 389 for a plain one. The result must equal the directory's port of the
    // same sort, so a secure request to the plain port is refused.
    const int port = address.port ? address.port : (address.secure ? 636 : 389);
    if (port != (address.secure ? directory.securePort : directory.plainPort))
        return importError(cannotContact);
    const QString &user = args.at(1);
    const QString &base = args.at(3);
    // The base must be a distinguished name. The user must be one if it holds an equals sign;
    // other login forms go straight on to the credential check.
    if (!simIsDistinguishedName(base) || (user.contains(u'=') && !simIsDistinguishedName(user)))
        return importError(QStringLiteral("Invalid DN syntax"));
    // The user name ignores letter case, the password does not. Both must match within the same
    // record.
    const bool bound = std::any_of(binds.cbegin(), binds.cend(), [&](const SimDirectoryBind &b) {
        return b.user.compare(user, Qt::CaseInsensitive) == 0 && b.password == args.at(2);
    });
    if (!bound)
        return importError(QStringLiteral("Cannot bind to LDAP server (invalid credentials)."));
    // The requested base must be the directory's own or end with it: with "o=example",
    // "ou=staff,o=example" passes. It is a check alone, as the listing below is narrowed by host
    // and filter.
    if (!base.endsWith(directory.base, Qt::CaseInsensitive))
        return importError(QStringLiteral("Invalid DN syntax"));
    return importEntries(engine, address.host, args.at(4));
}

// Serves both LDAP kinds. The name and the kind are captured by value because run is called after
// this function has returned; the engine is captured by reference and must outlive the procedure.
SimProcedure importProcedure(SimEngine &engine, const QString &name, const QString &kind)
{
    SimProcedure p;
    p.name = name;
    p.writes = true;
    p.quotedArguments = true;
    // importLdap indexes arguments 0 to 4 without testing, so exactly five must be ensured here.
    p.checkArguments = [](const QStringList &args) { return args.size() == 5; };
    p.run = [&engine, name, kind](const SimSession &, const QStringList &args) {
        SimResult r = importLdap(engine, args, kind);
        // A listing without rows is a success and is logged as "0 entries"; one row with an empty
        // user name is a refusal.
        const bool failed = r.rows.size() == 1 && r.rows.first().value(0).toString().isEmpty();
        // The server and the bind name only: never the password.
        engine.log(QStringLiteral("%1 server %2 result %3")
                       .arg(name, args.at(0), failed ? r.rows.first().value(2).toString()
                                                     : QStringLiteral("%1 entries").arg(r.rows.size())));
        return r;
    };
    return p;
}

// The NT domain's entries; an empty name means the server's own domain,
// the first NT directory.
SimProcedure importNtProcedure(SimEngine &engine)
{
    SimProcedure p;
    p.name = QStringLiteral("ImportNtUsers");
    p.writes = true;
    p.quotedArguments = true;
    p.checkArguments = [](const QStringList &args) { return args.size() == 1; };
    p.run = [&engine](const SimSession &, const QStringList &args) {
        QString domain = args.at(0).trimmed();
        // This name must equal the NT host that fillDirectories adds. The argument is trimmed
        // first, so blanks count as empty too.
        if (domain.isEmpty())
            domain = QStringLiteral("CORP");
        if (simDirectoryBinds(engine, domain).isEmpty())
            return importError(QStringLiteral("Cannot contact the LDAP server."));
        // The empty filter lists every entry of the domain; this procedure takes neither
        // credentials nor a filter.
        return importEntries(engine, domain, QString());
    };
    return p;
}

SimProcedure defaultFilterProcedure()
{
    SimProcedure p;
    p.name = QStringLiteral("LdapGetDefaultFilter");
    p.checkArguments = SimProcedure::noArguments;
    p.run = [](const SimSession &, const QStringList &) {
        SimResult r;
        r.columns = {{QStringLiteral("Filter"), TinyDBString, 0}};
        r.rows = {{simDefaultLdapFilter()}};
        return r;
    };
    return p;
}

// The public folders of a domain: the server's and the domain's own.
QStringList bookFolders(const QString &domain)
{
    return {QStringLiteral("#public/Contacts"), QStringLiteral("#public@%1/Contacts").arg(domain)};
}

SimProcedure bookListProcedure()
{
    SimProcedure p;
    p.name = QStringLiteral("AddressBookList");
    p.quotedArguments = true;
    p.checkArguments = [](const QStringList &args) { return args.size() == 1; };
    p.run = [](const SimSession &, const QStringList &args) {
        SimResult r;
        r.columns = {{QStringLiteral("FolderName"), TinyDBString, 0}};
        // The domain is not looked up: any argument gives two rows, and its existence is tested
        // when an entry is added.
        for (const QString &folder : bookFolders(args.at(0)))
            r.rows.append({folder});
        return r;
    };
    return p;
}

bool knownDomain(SimEngine &engine, const QString &domain)
{
    const SimResult r = engine.rows(QStringLiteral("Domain"));
    // Relies on the domain's name being the first column of the Domain table.
    return std::any_of(r.rows.cbegin(), r.rows.cend(), [&domain](const QVariantList &row) {
        return row.value(0).toString().compare(domain, Qt::CaseInsensitive) == 0;
    });
}

bool knownFolder(SimEngine &engine, const QString &folder)
{
    if (folder == QLatin1String("#public/Contacts"))
        return true;
    const QLatin1StringView head("#public@"), tail("/Contacts");
    if (!folder.startsWith(head) || !folder.endsWith(tail))
        return false;
    return knownDomain(engine, folder.mid(head.size(), folder.size() - head.size() - tail.size()));
}

// AddressBookAdd("folder", "display name", "address"...): one entry per
// first address; publishing it again replaces it.
SimProcedure bookAddProcedure(SimEngine &engine)
{
    SimProcedure p;
    p.name = QStringLiteral("AddressBookAdd");
    p.writes = true;
    p.quotedArguments = true;
    // A folder, a display name and at least one address; without the third, addresses.first()
    // below would have nothing to return.
    p.checkArguments = [](const QStringList &args) { return args.size() >= 3; };
    p.run = [&engine](const SimSession &, const QStringList &args) {
        if (!knownFolder(engine, args.at(0)))
            return SimResult::error(TinyDBErrFunctionParams);
        const QStringList addresses = args.mid(2);
        // One empty address refuses the whole call, and it does so before the existing entry is
        // touched.
        if (std::any_of(addresses.cbegin(), addresses.cend(), [](const QString &a) { return a.isEmpty(); }))
            return SimResult::error(TinyDBErrFunctionParams);
        // These two cells are the table's key. The first address identifies the entry, so the same
        // addresses in another order can make a second entry.
        const SimTable::Row key{{QStringLiteral("Folder"), args.at(0)}, {QStringLiteral("Email"), addresses.first()}};
        // The old row has to go before the insert, as its key is the same as the new one's.
        engine.removeRows(bookTableName, key);
        SimTable::Row row = key;
        row.insert(QStringLiteral("DisplayName"), args.at(1));
        // The newline is the separator simAddressBook splits on.
        row.insert(QStringLiteral("Addresses"), addresses.join(u'\n'));
        QString error;
        if (!engine.insertRow(bookTableName, row, &error)) {
            // The reason goes to the log; the client gets the general system error.
            engine.log(QStringLiteral("AddressBookAdd: ") + error);
            return SimResult::error(TinyDBErrSystem);
        }
        SimResult r;
        r.columns = {{QStringLiteral("Result"), TinyDBInt, 0}};
        r.rows = {{qint64(1)}};
        return r;
    };
    return p;
}

SimTable entryTable()
{
    SimTable t;
    t.name = entryTableName;
    // Entries may differ only in letter case: a number is the key.
    t.columns = {simColumn("Seq", TinyDBInt, true), simColumn("Host", TinyDBString), simColumn("UserName", TinyDBString),
                 simColumn("FullName", TinyDBString), simColumn("Description", TinyDBString),
                 simColumn("Account_enabled", TinyDBInt)};
    t.serverOnly = true;
    return t;
}

SimTable bookTable()
{
    SimTable t;
    t.name = bookTableName;
    // Folder and address form the key together, so one address may appear in both public folders.
    t.columns = {simColumn("Folder", TinyDBString, true), simColumn("Email", TinyDBString, true),
                 simColumn("DisplayName", TinyDBString), simColumn("Addresses", TinyDBString)};
    t.serverOnly = true;
    return t;
}

// Whether the catalogue's table has every column named (a reduced
// catalogue, as some tests build, gets no rows).
bool hasColumns(SimEngine &engine, const QString &table, std::initializer_list<const char *> columns)
{
    // A missing table gives an empty optional and so counts as not having the columns.
    const std::optional<SimTable> t = engine.catalogue().table(table);
    return t && std::all_of(columns.begin(), columns.end(),
                            [&t](const char *c) { return t->columnIndex(QLatin1String(c)) >= 0; });
}

// The NT domain and the eDirectory beside the mapped Active Directory, and
// the accounts each of them offers.
bool fillDirectories(SimEngine &engine, QString *error)
{
    // Answers success without adding rows, so the sample step goes on instead of failing.
    if (!hasColumns(engine, QStringLiteral("LdapTestDirectory"), {"Host", "BindUser", "Kind"}))
        return true;
    SimFakeDirectory nt;
    nt.host = QStringLiteral("CORP");
    nt.kind = QStringLiteral("nt");
    // No LDAP request can match port 0, because importLdap replaces a 0 by the default port before
    // comparing. This directory is read through ImportNtUsers.
    nt.plainPort = 0;
    nt.securePort = 0;
    nt.users = {{QStringLiteral("CORP\\Administrator"), SimSamplePopulation::samplePassword(QStringLiteral("nt"))}};
    SimFakeDirectory ed;
    ed.host = QStringLiteral("nds.example.org");
    ed.kind = QStringLiteral("ed");
    ed.base = QStringLiteral("o=example");
    ed.users = {{QStringLiteral("cn=admin,o=example"), SimSamplePopulation::samplePassword(QStringLiteral("nds"))}};
    ed.extensions = false;
    // Each fill starts them afresh.
    for (const SimFakeDirectory *d : {&nt, &ed}) {
        engine.removeRows(QStringLiteral("LdapTestDirectory"), {{QStringLiteral("Host"), d->host}});
        if (!addFakeDirectory(engine, *d, error))
            return false;
    }
    // The entries are keyed by a running number, so a second fill without this would add every
    // account again.
    if (!engine.clearTable(entryTableName, error))
        return false;
    const QList<SimDirectoryEntry> entries = {
        {QStringLiteral("CORP"), QStringLiteral("tnguyen"), QStringLiteral("Tran Nguyen"), QStringLiteral("Accounting"), true},
        {QStringLiteral("CORP"), QStringLiteral("mgarcia"), QStringLiteral("Maria Garcia"), QStringLiteral("Front desk"), true},
        {QStringLiteral("nds.example.org"), QStringLiteral("pmuller"), QStringLiteral("Petra Muller"), QStringLiteral("Logistics"), true},
        {QStringLiteral("nds.example.org"), QStringLiteral("kbrown"), QStringLiteral("Kim Brown"), QString(), false},
    };
    for (const SimDirectoryEntry &e : entries) {
        if (!addFakeDirectoryEntry(engine, e, error))
            return false;
    }
    // Templates without a host; the loop below copies them once for each mapped server.
    const QList<SimDirectoryEntry> ads = {
        {QString(), QStringLiteral("ahall"), QStringLiteral("Alice Hall"), QStringLiteral("Research"), true},
        {QString(), QStringLiteral("bking"), QStringLiteral("Ben King"), QStringLiteral("Research"), true},
        {QString(), QStringLiteral("cwood"), QStringLiteral("Carol Wood"), QStringLiteral("Sales"), false},
    };
    for (const SimSamplePopulation::Mapping &m : SimSamplePopulation::mappings()) {
        // A mapping may name several servers separated by commas, and each gets the full set: two
        // hosts make six entries.
        for (const QString &host : m.serverName.split(u',')) {
            // Taken by value, since the host is changed and the templates are constant.
            for (SimDirectoryEntry e : ads) {
                e.host = host;
                if (!addFakeDirectoryEntry(engine, e, error))
                    return false;
            }
        }
    }
    return true;
}

// Directory accounts of the mapped domain that are not active on the
// mail server yet: two users and one group.
bool fillInactiveAccounts(SimEngine &engine, QString *error)
{
    // Both tables are tested before the first insert, so a reduced catalogue gets neither the
    // users nor the group.
    if (!hasColumns(engine, QStringLiteral("User"),
                    {"Name", "Domain", "Fullname", "Password", "Account_enabled", "$RowSource", "$RowActive"})
        || !hasColumns(engine, QStringLiteral("Group"), {"Name", "Domain", "Description", "$RowSource", "$RowActive"}))
        return true;
    for (const SimSamplePopulation::Mapping &m : SimSamplePopulation::mappings()) {
        const QList<std::pair<QString, QString>> users = {{QStringLiteral("dpatel"), QStringLiteral("Dev Patel")},
                                                          {QStringLiteral("eclark"), QStringLiteral("Emma Clark")}};
        for (const auto &[name, fullName] : users) {
            // Removing the account first lets the step run again without a clash on the same name
            // and domain. The group below is handled the same way.
            engine.removeRows(QStringLiteral("User"), {{QStringLiteral("Name"), name}, {QStringLiteral("Domain"), m.domain}});
            if (!engine.insertRow(QStringLiteral("User"),
                                  {{QStringLiteral("Name"), name},
                                   {QStringLiteral("Domain"), m.domain},
                                   {QStringLiteral("Fullname"), fullName},
                                   {QStringLiteral("Password"), QLatin1String("NUL:") + SimSamplePopulation::samplePassword(name)},
                                   {QStringLiteral("Account_enabled"), QStringLiteral("0")},
                                   {QStringLiteral("$RowSource"), QStringLiteral("1")},
                                   {QStringLiteral("$RowActive"), QStringLiteral("0")}},
                                  error))
                return false;
        }
        engine.removeRows(QStringLiteral("Group"),
                          {{QStringLiteral("Name"), QStringLiteral("Marketing")}, {QStringLiteral("Domain"), m.domain}});
        if (!engine.insertRow(QStringLiteral("Group"),
                              {{QStringLiteral("Name"), QStringLiteral("Marketing")},
                               {QStringLiteral("Domain"), m.domain},
                               {QStringLiteral("Description"), QStringLiteral("Marketing team")},
                               {QStringLiteral("$RowSource"), QStringLiteral("1")},
                               {QStringLiteral("$RowActive"), QStringLiteral("0")}},
                              error))
            return false;
    }
    return true;
}

} // namespace

// importEntries compares the filter with this exact text, so a client that sends back what
// LdapGetDefaultFilter answered gets every entry.
QString simDefaultLdapFilter()
{
    return QStringLiteral("(&(objectClass=user)(objectCategory=person))");
}

bool addFakeDirectoryEntry(SimEngine &engine, const SimDirectoryEntry &entry, QString *error)
{
    const SimResult all = engine.rows(entryTableName);
    // Takes the highest number in use plus one, so an empty table starts at 1. Counting rows would
    // not do: with 1 and 3 left after a removal, the count gives 3 again, while this gives 4. Seq
    // must remain the first column, as it is read by position.
    qint64 seq = 0;
    for (const QVariantList &row : all.rows)
        seq = std::max(seq, row.value(0).toLongLong());
    return engine.insertRow(entryTableName,
                            {{QStringLiteral("Seq"), QString::number(seq + 1)},
                             {QStringLiteral("Host"), entry.host},
                             {QStringLiteral("UserName"), entry.userName},
                             {QStringLiteral("FullName"), entry.fullName},
                             {QStringLiteral("Description"), entry.description},
                             {QStringLiteral("Account_enabled"), entry.enabled ? QStringLiteral("1") : QStringLiteral("0")}},
                            error);
}

// The Email column is not returned, because bookAddProcedure stores the same address as the first
// item of Addresses.
QList<SimAddressBookEntry> simAddressBook(SimEngine &engine)
{
    QList<SimAddressBookEntry> out;
    const SimResult all = engine.rows(bookTableName);
    QMap<QString, int> at;
    for (int i = 0; i < all.columns.size(); ++i)
        at.insert(all.columns.at(i).name, i);
    for (const QVariantList &row : all.rows) {
        const auto cell = [&](const char *column) { return row.value(at.value(QLatin1StringView(column))).toString(); };
        out.append({cell("Folder"), cell("DisplayName"), cell("Addresses").split(u'\n')});
    }
    return out;
}

void installDirectory(SimEngine &engine)
{
    engine.declareTable(entryTable());
    engine.declareTable(bookTable());
    engine.addProcedure(defaultFilterProcedure());
    engine.addProcedure(importNtProcedure(engine));
    engine.addProcedure(importProcedure(engine, QStringLiteral("ImportAdsUsers"), QStringLiteral("ads")));
    engine.addProcedure(importProcedure(engine, QStringLiteral("ImportEdUsers"), QStringLiteral("ed")));
    engine.addProcedure(bookListProcedure());
    engine.addProcedure(bookAddProcedure(engine));
    // The directories come first, and a failure there skips the accounts, so the error text is
    // that of the first step that failed. The tables are declared above, apart from this step, so
    // the procedures find them even when no samples are filled in.
    engine.addSampleStep(QStringLiteral("directory"), [&engine](const SimSampleFolder &, QString *error) {
        return fillDirectories(engine, error) && fillInactiveAccounts(engine, error);
    });
}
