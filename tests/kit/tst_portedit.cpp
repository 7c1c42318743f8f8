/*
 * Checks how the port edit judges its text, warns about a refused one, brings its own tab page to
 * the front and reads numbers out of what was typed; a last test does the same for typed
 * addresses. Form supplies a window with the edit hidden on the second page. Boxes answers each
 * dialog request at once, so it has to exist before a check that may fail, and keeps the requests
 * for comparison. Each test builds its own widgets, and the data-driven ones take theirs from the
 * matching _data slot.
 */
#include "TestMain.h"

#include "DBIpAddr.h"
#include "UtDialogs.h"
#include "UtKontainer.h"
#include "VIPEdit.h"
#include "VPortEdit.h"

#include <QtEndian>

#include <QGroupBox>
#include <QTabWidget>
#include <QVBoxLayout>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_portedit {

namespace {

// The console's tabbed windows use their own tab widget and page classes.
class OwnTabs : public QTabWidget
{
    Q_OBJECT
public:
    using QTabWidget::QTabWidget;
};

// Q_OBJECT gives a subclass a meta-object and class name of its own, so a page search that
// compared exact class names would miss these types, while one based on inheritance finds them.
class OwnPage : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
};

// A window with a tab widget of two pages; the port edit sits inside a
// group box on the second page.
struct Form
{
    explicit Form(bool ownClasses)
    {
        // All widgets made here end up as children of window through a parent argument, a layout
        // or addTab(), so destroying window deletes them and none may be deleted separately.
        auto *layout = new QVBoxLayout(&window);
        tabs = ownClasses ? new OwnTabs(&window) : new QTabWidget(&window);
        layout->addWidget(tabs);
        first = new QLineEdit;
        tabs->addTab(first, QStringLiteral("First"));
        QWidget *page = ownClasses ? new OwnPage : new QWidget;
        auto *pageLayout = new QVBoxLayout(page);
        group = new QGroupBox(QStringLiteral("Ports"), page);
        pageLayout->addWidget(group);
        auto *groupLayout = new QVBoxLayout(group);
        edit = new VPortEdit(group);
        groupLayout->addWidget(edit);
        tabs->addTab(page, QStringLiteral("Second"));
        // Starting on page 0 makes a later index of 1 proof that the check switched pages.
        tabs->setCurrentIndex(0);
    }

    // Focus can only be compared while the window is active, so the caller has to stop when this
    // returns false. On success the focus is on the first page, away from the port edit.
    bool showActive()
    {
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        first->setFocus();
        return QApplication::focusWidget() == first;
    }

    // Held by value as the root of the widget tree; the pointers below are valid exactly as long
    // as this Form.
    QWidget window;
    QTabWidget *tabs;
    QLineEdit *first;
    QGroupBox *group;
    VPortEdit *edit;
};

// Records every box shown and answers OK.
struct Boxes
{
    // The hook captures this, so the object must stay at one address while the scope is alive.
    Boxes()
        : scope([this](const UtDialogRequest &r) {
              requests << r;
              UtDialogAnswer a;
              a.button = QMessageBox::Ok;
              return a;
          })
    {
    }
    // Declared before scope, so the list is built before the hook can run and outlives it on
    // destruction.
    QList<UtDialogRequest> requests;
    UtDialogHookScope scope;
};

} // namespace

class TestPortEdit : public QObject
{
    Q_OBJECT

private slots:
    void checkValue_data();
    void checkValue();
    void checkValueShowsPage_data();
    void checkValueShowsPage();
    void disabledWithCheckIsNotFocused();
    void defaultCaption();
    void port_data();
    void port();
    void validatorBelongsToParent();
    void leadingZerosAreDecimal();
};

