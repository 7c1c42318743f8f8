/*
 * Drives the IP Address Groups window through whole editing sessions and compares the SQL sent,
 * the messages shown, the rows on the server and the tree. The helpers only build actions and
 * checks; SectionSequence::run performs them step by step, so a step starts from what earlier ones
 * applied. A step gives its action, the expected statements, the expected messages and the checks,
 * in that order, and parts left off at the end are empty. The test functions share the console
 * object s, with init and cleanup run around each of them.
 */
#include "TestMain.h"

#include "DefinitionsConsole.h"
#include "SectionSequence.h"
#include "VIPEdit.h"
#include "VLineEdit.h"
#include "VPushButton.h"

#include <QComboBox>
#include <QLineEdit>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_ipgroupssequences {

// IP Address Groups used as in a working day: several actions in one
// session, each checked for what reached the server and what the tree shows.
class TestIpGroupsSequences : public QObject
{
    Q_OBJECT

    DefinitionsConsole s;

    // The Value as the table and the where clauses spell it; networkShown, with spaces around the
    // slash, is the tree's text for the same entry. Swapping the two would make a lookup miss the
    // entry.
    static inline const QString network = QStringLiteral("192.168.1.0/255.255.255.0");
    static inline const QString networkShown = QStringLiteral("192.168.1.0 / 255.255.255.0");
    static inline const QString former = QStringLiteral("203.0.113.7");

    // The where clause needs both columns, because several rows can share a group's Name. The
    // three texts are filled in by one arg() call, so a percent sign in one of them is not taken
    // for a placeholder.
    static QString update(const QString &assignment, const QString &name, const QString &value)
    {
        return QStringLiteral("update IpAccessList set %1 where Name='%2' and Value='%3'").arg(assignment, name, value);
    }
    SectionSequence::Check stored(const QString &name, const QString &value, const QString &column,
                                  const QString &expected) const
    {
        return s.storedEntry(QStringLiteral("IpAccessList"), name, QStringLiteral("Value"), value, column, expected);
    }

    // The entry dialog on the entry `text` of the group (Edit), or Add with
    // it selected (nothing selected for an empty name); `drive` presses OK.
    SectionSequence::Action dialog(GWndIPGroup *w, bool add, const QString &name, const QString &text,
                                   const QString &what, std::function<void(GDlgIPs *)> drive)
    {
        return s.entryDialog(w, add, name, text, what, &DefinitionsConsole::groupDialog, std::move(drive));
    }
    SectionSequence::Action describe(GWndIPGroup *w, const QString &name, const QString &text, const QString &description)
    {
        // The description is captured by value, since the lambda runs when its step opens the
        // dialog, after this method has returned. An empty text clears the description.
        return dialog(w, false, name, text, QStringLiteral("describe %1 %2 as \"%3\"").arg(name, text, description),
                      [description](GDlgIPs *d) {
                          d->m_edDesc->setText(description);
                          d->m_btnOK->click();
                      });
    }
    // A host added to the admins group.
    SectionSequence::Action addHost(GWndIPGroup *w, const QString &address, const QString &description)
    {
        return dialog(w, true, QStringLiteral("admins"), QStringLiteral("192.168.1.10"),
                      QStringLiteral("add %1 to admins").arg(address), [address, description](GDlgIPs *d) {
                          d->m_ed1->setText(address);
                          d->m_edDesc->setText(description);
                          d->m_btnOK->click();
                      });
    }

private slots:
    void initTestCase() { QVERIFY(s.start()); }
    void cleanupTestCase() { s.sim.reset(); }
    // Runs before each test function. The tests count on the same starting data:
    // descriptionAppliedAgain leaves lan without a description, yet resetThenAnotherEntry expects
    // "Office network" there again.
    void init() { s.init(); }
    void cleanup() { s.cleanup(); }

