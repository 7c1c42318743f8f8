// Combo fillers, the switch-off family, validators, columns and comparison.

#include "TestMain.h"

#include "DBCOL.h"
#include "DBTable.h"
#include "UtNumValidator.h"
#include "VComboBox.h"
#include "VSpinBox.h"
#include "VpbUserValue.h"
#include "VpbUtCombo.h"
#include "tinydb_defs.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_combohelpers {

namespace {

// An entry whose name is null closes each column table, so new columns go in before it. The names
// have to match those passed to set() in the tests below.
const DBCOL kDomainCols[] = {{TinyDBString, "Domain", 0}, {TinyDBInt, "Type", 0}, {0, nullptr, 0}};
const DBCOL kAuthCols[] = {{TinyDBInt, "ID", 0}, {TinyDBString, "Name", 0}, {0, nullptr, 0}};
const DBCOL kGroupCols[] = {{TinyDBString, "Name", 0}, {0, nullptr, 0}};

// Copies the entries out in display order, so that a test can compare the whole content of a box
// in one step and a failure shows which text differs.
QStringList itemsOf(const QComboBox &box)
{
    QStringList texts;
    for (int i = 0; i < box.count(); ++i)
        texts << box.itemText(i);
    return texts;
}

// QPixmap has no equality operator, so both pictures are turned into images and compared by
// content. An icon never enlarges its picture, so a smaller one, such as the 8 by 8 test picture
// used further down, comes back with its own size and counts as different.
bool hasDenyPicture(const QComboBox &box, int index)
{
    return box.itemIcon(index).pixmap(16).toImage() == vpbUtNotExistPixmap().toImage();
}

} // namespace

// Each test builds its own tables and widgets on the stack, so no test depends on the order of the
// others. A slot named like a test plus _data supplies its rows, and Qt Test runs the test once
// per row. As the class uses Q_OBJECT inside a .cpp file, the moc output has to be included at the
// end of the file.
class TestComboHelpers : public QObject
{
    Q_OBJECT

private slots:
    // The picture has to load before a comparison with it means anything: two null pictures would
    // give equal images, and hasDenyPicture would then report a match for an entry without icon.
    void denyPictureIsThere() { QVERIFY(!vpbUtNotExistPixmap().isNull()); }

    void domains_data()
    {
        QTest::addColumn<bool>("aliases");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("currentIndex");
        // The row of type 0 comes first although it is stored third, and the rows of type 1 follow
        // in alphabetical order. A.com has type 2 and is left out, which gives three entries with
        // b.com at index 2.
        QTest::newRow("without aliases") << false << "b.com" << QStringList{"main.com", "a.com", "b.com"} << 2;
        // With aliases, A.com and a.com differ only in case and share one entry, so four rows
        // still give three items. The current text zzz matches none of them and the selection
        // falls back to index 0.
        QTest::newRow("aliases merge ignoring case") << true << "zzz" << QStringList{"main.com", "A.com", "b.com"} << 0;
    }

    void domains()
    {
        QFETCH(bool, aliases);
        QFETCH(QString, current);
        QFETCH(QStringList, items);
        QFETCH(int, currentIndex);
        DBTable table(nullptr, QStringLiteral("Domain"), kDomainCols);
        // The rows are deliberately unsorted, with the type 0 row in the middle, so that the
        // expected order can only come from the fill.
        const QList<QPair<QString, int>> rows = {{"b.com", 1}, {"A.com", 2}, {"main.com", 0}, {"a.com", 1}};
        for (const auto &r : rows) {
            DBRow *row = table.append();
            row->set("Domain", r.first);
            row->set("Type", QString::number(r.second));
        }
        QComboBox box;
        vpbUtFillComboFromDomain(&table, &box, current, aliases);
        QStringList shown = itemsOf(box);
        // Which spelling of the merged pair survives is the fill helper's;
        // compare ignoring case.
        QCOMPARE(shown.size(), items.size());
        // The sizes were compared just before, so indexing shown with the positions of items stays
        // within range.
        for (int i = 0; i < items.size(); ++i)
            QCOMPARE(shown[i].toLower(), items[i].toLower());
        QCOMPARE(box.currentIndex(), currentIndex);
    }

