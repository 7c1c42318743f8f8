/*
 * Checks how a table turns edited rows into insert, update and delete statements, and how it
 * decides whether a row's primary key is free. Most cases are data: a shape name, loaded rows and
 * edit steps, all as text. makeTable() loads and applies the rows, run() replays the steps, and
 * the statements are then compared. The order load, apply, edit, diff matters, because a diff is
 * taken against the applied state. The key checks use tables of their own and edit them between
 * two checks, since the second result must follow those edits.
 */
#include "TestMain.h"
#include "WarningLog.h"

#include "DBCOL.h"
#include "DBTable.h"
#include "DBUserInfo.h"
#include "UtDebugObject.h"
#include "tinydb_defs.h"

#include <memory>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_statements {

namespace {

// Each entry gives type, name and a key flag, and a zero entry ends the list. Name and Domain
// carry flag 1 here, so both appear in the where part of updates and deletes.
const DBCOL aliasCols[] = {{TinyDBString, "Name", 1}, {TinyDBString, "Domain", 1}, {0, nullptr, 0}};
const DBCOL tCols[] = {
    {TinyDBString, "Name", 1},    {TinyDBString, "Domain", 1}, {TinyDBString, "Description", 0},
    {TinyDBIdList, "Members", 0}, {0, nullptr, 0}};
// Without a key column an update of this single-record shape has no where part.
const DBCOL miscCols[] = {{TinyDBString, "X", 0}, {TinyDBInt, "Y", 0}, {0, nullptr, 0}};
// Also without a key, but here the old values of the row serve as the condition. Pass stays out of
// it: a row "1|x|NUL:pw" is matched by A='1' and B='x'.
const DBCOL listCols[] = {{TinyDBString, "A", 0}, {TinyDBString, "B", 0}, {TinyDBPwd, "Pass", 0}, {0, nullptr, 0}};
// $RowSource is not written as a column. Its value selects the form of the statement and the
// number after ProviderID.
const DBCOL userCols[] = {
    {TinyDBString, "Name", 1},    {TinyDBString, "Domain", 1}, {TinyDBString, "Description", 0},
    {TinyDBInt, "$RowSource", 0}, {0, nullptr, 0}};

// Owns nothing: both pointers refer to string literals and the static column lists above, so it
// can be copied freely.
struct Shape
{
    const char *name;
    const DBCOL *cols;
    bool directory;
};

// A key that matches none of the four names gives the User shape, the only one with the directory
// flag set.
Shape shape(const QString &key)
{
    if (key == QLatin1String("Alias"))
        return {"Alias", aliasCols, false};
    if (key == QLatin1String("T"))
        return {"T", tCols, false};
    if (key == QLatin1String("Misc"))
        return {"Misc", miscCols, false};
    if (key == QLatin1String("List"))
        return {"List", listCols, false};
    return {"User", userCols, true};
}

// A table of the given shape whose loaded rows are `rows` (values in column
// order, "|" between them).
std::unique_ptr<DBTable> makeTable(const QString &key, bool incremental, const QStringList &rows)
{
    const Shape s = shape(key);
    auto table = std::make_unique<DBTable>(nullptr, QString::fromLatin1(s.name), s.cols,
                                           incremental, true, nullptr, nullptr, s.directory);
    for (const QString &r : rows) {
        DBRow *row = table->append();
        // Empty parts are kept, so "abc|d||" writes four values of which the last two are empty. A
        // shorter text such as "u|d" leaves the remaining columns unset.
        const QStringList values = r.split(QLatin1Char('|'));
        for (int c = 0; c < values.size(); ++c)
            row->set(c, values.at(c));
    }
    // Makes the appended rows the loaded state. Without this the first diff would start with an
    // insert for each of them.
    table->apply();
    return table;
}

// Runs edit operations on the table:
//   set:<row>:<column>:<text>   append:<v0>|<v1>|...   remove:<row>   diff
// Returns the results of the intermediate "diff" steps.
QList<QStringList> run(DBTable &table, const QStringList &ops)
{
    QList<QStringList> diffs;
    // Row numbers refer to the rows as they are at that step: after remove:0 the former row 1 is
    // row 0.
    for (const QString &op : ops) {
        const QStringList p = op.split(QLatin1Char(':'));
        if (p.first() == QLatin1String("set")) {
            // Joining the rest puts back colons that belong to the value, so "set:0:B:x:y" writes
            // "x:y". The column is given by name here.
            table.rows().at(size_t(p.at(1).toInt()))->set(p.at(2), p.mid(3).join(QLatin1Char(':')));
        } else if (p.first() == QLatin1String("append")) {
            DBRow *row = table.append();
            // The value list may contain colons too: "append:a:b|c" gives "a:b" and "c".
            const QStringList values = p.mid(1).join(QLatin1Char(':')).split(QLatin1Char('|'));
            for (int c = 0; c < values.size(); ++c)
                row->set(c, values.at(c));
        } else if (p.first() == QLatin1String("remove")) {
            table.remove(table.rows().at(size_t(p.at(1).toInt())).get());
        } else if (p.first() == QLatin1String("diff")) {
            // In an incremental table a diff in between fixes the edits made so far as statements.
            // In other tables it leaves no trace in the next result.
            diffs << table.diff();
        }
    }
    return diffs;
}


// Counts its own deletions in an int of the caller, which must outlive the object. That way a test
// can see when a table deletes the user data it was given.
class Counted : public DBUserInfo
{
public:
    explicit Counted(int *deletions) : m_deletions(deletions) {}
    ~Counted() override { ++*m_deletions; }

private:
    int *m_deletions;
};

} // namespace

