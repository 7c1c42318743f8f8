// The navigation tree: definition in creation order, hiding and showing,
// the selection guard on mouse and keys, the delayed notice, hover, the path
// of the selection and the remembered folders.

#include "TestMain.h"

#include "FIconSet.h"
#include "FMainTree.h"
#include "FMainTreeItem.h"
#include "FMainWindowEx.h"
#include "FSetMainTreeEvent.h"
#include "UtDelayCaller.h"
#include "UtGlobals.h"
#include "UtKontainer.h"

#include <QKeyEvent>
#include <QSignalSpy>
#include <QStyle>

#include <memory>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_maintree {

namespace {

// The main window's answer to "may the current section be left?".
class GuardWindow : public FMainWindowEx
{
public:
    // Counts before it answers, so a refused question is recorded just like a granted one. The
    // tests read the count to tell "asked and refused" from "never asked", which leave the same
    // item selected.
    bool canChangeWnd() override
    {
        ++asked;
        return answer;
    }
    bool answer = true;
    int asked = 0;
};

// The default size equals the 16 x 16 that centre() requests, so the colour read there needs no
// scaling.
QPixmap solid(const QColor &colour, int w = 16, int h = 16)
{
    QPixmap p(w, h);
    p.fill(colour);
    return p;
}

// Identifies which pixmap an icon currently shows by its middle pixel. The position comes from the
// image actually delivered, because QIcon may return another size than the one requested.
QColor centre(const QIcon &icon)
{
    const QImage image = icon.pixmap(16, 16).toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// Lists direct children only, in display order. Items switched off through setItemVisible() are
// missing here, so they are really taken out of their parent; QTreeWidgetItem::setHidden() would
// leave them in childCount().
QStringList childTexts(QTreeWidgetItem *item)
{
    QStringList texts;
    for (int i = 0; i < item->childCount(); ++i)
        texts << item->child(i)->text(0);
    return texts;
}

// Info (1000)
//   Folder A (1): One (2), Two (3), Three (8)
//   Folder B (4): Sub (5): Six (6)
//   Seven (7)
// The information page is never closed, so items added later go below it.
void define(FMainTree *tree, bool hideTwo = false)
{
    // Three pixmaps fill the slots as the "three" row of iconSetSlots() shows: blue for small,
    // normal and off, red for the other small states, green for large. So blue means at rest, red
    // means hovered or selected.
    const FIconSet icons(solid(Qt::blue), solid(Qt::red), solid(Qt::green));
    tree->beginDefinition();
    tree->defineInfoWindow(1000, "Info", QString(), true, icons, QPixmap());
    tree->defineFolderBegin(1, "Folder A", "The first folder", true);
    tree->defineWindow(2, "One", "Section one", true, icons, QPixmap());
    // On a second pass over the same tree the id already exists, so this flag is what takes Two
    // out or brings it back.
    tree->defineWindow(3, "Two", QString(), !hideTwo, icons, QPixmap());
    tree->defineWindow(8, "Three", QString(), true, icons, QPixmap());
    tree->defineFolderEnd();
    tree->defineFolderBegin(4, "Folder B", QString(), true);
    tree->defineFolderBegin(5, "Sub", QString(), true);
    tree->defineWindow(6, "Six", QString(), true, icons, QPixmap());
    // Two ends in a row: this one closes Sub, the next closes Folder B. Without both, Seven would
    // land inside a folder instead of directly below Info.
    tree->defineFolderEnd();
    tree->defineFolderEnd();
    tree->defineWindow(7, "Seven", QString(), true, icons, QPixmap());
    tree->endDefinition();
}

} // namespace

// Every test function runs on a fresh tree and a fresh guard window, built by init() and dropped
// by cleanup(). A function ending in _data supplies the rows for the test of the same name, which
// then runs once per row, again with a new tree each time.
class TestMainTree : public QObject
{
    Q_OBJECT

private:
    // Declared before the tree, so that member destruction also removes the tree first, in the
    // same order as cleanup().
    std::unique_ptr<GuardWindow> m_main;
    std::unique_ptr<FMainTree> m_tree;

