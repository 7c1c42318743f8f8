/*
 * Runs whole working sessions of the Advanced Options section against a simulated server, checking
 * after the steps which statements reached it, which messages came up, what its rows hold and what
 * the widgets show. A test calls open(), which stores the row values it needs, opens the page and
 * lets describe() turn the widgets into a Tab of fields with expected values. From that Tab the
 * test builds a list of Steps, giving an action, expected statements, expected messages and
 * checks, and SectionSequence::run works through it. The console object `s` carries the server,
 * the dialog answers and the group editor handler for all tests, so these are set before the page
 * or dialog that uses them opens.
 */
#include "TestMain.h"

#include "AdvancedConsole.h"
#include "AdvancedLogo.h"
#include "AdvancedHttpProxyWnd.h"
#include "AdvancedMasterAuthWnd.h"
#include "SectionSequence.h"
#include "VPortEdit.h"
#include "VPwdLineEdit.h"
#include "VSpinBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_advancedsequences {

namespace {

using Action = SectionSequence::Action;
using Check = SectionSequence::Check;
using Step = SectionSequence::Step;

// A value as the page shows it and as the server stores it.
struct Value
{
    // Given to Field::set and Field::shows, so it is the text in the widget's own unit or "1"/"0"
    // for a tick, not the server's form. On the Webmail page "45" shown goes with "2700" stored.
    QString shown;
    // Goes into the expected update statement and is compared with the server's row after Apply.
    // It is written out by hand rather than computed, so a wrong conversion in the page cannot
    // also hide in the test.
    QString stored;
    // The question Apply asks about it, answered No (take it as it is).
    QString asked{};
};

// One field of a page: how it is set to a shown value and how that is seen.
struct Field
{
    // The column in the tab's table, spelled as in the statements the page sends; update() and the
    // stored checks both use it.
    QString column;
    // Returns an action without carrying it out: the widget changes when the sequence reaches the
    // step. A whole list of steps can therefore be built up front, even with several edits of one
    // field.
    std::function<Action(const QString &)> set;
    // Returns a check that reads the widget when its step has run. A check yields an empty string
    // when it holds, or else the text of the failure.
    std::function<Check(const QString &)> shows;
};

// Both functions hold the bare widget pointer, so a Field is usable as long as the page it was
// made from exists. The action's label is put together when set() is called, while the text is
// entered when the action runs.
Field lineField(const QString &column, QLineEdit *edit)
{
    return {column, [edit](const QString &v) {
                return Action{QStringLiteral("type \"%1\" into %2").arg(v, edit->objectName()),
                              [edit, v] { SectionConsole::enter(edit, v, true); }};
            },
            [edit](const QString &v) { return SectionSequence::text(edit, v); }};
}

// A spin box is typed into through its inner editor but read back through the spin box itself.
Field spinField(const QString &column, VSpinBox *spin)
{
    // Takes the typing from lineField() on the editor and replaces the check, so the action's
    // label carries the object name of the editor and a failed check that of the spin box.
    Field f = lineField(column, spin->editor());
    f.shows = [spin](const QString &v) {
        return Check([spin, v] {
            return spin->text() == v ? QString()
                                     : QStringLiteral("%1 shows \"%2\", expected \"%3\"").arg(spin->objectName(), spin->text(), v);
        });
    };
    return f;
}

// "1" ticks the box, "0" unticks it.
Field tickField(const QString &column, QAbstractButton *box)
{
    // Goes through click() rather than setChecked(), so that the button emits clicked() as it does
    // for a user and handlers tied to that signal run too.
    return {column, [box](const QString &v) {
                const bool on = v == QLatin1String("1");
                return Action{QStringLiteral("%1 %2").arg(on ? "tick" : "untick", box->objectName()), [box, on] {
                                  // A click toggles, so clicking a box that already has the wanted
                                  // state would turn it the wrong way. Setting "1" on a ticked box
                                  // does nothing.
                                  if (box->isChecked() != on)
                                      box->click();
                              }};
            },
            [box](const QString &v) { return SectionSequence::ticked(box, v == QLatin1String("1")); }};
}

// A checkable group box is not a QAbstractButton and has no click(), so it needs a field of its
// own. setChecked() emits toggled() when the state really changes, which is what the page can
// react to.
Field groupField(const QString &column, QGroupBox *box)
{
    return {column, [box](const QString &v) {
                const bool on = v == QLatin1String("1");
                return Action{QStringLiteral("%1 %2").arg(on ? "tick" : "untick", box->objectName()),
                              [box, on] { box->setChecked(on); }};
            },
            [box](const QString &v) {
                // Compares the box with the wanted state as two booleans; the failure text names
                // the state found, not the one expected.
                return Check([box, v] {
                    return box->isChecked() == (v == QLatin1String("1"))
                               ? QString()
                               : QStringLiteral("%1 is %2").arg(box->objectName(), box->isChecked() ? "ticked" : "unticked");
                });
            }};
}

// Picks the entry by its visible text, not by position, so the order in which the page lists its
// groups does not matter.
Field comboField(const QString &column, QComboBox *combo)
{
    return {column, [combo](const QString &v) {
                return Action{QStringLiteral("choose \"%1\" in %2").arg(v, combo->objectName()), [combo, v] {
                                  const int index = combo->findText(v);
                                  // findText() gives -1 for a text that is not offered. QVERIFY2
                                  // then records the failure and returns from this lambda alone,
                                  // before setCurrentIndex(-1) could empty the choice.
                                  QVERIFY2(index >= 0, qPrintable(v));
                                  combo->setCurrentIndex(index);
                                  // QComboBox emits activated() for a choice by the user, not for
                                  // setCurrentIndex(), so it is emitted by hand for handlers that
                                  // listen to it. It comes after the index is set, so that they
                                  // read the new entry.
                                  emit combo->activated(index);
                              }};
            },
            [combo](const QString &v) { return SectionSequence::shows(combo, v); }};
}

// One tab of the section as its sequences see it: its table, a field
// edited again and again (`values`: new values, the fill-time one, and
// cleared where the page takes that), another field, and the steps of a
// refused Apply corrected (empty where the page checks nothing).
struct Tab
{
    // The name as it stands in the update statements. It also goes into the refuseNext() patterns,
    // where a space follows it, so that "Http" does not match a statement for "HttpProxy".
    QString table;
    // Used with `fill` and `values`: the tests set it, apply it and compare its column with the
    // stored form of those values.
    Field edited;
    // What the field shows and the server holds right after open(). Where prepared() writes the
    // column, the two have to agree: LockoutCount is "5" in both.
    Value fill;
    // Neighbours must differ, and the first must differ from `fill`, because appliedAgain()
    // expects every edit to leave the section pending and to send a statement. For the lockout
    // count, 5 at first, the run is 7, 4, 5. Other tests take the first two entries alone, so at
    // least two are needed.
    QList<Value> values;
    // A second field in the same table. Its edits show whether an Apply sends one column without
    // dragging in `edited`.
    Field other;
    Value otherFill;
    // Has to differ from `otherFill`, otherwise setting it would change nothing and the Apply
    // expected to send it would send nothing.
    Value otherValue;
    // Builds its steps when called, with the sequence passed in, because the steps are made by
    // that sequence's own methods. An empty function makes refusedThenCorrected() skip the row.
    std::function<QList<Step>(SectionSequence &)> refusedThenCorrected;
};

// The position is the tab's index in the window. It has to match the table list in open(), the
// cases in prepared() and describe(), and the loops that count to 7; a new or moved tab means
// changing them all together.
const char *const tabNames[] = {"Miscellaneous",         "Security Policy", "Store Directory", "Master Authentication",
                                "HTTP Proxy",            "Update Checker",  "Webmail"};

// What each tab's server row holds before the page opens, where the sample
// row does not offer the field to edit.
QList<std::pair<QString, QString>> prepared(int index)
{
    // The values must agree with the `fill` and `otherFill` entries that describe() gives for the
    // same tab: LockoutCount '5', BackendAcl 'lan' and BackendModeEnabled '1' are found in both
    // places.
    switch (index) {
    case 1: return {{"LockoutCount", "5"}};
    case 3: return {{"BackendModeEnabled", "1"}, {"BackendAcl", "lan"}};
    case 4: return {{"UseProxy", "1"}};
    default: return {};
    }
}

// The expected text of an Apply that changes one column. Statements with several columns are
// written out in the tests, since the order of their columns is part of what is expected.
QString update(const QString &table, const QString &column, const QString &value)
{
    // All three parts go in through one arg() call, which fills the markers in a single pass, so a
    // value holding something like "%2" stays as it is.
    return QStringLiteral("update %1 set %2='%3'").arg(table, column, value);
}

// The message expected when a refuseNext() step has made the server turn a statement down. It
// differs from a refusal by the page itself, where no statement reaches the server at all.
const QString refusedError = QStringLiteral("Error: database table duplicate key");

} // namespace

