/*
 * Checks how spin boxes turn text into an integer, mark text out of range, step by key, wheel and
 * arrow button, and report a failed check. The displayed text and the stored value are separate:
 * textValue() and isValid() judge the text as it stands, while _value() takes a pending text over
 * first. Text arrives in two ways: type() sends keys, which the editor may refuse, whereas
 * setText() can also place text that could not be typed. With decimal places, values and ranges
 * are integers scaled by a power of ten.
 */
#include "TestMain.h"

#include "UtDialogs.h"
#include "VSpinBox.h"
#include "VSpinWidget.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_spinbox {

namespace {

// Tests for the exact default error colour; after setErrorForegroundColor() with another colour
// this returns false even for a text in error.
bool isRed(const VSpinBoxBase &box)
{
    return box.editor()->palette().color(QPalette::Text) == QColor(Qt::red);
}

// Replaces the editor's text by typing it, key by key.
void type(VSpinBoxBase &box, const QString &text)
{
    // The editor's own selectAll() takes in a prefix and suffix too, unlike the box's selectAll(),
    // which selects only the number.
    box.editor()->selectAll();
    QTest::keyClick(box.editor(), Qt::Key_Delete);
    QTest::keyClicks(box.editor(), text);
}

// Sends the event straight to the widget, so the widget need not be shown. The delta is in eighths
// of a degree, where 120 is one notch of a usual wheel; positive turns away from the user.
void turnWheel(QWidget *widget, int delta)
{
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

// Has its own meta-object, so its class name is not that of QTabWidget, though it inherits from
// it.
class OwnTabs : public QTabWidget
{
    Q_OBJECT
public:
    using QTabWidget::QTabWidget;
};

} // namespace

class TestSpinBox : public QObject
{
    Q_OBJECT

private slots:
    void decimalsTyped_data();
    void decimalsTyped();
    void decimalsSet_data();
    void decimalsSet();
    void decimalsWithSuffix();
    void decimalPlacesRedisplay();
    void aboveMaximumTypedInRed();
    void updateDisplayExArrows_data();
    void updateDisplayExArrows();
    void upAfterTyping();
    void textStaysOnTab();
    void wrapping_data();
    void wrapping();
    void specialValueText();
    void prefixAndSuffix();
    void signalsPerKeystroke();
    void wheel_data();
    void wheel();
    void wheelAccumulatorPerSpinBox();
    void arrowButtons();
    void enablingKeepsTheText_data();
    void enablingKeepsTheText();
    void checkValue_data();
    void checkValue();
    void properties();
};

void TestSpinBox::decimalsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("valid");
    QTest::newRow("12.5") << "12.5" << "12.5" << 1250 << true;
    // The maximum of 10000 stands for 100.00, so 100.01 is 10001, one too many. It can still be
    // typed, and is only marked as invalid.
    QTest::newRow("100.01 out of range") << "100.01" << "100.01" << 10001 << false;
    // With two decimal places the key "4" is dropped, leaving 1.23.
    QTest::newRow("third decimal refused") << "1.234" << "1.23" << 123 << true;
    // In binary floating point 0.29 * 100 comes out just below 29, so cutting off the fraction
    // would give 28. The same holds for 1.15 and 115 in the next row.
    QTest::newRow("0.29 rounds") << "0.29" << "0.29" << 29 << true;
    QTest::newRow("1.15 rounds") << "1.15" << "1.15" << 115 << true;
    QTest::newRow("letters refused") << "7x.5" << "7.5" << 750 << true;
}

void TestSpinBox::decimalsTyped()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, value);
    QFETCH(bool, valid);
    VSpinBox box;
    // The bounds below are in hundredths because of the two decimal places: 0 to 10000 means 0.00
    // to 100.00.
    box.setDecimalPlaces(2);
    box.setMinValue(0);
    box.setMaxValue(10000);
    type(box, typed);
    QCOMPARE(box.text(), shown);
    QCOMPARE(box.textValue(), value);
    QCOMPARE(box.isValid(), valid);
    QCOMPARE(isRed(box), !valid);
}

