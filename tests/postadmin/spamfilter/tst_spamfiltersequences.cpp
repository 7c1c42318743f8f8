/*
 * Drives the Spam Filter window through long editing sessions against a simulated server and
 * compares statements, messages, stored data and page contents along the way. A test opens a tab
 * and builds a list of steps, each with an action, the statements it must send, the messages it
 * must raise and the checks to run afterwards, then hands the list to SectionSequence::run.
 * Actions and checks are closures that run later, in step order, so they read the widgets and the
 * server as they are at that moment. Dialogs opened by a step are answered through hooks on the
 * shared console object, which must be set before the button is clicked. The data-driven tests
 * share one tab numbering, and the index selects the page, its edits and its name.
 */
#include "TestMain.h"

#include "ListLookup.h"
#include "SectionSequence.h"
#include "SpamFilterActionWnd.h"
#include "SpamFilterBlacklistWnd.h"
#include "SpamFilterCallerIDWnd.h"
#include "SpamFilterConsole.h"
#include "SpamFilterSPFWnd.h"
#include "SpamFilterSpamwareWnd.h"
#include "VListView.h"
#include "VSpinBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_spamfiltersequences {

// One edit of a settings tab: the action, the statement it must send, and
// what the server holds afterwards.
struct Edit
{
    // Runs when its step is reached, not when the Edit is built, so building the edits of a tab
    // changes nothing on the page.
    SectionSequence::Action action;
    // The full text of the one statement expected from the Apply after this edit. It names a
    // single column, so an Apply that also sent a column left over from an earlier edit would not
    // match.
    QString statement;
    // Passes once the server column holds the value named in the statement. It is evaluated after
    // the Apply, against the server and not the page.
    SectionSequence::Check stored;
};

// What the sequences do on one tab: a field edited again and again (a new
// value, back to the value shown at fill time, cleared where the page
// allows it), the first of those edits with what the page shows after a
// Reset, and another field.
struct TabEdits
{
    // Applied in order by settingAppliedAgain, so each value must differ from the one before it,
    // or the page would have nothing to send. The first entry is also used alone by the Reset and
    // refusal tests, so it must differ from the value the page is filled with.
    QList<Edit> again;
    SectionSequence::Check filled; // the page as filled from the server
    // Must touch another column than the edits in again. Tests apply it after a Reset of the first
    // edit and expect its statement alone, and they also expect the filled check to hold while it
    // is in force.
    Edit other;
};

// The Spam Filter used as in a working day: several actions in one session
// on each tab, each checked for what reached the server and what the page
// shows.
class TestSpamFilterSequences : public QObject
{
    Q_OBJECT

    SpamFilterConsole s;

    // Enters text rather than a number, so a test can give the box an empty string or an
    // out-of-range value such as "20.1" and see how the page's own check reacts. The closure
    // copies the text and keeps only a pointer to the box, which must still exist when the step
    // runs.
    static SectionSequence::Action setSpin(VSpinBox *spin, const QString &text)
    {
        return SectionSequence::call(QStringLiteral("set %1 to \"%2\"").arg(spin->objectName(), text),
                                     [spin, text] { spin->setText(text); });
    }
    // Follows the convention of the checks here: an empty string means the check passed, anything
    // else is the failure message. The comparison is on the exact text, so "5" would not satisfy
    // an expected "5.0".
    static SectionSequence::Check spinShows(VSpinBox *spin, const QString &text)
    {
        return [spin, text] {
            return spin->text() == text ? QString()
                                        : QStringLiteral("%1 shows \"%2\", expected \"%3\"").arg(spin->objectName(), spin->text(), text);
        };
    }

