/*
 * Drives the Antivirus page through ordered step lists against a simulated server. Each step holds
 * an action, the statements it must send, the messages it must bring up and the checks run after
 * it; an empty statement list means that nothing may be sent. Steps build on one another: what one
 * Apply stores is what the next edit is compared with, so moving or dropping a step changes what
 * the later ones must expect. The console object is shared by the tests and set up afresh before
 * each of them, while every test opens its own page and builds its own sequence.
 */
#include "TestMain.h"

#include "AntivirConsole.h"
#include "SectionSequence.h"
#include "VSpinBox.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <utility>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_antivirussequences {

// The Antivirus section used as in a working day: several actions in one
// session, each checked for what reached the server and what the page shows.
class TestAntivirusSequences : public QObject
{
    Q_OBJECT

    AntivirConsole s;

    static QString antivirUpdate(const QString &assignments) { return QStringLiteral("update Antivir set ") + assignments; }
    static QString optionDelete(const QString &name)
    {
        return QStringLiteral("delete from AntivirOptions where Plugin='avir_scanbox' and Name='%1'").arg(name);
    }
    static QString optionInsert(const QString &name, const QString &value)
    {
        // The two-argument arg() fills both places in one pass, so a name that itself held "%2"
        // would not be filled in again with the value.
        return QStringLiteral("insert AntivirOptions set Plugin='avir_scanbox', Name='%1', Value='%2'").arg(name, value);
    }

    // The plug-in's option rows on the server, "Name=Value", sorted.
    SectionSequence::Check storedOptions(const QStringList &expected) const
    {
        // The rows are read when the check runs, not when the step list is built, so the same
        // expectation can stand after different steps. `expected` is captured by value because the
        // lambda outlives this call. An empty string means the check passed; other text is the
        // failure message.
        return [this, expected] {
            QStringList out;
            // Rows of other plug-ins are left out. The columns used are 0 for the plug-in, 1 for
            // the option name and 2 for its value.
            for (const QVariantList &row : s.sim->rows(QStringLiteral("AntivirOptions")).rows)
                if (row.value(0).toString() == SimAntivirus::optionsPlugin)
                    out << row.value(1).toString() + QLatin1Char('=') + row.value(2).toString();
            // Sorting makes the check independent of the order in which the server keeps its rows.
            // Callers must therefore give `expected` sorted too: "Heuristics=1" before
            // "MaxArchiveDepth=8".
            out.sort();
            return out == expected ? QString()
                                   : QStringLiteral("the server holds the options [%1], expected [%2]")
                                         .arg(out.join(u','), expected.join(u','));
        };
    }

    // Unlike the stored rows, these are not sorted, so comparing them also checks the order of the
    // rows in the dialog. An option with an empty value comes out as "QuarantineFolder=".
    static QStringList shownOptions(const QTreeWidget *list)
    {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(0) + QLatin1Char('=') + list->topLevelItem(i)->text(1);
        return out;
    }