class TestStatements : public QObject
{
    Q_OBJECT

private slots:
    void selectStatement_data();
    void selectStatement();
    void diff_data();
    void diff();
    void incrementalSteps_data();
    void incrementalSteps();
    void keylessWithoutValuesGivesNothing();
    void statementRowsFollowStatements();
    void isChangedComparesPositions();
    void applyAndReset();
    void acceptStatements();
    void checkPrimaryKey_data();
    void checkPrimaryKey();
    void checkPrimaryKeyAfterChanges_data();
    void checkPrimaryKeyAfterChanges();
    void checkPrimaryKeyEqualsValueComparison_data();
    void checkPrimaryKeyEqualsValueComparison();
    void findRow();
    void copyKeepsRowIdsAndUserData();
};

// The expected text shows which parts of the input are used: a name that is already a call or a
// statement makes the column list irrelevant.
void TestStatements::selectStatement_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("cols");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("controls");
    QTest::addColumn<QString>("statement");

    QTest::newRow("one column") << "IpAccessList" << "Name" << "" << ""
                                << "select Name from IpAccessList";
    QTest::newRow("no column set") << "IpAccessList" << "" << "" << ""
                                   << "select * from IpAccessList";
    // The column Name is given but does not appear, since a call is selected as it stands.
    QTest::newRow("function") << "GetInterfaceAddresses()" << "Name" << "" << ""
                              << "select GetInterfaceAddresses()";
    // A name that starts with a statement verb, in either case, is taken as the whole statement
    // and not changed.
    QTest::newRow("whole statement") << "SELECT Name FROM User" << "Name" << "" << ""
                                     << "SELECT Name FROM User";
    // The leading spaces do not hide the verb, and they are kept in the result.
    QTest::newRow("leading spaces") << "  delete from X" << "" << "" << "" << "  delete from X";
    QTest::newRow("where and controls")
        << "Group" << "Name,Domain" << "Domain=\"local\"" << "LDAPListInactive = 1"
        << "select Name, Domain from Group where Domain=\"local\" controls LDAPListInactive = 1";
    // The word select stands inside the quoted argument and not at the start, so the call still
    // gets its own select in front.
    QTest::newRow("quoted select in a call") << "LogData(\"select x\")" << "" << "" << ""
                                             << "select LogData(\"select x\")";
    // A verb counts only as a word of its own, so "Myselect Table" is an ordinary table name.
    QTest::newRow("verb inside a name") << "Myselect Table" << "A" << "" << ""
                                        << "select A from Myselect Table";
}

void TestStatements::selectStatement()
{
    QFETCH(QString, name);
    QFETCH(QString, cols);
    QFETCH(QString, where);
    QFETCH(QString, controls);
    QFETCH(QString, statement);

    // Skipping empty parts turns "" into an empty list instead of one empty name. The table then
    // gets no column set and selects *.
    const QStringList names = cols.split(QLatin1Char(','), Qt::SkipEmptyParts);
    // Owns the bytes of the names, because a DBCOL holds only a pointer. The arrays may move when
    // the list grows, but their character data stays where it is.
    QList<QByteArray> storage;
    std::vector<DBCOL> set;
    for (const QString &n : names) {
        storage << n.toUtf8();
        set.push_back({TinyDBString, storage.last().constData(), 0});
    }
    set.push_back({0, nullptr, 0});
    // Named variables keep the bytes alive until the end of the test, as the table is given bare
    // pointers to them.
    const QByteArray w = where.toUtf8();
    const QByteArray c = controls.toUtf8();
    DBTable table(nullptr, name, names.isEmpty() ? nullptr : set.data(), false, true,
                  where.isEmpty() ? nullptr : w.constData(),
                  controls.isEmpty() ? nullptr : c.constData());
    QCOMPARE(table.sql(), statement);
}

