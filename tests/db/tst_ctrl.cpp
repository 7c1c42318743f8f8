/*
 * Checks how a DBCtrl keeps, orders and sends pending SQL statements, using a TablesServer whose
 * sim records what arrives and can refuse a statement or drop the connection. Each test adds
 * statement lists under numeric ids, usually sends them with synApply, then compares the pending
 * list, the undo list and the server's record. A fresh server and connection surround every test,
 * so no pending statement or simulated failure carries over.
 */
#include "TestMain.h"

#include "DBCtrl.h"
#include "DBTransReq.h"
#include "tables_server.h"

#include <QSignalSpy>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_ctrl {

namespace {

// Gives a statement that differs only in Name, so lists can be compared as text. Domain c keeps
// the new rows apart from the server's own rows a and b in domain d.
QString insert(const char *name)
{
    return QStringLiteral("insert Alias set Name='%1', Domain='c'").arg(QLatin1String(name));
}

} // namespace

class TestCtrl : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void sendingOrder();
    void emptySignal();
    void severalFlagKept();
    void readOnlyLoginIsRefused();
    void refusedStatement();
    void lostConnectionBecomesUndo();
    void showSQLNumbers();
    void showSQLMasksPasswords();

private:
    TablesServer *m_server = nullptr;
    std::unique_ptr<DBConn> m_conn;
};

void TestCtrl::init()
{
    m_server = new TablesServer;
    QString error;
    QVERIFY2(m_server->start(&error), qPrintable(error));
    m_conn = m_server->connected();
    QVERIFY(m_conn);
    // Empties the record after connecting, so that allStatements() holds only what the test itself
    // sends.
    m_server->sim.clearStatements();
}

void TestCtrl::cleanup()
{
    // The pointer is null when a test's own reconnect fails, as readOnlyLoginIsRefused could. The
    // connection is stopped and released while its server still exists.
    if (m_conn)
        m_conn->stop();
    m_conn.reset();
    delete m_server;
    m_server = nullptr;
}

void TestCtrl::sendingOrder()
{
    DBCtrl *ctrl = m_conn->ctrl();
    QVERIFY(ctrl->add(5, {insert("five1"), insert("five2")}, false));
    QVERIFY(ctrl->add(2, {insert("two")}, false));
    // Ids are sent in ascending order, whatever the order of adding: 2 comes before 5, and within
    // id 5 the given order stays.
    QCOMPARE(ctrl->statements(), (QStringList{insert("two"), insert("five1"), insert("five2")}));

    ctrl->setTrans(false);
    QCOMPARE(ctrl->trans()->objectName(), QStringLiteral("DBCtrl::trans"));
    QCOMPARE(ctrl->trans()->content(), ctrl->statements());

    QVERIFY(ctrl->synApply(false));
    QCOMPARE(m_server->allStatements(), (QStringList{insert("two"), insert("five1"), insert("five2")}));
    QVERIFY(ctrl->isEmpty());
    // The counts per id outlive the pending list, which is already empty here.
    QCOMPARE(ctrl->sentCount(5), 2);
    QCOMPARE(ctrl->sentCount(2), 1);

    // Replacing an id's statements.
    QVERIFY(ctrl->add(3, {insert("x")}, false));
    QVERIFY(ctrl->add(3, {insert("y")}, false));
    QCOMPARE(ctrl->statements(), QStringList{insert("y")});
}

void TestCtrl::emptySignal()
{
    DBCtrl *ctrl = m_conn->ctrl();
    QSignalSpy spy(ctrl, &DBCtrl::signalEmpty);
    ctrl->add(4, {insert("a")}, false);
    ctrl->add(6, {insert("b")}, false);
    ctrl->add(4, {insert("c")}, false);
    // Three adds give one signal, since only the change from empty to filled is reported;
    // replacing id 4 changes nothing.
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).toBool(), false);
    // An empty list withdraws an id's statements. Id 6 still has one, so no signal follows.
    ctrl->add(4, {}, false);
    QCOMPARE(spy.size(), 1);
    ctrl->add(6, {}, false); // the last one goes
    QCOMPARE(spy.size(), 2);
    QCOMPARE(spy.at(1).at(0).toBool(), true);
    ctrl->add(6, {}, false);
    QCOMPARE(spy.size(), 2);
}

void TestCtrl::severalFlagKept()
{
    DBCtrl *ctrl = m_conn->ctrl();
    ctrl->add(1, {insert("a")}, true);
    ctrl->add(2, {insert("b")}, false);
    QVERIFY(ctrl->several(1));
    QVERIFY(!ctrl->several(2));
    QCOMPARE(ctrl->statements(), (QStringList{insert("a"), insert("b")}));
}

