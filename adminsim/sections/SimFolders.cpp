/*
 * Simulates folder access lists and mail stores on top of four server-only tables, which
 * installFolders declares together with their sample rows. Two procedures give the console its way
 * to the access lists: the arguments are checked first, then the folder name, and then acl and
 * setAcl do the table work. The mail store methods take the engine directly, and whatever must
 * last between calls lives in its tables. An existing row is changed by removing it and inserting
 * a new one, so the checks that can refuse a call come before the first write. Archive folders and
 * move targets are looked up in the MailingList and User tables, which are not declared here.
 */
#include "SimFolders.h"

#include "SimEngine.h"
#include "SimSamplePopulation.h"
#include "SimValues.h"
#include "tinydb_defs.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

const QString aclTable = QStringLiteral("FolderAcl");

// Both public roots start with one entry for the same administrator. The user is written in lower
// case because setAcl lower-cases the user before it removes or inserts an entry.
SimTable folderAclTable()
{
    SimTable t;
    t.name = aclTable;
    t.columns = {simColumn("Folder", TinyDBString, true), simColumn("User", TinyDBString, true),
                 simColumn("Acl", TinyDBString), simColumn("Flag", TinyDBString)};
    t.serverOnly = true; // read and written through the folder procedures only
    for (const char *folder : {"#public", "#public@example.com"})
        t.sampleRows << SimTable::Row{{"Folder", QLatin1StringView(folder)},
                                      {"User", QStringLiteral("admin@example.com")},
                                      {"Acl", QStringLiteral("lrswicda")},
                                      {"Flag", QStringLiteral("0")}};
    return t;
}

const QString publicFolderTable = QStringLiteral("PublicFolder");

// The sample public folders, under the domain's own tree and the global
// one; names in modified UTF-7 ("Z&APw-rich office" is "Zürich office").
SimTable publicFolderDeclaration()
{
    // The rows cover both trees, one folder that is not listable (Archive) and one whose type is
    // not 0 (Calendar), so a caller of publicFolders meets each case in the sample data.
    SimTable t;
    t.name = publicFolderTable;
    t.columns = {simColumn("Name", TinyDBString, true), simColumn("Type", TinyDBInt),
                 simColumn("Listable", TinyDBInt)};
    t.serverOnly = true; // the folder list procedure reads it
    const struct
    {
        const char *name;
        int type;
        int listable;
    } folders[] = {
        {"#public@example.com/Sales", 0, 1},
        {"#public@example.com/Z&APw-rich office", 0, 1},
        {"#public@example.com/Archive", 0, 0},
        {"#public@example.com/Calendar", 1, 1},
        {"#public/Contacts", 0, 1},
        {"#public/&ANw-bersicht", 0, 1},
    };
    for (const auto &f : folders)
        t.sampleRows << SimTable::Row{{"Name", QString::fromUtf8(f.name)},
                                      {"Type", QString::number(f.type)},
                                      {"Listable", QString::number(f.listable)}};
    return t;
}

const QString storeFolderTable = QStringLiteral("MailStoreFolder");
const QString storeLoginTable = QStringLiteral("MailStoreLogin");
const QString deletedItems = QStringLiteral("Deleted Items");

// One row for each folder of each sample store. The numbers are turned into text because sample
// rows carry text, while readers convert them back with toLongLong.
SimTable mailStoreFolderTable()
{
    SimTable t;
    t.name = storeFolderTable;
    t.columns = {simColumn("User", TinyDBString, true), simColumn("Path", TinyDBString, true),
                 simColumn("Size", TinyDBInt64), simColumn("Items", TinyDBInt), simColumn("Kept", TinyDBInt)};
    t.serverOnly = true; // the statistics and restore procedures read it
    for (const SimSamplePopulation::MailStore &store : SimSamplePopulation::mailStores())
        for (const SimSamplePopulation::MailFolder &f : store.folders)
            t.sampleRows << SimTable::Row{{"User", store.user},
                                          {"Path", f.path},
                                          {"Size", QString::number(f.size)},
                                          {"Items", QString::number(f.items)},
                                          {"Kept", QString::number(f.kept)}};
    return t;
}

