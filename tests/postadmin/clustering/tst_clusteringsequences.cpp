/*
 * Runs the clustering options page and node list through scripted sessions against a simulated
 * server. A test builds a list of steps, where a step pairs an action with the statements it must
 * send, the messages it must raise and checks to run after it, and hands the list to a
 * SectionSequence. The whole list is built before its first step runs, so the helpers return
 * deferred actions and checks that read the widgets when called. Node dialogs run their own steps
 * inside an outer step, on the same sequence. The tests share one server, while init and cleanup
 * give each test its own window.
 */
#include "TestMain.h"

#include "ClusteringConsole.h"
#include "ListLookup.h"
#include "SectionSequence.h"
#include "VListView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_clusteringsequences {

using Step = SectionSequence::Step;

// Clustering used as in a working day: the options page and the node list
// beside it, several actions in one session, each checked for what reached
// the server and what the pages show.
class TestClusteringSequences : public QObject
{
    Q_OBJECT

    ClusteringConsole s;
    // Declared after s, so it is also destroyed before s. It is filled by init and emptied by
    // cleanup, and the page pointers held by checks are good only between those two.
    std::unique_ptr<ClusteringWnd> m_wnd;

    static QString optionsUpdate(const QString &assignments)
    {
        // The caller supplies the column, the equals sign and the quotes: "BackendName='node1'"
        // becomes "update Cluster set BackendName='node1'". Unlike the node updates, this
        // statement has no where clause.
        return QStringLiteral("update Cluster set %1").arg(assignments);
    }

    // The node's column as the list shows it.
    SectionSequence::Check listed(const QString &node, const QString &title, const QString &expected) const
    {
        // Fetched while the step list is being built, so the list widget must stay the same one
        // through the whole run, Reset included.
        VListView *list = m_wnd->nodesPage()->m_list;
        // The texts are captured by value and the item is looked up at call time, because the row
        // may not exist yet when the step is written. A check returns an empty string when it
        // passes and the failure text otherwise.
        return [list, node, title, expected] {
            QTreeWidgetItem *item = ListLookup::item(list, node);
            // A missing row becomes a readable failure here, before the item pointer is used.
            if (!item)
                return QStringLiteral("the list has no %1").arg(node);
            // The column is found by its title, so the checks do not depend on the order of the
            // columns.
            const QString shown = item->text(ListLookup::column(list, title));
            // The four values go in with one arg call, which replaces the places in a single pass,
            // so a percent sign in a shown text is not taken for another place. A lost mark would
            // read: node1 shows Flags "", expected "Default".
            return shown == expected ? QString()
                                     : QStringLiteral("%1 shows %2 \"%3\", expected \"%4\"").arg(node, title, shown, expected);
        };
    }
    // Counterpart of listed for a node that was removed or whose dialog was cancelled: here
    // finding a row is the failure.
    SectionSequence::Check notListed(const QString &node) const
    {
        VListView *list = m_wnd->nodesPage()->m_list;
        return [list, node] {
            return ListLookup::item(list, node) ? QStringLiteral("the list still shows %1").arg(node) : QString();
        };
    }
    // Ties the two pages together: the nodes are changed on the list page, and this reads what the
    // combo on the options page makes of it, before any Apply as well as after.
    SectionSequence::Check offers(const QStringList &nodes) const
    {
        QComboBox *combo = m_wnd->optionsPage()->m_cboBackendName;
        return [combo, nodes] {
            const QStringList shown = ListLookup::texts(combo);
            // The comparison is exact, so order counts and the blank first entry has to be given
            // too, as in {"", "node1", "node2"}. In a failure text that blank shows as a leading
            // comma: [,node1,node2].
            return shown == nodes ? QString()
                                  : QStringLiteral("the node combo offers [%1], expected [%2]")
                                        .arg(shown.join(QLatin1Char(',')), nodes.join(QLatin1Char(',')));
        };
    }