void TestSpinBox::decimalsSet_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("valid");
    // Only decimals that matter count against the limit of two: "1.500" is as good as 1.5, while
    // "1.505" in the next row is invalid although a rounded value can be read from it.
    QTest::newRow("trailing zeros do not count") << "1.500" << 150 << true;
    QTest::newRow("three decimals") << "1.505" << 151 << false;
    QTest::newRow("0.29") << "0.29" << 29 << true;
    QTest::newRow("0.57") << "0.57" << 57 << true;
    QTest::newRow("whole number") << "42" << 4200 << true;
    QTest::newRow("negative below range") << "-1" << -100 << false;
    QTest::newRow("no number") << "abc" << 0 << false;
    // Scaled by 100 this is 9999999999, more than an int holds (2147483647), so the reading is 0
    // and the text invalid, just as for a text without a number.
    QTest::newRow("beyond int") << "99999999.99" << 0 << false;
}

void TestSpinBox::decimalsSet()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QFETCH(bool, valid);
    VSpinBox box;
    box.setDecimalPlaces(2);
    box.setRange(0, 10000);
    box.setText(text);
    QCOMPARE(box.textValue(), value);
    QCOMPARE(box.isValid(), valid);
}

void TestSpinBox::decimalsWithSuffix()
{
    VSpinBox box;
    box.setDecimalPlaces(2);
    box.setRange(0, 10000);
    box.setSuffix(QStringLiteral(" %"));
    // The minimum is shown with all its decimal places and the suffix, before any text is set.
    QCOMPARE(box.text(), QStringLiteral("0.00 %"));
    box.setText(QStringLiteral("12.50 %"));
    QVERIFY(box.isValid());
    QCOMPARE(box.textValue(), 1250);
    QVERIFY(!isRed(box));

    // Typing into the number part keeps the suffix and is checked as a number.
    box.editor()->setSelection(0, 5);
    QTest::keyClicks(box.editor(), QStringLiteral("7.255"));
    QCOMPARE(box.text(), QStringLiteral("7.25 %"));
    QVERIFY(box.isValid());
    // Reading the value takes the text over, and the display must come out the same afterwards.
    QCOMPARE(box._value(), 725);
    QCOMPARE(box.text(), QStringLiteral("7.25 %"));
}

void TestSpinBox::decimalPlacesRedisplay()
{
    VSpinBox box;
    box.setRange(0, 100000);
    box._setValue(1234);
    QCOMPARE(box.text(), QStringLiteral("1234"));
    // Changes only the display: the stored 1234 stays, and is now shown as 1234 / 100 = 12.34.
    box.setDecimalPlaces(2);
    QCOMPARE(box.text(), QStringLiteral("12.34"));
    box._setValue(5);
    QCOMPARE(box.text(), QStringLiteral("0.05"));
    // The same n changes nothing, not even a pending text.
    box.setText(QStringLiteral("3.1"));
    box.setDecimalPlaces(2);
    QCOMPARE(box.text(), QStringLiteral("3.1"));
    // A real change redisplays the stored value, which is still 5; the pending "3.1" was never
    // read and is dropped.
    box.setDecimalPlaces(0);
    QCOMPARE(box.text(), QStringLiteral("5"));
}

void TestSpinBox::aboveMaximumTypedInRed()
{
    VSpinBoxBase box(0, 99);
    // Typing past the maximum is let through so that the user sees the whole number, in the error
    // colour.
    type(box, QStringLiteral("150"));
    QCOMPARE(box.text(), QStringLiteral("150"));
    QVERIFY(!box.isValid());
    QVERIFY(isRed(box));
    QCOMPARE(box.textValue(), 150);
    // A new error colour has to reach a text that is already marked, without waiting for the next
    // edit.
    box.setErrorForegroundColor(Qt::magenta);
    QCOMPARE(box.editor()->palette().color(QPalette::Text), QColor(Qt::magenta));
    box.setErrorForegroundColor(Qt::red);
    type(box, QStringLiteral("15"));
    QVERIFY(box.isValid());
    QVERIFY(!isRed(box));
    // Group separators and signs are no part of a number.
    type(box, QStringLiteral("+1,5"));
    QCOMPARE(box.text(), QStringLiteral("15"));
}

