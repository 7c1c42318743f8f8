/*
 * Drives the action tab of the spam filter section through its own widgets and checks what that
 * does to the pending statements, the message boxes and the stored SpamFilter row. A test first
 * seeds columns with s.store() if it needs other values, then calls open(), edits widgets and
 * calls s.apply(). The seeding has to come first because the page takes its values from the row
 * when it loads. Afterwards s.ctrl() tells what is still pending, s.changes() which updates were
 * sent and s.stored() what the table now holds. The tests share one SpamFilterConsole, whose
 * init() and cleanup() run around each of them.
 */
#include "TestMain.h"

#include "DBCtrl.h"
#include "SpamFilterActionWnd.h"
#include "SpamFilterConsole.h"
#include "UtMailAddressValidator.h"
#include "VSpinBox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_spamfilteraction {

namespace {

// Compared for equality with the whole box text, so markup, line break and wording all have to
// match what the page shows.
const QString returnInfo = QStringLiteral(
    "<nobr>The 'Return the message to sender' option might slow down postbay traffic<br>by sending big volume "
    "of answers to non-existent addresses.</nobr>");

} // namespace

class TestSpamFilterAction : public QObject
{
    Q_OBJECT

    SpamFilterConsole s;

    // The section with the action tab shown and loaded.
    SpamFilterActionWnd *open(bool readOnly = false)
    {
        // Returns null if the section does not open or tab 4 does not show, so callers check the
        // pointer before they touch a widget.
        SpamFilterWnd *wnd = s.open(readOnly);
        if (!wnd || !s.show(wnd, 4))
            return nullptr;
        // Drops the statements logged while opening and loading, so that later checks on the log
        // see only what the test itself causes.
        s.sim->clearStatements();
        return wnd->actionPage();
    }

private slots:
    void initTestCase() { QVERIFY(s.start()); }
    // Lets go of the simulator once, after the last test; init() and cleanup() work on the same
    // one until then.
    void cleanupTestCase() { s.sim.reset(); }
    void init() { s.init(); }
    void cleanup() { s.cleanup(); }

    // Checks the page against the unmodified sample row. A field for a forward address is enabled
    // only with its check box ticked: the upper one is off and disabled, the lower one on and
    // filled.
    void fillsFromTheRow()
    {
        SpamFilterActionWnd *p = open();
        QVERIFY(p);
        QCOMPARE(p->firstTableId(), 500);
        QCOMPARE(p->m_spnScore->text(), QStringLiteral("5.0"));
        QVERIFY(p->m_rbFlag->isChecked());
        QVERIFY(p->m_chkPrepend->isChecked());
        QVERIFY(p->m_chkPrepend->isEnabled());
        QCOMPARE(p->m_edPrepend->text(), QStringLiteral("[SPAM]"));
        QVERIFY(p->m_edPrepend->isEnabled());
        QVERIFY(!p->m_chkForward->isChecked());
        QVERIFY(!p->m_edForward->isEnabled());
        QVERIFY(p->m_chkForward->isEnabled());
        QVERIFY(p->m_rbDenyDiscard->isChecked());
        QVERIFY(p->m_chkDenyForward->isChecked());
        QCOMPARE(p->m_edDenyForward->text(), QStringLiteral("postmaster@example.com"));
        QVERIFY(p->m_edDenyForward->isEnabled());
        // Filling the widgets must not count as editing, or merely opening the tab would leave
        // something to apply.
        QVERIFY(s.ctrl()->isEmpty());
    }

    void forwardAddressesTakeTheWidth()
    {
        SpamFilterActionWnd *p = open();
        QVERIFY(p);
        // A wide window leaves room to spare. Processing events and activating the layout bring
        // the geometry up to date before the widths are read.
        p->window()->resize(1400, 1000);
        QCoreApplication::processEvents();
        p->layout()->activate();
        for (QLineEdit *field : {static_cast<QLineEdit *>(p->m_edForward),
                                 static_cast<QLineEdit *>(p->m_edDenyForward)}) {
            // The field, not the space beside it, takes the room the page has.
            QVERIFY2(field->width() > p->width() / 3,
                     qPrintable(QStringLiteral("%1 of %2").arg(field->width()).arg(p->width())));
            // The sample address has to fit without scrolling, measured in the font of the field
            // itself.
            QVERIFY(field->width() > field->fontMetrics().horizontalAdvance(
                                         QStringLiteral("postmaster@example.com")));
        }
    }

