/*
 * Exercises the simulated server engine through the statements a client would send, and checks
 * reply codes, columns, rows, stored data and log lines. Before a test runs, and again for each
 * row of its data table, a temporary folder and an engine opened on it are set up, so tests don't
 * see each other's data. Statements go through one helper that encodes them as UTF-8 and runs them
 * for a session, by default one that may write. Tests that need a restart open a second engine on
 * the same folder, and others call the engine's direct functions, which bypass the client rules.
 */
#include "TestMain.h"

#include "tinydb_defs.h"
#include "SimEngine.h"
#include "SimPasswords.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_engine {

namespace {

// Shorthand for building a column definition. The texts are read as Latin-1, so a name or default
// given here must not hold UTF-8 beyond ASCII. Left out, the key flag is false and the default is
// the empty text.
SimColumnDef col(const char *name, int type, bool key = false, const char *def = "")
{
    SimColumnDef c;
    c.name = QLatin1StringView(name);
    c.type = type;
    c.key = key;
    c.defaultValue = QLatin1StringView(def);
    return c;
}

// The last member is the rights word. 3 includes the bit of value 2 that writing needs, 1 does
// not, which is why the same statement can succeed for one session and answer 200 or 300 for the
// other. Number and name show up in the log lines that tests compare, as in "session 7 user
// Admin".
const SimSession admin{7, QStringLiteral("Admin"), 3};
const SimSession readOnly{8, QStringLiteral("ReadOnly"), 1};

// Takes one cell out of each row and keeps the row order, so comparisons made with it also check
// the order. The index must exist in every row, because at() does not tolerate one out of range.
QVariantList column(const SimResult &r, int c)
{
    QVariantList out;
    for (const QVariantList &row : r.rows)
        out.append(row.at(c));
    return out;
}

} // namespace

// QtTest runs the private slots as tests. A slot whose name ends in _data supplies the rows for
// the slot of the same name without that ending, and init() and cleanup() surround each single
// row, so a row can't rely on what an earlier row stored.
class TestEngine : public QObject
{
    Q_OBJECT

private:
    // Declared before the engine, so that if the object is destroyed with both still set, members
    // go in reverse order and the engine is gone before its folder is removed. cleanup() follows
    // the same order.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SimEngine> m_engine;
    // Lines from the engine's log sink. init() empties the list but openEngine() does not, so
    // after a restart within a test it holds the lines of both engines.
    QStringList m_log;

    // Returns the result without checking it, so callers have to look at the code themselves. The
    // QString is converted to UTF-8, which is what lets literals such as 'Grüße €' be tested.
    SimResult exec(const QString &text, const SimSession &s = admin)
    {
        return m_engine->execute(s, text.toUtf8());
    }
    void openEngine();

private slots:
    void init();
    void cleanup();

    void roundTrip();
    void errorCodes_data();
    void errorCodes();
    void rights_data();
    void rights();
    void values_data();
    void values();
    void nullValues();
    void builtins();
    void infoKeepAlive();
    void startUpFacts_data();
    void startUpFacts();
    void factsOfSampleData();
    void removedTableAndFunction();
    void infoDescribesAdminsimAtEveryStart();
    void injectionNeverReachesSql();
    void passwordForms_data();
    void passwordForms();
    void keepStoredPassword();
    void passwordNeverStoredOrLogged();
    void defaultsAndKeys();
    void writesWithoutWhere_data();
    void writesWithoutWhere();
    void caseInsensitiveKeys();
    void directoryForms_data();
    void directoryForms();
    void countColumn();
    void dashedTableNames();
    void persistenceAndSampleData();
    void serverOnlyTablesRefuseClients_data();
    void serverOnlyTablesRefuseClients();
    void serverOnlyTablesServeProceduresAndFixture();
    void earlierFileFollowsTheCatalogue_data();
    void earlierFileFollowsTheCatalogue();
};

// Also serves as the restart within a test: the assignment destroys the previous engine before
// open() touches the same folder, so two engines don't hold the database at once. A check that
// fails in here returns from this helper only; the calling test goes on.
void TestEngine::openEngine()
{
    m_engine = std::make_unique<SimEngine>();
    m_engine->setLogSink([this](const QString &line) { m_log.append(line); });
    SimTable user;
    // Name and Domain together form the key, so the same name may occur in two domains. Quota
    // carries the default 100 that defaultsAndKeys() expects. The last two columns have "$" and
    // ":" in their names so that countColumn() can check that such names parse unquoted.
    user.name = QStringLiteral("User");
    user.columns = {col("Name", TinyDBString, true), col("Domain", TinyDBString, true),
                    col("Password", TinyDBPwd), col("Quota", TinyDBInt, false, "100"),
                    col("$RowSource", TinyDBInt), col("FAX:FaxDevices", TinyDBString)};
    // Sample rows are not written by opening. They appear after fillSampleData(), and then only if
    // the table is empty, as persistenceAndSampleData() checks.
    user.sampleRows = {{{"Name", "demo"}, {"Domain", "example.com"}}};
    SimTable t;
    t.name = QStringLiteral("T");
    t.columns = {col("Name", TinyDBString, true), col("Domain", TinyDBString, true),
                 col("Description", TinyDBString)};
    SimTable misc;
    misc.name = QStringLiteral("Misc");
    misc.columns = {col("X", TinyDBString), col("Y", TinyDBInt)};
    // In contrast to sample rows, initial rows are there as soon as the engine is open, provided
    // the table holds none. Tests that count rows of Misc must therefore delete this one first.
    // Misc has no key, so equal rows are allowed.
    misc.initialRows = {{{"X", "start"}, {"Y", "1"}}};
    SimTable types;
    types.name = QStringLiteral("Types");
    // One column for each value type under test. The order matters: nullValues() compares a whole
    // "select *" row against a list in exactly this order.
    types.columns = {col("S", TinyDBString), col("I", TinyDBInt), col("L", TinyDBInt64),
                     col("A", TinyDBIpAddr), col("B", TinyDBBinary), col("P", TinyDBPort),
                     col("D", TinyDBIdList)};
    for (const SimTable &table : {user, t, misc, types})
        QVERIFY(m_engine->addTable(table));
    QString error;
    QVERIFY2(m_engine->open(m_dir->path(), &error), qPrintable(error));
}

void TestEngine::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_log.clear();
    openEngine();
}

void TestEngine::cleanup()
{
    // The engine has to go first, while its folder still exists; the QTemporaryDir then removes
    // the folder with its contents.
    m_engine.reset();
    m_dir.reset();
}

void TestEngine::roundTrip()
{
    SimResult r = exec("insert T set Name='abc', Domain='d', Description='first'");
    QCOMPARE(r.code, 0);
    QCOMPARE(r.cmd, 'i');
    QCOMPARE(r.affected, 1);
    QCOMPARE(exec("insert T set Name='xyz', Domain='d'").code, 0);

    r = exec("select Name, Description from T where Domain='d'");
    QCOMPARE(r.code, 0);
    QCOMPARE(r.cmd, 's');
    QCOMPARE(r.columns.size(), 2);
    QCOMPARE(r.columns.at(0).name, QStringLiteral("Name"));
    // The flag 1 marks a key column and 0 an ordinary one: Name is part of the key of T,
    // Description is not.
    QCOMPARE(r.columns.at(0).flags, 1u);
    QCOMPARE(r.columns.at(1).flags, 0u);
    QCOMPARE(column(r, 0), (QVariantList{QString("abc"), QString("xyz")}));
    // The second row was inserted without a Description, and a text column left out reads back as
    // an empty text.
    QCOMPARE(column(r, 1), (QVariantList{QString("first"), QString("")}));

    r = exec("update T set Description='x' where Name='abc' and Domain='d'");
    QCOMPARE(r.code, 0);
    QCOMPARE(r.cmd, 'u');
    QCOMPARE(r.affected, 1);
    QCOMPARE(exec("select Description from T where Name='abc'").rows,
             (QList<QVariantList>{{QString("x")}}));

    r = exec("delete from T where Name='abc' and Domain='d'");
    QCOMPARE(r.code, 0);
    QCOMPARE(r.cmd, 'd');
    QCOMPARE(r.affected, 1);
    // The table is called T but asked for as "t", so this also covers table names matching in any
    // letter case.
    QCOMPARE(column(exec("select * from t"), 0), (QVariantList{QString("xyz")}));

    // Matching nothing still succeeds.
    r = exec("update T set Description='y' where Name='none'");
    QCOMPARE(r.code, 0);
    QCOMPARE(r.affected, 0);
    QCOMPARE(exec("delete from T where Name='none'").code, 0);
}

