/*
 * Exercises the blacklists tab of the spam filter section: the custom address groups and their
 * action, the list of DNS blacklists, and the dialog that adds or edits an entry. Tests seed the
 * simulated tables before opening, because a page reads them when it loads, then work the widgets
 * and apply. Dialogs are modal, so a test puts its steps into m_dialog first and then clicks Add
 * or Edit; the handler installed in init() runs those steps while the dialog is open. The last
 * tests combine several tabs in one batch and look at order, partial failure and read-only logins.
 */
#include "TestMain.h"

#include "DBCtrl.h"
#include "DBRow.h"
#include "SpamFilterActionWnd.h"
#include "SpamFilterBlacklistDlg.h"
#include "SpamFilterBlacklistWnd.h"
#include "SpamFilterBlacklistWndItem.h"
#include "SpamFilterCallerIDWnd.h"
#include "SpamFilterRatingWnd.h"
#include "SpamFilterConsole.h"
#include "SpamFilterSpamwareWnd.h"
#include "VListView.h"
#include "VPushButton.h"
#include "VSpinBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_spamfilterblacklists {

namespace {

// Joins the columns of a list row into one string, so that a single comparison covers them all,
// for example "Example blocking list|bl.example.net|Block|No".
QString cells(const QTreeWidgetItem *item)
{
    QStringList out;
    for (int c = 0; c < item->columnCount(); ++c)
        out << item->text(c);
    return out.join(QLatin1Char('|'));
}

// Picks an entry the way a user would. A failed QVERIFY in here returns from this helper only, so
// the calling test carries on with the old selection.
void choose(QComboBox *box, const QString &text)
{
    const int i = box->findText(text);
    // An unknown text gives -1, which would clear the selection instead of choosing something.
    QVERIFY(i >= 0);
    box->setCurrentIndex(i);
    // QComboBox emits activated() only for a choice made by the user, not for setCurrentIndex(),
    // so it is emitted by hand to reach code that listens for it.
    emit box->activated(i);
}

// What the DNS blacklist dialog is to do when it opens.
struct Entry
{
    QString domain;
    QString description;
    QString score; // empty: block
    bool askDirectly = false;
};

} // namespace

// Keeps two things beside the shared console: the steps for the next dialog and the window opened
// last. Both concern a single test, so init() clears the steps and open() sets the window anew.
class TestSpamFilterBlacklists : public QObject
{
    Q_OBJECT

    SpamFilterConsole s;
    // Called with the blacklist dialog while it is open. It has to be set before the click that
    // opens the dialog and stays in force until replaced. When empty, the dialog just gets the
    // default answer.
    std::function<void(SpamFilterBlacklistDlg *)> m_dialog;
    // Set only by open(). Tests that call s.open() themselves keep the window in a local variable
    // and must not rely on this one.
    SpamFilterWnd *m_wnd = nullptr;

    // Shows tab 1 and returns its page, or null if the section or the tab fails. The window is
    // kept in m_wnd for tests that also need other tabs.
    SpamFilterBlacklistWnd *open(bool readOnly = false)
    {
        m_wnd = s.open(readOnly);
        if (!m_wnd || !s.show(m_wnd, 1))
            return nullptr;
        s.sim->clearStatements();
        return m_wnd->blacklistsPage();
    }
    // Finds the row by the stored Domain and not by the cell text. The comparison is exact, so
    // blanks and letter case count, and null means there is no such row.
    QTreeWidgetItem *itemOf(SpamFilterBlacklistWnd *p, const QString &domain)
    {
        for (int i = 0; i < p->m_list->topLevelItemCount(); ++i)
            if (VListView::dynamicCast(p->m_list->topLevelItem(i))->getRow()->text("Domain") == domain)
                return p->m_list->topLevelItem(i);
        return nullptr;
    }
    void dialogEnters(const Entry &e)
    {
        m_dialog = [e](SpamFilterBlacklistDlg *d) {
            d->m_edDomain->setText(e.domain);
            d->m_edDescription->setText(e.description);
            if (e.score.isEmpty()) {
                d->m_rbBlock->click();
            } else {
                d->m_rbAddScore->click();
                d->m_spnScore->setText(e.score);
            }
            if (d->m_chkAskDirectly->isChecked() != e.askDirectly)
                d->m_chkAskDirectly->click();
            d->m_btnOK->click();
        };
    }

private slots:
    void initTestCase() { QVERIFY(s.start()); }
    void cleanupTestCase() { s.sim.reset(); }
    // The console is set up first because the handler below wraps whatever answer is in place at
    // that moment. Requests it does not handle itself are passed on to that one.
    void init()
    {
        s.init();
        m_dialog = nullptr;
        // Drives the dialog from the seam's modal answer.
        auto answer = s.seam->answer;
        // The old answer is captured by value, as the local variable is gone by the time a dialog
        // opens. Only a modal request for this very dialog class is taken over; message boxes and
        // other dialogs go to the old answer.
        s.seam->answer = [this, answer](const UtDialogRequest &r) {
            if (r.kind == UtDialogRequest::Modal) {
                if (auto *d = dynamic_cast<SpamFilterBlacklistDlg *>(r.dialog)) {
                    if (m_dialog)
                        m_dialog(d);
                    return UtDialogAnswer();
                }
            }
            return answer(r);
        };
    }
    void cleanup() { s.cleanup(); }

