// Ordered statement batches and the change controller's statement store,
// against the stand-in server with injected faults.

#include "TestMain.h"

#include "DBConn.h"
#include "DBCtrl.h"
#include "DBReq.h"
#include "DBStatementMasker.h"
#include "DBTransReq.h"
#include "connserver_fixture.h"

#include <QSignalSpy>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_batch {

namespace {

// The text matters to the letter: faults are matched by parts such as Name='b2', and the
// statements seen by the server are compared with these strings.
QString insert(const QString &name)
{
    return QStringLiteral("insert Item set Name='%1'").arg(name);
}

// The faults below mostly strike the middle one, so there is a statement that went through, one in
// doubt and one not yet sent. three.mid(1) is then what remains, b2 and b3.
const QStringList three = {insert(QStringLiteral("b1")), insert(QStringLiteral("b2")),
                           insert(QStringLiteral("b3"))};

} // namespace

// Each test gets a server and a connection of its own. The fault tests prepare a failure, run a
// batch and then check three places: the rows on the server, the controller's pending statements
// and its undo commands. A refusal by the server and a lost connection leave these in different
// states, and that difference is what the tests hold fast.
class TestBatch : public QObject
{
    Q_OBJECT

private:
    // Declared before the connection, so that the connection is destroyed first.
    std::unique_ptr<ConnServer> m_server;
    std::unique_ptr<DBConn> m_conn;

    // The controller is reached through the connection, so no pointer to it is kept that could
    // outlive cleanup().
    DBCtrl *ctrl() { return m_conn->ctrl(); }
    // Files the statements under ids 1, 2, 3 ... and loads the controller's batch.
    DBTransReq *pendingBatch(const QStringList &statements)
    {
        for (int i = 0; i < statements.size(); ++i)
            ctrl()->setStatements(i + 1, {statements.at(i)});
        // The batch gets a copy of the pending statements. It doesn't follow later changes of the
        // store, so a second run needs its content loaded again.
        ctrl()->trans()->content() = ctrl()->statements();
        return ctrl()->trans();
    }
    bool resendUndo()
    {
        // The name decides how the controller is treated: under this one, commands that went
        // through leave the undo store, whereas a batch with the table-save name leaves pending
        // statements alone when it is refused.
        DBTransReq undo(m_conn.get(), true, DBTransReq::ctrlUndoName);
        undo.content() = ctrl()->undoCommands();
        return undo.synExec();
    }
    bool reconnect()
    {
        // reconnectHost() succeeding isn't taken as enough; the wait makes sure that the next
        // batch finds a live connection.
        return m_conn->reconnectHost() && waitUntil([&] { return m_conn->isConnected(); });
    }
    QStringList itemNames()
    {
        QStringList names;
        for (const QVariantList &row : m_server->sim.rows(QStringLiteral("Item")).rows)
            names.append(row.value(0).toString());
        // Sorted, so the checks don't depend on the order of the server's rows.
        names.sort();
        return names;
    }

private slots:
    void init()
    {
        m_server = std::make_unique<ConnServer>();
        QString error;
        QVERIFY2(m_server->start(&error), qPrintable(error));
        m_conn = m_server->connected();
        QVERIFY(m_conn);
        // Forgets what was sent while connecting, since some tests compare the full list of
        // statements.
        m_server->sim.clearStatements();
    }
    void cleanup()
    {
        // The connection goes while its server is still there.
        m_conn.reset();
        m_server.reset();
    }

    // Statement store
    void sendingOrder();
    void emptinessSignal();
    void listings();
    void undoCommandStore();
    void batchCopies();

    // Batches
    void allStatementsRun();
    void emptyBatch();
    void refusedStatement();
    void receiverStopsTheBatch();
    void lostBeforeTheSecondRuns();
    void lostAfterTheSecondRan();
    void failedResendDropsThoseThatWent();
    void tableSaveCutOff();
    void refusedTableSaveLeavesTheController();
};