void TestEngine::errorCodes_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<int>("code");

    // The codes fall into groups: 201 and 202 for an unknown table or column, 206 for a password
    // form that is not accepted, 301 and 302 for an unknown procedure or its arguments, 400 for
    // text that does not parse, and 401 for a value that does not suit its column.
    QTest::newRow("unknown table") << "select Name from Nothing" << 201;
    QTest::newRow("unknown table in insert") << "insert Nothing set A='1'" << 201;
    QTest::newRow("unknown column") << "select Nope from T" << 202;
    QTest::newRow("unknown column in where") << "select Name from T where Nope='1'" << 202;
    QTest::newRow("unknown column in set") << "update T set Nope='1'" << 202;
    QTest::newRow("unknown column in insert") << "insert T set Name='a', Nope='1'" << 202;
    QTest::newRow("unknown procedure") << "select NoSuchThing()" << 301;
    // Counting needs a "from". Without a table the word is looked up as a procedure, hence 301 and
    // not a parse error.
    QTest::newRow("count() is no procedure") << "select count()" << 301;
    QTest::newRow("bad arguments") << "select LogList('a', 'b')" << 302;
    QTest::newRow("garbage") << "xyzzy" << 400;
    QTest::newRow("semicolon") << "select dummy from info;" << 400;
    // The doubled backslash belongs to C++; the engine receives a\x. An escape it does not know
    // makes the statement unparseable instead of being kept as plain text.
    QTest::newRow("unknown escape") << "insert T set Name='a\\x'" << 400;
    QTest::newRow("value does not convert") << "insert Types set I='abc'" << 401;
    // Values in a condition are converted to the column's type as well. 70000 is above 65535, the
    // largest port, so the select is refused rather than answered with no rows.
    QTest::newRow("condition does not convert") << "select S from Types where P='70000'" << 401;
    QTest::newRow("list into text column") << "insert T set Name={\"a\"}" << 401;
    // The two spellings differ only in case and so name the same column, which may be given once.
    QTest::newRow("column set twice") << "insert T set Name='a', name='b'" << 401;
    QTest::newRow("password without prefix") << "insert User set Name='a', Password='secret'" << 206;
    QTest::newRow("password unknown prefix") << "insert User set Name='a', Password='FOO:x'" << 206;
    QTest::newRow("short derived key") << "insert User set Name='a', Password='SHA:00ff'" << 206;
}

void TestEngine::errorCodes()
{
    QFETCH(QString, statement);
    QFETCH(int, code);
    const SimResult r = exec(statement);
    QCOMPARE(r.code, code);
    // An error must not come with partial data, so a refused select is checked for rows too.
    QVERIFY(r.rows.isEmpty());
}

void TestEngine::rights_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<int>("readOnlyCode");

    // The second value is the code for the read-only session. Refused table writes answer 200,
    // refused procedures 300.
    QTest::newRow("select") << "select Name from T" << 0;
    QTest::newRow("count") << "select count() from T" << 0;
    QTest::newRow("read procedure") << "select LogList()" << 0;
    QTest::newRow("insert") << "insert T set Name='ro'" << 200;
    QTest::newRow("update") << "update T set Description='ro'" << 200;
    QTest::newRow("delete") << "delete from T" << 200;
    QTest::newRow("directory update") << "update User where Name='u' controls LdapActiveSet=1" << 200;
    QTest::newRow("write procedure") << "select TouchAll()" << 300;
    // The procedure takes no arguments, so for a session with write rights this would be an
    // argument error. The 300 shows that rights are checked first, and a read-only login doesn't
    // learn whether its arguments were right.
    QTest::newRow("write procedure, bad arguments") << "select TouchAll(1)" << 300;
}

// Registers a procedure that counts its own runs, so the test can tell a refusal from a call whose
// result was merely replaced by an error. One row is stored beforehand as evidence that refused
// writes to T had no effect.
void TestEngine::rights()
{
    QFETCH(QString, statement);
    QFETCH(int, readOnlyCode);

    int calls = 0;
    SimProcedure touch;
    touch.name = QStringLiteral("TouchAll");
    // This flag is what makes the engine demand write rights for the call; the function body
    // itself checks nothing.
    touch.writes = true;
    touch.checkArguments = SimProcedure::noArguments;
    touch.run = [&calls](const SimSession &, const QStringList &) {
        ++calls;
        return SimResult();
    };
    m_engine->addProcedure(touch);
    QCOMPARE(exec("insert T set Name='keep', Domain='d'").code, 0);

    QCOMPARE(exec(statement, readOnly).code, readOnlyCode);
    // Holds for every data row: the reading statements don't call the procedure, and the one that
    // does must be stopped before run.
    QCOMPARE(calls, 0);
    // Nothing changed behind the refusal.
    QCOMPARE(exec("select Name, Description from T").rows,
             (QList<QVariantList>{{QString("keep"), QString("")}}));
    // Rights word 0 still reads; only bit value 2 allows writes.
    QCOMPARE(exec("select Name from T", SimSession{9, "x", 0}).code, 0);
    // Rights word 2 lacks the bit of value 1, yet the delete works, so writing does not depend on
    // that bit.
    QCOMPARE(exec("delete from T", SimSession{9, "x", 2}).code, 0);
}

