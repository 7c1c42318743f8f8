/*
 * Runs DBTable against a TablesServer over a real DBConn and checks rows, statement texts and
 * errors. Qt Test calls init and cleanup around every test and data row, so each starts with a
 * fresh server and connection and may change the server's rows freely. The usual path is select,
 * edit the rows, diff to get the statements, synSave to send them, then a comparison with what the
 * server logged and now holds. Asynchronous selects report by signal, so those tests must let the
 * event loop run while they wait. A table normally goes before its connection; the last two tests
 * cover the other orders.
 */
#include "TestMain.h"

#include "DBCOL.h"
#include "DBCtrl.h"
#include "DBTable.h"
#include "tables_server.h"
#include "tinydb_defs.h"

#include <QPointer>
#include <QSignalSpy>

#include <atomic>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_tables {

namespace {

// No length is passed with these arrays, so the entry with the null name has to stay last. The
// third value marks key columns, and the order is the order of the columns in the select
// statement.
const DBCOL itemCols[] = {{TinyDBString, "Name", 1},    {TinyDBInt, "Hits", 0},   {TinyDBInt64, "Big", 0},
                          {TinyDBIpAddr, "Address", 0}, {TinyDBPort, "Port", 0},  {TinyDBString, "Note", 0},
                          {TinyDBIdList, "Ids", 0},     {TinyDBBinary, "Key", 0}, {0, nullptr, 0}};
// Two key columns, so an update or delete finds its row by both: where Name='a' and Domain='d'.
const DBCOL aliasCols[] = {{TinyDBString, "Name", 1}, {TinyDBString, "Domain", 1}, {TinyDBString, "Description", 0},
                           {0, nullptr, 0}};
// No key column at all, so a delete has to name the value of each column in its where clause.
const DBCOL listCols[] = {{TinyDBString, "A", 0}, {TinyDBString, "B", 0}, {0, nullptr, 0}};
// The name goes into the select as it stands, which gives "select count() from List".
const DBCOL countCols[] = {{TinyDBInt, "count()", 0}, {0, nullptr, 0}};

// Records on which thread signalSelectIsFinished arrived.
class FinishProbe : public QObject
{
    Q_OBJECT

public:
    // Atomic because the slot writes these on the worker thread while the test reads them on its
    // own.
    std::atomic<int> calls{0};
    std::atomic<QThread *> thread{nullptr};
    // Starts at something other than 0, the code of a select that went well, so a slot that never
    // ran can't pass for a success.
    std::atomic<int> code{-1};

public slots:
    // Meant to run directly on the emitting thread, although the probe itself lives in the test's
    // thread. The count goes up last, so whoever sees the new count also sees the thread and code
    // that belong to it.
    void slotFinished(DBTable *table)
    {
        thread = QThread::currentThread();
        code = table->errorCode();
        ++calls;
    }
};

} // namespace

// Qt Test runs the private slots as tests and takes a slot ending in _data as the source of rows
// for the test of that name. The helper load is therefore an ordinary private method, not a slot.
class TestTables : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void loadEveryType_data();
    void loadEveryType();
    void loadWithoutColumnSet();
    void countColumn();
    void secondLoadReplaces();
    void keepRowsOnLoadAppends();
    void shownOnlyKeepsNoBaselines();
    void asyncThreads();
    void failedAsyncSelectKeepsRows();
    void tableDeletedWhileSelecting();

    void saveStatements_data();
    void saveStatements();
    void saveWithoutEdits();
    void keylessRemovalKeepsOthers();
    void partialSaveAcceptsWhatWentThrough_data();
    void partialSaveAcceptsWhatWentThrough();
    void saveCutOffByALostConnection_data();
    void saveCutOffByALostConnection();

    void tableOutlivesItsConnection();
    void childOfTheConnectionOwningATable();

private:
    bool load(DBTable &table, bool async);

    // Owned here by hand: made in init, deleted in cleanup and null in between. It has to outlive
    // m_conn, which talks to it.
    TablesServer *m_server = nullptr;
    std::unique_ptr<DBConn> m_conn;
};

