/*
 * Drives the Domains window against a simulated server and compares, step by step, the SQL
 * statements sent, the messages shown and the state left behind. Small factories build the actions
 * (work a dialog, press a button), the expected statements and the checks; each test lists them as
 * steps and hands them to a SectionSequence, which runs them in order. Dialogs are worked through
 * hooks on the shared console `s`, set just before the call that opens the dialog and cleared
 * right after. Within a test the steps depend on each other, since each Apply changes what later
 * steps find stored.
 */
#include "TestMain.h"

#include "DirectoryConsole.h"
#include "DomainAddDlg.h"
#include "DomainAdvancedDlg.h"
#include "SectionSequence.h"

#include <QListWidget>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_domainsequences {

// The Domains window used as in a working day: the host name and the
// domains edited several times in one session, each step checked for what
// reached the server and what the window shows.
class TestDomainSequences : public QObject
{
    Q_OBJECT

    DirectoryConsole s{{"Domain", "Ldap", "Misc", "Alias", "Template", "User", "Group", "WebmailLogoStore"},
                       QStringLiteral("\\b(Domain|Ldap|Misc)\\b")};
    // The window under test, opened by init() and null again after cleanup(). Actions and checks
    // capture `this` and read this pointer when they run, so they can be built before the step
    // that needs them.
    DomainWnd *wnd = nullptr;

    // Kept in lower case, as the dialog writes names; tests type variants such as
    // "Lab.Example.com" and still expect this spelling in the statements.
    static inline const QString lab = QStringLiteral("lab.example.com");

    // The domain dialog on a listed domain (`domain`) or a new one (empty):
    // `drive` works it and presses OK; it may stay open (refused).
    SectionSequence::Action domainDialog(const QString &domain, const QString &what,
                                         std::function<void(DomainDlg *)> drive)
    {
        // Only builds a named action; nothing opens until the sequence runs the step. `domain` and
        // `drive` are copied into the closure, but a driver that captures a test's locals by
        // reference still needs those locals alive when the step runs, which holds as long as
        // run() is called in the same test.
        return SectionSequence::call(QStringLiteral("%1: %2").arg(domain.isEmpty() ? QStringLiteral("add") : domain, what),
                                     [this, domain, drive] {
                                         // The dialog count is compared before and after, so a
                                         // step whose dialog never opened, or opened twice, fails
                                         // instead of passing with nothing driven.
                                         const int before = s.dialogs;
                                         if (domain.isEmpty()) {
                                             // The hook has to be in place before add(), which
                                             // opens the dialog and lets the driver work it before
                                             // returning.
                                             s.dialog = drive;
                                             wnd->add();
                                             // Cleared so that a domain dialog opened by a later
                                             // step is not worked by this driver.
                                             s.dialog = nullptr;
                                         } else {
                                             // On failure QVERIFY2 returns from this closure
                                             // alone, so the count comparison below is skipped but
                                             // the failure is already recorded.
                                             QVERIFY2(s.edit(wnd, domain, drive), qPrintable(domain + " not accepted"));
                                         }
                                         QCOMPARE(s.dialogs, before + 1);
                                     });
    }
    static std::function<void(DomainDlg *)> description(const QString &text)
    {
        // The text is captured by value because the driver runs long after this call has returned.
        // An empty text clears the description, which appliedAgain() relies on.
        return [text](DomainDlg *d) {
            SectionConsole::enter(d->m_edDesc, text, true);
            d->m_btnOK->click();
        };
    }
    // A new domain with this name and description.
    static std::function<void(DomainDlg *)> newDomain(const QString &name, const QString &text)
    {
        // Neither the type nor the realm is entered here; the values domainInsert() expects for
        // them come from the dialog itself.
        return [name, text](DomainDlg *d) {
            SectionConsole::enter(d->m_edDomain, name, true);
            SectionConsole::enter(d->m_edDesc, text, true);
            d->m_btnOK->click();
        };
    }

    // The description the list shows for a domain.
    SectionSequence::Check listedDescription(const QString &domain, const QString &expected) const
    {
        // A check returns an empty string when it holds and otherwise the message to report. The
        // item is looked up afresh on each run, because the list may have been rebuilt since the
        // check was made.
        return [this, domain, expected] {
            QTreeWidgetItem *it = ListLookup::item(wnd->m_list, domain);
            // Reported apart from a wrong description, and it keeps the null item from being
            // dereferenced below.
            if (!it)
                return QStringLiteral("the list has no %1").arg(domain);
            // The column is found by its heading, so the check does not depend on the order of the
            // columns.
            const QString shown = it->text(ListLookup::column(wnd->m_list, QStringLiteral("Description")));
            return shown == expected ? QString()
                                     : QStringLiteral("the list shows \"%1\" for %2, expected \"%3\"").arg(shown, domain, expected);
        };
    }
    SectionSequence::Check listed(const QString &domain, bool expected) const
    {
        // Works in both directions: with `expected` false it confirms that a removed or discarded
        // domain has left the list.
        return [this, domain, expected] {
            const bool is = ListLookup::item(wnd->m_list, domain) != nullptr;
            return is == expected ? QString()
                                  : QStringLiteral("the list %1 %2").arg(is ? "still shows" : "does not show", domain);
        };
    }

    // A new domain as the dialog writes it: the name in lower case, the
    // realm it proposes.
    static QString domainInsert(const QString &name, const QString &text)
    {
        // For lab.example.com and "Laboratory" this gives Domain='lab.example.com',
        // KerberosRealm='LAB.EXAMPLE.COM' and Description='Laboratory'. The name is inserted as
        // passed, so callers must give it in lower case. The three values go through one arg()
        // call, so a percent sign followed by a digit in the text would not be taken for a place
        // marker.
        return QStringLiteral("insert Domain set Domain='%1', Type='1', BindIp='0.0.0.0', KerberosRealm='%2', "
                              "Description='%3', FwMode='0', MaxOutgoingMessageSize='0', DeletedMsgExpiration='0', "
                              "MaxUserCount='0'")
            .arg(name, name.toUpper(), text);
    }
    static QString descriptionUpdate(const QString &domain, const QString &text)
    {
        // The text fills %1 and the domain %2, the reverse of the parameter order. Description is
        // the sole column set, so a statement that also carried an unchanged column would not
        // match.
        return QStringLiteral("update Domain set Description='%1' where Domain='%2'").arg(text, domain);
    }
    static QString hostnameUpdate(const QString &name)
    {
        // There is no where clause, as the host name is a setting of the server and not of a
        // domain. An empty name gives InternetHostname='', the statement expected once the field
        // is cleared.
        return QStringLiteral("update Misc set InternetHostname='%1'").arg(name);
    }