// One row for each login record of a sample store. The protocol has to be a name that protocols()
// lists, in either letter case, or usage leaves the row out.
SimTable mailStoreLoginTable()
{
    SimTable t;
    t.name = storeLoginTable;
    t.columns = {simColumn("User", TinyDBString, true), simColumn("Protocol", TinyDBString, true),
                 simColumn("Time", TinyDBInt64), simColumn("Count", TinyDBInt)};
    t.serverOnly = true;
    for (const SimSamplePopulation::MailStore &store : SimSamplePopulation::mailStores())
        for (const SimSamplePopulation::Login &l : store.logins)
            t.sampleRows << SimTable::Row{{"User", store.user},
                                          {"Protocol", l.protocol},
                                          {"Time", QString::number(l.time)},
                                          {"Count", QString::number(l.count)}};
    return t;
}

// Whether the address belongs to the domain or is the address asked for.
bool matches(const QString &user, const QString &domainOrAddress)
{
    // An "@" anywhere makes the argument a full address, so "@example.com" is compared with whole
    // addresses and does not select the domain.
    if (domainOrAddress.contains(u'@'))
        return user.compare(domainOrAddress, Qt::CaseInsensitive) == 0;
    return user.endsWith(u'@' + domainOrAddress, Qt::CaseInsensitive);
}

// Letters of the IMAP rights set, optionally led by "+" (add them to the
// entry) or "-" (take them away); without a sign they replace the entry.
bool validRights(const QString &rights)
{
    // Only one leading sign is skipped, so "+l-r" is refused at the "-". An empty string and a
    // lone sign have no letters to check and pass: the empty string clears the entry, a lone sign
    // leaves the rights as they are. The letters are matched in lower case only.
    const QStringView letters =
        rights.startsWith(u'+') || rights.startsWith(u'-') ? QStringView(rights).mid(1) : QStringView(rights);
    for (QChar c : letters)
        if (!QStringLiteral("lrswipkxtecda").contains(c))
            return false;
    return true;
}

// The rights an entry holds after a change of them.
QString changedRights(const QString &held, const QString &change)
{
    // Unsigned rights are taken as they are, including the empty string, which setAcl then treats
    // as removal of the entry.
    if (!change.startsWith(u'+') && !change.startsWith(u'-'))
        return change;
    QString out = held;
    // Works letter by letter on a copy of the held rights. With "lrs" held, "+si" gives "lrsi",
    // since the "s" is already there, and "-rs" gives "l". Taking away the last letter leaves an
    // empty string, so the entry disappears.
    for (QChar c : QStringView(change).mid(1)) {
        if (change.startsWith(u'+') && !out.contains(c))
            out.append(c);
        else if (change.startsWith(u'-'))
            out.remove(c);
    }
    return out;
}

// A mailing list's archive folder, "#lists/<domain>/<list>/archive", names
// a list the server has; any other folder under "#lists" does not exist.
bool archiveFolderExists(SimEngine &engine, const QString &folder)
{
    // "#lists/example.com/news/archive" splits into exactly four parts, with the domain at 1 and
    // the list at 2. A trailing slash adds a fifth, empty part and is refused.
    const QStringList parts = folder.split(u'/');
    if (parts.size() != 4 || parts.at(0) != QLatin1String("#lists") || parts.at(3) != QLatin1String("archive")
        || parts.at(1).isEmpty() || parts.at(2).isEmpty())
        return false;
    const SimResult lists = engine.rows(QStringLiteral("MailingList"),
                                        {{QStringLiteral("Name"), parts.at(2)}, {QStringLiteral("Domain"), parts.at(1)}});
    // A failed query counts as a list that does not exist.
    return lists.ok() && !lists.rows.isEmpty();
}

