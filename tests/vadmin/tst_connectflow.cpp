// The launcher's connect flow against the in-process stand-in server and the
// stand-in administration program: the first start's connection dialog,
// saving a bookmark, connecting it, the hand-over and the end of the
// program; the failure boxes; the list of started programs; the Shift rule;
// a second attempt replacing a running one.

#include "TestMain.h"

#include "AdminSimFixture.h"
#include "BookListItem.h"
#include "BookListView.h"
#include "Bookmark.h"
#include "Bookmarks.h"
#include "DlgConnect.h"
#include "DlgSave.h"
#include "FMenuWidget.h"
#include "FStreamComm.h"
#include "FVCommFinishedEvent.h"
#include "MainWnd.h"
#include "ProductTable.h"
#include "StandInTrust.h"
#include "UtFilePaths.h"
#include "UtKeyState.h"
#include "UtKontainer.h"
#include "VAdminComm.h"
#include "VLineEdit.h"
#include "VPushButton.h"
#include "WndVStart.h"
#include "launcherwindow_support.h"
#include "stamped_program.h"

#include <QComboBox>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMenuBar>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_connectflow {

namespace {

// Gives an empty object both when the file cannot be opened and when its content is not a complete
// JSON object, so a caller can poll on isEmpty() and has no separate error to handle.
QJsonObject readRecord(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace

// Drives a MainWnd through its slots and answers its modal dialogs from queued lambdas, while one
// server, started in initTestCase(), serves every test. Results arrive through the event loop, so
// tests poll window.comms(), the recorded boxes or the file the started program writes. The
// settings container, the environment and the server outlive a single test, so init() puts them
// back first. initTestCase() must have run before that, as it creates m_sim and the paths that
// init() and the helpers use.
class TestConnectFlow : public QObject
{
    Q_OBJECT

    QTemporaryDir m_work;
    // Holds the one program that fits the server; failures() points the launcher to other folders
    // and leaves this one untouched.
    QString m_programDir;
    // Bookmark folder, emptied before each test so that a window finds no bookmark unless the test
    // saves one.
    QString m_folder;
    // Written by the started program, not by the test. Its presence is the sign that a program
    // ran.
    QString m_recordFile;
    std::unique_ptr<AdminSimFixture> m_sim;

    // Dereferences m_sim, so it can be used only once initTestCase() has created the fixture.
    QString hostText() const { return QStringLiteral("127.0.0.1:%1").arg(m_sim->port()); }

    // Changes the environment of the test process itself, so it has to be called before the
    // program that should see the values is started. The default text holds a backslash followed
    // by the letter n, not a line break.
    void setProgramEnvironment(const QByteArray &hold, const QByteArray &say = "initok\\n")
    {
        // A record left by an earlier test would satisfy the later waits for the file at once.
        QFile::remove(m_recordFile);
        qputenv("FAKE_ADMIN_RECORD", QFile::encodeName(m_recordFile));
        qputenv("FAKE_ADMIN_SAY", say);
        qputenv("FAKE_ADMIN_HOLD", hold);
    }
    BookListItem *row(const QString &name) const
    {
        // If the view is null or of another type the cast gives null, the loop condition fails at
        // once and the result is nullptr, as it is for an unknown name. With equal names the first
        // row wins.
        auto *view = dynamic_cast<BookListView *>(WndVStart::m_bookView);
        for (int i = 0; view && i < view->topLevelItemCount(); ++i)
            if (view->topLevelItem(i)->text(0) == name)
                return static_cast<BookListItem *>(view->topLevelItem(i));
        return nullptr;
    }
    // Starts the window; the connection dialog that a first start opens is
    // cancelled.
    static void startWindow(MainWnd &window)
    {
        bool seen = false;
        // The answer has to be queued before init(), because the modal dialog opens inside that
        // call. This needs an empty bookmark folder; a test that saves a bookmark first calls
        // window.init() itself.
        ModalAnswers dialogs;
        dialogs.next<DlgConnect>([](DlgConnect *dialog) { dialog->reject(); }, &seen);
        window.init();
        QVERIFY(seen);
    }
    void saveBookmark(const QString &name, const QString &password, bool savePassword)
    {
        // The name also gives the file name: "file" ends up as file.bvpb in m_folder, which
        // failures() relies on.
        Bookmark b(name, postbayProductId, hostText(), QLatin1String(AdminSimFixture::adminUser), password,
                   savePassword);
        QVERIFY(b.saveFile());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_work.isValid());
        m_programDir = m_work.path() + QStringLiteral("/bin");
        // The rights mkpath() gives depend on the umask, so they are set explicitly afterwards.
        QVERIFY(QDir().mkpath(m_programDir));
        ::chmod(QFile::encodeName(m_programDir).constData(), 0755);
        // The stamp decides whether the launcher accepts the program. In failures() the same stamp
        // with 6.2.0 is found but does not fit, and one with 3 as its second field is not counted
        // as this program at all.
        QVERIFY(copyStampedProgram(QStringLiteral(FAKE_ADMIN), m_programDir + QStringLiteral("/postadmin"),
                                   "1;2;6.1.0;22"));
        m_recordFile = m_work.path() + QStringLiteral("/record.json");
        m_sim = std::make_unique<AdminSimFixture>();
        QString error;
        QVERIFY2(m_sim->start(&error), qPrintable(error));
        trustStandIn(m_sim->certificatePath());
    }

    // Qt Test runs this before every test function and again before every data row.
    void init()
    {
        kont()->m_registryRoot = QStringLiteral("/AdminExe");
        // The container is global, so each key that a test changes is set back here: the program
        // folder and the bookmark file from failures(), leaveOpen from the tests that keep the
        // window.
        kont()->save(QStringLiteral("applicationDirPath"), m_programDir);
        kont()->remove(QStringLiteral("bookmarkFile"));
        kont()->removeReg(QStringLiteral("/AdminConsole/leaveOpen"));
        m_folder = vardoTestHome() + QStringLiteral("/.vardo/admin");
        QDir(m_folder).removeRecursively();
        QVERIFY(QDir().mkpath(m_folder));
        kont()->save(QStringLiteral("bookmarkDirPath"), m_folder);
        m_sim->clearFaults();
        // Takes away the stall that secondAttemptReplacesTheRunningOne() sets, also when that test
        // stopped early.
        m_sim->resetWireHooks();
        // With this value the program ends by itself, so tests can wait for comms() to become
        // empty without sending it anything.
        setProgramEnvironment("300");
    }

    // The rows pin one rule: text after a single colon is a port if it is empty or has up to five
    // digits. Otherwise the whole text stays the host and the default port 44337 applies.
    void hostSplit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::newRow("host and port") << "server:8000" << "server" << 8000;
        QTest::newRow("colon only") << "server:" << "server" << 44337;
        QTest::newRow("host only") << "server" << "server" << 44337;
        // Six digits are too many for a port, so the colon and the digits remain part of the host.
        QTest::newRow("six digits") << "server:123456" << "server:123456" << 44337;
        QTest::newRow("letters as port") << "a:b" << "a:b" << 44337;
        QTest::newRow("two colons") << "a:1:2" << "a:1:2" << 44337;
        QTest::newRow("empty") << "" << "" << 44337;
        // Only the number of digits counts, not the value: 99999 passes through, and
        // refusedPortShowsTheConnectError() uses this to get a connection that fails.
        QTest::newRow("above 65535") << "server:99999" << "server" << 99999;
        // An explicit 0 is kept and not taken as "no port given".
        QTest::newRow("zero") << "server:0" << "server" << 0;
    }
    void hostSplit()
    {
        QFETCH(QString, text);
        QFETCH(QString, host);
        QFETCH(int, port);
        QString gotHost;
        // No row expects -1, so a port that was never written fails the comparison.
        int gotPort = -1;
        MainWnd::splitHost(text, applicationPort(postbayProductId), &gotHost, &gotPort);
        QCOMPARE(gotHost, host);
        QCOMPARE(gotPort, port);
    }

