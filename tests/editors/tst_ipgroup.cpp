// The IP address groups editor as a section window: the tree of groups and
// entries with their display forms and icons, adding with the proposed
// group name, renaming an entry's group, and the removal rules (a group
// after a question, with every reference to it; an entry alone; the last
// entry with its group and the references to it).

#include "TestMain.h"

#include "DBConn.h"
#include "DBCtrl.h"
#include "GDlgIPs.h"
#include "GEditorImages.h"
#include "GIPGroupItem.h"
#include "GWndIPGroup.h"
#include "definitions_fixture.h"

#include <memory>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_ipgroup {

namespace {

// Compares the pictures by content, through QImage, because QPixmap has no such comparison. A null
// pointer counts as different.
bool samePicture(const QPixmap *a, const char *name)
{
    return a && a->toImage() == GEditorImages::pixmap(QLatin1String(name)).toImage();
}

// Each row reads name, value, on flag and description. The order matters twice: removal_data()
// picks rows by index, and removal() compares whole lists with the server's. Row 1, "=lan", is an
// entry of "admins" that refers to the group "lan".
const QStringList sampleRows{
    QStringLiteral("admins|192.168.1.10|1|Administrator's workstation"),
    QStringLiteral("admins|=lan|1|"),
    QStringLiteral("lan|10.0.0.1-10.0.0.9|1|Servers"),
    QStringLiteral("lan|192.168.1.0/255.255.255.0|1|Office network"),
    QStringLiteral("partners|'mx.example.com'|1|Partner relay"),
    QStringLiteral("partners|203.0.113.7|0|Former partner"),
};

// Works on its own copy and keeps the order of what is left, so the result can be compared
// directly with the server's rows.
QStringList without(QStringList rows, const QStringList &gone)
{
    for (const QString &g : gone)
        rows.removeAll(g);
    return rows;
}

} // namespace

// open() builds the server, the recorder and the window, in that order, and cleanup() takes them
// down in reverse. In between a test steers the boxes through m_boxAnswers and the entry dialog
// through m_driveDialog.
class TestIPGroup : public QObject
{
    Q_OBJECT

    std::unique_ptr<DefinitionsServer> m_server;
    std::unique_ptr<SeamRecorder> m_seam;
    std::unique_ptr<GWndIPGroup> m_window;
    // Answers for message boxes in order; once the list is empty, Cancel is pressed.
    QList<QMessageBox::StandardButton> m_boxAnswers;
    // Drives the entry dialog when it is run; no driver: Cancel.
    std::function<bool(GDlgIPs *)> m_driveDialog;

    // Without groups the sample rows are used; a list of name and value pairs is set on the server
    // before the window loads. Returns false if any step fails, so the caller has to check it.
    bool open(const QList<std::pair<QString, QString>> &groups = {})
    {
        m_server = std::make_unique<DefinitionsServer>();
        if (!m_server->startWithSamples())
            return false;
        if (!groups.isEmpty() && !m_server->setGroups(groups))
            return false;
        m_seam = std::make_unique<SeamRecorder>();
        m_seam->answer = [this](const UtDialogRequest &r) {
            UtDialogAnswer a;
            if (r.kind == UtDialogRequest::Modal) {
                auto *dialog = dynamic_cast<GDlgIPs *>(r.dialog);
                // Accepted needs all three: the expected dialog class, a driver, and a driver that
                // returns true. A missing driver therefore acts like Cancel.
                a.result = dialog && m_driveDialog && m_driveDialog(dialog) ? QDialog::Accepted
                                                                            : QDialog::Rejected;
                return a;
            }
            if (!m_boxAnswers.isEmpty())
                return pressed(m_boxAnswers.takeFirst());
            return pressed(QMessageBox::Cancel);
        };
        m_window = std::make_unique<GWndIPGroup>(nullptr, QString(), false);
        m_window->show();
        m_window->initView(false, 20);
        // The load finishes in the event loop; until then there is no tree to look at.
        return waitUntil([&] { return m_window->isInitialized(); });
    }

    GDefinitionItem *item(const QString &group, const QString &entry = QString())
    {
        GIPGroupItem *node = m_window->nodeOf(group);
        return entry.isEmpty() ? node : entryOf(node, entry);
    }

    int questions() const { return m_seam->count(UtDialogRequest::Message); }
    QStringList serverRows() { return m_server->rowTexts(QStringLiteral("IpAccessList")); }

private slots:
    // The window goes first, while the connection it was loaded from still exists. The driver is
    // dropped because it refers to locals of a test that has ended.
    void cleanup()
    {
        m_window.reset();
        m_seam.reset();
        m_server.reset();
        m_boxAnswers.clear();
        m_driveDialog = nullptr;
    }

