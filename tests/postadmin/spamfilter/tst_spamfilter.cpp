/*
 * Drives the spam filter section of the console against an in-process server and checks both the
 * widgets and the exact SQL statements sent. A typical test prepares rows, clock or faults on the
 * server, opens the section, works the widgets, then applies or resets and compares the
 * statements, the stored rows and the message boxes. All tests share one fixture, so init() puts
 * back the clock offset and the remembered removal period before each of them. Dialogs are
 * answered from handlers while the click that opens them is still running, so a handler has to be
 * set before that click.
 */
#include "TestMain.h"

#include "DBCtrl.h"
#include "DBRow.h"
#include "DBTable.h"
#include "SpamFilterCallerIDWnd.h"
#include "SpamFilterConsole.h"
#include "SpamFilterBlacklistWnd.h"
#include "SpamFilterRatingItem.h"
#include "SpamFilterSPFWnd.h"
#include "SpamFilterSpamwareWnd.h"
#include "UtKontainer.h"
#include "VListView.h"
#include "VPushButton.h"
#include "VSpinBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_spamfilter {

namespace {

// These select texts are compared character for character with what the server received, so a
// changed column list or column order in a page has to be followed here.
const QString namesSelect = QStringLiteral("select Name from IpAccessList");
const QString rulesSelect = QStringLiteral(
    "select Header, Type, Content, Action, Enabled, Description, Score, ScoreNegative, Order, LastHitTimeStamp "
    "from HeaderFilter");
// The rating page reads two columns of SpamFilter; the Action tab reads other columns of the same
// table with a select of its own, so the two pages must not overwrite each other's values.
const QString settingsSelect = QStringLiteral("select AssassinEnabled, CheckRelayedMessages from SpamFilter");
const QString clockSelect = QStringLiteral("select CurrentTime from Info");

// What the rule dialog is to do when it opens.
struct RuleInput
{
    // The defaults describe a Subject rule of type 4, which the list shows as "Substring". The
    // sample rule "cheap pills" has the same header and type, so with these defaults the content
    // alone decides whether a new rule collides with it.
    QString header = QStringLiteral("Subject");
    int type = 4;
    QString content;
    // Any text other than "spam" or "score" ends up as nonspam, because ruleDialogEnters() treats
    // it as the remaining case.
    QString option = QStringLiteral("nonspam"); // "spam", "score"
    // Typed with its sign and one decimal: "-2.5" is stored as Score 25 with ScoreNegative 1. Left
    // empty, the dialog keeps the score it opened with.
    QString score;
    QString description;
};

// Joins the cell texts with bars. An empty cell still takes its place, so the rule without content
// reads "Sender|Missing||Increase score by 3.0|...", with two bars in a row.
QString cells(const QTreeWidgetItem *item)
{
    QStringList out;
    for (int c = 0; c < item->columnCount(); ++c)
        out << item->text(c);
    return out.join(QLatin1Char('|'));
}

} // namespace

// One console fixture serves all tests, which run in the order of their declaration. Server data,
// faults, handlers and counters therefore have to be renewed between tests, which init() and
// cleanup() hand on to the fixture.
class TestSpamFilter : public QObject
{
    Q_OBJECT

    SpamFilterConsole s;

    static SpamFilterRatingWnd *rating(SpamFilterWnd *wnd) { return wnd->ratingPage(); }

    // The rows of the list in list order, each as its cell texts.
    static QStringList listed(SpamFilterRatingWnd *p)
    {
        QStringList out;
        for (int i = 0; i < p->m_list->topLevelItemCount(); ++i)
            out << cells(p->m_list->topLevelItem(i));
        return out;
    }
    // The rows without their last column, the rule's age, which moves on
    // with the clock while a test runs.
    static QStringList listedWithoutAge(SpamFilterRatingWnd *p)
    {
        QStringList out;
        // Field -2 is the last but one, so "From|Address|x|Allow|text|3 days" becomes
        // "From|Address|x|Allow|text". Rows taken at different moments can then be compared for
        // equality.
        for (const QString &row : listed(p))
            out << row.section(QLatin1Char('|'), 0, -2);
        return out;
    }
    // "order:content" of the list's rows, in list order.
    static QStringList orders(SpamFilterRatingWnd *p)
    {
        QStringList out;
        for (int i = 0; i < p->m_list->topLevelItemCount(); ++i) {
            auto *item = VListView::dynamicCast(p->m_list->topLevelItem(i));
            // Order is not a column of the list, so it is read from the database row behind the
            // item. That also shows renumbering that has not been applied yet.
            out << item->getRow()->text("Order") + QLatin1Char(':') + item->getRow()->text("Content");
        }
        return out;
    }
    // Finds the first row whose Content matches exactly, or returns null. An empty text is a valid
    // search: it finds the sample rule for a missing Sender header, which has no content. Callers
    // that use the result directly rely on the rule being listed.
    static QTreeWidgetItem *itemOf(SpamFilterRatingWnd *p, const QString &content)
    {
        for (int i = 0; i < p->m_list->topLevelItemCount(); ++i) {
            auto *item = VListView::dynamicCast(p->m_list->topLevelItem(i));
            if (item->getRow()->text("Content") == content)
                return p->m_list->topLevelItem(i);
        }
        return nullptr;
    }
    // Replaces the selection instead of adding to it. A content that is not listed is skipped
    // without a failure, so a misspelt name shows up later as a wrong button state or a missing
    // change.
    static void select(SpamFilterRatingWnd *p, const QStringList &contents)
    {
        p->m_list->clearSelection();
        for (const QString &c : contents)
            if (QTreeWidgetItem *item = itemOf(p, c))
                item->setSelected(true);
    }

    // "order:content" of the stored rules, in ascending order.
    QStringList storedOrders() const
    {
        // Reads the server's table directly, not the window, so it shows what an apply really
        // stored. Compare it with orders(), which shows the window's own, possibly unsaved, state.
        const SimResult r = s.sim->rows(QStringLiteral("HeaderFilter"));
        QList<std::pair<int, QString>> rows;
        // Columns are taken by position: 8 is Order and 2 is Content. A column put in before them
        // on the server would shift both.
        for (const QVariantList &row : r.rows)
            rows << std::pair{row.at(8).toInt(), row.at(2).toString()};
        // Pairs sort by order number first and by content second, so the result is the same on
        // every run even if two rules share a number.
        std::sort(rows.begin(), rows.end());
        QStringList out;
        for (const auto &[order, content] : rows)
            out << QString::number(order) + QLatin1Char(':') + content;
        return out;
    }

