#include "TestMain.h"

#include "ClusteringConsole.h"
#include "ClusteringNodeListDlg.h"
#include "ClusteringNodeListItem.h"
#include "ClusteringNodeListWnd.h"
#include "ClusteringOptionsWnd.h"
#include "ClusteringWnd.h"
#include "DBCtrl.h"
#include "DBRow.h"
#include "DBTable.h"
#include "ListLookup.h"
#include "MailWindow.h"
#include "SectionConsole.h"
#include "UtDebugObject.h"
#include "UtKontainer.h"
#include "VListView.h"
#include "VTab.h"
#include "WaitUntil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_clustering {

// Reads the first column in the order the list shows at the moment, so a comparison with it checks
// the sorting as well as the content.
QStringList names(const QTreeWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(0);
    return out;
}

class TestClustering : public QObject
{
    Q_OBJECT

    ClusteringConsole s;

    static QString flagsOf(VListView *list, const QString &node)
    {
        QTreeWidgetItem *item = ListLookup::item(list, node);
        return item ? item->text(ListLookup::column(list, QStringLiteral("Flags"))) : QStringLiteral("<none>");
    }
    // Both of the first two columns must be bold. A node that is not in the list counts as not
    // bold.
    static bool bold(VListView *list, const QString &node)
    {
        QTreeWidgetItem *item = ListLookup::item(list, node);
        return item && item->font(0).weight() == QFont::Bold && item->font(1).weight() == QFont::Bold;
    }
    QString nodeColumn(const QString &node, const QString &column) const
    {
        const SimResult r = s.sim->engine().rows(QStringLiteral("BackendServer"));
        int c = -1;
        for (int i = 0; i < r.columns.size(); ++i)
            if (r.columns.at(i).name == column)
                c = i;
        for (const QVariantList &row : r.rows)
            if (row.value(0).toString() == node)
                return row.value(c).toString();
        return QStringLiteral("<none>");
    }
    // Runs the dialog of the selected node (or a new one) with `drive`.
    void runDialog(ClusteringWnd *wnd, const QString &node, const std::function<void(ClusteringNodeListDlg *)> &drive)
    {
        // The answer must be in place before the click, because the dialog opens and is driven
        // while click() is running. For that reason the callers' lambdas may hold references to
        // their own locals. An empty node name stands for the Add button.
        s.nodeDialog = drive;
        ClusteringNodeListWnd *page = wnd->nodesPage();
        if (node.isEmpty()) {
            page->m_btnAdd->click();
        } else {
            // Edit works on the list's selection, so the wanted node is made the only one selected
            // first. The item is looked up anew on each call, and the node must exist.
            ListLookup::selectOnly(page->m_list, ListLookup::item(page->m_list, node));
            page->m_btnEdit->click();
        }
    }

private slots:
    void initTestCase() { QVERIFY(s.start()); }
    void cleanupTestCase() { s.sim.reset(); }
    // The cluster row is set after the shared init, so each test starts with the mode switched on
    // and node2 as the chosen name. Tests that need another state change the tables again before
    // they open the window.
    void init()
    {
        s.init();
        QVERIFY(s.sim->engine().updateRows(QStringLiteral("Cluster"), {{QStringLiteral("BackendModeEnabled"), "1"},
                                                                      {QStringLiteral("BackendName"), "node2"}}));
    }
    void cleanup() { s.cleanup(); }

    void sectionStaysOutOfTheTree()
    {
        QVERIFY(s.console->open());
        // The normal way to a section must yield no window for number 4. The other tests get
        // theirs from createWnd, which builds the same section without going through the tree.
        QVERIFY(!s.console->openSection(4));
        QCOMPARE(kont()->loadInt(QStringLiteral("clusteringvisibled")), 0);
    }

