// Coloured list rows, typed combo values and the language list.

#include "TestMain.h"

#include "DBCOL.h"
#include "DBTable.h"
#include "VComboBox.h"
#include "VpbColorListViewItem.h"
#include "VpbLangList.h"
#include "VpbUserValue.h"
#include "tinydb_defs.h"

#include <QItemDelegate>
#include <QTreeWidget>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_rowsandlanguages {

namespace {

// One text column. The entry with a null name closes the array, which is handed to DBTable without
// a separate count.
const DBCOL kLangCols[] = {{TinyDBString, "Language", 0}, {0, nullptr, 0}};

// Counts destroyed CountedValue objects. It is global, so a test has to reset it before counting.
int g_deleted = 0;

struct CountedValue : VpbUserValue<int>
{
    using VpbUserValue<int>::VpbUserValue;
    // Overrides a virtual destructor, so a value deleted through a pointer to its base is counted
    // too.
    ~CountedValue() override { ++g_deleted; }
};

// Gives the style option a cell would be painted with, so that colours and fonts can be compared
// without painting. It works for top-level items only, since the row comes from
// indexOfTopLevelItem.
QStyleOptionViewItem optionOf(QTreeWidget &view, QTreeWidgetItem *item, int column, bool selected)
{
    auto *delegate = qobject_cast<QStyledItemDelegate *>(view.itemDelegate());
    QStyleOptionViewItem option;
    option.initFrom(&view);
    // Set before the delegate fills the option, so that the delegate sees the selection when it
    // chooses the colours.
    if (selected)
        option.state |= QStyle::State_Selected;
    const QModelIndex index = view.model()->index(view.indexOfTopLevelItem(item), column);
    // Without the colouring delegate the cast gives null, and the option then keeps the view's own
    // highlight colour.
    if (auto *own = qobject_cast<VpbColorRowDelegate *>(delegate))
        own->initStyleOption(&option, index);
    else
        option.palette.setBrush(QPalette::HighlightedText, view.palette().highlightedText());
    return option;
}

} // namespace

class TestRowsAndLanguages : public QObject
{
    Q_OBJECT

private slots:
    // The fourth column gets no text from the constructor. The item only points to its DBRow:
    // deleting the item leaves the row in the table, where it can still be written and read.
    void threeTextsFillColumnsZeroToTwo()
    {
        QTreeWidget view;
        view.setColumnCount(4);
        DBTable table(nullptr, QStringLiteral("Lang"), kLangCols);
        DBRow *row = table.append();
        auto *item = new VpbColorListViewItem(&view, row, "a", "b", "c");
        QCOMPARE(item->text(0), QStringLiteral("a"));
        QCOMPARE(item->text(1), QStringLiteral("b"));
        QCOMPARE(item->text(2), QStringLiteral("c"));
        QCOMPARE(item->text(3), QString());
        QCOMPARE(item->m_row, row);
        QVERIFY(!item->hasColor());
        QVERIFY(!item->color().isValid());
        delete item;
        QCOMPARE(table.rows().size(), size_t(1)); // the server row stays
        row->set("Language", QStringLiteral("en"));
        QCOMPARE(row->text("Language"), QStringLiteral("en"));
    }

