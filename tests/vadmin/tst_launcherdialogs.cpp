// The launcher's dialogs: remembered hosts and products of the connection
// dialog, the save dialog over the bookmark view, the options and the about
// box.

#include "TestMain.h"

#include "BookItem.h"
#include "BookListView.h"
#include "Bookmark.h"
#include "Bookmarks.h"
#include "DlgAbout.h"
#include "DlgConnect.h"
#include "DlgSave.h"
#include "DlgSettings.h"
#include "ProductTable.h"
#include "UtKontainer.h"
#include "VCheckBox.h"
#include "VLineEdit.h"
#include "VPushButton.h"
#include "VURLLabel.h"
#include "WndVStart.h"
#include "launcherwindow_support.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QUrl>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_launcherdialogs {

namespace {

// Entries of this list have the form "host", tab, "user", most recently used first. init() removes
// both keys, so each data row starts with nothing remembered unless the test stores something
// itself.
const QString lastHostsKey = QStringLiteral("/AdminConsole/lastHosts");
const QString lastProductKey = QStringLiteral("/AdminConsole/lastProduct");

// Gives the texts in the box's own order, so one comparison with a list checks the number of
// items, their texts and their order together.
QStringList items(const QComboBox *combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

} // namespace

// Catches the links that the about box opens.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    // Filled in the order of opening. aboutBox() reads it after the dialog is gone and expects
    // exactly one entry.
    QList<QUrl> urls;

public slots:
    // QDesktopServices calls this by its name "open", given as a string in aboutBox(). It must
    // therefore stay a slot taking one QUrl; a renamed slot would still compile and simply not be
    // called.
    void open(const QUrl &url) { urls << url; }
};

// The tests share one temporary tree and one program finder, both set up in initTestCase(). The
// registry keys, the bookmark folder and the static bookmark table change from test to test, and
// init() puts them back before each data row.
class TestLauncherDialogs : public QObject
{
    Q_OBJECT

    QTemporaryDir m_programs;
    // Stored as applicationDirPath. It is kept apart from the directory with the stamped program,
    // and its "translations" folder is where optionsLanguages() places language files.
    QString m_own;
    // The bookmark folder below the test home, deleted and made anew by init(), so a listing of it
    // shows only what the current row wrote.
    QString m_folder;
    // The connection dialog is never handed a finder, yet its product box depends on the one that
    // is alive: with an empty finder made later, the box is empty. A test that puts another in its
    // place has to remake this one if a later test needs a product.
    std::unique_ptr<VAdminExe> m_finder;

private slots:
    void initTestCase()
    {
        QVERIFY(m_programs.isValid());
        m_own = m_programs.path() + QStringLiteral("/own");
        const QString dir = m_programs.path() + QStringLiteral("/programs");
        // The modes are then set with chmod, which the umask does not alter, so both directories
        // are readable and searchable for everyone whatever the umask of the test run is.
        QVERIFY(QDir().mkpath(m_own) && QDir().mkpath(dir));
        ::chmod(QFile::encodeName(m_own).constData(), 0755);
        ::chmod(QFile::encodeName(dir).constData(), 0755);
        // This is the one program the finder can discover. rememberedHosts() relies on it being
        // offered as the product postbayProductId.
        QVERIFY(writeStampedProgram(dir + QStringLiteral("/postadmin"), "1;2;6.1.0;22"));
        kont()->save(QStringLiteral("applicationDirPath"), m_own);
        m_finder = std::make_unique<VAdminExe>(QStringList {dir});
        // Checks the setup itself. Without a program the connect button stays disabled, and many
        // later tests would fail for a reason that is hard to see from their own messages.
        QCOMPARE(m_finder->programs().size(), 1);
    }