void TestSpinBox::updateDisplayExArrows_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("wrapping");
    QTest::addColumn<bool>("up");
    QTest::addColumn<bool>("down");
    // Up is expected only for a number below the maximum and down only for one above the minimum;
    // wrapping keeps both on, since a step is then possible at either end.
    QTest::newRow("above maximum") << "150" << false << false << true;
    QTest::newRow("at maximum") << "99" << false << false << true;
    QTest::newRow("below minimum") << "-5" << false << true << false;
    QTest::newRow("at minimum") << "0" << false << true << false;
    QTest::newRow("inside") << "50" << false << true << true;
    QTest::newRow("wrapping above") << "150" << true << true << true;
    QTest::newRow("wrapping below") << "-5" << true << true << true;
}

void TestSpinBox::updateDisplayExArrows()
{
    QFETCH(QString, text);
    QFETCH(bool, wrapping);
    QFETCH(bool, up);
    QFETCH(bool, down);
    VSpinBoxBase box(0, 99);
    box.setWrapping(wrapping);
    // The stored 50 alone would enable both arrows, so rows with one arrow off show that the text
    // decides, not the value.
    box._setValue(50);
    box.setText(text);
    box.updateDisplayEx();
    QCOMPARE(box.controls()->isUpEnabled(), up);
    QCOMPARE(box.controls()->isDownEnabled(), down);
    // Neither interpreted nor rewritten.
    QCOMPARE(box.text(), text);
}

void TestSpinBox::upAfterTyping()
{
    VSpinBoxBase box(0, 99);
    box._setValue(10);
    type(box, QStringLiteral("42"));
    // The step starts from the typed text, not from the stored 10: 42 is taken over first and
    // becomes 43, where stepping the old value would give 11.
    QTest::keyClick(box.editor(), Qt::Key_Up);
    QCOMPARE(box._value(), 43);
    QCOMPARE(box.text(), QStringLiteral("43"));
    QTest::keyClick(box.editor(), Qt::Key_Down);
    QTest::keyClick(box.editor(), Qt::Key_Down);
    QCOMPARE(box._value(), 41);
}

void TestSpinBox::textStaysOnTab()
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *box = new VSpinBoxBase(0, 99, 1, &window);
    auto *next = new QLineEdit(&window);
    layout->addWidget(box);
    layout->addWidget(next);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    box->setFocus();
    // Setting the focus on the box must pass it on to the inner editor, which receives the keys
    // that follow.
    QTRY_VERIFY(box->editor()->hasFocus());
    type(*box, QStringLiteral("77"));
    // Neither Return nor leaving the field may change the typed text.
    QTest::keyClick(box->editor(), Qt::Key_Return);
    QTest::keyClick(box->editor(), Qt::Key_Tab);
    QTRY_VERIFY(next->hasFocus());
    QCOMPARE(box->text(), QStringLiteral("77"));
    // A read of the value takes the text over.
    QCOMPARE(box->_value(), 77);
}

void TestSpinBox::wrapping_data()
{
    QTest::addColumn<bool>("wrapping");
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("up");
    QTest::addColumn<int>("result");
    // Steps are 2 wide in a range of 0 to 10. From 10 a step up would reach 12, so it lands on the
    // minimum, 0, without carrying the excess over.
    QTest::newRow("wrap up from maximum") << true << 10 << true << 0;
    QTest::newRow("wrap down from minimum") << true << 0 << false << 10;
    QTest::newRow("stop at maximum") << false << 10 << true << 10;
    QTest::newRow("stop at minimum") << false << 0 << false << 0;
    // 8 + 2 = 10 is still inside the range, so reaching the bound exactly does not wrap.
    QTest::newRow("wrap only past the bound") << true << 8 << true << 10;
}

void TestSpinBox::wrapping()
{
    QFETCH(bool, wrapping);
    QFETCH(int, start);
    QFETCH(bool, up);
    QFETCH(int, result);
    VSpinBoxBase box(0, 10, 2);
    box.setWrapping(wrapping);
    box._setValue(start);
    if (up)
        box.stepUp();
    else
        box.stepDown();
    QCOMPARE(box._value(), result);
    QCOMPARE(box.text(), QString::number(result));
}

