// One-shot server calls and the server checks against the stand-in server.

#include "TestMain.h"

#include "AdminSimFixture.h"
#include "DBCOL.h"
#include "DBConn.h"
#include "DBTable.h"
#include "StandInTrust.h"
#include "UtDialogs.h"
#include "UtFilePaths.h"
#include "UtKontainer.h"
#include "VComboBox.h"
#include "VpbLangList.h"
#include "VpbUtMessage.h"
#include "VpbUtServer.h"
#include "WaitUntil.h"
#include "tinydb_defs.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QSettings>
#include <QThread>
#include <QWidget>

#include <memory>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_servercalls {

namespace {

// Counts the boxes shown and answers OK.
struct BoxRecorder
{
    // Declared before the scope, so the list exists before the hook can fill it and is destroyed
    // after the scope.
    QList<UtDialogRequest> requests;
    // The lambda holds this, so a recorder has to stay where it was built; a copy's hook would
    // still write into the original's list.
    UtDialogHookScope scope{[this](const UtDialogRequest &r) {
        requests << r;
        UtDialogAnswer a;
        a.button = QMessageBox::Ok;
        return a;
    }};
};

const DBCOL kLanguageCols[] = {{TinyDBString, "Language", 0}, {0, nullptr, 0}};
const DBCOL kCapabilityCols[] = {{TinyDBString, "Capability", 0}, {0, nullptr, 0}};

} // namespace

// All tests share one server and one connection. Qt Test runs the slots in the order they are
// declared, which matters for the last one, since it gives the connection up.
class TestServerCalls : public QObject
{
    Q_OBJECT

    AdminSimFixture sim;
    std::unique_ptr<DBConn> conn;
    QMutex argsMutex;
    QStringList receivedArgs;
    // Two separate widgets, so that the parent of a recorded box tells which registered window it
    // was raised over.
    QWidget centralWindow;
    QWidget mainWindow;

    // Returns false at once if the start is refused; otherwise waits until both the state and
    // isConnected() report the connection.
    bool connectToServer()
    {
        conn = std::make_unique<DBConn>(sim.host(), sim.port(),
                                        QString::fromLatin1(AdminSimFixture::adminUser),
                                        sim.adminPassword());
        return conn->start(false)
            && waitUntil([&] { return conn->state() == DBConn::Connected && conn->isConnected(); });
    }

private slots:
    void initTestCase()
    {
        SimProcedure answer;
        answer.name = QStringLiteral("answer_value");
        // Accepts any number of arguments, because the same procedure is called with none, one and
        // two.
        answer.checkArguments = [](const QStringList &) { return true; };
        answer.run = [this](const SimSession &, const QStringList &args) {
            {
                QMutexLocker lock(&argsMutex);
                receivedArgs = args;
            }
            SimResult r;
            r.columns = {{QStringLiteral("result"), TinyDBInt, 0}};
            r.rows = {{qint64(42)}};
            r.affected = 1;
            return r;
        };
        sim.addProcedure(answer);

        // Succeeds with a result column but no row, which is a different outcome from a call that
        // fails.
        SimProcedure empty;
        empty.name = QStringLiteral("answer_nothing");
        empty.checkArguments = SimProcedure::noArguments;
        empty.run = [](const SimSession &, const QStringList &) {
            SimResult r;
            r.columns = {{QStringLiteral("result"), TinyDBInt, 0}};
            return r;
        };
        sim.addProcedure(empty);

        QString error;
        QVERIFY2(sim.start(&error), qPrintable(error));
        trustStandIn(sim.certificatePath());
        QVERIFY(connectToServer());

        // The helpers under test are not given a window; the box tests below expect these two as
        // parents and this caption on the box.
        kont()->saveObject(QString::fromLatin1(utKontFWindow), &centralWindow);
        kont()->saveObject(QString::fromLatin1(utKontFMainWnd), &mainWindow);
        kont()->save(QString::fromLatin1(utKontCaption), QStringLiteral("Console"));
    }

    void cleanupTestCase()
    {
        // conn is still null if initTestCase() stopped before connecting.
        if (conn)
            conn->stop();
        conn.reset();
    }

    // Faults stay set on the shared server, so each test and each data row begins by clearing
    // them.
    void init() { sim.clearFaults(); }

    void currentTimeIsTheServerClock()
    {
        BoxRecorder boxes;
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        const int now = vpbUtCurrentTime(conn.get());
        const qint64 after = QDateTime::currentSecsSinceEpoch();
        QVERIFY2(now >= before && now <= after, qPrintable(QString::number(now)));
        QVERIFY(boxes.requests.isEmpty());
    }

