/*
 * Pins the key and version of each column record in the table below, and checks how they decide
 * whether a remembered column layout is used. The table holds the expected values as literals next
 * to references to the real records; one test compares the two and another uses the references to
 * find duplicates. The last test saves a layout with one VCols and loads it with another, passing
 * it through the settings behind kont(). Changing a key or version in the register therefore fails
 * here until the table is changed too.
 */
#include "TestMain.h"

#include "UtKontainer.h"
#include "VCol.h"
#include "VCols.h"
#include "VpbRegCols.h"

#include <QSet>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_regcols {

namespace {

// Every record of the register, with the key and version users' remembered
// layouts are stored under.
struct Expected
{
    const char *name;
    // A reference and not a copy, because keysAreDistinct compares the addresses of the records.
    const ColsRegData &record;
    const char *key;
    int version;
};

// Keys are written out and not derived from the names, since several differ: GroupsUser is stored
// as "groupuser" and SmtpServerBlacklists as "dnsblacklists". A changed key or version means that
// layouts saved under the old one are no longer applied.
const Expected kRegister[] = {
    {"Aliases", VpbRegCols::Aliases, "aliases", 3},
    {"AttachFilter", VpbRegCols::AttachFilter, "attachfilter", 2},
    {"BackupSchedule", VpbRegCols::BackupSchedule, "backupschedule", 4},
    {"Clustering", VpbRegCols::Clustering, "clustering", 2},
    {"ActiveConnectionsGeneral", VpbRegCols::ActiveConnectionsGeneral, "connections", 2},
    {"ActiveConnectionsWeb", VpbRegCols::ActiveConnectionsWeb, "connectionsweb", 1},
    {"DeliveryTask", VpbRegCols::DeliveryTask, "deliverytask", 2},
    {"Domain", VpbRegCols::Domain, "domain", 4},
    {"EtrnServers", VpbRegCols::EtrnServers, "etrnservers", 2},
    {"FaxDevices", VpbRegCols::FaxDevices, "faxdevices", 2},
    {"FaxNumberEmail", VpbRegCols::FaxNumberEmail, "faxnumberemail", 2},
    {"FaxServerCalls", VpbRegCols::FaxServerCalls, "faxservercalls", 2},
    {"FindUser", VpbRegCols::FindUser, "finduser", 2},
    {"Groups", VpbRegCols::Groups, "groups", 2},
    {"GroupsUser", VpbRegCols::GroupsUser, "groupuser", 2},
    {"MailingLists", VpbRegCols::MailingLists, "mailinglists", 3},
    {"MailQueue", VpbRegCols::MailQueue, "mailqueue", 4},
    {"Pop3Accounts", VpbRegCols::Pop3Accounts, "pop3accounts", 2},
    {"Pop3Rules", VpbRegCols::Pop3Rules, "pop3rules", 2},
    {"Scheduler", VpbRegCols::Scheduler, "scheduler", 3},
    {"ServicePorts", VpbRegCols::ServicePorts, "serviceports", 2},
    {"Services", VpbRegCols::Services, "services", 2},
    {"ServiceRestart", VpbRegCols::ServiceRestart, "servicerestart", 1},
    {"SmtpServerBlacklists", VpbRegCols::SmtpServerBlacklists, "dnsblacklists", 3},
    {"SpamFilterRating", VpbRegCols::SpamFilterRating, "spamfilter", 3},
    {"SslCertificates", VpbRegCols::SslCertificates, "sslcertificates", 2},
    {"Templates", VpbRegCols::Templates, "template", 2},
    {"UsersLdap", VpbRegCols::UsersLdap, "usersldap", 2},
    {"GroupsLdap", VpbRegCols::GroupsLdap, "groupsldap", 1},
    {"UsersStats", VpbRegCols::UsersStats, "userstats", 2},
    {"UsersStatsExp", VpbRegCols::UsersStatsExp, "userstatsexp", 2},
    {"Users", VpbRegCols::Users, "users", 6},
    {"UsersGroup", VpbRegCols::UsersGroup, "usergroup", 2},
    {"Xsan", VpbRegCols::Xsan, "xsan", 1},
    {"XsanStatus", VpbRegCols::XsanStatus, "xsanstatus", 1},
    {"AdvancedSecurityPolicy", VpbRegCols::AdvancedSecurityPolicy, "advancedsecpol", 1},
};

// Declares the columns of a list that has `count` of them, all shown.
void declare(VCols &cols, const QString &key, int version, int count)
{
    // Key and version are set before the columns are added. A count of 3 gives the columns Col0 to
    // Col2 with the names c0 to c2.
    cols.set(key, version);
    for (int j = 0; j < count; ++j)
        cols.add(QStringLiteral("Col%1").arg(j), QStringLiteral("c%1").arg(j), VCol::Shown);
}

} // namespace