void TestTables::initTestCase()
{
}

void TestTables::init()
{
    m_server = new TablesServer;
    QString error;
    QVERIFY2(m_server->start(&error), qPrintable(error));
    m_conn = m_server->connected();
    QVERIFY(m_conn);
}

void TestTables::cleanup()
{
    // Null when a test has already ended the connection itself, as the last two do. Otherwise the
    // connection is stopped and released before the server under it is deleted.
    if (m_conn)
        m_conn->stop();
    m_conn.reset();
    delete m_server;
    m_server = nullptr;
}

// Selects in either form and tells whether it worked, so that one test body can check both.
bool TestTables::load(DBTable &table, bool async)
{
    if (!async)
        return table.synSelect();
    // Both spies must exist before the select starts, or a quick answer could be missed.
    QSignalSpy ready(&table, &DBTable::signalSelectIsReady);
    QSignalSpy error(&table, &DBTable::signalSelectIsError);
    table.asynSelect();
    // Waiting for either signal lets a failed select end the wait at once instead of using up the
    // whole waiting time.
    if (!waitUntil([&] { return ready.size() + error.size() > 0; }))
        return false;
    return ready.size() == 1;
}

void TestTables::loadEveryType_data()
{
    QTest::addColumn<bool>("async");
    QTest::newRow("synchronous") << false;
    QTest::newRow("asynchronous") << true;
}

void TestTables::loadEveryType()
{
    QFETCH(bool, async);
    DBTable table(m_conn.get(), QStringLiteral("Item"), itemCols);
    QVERIFY(!table.isLoaded());
    QVERIFY(load(table, async));
    QVERIFY(table.isLoaded());
    QCOMPARE(table.errorCode(), 0);
    QCOMPARE(table.rows().size(), size_t(1));
    const DBRow *row = table.rows().front().get();
    QCOMPARE(row->text("Name"), QStringLiteral("a"));
    QCOMPARE(row->text("Hits"), QStringLiteral("-1")); // 0xFFFFFFFF on the wire
    // This is 2 to the power of 33, so a value cut to 32 bits anywhere on the way would show up as
    // 0.
    QCOMPARE(row->text("Big"), QStringLiteral("8589934592"));
    QCOMPARE(row->text("Address"), QStringLiteral("10.0.0.1"));
    QCOMPARE(row->text("Port"), QStringLiteral("25"));
    // The two bytes C3 A9 are one character in UTF-8. The apostrophe comes back without any
    // escaping.
    QCOMPARE(row->text("Note"), QString::fromUtf8("\xC3\xA9'q"));
    QCOMPARE(row->text("Ids"), QStringLiteral("a,bc"));
    // Binary values read as hex text, two digits a byte. The leading zero byte must not end the
    // value early.
    QCOMPARE(row->text("Key"), QStringLiteral("00ff"));
    // The current row and its two baselines are separate lists that belong together by row id.
    QCOMPARE(table.origRows().front()->id(), row->id());
    QCOMPARE(table.tempRows().front()->id(), row->id());
    QVERIFY(!table.isChanged());
    QVERIFY(table.diff().isEmpty());
    QCOMPARE(m_server->allStatements().last(),
             QStringLiteral("select Name, Hits, Big, Address, Port, Note, Ids, Key from Item"));
}

// With no columns given, the table asks for everything and builds its column set from the answer,
// key flags included.
void TestTables::loadWithoutColumnSet()
{
    DBTable table(m_conn.get(), QStringLiteral("Alias"));
    QVERIFY(table.synSelect());
    QCOMPARE(m_server->allStatements().last(), QStringLiteral("select * from Alias"));
    QVERIFY(table.kols());
    QCOMPARE(table.kols()->count(), 3);
    QVERIFY(table.kols()->at(0)->isKey());
    QVERIFY(!table.kols()->at(2)->isKey());
    QCOMPARE(table.kols()->at(2)->resultIndex(), 2);
    QCOMPARE(table.rows().size(), size_t(2));
    // Asked for in lower case, although aliasCols spells the same column Description.
    QCOMPARE(table.rows().at(1)->text("description"), QStringLiteral("second"));
}