    void colourHoldsWhenSelectedAndBoldStaysOnItsRow_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::newRow("unselected") << false;
        QTest::newRow("selected") << true;
    }

    // The delegate belongs to the whole view and so draws both rows. The coloured row must keep
    // red even when selected, where the highlight colour would normally win, and the plain row
    // must show neither its colour nor its bold font.
    void colourHoldsWhenSelectedAndBoldStaysOnItsRow()
    {
        QFETCH(bool, selected);
        QTreeWidget view;
        view.setColumnCount(2);
        const QColor red(200, 10, 10);
        auto *coloured = new VpbColorListViewItem(&view, nullptr, red, "x", "y", "z", true);
        // Passing the coloured item as predecessor places this one right after it, at top level
        // index 1.
        auto *plain = new VpbColorListViewItem(&view, coloured, nullptr, false);
        plain->setText(0, "plain");
        QVERIFY(qobject_cast<VpbColorRowDelegate *>(view.itemDelegate()));
        QCOMPARE(view.topLevelItem(1), plain);

        // Colour and weight apply to the whole row, so both columns are checked.
        for (int column = 0; column < 2; ++column) {
            const QStyleOptionViewItem o = optionOf(view, coloured, column, selected);
            QCOMPARE(o.palette.color(QPalette::Text), red);
            QCOMPARE(o.palette.color(QPalette::HighlightedText), red);
            QCOMPARE(o.font.weight(), QFont::Bold);
        }
        const QStyleOptionViewItem p = optionOf(view, plain, 0, selected);
        // Compared with the view's own font and palette, not with fixed values, so the result does
        // not depend on the platform style.
        QCOMPARE(p.font.weight(), view.font().weight());
        QCOMPARE(p.palette.color(QPalette::HighlightedText), view.palette().color(QPalette::HighlightedText));
    }

    void ownDelegateIsKept()
    {
        QTreeWidget view;
        // QItemDelegate is not a QStyledItemDelegate, so it differs from what a QTreeWidget starts
        // with. A delegate set by the caller must survive the creation of a coloured item.
        auto *own = new QItemDelegate(&view);
        view.setItemDelegate(own);
        new VpbColorListViewItem(&view, nullptr, QColor(Qt::blue));
        QCOMPARE(view.itemDelegate(), own);
    }

    // Covers the parents an item can be given, a view or another item, each with and without a
    // predecessor, and with or without a colour. The second item follows child under top, and
    // after follows top in the view.
    void constructorFamily()
    {
        QTreeWidget view;
        auto *top = new VpbColorListViewItem(&view, nullptr, false);
        auto *child = new VpbColorListViewItem(top, nullptr, QColor(Qt::green), true);
        auto *second = new VpbColorListViewItem(top, child, nullptr, false);
        auto *after = new VpbColorListViewItem(&view, top, nullptr, QColor(Qt::blue));
        QCOMPARE(top->childCount(), 2);
        QCOMPARE(top->child(1), second);
        QCOMPARE(view.topLevelItem(1), after);
        QVERIFY(child->hasColor() && child->isBold());
        QVERIFY(!second->hasColor() && !second->isBold());
    }

    // The combo takes over the values passed to insertItem: three are created here without being
    // kept, and clear() must delete all three.
    void clearingTheComboDeletesItsValues()
    {
        g_deleted = 0;
        VComboBox box;
        for (int i = 0; i < 3; ++i)
            box.insertItem(QString::number(i), new CountedValue(i));
        const auto *value = dynamic_cast<const VpbUserValue<int> *>(box.getValue(1));
        QVERIFY(value);
        QCOMPARE(value->m_value, 1);
        box.clear();
        QCOMPARE(g_deleted, 3);
    }

    // Codes are shown by name in alphabetical order, and codes missing from the fixed table are
    // dropped. The current language is chosen in three steps: the wanted code if offered, else
    // English, else the first entry. With "ru" and "de" offered and "fr" wanted, neither of the
    // first two applies, so German, first by name, is chosen.
    void languageList_data()
    {
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("currentCode");
        QTest::newRow("sorted by name") << QStringList{"de", "en", "cs"} << "de"
                                        << QStringList{"Czech", "English", "German"} << "de";
        QTest::newRow("not offered: English") << QStringList{"de", "en", "cs"} << "fr"
                                              << QStringList{"Czech", "English", "German"} << "en";
        QTest::newRow("unknown code") << QStringList{"zh"} << "zh" << QStringList{} << "";
        QTest::newRow("empty table") << QStringList{} << "en" << QStringList{} << "";
        QTest::newRow("neither current nor English: first")
            << QStringList{"ru", "de"} << "fr" << QStringList{"German", "Russian"} << "de";
        QTest::newRow("unknown code among known")
            << QStringList{"zh", "sv", "en"} << "sv" << QStringList{"English", "Swedish"} << "sv";
    }

    void languageList()
    {
        QFETCH(QStringList, offered);
        QFETCH(QString, current);
        QFETCH(QStringList, names);
        QFETCH(QString, currentCode);
        DBTable table(nullptr, QStringLiteral("GetReportLanguages()"), kLangCols);
        for (const QString &code : offered)
            table.append()->set("Language", code);
        VComboBox box;
        // Must be gone afterwards: fillCombo replaces what the combo held, and "stale" is in none
        // of the expected lists.
        box.insertItem(QStringLiteral("stale"), new VpbUserValue<QString>(QStringLiteral("xx")));
        {
            // The list is destroyed before the checks, so the combo's entries must not depend on
            // it.
            VpbLangList list(&table);
            list.fillCombo(&box, current);
        }
        QStringList shown;
        for (int i = 0; i < box.count(); ++i) {
            shown << box.itemText(i);
            const auto *v = dynamic_cast<const VpbUserValue<QString> *>(box.getValue(i));
            QVERIFY(v);
            QCOMPARE(VpbLangList::langs(0)->code, QStringLiteral("en"));
            bool known = false;
            // Stops one short of LANG_COUNT, so that the closing empty entry is not taken for a
            // language. Code and name have to match within the same entry.
            for (unsigned int e = 0; e + 1 < VpbLangList::LANG_COUNT; ++e)
                known |= VpbLangList::langs(e)->code == v->m_value && VpbLangList::langs(e)->name == shown.last();
            QVERIFY2(known, qPrintable(shown.last()));
        }
        QCOMPARE(shown, names);
        QCOMPARE(VpbLangList::currentCode(&box), currentCode);
        // No entry is selected exactly when nothing was listed; the expected code is then empty.
        QCOMPARE(box.currentIndex() < 0, names.isEmpty());
        // The list owned nothing: the table is intact after it went away.
        QCOMPARE(VpbLangList::langs(2)->name, QStringLiteral("Czech"));
    }

    // Entry 14 is the last language, 15 is an empty entry, and from 16 there is no entry at all:
    // langs() gives null, so a caller has to check an index it did not get from the table.
    void fixedTable()
    {
        QCOMPARE(VpbLangList::langs(14)->code, QStringLiteral("ru"));
        QVERIFY(VpbLangList::langs(15)->code.isEmpty());
        QVERIFY(VpbLangList::langs(15)->name.isEmpty());
        QVERIFY(!VpbLangList::langs(16));
        QCOMPARE(VpbLangList::langs(VpbLangList::DEF_LANG_INDEX)->name, QStringLiteral("English"));
    }

    // Repeated codes are not merged: each row of the table gives an entry, and the two compare
    // equal.
    void twiceOfferedCodeIsListedTwice()
    {
        DBTable table(nullptr, QStringLiteral("GetReportLanguages()"), kLangCols);
        for (const char *code : {"de", "de"})
            table.append()->set("Language", QString::fromLatin1(code));
        VpbLangList list(&table);
        QCOMPARE(list.count(), 2);
        QCOMPARE(list.at(0), list.at(1));
    }
};

VARDO_TEST_MAIN(TestRowsAndLanguages)
} // namespace tst_rowsandlanguages
#include "tst_rowsandlanguages.moc"