// Each row gives the loaded rows, the edits and the exact statements expected. Rows marked
// incremental build their list step by step; the others are compared with the loaded state only at
// the end.
void TestStatements::diff_data()
{
    QTest::addColumn<QString>("shape");
    QTest::addColumn<bool>("incremental");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("ops");
    QTest::addColumn<QStringList>("statements");

    QTest::newRow("insert, empty value left out")
        << "Alias" << false << QStringList{} << QStringList{"append:abc|"}
        << QStringList{"insert Alias set Name='abc'"};
    QTest::newRow("update keyed by two columns")
        << "T" << false << QStringList{"abc|d|old|"} << QStringList{"set:0:Description:x"}
        << QStringList{"update T set Description='x' where Name='abc' and Domain='d'"};
    // The new name is in the set part and the old one in the where part, since the stored row
    // still has the old key when the statement runs.
    QTest::newRow("changed key uses the old key")
        << "T" << false << QStringList{"abc|d||"} << QStringList{"set:0:Name:new"}
        << QStringList{"update T set Name='new' where Name='abc' and Domain='d'"};
    QTest::newRow("single record without key")
        << "Misc" << false << QStringList{"0|5"} << QStringList{"set:0:X:1"}
        << QStringList{"update Misc set X='1'"};
    QTest::newRow("remove")
        << "T" << false << QStringList{"abc|d||", "x|d||"} << QStringList{"remove:0"}
        << QStringList{"delete from T where Name='abc' and Domain='d'"};
    // The doubled backslash is C++ notation for a single one, so the statement holds it\'s.
    QTest::newRow("quote escaped")
        << "T" << false << QStringList{"abc|d||"} << QStringList{"set:0:Description:it's"}
        << QStringList{"update T set Description='it\\'s' where Name='abc' and Domain='d'"};
    // The text "a,b" is split at the comma and written as a list of quoted names in braces.
    QTest::newRow("id list")
        << "T" << false << QStringList{"abc|d||"} << QStringList{"set:0:Members:a,b"}
        << QStringList{"update T set Members={\"a\",\"b\"} where Name='abc' and Domain='d'"};
    QTest::newRow("two changes in one update")
        << "T" << false << QStringList{"abc|d||"}
        << QStringList{"set:0:Description:x", "set:0:Members:m"}
        << QStringList{"update T set Description='x', Members={\"m\"} where Name='abc' and Domain='d'"};
    QTest::newRow("null equals empty")
        << "Misc" << false << QStringList{"|"} << QStringList{"set:0:X:"} << QStringList{};
    // A new row with source 3 is not inserted. It becomes an update without a set part, and the
    // control LdapActiveSet carries the change.
    QTest::newRow("directory source 3 new")
        << "User" << false << QStringList{} << QStringList{"append:u|d||3"}
        << QStringList{"update User where Name='u' and Domain='d' controls LdapActiveSet=1"};
    // Removing such a row is likewise an update, with LdapActiveReSet, and not a delete.
    QTest::newRow("directory source 3 removed")
        << "User" << false << QStringList{"u|d||3"} << QStringList{"remove:0"}
        << QStringList{"update User where Name='u' and Domain='d' controls LdapActiveReSet=1"};
    QTest::newRow("directory source 3 changed")
        << "User" << false << QStringList{"u|d||3"} << QStringList{"set:0:Description:x"}
        << QStringList{"update User set Description='x' where Name='u' and Domain='d' controls ProviderID=3"};
    // The text "u|d" leaves $RowSource unset, which gives the same ProviderID=0 as an explicit 0.
    QTest::newRow("directory source 0 new")
        << "User" << false << QStringList{} << QStringList{"append:u|d"}
        << QStringList{"insert User set Name='u', Domain='d' controls ProviderID=0"};
    QTest::newRow("directory source 0 changed")
        << "User" << false << QStringList{"u|d||0"} << QStringList{"set:0:Description:x"}
        << QStringList{"update User set Description='x' where Name='u' and Domain='d' controls ProviderID=0"};
    QTest::newRow("directory source 0 removed")
        << "User" << false << QStringList{"u|d||0"} << QStringList{"remove:0"}
        << QStringList{"delete from User where Name='u' and Domain='d' controls ProviderID=0"};
    // The diff in between sees the update, but the last one compares with the loaded row again,
    // finds "old" in both and gives nothing.
    QTest::newRow("edit and edit back")
        << "T" << false << QStringList{"abc|d|old|"}
        << QStringList{"set:0:Description:x", "diff", "set:0:Description:old"} << QStringList{};
    QTest::newRow("remove first, append: delete then insert")
        << "Alias" << false << QStringList{"a|d", "b|d"} << QStringList{"remove:0", "append:c|d"}
        << QStringList{"delete from Alias where Name='a' and Domain='d'",
                       "insert Alias set Name='c', Domain='d'"};
    // After the append the rows are a, b, c, n, so the steps change b and remove c, then a. The
    // deletes follow the loaded order a, c and not the order of removal; the update of b and the
    // insert of n come after them.
    QTest::newRow("removals first, then current-row order")
        << "T" << false << QStringList{"a|d||", "b|d||", "c|d||"}
        << QStringList{"append:n|d||", "set:1:Description:x", "remove:2", "remove:0"}
        << QStringList{"delete from T where Name='a' and Domain='d'",
                       "delete from T where Name='c' and Domain='d'",
                       "update T set Description='x' where Name='b' and Domain='d'",
                       "insert T set Name='n', Domain='d'"};
    // Rows are matched by identity and not by value. The appended row is a new one, so the delete
    // and the insert do not cancel out.
    QTest::newRow("same values removed and appended")
        << "Alias" << false << QStringList{"a|d", "a|d"} << QStringList{"remove:0", "append:a|d"}
        << QStringList{"delete from Alias where Name='a' and Domain='d'",
                       "insert Alias set Name='a', Domain='d'"};
    QTest::newRow("key-less list: removal names the whole row")
        << "List" << false << QStringList{"1|x|NUL:pw", "2|y|", "3|z|"} << QStringList{"remove:0"}
        << QStringList{"delete from List where A='1' and B='x'"};
    // The condition holds the values from before the edit, so it says B='y' although B is now 'q'.
    QTest::newRow("key-less list: update names the old row")
        << "List" << false << QStringList{"1|x|", "2|y|"} << QStringList{"set:1:B:q"}
        << QStringList{"update List set B='q' where A='2' and B='y'"};
    // The empty B is left out of the condition, which leaves A='1' as the only one.
    QTest::newRow("key-less list: empty value left out of the condition")
        << "List" << false << QStringList{"1||", "2|y|"} << QStringList{"remove:0"}
        << QStringList{"delete from List where A='1'"};
    // The appended row was never loaded. Once it is removed, its insert and its update both
    // disappear, and no delete takes their place.
    QTest::newRow("incremental: append, change, remove -> nothing")
        << "Alias" << true << QStringList{"a|d"}
        << QStringList{"append:n|d", "diff", "set:1:Domain:e", "diff", "remove:1"}
        << QStringList{};
    // Each where part uses the key valid at that point of the sequence: the rename still looks for
    // 'a', the last update already for 'b'.
    QTest::newRow("incremental: edits replayed in order")
        << "T" << true << QStringList{"a|d||"}
        << QStringList{"set:0:Description:x", "diff", "set:0:Name:b", "diff", "set:0:Description:y"}
        << QStringList{"update T set Description='x' where Name='a' and Domain='d'",
                       "update T set Name='b' where Name='a' and Domain='d'",
                       "update T set Description='y' where Name='b' and Domain='d'"};
}

