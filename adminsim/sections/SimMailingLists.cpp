#include "SimMailingLists.h"

#include "SimEngine.h"
#include "SimSamplePopulation.h"
#include "tinydb_defs.h"

#include <QRegularExpression>

namespace {

const QString listTable = QStringLiteral("MailingList");
const QString memberTable = QStringLiteral("MailingListMember");
const QString folderAclTableName = QStringLiteral("FolderAcl");

// The login-name rule: the name becomes part of the archive folder's path.
bool validListName(const QString &name)
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[-0-9a-zA-Z_][-0-9a-zA-Z_.]{0,126}")));
    return pattern.match(name).hasMatch() && !name.contains(QLatin1String(".."));
}

QString archiveFolder(const QString &domain, const QString &list)
{
    return QStringLiteral("#lists/") + domain + u'/' + list + QStringLiteral("/archive");
}

SimTable::Row listRow(const char *name, const char *domain, const char *description, int replyTo,
                      int archive, int moderatorPost = 0)
{
    return {{"Name", QLatin1StringView(name)},
            {"Domain", QLatin1StringView(domain)},
            {"Description", QLatin1StringView(description)},
            {"SubjectPrefix", QStringLiteral("[%1]").arg(QLatin1StringView(name))},
            {"ModeLogin", QStringLiteral("1")},
            {"ModeMemberPost", QStringLiteral("0")},
            {"ModeNonmemPost", QStringLiteral("2")},
            {"ModeModeratorPost", QString::number(moderatorPost)},
            {"ModeratorPostRequestNotify", QStringLiteral("1")},
            {"ModeratorSubscribeRequestNotify", QStringLiteral("1")},
            {"ReplyToType", QString::number(replyTo)},
            {"Language", QStringLiteral("en")},
            {"Archive", QString::number(archive)}};
}

SimTable mailingListTable(SimEngine &engine)
{
    SimTable t;
    t.name = listTable;
    t.columns = {simColumn("Name", TinyDBString, true),
                 simColumn("Domain", TinyDBString, true),
                 simColumn("Description", TinyDBString),
                 simColumn("Comment", TinyDBString),
                 simColumn("Footer", TinyDBString),
                 simColumn("SubjectPrefix", TinyDBString),
                 simColumn("IsPublic", TinyDBInt),
                 simColumn("ModeLogin", TinyDBInt),
                 simColumn("ModeMemberPost", TinyDBInt),
                 simColumn("ModeNonmemPost", TinyDBInt),
                 simColumn("ModeModeratorPost", TinyDBInt),
                 simColumn("ModeratorPostRequestNotify", TinyDBInt),
                 simColumn("ModeratorSubscribeRequestNotify", TinyDBInt),
                 simColumn("SubscribeNotify", TinyDBInt),
                 simColumn("SenderHide", TinyDBInt),
                 simColumn("ErrorsToModerator", TinyDBInt),
                 simColumn("ReplyToType", TinyDBInt),
                 simColumn("ReplyToEmail", TinyDBString),
                 simColumn("EmptySubject", TinyDBInt),
                 simColumn("Language", TinyDBString),
                 simColumn("Archive", TinyDBInt)};
    t.sampleRows = {listRow("team", "example.com", "Everybody at the office", 1, 1),
                    listRow("news.letter", "example.com", "Monthly news", 3, 1),
                    listRow("support-staff", "example.com", "Support rota", 4, 0, 2),
                    listRow("customers", "example.org", "Customer announcements", 0, 0)};
    t.valueChecks.append([](const SimTable::Change &change) -> SimTable::Verdict {
        if (!change.columns.contains(QStringLiteral("Name")))
            return {};
        if (!validListName(change.newRow.value(QStringLiteral("Name")).toString()))
            return {TinyDBErrIllegal, QStringLiteral("a mailing-list name breaks the login-name rule")};
        return {};
    });
    t.afterDelete.append([&engine](const QVariantMap &row) {
        const QString name = row.value(QStringLiteral("Name")).toString();
        const QString domain = row.value(QStringLiteral("Domain")).toString();
        if (!engine.removeRows(memberTable, {{QStringLiteral("List"), name}, {QStringLiteral("Domain"), domain}}))
            return int(TinyDBErrSystem);
        if (!engine.removeRows(folderAclTableName, {{QStringLiteral("Folder"), archiveFolder(domain, name)}}))
            return int(TinyDBErrSystem);
        return 0;
    });
    return t;
}