    // The edits of a tab of the sample server.
    TabEdits edits(SpamFilterWnd *wnd, int tab, SectionSequence &seq)
    {
        // Builds the expected statement and the stored check from the same table, column and
        // value, so the two cannot drift apart. The value is the server's form, which can differ
        // from what is entered: "12.5" in a spin box is expected as '125'.
        const auto edit = [&seq](SectionSequence::Action action, const QString &table, const QString &column,
                                 const QString &value) {
            return Edit{std::move(action), QStringLiteral("update %1 set %2='%3'").arg(table, column, value),
                        seq.stored(table, column, value)};
        };
        // The case numbers are the tab positions and must match the name arrays in tabs() and
        // tabName(). Every case fetches its page from the window, so the tab must have been shown
        // first, as openOn does.
        switch (tab) {
        // The box is filled unticked, so the edits take the column from 0 to 1, back to 0 and to 1
        // again. The middle edit returns to the filled value and must still be sent, because by
        // then the server holds 1.
        case 0: {
            SpamFilterRatingWnd *p = wnd->ratingPage();
            return {{edit(seq.tick(p->m_chkEnableScanning, true), "SpamFilter", "CheckRelayedMessages", "1"),
                     edit(seq.tick(p->m_chkEnableScanning, false), "SpamFilter", "CheckRelayedMessages", "0"),
                     edit(seq.tick(p->m_chkEnableScanning, true), "SpamFilter", "CheckRelayedMessages", "1")},
                    SectionSequence::ticked(p->m_chkEnableScanning, false),
                    edit(seq.tick(p->m_chkEnableAssassin, false), "SpamFilter", "AssassinEnabled", "0")};
        }
        // The group is filled as "lan", goes to "admins", back to "lan" and then to no group,
        // which is stored as an empty value. The other edit presses a radio button and expects
        // only the action column, since the score beside it has not been changed.
        case 1: {
            SpamFilterBlacklistWnd *p = wnd->blacklistsPage();
            return {{edit(seq.choose(p->m_cboAGWhite, "admins"), "Blacklists", "WhitelistAcl", "admins"),
                     edit(seq.choose(p->m_cboAGWhite, "lan"), "Blacklists", "WhitelistAcl", "lan"),
                     edit(seq.choose(p->m_cboAGWhite, ""), "Blacklists", "WhitelistAcl", "")},
                    SectionSequence::shows(p->m_cboAGWhite, "lan"),
                    edit(seq.press(p->m_rbAddScore), "Blacklists", "BlacklistAction", "1")};
        }
        // Scores are stored in tenths without a decimal point: "12.5" becomes 125, "7" becomes 70
        // and "5.0" becomes 50. The last edit goes back to the filled score.
        case 2: {
            SpamFilterCallerIDWnd *p = wnd->callerIdPage();
            // An empty score is refused (see refusedSettingThenCorrected).
            return {{edit(setSpin(p->m_spnScore, "12.5"), "Smtp", "VerifyCallerIdScore", "125"),
                     edit(setSpin(p->m_spnScore, "7"), "Smtp", "VerifyCallerIdScore", "70"),
                     edit(setSpin(p->m_spnScore, "5.0"), "Smtp", "VerifyCallerIdScore", "50")},
                    spinShows(p->m_spnScore, "5.0"),
                    edit(seq.tick(p->m_chkTesting, true), "Smtp", "VerifyCallerIdTesting", "1")};
        }
        // Ticking m_chkAcl is expected to write 'admins' although the test picks no group. The
        // statement therefore depends on the group the page puts in place when the box is switched
        // on, and changes if that choice changes.
        case 3: {
            SpamFilterSPFWnd *p = wnd->spfPage();
            return {{edit(seq.tick(p->m_chkEnabled, false), "Smtp", "VerifySPF", "0"),
                     edit(seq.tick(p->m_chkEnabled, true), "Smtp", "VerifySPF", "1"),
                     edit(seq.tick(p->m_chkEnabled, false), "Smtp", "VerifySPF", "0")},
                    SectionSequence::ticked(p->m_chkEnabled, true),
                    edit(seq.tick(p->m_chkAcl, true), "Smtp", "VerifySPFExcludeAcl", "admins")};
        }
        // This tab has a fourth edit, because the prefix may be emptied: after "[junk]", "[bulk]"
        // and the filled "[SPAM]" comes an empty text. Unticking m_chkDenyForward has no flag
        // column of its own here; it is expected to empty the address column.
        case 4: {
            SpamFilterActionWnd *p = wnd->actionPage();
            return {{edit(seq.typed(p->m_edPrepend, "[junk]"), "SpamFilter", "SubjectPrefix", "[junk]"),
                     edit(seq.typed(p->m_edPrepend, "[bulk]"), "SpamFilter", "SubjectPrefix", "[bulk]"),
                     edit(seq.typed(p->m_edPrepend, "[SPAM]"), "SpamFilter", "SubjectPrefix", "[SPAM]"),
                     edit(seq.entered(p->m_edPrepend, ""), "SpamFilter", "SubjectPrefix", "")},
                    SectionSequence::text(p->m_edPrepend, "[SPAM]"),
                    edit(seq.tick(p->m_chkDenyForward, false), "SpamFilter", "AdminNotifyDenied", "")};
        }
        // Takes tab 5, the last index that tabs() produces. Being the default, it also gives the
        // function a return value on every path, so a seventh tab needs a case of its own or it
        // would be tested with these edits.
        default: {
            SpamFilterSpamwareWnd *p = wnd->repellentPage();
            return {{edit(seq.typed(p->m_edSeconds, "25"), "Smtp", "DelaySmtpGreetingTimeout", "25"),
                     edit(seq.typed(p->m_edSeconds, "30"), "Smtp", "DelaySmtpGreetingTimeout", "30"),
                     edit(seq.typed(p->m_edSeconds, "20"), "Smtp", "DelaySmtpGreetingTimeout", "20")},
                    SectionSequence::text(p->m_edSeconds, "20"),
                    edit(seq.tick(p->m_chkLog, true), "Smtp", "DelaySmtpLog", "1")};
        }
        }
    }

    // Supplies the rows for the data-driven tests that cover all the tabs. The loop bound of 6 has
    // to grow with the array, and the order has to stay that of the switch in edits().
    static void tabs()
    {
        QTest::addColumn<int>("tab");
        const char *names[] = {"Spam Rating", "Blacklists", "Caller ID", "SPF", "Action", "Spam Repellent"};
        for (int tab = 0; tab < 6; ++tab)
            QTest::newRow(names[tab]) << tab;
    }
    // Gives the label a sequence is created with. The index is used unchecked, so it must lie
    // between 0 and 5.
    static QString tabName(int tab)
    {
        const char *names[] = {"Spam Rating", "Blacklists", "Caller ID", "SPF", "Action", "Spam Repellent"};
        return QStringLiteral("Spam Filter, ") + QLatin1String(names[tab]);
    }

    // The section with the tab shown and loaded.
    SpamFilterWnd *openOn(int tab)
    {
        // Failure is reported as a null pointer, which callers test with QVERIFY before they touch
        // a page. The tab is shown here because the edits work on the widgets of a filled page.
        SpamFilterWnd *wnd = s.open();
        if (!wnd || !SpamFilterConsole::show(wnd, tab))
            return nullptr;
        // Drops whatever opening the window and showing the tab sent, so the first step of a
        // sequence is compared with its own statements alone. A test that shows a second tab
        // afterwards has to clear again.
        s.sim->clearStatements();
        return wnd;
    }

    // ---- The lists ----

