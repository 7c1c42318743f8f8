/*
 * Checks column sets, rows and the directory suffixes of statements in memory, without a server. A
 * static DBCOL array becomes a DBKols, a DBRow shares that set and makes one value per column, and
 * the tests then read, write and copy the row by index or by name. Failed look-ups are observed
 * through WarningLog, which gathers the warning lines. The password test also touches the static
 * registrations of DBStatementMasker, so it clears them before and after itself.
 */
#include "TestMain.h"
#include "WarningLog.h"

#include "DBCOL.h"
#include "DBIdList.h"
#include "DBInt.h"
#include "DBInt64.h"
#include "DBKols.h"
#include "DBRow.h"
#include "DBStatementMasker.h"
#include "DBStr.h"
#include "UtDebugObject.h"
#include "tinydb_defs.h"

#include <memory>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_rows {

namespace {


// The entry with type 0 and a null name ends the list. The tests address the columns by position:
// Name 0, Count 1, Members 2, Size 3.
const DBCOL mixedCols[] = {
    {TinyDBString, "Name", 1},
    {TinyDBInt, "Count", 0},
    {TinyDBIdList, "Members", 0},
    {TinyDBInt64, "Size", 0},
    {0, nullptr, 0},
};

// The value of $RowSource supplies the number that the directory tests expect after ProviderID.
const DBCOL directoryCols[] = {
    {TinyDBString, "Name", 1},
    {TinyDBString, "Domain", 1},
    {TinyDBInt, "$RowSource", 0},
    {0, nullptr, 0},
};

std::shared_ptr<const DBKols> kols(const DBCOL *cols)
{
    return std::make_shared<const DBKols>(cols);
}

} // namespace

class TestRows : public QObject
{
    Q_OBJECT

private slots:
    void columnsFromStaticSet();
    void kolIndex_data();
    void kolIndex();
    void firstOfTwoEqualNamesWins();
    void valueClassesByType_data();
    void valueClassesByType();
    void indexOutsideValues_data();
    void indexOutsideValues();
    void setAndTextByName();
    void copyKeepsIdNullAndEmpty();
    void rowIdsAreFresh();
    void copyOutlivesColumnSet();
    void directoryControls_data();
    void directoryControls();
    void removeOnOtherStatementStays();
    void passwordColumnsAreMaskedOnceDeclared();
};

// Building a DBKols that contains a TinyDBPwd column is itself the registration: the same
// statement shows its password before the set exists and hides it afterwards.
void TestRows::passwordColumnsAreMaskedOnceDeclared()
{
    // The check that plain-pw is still readable holds only while Secret is undeclared, so earlier
    // registrations have to go first.
    DBStatementMasker::clearRegistrations();
    const QString statement = QStringLiteral("update Account set Secret='plain-pw' where Name='u'");
    QVERIFY(DBStatementMasker::mask(statement).contains(QStringLiteral("plain-pw")));

    const DBCOL cols[] = {{TinyDBString, "Name", 1}, {TinyDBPwd, "Secret", 0}, {0, nullptr, 0}};
    const DBKols set(cols);
    const QString masked = DBStatementMasker::mask(statement);
    QVERIFY(!masked.contains(QStringLiteral("plain-pw")));
    // Only the password may vanish; the condition stays readable.
    QVERIFY(masked.contains(QStringLiteral("Name='u'")));
    DBStatementMasker::clearRegistrations();
}

void TestRows::columnsFromStaticSet()
{
    const DBKols set(mixedCols);
    // Five entries give four columns, because the terminator is not counted.
    QCOMPARE(set.count(), 4);
    QCOMPARE(set.at(0)->name(), QStringLiteral("Name"));
    QVERIFY(set.at(0)->isKey());
    QVERIFY(!set.at(1)->isKey());
    QCOMPARE(set.at(2)->type(), 8u);
    // A column has result index -1 until one is assigned.
    QCOMPARE(set.at(3)->resultIndex(), -1);

    // The key field is reduced to a flag: 5 for column A must come back as 1.
    const DBCOL keyed[] = {{TinyDBString, "A", 5}, {TinyDBString, "B", 0, 9}, {0, nullptr, 0}};
    const DBKols keys(keyed);
    QCOMPARE(keys.at(0)->keyFlags(), 1u); // non-zero key field becomes 1
    QVERIFY(keys.hasKey());

    DBKols copy(set);
    // Index 3 is set on the first copy, and a second copy made from it starts again at -1. A
    // result index belongs to one set and doesn't travel with it.
    copy.at(0)->setResultIndex(3);
    QCOMPARE(DBKols(copy).at(0)->resultIndex(), -1); // copies leave result indices unset

    DBKols empty;
    // A null column is ignored and takes up no position.
    empty.append(nullptr);
    QCOMPARE(empty.count(), 0);
}

