/*
 * Checks that line edits take a text only up to its first CR or LF, whichever way it comes in, and
 * that they place the cursor and report refused pastes as expected. enter() is the common way in:
 * it brings a text into an edit by one of six paths, and addPaths() turns these into data rows
 * that several tests share. LogSpy collects the debug messages meanwhile, so a test can count the
 * line logged for a cut.
 */
#include "TestMain.h"

#include "UtDebugObject.h"
#include "VDummyLineEdit.h"
#include "VIPEdit.h"
#include "VLineEdit.h"
#include "VPortEdit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QSignalSpy>
#include <QRegularExpressionValidator>
#include <QMenu>
#include <QMimeData>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_lineedit {

namespace {

const char cutLine[] = "VLineEdit: the attempt to paste a text containing the character 'CR' or 'LF'. Text will be cut.";

// Collects the debug messages logged while it lives.
class LogSpy : public QObject
{
public:
    LogSpy()
    {
        UtDebugObject::s_instance->setForward(true);
        // Direct, so the text is in the list before the logging call returns and no event loop has
        // to run. With this spy as context the connection ends when the spy does.
        connect(UtDebugObject::s_instance, &UtDebugObject::signalDebugMessage, this,
                [this](int, UtDebugObject::MessageType, const QString &text, const QDateTime &) {
                    texts << text;
                },
                Qt::DirectConnection);
    }
    int count(const QString &text) const { return int(texts.count(text)); }
    bool mentions(const QString &part) const
    {
        for (const QString &t : texts) {
            if (t.contains(part))
                return true;
        }
        return false;
    }
    QStringList texts;
};

// The first four are what a user does, the last two are calls by the program;
// refusedPasteIsReported() expects a report for the first group only.
enum class Path { PasteKey, ContextMenu, MiddleButton, Drop, SetText, Insert };

// Brings `text` into the edit by one of the ways text enters a line edit.
bool enter(VLineEdit *edit, Path path, const QString &text)
{
    switch (path) {
    case Path::PasteKey:
        QApplication::clipboard()->setText(text);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        return true;
    case Path::ContextMenu: {
        QApplication::clipboard()->setText(text);
        std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
        for (QAction *a : menu->actions()) {
            // The entry's text may carry a shortcut behind the word, so only its start is
            // compared, in Qt's own translation.
            if (a->text().startsWith(QLineEdit::tr("&Paste"))) {
                a->trigger();
                return true;
            }
        }
        return false;
    }
    case Path::MiddleButton:
        QApplication::clipboard()->setText(text, QClipboard::Selection);
        QTest::mouseClick(edit, Qt::MiddleButton);
        return true;
    case Path::Drop: {
        QMimeData mime;
        mime.setText(text);
        const QPointF at(edit->width() - 2, edit->height() / 2);
        // QApplication hands a drop to the widget that accepted the drag before it, so the enter
        // event has to be sent first.
        QDragEnterEvent dragEnter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &dragEnter);
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &drop);
        return drop.isAccepted();
    }
    case Path::SetText:
        edit->setText(text);
        return true;
    case Path::Insert:
        edit->insert(text);
        return true;
    }
    return false;
}

} // namespace

} // namespace tst_lineedit
// The macro has to stand at global scope, so the namespace is closed before it and opened again
// after. Without it Path could not be a data column.
Q_DECLARE_METATYPE(tst_lineedit::Path)
namespace tst_lineedit {

class TestLineEdit : public QObject
{
    Q_OBJECT

private slots:
    void cutAtLineBreak_data();
    void cutAtLineBreak();
    void textWithoutBreakIsNotLogged_data();
    void textWithoutBreakIsNotLogged();
    void leadingLineFeedReplacesSelection_data();
    void leadingLineFeedReplacesSelection();
    void cursorAfterSetText();
    void cursorAfterFocusOut_data();
    void cursorAfterFocusOut();
    void subclassesCutToo();
    void refusedPasteIsReported_data();
    void refusedPasteIsReported();

private:
    void addPaths();
};

void TestLineEdit::addPaths()
{
    QTest::addColumn<Path>("path");
    QTest::newRow("paste key") << Path::PasteKey;
    QTest::newRow("context menu") << Path::ContextMenu;
    QTest::newRow("middle button") << Path::MiddleButton;
    QTest::newRow("drop") << Path::Drop;
    QTest::newRow("setText") << Path::SetText;
    QTest::newRow("insert") << Path::Insert;
}

void TestLineEdit::refusedPasteIsReported_data()
{
    addPaths();
}

// A pasted, middle-button or dropped text the validator refuses goes in not
// at all and is reported once; one it takes, a typed key it refuses and
// text set by the program are not reported.
void TestLineEdit::refusedPasteIsReported()
{
    QFETCH(Path, path);
    if (path == Path::MiddleButton && !QApplication::clipboard()->supportsSelection())
        QSKIP("this platform has no selection clipboard");
    const bool pasted = path != Path::SetText && path != Path::Insert;
    VLineEdit edit;
    edit.resize(200, 24);
    edit.setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[a-z]*")), &edit));
    QSignalSpy refused(&edit, &VLineEdit::pasteRefused);
    // The validator takes small letters only, so the typed 1 is refused, and without a report.
    QTest::keyClicks(&edit, QStringLiteral("ab1"));
    QCOMPARE(edit.text(), QStringLiteral("ab"));
    QCOMPARE(refused.count(), 0);
    edit.end(false);
    QVERIFY(enter(&edit, path, QStringLiteral("c d")));
    // setText() is not held to the validator and leaves "c d" in the edit, so it is left out here;
    // insert() is refused but not reported.
    if (path != Path::SetText)
        QCOMPARE(edit.text(), QStringLiteral("ab"));
    QCOMPARE(refused.count(), pasted ? 1 : 0);
    edit.setText(QStringLiteral("ab"));
    // Setting the text has put the cursor at 0, so it is moved to the end again. A paste then
    // makes "abcd" and setText() makes "cd"; both contain "cd".
    edit.end(false);
    QVERIFY(enter(&edit, path, QStringLiteral("cd")));
    QVERIFY2(edit.text().contains(QLatin1String("cd")), qPrintable(edit.text()));
    QCOMPARE(refused.count(), pasted ? 1 : 0);
}

void TestLineEdit::cutAtLineBreak_data()
{
    addPaths();
}

void TestLineEdit::cutAtLineBreak()
{
    QFETCH(Path, path);
    if (path == Path::MiddleButton && !QApplication::clipboard()->supportsSelection())
        QSKIP("this platform has no selection clipboard");
    VLineEdit edit;
    edit.resize(200, 24);
    LogSpy log;
    QVERIFY(enter(&edit, path, QStringLiteral("abc\r\ndef")));
    QCOMPARE(edit.text(), QStringLiteral("abc"));
    // CR and LF together make one cut and one log line. The part cut off, here "def", must not
    // show up in the log.
    QCOMPARE(log.count(QLatin1String(cutLine)), 1);
    QVERIFY(!log.mentions(QStringLiteral("def")));

    // A lone LF cuts as well as CR.
    edit.clear();
    QVERIFY(enter(&edit, path, QStringLiteral("xy\nz\rw")));
    QCOMPARE(edit.text(), QStringLiteral("xy"));
}

void TestLineEdit::textWithoutBreakIsNotLogged_data()
{
    addPaths();
}

void TestLineEdit::textWithoutBreakIsNotLogged()
{
    QFETCH(Path, path);
    if (path == Path::MiddleButton && !QApplication::clipboard()->supportsSelection())
        QSKIP("this platform has no selection clipboard");
    VLineEdit edit;
    edit.resize(200, 24);
    LogSpy log;
    QVERIFY(enter(&edit, path, QStringLiteral("plain text")));
    QCOMPARE(edit.text(), QStringLiteral("plain text"));
    QCOMPARE(log.count(QLatin1String(cutLine)), 0);
}

// Only paths that leave the selection in place: setText() replaces the whole text, and a click or
// a drop acts at the mouse position.
void TestLineEdit::leadingLineFeedReplacesSelection_data()
{
    QTest::addColumn<Path>("path");
    QTest::newRow("paste key") << Path::PasteKey;
    QTest::newRow("context menu") << Path::ContextMenu;
    QTest::newRow("insert") << Path::Insert;
}

void TestLineEdit::leadingLineFeedReplacesSelection()
{
    QFETCH(Path, path);
    VLineEdit edit;
    edit.setText(QStringLiteral("keep SELECTED keep"));
    // Selects the 8 characters of SELECTED from position 5. Before the line feed there is nothing,
    // so an empty text replaces the selection and two spaces remain between the words.
    edit.setSelection(5, 8);
    QVERIFY(enter(&edit, path, QStringLiteral("\nreplacement")));
    QCOMPARE(edit.text(), QStringLiteral("keep  keep"));
}

void TestLineEdit::cursorAfterSetText()
{
    VLineEdit edit;
    edit.resize(60, 24);
    edit.setText(QStringLiteral("a value much longer than the field can show at once"));
    QCOMPARE(edit.cursorPosition(), 0);
    // The base class puts the cursor at the end.
    QLineEdit plain;
    plain.setText(QStringLiteral("abc"));
    QCOMPARE(plain.cursorPosition(), 3);
}

void TestLineEdit::cursorAfterFocusOut_data()
{
    QTest::addColumn<Qt::FocusReason>("reason");
    QTest::addColumn<int>("cursor");
    QTest::newRow("tab") << Qt::TabFocusReason << 0;
    QTest::newRow("backtab") << Qt::BacktabFocusReason << 0;
    QTest::newRow("mouse") << Qt::MouseFocusReason << 0;
    QTest::newRow("other") << Qt::OtherFocusReason << 0;
    // Focus lost to a popup or to another window usually comes back to the field, so the cursor
    // stays at 4 there.
    QTest::newRow("popup") << Qt::PopupFocusReason << 4;
    QTest::newRow("active window") << Qt::ActiveWindowFocusReason << 4;
}

void TestLineEdit::cursorAfterFocusOut()
{
    QFETCH(Qt::FocusReason, reason);
    QFETCH(int, cursor);
    VLineEdit edit;
    edit.setText(QStringLiteral("0123456789"));
    edit.setCursorPosition(4);
    QFocusEvent out(QEvent::FocusOut, reason);
    QApplication::sendEvent(&edit, &out);
    QCOMPARE(edit.cursorPosition(), cursor);
}

void TestLineEdit::subclassesCutToo()
{
    VIPEdit ip;
    ip.insert(QStringLiteral("10.0.0.1\n10.0.0.2"));
    QCOMPARE(ip.text(), QStringLiteral("10.0.0.1"));
    VPortEdit port;
    port.setText(QStringLiteral("25\r110"));
    QCOMPARE(port.text(), QStringLiteral("25"));
    VDummyLineEdit dummy;
    dummy.insert(QStringLiteral("x\ny"));
    QCOMPARE(dummy.text(), QStringLiteral("x"));

    // Connections and calls by name reach the cutting slots as well.
    VLineEdit edit;
    // QLineEdit's setText() and insert() are not virtual. A call by name looks in the most derived
    // class first, so VLineEdit has to declare both as slots for its cutting versions to be found.
    QVERIFY(QMetaObject::invokeMethod(&edit, "setText", Q_ARG(QString, QStringLiteral("by\nname"))));
    QCOMPARE(edit.text(), QStringLiteral("by"));
    QLineEdit source;
    // A connection made from strings is checked only at run time, so its result is tested.
    QVERIFY(connect(&source, SIGNAL(textEdited(QString)), &edit, SLOT(insert(QString))));
    edit.clear();
    emit source.textEdited(QStringLiteral("sig\rnal"));
    QCOMPARE(edit.text(), QStringLiteral("sig"));
}

VARDO_TEST_MAIN(TestLineEdit)
} // namespace tst_lineedit
#include "tst_lineedit.moc"