    void bothTabsLoadAtOnceAndTheComboOffersTheNodes()
    {
        std::unique_ptr<ClusteringWnd> wnd = s.open();
        QVERIFY(wnd);
        QCOMPARE(wnd->m_tab->tabText(0), QStringLiteral("Options"));
        QCOMPARE(wnd->m_tab->tabText(1), QStringLiteral("Cluster Node List"));
        // Both tabs ask for their data on opening, the options before the nodes. The two
        // statements are compared as a list, so a third one or a changed order would fail.
        QCOMPARE(s.sent(), (QStringList{"select BackendModeEnabled, BackendName from Cluster",
                                        "select Name, Hostname, Password, Default, Description from BackendServer"}));
        ClusteringOptionsWnd *options = wnd->optionsPage();
        QVERIFY(options->m_chkEnabled->isChecked());
        QVERIFY(options->m_cboBackendName->isEnabled());
        // The combo holds an empty item followed by the node names, so node1 is index 1 and node2
        // index 2. Later tests use these indices.
        QCOMPARE(ListLookup::texts(options->m_cboBackendName), (QStringList{"", "node1", "node2"}));
        QCOMPARE(options->m_cboBackendName->currentText(), QStringLiteral("node2"));
        VListView *list = wnd->nodesPage()->m_list;
        QCOMPARE(names(list), (QStringList{"node1", "node2"}));
        QCOMPARE(flagsOf(list, QStringLiteral("node1")), QStringLiteral("Default"));
        QCOMPARE(flagsOf(list, QStringLiteral("node2")), QString());
        QVERIFY(bold(list, QStringLiteral("node1")));
        QVERIFY(!bold(list, QStringLiteral("node2")));
        QVERIFY(!ListLookup::item(list, QStringLiteral("node1"))->icon(0).isNull());
        // The password is part of the select, as the dialog works on the same row, but the list
        // must have no column for it.
        QCOMPARE(ListLookup::column(list, QStringLiteral("Password")), -1);
    }

    void withoutAClusterRowTheEmptyItemIsCurrent()
    {
        // Clearing the table leaves no row for the options tab to show or to update.
        QVERIFY(s.sim->engine().clearTable(QStringLiteral("Cluster")));
        QVERIFY(s.console->open());
        std::unique_ptr<ClusteringWnd> wnd(
            qobject_cast<ClusteringWnd *>(s.console->window()->createWnd(4, s.console->window()->rightPane())));
        QVERIFY(wnd);
        wnd->show();
        ClusteringNodeListWnd *nodes = wnd->nodesPage();
        // The window is built by hand here because s.open() waits for the options page to report
        // itself initialized too. This test waits for the nodes and then for the combo to reach
        // three items: the empty one, node1 and node2.
        QVERIFY(waitUntil([nodes] { return nodes->isInitialized(); }));
        QComboBox *combo = wnd->optionsPage()->m_cboBackendName;
        QVERIFY(waitUntil([combo] { return combo->count() == 3; }));
        QCOMPARE(combo->currentIndex(), 0);
        // Nothing to write into: no statement.
        wnd->optionsPage()->m_chkEnabled->click();
        // The number picks one group of pending statements: 100 is the options' group and 200 the
        // nodes', as the test of apply and reset shows.
        QVERIFY(ClusteringConsole::ctrl()->statements(100).isEmpty());
    }

    void switchOffDisablesTheComboAndRegistersAtOnce()
    {
        QVERIFY(s.sim->engine().updateRows(QStringLiteral("Cluster"), {{QStringLiteral("BackendModeEnabled"), "0"}}));
        std::unique_ptr<ClusteringWnd> wnd = s.open();
        QVERIFY(wnd);
        ClusteringOptionsWnd *options = wnd->optionsPage();
        QVERIFY(!options->m_chkEnabled->isChecked());
        QVERIFY(!options->m_cboBackendName->isEnabled());
        // Loading must not count as a change, so nothing may be pending before the first click.
        QVERIFY(ClusteringConsole::ctrl()->isEmpty());
        options->m_chkEnabled->click();
        QVERIFY(options->m_cboBackendName->isEnabled());
        // The update is pending right after the click, without leaving the tab or applying, and it
        // names only the column that changed.
        QCOMPARE(ClusteringConsole::ctrl()->statements(), QStringList{"update Cluster set BackendModeEnabled='1'"});
    }

    void emptyItemAppliedStoresAnEmptyName()
    {
        std::unique_ptr<ClusteringWnd> wnd = s.open();
        QVERIFY(wnd);
        QComboBox *combo = wnd->optionsPage()->m_cboBackendName;
        // Changing the index from the program does not emit activated, the signal a user's choice
        // gives. It is emitted by hand, or the window would not take the change as one made by the
        // user.
        combo->setCurrentIndex(0);
        emit combo->activated(0);
        s.apply();
        QCOMPARE(s.stored(QStringLiteral("Cluster"), QStringLiteral("BackendName")), QString());
    }