    // The aliases the domain dialog lists, in order.
    static QStringList aliases(DomainDlg *d)
    {
        QStringList out;
        for (int i = 0; i < d->m_lstAlias->count(); ++i)
            out << d->m_lstAlias->item(i)->text();
        return out;
    }
    // In the open domain dialog: the add-alias dialog gets `name` and OK.
    void addAlias(DomainDlg *d, const QString &name)
    {
        // Set before the button is clicked, since the add-alias dialog is opened by that click. If
        // another kind of dialog appears, qobject_cast yields null and QVERIFY leaves the hook
        // with a recorded failure.
        s.otherDialog = [name](QDialog *dialog) {
            auto *a = qobject_cast<DomainAddDlg *>(dialog);
            QVERIFY(a);
            SectionConsole::enter(a->m_edDomain, name, true);
            a->m_btnOK->click();
        };
        d->m_btnAddAlias->click();
        // The hook is shared by the other secondary dialogs too, such as the advanced one, so it
        // must not outlast this click.
        s.otherDialog = nullptr;
    }
    static void removeAlias(DomainDlg *d, const QString &name)
    {
        // Whatever was selected before is dropped first, so that the remove button acts on the
        // named alias alone.
        d->m_lstAlias->clearSelection();
        const QList<QListWidgetItem *> found = d->m_lstAlias->findItems(name, Qt::MatchExactly);
        // Exactly one match is required: none means the alias is missing from the dialog, two
        // would mean it is listed twice. A failure returns from this function only, so the calling
        // driver carries on with its next line.
        QVERIFY2(found.size() == 1, qPrintable(name));
        found.first()->setSelected(true);
        d->m_btnRemoveAlias->click();
    }
    // The alias rows the server holds for a domain, sorted.
    SectionSequence::Check storedAliases(const QString &domain, const QStringList &expected) const
    {
        return [this, domain, expected] {
            // Reads the table straight from the simulated server, so the result does not depend on
            // what the window believes it has stored.
            const SimResult r = s.sim->rows(QStringLiteral("Domain"));
            // A column that is not found stays at -1. QList::value(-1) then gives an empty
            // QVariant, whose number is 0, so no row would count as an alias and the check would
            // report an empty list instead of crashing.
            int type = -1, alias = -1;
            for (int c = 0; c < r.columns.size(); ++c) {
                if (r.columns.at(c).name == QLatin1String("Type"))
                    type = c;
                else if (r.columns.at(c).name == QLatin1String("Alias"))
                    alias = c;
            }
            QStringList held;
            // Aliases live in the same table as domains: Type 2 marks an alias row and its Alias
            // column names the domain it belongs to. The first column is taken as the row's own
            // name.
            for (const QVariantList &row : r.rows)
                if (row.value(type).toInt() == 2 && row.value(alias).toString() == domain)
                    held << row.value(0).toString();
            held.sort();
            return held == expected ? QString()
                                    : QStringLiteral("the server holds the aliases [%1] of %2, expected [%3]")
                                          .arg(held.join(QLatin1Char(' ')), domain, expected.join(QLatin1Char(' ')));
        };
    }
    static QString aliasInsert(const QString &alias, const QString &domain)
    {
        // An alias is a Domain row with three columns set; compare domainInsert(), which writes
        // Type='1' and the full set of settings.
        return QStringLiteral("insert Domain set Domain='%1', Type='2', Alias='%2'").arg(alias, domain);
    }
    static QString domainDelete(const QString &name)
    {
        // Serves for domains and aliases alike, because both are rows of the same table keyed by
        // name.
        return QStringLiteral("delete from Domain where Domain='%1'").arg(name);
    }

    // The mapping of example.org switched on through this host.
    static std::function<void(DomainDlg *)> mapOn(const QString &host)
    {
        // Fills in the host, the user name and the password and leaves the other mapping fields as
        // the dialog offers them.
        return [host](DomainDlg *d) {
            d->m_chkMap->setChecked(true);
            SectionConsole::enter(d->m_edLDAPHostname, host, true);
            SectionConsole::enter(d->m_edLDAPUsername, QStringLiteral("admin@example.org"), true);
            SectionConsole::enter(d->m_edLDAPPass, QStringLiteral("s3cret"), true);
            d->m_btnOK->click();
        };
    }
    // Its insertion as the window sends it.
    static QString mappingInsert(const QString &host)
    {
        // The port, both base DNs, the map file and the secure flag are not typed by mapOn(), so
        // this statement also pins what the dialog supplies by itself, such as dc=example,dc=org
        // for example.org. The server name is sent wrapped, as {"ldap.example.org"}, while the
        // tests read it back from the table as plain ldap.example.org.
        return QStringLiteral("insert Ldap set Domain='example.org', ServerName={\"%1\"}, ServerPort='389', "
                              "BindDN='admin@example.org', BindPassword='NUL:s3cret', UserBaseDN='dc=example,dc=org', "
                              "GroupBaseDN='dc=example,dc=org', MapFile='ads.map', SecureConnection='0'")
            .arg(host);
    }

private slots:
    // The server is started once for the whole class. If this fails, Qt Test runs none of the test
    // functions.
    void initTestCase() { QVERIFY(s.start()); }
    void cleanupTestCase() { s.sim.reset(); }
    void init()
    {
        // The console is prepared before the window is opened on it. Tests count on the same
        // starting data whatever ran earlier: appliedAgain() ends with an empty host name, yet
        // resetThenAnotherField() expects mx.example.com back after its Reset.
        s.init();
        wnd = s.open();
        QVERIFY(wnd);
    }
    void cleanup()
    {
        // Dropped before the console cleans up, so no pointer to this test's window is left for
        // the next test.
        wnd = nullptr;
        s.cleanup();
    }