    // The list row whose table row holds `text` in `column`, or null.
    static QTreeWidgetItem *rowItem(VListView *list, const char *column, const QString &text)
    {
        // Compares the text of the table row behind the item, not the text painted in the list,
        // and does so exactly, including case. The first match wins, so callers pass a value that
        // identifies one row.
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (VListView::dynamicCast(list->topLevelItem(i))->getRow()->text(column) == text)
                return list->topLevelItem(i);
        return nullptr;
    }
    // One check for both presence and absence: with expected true a missing row fails, with false
    // a remaining one does. The list is searched again at each evaluation, so rows rebuilt by an
    // Apply or a Reset do not leave a stale item pointer behind.
    static SectionSequence::Check listedRow(VListView *list, const char *column, const QString &text, bool expected)
    {
        return [list, column, text, expected] {
            return (rowItem(list, column, text) != nullptr) == expected
                       ? QString()
                       : QStringLiteral("the list %1 %2").arg(expected ? "has no" : "still has", text);
        };
    }
    static SectionSequence::Check listedDescription(VListView *list, const char *column, const QString &text,
                                                    const QString &description)
    {
        return [list, column, text, description] {
            QTreeWidgetItem *item = rowItem(list, column, text);
            const QString value = item ? VListView::dynamicCast(item)->getRow()->text("Description") : QStringLiteral("<none>");
            return value == description ? QString()
                                        : QStringLiteral("the list shows \"%1\" for %2, expected \"%3\"")
                                              .arg(value, text, description);
        };
    }
    static void selectRow(VListView *list, const char *column, const QString &text)
    {
        QTreeWidgetItem *item = rowItem(list, column, text);
        QVERIFY2(item, qPrintable(text));
        // The old selection goes first, so that the buttons clicked next act on this row alone.
        list->clearSelection();
        item->setSelected(true);
        // The current item is moved with NoUpdate because a plain setCurrentItem could alter the
        // selection just made. Selected row and current row therefore end up the same.
        list->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    }
    // One column of the stored row whose `keyColumn` reads `key`.
    SectionSequence::Check storedRow(const QString &table, const QString &keyColumn, const QString &key,
                                     const QString &column, const QString &expected) const
    {
        // Queries the server at the time the check runs and finds both columns by name, so the
        // column order of the result does not matter. The rows are read to the end without
        // stopping, so if several rows had the same key the last one would decide.
        return [this, table, keyColumn, key, column, expected] {
            const SimResult r = s.sim->rows(table);
            int k = -1, c = -1;
            for (int i = 0; i < r.columns.size(); ++i) {
                if (r.columns.at(i).name == keyColumn)
                    k = i;
                if (r.columns.at(i).name == column)
                    c = i;
            }
            QString value = QStringLiteral("<none>");
            for (const QVariantList &row : r.rows)
                if (row.value(k).toString() == key)
                    value = row.value(c).toString();
            return value == expected ? QString()
                                     : QStringLiteral("the server holds %1.%2 \"%3\" for %4, expected \"%5\"")
                                           .arg(table, column, value, key, expected);
        };
    }

private slots:
    // The console is started once for the whole class and shared by all the tests. If it does not
    // start, Qt Test skips the test functions, as they would have no server to talk to.
    void initTestCase() { QVERIFY(s.start()); }
    void cleanupTestCase() { s.sim.reset(); }
    // Qt Test calls this before each test function and again for each data row. The tests rely on
    // starting from the sample data: settingAppliedAgain leaves CheckRelayedMessages at 1, while
    // resetThenAnotherField expects the same box to be filled unticked.
    void init() { s.init(); }
    void cleanup() { s.cleanup(); }

    // A field applied, edited again (a new value, back to the value shown
    // when the page was filled, cleared where the page allows it), each
    // Applied: each statement carries that Apply's value alone.
    void settingAppliedAgain_data() { tabs(); }
    void settingAppliedAgain()
    {
        QFETCH(int, tab);
        SpamFilterWnd *wnd = openOn(tab);
        QVERIFY(wnd);
        SectionSequence seq(s, tabName(tab), QStringLiteral("a field applied again"));
        const TabEdits e = edits(wnd, tab, seq);
        QList<SectionSequence::Step> steps;
        // Each edit becomes two steps: the change, which sends nothing but marks the window as
        // pending, and the Apply, which sends exactly one statement and clears the mark. For the
        // Caller ID score the server goes 50, 125, 70, 50; the last step is pending although 5.0
        // was the filled value, because the comparison has to be with what was last applied.
        for (const Edit &edit : e.again) {
            steps << SectionSequence::Step{edit.action, {}, {}, {SectionSequence::pending(true)}};
            steps << SectionSequence::Step{seq.apply(), {edit.statement}, {}, {edit.stored, SectionSequence::pending(false)}};
        }
        // One more Apply with nothing changed must send nothing. It would fail if the last edit
        // were still registered after it had been sent.
        steps << SectionSequence::Step{seq.apply(), {}};
        seq.run(steps);
    }

    // Edit, Reset, Apply: nothing is sent and the page shows what the server
    // holds; then another field alone.
    void resetThenAnotherField_data() { tabs(); }
    // The order matters: the first Apply shows that Reset dropped the edit, the second that it
    // does not come back with another field. The Reset after that has nothing to undo and must not
    // bring back an old value. At the end the dropped edit is made again and must be sent, with
    // the other field's value still stored.
    void resetThenAnotherField()
    {
        QFETCH(int, tab);
        SpamFilterWnd *wnd = openOn(tab);
        QVERIFY(wnd);
        SectionSequence seq(s, tabName(tab), QStringLiteral("Reset, then another field"));
        const TabEdits e = edits(wnd, tab, seq);
        const Edit &first = e.again.first();
        seq.run({
            {first.action, {}, {}, {SectionSequence::pending(true)}},
            {seq.reset(), {}, {}, {e.filled, SectionSequence::pending(false)}},
            {seq.apply(), {}, {}, {}},
            {e.other.action, {}},
            {seq.apply(), {e.other.statement}, {}, {e.other.stored, e.filled, SectionSequence::pending(false)}},
            {seq.reset(), {}, {}, {e.filled}},
            {first.action, {}},
            {seq.apply(), {first.statement}, {}, {first.stored, e.other.stored}},
        });
    }