    // The node dialog of a node (or of a new one, for an empty name), its
    // own steps run on the same sequence.
    SectionSequence::Action nodeDialog(SectionSequence &seq, const QString &node,
                                       std::function<QList<Step>(ClusteringNodeListDlg *)> steps)
    {
        // Only the label is worked out now; the body runs when the sequence reaches this step. It
        // holds seq by reference, so the sequence must outlive the action, which it does as a
        // local of the test that runs it.
        return SectionSequence::call(node.isEmpty() ? QStringLiteral("add a node") : QStringLiteral("edit ") + node,
                                     [this, &seq, node, steps] {
                                         // The hook has to be in place before the click that opens
                                         // the dialog. It is set when the step runs, not when the
                                         // list is built, because a test may hold several dialog
                                         // actions and each must replace the hook of the one
                                         // before.
                                         s.nodeDialog = [&seq, steps](ClusteringNodeListDlg *d) {
                                             // The steps are made only now because they need the
                                             // widgets of the live dialog. They run nested on the
                                             // outer sequence, while the outer step is still in
                                             // progress.
                                             seq.run(steps(d));
                                             // After an accepted OK or a Cancel the dialog is
                                             // already hidden and this does nothing. If the steps
                                             // end with it still open, for example after a refused
                                             // OK, it is rejected so that the outer step does not
                                             // go on with an open dialog.
                                             if (d->isVisible())
                                                 d->reject();
                                         };
                                         ClusteringNodeListWnd *page = m_wnd->nodesPage();
                                         if (node.isEmpty()) {
                                             page->m_btnAdd->click();
                                         } else {
                                             // Edit works on the selection, so the node is made
                                             // the only selected one first. The lookup happens at
                                             // run time, which lets a list of steps edit node3
                                             // although an earlier step of the same list has yet
                                             // to add it.
                                             ListLookup::selectOnly(page->m_list, ListLookup::item(page->m_list, node));
                                             page->m_btnEdit->click();
                                         }
                                     });
    }
    // A dialog that sets one line edit and is accepted.
    SectionSequence::Action nodeEdited(SectionSequence &seq, const QString &node, const char *edit, const QString &text)
    {
        // The edit is named by its object name, such as "m_edHostname", because the dialog does
        // not exist yet when the step is written. Only the pointer to that name is captured, so it
        // must be a string literal or otherwise outlive the run.
        return nodeDialog(seq, node, [&seq, edit, text](ClusteringNodeListDlg *d) {
            return QList<Step>{{seq.typed(d->findChild<QLineEdit *>(QLatin1String(edit)), text), {}},
                               {seq.press(d->m_btnOK), {}}};
        });
    }
    // Takes the node off the list page only. The delete statement is expected from the Apply that
    // follows, so a step using this lists no statement of its own.
    SectionSequence::Action removeNode(const QString &node)
    {
        return SectionSequence::call(QStringLiteral("remove ") + node, [this, node] {
            ClusteringNodeListWnd *page = m_wnd->nodesPage();
            ListLookup::selectOnly(page->m_list, ListLookup::item(page->m_list, node));
            page->m_btnRemove->click();
        });
    }

private slots:
    // The server is started once for the whole class; the state a single test needs is set up
    // again in init.
    void initTestCase() { QVERIFY(s.start()); }
    void cleanupTestCase() { s.sim.reset(); }
    void init()
    {
        s.init();
        // Must come before the window is opened, so that the pages fill with clustering enabled
        // and node2 chosen. The tests rely on that start: Reset is expected to bring node2 back,
        // and unticking the box has to count as a change. They also count on two nodes, node1
        // marked as default and node2 described as "Second mail store".
        QVERIFY(s.sim->engine().updateRows(QStringLiteral("Cluster"), {{QStringLiteral("BackendModeEnabled"), "1"},
                                                                      {QStringLiteral("BackendName"), "node2"}}));
        m_wnd = s.open();
        QVERIFY(m_wnd);
    }
    void cleanup()
    {
        // The window goes first, while the console and server it works with are still set up.
        m_wnd.reset();
        s.cleanup();
    }