bool folderExists(SimEngine &engine, const QString &folder)
{
    // Names that do not start with "#lists/" are accepted without a lookup in the PublicFolder
    // table, so rights can be read and set on a folder that has no row there.
    return !folder.startsWith(QLatin1String("#lists/")) || archiveFolderExists(engine, folder);
}

} // namespace

const QStringList &SimFolders::protocols()
{
    // The order is part of the contract: the index of a name here is the index of its pair in
    // Usage::logins. The names stay in upper case because usage upper-cases a row's protocol
    // before it searches for it.
    static const QStringList list{"POP3", "POP3S", "IMAP", "IMAPS", "HTTP",
                                  "HTTPS", "LDAP", "LDAPS", "NNTP", "NNTPS"};
    return list;
}

// Sums both store tables into one record per user. A user found in only one of them still gets a
// record, with zeros for the other half, and a table that can't be read or lacks a column is
// skipped in the same way.
QList<SimFolders::Usage> SimFolders::usage(SimEngine &engine, const QString &domainOrAddress)
{
    QMap<QString, Usage> byUser; // lower-cased address -> usage
    const auto entry = [&byUser](const QString &user) -> Usage & {
        // Looking up a missing key creates an empty record, recognised by its empty user. It takes
        // the spelling of the first row seen and one zero pair per protocol, so indexing logins by
        // protocol stays in range. Rows that differ only in letter case share a record.
        Usage &u = byUser[user.toLower()];
        if (u.user.isEmpty()) {
            u.user = user;
            u.logins.fill({0, 0}, protocols().size());
        }
        return u;
    };
    const SimResult folders = engine.rows(storeFolderTable);
    const QList<int> f = folders.columnPositions({"User", "Size", "Items"});
    if (folders.ok() && !f.contains(-1))
        for (const QVariantList &row : folders.rows) {
            const QString user = row.at(f[0]).toString();
            if (!matches(user, domainOrAddress))
                continue;
            Usage &u = entry(user);
            u.storage += row.at(f[1]).toLongLong();
            u.items += row.at(f[2]).toLongLong();
        }
    const SimResult logins = engine.rows(storeLoginTable);
    const QList<int> l = logins.columnPositions({"User", "Protocol", "Time", "Count"});
    if (logins.ok() && !l.contains(-1))
        for (const QVariantList &row : logins.rows) {
            const QString user = row.at(l[0]).toString();
            const qsizetype p = protocols().indexOf(row.at(l[1]).toString().toUpper());
            // Tested before entry() is called, so a row with an unknown protocol does not create a
            // record for its user.
            if (p < 0 || !matches(user, domainOrAddress))
                continue;
            // Several rows for one protocol merge into the latest time and the total count: times
            // 100 and 250 with counts 2 and 3 give 250 and 5.
            QPair<qint64, qint64> &login = entry(user).logins[p];
            login.first = std::max(login.first, row.at(l[2]).toLongLong());
            login.second += row.at(l[3]).toLongLong();
        }
    // The map is sorted by its lower-cased keys, which gives the address order without a separate
    // sort.
    return byUser.values();
}

