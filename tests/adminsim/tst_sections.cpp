/*
 * Tests how the tables, hooks and sample steps of several areas come together in one running
 * simulator. init() registers two test areas, startSim() starts a fixture whose engine installs
 * them, and the tests then work through a client session, where the hooks run, or straight on the
 * engine, where they don't. The hooks report to a Seen object and take their orders from it,
 * through a pointer that has to be set before the start and stay valid until the fixture is gone.
 */
#include "TestMain.h"

#include "AdminSimFixture.h"
#include "SimSampleFolder.h"
#include "SimSections.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QTemporaryDir>

#include <atomic>
#include <memory>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_sections {

namespace {

SimColumnDef col(const char *name, int type, bool key = false)
{
    return AdminSimFixture::column(name, type, key);
}

// Owns a client handle and closes it at the end of the test function, which is before cleanup()
// takes the server down. A copy would close the handle a second time, so copying is off. The
// handle may be null after a failed connection; the tests check h before the first statement.
struct Session
{
    tinydb_h h = nullptr;
    explicit Session(tinydb_h handle) : h(handle) {}
    ~Session()
    {
        if (h)
            tinydb_close(h);
    }
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;
    AdminSimFixture::Table operator()(const QString &statement) const
    {
        return AdminSimFixture::query(h, statement);
    }
};

// What the test areas saw, shared with their hooks.
struct Seen
{
    // The counters are atomic, so a hook may raise them on another thread than the one the test
    // reads them on.
    std::atomic<int> stepRuns{0};
    std::atomic<int> deleteActions{0};
    std::atomic<int> insertActions{0};
    QMutex mutex; // the value check runs on the session's thread
    QList<SimTable::Change> changes;