    // The host name and a domain's description each applied, edited again
    // (a new value, back to the value shown at fill time, cleared) and
    // applied: each statement carries the value of its Apply alone.
    void appliedAgain()
    {
        SectionSequence seq(s, QStringLiteral("Domains"), QStringLiteral("applied again"));
        QLineEdit *host = wnd->m_edHostname;
        // A step reads: the action, the statements it must send, the messages it must raise, then
        // the checks made after it; trailing parts may be left out. The host name goes from mx to
        // mail, mx2, back to mx and then to empty. Going back to mx.example.com must still send an
        // update, because the server holds mx2 by then; comparing with the value first shown would
        // wrongly find no change. The same goes for "Branch office". The closing Apply sends
        // nothing, which shows that the applied values became the new baseline.
        seq.run({
            {seq.typed(host, QStringLiteral("mail.example.com")), {}, {}, {SectionSequence::pending(true)}},
            {seq.apply(), {hostnameUpdate("mail.example.com")}, {},
             {seq.stored("Misc", "InternetHostname", "mail.example.com"), SectionSequence::pending(false)}},
            {seq.typed(host, QStringLiteral("mx2.example.com")), {}},
            {seq.apply(), {hostnameUpdate("mx2.example.com")}, {}, {seq.stored("Misc", "InternetHostname", "mx2.example.com")}},
            {seq.typed(host, QStringLiteral("mx.example.com")), {}, {}, {SectionSequence::pending(true)}},
            {seq.apply(), {hostnameUpdate("mx.example.com")}, {}, {seq.stored("Misc", "InternetHostname", "mx.example.com")}},
            {seq.entered(host, QString()), {}},
            {seq.apply(), {hostnameUpdate("")}, {},
             {seq.stored("Misc", "InternetHostname", ""), SectionSequence::text(host, "")}},
            {domainDialog("example.org", "description \"Lab\"", description("Lab")), {}, {}, {listedDescription("example.org", "Lab")}},
            {seq.apply(), {descriptionUpdate("example.org", "Lab")}, {}, {seq.stored("Domain", "Description", "Lab", "example.org")}},
            {domainDialog("example.org", "description \"Branch office\"", description("Branch office")), {}},
            {seq.apply(), {descriptionUpdate("example.org", "Branch office")}, {},
             {seq.stored("Domain", "Description", "Branch office", "example.org")}},
            {domainDialog("example.org", "description cleared", description(QString())), {}},
            {seq.apply(), {descriptionUpdate("example.org", "")}, {},
             {seq.stored("Domain", "Description", "", "example.org"), listedDescription("example.org", ""),
              SectionSequence::pending(false)}},
            {seq.apply(), {}},
        });
    }

    // Edits, Reset, Apply: nothing is sent and the window shows what the
    // server holds; then another field alone.
    void resetThenAnotherField()
    {
        SectionSequence seq(s, QStringLiteral("Domains"), QStringLiteral("Reset, then another field"));
        QLineEdit *host = wnd->m_edHostname;
        // Two edits of different kinds, a field in the window and a description from the dialog,
        // are both thrown away by Reset. The Apply after the edit of corp.example.net must then
        // carry that one update: a host name or an example.org statement beside it would mean that
        // a discarded edit had survived. The second Reset follows a successful Apply and so must
        // return to "Directory", not to the description from when the window opened.
        seq.run({
            {seq.typed(host, QStringLiteral("other.example.com")), {}},
            {domainDialog("example.org", "description \"Lab\"", description("Lab")), {}},
            {seq.reset(), {}, {},
             {SectionSequence::text(host, "mx.example.com"), listedDescription("example.org", "Branch office"),
              SectionSequence::pending(false)}},
            {seq.apply(), {}, {},
             {seq.stored("Misc", "InternetHostname", "mx.example.com"),
              seq.stored("Domain", "Description", "Branch office", "example.org")}},
            {domainDialog("corp.example.net", "description \"Directory\"", description("Directory")), {}},
            {seq.apply(), {descriptionUpdate("corp.example.net", "Directory")}, {},
             {seq.stored("Domain", "Description", "Directory", "corp.example.net"),
              seq.stored("Domain", "Description", "Branch office", "example.org"),
              seq.stored("Misc", "InternetHostname", "mx.example.com"), SectionSequence::text(host, "mx.example.com")}},
            // Reset after that Apply keeps what was applied.
            {seq.reset(), {}, {}, {listedDescription("corp.example.net", "Directory")}},
            {seq.typed(host, QStringLiteral("mail.example.com")), {}},
            {seq.apply(), {hostnameUpdate("mail.example.com")}, {}, {seq.stored("Misc", "InternetHostname", "mail.example.com")}},
        });
    }

