/*
 * Tests the page of the spam filter window that delays the SMTP greeting, from its widgets down to
 * the update statements on table Smtp. A test opens the page through the shared SpamFilterConsole,
 * edits widgets, then applies or resets. It then compares the pending statements in ctrl(), the
 * applied ones in changes() and the stored columns. Data that the page reads while filling, such
 * as the IP groups, has to be prepared before open().
 */
#include "TestMain.h"

#include "DBCtrl.h"
#include "ListLookup.h"
#include "SpamFilterCallerIDWnd.h"
#include "SpamFilterConsole.h"
#include "SpamFilterSpamwareWnd.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_spamfilterrepellent {

namespace {

// Looked up with contains(), so the box may show more text around this sentence.
const QString question = QStringLiteral("You have set on 'Do not apply delay...' setting, but no IP address group is selected.");

} // namespace

// The console is started once for the whole class, while init() and cleanup() run around each test
// function and each data row.
class TestSpamFilterRepellent : public QObject
{
    Q_OBJECT

    SpamFilterConsole s;
    // Set by open(); a test has to call open() before it switches tabs through this pointer.
    SpamFilterWnd *m_wnd = nullptr;

    // Returns null when the window or tab 5 does not come up. The callers check the result with
    // QVERIFY, which cannot be used here because it leaves a function by a plain return without a
    // value.
    SpamFilterSpamwareWnd *open(bool readOnly = false)
    {
        m_wnd = s.open(readOnly);
        if (!m_wnd || !s.show(m_wnd, 5))
            return nullptr;
        // Drops what was recorded while the window loaded, so that later comparisons see the
        // statements of the test alone.
        s.sim->clearStatements();
        return m_wnd->repellentPage();
    }

private slots:
    void initTestCase() { QVERIFY(s.start()); }
    void cleanupTestCase() { s.sim.reset(); }
    void init() { s.init(); }
    void cleanup() { s.cleanup(); }

    void fillsFromTheRow()
    {
        SpamFilterSpamwareWnd *p = open();
        QVERIFY(p);
        QCOMPARE(p->firstTableId(), 600);
        QVERIFY(p->m_chkDelayEnabled->isChecked());
        QCOMPARE(p->m_edSeconds->text(), QStringLiteral("20"));
        QVERIFY(p->m_chkExcludeEnabled->isChecked());
        QCOMPARE(p->m_cboExcludeAcl->currentText(), QStringLiteral("lan"));
        // The list starts with an empty entry, which stands for no group chosen.
        QCOMPARE(ListLookup::texts(p->m_cboExcludeAcl), (QStringList{"", "admins", "lan", "partners"}));
        QVERIFY(p->m_cboExcludeAcl->isEnabled());
        QVERIFY(!p->m_chkLog->isChecked());
        QVERIFY(p->m_chkLog->isEnabled());
        // Filling the widgets from the row must not count as an edit.
        QVERIFY(s.ctrl()->isEmpty());
    }

    void editsAreOneUpdate()
    {
        SpamFilterSpamwareWnd *p = open();
        QVERIFY(p);
        p->m_edSeconds->setText(QStringLiteral("25"));
        const int i = p->m_cboExcludeAcl->findText(QStringLiteral("partners"));
        p->m_cboExcludeAcl->setCurrentIndex(i);
        // setCurrentIndex() does not emit activated(), which Qt keeps for a choice by the user, so
        // the test sends it itself.
        emit p->m_cboExcludeAcl->activated(i);
        p->m_chkLog->click();
        s.apply();
        QCOMPARE(s.boxes(), 0);
        // The two literals join into one string: three edits give a single statement that names
        // the changed columns and no others.
        QCOMPARE(s.changes(), QStringList{"update Smtp set DelaySmtpGreetingTimeout='25', "
                                          "DelaySmtpGreetingExcludeAcl='partners', DelaySmtpLog='1'"});
        QCOMPARE(s.stored("Smtp", "DelaySmtpGreetingTimeout"), QStringLiteral("25"));
    }

