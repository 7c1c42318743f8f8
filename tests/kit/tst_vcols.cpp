/*
 * Checks how VCols keeps a list's column layout (positions, visibility, widths, sorting) and how
 * it is stored and read back through kont(). Columns are declared with flag words, then load(),
 * the changeListColumn calls or reset() work on them, and the result is compared field by field.
 * Three numberings run side by side: a column's declared index, its position in the list, and its
 * position among the shown columns. The load tests plant settings keys before load(), while the
 * save test reads them from the settings file, so the stored text format is pinned from both
 * sides.
 */
#include "TestMain.h"

#include "UtKontainer.h"
#include "VCols.h"

#include <QSettings>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_vcols {

namespace {

// Writes a stored layout straight into the settings, as an earlier run left it.
void storeLayout(const QString &list, const QVariant &ver, const QVariant &count, const QVariant &cols,
                 const QVariant &sort)
{
    // Old keys go first: an invalid argument writes nothing, so a stale key would otherwise pass
    // for the row's own.
    const QString base = QStringLiteral("/Columns/") + list + QLatin1Char('/');
    kont()->removeReg(base);
    if (ver.isValid())
        kont()->saveReg(base + "ver", ver.toInt());
    if (count.isValid())
        kont()->saveReg(base + "count", count.toInt());
    if (cols.isValid())
        kont()->saveReg(base + "cols", cols.toString());
    if (sort.isValid())
        kont()->saveReg(base + "sort", sort.toString());
}

// Joins the columns in declared order as position,visible,width, the text that save() stores.
// "2,1,10;1,0,20;0,1,30" puts column 0 last with width 10 and hides column 1.
QString layoutOf(const VCols &cols)
{
    QStringList entries;
    for (int j = 0; j < cols.count(); ++j)
        entries << cols.saveColumn(j);
    return entries.join(QLatin1Char(';'));
}

// Gives the declared index of the first column with the sort flag, or -1. sortColumn() is a list
// position instead: with column 2 at position 0, a sort on position 0 gives 2 here.
int flaggedSortColumn(const VCols &cols)
{
    for (int j = 0; j < cols.count(); ++j)
        if (cols.colDb(j)->isSortFlag())
            return j;
    return -1;
}

// Opens the ini file itself under the key from storeKey(), so a test sees what was stored and not
// what a VCols remembers. syncSettings() comes first so that pending writes are in the file. A
// missing key gives an invalid QVariant.
QVariant storedValue(const QString &key)
{
    kont()->syncSettings();
    QSettings file(kont()->settingsFile(), QSettings::IniFormat);
    return file.value(kont()->storeKey(key));
}

// A column's declared index is its place in flags. The default version 5 is what the load rows
// store as a matching version.
void declare(VCols &cols, const QString &list, const QList<uint> &flags, int version = 5)
{
    cols.set(list, version);
    for (int j = 0; j < flags.size(); ++j)
        cols.add(QStringLiteral("Col%1").arg(j), QStringLiteral("c%1").arg(j), flags[j]);
}

// An invalid QVariant, which storeLayout() takes as a key to leave out. An empty string is
// different: it is stored.
const QVariant none;

} // namespace

// Qt Test runs the private slots in declared order and feeds each from its _data partner, if it
// has one. The tests use different list names, so they don't pick up each other's layouts.
class TestVCols : public QObject
{
    Q_OBJECT

private slots:
    void columnAlignment_data()
    {
        QTest::addColumn<uint>("flags");
        QTest::addColumn<int>("alignment");
        QTest::newRow("none") << 0x1u << 0;
        // The results are Qt's own alignment values: AlignLeft is 1, AlignRight 2 and AlignHCenter
        // 4.
        QTest::newRow("left") << 0x11u << 1;
        QTest::newRow("right") << 0x41u << 2;
        QTest::newRow("centred") << 0x21u << 4;
        // With two bits set, left wins over right and right over centred.
        QTest::newRow("left over right") << 0x51u << 1;
        QTest::newRow("right over centred") << 0x61u << 2;
    }
    void columnAlignment()
    {
        QFETCH(uint, flags);
        QFETCH(int, alignment);
        QCOMPARE(VCol("n", "t", 0, -1, flags).alignment(), alignment);
    }

