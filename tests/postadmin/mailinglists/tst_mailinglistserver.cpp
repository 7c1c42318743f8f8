// The stand-in server's mailing lists: the list table's name rule, the
// membership procedures, the archive access lists and what a list's
// removal takes with it.

#include "TestMain.h"

#include "AdminSimFixture.h"
#include "tinydb_defs.h"

namespace tst_mailinglistserver {

class TestMailingListServer : public QObject
{
    Q_OBJECT

    AdminSimFixture sim;

    // Opens a session for this one statement and closes it again, so nothing carries over between
    // calls except what the server stored. A refused statement is reported in the code of the
    // returned table.
    AdminSimFixture::Table run(const QString &statement, bool readOnly = false)
    {
        tinydb_h session = readOnly ? sim.connectReadOnly() : sim.connectAdmin();
        AdminSimFixture::Table t = AdminSimFixture::query(session, statement);
        tinydb_close(session);
        return t;
    }
    // Flattens each row to its columns joined by a bar, for example "[sales]|rw". The result code
    // is dropped here, so tests that care about a refusal call run instead.
    QStringList rows(const QString &statement)
    {
        QStringList out;
        for (const QStringList &row : run(statement).rows)
            out << row.join(u'|');
        return out;
    }

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(sim.start(&error), qPrintable(error));
    }
    void init()
    {
        for (const char *table : {"MailingList", "MailingListMember", "FolderAcl"})
            QVERIFY(sim.engine().resetTable(QLatin1String(table)));
        QVERIFY(sim.engine().fillSampleData());
    }

