// Questions to the administrator, server-side paths and the file helpers.

#include "TestMain.h"

#include "UtDialogs.h"
#include "UtKontainer.h"
#include "VpbUtMessage.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>

#include <unistd.h>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_messagehelpers {

namespace {

// Answers every request with the next prepared answer and keeps the requests.
struct Answerer
{
    // Answers are taken from the front, so a test must queue them in the order in which its calls
    // open dialogs. Once the list is empty, a request gets a default-built UtDialogAnswer, which
    // is why a test that expects no dialog may leave it empty.
    QList<UtDialogAnswer> answers;
    QList<UtDialogRequest> requests;
    // Declared after the two lists, so they exist before the hook does and outlive it. The lambda
    // captures this, so an Answerer has to stay where it was built.
    UtDialogHookScope scope{[this](const UtDialogRequest &r) {
        requests << r;
        return answers.isEmpty() ? UtDialogAnswer() : answers.takeFirst();
    }};
};

// Builds the answer to a message box; only the button is set, the other fields keep their
// defaults.
UtDialogAnswer button(QMessageBox::StandardButton b)
{
    UtDialogAnswer a;
    a.button = b;
    return a;
}

// Builds the answer to a file dialog. An empty name stands for a cancelled dialog, because
// accepted is then false.
UtDialogAnswer file(const QString &name)
{
    UtDialogAnswer a;
    a.accepted = !name.isEmpty();
    a.text = name;
    return a;
}

// A file that cannot be opened reads as "<missing>", so that it never compares equal to an empty
// file.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Replaces what the file held, since WriteOnly truncates. The bytes are on disk on return because
// f closes as it goes out of scope. A failing QVERIFY leaves only this helper, so the calling test
// marks the failure but runs on.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

// The tests share the one container behind kont(). Those that store a window or "osversion" remove
// the entry again, and each test that saves or reads files uses "/Files/..." keys of its own, so a
// folder remembered by one test is not proposed in another.
class TestMessageHelpers : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the other tests; wantCorrect expects this caption back in its request.
    void initTestCase() { kont()->save(QString::fromLatin1(utKontCaption), QStringLiteral("Console")); }

