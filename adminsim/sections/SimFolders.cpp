#include "SimFolders.h"

#include "SimEngine.h"
#include "SimSamplePopulation.h"
#include "tinydb_defs.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

const QString aclTable = QStringLiteral("FolderAcl");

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

const QString storeFolderTable = QStringLiteral("MailStoreFolder");
const QString storeLoginTable = QStringLiteral("MailStoreLogin");
const QString deletedItems = QStringLiteral("Deleted Items");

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

// The positions of the named columns in a result (-1 when missing).
QList<int> columnsOf(const SimResult &r, const QStringList &names)
{
    QList<int> out;
    for (const QString &name : names) {
        int at = -1;
        for (int i = 0; i < r.columns.size(); ++i)
            if (r.columns.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
                at = i;
        out << at;
    }
    return out;
}

// Whether the address belongs to the domain or is the address asked for.
bool matches(const QString &user, const QString &domainOrAddress)
{
    if (domainOrAddress.contains(u'@'))
        return user.compare(domainOrAddress, Qt::CaseInsensitive) == 0;
    return user.endsWith(u'@' + domainOrAddress, Qt::CaseInsensitive);
}

// Absolute rights only: letters of the IMAP rights set, no "+" or "-".
bool validRights(const QString &rights)
{
    for (QChar c : rights)
        if (!QStringLiteral("lrswipkxtecda").contains(c))
            return false;
    return true;
}

} // namespace

const QStringList &SimFolders::protocols()
{
    static const QStringList list{"POP3", "POP3S", "IMAP", "IMAPS", "HTTP",
                                  "HTTPS", "LDAP", "LDAPS", "NNTP", "NNTPS"};
    return list;
}

QList<SimFolders::Usage> SimFolders::usage(SimEngine &engine, const QString &domainOrAddress)
{
    QMap<QString, Usage> byUser; // lower-cased address -> usage
    const auto entry = [&byUser](const QString &user) -> Usage & {
        Usage &u = byUser[user.toLower()];
        if (u.user.isEmpty()) {
            u.user = user;
            u.logins.fill({0, 0}, protocols().size());
        }
        return u;
    };
    const SimResult folders = engine.rows(storeFolderTable);
    const QList<int> f = columnsOf(folders, {"User", "Size", "Items"});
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
    const QList<int> l = columnsOf(logins, {"User", "Protocol", "Time", "Count"});
    if (logins.ok() && !l.contains(-1))
        for (const QVariantList &row : logins.rows) {
            const QString user = row.at(l[0]).toString();
            const qsizetype p = protocols().indexOf(row.at(l[1]).toString().toUpper());
            if (p < 0 || !matches(user, domainOrAddress))
                continue;
            QPair<qint64, qint64> &login = entry(user).logins[p];
            login.first = std::max(login.first, row.at(l[2]).toLongLong());
            login.second += row.at(l[3]).toLongLong();
        }
    return byUser.values();
}