    // A description applied, edited again (a new text, back to the text
    // shown when the tree was filled, cleared), each Applied: each update
    // carries that Apply's text alone.
    void descriptionAppliedAgain()
    {
        auto *w = s.open<GWndIPGroup>(20);
        QVERIFY(w);
        SectionSequence seq(s, QStringLiteral("IP Address Groups"), QStringLiteral("description applied again"));
        // Builds the whole Apply step for one text. The where clause stays the same throughout,
        // since the description is no part of the key. seq and w are captured by reference, so the
        // lambda must stay within this function.
        const auto applied = [&](const QString &text) {
            return SectionSequence::Step{seq.apply(),
                                         {update(QStringLiteral("Desc='%1'").arg(text), "lan", network)},
                                         {},
                                         {stored("lan", network, "Desc", text),
                                          DefinitionsConsole::listed(w, "lan", networkShown, text),
                                          SectionSequence::pending(false)}};
        };
        // Going back to "Office network" is the telling case: it equals the text the tree was
        // loaded with, but by then the server holds "second", so an update must still go out. A
        // comparison with the first loaded text would drop it. Clearing must send Desc='' and not
        // be skipped as empty. The last Apply expects no statement, so no earlier edit may be left
        // over.
        seq.run({
            {describe(w, "lan", networkShown, "first"), {}, {}, {SectionSequence::pending(true)}},
            applied("first"),
            {describe(w, "lan", networkShown, "second"), {}},
            applied("second"),
            {describe(w, "lan", networkShown, "Office network"), {}, {}, {SectionSequence::pending(true)}},
            applied("Office network"),
            {describe(w, "lan", networkShown, QString()), {}},
            applied(QString()),
            {seq.apply(), {}},
        });
    }

    // Edit, Reset, Apply: nothing is sent and the tree shows what the
    // server holds; then another entry alone.
    void resetThenAnotherEntry()
    {
        auto *w = s.open<GWndIPGroup>(20);
        QVERIFY(w);
        SectionSequence seq(s, QStringLiteral("IP Address Groups"), QStringLiteral("Reset, then another entry"));
        // Reset drops two kinds of pending change together, a description and a tick. The tick on
        // partners must then give one update with no trace of the lan edits. The second Reset
        // follows an Apply, so it must keep the tick just stored and not bring back the state from
        // the start.
        seq.run({
            {describe(w, "lan", networkShown, "first"), {}},
            {DefinitionsConsole::tick(w, "lan", networkShown, false), {}},
            {seq.reset(), {}, {},
             {DefinitionsConsole::listed(w, "lan", networkShown, "Office network"),
              DefinitionsConsole::ticked(w, "lan", networkShown, true), SectionSequence::pending(false)}},
            {seq.apply(), {}, {}, {stored("lan", network, "Desc", "Office network"), stored("lan", network, "Enabled", "1")}},
            {DefinitionsConsole::tick(w, "partners", former, true), {}},
            {seq.apply(), {update("Enabled='1'", "partners", former)}, {},
             {stored("partners", former, "Enabled", "1"), stored("lan", network, "Enabled", "1"),
              DefinitionsConsole::ticked(w, "lan", networkShown, true)}},
            {seq.reset(), {}, {}, {DefinitionsConsole::ticked(w, "partners", former, true)}},
            {describe(w, "partners", former, "back again"), {}},
            {seq.apply(), {update("Desc='back again'", "partners", former)}, {}, {stored("partners", former, "Desc", "back again")}},
        });
    }

