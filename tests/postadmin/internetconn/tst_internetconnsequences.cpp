#include "TestMain.h"

#include "InternetConnConsole.h"
#include "SectionSequence.h"
#include "VPwdLineEdit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_internetconnsequences {

// The Internet connection section used as in a working day: both pages
// edited several times in one session, each step checked for what reached
// the server and what the pages show. Neither page has an edit dialog or a
// list: the refused OK of a dialog is the general page's refused Apply
// here (the high-priority page refuses nothing), and the list sequence does
// not apply.
class TestInternetConnSequences : public QObject
{
    Q_OBJECT

    InternetConnConsole s;
    InternetConnWnd *wnd = nullptr;
    InternetConnGeneralWnd *general = nullptr;
    InternetConnPriorityWnd *priority = nullptr;

    static inline const QString userQuestion =
        QStringLiteral("You should fill the RAS user name.<nobr><br>Do you want to correct the problem?</nobr>");

    static QString update(const QString &set) { return QStringLiteral("update Connection set ") + set; }

    SectionSequence::Check passwordIs(const QString &password) const
    {
        return [this, password] {
            return s.sim->verifyPassword(QStringLiteral("Connection"), {}, QStringLiteral("RasPassword"), password)
                       ? QString()
                       : QStringLiteral("the server holds another password than \"%1\"").arg(password);
        };
    }

    // The password edit offers to change the saved password.
    SectionSequence::Check savedPlaceholder() const
    {
        return [this] {
            const QString dummy = general->m_edPass->getDummyText();
            return dummy == QLatin1String("[To change the saved password, click here]")
                       ? QString()
                       : QStringLiteral("the password edit offers \"%1\"").arg(dummy);
        };
    }

private slots:
    void initTestCase() { QVERIFY(s.start()); }
    void cleanupTestCase() { s.sim.reset(); }
    void init()
    {
        s.init();
        wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(InternetConnConsole::show(wnd, 1));
        wnd->m_tab->setCurrentIndex(0);
        general = wnd->generalPage();
        priority = wnd->priorityPage();
        s.sim->clearStatements();
    }
    void cleanup()
    {
        wnd = nullptr;
        general = nullptr;
        priority = nullptr;
        s.cleanup();
    }

    // The RAS user applied, edited again (a new name, back to the name
    // shown at fill time, emptied and applied when asked), and a new
    // password between them: each statement carries what changed since
    // the Apply before, the password only in the Apply it was typed for.
    void generalAppliedAgain()
    {
        QLineEdit *user = general->m_edUser;
        SectionSequence seq(s, QStringLiteral("Internet Connection, general page"), QStringLiteral("applied again"));
        seq.run({
            {seq.typed(user, QStringLiteral("dialup2")), {}, {}, {SectionSequence::pending(true)}},
            {seq.apply(), {update("RasUser='dialup2'")}, {},
             {seq.stored("Connection", "RasUser", "dialup2"), SectionSequence::pending(false)}},
            {seq.typed(general->m_edPass, QStringLiteral("n3w-Secret")), {}},
            // A typed password goes in its plain storage form.
            {seq.apply(), {update("RasPassword='NUL:n3w-Secret'")}, {},
             {passwordIs(QStringLiteral("n3w-Secret")), seq.stored("Connection", "RasUser", "dialup2"), savedPlaceholder()}},
            {seq.typed(user, QStringLiteral("dialup")), {}},
            {seq.apply(), {update("RasUser='dialup'")}, {},
             {seq.stored("Connection", "RasUser", "dialup"), passwordIs(QStringLiteral("n3w-Secret"))}},
            {seq.entered(user, QString()), {}},
            {seq.answer(QMessageBox::No), {}},
            {seq.apply(), {update("RasUser=''")}, {userQuestion},
             {seq.stored("Connection", "RasUser", ""), SectionSequence::pending(false)}},
            {seq.typed(user, QStringLiteral("dialup3")), {}},
            {seq.apply(), {update("RasUser='dialup3'")}, {},
             {seq.stored("Connection", "RasUser", "dialup3"), passwordIs(QStringLiteral("n3w-Secret")),
              SectionSequence::text(user, "dialup3")}},
            {seq.apply(), {}},
        });
    }