void TestTables::countColumn()
{
    DBTable table(m_conn.get(), QStringLiteral("List"), countCols);
    QVERIFY(table.synSelect());
    QCOMPARE(m_server->allStatements().last(), QStringLiteral("select count() from List"));
    QCOMPARE(table.rows().size(), size_t(1));
    // The count arrives as an ordinary single row; the server starts with three rows in List.
    QCOMPARE(table.rows().front()->text(0), QStringLiteral("3"));
}

void TestTables::secondLoadReplaces()
{
    DBTable table(m_conn.get(), QStringLiteral("Alias"), aliasCols);
    QVERIFY(table.synSelect());
    table.rows().front()->set("Description", QStringLiteral("edited"));
    table.append()->set("Name", QStringLiteral("new"));
    // One update for the edited row and one insert for the appended one.
    QCOMPARE(table.diff().size(), 2);
    // Kept to show that a second select makes new rows with new ids, even where the contents are
    // the same. Ids and row pointers from before a reload are therefore of no use after it.
    const int firstId = table.rows().front()->id();

    // Reading again throws away both unsaved edits along with their statements.
    QVERIFY(table.synSelect());
    QCOMPARE(table.rows().size(), size_t(2));
    QCOMPARE(table.origRows().size(), size_t(2));
    QCOMPARE(table.tempRows().size(), size_t(2));
    QVERIFY(table.rows().front()->id() != firstId);
    QCOMPARE(table.rows().front()->text("Description"), QStringLiteral("first"));
    QVERIFY(table.statements().isEmpty());
    QVERIFY(!table.isChanged());
}

void TestTables::keepRowsOnLoadAppends()
{
    DBTable table(m_conn.get(), QStringLiteral("Alias"), aliasCols, false, true, nullptr, nullptr,
                  false, true);
    QVERIFY(table.synSelect());
    QVERIFY(table.synSelect());
    // Two selects of two rows make four. Rows are not merged by key: index 2 holds "a" again, the
    // first row of the second read.
    QCOMPARE(table.rows().size(), size_t(4));
    QCOMPARE(table.origRows().size(), size_t(4));
    QCOMPARE(table.tempRows().size(), size_t(4));
    QCOMPARE(table.rows().at(2)->text("Name"), QStringLiteral("a"));
    QVERIFY(!table.isChanged());
}

void TestTables::shownOnlyKeepsNoBaselines()
{
    DBTable table(m_conn.get(), QStringLiteral("Alias"), aliasCols);
    // Set before the first select, so that no baselines are stored when the rows come in.
    table.setShownOnly(true);
    QVERIFY(table.synSelect());
    QCOMPARE(table.rows().size(), size_t(2));
    QVERIFY(table.origRows().empty());
    QVERIFY(table.tempRows().empty());
    QCOMPARE(table.rows().at(1)->text("Description"), QStringLiteral("second"));
    // Nothing to go back to and nothing to send: apply and reset keep the
    // rows, a second read replaces them.
    table.rows().front()->set("Description", QStringLiteral("edited"));
    // A change is found by comparing with a baseline, so without one even an edited row counts as
    // unchanged.
    QVERIFY(!table.isChanged());
    QVERIFY(table.diff().isEmpty());
    table.apply();
    table.reset();
    QCOMPARE(table.rows().size(), size_t(2));
    QCOMPARE(table.rows().front()->text("Description"), QStringLiteral("edited"));
    QVERIFY(table.synSelect());
    QCOMPARE(table.rows().size(), size_t(2));
    QCOMPARE(table.rows().front()->text("Description"), QStringLiteral("first"));
    QVERIFY(table.origRows().empty());
    // A copy takes over the mode as well as the rows.
    DBTable copy(table);
    QVERIFY(copy.isShownOnly());
    QCOMPARE(copy.rows().size(), size_t(2));
}