    void delayOffKeepsAndWritesTheRest()
    {
        SpamFilterSpamwareWnd *p = open();
        QVERIFY(p);
        p->m_chkDelayEnabled->click();
        for (QWidget *w : std::initializer_list<QWidget *>{p->m_edSeconds, p->m_lblSeconds2, p->m_chkExcludeEnabled,
                                                           p->m_cboExcludeAcl, p->m_btnExcludeAcl, p->m_chkLog})
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        // Disabling the fields must not clear them.
        QCOMPARE(p->m_edSeconds->text(), QStringLiteral("20"));
        s.apply();
        // The switch alone is written; the group and the seconds stay in the row for the next time
        // the delay is turned on.
        QCOMPARE(s.changes(), QStringList{"update Smtp set DelaySmtpGreetingEnabled='0'"});
        QCOMPARE(s.stored("Smtp", "DelaySmtpGreetingExcludeAcl"), QStringLiteral("lan"));
    }

    void emptyDelay_data()
    {
        QTest::addColumn<bool>("delayOn");
        QTest::newRow("delay on: refused") << true;
        QTest::newRow("delay off: kept") << false;
    }
    void emptyDelay()
    {
        QFETCH(bool, delayOn);
        SpamFilterSpamwareWnd *p = open();
        QVERIFY(p);
        p->m_edSeconds->clear();
        if (!delayOn)
            p->m_chkDelayEnabled->click();
        // Leaves the page before applying, so that the refused case can prove that apply brings
        // tab 5 back.
        m_wnd->m_tab->setCurrentIndex(0);
        s.apply();
        if (delayOn) {
            QCOMPARE(s.boxTexts(), QStringList{"Set the delay in seconds before applying changes, please."});
            QCOMPARE(m_wnd->m_tab->currentIndex(), 5);
            QCOMPARE(s.changes(), QStringList());
            return;
        }
        QCOMPARE(s.boxes(), 0);
        QCOMPARE(s.changes(), QStringList{"update Smtp set DelaySmtpGreetingEnabled='0'"});
        // With the delay off the empty field is neither refused nor written, so the old 20
        // survives.
        QCOMPARE(s.stored("Smtp", "DelaySmtpGreetingTimeout"), QStringLiteral("20"));
    }

    void secondsTakeUpToEightDigits()
    {
        SpamFilterSpamwareWnd *p = open();
        QVERIFY(p);
        p->m_edSeconds->clear();
        // Typed key by key, since setText() would go past a validator. The letter is dropped, and
        // of the nine digits the last one, 9, no longer fits.
        QTest::keyClicks(p->m_edSeconds, QStringLiteral("12a3456789"));
        QCOMPARE(p->m_edSeconds->text(), QStringLiteral("12345678"));
        s.apply();
        QCOMPARE(s.stored("Smtp", "DelaySmtpGreetingTimeout"), QStringLiteral("12345678"));
    }

    void exemptionWithoutAGroupAsks_data()
    {
        QTest::addColumn<bool>("correct");
        QTest::newRow("Yes keeps the page open") << true;
        QTest::newRow("No applies") << false;
    }
    void exemptionWithoutAGroupAsks()
    {
        QFETCH(bool, correct);
        // Without groups and without a stored name the exemption is on but has nothing to refer
        // to. Both steps come before open(), which fills the list.
        QVERIFY(s.sim->engine().clearTable(QStringLiteral("IpAccessList")));
        s.store("Smtp", "DelaySmtpGreetingExcludeAcl", "");
        SpamFilterSpamwareWnd *p = open();
        QVERIFY(p);
        QCOMPARE(ListLookup::texts(p->m_cboExcludeAcl), QStringList{""});
        // An unrelated edit, so that apply has something to write.
        p->m_chkLog->click();
        m_wnd->m_tab->setCurrentIndex(0);
        s.boxAnswers = {correct ? QMessageBox::Yes : QMessageBox::No};
        s.apply();
        QCOMPARE(s.boxes(), 1);
        QVERIFY(s.boxTexts().first().contains(question));
        // The page is brought to the front for the question, whatever the answer is.
        QCOMPARE(m_wnd->m_tab->currentIndex(), 5);
        if (correct) {
            QCOMPARE(s.changes(), QStringList());
            // After Yes the edit is still pending, so it can be applied once a group is chosen.
            QVERIFY(!s.ctrl()->isEmpty());
        } else {
            QCOMPARE(s.changes(), QStringList{"update Smtp set DelaySmtpLog='1'"});
            // No accepts the state as it is: the exemption stays on with no group.
            QCOMPARE(s.stored("Smtp", "DelaySmtpGreetingExcludeEnabled"), QStringLiteral("1"));
        }
    }

