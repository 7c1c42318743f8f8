/*
 * Follows the status display of the backup page through starting, running, finished and failed
 * runs against a simulated server. A test either lets the simulated backup run and moves the
 * server clock, or fixes the row that GetCurrentBackup returns; it then opens the page or triggers
 * a poll with tick() and checks state, texts, picture, button and timer interval. No test waits
 * for real time. One console serves the whole class, so init() and cleanup() have to put it and
 * the clock back around each test.
 */
#include "TestMain.h"

#include "BackupConsole.h"
#include "DBCtrl.h"
#include "MailImages.h"
#include "SimEngine.h"
#include "VpbUtFormat.h"
#include "tinydb_defs.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_backupruns {

namespace {

// Compared with the sent statements as a whole string, so a change to the wording of the call has
// to be made here too.
const QString createCall = QStringLiteral("select StoreBackupCreate()");

// Compares pixel contents through QImage, as pixmaps have no comparison of their own. The null
// check comes first because two null pictures would compare equal, and a label without a picture
// would then pass for a name that cannot be loaded.
bool runsSamePicture(const QLabel *label, const char *name)
{
    const QPixmap expected = MailImages::pixmap(QLatin1String(name));
    return !label->pixmap().isNull() && label->pixmap().toImage() == expected.toImage();
}

// Builds the expected duration text with vpbUtFormatTime(), so the tests do not depend on how a
// time is written. The default of -1 leaves out the finishing time, while 0 still prints it. A
// negative elapsed time must not be passed, since the cast to unsigned would turn it into a huge
// number.
QString runsDuration(qint64 elapsed, qint64 remaining = -1)
{
    QString text = QStringLiteral("(Duration: ") + vpbUtFormatTime(static_cast<unsigned long>(elapsed), false);
    if (remaining >= 0)
        text += QStringLiteral(" / Time to finish: ") + vpbUtFormatTime(static_cast<unsigned long>(remaining), false);
    return text + u')';
}

} // namespace

// Test class for the run display. The console is started once for all tests, and the private
// helpers above the slots are not run as tests.
class TestBackupRuns : public QObject
{
    Q_OBJECT

    BackupConsole s;

    // Start times are computed from the simulated server's clock rather than the local one,
    // because the expected durations are differences on that clock.
    qint64 serverNow() { return s.sim->engine().now(); }
    // GetCurrentBackup() answers this row until the faults are cleared.
    void answerPoll(int progress, int status, qint64 started)
    {
        // The values in the row must stand in the order of the columns. A progress of -2 means
        // starting, -1 no run, and 0 or more is a percentage; a status of -1 means none yet, 0
        // failed and 1 succeeded. Calling this again in a test replaces the answer for the next
        // poll.
        s.sim->answerProcedure(QStringLiteral("GetCurrentBackup"),
                               {{QStringLiteral("Progress"), TinyDBInt, 0},
                                {QStringLiteral("LastBackupStatus"), TinyDBInt, 0},
                                {QStringLiteral("BackupStarted"), TinyDBInt, 0},
                                {QStringLiteral("Error"), TinyDBString, 0}},
                               {{progress, status, started, QString()}});
    }

private slots:
    void initTestCase() { QVERIFY(s.start()); }
    void cleanupTestCase() { s.sim.reset(); }
    void init()
    {
        // The clock offset is reset apart from the console's own init(), as tests move it by up to
        // 1300 seconds and a leftover offset would shift the next test's durations.
        s.init();
        s.sim->setClockOffset(0);
    }
    void cleanup()
    {
        s.cleanup();
        s.sim->setClockOffset(0);
    }

    // The resting state of the page: nothing shown, Start enabled and a slow poll every 10000 ms.
    // The maximum of 100 lets the progress figure be used directly as the bar's value.
    void firstFillWithoutARunShowsNothing()
    {
        BackupScheduleWnd *p = s.openBackup();
        QVERIFY(p);
        QCOMPARE(p->state(), BackupScheduleWnd::Idle);
        QVERIFY(p->m_lblInfo->text().isEmpty());
        QVERIFY(p->m_lblPx->pixmap().isNull());
        QVERIFY(p->m_prgStatus->isHidden());
        QVERIFY(p->m_btnStart->isEnabled());
        QCOMPARE(p->timer()->interval(), 10000);
        QCOMPARE(p->m_prgStatus->maximum(), 100);
    }

