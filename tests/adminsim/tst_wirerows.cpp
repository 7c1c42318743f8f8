// Rows of a select written into their wire form as they are read: the
// bytes are those of the long way (the result's cells, converted and
// encoded one by one) for every stored form of every value type, across
// blocks and for cells larger than a block; a block's memory serves again.

#include "TestMain.h"

#include "SimEngine.h"
#include "SimReplyEncoder.h"
#include "SimRowBlocks.h"
#include "tinydb.h"
#include "tinydb_defs.h"

#include <QTemporaryDir>
#include <QtEndian>

#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <memory>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_wirerows {

namespace {

// Builds a catalogue column for the tables that init() declares. A column is outside the key
// unless the caller says otherwise.
SimColumnDef col(const char *name, int type, bool key = false)
{
    SimColumnDef c;
    c.name = QLatin1StringView(name);
    c.type = type;
    c.key = key;
    return c;
}

// Both ways of asking run under this one session: wire() copies its id, user and rights into the
// request, longWay() passes it whole to execute(). A difference between two replies therefore
// can't come from the rights.
const SimSession admin{7, QStringLiteral("Admin"), 3};

// Copies by length, not up to a terminator, because replies hold binary numbers and blobs and so
// contain NUL bytes.
QByteArray bytes(const std::string &s)
{
    return QByteArray(s.data(), qsizetype(s.size()));
}

// The value type of each test table "W<type>", its one column "V".
QString tableOf(int type)
{
    // The type's number is part of the table's name, so a data row finds its table from the type
    // alone: type 6 gives "W6". Tests that write such a name out depend on the numbers of the
    // types staying as they are.
    return QStringLiteral("W%1").arg(type);
}

} // namespace

// The tests that use the engine write rows with sql(), ask for them through wire() and longWay(),
// and compare the two replies byte for byte. No expected reply is spelled out by hand, so a
// deliberate change of the format needs no new expectations here, while a change to one of the two
// ways alone fails.
class TestWireRows : public QObject
{
    Q_OBJECT

private:
    // Holds the engine's database file. It is declared before the engine because members are
    // destroyed in reverse order, so the engine goes first.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SimEngine> m_engine;

    // Runs SQL on the engine's file through a connection of its own, so
    // that values go in with exactly the storage form the test names.
    void sql(const QByteArray &statement);
    // The select's reply as the wire layer gets it, and as the long way
    // makes it.
    QByteArray wire(const QString &statement);
    QByteArray longWay(const QString &statement);

private slots:
    void init();
    void cleanup();

    void storedFormsGoOutAsTheLongWay_data();
    void storedFormsGoOutAsTheLongWay();
    void rowsAcrossBlocks();
    void cellLargerThanABlock();
    void whereAndColumnsOfTheStatement();
    void encodedRowsFollowTheHead();
    void blocksAreReused();
};

// Qt Test calls this before each test function and again before each data row. Every stored form
// thus meets an empty table, and the fixed key 1 can't clash with the row of an earlier case.
void TestWireRows::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_engine = std::make_unique<SimEngine>();
    // An empty sink drops the engine's log lines, which keeps them out of the test's output.
    m_engine->setLogSink([](const QString &) {});
    // Counts through the type codes, so it relies on them being consecutive from TinyDBString to
    // TinyDBIdList.
    for (int type = TinyDBString; type <= TinyDBIdList; ++type) {
        SimTable t;
        t.name = tableOf(type);
        // The key is a column of its own, which leaves V free to hold NULL, blobs and broken text.
        t.columns = {col("K", TinyDBInt, true), col("V", type)};
        QVERIFY(m_engine->addTable(t));
    }
    // One column for each of the eight value types that the stored forms cover, so a single row
    // mixes cells of fixed and of varying length.
    SimTable wide;
    wide.name = QStringLiteral("Wide");
    wide.columns = {col("Name", TinyDBString, true), col("Count", TinyDBInt), col("Size", TinyDBInt64),
                    col("Address", TinyDBIpAddr), col("Password", TinyDBPwd), col("Id", TinyDBBinary),
                    col("Port", TinyDBPort), col("Groups", TinyDBIdList)};
    QVERIFY(m_engine->addTable(wide));
    QString error;
    // The tables are declared before the file is opened; sql() later counts on finding them in it.
    QVERIFY2(m_engine->open(m_dir->path(), &error), qPrintable(error));
}