    void columnVisibility_data()
    {
        QTest::addColumn<uint>("flags");
        QTest::addColumn<bool>("show");
        QTest::addColumn<uint>("after");
        // Hiding swaps bit 0x1 for 0x4 and leaves the sort flag 0x100 alone, so 0x101 becomes
        // 0x104.
        QTest::newRow("shown hides") << 0x101u << false << 0x104u;
        QTest::newRow("shown stays shown") << 0x1u << true << 0x1u;
        QTest::newRow("showable shows") << 0x4u << true << 0x1u;
        // Bit 0x2 blocks hiding, with or without 0x1.
        QTest::newRow("always shown refuses") << 0x2u << false << 0x2u;
        QTest::newRow("always and shown refuses") << 0x3u << false << 0x3u;
        QTest::newRow("permanently hidden stays") << 0x0u << true << 0x0u;
    }
    void columnVisibility()
    {
        QFETCH(uint, flags);
        QFETCH(bool, show);
        QFETCH(uint, after);
        VCol col("n", "t", 0, -1, flags);
        col.setVisible(show);
        QCOMPARE(uint(col.m_flags), after);
        QCOMPARE(col.isVisible(), bool(after & 0x3u));
    }

    void columnConstruction()
    {
        // One position fills the list, visible and section indexes. The sort flag 0x100 gives a
        // starting order of 0; without it the order is -1.
        VCol byName("name", "Title", 3, 40, 0x101);
        QCOMPARE(byName.m_resultIndex, VCol::noResultIndex);
        QCOMPARE(byName.m_listIndex, 3);
        QCOMPARE(byName.m_visibleIndex, 3);
        QCOMPARE(byName.m_section, 3);
        QCOMPARE(byName.m_sortOrder, 0);
        VCol byIndex(7u, "Title", 1, -1, 0x1);
        QVERIFY(byIndex.m_name.isEmpty());
        QCOMPARE(byIndex.m_resultIndex, 7u);
        QCOMPARE(byIndex.m_sortOrder, -1);
    }

    void capacity()
    {
        VCols cols;
        cols.set("cap", 1);
        // add() returns the new column's declared index. Once maxColumns are in, both overloads
        // return -1 and count() stays put.
        for (int j = 0; j < VCols::maxColumns; ++j)
            QCOMPARE(cols.add("t", "n", 0x1), j);
        QCOMPARE(cols.add("t", "n", 0x1), -1);
        QCOMPARE(cols.add("t", 4u, 0x1), -1);
        QCOMPARE(cols.count(), VCols::maxColumns);
        QVERIFY(!cols.colDb(-1));
        QVERIFY(!cols.colDb(VCols::maxColumns));
    }