    void displayForms_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("icon"); // empty: the group icon
        QTest::newRow("host") << "192.168.1.10" << "192.168.1.10" << "g_ipaddresshost.png";
        QTest::newRow("host name") << "'mx.example.com'" << "mx.example.com" << "g_ipaddresshost.png";
        // The slash gets spaces round it for display, while the dash of a range turns into " to ".
        QTest::newRow("network") << "192.168.1.0/255.255.255.0" << "192.168.1.0 / 255.255.255.0"
                                 << "g_ipaddressrange.png";
        QTest::newRow("range") << "10.0.0.1-10.0.0.9" << "10.0.0.1 to 10.0.0.9" << "g_ipaddressrange.png";
        QTest::newRow("group") << "=lan" << "lan" << "";
        // The leading '=' decides first: the dash belongs to the group's name and must not be read
        // as a range.
        QTest::newRow("group with a dash") << "=lan-2" << "lan-2" << "";
        // After '=' the quotes are part of the name and stay; they are dropped only round a host
        // name.
        QTest::newRow("quoted group name") << "='x'" << "'x'" << "";
        // A single quote is no pair, so nothing is stripped and the value still counts as a host.
        QTest::newRow("one quote") << "'half" << "'half" << "g_ipaddresshost.png";
    }
    void displayForms()
    {
        QFETCH(QString, value);
        QFETCH(QString, shown);
        QFETCH(QString, icon);
        QCOMPARE(GIPGroupItem::displayValue(value), shown);
        // For a group the very same pixmap object is expected, so the pointers are compared; for
        // the others the picture's content is.
        if (icon.isEmpty())
            QCOMPARE(GIPGroupItem::valuePixmap(value), GIPGroupItem::pixmapIPGroup(false));
        else
            QVERIFY(samePicture(GIPGroupItem::valuePixmap(value), qPrintable(icon)));
    }

    // The same pointer on a second call shows that the picture is kept and not loaded again. The
    // flag picks the size: false is 16 x 16, true 14 x 14.
    void groupIconsAreLoadedOnceAndDrawn()
    {
        const QPixmap *large = GIPGroupItem::pixmapIPGroup(false);
        const QPixmap *small = GIPGroupItem::pixmapIPGroup(true);
        QCOMPARE(GIPGroupItem::pixmapIPGroup(false), large);
        QCOMPARE(large->size(), QSize(16, 16));
        QCOMPARE(small->size(), QSize(14, 14));
    }

    void sampleGroupsAsATree()
    {
        QVERIFY(open());
        QCOMPARE(m_window->nodeCount(), 3);
        QStringList lines = treeLines(m_window->m_list);
        // Three nodes and their six entries make nine lines.
        QCOMPARE(lines.size(), 9);
        for (const char *name : {"lan", "admins", "partners"}) {
            GDefinitionItem *node = item(QLatin1String(name));
            QVERIFY(node);
            QCOMPARE(node->childCount(), 2);
            QVERIFY(node->isExpanded());
            QVERIFY(!node->isEditable());
            // No check state at all, rather than an unchecked one, so a group shows no check box;
            // only entries can be switched.
            QVERIFY(!node->data(0, Qt::CheckStateRole).isValid());
            QVERIFY(node->text(1).isEmpty());
        }
        QVERIFY(item(QStringLiteral("lan"), QStringLiteral("10.0.0.1 to 10.0.0.9")));
        // This "lan" is the reference held by "admins", shown without its '=', and not the group's
        // own node.
        QVERIFY(item(QStringLiteral("admins"), QStringLiteral("lan")));
        GDefinitionItem *host = item(QStringLiteral("partners"), QStringLiteral("mx.example.com"));
        QVERIFY(host);
        QCOMPARE(host->text(1), QStringLiteral("Partner relay"));
        QVERIFY(host->isOn());
        QVERIFY(!item(QStringLiteral("partners"), QStringLiteral("203.0.113.7"))->isOn());
        QCOMPARE(m_window->m_list->headerItem()->text(0), QStringLiteral("Item"));
        QCOMPARE(m_window->m_list->headerItem()->text(1), QStringLiteral("Description"));
    }

    // A lookup that ignored case would put both entries under one node.
    void namesDifferingInCaseMakeTwoNodes()
    {
        QVERIFY(open({{QStringLiteral("lan"), QStringLiteral("1.1.1.1")},
                      {QStringLiteral("LAN"), QStringLiteral("2.2.2.2")}}));
        QCOMPARE(m_window->nodeCount(), 2);
        QVERIFY(item(QStringLiteral("lan"), QStringLiteral("1.1.1.1")));
        QVERIFY(item(QStringLiteral("LAN"), QStringLiteral("2.2.2.2")));
    }

    // Starts with a single group and removes it, so the tree becomes empty through the editor's
    // own removal.
    void emptyTableGivesAnEmptyTree()
    {
        QVERIFY(open({{QStringLiteral("x"), QStringLiteral("1.1.1.1")}}));
        m_boxAnswers = {QMessageBox::Ok};
        m_window->selectItem(item(QStringLiteral("x")));
        m_window->remove();
        QCOMPARE(m_window->m_list->topLevelItemCount(), 0);
        QString proposed;
        // Only reads the proposed name and then returns false, so the dialog is rejected and no
        // row is added. The click below returns after the dialog has ended, so `proposed` is set
        // by then.
        m_driveDialog = [&](GDlgIPs *d) {
            proposed = d->m_cboName->currentText();
            return false;
        };
        m_window->m_btnAdd->click();
        QCOMPARE(proposed, QStringLiteral("New IP Address Group"));
        // The window's table has dropped the row already, although applyChanges() was not called.
        QCOMPARE(m_window->table()->rows().size(), size_t(0));
    }

    // In a section window an edit goes to the connection's controller at once and is written by
    // applyChanges(). In the modal dialog the controller stays empty.
    void toggledEntryGoesToTheController()
    {
        QVERIFY(open());
        item(QStringLiteral("partners"), QStringLiteral("203.0.113.7"))->setOn(true);
        QVERIFY(!m_server->conn->ctrl()->isEmpty());
        QVERIFY(m_window->applyChanges());
        QVERIFY(serverRows().contains(QStringLiteral("partners|203.0.113.7|1|Former partner")));
    }

    void removal_data()
    {
        QTest::addColumn<QStringList>("steps"); // "group" or "group/entry"
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("questions");
        QTest::addColumn<QStringList>("gone");
        QTest::addColumn<QStringList>("nodes");
        // Three rows go: both entries of "lan" and the reference to it in "admins". The node
        // "admins" stays because it still has its host entry.
        QTest::newRow("referenced group") << QStringList{"lan"} << int(QMessageBox::Ok) << 1
            << QStringList{sampleRows[1], sampleRows[2], sampleRows[3]}
            << QStringList{"admins", "partners"};
        QTest::newRow("group, Cancel") << QStringList{"lan"} << int(QMessageBox::Cancel) << 1
            << QStringList{} << QStringList{"admins", "lan", "partners"};
        QTest::newRow("unreferenced group") << QStringList{"partners"} << int(QMessageBox::Ok) << 1
            << QStringList{sampleRows[4], sampleRows[5]} << QStringList{"admins", "lan"};
        // An entry is removed without a question, so the Ok supplied here is not used.
        QTest::newRow("entry with others left") << QStringList{"admins/192.168.1.10"} << int(QMessageBox::Ok) << 0
            << QStringList{sampleRows[0]} << QStringList{"admins", "lan", "partners"};
        QTest::newRow("reference entry") << QStringList{"admins/lan"} << int(QMessageBox::Ok) << 0
            << QStringList{sampleRows[1]} << QStringList{"admins", "lan", "partners"};
        // The first step leaves one entry, so only that row goes. The second empties the group and
        // takes its node and the "=lan" reference in "admins" with it, still without a question.
        QTest::newRow("last entry of a referenced group")
            << QStringList{"lan/192.168.1.0 / 255.255.255.0", "lan/10.0.0.1 to 10.0.0.9"} << int(QMessageBox::Ok) << 0
            << QStringList{sampleRows[1], sampleRows[2], sampleRows[3]} << QStringList{"admins", "partners"};
        QTest::newRow("last entry of an unreferenced group")
            << QStringList{"partners/mx.example.com", "partners/203.0.113.7"} << int(QMessageBox::Ok) << 0
            << QStringList{sampleRows[4], sampleRows[5]} << QStringList{"admins", "lan"};
    }
    void removal()
    {
        QFETCH(QStringList, steps);
        QFETCH(int, answer);
        QFETCH(int, questions);
        QFETCH(QStringList, gone);
        QFETCH(QStringList, nodes);
        QVERIFY(open());
        for (const QString &step : steps) {
            // Set anew for each step, so an answer that no box used does not pile up.
            m_boxAnswers = {QMessageBox::StandardButton(answer)};
            const QString group = step.section(QLatin1Char('/'), 0, 0);
            const QString entry = step.section(QLatin1Char('/'), 1);
            GDefinitionItem *target = item(group, entry);
            QVERIFY2(target, qPrintable(step));
            m_window->selectItem(target);
            QVERIFY(m_window->m_btnRemove->isEnabled());
            m_window->remove();
        }
        // The fetched variable hides the method of the same name, hence `this->`.
        QCOMPARE(this->questions(), questions);
        if (questions)
            QCOMPARE(m_seam->requests.constFirst().text, QStringLiteral("All items with this name will be deleted!"));
        QStringList shown;
        for (int i = 0; i < m_window->m_list->topLevelItemCount(); ++i)
            shown << m_window->m_list->topLevelItem(i)->text(0);
        // Sorted because the tree's order is not under test; the expected names in the table are
        // in alphabetical order.
        shown.sort();
        QCOMPARE(shown, nodes);
        QCOMPARE(m_window->nodeCount(), int(nodes.size()));
        // Nothing waits for the server exactly when nothing was removed, as after Cancel.
        QCOMPARE(m_server->conn->ctrl()->isEmpty(), gone.isEmpty());
        QVERIFY(m_window->applyChanges());
        // The full comparison also proves that no other row was touched.
        QCOMPARE(serverRows(), without(sampleRows, gone));
    }

    void addProposesTheSelectedGroup()
    {
        QVERIFY(open());
        // An entry is selected, not its node; the name proposed must be that of the group it
        // belongs to.
        m_window->selectItem(item(QStringLiteral("admins"), QStringLiteral("192.168.1.10")));
        m_driveDialog = [&](GDlgIPs *d) {
            if (d->m_cboName->currentText() != QLatin1String("admins"))
                return false;
            d->m_ed1->setText(QStringLiteral("192.168.1.11"));
            d->m_btnOK->click();
            // Clicking OK may still be refused by the dialog's own checks, so the outcome is read
            // from result() and not taken for granted.
            return d->result() == QDialog::Accepted;
        };
        m_window->m_btnAdd->click();
        GDefinitionItem *added = item(QStringLiteral("admins"), QStringLiteral("192.168.1.11"));
        QVERIFY(added);
        QVERIFY(added->isSelected());
        QVERIFY(added->isOn());
        QVERIFY(m_window->applyChanges());
        // The new entry is on and has an empty description, hence the trailing '|'.
        QVERIFY(serverRows().contains(QStringLiteral("admins|192.168.1.11|1|")));
    }

    void renameMovesTheEntry()
    {
        QVERIFY(open());
        const auto rename = [&](const QString &entry, const QString &to) {
            m_window->selectItem(item(QStringLiteral("partners"), entry));
            // `to` is copied because the driver is kept in a member after this call, while the
            // parameter is only a reference.
            m_driveDialog = [&, to](GDlgIPs *d) {
                d->m_cboName->setEditText(to);
                d->m_btnOK->click();
                return d->result() == QDialog::Accepted;
            };
            m_window->m_btnEdit->click();
        };
        // There is no group "others" yet, so the rename has to create its node, move the entry
        // there and select it.
        rename(QStringLiteral("203.0.113.7"), QStringLiteral("others"));
        QVERIFY(item(QStringLiteral("others"), QStringLiteral("203.0.113.7")));
        QVERIFY(item(QStringLiteral("others"), QStringLiteral("203.0.113.7"))->isSelected());
        QCOMPARE(item(QStringLiteral("partners"))->childCount(), 1);
        // The host-name entry keeps its Value; its node, now empty, goes.
        rename(QStringLiteral("mx.example.com"), QStringLiteral("others"));
        QVERIFY(!item(QStringLiteral("partners")));
        QCOMPARE(item(QStringLiteral("others"))->childCount(), 2);
        QVERIFY(m_window->applyChanges());
        const QStringList rows = serverRows();
        // The quotes of the host name are still in the stored value although the tree shows it
        // without them, and the flag and description have moved along.
        QVERIFY(rows.contains(QStringLiteral("others|'mx.example.com'|1|Partner relay")));
        QVERIFY(rows.contains(QStringLiteral("others|203.0.113.7|0|Former partner")));
        // Still six rows: the entries were moved and not copied.
        QCOMPARE(rows.size(), 6);
    }

    void editOnANodeDoesNothing()
    {
        QVERIFY(open());
        m_window->selectItem(item(QStringLiteral("lan")));
        QVERIFY(!m_window->m_btnEdit->isEnabled());
        QVERIFY(m_window->m_btnRemove->isEnabled());
        // Called directly, past the disabled button, to show that edit() itself refuses a node and
        // opens no dialog.
        m_window->edit();
        QCOMPARE(m_seam->count(UtDialogRequest::Modal), 0);
    }
};

// As the class with Q_OBJECT is defined in this .cpp file, its moc output is included after it.
VARDO_TEST_MAIN(TestIPGroup)
} // namespace tst_ipgroup
#include "tst_ipgroup.moc"