    void firstGroupIsTakenOnlyAfterOwnEdit()
    {
        QVERIFY(s.sim->engine().clearTable(QStringLiteral("IpAccessList")));
        s.store("Smtp", "DelaySmtpGreetingExcludeAcl", "");
        SpamFilterSpamwareWnd *p = open();
        QVERIFY(p);
        // Has to be set before the click, which runs the group editor.
        s.groupEditor = s.groupEditorCreates(QStringLiteral("branch"));
        p->m_btnExcludeAcl->click();
        QCOMPARE(s.groupEditors, 1);
        QCOMPARE(p->m_cboExcludeAcl->currentText(), QStringLiteral("branch"));
        // The new group is selected and pending in ctrl(); nothing has been applied yet.
        QCOMPARE(s.ctrl()->statements(), QStringList{"update Smtp set DelaySmtpGreetingExcludeAcl='branch'"});
    }

    void firstGroupFromAnotherTabIsNotTaken()
    {
        QVERIFY(s.sim->engine().clearTable(QStringLiteral("IpAccessList")));
        s.store("Smtp", "DelaySmtpGreetingExcludeAcl", "");
        s.store("Smtp", "VerifyCallerIdExcludeAcl", "");
        SpamFilterSpamwareWnd *p = open();
        QVERIFY(p);
        // The page's own Edit, closed without saving: nothing is pending.
        p->m_btnExcludeAcl->click();
        QCOMPARE(s.groupEditors, 1);
        QVERIFY(s.show(m_wnd, 2));
        s.groupEditor = s.groupEditorCreates(QStringLiteral("branch"));
        m_wnd->callerIdPage()->m_chkAcl->click();
        m_wnd->callerIdPage()->m_btnEditAcl->click();
        QCOMPARE(s.groupEditors, 2);
        QCOMPARE(p->m_cboExcludeAcl->currentText(), QString());
        // The list is refilled with the new group, but the selection stays empty because the group
        // came from the other page's button.
        QVERIFY(p->m_cboExcludeAcl->findText(QStringLiteral("branch")) >= 0);
        // The caller ID page may have pending changes of its own, so the check covers the
        // DelaySmtp columns alone.
        const QStringList pending = s.ctrl()->statements();
        QVERIFY(pending.filter(QStringLiteral("DelaySmtp")).isEmpty());
    }

    void staleGroupIsMarkedAndKept()
    {
        // A name that is not among the existing groups admins, lan and partners.
        s.store("Smtp", "DelaySmtpGreetingExcludeAcl", "gone");
        SpamFilterSpamwareWnd *p = open();
        QVERIFY(p);
        QCOMPARE(p->m_cboExcludeAcl->currentText(), QStringLiteral("gone"));
        QVERIFY(!p->m_cboExcludeAcl->itemIcon(p->m_cboExcludeAcl->currentIndex()).isNull());
        p->m_chkLog->click();
        s.apply();
        // Saving another field must not rewrite or drop the name of the missing group.
        QCOMPARE(s.changes(), QStringList{"update Smtp set DelaySmtpLog='1'"});
        QCOMPARE(s.stored("Smtp", "DelaySmtpGreetingExcludeAcl"), QStringLiteral("gone"));
    }

    void resetRefillsThePage()
    {
        SpamFilterSpamwareWnd *p = open();
        QVERIFY(p);
        p->m_chkDelayEnabled->click();
        p->m_edSeconds->setText(QStringLiteral("3"));
        // Both edits are thrown away and the widgets show the row's values again.
        s.reset();
        QVERIFY(s.ctrl()->isEmpty());
        QVERIFY(p->m_chkDelayEnabled->isChecked());
        QCOMPARE(p->m_edSeconds->text(), QStringLiteral("20"));
    }

    void readOnlyLoginRegistersNothing()
    {
        SpamFilterSpamwareWnd *p = open(true);
        QVERIFY(p);
        p->m_chkLog->click();
        QVERIFY(s.ctrl()->isEmpty());
    }
};

// The .moc include below is needed because the Q_OBJECT class is defined in a source file and not
// in a header.
VARDO_TEST_MAIN(TestSpamFilterRepellent)
} // namespace tst_spamfilterrepellent
#include "tst_spamfilterrepellent.moc"
