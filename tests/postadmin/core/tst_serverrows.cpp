// Core helpers over rows that travel to and from the stand-in server.

#include "TestMain.h"

#include "AdminSimFixture.h"
#include "DBCOL.h"
#include "DBConn.h"
#include "DBStatementMasker.h"
#include "DBTable.h"
#include "DBUtil.h"
#include "SimAuthTypes.h"
#include "StandInTrust.h"
#include "UtDebugObject.h"
#include "UtFilePaths.h"
#include "VpbUtData.h"
#include "WaitUntil.h"
#include "tinydb_defs.h"
#include "VpbUtFormat.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMutex>
#include <QSettings>
#include <QThread>

#include <memory>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_serverrows {

namespace {

const DBCOL kAuthCols[] = {{TinyDBInt, "ID", 0}, {TinyDBString, "Name", 0}, {0, nullptr, 0}};
// Name carries 1 in the third field, matching the key column of the Account table set up in
// initTestCase().
const DBCOL kAccountCols[] = {
    {TinyDBString, "Name", 1}, {TinyDBPwd, "Password", 0}, {TinyDBString, "Note", 0}, {0, nullptr, 0}};

SimColumnDef column(const char *name, int type, bool key = false)
{
    SimColumnDef c;
    c.name = QLatin1StringView(name);
    c.type = type;
    c.key = key;
    return c;
}

// Every debug message, from whichever thread logs it.
class DebugCapture
{
public:
    // The direct connection runs the lambda in the thread that logs, at the moment of logging. A
    // queued one would deliver nothing until this thread's event loop ran, and the checks could
    // miss messages already sent.
    DebugCapture()
    {
        UtDebugObject::s_instance->setForward(true);
        QObject::connect(
            UtDebugObject::s_instance, &UtDebugObject::signalDebugMessage, &m_context,
            [this](int, UtDebugObject::MessageType, const QString &text, const QDateTime &) {
                QMutexLocker locker(&m_mutex);
                m_texts << text;
            },
            Qt::DirectConnection);
    }

    // Returns a copy taken under the lock, so callers can join and filter it while other threads
    // go on logging.
    QStringList texts() const
    {
        QMutexLocker locker(&m_mutex);
        return m_texts;
    }

private:
    QObject m_context;
    mutable QMutex m_mutex;
    QStringList m_texts;
};

} // namespace

// One server and one connection serve all tests. The masking test keeps changing the single
// Account row, so its password and note carry over from one case, and one data row, to the next.
class TestServerRows : public QObject
{
    Q_OBJECT

    AdminSimFixture sim;
    std::unique_ptr<DBConn> conn;

private slots:
    void initTestCase()
    {
        SimTable account;
        account.name = QStringLiteral("Account");
        account.columns = {column("Name", TinyDBString, true), column("Password", TinyDBPwd),
                           column("Note", TinyDBString)};
        // The one row that is updated throughout; its key "a" is also what the password check
        // looks up.
        account.initialRows = {{{"Name", "a"}, {"Password", ""}, {"Note", "n"}}};
        QString error;
        QVERIFY2(sim.addTable(account, &error), qPrintable(error));
        QVERIFY2(sim.start(&error), qPrintable(error));

        trustStandIn(sim.certificatePath());

        conn = std::make_unique<DBConn>(sim.host(), sim.port(), QString::fromLatin1(AdminSimFixture::adminUser),
                                        sim.adminPassword());
        QVERIFY(conn->start(false));
        QVERIFY(waitUntil([&] { return conn->state() == DBConn::Connected && conn->isConnected(); }));
    }

    void cleanupTestCase()
    {
        if (conn)
            conn->stop();
        conn.reset();
        // The registrations are static and so outlive this object unless they are cleared.
        DBStatementMasker::clearRegistrations();
    }

