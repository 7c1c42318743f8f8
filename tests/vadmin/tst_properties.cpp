// The bookmark properties dialog: enabling of Apply, changes in place,
// renames and product changes through the bookmark view, the replace
// question, refused names and failed saves.

#include "TestMain.h"

#include "Bookmark.h"
#include "Bookmarks.h"
#include "DlgProperties.h"
#include "UtKontainer.h"
#include "VAdminExe.h"
#include "VCheckBox.h"
#include "UtDialogs.h"
#include "VLineEdit.h"
#include "VPushButton.h"
#include "VPwdLineEdit.h"
#include "importbookmarks_fakeview.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <memory>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_properties {

namespace {

// Writes a stub program: the stamp starts at offset 2000, between filler bytes, and the file is
// made executable. A failed open, a short write or a failed chmod returns false.
bool writeProgram(const QString& path, const QByteArray& stamp)
{
    QFile file(path);
    const QByteArray content = QByteArray(2000, 'x') + g_vardoStampHead + '<' + stamp + '>' + QByteArray(100, 'y');
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return false;
    file.close();
    return ::chmod(QFile::encodeName(path).constData(), 0755) == 0;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Types into the password field as a user would: the field takes the
// focus (its placeholder goes), then the keys; an empty text is typed as
// one character and a backspace.
void typePassword(VPwdLineEdit* edit, const QString& text)
{
    // Sent directly, so the field gets the event without its window having to be shown or active.
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &focusIn);
    if (text.isEmpty()) {
        // keyClicks() with an empty text would send no key at all, and the field would count as
        // untouched. The extra key and the backspace leave it empty but edited.
        QTest::keyClicks(edit, QStringLiteral("x"));
        QTest::keyClick(edit, Qt::Key_Backspace);
    } else {
        QTest::keyClicks(edit, text);
    }
}

// The values of a bookmark as one line.
QString describe(const Bookmark* b)
{
    if (!b)
        return QStringLiteral("none");
    // The " null" mark separates a null password from an empty one, as both print as pw=[]. The
    // four-argument arg() fills %3 to %6 in one pass, leaving %7 for the last call.
    return QStringLiteral("%1 app=%2 host=[%3] user=[%4] pw=[%5]%6 save=%7")
        .arg(b->m_name)
        .arg(b->m_appId)
        .arg(b->m_host, b->m_username, b->m_password, b->m_password.isNull() ? QStringLiteral(" null") : QString())
        .arg(int(b->m_savePassword));
}

} // namespace

// Drives the dialog on a bookmark "Office" that init() puts both in the static dictionary and on
// disk. A test opens the dialog by key, the product number as two digits plus the name as in
// "02Office", sets the widgets directly and clicks Apply or Cancel. It then compares what the
// action left behind: the dialog's result, the calls logged by m_view, the dictionary entry and
// the files in the bookmark folder. Messages go to m_boxes through the hook.
class TestProperties : public QObject
{
    Q_OBJECT

    QTemporaryDir m_programs;
    QString m_folder;
    std::unique_ptr<VAdminExe> m_finder;
    std::unique_ptr<FakeBookView> m_view;
    QList<UtDialogRequest> m_boxes;
    std::unique_ptr<UtDialogHookScope> m_boxHook;