    // Hands out a copy made under the lock, so the test can look through it while a session adds
    // further changes.
    QList<SimTable::Change> seenChanges()
    {
        QMutexLocker lock(&mutex);
        return changes;
    }
    void clearChanges()
    {
        QMutexLocker lock(&mutex);
        changes.clear();
    }
    // This and the path have no lock: a test sets them before it calls the fill that reads them.
    QString stepFailure;         // the step fails with this text when set
    QString stepPath = QStringLiteral("spool/sample.txt");
    std::atomic<int> failDeleteOn{0}; // the action fails on this deleted row (1-based), 0 never
};

// The areas are installed through plain functions that get nothing but the engine, so the hooks
// find the current test's record here. While it is null they do nothing and report success.
Seen *seen = nullptr;

// Ignores case, so a second declaration that differs only in case would be counted as well.
int countTables(SimEngine &engine, const QString &name)
{
    int n = 0;
    for (const SimTable &t : engine.catalogue().tables())
        n += t.name.compare(name, Qt::CaseInsensitive) == 0 ? 1 : 0;
    return n;
}

// The area tests register: a multi-row table with its sample rows and
// hooks, a child table its delete action empties, a configuration table
// and a sample step writing a file.
void installTestArea(SimEngine &engine)
{
    SimTable boxes;
    boxes.name = QStringLiteral("TestBox");
    boxes.columns = {col("Name", TinyDBString, true), col("Size", TinyDBInt), col("Secret", TinyDBString),
                     col("Stamp", TinyDBInt)};
    // The two indexes follow the order of the columns above: 2 is Secret, 3 is Stamp. A column put
    // in before them would move the flags to others.
    boxes.columns[2].serverOnly = true;
    boxes.columns[3].readOnly = true;
    boxes.sampleRows = {{{QStringLiteral("Name"), QStringLiteral("one")}, {QStringLiteral("Size"), QStringLiteral("1")}},
                        {{QStringLiteral("Name"), QStringLiteral("two")}, {QStringLiteral("Size"), QStringLiteral("2")}}};
    // Records the change before judging it, so refused changes are seen too. A row without a Size
    // counts as 0 and passes the limit.
    boxes.valueChecks.append([](const SimTable::Change &change) {
        if (seen) {
            QMutexLocker lock(&seen->mutex);
            seen->changes.append(change);
        }
        if (change.newRow.value(QStringLiteral("Size")).toLongLong() > 100)
            return SimTable::Verdict{TinyDBErrIllegal, QStringLiteral("a box holds at most 100")};
        // A value one row takes and the other refuses: "set Size=77" on both boxes passes for
        // "one" and fails for "two", which shows whether an update is all or nothing.
        if (change.newRow.value(QStringLiteral("Name")) == QStringLiteral("two")
            && change.newRow.value(QStringLiteral("Size")).toLongLong() == 77)
            return SimTable::Verdict{TinyDBErrIllegal, QStringLiteral("box two never holds 77")};
        return SimTable::Verdict{};
    });
    // Runs for each deleted row and removes the items that name the box. 0 lets the delete go on,
    // any other code fails it.
    boxes.afterDelete.append([&engine](const QVariantMap &row) {
        if (!seen)
            return 0;
        const int n = ++seen->deleteActions;
        if (!engine.removeRows(QStringLiteral("TestBoxItem"), {{QStringLiteral("Box"), row.value(QStringLiteral("Name")).toString()}}))
            return int(TinyDBErrIllegal);
        // Fails only after its items are gone, so that there is something to bring back. With
        // failDeleteOn at 2 the first call returns 0 and the second the error.
        return n == seen->failDeleteOn ? int(TinyDBErrIllegal) : 0;
    });
    // A new box gets its first item; a box named "broken" cannot be made.
    boxes.afterInsert.append([&engine](const QVariantMap &row) {
        if (!seen)
            return 0;
        ++seen->insertActions;
        const QString name = row.value(QStringLiteral("Name")).toString();
        // The item goes in before the name is looked at, so a refused "broken" box leaves an item
        // that has to be undone with it.
        if (!engine.insertRow(QStringLiteral("TestBoxItem"), {{QStringLiteral("Box"), name}, {QStringLiteral("Item"), QStringLiteral("first")}}))
            return int(TinyDBErrIllegal);
        return name == QStringLiteral("broken") ? int(TinyDBErrIllegal) : 0;
    });
    engine.declareTable(boxes);

    SimTable items;
    items.name = QStringLiteral("TestBoxItem");
    items.columns = {col("Box", TinyDBString), col("Item", TinyDBString)};
    // Box "one" has two items and "two" has one, three in all, which the delete test counts on.
    items.sampleRows = {{{QStringLiteral("Box"), QStringLiteral("one")}, {QStringLiteral("Item"), QStringLiteral("a")}},
                        {{QStringLiteral("Box"), QStringLiteral("one")}, {QStringLiteral("Item"), QStringLiteral("b")}},
                        {{QStringLiteral("Box"), QStringLiteral("two")}, {QStringLiteral("Item"), QStringLiteral("c")}}};
    engine.declareTable(items);

    SimTable misc;
    misc.name = QStringLiteral("TestMisc");
    // A table of one row, to which several areas may each add columns and values.
    misc.singleRow = true;
    misc.columns = {col("Alpha", TinyDBString), col("Shared", TinyDBInt)};
    misc.sampleRows = {{{QStringLiteral("Alpha"), QStringLiteral("a")}, {QStringLiteral("Shared"), QStringLiteral("7")}}};
    engine.declareTable(misc);

    engine.addSampleStep(QStringLiteral("spool"), [](const SimSampleFolder &folder, QString *error) {
        if (!seen)
            return true;
        // Counted before the failure is looked at, so a failing run counts too.
        ++seen->stepRuns;
        if (!seen->stepFailure.isEmpty()) {
            *error = seen->stepFailure;
            return false;
        }
        // The folder judges the path: a refused one gives false with the reason in error, and that
        // becomes the step's own result.
        return folder.writeFile(seen->stepPath, "sample\n", error);
    });
}

// A second area sharing two tables with the first.
void installOtherArea(SimEngine &engine)
{
    SimTable misc;
    misc.name = QStringLiteral("TestMisc");
    misc.singleRow = true;
    misc.columns = {col("Beta", TinyDBInt), col("Shared", TinyDBInt)};
    // Gives a value for Beta alone. Shared is declared with the same type but without a value, so
    // the 7 of the first area stands.
    misc.sampleRows = {{{QStringLiteral("Beta"), QStringLiteral("42")}}};
    engine.declareTable(misc);

    SimTable boxes;
    boxes.name = QStringLiteral("TestBox");
    // Repeats Name with the same type and key flag, as a different one would be a conflict, and
    // adds Colour. It brings no sample rows, since the first area already has some for this table.
    boxes.columns = {col("Name", TinyDBString, true), col("Colour", TinyDBString)};
    boxes.columns[1].defaultValue = QStringLiteral("grey");
    engine.declareTable(boxes);
}

// The values of one named column, row by row. An unknown name gives an empty string per row, so
// the length still tells the number of rows.
QStringList column(const AdminSimFixture::Table &t, const QString &name)
{
    QStringList values;
    const int index = t.names.indexOf(name);
    for (const QStringList &row : t.rows)
        values.append(index >= 0 ? row.value(index) : QString());
    return values;
}

} // namespace

