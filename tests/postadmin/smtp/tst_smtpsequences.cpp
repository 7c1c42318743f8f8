#include "TestMain.h"

#include "DeliveryQueueOptionsWnd.h"
#include "DeliveryQueueSmtpWnd.h"
#include "SectionSequence.h"
#include "SmtpConsole.h"
#include "SmtpServerRelayWnd.h"
#include "SmtpServerSecurityWnd.h"
#include "VSpinBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_smtpsequences {

// One page of the SMTP server window as the sequences use it: a text field
// (typed, written to one column) and another control that changes a second
// column.
struct Page
{
    int index = 0;
    QString name;
    std::function<QLineEdit *(SmtpServerWnd *)> field;
    QString table;
    QString column;
    QString shownAtFill;
    // The column's value for a shown text (minutes as seconds, ...).
    std::function<QString(const QString &)> stored;
    // The box an emptied field shows on Apply, which refuses it.
    QString emptyRefusal;
    // The other control: the action, and the update it alone gives.
    std::function<SectionSequence::Action(SectionSequence &, SmtpServerWnd *)> other;
    std::function<SectionSequence::Check(SmtpServerWnd *, bool changed)> otherShows;
    QString otherUpdate;
    QString otherStored; // the other column's value once changed
    QString otherAtFill;
    QString otherColumn;
    QString otherTable;
    // The corrected Apply's statements: the other control changed, the
    // field at "6".
    QStringList corrected;

    QString update(const QString &shown) const
    {
        return QStringLiteral("update %1 set %2='%3'").arg(table, column, stored(shown));
    }
};

QString same(const QString &text)
{
    return text;
}

QList<Page> pages()
{
    QList<Page> out;
    {
        Page p;
        p.index = 0;
        p.name = QStringLiteral("Relay Control");
        p.field = [](SmtpServerWnd *w) { return w->relayPage()->m_spnSMTPRelayTimeout->editor(); };
        p.table = QStringLiteral("Antispam");
        p.column = QStringLiteral("Pop3BeforeSmtpTimeout");
        p.shownAtFill = QStringLiteral("10");
        p.stored = [](const QString &minutes) { return QString::number(minutes.toInt() * 60); };
        p.emptyRefusal = QStringLiteral("Specify correct 'Allow SMTP relay for' value before applying, please.");
        p.other = [](SectionSequence &seq, SmtpServerWnd *w) { return seq.tick(w->relayPage()->m_chkAuth, false); };
        p.otherShows = [](SmtpServerWnd *w, bool changed) {
            return SectionSequence::ticked(w->relayPage()->m_chkAuth, !changed);
        };
        p.otherUpdate = QStringLiteral("update Antispam set AllowAuth='0'");
        p.otherTable = QStringLiteral("Antispam");
        p.otherColumn = QStringLiteral("AllowAuth");
        p.otherStored = QStringLiteral("0");
        p.otherAtFill = QStringLiteral("1");
        p.corrected = QStringList{"update Antispam set AllowAuth='0', Pop3BeforeSmtpTimeout='360'"};
        out << p;
    }
    {
        Page p;
        p.index = 1;
        p.name = QStringLiteral("Security Options");
        p.field = [](SmtpServerWnd *w) { return w->securityPage()->m_edHops; };
        p.table = QStringLiteral("Smtp");
        p.column = QStringLiteral("MaxHops");
        p.shownAtFill = QStringLiteral("30");
        p.stored = same;
        p.emptyRefusal =
            QStringLiteral("Specify correct 'Maximum number of accepted Received headers (hops)' value before applying, please.");
        p.other = [](SectionSequence &seq, SmtpServerWnd *w) { return seq.tick(w->securityPage()->m_chkBlockNoDNS, true); };
        p.otherShows = [](SmtpServerWnd *w, bool changed) {
            return SectionSequence::ticked(w->securityPage()->m_chkBlockNoDNS, changed);
        };
        p.otherUpdate = QStringLiteral("update Smtp set VerifySenderDomain='1'");
        p.otherTable = QStringLiteral("Smtp");
        p.otherColumn = QStringLiteral("VerifySenderDomain");
        p.otherStored = QStringLiteral("1");
        p.otherAtFill = QStringLiteral("0");
        p.corrected = QStringList{"update Smtp set VerifySenderDomain='1', MaxHops='6'"};
        out << p;
    }
    {
        Page p;
        p.index = 2;
        p.name = QStringLiteral("SMTP Delivery");
        p.field = [](SmtpServerWnd *w) { return w->deliveryPage()->m_edHostname; };
        p.table = QStringLiteral("Relay");
        p.column = QStringLiteral("ServerName");
        p.shownAtFill = QStringLiteral("smtp.example.net");
        p.stored = same;
        p.emptyRefusal = QStringLiteral(
            "<nobr>You should fill relay server hostname.</nobr><nobr><br>Do you want to correct the problem?</nobr>");
        p.other = [](SectionSequence &seq, SmtpServerWnd *w) { return seq.tick(w->deliveryPage()->m_chkUseSSL, false); };
        p.otherShows = [](SmtpServerWnd *w, bool changed) {
            return SectionSequence::ticked(w->deliveryPage()->m_chkUseSSL, !changed);
        };
        p.otherUpdate = QStringLiteral("update Smtp set ClientUseSsl='0'");
        p.otherTable = QStringLiteral("Smtp");
        p.otherColumn = QStringLiteral("ClientUseSsl");
        p.otherStored = QStringLiteral("0");
        p.otherAtFill = QStringLiteral("1");
        p.corrected = QStringList{"update Smtp set ClientUseSsl='0'", "update Relay set ServerName='6'"};
        out << p;
    }
    {
        Page p;
        p.index = 3;
        p.name = QStringLiteral("Queue Options");
        p.field = [](SmtpServerWnd *w) { return w->queuePage()->m_edThreads; };
        p.table = QStringLiteral("Smtp");
        p.column = QStringLiteral("MaxConcurrency");
        p.shownAtFill = QStringLiteral("10");
        p.stored = same;
        p.emptyRefusal = QStringLiteral("Specify correct 'Maximum number of delivery threads' value before applying, please.");
        p.other = [](SectionSequence &seq, SmtpServerWnd *w) { return seq.typed(w->queuePage()->m_edRetry, "45"); };
        p.otherShows = [](SmtpServerWnd *w, bool changed) {
            return SectionSequence::text(w->queuePage()->m_edRetry, changed ? "45" : "30");
        };
        p.otherUpdate = QStringLiteral("update Smtp set QueueRetryInterval='2700'");
        p.otherTable = QStringLiteral("Smtp");
        p.otherColumn = QStringLiteral("QueueRetryInterval");
        p.otherStored = QStringLiteral("2700");
        p.otherAtFill = QStringLiteral("1800");
        p.corrected = QStringList{"update Smtp set MaxConcurrency='6', QueueRetryInterval='2700'"};
        out << p;
    }
    return out;
}