    void menus()
    {
        MainWnd window;
        startWindow(window);
        QStringList titles;
        QList<int> ids;
        // Titles and ids are gathered in display order. The ids are not ascending: View carries 5
        // but stands second.
        for (QAction *menu : window.central()->menuWidget()->menuBar()->actions()) {
            titles << menu->text();
            ids << menu->data().toInt();
        }
        QCOMPARE(titles, (QStringList {"File", "View", "Tools", "Help"}));
        QCOMPARE(ids, (QList<int> {2, 5, 3, 4}));
        auto *connect = window.findChild<QAction *>(QStringLiteral("m_actConnect"));
        auto *guide = window.findChild<QAction *>(QStringLiteral("m_actGuide"));
        auto *quit = window.findChild<QAction *>(QStringLiteral("m_actQuit"));
        auto *refresh = window.findChild<QAction *>(QStringLiteral("m_actRefresh"));
        // Checked before the first use, since findChild() gives null for an unknown object name.
        QVERIFY(connect && guide && quit && refresh);
        QVERIFY(!connect->isEnabled());
        QVERIFY(!guide->isVisible());
        QCOMPARE(quit->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
        QCOMPARE(refresh->shortcut(), QKeySequence(Qt::Key_F5));
        QVERIFY(!window.findChild<QAction *>(QStringLiteral("m_actImportBookmarks"))->isEnabled());

        // With an old bookmark store in the home folder the import is offered.
        QFile store(vardoTestHome() + QStringLiteral("/.admin.bkm"));
        QVERIFY(store.open(QIODevice::WriteOnly));
        store.close();
        {
            // The store file exists before this second window is built; the first window was
            // started without it and had the action disabled.
            MainWnd withStore;
            startWindow(withStore);
            QVERIFY(withStore.findChild<QAction *>(QStringLiteral("m_actImportBookmarks"))->isEnabled());
        }
        // The file lies in the home folder, outside the bookmark folder that init() empties, so it
        // would otherwise still be there for later tests.
        QVERIFY(store.remove());
    }

    void endToEnd_data()
    {
        QTest::addColumn<bool>("leaveOpen");
        QTest::newRow("window hides") << false;
        QTest::newRow("window stays") << true;
    }
    void endToEnd()
    {
        QFETCH(bool, leaveOpen);
        kont()->saveReg(QStringLiteral("/AdminConsole/leaveOpen"), leaveOpen);
        BoxRecorder boxes;
        MainWnd window;
        QSignalSpy ended(&window, &MainWnd::closedForGood);
        bool saved = false;
        bool dialogSeen = false;
        const QString host = hostText();
        const QString password = m_sim->adminPassword();
        // The first start opens the connection dialog by itself.
        ModalAnswers dialogs;
        // Queued before init(), which opens the dialog; the two flags tell afterwards whether the
        // dialog came up and whether the save went through.
        saveBookmarkInFirstDialog(dialogs, &window, host, QLatin1String(AdminSimFixture::adminUser), password,
                                  QStringLiteral("adminsim"), &dialogSeen, &saved);
        window.init();
        QVERIFY(dialogSeen);
        QVERIFY(saved);
        QVERIFY(boxes.boxes.isEmpty());
        // Saving a bookmark alone must not start a program.
        QVERIFY(window.comms().isEmpty());

        const QString file = m_folder + QStringLiteral("/adminsim.bvpb");
        QVERIFY(QFile::exists(file));
        // Masks out the owner's read and write bits; any bit left over fails. A file with mode
        // 0644 would leave ReadGroup and ReadOther. The file holds the password, so nobody else
        // may read it.
        QCOMPARE(QFile::permissions(file) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ReadOwner | QFile::WriteOwner),
                 QFile::Permissions());
        // Built from the path alone, so the values compared below come from the disk and not from
        // the dialog.
        const Bookmark back(file);
        QVERIFY(back.m_valid);
        QCOMPARE(back.m_host, host);
        QCOMPARE(back.m_password, password);
        QCOMPARE(WndVStart::m_bookView->activeItem()->key(), back.key());

        // A double-click connects the saved bookmark.
        m_sim->clearStatements();
        const int logBefore = m_sim->serverLog().size();
        WndVStart::m_bookView->slotObject()->slotDoubleClicked(row(QStringLiteral("adminsim")));
        // The slot returns while the login is still under way. The window is disabled for that
        // time and enabled again once the program is listed in comms().
        QVERIFY(!window.isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(window.comms().size(), 1, 15000);
        QVERIFY(window.isEnabled());
        QVERIFY(boxes.boxes.isEmpty());
        QCOMPARE(window.isVisible(), leaveOpen);
        // The check connection was information-only and is over.
        QVERIFY(window.checkConnection());
        QVERIFY(window.checkConnection()->isInfoOnly());
        QCOMPARE(window.checkConnection()->state(), DBConn::Disconnected);
        QCOMPARE(window.checkConnection()->appId(), postbayProductId);
        Q_UNUSED(logBefore);

        // The program took the record over; "initok" released the block.
        VAdminComm *comm = window.comms().first();
        // Only the release of the record is awaited here. The program's own file is a separate
        // event and is polled for on its own.
        QTRY_VERIFY_WITH_TIMEOUT(!comm->holdsRecord(), 10000);
        QTRY_VERIFY(QFile::exists(m_recordFile));
        const QJsonObject record = readRecord(m_recordFile);
        QCOMPARE(record.value(QStringLiteral("args")).toArray().first().toString(),
                 QLatin1String(fHandOverKeyword));
        QVERIFY(!record.value(QStringLiteral("args")).toArray().contains(QStringLiteral("debug")));
        // 0600 is octal, so the JSON number is 384 (6 * 64): read and write for the owner only.
        QCOMPARE(record.value(QStringLiteral("mode")).toInt(), 0600);

        // The program's end: the launcher ends, or shows its window again.
        QTRY_VERIFY_WITH_TIMEOUT(window.comms().isEmpty(), 10000);
        // With leaveOpen off, the end of the last program ends the launcher, with one signal and
        // the window still hidden. With it on, no signal comes and the window stays.
        QCOMPARE(ended.size(), leaveOpen ? 0 : 1);
        QCOMPARE(window.isVisible(), leaveOpen);
    }

    void failures_data()
    {
        // An empty password stands for the server's correct one, which failures() fills in; the
        // data function leaves it to the test.
        QTest::addColumn<QString>("password");
        QTest::addColumn<QStringList>("stamps"); // stand-in programs that do not run
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("expected");
        // The expected texts are compared as beginnings only, so a row may stop before a part that
        // varies, such as the reason for a refused login.
        const QString needs = QStringLiteral(
            "<nobr>No appropriate executable found.<br>The server 'Vardo Postbay' at the '127.0.0.1' needs<br>"
            "Administration Console of version 6.1.*<br>and communication protocol of version 22.</nobr>");
        QTest::newRow("wrong password") << "wrong" << QStringList() << "Error"
                                        << "<nobr>Cannot connect to Vardo Postbay at '127.0.0.1'.<br>";
        // The protocol 22 matches; 6.2.0 against the needed 6.1.* is the only difference.
        QTest::newRow("no fitting program") << "" << QStringList {"1;2;6.2.0;22"} << "Connection"
                                            << needs + QStringLiteral("The installed one has version 6.2.0 (22).");
        QTest::newRow("two unfitting programs")
            << "" << QStringList {"1;2;6.2.0;22", "1;2;7.0.0;22"} << "Connection"
            << needs + QStringLiteral("The installed ones have versions 6.2.0 (22), 7.0.0 (22).");
        // This stamp belongs to another product, so the box says that no program was found instead
        // of listing an installed version.
        QTest::newRow("no program") << "" << QStringList {"1;3;6.1.0;22"} << "Connection"
                                    << "<nobr>Sorry, but executable Administration console for Vardo Postbay has "
                                       "not been found.<br>Please, try to install it first.</nobr>";
    }
    void failures()
    {
        QFETCH(QString, password);
        QFETCH(QStringList, stamps);
        QFETCH(QString, caption);
        QFETCH(QString, expected);
        // Each such row gets a folder named after its tag, for example "no_fitting_program", so
        // the programs of one row are not seen by the next. Rows without stamps keep the fitting
        // program.
        if (!stamps.isEmpty()) {
            const QString dir = m_work.path() + QStringLiteral("/") + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_');
            QVERIFY(QDir().mkpath(dir));
            ::chmod(QFile::encodeName(dir).constData(), 0755);
            // The files are called admin0, admin1 and so on; their versions still appear in the
            // box, so the stamp and not the file name identifies a program.
            for (int i = 0; i < stamps.size(); ++i)
                QVERIFY(writeStampedProgram(dir + QStringLiteral("/admin%1").arg(i), stamps.at(i).toLatin1()));
            kont()->save(QStringLiteral("applicationDirPath"), dir);
        }
        BoxRecorder boxes;
        // Started with a bookmark file: the window stays hidden until a box.
        saveBookmark(QStringLiteral("file"), password.isEmpty() ? m_sim->adminPassword() : password, true);
        // Has to be stored before init(), which then connects this bookmark instead of opening the
        // connection dialog.
        kont()->save(QStringLiteral("bookmarkFile"), m_folder + QStringLiteral("/file.bvpb"));
        MainWnd window;
        QSignalSpy ended(&window, &MainWnd::closedForGood);
        window.init();
        QVERIFY(!window.isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(boxes.boxes.size(), 1, 15000);
        // Leaves time for a second box to turn up, so that the repeated count proves there is
        // exactly one.
        QTest::qWait(100);
        QCOMPARE(boxes.boxes.size(), 1);
        QVERIFY2(boxes.boxes.first().text.startsWith(expected), qPrintable(boxes.boxes.first().text));
        QCOMPARE(boxes.boxes.first().caption, caption);
        // The launcher keeps running with its window shown.
        QVERIFY(window.isVisible());
        QVERIFY(window.isEnabled());
        QVERIFY(window.comms().isEmpty());
        QCOMPARE(ended.size(), 0);
    }

    void refusedPortShowsTheConnectError()
    {
        BoxRecorder boxes;
        MainWnd window;
        startWindow(window);
        // splitHost() accepts 99999 as a port, so the attempt gets as far as connecting. The box
        // names the host without the port.
        window.slotConnect(postbayProductId, QStringLiteral("127.0.0.1:99999"), QStringLiteral("Admin"),
                           QStringLiteral("x"));
        QTRY_COMPARE_WITH_TIMEOUT(boxes.boxes.size(), 1, 15000);
        QVERIFY(boxes.boxes.first().text.startsWith(QStringLiteral("<nobr>Cannot connect to Vardo Postbay at '127.0.0.1'.<br>")));
        QVERIFY(window.isEnabled());
    }

    void errorTextIsEscaped()
    {
        BoxRecorder boxes;
        MainWnd window;
        startWindow(window);
        // The host is "<b>" and the port 1. The box text is rich text, so an unescaped host would
        // be taken as markup and vanish from the message.
        window.slotConnect(postbayProductId, QStringLiteral("<b>:1"), QStringLiteral("Admin"), QStringLiteral("x"));
        QTRY_COMPARE_WITH_TIMEOUT(boxes.boxes.size(), 1, 15000);
        QVERIFY(boxes.boxes.first().text.contains(QStringLiteral("'&lt;b&gt;'")));
    }

    void invalidBookmarkFile()
    {
        BoxRecorder boxes;
        QFile junk(m_work.path() + QStringLiteral("/junk.bvpb"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("not a bookmark");
        junk.close();
        kont()->save(QStringLiteral("bookmarkFile"), junk.fileName());
        MainWnd window;
        window.init();
        // The box is polled for, as it need not be up when init() returns.
        QTRY_COMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes.first().text, QStringLiteral("Sorry, but the bookmark file is not valid."));
        QCOMPARE(boxes.boxes.first().caption, QStringLiteral("Bookmarks"));
        QVERIFY(window.isVisible());
    }

    void shiftGivesDebug_data()
    {
        // Runs in parallel with the modifiers column: entry i of both lists describes one event.
        QTest::addColumn<QList<int>>("keys"); // +press, -release
        QTest::addColumn<QList<int>>("modifiers");
        QTest::addColumn<bool>("debug");
        // A key event carries the modifiers from before the key itself: pressing Shift comes with
        // NoModifier, releasing it with ShiftModifier.
        QTest::newRow("shift held") << QList<int> {Qt::Key_Shift} << QList<int> {Qt::NoModifier} << true;
        QTest::newRow("shift released") << QList<int> {Qt::Key_Shift, -Qt::Key_Shift}
                                        << QList<int> {Qt::NoModifier, Qt::ShiftModifier} << false;
        // Releasing any other key also drops the debug wish, even though Shift is still down.
        QTest::newRow("other key released")
            << QList<int> {Qt::Key_Shift, Qt::Key_A, -Qt::Key_A}
            << QList<int> {Qt::NoModifier, Qt::ShiftModifier, Qt::ShiftModifier} << false;
    }
    void shiftGivesDebug()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QList<int>, modifiers);
        QFETCH(bool, debug);
        BoxRecorder boxes;
        kont()->saveReg(QStringLiteral("/AdminConsole/leaveOpen"), true);
        MainWnd window;
        startWindow(window);
        // The connect call comes first and the keys follow while the attempt is running, so the
        // key state is read when the program starts and not when connecting begins.
        window.slotConnect(postbayProductId, hostText(), QLatin1String(AdminSimFixture::adminUser),
                           m_sim->adminPassword());
        for (int i = 0; i < keys.size(); ++i) {
            // The sign selects the event type and the absolute value the key: -Qt::Key_A becomes a
            // release of Key_A.
            QKeyEvent event(keys.at(i) > 0 ? QEvent::KeyPress : QEvent::KeyRelease, std::abs(keys.at(i)),
                            Qt::KeyboardModifiers(modifiers.at(i)));
            QApplication::sendEvent(&window, &event);
        }
        QTRY_COMPARE_WITH_TIMEOUT(window.comms().size(), 1, 15000);
        // One start only: the state is cleared.
        QVERIFY(!window.keyState()->isShift());
        QTRY_VERIFY(QFile::exists(m_recordFile));
        // The file can exist before its content is complete, so this waits until it parses to a
        // non-empty object.
        QTRY_VERIFY(!readRecord(m_recordFile).isEmpty());
        const QJsonArray args = readRecord(m_recordFile).value(QStringLiteral("args")).toArray();
        QCOMPARE(args.contains(QStringLiteral("debug")), debug);
        QTRY_VERIFY_WITH_TIMEOUT(window.comms().isEmpty(), 10000);
        QVERIFY(boxes.boxes.isEmpty());
    }

    void startedProgramsList()
    {
        BoxRecorder boxes;
        // Replaces the value from init() before any program starts: these programs run until they
        // read "quit", which lets the test choose the order in which they end.
        setProgramEnvironment("stdin");
        MainWnd window;
        startWindow(window);
        // Waits until the list has grown by one and returns its last entry, or nullptr on a
        // timeout. The QTRY macros return without a value, so they cannot be used in a lambda that
        // returns a pointer.
        const auto start = [&]() -> VAdminComm * {
            const qsizetype before = window.comms().size();
            window.slotConnect(postbayProductId, hostText(), QLatin1String(AdminSimFixture::adminUser),
                               m_sim->adminPassword());
            if (!QTest::qWaitFor([&] { return window.comms().size() == before + 1; }, 15000))
                return nullptr;
            return window.comms().last();
        };
        VAdminComm *a = start();
        QVERIFY(a);
        VAdminComm *b = start();
        QVERIFY(b);
        // The ids are copied because the entry of a leaves the list when its program ends, and the
        // pointer must not be used after that.
        const int idA = a->id();
        const int idB = b->id();
        QVERIFY(idA != idB);
        a->process()->write("quit\n");
        QTRY_COMPARE_WITH_TIMEOUT(window.comms().size(), 1, 10000);
        QCOMPARE(window.comms().first()->id(), idB);
        VAdminComm *c = start();
        QVERIFY(c);
        // The id of the ended program is not given out again, so an id stays unique while the
        // window lives.
        QVERIFY(c->id() != idB && c->id() != idA);
        // Closing while programs run only hides.
        QSignalSpy ended(&window, &MainWnd::closedForGood);
        // b and c are still running here, so the launcher has to live on unseen until both are
        // gone.
        window.close();
        QVERIFY(!window.isVisible());
        QCOMPARE(ended.size(), 0);
        c->process()->write("quit\n");
        QTRY_COMPARE_WITH_TIMEOUT(window.comms().size(), 1, 10000);
        QCOMPARE(window.comms().first()->id(), idB);
        QVERIFY(b->isRunning());
        QCOMPARE(ended.size(), 0);
        // The last program ends while the window is closed, and only now does closedForGood come,
        // exactly once.
        window.comms().first()->process()->write("quit\n");
        QTRY_VERIFY_WITH_TIMEOUT(window.comms().isEmpty(), 10000);
        QCOMPARE(ended.size(), 1);
        QVERIFY(boxes.boxes.isEmpty());
    }

    void secondAttemptReplacesTheRunningOne()
    {
        BoxRecorder boxes;
        kont()->saveReg(QStringLiteral("/AdminConsole/leaveOpen"), true);
        // The first attempt's login waits on the server for good; the window
        // must stop and join it when it goes.
        m_sim->server()->setStallBefore(SimLoginStep::CredentialStatus);
        MainWnd window;
        startWindow(window);
        window.slotConnect(postbayProductId, hostText(), QLatin1String(AdminSimFixture::adminUser),
                           QStringLiteral("first"));
        // Gives the first login time to reach the stalled step; a disabled window without a box
        // shows that it is still waiting.
        QTest::qWait(300);
        QVERIFY(boxes.boxes.isEmpty());
        QVERIFY(!window.isEnabled());
        // The stall has to go before the second attempt, or that login would wait at the same
        // step.
        m_sim->resetWireHooks();
        window.slotConnect(postbayProductId, hostText(), QLatin1String(AdminSimFixture::adminUser),
                           m_sim->adminPassword());
        // One program and no box: the replaced attempt, which used the password "first", neither
        // starts anything nor reports its failure.
        QTRY_COMPARE_WITH_TIMEOUT(window.comms().size(), 1, 15000);
        QVERIFY2(boxes.boxes.isEmpty(), qPrintable(boxes.texts().join(u'|')));
        QTRY_VERIFY_WITH_TIMEOUT(window.comms().isEmpty(), 10000);
    }
};

VARDO_TEST_MAIN(TestConnectFlow)
} // namespace tst_connectflow
#include "tst_connectflow.moc"