    // The domain dialog of a new domain refuses OK (no name, then a name
    // already defined); each correction keeps what was typed; then OK and
    // Apply.
    void refusedDialogThenCorrected()
    {
        SectionSequence seq(s, QStringLiteral("Domains"), QStringLiteral("refused domain dialog, corrected"));
        // Starts false and is set from the inner run, so that both a driver that was never called
        // and an inner step that failed are caught by the QVERIFY after the outer run.
        bool ran = false;
        const auto drive = [&](DomainDlg *d) {
            // What must hold after each refused OK: the dialog is still open, the name stands in
            // the letter case typed, the description is untouched, and the window behind has
            // nothing to apply since no domain has been accepted yet.
            const auto kept = [&](const QString &name) {
                return QList<SectionSequence::Check>{SectionSequence::visible(d, true), SectionSequence::text(d->m_edDomain, name),
                                                     SectionSequence::text(d->m_edDesc, "Laboratory"),
                                                     SectionSequence::pending(false)};
            };
            // A second run inside the action of the outer one, because these steps need the dialog
            // open. Names are compared without regard to case: "Example.ORG" clashes with the
            // domain example.org, and "Mail.Example.com" with the alias mail.example.com.
            // "Lab.Example.com" is free, so that OK closes the dialog.
            ran = seq.run({
                {seq.typed(d->m_edDesc, QStringLiteral("Laboratory")), {}},
                {seq.press(d->m_btnOK), {}, {"You must fill domain name."}, kept(QString())},
                {seq.typed(d->m_edDomain, QStringLiteral("Example.ORG")), {}},
                {seq.press(d->m_btnOK), {}, {"Domain or alias with this name is already defined."}, kept("Example.ORG")},
                {seq.typed(d->m_edDomain, QStringLiteral("Mail.Example.com")), {}},
                {seq.press(d->m_btnOK), {}, {"Domain or alias with this name is already defined."}, kept("Mail.Example.com")},
                {seq.typed(d->m_edDomain, QStringLiteral("Lab.Example.com")), {}},
                {seq.press(d->m_btnOK), {}, {}, {SectionSequence::visible(d, false)}},
            });
        };
        // Accepting the dialog lists the domain but sends nothing; the insertion waits for Apply.
        seq.run({{domainDialog(QString(), "refused, then corrected", drive), {}, {}, {listed(lab, true)}}});
        QVERIFY(ran);
        // The insertion carries lab.example.com although "Lab.Example.com" was typed, and the
        // refused names leave no trace in it. The second Apply shows that the new domain is not
        // inserted twice.
        seq.run({
            {seq.apply(), {domainInsert(lab, "Laboratory")}, {},
             {seq.stored("Domain", "Description", "Laboratory", lab), seq.stored("Domain", "Type", "1", lab),
                                   SectionSequence::pending(false)}},
            {seq.apply(), {}},
        });
    }

    // The list: a domain added and applied, then it and another domain
    // edited and applied; removed and applied, then added again under the
    // same name and applied.
    void addedEditedRemovedAddedAgain()
    {
        SectionSequence seq(s, QStringLiteral("Domains"), QStringLiteral("added, edited, removed, added again"));
        // The selection handler is called explicitly between selecting and removing, so that the
        // window acts on the newly selected row.
        const auto remove = SectionSequence::call(QStringLiteral("remove ") + lab, [this] {
            ListLookup::selectOnly(wnd->m_list, ListLookup::item(wnd->m_list, lab));
            wnd->selectionChanged();
            wnd->remove();
        });
        // Follows how the window's idea of the domain must change. After the first Apply it is a
        // stored row, so the next edit sends an update and not another insertion. After the
        // removal is applied it is unknown again, so the same name sends a full insertion with
        // "Again", not an update of the deleted row. The Apply in the middle covers two domains at
        // once and expects one update for each.
        seq.run({
            {domainDialog(QString(), "lab.example.com", newDomain(lab, QStringLiteral("Laboratory"))), {}, {}, {listed(lab, true)}},
            {seq.apply(), {domainInsert(lab, "Laboratory")}, {},
             {seq.stored("Domain", "Description", "Laboratory", lab), SectionSequence::pending(false)}},
            {domainDialog(lab, "description \"Lab 2\"", description("Lab 2")), {}},
            {domainDialog("example.org", "description \"Branch\"", description("Branch")), {}},
            {seq.apply(), {descriptionUpdate(lab, "Lab 2"), descriptionUpdate("example.org", "Branch")}, {},
             {seq.stored("Domain", "Description", "Lab 2", lab), seq.stored("Domain", "Description", "Branch", "example.org"),
              listedDescription(lab, "Lab 2")}},
            {remove, {}, {}, {listed(lab, false)}},
            {seq.apply(), {QStringLiteral("delete from Domain where Domain='%1'").arg(lab)}, {},
             {seq.holdsRow("Domain", lab, false)}},
            {domainDialog(QString(), "lab.example.com again", newDomain(lab, QStringLiteral("Again"))), {}, {}, {listed(lab, true)}},
            {seq.apply(), {domainInsert(lab, "Again")}, {},
             {seq.stored("Domain", "Description", "Again", lab), SectionSequence::pending(false)}},
            {seq.apply(), {}},
        });
    }