// The SMTP server window used as in a working day: on each of its four
// pages several actions in one session, each checked for what reached the
// server and what the page shows. The pages have no edit dialog of their
// own (only the shared address-group editor) and no list: the refused OK
// of a dialog is the page's refused Apply here, and the list sequence does
// not apply.
class TestSmtpSequences : public QObject
{
    Q_OBJECT

    SmtpConsole s;
    SmtpServerWnd *wnd = nullptr;

    // Every page loaded, then the page of the test shown.
    bool openAll(int current)
    {
        // The relay timeout is editable only with POP3 before SMTP on, the
        // relay host only with delivery through it.
        s.store("Antispam", "AllowPop3BeforeSmtp", "1");
        s.store("Smtp", "DeliveryMode", "0");
        wnd = s.open();
        if (!wnd)
            return false;
        for (int i = 1; i < 4; ++i)
            if (!SmtpConsole::show(wnd, i))
                return false;
        wnd->m_tab->setCurrentIndex(current);
        s.sim->clearStatements();
        return true;
    }

    static void addPages()
    {
        QTest::addColumn<int>("page");
        for (const Page &p : pages())
            QTest::newRow(qPrintable(p.name)) << p.index;
    }

    SectionSequence::Check storedField(SectionSequence &seq, const Page &p, const QString &shown) const
    {
        return seq.stored(p.table, p.column, p.stored(shown));
    }

private slots:
    void initTestCase() { QVERIFY(s.start()); }
    void cleanupTestCase() { s.sim.reset(); }
    void init() { s.init(); }
    void cleanup()
    {
        wnd = nullptr;
        s.cleanup();
    }