    // An Apply the server refuses on this tab, with an edit on another tab
    // pending too; then Reset (and a refresh) and Apply: each page shows
    // what the server holds and nothing that ran is sent again.
    void refusedPartWayThenReset_data() { tabs(); }
    void refusedPartWayThenReset()
    {
        QFETCH(int, tab);
        // The second tab is Action, or Spam Rating when Action itself is under test. The rows thus
        // cover both orders: for tabs 0 to 3 the other tab comes later, for tabs 4 and 5 it comes
        // earlier.
        const int otherTab = tab == 4 ? 0 : 4;
        SpamFilterWnd *wnd = openOn(tab);
        QVERIFY(wnd);
        QVERIFY(SpamFilterConsole::show(wnd, otherTab));
        // openOn cleared the statements before the second tab was shown, so they are cleared once
        // more to leave out what loading that tab sent.
        s.sim->clearStatements();
        SectionSequence seq(s, tabName(tab), QStringLiteral("refused part-way, Reset, Apply"));
        const TabEdits e = edits(wnd, tab, seq);
        const TabEdits o = edits(wnd, otherTab, seq);
        const Edit &refused = e.again.first();
        // Reached by the first Apply only when its tab comes before the refused one. For tab 5 the
        // Action statement runs and then the refused one is tried; for tab 2 the refused statement
        // comes first and this edit is never sent.
        const Edit &ran = o.other;
        // The tabs apply in tab order and stop at the first refusal.
        const QStringList reached = otherTab < tab ? QStringList{ran.statement, refused.statement} : QStringList{refused.statement};
        // Gives the check for the other tab's edit. If it ran, its value must be on the server and
        // stay there after Reset, as there is no rollback across tabs. If it did not run, the
        // check is a placeholder that passes with no comparison.
        const auto held = [&](bool otherRan) {
            return QList<SectionSequence::Check>{otherRan ? ran.stored : SectionSequence::Check([] { return QString(); })};
        };
        // The statement is escaped and anchored so that the refusal hits this text alone;
        // unescaped, the brackets in '[junk]' would be read as a character class. Reset has to
        // drop the refused edit and, on tabs 0 to 3, the other edit that was never reached, since
        // the next Apply must send nothing. Making the refused change again shows that it is
        // accepted once the single refusal is used up.
        seq.run({
            {refused.action, {}},
            {ran.action, {}},
            {seq.refuseNext(QLatin1Char('^') + QRegularExpression::escape(refused.statement) + QLatin1Char('$'), 203), {}},
            {seq.apply(), reached, {"Error: database table duplicate key"}, held(otherTab < tab)},
            {seq.reset(), {}, {}, {e.filled, SectionSequence::pending(false)}},
            {SectionSequence::refresh(wnd->m_tab->page(tab)), {}, {}, {e.filled, SectionSequence::pending(false)}},
            {seq.apply(), {}, {}, held(otherTab < tab)},
            // The refused change made again.
            {refused.action, {}},
            {seq.apply(), {refused.statement}, {}, {refused.stored}},
        });
    }

    // A score that may be negative applied, changed in sign and value,
    // back, each Applied: the value and its sign flag of that Apply alone.
    void signedScoreAppliedAgain()
    {
        SpamFilterWnd *wnd = openOn(1);
        QVERIFY(wnd);
        SpamFilterBlacklistWnd *p = wnd->blacklistsPage();
        SectionSequence seq(s, tabName(1), QStringLiteral("signed score applied again"));
        // Bundles an Apply with checks on both columns, because a signed score is stored as a size
        // and a sign flag: -2.5 is '25' with flag '1'. Checking both each time catches a flag left
        // over from an earlier value.
        const auto applied = [&](const QStringList &statements, const QString &score, const QString &negative) {
            return SectionSequence::Step{seq.apply(), statements, {},
                                         {seq.stored("Blacklists", "BlacklistScore", score),
                                          seq.stored("Blacklists", "BlacklistScoreNegative", negative), SectionSequence::pending(false)}};
        };
        // Only columns that changed may appear. From -2.5 to 3.0 both the score and the flag
        // change, from 3.0 to -3.0 the score stays '30' and the flag alone is sent. Pressing
        // m_rbBlock then puts the score and its flag back to 0 together with the action, though
        // the test does not touch the spin box.
        seq.run({
            {seq.press(p->m_rbAddScore), {}},
            {setSpin(p->m_spnScore, QStringLiteral("-2.5")), {}},
            applied({"update Blacklists set BlacklistAction='1', BlacklistScore='25', BlacklistScoreNegative='1'"}, "25", "1"),
            {setSpin(p->m_spnScore, QStringLiteral("3.0")), {}},
            applied({"update Blacklists set BlacklistScore='30', BlacklistScoreNegative='0'"}, "30", "0"),
            {setSpin(p->m_spnScore, QStringLiteral("-3.0")), {}},
            applied({"update Blacklists set BlacklistScoreNegative='1'"}, "30", "1"),
            {seq.press(p->m_rbBlock), {}},
            applied({"update Blacklists set BlacklistAction='0', BlacklistScore='0', BlacklistScoreNegative='0'"}, "0", "0"),
            {seq.apply(), {}},
        });
    }

    // A group chosen, Apply; the group editor adds a group (twice): the
    // loaded pages keep their choices and register nothing; the new group
    // chosen, Apply.
    void groupsEditedBetweenApplies()
    {
        SpamFilterWnd *wnd = openOn(5);
        QVERIFY(wnd);
        // The Caller ID page is loaded too, because it has a group box of its own. The test can
        // then see that editing groups from one page leaves the choice on another loaded page
        // alone.
        QVERIFY(SpamFilterConsole::show(wnd, 2));
        s.sim->clearStatements();
        SpamFilterSpamwareWnd *p = wnd->repellentPage();
        SpamFilterCallerIDWnd *c = wnd->callerIdPage();
        SectionSequence seq(s, QStringLiteral("Spam Filter, Spam Repellent"), QStringLiteral("groups edited between Applies"));
        // The group and the count are captured by value because the closure runs long after this
        // call has returned, when its parameters are gone. The page pointer may be captured by
        // reference, as it belongs to the test function and outlives seq.run.
        const auto editor = [&](const QString &group, int entries) {
            return SectionSequence::call(QStringLiteral("the group editor adds %1").arg(group), [&, group, entries] {
                s.groupEditor = s.groupEditorCreates(group, entries);
                // Comparing with the count taken just before the click proves that this click
                // opened the editor exactly once, whatever earlier steps did.
                const int before = s.groupEditors;
                p->m_btnExcludeAcl->click();
                QCOMPARE(s.groupEditors, before + 1);
            });
        };
        // Counts the entries instead of just looking for one, so a group box that is refilled by
        // appending to its old contents fails with a count of 2. That is why "guests" is checked
        // again after "visitors" has been added.
        const auto offered = [p](const QString &group, int times) -> SectionSequence::Check {
            return [p, group, times] {
                int count = 0;
                for (const QString &text : ListLookup::texts(p->m_cboExcludeAcl))
                    count += text == group;
                return count == times ? QString() : QStringLiteral("%1 is offered %2 times").arg(group).arg(count);
            };
        };
        const QString update = QStringLiteral("update Smtp set DelaySmtpGreetingExcludeAcl='%1'");
        // Refilling the boxes after the editor closes must not look like a user's choice: the
        // pages keep "partners" and "lan", nothing is pending and the next Apply is empty. A new
        // group counts as an edit only once it is chosen. The final check confirms that the Caller
        // ID column on the server still reads "lan".
        seq.run({
            {seq.choose(p->m_cboExcludeAcl, "partners"), {}},
            {seq.apply(), {update.arg("partners")}, {}, {seq.stored("Smtp", "DelaySmtpGreetingExcludeAcl", "partners")}},
            {editor("guests", 1), {}, {},
             {offered("guests", 1), SectionSequence::shows(p->m_cboExcludeAcl, "partners"), SectionSequence::shows(c->m_cboAcl, "lan"),
              SectionSequence::pending(false)}},
            {seq.apply(), {}},
            {seq.choose(p->m_cboExcludeAcl, "guests"), {}},
            {seq.apply(), {update.arg("guests")}, {}, {seq.stored("Smtp", "DelaySmtpGreetingExcludeAcl", "guests")}},
            {editor("visitors", 3), {}, {},
             {offered("guests", 1), offered("visitors", 1), SectionSequence::shows(p->m_cboExcludeAcl, "guests"),
              SectionSequence::pending(false)}},
            {seq.apply(), {}, {}, {seq.stored("Smtp", "DelaySmtpGreetingExcludeAcl", "guests"),
                                   seq.stored("Smtp", "VerifyCallerIdExcludeAcl", "lan")}},
        });
    }