void TestTables::asyncThreads()
{
    DBTable table(m_conn.get(), QStringLiteral("Alias"), aliasCols);
    FinishProbe probe;
    std::atomic<QThread *> readyThread{nullptr};
    // Passing this as context makes Qt deliver the signal in the test's thread, even if it is
    // emitted on the worker.
    connect(&table, &DBTable::signalSelectIsReady, this,
            [&] { readyThread = QThread::currentThread(); });
    table.asynSelect(&probe, SLOT(slotFinished(DBTable*)));
    QVERIFY(waitUntil([&] { return readyThread.load() != nullptr; }));
    // Already 1 without a further wait: the finish slot has run on the worker before the ready
    // signal arrives here.
    QCOMPARE(probe.calls.load(), 1);
    QVERIFY(probe.thread.load() != QThread::currentThread()); // the worker
    QCOMPARE(readyThread.load(), QThread::currentThread());   // the GUI thread
    QCOMPARE(table.rows().size(), size_t(2));

    // Selecting again with the same receiver does not connect it twice.
    readyThread = nullptr;
    // The count goes from 1 to 2; a doubled connection would make it 3.
    table.asynSelect(&probe, SLOT(slotFinished(DBTable*)));
    QVERIFY(waitUntil([&] { return readyThread.load() != nullptr; }));
    QCOMPARE(probe.calls.load(), 2);
}

void TestTables::failedAsyncSelectKeepsRows()
{
    DBTable table(m_conn.get(), QStringLiteral("Alias"), aliasCols);
    QVERIFY(table.synSelect());
    const int id = table.rows().front()->id();

    // Set only after the first select, which has to succeed to give the table rows to keep. It
    // still holds for the synchronous select at the end.
    m_server->sim.failOn(QStringLiteral("^select .* from Alias"), TinyDBErrTableNotFound);
    FinishProbe probe;
    QSignalSpy error(&table, &DBTable::signalSelectIsError);
    QSignalSpy ready(&table, &DBTable::signalSelectIsReady);
    table.asynSelect(&probe, SLOT(slotFinished(DBTable*)));
    QVERIFY(waitUntil([&] { return error.size() == 1; }));
    QCOMPARE(ready.size(), 0);
    // The finish slot is called for a failed select too, unlike signalSelectIsReady.
    QCOMPARE(probe.calls.load(), 1);
    QCOMPARE(probe.code.load(), int(TinyDBErrTableNotFound));
    QCOMPARE(table.errorCode(), int(TinyDBErrTableNotFound));
    QCOMPARE(error.first().first().toString(), table.errorText());
    QVERIFY(!table.errorText().isEmpty());
    // Tells how the last select went, not whether there are rows: the two old ones are still
    // there.
    QVERIFY(!table.isLoaded());
    QCOMPARE(table.rows().size(), size_t(2));
    QCOMPARE(table.rows().front()->id(), id);

    // The synchronous form reports the same.
    QVERIFY(!table.synSelect());
    QCOMPARE(table.errorCode(), int(TinyDBErrTableNotFound));
    QCOMPARE(table.rows().size(), size_t(2));
}

void TestTables::tableDeletedWhileSelecting()
{
    m_server->sim.delayOn(QStringLiteral("from Alias"), 300, 1);
    // Declared before the table so that it is still there for any call made while the table goes
    // away.
    FinishProbe probe;
    auto *table = new DBTable(m_conn.get(), QStringLiteral("Alias"), aliasCols);
    table->asynSelect(&probe, SLOT(slotFinished(DBTable*)));
    QThread::msleep(50); // the worker is waiting for the server now
    // The deletion has to cope with a select that is under way on the worker, and must keep the
    // finish slot from being called for it.
    delete table;
    // A second, queued request for another table runs normally.
    DBTable other(m_conn.get(), QStringLiteral("List"), listCols);
    QVERIFY(other.synSelect());
    // Runs the event loop for a while, so that a late call would be counted before the check.
    QTest::qWait(100);
    QCOMPARE(probe.calls.load(), 0);
}