    // The entry dialog refuses OK (a reserved name, an entry already
    // defined, a mask that does not fit); each correction keeps what was
    // entered before; then OK and Apply.
    void refusedDialogThenCorrected()
    {
        auto *w = s.open<GWndIPGroup>(20);
        QVERIFY(w);
        SectionSequence seq(s, QStringLiteral("IP Address Groups"), QStringLiteral("refused entry dialog, corrected"));
        bool ran = false;
        // Runs while the dialog is open, inside the click on Add below, so the steps on its fields
        // need a nested seq.run here. Its result leaves through ran, which also stays false if no
        // dialog opens.
        s.groupDialog = [&](GDlgIPs *d) {
            const auto kept = [&](const QString &name, const QString &address, const QString &mask) {
                return QList<SectionSequence::Check>{
                    SectionSequence::visible(d, true), SectionSequence::shows(d->m_cboName, name),
                    SectionSequence::shows(d->m_cboType, "Network/Mask"), SectionSequence::text(d->m_ed1, address),
                    SectionSequence::text(d->m_ed2, mask), SectionSequence::text(d->m_edDesc, "guests"),
                    SectionSequence::pending(false)};
            };
            const auto name = [d](const QString &text) {
                return SectionSequence::call(QStringLiteral("name the group \"%1\"").arg(text),
                                             [d, text] { d->m_cboName->setEditText(text); });
            };
            ran = seq.run({
                {name(QStringLiteral("Any")), {}},
                {seq.choose(d->m_cboType, QStringLiteral("Network/Mask")), {}},
                {seq.typed(d->m_ed1, QStringLiteral("192.168.1.0")), {}},
                {seq.typed(d->m_ed2, QStringLiteral("255.255.255.0")), {}},
                {seq.typed(d->m_edDesc, QStringLiteral("guests")), {}},
                {seq.press(d->m_btnOK), {}, {"Address group name cannot be 'any', it is reserved word."},
                 kept(QStringLiteral("Any"), QStringLiteral("192.168.1.0"), QStringLiteral("255.255.255.0"))},
                {name(QStringLiteral("LAN")), {}},
                {seq.press(d->m_btnOK), {}, {"This address group already exists!"},
                 kept(QStringLiteral("LAN"), QStringLiteral("192.168.1.0"), QStringLiteral("255.255.255.0"))},
                {name(QStringLiteral("guests")), {}},
                {seq.typed(d->m_ed1, QStringLiteral("192.168.2.1")), {}},
                {seq.press(d->m_btnOK), {}, {"The network mask is not valid for this network address."},
                 kept(QStringLiteral("guests"), QStringLiteral("192.168.2.1"), QStringLiteral("255.255.255.0"))},
                {seq.typed(d->m_ed1, QStringLiteral("192.168.2.0")), {}},
                {seq.press(d->m_btnOK), {}, {}, {SectionSequence::visible(d, false)}},
            });
            // A failed step can leave the dialog open; Cancel closes it so that the test goes on
            // to report the failure.
            if (d->isVisible())
                d->m_btnCancel->click();
        };
        w->m_list->clearSelection();
        w->m_btnAdd->click();
        QVERIFY(ran);
        // One dialog in all: a refusal must keep the same dialog open, not close it and open
        // another.
        QCOMPARE(s.dialogs, 1);
        seq.run({
            {seq.apply(),
             {"insert IpAccessList set Name='guests', Value='192.168.2.0/255.255.255.0', Enabled='1', Desc='guests'"},
             {},
             {stored("guests", "192.168.2.0/255.255.255.0", "Desc", "guests"),
              DefinitionsConsole::listed(w, "guests", "192.168.2.0 / 255.255.255.0", "guests"), SectionSequence::pending(false)}},
            {seq.apply(), {}},
        });
    }

