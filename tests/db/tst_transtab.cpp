/*
 * Drives a DBTransTab, an ordered set of DBTable objects on one connection, against a TablesServer
 * that is started anew for each test. The usual path is addTable, a load through asynSelect, edits
 * on rows, diff to file SQL statements in the connection's DBCtrl, then synApply or reset. The
 * tests judge the outcome by the statements the server recorded, by the row texts it holds and by
 * the state left in tables and controller. Because that record is shared by everything on the
 * connection, a test clears it before the step it wants to observe.
 */
#include "TestMain.h"

#include "DBCOL.h"
#include "DBCtrl.h"
#include "DBTable.h"
#include "DBTransTab.h"
#include "tables_server.h"
#include "tinydb_defs.h"

#include <QPointer>
#include <QSignalSpy>

#include <atomic>
#include <mutex>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_transtab {

namespace {

// The last field marks the key columns. Name and Domain carry 1, so they form the where clause of
// an update or delete, as in "where Name='a' and Domain='d'", while Description shows up only as a
// value. The entry with the null name ends the array.
const DBCOL aliasCols[] = {{TinyDBString, "Name", 1}, {TinyDBString, "Domain", 1}, {TinyDBString, "Description", 0},
                           {0, nullptr, 0}};
const DBCOL listCols[] = {{TinyDBString, "A", 0}, {TinyDBString, "B", 0}, {0, nullptr, 0}};
// No column is marked as key, so an update of this table has no where clause at all: the expected
// text is just "update Misc set X='1'".
const DBCOL miscCols[] = {{TinyDBString, "X", 0}, {TinyDBInt, "Y", 0}, {0, nullptr, 0}};

// Records the threads of the set's and the tables' completions.
class Probe : public QObject
{
    Q_OBJECT

public:
    // Guards tableThreads, which is appended to on the thread that emits and read on the test's
    // thread.
    std::mutex mutex;
    QList<QThread *> tableThreads;
    // Atomic because the slot writes it on the emitting thread while the test reads it without
    // taking the mutex.
    std::atomic<QThread *> setThread{nullptr};
    std::atomic<int> setCalls{0};

public slots:
    // Must be connected with Qt::DirectConnection. Only then does the slot run on the emitting
    // thread, so that currentThread names the emitter; a queued call would record the thread the
    // probe lives in.
    void slotTable(DBTable *)
    {
        std::lock_guard<std::mutex> lock(mutex);
        tableThreads << QThread::currentThread();
    }
    // Needs a direct connection for the same reason as slotTable. The thread is stored before the
    // count goes up, so whoever sees the new count also sees the thread that belongs to it.
    void slotSet(DBTransTab *)
    {
        setThread = QThread::currentThread();
        ++setCalls;
    }
};

} // namespace

// Qt Test runs init and cleanup around each test function, and around each data row of one, so
// edits and faults left on the server by one test cannot reach the next. The expected texts rely
// on the server's starting rows: two in Alias ("a|d|first" and "b|d|second"), three in List and
// one in Misc.
class TestTransTab : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void emptySetIsReadyAtOnce();
    void loadsInOrderOnTheWorker();
    void stopsAtTheFirstFailure();
    void diffUsesStableIds();
    void synApplyChangesTheServer();
    void partialApplyAcceptsWhatWentThrough();
    void lostConnectionLeavesTheRestToTheUndoCommands_data();
    void lostConnectionLeavesTheRestToTheUndoCommands();
    void resetEmptiesTheController();
    void isChangedCountsReadOnlyTables();
    void clearKeepsNotOwnedTables();
    void deletedWhileSelecting();

private:
    // This and the two helpers below return a bare new table. Either it goes into a set with
    // setOwnsTables(true), which deletes it, or the test has to delete it itself.
    DBTable *alias() { return new DBTable(m_conn.get(), QStringLiteral("Alias"), aliasCols, true); }
    DBTable *list() { return new DBTable(m_conn.get(), QStringLiteral("List"), listCols, true); }
    DBTable *misc() { return new DBTable(m_conn.get(), QStringLiteral("Misc"), miscCols); }
    bool load(DBTransTab &set);

    // A plain pointer, so that cleanup decides when the server goes: after the connection, not
    // before it.
    TablesServer *m_server = nullptr;
    std::unique_ptr<DBConn> m_conn;
};

