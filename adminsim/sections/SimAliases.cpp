/*
 * Declares the alias table with its samples and adds procedures that list plugins, list public
 * folders and resolve an address to its final recipients. For each resolution a new AliasResolver
 * reads the alias, user and group tables once and then expands recursively: an address may lead to
 * alias targets, a group to its members, and each of those back to an address. The set of what was
 * already met and the list of recipients are shared by the whole recursion, which is what ends
 * loops and removes duplicates.
 */
#include "SimAliases.h"

#include "SimEngine.h"
#include "SimFolders.h"
#include "SimSamplePopulation.h"
#include "SimValues.h"
#include "tinydb_defs.h"

#include <QSet>

#include <algorithm>

namespace {

const QString aliasTable = QStringLiteral("Alias");

// The sample aliases, all of the primary domain: "info" with two targets,
// a wildcard alias, a public folder with a non-ASCII name (in modified
// UTF-7), a plugin, a group without address and a chain that loops.
SimTable aliasTableDeclaration()
{
    SimTable t;
    t.name = aliasTable;
    t.columns = {simColumn("Lhs", TinyDBString, true), simColumn("Rhs", TinyDBString, true),
                 simColumn("Domain", TinyDBString, true), simColumn("Description", TinyDBString)};
    const QString domain = SimSamplePopulation::primaryDomain();
    // One row holds one target, so an alias with two targets takes two rows with the same Lhs, as
    // "info" and "loop-b" do.
    const struct
    {
        const char *lhs;
        const char *rhs;
        const char *description;
    } aliases[] = {
        {"info", "office@example.com", "General enquiries"},
        {"info", "sales-desk@example.com", "General enquiries"},
        {"sales-*", "[Sales]", "Everything for sales"},
        {"office", "#public@example.com/Z&APw-rich office", "Office folder"},
        {"tickets", "|helpdesk", "Help desk"},
        {"loop-a", "loop-b@example.com", "Chain"},
        {"loop-b", "loop-a@example.com", "Chain"},
        {"loop-b", "admin@example.com", "Chain"},
    };
    for (const auto &a : aliases)
        t.sampleRows << SimTable::Row{{"Lhs", QString::fromUtf8(a.lhs)},
                                      {"Rhs", QString::fromUtf8(a.rhs)},
                                      {"Domain", domain},
                                      {"Description", QString::fromUtf8(a.description)}};
    return t;
}

// Whether a list cell (its entries, or one comma-separated text) holds the
// entry (letter case ignored).
bool aliasListHolds(const QVariant &cell, const QString &entry)
{
    // A plain text converts to a list of one entry, so both forms go through the same split: the
    // text "a, B" and the list "a", "B" both hold "b".
    QStringList entries;
    for (const QString &part : cell.toStringList())
        entries << part.split(u',');
    return std::any_of(entries.begin(), entries.end(),
                       [&entry](const QString &e) { return e.trimmed().compare(entry, Qt::CaseInsensitive) == 0; });
}

// Resolves an address the way delivery does: the aliases of its domain
// (exact names before wildcards), then a group (a "[name]" target or one of
// the group's addresses: its members), then a user (the user's own
// address); anything else is delivered as it is. An address met before
// stops the expansion, so that a chain that loops ends.
class AliasResolver
{
public:
    // The numbers go to the client as the Type column of check_alias(), so changing them changes
    // the answer.
    enum Kind { Address = 0, Folder = 1, Plugin = 2 };
    struct Recipient
    {
        Kind kind;
        QString text;
    };

    // Column positions are looked up once and kept in the order of the names given here, which the
    // indexes below rely on: m_u[2] is Groups, for example. The lookups treat a position of -1 as
    // a missing column and then find nothing.
    explicit AliasResolver(SimEngine &engine)
        : m_aliases(engine.rows(aliasTable)), m_users(engine.rows(QStringLiteral("User"))),
          m_groups(engine.rows(QStringLiteral("Group")))
    {
        m_a = m_aliases.columnPositions({"Lhs", "Rhs", "Domain"});
        m_u = m_users.columnPositions({"Name", "Domain", "Groups", "MailAddress"});
        m_g = m_groups.columnPositions({"Name", "Domain", "MailAddress"});
    }

