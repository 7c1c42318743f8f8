#include "TestMain.h"

#include "AdvancedConsole.h"
#include "SectionSequence.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_remoteadministrationsequences {

namespace {

using Step = SectionSequence::Step;

// The widgets and columns of one half of the page.
struct Half
{
    QCheckBox *enable;
    QCheckBox *only;
    QComboBox *acl;
    QString enabledColumn;
    QString aclColumn;
};

Half half(RemoteAdministrationWnd *wnd, bool web)
{
    if (web)
        return {wnd->m_chkEnableWeb, wnd->m_chkOnlyWeb, wnd->m_cboAclWeb, QStringLiteral("WebNetEnabled"),
                QStringLiteral("WebAdminAcl")};
    return {wnd->m_chkEnable, wnd->m_chkOnly, wnd->m_cboAcl, QStringLiteral("NetEnabled"), QStringLiteral("AdminAcl")};
}

QString update(const QString &assignments)
{
    return QStringLiteral("update Administration set %1").arg(assignments);
}

} // namespace

// Remote Administration used as in a working day: several actions in one
// session, each checked for what reached the server and what the page
// shows. Each half of the page (administration, web administration) runs
// the same sequences on its own columns.
class TestRemoteAdministrationSequences : public QObject
{
    Q_OBJECT

    AdvancedConsole s;

    static void addHalves()
    {
        QTest::addColumn<bool>("web");
        QTest::newRow("administration") << false;
        QTest::newRow("web administration") << true;
    }

    // Both halves enabled and limited to "lan" before the page opens.
    RemoteAdministrationWnd *open()
    {
        for (const char *column : {"NetEnabled", "WebNetEnabled"})
            s.store(QStringLiteral("Administration"), QLatin1String(column), QStringLiteral("1"));
        for (const char *column : {"AdminAcl", "WebAdminAcl"})
            s.store(QStringLiteral("Administration"), QLatin1String(column), QStringLiteral("lan"));
        return s.openRemote();
    }

private slots:
    void initTestCase() { QVERIFY(s.start()); }
    void cleanupTestCase() { s.sim.reset(); }
    void init() { s.init(); }
    void cleanup() { s.cleanup(); }

    // Apply; choose again (another group, back to the group shown at fill
    // time, no limit at all), each Applied: each statement carries the
    // value of its Apply alone.
    void appliedAgain_data() { addHalves(); }
    void appliedAgain()
    {
        QFETCH(bool, web);
        RemoteAdministrationWnd *wnd = open();
        QVERIFY(wnd);
        const Half h = half(wnd, web);
        SectionSequence seq(s, QStringLiteral("Remote Administration"), QStringLiteral("applied again"));
        const auto acl = [&](const QString &value) {
            return update(QStringLiteral("%1='%2'").arg(h.aclColumn, value));
        };
        seq.run({
            {seq.choose(h.acl, "partners"), {}, {}, {SectionSequence::pending(true)}},
            {seq.apply(), {acl("partners")}, {},
             {seq.stored("Administration", h.aclColumn, "partners"), SectionSequence::pending(false)}},
            {seq.choose(h.acl, "admins"), {}},
            {seq.apply(), {acl("admins")}, {}, {seq.stored("Administration", h.aclColumn, "admins")}},
            {seq.choose(h.acl, "lan"), {}, {}, {SectionSequence::pending(true)}},
            {seq.apply(), {acl("lan")}, {}, {seq.stored("Administration", h.aclColumn, "lan")}},
            // No limit: the empty entry is what is stored.
            {seq.tick(h.only, false), {}},
            {seq.apply(), {acl("")}, {},
             {seq.stored("Administration", h.aclColumn, ""), SectionSequence::shows(h.acl, ""), SectionSequence::pending(false)}},
            // The limit on again brings the group shown before it was switched off.
            {seq.tick(h.only, true), {}, {}, {SectionSequence::shows(h.acl, "lan")}},
            {seq.apply(), {acl("lan")}, {}, {seq.stored("Administration", h.aclColumn, "lan")}},
            {seq.tick(h.enable, false), {}},
            {seq.apply(), {update(QStringLiteral("%1='0'").arg(h.enabledColumn))}, {},
             {seq.stored("Administration", h.enabledColumn, "0"), seq.stored("Administration", h.aclColumn, "lan")}},
            {seq.apply(), {}},
        });
    }