void TestEngine::values_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("literal");
    QTest::addColumn<QVariant>("cell"); // invalid QVariant: 401

    // A default-constructed QVariant is invalid and means that the literal must be refused. It
    // differs from a valid QVariant holding an empty value, which the rows for an empty binary and
    // an empty list use.
    const QVariant illegal;
    QTest::newRow("int") << "I" << "'42'" << QVariant(qint64(42));
    QTest::newRow("int negative") << "I" << "'-5'" << QVariant(qint64(-5));
    // The int type accepts negative numbers as well as the unsigned 32-bit maximum. 4294967295 is
    // 2^32 - 1 and passes, while 4294967296 one row below is refused. Cells are therefore expected
    // as qint64, which holds both ends.
    QTest::newRow("int unsigned max") << "I" << "'4294967295'" << QVariant(qint64(4294967295LL));
    QTest::newRow("int too large") << "I" << "'4294967296'" << illegal;
    QTest::newRow("int bare") << "I" << "5" << QVariant(qint64(5));
    QTest::newRow("int text") << "I" << "'12abc'" << illegal;
    QTest::newRow("int space") << "I" << "' 1'" << illegal;
    // The smallest 64-bit number must survive unchanged. The largest is 9223372036854775807, so
    // the next row, one higher, has to be refused and not wrap round to a negative value.
    QTest::newRow("int64") << "L" << "'-9223372036854775808'" << QVariant(std::numeric_limits<qint64>::min());
    QTest::newRow("int64 too large") << "L" << "'9223372036854775808'" << illegal;
    QTest::newRow("ipaddr") << "A" << "'10.0.0.1'" << QVariant(quint32(0x0a000001));
    // Octets with leading zeros are decimal, not octal: 010 is 10, or 0x0a, where octal reading
    // would give 8. With 192 as 0xc0, 168 as 0xa8 and 001 as 0x01 the result is 0xc0a80a01.
    QTest::newRow("ipaddr leading zeros") << "A" << "'192.168.010.001'" << QVariant(quint32(0xc0a80a01));
    QTest::newRow("ipaddr octet 256") << "A" << "'10.0.0.256'" << illegal;
    QTest::newRow("ipaddr three parts") << "A" << "'10.0.1'" << illegal;
    QTest::newRow("ipaddr word") << "A" << "'x'" << illegal;
    QTest::newRow("port") << "P" << "'25'" << QVariant(quint16(25));
    QTest::newRow("port max") << "P" << "'65535'" << QVariant(quint16(65535));
    QTest::newRow("port too large") << "P" << "'70000'" << illegal;
    QTest::newRow("port negative") << "P" << "'-1'" << illegal;
    // Hex digits are taken in either case, two for each byte, which is why the three digits of the
    // next row fail. The explicit length 2 makes the expected value independent of a terminating
    // zero.
    QTest::newRow("binary") << "B" << "'0aFF'" << QVariant(QByteArray("\x0a\xff", 2));
    QTest::newRow("binary odd") << "B" << "'abc'" << illegal;
    QTest::newRow("binary not hex") << "B" << "'zz'" << illegal;
    QTest::newRow("binary empty") << "B" << "''" << QVariant(QByteArray());
    QTest::newRow("idlist") << "D" << "{\"a\",\"b\"}" << QVariant(QStringList{"a", "b"});
    QTest::newRow("idlist empty") << "D" << "{}" << QVariant(QStringList{});
    QTest::newRow("idlist comma and quote") << "D" << "{\"a,b\",\"c\\\"d\"}" << QVariant(QStringList{"a,b", "c\"d"});
    // A plain text given to a list column is split at the commas and empty parts are dropped, so
    // 'a,,b' yields two entries. Inside braces a quoted comma stays part of its entry, as the row
    // above shows.
    QTest::newRow("idlist as text") << "D" << "'a,,b'" << QVariant(QStringList{"a", "b"});
    QTest::newRow("string escapes") << "S" << "'\\\\ \\\" \\' \\n \\r \\t'" << QVariant(QString("\\ \" ' \n \r \t"));
    QTest::newRow("string double quoted") << "S" << "\"it's\"" << QVariant(QString("it's"));
    QTest::newRow("string utf-8") << "S" << "'Grüße €'" << QVariant(QStringLiteral("Grüße €"));
    // Quotes may be left out for a simple word, including one with a dot in it.
    QTest::newRow("string bare") << "S" << "example.com" << QVariant(QString("example.com"));
    QTest::newRow("string list") << "S" << "{}" << illegal;
}

void TestEngine::values()
{
    QFETCH(QString, column);
    QFETCH(QString, literal);
    QFETCH(QVariant, cell);

    // Both texts are passed in one arg() call, so they are inserted in a single pass and a "%"
    // sequence inside a literal would not be replaced in turn.
    const SimResult ins = exec(QStringLiteral("insert Types set %1=%2").arg(column, literal));
    if (!cell.isValid()) {
        QCOMPARE(ins.code, 401);
        // A refused value must not leave a row behind with the column empty. Types has no initial
        // rows, so the count has to be 0.
        QCOMPARE(exec("select count() from Types").rows.at(0).at(0), QVariant(qint64(0)));
        return;
    }
    QCOMPARE(ins.code, 0);
    const SimResult r = exec(QStringLiteral("select %1 from Types").arg(column));
    QCOMPARE(r.code, 0);
    QCOMPARE(r.rows.size(), 1);
    QCOMPARE(r.rows.at(0).at(0), cell);
    // The same literal selects the row again.
    const SimResult again = exec(QStringLiteral("select count() from Types where %1=%2").arg(column, literal));
    QCOMPARE(again.rows.at(0).at(0), QVariant(qint64(1)));
}

// Four columns are set to '' and the other three are left out altogether. Both ways read back as
// the zero or empty value of the type, which makes '' legal for a number although 'abc' is not.
void TestEngine::nullValues()
{
    QCOMPARE(exec("insert Types set I='', A='', P='', L=''").code, 0);
    const SimResult r = exec("select * from Types");
    QCOMPARE(r.rows.size(), 1);
    const QVariantList expected{QString(), qint64(0), qint64(0), quint32(0), QByteArray(), quint16(0), QStringList()};
    QCOMPARE(r.rows.at(0), expected);
    // A null goes out as 0, so a condition on 0 finds it.
    QCOMPARE(exec("select count() from Types where I='0' and P=0").rows.at(0).at(0), QVariant(qint64(1)));
}

// Covers the Info table and the built-in procedures with a fresh engine, then again after the
// fixture has set log names and alerts. Column order and types are compared in full because later
// checks pick cells by index.
void TestEngine::builtins()
{
    SimResult info = exec("select * from Info");
    QCOMPARE(info.code, 0);
    QStringList names;
    QList<int> types;
    for (const SimResult::Column &c : info.columns) {
        names << c.name;
        types << c.type;
        QCOMPARE(c.flags, 0u);
    }
    QCOMPARE(names, (QStringList{"ProductName", "Version", "Copyright", "ProductHomepage", "OsCode",
                                 "OsDescription", "Memory", "StartTime", "CurrentTime", "TimeZone", "dummy",
                                 "RASinstalled", "StorageTotal", "StorageOccupied", "StoragePercent"}));
    // Runs parallel to the names above. Version has type 1 and OsCode type 2 here;
    // startUpFacts_data() lists the same two columns as TinyDBString and TinyDBInt.
    QCOMPARE(types, (QList<int>{1, 1, 1, 1, 2, 1, 2, 2, 2, 1, 2, 2, 3, 3, 2}));
    QCOMPARE(info.rows.size(), 1);
    const QVariantList row = info.rows.first();
    QCOMPARE(row.at(0).toString(), QStringLiteral("Vardo Postbay"));
    QCOMPARE(row.at(1).toString(), QStringLiteral("6.1.1"));
    QCOMPARE(row.at(3).toString(), QStringLiteral("https://www.example.com/"));
    QVERIFY(!row.at(2).toString().isEmpty());
    QVERIFY(!row.at(5).toString().isEmpty());
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    QCOMPARE(row.at(7).toLongLong(), m_engine->startTime().toSecsSinceEpoch());
    // The clock is read after the statement has run, so a second may have ticked over in between.
    // The margin of 2 keeps that from failing the test.
    QVERIFY(qAbs(row.at(8).toLongLong() - now) <= 2);
    QVERIFY(row.at(7).toLongLong() <= row.at(8).toLongLong());
    // The host's offset from UTC, "+hhmm" or "-hhmm".
    const int offset = QDateTime::currentDateTime().offsetFromUtc();
    // The sign is written separately and the digits come from the absolute value, so a negative
    // offset doesn't put a minus into the fields. An offset of -12600 seconds gives 12600 / 3600 =
    // 3 hours and 12600 / 60 % 60 = 30 minutes, thus "-0330".
    QCOMPARE(row.at(9).toString(), QStringLiteral("%1%2%3")
                                       .arg(QLatin1Char(offset < 0 ? '-' : '+'))
                                       .arg(qAbs(offset) / 3600, 2, 10, QLatin1Char('0'))
                                       .arg(qAbs(offset) / 60 % 60, 2, 10, QLatin1Char('0')));
    // The volume of the database: occupied within total, the share agrees.
    const qint64 total = row.at(12).toLongLong();
    const qint64 occupied = row.at(13).toLongLong();
    QVERIFY(total > 0);
    QVERIFY(occupied >= 0 && occupied <= total);
    // The division here truncates, and one point of difference is allowed for an engine that
    // rounds. With 199 of 200 occupied, truncation gives 99 and rounding 100, and both pass.
    QVERIFY(qAbs(row.at(14).toLongLong() - occupied * 100 / total) <= 1);

    SimResult logs = exec("select LogList()");
    QCOMPARE(logs.code, 0);
    QCOMPARE(logs.cmd, 's');
    QCOMPARE(logs.columns.size(), 1);
    QCOMPARE(logs.columns.at(0).name, QStringLiteral("Name"));
    // These are the names a new engine lists by itself. setLogNames() below replaces the whole
    // list instead of adding to it.
    QCOMPARE(column(logs, 0), (QVariantList{QString("debug"), QString("error"), QString("mail")}));
    m_engine->setLogNames({QStringLiteral("config"), QStringLiteral("audit")});
    QCOMPARE(column(exec("select loglist()"), 0), (QVariantList{QString("config"), QString("audit")}));

    SimResult alerts = exec("select GetAlerts()");
    QCOMPARE(alerts.code, 0);
    QCOMPARE(alerts.columns.size(), 4);
    QCOMPARE(alerts.columns.at(1).type, int(TinyDBInt));
    QVERIFY(alerts.rows.isEmpty());
    m_engine->setAlerts({{QStringLiteral("STORAGE-SPACE-LOW"), 1, QStringLiteral("1024"), QStringLiteral("4096")}});
    alerts = exec("SELECT getalerts()");
    // The alert's number comes back as an integer because its column is TinyDBInt, while the two
    // amounts are texts even though they look like numbers.
    QCOMPARE(alerts.rows, (QList<QVariantList>{{QString("STORAGE-SPACE-LOW"), qint64(1), QString("1024"), QString("4096")}}));

    SimResult update = exec("select UpdateInfo()");
    QCOMPARE(update.code, 0);
    QStringList updateNames;
    for (const SimResult::Column &c : update.columns)
        updateNames << c.name;
    QCOMPARE(updateNames, (QStringList{"Result", "Description", "DownloadUrl", "InfoUrl", "PackageCode"}));
    QCOMPARE(update.columns.at(0).type, int(TinyDBInt));
    QCOMPARE(update.rows.size(), 1);
    QCOMPARE(update.rows.at(0).at(0), QVariant(qint64(0)));
}