    // Every way a stored layout is used, partly used or refused.
    void load_data()
    {
        QTest::addColumn<QList<uint>>("flags");
        QTest::addColumn<bool>("sorting");
        QTest::addColumn<QVariant>("ver");
        QTest::addColumn<QVariant>("count");
        QTest::addColumn<QVariant>("cols");
        QTest::addColumn<QVariant>("sort");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("sortColumn");
        QTest::addColumn<int>("sortOrder");
        QTest::addColumn<int>("flagged");

        const QList<uint> plain{0x1, 0x1, 0x1};
        const QString defaults = "0,1,-1;1,1,-1;2,1,-1";
        // The sort position is 0 but its order stays -1, so no column is flagged.
        QTest::newRow("nothing stored") << plain << true << none << none << none << none << defaults << 0 << -1 << -1;
        QTest::newRow("other version")
            << plain << true << QVariant(4) << QVariant(3) << QVariant("2,1,10;1,1,20;0,1,30") << QVariant("0;1")
            << defaults << 0 << -1 << -1;
        QTest::newRow("same version, other count: sort not read")
            << plain << true << QVariant(5) << QVariant(4) << QVariant("2,1,10;1,1,20;0,1,30") << QVariant("1;1")
            << defaults << 0 << -1 << -1;
        // Column 2 is stored at position 0. The sort falls on that position with order 0, so the
        // flag lands on column 2.
        QTest::newRow("no count key, entries fit")
            << plain << true << QVariant(5) << none << QVariant("2,1,10;1,0,20;0,1,30") << none
            << "2,1,10;1,0,20;0,1,30" << 0 << 0 << 2;
        QTest::newRow("no count key, entries do not fit")
            << plain << true << QVariant(5) << none << QVariant("2,1,10;1,0,20") << none << defaults << 0 << -1 << -1;
        QTest::newRow("empty cols") << plain << true << QVariant(5) << QVariant(3) << QVariant("") << none << defaults
                                    << 0 << -1 << -1;
        // Reading stops at the empty entry: column 0 keeps its stored 100, but column 2 never gets
        // its 50.
        QTest::newRow("empty entry ends reading")
            << plain << true << QVariant(5) << QVariant(3) << QVariant("0,1,100;;2,1,50") << none
            << "0,1,100;1,1,-1;2,1,-1" << 0 << 0 << 0;
        // An entry needs exactly three fields. A bad one is skipped but still uses up its column,
        // so "2,1,70" goes to column 2.
        QTest::newRow("one and three commas skipped")
            << plain << true << QVariant(5) << QVariant(3) << QVariant("1,0;1,0,80,5;2,1,70") << none
            << "0,1,-1;1,1,-1;2,1,70" << 0 << 0 << 0;
        QTest::newRow("empty field skipped")
            << plain << true << QVariant(5) << QVariant(3) << QVariant("0,,10;1,0,20;2,1,30") << none
            << "0,1,-1;1,0,20;2,1,30" << 0 << 0 << 0;
        QTest::newRow("text counts as zero")
            << plain << true << QVariant(5) << QVariant(3) << QVariant("x,1,5;1,1,y;2,1,-1") << none
            << "0,1,5;1,1,0;2,1,-1" << 0 << 0 << 0;
        // The declared flags outrank the stored visible field: width 10 is taken, the 0 is not.
        QTest::newRow("always shown stored hidden stays shown")
            << QList<uint>{0x2, 0x1, 0x1} << true << QVariant(5) << QVariant(3) << QVariant("0,0,10;1,0,20;2,1,30")
            << none << "0,1,10;1,0,20;2,1,30" << 0 << 0 << 0;
        QTest::newRow("permanently hidden stored shown stays hidden")
            << QList<uint>{0x1, 0x0, 0x1} << true << QVariant(5) << QVariant(3) << QVariant("0,1,10;1,1,20;2,1,30")
            << none << "0,1,10;1,0,20;2,1,30" << 0 << 0 << 0;
        QTest::newRow("sort pair") << plain << true << QVariant(5) << QVariant(3) << QVariant(defaults)
                                   << QVariant("1;1") << defaults << 1 << 1 << 1;
        QTest::newRow("sort single number sets both")
            << plain << true << QVariant(5) << QVariant(3) << QVariant(defaults) << QVariant("2") << defaults << 2 << 2
            << 2;
        // Position 7 is kept as read, with order 1, but no column stands there to carry the flag.
        QTest::newRow("sort position of no column marks none")
            << plain << true << QVariant(5) << QVariant(3) << QVariant(defaults) << QVariant("7;1") << defaults << 7
            << 1 << -1;
        QTest::newRow("sorting off: sort entry not read")
            << plain << false << QVariant(5) << QVariant(3) << QVariant(defaults) << QVariant("1;1") << defaults << -1
            << -1 << -1;
        // Column 1 has the sort flag and is stored at position 0, so sortColumn() is 0 while the
        // flagged column is 1.
        QTest::newRow("declared sort column follows its position, no sort entry")
            << QList<uint>{0x1, 0x101, 0x1} << true << QVariant(5) << QVariant(3) << QVariant("1,1,-1;0,1,-1;2,1,-1")
            << none << "1,1,-1;0,1,-1;2,1,-1" << 0 << 0 << 1;
        // The positions must be 0 to 2, each used once. One bad value drops the whole layout and
        // the sort entry with it.
        QTest::newRow("position out of range refused")
            << plain << true << QVariant(5) << QVariant(3) << QVariant("5,1,-1;1,1,-1;0,1,-1") << QVariant("1;1")
            << defaults << 0 << -1 << -1;
        QTest::newRow("negative position refused")
            << plain << true << QVariant(5) << QVariant(3) << QVariant("-1,1,-1;1,1,-1;0,1,-1") << QVariant("1;1")
            << defaults << 0 << -1 << -1;
        QTest::newRow("position claimed twice refused")
            << plain << true << QVariant(5) << QVariant(3) << QVariant("0,1,-1;0,1,-1;2,1,-1") << QVariant("1;1")
            << defaults << 0 << -1 << -1;
        // The first entry has two fields, so column 0 keeps its default position 0. Column 2 then
        // claims 0 as well, and the layout is refused.
        QTest::newRow("skipped entry leaves a clash: refused")
            << plain << true << QVariant(5) << QVariant(3) << QVariant("1,0;1,1,-1;0,1,-1") << none << defaults << 0
            << -1 << -1;
    }
    void load()
    {
        QFETCH(QList<uint>, flags);
        QFETCH(bool, sorting);
        QFETCH(QVariant, ver);
        QFETCH(QVariant, count);
        QFETCH(QVariant, cols);
        QFETCH(QVariant, sort);
        QFETCH(QString, layout);
        QFETCH(int, sortColumn);
        QFETCH(int, sortOrder);
        QFETCH(int, flagged);

        // Each row gets a list name made from its tag, such as load_nothing_stored, so rows don't
        // share keys.
        const QString list = QStringLiteral("load_%1").arg(QTest::currentDataTag()).replace(' ', '_');
        storeLayout(list, ver, count, cols, sort);
        VCols reg;
        declare(reg, list, flags);
        // This has to come before load(), because it decides whether the sort entry is read.
        reg.setSorting(sorting);
        reg.load();
        QCOMPARE(layoutOf(reg), layout);
        QCOMPARE(reg.sortColumn(), sortColumn);
        QCOMPARE(reg.sortOrder(), sortOrder);
        QCOMPARE(flaggedSortColumn(reg), flagged);
        // The maps agree with the positions whatever was stored.
        for (int j = 0; j < reg.count(); ++j)
            QCOMPARE(reg.realIndexToDbColumn(reg.colDb(j)->m_listIndex), j);
    }

