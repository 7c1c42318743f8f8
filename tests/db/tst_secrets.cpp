// A scripted session whose debug text file, HTML file and message list must
// not hold any of the session's secrets.

#include "TestMain.h"

#include "DBConn.h"
#include "DBCtrl.h"
#include "DBReq.h"
#include "DBStatementMasker.h"
#include "DBTransReq.h"
#include "DBUtil.h"
#include "UtDebugFile.h"
#include "UtDebugHTMLFile.h"
#include "UtDebugView.h"
#include "connserver_fixture.h"

#include <QFile>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_secrets {

class TestSecrets : public QObject
{
    Q_OBJECT

private slots:
    void noSecretInAnyOutput();
    void lastStatementIsKeptMasked_data();
    void lastStatementIsKeptMasked();
};

// Sends a different secret along each path: a refused login, single statements, a failing batch
// and a batch cut off midway. Afterwards it searches the text file, the HTML file and the message
// list for each of them.
void TestSecrets::noSecretInAnyOutput()
{
    ConnServer server;
    SimProcedure proc;
    proc.name = QStringLiteral("SetSecret");
    // Accepts exactly two arguments, the form in which the statements below call the procedure.
    proc.checkArguments = [](const QStringList &args) { return args.size() == 2; };
    proc.run = [](const SimSession &, const QStringList &) { return SimResult(); };
    server.sim.addProcedure(proc);
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));

    DBStatementMasker::registerPasswordColumn(QStringLiteral("Password"));
    // Argument positions count from zero, so in SetSecret('user', 'procPw6') the 1 marks
    // 'procPw6'. Both registrations have to come before the first statement is logged.
    DBStatementMasker::registerSecretArguments(QStringLiteral("SetSecret"), {1});

    const QString textPath = vardoTestHome() + QStringLiteral("/debug.txt");
    const QString htmlPath = vardoTestHome() + QStringLiteral("/debug.html");
    // Held by pointer so that both writers can be destroyed before their files are read, while the
    // view lives to the end of the test.
    auto text = std::make_unique<UtDebugFile>(textPath);
    auto html = std::make_unique<UtDebugHTMLFile>(htmlPath);
    UtDebugView view;
    text->setDebugEnabled(true);
    html->setDebugEnabled(true);
    view.setDebugEnabled(true);
    UtDebugObject::s_instance->setForward(true);

    const QString hashed = dbPbkdf(QStringLiteral("hashedPw4"));
    // Each path has a text of its own, so a failure message tells which path let its secret
    // through. Of the hashed form only the part after its first four characters is searched for.
    QStringList secrets = {server.sim.adminPassword(), QStringLiteral("plainSecret1"),
                           QStringLiteral("shaPlain2"),    QStringLiteral("de3Plain3"),
                           QStringLiteral("hashedPw4"),    hashed.mid(4),
                           QStringLiteral("columnPw5"),    QStringLiteral("procPw6"),
                           QStringLiteral("batchPw7"),     QStringLiteral("wrongLoginPw8"),
                           QStringLiteral("undoPw9")};

    // A refused login.
    {
        DBConn bad(server.sim.host(), server.sim.port(), QStringLiteral("Admin"),
                   QStringLiteral("wrongLoginPw8"));
        StateRecorder rec(&bad);
        QVERIFY(bad.start(false));
        // Waits until the refused connection has reported its end, so that its messages are part
        // of the output searched below.
        QVERIFY(rec.waitFor(DBConn::Disconnected, 1));
        bad.stop();
    }

    auto conn = server.connected();
    QVERIFY(conn);
    const QStringList statements = {
        QStringLiteral("insert Item set Name='s1', Note='NUL:plainSecret1'"),
        QStringLiteral("update Item set Note='NUL.SHA:shaPlain2' where Name='s1'"),
        QStringLiteral("update Item set Note=\"NUL.DE3:de3Plain3\" where Name='s1'"),
        QStringLiteral("update Item set Password='columnPw5' where Name='s1'"),
        QStringLiteral("update Item set Password='%1' where Name='s1'").arg(hashed),
        QStringLiteral("select SetSecret('user', 'procPw6')"),
    };
    // The order matters: the insert creates s1 and the updates then need it. The hashed value is
    // written to Password after 'columnPw5', so the check below must match 'hashedPw4'.
    for (const QString &s : statements) {
        DBReq r(s);
        conn->synExec(&r);
    }
    // The server takes the stored form as its own.
    QVERIFY(server.sim.verifyPassword(QStringLiteral("Item"), {{"Name", "s1"}},
                                      QStringLiteral("Password"), QStringLiteral("hashedPw4")));

    // A failing batch, then one cut off by a lost connection, and both listings.
    DBCtrl *ctrl = conn->ctrl();
    ctrl->setStatements(1, {QStringLiteral("insert Item set Name='k1'")});
    // The name s1 is already taken by the insert above, which makes the batch fail after its first
    // statement.
    ctrl->setStatements(2, {QStringLiteral("insert Item set Name='s1', Note='NUL:batchPw7'")});
    ctrl->setStatements(3, {QStringLiteral("update Item set Password='undoPw9' where Name='k1'")});
    ctrl->showSQL();
    ctrl->trans()->content() = ctrl->statements();
    QVERIFY(!ctrl->trans()->synExec());
    QCOMPARE(ctrl->trans()->errorCode(), 203);
    ctrl->showSQL();
    // Replaces list 2 with an insert under a free name, so that the second batch gets as far as
    // list 3.
    ctrl->setStatements(2, {QStringLiteral("insert Item set Name='k2', Note='NUL:batchPw7'")});
    // The connection is lost at the statement that holds this text. The two inserts before it have
    // run by then, which leaves undo commands to be listed.
    server.sim.dropBeforeExecuting(QStringLiteral("undoPw9"), 1);
    ctrl->trans()->content() = ctrl->statements();
    QVERIFY(!ctrl->trans()->synExec());
    QVERIFY(!ctrl->undoCommands().isEmpty());
    ctrl->showUndoSQL();
    conn->stop();

    QTRY_VERIFY(view.messageModel()->rowCount() > 0);
    QCoreApplication::processEvents();
    // Both writers are destroyed before the files are opened, so that reading sees their complete
    // output.
    text.reset();
    html.reset();

    QFile t(textPath);
    QVERIFY(t.open(QIODevice::ReadOnly));
    const QString textOut = QString::fromUtf8(t.readAll());
    QFile h(htmlPath);
    QVERIFY(h.open(QIODevice::ReadOnly));
    const QString htmlOut = QString::fromUtf8(h.readAll());
    QString listOutText;
    for (int i = 0; i < view.messageModel()->rowCount(); ++i)
        listOutText += view.messageModel()->row(i).text + QLatin1Char('\n');

    const QString listOut = listOutText;
    // The run was logged...
    const QString m = DBStatementMasker::maskText();
    // An empty log would hold no secrets either. These checks make sure that statements reached
    // each output and that the masked form is what stands there.
    for (const QString *out : {&textOut, &htmlOut, &listOut}) {
        QVERIFY(out->contains(QStringLiteral("Name=")));
        QVERIFY(out->contains(QStringLiteral("NUL:") + m));
        QVERIFY(out->contains(QStringLiteral("{3} update Item set Password=")));
    }
    // ...without its secrets.
    for (const QString &secret : std::as_const(secrets)) {
        QVERIFY2(!textOut.contains(secret), qPrintable(QStringLiteral("text file: ") + secret));
        QVERIFY2(!htmlOut.contains(secret), qPrintable(QStringLiteral("HTML file: ") + secret));
        QVERIFY2(!listOut.contains(secret), qPrintable(QStringLiteral("list: ") + secret));
    }
    view.setDebugEnabled(false);
}