void TestTables::saveStatements_data()
{
    // The edit to make, the statements it must lead to, and the server's rows afterwards as
    // Name|Domain|Description.
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<QStringList>("rows");

    // The apostrophe is escaped with a backslash in the statement and stored plain.
    QTest::newRow("insert") << "insert"
                            << QStringList{"insert Alias set Name='n', Domain='d', Description='it\\'s'"}
                            << QStringList{"a|d|first", "b|d|second", "n|d|it's"};
    QTest::newRow("update") << "update"
                            << QStringList{"update Alias set Description='x' where Name='a' and Domain='d'"}
                            << QStringList{"a|d|x", "b|d|second"};
    // The where clause needs the old key, since the server still knows the row as 'a', while set
    // carries only the column that changed.
    QTest::newRow("key change") << "rename"
                                << QStringList{"update Alias set Name='c' where Name='a' and Domain='d'"}
                                << QStringList{"b|d|second", "c|d|first"};
    QTest::newRow("delete") << "delete"
                            << QStringList{"delete from Alias where Name='b' and Domain='d'"}
                            << QStringList{"a|d|first"};
}

void TestTables::saveStatements()
{
    QFETCH(QString, edit);
    QFETCH(QStringList, statements);
    QFETCH(QStringList, rows);
    DBTable table(m_conn.get(), QStringLiteral("Alias"), aliasCols);
    QVERIFY(table.synSelect());
    if (edit == QLatin1String("insert")) {
        DBRow *row = table.append();
        row->set("Name", QStringLiteral("n"));
        row->set("Domain", QStringLiteral("d"));
        row->set("Description", QStringLiteral("it's"));
    } else if (edit == QLatin1String("update")) {
        table.rows().front()->set("Description", QStringLiteral("x"));
    } else if (edit == QLatin1String("rename")) {
        table.rows().front()->set("Name", QStringLiteral("c"));
    } else {
        table.remove(table.rows().back().get());
    }
    QCOMPARE(table.diff(), statements);
    // Drops the select from the log, so that what remains is exactly what the save sent.
    m_server->sim.clearStatements();
    QVERIFY(table.synSave());
    QCOMPARE(m_server->allStatements(), statements);
    QCOMPARE(m_server->rowTexts(QStringLiteral("Alias")), rows);
    QVERIFY(table.statements().isEmpty());
    QVERIFY(table.diff().isEmpty());
    QVERIFY(!table.isChanged());
}

void TestTables::saveWithoutEdits()
{
    DBTable table(m_conn.get(), QStringLiteral("Alias"), aliasCols);
    QVERIFY(table.synSelect());
    m_server->sim.clearStatements();
    // Nothing to send counts as success, and the server is not contacted with any statement.
    QVERIFY(table.synSave());
    QVERIFY(m_server->allStatements().isEmpty());
    QCOMPARE(table.errorCode(), 0);
}

void TestTables::keylessRemovalKeepsOthers()
{
    // The fourth argument turns on incremental mode.
    DBTable table(m_conn.get(), QStringLiteral("List"), listCols, true);
    QVERIFY(table.synSelect());
    QCOMPARE(table.rows().size(), size_t(3));
    table.remove(table.rows().at(1).get());
    // Without a key the row is picked out by all its values, so the rows "1|x" and "3|z" stay.
    QCOMPARE(table.diff(), QStringList{"delete from List where A='2' and B='y'"});
    QVERIFY(table.synSave());
    QCOMPARE(m_server->rowTexts(QStringLiteral("List")), (QStringList{"1|x", "3|z"}));
}

void TestTables::partialSaveAcceptsWhatWentThrough_data()
{
    QTest::addColumn<bool>("incremental");
    QTest::newRow("plain") << false;
    QTest::newRow("incremental") << true;
}

