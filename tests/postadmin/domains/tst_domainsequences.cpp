#include "TestMain.h"

#include "DirectoryConsole.h"
#include "SectionSequence.h"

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
    DomainWnd *wnd = nullptr;

    static inline const QString lab = QStringLiteral("lab.example.com");

    // The domain dialog on a listed domain (`domain`) or a new one (empty):
    // `drive` works it and presses OK; it may stay open (refused).
    SectionSequence::Action domainDialog(const QString &domain, const QString &what,
                                         std::function<void(DomainDlg *)> drive)
    {
        return SectionSequence::call(QStringLiteral("%1: %2").arg(domain.isEmpty() ? QStringLiteral("add") : domain, what),
                                     [this, domain, drive] {
                                         const int before = s.dialogs;
                                         if (domain.isEmpty()) {
                                             s.dialog = drive;
                                             wnd->add();
                                             s.dialog = nullptr;
                                         } else {
                                             QVERIFY2(s.edit(wnd, domain, drive), qPrintable(domain + " not accepted"));
                                         }
                                         QCOMPARE(s.dialogs, before + 1);
                                     });
    }
    static std::function<void(DomainDlg *)> description(const QString &text)
    {
        return [text](DomainDlg *d) {
            SectionConsole::enter(d->m_edDesc, text, true);
            d->m_btnOK->click();
        };
    }
    // A new domain with this name and description.
    static std::function<void(DomainDlg *)> newDomain(const QString &name, const QString &text)
    {
        return [name, text](DomainDlg *d) {
            SectionConsole::enter(d->m_edDomain, name, true);
            SectionConsole::enter(d->m_edDesc, text, true);
            d->m_btnOK->click();
        };
    }

    // The description the list shows for a domain.
    SectionSequence::Check listedDescription(const QString &domain, const QString &expected) const
    {
        return [this, domain, expected] {
            QTreeWidgetItem *it = ListLookup::item(wnd->m_list, domain);
            if (!it)
                return QStringLiteral("the list has no %1").arg(domain);
            const QString shown = it->text(ListLookup::column(wnd->m_list, QStringLiteral("Description")));
            return shown == expected ? QString()
                                     : QStringLiteral("the list shows \"%1\" for %2, expected \"%3\"").arg(shown, domain, expected);
        };
    }
    SectionSequence::Check listed(const QString &domain, bool expected) const
    {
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
        return QStringLiteral("insert Domain set Domain='%1', Type='1', BindIp='0.0.0.0', KerberosRealm='%2', "
                              "Description='%3', FwMode='0', MaxOutgoingMessageSize='0', DeletedMsgExpiration='0', "
                              "MaxUserCount='0'")
            .arg(name, name.toUpper(), text);
    }
    static QString descriptionUpdate(const QString &domain, const QString &text)
    {
        return QStringLiteral("update Domain set Description='%1' where Domain='%2'").arg(text, domain);
    }
    static QString hostnameUpdate(const QString &name)
    {
        return QStringLiteral("update Misc set InternetHostname='%1'").arg(name);
    }

private slots:
    void initTestCase() { QVERIFY(s.start()); }
    void cleanupTestCase() { s.sim.reset(); }
    void init()
    {
        s.init();
        wnd = s.open();
        QVERIFY(wnd);
    }
    void cleanup()
    {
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
        bool ran = false;
        const auto drive = [&](DomainDlg *d) {
            const auto kept = [&](const QString &name) {
                return QList<SectionSequence::Check>{SectionSequence::visible(d, true), SectionSequence::text(d->m_edDomain, name),
                                                     SectionSequence::text(d->m_edDesc, "Laboratory"),
                                                     SectionSequence::pending(false)};
            };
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
        seq.run({{domainDialog(QString(), "refused, then corrected", drive), {}, {}, {listed(lab, true)}}});
        QVERIFY(ran);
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
        const auto remove = SectionSequence::call(QStringLiteral("remove ") + lab, [this] {
            ListLookup::selectOnly(wnd->m_list, ListLookup::item(wnd->m_list, lab));
            wnd->selectionChanged();
            wnd->remove();
        });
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
};

VARDO_TEST_MAIN(TestDomainSequences)
} // namespace tst_domainsequences
#include "tst_domainsequences.moc"