    // Unused rules removed, Apply; removed again with the period the dialog
    // remembers, Apply; a rule added, Apply, and removed as unused, Apply;
    // a removal then Reset brings the rules back and sends nothing.
    void unusedRulesRemovedAgain()
    {
        SpamFilterWnd *wnd = openOn(0);
        QVERIFY(wnd);
        SpamFilterRatingWnd *p = wnd->ratingPage();
        SectionSequence seq(s, tabName(0), QStringLiteral("unused rules removed again"));
        // The first argument is the period to enter, or 0 to accept what the dialog offers; the
        // second is the count the dialog must show when it opens. Passing both lets a step state
        // what was remembered and what replaces it.
        const auto removeUnused = [&](int days, const QString &shown) {
            return SectionSequence::call(QStringLiteral("remove the rules unused for %1 days").arg(days), [&, days, shown] {
                // The hook must be set before the button is clicked, since the dialog is answered
                // from within that click. It copies its arguments, as it is kept in the console
                // beyond this closure.
                s.removeDialog = [days, shown](SpamFilterRatingRemoveDlg *d) {
                    QCOMPARE(d->m_spnCount->text(), shown);
                    if (days) {
                        d->m_spnCount->setValue(days);
                        d->m_cboTime->setCurrentIndex(1);
                    }
                    d->m_btnOK->click();
                };
                const int before = s.removeDialogs;
                p->m_btnRemoveUnused->click();
                QCOMPARE(s.removeDialogs, before + 1);
            });
        };
        // Adds a rule that has not been used, for a later removal step to find. The list selection
        // is cleared first, so the Add click starts with no row selected.
        const auto addWatches = SectionSequence::call("add cheap watches", [this, p] {
            p->m_list->clearSelection();
            s.ruleDialog = [](SpamFilterRatingDlg *d) {
                d->m_cboHeader->setEditText(QStringLiteral("Subject"));
                d->m_cboType->setCurrentIndex(4);
                // Setting the index from code does not make a combo box emit activated, which Qt
                // reserves for a user's choice. It is emitted by hand so that a page listening to
                // that signal reacts as it would to a click.
                emit d->m_cboType->activated(4);
                d->m_edContent->setText(QStringLiteral("cheap watches"));
                d->m_rbtnOK->click();
            };
            p->m_btnAdd->click();
        });
        const QString senderDelete = QStringLiteral("delete from HeaderFilter where Header='Sender' and Type='1' and Content=''");
        // The dialog first shows 1 and is given 10000, which removes the Sender rule and leaves 3
        // rows. Run again with the remembered 10000 it finds nothing, and this must not count as a
        // change. The new rule raises the count to 4 and is taken out under the same period, so a
        // rule never used qualifies however long the period. The last removal uses 1 and is
        // dropped by Reset, so the server stays at 3 rows throughout.
        seq.run({
            {removeUnused(10000, "1"), {}, {}, {listedRow(p->m_list, "Header", "Sender", false), SectionSequence::pending(true)}},
            {seq.apply(), {senderDelete}, {}, {seq.rowCount("HeaderFilter", 3), SectionSequence::pending(false)}},
            {removeUnused(0, "10000"), {}, {}, {SectionSequence::pending(false)}},
            {seq.apply(), {}, {}, {seq.rowCount("HeaderFilter", 3)}},
            {addWatches, {}},
            {seq.apply(),
             {"insert HeaderFilter set Header='Subject', Type='4', Content='cheap watches', Action='1', Enabled='1', "
              "Score='0', ScoreNegative='0', Order='1'"},
             {}, {seq.rowCount("HeaderFilter", 4)}},
            {removeUnused(0, "10000"), {}, {}, {listedRow(p->m_list, "Content", "cheap watches", false)}},
            {seq.apply(), {"delete from HeaderFilter where Header='Subject' and Type='4' and Content='cheap watches'"}, {},
             {seq.rowCount("HeaderFilter", 3), SectionSequence::pending(false)}},
            {removeUnused(1, "10000"), {}, {}, {seq.rowCount("HeaderFilter", 3)}},
            {seq.reset(), {}, {}, {listedRow(p->m_list, "Content", "cheap pills", true), SectionSequence::pending(false)}},
            {seq.apply(), {}, {}, {seq.rowCount("HeaderFilter", 3)}},
        });
    }

    // An address typed and its box switched off, Reset: switched on again,
    // the box brings back the server's address, not the one typed before.
    void rememberedAddressAfterReset()
    {
        SpamFilterWnd *wnd = openOn(4);
        QVERIFY(wnd);
        SpamFilterActionWnd *p = wnd->actionPage();
        SectionSequence seq(s, tabName(4), QStringLiteral("remembered address after Reset"));
        seq.run({
            {seq.typed(p->m_edDenyForward, QStringLiteral("typed@example.com")), {}},
            {seq.tick(p->m_chkDenyForward, false), {}},
            {seq.reset(), {}, {},
             {SectionSequence::text(p->m_edDenyForward, "postmaster@example.com"), SectionSequence::pending(false)}},
            {seq.tick(p->m_chkDenyForward, false), {}},
            {seq.tick(p->m_chkDenyForward, true), {}, {},
             {SectionSequence::text(p->m_edDenyForward, "postmaster@example.com"), SectionSequence::pending(false)}},
            {seq.apply(), {}},
        });
    }

