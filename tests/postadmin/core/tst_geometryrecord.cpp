/*
 * Checks the remembered geometry of dialogs: enabling a VpbRememberPos instantiation makes a
 * record, disabling deletes it, and in between callers read and change the position and size
 * through the returned pointer. The functions are static, so a record belongs to the instantiation
 * and outlives the test that made it. For that reason cleanup() disables both record types between
 * tests, and tests may start from a null pointer. setTests() is the exception: it fills a local
 * VpbGeometryRecord and checks its two predicates alone.
 */
#include "TestMain.h"

#include "VpbRememberPos.h"

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_geometryrecord {

// Dialog types only declared: the record is switched on before any form of
// them exists.
class FolderDialog;
class ServiceDialog;

using FolderRecord = VpbRememberPos<FolderDialog, 1>;
using ServiceRecord = VpbRememberPos<ServiceDialog, 1>;

class TestGeometryRecord : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        // Qt Test calls cleanup() after a test function even if one of its checks failed, so a
        // record left by an aborted test can't reach the next one.
        FolderRecord::enableRememberPos(false);
        ServiceRecord::enableRememberPos(false);
    }

    void newRecordIsUnset()
    {
        QVERIFY(!FolderRecord::rememberedGeometry());
        FolderRecord::enableRememberPos(true);
        const VpbGeometryRecord *record = FolderRecord::rememberedGeometry();
        QVERIFY(record);
        QCOMPARE(record->position, QPoint(-1, -1));
        QCOMPARE(record->size, QSize(-1, -1));
        QVERIFY(!record->isPositionSet());
        QVERIFY(!record->isSizeSet());
    }

    void setTests_data()
    {
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("positionSet");
        QTest::addColumn<bool>("sizeSet");
        // One coordinate other than -1 isn't enough: (10, -1) still counts as unset, and the same
        // goes for a size with one side missing.
        QTest::newRow("only x") << QPoint(10, -1) << QSize(-1, -1) << false << false;
        QTest::newRow("only y") << QPoint(-1, 10) << QSize(-1, -1) << false << false;
        QTest::newRow("only width") << QPoint(-1, -1) << QSize(300, -1) << false << false;
        QTest::newRow("only height") << QPoint(-1, -1) << QSize(-1, 200) << false << false;
        QTest::newRow("position") << QPoint(10, 20) << QSize(-1, -1) << true << false;
        QTest::newRow("size") << QPoint(-1, -1) << QSize(300, 200) << false << true;
        QTest::newRow("origin and empty size") << QPoint(0, 0) << QSize(0, 0) << true << true;
        // The unset mark is -1 itself, not just any negative number: (-5, -7) is a real position,
        // as found on a screen left of or above the primary one.
        QTest::newRow("negative position") << QPoint(-5, -7) << QSize(1, 1) << true << true;
    }

    void setTests()
    {
        QFETCH(QPoint, position);
        QFETCH(QSize, size);
        QFETCH(bool, positionSet);
        QFETCH(bool, sizeSet);
        VpbGeometryRecord record;
        record.position = position;
        record.size = size;
        QCOMPARE(record.isPositionSet(), positionSet);
        QCOMPARE(record.isSizeSet(), sizeSet);
    }

    void enablingTwiceKeepsTheValues()
    {
        FolderRecord::enableRememberPos(true);
        VpbGeometryRecord *record = FolderRecord::rememberedGeometry();
        record->position = QPoint(40, 50);
        record->size = QSize(320, 240);
        FolderRecord::enableRememberPos(true);
        // The pointer taken before the second call has to stay valid, since callers may hold on to
        // it; the values are compared as well.
        QCOMPARE(FolderRecord::rememberedGeometry(), record);
        QCOMPARE(record->position, QPoint(40, 50));
        QCOMPARE(record->size, QSize(320, 240));
    }

    void disablingDeletesTheRecord()
    {
        // Nothing to delete: nothing happens.
        FolderRecord::enableRememberPos(false);
        QVERIFY(!FolderRecord::rememberedGeometry());

        FolderRecord::enableRememberPos(true);
        FolderRecord::rememberedGeometry()->position = QPoint(1, 2);
        FolderRecord::enableRememberPos(false);
        QVERIFY(!FolderRecord::rememberedGeometry());
        // A record made again starts afresh.
        FolderRecord::enableRememberPos(true);
        QVERIFY(!FolderRecord::rememberedGeometry()->isPositionSet());
    }

    // Each dialog class has a record of its own.
    void dialogClassesKeepSeparateRecords()
    {
        FolderRecord::enableRememberPos(true);
        // Enabling the folder record must leave the service one null, though both use the number
        // 1.
        QVERIFY(!ServiceRecord::rememberedGeometry());
        ServiceRecord::enableRememberPos(true);
        QVERIFY(FolderRecord::rememberedGeometry() != ServiceRecord::rememberedGeometry());

        FolderRecord::rememberedGeometry()->size = QSize(500, 400);
        QVERIFY(!ServiceRecord::rememberedGeometry()->isSizeSet());
        ServiceRecord::enableRememberPos(false);
        QCOMPARE(FolderRecord::rememberedGeometry()->size, QSize(500, 400));
        // The number in the key makes another class as well.
        QVERIFY(!(VpbRememberPos<FolderDialog, 2>::rememberedGeometry()));
    }
};

VARDO_TEST_MAIN(TestGeometryRecord)
} // namespace tst_geometryrecord
#include "tst_geometryrecord.moc"
