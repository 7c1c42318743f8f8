// The activation picker installed by the console, on the stand-in
// server's inactive directory accounts of a mapped domain.

#include "TestMain.h"

#include "DirectoryConsole.h"
#include "MailWindow.h"
#include "UtKontainer.h"
#include "domainlist_window.h"

#include <QPushButton>

namespace tst_activation {

namespace {

// Drives the picker of inactive directory accounts through its modal dialog, then checks the
// statements sent, the client's rows and the server's table. A test stores its answer in
// s.activationPicker beforehand, because the dialog runs inside activate() or add() and the
// console calls the answer back from there. An answer that clicks OK makes activate() return true
// and keep its rows; one that only looks counts as a cancel. Qt Test runs init() and cleanup()
// around each test and data row, so the harness is built anew every time.
const QString corp = QStringLiteral("corp.example.net");


} // namespace

class TestActivation : public QObject
{
    Q_OBJECT

    DirectoryConsole s;
    std::unique_ptr<directorytest::Harness> h;

private slots:
    void initTestCase() { QVERIFY(s.start()); }
    void cleanupTestCase() { s.sim.reset(); }
    void init()
    {
        s.init();
        // Emptying the factory before open() means that a picker found later was installed by this
        // console, not left over from an earlier test.
        UserActivatePicker::setFactory({});
        h = s.open(corp);
        QVERIFY(h);
    }
    void cleanup()
    {
        // The harness tables were created on the connection from utDB(), so they go before the
        // console's own cleanup.
        h.reset();
        s.cleanup();
    }

    // The console's main window installs the picker.
    void builtConsoleHasThePicker() { QVERIFY(UserActivatePicker::hasFactory()); }

    void activationSelectAndUpdate_data()
    {
        QTest::addColumn<bool>("groups");
        QTest::addColumn<QString>("select");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("users")
            << false
            << "select Name, Domain, Account_enabled, Auth_type, PIN, Rights, Groups, MailAddress, ForwardMode, "
               "ForwardAddress, HomeServer, MailboxLocation, Qstorage, Qmessage, MaxOutgoingMessageSize, "
               "DefSpamFilter, Fullname, Description, Email, Authorization, $RowSource, $RowActive, ***IsChecked*** "
               "from User where Domain=\"corp.example.net\" controls LDAPListInactive = 1"
            << QStringList{"dpatel", "eclark"} << "eclark";
        QTest::newRow("groups") << true
                                << "select Name, Domain, Description, Rights, MailAddress, Authorization, $RowName, "
                                   "$RowSource, $RowActive, ***IsChecked*** from Group where "
                                   "Domain=\"corp.example.net\" controls LDAPListInactive = 1"
                                << QStringList{"Marketing"} << "Marketing";
    }
    void activationSelectAndUpdate()
    {
        QFETCH(bool, groups);
        QFETCH(QString, select);
        QFETCH(QStringList, listed);
        QFETCH(QString, chosen);
        QStringList shown;
        // Runs inside the exec() of activate(), so the locals captured by reference are still
        // alive, and shown is filled once activate() returns.
        s.activationPicker = [&](directorytest::ActivationPicker *p) {
            shown = DirectoryConsole::listed(p);
            DirectoryConsole::check(p, {chosen});
            p->m_btnOK->click();
        };
        QVERIFY(h->activate(groups));
        QCOMPARE(shown, listed);
        QVERIFY(s.sent().contains(select));
        // One tick fills the row that activate() appended itself, so rowList() adds nothing and
        // the size stays 1.
        QCOMPARE(h->activated.size(), size_t(1));
        DBRow *row = h->activated.front();
        QCOMPARE(row->text("Name"), chosen);
        QCOMPARE(row->text("$RowSource"), QStringLiteral("1"));
        // Forgets what was sent so far, so that changes() below covers only the apply.
        s.sim->clearStatements();
        QVERIFY(h->apply(groups ? h->groups.get() : h->users.get()));
        const QString table = groups ? QStringLiteral("Group") : QStringLiteral("User");
        // The row goes out as one update with no set clause, not as an insert, although the client
        // appended it; the control does the switching.
        QCOMPARE(s.changes(), QStringList{QStringLiteral("update %1 where Name='%2' and Domain='corp.example.net' "
                                                         "controls LdapActiveSet=1")
                                              .arg(table, chosen)});
        QCOMPARE(DirectoryConsole::cell(s.sim->rows(table), chosen, "$RowActive"), QStringLiteral("1"));
        // Opened again, the picker no longer lists it.
        QStringList again;
        // No button is clicked here, so the dialog is cancelled and activate() returns false after
        // removing the row it had appended.
        s.activationPicker = [&](directorytest::ActivationPicker *p) { again = DirectoryConsole::listed(p); };
        QVERIFY(!h->activate(groups));
        QVERIFY(!again.contains(chosen));
    }

