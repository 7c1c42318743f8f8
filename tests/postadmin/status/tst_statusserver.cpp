#include "TestMain.h"

#include "AdminSimFixture.h"
#include "tinydb_defs.h"

#include <QTest>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_statusserver {

// The stand-in server's status area: the connections, web-mail sessions
// and fax calls its procedures answer from the area's tables.
class TestStatusServer : public QObject
{
    Q_OBJECT

    AdminSimFixture sim;

    AdminSimFixture::Table run(bool readOnly, const QString &statement)
    {
        tinydb_h session = readOnly ? sim.connectReadOnly() : sim.connectAdmin();
        if (!session)
            return {};
        AdminSimFixture::Table t = AdminSimFixture::query(session, statement);
        tinydb_close(session);
        return t;
    }

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(sim.start(&error), qPrintable(error));
    }
    void init()
    {
        for (const char *table : {"StatusConnection", "StatusWebSession", "StatusFaxCall"})
            QVERIFY(sim.engine().clearTable(QLatin1String(table)));
        QString error;
        QVERIFY2(sim.engine().fillSampleData(&error), qPrintable(error));
    }

    // Each procedure answers exactly its column set, no key, to any login.
    void columnSets_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("types");
        QTest::addColumn<int>("sampleRows");
        QTest::newRow("connections") << "show_connections()"
                                     << QStringList{"Protocol", "Secure", "Time", "From", "User", "Info"}
                                     << QList<int>{TinyDBString, TinyDBInt, TinyDBInt, TinyDBString, TinyDBString,
                                                   TinyDBString}
                                     << 4;
        QTest::newRow("web sessions") << "showWebSessions()" << QStringList{"User", "ClientAddress", "Expires"}
                                      << QList<int>{TinyDBString, TinyDBIpAddr, TinyDBInt} << 2;
        QTest::newRow("fax calls") << "FAX:GetCurrentCalls()"
                                   << QStringList{"direction", "Caller", "Callee", "status", "connectedAt", "callTime"}
                                   << QList<int>{TinyDBInt, TinyDBString, TinyDBString, TinyDBString, TinyDBString,
                                                 TinyDBString}
                                   << 3;
    }
    void columnSets()
    {
        QFETCH(QString, call);
        QFETCH(QStringList, names);
        QFETCH(QList<int>, types);
        QFETCH(int, sampleRows);
        for (bool readOnly : {false, true}) {
            const AdminSimFixture::Table t = run(readOnly, QStringLiteral("select ") + call);
            QCOMPARE(t.code, 0);
            QCOMPARE(t.names, names);
            QCOMPARE(t.types, types);
            QCOMPARE(t.flags, QList<int>(names.size(), 0));
            QCOMPARE(t.rows.size(), sampleRows);
        }
        // No arguments.
        QVERIFY(run(false, QStringLiteral("select ") + call.chopped(1) + QStringLiteral("'x')")).code != 0);
    }

    void sampleRowsShowBothKindsOfValues()
    {
        const AdminSimFixture::Table connections = run(false, QStringLiteral("select show_connections()"));
        QStringList from;
        for (const QStringList &row : connections.rows)
            from << row.at(3);
        QVERIFY(from.contains(QStringLiteral("192.0.2.60")));
        QVERIFY(from.contains(QStringLiteral("192.0.2.45:51234")));
        const AdminSimFixture::Table sessions = run(false, QStringLiteral("select showWebSessions()"));
        QCOMPARE(sessions.rows.at(0).at(1), QStringLiteral("203.0.113.20"));
        const AdminSimFixture::Table calls = run(false, QStringLiteral("select FAX:GetCurrentCalls()"));
        QStringList directions;
        for (const QStringList &row : calls.rows)
            directions << row.at(0);
        QCOMPARE(directions, (QStringList{"2", "1", "2"}));
    }

    // What the tests write into the area's tables is answered, in the order
    // written; the console may not write there itself.
    void rowsFollowTheTable()
    {
        QVERIFY(sim.engine().clearTable(QStringLiteral("StatusFaxCall")));
        QVERIFY(sim.engine().insertRow(QStringLiteral("StatusFaxCall"),
                                       {{QStringLiteral("direction"), QStringLiteral("1")},
                                        {QStringLiteral("Caller"), QStringLiteral("+1 555 0100")}}));
        QVERIFY(sim.engine().insertRow(QStringLiteral("StatusFaxCall"),
                                       {{QStringLiteral("direction"), QStringLiteral("2")},
                                        {QStringLiteral("Caller"), QStringLiteral("+1 555 0101")}}));
        const AdminSimFixture::Table t = run(false, QStringLiteral("select FAX:GetCurrentCalls()"));
        QCOMPARE(t.rows.size(), 2);
        QCOMPARE(t.rows.at(0).at(1), QStringLiteral("+1 555 0100"));
        QCOMPARE(t.rows.at(1).at(1), QStringLiteral("+1 555 0101"));
        QVERIFY(run(false, QStringLiteral("insert StatusFaxCall set Caller='x'")).code != 0);
        QVERIFY(run(false, QStringLiteral("select Caller from StatusFaxCall")).code != 0);
    }
};

VARDO_TEST_MAIN(TestStatusServer)

} // namespace tst_statusserver

#include "tst_statusserver.moc"