    // The field applied, edited again (a new value, back to the value shown
    // at fill time, emptied), each Applied: each statement carries the
    // value of its Apply and nothing older; the emptied field is refused
    // with a word and kept pending.
    void appliedAgain_data() { addPages(); }
    void appliedAgain()
    {
        QFETCH(int, page);
        const Page p = pages().at(page);
        QVERIFY(openAll(page));
        QLineEdit *field = p.field(wnd);
        SectionSequence seq(s, QStringLiteral("SMTP Server, ") + p.name, QStringLiteral("applied again"));
        QList<SectionSequence::Step> steps{
            {seq.typed(field, "3"), {}, {}, {SectionSequence::pending(true)}},
            {seq.apply(), {p.update("3")}, {}, {storedField(seq, p, "3"), SectionSequence::pending(false)}},
            {seq.typed(field, "7"), {}},
            {seq.apply(), {p.update("7")}, {}, {storedField(seq, p, "7"), SectionSequence::text(field, "7")}},
            {seq.typed(field, p.shownAtFill), {}, {}, {SectionSequence::pending(true)}},
            {seq.apply(), {p.update(p.shownAtFill)}, {}, {storedField(seq, p, p.shownAtFill)}},
            {seq.entered(field, QString()), {}},
        };
        // Asked whether to correct it, the administrator says yes.
        steps << SectionSequence::Step{seq.answer(QMessageBox::Yes), {}}
              << SectionSequence::Step{seq.apply(), {}, {p.emptyRefusal},
                                       {storedField(seq, p, p.shownAtFill), SectionSequence::pending(true),
                                        SectionSequence::text(field, QString())}};
        steps << SectionSequence::Step{seq.typed(field, "5"), {}}
              << SectionSequence::Step{seq.apply(), {p.update("5")}, {},
                                       {storedField(seq, p, "5"), SectionSequence::text(field, "5"),
                                        SectionSequence::pending(false)}}
              << SectionSequence::Step{seq.apply(), {}};
        seq.run(steps);
    }

    // Edits, Reset, Apply: nothing is sent and the page shows what the
    // server holds; then the other control alone.
    void resetThenAnotherField_data() { addPages(); }
    void resetThenAnotherField()
    {
        QFETCH(int, page);
        const Page p = pages().at(page);
        QVERIFY(openAll(page));
        QLineEdit *field = p.field(wnd);
        SectionSequence seq(s, QStringLiteral("SMTP Server, ") + p.name, QStringLiteral("Reset, then another field"));
        seq.run({
            {seq.typed(field, "3"), {}},
            {p.other(seq, wnd), {}, {}, {p.otherShows(wnd, true)}},
            {seq.reset(), {}, {},
             {SectionSequence::text(field, p.shownAtFill), p.otherShows(wnd, false), SectionSequence::pending(false)}},
            {seq.apply(), {}, {}, {storedField(seq, p, p.shownAtFill)}},
            {p.other(seq, wnd), {}},
            {seq.apply(), {p.otherUpdate}, {},
             {seq.stored(p.otherTable, p.otherColumn, p.otherStored), storedField(seq, p, p.shownAtFill),
              SectionSequence::text(field, p.shownAtFill), p.otherShows(wnd, true), SectionSequence::pending(false)}},
            // Reset after that Apply keeps what was applied.
            {seq.reset(), {}, {}, {p.otherShows(wnd, true), SectionSequence::text(field, p.shownAtFill)}},
            {seq.typed(field, "4"), {}},
            {seq.apply(), {p.update("4")}, {}, {storedField(seq, p, "4"), seq.stored(p.otherTable, p.otherColumn, p.otherStored)}},
        });
    }

    // An Apply the page refuses (its field emptied), then corrected: the
    // other control keeps what was set before the refusal, and both reach
    // the server with the corrected Apply.
    void refusedThenCorrected_data() { addPages(); }
    void refusedThenCorrected()
    {
        QFETCH(int, page);
        const Page p = pages().at(page);
        QVERIFY(openAll(page));
        QLineEdit *field = p.field(wnd);
        SectionSequence seq(s, QStringLiteral("SMTP Server, ") + p.name, QStringLiteral("refused Apply, corrected"));
        seq.run({
            {p.other(seq, wnd), {}},
            {seq.entered(field, QString()), {}},
            {seq.answer(QMessageBox::Yes), {}},
            {seq.apply(), {}, {p.emptyRefusal},
             {p.otherShows(wnd, true), SectionSequence::text(field, QString()), SectionSequence::pending(true),
              seq.stored(p.otherTable, p.otherColumn, p.otherAtFill)}},
            {seq.typed(field, "6"), {}, {}, {p.otherShows(wnd, true)}},
            {seq.apply(), p.corrected, {},
             {storedField(seq, p, "6"), seq.stored(p.otherTable, p.otherColumn, p.otherStored), SectionSequence::pending(false)}},
            {seq.apply(), {}},
        });
    }

