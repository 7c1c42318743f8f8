/*
 * Drives the caller ID and SPF pages of the spam filter section against a simulated server,
 * checking what they show, what Apply sends and what the server then holds. The shared console
 * object s opens the section, shows tab 2 or 3 and forgets the statements of loading; a test then
 * clicks widgets, applies, and compares s.changes() and s.stored(). Edits not yet applied wait in
 * s.ctrl(), which is empty when there is nothing to send. A test that needs other stored values
 * calls s.store() before it opens the page, because the page fills from the row on opening.
 */
#include "TestMain.h"

#include "DBCtrl.h"
#include "ListLookup.h"
#include "SpamFilterCallerIDWnd.h"
#include "SpamFilterConsole.h"
#include "SpamFilterSPFWnd.h"
#include "VSpinBox.h"
#include "VURLLabel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_spamfilterverify {

namespace {

// Takes the links the desktop would open.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    // QDesktopServices finds its handler by method name, so this must stay a slot called "open",
    // the string given to setUrlHandler().
    void open(const QUrl &url) { opened << url; }
};

} // namespace

class TestSpamFilterVerify : public QObject
{
    Q_OBJECT

    SpamFilterConsole s;

    // Null means that the section did not open or that tab 2 could not be shown, so callers check
    // the result before using the page.
    SpamFilterCallerIDWnd *callerId(bool readOnly = false)
    {
        SpamFilterWnd *wnd = s.open(readOnly);
        if (!wnd || !s.show(wnd, 2))
            return nullptr;
        // Drops the statements sent while opening, so a test sees just what its own edits cause.
        s.sim->clearStatements();
        return wnd->callerIdPage();
    }
    SpamFilterSPFWnd *spf()
    {
        SpamFilterWnd *wnd = s.open();
        if (!wnd || !s.show(wnd, 3))
            return nullptr;
        s.sim->clearStatements();
        return wnd->spfPage();
    }
    // Climbs the parent chain, since a test holding a page pointer has no other handle on the tab
    // widget around it. Null if no ancestor is a SpamFilterWnd.
    static SpamFilterWnd *section(QWidget *page)
    {
        for (QWidget *w = page; w; w = w->parentWidget())
            if (auto *wnd = qobject_cast<SpamFilterWnd *>(w))
                return wnd;
        return nullptr;
    }
    void chooseGroup(QComboBox *box, const QString &group)
    {
        const int i = box->findText(group);
        // On a missing group this returns from the helper alone: the test is marked failed, but
        // the caller goes on with its next line.
        QVERIFY(i >= 0);
        box->setCurrentIndex(i);
        // Setting the index in code does not emit activated(), which Qt keeps for choices by the
        // user, so it is emitted by hand.
        emit box->activated(i);
    }
    // The editor changes the groups on the server and says it saved.
    void editorRuns(const std::function<void()> &change)
    {
        // The callback is captured by copy because it runs later, when the edit button is clicked
        // and editorRuns() has long returned.
        s.groupEditor = [change](GFormDialog<GWndIPGroup> *d) {
            change();
            d->m_applied = true;
        };
    }

private slots:
    // A failure here makes Qt Test skip the test functions, which could do nothing without a
    // started server.
    void initTestCase() { QVERIFY(s.start()); }
    void cleanupTestCase() { s.sim.reset(); }
    void init() { s.init(); }
    void cleanup() { s.cleanup(); }

    void callerIdFillsFromTheRow()
    {
        SpamFilterCallerIDWnd *p = callerId();
        QVERIFY(p);
        QCOMPARE(p->firstTableId(), 300);
        QVERIFY(p->m_chkEnabled->isChecked());
        QVERIFY(p->m_rbAddScore->isChecked());
        // The column holds tenths: the stored 50 is shown as 5.0.
        QCOMPARE(p->m_spnScore->text(), QStringLiteral("5.0"));
        QVERIFY(p->m_spnScore->isEnabled());
        QVERIFY(!p->m_chkTesting->isChecked());
        QVERIFY(p->m_chkAcl->isChecked());
        QCOMPARE(p->m_cboAcl->currentText(), QStringLiteral("lan"));
        QCOMPARE(ListLookup::texts(p->m_cboAcl), (QStringList{"admins", "lan", "partners"}));
        QVERIFY(p->m_cboAcl->isEnabled());
        QVERIFY(p->m_btnEditAcl->isEnabled());
        QVERIFY(p->m_lblCheck->isEnabled());
        // Filling the widgets in code must not count as an edit, or Apply would write back values
        // nobody touched.
        QVERIFY(s.ctrl()->isEmpty());
    }