    // The options dialog opened: it must show `shown`; each option named is
    // edited to its value (or put back to its default when the value is
    // null), then OK.
    SectionSequence::Action options(AntivirWnd *wnd, const QStringList &shown,
                                    const QList<std::pair<QString, QString>> &edits)
    {
        // These names only label the step: an edit of Heuristics to 1 reads "options:
        // Heuristics=1", and a null value reads "Heuristics=default".
        QStringList names;
        for (const auto &[name, value] : edits)
            names << name + QLatin1Char('=') + (value.isNull() ? QStringLiteral("default") : value);
        return SectionSequence::call(QStringLiteral("options: %1").arg(names.join(u',')), [this, wnd, shown, edits] {
            // The handler must be in place before the Options button is clicked, because the
            // dialog is opened and worked through within that click. It captures copies of `shown`
            // and `edits`, as the action runs long after options() has returned.
            s.optionsDialog = [this, shown, edits](AntivirDlg *d) {
                QCOMPARE(shownOptions(d->m_lvOptions), shown);
                for (const auto &[name, value] : edits) {
                    // The row is made current first, since Default and Edit take no name of their
                    // own. A name missing from the list would leave the previous row current, so
                    // each edit must name an option that is in `shown`.
                    for (int i = 0; i < d->m_lvOptions->topLevelItemCount(); ++i)
                        if (d->m_lvOptions->topLevelItem(i)->text(0) == name)
                            d->m_lvOptions->setCurrentItem(d->m_lvOptions->topLevelItem(i));
                    // Null and empty differ here: QString() presses Default, while an empty but
                    // non-null string would be typed into the value editor as an empty value.
                    if (value.isNull()) {
                        d->m_btnDefault->click();
                        continue;
                    }
                    // Set again for every edit and before Edit is clicked, so that each value
                    // editor receives the value of its own option.
                    s.valueEditor = [value](AntivirEditValueDlg *e) {
                        e->m_edValue->setText(value);
                        e->m_btnOK->click();
                    };
                    d->m_btnEdit->click();
                }
                // With no edits the dialog is accepted as it was opened. Tests use that to look at
                // the listed options without making a change.
                d->m_btnOK->click();
            };
            // The count shows that the click really opened one dialog. Without it, a button that
            // did nothing would pass, because the comparisons inside the handler would never run.
            const int before = s.optionsDialogs;
            wnd->m_btnOptions->click();
            QCOMPARE(s.optionsDialogs, before + 1);
        });
    }

    // The section with the plug-in that has options already chosen.
    AntivirWnd *openWithPlugin()
    {
        // Both values are stored before the page opens, so the plug-in is already the server's
        // choice when the page is filled. Tests that start here can use the options dialog at once
        // and expect no AvirPluginSet call among their statements.
        s.store("Antivir", "UsedPlugin", SimAntivirus::optionsPlugin);
        s.store("Antivir", "PluginRunning", "1");
        return s.open();
    }

private slots:
    void initTestCase()
    {
        // Qt Test runs none of the test functions when initTestCase() fails, so a server that does
        // not start is reported once, here.
        QVERIFY(s.start());
        // AvirPluginSet is written as a select although it changes the stored engine columns, so
        // it has to be named as a changing call. The word boundaries keep the pattern from
        // matching a longer identifier that contains the name.
        s.changingCalls = QRegularExpression(QStringLiteral("\\bAvirPluginSet\\b"));
    }
    void cleanupTestCase() { s.sim.reset(); }
    void init()
    {
        s.init();
        s.configure();
    }
    // Qt Test calls this after a failed test function as well, so a sequence that stops half-way
    // does not skip it.
    void cleanup() { s.cleanup(); }

    // Apply, edit again (a new value, back to the value shown when the page
    // was filled, cleared), Apply: each statement carries that Apply's value.
    void addressAppliedAgain()
    {
        AntivirWnd *wnd = s.open();
        QVERIFY(wnd);
        QLineEdit *edit = wnd->m_edForward;
        const QString filled = QStringLiteral("postmaster@example.com");
        SectionSequence seq(s, QStringLiteral("Antivirus"), QStringLiteral("address applied again"));
        // Switching the box off empties the field, and the next Apply stores an empty address. The
        // Apply straight after that has nothing left to send. Switching the box on again brings
        // back the last address held before it was cleared, which differs from the stored empty
        // one and so is sent once more.
        seq.run({
            {seq.typed(edit, QStringLiteral("first@example.com")), {}, {}, {SectionSequence::pending(true)}},
            {seq.apply(), {antivirUpdate("AdminNotify='first@example.com'")}, {},
             {seq.stored("Antivir", "AdminNotify", "first@example.com"), SectionSequence::pending(false)}},
            {seq.typed(edit, QStringLiteral("second@example.com")), {}},
            {seq.apply(), {antivirUpdate("AdminNotify='second@example.com'")}, {},
             {seq.stored("Antivir", "AdminNotify", "second@example.com")}},
            {seq.typed(edit, filled), {}, {}, {SectionSequence::pending(true)}},
            {seq.apply(), {antivirUpdate("AdminNotify='postmaster@example.com'")}, {},
             {seq.stored("Antivir", "AdminNotify", filled)}},
            {seq.tick(wnd->m_chkForward, false), {}, {}, {SectionSequence::text(edit, QString())}},
            {seq.apply(), {antivirUpdate("AdminNotify=''")}, {},
             {seq.stored("Antivir", "AdminNotify", QString()), SectionSequence::pending(false)}},
            {seq.apply(), {}},
            {seq.tick(wnd->m_chkForward, true), {}, {}, {SectionSequence::text(edit, filled)}},
            {seq.apply(), {antivirUpdate("AdminNotify='postmaster@example.com'")}, {},
             {seq.stored("Antivir", "AdminNotify", filled)}},
        });
    }

