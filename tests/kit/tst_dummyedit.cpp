/*
 * Exercises two line edits: one that shows an italic placeholder as long as it has no value, and a
 * password edit derived from it. Most cases are table rows holding short text steps; run() turns
 * each step into a setter call or into an event sent straight to the widget, and the test function
 * then compares text, font, echo mode and the m_edited flag. The widgets are not shown, so focus
 * and drops are simulated by hand-made events. The other tests cover the change signal, the plain
 * and hashed forms of a password, its length limit, pasting, drops, the automatic width and the
 * property names.
 */
#include "TestMain.h"

#include "DBUtil.h"
#include "VDummyLineEdit.h"
#include "VPwdLineEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_dummyedit {

namespace {

// Both texts are compared with what freshly built edits report in properties(), so a change to a
// built-in default has to be repeated here.
const QString dummyDefault = QStringLiteral("[To change this setting, click here]");
const QString pwdDefault = QStringLiteral("[To change the saved password, click here]");

// Types every character, also those beyond ASCII, as a key press with text.
void typeText(QWidget *widget, const QString &text)
{
    // Key_unknown has no editing meaning of its own, so the edit acts on the text alone. The loop
    // goes by QChar, one key event pair for each, which lets the length limit act on every single
    // character.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Hands the event over directly, so the result does not depend on which window is active, and the
// real focus widget of the application stays as it is. The reason matters as much as the type:
// popup focus must not switch the placeholder, tab focus must.
void focus(QLineEdit *edit, QEvent::Type type, Qt::FocusReason reason)
{
    QFocusEvent event(type, reason);
    QApplication::sendEvent(edit, &event);
}

// Simulates a complete drag. Qt routes a drop to the widget that accepted the drag enter before
// it, so the enter event has to come first.
void drop(QLineEdit *edit, const QString &text)
{
    // The events keep only a pointer to this object, so it must outlive both sendEvent() calls.
    QMimeData mime;
    mime.setText(text);
    const QPoint at(2, edit->height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &enter);
    QDropEvent event(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &event);
}

// Runs one step of a state-table row on the edit.
void run(VDummyLineEdit *edit, const QString &step)
{
    // Only the first colon splits the step: "type:a:b" gives the operation "type" and the argument
    // "a:b", and "on" gives an empty argument.
    const QString arg = step.section(QLatin1Char(':'), 1);
    const QString op = step.section(QLatin1Char(':'), 0, 0);
    // The steps "password" and "reset" cast without a check, so they belong only in rows that
    // build a VPwdLineEdit. An unknown step marks the test as failed, but QFAIL returns from this
    // helper only, and the caller goes on with its next step.
    if (op == QLatin1String("on"))
        edit->setDummyEnabled(true);
    else if (op == QLatin1String("off"))
        edit->setDummyEnabled(false);
    else if (op == QLatin1String("in"))
        focus(edit, QEvent::FocusIn, Qt::TabFocusReason);
    else if (op == QLatin1String("inPopup"))
        focus(edit, QEvent::FocusIn, Qt::PopupFocusReason);
    else if (op == QLatin1String("out"))
        focus(edit, QEvent::FocusOut, Qt::TabFocusReason);
    else if (op == QLatin1String("outPopup"))
        focus(edit, QEvent::FocusOut, Qt::PopupFocusReason);
    else if (op == QLatin1String("type"))
        typeText(edit, arg);
    else if (op == QLatin1String("backspace"))
        QTest::keyClick(edit, Qt::Key_Backspace);
    else if (op == QLatin1String("drop"))
        drop(edit, arg);
    else if (op == QLatin1String("setText"))
        edit->setText(arg);
    else if (op == QLatin1String("quiet"))
        edit->setTextWithoutSignal(arg);
    else if (op == QLatin1String("password"))
        static_cast<VPwdLineEdit *>(edit)->setPassword(arg);
    else if (op == QLatin1String("reset"))
        static_cast<VPwdLineEdit *>(edit)->reset();
    else if (op == QLatin1String("echoPassword"))
        edit->setEchoMode(QLineEdit::Password);
    else
        QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
}

} // namespace

// A slot ending in _data fills the table for the slot of the same name without that ending. Each
// run builds its own edit, so no edited state or placeholder passes from one row to the next.
class TestDummyEdit : public QObject
{
    Q_OBJECT

private slots:
    void states_data();
    void states();
    void signalOnFirstChange();
    void passwordForms_data();
    void passwordForms();
    void hashedFormVerifies();
    void lengthLimit_data();
    void lengthLimit();
    void pasteSwitch();
    void dropsRefused();
    void automaticResize();
    void properties();
};

// Builds one row per state or transition, nearly all of them for both classes. A row reads: steps
// to run, then the text, italic font, echo mode and edited flag expected after the last step.
void TestDummyEdit::states_data()
{
    QTest::addColumn<bool>("pwd");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<int>("echo");
    QTest::addColumn<bool>("edited");

    // Plain ints, because the echo column is declared as int and states() casts the widget's enum
    // before comparing.
    const int N = QLineEdit::Normal;
    const int P = QLineEdit::Password;
    // Must match the text that states() sets on the edit before it runs the steps.
    const QString D = QStringLiteral("<dummy>");
    for (const bool pwd : {false, true}) {
        // The echo mode expected for real input. A password edit hides it but shows its
        // placeholder in Normal mode, since a masked hint could not be read; that is why the
        // placeholder rows expect N for both classes.
        const int typing = pwd ? P : N;
        const QByteArray k = pwd ? "pwd: " : "dummy: ";
        // The prefix keeps the row tags of the two passes apart, as in "pwd: plain" and "dummy:
        // plain". The class flag is streamed here already, so each row continues with its steps.
        const auto row = [&](const char *name) -> QTestData & { return QTest::newRow((k + name).constData()) << pwd; };
        row("plain") << QStringList() << QString() << false << typing << false;
        row("placeholder") << QStringList{"on"} << D << true << N << false;
        row("placeholder to plain") << QStringList{"on", "off"} << QString() << false << typing << false;
        row("waiting") << QStringList{"on", "in"} << QString() << false << typing << false;
        row("waiting back to placeholder") << QStringList{"on", "in", "out"} << D << true << N << false;
        // A popup such as the context menu takes the focus and gives it back. Neither direction
        // may count as entering or leaving the field, so this row and the next one expect no
        // change.
        row("popup focus keeps placeholder") << QStringList{"on", "inPopup"} << D << true << N << false;
        row("popup focus out keeps waiting") << QStringList{"on", "in", "outPopup"} << QString() << false << typing << false;
        row("edited by typing") << QStringList{"on", "in", "type:ab"} << QStringLiteral("ab") << false << typing << true;
        row("edited stays on focus out") << QStringList{"on", "in", "type:ab", "out"} << QStringLiteral("ab") << false << typing << true;
        // Once edited, switching the placeholder on has no visible effect: the typed "ab" stays.
        row("edited ignores placeholder switch") << QStringList{"on", "in", "type:ab", "out", "on"} << QStringLiteral("ab") << false << typing << true;
        // An emptied field is still an edit. After "a" and a backspace the text is empty, yet
        // leaving the field does not bring the placeholder back, so a value deleted on purpose can
        // be told from one never touched.
        row("typed and deleted") << QStringList{"on", "in", "type:a", "backspace", "out"} << QString() << false << typing << true;
        row("edited without placeholder") << QStringList{"type:xy"} << QStringLiteral("xy") << false << typing << true;
        // N holds for the password edit too: setText() over the placeholder leaves the echo mode
        // at Normal, while setPassword() switches to hidden echo, as "setPassword over
        // placeholder" expects.
        row("plain setText marks edited") << QStringList{"on", "setText:v"} << QStringLiteral("v") << false << N << true;
        row("quiet text is no edit") << QStringList{"quiet:v"} << QStringLiteral("v") << false << typing << false;
        // An echo mode set while the placeholder is showing takes effect at once and leaves text
        // and italic font alone.
        row("masked placeholder") << QStringList{"on", "echoPassword"} << D << true << P << false;
        // Only for the base class, since the password edit does not accept drops; see
        // dropsRefused().
        if (!pwd)
            row("drop enters from placeholder") << QStringList{"on", "drop:zz"} << QStringLiteral("zz") << false << typing << true;
        // reset() clears the edited flag and goes back to the state the placeholder switch asks
        // for: with "on" the placeholder returns, without it the field is just empty.
        if (pwd) {
            row("setPassword over placeholder") << QStringList{"on", "password:s3cret"} << QStringLiteral("s3cret") << false << P << true;
            row("reset to placeholder") << QStringList{"on", "in", "type:ab", "reset"} << D << true << N << false;
            row("reset to plain") << QStringList{"type:ab", "reset"} << QString() << false << P << false;
            row("after reset, focus waits again") << QStringList{"on", "type:ab", "reset", "in"} << QString() << false << P << false;
        }
    }
}

void TestDummyEdit::states()
{
    QFETCH(bool, pwd);
    QFETCH(QStringList, steps);
    QFETCH(QString, text);
    QFETCH(bool, italic);
    QFETCH(int, echo);
    QFETCH(bool, edited);

    // Held by the base type so that one body serves both classes; the cast to VPwdLineEdit further
    // down is valid only when pwd is true.
    std::unique_ptr<VDummyLineEdit> edit(pwd ? new VPwdLineEdit : new VDummyLineEdit);
    // Gives drop() a definite height to aim at: with 24 pixels it drops at (2, 12).
    edit->resize(300, 24);
    edit->setDummyText(QStringLiteral("<dummy>"));
    for (const QString &step : std::as_const(steps))
        run(edit.get(), step);
    // While the placeholder is showing, text() returns the placeholder itself, so a caller cannot
    // use text() alone to learn whether there is a value.
    QCOMPARE(edit->text(), text);
    QCOMPARE(edit->font().italic(), italic);
    QCOMPARE(int(edit->echoMode()), echo);
    QCOMPARE(edit->m_edited, edited);
    if (pwd) {
        auto *p = static_cast<VPwdLineEdit *>(edit.get());
        // The placeholder is never a password.
        QCOMPARE(p->getPassword(), text == QLatin1String("<dummy>") ? QString() : text);
    }
}

// The signal announces a change made by the user. Switching the placeholder on, replacing its text
// and the quiet setter must all leave the count at 0; the first key press then raises it to 1,
// with true as the argument.
void TestDummyEdit::signalOnFirstChange()
{
    VDummyLineEdit edit;
    QSignalSpy valid(&edit, &VDummyLineEdit::signalTextIsValid);
    edit.setDummyEnabled(true);
    edit.setDummyText(QStringLiteral("other placeholder"));
    edit.setTextWithoutSignal(QStringLiteral("quiet"));
    QCOMPARE(valid.count(), 0);
    QTest::keyClick(&edit, Qt::Key_A);
    QCOMPARE(valid.count(), 1);
    QCOMPARE(valid.at(0).at(0).toBool(), true);
}

// Compares the two ways to read a password. With hashing off, the stored form is "NUL:" followed
// by the plain text, so an empty password gives the bare prefix, whether the field was never
// touched or was typed in and emptied.
void TestDummyEdit::passwordForms_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("dbPassword");
    QTest::newRow("untouched placeholder") << QStringList{"on", "in", "out"} << QString() << QStringLiteral("NUL:");
    QTest::newRow("typed") << QStringList{"type:pa ss"} << QStringLiteral("pa ss") << QStringLiteral("NUL:pa ss");
    QTest::newRow("typed and deleted") << QStringList{"on", "in", "type:a", "backspace"} << QString() << QStringLiteral("NUL:");
    QTest::newRow("set") << QStringList{"on", "password:\u00e9t\u00e9"} << QStringLiteral("\u00e9t\u00e9") << QStringLiteral("NUL:\u00e9t\u00e9");
}

