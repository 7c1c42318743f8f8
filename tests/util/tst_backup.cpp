/*
 * Checks how UtBackup moves the contents of editors to and from a list of strings when check boxes
 * are toggled. An editor is registered under a box with an index into the list: checking the box
 * loads the entry and enables the editor, unchecking it stores the contents, then clears and
 * disables the editor. Each test hands the backup a pointer to its own list, registers editors
 * with add() and then compares list and widgets after toggling. The list is declared before the
 * backup, so it outlives the object that works on it. saveChecked() and setEnabled() each do only
 * a part of this work, and their tests check what they leave alone.
 */
#include "TestMain.h"

#include "UtBackup.h"
#include "AlertRecorder.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QWidget>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_backup {

class TestBackup : public QObject
{
    Q_OBJECT

private:
    // The parent owns the combo box. Clearing selects item 0, so a test has to choose another item
    // to see a difference.
    static QComboBox *combo(QWidget *parent)
    {
        auto *c = new QComboBox(parent);
        c->addItems({QStringLiteral("zero"), QStringLiteral("one"), QStringLiteral("two")});
        return c;
    }

private slots:
    void defaultTextFillsEmptySlot()
    {
        QWidget dialog;
        // Eleven null strings make 0 to 10 the valid indexes; 11, used below, is the first one
        // outside.
        QStringList values(11);
        values[4] = QStringLiteral("kept");
        auto *box = new QCheckBox(&dialog);
        auto *port = new QLineEdit(&dialog);
        auto *other = new QLineEdit(&dialog);
        auto *outside = new QLineEdit(&dialog);
        UtBackup backup(&values);
        // The default goes into the list at once, before any toggling, but only where the entry is
        // empty: index 3 becomes "25", index 4 keeps "kept", and index 11 doesn't make the list
        // grow.
        backup.add(box, 3, port, QStringLiteral("25"));
        backup.add(box, 4, other, QStringLiteral("ignored"));
        backup.add(box, 11, outside, QStringLiteral("nowhere"));
        QCOMPARE(values.at(3), QStringLiteral("25"));
        QCOMPARE(values.at(4), QStringLiteral("kept"));
        QCOMPARE(values.size(), 11);

        // One box drives all three editors, each with its own entry.
        box->setChecked(true);
        QCOMPARE(port->text(), QStringLiteral("25"));
        QCOMPARE(other->text(), QStringLiteral("kept"));
        QVERIFY(outside->text().isEmpty()); // loading from outside the list changes nothing
        QVERIFY(port->isEnabled());
    }

    void uncheckStoresClearsAndDisables()
    {
        QWidget dialog;
        // One entry more than there are editors; the last must still be empty after storing.
        QStringList values(5);
        auto *box = new QCheckBox(&dialog);
        // Checked before add() is called, so this change doesn't load the empty entries over the
        // contents set up below.
        box->setChecked(true);
        auto *line = new QLineEdit(QStringLiteral("host"), &dialog);
        auto *text = new QTextEdit(&dialog);
        text->setPlainText(QStringLiteral("two\nlines"));
        auto *choice = combo(&dialog);
        choice->setCurrentIndex(2);
        auto *flag = new QCheckBox(&dialog);
        flag->setTristate(true);
        // The third state isn't kept: it is stored as "1", like a full check, and comes back as
        // Qt::Checked.
        flag->setCheckState(Qt::PartiallyChecked);
        UtBackup backup(&values);
        backup.add(box, 0, line);
        backup.add(box, 1, text);
        backup.add(box, 2, choice);
        backup.add(box, 3, flag);

        box->setChecked(false); // a change in code fires toggled as a click does
        QCOMPARE(values, QStringList({"host", "two\nlines", "2", "1", ""}));
        QVERIFY(line->text().isEmpty());
        QVERIFY(text->toPlainText().isEmpty());
        QCOMPARE(choice->currentIndex(), 0);
        QCOMPARE(flag->checkState(), Qt::Unchecked);
        for (QWidget *w : {static_cast<QWidget *>(line), static_cast<QWidget *>(text),
                           static_cast<QWidget *>(choice), static_cast<QWidget *>(flag)})
            QVERIFY(!w->isEnabled());

        box->setChecked(true);
        QCOMPARE(line->text(), QStringLiteral("host"));
        QCOMPARE(text->toPlainText(), QStringLiteral("two\nlines"));
        QCOMPARE(choice->currentIndex(), 2);
        QCOMPARE(flag->checkState(), Qt::Checked);
        QVERIFY(line->isEnabled() && text->isEnabled() && choice->isEnabled() && flag->isEnabled());
    }