    QList<Recipient> resolve(const QString &address)
    {
        // Both are cleared so that an earlier resolution by the same object neither blocks
        // addresses nor adds recipients.
        m_seen.clear();
        m_out.clear();
        expandAddress(address.trimmed());
        return m_out;
    }

private:
    // Keeps the first spelling and position of a recipient; a later one of the same kind that
    // differs only in letter case is dropped.
    void add(Kind kind, const QString &text)
    {
        for (const Recipient &r : std::as_const(m_out))
            if (r.kind == kind && r.text.compare(text, Qt::CaseInsensitive) == 0)
                return;
        m_out.append({kind, text});
    }

    void expandAddress(const QString &address)
    {
        const QString key = address.toLower();
        if (m_seen.contains(key))
            return;
        m_seen.insert(key);
        const qsizetype at = address.lastIndexOf(u'@');
        // Covers a text without "@" as well as one that starts with it: there is no local part to
        // look up, so the text itself is the recipient.
        if (at <= 0) {
            add(Address, address);
            return;
        }
        const QString local = address.left(at);
        const QString domain = address.mid(at + 1);

        QStringList targets = aliasTargets(local, domain, false);
        if (targets.isEmpty())
            targets = aliasTargets(local, domain, true);
        // Aliases replace the address: once there are targets, a group or user of the same name is
        // not looked at.
        if (!targets.isEmpty()) {
            for (const QString &target : std::as_const(targets))
                expandTarget(target, domain);
            return;
        }
        if (const QString group = groupOfAddress(local, domain); !group.isEmpty()) {
            expandGroup(group, domain);
            return;
        }
        if (const QString user = userOfAddress(local, domain); !user.isEmpty()) {
            // Answers the user's name, not the address that was asked for, so two addresses of one
            // user become a single recipient in add().
            add(Address, user + u'@' + domain);
            return;
        }
        add(Address, address);
    }

    // The first character chooses the kind of target. A "|" counts as a plugin only with a name
    // after it and no "@" anywhere; otherwise, like an empty "[]", the text is expanded as an
    // address.
    void expandTarget(const QString &target, const QString &domain)
    {
        if (target.startsWith(u'#')) {
            add(Folder, target);
        } else if (target.size() > 1 && target.startsWith(u'|') && !target.contains(u'@')) {
            add(Plugin, target);
        } else if (target.startsWith(u'[') && target.endsWith(u']') && target.size() > 2) {
            // "[Sales]" means the group in the alias's own domain, while a name with "@" inside
            // the brackets brings its own domain.
            const QString inner = target.mid(1, target.size() - 2);
            const qsizetype at = inner.lastIndexOf(u'@');
            if (at < 0)
                expandGroup(inner, domain);
            else
                expandGroup(inner.left(at), inner.mid(at + 1));
        } else {
            expandAddress(target);
        }
    }

    void expandGroup(const QString &group, const QString &domain)
    {
        const QString key = u'[' + group.toLower() + u'@' + domain.toLower() + u']';
        if (m_seen.contains(key))
            return;
        m_seen.insert(key);
        if (!m_users.ok() || m_u.contains(-1))
            return;
        // Membership comes from the users' Groups column; the group table is not consulted, so a
        // group that nobody belongs to adds no recipient.
        QStringList members;
        for (const QVariantList &row : m_users.rows)
            if (row.at(m_u[1]).toString().compare(domain, Qt::CaseInsensitive) == 0
                && aliasListHolds(row.at(m_u[2]), group))
                members << row.at(m_u[0]).toString();
        // Sorting makes the order of the recipients independent of the order of the user rows.
        // Members then go through expandAddress, so a member's own alias still applies.
        members.sort(Qt::CaseInsensitive);
        for (const QString &member : std::as_const(members))
            expandAddress(member + u'@' + domain);
    }

    // The targets of the domain's aliases named `local`: exact names, or
    // with `wildcards` the names holding "*"; in name and target order.
    QStringList aliasTargets(const QString &local, const QString &domain, bool wildcards) const
    {
        // Pairs of lower-case name and target, so that sorting orders by name first and then by
        // target, whatever the letter case of the names.
        QList<std::pair<QString, QString>> found;
        if (!m_aliases.ok() || m_a.contains(-1))
            return {};
        for (const QVariantList &row : m_aliases.rows) {
            if (row.at(m_a[2]).toString().compare(domain, Qt::CaseInsensitive) != 0)
                continue;
            const QString lhs = row.at(m_a[0]).toString();
            // The pattern must match the whole local part: "sales-*" matches "sales-desk" and
            // "sales-", but not "presales-desk".
            const bool matches = wildcards ? lhs.contains(u'*') && SimValues::starPattern(lhs, true).match(local).hasMatch()
                                           : lhs.compare(local, Qt::CaseInsensitive) == 0;
            if (matches)
                found.append({lhs.toLower(), row.at(m_a[1]).toString()});
        }
        std::sort(found.begin(), found.end());
        QStringList out;
        for (const auto &f : std::as_const(found))
            out << f.second;
        return out;
    }

