// adminsim's fake directories behind the mapping's connection test: the
// arguments it takes, each answer, the stored or given bind password, and
// a log that never holds the password.

#include "TestMain.h"

#include "AdminSimFixture.h"
#include "SimDomains.h"
#include "SimEngine.h"
#include "tinydb_defs.h"

#include <QFile>

#include <memory>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_directoryfake {

namespace {

// The session under which exec() runs each statement of the tests.
const SimSession admin{7, QStringLiteral("Admin"), 3};

// Builds the statement with each argument in double quotes: {"a", "b"} gives select
// LdapTestVpbExtensions("a", "b"). Nothing is escaped, so an argument must not hold a quote or a
// backslash.
QString call(const QStringList &args)
{
    QStringList quoted;
    for (const QString &a : args)
        quoted << u'"' + a + u'"';
    return QStringLiteral("select LdapTestVpbExtensions(%1)").arg(quoted.join(QStringLiteral(", ")));
}

} // namespace

// One server is started for the whole class and init() refills the three tables before each test.
// That way a changed bind password or a cleared directory list doesn't reach the next test. Tests
// go through answer(), which folds message and result into one string, or through exec() when the
// error code itself is wanted.
class TestDirectoryFake : public QObject
{
    Q_OBJECT

    std::unique_ptr<AdminSimFixture> m_sim;

    SimResult exec(const QString &statement) { return m_sim->engine().execute(admin, statement.toUtf8()); }

    // "message|result" of one test.
    QString answer(const QStringList &args)
    {
        // A refused statement comes back as "error" and its code, so it fails a comparison with a
        // readable text and can't pass for an answer.
        const SimResult r = exec(call(args));
        if (!r.ok())
            return QStringLiteral("error %1").arg(r.code);
        // The shape is checked before the row is read: exactly one row and the two columns in this
        // order. first() on an empty list would be invalid.
        if (r.rows.size() != 1 || r.columns.size() != 2 || r.columns.at(0).name != QLatin1String("Message")
            || r.columns.at(1).name != QLatin1String("Result"))
            return QStringLiteral("unexpected answer");
        return r.rows.first().at(0).toString() + u'|' + r.rows.first().at(1).toString();
    }

private slots:
    void initTestCase()
    {
        m_sim = std::make_unique<AdminSimFixture>();
        QString error;
        QVERIFY2(m_sim->start(&error), qPrintable(error));
    }

    void cleanupTestCase()
    {
        m_sim.reset();
    }

    void init()
    {
        QString error;
        // Puts back the mapping, its bind password and the fake directories that a test may have
        // changed or removed.
        QVERIFY2(m_sim->refillSample({"Domain", "Ldap", "LdapTestDirectory"}, &error), qPrintable(error));
    }

