// The member and archive access tables of a mailing list: the procedure
// calls their differences make, each run on the stand-in server.

#include "TestMain.h"

#include "DBRow.h"
#include "DBTable.h"
#include "FormServer.h"
#include "MListList.h"
#include "VpbFolderAclTable.h"
#include "VpbMListTable.h"

#include <memory>

namespace tst_mailinglisttables {

namespace {

// Returns the first row whose column text equals value exactly, letter case included, or nullptr
// when there is none. The table keeps ownership, so the pointer must not be deleted or used after
// the table has dropped the row.
DBRow *rowOf(DBTable *t, const QString &column, const QString &value)
{
    for (const auto &row : t->rows())
        if (row->text(column) == value)
            return row.get();
    return nullptr;
}

} // namespace

// All cases share one server and one connection, and many run their statements for real. No case
// may count on what another one stored, because init() restores the sample rows before each.
class TestMailingListTables : public QObject
{
    Q_OBJECT

    FormServer server;

    // Gives a freshly loaded table, so later differences are measured against what the server
    // holds now. A failed load prints a warning and the table is returned all the same;
    // loadsByProcedure() is the case that checks isLoaded().
    std::unique_ptr<VpbMListTable> members(const QString &list = QStringLiteral("team"),
                                           const QString &kind = MListList::m_txtMembers)
    {
        auto t = std::make_unique<VpbMListTable>(server.conn.get(), list, QStringLiteral("example.com"), kind, false);
        if (!t->synSelect())
            qWarning("%s", qPrintable(t->errorText()));
        return t;
    }
    std::unique_ptr<VpbFolderAclTable> readers()
    {
        auto t = std::make_unique<VpbFolderAclTable>(server.conn.get(), QStringLiteral("team"),
                                                     QStringLiteral("example.com"), false);
        if (!t->synSelect())
            qWarning("%s", qPrintable(t->errorText()));
        return t;
    }
    // Runs one statement in an admin session of its own, apart from the connection the tables use,
    // and returns the result code. The cases take 0 as success, so a session that cannot be opened
    // gives -1.
    int exec(const QString &statement)
    {
        tinydb_h session = server.sim.connectAdmin();
        if (!session)
            return -1;
        const AdminSimFixture::Table t = AdminSimFixture::query(session, statement);
        tinydb_close(session);
        return t.code;
    }
    // The list's members on the server as "email|full name", in order.
    QStringList onServer(const QString &kind = MListList::m_txtMembers)
    {
        tinydb_h session = server.sim.connectAdmin();
        const AdminSimFixture::Table t = AdminSimFixture::query(
            session, QStringLiteral("select MListList(\"team\",\"example.com\",\"%1\")").arg(kind));
        tinydb_close(session);
        QStringList out;
        for (const QStringList &row : t.rows)
            out << row.join(u'|');
        return out;
    }

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(server.start(false, &error), qPrintable(error));
    }
    void init()
    {
        // The reset comes before the filling: rows that an earlier case added, changed or removed
        // would otherwise show up in the next one.
        for (const char *table : {"MailingList", "MailingListMember", "FolderAcl"})
            QVERIFY(server.sim.engine().resetTable(QLatin1String(table)));
        QVERIFY(server.sim.engine().fillSampleData());
    }

    // ---- Members ----

    void loadsByProcedure()
    {
        auto t = members();
        QVERIFY(t->isLoaded());
        QCOMPARE(t->name(), QStringLiteral("MListList(\"team\",\"example.com\",\"members\")"));
        QVERIFY(rowOf(t.get(), QStringLiteral("Email"), QStringLiteral("ann@example.com")));
    }