    // The high-priority mode applied, changed again (another priority, off,
    // on again, back to the mode shown at fill time), each Applied.
    void priorityAppliedAgain()
    {
        wnd->m_tab->setCurrentIndex(1);
        SectionSequence seq(s, QStringLiteral("Internet Connection, high-priority page"), QStringLiteral("applied again"));
        seq.run({
            {seq.tick(priority->m_rbAnyPriority, true), {}, {}, {SectionSequence::pending(true)}},
            {seq.apply(), {update("UrgentQueueRunMode='1'")}, {}, {seq.stored("Connection", "UrgentQueueRunMode", "1")}},
            {seq.tick(priority->m_chkSendWhenNew, false), {}, {},
             {SectionSequence::ticked(priority->m_rbAnyPriority, false)}},
            {seq.apply(), {update("UrgentQueueRunMode='0'")}, {}, {seq.stored("Connection", "UrgentQueueRunMode", "0")}},
            {seq.tick(priority->m_chkSendWhenNew, true), {}, {},
             {SectionSequence::ticked(priority->m_rbAnyPriority, true)}},
            {seq.apply(), {update("UrgentQueueRunMode='1'")}, {}, {seq.stored("Connection", "UrgentQueueRunMode", "1")}},
            {seq.tick(priority->m_rbHighPriority, true), {}},
            {seq.apply(), {update("UrgentQueueRunMode='2'")}, {},
             {seq.stored("Connection", "UrgentQueueRunMode", "2"), seq.stored("Connection", "UrgentQueueRunDial", "1"),
              SectionSequence::pending(false)}},
            {seq.apply(), {}},
        });
    }

    // Edits on both pages, Reset, Apply: nothing is sent and the pages show
    // what the server holds; then another field alone, on each page.
    void resetThenAnotherField()
    {
        QLineEdit *user = general->m_edUser;
        SectionSequence seq(s, QStringLiteral("Internet Connection"), QStringLiteral("Reset, then another field"));
        seq.run({
            {seq.typed(user, QStringLiteral("dialup2")), {}},
            {seq.typed(general->m_edPass, QStringLiteral("typed")), {}},
            {seq.press(general->m_rbOnline), {}},
            {seq.tick(priority->m_chkAllowDial, false), {}},
            {seq.reset(), {}, {},
             {SectionSequence::text(user, "dialup"), SectionSequence::ticked(general->m_rbOffline, true),
              SectionSequence::text(general->m_edPass, QStringLiteral("[To change the saved password, click here]")),
              SectionSequence::ticked(priority->m_chkAllowDial, true), SectionSequence::pending(false)}},
            {seq.apply(), {}, {},
             {seq.stored("Connection", "RasUser", "dialup"), seq.stored("Connection", "OnlineMode", "0"),
              seq.stored("Connection", "UrgentQueueRunDial", "1")}},
            {seq.choose(general->m_cboRasLine, QStringLiteral("Backup line")), {}},
            {seq.apply(), {update("RasLine='Backup line'")}, {},
             {seq.stored("Connection", "RasLine", "Backup line"), seq.stored("Connection", "RasUser", "dialup"),
              SectionSequence::text(user, "dialup"), SectionSequence::pending(false)}},
            {seq.tick(priority->m_chkAllowDial, false), {}},
            {seq.apply(), {update("UrgentQueueRunDial='0'")}, {},
             {seq.stored("Connection", "UrgentQueueRunDial", "0"), seq.stored("Connection", "RasLine", "Backup line")}},
            // Reset after those Applies keeps what was applied.
            {seq.reset(), {}, {},
             {SectionSequence::shows(general->m_cboRasLine, "Backup line"),
              SectionSequence::ticked(priority->m_chkAllowDial, false)}},
            {seq.apply(), {}},
        });
    }