    void visiblePositions()
    {
        VCols reg;
        // Column 1 is hidden, so visible positions 0, 1 and 2 stand for list positions 0, 2 and 3.
        // Calls that take a visible position, such as the width change at 1 below, therefore reach
        // column 2.
        declare(reg, "visible", {0x1, 0x4, 0x1, 0x1});
        reg.updateVisibleListIndexes();
        QCOMPARE(reg.visibleToRealListIndex(0), 0);
        QCOMPARE(reg.visibleToRealListIndex(1), 2);
        QCOMPARE(reg.visibleToRealListIndex(2), 3);
        QCOMPARE(reg.visibleToRealListIndex(3), -1);
        QCOMPARE(reg.visibleToRealListIndex(-1), -1);
        QCOMPARE(reg.colIndex(1), reg.colDb(2));
        QCOMPARE(reg.colDb(3)->m_visibleIndex, 2);
        QVERIFY(!reg.colIndex(5));
        reg.changeListColumnWidth(5, 30); // unknown position: nothing
        reg.changeListColumnWidth(1, 30);
        QCOMPARE(reg.colDb(2)->m_width, 30);
    }

    void moves_data()
    {
        QTest::addColumn<QList<uint>>("flags");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QList<int>>("positions");
        const QList<uint> four{0x1, 0x1, 0x1, 0x1};
        // The target is a gap counted before the move. Taking column 0 out closes one place, so
        // gap 3 puts it at position 2, and columns 1 and 2 step left.
        QTest::newRow("0 to 3") << four << 0 << 3 << QList<int>{2, 0, 1, 3};
        QTest::newRow("3 to 0") << four << 3 << 0 << QList<int>{1, 2, 3, 0};
        // Both numbers count shown columns only: shown position 1 is column 2, which goes to the
        // front and pushes the hidden column along.
        QTest::newRow("left over a hidden column")
            << QList<uint>{0x1, 0x4, 0x1} << 1 << 0 << QList<int>{1, 2, 0};
        QTest::newRow("right over a hidden column")
            << QList<uint>{0x1, 0x4, 0x1} << 0 << 2 << QList<int>{2, 0, 1};
        QTest::newRow("unknown position") << four << 7 << 0 << QList<int>{0, 1, 2, 3};
    }
    void moves()
    {
        QFETCH(QList<uint>, flags);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QList<int>, positions);
        VCols reg;
        declare(reg, "moves", flags);
        reg.changeListColumnIndex(from, to);
        for (int j = 0; j < reg.count(); ++j) {
            QCOMPARE(reg.colDb(j)->m_listIndex, positions[j]);
            QCOMPARE(reg.realIndexToDbColumn(positions[j]), j);
        }
    }

    void sortFollowsMovedColumn()
    {
        VCols reg;
        declare(reg, "sortmove", {0x101, 0x1, 0x1});
        reg.setSorting(true);
        // The call sorts position 0 with order 1. The move to gap 3 then puts that column at
        // position 2, and sortColumn() must follow it while the flag stays on column 0.
        reg.changeListColumnSort(0, 1);
        reg.changeListColumnIndex(0, 3);
        QCOMPARE(reg.sortColumn(), 2);
        QCOMPARE(flaggedSortColumn(reg), 0);
        reg.changeListColumnSort(-1, 0);
        QCOMPARE(reg.sortColumn(), -1);
        QCOMPARE(reg.sortOrder(), -1);
        QCOMPARE(flaggedSortColumn(reg), -1);
    }

    void sortClickWithSortingOff()
    {
        VCols reg;
        declare(reg, "sortoff", {0x1, 0x1});
        reg.setSorting(false);
        reg.changeListColumnSort(1, 1);
        QCOMPARE(reg.sortColumn(), -1);
        QCOMPARE(flaggedSortColumn(reg), -1);
    }

    void reset_data()
    {
        QTest::addColumn<QList<uint>>("flags");
        QTest::addColumn<int>("flagged");
        QTest::addColumn<int>("columnOrder");
        QTest::newRow("declared sort column keeps ascending mark") << QList<uint>{0x1, 0x101, 0x1} << 1 << 0;
        // Column 0 starts hidden, so the flag goes to column 1.
        QTest::newRow("first shown column becomes the sort column") << QList<uint>{0x4, 0x1, 0x1} << 1 << 0;
    }
    void reset()
    {
        QFETCH(QList<uint>, flags);
        QFETCH(int, flagged);
        QFETCH(int, columnOrder);
        VCols reg;
        declare(reg, "reset", flags);
        reg.setSorting(true);
        // Order, width, sort and visibility are all disturbed first, so that the checks below can
        // tell whether reset() restored them.
        reg.changeListColumnIndex(0, 3);
        reg.changeListColumnWidth(0, 77);
        reg.changeListColumnSort(1, 1);
        reg.colDb(0)->setVisible(false);
        reg.reset();
        for (int j = 0; j < reg.count(); ++j) {
            QCOMPARE(reg.colDb(j)->m_listIndex, j);
            QCOMPARE(reg.colDb(j)->m_width, -1);
            // The sort flag is masked out because reset() may add it to a column declared without
            // it: in the second row, column 1 goes from 0x1 to 0x101.
            QCOMPARE(uint(reg.colDb(j)->m_flags & ~0x100u), flags[j] & ~0x100u);
        }
        QCOMPARE(flaggedSortColumn(reg), flagged);
        QCOMPARE(reg.colDb(flagged)->m_sortOrder, columnOrder);
    }

    void saveWritesExternalFormat()
    {
        VCols reg;
        declare(reg, "save", {0x1, 0x1, 0x1}, 9);
        reg.setSorting(true);
        reg.load();
        reg.changeListColumnWidth(1, 120);
        reg.save();
        QCOMPARE(storedValue(reg.keyVer()).toInt(), 9);
        QCOMPARE(storedValue(reg.keyCount()).toInt(), 3);
        QCOMPARE(storedValue(reg.keyCols()).toString(), QString("0,1,-1;1,1,120;2,1,-1"));
        // Sort column 0 but no order yet: no sort entry until a header click.
        QVERIFY(!storedValue(reg.keySort()).isValid());
        reg.changeListColumnSort(2, 1);
        reg.save();
        QCOMPARE(storedValue(reg.keySort()).toString(), QString("2;1"));
        // Clearing the sort leaves the old entry.
        reg.changeListColumnSort(-1, 0);
        reg.save();
        QCOMPARE(storedValue(reg.keySort()).toString(), QString("2;1"));

        // A second object plays the next run. It has to declare the same list, version 9 and three
        // columns, or load() would fall back to the defaults.
        VCols again;
        declare(again, "save", {0x1, 0x1, 0x1}, 9);
        again.setSorting(true);
        again.load();
        QCOMPARE(layoutOf(again), QString("0,1,-1;1,1,120;2,1,-1"));
        QCOMPARE(flaggedSortColumn(again), 2);
        QCOMPARE(again.colDb(2)->m_sortOrder, 1);
    }

    void copyIsDeep()
    {
        VCols reg;
        declare(reg, "copy", {0x1, 0x1});
        VCols copy(reg);
        copy.colDb(0)->m_width = 50;
        // With two columns gap 2 is the end, so column 0 moves to position 1 in the copy only.
        copy.changeListColumnIndex(0, 2);
        QCOMPARE(reg.colDb(0)->m_width, -1);
        QCOMPARE(reg.colDb(0)->m_listIndex, 0);
        reg = copy;
        QCOMPARE(reg.colDb(0)->m_width, 50);
        QCOMPARE(reg.colDb(0)->m_listIndex, 1);
        QCOMPARE(reg.keyCols(), QString("/Columns/copy/cols"));
        // Assignment must not tie the two together: copy's column 0 goes back to position 0, while
        // reg's stays at 1.
        copy.reset();
        QCOMPARE(reg.colDb(0)->m_listIndex, 1);
    }
};

VARDO_TEST_MAIN(TestVCols)
} // namespace tst_vcols
#include "tst_vcols.moc"