    // An address typed and its box switched off, Reset: switched on again,
    // the box brings back the server's address, not the one typed before.
    void rememberedAddressAfterReset()
    {
        AntivirWnd *wnd = s.open();
        QVERIFY(wnd);
        SectionSequence seq(s, QStringLiteral("Antivirus"), QStringLiteral("remembered address after Reset"));
        // Switching the box off makes the page remember the typed address, and Reset has to drop
        // that memory along with the edit. The second off and on then ends at the server's
        // address, so nothing is pending and the last Apply sends nothing.
        seq.run({
            {seq.typed(wnd->m_edForward, QStringLiteral("typed@example.com")), {}},
            {seq.tick(wnd->m_chkForward, false), {}},
            {seq.reset(), {}, {},
             {SectionSequence::text(wnd->m_edForward, "postmaster@example.com"), SectionSequence::pending(false)}},
            {seq.tick(wnd->m_chkForward, false), {}},
            {seq.tick(wnd->m_chkForward, true), {}, {},
             {SectionSequence::text(wnd->m_edForward, "postmaster@example.com"), SectionSequence::pending(false)}},
            {seq.apply(), {}},
        });
    }

    // The same for the interval: Apply, again, back, switched off.
    void intervalAppliedAgain()
    {
        AntivirWnd *wnd = s.open();
        QVERIFY(wnd);
        VSpinBox *spin = wnd->m_spnUpdate;
        // Sets the text of the spin box directly and builds the step's label from the same value,
        // so a failing step names the interval it was setting.
        const auto set = [spin](const QString &text) {
            return SectionSequence::call(QStringLiteral("set the interval to %1").arg(text),
                                         [spin, text] { spin->setText(text); });
        };
        // Returns a check that reads the spin box when it runs, after the step's action. Reading
        // it here would give the text from before the first step.
        const auto shown = [spin](const QString &text) -> SectionSequence::Check {
            return [spin, text] {
                return spin->text() == text ? QString()
                                            : QStringLiteral("the interval shows %1, expected %2").arg(spin->text(), text);
            };
        };
        SectionSequence seq(s, QStringLiteral("Antivirus"), QStringLiteral("interval applied again"));
        // Switched off, the interval shows and stores 0. Switched on, it returns to 4, the last
        // interval in use, rather than to 12 or 24 applied earlier or to the 0 now stored; as 4
        // differs from that 0, it is sent again.
        seq.run({
            {set("12"), {}},
            {seq.apply(), {antivirUpdate("UpdateInterval='12'")}, {}, {seq.stored("Antivir", "UpdateInterval", "12")}},
            {set("24"), {}},
            {seq.apply(), {antivirUpdate("UpdateInterval='24'")}, {}, {seq.stored("Antivir", "UpdateInterval", "24")}},
            {set("4"), {}},
            {seq.apply(), {antivirUpdate("UpdateInterval='4'")}, {}, {seq.stored("Antivir", "UpdateInterval", "4")}},
            {seq.tick(wnd->m_chkUpdate, false), {}, {}, {shown("0")}},
            {seq.apply(), {antivirUpdate("UpdateInterval='0'")}, {},
             {seq.stored("Antivir", "UpdateInterval", "0"), SectionSequence::pending(false)}},
            {seq.tick(wnd->m_chkUpdate, true), {}, {}, {shown("4")}},
            {seq.apply(), {antivirUpdate("UpdateInterval='4'")}, {}, {seq.stored("Antivir", "UpdateInterval", "4")}},
        });
    }