// Leaves a running server, an open connection and an empty statement record behind.
void TestTransTab::init()
{
    m_server = new TablesServer;
    QString error;
    QVERIFY2(m_server->start(&error), qPrintable(error));
    m_conn = m_server->connected();
    QVERIFY(m_conn);
    // Drops anything recorded while connecting, so that a test can compare allStatements with
    // exactly what it caused itself. The test of the empty set relies on this when it expects no
    // statement.
    m_server->sim.clearStatements();
}

// The order matters: the connection is stopped and destroyed while its server still exists, and
// only then is the server deleted. The sets are locals of the test functions and are already gone
// here. The null check covers an init that got no connection.
void TestTransTab::cleanup()
{
    if (m_conn)
        m_conn->stop();
    m_conn.reset();
    delete m_server;
    m_server = nullptr;
}

// Starts an asynchronous load and waits until either outcome is signalled. The spies are attached
// before asynSelect, since a signal sent early would otherwise be missed and the wait would run
// into its time limit. Only a ready signal gives true; an error and a time-out both give false, so
// a test that cares which one it was attaches its own spy.
bool TestTransTab::load(DBTransTab &set)
{
    QSignalSpy ready(&set, &DBTransTab::signalSelectIsReady);
    QSignalSpy error(&set, &DBTransTab::signalSelectIsError);
    set.asynSelect();
    if (!waitUntil([&] { return ready.size() + error.size() > 0; }))
        return false;
    return ready.size() == 1;
}

// With no tables there is nothing to select, so the finished signal is sent from within asynSelect
// itself. The direct connection lets the probe count it before the call returns. The ready signal
// is waited for instead, as it may need the event loop.
void TestTransTab::emptySetIsReadyAtOnce()
{
    DBTransTab set(m_conn.get());
    Probe probe;
    connect(&set, &DBTransTab::signalSelectIsFinished, &probe, &Probe::slotSet,
            Qt::DirectConnection);
    QSignalSpy ready(&set, &DBTransTab::signalSelectIsReady);
    set.asynSelect();
    QCOMPARE(probe.setCalls.load(), 1); // emitted directly
    QVERIFY(waitUntil([&] { return ready.size() == 1; }));
    QVERIFY(m_server->allStatements().isEmpty());
}

// The tables are selected in the order they were added, one statement each, and being read-only
// does not exempt List from loading. The finished signals of the tables and of the set come from
// another thread than the test's, whereas ready arrives on the test's own thread.
void TestTransTab::loadsInOrderOnTheWorker()
{
    DBTransTab set(m_conn.get());
    set.setOwnsTables(true);
    DBTable *a = alias();
    DBTable *l = list();
    DBTable *m = misc();
    set.addTable(a);
    set.addTable(l, true);
    set.addTable(m);
    Probe probe;
    for (DBTable *t : {a, l, m})
        connect(t, &DBTable::signalSelectIsFinished, &probe, &Probe::slotTable,
                Qt::DirectConnection);
    connect(&set, &DBTransTab::signalSelectIsFinished, &probe, &Probe::slotSet,
            Qt::DirectConnection);
    std::atomic<QThread *> readyThread{nullptr};
    connect(&set, &DBTransTab::signalSelectIsReady, this,
            [&] { readyThread = QThread::currentThread(); });

    QVERIFY(load(set));
    QCOMPARE(set.errorCode(), 0);
    QCOMPARE(m_server->allStatements(),
             (QStringList{"select Name, Domain, Description from Alias", "select A, B from List",
                          "select X, Y from Misc"}));
    QCOMPARE(a->rows().size(), size_t(2));
    QCOMPARE(l->rows().size(), size_t(3));
    QCOMPARE(m->rows().size(), size_t(1));
    {
        // The list was filled on another thread, so it is read under the same lock the slot takes.
        std::lock_guard<std::mutex> lock(probe.mutex);
        QCOMPARE(probe.tableThreads.size(), 3);
        for (QThread *t : probe.tableThreads)
            QVERIFY(t != QThread::currentThread());
    }
    QVERIFY(probe.setThread.load() != QThread::currentThread());
    QCOMPARE(probe.setCalls.load(), 1);
    QCOMPARE(readyThread.load(), QThread::currentThread());
}