// Statements are sent in the order of their ids, not in the order of filing: filed as 5, 2, 9 they
// come out as 2, 5, 9. Within an id they keep the order given.
void TestBatch::sendingOrder()
{
    ctrl()->setStatements(5, {QStringLiteral("a5"), QStringLiteral("b5")});
    ctrl()->setStatements(2, {QStringLiteral("a2")});
    ctrl()->setStatements(9, {QStringLiteral("a9")});
    QCOMPARE(ctrl()->statements(), (QStringList{"a2", "a5", "b5", "a9"}));
    QCOMPARE(ctrl()->statements(5), (QStringList{"a5", "b5"}));
    // Replacing an id's statements keeps the others.
    ctrl()->setStatements(5, {QStringLiteral("c5")});
    QCOMPARE(ctrl()->statements(), (QStringList{"a2", "c5", "a9"}));
}

// The signal marks a change between empty and not empty, with true for empty. Filing the second
// statement sends none, and neither does removing the first while the second is pending.
void TestBatch::emptinessSignal()
{
    QSignalSpy spy(ctrl(), &DBCtrl::signalEmpty);
    ctrl()->setStatements(1, {QStringLiteral("x")});
    ctrl()->setStatements(2, {QStringLiteral("y")});
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).toBool(), false);
    // An empty list removes the id from the store.
    ctrl()->setStatements(1, {});
    QCOMPARE(spy.size(), 1);
    ctrl()->setStatements(2, {});
    QCOMPARE(spy.size(), 2);
    QCOMPARE(spy.at(1).at(0).toBool(), true);
    QVERIFY(ctrl()->isEmpty());
    ctrl()->clear(); // nothing pending: no signal
    QCOMPARE(spy.size(), 2);
    ctrl()->setStatements(3, {QStringLiteral("z")});
    ctrl()->setError(203, QStringLiteral("x"));
    ctrl()->clear();
    // Filing id 3 gave the third signal and clear() the fourth; setError() in between sent none.
    QCOMPARE(spy.size(), 4);
    QCOMPARE(spy.at(3).at(0).toBool(), true);
    // clear() drops the error along with the statements.
    QCOMPARE(ctrl()->errorCode(), 0);
}

void TestBatch::listings()
{
    // Created before the listing, because it records just what is reported during its lifetime.
    DebugCapture capture;
    // Filed first but under the higher id, so it is listed last. The value after NUL: must appear
    // masked in both listings.
    ctrl()->setStatements(7, {QStringLiteral("update Item set Note='NUL:topsecret'")});
    ctrl()->setStatements(3, {QStringLiteral("s1"), QStringLiteral("s2")});
    ctrl()->showSQL();
    const QString m = DBStatementMasker::maskText();
    QCOMPARE(capture.texts(UtDebugObject::MessageType::predatabase),
             (QStringList{"{1} s1", "{2} s2", "{3} update Item set Note='NUL:" + m + "'"}));
    for (const auto &msg : capture.messages())
        QCOMPARE(msg.level, 14);
    // Without a list of its own the call takes the pending statements, skipping as many as the
    // number says: s1 is left out, and the listing counts from 1 again.
    ctrl()->addUndoCommands(1);
    ctrl()->showUndoSQL();
    QCOMPARE(capture.texts(UtDebugObject::MessageType::undodatabase),
             (QStringList{"{1} s2", "{2} update Item set Note='NUL:" + m + "'"}));
}