    // The engine choice applied, changed again, back to what was filled,
    // both engines off and on again: each call names the engines chosen at
    // that Apply, and the warning line follows.
    void engineChoiceAppliedAgain()
    {
        AntivirWnd *wnd = s.open();
        QVERIFY(wnd);
        SectionSequence seq(s, QStringLiteral("Antivirus"), QStringLiteral("engine choice applied again"));
        // `engines` comes already quoted and separated by commas. An empty string gives "select
        // AvirPluginSet()", the call expected when both engines are off.
        const auto set = [](const QString &engines) { return QStringLiteral("select AvirPluginSet(%1)").arg(engines); };
        // The %1 is left open for the plug-in: both.arg("avir_vigil") gives "avir_mcafee",
        // "avir_vigil" with their quotes, which then goes into `set` as one piece.
        const QString both = QStringLiteral("\"avir_mcafee\", \"%1\"");
        const auto warning = [wnd](bool shown) -> SectionSequence::Check {
            return [wnd, shown] {
                // The check passes when "hidden" and "shown" disagree. isHidden() tells of the
                // widget's own state, whereas isVisible() would also be false whenever a parent is
                // not on screen.
                return wnd->m_fraAvirWarning->isHidden() != shown ? QString()
                                                                   : QStringLiteral("the warning line is %1").arg(shown ? "hidden" : "shown");
            };
        };
        // McAfee is on from the start, so the first call names it although no step has ticked it.
        // Each call lists all the engines chosen, not just the changed one: dropping the plug-in
        // sends "avir_mcafee" alone. AvirEnabled is not set by that call, so a separate update
        // follows it, and only when the last engine goes off or the first comes on.
        seq.run({
            {seq.tick(wnd->m_chkExternal, true), {}},
            {seq.choose(wnd->m_cboAvir, "ScanBox antivirus plug-in"), {}},
            {seq.apply(), {set(both.arg("avir_scanbox"))}, {},
             {seq.stored("Antivir", "UsedPlugin", "avir_scanbox"), seq.stored("Antivir", "UseMcAfee", "1"), SectionSequence::pending(false)}},
            {seq.choose(wnd->m_cboAvir, "Vigil antivirus plug-in"), {}},
            {seq.apply(), {set(both.arg("avir_vigil"))}, {}, {seq.stored("Antivir", "UsedPlugin", "avir_vigil")}},
            {seq.tick(wnd->m_chkExternal, false), {}},
            {seq.apply(), {set("\"avir_mcafee\"")}, {},
             {seq.stored("Antivir", "UsedPlugin", QString()), seq.stored("Antivir", "UseMcAfee", "1"), warning(false)}},
            {seq.tick(wnd->m_chkMcAfee, false), {}},
            {seq.apply(), {set(QString()), antivirUpdate("AvirEnabled='0'")}, {},
             {seq.stored("Antivir", "UseMcAfee", "0"), seq.stored("Antivir", "AvirEnabled", "0"), warning(true)}},
            {seq.tick(wnd->m_chkMcAfee, true), {}},
            {seq.apply(), {set("\"avir_mcafee\""), antivirUpdate("AvirEnabled='1'")}, {},
             {seq.stored("Antivir", "UseMcAfee", "1"), seq.stored("Antivir", "AvirEnabled", "1"), warning(false),
              SectionSequence::pending(false)}},
            {seq.apply(), {}},
        });
    }