    // With an empty table the box still gets one entry, an empty text in the place where the type
    // 0 domain would stand. A caller can therefore count on at least one item.
    void domainsWithoutPrimary()
    {
        DBTable table(nullptr, QStringLiteral("Domain"), kDomainCols);
        QComboBox box;
        vpbUtFillComboFromDomain(&table, &box, "x", false);
        QCOMPARE(itemsOf(box), QStringList{QString()});
    }

    void authCombo_data()
    {
        QTest::addColumn<int>("currentId");
        QTest::addColumn<int>("currentIndex");
        // Two rows carry the ID 3, at index 1 and 2, and the later one becomes current. An ID that
        // no row has, such as 9, selects index 0.
        QTest::newRow("last match") << 3 << 2;
        QTest::newRow("single match") << 1 << 0;
        QTest::newRow("no match") << 9 << 0;
    }

    void authCombo()
    {
        QFETCH(int, currentId);
        QFETCH(int, currentIndex);
        DBTable table(nullptr, QStringLiteral("get_auth_types()"), kAuthCols);
        for (const auto &[id, name] : QList<QPair<int, QString>>{{1, "a"}, {3, "b"}, {3, "c"}}) {
            DBRow *row = table.append();
            row->set("ID", QString::number(id));
            row->set("Name", name);
        }
        VComboBox box;
        // This entry is there before the fill. The count of 3 and the failed lookup of its text at
        // the end show that the fill clears the box rather than appending to it.
        box.insertItem("old", new VpbUserValue<int>(77));
        vpbUtFillAuthCombo(&table, &box, currentId);
        QCOMPARE(box.count(), 3);
        QCOMPARE(box.currentIndex(), currentIndex);
        // The ID travels as user data of the entry. The cast gives null if the fill stored another
        // value type, so it is checked before the value is read. Index 1 holds the first of the
        // two rows with ID 3.
        const auto *value = dynamic_cast<const VpbUserValue<int> *>(box.getValue(1));
        QVERIFY(value);
        QCOMPARE(value->m_value, 3);
        QVERIFY(!box.getValue("old"));
    }

    // A refill must not lose the selected group even if the table no longer has it. The box starts
    // with an empty entry, office and gone, while the table holds office and lab. The result is
    // the empty entry, the two table names sorted, and then gone at the end, still current.
    void removedGroupStaysCurrent()
    {
        DBTable table(nullptr, QStringLiteral("IpGroups"), kGroupCols);
        for (const char *n : {"office", "lab"})
            table.append()->set("Name", QString::fromLatin1(n));
        QComboBox box;
        box.addItem(QString());
        box.addItem("office");
        box.addItem("gone");
        box.setCurrentIndex(2);
        // A plain green picture cannot be mistaken for the deny picture, so the icon checks can
        // tell a normal group from a removed one.
        QPixmap pix(8, 8);
        pix.fill(Qt::green);
        vpbUtFillCombo(&box, pix, &table, "Name", true);
        QCOMPARE(itemsOf(box), (QStringList{"", "lab", "office", "gone"}));
        QCOMPARE(box.currentText(), QStringLiteral("gone"));
        // The entry that the table lacks is marked with the deny picture, the leading empty entry
        // has no icon, and a group from the table has an icon other than the deny picture.
        QVERIFY(hasDenyPicture(box, 3));
        QVERIFY(box.itemIcon(0).isNull());
        QVERIFY(!box.itemIcon(1).isNull() && !hasDenyPicture(box, 1));
        QVERIFY(box.minimumWidth() >= 100);
    }