    // Both rows take the same path and differ only in how the run ends, so text and picture are
    // the columns that change.
    void startFollowsTheRunToItsEnd_data()
    {
        QTest::addColumn<bool>("failing");
        QTest::addColumn<QString>("info");
        QTest::addColumn<QString>("picture");
        QTest::newRow("success") << false << "Last backup finished successfully." << "permit.png";
        QTest::newRow("failure") << true << "Last backup operation failed. See error or warning log." << "deny.png";
    }
    // Takes one run from the click to its end. The polls quicken to 2000 ms once the run is
    // starting and go back to 10000 ms when it is over.
    void startFollowsTheRunToItsEnd()
    {
        QFETCH(bool, failing);
        QFETCH(QString, info);
        QFETCH(QString, picture);
        // The length of 1200 seconds goes with the offsets below: 600 is the middle of the run and
        // 1300 lies past its end. Change them together.
        SimBackup::setRunLength(s.sim->engine(), 1200);
        SimBackup::setFailing(s.sim->engine(), failing);
        BackupScheduleWnd *p = s.openBackup();
        QVERIFY(p);
        // Drops the statements sent while the page was opening, so the filter below sees what the
        // click caused. Comparing with a list of one also rules out a second create call.
        s.sim->clearStatements();
        p->m_btnStart->click();
        QCOMPARE(s.sent().filter(QStringLiteral("StoreBackupCreate")), QStringList{createCall});
        QCOMPARE(p->state(), BackupScheduleWnd::Starting);
        QCOMPARE(p->m_lblInfo->text(), QStringLiteral("Backup starting..."));
        QVERIFY(!p->m_btnStart->isEnabled());
        QCOMPARE(p->timer()->interval(), 2000);
        // The same second: the run has no figure yet.
        QVERIFY(BackupConsole::tick(p));
        QCOMPARE(p->state(), BackupScheduleWnd::Starting);
        // Half of the 1200 seconds gives 50 percent. At that rate the remaining half takes as long
        // as the first, hence 600 elapsed and 600 to go.
        s.sim->setClockOffset(600);
        QVERIFY(BackupConsole::tick(p));
        QCOMPARE(p->state(), BackupScheduleWnd::Running);
        QCOMPARE(p->m_lblInfo->text(), QStringLiteral("In progress:"));
        QVERIFY(!p->m_prgStatus->isHidden());
        QCOMPARE(p->m_prgStatus->value(), 50);
        QCOMPARE(p->m_lblDuration->text(), runsDuration(600, 600));
        QCOMPARE(p->timer()->interval(), 2000);
        // The run ended 100 seconds before this poll, so the display goes from Running straight to
        // its final text, and bar and duration disappear.
        s.sim->setClockOffset(1300);
        QVERIFY(BackupConsole::tick(p));
        QCOMPARE(p->state(), BackupScheduleWnd::Finished);
        QCOMPARE(p->m_lblInfo->text(), info);
        QVERIFY(runsSamePicture(p->m_lblPx, picture.toLatin1().constData()));
        QVERIFY(p->m_prgStatus->isHidden());
        QVERIFY(p->m_lblDuration->text().isEmpty());
        QVERIFY(p->m_btnStart->isEnabled());
        QCOMPARE(p->timer()->interval(), 10000);
    }