void TestStatements::diff()
{
    QFETCH(QString, shape);
    QFETCH(bool, incremental);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, ops);
    QFETCH(QStringList, statements);
    auto table = makeTable(shape, incremental, rows);
    run(*table, ops);
    QCOMPARE(table->diff(), statements);
    // The table keeps the result of the last diff, with one row id for each statement.
    QCOMPARE(table->statements(), statements);
    QCOMPARE(table->statementRows().size(), statements.size());
}

// Each step lists the full result at that moment and not just what is new, so the insert appears
// again in the second step.
void TestStatements::incrementalSteps_data()
{
    QTest::addColumn<QStringList>("ops");
    QTest::addColumn<QList<QStringList>>("steps");
    QTest::newRow("append, change, remove")
        << QStringList{"append:n|d", "diff", "set:1:Domain:e", "diff", "remove:1", "diff"}
        << QList<QStringList>{{"insert Alias set Name='n', Domain='d'"},
                              {"insert Alias set Name='n', Domain='d'",
                               "update Alias set Domain='e' where Name='n' and Domain='d'"},
                              {}};
    // Appending the same values does not take back the delete; an insert follows it.
    QTest::newRow("remove loaded, append back")
        << QStringList{"remove:0", "diff", "append:a|d", "diff"}
        << QList<QStringList>{{"delete from Alias where Name='a' and Domain='d'"},
                              {"delete from Alias where Name='a' and Domain='d'",
                               "insert Alias set Name='a', Domain='d'"}};
}

void TestStatements::incrementalSteps()
{
    QFETCH(QStringList, ops);
    QFETCH(QList<QStringList>, steps);
    auto table = makeTable(QStringLiteral("Alias"), true, {QStringLiteral("a|d")});
    QCOMPARE(run(*table, ops), steps);
}

// The first row has only empty values, so no condition can be built from it, and a delete without
// one would match the whole table. The diff gives no statement but one warning.
void TestStatements::keylessWithoutValuesGivesNothing()
{
    auto table = makeTable(QStringLiteral("List"), false, {"||", "2|y|"});
    // Has to exist before the diff, so that the warning is collected.
    WarningLog log;
    table->remove(table->rows().front().get());
    QCOMPARE(table->diff(), QStringList{});
    QCOMPARE(log.lines.size(), 1);
    // The removal itself still stands, even though no statement describes it.
    QVERIFY(table->isChanged());
}

void TestStatements::statementRowsFollowStatements()
{
    auto table = makeTable(QStringLiteral("Alias"), false, {"a|d", "b|d"});
    // Read before the removal, because index 0 means the former second row afterwards.
    const int removed = table->rows().at(0)->id();
    table->remove(table->rows().at(0).get());
    table->rows().at(0)->set("Domain", QStringLiteral("e"));
    const int changed = table->rows().at(0)->id();
    const int added = table->append()->id();
    table->rows().back()->set("Name", QStringLiteral("n"));
    QCOMPARE(table->diff().size(), 3);
    // The ids follow the statements: removal first, then the changed row, then the appended one.
    QCOMPARE(table->statementRows(), (QList<int>{removed, changed, added}));
}

// Shows that isChanged() and diff() answer different questions: the first compares values position
// by position, the second follows the identity of rows.
void TestStatements::isChangedComparesPositions()
{
    auto table = makeTable(QStringLiteral("Alias"), false, {"a|d", "a|d"});
    QVERIFY(!table->isChanged());
    table->remove(table->rows().front().get());
    QVERIFY(table->isChanged());
    DBRow *row = table->append();
    row->set("Name", QStringLiteral("a"));
    row->set("Domain", QStringLiteral("d"));
    QVERIFY(!table->isChanged()); // the positions compare equal
    // One delete and one insert, although the values at both positions are the same as before.
    QCOMPARE(table->diff().size(), 2);
}

void TestStatements::applyAndReset()
{
    auto table = makeTable(QStringLiteral("T"), false, {"a|d|x|", "b|d|y|"});
    const DBRow *before = table->rows().front().get();
    // The id is taken before the edits, to check below that reset() brings back the same row and
    // not merely an equal one.
    const int id = before->id();
    table->rows().front()->set("Description", QStringLiteral("changed"));
    table->append()->set("Name", QStringLiteral("n"));
    QVERIFY(!table->diff().isEmpty());

    // Takes back both edits at once: the description is "x" again, the appended row is gone and
    // the statements are cleared.
    table->reset();
    QVERIFY(table->statements().isEmpty());
    QCOMPARE(table->rows().size(), size_t(2));
    QCOMPARE(table->rows().front()->id(), id);
    QCOMPARE(table->rows().front()->text("Description"), QStringLiteral("x"));
    QVERIFY(!table->isChanged());
    QVERIFY(table->diff().isEmpty());

    table->rows().back()->set("Description", QStringLiteral("z"));
    // Fills the statement list first, so that finding it empty after apply() means something.
    table->diff();
    table->apply();
    QVERIFY(table->statements().isEmpty());
    QVERIFY(table->diff().isEmpty());
    // After apply() the changed value is part of the loaded rows, which is why the diff above is
    // empty.
    QCOMPARE(table->origRows().back()->text("Description"), QStringLiteral("z"));
    QCOMPARE(table->tempRows().back()->text("Description"), QStringLiteral("z"));
}