    // Sets the server's rules (Header, Type, Content, Order, stamp).
    void setRules(const QList<std::tuple<QString, int, QString, int, qint64>> &rules)
    {
        // The sample rules go first, so that the table holds the given rules and nothing else. The
        // window reads the rules when it opens, so this has to run before open().
        QVERIFY(s.sim->engine().clearTable(QStringLiteral("HeaderFilter")));
        for (const auto &[header, type, content, order, stamp] : rules) {
            QString error;
            QVERIFY2(s.sim->engine().insertRow(QStringLiteral("HeaderFilter"),
                                               {{QStringLiteral("Header"), header},
                                                {QStringLiteral("Type"), QString::number(type)},
                                                {QStringLiteral("Content"), content},
                                                {QStringLiteral("Action"), QStringLiteral("1")},
                                                {QStringLiteral("Enabled"), QStringLiteral("1")},
                                                {QStringLiteral("Score"), QStringLiteral("0")},
                                                {QStringLiteral("ScoreNegative"), QStringLiteral("0")},
                                                {QStringLiteral("Order"), QString::number(order)},
                                                {QStringLiteral("LastHitTimeStamp"), QString::number(stamp)}},
                                               &error),
                     qPrintable(error));
        }
    }

    // The stamp of a sample rule, `ago` seconds before the server's clock,
    // written as a client of the server writes it.
    void usedAgo(const QString &content, qint64 ago)
    {
        tinydb_h session = s.sim->connectAdmin();
        QVERIFY(session);
        // The stamp is taken from the server's clock, so a test that shifts the clock has to do it
        // before calling this. A negative `ago` gives a stamp in the future: -3600 is one hour
        // ahead of the server.
        const qint64 stamp = s.sim->engine().now() - ago;
        const auto r = AdminSimFixture::query(
            session, QStringLiteral("update HeaderFilter set LastHitTimeStamp='%1' where Content='%2'")
                         .arg(stamp)
                         .arg(content));
        // The session is closed before the result is compared, because a failed comparison leaves
        // the function at once and would skip the close.
        tinydb_close(session);
        QCOMPARE(r.code, 0);
    }

    // The rule dialog fills in `input` and presses OK.
    void ruleDialogEnters(const RuleInput &input)
    {
        // The input is captured by value: the handler runs later, when the Add button opens the
        // dialog, and by then the caller's reference may no longer be valid.
        s.ruleDialog = [input](SpamFilterRatingDlg *d) {
            d->m_edDesc->setText(input.description);
            d->m_cboHeader->setEditText(input.header);
            d->m_cboType->setCurrentIndex(input.type);
            // A combo box emits activated() for a choice made by the user, not for
            // setCurrentIndex(). Emitting it by hand lets the dialog react as it would to a real
            // choice.
            emit d->m_cboType->activated(input.type);
            d->m_edContent->setText(input.content);
            // The options are clicked, not just set to checked, so whatever hangs on the buttons'
            // click signals runs as it does for a user.
            if (input.option == QLatin1String("spam"))
                d->m_rbTreatAsSpam->click();
            else if (input.option == QLatin1String("score"))
                d->m_rbAddScore->click();
            else
                d->m_rbTreatAsNonspam->click();
            // The score follows the option because the score field starts disabled with the
            // nonspam default. It is entered as text, so the field's own parsing of sign and
            // decimals is part of the test.
            if (!input.score.isEmpty())
                d->m_spnScore->setText(input.score);
            d->m_rbtnOK->click();
        };
    }


private slots:
    // The server and console are started once for the whole class. If this fails, Qt Test skips
    // the test functions instead of running them without a server.
    void initTestCase() { QVERIFY(s.start()); }
    void cleanupTestCase() { s.sim.reset(); }
    void init()
    {
        s.init();
        // The tests on last use and on removal move the server's clock; without this line their
        // offset would carry over into the next test's ages.
        s.sim->setClockOffset(0);
        // The removal's remembered period starts at its defaults.
        kont()->saveReg(QStringLiteral("/Other/srrd/count"), 1);
        // The period is stored outside the window and outlives a test. removalAppliesAsDeletes()
        // presses OK on an untouched dialog and so depends on finding one hour here: count 1, unit
        // index 0.
        kont()->saveReg(QStringLiteral("/Other/srrd/time"), 0);
    }
    void cleanup() { s.cleanup(); }

    // ---- The window ----

