/*
 * Checks the list view VListView with its columns, rows, popups and check boxes, and what it
 * writes to the settings. Most tests build a Fixture, or a VCols, a MemTable and a view by hand,
 * act on the header or the rows as a user would, and compare the view with what storedValue()
 * reads. Popups and the modal column chooser do not open: MenuAnswer and ChooserAnswer hook into
 * the dialog seam and answer in their place, each passing on what it does not handle. Layouts are
 * stored under the list's name, so a test that looks at stored values uses a name of its own.
 */
#include "TestMain.h"

#include "BusyFor.h"
#include "WaitUntil.h"

#include "listview_rows.h"

#include "UtDialogs.h"
#include "UtKontainer.h"
#include "VDlgColumns.h"
#include "VDlgColumnsItem.h"
#include "VViewMenu.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QSettings>
#include <QSignalSpy>

#include <memory>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_listview {

namespace {

// Reads the value from the settings file and not through the application's own settings, so
// pending values have to be written out first. A key that was not stored gives an invalid
// QVariant, which the tests use to show that nothing was written.
QVariant storedValue(const QString &key)
{
    kont()->syncSettings();
    QSettings file(kont()->settingsFile(), QSettings::IniFormat);
    return file.value(kont()->storeKey(key));
}

// What a seam hook does with a request it does not answer itself: hands it
// to the hook installed before, or fails the test naming it.
UtDialogAnswer passOn(const UtDialogs::Hook &previous, const UtDialogRequest &r)
{
    if (previous)
        return previous(r);
    // qFail() records the failure and returns, so the empty answer below is still needed to let
    // the code under test run on.
    QTest::qFail(qPrintable(QStringLiteral("unanswered request \"%1\": %2").arg(r.caption, r.text)),
                 __FILE__, __LINE__);
    return {};
}

// Answers every popup through the dialog seam: remembers what was offered
// and picks the entry with the wanted id (none for 0).
struct MenuAnswer
{
    // This list and ids hold the last popup only and run in parallel: ids.at(i) belongs to
    // offered.at(i). runs counts the popups over the whole life of the object.
    QStringList offered;
    QList<int> ids;
    int runs = 0;
    int pick = 0;
    UtDialogs::Hook previous;

    MenuAnswer()
    {
        // The hook holds a pointer to this object, so the object must stay where it is as long as
        // the hook is installed.
        previous = UtDialogs::setHook([this](const UtDialogRequest &r) {
            if (r.kind != UtDialogRequest::Popup)
                return passOn(previous, r);
            ++runs;
            offered.clear();
            ids.clear();
            UtDialogAnswer answer;
            for (QAction *a : r.menu->actions()) {
                // Separators are left out, so the lists do not depend on how the entries are
                // grouped.
                if (a->isSeparator())
                    continue;
                offered << a->text();
                ids << a->data().toInt();
                // With pick 0, or an id that is not in the menu, no action is set, as if the popup
                // was closed without a choice.
                if (pick && a->data().toInt() == pick)
                    answer.action = a;
            }
            return answer;
        });
    }
    // Hooks form a chain, so they must be taken off in the reverse order of their setting. Local
    // objects do this by themselves: in layoutRoundTrip() the chooser hook goes before the menu
    // hook it falls back to.
    ~MenuAnswer() { UtDialogs::setHook(std::move(previous)); }
};

// Answers the column chooser's modal run through the dialog seam with a
// function run on the shown dialog; it returns the dialog's result.
struct ChooserAnswer
{
    std::function<int(VDlgColumns *)> answer;
    UtDialogs::Hook previous;

    explicit ChooserAnswer(std::function<int(VDlgColumns *)> a)
        : answer(std::move(a))
    {
        previous = UtDialogs::setHook([this](const UtDialogRequest &r) {
            // The cast gives null for other dialogs and for a request without one, and such
            // requests go on along the chain.
            auto *chooser = qobject_cast<VDlgColumns *>(r.dialog);
            if (r.kind != UtDialogRequest::Modal || !chooser)
                return passOn(previous, r);
            UtDialogAnswer result;
            result.result = answer(chooser);
            return result;
        });
    }
    ~ChooserAnswer() { UtDialogs::setHook(std::move(previous)); }
};

// The position is in viewport coordinates, as the viewport and not the view itself receives the
// mouse. sendEvent() works at once, so the popup has been answered when this returns.
void rightClickRow(VListView *view, const QPoint &pos)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, view->viewport()->mapToGlobal(pos));
    QCoreApplication::sendEvent(view->viewport(), &event);
}

// Clicks the middle of the section, away from the edges where a press would start a resize. A
// section starting at 100 and 80 wide is clicked at 140.
void clickHeader(VListView *view, int section, Qt::MouseButton button = Qt::LeftButton)
{
    QHeaderView *header = view->header();
    const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), button, {}, at);
}

// Goes by visible position and turns each into the logical section, so it shows what a drag
// changed. Hidden columns do not appear: the list gives them no section in the header.
QStringList headerOrder(VListView *view)
{
    QStringList titles;
    for (int visual = 0; visual < view->header()->count(); ++visual)
        titles << view->headerItem()->text(view->header()->logicalIndex(visual));
    return titles;
}

// Sections are looked up by title because their numbers shift when a column is hidden. The result
// is -1 for a title the header does not have.
int sectionOf(VListView *view, const QString &title)
{
    for (int s = 0; s < view->columnCount(); ++s)
        if (view->headerItem()->text(s) == title)
            return s;
    return -1;
}

// Registered as main window for the view-menu test.
class FakeMainWindow : public QWidget
{
    Q_OBJECT
public:
    const VViewMenu *shown = nullptr;
public slots:
    // The test makes no connection to this slot; the menu has to find the registered window and
    // reach the slot on its own.
    void slotShowViewMenu(const VViewMenu *menu) { shown = menu; }
};

} // namespace