    // Each statement alone on the sample lists, and its result code.
    void statements_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<int>("code");
        // Taking the code as an int makes the streamed value match the int column whatever type
        // the constant has; Qt Test checks column types.
        const auto row = [](const char *name, const char *statement, int code) {
            QTest::newRow(name) << QString::fromUtf8(statement) << code;
        };
        row("list members", "select MListList(\"team\",\"example.com\",\"members\")", 0);
        row("list of unknown list", "select MListList(\"nolist\",\"example.com\",\"members\")", TinyDBErrFunctionParams);
        row("list of unknown kind", "select MListList(\"team\",\"example.com\",\"owners\")", TinyDBErrFunctionParams);
        row("add", "select MListAdd(\"team\",\"example.com\",\"new@example.net\",\"members\",\"New\")", 0);
        row("add existing other case",
            "select MListAdd(\"team\",\"example.com\",\"ANN@example.com\",\"members\",\"Ann\")", TinyDBErrFunctionParams);
        row("add to unknown list", "select MListAdd(\"x\",\"example.com\",\"a@b.c\",\"members\",\"\")",
            TinyDBErrFunctionParams);
        row("change", "select MListChange(\"team\",\"example.com\",\"ann@example.com\",\"members\",\"a@x.org\",\"A\")", 0);
        row("change case only",
            "select MListChange(\"team\",\"example.com\",\"ann@example.com\",\"members\",\"Ann@example.com\",\"A\")", 0);
        row("change unknown old",
            "select MListChange(\"team\",\"example.com\",\"zz@example.com\",\"members\",\"a@x.org\",\"A\")",
            TinyDBErrFunctionParams);
        row("change onto another",
            "select MListChange(\"team\",\"example.com\",\"ann@example.com\",\"members\",\"john@example.com\",\"A\")",
            TinyDBErrFunctionParams);
        row("delete", "select MListDel(\"team\",\"example.com\",\"ann@example.com\",\"members\")", 0);
        row("delete unknown", "select MListDel(\"team\",\"example.com\",\"zz@example.com\",\"members\")",
            TinyDBErrFunctionParams);
        row("archive acl", "select FolderGetAcl(\"#lists/example.com/team/archive\")", 0);
        row("acl of unknown list", "select FolderGetAcl(\"#lists/example.com/nolist/archive\")", TinyDBErrFunctionParams);
        row("acl of other shape", "select FolderGetAcl(\"#lists/example.com/team/archive/x\")", TinyDBErrFunctionParams);
        // The path must have exactly the shape of list domain, list name and archive; an extra
        // part or a ".." step is refused.
        row("acl up the tree", "select FolderGetAcl(\"#lists/example.com/../team/archive\")", TinyDBErrFunctionParams);
        row("grant relative", "select FolderSetAcl(\"#lists/example.com/team/archive\", \"a@b.c\", \"+lr\", \"1\")", 0);
        row("withdraw relative", "select FolderSetAcl(\"#lists/example.com/team/archive\", \"anyone\", \"-lr\", \"0\")", 0);
        row("bad flag", "select FolderSetAcl(\"#lists/example.com/team/archive\", \"a@b.c\", \"+lr\", \"2\")",
            TinyDBErrFunctionParams);
        // One unknown letter is enough to refuse the whole set, even though l alone is valid.
        row("bad letters", "select FolderSetAcl(\"#lists/example.com/team/archive\", \"a@b.c\", \"+lq\", \"1\")",
            TinyDBErrFunctionParams);
        row("grant on unknown list", "select FolderSetAcl(\"#lists/example.com/x/archive\", \"a@b.c\", \"+lr\", \"1\")",
            TinyDBErrFunctionParams);
        row("list name with a slash", "insert MailingList set Name='a/b', Domain='example.com'", TinyDBErrIllegal);
        row("list name with two dots", "insert MailingList set Name='a..b', Domain='example.com'", TinyDBErrIllegal);
        row("list name with a dot", "insert MailingList set Name='a.b', Domain='example.com'", 0);
    }
    void statements()
    {
        QFETCH(QString, statement);
        QFETCH(int, code);
        QCOMPARE(run(statement).code, code);
    }

    void readOnlyLoginCannotChangeMembers()
    {
        // The arguments are well formed, so the refusal comes from the login's rights. The listing
        // that follows shows that the same login may still call the reading procedure.
        QCOMPARE(run("select MListAdd(\"team\",\"example.com\",\"n@x.org\",\"members\",\"N\")", true).code,
                 int(TinyDBErrCallDenied));
        QCOMPARE(run("select MListList(\"team\",\"example.com\",\"members\")", true).code, 0);
    }

    // Relative rights add or take letters; a plain set replaces them; none
    // left removes the entry.
    void relativeRights()
    {
        const QString folder = QStringLiteral("#lists/example.com/team/archive");
        const auto set = [&](const char *rights, const char *flag) {
            return run(QStringLiteral("select FolderSetAcl(\"%1\", \"[Sales]\", \"%2\", \"%3\")")
                           .arg(folder, QLatin1String(rights), QLatin1String(flag)))
                .code;
        };
        const auto acl = [&] { return rows(QStringLiteral("select FolderGetAcl(\"%1\")").arg(folder)); };
        // The sample entry loses l and r and keeps s. Adding lr then appends to what is left,
        // giving slr rather than a sorted set, and the plain rw drops all three. The name is sent
        // as [Sales] but read back in lower case.
        QCOMPARE(set("-lr", "0"), 0);
        QVERIFY2(acl().contains("[sales]|s"), qPrintable(acl().join(u',')));
        QCOMPARE(set("+lr", "1"), 0);
        QVERIFY(acl().contains("[sales]|slr"));
        QCOMPARE(set("rw", "0"), 0);
        QVERIFY(acl().contains("[sales]|rw"));
        QCOMPARE(set("-rw", "0"), 0);
        QVERIFY(!acl().join(u',').contains("[sales]"));
    }

    // Removing a list takes its members, moderators and archive readers.
    void deleteTakesMembersAndReaders()
    {
        // Checks that the sample has moderators to lose; without them the empty result further
        // down would prove nothing.
        QVERIFY(!rows("select MListList(\"team\",\"example.com\",\"moderators\")").isEmpty());
        QCOMPARE(run("delete from MailingList where Name='team' and Domain='example.com'").code, 0);
        // The list is created again because both reading procedures refuse an unknown list, and
        // rows would show that refusal as empty too. Only with the list back does an empty result
        // mean that the old entries are gone and not inherited by a new list of the same name.
        QCOMPARE(run("insert MailingList set Name='Team', Domain='example.com'").code, 0);
        QVERIFY(rows("select MListList(\"team\",\"example.com\",\"members\")").isEmpty());
        QVERIFY(rows("select MListList(\"team\",\"example.com\",\"moderators\")").isEmpty());
        QVERIFY(rows("select FolderGetAcl(\"#lists/example.com/team/archive\")").isEmpty());
        // Another list's members stay.
        QVERIFY(!rows("select MListList(\"news.letter\",\"example.com\",\"members\")").isEmpty());
    }
};

VARDO_TEST_MAIN(TestMailingListServer)

} // namespace tst_mailinglistserver

#include "tst_mailinglistserver.moc"