void TestStatements::acceptStatements()
{
    // Statement 1 (the removal) and 2 (the update) went through, 3 did not.
    auto table = makeTable(QStringLiteral("Alias"), false, {"a|d", "b|d"});
    table->remove(table->rows().at(0).get());
    table->rows().at(0)->set("Domain", QStringLiteral("e"));
    DBRow *added = table->append();
    added->set("Name", QStringLiteral("n"));
    QCOMPARE(table->diff().size(), 3);

    // Accepting two of the three statements moves only their effect into the loaded rows: a is
    // gone and b has Domain 'e'. The insert stays pending, and a new diff gives just that.
    table->acceptStatements(2);
    QCOMPARE(table->statements(), QStringList{"insert Alias set Name='n'"});
    QCOMPARE(table->origRows().size(), size_t(1));
    QCOMPARE(table->origRows().front()->text("Domain"), QStringLiteral("e"));
    QCOMPARE(table->tempRows().size(), size_t(1));
    QCOMPARE(table->diff(), QStringList{"insert Alias set Name='n'"});

    // The count refers to the statements that are left, so 1 is the former third.
    table->acceptStatements(1);
    QVERIFY(table->statements().isEmpty());
    QVERIFY(!table->isChanged());
    QVERIFY(table->diff().isEmpty());
}

// In the clash column -1 stands for no clash, and other values are the index of the row with the
// same key.
void TestStatements::checkPrimaryKey_data()
{
    QTest::addColumn<QString>("shape");
    QTest::addColumn<bool>("ignoreCase");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("candidate");
    QTest::addColumn<bool>("unique");
    QTest::addColumn<int>("clash");

    QTest::newRow("case ignored") << "Alias" << true << QStringList{"x|d", "Admin|d"} << "admin|d"
                                  << false << 1;
    QTest::newRow("case kept") << "Alias" << false << QStringList{"Admin|d"} << "admin|d" << true
                               << -1;
    QTest::newRow("other domain") << "Alias" << true << QStringList{"a|d"} << "a|e" << true << -1;
    // The key columns are compared one by one: "a###b" with an empty Domain differs from "a" with
    // Domain "b".
    QTest::newRow("joined keys do not collide")
        << "Alias" << true << QStringList{"a###b|"} << "a|b" << true << -1;
    // Without key columns there is nothing to clash, even when the rows are identical.
    QTest::newRow("key-less table always passes")
        << "Misc" << true << QStringList{"1|2", "1|2"} << "1|2" << true << -1;
    // Stored values compared ignoring case as the texts would be.
    QTest::newRow("ASCII case in both key columns")
        << "Alias" << true << QStringList{"a|d", "MiXed|Example.ORG"} << "mixed|example.org"
        << false << 1;
    QTest::newRow("same length, other letter")
        << "Alias" << true << QStringList{"admin|d"} << "admim|d" << true << -1;
    QTest::newRow("prefix is not equal") << "Alias" << true << QStringList{"admin|d"} << "admin2|d"
                                         << true << -1;
    // The bytes are a capital and a small a-umlaut, so the texts differ only in case.
    QTest::newRow("non-ASCII letters fold")
        << "Alias" << true << QStringList{QString::fromUtf8("\xc3\x84rger|d")}
        << QString::fromUtf8("\xc3\xa4RGER|d") << false << 0;
    // The Kelvin sign is not ASCII but folds to k. The literal is split because the e after the
    // escape would otherwise be read as a further hex digit.
    QTest::newRow("Kelvin sign folds to an ASCII k")
        << "Alias" << true << QStringList{"kelvin|d"} << QString::fromUtf8("\xe2\x84\xaa" "elvin|d")
        << false << 0;
    // The first two letters can be compared as ASCII; the third needs Unicode folding before it
    // equals k.
    QTest::newRow("ASCII first, a sign folding to ASCII later")
        << "Alias" << true << QStringList{"abk|d"} << QString::fromUtf8("AB\xe2\x84\xaa|d") << false
        << 0;
    QTest::newRow("ASCII first, other letters later")
        << "Alias" << true << QStringList{"abk|d"} << QString::fromUtf8("AB\xc3\xa4|d") << true << -1;
    QTest::newRow("non-ASCII kept apart with case kept")
        << "Alias" << false << QStringList{QString::fromUtf8("\xc3\x84rger|d")}
        << QString::fromUtf8("\xc3\xa4rger|d") << true << -1;
    // Empty is a key value like others here, so two empty names with the same Domain do clash.
    QTest::newRow("empty key equals empty key")
        << "Alias" << true << QStringList{"|d"} << "|d" << false << 0;
}

void TestStatements::checkPrimaryKey()
{
    QFETCH(QString, shape);
    QFETCH(bool, ignoreCase);
    QFETCH(QStringList, rows);
    QFETCH(QString, candidate);
    QFETCH(bool, unique);
    QFETCH(int, clash);
    // Written with the namespace because the local QString shape hides the function.
    const Shape s = tst_statements::shape(shape);
    DBTable table(nullptr, QString::fromLatin1(s.name), s.cols, false, ignoreCase);
    for (const QString &r : rows) {
        DBRow *row = table.append();
        const QStringList v = r.split(QLatin1Char('|'));
        for (int c = 0; c < v.size(); ++c)
            row->set(c, v.at(c));
    }
    // This row belongs to the table's layout but not to its rows, so it is compared with each of
    // them.
    DBRow edited(&table);
    const QStringList v = candidate.split(QLatin1Char('|'));
    for (int c = 0; c < v.size(); ++c)
        edited.set(c, v.at(c));
    // The check gives -1 or an index, so -2 left over would show that it did not write a result.
    int found = -2;
    QCOMPARE(table.checkPrimaryKey(&edited, &found), unique);
    QCOMPARE(found, clash);
    // Limited to one row, because with more of them another row could hold the same key.
    if (rows.size() == 1) // a current row never clashes with itself
        QVERIFY(table.checkPrimaryKey(table.rows().front().get()));
}