// Every test starts its own simulator with startSim(), after setting up whatever the start itself
// should meet.
class TestSections : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<AdminSimFixture> m_sim;
    std::unique_ptr<Seen> m_seen;

    // Areas are installed during the start, so an extra one has to be registered before this call.
    // The fixture is kept when the start fails, and its engine can still be asked for the reason.
    bool startSim(QString *error = nullptr)
    {
        m_sim = std::make_unique<AdminSimFixture>();
        return m_sim->start(error);
    }

private slots:
    void init();
    void cleanup();

    void areaDeclaresEachTableOnce();
    void sampleStepRunsOncePerFill();
    void failingStepFailsTheFill();
    void stepPathsStayInside_data();
    void stepPathsStayInside();
    void sharedTablesMerge();
    void conflictingDeclarationsRefuseStart_data();
    void conflictingDeclarationsRefuseStart();
    void valueCheckRefusesInsert();
    void valueCheckRefusesWholeUpdate();
    void deleteActionRunsPerRowInOneUnit();
    void insertActionRunsInTheInsertsUnit();
    void directWritesBypassHooks();
    void serverOnlyColumn();
    void readOnlyColumn();
};

// The first area is registered before the second, and the merged tables show that order: its
// columns come first.
void TestSections::init()
{
    m_seen = std::make_unique<Seen>();
    seen = m_seen.get();
    SimSections::addTestArea({QStringLiteral("Test"), installTestArea});
    SimSections::addTestArea({QStringLiteral("Other"), installOtherArea});
}

// The server goes first, as its hooks read the record that seen points to. Clearing the areas
// keeps the next init() from adding the same two again.
void TestSections::cleanup()
{
    m_sim.reset();
    SimSections::clearTestAreas();
    seen = nullptr;
    m_seen.reset();
}

void TestSections::areaDeclaresEachTableOnce()
{
    QString error;
    QVERIFY2(startSim(&error), qPrintable(error));
    QCOMPARE(countTables(m_sim->engine(), QStringLiteral("TestBox")), 1);
    // Installing the areas again into the same engine replaces their parts.
    installSections(m_sim->engine());
    QCOMPARE(countTables(m_sim->engine(), QStringLiteral("TestBox")), 1);
    // Four columns of the first area and Colour of the second. Name, which both declare, counts
    // once, and the second installation has added none.
    QCOMPARE(m_sim->engine().catalogue().table(QStringLiteral("TestBox"))->columns.size(), 5);
    m_sim->stop();
    QVERIFY2(m_sim->start(&error), qPrintable(error));
    QCOMPARE(countTables(m_sim->engine(), QStringLiteral("TestBox")), 1);
    QVERIFY(m_sim->engine().startError().isEmpty());
}

