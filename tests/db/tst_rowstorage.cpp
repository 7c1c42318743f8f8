/*
 * Checks how rows store their values, first on rows built in memory and then in tables loaded from
 * a simulated server. For the value tests the reference is an object from DBRow::newValue of the
 * same type, so the row must agree with the value class and not with a fixed list of results.
 * Sharing is observed through sharesStorageWith and storageUseCount, before and after writes. The
 * table tests call startServer() first and rely on cleanup() to take the connection and server
 * down again.
 */
#include "TestMain.h"

#include "DBCOL.h"
#include "DBInt.h"
#include "DBKols.h"
#include "DBRow.h"
#include "DBRowData.h"
#include "DBTable.h"
#include "tables_server.h"
#include "tinydb_defs.h"

#include <QRandomGenerator>

#include <memory>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_rowstorage {

// The compact row storage: every value type behaves as its value class
// does, copies share one buffer until written, and tables keep one buffer
// for the loaded row, its working copy and its baselines.

namespace {

// Column order matters: tests address Count by index 2, and the table Scale built in startServer()
// has the same names and types.
const DBCOL scaleCols[] = {{TinyDBString, "Name", 1}, {TinyDBString, "Description", 0}, {TinyDBInt, "Count", 0},
                           {TinyDBIdList, "Ids", 0},  {TinyDBBinary, "Key", 0},         {0, nullptr, 0}};

std::shared_ptr<const DBKols> kolsOf(const DBCOL *cols)
{
    return std::make_shared<const DBKols>(cols);
}

// Builds a set with the single column V at index 0, so one test body can serve every type code.
std::shared_ptr<const DBKols> oneColumn(uint32_t type)
{
    auto kols = std::make_shared<DBKols>();
    kols->append(new DBKol(type, QStringLiteral("V"), 0));
    return kols;
}

} // namespace

class TestRowStorage : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void valuesAsTheirClass_data();
    void valuesAsTheirClass();
    void newRowValues();
    void copiesShareUntilWritten();
    void handedOutValueHoldsTheColumn();
    void sameTextAcrossForms_data();
    void sameTextAcrossForms();
    void illFormedUtf8AsQtReadsIt();
    void longValuesRoundTrip();

    void loadedRowsShareWithBaselines_data();
    void loadedRowsShareWithBaselines();
    void editedBackGivesNoStatement();
    void longValuesThroughTheServer();

private:
    bool startServer();
    // Owned here although it is a raw pointer: startServer() creates it and cleanup() deletes it.
    // Both members stay null in tests that need no server.
    TablesServer *m_server = nullptr;
    std::unique_ptr<DBConn> m_conn;
};

// Qt Test calls this after each test and each data row, also after a failed check, so an early
// return from a test still releases the server.
void TestRowStorage::cleanup()
{
    if (m_conn)
        m_conn->stop();
    // The connection goes before the server it talks to.
    m_conn.reset();
    delete m_server;
    // Without the reset, the cleanup after a later test without a server would delete the same
    // object again.
    m_server = nullptr;
}

// Returns false when the server doesn't start or gives no connection, so callers wrap it in
// QVERIFY. Call it once per test: it overwrites m_server without deleting an earlier one.
bool TestRowStorage::startServer()
{
    m_server = new TablesServer;
    SimTable scale;
    scale.name = QStringLiteral("Scale");
    scale.columns = {AdminSimFixture::column("Name", TinyDBString, true),
                     AdminSimFixture::column("Description", TinyDBString),
                     AdminSimFixture::column("Count", TinyDBInt),
                     AdminSimFixture::column("Ids", TinyDBIdList),
                     AdminSimFixture::column("Key", TinyDBBinary)};
    // The later expectations are computed from these formulas. Row 7 is named u0007 with Count 7;
    // 7 % 3 is 1, so Ids is filled, and 7 % 7 is 0, which gives g0,h. Rows divisible by three have
    // empty Ids. Row 255 gets the key 00ffff.
    for (int i = 0; i < 1000; ++i)
        scale.initialRows.append({{"Name", QStringLiteral("u%1").arg(i, 4, 10, QLatin1Char('0'))},
                                  {"Description", QStringLiteral("row %1").arg(i)},
                                  {"Count", QString::number(i)},
                                  {"Ids", i % 3 ? QStringLiteral("g%1,h").arg(i % 7) : QString()},
                                  {"Key", QStringLiteral("00ff%1").arg(i % 256, 2, 16, QLatin1Char('0'))}});
    m_server->sim.addTable(scale);
    QString error;
    if (!m_server->start(&error)) {
        qWarning("%s", qPrintable(error));
        return false;
    }
    m_conn = m_server->connected();
    return m_conn != nullptr;
}