    // Qt Test calls this before each data row, not just once for each test function, so rows of
    // one table cannot see each other's leftovers.
    void init()
    {
        // Set before the removals, so that they and the tests' own registry calls work under the
        // same root.
        kont()->m_registryRoot = QStringLiteral("/AdminExe");
        for (const QString &key : {lastHostsKey, lastProductKey, QStringLiteral("/preferredLanguage1"),
                                   QStringLiteral("/preferredLanguage2"), QStringLiteral("/showSplashScreen"),
                                   QStringLiteral("/AdminConsole/leaveOpen")})
            kont()->removeReg(key);
        // Removing the folder and making it again also clears files left by an earlier row;
        // saveDialog() compares the complete file list.
        m_folder = vardoTestHome() + QStringLiteral("/.vardo/admin");
        QDir(m_folder).removeRecursively();
        QVERIFY(QDir().mkpath(m_folder));
        kont()->save(QStringLiteral("bookmarkDirPath"), m_folder);
        // Directory and dictionary are static members of Bookmarks and outlive the test that
        // filled them, so both are reset by hand along with the folder on disk.
        Bookmarks::m_directory = m_folder;
        Bookmarks::m_dictBook.clear();
        // Language files of one optionsLanguages() row would otherwise add languages to the boxes
        // of later rows.
        QDir(m_own + QStringLiteral("/translations")).removeRecursively();
    }

