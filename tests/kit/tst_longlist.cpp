#include "TestMain.h"

#include "BusyFor.h"

#include "DBCOL.h"
#include "DBTable.h"
#include "TVFormList.h"
#include "VFormList.h"
#include "VListViewItem.h"
#include "VOrderListItem.h"
#include "WaitUntil.h"
#include "tinydb_defs.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QItemSelection>
#include <QScrollBar>
#include <QHash>
#include <QSet>
#include <QSignalSpy>
#include <QThread>

#include <algorithm>
#include <memory>
#include <random>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_longlist {

// Long lists: filled in slices that stop when the table's rows go, many
// rows removed in one step, sort keys made ahead of a sort.

namespace {

const DBCOL longCols[] = {{TinyDBString, "Name", 1}, {TinyDBString, "Domain", 0}, {TinyDBInt, "Count", 0},
                          {0, nullptr, 0}};

// Long fills and sorts get more time than the shared default.
bool waitFor(const std::function<bool()> &predicate, int timeoutMs = 20000)
{
    return waitUntil(predicate, timeoutMs);
}

// A list form over a table kept in memory; changes are diffed but filed
// nowhere (there is no connection).
class LongList : public VFormList<TVFormList>
{
public:
    LongList() { m_table = std::make_unique<DBTable>(nullptr, QStringLiteral("Long"), longCols, true); }

    // Replaces the table's rows as a load does: new row objects.
    void fillTable(int count, const QString &prefix)
    {
        m_table->clearAll();
        for (int i = 0; i < count; ++i) {
            DBRow *row = m_table->append();
            // Names in reverse so that the sorted list differs from the table's order.
            row->set(0, QStringLiteral("%1%2").arg(prefix).arg(count - i, 6, 10, QLatin1Char('0')));
            row->set(1, QStringLiteral("d%1").arg(i % 7));
            row->set(2, QString::number(i));
        }
        m_table->apply();
    }

    bool sorting = true;
    int made = 0;
    // Time each row takes to make, as rows of many columns or of costly
    // cells do: a fill of the tests' size then spans several slices.
    qint64 makeNs = 0;
    QStringList statements;

    void loadData(bool) override { dataLoaded(); }
    void setCols(bool *sortingOn) override
    {
        m_cols.set(QStringLiteral("tests/longlist"), 1);
        m_cols.add(QStringLiteral("Name"), QStringLiteral("Name"), VCol::Shown | VCol::SortColumn);
        m_cols.add(QStringLiteral("Domain"), QStringLiteral("Domain"), VCol::Shown);
        m_cols.add(QStringLiteral("Count"), QStringLiteral("Count"), VCol::Shown);
        *sortingOn = sorting;
    }
    VBaseListItem *createItem(DBRow *row) override
    {
        ++made;
        busyFor(makeNs);
        return new VListViewItem(m_list, row, &m_cols);
    }
    DBTable *table() const override { return m_table.get(); }
    void setChanges() override { statements = m_table->diff(); }

    QStringList shownNames() const
    {
        QStringList out;
        for (int i = 0; i < m_list->topLevelItemCount(); ++i)
            out << m_list->topLevelItem(i)->text(0);
        return out;
    }
    bool namesDescend() const
    {
        const QStringList names = shownNames();
        return std::is_sorted(names.rbegin(), names.rend());
    }
    // `n` rows "u…" shown and sorted by name, ascending, from the event loop.
    bool filledAndSortedByName(int n)
    {
        fillTable(n, QStringLiteral("u"));
        initView(false, 1);
        if (!waitFor([this] { return !m_list->isFilling(); }))
            return false;
        m_list->header()->setSortIndicator(m_cols.colDb(0)->m_section, Qt::AscendingOrder);
        return waitFor([this] { return !m_list->isSorting(); });
    }
    // One selection change, as a click with Shift or Ctrl+A makes.
    void selectWhere(const std::function<bool(int)> &pick)
    {
        QItemSelection selection;
        QAbstractItemModel *model = m_list->model();
        const int columns = model->columnCount() - 1;
        for (int i = 0; i < m_list->topLevelItemCount(); ++i)
            if (pick(i))
                selection.select(model->index(i, 0), model->index(i, columns));
        m_list->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    }

    std::unique_ptr<DBTable> m_table;
};

// Rows that count how many of them live.
class CountedItem : public VListViewItem
{
public:
    CountedItem(QTreeWidget *list, DBRow *row, VCols *cols)
        : VListViewItem(list, row, cols)
    {
        ++alive;
    }
    ~CountedItem() override { --alive; }
    static int alive;
};
int CountedItem::alive = 0;

class CountedList : public LongList
{
public:
    VBaseListItem *createItem(DBRow *row) override { return new CountedItem(m_list, row, &m_cols); }
};

// Rows of an ordered list: they compare by their count, whichever header
// was clicked.
class CountOrderedItem : public VOrderListItem<VCheckListItem>
{
public:
    using VOrderListItem::VOrderListItem;
    QString orderName() const override { return QStringLiteral("Count"); }
};

class OrderedList : public LongList
{
public:
    VBaseListItem *createItem(DBRow *row) override { return new CountOrderedItem(m_list, row, &m_cols); }
};

// Rows that give a number for "Count" (the count divided by three, so
// that rows tie in threes) and count how often they are compared.
class NumberedItem : public VListViewItem
{
public:
    using VListViewItem::VListViewItem;
    bool sortNumber(int column, qint64 *number) const override
    {
        if (column != 2)
            return false;
        *number = getRow()->text("Count").toLongLong() / 3;
        return true;
    }
    bool sortsByText(int column) const override { return column != 2; }
    bool operator<(const QTreeWidgetItem &other) const override
    {
        if (isRankedSort())
            return VListViewItem::operator<(other);
        ++compared;
        const auto &o = static_cast<const NumberedItem &>(other);
        qint64 a = 0;
        qint64 b = 0;
        if (sortNumber(2, &a) && o.sortNumber(2, &b))
            return a < b;
        return VListViewItem::operator<(other);
    }
    static int compared;
};
int NumberedItem::compared = 0;

class NumberedList : public LongList
{
public:
    VBaseListItem *createItem(DBRow *row) override { return new NumberedItem(m_list, row, &m_cols); }
};

bool isSortedAscending(const QStringList &names)
{
    return std::is_sorted(names.begin(), names.end());
}

} // namespace