    // One edit of a loaded member, the statement it gives, and what the
    // server then lists for that member.
    void memberEdit_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("fullName");
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<QString>("stored");
        // The third argument is the address as loaded and the fifth the new one. The server finds
        // the member by the old address, so the table has to remember it after the edit.
        QTest::newRow("address changed")
            << "ann.new@example.com" << "Ann Miller"
            << QStringList{"select MListChange(\"team\",\"example.com\",\"ann@example.com\",\"members\","
                           "\"ann.new@example.com\",\"Ann Miller\")"}
            << "ann.new@example.com|Ann Miller";
        // The full name is shown as typed: a change of its letter case counts.
        QTest::newRow("full name case") << "ann@example.com" << "ANN MILLER"
                                        << QStringList{"select MListChange(\"team\",\"example.com\",\"ann@example.com\","
                                                       "\"members\",\"ann@example.com\",\"ANN MILLER\")"}
                                        << "ann@example.com|ANN MILLER";
        QTest::newRow("address case") << "ANN@example.com" << "Ann Miller" << QStringList{}
                                      << "ann@example.com|Ann Miller";
        // Quotes in the name are escaped with a backslash so that they do not end the argument;
        // the server undoes this and stores bare quotes.
        QTest::newRow("quoted full name")
            << "ann@example.com" << "Ann \"The\" Miller"
            << QStringList{"select MListChange(\"team\",\"example.com\",\"ann@example.com\",\"members\","
                           "\"ann@example.com\",\"Ann \\\"The\\\" Miller\")"}
            << "ann@example.com|Ann \"The\" Miller";
    }
    void memberEdit()
    {
        QFETCH(QString, email);
        QFETCH(QString, fullName);
        QFETCH(QStringList, statements);
        QFETCH(QString, stored);
        auto t = members();
        DBRow *ann = rowOf(t.get(), QStringLiteral("Email"), QStringLiteral("ann@example.com"));
        QVERIFY(ann);
        QCOMPARE(ann->text(QStringLiteral("FullName")), QStringLiteral("Ann Miller"));
        ann->set(QStringLiteral("Email"), email);
        ann->set(QStringLiteral("FullName"), fullName);
        QCOMPARE(t->fullDiff(), statements);
        // A new address is a change of the same member, not a removal of the old one plus an
        // addition.
        QVERIFY(t->pendingRemovals().isEmpty());
        for (const QString &s : statements)
            QCOMPARE(exec(s), 0);
        QVERIFY2(onServer().contains(stored), qPrintable(onServer().join(u',')));
    }

    void newMemberQuotedName()
    {
        auto t = members();
        DBRow *row = t->append();
        row->set(QStringLiteral("Email"), QStringLiteral("bob@example.net"));
        row->set(QStringLiteral("FullName"), QStringLiteral("Bob \"B\", Builder"));
        const QStringList statements = t->fullDiff();
        // Here the kind comes before the full name. The comma in the name stays inside the quotes,
        // so the call still has five arguments.
        QCOMPARE(statements, QStringList{"select MListAdd(\"team\",\"example.com\",\"bob@example.net\",\"members\","
                                         "\"Bob \\\"B\\\", Builder\")"});
        QCOMPARE(exec(statements.front()), 0);
        QVERIFY(onServer().contains(QStringLiteral("bob@example.net|Bob \"B\", Builder")));
    }

    // Removals stay out of the differences and are collected once each,
    // however often the differences are made.
    void removalsCollectedOnce()
    {
        auto t = members();
        t->removeAllRows();
        QVERIFY(t->fullDiff().isEmpty());
        // Read after fullDiff(), which collects the removals. The second fullDiff() below finds
        // the same members missing and must not add them again.
        const QStringList first = t->pendingRemovals();
        QVERIFY(first.contains("select MListDel(\"team\",\"example.com\",\"ann@example.com\",\"members\")"));
        QVERIFY(t->fullDiff().isEmpty());
        QCOMPARE(t->pendingRemovals(), first);
        for (const QString &s : first)
            QCOMPARE(exec(s), 0);
        QVERIFY(onServer().isEmpty());
    }
    void twoRowsOfOneAddressRemoveOnce()
    {
        VpbMListTable t(server.conn.get(), QStringLiteral("team"), QStringLiteral("example.com"),
                        MListList::m_txtMembers, false);
        for (int i = 0; i < 2; ++i)
            t.append()->set(QStringLiteral("Email"), QStringLiteral("same@example.com"));
        // apply() makes the two appended rows the baseline, as if they had been loaded, so that
        // their removal is a difference. Both rows then lead to the same MListDel call, which is
        // kept once.
        t.apply();
        t.removeAllRows();
        t.fullDiff();
        QCOMPARE(t.pendingRemovals(),
                 QStringList{"select MListDel(\"team\",\"example.com\",\"same@example.com\",\"members\")"});
    }
    void removeAllOfNeverLoaded()
    {
        VpbMListTable t(server.conn.get(), QStringLiteral("team"), QStringLiteral("example.com"),
                        MListList::m_txtMembers, false);
        t.removeAllRows();
        QVERIFY(t.fullDiff().isEmpty());
        QVERIFY(t.pendingRemovals().isEmpty());
    }
    // Removals that went through leave the baselines: a later difference
    // does not remove them again; the others it does.
    void acceptedRemovalsAreNotRepeated()
    {
        auto t = members();
        const int loaded = int(t->rows().size());
        // With a single member filed.mid(1) would be empty, and the last check would pass even if
        // no removal were collected again.
        QVERIFY(loaded >= 2);
        t->removeAllRows();
        t->fullDiff();
        const QStringList filed = t->fileRemovals();
        // The collected removals stay from one difference to the next, so they are cleared here to
        // show what the next fullDiff() collects by itself.
        t->clearPendingRemovals();
        // Takes the first filed removal as done. With removals A, B and C the next difference
        // collects B and C, which is filed.mid(1).
        t->acceptRemovals(1);
        t->fullDiff();
        QCOMPARE(t->pendingRemovals(), filed.mid(1));
    }

    // ---- Archive readers ----

    void aclLoadsByProcedure()
    {
        auto t = readers();
        QVERIFY(t->isLoaded());
        QCOMPARE(t->name(), QStringLiteral("FolderGetAcl(\"#lists/example.com/team/archive\")"));
        QVERIFY(rowOf(t.get(), QStringLiteral("User"), QStringLiteral("anyone")));
    }

    // A change of one entry's rights and the statement it gives.
    void aclChange_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("rights");
        QTest::addColumn<QStringList>("statements");
        const QString folder = QStringLiteral("select FolderSetAcl(\"#lists/example.com/team/archive\", ");
        // The call speaks of l and r alone: going from lrs to s loses both, which is sent as -lr
        // with 0, and the remaining s is not mentioned.
        QTest::newRow("lrs to s") << "[Sales]" << "s" << QStringList{folder + "\"[Sales]\", \"-lr\", \"0\")"};
        // l and r are there before and after, yet the added w makes a difference; the call still
        // names just +lr.
        QTest::newRow("lrs to lrsw") << "[Sales]" << "lrsw" << QStringList{folder + "\"[Sales]\", \"+lr\", \"1\")"};
        QTest::newRow("lr to LR") << "john@example.com" << "LR" << QStringList{};
        // Adding r to l sends the whole +lr, not the added letter.
        QTest::newRow("l to lr") << "peter@example.com" << "lr"
                                 << QStringList{folder + "\"peter@example.com\", \"+lr\", \"1\")"};
    }
    void aclChange()
    {
        QFETCH(QString, user);
        QFETCH(QString, rights);
        QFETCH(QStringList, statements);
        auto t = readers();
        DBRow *row = rowOf(t.get(), QStringLiteral("User"), user);
        QVERIFY(row);
        row->set(QStringLiteral("Acl"), rights);
        QCOMPARE(t->diff(), statements);
        for (const QString &s : statements)
            QCOMPARE(exec(s), 0);
    }

    void aclNewAnyoneAndVanished()
    {
        auto t = readers();
        QVERIFY(t->remove(rowOf(t.get(), QStringLiteral("User"), QStringLiteral("john@example.com"))));
        DBRow *row = t->append();
        row->set(QStringLiteral("User"), QStringLiteral("mary@example.com"));
        row->set(QStringLiteral("Acl"), QStringLiteral("+lr"));
        const QString folder = QStringLiteral("select FolderSetAcl(\"#lists/example.com/team/archive\", ");
        // One diff() carries both the new entry and the vanished one, unlike the members, whose
        // removals are kept apart. The order of the two is left open, hence contains().
        const QStringList statements = t->diff();
        QCOMPARE(statements.size(), 2);
        QVERIFY(statements.contains(folder + "\"mary@example.com\", \"+lr\", \"1\")"));
        QVERIFY(statements.contains(folder + "\"john@example.com\", \"-lr\", \"0\")"));
        for (const QString &s : statements)
            QCOMPARE(exec(s), 0);
        auto reread = readers();
        // The plus sign typed above belongs to the call; the server lists the resulting rights as
        // lr.
        QCOMPARE(rowOf(reread.get(), QStringLiteral("User"), QStringLiteral("mary@example.com"))->text("Acl"),
                 QStringLiteral("lr"));
        QVERIFY(!rowOf(reread.get(), QStringLiteral("User"), QStringLiteral("john@example.com")));
    }

    void aclSwitchedOffSendsNothing()
    {
        auto t = readers();
        t->setEnabled(false);
        // A changed, a removed and an added row: each would be a difference in a table that is
        // switched on.
        t->rows().front()->set(QStringLiteral("Acl"), QStringLiteral("s"));
        t->remove(t->rows().back().get());
        t->append()->set(QStringLiteral("User"), QStringLiteral("x@example.com"));
        QVERIFY(t->diff().isEmpty());
    }

    // Withdrawing everybody keeps the rows with their other letters.
    void aclRemoveAllRows()
    {
        VpbFolderAclTable t(server.conn.get(), QStringLiteral("team"), QStringLiteral("example.com"), false);
        for (const auto &[user, rights] : {std::pair{"a@example.com", "lr"}, std::pair{"b@example.com", "lrs"}}) {
            DBRow *row = t.append();
            row->set(QStringLiteral("User"), QLatin1String(user));
            row->set(QStringLiteral("Acl"), QLatin1String(rights));
        }
        t.apply();
        // Unlike the member table, this one keeps its rows and strips l and r from them: lr
        // becomes empty and lrs becomes s. Both entries lose reading, so each gives -lr with 0.
        t.removeAllRows();
        const QString folder = QStringLiteral("select FolderSetAcl(\"#lists/example.com/team/archive\", ");
        QCOMPARE(t.diff(), (QStringList{folder + "\"a@example.com\", \"-lr\", \"0\")",
                                        folder + "\"b@example.com\", \"-lr\", \"0\")"}));
        QCOMPARE(t.rows().at(0)->text(QStringLiteral("Acl")), QString());
        QCOMPARE(t.rows().at(1)->text(QStringLiteral("Acl")), QStringLiteral("s"));
    }

    // A name holding a placeholder or a quote stays one argument as typed.
    void aclUserSentUnchanged()
    {
        // The last argument follows from the rights: +lr gives 1, while empty rights become -lr
        // with 0. Chained arg() calls would fill a %1 or %2 that came in with a name, so these
        // texts have to pass through untouched.
        QCOMPARE(VpbFolderAclTable::setAclQuery(QStringLiteral("#lists/d/l/archive"), QStringLiteral("u%1\"x"),
                                                QStringLiteral("+lr")),
                 QStringLiteral("select FolderSetAcl(\"#lists/d/l/archive\", \"u%1\\\"x\", \"+lr\", \"1\")"));
        QCOMPARE(VpbFolderAclTable::setAclQuery(QStringLiteral("#lists/d/%2/archive"), QStringLiteral("u"),
                                                QString()),
                 QStringLiteral("select FolderSetAcl(\"#lists/d/%2/archive\", \"u\", \"-lr\", \"0\")"));
    }
};

VARDO_TEST_MAIN(TestMailingListTables)

} // namespace tst_mailinglisttables

#include "tst_mailinglisttables.moc"