    // Edit, Reset, Apply: nothing is sent and the page shows what the server
    // holds; then another field alone.
    void resetThenAnotherField()
    {
        AntivirWnd *wnd = openWithPlugin();
        QVERIFY(wnd);
        SectionSequence seq(s, QStringLiteral("Antivirus"), QStringLiteral("Reset, then another field"));
        // Reset has to undo three kinds of edit: a text, a radio button and an option changed in
        // the dialog. Opening the options again without edits shows Heuristics back at 0. The
        // later Applies change one field each, and their single-column updates show that none of
        // the dropped edits comes along. The dialog lists four options while the server holds one
        // row, as options at their default have none.
        seq.run({
            {seq.typed(wnd->m_edForward, QStringLiteral("other@example.com")), {}},
            {seq.press(wnd->m_rbDeliver), {}},
            {options(wnd, {"ScanArchives=1", "MaxArchiveDepth=8", "Heuristics=0", "QuarantineFolder="}, {{"Heuristics", "1"}}), {}},
            {seq.reset(), {}, {},
             {SectionSequence::text(wnd->m_edForward, "postmaster@example.com"), SectionSequence::ticked(wnd->m_rbDiscard, true),
              SectionSequence::pending(false)}},
            {seq.apply(), {}, {}, {seq.stored("Antivir", "Bounce", "1"), storedOptions({"MaxArchiveDepth=8"})}},
            // The options shown again are the server's.
            {options(wnd, {"ScanArchives=1", "MaxArchiveDepth=8", "Heuristics=0", "QuarantineFolder="}, {}), {}},
            {seq.press(wnd->m_rbModeDiscard), {}},
            {seq.apply(), {antivirUpdate("CheckImpossibleMode='0'")}, {},
             {seq.stored("Antivir", "CheckImpossibleMode", "0"), seq.stored("Antivir", "Bounce", "1"),
              seq.stored("Antivir", "AdminNotify", "postmaster@example.com"), storedOptions({"MaxArchiveDepth=8"})}},
            {seq.reset(), {}, {}, {SectionSequence::ticked(wnd->m_rbModeDiscard, true)}},
            {seq.press(wnd->m_rbDeliver), {}},
            {seq.apply(), {antivirUpdate("Bounce='0'")}, {}, {seq.stored("Antivir", "Bounce", "0")}},
        });
    }

    // The options dialog has no refusal of its own: the page refuses an
    // interval out of range; corrected, Apply sends it with the rest kept.
    void refusedIntervalThenCorrected()
    {
        AntivirWnd *wnd = s.open();
        QVERIFY(wnd);
        SectionSequence seq(s, QStringLiteral("Antivirus"), QStringLiteral("refused interval, corrected"));
        // The interval of 10000 stops the whole Apply, so the valid address typed with it is not
        // sent either and both edits stay pending. With 48 in its place, the two columns go out in
        // one update.
        seq.run({
            {seq.tick(wnd->m_chkForwardFilter, true), {}},
            {seq.typed(wnd->m_edForwardFilter, QStringLiteral("filtered@example.com")), {}},
            {SectionSequence::call("set the interval to 10000", [wnd] { wnd->m_spnUpdate->setText(QStringLiteral("10000")); }), {}},
            {seq.apply(), {}, {"The hours are out of range. Set correct value before applying, please."},
             {SectionSequence::text(wnd->m_edForwardFilter, "filtered@example.com"), SectionSequence::pending(true),
              seq.stored("Antivir", "AdminNotifyFiltered", QString())}},
            {SectionSequence::call("set the interval to 48", [wnd] { wnd->m_spnUpdate->setText(QStringLiteral("48")); }), {}},
            {seq.apply(), {antivirUpdate("AdminNotifyFiltered='filtered@example.com', UpdateInterval='48'")}, {},
             {seq.stored("Antivir", "AdminNotifyFiltered", "filtered@example.com"), seq.stored("Antivir", "UpdateInterval", "48"),
              SectionSequence::pending(false)}},
            {seq.apply(), {}},
        });
    }

