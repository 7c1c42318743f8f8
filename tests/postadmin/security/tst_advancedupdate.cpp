// The Update Checker page of Advanced Options against the stand-in: the
// switches, the age of the last check and its minute timer, Check now,
// the new-version line with its links, and the add-on versions.

#include "TestMain.h"

#include "AdvancedConsole.h"
#include "AdvancedUpdateWnd.h"
#include "DBCtrl.h"
#include "SimEngine.h"
#include "VTab.h"
#include "VURLLabel.h"
#include "WaitUntil.h"
#include "VpbUtFormat.h"
#include "tinydb_defs.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include <functional>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_advancedupdate {

namespace {

const QString updateSelect = QStringLiteral("select LastCheck from Update");
const QString timeSelect = QStringLiteral("select CurrentTime from Info");
const QString infoSelect = QStringLiteral("select UpdateInfo()");

// Receives the URLs the desktop would open.
class UpdateUrlCatcher : public QObject
{
    Q_OBJECT

public:
    // The handler is looked up by the name "open" through the meta-object, so open() has to stay a
    // slot with a single QUrl parameter. Each scheme is registered on its own.
    UpdateUrlCatcher()
    {
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
    }
    // Hands both schemes back, so the catching lasts just as long as the catcher declared in a
    // test.
    ~UpdateUrlCatcher() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    }
    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened.append(url); }
};

// An answer that announces a new version. The description holds markup so that a test can tell
// plain text from rich text, and a caller may change the result alone to show that it decides, not
// the texts.
SimEngine::UpdateInfo updateNewer()
{
    SimEngine::UpdateInfo info;
    info.result = 1;
    info.description = QStringLiteral("Vardo Postbay <b>7.0</b>");
    info.downloadUrl = QStringLiteral("https://example.com/download");
    info.infoUrl = QStringLiteral("https://example.com/info");
    info.packageCode = QStringLiteral("VPB70");
    return info;
}

} // namespace

class TestAdvancedUpdate : public QObject
{
    Q_OBJECT

    AdvancedConsole s;
    AdvancedWnd *m_wnd = nullptr;

    // The page is the tab with index 5. updateWith() and ageOfTheLastCheck() use the same number,
    // so all three change together if the tabs are reordered.
    AdvancedUpdateWnd *update(bool readOnly = false) { return s.openOn<AdvancedUpdateWnd>(5, &m_wnd, readOnly); }
    // The page opened with the faults set once the console has started
    // (its start-up reads the clock and the update information as well);
    // without `filled`, the load is waited for, not the fill.
    AdvancedUpdateWnd *updateWith(const std::function<void()> &faults, bool filled = true)
    {
        // A console that does not open, a section of another type and a wait that runs out all end
        // in a null page, so callers check the pointer before they touch a widget.
        if (!s.console->open())
            return nullptr;
        faults();
        // Drops what the start-up sent, so that sent() afterwards tells about the page alone.
        s.sim->clearStatements();
        auto *wnd = qobject_cast<AdvancedWnd *>(s.console->openSection(12));
        if (!wnd)
            return nullptr;
        wnd->m_tab->setCurrentIndex(5);
        AdvancedUpdateWnd *p = wnd->updatePage();
        if (!waitUntil([p, filled] { return filled ? p->isInitialized() : p->m_pageState == VTabPage::Loaded; }))
            return nullptr;
        return p;
    }
    void storeUpdate(const char *column, const QString &value)
    {
        s.store(QStringLiteral("Update"), QLatin1String(column), value);
    }

private slots:
    void initTestCase() { QVERIFY(s.start()); }
    void cleanupTestCase() { s.sim.reset(); }
    void init()
    {
        s.init();
        s.sim->engine().setUpdateInfo(SimEngine::UpdateInfo());
    }
    void cleanup()
    {
        // Undoes the shift made by ageFollowsTheServerClock(). Qt Test runs cleanup() after a
        // failed test as well, so a shifted clock cannot spoil the tests that follow.
        s.sim->setClockOffset(0);
        s.cleanup();
    }

    // ---- The fill ----