    // Rows for pollAnswers(): what a newly opened page makes of a single answer, one row for each
    // kind.
    void pollAnswers_data()
    {
        QTest::addColumn<int>("progress");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("elapsed"); // BackupStarted = now - elapsed
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("info");
        QTest::addColumn<QString>("duration");
        QTest::addColumn<int>("interval");
        QTest::newRow("starting while idle") << -2 << -1 << 0 << int(BackupScheduleWnd::Starting)
                                             << "Backup starting..." << "" << 2000;
        QTest::newRow("half way") << 50 << -1 << 600 << int(BackupScheduleWnd::Running) << "In progress:"
                                  << runsDuration(600, 600) << 2000;
        // At 0 percent there is no rate to derive a finishing time from, so just the elapsed part
        // is expected.
        QTest::newRow("no figure yet") << 0 << -1 << 90 << int(BackupScheduleWnd::Running) << "In progress:"
                                       << runsDuration(90) << 2000;
        // An elapsed time of -300 puts the start 300 seconds after the server's present time. The
        // display is expected to show zero for both figures instead of negative ones.
        QTest::newRow("clock behind the start") << 20 << -1 << -300 << int(BackupScheduleWnd::Running)
                                                << "In progress:" << runsDuration(0, 0) << 2000;
        // With no run and no status the start time plays no part: 5000 seconds ago still gives an
        // empty, idle display.
        QTest::newRow("nothing, no status") << -1 << -1 << 5000 << int(BackupScheduleWnd::Idle) << "" << ""
                                            << 10000;
        QTest::newRow("nothing, last succeeded") << -1 << 1 << 5000 << int(BackupScheduleWnd::Finished)
                                                 << "Last backup finished successfully." << "" << 10000;
    }
    void pollAnswers()
    {
        QFETCH(int, progress);
        QFETCH(int, status);
        QFETCH(int, elapsed);
        QFETCH(int, state);
        QFETCH(QString, info);
        QFETCH(QString, duration);
        QFETCH(int, interval);
        // The answer has to be in place before the page opens, because opening it already polls
        // once and the checks below follow without a tick.
        answerPoll(progress, status, serverNow() - elapsed);
        BackupScheduleWnd *p = s.openBackup();
        QVERIFY(p);
        QCOMPARE(int(p->state()), state);
        QCOMPARE(p->m_lblInfo->text(), info);
        QCOMPARE(p->m_lblDuration->text(), duration);
        QCOMPARE(p->timer()->interval(), interval);
        // Derived from the state instead of a column of its own. This holds for a page that has
        // just opened; runSeenWhileFinishedShowsFiguresOnly() has a Running state with Start
        // enabled.
        QCOMPARE(p->m_btnStart->isEnabled(), state != BackupScheduleWnd::Starting && state != BackupScheduleWnd::Running);
    }

    // A run ends while the server has no final status yet: the display
    // waits at the quicker pace.
    void endWithoutAStatusKeepsWaiting()
    {
        answerPoll(40, -1, serverNow() - 100);
        BackupScheduleWnd *p = s.openBackup();
        QVERIFY(p);
        QCOMPARE(p->state(), BackupScheduleWnd::Running);
        // Progress drops from 40 to -1 while the status stays -1. Bar and duration go and Start
        // comes back, but the text and the 2000 ms interval stay, as the outcome is still to come.
        answerPoll(-1, -1, serverNow() - 100);
        QVERIFY(BackupConsole::tick(p));
        QCOMPARE(p->m_lblInfo->text(), QStringLiteral("In progress:"));
        QVERIFY(p->m_prgStatus->isHidden());
        QVERIFY(p->m_lblDuration->text().isEmpty());
        QVERIFY(p->m_btnStart->isEnabled());
        QCOMPARE(p->timer()->interval(), 2000);
        // A status of 0 is the outcome waited for: the failure text appears and the interval
        // returns to 10000 ms.
        answerPoll(-1, 0, serverNow() - 100);
        QVERIFY(BackupConsole::tick(p));
        QCOMPARE(p->m_lblInfo->text(), QStringLiteral("Last backup operation failed. See error or warning log."));
        QCOMPARE(p->timer()->interval(), 10000);
    }

    void runSeenWhileFinishedShowsFiguresOnly()
    {
        answerPoll(-1, 1, serverNow() - 5000);
        BackupScheduleWnd *p = s.openBackup();
        QVERIFY(p);
        QCOMPARE(p->state(), BackupScheduleWnd::Finished);
        // A run is going, yet the status is already 1, which the display takes as the last result.
        // The state becomes Running, while text, hidden bar and enabled Start remain as they were
        // when finished.
        answerPoll(25, 1, serverNow() - 300);
        QVERIFY(BackupConsole::tick(p));
        QCOMPARE(p->state(), BackupScheduleWnd::Running);
        QCOMPARE(p->m_lblInfo->text(), QStringLiteral("Last backup finished successfully."));
        QVERIFY(p->m_prgStatus->isHidden());
        QVERIFY(p->m_btnStart->isEnabled());
        // 300 seconds for 25 percent makes 900 for the other 75.
        QCOMPARE(p->m_lblDuration->text(), runsDuration(300, 900));
    }