void TestDummyEdit::passwordForms()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, password);
    QFETCH(QString, dbPassword);
    VPwdLineEdit edit;
    for (const QString &step : std::as_const(steps))
        run(&edit, step);
    QCOMPARE(edit.getPassword(), password);
    QCOMPARE(edit.getDBPassword(), dbPassword);
}

// With hashing on, the stored form can no longer be compared with a fixed string, so the test
// checks its shape and lets dbPbkdfVerify() decide whether it belongs to the typed password.
void TestDummyEdit::hashedFormVerifies()
{
    VPwdLineEdit edit;
    edit.setHashEnabled(true);
    // Longer than the 24 bytes the field takes without hashing, and ending in a character beyond
    // ASCII, so a cut or a wrong encoding would show in the comparison below.
    const QString typed = QStringLiteral("a password longer than twenty-four bytes \u00fc");
    typeText(&edit, typed);
    QCOMPARE(edit.getPassword(), typed);
    const QString stored = edit.getDBPassword();
    // The length counts the prefix too: 4 characters "SHA:" and 56 after it.
    QCOMPARE(stored.size(), 60);
    QVERIFY(stored.startsWith(QLatin1String("SHA:")));
    QVERIFY(dbPbkdfVerify(typed, stored));
    // One more character at the end must be enough to fail; it would pass if the end of a long
    // password were ignored.
    QVERIFY(!dbPbkdfVerify(typed + QLatin1Char('x'), stored));
    // A new salt every time.
    QVERIFY(edit.getDBPassword() != stored);
}