void TestRows::kolIndex_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    QTest::newRow("exact") << "Name" << 0;
    QTest::newRow("upper") << "NAME" << 0;
    QTest::newRow("lower") << "members" << 2;
    QTest::newRow("unknown") << "Nope" << -1;
    QTest::newRow("empty") << "" << -1;
}

// Found names must leave the log empty, while a failed look-up returns -1 and writes one line.
void TestRows::kolIndex()
{
    QFETCH(QString, name);
    QFETCH(int, index);
    const DBKols set(mixedCols);
    WarningLog log;
    QCOMPARE(set.kolIndex(name), index);
    if (index < 0) {
        QCOMPARE(log.lines.size(), 1);
        // The message is compared to the letter, so rewording the warning means changing this text
        // as well.
        QCOMPARE(log.lines.first(),
                 QStringLiteral("Column %1 doesn't exists. (File: dbkols)").arg(name));
        set.kolIndex(name); // every failed look-up leaves its line
        QCOMPARE(log.lines.size(), 2);
    } else {
        QVERIFY(log.lines.isEmpty());
    }
}

// Names that differ only in case count as equal, and the column appended first is found even when
// the look-up spells the second one exactly.
void TestRows::firstOfTwoEqualNamesWins()
{
    DBKols set;
    set.append(new DBKol(1, QStringLiteral("Value"), 0));
    set.append(new DBKol(2, QStringLiteral("VALUE"), 0));
    QCOMPARE(set.kolIndex(QStringLiteral("value")), 0);
    // Also named exactly as the second one was declared.
    QCOMPARE(set.kolIndex(QStringLiteral("VALUE")), 0);
    QCOMPARE(set.kolIndex(QStringLiteral("Value")), 0);
}

// The indexes follow mixedCols. Strings and id lists start as not null, both integer kinds start
// as null.
void TestRows::valueClassesByType_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("className");
    QTest::addColumn<bool>("null");
    QTest::newRow("STRING") << 0 << typeid(DBStr).name() << false;
    QTest::newRow("INT") << 1 << typeid(DBInt).name() << true;
    QTest::newRow("IDLIST") << 2 << typeid(DBIdList).name() << false;
    QTest::newRow("INT64") << 3 << typeid(DBInt64).name() << true;
}

void TestRows::valueClassesByType()
{
    QFETCH(int, index);
    QFETCH(QString, className);
    QFETCH(bool, null);
    const DBRow row(kols(mixedCols));
    QCOMPARE(row.count(), 4);
    DBValBase *v = row.value(index);
    QVERIFY(v);
    // The typeid of the dereferenced pointer gives the dynamic class of the value, not DBValBase.
    QCOMPARE(QString(typeid(*v).name()), className);
    QCOMPARE(v->isNull(), null);
}

void TestRows::indexOutsideValues_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("-1") << -1;
    // The valid indexes are 0 to 3, so 4 is the first one past the end.
    QTest::newRow("count") << 4;
}

// A write outside the row is dropped, reads give an empty text and value() gives null. The loop
// makes sure the stray write landed in no other column.
void TestRows::indexOutsideValues()
{
    QFETCH(int, index);
    DBRow row(kols(mixedCols));
    row.set(0, QStringLiteral("n"));
    row.set(index, QStringLiteral("x"));
    QCOMPARE(row.text(index), QString());
    QCOMPARE(row.sqltext(index), QString());
    QVERIFY(!row.value(index));
    QCOMPARE(row.text(0), QStringLiteral("n"));
    for (int i = 1; i < row.count(); ++i)
        QCOMPARE(row.text(i), QString());
}

void TestRows::setAndTextByName()
{
    DBRow row(kols(mixedCols));
    row.set("name", QStringLiteral("abc"));
    // 1 << 33 is 8589934592, which doesn't fit into 32 bits, so a narrowed value would show in the
    // text.
    row.set("Size", qint64(1) << 33);
    row.set(QStringLiteral("COUNT"), QStringLiteral("42"));
    QCOMPARE(row.text("NAME"), QStringLiteral("abc"));
    QCOMPARE(row.text("Name", false), QStringLiteral("abc"));
    QCOMPARE(row.text("Size"), QStringLiteral("8589934592"));
    QCOMPARE(row.text(QStringLiteral("Count")), QStringLiteral("42"));

    WarningLog log;
    row.set("Unknown", QStringLiteral("x"));
    QCOMPARE(row.text("Unknown"), QString());
    // Writing and reading an unknown name leave one line each.
    QCOMPARE(log.lines.size(), 2);

    // A row without a column set has no values, and access by name must tolerate that.
    DBRow bare(nullptr);
    QCOMPARE(bare.count(), 0);
    QCOMPARE(bare.text("Name"), QString());
    bare.set("Name", QStringLiteral("x")); // no column set: ignored
}

