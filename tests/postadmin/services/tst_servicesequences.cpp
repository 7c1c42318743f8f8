#include "TestMain.h"

#include "SectionSequence.h"
#include "ServicesConsole.h"

#include "GFormDialog.h"
#include "GWndIPGroup.h"

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_servicesequences {

// The services window used as in a working day: several edits through the
// service dialog in one session, each checked for what reached the server
// and what the list shows. SMTPS and POP3S are stopped in the sample data,
// so their new listen entries offer no restart.
class TestServiceSequences : public QObject
{
    Q_OBJECT

    ServicesConsole s;
    ServiceWnd *wnd = nullptr;

    // The service dialog of one service: `fill` drives it, then OK.
    SectionSequence::Action editService(const QString &service, const QString &what,
                                        std::function<void(ServiceDlg *)> fill)
    {
        return SectionSequence::call(QStringLiteral("%1: %2").arg(service, what), [this, service, fill] {
            ServiceItem *item = ServicesConsole::item(wnd, service);
            QVERIFY2(item, qPrintable(service));
            QVERIFY(s.edit(wnd, item, fill));
        });
    }
    static std::function<void(ServiceDlg *)> startup(int index)
    {
        return [index](ServiceDlg *d) { d->m_cboStartup->setCurrentIndex(index); };
    }
    // The connection limit switched on with this value, or off (0).
    static std::function<void(ServiceDlg *)> limit(int value)
    {
        return [value](ServiceDlg *d) {
            if (d->m_chkMaxConnections->isChecked() != (value > 0))
                d->m_chkMaxConnections->click();
            if (value > 0)
                d->m_spnMaxConnections->setText(QString::number(value));
        };
    }
    static std::function<void(ServiceDlg *)> group(const QString &name)
    {
        return [name](ServiceDlg *d) {
            if (d->m_chkOnlyAddressGroup->isChecked() == name.isEmpty())
                d->m_chkOnlyAddressGroup->click();
            if (!name.isEmpty())
                d->m_cboAddressGroup->setCurrentIndex(d->m_cboAddressGroup->findText(name));
        };
    }

    // The service's row in the list: "name|status|startup|group".
    SectionSequence::Check listed(const QString &service, const QString &expected) const
    {
        return [this, service, expected] {
            for (const QString &row : ServicesConsole::listed(wnd->m_list))
                if (row.section(QLatin1Char('|'), 0, 0) == service)
                    return row == expected ? QString()
                                           : QStringLiteral("the list shows \"%1\", expected \"%2\"").arg(row, expected);
            return QStringLiteral("the list has no %1").arg(service);
        };
    }
    // The service's listen entries on the server, "address:port", sorted.
    SectionSequence::Check ports(const QString &service, const QStringList &expected) const
    {
        return [this, service, expected] {
            const QStringList held = s.storedPorts(service);
            return held == expected ? QString()
                                    : QStringLiteral("the server holds %1 entries [%2], expected [%3]")
                                          .arg(service, held.join(QLatin1Char(' ')), expected.join(QLatin1Char(' ')));
        };
    }
    // What the dialog shows when opened again (then cancelled).
    SectionSequence::Check dialogShows(const QString &service, int startupIndex, const QStringList &entries)
    {
        return [this, service, startupIndex, entries] {
            QString wrong;
            ServiceItem *item = ServicesConsole::item(wnd, service);
            if (!item)
                return QStringLiteral("the list has no %1").arg(service);
            s.edit(wnd, item, [&](ServiceDlg *d) {
                if (d->m_cboStartup->currentIndex() != startupIndex)
                    wrong = QStringLiteral("the dialog shows startup %1").arg(d->m_cboStartup->currentIndex());
                else if (ServicesConsole::entries(d) != entries)
                    wrong = QStringLiteral("the dialog lists [%1]").arg(ServicesConsole::entries(d).join(QLatin1Char(' ')));
            }, false);
            return wrong;
        };
    }

    static QString update(const QString &service, const QString &set)
    {
        return QStringLiteral("update service-%1 set %2").arg(service, set);
    }
    static QString insertPort(const QString &service, const QString &address, const QString &port)
    {
        return QStringLiteral("insert ServicePorts set Service='%1', IPAddress='%2', Port='%3'").arg(service, address, port);
    }

    // The index of a listen entry ("address|port") in the open dialog.
    static int entryIndex(ServiceDlg *d, const QString &entry)
    {
        return int(ServicesConsole::entries(d).indexOf(entry));
    }

private slots:
    void initTestCase() { QVERIFY(s.start()); }
    void cleanupTestCase() { s.sim.reset(); }
    void init()
    {
        s.init();
        // Starting and stopping change the server.
        s.changingCalls = QRegularExpression(QStringLiteral("^select (start|stop)_service\\("));
        wnd = s.open();
        QVERIFY(wnd);
    }
    void cleanup()
    {
        wnd = nullptr;
        s.cleanup();
    }

    // A setting applied, edited again (a new value, back to the value shown
    // at fill time, the limit switched off), each Applied: each statement
    // carries the value of that Apply and nothing older.
    void settingsAppliedAgain()
    {
        SectionSequence seq(s, QStringLiteral("Services"), QStringLiteral("settings applied again"));
        seq.run({
            {editService("SMTPS", "Automatic", startup(1)), {}, {}, {SectionSequence::pending(true)}},
            {seq.apply(), {update("smtps", "AutoStart='1'")}, {},
             {seq.stored("service-smtps", "AutoStart", "1"), listed("SMTPS", "SMTPS|Stopped|Automatic|"),
              SectionSequence::pending(false)}},
            {editService("SMTPS", "limit 50", limit(50)), {}},
            {seq.apply(), {update("smtps", "MaxConnections='50'")}, {},
             {seq.stored("service-smtps", "MaxConnections", "50"), seq.stored("service-smtps", "AutoStart", "1")}},
            {editService("SMTPS", "Manual again", startup(0)), {}},
            {seq.apply(), {update("smtps", "AutoStart='0'")}, {},
             {seq.stored("service-smtps", "AutoStart", "0"), listed("SMTPS", "SMTPS|Stopped|Manual|")}},
            {editService("SMTPS", "limit 75", limit(75)), {}},
            {seq.apply(), {update("smtps", "MaxConnections='75'")}, {}, {seq.stored("service-smtps", "MaxConnections", "75")}},
            {editService("SMTPS", "limit off", limit(0)), {}},
            {seq.apply(), {update("smtps", "MaxConnections='0'")}, {},
             {seq.stored("service-smtps", "MaxConnections", "0"), SectionSequence::pending(false)}},
            {seq.apply(), {}},
        });
    }

    // Edit, Reset, Apply: nothing is sent and the list shows what the server
    // holds; then another setting alone.
    void resetThenAnotherSetting()
    {
        SectionSequence seq(s, QStringLiteral("Services"), QStringLiteral("Reset, then another setting"));
        seq.run({
            {editService("SMTPS", "Automatic, entry 4650", [this](ServiceDlg *d) {
                 d->m_cboStartup->setCurrentIndex(1);
                 s.addEntry(d, QString(), QStringLiteral("4650"));
             }), {}, {}, {listed("SMTPS", "SMTPS|Stopped|Automatic|")}},
            {seq.reset(), {}, {},
             {listed("SMTPS", "SMTPS|Stopped|Manual|"), SectionSequence::pending(false),
              dialogShows("SMTPS", 0, {"All addresses|465"})}},
            {seq.apply(), {}, {}, {seq.stored("service-smtps", "AutoStart", "0"), ports("smtps", {"0.0.0.0:465"})}},
            {editService("SMTPS", "group partners", group(QStringLiteral("partners"))), {}},
            {seq.apply(), {update("smtps", "Acl='partners'")}, {},
             {seq.stored("service-smtps", "Acl", "partners"), seq.stored("service-smtps", "AutoStart", "0"),
              ports("smtps", {"0.0.0.0:465"}), listed("SMTPS", "SMTPS|Stopped|Manual|partners")}},
            // Reset after that Apply keeps what was applied.
            {seq.reset(), {}, {}, {listed("SMTPS", "SMTPS|Stopped|Manual|partners")}},
            {editService("SMTPS", "no group", group(QString())), {}},
            {seq.apply(), {update("smtps", "Acl=''")}, {}, {seq.stored("service-smtps", "Acl", "")}},
        });
    }

    // The port dialog refuses OK (a bad port, then an entry already
    // listed); each correction keeps what was entered before, in the port
    // dialog and in the service dialog; then OK and Apply.
    void refusedEntryThenCorrected()
    {
        SectionSequence seq(s, QStringLiteral("Services"), QStringLiteral("refused listen entry, corrected"));
        bool ran = false;
        const auto fill = [&](ServiceDlg *d) {
            s.portDialog = [&](ServicePortDlg *p) {
                const auto kept = [&](const QString &port) {
                    return QList<SectionSequence::Check>{
                        SectionSequence::visible(p, true), SectionSequence::shows(p->m_cboAddresses, "All addresses"),
                        SectionSequence::text(p->m_edPort, port), SectionSequence::shows(d->m_cboStartup, "Automatic")};
                };
                ran = seq.run({
                    {seq.typed(p->m_edPort, QStringLiteral("0")), {}},
                    {seq.press(p->m_btnOK), {}, {"Specify the valid port, please."}, kept("0")},
                    {seq.typed(p->m_edPort, QStringLiteral("465")), {}},
                    {seq.press(p->m_btnOK), {}, {"This item is already defined."}, kept("465")},
                    {seq.typed(p->m_edPort, QStringLiteral("4650")), {}},
                    {seq.press(p->m_btnOK), {}, {}, {SectionSequence::visible(p, false)}},
                });
                if (p->isVisible())
                    p->m_btnCancel->click();
            };
            d->m_cboStartup->setCurrentIndex(1);
            d->m_serviceList->m_btnAdd->click();
            QCOMPARE(ServicesConsole::entries(d), (QStringList{"All addresses|465", "All addresses|4650"}));
            QCOMPARE(d->m_cboStartup->currentIndex(), 1);
        };
        seq.run({{editService("SMTPS", "Automatic, entry refused then corrected", fill), {}, {},
                  {SectionSequence::pending(true), listed("SMTPS", "SMTPS|Stopped|Automatic|")}}});
        QVERIFY(ran);
        QCOMPARE(s.portDialogs, 1);
        seq.run({
            {seq.apply(), {update("smtps", "AutoStart='1'"), insertPort("smtps", "0.0.0.0", "4650")}, {},
             {seq.stored("service-smtps", "AutoStart", "1"), ports("smtps", {"0.0.0.0:465", "0.0.0.0:4650"}),
              SectionSequence::pending(false)}},
            {seq.apply(), {}},
        });
    }

    // Listen entries as a list: one added and applied, then that entry and
    // another edited and applied; one removed and applied, then one with
    // the same key added and applied.
    void entriesAddedEditedRemovedAddedAgain()
    {
        SectionSequence seq(s, QStringLiteral("Services"), QStringLiteral("listen entries added, edited, removed"));
        const auto editEntries = [this](ServiceDlg *d) {
            s.editEntry(d, entryIndex(d, "127.0.0.2|4650"), QString(), QStringLiteral("4651"));
            s.editEntry(d, entryIndex(d, "All addresses|465"), QStringLiteral("127.0.0.1"), QStringLiteral("465"));
            QCOMPARE(ServicesConsole::entries(d), (QStringList{"127.0.0.1|465", "127.0.0.2|4651"}));
        };
        seq.run({
            {editService("SMTPS", "entry 127.0.0.2:4650", [this](ServiceDlg *d) {
                 s.addEntry(d, QStringLiteral("127.0.0.2"), QStringLiteral("4650"));
             }), {}},
            {seq.apply(), {insertPort("smtps", "127.0.0.2", "4650")}, {},
             {ports("smtps", {"0.0.0.0:465", "127.0.0.2:4650"})}},
            {editService("SMTPS", "both entries edited", editEntries), {}},
            {seq.apply(),
             {"update ServicePorts set IPAddress='127.0.0.1' where Service='smtps' and IPAddress='0.0.0.0' and Port='465'",
              "update ServicePorts set Port='4651' where Service='smtps' and IPAddress='127.0.0.2' and Port='4650'"},
             {},
             {ports("smtps", {"127.0.0.1:465", "127.0.0.2:4651"}), dialogShows("SMTPS", 0, {"127.0.0.1|465", "127.0.0.2|4651"})}},
            {editService("SMTPS", "entry 4651 removed", [](ServiceDlg *d) {
                 ServicesConsole::removeEntry(d, entryIndex(d, "127.0.0.2|4651"));
             }), {}},
            {seq.apply(), {"delete from ServicePorts where Service='smtps' and IPAddress='127.0.0.2' and Port='4651'"}, {},
             {ports("smtps", {"127.0.0.1:465"})}},
            {editService("SMTPS", "entry 127.0.0.2:4651 again", [this](ServiceDlg *d) {
                 s.addEntry(d, QStringLiteral("127.0.0.2"), QStringLiteral("4651"));
             }), {}},
            {seq.apply(), {insertPort("smtps", "127.0.0.2", "4651")}, {},
             {ports("smtps", {"127.0.0.1:465", "127.0.0.2:4651"}), SectionSequence::pending(false)}},
            {seq.apply(), {}},
        });
        QCOMPARE(s.restartDialogs, 0);
    }

    // An Apply the server refuses part-way, then Reset, then Apply: the list
    // shows what the server holds and nothing that ran is sent again.
    void refusedPartWayThenReset()
    {
        SectionSequence seq(s, QStringLiteral("Services"), QStringLiteral("refused part-way, Reset, Apply"));
        seq.run({
            {editService("SMTPS", "Automatic", startup(1)), {}},
            {editService("POP3S", "Automatic", startup(1)), {}},
            {seq.refuseNext(QStringLiteral("^update service-pop3s"), 203), {}},
            {seq.apply(), {update("smtps", "AutoStart='1'"), update("pop3s", "AutoStart='1'")},
             {"Error: database table duplicate key"},
             {seq.stored("service-smtps", "AutoStart", "1"), seq.stored("service-pop3s", "AutoStart", "0")}},
            {seq.reset(), {}, {},
             {listed("SMTPS", "SMTPS|Stopped|Automatic|"), listed("POP3S", "POP3S|Stopped|Manual|"),
              SectionSequence::pending(false)}},
            {seq.apply(), {}, {}, {seq.stored("service-smtps", "AutoStart", "1"), seq.stored("service-pop3s", "AutoStart", "0")}},
            // The refused change made again.
            {editService("POP3S", "Automatic again", startup(1)), {}},
            {seq.apply(), {update("pop3s", "AutoStart='1'")}, {},
             {seq.stored("service-pop3s", "AutoStart", "1"), seq.stored("service-smtps", "AutoStart", "1"),
              listed("POP3S", "POP3S|Stopped|Automatic|")}},
        });
    }
    // Listen entries edited with another setting, then the service started:
    // the entries are saved first when asked, the other setting stays for
    // Apply, which sends it alone and offers no restart; a later change of
    // the running service's entries offers the restart once, and a later
    // Apply without entries offers none.
    void entriesSavedByAStartThenApplied()
    {
        SectionSequence seq(s, QStringLiteral("Services"), QStringLiteral("entries saved by a start, then Apply"));
        const QString question = QStringLiteral(
            "<nobr>You have changed listen IP addresses and ports. These changes must be applied before starting of the "
            "service.<br>Do you want to apply these changes?</nobr>");
        const auto restartOffers = [this](int expected) -> SectionSequence::Check {
            return [this, expected] {
                return s.restartDialogs == expected ? QString()
                                                    : QStringLiteral("the restart was offered %1 times").arg(s.restartDialogs);
            };
        };
        const auto start = SectionSequence::call(QStringLiteral("start SMTPS"), [this] {
            ServicesConsole::select(wnd, ServicesConsole::item(wnd, "SMTPS"));
            wnd->slotStart();
        });
        seq.run({
            {editService("SMTPS", "group partners, entry 4650", [this](ServiceDlg *d) {
                 group(QStringLiteral("partners"))(d);
                 s.addEntry(d, QStringLiteral("127.0.0.2"), QStringLiteral("4650"));
             }), {}},
            {seq.answer(QMessageBox::Yes), {}},
            {start, {insertPort("smtps", "127.0.0.2", "4650"), "select start_service(\"smtps\")"}, {question},
             {ports("smtps", {"0.0.0.0:465", "127.0.0.2:4650"}), seq.stored("service-smtps", "Acl", ""),
              listed("SMTPS", "SMTPS|Running|Manual|partners"), SectionSequence::pending(true)}},
            {seq.apply(), {update("smtps", "Acl='partners'")}, {},
             {seq.stored("service-smtps", "Acl", "partners"), ports("smtps", {"0.0.0.0:465", "127.0.0.2:4650"}),
              restartOffers(0), SectionSequence::pending(false)}},
            {editService("SMTPS", "entry 4650 removed", [](ServiceDlg *d) {
                 ServicesConsole::removeEntry(d, entryIndex(d, "127.0.0.2|4650"));
             }), {}},
            {seq.apply(), {"delete from ServicePorts where Service='smtps' and IPAddress='127.0.0.2' and Port='4650'"}, {},
             {ports("smtps", {"0.0.0.0:465"}), restartOffers(1)}},
            {editService("SMTPS", "Automatic", startup(1)), {}},
            {seq.apply(), {update("smtps", "AutoStart='1'")}, {},
             {seq.stored("service-smtps", "AutoStart", "1"), restartOffers(1), listed("SMTPS", "SMTPS|Running|Automatic|partners")}},
            {seq.apply(), {}},
        });
    }
    // The news option both news services share: changed through one,
    // applied, changed back through the other, applied; changed, Reset:
    // either dialog shows what the server holds. A stop in between stays
    // shown through the Reset.
    void newsAccessThroughBothServices()
    {
        SectionSequence seq(s, QStringLiteral("Services"), QStringLiteral("news access through both services"));
        const auto access = [](bool on) {
            return [on](ServiceDlg *d) {
                if (d->m_chkAnonymousAccess->isChecked() != on)
                    d->m_chkAnonymousAccess->click();
            };
        };
        const auto shows = [this](const QString &service, bool expected) -> SectionSequence::Check {
            return [this, service, expected] {
                bool on = !expected;
                s.edit(wnd, ServicesConsole::item(wnd, service), [&on](ServiceDlg *d) { on = d->m_chkAnonymousAccess->isChecked(); },
                       false);
                return on == expected ? QString()
                                      : QStringLiteral("the %1 dialog shows anonymous access %2").arg(service, on ? "on" : "off");
            };
        };
        const auto stop = SectionSequence::call(QStringLiteral("stop SMTP"), [this] {
            ServicesConsole::select(wnd, ServicesConsole::item(wnd, "SMTP"));
            wnd->slotStop();
        });
        seq.run({
            {editService("NNTPS", "anonymous access off", access(false)), {}, {}, {shows("NNTP", false)}},
            {seq.apply(), {"update Nntp set AnonymousAccess='0'"}, {}, {seq.stored("Nntp", "AnonymousAccess", "0")}},
            {editService("NNTP", "anonymous access on", access(true)), {}, {}, {shows("NNTPS", true)}},
            {seq.apply(), {"update Nntp set AnonymousAccess='1'"}, {}, {seq.stored("Nntp", "AnonymousAccess", "1")}},
            {stop, {"select stop_service(\"smtp\")"}, {}, {listed("SMTP", "SMTP|Stopped|Automatic|")}},
            {editService("NNTP", "anonymous access off", access(false)), {}},
            {seq.reset(), {}, {},
             {shows("NNTPS", true), shows("NNTP", true), listed("SMTP", "SMTP|Stopped|Automatic|"), SectionSequence::pending(false)}},
            {seq.apply(), {}, {}, {seq.stored("Nntp", "AnonymousAccess", "1")}},
            {editService("NNTP", "Automatic", startup(1)), {}},
            {seq.apply(), {update("nntp", "AutoStart='1'")}, {},
             {seq.stored("service-nntp", "AutoStart", "1"), seq.stored("Nntp", "AnonymousAccess", "1"),
              seq.stored("service-smtp", "Running", "0")}},
        });
    }
    // The address-group editor opened from the service dialog saves a new
    // group while another group is chosen but not yet confirmed: the choice
    // stays; OK and Apply send it. Then the same with the limit switched
    // off after the editor saved again.
    void groupsEditedWhileChosen()
    {
        SectionSequence seq(s, QStringLiteral("Services"), QStringLiteral("groups edited while chosen"));
        const auto editorSaves = [this](ServiceDlg *d, const QString &group) {
            const auto creates = s.groupEditorCreates(group);
            s.otherDialog = [creates](QDialog *dialog) {
                auto *editor = dynamic_cast<GFormDialog<GWndIPGroup> *>(dialog);
                QVERIFY(editor);
                creates(editor);
            };
            d->m_btnEdit->click();
            s.otherDialog = nullptr;
            QVERIFY(d->m_cboAddressGroup->findText(group) >= 0);
        };
        seq.run({
            {editService("IMAP", "partners chosen, the editor saves branch", [&](ServiceDlg *d) {
                 group(QStringLiteral("partners"))(d);
                 editorSaves(d, QStringLiteral("branch"));
                 QCOMPARE(d->m_cboAddressGroup->currentText(), QStringLiteral("partners"));
             }), {}, {}, {listed("IMAP", "IMAP|Running|Automatic|partners")}},
            {seq.apply(), {update("imap", "Acl='partners'")}, {}, {seq.stored("service-imap", "Acl", "partners")}},
            {editService("IMAP", "the editor saves guests, then the group off", [&](ServiceDlg *d) {
                 editorSaves(d, QStringLiteral("guests"));
                 QCOMPARE(d->m_cboAddressGroup->currentText(), QStringLiteral("partners"));
                 group(QString())(d);
             }), {}, {}, {listed("IMAP", "IMAP|Running|Automatic|")}},
            {seq.apply(), {update("imap", "Acl=''")}, {},
             {seq.stored("service-imap", "Acl", ""), SectionSequence::pending(false)}},
        });
    }
    // The listen entry refused after the service's own setting ran, then
    // Reset: the dialog shows what the server holds, a start asks nothing
    // about listen entries, and the entry added again goes out once.
    void refusedEntryThenResetAndStarted()
    {
        SectionSequence seq(s, QStringLiteral("Services"), QStringLiteral("refused entry, Reset, start"));
        const auto start = SectionSequence::call(QStringLiteral("start SMTPS"), [this] {
            ServicesConsole::select(wnd, ServicesConsole::item(wnd, "SMTPS"));
            wnd->slotStart();
        });
        seq.run({
            {editService("SMTPS", "Automatic, entry 4650", [this](ServiceDlg *d) {
                 d->m_cboStartup->setCurrentIndex(1);
                 s.addEntry(d, QString(), QStringLiteral("4650"));
             }), {}},
            {seq.refuseNext(QStringLiteral("^insert ServicePorts"), 203), {}},
            {seq.apply(), {update("smtps", "AutoStart='1'"), insertPort("smtps", "0.0.0.0", "4650")},
             {"Error: database table duplicate key"},
             {seq.stored("service-smtps", "AutoStart", "1"), ports("smtps", {"0.0.0.0:465"})}},
            {seq.reset(), {}, {},
             {listed("SMTPS", "SMTPS|Stopped|Automatic|"), dialogShows("SMTPS", 1, {"All addresses|465"}),
              SectionSequence::pending(false)}},
            {start, {"select start_service(\"smtps\")"}, {}, {listed("SMTPS", "SMTPS|Running|Automatic|")}},
            {seq.apply(), {}},
            {editService("SMTPS", "entry 4650 again", [this](ServiceDlg *d) { s.addEntry(d, QString(), QStringLiteral("4650")); }),
             {}},
            {seq.apply(), {insertPort("smtps", "0.0.0.0", "4650")}, {},
             {ports("smtps", {"0.0.0.0:465", "0.0.0.0:4650"}), seq.stored("service-smtps", "AutoStart", "1")}},
        });
    }
    // New listen entries that went through in an Apply refused later (at
    // the news option): the server holds them, so starting the service asks
    // nothing about them and sends them no second time; a running service
    // whose entries went through is offered its restart.
    void entriesThatWentThroughAskNothingAtAStart()
    {
        SectionSequence seq(s, QStringLiteral("Services"), QStringLiteral("entries through, start"));
        const auto restartOffers = [this](int expected) -> SectionSequence::Check {
            return [this, expected] {
                return s.restartDialogs == expected ? QString()
                                                    : QStringLiteral("the restart was offered %1 times").arg(s.restartDialogs);
            };
        };
        const auto start = SectionSequence::call(QStringLiteral("start SMTPS"), [this] {
            ServicesConsole::select(wnd, ServicesConsole::item(wnd, "SMTPS"));
            wnd->slotStart();
        });
        seq.run({
            {editService("SMTPS", "entry 4650", [this](ServiceDlg *d) { s.addEntry(d, QString(), QStringLiteral("4650")); }), {}},
            {editService("NNTP", "anonymous access off", [](ServiceDlg *d) { d->m_chkAnonymousAccess->click(); }), {}},
            {seq.refuseNext(QStringLiteral("^update Nntp"), 203), {}},
            {seq.apply(), {insertPort("smtps", "0.0.0.0", "4650"), "update Nntp set AnonymousAccess='0'"},
             {"Error: database table duplicate key"},
             {ports("smtps", {"0.0.0.0:465", "0.0.0.0:4650"}), seq.stored("Nntp", "AnonymousAccess", "1")}},
            {start, {"select start_service(\"smtps\")"}, {}, {listed("SMTPS", "SMTPS|Running|Manual|")}},
            {seq.apply(), {"update Nntp set AnonymousAccess='0'"}, {},
             {seq.stored("Nntp", "AnonymousAccess", "0"), ports("smtps", {"0.0.0.0:465", "0.0.0.0:4650"}),
              SectionSequence::pending(false), restartOffers(0)}},
            {editService("IMAP", "entry 1430", [this](ServiceDlg *d) { s.addEntry(d, QString(), QStringLiteral("1430")); }), {}},
            {editService("NNTP", "anonymous access on", [](ServiceDlg *d) { d->m_chkAnonymousAccess->click(); }), {}},
            {seq.refuseNext(QStringLiteral("^update Nntp"), 203), {}},
            {seq.apply(), {insertPort("imap", "0.0.0.0", "1430"), "update Nntp set AnonymousAccess='1'"},
             {"Error: database table duplicate key"},
             {ports("imap", {"0.0.0.0:143", "0.0.0.0:1430", "127.0.0.2:1143"}), restartOffers(1)}},
            {seq.apply(), {"update Nntp set AnonymousAccess='1'"}, {},
             {seq.stored("Nntp", "AnonymousAccess", "1"), restartOffers(1), SectionSequence::pending(false)}},
        });
    }
};

VARDO_TEST_MAIN(TestServiceSequences)
} // namespace tst_servicesequences
#include "tst_servicesequences.moc"