void TestDummyEdit::lengthLimit_data()
{
    QTest::addColumn<bool>("hash");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    const QString a24 = QString(24, QLatin1Char('a'));
    const QString e12 = QString(12, QChar(0xe9));
    QTest::newRow("24 ascii") << false << a24 << a24;
    QTest::newRow("25th refused") << false << a24 + QLatin1Char('b') << a24;
    QTest::newRow("12 two-byte fill") << false << e12 + QChar(0xe9) << e12;
    // 23 bytes are used and the next character needs two, which makes 25, so it is refused as a
    // whole and the last byte stays free.
    QTest::newRow("23 ascii and a two-byte") << false << QString(23, QLatin1Char('a')) + QChar(0xe9) << QString(23, QLatin1Char('a'));
    QTest::newRow("hashing: no limit") << true << a24 + a24 << a24 + a24;
}

void TestDummyEdit::lengthLimit()
{
    QFETCH(bool, hash);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    VPwdLineEdit edit;
    edit.setHashEnabled(hash);
    typeText(&edit, typed);
    QCOMPARE(edit.text(), kept);

    // Switching hashing back off limits the field again.
    if (hash) {
        // The 48 characters typed under hashing are cleared first, so that the second round starts
        // from an empty field. left(24) counts characters, which equals bytes here because the
        // only hashing row is pure ASCII.
        edit.setHashEnabled(false);
        edit.clear();
        typeText(&edit, typed);
        QCOMPARE(edit.text(), typed.left(24));
    }
}

