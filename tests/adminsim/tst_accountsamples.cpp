// The shared sample population of the account tables: every record with
// its values, passwords only as markers and stored as hashes.

#include "TestMain.h"

#include "SimEngine.h"
#include "SimSamplePopulation.h"

#include <QTemporaryDir>

#include <memory>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_accountsamples {

namespace {

// The row whose key columns hold these texts, as column -> text.
QMap<QString, QString> findRow(const SimResult &result, const QMap<QString, QString> &keys)
{
    // The first matching row wins, so the keys should name one row only.
    for (const QVariantList &row : result.rows) {
        QMap<QString, QString> cells;
        for (int i = 0; i < result.columns.size(); ++i) {
            // Cells and column descriptions belong together by position. Lists become one text
            // with commas, so a user in two groups is expected as "Sales,Support".
            const QVariant &v = row.at(i);
            cells.insert(result.columns.at(i).name,
                         v.typeId() == QMetaType::QStringList ? v.toStringList().join(u',')
                                                              : v.toString());
        }
        bool match = true;
        for (auto it = keys.cbegin(); it != keys.cend(); ++it)
            match &= cells.value(it.key()) == it.value();
        if (match)
            return cells;
    }
    // An empty map stands for "no such row"; compareRow tests for it.
    return {};
}

} // namespace

// Fills one engine with the sample population and compares it, table by table, with the values
// written down here. The data functions list rows as "column=value" texts, and the test functions
// turn these into maps for compareRow. All tests share the one engine and several count whole
// tables, so a test that adds or removes rows would upset the others.
class TestAccountSamples : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // Declared after dir and therefore destroyed before it, so the folder is still there while the
    // engine shuts down.
    std::unique_ptr<SimEngine> engine;

    // Only the listed columns are compared, as text, so a null value equals an expected empty one.
    // A failed check leaves this helper but not the test function that called it, which runs on
    // although the test is already marked as failed.
    void compareRow(const QString &table, const QMap<QString, QString> &keys,
                    const QMap<QString, QString> &expected)
    {
        const QMap<QString, QString> row = findRow(engine->rows(table), keys);
        // The map sorts its keys, so Domain comes before Name and a missing user is reported as
        // "User example.com@ann".
        QVERIFY2(!row.isEmpty(), qPrintable(table + u' ' + keys.values().join(u'@')));
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QVERIFY2(row.value(it.key()) == it.value(),
                     qPrintable(QStringLiteral("%1.%2: %3 instead of %4")
                                    .arg(table, it.key(), row.value(it.key()), it.value())));
    }