// The first insert goes through and the second is refused. The table must then count the first as
// saved and keep only the second to send, with or without incremental mode.
void TestTables::partialSaveAcceptsWhatWentThrough()
{
    QFETCH(bool, incremental);
    DBTable table(m_conn.get(), QStringLiteral("Alias"), aliasCols, incremental);
    QVERIFY(table.synSelect());
    DBRow *first = table.append();
    first->set("Name", QStringLiteral("n1"));
    first->set("Domain", QStringLiteral("d"));
    // Called for its effect, not its result: the first insert has to survive into the next diff,
    // which then returns both statements.
    table.diff();
    DBRow *second = table.append();
    second->set("Name", QStringLiteral("a")); // duplicate of a loaded key
    second->set("Domain", QStringLiteral("d"));
    QCOMPARE(table.diff().size(), 2);

    QVERIFY(!table.synSave());
    QCOMPARE(table.errorCode(), int(TinyDBErrDuplicateKey));
    QCOMPARE(table.statements(), QStringList{"insert Alias set Name='a', Domain='d'"});
    // Two loaded rows plus n1. The refused row is not in the baseline, so it still counts as an
    // edit.
    QCOMPARE(table.origRows().size(), size_t(3)); // the first new row is accepted

    second->set("Name", QStringLiteral("n2"));
    // Correcting the key replaces the waiting insert of 'a' with one of 'n2'; n1 is not sent
    // again.
    table.diff();
    m_server->sim.clearStatements();
    QVERIFY(table.synSave());
    QCOMPARE(m_server->allStatements(), QStringList{"insert Alias set Name='n2', Domain='d'"});
    QCOMPARE(m_server->rowTexts(QStringLiteral("Alias")),
             (QStringList{"a|d|first", "b|d|second", "n1|d|", "n2|d|"}));
}

void TestTables::saveCutOffByALostConnection_data()
{
    QTest::addColumn<bool>("ranBeforeTheLoss");
    QTest::addColumn<bool>("incremental");
    QTest::newRow("dropped before it ran") << false << false;
    QTest::newRow("dropped after it ran") << true << false;
    QTest::newRow("incremental, dropped after it ran") << true << true;
}

// Cut off in the middle, the save's statements not done live on as the
// controller's undo commands only: the table takes them as its own, so a
// save after the reconnection sends none of them again and none is lost.
void TestTables::saveCutOffByALostConnection()
{
    QFETCH(bool, ranBeforeTheLoss);
    QFETCH(bool, incremental);
    DBTable table(m_conn.get(), QStringLiteral("Alias"), aliasCols, incremental);
    QVERIFY(table.synSelect());
    for (const char *name : {"n1", "n2", "n3"}) {
        DBRow *row = table.append();
        row->set("Name", QLatin1String(name));
        row->set("Domain", QStringLiteral("d"));
        // One diff after each row, so that incremental mode also gathers its three inserts step by
        // step.
        table.diff();
    }
    const QStringList save = table.diff();
    QCOMPARE(save.size(), 3);
    DBCtrl *ctrl = m_conn->ctrl();
    // A statement already waiting in the controller from elsewhere. It shows that the table's
    // leftovers line up behind it and don't replace it.
    ctrl->setStatements(7, {QStringLiteral("insert Alias set Name='p1', Domain='d'")});
    const QStringList pending = ctrl->statements();

    if (ranBeforeTheLoss)
        m_server->sim.dropAfterExecuting(QStringLiteral("'n2'"), 1);
    else
        m_server->sim.dropBeforeExecuting(QStringLiteral("'n2'"), 1);
    m_server->sim.clearStatements();
    QVERIFY(!table.synSave());
    QVERIFY(table.isSysError());
    // The insert of n1 went through, so p1, n2 and n3 are left, in that order. The client can't
    // tell whether n2 ran before the loss, so it is kept in both cases.
    QCOMPARE(ctrl->undoCommands(), pending + save.mid(1));
    // The undo commands don't count here: the controller is empty although three of them wait.
    QVERIFY(ctrl->isEmpty());
    QVERIFY(table.statements().isEmpty());
    QVERIFY(!table.isChanged());

    // An edit before the connection is back saves only itself.
    DBRow *later = table.append();
    later->set("Name", QStringLiteral("n4"));
    later->set("Domain", QStringLiteral("d"));
    QCOMPARE(table.diff(), QStringList{"insert Alias set Name='n4', Domain='d'"});

    QVERIFY(m_conn->reconnectHost());
    QVERIFY(waitUntil([&] { return m_conn->isConnected(); }));
    // Sends p1, n2 and n3 again. If n2 did run before the loss, the server has that row already,
    // and the call must still succeed.
    QVERIFY(ctrl->synApply(true));
    QVERIFY(ctrl->undoCommands().isEmpty());
    QVERIFY(table.synSave());
    QVERIFY(!table.isChanged());
    // The texts come sorted, not in the order of the inserts: p1 went out before n4 yet stands
    // last.
    QCOMPARE(m_server->rowTexts(QStringLiteral("Alias")),
             (QStringList{"a|d|first", "b|d|second", "n1|d|", "n2|d|", "n3|d|", "n4|d|", "p1|d|"}));
    // The statement the loss cut off went out twice (cut off, then again),
    // every other one once.
    const QStringList sent = m_server->allStatements();
    for (const QString &text : pending + save + QStringList{"insert Alias set Name='n4', Domain='d'"})
        QCOMPARE(sent.count(text), text == save.at(1) ? 2 : 1);
}