// Advanced Options used as in a working day, each tab on its own and
// across tabs: several actions in one session, each checked for what
// reached the server and what the page shows.
class TestAdvancedSequences : public QObject
{
    Q_OBJECT

    AdvancedConsole s;
    // Filled in by open(). The tests use it to reach pages other than the one under test, mostly
    // the first tab, through m_tab->widget().
    AdvancedWnd *m_wnd = nullptr;

    // Opens the section on the tab, its server row prepared first, and
    // describes the tab's fields.
    bool open(int index, Tab *tab, const QList<std::pair<QString, QString>> &also = {})
    {
        // The test's own values come last, so they win over the prepared ones for the same column.
        // For Master Authentication with {"BackendAcl", "gone"}, 'lan' is stored first and then
        // replaced by 'gone'.
        const QList<std::pair<QString, QString>> before = prepared(index) + also;
        // In tab order, parallel to tabNames. It is needed here because the Tab with its table
        // name does not exist until the page is open, and the values must be stored before that.
        static const QStringList tables{"Misc", "Security", "Directories", "Cluster", "HttpProxy", "Update", "Http"};
        for (const auto &[column, value] : before)
            s.store(tables.at(index), column, value);
        // Opens the page after the values are stored, so that it fills from them. When there is no
        // page, open() returns false with *tab untouched, and the caller's QVERIFY ends the test
        // before it is used.
        QWidget *page = s.openOn<QWidget>(index, &m_wnd);
        if (!page)
            return false;
        *tab = describe(index, page);
        return true;
    }

    // The entries in braces follow the order of Tab's members: table, edited field, its fill and
    // values, the other field, its fill and new value, and the refusal steps. Nothing is edited
    // here; the fields and the lambdas merely keep pointers into the page.
    Tab describe(int index, QWidget *page)
    {
        switch (index) {
        case 0: {
            auto *p = qobject_cast<AdvancedMiscWnd *>(page);
            // With no refusal steps, refusedThenCorrected() skips this tab. In most other tests
            // the page also serves as the "first tab" that is edited alongside another.
            return {"Misc", tickField("ReverseLookup", p->m_chkReverse), {"1", "1"}, {{"0", "0"}, {"1", "1"}, {"0", "0"}},
                    tickField("InsertEnvelopeTo", p->m_chkInsert), {"1", "1"}, {"0", "0"}, nullptr};
        }
        case 1: {
            auto *p = qobject_cast<AdvancedSecurityPolicyWnd *>(page);
            // The count is stored as it is shown, so both halves of each value are the same.
            Tab t{"Security", spinField("LockoutCount", p->m_spnLock), {"5", "5"}, {{"7", "7"}, {"4", "4"}, {"5", "5"}},
                  tickField("AllowNTLMForKerberos", p->m_chkAllowNTLM), {"0", "0"}, {"1", "1"}, nullptr};
            // 100 failed logins is refused, and the tick made before it must neither be sent nor
            // lost. Once the count is 8, a single statement carries both columns.
            t.refusedThenCorrected = [p](SectionSequence &seq) {
                return QList<Step>{
                    {seq.tick(p->m_chkAllowNTLM, true), {}},
                    {seq.typed(p->m_spnLock->editor(), "100"), {}},
                    {seq.apply(), {}, {"The count of failed logins is out of range. Set correct value before applying, please."},
                     {SectionSequence::ticked(p->m_chkAllowNTLM, true), SectionSequence::pending(true)}},
                    {seq.typed(p->m_spnLock->editor(), "8"), {}},
                    {seq.apply(), {"update Security set AllowNTLMForKerberos='1', LockoutCount='8'"}, {},
                     {seq.stored("Security", "LockoutCount", "8"), seq.stored("Security", "AllowNTLMForKerberos", "1"),
                      SectionSequence::pending(false)}},
                };
            };
            return t;
        }
        case 2: {
            auto *p = qobject_cast<AdvancedStoreDirectoryWnd *>(page);
            // The soft limit is shown in GB and stored in MB: 2 shown is 2 * 1024 = 2048 stored.
            // The hard limit is in MB on both sides, so 500 stays 500.
            Tab t{"Directories", lineField("StoreFreeSoftLimit", p->m_edSoft), {"1", "1024"},
                  {{"2", "2048"}, {"3", "3072"}, {"1", "1024"}}, lineField("StoreFreeHardLimit", p->m_edHard),
                  {"500", "500"}, {"400", "400"}, nullptr};
            // Passes two different refusals in a row. A cleared soft limit is invalid as such; 0
            // is a number but lies below the hard limit of 600. With 2 GB, 2048 is above 600 and
            // both limits go out, the soft one first although the hard one was typed first.
            t.refusedThenCorrected = [p](SectionSequence &seq) {
                return QList<Step>{
                    {seq.typed(p->m_edHard, "600"), {}},
                    {seq.entered(p->m_edSoft, QString()), {}},
                    {seq.apply(), {}, {"Invalid Watchdog Soft Limit value has been set."},
                     {SectionSequence::text(p->m_edHard, "600"), SectionSequence::pending(true)}},
                    {seq.typed(p->m_edSoft, "0"), {}},
                    {seq.apply(), {}, {"Watchdog Soft Limit must be higher than Watchdog Hard Limit."},
                     {SectionSequence::text(p->m_edHard, "600"), SectionSequence::text(p->m_edSoft, "0")}},
                    {seq.typed(p->m_edSoft, "2"), {}},
                    {seq.apply(), {"update Directories set StoreFreeSoftLimit='2048', StoreFreeHardLimit='600'"}, {},
                     {seq.stored("Directories", "StoreFreeSoftLimit", "2048"),
                      seq.stored("Directories", "StoreFreeHardLimit", "600"), SectionSequence::pending(false)}},
                };
            };
            return t;
        }
        case 3: {
            auto *p = qobject_cast<AdvancedMasterAuthWnd *>(page);
            // The choice of group is the edited field and the group box the other one. The fill of
            // "lan" relies on prepared(), which also switches the master mode on.
            Tab t{"Cluster", comboField("BackendAcl", p->m_cboMaster), {"lan", "lan"},
                  {{"admins", "admins"}, {"partners", "partners"}, {"lan", "lan"}},
                  groupField("BackendModeEnabled", p->m_gbEnableMaster), {"1", "1"}, {"0", "0"}, nullptr};
            // The two passwords differ, so Apply stops and the server keeps 'lan'. Correcting the
            // confirmation alone is enough: the first password and the chosen group are still on
            // the page and go out in one statement.
            t.refusedThenCorrected = [p](SectionSequence &seq) {
                return QList<Step>{
                    {seq.typed(p->m_edMasterPass, "alpha1"), {}},
                    {seq.typed(p->m_edConfirmPassword, "alpha2"), {}},
                    {comboField("BackendAcl", p->m_cboMaster).set("partners"), {}},
                    {seq.apply(), {}, {"Invalid confirmation password."},
                     {SectionSequence::text(p->m_edMasterPass, "alpha1"), SectionSequence::shows(p->m_cboMaster, "partners"),
                      SectionSequence::pending(true), seq.stored("Cluster", "BackendAcl", "lan")}},
                    {seq.typed(p->m_edConfirmPassword, "alpha1"), {}},
                    {seq.apply(),
                     {"update Cluster set BackendMasterPassword='NUL.DE3:alpha1', BackendAcl='partners'"}, {},
                     {seq.stored("Cluster", "BackendAcl", "partners"), SectionSequence::pending(false)}},
                };
            };
            return t;
        }
        case 4: {
            auto *p = qobject_cast<AdvancedHttpProxyWnd *>(page);
            // The last value clears the address, which makes Apply ask a question. appliedAgain()
            // answers No to it, and the cleared address is then sent. The question is made of the
            // page's sentence and the ending from wantCorrect().
            Tab t{"HttpProxy", lineField("Address", p->m_edAddress), {"proxy.example.com", "proxy.example.com"},
                  {{"gate.example.com", "gate.example.com"}, {"cache.example.net", "cache.example.net"},
                   {"proxy.example.com", "proxy.example.com"},
                   {"", "", "You should specify address for HTTP proxy!" + AdvancedConsole::wantCorrect()}},
                  lineField("Port", p->m_edPort), {"3128", "3128"}, {"8080", "8080"}, nullptr};
            // The same question answered Yes: Apply stops, nothing is sent and the new port stays
            // pending. With an address typed in, the next Apply asks nothing and sends both, the
            // address ahead of the port although the port was edited first.
            t.refusedThenCorrected = [p](SectionSequence &seq) {
                return QList<Step>{
                    {seq.typed(p->m_edPort, "8080"), {}},
                    {seq.entered(p->m_edAddress, QString()), {}},
                    {seq.answer(QMessageBox::Yes), {}},
                    {seq.apply(), {}, {"You should specify address for HTTP proxy!" + AdvancedConsole::wantCorrect()},
                     {SectionSequence::text(p->m_edPort, "8080"), SectionSequence::pending(true),
                      seq.stored("HttpProxy", "Address", "proxy.example.com")}},
                    {seq.typed(p->m_edAddress, "gate.example.com"), {}},
                    {seq.apply(), {"update HttpProxy set Address='gate.example.com', Port='8080'"}, {},
                     {seq.stored("HttpProxy", "Address", "gate.example.com"), seq.stored("HttpProxy", "Port", "8080"),
                      SectionSequence::pending(false)}},
                };
            };
            return t;
        }
        // The shown and the stored form differ in kind here: a ticked box is stored as the letter
        // B, not as 1. Swapping the two halves of a Value would show up on this tab.
        case 5: {
            auto *p = qobject_cast<AdvancedUpdateWnd *>(page);
            // The page checks nothing before Apply.
            return {"Update", tickField("VersionToCheck", p->m_chkCheckBeta), {"0", ""}, {{"1", "B"}, {"0", ""}, {"1", "B"}},
                    tickField("Enabled", p->m_chkCheckNew), {"1", "1"}, {"0", "0"}, nullptr};
        }
        default: {
            auto *p = qobject_cast<AdvancedWebmailWnd *>(page);
            // The time-out is shown in minutes and stored in seconds: 45 * 60 = 2700, 20 * 60 =
            // 1200. A cleared field is stored as 0 and, unlike the proxy address, raises no
            // question.
            Tab t{"Http", lineField("SessionExpireTimeout", p->m_edExpireTimeout), {"30", "1800"},
                  {{"45", "2700"}, {"20", "1200"}, {"30", "1800"}, {"", "0"}}, tickField("CheckSessionClientIp", p->m_chkCheckClientIP),
                  {"1", "1"}, {"0", "0"}, nullptr};
            // A size of 5000 is refused while 64 passes. The time-out typed before the refusal
            // goes out with the corrected size as 2700, behind it in the statement although it was
            // edited first.
            t.refusedThenCorrected = [p](SectionSequence &seq) {
                return QList<Step>{
                    {seq.typed(p->m_edExpireTimeout, "45"), {}},
                    {seq.typed(p->m_spnMaxSize->editor(), "5000"), {}},
                    {seq.apply(), {}, {"Set correct message size limit before applying changes, please."},
                     {SectionSequence::text(p->m_edExpireTimeout, "45"), SectionSequence::pending(true)}},
                    {seq.typed(p->m_spnMaxSize->editor(), "64"), {}},
                    {seq.apply(), {"update Http set MaxPostSize='64', SessionExpireTimeout='2700'"}, {},
                     {seq.stored("Http", "MaxPostSize", "64"), seq.stored("Http", "SessionExpireTimeout", "2700"),
                      SectionSequence::pending(false)}},
                };
            };
            return t;
        }
        }
    }