void TestStatements::checkPrimaryKeyAfterChanges_data()
{
    // Rows, then `before` steps, a first check of the candidate (which
    // builds what the check keeps), the `after` steps and the second check.
    // Steps: set:<row>:<col>:<text>  handout:<row>:<col> (value kept)
    //   silent:<row>:<col>:<text> (through the kept value)  through:<row>:<col>:<text>
    //   append:<v0>|<v1>  remove:<row>  removeTwo:<row>:<row>  assign:<to>:<from>
    //   apply  reset  clearAll
    QTest::addColumn<bool>("ignoreCase");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("candidate");
    QTest::addColumn<int>("clash");

    const QStringList abc{"a|d", "b|d", "c|d"};
    // The column in these steps is an index, so set:1:0:x writes Name of row 1.
    QTest::newRow("key written") << true << abc << QStringList{} << QStringList{"set:1:0:x"}
                                 << "x|d" << 1;
    // A key that no longer exists must be forgotten, or the candidate would clash with a value
    // that is gone.
    QTest::newRow("key written away") << true << QStringList{"a|d", "x|d"} << QStringList{}
                                      << QStringList{"set:1:0:y"} << "x|d" << -1;
    QTest::newRow("second key column written")
        << true << abc << QStringList{} << QStringList{"set:2:1:e"} << "c|e" << 2;
    // Only the last of the two writes counts; the y in between must leave nothing behind.
    QTest::newRow("written twice") << true << abc << QStringList{}
                                   << QStringList{"set:0:0:y", "set:0:0:x"} << "x|d" << 0;
    QTest::newRow("handed out after the check, written through it")
        << true << abc << QStringList{} << QStringList{"through:1:0:x"} << "x|d" << 1;
    // The value was fetched before the first check. The write then goes straight to it, with no
    // call on the row or the table that could announce the change.
    QTest::newRow("handed out before the check, written silently")
        << true << abc << QStringList{"handout:1:0"} << QStringList{"silent:1:0:x"} << "x|d" << 1;
    QTest::newRow("handed out before, written away silently")
        << false << QStringList{"a|d", "x|d"} << QStringList{"handout:1:0"}
        << QStringList{"silent:1:0:y"} << "x|d" << -1;
    // Row 2 takes over a|d from row 0, which is then renamed to z. The only row left with the
    // wanted key is therefore row 2.
    QTest::newRow("row assigned from another") << true << abc << QStringList{"handout:2:0"}
                                               << QStringList{"assign:2:0", "set:0:0:z"} << "a|d"
                                               << 2;
    QTest::newRow("row appended") << true << abc << QStringList{} << QStringList{"append:x|d"}
                                  << "x|d" << 3;
    QTest::newRow("row appended, then written")
        << true << abc << QStringList{} << QStringList{"append:y|d", "set:3:0:x"} << "x|d" << 3;
    // The key does not change but its index does: x moves from 2 to 1.
    QTest::newRow("row before the clash removed")
        << true << QStringList{"a|d", "b|d", "x|d"} << QStringList{} << QStringList{"remove:0"}
        << "x|d" << 1;
    QTest::newRow("clashing row removed")
        << true << QStringList{"a|d", "x|d", "c|d"} << QStringList{} << QStringList{"remove:1"}
        << "x|d" << -1;
    // Row 0 is written and then removed, so the next step's row 1 is the former c.
    QTest::newRow("written row removed, later one written")
        << true << abc << QStringList{} << QStringList{"set:0:0:y", "remove:0", "set:1:0:x"}
        << "x|d" << 1;
    // Both numbers refer to the rows before the removal. Afterwards x is the only row, at index 0.
    QTest::newRow("two rows removed at once")
        << true << QStringList{"a|d", "b|d", "x|d"} << QStringList{}
        << QStringList{"removeTwo:0:1"} << "x|d" << 0;
    // The apply beforehand makes b part of the loaded state that reset() returns to, so b|d
    // clashes again although y was written in between.
    QTest::newRow("reset brings the loaded key back")
        << true << abc << QStringList{"apply"} << QStringList{"set:1:0:y", "reset"} << "b|d" << 1;
    QTest::newRow("written after apply") << true << abc << QStringList{"apply"}
                                         << QStringList{"apply", "set:2:0:x"} << "x|d" << 2;
    // Indexes start again at 0 after clearing: q is 0 and x is 1.
    QTest::newRow("cleared and filled again")
        << true << abc << QStringList{} << QStringList{"clearAll", "append:q|d", "append:x|d"}
        << "x|d" << 1;
    // Row 2 is written before row 1, yet the lower index has to be reported and not the earlier
    // write.
    QTest::newRow("the first of two clashes")
        << true << abc << QStringList{} << QStringList{"set:2:0:x", "set:1:0:x"} << "x|d" << 1;
    QTest::newRow("case ignored, umlaut written")
        << true << QStringList{"a|d", QString::fromUtf8("b|d")} << QStringList{}
        << QStringList{QString::fromUtf8("set:1:0:\xc3\x84rger")} << QString::fromUtf8("\xc3\xa4RGER|d")
        << 1;
    QTest::newRow("case kept, umlaut written")
        << false << abc << QStringList{} << QStringList{QString::fromUtf8("set:1:0:\xc3\x84rger")}
        << QString::fromUtf8("\xc3\xa4rger|d") << -1;
    // Combines both difficulties: a write the table is not told about, and a sign that folds to k
    // only under Unicode rules.
    QTest::newRow("case ignored, Kelvin sign written silently")
        << true << abc << QStringList{"handout:0:0"}
        << QStringList{QString::fromUtf8("silent:0:0:\xe2\x84\xaa" "elvin")} << "KELVIN|d" << 0;
    // Small and capital sharp s are a case pair of one letter each, so the lengths are equal and
    // the texts match when case is ignored.
    QTest::newRow("case ignored, sharp s against capital sharp s")
        << true << abc << QStringList{} << QStringList{QString::fromUtf8("set:2:0:stra\xc3\x9f" "e")}
        << QString::fromUtf8("STRA\xe1\xba\x9e" "E|d") << 2;
}