    // Gives null for an unknown id and also for an item that is switched off, so callers that
    // dereference the result must use a shown id.
    FMainTreeItem *item(int id) { return m_tree->searchItem(id); }
    // In viewport coordinates, so events built from it must go to viewport() and not to the tree
    // itself. The item's folders have to be open, since a row that is not laid out has no valid
    // rectangle.
    QPoint textPoint(QTreeWidgetItem *i) { return m_tree->visualItemRect(i).center(); }
    QPoint markPoint(QTreeWidgetItem *i)
    {
        // The item's rectangle starts right of its branch column, so half an indentation to the
        // left hits the middle of the open/close mark. With an indentation of 20 and a rectangle
        // starting at x = 40, the click goes to x = 30.
        const QRect r = m_tree->visualItemRect(i);
        return QPoint(r.x() - m_tree->indentation() / 2, r.center().y());
    }
    // Selects silently and lets any pending notice pass at once: the tests
    // that are about the pause wait for it themselves.
    void selectQuietly(int id)
    {
        m_tree->setItem(id, true);
        // The delay object is found by its object name and the slot below by its method name.
        // Neither is checked by the compiler: after a renaming this block would do nothing useful
        // and the pending notice would arrive in the middle of a test.
        if (auto *pause = m_tree->findChild<UtDelayCaller *>(QStringLiteral("m_delay"));
            pause && pause->isPending()) {
            // Stopped before the slot is called by hand, otherwise the same notice would come a
            // second time when the pause runs out.
            pause->stopCalling();
            QMetaObject::invokeMethod(m_tree.get(), "slotEmitChange");
        }
        QCoreApplication::processEvents();
        // Questions asked while preparing must not count for the test. The pointer is tested
        // because a test may have dropped the guard window.
        if (m_main)
            m_main->asked = 0;
    }

private slots:
    void init()
    {
        // A tree writes its open folders when it is destroyed, so the previous test has left a
        // value here. It must go before loadSettings() below, or folders would start open.
        kont()->removeReg("/mainTreeItems");
        m_main = std::make_unique<GuardWindow>();
        // The tree has no pointer to the main window passed in; the guard is made known through
        // the container under this key, and each run replaces the entry of the previous one.
        kont()->saveObject<FMainWindowEx>(QLatin1String(utKontFMainWnd), m_main.get());
        m_tree = std::make_unique<FMainTree>(nullptr, "tree");
        define(m_tree.get());
        m_tree->loadSettings();
        m_tree->resize(300, 500);
        m_tree->show();
        // Row rectangles and mouse positions are only dependable once the window is really on
        // screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_tree.get()));
        selectQuietly(1000);
    }

    void cleanup()
    {
        // The tree goes first, while the main window registered in the container still exists. Its
        // destructor also stores the open folders.
        m_tree.reset();
        m_main.reset();
    }

    void iconSetSlots_data()
    {
        QTest::addColumn<int>("given");
        // expected colours of small normal off, small active off, small normal on,
        // small active on, large
        QTest::addColumn<QList<QColor>>("expected");
        const QColor a(Qt::red), b(Qt::green), c(Qt::blue), d(Qt::yellow), e(Qt::cyan);
        QTest::newRow("one") << 1 << QList<QColor>{a, a, a, a, a};
        // With two pixmaps the second is the large one; the active and on states fall back to the
        // first.
        QTest::newRow("two") << 2 << QList<QColor>{a, a, a, a, b};
        // With three, the middle one serves every small state except normal and off.
        QTest::newRow("three") << 3 << QList<QColor>{a, b, b, b, c};
        QTest::newRow("five") << 5 << QList<QColor>{a, b, c, d, e};
    }