    // The settings pages have no dialog of their own: their check before
    // Apply refuses a bad value; corrected, Apply sends it with the rest of
    // what was entered kept.
    void refusedSettingThenCorrected()
    {
        SpamFilterWnd *wnd = openOn(2);
        QVERIFY(wnd);
        SpamFilterCallerIDWnd *p = wnd->callerIdPage();
        SectionSequence seq(s, tabName(2), QStringLiteral("refused score, corrected"));
        // An empty score and 20.1 are both refused before anything is sent, so the ticked box
        // stays pending and the server still holds 0 for it. After the correction to 2.5 both
        // columns go in one statement. The score comes first there although the box was ticked
        // earlier, so the statement does not follow the order of the edits.
        seq.run({
            {seq.tick(p->m_chkTesting, true), {}},
            {setSpin(p->m_spnScore, QString()), {}},
            {seq.apply(), {}, {"Set correct spam score value before applying changes, please."},
             {SectionSequence::ticked(p->m_chkTesting, true), SectionSequence::pending(true),
              seq.stored("Smtp", "VerifyCallerIdTesting", "0")}},
            {setSpin(p->m_spnScore, QStringLiteral("20.1")), {}},
            {seq.apply(), {}, {"Set correct spam score value before applying changes, please."},
             {SectionSequence::ticked(p->m_chkTesting, true), spinShows(p->m_spnScore, "20.1")}},
            {setSpin(p->m_spnScore, QStringLiteral("2.5")), {}},
            {seq.apply(), {"update Smtp set VerifyCallerIdScore='25', VerifyCallerIdTesting='1'"}, {},
             {seq.stored("Smtp", "VerifyCallerIdScore", "25"), seq.stored("Smtp", "VerifyCallerIdTesting", "1"),
              SectionSequence::pending(false)}},
            {seq.apply(), {}},
        });
    }

    // The Action tab refuses its threshold while the Spam Rating tab has an
    // edit pending: nothing is sent and the Action tab comes to the front;
    // corrected, one Apply sends both.
    void refusedThresholdWithAnotherTabPending()
    {
        SpamFilterWnd *wnd = openOn(4);
        QVERIFY(wnd);
        // Spam Rating is shown last and is therefore the current tab when Apply is pressed.
        // Without this, the check that the Action tab comes to the front would pass with no switch
        // taking place.
        QVERIFY(SpamFilterConsole::show(wnd, 0));
        s.sim->clearStatements();
        SpamFilterActionWnd *a = wnd->actionPage();
        SpamFilterRatingWnd *r = wnd->ratingPage();
        SectionSequence seq(s, tabName(4), QStringLiteral("refused threshold, another tab pending"));
        const auto current = [wnd](int tab) -> SectionSequence::Check {
            return [wnd, tab] {
                return wnd->m_tab->currentIndex() == tab ? QString()
                                                         : QStringLiteral("tab %1 is current, expected %2").arg(wnd->m_tab->currentIndex()).arg(tab);
            };
        };
        // The edit on Spam Rating is valid and its tab is first in order, yet it must not be sent
        // while the threshold of 10 is refused. All pages are thus checked before the first one
        // sends, unlike a refusal by the server, which can leave earlier tabs applied. With 6.5,
        // stored as '65', each tab sends its own statement, even though both update the same
        // table.
        seq.run({
            {seq.tick(r->m_chkEnableScanning, true), {}},
            {setSpin(a->m_spnScore, QStringLiteral("10")), {}},
            {seq.apply(), {}, {"Set correct threshold score value before applying changes, please."},
             {current(4), SectionSequence::ticked(r->m_chkEnableScanning, true), spinShows(a->m_spnScore, "10"),
              SectionSequence::pending(true), seq.stored("SpamFilter", "CheckRelayedMessages", "0")}},
            {setSpin(a->m_spnScore, QStringLiteral("6.5")), {}},
            {seq.apply(), {"update SpamFilter set CheckRelayedMessages='1'", "update SpamFilter set ScoreThreshold='65'"}, {},
             {seq.stored("SpamFilter", "CheckRelayedMessages", "1"), seq.stored("SpamFilter", "ScoreThreshold", "65"),
              SectionSequence::pending(false)}},
            {seq.apply(), {}},
        });
    }

    // The custom rule dialog refuses OK (no content, then a rule already
    // defined); each correction keeps what was entered; then OK and Apply.
    void refusedRuleThenCorrected()
    {
        SpamFilterWnd *wnd = openOn(0);
        QVERIFY(wnd);
        SpamFilterRatingWnd *p = wnd->ratingPage();
        SectionSequence seq(s, tabName(0), QStringLiteral("refused rule dialog, corrected"));
        // Set from inside the dialog hook and tested after the click. It stays false when the
        // dialog never opens as well as when one of the steps fails.
        bool ran = false;
        s.ruleDialog = [&](SpamFilterRatingDlg *d) {
            // What must hold after each refused OK: the dialog is still open, every entry is as it
            // was typed, and the window has no pending change, since a rule counts only once the
            // dialog accepts it.
            const auto kept = [&](const QString &content) {
                return QList<SectionSequence::Check>{SectionSequence::visible(d, true), SectionSequence::text(d->m_edDesc, "pills"),
                                                     SectionSequence::shows(d->m_cboHeader, "Subject"),
                                                     SectionSequence::text(d->m_edContent, content),
                                                     SectionSequence::ticked(d->m_rbTreatAsSpam, true),
                                                     SectionSequence::pending(false)};
            };
            // The steps run while the dialog is open, nested in the click on Add. "CHEAP PILLS" is
            // refused although the stored rule reads "cheap pills", so the comparison for
            // duplicates ignores case. The content is the only thing changed afterwards;
            // description, header, type and action go into the insert as first entered.
            ran = seq.run({
                {seq.typed(d->m_edDesc, QStringLiteral("pills")), {}},
                {SectionSequence::call("header Subject", [d] { d->m_cboHeader->setEditText(QStringLiteral("Subject")); }), {}},
                {seq.choose(d->m_cboType, d->m_cboType->itemText(4)), {}},
                {seq.press(d->m_rbTreatAsSpam), {}},
                {seq.press(d->m_rbtnOK), {}, {"Content field cannot be empty."}, kept(QString())},
                {seq.typed(d->m_edContent, QStringLiteral("CHEAP PILLS")), {}},
                {seq.press(d->m_rbtnOK), {}, {"This item is already defined."}, kept(QStringLiteral("CHEAP PILLS"))},
                {seq.typed(d->m_edContent, QStringLiteral("cheap watches")), {}},
                {seq.press(d->m_rbtnOK), {}, {}, {SectionSequence::visible(d, false)}},
            });
            // If a step fails, the sequence can end with the dialog still open. Cancelling closes
            // it without adding a rule, so control returns to the click that opened it.
            if (d->isVisible())
                d->m_rbtnCancel->click();
        };
        p->m_list->clearSelection();
        p->m_btnAdd->click();
        QVERIFY(ran);
        // Compares with a plain 1, so the counter has to start from zero for each test, although
        // unusedRulesRemovedAgain opens the same dialog in the same run.
        QCOMPARE(s.ruleDialogs, 1);
        // Runs the same sequence object on after the dialog has closed. The rule is now pending on
        // the page, and the first Apply sends it once with the entered description; the second
        // must be empty.
        seq.run({
            {seq.apply(),
             {"insert HeaderFilter set Header='Subject', Type='4', Content='cheap watches', Action='0', Enabled='1', "
              "Description='pills', Score='0', ScoreNegative='0', Order='1'"},
             {},
             {storedRow("HeaderFilter", "Content", "cheap watches", "Description", "pills"),
              listedRow(p->m_list, "Content", "cheap watches", true), SectionSequence::pending(false)}},
            {seq.apply(), {}},
        });
    }