// A step runs with each fill, whatever the tables hold: two fills bring stepRuns to 2 while
// TestBox stays at its two rows. A step therefore has to cope with its file being there already.
void TestSections::sampleStepRunsOncePerFill()
{
    QVERIFY(startSim());
    QCOMPARE(seen->stepRuns.load(), 0); // no sample data, no step
    QCOMPARE(m_sim->rows(QStringLiteral("TestBox")).rows.size(), 0);
    QString error;
    QVERIFY2(m_sim->engine().fillSampleData(&error), qPrintable(error));
    QCOMPARE(seen->stepRuns.load(), 1);
    QCOMPARE(m_sim->rows(QStringLiteral("TestBox")).rows.size(), 2);
    QFile file(QDir(m_sim->dataPath()).filePath(QStringLiteral("spool/sample.txt")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("sample\n"));
    // The expected value is the empty set: neither the group nor others may read the file.
    QCOMPARE(file.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    QVERIFY(m_sim->engine().fillSampleData(&error));
    QCOMPARE(seen->stepRuns.load(), 2);
    QCOMPARE(m_sim->rows(QStringLiteral("TestBox")).rows.size(), 2); // rows only into empty tables
}

// The message has to carry both the step's own text and the area's name, so that it tells what
// failed and where.
void TestSections::failingStepFailsTheFill()
{
    QVERIFY(startSim());
    seen->stepFailure = QStringLiteral("no room for the spool");
    QString error;
    QVERIFY(!m_sim->engine().fillSampleData(&error));
    QVERIFY2(error.contains(QStringLiteral("no room for the spool")), qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("Test")), qPrintable(error));
}

// A ".." part is refused wherever it stands, even if the path would end inside:
// "keys/../server.pem" comes to "server.pem" and is still refused. A "." part does no harm.
void TestSections::stepPathsStayInside_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("plain") << "keys/server.pem" << true;
    QTest::newRow("dot part") << "keys/./server.pem" << true;
    QTest::newRow("parent") << "../outside.txt" << false;
    QTest::newRow("parent inside") << "keys/../../outside.txt" << false;
    QTest::newRow("parent that stays") << "keys/../server.pem" << false;
    QTest::newRow("absolute") << "/tmp/outside.txt" << false;
    QTest::newRow("empty") << "" << false;
}

void TestSections::stepPathsStayInside()
{
    QFETCH(QString, path);
    QFETCH(bool, accepted);
    QVERIFY(startSim());
    seen->stepPath = path;
    QString error;
    // A refused path fails the whole fill, not just the one file.
    QCOMPARE(m_sim->engine().fillSampleData(&error), accepted);
    if (accepted) {
        QVERIFY(QFile::exists(QDir(m_sim->dataPath()).filePath(path)));
    } else {
        QVERIFY2(error.contains(QStringLiteral("data folder")), qPrintable(error));
        // Both paths that climb out, "../outside.txt" and "keys/../../outside.txt", lead to this
        // place beside the data folder.
        QVERIFY(!QFile::exists(QDir(m_sim->dataPath()).filePath(QStringLiteral("../outside.txt"))));
    }
}

void TestSections::sharedTablesMerge()
{
    QVERIFY(startSim());
    const std::optional<SimTable> boxes = m_sim->engine().catalogue().table(QStringLiteral("TestBox"));
    QVERIFY(boxes);
    QStringList names;
    for (const SimColumnDef &c : boxes->columns)
        names.append(c.name);
    // The first area's four columns in their order, then the one the second area adds.
    QCOMPARE(names, (QStringList{"Name", "Size", "Secret", "Stamp", "Colour"}));
    QVERIFY(m_sim->engine().fillSampleData());

    // The configuration table's one row holds both areas' sample values.
    const SimResult misc = m_sim->rows(QStringLiteral("TestMisc"));
    QCOMPARE(misc.rows.size(), 1);
    // Alpha, Shared and Beta, in that order; the rows below are read by these positions.
    QCOMPARE(misc.columns.size(), 3);
    QCOMPARE(misc.rows.first().at(0).toString(), QStringLiteral("a"));
    QCOMPARE(misc.rows.first().at(1).toLongLong(), 7);
    QCOMPARE(misc.rows.first().at(2).toLongLong(), 42);

    // The shared multi-row table's rows are the owner's, with the other
    // area's column at its default.
    const SimResult rows = m_sim->rows(QStringLiteral("TestBox"));
    QCOMPARE(rows.rows.size(), 2);
    QCOMPARE(rows.rows.at(1).at(0).toString(), QStringLiteral("two"));
    // Position 4 is Colour. The first area's rows don't know that column, so its default fills it.
    QCOMPARE(rows.rows.at(1).at(4).toString(), QStringLiteral("grey"));
}

void TestSections::conflictingDeclarationsRefuseStart_data()
{
    QTest::addColumn<int>("conflict");
    QTest::newRow("column type") << 0;
    QTest::newRow("key flag") << 1;
    QTest::newRow("two owners of rows") << 2;
    QTest::newRow("configuration value") << 3;
}