void TestSpinBox::specialValueText()
{
    VSpinBoxBase box(0, 99);
    box.setSpecialValueText(QStringLiteral("Unlimited"));
    QCOMPARE(box.text(), QStringLiteral("Unlimited"));
    // The minimum's own display is a valid text.
    QVERIFY(box.isValid());
    QVERIFY(!isRed(box));
    // The special text stands for the minimum, so it reads as 0 although it holds no digits.
    QCOMPARE(box.textValue(), 0);
    box._setValue(5);
    QCOMPARE(box.text(), QStringLiteral("5"));
    // The special text can be typed: its beginning is Intermediate.
    type(box, QStringLiteral("Unli"));
    QCOMPARE(box.text(), QStringLiteral("Unli"));
    box.setText(QStringLiteral("  Unlimited "));
    // Interpreting ignores the surrounding blanks, recognises the special text, sets the minimum
    // and rewrites the display in its plain form.
    box.interpretText();
    QCOMPARE(box._value(), 0);
    QCOMPARE(box.text(), QStringLiteral("Unlimited"));

    VSpinBox decimals;
    decimals.setDecimalPlaces(1);
    decimals.setRange(10, 100);
    decimals.setSpecialValueText(QStringLiteral("Off"));
    QCOMPARE(decimals.text(), QStringLiteral("Off"));
    QVERIFY(decimals.isValid());
    // The special text reads as the scaled minimum: 10, which is 1.0 with one decimal place, and
    // not 0.
    QCOMPARE(decimals.textValue(), 10);
}

void TestSpinBox::prefixAndSuffix()
{
    VSpinBoxBase box(0, 1000);
    box.setPrefix(QStringLiteral("max "));
    box.setSuffix(QStringLiteral(" MB"));
    box._setValue(20);
    QCOMPARE(box.text(), QStringLiteral("max 20 MB"));
    QCOMPARE(box.cleanText(), QStringLiteral("20"));
    QCOMPARE(box.textValue(), 20);
    QVERIFY(box.isValid());
    // Only the number is selected, so the keys typed next replace 20 and leave prefix and suffix
    // standing.
    box.selectAll();
    QCOMPARE(box.editor()->selectedText(), QStringLiteral("20"));
    QTest::keyClicks(box.editor(), QStringLiteral("35"));
    QCOMPARE(box.text(), QStringLiteral("max 35 MB"));
    // Stepping has to find the number between prefix and suffix: 35 is read from "max 35 MB" and
    // becomes 36.
    box.stepUp();
    QCOMPARE(box._value(), 36);
    QCOMPARE(box.prefix(), QStringLiteral("max "));
    box.setPrefix(QString(""));
    QVERIFY(box.prefix().isNull());
}

void TestSpinBox::signalsPerKeystroke()
{
    VSpinBoxBase box(0, 99);
    // Cleared before the spies are attached, so that neither the old text nor the clearing itself
    // is counted.
    box.editor()->clear();
    QSignalSpy ints(&box, qOverload<int>(&VSpinBoxBase::valueChanged));
    QSignalSpy texts(&box, qOverload<const QString &>(&VSpinBoxBase::valueChanged));
    QTest::keyClicks(box.editor(), QStringLiteral("500"));
    QCOMPARE(ints.count(), 3);
    QCOMPARE(texts.count(), 3);
    // The three keys give 5, 50 and 500. Each is reported as typed, so a receiver can get a number
    // above the maximum of 99.
    QCOMPARE(ints.at(2).at(0).toInt(), 500);
    QCOMPARE(texts.at(2).at(0).toString(), QStringLiteral("500"));
    QCOMPARE(ints.at(0).at(0).toInt(), 5);
}

void TestSpinBox::wheel_data()
{
    QTest::addColumn<QList<int>>("deltas");
    QTest::addColumn<int>("value");
    QTest::newRow("one notch away") << QList<int>{120} << 51;
    QTest::newRow("one notch towards") << QList<int>{-120} << 49;
    QTest::newRow("two notches at once") << QList<int>{240} << 52;
    QTest::newRow("half a notch") << QList<int>{60} << 50;
    // Each event is only an eighth of a notch; 8 * 15 = 120 adds up to a single step.
    QTest::newRow("eight touchpad events") << QList<int>(8, 15) << 51;
    // 16 * -15 = -240 makes two steps down. If the 30 left on the other box counted here, the sum
    // would be -210 and give only one.
    QTest::newRow("sixteen touchpad events") << QList<int>(16, -15) << 48;
    // Opposite turns cancel out: 60 - 60 + 60 leaves 60, half a notch, so the value stays at 50.
    QTest::newRow("back and forth") << QList<int>{60, -60, 60} << 50;
}

