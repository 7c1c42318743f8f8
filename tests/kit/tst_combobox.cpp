/*
 * Checks three things: who owns the values attached to a VComboBox's items, the free combo
 * helpers, and the colour swatches of CColorItem. In the ownership tests, Tracked values write
 * their id into a list owned by the test when they are deleted, so the list shows which values
 * went, how often and in what order. Values belong to texts, not to single items: items with equal
 * text share one, and the combo must delete it exactly once whichever way it goes. The helper
 * tests run mainly on a plain QComboBox and compare its texts, current index or width. The swatch
 * tests paint into an image and read single pixels.
 */
#include "TestMain.h"

#include "CColorItem.h"
#include "DBCOL.h"
#include "DBTable.h"
#include "VComboBox.h"
#include "VComboHelpers.h"
#include "tinydb_defs.h"

#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QPixmap>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_combobox {

namespace {

// A value that records its deletion.
class Tracked : public VComboBox::UserValue
{
public:
    // The list is borrowed, not owned. It has to outlive the value, because the destructor still
    // writes to it; that is why the tests declare the list before the combo, so that the combo is
    // destroyed first.
    Tracked(int id, QList<int> *deleted) : m_id(id), m_deleted(deleted) {}
    ~Tracked() override { m_deleted->append(m_id); }
    int id() const { return m_id; }

private:
    int m_id;
    QList<int> *m_deleted;
};

// Gives -1 for a null pointer as well as for a value of another type, since dynamic_cast yields
// null in both cases. The tests use ids from 1 upwards, so -1 cannot be mistaken for a real value.
int idOf(const VComboBox::UserValue *value)
{
    const auto *t = dynamic_cast<const Tracked *>(value);
    return t ? t->id() : -1;
}

// Takes the base class, so it reads plain combos and VComboBox alike.
QStringList items(const QComboBox &box)
{
    QStringList texts;
    for (int i = 0; i < box.count(); ++i)
        texts << box.itemText(i);
    return texts;
}

// The entry with the null name closes the list; DBTable is handed the array without a count.
const DBCOL nameCols[] = {{TinyDBString, "Name", 1}, {TinyDBString, "Description", 0}, {0, nullptr, 0}};

} // namespace

// Each test builds its own combo and its own deletion list, so the tests do not depend on the
// order they run in.
class TestComboBox : public QObject
{
    Q_OBJECT

private slots:
    void sharedTextSharesValue();
    void removeSharedDeletesOnce();
    void renameOntoExistingText();
    void renameMovesValue();
    void setValue();
    void currentValueOfTypedText();
    void baseClassRemovalDeletesValues_data();
    void baseClassRemovalDeletesValues();
    void destructorDeletesValues();
    void typedValue();
    void setText_data();
    void setText();
    void hasText();
    void width();
    void fillFromList_data();
    void fillFromList();
    void uniqueTexts_data();
    void uniqueTexts();
    void fillFromTable();
    void fillClearsValuesOfVComboBox();
    void colourSwatches_data();
    void colourSwatches();
    void colourSwatchesInACombo();
};

void TestComboBox::sharedTextSharesValue()
{
    QList<int> deleted;
    VComboBox box;
    box.insertItem(QStringLiteral("a"), new Tracked(1, &deleted));
    // A second value for a text that already has one replaces it: value 1 is deleted at once, and
    // both items then give value 2.
    box.insertItem(QStringLiteral("a"), new Tracked(2, &deleted));
    QCOMPARE(deleted, QList<int>{1});
    QCOMPARE(idOf(box.getValue(0)), 2);
    QCOMPARE(idOf(box.getValue(1)), 2);
    // Inserting the same value again for its text keeps it.
    box.insertItem(QStringLiteral("a"), box.getValue(0), 0);
    // The pointer handed in was the one already stored. Deleting the old value before storing the
    // new one would leave all three items with a dangling pointer, so equal pointers must be left
    // alone.
    QCOMPARE(deleted, QList<int>{1});
    QCOMPARE(box.count(), 3);
}