void TestBatch::undoCommandStore()
{
    ctrl()->addUndoCommands(0, {QStringLiteral("u1"), QStringLiteral("u2"), QStringLiteral("u3")});
    // The number tells how many leading entries to skip, so x and y are passed over and u4 is
    // appended.
    ctrl()->addUndoCommands(2, {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("u4")});
    QCOMPARE(ctrl()->undoCommands(), (QStringList{"u1", "u2", "u3", "u4"}));
    ctrl()->setUncertainUndo(2);
    // Removing one command from the front shifts the uncertain mark from 2 to 1, so it still
    // points at u3.
    ctrl()->clearUndoCommands(1);
    QCOMPARE(ctrl()->undoCommands(), (QStringList{"u2", "u3", "u4"}));
    QCOMPARE(ctrl()->uncertainUndo(), 1);
    // This removes u2 and u3, the marked one among them, and the mark falls back to -1 for none.
    ctrl()->clearUndoCommands(2);
    QCOMPARE(ctrl()->uncertainUndo(), -1);
    ctrl()->clearUndoCommands(10); // more than there are
    QVERIFY(ctrl()->undoCommands().isEmpty());
    ctrl()->addUndoCommands(0, {QStringLiteral("v")});
    // One command is stored, so index 5 is out of range.
    ctrl()->setUncertainUndo(5); // outside: none
    QCOMPARE(ctrl()->uncertainUndo(), -1);
    ctrl()->setUncertainUndo(0);
    ctrl()->clearUndoCommands();
    QVERIFY(ctrl()->undoCommands().isEmpty());
    QCOMPARE(ctrl()->uncertainUndo(), -1);
}

void TestBatch::batchCopies()
{
    DBTransReq a(m_conn.get(), true, DBTransReq::tableSaveName);
    a.content() = three;
    DBTransReq copy(a);
    QCOMPARE(copy.objectName(), QStringLiteral("DBTable::synSave"));
    QCOMPARE(copy.content(), three);
    QVERIFY(copy.isUndo());
    DBTransReq b(m_conn.get(), false, DBTransReq::ctrlName);
    // Assignment takes over the statements and the undo flag but keeps the target's name, unlike
    // the copy constructor above. As the name decides how the controller is treated, assigning
    // can't change that role.
    b = a;
    QCOMPARE(b.objectName(), QStringLiteral("DBCtrl::trans"));
    QCOMPARE(b.content(), three);
    QVERIFY(b.isUndo());
}

void TestBatch::allStatementsRun()
{
    DBTransReq *t = pendingBatch(three);
    QList<QString> executed;
    connect(t, &DBTransReq::signalSynExecuted, this,
            [&](DBReq *r, bool *) { executed.append(r->sql()); });
    QVERIFY(t->synExec());
    QCOMPARE(executed, three);
    QCOMPARE(t->executed(), 3);
    QCOMPARE(itemNames(), (QStringList{"b1", "b2", "b3"}));
    QCOMPARE(m_server->allStatements(), three);
}

// Nothing to do counts as success, and nothing is sent to the server.
void TestBatch::emptyBatch()
{
    DBTransReq t(m_conn.get(), true, DBTransReq::ctrlName);
    QVERIFY(t.synExec());
    QCOMPARE(t.errorCode(), 0);
    QVERIFY(m_server->allStatements().isEmpty());
}

void TestBatch::refusedStatement()
{
    // The server answers this one statement with code 203 and the connection stays up, so the
    // outcome of each statement is known.
    m_server->sim.failOn(QStringLiteral("Name='b2'"), 203);
    DBTransReq *t = pendingBatch(three);
    QVERIFY(!t->synExec());
    QCOMPARE(t->errorCode(), 203);
    QCOMPARE(t->errorText(), QStringLiteral("Error: database table duplicate key"));
    // Counted from zero: the second statement failed.
    QCOMPARE(t->position(), 1);
    QCOMPARE(itemNames(), QStringList{"b1"});         // the first is done on the server
    QVERIFY(!m_server->allStatements().contains(three.at(2))); // the third not sent
    // Undo commands are kept for a lost connection; after a plain refusal the remaining statements
    // stay pending instead.
    QVERIFY(ctrl()->undoCommands().isEmpty());
    // The one that went through leaves the store: sending it again would
    // be refused as a duplicate for ever.
    QCOMPARE(ctrl()->statements(), three.mid(1));

    m_server->sim.clearFaults();
    // Loaded again from the store, which no longer has b1; the batch's old content would start
    // with it.
    t->content() = ctrl()->statements();
    QVERIFY(t->synExec());
    QCOMPARE(itemNames(), (QStringList{"b1", "b2", "b3"}));
}