void TestEngine::infoKeepAlive()
{
    const SimResult r = exec("select dummy from info");
    QCOMPARE(r.code, 0);
    QCOMPARE(r.columns.size(), 1);
    QCOMPARE(r.columns.at(0).name, QStringLiteral("dummy"));
    QCOMPARE(r.columns.at(0).type, int(TinyDBInt));
    QCOMPARE(r.rows, (QList<QVariantList>{{qint64(0)}}));
    // The keep-alive statement also has to work for a session numbered 0 with read rights only.
    QCOMPARE(exec("select dummy from info", SimSession{0, "ReadOnly", 1}).code, 0);
}

// Watches the SQL text itself and not just the outcome. Each value carries something that would be
// SQL if it were pasted into a command; since none of it may show up in prepared text, values must
// travel apart from the SQL.
void TestEngine::injectionNeverReachesSql()
{
    QList<QByteArray> prepared;
    // The hook sees the text of each SQL command as it is prepared. It is set after the engine was
    // opened, so the commands that create the tables are not collected.
    m_engine->store().setPrepareHook([&prepared](const QByteArray &sql) { prepared.append(sql); });

    // These are the values after the statement's own escapes are resolved: \' has become ' and \"
    // has become ". The statements below need the escaped spelling, while the stored cells must
    // equal these.
    const QString evil = QStringLiteral("x'); drop table Info; --");
    const QString evilName = QStringLiteral("robert\"; delete from T; --");
    QCOMPARE(exec("insert T set Name='x\\'); drop table Info; --', Domain=\"robert\\\"; delete from T; --\"").code, 0);
    SimResult r = exec("select Name, Domain from T where Name='x\\'); drop table Info; --'");
    QCOMPARE(r.code, 0);
    QCOMPARE(r.rows, (QList<QVariantList>{{evil, evilName}}));
    QCOMPARE(exec("update T set Description='1; drop table T' where Domain=\"robert\\\"; delete from T; --\"").code, 0);
    QCOMPARE(exec("delete from T where Name='x\\'); drop table Info; --'").code, 0);
    QCOMPARE(exec("select dummy from info").rows.size(), 1);

    // Without this check the loop would pass on an empty list and prove nothing, for example if
    // the hook had not been called.
    QVERIFY(!prepared.isEmpty());
    for (const QByteArray &sql : std::as_const(prepared)) {
        QVERIFY2(!sql.contains("drop"), sql.constData());
        QVERIFY2(!sql.contains("robert"), sql.constData());
        QVERIFY2(!sql.contains("x'"), sql.constData());
        QVERIFY2(!sql.contains("--"), sql.constData());
    }
}

void TestEngine::passwordForms_data()
{
    // The marker is what a select shows in place of the password: XXX, the kind of storage and a
    // colon, or nothing if no password is stored.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("marker");
    QTest::addColumn<QString>("plain"); // the password that must verify; empty: none stored

    const QString derived = SimPasswords::clientForm(QStringLiteral("Pa55 wört"), QByteArray::fromHex("0011223344556677"));
    QTest::newRow("derived key") << derived << "XXX.SHA:" << "Pa55 wört";
    QTest::newRow("plain form") << "NUL:Pa55 wört" << "XXX.SHA:" << "Pa55 wört";
    QTest::newRow("sha form") << "NUL.SHA:Pa55 wört" << "XXX.SHA:" << "Pa55 wört";
    QTest::newRow("de3 form") << "NUL.DE3:Pa55 wört" << "XXX.DE3:" << "Pa55 wört";
    // An empty password is still a password: it has a marker and verifies. The next two rows pass
    // a null QString instead, which means that nothing is stored, and passwordForms() tells the
    // two apart with isNull().
    QTest::newRow("new empty password") << "NUL.SHA:" << "XXX.SHA:" << "";
    QTest::newRow("no password") << "" << "" << QString();
    // XXX with a kind asks to keep the stored password. On an insert there is none to keep, so the
    // row ends up without a password and is not an error.
    QTest::newRow("keep, nothing stored") << "XXX.SHA:" << "" << QString();
}

void TestEngine::passwordForms()
{
    QFETCH(QString, stored);
    QFETCH(QString, marker);
    QFETCH(QString, plain);

    QCOMPARE(exec(QStringLiteral("insert User set Name='u', Domain='d', Password='%1'").arg(stored)).code, 0);
    const SimResult r = exec("select Password from User where Name='u'");
    QCOMPARE(r.rows, (QList<QVariantList>{{marker}}));
    const QMap<QString, QString> key{{"Name", "u"}, {"Domain", "d"}};
    if (!plain.isNull()) {
        QVERIFY(m_engine->verifyPassword("User", key, "Password", plain));
        // Checks a near miss as well, because a verification that accepted anything would satisfy
        // the line above.
        QVERIFY(!m_engine->verifyPassword("User", key, "Password", plain + "x"));
    } else {
        // A row without a password must refuse the empty one too. Otherwise an account with no
        // password set could be entered with a blank field.
        QVERIFY(!m_engine->verifyPassword("User", key, "Password", ""));
    }
    // The marker written back as a condition finds the row.
    QCOMPARE(exec(QStringLiteral("select count() from User where Password='%1'").arg(marker)).rows.at(0).at(0),
             QVariant(qint64(1)));
}