void TestRows::copyKeepsIdNullAndEmpty()
{
    DBRow row(kols(mixedCols));
    // A null QString leaves a string column empty but not null, which the copy has to preserve.
    // Count was never written and stays null.
    row.set("Name", QString());
    row.setDirectory(true);
    row.setMatched(true);
    QVERIFY(row.value(1)->isNull());

    const DBRow copy(row);
    QCOMPARE(copy.id(), row.id());
    QVERIFY(copy.isDirectory());
    QVERIFY(copy.value(1)->isNull());  // null INT stays null
    QVERIFY(!copy.value(0)->isNull()); // empty text stays not null
    QCOMPARE(copy.text(0), QString());

    row.set("Count", QStringLiteral("5"));
    DBRow assigned(kols(mixedCols));
    // Assignment takes over the id too, so both rows then answer to the same one.
    assigned = row;
    QCOMPARE(assigned.id(), row.id());
    QCOMPARE(assigned.text("Count"), QStringLiteral("5"));
    assigned.set("Count", QStringLiteral("6")); // deep copy
    QCOMPARE(row.text("Count"), QStringLiteral("5"));
}

// Ids grow in order of construction; copies, by contrast, keep the id of their source.
void TestRows::rowIdsAreFresh()
{
    const DBRow a(kols(mixedCols));
    const DBRow b(kols(mixedCols));
    QVERIFY(a.id() != b.id());
    QVERIFY(b.id() > a.id());
}

// The block holds the only outside owners of the set. Reading by name afterwards needs the
// columns, so the copy must keep the set alive itself.
void TestRows::copyOutlivesColumnSet()
{
    std::unique_ptr<DBRow> copy;
    {
        auto set = std::make_shared<DBKols>(mixedCols);
        DBRow row(set);
        row.set("Name", QStringLiteral("kept"));
        copy = std::make_unique<DBRow>(row);
    }
    QCOMPARE(copy->text("Name"), QStringLiteral("kept"));
}

// Each row gives one input statement and the text expected after each of the three append methods.
void TestRows::directoryControls_data()
{
    QTest::addColumn<bool>("directory");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("insert");
    QTest::addColumn<QString>("update");
    QTest::addColumn<QString>("remove");

    const QString upd = QStringLiteral("update User where Name='a'");
    const QString del = QStringLiteral("delete from User where Name='a'");
    QTest::newRow("source 2 insert") << true << "2" << upd
                                     << upd + " controls LdapActiveSet=1"
                                     << upd + " controls ProviderID=2" << upd;
    // Removal from source 2 turns the delete into an update with LdapActiveReSet=1, while insert
    // and update only append to it.
    QTest::newRow("source 2 remove") << true << "2" << del
                                     << del + " controls LdapActiveSet=1"
                                     << del + " controls ProviderID=2"
                                     << "update User where Name='a' controls LdapActiveReSet=1";
    // With source 0 all three append ProviderID=0, and the delete stays a delete.
    QTest::newRow("source 0") << true << "0" << del << del + " controls ProviderID=0"
                              << del + " controls ProviderID=0" << del + " controls ProviderID=0";
    // An empty source behaves like 0.
    QTest::newRow("source empty") << true << "" << del << del + " controls ProviderID=0"
                                  << del + " controls ProviderID=0"
                                  << del + " controls ProviderID=0";
    // Without the directory flag the source number 3 has no effect.
    QTest::newRow("not directory") << false << "3" << del << del << del << del;
}

// The append methods change the string in place, so s is reset to the input before each call.
void TestRows::directoryControls()
{
    QFETCH(bool, directory);
    QFETCH(QString, source);
    QFETCH(QString, statement);
    QFETCH(QString, insert);
    QFETCH(QString, update);
    QFETCH(QString, remove);
    DBRow row(kols(directoryCols), directory);
    row.set("$RowSource", source);
    QString s = statement;
    row.appendInsertLDAP(s);
    QCOMPARE(s, insert);
    s = statement;
    row.appendUpdateLDAP(s);
    QCOMPARE(s, update);
    s = statement;
    row.appendRemoveLDAP(s);
    QCOMPARE(s, remove);
}

// The statement starts with remove, not with delete from, so it can't be rewritten. It stays as it
// is and one warning is logged.
void TestRows::removeOnOtherStatementStays()
{
    DBRow row(kols(directoryCols), true);
    row.set("$RowSource", QStringLiteral("3"));
    WarningLog log;
    QString s = QStringLiteral("remove User where Name='a'");
    row.appendRemoveLDAP(s);
    QCOMPARE(s, QStringLiteral("remove User where Name='a'"));
    QCOMPARE(log.lines.size(), 1);
}

VARDO_TEST_MAIN(TestRows)
} // namespace tst_rows
#include "tst_rows.moc"