void TestBatch::receiverStopsTheBatch()
{
    DBTransReq *t = pendingBatch(three);
    // The receiver is called after a statement has run, so it can prevent the next one but not the
    // one reported.
    auto c = connect(t, &DBTransReq::signalSynExecuted, this, [](DBReq *, bool *goOn) { *goOn = false; });
    QVERIFY(!t->synExec());
    // The batch belongs to the controller and lives on, so the stopping receiver is taken off
    // again.
    disconnect(c);
    // A stop returns false with code 0; that is how a caller tells it from a failure.
    QCOMPARE(t->errorCode(), 0);
    QCOMPARE(t->executed(), 1);
    QCOMPARE(itemNames(), QStringList{"b1"});
    QCOMPARE(ctrl()->statements(), three.mid(1));
    QVERIFY(ctrl()->undoCommands().isEmpty());
}

void TestBatch::lostBeforeTheSecondRuns()
{
    // The fault strikes once, so the same statement goes through when it is sent again below.
    m_server->sim.dropBeforeExecuting(QStringLiteral("Name='b2'"), 1);
    QSignalSpy empty(ctrl(), &DBCtrl::signalEmpty);
    DBTransReq *t = pendingBatch(three);
    QVERIFY(!t->synExec());
    QCOMPARE(t->errorCode(), 101);
    // On a lost connection the statements not known to be done move from the pending store to the
    // undo commands: b2 and b3, while b1 is finished.
    QVERIFY(ctrl()->isEmpty());
    QCOMPARE(ctrl()->undoCommands(), three.mid(1));
    // Index 0 is b2. From the client's side it can't be known whether b2 ran before the connection
    // broke, hence the mark.
    QCOMPARE(ctrl()->uncertainUndo(), 0);
    QCOMPARE(empty.last().at(0).toBool(), true);
    QCOMPARE(itemNames(), QStringList{"b1"});

    QVERIFY(reconnect());
    QVERIFY(resendUndo());
    QCOMPARE(itemNames(), (QStringList{"b1", "b2", "b3"}));
}

void TestBatch::lostAfterTheSecondRan()
{
    // The counterpart of the test before: b2 does run this time. The client sees the same code 101
    // and keeps the same undo commands, and the difference shows when they are sent again.
    m_server->sim.dropAfterExecuting(QStringLiteral("Name='b2'"), 1);
    DBTransReq *t = pendingBatch(three);
    QVERIFY(!t->synExec());
    QCOMPARE(t->errorCode(), 101);
    QCOMPARE(itemNames(), (QStringList{"b1", "b2"})); // it ran, the reply was lost
    QCOMPARE(ctrl()->undoCommands(), three.mid(1));
    QCOMPARE(ctrl()->uncertainUndo(), 0);

    QVERIFY(reconnect());
    DebugCapture capture;
    QVERIFY(resendUndo()); // its duplicate-key answer counts as done
    QCOMPARE(itemNames(), (QStringList{"b1", "b2", "b3"}));
    QVERIFY(capture.contains(QStringLiteral("already done")));

    // A duplicate of any other undo command is a failure.
    ctrl()->clearUndoCommands();
    // b1 exists on the server already, b4 doesn't. The mark is on b4 at index 0, so the
    // duplicate-key answer for b1 at index 1 isn't excused.
    ctrl()->addUndoCommands(0, {insert(QStringLiteral("b4")), insert(QStringLiteral("b1"))});
    ctrl()->setUncertainUndo(0);
    QVERIFY(!resendUndo());
    // b4 went through and left the store, and the mark went with it.
    QCOMPARE(ctrl()->undoCommands(), QStringList{insert(QStringLiteral("b1"))});
    QCOMPARE(ctrl()->uncertainUndo(), -1);
}

