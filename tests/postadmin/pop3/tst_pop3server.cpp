/*
 * Sends text statements through the fixture, either as the administrator or with the read-only
 * login, and compares the returned code, column names and rows. The server starts once, while the
 * Pop3 and Sort tables are refilled before each test, so a write that gets through in one test
 * doesn't reach the next. A refusal comes back as a code in the result, which is why the tests
 * look at the code first.
 */
#include "TestMain.h"

#include "AdminSimFixture.h"
#include "SimSamplePopulation.h"

#include <QTest>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_pop3server {

// The stand-in server's POP3 download area: the accounts, the sorting rules
// and the download command.
class TestPop3Server : public QObject
{
    Q_OBJECT

    AdminSimFixture sim;

    AdminSimFixture::Table run(bool readOnly, const QString &statement)
    {
        return sim.queryAs(readOnly ? AdminSimFixture::Login::ReadOnly : AdminSimFixture::Login::Admin, statement);
    }

private slots:
    void initTestCase()
    {
        QString error;
        // A failure here stops the whole run: Qt Test executes no test function once
        // initTestCase() has failed.
        QVERIFY2(sim.start(&error), qPrintable(error));
    }
    void init()
    {
        QString error;
        // Qt Test calls init() before each data row too, not just once per function.
        QVERIFY2(sim.refillSample({"Pop3", "Sort"}, &error), qPrintable(error));
    }

    void sampleAccounts()
    {
        const AdminSimFixture::Table t = run(false, QStringLiteral("select Server, User, Mbox, SslMode, Port, Password from Pop3"));
        QCOMPARE(t.code, 0);
        QCOMPARE(t.rows.size(), 3);
        QStringList boxes;
        for (const QStringList &row : t.rows) {
            // The cells follow the order of the select list: 1 is User, 2 is Mbox and 5 is
            // Password.
            boxes << row.at(2);
            // A stored password is never answered.
            QVERIFY(!row.at(5).contains(SimSamplePopulation::samplePassword(row.at(1))));
        }
        QVERIFY(boxes.contains(QStringLiteral("ann@example.com")));
        QVERIFY(boxes.contains(QStringLiteral("{X-Envelope-To}")));
        QVERIFY(sim.verifyPassword(QStringLiteral("Pop3"),
                                   {{QStringLiteral("Server"), QStringLiteral("pop.example.net")},
                                    {QStringLiteral("User"), QStringLiteral("ann")}},
                                   QStringLiteral("Password"), SimSamplePopulation::samplePassword(QStringLiteral("ann"))));
    }

    void keysIgnoreLetterCase_data()
    {
        QTest::addColumn<QString>("statement");
        // Differs from the sample account pop.example.net / ann only in letter case, so the insert
        // must meet the existing key. The other Mbox doesn't make it a new account.
        QTest::newRow("account") << "insert Pop3 set Server='POP.example.net', User='Ann', Mbox='x@example.com'";
        QTest::newRow("rule") << "insert Sort set To='*', Account='POSTMASTER@example.com'";
    }
    void keysIgnoreLetterCase()
    {
        QFETCH(QString, statement);
        QCOMPARE(run(false, statement).code, 203);
    }

    void sampleRulesHoldTheWildcards()
    {
        const AdminSimFixture::Table t = run(false, QStringLiteral("select To, Account, Description, Enabled from Sort"));
        QCOMPARE(t.code, 0);
        QStringList to;
        for (const QStringList &row : t.rows)
            to << row.at(0);
        QVERIFY(to.contains(QStringLiteral("*")));
        QVERIFY(to.contains(QStringLiteral("*@example.org")));
    }

    void downloadCommand_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("row");
        QTest::newRow("runs") << false << "select run_pop3()" << 0 << QStringList{"1"};
        QTest::newRow("read-only login") << true << "select run_pop3()" << 300 << QStringList{};
        QTest::newRow("no arguments") << false << "select run_pop3(\"x\")" << 302 << QStringList{};
        // An ordinary write by this login is refused with 200, while the command above gives 300.
        QTest::newRow("account write, read-only") << true << "update Pop3 set Enabled='0'" << 200 << QStringList{};
    }
    void downloadCommand()
    {
        QFETCH(bool, readOnly);
        QFETCH(QString, statement);
        QFETCH(int, code);
        QFETCH(QStringList, row);
        const AdminSimFixture::Table t = run(readOnly, statement);
        QCOMPARE(t.code, code);
        // A refused statement is judged by its code alone. value(0) yields an empty list when
        // there is no row, so a missing row fails the comparison.
        if (code == 0) {
            QCOMPARE(t.names, QStringList{"result"});
            QCOMPARE(t.rows.value(0), row);
        }
    }
};

VARDO_TEST_MAIN(TestPop3Server)
} // namespace tst_pop3server
#include "tst_pop3server.moc"