// Each row registers a third area that contradicts the first in a single point. 0 makes Size a
// string, 1 makes it a key, 2 brings rows for a table that already has an owner of rows, and 3
// gives Alpha the value "three" where the first area says "a".
void TestSections::conflictingDeclarationsRefuseStart()
{
    QFETCH(int, conflict);
    // Taken by value: the area stays registered until cleanup(), after this function's variables
    // are gone.
    SimSections::addTestArea({QStringLiteral("Clash"), [conflict](SimEngine &engine) {
                                  SimTable t;
                                  t.name = conflict == 3 ? QStringLiteral("TestMisc") : QStringLiteral("TestBox");
                                  // Agrees with the other declarations of TestMisc, so that the
                                  // value of Alpha stays the only contradiction.
                                  t.singleRow = conflict == 3;
                                  if (conflict == 0)
                                      t.columns = {col("Size", TinyDBString)};
                                  else if (conflict == 1)
                                      t.columns = {col("Size", TinyDBInt, true)};
                                  else if (conflict == 2)
                                      t.columns = {col("Name", TinyDBString, true)};
                                  else
                                      t.columns = {col("Alpha", TinyDBString)};
                                  // The first two cases bring no rows, as those would be a second
                                  // conflict.
                                  if (conflict >= 2)
                                      t.sampleRows = {{{conflict == 2 ? QStringLiteral("Name") : QStringLiteral("Alpha"),
                                                        QStringLiteral("three")}}};
                                  engine.declareTable(t);
                              }});
    QString error;
    QVERIFY(!startSim(&error));
    // Names both sides, the area that declared first and the one that contradicts it.
    QVERIFY2(error.contains(QStringLiteral("area Test")) && error.contains(QStringLiteral("area Clash")),
             qPrintable(error));
    QVERIFY(!m_sim->engine().startError().isEmpty());
}

void TestSections::valueCheckRefusesInsert()
{
    QVERIFY(startSim());
    Session s(m_sim->connectAdmin());
    QVERIFY(s.h);
    QCOMPARE(s("insert TestBox set Name='big', Size=101").code, int(TinyDBErrIllegal));
    QCOMPARE(m_sim->rows(QStringLiteral("TestBox")).rows.size(), 0);
    // The client gets only the code; the check's words go to the server's log.
    QVERIFY(m_sim->serverLog().join(u'\n').contains(QStringLiteral("a box holds at most 100")));

    QCOMPARE(s("insert TestBox set Name='small', Size=5").code, 0);
    const SimTable::Change last = seen->seenChanges().last();
    // Lists just the columns the statement sets, while newRow is the whole row with defaults
    // filled in, such as the grey Colour. An insert has no oldRow.
    QCOMPARE(last.columns, (QStringList{"Name", "Size"}));
    QVERIFY(!last.oldRow);
    QCOMPARE(last.newRow.value(QStringLiteral("Name")).toString(), QStringLiteral("small"));
    QCOMPARE(last.newRow.value(QStringLiteral("Colour")).toString(), QStringLiteral("grey"));
    QCOMPARE(m_sim->rows(QStringLiteral("TestBox")).rows.size(), 1);
}

void TestSections::valueCheckRefusesWholeUpdate()
{
    QVERIFY(startSim());
    QVERIFY(m_sim->engine().fillSampleData());
    Session s(m_sim->connectAdmin());
    QVERIFY(s.h);
    QCOMPARE(s("update TestBox set Size=50 where Name='two'").code, 0);
    const SimTable::Change last = seen->seenChanges().last();
    QCOMPARE(last.columns, QStringList{"Size"});
    QVERIFY(last.oldRow);
    QCOMPARE(last.oldRow->value(QStringLiteral("Size")).toLongLong(), 2);
    QCOMPARE(last.newRow.value(QStringLiteral("Size")).toLongLong(), 50);
    // Name isn't set by the statement, yet the check sees it, which lets a rule depend on several
    // columns.
    QCOMPARE(last.newRow.value(QStringLiteral("Name")).toString(), QStringLiteral("two"));

    // The second of two rows is refused: neither is written.
    seen->clearChanges();
    QCOMPARE(s("update TestBox set Size=77").code, int(TinyDBErrIllegal));
    QCOMPARE(seen->seenChanges().size(), 2);
    // Box "one" would take 77, so an update written row by row would leave 77 and 50 here.
    QCOMPARE(column(s("select Size from TestBox"), QStringLiteral("Size")), (QStringList{"1", "50"}));
    // 99 is within the limit of 100 and no special case, so both rows take it.
    QCOMPARE(s("update TestBox set Size=99").code, 0);
    QCOMPARE(column(s("select Size from TestBox"), QStringLiteral("Size")), (QStringList{"99", "99"}));
}