    // The column holds the score in tenths: "50" is shown as 5.0, and 7.5 typed is saved as "75".
    // The rows also fix the limits: 9.9 and 0 pass, while 10 and a second decimal as in 3.45 are
    // refused.
    void thresholdShownAndChecked_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved"); // empty: refused
        QTest::newRow("5.0 to 7.5") << "50" << "5.0" << "7.5" << "75";
        QTest::newRow("9.9 to 0") << "99" << "9.9" << "0" << "0";
        QTest::newRow("10 refused") << "50" << "5.0" << "10" << "";
        QTest::newRow("3.45 refused") << "50" << "5.0" << "3.45" << "";
    }
    void thresholdShownAndChecked()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        // Stored before open(), since the page reads the row on loading and would otherwise still
        // show the sample value.
        s.store("SpamFilter", "ScoreThreshold", stored);
        SpamFilterActionWnd *p = open();
        QVERIFY(p);
        QCOMPARE(p->m_spnScore->text(), shown);
        p->m_spnScore->setText(typed);
        // The refusal makes the page current again.
        auto *wnd = qobject_cast<SpamFilterWnd *>(p->parentWidget()->parentWidget()->parentWidget());
        // The window is reached by going up three parents from the page. The cast yields null if
        // the nesting of the widgets changes, and the test then stops here.
        QVERIFY(wnd);
        // Leaves the action tab on purpose: only from another tab can the refusal be seen to bring
        // index 4 back.
        wnd->m_tab->setCurrentIndex(0);
        s.apply();
        if (saved.isEmpty()) {
            QCOMPARE(s.boxTexts(),
                     QStringList{"Set correct threshold score value before applying changes, please."});
            QCOMPARE(wnd->m_tab->currentIndex(), 4);
            // A refused score stops the apply before anything is sent, so the column keeps its old
            // value too.
            QCOMPARE(s.changes(), QStringList());
            QCOMPARE(s.stored("SpamFilter", "ScoreThreshold"), stored);
            return;
        }
        QCOMPARE(s.boxes(), 0);
        QCOMPARE(s.changes(), QStringList{"update SpamFilter set ScoreThreshold='" + saved + "'"});
        QCOMPARE(s.stored("SpamFilter", "ScoreThreshold"), saved);
    }

    // The information belongs to a change to returning, not to the state. Choosing it in the upper
    // group and applying gives one box, a later apply with only a new score gives none, and
    // choosing it in the lower group gives the second.
    void returnToSenderInformsOncePerApply()
    {
        SpamFilterActionWnd *p = open();
        QVERIFY(p);
        p->m_rbBounce->click();
        QVERIFY(!p->m_chkPrepend->isEnabled());
        QVERIFY(!p->m_edPrepend->isEnabled());
        // Disabling the prefix field must not empty it, as the text is needed again when marking
        // is switched back on.
        QCOMPARE(p->m_edPrepend->text(), QStringLiteral("[SPAM]"));
        s.apply();
        QCOMPARE(s.boxTexts(), QStringList{returnInfo});
        QCOMPARE(s.changes(), QStringList{"update SpamFilter set Action='0'"});
        QCOMPARE(s.stored("SpamFilter", "Action"), QStringLiteral("0"));
        // The prefix columns stay as stored.
        QCOMPARE(s.stored("SpamFilter", "InsertSubjectPrefix"), QStringLiteral("1"));
        // Applied: no more information while it stays.
        p->m_spnScore->setText(QStringLiteral("6.0"));
        // The count stays at 1 although this apply does send an update, for the score.
        s.apply();
        QCOMPARE(s.boxes(), 1);
        // The lower group from a stored 0.
        p->m_rbDenyReturn->click();
        s.apply();
        QCOMPARE(s.boxes(), 2);
        QCOMPARE(s.boxTexts().last(), returnInfo);
        QCOMPARE(s.stored("SpamFilter", "BounceIfDenied"), QStringLiteral("1"));
    }

    // A failed update leaves the edit pending, so the next apply informs again. The boxes add up
    // to three: information and failure from the first apply, information alone from the second.
    void returnInformsAgainUntilAnApplySucceeds()
    {
        SpamFilterActionWnd *p = open();
        QVERIFY(p);
        p->m_rbBounce->click();
        // The pattern is anchored to the update of this table, so other statements are not hit by
        // the fault.
        s.sim->failOn(QStringLiteral("^update SpamFilter"), 201);
        s.apply();
        QCOMPARE(s.boxes(), 2); // the information, then the failure
        QCOMPARE(s.boxTexts().first(), returnInfo);
        s.sim->clearFaults();
        s.apply();
        QCOMPARE(s.boxes(), 3);
        QCOMPARE(s.boxTexts().last(), returnInfo);
        QCOMPARE(s.stored("SpamFilter", "Action"), QStringLiteral("0"));
    }

    // Starts with both groups on returning, stored as Action 0 and BounceIfDenied 1. Only a change
    // towards returning informs, so leaving it in both groups shows no box.
    void switchingAwayFromReturnInformsNothing()
    {
        s.store("SpamFilter", "Action", "0");
        s.store("SpamFilter", "BounceIfDenied", "1");
        SpamFilterActionWnd *p = open();
        QVERIFY(p);
        QVERIFY(p->m_rbBounce->isChecked());
        QVERIFY(p->m_rbDenyReturn->isChecked());
        p->m_rbDrop->click();
        p->m_rbDenyDiscard->click();
        s.apply();
        QCOMPARE(s.boxes(), 0);
        // Both groups write to the same row, so their columns go out in a single update.
        QCOMPARE(s.changes(), QStringList{"update SpamFilter set Action='1', BounceIfDenied='0'"});
    }

    // The prefix controls count only while the marking option is chosen. With another action they
    // are disabled but keep their values, and the update leaves their columns out.
    void prefixIsWrittenOnlyWhileMarking()
    {
        SpamFilterActionWnd *p = open();
        QVERIFY(p);
        p->m_rbDrop->click();
        QVERIFY(!p->m_chkPrepend->isEnabled());
        QVERIFY(!p->m_edPrepend->isEnabled());
        QVERIFY(p->m_chkPrepend->isChecked());
        s.apply();
        QCOMPARE(s.changes(), QStringList{"update SpamFilter set Action='1'"});
        QCOMPARE(s.stored("SpamFilter", "InsertSubjectPrefix"), QStringLiteral("1"));
        p->m_rbFlag->click();
        QVERIFY(p->m_chkPrepend->isEnabled());
        // Switching the box off and on again ends at the stored value, so InsertSubjectPrefix is
        // missing from the update below although it was clicked twice.
        p->m_chkPrepend->click();
        QVERIFY(!p->m_edPrepend->isEnabled());
        p->m_chkPrepend->click();
        p->m_edPrepend->setText(QStringLiteral("***SPAM***"));
        // Without this the log would still hold the update from the first apply, and the
        // comparison would find two.
        s.sim->clearStatements();
        s.apply();
        QCOMPARE(s.changes(), QStringList{"update SpamFilter set Action='2', SubjectPrefix='***SPAM***'"});
    }

    // Values that match no button, here 5 and 7, leave the whole group unchecked. Editing other
    // fields must not replace them with a default: the update names the score, 4.0 as '40', and
    // the address, and both columns stay as they were.
    void unknownActionIsKept()
    {
        s.store("SpamFilter", "Action", "5");
        s.store("SpamFilter", "BounceIfDenied", "7");
        SpamFilterActionWnd *p = open();
        QVERIFY(p);
        QCOMPARE(p->m_bgAction->checkedButton(), nullptr);
        QCOMPARE(p->m_bgDeny->checkedButton(), nullptr);
        QVERIFY(!p->m_chkPrepend->isEnabled());
        p->m_spnScore->setText(QStringLiteral("4.0"));
        p->m_chkForward->click();
        p->m_edForward->setText(QStringLiteral("spam@example.com"));
        s.apply();
        QCOMPARE(s.boxes(), 0);
        QCOMPARE(s.changes(),
                 QStringList{"update SpamFilter set ScoreThreshold='40', AdminNotify='spam@example.com'"});
        QCOMPARE(s.stored("SpamFilter", "Action"), QStringLiteral("5"));
        QCOMPARE(s.stored("SpamFilter", "BounceIfDenied"), QStringLiteral("7"));
    }

    // Unticking clears the field and registers an empty address. Ticking again brings back the
    // stored address.
    void forwardOffWritesEmptyAndOnRestores()
    {
        SpamFilterActionWnd *p = open();
        QVERIFY(p);
        p->m_chkDenyForward->click();
        QCOMPARE(p->m_edDenyForward->text(), QString());
        QVERIFY(!p->m_edDenyForward->isEnabled());
        QCOMPARE(s.ctrl()->statements(), QStringList{"update SpamFilter set AdminNotifyDenied=''"});
        p->m_chkDenyForward->click();
        QCOMPARE(p->m_edDenyForward->text(), QStringLiteral("postmaster@example.com"));
        // The restored value equals the stored one, so the pending statement disappears instead of
        // turning into a second update.
        QVERIFY(s.ctrl()->statements().isEmpty());
        p->m_chkDenyForward->click();
        s.apply();
        QCOMPARE(s.stored("SpamFilter", "AdminNotifyDenied"), QString());
    }

    // An address the validator cannot accept, such as one with two at signs, is shown with no
    // validator set on the field. One that is merely incomplete, like "spam", keeps it.
    void refusedAddressLoadsWithoutAValidator_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("validated");
        QTest::newRow("two at signs") << "a@b@example.com" << false;
        QTest::newRow("whole address") << "spam@example.com" << true;
        QTest::newRow("incomplete") << "spam" << true;
    }
    void refusedAddressLoadsWithoutAValidator()
    {
        QFETCH(QString, address);
        QFETCH(bool, validated);
        s.store("SpamFilter", "AdminNotify", address);
        SpamFilterActionWnd *p = open();
        QVERIFY(p);
        QVERIFY(p->m_chkForward->isChecked());
        QCOMPARE(p->m_edForward->text(), address);
        QCOMPARE(p->m_edForward->validator() != nullptr, validated);
        QVERIFY(s.ctrl()->isEmpty());
        // Edits an unrelated field, so that the apply really writes the row and shows that the odd
        // address survives it.
        p->m_spnScore->setText(QStringLiteral("5.5"));
        s.apply();
        QCOMPARE(s.stored("SpamFilter", "AdminNotify"), address);
    }

    // Resetting drops the pending edits and fills the widgets from the row again, including the
    // forward address, which was empty before it was typed.
    void resetRefillsThePage()
    {
        SpamFilterActionWnd *p = open();
        QVERIFY(p);
        p->m_rbBounce->click();
        p->m_chkForward->click();
        p->m_edForward->setText(QStringLiteral("x@example.com"));
        p->m_spnScore->setText(QStringLiteral("1.0"));
        QVERIFY(!s.ctrl()->isEmpty());
        s.reset();
        QVERIFY(s.ctrl()->isEmpty());
        QVERIFY(p->m_rbFlag->isChecked());
        QCOMPARE(p->m_spnScore->text(), QStringLiteral("5.0"));
        QVERIFY(!p->m_chkForward->isChecked());
        QCOMPARE(p->m_edForward->text(), QString());
        // Applying after the reset must send nothing, which shows that no edit stayed behind
        // unseen.
        s.apply();
        QCOMPARE(s.changes(), QStringList());
    }

    // Two pages edit the same table but keep their own updates. The action is clicked first, yet
    // the rating update is sent first: the order follows the tabs and not the clicks.
    void ratingAndActionInOneBatch()
    {
        SpamFilterWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(s.show(wnd, 4));
        wnd->actionPage()->m_rbDrop->click();
        QVERIFY(s.show(wnd, 0));
        wnd->ratingPage()->m_chkEnableAssassin->click();
        // Cleared after the last tab switch, so that the log starts with the apply.
        s.sim->clearStatements();
        s.apply();
        QCOMPARE(s.boxes(), 0);
        QCOMPARE(s.changes(), (QStringList{"update SpamFilter set AssassinEnabled='0'",
                                           "update SpamFilter set Action='1'"}));
        QCOMPARE(s.stored("SpamFilter", "AssassinEnabled"), QStringLiteral("0"));
        QCOMPARE(s.stored("SpamFilter", "Action"), QStringLiteral("1"));
    }

    // With a read-only login the click on the button must leave nothing pending.
    void readOnlyLoginRegistersNothing()
    {
        SpamFilterActionWnd *p = open(true);
        QVERIFY(p);
        p->m_rbDrop->click();
        QVERIFY(s.ctrl()->isEmpty());
    }
};

VARDO_TEST_MAIN(TestSpamFilterAction)
} // namespace tst_spamfilteraction
#include "tst_spamfilteraction.moc"