    void nodesAreAddedEditedMarkedAndRemoved()
    {
        std::unique_ptr<ClusteringWnd> wnd = s.open();
        QVERIFY(wnd);
        ClusteringNodeListWnd *page = wnd->nodesPage();
        // A main node exists: a new node starts off.
        bool startedAsMain = true;
        // The flag starts as true, the opposite of what is expected, so the test also fails when
        // the dialog never opens.
        runDialog(wnd.get(), QString(), [&](ClusteringNodeListDlg *d) {
            startedAsMain = d->m_chkDefault->isChecked();
            d->m_edID->setText(QStringLiteral("node3"));
            d->m_edHostname->setText(QStringLiteral("node3.example.com"));
            d->m_edDescription->setText(QStringLiteral("Third"));
            d->m_btnOK->click();
        });
        QVERIFY(!startedAsMain);
        // The combo on the other tab follows the node list at once, while the new node is still
        // pending.
        QCOMPARE(ListLookup::texts(wnd->optionsPage()->m_cboBackendName), (QStringList{"", "node1", "node2", "node3"}));
        // node2 becomes the main node: node1 loses its mark and its bold face.
        runDialog(wnd.get(), QStringLiteral("node2"), [](ClusteringNodeListDlg *d) {
            // Only node2 is edited, yet the main mark is exclusive: the checks below expect it to
            // move, with the flag and the bold face taken from node1.
            d->m_chkDefault->setChecked(true);
            d->m_btnOK->click();
        });
        VListView *list = page->m_list;
        QCOMPARE(flagsOf(list, QStringLiteral("node1")), QString());
        QCOMPARE(flagsOf(list, QStringLiteral("node2")), QStringLiteral("Default"));
        QVERIFY(!bold(list, QStringLiteral("node1")));
        QVERIFY(bold(list, QStringLiteral("node2")));
        // The main node first whichever way the list sorts.
        const int description = ListLookup::column(list, QStringLiteral("Description"));
        // The sort runs in both directions because a main node that leads by its description alone
        // would drop to the end in one of them.
        for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            list->header()->setSortIndicator(description, order);
            QCOMPARE(names(list).first(), QStringLiteral("node2"));
        }
        list->header()->setSortIndicator(description, Qt::AscendingOrder);
        // With node2 held at the top, the remaining nodes follow the sort on their descriptions,
        // so node1 comes before node3.
        QCOMPARE(names(list), (QStringList{"node2", "node1", "node3"}));
        // Removing the combo's node makes the empty item current.
        ListLookup::selectOnly(list, ListLookup::item(list, QStringLiteral("node2")));
        page->m_btnRemove->click();
        // node2 is both the main node and the name chosen in the combo. Once it is gone the combo
        // falls back to index 0, which by itself is not a change to the cluster row.
        QCOMPARE(wnd->optionsPage()->m_cboBackendName->currentIndex(), 0);