void TestRowStorage::valuesAsTheirClass_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("input");
    // The inputs mix valid, malformed, out-of-range and null texts. No result is listed, because
    // the value class decides it. Code 99 runs through the same comparison, so newValue must
    // return an object for it as well.
    const QList<QPair<int, QStringList>> cases = {
        {DBKol::Int, {QString(), "0", "42", "-1", " 7 ", "abc", "4294967295", "99999999999"}},
        {DBKol::Int64, {QString(), "8589934592", "-5", "x"}},
        {DBKol::IpAddr, {QString(), "10.0.0.1", "255.255.255.255", "x", "1.2.3"}},
        {DBKol::Port, {QString(), "25", "70000", "-1", "port"}},
        {DBKol::String, {QString(), "", "a'b", QString::fromUtf8("\xC3\xA9t\xC3\xA9"), "a\\b\"c"}},
        {DBKol::Pwd, {"secret"}},
        {DBKol::RawString, {QString::fromUtf8("\xC3\xA9"), "x"}},
        {DBKol::Binary, {QString(), "00ff", "00FF", "abc", "zz", "0a1b2c3d4e5f"}},
        {DBKol::IdList, {QString(), "a", "a,,b", ",", "a,b,c", QString::fromUtf8("\xC3\xA9,x'y")}},
        {99, {"other code"}},
    };
    for (const auto &[type, inputs] : cases)
        for (const QString &input : inputs)
            QTest::addRow("type %d \"%s\"", type, qPrintable(input)) << type << input;
}

// Sets the same input on a value object and on a one-column row, then compares text, SQL text,
// null state and parts. The second half repeats this after marking the value as null.
void TestRowStorage::valuesAsTheirClass()
{
    QFETCH(int, type);
    QFETCH(QString, input);
    // The caller owns what newValue returns.
    const std::unique_ptr<DBValBase> expected(DBRow::newValue(uint32_t(type)));
    expected->set(input);

    DBRow row(oneColumn(uint32_t(type)));
    // Puts a value in place first, so that the input has to replace an earlier one and not just
    // fill a new column.
    row.set(0, QStringLiteral("something else first"));
    row.set(0, input);
    QCOMPARE(row.text(0), expected->text());
    QCOMPARE(row.sqltext(0), expected->sqltext());
    QCOMPARE(row.isNull(0), expected->isNull());
    // Whole numbers read without their text agree with it; the other kinds
    // are left to the text.
    qint64 number = -99;
    const bool whole = type == DBKol::Int || type == DBKol::Int64;
    // This must come before value(0) below: once the object has been handed out, integer() refuses
    // the column.
    QCOMPARE(row.integer(0, &number), whole);
    // A null whole number has an empty text, yet integer() still succeeds and must deliver 0 in
    // place of the -99.
    if (whole)
        QCOMPARE(number, row.text(0).isEmpty() ? 0 : row.text(0).toLongLong());
    QCOMPARE(row.value(0)->texts(), expected->texts());

    // Null marks as the class sets them.
    DBRow nulled(oneColumn(uint32_t(type)));
    nulled.set(0, input);
    expected->setNull(true);
    // Taken before the null mark, so it must still show the input at the end of the test.
    const DBRow copy(nulled);
    nulled.value(0)->setNull(true);
    // The null mark was set through the handed-out object, and a copy made afterwards has to pick
    // it up.
    const DBRow after(nulled);
    QCOMPARE(after.isNull(0), true);
    QCOMPARE(after.text(0), expected->text());
    if (after.integer(0, &number))
        QCOMPARE(number, after.text(0).toLongLong());
    QCOMPARE(copy.text(0), row.text(0));
}

