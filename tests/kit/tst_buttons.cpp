/*
 * Checks how the push button, radio button, check box and list box treat shortcuts, group ids,
 * pixmaps and the Return key. Widgets are built on the spot, driven through setters, properties or
 * simulated keys, and then judged by their state, their signals or the pixels they paint. The
 * tests share no state; two small helpers turn a widget into an image and tell whether anything
 * was drawn on it.
 */
#include "TestMain.h"

#include "VCheckBox.h"
#include "VListBox.h"
#include "VPushButton.h"
#include "VRadioButton.h"

#include <QDialog>
#include <QSignalSpy>
#include <QVBoxLayout>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_buttons {

namespace {

// True when every pixel of the image is fully transparent.
bool blank(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
        }
    }
    // An image without pixels also counts as blank, since neither loop runs.
    return true;
}

// What the widget itself paints, without any window background.
QImage painted(QWidget &widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined data; without the fill, pixels the widget leaves alone could
    // pass for painted ones.
    image.fill(Qt::transparent);
    // Empty flags replace the default ones, which would also draw the window background and the
    // children.
    widget.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

} // namespace

class TestButtons : public QObject
{
    Q_OBJECT

private slots:
    void accelFromText_data();
    void accelFromText();
    void mnemonicClicks();
    void buttonGroupId_data();
    void buttonGroupId();
    void drawOnlyPixmap();
    void keepsPixmap();
    void listBoxReturnReachesDefaultButton_data();
    void listBoxReturnReachesDefaultButton();
    void listBoxOtherKeysStay();
};

void TestButtons::accelFromText_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("fromText");
    QTest::addColumn<QKeySequence>("expected");
    const QKeySequence altO(Qt::ALT | Qt::Key_O);
    const QKeySequence ctrlUp(Qt::CTRL | Qt::Key_Up);
    // Three kinds with two rows each give six rows; "from text" expects the mnemonic to win, "own
    // key" the key that was set.
    for (const char *kind : {"push", "radio", "check"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1, from text").arg(QLatin1String(kind)))) << kind << true << altO;
        QTest::newRow(qPrintable(QStringLiteral("%1, own key").arg(QLatin1String(kind)))) << kind << false << ctrlUp;
    }
}

void TestButtons::accelFromText()
{
    QFETCH(QString, kind);
    QFETCH(bool, fromText);
    QFETCH(QKeySequence, expected);
    std::unique_ptr<QAbstractButton> button;
    // Generic, because setAccel() is called on the concrete widget type and not through
    // QAbstractButton.
    const auto configure = [&](auto *b) {
        QVERIFY(b->property("accelFromText").toBool());
        // The flag must be set before setAccel(). When true, the Alt+O taken from "&OK" stays and
        // Ctrl+Up is ignored; when false, Ctrl+Up replaces it. The text alone yields Alt+O in both
        // cases.
        b->setProperty("accelFromText", fromText);
        b->setText(QStringLiteral("&OK"));
        QCOMPARE(b->shortcut(), QKeySequence(Qt::ALT | Qt::Key_O));
        b->setAccel(QKeySequence(Qt::CTRL | Qt::Key_Up));
        button.reset(b);
    };
    if (kind == QLatin1String("push"))
        configure(new VPushButton);
    else if (kind == QLatin1String("radio"))
        configure(new VRadioButton);
    else
        configure(new VCheckBox);
    QCOMPARE(button->shortcut(), expected);
}

void TestButtons::mnemonicClicks()
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *button = new VPushButton(&window);
    layout->addWidget(button);
    button->setText(QStringLiteral("&Apply"));
    // accelFromText is left at its default of true, so F5 must not take effect and Alt+A from
    // "&Apply" remains the shortcut.
    button->setAccel(QKeySequence(Qt::Key_F5));
    window.show();
    window.activateWindow();
    // Shortcuts fire only in an active window, so merely showing it would not do.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    QTest::keyClick(&window, Qt::Key_F5);
    QCOMPARE(clicked.count(), 0);
    QTest::keyClick(&window, Qt::Key_A, Qt::AltModifier);
    QTRY_COMPARE(clicked.count(), 1);
}

void TestButtons::buttonGroupId_data()
{
    QTest::addColumn<bool>("grouped");
    QTest::addColumn<int>("expected");
    QTest::addColumn<int>("expectedCheck");
    QTest::newRow("in a group") << true << 5 << 6;
    QTest::newRow("plain parent") << false << -1 << -1;
}