// A table kept across the end of its connection (a window's table over a
// reconnect that made a new connection) neither calls into the connection
// that is gone nor pretends to have one.
void TestTables::tableOutlivesItsConnection()
{
    auto table = std::make_unique<DBTable>(m_conn.get(), QStringLiteral("Alias"), aliasCols);
    QVERIFY(table->synSelect());
    // A copy follows the connection in its own right and has to notice its end too.
    DBTable copy(*table);
    m_conn->stop();
    m_conn.reset();
    QCOMPARE(table->conn(), nullptr);
    QCOMPARE(copy.conn(), nullptr);
    QVERIFY(!table->synSelect());
    QCOMPARE(table->errorCode(), 101);
    table->asynSelect();
    QCOMPARE(table->errorCode(), 101);
    // Destroyed while no connection exists, which must work as well; the copy follows at the end
    // of the test.
    table.reset();
}

namespace {

// Kept by a connection as its child, as per-connection caches are: it goes
// while the connection is still whole, and its table, with a request still
// queued, cancels that request on it.
class TablesOfTheConnection : public QObject
{
public:
    // Passing conn as the parent makes this a child that the connection deletes. The flag belongs
    // to the caller and must still exist then.
    TablesOfTheConnection(DBConn *conn, bool *sawConnection)
        : QObject(conn), m_table(conn, QStringLiteral("Alias"), aliasCols), m_saw(sawConnection)
    {
    }
    // The body runs before m_table is destroyed, so it can still ask the table whether it has its
    // connection.
    ~TablesOfTheConnection() override { *m_saw = m_table.conn() != nullptr; }
    DBTable &table() { return m_table; }

private:
    DBTable m_table;
    bool *m_saw;
};

} // namespace

void TestTables::childOfTheConnectionOwningATable()
{
    bool sawConnection = true;
    // Never deleted here, since the connection owns it.
    auto *child = new TablesOfTheConnection(m_conn.get(), &sawConnection);
    QVERIFY(child->table().synSelect());
    // Deliberately not waited for, so that the request can still be open when the connection
    // stops.
    child->table().asynSelect();
    m_conn->stop();
    // Destroys the child along with the connection, which writes sawConnection before the check
    // below.
    m_conn.reset();
    QVERIFY(sawConnection);
}

// The moc output is included after this because the Q_OBJECT classes are defined in this source
// file and not in a header.
VARDO_TEST_MAIN(TestTables)
} // namespace tst_tables
#include "tst_tables.moc"