    // The options applied, chosen again (another node, no node, back to the
    // node shown at fill time) and applied each time: each statement carries
    // the value of its Apply alone.
    void optionsAppliedAgain()
    {
        ClusteringOptionsWnd *o = m_wnd->optionsPage();
        SectionSequence seq(s, QStringLiteral("Clustering"), QStringLiteral("options applied again"));
        // Shows that a change is measured against the last Apply and not against the first fill.
        // The stored name goes node2, node1, blank, node2; the last choice equals the value at
        // fill time and must still be sent. Unticking the box then sends BackendModeEnabled alone,
        // and the closing Apply, with nothing changed since, sends nothing.
        seq.run({
            {seq.choose(o->m_cboBackendName, "node1"), {}, {}, {SectionSequence::pending(true)}},
            {seq.apply(), {optionsUpdate("BackendName='node1'")}, {},
             {seq.stored("Cluster", "BackendName", "node1"), SectionSequence::pending(false)}},
            {seq.choose(o->m_cboBackendName, ""), {}},
            {seq.apply(), {optionsUpdate("BackendName=''")}, {}, {seq.stored("Cluster", "BackendName", "")}},
            {seq.choose(o->m_cboBackendName, "node2"), {}, {}, {SectionSequence::pending(true)}},
            {seq.apply(), {optionsUpdate("BackendName='node2'")}, {},
             {seq.stored("Cluster", "BackendName", "node2"), SectionSequence::shows(o->m_cboBackendName, "node2")}},
            {seq.tick(o->m_chkEnabled, false), {}, {}, {SectionSequence::pending(true)}},
            {seq.apply(), {optionsUpdate("BackendModeEnabled='0'")}, {},
             {seq.stored("Cluster", "BackendModeEnabled", "0"), seq.stored("Cluster", "BackendName", "node2")}},
            {seq.apply(), {}},
        });
    }

    // Edit, Reset, Apply: nothing is sent and the pages show what the server
    // holds; then another field alone.
    void resetThenAnotherField()
    {
        ClusteringOptionsWnd *o = m_wnd->optionsPage();
        SectionSequence seq(s, QStringLiteral("Clustering"), QStringLiteral("Reset, then another field"));
        // One Reset has to drop edits on both pages: the combo returns from node1 to node2 and the
        // description to "Second mail store". The later Apply of the checkbox also checks the
        // stored description, to show that the dropped node edit did not travel with it.
        seq.run({
            {seq.choose(o->m_cboBackendName, "node1"), {}},
            {nodeEdited(seq, "node2", "m_edDescription", "Backup store"), {}},
            {seq.reset(), {}, {},
             {SectionSequence::shows(o->m_cboBackendName, "node2"), listed("node2", "Description", "Second mail store"),
              SectionSequence::pending(false)}},
            {seq.apply(), {}, {}, {seq.stored("Cluster", "BackendName", "node2")}},
            {seq.tick(o->m_chkEnabled, false), {}},
            {seq.apply(), {optionsUpdate("BackendModeEnabled='0'")}, {},
             {seq.stored("Cluster", "BackendModeEnabled", "0"), seq.stored("Cluster", "BackendName", "node2"),
              seq.stored("BackendServer", "Description", "Second mail store", "node2")}},
            // Reset after that Apply keeps what was applied.
            {seq.reset(), {}, {},
             {SectionSequence::ticked(o->m_chkEnabled, false), SectionSequence::shows(o->m_cboBackendName, "node2")}},
            {nodeEdited(seq, "node1", "m_edHostname", "n1.example.com"), {}},
            {seq.apply(), {"update BackendServer set Hostname='n1.example.com' where Name='node1'"}, {},
             {seq.stored("BackendServer", "Hostname", "n1.example.com", "node1")}},
        });
    }