SimTable::Row memberRow(const char *list, const char *kind, const QString &email, const QString &fullName)
{
    return {{"List", QLatin1StringView(list)},
            {"Domain", QStringLiteral("example.com")},
            {"Kind", QLatin1StringView(kind)},
            {"Email", email},
            {"FullName", fullName}};
}

SimTable mailingListMemberTable()
{
    SimTable t;
    t.name = memberTable;
    t.columns = {simColumn("List", TinyDBString, true), simColumn("Domain", TinyDBString, true),
                 simColumn("Kind", TinyDBString, true), simColumn("Email", TinyDBString, true),
                 simColumn("FullName", TinyDBString)};
    t.serverOnly = true; // read and written through the list procedures only
    // The members are the sample users of the list's domain.
    for (const SimSamplePopulation::User &u : SimSamplePopulation::users()) {
        if (u.domain != QLatin1String("example.com") || u.name == QLatin1String("admin"))
            continue;
        const QString address = u.name + u'@' + u.domain;
        t.sampleRows << memberRow("team", "members", address, u.fullName);
        if (u.name == QLatin1String("john"))
            t.sampleRows << memberRow("support-staff", "members", address, u.fullName);
    }
    t.sampleRows << memberRow("team", "moderators", QStringLiteral("admin@example.com"),
                              QStringLiteral("Administrator"))
                 << memberRow("news.letter", "moderators", QStringLiteral("admin@example.com"),
                              QStringLiteral("Administrator"))
                 << memberRow("news.letter", "members", QStringLiteral("reader@example.net"), QString());
    return t;
}

// The rows of the member table in table order, as (columns by name).
struct MemberColumns
{
    int list = -1, domain = -1, kind = -1, email = -1, fullName = -1;
};

MemberColumns memberColumns(const SimResult &r)
{
    MemberColumns c;
    for (int i = 0; i < r.columns.size(); ++i) {
        const QString &n = r.columns.at(i).name;
        if (n == QLatin1String("List"))
            c.list = i;
        else if (n == QLatin1String("Domain"))
            c.domain = i;
        else if (n == QLatin1String("Kind"))
            c.kind = i;
        else if (n == QLatin1String("Email"))
            c.email = i;
        else if (n == QLatin1String("FullName"))
            c.fullName = i;
    }
    return c;
}

bool listExists(SimEngine &engine, const QString &name, const QString &domain)
{
    const SimResult found = engine.rows(listTable, {{QStringLiteral("Name"), name}, {QStringLiteral("Domain"), domain}});
    return found.ok() && !found.rows.isEmpty();
}

bool validKind(const QString &kind)
{
    return kind == QLatin1String("members") || kind == QLatin1String("moderators");
}

// The members of one list and kind: (email, full name) in table order.
QList<QPair<QString, QString>> members(SimEngine &engine, const QString &list, const QString &domain,
                                       const QString &kind)
{
    QList<QPair<QString, QString>> out;
    const SimResult all = engine.rows(memberTable, {{QStringLiteral("List"), list},
                                                    {QStringLiteral("Domain"), domain},
                                                    {QStringLiteral("Kind"), kind}});
    const MemberColumns c = memberColumns(all);
    if (!all.ok() || c.fullName < 0)
        return out;
    for (const QVariantList &row : all.rows)
        out.append({row.at(c.email).toString(), row.at(c.fullName).toString()});
    return out;
}

bool holds(const QList<QPair<QString, QString>> &entries, const QString &email)
{
    return std::any_of(entries.cbegin(), entries.cend(),
                       [&email](const auto &e) { return e.first.compare(email, Qt::CaseInsensitive) == 0; });
}

SimResult done()
{
    SimResult r;
    r.columns = {{QStringLiteral("result"), TinyDBInt, 0}};
    r.rows.append(QVariantList{qint64(0)});
    r.affected = 1;
    return r;
}

SimTable::Row memberKey(const QStringList &args, int email)
{
    return {{QStringLiteral("List"), args.at(0)},
            {QStringLiteral("Domain"), args.at(1)},
            {QStringLiteral("Kind"), args.at(3)},
            {QStringLiteral("Email"), args.at(email)}};
}