class TestLongList : public QObject
{
    Q_OBJECT

private slots:
    void shortListFillsAtOnce();
    void longListFillsInSlices();
    void longFillPutsRowsInTogether();
    void refillWhileFillingShowsOnlyTheNewRows();
    void rowsReplacedWhileFillingStopsTheFill();
    void removeRowsNotAdjacent_data();
    void removeRowsNotAdjacent();
    void longFillFitsItsAutomaticColumns();
    void removeRowRuns_data();
    void removeRowRuns();
    void removeEveryRow();
    void removeWhileFillingShowsTheRestFirst();
    void removeItemsGivenInAnyOrder_data();
    void removeItemsGivenInAnyOrder();
    void headerSortMakesKeysAhead();
    void cancelledAddWhileFillingKeepsEveryRow();
    void headerSortIsStableAndKeepsSelection_data();
    void headerSortIsStableAndKeepsSelection();
    void longListOfOwnComparisonSortsByIt();
    void longListSortsByRowNumbersStably_data();
    void longListSortsByRowNumbersStably();
    void headerSortKeepsScrollPositionAndCurrentRow();
    void headerSortsKeepSelectionCurrentCellAndHiddenRows();
    void headerSortWhileRowsChange_data();
    void headerSortWhileRowsChange();
    void headerSortAfterASortedCellChanged();
    void clearedRowsAreDeletedAfterwards();
    void fillRowGivenAChildShowsIt();
    void headerSortWithAChildFarDown();
};

void TestLongList::shortListFillsAtOnce()
{
    LongList f;
    f.fillTable(100, QStringLiteral("u"));
    f.initView(false, 1);
    QVERIFY(!f.m_list->isFilling());
    QVERIFY(!f.m_list->isUpdating());
    QCOMPARE(f.m_list->topLevelItemCount(), 100);
    QVERIFY(isSortedAscending(f.shownNames()));
}

void TestLongList::longListFillsInSlices()
{
    const int n = 30000;
    LongList f;
    f.makeNs = 3000;
    f.fillTable(n, QStringLiteral("u"));
    f.initView(false, 1);
    QVERIFY(f.m_list->isFilling());
    QVERIFY(f.m_list->isUpdating());
    QVERIFY(f.m_list->topLevelItemCount() > 0);
    QVERIFY(f.m_list->topLevelItemCount() < n);
    QVERIFY(f.m_list->currentItem());

    QVERIFY(waitFor([&] { return !f.m_list->isFilling(); }));
    QVERIFY(!f.m_list->isUpdating());
    QCOMPARE(f.m_list->topLevelItemCount(), n);
    QCOMPARE(f.made, n);
    const QStringList names = f.shownNames();
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), n);
    QVERIFY(isSortedAscending(names));
    QVERIFY(f.m_list->isSortingEnabled());
}

// The rows of a slice go in together with their cells filled: the view
// sees one insertion a slice and no change of a cell.
void TestLongList::longFillPutsRowsInTogether()
{
    const int n = 30000;
    LongList f;
    f.fillTable(n, QStringLiteral("u"));
    QSignalSpy inserted(f.m_list->model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(f.m_list->model(), &QAbstractItemModel::dataChanged);
    f.initView(false, 1);
    QVERIFY(waitFor([&] { return !f.m_list->isFilling(); }));
    QCOMPARE(f.m_list->topLevelItemCount(), n);
    QCOMPARE(changed.count(), 0);
    // At least 256 rows a slice; the sort at the end puts them in once more.
    QVERIFY2(inserted.count() <= n / 256 + 1, qPrintable(QString::number(inserted.count())));
    for (int i = 0; i < n; i += 997) {
        const auto *item = static_cast<VBaseListItem *>(f.m_list->topLevelItem(i));
        QCOMPARE(item->text(0), item->getRow()->text(0));
        QCOMPARE(item->text(2), item->getRow()->text(2));
    }
}

void TestLongList::refillWhileFillingShowsOnlyTheNewRows()
{
    const int n = 30000;
    LongList f;
    f.makeNs = 3000;
    f.fillTable(n, QStringLiteral("old"));
    f.initView(false, 1);
    QVERIFY(f.m_list->isFilling());
    QCoreApplication::processEvents(); // one slice more

    // A reload: the rows are replaced, then the list is refilled.
    f.m_list->clearList();
    f.fillTable(n + 5, QStringLiteral("new"));
    f.dataLoaded();
    QVERIFY(waitFor([&] { return !f.m_list->isFilling(); }));
    const QStringList names = f.shownNames();
    QCOMPARE(names.size(), n + 5);
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), n + 5);
    for (const QString &name : names)
        QVERIFY(name.startsWith(QLatin1String("new")));
    for (int i = 0; i < f.m_list->topLevelItemCount(); ++i) {
        const auto *item = static_cast<VBaseListItem *>(f.m_list->topLevelItem(i));
        QCOMPARE(item->getRow()->text(0), item->text(0));
    }
}

