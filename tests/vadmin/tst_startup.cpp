/*
 * Checks the launcher's start: identity values, command line, bookmark folder, translation, screen
 * size warning, main window and signals. The tests share the global kont(), whose registry root
 * and identity values initTestCase() sets up first; several tests store entries there before
 * building a MainWnd and remove them afterwards. Qt Test runs the functions in the order of their
 * declaration, and identity() depends on that, as it expects settings without any groups. Message
 * boxes and the screen size are replaced through hooks, so that nothing waits for a user and no
 * particular screen is needed.
 */
#include "TestMain.h"

#include "ArgManager.h"
#include "FVCommFinishedEvent.h"
#include "MainWnd.h"
#include "UtDialogs.h"
#include "UtKontainer.h"
#include "UtRegional.h"
#include "VAdminComm.h"
#include "VAdminExe.h"
#include "VQuitOnSignal.h"
#include "VSApplication.h"
#include "VTranslatorSwitch.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <csignal>
#include <sys/stat.h>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_startup {

namespace {

// The permission bits of path without the file type, so a folder with st_mode 040700 gives 0700. A
// failed stat() gives -1, which matches no expected mode.
int modeOf(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return static_cast<int>(st.st_mode & 07777);
}

// The home folder for one test; HOME points at it until the guard goes.
class HomeGuard
{
public:
    // m_old is filled before the body changes the variable. The tests declare the guard after the
    // QTemporaryDir it points at, so HOME is put back before that folder is deleted.
    explicit HomeGuard(const QByteArray &home)
        : m_old(qgetenv("HOME"))
    {
        qputenv("HOME", home);
    }
    ~HomeGuard() { qputenv("HOME", m_old); }

private:
    QByteArray m_old;
};

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Set first, so that the root is already in force when initKontainer() runs.
        kont()->m_registryRoot = QStringLiteral("/AdminExe");
        VSApplication::initKontainer();
    }

    void identity()
    {
        QCOMPARE(kont()->loadString(QString::fromLatin1(utKontAppName)), QStringLiteral("Vardo Administration Console"));
        QCOMPARE(kont()->loadString(QString::fromLatin1(utKontAppShortName)), QStringLiteral("vadmin"));
        QCOMPARE(kont()->loadInt(QString::fromLatin1(utKontAppMajorVersion)), 2);
        QCOMPARE(kont()->loadInt(QString::fromLatin1(utKontAppMinorVersion)), 1);
        QCOMPARE(kont()->loadInt(QString::fromLatin1(utKontAppRevisionVersion)), 0);
        QCOMPARE(kont()->loadString(QString::fromLatin1(utKontAppCommentVersion)), QStringLiteral("build 25"));
        // Identity values stay in memory.
        QVERIFY(kont()->subkeyListReg(QString()).isEmpty());
        QVERIFY(!QFile::exists(kont()->settingsFile()));
    }

    void arguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("printed"); // "help", "version" or ""
        // 0 also where help was asked for; 2 where help is printed because the argument was not
        // understood.
        QTest::addColumn<int>("exitCode");
        // What bookmarkFile() gives: the first argument just as it was passed, even if it is an
        // option or was refused, and an empty text without arguments.
        QTest::addColumn<QString>("bookmark");

        const QString help = QStringLiteral("help");
        const QString version = QStringLiteral("version");
        QTest::newRow("none") << QStringList() << QString() << 0 << QString();
        for (const char *h : {"-h", "/h", "-?", "/?", "--help", "--HELP", "-H"})
            QTest::newRow(h) << QStringList {QString::fromLatin1(h)} << help << 0 << QString::fromLatin1(h);
        for (const char *v : {"-v", "-V", "--version", "--VERSION"})
            QTest::newRow(v) << QStringList {QString::fromLatin1(v)} << version << 0 << QString::fromLatin1(v);
        QTest::newRow("bookmark") << QStringList {QStringLiteral("server.bvpb")} << QString() << 0
                                  << QStringLiteral("server.bvpb");
        // Accepted is a name of at least one character followed by .bv and two more letters. The
        // next three rows each break one part of this: capitals, no name, a third letter.
        QTest::newRow("bookmark, any two letters") << QStringList {QStringLiteral("/x/a b.bvzz")} << QString() << 0
                                                   << QStringLiteral("/x/a b.bvzz");
        QTest::newRow("upper-case suffix") << QStringList {QStringLiteral("server.BVPB")} << help << 2
                                           << QStringLiteral("server.BVPB");
        QTest::newRow("nothing before the dot") << QStringList {QStringLiteral(".bvpb")} << help << 2
                                                << QStringLiteral(".bvpb");
        QTest::newRow("three letters") << QStringList {QStringLiteral("a.bvpbx")} << help << 2
                                       << QStringLiteral("a.bvpbx");
        QTest::newRow("unknown") << QStringList {QStringLiteral("--frobnicate")} << help << 2
                                 << QStringLiteral("--frobnicate");
        // Only the first argument decides. Here the later -h is ignored, and in the last row the
        // junk after -v does not turn the exit code into 2.
        QTest::newRow("bookmark then -h") << QStringList {QStringLiteral("server.bvpb"), QStringLiteral("-h")}
                                          << QString() << 0 << QStringLiteral("server.bvpb");
        QTest::newRow("-h then bookmark") << QStringList {QStringLiteral("-h"), QStringLiteral("server.bvpb")}
                                          << help << 0 << QStringLiteral("-h");
        QTest::newRow("-v then unknown") << QStringList {QStringLiteral("-v"), QStringLiteral("junk")} << version
                                         << 0 << QStringLiteral("-v");
    }
    void arguments()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, printed);
        QFETCH(int, exitCode);
        QFETCH(QString, bookmark);
        QByteArray out;
        // The constructor does all the work, reading the arguments and printing into out, so the
        // results can be checked right away. The list begins with the program name, as argv does.
        const ArgManager manager(QStringList {QStringLiteral("vadmin")} + args, &out);
        // The manager is finished exactly in the rows where something is printed; without
        // arguments or with a bookmark file the start goes on.
        QCOMPARE(manager.isFinished(), !printed.isEmpty());
        QCOMPARE(manager.exitCode(), exitCode);
        QCOMPARE(manager.bookmarkFile(), bookmark);
        if (printed == QLatin1String("help")) {
            QVERIFY(out.startsWith("Vardo Administration Console Help\n<qt>Usage: vadmin [option]<p><table"));
            QVERIFY(out.endsWith("</table></qt>"));
        } else if (printed == QLatin1String("version")) {
            // Put together from the values identity() checks: 2, 1 and 0 joined by dots, then a
            // space and the comment "build 25".
            QCOMPARE(out, QByteArray("Vardo Administration Console Version\n2.1.0 build 25\n"));
        } else {
            QVERIFY(out.isEmpty());
        }
    }

    void versionWithoutComment()
    {
        kont()->save(QString::fromLatin1(utKontAppCommentVersion), QString());
        QByteArray out;
        ArgManager(QStringList {QStringLiteral("vadmin"), QStringLiteral("-v")}, &out);
        // Restores the comment before the comparison, because a failing QCOMPARE leaves the
        // function at once and later tests would then run without it.
        VSApplication::initKontainer();
        // Without a comment the separating space goes too.
        QCOMPARE(out, QByteArray("Vardo Administration Console Version\n2.1.0\n"));
    }

    void printIsUtf8()
    {
        QByteArray out;
        ArgManager manager(QStringList {QStringLiteral("vadmin")}, &out);
        manager.print(QStringLiteral("Žluť"), QStringLiteral("€"));
        // One line break joins the two texts and none follows. In UTF-8, Ž is c5 bd, ť is c5 a5
        // and € is e2 82 ac.
        QCOMPARE(out, QByteArray("\xc5\xbdlu\xc5\xa5\n\xe2\x82\xac"));
    }

    void bookmarkFolderIsCreatedPrivate()
    {
        QTemporaryDir home;
        const HomeGuard guard(QFile::encodeName(home.path()));
        const QString path = VSApplication::getBookmarkPath();
        QCOMPARE(path, home.path() + QStringLiteral("/.vardo/admin"));
        // One call has to create both missing levels, each open to the owner alone.
        QCOMPARE(modeOf(home.path() + QStringLiteral("/.vardo")), 0700);
        QCOMPARE(modeOf(path), 0700);
        // Present folders are taken as they are.
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0750) == 0);
        QCOMPARE(VSApplication::getBookmarkPath(), path);
        QCOMPARE(modeOf(path), 0750);
    }

    void unusableBookmarkFolder_data()
    {
        QTest::addColumn<QString>("plainFile"); // below the home folder
        QTest::newRow(".vardo is a file") << QStringLiteral(".vardo");
        QTest::newRow("admin is a file") << QStringLiteral(".vardo/admin");
    }
    void unusableBookmarkFolder()
    {
        QFETCH(QString, plainFile);
        QTemporaryDir home;
        // Creates the folder that is to hold the plain file: for ".vardo" the path is ".", the
        // home folder itself, and for ".vardo/admin" it is ".vardo".
        QDir(home.path()).mkpath(QFileInfo(plainFile).path());
        QFile file(home.path() + QLatin1Char('/') + plainFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const HomeGuard guard(QFile::encodeName(home.path()));
        // An empty path is the sign of failure: a plain file stands where a folder is needed.
        QCOMPARE(VSApplication::getBookmarkPath(), QString());
    }

    void noHomeFolder()
    {
        // The braces matter: with round brackets this would declare a function, and HOME would
        // stay unchanged.
        const HomeGuard guard {QByteArray()};
        QCOMPARE(VSApplication::getBookmarkPath(), QString());
    }

    void translationChoice()
    {
        QTemporaryDir app;
        UtRegional regional;
        // Translation files are looked up below this folder, so the test decides which languages
        // exist by what it copies there.
        regional.m_appDir = app.path();
        const QString german = app.path() + QStringLiteral("/translations/vadmin.de.qm");
        VTranslatorSwitch languages(&regional, this);
        const QString english = QStringLiteral("Vardo Administration Console");
        const QString deutsch = QStringLiteral("Vardo Verwaltungskonsole");
        // Stores both preferences, lets the switch act on them and returns a sample text, which
        // shows the language now in force.
        auto choose = [&](const char *first, const char *second) {
            kont()->saveReg(QStringLiteral("/preferredLanguage1"), QString::fromLatin1(first));
            kont()->saveReg(QStringLiteral("/preferredLanguage2"), QString::fromLatin1(second));
            languages.update();
            return VSApplication::tr("Vardo Administration Console");
        };

        // No German file: English.
        QCOMPARE(choose("de", "en"), english);
        QCOMPARE(languages.loadedFile(), QString());

        QVERIFY(QDir(app.path()).mkpath(QStringLiteral("translations")));
        QVERIFY(QFile::copy(QStringLiteral(STARTUP_QM), german));
        // The same choice as before now finds its file, so an earlier failed search must not be
        // remembered.
        QCOMPARE(choose("de", "en"), deutsch);
        QCOMPARE(languages.loadedFile(), german);
        // A file for neither language: what was loaded stays.
        QCOMPARE(choose("fr", "it"), deutsch);
        // The second language found.
        QCOMPARE(choose("en", "de"), english);
        QCOMPARE(choose("fr", "de"), deutsch);
        // A second language "en" clears first, and nothing else fits.
        QCOMPARE(choose("fr", "en"), english);
        QCOMPARE(languages.loadedFile(), QString());

        // The texts are printed in UTF-8, translated or not.
        QCOMPARE(choose("de", "de"), deutsch);
        QByteArray out;
        ArgManager(QStringList {QStringLiteral("vadmin"), QStringLiteral("--version")}, &out);
        // The bytes e2 80 93 are an en dash, which only the German caption contains.
        QVERIFY(out.startsWith("Vardo Verwaltungskonsole \xe2\x80\x93 Version\n"));
        // Ends on English, the language in which the following tests compare their texts.
        QCOMPARE(choose("en", ""), english);
    }

    void screenWarning_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("warned");
        // The limits themselves still pass; one pixel less in either direction warns, however
        // large the other side is.
        QTest::newRow("800x600") << QSize(800, 600) << false;
        QTest::newRow("large") << QSize(1920, 1080) << false;
        QTest::newRow("too narrow") << QSize(799, 1200) << true;
        QTest::newRow("too low") << QSize(1024, 599) << true;
        // A default QSize is -1 by -1 and so lies below both limits.
        QTest::newRow("no screen") << QSize() << true;
    }
    void screenWarning()
    {
        QFETCH(QSize, size);
        QFETCH(bool, warned);
        QList<UtDialogRequest> asked;
        // Records each request and answers at once in place of a box. The previous hook is kept in
        // old and set again below.
        const auto old = UtDialogs::setHook([&asked](const UtDialogRequest &request) {
            asked.append(request);
            return UtDialogAnswer {};
        });
        // The size comes from a function, so a row can claim any screen, or none. Passing an empty
        // function afterwards removes it.
        VSApplication::setScreenSizeSource([size] { return size; });
        QWidget parent;
        QCOMPARE(VSApplication::screenSize(), size);
        QCOMPARE(VSApplication::warnSmallScreen(&parent, VSApplication::screenSize()), warned);
        VSApplication::setScreenSizeSource({});
        UtDialogs::setHook(old);
        QCOMPARE(asked.size(), warned ? 1 : 0);
        if (warned) {
            QCOMPARE(asked.at(0).parent, &parent);
            QCOMPARE(asked.at(0).icon, QMessageBox::Warning);
            QCOMPARE(asked.at(0).caption, QStringLiteral("Vardo Administration Console"));
            QCOMPARE(asked.at(0).text, QStringLiteral("<nobr>Too low screen resolution.<br>Minimal recommended "
                                                      "resolution is 800x600.</nobr>"));
        }
    }

    void installRoots()
    {
        // An install root is the folder part of the stored path: Alpha and Beta name different
        // programs but give the same /opt/vardo/bin, while Gamma has no such entry.
        kont()->saveReg(QStringLiteral("/Alpha/adminConsolePath"), QStringLiteral("/opt/vardo/bin/postadmin"));
        kont()->saveReg(QStringLiteral("/Beta/adminConsolePath"), QStringLiteral("/opt/vardo/bin/other"));
        kont()->saveReg(QStringLiteral("/Gamma/somethingElse"), QStringLiteral("/srv/x"));
        kont()->saveReg(QStringLiteral("/Delta/adminConsolePath"), QStringLiteral("/usr/lib/vardo/postadmin"));
        MainWnd window;
        const QStringList roots = window.getInstallRoots();
        // In the settings' order, repeats kept, groups without the entry left out.
        QStringList expected;
        // The expected list follows the same group list, since the order of the groups is up to
        // the settings.
        for (const QString &group : kont()->subkeyListReg(QString())) {
            if (group == QLatin1String("Alpha") || group == QLatin1String("Beta"))
                expected << QStringLiteral("/opt/vardo/bin");
            else if (group == QLatin1String("Delta"))
                expected << QStringLiteral("/usr/lib/vardo");
        }
        QCOMPARE(roots, expected);
        QCOMPARE(roots.count(QStringLiteral("/opt/vardo/bin")), 2);

        // The finder scans them, then the launcher's own folder.
        kont()->save(QStringLiteral("applicationDirPath"), QStringLiteral("/own"));
        window.init();
        QVERIFY(window.finder());
        // Unlike getInstallRoots(), the finder holds each folder once: /opt/vardo/bin came in
        // twice and is listed a single time, with the launcher's own folder last.
        QCOMPARE(window.finder()->directories(),
                 (QStringList {QStringLiteral("/opt/vardo/bin"), QStringLiteral("/usr/lib/vardo"),
                               QStringLiteral("/own")}));
        // Keeps the windows of later tests from finding these folders.
        for (const char *group : {"/Alpha", "/Beta", "/Gamma", "/Delta"})
            kont()->removeReg(QString::fromLatin1(group));
    }

    void windowShowsWithoutBookmarkFile()
    {
        // Without this entry init() shows the window; windowWaitsWithBookmarkFile checks the
        // opposite case.
        kont()->remove(QStringLiteral("bookmarkFile"));
        MainWnd window;
        // The constructor already registers the window, before init() is called.
        QCOMPARE(MainWnd::m_instance, &window);
        window.init();
        QVERIFY(window.isVisible());
        QCOMPARE(window.size(), QSize(480, 360));
    }

    void windowWaitsWithBookmarkFile()
    {
        kont()->save(QStringLiteral("bookmarkFile"), QStringLiteral("/tmp/x.bvpb"));
        MainWnd window;
        window.init();
        QVERIFY(!window.isVisible());
        kont()->remove(QStringLiteral("bookmarkFile"));
    }

    void secondStartShowsWindow_data()
    {
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << QString();
        QTest::newRow("bookmark file") << QStringLiteral("/tmp/other.bvpb");
    }
    void secondStartShowsWindow()
    {
        QFETCH(QString, message);
        // A bookmark file that cannot be read is reported, then the window shows.
        QStringList boxes;
        // Declared after boxes, which its function refers to, so it is destroyed first.
        const UtDialogHookScope scope([&boxes](const UtDialogRequest &request) {
            boxes << request.text;
            return UtDialogAnswer {};
        });
        MainWnd window;
        QVERIFY(!window.isVisible());
        window.fromNewApplication(message);
        QTRY_VERIFY(window.isVisible());
        // An empty message only brings up the window. A file name is also opened, and as this one
        // cannot be read, exactly one box appears.
        QCOMPARE(boxes, message.isEmpty() ? QStringList() : QStringList {QStringLiteral("Sorry, but the bookmark file is not valid.")});
    }

    void endOfLastProgramEndsTheLauncher_data()
    {
        QTest::addColumn<bool>("leaveOpen");
        QTest::newRow("close") << false;
        QTest::newRow("leave open") << true;
    }
    void endOfLastProgramEndsTheLauncher()
    {
        QFETCH(bool, leaveOpen);
        kont()->saveReg(QStringLiteral("/AdminConsole/leaveOpen"), leaveOpen);
        MainWnd window;
        QSignalSpy closed(&window, &MainWnd::closedForGood);
        window.showEx();
        // A program in the list: closing only hides. (Its record cannot be
        // written, so it starts nothing and takes no shared block.)
        window.addComm(new VAdminComm(window.nextCommId(), vardoTestHome() + QStringLiteral("/none"), 1,
                                      QStringLiteral("h\n"), 1, QStringLiteral("u"), QString(), false, &window));
        // The program just added has number 1, which the second finish event below names.
        QCOMPARE(window.nextCommId(), 2);
        window.close();
        QVERIFY(!window.isVisible());
        // Hidden, but not closed for good: a listed program keeps the launcher going.
        QCOMPARE(closed.count(), 0);

        // The end of an unknown program changes nothing while one is listed.
        QCoreApplication::postEvent(&window, new FVCommFinishedEvent(7));
        QCoreApplication::sendPostedEvents(&window);
        QCOMPARE(window.comms().size(), 1);

        QCoreApplication::postEvent(&window, new FVCommFinishedEvent(1));
        QCoreApplication::sendPostedEvents(&window);
        QVERIFY(window.comms().isEmpty());
        // Once the list is empty, leaveOpen decides: if false, closedForGood is emitted once and
        // the window stays hidden; if true, there is no signal and the window comes back.
        QCOMPARE(closed.count(), leaveOpen ? 0 : 1);
        QCOMPARE(window.isVisible(), leaveOpen);
        kont()->removeReg(QStringLiteral("/AdminConsole/leaveOpen"));
    }

    void signalsAreTurnedIntoCalls_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
    }
    void signalsAreTurnedIntoCalls()
    {
        QFETCH(int, signal);
        QList<int> seen;
        struct sigaction before {};
        // With a null new action, sigaction() only reads the current one, kept here for the
        // comparison at the end.
        QVERIFY(::sigaction(signal, nullptr, &before) == 0);
        {
            // The inner block ends the watcher's life before the handler is read again.
            VQuitOnSignal watcher([&seen](int s) { seen.append(s); });
            QVERIFY(watcher.isActive());
            // Only one at a time.
            VQuitOnSignal second([](int) {});
            // The refused second watcher must not displace the first, which still receives the
            // signal below.
            QVERIFY(!second.isActive());
            // The watcher has to be active by now, or the signal would end the test program.
            QVERIFY(::raise(signal) == 0);
            QTRY_COMPARE(seen, QList<int> {signal});
        }
        struct sigaction now {};
        QVERIFY(::sigaction(signal, nullptr, &now) == 0);
        // The handler from before is back.
        QVERIFY(now.sa_handler == before.sa_handler);
    }
};

VARDO_TEST_MAIN(TestStartup)
} // namespace tst_startup
#include "tst_startup.moc"