    // A per-domain users list of the mapped domain adds by activation
    // through the installed picker.
    void domainListOpensTheInstalledPicker()
    {
        kont()->saveReg(QStringLiteral("Other/dfl/seldomain"), corp);
        auto w = std::make_unique<TestDomainWnd>();
        w->show();
        w->initView(true, 0);
        QVERIFY(waitUntil([&] { return w->domainLoaded(w->currentDomain()) && w->m_list->isEnabled(); }));
        QCOMPARE(w->currentDomain(), corp);
        QStringList offered;
        // add() first raises the dialog holding m_rbActivate, which answerModal() accepts with
        // activation chosen; this answer then serves the picker that follows.
        s.activationPicker = [&](directorytest::ActivationPicker *p) {
            offered = DirectoryConsole::listed(p);
            DirectoryConsole::check(p, {"dpatel", "eclark"});
            p->m_btnOK->click();
        };
        w->add();
        QCOMPARE(offered, (QStringList{"dpatel", "eclark"}));
        const QStringList shown = w->shownNames();
        QVERIFY2(shown.contains("dpatel") && shown.contains("eclark"), qPrintable(shown.join(u',')));
    }

    // Before the window applied, an entry activated there is greyed.
    void activatedEarlierIsGreyed()
    {
        s.activationPicker = [&](directorytest::ActivationPicker *p) {
            DirectoryConsole::check(p, {"dpatel"});
            p->m_btnOK->click();
        };
        QVERIFY(h->activate(false));
        bool greyed = false;
        // No apply lies between the two pickers, so the server still counts dpatel as inactive
        // while h->users already holds the accepted row.
        s.activationPicker = [&](directorytest::ActivationPicker *p) {
            VCheckListItem *it = DirectoryConsole::entry(p, "dpatel");
            // A missing entry leaves greyed false, so the test fails instead of dereferencing
            // null.
            greyed = it && it->isDisabled();
        };
        QVERIFY(!h->activate(false));
        QVERIFY(greyed);
    }

    // Two checked: the first in the dialog's row, one in the result list;
    // the activated rows copy the entry.
    void twoCheckedGiveOneResultRow()
    {
        s.activationPicker = [&](directorytest::ActivationPicker *p) {
            DirectoryConsole::check(p, {"dpatel", "eclark"});
            p->m_btnOK->click();
        };
        QVERIFY(h->activate(false));
        // activate() puts its own row first and appends rowList() after it, so index 0 is dpatel
        // and index 1 is eclark.
        QCOMPARE(h->activated.size(), size_t(2));
        QCOMPARE(h->activated.at(0)->text("Name"), QStringLiteral("dpatel"));
        QCOMPARE(h->activated.at(1)->text("Fullname"), QStringLiteral("Emma Clark"));
        QCOMPARE(h->activated.at(1)->text("Account_enabled"), QStringLiteral("1"));
    }
};

VARDO_TEST_MAIN(TestActivation)
} // namespace tst_activation
#include "tst_activation.moc"