void TestLongList::rowsReplacedWhileFillingStopsTheFill()
{
    const int n = 30000;
    LongList f;
    f.makeNs = 3000;
    f.fillTable(n, QStringLiteral("u"));
    f.initView(false, 1);
    QVERIFY(f.m_list->isFilling());
    const int shown = f.m_list->topLevelItemCount();
    const int made = f.made;

    // The rows the fill still had to show are gone (a select began).
    f.m_table->clearAll();
    QVERIFY(waitFor([&] { return !f.m_list->isFilling(); }));
    QVERIFY(!f.m_list->isUpdating());
    QCOMPARE(f.made, made);
    QCOMPARE(f.m_list->topLevelItemCount(), shown);
}

void TestLongList::removeRowsNotAdjacent_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("every");
    // The row current before the removal: one that stays, or one removed.
    QTest::addColumn<int>("current");
    QTest::newRow("a few") << 200 << 50 << 0;
    QTest::newRow("many, short list") << 3000 << 3 << 0;
    QTest::newRow("many, short list, current removed") << 3000 << 3 << 1;
    QTest::newRow("many, long list") << 20000 << 3 << 0;
    // Few of many rows leave one at a time.
    QTest::newRow("some of a long list") << 20000 << 100 << 0;
    QTest::newRow("some of a long list, current removed") << 20000 << 100 << 1;
    QTest::newRow("some of a long list, a later row current") << 20000 << 100 << 15000;
}

void TestLongList::removeRowsNotAdjacent()
{
    QFETCH(int, rows);
    QFETCH(int, every);
    QFETCH(int, current);
    LongList f;
    f.fillTable(rows, QStringLiteral("u"));
    f.initView(false, 1);
    QVERIFY(waitFor([&] { return !f.m_list->isFilling(); }));

    const QStringList before = f.shownNames();
    QStringList expected;
    QStringList removed;
    for (int i = 0; i < before.size(); ++i)
        (i % every == 1 ? removed : expected) << before.at(i);
    f.m_list->setCurrentItem(f.m_list->topLevelItem(current), 0, QItemSelectionModel::NoUpdate);
    f.selectWhere([every](int i) { return i % every == 1; });
    QVERIFY(f.m_btnRemove->isEnabled());
    f.commandProcessing(VListView::PopupRemove);

    QCOMPARE(f.shownNames(), expected);
    QCOMPARE(int(f.m_table->rows().size()), expected.size());
    QCOMPARE(f.m_list->selectedItems().size(), 0);
    QVERIFY(!f.m_btnRemove->isEnabled());
    // The current row stays current; when it went, the row after the
    // first one removed is current.
    if (current % every != 1)
        QCOMPARE(f.m_list->currentItem()->text(0), before.at(current));
    else if (removed.size() > 64)
        QCOMPARE(f.m_list->currentItem()->text(0), before.at(2));
    // One delete per removed row, in the baseline's order (the table's).
    QCOMPARE(f.statements.size(), removed.size());
    QSet<QString> deleted;
    for (const QString &s : std::as_const(f.statements)) {
        QVERIFY2(s.startsWith(QLatin1String("delete from Long where Name='")), qPrintable(s));
        deleted.insert(s.mid(29, s.size() - 30));
    }
    QCOMPARE(deleted, QSet<QString>(removed.begin(), removed.end()));
    QCOMPARE(f.statements.first(), QStringLiteral("delete from Long where Name='%1'").arg(removed.last()));
    QVERIFY(f.m_list->isSortingEnabled());
}

// The list shown and filled with n rows.
bool showFilled(LongList &f, int n)
{
    f.fillTable(n, QStringLiteral("u"));
    f.resize(600, 400);
    f.show();
    f.initView(false, 1);
    return waitFor([&] { return !f.m_list->isFilling(); });
}

// A fill in slices fits every automatic column to its texts at its end,
// a column a turn.
void TestLongList::longFillFitsItsAutomaticColumns()
{
    const int n = 20000;
    const QString longName = QStringLiteral("a domain name far longer than any other of the list");
    LongList f;
    f.makeNs = 3000;
    f.fillTable(n, QStringLiteral("u"));
    // At both ends: the rows measured are those near the ones shown.
    f.m_table->rows()[5]->set(1, longName);
    f.m_table->rows()[n - 5]->set(1, longName);
    f.m_table->apply();
    f.resize(600, 400);
    f.show();
    QHeaderView *header = f.m_list->header();
    const int before = header->sectionSize(1);
    // The turn of the event loop each column was last resized in while
    // the list filled.
    int turn = 0;
    QTimer turns;
    QObject::connect(&turns, &QTimer::timeout, [&turn] { ++turn; });
    turns.start(0);
    QHash<int, int> resizedIn;
    QObject::connect(header, &QHeaderView::sectionResized, [&](int section, int, int) {
        if (f.m_list->isFilling())
            resizedIn[section] = turn;
    });
    f.initView(false, 1);
    QVERIFY(f.m_list->isFilling());
    QVERIFY(waitFor([&] { return !f.m_list->isFilling(); }));
    const QFontMetrics metrics = f.m_list->fontMetrics();
    QVERIFY(header->sectionSize(1) > before);
    QVERIFY(header->sectionSize(1) >= metrics.horizontalAdvance(longName));
    QVERIFY(header->sectionSize(0) >= metrics.horizontalAdvance(QStringLiteral("u000001")));
    QVERIFY(header->sectionSize(0) < header->sectionSize(1));
    // Measured a column a turn, but set in one: the rows are painted
    // again once for all the widths.
    QVERIFY(resizedIn.contains(0) && resizedIn.contains(1));
    QCOMPARE(resizedIn.value(0), resizedIn.value(1));
}