    void radioButtonsOfAGroupSwitchOff()
    {
        QWidget dialog;
        QStringList values(2);
        auto *box = new QCheckBox(&dialog);
        box->setChecked(true);
        auto *a = new QRadioButton(&dialog);
        auto *b = new QRadioButton(&dialog);
        QButtonGroup group;
        group.addButton(a);
        group.addButton(b);
        a->setChecked(true);
        UtBackup backup(&values);
        backup.add(box, 0, a);
        backup.add(box, 1, b);

        // In an exclusive group Qt doesn't let the checked button be switched off by itself.
        // Clearing both buttons therefore needs the exclusivity lifted for a moment, and the check
        // of group.exclusive() makes sure that it is put back.
        box->setChecked(false);
        QCOMPARE(values, QStringList({"1", "0"}));
        QVERIFY(!a->isChecked());
        QVERIFY(!b->isChecked());
        QVERIFY(group.exclusive());

        box->setChecked(true);
        QVERIFY(a->isChecked());
        QVERIFY(!b->isChecked());
    }

    void slotRegisteredTwiceKeepsFirstEditor()
    {
        QWidget dialog;
        QStringList values(2);
        values[0] = QStringLiteral("slot");
        auto *first = new QCheckBox(&dialog);
        auto *second = new QCheckBox(&dialog);
        auto *editA = new QLineEdit(&dialog);
        auto *editB = new QLineEdit(QStringLiteral("B"), &dialog);
        UtBackup backup(&values);
        backup.add(first, 0, editA);
        // The index already has an editor, so editB is not taken in. The second box is still tied
        // to the entry and drives editA.
        backup.add(second, 0, editB);

        second->setChecked(true); // acts on the first editor
        QCOMPARE(editA->text(), QStringLiteral("slot"));
        QCOMPARE(editB->text(), QStringLiteral("B"));
        editA->setText(QStringLiteral("typed"));
        // Stores "typed" from editA. Had editB been used, the entry would hold "B" and editB would
        // be cleared and disabled.
        second->setChecked(false);
        QCOMPARE(values.at(0), QStringLiteral("typed"));
        QVERIFY(!editA->isEnabled());
        QVERIFY(editB->isEnabled());
        QCOMPARE(editB->text(), QStringLiteral("B"));
    }

    void saveCheckedStoresOnlyCheckedGroups()
    {
        QWidget dialog;
        QStringList values{QStringLiteral("old0"), QStringLiteral("old1")};
        auto *on = new QCheckBox(&dialog);
        auto *off = new QCheckBox(&dialog);
        auto *editOn = new QLineEdit(&dialog);
        auto *editOff = new QLineEdit(&dialog);
        UtBackup backup(&values);
        backup.add(on, 0, editOn);
        backup.add(off, 1, editOff);
        on->setChecked(true); // loads "old0"
        editOn->setText(QStringLiteral("new0"));
        editOff->setText(QStringLiteral("typed while off"));
        // Enabled and filled by hand although its box is unchecked, so that any storing, clearing
        // or disabling by saveChecked() would show.
        editOff->setEnabled(true);

        // Entry 0 becomes "new0", entry 1 stays "old1" because its box is off. Unlike unchecking,
        // this neither clears nor disables an editor.
        backup.saveChecked();
        QCOMPARE(values, QStringList({"new0", "old1"}));
        QCOMPARE(editOn->text(), QStringLiteral("new0"));
        QCOMPARE(editOff->text(), QStringLiteral("typed while off"));
        QVERIFY(editOn->isEnabled());
        QVERIFY(editOff->isEnabled());

        // The normal mode is back: unchecking stores and clears again.
        on->setChecked(false);
        QVERIFY(editOn->text().isEmpty());
    }

    void setEnabledChangesNoText()
    {
        QWidget dialog;
        QStringList values{QStringLiteral("slot0"), QStringLiteral("slot1")};
        auto *on = new QCheckBox(&dialog);
        auto *off = new QCheckBox(&dialog);
        auto *editOn = new QLineEdit(&dialog);
        auto *editOff = new QLineEdit(&dialog);
        UtBackup backup(&values);
        backup.add(on, 0, editOn);
        backup.add(off, 1, editOff);
        // The owner fills editors and boxes without signals, then aligns them.
        on->blockSignals(true);
        on->setChecked(true);
        on->blockSignals(false);
        editOn->setText(QStringLiteral("from data"));
        editOff->setText(QStringLiteral("also data"));

        // Only the enabled state follows the boxes. If this loaded entries like a toggle, "from
        // data" would be overwritten with "slot0".
        backup.setEnabled();
        QVERIFY(editOn->isEnabled());
        QVERIFY(!editOff->isEnabled());
        QCOMPARE(editOn->text(), QStringLiteral("from data"));
        QCOMPARE(editOff->text(), QStringLiteral("also data"));
        QCOMPARE(values, QStringList({"slot0", "slot1"}));
    }