void TestWireRows::cleanup()
{
    // The engine goes first, since it works on a file inside the directory that the next line
    // removes.
    m_engine.reset();
    m_dir.reset();
}

void TestWireRows::sql(const QByteArray &statement)
{
    // Opened without SQLITE_OPEN_CREATE, so a wrong path fails here instead of quietly making a
    // new, empty database.
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open_v2(m_engine->databasePath().toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr),
             SQLITE_OK);
    char *message = nullptr;
    const int rc = sqlite3_exec(db, statement.constData(), nullptr, nullptr, &message);
    // The message is copied, then freed, and the connection closed before the result is checked:
    // QVERIFY2 returns from the function on failure and would skip whatever came after it. On
    // success the message stays null, which sqlite3_free() accepts.
    const QByteArray why = message ? QByteArray(message) : QByteArray();
    sqlite3_free(message);
    sqlite3_close(db);
    QVERIFY2(rc == SQLITE_OK, why.constData());
}

// Goes in through handle() with a filled request, the entry at which a reply may come back with
// its rows already in wire form.
QByteArray TestWireRows::wire(const QString &statement)
{
    SimRequest request;
    request.session = admin.id;
    request.user = admin.user.toStdString();
    request.rights = admin.rights;
    request.fullSession = true;
    request.text = statement.toStdString();
    return bytes(SimReplyEncoder::encode(m_engine->handle(request)));
}

// The yardstick for wire(): execute() yields a result of cells, toReply() converts them and
// encode() writes them out. It has to stay apart from the direct writing of rows, or the
// comparisons would set that code against itself.
QByteArray TestWireRows::longWay(const QString &statement)
{
    return bytes(SimReplyEncoder::encode(SimEngine::toReply(m_engine->execute(admin, statement.toUtf8()))));
}