void TestStatements::checkPrimaryKeyAfterChanges()
{
    QFETCH(bool, ignoreCase);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QFETCH(QString, candidate);
    QFETCH(int, clash);
    DBTable table(nullptr, QStringLiteral("Alias"), aliasCols, false, ignoreCase);
    const auto fill = [](DBRow *row, const QString &values) {
        const QStringList v = values.split(QLatin1Char('|'));
        for (int c = 0; c < v.size(); ++c)
            row->set(c, v.at(c));
    };
    for (const QString &r : rows)
        fill(table.append(), r);
    // Maps "row:column" as written in the handout step to the value fetched then. The pointers
    // refer to values inside the rows, so a silent step needs its row to be still there.
    QHash<QString, DBValBase *> kept;
    const auto step = [&](const QString &op) {
        const QStringList p = op.split(QLatin1Char(':'));
        // Looks the row up when it is called, so the number means the row's present position.
        const auto row = [&](int i) { return table.rows().at(size_t(p.at(i).toInt())).get(); };
        const QString &what = p.first();
        if (what == QLatin1String("set"))
            row(1)->set(p.at(2).toInt(), p.at(3));
        else if (what == QLatin1String("handout"))
            kept.insert(p.at(1) + QLatin1Char(':') + p.at(2), row(1)->value(p.at(2).toInt()));
        else if (what == QLatin1String("silent"))
            kept.value(p.at(1) + QLatin1Char(':') + p.at(2))->set(p.at(3));
        else if (what == QLatin1String("through"))
            row(1)->value(p.at(2).toInt())->set(p.at(3));
        else if (what == QLatin1String("append"))
            fill(table.append(), p.at(1));
        else if (what == QLatin1String("remove"))
            table.remove(row(1));
        else if (what == QLatin1String("removeTwo"))
            table.remove(std::vector<DBRow *>{row(1), row(2)});
        else if (what == QLatin1String("assign"))
            *row(1) = *row(2);
        else if (what == QLatin1String("apply"))
            table.apply();
        else if (what == QLatin1String("reset"))
            table.reset();
        else if (what == QLatin1String("clearAll"))
            table.clearAll();
        else
            QFAIL(qPrintable(op));
    };
    DBRow edited(&table);
    fill(&edited, candidate);
    for (const QString &op : before)
        step(op);
    int found = -2;
    // The result does not matter here. The call is made so that the later edits meet a table that
    // has already been checked once.
    table.checkPrimaryKey(&edited, &found);
    for (const QString &op : after)
        step(op);
    // Set back, so that the result of the first check cannot pass for that of the second.
    found = -2;
    QCOMPARE(table.checkPrimaryKey(&edited, &found), clash < 0);
    QCOMPARE(found, clash);
    // A current row with that key passes only against the others.
    if (clash >= 0) {
        // Checks the clashing row against the others. A second row with the same key may exist, as
        // when two rows were written to x, so only the agreement of both results is tested and
        // that the row never reports itself.
        const DBRow *same = table.rows().at(size_t(clash)).get();
        int second = -2;
        const bool unique = table.checkPrimaryKey(const_cast<DBRow *>(same), &second);
        QCOMPARE(unique, second < 0);
        QVERIFY(second != clash);
    }
}

// Gives four runs: case ignored or kept, each with the candidate's name written by the row or
// through its value object.
void TestStatements::checkPrimaryKeyEqualsValueComparison_data()
{
    QTest::addColumn<bool>("ignoreCase");
    QTest::addColumn<bool>("handedOut");
    for (const bool ignoreCase : {true, false}) {
        for (const bool handedOut : {false, true}) {
            QTest::addRow("%s, candidate %s", ignoreCase ? "case ignored" : "case kept",
                          handedOut ? "handed out" : "stored")
                << ignoreCase << handedOut;
        }
    }
}