    void spfFillsFromTheRow()
    {
        SpamFilterSPFWnd *p = spf();
        QVERIFY(p);
        QCOMPARE(p->firstTableId(), 400);
        QVERIFY(p->m_chkEnabled->isChecked());
        QVERIFY(p->m_rbLog->isChecked());
        QCOMPARE(p->m_spnScore->text(), QStringLiteral("3.0"));
        // The sample row logs instead of adding a score, so the score 3.0 is shown but cannot be
        // edited.
        QVERIFY(!p->m_spnScore->isEnabled());
        QVERIFY(!p->m_chkAcl->isChecked());
        QCOMPARE(p->m_cboAcl->currentText(), QString());
        QVERIFY(!p->m_cboAcl->isEnabled());
        QVERIFY(!p->m_btnEditAcl->isEnabled());
        QVERIFY(s.ctrl()->isEmpty());
    }

    void exemptionOnTakesTheFirstOrTheRememberedGroup()
    {
        SpamFilterSPFWnd *p = spf();
        QVERIFY(p);
        // No group is stored yet, so ticking the box falls back to the first one listed, "admins".
        p->m_chkAcl->click();
        QCOMPARE(p->m_cboAcl->currentText(), QStringLiteral("admins"));
        QCOMPARE(ListLookup::texts(p->m_cboAcl), (QStringList{"admins", "lan", "partners"}));
        QVERIFY(p->m_cboAcl->isEnabled());
        chooseGroup(p->m_cboAcl, QStringLiteral("partners"));
        p->m_chkAcl->click();
        QCOMPARE(p->m_cboAcl->currentText(), QString());
        // The second tick brings back "partners", the group chosen before the box was cleared, and
        // not the first entry.
        p->m_chkAcl->click();
        QCOMPARE(p->m_cboAcl->currentText(), QStringLiteral("partners"));
        s.apply();
        // The clicks in between leave no trace: one update carries the final value. There is no
        // separate column for the tick itself, so it has to be read from whether the group is
        // empty.
        QCOMPARE(s.changes(), QStringList{"update Smtp set VerifySPFExcludeAcl='partners'"});
        QCOMPARE(s.stored("Smtp", "VerifySPFExcludeAcl"), QStringLiteral("partners"));
        // Off again: an empty group.
        p->m_chkAcl->click();
        s.apply();
        QCOMPARE(s.stored("Smtp", "VerifySPFExcludeAcl"), QString());
    }