private slots:
    // Runs once before the tests; if it fails, Qt Test does not run them. The engine has to be
    // open before it can be filled.
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        engine = std::make_unique<SimEngine>();
        // Discards the engine's log lines, which keeps them out of the test output.
        engine->setLogSink([](const QString &) {});
        QString error;
        QVERIFY2(engine->open(dir.path(), &error), qPrintable(error));
        QVERIFY2(engine->fillSampleData(&error), qPrintable(error));
    }

    // Together these rows name every domain of the population, one each; domains() counts the
    // table to prove that there are no more.
    void domains_data()
    {
        QTest::addColumn<QString>("domain");
        QTest::addColumn<QStringList>("values"); // column=value pairs
        QTest::newRow("head office") << "example.com"
                                     << QStringList({"Type=0", "DeletedMsgExpiration=30",
                                                     "Description=Head office", "BindIp=0",
                                                     "MaxOutgoingMessageSize=0", "MaxUserCount=0"});
        // The size limit 10485760 is 10 x 1024 x 1024.
        QTest::newRow("branch office")
            << "example.org"
            << QStringList({"Type=1", "MaxOutgoingMessageSize=10485760", "MaxUserCount=10",
                            "Description=Branch office", "DeletedMsgExpiration=0"});
        QTest::newRow("alias") << "mail.example.com"
                               << QStringList({"Type=2", "Alias=example.com", "Description="});
        QTest::newRow("directory domain") << "corp.example.net"
                                          << QStringList({"Type=1", "BindIp=0"}); // 0.0.0.0 as a number
    }

    void domains()
    {
        QFETCH(QString, domain);
        QFETCH(QStringList, values);
        QMap<QString, QString> expected;
        // Splits at the first "=" only, so a value may itself contain one. "Description=" yields
        // the column Description with an empty text, which demands an empty cell.
        for (const QString &pair : values)
            expected.insert(pair.section(u'=', 0, 0), pair.section(u'=', 1));
        compareRow(QStringLiteral("Domain"), {{"Domain", domain}}, expected);
        // Checked again for every data row. Four different domains found in a table of four rows
        // leave no room for an unexpected one.
        QCOMPARE(engine->rows(QStringLiteral("Domain")).rows.size(), 4);
    }

    // The expected values are given as a map here, as there is just one record to compare.
    void mapping()
    {
        compareRow(QStringLiteral("Ldap"), {{"Domain", "corp.example.net"}},
                   {{"ServerName", "dc1.corp.example.net,dc2.corp.example.net"},
                    {"ServerPort", "389"},
                    {"BindDN", "mailadmin@corp.example.net"},
                    {"BindPassword", "XXX.DE3:"},
                    {"UserBaseDN", "dc=corp,dc=example,dc=net"},
                    {"GroupBaseDN", "dc=corp,dc=example,dc=net"},
                    {"MapFile", "ads.map"},
                    {"SecureConnection", "0"}});
        // The row shows a mere marker for the password, so this call is what proves that the right
        // one was stored.
        QVERIFY(engine->verifyPassword(QStringLiteral("Ldap"), {{"Domain", "corp.example.net"}},
                                       QStringLiteral("BindPassword"),
                                       QStringLiteral("sample-bind")));
    }

    // Covers the eleven users of the population. The users of corp.example.net expect
    // $RowSource=1, while admin, an account of example.com, expects 0. Both password markers
    // occur: XXX.SHA: for admin and XXX.DE3: for old.account.
    void users_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("domain");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("admin") << "admin" << "example.com"
                               << QStringList({"Fullname=Administrator", "Rights=3",
                                               "MailAddress=postmaster",
                                               "Authorization=vpb.webadmin", "Account_enabled=1",
                                               "Password=XXX.SHA:", "$RowSource=0"});
        // The storage value 104857600 is 100 x 1024 x 1024.
        QTest::newRow("ann") << "ann" << "example.com"
                             << QStringList({"Fullname=Ann Miller", "Groups=Sales",
                                             "MailAddress=a.miller", "Qstorage=104857600",
                                             "Qmessage=5000"});
        QTest::newRow("joanna") << "joanna" << "example.com"
                                << QStringList({"Fullname=Joanna Berg", "Groups=Sales,Support"});
        QTest::newRow("john") << "john" << "example.com"
                              << QStringList({"Fullname=John Smith", "Groups=Support", "ForwardMode=1",
                                              "ForwardAddress=john.smith@example.org"});
        QTest::newRow("hkoch") << "hkoch" << "example.com" << QStringList({"Fullname=HANNAH KOCH"});
        QTest::newRow("old.account") << "old.account" << "example.com"
                                     << QStringList({"Fullname=Former Employee", "Account_enabled=0",
                                                     "Password=XXX.DE3:"});
        QTest::newRow("info") << "info" << "example.org" << QStringList({"Fullname=Info Desk"});
        QTest::newRow("peter") << "peter" << "example.org"
                               << QStringList({"Fullname=Peter Novak", "ForwardMode=2",
                                               "ForwardAddress=peter@example.com"});
        QTest::newRow("lena") << "lena" << "example.org" << QStringList({"Fullname=Lena Dvorak"});
        QTest::newRow("jsmith") << "jsmith" << "corp.example.net"
                                << QStringList({"Fullname=Jane Smith", "Groups=Engineering",
                                                "$RowSource=1"});
        QTest::newRow("rlee") << "rlee" << "corp.example.net"
                              << QStringList({"Fullname=Robert Lee", "Groups=Engineering",
                                              "$RowSource=1"});
    }

    void users()
    {
        QFETCH(QString, name);
        QFETCH(QString, domain);
        QFETCH(QStringList, values);
        QMap<QString, QString> expected;
        for (const QString &pair : values)
            expected.insert(pair.section(u'=', 0, 0), pair.section(u'=', 1));
        compareRow(QStringLiteral("User"), {{"Name", name}, {"Domain", domain}}, expected);
        const QMap<QString, QString> keys{{"Name", name}, {"Domain", domain}};
        // samplePassword takes the user's name, so the test relies on the population's own rule
        // and does not repeat the passwords in the data rows.
        QVERIFY(engine->verifyPassword(QStringLiteral("User"), keys, QStringLiteral("Password"),
                                       SimSamplePopulation::samplePassword(name)));
        // The counter-check: a verifyPassword that accepted everything would pass the line above
        // but fail here.
        QVERIFY(!engine->verifyPassword(QStringLiteral("User"), keys, QStringLiteral("Password"),
                                        QStringLiteral("sample-")));
        // The population's eleven and the mapped domain's two inactive
        // directory users.
        QCOMPARE(engine->rows(QStringLiteral("User")).rows.size(), 13);
    }

    // The four groups of the population. An empty "MailAddress=" demands that the group has no
    // address, while "sales,sales-team" is the joined form of two.
    void groups_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("domain");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("Sales") << "Sales" << "example.com"
                               << QStringList({"Fullname=Sales Department",
                                               "MailAddress=sales,sales-team", "$RowSource=0"});
        QTest::newRow("Support") << "Support" << "example.com" << QStringList({"MailAddress="});
        QTest::newRow("Office") << "Office" << "example.org" << QStringList({"MailAddress="});
        QTest::newRow("Engineering") << "Engineering" << "corp.example.net"
                                     << QStringList({"$RowSource=1", "$RowActive=1",
                                                     "MailAddress=engineering"});
    }

    // The count takes in one group more than the data rows name, so a new group in the population
    // needs a data row and a higher number here.
    void groups()
    {
        QFETCH(QString, name);
        QFETCH(QString, domain);
        QFETCH(QStringList, values);
        QMap<QString, QString> expected;
        for (const QString &pair : values)
            expected.insert(pair.section(u'=', 0, 0), pair.section(u'=', 1));
        compareRow(QStringLiteral("Group"), {{"Name", name}, {"Domain", domain}}, expected);
        // The population's four and one inactive directory group.
        QCOMPARE(engine->rows(QStringLiteral("Group")).rows.size(), 5);
    }

    // No stored record holds a sample password in the clear.
    void storedPasswordsAreHashed()
    {
        // Reads the store directly, because the engine's rows() shows markers in place of the
        // stored records and could not reveal a clear password.
        for (const char *name : {"User", "Ldap"}) {
            // The table is optional and is dereferenced below, so it has to be checked first.
            const std::optional<SimTable> table = engine->catalogue().table(QLatin1String(name));
            QVERIFY(table);
            // Selects every column in the table's order, so that a position in the row equals the
            // column index and row.at(password) finds the right cell.
            QList<int> columns;
            for (int i = 0; i < table->columns.size(); ++i)
                columns << i;
            QList<QVariantList> rows;
            engine->store().select(*table, columns, {}, &rows);
            // Without this an empty table would pass, as the loop below would have nothing to
            // check.
            QVERIFY(!rows.isEmpty());
            // The two tables name their password column differently. qstrcmp compares the
            // characters; comparing the pointers with == would not.
            const int password = table->columnIndex(
                QLatin1String(qstrcmp(name, "User") == 0 ? "Password" : "BindPassword"));
            for (const QVariantList &row : rows) {
                // Each record has to begin with one of the two scheme prefixes. The failure
                // message shows just the first six characters, the length of "SHA$s$", and so
                // keeps the rest of the record out of the test log.
                const QString record = row.at(password).toString();
                QVERIFY2(record.startsWith(QLatin1String("SHA$s$"))
                             || record.startsWith(QLatin1String("DE3$s$")),
                         qPrintable(record.left(6)));
                // The prefix alone does not show what follows it, so the whole record is searched
                // for the beginning of a sample password such as "sample-bind".
                QVERIFY(!record.contains(QLatin1String("sample-")));
            }
        }
    }
};

VARDO_TEST_MAIN(TestAccountSamples)
} // namespace tst_accountsamples
#include "tst_accountsamples.moc"