class TestRegCols : public QObject
{
    Q_OBJECT

private slots:
    // Gives one row per record, named after it, so a failure points to the record concerned.
    void records_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("expectedKey");
        QTest::addColumn<int>("expectedVersion");
        for (const Expected &e : kRegister)
            QTest::newRow(e.name) << e.record.key << e.record.version << QString::fromLatin1(e.key) << e.version;
    }

    void records()
    {
        QFETCH(QString, key);
        QFETCH(int, version);
        QFETCH(QString, expectedKey);
        QFETCH(int, expectedVersion);
        QCOMPARE(key, expectedKey);
        QCOMPARE(version, expectedVersion);
        // The key is one settings path element.
        QVERIFY(!key.contains(u'/'));
        // Keys are all lower case.
        QCOMPARE(key, key.toLower());
    }

    // Two lists never share a remembered layout.
    void keysAreDistinct()
    {
        QSet<QString> keys;
        // Holds addresses. If two lines of the table named the same record, the set would end up
        // smaller than the table and the size check below would fail.
        QSet<const ColsRegData *> records;
        for (const Expected &e : kRegister) {
            QVERIFY2(!keys.contains(e.record.key), qPrintable(e.record.key));
            keys.insert(e.record.key);
            records.insert(&e.record);
        }
        // The table above names every record once.
        QCOMPARE(records.size(), qsizetype(std::size(kRegister)));
    }

    // A layout an earlier run remembered is applied to the users list only
    // when it was stored under its key, its version and its column count.
    void rememberedLayoutOfTheUsersList_data()
    {
        // The users list is at version 6 with 3 columns. Each rejected row differs from that in
        // one point only: version 5 or 7, 4 columns, or the key of another list. A newer version
        // is refused just like an older one.
        QTest::addColumn<QString>("storedKey");
        QTest::addColumn<int>("storedVersion");
        QTest::addColumn<int>("storedCount");
        QTest::addColumn<bool>("applied");
        QTest::newRow("older version 5") << "users" << 5 << 3 << false;
        QTest::newRow("version 6") << "users" << 6 << 3 << true;
        QTest::newRow("newer version 7") << "users" << 7 << 3 << false;
        QTest::newRow("version 6, other column count") << "users" << 6 << 4 << false;
        QTest::newRow("other list's key") << "usergroup" << 6 << 3 << false;
    }

    void rememberedLayoutOfTheUsersList()
    {
        QFETCH(QString, storedKey);
        QFETCH(int, storedVersion);
        QFETCH(int, storedCount);
        QFETCH(bool, applied);

        // Clears both keys that the rows store under. Otherwise the layout saved by the "version
        // 6" row, or by an earlier run, could be loaded in a row that expects none.
        for (const char *key : {"users", "usergroup"})
            kont()->removeReg(QStringLiteral("/Columns/") + QLatin1String(key));

        // Plays the earlier run: it widens column 1 to 123 and saves under the key, version and
        // column count of the row.
        VCols earlier;
        declare(earlier, storedKey, storedVersion, storedCount);
        earlier.changeListColumnWidth(1, 123);
        earlier.save();

        VCols users;
        // Takes key and version from the register itself, so the test follows the real users
        // record, always with 3 columns.
        declare(users, VpbRegCols::Users.key, VpbRegCols::Users.version, 3);
        users.load();
        // Loading must not take over the stored version; it stays 6 even when 5 or 7 was saved.
        QCOMPARE(users.version(), 6);
        // The width shows whether the layout was applied: 123 comes from the earlier run, -1 is
        // what the column has when nothing was loaded.
        QCOMPARE(users.colDb(1)->m_width, applied ? 123 : -1);
    }
};

VARDO_TEST_MAIN(TestRegCols)
} // namespace tst_regcols
#include "tst_regcols.moc"