    // An Apply the server refuses part-way, then Reset, then Apply: the
    // window shows what the server holds and nothing that ran is sent
    // again.
    void refusedPartWayThenReset()
    {
        SectionSequence seq(s, QStringLiteral("Domains"), QStringLiteral("refused part-way, Reset, Apply"));
        QLineEdit *host = wnd->m_edHostname;
        // refuseNext() makes the server turn down the next statement matching the pattern, here
        // the host name. The refused statement is still in the expected list, because it was sent.
        // The description update ran before it, so the server holds "Branch" and mx.example.com.
        // Reset must therefore show "Branch" and not the "Branch office" of the start, and the
        // Apply after it must send neither statement. The last steps show that the refusal was for
        // one statement and that the host name can then be stored.
        seq.run({
            {domainDialog("example.org", "description \"Branch\"", description("Branch")), {}},
            {seq.typed(host, QStringLiteral("mail.example.com")), {}},
            {seq.refuseNext(QStringLiteral("^update Misc"), 203), {}},
            {seq.apply(), {descriptionUpdate("example.org", "Branch"), hostnameUpdate("mail.example.com")},
             {"Error: database table duplicate key"},
             {seq.stored("Domain", "Description", "Branch", "example.org"), seq.stored("Misc", "InternetHostname", "mx.example.com")}},
            {seq.reset(), {}, {},
             {listedDescription("example.org", "Branch"), SectionSequence::text(host, "mx.example.com"),
              SectionSequence::pending(false)}},
            {seq.apply(), {}, {},
             {seq.stored("Domain", "Description", "Branch", "example.org"), seq.stored("Misc", "InternetHostname", "mx.example.com")}},
            // The refused change made again.
            {seq.typed(host, QStringLiteral("mail.example.com")), {}},
            {seq.apply(), {hostnameUpdate("mail.example.com")}, {},
             {seq.stored("Misc", "InternetHostname", "mail.example.com"), seq.stored("Domain", "Description", "Branch", "example.org")}},
        });
    }
    // A domain's aliases as a list: one added and applied, removed and
    // applied, added again under the same name and applied; then a stored
    // alias removed and one added in the same dialog, whose add-alias
    // dialog first refuses the domain's own name and a name already
    // defined, each time keeping what the domain dialog holds.
    void aliasesAddedRemovedAddedAgain()
    {
        SectionSequence seq(s, QStringLiteral("Domains"), QStringLiteral("aliases added, removed, added again"));
        const QString www = QStringLiteral("www.example.com");
        const QString post = QStringLiteral("post.example.com");
        // The driver just reads the box and presses no button, so the result of edit() is not
        // used.
        bool refusals = false;
        // Works the domain dialog for the last round. Its captures by reference are sound because
        // the sequence runs while the test function is still active.
        const auto replaceMail = [&](DomainDlg *d) {
            // The alias goes before the new one is tried, which sets up the refusal of
            // "Mail.Example.com" below: the name stays taken although it has left this dialog's
            // list.
            removeAlias(d, QStringLiteral("mail.example.com"));
            SectionConsole::enter(d->m_edDesc, QStringLiteral("Head office, new names"), true);
            s.otherDialog = [&](QDialog *dialog) {
                auto *a = qobject_cast<DomainAddDlg *>(dialog);
                QVERIFY(a);
                // After a refusal the add-alias dialog must still be open with the typed name, and
                // the description entered in the domain dialog beneath it must be unchanged.
                const auto kept = [&](const QString &typed) {
                    return QList<SectionSequence::Check>{SectionSequence::visible(a, true), SectionSequence::text(a->m_edDomain, typed),
                                                         SectionSequence::text(d->m_edDesc, "Head office, new names")};
                };
                // Three refusals, each in a letter case different from the stored one: the
                // domain's own name, an alias whose removal has not been applied yet, and another
                // domain. The message for a taken name ends in an exclamation mark here, while the
                // domain dialog's own ends in a full stop. The last name, post.example.com, is
                // accepted.
                refusals = seq.run({
                    {seq.typed(a->m_edDomain, QStringLiteral("Example.COM")), {}},
                    {seq.press(a->m_btnOK), {}, {"The alias name cannot be same as the domain name."}, kept("Example.COM")},
                    {seq.typed(a->m_edDomain, QStringLiteral("Mail.Example.com")), {}},
                    {seq.press(a->m_btnOK), {}, {"Domain or alias with this name is already defined!"}, kept("Mail.Example.com")},
                    {seq.typed(a->m_edDomain, QStringLiteral("example.ORG")), {}},
                    {seq.press(a->m_btnOK), {}, {"Domain or alias with this name is already defined!"}, kept("example.ORG")},
                    {seq.typed(a->m_edDomain, post), {}},
                    {seq.press(a->m_btnOK), {}, {}, {SectionSequence::visible(a, false)}},
                });
                // If a step failed, the add-alias dialog may still be open; cancelling it lets the
                // click that opened it return and the test come to an end.
                if (a->isVisible())
                    a->m_btnCancel->click();
            };
            d->m_btnAddAlias->click();
            s.otherDialog = nullptr;
            // mail.example.com has gone and the new alias stands after the stored one.
            QCOMPARE(aliases(d), (QStringList{www, post}));
            d->m_btnOK->click();
        };
        // Each round leaves the server changed for the next: www is inserted, deleted, then
        // inserted again under the same key. The last round mixes a removal, a description and an
        // addition from a single dialog, and they go out as three statements of one Apply.
        seq.run({
            {domainDialog("example.com", "alias www added", [&](DomainDlg *d) {
                 addAlias(d, www);
                 // Checked before OK, so a failure here returns with the dialog not accepted, and
                 // the following Apply then lacks its insertion.
                 QCOMPARE(aliases(d), (QStringList{"mail.example.com", www}));
                 d->m_btnOK->click();
             }), {}},
            {seq.apply(), {aliasInsert(www, "example.com")}, {},
             {storedAliases("example.com", {"mail.example.com", www}), SectionSequence::pending(false)}},
            {domainDialog("example.com", "alias www removed", [&](DomainDlg *d) {
                 // The alias was stored by the previous Apply, so taking it out must send a
                 // deletion and not merely cancel a pending addition.
                 removeAlias(d, www);
                 d->m_btnOK->click();
             }), {}},
            {seq.apply(), {domainDelete(www)}, {}, {storedAliases("example.com", {"mail.example.com"})}},
            {domainDialog("example.com", "alias www added again", [&](DomainDlg *d) {
                 addAlias(d, www);
                 d->m_btnOK->click();
             }), {}},
            {seq.apply(), {aliasInsert(www, "example.com")}, {},
             {storedAliases("example.com", {"mail.example.com", www})}},
            {domainDialog("example.com", "mail replaced by post", replaceMail), {}},
            {seq.apply(),
             // Removals go first, so that no new key clashes with a row on its way out.
             {domainDelete("mail.example.com"), descriptionUpdate("example.com", "Head office, new names"),
              aliasInsert(post, "example.com")},
             {},
             {storedAliases("example.com", {post, www}), seq.stored("Domain", "Description", "Head office, new names", "example.com"),
              SectionSequence::pending(false)}},
            {seq.apply(), {}},
        });
        // Set by the run inside the add-alias dialog; it stays false if that dialog was never
        // worked or one of its steps failed.
        QVERIFY(refusals);
    }