// The id lives in the button group and not in the button. In a group, setting 5 moves the radio
// button from 1 to 5; without one, the setter changes nothing and the id stays -1.
void TestButtons::buttonGroupId()
{
    QFETCH(bool, grouped);
    QFETCH(int, expected);
    QFETCH(int, expectedCheck);
    QWidget parent;
    QButtonGroup group;
    auto *radio = new VRadioButton(&parent);
    auto *check = new VCheckBox(&parent);
    if (grouped) {
        group.addButton(radio, 1);
        group.addButton(check, 2);
    }
    QCOMPARE(radio->buttonGroupId(), grouped ? 1 : -1);
    radio->setButtonGroupId(5);
    QCOMPARE(radio->buttonGroupId(), expected);
    // setProperty() returns true only for a declared property, so this also proves that the id is
    // one.
    QVERIFY(check->setProperty("buttonGroupId", 6));
    QCOMPARE(check->property("buttonGroupId").toInt(), expectedCheck);
    if (grouped) {
        // A changed id must neither add the button a second time nor leave the old id 1 behind.
        QCOMPARE(group.buttons().size(), 2);
        QCOMPARE(group.button(5), radio);
        QCOMPARE(group.button(6), check);
        QCOMPARE(group.button(1), nullptr);
    }
}

void TestButtons::drawOnlyPixmap()
{
    QWidget parent;
    VPushButton &button = *new VPushButton(&parent);
    button.setText(QStringLiteral("Text"));
    button.resize(80, 30);
    QVERIFY(!blank(painted(button)));
    button.setDrawOnlyPixmap(true);
    // With the flag on and no pixmap set, neither the text nor a frame may be painted.
    QVERIFY(blank(painted(button)));

    QPixmap pixmap(10, 6);
    pixmap.fill(Qt::blue);
    button.setPixmap(pixmap);
    const QImage image = painted(button);
    // The 10 by 6 pixmap belongs in the top left corner unscaled: it covers columns 0 to 9 and
    // rows 0 to 5, so (10, 0) and (0, 6) are the first pixels outside.
    QCOMPARE(image.pixelColor(0, 0), QColor(Qt::blue));
    QCOMPARE(image.pixelColor(9, 5), QColor(Qt::blue));
    QCOMPARE(qAlpha(image.pixel(10, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(0, 6)), 0);
    QCOMPARE(qAlpha(image.pixel(79, 29)), 0);
}

void TestButtons::keepsPixmap()
{
    VPushButton button;
    QPixmap pixmap(7, 7);
    pixmap.fill(Qt::green);
    button.setPixmap(pixmap);
    // Equal cache keys mean that the button hands back the very same pixmap data, not a converted
    // copy.
    QCOMPARE(button.pixmap().cacheKey(), pixmap.cacheKey());
    QCOMPARE(button.property("drawOnlyPixmap").toBool(), false);
}

void TestButtons::listBoxReturnReachesDefaultButton_data()
{
    QTest::addColumn<int>("key");
    // Qt has separate key codes for the main Return key and the keypad's Enter, so both are tried.
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
}

void TestButtons::listBoxReturnReachesDefaultButton()
{
    QFETCH(int, key);
    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    auto *list = new VListBox(&dialog);
    list->addItems({"one", "two"});
    // Row 1 is made current so that the activated index can be told from a default of row 0.
    list->setCurrentRow(1);
    auto *ok = new VPushButton(&dialog);
    ok->setText(QStringLiteral("OK"));
    ok->setDefault(true);
    layout->addWidget(list);
    layout->addWidget(ok);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QSignalSpy clicked(ok, &QAbstractButton::clicked);
    QSignalSpy activated(list, &QListWidget::activated);
    QTest::keyClick(list, Qt::Key(key));
    // The list handled it...
    QCOMPARE(activated.count(), 1);
    QCOMPARE(activated.at(0).at(0).toModelIndex().row(), 1);
    // ...and the dialog got its copy once.
    QTRY_COMPARE(clicked.count(), 1);
    // Leaves time for a second click to show up, which would mean that the key reached the dialog
    // twice.
    QTest::qWait(20);
    QCOMPARE(clicked.count(), 1);
}

void TestButtons::listBoxOtherKeysStay()
{
    QDialog dialog;
    auto *list = new VListBox(&dialog);
    list->addItems({"one", "two"});
    list->setCurrentRow(0);
    auto *ok = new VPushButton(&dialog);
    ok->setDefault(true);
    QSignalSpy clicked(ok, &QAbstractButton::clicked);
    // Down moves the current row from 0 to 1 and must not click the default button.
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->currentRow(), 1);
    // Lets pending events run first, so a click that came late would still be counted.
    QTest::qWait(10);
    QCOMPARE(clicked.count(), 0);
}

VARDO_TEST_MAIN(TestButtons)
} // namespace tst_buttons
#include "tst_buttons.moc"