    QString file(const QString& name) const { return m_folder + u'/' + name; }
    // Lists hidden files too, so a stray dot file would fail the comparisons; the sort by name
    // gives a fixed order.
    QStringList files() const { return QDir(m_folder).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    // A bookmark in the dictionary and on disk.
    void add(const QString& name, const QString& host, const QString& user, const QString& password, bool save)
    {
        auto b = std::make_unique<Bookmark>(name, 2, host, user, password, save);
        QVERIFY(b->saveFile());
        // Taken before the insert, because the order in which arguments are evaluated is not
        // fixed: b could already be moved from when key() was called. With product 2 the key for
        // "Mem" is "02Mem".
        const QString key = b->key();
        Bookmarks::m_dictBook.insert(key, std::move(b));
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensWithTheBookmark();
    void cancelChangesNothing();
    void applyEnabling_data();
    void applyEnabling();
    void changesInPlace_data();
    void changesInPlace();
    void saveSetWithoutTypingKeepsPassword();
    void renames_data();
    void renames();
    void refusedNames_data();
    void refusedNames();
    void productChangeThatCannotBeSaved();
};

void TestProperties::initTestCase()
{
    QVERIFY(m_programs.isValid());
    // "own" stays empty and is recorded as the application's directory; the stubs lie in
    // "programs", the directory passed to the finder.
    const QString own = m_programs.path() + QStringLiteral("/own");
    const QString dir = m_programs.path() + QStringLiteral("/programs");
    QVERIFY(QDir().mkpath(own) && QDir().mkpath(dir));
    ::chmod(QFile::encodeName(own).constData(), 0755);
    ::chmod(QFile::encodeName(dir).constData(), 0755);
    // The stamps differ in their second field, 2 and 3. productChangeThatCannotBeSaved() needs the
    // second program to have another product to pick.
    QVERIFY(writeProgram(dir + QStringLiteral("/postadmin"), "1;2;6.1.0;22"));
    QVERIFY(writeProgram(dir + QStringLiteral("/other"), "1;3;1.0.0;22"));
    kont()->save(QStringLiteral("applicationDirPath"), own);
    m_finder = std::make_unique<VAdminExe>(QStringList{dir});
    QCOMPARE(m_finder->programs().size(), 2);
}

// Runs before every data row. The folder, the dictionary and the settings outlive a test, so they
// are set up afresh here; otherwise a row would start with what the last one left, such as a
// "Home.bvpb" from a rename.
void TestProperties::init()
{
    m_folder = vardoTestHome() + QStringLiteral("/.vardo/admin");
    QDir(m_folder).removeRecursively();
    QVERIFY(QDir().mkpath(m_folder));
    kont()->m_registryRoot = QStringLiteral("/AdminExe");
    kont()->save(QStringLiteral("bookmarkDirPath"), m_folder);
    Bookmarks::m_directory = m_folder;
    Bookmarks::m_dictBook.clear();
    m_boxes.clear();
    m_boxHook = std::make_unique<UtDialogHookScope>([this](const UtDialogRequest& r) {
        UtDialogAnswer a;
        if (r.kind == UtDialogRequest::Message) {
            m_boxes.append(r);
            a.button = QMessageBox::Ok;
        }
        return a;
    });
    m_view = std::make_unique<FakeBookView>();
    // Comes last, since add() writes its file into the folder set up above and inserts into the
    // dictionary just cleared.
    add(QStringLiteral("Office"), QStringLiteral("mail.example.org:44337"), QStringLiteral("admin"),
        QStringLiteral("old"), true);
}

void TestProperties::cleanup()
{
    m_view.reset();
    m_boxHook.reset();
    Bookmarks::m_dictBook.clear();
}

void TestProperties::opensWithTheBookmark()
{
    // The lower-case key still finds "Office", and the name field shows the stored spelling, not
    // that of the key.
    DlgProperties dialog(nullptr, QStringLiteral("02office"));
    QCOMPARE(dialog.objectName(), QStringLiteral("DlgProperties"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Bookmark Properties"));
    QCOMPARE(dialog.m_ledName->text(), QStringLiteral("Office"));
    QCOMPARE(dialog.m_cboApplication->currentText(), QStringLiteral("Vardo Postbay"));
    QCOMPARE(dialog.m_cboHost->count(), 1);
    QCOMPARE(dialog.m_cboHost->currentText(), QStringLiteral("mail.example.org:44337"));
    QCOMPARE(dialog.m_ledUsername->text(), QStringLiteral("admin"));
    QVERIFY(dialog.m_chkSavePassword->isChecked());
    // The stored password never enters the field.
    QVERIFY(!dialog.m_ledPassword->m_edited);
    // Looks for the password rather than for an empty text, since an untouched field may show a
    // placeholder.
    QVERIFY(!dialog.m_ledPassword->text().contains(QStringLiteral("old")));
    QCOMPARE(dialog.m_ledPassword->getPassword(), QString());
    QVERIFY(!dialog.m_pbtnApply->isEnabled());
    QVERIFY(!dialog.m_lblWarning->pixmap().isNull());
    const Qt::WindowFlags flags = dialog.windowFlags();
    QVERIFY(flags & Qt::WindowTitleHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
}

void TestProperties::cancelChangesNothing()
{
    const QByteArray before = readAll(file(QStringLiteral("Office.bvpb")));
    DlgProperties dialog(nullptr, QStringLiteral("02Office"));
    dialog.m_ledName->setText(QStringLiteral("Changed"));
    dialog.m_pbtnCancel->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(m_view->m_log.isEmpty());
    QCOMPARE(files(), QStringList({"Office.bvpb"}));
    QCOMPARE(readAll(file(QStringLiteral("Office.bvpb"))), before);
}

void TestProperties::applyEnabling_data()
{
    QTest::addColumn<QString>("field");
    for (const char* f : {"name", "host", "user"})
        QTest::newRow(f) << f;
}

// Each row empties one field, then fills it: the emptied field keeps Apply disabled though it
// differs from the stored value, and "x" enables it.
void TestProperties::applyEnabling()
{
    QFETCH(QString, field);
    DlgProperties dialog(nullptr, QStringLiteral("02Office"));
    const auto set = [&](const QString& text) {
        if (field == u"name")
            dialog.m_ledName->setText(text);
        else if (field == u"host")
            dialog.m_cboHost->setEditText(text);
        else
            dialog.m_ledUsername->setText(text);
    };
    set(QString());
    QVERIFY(!dialog.m_pbtnApply->isEnabled());
    // click() does nothing on a disabled button, so the view's log must stay empty.
    dialog.m_pbtnApply->click();
    QVERIFY(m_view->m_log.isEmpty());
    set(QStringLiteral("x"));
    QVERIFY(dialog.m_pbtnApply->isEnabled());

    // The password and the save box alone count as changes too.
    DlgProperties other(nullptr, QStringLiteral("02Office"));
    // This dialog and the third open on the unchanged bookmark, so a single edit is what enables
    // Apply.
    other.m_chkSavePassword->click();
    QVERIFY(other.m_pbtnApply->isEnabled());
    DlgProperties third(nullptr, QStringLiteral("02Office"));
    typePassword(third.m_ledPassword, QStringLiteral("n"));
    QVERIFY(third.m_pbtnApply->isEnabled());
}

void TestProperties::changesInPlace_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("typed"); // null: nothing typed
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("expected");

    QTest::newRow("host, untrimmed") << " other.example " << "admin" << QString() << true
                                     << "Office app=2 host=[ other.example ] user=[admin] pw=[old] save=1";
    QTest::newRow("user, untrimmed") << "mail.example.org:44337" << " root" << QString() << true
                                     << "Office app=2 host=[mail.example.org:44337] user=[ root] pw=[old] save=1";
    QTest::newRow("password typed") << "mail.example.org:44337" << "admin" << "new" << true
                                    << "Office app=2 host=[mail.example.org:44337] user=[admin] pw=[new] save=1";
    // The literal "" becomes an empty but non-null QString, so the test does call typePassword()
    // and the password ends up empty. A null QString() would keep "old".
    QTest::newRow("password typed, then emptied") << "mail.example.org:44337" << "admin" << "" << true
                                                  << "Office app=2 host=[mail.example.org:44337] user=[admin] pw=[] save=1";
    QTest::newRow("save cleared drops the password whatever was typed")
        << "mail.example.org:44337" << "admin" << "typed" << false
        << "Office app=2 host=[mail.example.org:44337] user=[admin] pw=[] null save=0";
}

// Applies edits that leave name and product alone, then checks the outcome in the dictionary and
// in the file, so a change of host or user kept only in memory would fail.
void TestProperties::changesInPlace()
{
    QFETCH(QString, host);
    QFETCH(QString, user);
    QFETCH(QString, typed);
    QFETCH(bool, save);
    QFETCH(QString, expected);
    DlgProperties dialog(nullptr, QStringLiteral("02Office"));
    dialog.m_cboHost->setEditText(host);
    dialog.m_ledUsername->setText(user);
    if (!typed.isNull())
        typePassword(dialog.m_ledPassword, typed);
    // The box starts ticked, as "Office" was added with its password saved. click() toggles, so it
    // is used only where the row wants the box off.
    if (dialog.m_chkSavePassword->isChecked() != save)
        dialog.m_chkSavePassword->click();
    QVERIFY(dialog.m_pbtnApply->isEnabled());
    dialog.m_pbtnApply->click();

    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The key is unchanged, so the view gets one "change" and no insert, remove or store.
    QCOMPARE(m_view->m_log, QStringList({"change 02Office"}));
    QCOMPARE(describe(Bookmarks::m_dictBook.find(QStringLiteral("02Office"))), expected);
    QCOMPARE(files(), QStringList({"Office.bvpb"}));
    Bookmark fromFile(file(QStringLiteral("Office.bvpb")));
    QVERIFY(fromFile.m_valid);
    QCOMPARE(fromFile.m_host, host);
    QCOMPARE(fromFile.m_username, user);
    QCOMPARE(fromFile.m_savePassword, save);
}

void TestProperties::saveSetWithoutTypingKeepsPassword()
{
    // A bookmark made in this run without saving its password still holds
    // it in memory; ticking the box without typing keeps it.
    add(QStringLiteral("Mem"), QStringLiteral("h"), QStringLiteral("u"), QStringLiteral("kept"), false);
    DlgProperties dialog(nullptr, QStringLiteral("02Mem"));
    QVERIFY(!dialog.m_chkSavePassword->isChecked());
    dialog.m_chkSavePassword->click();
    dialog.m_pbtnApply->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(describe(Bookmarks::m_dictBook.find(QStringLiteral("02Mem"))),
             QStringLiteral("Mem app=2 host=[h] user=[u] pw=[kept] save=1"));
    // add() wrote this file with saving off, so finding "kept" in it shows that Apply wrote the
    // password to disk.
    QCOMPARE(Bookmark(file(QStringLiteral("Mem.bvpb"))).m_password, QStringLiteral("kept"));
}

// The log column lists the view's calls in order. A new key gives an insert, a silent remove of
// the old entry, then a store; a declined replacement stops after the insert. Keys ignore letter
// case, so "02OFFICE" and "02Office" name the same entry: the view asks about replacing "Office",
// and no remove follows, as it would hit the renamed bookmark itself.
void TestProperties::renames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("otherExists");
    QTest::addColumn<bool>("replace");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("new name") << "Home" << false << true
                              << QStringList{"insert 02Home", "remove 02Office silent", "store 02Home"}
                              << QStringList{} << QStringList{"Home.bvpb"} << true;
    QTest::newRow("letter case only, replace")
        << "OFFICE" << false << true << QStringList{"insert 02OFFICE", "store 02OFFICE"} << QStringList{"Office"}
        << QStringList{"OFFICE.bvpb"} << true;
    QTest::newRow("letter case only, declined")
        << "OFFICE" << false << false << QStringList{"insert 02OFFICE"} << QStringList{"Office"}
        << QStringList{"Office.bvpb"} << false;
    QTest::newRow("name of another bookmark, replace")
        << "Home" << true << true << QStringList{"insert 02Home", "remove 02Office silent", "store 02Home"}
        << QStringList{"Home"} << QStringList{"Home.bvpb"} << true;
    QTest::newRow("name of another bookmark, declined")
        << "Home" << true << false << QStringList{"insert 02Home"} << QStringList{"Home"}
        << QStringList{"Home.bvpb", "Office.bvpb"} << false;
}

void TestProperties::renames()
{
    QFETCH(QString, name);
    QFETCH(bool, otherExists);
    QFETCH(bool, replace);
    QFETCH(QStringList, log);
    QFETCH(QStringList, questions);
    QFETCH(QStringList, files);
    QFETCH(bool, accepted);
    if (otherExists)
        add(QStringLiteral("Home"), QStringLiteral("home.example"), QStringLiteral("me"), QString(), false);
    m_view->m_replace = replace;
    const QByteArray before = readAll(file(QStringLiteral("Office.bvpb")));

    DlgProperties dialog(nullptr, QStringLiteral("02Office"));
    // Without show(), isVisible() would be false in every row, and an accepted dialog could not be
    // told from one that stayed open.
    dialog.show();
    dialog.m_ledName->setText(name);
    dialog.m_pbtnApply->click();

    QCOMPARE(dialog.isVisible(), !accepted);
    QCOMPARE(m_view->m_log, log);
    QCOMPARE(m_view->m_replaceQuestions, questions);
    // The this-> is needed because the fetched column named files hides the method.
    QCOMPARE(this->files(), files);
    if (accepted) {
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(m_view->m_storedItem, QStringLiteral("02") + name);
        const Bookmark* b = Bookmarks::m_dictBook.find(QStringLiteral("02") + name);
        QCOMPARE(describe(b), name + QStringLiteral(" app=2 host=[mail.example.org:44337] user=[admin] pw=[old] save=1"));
        // After a change of letter case alone, "02Office" still finds the renamed bookmark, so the
        // old key can be expected gone only for other names.
        if (name.compare(QStringLiteral("Office"), Qt::CaseInsensitive) != 0)
            QVERIFY(!Bookmarks::m_dictBook.find(QStringLiteral("02Office")));
        Bookmark fromFile(file(name + QStringLiteral(".bvpb")));
        QCOMPARE(fromFile.m_password, QStringLiteral("old"));
    } else {
        // 0 is also the value of QDialog::Rejected, so the isVisible() check above is what shows
        // that the dialog was not closed.
        QCOMPARE(dialog.result(), 0);
        QCOMPARE(dialog.m_ledName->selectedText(), name);
        QCOMPARE(readAll(file(QStringLiteral("Office.bvpb"))), before);
        // Checks the spelling too, because the lookup would also find an entry renamed to
        // "OFFICE".
        QCOMPARE(Bookmarks::m_dictBook.find(QStringLiteral("02Office"))->m_name, QStringLiteral("Office"));
    }
}

void TestProperties::refusedNames_data()
{
    QTest::addColumn<QString>("name");
    for (const char* n : {"a/b", "a\\b", "a*b", "a?b", "a\"b", "../../x", ".hidden", "tab\tname"})
        QTest::newRow(n) << n;
}

// A bad name is refused before the view is called: one warning, an empty log and an unchanged
// folder. The dialog stays open with the name selected, ready to be typed over.
void TestProperties::refusedNames()
{
    QFETCH(QString, name);
    DlgProperties dialog(nullptr, QStringLiteral("02Office"));
    dialog.show();
    dialog.m_ledName->setText(name);
    dialog.m_pbtnApply->click();
    QVERIFY(dialog.isVisible());
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes[0].icon, QMessageBox::Warning);
    QCOMPARE(dialog.m_ledName->selectedText(), name);
    QVERIFY(m_view->m_log.isEmpty());
    QCOMPARE(files(), QStringList({"Office.bvpb"}));
}

void TestProperties::productChangeThatCannotBeSaved()
{
    // Product 3 has an installed program but no bookmark files: the insert
    // fails, the view says so, and the dialog stays open with nothing lost.
    DlgProperties dialog(nullptr, QStringLiteral("02Office"));
    dialog.show();
    // The product table has no name for product 3, so the box lists it under the fallback name.
    // findText() gives -1 when there is no such entry.
    const int other = dialog.m_cboApplication->findText(QStringLiteral("Unknown application"));
    QVERIFY(other >= 0);
    dialog.m_cboApplication->setCurrentIndex(other);
    // A second edit, so that the last check can show that nothing of the failed change reached the
    // dictionary.
    dialog.m_ledUsername->setText(QStringLiteral("changed"));
    dialog.m_pbtnApply->click();
    QVERIFY(dialog.isVisible());
    // The key starts with 00, not 03; in the product table, applicationId() turns "Unknown
    // application" into 0. As the insert fails, no remove or store follows and the old entry
    // stays.
    QCOMPARE(m_view->m_log, QStringList({"insert 00Office"}));
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes[0].text, QStringLiteral("The bookmark 'Office' could not be saved."));
    QCOMPARE(files(), QStringList({"Office.bvpb"}));
    QCOMPARE(Bookmarks::m_dictBook.find(QStringLiteral("02Office"))->m_username, QStringLiteral("admin"));
}

VARDO_TEST_MAIN(TestProperties)
} // namespace tst_properties
#include "tst_properties.moc"
