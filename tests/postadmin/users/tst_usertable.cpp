// The users table's statements for new and changed users, each sent to
// the stand-in server.

#include "TestMain.h"

#include "DBCOL.h"
#include "DBRow.h"
#include "DBTable.h"
#include "FormServer.h"
#include "VpbUserTable.h"
#include "tinydb_defs.h"

#include <QMap>

#include <memory>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_usertable {

namespace {

// The table gets this list as a bare pointer without a count, so the entry with the null name has
// to stay last. Name and Domain carry a 1 in their third field, and they are the two columns by
// which the expected updates address a row.
const DBCOL userCols[] = {{TinyDBString, "Name", 1},       {TinyDBString, "Domain", 1},
                          {TinyDBInt, "Account_enabled", 0}, {TinyDBString, "Fullname", 0},
                          {TinyDBInt, "$RowSource", 0},    {0, nullptr, 0}};

using Values = QMap<QString, QString>;

} // namespace

// Holds one server for the whole run. The tests build a table over a condition, change its rows in
// memory, compare what diff() returns with the expected texts, and then run those texts on the
// server to show that it accepts them.
class TestUserTable : public QObject
{
    Q_OBJECT

    FormServer server;

    // Returns the table even when the select failed and only prints the error, so a caller that
    // needs loaded rows must ask isLoaded().
    std::unique_ptr<VpbUserTable> table(const char *where, bool directoryRows)
    {
        auto t = std::make_unique<VpbUserTable>(server.conn.get(), QStringLiteral("User"), userCols, true, true,
                                                where, nullptr, directoryRows, false);
        if (!t->synSelect())
            qWarning("%s", qPrintable(t->errorText()));
        return t;
    }
    // Runs one statement in an admin session of its own, apart from the table's connection, and
    // returns the result code. A failed connect gives -1, so a comparison with 0 fails then too.
    int exec(const QString &statement)
    {
        tinydb_h session = server.sim.connectAdmin();
        if (!session)
            return -1;
        const AdminSimFixture::Table t = AdminSimFixture::query(session, statement);
        tinydb_close(session);
        return t.code;
    }

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(server.start(false, &error), qPrintable(error));
        QVERIFY2(server.sim.engine().fillSampleData(&error), qPrintable(error));
    }
    // Runs before each data row, because the rows before it leave their inserted and switched-on
    // users in the User table. Without the reset, "mnew" would already exist when the second local
    // case inserts it.
    void init()
    {
        QVERIFY(server.sim.engine().resetTable(QStringLiteral("User")));
        QVERIFY(server.sim.engine().fillSampleData());
    }

    // A new row: the base's statement, and for a directory user with the
    // directory rows on the update that switches the account on.
    void newRow_data()
    {
        QTest::addColumn<QByteArray>("where");
        QTest::addColumn<bool>("directoryRows");
        QTest::addColumn<Values>("values");
        QTest::addColumn<QStringList>("statements");
        const QByteArray example = "Domain = 'example.com'";
        const QByteArray corp = "Domain = 'corp.example.net'";
        // The values come from a map sorted by key (Domain, Fullname, Name), yet the statement
        // lists Name, Domain, Fullname: the order is that of userCols.
        QTest::newRow("local user") << example << true
                                    << Values{{"Name", "mnew"}, {"Domain", "example.com"}, {"Fullname", "M New"}}
                                    << QStringList{"insert User set Name='mnew', Domain='example.com', "
                                                   "Fullname='M New' controls ProviderID=0"};
        // An explicit source 0 still counts as local. It gives one insert with ProviderID=0 and
        // merely adds the column to the set list.
        QTest::newRow("local user, source 0")
            << example << true
            << Values{{"Name", "mnew"}, {"Domain", "example.com"}, {"$RowSource", "0"}}
            << QStringList{"insert User set Name='mnew', Domain='example.com', $RowSource='0' controls ProviderID=0"};
        // A nonzero source turns the new row into two updates and no insert. The first has no set
        // part and carries LdapActiveSet=1; the second switches the account on and names the row's
        // source, here 1, as ProviderID.
        QTest::newRow("directory user of source 1")
            << corp << true << Values{{"Name", "jsmith"}, {"Domain", "corp.example.net"}, {"$RowSource", "1"}}
            << QStringList{"update User where Name='jsmith' and Domain='corp.example.net' controls LdapActiveSet=1",
                           "update User set Account_enabled='1' where Name='jsmith' and Domain='corp.example.net' "
                           "controls ProviderID=1"};
        QTest::newRow("directory user of source 3")
            << corp << true << Values{{"Name", "rlee"}, {"Domain", "corp.example.net"}, {"$RowSource", "3"}}
            << QStringList{"update User where Name='rlee' and Domain='corp.example.net' controls LdapActiveSet=1",
                           "update User set Account_enabled='1' where Name='rlee' and Domain='corp.example.net' "
                           "controls ProviderID=3"};
        // With the directory rows off, the source number 3 has no effect beyond being stored: one
        // insert, without a controls part.
        QTest::newRow("directory rows off")
            << example << false << Values{{"Name", "mnew"}, {"Domain", "example.com"}, {"$RowSource", "3"}}
            << QStringList{"insert User set Name='mnew', Domain='example.com', $RowSource='3'"};
    }
    void newRow()
    {
        QFETCH(QByteArray, where);
        QFETCH(bool, directoryRows);
        QFETCH(Values, values);
        QFETCH(QStringList, statements);
        auto users = table(where.constData(), directoryRows);
        QVERIFY(users->isLoaded());
        DBRow *row = users->append();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            row->set(it.key(), it.value());
        QCOMPARE(users->diff(), statements);
        // The statements run in the order diff() gave them, which for a directory user puts the
        // LdapActiveSet update before the one that enables the account.
        for (const QString &s : statements)
            QCOMPARE(exec(s), 0);
        // A missing $RowSource reads as an empty string and converts to 0, so it is handled like
        // "0". Source 3 with the directory rows off comes here through the first condition.
        if (!directoryRows || values.value("$RowSource").toInt() == 0) {
            // What a plain table gives.
            DBTable plain(server.conn.get(), QStringLiteral("User"), userCols, true, true, where.constData(), nullptr,
                          directoryRows, false);
            DBRow *same = plain.append();
            for (auto it = values.cbegin(); it != values.cend(); ++it)
                same->set(it.key(), it.value());
            QCOMPARE(plain.diff(), statements);
        }
    }

    // Changes and removals of saved users are the base's statements.
    void savedRowsAsThePlainTable()
    {
        for (bool directoryRows : {true, false}) {
            // The framework calls init() once for this function, but the first pass changes one
            // user and removes another on the server. The second pass needs both back.
            init();
            auto users = table("Domain = 'example.com'", directoryRows);
            DBTable plain(server.conn.get(), QStringLiteral("User"), userCols, true, true, "Domain = 'example.com'",
                          nullptr, directoryRows, false);
            QVERIFY(plain.synSelect());
            // Both tables were loaded before either is edited, so they start from the same rows
            // and get the same change and removal.
            for (DBTable *t : {static_cast<DBTable *>(users.get()), &plain}) {
                t->findRow(QStringLiteral("Name"), QStringLiteral("ann"))->set("Fullname", QStringLiteral("Ann M"));
                t->remove(t->findRow(QStringLiteral("Name"), QStringLiteral("hkoch")));
            }
            const QStringList statements = users->diff();
            QCOMPARE(statements, plain.diff());
            // One statement for the change and one for the removal. Without this count, two empty
            // lists would pass as equal.
            QCOMPARE(statements.size(), 2);
            for (const QString &s : statements)
                QCOMPARE(exec(s), 0);
        }
    }
};

VARDO_TEST_MAIN(TestUserTable)
} // namespace tst_usertable

#include "tst_usertable.moc"