    void iconSetSlots()
    {
        QFETCH(int, given);
        QFETCH(QList<QColor>, expected);
        const QPixmap a = solid(Qt::red), b = solid(Qt::green), c = solid(Qt::blue),
                      d = solid(Qt::yellow), e = solid(Qt::cyan);
        FIconSet set;
        switch (given) {
        case 1: set = FIconSet(a); break;
        case 2: set = FIconSet(a, b); break;
        case 3: set = FIconSet(a, b, c); break;
        default: set = FIconSet(a, b, c, d, e); break;
        }
        const QList<QPixmap> got{set.pixmap(FIconSet::Small, FIconSet::Normal, FIconSet::Off),
                                 set.pixmap(FIconSet::Small, FIconSet::Active, FIconSet::Off),
                                 set.pixmap(FIconSet::Small, FIconSet::Normal, FIconSet::On),
                                 set.pixmap(FIconSet::Small, FIconSet::Active, FIconSet::On),
                                 set.pixmap(FIconSet::Large, FIconSet::Normal, FIconSet::Off)};
        // Each pixmap has a single colour, so any one pixel identifies it.
        for (int i = 0; i < got.size(); ++i)
            QCOMPARE(got[i].toImage().pixelColor(1, 1), expected[i]);
        QVERIFY(FIconSet().isNull());
        QVERIFY(FIconSet().pixmap(FIconSet::Large, FIconSet::Active, FIconSet::On).isNull());
    }

    void topIconIsCutAndCentred_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("topLeft");
        QTest::addColumn<QSize>("drawn");
        // The icon area is 32 x 32 with its corner at (11, 8). A 40 x 40 pixmap is cut to that
        // size. One of 10 x 6 gets margins of (32 - 10) / 2 = 11 and (32 - 6) / 2 = 13, hence (22,
        // 21). For 9 x 9 the margin of 11.5 becomes 11, hence (22, 19).
        QTest::newRow("large is cut") << QSize(40, 40) << QPoint(11, 8) << QSize(32, 32);
        QTest::newRow("small is centred") << QSize(10, 6) << QPoint(22, 21) << QSize(10, 6);
        QTest::newRow("odd margin rounds down") << QSize(9, 9) << QPoint(22, 19) << QSize(9, 9);
    }

    void topIconIsCutAndCentred()
    {
        QFETCH(QSize, size);
        QFETCH(QPoint, topLeft);
        QFETCH(QSize, drawn);
        const QImage banner =
            FMainTreeItem::createTopIcon(solid(Qt::red, size.width(), size.height())).toImage();
        const QRect expected(topLeft, drawn);
        // Compares in both directions: a pixel must be red inside the expected rectangle and must
        // not be red outside it, so an icon that is too large fails as well as one that is
        // shifted.
        for (int y = 0; y < banner.height(); ++y)
            for (int x = 0; x < banner.width(); ++x)
                QCOMPARE(banner.pixelColor(x, y) == QColor(Qt::red), expected.contains(x, y));
    }

    void definitionKeepsCreationOrder()
    {
        QCOMPARE(m_tree->topLevelItemCount(), 1);
        QTreeWidgetItem *root = m_tree->topLevelItem(0);
        QCOMPARE(childTexts(root), (QStringList{"Folder A", "Folder B", "Seven"}));
        QCOMPARE(childTexts(item(1)), (QStringList{"One", "Two", "Three"}));
        QCOMPARE(childTexts(item(5)), QStringList{"Six"});
        QCOMPARE(item(1)->type(), FMainTreeItem::Folder);
        QCOMPARE(item(1000)->type(), FMainTreeItem::InfoWindow);
        QCOMPARE(item(2)->description(), QString("Section one"));
        // Two was defined with an empty description, and its text stands in for it.
        QCOMPARE(item(3)->description(), QString("Two"));
        QVERIFY(item(1000)->isExpanded());
        QVERIFY(!item(1)->isExpanded());

        // The information page was never closed: later items become its last children.
        FMainTreeItem *logs = m_tree->defineFolderBegin(FMainTree::LogFolderId, "Logs", QString(), true);
        m_tree->defineFolderEnd();
        QCOMPARE(logs->parent(), root);
        QCOMPARE(root->child(root->childCount() - 1), logs);

        // A second pass creates nothing and only changes visibility.
        define(m_tree.get(), true);
        // Two is gone from its folder, while Logs, which define() does not mention, stays where it
        // was: a pass does not remove items it leaves out.
        QCOMPARE(childTexts(item(1)), (QStringList{"One", "Three"}));
        QCOMPARE(childTexts(root), (QStringList{"Folder A", "Folder B", "Seven", "Logs"}));
    }

