// The stand-in's directory side as the console reaches it: writing
// functions need the write right, directory updates too, and the client
// mark of a check list is a select-list name only.

#include "TestMain.h"

#include "DBConn.h"
#include "DBReq.h"
#include "DirectoryConsole.h"

namespace tst_directorysim {

class TestDirectorySim : public QObject
{
    Q_OBJECT

    DirectoryConsole s;

    static int run(const QString &statement)
    {
        DBReq req(statement, false);
        utDB()->synExec(&req);
        return req.errorCode();
    }

private slots:
    void initTestCase() { QVERIFY(s.start()); }
    void cleanupTestCase() { s.sim.reset(); }
    void init() { s.init(); }
    void cleanup() { s.cleanup(); }

    void readOnlyLogin_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<int>("code");
        QTest::newRow("AD import") << "select ImportAdsUsers(\"dc1.corp.example.net\",\"a\",\"b\",\"dc=x\",\"\")"
                                   << int(TinyDBErrCallDenied);
        QTest::newRow("eDirectory import") << "select ImportEdUsers(\"nds\",\"a\",\"b\",\"o=x\",\"\")"
                                           << int(TinyDBErrCallDenied);
        QTest::newRow("NT import") << "select ImportNtUsers(\"CORP\")" << int(TinyDBErrCallDenied);
        QTest::newRow("address book")
            << "select AddressBookAdd(\"#public/Contacts\",\"X\", \"x@example.com\")" << int(TinyDBErrCallDenied);
        // Refused with another code than the calls above: a function call gives
        // TinyDBErrCallDenied, an update of the table TinyDBErrAccessDenied.
        QTest::newRow("activation")
            << "update User where Name='dpatel' and Domain='corp.example.net' controls LdapActiveSet=1"
            << int(TinyDBErrAccessDenied);
        // These two calls only read, and show that the read-only login does not refuse function
        // calls as such.
        QTest::newRow("folders may be read") << "select AddressBookList(\"example.com\")" << 0;
        QTest::newRow("default filter may be read") << "select LdapGetDefaultFilter()" << 0;
    }
    void readOnlyLogin()
    {
        QFETCH(QString, statement);
        QFETCH(int, code);
        QVERIFY(s.console->connect(true));
        QCOMPARE(run(statement), code);
    }

    void clientMarkOnlyInASelectList_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<int>("code");
        QTest::newRow("select list") << "select Name, ***IsChecked*** from Group" << 0;
        // Outside the select list the mark is a syntax error, so the expected code is the parse
        // error.
        QTest::newRow("condition") << "select Name from Group where ***IsChecked***=1" << int(TinyDBErrParse);
        QTest::newRow("set clause") << "update Group set ***IsChecked***=1 where Name='Marketing'"
                                    << int(TinyDBErrParse);
        // Names with a leading $ pass as usual, so the special treatment is limited to the starred
        // form.
        QTest::newRow("ordinary name kept") << "select Name, $RowActive, $RowName from Group" << 0;
    }
    void clientMarkOnlyInASelectList()
    {
        QFETCH(QString, statement);
        QFETCH(int, code);
        QVERIFY(s.console->connect());
        QCOMPARE(run(statement), code);
    }

    // Deactivated again, the entry is listed as inactive once more;
    // ProviderID addresses only that provider's rows.
    void directoryControls()
    {
        QVERIFY(s.console->connect());
        const QString where = QStringLiteral("where Name='dpatel' and Domain='corp.example.net'");
        QCOMPARE(run(QStringLiteral("update User %1 controls LdapActiveSet=1").arg(where)), 0);
        // Queries anew on each call, so the result shows the server's state after the update just
        // made.
        const auto inactive = [] {
            DBReq req(QStringLiteral("select Name from User where Domain=\"corp.example.net\" controls "
                                     "LDAPListInactive = 1"),
                      false);
            utDB()->synExec(&req);
            QStringList names;
            for (int i = 0; i < int(req.rows()); ++i)
                names << req.readStr(i, 0);
            return names;
        };
        // Activation took dpatel off the inactive list; eclark was not touched and remains.
        QCOMPARE(inactive(), QStringList{"eclark"});
        QCOMPARE(run(QStringLiteral("update User %1 controls LdapActiveReSet=1").arg(where)), 0);
        QCOMPARE(inactive(), (QStringList{"dpatel", "eclark"}));
        // A local row is no directory entry: nothing to switch.
        QCOMPARE(run(QStringLiteral("update User where Name='admin' and Domain='example.com' controls "
                                    "LdapActiveSet=1")),
                 0);
        QCOMPARE(run(QStringLiteral("update User set Account_enabled='1' %1 controls ProviderID=1").arg(where)), 0);
        // Provider 0 is not dpatel's, so this update changes nothing there yet still returns 0;
        // only the table read below can tell the two updates apart.
        QCOMPARE(run(QStringLiteral("update User set Description='x' %1 controls ProviderID=0").arg(where)), 0);
        const SimResult r = s.sim->rows(QStringLiteral("User"));
        int name = -1, enabled = -1, description = -1;
        // Columns are looked up by name, so the check does not depend on the order in which the
        // table returns them.
        for (int i = 0; i < r.columns.size(); ++i) {
            const QString c = r.columns.at(i).name;
            if (c == QLatin1String("Name"))
                name = i;
            else if (c == QLatin1String("Account_enabled"))
                enabled = i;
            else if (c == QLatin1String("Description"))
                description = i;
        }
        for (const QVariantList &row : r.rows) {
            if (row.value(name).toString() != QLatin1String("dpatel"))
                continue;
            QCOMPARE(row.value(enabled).toInt(), 1);
            // Still empty: the 'x' sent for provider 0 did not reach this row, whereas the '1'
            // sent for provider 1 is there.
            QCOMPARE(row.value(description).toString(), QString());
        }
    }
};

VARDO_TEST_MAIN(TestDirectorySim)
} // namespace tst_directorysim
#include "tst_directorysim.moc"