SimFolders::Restore SimFolders::restoreDeleted(SimEngine &engine, const QString &address)
{
    const SimResult folders = engine.rows(storeFolderTable);
    const QList<int> f = columnsOf(folders, {"User", "Path", "Size", "Items", "Kept"});
    if (!folders.ok() || f.contains(-1))
        return Restore::NoDeletedItems;
    qint64 kept = 0;
    QVariantList target;
    QList<QVariantList> keeping;
    for (const QVariantList &row : folders.rows) {
        if (row.at(f[0]).toString().compare(address, Qt::CaseInsensitive) != 0)
            continue;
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
    for (const QVariantList &row : keeping)
        if (row.at(f[1]).toString() != deletedItems)
            rewrite(row, row.at(f[3]).toLongLong(), 0);
    rewrite(target, target.at(f[3]).toLongLong() + kept, 0);
    return Restore::Restored;
}

void SimFolders::deleteStore(SimEngine &engine, const QString &address)
{
    const SimResult folders = engine.rows(storeFolderTable);
    const QList<int> f = columnsOf(folders, {"User"});
    if (!folders.ok() || f.contains(-1))
        return;
    QSet<QString> spellings;
    for (const QVariantList &row : folders.rows)
        if (row.at(f[0]).toString().compare(address, Qt::CaseInsensitive) == 0)
            spellings.insert(row.at(f[0]).toString());
    for (const QString &user : std::as_const(spellings))
        engine.removeRows(storeFolderTable, {{QStringLiteral("User"), user}});
}

SimFolders::Move SimFolders::moveStore(SimEngine &engine, const QString &target, const QString &address,
                                       const QString &folder)
{
    if (folder.isEmpty() || folder.contains(u'/'))
        return Move::BadName;
    if (target.compare(address, Qt::CaseInsensitive) == 0)
        return Move::SameUser;
    // The target as the User table spells it.
    QString owner;
    const SimResult users = engine.rows(QStringLiteral("User"));
    const QList<int> u = columnsOf(users, {"Name", "Domain"});
    if (users.ok() && !u.contains(-1))
        for (const QVariantList &row : users.rows) {
            const QString spelt = row.at(u[0]).toString() + u'@' + row.at(u[1]).toString();
            if (spelt.compare(target, Qt::CaseInsensitive) == 0)
                owner = spelt;
        }
    if (owner.isEmpty())
        return Move::UnknownTarget;
    const SimResult folders = engine.rows(storeFolderTable);
    const QList<int> f = columnsOf(folders, {"User", "Path", "Size", "Items", "Kept"});
    if (!folders.ok() || f.contains(-1))
        return Move::UnknownTarget;
    QList<QVariantList> moving;
    for (const QVariantList &row : folders.rows) {
        const QString user = row.at(f[0]).toString();
        const QString path = row.at(f[1]).toString();
        if (user.compare(owner, Qt::CaseInsensitive) == 0
            && (path == folder || path.startsWith(folder + u'/')))
            return Move::FolderExists;
        if (user.compare(address, Qt::CaseInsensitive) == 0)
            moving << row;
    }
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

QList<SimFolders::Entry> SimFolders::acl(SimEngine &engine, const QString &folder)
{
    QList<Entry> out;
    const SimResult all = engine.rows(aclTable);
    if (!all.ok())
        return out;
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

bool SimFolders::setAcl(SimEngine &engine, const QString &folder, const QString &user,
                        const QString &rights, const QString &flag)
{
    const QString who = user.toLower();
    if (!engine.removeRows(aclTable, {{QStringLiteral("Folder"), folder}, {QStringLiteral("User"), who}}))
        return false;
    if (rights.isEmpty())
        return true;
    return engine.insertRow(aclTable, {{QStringLiteral("Folder"), folder},
                                       {QStringLiteral("User"), who},
                                       {QStringLiteral("Acl"), rights},
                                       {QStringLiteral("Flag"), flag}});
}

void installFolders(SimEngine &engine)
{
    engine.declareTable(folderAclTable());
    engine.declareTable(mailStoreFolderTable());
    engine.declareTable(mailStoreLoginTable());

    SimProcedure get;
    get.name = QStringLiteral("FolderGetAcl");
    get.checkArguments = [](const QStringList &args) { return args.size() == 1; };
    get.run = [&engine](const SimSession &, const QStringList &args) {
        SimResult r;
        r.columns = {{QStringLiteral("User"), TinyDBString, 0}, {QStringLiteral("Acl"), TinyDBString, 0}};
        for (const SimFolders::Entry &e : SimFolders::acl(engine, args.at(0)))
            r.rows.append({e.user, e.acl});
        r.affected = r.rows.size();
        return r;
    };
    engine.addProcedure(get);

    SimProcedure set;
    set.name = QStringLiteral("FolderSetAcl");
    set.writes = true;
    // Folder, user, absolute rights, and the flag "0".
    set.checkArguments = [](const QStringList &args) {
        return args.size() == 4 && !args.at(0).isEmpty() && !args.at(1).isEmpty()
            && validRights(args.at(2)) && args.at(3) == QLatin1String("0");
    };
    set.run = [&engine](const SimSession &, const QStringList &args) {
        if (!SimFolders::setAcl(engine, args.at(0), args.at(1), args.at(2), args.at(3)))
            return SimResult::error(TinyDBErrFunctionParams);
        SimResult r;
        r.columns = {{QStringLiteral("result"), TinyDBInt, 0}};
        r.rows.append(QVariantList{qint64(0)});
        r.affected = 1;
        return r;
    };
    engine.addProcedure(set);
}