    // An entry added, Apply; that entry and another edited, Apply; the
    // entry removed, Apply; an entry with the same key added again, Apply.
    void addEditRemoveAddAgain()
    {
        auto *w = s.open<GWndIPGroup>(20);
        QVERIFY(w);
        SectionSequence seq(s, QStringLiteral("IP Address Groups"), QStringLiteral("add, edit, remove, add again"));
        const QString host = QStringLiteral("192.168.1.20");
        // Selecting and removing happen when the step runs, so this can be built before the host
        // has been added.
        const auto removeHost = SectionSequence::call("remove admins " + host, [w, host] {
            DefinitionsConsole::select(w, QStringLiteral("admins"), host);
            w->m_btnRemove->click();
        });
        // The table starts with six rows, so the counts go 7, 6 and 7. After the first Apply the
        // host is a stored row, and editing it must give an update, not a second insert. When the
        // deleted key comes back it must be a plain insert with the new description; a leftover of
        // the removed entry would show as another statement or as the text "spare".
        seq.run({
            {addHost(w, host, "second workstation"), {}, {}, {DefinitionsConsole::listed(w, "admins", host, "second workstation")}},
            {seq.apply(), {"insert IpAccessList set Name='admins', Value='192.168.1.20', Enabled='1', Desc='second workstation'"}, {},
             {stored("admins", host, "Desc", "second workstation"), seq.rowCount("IpAccessList", 7)}},
            {describe(w, "admins", host, "spare"), {}},
            {describe(w, "lan", networkShown, "office"), {}},
            {seq.apply(), {update("Desc='spare'", "admins", host), update("Desc='office'", "lan", network)}, {},
             {stored("admins", host, "Desc", "spare"), stored("lan", network, "Desc", "office"),
              DefinitionsConsole::listed(w, "admins", host, "spare"), SectionSequence::pending(false)}},
            {removeHost, {}, {}, {DefinitionsConsole::listed(w, "admins", host, "<none>")}},
            {seq.apply(), {"delete from IpAccessList where Name='admins' and Value='192.168.1.20'"}, {},
             {stored("admins", host, "Desc", "<none>"), seq.rowCount("IpAccessList", 6)}},
            {addHost(w, host, "again"), {}, {}, {DefinitionsConsole::listed(w, "admins", host, "again")}},
            {seq.apply(), {"insert IpAccessList set Name='admins', Value='192.168.1.20', Enabled='1', Desc='again'"}, {},
             {stored("admins", host, "Desc", "again"), seq.rowCount("IpAccessList", 7), SectionSequence::pending(false)}},
            {seq.apply(), {}},
        });
    }

    // An entry moved to another group by its name, Apply, moved again,
    // Apply; a group that another group refers to removed after an edit
    // elsewhere, Apply; a group of that name added again, Apply.
    void renamedAndRemovedAgain()
    {
        auto *w = s.open<GWndIPGroup>(20);
        QVERIFY(w);
        SectionSequence seq(s, QStringLiteral("IP Address Groups"), QStringLiteral("renamed, removed, added again"));
        const auto rename = [&](const QString &from, const QString &to) {
            return dialog(w, false, from, QStringLiteral("192.168.1.10"), QStringLiteral("move 192.168.1.10 to %1").arg(to),
                          [to](GDlgIPs *d) {
                              d->m_cboName->setEditText(to);
                              d->m_btnOK->click();
                          });
        };
        // The group is looked up when the check runs, and an empty text means it passed. With
        // expected false, a node that is found gives true == false and the message "the tree still
        // has lan".
        const auto node = [w](const QString &name, bool expected) -> SectionSequence::Check {
            return [w, name, expected] {
                return (w->nodeOf(name) != nullptr) == expected ? QString()
                                                                : QStringLiteral("the tree %1 %2").arg(expected ? "has no" : "still has", name);
            };
        };
        const QString host = QStringLiteral("192.168.1.10");
        // The empty entry text selects the group itself, so Remove takes its entries together and
        // not just one.
        const auto removeLan = SectionSequence::call("remove the group lan", [w] {
            DefinitionsConsole::select(w, QStringLiteral("lan"), QString());
            w->m_btnRemove->click();
        });
        // After the first move admins still holds its reference to lan, stored as =lan, so it
        // stays in the tree; after the second, operators is empty and disappears. The second
        // update must look for Name='operators', the key left by the first Apply. The answer is
        // set before Remove, which asks its question at once. Removing lan takes its two rows and
        // the =lan row, and admins vanishes with that: 6 - 3 = 3 rows, and the new lan makes 4.
        seq.run({
            {rename("admins", "operators"), {}, {}, {node("operators", true), DefinitionsConsole::listed(w, "admins", "lan", "")}},
            {seq.apply(), {update("Name='operators'", "admins", host)}, {},
             {stored("operators", host, "Desc", "Administrator's workstation"), stored("admins", host, "Desc", "<none>")}},
            {rename("operators", "staff"), {}, {}, {node("operators", false), node("staff", true)}},
            {seq.apply(), {update("Name='staff'", "operators", host)}, {},
             {stored("staff", host, "Desc", "Administrator's workstation"), seq.rowCount("IpAccessList", 6)}},
            {describe(w, "partners", former, "relay"), {}},
            {seq.answer(QMessageBox::Ok), {}},
            {removeLan, {}, {"All items with this name will be deleted!"},
             {node("lan", false), node("admins", false), DefinitionsConsole::listed(w, "partners", former, "relay")}},
            {seq.apply(),
             {update("Desc='relay'", "partners", former),
              "delete from IpAccessList where Name='lan' and Value='192.168.1.0/255.255.255.0'",
              "delete from IpAccessList where Name='lan' and Value='10.0.0.1-10.0.0.9'",
              "delete from IpAccessList where Name='admins' and Value='=lan'"},
             {},
             {stored("partners", former, "Desc", "relay"), seq.holdsRow("IpAccessList", "lan", false), seq.rowCount("IpAccessList", 3),
              SectionSequence::pending(false)}},
            {dialog(w, true, QString(), QString(), "add lan again",
                    [](GDlgIPs *d) {
                        d->m_cboName->setEditText(QStringLiteral("lan"));
                        d->m_ed1->setText(QStringLiteral("192.168.1.1"));
                        d->m_btnOK->click();
                    }),
             {}, {}, {node("lan", true)}},
            {seq.apply(), {"insert IpAccessList set Name='lan', Value='192.168.1.1', Enabled='1'"}, {},
             {stored("lan", "192.168.1.1", "Enabled", "1"), seq.rowCount("IpAccessList", 4), SectionSequence::pending(false)}},
        });
    }