    // Edit, Reset, Apply: nothing is sent and the page shows what the server
    // holds; then another field alone.
    void resetThenAnotherField_data() { addHalves(); }
    void resetThenAnotherField()
    {
        QFETCH(bool, web);
        RemoteAdministrationWnd *wnd = open();
        QVERIFY(wnd);
        const Half h = half(wnd, web);
        const Half other = half(wnd, !web);
        SectionSequence seq(s, QStringLiteral("Remote Administration"), QStringLiteral("Reset, then another field"));
        seq.run({
            {seq.choose(h.acl, "partners"), {}},
            {seq.tick(other.only, false), {}},
            {seq.reset(), {}, {},
             {SectionSequence::shows(h.acl, "lan"), SectionSequence::ticked(other.only, true),
              SectionSequence::shows(other.acl, "lan"), SectionSequence::pending(false)}},
            {seq.apply(), {}, {}, {seq.stored("Administration", h.aclColumn, "lan")}},
            {seq.tick(h.enable, false), {}},
            {seq.apply(), {update(QStringLiteral("%1='0'").arg(h.enabledColumn))}, {},
             {seq.stored("Administration", h.enabledColumn, "0"), seq.stored("Administration", h.aclColumn, "lan"),
              seq.stored("Administration", other.aclColumn, "lan")}},
            // Reset after that Apply keeps what was applied.
            {seq.reset(), {}, {}, {SectionSequence::ticked(h.enable, false), SectionSequence::shows(h.acl, "lan")}},
            {seq.choose(other.acl, "admins"), {}},
            {seq.apply(), {update(QStringLiteral("%1='admins'").arg(other.aclColumn))}, {},
             {seq.stored("Administration", other.aclColumn, "admins")}},
        });
    }

    // The page refuses Apply (a limit with no group to choose); the group
    // editor then creates one: Apply sends it, and every edit made before
    // the refusal is kept.
    void refusedThenCorrected_data() { addHalves(); }
    void refusedThenCorrected()
    {
        QFETCH(bool, web);
        QVERIFY(s.sim->engine().clearTable(QStringLiteral("IpAccessList")));
        for (const char *column : {"AdminAcl", "WebAdminAcl"})
            s.store(QStringLiteral("Administration"), QLatin1String(column), QString());
        for (const char *column : {"NetEnabled", "WebNetEnabled"})
            s.store(QStringLiteral("Administration"), QLatin1String(column), QStringLiteral("0"));
        RemoteAdministrationWnd *wnd = s.openRemote();
        QVERIFY(wnd);
        const Half h = half(wnd, web);
        const Half other = half(wnd, !web);
        QPushButton *edit = web ? wnd->m_btnEditWeb : wnd->m_btnEdit;
        SectionSequence seq(s, QStringLiteral("Remote Administration"), QStringLiteral("refused, corrected"));
        seq.run({
            {seq.tick(other.enable, true), {}},
            {seq.tick(h.enable, true), {}},
            {seq.tick(h.only, true), {}},
            {seq.apply(), {}, {"Select an IP address group or switch off “Only from this IP address group”."},
             {SectionSequence::ticked(other.enable, true), SectionSequence::ticked(h.only, true),
              seq.stored("Administration", h.enabledColumn, "0"), SectionSequence::pending(true)}},
            {SectionSequence::call("the group editor creates \"branch\"",
                                   [&] {
                                       s.groupEditor = s.groupEditorCreates(QStringLiteral("branch"));
                                       edit->click();
                                   }),
             {},
             {},
             {SectionSequence::shows(h.acl, "branch"), SectionSequence::ticked(other.enable, true),
              SectionSequence::ticked(h.enable, true)}},
            {seq.apply(),
             {update(web ? QStringLiteral("NetEnabled='1', WebAdminAcl='branch', WebNetEnabled='1'")
                         : QStringLiteral("AdminAcl='branch', NetEnabled='1', WebNetEnabled='1'"))},
             {},
             {seq.stored("Administration", h.aclColumn, "branch"), seq.stored("Administration", h.enabledColumn, "1"),
              seq.stored("Administration", other.enabledColumn, "1"), seq.stored("Administration", other.aclColumn, ""),
              SectionSequence::pending(false)}},
            {seq.apply(), {}},
        });
        QCOMPARE(s.groupEditors, 1);
    }