    // The primary domain chosen (the host name typed before it) and
    // applied, the new primary edited and applied, then the first primary
    // chosen again and applied.
    void primaryChosenTwice()
    {
        SectionSequence seq(s, QStringLiteral("Domains"), QStringLiteral("primary chosen twice"));
        // Builds the action for a given domain. The selection handler is called before the button
        // is examined, so its enabled state belongs to the row just selected.
        const auto setPrimary = [this](const QString &domain) {
            return SectionSequence::call(QStringLiteral("set %1 as primary").arg(domain), [this, domain] {
                ListLookup::selectOnly(wnd->m_list, ListLookup::item(wnd->m_list, domain));
                wnd->selectionChanged();
                QVERIFY(wnd->m_btnSetPrimary->isEnabled());
                wnd->m_btnSetPrimary->click();
            });
        };
        // Type 0 is the primary domain and 1 another domain. Chaining the arg() calls does no harm
        // here, since the number that goes in first cannot contain a place marker.
        const auto typeUpdate = [](const QString &domain, int type) {
            return QStringLiteral("update Domain set Type='%1' where Domain='%2'").arg(type).arg(domain);
        };
        // example.com is primary at the start, so the first change sends 1 for it and 0 for
        // example.org, and the second sends the reverse. Both times example.com is expected before
        // example.org, so the order is not "old primary first". The description edit in between
        // must send the description alone, without repeating the new primary's Type.
        seq.run({
            // The host name typed first stays through the list's rebuild.
            {seq.typed(wnd->m_edHostname, QStringLiteral("mail.example.org")), {}},
            {setPrimary("example.org"), {}, {},
             {SectionSequence::pending(true), SectionSequence::text(wnd->m_edHostname, "mail.example.org")}},
            {seq.apply(), {typeUpdate("example.com", 1), typeUpdate("example.org", 0), hostnameUpdate("mail.example.org")}, {},
             {seq.stored("Domain", "Type", "0", "example.org"), seq.stored("Domain", "Type", "1", "example.com"),
              seq.stored("Misc", "InternetHostname", "mail.example.org")}},
            {domainDialog("example.org", "description \"Main\"", description("Main")), {}},
            {seq.apply(), {descriptionUpdate("example.org", "Main")}, {},
             {seq.stored("Domain", "Description", "Main", "example.org"), seq.stored("Domain", "Type", "0", "example.org")}},
            {setPrimary("example.com"), {}},
            {seq.apply(), {typeUpdate("example.com", 0), typeUpdate("example.org", 1)}, {},
             {seq.stored("Domain", "Type", "0", "example.com"), seq.stored("Domain", "Type", "1", "example.org"),
              SectionSequence::pending(false)}},
            {seq.apply(), {}},
        });
    }
    // A domain's directory-service mapping: switched on and applied, its
    // host edited and applied, switched off and applied, switched on again
    // and applied: an insertion, an update, a removal, an insertion.
    void mappingOnEditedOffOnAgain()
    {
        SectionSequence seq(s, QStringLiteral("Domains"), QStringLiteral("mapping on, edited, off, on again"));
        const QString org = QStringLiteral("example.org");
        // The edit of the host sends just the changed column, whereas switching the mapping on
        // sends a complete row. The count of 2 is the mapping corp.example.net has from the start
        // plus the one of example.org, so the edit changed the row and did not add a second. After
        // the deletion the mapping must count as new again, which is why the last round expects
        // the full insertion.
        seq.run({
            {domainDialog(org, "mapping on", mapOn(QStringLiteral("ldap.example.org"))), {}, {}, {SectionSequence::pending(true)}},
            {seq.apply(), {mappingInsert(QStringLiteral("ldap.example.org"))}, {},
             {seq.stored("Ldap", "ServerName", "ldap.example.org", org), SectionSequence::pending(false)}},
            {domainDialog(org, "host edited", [](DomainDlg *d) {
                 // The reopened dialog must show the mapping that was applied; otherwise the host
                 // would be typed into an unmapped domain.
                 QVERIFY(d->m_chkMap->isChecked());
                 SectionConsole::enter(d->m_edLDAPHostname, QStringLiteral("ldap2.example.org"), true);
                 d->m_btnOK->click();
             }), {}},
            {seq.apply(), {"update Ldap set ServerName={\"ldap2.example.org\"} where Domain='example.org'"}, {},
             {seq.stored("Ldap", "ServerName", "ldap2.example.org", org), seq.rowCount("Ldap", 2)}},
            {domainDialog(org, "mapping off", [](DomainDlg *d) {
                 // Clearing the box is enough to drop the mapping; the fields are left as they
                 // are.
                 d->m_chkMap->setChecked(false);
                 d->m_btnOK->click();
             }), {}},
            {seq.apply(), {"delete from Ldap where Domain='example.org'"}, {}, {seq.holdsRow("Ldap", org, false)}},
            {domainDialog(org, "mapping on again", mapOn(QStringLiteral("ldap.example.org"))), {}},
            {seq.apply(), {mappingInsert(QStringLiteral("ldap.example.org"))}, {},
             {seq.stored("Ldap", "ServerName", "ldap.example.org", org), SectionSequence::pending(false)}},
            {seq.apply(), {}},
        });
    }
    // The public-folder option of the advanced dialog and the host name
    // share one row: both changed, one update; the option changed back
    // alone; changed and cancelled, nothing; the host name alone.
    void advancedOptionWithTheHostName()
    {
        SectionSequence seq(s, QStringLiteral("Domains"), QStringLiteral("advanced option with the host name"));
        // Builds an action that opens the advanced dialog, picks one of the two options and closes
        // it with OK or Cancel.
        const auto advanced = [this](bool perDomain, bool ok) {
            return SectionSequence::call(QStringLiteral("advanced: %1 public folders, %2")
                                             .arg(perDomain ? "per domain" : "global", ok ? "OK" : "Cancel"),
                                         [this, perDomain, ok] {
                                             // Counts the dialogs worked. It is raised after the
                                             // type check, so a dialog of another kind leaves it
                                             // at 0 and the comparison at the end fails.
                                             int shown = 0;
                                             s.otherDialog = [&shown, perDomain, ok](QDialog *dialog) {
                                                 auto *d = qobject_cast<DomainAdvancedDlg *>(dialog);
                                                 QVERIFY(d);
                                                 ++shown;
                                                 (perDomain ? d->m_rbLocal : d->m_rbGlobal)->click();
                                                 (ok ? d->m_btnOK : d->m_btnCancel)->click();
                                             };
                                             wnd->m_btnAdvanced->click();
                                             // The hook holds a reference to the local `shown`, so
                                             // it must be cleared before this closure returns.
                                             s.otherDialog = nullptr;
                                             QCOMPARE(shown, 1);
                                         });
        };
        // With both values changed, one statement carries both columns; after that each statement
        // names just the column that changed, so '0' goes out without the host name and
        // mx.example.com without the option. The cancelled dialog had the other option clicked,
        // yet nothing may be pending after it and the next Apply is empty.
        seq.run({
            {seq.typed(wnd->m_edHostname, QStringLiteral("mail.example.com")), {}},
            {advanced(true, true), {}, {}, {SectionSequence::pending(true)}},
            {seq.apply(), {"update Misc set InternetHostname='mail.example.com', PublicFoldersPerDomain='1'"}, {},
             {seq.stored("Misc", "PublicFoldersPerDomain", "1"), seq.stored("Misc", "InternetHostname", "mail.example.com"),
              SectionSequence::pending(false)}},
            {advanced(false, true), {}},
            {seq.apply(), {"update Misc set PublicFoldersPerDomain='0'"}, {},
             {seq.stored("Misc", "PublicFoldersPerDomain", "0"), seq.stored("Misc", "InternetHostname", "mail.example.com")}},
            {advanced(true, false), {}, {}, {SectionSequence::pending(false)}},
            {seq.apply(), {}},
            {seq.typed(wnd->m_edHostname, QStringLiteral("mx.example.com")), {}},
            {seq.apply(), {"update Misc set InternetHostname='mx.example.com'"}, {},
             {seq.stored("Misc", "InternetHostname", "mx.example.com"), seq.stored("Misc", "PublicFoldersPerDomain", "0")}},
        });
    }