    // The function takes five arguments, or six with a password. Four and seven are the nearest
    // counts outside that range.
    void arguments_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<int>("code");
        const int params = TinyDBErrFunctionParams;
        QTest::newRow("none") << "select LdapTestVpbExtensions()" << params;
        QTest::newRow("four") << call({"corp.example.net", "dc1.corp.example.net", "u", "dc=x"}) << params;
        QTest::newRow("seven") << call({"corp.example.net", "dc1.corp.example.net", "u", "dc=x", "ads.map", "p", "q"})
                               << params;
        // The count of six is right, but the last argument is a bare number, which is refused with
        // the same code as a wrong count.
        QTest::newRow("number") << "select LdapTestVpbExtensions(\"corp\", \"dc1\", \"u\", \"dc=x\", \"ads.map\", 5)"
                                << params;
        // The dialect itself refuses a bare word.
        QTest::newRow("bare word") << "select LdapTestVpbExtensions(corp, \"dc1\", \"u\", \"dc=x\", \"ads.map\")"
                                   << int(TinyDBErrParse);
    }

    void arguments()
    {
        QFETCH(QString, statement);
        QFETCH(int, code);
        QCOMPARE(exec(statement).code, code);
    }

    // No select reads the fake directories, their passwords least.
    void directoriesAreServerOnly_data()
    {
        QTest::addColumn<QString>("column");
        // One data row for each column, so that a column that became readable is named by the
        // failure.
        for (const char *c : {"Host", "BindUser", "BindSecret", "Kind"})
            QTest::newRow(c) << QString::fromLatin1(c);
    }

    void directoriesAreServerOnly()
    {
        QFETCH(QString, column);
        QCOMPARE(exec(QStringLiteral("select %1 from LdapTestDirectory").arg(column)).code, int(TinyDBErrIllegal));
    }

    // Tests with a given password: host, port, base, bind and extensions.
    void answers_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("answer");
        // Each expected text is the message, a bar and the result code. 0 and 1 tell whether the
        // extensions were found; 34, 49 and 81 report a bad DN, a refused bind and an unreachable
        // server.
        const QString found = QStringLiteral("The schema extensions have been found on LDAP server.|0");
        const QString missing = QStringLiteral("The schema extensions haven't been found on LDAP server.|1");
        const QString noConnect = QStringLiteral("Can't connect to LDAP server|81");
        const QString badDn = QStringLiteral("Invalid DN syntax|34");
        const QString badBind = QStringLiteral("Cannot bind to LDAP server (invalid credentials).|49");
        // The defaults describe a test that succeeds, so a row states just what it changes. C++
        // fills defaults from the right, which is why a row that changes the map file or the
        // password has to repeat the arguments before it.
        auto corp = [](const QString &host, const QString &user = QStringLiteral("mailadmin@corp.example.net"),
                       const QString &base = QStringLiteral("dc=corp,dc=example,dc=net"),
                       const QString &map = QStringLiteral("ads.map"),
                       const QString &password = QStringLiteral("sample-bind")) {
            return QStringList{QStringLiteral("corp.example.net"), host, user, base, map, password};
        };
        QTest::newRow("found") << corp("dc1.corp.example.net:389") << found;
        QTest::newRow("default port") << corp("dc2.corp.example.net") << found;
        QTest::newRow("host letter case") << corp("DC1.Corp.Example.NET") << found;
        QTest::newRow("ldap scheme") << corp("ldap://dc1.corp.example.net:389") << found;
        QTest::newRow("ldaps default port") << corp("ldaps://dc1.corp.example.net") << found;
        QTest::newRow("ldaps port") << corp("ldaps://dc1.corp.example.net:636") << found;
        // Scheme and port must belong together: port 389 is open on this host, yet not for ldaps.
        QTest::newRow("ldaps plain port") << corp("ldaps://dc1.corp.example.net:389") << noConnect;
        QTest::newRow("closed port") << corp("dc1.corp.example.net:3268") << noConnect;
        // 0 and 65536 lie just outside the usable ports. Both are answered like an unreachable
        // server and not as an argument error.
        QTest::newRow("port 0") << corp("dc1.corp.example.net:0") << noConnect;
        QTest::newRow("port too large") << corp("dc1.corp.example.net:65536") << noConnect;
        QTest::newRow("unknown host") << corp("nowhere.example.net") << noConnect;
        QTest::newRow("empty host") << corp("") << noConnect;
        // "people" has no attribute and no value, so the base fails as a DN before it can be
        // looked for in the directory.
        QTest::newRow("base no dn") << corp("dc1.corp.example.net", "mailadmin@corp.example.net", "people") << badDn;
        QTest::newRow("user bad dn") << corp("dc1.corp.example.net", "uid=,cn=users") << badDn;
        QTest::newRow("wrong password")
            << corp("dc1.corp.example.net", "mailadmin@corp.example.net", "dc=corp,dc=example,dc=net", "ads.map",
                    "sample-bind2")
            << badBind;
        QTest::newRow("unknown user") << corp("dc1.corp.example.net", "nobody@corp.example.net") << badBind;
        QTest::newRow("user letter case") << corp("dc1.corp.example.net", "MailAdmin@Corp.Example.Net") << found;
        // The bind succeeds, but this directory has no extensions for the other map file, so the
        // answer is 1 and not an error code.
        QTest::newRow("other map file")
            << corp("dc1.corp.example.net", "mailadmin@corp.example.net", "dc=corp,dc=example,dc=net", "apple.map")
            << missing;
        // The base has to be the directory's own or lie below it: dc=other,dc=net is outside,
        // while ou=staff in front of the corp base is inside.
        QTest::newRow("base outside")
            << corp("dc1.corp.example.net", "mailadmin@corp.example.net", "dc=other,dc=net") << missing;
        QTest::newRow("base inside")
            << corp("dc1.corp.example.net", "mailadmin@corp.example.net", "ou=staff,dc=corp,dc=example,dc=net")
            << found;
        // Written out in full because each argument differs from the lambda's defaults. User,
        // password and map file suit the directory, and still the extensions are missing.
        QTest::newRow("apple without extensions")
            << QStringList{"example.org", "od.example.org", "uid=diradmin,cn=users,dc=od,dc=example,dc=org",
                           "dc=od,dc=example,dc=org", "apple.map", "sample-diradmin"}
            << missing;
    }

    void answers()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, answer);
        // this-> is needed: the fetched QString named answer hides the method.
        QCOMPARE(this->answer(args), answer);
    }

    // Five arguments: the password the server keeps for the domain.
    void storedPassword()
    {
        // The sixth argument is left out, so the bind depends on the BindPassword of the domain's
        // Ldap row.
        const QStringList corp = {"corp.example.net", "dc1.corp.example.net", "mailadmin@corp.example.net",
                                  "dc=corp,dc=example,dc=net", "ads.map"};
        QCOMPARE(answer(corp), QStringLiteral("The schema extensions have been found on LDAP server.|0"));
        QStringList upper = corp;
        // The domain is looked up without regard to letter case.
        upper[0] = QStringLiteral("CORP.example.net");
        QCOMPARE(answer(upper), QStringLiteral("The schema extensions have been found on LDAP server.|0"));
        QStringList unmapped = corp;
        // The directory arguments are still good, but example.org has no mapping to take a
        // password from, so the test ends before any bind.
        unmapped[0] = QStringLiteral("example.org");
        QCOMPARE(answer(unmapped), QStringLiteral("Domain is not mapped to any LDAP server.|1"));
        // Replaces the stored password with one the directory doesn't know. The same five
        // arguments that succeeded above must now fail with 49, which shows that the stored value
        // really is used.
        QVERIFY(exec(QStringLiteral("update Ldap set BindPassword='NUL:changed-pw' where Domain='corp.example.net'"))
                    .ok());
        QCOMPARE(answer(corp), QStringLiteral("Cannot bind to LDAP server (invalid credentials).|49"));
        QStringList given = corp;
        // With a sixth argument the stored password no longer matters: the given one binds
        // although the stored one was just refused.
        given << QStringLiteral("sample-bind");
        QCOMPARE(answer(given), QStringLiteral("The schema extensions have been found on LDAP server.|0"));
    }

    // Directories set by a test: one without LDAPS, and none at all.
    void directoriesOfATest()
    {
        SimFakeDirectory plain;
        plain.host = QStringLiteral("plain.example.net");
        plain.securePort = 0;
        plain.kind = QStringLiteral("apple");
        plain.base = QStringLiteral("dc=example,dc=net");
        plain.users = {{QStringLiteral("uid=a,cn=users,dc=example,dc=net"), QStringLiteral("pw-a")}};
        QString error;
        QVERIFY2(addFakeDirectory(m_sim->engine(), plain, &error), qPrintable(error));
        const QStringList args = {"corp.example.net", "plain.example.net", "uid=a,cn=users,dc=example,dc=net",
                                  "dc=example,dc=net", "apple.map", "pw-a"};
        QCOMPARE(answer(args), QStringLiteral("The schema extensions have been found on LDAP server.|0"));
        QStringList secure = args;
        secure[1] = QStringLiteral("ldaps://plain.example.net");
        // Same code as for an unknown host but another text, so a known host without LDAPS can be
        // told from one that isn't there.
        QCOMPARE(answer(secure), QStringLiteral("Cannot contact the LDAP server.|81"));

        QVERIFY(clearFakeDirectories(m_sim->engine(), &error));
        // The arguments that succeeded at the start of the test now meet no directory at all.
        QCOMPARE(answer(args), QStringLiteral("Can't connect to LDAP server|81"));
    }

    // The log names the test, the host and the result; the password given
    // is neither logged nor kept.
    void passwordNeitherLoggedNorKept()
    {
        // An unusual text, so that finding it in a log or a file can only come from this test.
        const QString secret = QStringLiteral("Log-Secret-7");
        // The two calls end at different points: this one reaches the bind and is refused there,
        // the next one fails on its port before any bind. The password must stay out of the log on
        // both ways.
        QCOMPARE(answer({"corp.example.net", "dc1.corp.example.net:389", "mailadmin@corp.example.net",
                         "dc=corp,dc=example,dc=net", "ads.map", secret}),
                 QStringLiteral("Cannot bind to LDAP server (invalid credentials).|49"));
        QCOMPARE(answer({"corp.example.net", "dc1:99999", "u", "dc=x", "ads.map", secret}),
                 QStringLiteral("Can't connect to LDAP server|81"));
        const QString log = m_sim->serverLog().join(u'\n');
        QVERIFY2(log.contains(QLatin1String("LdapTestVpbExtensions host dc1.corp.example.net result 49")),
                 qPrintable(log));
        // The host of the second call has port 99999 and can't be read as an address, so the log
        // puts a fixed word in its place.
        QVERIFY2(log.contains(QLatin1String("LdapTestVpbExtensions host (unreadable) result 81")), qPrintable(log));
        QVERIFY2(!log.contains(secret), qPrintable(log));
        // The main database file and the two journals that may lie next to it, since a value can
        // sit in a journal before it reaches the main file. A journal that doesn't exist can't be
        // opened and is passed over.
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-journal")}) {
            QFile file(m_sim->databasePath() + suffix);
            if (file.open(QIODevice::ReadOnly))
                QVERIFY2(!file.readAll().contains(secret.toUtf8()), qPrintable(file.fileName()));
        }
    }
};

VARDO_TEST_MAIN(TestDirectoryFake)
} // namespace tst_directoryfake
#include "tst_directoryfake.moc"