void TestLongList::removeRowRuns_data()
{
    // Removed: the rows [0, front), the rows [from, to), and every row
    // `every` after 15000 that is 1 past a multiple of it (0: none).
    QTest::addColumn<int>("front");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("every");
    QTest::addColumn<int>("current");
    QTest::newRow("a run at the front") << 2000 << 0 << 0 << 0 << 5000;
    QTest::newRow("a run at the front, current removed") << 2000 << 0 << 0 << 0 << 10;
    QTest::newRow("a run at the front, the first row kept current") << 0 << 1 << 2001 << 0 << 0;
    QTest::newRow("a run at the end, current removed") << 0 << 18000 << 20000 << 0 << 19999;
    QTest::newRow("a run in the middle") << 0 << 9000 << 11000 << 0 << 9500;
    QTest::newRow("runs at both ends") << 1000 << 19000 << 20000 << 0 << 0;
    QTest::newRow("a run at the front, then single rows") << 1500 << 0 << 0 << 100 << 0;
    QTest::newRow("a run in the middle, then single rows") << 0 << 3000 << 4000 << 200 << 3000;
}

void TestLongList::removeRowRuns()
{
    QFETCH(int, front);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, every);
    QFETCH(int, current);
    const int n = 20000;
    const auto gone = [&](int i) {
        return i < front || (i >= from && i < to) || (every > 0 && i >= 15000 && i % every == 1);
    };
    LongList f;
    QVERIFY(showFilled(f, n));

    const QStringList before = f.shownNames();
    QStringList expected;
    QStringList removed;
    int firstRemoved = -1;
    for (int i = 0; i < n; ++i) {
        (gone(i) ? removed : expected) << before.at(i);
        if (gone(i) && firstRemoved < 0)
            firstRemoved = i;
    }
    f.m_list->setCurrentItem(f.m_list->topLevelItem(current), 0, QItemSelectionModel::NoUpdate);
    f.selectWhere(gone);
    f.commandProcessing(VListView::PopupRemove);

    QCOMPARE(f.shownNames(), expected);
    QCOMPARE(int(f.m_table->rows().size()), expected.size());
    QCOMPARE(f.m_list->selectedItems().size(), 0);
    QVERIFY(!f.m_btnRemove->isEnabled());
    // A current row that stays stays current; otherwise the row after the
    // first one removed that stays is, or the last row for a run at the end.
    QString now = before.at(current);
    if (gone(current)) {
        int after = firstRemoved;
        while (after < n && gone(after))
            ++after;
        now = after < n ? before.at(after) : expected.last();
    }
    QCOMPARE(f.m_list->currentItem()->text(0), now);
    // ... and is scrolled to once the list has laid out its rows again.
    QVERIFY(waitFor([&] {
        return f.m_list->viewport()->rect().intersects(f.m_list->visualItemRect(f.m_list->currentItem()));
    }));
    QCOMPARE(f.statements.size(), removed.size());
    QSet<QString> deleted;
    for (const QString &s : std::as_const(f.statements))
        deleted.insert(s.mid(29, s.size() - 30));
    QCOMPARE(deleted, QSet<QString>(removed.begin(), removed.end()));
    QVERIFY(f.m_list->isSortingEnabled());

    // The list goes on: the next removal takes the new first row.
    const QString second = expected.at(1);
    f.selectWhere([](int i) { return i == 0; });
    f.commandProcessing(VListView::PopupRemove);
    QCOMPARE(f.m_list->topLevelItemCount(), expected.size() - 1);
    QCOMPARE(f.m_list->topLevelItem(0)->text(0), second);
}

void TestLongList::removeEveryRow()
{
    const int n = 12000;
    LongList f;
    f.fillTable(n, QStringLiteral("u"));
    f.initView(false, 1);
    QVERIFY(waitFor([&] { return !f.m_list->isFilling(); }));
    f.selectWhere([](int) { return true; });
    f.commandProcessing(VListView::PopupRemove);
    QCOMPARE(f.m_list->topLevelItemCount(), 0);
    QVERIFY(f.m_table->rows().empty());
    QCOMPARE(f.statements.size(), n);
    QVERIFY(!f.m_btnRemove->isEnabled());
    QVERIFY(!f.m_btnEdit->isEnabled());
}

void TestLongList::removeWhileFillingShowsTheRestFirst()
{
    const int n = 30000;
    LongList f;
    f.makeNs = 3000;
    f.fillTable(n, QStringLiteral("u"));
    f.initView(false, 1);
    QVERIFY(f.m_list->isFilling());
    f.selectWhere([](int i) { return i < 3; });
    const QStringList picked = {f.m_list->topLevelItem(0)->text(0), f.m_list->topLevelItem(1)->text(0),
                                f.m_list->topLevelItem(2)->text(0)};
    f.commandProcessing(VListView::PopupRemove);
    QVERIFY(!f.m_list->isFilling());
    QVERIFY(!f.m_list->isUpdating());
    QCOMPARE(f.m_list->topLevelItemCount(), n - 3);
    QCOMPARE(int(f.m_table->rows().size()), n - 3);
    QCOMPARE(f.statements.size(), 3);
    const QStringList names = f.shownNames();
    for (const QString &name : picked)
        QVERIFY(!names.contains(name));
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), n - 3);
}