// Columns that were never written must look like a fresh object of their class, including the null
// state and the SQL text.
void TestRowStorage::newRowValues()
{
    const DBCOL cols[] = {{TinyDBString, "S", 0},   {TinyDBInt, "I", 0},  {TinyDBInt64, "L", 0},
                          {TinyDBIpAddr, "A", 0},   {TinyDBPort, "P", 0}, {TinyDBBinary, "B", 0},
                          {TinyDBIdList, "Ids", 0}, {0, nullptr, 0}};
    const DBRow row(kolsOf(cols));
    QCOMPARE(row.count(), 7);
    for (int c = 0; c < row.count(); ++c) {
        const std::unique_ptr<DBValBase> fresh(DBRow::newValue(row.kols()->at(c)->type()));
        QCOMPARE(row.isNull(c), fresh->isNull());
        QCOMPARE(row.text(c), QString());
        QCOMPARE(row.sqltext(c), fresh->sqltext());
    }
}

// Follows one buffer through copying, an unchanged write, a real write and assignment.
void TestRowStorage::copiesShareUntilWritten()
{
    DBRow row(kolsOf(scaleCols));
    row.set("Name", QStringLiteral("u1"));
    row.set("Ids", QStringLiteral("a,b"));
    const DBRow copy(row);
    DBRow second(copy);
    QVERIFY(copy.sharesStorageWith(row));
    QVERIFY(second.sharesStorageWith(row));
    // The three holders are row, copy and second.
    QCOMPARE(row.storageUseCount(), 3);

    // Writing the same value keeps the buffer shared.
    second.set("Name", QStringLiteral("u1"));
    QVERIFY(second.sharesStorageWith(row));

    second.set("Description", QStringLiteral("changed"));
    QVERIFY(!second.sharesStorageWith(row));
    QVERIFY(copy.sharesStorageWith(row));
    // Only second moved to a buffer of its own; row and copy still share the old one, and row
    // keeps its empty Description.
    QCOMPARE(row.storageUseCount(), 2);
    QCOMPARE(row.text("Description"), QString());
    QCOMPARE(second.text("Description"), QStringLiteral("changed"));
    QCOMPARE(second.text("Name"), QStringLiteral("u1"));
    QCOMPARE(second.text("Ids"), QStringLiteral("a,b"));

    // Variable values before and after the changed one keep their places.
    second.set("Name", QStringLiteral("a much longer name than before"));
    second.set("Key", QStringLiteral("0102"));
    QCOMPARE(second.text("Name"), QStringLiteral("a much longer name than before"));
    QCOMPARE(second.text("Description"), QStringLiteral("changed"));
    QCOMPARE(second.text("Ids"), QStringLiteral("a,b"));
    QCOMPARE(second.text("Key"), QStringLiteral("0102"));

    DBRow assigned(kolsOf(scaleCols));
    assigned = second;
    QVERIFY(assigned.sharesStorageWith(second));
    // Assignment takes over the id along with the buffer.
    QCOMPARE(assigned.id(), second.id());
}