    void setTextCombo_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("current");
        // A null text and an empty text are different requests. Null leaves the box as it is,
        // while an empty text is looked up like any other and added if no entry matches it.
        QTest::newRow("null changes nothing") << QStringList{"a", "b"} << QString() << QStringList{"a", "b"} << 1;
        QTest::newRow("present") << QStringList{"a", "b"} << "a" << QStringList{"a", "b"} << 0;
        QTest::newRow("missing is added") << QStringList{"a", "b"} << "c" << QStringList{"a", "b", "c"} << 2;
        QTest::newRow("empty added") << QStringList{"a", "b"} << "" << QStringList{"a", "b", ""} << 2;
        QTest::newRow("empty present") << QStringList{"", "b"} << "" << QStringList{"", "b"} << 0;
    }

    void setTextCombo()
    {
        QFETCH(QStringList, items);
        QFETCH(QString, text);
        QFETCH(QStringList, after);
        QFETCH(int, current);
        QComboBox box;
        box.addItems(items);
        // Starting at index 1 makes the rows tell: staying at 1 proves that nothing was done, and
        // the found entries lie at index 0, so a real move is needed to reach them.
        box.setCurrentIndex(1);
        vpbUtSetTextCombo(&box, text);
        QCOMPARE(itemsOf(box), after);
        QCOMPARE(box.currentIndex(), current);
    }

    void editOffAndOn()
    {
        QLineEdit edit("25");
        QString saved;
        // Switching off stores the text in saved before the replacement text goes in. In the other
        // order, saved would hold none instead of 25.
        vpbUtEnableEdit(false, &edit, &saved, false, "none");
        QVERIFY(!edit.isEnabled());
        QCOMPARE(edit.text(), QStringLiteral("none"));
        QCOMPARE(saved, QStringLiteral("25"));
        vpbUtEnableEdit(true, &edit, &saved);
        QCOMPARE(edit.text(), QStringLiteral("25"));
        edit.setText("30");
        // The stored text is made different from the shown one, so it is visible whether a call
        // writes it back. The call on an enabled field keeps 30, and only the forced call brings
        // in 99.
        saved = "99";
        vpbUtEnableEdit(true, &edit, &saved); // already on: nothing
        QCOMPARE(edit.text(), QStringLiteral("30"));
        vpbUtEnableEdit(true, &edit, &saved, true);
        QCOMPARE(edit.text(), QStringLiteral("99"));
    }

    void comboIndexOffAndOn()
    {
        QComboBox box;
        box.addItems({"x", "y", "z"});
        box.setCurrentIndex(2);
        int saved = -1;
        // The index is stored first, then an empty entry is put in front and made current, so the
        // disabled box looks blank. The stored 2 counts without that extra entry, so it fits again
        // once the entry has been removed.
        vpbUtEnableCombo(false, &box, &saved);
        QCOMPARE(saved, 2);
        QCOMPARE(itemsOf(box), (QStringList{"", "x", "y", "z"}));
        QCOMPARE(box.currentIndex(), 0);
        QVERIFY(!box.isEnabled());
        vpbUtEnableCombo(true, &box, &saved);
        QCOMPARE(itemsOf(box), (QStringList{"x", "y", "z"}));
        QCOMPARE(box.currentIndex(), 2);
        QVERIFY(box.isEnabled());
    }

    // A box that was disabled directly has no empty entry in front. Switching it on must look at
    // the first item before removing it, or x would be lost. The stored index 1 is still applied,
    // as the box stood at 0 until then.
    void comboDisabledElsewhereKeepsItsItems()
    {
        QComboBox box;
        box.addItems({"x", "y"});
        box.setEnabled(false);
        int saved = 1;
        vpbUtEnableCombo(true, &box, &saved);
        QCOMPARE(itemsOf(box), (QStringList{"x", "y"}));
        QCOMPARE(box.currentIndex(), 1);
    }

    void comboTextOffAndOn_data()
    {
        QTest::addColumn<bool>("editable");
        QTest::newRow("fixed") << false;
        QTest::newRow("editable") << true;
    }

    void comboTextOffAndOn()
    {
        QFETCH(bool, editable);
        QComboBox box;
        box.setEditable(editable);
        box.addItems({"x", "y"});
        box.setCurrentIndex(1);
        QString saved;
        vpbUtEnableCombo(false, &box, &saved);
        QCOMPARE(saved, QStringLiteral("y"));
        QCOMPARE(box.currentText(), QString());
        // An editable box can simply show an empty edit line, so it keeps its two entries. A fixed
        // box can show only one of its items and needs the extra empty one, which makes three.
        QCOMPARE(box.count(), editable ? 2 : 3);
        vpbUtEnableCombo(true, &box, &saved);
        QCOMPARE(itemsOf(box), (QStringList{"x", "y"}));
        QCOMPARE(box.currentText(), QStringLiteral("y"));
    }

    // Switching a combo off and on in steps ("off", "on"; "!" forced, as
    // while a form is filled): whatever the steps, the box ends with its
    // own items and the entry it had before it was first switched off.
    void comboSwitchSequences_data()
    {
        QTest::addColumn<QString>("form"); // index, text, editable
        QTest::addColumn<QString>("steps");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("shown"); // the current text at the end
        for (const char *form : {"index", "text", "editable"}) {
            // The lambda adds one row per sequence under the name of the form, so all seven
            // sequences run for each of the three forms and a failure names both.
            const auto row = [form](const char *steps, bool enabled, const char *shown) {
                QTest::addRow("%s: %s", form, steps) << form << steps << enabled << shown;
            };
            row("off on", true, "y");
            // The second, forced off meets a box that is already blank. If it stored the current
            // state again, the selection y would be overwritten, and a second empty entry would
            // remain after the single on.
            row("off off! on", true, "y");
            row("off! off! on", true, "y");
            row("off! off! off! on!", true, "y");
            row("off off!", false, "");
            row("off off! on on! off on", true, "y");
            // Here the forced on comes first, before anything was switched off. It writes back the
            // values the test starts with, index 1 or text y, so these have to agree with the
            // selection of the box.
            row("on! off! on!", true, "y");
        }
    }
    void comboSwitchSequences()
    {
        QFETCH(QString, form);
        QFETCH(QString, steps);
        QFETCH(bool, enabled);
        QFETCH(QString, shown);
        QComboBox box;
        box.setEditable(form == QLatin1String("editable"));
        box.addItems({"x", "y", "z"});
        box.setCurrentIndex(1);
        // What a form keeps before its first switch.
        int index = 1;
        QString text = QStringLiteral("y");
        // Every step works on the same box and the same stored value. Thus the value one step
        // leaves behind is the input of the next, as it is in a form that is filled more than
        // once.
        for (const QString &step : steps.split(u' ')) {
            const bool force = step.endsWith(u'!');
            const bool on = step.startsWith(QLatin1String("on"));
            if (form == QLatin1String("index"))
                vpbUtEnableCombo(on, &box, &index, force);
            else
                vpbUtEnableCombo(on, &box, &text, force);
        }
        QCOMPARE(box.isEnabled(), enabled);
        QCOMPARE(box.currentText(), shown);
        const QStringList own{"x", "y", "z"};
        // An editable box has its own three items in either state. A fixed box that ends switched
        // off has exactly one empty entry in front, however many times it was switched off.
        if (enabled || box.isEditable())
            QCOMPARE(itemsOf(box), own);
        else
            QCOMPARE(itemsOf(box), QStringList{QString()} + own);
    }

    void comboTextRemovesEmptyItemEvenWithForce()
    {
        QComboBox box;
        box.addItems({"", "x"});
        QString saved = "x";
        // The box was never disabled here, yet the forced call with a text takes the empty first
        // entry away and leaves x alone.
        vpbUtEnableCombo(true, &box, &saved, true);
        QCOMPARE(itemsOf(box), QStringList{"x"});
        // The index form leaves a foreign first item alone.
        QComboBox other;
        other.addItems({"", "x"});
        other.setEnabled(false);
        int index = 1;
        vpbUtEnableCombo(true, &other, &index);
        QCOMPARE(itemsOf(other), (QStringList{"", "x"}));
    }

    void spinBoxWithMinimum()
    {
        VSpinBox box;
        box.setRange(1, 100);
        box.setText("7");
        // The last argument is the minimum for the enabled state. Switching off lowers the lower
        // bound from 1 to 0, as 0 would otherwise be out of range, and switching on restores 1
        // before 7 is shown again.
        int saved = 0;
        vpbUtEnableSpinBox(false, &box, &saved, false, 1);
        QCOMPARE(saved, 7);
        QCOMPARE(box.minValue(), 0);
        // The expected text is asked from the box itself, since the text shown for a value need
        // not be its plain digits.
        QCOMPARE(box.text(), box.mapValueToText(0));
        QVERIFY(!box.isEnabled());
        vpbUtEnableSpinBox(true, &box, &saved, false, 1);
        QCOMPARE(box.minValue(), 1);
        QCOMPARE(box.text(), box.mapValueToText(7));
        QVERIFY(box.isEnabled());
    }

    void setValidator_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("setText");
        QTest::addColumn<bool>("installed");
        QTest::newRow("in range") << "50" << true << true;
        // The return value and the text are independent. For 500 the range 0 to 100 is refused and
        // the former validator stays, but the text is still written because setText is true.
        QTest::newRow("out of range keeps the old") << "500" << true << false;
        QTest::newRow("not a number") << "x" << false << false;
    }

    void setValidator()
    {
        QFETCH(QString, text);
        QFETCH(bool, setText);
        QFETCH(bool, installed);
        QLineEdit edit("old");
        UtNumValidator<int> before(0, 1000000), range(0, 100);
        edit.setValidator(&before);
        QCOMPARE(vpbUtSetValidator(&edit, &range, text, setText), installed);
        // The cast gives both branches one common type, the one validator() returns. Comparing
        // addresses shows which of the two objects is installed.
        QCOMPARE(edit.validator(), installed ? static_cast<const QValidator *>(&range) : &before);
        QCOMPARE(edit.text(), setText ? text : QStringLiteral("old"));
    }

    void indexColumn()
    {
        QTreeWidget view;
        // The title Name appears twice, and the first column wins. Titles are matched with their
        // case, so size is not found and gives -1 like a missing title.
        view.setHeaderLabels({"Name", "Size", "Name"});
        QCOMPARE(vpbUtIndexColumn(&view, "Name"), 0);
        QCOMPARE(vpbUtIndexColumn(&view, "Size"), 1);
        QCOMPARE(vpbUtIndexColumn(&view, "size"), -1);
        QCOMPARE(vpbUtIndexColumn(&view, "Missing"), -1);
    }

    void compareNums_data()
    {
        QTest::addColumn<qlonglong>("a");
        QTest::addColumn<qlonglong>("b");
        QTest::addColumn<bool>("zeroIsGreatest");
        QTest::addColumn<int>("expected");
        // With the flag set, 0 ranks above other numbers: 0 against 5 gives 1 and the swapped pair
        // gives -1. Two zeros remain equal, which a sort needs for a consistent order.
        QTest::newRow("0 above 5") << 0LL << 5LL << true << 1;
        QTest::newRow("5 below 0") << 5LL << 0LL << true << -1;
        QTest::newRow("equal zeros") << 0LL << 0LL << true << 0;
        QTest::newRow("plain 0 below 5") << 0LL << 5LL << false << -1;
        QTest::newRow("plain greater") << 7LL << 5LL << true << 1;
        QTest::newRow("negative") << -3LL << 2LL << true << -1;
        QTest::newRow("large") << 5000000000LL << 4000000000LL << false << 1;
    }

    void compareNums()
    {
        QFETCH(qlonglong, a);
        QFETCH(qlonglong, b);
        QFETCH(bool, zeroIsGreatest);
        QFETCH(int, expected);
        QCOMPARE(vpbUtCompareNums<long long>(a, b, zeroIsGreatest), expected);
        // The int form is run only if both numbers survive the conversion. The row with 5000000000
        // does not fit and is checked as long long alone.
        if (a == int(a) && b == int(b))
            QCOMPARE(vpbUtCompareNums<int>(int(a), int(b), zeroIsGreatest), expected);
    }
};

VARDO_TEST_MAIN(TestComboHelpers)
} // namespace tst_combohelpers
#include "tst_combohelpers.moc"
