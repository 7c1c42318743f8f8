#include "TestMain.h"

#include "DBCOL.h"
#include "DBTable.h"
#include "DBValBase.h"
#include "tinydb_defs.h"

#include <memory>

// The statement computation after edits, appends and removals in any mix:
// a table that looks only at the rows changed since its last computation
// gives, statement for statement and in the same order, what a walk over
// every row gives (a copy of the table, which knows nothing of the changes,
// walks every row).
namespace tst_diffchanges {

namespace {

const DBCOL cols[] = {{TinyDBString, "Name", 1},
                      {TinyDBString, "Domain", 1},
                      {TinyDBString, "Description", 0},
                      {TinyDBInt, "Count", 0},
                      {0, nullptr, 0}};

constexpr int loadedRows = 8;

// Eight rows as loaded: user0 .. user7 in the domain d.
std::unique_ptr<DBTable> makeTable(bool incremental)
{
    auto table = std::make_unique<DBTable>(nullptr, QStringLiteral("T"), cols, incremental);
    for (int i = 0; i < loadedRows; ++i) {
        DBRow *row = table->append();
        row->set(0, QStringLiteral("user%1").arg(i));
        row->set(1, QStringLiteral("d"));
        row->set(2, QStringLiteral("about user%1").arg(i));
        row->set(3, QString::number(i));
    }
    table->apply();
    return table;
}

// The statements and their rows that a walk over every row gives now.
struct Expected
{
    QStringList statements;
    QList<int> rows;
};

Expected fullWalk(const DBTable &table)
{
    DBTable copy(table);
    Expected e;
    e.statements = copy.diff();
    e.rows = copy.statementRows();
    return e;
}

DBRow *rowAt(DBTable &table, const QString &position)
{
    const qsizetype n = qsizetype(table.rows().size());
    const qsizetype i = position == QLatin1String("L") ? n - 1 : position.toInt();
    return i >= 0 && i < n ? table.rows().at(size_t(i)).get() : nullptr;
}

} // namespace

class TestDiffChanges : public QObject
{
    Q_OBJECT

private slots:
    void sameAsWalkingEveryRow_data();
    void sameAsWalkingEveryRow();
    void editsBeforeOneComputation_data();
    void editsBeforeOneComputation();
    void severalRowsRemovedInAnyOrder_data();
    void severalRowsRemovedInAnyOrder();
    void keyTakenAfterItIsLeft_data();
    void keyTakenAfterItIsLeft();
};

void TestDiffChanges::sameAsWalkingEveryRow_data()
{
    // Steps, separated by spaces: eN description of the row at position N
    // edited, kN its key changed, bN its description set back to the loaded
    // one, cN its count edited, vN its description written through a value
    // handed out, hN its description value handed out and kept, w that
    // value written, rN the row removed (L = the last row), m the rows at
    // positions 1 and 3 removed together, a a row appended, D the
    // statements computed and compared, A apply, R reset, P the first
    // statement accepted as done (and the statements computed), C the
    // table assigned a copy of itself.
    QTest::addColumn<QString>("steps");

    QTest::newRow("edits one at a time") << "e2 D e5 D e2 D";
    QTest::newRow("several edits and a remove before one computation") << "e2 e5 r3 a e6 D";
    QTest::newRow("edit and edit back") << "e2 D b2 D";
    QTest::newRow("edit back before the computation") << "e2 b2 D";
    QTest::newRow("append and remove it again") << "a D rL D";
    QTest::newRow("append and remove before the computation") << "a rL D";
    QTest::newRow("key changed, then other values") << "k1 D e1 D c1 D";
    QTest::newRow("removals from the front, appends") << "r0 D r0 D a a D e6 D";
    QTest::newRow("edited row removed") << "e1 D r1 D";
    QTest::newRow("edit and removal of one row together") << "e1 r1 D";
    QTest::newRow("new row edited") << "a D eL D cL D";
    QTest::newRow("last loaded row removed, one appended") << "r7 a D";
    QTest::newRow("several removed at once") << "e1 m D e1 D";
    QTest::newRow("every row removed") << "r0 r0 r0 r0 r0 r0 r0 r0 D a D";
    QTest::newRow("written through a handed-out value") << "v4 D v4 D e4 D b4 D";
    QTest::newRow("written through a value kept since") << "h4 D w D w D b4 D";
    QTest::newRow("value kept, row removed") << "h4 w D r4 D";
    QTest::newRow("apply between") << "e1 D A D e2 D r3 D";
    QTest::newRow("reset between") << "e1 r2 D R D e3 D";
    QTest::newRow("partly accepted") << "e1 D e2 D P e3 D r0 D";
    QTest::newRow("assigned a copy") << "e1 D C D e2 D r1 D";
    QTest::newRow("count edited and back") << "c3 D c3 D";
    QTest::newRow("nothing changed") << "D D";
}

void TestDiffChanges::sameAsWalkingEveryRow()
{
    QFETCH(QString, steps);
    for (const bool incremental : {false, true}) {
        auto table = makeTable(incremental);
        int edits = 0;
        DBValBase *held = nullptr;
        for (const QString &step : steps.split(QLatin1Char(' '))) {
            const QChar op = step.at(0);
            DBRow *row = step.size() > 1 ? rowAt(*table, step.mid(1)) : nullptr;
            QVERIFY2(step.size() == 1 || row, qPrintable(step));
            switch (op.toLatin1()) {
            case 'e': row->set(2, QStringLiteral("edit %1").arg(++edits)); break;
            case 'k': row->set(0, QStringLiteral("renamed%1").arg(++edits)); break;
            case 'b': row->set(2, QStringLiteral("about ") + row->text(0)); break;
            case 'c': row->set(3, QString::number(100 + ++edits)); break;
            case 'v': row->value(2)->set(QStringLiteral("value %1").arg(++edits)); break;
            case 'h': held = row->value(2); break;
            case 'w': held->set(QStringLiteral("held %1").arg(++edits)); break;
            case 'r': QVERIFY(table->remove(row)); break;
            case 'm': {
                const std::vector<DBRow *> gone{rowAt(*table, QStringLiteral("1")),
                                                rowAt(*table, QStringLiteral("3"))};
                QCOMPARE(table->remove(gone), 2);
                break;
            }
            case 'a': {
                DBRow *added = table->append();
                added->set(0, QStringLiteral("new%1").arg(++edits));
                added->set(1, QStringLiteral("d"));
                break;
            }
            case 'A': table->apply(); break;
            case 'R': table->reset(); break;
            case 'P':
                // A partial acceptance restarts an incremental list at the
                // next computation, which a copy would not know of.
                table->acceptStatements(1);
                table->diff();
                break;
            case 'C': {
                const DBTable copy(*table);
                *table = copy;
                break;
            }
            case 'D': {
                const Expected expected = fullWalk(*table);
                const QStringList got = table->diff();
                QCOMPARE(got, expected.statements);
                QCOMPARE(table->statementRows(), expected.rows);
                break;
            }
            default: QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
            }
        }
    }
}

void TestDiffChanges::editsBeforeOneComputation_data()
{
    QTest::addColumn<bool>("incremental");
    QTest::addColumn<bool>("computedAfterEach");
    QTest::addColumn<QStringList>("statements");

    // Without incremental mode: the deletes in baseline order, then the
    // inserts and updates in row order, whenever they are computed.
    const QStringList plain{
        "delete from T where Name='user3' and Domain='d'",
        "update T set Description='second' where Name='user2' and Domain='d'",
        "update T set Description='first' where Name='user5' and Domain='d'",
        "insert T set Name='new', Domain='d'"};
    QTest::newRow("plain, computed once") << false << false << plain;
    QTest::newRow("plain, computed after each") << false << true << plain;
    // Incremental, computed after each change (as a list form does): the
    // changes in the order they were made.
    QTest::newRow("incremental, computed after each")
        << true << true
        << QStringList{"update T set Description='first' where Name='user5' and Domain='d'",
                       "update T set Description='second' where Name='user2' and Domain='d'",
                       "delete from T where Name='user3' and Domain='d'",
                       "insert T set Name='new', Domain='d'"};
    QTest::newRow("incremental, computed once") << true << false << plain;
}

void TestDiffChanges::editsBeforeOneComputation()
{
    QFETCH(bool, incremental);
    QFETCH(bool, computedAfterEach);
    QFETCH(QStringList, statements);
    auto table = makeTable(incremental);
    const auto computed = [&] {
        if (computedAfterEach)
            table->diff();
    };
    table->rows().at(5)->set("Description", QStringLiteral("first"));
    computed();
    table->rows().at(2)->set("Description", QStringLiteral("second"));
    computed();
    QVERIFY(table->remove(table->rows().at(3).get()));
    computed();
    DBRow *added = table->append();
    added->set("Name", QStringLiteral("new"));
    added->set("Domain", QStringLiteral("d"));
    QCOMPARE(table->diff(), statements);
    // Computed again without a change: the same statements.
    QCOMPARE(table->diff(), statements);
}

void TestDiffChanges::severalRowsRemovedInAnyOrder_data()
{
    // The rows given, by position ("x" a row of another table); the rows
    // that stay.
    QTest::addColumn<QString>("given");
    QTest::addColumn<QStringList>("kept");
    const QStringList middle{"user0", "user2", "user4", "user5", "user7"};
    QTest::newRow("in table order") << "1 3 6" << middle;
    QTest::newRow("in another order") << "6 1 3" << middle;
    QTest::newRow("one given twice") << "1 3 3 6" << middle;
    QTest::newRow("with a row of another table") << "1 x 3 6" << middle;
    QTest::newRow("the first and the last") << "0 7" << QStringList{"user1", "user2", "user3", "user4", "user5",
                                                                     "user6"};
    QTest::newRow("every row") << "0 1 2 3 4 5 6 7" << QStringList{};
    QTest::newRow("neighbours, then one far on") << "0 1 2 7" << QStringList{"user3", "user4", "user5", "user6"};
    QTest::newRow("a run in the middle") << "5 3 4" << QStringList{"user0", "user1", "user2", "user6", "user7"};
}

void TestDiffChanges::severalRowsRemovedInAnyOrder()
{
    QFETCH(QString, given);
    QFETCH(QStringList, kept);
    for (const bool incremental : {false, true}) {
        auto table = makeTable(incremental);
        auto other = makeTable(incremental);
        std::vector<DBRow *> rows;
        for (const QString &position : given.split(QLatin1Char(' ')))
            rows.push_back(position == QLatin1String("x") ? other->rows().front().get()
                                                          : rowAt(*table, position));
        const int distinct = int(loadedRows - kept.size());
        QCOMPARE(table->remove(rows), distinct);
        QStringList names;
        for (const auto &row : table->rows())
            names << row->text(0);
        QCOMPARE(names, kept);
        QCOMPARE(int(other->rows().size()), loadedRows);
        const Expected expected = fullWalk(*table);
        QCOMPARE(table->diff(), expected.statements);
        QCOMPARE(table->statementRows(), expected.rows);
        QCOMPARE(int(expected.statements.size()), distinct);
    }
}

// A row given the key another row leaves in the same computation follows
// that row, whatever their order in the table; other rows keep their order.
void TestDiffChanges::keyTakenAfterItIsLeft_data()
{
    QTest::addColumn<QStringList>("renames"); // "position:new name", in the order made
    QTest::addColumn<QStringList>("statements");
    const auto rename = [](int from, const QString &to) {
        return QStringLiteral("update T set Name='%2' where Name='user%1' and Domain='d'").arg(from).arg(to);
    };
    QTest::newRow("one step") << QStringList{"2:user5", "5:user9"} << QStringList{rename(5, "user9"), rename(2, "user5")};
    QTest::newRow("a chain") << QStringList{"1:user3", "3:user6", "6:user9", "0:x"}
                             << QStringList{rename(0, "x"), rename(6, "user9"), rename(3, "user6"), rename(1, "user3")};
    QTest::newRow("taken by an earlier row") << QStringList{"6:user9", "2:user6"}
                                             << QStringList{rename(6, "user9"), rename(2, "user6")};
    QTest::newRow("already in order") << QStringList{"2:user9", "5:user2"} << QStringList{rename(2, "user9"), rename(5, "user2")};
    // Two rows that swap their keys: no order helps; each goes once.
    QTest::newRow("a ring") << QStringList{"1:tmp", "4:user1", "1:user4"}
                            << QStringList{rename(4, "user1"), rename(1, "user4")};
}

void TestDiffChanges::keyTakenAfterItIsLeft()
{
    QFETCH(QStringList, renames);
    QFETCH(QStringList, statements);
    for (const bool incremental : {false, true}) {
        // Without incremental mode also computed after each change, as a
        // list form does (incremental steps would name the passing keys).
        for (const bool computedAfterEach : {false, !incremental}) {
            auto table = makeTable(incremental);
            for (const QString &rename : renames) {
                const QStringList parts = rename.split(u':');
                table->rows().at(size_t(parts.at(0).toInt()))->set("Name", parts.at(1));
                if (computedAfterEach)
                    table->diff();
            }
            const Expected expected = fullWalk(*table);
            const QStringList got = table->diff();
            QCOMPARE(expected.statements, statements);
            QCOMPARE(got, statements);
            QCOMPARE(table->statementRows(), expected.rows);
        }
    }
}

VARDO_TEST_MAIN(TestDiffChanges)

} // namespace tst_diffchanges

#include "tst_diffchanges.moc"