    // The node dialog refuses OK (no node ID, then one another node has);
    // each correction keeps what was typed before; then OK and Apply.
    void refusedDialogThenCorrected()
    {
        SectionSequence seq(s, QStringLiteral("Clustering"), QStringLiteral("refused node dialog, corrected"));
        // The state expected after a refused OK: the dialog is still open, the typed fields and
        // the tick are untouched, and the page has nothing pending because no node was accepted.
        // The ID is a parameter since it alone differs between the two refusals, first empty and
        // then "NODE2".
        const auto kept = [](ClusteringNodeListDlg *d, const QString &id) {
            return QList<SectionSequence::Check>{SectionSequence::visible(d, true), SectionSequence::text(d->m_edID, id),
                                                 SectionSequence::text(d->m_edHostname, "node3.example.com"),
                                                 SectionSequence::text(d->m_edDescription, "Third"),
                                                 SectionSequence::ticked(d->m_chkDefault, true), SectionSequence::pending(false)};
        };
        // Accepting node3 as default takes the mark from node1 in the list at once, before any
        // Apply. The Apply therefore needs two statements, one clearing node1 and one inserting
        // node3, and none for node2, whose mark did not change. The refusal messages belong to the
        // inner steps, so the outer step expects none.
        seq.run({
            {nodeDialog(seq, QString(),
                        [&](ClusteringNodeListDlg *d) {
                            // "NODE2" is refused although the list holds "node2", so the duplicate
                            // test has to ignore case. Each inner OK is judged by its own step,
                            // and only the third, with "node3", may hide the dialog.
                            return QList<Step>{
                                {seq.typed(d->m_edHostname, "node3.example.com"), {}},
                                {seq.typed(d->m_edDescription, "Third"), {}},
                                {seq.tick(d->m_chkDefault, true), {}},
                                {seq.press(d->m_btnOK), {}, {"Node ID cannot be empty."}, kept(d, QString())},
                                {seq.typed(d->m_edID, "NODE2"), {}},
                                {seq.press(d->m_btnOK), {}, {"Cluster with this name is already defined."}, kept(d, "NODE2")},
                                {seq.typed(d->m_edID, "node3"), {}},
                                {seq.press(d->m_btnOK), {}, {}, {SectionSequence::visible(d, false)}},
                            };
                        }),
             {},
             {},
             {listed("node3", "Flags", "Default"), listed("node1", "Flags", ""), listed("node2", "Flags", ""),
              offers({"", "node1", "node2", "node3"}), SectionSequence::pending(true)}},
            {seq.apply(),
             {"update BackendServer set Default='0' where Name='node1'",
              "insert BackendServer set Name='node3', Hostname='node3.example.com', Default='1', Description='Third'"},
             {},
             {seq.stored("BackendServer", "Default", "1", "node3"), seq.stored("BackendServer", "Default", "0", "node1"),
              seq.stored("BackendServer", "Description", "Third", "node3"), SectionSequence::pending(false)}},
            {seq.apply(), {}},
        });
        // Both refusals must have kept the same dialog open, so one is counted. The count also
        // catches a dialog that never opened, whose inner steps would not have run at all.
        QCOMPARE(s.nodeDialogs, 1);
    }

    // Dialogs cancelled after typing, then opened again: nothing of the
    // cancelled input stays in the list, the next dialog or the Apply.
    void cancelledThenOpenedAgain()
    {
        SectionSequence seq(s, QStringLiteral("Clustering"), QStringLiteral("cancelled, opened again"));
        // Builds the closing step of a cancelled dialog, including the check that it really went
        // away, since nodeDialog would otherwise hide a failed Cancel by rejecting the dialog
        // itself.
        const auto cancel = [&seq](ClusteringNodeListDlg *d) { return Step{seq.press(d->m_btnCancel), {}, {}, {SectionSequence::visible(d, false)}}; };
        seq.run({
            {nodeDialog(seq, QString(),
                        [&](ClusteringNodeListDlg *d) {
                            return QList<Step>{{seq.typed(d->m_edID, "node3"), {}}, cancel(d)};
                        }),
             {}, {}, {notListed("node3"), offers({"", "node1", "node2"}), SectionSequence::pending(false)}},
            {nodeDialog(seq, "node2",
                        [&](ClusteringNodeListDlg *d) {
                            // Ticking the default mark for node2 would take it from node1 if
                            // accepted. After Cancel, node1 must still show "Default" and nothing
                            // may be pending.
                            return QList<Step>{{seq.typed(d->m_edDescription, "Backup store"), {}},
                                               {seq.tick(d->m_chkDefault, true), {}}, cancel(d)};
                        }),
             {}, {}, {listed("node2", "Description", "Second mail store"), listed("node1", "Flags", "Default"),
                      SectionSequence::pending(false)}},
            {nodeDialog(seq, "node2",
                        [&](ClusteringNodeListDlg *d) {
                            // OK on an untouched dialog closes it but must not count as a change.
                            // Input left over from the cancelled dialog before it would show up
                            // here as a pending edit.
                            return QList<Step>{{seq.press(d->m_btnOK), {}, {},
                                                {SectionSequence::visible(d, false)}}};
                        }),
             {}, {}, {SectionSequence::pending(false)}},
            {nodeDialog(seq, "node2",
                        [&](ClusteringNodeListDlg *d) {
                            // The action does nothing; it exists so that the checks can read the
                            // fields of the fresh dialog before the next step types into them.
                            return QList<Step>{{SectionSequence::call("the dialog opens", [] {}), {}, {},
                                                {SectionSequence::text(d->m_edDescription, "Second mail store"),
                                                 SectionSequence::ticked(d->m_chkDefault, false)}},
                                               {seq.typed(d->m_edDescription, "Backup store"), {}},
                                               {seq.press(d->m_btnOK), {}}};
                        }),
             {}, {}, {listed("node2", "Description", "Backup store")}},
            {seq.apply(), {"update BackendServer set Description='Backup store' where Name='node2'"}, {},
             {seq.stored("BackendServer", "Description", "Backup store", "node2"), seq.stored("BackendServer", "Default", "1", "node1")}},
        });
        // One dialog for the new node and three for node2.
        QCOMPARE(s.nodeDialogs, 4);
    }