// value() hands out a live object that stays tied to its column: writes through it show in the
// row, and writes to the row show in it. Copies must stay independent in both directions.
void TestRowStorage::handedOutValueHoldsTheColumn()
{
    DBRow row(kolsOf(scaleCols));
    row.set("Count", QStringLiteral("5"));
    const DBRow before(row);
    DBValBase *count = row.value(2);
    QVERIFY(count);
    // Asking again, here by name in another case, must return the same object and not a second
    // one.
    QCOMPARE(row.value(QStringLiteral("count")), count);
    // This write bypasses the row, which must nevertheless report 6, while the earlier copy keeps
    // 5.
    count->set(QStringLiteral("6"));
    QCOMPARE(row.text("Count"), QStringLiteral("6"));
    QCOMPARE(before.text("Count"), QStringLiteral("5"));
    QVERIFY(!row.sharesStorageWith(before));
    QVERIFY(!row.sameText(2, before));

    // Copies take the value the object holds; the row's other columns too.
    row.set("Count", QStringLiteral("7"));
    // The earlier pointer stays valid and sees the new value, because the row writes into the
    // object it handed out.
    QCOMPARE(count->text(), QStringLiteral("7"));
    row.set("Name", QStringLiteral("n"));
    const DBRow copy(row);
    QCOMPARE(copy.text("Count"), QStringLiteral("7"));
    QCOMPARE(copy.text("Name"), QStringLiteral("n"));
    // A handed-out value is read through its object only.
    qint64 number = 0;
    QVERIFY(!row.integer(2, &number));
    // The copy holds the value in its own storage with no object handed out, so reading the number
    // directly works again there.
    QVERIFY(copy.integer(2, &number));
    QCOMPARE(number, 7);
    QVERIFY(copy.sameText(2, row));
    // A write by number, not by text, must reach the row in the same way and leave the copy at 7.
    static_cast<DBVal<int> *>(count)->setValue(8);
    QCOMPARE(copy.text("Count"), QStringLiteral("7"));
    QCOMPARE(row.text("Count"), QStringLiteral("8"));
}

// Here same means that both columns read as equal text, whatever form they are stored in.
void TestRowStorage::sameTextAcrossForms_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("same");
    // The hex digits mean the same bytes, but the texts differ in case, so the values count as
    // different.
    QTest::newRow("binary hex and text") << int(DBKol::Binary) << "00ff" << "00FF" << false;
    QTest::newRow("binary equal hex") << int(DBKol::Binary) << "0a0b" << "0a0b" << true;
    QTest::newRow("binary empty") << int(DBKol::Binary) << "" << QString() << true;
    // Id lists drop empty items, so a,,b reads as a,b; the next row shows that order still counts.
    QTest::newRow("ids dropped empties") << int(DBKol::IdList) << "a,,b" << "a,b" << true;
    QTest::newRow("ids order") << int(DBKol::IdList) << "a,b" << "b,a" << false;
    // A null integer reads as an empty text and zero as 0, so the two differ.
    QTest::newRow("int null and zero") << int(DBKol::Int) << "" << "0" << false;
    QTest::newRow("int spaces") << int(DBKol::Int) << " 3" << "3" << true;
    QTest::newRow("text case") << int(DBKol::String) << "A" << "a" << false;
    QTest::newRow("text empty and null") << int(DBKol::String) << "" << QString() << true;
}

void TestRowStorage::sameTextAcrossForms()
{
    QFETCH(int, type);
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, same);
    DBRow x(oneColumn(uint32_t(type)));
    DBRow y(oneColumn(uint32_t(type)));
    x.set(0, a);
    y.set(0, b);
    QCOMPARE(x.sameText(0, y), same);
    // The table's static variant gets the rows in swapped order, so the comparison has to be
    // symmetric. The last check ties both to a plain comparison of the texts.
    QCOMPARE(DBTable::sameText(&y, &x, 0), same);
    QCOMPARE(x.sameText(0, y), x.text(0) == y.text(0));
}

void TestRowStorage::illFormedUtf8AsQtReadsIt()
{
    // Holds a lead byte without its continuation, a byte that is never valid, and a three-byte
    // sequence cut short. The length 8 includes the closing zero of the literal after its seven
    // bytes.
    const QByteArray bytes("a\xC3(b\xFF\xE2\x82", 8);
    std::string out;
    DBRowData::appendUtf8(out, bytes.constData(), std::size_t(bytes.size()));
    // The stored bytes needn't equal the input; they must decode to the same text that Qt makes of
    // the original bytes.
    QCOMPARE(QString::fromUtf8(out.data(), qsizetype(out.size())), QString::fromUtf8(bytes));
    std::string items;
    // Each item is followed by a zero byte and empty items vanish: the six characters a,,bc,
    // become five bytes. The expected length is given explicitly because of the embedded zeros.
    DBRowData::appendIdItems(items, "a,,bc,", 6);
    QCOMPARE(QByteArray(items.data(), qsizetype(items.size())), QByteArray("a\0bc\0", 5));
}