void TestComboBox::removeSharedDeletesOnce()
{
    QList<int> deleted;
    VComboBox box;
    box.insertItem(QStringLiteral("a"), new Tracked(1, &deleted));
    box.insertItem(QStringLiteral("b"), new Tracked(2, &deleted));
    box.insertItem(QStringLiteral("a"), new Tracked(3, &deleted));
    // Removing one of two items with the text "a" takes the shared value with it, although the
    // other "a" stays in the list. Value 1 went earlier, when value 3 replaced it, hence 1, 3. The
    // remaining "a" then has no value, while "b", still at index 1, keeps its own.
    box.removeItem(2);
    QCOMPARE(deleted, (QList<int>{1, 3}));
    QCOMPARE(box.getValue(0), nullptr);
    QCOMPARE(idOf(box.getValue(1)), 2);
    // This "a" lost its value with its twin, so the deletion list must not grow; a second 3 here
    // would mean a double delete.
    box.removeItem(0);
    QCOMPARE(deleted, (QList<int>{1, 3}));
    box.clear();
    QCOMPARE(deleted, (QList<int>{1, 3, 2}));
    QCOMPARE(box.valueCount(), 0);
}

void TestComboBox::renameOntoExistingText()
{
    QList<int> deleted;
    VComboBox box;
    box.insertItem(QStringLiteral("a"), new Tracked(1, &deleted));
    box.insertItem(QStringLiteral("b"), new Tracked(2, &deleted));
    // The item takes its value along to the new text, where it replaces the one already there.
    // Value 2 is deleted, both items now read "b" and share value 1, and nothing is left under
    // "a".
    box.changeItem(QStringLiteral("b"), 0);
    QCOMPARE(items(box), (QStringList{"b", "b"}));
    QCOMPARE(deleted, QList<int>{2});
    QCOMPARE(idOf(box.getValue(0)), 1);
    QCOMPARE(idOf(box.getValue(1)), 1);
    QCOMPARE(box.getValue(QStringLiteral("a")), nullptr);
}

void TestComboBox::renameMovesValue()
{
    QList<int> deleted;
    VComboBox box;
    box.insertItem(QStringLiteral("old"), new Tracked(1, &deleted));
    QPixmap pixmap(8, 8);
    pixmap.fill(Qt::blue);
    // This overload sets picture and text together; the value has to move to the new text just as
    // in a rename without a picture.
    box.changeItem(pixmap, QStringLiteral("new"), 0);
    QCOMPARE(box.itemText(0), QStringLiteral("new"));
    QVERIFY(!box.itemIcon(0).isNull());
    QCOMPARE(idOf(box.getValue(QStringLiteral("new"))), 1);
    QCOMPARE(box.getValue(QStringLiteral("old")), nullptr);
    // Renaming an item without a value leaves no value behind.
    box.insertItem(QStringLiteral("plain"));
    box.changeItem(QStringLiteral("renamed"), 1);
    QCOMPARE(box.getValue(1), nullptr);
    // Checked while the combo is alive, since its destructor will delete value 1. Up to here a
    // rename must only move values.
    QVERIFY(deleted.isEmpty());
}

void TestComboBox::setValue()
{
    QList<int> deleted;
    VComboBox box;
    box.insertItem(QStringLiteral("a"), new Tracked(1, &deleted));
    box.setValue(QStringLiteral("a"), new Tracked(2, &deleted));
    QCOMPARE(deleted, QList<int>{1});
    QCOMPARE(idOf(box.getValue(QStringLiteral("a"))), 2);
    // Setting the stored value again must not delete it, the same rule as for inserting it again.
    box.setValue(0, box.getValue(0));
    QCOMPARE(deleted, QList<int>{1});
    // A text without an entry keeps nothing; the handed-over value goes.
    box.setValue(QStringLiteral("none"), new Tracked(3, &deleted));
    QCOMPARE(deleted, (QList<int>{1, 3}));
    QCOMPARE(box.getValue(QStringLiteral("none")), nullptr);
    // An index out of range is treated like an unknown text: the combo has taken ownership, so it
    // deletes the value instead of leaking it. Reading at 7 or -1 gives null.
    box.setValue(7, new Tracked(4, &deleted));
    QCOMPARE(deleted, (QList<int>{1, 3, 4}));
    QCOMPARE(box.getValue(7), nullptr);
    QCOMPARE(box.getValue(-1), nullptr);
}

void TestComboBox::currentValueOfTypedText()
{
    QList<int> deleted;
    VComboBox box(true);
    QVERIFY(box.isEditable());
    box.insertItem(QStringLiteral("a"), new Tracked(1, &deleted));
    QCOMPARE(idOf(box.currentValue()), 1);
    // Typing changes the edit line but not the current index, which still points at "a". The
    // current value therefore has to follow the visible text, and "typed" has no value.
    box.lineEdit()->setText(QStringLiteral("typed"));
    QCOMPARE(box.currentValue(), nullptr);
    VComboBox readOnly;
    QVERIFY(!readOnly.isEditable());
    // A combo without items has no current item, and null is the answer.
    QCOMPARE(readOnly.currentValue(), nullptr);
}