void TestSpinBox::wheel()
{
    QFETCH(QList<int>, deltas);
    QFETCH(int, value);
    VSpinBoxBase other(0, 99);
    turnWheel(&other, 30); // another spin box's leftover must not count
    VSpinBoxBase box(0, 99);
    box.resize(80, 24);
    box._setValue(50);
    for (const int d : std::as_const(deltas))
        turnWheel(&box, d);
    QCOMPARE(box._value(), value);
}

void TestSpinBox::wheelAccumulatorPerSpinBox()
{
    VSpinBoxBase a(0, 99);
    VSpinBoxBase b(0, 99);
    a._setValue(50);
    b._setValue(50);
    // A sum shared by both boxes would reach 180 and move the second one. Kept apart, each holds
    // 90, and the further 30 completes a notch for b alone.
    turnWheel(&a, 90);
    turnWheel(&b, 90);
    QCOMPARE(a._value(), 50);
    QCOMPARE(b._value(), 50);
    turnWheel(&b, 30);
    QCOMPARE(b._value(), 51);
}

void TestSpinBox::arrowButtons()
{
    VSpinBoxBase box(0, 5);
    box.resize(80, 24);
    box.show();
    // The box has to be on screen and laid out before its buttons are clicked with the mouse.
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QToolButton *up = box.controls()->upButton();
    QToolButton *down = box.controls()->downButton();
    QVERIFY(up->autoRepeat());
    // A new box stands at its minimum, so there is nothing to step down to until the first click
    // up.
    QVERIFY(!down->isEnabled());
    QTest::mouseClick(up, Qt::LeftButton);
    QCOMPARE(box._value(), 1);
    QVERIFY(down->isEnabled());
    box._setValue(5);
    QVERIFY(!up->isEnabled());
    box.setEnabled(false);
    QVERIFY(!down->isEnabled());
    QVERIFY(!box.editor()->isEnabled());
    // Enabling the box again must not simply switch everything on; the arrows go back to what the
    // value allows, which at 5 is a step down.
    box.setEnabled(true);
    QVERIFY(down->isEnabled());
    QVERIFY(box.upRect().isValid());
}

void TestSpinBox::enablingKeepsTheText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("typed");
    QTest::addColumn<bool>("throughParent");
    QTest::newRow("set, in range") << "42" << false << false;
    QTest::newRow("set, above the range") << "1000" << false << false;
    QTest::newRow("set, above the range, through the page") << "1000" << false << true;
    QTest::newRow("typed, through the page") << "17" << true << true;
    QTest::newRow("the value's own text") << "0" << false << false;
}

// Switches the box, or the page around it, on and off and expects the text, even one out of range,
// to stay without a signal. The final read takes the text over and limits it, so 1000 becomes 999.
void TestSpinBox::enablingKeepsTheText()
{
    QFETCH(QString, text);
    QFETCH(bool, typed);
    QFETCH(bool, throughParent);
    QWidget page;
    auto *box = new VSpinBoxBase(0, 999, 1, &page);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // Disabling the page reaches the box only as an inherited change of state, a different path
    // from calling setEnabled() on the box itself.
    QWidget *switched = throughParent ? &page : static_cast<QWidget *>(box);
    switched->setEnabled(false);
    if (typed) {
        // A disabled editor takes no keys, so the box is enabled for the typing and disabled again
        // before the loop starts.
        switched->setEnabled(true);
        type(*box, text);
        switched->setEnabled(false);
    } else {
        box->setText(text);
        box->updateDisplayEx();
    }
    // Attached only now, so signals from setting or typing the text are left out of the count.
    QSignalSpy values(box, qOverload<int>(&VSpinBoxBase::valueChanged));
    QSignalSpy texts(box, qOverload<const QString &>(&VSpinBoxBase::valueChanged));
    for (bool on : {true, false, true}) {
        switched->setEnabled(on);
        QCOMPARE(box->text(), text);
        QCOMPARE(box->editor()->isEnabled(), on);
        // The arrows follow both the state and the pending text: with "1000" up stays off even
        // when enabled, because the number is not below 999.
        QCOMPARE(box->controls()->isUpEnabled(), on && text.toInt() < 999);
        QCOMPARE(box->controls()->isDownEnabled(), on && text.toInt() > 0);
    }
    // Switching is no edit.
    QCOMPARE(values.count(), 0);
    QCOMPARE(texts.count(), 0);
    // The text is the value once it is read.
    QCOMPARE(box->_value(), qMin(text.toInt(), 999));
}