void TestLongList::removeItemsGivenInAnyOrder_data()
{
    QTest::addColumn<int>("every");
    QTest::addColumn<QString>("order");
    // The positions given with the items: none, theirs, or ones that do
    // not hold and must not be used.
    QTest::addColumn<QString>("positions");
    // Every 100th row of the list leaves one at a time, every third with
    // every row taken out and the kept ones put back.
    for (const int every : {100, 3}) {
        const QString way = every == 100 ? QStringLiteral("a few, ") : QStringLiteral("many, ");
        for (const char *order : {"list order", "reversed", "shuffled", "one given twice", "with another list's row"})
            QTest::newRow(qPrintable(way + QLatin1String(order))) << every << QString::fromLatin1(order) << QString();
        for (const char *positions : {"theirs", "one off", "one past the end", "one missing"})
            QTest::newRow(qPrintable(way + QLatin1String("list order, positions ") + QLatin1String(positions)))
                << every << QStringLiteral("list order") << QString::fromLatin1(positions);
    }
}

void TestLongList::removeItemsGivenInAnyOrder()
{
    QFETCH(int, every);
    QFETCH(QString, order);
    QFETCH(QString, positions);
    const int n = 20000;
    CountedItem::alive = 0;
    CountedList f;
    f.sorting = false;
    f.fillTable(n, QStringLiteral("u"));
    f.initView(false, 1);
    QVERIFY(waitFor([&] { return !f.m_list->isFilling(); }));
    CountedList other;
    other.fillTable(3, QStringLiteral("o"));
    other.initView(false, 1);
    QCOMPARE(CountedItem::alive, n + 3);

    const QStringList before = f.shownNames();
    QStringList expected;
    QList<QTreeWidgetItem *> items;
    std::vector<int> rows;
    for (int i = 0; i < n; ++i) {
        if (i % every == 1) {
            items.append(f.m_list->topLevelItem(i));
            rows.push_back(i);
        } else {
            expected << before.at(i);
        }
    }
    const int removed = int(items.size());
    if (positions.isEmpty())
        rows.clear();
    else if (positions == QLatin1String("one off"))
        ++rows[rows.size() / 2];
    else if (positions == QLatin1String("one past the end"))
        rows.back() = n;
    else if (positions == QLatin1String("one missing"))
        rows.pop_back();
    if (order == QLatin1String("reversed")) {
        std::reverse(items.begin(), items.end());
    } else if (order == QLatin1String("shuffled")) {
        std::mt19937 random(7);
        std::shuffle(items.begin(), items.end(), random);
    } else if (order == QLatin1String("one given twice")) {
        items.insert(5, items.at(5));
    } else if (order == QLatin1String("with another list's row")) {
        items.insert(3, other.m_list->topLevelItem(1));
    }
    // The first row removed is current and every row given is selected.
    f.m_list->setCurrentItem(f.m_list->topLevelItem(1), 0, QItemSelectionModel::NoUpdate);
    f.selectWhere([every](int i) { return i % every == 1; });

    f.m_list->removeItems(items, rows);

    QCOMPARE(f.shownNames(), expected);
    QCOMPARE(f.m_list->selectedItems().size(), 0);
    QCOMPARE(f.m_list->currentItem()->text(0), before.at(2));
    QCOMPARE(other.m_list->topLevelItemCount(), 3);
    // The rows removed are deleted, each once, and no other.
    QVERIFY(waitFor([&] { return CountedItem::alive == n - removed + 3; }));
    QCoreApplication::processEvents();
    QCOMPARE(CountedItem::alive, n - removed + 3);
}

void TestLongList::headerSortMakesKeysAhead()
{
    const int n = 20000;
    LongList f;
    f.fillTable(n, QStringLiteral("u"));
    f.initView(false, 1);
    QVERIFY(waitFor([&] { return !f.m_list->isFilling(); }));
    QHeaderView *header = f.m_list->header();
    const int domain = f.cols().colDb(1)->m_section;
    header->setSortIndicator(domain, Qt::DescendingOrder);
    QCOMPARE(f.m_list->sortColumn(), domain);
    // A long list sorts from the event loop.
    QVERIFY(f.m_list->isSorting());
    QVERIFY(!f.m_list->isFilling());
    QVERIFY(waitFor([&] { return !f.m_list->isSorting(); }));
    // In order, and the keys made for the sort are let go of (a long
    // list's keys cost about as much as its texts); the other way round,
    // they are made again.
    const auto inOrder = [&](int sign) {
        QString last;
        for (int i = 0; i < n; ++i) {
            auto *item = static_cast<VBaseListItem *>(f.m_list->topLevelItem(i));
            if (item->hasSortKey(domain))
                return false;
            if (i > 0 && VBaseListItem::collator().compare(last, item->text(domain)) * sign < 0)
                return false;
            last = item->text(domain);
        }
        return true;
    };
    QVERIFY(inOrder(1));
    // The sort was stored as the user's layout.
    QCOMPARE(f.cols().colDb(1)->m_sortOrder, 1);
    header->setSortIndicator(domain, Qt::AscendingOrder);
    QVERIFY(waitFor([&] { return !f.m_list->isSorting(); }));
    QVERIFY(inOrder(-1));
}

void TestLongList::cancelledAddWhileFillingKeepsEveryRow()
{
    const int n = 30000;
    LongList f;
    f.makeNs = 3000;
    f.fillTable(n, QStringLiteral("u"));
    f.initView(false, 1);
    QVERIFY(f.m_list->isFilling());
    QVERIFY(f.m_btnAdd->isEnabled());
    f.add(); // the edit dialog declines: the new row goes again
    QVERIFY(waitFor([&] { return !f.m_list->isFilling(); }));
    QCOMPARE(int(f.m_table->rows().size()), n);
    QCOMPARE(f.m_list->topLevelItemCount(), n);
}