    void showsTheSampleRowAndTheAddOns()
    {
        AdvancedUpdateWnd *p = update();
        QVERIFY(p);
        QVERIFY(p->m_chkCheckNew->isChecked());
        QVERIFY(!p->m_chkCheckBeta->isChecked());
        QVERIFY(p->m_chkCheckBeta->isEnabled());
        QCOMPARE(p->m_lblZrwVersion->text(), QStringLiteral("6.1.2"));
        // "None" is an answer the page got and shows. An add-on whose call returns no row leaves
        // its label empty instead, see addOnWithoutRowsKeepsItsLabel().
        QCOMPARE(p->m_lblWytVersion->text(), QStringLiteral("None"));
        QCOMPARE(p->m_lblNewVersionInfo->text(), QStringLiteral("No new version is available."));
        // isHidden() tells whether the label itself was hidden, whatever the state of its parents,
        // so the check does not depend on the window being on the screen.
        QVERIFY(p->m_lblVpbVersion->isHidden());
        QVERIFY(p->m_lblDownloadUrl->isHidden());
        QVERIFY(p->m_lblInfoUrl->isHidden());
        QVERIFY(!p->m_lblPxNewVersionInfo->pixmap().isNull());
        QVERIFY(p->m_lblVpbVersion->font().bold());
        // 60000 ms is one minute, and the timer has to repeat, since a single shot would update
        // the age once and then leave it standing.
        QCOMPARE(p->timer()->interval(), 60000);
        QVERIFY(p->timer()->isActive());
        QVERIFY(!p->timer()->isSingleShot());
        QCOMPARE(s.boxes(), 0);
        // Filling the boxes must not count as an edit, or a later Apply would write a row nobody
        // changed.
        QVERIFY(s.ctrl()->isEmpty());
    }

    // The cases cover a normal age, the zero that means no check was made, and a time ahead of the
    // server's clock.
    void ageOfTheLastCheck_data()
    {
        QTest::addColumn<qint64>("age"); // seconds before now; 0: LastCheck 0
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("clockRead");
        // The age is 183920 s and the expected text is that of 183900 s, so the odd 20 seconds
        // must drop out. A second passing during the test then does no harm either.
        QTest::newRow("two days and more") << qint64(2 * 86400 + 3 * 3600 + 5 * 60 + 20)
                                           << vpbUtFormatTime(2 * 86400 + 3 * 3600 + 5 * 60, true) << true;
        // With LastCheck at 0 there is nothing to subtract from, so the page shows "Unknown" and
        // must not ask for the server's time.
        QTest::newRow("never checked") << qint64(0) << "Unknown" << false;
        // The stored value is now + 3600. The difference would be negative and is expected to be
        // shown as an age of zero.
        QTest::newRow("in the future") << qint64(-3600) << vpbUtFormatTime(0, true) << true;
    }
    void ageOfTheLastCheck()
    {
        QFETCH(qint64, age);
        QFETCH(QString, shown);
        QFETCH(bool, clockRead);
        storeUpdate("LastCheck", age == 0 ? QStringLiteral("0") : QString::number(s.sim->engine().now() - age));
        QVERIFY(s.console->open());
        // The console reads the clock while starting, so without this the "never checked" case
        // would find timeSelect among the statements although the page did not send it. That is
        // why the test opens console and section in separate steps.
        s.sim->clearStatements();
        auto *wnd = qobject_cast<AdvancedWnd *>(s.console->openSection(12));
        QVERIFY(wnd && s.show(wnd, 5));
        AdvancedUpdateWnd *p = wnd->updatePage();
        QCOMPARE(p->m_lblUpdated->text(), shown);
        QCOMPARE(s.sent().contains(timeSelect), clockRead);
    }

    // The age needs two reads, LastCheck and the server's time. When the second fails, the page
    // still fills, reports the error in one box and shows no age.
    void failedClockReadShowsUnknown()
    {
        // The fault is set inside updateWith() because the start-up also reads from Info and would
        // hit it first.
        AdvancedUpdateWnd *p = updateWith([this] { s.sim->failOn(QStringLiteral("from Info"), 203); });
        QVERIFY(p);
        QCOMPARE(p->m_lblUpdated->text(), QStringLiteral("Unknown"));
        QCOMPARE(s.boxes(), 1);
    }

