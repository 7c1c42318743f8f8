// The navigation tree's pictures are decoded when first shown: an icon when
// the tree first asks for it, a banner when it is first taken, a large
// picture when a folder page asks for it; never all of them at start.

#include "TestMain.h"

#include "FIconSet.h"
#include "FLazyPixmap.h"
#include "FMainTree.h"
#include "FMainTreeItem.h"

#include <QApplication>
#include <QIcon>
#include <QMap>

#include <memory>

namespace tst_lazypictures {

namespace {

// Pixmaps that count how often each was decoded.
class Pictures
{
public:
    // The count goes up inside the function that makes the pixmap, so it shows real decoding and
    // not mere requests. That function keeps a pointer to this object, which must therefore
    // outlive every picture that may still be decoded.
    FLazyPixmap picture(const QString &name, Qt::GlobalColor color = Qt::blue)
    {
        return FLazyPixmap([this, name, color] {
            ++decoded[name];
            QPixmap p(16, 16);
            p.fill(color);
            return p;
        });
    }
    // A name that was never decoded gives 0, and asking does not add it to the map.
    int count(const QString &name) const { return decoded.value(name); }
    int total() const
    {
        int n = 0;
        for (const int c : decoded)
            n += c;
        return n;
    }

    QMap<QString, int> decoded;
};

} // namespace

class TestLazyPictures : public QObject
{
    Q_OBJECT

private slots:
    void decodedOnceWhenAskedFor()
    {
        Pictures pics;
        const FLazyPixmap a = pics.picture("a");
        const FLazyPixmap copy = a;
        QVERIFY(!a.isDecoded());
        QCOMPARE(pics.total(), 0);
        // Decodes through the copy; the next checks then look at the original, which must know
        // about it.
        QCOMPARE(copy.pixmap().size(), QSize(16, 16));
        QVERIFY(a.isDecoded());
        QVERIFY(!a.isNull());
        QCOMPARE(pics.count("a"), 1); // the copies share the decoding
        // An empty picture has nothing left to decode, so it is null and counts as decoded from
        // the start.
        QVERIFY(FLazyPixmap().isNull());
        QVERIFY(FLazyPixmap().isDecoded());
        QPixmap ready(4, 4);
        ready.fill(Qt::red);
        // An equal cache key shows that a ready pixmap is handed back as it is, not redrawn or
        // converted.
        QCOMPARE(FLazyPixmap(ready).pixmap().cacheKey(), ready.cacheKey());
    }

    void iconSetDecodesTheSlotsItLooksAt()
    {
        Pictures pics;
        const FIconSet set(pics.picture("small"), pics.picture("active"), pics.picture("large"));
        QCOMPARE(pics.total(), 0);
        QVERIFY(!set.pixmap(FIconSet::Small, FIconSet::Normal, FIconSet::Off).isNull());
        QCOMPARE(pics.count("small"), 1);
        QCOMPARE(pics.count("active"), 0);
        QCOMPARE(pics.count("large"), 0);
        QVERIFY(!set.pixmap(FIconSet::Large, FIconSet::Normal, FIconSet::Off).isNull());
        QCOMPARE(pics.count("large"), 1);
        // Asking for the large picture must not decode the small one a second time.
        QCOMPARE(pics.count("small"), 1);

        // An empty slot still borrows from a filled one.
        const FIconSet largeOnly(FLazyPixmap(), pics.picture("only"), pics.picture("only large"));
        // The small slot is empty, and the request is expected to be met from the large picture.
        QVERIFY(!largeOnly.pixmap(FIconSet::Small, FIconSet::Normal, FIconSet::Off).isNull());
        QCOMPARE(pics.count("only large"), 1);
    }

    void treeDecodesWhatItShows()
    {
        // Declared before the tree and so destroyed after it, which the pictures held by the tree
        // rely on.
        Pictures pics;
        FMainTree tree;
        tree.resize(300, 400);
        tree.beginDefinition();
        tree.defineInfoWindow(1, "Info", QString(), true, FIconSet(pics.picture("info")),
                              pics.picture("info banner"));
        tree.defineFolderBegin(2, "Closed folder", QString(), true,
                               FIconSet(pics.picture("folder"), pics.picture("folder large")),
                               FIconSet(pics.picture("folder open")), pics.picture("folder banner"));
        tree.defineWindow(3, "Inside", QString(), true, FIconSet(pics.picture("inside")),
                          pics.picture("inside banner"));
        tree.defineFolderEnd();
        tree.endDefinition();
        QCOMPARE(pics.total(), 0); // nothing at definition

        // The info window is the top-level item, and what is defined after it becomes its child.
        // "Inside" sits one level deeper, between the folder's begin and end.
        auto *folder = static_cast<FMainTreeItem *>(tree.topLevelItem(0)->child(0));
        QVERIFY(folder);
        // The order matters: the root is opened and the folder closed before the tree is first
        // painted. Otherwise the inner row could be shown, and its icon decoded, too early.
        tree.topLevelItem(0)->setExpanded(true);
        folder->setExpanded(false);
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        // Painting may come some time after the window is exposed, so the first icon is waited
        // for. Only then is the count required to be exactly one.
        QTRY_VERIFY(pics.count("info") >= 1);
        QCOMPARE(pics.count("info"), 1);
        QCOMPARE(pics.count("folder"), 1);
        // Not shown yet: the row inside the closed folder, the banners and
        // the large pictures.
        QCOMPARE(pics.count("inside"), 0);
        QCOMPARE(pics.count("info banner"), 0);
        QCOMPARE(pics.count("folder large"), 0);

        auto *inside = static_cast<FMainTreeItem *>(folder->child(0));
        // Asking the item for its icon is enough to decode it, though its row is still hidden.
        QVERIFY(!inside->icon(0).isNull());
        QCOMPARE(pics.count("inside"), 1);
        QVERIFY(!inside->banner().isNull());
        QCOMPARE(pics.count("inside banner"), 1);
        // Taken a second time, the banner must come from the pixmap already decoded.
        QVERIFY(!inside->banner().isNull());
        QCOMPARE(pics.count("inside banner"), 1);
    }

    void shownIconIsTheSmallNormalOne()
    {
        FMainTree tree;
        QPixmap small(16, 16);
        small.fill(Qt::green);
        QPixmap active(16, 16);
        active.fill(Qt::red);
        // Small and large are both green and only the active picture is red, so the colour at the
        // centre tells which one was used.
        FMainTreeItem *item = tree.defineWindow(1, "x", QString(), true, FIconSet(small, active, small),
                                                QPixmap());
        QCOMPARE(item->icon(0).pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::green));
        // The hover mode's icon replaces it, and back.
        item->setHover(true);
        // setHover() is followed by setPix() in both directions, so that the icon is chosen again
        // for the new mode before it is checked.
        item->setPix();
        QCOMPARE(item->icon(0).pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));
        item->setHover(false);
        item->setPix();
        QCOMPARE(item->icon(0).pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::green));
        QVERIFY(item->banner().isNull());
    }
};

VARDO_TEST_MAIN(TestLazyPictures)

} // namespace tst_lazypictures

#include "tst_lazypictures.moc"