    // An Apply the server refuses part-way (two pages edited, the later
    // page's statement refused), then Reset, then Apply: both pages show
    // what the server holds, and nothing that ran is sent again.
    void refusedPartWayThenReset_data() { addPages(); }
    void refusedPartWayThenReset()
    {
        QFETCH(int, page);
        const QList<Page> all = pages();
        const Page first = all.at(page == 3 ? 0 : page);
        const Page second = all.at(page == 3 ? 3 : page + 1);
        QVERIFY(openAll(page));
        QLineEdit *firstField = first.field(wnd);
        QLineEdit *secondField = second.field(wnd);
        SectionSequence seq(s, QStringLiteral("SMTP Server, ") + all.at(page).name, QStringLiteral("refused part-way, Reset, Apply"));
        seq.run({
            {seq.typed(firstField, "3"), {}},
            {seq.typed(secondField, "4"), {}},
            {seq.refuseNext(QStringLiteral("^update %1 set %2").arg(second.table, second.column), 203), {}},
            {seq.apply(), {first.update("3"), second.update("4")}, {"Error: database table duplicate key"},
             {storedField(seq, first, "3"), storedField(seq, second, second.shownAtFill)}},
            {seq.reset(), {}, {},
             {SectionSequence::text(firstField, "3"), SectionSequence::text(secondField, second.shownAtFill),
              SectionSequence::pending(false)}},
            {seq.apply(), {}, {}, {storedField(seq, first, "3"), storedField(seq, second, second.shownAtFill)}},
            // The refused change made again.
            {seq.typed(secondField, "4"), {}},
            {seq.apply(), {second.update("4")}, {},
             {storedField(seq, second, "4"), storedField(seq, first, "3"), SectionSequence::text(firstField, "3")}},
        });
    }
    // The relay server's password typed and applied, then the user name
    // edited and applied, Reset, edited again: the password goes out with
    // the Apply it was typed for and never again.
    void relayPasswordAppliedOnce()
    {
        QVERIFY(openAll(2));
        DeliveryQueueSmtpWnd *p = wnd->deliveryPage();
        SectionSequence seq(s, QStringLiteral("SMTP Server, SMTP Delivery"), QStringLiteral("password applied once"));
        const auto password = [this](const QString &expected) -> SectionSequence::Check {
            return [this, expected] {
                return s.sim->verifyPassword(QStringLiteral("Relay"), {}, QStringLiteral("AuthPass"), expected)
                           ? QString()
                           : QStringLiteral("the server holds another relay password than \"%1\"").arg(expected);
            };
        };
        seq.run({
            {seq.typed(p->m_edPassword, QStringLiteral("s3cret!")), {}},
            {seq.apply(), {"update Relay set AuthPass='NUL:s3cret!'"}, {}, {password("s3cret!"), SectionSequence::pending(false)}},
            {seq.typed(p->m_edUser, QStringLiteral("relay2")), {}},
            {seq.apply(), {"update Relay set AuthUser='relay2'"}, {},
             {password("s3cret!"), seq.stored("Relay", "AuthUser", "relay2")}},
            {seq.reset(), {}, {}, {SectionSequence::text(p->m_edUser, "relay2"), SectionSequence::pending(false)}},
            {seq.typed(p->m_edUser, QStringLiteral("relay3")), {}},
            {seq.apply(), {"update Relay set AuthUser='relay3'"}, {},
             {password("s3cret!"), seq.stored("Relay", "AuthUser", "relay3")}},
            {seq.apply(), {}},
        });
    }
    // The address groups both pages offer: a group chosen on the relay
    // page, the editor saving a new group while that choice is pending,
    // Apply; the new group chosen on the security page, Apply; the editor
    // saving again: nothing pending and nothing sent, both choices kept.
    void groupsEditedBetweenApplies()
    {
        QVERIFY(openAll(0));
        SmtpServerRelayWnd *relay = wnd->relayPage();
        SmtpServerSecurityWnd *security = wnd->securityPage();
        SectionSequence seq(s, QStringLiteral("SMTP Server"), QStringLiteral("groups edited between Applies"));
        const auto editor = [this](QPushButton *button, const QString &group) {
            return SectionSequence::call(QStringLiteral("the editor saves the group ") + group, [this, button, group] {
                s.groupEditor = s.groupEditorCreates(group);
                button->click();
                s.groupEditor = nullptr;
            });
        };
        const auto offers = [](QComboBox *box, const QString &group) -> SectionSequence::Check {
            return [box, group] {
                return box->findText(group) >= 0 ? QString()
                                                 : QStringLiteral("%1 does not offer %2").arg(box->objectName(), group);
            };
        };
        seq.run({
            {seq.choose(relay->m_cboAG, QStringLiteral("partners")), {}, {}, {SectionSequence::pending(true)}},
            {editor(relay->m_btnEditAG, QStringLiteral("branch")), {}, {},
             {SectionSequence::shows(relay->m_cboAG, "partners"), offers(relay->m_cboAG, "branch"),
              offers(security->m_cboAG, "branch"), SectionSequence::pending(true)}},
            {seq.apply(), {"update Antispam set AllowAcl='partners'"}, {},
             {seq.stored("Antispam", "AllowAcl", "partners"), SectionSequence::pending(false)}},
            {seq.tick(security->m_chkAG, true), {}},
            {seq.choose(security->m_cboAG, QStringLiteral("branch")), {}},
            {seq.apply(), {"update Antibombing set NoLimitAcl='branch'"}, {},
             {seq.stored("Antibombing", "NoLimitAcl", "branch"), seq.stored("Antispam", "AllowAcl", "partners")}},
            {editor(security->m_btnEditAG, QStringLiteral("guests")), {}, {},
             {SectionSequence::shows(relay->m_cboAG, "partners"), SectionSequence::shows(security->m_cboAG, "branch"),
              offers(relay->m_cboAG, "guests"), SectionSequence::pending(false)}},
            {seq.apply(), {}},
            {seq.reset(), {}, {},
             {SectionSequence::shows(relay->m_cboAG, "partners"), SectionSequence::shows(security->m_cboAG, "branch")}},
        });
    }
    // The relay page's group switched off and applied, the editor saving a
    // group meanwhile, switched on again and applied: the group last shown
    // comes back; then all three senders off, refused when asked, corrected.
    void relayGroupOffAndOn()
    {
        QVERIFY(openAll(0));
        SmtpServerRelayWnd *relay = wnd->relayPage();
        SectionSequence seq(s, QStringLiteral("SMTP Server, Relay Control"), QStringLiteral("group off and on"));
        const QString question = QStringLiteral(
            "<nobr>These settings doesn't make sense.<br>You should choose users who can send e-mail or disable "
            "antispam.</nobr><nobr><br>Do you want to correct the problem?</nobr>");
        seq.run({
            {seq.tick(relay->m_chkAG, false), {}, {}, {SectionSequence::shows(relay->m_cboAG, QString())}},
            {seq.apply(), {"update Antispam set AllowAcl=''"}, {}, {seq.stored("Antispam", "AllowAcl", "")}},
            {SectionSequence::call(QStringLiteral("the editor saves the group branch"), [this, relay] {
                 s.groupEditor = s.groupEditorCreates(QStringLiteral("branch"));
                 // The relay page's button is off with its box: the
                 // security page's opens the same editor.
                 QCheckBox *box = wnd->securityPage()->m_chkAG;
                 const bool was = box->isChecked();
                 if (!was)
                     box->click();
                 wnd->securityPage()->m_btnEditAG->click();
                 if (!was)
                     box->click();
                 s.groupEditor = nullptr;
                 QVERIFY(relay->m_cboAG->findText(QStringLiteral("branch")) >= 0);
             }), {}, {},
             {SectionSequence::shows(relay->m_cboAG, QString()), SectionSequence::pending(false)}},
            {seq.tick(relay->m_chkAG, true), {}, {}, {SectionSequence::shows(relay->m_cboAG, "lan")}},
            {seq.apply(), {"update Antispam set AllowAcl='lan'"}, {}, {seq.stored("Antispam", "AllowAcl", "lan")}},
            {seq.tick(relay->m_chkAG, false), {}},
            {seq.tick(relay->m_chkAuth, false), {}},
            {seq.tick(relay->m_chkPop3BeforeSmtp, false), {}},
            {seq.answer(QMessageBox::Yes), {}},
            {seq.apply(), {}, {question},
             {SectionSequence::ticked(relay->m_chkAG, false), SectionSequence::ticked(relay->m_chkAuth, false),
              SectionSequence::pending(true), seq.stored("Antispam", "AllowAuth", "1")}},
            {seq.tick(relay->m_chkAuth, true), {}},
            {seq.apply(), {"update Antispam set AllowAcl='', AllowPop3BeforeSmtp='0'"}, {},
             {seq.stored("Antispam", "AllowAcl", ""), seq.stored("Antispam", "AllowAuth", "1"),
              seq.stored("Antispam", "AllowPop3BeforeSmtp", "0"), SectionSequence::pending(false)}},
        });
    }
    // A timeout the server holds in seconds that the page rounds down to
    // whole minutes: retyped, in an Apply refused part-way on another page,
    // then typed back to the minutes shown at fill time: each statement
    // carries what the page shows, never the older amount.
    void roundedTimeoutAfterAPartlyRefusedApply()
    {
        s.store("Antispam", "Pop3BeforeSmtpTimeout", "90");
        QVERIFY(openAll(0));
        QLineEdit *timeout = wnd->relayPage()->m_spnSMTPRelayTimeout->editor();
        QLineEdit *threads = wnd->queuePage()->m_edThreads;
        SectionSequence seq(s, QStringLiteral("SMTP Server, Relay Control"), QStringLiteral("rounded timeout, refused part-way"));
        const QString timeoutUpdate = QStringLiteral("update Antispam set Pop3BeforeSmtpTimeout='%1'");
        seq.run({
            {SectionSequence::call(QStringLiteral("the page shows 1 minute"), [] {}), {}, {}, {SectionSequence::text(timeout, "1")}},
            {seq.typed(timeout, QStringLiteral("3")), {}},
            {seq.typed(threads, QStringLiteral("16")), {}},
            {seq.refuseNext(QStringLiteral("^update Smtp set MaxConcurrency"), 203), {}},
            {seq.apply(), {timeoutUpdate.arg(180), "update Smtp set MaxConcurrency='16'"}, {"Error: database table duplicate key"},
             {seq.stored("Antispam", "Pop3BeforeSmtpTimeout", "180"), SectionSequence::pending(true)}},
            {seq.typed(timeout, QStringLiteral("1")), {}},
            {seq.apply(), {timeoutUpdate.arg(60), "update Smtp set MaxConcurrency='16'"}, {},
             {seq.stored("Antispam", "Pop3BeforeSmtpTimeout", "60"), seq.stored("Smtp", "MaxConcurrency", "16"),
              SectionSequence::pending(false)}},
            {seq.typed(timeout, QStringLiteral("2")), {}},
            {seq.apply(), {timeoutUpdate.arg(120)}, {}, {seq.stored("Antispam", "Pop3BeforeSmtpTimeout", "120")}},
        });
    }
    // A connection limit of the security page retyped and applied,
    // switched off and applied, on again (the last limit shown comes back)
    // and applied; switched off and Reset: the page shows the server's.
    void securityLimitOffAndOn()
    {
        QVERIFY(openAll(1));
        SmtpServerSecurityWnd *p = wnd->securityPage();
        QLineEdit *limit = p->m_spnForIP->editor();
        SectionSequence seq(s, QStringLiteral("SMTP Server, Security Options"), QStringLiteral("limit off and on"));
        const QString update = QStringLiteral("update Antibombing set MaxConnectionsIP='%1'");
        seq.run({
            {seq.typed(limit, QStringLiteral("30")), {}},
            {seq.apply(), {update.arg(30)}, {}, {seq.stored("Antibombing", "MaxConnectionsIP", "30")}},
            {seq.tick(p->m_chkForIP, false), {}, {}, {SectionSequence::text(limit, "0")}},
            {seq.apply(), {update.arg(0)}, {}, {seq.stored("Antibombing", "MaxConnectionsIP", "0")}},
            {seq.tick(p->m_chkForIP, true), {}, {}, {SectionSequence::text(limit, "30")}},
            {seq.apply(), {update.arg(30)}, {}, {seq.stored("Antibombing", "MaxConnectionsIP", "30")}},
            {seq.tick(p->m_chkForIP, false), {}},
            {seq.reset(), {}, {},
             {SectionSequence::ticked(p->m_chkForIP, true), SectionSequence::text(limit, "30"), SectionSequence::pending(false)}},
            {seq.typed(limit, QStringLiteral("25")), {}},
            {seq.apply(), {update.arg(25)}, {},
             {seq.stored("Antibombing", "MaxConnectionsIP", "25"), seq.stored("Antibombing", "MaxMessagesIP", "500")}},
        });
    }
    // The same on the queue page alone: the retry interval (held in seconds,
    // shown in whole minutes) ran, the report language of the same Apply was
    // refused; the minutes typed back to the fill-time number carry what
    // the page shows.
    void roundedRetryWithARefusedLanguage()
    {
        s.store("Smtp", "QueueRetryInterval", "90");
        QVERIFY(openAll(3));
        DeliveryQueueOptionsWnd *p = wnd->queuePage();
        SectionSequence seq(s, QStringLiteral("SMTP Server, Queue Options"), QStringLiteral("rounded retry, refused language"));
        const QString retryUpdate = QStringLiteral("update Smtp set QueueRetryInterval='%1'");
        seq.run({
            {SectionSequence::call(QStringLiteral("the page shows 1 minute"), [] {}), {}, {},
             {SectionSequence::text(p->m_edRetry, "1"), SectionSequence::shows(p->m_cboRetry, "minutes")}},
            {seq.typed(p->m_edRetry, QStringLiteral("3")), {}},
            {seq.choose(p->m_cboLang, QStringLiteral("German")), {}},
            {seq.refuseNext(QStringLiteral("^update Misc"), 203), {}},
            {seq.apply(), {retryUpdate.arg(180), "update Misc set ReportLanguage='de'"}, {"Error: database table duplicate key"},
             {seq.stored("Smtp", "QueueRetryInterval", "180"), seq.stored("Misc", "ReportLanguage", "en")}},
            {seq.typed(p->m_edRetry, QStringLiteral("1")), {}},
            {seq.apply(), {retryUpdate.arg(60), "update Misc set ReportLanguage='de'"}, {},
             {seq.stored("Smtp", "QueueRetryInterval", "60"), seq.stored("Misc", "ReportLanguage", "de"),
              SectionSequence::pending(false)}},
        });
    }
    // The retry interval's unit chosen and applied, chosen back and
    // applied, Reset; then the unit chosen away and back before any Apply
    // is no change.
    void retryUnitChosenAgain()
    {
        QVERIFY(openAll(3));
        DeliveryQueueOptionsWnd *p = wnd->queuePage();
        SectionSequence seq(s, QStringLiteral("SMTP Server, Queue Options"), QStringLiteral("unit chosen again"));
        const QString update = QStringLiteral("update Smtp set QueueRetryInterval='%1'");
        seq.run({
            {seq.choose(p->m_cboRetry, QStringLiteral("hours")), {}, {}, {SectionSequence::text(p->m_edRetry, "30")}},
            {seq.apply(), {update.arg(30 * 3600)}, {}, {seq.stored("Smtp", "QueueRetryInterval", "108000")}},
            {seq.choose(p->m_cboRetry, QStringLiteral("minutes")), {}},
            {seq.apply(), {update.arg(30 * 60)}, {}, {seq.stored("Smtp", "QueueRetryInterval", "1800")}},
            {seq.reset(), {}, {},
             {SectionSequence::text(p->m_edRetry, "30"), SectionSequence::shows(p->m_cboRetry, "minutes"),
              SectionSequence::pending(false)}},
            {seq.choose(p->m_cboRetry, QStringLiteral("days")), {}, {}, {SectionSequence::pending(true)}},
            {seq.choose(p->m_cboRetry, QStringLiteral("minutes")), {}, {}, {SectionSequence::pending(false)}},
            {seq.apply(), {}, {}, {seq.stored("Smtp", "QueueRetryInterval", "1800")}},
        });
    }
};

VARDO_TEST_MAIN(TestSmtpSequences)
} // namespace tst_smtpsequences
#include "tst_smtpsequences.moc"