// The stored expression is pasted into the INSERT unquoted, so it decides the storage class
// itself, subject to the column's affinity. X'..' is a blob, and CAST(X'..' AS TEXT) makes text of
// exactly those bytes without checking that they are valid UTF-8, which a plain literal could not
// express as clearly.
void TestWireRows::storedFormsGoOutAsTheLongWay_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("stored"); // an SQL expression
    QTest::addColumn<int>("code");          // the reply's result code

    // Numbers beyond a type's width are chosen so that a cut shows: 4294967297 is 2^32 + 1 and
    // would leave 1, 65561 is 65536 + 25 and would leave 25. The text cases with eight letters in
    // front put the odd byte at index 8, just past a full eight-byte stretch. A NUL makes a string
    // or a list item illegal; in a password record it does so as the second byte but not as the
    // fourth.
    const struct
    {
        int type;
        const char *name;
        const char *stored;
        int code;
    } cases[] = {
        {TinyDBString, "text", "'abc'", 0},
        {TinyDBString, "empty text", "''", 0},
        {TinyDBString, "long ASCII", "'abcdefghijklmnopqrstuvwxyz0123456789'", 0},
        {TinyDBString, "two-byte letters", "'Grüße, Ærø'", 0},
        {TinyDBString, "four-byte character", "CAST(X'F09F9880' AS TEXT)", 0},
        {TinyDBString, "highest code point", "CAST(X'F48FBFBF' AS TEXT)", 0},
        {TinyDBString, "noncharacter", "CAST(X'61EFBFBE62' AS TEXT)", 0},
        {TinyDBString, "byte order mark in front", "CAST(X'EFBBBF616263' AS TEXT)", 0},
        {TinyDBString, "byte order mark inside", "CAST(X'61EFBBBF62' AS TEXT)", 0},
        {TinyDBString, "cut sequence", "CAST(X'6162C3' AS TEXT)", 0},
        {TinyDBString, "lone continuation byte", "CAST(X'80' AS TEXT)", 0},
        {TinyDBString, "overlong form", "CAST(X'C0AF' AS TEXT)", 0},
        {TinyDBString, "overlong three bytes", "CAST(X'E080AF' AS TEXT)", 0},
        {TinyDBString, "surrogate", "CAST(X'EDA080' AS TEXT)", 0},
        {TinyDBString, "beyond the highest code point", "CAST(X'F4908080' AS TEXT)", 0},
        {TinyDBString, "five-byte form", "CAST(X'F888808080' AS TEXT)", 0},
        {TinyDBString, "invalid after eight ASCII bytes", "CAST(X'616263646566676880' AS TEXT)", 0},
        {TinyDBString, "NUL inside", "CAST(X'610062' AS TEXT)", TinyDBErrIllegal},
        {TinyDBString, "NUL after eight ASCII bytes", "CAST(X'61626364656667680069' AS TEXT)", TinyDBErrIllegal},
        {TinyDBString, "integer", "42", 0},
        {TinyDBString, "real", "1.5", 0},
        {TinyDBString, "blob", "X'616263'", 0},
        {TinyDBString, "blob of invalid UTF-8", "X'61FF'", 0},
        {TinyDBPwd, "empty record", "''", 0},
        {TinyDBPwd, "short record", "'ab'", 0},
        {TinyDBPwd, "record", "'k$1$00ff$abcdef'", 0},
        {TinyDBPwd, "record of three", "'abc'", 0},
        {TinyDBPwd, "non-ASCII start", "'äbcdef'", 0},
        {TinyDBPwd, "non-ASCII after the start", "'abcäöü'", 0},
        {TinyDBPwd, "invalid after the start", "CAST(X'616263FF' AS TEXT)", 0},
        {TinyDBPwd, "short invalid record", "CAST(X'FF' AS TEXT)", 0},
        {TinyDBPwd, "NUL at the start", "CAST(X'61006263' AS TEXT)", TinyDBErrIllegal},
        {TinyDBPwd, "NUL after the start", "CAST(X'61626300' AS TEXT)", 0},
        {TinyDBPwd, "integer record", "12345", 0},
        {TinyDBInt, "number", "4000000000", 0},
        {TinyDBInt, "zero", "0", 0},
        {TinyDBInt, "null", "NULL", 0},
        {TinyDBInt, "negative", "-1", 0},
        {TinyDBInt, "beyond 32 bits", "4294967297", 0},
        {TinyDBInt, "text", "'abc'", 0},
        {TinyDBInt, "real", "2.75", 0},
        {TinyDBInt, "blob", "X'01'", 0},
        {TinyDBInt64, "number", "1234567890123", 0},
        {TinyDBInt64, "lowest", "-9223372036854775808", 0},
        {TinyDBInt64, "null", "NULL", 0},
        {TinyDBInt64, "text", "'12x'", 0},
        {TinyDBIpAddr, "address", "167772161", 0},
        {TinyDBIpAddr, "null", "NULL", 0},
        {TinyDBIpAddr, "beyond 32 bits", "4294967552", 0},
        {TinyDBIpAddr, "text", "'10.0.0.1'", 0},
        {TinyDBPort, "port", "25", 0},
        {TinyDBPort, "beyond 16 bits", "65561", 0},
        {TinyDBPort, "null", "NULL", 0},
        {TinyDBPort, "text", "'25'", 0},
        {TinyDBBinary, "bytes", "X'00FF10'", 0},
        {TinyDBBinary, "empty", "X''", 0},
        {TinyDBBinary, "text", "'abc'", 0},
        {TinyDBBinary, "integer", "7", 0},
        {TinyDBIdList, "empty list", "'[]'", 0},
        {TinyDBIdList, "items", "'[\"a\",\"bc\"]'", 0},
        {TinyDBIdList, "empty item", "'[\"\"]'", 0},
        {TinyDBIdList, "comma inside an item", "'[\"a,b\",\"c\"]'", 0},
        {TinyDBIdList, "escaped quote", "'[\"a\\\"b\"]'", 0},
        {TinyDBIdList, "escaped character", "'[\"a\\u0041\"]'", 0},
        {TinyDBIdList, "escaped NUL", "'[\"a\\u0000\"]'", TinyDBErrIllegal},
        {TinyDBIdList, "non-ASCII item", "'[\"grüne\"]'", 0},
        {TinyDBIdList, "spaces", "'[ \"a\" , \"b\" ]'", 0},
        {TinyDBIdList, "numbers", "'[1,2]'", 0},
        {TinyDBIdList, "unclosed", "'[\"a\"'", 0},
        {TinyDBIdList, "unclosed item", "'[\"a]'", 0},
        {TinyDBIdList, "trailing comma", "'[\"a\",]'", 0},
        {TinyDBIdList, "no list", "'a,b'", 0},
        {TinyDBIdList, "empty text", "''", 0},
        {TinyDBIdList, "blob", "X'5B5D'", 0},
    };
    // The type's description leads the row name, because names such as "null", "text" and "beyond
    // 32 bits" occur under several types.
    for (const auto &c : cases)
        QTest::addRow("%s %s", tinydb_type_desc(c.type), c.name) << c.type << QByteArray(c.stored) << c.code;
}