    void authName_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first row") << 0 << "Internal user database";
        QTest::newRow("known method") << 2 << "Linux PAM";
        QTest::newRow("last known method") << 5 << "Apple Password Server";
        // An id the server lists but the client has no text of its own for: the server's name is
        // shown as it came.
        QTest::newRow("unknown method passes through") << 7 << "One-time token";
        // No row has id 6, although 5 and 7 exist, so the lookup has to go by the ID column and
        // not by position.
        QTest::newRow("missing id") << 6 << "";
        QTest::newRow("negative id") << -1 << "";
    }

    void authName()
    {
        QFETCH(int, id);
        QFETCH(QString, expected);
        DBTable types(conn.get(), QStringLiteral("get_auth_types()"), kAuthCols);
        QVERIFY2(types.synSelect(), qPrintable(types.errorText()));
        // Makes sure the whole list arrived before a name is looked up in it. The cast is there
        // because QCOMPARE wants both sides of one type.
        QCOMPARE(qsizetype(types.rows().size()), SimAuthTypes::methods().size());
        QCOMPARE(vpbUtAuthName(id, &types), expected);
    }

    // Without a table the answer is an empty text, even for id 0, which otherwise has a name.
    void authNameWithoutTable() { QCOMPARE(vpbUtAuthName(0, nullptr), QString()); }

    // Each storage form goes through the table model to the server with
    // statement logging on: the logged statements keep every prefix and
    // hold none of the passwords, whether or not the column is registered
    // as a password column.
    void storageFormsAreMaskedInTheLog_data()
    {
        QTest::addColumn<bool>("registered");
        QTest::newRow("password column registered") << true;
        QTest::newRow("column not registered") << false;
    }

    void storageFormsAreMaskedInTheLog()
    {
        QFETCH(bool, registered);
        // Clears what the previous data row may have registered, so that the unregistered row
        // really runs without it.
        DBStatementMasker::clearRegistrations();
        if (registered)
            DBStatementMasker::registerPasswordColumn(QStringLiteral("Password"));

        // The last letter is not ASCII and takes two bytes in UTF-8, so masking has to cope with
        // more than plain letters.
        const QString userTyped = QString::fromUtf8("plainPw3ä");
        QLineEdit edit;
        edit.setText(userTyped);
        edit.setModified(true); // as after the administrator's own typing
        // Already in derived form when it is written, so two things must stay out of the log: the
        // password behind it and the derived text itself.
        const QString derived = dbPbkdf(QStringLiteral("protectedPw4"));

        struct Case
        {
            // A null value sends the case through the line edit and vpbUtSavePassword() instead of
            // a direct set.
            QString value;     // what is written into the column
            QString prefix;    // what must stay readable
            QString secret;    // what must never be logged (empty: none)
            QString verifyWith; // the password the server then holds (empty: unchanged)
        };
        // The order matters. The two XXX cases keep the stored password, so they verify against
        // de3Pw2 from the case before them; moving them would change what the server holds at that
        // point.
        const QList<Case> cases = {
            {vpbUtSetPasswordEx(QStringLiteral("shaPw1"), true), "NUL.SHA:", "shaPw1", "shaPw1"},
            {vpbUtSetPasswordEx(QStringLiteral("de3Pw2"), false), "NUL.DE3:", "de3Pw2", "de3Pw2"},
            {vpbUtSetPasswordEx(QString(), true), "XXX.SHA:", QString(), "de3Pw2"},
            {vpbUtSetPasswordEx(QString(), false), "XXX.DE3:", QString(), "de3Pw2"},
            {QString(), "NUL:", userTyped, userTyped}, // through vpbUtSavePassword
            {derived, "SHA:", derived.mid(4), "protectedPw4"},
        };

        // Created before the table, so the first select is captured as well as the updates.
        DebugCapture capture;
        DBTable table(conn.get(), QStringLiteral("Account"), kAccountCols);
        QVERIFY2(table.synSelect(), qPrintable(table.errorText()));
        QCOMPARE(table.rows().size(), size_t(1));

        for (const Case &c : cases) {
            DBRow *row = table.rows().front().get();
            if (c.value.isNull())
                QVERIFY(vpbUtSavePassword(&edit, row, QStringLiteral("Password")));
            else
                row->set("Password", c.value);
            // Something else changes as well, so that a kept password still
            // makes an update.
            row->set("Note", row->text("Note") + u'+');
            QVERIFY2(table.synSave(), qPrintable(table.errorText()));
            // Asks the server and not the log, so a masked statement that stored the wrong
            // password still fails.
            QVERIFY(sim.verifyPassword(QStringLiteral("Account"), {{QStringLiteral("Name"), QStringLiteral("a")}},
                                       QStringLiteral("Password"), c.verifyWith));

            const QString logged = capture.texts().join(u'\n');
            // The capture keeps growing across the cases, so the last update is the one this case
            // has just made.
            const QStringList updates = capture.texts().filter(QStringLiteral("update Account"));
            QVERIFY2(!updates.isEmpty(), qPrintable(logged));
            // The opening quote is part of the match, so for the last case 'SHA: is not satisfied
            // by 'NUL.SHA: from an earlier form.
            QVERIFY2(updates.last().contains(QStringLiteral("Password='") + c.prefix), qPrintable(updates.last()));
            if (!c.secret.isEmpty())
                QVERIFY2(!logged.contains(c.secret), qPrintable(c.secret));
        }
        // Searches the complete log once more for each secret, since a later save could reveal an
        // earlier password. The clear text behind the derived value is checked only here.
        const QString logged = capture.texts().join(u'\n');
        for (const QString &secret : {QStringLiteral("shaPw1"), QStringLiteral("de3Pw2"), userTyped,
                                     QStringLiteral("protectedPw4"), derived.mid(4)})
            QVERIFY2(!logged.contains(secret), qPrintable(secret));
    }
};

VARDO_TEST_MAIN(TestServerRows)
} // namespace tst_serverrows
#include "tst_serverrows.moc"