// Every pair of texts with letters that fold in odd ways: the check finds
// a clash exactly when the rows' values compare equal.
void TestStatements::checkPrimaryKeyEqualsValueComparison()
{
    QFETCH(bool, ignoreCase);
    QFETCH(bool, handedOut);
    // These 37 texts make 37 * 37 = 1369 pairs, each with a new table. They include letters with
    // several case partners, one letter against two, characters beyond 16 bits and halves of
    // surrogate pairs.
    const QStringList texts{
        QString(), "a", "A", "k", "K", QString::fromUtf8("\xe2\x84\xaa"), // Kelvin sign
        "ss", "SS", QString::fromUtf8("\xc3\x9f"), QString::fromUtf8("\xe1\xba\x9e"), // sharp s
        QString::fromUtf8("\xce\xa3"), QString::fromUtf8("\xcf\x83"), QString::fromUtf8("\xcf\x82"), // sigmas
        "i", "I", QString::fromUtf8("\xc4\xb0"), QString::fromUtf8("\xc4\xb1"), // dotted and dotless i
        QString::fromUtf8("\xc7\x84"), QString::fromUtf8("\xc7\x85"), QString::fromUtf8("\xc7\x86"), // dz
        QString::fromUtf8("\xc2\xb5"), QString::fromUtf8("\xce\xbc"), QString::fromUtf8("\xce\x9c"), // micro, mu
        QString::fromUtf8("\xc3\x85"), QString::fromUtf8("\xe2\x84\xab"), QString::fromUtf8("\xc3\xa5"), // A ring, Angstrom
        QString::fromUtf8("\xef\xac\x80"), "ff", // ligature ff
        QString::fromUtf8("\xf0\x90\x90\x80"), QString::fromUtf8("\xf0\x90\x90\xa8"), // Deseret capital, small
        QString(QChar(0xd801)), QString(QChar(0xdc00)), // lone surrogates
        QString::fromUtf8("\xc3\x84rger"), QString::fromUtf8("\xc3\xa4RGER"), "Admin", "admin", "admin "};
    for (const QString &stored : texts) {
        for (const QString &wanted : texts) {
            DBTable table(nullptr, QStringLiteral("Alias"), aliasCols, false, ignoreCase);
            // Takes index 0, so that a correct clash is reported as 1 and cannot be mistaken for a
            // default of 0.
            DBRow *other = table.append();
            other->set(0, QStringLiteral("filler"));
            other->set(1, QStringLiteral("d"));
            DBRow *row = table.append();
            row->set(0, stored);
            row->set(1, QStringLiteral("d"));
            DBRow edited(&table);
            edited.set(1, QStringLiteral("d"));
            // Both ways must leave the same key, whether the text is set by the row or through the
            // value object it hands out.
            if (handedOut)
                edited.value(0)->set(wanted);
            else
                edited.set(0, wanted);
            // The rows' own comparison sets the expected answer, so the test needs no table of
            // which letters match.
            const bool same =
                ignoreCase ? row->sameTextIgnoringCase(0, edited) : row->sameText(0, edited);
            int clash = -2;
            const bool unique = table.checkPrimaryKey(&edited, &clash);
            // The key must be free exactly when the texts differ, with 1 as the index of a clash
            // and -1 otherwise.
            if (unique == same || clash != (same ? 1 : -1))
                QFAIL(qPrintable(QStringLiteral("stored \"%1\", candidate \"%2\": clash %3")
                                     .arg(stored, wanted).arg(clash)));
        }
    }
}

void TestStatements::findRow()
{
    DBTable table(nullptr, QStringLiteral("Misc"), miscCols);
    // An empty table gives null, even when an empty text is searched for.
    QVERIFY(!table.findRow(QStringLiteral("X"), QString()));
    DBRow *a = table.append();
    a->set("X", QStringLiteral("Abc"));
    DBRow *b = table.append(); // Y of b is null
    b->set("X", QStringLiteral("def"));
    QCOMPARE(table.findRow(QStringLiteral("x"), QStringLiteral("abc")), a); // ignore case
    QCOMPARE(table.findRow(QStringLiteral("Y"), QString()), a);            // null equals ""
    // Row a is passed over since its X is "Abc"; names of columns and values are both matched
    // without regard to case.
    QCOMPARE(table.findRow(QStringLiteral("X"), QStringLiteral("DEF")), b);
    QVERIFY(!table.findRow(QStringLiteral("X"), QStringLiteral("zzz")));
}

void TestStatements::copyKeepsRowIdsAndUserData()
{
    int deletions = 0;
    {
        auto source = makeTable(QStringLiteral("T"), true, {"a|d||", "b|d||"});
        // The table takes ownership of the object, and the counter shows when it is deleted.
        source->setUserInfo(new Counted(&deletions));
        source->setCtrlId(7);
        source->rows().front()->set("Description", QStringLiteral("x"));
        DBTable copy(*source);
        // The user data stays with the source. If both tables held the same pointer, it would be
        // deleted twice.
        QVERIFY(!copy.userInfo());
        QCOMPARE(copy.ctrlId(), 7);
        QCOMPARE(copy.rows().size(), source->rows().size());
        for (size_t i = 0; i < copy.rows().size(); ++i) {
            // Equal ids in both the current and the loaded rows let the copy match its rows as the
            // source does, so the two diffs below agree.
            QCOMPARE(copy.rows()[i]->id(), source->rows()[i]->id());
            QCOMPARE(copy.origRows()[i]->id(), source->origRows()[i]->id());
        }
        QCOMPARE(copy.diff(), source->diff());

        DBTable assigned(nullptr, QStringLiteral("Other"), miscCols);
        assigned.setUserInfo(new Counted(&deletions));
        // Replaces name, columns and rows: the target had the two columns of Misc and now has the
        // four of T.
        assigned = copy;
        QVERIFY(assigned.userInfo()); // assignment keeps the target's own
        QCOMPARE(assigned.name(), QStringLiteral("T"));
        QCOMPARE(assigned.kols()->count(), 4);
        // Deletes the source and with it the first counted object. The copies must have rows of
        // their own to be read after this.
        source.reset();
        // The copies outlive their source.
        QCOMPARE(copy.rows().front()->text("Description"), QStringLiteral("x"));
        QCOMPARE(deletions, 1);
    }
    // The second counted object goes with the table assigned to, at the end of the block.
    QCOMPARE(deletions, 2);
}

VARDO_TEST_MAIN(TestStatements)
} // namespace tst_statements
#include "tst_statements.moc"