void TestPortEdit::checkValue_data()
{
    // The type column is cast to VPortEdit::ValidatorType. The shown column holds the expected box
    // text and is compared only in rows that fail.
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("disabled");
    QTest::addColumn<bool>("checkDisabled");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("passes");
    QTest::addColumn<QString>("shown");

    const QString none;
    QTest::newRow("valid port") << 1 << "80" << false << false << none << true << none;
    QTest::newRow("port 0") << 1 << "0" << false << false << none << false << "Invalid port number.";
    QTest::newRow("empty port") << 1 << "" << false << false << none << false << "Invalid port number.";
    // A message passed by the caller replaces the built-in text; the row above, with the same
    // input, gets the default.
    QTest::newRow("own message") << 1 << "0" << false << false << "Give a port." << false << "Give a port.";
    QTest::newRow("unfinished range") << 2 << "100-" << false << false << none << false << "Invalid port or port range.";
    QTest::newRow("port list") << 3 << "25," << false << false << none << false << "Invalid port list.";
    QTest::newRow("ports and ranges") << 4 << "25,100-" << false << false << none << false << "Invalid port list.";
    QTest::newRow("valid list") << 4 << "25,1000-2000" << false << false << none << true << none;
    // An empty text passes with type 0, although type 1 refuses it above.
    QTest::newRow("type none") << 0 << "" << false << false << none << true << none;
    // This row and the next differ only in checkDisabled: the same refused "0" passes unseen while
    // the edit is disabled, unless checking of disabled edits is switched on.
    QTest::newRow("disabled skips check") << 1 << "0" << true << false << none << true << none;
    QTest::newRow("disabled checked") << 1 << "0" << true << true << none << false << "Invalid port number.";
}

void TestPortEdit::checkValue()
{
    QFETCH(int, type);
    QFETCH(QString, text);
    QFETCH(bool, disabled);
    QFETCH(bool, checkDisabled);
    QFETCH(QString, message);
    QFETCH(bool, passes);
    QFETCH(QString, shown);

    Form form(false);
    form.edit->setValidatorType(VPortEdit::ValidatorType(type));
    QCOMPARE(int(form.edit->validatorType()), type);
    form.edit->setText(text);
    // Disabled through an ancestor counts as disabled.
    form.group->setEnabled(!disabled);
    form.edit->setCheckDisabled(checkDisabled);

    Boxes boxes;
    QCOMPARE(form.edit->checkValue(&form.window, QStringLiteral("Caption"), message), passes);
    // A refused text must bring up exactly one box, an accepted one none at all.
    QCOMPARE(boxes.requests.size(), passes ? 0 : 1);
    if (!passes) {
        const UtDialogRequest &r = boxes.requests.first();
        QCOMPARE(r.icon, QMessageBox::Warning);
        QCOMPARE(r.caption, QStringLiteral("Caption"));
        QCOMPARE(r.text, shown);
        QCOMPARE(r.parent, &form.window);
        // The text stays as the user typed it.
        QCOMPARE(form.edit->text(), text);
    }
}

void TestPortEdit::checkValueShowsPage_data()
{
    QTest::addColumn<bool>("ownClasses");
    QTest::newRow("QTabWidget") << false;
    QTest::newRow("tab widget and page subclasses") << true;
}

void TestPortEdit::checkValueShowsPage()
{
    QFETCH(bool, ownClasses);
    Form form(ownClasses);
    QVERIFY(form.showActive());
    form.edit->setText(QStringLiteral("0"));
    Boxes boxes;
    QVERIFY(!form.edit->checkValue(&form.window, QStringLiteral("Caption"), QString()));
    QCOMPARE(form.tabs->currentIndex(), 1);
    // Focus may settle only after events are processed, so this polls with the event loop running
    // instead of comparing once.
    QTRY_COMPARE(QApplication::focusWidget(), form.edit);

    // A valid text changes neither page nor focus.
    form.tabs->setCurrentIndex(0);
    // The refused check left the focus on the edit, so both page and focus are put back before the
    // valid text is tried.
    form.first->setFocus();
    form.edit->setText(QStringLiteral("25"));
    QVERIFY(form.edit->checkValue(&form.window, QStringLiteral("Caption"), QString()));
    QCOMPARE(form.tabs->currentIndex(), 0);
    QCOMPARE(QApplication::focusWidget(), form.first);
}