// First collects the user's rows, then writes, so both refusals leave the table untouched. The
// rows come from every folder of the user, not just "Deleted Items".
SimFolders::Restore SimFolders::restoreDeleted(SimEngine &engine, const QString &address)
{
    const SimResult folders = engine.rows(storeFolderTable);
    const QList<int> f = folders.columnPositions({"User", "Path", "Size", "Items", "Kept"});
    if (!folders.ok() || f.contains(-1))
        return Restore::NoDeletedItems;
    qint64 kept = 0;
    QVariantList target;
    QList<QVariantList> keeping;
    for (const QVariantList &row : folders.rows) {
        if (row.at(f[0]).toString().compare(address, Qt::CaseInsensitive) != 0)
            continue;
        // The path is compared with letter case, unlike the address. The row is remembered even
        // when it keeps nothing itself, because the items of the other folders go there.
        if (row.at(f[1]).toString() == deletedItems)
            target = row;
        if (row.at(f[4]).toLongLong() > 0) {
            kept += row.at(f[4]).toLongLong();
            keeping << row;
        }
    }
    if (target.isEmpty())
        return Restore::NoDeletedItems;
    if (kept == 0)
        return Restore::NothingKept;
    // Replaces one row under its stored user and path with new item and kept counts. The size is
    // carried over unchanged, so a restore does not alter the storage that usage reports.
    const auto rewrite = [&](const QVariantList &row, qint64 items, qint64 keep) {
        const SimTable::Row key{{QStringLiteral("User"), row.at(f[0]).toString()},
                                {QStringLiteral("Path"), row.at(f[1]).toString()}};
        SimTable::Row values = key;
        values.insert(QStringLiteral("Size"), QString::number(row.at(f[2]).toLongLong()));
        values.insert(QStringLiteral("Items"), QString::number(items));
        values.insert(QStringLiteral("Kept"), QString::number(keep));
        engine.removeRows(storeFolderTable, key);
        engine.insertRow(storeFolderTable, values);
    };
    // The other folders only lose their kept count. "Deleted Items" is left out here because it is
    // written once below, with the sum.
    for (const QVariantList &row : keeping)
        if (row.at(f[1]).toString() != deletedItems)
            rewrite(row, row.at(f[3]).toLongLong(), 0);
    // If INBOX keeps 3 items and "Deleted Items" holds 5 and keeps 2, the new item count is 5 + 5
    // = 10 and both folders end with nothing kept.
    rewrite(target, target.at(f[3]).toLongLong() + kept, 0);
    return Restore::Restored;
}

QList<SimFolders::PublicFolder> SimFolders::publicFolders(SimEngine &engine, const QString &pattern)
{
    const QRegularExpression match = SimValues::starPattern(pattern, false);
    QList<PublicFolder> out;
    const SimResult all = engine.rows(publicFolderTable);
    const QList<int> c = all.columnPositions({"Name", "Type", "Listable"});
    if (!all.ok() || c.contains(-1))
        return out;
    for (const QVariantList &row : all.rows) {
        const QString name = row.at(c[0]).toString();
        // The pattern is tried on the stored name, so letters beyond ASCII have to be given in
        // modified UTF-7. Folders that are not listable are returned too, with their flag for the
        // caller to act on.
        if (match.match(name).hasMatch())
            out.append({name, int(row.at(c[1]).toLongLong()), int(row.at(c[2]).toLongLong())});
    }
    std::sort(out.begin(), out.end(), [](const PublicFolder &x, const PublicFolder &y) { return x.name < y.name; });
    return out;
}

bool SimFolders::createStore(SimEngine &engine, const QString &address)
{
    // A store kept from an earlier account of that address stays as it is.
    const SimResult kept = engine.rows(storeFolderTable, {{QStringLiteral("User"), address}});
    // Reports success without writing. If the lookup itself fails, the insert below is still tried
    // and its result decides.
    if (kept.ok() && !kept.rows.isEmpty())
        return true;
    return engine.insertRow(storeFolderTable, {{QStringLiteral("User"), address},
                                               {QStringLiteral("Path"), QStringLiteral("INBOX")},
                                               {QStringLiteral("Size"), QStringLiteral("0")},
                                               {QStringLiteral("Items"), QStringLiteral("0")},
                                               {QStringLiteral("Kept"), QStringLiteral("0")}});
}

// Removes the folder rows only; the user's login rows stay and still show up in usage.
void SimFolders::deleteStore(SimEngine &engine, const QString &address)
{
    const SimResult folders = engine.rows(storeFolderTable);
    const QList<int> f = folders.columnPositions({"User"});
    if (!folders.ok() || f.contains(-1))
        return;
    // Rows are found without regard to letter case but removed by the user exactly as stored, so
    // each spelling is gathered first. The set reduces the many folder rows of one user to a
    // single removal per spelling.
    QSet<QString> spellings;
    for (const QVariantList &row : folders.rows)
        if (row.at(f[0]).toString().compare(address, Qt::CaseInsensitive) == 0)
            spellings.insert(row.at(f[0]).toString());
    for (const QString &user : std::as_const(spellings))
        engine.removeRows(storeFolderTable, {{QStringLiteral("User"), user}});
}