    // The plug-in's option rows as a list: a value set, Apply; that one and
    // another edited, Apply; one put back to its default (its row removed),
    // Apply; set again (the same key), Apply.
    void optionRowsAddedEditedRemovedAgain()
    {
        AntivirWnd *wnd = openWithPlugin();
        QVERIFY(wnd);
        SectionSequence seq(s, QStringLiteral("Antivirus"), QStringLiteral("option rows added, edited, removed, again"));
        // An Apply with a changed option deletes every row the server holds for the plug-in, then
        // inserts each value that is not the default. MaxArchiveDepth=8 is thus deleted and
        // inserted again though only Heuristics changed. Heuristics=0 is the default and gets no
        // insert, and the next Apply has no Heuristics row to delete. Once no option differs from
        // the server, Apply sends nothing.
        seq.run({
            {options(wnd, {"ScanArchives=1", "MaxArchiveDepth=8", "Heuristics=0", "QuarantineFolder="}, {{"Heuristics", "1"}}),
             {}, {}, {SectionSequence::pending(true)}},
            {seq.apply(), {optionDelete("MaxArchiveDepth"), optionInsert("MaxArchiveDepth", "8"), optionInsert("Heuristics", "1")},
             {}, {storedOptions({"Heuristics=1", "MaxArchiveDepth=8"}), SectionSequence::pending(false)}},
            {options(wnd, {"ScanArchives=1", "MaxArchiveDepth=8", "Heuristics=1", "QuarantineFolder="},
                     {{"Heuristics", "2"}, {"MaxArchiveDepth", "9"}}),
             {}},
            {seq.apply(),
             {optionDelete("MaxArchiveDepth"), optionDelete("Heuristics"), optionInsert("MaxArchiveDepth", "9"),
              optionInsert("Heuristics", "2")},
             {}, {storedOptions({"Heuristics=2", "MaxArchiveDepth=9"})}},
            {options(wnd, {"ScanArchives=1", "MaxArchiveDepth=9", "Heuristics=2", "QuarantineFolder="}, {{"Heuristics", QString()}}),
             {}},
            {seq.apply(), {optionDelete("MaxArchiveDepth"), optionDelete("Heuristics"), optionInsert("MaxArchiveDepth", "9")}, {},
             {storedOptions({"MaxArchiveDepth=9"})}},
            {options(wnd, {"ScanArchives=1", "MaxArchiveDepth=9", "Heuristics=0", "QuarantineFolder="}, {{"Heuristics", "3"}}),
             {}},
            {seq.apply(), {optionDelete("MaxArchiveDepth"), optionInsert("MaxArchiveDepth", "9"), optionInsert("Heuristics", "3")},
             {}, {storedOptions({"Heuristics=3", "MaxArchiveDepth=9"}), SectionSequence::pending(false)}},
            {seq.apply(), {}},
        });
    }

    // An engine choice the server refuses: the page reloads with the
    // server's choice and keeps the other fields entered; another field
    // edited, Apply: those fields go out once; the choice made again, Apply.
    void refusedChoiceThenMoreEdits()
    {
        AntivirWnd *wnd = s.open();
        QVERIFY(wnd);
        SectionSequence seq(s, QStringLiteral("Antivirus"), QStringLiteral("refused choice, more edits, Apply"));
        // Expected twice: once when the server refuses it and once when the same choice is made
        // again and goes through.
        const QString call = QStringLiteral("select AvirPluginSet(\"avir_mcafee\", \"avir_vigil\")");
        // The refused call is the only statement of its Apply: the update for Bounce comes after
        // it and is not tried. The page is disabled while it reloads, so the sequence waits until
        // it is enabled before looking at it or editing further. The reload drops the plug-in
        // choice but keeps Bounce, which is why changes are still pending and the next update
        // carries both Bounce and CheckImpossibleMode.
        seq.run({
            {seq.tick(wnd->m_chkExternal, true), {}},
            {seq.choose(wnd->m_cboAvir, "Vigil antivirus plug-in"), {}},
            {seq.press(wnd->m_rbDeliver), {}},
            {seq.refuseNext(QStringLiteral("AvirPluginSet"), 203), {}},
            {seq.apply(), {call}, {"Error: database table duplicate key"},
             {seq.stored("Antivir", "UsedPlugin", QString()), seq.stored("Antivir", "Bounce", "1")}},
            {SectionSequence::call("wait for the page", [wnd] { QVERIFY(waitUntil([wnd] { return wnd->isEnabled(); })); }), {}, {},
             {SectionSequence::ticked(wnd->m_rbDeliver, true), SectionSequence::ticked(wnd->m_chkExternal, false),
              SectionSequence::pending(true)}},
            {seq.press(wnd->m_rbModeDiscard), {}},
            {seq.apply(), {antivirUpdate("Bounce='0', CheckImpossibleMode='0'")}, {},
             {seq.stored("Antivir", "UsedPlugin", QString()), seq.stored("Antivir", "Bounce", "0"),
              seq.stored("Antivir", "CheckImpossibleMode", "0"), SectionSequence::pending(false)}},
            {seq.apply(), {}},
            {seq.tick(wnd->m_chkExternal, true), {}},
            {seq.choose(wnd->m_cboAvir, "Vigil antivirus plug-in"), {}},
            {seq.apply(), {call}, {}, {seq.stored("Antivir", "UsedPlugin", "avir_vigil"), SectionSequence::pending(false)}},
            {seq.reset(), {}, {},
             {SectionSequence::ticked(wnd->m_chkExternal, true), SectionSequence::shows(wnd->m_cboAvir, "Vigil antivirus plug-in"),
              SectionSequence::ticked(wnd->m_rbDeliver, true), SectionSequence::ticked(wnd->m_rbModeDiscard, true),
              SectionSequence::pending(false)}},
        });
    }