void TestWireRows::storedFormsGoOutAsTheLongWay()
{
    QFETCH(int, type);
    QFETCH(QByteArray, stored);
    QFETCH(int, code);
    const QByteArray table = tableOf(type).toLatin1();
    // The key can be a constant because init() has just made the table anew for this row.
    sql("INSERT INTO \"" + table + "\" (\"K\", \"V\") VALUES (1, " + stored + ")");
    const QString statement = QStringLiteral("select * from %1").arg(QString::fromLatin1(table));
    const QByteArray expected = longWay(statement);
    const QByteArray got = wire(statement);
    // Compared as spaced hex, so a failure shows readable bytes rather than raw binary.
    QCOMPARE(got.toHex(' '), expected.toHex(' '));
    // Checked before the result code is read at offset 8, so a reply shorter than the 16-byte head
    // fails the test instead of being read past its end.
    QVERIFY(got.size() >= 16);
    // Equal bytes would also come from two ways that are wrong alike. The big-endian code in bytes
    // 8 to 11 pins down which stored forms must be answered with an error.
    QCOMPARE(int(qFromBigEndian<quint32>(got.constData() + 8)), code);
}

// The rows vary in length so that block ends fall at different cells. Row r has a name of 9 + 400
// + r % 500 characters, so row 2999 has 908; the 1200 zeros from hex(zeroblob(600)) are enough for
// the longest cut of 899. Passwords are empty in one row of three, lists in one of four, and the
// blob runs from 0 to 39 bytes. The factor 1099511627776 is 2^40, which takes the sizes past 32
// bits from row 1 on.
void TestWireRows::rowsAcrossBlocks()
{
    // About 3 MB of rows: several blocks, each ending where a cell did
    // not fit any more.
    sql("INSERT INTO \"Wide\" WITH RECURSIVE n(r) AS (SELECT 0 UNION ALL SELECT r + 1 FROM n WHERE r < 2999) "
        "SELECT printf('user%05d', r) || substr(hex(zeroblob(600)), 1, 400 + r % 500), r * 7, r * 1099511627776, "
        "167772160 + r, CASE r % 3 WHEN 0 THEN '' ELSE 'k$' || r END, zeroblob(r % 40), r % 65536, "
        "CASE r % 4 WHEN 0 THEN '[]' ELSE '[\"g' || r || '\",\"staff\"]' END FROM n");
    const QByteArray expected = longWay(QStringLiteral("select * from Wide"));
    const QByteArray got = wire(QStringLiteral("select * from Wide"));
    // Guards the purpose of the test: with shorter rows or a larger block size the reply could fit
    // into a block or two and would prove nothing about crossing them.
    QVERIFY(got.size() > qsizetype(2 * SimRowBlocks::blockSize));
    // The sizes are compared first, as they print well. The contents follow through QVERIFY, which
    // doesn't try to print megabytes on a mismatch.
    QCOMPARE(got.size(), expected.size());
    QVERIFY(got == expected);

    // And the client reads it.
    tinydb_query_result r{};
    // The decoder takes the body alone, so the 16-byte head is cut off.
    const QByteArray body = got.mid(16);
    // The decoder gets the body in memory from malloc(), and this function doesn't free that
    // itself: the one release is tinydb_free_result() at the end.
    auto *copy = static_cast<unsigned char *>(std::malloc(size_t(body.size())));
    std::memcpy(copy, body.constData(), size_t(body.size()));
    QCOMPARE(tinydb_decode_reply(copy, size_t(body.size()), &r), 0);
    QCOMPARE(r.rows, 3000u);
    QCOMPARE(r.cols, 8u);
    // A buffer with room to spare, with its size passed in and out. It receives the raw bytes of
    // an integer here, despite its name.
    char name[16] = {};
    std::uint32_t size = sizeof name - 1;
    // Rows and columns count from zero: row 2999 is the last of 3000, and column 1 is Count.
    QCOMPARE(tinydb_read_result(&r, 2999, 1, name, &size), 0);
    std::uint32_t count = 0;
    // Copied out because a char array need not be aligned for a 32-bit read. Row 2999 holds 2999 *
    // 7 = 20993.
    std::memcpy(&count, name, 4);
    QCOMPARE(count, 2999u * 7);
    tinydb_free_result(&r);
}

