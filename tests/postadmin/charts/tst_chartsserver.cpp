#include "TestMain.h"

#include "AdminSimFixture.h"

#include <QDateTime>
#include <QTest>

#include <ctime>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_chartsserver {

namespace {

// The server's zone, east of UTC by five and a half hours, set before the
// application object reads it: the test runs the same from CTest and on
// its own.
const bool zoneSet = [] {
    qputenv("TZ", "IST-5:30");
    tzset();
    return true;
}();

} // namespace

// The stand-in server's traffic charts: the chart list, the chart data by
// the server's clock, and the server's time zone in "Info".
class TestChartsServer : public QObject
{
    Q_OBJECT

    AdminSimFixture sim;

    AdminSimFixture::Table run(const QString &statement)
    {
        return sim.queryAs(AdminSimFixture::Login::Admin, statement);
    }

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(sim.start(&error), qPrintable(error));
    }
    void init()
    {
        sim.clearFaults();
        sim.setClockOffset(0);
        QVERIFY(sim.resetInfo());
        QVERIFY(sim.engine().clearTable(QStringLiteral("ChartScale")));
        QString error;
        QVERIFY2(sim.engine().fillSampleData(&error), qPrintable(error));
    }

    void chartList()
    {
        const AdminSimFixture::Table t = run(QStringLiteral("select ChartList()"));
        QCOMPARE(t.code, 0);
        QCOMPARE(t.names, (QStringList{"Class", "Name", "Scale", "ScaleTime", "SampleTime", "XType", "YType", "YMax",
                                       "YMin"}));
        QCOMPARE(t.types, (QList<int>{1, 1, 2, 2, 2, 1, 1, 2, 2}));
        QCOMPARE(t.rows.size(), 8);
        QStringList charts;
        QStringList traffic;
        for (int r = 0; r < 8; ++r) {
            const QStringList &row = t.rows.at(r);
            QCOMPARE(row.at(0), QStringLiteral("SMTP"));
            charts << row.at(1);
            // Four scales per chart, numbered in row order.
            QCOMPARE(row.at(2).toInt(), r % 4);
            QCOMPARE(row.at(3), (QStringList{"7200", "86400", "604800", "2592000"}.at(r % 4)));
            QVERIFY(row.at(4).toInt() > 0 && row.at(3).toInt() % row.at(4).toInt() == 0);
            if (row.at(6) == QLatin1String("traffic"))
                traffic << row.at(1);
        }
        QCOMPARE(charts.mid(0, 4), QStringList(4, QStringLiteral("Messages")));
        QCOMPARE(charts.mid(4), QStringList(4, QStringLiteral("Connections")));
        QCOMPARE(traffic, QStringList(4, QStringLiteral("Connections")));
        // The list is the server's own: the console cannot read its table.
        QVERIFY(run(QStringLiteral("select Class from ChartScale")).code != 0);
    }

    // One row per sample period up to the server's clock: the time, the
    // series, then the "$" column.
    void chartData()
    {
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        const AdminSimFixture::Table t = run(QStringLiteral("select ChartData(\"SMTP\", \"Messages\", 0)"));
        const qint64 after = QDateTime::currentSecsSinceEpoch();
        QCOMPARE(t.code, 0);
        QCOMPARE(t.names, (QStringList{"Time", "Received", "Sent", "$Valid"}));
        QCOMPARE(t.types, (QList<int>{3, 3, 3, 3}));
        QCOMPARE(t.rows.size(), 120);
        const qint64 last = t.rows.last().at(0).toLongLong();
        QVERIFY(last >= before && last <= after);
        for (int r = 1; r < t.rows.size(); ++r)
            QCOMPARE(t.rows.at(r).at(0).toLongLong() - t.rows.at(r - 1).at(0).toLongLong(), 60LL);
        for (const QStringList &row : t.rows) {
            QVERIFY(row.at(1).toLongLong() > 0);
            QVERIFY(row.at(2).toLongLong() > 0);
        }
        // Scale 3 of the connections: 30 days in 4-hour periods.
        const AdminSimFixture::Table month = run(QStringLiteral("select ChartData(\"SMTP\", \"Connections\", 3)"));
        QCOMPARE(month.code, 0);
        QCOMPARE(month.rows.size(), 180);
    }

    // The values follow from the time and the series alone.
    void chartDataIsDeterministic()
    {
        // Both reads within one second of the clock, so that the later
        // window is exactly one period on.
        AdminSimFixture::Table a, b;
        for (int attempt = 0; attempt < 5; ++attempt) {
            const qint64 second = QDateTime::currentSecsSinceEpoch();
            sim.setClockOffset(-86400);
            a = run(QStringLiteral("select ChartData(\"SMTP\", \"Connections\", 1)"));
            sim.setClockOffset(-86400 + 600);
            b = run(QStringLiteral("select ChartData(\"SMTP\", \"Connections\", 1)"));
            if (QDateTime::currentSecsSinceEpoch() == second)
                break;
        }
        QCOMPARE(a.code, 0);
        QCOMPARE(b.code, 0);
        const qint64 end = a.rows.last().at(0).toLongLong();
        QVERIFY(qAbs(end - (QDateTime::currentSecsSinceEpoch() - 86400)) <= 2);
        // The later window is one period on: its rows are the earlier's from the second on.
        QCOMPARE(b.rows.last().at(0).toLongLong() - end, 600LL);
        QCOMPARE(b.rows.mid(0, b.rows.size() - 1), a.rows.mid(1));
    }

    void refusedCalls_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("code");
        QTest::newRow("unknown chart") << "ChartData(\"SMTP\", \"Bytes\", 0)" << 302;
        QTest::newRow("unknown class") << "ChartData(\"POP3\", \"Messages\", 0)" << 302;
        QTest::newRow("scale past the last") << "ChartData(\"SMTP\", \"Messages\", 4)" << 302;
        QTest::newRow("negative scale") << "ChartData(\"SMTP\", \"Messages\", -1)" << 302;
        QTest::newRow("scale as a text") << "ChartData(\"SMTP\", \"Messages\", \"x\")" << 302;
        QTest::newRow("scale a bare word") << "ChartData(\"SMTP\", \"Messages\", x)" << 400;
        QTest::newRow("two arguments") << "ChartData(\"SMTP\", \"Messages\")" << 302;
        QTest::newRow("list with an argument") << "ChartList(\"SMTP\")" << 302;
    }
    void refusedCalls()
    {
        QFETCH(QString, call);
        QTEST(run(QStringLiteral("select ") + call).code, "code");
    }

    // A name with a quote arrives as one argument.
    void escapedNames()
    {
        QString error;
        QVERIFY2(sim.engine().insertRow(QStringLiteral("ChartScale"),
                                        {{QStringLiteral("Class"), QStringLiteral("SMTP")},
                                         {QStringLiteral("Name"), QStringLiteral("Say \"hi\", 0")},
                                         {QStringLiteral("Scale"), QStringLiteral("0")},
                                         {QStringLiteral("ScaleTime"), QStringLiteral("600")},
                                         {QStringLiteral("SampleTime"), QStringLiteral("60")},
                                         {QStringLiteral("Series"), QStringLiteral("Total")}},
                                        &error),
                 qPrintable(error));
        const AdminSimFixture::Table t = run(QStringLiteral("select ChartData(\"SMTP\", \"Say \\\"hi\\\", 0\", 0)"));
        QCOMPARE(t.code, 0);
        QCOMPARE(t.names, (QStringList{"Time", "Total", "$Valid"}));
        QCOMPARE(t.rows.size(), 10);
    }

    // "Info" gives the host's offset from UTC (this test runs at +05:30).
    void timeZone()
    {
        const AdminSimFixture::Table t = run(QStringLiteral("select CurrentTime, TimeZone from info"));
        QCOMPARE(t.code, 0);
        QCOMPARE(t.names, (QStringList{"CurrentTime", "TimeZone"}));
        QCOMPARE(t.types, (QList<int>{2, 1}));
        QCOMPARE(t.rows.value(0).value(1), QStringLiteral("+0530"));
        QVERIFY(sim.setInfo(QStringLiteral("TimeZone"), QStringLiteral("-0130")));
        QCOMPARE(run(QStringLiteral("select TimeZone from Info")).rows.value(0), QStringList{"-0130"});
    }
};

VARDO_TEST_MAIN(TestChartsServer)
} // namespace tst_chartsserver
#include "tst_chartsserver.moc"