    // A node added and applied, then it and another one edited, applied; a
    // node removed, applied, and one with the same ID added, applied.
    void nodesAddedEditedRemovedAddedAgain()
    {
        SectionSequence seq(s, QStringLiteral("Clustering"), QStringLiteral("add, edit, remove, add again"));
        // Both additions use the ID node3 and differ only in the host, so that the second can show
        // whether anything of the first node survived its removal.
        const auto add = [&](const QString &host) {
            return nodeDialog(seq, QString(), [&seq, host](ClusteringNodeListDlg *d) {
                return QList<Step>{{seq.typed(d->m_edID, "node3"), {}},
                                   {seq.typed(d->m_edHostname, host), {}},
                                   {seq.press(d->m_btnOK), {}, {}, {SectionSequence::visible(d, false)}}};
            });
        };
        // The updates carry only the column that was edited, and an insert leaves out Description
        // when none was typed but still sends Default='0'. The second node3 must have an empty
        // description, not the "Third store" of the removed one. The row count goes from 2 after
        // the delete to 3 after the second insert.
        seq.run({
            {add("node3.example.com"), {}, {}, {listed("node3", "Hostname", "node3.example.com")}},
            {seq.apply(), {"insert BackendServer set Name='node3', Hostname='node3.example.com', Default='0'"}, {},
             {seq.stored("BackendServer", "Hostname", "node3.example.com", "node3"), SectionSequence::pending(false)}},
            {nodeEdited(seq, "node3", "m_edDescription", "Third store"), {}},
            {nodeEdited(seq, "node1", "m_edHostname", "n1.example.com"), {}},
            {seq.apply(),
             {"update BackendServer set Description='Third store' where Name='node3'",
              "update BackendServer set Hostname='n1.example.com' where Name='node1'"},
             {},
             {seq.stored("BackendServer", "Description", "Third store", "node3"),
              seq.stored("BackendServer", "Hostname", "n1.example.com", "node1"), listed("node3", "Description", "Third store")}},
            {removeNode("node3"), {}, {}, {notListed("node3"), offers({"", "node1", "node2"})}},
            {seq.apply(), {"delete from BackendServer where Name='node3'"}, {},
             {seq.holdsRow("BackendServer", "node3", false), seq.rowCount("BackendServer", 2)}},
            {add("node3.example.net"), {}, {}, {listed("node3", "Hostname", "node3.example.net"), listed("node3", "Description", "")}},
            {seq.apply(), {"insert BackendServer set Name='node3', Hostname='node3.example.net', Default='0'"}, {},
             {seq.stored("BackendServer", "Hostname", "node3.example.net", "node3"),
              seq.stored("BackendServer", "Description", "", "node3"), seq.rowCount("BackendServer", 3)}},
            {seq.apply(), {}},
        });
        // Two additions and two edits; the removal is not counted as a node dialog.
        QCOMPARE(s.nodeDialogs, 4);
    }

