/*
 * Drives the column chooser VDlgColumns over a real column registry, VCols, and checks what it
 * shows, what it writes back and what it stores. Fixture declares columns A, B, C and so on, and
 * open() builds the dialog on them. A test then works the dialog through its slots, buttons or
 * keys. Changes stay inside the dialog until OK, which passes them to the registry and the
 * settings; every other way out drops them. The settings are shared between tests, so list names
 * keep the stored layouts apart.
 */
#include "TestMain.h"

#include "UtDialogs.h"
#include "UtKontainer.h"
#include "VCols.h"
#include "VDlgColumns.h"
#include "VDlgColumnsDelegate.h"
#include "VDlgColumnsItem.h"
#include "VPushButton.h"

#include <QSettings>
#include <QTreeWidget>

#include <memory>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_dlgcolumns {

namespace {

// Flushes the program's settings before reading the file through a separate QSettings, so that a
// change not yet written is not missed. An invalid result means the key is not there, which the
// tests use to show that nothing was stored.
QVariant storedValue(const QString &key)
{
    kont()->syncSettings();
    QSettings file(kont()->settingsFile(), QSettings::IniFormat);
    return file.value(kont()->storeKey(key));
}

// The entries come in the order the columns were declared, not in list order. The first number is
// the column's place in the list, the second 1 if it is shown, so "1,1,-1;0,1,-1" means B stands
// before A.
QString layoutOf(const VCols &cols)
{
    QStringList entries;
    for (int j = 0; j < cols.count(); ++j)
        entries << cols.saveColumn(j);
    return entries.join(QLatin1Char(';'));
}

// The chooser's rows as "title:1" (checked) or "title:0".
QStringList rowsOf(const VDlgColumns &dlg)
{
    QStringList rows;
    for (int r = 0; r < dlg.m_lvCols->topLevelItemCount(); ++r)
        rows << QString("%1:%2").arg(dlg.columnItem(r)->text(0)).arg(dlg.columnItem(r)->isOn() ? 1 : 0);
    return rows;
}

// Makes the row the current one and the only selected one, so that the arrow slots find the same
// row whichever of the two they go by.
void selectRow(VDlgColumns &dlg, int row)
{
    dlg.m_lvCols->clearSelection();
    dlg.m_lvCols->setCurrentItem(dlg.columnItem(row));
    dlg.columnItem(row)->setSelected(true);
}

// initStyleOption() is protected in the Qt base class. Making it public lets a test look at the
// prepared colours and states without painting; the second line takes over the constructors.
class DelegateProbe : public VDlgColumnsDelegate
{
public:
    using VDlgColumnsDelegate::initStyleOption;
    using VDlgColumnsDelegate::VDlgColumnsDelegate;
};

} // namespace

class TestDlgColumns : public QObject
{
    Q_OBJECT

    // A registry of columns A, B, C... bound as a list view binds it.
    struct Fixture
    {
        // Must stay declared before the dialog. Members are destroyed in reverse order, so the
        // dialog goes while the registry it points to still exists.
        VCols cols;
        std::unique_ptr<VDlgColumns> dlg;
        QString list;