void TestSpinBox::checkValue_data()
{
    QTest::addColumn<bool>("ownTabs");
    QTest::newRow("QTabWidget") << false;
    QTest::newRow("tab widget subclass") << true;
}

void TestSpinBox::checkValue()
{
    QFETCH(bool, ownTabs);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    QTabWidget *tabs = ownTabs ? new OwnTabs(&window) : new QTabWidget(&window);
    layout->addWidget(tabs);
    auto *first = new QLineEdit;
    tabs->addTab(first, QStringLiteral("One"));
    auto *page = new QWidget;
    auto *pageLayout = new QVBoxLayout(page);
    // The extra level puts the box below a child of the page, so finding the tab to show takes a
    // climb through more than one parent.
    auto *inner = new QWidget(page);
    pageLayout->addWidget(inner);
    auto *innerLayout = new QVBoxLayout(inner);
    auto *box = new VSpinBox(inner);
    innerLayout->addWidget(box);
    tabs->addTab(page, QStringLiteral("Two"));
    box->setRange(1, 100);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    first->setFocus();

    // The hook refers to this list, so it is declared first and outlives the hook. Answering OK at
    // once keeps the modal box from waiting for a user.
    QList<UtDialogRequest> shown;
    UtDialogHookScope hook([&shown](const UtDialogRequest &r) {
        shown << r;
        UtDialogAnswer a;
        a.button = QMessageBox::Ok;
        return a;
    });

    box->setText(QStringLiteral("500"));
    QVERIFY(!box->checkValue(QStringLiteral("Limits"), QStringLiteral("Give a value from 1 to 100.")));
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().icon, QMessageBox::Warning);
    QCOMPARE(shown.first().caption, QStringLiteral("Limits"));
    QCOMPARE(shown.first().text, QStringLiteral("Give a value from 1 to 100."));
    QCOMPARE(shown.first().parent, nullptr);
    QCOMPARE(tabs->currentIndex(), 1);
    QTRY_COMPARE(QApplication::focusWidget(), box->editor());
    // The refused text is left as it was, for the user to correct.
    QCOMPARE(box->text(), QStringLiteral("500"));

    box->setText(QStringLiteral("50"));
    QVERIFY(box->checkValue(QStringLiteral("Limits"), QString()));
    // Still the one request from before: an accepted text shows no box, so the empty message is
    // never used.
    QCOMPARE(shown.size(), 1);
    QCOMPARE(box->value(), 50);
}

void TestSpinBox::properties()
{
    VSpinBox box;
    // setProperty() returns true only for a declared property that accepts the value. The maximum
    // goes first so that 300 is in range when it is set.
    QVERIFY(box.setProperty("maxValue", 500));
    QVERIFY(box.setProperty("value", 300));
    QCOMPARE(box.property("value").toInt(), 300);
    QVERIFY(box.setProperty("decimalPlaces", 1u));
    // The stored 300 is unchanged and shown with one decimal place as 30.0.
    QCOMPARE(box.text(), QStringLiteral("30.0"));
    QCOMPARE(box.property("errorForegroundColor").value<QColor>(), QColor(Qt::red));
    QCOMPARE(box.editor()->objectName(), QStringLiteral("qt_spinbox_edit"));
    QVERIFY(!box.editor()->hasFrame());
    QVERIFY(box.setProperty("buttonSymbols", int(VSpinBoxBase::PlusMinus)));
    QCOMPARE(box.buttonSymbols(), VSpinBoxBase::PlusMinus);
    // The value 7 is to be ignored, leaving the symbols set before.
    box.setButtonSymbols(VSpinBoxBase::ButtonSymbols(7));
    QCOMPARE(box.buttonSymbols(), VSpinBoxBase::PlusMinus);
}

// The moc output is included below because the Q_OBJECT classes are declared in this source file
// and not in a header.
VARDO_TEST_MAIN(TestSpinBox)
} // namespace tst_spinbox
#include "tst_spinbox.moc"