void TestLongList::headerSortIsStableAndKeepsSelection_data()
{
    QTest::addColumn<Qt::SortOrder>("order");
    QTest::newRow("ascending") << Qt::AscendingOrder;
    QTest::newRow("descending") << Qt::DescendingOrder;
}

void TestLongList::headerSortIsStableAndKeepsSelection()
{
    QFETCH(Qt::SortOrder, order);
    // Enough rows for the sort to be shared between threads; the domain
    // column holds seven texts, so most rows compare equal.
    const int n = 40000;
    LongList f;
    f.fillTable(n, QStringLiteral("u"));
    f.initView(false, 1);
    QVERIFY(waitFor([&] { return !f.m_list->isFilling(); }));
    // By name first (an earlier test may have stored another sort).
    f.m_list->header()->setSortIndicator(f.cols().colDb(0)->m_section, Qt::AscendingOrder);
    QVERIFY(waitFor([&] { return !f.m_list->isSorting(); }));
    QVERIFY(isSortedAscending(f.shownNames()));
    f.selectWhere([](int i) { return i % 97 == 3; });
    QTreeWidgetItem *current = f.m_list->topLevelItem(500);
    f.m_list->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
    const QList<QTreeWidgetItem *> selectedBefore = f.m_list->selectedItems();
    const QSet<QTreeWidgetItem *> selected(selectedBefore.begin(), selectedBefore.end());

    const int domain = f.cols().colDb(1)->m_section;
    f.m_list->header()->setSortIndicator(domain, order);
    QVERIFY(waitFor([&] { return !f.m_list->isSorting(); }));
    QCOMPARE(f.m_list->topLevelItemCount(), n);
    for (int i = 1; i < n; ++i) {
        const QTreeWidgetItem *a = f.m_list->topLevelItem(i - 1);
        const QTreeWidgetItem *b = f.m_list->topLevelItem(i);
        const int c = VBaseListItem::collator().compare(a->text(domain), b->text(domain));
        QVERIFY2(order == Qt::AscendingOrder ? c <= 0 : c >= 0, qPrintable(QString::number(i)));
        // Equal rows keep the order they had: by name.
        if (c == 0)
            QVERIFY2(a->text(0) < b->text(0), qPrintable(QString::number(i)));
    }
    QCOMPARE(f.m_list->currentItem(), current);
    const QList<QTreeWidgetItem *> selectedAfter = f.m_list->selectedItems();
    QCOMPARE(QSet<QTreeWidgetItem *>(selectedAfter.begin(), selectedAfter.end()), selected);
}

void TestLongList::longListOfOwnComparisonSortsByIt()
{
    // The names run backwards through the table, the counts forwards: the
    // rows compare by their counts, so they keep the table's order.
    const int n = 12000;
    OrderedList f;
    f.fillTable(n, QStringLiteral("u"));
    f.initView(false, 1);
    QVERIFY(waitFor([&] { return !f.m_list->isFilling(); }));
    auto countsAscending = [&f] {
        for (int i = 0; i < f.m_list->topLevelItemCount(); ++i)
            if (f.m_list->topLevelItem(i)->text(2) != QString::number(i))
                return false;
        return true;
    };
    QCOMPARE(f.m_list->topLevelItemCount(), n);
    QVERIFY(countsAscending());
    f.m_list->header()->setSortIndicator(f.cols().colDb(1)->m_section, Qt::AscendingOrder);
    QVERIFY(waitFor([&] { return !f.m_list->isSorting(); }));
    QVERIFY(countsAscending());
}

void TestLongList::longListSortsByRowNumbersStably_data()
{
    QTest::addColumn<Qt::SortOrder>("order");
    QTest::newRow("ascending") << Qt::AscendingOrder;
    QTest::newRow("descending") << Qt::DescendingOrder;
}

void TestLongList::longListSortsByRowNumbersStably()
{
    // The table's counts run 0, 1, 2, ...: the numbers 0, 0, 0, 1, 1, 1, ...
    // Ties keep the order the list had before the sort.
    QFETCH(Qt::SortOrder, order);
    const int n = 6000;
    NumberedList f;
    f.fillTable(n, QStringLiteral("u"));
    f.initView(false, 1);
    QVERIFY(waitFor([&] { return !f.m_list->isFilling(); }));
    QCOMPARE(f.m_list->topLevelItemCount(), n);
    QHash<QTreeWidgetItem *, int> before;
    for (int i = 0; i < n; ++i)
        before.insert(f.m_list->topLevelItem(i), i);
    const int count = f.cols().colDb(2)->m_section;
    NumberedItem::compared = 0;
    f.m_list->header()->setSortIndicator(count, order);
    QVERIFY(waitFor([&] { return !f.m_list->isSorting(); }));
    QCOMPARE(NumberedItem::compared, 0);
    for (int i = 1; i < n; ++i) {
        QTreeWidgetItem *first = f.m_list->topLevelItem(i - 1);
        QTreeWidgetItem *second = f.m_list->topLevelItem(i);
        const qint64 a = first->text(count).toLongLong() / 3;
        const qint64 b = second->text(count).toLongLong() / 3;
        if (a == b)
            QVERIFY2(before.value(first) < before.value(second), qPrintable(QString::number(i)));
        else
            QVERIFY2(order == Qt::AscendingOrder ? a < b : a > b, qPrintable(QString::number(i)));
    }
}