// Pasting is off by default, and each way in has to be closed: the shortcut, the paste() slot and
// the entry of the context menu. After setPasteEnabled(true) the same shortcut works and counts as
// an edit.
void TestDummyEdit::pasteSwitch()
{
    VPwdLineEdit edit;
    QApplication::clipboard()->setText(QStringLiteral("pasted\nrest"));
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    edit.paste();
    QCOMPARE(edit.text(), QString());
    {
        // createStandardContextMenu() leaves the menu to its caller, hence the unique_ptr.
        std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        for (QAction *a : menu->actions()) {
            // Compared by its beginning, because the entry may carry the shortcut after its text.
            // The translation is looked up in QLineEdit's own context to match the entry in any
            // language.
            if (a->text().startsWith(QLineEdit::tr("&Paste"))) {
                QVERIFY(!a->isEnabled());
                a->trigger();
            }
        }
    }
    QCOMPARE(edit.text(), QString());
    QVERIFY(!edit.m_edited);

    edit.setPasteEnabled(true);
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    // The clipboard holds "pasted\nrest", and only the part before the line break arrives.
    QCOMPARE(edit.text(), QStringLiteral("pasted"));
    QVERIFY(edit.m_edited);
}

void TestDummyEdit::dropsRefused()
{
    VPwdLineEdit edit;
    QVERIFY(!edit.acceptDrops());
}

// With automatic resizing on, the minimum width is the placeholder's width in the edit's current
// font plus 10 pixels. It only grows: after the long text, the short "x" leaves the width where it
// was.
void TestDummyEdit::automaticResize()
{
    VDummyLineEdit edit;
    edit.setDummyEnabled(true);
    edit.setDummyText(QStringLiteral("short"));
    QCOMPARE(edit.minimumWidth(), 0);
    edit.setDummyAutomaticResize(true);
    const int shortWidth = edit.minimumWidth();
    QCOMPARE(shortWidth, edit.fontMetrics().horizontalAdvance(QStringLiteral("short")) + 10);
    const QString longer = QStringLiteral("a considerably longer placeholder text");
    edit.setDummyText(longer);
    const int longWidth = edit.minimumWidth();
    QCOMPARE(longWidth, edit.fontMetrics().horizontalAdvance(longer) + 10);
    QVERIFY(longWidth > shortWidth);
    edit.setDummyText(QStringLiteral("x"));
    QCOMPARE(edit.minimumWidth(), longWidth);
}

// Reaches the settings by their property names, as strings. setProperty() returns true only for a
// declared property, so these checks fail if a name is changed or its declaration is lost.
void TestDummyEdit::properties()
{
    VPwdLineEdit edit;
    QCOMPARE(edit.property("dummyEnabled").toBool(), false);
    QCOMPARE(edit.property("dummyText").toString(), pwdDefault);
    QCOMPARE(edit.property("pasteEnabled").toBool(), false);
    QCOMPARE(edit.property("hashEnabled").toBool(), false);
    QVERIFY(edit.setProperty("hashEnabled", true));
    QVERIFY(edit.getHashEnabled());
    // With hashing on there is no validator, which goes with the missing length limit in
    // lengthLimit().
    QVERIFY(!edit.validator());
    VDummyLineEdit dummy;
    QCOMPARE(dummy.getDummyText(), dummyDefault);
    QVERIFY(dummy.setProperty("dummyAutomaticResize", true));
    QVERIFY(dummy.getDummyAutomaticResize());
}

VARDO_TEST_MAIN(TestDummyEdit)
} // namespace tst_dummyedit
#include "tst_dummyedit.moc"