class TestListView : public QObject
{
    Q_OBJECT

    // A list of three text columns A, B, C over a small table.
    struct Fixture
    {
        // The view is the last member and so is destroyed first, while the columns and the table
        // its rows refer to still exist.
        VCols cols;
        MemTable table{{"a", "b", "c"}, {{"beta", "2", "x"}, {"alpha", "3", "y"}, {"gamma", "1", "z"}}};
        std::unique_ptr<VListView> view = std::make_unique<VListView>();

        Fixture(const QString &list, int version = 1, QList<uint> flags = {0x1, 0x1, 0x1}, bool sorting = true)
        {
            cols.set(list, version);
            const QStringList titles{"A", "B", "C"};
            // One column per flag, so the flags also set the number of columns. A fourth one is
            // titled "T3" and reads field "d", which the table does not have.
            for (int j = 0; j < flags.size(); ++j)
                cols.add(titles.value(j, QString("T%1").arg(j)), QString(QChar('a' + j)), flags[j]);
            // Connected before setCols() and show(), because the list's own request for an update
            // is what fills it here. Views built by hand in the tests pass false as the last
            // argument of setCols() and are filled by the test.
            QObject::connect(view.get(), &VListView::signalVListUpdateNeeded,
                             [this] { table.fill(view.get(), &cols); });
            view->resize(500, 300);
            view->setCols(&cols, sorting, true);
            view->show();
        }
    };

private slots:
    void layoutRoundTrip()
    {
        {
            Fixture f("roundtrip", 3);
            QVERIFY(QTest::qWaitForWindowExposed(f.view.get()));
            QCOMPARE(headerOrder(f.view.get()), QStringList({"A", "B", "C"}));

            // Moves C to the front. An entry is visible position, shown and width, in the order
            // the columns were added: A goes to 1, B to 2, C to 0, and -1 stands for an automatic
            // width.
            f.view->header()->moveSection(2, 0);
            QCOMPARE(storedValue("/Columns/roundtrip/cols").toString(), QString("1,1,-1;2,1,-1;0,1,-1"));

            // Hide B through the chooser, reached from the row popup.
            MenuAnswer menu;
            menu.pick = VListView::PopupColumns;
            ChooserAnswer chooser([](VDlgColumns *dlg) {
                for (int row = 0; row < dlg->m_lvCols->topLevelItemCount(); ++row)
                    if (dlg->columnItem(row)->text(0) == "B")
                        dlg->columnItem(row)->setOn(false);
                // The dialog is not run by exec() here, so accept() sets the result that is then
                // read and handed back as the answer.
                dlg->accept();
                return dlg->result();
            });
            // This one call does it all: the popup is answered with the chooser's entry, the
            // chooser hides B, and the list rebuilds its header before the call returns.
            rightClickRow(f.view.get(), QPoint(5, 5));
            QCOMPARE(menu.runs, 1);
            QCOMPARE(headerOrder(f.view.get()), QStringList({"C", "A"}));

            f.view->header()->resizeSection(sectionOf(f.view.get(), "A"), 150);
            // How many clicks it takes depends on the section and order the indicator starts from,
            // so up to three are made until A sorts descending.
            for (int i = 0; i < 3 && !(f.view->header()->sortIndicatorSection() == sectionOf(f.view.get(), "A")
                                       && f.view->header()->sortIndicatorOrder() == Qt::DescendingOrder);
                 ++i)
                clickHeader(f.view.get(), sectionOf(f.view.get(), "A"));
            QCOMPARE(f.view->header()->sortIndicatorOrder(), Qt::DescendingOrder);
        }
        QCOMPARE(storedValue("/Columns/roundtrip/ver").toInt(), 3);
        QCOMPARE(storedValue("/Columns/roundtrip/count").toInt(), 3);
        // B keeps an entry, with shown 0 and the last position, though it has no section now.
        QCOMPARE(storedValue("/Columns/roundtrip/cols").toString(), QString("1,1,150;2,0,-1;0,1,-1"));
        QCOMPARE(storedValue("/Columns/roundtrip/sort").toString(), QString("1;1"));

        // A second list of the same name and version takes its layout from the settings.
        // Descending by A the rows read gamma, beta, alpha.
        Fixture again("roundtrip", 3);
        QCOMPARE(headerOrder(again.view.get()), QStringList({"C", "A"}));
        const int a = sectionOf(again.view.get(), "A");
        QCOMPARE(again.view->header()->sectionSize(a), 150);
        QCOMPARE(again.view->header()->sortIndicatorSection(), a);
        QCOMPARE(again.view->header()->sortIndicatorOrder(), Qt::DescendingOrder);
        QCOMPARE(again.view->topLevelItem(0)->text(a), QString("gamma"));
        QCOMPARE(again.view->topLevelItem(2)->text(a), QString("alpha"));
    }