void TestComboBox::baseClassRemovalDeletesValues_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("removeItem") << "removeItem";
    QTest::newRow("clear") << "clear";
    QTest::newRow("model removeRows") << "removeRows";
}

void TestComboBox::baseClassRemovalDeletesValues()
{
    QFETCH(QString, how);
    QList<int> deleted;
    VComboBox box;
    box.insertItem(QStringLiteral("a"), new Tracked(1, &deleted));
    box.insertItem(QStringLiteral("b"), new Tracked(2, &deleted));
    box.insertItem(QStringLiteral("c"), new Tracked(3, &deleted));
    // QComboBox's removeItem() and clear() are not virtual, so calls through this pointer run the
    // base code even where VComboBox has functions of the same name. The values must be deleted
    // all the same, as they must when rows are removed directly from the model.
    QComboBox *base = &box;
    if (how == QLatin1String("removeItem")) {
        base->removeItem(1);
        QCOMPARE(deleted, QList<int>{2});
        // "c" has moved up from index 2 to 1 and must still find its value.
        QCOMPARE(idOf(box.getValue(1)), 3);
    } else if (how == QLatin1String("clear")) {
        base->clear();
        // The order in which several values are deleted at once is not part of the rule, so the
        // list is sorted before comparing.
        std::sort(deleted.begin(), deleted.end());
        QCOMPARE(deleted, (QList<int>{1, 2, 3}));
        QCOMPARE(box.valueCount(), 0);
    } else {
        // Removes rows 0 and 1, "a" and "b"; "c" becomes row 0 and keeps value 3.
        base->model()->removeRows(0, 2);
        std::sort(deleted.begin(), deleted.end());
        QCOMPARE(deleted, (QList<int>{1, 2}));
        QCOMPARE(idOf(box.getValue(0)), 3);
    }
}

void TestComboBox::destructorDeletesValues()
{
    QList<int> deleted;
    {
        // The inner block ends the combo's life while the deletion list is still there to be read.
        VComboBox box;
        box.insertItem(QStringLiteral("a"), new Tracked(1, &deleted));
        box.insertItem(QStringLiteral("b"), new Tracked(2, &deleted));
        // An entry whose item was renamed behind the combo's back.
        static_cast<QComboBox &>(box).setItemText(1, QStringLiteral("x"));
        // An item inserted with a null value is an item without a value; the destructor has
        // nothing to delete for it.
        box.insertItem(QStringLiteral("c"), nullptr);
    }
    std::sort(deleted.begin(), deleted.end());
    // Value 2 is among them although no item reads "b" any more, so the destructor must go through
    // the stored values and not through the item texts.
    QCOMPARE(deleted, (QList<int>{1, 2}));
}

void TestComboBox::typedValue()
{
    VComboBox box;
    box.insertItem(QStringLiteral("SMTP"), new VComboBoxValue<int>(25));
    box.insertItem(QStringLiteral("Name"), new VComboBoxValue<QString>(QStringLiteral("n")));
    const auto *port = dynamic_cast<const VComboBoxValue<int> *>(box.getValue(QStringLiteral("SMTP")));
    QVERIFY(port);
    QCOMPARE(port->value(), 25);
    // VComboBoxValue<int> and VComboBoxValue<QString> are different classes, so asking for the
    // wrong type gives null and not a misread value.
    QVERIFY(!dynamic_cast<const VComboBoxValue<int> *>(box.getValue(1)));
}

void TestComboBox::setText_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("skipFirst");
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("found");
    const QStringList withEmpty{"", "a", "b", "a"};
    QTest::newRow("empty first item") << withEmpty << "" << false << 0 << true;
    // Without the first item no empty text is left, so the search fails, and a failed search
    // leaves item 0 current.
    QTest::newRow("empty, skip first") << withEmpty << "" << true << 0 << false;
    QTest::newRow("first match") << withEmpty << "a" << false << 1 << true;
    QTest::newRow("case sensitive") << withEmpty << "A" << false << 0 << false;
    // With the first item skipped, the search for "x" passes index 0 and stops at 2.
    QTest::newRow("skip first finds later") << QStringList{"x", "y", "x"} << "x" << true << 2 << true;
    QTest::newRow("null equals empty") << withEmpty << QString() << false << 0 << true;
    // With no items there is nothing to fall back on, and the index stays -1.
    QTest::newRow("empty combo") << QStringList() << "a" << false << -1 << false;
}