void TestRowStorage::longValuesRoundTrip()
{
    DBRow row(kolsOf(scaleCols));
    QString big(1 << 20, QLatin1Char('x'));
    // One character outside ASCII takes two bytes in UTF-8, so the 1048576 characters need 1048577
    // bytes.
    big[12345] = QChar(0xE9);
    QByteArray raw(64 * 1024, '\0');
    // 7 is odd, so i * 7 runs through all 256 byte values, zero included, before it repeats.
    for (int i = 0; i < raw.size(); ++i)
        raw[i] = char(i * 7);
    const QString hex = QString::fromLatin1(raw.toHex());
    row.set("Description", big);
    row.set("Key", hex);
    row.set("Name", QStringLiteral("n"));
    QCOMPARE(row.text("Description"), big);
    QCOMPARE(row.text("Key"), hex);
    // The limit is 1048577 + 65536 + 200 = 1114313 bytes. Keeping the key as hex would take 131072
    // bytes for it alone, and UTF-16 would double the text, so either would exceed the limit.
    QVERIFY(row.storageBytes() < std::size_t(big.toUtf8().size() + raw.size() + 200));
    const DBRow copy(row);
    QCOMPARE(copy.text("Description"), big);
    QCOMPARE(copy.text("Key"), hex);
    QCOMPARE(copy.text("Name"), QStringLiteral("n"));
}

void TestRowStorage::loadedRowsShareWithBaselines_data()
{
    QTest::addColumn<bool>("incremental");
    QTest::newRow("plain") << false;
    QTest::newRow("incremental") << true;
}

// Loads 1000 rows, edits one and checks that only this row stops sharing, first after diff() and
// then again after apply().
void TestRowStorage::loadedRowsShareWithBaselines()
{
    QFETCH(bool, incremental);
    QVERIFY(startServer());
    DBTable table(m_conn.get(), QStringLiteral("Scale"), scaleCols, incremental);
    QVERIFY(table.synSelect());
    QCOMPARE(table.rows().size(), size_t(1000));
    for (size_t i = 0; i < table.rows().size(); ++i) {
        const DBRow &row = *table.rows()[i];
        QVERIFY(row.sharesStorageWith(*table.origRows()[i]));
        QVERIFY(row.sharesStorageWith(*table.tempRows()[i]));
        // The three holders are the loaded row, its original and its temporary copy.
        QCOMPARE(row.storageUseCount(), 3);
    }
    // Row 1 has Ids because 1 % 3 is not zero, row 0 has none, and 255 in hex is ff.
    QCOMPARE(table.rows()[1]->text("Ids"), QStringLiteral("g1,h"));
    QCOMPARE(table.rows()[0]->text("Ids"), QString());
    QCOMPARE(table.rows()[255]->text("Key"), QStringLiteral("00ffff"));

    const size_t edited = 500;
    table.rows()[edited]->set("Description", QStringLiteral("edited"));
    const QStringList statements = table.diff();
    // The statement names only the changed column and finds the row by its key.
    QCOMPARE(statements, QStringList{QStringLiteral("update Scale set Description='edited' where Name='u0500'")});
    for (size_t i = 0; i < table.rows().size(); ++i) {
        const DBRow &row = *table.rows()[i];
        if (i == edited) {
            QVERIFY(!row.sharesStorageWith(*table.origRows()[i]));
            continue;
        }
        QVERIFY(row.sharesStorageWith(*table.origRows()[i]));
        QVERIFY(row.sharesStorageWith(*table.tempRows()[i]));
        // Computing the difference must not detach untouched rows, so they still have three
        // holders.
        QCOMPARE(row.storageUseCount(), 3);
    }
    // Accepting shares the edited row with both baselines again.
    table.apply();
    QVERIFY(table.rows()[edited]->sharesStorageWith(*table.origRows()[edited]));
    QVERIFY(table.rows()[edited]->sharesStorageWith(*table.tempRows()[edited]));
    QVERIFY(table.diff().isEmpty());
}