    // The DNS blacklist dialog refuses OK (no suffix, a score out of range,
    // a suffix already listed); each correction keeps what was entered.
    void refusedBlacklistThenCorrected()
    {
        SpamFilterWnd *wnd = openOn(1);
        QVERIFY(wnd);
        SpamFilterBlacklistWnd *p = wnd->blacklistsPage();
        SectionSequence seq(s, tabName(1), QStringLiteral("refused blacklist dialog, corrected"));
        bool ran = false;
        s.blacklistDialog = [&](SpamFilterBlacklistDlg *d) {
            // Takes the suffix and the score as parameters because those two change between
            // attempts. The description, the radio button and the check box are entered once and
            // must survive all three refusals.
            const auto kept = [&](const QString &domain, const QString &score) {
                return QList<SectionSequence::Check>{SectionSequence::visible(d, true), SectionSequence::text(d->m_edDomain, domain),
                                                     SectionSequence::text(d->m_edDescription, "third list"),
                                                     SectionSequence::ticked(d->m_rbAddScore, true), spinShows(d->m_spnScore, score),
                                                     SectionSequence::ticked(d->m_chkAskDirectly, true),
                                                     SectionSequence::pending(false)};
            };
            // The second attempt has two faults, a score of 20.1 and a suffix that is already
            // listed, and the message about the score is expected. The duplicate is reported only
            // once the score is corrected to 4.5, which fixes the order of the checks. The listed
            // suffix is in lower case, so this comparison ignores case as well.
            ran = seq.run({
                {seq.typed(d->m_edDescription, QStringLiteral("third list")), {}},
                {seq.press(d->m_rbAddScore), {}},
                {setSpin(d->m_spnScore, QStringLiteral("3.5")), {}},
                {seq.tick(d->m_chkAskDirectly, true), {}},
                {seq.press(d->m_btnOK), {}, {"DNS suffix field cannot be empty."}, kept(QString(), "3.5")},
                {seq.typed(d->m_edDomain, QStringLiteral("BL.EXAMPLE.NET")), {}},
                {setSpin(d->m_spnScore, QStringLiteral("20.1")), {}},
                {seq.press(d->m_btnOK), {}, {"Set correct spam score value, please."}, kept("BL.EXAMPLE.NET", "20.1")},
                {setSpin(d->m_spnScore, QStringLiteral("4.5")), {}},
                {seq.press(d->m_btnOK), {}, {"This item is already defined."}, kept("BL.EXAMPLE.NET", "4.5")},
                {seq.typed(d->m_edDomain, QStringLiteral("rbl.example.com")), {}},
                {seq.press(d->m_btnOK), {}, {}, {SectionSequence::visible(d, false)}},
            });
            if (d->isVisible())
                d->m_btnCancel->click();
        };
        p->m_btnAdd->click();
        QVERIFY(ran);
        QCOMPARE(s.blacklistDialogs, 1);
        // The score 4.5 reaches the server as '45' with the sign flag '0', next to the values
        // entered before the first refusal.
        seq.run({
            {seq.apply(),
             {"insert DnsBlacklists set Domain='rbl.example.com', Description='third list', Action='1', Score='45', "
              "ScoreNegative='0', AskDirectly='1'"},
             {},
             {storedRow("DnsBlacklists", "Domain", "rbl.example.com", "Score", "45"),
              listedRow(p->m_list, "Domain", "rbl.example.com", true), SectionSequence::pending(false)}},
            {seq.apply(), {}},
        });
    }