void TestPortEdit::disabledWithCheckIsNotFocused()
{
    Form form(true);
    QVERIFY(form.showActive());
    // Port numbers end at 65535, so 70000 is refused.
    form.edit->setText(QStringLiteral("70000"));
    form.edit->setEnabled(false);
    form.edit->setCheckDisabled(true);
    Boxes boxes;
    QVERIFY(!form.edit->checkValue(&form.window, QString(), QString()));
    QCOMPARE(boxes.requests.size(), 1);
    // The page is still brought forward so the user sees the field, but a disabled widget cannot
    // take the focus.
    QCOMPARE(form.tabs->currentIndex(), 1);
    QVERIFY(QApplication::focusWidget() != form.edit);
}

void TestPortEdit::defaultCaption()
{
    // With an empty caption argument, the box takes its caption from this stored entry.
    kont()->save(QStringLiteral("utKontCaption"), QStringLiteral("Console caption"), QString());
    VPortEdit edit;
    edit.setText(QStringLiteral("0"));
    Boxes boxes;
    QVERIFY(!edit.checkValue(nullptr, QString(), QString()));
    QCOMPARE(boxes.requests.size(), 1);
    QCOMPARE(boxes.requests.first().caption, QStringLiteral("Console caption"));
    QCOMPARE(boxes.requests.first().parent, nullptr);
}

void TestPortEdit::port_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("upper");
    // An upper value of 0 means that the text names no upper bound.
    QTest::newRow("port") << 1 << "25" << 25 << 0;
    QTest::newRow("range") << 2 << "1000-2000" << 1000 << 2000;
    // The second list entry is not an upper bound: "25,110" gives 25 for the first number and 0
    // for the upper one.
    QTest::newRow("list") << 3 << "25,110" << 25 << 0;
    QTest::newRow("open range") << 2 << "100-" << 100 << 0;
    QTest::newRow("lower missing") << 2 << "-100" << 0 << 100;
    QTest::newRow("empty") << 1 << "" << 0 << 0;
}

void TestPortEdit::port()
{
    QFETCH(int, type);
    QFETCH(QString, text);
    QFETCH(int, first);
    QFETCH(int, upper);
    VPortEdit edit;
    edit.setValidatorType(VPortEdit::ValidatorType(type));
    edit.setText(text);
    QCOMPARE(edit.text(), text);
    // Argument 1 asks for the lower or single number, argument 3 for the upper bound, so
    // "1000-2000" gives 1000 and 2000.
    QCOMPARE(edit.port(1), first);
    QCOMPARE(edit.port(3), upper);
}

void TestPortEdit::validatorBelongsToParent()
{
    QWidget parent;
    auto *edit = new VPortEdit(&parent);
    // QPointer turns null when its object is destroyed, so the check after the delete shows
    // whether the validator outlived the edit. It does because its parent is the edit's parent,
    // which deletes it in the end.
    QPointer<UtPortValidator> validator = edit->portValidator();
    QVERIFY(validator);
    QCOMPARE(validator->parent(), &parent);
    QCOMPARE(edit->property("validatorType").value<VPortEdit::ValidatorType>(), VPortEdit::Port);
    delete edit;
    QVERIFY(validator);
}

void TestPortEdit::leadingZerosAreDecimal()
{
    VIPEdit edit;
    // Typed key by key, so that every character passes the edit's input filtering.
    QTest::keyClicks(&edit, QStringLiteral("192.168.010.1"));
    QCOMPARE(edit.text(), QStringLiteral("192.168.010.1"));
    QVERIFY(edit.hasAcceptableInput());
    DBIpAddr address;
    address.set(edit.text());
    QVERIFY(!address.isNull());
    // s_addr is in network byte order and has to be converted before it can be compared with the
    // shifted parts. The third part must come out as 10; read as octal, "010" would be 8.
    const quint32 host = qFromBigEndian<quint32>(address.value().s_addr);
    QCOMPARE(host, (192u << 24) | (168u << 16) | (10u << 8) | 1u);
    QCOMPARE(address.text(), QStringLiteral("192.168.10.1"));
    // A fifth part or a letter cannot be typed.
    QTest::keyClicks(&edit, QStringLiteral(".x"));
    QCOMPARE(edit.text(), QStringLiteral("192.168.010.1"));
}

VARDO_TEST_MAIN(TestPortEdit)
} // namespace tst_portedit
#include "tst_portedit.moc"