// Follows one row through keeping, replacing and clearing. A client that shows the marker and
// writes it back must not change the password by doing so.
void TestEngine::keepStoredPassword()
{
    const QMap<QString, QString> key{{"Name", "u"}, {"Domain", "d"}};
    QCOMPARE(exec("insert User set Name='u', Domain='d', Password='NUL.SHA:old secret'").code, 0);
    // The row was stored as SHA and is now sent the DE3 marker. The marker shown changes to DE3
    // and the old password still verifies, so only the kind is altered; other columns in the same
    // update are written normally.
    QCOMPARE(exec("update User set Password='XXX.DE3:', Quota='5' where Name='u' and Domain='d'").code, 0);
    QCOMPARE(exec("select Password, Quota from User").rows, (QList<QVariantList>{{QString("XXX.DE3:"), qint64(5)}}));
    QVERIFY(m_engine->verifyPassword("User", key, "Password", "old secret"));
    QCOMPARE(exec("update User set Password='XXX.SHA:' where Name='u'").code, 0);
    QVERIFY(m_engine->verifyPassword("User", key, "Password", "old secret"));
    QCOMPARE(exec("select Password from User").rows, (QList<QVariantList>{{QString("XXX.SHA:")}}));
    QCOMPARE(exec("update User set Password='NUL.DE3:new' where Name='u'").code, 0);
    QVERIFY(m_engine->verifyPassword("User", key, "Password", "new"));
    QVERIFY(!m_engine->verifyPassword("User", key, "Password", "old secret"));
    // An empty value clears the password, in contrast to the bare marker, which keeps it. The
    // marker then reads back empty.
    QCOMPARE(exec("update User set Password=''").code, 0);
    QCOMPARE(exec("select Password from User").rows, (QList<QVariantList>{{QString()}}));
    QCOMPARE(exec("update User set Password='FOO:x'").code, 206);
}

// Sends one distinctive password in accepted and refused statements, then searches both the
// database file and the log for it. The refused ones matter because an error message could easily
// quote the statement it complains about.
void TestEngine::passwordNeverStoredOrLogged()
{
    const QByteArray secret = "Zq7-unique-test-secret";
    QCOMPARE(exec("insert User set Name='a', Password='NUL:" + secret + "'").code, 0);
    QCOMPARE(exec("insert User set Name='b', Password='NUL.DE3:" + secret + "'").code, 0);
    QCOMPARE(exec("update User set Password='NUL.SHA:" + secret + "' where Name='a'").code, 0);
    QCOMPARE(exec("select LogList('a', '" + secret + "')").code, 302);
    QCOMPARE(exec("insert User set Name='c', Password='" + secret + "'").code, 206);
    const QString path = m_engine->databasePath();
    // The engine is closed before its file is read, so the search covers what it leaves on disk.
    // The path has to be fetched first, while the engine still exists.
    m_engine.reset();

    QFile db(path);
    QVERIFY(db.open(QIODevice::ReadOnly));
    QVERIFY(!db.readAll().contains(secret));
    // No read or write permission for group or others may be set on the database file.
    QCOMPARE(QFile(path).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
             QFile::Permissions());
    QVERIFY(!m_log.isEmpty());
    for (const QString &line : std::as_const(m_log))
        QVERIFY2(!line.contains(QString::fromLatin1(secret)), qPrintable(line));
    // The positive side of the log check: the line names session, user, command and table, and
    // stops before the values.
    QVERIFY(m_log.contains("session 7 user Admin insert User"));
}

void TestEngine::defaultsAndKeys()
{
    QCOMPARE(exec("insert User set Name='a', Domain='d'").code, 0);
    QCOMPARE(exec("select Name, Password, Quota, FAX:FaxDevices from User").rows,
             (QList<QVariantList>{{QString("a"), QString(), qint64(100), QString()}}));

    // A key change by update; then a duplicate after a key change.
    QCOMPARE(exec("insert User set Name='b', Domain='d'").code, 0);
    QCOMPARE(exec("update User set Name='c' where Name='a' and Domain='d'").code, 0);
    // Changing the key updates the row in place: "c" still comes ahead of "b", as "a" did when it
    // was inserted first.
    QCOMPARE(exec("select Name from User").rows, (QList<QVariantList>{{QString("c")}, {QString("b")}}));
    // The new key (b, d) already belongs to another row, so the update gets the same 203 as an
    // insert. The insert two lines below passes because Domain differs, which shows that the key
    // is the pair.
    QCOMPARE(exec("update User set Name='b' where Name='c' and Domain='d'").code, 203);
    QCOMPARE(exec("insert User set Name='b', Domain='d'").code, 203);
    QCOMPARE(exec("insert User set Name='b', Domain='other'").code, 0);

    // A delete whose condition names every column removes only that row.
    QCOMPARE(exec("insert T set Name='n', Domain='d', Description='one'").code, 0);
    QCOMPARE(exec("insert T set Name='n', Domain='e', Description='one'").code, 0);
    QCOMPARE(exec("delete from T where Name='n' and Domain='e' and Description='one'").affected, 1);
    QCOMPARE(exec("select Domain from T").rows, (QList<QVariantList>{{QString("d")}}));
}

void TestEngine::writesWithoutWhere_data()
{
    QTest::addColumn<int>("rows");
    QTest::newRow("one row") << 1;
    QTest::newRow("three rows") << 3;
}

void TestEngine::writesWithoutWhere()
{
    QFETCH(int, rows);
    // Removes the initial row of Misc, which would otherwise raise the number of affected rows by
    // one.
    QCOMPARE(exec("delete from Misc").code, 0);
    for (int i = 0; i < rows; ++i)
        QCOMPARE(exec(QStringLiteral("insert Misc set X='%1', Y='%1'").arg(i)).code, 0);
    SimResult r = exec("update Misc set X='1'");
    QCOMPARE(r.code, 0);
    // The count covers rows that matched, not rows whose value changed. With three rows X is '0',
    // '1' and '2', so one already holds '1' and is still counted.
    QCOMPARE(r.affected, rows);
    QCOMPARE(exec("select count() from Misc where X='1'").rows.at(0).at(0), QVariant(qint64(rows)));
    r = exec("delete from Misc");
    QCOMPARE(r.code, 0);
    QCOMPARE(r.affected, rows);
    QCOMPARE(exec("select count() from Misc").rows.at(0).at(0), QVariant(qint64(0)));
}

// Key values are compared without regard to case, both for duplicates and in conditions, yet the
// stored spelling is what a select returns: "Admin", though 'ADMIN' was asked for.
void TestEngine::caseInsensitiveKeys()
{
    QCOMPARE(exec("insert User set Name='Admin', Domain='Example.com'").code, 0);
    QCOMPARE(exec("insert User set Name='admin', Domain='example.COM'").code, 203);
    QCOMPARE(exec("select name from user where NAME='ADMIN' and domain=example.com").rows,
             (QList<QVariantList>{{QString("Admin")}}));
    QCOMPARE(exec("DELETE FROM USER WHERE Name='aDMIN'").affected, 1);
}

// Statements with a "controls" part, and the command letter each must answer with. The options
// have to be accepted on every kind of statement, including ones the engine doesn't know.
void TestEngine::directoryForms_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<char>("cmd");
    QTest::newRow("set") << "update User where Name='u' and Domain='d' controls LdapActiveSet=1" << 'u';
    QTest::newRow("reset") << "update User where Name='u' and Domain='d' controls LdapActiveReSet=1" << 'u';
    QTest::newRow("provider on update") << "update User set Quota='7' where Name='u' and Domain='d' controls ProviderID=3" << 'u';
    QTest::newRow("provider on insert") << "insert User set Name='v', Domain='d' controls ProviderID=0" << 'i';
    // Each data row starts from a new database, so no "v" exists here. The delete matches nothing
    // and still succeeds.
    QTest::newRow("provider on delete") << "delete from User where Name='v' controls ProviderID=0" << 'd';
    QTest::newRow("inactive list") << "select Name, Domain from User where Domain=\"d\" controls LDAPListInactive = 1" << 's';
    QTest::newRow("unknown option") << "select Name from User controls Whatever='x', Other=2" << 's';
}

void TestEngine::directoryForms()
{
    QFETCH(QString, statement);
    QFETCH(char, cmd);
    QCOMPARE(exec("insert User set Name='u', Domain='d', Quota='1'").code, 0);
    const SimResult r = exec(statement);
    QCOMPARE(r.code, 0);
    QCOMPARE(r.cmd, cmd);
    // A directory set or reset changes nothing.
    if (statement.contains("LdapActive"))
        QCOMPARE(exec("select Name, Quota from User").rows, (QList<QVariantList>{{QString("u"), qint64(1)}}));
    // Unknown names are logged, never their values.
    if (statement.contains("Whatever")) {
        QVERIFY(m_log.contains("session 7 user Admin unknown control Whatever"));
        for (const QString &line : std::as_const(m_log))
            QVERIFY(!line.contains("'x'"));
    }
}

