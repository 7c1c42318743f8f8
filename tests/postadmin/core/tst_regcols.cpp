#include "TestMain.h"

#include "VpbRegCols.h"

#include <QSet>

namespace {

// Every record of the register, with the key and version users' remembered
// layouts are stored under.
struct Expected
{
    const char *name;
    const ColsRegData &record;
    const char *key;
    int version;
};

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

} // namespace

class TestRegCols : public QObject
{
    Q_OBJECT

private slots:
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
        QCOMPARE(key, key.toLower());
    }

    // Two lists never share a remembered layout.
    void keysAreDistinct()
    {
        QSet<QString> keys;
        QSet<const ColsRegData *> records;
        for (const Expected &e : kRegister) {
            QVERIFY2(!keys.contains(e.record.key), qPrintable(e.record.key));
            keys.insert(e.record.key);
            records.insert(&e.record);
        }
        // The table above names every record once.
        QCOMPARE(records.size(), qsizetype(std::size(kRegister)));
    }
};

VARDO_TEST_MAIN(TestRegCols)
#include "tst_regcols.moc"
