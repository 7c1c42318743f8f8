/*
 * Checks a simulated mail server's status procedures and queue actions by sending console
 * statements and comparing the answers. One fixture is started for the whole run, and its clock
 * offset and status tables are put back before each test function and each data row, so tests may
 * empty or change tables freely. Statements go in under an admin or a read-only login and come
 * back as a result code with columns and rows. Where a test needs rows of its own, it writes them
 * straight into the engine and then reads them back through the procedures. Expected row counts
 * such as 12 queue entries are tied to the fixture's sample data.
 */
#include "TestMain.h"

#include "AdminSimFixture.h"
#include "tinydb_defs.h"

#include <QDateTime>
#include <QMap>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_statusserver {

// The stand-in server's status area: the connections, web-mail sessions
// and fax calls its procedures answer from the area's tables.
class TestStatusServer : public QObject
{
    Q_OBJECT

    AdminSimFixture sim;

    // Sends one statement under the chosen login and hands back the whole answer, refusals
    // included. A refusal is seen in the code, which is 0 on success and, in these tests, 300 for
    // a login without rights or 302 for an unquoted argument. Callers that look at rows alone
    // don't notice the code.
    AdminSimFixture::Table run(bool readOnly, const QString &statement)
    {
        return sim.queryAs(readOnly ? AdminSimFixture::Login::ReadOnly : AdminSimFixture::Login::Admin, statement);
    }

private slots:
    // Qt Test calls this once before the other slots. If the server doesn't start, the failed
    // check keeps the tests from running, and the fixture's error text is shown.
    void initTestCase()
    {
        QString error;
        QVERIFY2(sim.start(&error), qPrintable(error));
    }
    // Qt Test calls this before every test function and again for each data row.
    void init()
    {
        sim.clearFaults();
        // The offset is reset before the refill, so a clock moved by the previous test can't
        // affect the fresh sample rows.
        sim.setClockOffset(0);
        QString error;
        QVERIFY2(sim.refillSample({"StatusConnection", "StatusWebSession", "StatusFaxCall", "StatusQueue",
                                   "StatusDelivery", "BackendServer"},
                                  &error),
                 qPrintable(error));
    }