    void infoPageStaysOpen()
    {
        item(1000)->setOpen(false);
        QVERIFY(item(1000)->isExpanded());
        // Closing through the view bypasses setOpen(), so the page has to resist on this way too.
        m_tree->collapseItem(item(1000));
        QVERIFY(item(1000)->isExpanded());
        item(1)->setOpen(true);
        QVERIFY(item(1)->isExpanded());
        item(1)->setOpen(false);
        QVERIFY(!item(1)->isExpanded());
    }

    // The column "hidden" holds the children that remain while the item is switched off, not the
    // ones that vanish. The three rows cover the first, middle and last place, because each needs
    // a different insert position on return.
    void hiddenItemReturnsToItsPlace_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QStringList>("hidden");
        QTest::newRow("first") << 2 << QStringList{"Two", "Three"};
        QTest::newRow("middle") << 3 << QStringList{"One", "Three"};
        QTest::newRow("last") << 8 << QStringList{"One", "Two"};
    }

    void hiddenItemReturnsToItsPlace()
    {
        QFETCH(int, id);
        QFETCH(QStringList, hidden);
        m_tree->setItemVisible(id, false);
        QCOMPARE(childTexts(m_tree->topLevelItem(0)->child(0)), hidden);
        QVERIFY(!m_tree->searchItem(id));
        QVERIFY(!m_tree->isItemShown(id));
        // Hiding twice and showing once must be enough: the calls do not add up, and the second
        // one must not lose the remembered place.
        m_tree->setItemVisible(id, false);
        m_tree->setItemVisible(id, true);
        QCOMPARE(childTexts(item(1)), (QStringList{"One", "Two", "Three"}));
        // Top-level and unknown ids are left alone.
        m_tree->setItemVisible(1000, false);
        // 4711 is an id that no definition uses.
        m_tree->setItemVisible(4711, false);
        QCOMPARE(m_tree->topLevelItemCount(), 1);
        // A hidden item is freed with the tree (the address checker sees a leak otherwise).
        m_tree->setItemVisible(id, false);
    }

    void pathOfSelection_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("path");
        QTest::newRow("root") << 1000 << "Info";
        QTest::newRow("folder") << 1 << "Info / Folder A";
        QTest::newRow("section") << 3 << "Info / Folder A / Two";
        QTest::newRow("two levels down") << 6 << "Info / Folder B / Sub / Six";
    }

    void pathOfSelection()
    {
        QFETCH(int, id);
        QFETCH(QString, path);
        // The start must differ from the target, otherwise nothing changes and no notice follows.
        // The root row therefore starts from Seven.
        selectQuietly(id == 1000 ? 7 : 1000);
        QSignalSpy spy(m_tree.get(), &FMainTree::signalSelectionChanged);
        m_tree->setItem(id, false);
        // The path and the current item are already right here, before the notice; only the signal
        // waits for the pause.
        QCOMPARE(m_tree->path(), path);
        QCOMPARE(m_tree->currentTreeItem()->id(), id);
        // Selecting an item opens all folders above it. For Six that means Sub, Folder B and Info.
        for (QTreeWidgetItem *p = m_tree->currentItem()->parent(); p; p = p->parent())
            QVERIFY(p->isExpanded());
        QVERIFY(spy.wait(1000));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy[0][0].value<FMainTreeItem *>()->id(), id);
        QCOMPARE(spy[0][1].toString(), path);
    }

    void silentAndUnknownSelections()
    {
        QSignalSpy spy(m_tree.get(), &FMainTree::signalSelectionChanged);
        m_tree->setItem(6, true);
        QCOMPARE(m_tree->currentTreeItem()->id(), 6);
        // An unknown id clears the path but leaves Six as the current item, so the two no longer
        // describe the same thing after such a call.
        m_tree->setItem(4711, false);
        QCOMPARE(m_tree->path(), QString());
        QCOMPARE(m_tree->currentTreeItem()->id(), 6);
        // Twice the pause, so a notice wrongly started by either call would have arrived by now.
        QTest::qWait(FMainTree::NotifyDelay * 2);
        QCOMPARE(spy.count(), 0);
        // The posted request of the folder page goes the normal way.
        QCoreApplication::postEvent(m_tree.get(), new FSetMainTreeEvent(2));
        QVERIFY(spy.wait(1000));
        QCOMPARE(spy[0][0].value<FMainTreeItem *>()->id(), 2);
        // Selections made by the program, direct or posted, do not consult the guard; only user
        // input does.
        QCOMPARE(m_main->asked, 0);
    }

    void heldDownKeyBuildsOnlyTheLastItem()
    {
        // With all folders open, five steps down from Info pass Folder A, One, Two and Three and
        // end on Folder B, which has the id 4.
        m_tree->expandAll();
        selectQuietly(1000);
        QSignalSpy spy(m_tree.get(), &FMainTree::signalSelectionChanged);
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(m_tree.get(), Qt::Key_Down);
            // A quarter of the pause between presses: each press has to restart it. Counted from
            // the first press alone, it would run out while the key is still held.
            QTest::qWait(FMainTree::NotifyDelay / 4);
        }
        QCOMPARE(m_main->asked, 5);
        QVERIFY(spy.wait(1000));
        // One more pause after the first notice, to catch a second one that comes late.
        QTest::qWait(FMainTree::NotifyDelay);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy[0][0].value<FMainTreeItem *>()->id(), 4);
    }

    void keysAreGuarded_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("asks");
        QTest::addColumn<int>("after");
        QTest::newRow("down allowed") << 2 << int(Qt::Key_Down) << true << true << 3;
        QTest::newRow("down refused") << 2 << int(Qt::Key_Down) << false << true << 2;
        QTest::newRow("up refused") << 3 << int(Qt::Key_Up) << false << true << 3;
        QTest::newRow("home refused") << 3 << int(Qt::Key_Home) << false << true << 3;
        QTest::newRow("end allowed") << 3 << int(Qt::Key_End) << true << true << 7;
        // There is no row above, so no move and no question, although the answer would be a
        // refusal.
        QTest::newRow("up at the top") << 1000 << int(Qt::Key_Up) << false << false << 1000;
        QTest::newRow("left on a section asks") << 3 << int(Qt::Key_Left) << false << true << 3;
        // A section has nothing to close, so Left goes to its parent, Folder A. That is a change
        // of selection and is guarded like Up and Down.
        QTest::newRow("left on a section moves") << 3 << int(Qt::Key_Left) << true << true << 1;
        QTest::newRow("left on a closed folder asks") << 4 << int(Qt::Key_Left) << false << true << 4;
        // Right only opens the closed folder; the selection stays, so the refusing guard is not
        // asked.
        QTest::newRow("right on a closed folder") << 4 << int(Qt::Key_Right) << false << false << 4;
        // The guard would agree here, so staying put shows that the view's search by letter is
        // off. It would otherwise find Seven, which is visible and starts with S.
        QTest::newRow("letter") << 2 << int(Qt::Key_S) << true << false << 2;
        QTest::newRow("enter") << 2 << int(Qt::Key_Return) << true << false << 2;
        QTest::newRow("space") << 2 << int(Qt::Key_Space) << true << false << 2;
    }

    void keysAreGuarded()
    {
        QFETCH(int, current);
        QFETCH(int, key);
        QFETCH(bool, answer);
        QFETCH(bool, asks);
        QFETCH(int, after);
        m_tree->setItem(current, true);
        // The folder must be closed for both of its rows: on an open one Left would just close it,
        // and Right could step to a child.
        if (current == 4)
            item(4)->setExpanded(false);
        m_main->answer = answer;
        m_main->asked = 0;
        QTest::keyClick(m_tree.get(), Qt::Key(key));
        // Tests whether a question came, not how many; the exact number per key press is checked
        // in heldDownKeyBuildsOnlyTheLastItem().
        QCOMPARE(m_main->asked > 0, asks);
        QCOMPARE(m_tree->currentTreeItem()->id(), after);
        if (key == Qt::Key_Right)
            QVERIFY(item(4)->isExpanded());
    }

    void otherKeysStopAtTheTree_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("letter") << int(Qt::Key_S);
        QTest::newRow("enter") << int(Qt::Key_Return);
        QTest::newRow("escape") << int(Qt::Key_Escape);
        QTest::newRow("function key") << int(Qt::Key_F5);
        QTest::newRow("tab") << int(Qt::Key_Tab);
    }

    // Keys the tree does not handle are dropped: neither the central nor the
    // main window sees them.
    void otherKeysStopAtTheTree()
    {
        QFETCH(int, key);
        QWidget parent;
        m_tree->setParent(&parent);
        struct Unparent
        {
            QWidget *tree;
            // Runs before the destructor of parent, which is declared earlier, and also when a
            // failed check leaves the function early. Without it parent would delete the tree as
            // its child and m_tree would delete it again.
            ~Unparent() { tree->setParent(nullptr); }
        } unparent{m_tree.get()};
        int seen = 0;
        // Watches for presses that Qt passes up from the tree. It returns false, so it counts them
        // without changing their way.
        struct Filter : QObject
        {
            int *seen;
            explicit Filter(int *s) : seen(s) {}
            bool eventFilter(QObject *, QEvent *e) override
            {
                if (e->type() == QEvent::KeyPress)
                    ++*seen;
                return false;
            }
        } filter(&seen);
        parent.installEventFilter(&filter);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        // Sent directly to the tree, since setParent() has hidden it and it cannot have the
        // keyboard focus. An event left unaccepted would be offered to the parent widget next.
        QCoreApplication::sendEvent(m_tree.get(), &press);
        QVERIFY(press.isAccepted());
        QCOMPARE(seen, 0);
        QCOMPARE(m_tree->currentTreeItem()->id(), 1000);
    }

    // Right steps into an open folder's children where the style says so:
    // that moves the selection and asks first.
    void rightIntoAnOpenFolderAsks()
    {
        m_tree->setItem(1, true);
        item(1)->setExpanded(true);
        // The answer depends on the platform's style, so the expectation is taken from the same
        // hint. With the guard refusing, the selection stays on the folder in both cases.
        const bool steps = m_tree->style()->styleHint(QStyle::SH_ItemView_ArrowKeysNavigateIntoChildren,
                                                     nullptr, m_tree.get());
        m_main->answer = false;
        m_main->asked = 0;
        QTest::keyClick(m_tree.get(), Qt::Key_Right);
        QCOMPARE(m_main->asked > 0, steps);
        QCOMPARE(m_tree->currentTreeItem()->id(), 1);
    }

    void clicksAreGuarded_data()
    {
        QTest::addColumn<bool>("onMark");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("asks");
        QTest::addColumn<int>("current");
        QTest::addColumn<bool>("expanded");
        // The guard is set to refuse, yet the folder opens: a click on the mark changes no
        // selection. A click on the text is the reverse, it may move the selection but does not
        // open the folder.
        QTest::newRow("mark opens without a question") << true << false << false << 1000 << true;
        QTest::newRow("text refused") << false << false << true << 1000 << false;
        QTest::newRow("text allowed") << false << true << true << 4 << false;
    }

    void clicksAreGuarded()
    {
        QFETCH(bool, onMark);
        QFETCH(bool, answer);
        QFETCH(bool, asks);
        QFETCH(int, current);
        QFETCH(bool, expanded);
        selectQuietly(1000);
        m_main->answer = answer;
        FMainTreeItem *folder = item(4);
        QVERIFY(!folder->isExpanded());
        QTest::mouseClick(m_tree->viewport(), Qt::LeftButton, {},
                          onMark ? markPoint(folder) : textPoint(folder));
        QCOMPARE(m_main->asked > 0, asks);
        QCOMPARE(m_tree->currentTreeItem()->id(), current);
        QCOMPARE(folder->isExpanded(), expanded);
        // A press on the current item never asks.
        m_main->asked = 0;
        // In the refusing rows the answer is still false, so this also shows that the current item
        // can be clicked while the section may not be left.
        QTest::mouseClick(m_tree->viewport(), Qt::LeftButton, {}, textPoint(m_tree->currentItem()));
        QCOMPARE(m_main->asked, 0);
    }

    void noGuardWithoutConnection()
    {
        // The real main window refuses every switch while not connected.
        m_main.reset();
        FMainWindowEx plain;
        // The container still holds the address of the guard window just destroyed, so the entry
        // must be replaced before a key reaches the tree.
        kont()->saveObject<FMainWindowEx>(QLatin1String(utKontFMainWnd), &plain);
        QTest::keyClick(m_tree.get(), Qt::Key_Down);
        // Down would have led to Folder A; the refusal keeps the selection on Info.
        QCOMPARE(m_tree->currentTreeItem()->id(), 1000);
    }

    void hoverShowsActiveIconAndDescription()
    {
        QSignalSpy spy(m_tree.get(), &FMainTree::signalOnItem);
        // Seven is not selected, so its icon starts blue and a change to red can only come from
        // the hover.
        FMainTreeItem *info = item(7);
        QCOMPARE(centre(info->icon(0)), QColor(Qt::blue));
        QMouseEvent move(QEvent::MouseMove, textPoint(info), m_tree->viewport()->mapToGlobal(textPoint(info)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_tree->viewport(), &move);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy[0][0].value<FMainTreeItem *>(), info);
        QVERIFY(info->isHover());
        QCOMPARE(centre(info->icon(0)), QColor(Qt::red));

        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(m_tree->viewport(), &leave);
        QCOMPARE(spy.count(), 2);
        // Leaving is reported by the same signal with a null item, so receivers must be ready for
        // null.
        QCOMPARE(spy[1][0].value<FMainTreeItem *>(), nullptr);
        QVERIFY(!info->isHover());
        QCOMPARE(centre(info->icon(0)), QColor(Qt::blue));
        QVERIFY(!m_tree->hoverItem());
    }

    void selectedAndOpenIcons()
    {
        // Folders are defined without icons of their own, so the test knows no colour for them and
        // only compares the closed state with the open one.
        const QColor closed = centre(item(4)->icon(0));
        // Opens Folder B as a side effect, because Six lies below it.
        m_tree->setItem(6, true);
        QVERIFY(item(4)->isExpanded());
        QVERIFY(centre(item(4)->icon(0)) != closed);
        m_tree->setItem(2, false);
        // The selected section shows its "on" pixmap, the one left its "off" one.
        QCOMPARE(centre(item(2)->icon(0)), QColor(Qt::red));
        m_tree->setItem(3, false);
        QCOMPARE(centre(item(2)->icon(0)), QColor(Qt::blue));
        item(4)->setExpanded(false);
        QCOMPARE(centre(item(4)->icon(0)), closed);
    }

    void savedFolders_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QList<int>>("open");
        QTest::addColumn<bool>("logs");
        QTest::addColumn<QString>("saved");
        // Folders are opened as 5, 4, 1 but stored from top to bottom as they appear in the tree,
        // with Info first.
        QTest::newRow("display order") << "" << QList<int>{5, 4, 1} << false << "1000;1;4;5";
        QTest::newRow("closed parent hides open child") << "" << QList<int>{5} << false << "1000";
        // This run defines no log folder, so its state cannot be read from the tree and the stored
        // entry is carried over. Once the folder exists, as in the next row, its real state
        // decides and the old entry is dropped.
        QTest::newRow("logs kept without the folder") << "1000;10000" << QList<int>{} << false
                                                     << "1000;10000";
        QTest::newRow("logs closed when the folder exists") << "1000;10000" << QList<int>{} << true
                                                           << "1000";
        QTest::newRow("logs open") << "" << QList<int>{10000} << true << "1000;10000";
    }

    void savedFolders()
    {
        QFETCH(QString, before);
        QFETCH(QList<int>, open);
        QFETCH(bool, logs);
        QFETCH(QString, saved);
        // Written after init() has loaded the settings, so it opens nothing here; it only serves
        // as the old value that saveSettings() finds.
        kont()->saveReg("/mainTreeItems", before);
        if (logs) {
            m_tree->defineFolderBegin(FMainTree::LogFolderId, "Logs", QString(), true);
            m_tree->defineWindow(10001, "log", QString(), true, FIconSet(), QPixmap());
            m_tree->defineFolderEnd();
        }
        for (int id : open)
            item(id)->setExpanded(true);
        // Sets Folder B explicitly to the state the row wants, so that Sub can be open inside a
        // closed parent. Such a folder is not stored.
        if (open.contains(5))
            item(4)->setExpanded(open.contains(4));
        m_tree->saveSettings();
        QCOMPARE(kont()->loadStringReg("/mainTreeItems"), saved);
    }

    void treeWithoutOpenFolderSavesEmpty()
    {
        // A value left from before must be replaced by an empty one, not kept because there is
        // nothing to write.
        kont()->saveReg("/mainTreeItems", "1;2");
        FMainTree tree;
        tree.defineFolderBegin(1, "A", QString(), true);
        tree.defineWindow(2, "x", QString(), true, FIconSet(), QPixmap());
        tree.defineFolderEnd();
        tree.saveSettings();
        QCOMPARE(kont()->loadStringReg("/mainTreeItems"), QString());
    }

    void loadOpensSavedFolders_data()
    {
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QList<int>>("open");
        QTest::newRow("nested") << "1000;4;5" << QList<int>{4, 5};
        QTest::newRow("child of closed parent stays hidden") << "5" << QList<int>{};
        // Only the 1 takes effect. Text, empty and blank parts are skipped, "4a" is not read as 4,
        // and 99999 is a number without an item.
        QTest::newRow("corrupt parts ignored") << "x;;1;4a;  ;99999" << QList<int>{1};
        QTest::newRow("empty") << "" << QList<int>{};
    }

    void loadOpensSavedFolders()
    {
        QFETCH(QString, saved);
        QFETCH(QList<int>, open);
        kont()->saveReg("/mainTreeItems", saved);
        FMainTree tree;
        define(&tree);
        tree.loadSettings();
        // Info is open even in rows that do not list it.
        QVERIFY(tree.searchItem(1000)->isExpanded());
        for (int id : {1, 4, 5})
            QCOMPARE(tree.searchItem(id)->isExpanded(), open.contains(id));
        QCOMPARE(tree.logFolderShouldBeOpened(), false);
        kont()->saveReg("/mainTreeItems", QString("1;10000"));
        // The same tree now answers differently without another loadSettings(), so the stored
        // value is read at the time of the call.
        QCOMPARE(tree.logFolderShouldBeOpened(), true);
        kont()->saveReg("/mainTreeItems", saved);
    }

    void destructorSavesOpenFolders()
    {
        item(1)->setExpanded(true);
        // Destroying the tree is the only step that can save here; cleanup() later finds an empty
        // pointer, which is harmless.
        m_tree.reset();
        QCOMPARE(kont()->loadStringReg("/mainTreeItems"), QString("1000;1"));
    }
};

} // namespace tst_maintree
// The macro specialises a Qt template and must stand at global scope, which is why the namespace
// is closed before it and opened again for the test's main function.
Q_DECLARE_METATYPE(FMainTreeItem *)
namespace tst_maintree {

VARDO_TEST_MAIN(TestMainTree)
} // namespace tst_maintree
#include "tst_maintree.moc"