// Changes are judged by content: after the loaded values of row 7 are written back, the table must
// report no change and produce no statement.
void TestRowStorage::editedBackGivesNoStatement()
{
    QVERIFY(startServer());
    for (const bool incremental : {false, true}) {
        DBTable table(m_conn.get(), QStringLiteral("Scale"), scaleCols, incremental);
        QVERIFY(table.synSelect());
        DBRow *row = table.rows()[7].get();
        row->set("Count", QStringLiteral("1234"));
        row->set("Ids", QStringLiteral("x"));
        QVERIFY(table.isChanged());
        // Two changed columns in one row still give a single statement.
        QCOMPARE(table.diff().size(), 1);
        row->set("Count", QStringLiteral("7"));
        row->set("Ids", QStringLiteral("g0,h"));
        QVERIFY(!table.isChanged());
        QVERIFY2(table.diff().isEmpty(), qPrintable(table.statements().join(QLatin1Char('\n'))));
    }
}

// Sends long values both ways: a large row is loaded from the server, then another is saved and
// read back through a second table.
void TestRowStorage::longValuesThroughTheServer()
{
    QVERIFY(startServer());
    QString big(1 << 20, QLatin1Char('y'));
    // This character takes three bytes in UTF-8, so byte and character counts differ.
    big[999] = QChar(0x20AC);
    QByteArray raw(64 * 1024, '\0');
    // The fixed seed gives the same bytes in every run, so a failure can be repeated.
    QRandomGenerator random(7);
    for (int i = 0; i < raw.size(); ++i)
        raw[i] = char(random.bounded(256));
    const QString hex = QString::fromLatin1(raw.toHex());

    // Loading: a 1 MB text and a 64 KiB binary value in one reply.
    SimTable bigTable;
    bigTable.name = QStringLiteral("Big");
    bigTable.columns = {AdminSimFixture::column("Name", TinyDBString, true),
                        AdminSimFixture::column("Description", TinyDBString),
                        AdminSimFixture::column("Key", TinyDBBinary)};
    bigTable.initialRows = {{{"Name", "big"}, {"Description", big}, {"Key", hex}}};
    // The table is added while the server is already running and the connection is open.
    QVERIFY(m_server->sim.addTable(bigTable));
    const DBCOL bigCols[] = {{TinyDBString, "Name", 1}, {TinyDBString, "Description", 0}, {TinyDBBinary, "Key", 0},
                             {0, nullptr, 0}};
    DBTable loaded(m_conn.get(), QStringLiteral("Big"), bigCols);
    QVERIFY(loaded.synSelect());
    QCOMPARE(loaded.rows().size(), size_t(1));
    QCOMPARE(loaded.rows()[0]->text("Description"), big);
    QCOMPARE(loaded.rows()[0]->text("Key"), hex);

    // Saving: as long as the stand-in takes one statement (1 MiB).
    const QString half = big.left(600 * 1024);
    {
        DBTable table(m_conn.get(), QStringLiteral("Scale"), scaleCols, true);
        QVERIFY(table.synSelect());
        DBRow *row = table.append();
        row->set("Name", QStringLiteral("zz-big"));
        row->set("Description", half);
        // The hex text adds 131072 characters to the 614400 of half, about 745000 in all, which
        // stays below the limit of 1048576. The full text of big would exceed it.
        row->set("Key", hex);
        QVERIFY2(table.synSave(), qPrintable(table.errorText()));
    }
    // The condition picks out the saved row alone, as the generated names all start with u. This
    // table is new, so its values come from the server and not from the rows that were saved.
    DBTable table(m_conn.get(), QStringLiteral("Scale"), scaleCols, false, true, "Name='zz-big'");
    QVERIFY(table.synSelect());
    QCOMPARE(table.rows().size(), size_t(1));
    QCOMPARE(table.rows()[0]->text("Description"), half);
    QCOMPARE(table.rows()[0]->text("Key"), hex);
    // Long values must also match their baselines straight after loading, or an unedited row would
    // be written back.
    QVERIFY(!table.isChanged());
}

VARDO_TEST_MAIN(TestRowStorage)
} // namespace tst_rowstorage
#include "tst_rowstorage.moc"