    // Only an explicit No means that the user does not want to correct the input. Closing the box
    // or pressing Escape counts as Yes, so the safe way out is to stay in the form.
    void wantCorrect_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("expected");
        QTest::newRow("yes") << int(QMessageBox::Yes) << true;
        QTest::newRow("no") << int(QMessageBox::No) << false;
        QTest::newRow("closed") << int(QMessageBox::NoButton) << true;
        QTest::newRow("escape") << int(QMessageBox::Escape) << true;
    }

    void wantCorrect()
    {
        QFETCH(int, answer);
        QFETCH(bool, expected);
        Answerer a;
        a.answers << button(QMessageBox::StandardButton(answer));
        QWidget parent;
        QCOMPARE(vpbUtWantCorrect(&parent, QStringLiteral("Bad port.")), expected);
        QCOMPARE(a.requests.size(), 1);
        const UtDialogRequest &r = a.requests.front();
        QCOMPARE(r.parent, &parent);
        QCOMPARE(r.caption, QStringLiteral("Console"));
        // The caller's text comes first and the fixed question is appended to it, so callers pass
        // only the description of the problem.
        QCOMPARE(r.text, QStringLiteral("Bad port.<nobr><br>Do you want to correct the problem?</nobr>"));
        QCOMPARE(r.buttons, QMessageBox::Yes | QMessageBox::No);
    }

    // The result tells whether the caller may go on, so the button works in reverse: Yes, correct
    // it, gives false, and No gives true. In the "valid" row the prepared Yes stays unused,
    // because no box is opened.
    void checkMailAddress_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("expected");
        QTest::addColumn<int>("boxes");
        QTest::newRow("valid") << "a@b.c" << int(QMessageBox::Yes) << true << 0;
        QTest::newRow("invalid, correct it") << "a b" << int(QMessageBox::Yes) << false << 1;
        QTest::newRow("invalid, go on") << "a b" << int(QMessageBox::No) << true << 1;
    }

    void checkMailAddress()
    {
        QFETCH(QString, text);
        QFETCH(int, answer);
        QFETCH(bool, expected);
        QFETCH(int, boxes);
        Answerer a;
        a.answers << button(QMessageBox::StandardButton(answer));
        QLineEdit edit;
        QRegularExpressionValidator validator(QRegularExpression(QStringLiteral("[^ @]+@[^ @]+")));
        edit.setValidator(&validator);
        edit.setText(text);
        QCOMPARE(vpbUtCheckMailAddress(nullptr, &edit), expected);
        QCOMPARE(a.requests.size(), boxes);
        if (boxes)
            QVERIFY(a.requests.front().text.startsWith(
                QStringLiteral("<nobr>The email address should be specified in a correct format.</nobr>")));
    }

    // A line end counts as one character: "abc\nd" is 5 long and passes a limit of 5. In
    // "abc\ndefgh" with limit 5 the first paragraph and its end use up 4, so one character of the
    // second still fits; the selection starts at index 1 of paragraph 1 and holds "efgh". Rows
    // that pass carry -1 because their position is not compared.
    void textEditLength_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("expected");
        QTest::addColumn<int>("block");       // selection start: paragraph
        QTest::addColumn<int>("blockIndex");  // and index in it
        QTest::addColumn<QString>("selected");
        QTest::newRow("exactly at the limit") << "abcde" << 5 << true << -1 << -1 << "";
        QTest::newRow("line end counts") << "abc\nd" << 5 << true << -1 << -1 << "";
        QTest::newRow("second paragraph") << "abc\ndefgh" << 5 << false << 1 << 1 << "efgh";
        // QTextCursor::selectedText gives a paragraph break as U+2029 instead of a newline, hence
        // the character in the expected text.
        QTest::newRow("cut in the first paragraph") << "abcdefg\nxy" << 3 << false << 0 << 3
                                                    << QStringLiteral("defg\u2029xy");
        QTest::newRow("limit 0") << "ab" << 0 << false << 0 << 0 << "ab";
    }

    void textEditLength()
    {
        QFETCH(QString, text);
        QFETCH(int, limit);
        QFETCH(bool, expected);
        QFETCH(int, block);
        QFETCH(int, blockIndex);
        QFETCH(QString, selected);
        Answerer a;
        QTextEdit edit;
        edit.setPlainText(text);
        QCOMPARE(vpbUtCheckTextEditLength(&edit, limit, nullptr, QStringLiteral("Too long.")), expected);
        // Text within the limit must neither raise a box nor leave a selection behind.
        if (expected) {
            QVERIFY(a.requests.isEmpty());
            QVERIFY(!edit.textCursor().hasSelection());
            return;
        }
        QCOMPARE(a.requests.size(), 1);
        QCOMPARE(a.requests.front().icon, QMessageBox::Warning);
        QCOMPARE(a.requests.front().text, QStringLiteral("Too long."));
        const QTextCursor c = edit.textCursor();
        // Turns the absolute cursor position into a paragraph and an index in it. For "abc\ndefgh"
        // the selection starts at 5 and the second block at 4, which gives block 1, index 1.
        const QTextBlock start = edit.document()->findBlock(c.selectionStart());
        QCOMPARE(start.blockNumber(), block);
        QCOMPARE(c.selectionStart() - start.position(), blockIndex);
        // The surplus is selected up to the end of the document. A block's length includes its
        // closing separator, hence the minus 1: for "abc\ndefgh" this is 4 + 6 - 1 = 9.
        QCOMPARE(c.selectionEnd(), edit.document()->lastBlock().position() + edit.document()->lastBlock().length() - 1);
        QCOMPARE(c.selectedText(), selected);
    }

    // Yes with a central window: tst_savechanges.cpp, on the stand-in.
    void savePreviousChanges_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("no") << int(QMessageBox::No);
        QTest::newRow("closed") << int(QMessageBox::NoButton);
    }

    void savePreviousChanges()
    {
        QFETCH(int, answer);
        // A plain QObject is stored where the central window is looked up. With No or a closed box
        // the result is false.
        QObject notAWindow;
        kont()->saveObject(QString::fromLatin1(utKontFWindow), &notAWindow);
        Answerer a;
        a.answers << button(QMessageBox::StandardButton(answer));
        QVERIFY(!vpbUtSavePreviousChanges(nullptr));
        QCOMPARE(a.requests.size(), 1);
        QCOMPARE(a.requests.front().icon, QMessageBox::Warning);
        QVERIFY(a.requests.front().text.contains(QStringLiteral("Do you want to apply changes?")));
        // The entry refers to a local object, so it has to go before that object does.
        kont()->remove(QString::fromLatin1(utKontFWindow));
    }

    // With no window stored there is nothing to apply the changes to, so even Yes gives false. The
    // question is still asked, and a text passed by the caller replaces the default one.
    void savePreviousChangesWithoutWindow()
    {
        kont()->remove(QString::fromLatin1(utKontFWindow));
        Answerer a;
        a.answers << button(QMessageBox::Yes);
        QVERIFY(!vpbUtSavePreviousChanges(nullptr, QStringLiteral("Apply?")));
        QCOMPARE(a.requests.front().text, QStringLiteral("Apply?"));
    }

    // The stored number decides the direction: 0 turns slashes into backslashes, 1 and 2 turn
    // backslashes into slashes. An unset key behaves like 0. Separators that already fit stay as
    // they are, so "\backup/x" becomes "\backup\x" by changing only the second one.
    void normalizeSlashes_data()
    {
        QTest::addColumn<int>("os"); // -1: never stored
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("backslash system") << 0 << "C:/store/backup" << "C:\\store\\backup";
        QTest::newRow("slash system keeps slashes") << 1 << "C:/store/backup" << "C:/store/backup";
        QTest::newRow("unset reads as 0") << -1 << "C:/store/backup" << "C:\\store\\backup";
        QTest::newRow("unset keeps backslashes") << -1 << "\\backup\\x" << "\\backup\\x";
        QTest::newRow("unset, mixed") << -1 << "\\backup/x" << "\\backup\\x";
        QTest::newRow("system 1") << 1 << "\\backup\\x" << "/backup/x";
        QTest::newRow("system 2") << 2 << "\\backup\\x" << "/backup/x";
    }

    void normalizeSlashes()
    {
        QFETCH(int, os);
        QFETCH(QString, path);
        QFETCH(QString, expected);
        const QString key = QStringLiteral("osversion");
        // A negative number removes the key instead of storing it, which keeps "never stored"
        // apart from a stored 0.
        if (os < 0)
            kont()->remove(key);
        else
            kont()->save(key, os);
        QCOMPARE(vpbUtNormalizeSlashes(path), expected);
        // Leaves the key unset, so that the next test does not inherit this system.
        kont()->remove(key);
    }

    // The first argument of both file helpers is the key under which the folder of the last
    // accepted file is remembered. The steps build on each other: two saves set a folder per key,
    // two cancelled dialogs show what was remembered, and a read then moves the second key to the
    // first folder.
    void fileDirectoryIsRememberedPerKey()
    {
        QTemporaryDir one, two;
        Answerer a;
        a.answers << file(one.filePath("a.crt")) << file(two.filePath("b.crt"));
        QVERIFY(vpbUtSaveDataToFile("/Files/one", "Certificate (*.crt)", "a.crt", "1", nullptr));
        QVERIFY(vpbUtSaveDataToFile("/Files/two", "Certificate (*.crt)", "b.crt", "2", nullptr));
        QCOMPARE(a.requests[0].kind, UtDialogRequest::SaveFile);
        // Nothing is remembered under the key yet, so the folder part is empty and the proposal is
        // just "/" and the file name.
        QCOMPARE(a.requests[0].value, QStringLiteral("/a.crt"));
        QCOMPARE(a.requests[0].filter, QStringLiteral("Certificate (*.crt)"));

        // Cancelling remembers nothing and reads nothing.
        a.answers << file(QString()) << file(QString());
        QVERIFY(!vpbUtSaveDataToFile("/Files/one", "", "c.crt", "3", nullptr));
        QVERIFY(vpbUtGetDataFromFile("/Files/two", "", "Open", nullptr).isNull());
        // A save dialog is offered the remembered folder with the new file name, an open dialog
        // the folder alone. Both calls were cancelled, so these are still the folders of the first
        // two saves.
        QCOMPARE(a.requests[2].value, one.path() + "/c.crt");
        QCOMPARE(a.requests[3].value, two.path());
        QCOMPARE(a.requests[3].kind, UtDialogRequest::OpenFile);
        QCOMPARE(a.requests[3].caption, QStringLiteral("Open"));

        a.answers << file(one.filePath("a.crt"));
        // Reads back the "1" saved at the start, but under the second key, whose folder changes
        // from two to one.
        QCOMPARE(vpbUtGetDataFromFile("/Files/two", "", "Open", nullptr), QStringLiteral("1"));
        a.answers << file(QString());
        // Cancelled on purpose; the call is made only to see which folder it proposes.
        vpbUtGetDataFromFile("/Files/two", "", "Open", nullptr);
        QCOMPARE(a.requests.last().value, one.path()); // the last read moved it
    }

    // Bytes that are not valid UTF-8 are read as Latin-1: 0xfc cannot start a UTF-8 character, so
    // "Gr\xfc\xdf" becomes "Grüß". Text ends at the first zero byte; that row gives the length 5
    // because QByteArray would otherwise stop at the zero itself. An empty file gives an empty
    // text that is not null, and only a missing one gives null.
    void fileContents_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // "<missing>": no file
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("null");
        QTest::newRow("utf-8") << QByteArray("Gr\xc3\xbc\xc3\x9f \xc4\x8d") << QString::fromUtf8("Grüß č") << false;
        QTest::newRow("latin-1 fallback") << QByteArray("Gr\xfc\xdf") << QString::fromUtf8("Grüß") << false;
        QTest::newRow("cut at zero") << QByteArray("ab\0cd", 5) << "ab" << false;
        QTest::newRow("empty") << QByteArray("") << "" << false;
        QTest::newRow("missing") << QByteArray("<missing>") << "" << true;
    }

    void fileContents()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        QFETCH(bool, null);
        QTemporaryDir dir;
        const QString path = dir.filePath("in.crt");
        if (bytes != "<missing>")
            writeBytes(path, bytes);
        Answerer a;
        a.answers << file(path);
        const QString text = vpbUtGetDataFromFile("/Files/in", "", "Open", nullptr);
        // Checked on its own because a null QString compares equal to an empty one, so the
        // comparison of the texts would not tell a missing file from an empty one.
        QCOMPARE(text.isNull(), null);
        QCOMPARE(text, expected);
    }

    // Two- and three-byte characters and the final newline must survive both ways. The first
    // answer serves the save and the second the read, and both name the same file.
    void savedTextRoundTrips()
    {
        QTemporaryDir dir;
        const QString text = QString::fromUtf8("-----BEGIN-----\nŽluťoučký kůň 日本\n");
        Answerer a;
        a.answers << file(dir.filePath("x.crt")) << file(dir.filePath("x.crt"));
        QVERIFY(vpbUtSaveDataToFile("/Files/rt", "", "x.crt", text, nullptr));
        QCOMPARE(readAll(dir.filePath("x.crt")), text.toUtf8());
        QCOMPARE(vpbUtGetDataFromFile("/Files/rt", "", "Open", nullptr), text);
    }

    void ownerOnlyFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("key.pem");
        writeBytes(path, "old");
        // In these flags each hex digit covers one class: owner, user, group, other. The file
        // starts out readable by everyone, so the test shows that saving over it also narrows the
        // rights it already had.
        QFile::setPermissions(path, QFileDevice::Permissions(0x6644)); // rw-r--r--
        Answerer a;
        a.answers << file(path);
        QVERIFY(vpbUtSaveDataToFile("/Files/key", "", "key.pem", "secret", nullptr,
                                    QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        // Qt reports the rights of the owner and, separately, those of the current user. The test
        // owns the file, so owner-only read and write shows up as four flags.
        QCOMPARE(QFile::permissions(path), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
        QCOMPARE(readAll(path), QByteArray("secret"));
    }

    void failedWriteKeepsTheOldFile()
    {
        QTemporaryDir dir;
        // A file where a folder should be: the new file cannot be made.
        writeBytes(dir.filePath("plain"), "x");
        Answerer a;
        a.answers << file(dir.filePath("plain/x.crt"));
        QVERIFY(!vpbUtSaveDataToFile("/Files/fail", "", "x.crt", "new", nullptr));

        // The super-user may write into a read-only folder, so the second half cannot fail as
        // intended for it. The first half has already run by then.
        if (geteuid() == 0)
            QSKIP("folder permissions do not bind the super-user");
        const QString folder = dir.filePath("ro");
        QVERIFY(QDir().mkdir(folder));
        writeBytes(folder + "/x.crt", "old");
        // Only the folder loses its write right, x.crt itself stays writable. Writing straight
        // into it would therefore succeed; the expected failure shows that a save has to create a
        // new file in the folder.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        a.answers << file(folder + "/x.crt");
        const bool written = vpbUtSaveDataToFile("/Files/fail", "", "x.crt", "new", nullptr);
        // Restored before the checks, because a failing check returns at once and QTemporaryDir
        // could not empty a folder that is still read-only.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY(!written);
        QCOMPARE(readAll(folder + "/x.crt"), QByteArray("old"));
    }
};

VARDO_TEST_MAIN(TestMessageHelpers)
} // namespace tst_messagehelpers
#include "tst_messagehelpers.moc"
