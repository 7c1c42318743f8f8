// The launcher with the real console from the build folder against the
// in-process stand-in server: the hand-over started directly and through the
// launcher's window (bookmark saved in the first start's dialog, then a
// double-click), the console's login and start-up statements, the release
// of the record, the launcher's end or its window shown again, and the box
// for a server the built console does not fit.

#include "TestMain.h"

#include "AdminSimFixture.h"
#include "BookListItem.h"
#include "BookListView.h"
#include "Bookmark.h"
#include "DlgConnect.h"
#include "DlgSave.h"
#include "FStreamComm.h"
#include "FVCommFinishedEvent.h"
#include "MainWnd.h"
#include "ProductTable.h"
#include "StandInTrust.h"
#include "UtFilePaths.h"
#include "UtKontainer.h"
#include "UtSharedMemory.h"
#include "VAdminComm.h"
#include "VLineEdit.h"
#include "VPushButton.h"
#include "WndVStart.h"
#include "launcherwindow_support.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>

#include <sys/shm.h>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_endtoend {

namespace {

class Receiver : public QObject
{
public:
    QList<int> finished;

protected:
    void customEvent(QEvent *event) override
    {
        if (event->type() == FVCommFinishedEvent::eventType)
            finished.append(static_cast<FVCommFinishedEvent *>(event)->id());
    }
};

bool blockExists(int key)
{
    return key > 0 && ::shmget(static_cast<key_t>(key), 0, 0) >= 0;
}

// The statements the console sends at start, in this order, within its
// session (other statements may come between them).
const QStringList startupStatements = {
    QStringLiteral("select LogList()"),
    QStringLiteral("select GetCapabilities()"),
    QStringLiteral("select Version, OsCode from Info"),
    QStringLiteral("select Id from LogHighlighting"),
    QStringLiteral("select ShowClusterStatus()"),
};

} // namespace

class TestEndToEnd : public QObject
{
    Q_OBJECT

    std::unique_ptr<AdminSimFixture> m_sim;
    QString m_folder;

    QString hostText() const { return QStringLiteral("127.0.0.1:%1").arg(m_sim->port()); }
    static QString consolePath() { return QStringLiteral(VARDO_PROGRAM_DIR "/postadmin"); }

    // The full sessions the server has seen since the last clear.
    QList<quint32> fullSessions() const
    {
        QList<quint32> sessions;
        for (quint32 s : m_sim->statementSessions())
            if (s != 0)
                sessions << s;
        return sessions;
    }

    // Whether one session sent every start-up statement, in order.
    bool consoleStarted(quint32 *session = nullptr) const
    {
        for (quint32 s : fullSessions()) {
            const QStringList sent = m_sim->statements(s);
            qsizetype at = 0;
            bool all = true;
            for (const QString &statement : startupStatements) {
                at = sent.indexOf(statement, at);
                if (at < 0) {
                    all = false;
                    break;
                }
            }
            if (all) {
                if (session)
                    *session = s;
                return true;
            }
        }
        return false;
    }

    BookListItem *row(const QString &name) const
    {
        auto *view = dynamic_cast<BookListView *>(WndVStart::m_bookView);
        for (int i = 0; view && i < view->topLevelItemCount(); ++i)
            if (view->topLevelItem(i)->text(0) == name)
                return static_cast<BookListItem *>(view->topLevelItem(i));
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(QFileInfo(consolePath()).isExecutable(), qPrintable(consolePath()));
        m_sim = std::make_unique<AdminSimFixture>();
        QString error;
        QVERIFY2(m_sim->start(&error), qPrintable(error));
        // The console reads the same shared settings file as the launcher.
        trustStandIn(m_sim->certificatePath());
        QSettings shared(utSharedSettingsFile(), QSettings::IniFormat);
        shared.setValue(QStringLiteral("AdminExe/showSplashScreen"), false);
    }

    void init()
    {
        kont()->m_registryRoot = QStringLiteral("/AdminExe");
        kont()->save(QStringLiteral("applicationDirPath"), QStringLiteral(VARDO_PROGRAM_DIR));
        kont()->remove(QStringLiteral("bookmarkFile"));
        kont()->removeReg(QStringLiteral("/AdminConsole/leaveOpen"));
        m_folder = vardoTestHome() + QStringLiteral("/.vardo/admin");
        QDir(m_folder).removeRecursively();
        QVERIFY(QDir().mkpath(m_folder));
        kont()->save(QStringLiteral("bookmarkDirPath"), m_folder);
        m_sim->clearFaults();
        m_sim->resetWireHooks();
        m_sim->setIdentity(2, 6, 1, 22);
        m_sim->clearStatements();
    }

    void cleanup()
    {
        for (int i = 0; i < UtSharedMemory::keyCount; ++i)
            QVERIFY2(!blockExists(UtSharedMemory::firstKey() + i), "a hand-over block was left");
    }