void TestWireRows::cellLargerThanABlock()
{
    // A cell larger than a block gets one of its own size, between rows
    // in ordinary blocks.
    sql("INSERT INTO \"W6\" (\"K\", \"V\") VALUES (1, X'01'), (2, zeroblob(" + QByteArray::number(3 << 20)
        + ")), (3, X'0203')");
    // The 1500000 zero bytes give 3000000 hex digits, of which 2500000 are kept. The short rows on
    // either side show that writing goes on correctly before and after the large cell.
    sql("INSERT INTO \"W1\" (\"K\", \"V\") VALUES (1, 'a'), (2, substr(hex(zeroblob(1500000)), 1, 2500000)), (3, 'b')");
    for (const QString &statement : {QStringLiteral("select * from W6"), QStringLiteral("select * from W1")}) {
        const QByteArray expected = longWay(statement);
        const QByteArray got = wire(statement);
        // Makes sure that the large cells still exceed a block by far, should the block size be
        // raised.
        QVERIFY(got.size() > qsizetype(SimRowBlocks::blockSize * 2));
        QVERIFY2(got == expected, qPrintable(statement));
    }
}

void TestWireRows::whereAndColumnsOfTheStatement()
{
    sql("INSERT INTO \"Wide\" (\"Name\", \"Count\", \"Password\", \"Groups\") VALUES ('a', 1, 'k$x', '[\"g\"]'), "
        "('b', 2, '', '[]'), ('c', 2, 'xyz', '[\"h\",\"i\"]')");
    // The first statement names its columns in another order than the table has them and matches
    // two rows, 'b' and 'c'. The second matches one row, and the third none, which must still give
    // the same reply with its columns and no rows.
    for (const QString &statement :
         {QStringLiteral("select Groups, Name from Wide where Count='2'"),
          QStringLiteral("select Password from Wide where Name='a'"), QStringLiteral("select Name from Wide where Name='zz'")}) {
        const QByteArray expected = longWay(statement);
        QVERIFY2(wire(statement) == expected, qPrintable(statement));
    }
    // Errors stay what they were.
    QCOMPARE(wire(QStringLiteral("select Nope from Wide")), longWay(QStringLiteral("select Nope from Wide")));
    // An unknown table, after the unknown column above: both have to fail with the same reply on
    // either way.
    QCOMPARE(wire(QStringLiteral("select * from Nothing")), longWay(QStringLiteral("select * from Nothing")));
}