void TestSections::deleteActionRunsPerRowInOneUnit()
{
    QVERIFY(startSim());
    QVERIFY(m_sim->engine().fillSampleData());
    Session s(m_sim->connectAdmin());
    QVERIFY(s.h);

    // The action fails on the second row: the whole delete is undone,
    // the first row's removed items included.
    seen->failDeleteOn = 2;
    QCOMPARE(s("delete from TestBox").code, int(TinyDBErrIllegal));
    QCOMPARE(seen->deleteActions.load(), 2);
    QCOMPARE(m_sim->rows(QStringLiteral("TestBox")).rows.size(), 2);
    // When the second action fails all three items are gone, two with box "one" and one with
    // "two". Finding 3 again shows that what the actions did is undone along with the delete.
    QCOMPARE(m_sim->rows(QStringLiteral("TestBoxItem")).rows.size(), 3);

    seen->failDeleteOn = 0;
    // failDeleteOn is compared with this counter, so it starts again from 0 for the next delete.
    seen->deleteActions = 0;
    const AdminSimFixture::Table done = s("delete from TestBox");
    QCOMPARE(done.code, 0);
    // Counts the boxes the statement deleted, not the three items the actions removed.
    QCOMPARE(done.count, 2u);
    QCOMPARE(seen->deleteActions.load(), 2);
    QCOMPARE(m_sim->rows(QStringLiteral("TestBox")).rows.size(), 0);
    QCOMPARE(m_sim->rows(QStringLiteral("TestBoxItem")).rows.size(), 0);
}

// No sample data is filled in, so the tables start empty and the counts below come from these
// inserts alone.
void TestSections::insertActionRunsInTheInsertsUnit()
{
    QVERIFY(startSim());
    Session s(m_sim->connectAdmin());
    QVERIFY(s.h);
    const auto itemsOf = [this](const QString &box) {
        return m_sim->engine().rows(QStringLiteral("TestBoxItem"), {{QStringLiteral("Box"), box}}).rows.size();
    };

    QCOMPARE(s("insert TestBox set Name='fresh', Size=3").code, 0);
    QCOMPARE(seen->insertActions.load(), 1);
    QCOMPARE(itemsOf(QStringLiteral("fresh")), 1);
    QCOMPARE(seen->seenChanges().last().newRow.value(QStringLiteral("Size")).toLongLong(), 3);

    // The action fails: neither the box nor the item it added stays.
    QCOMPARE(s("insert TestBox set Name='broken', Size=3").code, int(TinyDBErrIllegal));
    QCOMPARE(seen->insertActions.load(), 2);
    // The one box left is "fresh".
    QCOMPARE(m_sim->rows(QStringLiteral("TestBox")).rows.size(), 1);
    QCOMPARE(itemsOf(QStringLiteral("broken")), 0);

    // A refused value runs no action.
    QCOMPARE(s("insert TestBox set Name='big', Size=101").code, int(TinyDBErrIllegal));
    QCOMPARE(seen->insertActions.load(), 2);
}

// Writes through the engine skip both the value checks and the actions: 500 is over the limit and
// Stamp is closed to the console, yet the row goes in. The actions above rely on this, as their
// own writes set off no further hooks.
void TestSections::directWritesBypassHooks()
{
    QVERIFY(startSim());
    QString error;
    QVERIFY2(m_sim->engine().insertRow(QStringLiteral("TestBox"),
                                       {{QStringLiteral("Name"), QStringLiteral("x")},
                                        {QStringLiteral("Size"), QStringLiteral("500")},
                                        {QStringLiteral("Stamp"), QStringLiteral("9")}},
                                       &error),
             qPrintable(error));
    // Without a condition the update applies to all rows, here the single one.
    QVERIFY(m_sim->engine().updateRows(QStringLiteral("TestBox"), {{QStringLiteral("Size"), QStringLiteral("600")}}));
    QVERIFY(seen->seenChanges().isEmpty());
    qint64 removed = 0;
    QVERIFY(m_sim->engine().removeRows(QStringLiteral("TestBox"), {{QStringLiteral("Name"), QStringLiteral("x")}},
                                       &removed));
    QCOMPARE(removed, 1);
    QCOMPARE(seen->deleteActions.load(), 0);
    QCOMPARE(seen->insertActions.load(), 0);
}