    // The poll itself succeeds here and just the reading of the server's time fails, so the parts
    // that do not need the clock still move on.
    void failedClockReadKeepsTheDuration()
    {
        answerPoll(50, -1, serverNow() - 600);
        BackupScheduleWnd *p = s.openBackup();
        QVERIFY(p);
        QCOMPARE(p->m_lblDuration->text(), runsDuration(600, 600));
        answerPoll(75, -1, serverNow() - 600);
        // With a working clock 75 percent after 600 seconds would leave 200 to go. The label keeps
        // the earlier 600 and 600 instead, the bar advances to 75, and no message box interrupts
        // the user.
        s.sim->failOn(QStringLiteral("CurrentTime"), 201);
        QVERIFY(BackupConsole::tick(p));
        QCOMPARE(p->m_prgStatus->value(), 75);
        QCOMPARE(p->m_lblDuration->text(), runsDuration(600, 600));
        QCOMPARE(s.boxes(), 0);
    }

    void failedPollChangesNothing()
    {
        answerPoll(50, -1, serverNow() - 600);
        BackupScheduleWnd *p = s.openBackup();
        QVERIFY(p);
        // The fixed answer stays in force until the faults are cleared, so it has to go first for
        // the failure to take its place.
        s.sim->clearFaults();
        s.sim->failOn(QStringLiteral("GetCurrentBackup"), 201);
        QVERIFY(BackupConsole::tick(p));
        QCOMPARE(p->state(), BackupScheduleWnd::Running);
        QCOMPARE(p->m_prgStatus->value(), 50);
        QCOMPARE(p->m_lblInfo->text(), QStringLiteral("In progress:"));
        QCOMPARE(s.boxes(), 0);
    }

    // The previous run's status is not taken for a start that did not
    // happen: five quiet polls, then the display says so.
    void startThatNeverRunsIsReported()
    {
        // The status of 1 belongs to a run that began 5000 seconds ago, well before the click, and
        // so must not be shown as the result of this start.
        answerPoll(-1, 1, serverNow() - 5000);
        BackupScheduleWnd *p = s.openBackup();
        QVERIFY(p);
        s.sim->setClockOffset(10);
        p->m_btnStart->click();
        // The loop makes one tick fewer than startPolls. With five that is i from 1 to 4, all
        // still showing the starting text with Start disabled; the tick after the loop is the
        // fifth and gives up.
        for (int i = 1; i < BackupScheduleWnd::startPolls; ++i) {
            QVERIFY(BackupConsole::tick(p));
            QCOMPARE(p->m_lblInfo->text(), QStringLiteral("Backup starting..."));
            QVERIFY(!p->m_btnStart->isEnabled());
        }
        QVERIFY(BackupConsole::tick(p));
        QCOMPARE(p->m_lblInfo->text(), QStringLiteral("The backup did not start."));
        QVERIFY(runsSamePicture(p->m_lblPx, "deny.png"));
        QVERIFY(p->m_btnStart->isEnabled());
        QCOMPARE(p->timer()->interval(), 10000);
    }

    // A short run over between two polls still counts: it began after the click.
    void runOverBetweenPollsCounts()
    {
        // A run of 5 seconds is long over when the clock stands at 30 for the first poll. The page
        // never sees it running and goes from Starting to Finished.
        SimBackup::setRunLength(s.sim->engine(), 5);
        BackupScheduleWnd *p = s.openBackup();
        QVERIFY(p);
        p->m_btnStart->click();
        s.sim->setClockOffset(30);
        QVERIFY(BackupConsole::tick(p));
        QCOMPARE(p->m_lblInfo->text(), QStringLiteral("Last backup finished successfully."));
        QCOMPARE(p->state(), BackupScheduleWnd::Finished);
    }

    // The run is started on the engine and not by the page's button, so the page learns of it
    // through its regular poll and must then switch to the quicker pace by itself.
    void runStartedElsewhereIsPickedUp()
    {
        SimBackup::setRunLength(s.sim->engine(), 100);
        BackupScheduleWnd *p = s.openBackup();
        QVERIFY(p);
        QVERIFY(SimBackup::startRun(s.sim->engine()));
        QVERIFY(BackupConsole::tick(p));
        QCOMPARE(p->state(), BackupScheduleWnd::Starting);
        QCOMPARE(p->timer()->interval(), 2000);
        // With a length of 100 seconds the offset equals the percentage: 50 gives 50, and 200
        // below lies past the end.
        s.sim->setClockOffset(50);
        QVERIFY(BackupConsole::tick(p));
        QCOMPARE(p->m_prgStatus->value(), 50);
        s.sim->setClockOffset(200);
        QVERIFY(BackupConsole::tick(p));
        QCOMPARE(p->m_lblInfo->text(), QStringLiteral("Last backup finished successfully."));
    }