    void indexOutsideListIsNeverTouched_data()
    {
        QTest::addColumn<int>("index");
        // The list has two entries, so 2 is the first index past the end.
        QTest::newRow("past the end") << 2;
        QTest::newRow("negative") << -1;
    }
    void indexOutsideListIsNeverTouched()
    {
        QFETCH(int, index);
        QWidget dialog;
        QStringList values{QStringLiteral("a"), QStringLiteral("b")};
        auto *box = new QCheckBox(&dialog);
        box->setChecked(true);
        auto *edit = new QLineEdit(QStringLiteral("text"), &dialog);
        UtBackup backup(&values);
        // The default has no entry to go to: it is dropped, and the list keeps its two strings.
        backup.add(box, index, edit, QStringLiteral("default"));
        box->setChecked(false); // saving only clears the editor
        QVERIFY(edit->text().isEmpty());
        edit->setText(QStringLiteral("later"));
        box->setChecked(true); // loading changes nothing
        QCOMPARE(edit->text(), QStringLiteral("later"));
        QCOMPARE(values, QStringList({"a", "b"}));
    }

    void otherEditorClasses()
    {
        QSpinBox spin;
        spin.setValue(7);
        QStringList values(1);
        UtBackup backup(&values);
        // A spin box is not a supported editor: reading gives an empty text and writing leaves its
        // value of 7 alone.
        QVERIFY(backup.getText(&spin).isEmpty());
        backup.setText(&spin, QStringLiteral("3"));
        QCOMPARE(spin.value(), 7);
        QComboBox choice;
        choice.addItems({"a", "b"});
        // Item 1 is selected first, so that falling back to item 0 is visible.
        choice.setCurrentIndex(1);
        backup.setText(&choice, QStringLiteral("junk")); // not a number: item 0
        QCOMPARE(choice.currentIndex(), 0);
    }

    void sixthBoxIsRefused()
    {
        QWidget dialog;
        QStringList values(6);
        UtBackup backup(&values);
        QList<QCheckBox *> boxes;
        QList<QLineEdit *> edits;
        // Must exist before the loop, since the alert is raised by the add() call of the last
        // round.
        AlertRecorder recorder;
        // Five boxes fit. The round with i = 5 brings the sixth, which is refused with a single
        // alert, and its editor isn't registered either.
        for (int i = 0; i < 6; ++i) {
            boxes.append(new QCheckBox(&dialog));
            boxes.last()->setChecked(true);
            edits.append(new QLineEdit(QStringLiteral("v%1").arg(i), &dialog));
            backup.add(boxes.last(), i, edits.last());
        }
        QVERIFY(recorder.alerts.size() == 1 && recorder.alerts.first().contains(QLatin1String("5")));
        // A further editor under a known box is still accepted.
        auto *extra = new QLineEdit(QStringLiteral("extra"), &dialog);
        // Box 4 is already known, so no further place is needed. Index 5 is free, because the
        // refused call left nothing behind.
        backup.add(boxes.at(4), 5, extra);

        for (QCheckBox *box : boxes)
            box->setChecked(false);
        // The last entry comes from the extra editor. "v5" never arrives, since unchecking the
        // refused box reaches nothing, and its editor keeps text and state.
        QCOMPARE(values, QStringList({"v0", "v1", "v2", "v3", "v4", "extra"}));
        QCOMPARE(edits.at(5)->text(), QStringLiteral("v5"));
        QVERIFY(edits.at(5)->isEnabled());
        QVERIFY(!extra->isEnabled());

        // The refused box is unchecked, yet its editor stays enabled, as the backup doesn't know
        // it.
        backup.setEnabled();
        QVERIFY(edits.at(5)->isEnabled());
    }

    void namedSlotsForwardToTheirBox()
    {
        QWidget dialog;
        QStringList values(2);
        auto *first = new QCheckBox(&dialog);
        auto *second = new QCheckBox(&dialog);
        auto *a = new QLineEdit(QStringLiteral("a"), &dialog);
        auto *b = new QLineEdit(QStringLiteral("b"), &dialog);
        UtBackup backup(&values);
        backup.add(first, 0, a);
        backup.add(second, 1, b);
        // The slots count from 0, so this one belongs to the second box. Called directly with
        // false, it stores "b" at index 1, though the box itself never changed.
        backup.slotToggled1(false);
        // Entry 0 is still a null string, which compares equal to the empty one here.
        QCOMPARE(values, QStringList({"", "b"}));
        QCOMPARE(a->text(), QStringLiteral("a"));
        backup.slotToggled4(false); // no fifth box: nothing happens
        QCOMPARE(values, QStringList({"", "b"}));
    }

    void editorDestroyedFirstIsSkipped()
    {
        QWidget dialog;
        QStringList values(1);
        auto *box = new QCheckBox(&dialog);
        auto *edit = new QLineEdit(QStringLiteral("x"), &dialog);
        UtBackup backup(&values);
        backup.add(box, 0, edit);
        // The deleted editor leaves its dialog by itself, but its registration remains. Both
        // toggles and runAll() must therefore notice that it is gone before touching it.
        delete edit;
        box->setChecked(true);
        box->setChecked(false);
        backup.runAll();
        // Nothing was stored on unchecking; "x" went away with the editor.
        QCOMPARE(values.at(0), QString());
    }
};

VARDO_TEST_MAIN(TestBackup)
} // namespace tst_backup
#include "tst_backup.moc"