    void headerMoves_data()
    {
        QTest::addColumn<QList<uint>>("flags");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("stored");
        const QList<uint> four{0x1, 0x1, 0x1, 0x1};
        // The order A, B, C, T3 becomes B, C, A, T3, so the positions read 2, 0, 1 and 3.
        QTest::newRow("right: first to third") << four << 0 << 2 << "2,1,-1;0,1,-1;1,1,-1;3,1,-1";
        QTest::newRow("left: last to front") << four << 3 << 0 << "1,1,-1;2,1,-1;3,1,-1;0,1,-1";
        // Flag 0x4 starts B hidden, so the header has two sections, A and C. Moving section 1 to 0
        // puts C in front of A, and hidden B goes to the last position.
        QTest::newRow("left over a hidden column") << QList<uint>{0x1, 0x4, 0x1} << 1 << 0 << "1,1,-1;2,0,-1;0,1,-1";
    }
    void headerMoves()
    {
        QFETCH(QList<uint>, flags);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, stored);
        const QString list = QString("moves%1").arg(QTest::currentDataTag()).remove(' ').remove(':');
        Fixture f(list, 1, flags);
        f.view->header()->moveSection(from, to);
        QCOMPARE(storedValue("/Columns/" + list + "/cols").toString(), stored);
        // The rebuilt header shows the same order.
        const QStringList before = headerOrder(f.view.get());
        // A refill builds the header anew from the columns, so a move known only to the old header
        // would be lost here.
        f.table.fill(f.view.get(), &f.cols);
        QCOMPARE(headerOrder(f.view.get()), before);
    }

    void refillStoresNothing()
    {
        Fixture f("refillguard");
        {
            // While the Updater is at work, header changes count as the list's own and not as the
            // user's. The move and the new width made here must leave no trace in the settings.
            VListView::Updater updater(f.view.get());
            QVERIFY(f.view->isUpdating());
            f.view->header()->moveSection(0, 2);
            f.view->header()->resizeSection(0, 99);
            updater.finish();
            QVERIFY(!f.view->isUpdating());
            updater.finish(); // a second finish does nothing
        }
        QVERIFY(!storedValue("/Columns/refillguard/ver").isValid());
        QVERIFY(!storedValue("/Columns/refillguard/cols").isValid());
        // The next refill rebuilds the header from the registry, and outside
        // a refill a drag is stored.
        f.table.fill(f.view.get(), &f.cols);
        QCOMPARE(headerOrder(f.view.get()), QStringList({"A", "B", "C"}));
        f.view->header()->resizeSection(0, 99);
        QCOMPARE(storedValue("/Columns/refillguard/cols").toString(), QString("0,1,99;1,1,-1;2,1,-1"));
    }

    void sortingOffStoresNoSort()
    {
        Fixture f("sortoff", 1, {0x1, 0x1, 0x1}, false);
        QVERIFY(QTest::qWaitForWindowExposed(f.view.get()));
        clickHeader(f.view.get(), 1);
        clickHeader(f.view.get(), 1);
        QVERIFY(!storedValue("/Columns/sortoff/sort").isValid());
        QCOMPARE(f.view->header()->sortIndicatorSection(), -1);
        // Rows stay in table order.
        QCOMPARE(f.view->topLevelItem(0)->text(0), QString("beta"));
    }

    void sortFollowsChangedTexts()
    {
        Fixture f("resort");
        f.view->sortByColumn(0, Qt::AscendingOrder);
        QCOMPARE(f.view->topLevelItem(0)->text(0), QString("alpha"));
        // A changed cell sorts by its new text.
        f.view->topLevelItem(0)->setText(0, "zeta");
        // The row alpha has become zeta, so the order is beta, gamma, zeta. Sort keys kept from
        // the first sort would leave the row on top.
        f.view->sortByColumn(0, Qt::AscendingOrder);
        QCOMPARE(f.view->topLevelItem(0)->text(0), QString("beta"));
        QCOMPARE(f.view->topLevelItem(2)->text(0), QString("zeta"));
        // Locale-aware: in English capitals do not come first.
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // The row zeta becomes Delta, which belongs between beta and gamma. By character codes the
        // capital D would come before both.
        f.view->topLevelItem(2)->setText(0, "Delta");
        f.view->sortByColumn(0, Qt::AscendingOrder);
        // Put back before the comparison, because a failing QCOMPARE returns at once and would
        // leave the changed locale to the tests that follow.
        QLocale::setDefault(before);
        QCOMPARE(f.view->topLevelItem(1)->text(0), QString("Delta"));
        // Another column sorts by its own texts.
        f.view->sortByColumn(2, Qt::DescendingOrder);
        QCOMPARE(f.view->topLevelItem(0)->text(2), QString("z"));
    }

    void sortOrderClamp()
    {
        // A stored order of 2 stays in the registry but sorts ascending.
        kont()->saveReg("/Columns/clamp/ver", 1);
        kont()->saveReg("/Columns/clamp/count", 3);
        kont()->saveReg("/Columns/clamp/cols", QString("0,1,-1;1,1,-1;2,1,-1"));
        kont()->saveReg("/Columns/clamp/sort", QString("2"));
        Fixture f("clamp");
        QCOMPARE(f.cols.sortOrder(), 2);
        QCOMPARE(f.view->header()->sortIndicatorSection(), 2);
        QCOMPARE(f.view->header()->sortIndicatorOrder(), Qt::AscendingOrder);
        QCOMPARE(f.view->topLevelItem(0)->text(2), QString("x"));
    }

    void automaticWidths_data()
    {
        QTest::addColumn<bool>("correct");
        QTest::newRow("correction on") << true;
        QTest::newRow("correction off") << false;
    }
    void automaticWidths()
    {
        QFETCH(bool, correct);
        const QString list = correct ? "widthson" : "widthsoff";
        VCols cols;
        cols.set(list, 1);
        cols.add("A", "a", 0x1);
        cols.add("B", "b", 0x1, 70);
        MemTable table({"a", "b"}, {{"a rather long text in the first column", "short"}});
        VListView view;
        view.setCorrectListAfterUpdate(correct);
        view.setCols(&cols, true, false);
        // The second round shows that a refill does not add the extra width to a width that
        // already has it.
        for (int round = 0; round < 2; ++round) {
            table.fill(&view, &cols);
            const int automatic = view.header()->sectionSize(0);
            QCOMPARE(view.header()->sectionSize(1), 70);
            view.setUpdating(true); // measure without storing
            view.resizeColumnToContents(0);
            view.setUpdating(false);
            // If the contents of A need 200 pixels, the refill must have made the section 210 wide
            // with the correction and 200 without it.
            QCOMPARE(automatic, view.header()->sectionSize(0) + (correct ? 10 : 0));
        }
        // Fitting during the refill stored nothing.
        QVERIFY(!storedValue("/Columns/" + list + "/cols").isValid());
        // A user's drag stores the pixel width.
        view.header()->resizeSection(0, 140);
        QCOMPARE(storedValue("/Columns/" + list + "/cols").toString(), QString("0,1,140;1,1,70"));
    }

    // A row added outside a refill widens its automatic columns as a
    // refill would, once its cells are filled; nothing is stored.
    void addedRowsFitTheirColumns()
    {
        Fixture f("addedrows");
        QVERIFY(QTest::qWaitForWindowExposed(f.view.get()));
        const int before = f.view->header()->sectionSize(0);
        MemTable added({"a", "b", "c"}, {{"a much longer name than any other in the list", "4", "w"}});
        auto *item = new MemItem(f.view.get(), added.row(0), &f.cols);
        item->show();
        // The width may be fitted only when events are processed, so the test waits for it.
        QTRY_VERIFY(f.view->header()->sectionSize(0) > before);
        const int fitted = f.view->header()->sectionSize(0);
        // At least the width of the text and the same 10 pixels of room a refill adds.
        QVERIFY2(fitted >= f.view->fontMetrics().horizontalAdvance(item->text(0)) + 10,
                 qPrintable(QString::number(fitted)));
        QVERIFY(!storedValue("/Columns/addedrows/cols").isValid());
        // A second row that needs no more room leaves the width as it is.
        MemTable more({"a", "b", "c"}, {{"short", "5", "v"}});
        auto *shortItem = new MemItem(f.view.get(), more.row(0), &f.cols);
        shortItem->show();
        QTest::qWait(20);
        QCOMPARE(f.view->header()->sectionSize(0), fitted);
        // The rows go before their tables.
        delete item;
        delete shortItem;
    }

    // The last shown column takes the width the others leave free, unless
    // the stored layout gives it a width; following the list's width is
    // never stored, a drag of another column is.
    void lastColumnTakesFreeWidth_data()
    {
        QTest::addColumn<QString>("layout"); // stored "cols", empty for none
        QTest::addColumn<QString>("last");
        QTest::addColumn<bool>("stretched");
        QTest::newRow("automatic") << "" << "C" << true;
        QTest::newRow("stored width") << "0,1,-1;1,1,-1;2,1,60" << "C" << false;
        // A has visible position 2 here, so the columns show as B, C, A and it is A that
        // stretches.
        QTest::newRow("moved first") << "2,1,-1;0,1,-1;1,1,-1" << "A" << true;
        QTest::newRow("last hidden") << "0,1,-1;1,1,-1;2,0,-1" << "B" << true;
    }
    void lastColumnTakesFreeWidth()
    {
        QFETCH(QString, layout);
        QFETCH(QString, last);
        QFETCH(bool, stretched);
        const QString list = QString("stretch%1").arg(QTest::currentDataTag()).remove(' ');
        if (!layout.isEmpty()) {
            kont()->saveReg("/Columns/" + list + "/ver", 1);
            kont()->saveReg("/Columns/" + list + "/count", 3);
            kont()->saveReg("/Columns/" + list + "/cols", layout);
        }
        Fixture f(list);
        QVERIFY(QTest::qWaitForWindowExposed(f.view.get()));
        QHeaderView *header = f.view->header();
        QCOMPARE(headerOrder(f.view.get()).constLast(), last);
        const int lastSection = sectionOf(f.view.get(), last);
        // Adds up the widths of the shown sections. The sum equals the width of the viewport when
        // the last column has taken up the rest.
        const auto used = [&] {
            int sum = 0;
            for (int i = 0; i < header->count(); ++i)
                sum += header->isSectionHidden(i) ? 0 : header->sectionSize(i);
            return sum;
        };
        QTRY_COMPARE(used() == f.view->viewport()->width(), stretched);
        if (!stretched)
            QCOMPARE(header->sectionSize(lastSection), 60);
        // This may be an invalid value where nothing was stored; it has to remain just that after
        // the resize.
        const QVariant storedBefore = storedValue("/Columns/" + list + "/cols");
        f.view->resize(700, 300);
        QTRY_COMPARE(used() == f.view->viewport()->width(), stretched);
        QCOMPARE(storedValue("/Columns/" + list + "/cols"), storedBefore);
        // A drag of the first shown column is stored; the last one follows.
        const int first = header->logicalIndex(0);
        header->resizeSection(first, 120);
        QCOMPARE(used() == f.view->viewport()->width(), stretched);
        // One entry per column (visible position, shown, width); the shown
        // columns' sections follow the entries.
        const QStringList entries = storedValue("/Columns/" + list + "/cols").toString().split(u';');
        QCOMPARE(entries.size(), 3);
        // Cut at the commas, field 2 is the width, so an entry "0,1,120" gives "120".
        QCOMPARE(entries.at(first).section(u',', 2), QString("120"));
        if (stretched)
            QCOMPARE(entries.at(lastSection).section(u',', 2), QString("-1"));
    }

    void alignment()
    {
        VCols cols;
        cols.set("align", 1);
        // The flags are sums: 0x40 aligns right, 0x20 centres, and 0x200 together with 0x40 leaves
        // the cells as they are. The second column is 0x200 + 0x40 + 0x1, so its cell keeps 0, the
        // value of a cell without an alignment.
        cols.add("R", "a", 0x41);
        cols.add("K", "b", 0x241);
        cols.add("C", "c", 0x21);
        MemTable table({"a", "b", "c"}, {{"1", "2", "3"}});
        VListView view;
        view.setCols(&cols, true, false);
        table.fill(&view, &cols);
        QCOMPARE(view.headerItem()->textAlignment(0), int(Qt::AlignRight | Qt::AlignVCenter));
        QCOMPARE(view.topLevelItem(0)->textAlignment(0), int(Qt::AlignRight | Qt::AlignVCenter));
        QCOMPARE(view.topLevelItem(0)->textAlignment(1), 0);
        QCOMPARE(view.topLevelItem(0)->textAlignment(2), int(Qt::AlignHCenter | Qt::AlignVCenter));
    }

    // A row keeps its texts, its alignments and a shared icon itself; the
    // list sees each change of a row that is in it.
    void rowCellsAsTheListSeesThem()
    {
        VCols cols;
        cols.set("cells", 1);
        cols.add("R", "a", 0x41);
        cols.add("K", "b", 0x241);
        cols.add("N", "c", 0x1);
        MemTable table({"a", "b", "c"}, {{"1", "2", "3"}});
        VListView view;
        view.setCols(&cols, false, false);
        MemItem *item = nullptr;
        {
            VListView::Updater updater(&view);
            item = new MemItem(&view, table.row(0), &cols);
            // Set before show(): the column's alignment wins where the
            // column gives one, a cell of a column that keeps its own
            // keeps it.
            item->setTextAlignment(0, Qt::AlignLeft);
            item->setTextAlignment(1, Qt::AlignLeft);
            item->show();
        }
        // Column R has overruled the left alignment set before show(), column K has kept it, and
        // column N gives none.
        QCOMPARE(item->textAlignment(0), int(Qt::AlignRight | Qt::AlignVCenter));
        QCOMPARE(item->textAlignment(1), int(Qt::AlignLeft));
        QCOMPARE(item->textAlignment(2), 0);
        QCOMPARE(item->cellCount(), 3);
        const QModelIndex cell = view.model()->index(0, 2);
        QCOMPARE(cell.data().toString(), QString("3"));
        QVERIFY(!view.model()->index(0, 2).data(Qt::DecorationRole).isValid());

        QSignalSpy changed(view.model(), &QAbstractItemModel::dataChanged);
        item->setText(2, "three");
        QCOMPARE(changed.size(), 1);
        QCOMPARE(cell.data().toString(), QString("three"));
        QCOMPARE(cell.data(Qt::EditRole).toString(), QString("three"));
        item->setText(2, "three");
        QCOMPARE(changed.size(), 1); // the same text is no change
        // A cell beyond those the row had.
        item->setText(4, "far");
        QCOMPARE(changed.size(), 2);
        QCOMPARE(item->text(4), QString("far"));
        QVERIFY(item->text(3).isEmpty());
        // Writing cell 4 makes the row five cells long, with cell 3 empty in between, and counts
        // as one change.
        QCOMPARE(item->cellCount(), 5);

        // Static, because the row is given only the address of the icon, so the icon has to
        // outlive the row.
        static const QIcon shared(QPixmap(4, 4));
        item->setSharedIcon(1, &shared);
        QCOMPARE(changed.size(), 3);
        QCOMPARE(view.model()->index(0, 1).data(Qt::DecorationRole).value<QIcon>().cacheKey(), shared.cacheKey());
        QVERIFY(!view.model()->index(0, 0).data(Qt::DecorationRole).isValid());
        // A row has one shared icon at a time: setting it on cell 0 takes it away from cell 1, and
        // a null pointer removes it.
        item->setSharedIcon(0, &shared);
        QVERIFY(!view.model()->index(0, 1).data(Qt::DecorationRole).isValid());
        QVERIFY(view.model()->index(0, 0).data(Qt::DecorationRole).isValid());
        item->setSharedIcon(0, nullptr);
        QVERIFY(!view.model()->index(0, 0).data(Qt::DecorationRole).isValid());
    }

    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("activates");
        // The command column holds the number sent with signalCommand: 1 adds, 2 edits, 3 removes,
        // the same as the ids of the row popup; -1 stands for no command.
        QTest::newRow("Return edits") << int(Qt::Key_Return) << 0 << 2 << true;
        QTest::newRow("keypad Enter is no command") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << -1 << true;
        QTest::newRow("Insert adds") << int(Qt::Key_Insert) << 0 << 1 << false;
        QTest::newRow("Delete removes") << int(Qt::Key_Delete) << 0 << 3 << false;
        QTest::newRow("other keys") << int(Qt::Key_A) << 0 << -1 << false;
    }
    void keys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, command);
        QFETCH(bool, activates);
        Fixture f("keys");
        // The key activates the current item, so there has to be one.
        f.view->setCurrentItem(f.view->topLevelItem(0));
        QSignalSpy commands(f.view.get(), &VListView::signalCommand);
        QSignalSpy activated(f.view.get(), &QTreeWidget::itemActivated);
        QTest::keyClick(f.view.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(commands.size(), command < 0 ? 0 : 1);
        if (command >= 0)
            QCOMPARE(commands.first().first().toInt(), command);
        // The list's own handling still ran.
        QCOMPARE(activated.size(), activates ? 1 : 0);
    }

    void arrowKeysStillMove()
    {
        Fixture f("keymove");
        f.view->setCurrentItem(f.view->topLevelItem(0));
        QTest::keyClick(f.view.get(), Qt::Key_Down);
        QCOMPARE(f.view->currentItem(), f.view->topLevelItem(1));
    }

    void rowPopup_data()
    {
        QTest::addColumn<int>("pick");
        QTest::newRow("add") << 1;
        QTest::newRow("edit") << 2;
        QTest::newRow("remove") << 3;
    }
    void rowPopup()
    {
        QFETCH(int, pick);
        Fixture f("popup");
        MenuAnswer menu;
        menu.pick = pick;
        QSignalSpy commands(f.view.get(), &VListView::signalCommand);
        rightClickRow(f.view.get(), QPoint(5, 5));
        QCOMPARE(menu.offered, QStringList({"&Add...", "&Edit...", "&Remove", "&Modify Columns..."}));
        // The ids 1 to 3 are sent on as commands. Entry 4 opens the column chooser instead, so it
        // is not among the picks.
        QCOMPARE(menu.ids, QList<int>({1, 2, 3, 4}));
        QCOMPARE(commands.size(), 1);
        QCOMPARE(commands.first().first().toInt(), pick);
    }

    void popupReductions()
    {
        Fixture f("popupreduced");
        MenuAnswer menu;
        QVERIFY(f.view->popupAction(VListView::PopupColumns));
        f.view->setPopupOnlyModifyColumns();
        rightClickRow(f.view.get(), QPoint(5, 5));
        QCOMPARE(menu.offered, QStringList({"&Modify Columns..."}));
        // Counts separators too, unlike menu.offered, so this shows that none was left behind.
        QCOMPARE(f.view->popup()->actions().size(), 1);

        f.view->removePopup();
        rightClickRow(f.view.get(), QPoint(5, 5));
        // Still 1: after removePopup() the right click opened nothing.
        QCOMPARE(menu.runs, 1);

        // A receiver may supply its own menu.
        QMenu own;
        own.addAction("Own entry")->setData(9);
        QTreeWidgetItem *asked = nullptr;
        // The menu pointer comes by reference, so the receiver can put its own menu in before the
        // signal returns. This works even after removePopup() has taken the list's own menu away.
        connect(f.view.get(), &VListView::signalShowMenu, this, [&](QTreeWidgetItem *item, QMenu *&m) {
            asked = item;
            m = &own;
        });
        rightClickRow(f.view.get(), f.view->visualItemRect(f.view->topLevelItem(1)).center());
        QCOMPARE(menu.runs, 2);
        QCOMPARE(menu.offered, QStringList({"Own entry"}));
        QCOMPARE(asked, f.view->topLevelItem(1));
    }

    void headerPopup_data()
    {
        // The reductions concern the row popup; the header's popup offers the same single entry in
        // all three cases.
        QTest::addColumn<int>("reduction");
        QTest::newRow("full popup") << 0;
        QTest::newRow("only modify columns") << 1;
        QTest::newRow("popup removed") << 2;
    }
    void headerPopup()
    {
        QFETCH(int, reduction);
        Fixture f(QString("headerpopup%1").arg(reduction));
        QVERIFY(QTest::qWaitForWindowExposed(f.view.get()));
        if (reduction == 1)
            f.view->setPopupOnlyModifyColumns();
        if (reduction == 2)
            f.view->removePopup();
        MenuAnswer menu;
        menu.pick = VListView::PopupColumns;
        int chooserRuns = 0;
        ChooserAnswer chooser([&](VDlgColumns *) {
            ++chooserRuns;
            return int(QDialog::Rejected);
        });
        QSignalSpy updates(f.view.get(), &VListView::signalVListUpdateNeeded);
        // The context request of the press does not open the row popup.
        const QPoint onHeader(5, f.view->header()->height() / 2);
        QContextMenuEvent request(QContextMenuEvent::Mouse, onHeader,
                                  f.view->header()->viewport()->mapToGlobal(onHeader));
        // A real right click can bring both a mouse press and a context request. The request alone
        // must do nothing; the press sent next opens the popup, so the user gets one menu and not
        // two.
        QCoreApplication::sendEvent(f.view->header()->viewport(), &request);
        QCOMPARE(menu.runs, 0);
        clickHeader(f.view.get(), 0, Qt::RightButton);
        QCOMPARE(menu.runs, 1);
        QCOMPARE(menu.offered, QStringList({"&Modify Columns..."}));
        QCOMPARE(chooserRuns, 1);
        QCOMPARE(updates.size(), 0); // rejected: no refill
    }

    void chooserWithoutRegistry()
    {
        // The view has been given no VCols. The chooser must not open, and a refill must run
        // through without making a column.
        VListView view;
        int chooserRuns = 0;
        ChooserAnswer chooser([&](VDlgColumns *) {
            ++chooserRuns;
            return int(QDialog::Accepted);
        });
        view.slotCols();
        QCOMPARE(chooserRuns, 0);
        view.updateListBegin();
        view.updateListEnd();
        QCOMPARE(view.columnCount(), 0);
    }

    void checkShown_data()
    {
        // A number other than 0 counts as on, also a negative one; a text that is not a number, or
        // an empty one, counts as off.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("on");
        QTest::newRow("1") << "1" << true;
        QTest::newRow("2") << "2" << true;
        QTest::newRow("-1") << "-1" << true;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("not a number") << "x" << false;
        QTest::newRow("empty") << "" << false;
    }
    void checkShown()
    {
        QFETCH(QString, text);
        QFETCH(bool, on);
        VCols cols;
        cols.set("checkshown", 1);
        cols.add("Name", "name", 0x1);
        MemTable table({"name", "active"}, {{"n", text}});
        VListView view;
        view.setCols(&cols, false, false);
        QSignalSpy checked(&view, &VListView::signalItemChecked);
        VListView::Updater updater(&view);
        auto *item = new MemCheckItem(&view, table.row(0), &cols, "active");
        item->show();
        updater.finish();
        // A row with "2" is shown as on, yet its field stays "2" and is not turned into "1".
        QCOMPARE(item->isOn(), on);
        QCOMPARE(item->text(0), QString("n"));
        QCOMPARE(table.row(0)->text("active"), text); // showing writes nothing
        QCOMPARE(checked.size(), 0);
    }

    void checkRoundTrip()
    {
        VCols cols;
        cols.set("checks", 1);
        cols.add("Name", "name", 0x1);
        MemTable table({"name", "active"}, {{"a", "0"}, {"b", "1"}});
        VListView view;
        view.setCols(&cols, false, false);
        QSignalSpy checked(&view, &VListView::signalItemChecked);
        MemCheckItem *items[2];
        {
            VListView::Updater updater(&view);
            for (int i = 0; i < 2; ++i)
                (items[i] = new MemCheckItem(&view, table.row(size_t(i)), &cols, "active"))->show();
            // A change during the refill is written but not forwarded.
            items[0]->setOn(true);
            QCOMPARE(table.row(0)->text("active"), QString("1"));
            QCOMPARE(checked.size(), 0);
            // Set back, so that b alone is checked when the refill ends. This change is not
            // forwarded either.
            items[0]->setOn(false);
        }
        QCOMPARE(view.countChecked(), 1);

        items[0]->setCheckState(0, Qt::Checked); // as a click does
        QCOMPARE(table.row(0)->text("active"), QString("1"));
        QCOMPARE(checked.size(), 1);
        // takeFirst() empties the spy, so the count of 1 after the next change is that change
        // alone.
        QCOMPARE(checked.takeFirst().first().value<VCheckListItem *>(), items[0]);
        items[1]->setCheckState(0, Qt::Unchecked);
        QCOMPARE(table.row(1)->text("active"), QString("0"));
        QCOMPARE(checked.size(), 1);
        // Setting the text of a cell is no check change.
        items[1]->setText(0, "renamed");
        QCOMPARE(checked.size(), 1);
        QCOMPARE(view.countChecked(), 1);
    }

    // A long refill goes on in slices after its owner has ended it; the
    // administrator's changes between the slices are written and passed
    // on, the checked rows the slices make are not.
    void checksBetweenSlicesArePassedOn()
    {
        VCols cols;
        cols.set("slicechecks", 1);
        cols.add("Name", "name", 0x1);
        // Twice the threshold, so that the list is long enough to be filled in slices. Odd rows
        // start checked, which makes n / 2 of them.
        const int n = int(VListView::sliceThreshold) * 2;
        QList<QStringList> lines;
        for (int i = 0; i < n; ++i)
            lines << QStringList{QStringLiteral("r%1").arg(i), i % 2 ? QStringLiteral("1") : QStringLiteral("0")};
        MemTable table({"name", "active"}, lines);
        VListView view;
        view.setCols(&cols, false, false);
        QSignalSpy checked(&view, &VListView::signalItemChecked);
        {
            VListView::Updater updater(&view);
            // Rows that take a while to make, so that the fill spans slices.
            view.fillItems(n, [&](qsizetype i) {
                busyFor(20000);
                (new MemCheckItem(&view, table.row(size_t(i)), &cols, "active"))->show();
            });
            // fillItems() has returned with only part of the rows made; the rest follow when
            // events are processed.
            QVERIFY(view.isFilling());
            // The owner's own change while it fills: written, not passed on.
            static_cast<MemCheckItem *>(view.topLevelItem(0))->setOn(true);
            static_cast<MemCheckItem *>(view.topLevelItem(0))->setOn(false);
            QCOMPARE(checked.size(), 0);
        }
        // The Updater is gone, yet the fill and with it the updating state go on. Checks must now
        // be passed on all the same, so isUpdating() alone cannot decide that.
        QVERIFY(view.isFilling());
        QVERIFY(view.isUpdating());
        QVERIFY(view.topLevelItemCount() < n);
        auto *first = static_cast<MemCheckItem *>(view.topLevelItem(0));
        first->setCheckState(0, Qt::Checked); // as a click does
        QCOMPARE(checked.size(), 1);
        QCOMPARE(table.row(0)->text("active"), QStringLiteral("1"));
        QCoreApplication::processEvents(); // one slice more
        view.clearSelection();
        // Row 2 is even and so unchecked, which makes setSelectedItems() a real change.
        view.topLevelItem(2)->setSelected(true);
        view.setSelectedItems(true);
        QCOMPARE(checked.size(), 2);
        QCOMPARE(static_cast<QTreeWidgetItem *>(checked.at(1).first().value<VCheckListItem *>()), view.topLevelItem(2));
        QCOMPARE(table.row(2)->text("active"), QStringLiteral("1"));

        QVERIFY(waitUntil([&] { return !view.isFilling(); }, 20000));
        QVERIFY(!view.isUpdating());
        QCOMPARE(view.topLevelItemCount(), n);
        QCOMPARE(checked.size(), 2);
        // The n / 2 odd rows, and rows 0 and 2 that were checked along the way.
        QCOMPARE(view.countChecked(), n / 2 + 2);
        first->setCheckState(0, Qt::Unchecked);
        QCOMPARE(checked.size(), 3);
        QCOMPARE(table.row(0)->text("active"), QStringLiteral("0"));
    }

    void shownCopyAndMissingRow()
    {
        struct KeepingItem : VListViewItem
        {
            KeepingItem(VListView *view, DBRow *row, VCols *cols)
                : VListViewItem(view, row, cols)
            {
                m_keepShownRow = true;
            }
        };
        VCols cols;
        cols.set("shown", 1);
        cols.add("Name", "name", 0x1);
        MemTable table({"name", "on"}, {{"first", "1"}});
        VListView view;
        view.setCols(&cols, false, false);
        auto *keeping = new KeepingItem(&view, table.row(0), &cols);
        keeping->show();
        // The kept row is a copy: the change made to the table's row below does not show in it
        // until show() runs again.
        QVERIFY(keeping->shownRow() && keeping->shownRow() != table.row(0));
        table.row(0)->set("name", QString("second"));
        QCOMPARE(keeping->shownRow()->text("name"), QString("first"));
        keeping->show();
        QCOMPARE(keeping->text(0), QString("second"));
        QCOMPARE(keeping->shownRow()->text("name"), QString("second"));
        QVERIFY(!(new MemItem(&view, table.row(0), &cols))->shownRow());

        // Without a row: empty cells, nothing written, the change still reported.
        QSignalSpy checked(&view, &VListView::signalItemChecked);
        // An item may be made without a table row. Its check box still switches and reports, and
        // row 0 of the table keeps its "1" because the item has no row to write to.
        auto *empty = new MemCheckItem(&view, nullptr, &cols, "on");
        empty->show();
        QVERIFY(empty->text(0).isEmpty());
        QVERIFY(!empty->isOn());
        empty->setOn(true);
        QCOMPARE(checked.size(), 1);
        QCOMPARE(table.row(0)->text("on"), QString("1"));
    }

    void setSelectedItems()
    {
        VCols cols;
        cols.set("selchecks", 1);
        cols.add("Name", "name", 0x1);
        MemTable table({"name", "on"}, {{"a", "0"}, {"b", "1"}, {"c", "0"}});
        VListView view;
        view.setCols(&cols, false, false);
        QSignalSpy checked(&view, &VListView::signalItemChecked);
        MemCheckItem *a = new MemCheckItem(&view, table.row(0), &cols, "on");
        MemCheckItem *b = new MemCheckItem(&view, table.row(1), &cols, "on");
        MemCheckItem *c = new MemCheckItem(&view, table.row(2), &cols, "on");
        // An item without a check box, selected along with the others, to show that
        // setSelectedItems() passes it over.
        MemItem *plain = new MemItem(&view, table.row(2), &cols);
        for (VBaseListItem *i : {static_cast<VBaseListItem *>(a), static_cast<VBaseListItem *>(b),
                                 static_cast<VBaseListItem *>(c), static_cast<VBaseListItem *>(plain)})
            i->show();
        a->setSelected(true);
        b->setSelected(true);
        plain->setSelected(true);
        view.setSelectedItems(true);
        QVERIFY(a->isOn());
        QVERIFY(b->isOn());
        QVERIFY(!c->isOn()); // not selected
        QVERIFY(!plain->data(0, Qt::CheckStateRole).isValid());
        QCOMPARE(checked.size(), 1); // only a changed
        QCOMPARE(table.row(0)->text("on"), QString("1"));
        view.setSelectedItems(false);
        QVERIFY(!a->isOn());
        QVERIFY(!b->isOn());
        // One report from before and one each for a and b, which were both on.
        QCOMPARE(checked.size(), 3);
        QCOMPARE(view.countChecked(), 0);
    }

    void selectionQueries()
    {
        Fixture f("selection");
        VListView *view = f.view.get();
        // This item is not of the list's own row class and becomes item 3. The row made after it,
        // which may be neither removed nor edited, becomes item 4.
        QTreeWidgetItem *plain = new QTreeWidgetItem(view, {"plain"});
        MemTable extra({"a"}, {{"locked"}});
        new MemItem(view, extra.row(0), &f.cols, false, false);

        QVERIFY(!VListView::justOneSelectedItem(view));
        QVERIFY(!VListView::firstSelectedItem(view));
        view->topLevelItem(2)->setSelected(true);
        QCOMPARE(VListView::justOneSelectedItem(view), view->topLevelItem(2));
        view->topLevelItem(0)->setSelected(true);
        QVERIFY(!VListView::justOneSelectedItem(view));
        // The first in list order, not in order of selection: item 2 was selected before item 0.
        QCOMPARE(VListView::firstSelectedItem(view), view->topLevelItem(0));
        QCOMPARE(view->countSelected(), 2);

        view->clearSelection();
        plain->setSelected(true);
        view->topLevelItem(4)->setSelected(true);
        view->topLevelItem(1)->setSelected(true);
        // Both start at -1, so a count left unset would show. Of the three selected items, item 1
        // alone can be removed and edited.
        int removable = -1, editable = -1;
        QCOMPARE(view->countSelectedEx(removable, editable), 3);
        QCOMPARE(removable, 1);
        QCOMPARE(editable, 1);
        QVERIFY(!VListView::dynamicCast(plain));
        QVERIFY(!VListView::dynamicCast(nullptr));
        QVERIFY(VListView::dynamicCast(view->topLevelItem(1)));

        view->clearSelection();
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->setCurrentItem(view->topLevelItem(2));
        view->topLevelItem(2)->setSelected(true);
        QCOMPARE(VListView::firstSelectedItem(view), view->topLevelItem(2));
    }

    void properties()
    {
        VListView view;
        QCOMPARE(view.property("waitCursorDuringUpdate").toBool(), false);
        QCOMPARE(view.property("correctListAfterUpdate").toBool(), true);
        QVERIFY(view.setProperty("waitCursorDuringUpdate", true));
        QVERIFY(view.waitCursorDuringUpdate());
        QCOMPARE(view.sizeHint(), QSize(1, 1));

        VCols cols;
        cols.set("cursor", 1);
        cols.add("A", "a", 0x1);
        view.setCols(&cols, true, false);
        {
            VListView::Updater updater(&view);
            // The wait cursor lasts as long as the Updater; behind the block no override may be
            // left.
            QVERIFY(QGuiApplication::overrideCursor());
            QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void viewMenu()
    {
        QMenu popup;
        {
            VViewMenu alone;
            // With no main window registered, the menu announces itself by signal.
            QSignalSpy spy(&alone, &VViewMenu::signalShowMenu);
            alone.insertItem("&View", &popup, 7);
            alone.show();
            QCOMPARE(spy.size(), 1);
            QCOMPARE(alone.items().size(), 1);
            QCOMPARE(alone.items().first().m_id, 7);
        }
        FakeMainWindow mainWindow;
        kont()->saveObject<FakeMainWindow>(QLatin1String(utKontFMainWnd), &mainWindow);
        VViewMenu menu;
        menu.insertItem("&View", &popup, 7);
        menu.show();
        QCOMPARE(mainWindow.shown, &menu);
        // The window is local to this test, so the registry must not keep a pointer to it.
        kont()->remove(QLatin1String(utKontFMainWnd));
    }
};

VARDO_TEST_MAIN(TestListView)
} // namespace tst_listview
#include "tst_listview.moc"