void TestLongList::headerSortKeepsScrollPositionAndCurrentRow()
{
    const int n = 20000;
    LongList f;
    QVERIFY(showFilled(f, n));
    QTreeWidgetItem *current = f.m_list->topLevelItem(n / 2);
    f.m_list->setCurrentItem(current);
    QScrollBar *scroll = f.m_list->verticalScrollBar();
    QVERIFY(scroll->maximum() > 1000);
    scroll->setValue(scroll->maximum() / 3);
    const int position = scroll->value();
    f.m_list->header()->setSortIndicator(f.cols().colDb(1)->m_section, Qt::DescendingOrder);
    QVERIFY(waitFor([&] { return !f.m_list->isSorting(); }));
    QCOMPARE(f.m_list->currentItem(), current);
    QVERIFY(current->isSelected());
    QCOMPARE(scroll->value(), position);
    QCoreApplication::processEvents();
    QCOMPARE(scroll->value(), position);
    QVERIFY(f.m_list->indexOfTopLevelItem(current) != n / 2);
}

// Two header sorts of a long list, one after the other: each leaves the
// rows selected (with the columns selected in them), the current cell and
// the hidden rows as they were, reports no change of the selection or the
// current row, and fits no column again.
void TestLongList::headerSortsKeepSelectionCurrentCellAndHiddenRows()
{
    const int n = 20000;
    LongList f;
    QVERIFY(showFilled(f, n));
    VListView *list = f.m_list;
    const int name = f.cols().colDb(0)->m_section;
    const int domain = f.cols().colDb(1)->m_section;
    list->header()->setSortIndicator(name, Qt::AscendingOrder);
    QVERIFY(waitFor([&] { return !list->isSorting(); }));
    QVERIFY(isSortedAscending(f.shownNames()));

    // Whole rows, two neighbours of which one shows only its last two
    // columns, and a hidden row.
    QAbstractItemModel *model = list->model();
    const int last = model->columnCount() - 1;
    f.selectWhere([](int i) { return i % 89 == 5; });
    list->selectionModel()->select(QItemSelection(model->index(1001, 1), model->index(1001, last)),
                                   QItemSelectionModel::Select);
    QTreeWidgetItem *partial = list->topLevelItem(1001);
    QTreeWidgetItem *current = list->topLevelItem(777);
    list->selectionModel()->setCurrentIndex(model->index(777, 1), QItemSelectionModel::NoUpdate);
    QTreeWidgetItem *hidden = list->topLevelItem(4321);
    hidden->setHidden(true);
    const QList<QTreeWidgetItem *> before = list->selectedItems();
    const QSet<QTreeWidgetItem *> selected(before.begin(), before.end());
    QVERIFY(selected.contains(partial));
    std::vector<int> widths;
    for (int c = 0; c <= last; ++c)
        widths.push_back(list->header()->sectionSize(c));
    QSignalSpy selectionChanges(list, &QTreeWidget::itemSelectionChanged);
    QSignalSpy currentChanges(list, &QTreeWidget::currentItemChanged);

    const auto check = [&](const char *step) {
        const QList<QTreeWidgetItem *> after = list->selectedItems();
        QVERIFY2(QSet<QTreeWidgetItem *>(after.begin(), after.end()) == selected, step);
        const int at = list->indexOfTopLevelItem(partial);
        QVERIFY2(!list->selectionModel()->isSelected(model->index(at, 0)), step);
        QVERIFY2(list->selectionModel()->isSelected(model->index(at, 1)), step);
        QVERIFY2(list->selectionModel()->isSelected(model->index(at, last)), step);
        for (QTreeWidgetItem *item : after)
            if (item != partial)
                QVERIFY2(list->selectionModel()->isRowSelected(list->indexOfTopLevelItem(item), QModelIndex()), step);
        QVERIFY2(list->currentItem() == current, step);
        QVERIFY2(list->currentIndex().column() == 1, step);
        QVERIFY2(hidden->isHidden(), step);
        // The view skips it.
        const int hiddenAt = list->indexOfTopLevelItem(hidden);
        QVERIFY2(hiddenAt > 0 && list->itemBelow(list->topLevelItem(hiddenAt - 1)) == list->topLevelItem(hiddenAt + 1),
                 step);
        QVERIFY2(selectionChanges.isEmpty() && currentChanges.isEmpty(), step);
        for (int c = 0; c <= last; ++c)
            QVERIFY2(list->header()->sectionSize(c) == widths[size_t(c)], step);
    };

    list->header()->setSortIndicator(domain, Qt::DescendingOrder);
    QVERIFY(waitFor([&] { return !list->isSorting(); }));
    QCoreApplication::processEvents();
    QVERIFY(list->indexOfTopLevelItem(current) != 777);
    for (int i = 1; i < n; ++i)
        QVERIFY(list->topLevelItem(i - 1)->text(domain) >= list->topLevelItem(i)->text(domain));
    check("by domain");
    if (QTest::currentTestFailed())
        return;

    list->header()->setSortIndicator(name, Qt::AscendingOrder);
    QVERIFY(waitFor([&] { return !list->isSorting(); }));
    QCoreApplication::processEvents();
    QVERIFY(isSortedAscending(f.shownNames()));
    QCOMPARE(list->indexOfTopLevelItem(current), 777);
    QCOMPARE(list->indexOfTopLevelItem(hidden), 4321);
    check("by name again");
}

void TestLongList::headerSortWhileRowsChange_data()
{
    QTest::addColumn<bool>("finishFirst");
    QTest::newRow("rows removed while it runs") << false;
    QTest::newRow("finished at once, then rows removed") << true;
}