// What the console asks at start-up, in any letter case.
void TestEngine::startUpFacts_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QList<int>>("types");
    QTest::addColumn<int>("rows");
    QTest::newRow("capabilities") << "select GetCapabilities()" << QStringList{"Capability"}
                                  << QList<int>{TinyDBString} << 0;
    // The column is expected as "Capability" although the statement is in lower case: replies use
    // the declared spelling, not the client's.
    QTest::newRow("capabilities, lower case") << "select getcapabilities()" << QStringList{"Capability"}
                                              << QList<int>{TinyDBString} << 0;
    QTest::newRow("information") << "select Version, OsCode from Info" << QStringList{"Version", "OsCode"}
                                 << QList<int>{TinyDBString, TinyDBInt} << 1;
    QTest::newRow("information, lower case") << "select version, oscode from info"
                                             << QStringList{"Version", "OsCode"}
                                             << QList<int>{TinyDBString, TinyDBInt} << 1;
    QTest::newRow("keep-alive") << "select dummy from info" << QStringList{"dummy"} << QList<int>{TinyDBInt} << 1;
    QTest::newRow("highlighting probe") << "select Id from LogHighlighting" << QStringList{"Id"}
                                        << QList<int>{TinyDBString} << 0;
    QTest::newRow("probe, lower case") << "select id from loghighlighting" << QStringList{"Id"}
                                       << QList<int>{TinyDBString} << 0;
    QTest::newRow("cluster") << "select ShowClusterStatus()"
                             << QStringList{"Address", "Role", "Priority", "OpenedFolders"}
                             << QList<int>{TinyDBString, TinyDBInt, TinyDBInt, TinyDBInt} << 0;
    QTest::newRow("cluster, upper case") << "SELECT SHOWCLUSTERSTATUS()"
                                         << QStringList{"Address", "Role", "Priority", "OpenedFolders"}
                                         << QList<int>{TinyDBString, TinyDBInt, TinyDBInt, TinyDBInt} << 0;
    // The three names are the engine's own, as nothing in this test sets others. Capabilities and
    // cluster status above have no rows, since those facts stay empty until they are set or sample
    // data is filled in.
    QTest::newRow("logs") << "select LogList()" << QStringList{"Name"} << QList<int>{TinyDBString} << 3;
}

void TestEngine::startUpFacts()
{
    QFETCH(QString, statement);
    QFETCH(QStringList, columns);
    QFETCH(QList<int>, types);
    QFETCH(int, rows);
    // A read-only login may ask all of it.
    const SimResult r = exec(statement, readOnly);
    QCOMPARE(r.code, 0);
    QCOMPARE(r.cmd, 's');
    QStringList names;
    QList<int> got;
    for (const SimResult::Column &c : r.columns) {
        names << c.name;
        got << c.type;
    }
    QCOMPARE(names, columns);
    QCOMPARE(got, types);
    QCOMPARE(r.rows.size(), rows);
}

// fillSampleData() may be called repeatedly, and each call fills just the facts that are empty at
// that moment. That is why clearing the capabilities and calling it again brings the sample value,
// while the first call left "OTHER" alone.
void TestEngine::factsOfSampleData()
{
    m_engine->setCapabilities({QStringLiteral("OTHER")});
    QVERIFY(m_engine->fillSampleData());
    // Facts set already stay; empty ones get the samples.
    QCOMPARE(column(exec("select GetCapabilities()"), 0), (QVariantList{QString("OTHER")}));
    const SimResult cluster = exec("select ShowClusterStatus()");
    QCOMPARE(cluster.rows.size(), 3);
    QCOMPARE(cluster.rows.first(), (QVariantList{QString("192.0.2.10"), qint64(2), qint64(0), qint64(42)}));
    m_engine->setCapabilities({});
    QVERIFY(m_engine->fillSampleData());
    QCOMPARE(column(exec("select GetCapabilities()"), 0), (QVariantList{QString("FAX-SERVER")}));
    QCOMPARE(exec("select OsCode from Info").rows, (QList<QVariantList>{{qint64(131072)}}));
}

void TestEngine::removedTableAndFunction()
{
    // Table names match in any case here too. The second removal returns false, so the result
    // tells whether there was something to remove. The same goes for the procedure below.
    QVERIFY(m_engine->removeTable(QStringLiteral("loghighlighting")));
    QCOMPARE(exec("select Id from LogHighlighting").code, int(TinyDBErrTableNotFound));
    QVERIFY(!m_engine->removeTable(QStringLiteral("LogHighlighting")));
    QVERIFY(m_engine->removeProcedure(QStringLiteral("ShowClusterStatus")));
    QCOMPARE(exec("select ShowClusterStatus()").code, int(TinyDBErrFunctionNotFound));
    QVERIFY(!m_engine->removeProcedure(QStringLiteral("ShowClusterStatus")));
    // The other functions stay.
    QCOMPARE(exec("select GetCapabilities()").code, 0);

    // Info: emptied, refilled, changed.
    QVERIFY(m_engine->clearTable(QStringLiteral("Info")));
    QVERIFY(exec("select Version, OsCode from Info").rows.isEmpty());
    // clearTable() leaves the table in place without rows; resetTable() brings its row back. The
    // order counts, because updateRows() needs a row to work on.
    QVERIFY(m_engine->resetTable(QStringLiteral("Info")));
    // No condition is given, so the change applies to all rows. Values are passed as text and
    // converted to the column's type: "65536" is read back as a number.
    QVERIFY(m_engine->updateRows(QStringLiteral("Info"), {{QStringLiteral("Version"), QStringLiteral("6.2.0")},
                                                          {QStringLiteral("OsCode"), QStringLiteral("65536")}}));
    QCOMPARE(exec("select Version, OsCode from Info").rows,
             (QList<QVariantList>{{QString("6.2.0"), qint64(65536)}}));
    // Unknown columns and tables are reported by a false result, as these functions have no reply
    // code.
    QVERIFY(!m_engine->updateRows(QStringLiteral("Info"), {{QStringLiteral("Nope"), QStringLiteral("1")}}));
    QVERIFY(!m_engine->clearTable(QStringLiteral("Missing")));
}

// Info is treated differently from the other tables on a restart. The changed values are replaced
// by the engine's own, whereas persistenceAndSampleData() expects a changed row of Misc to stay.
void TestEngine::infoDescribesAdminsimAtEveryStart()
{
    QCOMPARE(exec("update Info set Version='9.9.9', OsCode=4").code, 0);
    openEngine();
    QCOMPARE(exec("select Version, OsCode from Info").rows,
             (QList<QVariantList>{{QString("6.1.1"), qint64(131072)}}));
}

void TestEngine::countColumn()
{
    // The comparison goes through QByteArray so that it looks at the characters; two const char
    // pointers would be compared as addresses. "a" and "b" get Domain 'x' and "c" gets 'y', hence
    // the count of 2 below, asked for with a capital X.
    for (const char *name : {"a", "b", "c"})
        QCOMPARE(exec(QStringLiteral("insert T set Name='%1', Domain='%2'").arg(name, name == QByteArray("c") ? "y" : "x")).code, 0);
    SimResult r = exec("select count() from T where Domain='X'");
    QCOMPARE(r.code, 0);
    QCOMPARE(r.columns.size(), 1);
    QCOMPARE(r.columns.at(0).name, QStringLiteral("count"));
    QCOMPARE(r.columns.at(0).type, int(TinyDBInt));
    QCOMPARE(r.rows, (QList<QVariantList>{{qint64(2)}}));
    QCOMPARE(exec("select count() from T where Nope='1'").code, 202);
    QCOMPARE(exec("select $RowSource, FAX:FaxDevices from User").code, 0);
}

