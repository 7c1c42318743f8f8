#include "SimFolders.h"

#include "SimEngine.h"
#include "tinydb_defs.h"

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

// Absolute rights only: letters of the IMAP rights set, no "+" or "-".
bool validRights(const QString &rights)
{
    for (QChar c : rights)
        if (!QStringLiteral("lrswipkxtecda").contains(c))
            return false;
    return true;
}

} // namespace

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