    // The match is exact and case-sensitive: "b" and "Beta" leave the box off just as an empty
    // column does.
    void betaOnlyForAnUpperCaseB_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("beta");
        QTest::newRow("B") << "B" << true;
        QTest::newRow("b") << "b" << false;
        QTest::newRow("Beta") << "Beta" << false;
        QTest::newRow("empty") << "" << false;
    }
    void betaOnlyForAnUpperCaseB()
    {
        QFETCH(QString, stored);
        QFETCH(bool, beta);
        storeUpdate("VersionToCheck", stored);
        AdvancedUpdateWnd *p = update();
        QVERIFY(p);
        QCOMPARE(p->m_chkCheckBeta->isChecked(), beta);
        // Written back only after a change of a box.
        s.apply();
        // For "b" and "Beta" the box cannot express what is stored. An Apply without an edit must
        // therefore send nothing, or the value would be lost.
        QCOMPARE(s.changes(), QStringList());
        QCOMPARE(s.stored(QStringLiteral("Update"), QStringLiteral("VersionToCheck")), stored);
        // Two clicks bring the box back to where it was but count as an edit. Stored "B" goes off
        // and on and is written as "B" again, while "b" goes on and off and becomes empty.
        p->m_chkCheckBeta->click();
        p->m_chkCheckBeta->click();
        s.apply();
        QCOMPARE(s.stored(QStringLiteral("Update"), QStringLiteral("VersionToCheck")), beta ? stored : QString());
    }

    // Without a row in Update the page loads but does not fill, so the wait is for Loaded. The
    // add-on labels stay empty, the timer stays off, and a click on a box has no row to change and
    // registers nothing.
    void missingRowFillsNothing()
    {
        QVERIFY(s.sim->engine().clearTable(QStringLiteral("Update")));
        AdvancedUpdateWnd *p = updateWith([] {}, false);
        QVERIFY(p);
        QCOMPARE(p->m_lblZrwVersion->text(), QString());
        QVERIFY(!p->timer()->isActive());
        p->m_chkCheckNew->click();
        QVERIFY(s.ctrl()->isEmpty());
    }

    // The answer has a Version column but no rows. The other add-on has a call of its own and must
    // still show its text.
    void addOnWithoutRowsKeepsItsLabel()
    {
        s.sim->answerProcedure(QStringLiteral("UpdateGetZRWVersion"), {{QStringLiteral("Version"), TinyDBString}}, {});
        AdvancedUpdateWnd *p = update();
        QVERIFY(p);
        QCOMPARE(p->m_lblZrwVersion->text(), QString());
        QCOMPARE(p->m_lblWytVersion->text(), QStringLiteral("None"));
    }

    // ---- The switches ----

    void switchesWriteBothColumns()
    {
        AdvancedUpdateWnd *p = update();
        QVERIFY(p);
        // The beta box is clicked first because switching off the new-version check disables it,
        // and click() does nothing on a disabled button.
        p->m_chkCheckBeta->click();
        p->m_chkCheckNew->click();
        // Off: the beta box is disabled and keeps its state, still written.
        QVERIFY(!p->m_chkCheckBeta->isEnabled());
        QVERIFY(p->m_chkCheckBeta->isChecked());
        s.apply();
        QCOMPARE(s.boxes(), 0);
        QCOMPARE(s.changes(), QStringList{"update Update set Enabled='0', VersionToCheck='B'"});
        QCOMPARE(s.stored(QStringLiteral("Update"), QStringLiteral("VersionToCheck")), QStringLiteral("B"));
        // The order is turned round here for the same reason: the check goes on first, which
        // enables the beta box again, and then the beta box can be cleared.
        p->m_chkCheckNew->click();
        p->m_chkCheckBeta->click();
        s.apply();
        QCOMPARE(s.changes().last(), QStringLiteral("update Update set Enabled='1', VersionToCheck=''"));
    }

    // The beta box registers its change however it is ticked: the mouse,
    // the Space key, a screen reader's Toggle; and again when it is
    // unticked the same way.
    void betaBoxRegistersEveryWayOfTicking_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("mouse") << "mouse";
        QTest::newRow("keyboard") << "keyboard";
        QTest::newRow("screen reader") << "toggle";
    }
    void betaBoxRegistersEveryWayOfTicking()
    {
        QFETCH(QString, how);
        AdvancedUpdateWnd *p = update();
        QVERIFY(p);
        QCheckBox *box = p->m_chkCheckBeta;
        // A QVERIFY in the lambda leaves the lambda, not the test. If the accessible interface is
        // lacking, the isChecked() test after tick() fails as well and stops the run.
        const auto tick = [&how, box] {
            if (how == QLatin1String("mouse")) {
                // Half the height from the left edge lands on the indicator. The middle of a wide
                // check box may lie beyond its text, where a click has no effect.
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->height() / 2, box->height() / 2));
            } else if (how == QLatin1String("keyboard")) {
                box->setFocus();
                QTest::keyClick(box, Qt::Key_Space);
            } else {
                QAccessibleInterface *face = QAccessible::queryAccessibleInterface(box);
                QVERIFY(face && face->actionInterface());
                // This toggles the box with no mouse or key event, so a page that listened for
                // those alone would not notice the change.
                face->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
            }
        };
        tick();
        QVERIFY(box->isChecked());
        QVERIFY(!s.ctrl()->isEmpty());
        s.apply();
        QCOMPARE(s.boxes(), 0);
        // Just the changed column is written. Enabled appears in the statement when its own box
        // was used, as in switchesWriteBothColumns().
        QCOMPARE(s.changes(), QStringList{"update Update set VersionToCheck='B'"});
        QCOMPARE(s.stored(QStringLiteral("Update"), QStringLiteral("VersionToCheck")), QStringLiteral("B"));
        tick();
        QVERIFY(!box->isChecked());
        s.apply();
        QCOMPARE(s.changes().last(), QStringLiteral("update Update set VersionToCheck=''"));
        QCOMPARE(s.stored(QStringLiteral("Update"), QStringLiteral("VersionToCheck")), QString());
    }

    // Reset must read the new-version answer again and not just put the boxes back, so the test
    // looks for infoSelect among the statements sent after the edit.
    void resetRefillsAndRestartsTheTimer()
    {
        AdvancedUpdateWnd *p = update();
        QVERIFY(p);
        p->m_chkCheckNew->click();
        // Stopped by hand so that the later isActive() proves that the reset started it.
        p->timer()->stop();
        s.sim->clearStatements();
        s.reset();
        QVERIFY(s.sent().contains(infoSelect));
        QVERIFY(p->m_chkCheckNew->isChecked());
        QVERIFY(p->m_chkCheckBeta->isEnabled());
        QVERIFY(p->timer()->isActive());
        QVERIFY(s.ctrl()->isEmpty());
    }

    // ---- Check now ----

    void checkNowAsksTheServer()
    {
        storeUpdate("LastCheck", QStringLiteral("0"));
        AdvancedUpdateWnd *p = update();
        QVERIFY(p);
        QCOMPARE(p->m_lblUpdated->text(), QStringLiteral("Unknown"));
        // Leaves an edit pending while the check runs, to show that refreshing the labels neither
        // sends nor drops it.
        p->m_chkCheckBeta->click();
        s.sim->engine().setUpdateInfo(updateNewer());
        p->m_btnCheck->click();
        // The order matters: UpdateCheck() has to come before the reads, or they would return the
        // state from before the check. The exact list also shows that the pending beta edit was
        // not sent along.
        QCOMPARE(s.sent(), (QStringList{"select UpdateCheck()", updateSelect, timeSelect, infoSelect}));
        QCOMPARE(s.boxes(), 0);
        // Checked just now (a second may have passed).
        QVERIFY2(QStringList({vpbUtFormatTime(0, true), vpbUtFormatTime(1, true)}).contains(p->m_lblUpdated->text()),
                 qPrintable(p->m_lblUpdated->text()));
        QCOMPARE(p->m_lblNewVersionInfo->text(), QStringLiteral("New version is available for download:"));
        QCOMPARE(p->m_lblVpbVersion->text(), QStringLiteral("Vardo Postbay <b>7.0</b>"));
        // Plain text keeps the tags in the server's description visible as characters; rich text
        // would turn 7.0 bold and drop them.
        QCOMPARE(p->m_lblVpbVersion->textFormat(), Qt::PlainText);
        QVERIFY(!p->m_lblVpbVersion->isHidden());
        QCOMPARE(p->m_lblDownloadUrl->url(), QStringLiteral("https://example.com/download"));
        QCOMPARE(p->m_lblInfoUrl->url(), QStringLiteral("https://example.com/info"));
        QCOMPARE(p->m_lblDownloadUrl->text(), QStringLiteral("Download..."));
        QVERIFY(!p->m_lblInfoUrl->isHidden());
        QCOMPARE(AdvancedUpdateWnd::description(), QStringLiteral("Vardo Postbay <b>7.0</b>"));
        // Running the check must leave the keyboard focus on the button, so that a keyboard user
        // can go on from there.
        QCOMPARE(QApplication::focusWidget(), p->m_btnCheck);
        // The pending edit stays pending.
        QVERIFY(!s.ctrl()->isEmpty());
        s.apply();
        QCOMPARE(s.changes().last(), QStringLiteral("update Update set VersionToCheck='B'"));
    }

    // The button stays clickable in a read-only console and answers with a warning. The right is
    // checked before anything is sent, hence the empty list.
    void checkNowWithoutTheWriteRightOnlyWarns()
    {
        AdvancedUpdateWnd *p = update(true);
        QVERIFY(p);
        p->m_btnCheck->click();
        QCOMPARE(s.boxTexts(), QStringList{"You have no rights to perform this action."});
        QCOMPARE(s.sent(), QStringList());
        QCOMPARE(QApplication::focusWidget(), p->m_btnCheck);
    }

    // A failed UpdateCheck() ends the action after one error box: none of the three reads follows,
    // and the age on the page stays as it was.
    void failedCheckRefreshesNothing()
    {
        s.sim->answerProcedure(QStringLiteral("UpdateCheck"), 203);
        AdvancedUpdateWnd *p = update();
        QVERIFY(p);
        const QString age = p->m_lblUpdated->text();
        p->m_btnCheck->click();
        QCOMPARE(s.boxes(), 1);
        QCOMPARE(s.sent(), QStringList{"select UpdateCheck()"});
        QCOMPARE(p->m_lblUpdated->text(), age);
    }

    // ---- The new-version line ----

    void newVersionAnswers_data()
    {
        QTest::addColumn<int>("result"); // -1: no row; -2: the call fails
        QTest::addColumn<bool>("available");
        QTest::addColumn<int>("boxes");
        QTest::newRow("result 1") << 1 << true << 0;
        QTest::newRow("result 2") << 2 << false << 0;
        QTest::newRow("no row") << -1 << false << 0;
        QTest::newRow("failed") << -2 << false << 1;
    }
    void newVersionAnswers()
    {
        QFETCH(int, result);
        QFETCH(bool, available);
        QFETCH(int, boxes);
        // The description and both links are filled in for all results, so hidden labels show that
        // the page goes by the result and not by empty texts.
        SimEngine::UpdateInfo info = updateNewer();
        info.result = result;
        s.sim->engine().setUpdateInfo(info);
        // This answer has a column but no rows. It is set before the console starts, which does no
        // harm because an empty answer is not an error.
        if (result == -1)
            s.sim->answerProcedure(QStringLiteral("UpdateInfo"), {{QStringLiteral("Result"), TinyDBInt}}, {});
        // The failing call is set up after the start-up, which asks for the update information too
        // and would otherwise add to the box count.
        AdvancedUpdateWnd *p = updateWith([this, result] {
            if (result == -2)
                s.sim->failOn(QStringLiteral("UpdateInfo"), 203);
        });
        QVERIFY(p);
        QCOMPARE(s.boxes(), boxes);
        QCOMPARE(p->m_lblNewVersionInfo->text(), available ? QStringLiteral("New version is available for download:")
                                                           : QStringLiteral("No new version is available."));
        QCOMPARE(!p->m_lblDownloadUrl->isHidden(), available);
        QCOMPARE(!p->m_lblVpbVersion->isHidden(), available);
        QCOMPARE(p->m_lblVpbVersion->text(), available ? info.description : QString());
    }

    // The first answer has result 1 and its description is remembered. The second has result 2 and
    // the description "other", which must hide the label without replacing the remembered text.
    void laterNegativeAnswerKeepsTheDescription()
    {
        s.sim->engine().setUpdateInfo(updateNewer());
        AdvancedUpdateWnd *p = update();
        QVERIFY(p);
        QVERIFY(!p->m_lblVpbVersion->isHidden());
        SimEngine::UpdateInfo none = updateNewer();
        none.result = 2;
        none.description = QStringLiteral("other");
        s.sim->engine().setUpdateInfo(none);
        p->m_btnCheck->click();
        QVERIFY(p->m_lblVpbVersion->isHidden());
        QCOMPARE(AdvancedUpdateWnd::description(), QStringLiteral("Vardo Postbay <b>7.0</b>"));
        // Asked without out-parameters.
        s.sim->engine().setUpdateInfo(updateNewer());
        // Both out-parameters are optional, so a caller that wants just the yes or no may pass
        // null for them.
        QVERIFY(AdvancedUpdateWnd::isNewVersionAvailable(p, nullptr, nullptr));
    }

    void linksOpenInTheBrowser()
    {
        UpdateUrlCatcher catcher;
        s.sim->engine().setUpdateInfo(updateNewer());
        AdvancedUpdateWnd *p = update();
        QVERIFY(p);
        // The signal is emitted directly, so the test covers the way from the label's signal to
        // the desktop and not the label's own mouse handling.
        emit p->m_lblDownloadUrl->leftClickedURL(p->m_lblDownloadUrl->url());
        emit p->m_lblInfoUrl->leftClickedURL(p->m_lblInfoUrl->url());
        QCOMPARE(catcher.opened, (QList<QUrl>{QUrl(QStringLiteral("https://example.com/download")),
                                               QUrl(QStringLiteral("https://example.com/info"))}));
    }

    // ---- The minute timer ----

    void tickReadsOnlyTheLastCheck()
    {
        AdvancedUpdateWnd *p = update();
        QVERIFY(p);
        // Makes an edit that differs from the stored row, so a tick that refilled the whole page
        // would show by switching the box back on.
        p->m_chkCheckNew->click();
        const qint64 age = 3 * 3600 + 30;
        storeUpdate("LastCheck", QString::number(s.sim->engine().now() - age));
        // The slot is called directly instead of waiting a minute for the timer. The age of 10830
        // s is expected to read like 10800 s.
        p->slotTimerCheckUpdate();
        QCOMPARE(s.sent(), (QStringList{updateSelect, timeSelect}));
        QCOMPARE(p->m_lblUpdated->text(), vpbUtFormatTime(3 * 3600, true));
        // The page's own row and its pending edit are untouched.
        QVERIFY(!p->m_chkCheckNew->isChecked());
        QVERIFY(!s.ctrl()->isEmpty());
    }

    void ageFollowsTheServerClock()
    {
        storeUpdate("LastCheck", QString::number(s.sim->engine().now()));
        AdvancedUpdateWnd *p = update();
        QVERIFY(p);
        s.sim->setClockOffset(2 * 3600 + 10);
        p->slotTimerCheckUpdate();
        QCOMPARE(p->m_lblUpdated->text(), vpbUtFormatTime(2 * 3600, true));
    }

    // An error box runs its own event loop, so the timer can fire while it is open. Without a
    // guard, each minute would stack another box on the first.
    void failedTickKeepsTheAgeAndSkipsTicksWhileItsBoxIsOpen()
    {
        AdvancedUpdateWnd *p = update();
        QVERIFY(p);
        const QString age = p->m_lblUpdated->text();
        s.sim->failOn(QStringLiteral("LastCheck from Update"), 203);
        int nested = 0;
        // Called in place of the user while the box is open. The nested tick must return at once:
        // had it sent its select, that would fail too and bring nested to 2. The test on nested
        // keeps such a failure from recursing without end.
        s.seam->answer = [&nested, p](const UtDialogRequest &) {
            // The next minute passes while the box is open.
            if (nested++ == 0)
                p->slotTimerCheckUpdate();
            UtDialogAnswer a;
            a.button = QMessageBox::Ok;
            return a;
        };
        p->slotTimerCheckUpdate();
        QCOMPARE(nested, 1);
        QCOMPARE(s.sent(), QStringList{updateSelect});
        QCOMPARE(p->m_lblUpdated->text(), age);
        // Once the box is closed, the ticks run again.
        s.sim->clearFaults();
        p->slotTimerCheckUpdate();
        // The list keeps growing through the test: the first entry is the failed select, the other
        // two belong to the tick after the fault was cleared.
        QCOMPARE(s.sent(), (QStringList{updateSelect, updateSelect, timeSelect}));
    }
};

// The .moc include below brings in the meta-object code for both Q_OBJECT classes of this source,
// without which it would not link.
VARDO_TEST_MAIN(TestAdvancedUpdate)

} // namespace tst_advancedupdate

#include "tst_advancedupdate.moc"