void TestComboBox::setText()
{
    QFETCH(QStringList, texts);
    QFETCH(QString, text);
    QFETCH(bool, skipFirst);
    QFETCH(int, current);
    QFETCH(bool, found);
    QComboBox box;
    box.addItems(texts);
    // Starts on the last item, index 3 for the four-item rows, so that an expected 0 or 1 proves
    // the helper really moved the selection. For the empty combo this is -1.
    box.setCurrentIndex(box.count() - 1);
    QCOMPARE(gComboSetText(&box, text, skipFirst), found);
    QCOMPARE(box.currentIndex(), current);
}

void TestComboBox::hasText()
{
    QComboBox box;
    box.addItems({"a", "b", "c"});
    QVERIFY(gComboHasText(&box, QStringLiteral("b")));
    // The third argument is the index the search starts from: from 1 it still meets "b", from 2
    // only "c" is left.
    QVERIFY(gComboHasText(&box, QStringLiteral("b"), 1));
    QVERIFY(!gComboHasText(&box, QStringLiteral("b"), 2));
    QVERIFY(!gComboHasText(&box, QStringLiteral("B")));
    // A null text counts as empty, and none of the three items is empty.
    QVERIFY(!gComboHasText(&box, QString()));
}

void TestComboBox::width()
{
    QComboBox box;
    // Three cases: no items at all give 29, items with neither text nor picture give 0, and
    // otherwise the result is the widest item plus 30.
    QCOMPARE(gComboWidth(&box), 29);
    box.addItem(QString());
    QCOMPARE(gComboWidth(&box), 0);
    // The expected widths are measured with the combo's own font, so the test holds whatever font
    // the platform supplies.
    const QFontMetrics fm(box.font());
    box.addItem(QStringLiteral("short"));
    box.addItem(QStringLiteral("the widest item"));
    const int widest = fm.horizontalAdvance(QStringLiteral("the widest item"));
    QCOMPARE(gComboWidth(&box), widest + 30);
    QPixmap pixmap(box.iconSize());
    pixmap.fill(Qt::red);
    box.addItem(QIcon(pixmap), QStringLiteral("the widest item"));
    // The texts are equally wide, so the item with the picture wins by exactly the picture's
    // width.
    QCOMPARE(gComboWidth(&box), widest + box.iconSize().width() + 30);
    // The picture's own width counts, not the size the combo shows it in.
    QPixmap wide(box.iconSize().width() * 3, 4);
    wide.fill(Qt::blue);
    box.addItem(QIcon(wide), QStringLiteral("the widest item"));
    QCOMPARE(gComboWidth(&box), widest + wide.width() + 30);
    // Twice as high as the icon size, so the combo would show it scaled down and narrower than 3
    // pixels; the full 3 must still be counted.
    QPixmap narrow(3, box.iconSize().height() * 2);
    narrow.fill(Qt::green);
    QComboBox tall;
    tall.addItem(QIcon(narrow), QStringLiteral("short"));
    QCOMPARE(gComboWidth(&tall), fm.horizontalAdvance(QStringLiteral("short")) + 3 + 30);
}

void TestComboBox::fillFromList_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<bool>("withExtra");
    QTest::addColumn<QString>("extra");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("sorted") << QStringList{"pear", "apple", "fig"} << false << "" << QStringList{"apple", "fig", "pear"};
    // Texts that differ only in case are merged: four rows become two items.
    QTest::newRow("duplicates ignoring case") << QStringList{"Mail", "news", "mail", "MAIL"} << false << ""
                                             << QStringList{"Mail", "news"};
    QTest::newRow("extra first") << QStringList{"b", "a"} << true << "(none)" << QStringList{"(none)", "a", "b"};
    // The extra entry is put in front without being compared with the rows, so an equal row stays
    // as a second item.
    QTest::newRow("extra also among rows") << QStringList{"b", "(none)", "a"} << true << "(none)"
                                           << QStringList{"(none)", "(none)", "a", "b"};
    QTest::newRow("empty list with extra") << QStringList() << true << "" << QStringList{""};
}