    // Only the Spam Rating and Blacklists tabs hold lists; the other four
    // edit one row of settings and have no rows to add or remove.
    // The two lists: a row added, Apply; that row and another edited, Apply;
    // the row removed, Apply; a row with the same key added again, Apply.
    void listRowsAddedEditedRemovedAgain_data()
    {
        QTest::addColumn<int>("tab");
        QTest::newRow("custom rules") << 0;
        QTest::newRow("DNS blacklists") << 1;
    }
    void listRowsAddedEditedRemovedAgain()
    {
        QFETCH(int, tab);
        SpamFilterWnd *wnd = openOn(tab);
        QVERIFY(wnd);
        const bool rules = tab == 0;
        VListView *list = rules ? wnd->ratingPage()->m_list : wnd->blacklistsPage()->m_list;
        // The buttons of the two pages are cast to their common base, so that both branches of the
        // conditional have one type and the steps below can click them without knowing the page.
        QAbstractButton *add = rules ? static_cast<QAbstractButton *>(wnd->ratingPage()->m_btnAdd)
                                     : static_cast<QAbstractButton *>(wnd->blacklistsPage()->m_btnAdd);
        QAbstractButton *edit = rules ? static_cast<QAbstractButton *>(wnd->ratingPage()->m_btnEdit)
                                      : static_cast<QAbstractButton *>(wnd->blacklistsPage()->m_btnEdit);
        QAbstractButton *remove = rules ? static_cast<QAbstractButton *>(wnd->ratingPage()->m_btnRemove)
                                        : static_cast<QAbstractButton *>(wnd->blacklistsPage()->m_btnRemove);
        const char *keyColumn = rules ? "Content" : "Domain";
        const QString table = rules ? QStringLiteral("HeaderFilter") : QStringLiteral("DnsBlacklists");
        const QString added = rules ? QStringLiteral("cheap watches") : QStringLiteral("rbl.example.com");
        const QString other = rules ? QStringLiteral("cheap pills") : QStringLiteral("bl.example.net");
        // The condition that picks out a row on the server. A custom rule needs header, type and
        // content together, a DNS blacklist just its domain. These texts must agree with the
        // values addRow enters, or the expected updates and deletes would name another row.
        const QString addedKey = rules ? QStringLiteral("where Header='Subject' and Type='4' and Content='cheap watches'")
                                       : QStringLiteral("where Domain='rbl.example.com'");
        const QString otherKey = rules ? QStringLiteral("where Header='Subject' and Type='4' and Content='cheap pills'")
                                       : QStringLiteral("where Domain='bl.example.net'");
        // The columns besides the key and the description are the values a dialog gives when they
        // are left alone, such as Action '1' for a rule and '0' for a blacklist. A changed dialog
        // default shows up here.
        const auto insert = [rules](const QString &description) {
            return rules ? QStringLiteral("insert HeaderFilter set Header='Subject', Type='4', Content='cheap watches', "
                                          "Action='1', Enabled='1', Description='%1', Score='0', ScoreNegative='0', "
                                          "Order='1'")
                               .arg(description)
                         : QStringLiteral("insert DnsBlacklists set Domain='rbl.example.com', Description='%1', Action='0', "
                                          "Score='0', ScoreNegative='0', AskDirectly='0'")
                               .arg(description);
        };
        const auto describe = [&](const QString &key, const QString &description) {
            // Captures by value because key and description are parameters that no longer exist
            // when the step runs. The hook is set anew in each run, so that two edits in a row,
            // "renamed" and "other", each enter their own text.
            return SectionSequence::call(QStringLiteral("describe %1 as \"%2\"").arg(key, description), [=, this] {
                selectRow(list, keyColumn, key);
                if (rules)
                    s.ruleDialog = [description](SpamFilterRatingDlg *d) {
                        d->m_edDesc->setText(description);
                        d->m_rbtnOK->click();
                    };
                else
                    s.blacklistDialog = [description](SpamFilterBlacklistDlg *d) {
                        d->m_edDescription->setText(description);
                        d->m_btnOK->click();
                    };
                edit->click();
            });
        };
        // Enters the same key every time and varies only the description. The second use in the
        // sequence therefore tests a row whose key was deleted a moment before.
        const auto addRow = [&](const QString &description) {
            return SectionSequence::call(QStringLiteral("add %1").arg(added), [=, this] {
                list->clearSelection();
                if (rules)
                    s.ruleDialog = [description](SpamFilterRatingDlg *d) {
                        d->m_edDesc->setText(description);
                        d->m_cboHeader->setEditText(QStringLiteral("Subject"));
                        d->m_cboType->setCurrentIndex(4);
                        emit d->m_cboType->activated(4);
                        d->m_edContent->setText(QStringLiteral("cheap watches"));
                        d->m_rbtnOK->click();
                    };
                else
                    s.blacklistDialog = [description](SpamFilterBlacklistDlg *d) {
                        d->m_edDomain->setText(QStringLiteral("rbl.example.com"));
                        d->m_edDescription->setText(description);
                        d->m_btnOK->click();
                    };
                add->click();
            });
        };
        const auto removeRow = SectionSequence::call(QStringLiteral("remove %1").arg(added), [=] {
            selectRow(list, keyColumn, added);
            remove->click();
        });
        // Called while the step list is being built, so holding the table name by reference is
        // fine. Only the description may appear in the set part, since nothing else is edited.
        const auto update = [&table](const QString &description, const QString &key) {
            return QStringLiteral("update %1 set Description='%2' %3").arg(table, description, key);
        };
        SectionSequence seq(s, tabName(tab), QStringLiteral("rows added, edited, removed, added again"));
        // Two rows are edited before one Apply, which must send one update for each. Once applied,
        // the new row has to be treated as existing: its edit is an update and its removal a
        // delete, not another insert. Adding the same key after the delete must be a plain insert
        // with "again", with no trace of the earlier descriptions, and the last Apply must be
        // empty.
        seq.run({
            {addRow("new"), {}, {}, {listedDescription(list, keyColumn, added, "new")}},
            {seq.apply(), {insert("new")}, {}, {storedRow(table, keyColumn, added, "Description", "new")}},
            {describe(added, "renamed"), {}},
            {describe(other, "other"), {}},
            {seq.apply(), {update("renamed", addedKey), update("other", otherKey)}, {},
             {storedRow(table, keyColumn, added, "Description", "renamed"), storedRow(table, keyColumn, other, "Description", "other"),
              listedDescription(list, keyColumn, added, "renamed"), SectionSequence::pending(false)}},
            {removeRow, {}, {}, {listedRow(list, keyColumn, added, false)}},
            {seq.apply(), {QStringLiteral("delete from %1 %2").arg(table, addedKey)}, {},
             {storedRow(table, keyColumn, added, "Description", "<none>")}},
            {addRow("again"), {}, {}, {listedDescription(list, keyColumn, added, "again")}},
            {seq.apply(), {insert("again")}, {},
             {storedRow(table, keyColumn, added, "Description", "again"), SectionSequence::pending(false)}},
            {seq.apply(), {}},
        });
    }
};

// The .moc file is included after the class because Q_OBJECT in a source file needs its generated
// code in the same translation unit. It stands outside the namespace, as moc writes the qualified
// names itself.
VARDO_TEST_MAIN(TestSpamFilterSequences)
} // namespace tst_spamfiltersequences
#include "tst_spamfiltersequences.moc"