// All checks run before the first row is touched, so a refused move changes nothing. An address
// without a store passes them as well and yields Moved with no rows written.
SimFolders::Move SimFolders::moveStore(SimEngine &engine, const QString &target, const QString &address,
                                       const QString &folder)
{
    // With a slash allowed, the name could point below another folder of the target; it has to be
    // one single top-level name.
    if (folder.isEmpty() || folder.contains(u'/'))
        return Move::BadName;
    if (target.compare(address, Qt::CaseInsensitive) == 0)
        return Move::SameUser;
    // The target as the User table spells it.
    QString owner;
    const SimResult users = engine.rows(QStringLiteral("User"));
    const QList<int> u = users.columnPositions({"Name", "Domain"});
    if (users.ok() && !u.contains(-1))
        for (const QVariantList &row : users.rows) {
            const QString spelt = row.at(u[0]).toString() + u'@' + row.at(u[1]).toString();
            if (spelt.compare(target, Qt::CaseInsensitive) == 0)
                owner = spelt;
        }
    if (owner.isEmpty())
        return Move::UnknownTarget;
    const SimResult folders = engine.rows(storeFolderTable);
    const QList<int> f = folders.columnPositions({"User", "Path", "Size", "Items", "Kept"});
    if (!folders.ok() || f.contains(-1))
        return Move::UnknownTarget;
    QList<QVariantList> moving;
    for (const QVariantList &row : folders.rows) {
        const QString user = row.at(f[0]).toString();
        const QString path = row.at(f[1]).toString();
        // A clash is the folder itself or anything below it: "Old" collides with "Old" and
        // "Old/INBOX" but not with "Older". The added slash makes that difference, and letter case
        // counts.
        if (user.compare(owner, Qt::CaseInsensitive) == 0
            && (path == folder || path.startsWith(folder + u'/')))
            return Move::FolderExists;
        if (user.compare(address, Qt::CaseInsensitive) == 0)
            moving << row;
    }
    // Each row is removed under its old owner and path and inserted with the new ones, its counts
    // unchanged: "INBOX" becomes "Old/INBOX" when the folder is "Old". No row is made for "Old"
    // itself, and the login rows stay with the old address.
    for (const QVariantList &row : std::as_const(moving)) {
        engine.removeRows(storeFolderTable, {{QStringLiteral("User"), row.at(f[0]).toString()},
                                             {QStringLiteral("Path"), row.at(f[1]).toString()}});
        engine.insertRow(storeFolderTable, {{QStringLiteral("User"), owner},
                                            {QStringLiteral("Path"), folder + u'/' + row.at(f[1]).toString()},
                                            {QStringLiteral("Size"), QString::number(row.at(f[2]).toLongLong())},
                                            {QStringLiteral("Items"), QString::number(row.at(f[3]).toLongLong())},
                                            {QStringLiteral("Kept"), QString::number(row.at(f[4]).toLongLong())}});
    }
    return Move::Moved;
}

// The folder name has to match exactly, including letter case. A folder without entries and a
// table that can't be read both give an empty list.
QList<SimFolders::Entry> SimFolders::acl(SimEngine &engine, const QString &folder)
{
    QList<Entry> out;
    const SimResult all = engine.rows(aclTable);
    if (!all.ok())
        return out;
    // Columns are found by name, so the result does not depend on their order in the table.
    int f = -1, u = -1, a = -1;
    for (int i = 0; i < all.columns.size(); ++i) {
        const QString &name = all.columns.at(i).name;
        if (name == QLatin1String("Folder"))
            f = i;
        else if (name == QLatin1String("User"))
            u = i;
        else if (name == QLatin1String("Acl"))
            a = i;
    }
    if (f < 0 || u < 0 || a < 0)
        return out;
    for (const QVariantList &row : all.rows)
        if (row.at(f).toString() == folder)
            out.append({row.at(u).toString(), row.at(a).toString()});
    std::sort(out.begin(), out.end(), [](const Entry &x, const Entry &y) { return x.user < y.user; });
    return out;
}

