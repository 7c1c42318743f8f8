// The chart settings dialog: its form, the Y range check on OK, the shared
// range validator, the line combos following their boxes, and the colour
// swatches the chart window fills them with.

#include "TestMain.h"

#include "CColorItem.h"
#include "GDlgChartAdmin.h"
#include "GListBoxItemGraph.h"
#include "GWndTimeGraph.h"
#include "GWndTimeGraphInner.h"
#include "SeamRecorder.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QButtonGroup>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QStyleOptionViewItem>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_chartadmin {

class TestChartAdmin : public QObject
{
    Q_OBJECT

private slots:
    void form()
    {
        GDlgChartAdmin dialog(nullptr);
        QCOMPARE(dialog.objectName(), QStringLiteral("TGDlgChartAdmin"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Chart Settings"));
        QVERIFY(dialog.isModal());
        QCOMPARE(dialog.GroupBox1->title(), QStringLiteral("Y Axis"));
        QCOMPARE(dialog.ButtonGroup1->title(), QStringLiteral("Time"));
        QCOMPARE(dialog.GroupBox5->title(), QStringLiteral("Lines In Chart"));
        QVERIFY(!dialog.textLabel1->pixmap().isNull());
        QVERIFY(dialog.timeGroup()->exclusive());
        dialog.m_rbServer->setChecked(true);
        dialog.m_rbAdmin->setChecked(true);
        QVERIFY(!dialog.m_rbServer->isChecked());
        // The focus goes through the fields, then each line's box and combo.
        QList<QWidget *> expected{dialog.m_edMinY, dialog.m_edMaxY, dialog.m_rbAdmin, dialog.m_rbServer};
        for (int n = 0; n < 10; ++n) {
            QCOMPARE(dialog.lineBox(n)->text(), QStringLiteral("#%1").arg(n + 1));
            QVERIFY(!dialog.lineCombo(n)->isEnabled());
            QCOMPARE(dialog.lineCombo(n)->count(), 0);
            expected << dialog.lineBox(n) << dialog.lineCombo(n);
        }
        expected << dialog.m_btnOK << dialog.m_btnCancel;
        for (int i = 0; i + 1 < expected.size(); ++i) {
            QWidget *next = expected.at(i)->nextInFocusChain();
            while (next->focusPolicy() == Qt::NoFocus)
                next = next->nextInFocusChain();
            QCOMPARE(next, expected.at(i + 1));
        }
    }

    // OK closes for an automatic range, an open end or min < max; else it
    // warns and keeps the input.
    void rangeCheck_data()
    {
        QTest::addColumn<QString>("min");
        QTest::addColumn<QString>("max");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("0, 0") << "0" << "0" << true;
        QTest::newRow("10, 0") << "10" << "0" << true;
        QTest::newRow("0, 5") << "0" << "5" << true;
        QTest::newRow("empty") << "" << "" << true;
        QTest::newRow("3, 7") << "3" << "7" << true;
        QTest::newRow("5, 5") << "5" << "5" << false;
        QTest::newRow("7, 3") << "7" << "3" << false;
        QTest::newRow("largest, one less") << "2147483647" << "2147483646" << false;
    }
    void rangeCheck()
    {
        QFETCH(QString, min);
        QFETCH(QString, max);
        QFETCH(bool, accepted);
        SeamRecorder seam;
        GDlgChartAdmin dialog(nullptr);
        dialog.m_edMinY->setText(min);
        dialog.m_edMaxY->setText(max);
        dialog.m_btnOK->click();
        QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
        QCOMPARE(seam.texts(), accepted ? QStringList()
                                        : QStringList{"Maximal value must be greater than minimal value!"});
        if (!accepted) {
            QCOMPARE(seam.requests.first().icon, QMessageBox::Warning);
            QCOMPARE(dialog.m_edMinY->text(), min);
            QCOMPARE(dialog.m_edMaxY->text(), max);
        }
    }

    void cancelRejects()
    {
        SeamRecorder seam;
        GDlgChartAdmin dialog(nullptr);
        dialog.m_edMinY->setText(QStringLiteral("7"));
        dialog.m_edMaxY->setText(QStringLiteral("3"));
        dialog.m_btnCancel->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(seam.requests.size(), 0);
    }

    // One validator for both fields: whole numbers 0 to 2^31 - 1, without
    // group separators or signs.
    void rangeValidator_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("state");
        QTest::newRow("0") << "0" << int(QValidator::Acceptable);
        QTest::newRow("largest") << "2147483647" << int(QValidator::Acceptable);
        QTest::newRow("one more") << "2147483648" << int(QValidator::Invalid);
        QTest::newRow("negative") << "-1" << int(QValidator::Invalid);
        QTest::newRow("group separator") << "1,000" << int(QValidator::Invalid);
        QTest::newRow("plus") << "+5" << int(QValidator::Invalid);
        QTest::newRow("letters") << "12a" << int(QValidator::Invalid);
        QTest::newRow("empty") << "" << int(QValidator::Intermediate);
    }
    void rangeValidator()
    {
        QFETCH(QString, text);
        GDlgChartAdmin dialog(nullptr);
        const QValidator *validator = dialog.m_edMinY->validator();
        QVERIFY(validator);
        QCOMPARE(dialog.m_edMaxY->validator(), validator);
        QCOMPARE(validator->parent(), &dialog);
        int pos = 0;
        QTEST(int(validator->validate(text, pos)), "state");
    }

    // A combo follows its line's box and keeps its colour while disabled.
    void combosFollowTheirBoxes()
    {
        GWndTimeGraph window;
        GDlgChartAdmin dialog(&window);
        for (int n = 0; n < 10; ++n)
            window.fillComboColor(dialog.lineCombo(n), 9 - n);
        dialog.lineBox(2)->setChecked(true);
        QVERIFY(dialog.lineCombo(2)->isEnabled());
        QVERIFY(!dialog.lineCombo(3)->isEnabled());
        dialog.lineCombo(2)->setCurrentIndex(4);
        dialog.lineBox(2)->setChecked(false);
        QVERIFY(!dialog.lineCombo(2)->isEnabled());
        QCOMPARE(dialog.lineCombo(2)->currentIndex(), 4);
        QCOMPARE(dialog.lineCombo(7)->currentIndex(), 2);
    }

    // Ten 80 x 16 swatches of the canvas palette, in slot order.
    void swatchesOfThePalette()
    {
        GWndTimeGraph window;
        QComboBox combo;
        window.fillComboColor(&combo, 3);
        QCOMPARE(combo.count(), 10);
        QCOMPARE(combo.currentIndex(), 3);
        for (int j = 0; j < 10; ++j) {
            QCOMPARE(CColorItem::colorAt(&combo, j), window.m_graph->clrColor(unsigned(j)));
            QCOMPARE(combo.itemText(j), QString());
        }
        QCOMPARE(combo.iconSize(), QSize(80, 16));
        QVERIFY(dynamic_cast<CColorItem::Delegate *>(combo.itemDelegate()));
        QStyleOptionViewItem option;
        QCOMPARE(combo.itemDelegate()->sizeHint(option, combo.model()->index(0, 0)), QSize(80, 16));
        // The closed combo shows the bar alone: 70 x 6 on nothing.
        const QImage closed = combo.itemIcon(3).pixmap(QSize(80, 16)).toImage();
        QCOMPARE(closed.size(), QSize(80, 16));
        QCOMPARE(closed.pixelColor(5, 5), QColor(152, 152, 152));
        QCOMPARE(closed.pixelColor(74, 10), QColor(152, 152, 152));
        QCOMPARE(closed.pixelColor(4, 5).alpha(), 0);
        QCOMPARE(closed.pixelColor(40, 11).alpha(), 0);
    }

    // A screen reader names each colour of a line's combo by its colour
    // and the combo by its line: ten different names, as the palette has
    // ten colours.
    void swatchesAreNamedByTheirColour()
    {
        GWndTimeGraph window;
        GDlgChartAdmin dialog(&window);
        window.fillComboColor(dialog.lineCombo(0), 0);
        QComboBox *combo = dialog.lineCombo(0);
        QCOMPARE(combo->accessibleName(), QStringLiteral("#1"));
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(combo)->child(0);
        QVERIFY(list);
        QCOMPARE(list->childCount(), 10);
        QSet<QString> names;
        for (int j = 0; j < 10; ++j) {
            const QColor color = window.m_graph->clrColor(unsigned(j));
            const QString name = list->child(j)->text(QAccessible::Name);
            QCOMPARE(name, QStringLiteral("Red %1, green %2, blue %3").arg(color.red()).arg(color.green()).arg(color.blue()));
            names.insert(name);
        }
        QCOMPARE(names.size(), 10);
        QCOMPARE(CColorItem::colorName(QColor(255, 0, 128)), QStringLiteral("Red 255, green 0, blue 128"));
    }

    // In the open list the selected swatch shows the highlight around its
    // bar, the current one the focus frame.
    void swatchesInTheOpenList_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("current");
        QTest::newRow("plain") << false << false;
        QTest::newRow("selected") << true << false;
        QTest::newRow("current") << false << true;
        QTest::newRow("selected and current") << true << true;
    }
    void swatchesInTheOpenList()
    {
        QFETCH(bool, selected);
        QFETCH(bool, current);
        GWndTimeGraph window;
        QComboBox combo;
        window.fillComboColor(&combo, 0);
        QImage image(80, 16, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QStyleOptionViewItem option;
        option.rect = image.rect();
        option.state = QStyle::State_Enabled;
        if (selected)
            option.state |= QStyle::State_Selected;
        if (current)
            option.state |= QStyle::State_HasFocus;
        option.palette.setColor(QPalette::Highlight, QColor(10, 20, 200));
        option.widget = combo.view();
        {
            QPainter painter(&image);
            combo.itemDelegate()->paint(&painter, option, combo.model()->index(7, 0));
        }
        QCOMPARE(image.pixelColor(40, 8), QColor(0, 255, 0));
        QCOMPARE(image.pixelColor(40, 2), selected ? QColor(10, 20, 200) : QColor(Qt::white));
        // The frame: pixels outside the bar that differ from the background.
        int frame = 0;
        const QRect bar(5, 5, 70, 6);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 80; ++x)
                frame += !bar.contains(x, y) && image.pixelColor(x, y) != image.pixelColor(40, 2);
        QCOMPARE(frame > 0, current);
    }

    // Without a connection the window loads nothing and stays disabled; a
    // refill or the settings still do no harm.
    void windowWithoutAConnection()
    {
        SeamRecorder seam;
        GWndTimeGraph window;
        window.initView(true, 30);
        QVERIFY(!window.isEnabled());
        window.slotUpdateViewExec();
        window.slotRefresh();
        QCOMPARE(window.m_comboClass->count(), 0);
        QVERIFY(!window.showWidgetBottom());
        window.slotAdministration();
        QCOMPARE(seam.count(UtDialogRequest::Modal), 1);
    }

    void swatchItem()
    {
        const GListBoxItemGraph item(QColor(1, 2, 3));
        QCOMPARE(item.width(), 80);
        QCOMPARE(item.height(), 16);
        QCOMPARE(item.color(), QColor(1, 2, 3));
    }
};

VARDO_TEST_MAIN(TestChartAdmin)
} // namespace tst_chartadmin
#include "tst_chartadmin.moc"