// A failing select ends the load: the tables before it hold new rows, the failed one keeps what it
// had, and the tables after it are not asked for. The error code and text of the set are those of
// the failed table.
void TestTransTab::stopsAtTheFirstFailure()
{
    DBTransTab set(m_conn.get());
    set.setOwnsTables(true);
    DBTable *a = alias();
    DBTable *l = list();
    DBTable *m = misc();
    set.addTable(a);
    set.addTable(l);
    set.addTable(m);
    // List is loaded on its own first, so that it has rows to lose. The id of its first row is
    // compared after the failed load and shows that the old rows were kept, not replaced by equal
    // ones.
    QVERIFY(l->synSelect());
    const int oldId = l->rows().front()->id();
    m_server->sim.clearStatements();

    // The fault hits statements containing this text and stays in force until clearFaults below,
    // without which the second load would fail too.
    m_server->sim.failOn(QStringLiteral("from List"), TinyDBErrTableNotFound);
    // The spies inside load are gone when it returns, so the error text carried by the signal has
    // to be caught here.
    QSignalSpy error(&set, &DBTransTab::signalSelectIsError);
    QVERIFY(!load(set));
    QCOMPARE(error.size(), 1);
    QCOMPARE(set.errorCode(), int(TinyDBErrTableNotFound));
    QCOMPARE(error.first().first().toString(), l->errorText());
    QCOMPARE(set.errorText(), l->errorText());
    QCOMPARE(m_server->allStatements(),
             (QStringList{"select Name, Domain, Description from Alias", "select A, B from List"}));
    QCOMPARE(a->rows().size(), size_t(2)); // the first holds its new rows
    QCOMPARE(l->rows().front()->id(), oldId); // the failed one keeps its rows
    QVERIFY(!m->isLoaded());

    // The next load starts over.
    m_server->sim.clearFaults();
    QVERIFY(load(set));
    QCOMPARE(set.errorCode(), 0);
    QVERIFY(m->isLoaded());
}

// An id is the base given to diff plus the position of the table in the set, and read-only tables
// take up a position too. With base 100, List at position 0 would be 100 but files nothing, Alias
// gets 101 and Misc 102. The fourth table has its own id 7, which is used in place of 103. Because
// ids stay the same from one diff to the next, a later diff replaces a table's earlier statements
// instead of adding to them.
void TestTransTab::diffUsesStableIds()
{
    DBTransTab set(m_conn.get());
    set.setOwnsTables(true);
    DBTable *readOnly = list();
    DBTable *a = alias();
    DBTable *m = misc();
    DBTable *own = new DBTable(m_conn.get(), QStringLiteral("Alias"), aliasCols, true);
    own->setCtrlId(7);
    set.addTable(readOnly, true);
    set.addTable(a);
    set.addTable(m);
    set.addTable(own);
    QVERIFY(load(set));

    readOnly->rows().front()->set("B", QStringLiteral("changed")); // never diffed
    a->rows().front()->set("Description", QStringLiteral("x"));
    m->rows().front()->set("X", QStringLiteral("1"));
    own->append()->set("Name", QStringLiteral("o"));
    // Has to exist before diff runs, as it collects the debug lines that diff causes: one
    // predatabase line for each of the three statements.
    DebugLines debug;
    set.diff(100);
    DBCtrl *ctrl = m_conn->ctrl();
    QCOMPARE(ctrl->statements(101),
             QStringList{"update Alias set Description='x' where Name='a' and Domain='d'"});
    QCOMPARE(ctrl->statements(102), QStringList{"update Misc set X='1'"});
    QCOMPARE(ctrl->statements(7), QStringList{"insert Alias set Name='o'"});
    QCOMPARE(ctrl->statements().size(), 3);
    QCOMPARE(debug.lines(UtDebugObject::MessageType::predatabase).size(), 3);

    // Editing back empties the id again.
    a->rows().front()->set("Description", QStringLiteral("first"));
    set.diff(100);
    QVERIFY(ctrl->statements(101).isEmpty());
    QCOMPARE(ctrl->statements().size(), 2);
}

