// The definitions sections in the console on the stand-in server: what the
// trees show of the sample data, add, edit and remove filed with the change
// controller, Apply and Reset of the central window, and a refusal of the
// server that keeps the edits pending without sending again what it took.

#include "TestMain.h"

#include "AdminSimFixture.h"
#include "ConsoleOnFixture.h"
#include "DBConn.h"
#include "DBCtrl.h"
#include "GDlgIPs.h"
#include "GDlgTimeInt.h"
#include "GIPGroupItem.h"
#include "GTimeIntItem.h"
#include "GWndIPGroup.h"
#include "GWndTimeInt.h"
#include "MailWindow.h"
#include "SeamRecorder.h"
#include "WaitUntil.h"

#include <QRegularExpression>

#include <functional>
#include <memory>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_definitions {

// A test calls open() for its section, prepares the answers for the dialogs it will cause, works
// the window's buttons and then looks at the change controller, at the statements that arrived and
// at the stored rows. Edits gather in the controller until callApply() sends them.
class TestDefinitions : public QObject
{
    Q_OBJECT

    std::unique_ptr<AdminSimFixture> m_sim;
    std::unique_ptr<ConsoleOnFixture> m_console;
    std::unique_ptr<SeamRecorder> m_seam;
    // Drives an entry dialog run through the seam; none: Cancel.
    std::function<void(QDialog *)> m_drive;
    // Answers for message boxes, used up from the front. With none left the answer is Cancel, so a
    // question the test did not expect is never confirmed.
    QList<QMessageBox::StandardButton> m_boxAnswers;

    // Starts a server, fills it, opens the console on it and returns the section once it has
    // loaded; null if a step fails, so callers check the result before going on.
    template <class W>
    W *open(int id)
    {
        m_sim = std::make_unique<AdminSimFixture>();
        if (!m_sim->start() || !m_sim->engine().fillSampleData())
            return nullptr;
        m_console = std::make_unique<ConsoleOnFixture>(*m_sim);
        m_seam = std::make_unique<SeamRecorder>();
        // Set before the console opens, so that a dialog coming up during the login or while the
        // section loads is answered as well.
        m_seam->answer = [this](const UtDialogRequest &r) {
            UtDialogAnswer a;
            if (r.kind == UtDialogRequest::Modal) {
                if (m_drive)
                    m_drive(r.dialog);
                // Read after m_drive has run, when clicking OK may have accepted the dialog. An
                // undriven dialog still has the initial result 0, which is Rejected.
                a.result = r.dialog->result();
                return a;
            }
            a.button = m_boxAnswers.isEmpty() ? QMessageBox::Cancel : m_boxAnswers.takeFirst();
            return a;
        };
        if (!m_console->open())
            return nullptr;
        auto *window = qobject_cast<W *>(m_console->openSection(id));
        if (!window || !waitUntil([&] { return window->isInitialized(); }))
            return nullptr;
        // Drops what was logged during login and loading, so sent() later returns what the test
        // itself caused.
        m_sim->clearStatements();
        return window;
    }

    // Goes through m_console without a check, so it may be called only after open() has succeeded.
    DBCtrl *ctrl() const { return m_console->connection()->ctrl(); }

    // Collected session by session, so the order need not be the order of arrival; a test that
    // compares several statements sorts them first.
    QStringList sent() const
    {
        QStringList all;
        for (quint32 session : m_sim->statementSessions())
            all += m_sim->statements(session);
        return all;
    }

    QStringList rows(const QString &table)
    {
        const SimResult r = m_sim->rows(table);
        QStringList out;
        for (const QVariantList &row : r.rows) {
            QStringList cells;
            for (const QVariant &v : row)
                cells << v.toString();
            out << cells.join(QLatin1Char('|'));
        }
        out.sort();
        return out;
    }

    // Accepts a null node and returns null for it, so the result of nodeOf() can be passed
    // straight in. The text must equal the first column exactly, and the cast relies on the
    // children being definition items.
    static GDefinitionItem *entry(GDefinitionItem *node, const QString &text)
    {
        for (int i = 0; node && i < node->childCount(); ++i) {
            if (node->child(i)->text(0) == text)
                return static_cast<GDefinitionItem *>(node->child(i));
        }
        return nullptr;
    }

private slots:
    void cleanup()
    {
        m_drive = nullptr;
        m_boxAnswers.clear();
        // The console goes first because it runs on the server, and the seam stays until it is
        // gone so that dialogs raised while closing are still answered.
        m_console.reset();
        m_seam.reset();
        m_sim.reset();
    }