    void consoleTakesTheHandOver()
    {
        Receiver receiver;
        VAdminComm comm(7, consolePath(), 1, m_sim->host(), m_sim->port(),
                        QLatin1String(AdminSimFixture::adminUser), m_sim->adminPassword(), false,
                        &receiver);
        QVERIFY(comm.isRunning());
        const int key = comm.recordKey();
        QVERIFY(blockExists(key));
        // "initok" releases the record; the console has removed the block.
        QTRY_VERIFY_WITH_TIMEOUT(!comm.holdsRecord(), 15000);
        QVERIFY(!blockExists(key));
        quint32 session = 0;
        QTRY_VERIFY_WITH_TIMEOUT(consoleStarted(&session), 15000);
        // A full login of the handed-over user.
        bool loggedIn = false;
        for (const SimLoginRecord &login : m_sim->server()->logins())
            loggedIn |= login.session == session && login.accepted
                        && login.user == AdminSimFixture::adminUser;
        QVERIFY(loggedIn);
        // Its end reaches the receiver.
        comm.process()->terminate();
        QTRY_COMPARE_WITH_TIMEOUT(receiver.finished, QList<int>{7}, 10000);
    }

    void launcherStartsTheConsole_data()
    {
        QTest::addColumn<bool>("leaveOpen");
        QTest::newRow("window hides") << false;
        QTest::newRow("window stays") << true;
    }
    void launcherStartsTheConsole()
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
        // No bookmark yet: the connection dialog opens by itself; the user
        // types the server and the login and saves them as "adminsim".
        ModalAnswers dialogs;
        saveBookmarkInFirstDialog(dialogs, &window, host, QLatin1String(AdminSimFixture::adminUser), password,
                                  QStringLiteral("adminsim"), &dialogSeen, &saved);
        window.init();
        QVERIFY(dialogSeen);
        QVERIFY(saved);
        const QString file = m_folder + QStringLiteral("/adminsim.bvpb");
        QCOMPARE(QFileInfo(file).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther
                                                   | QFile::WriteOther | QFile::ExeUser),
                 QFile::Permissions());
        const Bookmark back(file);
        QVERIFY(back.m_valid);
        QCOMPARE(back.m_host, host);
        QCOMPARE(WndVStart::m_bookView->activeItem()->key(), back.key());

        // A double-click: an information-only check, then the console's own
        // full login and start-up.
        m_sim->clearStatements();
        const size_t loginsBefore = m_sim->server()->logins().size();
        WndVStart::m_bookView->slotObject()->slotDoubleClicked(row(QStringLiteral("adminsim")));
        QTRY_COMPARE_WITH_TIMEOUT(window.comms().size(), 1, 15000);
        QCOMPARE(window.isVisible(), leaveOpen);
        VAdminComm *comm = window.comms().first();
        QTRY_VERIFY_WITH_TIMEOUT(!comm->holdsRecord(), 15000);
        quint32 session = 0;
        QTRY_VERIFY_WITH_TIMEOUT(consoleStarted(&session), 15000);
        const std::vector<SimLoginRecord> logins = m_sim->server()->logins();
        QVERIFY(logins.size() >= loginsBefore + 2);
        const SimLoginRecord &check = logins.at(loginsBefore);
        QVERIFY(check.accepted);
        QCOMPARE(check.session, 0u); // information-only
        bool full = false;
        for (size_t i = loginsBefore + 1; i < logins.size(); ++i)
            full |= logins.at(i).session == session && logins.at(i).accepted;
        QVERIFY(full);
        QVERIFY(boxes.boxes.isEmpty());

        // The console ends: the launcher ends with it, or shows its window.
        comm->process()->terminate();
        QTRY_VERIFY_WITH_TIMEOUT(window.comms().isEmpty(), 10000);
        QCOMPARE(ended.size(), leaveOpen ? 0 : 1);
        QCOMPARE(window.isVisible(), leaveOpen);
    }

    void newerServerFindsNoFittingConsole()
    {
        m_sim->setIdentity(2, 6, 2, 22);
        BoxRecorder boxes;
        Bookmark bookmark(QStringLiteral("newer"), postbayProductId, hostText(),
                          QLatin1String(AdminSimFixture::adminUser), m_sim->adminPassword(), true);
        QVERIFY(bookmark.saveFile());
        kont()->save(QStringLiteral("bookmarkFile"), m_folder + QStringLiteral("/newer.bvpb"));
        MainWnd window;
        window.init();
        QTRY_COMPARE_WITH_TIMEOUT(boxes.boxes.size(), 1, 15000);
        QTest::qWait(100);
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes.first().text,
                 QStringLiteral("<nobr>No appropriate executable found.<br>The server 'Vardo Postbay' at the "
                                "'127.0.0.1' needs<br>Administration Console of version 6.2.*<br>and "
                                "communication protocol of version 22.</nobr>The installed one has version "
                                "6.1.0 (22)."));
        QVERIFY(window.comms().isEmpty());
        QVERIFY(window.isVisible());
    }
};

VARDO_TEST_MAIN(TestEndToEnd)
} // namespace tst_endtoend
#include "tst_endtoend.moc"
