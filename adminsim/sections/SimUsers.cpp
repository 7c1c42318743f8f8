#include "SimUsers.h"

#include "SimEngine.h"
#include "SimSamplePopulation.h"
#include "tinydb_defs.h"

namespace {

SimTable userTable()
{
    SimTable t;
    t.name = QStringLiteral("User");
    t.columns = {simColumn("Name", TinyDBString, true),
                 simColumn("Domain", TinyDBString, true),
                 simColumn("Account_enabled", TinyDBInt),
                 simColumn("Auth_type", TinyDBInt),
                 simColumn("Password", TinyDBPwd),
                 simColumn("PIN", TinyDBPwd),
                 simColumn("Rights", TinyDBInt),
                 simColumn("Groups", TinyDBIdList),
                 simColumn("MailAddress", TinyDBIdList),
                 simColumn("ForwardMode", TinyDBInt),
                 simColumn("ForwardAddress", TinyDBIdList),
                 simColumn("HomeServer", TinyDBString),
                 simColumn("MailboxLocation", TinyDBString),
                 simColumn("Qstorage", TinyDBInt64),
                 simColumn("Qmessage", TinyDBInt),
                 simColumn("MaxOutgoingMessageSize", TinyDBInt64),
                 simColumn("DefSpamFilter", TinyDBInt),
                 simColumn("Fullname", TinyDBString),
                 simColumn("Description", TinyDBString),
                 simColumn("Email", TinyDBString),
                 simColumn("Authorization", TinyDBIdList),
                 simColumn("$RowSource", TinyDBInt),
                 simColumn("$RowActive", TinyDBInt)};
    for (const SimSamplePopulation::User &u : SimSamplePopulation::users()) {
        t.sampleRows << SimTable::Row{
            {"Name", u.name},
            {"Domain", u.domain},
            {"Account_enabled", u.enabled ? QStringLiteral("1") : QStringLiteral("0")},
            {"Auth_type", QStringLiteral("0")},
            {"Password", u.passwordForm + SimSamplePopulation::samplePassword(u.name)},
            {"Rights", QString::number(u.rights)},
            {"Groups", u.groups},
            {"MailAddress", u.mailAddress},
            {"ForwardMode", QString::number(u.forwardMode)},
            {"ForwardAddress", u.forwardAddress},
            {"Qstorage", QString::number(u.qstorage)},
            {"Qmessage", QString::number(u.qmessage)},
            {"MaxOutgoingMessageSize", QStringLiteral("0")},
            {"Fullname", u.fullName},
            {"Authorization", u.authorization},
            {"$RowSource", QString::number(u.rowSource)},
            {"$RowActive", QString::number(u.rowSource ? 1 : 0)}};
    }
    return t;
}

// The cluster nodes a user's mailbox may live on.
SimTable backendServerTable()
{
    SimTable t;
    t.name = QStringLiteral("BackendServer");
    t.columns = {simColumn("Name", TinyDBString, true)};
    for (const char *name : {"node1", "node2"})
        t.sampleRows << SimTable::Row{{"Name", QLatin1StringView(name)}};
    return t;
}

// Usage and login figures of the sample users that have used their
// mailbox: the address, then storage, item count and the login time and
// count per protocol (POP3, POP3S, IMAP, IMAPS, HTTP, HTTPS, LDAP, LDAPS,
// NNTP, NNTPS).
struct SampleStats
{
    const char *user;
    qint64 storage;
    int items;
    qint64 logins[10][2];
};

const SampleStats sampleStats[] = {
    {"admin@example.com", 52428800, 1250,
     {{0, 0}, {0, 0}, {1141564029, 42}, {1141567629, 7}, {0, 0}, {1141560000, 3}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
    {"ann@example.com", 1500, 12,
     {{1136214000, 5}, {0, 0}, {1136214000, 2}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
    {"joanna@example.com", 0, 0,
     {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
    {"john@example.com", 2147483648LL, 98000,
     {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {1160000000, 11}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
};

SimResult showUserStats(const QStringList &args)
{
    static const char *const protocols[] = {"POP3", "POP3S", "IMAP", "IMAPS", "HTTP",
                                            "HTTPS", "LDAP", "LDAPS", "NNTP", "NNTPS"};
    SimResult r;
    r.columns = {{QStringLiteral("User"), TinyDBString, 1},
                 {QStringLiteral("QuotaStorage"), TinyDBInt64, 0},
                 {QStringLiteral("QuotaMessage"), TinyDBInt, 0}};
    for (const char *p : protocols) {
        r.columns.append({QStringLiteral("LoginTime") + QLatin1StringView(p), TinyDBInt, 0});
        r.columns.append({QStringLiteral("LoginCount") + QLatin1StringView(p), TinyDBInt, 0});
    }
    const QString suffix = u'@' + args.at(0).toLower();
    for (const SampleStats &s : sampleStats) {
        const QString user = QLatin1StringView(s.user);
        if (!user.endsWith(suffix))
            continue;
        QVariantList row{user, s.storage, qint64(s.items)};
        for (const auto &login : s.logins)
            row << login[0] << login[1];
        r.rows.append(row);
    }
    r.affected = r.rows.size();
    return r;
}

} // namespace

void installUsers(SimEngine &engine)
{
    engine.declareTable(userTable());
    engine.declareTable(backendServerTable());

    // "ShowUserStats(domain)": the statistics of the domain's users.
    SimProcedure stats;
    stats.name = QStringLiteral("ShowUserStats");
    stats.checkArguments = [](const QStringList &args) { return args.size() == 1; };
    stats.run = [](const SimSession &, const QStringList &args) { return showUserStats(args); };
    engine.addProcedure(stats);
}