void TestWireRows::encodedRowsFollowTheHead()
{
    // A table reply with columns and no typed rows; its row is added below in encoded form.
    SimReply reply = SimReply::table({{TinyDBString, TinyDBColumnKey, "Name"}, {TinyDBInt, 0, "N"}}, {});
    std::string cells;
    QVERIFY(SimReplyEncoder::appendCell(cells, TinyDBString, std::string("ab")));
    QVERIFY(SimReplyEncoder::appendCell(cells, TinyDBInt, std::uint32_t(5)));
    // The two refused cells, one of the wrong type and one with a NUL inside, must leave the
    // buffer untouched. It is used below as the complete row, so stray bytes would show in the
    // comparisons. The length 3 is given because the literal would otherwise end at its NUL.
    QVERIFY(!SimReplyEncoder::appendCell(cells, TinyDBInt, std::string("x")));
    QVERIFY(!SimReplyEncoder::appendCell(cells, TinyDBString, std::string("a\0b", 3)));
    // Cut at byte 5 without regard to where a cell ends, since the pieces are simply sent one
    // after another.
    reply.encodedRows = {cells.substr(0, 5), cells.substr(5)};
    // The count has to be told separately: there are two pieces here, but one row.
    reply.encodedRowCount = 1;

    // The same bytes as the typed row gives.
    const SimReply typed = SimReply::table(reply.columns, {{std::string("ab"), std::uint32_t(5)}});
    const std::string whole = SimReplyEncoder::encode(typed);
    QCOMPARE(bytes(SimReplyEncoder::encode(reply)), bytes(whole));
    // The size worked out in advance must equal what encode() really writes.
    QCOMPARE(SimReplyEncoder::encodedSize(reply), whole.size());
    bool rowsFollow = false;
    const std::string head = SimReplyEncoder::encodeHead(reply, &rowsFollow);
    // A true flag means that the head leaves the rows out and the caller has to send the encoded
    // pieces after it, as the next line does by joining them.
    QVERIFY(rowsFollow);
    QCOMPARE(bytes(head + cells), bytes(whole));
    // With typed rows encodeHead() returns the entire reply. The flag is still true from the call
    // before, so the check after this shows that it is actively reset.
    QCOMPARE(bytes(SimReplyEncoder::encodeHead(typed, &rowsFollow)), bytes(whole));
    QVERIFY(!rowsFollow);

    // Encoded rows with typed ones, or without a table, cannot go out.
    SimReply mixed = reply;
    // The reply now has rows in both forms. It becomes an error reply, and the flag must be false
    // so that no caller sends the pieces after it.
    mixed.rows = typed.rows;
    QCOMPARE(bytes(SimReplyEncoder::encodeHead(mixed, &rowsFollow)), bytes(SimReplyEncoder::error(TinyDBErrIllegal)));
    QVERIFY(!rowsFollow);
    SimReply done = SimReply::done('u', 1);
    done.encodedRows = {cells};
    QCOMPARE(bytes(SimReplyEncoder::encode(done)), bytes(SimReplyEncoder::error(TinyDBErrIllegal)));
    // The error reply is just the 16-byte head, so the size must be that of the error and not
    // count the pieces that stay behind.
    QCOMPARE(SimReplyEncoder::encodedSize(done), std::size_t(16));
}

void TestWireRows::blocksAreReused()
{
    // Drain what earlier tests left on this thread.
    std::vector<std::string> drained;
    // The store holds at most keptBytes / blockSize full blocks, so one take more than that leaves
    // it empty.
    for (std::size_t i = 0; i < SimRowBlocks::keptBytes / SimRowBlocks::blockSize + 1; ++i)
        drained.push_back(SimRowBlocks::take(1));
    // The strings are destroyed here without give(), so their memory is released and not put back
    // into the store.
    drained.clear();

    // The argument is a least size: asking for 10 bytes still yields a full block.
    std::string block = SimRowBlocks::take(10);
    QCOMPARE(block.size(), SimRowBlocks::blockSize);
    const char *memory = block.data();
    // Shrunk the way a partly filled block would be. The string keeps its memory, and the next
    // take() has to bring the size back to a full block.
    block.resize(100);
    SimRowBlocks::give(std::move(block));
    std::string again = SimRowBlocks::take(10);
    QCOMPARE(again.data(), memory);
    QCOMPARE(again.size(), SimRowBlocks::blockSize);

    // A block taken again is not handed out twice.
    QVERIFY(SimRowBlocks::take(10).data() != again.data());
}

VARDO_TEST_MAIN(TestWireRows)
} // namespace tst_wirerows
#include "tst_wirerows.moc"