    // Each procedure answers exactly its column set, no key, to any login.
    void columnSets_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("types");
        // Ties each procedure to the size of its sample table. A change to the fixture's sample
        // data has to be repeated here and in the queue tests that expect 12 or 11 entries.
        QTest::addColumn<int>("sampleRows");
        // Names and types are matched by position: Secure, the second name, is the second type,
        // TinyDBInt. Both lists must keep the same length and order.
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
        QTest::newRow("queue") << "show_queue()"
                               << QStringList{"id", "create", "nexttry", "size", "from", "to", "status"}
                               << QList<int>{TinyDBString, TinyDBString, TinyDBString, TinyDBInt, TinyDBString,
                                             TinyDBString, TinyDBString}
                               << 12;
        QTest::newRow("delivery") << "show_delivery()"
                                  << QStringList{"ID", "Size", "From", "To", "Status", "Percent", "Server", "Time"}
                                  << QList<int>{TinyDBString, TinyDBInt, TinyDBString, TinyDBString, TinyDBInt,
                                                TinyDBInt, TinyDBString, TinyDBInt}
                                  << 5;
    }
    void columnSets()
    {
        QFETCH(QString, call);
        QFETCH(QStringList, names);
        QFETCH(QList<int>, types);
        QFETCH(int, sampleRows);
        // Both logins must get the same answer, since reading the status needs no admin rights.
        for (bool readOnly : {false, true}) {
            const AdminSimFixture::Table t = run(readOnly, QStringLiteral("select ") + call);
            QCOMPARE(t.code, 0);
            QCOMPARE(t.names, names);
            QCOMPARE(t.types, types);
            // Builds a list with one zero for each expected column, so a flag set on any column,
            // or a missing flag, fails the comparison.
            QCOMPARE(t.flags, QList<int>(names.size(), 0));
            QCOMPARE(t.rows.size(), sampleRows);
        }
        // No arguments.
        QVERIFY(run(false, QStringLiteral("select ") + call.chopped(1) + QStringLiteral("'x')")).code != 0);
    }

    // The sample has to hold a peer address with a port as well as one without, so that readers of
    // this column meet both forms.
    void sampleRowsShowBothKindsOfValues()
    {
        const AdminSimFixture::Table connections = run(false, QStringLiteral("select show_connections()"));
        QStringList from;
        for (const QStringList &row : connections.rows)
            from << row.at(3);
        QVERIFY(from.contains(QStringLiteral("192.0.2.60")));
        QVERIFY(from.contains(QStringLiteral("192.0.2.45:51234")));
        const AdminSimFixture::Table sessions = run(false, QStringLiteral("select showWebSessions()"));
        // The column's type is TinyDBIpAddr, yet its value arrives here as dotted text.
        QCOMPARE(sessions.rows.at(0).at(1), QStringLiteral("203.0.113.20"));
        const AdminSimFixture::Table calls = run(false, QStringLiteral("select FAX:GetCurrentCalls()"));
        QStringList directions;
        for (const QStringList &row : calls.rows)
            directions << row.at(0);
        // The list is compared in order, so this also fixes the sequence of the sample calls. The
        // extra parentheses keep the preprocessor from splitting the macro's arguments at the
        // commas inside the braces.
        QCOMPARE(directions, (QStringList{"2", "1", "2"}));
    }

    // ---- The queue's actions ----

    QStringList queueIds()
    {
        // Qt Test runs private slots that return nothing and take no arguments. This helper
        // returns a value, so it isn't run as a test of its own, although it stands among the
        // slots.
        QStringList ids;
        for (const QStringList &row : run(false, QStringLiteral("select show_queue()")).rows)
            ids << row.at(0);
        return ids;
    }
    // Its parameters keep Qt Test from running this as a test. A failed insert marks the current
    // test as failed but returns from this helper alone, so the caller goes on with its next line.
    void queueRow(const QString &id, const QString &from, const QString &to)
    {
        QVERIFY(sim.engine().insertRow(QStringLiteral("StatusQueue"), {{QStringLiteral("id"), id},
                                                                       {QStringLiteral("from"), from},
                                                                       {QStringLiteral("to"), to}}));
    }

    void sampleQueueHasOneSenderTwiceAndServerTimes()
    {
        const AdminSimFixture::Table t = run(false, QStringLiteral("select show_queue()"));
        // Counts the entries for each sender. Exactly one sender may have a count of two.
        QMap<QString, int> senders;
        for (const QStringList &row : t.rows) {
            ++senders[row.at(4)];
            // The creation time is text with a day of one or two digits and an English-style short
            // month, such as 4 Mar 2030 05:06:07.
            QVERIFY2(QRegularExpression(QStringLiteral("^\\d{1,2} [A-Z][a-z]{2} \\d{4} \\d\\d:\\d\\d:\\d\\d$"))
                         .match(row.at(1))
                         .hasMatch(),
                     qPrintable(row.at(1)));
        }
        // Iterating over a QMap yields its values, so this counts senders whose total is 2, not
        // entries.
        QVERIFY(std::count(senders.cbegin(), senders.cend(), 2) == 1);
    }

    void removeById()
    {
        // The answer is the number of entries removed: 1 the first time and 0 when the id is
        // already gone. An unknown id is therefore no error by its rows, just a zero.
        QCOMPARE(run(false, QStringLiteral("select QueueRemoveID(\"1A2B3C\")")).rows, (QList<QStringList>{{"1"}}));
        QCOMPARE(run(false, QStringLiteral("select QueueRemoveID(\"1A2B3C\")")).rows, (QList<QStringList>{{"0"}}));
        QVERIFY(!queueIds().contains(QStringLiteral("1A2B3C")));
        QCOMPARE(queueIds().size(), 11);
        // A quote inside the id is part of it: nothing else goes.
        QVERIFY(sim.engine().clearTable(QStringLiteral("StatusQueue")));
        queueRow(QStringLiteral("x\"y"), QStringLiteral("a@b"), QStringLiteral("c@d"));
        queueRow(QStringLiteral("x"), QStringLiteral("a@b"), QStringLiteral("c@d"));
        // After C++ unescaping the statement holds a backslash before the inner quote, which makes
        // the id x"y. Were the id cut at that quote, the entry x would go instead, so x must be
        // the one left.
        QCOMPARE(run(false, QStringLiteral("select QueueRemoveID(\"x\\\"y\")")).rows, (QList<QStringList>{{"1"}}));
        QCOMPARE(queueIds(), QStringList{"x"});
    }

    void removeByPattern_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // Holds the ids that survive out of the four entries the test writes, in table order.
        QTest::addColumn<QStringList>("left");
        QTest::newRow("all") << "*" << "*" << QStringList{};
        QTest::newRow("sender exactly") << "ann@example.com" << "*" << QStringList{"2", "3", "4"};
        QTest::newRow("case ignored") << "ANN@EXAMPLE.COM" << "*" << QStringList{"2", "3", "4"};
        // Entry 2 has two recipients separated by a comma. A match on one of them removes the
        // whole entry.
        QTest::newRow("one recipient of several") << "*" << "office@example.org" << QStringList{"1", "3", "4"};
        QTest::newRow("question mark is one character") << "b?b@*" << "*" << QStringList{"1", "3", "4"};
        QTest::newRow("question mark needs one") << "bo?b@*" << "*" << QStringList{"1", "2", "3", "4"};
        // Entry 1 matches the sender and entry 2 the recipient, but no entry matches both, so all
        // four stay.
        QTest::newRow("both must match") << "ann@*" << "office@*" << QStringList{"1", "2", "3", "4"};
        // The sender pattern fits entries 1, 2 and 3, the recipient pattern just entry 3, so 3
        // goes.
        QTest::newRow("star in the middle") << "*@example.*" << "*.net" << QStringList{"1", "2", "4"};
        // Percent and underscore are wildcards in SQL's LIKE but ordinary characters here, so
        // neither this row nor the next removes anything.
        QTest::newRow("no like wildcard") << "%" << "*" << QStringList{"1", "2", "3", "4"};
        QTest::newRow("underscore is a letter") << "_nn@example.com" << "*" << QStringList{"1", "2", "3", "4"};
        // Entry 4 is written without a sender, and the empty pattern picks that one alone.
        QTest::newRow("empty matches empty") << "" << "*" << QStringList{"1", "2", "3"};
    }
    void removeByPattern()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, left);
        QVERIFY(sim.engine().clearTable(QStringLiteral("StatusQueue")));
        queueRow(QStringLiteral("1"), QStringLiteral("ann@example.com"), QStringLiteral("x@example.org"));
        queueRow(QStringLiteral("2"), QStringLiteral("bob@example.com"),
                 QStringLiteral("sales@example.org,office@example.org"));
        queueRow(QStringLiteral("3"), QStringLiteral("cy@example.net"), QStringLiteral("z@example.net"));
        queueRow(QStringLiteral("4"), QString(), QStringLiteral("postmaster@example.com"));
        // Giving arg() both patterns at once fills the two places in one pass, so a percent sign
        // in the first pattern can't be taken for a place to fill.
        const AdminSimFixture::Table t =
            run(false, QStringLiteral("select QueueRemovePattern(\"%1\",\"%2\")").arg(from, to));
        QCOMPARE(t.code, 0);
        // The expected count follows from the survivors: with 2, 3 and 4 left it is 4 - 3 = 1, and
        // with none left it is 4.
        QCOMPARE(t.rows, (QList<QStringList>{{QString::number(4 - left.size())}}));
        QCOMPARE(queueIds(), left);
    }

    void rejuvenateSetsTheServerClock()
    {
        // The offset is the wanted time minus the present one, in seconds, so the server's clock
        // reads 05:06:07 UTC on 4 March 2030 from here on.
        sim.setClockOffset(QDateTime(QDate(2030, 3, 4), QTime(5, 6, 7), Qt::UTC).toSecsSinceEpoch()
                           - QDateTime::currentSecsSinceEpoch());
        QCOMPARE(run(false, QStringLiteral("select QueueRejuvenate(\"1A2B3D\")")).code, 0);
        const AdminSimFixture::Table t = run(false, QStringLiteral("select show_queue()"));
        for (const QStringList &row : t.rows) {
            // The seconds are left out because the clock keeps running between setting the offset
            // and the call; starting at 07 leaves 53 seconds before the minute changes. The other
            // entries must keep their old next try, which shows that a single id was touched.
            if (row.at(0) == QLatin1String("1A2B3D"))
                QVERIFY2(row.at(2).startsWith(QLatin1String("4 Mar 2030 05:06:")), qPrintable(row.at(2)));
            else
                QVERIFY(!row.at(2).contains(QLatin1String("2030")));
        }
    }

    void actionsNeedRightsAndQuotedArguments_data()
    {
        QTest::addColumn<QString>("quoted");
        QTest::addColumn<QString>("bare");
        QTest::newRow("remove id") << "QueueRemoveID(\"1A2B3C\")" << "QueueRemoveID(7)";
        QTest::newRow("pattern") << "QueueRemovePattern(\"*\",\"*\")" << "QueueRemovePattern(\"*\",5)";
        QTest::newRow("rejuvenate") << "QueueRejuvenate(\"1A2B3C\")" << "QueueRejuvenate(7)";
        // This action takes no arguments, so there is no unquoted form to try and the second check
        // is skipped.
        QTest::newRow("run") << "run_queue()" << QString();
    }
    void actionsNeedRightsAndQuotedArguments()
    {
        QFETCH(QString, quoted);
        QFETCH(QString, bare);
        // The same quoted statement is refused here and accepted at the end, so the login is what
        // makes the difference.
        QCOMPARE(run(true, QStringLiteral("select ") + quoted).code, 300);
        if (!bare.isEmpty())
            QCOMPARE(run(false, QStringLiteral("select ") + bare).code, 302);
        // Must come before the accepted call: it proves that the refused ones removed nothing,
        // while the pattern row then empties the queue.
        QCOMPARE(queueIds().size(), 12);
        QCOMPARE(run(false, QStringLiteral("select ") + quoted).code, 0);
    }

    void runQueueAnswersOneAndTestsMayAnswerOtherwise()
    {
        QCOMPARE(run(false, QStringLiteral("select run_queue()")).rows, (QList<QStringList>{{"1"}}));
        // Puts a fixed answer, one integer column with a single row of 0, in place of the usual 1.
        // The read-only login is still refused afterwards, so the rights check also holds for a
        // replaced answer.
        sim.answerProcedure(QStringLiteral("run_queue"), {{QStringLiteral("result"), TinyDBInt, 0}}, {{qint64(0)}});
        QCOMPARE(run(false, QStringLiteral("select run_queue()")).rows, (QList<QStringList>{{"0"}}));
        QCOMPARE(run(true, QStringLiteral("select run_queue()")).code, 300);
    }

    // ---- Column names that are words of SQL ----

    void columnsNamedLikeSqlWords()
    {
        // Default is a reserved word in SQL, yet it must work unquoted when setting, changing,
        // selecting and filtering.
        QCOMPARE(run(false, QStringLiteral("insert BackendServer set Name='node3', Default=0, Hostname='h3'")).code, 0);
        QCOMPARE(run(false, QStringLiteral("update BackendServer set Default=1 where Name='node3'")).code, 0);
        AdminSimFixture::Table t = run(false, QStringLiteral("select Name, Default from BackendServer where Default=1"));
        QCOMPARE(t.code, 0);
        // Looks for the row instead of comparing the whole result, because sample nodes may have
        // Default set to 1 as well.
        QVERIFY(t.rows.contains(QStringList({"node3", "1"})));
        QCOMPARE(run(false, QStringLiteral("delete from BackendServer where Name='node3'")).code, 0);
        t = run(false, QStringLiteral("select Name from BackendServer"));
        QCOMPARE(t.rows, (QList<QStringList>{{"node1"}, {"node2"}}));
        // The queue's columns too, read and removed through the procedures.
        queueRow(QStringLiteral("sql"), QStringLiteral("select@example.com"), QStringLiteral("from@example.com"));
        // The values begin with SQL words too, and the count of 1 shows that the new entry alone
        // was removed.
        QCOMPARE(run(false, QStringLiteral("select QueueRemovePattern(\"select@*\",\"from@*\")")).rows,
                 (QList<QStringList>{{"1"}}));
    }

    void nodePasswordIsStoredHashed()
    {
        QCOMPARE(run(false, QStringLiteral("update BackendServer set Password='NUL:s3cret' where Name='node2'")).code, 0);
        // The password verifies without the NUL: written before it, so that prefix isn't part of
        // the password itself.
        QVERIFY(sim.engine().verifyPassword(QStringLiteral("BackendServer"), {{QStringLiteral("Name"), QStringLiteral("node2")}},
                                            QStringLiteral("Password"), QStringLiteral("s3cret")));
        const AdminSimFixture::Table t = run(false, QStringLiteral("select Password from BackendServer where Name='node2'"));
        QCOMPARE(t.rows.size(), 1);
        // Reading the column back is allowed, but the clear text must not appear anywhere in the
        // value.
        QVERIFY(!t.rows.at(0).at(0).contains(QLatin1String("s3cret")));
    }

    // What the tests write into the area's tables is answered, in the order
    // written; the console may not write there itself.
    void rowsFollowTheTable()
    {
        // Drops the sample calls first, so that the two rows written below are the entire answer
        // and can be checked by position.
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
        // Even the admin login is refused here, for reading as well as writing; the table's
        // content reaches the console through the procedure.
        QVERIFY(run(false, QStringLiteral("insert StatusFaxCall set Caller='x'")).code != 0);
        QVERIFY(run(false, QStringLiteral("select Caller from StatusFaxCall")).code != 0);
    }
};

// Stands inside the namespace so that the class can be named without a qualifier. The moc output
// is included after it because a Q_OBJECT class defined in a source file needs its generated code
// in the same file.
VARDO_TEST_MAIN(TestStatusServer)

} // namespace tst_statusserver

#include "tst_statusserver.moc"