// One row for each way a value becomes secret: the NUL: prefix in the literal, a registered column
// and a registered procedure argument.
void TestSecrets::lastStatementIsKeptMasked_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("secret");
    QTest::newRow("password literal") << "update Item set Note='NUL:literalPw1' where Name='s1'"
                                      << "literalPw1";
    QTest::newRow("password column") << "update Item set Password='columnPw2' where Name='s1'"
                                     << "columnPw2";
    QTest::newRow("procedure argument") << "select SetSecret('user', 'bindPw3')" << "bindPw3";
}

// What the connection keeps of a statement after it ran is the masked copy.
void TestSecrets::lastStatementIsKeptMasked()
{
    QFETCH(QString, statement);
    QFETCH(QString, secret);
    ConnServer server;
    SimProcedure proc;
    proc.name = QStringLiteral("SetSecret");
    proc.checkArguments = [](const QStringList &args) { return args.size() == 2; };
    proc.run = [](const SimSession &, const QStringList &) { return SimResult(); };
    server.sim.addProcedure(proc);
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    // Registered here as well, so that this test also works when it is run without the other one.
    DBStatementMasker::registerPasswordColumn(QStringLiteral("Password"));
    DBStatementMasker::registerSecretArguments(QStringLiteral("SetSecret"), {1});
    auto conn = server.connected();
    QVERIFY(conn);
    DBReq request(statement);
    conn->synExec(&request);
    QVERIFY(server.allStatements().contains(statement)); // sent as it is
    // Looks for the secret itself, because the comparison with mask() below would also pass if
    // mask() left the secret in place.
    QVERIFY2(!conn->lastStatement().contains(secret), qPrintable(conn->lastStatement()));
    QCOMPARE(conn->lastStatement(), DBStatementMasker::mask(statement));
    conn->stop();
}

VARDO_TEST_MAIN(TestSecrets)
} // namespace tst_secrets
#include "tst_secrets.moc"