void addMembershipProcedures(SimEngine &engine)
{
    SimProcedure list;
    list.name = QStringLiteral("MListList");
    list.quotedArguments = true;
    list.checkArguments = [](const QStringList &args) { return args.size() == 3 && validKind(args.at(2)); };
    list.run = [&engine](const SimSession &, const QStringList &args) {
        if (!listExists(engine, args.at(0), args.at(1)))
            return SimResult::error(TinyDBErrFunctionParams);
        SimResult r;
        r.columns = {{QStringLiteral("Email"), TinyDBString, 0}, {QStringLiteral("FullName"), TinyDBString, 0}};
        for (const auto &m : members(engine, args.at(0), args.at(1), args.at(2)))
            r.rows.append({m.first, m.second});
        r.affected = r.rows.size();
        return r;
    };
    engine.addProcedure(list);

    // List, domain, email, kind, full name.
    SimProcedure add;
    add.name = QStringLiteral("MListAdd");
    add.writes = true;
    add.quotedArguments = true;
    add.checkArguments = [](const QStringList &args) {
        return args.size() == 5 && validKind(args.at(3)) && !args.at(2).isEmpty();
    };
    add.run = [&engine](const SimSession &, const QStringList &args) {
        if (!listExists(engine, args.at(0), args.at(1))
            || holds(members(engine, args.at(0), args.at(1), args.at(3)), args.at(2)))
            return SimResult::error(TinyDBErrFunctionParams);
        SimTable::Row row = memberKey(args, 2);
        row.insert(QStringLiteral("FullName"), args.at(4));
        if (!engine.insertRow(memberTable, row))
            return SimResult::error(TinyDBErrSystem);
        return done();
    };
    engine.addProcedure(add);

    // List, domain, old email, kind, new email, full name.
    SimProcedure change;
    change.name = QStringLiteral("MListChange");
    change.writes = true;
    change.quotedArguments = true;
    change.checkArguments = [](const QStringList &args) {
        return args.size() == 6 && validKind(args.at(3)) && !args.at(4).isEmpty();
    };
    change.run = [&engine](const SimSession &, const QStringList &args) {
        const auto entries = members(engine, args.at(0), args.at(1), args.at(3));
        const bool sameEntry = args.at(2).compare(args.at(4), Qt::CaseInsensitive) == 0;
        if (!holds(entries, args.at(2)) || (!sameEntry && holds(entries, args.at(4))))
            return SimResult::error(TinyDBErrFunctionParams);
        if (!engine.removeRows(memberTable, memberKey(args, 2)))
            return SimResult::error(TinyDBErrSystem);
        SimTable::Row row = memberKey(args, 4);
        row.insert(QStringLiteral("FullName"), args.at(5));
        if (!engine.insertRow(memberTable, row))
            return SimResult::error(TinyDBErrSystem);
        return done();
    };
    engine.addProcedure(change);

    // List, domain, email, kind.
    SimProcedure del;
    del.name = QStringLiteral("MListDel");
    del.writes = true;
    del.quotedArguments = true;
    del.checkArguments = [](const QStringList &args) { return args.size() == 4 && validKind(args.at(3)); };
    del.run = [&engine](const SimSession &, const QStringList &args) {
        if (!holds(members(engine, args.at(0), args.at(1), args.at(3)), args.at(2)))
            return SimResult::error(TinyDBErrFunctionParams);
        if (!engine.removeRows(memberTable, memberKey(args, 2)))
            return SimResult::error(TinyDBErrSystem);
        return done();
    };
    engine.addProcedure(del);
}

// The archive readers of the sample lists: everybody, a user, a group by
// name and an entry that may only look the folder up.
bool fillArchiveReaders(SimEngine &engine, QString *error)
{
    const QString team = archiveFolder(QStringLiteral("example.com"), QStringLiteral("team"));
    const QList<QPair<QString, QString>> readers = {{QStringLiteral("anyone"), QStringLiteral("lr")},
                                                    {QStringLiteral("john@example.com"), QStringLiteral("lr")},
                                                    {QStringLiteral("[Sales]"), QStringLiteral("lrs")},
                                                    {QStringLiteral("peter@example.com"), QStringLiteral("l")}};
    for (const auto &r : readers) {
        if (!engine.removeRows(folderAclTableName, {{QStringLiteral("Folder"), team}, {QStringLiteral("User"), r.first}})
            || !engine.insertRow(folderAclTableName, {{QStringLiteral("Folder"), team},
                                                  {QStringLiteral("User"), r.first},
                                                  {QStringLiteral("Acl"), r.second},
                                                  {QStringLiteral("Flag"), QStringLiteral("0")}},
                                 error))
            return false;
    }
    return true;
}

} // namespace

void installMailingLists(SimEngine &engine)
{
    engine.declareTable(mailingListTable(engine));
    engine.declareTable(mailingListMemberTable());
    addMembershipProcedures(engine);
    engine.addSampleStep(QStringLiteral("archive readers"),
                         [&engine](const SimSampleFolder &, QString *error) { return fillArchiveReaders(engine, error); });
}