    // Compares the page with the sample rows: both group combos, the block option with its
    // disabled score field, and the two DNS blacklists with their cells, tick and icon.
    void fillsFromTheRows()
    {
        SpamFilterBlacklistWnd *p = open();
        QVERIFY(p);
        QCOMPARE(p->firstTableId(), 200);
        QCOMPARE(p->m_cboAGWhite->currentText(), QStringLiteral("lan"));
        QCOMPARE(p->m_cboAGBlack->currentText(), QStringLiteral("partners"));
        // The first entry is blank and stands for no group.
        QCOMPARE(p->m_cboAGBlack->itemText(0), QString());
        QCOMPARE(p->m_cboAGWhite->minimumWidth(), p->m_cboAGBlack->minimumWidth());
        QVERIFY(p->m_rbBlock->isChecked());
        QVERIFY(p->m_rbBlock->isEnabled());
        QVERIFY(!p->m_spnScore->isEnabled());
        QStringList titles;
        for (int c = 0; c < p->m_list->columnCount(); ++c)
            titles << p->m_list->headerItem()->text(c);
        QCOMPARE(titles, (QStringList{"Name", "DNS suffix", "Action", "Ask directly"}));
        QCOMPARE(cells(itemOf(p, QStringLiteral("bl.example.net"))),
                 QStringLiteral("Example blocking list|bl.example.net|Block|No"));
        QCOMPARE(cells(itemOf(p, QStringLiteral("dnsbl.example.org"))),
                 QStringLiteral("Example scoring list|dnsbl.example.org|Increase score by 3.0|Yes"));
        QCOMPARE(itemOf(p, QStringLiteral("bl.example.net"))->checkState(0), Qt::Checked);
        QVERIFY(!itemOf(p, QStringLiteral("bl.example.net"))->icon(0).isNull());
        // Loading must register nothing, or opening the tab would already count as an edit.
        QVERIFY(s.ctrl()->isEmpty());
    }