// Takes one deletion and one update from the rows to the server, in the order of the tables. Alias
// is left with "b|d|second", and the Misc row keeps its X of 0 and gets 9 for Y.
void TestTransTab::synApplyChangesTheServer()
{
    DBTransTab set(m_conn.get());
    set.setOwnsTables(true);
    DBTable *a = alias();
    DBTable *m = misc();
    set.addTable(a);
    set.addTable(m);
    QVERIFY(load(set));
    a->remove(a->rows().front().get());
    m->rows().front()->set("Y", QStringLiteral("9"));
    set.diff(10);
    // Removes the selects of the load from the record, so that only what synApply sends is
    // compared.
    m_server->sim.clearStatements();
    QVERIFY(set.synApply());
    QCOMPARE(m_server->allStatements(),
             (QStringList{"delete from Alias where Name='a' and Domain='d'", "update Misc set Y='9'"}));
    QCOMPARE(m_server->rowTexts(QStringLiteral("Alias")), QStringList{"b|d|second"});
    QCOMPARE(m_server->rowTexts(QStringLiteral("Misc")), QStringList{"0|9"});
    // A successful apply makes the current rows the new originals. Set, controller and table must
    // agree on that, or the next diff would file the same changes a second time.
    QVERIFY(!set.isChanged());
    QVERIFY(m_conn->ctrl()->isEmpty());
    QVERIFY(a->diff().isEmpty());
}

// Three statements are filed: the Misc update, the insert of n1 and an insert of b|d, which the
// server already holds. The first two run and the third is refused. Acceptance goes by statement,
// not by table: Alias then has its two loaded rows plus n1 as originals and stays changed only
// because of the refused row.
void TestTransTab::partialApplyAcceptsWhatWentThrough()
{
    DBTransTab set(m_conn.get());
    set.setOwnsTables(true);
    DBTable *m = misc();
    DBTable *a = alias();
    set.addTable(m);
    set.addTable(a);
    QVERIFY(load(set));
    m->rows().front()->set("X", QStringLiteral("1"));
    DBRow *first = a->append();
    first->set("Name", QStringLiteral("n1"));
    first->set("Domain", QStringLiteral("d"));
    DBRow *second = a->append();
    second->set("Name", QStringLiteral("b")); // duplicate key
    second->set("Domain", QStringLiteral("d"));
    set.diff(0);
    QCOMPARE(m_conn->ctrl()->statements().size(), 3);

    QVERIFY(!set.synApply());
    QCOMPARE(set.errorCode(), int(TinyDBErrDuplicateKey));
    QVERIFY(!m->isChanged());              // all its statements went through
    QCOMPARE(a->origRows().size(), size_t(3)); // the first new row is accepted
    QVERIFY(a->isChanged());

    // Correcting the key in the same row is enough. The new diff replaces the refused insert in
    // the controller and does not file n1 again, which would now be a duplicate itself.
    second->set("Name", QStringLiteral("n2"));
    set.diff(0);
    QCOMPARE(m_conn->ctrl()->statements(), QStringList{"insert Alias set Name='n2', Domain='d'"});
    m_server->sim.clearStatements();
    QVERIFY(set.synApply());
    QCOMPARE(m_server->allStatements(), QStringList{"insert Alias set Name='n2', Domain='d'"});
    QCOMPARE(m_server->rowTexts(QStringLiteral("Alias")),
             (QStringList{"a|d|first", "b|d|second", "n1|d|", "n2|d|"}));
}