void TestComboBox::fillFromList()
{
    QFETCH(QStringList, list);
    QFETCH(bool, withExtra);
    QFETCH(QString, extra);
    QFETCH(QStringList, expected);
    QComboBox box;
    // Must be gone afterwards: filling replaces the old items and does not add to them.
    box.addItem(QStringLiteral("old item"));
    gComboFill(&box, list, withExtra, extra);
    QStringList got = items(box);
    if (!withExtra) {
        // The order of texts equal ignoring case follows the locale; compare
        // ignoring case where they differ only so.
        QCOMPARE(got.size(), expected.size());
        for (int i = 0; i < got.size(); ++i)
            QCOMPARE(got.at(i).toLower(), expected.at(i).toLower());
    } else {
        // The rows with an extra entry hold no texts that differ only in case, so their order is
        // fixed and can be compared exactly.
        QCOMPARE(got, expected);
    }
}

void TestComboBox::uniqueTexts_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<bool>("withExtra");
    QTest::addColumn<QString>("extra");
    QTest::addColumn<QStringList>("expected");
    // An empty current text adds no entry.
    QTest::newRow("rows only") << "" << false << "" << QStringList{"alpha", "beta", "gamma"};
    QTest::newRow("current added") << "delta" << false << "" << QStringList{"alpha", "beta", "delta", "gamma"};
    QTest::newRow("current already there") << "beta" << false << "" << QStringList{"alpha", "beta", "gamma"};
    QTest::newRow("extra first") << "" << true << "<all>" << QStringList{"<all>", "alpha", "beta", "gamma"};
    // The current text is already covered by the extra entry when they differ only in case, so it
    // is not listed again.
    QTest::newRow("current equals extra ignoring case") << "<ALL>" << true << "<all>"
                                                        << QStringList{"<all>", "alpha", "beta", "gamma"};
    // A current text found neither in the rows nor in the extra entry is sorted in among the rows:
    // "delta" lands between "beta" and "gamma".
    QTest::newRow("current differs from extra") << "delta" << true << "<all>"
                                                << QStringList{"<all>", "alpha", "beta", "delta", "gamma"};
}

void TestComboBox::uniqueTexts()
{
    QFETCH(QString, current);
    QFETCH(bool, withExtra);
    QFETCH(QString, extra);
    QFETCH(QStringList, expected);
    DBTable table(nullptr, QStringLiteral("T"), nameCols);
    // "alpha" comes twice and the names are unsorted, so both merging and sorting are needed to
    // get the expected list.
    for (const char *name : {"gamma", "alpha", "beta", "alpha"}) {
        DBRow *row = table.append();
        row->set("Name", QString::fromLatin1(name));
    }
    QCOMPARE(gUniqueTexts(&table, QStringLiteral("Name"), current, withExtra, extra), expected);
    QComboBox box;
    // Filling a combo from the table has to give the same texts as the list function above.
    gComboFill(&box, &table, QStringLiteral("Name"), current, withExtra, extra);
    QCOMPARE(items(box), expected);
}

void TestComboBox::fillFromTable()
{
    DBTable table(nullptr, QStringLiteral("T"), nameCols);
    for (const char *name : {"b", "a", "b"}) {
        DBRow *row = table.append();
        row->set("Name", QString::fromLatin1(name));
    }
    QComboBox box;
    // The two "b" rows are merged, but the extra "a" stays beside the row "a".
    gComboFill(&box, &table, QStringLiteral("Name"), true, QStringLiteral("a"));
    QCOMPARE(items(box), (QStringList{"a", "a", "b"}));
    // A column the table does not have leaves a single empty item, and the items of the earlier
    // fill are gone.
    gComboFill(&box, &table, QStringLiteral("Unknown"), false, QString());
    QCOMPARE(items(box), QStringList{""});
}

void TestComboBox::fillClearsValuesOfVComboBox()
{
    QList<int> deleted;
    VComboBox box;
    box.insertItem(QStringLiteral("a"), new Tracked(1, &deleted));
    box.insertItem(QStringLiteral("b"), new Tracked(2, &deleted));
    // The helper only receives a combo to fill, yet the old values must be deleted. The new "a"
    // has the same text as an old item and still must not inherit its value.
    gComboFill(&box, QStringList{"a", "c"}, false, QString());
    std::sort(deleted.begin(), deleted.end());
    QCOMPARE(deleted, (QList<int>{1, 2}));
    QCOMPARE(box.getValue(QStringLiteral("a")), nullptr);
    QCOMPARE(items(box), (QStringList{"a", "c"}));
}

