/*
 * Supplies a fixed sample population: domains, directory mappings, users, groups and mail stores.
 * Each list is built on the first call of its accessor and handed out by const reference
 * afterwards, so callers share one unchanging copy in a stable order. The lists refer to each
 * other by plain strings: a user or group carries its domain's name, a user its groups' names, and
 * a mail store an address of the form name@domain. Nothing checks these links, so renaming an
 * entry means changing each string that repeats it.
 */
#include "SimSamplePopulation.h"

namespace {

using P = SimSamplePopulation;

// The strings are read as Latin-1, one character per byte, so a UTF-8 literal with accented
// letters would come out garbled. The limits default to 0, and the alias target is left to the
// caller.
P::Domain domain(const char *name, int type, const char *description, qint64 maxSize = 0,
                 int maxUsers = 0, int expiration = 0)
{
    P::Domain d;
    d.name = QLatin1StringView(name);
    d.type = type;
    d.description = QLatin1StringView(description);
    d.maxOutgoingMessageSize = maxSize;
    d.maxUserCount = maxUsers;
    d.deletedMsgExpiration = expiration;
    return d;
}

P::User user(const char *name, const char *domain, const char *fullName)
{
    P::User u;
    u.name = QLatin1StringView(name);
    u.domain = QLatin1StringView(domain);
    u.fullName = QLatin1StringView(fullName);
    return u;
}

P::Group group(const char *name, const char *domain, const char *mailAddress)
{
    P::Group g;
    g.name = QLatin1StringView(name);
    g.domain = QLatin1StringView(domain);
    g.mailAddress = QLatin1StringView(mailAddress);
    return g;
}

} // namespace

const QList<SimSamplePopulation::Domain> &SimSamplePopulation::domains()
{
    // The lambda runs once, when control first reaches this line; the language makes that
    // initialisation thread-safe. The other lists are built the same way.
    static const QList<Domain> list = [] {
        QList<Domain> l;
        l << domain("example.com", 0, "Head office", 0, 0, 30);
        l << domain("example.org", 1, "Branch office", 10485760, 10);
        // Filled by hand because the helper has no parameter for the alias target, which must
        // repeat the name of an existing entry, here the first.
        Domain alias;
        alias.name = QStringLiteral("mail.example.com");
        alias.type = 2;
        alias.alias = QStringLiteral("example.com");
        l << alias;
        l << domain("corp.example.net", 1, "Corporate directory");
        return l;
    }();
    return list;
}

const QList<SimSamplePopulation::Mapping> &SimSamplePopulation::mappings()
{
    static const QList<Mapping> list = [] {
        Mapping m;
        // Must equal the name of the directory domain in domains(), the only tie between the two.
        m.domain = QStringLiteral("corp.example.net");
        // Two servers share one string, separated by a comma, so a reader has to split it before
        // connecting. Port 389 below is the standard LDAP port.
        m.serverName = QStringLiteral("dc1.corp.example.net,dc2.corp.example.net");
        m.serverPort = 389;
        m.bindDn = QStringLiteral("mailadmin@corp.example.net");
        m.bindPassword = QStringLiteral("sample-bind");
        m.userBaseDn = QStringLiteral("dc=corp,dc=example,dc=net");
        m.groupBaseDn = QStringLiteral("dc=corp,dc=example,dc=net");
        m.mapFile = QStringLiteral("ads.map");
        m.secureConnection = 0;
        return QList<Mapping>{m};
    }();
    return list;
}