void TestCtrl::readOnlyLoginIsRefused()
{
    // The connection from init() may write, so it is replaced by a read-only one.
    m_conn->stop();
    m_conn = m_server->connected(true);
    QVERIFY(m_conn);
    QCOMPARE(m_conn->rights() & 2u, 0u);
    DBCtrl *ctrl = m_conn->ctrl();
    QSignalSpy spy(ctrl, &DBCtrl::signalEmpty);
    QVERIFY(!ctrl->add(1, {insert("a")}, false));
    QVERIFY(ctrl->isEmpty());
    QCOMPARE(spy.size(), 0);
}

void TestCtrl::refusedStatement()
{
    DBCtrl *ctrl = m_conn->ctrl();
    m_server->sim.failOn(QStringLiteral("Name='second'"), TinyDBErrDuplicateKey);
    ctrl->add(1, {insert("first"), insert("second"), insert("third")}, false);
    QVERIFY(!ctrl->synApply(false));
    QCOMPARE(ctrl->errorCode(), int(TinyDBErrDuplicateKey));
    QVERIFY(!ctrl->errorText().isEmpty());
    // The refused statement did reach the server, but sending stopped there: "third" was never
    // sent.
    QCOMPARE(m_server->allStatements(), (QStringList{insert("first"), insert("second")}));
    // The first one is on the server; the refused one and the rest stay.
    QCOMPARE(ctrl->statements(), (QStringList{insert("second"), insert("third")}));
    QVERIFY(ctrl->undoCommands().isEmpty());
    QCOMPARE(ctrl->sentCount(1), 1);
}

void TestCtrl::lostConnectionBecomesUndo()
{
    DBCtrl *ctrl = m_conn->ctrl();
    m_server->sim.dropBeforeExecuting(QStringLiteral("Name='second'"), 1);
    ctrl->add(1, {insert("first"), insert("second"), insert("third")}, false);
    QVERIFY(!ctrl->synApply(false));
    QCOMPARE(ctrl->errorCode(), int(TinyDBErrNetwork));
    // Unlike after a refusal, the unsent statements leave the pending list and move to the undo
    // list.
    QVERIFY(ctrl->isEmpty());
    QCOMPARE(ctrl->undoCommands(), (QStringList{insert("second"), insert("third")}));

    QVERIFY(m_conn->reconnectHost());
    // The reconnect is awaited here, because synApply needs a working connection.
    QVERIFY(waitUntil([&] { return m_conn->state() == DBConn::Connected && m_conn->isConnected(); }));
    m_server->sim.clearStatements();
    // True sends the undo list instead of the pending one.
    QVERIFY(ctrl->synApply(true));
    QCOMPARE(ctrl->trans()->objectName(), QStringLiteral("DBCtrl::transUndo"));
    QCOMPARE(m_server->allStatements(), (QStringList{insert("second"), insert("third")}));
    QVERIFY(ctrl->undoCommands().isEmpty());
    // "first" was stored before the drop and is not sent again, so each name appears once.
    QCOMPARE(m_server->rowTexts(QStringLiteral("Alias")),
             (QStringList{"a|d|first", "b|d|second", "first|c|", "second|c|", "third|c|"}));
}

void TestCtrl::showSQLNumbers()
{
    DBCtrl *ctrl = m_conn->ctrl();
    ctrl->add(9, {insert("c")}, false);
    ctrl->add(1, {insert("a"), insert("b")}, false);
    DebugLines debug;
    ctrl->showSQL();
    // Numbering runs on across ids in sending order: id 9, though added first, gets {3} after the
    // two statements of id 1.
    QCOMPARE(debug.lines(UtDebugObject::MessageType::predatabase),
             (QStringList{"{1} " + insert("a"), "{2} " + insert("b"), "{3} " + insert("c")}));
}

void TestCtrl::showSQLMasksPasswords()
{
    DBCtrl *ctrl = m_conn->ctrl();
    ctrl->add(1, {QStringLiteral("update Misc set X='NUL:secret'")}, false);
    DebugLines debug;
    ctrl->showSQL();
    const QStringList lines = debug.lines(UtDebugObject::MessageType::predatabase);
    // The statement is still shown as one line; only the value after NUL: must be missing from it.
    QCOMPARE(lines.size(), 1);
    QVERIFY(!lines.first().contains(QLatin1String("secret")));
}

VARDO_TEST_MAIN(TestCtrl)
} // namespace tst_ctrl
#include "tst_ctrl.moc"