    // One row per tab with nothing but its index. Everything else about the tab comes from open()
    // inside the test, because the widgets do not exist yet when the rows are made.
    static void addTabs()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < 7; ++i)
            QTest::newRow(tabNames[i]) << i;
    }

    // The name of the section handed to each sequence, such as "Advanced Options, Webmail", so
    // that the row's tab can be told apart.
    QString section(int index) const { return QStringLiteral("Advanced Options, %1").arg(QLatin1String(tabNames[index])); }

private slots:
    // Starts the simulated server once for the whole class. If that fails, QtTest runs none of the
    // tests.
    void initTestCase() { QVERIFY(s.start()); }
    // Gives up the simulated server here, ahead of the destruction of the test object and the
    // console in it.
    void cleanupTestCase() { s.sim.reset(); }
    // QtTest calls init() and cleanup() around every data row, not once per function, so each row
    // has to open the section for itself.
    void init() { s.init(); }
    void cleanup() { s.cleanup(); }

    // Apply; edit again (new values, back to the value shown at fill time,
    // cleared where the page takes that), each Applied: each statement
    // carries the value of its Apply alone.
    void appliedAgain_data() { addTabs(); }
    void appliedAgain()
    {
        // For Webmail the loop below sends 2700, 1200, 1800 and 0 in turn. If the page kept an
        // earlier value as still to be sent, a later statement would not match.
        QFETCH(int, index);
        Tab t;
        QVERIFY(open(index, &t));
        SectionSequence seq(s, section(index), QStringLiteral("applied again"));
        QList<Step> steps;
        for (const Value &v : t.values) {
            // The edit has to make the section pending before anything is applied; the Apply after
            // it must clear that again.
            steps << Step{t.edited.set(v.shown), {}, {}, {SectionSequence::pending(true)}};
            // The answer is laid ready ahead of the Apply that asks, since the question comes up
            // while that Apply is still running. Among the described values, only the cleared
            // proxy address has one.
            if (!v.asked.isEmpty())
                steps << Step{seq.answer(QMessageBox::No), {}};
            steps << Step{seq.apply(), {update(t.table, t.edited.column, v.stored)}, v.asked.isEmpty() ? QStringList() : QStringList{v.asked},
                          {seq.stored(t.table, t.edited.column, v.stored), t.edited.shows(v.shown),
                           SectionSequence::pending(false)}};
        }
        // One more Apply without an edit must send nothing. On the proxy page it also must not
        // repeat the question, though the address is still cleared.
        steps << Step{seq.apply(), {}, {}, {seq.stored(t.table, t.edited.column, t.values.last().stored)}};
        seq.run(steps);
    }

    // Edit, Reset, Apply: nothing is sent and the page shows what the server
    // holds; then another field alone.
    void resetThenAnotherField_data() { addTabs(); }
    // For Store Directory: soft limit 2 and hard limit 400 are typed, Reset brings back 1 and 500,
    // and Apply sends nothing. Then 400 is typed again and goes out alone as
    // StoreFreeHardLimit='400', with the soft limit still 1024 on the server.
    void resetThenAnotherField()
    {
        QFETCH(int, index);
        Tab t;
        QVERIFY(open(index, &t));
        SectionSequence seq(s, section(index), QStringLiteral("Reset, then another field"));
        const Value first = t.values.first();
        // The Apply straight after Reset is the real proof: a page could show the old values again
        // and still hold the edits as unsent. The later Reset checks that the values to go back to
        // have moved on with the Apply in between.
        seq.run({
            {t.edited.set(first.shown), {}},
            {t.other.set(t.otherValue.shown), {}, {}, {SectionSequence::pending(true)}},
            {seq.reset(), {}, {}, {t.edited.shows(t.fill.shown), t.other.shows(t.otherFill.shown), SectionSequence::pending(false)}},
            {seq.apply(), {}, {}, {seq.stored(t.table, t.edited.column, t.fill.stored), seq.stored(t.table, t.other.column, t.otherFill.stored)}},
            {t.other.set(t.otherValue.shown), {}},
            {seq.apply(), {update(t.table, t.other.column, t.otherValue.stored)}, {},
             {seq.stored(t.table, t.other.column, t.otherValue.stored), seq.stored(t.table, t.edited.column, t.fill.stored),
              t.edited.shows(t.fill.shown)}},
            // Reset after that Apply keeps what was applied.
            {seq.reset(), {}, {}, {t.other.shows(t.otherValue.shown), t.edited.shows(t.fill.shown)}},
            {t.other.set(t.otherFill.shown), {}},
            {seq.apply(), {update(t.table, t.other.column, t.otherFill.stored)}, {},
             {seq.stored(t.table, t.other.column, t.otherFill.stored), SectionSequence::pending(false)}},
        });
    }

    // The page refuses Apply (a bad value); corrected, Apply sends the
    // corrected value with every other edit made before the refusal.
    // The same with an edit on the first tab made before: the refusal
    // sends nothing of it either, and the corrected Apply sends it first.
    void refusedThenCorrected_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("withFirstTab");
        // Thirteen rows: seven tabs alone, and six combined with the first tab. Index 0 has no
        // second row, since it is the first tab itself.
        for (int i = 0; i < 7; ++i) {
            QTest::newRow(tabNames[i]) << i << false;
            if (i > 0)
                QTest::addRow("%s, with the first tab", tabNames[i]) << i << true;
        }
    }
    // A tab without refusal steps is skipped after it has been opened, so its page still has to
    // open. QSKIP ends the current row and not the others.
    void refusedThenCorrected()
    {
        QFETCH(int, index);
        QFETCH(bool, withFirstTab);
        Tab t;
        QVERIFY(open(index, &t));
        if (!t.refusedThenCorrected)
            QSKIP("the page checks nothing before Apply");
        // Fetched for the alone rows too; the tick on it is added further down only when the row
        // asks for it.
        auto *misc = qobject_cast<AdvancedMiscWnd *>(m_wnd->m_tab->widget(0));
        QVERIFY(misc);
        SectionSequence seq(s, section(index), QStringLiteral("refused, corrected"));
        // A copy of the tab's steps that can be changed freely, so the variant with the first tab
        // needs no second set of expectations.
        QList<Step> steps = t.refusedThenCorrected(seq);
        if (withFirstTab) {
            // The first tab's update goes first in the Apply that sends.
            for (Step &step : steps)
                if (!step.reached.isEmpty()) {
                    // Added to the first step that expects a statement, which is the corrected
                    // Apply. The refused ones before it keep their empty lists and so prove that
                    // the first tab's edit was held back with them.
                    step.reached.prepend(update("Misc", "HideLocalIP", "1"));
                    step.shows << seq.stored("Misc", "HideLocalIP", "1");
                    break;
                }
            // Placed in front of all steps so that the edit is already pending at the first
            // refusal.
            steps.prepend(Step{seq.tick(misc->m_chkHide, true), {}});
        }
        // A closing Apply must find nothing left to send. The expected '0' in the alone rows is
        // what the sample row holds for HideLocalIP when nobody ticks it.
        seq.run(steps << Step{seq.apply(), {}, {}, {seq.stored("Misc", "HideLocalIP", withFirstTab ? "1" : "0")}});
    }

    // An Apply the server refuses on this tab after the first tab's
    // statement ran, then Reset and Apply, or Apply again at once: the
    // pages show what the server holds and nothing that ran is sent again;
    // the first tab then edits back from what the server holds.
    void refusedPartWay_data()
    {
        // Two rows per tab, fourteen in all: they share the refused Apply and part ways in what
        // the user does next.
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("resetFirst");
        for (int i = 0; i < 7; ++i) {
            QTest::addRow("%s, Reset", tabNames[i]) << i << true;
            QTest::addRow("%s, Apply again", tabNames[i]) << i << false;
        }
    }
    void refusedPartWay()
    {
        QFETCH(int, index);
        QFETCH(bool, resetFirst);
        Tab t;
        QVERIFY(open(index, &t));
        auto *misc = qobject_cast<AdvancedMiscWnd *>(m_wnd->m_tab->widget(0));
        QVERIFY(misc);
        SectionSequence seq(s, section(index), resetFirst ? QStringLiteral("refused part-way, Reset, Apply")
                                                          : QStringLiteral("refused part-way, Apply again"));
        const Value first = t.values.first();
        // Expected twice: once refused, then once more when it goes through.
        const QString tabUpdate = update(t.table, t.edited.column, first.stored);
        // On the first tab itself the refused statement is the only one.
        const bool alone = index == 0;
        // Lists what came to the server, including the statement it turned down. The first tab's
        // statement runs before that one and stays in force, since the refusal does not undo it.
        const QStringList reached = alone ? QStringList{tabUpdate} : QStringList{update("Misc", "HideLocalIP", "1"), tabUpdate};
        // For Webmail: HideLocalIP is ticked, 45 typed, and the next statement for Http set to be
        // refused. After Apply the server holds HideLocalIP '1' but still 1800, while the page
        // shows 45 and stays pending. On the first tab a step that does nothing takes the place of
        // the tick.
        QList<Step> steps{
            {alone ? SectionSequence::call("nothing on another tab", [] {}) : seq.tick(misc->m_chkHide, true), {}},
            {t.edited.set(first.shown), {}},
            {seq.refuseNext(QStringLiteral("^update %1 ").arg(t.table), 203), {}},
            {seq.apply(), reached, {refusedError},
             {seq.stored("Misc", "HideLocalIP", alone ? "0" : "1"), seq.stored(t.table, t.edited.column, t.fill.stored),
              t.edited.shows(first.shown), SectionSequence::pending(true)}},
        };
        // Reset must go back to what the server holds now, not to what it held at opening: the
        // time-out returns to 30 while the first tab's tick stays, because its statement was
        // accepted.
        if (resetFirst)
            steps << Step{seq.reset(), {}, {},
                          {t.edited.shows(t.fill.shown), SectionSequence::ticked(misc->m_chkHide, !alone), SectionSequence::pending(false)}}
                  << Step{seq.apply(), {}, {}, {seq.stored(t.table, t.edited.column, t.fill.stored)}}
                  // The refused change made again goes through alone.
                  << Step{t.edited.set(first.shown), {}};
        // Both ways meet here with the same edit pending. The first tab's statement must be
        // missing from this Apply, since it already went through in the refused one.
        steps << Step{seq.apply(), {tabUpdate}, {},
                      {seq.stored(t.table, t.edited.column, first.stored), SectionSequence::pending(false)}};
        // Unticking has to count as a change against the '1' the server took. If the page still
        // compared with the '0' from opening, it would see no edit and send nothing.
        if (!alone)
            steps << Step{seq.tick(misc->m_chkHide, false), {}, {}, {SectionSequence::pending(true)}}
                  << Step{seq.apply(), {update("Misc", "HideLocalIP", "0")}, {}, {seq.stored("Misc", "HideLocalIP", "0")}};
        seq.run(steps << Step{seq.apply(), {}});
    }

    // A number with its unit applied again and again: each statement
    // carries the number in the unit shown at that Apply.
    void unitsAppliedAgain_data()
    {
        // The three lists run in parallel: entry i of each gives the number typed, the unit chosen
        // and the value expected on the server. They must be of equal length, since the test
        // counts by `texts`.
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("units");
        QTest::addColumn<QStringList>("stored");
        // 2 GB is 2 * 1024 = 2048, while 1536 MB and 2000 MB are stored unchanged. All stay above
        // the sample hard limit of 500, so the page does not refuse them.
        QTest::newRow("Store Directory") << 2 << QStringList{"1536", "2", "2000", "1"} << QStringList{"MB", "GB", "MB", "GB"}
                                         << QStringList{"1536", "2048", "2000", "1024"};
        // 2 hours are 2 * 3600 = 7200 seconds and 90 minutes are 5400. The second 90 differs from
        // the first by its unit alone, so the change to hours by itself must make the edit
        // pending: 90 * 3600 = 324000.
        QTest::newRow("Webmail") << 6 << QStringList{"2", "90", "90", "30"} << QStringList{"hours", "minutes", "hours", "minutes"}
                                 << QStringList{"7200", "5400", "324000", "1800"};
    }
    void unitsAppliedAgain()
    {
        QFETCH(int, index);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, units);
        QFETCH(QStringList, stored);
        Tab t;
        QVERIFY(open(index, &t));
        QLineEdit *edit = nullptr;
        QComboBox *unit = nullptr;
        // The cast tells the two pages apart: it gives null for the Webmail page, which is then
        // handled in the other branch. A row for a third tab would need a branch of its own.
        if (auto *p = qobject_cast<AdvancedStoreDirectoryWnd *>(m_wnd->m_tab->widget(index))) {
            edit = p->m_edSoft;
            unit = p->m_cboUnitsSoft;
        } else {
            auto *w = qobject_cast<AdvancedWebmailWnd *>(m_wnd->m_tab->widget(index));
            edit = w->m_edExpireTimeout;
            unit = w->m_cboExpireTimeout;
        }
        SectionSequence seq(s, section(index), QStringLiteral("units applied again"));
        QList<Step> steps;
        // The number is typed before the unit is chosen, and choosing must not convert it: 2
        // followed by "hours" is stored as 7200. Pending is checked after the unit, because typing
        // the same number again is no change.
        for (int i = 0; i < texts.size(); ++i) {
            steps << Step{seq.typed(edit, texts.at(i)), {}} << Step{seq.choose(unit, units.at(i)), {}, {}, {SectionSequence::pending(true)}}
                  << Step{seq.apply(), {update(t.table, t.edited.column, stored.at(i))}, {},
                          {seq.stored(t.table, t.edited.column, stored.at(i)), SectionSequence::pending(false)}};
        }
        // Reset must keep the last number together with its last unit. Showing the same amount in
        // another unit would count as a failure.
        steps << Step{seq.reset(), {}, {}, {SectionSequence::text(edit, texts.last()), SectionSequence::shows(unit, units.last())}}
              << Step{seq.apply(), {}};
        seq.run(steps);
    }

    // The store directory refused (the backup directory), corrected,
    // applied, then moved back and applied: each statement carries the
    // path of its Apply alone; the hard limit 0 asked about, kept on No.
    void storeDirectoryAppliedAgain()
    {
        Tab t;
        QVERIFY(open(2, &t));
        auto *p = qobject_cast<AdvancedStoreDirectoryWnd *>(m_wnd->m_tab->widget(2));
        QVERIFY(p);
        // For the Applies that change the directory alone; the first accepted one also carries the
        // soft limit and is written out.
        const auto dir = [](const QString &v) { return update("Directories", "StoreDir", v); };
        SectionSequence seq(s, section(2), QStringLiteral("store directory applied again"));
        // The soft limit typed at the start waits through two refusals and leaves with the first
        // accepted directory. Later the hard limit of 0 is tried twice: Yes goes back to the page
        // with nothing sent, No sends the 0. The question returns at the second Apply, so a Yes
        // settles nothing for later.
        seq.run({
            {seq.typed(p->m_edSoft, "2"), {}},
            {seq.typed(p->m_edStoreDir, "/srv/postbay/backup"), {}},
            {seq.apply(), {}, {"Store directory cannot be same as the backup directory!"},
             {SectionSequence::text(p->m_edSoft, "2"), SectionSequence::pending(true)}},
            {seq.typed(p->m_edStoreDir, "/srv/postbay/archive"), {}},
            {seq.apply(), {}, {"Store directory cannot be same as the archive directory!"}},
            {seq.typed(p->m_edStoreDir, "/srv/postbay/store2"), {}},
            {seq.apply(), {"update Directories set StoreDir='/srv/postbay/store2', StoreFreeSoftLimit='2048'"}, {},
             {seq.stored("Directories", "StoreDir", "/srv/postbay/store2"), SectionSequence::pending(false)}},
            {seq.apply(), {}},
            {seq.typed(p->m_edStoreDir, "/srv/postbay/store"), {}},
            {seq.apply(), {dir("/srv/postbay/store")}, {}, {seq.stored("Directories", "StoreDir", "/srv/postbay/store")}},
            {seq.typed(p->m_edHard, "0"), {}},
            {seq.answer(QMessageBox::Yes), {}},
            {seq.apply(), {}, {"Hard Watchdog limit shouldn't be set to 0." + AdvancedConsole::wantCorrect()},
             {SectionSequence::pending(true)}},
            {seq.answer(QMessageBox::No), {}},
            {seq.apply(), {update("Directories", "StoreFreeHardLimit", "0")}, {"Hard Watchdog limit shouldn't be set to 0." + AdvancedConsole::wantCorrect()},
             {seq.stored("Directories", "StoreFreeHardLimit", "0"), seq.stored("Directories", "StoreDir", "/srv/postbay/store")}},
            {seq.reset(), {}, {}, {SectionSequence::text(p->m_edStoreDir, "/srv/postbay/store"), SectionSequence::text(p->m_edHard, "0")}},
            {seq.apply(), {}},
        });
    }

    // The server holds what the page would refuse if it were typed: the
    // untouched page never stops another tab's Apply; edited, it refuses.
    void untouchedPageNeverStopsAnother_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("refusal");
        // The value is stored before the page opens and never typed, so the page starts out
        // holding something it would refuse.
        QTest::newRow("Security Policy") << 1 << "LockoutResetInterval" << "120"
                                         << "The minutes are out of range. Set correct value before applying, please.";
        // 100 lies below the sample hard limit of 500. touch() lowers that limit to 400, which
        // still leaves the soft limit too small, so the refusal stands.
        QTest::newRow("Store Directory") << 2 << "StoreFreeSoftLimit" << "100"
                                         << "Watchdog Soft Limit must be higher than Watchdog Hard Limit.";
        QTest::newRow("Master Authentication")
            << 3 << "BackendAcl" << "gone" << "You cannot allow master authentication if an existing IP address group is not selected.";
        QTest::newRow("HTTP Proxy") << 4 << "Port" << "0" << "Specify the valid port, please.";
        QTest::newRow("Webmail") << 6 << "MaxPostSize" << "5000" << "Set correct message size limit before applying changes, please.";
    }
    // An edit of the page that leaves what it refuses as it is.
    Action touch(int index, const Tab &t)
    {
        // Neither of the tab's described fields will do here: choosing another group would cure
        // the refusal, and the group box switches off the very mode the refusal is about. The
        // password is typed twice alike so that the confirmation is not what gets refused.
        if (index == 3) {
            auto *p = qobject_cast<AdvancedMasterAuthWnd *>(m_wnd->m_tab->widget(3));
            return SectionSequence::call("type the master password twice", [p] {
                SectionConsole::enter(p->m_edMasterPass, QStringLiteral("alpha1"), true);
                SectionConsole::enter(p->m_edConfirmPassword, QStringLiteral("alpha1"), true);
            });
        }
        // On the proxy page the other field is the port, the value at fault, so the address is
        // changed instead. The remaining tabs use their other field, which leaves the refused
        // column as it is.
        return index == 4 ? t.edited.set(t.values.first().shown) : t.other.set(t.otherValue.shown);
    }
    void untouchedPageNeverStopsAnother()
    {
        QFETCH(int, index);
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(QString, refusal);
        Tab t;
        QVERIFY(open(index, &t, {{column, value}}));
        auto *misc = qobject_cast<AdvancedMiscWnd *>(m_wnd->m_tab->widget(0));
        QVERIFY(misc);
        SectionSequence seq(s, section(index), QStringLiteral("untouched page, another tab applied"));
        // The first Apply passes although the page holds a bad value nobody touched. After touch()
        // the same value stops Apply, and the first tab's edit is held back with it. Reset makes
        // the page count as untouched again, so the last Apply goes through.
        seq.run({
            {seq.tick(misc->m_chkHide, true), {}},
            {seq.apply(), {update("Misc", "HideLocalIP", "1")}, {}, {seq.stored("Misc", "HideLocalIP", "1")}},
            {touch(index, t), {}},
            {seq.tick(misc->m_chkInsert, false), {}},
            {seq.apply(), {}, {refusal}, {SectionSequence::pending(true), seq.stored("Misc", "InsertEnvelopeTo", "1")}},
            {seq.reset(), {}, {}, {SectionSequence::pending(false)}},
            {seq.tick(misc->m_chkInsert, false), {}},
            {seq.apply(), {update("Misc", "InsertEnvelopeTo", "0")}, {}, {seq.stored("Misc", "InsertEnvelopeTo", "0")}},
        });
    }

    // The server holds a proxy without an address, accepted before: Apply
    // of another tab asks nothing about the untouched proxy page; once
    // the page is edited, the question comes again and its answer counts.
    void untouchedProxyAsksNothing()
    {
        // Stored ahead of open() so that the page fills with it. The address described in the Tab
        // does not hold in this test, which therefore uses the port field alone.
        s.store("HttpProxy", "Address", QString());
        Tab t;
        QVERIFY(open(4, &t));
        auto *misc = qobject_cast<AdvancedMiscWnd *>(m_wnd->m_tab->widget(0));
        QVERIFY(misc);
        const QString question = "You should specify address for HTTP proxy!" + AdvancedConsole::wantCorrect();
        SectionSequence seq(s, section(4), QStringLiteral("untouched proxy asks nothing"));
        // Answered Yes, the question holds back the first tab's edit too. Answered No, both tabs
        // are sent, the first tab ahead, and the proxy statement carries the port alone because
        // the address was not edited. The last Apply asks nothing, since the proxy page has not
        // been edited since.
        seq.run({
            {seq.tick(misc->m_chkHide, true), {}},
            {seq.apply(), {update("Misc", "HideLocalIP", "1")}, {}, {seq.stored("Misc", "HideLocalIP", "1")}},
            {t.other.set("8080"), {}},
            {seq.tick(misc->m_chkInsert, false), {}},
            {seq.answer(QMessageBox::Yes), {}},
            {seq.apply(), {}, {question}, {SectionSequence::pending(true), seq.stored("Misc", "InsertEnvelopeTo", "1")}},
            {seq.answer(QMessageBox::No), {}},
            {seq.apply(), {update("Misc", "InsertEnvelopeTo", "0"), update("HttpProxy", "Port", "8080")}, {question},
             {seq.stored("HttpProxy", "Port", "8080"), SectionSequence::pending(false)}},
            {seq.tick(misc->m_chkHide, false), {}},
            {seq.apply(), {update("Misc", "HideLocalIP", "0")}, {}, {seq.stored("Misc", "HideLocalIP", "0")}},
        });
    }

    // A password typed and applied travels once: the next Apply of another
    // field, and an Apply after Reset, leave it alone.
    void passwordAppliedOnce_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("Master Authentication") << 3;
        QTest::newRow("HTTP Proxy") << 4;
    }
    void passwordAppliedOnce()
    {
        QFETCH(int, index);
        // Stored before the page opens, so that it starts with authentication switched on and a
        // user name present.
        if (index == 4) {
            s.store("HttpProxy", "Authentication", "1");
            s.store("HttpProxy", "User", "squid");
        }
        Tab t;
        QVERIFY(open(index, &t));
        QLineEdit *password = nullptr;
        // The same typing opens three separate runs below; its steps can be replayed because each
        // action enters its text anew when it runs.
        QList<Step> typed;
        QString sent;
        SectionSequence seq(s, section(index), QStringLiteral("password applied once"));
        // The master password needs its confirmation typed as well, or the page would refuse
        // Apply. The proxy password has a single field.
        if (auto *p = qobject_cast<AdvancedMasterAuthWnd *>(m_wnd->m_tab->widget(index))) {
            password = p->m_edMasterPass;
            typed << Step{seq.typed(p->m_edMasterPass, "alpha1"), {}} << Step{seq.typed(p->m_edConfirmPassword, "alpha1"), {}};
            sent = "update Cluster set BackendMasterPassword='NUL.DE3:alpha1'";
        } else {
            auto *h = qobject_cast<AdvancedHttpProxyWnd *>(m_wnd->m_tab->widget(index));
            password = h->m_edPassword;
            typed << Step{seq.typed(h->m_edPassword, "alpha1"), {}};
            // The whole statement, with no other column in it. The prefix before the password is
            // not the one used on the master page, so the two texts cannot be shared.
            sent = "update HttpProxy set Password='NUL:alpha1'";
        }
        QVERIFY(password);
        // On the proxy page the fill is proxy.example.com, the first value gate.example.com and
        // the second cache.example.net. The first two runs end by applying the fill again, so that
        // the next run starts from the same server row in the same window.
        const Value first = t.values.at(0);
        const Value second = t.values.at(1);
        // Typed, then Reset: the next Apply of another field leaves it out.
        seq.run(typed + QList<Step>{
            {seq.reset(), {}, {}, {SectionSequence::pending(false)}},
            {t.edited.set(second.shown), {}},
            {seq.apply(), {update(t.table, t.edited.column, second.stored)}, {}},
            {t.edited.set(t.fill.shown), {}},
            {seq.apply(), {update(t.table, t.edited.column, t.fill.stored)}, {}},
        });
        // Typed, the Apply refused, then Reset: the same.
        seq.run(typed + QList<Step>{
            {seq.refuseNext(QStringLiteral("^update %1 ").arg(t.table), 203), {}},
            {seq.apply(), {sent}, {refusedError}, {SectionSequence::pending(true)}},
            {seq.reset(), {}, {}, {SectionSequence::pending(false)}},
            {t.edited.set(second.shown), {}},
            {seq.apply(), {update(t.table, t.edited.column, second.stored)}, {}},
            {t.edited.set(t.fill.shown), {}},
            {seq.apply(), {update(t.table, t.edited.column, t.fill.stored)}, {}},
        });
        // After the accepted password, the next statement carries the other field alone. Reset
        // then goes back to the first value, the one last applied, and the Apply after it still
        // leaves the password out.
        seq.run(typed + QList<Step>{
            {seq.apply(), {sent}, {}, {SectionSequence::pending(false)}},
            {t.edited.set(first.shown), {}},
            {seq.apply(), {update(t.table, t.edited.column, first.stored)}, {}, {seq.stored(t.table, t.edited.column, first.stored)}},
            {t.edited.set(second.shown), {}},
            {seq.reset(), {}, {}, {t.edited.shows(first.shown), SectionSequence::pending(false)}},
            {t.edited.set(second.shown), {}},
            {seq.apply(), {update(t.table, t.edited.column, second.stored)}, {}, {seq.stored(t.table, t.edited.column, second.stored)}},
        });
    }

    // The address-group editor opened from a tab: a choice made before it
    // stays, the new group is offered, and Apply sends the choice alone.
    void groupEditorKeepsTheChoice_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("Security Policy") << 1;
        QTest::newRow("Master Authentication") << 3;
    }
    void groupEditorKeepsTheChoice()
    {
        QFETCH(int, index);
        Tab t;
        QVERIFY(open(index, &t));
        QComboBox *combo = nullptr;
        QPushButton *edit = nullptr;
        QString column;
        // Besides the widgets, the column differs by page. On the security page the group is not
        // the tab's described edited field, so a separate Field is built for it and the Tab
        // supplies just the table name.
        if (auto *p = qobject_cast<AdvancedSecurityPolicyWnd *>(m_wnd->m_tab->widget(index))) {
            combo = p->m_cboInsecure;
            edit = p->m_btnEditInsecure;
            column = "AuthAcl";
        } else {
            auto *m = qobject_cast<AdvancedMasterAuthWnd *>(m_wnd->m_tab->widget(index));
            combo = m->m_cboMaster;
            edit = m->m_btnEditMaster;
            column = "BackendAcl";
        }
        const Field group = comboField(column, combo);
        SectionSequence seq(s, section(index), QStringLiteral("group editor keeps the choice"));
        // Looks for the name among the entries without choosing it, so the check can run while
        // another choice is pending.
        const auto offers = [combo](const QString &name) {
            return Check([combo, name] {
                return combo->findText(name) >= 0 ? QString() : QStringLiteral("%1 does not offer %2").arg(combo->objectName(), name);
            });
        };
        // The new group must appear in the list while "partners" stays chosen and unsent; filling
        // the list again could easily lose the choice. Afterwards "branch" is chosen and applied,
        // which shows that the new entry can really be used.
        seq.run({
            {group.set("partners"), {}},
            {SectionSequence::call("the group editor creates \"branch\"",
                                   [this, edit] {
                                       // Set before the click, because the editor opens during
                                       // click() and the handler has to be in place by then.
                                       s.groupEditor = s.groupEditorCreates(QStringLiteral("branch"));
                                       edit->click();
                                   }),
             {},
             {},
             {group.shows("partners"), offers("branch"), SectionSequence::pending(true)}},
            {seq.apply(), {update(t.table, column, "partners")}, {}, {seq.stored(t.table, column, "partners")}},
            {group.set("branch"), {}},
            {seq.apply(), {update(t.table, column, "branch")}, {}, {seq.stored(t.table, column, "branch")}},
            {seq.reset(), {}, {}, {group.shows("branch"), SectionSequence::pending(false)}},
        });
        // One click, one editor: a second count would mean that it opened again in a later step.
        QCOMPARE(s.groupEditors, 1);
    }

    // "Check now" and the age refresh between an edit and its Apply: they
    // run at once and leave the edit pending; Apply then sends the edit
    // alone, and the server's check stamp stays its own.
    void checkNowBetweenEdits()
    {
        Tab t;
        QVERIFY(open(5, &t));
        auto *p = qobject_cast<AdvancedUpdateWnd *>(m_wnd->m_tab->widget(5));
        QVERIFY(p);
        // This call is a select, not an update, so it is named here as one that changes the
        // server. The steps below then list it among the statements they expect.
        s.changingCalls = QRegularExpression(QStringLiteral("^select UpdateCheck\\("));
        SectionSequence seq(s, section(5), QStringLiteral("check now between edits"));
        // Both presses of the button send the check alone: the beta tick is still unsent after the
        // first, and the second must not carry along the untick of the other box. Reset then
        // restores that box but keeps the beta tick, which has been applied in between. The age
        // refresh is called directly, so the test does not wait for a timer.
        seq.run({
            {seq.tick(p->m_chkCheckBeta, true), {}},
            {seq.press(p->m_btnCheck), {"select UpdateCheck()"}, {},
             {SectionSequence::ticked(p->m_chkCheckBeta, true), SectionSequence::pending(true),
              seq.stored("Update", "VersionToCheck", "")}},
            {SectionSequence::call("the age refreshes", [p] { p->slotTimerCheckUpdate(); }), {}, {},
             {SectionSequence::ticked(p->m_chkCheckBeta, true), SectionSequence::pending(true)}},
            {seq.apply(), {update("Update", "VersionToCheck", "B")}, {},
             {seq.stored("Update", "VersionToCheck", "B"), SectionSequence::pending(false)}},
            {seq.tick(p->m_chkCheckNew, false), {}, {}, {SectionSequence::visible(p->m_chkCheckBeta, true)}},
            {seq.press(p->m_btnCheck), {"select UpdateCheck()"}, {}, {SectionSequence::pending(true)}},
            {seq.reset(), {}, {}, {SectionSequence::ticked(p->m_chkCheckNew, true), SectionSequence::ticked(p->m_chkCheckBeta, true)}},
            {seq.apply(), {}},
        });
    }

    // The group the master authentication names is deleted in the group
    // editor: the page keeps showing it, refuses Apply until an existing
    // group is chosen, keeps what was typed meanwhile, then sends it all.
    void masterGroupDeletedInTheEditor()
    {
        Tab t;
        QVERIFY(open(3, &t));
        auto *p = qobject_cast<AdvancedMasterAuthWnd *>(m_wnd->m_tab->widget(3));
        QVERIFY(p);
        SectionSequence seq(s, section(3), QStringLiteral("group deleted in the editor"));
        // Losing the group is not an edit by the user, so the section is not pending after the
        // editor closes. The password makes it pending, and Apply is refused because "lan" is
        // gone. With "admins" chosen, password and group go out together, and only then must "lan"
        // have left the list.
        seq.run({
            {SectionSequence::call("the group editor deletes \"lan\"",
                                   [this, p] {
                                       // Stands in for the user's work in the editor: the row is
                                       // removed directly in the simulated server's engine while
                                       // the dialog is open.
                                       s.groupEditor = [this](GFormDialog<GWndIPGroup> *d) {
                                           QVERIFY(s.sim->engine().removeRows(QStringLiteral("IpAccessList"),
                                                                              {{QStringLiteral("Name"), QStringLiteral("lan")}}));
                                           // Marks the dialog as having applied something, which
                                           // its own code did not do because the row was removed
                                           // behind it. If the removal fails, QVERIFY returns
                                           // first and the mark is not set.
                                           d->m_applied = true;
                                       };
                                       p->m_btnEditMaster->click();
                                   }),
             {},
             {},
             {SectionSequence::shows(p->m_cboMaster, "lan"), SectionSequence::pending(false)}},
            {seq.typed(p->m_edMasterPass, "alpha1"), {}},
            {seq.typed(p->m_edConfirmPassword, "alpha1"), {}},
            {seq.apply(), {}, {"You cannot allow master authentication if an existing IP address group is not selected."},
             {SectionSequence::text(p->m_edMasterPass, "alpha1"), SectionSequence::shows(p->m_cboMaster, "lan"),
              SectionSequence::pending(true)}},
            {comboField("BackendAcl", p->m_cboMaster).set("admins"), {}},
            {seq.apply(), {"update Cluster set BackendMasterPassword='NUL.DE3:alpha1', BackendAcl='admins'"}, {},
             {seq.stored("Cluster", "BackendAcl", "admins"), SectionSequence::pending(false),
              Check([p] { return p->m_cboMaster->findText("lan") < 0 ? QString() : QStringLiteral("the deleted group is still offered"); })}},
            {seq.apply(), {}},
        });
        // Confirms that the deletion ran in one opened editor and that choosing another group did
        // not open a second.
        QCOMPARE(s.groupEditors, 1);
    }

    // The method ticks applied again, and "Unlock all accounts now" in
    // the middle of an edit: it runs at once, and the edit pending beside
    // it is applied alone afterwards.
    void methodsAppliedAgainAroundAnUnlock()
    {
        Tab t;
        QVERIFY(open(1, &t));
        auto *p = qobject_cast<AdvancedSecurityPolicyWnd *>(m_wnd->m_tab->widget(1));
        QVERIFY(p);
        // Lets the steps name the unlock call among the expected statements, although it is a
        // select.
        s.changingCalls = QRegularExpression(QStringLiteral("^select ResetLockoutTracker\\("));
        // Finds the method by the text in its first column, so its place in the list does not
        // matter.
        const auto tickMethod = [p](const QString &name, bool on) {
            return SectionSequence::call(QStringLiteral("%1 %2").arg(on ? "tick" : "untick", name), [p, name, on] {
                for (int i = 0; i < p->m_lvAuth->topLevelItemCount(); ++i)
                    if (p->m_lvAuth->topLevelItem(i)->text(0) == name) {
                        // Returns at the first match; reaching the end of the loop means the
                        // method is not listed, and the step fails with its name.
                        p->m_lvAuth->topLevelItem(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
                        return;
                    }
                QFAIL(qPrintable(name));
            });
        };
        // Compares the tick with the wanted state. On a mismatch the state must be the opposite of
        // `on`, so the message can be built from `on` alone.
        const auto methodOn = [p](const QString &name, bool on) {
            return Check([p, name, on] {
                for (int i = 0; i < p->m_lvAuth->topLevelItemCount(); ++i)
                    if (p->m_lvAuth->topLevelItem(i)->text(0) == name)
                        return (p->m_lvAuth->topLevelItem(i)->checkState(0) == Qt::Checked) == on
                                   ? QString()
                                   : QStringLiteral("%1 is %2").arg(name, on ? "off" : "on");
                // A missing method fails the check whichever state was asked for, so an empty list
                // cannot pass as "off".
                return QStringLiteral("no method %1").arg(name);
            });
        };
        // The column lists the methods that are off, so ticking a method takes its name out of the
        // value.
        const auto disabled = [](const QString &v) { return update("Security", "DisabledMethods", v); };
        SectionSequence seq(s, section(1), QStringLiteral("methods applied again, an unlock between"));
        // Unticking LOGIN gives 'LOGIN,PLAIN', as PLAIN is already off in the sample row. Ticking
        // PLAIN leaves 'LOGIN', and swapping both in one Apply gives 'PLAIN'. PLAIN is then ticked
        // and the unlock pressed before Apply: the unlock runs on its own, and the tick is still
        // there to be sent after it.
        seq.run({
            {tickMethod("LOGIN", false), {}, {}, {SectionSequence::pending(true)}},
            {seq.apply(), {disabled("LOGIN,PLAIN")}, {}, {seq.stored("Security", "DisabledMethods", "LOGIN,PLAIN")}},
            {tickMethod("PLAIN", true), {}},
            {seq.apply(), {disabled("LOGIN")}, {}, {seq.stored("Security", "DisabledMethods", "LOGIN"), methodOn("PLAIN", true)}},
            {tickMethod("LOGIN", true), {}},
            {tickMethod("PLAIN", false), {}, {}, {SectionSequence::pending(true)}},
            {seq.apply(), {disabled("PLAIN")}, {}, {seq.stored("Security", "DisabledMethods", "PLAIN")}},
            {tickMethod("PLAIN", true), {}},
            {seq.press(p->m_btnUnlock), {"select ResetLockoutTracker()"}, {"All accounts have been unlocked."},
             {methodOn("PLAIN", true), SectionSequence::pending(true)}},
            {seq.apply(), {disabled("")}, {}, {seq.stored("Security", "DisabledMethods", ""), SectionSequence::pending(false)}},
            {seq.reset(), {}, {}, {methodOn("PLAIN", true), methodOn("LOGIN", true)}},
            {seq.apply(), {}},
        });
    }

    // The custom logo chosen and the time-out edited; the server takes the
    // logo and refuses the time-out. Applied again, then Reset: the logo is
    // sent once, and the page shows what the server holds.
    void logoRefusedPartWay_data()
    {
        QTest::addColumn<bool>("resetFirst");
        QTest::newRow("Apply again") << false;
        QTest::newRow("Reset, then Apply") << true;
    }
    void logoRefusedPartWay()
    {
        QFETCH(bool, resetFirst);
        // The directory and the logo in it are deleted when the test function ends, so the file is
        // there for all steps.
        QTemporaryDir files;
        // The same bytes serve twice: as the file the page reads and, in hex, as the argument
        // expected in the call to the server.
        const QByteArray gif =
            QByteArray::fromHex("47494638396101000100800000000000ffffff21f90401000000002c00000000010001000002024401003b");
        const QString path = files.filePath(QStringLiteral("logo.gif"));
        {
            // The inner block closes the file, and so writes out its buffer, before the page opens
            // it by its path.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(gif);
        }
        Tab t;
        QVERIFY(open(6, &t));
        auto *p = qobject_cast<AdvancedWebmailWnd *>(m_wnd->m_tab->widget(6));
        QVERIFY(p && p->logo());
        // The earlier handler is copied before it is replaced, so that dialogs other than the file
        // choice, such as error messages, are still answered as before.
        auto previous = s.seam->answer;
        // Takes the path and the old handler by value, since the handler is stored in the seam and
        // must not depend on this function's local variables.
        s.seam->answer = [path, previous](const UtDialogRequest &r) {
            if (r.kind != UtDialogRequest::OpenFile)
                return previous(r);
            UtDialogAnswer a;
            a.accepted = true;
            a.text = path;
            return a;
        };
        // Covers both calls that change the logo, so a wrongly sent WebmailLogoDefault would be
        // noticed as well as a repeated WebmailLogoSet.
        s.changingCalls = QRegularExpression(QStringLiteral("^select WebmailLogo(Set|Default)\\("));
        const QString logoCall = QStringLiteral("select WebmailLogoSet(\"%1\")").arg(QString::fromLatin1(gif.toHex()));
        // Asks the server through a session of its own instead of trusting the page, and closes
        // that session again within the same check.
        const auto serverLogo = [this](bool custom) {
            return Check([this, custom] {
                tinydb_h session = s.sim->connectAdmin();
                const AdminSimFixture::Table r = AdminSimFixture::query(session, QStringLiteral("select WebmailLogoGet()"));
                tinydb_close(session);
                // The logo counts as custom when the second column of the first row is not empty.
                // No row at all counts as the default logo.
                const bool is = !r.rows.isEmpty() && !r.rows.first().value(1).isEmpty();
                return is == custom ? QString()
                                    : QStringLiteral("the server holds the %1 logo").arg(is ? "custom" : "default");
            });
        };
        // 45 minutes are 2700 seconds. The statement is expected in the refused Apply and again in
        // the one that succeeds.
        const QString timeout = update("Http", "SessionExpireTimeout", "2700");
        SectionSequence seq(s, section(6), QStringLiteral("logo taken, time-out refused"));
        // Apply sends the logo call first and the time-out after it, and just the time-out is
        // refused. The server thus holds the new logo with the old 1800, and the section stays
        // pending for the rest.
        QList<Step> steps{
            {SectionSequence::call("tick the custom logo", [p] { p->m_gbCustomLogo->setChecked(true); }), {}},
            {seq.press(p->m_btnSelect), {}, {}, {SectionSequence::pending(true)}},
            {seq.typed(p->m_edExpireTimeout, "45"), {}},
            {seq.refuseNext(QStringLiteral("^update Http "), 203), {}},
            {seq.apply(), {logoCall, timeout}, {refusedError},
             {serverLogo(true), seq.stored("Http", "SessionExpireTimeout", "1800"), SectionSequence::pending(true)}},
        };
        // Reset puts the time-out back to 30 but must leave the custom logo ticked, since the
        // server has taken it. The Apply after it sends nothing, and 45 has to be typed again to
        // reach the same point as the other row.
        if (resetFirst)
            steps << Step{seq.reset(), {}, {},
                          {SectionSequence::text(p->m_edExpireTimeout, "30"),
                           Check([p] { return p->m_gbCustomLogo->isChecked() ? QString() : QStringLiteral("the page shows the default logo"); }),
                           SectionSequence::pending(false)}}
                  << Step{seq.apply(), {}, {}, {serverLogo(true), seq.stored("Http", "SessionExpireTimeout", "1800")}}
                  << Step{seq.typed(p->m_edExpireTimeout, "45"), {}};
        // The logo call is missing from the expected statements: it was accepted before the
        // refusal and must not be sent a second time.
        steps << Step{seq.apply(), {timeout}, {},
                      {serverLogo(true), seq.stored("Http", "SessionExpireTimeout", "2700"), SectionSequence::pending(false)}}
              << Step{seq.apply(), {}};
        seq.run(steps);
    }

    // Not a list page: no tab adds or removes rows (the security policy's
    // methods are a fixed list of ticks, edited above as a field).
};

// Stands inside the namespace, where the class is found by its plain name. The moc file is
// included at the end because a Q_OBJECT class declared in a .cpp file needs its generated code
// compiled in the same unit, after the class.
VARDO_TEST_MAIN(TestAdvancedSequences)
} // namespace tst_advancedsequences
#include "tst_advancedsequences.moc"