    // The sign is kept apart from the score, which is in tenths: action 1 with score 25 and the
    // negative flag reads "Decrease score by 2.5". Any action tried here other than 1 reads
    // "Block", even with a score stored beside it.
    void actionCell_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("score");
        QTest::addColumn<int>("negative");
        QTest::addColumn<QString>("shown");
        QTest::newRow("lower 2.5") << 1 << 25 << 1 << "Decrease score by 2.5";
        QTest::newRow("raise 5.0") << 1 << 50 << 0 << "Increase score by 5.0";
        QTest::newRow("block 0") << 0 << 25 << 1 << "Block";
        QTest::newRow("block 2") << 2 << 25 << 1 << "Block";
    }
    void actionCell()
    {
        QFETCH(int, action);
        QFETCH(int, score);
        QFETCH(int, negative);
        QFETCH(QString, shown);
        QString error;
        // Writes straight into the simulated table before the page opens, so the values come in by
        // loading and not through the dialog.
        QVERIFY2(s.sim->engine().updateRows(QStringLiteral("DnsBlacklists"),
                                            {{"Action", QString::number(action)},
                                             {"Score", QString::number(score)},
                                             {"ScoreNegative", QString::number(negative)}},
                                            &error),
                 qPrintable(error));
        SpamFilterBlacklistWnd *p = open();
        QVERIFY(p);
        QCOMPARE(itemOf(p, QStringLiteral("bl.example.net"))->text(2), shown);
    }

    // One signed number becomes three columns: -2.5 is stored as action 1, score 25 and negative
    // 1. The limit of 20.0 is itself allowed and gives 200, while 20.1 is refused.
    void customBlacklistScore_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // Action|Score|Negative, or "refused"
        QTest::newRow("-2.5") << "-2.5" << "1|25|1";
        QTest::newRow("20.0") << "20.0" << "1|200|0";
        QTest::newRow("20.1 refused") << "20.1" << "refused";
    }
    void customBlacklistScore()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        SpamFilterBlacklistWnd *p = open();
        QVERIFY(p);
        p->m_rbAddScore->click();
        QVERIFY(p->m_spnScore->isEnabled());
        p->m_spnScore->setText(typed);
        // Applies from another tab, so that a refusal can be seen to bring tab 1 back.
        m_wnd->m_tab->setCurrentIndex(0);
        s.apply();
        if (stored == "refused") {
            QCOMPARE(s.boxTexts(), QStringList{"Set correct spam score value before applying changes, please."});
            QCOMPARE(m_wnd->m_tab->currentIndex(), 1);
            QCOMPARE(s.changes(), QStringList());
            return;
        }
        QCOMPARE(s.boxes(), 0);
        // Read from the table and not from the statement, so columns that the update left out
        // because they did not change are covered as well.
        QCOMPARE(QStringList({s.stored("Blacklists", "BlacklistAction"), s.stored("Blacklists", "BlacklistScore"),
                              s.stored("Blacklists", "BlacklistScoreNegative")})
                     .join(QLatin1Char('|')),
                 stored);
    }

    // Choosing to block leaves the number in the field, but the update sets action, score and sign
    // all to zero, whatever the field still shows.
    void storedScoreShowsAndBlockWritesZero()
    {
        s.store("Blacklists", "BlacklistAction", "1");
        s.store("Blacklists", "BlacklistScore", "25");
        s.store("Blacklists", "BlacklistScoreNegative", "1");
        SpamFilterBlacklistWnd *p = open();
        QVERIFY(p);
        QVERIFY(p->m_rbAddScore->isChecked());
        QCOMPARE(p->m_spnScore->text(), QStringLiteral("-2.5"));
        p->m_rbBlock->click();
        QCOMPARE(p->m_spnScore->text(), QStringLiteral("-2.5"));
        s.apply();
        QCOMPARE(s.changes(), QStringList{"update Blacklists set BlacklistAction='0', BlacklistScore='0', "
                                          "BlacklistScoreNegative='0'"});
    }

    // A stored action without an option of its own, here 2, is shown as blocking. The next update
    // then writes it as 0, along with the group that was really edited.
    void otherActionReadsAndWritesAsBlock()
    {
        s.store("Blacklists", "BlacklistAction", "2");
        SpamFilterBlacklistWnd *p = open();
        QVERIFY(p);
        QVERIFY(p->m_rbBlock->isChecked());
        choose(p->m_cboAGWhite, QStringLiteral("admins"));
        s.apply();
        QCOMPARE(s.changes(), QStringList{"update Blacklists set BlacklistAction='0', WhitelistAcl='admins'"});
    }

    // Without a blacklist group the action has nothing to act on, so its controls are disabled.
    void emptyBlacklistGroupDisablesTheAction()
    {
        s.store("Blacklists", "BlacklistAction", "1");
        s.store("Blacklists", "BlacklistScore", "25");
        SpamFilterBlacklistWnd *p = open();
        QVERIFY(p);
        choose(p->m_cboAGBlack, QString());
        QVERIFY(!p->m_rbBlock->isEnabled());
        QVERIFY(!p->m_rbAddScore->isEnabled());
        QVERIFY(!p->m_spnScore->isEnabled());
        // The values stay, and are written as they are.
        QVERIFY(p->m_rbAddScore->isChecked());
        QCOMPARE(p->m_spnScore->text(), QStringLiteral("2.5"));
        s.apply();
        QCOMPARE(s.boxes(), 0);
        // Only the group column is sent. Action and score still equal the stored values, so
        // disabling the controls must not zero them.
        QCOMPARE(s.changes(), QStringList{"update Blacklists set BlacklistAcl=''"});
        QCOMPARE(s.stored("Blacklists", "BlacklistScore"), QStringLiteral("25"));
    }

    // Using one group for both lists brings up a question before the apply. Two blank choices are
    // equal too but mean no group, so they pass without it.
    void sameGroupInBothAsks_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<bool>("correct");
        QTest::addColumn<bool>("asked");
        QTest::newRow("same, Yes") << "lan" << true << true;
        QTest::newRow("same, No") << "lan" << false << true;
        QTest::newRow("both empty") << "" << true << false;
    }
    void sameGroupInBothAsks()
    {
        QFETCH(QString, group);
        QFETCH(bool, correct);
        QFETCH(bool, asked);
        SpamFilterBlacklistWnd *p = open();
        QVERIFY(p);
        choose(p->m_cboAGWhite, group);
        choose(p->m_cboAGBlack, group);
        // Queued before the apply, since the question is answered while s.apply() runs.
        s.boxAnswers = {correct ? QMessageBox::Yes : QMessageBox::No};
        s.apply();
        QCOMPARE(s.boxes(), asked ? 1 : 0);
        if (asked)
            QVERIFY(s.boxTexts().first().contains(
                QStringLiteral("The same IP address group shouldn't be used for custom whitelist and blacklist.")));
        // Yes means going back to correct the choice, so nothing is sent. For "same, Yes" this
        // gives false; for "same, No" and "both empty" it gives true, and one update must follow.
        const bool sent = !asked || !correct;
        QCOMPARE(s.changes().size(), sent ? 1 : 0);
        if (sent)
            QCOMPARE(s.stored("Blacklists", "BlacklistAcl"), group);
    }

    // A stored group that is missing from the list is still offered and selected, with an icon as
    // its mark. Changing the other combo must not write to this column, so the stored name
    // survives the apply.
    void staleGroupIsMarkedAndKept()
    {
        s.store("Blacklists", "BlacklistAcl", "gone");
        SpamFilterBlacklistWnd *p = open();
        QVERIFY(p);
        QCOMPARE(p->m_cboAGBlack->currentText(), QStringLiteral("gone"));
        QVERIFY(!p->m_cboAGBlack->itemIcon(p->m_cboAGBlack->currentIndex()).isNull());
        choose(p->m_cboAGWhite, QStringLiteral("admins"));
        s.apply();
        QCOMPARE(s.changes(), QStringList{"update Blacklists set WhitelistAcl='admins'"});
        QCOMPARE(s.stored("Blacklists", "BlacklistAcl"), QStringLiteral("gone"));
    }

    // With no groups at all, the first one created through the button beside the blacklist combo
    // is selected in that combo, but not in the whitelist combo next to it.
    void firstGroupCreatedFromTheBlacklistIsChosen()
    {
        QVERIFY(s.sim->engine().clearTable(QStringLiteral("IpAccessList")));
        s.store("Blacklists", "BlacklistAcl", "");
        s.store("Blacklists", "WhitelistAcl", "");
        // This reference is blanked as well, so that none of the three seeded columns names a
        // group from the table just emptied.
        s.store("Smtp", "VerifyCallerIdExcludeAcl", "");
        SpamFilterBlacklistWnd *p = open();
        QVERIFY(p);
        // Only the blank entry is left, which shows that the page really starts without groups.
        QCOMPARE(p->m_cboAGBlack->count(), 1);
        s.groupEditor = s.groupEditorCreates(QStringLiteral("spammers"));
        p->m_btnEditAGBlack->click();
        QCOMPARE(s.groupEditors, 1);
        QCOMPARE(p->m_cboAGBlack->currentText(), QStringLiteral("spammers"));
        QCOMPARE(p->m_cboAGWhite->currentText(), QString());
        QCOMPARE(s.ctrl()->statements(), QStringList{"update Blacklists set BlacklistAcl='spammers'"});
        // Every group combo shows the new list.
        QVERIFY(m_wnd->callerIdPage()->m_cboAcl->findText(QStringLiteral("spammers")) >= 0);
        // The caller ID and repellent pages are checked without their tabs having been shown in
        // this test.
        QVERIFY(m_wnd->repellentPage()->m_cboExcludeAcl->findText(QStringLiteral("spammers")) >= 0);
        s.apply();
        QCOMPARE(s.stored("Blacklists", "BlacklistAcl"), QStringLiteral("spammers"));
    }

    // The wish to select the first new group must end with the editor it was made for. If it
    // outlived an editor closed without saving, a group created on another tab would be selected
    // here.
    void noPendingChoiceAfterAnUnsavedEditor()
    {
        QVERIFY(s.sim->engine().clearTable(QStringLiteral("IpAccessList")));
        s.store("Blacklists", "BlacklistAcl", "");
        s.store("Blacklists", "WhitelistAcl", "");
        SpamFilterBlacklistWnd *p = open();
        QVERIFY(p);
        // Closed without saving: no choice is left pending.
        p->m_btnEditAGWhite->click();
        QCOMPARE(s.groupEditors, 1);
        // The first group created from another tab is not chosen here.
        QVERIFY(s.show(m_wnd, 5));
        s.groupEditor = s.groupEditorCreates(QStringLiteral("branch"));
        m_wnd->repellentPage()->m_btnExcludeAcl->click();
        QCOMPARE(s.groupEditors, 2);
        QCOMPARE(p->m_cboAGWhite->currentText(), QString());
        QCOMPARE(p->m_cboAGBlack->currentText(), QString());
        QVERIFY(p->m_cboAGWhite->findText(QStringLiteral("branch")) >= 0);
        // Other tables may have pending changes, since the group was created from a combo on
        // another tab; only statements that mention Blacklists would be wrong.
        QVERIFY(s.ctrl()->statements().filter(QStringLiteral("Blacklists")).isEmpty());
    }

    // A new entry starts unticked and its insert leaves out Enabled; ticking it later is a
    // separate update. The suffix is kept as typed, blanks included, in the list as well as in
    // both statements.
    void newBlacklistIsOneInsertWithoutEnabled()
    {
        SpamFilterBlacklistWnd *p = open();
        QVERIFY(p);
        m_dialog = [](SpamFilterBlacklistDlg *d) {
            // The checks inside the lambda see the dialog as it opens for a new entry, before
            // anything is typed.
            QCOMPARE(d->m_edDomain->text(), QString());
            QVERIFY(d->m_rbBlock->isChecked());
            QCOMPARE(d->m_spnScore->text(), QStringLiteral("0.0"));
            QVERIFY(!d->m_spnScore->isEnabled());
            QVERIFY(!d->m_chkAskDirectly->isChecked());
            d->m_edDomain->setText(QStringLiteral("  rbl.example.com "));
            d->m_rbAddScore->click();
            d->m_spnScore->setText(QStringLiteral("-3.5"));
            d->m_btnOK->click();
        };
        p->m_btnAdd->click();
        // The blanks are part of the key, so the trimmed name would find nothing.
        QTreeWidgetItem *item = itemOf(p, QStringLiteral("  rbl.example.com "));
        QVERIFY(item);
        QCOMPARE(item->checkState(0), Qt::Unchecked);
        QCOMPARE(item->text(2), QStringLiteral("Decrease score by 3.5"));
        s.apply();
        QCOMPARE(s.boxes(), 0);
        QCOMPARE(s.changes(), QStringList{"insert DnsBlacklists set Domain='  rbl.example.com ', "
                                          "Action='1', Score='35', ScoreNegative='1', AskDirectly='0'"});
        // Ticked afterwards: "Enabled" is written.
        static_cast<SpamFilterBlacklistWndItem *>(VListView::dynamicCast(itemOf(p, QStringLiteral("  rbl.example.com "))))
            ->setOn(true);
        // Leaves only the update for the tick in the log, without the insert sent before.
        s.sim->clearStatements();
        s.apply();
        QCOMPARE(s.changes(), QStringList{"update DnsBlacklists set Enabled='1' where Domain='  rbl.example.com '"});
    }

    // Covers what OK accepts. An empty suffix is refused but one of blanks passes, -20.0 is still
    // allowed and 20.1 is not, and a suffix that differs from an existing one only in letter case
    // counts as a duplicate. With blocking chosen the score is not checked, so 99 goes through.
    void dialogChecks_data()
    {
        QTest::addColumn<QString>("domain");
        QTest::addColumn<QString>("option"); // block, score
        QTest::addColumn<QString>("score");
        QTest::addColumn<QString>("refusal"); // empty: accepted
        QTest::newRow("empty suffix") << "" << "block" << "" << "DNS suffix field cannot be empty.";
        QTest::newRow("20.1") << "x.example.com" << "score" << "20.1" << "Set correct spam score value, please.";
        QTest::newRow("-20.0") << "x.example.com" << "score" << "-20.0" << "";
        QTest::newRow("block ignores the score") << "x.example.com" << "block" << "99" << "";
        QTest::newRow("other case of a suffix") << "BL.EXAMPLE.NET" << "block" << "" << "This item is already defined.";
        QTest::newRow("blanks") << "   " << "block" << "" << "";
    }
    void dialogChecks()
    {
        QFETCH(QString, domain);
        QFETCH(QString, option);
        QFETCH(QString, score);
        QFETCH(QString, refusal);
        SpamFilterBlacklistWnd *p = open();
        QVERIFY(p);
        // Starts as true, so a refusal can only be seen if the dialog really ran and set it to
        // false. In the accepted cases the row count further down proves that it ran.
        bool accepted = true;
        // Capturing by reference works because the steps run inside the click on Add, while the
        // locals of this function still exist.
        m_dialog = [&](SpamFilterBlacklistDlg *d) {
            d->m_edDomain->setText(domain);
            if (option == "score")
                d->m_rbAddScore->click();
            if (!score.isEmpty())
                d->m_spnScore->setText(score);
            d->m_btnOK->click();
            // A refused OK leaves the dialog open, so being hidden and having the accepted result
            // are both required.
            accepted = !d->isVisible() && d->result() == QDialog::Accepted;
        };
        p->m_btnAdd->click();
        if (!refusal.isEmpty()) {
            QVERIFY(!accepted);
            QCOMPARE(s.boxTexts(), QStringList{refusal});
            // The sample data has two entries, so a refused one must leave two and an accepted one
            // makes three.
            QCOMPARE(p->m_list->topLevelItemCount(), 2);
            QVERIFY(s.ctrl()->isEmpty());
            return;
        }
        QVERIFY(accepted);
        s.apply();
        QCOMPARE(s.boxes(), 0);
        QCOMPARE(s.sim->rows(QStringLiteral("DnsBlacklists")).rows.size(), 3);
        if (option == "block") {
            // The insert is the last change sent. With blocking chosen it holds zeros for action,
            // score and sign, even in the case where 99 was typed.
            const QString last = s.changes().last();
            QVERIFY2(last.contains(QStringLiteral("Action='0', Score='0', ScoreNegative='0'")), qPrintable(last));
        }
    }

    // The check for duplicates must pass over the entry being edited, or OK would refuse its own
    // unchanged suffix.
    void editWithTheSameSuffixPasses()
    {
        SpamFilterBlacklistWnd *p = open();
        QVERIFY(p);
        // Makes sure the row selected next is the only one, so Edit has a single clear target.
        p->m_list->clearSelection();
        itemOf(p, QStringLiteral("dnsbl.example.org"))->setSelected(true);
        m_dialog = [](SpamFilterBlacklistDlg *d) {
            QCOMPARE(d->m_edDomain->text(), QStringLiteral("dnsbl.example.org"));
            QVERIFY(d->m_rbAddScore->isChecked());
            QCOMPARE(d->m_spnScore->text(), QStringLiteral("3.0"));
            QVERIFY(d->m_chkAskDirectly->isChecked());
            d->m_edDescription->setText(QStringLiteral("Scoring"));
            d->m_btnOK->click();
        };
        p->m_btnEdit->click();
        s.apply();
        QCOMPARE(s.boxes(), 0);
        // Only the changed column is sent, with the suffix serving as the key in the where clause.
        QCOMPARE(s.changes(), QStringList{"update DnsBlacklists set Description='Scoring' where Domain='dnsbl.example.org'"});
    }

    // A refused OK followed by Cancel must leave no trace: neither the cells nor the pending
    // statements may show the values typed into the dialog.
    void cancelAfterARefusedOkLeavesTheRow()
    {
        SpamFilterBlacklistWnd *p = open();
        QVERIFY(p);
        itemOf(p, QStringLiteral("dnsbl.example.org"))->setSelected(true);
        m_dialog = [](SpamFilterBlacklistDlg *d) {
            // The same suffix as the other sample entry in different letter case, which is enough
            // to be refused.
            d->m_edDomain->setText(QStringLiteral("Bl.Example.Net"));
            d->m_edDescription->setText(QStringLiteral("changed"));
            d->m_btnOK->click();
            // The dialog has to be still open here, otherwise the click on Cancel would prove
            // nothing.
            QVERIFY(d->isVisible());
            d->m_btnCancel->click();
        };
        p->m_btnEdit->click();
        QCOMPARE(s.boxTexts(), QStringList{"This item is already defined."});
        QCOMPARE(cells(itemOf(p, QStringLiteral("dnsbl.example.org"))),
                 QStringLiteral("Example scoring list|dnsbl.example.org|Increase score by 3.0|Yes"));
        QVERIFY(s.ctrl()->isEmpty());
    }

    // A removal takes the row off the list at once but stays pending until applied. Resetting
    // brings the row back and drops the delete, and the second round shows that removing it again
    // still works.
    void removeAndReset()
    {
        SpamFilterBlacklistWnd *p = open();
        QVERIFY(p);
        itemOf(p, QStringLiteral("bl.example.net"))->setSelected(true);
        p->m_btnRemove->click();
        QCOMPARE(p->m_list->topLevelItemCount(), 1);
        QCOMPARE(s.ctrl()->statements(), QStringList{"delete from DnsBlacklists where Domain='bl.example.net'"});
        s.reset();
        QCOMPARE(p->m_list->topLevelItemCount(), 2);
        QVERIFY(s.ctrl()->isEmpty());
        // Looked up again, because the reset filled the list anew and the earlier item may no
        // longer exist.
        itemOf(p, QStringLiteral("bl.example.net"))->setSelected(true);
        p->m_btnRemove->click();
        s.apply();
        QCOMPARE(s.sim->rows(QStringLiteral("DnsBlacklists")).rows.size(), 1);
    }

    // Collects edits from the rating, blacklists, caller ID and action tabs and applies them once.
    // The statements come out page by page in tab order.
    void fourPagesInOneBatch()
    {
        SpamFilterWnd *wnd = s.open();
        QVERIFY(wnd);
        wnd->ratingPage()->m_chkEnableScanning->click();
        VListView *rules = wnd->ratingPage()->m_list;
        // Sets the selection of every rule and not just of the wanted one, so nothing selected
        // earlier is removed with it.
        for (int i = 0; i < rules->topLevelItemCount(); ++i)
            rules->topLevelItem(i)->setSelected(
                VListView::dynamicCast(rules->topLevelItem(i))->getRow()->text("Content") == QLatin1String("cheap pills"));
        wnd->ratingPage()->m_btnRemove->click();
        QVERIFY(s.show(wnd, 1));
        m_dialog = [](SpamFilterBlacklistDlg *d) {
            d->m_edDomain->setText(QStringLiteral("new.example.com"));
            d->m_btnOK->click();
        };
        // The entry is added before the group is changed, yet the batch below updates Blacklists
        // first: within the page the order is fixed and does not follow the clicks.
        wnd->blacklistsPage()->m_btnAdd->click();
        choose(wnd->blacklistsPage()->m_cboAGWhite, QStringLiteral("admins"));
        QVERIFY(s.show(wnd, 2));
        wnd->callerIdPage()->m_chkTesting->click();
        QVERIFY(s.show(wnd, 4));
        wnd->actionPage()->m_rbDrop->click();
        s.sim->clearStatements();
        s.apply();
        QCOMPARE(s.boxes(), 0);
        // SpamFilter appears twice, for the rating and the action page, since each page sends its
        // own update.
        QCOMPARE(s.changes(),
                 (QStringList{"delete from HeaderFilter where Header='Subject' and Type='4' and Content='cheap pills'",
                              "update SpamFilter set CheckRelayedMessages='1'",
                              "update Blacklists set WhitelistAcl='admins'",
                              "insert DnsBlacklists set Domain='new.example.com', Action='0', "
                              "Score='0', ScoreNegative='0', AskDirectly='0'",
                              "update Smtp set VerifyCallerIdTesting='1'", "update SpamFilter set Action='1'"}));
        QVERIFY(s.ctrl()->isEmpty());
    }

    // Pages succeed or fail on their own. The insert goes through although the Smtp update after
    // it fails, and only the failed edit stays pending for the next apply.
    void failedSmtpUpdateKeepsOnlyItsOwnEdits()
    {
        SpamFilterWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(s.show(wnd, 1));
        m_dialog = [](SpamFilterBlacklistDlg *d) {
            d->m_edDomain->setText(QStringLiteral("new.example.com"));
            d->m_btnOK->click();
        };
        wnd->blacklistsPage()->m_btnAdd->click();
        QVERIFY(s.show(wnd, 2));
        wnd->callerIdPage()->m_chkTesting->click();
        s.sim->clearStatements();
        s.sim->failOn(QStringLiteral("^update Smtp"), 201);
        s.apply();
        QCOMPARE(s.boxes(), 1);
        // Three entries in place of two show that the insert was kept despite the failure later in
        // the batch.
        QCOMPARE(s.sim->rows(QStringLiteral("DnsBlacklists")).rows.size(), 3);
        s.sim->clearFaults();
        s.sim->clearStatements();
        // A later edit on the blacklists tab: the new blacklist is not sent again.
        choose(wnd->blacklistsPage()->m_cboAGWhite, QStringLiteral("admins"));
        s.apply();
        // The count is still the one box from the failed apply, so the second one ran without a
        // message.
        QCOMPARE(s.boxes(), 1);
        QCOMPARE(s.changes(), (QStringList{"update Blacklists set WhitelistAcl='admins'",
                                           "update Smtp set VerifyCallerIdTesting='1'"}));
        QVERIFY(s.ctrl()->isEmpty());
    }

    // The fault is set before the section opens, so it strikes when this page reads its list. The
    // page is then disabled after one message, while the action tab can still be edited and
    // applied.
    void failedLoadDisablesOnlyThisPage()
    {
        s.sim->failOn(QStringLiteral("from DnsBlacklists"), 201);
        SpamFilterWnd *wnd = s.open();
        QVERIFY(wnd);
        wnd->m_tab->setCurrentIndex(1);
        // Waits for the box instead of checking at once, as the failure need not be reported by
        // the time the tab switch returns.
        QVERIFY(waitUntil([this] { return s.boxes() == 1; }));
        QVERIFY(!wnd->blacklistsPage()->isEnabled());
        s.sim->clearFaults();
        QVERIFY(s.show(wnd, 4));
        QVERIFY(wnd->actionPage()->isEnabled());
        wnd->actionPage()->m_rbDrop->click();
        s.apply();
        QCOMPARE(s.stored("SpamFilter", "Action"), QStringLiteral("1"));
    }

    // Checks a read-only login on two levels: the page registers nothing for an edit, and an
    // update and an insert sent directly over a read-only session both have to come back with code
    // 200.
    void readOnlyLoginIsRefused()
    {
        SpamFilterBlacklistWnd *p = open(true);
        QVERIFY(p);
        choose(p->m_cboAGWhite, QStringLiteral("admins"));
        QVERIFY(s.ctrl()->isEmpty());
        tinydb_h session = s.sim->connectReadOnly();
        QVERIFY(session);
        QCOMPARE(AdminSimFixture::query(session, QStringLiteral("update Blacklists set WhitelistAcl=''")).code, 200);
        QCOMPARE(AdminSimFixture::query(session, QStringLiteral("insert DnsBlacklists set Domain='x.example.com'")).code,
                 200);
        // The session was opened by this test and not by the console, so the test closes it
        // itself.
        tinydb_close(session);
    }
};

VARDO_TEST_MAIN(TestSpamFilterBlacklists)
} // namespace tst_spamfilterblacklists
#include "tst_spamfilterblacklists.moc"