// The flag tells whether the server had executed the insert of n1 when the connection dropped. The
// client sees the same loss in both cases and cannot tell them apart, so both must end with the
// same rows.
void TestTransTab::lostConnectionLeavesTheRestToTheUndoCommands_data()
{
    QTest::addColumn<bool>("ranBeforeTheLoss");
    QTest::newRow("dropped before it ran") << false;
    QTest::newRow("dropped after it ran") << true;
}

// Cut off in the middle, the statements not done live on as undo commands
// only: the tables take them as theirs, and a diff before the re-send files
// none of them again.
void TestTransTab::lostConnectionLeavesTheRestToTheUndoCommands()
{
    QFETCH(bool, ranBeforeTheLoss);
    DBTransTab set(m_conn.get());
    set.setOwnsTables(true);
    DBTable *m = misc();
    DBTable *a = alias();
    set.addTable(m);
    set.addTable(a);
    QVERIFY(load(set));
    m->rows().front()->set("X", QStringLiteral("1"));
    for (const char *name : {"n1", "n2"}) {
        DBRow *row = a->append();
        row->set("Name", QLatin1String(name));
        row->set("Domain", QStringLiteral("d"));
    }
    set.diff(0);
    DBCtrl *ctrl = m_conn->ctrl();
    // Holds, in this order, the Misc update, the insert of n1 and the insert of n2. The drop hits
    // the statement at index 1, so batch.mid(1) below is the cut-off insert and the one that was
    // never sent.
    const QStringList batch = ctrl->statements();
    QCOMPARE(batch.size(), 3);

    // Both faults look for the text of the n1 insert. They must not strike again, since the very
    // same text is sent once more after reconnecting and has to get through then.
    if (ranBeforeTheLoss)
        m_server->sim.dropAfterExecuting(QStringLiteral("'n1'"), 1);
    else
        m_server->sim.dropBeforeExecuting(QStringLiteral("'n1'"), 1);
    QVERIFY(!set.synApply());
    QVERIFY(set.isSysError());
    QVERIFY(ctrl->isEmpty());
    QCOMPARE(ctrl->undoCommands(), batch.mid(1));
    // Neither table counts as changed although the inserts of n1 and n2 are still unconfirmed. The
    // undo commands now carry them, and keeping them as changes in the table as well would send
    // them twice.
    QVERIFY(!m->isChanged());
    QVERIFY(!a->isChanged());

    // An edit before the connection is back files only itself.
    DBRow *later = a->append();
    later->set("Name", QStringLiteral("n3"));
    later->set("Domain", QStringLiteral("d"));
    set.diff(0);
    QCOMPARE(ctrl->statements(), QStringList{"insert Alias set Name='n3', Domain='d'"});

    QVERIFY(m_conn->reconnectHost());
    QVERIFY(waitUntil([&] { return m_conn->isConnected(); }));
    // Between them the two applies deliver n1, n2 and n3. Where n1 had already run before the
    // loss, sending it again must neither fail the apply nor leave a second row.
    QVERIFY(ctrl->synApply(true));
    QVERIFY(set.synApply());
    QCOMPARE(m_server->rowTexts(QStringLiteral("Alias")),
             (QStringList{"a|d|first", "b|d|second", "n1|d|", "n2|d|", "n3|d|"}));
    // The cut-off statement went out twice (cut off, then again), the
    // others once.
    const QStringList sent = m_server->allStatements();
    for (const QString &text : batch + QStringList{"insert Alias set Name='n3', Domain='d'"})
        QCOMPARE(sent.count(text), text == batch.at(1) ? 2 : 1);
}

// The statement under id 500 is added directly to the controller and belongs to no table of the
// set. A reset removes it along with the set's own, so it empties the whole controller of the
// connection and not just the ids that diff used. The edited row goes back to its loaded text
// "first".
void TestTransTab::resetEmptiesTheController()
{
    DBTransTab set(m_conn.get());
    set.setOwnsTables(true);
    DBTable *a = alias();
    set.addTable(a);
    QVERIFY(load(set));
    m_conn->ctrl()->add(500, {QStringLiteral("update Misc set X='2'")}, false);
    a->rows().front()->set("Description", QStringLiteral("x"));
    set.diff(0);
    QCOMPARE(m_conn->ctrl()->statements().size(), 2);
    set.reset();
    QVERIFY(m_conn->ctrl()->isEmpty());
    QCOMPARE(a->rows().front()->text("Description"), QStringLiteral("first"));
    QVERIFY(!set.isChanged());
}