    void groupsShowTheSampleData()
    {
        auto *w = open<GWndIPGroup>(20);
        QVERIFY(w);
        QCOMPARE(w->windowId(), 20);
        QCOMPARE(w->nodeCount(), 3);
        GIPGroupItem *lan = w->nodeOf(QStringLiteral("lan"));
        QVERIFY(lan);
        // Compared as images, because QPixmap has no comparison of its own.
        QCOMPARE(lan->icon(0).pixmap(16).toImage(), GIPGroupItem::pixmapIPGroup(false)->toImage());
        QVERIFY(entry(lan, QStringLiteral("192.168.1.0 / 255.255.255.0")));
        QVERIFY(entry(lan, QStringLiteral("10.0.0.1 to 10.0.0.9")));
        // An entry that refers to another group is stored with a leading "=", here as "=lan"; the
        // tree shows the bare name with the icon of a group.
        GDefinitionItem *reference = entry(w->nodeOf(QStringLiteral("admins")), QStringLiteral("lan"));
        QVERIFY(reference);
        QCOMPARE(reference->icon(0).pixmap(16).toImage(), GIPGroupItem::pixmapIPGroup(false)->toImage());
        // The server stores this host name inside single quotes, as the delete statement in
        // groupEditsGoThroughApply() shows; the tree leaves them out.
        GDefinitionItem *partner = entry(w->nodeOf(QStringLiteral("partners")), QStringLiteral("mx.example.com"));
        QVERIFY(partner);
        QVERIFY(partner->isOn());
        QVERIFY(!entry(w->nodeOf(QStringLiteral("partners")), QStringLiteral("203.0.113.7"))->isOn());
        // Filling the tree also sets the ticks, and that must not count as an edit: nothing is
        // pending and nothing was sent.
        QVERIFY(ctrl()->isEmpty());
        QVERIFY(sent().isEmpty());
    }

    void rangesShowTheSampleData()
    {
        auto *w = open<GWndTimeInt>(19);
        QVERIFY(w);
        QCOMPARE(w->windowId(), 19);
        QCOMPARE(w->nodeCount(), 4);
        // The times are stored as seconds since midnight, so 8:00:00 comes from 28800.
        GDefinitionItem *office = entry(w->nodeOf(QStringLiteral("office hours")),
                                        QStringLiteral("Daily from 8:00:00 to 17:00:00"));
        QVERIFY(office);
        QCOMPARE(office->text(1), QStringLiteral("Weekday"));
        QVERIFY(entry(w->nodeOf(QStringLiteral("weekend")), QStringLiteral("Weekly from Saturday  to Sunday ")));
        QCOMPARE(w->nodeOf(QStringLiteral("Night"))->childCount(), 2);
        QCOMPARE(w->nodeOf(QStringLiteral("holidays"))->childCount(), 2);
        QVERIFY(w->nodeOf(QStringLiteral("holidays"))->child(0)->text(0).startsWith(QLatin1String("From ")));
    }

    void groupEditsGoThroughApply()
    {
        auto *w = open<GWndIPGroup>(20);
        QVERIFY(w);
        // Add to the selected group.
        w->selectItem(entry(w->nodeOf(QStringLiteral("admins")), QStringLiteral("192.168.1.10")));
        // Must be set before the click: the dialog is answered within click(), which returns when
        // the edit is already filed.
        m_drive = [](QDialog *d) {
            auto *dlg = qobject_cast<GDlgIPs *>(d);
            dlg->m_ed1->setText(QStringLiteral("192.168.1.011"));
            dlg->m_edDesc->setText(QStringLiteral("Second workstation"));
            dlg->m_btnOK->click();
        };
        w->m_btnAdd->click();
        QVERIFY(!ctrl()->isEmpty());
        // Edit the network of lan.
        w->selectItem(entry(w->nodeOf(QStringLiteral("lan")), QStringLiteral("10.0.0.1 to 10.0.0.9")));
        m_drive = [](QDialog *d) {
            auto *dlg = qobject_cast<GDlgIPs *>(d);
            dlg->m_ed2->setText(QStringLiteral("10.0.0.20"));
            dlg->m_btnOK->click();
        };
        w->m_btnEdit->click();
        // Remove the partners group (asked, confirmed).
        m_boxAnswers = {QMessageBox::Ok};
        w->selectItem(w->nodeOf(QStringLiteral("partners")));
        // Removing a whole group asks first. Without the queued Ok the default Cancel would leave
        // the group in place.
        w->m_btnRemove->click();
        // Three edits are filed by now, yet nothing may reach the server before Apply.
        QVERIFY(sent().isEmpty());

        QVERIFY(m_console->window()->callApply());
        QVERIFY(ctrl()->isEmpty());
        QStringList statements = sent();
        statements.sort();
        // Removing the group gives one delete per entry. The update sets just the changed column
        // and finds its row by the name and the old value.
        QCOMPARE(statements,
                 (QStringList{
                     QStringLiteral("delete from IpAccessList where Name='partners' and Value='203.0.113.7'"),
                     QStringLiteral("delete from IpAccessList where Name='partners' and Value='\\'mx.example.com\\''"),
                     QStringLiteral("insert IpAccessList set Name='admins', Value='192.168.1.11', Enabled='1', "
                                    "Desc='Second workstation'"),
                     QStringLiteral("update IpAccessList set Value='10.0.0.1-10.0.0.20' where Name='lan' and "
                                    "Value='10.0.0.1-10.0.0.9'")}));
        QCOMPARE(rows(QStringLiteral("IpAccessList")),
                 (QStringList{QStringLiteral("admins|192.168.1.10|1|Administrator's workstation"),
                              QStringLiteral("admins|192.168.1.11|1|Second workstation"),
                              QStringLiteral("admins|=lan|1|"),
                              QStringLiteral("lan|10.0.0.1-10.0.0.20|1|Servers"),
                              QStringLiteral("lan|192.168.1.0/255.255.255.0|1|Office network")}));
    }