void TestSections::serverOnlyColumn()
{
    QVERIFY(startSim());
    Session s(m_sim->connectAdmin());
    QVERIFY(s.h);
    // The console neither sets it nor learns it through a condition.
    QCOMPARE(s("insert TestBox set Name='a', Secret='hidden'").code, int(TinyDBErrIllegal));
    QCOMPARE(m_sim->rows(QStringLiteral("TestBox")).rows.size(), 0);
    QCOMPARE(s("insert TestBox set Name='a', Size=1").code, 0);
    // Gives the column a value the conditions below would match. A refusal is then clearly about
    // the column, not about an empty answer.
    QVERIFY(m_sim->engine().updateRows(QStringLiteral("TestBox"), {{QStringLiteral("Secret"), QStringLiteral("other")}}));
    QCOMPARE(s("update TestBox set Secret='mine' where Name='a'").code, int(TinyDBErrIllegal));
    QCOMPARE(s("update TestBox set Size=2 where Secret='other'").code, int(TinyDBErrIllegal));
    QCOMPARE(s("delete from TestBox where Secret='other'").code, int(TinyDBErrIllegal));
    QCOMPARE(s("select Secret from TestBox").code, int(TinyDBErrIllegal));
    QCOMPARE(s("select Name from TestBox where Secret='other'").code, int(TinyDBErrIllegal));
    QCOMPARE(s("select count() from TestBox where Secret='other'").code, int(TinyDBErrIllegal));
    const AdminSimFixture::Table all = s("select * from TestBox");
    QCOMPARE(all.code, 0);
    QVERIFY(!all.names.contains(QStringLiteral("Secret")));
    // The table's five columns without Secret: it is left out of the answer, while naming it in a
    // statement is an error.
    QCOMPARE(all.names.size(), 4);
    // Still 1, so the refused "set Size=2" wrote nothing.
    QCOMPARE(column(all, QStringLiteral("Size")), QStringList{"1"});
    // The fixture sees it, unchanged by the refused statements.
    const SimResult direct = m_sim->rows(QStringLiteral("TestBox"));
    QCOMPARE(direct.rows.size(), 1);
    // Position 2 is Secret. The engine's own view isn't cut, and "mine" never got in.
    QCOMPARE(direct.rows.first().at(2).toString(), QStringLiteral("other"));
    // Other columns stay the console's.
    QCOMPARE(s("update TestBox set Size=3 where Name='a'").code, 0);
    QCOMPARE(s("delete from TestBox where Name='a'").code, 0);
    QCOMPARE(m_sim->rows(QStringLiteral("TestBox")).rows.size(), 0);
}

// The console may read such a column but not write it, neither in an insert nor in an update; the
// value comes from the engine's side.
void TestSections::readOnlyColumn()
{
    QVERIFY(startSim());
    Session s(m_sim->connectAdmin());
    QVERIFY(s.h);
    QCOMPARE(s("insert TestBox set Name='a', Stamp=5").code, int(TinyDBErrIllegal));
    QCOMPARE(m_sim->rows(QStringLiteral("TestBox")).rows.size(), 0);
    QCOMPARE(s("insert TestBox set Name='a'").code, 0);
    // The table holds a row by now, so the refusal isn't owed to an update without rows.
    QCOMPARE(s("update TestBox set Stamp=5").code, int(TinyDBErrIllegal));
    QVERIFY(m_sim->engine().updateRows(QStringLiteral("TestBox"), {{QStringLiteral("Stamp"), QStringLiteral("8")}}));
    QCOMPARE(column(s("select Stamp from TestBox"), QStringLiteral("Stamp")), QStringList{"8"});
}

VARDO_TEST_MAIN(TestSections)
} // namespace tst_sections
#include "tst_sections.moc"