        s.apply();
        QCOMPARE(nodeColumn(QStringLiteral("node2"), QStringLiteral("Name")), QStringLiteral("<none>"));
        QCOMPARE(nodeColumn(QStringLiteral("node3"), QStringLiteral("Hostname")), QStringLiteral("node3.example.com"));
        // The mark taken from node1 reaches the table too, although its own dialog was never
        // opened.
        QCOMPARE(nodeColumn(QStringLiteral("node1"), QStringLiteral("Default")), QStringLiteral("0"));
        // "Cluster" still names node2: the combo changed nothing.
        QCOMPARE(s.stored(QStringLiteral("Cluster"), QStringLiteral("BackendName")), QStringLiteral("node2"));
    }

    void newNodeStartsAsMainWhenNoneIs()
    {
        // Takes the mark from every node, since the update has no condition, so the new node's
        // dialog finds no main node and should propose itself.
        QVERIFY(s.sim->engine().updateRows(QStringLiteral("BackendServer"), {{QStringLiteral("Default"), "0"}}));
        std::unique_ptr<ClusteringWnd> wnd = s.open();
        QVERIFY(wnd);
        bool startedAsMain = false;
        runDialog(wnd.get(), QString(), [&](ClusteringNodeListDlg *d) {
            startedAsMain = d->m_chkDefault->isChecked();
            // Rejecting the dialog must leave no trace: the list keeps its two nodes and nothing
            // is pending.
            d->reject();
        });
        QCOMPARE(s.nodeDialogs, 1);
        QVERIFY(startedAsMain);
        QCOMPARE(names(wnd->nodesPage()->m_list), (QStringList{"node1", "node2"}));
        QVERIFY(ClusteringConsole::ctrl()->isEmpty());
    }

    void refusedNodeKeepsEveryMark_data()
    {
        // Each row gives the ID typed into the dialog and the message expected. NODE1 differs from
        // the existing node1 only in case, so the comparison of names must ignore case.
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("box");
        QTest::newRow("empty") << "" << "Node ID cannot be empty.";
        QTest::newRow("duplicate in other case") << "NODE1" << "Cluster with this name is already defined.";
    }
    void refusedNodeKeepsEveryMark()
    {
        QFETCH(QString, id);
        QFETCH(QString, box);
        std::unique_ptr<ClusteringWnd> wnd = s.open();
        QVERIFY(wnd);
        bool stayedOpen = false;
        QString restored;
        // The answer tries to rename node2 and make it the main node in one go. After the refused
        // OK it notes whether the dialog is still open and what the row holds, and only then
        // rejects it, because the dialog must be read while it exists.
        runDialog(wnd.get(), QStringLiteral("node2"), [&](ClusteringNodeListDlg *d) {
            d->m_edID->setText(id);
            d->m_chkDefault->setChecked(true);
            d->m_btnOK->click();
            stayedOpen = d->isVisible();
            restored = d->row()->text("Name");
            d->reject();
        });
        QVERIFY(stayedOpen);
        QCOMPARE(s.boxTexts(), QStringList{box});
        QCOMPARE(restored, QStringLiteral("node2"));
        VListView *list = wnd->nodesPage()->m_list;
        QCOMPARE(flagsOf(list, QStringLiteral("node1")), QStringLiteral("Default"));
        QCOMPARE(flagsOf(list, QStringLiteral("node2")), QString());
        // The table too: the next change sends nothing for node1.
        DBTable *nodes = wnd->nodesPage()->table();
        // The list alone could look right while the table behind it had already lost the mark. A
        // later change would then send an update for node1 as well.
        QCOMPARE(nodes->findRow(QStringLiteral("Name"), QStringLiteral("node1"))->text("Default"), QStringLiteral("1"));
        QVERIFY(ClusteringConsole::ctrl()->isEmpty());
        runDialog(wnd.get(), QStringLiteral("node2"), [](ClusteringNodeListDlg *d) {
            d->m_edHostname->setText(QStringLiteral("n2"));
            d->m_btnOK->click();
        });
        // Exactly one statement with one column is expected: no trace of the refused name, of the
        // mark or of node1 may have stayed in the rows.
        QCOMPARE(ClusteringConsole::ctrl()->statements(),
                 QStringList{"update BackendServer set Hostname='n2' where Name='node2'"});
    }

    void applySendsTheOptionsFirstAndResetRestoresBothTabs()
    {
        std::unique_ptr<ClusteringWnd> wnd = s.open();
        QVERIFY(wnd);
        ClusteringOptionsWnd *options = wnd->optionsPage();
        // Index 1 is node1, since the empty item comes first. The hand-made signal again stands
        // for the user's choice.
        options->m_cboBackendName->setCurrentIndex(1);
        emit options->m_cboBackendName->activated(1);
        runDialog(wnd.get(), QStringLiteral("node2"), [](ClusteringNodeListDlg *d) {
            d->m_edDescription->setText(QStringLiteral("Backup store"));
            d->m_btnOK->click();
        });
        // The two tabs register in separate groups, so a change on one does not replace the change
        // on the other.
        QCOMPARE(ClusteringConsole::ctrl()->statements(100), QStringList{"update Cluster set BackendName='node1'"});
        QCOMPARE(ClusteringConsole::ctrl()->statements(200),
                 QStringList{"update BackendServer set Description='Backup store' where Name='node2'"});
        // Reset brings both tabs and the combo back.
        s.reset();
        // Reset empties both groups and puts the loaded values back on screen: node2 in the combo
        // and the old description in the list.
        QVERIFY(ClusteringConsole::ctrl()->isEmpty());
        QCOMPARE(options->m_cboBackendName->currentText(), QStringLiteral("node2"));
        QCOMPARE(ListLookup::item(wnd->nodesPage()->m_list, QStringLiteral("node2"))
                     ->text(ListLookup::column(wnd->nodesPage()->m_list, QStringLiteral("Description"))),
                 QStringLiteral("Second mail store"));
        // Again, and applied: the options' update goes first.
        options->m_cboBackendName->setCurrentIndex(1);
        emit options->m_cboBackendName->activated(1);
        runDialog(wnd.get(), QStringLiteral("node2"), [](ClusteringNodeListDlg *d) {
            d->m_edDescription->setText(QStringLiteral("Backup store"));
            d->m_btnOK->click();
        });
        // The record is cleared just before apply, so that changes() holds only what apply sends.
        s.sim->clearStatements();
        s.apply();
        QCOMPARE(s.changes(), (QStringList{"update Cluster set BackendName='node1'",
                                           "update BackendServer set Description='Backup store' where Name='node2'"}));
        // The first window is destroyed before another is opened. The new one loads from the
        // server, so its values prove the changes were stored and not just kept on screen.
        wnd.reset();
        std::unique_ptr<ClusteringWnd> again = s.open();
        QVERIFY(again);
        QCOMPARE(again->optionsPage()->m_cboBackendName->currentText(), QStringLiteral("node1"));
        QCOMPARE(ListLookup::item(again->nodesPage()->m_list, QStringLiteral("node2"))
                     ->text(ListLookup::column(again->nodesPage()->m_list, QStringLiteral("Description"))),
                 QStringLiteral("Backup store"));
    }

    void typedPasswordTravelsOnceAndIsStoredHashed()
    {
        // The listener is connected before the window opens, so it collects the debug messages
        // from loading onwards. They are searched for the typed password at the end.
        QStringList debugLines;
        const QMetaObject::Connection everything = QObject::connect(
            UtDebugObject::s_instance, &UtDebugObject::signalDebugMessage,
            [&debugLines](int, UtDebugObject::MessageType, const QString &text, const QDateTime &) { debugLines << text; });
        std::unique_ptr<ClusteringWnd> wnd = s.open();
        QVERIFY(wnd);
        // Untouched: nothing at all is sent.
        QString shown;
        // The field shows some text for the stored password. Pressing OK without touching it must
        // leave nothing pending, so that text is not taken for a new password.
        runDialog(wnd.get(), QStringLiteral("node1"), [&](ClusteringNodeListDlg *d) {
            shown = d->m_edPassword->text();
            QCOMPARE(d->m_edPassword->echoMode(), QLineEdit::Password);
            d->m_btnOK->click();
        });
        QVERIFY(!shown.isEmpty());
        QVERIFY(ClusteringConsole::ctrl()->isEmpty());
        runDialog(wnd.get(), QStringLiteral("node1"), [](ClusteringNodeListDlg *d) {
            // Selecting the text first makes the typed characters replace what is shown; otherwise
            // they would be added to it.
            d->m_edPassword->selectAll();
            QTest::keyClicks(d->m_edPassword, QStringLiteral("Tr0ub4dor"));
            d->m_btnOK->click();
        });
        // The pending statement must carry the "NUL:" prefix before the password. It is looked at
        // before apply, and the statement that reached the server is compared separately below.
        const QStringList pending = ClusteringConsole::ctrl()->statements();
        QCOMPARE(pending.size(), 1);
        QVERIFY2(pending.first().contains(QLatin1String("Password='NUL:")), qPrintable(pending.first()));
        s.sim->clearStatements();
        s.apply();
        const QStringList reached = s.changes();
        QCOMPARE(reached.size(), 1);
        QVERIFY2(reached.first().contains(QLatin1String("Password='NUL:Tr0ub4dor'")), qPrintable(reached.first()));
        // The engine checks the typed password against the stored value, and the last line of the
        // test makes sure that value does not contain the password in clear.
        QVERIFY(s.sim->engine().verifyPassword(QStringLiteral("BackendServer"),
                                               {{QStringLiteral("Name"), QStringLiteral("node1")}},
                                               QStringLiteral("Password"), QStringLiteral("Tr0ub4dor")));
        // The connection has no receiver object to end it, and its lambda refers to a local list.
        // It is cut before that list goes out of scope; a message after that would write into a
        // dead object.
        QObject::disconnect(everything);
        for (const QString &line : debugLines)
            QVERIFY2(!line.contains(QLatin1String("Tr0ub4dor")), qPrintable(line));
        QVERIFY(!nodeColumn(QStringLiteral("node1"), QStringLiteral("Password")).contains(QLatin1String("Tr0ub4dor")));
    }
};

VARDO_TEST_MAIN(TestClustering)

} // namespace tst_clustering

#include "tst_clustering.moc"