    void scoreIsCheckedOnlyWhileAddingIt_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("adding");
        // Both texts are refused while a score is being added. 3.45 has one decimal too many for a
        // column in tenths, as it would come to 34.5.
        QTest::newRow("20.1 adding") << "20.1" << true;
        QTest::newRow("3.45 adding") << "3.45" << true;
        QTest::newRow("20.1 logging") << "20.1" << false;
        QTest::newRow("3.45 logging") << "3.45" << false;
    }
    void scoreIsCheckedOnlyWhileAddingIt()
    {
        QFETCH(QString, typed);
        QFETCH(bool, adding);
        SpamFilterCallerIDWnd *p = callerId();
        QVERIFY(p);
        // The sample row starts in the score-adding mode, so just the logging cases have to
        // switch.
        if (!adding)
            p->m_rbLog->click();
        p->m_spnScore->setText(typed);
        // Leaves the page before applying, so that finding tab 2 in front afterwards proves that
        // the refusal brought the faulty page back.
        section(p)->m_tab->setCurrentIndex(0);
        s.apply();
        if (adding) {
            QCOMPARE(s.boxTexts(), QStringList{"Set correct spam score value before applying changes, please."});
            QCOMPARE(section(p)->m_tab->currentIndex(), 2);
            // The refusal comes before anything is sent.
            QCOMPARE(s.changes(), QStringList());
            return;
        }
        QCOMPARE(s.boxes(), 0);
        // The invalid score is not written: the column keeps its value.
        QCOMPARE(s.changes(), QStringList{"update Smtp set VerifyCallerIDMode='0'"});
        QCOMPARE(s.stored("Smtp", "VerifyCallerIdScore"), QStringLiteral("50"));
    }

    void validScoreIsWritten()
    {
        SpamFilterCallerIDWnd *p = callerId();
        QVERIFY(p);
        p->m_spnScore->setText(QStringLiteral("12.5"));
        s.apply();
        // 12.5 goes out as 125 tenths, and the unchanged columns stay out of the statement.
        QCOMPARE(s.changes(), QStringList{"update Smtp set VerifyCallerIdScore='125'"});
    }

    void unknownModeIsWrittenBack()
    {
        // No radio button stands for 7, so the page must show no choice and still not lose the
        // stored value.
        s.store("Smtp", "VerifyCallerIDMode", "7");
        SpamFilterCallerIDWnd *p = callerId();
        QVERIFY(p);
        QCOMPARE(p->m_bgMode->checkedButton(), nullptr);
        QVERIFY(!p->m_spnScore->isEnabled());
        p->m_chkTesting->click();
        s.apply();
        // An unrelated edit must not replace the unknown mode with a default.
        QCOMPARE(s.changes(), QStringList{"update Smtp set VerifyCallerIdTesting='1'"});
        QCOMPARE(s.stored("Smtp", "VerifyCallerIDMode"), QStringLiteral("7"));
        p->m_chkTesting->click();
        s.apply();
        QCOMPARE(s.stored("Smtp", "VerifyCallerIdTesting"), QStringLiteral("0"));
        // Picking a button is what finally overwrites the 7; blocking is stored as 1.
        p->m_rbBlock->click();
        s.apply();
        QCOMPARE(s.stored("Smtp", "VerifyCallerIDMode"), QStringLiteral("1"));
    }

    void missingGroupIsShownMarkedAndKept()
    {
        // The row names a group that the server's list does not contain.
        s.store("Smtp", "VerifyCallerIdExcludeAcl", "gone");
        SpamFilterCallerIDWnd *p = callerId();
        QVERIFY(p);
        QVERIFY(p->m_chkAcl->isChecked());
        QCOMPARE(p->m_cboAcl->currentText(), QStringLiteral("gone"));
        // The icon is the mark that tells the missing group from the existing ones.
        QVERIFY(!p->m_cboAcl->itemIcon(p->m_cboAcl->currentIndex()).isNull());
        QVERIFY(s.ctrl()->isEmpty());
        p->m_chkTesting->click();
        s.apply();
        // The missing name is neither cleared nor sent again by an edit to another column.
        QCOMPARE(s.changes(), QStringList{"update Smtp set VerifyCallerIdTesting='1'"});
        QCOMPARE(s.stored("Smtp", "VerifyCallerIdExcludeAcl"), QStringLiteral("gone"));
    }

    void removedGroupComesBackMarked()
    {
        SpamFilterCallerIDWnd *p = callerId();
        QVERIFY(p);
        // Deletes the row's own group while the editor is open, so the list read afterwards no
        // longer has it.
        editorRuns([this] { QVERIFY(s.sim->engine().removeRows(QStringLiteral("IpAccessList"), {{"Name", "lan"}})); });
        p->m_btnEditAcl->click();
        QCOMPARE(s.groupEditors, 1);
        QCOMPARE(p->m_cboAcl->currentText(), QStringLiteral("lan"));
        // The remaining groups must still be on offer beside the removed one.
        QVERIFY(p->m_cboAcl->findText(QStringLiteral("admins")) >= 0);
        // Nothing changed on the page.
        QVERIFY(s.ctrl()->isEmpty());
    }

    void refreshSelectsTheRememberedGroupAgain()
    {
        SpamFilterCallerIDWnd *p = callerId();
        QVERIFY(p);
        chooseGroup(p->m_cboAcl, QStringLiteral("partners"));
        // The choice is waiting to be sent at this point, which makes the empty control after the
        // refresh meaningful.
        QCOMPARE(s.ctrl()->statements(), QStringList{"update Smtp set VerifyCallerIdExcludeAcl='partners'"});
        // An editor that saves without changing a group still makes the page refresh its list.
        editorRuns([] {});
        p->m_btnEditAcl->click();
        QCOMPARE(p->m_cboAcl->currentText(), QStringLiteral("lan"));
        // With "lan" selected again the page matches the stored row, so the waiting update
        // disappears.
        QVERIFY(s.ctrl()->isEmpty());
    }

    void mainSwitchOffKeepsTheRest()
    {
        SpamFilterCallerIDWnd *p = callerId();
        QVERIFY(p);
        p->m_chkEnabled->click();
        // The element type is spelled out because the pointers are of different widget classes and
        // no common type would be deduced.
        for (QWidget *w : std::initializer_list<QWidget *>{p->m_rbLog, p->m_rbBlock, p->m_rbAddScore, p->m_spnScore,
                                                           p->m_chkAcl, p->m_cboAcl, p->m_btnEditAcl, p->m_chkTesting,
                                                           p->m_lblCheck})
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        s.apply();
        QCOMPARE(s.changes(), QStringList{"update Smtp set VerifyCallerID='0'"});
        QCOMPARE(s.stored("Smtp", "VerifyCallerIdExcludeAcl"), QStringLiteral("lan"));
        // Mode 2, adding a score, survives, so switching the check on again finds the old
        // settings.
        QCOMPARE(s.stored("Smtp", "VerifyCallerIDMode"), QStringLiteral("2"));
    }

    void disabledCheckStartsDisabled()
    {
        s.store("Smtp", "VerifyCallerID", "0");
        SpamFilterCallerIDWnd *p = callerId();
        QVERIFY(p);
        QVERIFY(!p->m_cboAcl->isEnabled());
        QVERIFY(!p->m_btnEditAcl->isEnabled());
        QVERIFY(!p->m_spnScore->isEnabled());
        // The group is filled in although its box is disabled.
        QCOMPARE(p->m_cboAcl->currentText(), QStringLiteral("lan"));
    }

    void policyLinkOpensTheConfiguredPage()
    {
        SpamFilterCallerIDWnd *p = callerId();
        QVERIFY(p);
        UrlRecorder recorder;
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "open");
        emit p->m_lblCheck->leftClickedURL();
        // The recorder is a local object, so the handler is removed before it goes out of scope.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QCOMPARE(recorder.opened, QList<QUrl>{QUrl(QLatin1String(SpamFilterCallerIDWnd::policyLink))});
        QCOMPARE(recorder.opened.first().scheme(), QStringLiteral("https"));
        QCOMPARE(s.boxes(), 0);
    }

    void resetRefillsThePage()
    {
        SpamFilterSPFWnd *p = spf();
        QVERIFY(p);
        p->m_rbBlock->click();
        p->m_chkAcl->click();
        // Shows that there were edits to discard; without this the checks after the reset could
        // pass for nothing.
        QVERIFY(!s.ctrl()->isEmpty());
        s.reset();
        QVERIFY(s.ctrl()->isEmpty());
        QVERIFY(p->m_rbLog->isChecked());
        QVERIFY(!p->m_chkAcl->isChecked());
        QCOMPARE(p->m_cboAcl->currentText(), QString());
    }

    void failedSmtpUpdateKeepsItsEditsOnly()
    {
        SpamFilterWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(s.show(wnd, 2));
        wnd->callerIdPage()->m_chkTesting->click();
        QVERIFY(s.show(wnd, 0));
        // The second edit belongs to the SpamFilter table, so Apply has to send two updates, of
        // which one will fail.
        wnd->ratingPage()->m_chkEnableScanning->click();
        s.sim->clearStatements();
        s.sim->failOn(QStringLiteral("^update Smtp"), 201);
        s.apply();
        QCOMPARE(s.boxes(), 1);
        // Both updates were tried: the failure on Smtp does not hold back the other table.
        QCOMPARE(s.changes().size(), 2);
        QCOMPARE(s.stored("SpamFilter", "CheckRelayedMessages"), QStringLiteral("1"));
        QCOMPARE(s.stored("Smtp", "VerifyCallerIdTesting"), QStringLiteral("0"));
        s.sim->clearFaults();
        s.sim->clearStatements();
        // A later edit elsewhere sends the rest only once.
        wnd->callerIdPage()->m_rbBlock->click();
        s.apply();
        // The count runs on from the first Apply, so 1 means that no new box appeared.
        QCOMPARE(s.boxes(), 1);
        // The testing edit left over from the failure joins the new mode in one update, and the
        // SpamFilter edit, already stored, is not repeated.
        QCOMPARE(s.changes(),
                 QStringList{"update Smtp set VerifyCallerIDMode='1', VerifyCallerIdTesting='1'"});
        QVERIFY(s.ctrl()->isEmpty());
    }

    void readOnlyLoginRegistersNothing()
    {
        SpamFilterCallerIDWnd *p = callerId(true);
        QVERIFY(p);
        p->m_chkTesting->click();
        QVERIFY(s.ctrl()->isEmpty());
        tinydb_h session = s.sim->connectReadOnly();
        QVERIFY(session);
        // Sends an update past the page, over a read-only session, to check the server's own
        // answer as well.
        QCOMPARE(AdminSimFixture::query(session, QStringLiteral("update Smtp set VerifySPF='0'")).code, 200);
        tinydb_close(session);
    }
};

VARDO_TEST_MAIN(TestSpamFilterVerify)
} // namespace tst_spamfilterverify
#include "tst_spamfilterverify.moc"