    // When the server refuses the create call, one message box appears and the page returns to
    // what it showed before the click: text, picture, state, button and poll interval, not just
    // the text.
    void refusedStartRestoresTheDisplay()
    {
        answerPoll(-1, 1, serverNow() - 5000);
        BackupScheduleWnd *p = s.openBackup();
        QVERIFY(p);
        s.sim->failOn(QStringLiteral("StoreBackupCreate"), 401, 0, 1);
        p->m_btnStart->click();
        QCOMPARE(s.boxes(), 1);
        QCOMPARE(p->m_lblInfo->text(), QStringLiteral("Last backup finished successfully."));
        QVERIFY(runsSamePicture(p->m_lblPx, "permit.png"));
        QCOMPARE(p->state(), BackupScheduleWnd::Finished);
        QVERIFY(p->m_btnStart->isEnabled());
        QCOMPARE(p->timer()->interval(), 10000);
    }

    void secondStartDuringARunIsRefused()
    {
        SimBackup::setRunLength(s.sim->engine(), 100);
        // Started before the page opens, so the very first fill has to disable the button without
        // any tick.
        QVERIFY(SimBackup::startRun(s.sim->engine()));
        BackupScheduleWnd *p = s.openBackup();
        QVERIFY(p);
        // Seen as running: Start is off; the stand-in refuses a second start anyway.
        QVERIFY(!p->m_btnStart->isEnabled());
        QVERIFY(!SimBackup::startRun(s.sim->engine()));
    }

    // On a page opened read-only the button stays enabled and the refusal comes as a message box
    // after the click. State, text and interval must stay as they were at rest.
    void readOnlyStartIsRefused()
    {
        BackupScheduleWnd *p = s.openBackup(nullptr, true);
        QVERIFY(p);
        p->m_btnStart->click();
        QCOMPARE(s.boxes(), 1);
        QCOMPARE(p->state(), BackupScheduleWnd::Idle);
        QVERIFY(p->m_lblInfo->text().isEmpty());
        QVERIFY(p->m_btnStart->isEnabled());
        QCOMPARE(p->timer()->interval(), 10000);
    }

    // The answer travels as an int, which a test column can hold without further registration, and
    // is cast back to a button in the test.
    void startWithEditsAsksFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("started");
        QTest::newRow("Yes applies and starts") << int(QMessageBox::Yes) << true;
        QTest::newRow("No starts nothing") << int(QMessageBox::No) << false;
    }
    void startWithEditsAsksFirst()
    {
        QFETCH(int, answer);
        QFETCH(bool, started);
        BackupScheduleWnd *p = s.openBackup();
        QVERIFY(p);
        p->m_edAddress->setText(QStringLiteral("bob@example.com"));
        s.sim->clearStatements();
        // The answer has to be set before the click, because the question is asked while click()
        // is still running.
        s.boxAnswers = {QMessageBox::StandardButton(answer)};
        p->m_btnStart->click();
        QCOMPARE(s.boxes(), 1);
        QVERIFY(s.boxTexts().first().contains(QStringLiteral("All previous changes must be applied")));
        if (started) {
            // A single update that names just the edited column: the other settings of the page
            // are not written along with it.
            QCOMPARE(s.changes(), QStringList{"update StoreBackup set AdminNotify='bob@example.com'"});
            // The settings must reach the server before the run begins. The comparison also fails
            // when the create call is absent, as indexOf() then returns -1.
            QVERIFY(s.sent().indexOf(createCall) > s.sent().indexOf(s.changes().first()));
            QCOMPARE(p->state(), BackupScheduleWnd::Starting);
        } else {
            // After No nothing is sent and the page stays idle, but the edit is not thrown away:
            // the control object still has something in it.
            QCOMPARE(s.changes(), QStringList());
            QVERIFY(!s.sent().contains(createCall));
            QCOMPARE(p->state(), BackupScheduleWnd::Idle);
            QVERIFY(p->m_lblInfo->text().isEmpty());
            QVERIFY(!s.ctrl()->isEmpty());
        }
    }
};

// Placed within the namespace for the short class name, with the moc include after it for the
// Q_OBJECT class defined above.
VARDO_TEST_MAIN(TestBackupRuns)

} // namespace tst_backupruns

#include "tst_backupruns.moc"