    // An Apply the server refuses part-way (the options ran, the page's row
    // is refused), then Reset (and a refresh), then Apply: the page shows
    // what the server holds and nothing that ran is sent again.
    void refusedPartWayThenReset()
    {
        AntivirWnd *wnd = openWithPlugin();
        QVERIFY(wnd);
        SectionSequence seq(s, QStringLiteral("Antivirus"), QStringLiteral("refused part-way, Reset, Apply"));
        // The option statements go out before the update of the page's own row, so these three
        // have already taken effect when that update is refused.
        const QStringList optionsRun{optionDelete("MaxArchiveDepth"), optionInsert("MaxArchiveDepth", "8"),
                                     optionInsert("Heuristics", "1")};
        // The refusal pattern is anchored to the start of the update, so the option deletes and
        // inserts pass. Bounce stays 1 on the server while Heuristics=1 is stored. After Reset the
        // page must take that Heuristics value as the server's, or the next Apply would send the
        // option rows a second time; only Bounce has to be chosen and sent again.
        seq.run({
            {options(wnd, {"ScanArchives=1", "MaxArchiveDepth=8", "Heuristics=0", "QuarantineFolder="}, {{"Heuristics", "1"}}), {}},
            {seq.press(wnd->m_rbDeliver), {}},
            {seq.refuseNext(QStringLiteral("^update Antivir set"), 203), {}},
            {seq.apply(), optionsRun + QStringList{antivirUpdate("Bounce='0'")}, {"Error: database table duplicate key"},
             {storedOptions({"Heuristics=1", "MaxArchiveDepth=8"}), seq.stored("Antivir", "Bounce", "1")}},
            {SectionSequence::call("wait for the page", [wnd] { QVERIFY(waitUntil([wnd] { return wnd->isEnabled(); })); }), {}},
            {seq.reset(), {}, {}, {SectionSequence::ticked(wnd->m_rbDiscard, true), SectionSequence::pending(false)}},
            {SectionSequence::refresh(wnd), {}, {}, {SectionSequence::ticked(wnd->m_rbDiscard, true), SectionSequence::pending(false)}},
            {seq.apply(), {}, {}, {storedOptions({"Heuristics=1", "MaxArchiveDepth=8"}), seq.stored("Antivir", "Bounce", "1")}},
            {options(wnd, {"ScanArchives=1", "MaxArchiveDepth=8", "Heuristics=1", "QuarantineFolder="}, {}), {}},
            // The refused change made again.
            {seq.press(wnd->m_rbDeliver), {}},
            {seq.apply(), {antivirUpdate("Bounce='0'")}, {}, {seq.stored("Antivir", "Bounce", "0")}},
        });
    }
};

VARDO_TEST_MAIN(TestAntivirusSequences)
} // namespace tst_antivirussequences
#include "tst_antivirussequences.moc"