// Expects final rights: a leading "+" or "-" would be stored as it stands, so the caller resolves
// it with changedRights first.
bool SimFolders::setAcl(SimEngine &engine, const QString &folder, const QString &user,
                        const QString &rights, const QString &flag)
{
    const QString who = user.toLower();
    // Removing the old entry before inserting keeps one entry per folder and user.
    if (!engine.removeRows(aclTable, {{QStringLiteral("Folder"), folder}, {QStringLiteral("User"), who}}))
        return false;
    // The removal above has already done the work here, so no entry with empty rights is stored.
    if (rights.isEmpty())
        return true;
    return engine.insertRow(aclTable, {{QStringLiteral("Folder"), folder},
                                       {QStringLiteral("User"), who},
                                       {QStringLiteral("Acl"), rights},
                                       {QStringLiteral("Flag"), flag}});
}

// The procedures hold a reference to the engine, so it has to outlive them.
void installFolders(SimEngine &engine)
{
    engine.declareTable(folderAclTable());
    engine.declareTable(publicFolderDeclaration());
    engine.declareTable(mailStoreFolderTable());
    engine.declareTable(mailStoreLoginTable());

    SimProcedure get;
    get.name = QStringLiteral("FolderGetAcl");
    // Only the number of arguments is checked; an empty folder name gets through and simply finds
    // no entries.
    get.checkArguments = [](const QStringList &args) { return args.size() == 1; };
    get.run = [&engine](const SimSession &, const QStringList &args) {
        if (!folderExists(engine, args.at(0)))
            return SimResult::error(TinyDBErrFunctionParams);
        SimResult r;
        r.columns = {{QStringLiteral("User"), TinyDBString, 0}, {QStringLiteral("Acl"), TinyDBString, 0}};
        // The flag is stored but not returned. A folder without entries gives an empty result
        // rather than an error.
        for (const SimFolders::Entry &e : SimFolders::acl(engine, args.at(0)))
            r.rows.append({e.user, e.acl});
        r.affected = r.rows.size();
        return r;
    };
    engine.addProcedure(get);

    SimProcedure set;
    set.name = QStringLiteral("FolderSetAcl");
    set.writes = true;
    // Folder, user, rights (absolute, or "+"/"-" letters), and the flag "0"
    // or "1", recorded with the entry.
    set.checkArguments = [](const QStringList &args) {
        return args.size() == 4 && !args.at(0).isEmpty() && !args.at(1).isEmpty()
            && validRights(args.at(2)) && (args.at(3) == QLatin1String("0") || args.at(3) == QLatin1String("1"));
    };
    set.run = [&engine](const SimSession &, const QStringList &args) {
        if (!folderExists(engine, args.at(0)))
            return SimResult::error(TinyDBErrFunctionParams);
        // Stays empty when the user has no entry yet, so "+lr" then creates one with "lr", while
        // "-lr" leaves none.
        QString held;
        for (const SimFolders::Entry &e : SimFolders::acl(engine, args.at(0)))
            if (e.user.compare(args.at(1), Qt::CaseInsensitive) == 0)
                held = e.acl;
        const QString rights = changedRights(held, args.at(2));
        if (!SimFolders::setAcl(engine, args.at(0), args.at(1), rights, args.at(3)))
            return SimResult::error(TinyDBErrFunctionParams);
        SimResult r;
        r.columns = {{QStringLiteral("result"), TinyDBInt, 0}};
        // Success is one row holding 0. The affected count is 1 in either case, whether the entry
        // was written or removed.
        r.rows.append(QVariantList{qint64(0)});
        r.affected = 1;
        return r;
    };
    engine.addProcedure(set);
}