void TestEngine::dashedTableNames()
{
    SimTable dashed;
    dashed.name = QStringLiteral("Spam-Rules");
    dashed.columns = {col("Rule-Name", TinyDBString, true), col("Hits", TinyDBInt)};
    // The engine is already open at this point, so a table added late has to be usable at once,
    // without a restart.
    QVERIFY(m_engine->addTable(dashed));
    QCOMPARE(exec("insert Spam-Rules set Rule-Name='no-reply', Hits=3").code, 0);
    QCOMPARE(exec("select Rule-Name, Hits from spam-rules where Rule-Name='no-reply'").rows,
             (QList<QVariantList>{{QString("no-reply"), qint64(3)}}));
    QCOMPARE(exec("select count() from Spam-Rules").rows, (QList<QVariantList>{{qint64(1)}}));
    QCOMPARE(exec("delete from Spam-Rules where Rule-Name='no-reply'").affected, 1);
    // The dash is part of the name. Reading it as the end of a word would make this find a table,
    // or make the statements above fail.
    QCOMPARE(exec("select Hits from Spam").code, 201);

    // A name never starts with a dash.
    SimTable leading;
    leading.name = QStringLiteral("-Rules");
    leading.columns = {col("A", TinyDBString)};
    QVERIFY(!m_engine->addTable(leading));
    QVERIFY(!SimCatalogue::isValidName(QStringLiteral("-x")));
    QVERIFY(SimCatalogue::isValidName(QStringLiteral("x-")));
}

// Separates three kinds of content across a restart: initial rows, sample rows and what an
// administrator changed. Changed content wins over the first two.
void TestEngine::persistenceAndSampleData()
{
    QCOMPARE(exec("update Misc set X='changed'").code, 0);
    QVERIFY(m_engine->fillSampleData());
    QCOMPARE(exec("select Name from User").rows, (QList<QVariantList>{{QString("demo")}}));
    QCOMPARE(exec("delete from User").code, 0);
    QCOMPARE(exec("insert User set Name='mine'").code, 0);

    // A restart keeps the administrator's changes: no initial rows for a
    // table that has rows, no sample rows for a table that is not empty.
    openEngine();
    QVERIFY(m_engine->fillSampleData());
    QCOMPARE(exec("select X from Misc").rows, (QList<QVariantList>{{QString("changed")}}));
    QCOMPARE(exec("select Name from User").rows, (QList<QVariantList>{{QString("mine")}}));
    // Info is written afresh at each start, which must replace the row and not add a second one.
    QCOMPARE(exec("select count() from Info").rows.at(0).at(0), QVariant(qint64(1)));
}



// Every statement a client may send, on each of adminsim's own tables: the
// rows stay as they were, and the answer does not even tell whether a
// column exists.
void TestEngine::serverOnlyTablesRefuseClients_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("statement");
    // Each table comes with one of its real columns, so that a refusal can't be put down to an
    // unknown name. Three tables and eleven statements give 33 data rows.
    const QList<std::pair<const char *, const char *>> tables{
        {"FolderAcl", "Acl"}, {"LdapTestDirectory", "BindSecret"}, {"WebmailLogoStore", "Logo"}};
    const QList<std::pair<const char *, const char *>> statements{
        {"select all", "select * from %1"},
        {"select column", "select %2 from %1"},
        {"select count", "select count() from %1"},
        {"select where", "select count() from %1 where %2='x'"},
        {"insert", "insert %1 set %2='planted'"},
        {"update", "update %1 set %2='overwritten'"},
        {"update where", "update %1 set %2='overwritten' where %2='x'"},
        {"update unknown column", "update %1 set NoSuchColumn='x'"},
        {"delete all", "delete from %1"},
        {"delete where", "delete from %1 where %2='x'"},
        {"delete unknown column", "delete from %1 where NoSuchColumn='x'"}};
    for (const auto &[table, column] : tables) {
        for (const auto &[name, text] : statements) {
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(table), QLatin1String(name))))
                << QString::fromLatin1(table)
                << QString::fromLatin1(text).arg(QLatin1String(table), QLatin1String(column));
        }
    }
}

void TestEngine::serverOnlyTablesRefuseClients()
{
    QFETCH(QString, table);
    QFETCH(QString, statement);
    QVERIFY(m_engine->fillSampleData());
    // Reads through the engine's direct function, since a client select is exactly what is
    // refused. The check for rows below matters: on an empty table, a delete that wrongly went
    // through would not be noticed.
    const SimResult before = m_engine->rows(table);
    QVERIFY(before.ok());
    QVERIFY(!before.rows.isEmpty());
    const SimResult r = exec(statement);
    QCOMPARE(r.code, int(TinyDBErrIllegal));
    QVERIFY(r.rows.isEmpty());
    QCOMPARE(m_engine->rows(table).rows, before.rows);
}

// The counterpart to the refusals: the same tables must remain reachable through the procedures
// made for them and through the engine's direct functions.
void TestEngine::serverOnlyTablesServeProceduresAndFixture()
{
    QVERIFY(m_engine->fillSampleData());
    // The folder procedures keep the rights.
    QCOMPARE(exec("select FolderSetAcl(\"#public\", \"bob@example.com\", \"lr\", \"0\")").code, 0);
    const SimResult acl = exec("select FolderGetAcl(\"#public\")");
    QCOMPARE(acl.code, 0);
    QVERIFY(acl.rows.contains(QVariantList{QString("bob@example.com"), QString("lr")}));
    // The logo procedures keep the logos.
    const QString gif = QStringLiteral("47494638396101000100800000ffffff00000021f90401000000002c00000000010001000002024401003b");
    QCOMPARE(exec(QStringLiteral("select WebmailLogoSet(\"%1\", \"Example.org\")").arg(gif)).code, 0);
    // The logo was stored for "Example.org" and is asked for in lower case, so the domain is
    // matched without regard to case.
    const SimResult logo = exec("select WebmailLogoGet(\"example.org\")");
    QCOMPARE(logo.code, 0);
    QCOMPARE(logo.rows.value(0).value(1).toByteArray().toHex(), gif.toLatin1());
    QCOMPARE(exec("select WebmailLogoDefault(\"example.org\")").code, 0);
    // Going back to the default leaves no stored logo for the domain. value() gives an empty cell
    // if the row or column does not exist, so the check holds for a reply without rows as well as
    // for an empty logo.
    QVERIFY(exec("select WebmailLogoGet(\"example.org\")").rows.value(0).value(1).toByteArray().isEmpty());
    // The fixture's direct writes and reads reach every server-only table.
    QVERIFY(m_engine->insertRow(QStringLiteral("LdapTestDirectory"),
                                {{"Host", "ldap.example.net"}, {"BindUser", "reader"}, {"Kind", "ads"}}));
    QVERIFY(m_engine->updateRows(QStringLiteral("FolderAcl"), {{"Acl", "l"}}));
    qint64 removed = 0;
    // The condition picks the row whose Domain is empty. The count is returned through the last
    // argument, so the test can tell one removed row from none.
    QVERIFY(m_engine->removeRows(QStringLiteral("WebmailLogoStore"), {{"Domain", ""}}, &removed));
    QCOMPARE(removed, 1);
    const SimResult directory = m_engine->rows(QStringLiteral("LdapTestDirectory"));
    QVERIFY(std::any_of(directory.rows.cbegin(), directory.rows.cend(),
                        [](const QVariantList &row) { return row.value(0) == QString("ldap.example.net"); }));
    for (const QVariantList &row : m_engine->rows(QStringLiteral("FolderAcl")).rows)
        QCOMPARE(row.value(2).toString(), QStringLiteral("l"));
}