        // Column number j gets the title 'A' + j, the field name 'a' + j and flags[j]. Loading
        // comes last, when the columns and the sorting setting are in place.
        Fixture(const QString &name, const QList<uint> &flags, bool sorting = true)
            : list(name)
        {
            cols.set(name, 1);
            for (int j = 0; j < flags.size(); ++j)
                cols.add(QString(QChar('A' + j)), QString(QChar('a' + j)), flags[j]);
            cols.setSorting(sorting);
            cols.load();
        }
        // Changes to the registry that the dialog should start from have to be made before this
        // call. The reference holds until the next open() or the end of the fixture.
        VDlgColumns &open()
        {
            dlg = std::make_unique<VDlgColumns>(nullptr, &cols);
            dlg->initDialog(true);
            return *dlg;
        }
        QVariant stored(const char *suffix) const { return storedValue("/Columns/" + list + "/" + suffix); }
    };

private slots:
    void form()
    {
        Fixture f("form", {0x1});
        VDlgColumns &dlg = f.open();
        QCOMPARE(dlg.windowTitle(), QString("Columns"));
        QVERIFY(dlg.isModal());
        QVERIFY(dlg.width() >= 393 && dlg.height() >= 325);
        QVERIFY(!(dlg.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                                       | Qt::WindowContextHelpButtonHint)));
        QVERIFY(dlg.m_lvCols->isHeaderHidden());
        // The arrow buttons show only a picture, so their shortcuts are checked as well.
        QVERIFY(dlg.m_btnUp->text().isEmpty());
        QVERIFY(!dlg.m_btnUp->icon().isNull());
        QCOMPARE(dlg.m_btnUp->shortcut(), QKeySequence("Ctrl+Up"));
        QCOMPARE(dlg.m_btnDown->shortcut(), QKeySequence("Ctrl+Down"));
        QVERIFY(dlg.m_btnOK->isDefault());
        QCOMPARE(dlg.m_btnReset->text(), QString("De&fault"));
    }

    void listing()
    {
        Fixture f("listing", {0x1, 0x4, 0x1, 0x1});
        f.cols.changeListColumnIndex(2, 0); // D to the front
        VDlgColumns &dlg = f.open();
        // Shown columns come first in list order, hidden ones after them: B is declared second
        // but, opening unchecked, stands last.
        QCOMPARE(rowsOf(dlg), QStringList({"D:1", "A:1", "C:1", "B:0"}));
        // The first row is selected on opening, which is why Up starts disabled.
        QCOMPARE(dlg.m_lvCols->selectedItems().value(0), dlg.columnItem(0));
        QVERIFY(!dlg.m_btnUp->isEnabled());
        QVERIFY(dlg.m_btnDown->isEnabled());
        selectRow(dlg, 3);
        QVERIFY(dlg.m_btnUp->isEnabled());
        QVERIFY(!dlg.m_btnDown->isEnabled());
    }

    void oneItemArrowsDisabled()
    {
        Fixture f("oneitem", {0x1});
        VDlgColumns &dlg = f.open();
        QVERIFY(!dlg.m_btnUp->isEnabled());
        QVERIFY(!dlg.m_btnDown->isEnabled());
    }

    void exchange_data()
    {
        QTest::addColumn<QList<uint>>("flags");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("selected");
        // The rows open as A, C, B, because the unchecked B is put last. Row 1 is therefore C, and
        // moving it down gives A, B, C with the selection on row 2.
        QTest::newRow("checked down past unchecked")
            << QList<uint>{0x1, 0x4, 0x1} << 1 << false << QStringList{"A:1", "B:0", "C:1"} << 2;
        QTest::newRow("unchecked up past checked")
            << QList<uint>{0x1, 0x4, 0x1} << 2 << true << QStringList{"A:1", "B:0", "C:1"} << 1;
        // A column that cannot be hidden can still change its place, even to below an unchecked
        // one.
        QTest::newRow("always shown down past unchecked")
            << QList<uint>{0x2, 0x4} << 0 << false << QStringList{"B:0", "A:1"} << 1;
        QTest::newRow("all always shown still reorder")
            << QList<uint>{0x2, 0x2, 0x2} << 0 << false << QStringList{"B:1", "A:1", "C:1"} << 1;
        QTest::newRow("first row up: nothing") << QList<uint>{0x1, 0x1} << 0 << true << QStringList{"A:1", "B:1"} << 0;
    }
    void exchange()
    {
        QFETCH(QList<uint>, flags);
        QFETCH(int, row);
        QFETCH(bool, up);
        QFETCH(QStringList, rows);
        QFETCH(int, selected);
        Fixture f("exchange", flags);
        VDlgColumns &dlg = f.open();
        selectRow(dlg, row);
        // The slots are called directly because the Up button is disabled on the first row; the
        // slot itself must also cope with having nowhere to go.
        up ? dlg.slotUp() : dlg.slotDown();
        QCOMPARE(rowsOf(dlg), rows);
        // Selection and current item must both follow the moved column, or a second press would
        // move a different one.
        QCOMPARE(dlg.m_lvCols->selectedItems(), QList<QTreeWidgetItem *>{dlg.columnItem(selected)});
        QCOMPARE(dlg.m_lvCols->currentItem(), dlg.columnItem(selected));
    }

    void ctrlDownMoves()
    {
        Fixture f("ctrldown", {0x1, 0x1, 0x1});
        VDlgColumns &dlg = f.open();
        dlg.show();
        dlg.activateWindow();
        // Shortcuts work only in the active window, so the keys must wait for it.
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        // The tree would use Ctrl+Down itself to move its cursor; with the focus there, the test
        // shows that the button's shortcut comes first.
        dlg.m_lvCols->setFocus();
        // A shortcut clicks its button after the button's short press animation.
        QTest::keyClick(dlg.m_lvCols, Qt::Key_Down, Qt::ControlModifier);
        QTRY_COMPARE(rowsOf(dlg), QStringList({"B:1", "A:1", "C:1"}));
        // Works on A again without selecting it anew, since the selection moved to row 1 with it.
        QTest::keyClick(dlg.m_lvCols, Qt::Key_Up, Qt::ControlModifier);
        QTRY_COMPARE(rowsOf(dlg), QStringList({"A:1", "B:1", "C:1"}));
        dlg.reject();
    }

    void alwaysShownRefusesHiding()
    {
        // A and B carry the flag 0x2, B together with 0x1, and both refuse to be unchecked. C,
        // with 0x1 alone, can be switched.
        Fixture f("always", {0x2, 0x3, 0x1});
        VDlgColumns &dlg = f.open();
        dlg.columnItem(0)->setOn(false);
        dlg.columnItem(1)->setOn(false);
        // Double-clicking toggles a row's check, but it must respect the same refusal: A stays
        // checked while C goes off and, below, on again.
        dlg.slotDoubleClicked(dlg.columnItem(0));
        dlg.slotDoubleClicked(dlg.columnItem(2));
        QCOMPARE(rowsOf(dlg), QStringList({"A:1", "B:1", "C:0"}));
        dlg.slotDoubleClicked(dlg.columnItem(2));
        QCOMPARE(rowsOf(dlg), QStringList({"A:1", "B:1", "C:1"}));
    }

    void showAll()
    {
        Fixture f("showall", {0x4, 0x1, 0x4});
        VDlgColumns &dlg = f.open();
        QCOMPARE(rowsOf(dlg), QStringList({"B:1", "A:0", "C:0"}));
        dlg.slotShowAll();
        QCOMPARE(rowsOf(dlg), QStringList({"B:1", "A:1", "C:1"}));
        dlg.m_btnOK->click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // Checking the rows does not move them: the list stays B, A, C, so A is stored with place
        // 1, B with 0 and C with 2.
        QCOMPARE(f.stored("cols").toString(), QString("1,1,-1;0,1,-1;2,1,-1"));
    }

    void okStoresOrderAndVisibility()
    {
        Fixture f("okstores", {0x1, 0x1, 0x1});
        VDlgColumns &dlg = f.open();
        selectRow(dlg, 2);
        dlg.slotUp();
        dlg.slotUp(); // C, A, B
        // Row 2 is B by now, since C has moved to the top.
        dlg.columnItem(2)->setOn(false);
        QVERIFY(!f.stored("cols").isValid()); // nothing before OK
        QCOMPARE(layoutOf(f.cols), QString("0,1,-1;1,1,-1;2,1,-1"));
        dlg.m_btnOK->click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // The list is C, A, B with B hidden: A has place 1, B place 2 and is not shown, C place 0.
        QCOMPARE(f.stored("cols").toString(), QString("1,1,-1;2,0,-1;0,1,-1"));
        QCOMPARE(layoutOf(f.cols), QString("1,1,-1;2,0,-1;0,1,-1"));
        QCOMPARE(f.cols.colDb(0)->m_visibleIndex, 1);
        QCOMPARE(f.cols.colDb(2)->m_visibleIndex, 0);
    }

    void hidingSortColumn()
    {
        Fixture f("hidesort", {0x1, 0x1, 0x1});
        f.cols.changeListColumnSort(0, 1); // A descending
        VDlgColumns &dlg = f.open();
        dlg.columnItem(0)->setOn(false);
        dlg.m_btnOK->click();
        // The first number is the sort column's place in the list, the second its order, 0 for
        // ascending. With A hidden, sorting passes to B, the first column still shown, and the old
        // descending order is not carried over.
        QCOMPARE(f.stored("sort").toString(), QString("1;0"));
        QVERIFY(f.cols.colDb(1)->isSortFlag());
        QCOMPARE(f.cols.colDb(1)->m_sortOrder, 0);
        QVERIFY(!f.cols.colDb(0)->isSortFlag());
    }

    void keepsShownSortColumn()
    {
        Fixture f("keepsort", {0x1, 0x1, 0x1});
        f.cols.changeListColumnSort(2, 1); // C descending
        VDlgColumns &dlg = f.open();
        selectRow(dlg, 2);
        dlg.slotUp();
        dlg.slotUp(); // C first
        dlg.m_btnOK->click();
        // C is the third column declared but now stands at place 0, so the stored number changes
        // while the sort column and its descending order stay.
        QCOMPARE(f.stored("sort").toString(), QString("0;1"));
        QVERIFY(f.cols.colDb(2)->isSortFlag());
        QCOMPARE(f.cols.colDb(2)->m_sortOrder, 1);
    }

    void defaultThenOk_data()
    {
        QTest::addColumn<QList<uint>>("flags");
        QTest::addColumn<QString>("sort");
        QTest::addColumn<int>("flagged");
        QTest::newRow("declared sort column") << QList<uint>{0x1, 0x101, 0x4} << "1;0" << 1;
        // With no column declared for sorting, the first shown one is taken.
        QTest::newRow("first shown column") << QList<uint>{0x1, 0x1, 0x4} << "0;0" << 0;
    }
    void defaultThenOk()
    {
        QFETCH(QList<uint>, flags);
        QFETCH(QString, sort);
        QFETCH(int, flagged);
        Fixture f(QString("default%1").arg(flags[0]), flags);
        // Place, width and sorting are all changed and saved, so the default button has something
        // to undo in each.
        f.cols.changeListColumnIndex(0, 3);
        f.cols.changeListColumnWidth(0, 80);
        f.cols.changeListColumnSort(1, 1);
        f.cols.save();
        VDlgColumns &dlg = f.open();
        dlg.m_btnReset->click();
        dlg.m_btnOK->click();
        QStringList declared;
        // Builds the layout as declared: every column at its own place, shown if it has 0x1 or
        // 0x2, and with -1 in place of the width 80 set above. For the first data row that is
        // "0,1,-1;1,1,-1;2,0,-1".
        for (int j = 0; j < flags.size(); ++j)
            declared << QString("%1,%2,-1").arg(j).arg(flags[j] & 0x3 ? 1 : 0);
        QCOMPARE(f.stored("cols").toString(), declared.join(';'));
        QCOMPARE(f.stored("sort").toString(), sort);
        QVERIFY(f.cols.colDb(flagged)->isSortFlag());
        QCOMPARE(f.cols.colDb(flagged)->m_sortOrder, 0);
    }

    void sortingOffStoresNoSort()
    {
        Fixture f("chooser_sortoff", {0x1, 0x1}, false);
        VDlgColumns &dlg = f.open();
        dlg.m_btnReset->click();
        dlg.m_btnOK->click();
        QCOMPARE(f.stored("cols").toString(), QString("0,1,-1;1,1,-1"));
        // With sorting off the key must be absent, not merely hold a default.
        QVERIFY(!f.stored("sort").isValid());
    }

    void nothingCheckedRefused()
    {
        Fixture f("nonechecked", {0x1, 0x1});
        VDlgColumns &dlg = f.open();
        QList<UtDialogRequest> asked;
        // Answers the message box in code and keeps a copy of the request. It has to exist before
        // OK is clicked, as the click does not return until the message is answered.
        UtDialogHookScope hook([&](const UtDialogRequest &r) {
            asked << r;
            UtDialogAnswer a;
            a.button = QMessageBox::Ok;
            return a;
        });
        dlg.show();
        dlg.columnItem(0)->setOn(false);
        dlg.columnItem(1)->setOn(false);
        dlg.m_btnOK->click();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().icon, QMessageBox::Information);
        QCOMPARE(asked.first().text,
                 QString("At least one column must be visible. Please check one of the columns listed."));
        // The refusal leaves the dialog open with nothing stored, so the user can check a column
        // or cancel.
        QVERIFY(dlg.isVisible());
        QVERIFY(!f.stored("ver").isValid());
        dlg.m_btnCancel->click();
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QVERIFY(!f.stored("ver").isValid());
        QCOMPARE(layoutOf(f.cols), QString("0,1,-1;1,1,-1"));
    }

    void leavingStoresNothing_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("Cancel") << 0;
        QTest::newRow("Escape") << 1;
        QTest::newRow("close button") << 2;
    }
    void leavingStoresNothing()
    {
        QFETCH(int, how);
        // Each way of leaving gets its own list name, so one run cannot find what another stored.
        Fixture f(QString("leave%1").arg(how), {0x1, 0x1, 0x1});
        VDlgColumns &dlg = f.open();
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        dlg.columnItem(0)->setOn(false);
        dlg.slotDown();
        dlg.m_btnReset->click();
        // The default button has just brought back the declared layout, which equals the
        // registry's. This change makes the dialog differ again, so that storing it on the way out
        // would be noticed.
        dlg.columnItem(1)->setOn(false);
        if (how == 0)
            dlg.m_btnCancel->click();
        else if (how == 1)
            QTest::keyClick(&dlg, Qt::Key_Escape);
        else
            dlg.close();
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QVERIFY(!f.stored("ver").isValid());
        QCOMPARE(layoutOf(f.cols), QString("0,1,-1;1,1,-1;2,1,-1"));
    }

    void painting()
    {
        Fixture f("painting", {0x2, 0x1});
        VDlgColumns &dlg = f.open();
        DelegateProbe probe;
        for (int row = 0; row < 2; ++row) {
            QStyleOptionViewItem option;
            // Both states are set so that the focus state has to be taken away, and so that the
            // colour of selected text matters too.
            option.state |= QStyle::State_HasFocus | QStyle::State_Selected;
            const QModelIndex index = dlg.m_lvCols->model()->index(row, 0);
            probe.initStyleOption(&option, index);
            QVERIFY(!(option.state & QStyle::State_HasFocus));
            // Row 0 is column A, which cannot be hidden and is drawn grey; B, which can, keeps the
            // normal colours. The grey must also apply to highlighted text, or selecting the row
            // would hide the difference.
            const bool grey = row == 0;
            QCOMPARE(option.palette.color(QPalette::Text) == QColor(Qt::darkGray), grey);
            QCOMPARE(option.palette.color(QPalette::HighlightedText) == QColor(Qt::darkGray), grey);
        }
    }
};

VARDO_TEST_MAIN(TestDlgColumns)
} // namespace tst_dlgcolumns
#include "tst_dlgcolumns.moc"