    // A choice, then the group editor saves a new group, then Reset: the
    // page shows what the server holds and still offers the new group;
    // choosing it sends it alone.
    void editorThenReset_data() { addHalves(); }
    void editorThenReset()
    {
        QFETCH(bool, web);
        RemoteAdministrationWnd *wnd = open();
        QVERIFY(wnd);
        const Half h = half(wnd, web);
        QPushButton *edit = web ? wnd->m_btnEditWeb : wnd->m_btnEdit;
        SectionSequence seq(s, QStringLiteral("Remote Administration"), QStringLiteral("group editor, then Reset"));
        const auto offers = [](QComboBox *combo, const QString &name) {
            return SectionSequence::Check([combo, name] {
                return combo->findText(name) >= 0 ? QString() : QStringLiteral("%1 does not offer %2").arg(combo->objectName(), name);
            });
        };
        seq.run({
            {seq.choose(h.acl, "partners"), {}},
            {SectionSequence::call("the group editor creates \"branch\"",
                                   [&] {
                                       s.groupEditor = s.groupEditorCreates(QStringLiteral("branch"));
                                       edit->click();
                                   }),
             {},
             {},
             {SectionSequence::shows(h.acl, "partners"), offers(wnd->m_cboAcl, "branch"), offers(wnd->m_cboAclWeb, "branch"),
              SectionSequence::pending(true)}},
            {seq.reset(), {}, {}, {SectionSequence::shows(h.acl, "lan"), offers(h.acl, "branch"), SectionSequence::pending(false)}},
            {seq.apply(), {}, {}, {seq.stored("Administration", h.aclColumn, "lan")}},
            {seq.choose(h.acl, "branch"), {}},
            {seq.apply(), {update(QStringLiteral("%1='branch'").arg(h.aclColumn))}, {},
             {seq.stored("Administration", h.aclColumn, "branch"), SectionSequence::pending(false)}},
        });
    }

    // Not a list: the page edits the one row of its table, so there are no
    // rows to add, edit or remove.

    // The one update of an Apply refused, then Reset and Apply: the page
    // shows what the server holds and nothing is sent again.
    void refusedApplyThenReset_data() { addHalves(); }
    void refusedApplyThenReset()
    {
        QFETCH(bool, web);
        RemoteAdministrationWnd *wnd = open();
        QVERIFY(wnd);
        const Half h = half(wnd, web);
        const QString statement = update(QStringLiteral("%1='partners'").arg(h.aclColumn));
        SectionSequence seq(s, QStringLiteral("Remote Administration"), QStringLiteral("refused, Reset, Apply"));
        seq.run({
            {seq.choose(h.acl, "partners"), {}},
            {seq.refuseNext(QStringLiteral("^update Administration"), 203), {}},
            {seq.apply(), {statement}, {"Error: database table duplicate key"},
             {seq.stored("Administration", h.aclColumn, "lan"), SectionSequence::shows(h.acl, "partners"),
              SectionSequence::pending(true)}},
            {seq.reset(), {}, {}, {SectionSequence::shows(h.acl, "lan"), SectionSequence::pending(false)}},
            {seq.apply(), {}, {}, {seq.stored("Administration", h.aclColumn, "lan")}},
            {seq.choose(h.acl, "partners"), {}},
            {seq.apply(), {statement}, {}, {seq.stored("Administration", h.aclColumn, "partners")}},
        });
    }
};

VARDO_TEST_MAIN(TestRemoteAdministrationSequences)
} // namespace tst_remoteadministrationsequences
#include "tst_remoteadministrationsequences.moc"