void TestBatch::failedResendDropsThoseThatWent()
{
    // Fills the undo store directly, without a broken batch before it.
    ctrl()->addUndoCommands(0, three);
    m_server->sim.failOn(QStringLiteral("Name='b2'"), 205);
    DebugCapture capture;
    DBTransReq undo(m_conn.get(), true, DBTransReq::ctrlUndoName);
    undo.content() = ctrl()->undoCommands();
    QVERIFY(!undo.synExec());
    QCOMPARE(undo.errorCode(), 205);
    QCOMPARE(ctrl()->undoCommands(), three.mid(1));
    // A failed re-send lists the commands that are left, numbered from 1.
    QCOMPARE(capture.texts(UtDebugObject::MessageType::undodatabase),
             (QStringList{"{1} " + three.at(1), "{2} " + three.at(2)}));

    // Lost during the re-send: the failed one leads, marked uncertain.
    m_server->sim.clearFaults();
    m_server->sim.dropAfterExecuting(QStringLiteral("Name='b3'"), 1);
    // b1 is gone from the store by now, so b2 comes first and goes through; b3 runs as well, but
    // its reply is lost.
    undo.content() = ctrl()->undoCommands();
    QVERIFY(!undo.synExec());
    QCOMPARE(ctrl()->undoCommands(), three.mid(2));
    QCOMPARE(ctrl()->uncertainUndo(), 0);
    QVERIFY(reconnect());
    // The server has b3 already. The re-send still succeeds, because b3 is the marked command and
    // its duplicate-key answer counts as done.
    QVERIFY(resendUndo());
    QCOMPARE(itemNames(), (QStringList{"b1", "b2", "b3"}));
}

void TestBatch::tableSaveCutOff()
{
    // These two are pending in the controller and not part of the save, yet the lost connection
    // affects them too.
    ctrl()->setStatements(4, {insert(QStringLiteral("p1"))});
    ctrl()->setStatements(8, {insert(QStringLiteral("p2"))});
    ctrl()->addUndoCommands(0, {QStringLiteral("old undo")});
    m_server->sim.dropBeforeExecuting(QStringLiteral("Name='b2'"), 1);
    DBTransReq save(m_conn.get(), true, DBTransReq::tableSaveName);
    save.content() = three;
    QVERIFY(!save.synExec());
    QCOMPARE(save.errorCode(), 101);
    // The old undo command is replaced. The pending p1 and p2 come first in the order of their
    // ids, followed by what the save didn't finish, b2 and b3.
    QCOMPARE(ctrl()->undoCommands(),
             (QStringList{insert(QStringLiteral("p1")), insert(QStringLiteral("p2")), three.at(1),
                          three.at(2)}));
    // The mark counts within the joined list: p1 is 0, p2 is 1, and b2, which was under way, is 2.
    QCOMPARE(ctrl()->uncertainUndo(), 2);
    QVERIFY(ctrl()->isEmpty());
}

void TestBatch::refusedTableSaveLeavesTheController()
{
    ctrl()->setStatements(4, {insert(QStringLiteral("p1"))});
    // The very first statement is refused, with the connection intact. The save's statements were
    // not in the pending store, so p1 must remain there and nothing moves to the undo commands.
    m_server->sim.failOn(QStringLiteral("Name='b1'"), 203);
    DBTransReq save(m_conn.get(), true, DBTransReq::tableSaveName);
    save.content() = three;
    QVERIFY(!save.synExec());
    QCOMPARE(save.errorCode(), 203);
    QCOMPARE(ctrl()->statements(), QStringList{insert(QStringLiteral("p1"))});
    QVERIFY(ctrl()->undoCommands().isEmpty());

    // Without the undo flag a lost connection keeps the controller as it is.
    m_server->sim.clearFaults();
    m_server->sim.dropBeforeExecuting(QStringLiteral("Name='b1'"), 1);
    // The false is the undo flag, the one difference from the batch above apart from the kind of
    // fault.
    DBTransReq plain(m_conn.get(), false, DBTransReq::tableSaveName);
    plain.content() = three;
    QVERIFY(!plain.synExec());
    QCOMPARE(plain.errorCode(), 101);
    QCOMPARE(ctrl()->statements(), QStringList{insert(QStringLiteral("p1"))});
    QVERIFY(ctrl()->undoCommands().isEmpty());
}

VARDO_TEST_MAIN(TestBatch)
} // namespace tst_batch
#include "tst_batch.moc"