    void runFunctionReadsTheResult()
    {
        BoxRecorder boxes;
        // Starts at a value the procedure does not return, so 42 can only have come from the call.
        int result = -1;
        QVERIFY(vpbUtRunFunction(QStringLiteral("answer_value()"), &result, true));
        QCOMPARE(result, 42);
        // Without a result pointer the call still succeeds.
        QVERIFY(vpbUtRunFunction(QStringLiteral("answer_value()"), nullptr, true));
        QVERIFY(boxes.requests.isEmpty());
    }

    void runFunctionWithoutRowIsFalse()
    {
        BoxRecorder boxes;
        int result = -1;
        QVERIFY(!vpbUtRunFunction(QStringLiteral("answer_nothing()"), &result, true));
        // The caller's variable is left alone when there is no row to read.
        QCOMPARE(result, -1);
        QVERIFY(boxes.requests.isEmpty()); // no row is not an error to report
    }

    // Each row gives the raw values, what the procedure must receive, and the exact call text
    // between the two.
    void argumentsTravelAsLiterals_data()
    {
        QTest::addColumn<QVariantList>("args");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("call");
        // Inside the double-quoted literal both kinds of quote and the backslash get a backslash
        // in front, so b\c is sent as b\\c and arrives as b\c again.
        QTest::newRow("quotes and statement text")
            << QVariantList{QStringLiteral("x\"'; drop table Info; --"), QStringLiteral("b\\c")}
            << QStringList{QStringLiteral("x\"'; drop table Info; --"), QStringLiteral("b\\c")}
            << QStringLiteral("answer_value(\"x\\\"\\'; drop table Info; --\", \"b\\\\c\")");
        // The integer 17 is written without quotes, yet the procedure receives its arguments as
        // strings, hence "17" in the expected list.
        QTest::newRow("number stays a number")
            << QVariantList{QStringLiteral("queue 7"), 17}
            << QStringList{QStringLiteral("queue 7"), QStringLiteral("17")}
            << QStringLiteral("answer_value(\"queue 7\", 17)");
        // A line end is sent as the two characters \n and a tab as \t, and both arrive as the
        // single characters they stand for.
        QTest::newRow("line ends") << QVariantList{QStringLiteral("a\nb\tc")}
                                   << QStringList{QStringLiteral("a\nb\tc")}
                                   << QStringLiteral("answer_value(\"a\\nb\\tc\")");
        QTest::newRow("no arguments") << QVariantList{} << QStringList{}
                                      << QStringLiteral("answer_value()");
    }

    void argumentsTravelAsLiterals()
    {
        QFETCH(QVariantList, args);
        QFETCH(QStringList, expected);
        QFETCH(QString, call);
        // Checks the text first and then the round trip, so an escape that looks right but is read
        // back differently still fails.
        QCOMPARE(vpbUtFunctionCall(QStringLiteral("answer_value"), args), call);
        BoxRecorder boxes;
        int result = 0;
        QVERIFY(vpbUtRunFunction(QStringLiteral("answer_value"), args, &result, true));
        QCOMPARE(result, 42);
        QMutexLocker lock(&argsMutex);
        QCOMPARE(receivedArgs, expected);
        // The statement text in the first row names this table; its one row shows that the text
        // stayed inside the literal.
        QVERIFY(sim.rows(QStringLiteral("Info")).rows.size() == 1); // nothing was dropped
    }

    // The flag decides about the box alone: in both rows the call returns false and leaves the
    // result at -1.
    void failedSelectIsReportedOnce_data()
    {
        QTest::addColumn<bool>("showError");
        QTest::addColumn<int>("boxes");
        QTest::newRow("reported") << true << 1;
        QTest::newRow("quiet") << false << 0;
    }

    void failedSelectIsReportedOnce()
    {
        QFETCH(bool, showError);
        QFETCH(int, boxes);
        sim.failOn(QStringLiteral("answer_value"), 5);
        BoxRecorder recorder;
        int result = -1;
        QVERIFY(!vpbUtRunFunction(QStringLiteral("answer_value()"), &result, showError));
        QCOMPARE(result, -1);
        QCOMPARE(recorder.requests.size(), boxes);
        if (boxes) {
            // A failed function call is reported over the window stored under utKontFWindow,
            // unlike the failed clock below.
            QCOMPARE(recorder.requests.front().parent, &centralWindow);
            QCOMPARE(recorder.requests.front().caption, QStringLiteral("Console"));
            QVERIFY(!recorder.requests.front().text.isEmpty());
        }
    }