    // The main node moved to another node, applied; moved back, applied;
    // then the node the options name renamed: the list, its marks and the
    // combo follow each step, and each Apply sends that step alone.
    void mainNodeMovedAndCurrentNodeRenamed()
    {
        ClusteringOptionsWnd *o = m_wnd->optionsPage();
        SectionSequence seq(s, QStringLiteral("Clustering"), QStringLiteral("main node moved, node renamed"));
        // The main node is moved by ticking the mark on the node that is to get it, never by
        // unticking the old one. The list has to clear the other mark by itself, which the steps
        // check before each Apply.
        const auto mark = [&](const QString &node, bool on) {
            return nodeDialog(seq, node, [&seq, on](ClusteringNodeListDlg *d) {
                return QList<Step>{{seq.tick(d->m_chkDefault, on), {}}, {seq.press(d->m_btnOK), {}}};
            });
        };
        // A move needs two updates, one for the node gaining the mark and one for the node losing
        // it. In the rename, the where clause finds the row by its old ID, node2. The combo then
        // shows blank, yet that blank must not be taken for a choice: the Apply sends the rename
        // alone and no BackendName=''.
        seq.run({
            {mark("node2", true), {}, {}, {listed("node2", "Flags", "Default"), listed("node1", "Flags", "")}},
            {seq.apply(),
             {"update BackendServer set Default='0' where Name='node1'", "update BackendServer set Default='1' where Name='node2'"},
             {},
             {seq.stored("BackendServer", "Default", "1", "node2"), seq.stored("BackendServer", "Default", "0", "node1"),
              SectionSequence::pending(false)}},
            {mark("node1", true), {}, {}, {listed("node1", "Flags", "Default"), listed("node2", "Flags", "")}},
            {seq.apply(),
             {"update BackendServer set Default='1' where Name='node1'", "update BackendServer set Default='0' where Name='node2'"},
             {},
             {seq.stored("BackendServer", "Default", "1", "node1"), seq.stored("BackendServer", "Default", "0", "node2")}},
            {seq.reset(), {}, {}, {listed("node1", "Flags", "Default"), listed("node2", "Flags", ""), SectionSequence::pending(false)}},
            // Renamed: the combo no longer finds the stored name; "Cluster"
            // keeps it until the administrator chooses.
            {nodeEdited(seq, "node2", "m_edID", "node2b"), {}, {},
             {offers({"", "node1", "node2b"}), SectionSequence::shows(o->m_cboBackendName, "")}},
            {seq.apply(), {"update BackendServer set Name='node2b' where Name='node2'"}, {},
             {seq.holdsRow("BackendServer", "node2b", true), seq.holdsRow("BackendServer", "node2", false),
              seq.stored("Cluster", "BackendName", "node2")}},
            {seq.choose(o->m_cboBackendName, "node2b"), {}},
            {seq.apply(), {optionsUpdate("BackendName='node2b'")}, {}, {seq.stored("Cluster", "BackendName", "node2b")}},
            {seq.reset(), {}, {}, {SectionSequence::shows(o->m_cboBackendName, "node2b"), listed("node2b", "Hostname", "node2.example.com")}},
            {seq.apply(), {}},
        });
    }

    // An Apply the server refuses on the node list after the options'
    // update ran, then Reset and Apply: the pages show what the server
    // holds and nothing that ran is sent again.
    void refusedPartWayThenReset()
    {
        ClusteringOptionsWnd *o = m_wnd->optionsPage();
        SectionSequence seq(s, QStringLiteral("Clustering"), QStringLiteral("refused part-way, Reset, Apply"));
        // Kept in one place because the same text is expected twice: first as the statement the
        // server refuses, later as the one that goes through.
        const QString nodeUpdate = QStringLiteral("update BackendServer set Description='Backup store' where Name='node2'");
        // The pattern matches only node updates, so "update Cluster" passes and the refusal falls
        // on the second statement of the Apply. That leaves node1 stored as the name while the
        // description stays old. Reset must take up both, so the next Apply has nothing to send.
        // At the end node2 is sent again, because node1 is now the value to compare with.
        seq.run({
            {seq.choose(o->m_cboBackendName, "node1"), {}},
            {nodeEdited(seq, "node2", "m_edDescription", "Backup store"), {}},
            {seq.refuseNext(QStringLiteral("^update BackendServer"), 203), {}},
            {seq.apply(), {optionsUpdate("BackendName='node1'"), nodeUpdate}, {"Error: database table duplicate key"},
             {seq.stored("Cluster", "BackendName", "node1"), seq.stored("BackendServer", "Description", "Second mail store", "node2")}},
            {seq.reset(), {}, {},
             {SectionSequence::shows(o->m_cboBackendName, "node1"), listed("node2", "Description", "Second mail store"),
              SectionSequence::pending(false)}},
            {seq.apply(), {}, {}, {seq.stored("Cluster", "BackendName", "node1")}},
            // The refused change made again goes through alone.
            {nodeEdited(seq, "node2", "m_edDescription", "Backup store"), {}},
            {seq.apply(), {nodeUpdate}, {}, {seq.stored("BackendServer", "Description", "Backup store", "node2")}},
            {seq.choose(o->m_cboBackendName, "node2"), {}},
            {seq.apply(), {optionsUpdate("BackendName='node2'")}, {}, {seq.stored("Cluster", "BackendName", "node2")}},
        });
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included below;
// without it the meta-object would be missing at link time and QtTest could not find the slots.
// The include stands after the namespace is closed because moc writes out the qualified class name
// itself.
VARDO_TEST_MAIN(TestClusteringSequences)
} // namespace tst_clusteringsequences
#include "tst_clusteringsequences.moc"