void TestLongList::headerSortWhileRowsChange()
{
    // The sort of a long list runs from the event loop: rows taken out
    // meanwhile leave the rest in the new order; finishFill() ends it at
    // once.
    QFETCH(bool, finishFirst);
    const int n = 20000;
    LongList f;
    f.fillTable(n, QStringLiteral("u"));
    f.initView(false, 1);
    QVERIFY(waitFor([&] { return !f.m_list->isFilling(); }));
    f.m_list->header()->setSortIndicator(f.cols().colDb(0)->m_section, Qt::AscendingOrder);
    QVERIFY(waitFor([&] { return !f.m_list->isSorting(); }));
    f.m_list->header()->setSortIndicator(f.cols().colDb(0)->m_section, Qt::DescendingOrder);
    QVERIFY(f.m_list->isSorting());
    if (finishFirst) {
        f.m_list->finishFill();
        QVERIFY(!f.m_list->isSorting());
        QStringList names = f.shownNames();
        std::reverse(names.begin(), names.end());
        QVERIFY(isSortedAscending(names));
    }
    QList<QTreeWidgetItem *> gone;
    for (int i = 0; i < n; i += 50)
        gone << f.m_list->topLevelItem(i);
    f.m_list->removeItems(gone);
    QVERIFY(waitFor([&] { return !f.m_list->isSorting(); }));
    QCOMPARE(f.m_list->topLevelItemCount(), n - int(gone.size()));
    QStringList names = f.shownNames();
    std::reverse(names.begin(), names.end());
    QVERIFY(isSortedAscending(names));
}

void TestLongList::headerSortAfterASortedCellChanged()
{
    // A cell of the sort column changed after the sort took the rows'
    // keys: the row goes where its new text belongs.
    const int n = 20000;
    LongList f;
    QVERIFY(f.filledAndSortedByName(n));
    f.m_list->header()->setSortIndicator(f.cols().colDb(0)->m_section, Qt::DescendingOrder);
    QVERIFY(f.m_list->isSorting());
    // The turn that makes the keys.
    QCoreApplication::processEvents();
    const QString renamed = QStringLiteral("a name before every other");
    f.m_list->topLevelItem(n - 1)->setText(0, renamed);
    QVERIFY(waitFor([&] { return !f.m_list->isSorting(); }));
    QCOMPARE(f.m_list->topLevelItem(n - 1)->text(0), renamed);
    QVERIFY(f.namesDescend());
}

void TestLongList::clearedRowsAreDeletedAfterwards()
{
    const int n = 20000;
    {
        CountedList f;
        f.fillTable(n, QStringLiteral("u"));
        f.initView(false, 1);
        QVERIFY(waitFor([&] { return !f.m_list->isFilling(); }));
        QCOMPARE(CountedItem::alive, n);
        // A refill takes the old rows out at once and deletes them in turns
        // of the event loop.
        f.fillTable(n, QStringLiteral("v"));
        f.updateView();
        QVERIFY(waitFor([&] { return !f.m_list->isFilling() && CountedItem::alive == n; }));
        QCOMPARE(f.m_list->topLevelItemCount(), n);
        QVERIFY(f.shownNames().first().startsWith(QLatin1Char('v')));

        // Rows removed and rows cleared that are still to be deleted go
        // with the list.
        f.selectWhere([](int i) { return i % 3 == 0; });
        f.remove();
        f.m_list->clearList();
        QCOMPARE(f.m_list->topLevelItemCount(), 0);
        QVERIFY(CountedItem::alive > 0);
    }
    QCOMPARE(CountedItem::alive, 0);
}

// The rows of a fill are flat for the view; one that is given a child
// still opens to show it, and the rows around it stay flat.
void TestLongList::fillRowGivenAChildShowsIt()
{
    const int n = 20000;
    LongList f;
    f.fillTable(n, QStringLiteral("u"));
    f.initView(false, 1);
    QVERIFY(waitFor([&] { return !f.m_list->isFilling(); }));
    QTreeWidgetItem *node = f.m_list->topLevelItem(n / 2);
    auto *child = new VListViewItem(node, f.m_table->rows().front().get(), &f.cols());
    f.m_list->expandItem(node);
    QVERIFY(node->isExpanded());
    QVERIFY(f.m_list->visualItemRect(child).isValid());
    QCOMPARE(f.m_list->itemBelow(node), child);
    QCOMPARE(f.m_list->itemBelow(child), f.m_list->topLevelItem(n / 2 + 1));
    // Expanding a row without children shows nothing below it.
    QTreeWidgetItem *flat = f.m_list->topLevelItem(n / 2 + 1);
    f.m_list->expandItem(flat);
    QCOMPARE(f.m_list->itemBelow(flat), f.m_list->topLevelItem(n / 2 + 2));
}

void TestLongList::headerSortWithAChildFarDown()
{
    // The rows up to the one with a child sort by their texts' keys, and
    // the rest of the list as the view sorts: the view sorts them all, the
    // child stays with its row. (The keys are made 20,000 rows a part: the
    // row with a child comes in a later part.)
    const int n = 30000;
    const int at = n - 2000;
    LongList f;
    QVERIFY(f.filledAndSortedByName(n));
    QTreeWidgetItem *node = f.m_list->topLevelItem(at);
    auto *child = new VListViewItem(node, f.m_table->rows().front().get(), &f.cols());
    f.m_list->header()->setSortIndicator(f.cols().colDb(0)->m_section, Qt::DescendingOrder);
    QVERIFY(waitFor([&] { return !f.m_list->isSorting(); }));
    QCOMPARE(f.m_list->topLevelItemCount(), n);
    QVERIFY(f.namesDescend());
    QCOMPARE(child->parent(), node);
    QCOMPARE(f.m_list->topLevelItem(n - 1 - at), node);
}

VARDO_TEST_MAIN(TestLongList)
} // namespace tst_longlist
#include "tst_longlist.moc"