    void rangeEditsGoThroughApply()
    {
        auto *w = open<GWndTimeInt>(19);
        QVERIFY(w);
        w->selectItem(entry(w->nodeOf(QStringLiteral("office hours")), QStringLiteral("Daily from 8:00:00 to 17:00:00")));
        m_drive = [](QDialog *d) {
            auto *dlg = qobject_cast<GDlgTimeInt *>(d);
            // 18:00 is stored as 18 * 3600 = 64800, which the row check after Apply expects.
            dlg->m_tedTo->setTime(QTime(18, 0));
            dlg->m_btnOk->click();
        };
        w->m_btnEdit->click();
        m_drive = [](QDialog *d) {
            auto *dlg = qobject_cast<GDlgTimeInt *>(d);
            dlg->m_cboName->setEditText(QStringLiteral("lunch"));
            dlg->m_tedFrom->setTime(QTime(12, 0));
            dlg->m_tedTo->setTime(QTime(13, 0));
            dlg->m_btnOk->click();
        };
        // With nothing selected, Add does not start from the range just edited; the dialog's name
        // field then creates "lunch".
        w->m_list->clearSelection();
        w->m_btnAdd->click();
        QVERIFY(w->nodeOf(QStringLiteral("lunch")));
        w->selectItem(w->nodeOf(QStringLiteral("weekend"))->child(0) ? static_cast<GDefinitionItem *>(
                          w->nodeOf(QStringLiteral("weekend"))->child(0)) : nullptr);
        // No box answer is queued, so a question would get Cancel and the entry would stay.
        // Removing this entry takes the range's node with it, which is why nodeOf() finds nothing
        // afterwards.
        w->m_btnRemove->click();
        QVERIFY(!w->nodeOf(QStringLiteral("weekend")));
        QVERIFY(m_console->window()->callApply());
        QVERIFY(ctrl()->isEmpty());
        const QStringList r = rows(QStringLiteral("TimeIntervals"));
        QVERIFY(r.contains(QStringLiteral("office hours|1|Working days|0|12345|28800|64800")));
        // Fields the test left alone get their defaults: an empty description and all seven day
        // digits. 43200 and 46800 are 12:00 and 13:00 in seconds.
        QVERIFY(r.contains(QStringLiteral("lunch|1||0|1234567|43200|46800")));
        QVERIFY(r.filter(QRegularExpression(QStringLiteral("^weekend"))).isEmpty());
        // One row of office hours, two each of Night and holidays, and the new lunch; the removed
        // weekend row balances the added one.
        QCOMPARE(r.size(), 6);
    }

    void resetRestoresTheList()
    {
        auto *w = open<GWndIPGroup>(20);
        QVERIFY(w);
        m_boxAnswers = {QMessageBox::Ok};
        w->selectItem(w->nodeOf(QStringLiteral("lan")));
        w->m_btnRemove->click();
        QCOMPARE(w->nodeCount(), 2);
        // This entry is unticked in the sample data, so after the reset it must be unticked again.
        // Together with the removal it covers both a changed and a missing entry.
        entry(w->nodeOf(QStringLiteral("partners")), QStringLiteral("203.0.113.7"))->setOn(true);
        QVERIFY(!ctrl()->isEmpty());
        m_console->window()->slotResetClicked();
        QVERIFY(ctrl()->isEmpty());
        QCOMPARE(w->nodeCount(), 3);
        // A group that was not touched must come back with its two entries, neither lost nor
        // doubled by the rebuilt list.
        QCOMPARE(w->nodeOf(QStringLiteral("admins"))->childCount(), 2);
        QVERIFY(!entry(w->nodeOf(QStringLiteral("partners")), QStringLiteral("203.0.113.7"))->isOn());
        QVERIFY(sent().isEmpty());
    }