    // An Apply the general page refuses (the RAS user emptied, the
    // administrator corrects it), then corrected: the line chosen before
    // the refusal is kept, and both reach the server with the corrected
    // Apply.
    void refusedThenCorrected()
    {
        QLineEdit *user = general->m_edUser;
        SectionSequence seq(s, QStringLiteral("Internet Connection, general page"), QStringLiteral("refused Apply, corrected"));
        seq.run({
            {seq.choose(general->m_cboRasLine, QStringLiteral("Backup line")), {}},
            {seq.entered(user, QString()), {}},
            {seq.answer(QMessageBox::Yes), {}},
            {seq.apply(), {}, {userQuestion},
             {SectionSequence::shows(general->m_cboRasLine, "Backup line"), SectionSequence::text(user, QString()),
              SectionSequence::pending(true), seq.stored("Connection", "RasLine", "Provider")}},
            {seq.typed(user, QStringLiteral("dialup9")), {}},
            {seq.apply(), {update("RasLine='Backup line', RasUser='dialup9'")}, {},
             {seq.stored("Connection", "RasLine", "Backup line"), seq.stored("Connection", "RasUser", "dialup9"),
              SectionSequence::pending(false)}},
            {seq.apply(), {}},
        });
    }

    // An Apply the server refuses part-way (the general page's update ran,
    // the high-priority page's is refused), then Reset, then Apply: both
    // pages show what the server holds and nothing that ran is sent again.
    void refusedPartWayThenReset()
    {
        QLineEdit *user = general->m_edUser;
        SectionSequence seq(s, QStringLiteral("Internet Connection"), QStringLiteral("refused part-way, Reset, Apply"));
        seq.run({
            {seq.typed(user, QStringLiteral("dialup2")), {}},
            {seq.tick(priority->m_chkAllowDial, false), {}},
            {seq.refuseNext(QStringLiteral("^update Connection set UrgentQueueRunDial"), 203), {}},
            {seq.apply(), {update("RasUser='dialup2'"), update("UrgentQueueRunDial='0'")},
             {"Error: database table duplicate key"},
             {seq.stored("Connection", "RasUser", "dialup2"), seq.stored("Connection", "UrgentQueueRunDial", "1")}},
            {seq.reset(), {}, {},
             {SectionSequence::text(user, "dialup2"), SectionSequence::ticked(priority->m_chkAllowDial, true),
              SectionSequence::pending(false)}},
            {seq.apply(), {}, {},
             {seq.stored("Connection", "RasUser", "dialup2"), seq.stored("Connection", "UrgentQueueRunDial", "1")}},
            // The refused change made again.
            {seq.tick(priority->m_chkAllowDial, false), {}},
            {seq.apply(), {update("UrgentQueueRunDial='0'")}, {},
             {seq.stored("Connection", "UrgentQueueRunDial", "0"), seq.stored("Connection", "RasUser", "dialup2")}},
        });
    }
    // "Use RAS" switched off and applied (the line shows blank, the stored
    // line stays), on again and applied (the line comes back), the mode switched online and applied
    // (the RAS values stay), then Reset: each Apply carries what changed.
    void rasSwitchedOffAndOn()
    {
        SectionSequence seq(s, QStringLiteral("Internet Connection, general page"), QStringLiteral("RAS off and on"));
        QGroupBox *useRas = general->m_bgUseRas;
        const auto setRas = [useRas](bool on) {
            return SectionSequence::call(QStringLiteral("%1 Use RAS").arg(on ? "tick" : "untick"), [useRas, on] {
                QVERIFY(useRas->isEnabled());
                useRas->setChecked(on);
            });
        };
        seq.run({
            {setRas(false), {}, {}, {SectionSequence::shows(general->m_cboRasLine, QString())}},
            // The blank line is not written: the stored line is kept for
            // when dial-up is used again.
            {seq.apply(), {update("UseRas='0'")}, {},
             {seq.stored("Connection", "UseRas", "0"), seq.stored("Connection", "RasLine", "Provider"),
              SectionSequence::pending(false)}},
            {setRas(true), {}, {}, {SectionSequence::shows(general->m_cboRasLine, "Provider")}},
            {seq.apply(), {update("UseRas='1'")}, {},
             {seq.stored("Connection", "UseRas", "1"), seq.stored("Connection", "RasLine", "Provider")}},
            {seq.press(general->m_rbOnline), {}, {}, {SectionSequence::shows(general->m_cboRasLine, "Provider")}},
            {seq.apply(), {update("OnlineMode='1'")}, {},
             {seq.stored("Connection", "OnlineMode", "1"), seq.stored("Connection", "RasLine", "Provider"),
              seq.stored("Connection", "RasUser", "dialup")}},
            {seq.reset(), {}, {},
             {SectionSequence::ticked(general->m_rbOnline, true), SectionSequence::shows(general->m_cboRasLine, "Provider"),
              SectionSequence::text(general->m_edUser, "dialup"), SectionSequence::pending(false)}},
            {seq.press(general->m_rbOffline), {}},
            {seq.apply(), {update("OnlineMode='0'")}, {}, {seq.stored("Connection", "OnlineMode", "0")}},
        });
    }
    // A new password applied in an Apply the server refuses part-way on
    // the other page: the password ran, so the next Apply sends the rest
    // and a later edit, never the password again.
    void passwordInAPartlyRefusedApply()
    {
        SectionSequence seq(s, QStringLiteral("Internet Connection"), QStringLiteral("password, refused part-way"));
        seq.run({
            {seq.typed(general->m_edPass, QStringLiteral("n3w-Secret")), {}},
            {seq.tick(priority->m_chkAllowDial, false), {}},
            {seq.refuseNext(QStringLiteral("^update Connection set UrgentQueueRunDial"), 203), {}},
            {seq.apply(), {update("RasPassword='NUL:n3w-Secret'"), update("UrgentQueueRunDial='0'")},
             {"Error: database table duplicate key"},
             {passwordIs(QStringLiteral("n3w-Secret")), seq.stored("Connection", "UrgentQueueRunDial", "1")}},
            {seq.typed(general->m_edUser, QStringLiteral("dialup2")), {}},
            {seq.apply(), {update("RasUser='dialup2'"), update("UrgentQueueRunDial='0'")}, {},
             {passwordIs(QStringLiteral("n3w-Secret")), seq.stored("Connection", "RasUser", "dialup2"),
              seq.stored("Connection", "UrgentQueueRunDial", "0"), SectionSequence::pending(false)}},
            {seq.typed(general->m_edUser, QStringLiteral("dialup3")), {}},
            {seq.apply(), {update("RasUser='dialup3'")}, {}, {passwordIs(QStringLiteral("n3w-Secret"))}},
        });
    }
    // A server of another OS shows no dial-up controls: the mode applied,
    // the high-priority mode applied, changed back and applied; the hidden
    // values are never written.
    void otherSystemAppliedAgain()
    {
        s.cleanup();
        s.init();
        InternetConnServer server;
        server.osCode = 65536;
        wnd = s.open(server);
        QVERIFY(wnd);
        QVERIFY(InternetConnConsole::show(wnd, 1));
        general = wnd->generalPage();
        priority = wnd->priorityPage();
        QVERIFY(!priority->m_chkAllowDial->isVisibleTo(priority));
        QVERIFY(!general->m_bgUseRas->isVisibleTo(general));
        s.sim->clearStatements();
        SectionSequence seq(s, QStringLiteral("Internet Connection, another OS"), QStringLiteral("applied again"));
        seq.run({
            {seq.press(general->m_rbOnline), {}},
            {seq.apply(), {update("OnlineMode='1'")}, {}, {seq.stored("Connection", "OnlineMode", "1")}},
            {seq.tick(priority->m_chkSendWhenNew, false), {}},
            {seq.apply(), {update("UrgentQueueRunMode='0'")}, {},
             {seq.stored("Connection", "UrgentQueueRunMode", "0"), seq.stored("Connection", "UrgentQueueRunDial", "1")}},
            {seq.tick(priority->m_chkSendWhenNew, true), {}, {}, {SectionSequence::ticked(priority->m_rbHighPriority, true)}},
            {seq.press(general->m_rbOffline), {}},
            {seq.apply(), {update("OnlineMode='0'"), update("UrgentQueueRunMode='2'")}, {},
             {seq.stored("Connection", "OnlineMode", "0"), seq.stored("Connection", "UrgentQueueRunMode", "2"),
              seq.stored("Connection", "UrgentQueueRunDial", "1"), seq.stored("Connection", "RasUser", "dialup"),
              SectionSequence::pending(false)}},
        });
    }
};

VARDO_TEST_MAIN(TestInternetConnSequences)
} // namespace tst_internetconnsequences
#include "tst_internetconnsequences.moc"