    // The clock has no flag to silence it: a failed read gives 0 and one box, here over the main
    // window.
    void failedClockIsReportedOverTheMainWindow()
    {
        sim.failOn(QStringLiteral("Info"), 5);
        BoxRecorder recorder;
        QCOMPARE(vpbUtCurrentTime(conn.get()), 0);
        QCOMPARE(recorder.requests.size(), 1);
        QCOMPARE(recorder.requests.front().parent, &mainWindow);
    }

    void capabilities_data()
    {
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("expected");
        QTest::newRow("offered") << QStringList{"LOG", "FAX-SERVER"} << "FAX-SERVER" << true;
        QTest::newRow("lower case is another name") << QStringList{"fax-server"} << "FAX-SERVER" << false;
        QTest::newRow("empty table") << QStringList{} << "FAX-SERVER" << false;
        // An empty name must not count as found merely because there is nothing to compare it
        // with.
        QTest::newRow("empty name in empty table") << QStringList{} << "" << false;
    }

    void capabilities()
    {
        QFETCH(QStringList, offered);
        QFETCH(QString, asked);
        QFETCH(bool, expected);
        // Built without a connection: the rows are appended locally and no server call is
        // involved.
        DBTable table(nullptr, QStringLiteral("GetCapabilities()"), kCapabilityCols);
        for (const QString &name : offered)
            table.append()->set("Capability", name);
        QCOMPARE(vpbUtIsInGetCapabilities(table, asked), expected);
    }

    void serverVersion_data()
    {
        QTest::addColumn<QString>("stored"); // null: never stored
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("expected");
        QTest::newRow("lower") << "6.1.0" << "6.1.1" << false;
        QTest::newRow("same") << "6.1.1" << "6.1.1" << true;
        QTest::newRow("higher minor") << "6.2.0" << "6.1.1" << true;
        QTest::newRow("empty") << "" << "6.1.1" << false;
        QTest::newRow("unset") << QString() << "6.1.1" << false;
        // As text "6.100.0" sorts before "6.99.0", since 1 comes before 9; compared as numbers,
        // 100 is higher than 99. The next row asks the reverse.
        QTest::newRow("numbers, not texts") << "6.100.0" << "6.99.0" << true;
        QTest::newRow("numbers, not texts, reversed") << "6.99.0" << "6.100.0" << false;
    }

    void serverVersion()
    {
        QFETCH(QString, stored);
        QFETCH(QString, asked);
        QFETCH(bool, expected);
        const QString key = QStringLiteral("serverversion");
        // A null text stands for a key that does not exist, an empty one for a key stored without
        // content; both must answer false.
        if (stored.isNull())
            kont()->remove(key);
        else
            kont()->save(key, stored);
        QCOMPARE(vpbUtIsServerVersionSameOrHigher(asked), expected);
        kont()->remove(key);
    }

    void serverLanguages()
    {
        DBTable offered(conn.get(), QStringLiteral("GetReportLanguages()"), kLanguageCols);
        QVERIFY2(offered.synSelect(), qPrintable(offered.errorText()));
        VComboBox box;
        // The server does not offer zh, so the box lists the three languages it has and the
        // selection falls back to en.
        VpbLangList(&offered).fillCombo(&box, QStringLiteral("zh"));
        QStringList names;
        for (int i = 0; i < box.count(); ++i)
            names << box.itemText(i);
        QCOMPARE(names, (QStringList{"Czech", "English", "German"}));
        QCOMPARE(VpbLangList::currentCode(&box), QStringLiteral("en"));
    }

    // Runs last: the connection is gone afterwards.
    void zLostConnectionShowsNoBox()
    {
        sim.dropBeforeExecuting(QStringLiteral("answer_value"), 1);
        {
            // Takes whatever box the losing call may raise, without counting it, so that the
            // second recorder sees just the calls made afterwards.
            BoxRecorder dropping; // the call that loses the connection
            QVERIFY(!vpbUtRunFunction(QStringLiteral("answer_value()"), nullptr, true));
            // The client may notice the loss a little later than the failed call returns; without
            // the wait the next block could still find the connection reported as up.
            QVERIFY(waitUntil([&] { return !conn->isConnected(); }));
        }
        {
            BoxRecorder recorder;
            QVERIFY(!vpbUtRunFunction(QStringLiteral("answer_value()"), nullptr, true));
            // Again 0, but without the box that a failed read on a live connection brings.
            QCOMPARE(vpbUtCurrentTime(conn.get()), 0);
            QCOMPARE(recorder.requests.size(), 0);
        }
    }
};

VARDO_TEST_MAIN(TestServerCalls)
} // namespace tst_servercalls
#include "tst_servercalls.moc"