    // Returns the name of the first matching group in row order. An empty result means none, which
    // is how expandAddress tests it.
    QString groupOfAddress(const QString &local, const QString &domain) const
    {
        if (!m_groups.ok() || m_g.contains(-1))
            return {};
        for (const QVariantList &row : m_groups.rows)
            if (row.at(m_g[1]).toString().compare(domain, Qt::CaseInsensitive) == 0
                && aliasListHolds(row.at(m_g[2]), local))
                return row.at(m_g[0]).toString();
        return {};
    }

    // A user matches by name or by an entry of MailAddress. Both are compared with the local part
    // alone, after the domain has matched.
    QString userOfAddress(const QString &local, const QString &domain) const
    {
        if (!m_users.ok() || m_u.contains(-1))
            return {};
        for (const QVariantList &row : m_users.rows)
            if (row.at(m_u[1]).toString().compare(domain, Qt::CaseInsensitive) == 0
                && (row.at(m_u[0]).toString().compare(local, Qt::CaseInsensitive) == 0
                    || aliasListHolds(row.at(m_u[3]), local)))
                return row.at(m_u[0]).toString();
        return {};
    }

    SimResult m_aliases, m_users, m_groups;
    QList<int> m_a, m_u, m_g;
    QSet<QString> m_seen;
    QList<Recipient> m_out;
};

} // namespace

void installAliases(SimEngine &engine)
{
    engine.declareTable(aliasTableDeclaration());

    // "ProgramList()": the installed mail plugins.
    SimProcedure programs;
    programs.name = QStringLiteral("ProgramList");
    programs.checkArguments = &SimProcedure::noArguments;
    programs.run = [](const SimSession &, const QStringList &) {
        SimResult r;
        r.columns = {{QStringLiteral("Name"), TinyDBString, 0}, {QStringLiteral("Description"), TinyDBString, 0}};
        r.rows = {{QStringLiteral("autoreply"), QStringLiteral("Automatic reply")},
                  {QStringLiteral("helpdesk"), QStringLiteral("Help desk tickets")}};
        r.affected = r.rows.size();
        return r;
    };
    engine.addProcedure(programs);

    // "FolderList(pattern, "0")": the public folders whose name matches the
    // pattern ("*" for any run of characters).
    SimProcedure folders;
    folders.name = QStringLiteral("FolderList");
    folders.quotedArguments = true;
    // The run function below uses the first argument without testing it and ignores the second, so
    // it relies on this check.
    folders.checkArguments = [](const QStringList &args) {
        return args.size() == 2 && !args.at(0).isEmpty() && args.at(1) == QLatin1String("0");
    };
    folders.run = [&engine](const SimSession &, const QStringList &args) {
        SimResult r;
        r.columns = {{QStringLiteral("Name"), TinyDBString, 0},
                     {QStringLiteral("Type"), TinyDBInt, 0},
                     {QStringLiteral("Listable"), TinyDBInt, 0}};
        for (const SimFolders::PublicFolder &f : SimFolders::publicFolders(engine, args.at(0)))
            r.rows.append({f.name, qint64(f.type), qint64(f.listable)});
        r.affected = r.rows.size();
        return r;
    };
    engine.addProcedure(folders);

    // "check_alias(address)": the final recipients of mail to the address
    // (Type 0 address, 1 public folder, 2 plugin; Recipient).
    SimProcedure check;
    check.name = QStringLiteral("check_alias");
    check.quotedArguments = true;
    check.checkArguments = [](const QStringList &args) { return args.size() == 1; };
    check.run = [&engine](const SimSession &, const QStringList &args) {
        SimResult r;
        r.columns = {{QStringLiteral("Type"), TinyDBInt, 0}, {QStringLiteral("Recipient"), TinyDBString, 0}};
        // Built anew for each call, because the resolver keeps the rows it read and would not
        // notice later changes to the tables.
        AliasResolver resolver(engine);
        // A blank address gives an empty table. Passed on to resolve(), it would come back as one
        // recipient with an empty text.
        if (!args.at(0).trimmed().isEmpty())
            for (const AliasResolver::Recipient &rec : resolver.resolve(args.at(0)))
                r.rows.append({qint64(rec.kind), rec.text});
        r.affected = r.rows.size();
        return r;
    };
    engine.addProcedure(check);
}