// A read-only table is left out of diff and reset but still counts in isChanged. An edit in such a
// table therefore keeps the set changed even after a reset.
void TestTransTab::isChangedCountsReadOnlyTables()
{
    DBTransTab set(m_conn.get());
    set.setOwnsTables(true);
    DBTable *readOnly = list();
    DBTable *a = alias();
    set.addTable(readOnly, true);
    set.addTable(a);
    QVERIFY(load(set));
    QVERIFY(!set.isChanged());
    readOnly->rows().front()->set("B", QStringLiteral("changed"));
    QVERIFY(set.isChanged());
    set.reset(); // read-only tables are not reset with the set
    QVERIFY(set.isChanged());
}

// Whether clear deletes a table depends on the set's ownership flag and on the third argument of
// addTable, which exempts a single table. Being read-only makes no difference: that table is
// deleted like the other. The QPointers become null when their table is destroyed, which is how
// deletion is seen without touching a dead object.
void TestTransTab::clearKeepsNotOwnedTables()
{
    auto kept = std::make_unique<DBTable>(m_conn.get(), QStringLiteral("Misc"), miscCols);
    QPointer<DBTable> owned = alias();
    QPointer<DBTable> readOnly = list();
    {
        DBTransTab set(m_conn.get());
        set.setOwnsTables(true);
        set.addTable(owned);
        // Passing true as the third argument is essential here, as the unique_ptr outside the
        // block deletes this table too.
        set.addTable(kept.get(), false, true);
        set.addTable(readOnly, true);
        set.clear();
        QCOMPARE(set.count(), 0);
        QVERIFY(owned.isNull());
        QVERIFY(readOnly.isNull());

        // A set that does not own its tables deletes none.
        DBTable *t = list();
        QPointer<DBTable> guard = t;
        set.setOwnsTables(false);
        set.addTable(t);
        set.clear();
        QVERIFY(!guard.isNull());
        delete t;
    }
    QCOMPARE(kept->name(), QStringLiteral("Misc"));
}

// Deleting the set in the middle of a load must stop the rest of it: no finished signal and no
// further select, while the connection stays usable for others.
void TestTransTab::deletedWhileSelecting()
{
    // Holds back the answer to the List select, so that there is time to delete the set while that
    // select is under way.
    m_server->sim.delayOn(QStringLiteral("from List"), 300, 1);
    Probe probe;
    auto *set = new DBTransTab(m_conn.get());
    set->setOwnsTables(true);
    set->addTable(alias());
    set->addTable(list());
    set->addTable(misc());
    connect(set, &DBTransTab::signalSelectIsFinished, &probe, &Probe::slotSet,
            Qt::DirectConnection);
    set->asynSelect();
    // Two recorded statements mean that the Alias select is done and the List select has reached
    // the server, so the deletion below falls into the delay.
    QVERIFY(waitUntil([&] { return m_server->allStatements().size() >= 2; }));
    delete set; // the second select waits at the server
    // A table outside the set selects over the same connection. Its statement is the third and
    // last one recorded; had the set gone on to its own Misc select, there would be four. The
    // short wait after it gives a late signal the chance to show up in the probe.
    DBTable other(m_conn.get(), QStringLiteral("Misc"), miscCols);
    QVERIFY(other.synSelect());
    QTest::qWait(100);
    QCOMPARE(probe.setCalls.load(), 0);
    QCOMPARE(m_server->allStatements().last(), QStringLiteral("select X, Y from Misc"));
    QCOMPARE(m_server->allStatements().size(), 3); // the set's third select never went
}

VARDO_TEST_MAIN(TestTransTab)
} // namespace tst_transtab
#include "tst_transtab.moc"