// A colour swatch: the bar inset by 5 pixels; in the open list the
// highlight around a selected bar and a frame around the current one; the
// closed combo's picture is the bar alone.
void TestComboBox::colourSwatches_data()
{
    QTest::addColumn<bool>("inList");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("current");
    // Selected and current are both true here on purpose: outside the list neither may have an
    // effect.
    QTest::newRow("closed combo") << false << true << true;
    QTest::newRow("list, plain") << true << false << false;
    QTest::newRow("list, selected") << true << true << false;
    QTest::newRow("list, selected and current") << true << true << true;
}

void TestComboBox::colourSwatches()
{
    QFETCH(bool, inList);
    QFETCH(bool, selected);
    QFETCH(bool, current);
    const QColor bar(204, 255, 255);
    const CColorItem item(bar, 80, 16);
    QCOMPARE(item.width(), 80);
    QCOMPARE(item.height(), 16);
    QPalette palette;
    palette.setColor(QPalette::Highlight, QColor(10, 20, 200));
    QImage image(80, 16, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The painter has its own block so that painting has ended before the pixels are read.
        QPainter painter(&image);
        item.paint(&painter, image.rect(), inList, selected, current, palette, nullptr);
    }
    // The bar is 70 by 6 pixels.
    for (const QPoint &p : {QPoint(5, 5), QPoint(74, 5), QPoint(5, 10), QPoint(74, 10), QPoint(40, 8)})
        QCOMPARE(image.pixelColor(p), bar);
    // One pixel outside the bar on each side. In an 80 by 16 image, an inset of 5 leaves columns 5
    // to 74 and rows 5 to 10.
    for (const QPoint &p : {QPoint(4, 8), QPoint(75, 8), QPoint(40, 4), QPoint(40, 11)})
        QVERIFY(image.pixelColor(p) != bar);
    // Row 2 lies between the image's edge and the bar, so it shows the highlight if there is one
    // and the white fill if not.
    const QColor around = image.pixelColor(40, 2);
    QCOMPARE(around, inList && selected ? QColor(10, 20, 200) : QColor(Qt::white));
    // Only the current item in the list gets the focus frame at its edge.
    if (!(inList && current))
        QCOMPARE(image.pixelColor(0, 0), around);
    // The closed combo shows the picture: the bar on nothing.
    const QImage picture = item.pixmap().toImage();
    QCOMPARE(picture.size(), QSize(80, 16));
    QCOMPARE(picture.pixelColor(40, 8), bar);
    // Above the bar the picture is fully transparent, so the combo's own background shows through.
    QCOMPARE(picture.pixelColor(40, 2).alpha(), 0);
}

void TestComboBox::colourSwatchesInACombo()
{
    QComboBox box;
    // append() returns the index of the new item, hence 0 and then 1.
    QCOMPARE(CColorItem::append(&box, CColorItem(QColor(255, 255, 204), 80, 16)), 0);
    QCOMPARE(CColorItem::append(&box, CColorItem(QColor(1, 2, 3), 80, 16)), 1);
    QCOMPARE(box.count(), 2);
    QCOMPARE(CColorItem::colorAt(&box, 1), QColor(1, 2, 3));
    // An index past the end gives an invalid colour, which callers can tell from a real one with
    // isValid().
    QVERIFY(!CColorItem::colorAt(&box, 5).isValid());
    QCOMPARE(box.itemText(1), QString());
    QCOMPARE(box.iconSize(), QSize(80, 16));
    // Nothing here sets a delegate or an icon size, so append() has to do both for the swatches to
    // show in full size.
    QVERIFY(dynamic_cast<CColorItem::Delegate *>(box.itemDelegate()));
    QStyleOptionViewItem option;
    QCOMPARE(box.itemDelegate()->sizeHint(option, box.model()->index(1, 0)), QSize(80, 16));
    // The list's painter draws the swatch.
    QImage image(80, 16, QImage::Format_ARGB32);
    image.fill(Qt::white);
    option.rect = image.rect();
    // The selected state is what makes the delegate draw the highlight checked at row 2 below.
    // Item 1 is drawn while item 0, the first one added, is the combo's current item.
    option.state = QStyle::State_Selected | QStyle::State_Enabled;
    option.palette.setColor(QPalette::Highlight, QColor(10, 20, 200));
    {
        QPainter painter(&image);
        box.itemDelegate()->paint(&painter, option, box.model()->index(1, 0));
    }
    QCOMPARE(image.pixelColor(40, 8), QColor(1, 2, 3));
    QCOMPARE(image.pixelColor(40, 2), QColor(10, 20, 200));
}

VARDO_TEST_MAIN(TestComboBox)
} // namespace tst_combobox
#include "tst_combobox.moc"