    // Both codes pass through the same checks, so keeping the edits must not depend on the kind of
    // refusal.
    void refusalKeepsTheEditsPending_data()
    {
        QTest::addColumn<int>("code");
        QTest::newRow("access denied") << 203;
        QTest::newRow("other refusal") << 301;
    }
    void refusalKeepsTheEditsPending()
    {
        QFETCH(int, code);
        auto *w = open<GWndIPGroup>(20);
        QVERIFY(w);
        // Two updates: the second is refused once.
        entry(w->nodeOf(QStringLiteral("lan")), QStringLiteral("192.168.1.0 / 255.255.255.0"))->setOn(false);
        entry(w->nodeOf(QStringLiteral("partners")), QStringLiteral("203.0.113.7"))->setOn(true);
        // A regular expression, hence the escaped dots. It matches the statement for the partners
        // entry but not the one for lan, so the first update goes through and the second fails.
        m_sim->failOn(QStringLiteral("203\\.0\\.113\\.7"), code, 0, 1);
        QVERIFY(!m_console->window()->callApply());
        const QStringList boxes = m_seam->texts();
        QCOMPARE(boxes.size(), 1);
        QVERIFY(!ctrl()->errorText().isEmpty());
        // The message box gets the error text escaped for display, so the controller's raw text
        // has to be escaped in the same way before comparing.
        QCOMPARE(boxes.constFirst(), UtDialogs::escape(ctrl()->errorText()));
        QVERIFY(!ctrl()->isEmpty());
        // The list keeps the user's ticks after the failure, for the accepted edit and for the
        // refused one.
        QVERIFY(!entry(w->nodeOf(QStringLiteral("lan")), QStringLiteral("192.168.1.0 / 255.255.255.0"))->isOn());
        QVERIFY(entry(w->nodeOf(QStringLiteral("partners")), QStringLiteral("203.0.113.7"))->isOn());
        // The accepted update stays stored although the Apply as a whole failed; nothing is rolled
        // back.
        QVERIFY(rows(QStringLiteral("IpAccessList")).contains(QStringLiteral("lan|192.168.1.0/255.255.255.0|0|Office network")));
        QCOMPARE(sent().size(), 2);

        // Empties the log so that the next count covers the second Apply alone. One statement then
        // proves that the update for lan, already taken, is not sent again.
        m_sim->clearStatements();
        QVERIFY(m_console->window()->callApply());
        QCOMPARE(sent().size(), 1);
        QVERIFY(sent().constFirst().contains(QLatin1String("203.0.113.7")));
        QVERIFY(ctrl()->isEmpty());
        QVERIFY(rows(QStringLiteral("IpAccessList")).contains(QStringLiteral("partners|203.0.113.7|1|Former partner")));
    }

    // Repeats the steps of open() because the console has to be opened with the read-only login.
    // The seam gets no answer function here; it just records the texts.
    void readOnlyLoginIsRefusedByTheServer()
    {
        m_sim = std::make_unique<AdminSimFixture>();
        QVERIFY(m_sim->start());
        QVERIFY(m_sim->engine().fillSampleData());
        m_console = std::make_unique<ConsoleOnFixture>(*m_sim);
        m_seam = std::make_unique<SeamRecorder>();
        QVERIFY(m_console->open(true));
        auto *w = qobject_cast<GWndIPGroup *>(m_console->openSection(20));
        QVERIFY(w);
        QVERIFY(waitUntil([&] { return w->isInitialized(); }));
        entry(w->nodeOf(QStringLiteral("partners")), QStringLiteral("203.0.113.7"))->setOn(true);
        // The list form files nothing and says why, once.
        QCOMPARE(m_seam->texts(), QStringList{"You have no rights to modify this data!"});
        // The result is left unchecked; what matters is the stored row, whose flag must still be 0
        // after the attempt.
        m_console->window()->callApply();
        QVERIFY(rows(QStringLiteral("IpAccessList")).contains(QStringLiteral("partners|203.0.113.7|0|Former partner")));
    }
};

VARDO_TEST_MAIN(TestDefinitions)
} // namespace tst_definitions
#include "tst_definitions.moc"