    // An Apply the server refuses part-way, then Reset (and a refresh), then
    // Apply: the tree shows what the server holds and nothing that ran is
    // sent again.
    void refusedPartWayThenReset()
    {
        auto *w = s.open<GWndIPGroup>(20);
        QVERIFY(w);
        SectionSequence seq(s, QStringLiteral("IP Address Groups"), QStringLiteral("refused part-way, Reset, Apply"));
        const QString described = update("Desc='relay'", "partners", former);
        // The pattern matches the Desc update and lets the Enabled one through, so the Apply ends
        // with lan changed and partners not. Reset must show that mix: lan unticked, partners with
        // its old text. If the next Apply repeated Enabled='0', the half that ran would not have
        // been taken over as stored.
        seq.run({
            {DefinitionsConsole::tick(w, "lan", networkShown, false), {}},
            {describe(w, "partners", former, "relay"), {}},
            {seq.refuseNext(QStringLiteral("^update IpAccessList set Desc"), 203), {}},
            {seq.apply(), {update("Enabled='0'", "lan", network), described}, {"Error: database table duplicate key"},
             {stored("lan", network, "Enabled", "0"), stored("partners", former, "Desc", "Former partner")}},
            {seq.reset(), {}, {},
             {DefinitionsConsole::ticked(w, "lan", networkShown, false),
              DefinitionsConsole::listed(w, "partners", former, "Former partner"), SectionSequence::pending(false)}},
            {SectionSequence::refresh(w), {}, {},
             {DefinitionsConsole::ticked(w, "lan", networkShown, false),
              DefinitionsConsole::listed(w, "partners", former, "Former partner"), SectionSequence::pending(false)}},
            {seq.apply(), {}, {}, {stored("lan", network, "Enabled", "0"), stored("partners", former, "Desc", "Former partner")}},
            // The refused change made again.
            {describe(w, "partners", former, "relay"), {}},
            {seq.apply(), {described}, {}, {stored("partners", former, "Desc", "relay")}},
        });
    }
};

VARDO_TEST_MAIN(TestIpGroupsSequences)
} // namespace tst_ipgroupssequences
#include "tst_ipgroupssequences.moc"