    // At most five remembered hosts are offered. Plain "localhost" is put in front, with the user
    // "Admin", unless it is among the remembered ones. The first item is the one shown, together
    // with its user.
    void rememberedHosts_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("user");
        QTest::newRow("none") << QStringList() << QStringList {"localhost"} << "localhost" << "Admin";
        QTest::newRow("alpha and beta") << QStringList {"alpha\ta", "beta\tb"}
                                        << QStringList {"localhost", "alpha", "beta"} << "localhost" << "Admin";
        // Since localhost is already in the list, nothing is put in front of it: "beta" stays
        // first and is shown with its user "b".
        QTest::newRow("localhost remembered") << QStringList {"beta\tb", "localhost\tx"}
                                              << QStringList {"beta", "localhost"} << "beta" << "b";
        // h6 and h7 fall away; the five hosts kept and the added localhost make six items.
        QTest::newRow("seven offer five")
            << QStringList {"h1\tu1", "h2\tu2", "h3\tu3", "h4\tu4", "h5\tu5", "h6\tu6", "h7\tu7"}
            << QStringList {"localhost", "h1", "h2", "h3", "h4", "h5"} << "localhost" << "Admin";
        // Host names are told apart by case, so "Alpha" and "alpha" are two items and neither
        // replaces the other.
        QTest::newRow("case differs") << QStringList {"Alpha\ta", "alpha\tb"}
                                      << QStringList {"localhost", "Alpha", "alpha"} << "localhost" << "Admin";
        // "localhost:4000" does not count as plain localhost, which is therefore still added in
        // front of it.
        QTest::newRow("port kept") << QStringList {"localhost:4000\tp"} << QStringList {"localhost", "localhost:4000"}
                                   << "localhost" << "Admin";
    }
    // The banner's three pictures are the frame's (the lost-connection
    // dialog shows the same ones): the launcher finds them there.
    void connectionBannerHasItsPictures()
    {
        // The dialog can be built from a Bookmark or from a row of the bookmark view. A bare
        // nullptr would fit both constructors, so the cast chooses one.
        DlgConnect dialog(nullptr, static_cast<const Bookmark *>(nullptr));
        // The labels are looked up by object name, so renaming one in the form breaks this test.
        // The name is also the failure message and tells which picture is absent.
        for (const char *name : {"m_lblTop1", "m_lblTop2", "m_lblTop3"}) {
            auto *label = dialog.findChild<QLabel *>(QLatin1String(name));
            QVERIFY2(label && !label->pixmap().isNull(), name);
        }
    }

    void launcherPicturesLoadAtTheirSize_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        QTest::newRow("window icon") << QStringLiteral(":/images/vadmin.png") << QSize(32, 32);
        QTest::newRow("product icon") << QStringLiteral(":/images/postadmin.png") << QSize(16, 16);
        QTest::newRow("logo") << QStringLiteral(":/images/logo.png") << QSize(120, 40);
        QTest::newRow("new connection") << QStringLiteral(":/images/new_connection.png") << QSize(16, 16);
    }

    void launcherPicturesLoadAtTheirSize()
    {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        // QImage does not report a failed load by itself: a path that is not in the resources, or
        // data it cannot decode, gives a null image. Hence the check before size and depth are
        // looked at.
        const QImage image(path);
        QVERIFY2(!image.isNull(), qPrintable(path));
        QCOMPARE(image.size(), size);
        // Eight bits per channel at most: pictures of 16 bits per channel
        // come in as 64-bit formats, which the bookmark list drew as stripes.
        QVERIFY2(image.depth() <= 32, qPrintable(QString::number(image.depth())));
        // The conversion to a pixmap is the step taken before drawing; it has to keep the size
        // that the image had.
        const QPixmap drawn = QPixmap::fromImage(image);
        QCOMPARE(drawn.size(), size);
    }

    // Stores the row's list, builds the dialog and compares what it offers and preselects. For an
    // empty list the key is left absent instead of being saved empty.
    void rememberedHosts()
    {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, offered);
        QFETCH(QString, host);
        QFETCH(QString, user);
        if (!stored.isEmpty())
            kont()->saveReg(lastHostsKey, stored);
        DlgConnect dialog(nullptr, static_cast<const Bookmark *>(nullptr));
        QCOMPARE(items(dialog.m_cboHost), offered);
        QCOMPARE(dialog.m_cboHost->currentText(), host);
        QCOMPARE(dialog.m_edUsername->text(), user);
        // QWidget::focusWidget() names the child that last asked for the focus even while the
        // window is not shown, so the dialog need not be visible here. With host and user filled
        // in, the password is what remains to be typed.
        QCOMPARE(dialog.focusWidget(), static_cast<QWidget *>(dialog.m_edPassword));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("New Connection"));
        QVERIFY(dialog.m_btnConnect->isEnabled());
        QCOMPARE(items(dialog.m_cboApplication), QStringList {applicationName(postbayProductId)});
        // Picking a remembered host fills its user.
        if (offered.size() > 1) {
            // Changing the index from code does not emit textActivated, which Qt reserves for a
            // choice by the user. The signal is therefore emitted by hand to run the dialog's
            // reaction.
            dialog.m_cboHost->setCurrentIndex(1);
            Q_EMIT dialog.m_cboHost->textActivated(offered.at(1));
            // The check applies where item 1 of the box is the first stored host. In the row
            // "alpha and beta", item 1 is "alpha", and what follows the tab in "alpha\ta" gives
            // the expected user "a".
            QCOMPARE(dialog.m_edUsername->text(), stored.at(0).startsWith(offered.at(1) + u'\t')
                                                      ? stored.at(0).section(u'\t', 1)
                                                      : dialog.m_edUsername->text());
        }
    }

    // The box starts as localhost, alpha, beta. Accepting "beta" with user "c" moves beta to the
    // front and replaces its old entry "beta\tb" instead of adding a second one. The localhost
    // that the dialog had added is stored with "Admin" too, which makes three entries.
    void connectingRemembersHostFirst()
    {
        kont()->saveReg(lastHostsKey, QStringList {"alpha\ta", "beta\tb"});
        {
            DlgConnect dialog(nullptr, static_cast<const Bookmark *>(nullptr));
            dialog.m_cboHost->setEditText(QStringLiteral("beta"));
            dialog.m_edUsername->setText(QStringLiteral("c"));
            dialog.accept();
        }
        const QStringList stored = kont()->loadStringListReg(lastHostsKey);
        QCOMPARE(stored.value(0), QStringLiteral("beta\tc"));
        QCOMPARE(stored.size(), 3);
        QVERIFY(stored.contains(QStringLiteral("alpha\ta")));
        QVERIFY(stored.contains(QStringLiteral("localhost\tAdmin")));
        // The product is remembered by its name, not by its number.
        QCOMPARE(kont()->loadStringReg(lastProductKey), applicationName(postbayProductId));
        // A new dialog reads the list just written. It now contains localhost, so none is put in
        // front and beta is the first item, shown with its user.
        DlgConnect next(nullptr, static_cast<const Bookmark *>(nullptr));
        QCOMPARE(next.m_cboHost->itemText(0), QStringLiteral("beta"));
        QCOMPARE(next.m_edUsername->text(), QStringLiteral("c"));

        // Typed with a port: remembered as typed.
        next.m_cboHost->setEditText(QStringLiteral("gamma:4000"));
        // The user was not touched since the dialog opened, so "c", taken over from beta's entry,
        // is stored with the new host.
        next.accept();
        QCOMPARE(kont()->loadStringListReg(lastHostsKey).value(0), QStringLiteral("gamma:4000\tc"));
    }

    // Host and product are both written on accepting only; rejecting must leave even an edited
    // host out of the registry.
    void cancelWritesNothing()
    {
        DlgConnect dialog(nullptr, static_cast<const Bookmark *>(nullptr));
        dialog.m_cboHost->setEditText(QStringLiteral("beta"));
        dialog.reject();
        QVERIFY(kont()->loadStringListReg(lastHostsKey).isEmpty());
        QVERIFY(kont()->loadStringReg(lastProductKey).isEmpty());
    }

    // The first row has everything, and each further row takes away exactly one of the three
    // conditions, so a failure points at the condition that is not observed.
    void buttonsNeedProductHostAndUser_data()
    {
        QTest::addColumn<bool>("program");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("all there") << true << "h" << "u" << true;
        QTest::newRow("no host") << true << "" << "u" << false;
        QTest::newRow("no user") << true << "h" << "" << false;
        QTest::newRow("no program") << false << "h" << "u" << false;
    }
    void buttonsNeedProductHostAndUser()
    {
        QFETCH(bool, program);
        QFETCH(QString, host);
        QFETCH(QString, user);
        QFETCH(bool, enabled);
        // Stays null unless the row wants no program. The empty finder has to exist before the
        // dialog is built, and to live on while the dialog is checked.
        std::unique_ptr<VAdminExe> none;
        if (!program)
            none = std::make_unique<VAdminExe>(QStringList {});
        DlgConnect dialog(nullptr, static_cast<const Bookmark *>(nullptr));
        dialog.m_cboHost->setEditText(host);
        dialog.m_edUsername->setText(user);
        QCOMPARE(dialog.m_btnConnect->isEnabled(), enabled);
        // Connect and Save As follow the same rule, so one expected value serves both.
        QCOMPARE(dialog.m_btnSaveAs->isEnabled(), enabled);
        if (!program) {
            QCOMPARE(dialog.m_cboApplication->count(), 0);
            // The empty finder goes first, then a new one over the programs directory takes its
            // place, because tests that run later expect a product in the box again.
            none.reset();
            m_finder = std::make_unique<VAdminExe>(QStringList {m_programs.path() + QStringLiteral("/programs")});
        }
    }

    void bookmarkFillsTheDialog()
    {
        // Five remembered hosts and the added localhost fill the box with six items, none of which
        // is the bookmark's host.
        kont()->saveReg(lastHostsKey, QStringList {"h1\tu1", "h2\tu2", "h3\tu3", "h4\tu4", "h5\tu5"});
        auto bookmark = std::make_unique<Bookmark>(QStringLiteral("Office"), postbayProductId,
                                                   QStringLiteral("mail.example.org:4000"), QStringLiteral("boss"),
                                                   QStringLiteral("secret"), true);
        // The key is read before the bookmark is moved into the dictionary; afterwards this
        // pointer is null. The row below is given only the key, so the bookmark has to be in the
        // dictionary by then.
        const QString key = bookmark->key();
        Bookmarks::m_dictBook.insert(key, std::move(bookmark));
        BookItem row(key);
        DlgConnect dialog(nullptr, &row);
        // The combo was full: the host goes into the edit text itself.
        QCOMPARE(dialog.m_cboHost->currentText(), QStringLiteral("mail.example.org:4000"));
        QCOMPARE(dialog.m_edUsername->text(), QStringLiteral("boss"));
        QCOMPARE(dialog.m_edPassword->text(), QStringLiteral("secret"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Office"));
        // isHidden() is true only for a widget that was hidden explicitly. In a dialog that was
        // never shown, isVisible() would be false for every child and prove nothing.
        QVERIFY(dialog.m_btnSaveAs->isHidden());
        QCOMPARE(dialog.focusWidget(), static_cast<QWidget *>(dialog.m_edPassword));

        // From a bookmark file the kept password never enters the field.
        const Bookmark file(QStringLiteral("File"), postbayProductId, QStringLiteral("a"), QStringLiteral("b"),
                            QStringLiteral("kept"), true);
        DlgConnect fromFile(nullptr, &file);
        QVERIFY(fromFile.m_edPassword->text().isEmpty());
    }

    // A product for which no program was found is still shown by its name as long as the finder
    // knows some program. With no program at all the box stays empty, even though the bookmark
    // names a product.
    void productWithoutProgramIsShownByName()
    {
        const Bookmark file(QStringLiteral("Other"), 3, QStringLiteral("a"), QStringLiteral("b"), QString(), false);
        DlgConnect dialog(nullptr, &file);
        QCOMPARE(dialog.m_cboApplication->currentText(), applicationName(3));
        // Takes effect for the dialog built after it. The tests that run after this one build no
        // connection dialog, so m_finder is not remade here.
        VAdminExe none {QStringList {}};
        DlgConnect empty(nullptr, &file);
        QCOMPARE(empty.m_cboApplication->count(), 0);
        QVERIFY(empty.m_cboApplication->currentText().isEmpty());
    }

    // "answer" is the index of the button chosen in a message box: in the two replace rows 0
    // agrees and 1 declines. An empty name stands for the host name that the dialog suggests.
    // "files" is the folder's whole content afterwards, sorted by name.
    void saveDialog_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("host as name") << "" << "pw" << 0 << true << QStringList {"mail.example.org.bvpb", "taken.bvpb"};
        QTest::newRow("slash") << "a/b" << "pw" << 0 << false << QStringList {"taken.bvpb"};
        QTest::newRow("asterisk") << "a*b" << "pw" << 0 << false << QStringList {"taken.bvpb"};
        QTest::newRow("quote") << "a\"b" << "pw" << 0 << false << QStringList {"taken.bvpb"};
        QTest::newRow("replace declined") << "Taken" << "pw" << 1 << false << QStringList {"taken.bvpb"};
        // "Taken" meets the existing "taken": names are compared without regard to case. After the
        // replacement only Taken.bvpb is left, so the file with the old spelling has to be
        // removed, not merely joined by a second one.
        QTest::newRow("replace") << "Taken" << "pw" << 0 << true << QStringList {"Taken.bvpb"};
        QTest::newRow("no password") << "plain" << "" << 0 << true << QStringList {"plain.bvpb", "taken.bvpb"};
    }
    void saveDialog()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(int, answer);
        QFETCH(bool, accepted);
        QFETCH(QStringList, files);
        {
            auto taken = std::make_unique<Bookmark>(QStringLiteral("taken"), postbayProductId, QStringLiteral("t"),
                                                    QStringLiteral("u"), QString(), false);
            // The existing bookmark is put both on disk and into the dictionary before the view is
            // set up.
            QVERIFY(taken->saveFile());
            const QString key = taken->key();
            Bookmarks::m_dictBook.insert(key, std::move(taken));
        }
        // Has to exist before the click, so that the question about replacing is answered from the
        // row instead of waiting for a user.
        BoxRecorder recorder;
        recorder.choiceIndex = answer;
        QWidget parent;
        BookListView view(&parent);
        view.init();
        // The view pointer is static, so the local view is lent to it for the time of the click.
        // It is put back before the checks below, since a failing check returns at once and the
        // local view dies with this function.
        BookView *const saved = WndVStart::m_bookView;
        WndVStart::m_bookView = &view;
        DlgSave dialog(nullptr, postbayProductId, QStringLiteral("mail.example.org"), QStringLiteral("Admin"),
                       password, !password.isEmpty());
        QCOMPARE(dialog.m_edName->text(), QStringLiteral("mail.example.org"));
        QVERIFY(dialog.m_btnSave->isEnabled());
        // Save depends on the name field having text: clearing it must disable the button, and the
        // name set next must enable it again for the click to have an effect.
        dialog.m_edName->clear();
        QVERIFY(!dialog.m_btnSave->isEnabled());
        dialog.m_edName->setText(name.isEmpty() ? QStringLiteral("mail.example.org") : name);
        // Shown so that visibility afterwards tells whether the dialog closed itself: it has to
        // stay open when the name is refused or the replacement is declined.
        dialog.show();
        QTest::mouseClick(dialog.m_btnSave, Qt::LeftButton);
        WndVStart::m_bookView = saved;
        QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
        QCOMPARE(dialog.isVisible(), !accepted);
        QCOMPARE(QDir(m_folder).entryList(QDir::Files, QDir::Name), files);
        // A name with a forbidden character brings exactly one message and leaves the whole name
        // selected, ready to be overtyped.
        if (name.contains(u'/') || name.contains(u'*') || name.contains(u'"')) {
            QCOMPARE(recorder.boxes.size(), 1);
            QCOMPARE(dialog.m_edName->selectedText(), name);
        }
        if (accepted) {
            // The new file sorts first in each accepted row, for example "plain.bvpb" before
            // "taken.bvpb". Reading it back from disk checks what was written, not what is in
            // memory.
            const Bookmark back(m_folder + u'/' + files.first());
            QVERIFY(back.m_valid);
            QCOMPARE(back.m_savePassword, !password.isEmpty());
            QCOMPARE(back.m_password, password);
            // The file can hold a password, so neither the group nor others may read or write it.
            // Masking out the owner's bits leaves an empty set when this holds.
            QFile::Permissions mode = QFile::permissions(m_folder + u'/' + files.first());
            QCOMPARE(mode & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                     QFile::Permissions());
            // The key of the saved bookmark is also left in the container under this name.
            QCOMPARE(kont()->loadString(QStringLiteral("bookItemName")), back.key());
        }
    }

    // Automatic and English are offered without any file; each further language comes from a file
    // named "vadmin.", the code and ".qm".
    void optionsLanguages_data()
    {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("none") << QStringList() << QStringList {"Automatic", "English"};
        QTest::newRow("de and ja") << QStringList {"vadmin.de.qm", "vadmin.ja.qm"}
                                   << QStringList {"Automatic", "English", "German", "Japanese"};
    }
    void optionsLanguages()
    {
        QFETCH(QStringList, installed);
        QFETCH(QStringList, offered);
        QVERIFY(QDir().mkpath(m_own + QStringLiteral("/translations")));
        for (const QString &file : installed) {
            // Opening for writing creates the file and nothing is put into it: an empty file is
            // enough for the language to be offered.
            QFile f(m_own + QStringLiteral("/translations/") + file);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        DlgSettings dialog(nullptr);
        QCOMPARE(items(dialog.m_cboLanguage1), offered);
        QCOMPARE(items(dialog.m_cboLanguage2), offered);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Options"));
    }

    // An empty expected value and "-" differ: Automatic is stored as an empty string, while "-"
    // means that no entry was written at all.
    void optionsValues_data()
    {
        QTest::addColumn<QString>("stored1");
        QTest::addColumn<QString>("pick1");   // "" keeps the shown item
        QTest::addColumn<QString>("pick2");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("expect1"); // "-" for no entry
        QTest::addColumn<QString>("expect2");
        QTest::addColumn<QString>("splash");  // "-" for no entry
        QTest::newRow("nothing stored, OK") << "-" << "" << "" << true << "" << "" << "true";
        QTest::newRow("cancel writes nothing") << "-" << "English" << "English" << false << "-" << "-" << "-";
        // A code that the box does not know is shown as Automatic. Pressing OK without a choice
        // must keep "xx" and not overwrite it with the empty value of the item shown.
        QTest::newRow("unknown code survives OK") << "xx" << "" << "" << true << "xx" << "" << "true";
        QTest::newRow("unknown code replaced") << "xx" << "English" << "" << true << "en" << "" << "true";
        QTest::newRow("same language twice") << "-" << "English" << "English" << true << "en" << "en" << "true";
    }
    void optionsValues()
    {
        QFETCH(QString, stored1);
        QFETCH(QString, pick1);
        QFETCH(QString, pick2);
        QFETCH(bool, accept);
        QFETCH(QString, expect1);
        QFETCH(QString, expect2);
        QFETCH(QString, splash);
        if (stored1 != QLatin1String("-"))
            kont()->saveReg(QStringLiteral("/preferredLanguage1"), stored1);
        DlgSettings dialog(nullptr);
        // With no entries stored, the splash screen is on and leaving the launcher open is off.
        QVERIFY(dialog.m_chkShowSplash->isChecked());
        QVERIFY(!dialog.m_chkLeaveVAdminOpen->isChecked());
        QCOMPARE(dialog.m_cboLanguage1->currentText(), QStringLiteral("Automatic"));
        // setCurrentIndex() does not emit activated, so the signal is emitted by hand as if the
        // user had chosen. For an empty text nothing is emitted, which leaves the box untouched;
        // the two "xx" rows with OK depend on that difference.
        const auto pick = [](QComboBox *combo, const QString &text) {
            if (text.isEmpty())
                return;
            combo->setCurrentIndex(combo->findText(text));
            Q_EMIT combo->activated(combo->currentIndex());
        };
        pick(dialog.m_cboLanguage1, pick1);
        pick(dialog.m_cboLanguage2, pick2);
        if (accept)
            dialog.accept();
        else
            dialog.reject();
        bool ok = false;
        // The flag separates an entry that holds an empty string from one that does not exist; the
        // returned text is empty in both cases.
        const auto read = [&ok](const QString &key) {
            const QString value = kont()->loadStringReg(key, QString(), &ok);
            return ok ? value : QStringLiteral("-");
        };
        // Where nothing is to be written, a value stored beforehand still has to be there.
        QCOMPARE(read(QStringLiteral("/preferredLanguage1")), expect1 == QLatin1String("-") && stored1 != QLatin1String("-") ? stored1 : expect1);
        QCOMPARE(read(QStringLiteral("/preferredLanguage2")), expect2);
        QCOMPARE(read(QStringLiteral("/showSplashScreen")), splash);
        QCOMPARE(read(QStringLiteral("/applicationFont")), QStringLiteral("-"));
    }

    // A major number of -1 means that no version values are saved at all, which has to read as
    // 0.0.0. Otherwise minor 1 and revision 0 are fixed, so 2 gives "2.1.0". An empty comment must
    // not leave a blank before the line break.
    void aboutInfo_data()
    {
        QTest::addColumn<int>("major");
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QString>("versionLine");
        QTest::newRow("with comment") << 2 << "build 25" << "version: 2.1.0 build 25<br>";
        QTest::newRow("empty comment") << 2 << "" << "version: 2.1.0<br>";
        QTest::newRow("no values") << -1 << "" << "version: 0.0.0<br>";
    }
    void aboutInfo()
    {
        QFETCH(int, major);
        QFETCH(QString, comment);
        QFETCH(QString, versionLine);
        // init() does not touch these values in the container, so what the previous row saved is
        // removed here.
        for (const char *key : {utKontAppMajorVersion, utKontAppMinorVersion, utKontAppRevisionVersion,
                                utKontAppCommentVersion})
            kont()->remove(QLatin1String(key));
        if (major >= 0) {
            kont()->save(QLatin1String(utKontAppMajorVersion), major);
            kont()->save(QLatin1String(utKontAppMinorVersion), 1);
            kont()->save(QLatin1String(utKontAppRevisionVersion), 0);
            kont()->save(QLatin1String(utKontAppCommentVersion), comment);
        }
        const QString info = DlgAbout::createInfo();
        QVERIFY2(info.contains(versionLine), qPrintable(info));
        // qVersion() is the version of the Qt library that is running, which can differ from the
        // one the program was built with.
        QVERIFY(info.contains(QStringLiteral("QT library<br>version: %1<br></p>").arg(QLatin1String(qVersion()))));
        QVERIFY(info.startsWith(QStringLiteral("<qt text=\"#ffffff\"><p align=\"center\">")));
        QVERIFY(info.endsWith(QStringLiteral("<br></p></qt>")));
    }

    void aboutBox()
    {
        UrlCatcher catcher;
        // While this is set, https links go to the catcher and no browser starts.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
        {
            DlgAbout dialog(nullptr);
            QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
            // The window has neither a frame nor a visible close button, so the Escape key tested
            // below matters as a way to close it.
            QVERIFY(dialog.m_btnClose->isHidden());
            QVERIFY(dialog.windowTitle().isEmpty());
            QVERIFY(dialog.m_lblCompanyUrl->text().contains(QStringLiteral("example.org")));
            // The slot is given the label's complete text, as the label holds it, and the web
            // address has to come out of that; the host is checked at the end.
            dialog.slotUrlClicked(dialog.m_lblCompanyUrl->text());
            dialog.show();
            // Waits until the window is really on the screen, so that the key press goes to a
            // window that is shown.
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            QTest::keyClick(&dialog, Qt::Key_Escape);
            QVERIFY(!dialog.isVisible());
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
        }
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        // Exactly one address: building, showing and closing the box must not open anything on
        // their own.
        QCOMPARE(catcher.urls.size(), 1);
        QCOMPARE(catcher.urls.at(0).host(), QStringLiteral("www.example.org"));
    }
};

VARDO_TEST_MAIN(TestLauncherDialogs)
} // namespace tst_launcherdialogs
#include "tst_launcherdialogs.moc"