const QList<SimSamplePopulation::User> &SimSamplePopulation::users()
{
    static const QList<User> list = [] {
        QList<User> l;
        User admin = user("admin", "example.com", "Administrator");
        admin.rights = 3;
        admin.mailAddress = QStringLiteral("postmaster");
        admin.authorization = QStringLiteral("vpb.webadmin");
        l << admin;
        User ann = user("ann", "example.com", "Ann Miller");
        ann.groups = QStringLiteral("Sales");
        ann.mailAddress = QStringLiteral("a.miller");
        ann.qstorage = 104857600;
        ann.qmessage = 5000;
        l << ann;
        User joanna = user("joanna", "example.com", "Joanna Berg");
        // Several groups are joined by commas without spaces, and the names carry no domain; both
        // exist in groups() under this user's own domain.
        joanna.groups = QStringLiteral("Sales,Support");
        l << joanna;
        User john = user("john", "example.com", "John Smith");
        john.groups = QStringLiteral("Support");
        john.forwardMode = 1;
        john.forwardAddress = QStringLiteral("john.smith@example.org");
        l << john;
        l << user("hkoch", "example.com", "HANNAH KOCH");
        User old = user("old.account", "example.com", "Former Employee");
        old.enabled = false;
        old.passwordForm = QStringLiteral("NUL.DE3:");
        l << old;
        l << user("info", "example.org", "Info Desk");
        User peter = user("peter", "example.org", "Peter Novak");
        peter.forwardMode = 2;
        peter.forwardAddress = QStringLiteral("peter@example.com");
        l << peter;
        l << user("lena", "example.org", "Lena Dvorak");
        // The full name hangs on a two-way test: qstrcmp gives 0 for "jsmith", which selects Jane
        // Smith, and any other name gets Robert Lee. A third name added here would need its own
        // case.
        for (const char *name : {"jsmith", "rlee"}) {
            User d = user(name, "corp.example.net",
                          qstrcmp(name, "jsmith") == 0 ? "Jane Smith" : "Robert Lee");
            d.groups = QStringLiteral("Engineering");
            d.rowSource = 1;
            l << d;
        }
        return l;
    }();
    return list;
}

const QList<SimSamplePopulation::Group> &SimSamplePopulation::groups()
{
    static const QList<Group> list = [] {
        QList<Group> l;
        Group sales = group("Sales", "example.com", "sales,sales-team");
        sales.fullName = QStringLiteral("Sales Department");
        l << sales;
        l << group("Support", "example.com", "");
        l << group("Office", "example.org", "");
        Group engineering = group("Engineering", "corp.example.net", "engineering");
        // The same source mark as the users of this domain, jsmith and rlee.
        engineering.rowSource = 1;
        engineering.rowActive = 1;
        l << engineering;
        return l;
    }();
    return list;
}

QString SimSamplePopulation::primaryDomain()
{
    // The first domain of type 0 wins, so list order decides if a second one is added. With the
    // present list this gives example.com; without such a domain the result is an empty string.
    for (const Domain &d : domains())
        if (d.type == 0)
            return d.name;
    return QString();
}

QString SimSamplePopulation::samplePassword(const QString &name)
{
    return QLatin1StringView("sample-") + name;
}

// Not every user has an entry: hkoch, old.account and the two directory users have none, so a
// lookup by address must cope with finding nothing.
const QList<SimSamplePopulation::MailStore> &SimSamplePopulation::mailStores()
{
    static const QList<MailStore> list = [] {
        const auto folder = [](const char *path, qint64 size, int items, int kept = 0) {
            return MailFolder{QLatin1StringView(path), size, items, kept};
        };
        const auto login = [](const char *protocol, qint64 time, int count) {
            return Login{QLatin1StringView(protocol), time, count};
        };
        QList<MailStore> l;
        l << MailStore{QStringLiteral("admin@example.com"),
                       {folder("INBOX", 41943040, 1000), folder("Sent Items", 10485760, 250),
                        folder("Deleted Items", 0, 0)},
                       {login("IMAP", 1141564029, 42), login("IMAPS", 1141567629, 7),
                        login("HTTPS", 1141560000, 3)}};
        l << MailStore{QStringLiteral("ann@example.com"),
                       {folder("INBOX", 1000, 8, 3), folder("Deleted Items", 500, 4, 2)},
                       {login("POP3", 1136214000, 5), login("IMAP", 1136214000, 2)}};
        // An empty inbox and no logins at all, so code that takes the first or latest login must
        // allow for an empty list.
        l << MailStore{QStringLiteral("joanna@example.com"), {folder("INBOX", 0, 0)}, {}};
        l << MailStore{QStringLiteral("john@example.com"),
                       {folder("INBOX", 2147483648LL, 98000, 120), folder("Deleted Items", 0, 0)},
                       {login("HTTP", 1160000000, 11)}};
        l << MailStore{QStringLiteral("info@example.org"),
                       {folder("INBOX", 2048, 3), folder("Deleted Items", 0, 0)},
                       {login("POP3", 1150000000, 120)}};
        // Written with a capital P while users() has "peter", so an exact comparison of addresses
        // would miss this store.
        l << MailStore{QStringLiteral("Peter@example.org"),
                       {folder("INBOX", 1536, 2), folder("Deleted Items", 0, 0)},
                       {login("IMAPS", 1151000000, 9)}};
        l << MailStore{QStringLiteral("lena@example.org"), {folder("INBOX", 1023, 1)}, {}};
        return l;
    }();
    return list;
}