// A data folder made by an earlier stand-in whose table "Line" had the key
// "Name", the columns "Device", "Speed" (a number) and "Legacy": the current
// catalogue's table is what the data folder holds from the next start on.
// Columns are given as names, "*" marking the key and "#" a number.
void TestEngine::earlierFileFollowsTheCatalogue_data()
{
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QStringList>("inserts"); // each must succeed
    QTest::addColumn<QString>("duplicate");   // must answer 203; empty: none
    QTest::addColumn<QStringList>("rows");    // "Device|Speed" of every row, in order
    QTest::addColumn<bool>("noted");          // a line of the log tells the change

    // The duplicate differs from the stored 'modem' only in case. The new row leaves out Speed, a
    // number, and so shows 0.
    QTest::newRow("same columns and key")
        << QStringList{"Name*", "Device", "Speed#", "Legacy"} << QStringList{"insert Line set Name='dsl', Device='ttyS2'"}
        << "insert Line set Name='MODEM', Device='x'" << QStringList{"ttyS0|56", "ttyS1|64", "ttyS2|0"} << false;
    // Gaining a column loses nothing and is not logged. The changes of key, type or dropped
    // columns further down must each leave a line.
    QTest::newRow("gained a column")
        << QStringList{"Name*", "Device", "Speed#", "Legacy", "Port#"}
        << QStringList{"insert Line set Name='dsl', Device='ttyS2', Port=7"} << "insert Line set Name='modem'"
        << QStringList{"ttyS0|56", "ttyS1|64", "ttyS2|0"} << false;
    // Both inserts use the name 'isdn', which an earlier row also has. They pass only if Name has
    // really stopped being a key, and the duplicate fails only if Device has become one.
    QTest::newRow("key moved to another column")
        << QStringList{"Name", "Device*", "Speed#", "Legacy"}
        << QStringList{"insert Line set Name='isdn', Device='ttyS2', Speed=1",
                       "insert Line set Name='isdn', Device='ttyS3', Speed=2"}
        << "insert Line set Name='other', Device='TTYS0'" << QStringList{"ttyS0|56", "ttyS1|64", "ttyS2|1", "ttyS3|2"}
        << true;
    QTest::newRow("key column dropped")
        << QStringList{"Device*", "Speed#", "Legacy"}
        << QStringList{"insert Line set Device='ttyS2'", "insert Line set Device='ttyS3'"}
        << "insert Line set Device='ttyS1'" << QStringList{"ttyS0|56", "ttyS1|64", "ttyS2|0", "ttyS3|0"} << true;
    QTest::newRow("column dropped, key kept")
        << QStringList{"Name*", "Device", "Speed#"} << QStringList{"insert Line set Name='dsl', Device='ttyS2'"}
        << "insert Line set Name='modem'" << QStringList{"ttyS0|56", "ttyS1|64", "ttyS2|0"} << true;
    // Speed turns from a number into text. The stored 56 and 64 must be carried over as texts, and
    // 'fast' is accepted afterwards.
    QTest::newRow("column changed its type")
        << QStringList{"Name*", "Device", "Speed", "Legacy"}
        << QStringList{"insert Line set Name='dsl', Device='ttyS2', Speed='fast'"} << "insert Line set Name='Isdn'"
        << QStringList{"ttyS0|56", "ttyS1|64", "ttyS2|fast"} << true;
    QTest::newRow("no key any more")
        << QStringList{"Name", "Device", "Speed#", "Legacy"} << QStringList{"insert Line set Name='modem', Device='ttyS2'"}
        << QString() << QStringList{"ttyS0|56", "ttyS1|64", "ttyS2|0"} << true;
    // Both earlier rows have the same "Legacy": the first one stays.
    QTest::newRow("new key repeated by earlier rows")
        << QStringList{"Name", "Device", "Speed#", "Legacy*"}
        << QStringList{"insert Line set Legacy='new', Device='ttyS2'"} << "insert Line set Legacy='OLD'"
        << QStringList{"ttyS0|56", "ttyS2|0"} << true;
}

// Builds a folder with one engine, closes it, then opens it with a table of the same name but
// other columns. Inserts and a duplicate show that the new key is in force, the list of rows shows
// that the data was carried over, and a second start shows that the change is made once.
void TestEngine::earlierFileFollowsTheCatalogue()
{
    QFETCH(QStringList, columns);
    QFETCH(QStringList, inserts);
    QFETCH(QString, duplicate);
    QFETCH(QStringList, rows);
    QFETCH(bool, noted);
    m_engine.reset();
    // A folder of its own, so that the database init() created in the parent folder plays no part.
    const QString folder = m_dir->filePath(QStringLiteral("earlier"));
    QVERIFY(QDir().mkpath(folder));
    QString error;
    {
        // The inner block ends this engine's life before the next one opens the folder. It has no
        // log sink, so nothing it does can appear in m_log.
        SimEngine earlier;
        SimTable line;
        line.name = QStringLiteral("Line");
        line.columns = {col("Name", TinyDBString, true), col("Device", TinyDBString), col("Speed", TinyDBInt),
                        col("Legacy", TinyDBString)};
        QVERIFY(earlier.addTable(line));
        QVERIFY2(earlier.open(folder, &error), qPrintable(error));
        for (const char *text : {"insert Line set Name='modem', Device='ttyS0', Speed=56, Legacy='old'",
                                 "insert Line set Name='isdn', Device='ttyS1', Speed=64, Legacy='old'"})
            QCOMPARE(earlier.execute(admin, text).code, 0);
    }
    SimTable line;
    line.name = QStringLiteral("Line");
    // Taken by value because the marker is cut off the copy. "Name*" becomes a key column "Name"
    // and "Speed#" a number column "Speed"; a plain name is an ordinary text column.
    for (QString c : std::as_const(columns)) {
        const bool key = c.endsWith(QLatin1Char('*'));
        const bool number = c.endsWith(QLatin1Char('#'));
        if (key || number)
            c.chop(1);
        line.columns << col(qPrintable(c), number ? TinyDBInt : TinyDBString, key);
    }
    // Used for both starts, so they differ only in what the folder holds. The table is added
    // before opening, because it is on opening that the stored one is compared with it.
    const auto start = [&] {
        m_engine = std::make_unique<SimEngine>();
        m_engine->setLogSink([this](const QString &text) { m_log.append(text); });
        return m_engine->addTable(line) && m_engine->open(folder, &error);
    };
    // Looks for the words "table Line". The lines for the inserts below read like "insert Line"
    // and so don't count as a report of the change.
    const auto logged = [this] {
        return std::any_of(m_log.cbegin(), m_log.cend(),
                           [](const QString &text) { return text.contains(QLatin1String("table Line")); });
    };
    QVERIFY2(start(), qPrintable(error));
    for (const QString &text : std::as_const(inserts))
        QCOMPARE(exec(text).code, 0);
    if (!duplicate.isEmpty())
        QCOMPARE(exec(duplicate).code, int(TinyDBErrDuplicateKey));
    const SimResult stored = exec("select Device, Speed from Line");
    QCOMPARE(stored.code, 0);
    QStringList seen;
    for (const QVariantList &row : stored.rows)
        seen << row.value(0).toString() + QLatin1Char('|') + row.value(1).toString();
    // Order is part of the check: carried-over rows keep their sequence and new ones follow. Where
    // a new key is repeated, "ttyS1|64" has to be gone, since the row before it holds the same
    // key.
    QCOMPARE(seen, rows);
    QCOMPARE(logged(), noted);

    // The next start finds the table in line and changes nothing.
    m_engine.reset();
    // The first start may have logged the change, so the list is emptied to leave only what the
    // second start reports.
    m_log.clear();
    QVERIFY2(start(), qPrintable(error));
    QCOMPARE(exec("select count() from Line").rows.value(0).value(0).toLongLong(), qint64(rows.size()));
    QVERIFY(!logged());
}

VARDO_TEST_MAIN(TestEngine)
} // namespace tst_engine
#include "tst_engine.moc"