    void opensWithTheGroupsAndTheRatingPageOnly()
    {
        SpamFilterWnd *wnd = s.open();
        QVERIFY(wnd);
        QCOMPARE(wnd->windowId(), 15);
        QVERIFY(wnd->isEnabled());
        // The order matters as well as the set: the group names come first, then the rating page's
        // rules, its switches and the server's clock. Selects of the other tabs would make the
        // list longer and fail the comparison.
        QCOMPARE(s.sent(), (QStringList{namesSelect, rulesSelect, settingsSelect, clockSelect}));
        const QStringList titles{"Spam Rating", "Blacklists", "Caller ID", "SPF", "Action", "Spam Repellent"};
        QCOMPARE(wnd->m_tab->count(), 6);
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(wnd->m_tab->tabText(i), titles.at(i));
            // Every page starts its table ids in a block of its own: 100 for the first tab, 200
            // for the second, up to 600 for the sixth. Two pages thus start at different ids.
            QCOMPARE(wnd->m_tab->page(i)->firstTableId(), 100 * (i + 1));
        }
        QCOMPARE(wnd->m_tab->m_options, 6);
        QVERIFY(rating(wnd)->isEnabled());
        for (int i = 1; i < 6; ++i)
            QCOMPARE(wnd->m_tab->tabPage(i)->m_pageState, int(VTabPage::NotLoaded));
    }

    // The group names go to all pages as soon as the window has them, although the pages' own data
    // is loaded later. A page that loads can then select its stored group in a combo box that is
    // already filled.
    void groupPagesHearOfTheGroupsOnceBeforeTheirData()
    {
        SpamFilterWnd *wnd = s.open();
        QVERIFY(wnd);
        // Every group page has the names before its data, each name once.
        for (QComboBox *box : {wnd->blacklistsPage()->m_cboAGWhite, wnd->blacklistsPage()->m_cboAGBlack,
                               wnd->callerIdPage()->m_cboAcl, wnd->spfPage()->m_cboAcl,
                               wnd->repellentPage()->m_cboExcludeAcl}) {
            QVERIFY(box->findText(QStringLiteral("lan")) >= 0);
            QVERIFY(box->findText(QStringLiteral("admins")) >= 0);
        }
        for (int i = 1; i < 6; ++i)
            QCOMPARE(wnd->m_tab->tabPage(i)->m_pageState, int(VTabPage::NotLoaded));
        // Filling the combo boxes must not count as an edit; otherwise merely opening the section
        // would leave something to apply.
        QVERIFY(s.ctrl()->isEmpty());
        // Without data the repellent's combo shows its empty entry.
        QCOMPARE(wnd->repellentPage()->m_cboExcludeAcl->currentText(), QString());
        QCOMPARE(wnd->callerIdPage()->m_pageState, int(VTabPage::NotLoaded));
        QCOMPARE(wnd->m_tab->page(1), wnd->blacklistsPage());
        QCOMPARE(wnd->m_tab->page(2), wnd->callerIdPage());
        QCOMPARE(wnd->m_tab->page(3), wnd->spfPage());
        QCOMPARE(wnd->m_tab->page(5), wnd->repellentPage());
    }

    void eachTabLoadsOnceWhenFirstShown()
    {
        SpamFilterWnd *wnd = s.open();
        QVERIFY(wnd);
        // Drops the selects that opened the window has sent, so the list below starts with the
        // first tab shown.
        s.sim->clearStatements();
        for (int round = 0; round < 2; ++round) {
            // The tabs are shown out of order to prove that loading follows the display and not
            // the tab index. The second round would add selects if a page loaded again.
            for (int i : {3, 1, 5, 4, 2, 0}) {
                QVERIFY(s.show(wnd, i));
                QCOMPARE(wnd->m_tab->tabPage(i)->m_pageState, int(VTabPage::Loaded));
            }
        }
        // Each page's own selects once, in the order the tabs were first
        // shown; the rating page is not loaded again, nor are the groups.
        const QStringList sent = s.sent();
        // SPF, Spam Repellent, Action and Caller ID send one select each and Blacklists sends two,
        // which makes six. The rating page, shown last, adds none because it was loaded with the
        // window.
        QCOMPARE(sent.size(), 6);
        QVERIFY(sent.at(0).contains(QStringLiteral("VerifySPF")));
        QCOMPARE(sent.at(1), QStringLiteral("select BlacklistAcl, BlacklistAction, BlacklistScore, "
                                            "BlacklistScoreNegative, WhitelistAcl from Blacklists"));
        QCOMPARE(sent.at(2), QStringLiteral("select Domain, Description, Enabled, Action, Score, ScoreNegative, "
                                            "AskDirectly from DnsBlacklists"));
        QVERIFY(sent.at(3).contains(QStringLiteral("DelaySmtpGreetingEnabled")));
        QCOMPARE(sent.at(4), QStringLiteral("select ScoreThreshold, Action, AdminNotify, InsertSubjectPrefix, "
                                            "SubjectPrefix, AdminNotifyDenied, BounceIfDenied from SpamFilter"));
        QVERIFY(sent.at(5).contains(QStringLiteral("VerifyCallerID")));
    }

    void refusedGroupsKeepTheWindowDisabled()
    {
        s.sim->failOn(QStringLiteral("from IpAccessList"), 201);
        // Opened without waiting for the page, since the rating page does not load when the group
        // names are refused.
        SpamFilterWnd *wnd = s.open(false, false);
        QVERIFY(wnd);
        QVERIFY(waitUntil([this] { return s.boxes() == 1; }));
        // One box is already there; the extra wait gives a second box or a late page load time to
        // appear before the checks.
        QTest::qWait(100);
        QCOMPARE(s.boxes(), 1);
        QVERIFY(!wnd->isEnabled());
        QCOMPARE(rating(wnd)->m_pageState, int(VTabPage::NotLoaded));
        // The refused group select ends the loading: the rules are not even asked for, and the
        // page stays in its not loaded state.
        QVERIFY(!s.sent().contains(rulesSelect));
        QCOMPARE(wnd->blacklistsPage()->m_cboAGBlack->count(), 0);
        QCOMPARE(wnd->callerIdPage()->m_cboAcl->count(), 0);
    }

    // Three entries under one name are three rows of IpAccessList but one group. The data sets
    // tell a page that lists rows from one that lists names.
    void editorThatSavedRefreshesEveryGroupPage_data()
    {
        QTest::addColumn<int>("entries");
        QTest::newRow("one entry") << 1;
        QTest::newRow("three entries") << 3;
    }
    void editorThatSavedRefreshesEveryGroupPage()
    {
        QFETCH(int, entries);
        SpamFilterWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(s.show(wnd, 2)); // Caller ID loaded, the others not
        s.sim->clearStatements();
        // The handler is set before the click because the editor runs and closes inside click();
        // the lines after the click already see its result.
        s.groupEditor = s.groupEditorCreates(QStringLiteral("branch"), entries);
        QSignalSpy delivered(wnd, &SpamFilterWnd::signalAddressGroupsChanged);
        // A page's edit with a group chosen still opens the editor on all groups.
        QCOMPARE(wnd->callerIdPage()->m_cboAcl->currentText(), QStringLiteral("lan"));
        wnd->callerIdPage()->m_btnEditAcl->click();
        QCOMPARE(s.groupEditors, 1);
        QCOMPARE(delivered.size(), 1);
        QCOMPARE(delivered.first().at(1).toBool(), false);
        // The window reads the names again once and hands them to all pages, instead of each page
        // asking the server for itself.
        QCOMPARE(s.sent().count(namesSelect), 1);
        QCOMPARE(s.changes(), QStringList());
        int rows = 0;
        for (const auto &row : wnd->groupNames()->rows())
            rows += row->text("Name") == QLatin1String("branch") ? 1 : 0;
        // The shared table keeps one row for each entry, so three entries give three rows here,
        // while the combo boxes below show the name once.
        QCOMPARE(rows, entries);
        // Loaded (Caller ID) and not loaded (Blacklists, SPF, Spam
        // Repellent) pages alike, each name once.
        for (QComboBox *box : {wnd->callerIdPage()->m_cboAcl, wnd->spfPage()->m_cboAcl,
                               wnd->repellentPage()->m_cboExcludeAcl, wnd->blacklistsPage()->m_cboAGWhite,
                               wnd->blacklistsPage()->m_cboAGBlack}) {
            int shown = 0;
            for (int i = 0; i < box->count(); ++i)
                shown += box->itemText(i) == QLatin1String("branch") ? 1 : 0;
            QCOMPARE(shown, 1);
        }
        // The Caller ID page keeps its group: nothing changes.
        QCOMPARE(wnd->callerIdPage()->m_cboAcl->currentText(), QStringLiteral("lan"));
        // Refilling a combo box clears its current text for a moment. If the page took that for a
        // choice by the user, a change of group would be pending here.
        QVERIFY(s.ctrl()->isEmpty());
    }

    void editorClosedWithoutSavingSendsNothing()
    {
        SpamFilterWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(s.show(wnd, 5));
        s.sim->clearStatements();
        QSignalSpy delivered(wnd, &SpamFilterWnd::signalAddressGroupsChanged);
        wnd->repellentPage()->m_btnExcludeAcl->click();
        QCOMPARE(s.groupEditors, 1);
        // No handler is set, so the editor closes without having saved. The names are then not
        // read again and the pages are not told.
        QVERIFY(!s.sent().contains(namesSelect));
        QCOMPARE(delivered.size(), 0);
    }

    void readOnlyLoginIsRefusedAndRegistersNothing()
    {
        tinydb_h session = s.sim->connectReadOnly();
        QVERIFY(session);
        for (const QString &statement :
             {QStringLiteral("update SpamFilter set AssassinEnabled='0'"),
              QStringLiteral("insert HeaderFilter set Header='To', Type='1', Content='', Action='1', Order='5'"),
              QStringLiteral("delete from HeaderFilter where Content='cheap pills'")})
            QCOMPARE(AdminSimFixture::query(session, statement).code, 200);
        tinydb_close(session);
        QCOMPARE(s.stored("SpamFilter", "AssassinEnabled"), QStringLiteral("1"));

        SpamFilterWnd *wnd = s.open(true);
        QVERIFY(wnd);
        // With the read-only window the click is answered by one message box and leaves no pending
        // change.
        rating(wnd)->m_chkEnableAssassin->click();
        QVERIFY(s.ctrl()->isEmpty());
        QCOMPARE(s.boxes(), 1);
    }

    // ---- The rating page ----

    void sampleRulesAreListedInOrder()
    {
        SpamFilterWnd *wnd = s.open();
        QVERIFY(wnd);
        SpamFilterRatingWnd *p = rating(wnd);
        QVERIFY(p->m_chkEnableAssassin->isChecked());
        QVERIFY(!p->m_chkEnableScanning->isChecked());
        QStringList titles;
        for (int c = 0; c < p->m_list->columnCount(); ++c)
            titles << p->m_list->headerItem()->text(c);
        QCOMPARE(titles, (QStringList{"Header", "Type", "Content", "Action", "Description", "Last Used Before"}));
        const QStringList rows = listed(p);
        QCOMPARE(rows.size(), 4);
        QVERIFY(rows.at(0).startsWith(QStringLiteral("From|Address|newsletter@example.com|Allow|Our own newsletter|")));
        QVERIFY(rows.at(1).startsWith(QStringLiteral("Subject|Substring|cheap pills|Reject|Pharmacy offers|")));
        QVERIFY(rows.at(2).startsWith(
            QStringLiteral("X-Envelope-To|Domain|partners.example.org|Decrease score by 1.5|Mail for our partners|")));
        // This row can be compared in full because an unused rule shows "Unused" and no age. The
        // other rows are compared up to their last column, which depends on the time of the run.
        QCOMPARE(rows.at(3), QStringLiteral("Sender|Missing||Increase score by 3.0|No sender header|Unused"));
        QVERIFY(rows.at(0).endsWith(QStringLiteral(" days")) || rows.at(0).contains(QStringLiteral(" days, ")));
        // Check boxes follow "Enabled"; nothing is selected, so only Add works.
        QCOMPARE(p->m_list->topLevelItem(0)->checkState(0), Qt::Checked);
        QCOMPARE(p->m_list->topLevelItem(3)->checkState(0), Qt::Unchecked);
        QVERIFY(!p->m_list->topLevelItem(0)->icon(0).isNull());
        QVERIFY(p->m_btnAdd->isEnabled());
        QVERIFY(!p->m_btnEdit->isEnabled());
        QVERIFY(!p->m_btnRemove->isEnabled());
        QVERIFY(!p->m_btnUp->isEnabled());
        QVERIFY(!p->m_btnDown->isEnabled());
        QCOMPARE(p->m_btnUp->shortcut(), QKeySequence(QStringLiteral("Ctrl+Up")));
        QCOMPARE(p->m_btnDown->shortcut(), QKeySequence(QStringLiteral("Ctrl+Down")));
        QVERIFY(p->m_btnUp->text().isEmpty());
    }

    void lastUseIsMeasuredOnTheServersClock_data()
    {
        QTest::addColumn<qint64>("offset"); // server clock against the workstation's
        QTest::newRow("same clocks") << qint64(0);
        QTest::newRow("server a day ahead") << qint64(86400);
        QTest::newRow("server a day behind") << qint64(-86400);
    }
    void lastUseIsMeasuredOnTheServersClock()
    {
        QFETCH(qint64, offset);
        // The offset comes before usedAgo(), which derives its stamps from the shifted clock.
        // Measured on the workstation's clock instead, the first rule would be a day off: with a
        // server a day behind, 5400 + 86400 seconds would read as more than one day.
        s.sim->setClockOffset(offset);
        usedAgo(QStringLiteral("newsletter@example.com"), 5400);
        usedAgo(QStringLiteral("cheap pills"), 20);
        usedAgo(QStringLiteral("partners.example.org"), -3600);
        SpamFilterWnd *wnd = s.open();
        QVERIFY(wnd);
        SpamFilterRatingWnd *p = rating(wnd);
        // Ten seconds of tolerance cover the time between reading the server's clock and this
        // comparison.
        QVERIFY(qAbs(p->serverClock() - (QDateTime::currentSecsSinceEpoch() + offset)) < 10);
        QStringList used;
        for (int i = 0; i < p->m_list->topLevelItemCount(); ++i)
            used << p->m_list->topLevelItem(i)->text(5);
        // 5400 seconds are 1 hour and 30 minutes. Seconds are not shown at this size, so a slow
        // run still gives the same text, whereas the 20 second age below is checked by its unit
        // alone.
        QCOMPARE(used.at(0), QStringLiteral("1 hour, 30 minutes"));
        QVERIFY2(used.at(1).endsWith(QStringLiteral(" seconds")), qPrintable(used.at(1)));
        // A stamp one hour ahead of the server gives a negative age, which is shown as the
        // smallest age and not as a negative or huge number.
        QCOMPARE(used.at(2), QStringLiteral("Less than 1 minute"));
        QCOMPARE(used.at(3), QStringLiteral("Unused"));
    }

    void unreadableClockFallsBackToTheWorkstation()
    {
        usedAgo(QStringLiteral("newsletter@example.com"), 5400);
        QVERIFY(s.console->open());
        // The fault is set between opening the console and opening the section, so that it meets
        // the section's own clock select. That is why the steps are done by hand here instead of
        // through s.open().
        s.sim->failOn(QStringLiteral("from Info"), 201);
        auto *wnd = qobject_cast<SpamFilterWnd *>(s.console->openSection(15));
        QVERIFY(wnd);
        SpamFilterRatingWnd *p = rating(wnd);
        QVERIFY(waitUntil([p] { return p->isInitialized(); }));
        // Zero stands for a clock that could not be read. The age is then measured on the
        // workstation's clock, which agrees with the server's because init() set the offset to 0,
        // so the text is still right.
        QCOMPARE(p->serverClock(), qint64(0));
        QCOMPARE(s.boxes(), 1);
        QCOMPARE(p->m_list->topLevelItem(0)->text(5), QStringLiteral("1 hour, 30 minutes"));
        QVERIFY(p->isEnabled());
    }

    void headerClickKeepsTheOrder_data()
    {
        QTest::addColumn<int>("column");
        QTest::newRow("Action") << 3;
        QTest::newRow("Last Used Before") << 5;
        QTest::newRow("Header") << 0;
    }
    void headerClickKeepsTheOrder()
    {
        QFETCH(int, column);
        SpamFilterWnd *wnd = s.open();
        QVERIFY(wnd);
        SpamFilterRatingWnd *p = rating(wnd);
        const QStringList before = orders(p);
        for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            p->m_list->header()->setSortIndicator(column, order);
            // Setting the indicator and sorting explicitly covers what a click on the header can
            // trigger. The rows stand in the order of their Order values, so sorting by a
            // displayed column would show a wrong sequence.
            p->m_list->sortByColumn(column, order);
            QCOMPARE(orders(p), before);
        }
    }

    void upAndDownFollowTheSelection()
    {
        SpamFilterWnd *wnd = s.open();
        QVERIFY(wnd);
        SpamFilterRatingWnd *p = rating(wnd);
        select(p, {"newsletter@example.com"});
        QVERIFY(!p->m_btnUp->isEnabled());
        QVERIFY(p->m_btnDown->isEnabled());
        QVERIFY(p->m_btnEdit->isEnabled());
        // The empty content selects the Sender rule, the last row, so Down has nowhere to go.
        select(p, {""});
        QVERIFY(p->m_btnUp->isEnabled());
        QVERIFY(!p->m_btnDown->isEnabled());
        // With two rows selected, moving and editing would have no single target, so Remove is the
        // button that stays enabled.
        select(p, {"cheap pills", "partners.example.org"});
        QVERIFY(!p->m_btnUp->isEnabled());
        QVERIFY(!p->m_btnDown->isEnabled());
        QVERIFY(!p->m_btnEdit->isEnabled());
        QVERIFY(p->m_btnRemove->isEnabled());
    }

    void upSwapsTwoOrders()
    {
        SpamFilterWnd *wnd = s.open();
        QVERIFY(wnd);
        SpamFilterRatingWnd *p = rating(wnd);
        select(p, {"partners.example.org"});
        p->m_btnUp->click();
        // The two rules trade numbers: "partners.example.org" goes from 30 to 20 and "cheap pills"
        // from 20 to 30. The other rules keep theirs, so a move costs two updates however long the
        // list is.
        QCOMPARE(orders(p), (QStringList{"10:newsletter@example.com", "20:partners.example.org", "30:cheap pills", "40:"}));
        QVERIFY(itemOf(p, QStringLiteral("partners.example.org"))->isSelected());
        s.apply();
        QCOMPARE(s.boxes(), 0);
        // Between the two updates both rules hold 30 on the server. That causes no error, since
        // rows are addressed by Header, Type and Content and Order is not part of the key.
        QCOMPARE(s.changes(),
                 (QStringList{"update HeaderFilter set Order='30' where Header='Subject' and Type='4' and Content='cheap pills'",
                              "update HeaderFilter set Order='20' where Header='X-Envelope-To' and Type='3' and Content='partners.example.org'"}));
        QCOMPARE(storedOrders(), (QStringList{"10:newsletter@example.com", "20:partners.example.org", "30:cheap pills", "40:"}));
        QVERIFY(s.ctrl()->isEmpty());
    }

    void switchesAreOneKeylessUpdate()
    {
        SpamFilterWnd *wnd = s.open();
        QVERIFY(wnd);
        SpamFilterRatingWnd *p = rating(wnd);
        const QStringList before = orders(p);
        p->m_chkEnableAssassin->click();
        p->m_chkEnableScanning->click();
        QCOMPARE(orders(p), before);
        s.apply();
        // Both switches belong to the same row, so two clicks merge into one update. It has no
        // where clause because SpamFilter is a table of settings without a key.
        QCOMPARE(s.changes(),
                 QStringList{"update SpamFilter set AssassinEnabled='0', CheckRelayedMessages='1'"});
        QCOMPARE(s.stored("SpamFilter", "AssassinEnabled"), QStringLiteral("0"));
        QCOMPARE(s.stored("SpamFilter", "CheckRelayedMessages"), QStringLiteral("1"));
        // The action tab's columns stay.
        QCOMPARE(s.stored("SpamFilter", "SubjectPrefix"), QStringLiteral("[SPAM]"));
    }

    void checkBoxWritesEnabled()
    {
        SpamFilterWnd *wnd = s.open();
        QVERIFY(wnd);
        SpamFilterRatingWnd *p = rating(wnd);
        auto *item = static_cast<SpamFilterRatingItem *>(VListView::dynamicCast(itemOf(p, QStringLiteral("cheap pills"))));
        // Changes the check state through the item, as unticking its box does. The update then
        // names Enabled alone and leaves the rule's other columns untouched.
        item->setOn(false);
        s.apply();
        QCOMPARE(s.changes(),
                 QStringList{"update HeaderFilter set Enabled='0' where Header='Subject' and Type='4' and Content='cheap pills'"});
    }

    void addTakesTheOrderAfterTheSelection_data()
    {
        QTest::addColumn<QList<int>>("stored");
        QTest::addColumn<int>("selected"); // -1: none
        QTest::addColumn<QStringList>("after");
        // In an empty list the new rule gets number 1.
        QTest::newRow("no rules") << QList<int>{} << -1 << QStringList{"1:new"};
        // The new rule takes 5 + 1 = 6. Rule r6 is in the way and moves to 6 + 10 = 16, r7 is now
        // below that and moves to 26, and r30 is already above 26, so the shifting stops there.
        QTest::newRow("after 5") << QList<int>{5, 6, 7, 30} << 5
                                 << QStringList{"5:r5", "6:new", "16:r6", "26:r7", "30:r30"};
        // Without a selection the new rule goes to the top as 1. The rules 1, 2 and 3 are then
        // each placed ten above the one before: 11, 21 and 31.
        QTest::newRow("none selected") << QList<int>{1, 2, 3} << -1
                                       << QStringList{"1:new", "11:r1", "21:r2", "31:r3"};
        // After the last rule nothing is in the way, so 21 is taken and no other rule is changed.
        QTest::newRow("after the last") << QList<int>{10, 20} << 20 << QStringList{"10:r10", "20:r20", "21:new"};
    }
    void addTakesTheOrderAfterTheSelection()
    {
        QFETCH(QList<int>, stored);
        QFETCH(int, selected);
        QFETCH(QStringList, after);
        QList<std::tuple<QString, int, QString, int, qint64>> rules;
        for (int order : stored)
            rules << std::tuple{QStringLiteral("Subject"), 4, QStringLiteral("r%1").arg(order), order, qint64(0)};
        setRules(rules);
        SpamFilterWnd *wnd = s.open();
        QVERIFY(wnd);
        SpamFilterRatingWnd *p = rating(wnd);
        if (selected >= 0)
            select(p, {QStringLiteral("r%1").arg(selected)});
        RuleInput input;
        input.content = QStringLiteral("new");
        ruleDialogEnters(input);
        p->m_btnAdd->click();
        QCOMPARE(s.ruleDialogs, 1);
        QCOMPARE(orders(p), after);
        QVERIFY(itemOf(p, QStringLiteral("new"))->isSelected());
        s.apply();
        QCOMPARE(s.boxes(), 0);
        // The same expectation is checked against the server, which proves that the shifted
        // numbers of the existing rules were written too, not just the new rule.
        QCOMPARE(storedOrders(), after);
    }

    void cancelledAddPutsTheOrdersBack()
    {
        // The numbers are packed without gaps, so a rule added after r5 needs 6 and would push r6
        // to 16 and r7 to 26. Cancelling has to leave no trace of that.
        setRules({{"Subject", 4, "r5", 5, 0}, {"Subject", 4, "r6", 6, 0}, {"Subject", 4, "r7", 7, 0}});
        SpamFilterWnd *wnd = s.open();
        QVERIFY(wnd);
        SpamFilterRatingWnd *p = rating(wnd);
        select(p, {"r5"});
        // The handler also pins down what a new rule starts with: the first header and type,
        // nonspam, and a score of 5.0 that cannot be edited until a score option is chosen.
        s.ruleDialog = [](SpamFilterRatingDlg *d) {
            QCOMPARE(d->m_cboHeader->currentText(), QStringLiteral("From"));
            QCOMPARE(d->m_cboType->currentIndex(), 0);
            QVERIFY(d->m_rbTreatAsNonspam->isChecked());
            QCOMPARE(d->m_spnScore->text(), QStringLiteral("5.0"));
            QVERIFY(!d->m_spnScore->isEnabled());
            d->m_rbtnCancel->click();
        };
        p->m_btnAdd->click();
        QCOMPARE(s.ruleDialogs, 1);
        QCOMPARE(orders(p), (QStringList{"5:r5", "6:r6", "7:r7"}));
        QVERIFY(s.ctrl()->isEmpty());
        s.apply();
        QCOMPARE(s.changes(), QStringList());
    }

    void newRuleIsOneInsertWithoutEmptyColumns()
    {
        SpamFilterWnd *wnd = s.open();
        QVERIFY(wnd);
        SpamFilterRatingWnd *p = rating(wnd);
        RuleInput input;
        input.header = QStringLiteral("List-Id");
        input.content = QStringLiteral("lists.example.net");
        input.option = QStringLiteral("score");
        input.score = QStringLiteral("-2.5");
        input.description = QStringLiteral("Mailing lists");
        ruleDialogEnters(input);
        // Nothing is selected, so the rule becomes number 1. The first sample rule is at 10 and
        // need not move, which is why the insert is the sole statement.
        p->m_btnAdd->click();
        s.apply();
        QCOMPARE(s.boxes(), 0);
        // The score -2.5 is split into the number 25 and the sign flag 1. LastHitTimeStamp has no
        // value yet and is left out of the insert, and the list shows such a rule as "Unused".
        QCOMPARE(s.changes(),
                 QStringList{"insert HeaderFilter set Header='List-Id', Type='4', Content='lists.example.net', "
                             "Action='2', Enabled='1', Description='Mailing lists', Score='25', ScoreNegative='1', "
                             "Order='1'"});
        const SimResult r = s.sim->rows(QStringLiteral("HeaderFilter"));
        QCOMPARE(r.rows.size(), 5);
        QCOMPARE(itemOf(p, QStringLiteral("lists.example.net"))->text(3), QStringLiteral("Decrease score by 2.5"));
        QCOMPARE(itemOf(p, QStringLiteral("lists.example.net"))->text(5), QStringLiteral("Unused"));
    }

    void editOfTheKeyNamesTheOldKey()
    {
        SpamFilterWnd *wnd = s.open();
        QVERIFY(wnd);
        SpamFilterRatingWnd *p = rating(wnd);
        select(p, {"newsletter@example.com"});
        s.ruleDialog = [](SpamFilterRatingDlg *d) {
            QCOMPARE(d->m_cboHeader->currentText(), QStringLiteral("From"));
            QCOMPARE(d->m_cboType->currentIndex(), 2);
            QCOMPARE(d->m_edContent->text(), QStringLiteral("newsletter@example.com"));
            d->m_edContent->setText(QStringLiteral("news@example.com"));
            d->m_rbTreatAsSpam->click();
            d->m_rbtnOK->click();
        };
        p->m_btnEdit->click();
        QCOMPARE(s.ruleDialogs, 1);
        s.apply();
        QCOMPARE(s.boxes(), 0);
        // The where clause carries the old content, since that is the key the server still knows,
        // and the set part carries the new one. Unchanged columns, Order among them, are not sent.
        QCOMPARE(s.changes(),
                 QStringList{"update HeaderFilter set Content='news@example.com', Action='0' where Header='From' "
                             "and Type='2' and Content='newsletter@example.com'"});
        QCOMPARE(storedOrders().first(), QStringLiteral("10:news@example.com"));
    }

    void duplicateRuleIsRefusedInTheList()
    {
        SpamFilterWnd *wnd = s.open();
        QVERIFY(wnd);
        SpamFilterRatingWnd *p = rating(wnd);
        RuleInput input;
        // Header and content differ from the sample rule in upper and lower case alone, and the
        // type is the default 4. The comparison of keys therefore has to ignore case.
        input.header = QStringLiteral("subject");
        input.content = QStringLiteral("CHEAP PILLS");
        ruleDialogEnters(input);
        p->m_btnAdd->click();
        QCOMPARE(s.boxTexts(), QStringList{"This item is already defined."});
        QCOMPARE(p->m_list->topLevelItemCount(), 4);
        // The list and the table behind it are both checked: a refused rule left in the table
        // would be written by the next apply even though it is not listed.
        QCOMPARE(p->table()->rows().size(), std::size_t(4));
        QVERIFY(s.ctrl()->isEmpty());
    }

    void removeIsOneDelete()
    {
        SpamFilterWnd *wnd = s.open();
        QVERIFY(wnd);
        SpamFilterRatingWnd *p = rating(wnd);
        select(p, {"cheap pills"});
        p->m_btnRemove->click();
        QCOMPARE(s.boxes(), 0);
        QCOMPARE(p->m_list->topLevelItemCount(), 3);
        s.apply();
        QCOMPARE(s.changes(),
                 QStringList{"delete from HeaderFilter where Header='Subject' and Type='4' and Content='cheap pills'"});
        // The number 20 stays free; removing a rule does not renumber the ones after it.
        QCOMPARE(storedOrders(), (QStringList{"10:newsletter@example.com", "30:partners.example.org", "40:"}));
    }

    void oneApplyWritesRulesBeforeSwitches()
    {
        SpamFilterWnd *wnd = s.open();
        QVERIFY(wnd);
        SpamFilterRatingWnd *p = rating(wnd);
        // The switch is clicked first on purpose: the statements have to come out with the rules
        // ahead of the switches, whatever the order of the clicks.
        p->m_chkEnableScanning->click();
        select(p, {""});
        p->m_btnRemove->click();
        RuleInput input;
        input.content = QStringLiteral("win money");
        input.option = QStringLiteral("spam");
        ruleDialogEnters(input);
        p->m_btnAdd->click();
        s.apply();
        QCOMPARE(s.boxes(), 0);
        const QStringList changes = s.changes();
        QCOMPARE(changes.size(), 3);
        QVERIFY(changes.at(0).startsWith(QStringLiteral("delete from HeaderFilter")));
        QVERIFY(changes.at(1).startsWith(QStringLiteral("insert HeaderFilter")));
        QCOMPARE(changes.at(2), QStringLiteral("update SpamFilter set CheckRelayedMessages='1'"));
        QCOMPARE(s.stored("SpamFilter", "CheckRelayedMessages"), QStringLiteral("1"));
        QCOMPARE(s.stored("SpamFilter", "AssassinEnabled"), QStringLiteral("1"));
        // Searched by content and not by number, since this test is about the order of the
        // statements and not about where the new rule is placed.
        QCOMPARE(storedOrders().filter(QStringLiteral(":win money")).size(), 1);
        QVERIFY(!storedOrders().contains(QStringLiteral("40:")));
        QVERIFY(s.ctrl()->isEmpty());
    }

    void resetShowsTheLoadedRulesAgain()
    {
        SpamFilterWnd *wnd = s.open();
        QVERIFY(wnd);
        SpamFilterRatingWnd *p = rating(wnd);
        // Taken without the age column, because the rules are shown again later and their ages may
        // have moved on by then.
        const QStringList before = listedWithoutAge(p);
        p->m_chkEnableAssassin->click();
        select(p, {"cheap pills", "newsletter@example.com"});
        p->m_btnRemove->click();
        QVERIFY(!s.ctrl()->isEmpty());
        s.reset();
        QVERIFY(s.ctrl()->isEmpty());
        QCOMPARE(listedWithoutAge(p), before);
        QVERIFY(p->m_chkEnableAssassin->isChecked());
        // An apply after the reset proves that nothing was held back: no statement reaches the
        // server.
        s.apply();
        QCOMPARE(s.changes(), QStringList());
    }

    // ---- Errors ----

    void failedInsertKeepsWhatDidNotRun()
    {
        SpamFilterWnd *wnd = s.open();
        QVERIFY(wnd);
        SpamFilterRatingWnd *p = rating(wnd);
        select(p, {"cheap pills"});
        p->m_btnRemove->click();
        RuleInput input;
        // The content holds markup and turns up in the error text. The box must not contain the
        // raw tag, since a rich text box would format it instead of showing it.
        input.content = QStringLiteral("<b>bold</b>");
        ruleDialogEnters(input);
        p->m_btnAdd->click();
        p->m_chkEnableAssassin->click();
        // The caret ties the fault to statements that begin with the insert, so the delete sent
        // before it still succeeds.
        s.sim->failOn(QStringLiteral("^insert HeaderFilter"), 203);
        s.apply();
        QCOMPARE(s.boxes(), 1);
        const QString box = s.boxTexts().first();
        QVERIFY2(!box.contains(QStringLiteral("<b>")), qPrintable(box));
        QCOMPARE(s.changes().size(), 2); // the delete ran, the insert failed
        QVERIFY(s.changes().at(0).startsWith(QStringLiteral("delete from HeaderFilter")));
        QVERIFY(!s.ctrl()->isEmpty());
        // The switch comes after the failed insert and was not sent, so the server still has the
        // old value.
        QCOMPARE(s.stored("SpamFilter", "AssassinEnabled"), QStringLiteral("1"));

        // The fault is lifted and the statement log emptied, so the next apply is judged on its
        // own. The box counter is not reset and therefore has to stay at 1.
        s.sim->clearFaults();
        s.sim->clearStatements();
        s.apply();
        QCOMPARE(s.boxes(), 1);
        const QStringList again = s.changes();
        // The delete that succeeded is not sent again; the insert and the update that were still
        // pending are. The server ends with 4 - 1 + 1 = 4 rules.
        QCOMPARE(again.size(), 2);
        QVERIFY(again.at(0).startsWith(QStringLiteral("insert HeaderFilter")));
        QCOMPARE(again.at(1), QStringLiteral("update SpamFilter set AssassinEnabled='0'"));
        QVERIFY(s.ctrl()->isEmpty());
        QCOMPARE(s.stored("SpamFilter", "AssassinEnabled"), QStringLiteral("0"));
        QCOMPARE(storedOrders().size(), 4);
    }

    void failedRulesLoadKeepsThePageDisabled()
    {
        s.sim->failOn(QStringLiteral("from HeaderFilter"), 201);
        SpamFilterWnd *wnd = s.open(false, false);
        QVERIFY(wnd);
        QVERIFY(waitUntil([this] { return s.boxes() == 1; }));
        QTest::qWait(100);
        QCOMPARE(s.boxes(), 1);
        // The group names were read, so the window itself is usable and its other tabs can be
        // reached; the rating page alone stays disabled.
        QVERIFY(wnd->isEnabled());
        QVERIFY(!rating(wnd)->isEnabled());
        QCOMPARE(rating(wnd)->m_list->topLevelItemCount(), 0);
    }

    // ---- Removal of unused rules ----

    void removalTakesOutUnusedRules_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("unit");
        QTest::addColumn<QStringList>("kept");
        // One hour removes the rule used 47 hours ago and the rule that was never used. The one
        // used 30 minutes ago stays, and so does the one whose stamp is ahead of the clock.
        QTest::newRow("1 hours") << 1 << 0 << QStringList{"cheap pills", "partners.example.org"};
        // Two days are 48 hours, just more than the 47 hours of the newsletter rule, so it stays.
        // The rule that was never used goes whatever the period is.
        QTest::newRow("2 days") << 2 << 1 << QStringList{"newsletter@example.com", "cheap pills", "partners.example.org"};
        // A very long period, 10000 * 86400 = 864000000 seconds, must not overflow or turn around
        // and take out rules that are in use.
        QTest::newRow("10000 days") << 10000 << 1
                                    << QStringList{"newsletter@example.com", "cheap pills", "partners.example.org"};
    }
    void removalTakesOutUnusedRules()
    {
        QFETCH(int, count);
        QFETCH(int, unit);
        QFETCH(QStringList, kept);
        // The workstation's clock is far off: only the server's counts.
        s.sim->setClockOffset(-30 * 86400);
        usedAgo(QStringLiteral("newsletter@example.com"), 47 * 3600);
        usedAgo(QStringLiteral("cheap pills"), 1800);
        usedAgo(QStringLiteral("partners.example.org"), -600); // ahead of the clock
        SpamFilterWnd *wnd = s.open();
        QVERIFY(wnd);
        SpamFilterRatingWnd *p = rating(wnd);
        // Added, not applied yet: stays.
        RuleInput input;
        input.content = QStringLiteral("fresh");
        ruleDialogEnters(input);
        p->m_btnAdd->click();
        s.removeDialog = [count, unit](SpamFilterRatingRemoveDlg *d) {
            QCOMPARE(d->m_spnCount->value(), 1);
            QCOMPARE(d->m_cboTime->currentIndex(), 0);
            QCOMPARE(d->m_cboTime->currentText(), QStringLiteral("hours"));
            d->m_spnCount->setValue(count);
            d->m_cboTime->setCurrentIndex(unit);
            d->m_btnOK->click();
        };
        s.sim->clearStatements();
        // The log was emptied just before, so the two clock selects are all that the click sends.
        // The deletes wait in the list of pending changes until apply.
        p->m_btnRemoveUnused->click();
        QCOMPARE(s.removeDialogs, 1);
        // The clock once for the removal, once for the list's refill.
        QCOMPARE(s.sent(), (QStringList{clockSelect, clockSelect}));
        QStringList contents;
        for (int i = 0; i < p->m_list->topLevelItemCount(); ++i)
            contents << VListView::dynamicCast(p->m_list->topLevelItem(i))->getRow()->text("Content");
        // The new rule comes first because it was added without a selection and got number 1. It
        // has never been used either, but it is not on the server yet and so is spared.
        QCOMPARE(contents, QStringList{"fresh"} + kept);
        // Kept orders are not renumbered.
        QVERIFY(orders(p).contains(QStringLiteral("20:cheap pills")));

        // Remembered, in the per-user file.
        QCOMPARE(kont()->loadIntReg(QStringLiteral("/Other/srrd/count"), -1), count);
        QCOMPARE(kont()->loadIntReg(QStringLiteral("/Other/srrd/time"), -1), unit);
        bool found = false;
        const QString home = QDir::homePath();
        // Hidden entries are included because on Unix the settings usually lie below a directory
        // whose name starts with a dot. Finding the key in a file shows that the period was
        // written to disk and not just kept in memory.
        QDirIterator it(home, {QStringLiteral("*")}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains("srrd"))
                found = true;
        }
        QVERIFY2(found, qPrintable(home));

        // Reset goes both ways: the removed rules return and the rule that was never applied
        // disappears, which gives the four sample rules again.
        s.reset();
        QCOMPARE(p->m_list->topLevelItemCount(), 4);
        QVERIFY(!itemOf(p, QStringLiteral("fresh")));
        QVERIFY(s.ctrl()->isEmpty());
    }

    void removalAppliesAsDeletes()
    {
        // The limit is 3600 seconds: 3601 is just past it and grows older while the test runs. The
        // 3500 of the next rule leaves 100 seconds before a slow run would push it over.
        usedAgo(QStringLiteral("newsletter@example.com"), 3601);
        usedAgo(QStringLiteral("cheap pills"), 3500);
        usedAgo(QStringLiteral("partners.example.org"), 60);
        SpamFilterWnd *wnd = s.open();
        QVERIFY(wnd);
        SpamFilterRatingWnd *p = rating(wnd);
        // OK is pressed without touching the fields, so the period is the one hour that init()
        // stored.
        s.removeDialog = [](SpamFilterRatingRemoveDlg *d) { d->m_btnOK->click(); };
        p->m_btnRemoveUnused->click();
        s.apply();
        QCOMPARE(s.boxes(), 0);
        QCOMPARE(s.changes(),
                 (QStringList{"delete from HeaderFilter where Header='From' and Type='2' and Content='newsletter@example.com'",
                              "delete from HeaderFilter where Header='Sender' and Type='1' and Content=''"}));
        QCOMPARE(storedOrders(), (QStringList{"20:cheap pills", "30:partners.example.org"}));
    }

    void removalWithoutTheServersClockRemovesNothing()
    {
        SpamFilterWnd *wnd = s.open();
        QVERIFY(wnd);
        SpamFilterRatingWnd *p = rating(wnd);
        s.removeDialog = [](SpamFilterRatingRemoveDlg *d) { d->m_btnOK->click(); };
        // The fault is set after the window has loaded, so the clock was readable before. It shows
        // that the removal asks the server anew and does not rely on the value read earlier.
        s.sim->failOn(QStringLiteral("from Info"), 201);
        p->m_btnRemoveUnused->click();
        QCOMPARE(s.removeDialogs, 1);
        // One box about the clock; the list is left as it is.
        QCOMPARE(s.boxes(), 1);
        QCOMPARE(p->m_list->topLevelItemCount(), 4);
        QVERIFY(s.ctrl()->isEmpty());
    }

    void cancelledRemovalChangesNothing()
    {
        SpamFilterWnd *wnd = s.open();
        QVERIFY(wnd);
        SpamFilterRatingWnd *p = rating(wnd);
        p->m_chkEnableScanning->click();
        // A change is already waiting when the dialog is cancelled, and it has to survive
        // unaltered. An empty list of changes would not show whether the cancel had dropped
        // something.
        const QStringList pending = s.ctrl()->statements();
        s.removeDialog = [](SpamFilterRatingRemoveDlg *d) {
            d->m_spnCount->setValue(7);
            d->m_btnCancel->click();
        };
        p->m_btnRemoveUnused->click();
        QCOMPARE(p->m_list->topLevelItemCount(), 4);
        QCOMPARE(s.ctrl()->statements(), pending);
        // The 7 typed before Cancel must not be remembered; the period is stored when the dialog
        // is confirmed.
        QCOMPARE(kont()->loadIntReg(QStringLiteral("/Other/srrd/count"), 1), 1);
    }
};

// The test class is defined in this source file and not in a header, so the code that moc
// generates for it is included at the very end, after the class is complete.
VARDO_TEST_MAIN(TestSpamFilter)
} // namespace tst_spamfilter
#include "tst_spamfilter.moc"