    // A domain the server refuses to add, part-way through an Apply that
    // also changes the host name: Reset shows what the server holds, and
    // the domain added again goes out once.
    void refusedAdditionThenAddedAgain()
    {
        SectionSequence seq(s, QStringLiteral("Domains"), QStringLiteral("refused addition, added again"));
        // The refusal hits the second of three changes. The description has already run, the
        // insertion is refused, and the host name is never sent, which is why the Apply expects
        // two statements and mx.example.com is still stored. Reset has to drop both the refused
        // domain and the unsent host name but keep "Branch". The empty Apply after it shows that
        // nothing was left queued, and adding the domain again sends a single insertion.
        seq.run({
            {domainDialog("example.org", "description \"Branch\"", description("Branch")), {}},
            {domainDialog(QString(), "lab.example.com", newDomain(lab, QStringLiteral("Laboratory"))), {}},
            {seq.typed(wnd->m_edHostname, QStringLiteral("mail.example.com")), {}},
            {seq.refuseNext(QStringLiteral("^insert Domain"), 203), {}},
            {seq.apply(), {descriptionUpdate("example.org", "Branch"), domainInsert(lab, "Laboratory")},
             {"Error: database table duplicate key"},
             {seq.stored("Domain", "Description", "Branch", "example.org"), seq.holdsRow("Domain", lab, false),
              seq.stored("Misc", "InternetHostname", "mx.example.com")}},
            {seq.reset(), {}, {},
             {listed(lab, false), listedDescription("example.org", "Branch"), SectionSequence::text(wnd->m_edHostname, "mx.example.com"),
              SectionSequence::pending(false)}},
            {seq.apply(), {}},
            {domainDialog(QString(), "lab.example.com again", newDomain(lab, QStringLiteral("Laboratory"))), {}},
            {seq.apply(), {domainInsert(lab, "Laboratory")}, {},
             {seq.stored("Domain", "Description", "Laboratory", lab), seq.stored("Domain", "Description", "Branch", "example.org"),
              SectionSequence::pending(false)}},
        });
    }
    // A new mapping refused after the domain changes of the same Apply ran,
    // then Reset: the dialog shows the domain unmapped, and the mapping
    // switched on again goes out once.
    void refusedMappingThenReset()
    {
        SectionSequence seq(s, QStringLiteral("Domains"), QStringLiteral("refused mapping, Reset"));
        const QString org = QStringLiteral("example.org");
        // Makes a check that opens the domain's dialog and looks at the mapping box, since the
        // list is not where these tests read the mapping.
        const auto unmapped = [this, org]() -> SectionSequence::Check {
            return [this, org] {
                // Starts true, so the check fails if the dialog never opens and the box is never
                // read.
                bool mapped = true;
                s.edit(wnd, org, [&mapped](DomainDlg *d) { mapped = d->m_chkMap->isChecked(); });
                return mapped ? QStringLiteral("the dialog shows %1 mapped").arg(org) : QString();
            };
        };
        // The mapping is sent after the domain changes, so "Directory" is stored by the time the
        // insertion into Ldap is refused. After Reset, unmapped() runs before the pending check,
        // so that check also shows that merely opening the dialog leaves nothing to apply.
        // Switching the mapping on again must send a full insertion, as no row was ever stored.
        seq.run({
            {domainDialog("corp.example.net", "description \"Directory\"", description("Directory")), {}},
            {domainDialog(org, "mapping on", mapOn(QStringLiteral("ldap.example.org"))), {}},
            {seq.refuseNext(QStringLiteral("^insert Ldap"), 203), {}},
            {seq.apply(), {descriptionUpdate("corp.example.net", "Directory"), mappingInsert(QStringLiteral("ldap.example.org"))},
             {"Error: database table duplicate key"},
             {seq.stored("Domain", "Description", "Directory", "corp.example.net"), seq.holdsRow("Ldap", org, false)}},
            {seq.reset(), {}, {}, {unmapped(), listedDescription("corp.example.net", "Directory"), SectionSequence::pending(false)}},
            {seq.apply(), {}},
            {domainDialog(org, "mapping on again", mapOn(QStringLiteral("ldap.example.org"))), {}},
            {seq.apply(), {mappingInsert(QStringLiteral("ldap.example.org"))}, {},
             {seq.stored("Ldap", "ServerName", "ldap.example.org", org), SectionSequence::pending(false)}},
            {seq.apply(), {}},
        });
    }
    // A mapped domain removed and applied (its mapping goes first), then
    // added again under the same name without a mapping and applied: no
    // mapping statement, and the dialog shows it unmapped.
    void mappedDomainRemovedAddedAgain()
    {
        SectionSequence seq(s, QStringLiteral("Domains"), QStringLiteral("mapped domain removed, added again"));
        const QString corp = QStringLiteral("corp.example.net");
        // corp.example.net is mapped in the starting data, so its removal takes two statements:
        // the Ldap row, then the Domain row. Adding the name again must not bring the old mapping
        // back, neither as a statement nor as a ticked box, and a later edit of the domain must
        // send its description alone.
        seq.run({
            {SectionSequence::call(QStringLiteral("remove ") + corp, [this, corp] {
                 ListLookup::selectOnly(wnd->m_list, ListLookup::item(wnd->m_list, corp));
                 wnd->selectionChanged();
                 wnd->remove();
             }), {}, {}, {listed(corp, false)}},
            {seq.apply(), {"delete from Ldap where Domain='corp.example.net'", domainDelete(corp)}, {},
             {seq.holdsRow("Domain", corp, false), seq.holdsRow("Ldap", corp, false)}},
            {domainDialog(QString(), "corp.example.net again", [](DomainDlg *d) {
                 // This driver captures nothing, so the name is written out instead of taken from
                 // `corp`.
                 SectionConsole::enter(d->m_edDomain, QStringLiteral("corp.example.net"), true);
                 // Looked at after the name is typed, so that a mapping remembered under the
                 // removed name would show here.
                 QVERIFY(!d->m_chkMap->isChecked());
                 SectionConsole::enter(d->m_edDesc, QStringLiteral("Again"), true);
                 d->m_btnOK->click();
             }), {}, {}, {listed(corp, true)}},
            {seq.apply(), {domainInsert(corp, "Again")}, {},
             {seq.stored("Domain", "Description", "Again", corp), seq.holdsRow("Ldap", corp, false),
              SectionSequence::pending(false)}},
            {domainDialog(corp, "description \"Directory\"", [](DomainDlg *d) {
                 // The same question once the domain is stored again: its reopened dialog must
                 // still show no mapping.
                 QVERIFY(!d->m_chkMap->isChecked());
                 SectionConsole::enter(d->m_edDesc, QStringLiteral("Directory"), true);
                 d->m_btnOK->click();
             }), {}},
            {seq.apply(), {descriptionUpdate(corp, "Directory")}, {}, {seq.holdsRow("Ldap", corp, false)}},
        });
    }
    // A new domain whose alias, added before the name was typed, equals the
    // name: OK is refused on the aliases page with the alias kept; the name
    // corrected, OK: the domain and its alias go out with one Apply, the
    // alias belonging to the domain as it is written.
    void aliasEqualToTheNewNameRefused()
    {
        SectionSequence seq(s, QStringLiteral("Domains"), QStringLiteral("alias equal to the new name"));
        // Guards the nested run as in refusedDialogThenCorrected(): false unless the driver ran
        // and its steps passed.
        bool ran = false;
        const auto drive = [&](DomainDlg *d) {
            // With no domain name typed yet there is nothing for the alias to clash with, so the
            // add-alias dialog accepts it and the conflict arises later, at the OK of the domain
            // dialog.
            addAlias(d, QStringLiteral("www.lab.example.com"));
            // The refusal must point at the offending alias by selecting it. The count is tested
            // first, so item(0) is touched only when there is an item.
            const SectionSequence::Check aliasSelected = [d] {
                return d->m_lstAlias->count() == 1 && d->m_lstAlias->item(0)->isSelected()
                           ? QString()
                           : QStringLiteral("the alias is not listed and selected");
            };
            ran = seq.run({
                {seq.typed(d->m_edDomain, QStringLiteral("WWW.Lab.example.com")), {}},
                {seq.typed(d->m_edDesc, QStringLiteral("Laboratory")), {}},
                {seq.press(d->m_btnOK), {}, {"The alias name cannot be same as the domain name"},
                 {SectionSequence::visible(d, true), SectionSequence::text(d->m_edDesc, "Laboratory"), aliasSelected}},
                {seq.typed(d->m_edDomain, QStringLiteral("Lab.Example.com")), {}},
                {seq.press(d->m_btnOK), {}, {}, {SectionSequence::visible(d, false)}},
            });
        };
        seq.run({{domainDialog(QString(), "alias first, then the name", drive), {}, {}, {listed(lab, true)}}});
        QVERIFY(ran);
        // The domain goes out before its alias, and the alias row names its owner as
        // lab.example.com, in the lower case of the domain row and not as typed. With different
        // spellings the two rows would not match by name.
        seq.run({
            {seq.apply(), {domainInsert(lab, "Laboratory"), aliasInsert(QStringLiteral("www.lab.example.com"), lab)}, {},
             {storedAliases(lab, {"www.lab.example.com"}), SectionSequence::pending(false)}},
            {seq.apply(), {}},
        });
    }
};

// Stands inside the namespace so that the class can be named without a qualifier. The moc output
// is included below because a class with Q_OBJECT is declared in a source file and not in a
// header.
VARDO_TEST_MAIN(TestDomainSequences)
} // namespace tst_domainsequences
#include "tst_domainsequences.moc"
