// The domain dialog's Directory Service tab: the host, port and base
// conversions, the bind-name completion, filling and writing the domain's
// mapping row, the connection test against adminsim's fake directories,
// and that a typed bind password reaches no log, box or file.

#include "TestMain.h"

#include "DBConn.h"
#include "DBCtrl.h"
#include "DirectoryConsole.h"
#include "UtDebugObject.h"
#include "UtGlobals.h"
#include "VpbPasswordForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMutex>
#include <QPushButton>
#include <QTabWidget>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_domaindirectory {

namespace {

// The domain with a stored mapping; most tests open the dialog on it.
const QString corp = QStringLiteral("corp.example.net");
// The domain whose mapping was never stored. The window still holds a row for it, which starts
// with the mapping switched off and carries a marker in place of the domain name.
const QString org = QStringLiteral("example.org");
// What the mail domain name turns into as a search base: each label between the dots becomes one
// dc= part.
const QString corpBase = QStringLiteral("dc=corp,dc=example,dc=net");
const QString corpUser = QStringLiteral("mailadmin@corp.example.net");

// A dialog whose fill flag a test can set, for the conversions that differ
// while the tab is filled.
class DialogProbe : public DomainDlg
{
public:
    using DomainDlg::DomainDlg;
    // m_updating tells the dialog that it is filling its fields. A test that sets it puts it back
    // before the dialog goes.
    void setFilling(bool on) { m_updating = on; }
};

// Types into the field as the administrator does: its old text replaced.
void type(QLineEdit *edit, const QString &text)
{
    // Real key events are used because QLineEdit marks its text as modified for those and not for
    // setText(), and the dialog tells a typed password from an untouched one. They also pass
    // through whatever the field refuses to take. keyClicks() with an empty text would send
    // nothing, hence the Backspace on the selection.
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    else
        QTest::keyClicks(edit, text);
}

// Sends the event straight to the widget, so the field needs neither the real focus nor an active
// window, and the dialog has handled the loss when this returns.
void leave(QWidget *w)
{
    QFocusEvent event(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(w, &event);
}

// setCurrentIndex() alone doesn't emit activated(), which Qt keeps for a choice made by the user.
// It is emitted by hand so that the dialog reacts as it does to the administrator.
void chooseKind(DomainDlg *dlg, int index)
{
    dlg->m_cboLDAPType->setCurrentIndex(index);
    emit dlg->m_cboLDAPType->activated(index);
}

// "Column=value" pairs.
QPair<QString, QString> pair(const QString &text)
{
    // Splits at the first '=' only, so that "user=uid=x,cn=users" gives "user" and
    // "uid=x,cn=users". A text without '=' comes back whole in both halves.
    const qsizetype eq = text.indexOf(u'=');
    return {text.left(eq), text.mid(eq + 1)};
}

// Null for a name that belongs to no text field. shown() turns that into a text that no
// expectation matches, and the typing branch of act() into a failure.
QLineEdit *field(DomainDlg *dlg, const QString &name)
{
    if (name == QLatin1String("host"))
        return dlg->m_edLDAPHostname;
    if (name == QLatin1String("secondary"))
        return dlg->m_edLDAPHostnameFailover;
    if (name == QLatin1String("user"))
        return dlg->m_edLDAPUsername;
    if (name == QLatin1String("pass"))
        return dlg->m_edLDAPPass;
    if (name == QLatin1String("name"))
        return dlg->m_edADSName;
    if (name == QLatin1String("groups"))
        return dlg->m_edGroups;
    return nullptr;
}

// What the tab shows: a field's text, "kind" (the combo's text), "map" and
// "box" (check boxes as 0 or 1).
QString shown(DomainDlg *dlg, const QString &name)
{
    if (name == QLatin1String("kind"))
        return dlg->m_cboLDAPType->currentText();
    if (name == QLatin1String("map"))
        return QString::number(int(dlg->m_chkMap->isChecked()));
    if (name == QLatin1String("box"))
        return QString::number(int(dlg->m_chkADS->isChecked()));
    if (name == QLatin1String("secure"))
        return QString::number(int(dlg->m_chkSecure->isChecked()));
    QLineEdit *edit = field(dlg, name);
    // The marker names the unknown field in the failure message and can't be mistaken for an empty
    // field.
    return edit ? edit->text() : QStringLiteral("<no field %1>").arg(name);
}

// One administrator's action on the tab:
//   field=text   typed into host, secondary, user, pass, name or groups
//   map=0|1, secure=0|1   the check box set as by a click
//   box          the different-name box clicked
//   kind=i       the kind chosen in the combo
//   leave=field  the field loses the focus
//   tab=i        that tab brought to the front
//   expect:name=text   what the tab shows at that moment
void act(DomainDlg *dlg, const QString &step)
{
    // Tested first because these steps hold an '=' too and would otherwise be split as an action.
    // 7 is the length of "expect:", so "expect:user=admin" compares the user field with "admin".
    if (step.startsWith(QLatin1String("expect:"))) {
        const auto [name, text] = pair(step.mid(7));
        // A failed QCOMPARE returns from act() only. The caller has to look at
        // QTest::currentTestFailed() to stop, as runSteps() does.
        QCOMPARE(shown(dlg, name), text);
        return;
    }
    // Has no '=' and is handled before the split.
    if (step == QLatin1String("box")) {
        dlg->m_chkADS->click();
        return;
    }
    const auto [name, value] = pair(step);
    if (name == QLatin1String("map")) {
        // A box that already has the wanted state doesn't change and emits no toggled signal, so
        // repeating such a step does nothing.
        dlg->m_chkMap->setChecked(value == QLatin1String("1"));
    } else if (name == QLatin1String("secure")) {
        dlg->m_chkSecure->setChecked(value == QLatin1String("1"));
    } else if (name == QLatin1String("kind")) {
        chooseKind(dlg, value.toInt());
    } else if (name == QLatin1String("leave")) {
        leave(field(dlg, value));
    } else if (name == QLatin1String("tab")) {
        dlg->m_tabs->setCurrentIndex(value.toInt());
    } else if (QLineEdit *edit = field(dlg, name)) {
        // A disabled field can't be typed into. The step is named here, so the failure isn't
        // noticed only later by a wrong value.
        QVERIFY2(edit->isEnabled(), qPrintable(step));
        type(edit, value);
    } else {
        // A misspelt step fails the test and isn't passed over.
        QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
    }
}

// The arguments of one connection test as the server saw it.
QStringList testArguments(const QString &statement)
{
    // Matches one quoted argument in which a backslash takes the next character with it, so an
    // escaped quote doesn't end the argument. The captured text keeps its backslashes.
    static const QRegularExpression argument(QStringLiteral("\"((?:[^\"\\\\]|\\\\.)*)\""));
    QStringList out;
    // The search starts at the bracket, so the first match is the first argument: index 0 is the
    // domain, 1 the host, 2 the user, 3 the base, 4 the map file and 5 the password if one was
    // sent.
    const qsizetype open = statement.indexOf(u'(');
    auto it = argument.globalMatch(statement, open);
    while (it.hasNext())
        out << it.next().captured(1);
    return out;
}

// The box when each tested server answered well. It has no "Directory server:" heading, by which
// the tests tell it from a box that reports a failure.
QString successText()
{
    return QStringLiteral("Directory server connection has been successfully tested.");
}

} // namespace

// Mapping values pass through three places here: the window's row in memory, the dialog's fields,
// and the server's Ldap table. storeInWindow() changes the first, opening a dialog fills the
// second from it, OK writes them back to the row, and only c.apply() sends the row to the server.
// Dialogs come from openDialog() when a test holds them itself, or from c.edit() when they run
// modally through the window.
class TestDomainDirectory : public QObject
{
    Q_OBJECT

    DirectoryConsole c;

    // The corp.example.net mapping row changed in the window before the
    // dialog opens: "Column=value" pairs.
    static void storeInWindow(DomainWnd *wnd, const QString &domain, const QStringList &columns)
    {
        // Only the window's copy changes; the server keeps its sample row. So the connection tests
        // with five arguments still use the password stored there. A domain without a mapping row
        // fails the test here, even with no columns to set.
        DBRow *row = DirectoryConsole::mapping(wnd, domain);
        QVERIFY(row);
        for (const QString &c : columns) {
            const auto [name, value] = pair(c);
            row->set(name, value);
        }
    }

    // The Domains window of the test, opened by open().
    DomainWnd *wnd = nullptr;

    // Runs the steps; false (the test failed) at the first that fails.
    static bool runSteps(DomainDlg *dlg, const QStringList &steps)
    {
        for (const QString &s : steps) {
            act(dlg, s);
            // act() reports its failures by returning early, so each step is followed by this
            // check. Going on would pile up later failures that hide the first one.
            if (QTest::currentTestFailed()) {
                qWarning("at step %s", qPrintable(s));
                return false;
            }
        }
        return true;
    }

    // The window opened, the domain's mapping row there changed as
    // `stored` says, and the dialog opened on the domain and driven by
    // `steps`; null when any of it failed.
    template <class D = DomainDlg>
    std::unique_ptr<D> open(const QString &domain, const QStringList &stored = {}, const QStringList &steps = {})
    {
        // Kept in the member, so that a test can reach the mapping row through wnd after the
        // dialog was returned.
        wnd = c.open();
        if (!wnd)
            return nullptr;
        // Has to come before the dialog opens, because the fields are filled from the row at that
        // moment.
        storeInWindow(wnd, domain, stored);
        auto dlg = c.openDialog<D>(wnd, domain);
        if (!dlg || !runSteps(dlg.get(), steps))
            return nullptr;
        return dlg;
    }

    // Opens the dialog on the window's domain, runs the steps and presses
    // OK; the mapping row afterwards.
    DBRow *runAndAccept(const QString &domain, const QStringList &steps)
    {
        // Uses the window that is already open, so what one call accepted is what the next call's
        // dialog starts from. The test has to set wnd first.
        auto dlg = c.openDialog(wnd, domain);
        if (!dlg || !runSteps(dlg.get(), steps))
            return nullptr;
        dlg->m_btnOK->click();
        // A dialog that refused OK gives null, so callers can tell it from an accepted one. The
        // returned row is the window's and outlives the dialog, which ends with this method.
        if (dlg->result() != QDialog::Accepted)
            return nullptr;
        return DirectoryConsole::mapping(wnd, domain);
    }

    // Presses "Test connection..." and returns the tests the server saw.
    QStringList pressTest(DomainDlg *dlg)
    {
        // Forgets the earlier statements, so the result holds the tests of this press only.
        // Anything a test wants to know about earlier statements has to be read before.
        c.sim->clearStatements();
        // A click on a disabled button does nothing and would look like a press that sent no test.
        // The marker text makes the difference visible in a comparison.
        if (!dlg->m_btnTestConnection->isEnabled())
            return {QStringLiteral("<button disabled>")};
        dlg->m_btnTestConnection->click();
        return c.tests();
    }

    QString lastBox() const
    {
        const QStringList texts = c.boxTexts();
        // An empty text means that no box was shown; last() on an empty list would be invalid.
        return texts.isEmpty() ? QString() : texts.last();
    }

private slots:
    void initTestCase()
    {
        // The server is started once; c.init() and c.cleanup() then surround each test.
        QVERIFY(c.start());
    }

    void init()
    {
        c.init();
    }

    void cleanup()
    {
        c.cleanup();
    }

    // ---- Conversions ----

    void adsName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("base");
        QTest::newRow("dotted") << "example.com" << "dc=example,dc=com";
        // One lower-case "dc=" in front of a dotted name is dropped before the split:
        // "dc=example.com" is read as "example.com" and gives dc=example,dc=com.
        QTest::newRow("dc= in front") << "dc=example.com" << "dc=example,dc=com";
        QTest::newRow("one label") << "corp" << "dc=corp";
        // Blanks and dots are cut off at both ends first, otherwise the empty labels would become
        // empty dc= parts.
        QTest::newRow("blanks and outer dots") << " ..ad.corp.local. " << "dc=ad,dc=corp,dc=local";
        // Only the lower-case prefix is recognised. "DC=corp.local" is split as it stands, into
        // the labels "DC=corp" and "local".
        QTest::newRow("letter case counts") << "DC=corp.local" << "dc=DC=corp,dc=local";
        // A name that already is a list of dc= parts passes through, so converting twice gives the
        // same base.
        QTest::newRow("already a base") << "dc=corp,dc=local" << "dc=corp,dc=local";
    }

    void adsName()
    {
        QFETCH(QString, name);
        QFETCH(QString, base);
        auto dlg = open(corp);
        QVERIFY(dlg);
        QCOMPARE(dlg->getADSName(name), base);
    }

    void portFromHostname_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("stripped");
        // The port is the number after the last colon, and stripping removes the colon with it.
        QTest::newRow("port") << "dc1:3268" << 3268 << "dc1";
        QTest::newRow("none") << "dc1" << -1 << "dc1";
        // -1 stands for no port, and then the host stays untouched even when stripping was asked
        // for; here the lone colon remains.
        QTest::newRow("colon only") << "dc1:" << -1 << "dc1:";
        // The only colon belongs to the scheme. "//dc1" after it is no number, so the scheme
        // survives.
        QTest::newRow("scheme") << "ldaps://dc1" << -1 << "ldaps://dc1";
        QTest::newRow("too large") << "dc1:99999" << -1 << "dc1:99999";
        QTest::newRow("largest") << "dc1:65535" << 65535 << "dc1";
        // 0 counts as a typed port and is stripped. It differs from -1, and appendPort() and OK
        // depend on that to fall back to a default.
        QTest::newRow("zero") << "dc1:0" << 0 << "dc1";
        // Only digits are accepted; a plain number conversion would take the sign as well.
        QTest::newRow("sign") << "dc1:+389" << -1 << "dc1:+389";
        QTest::newRow("not a number") << "dc1:38a" << -1 << "dc1:38a";
        QTest::newRow("last colon") << "ldaps://dc1:636" << 636 << "ldaps://dc1";
    }

    void portFromHostname()
    {
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(QString, stripped);
        auto dlg = open(corp);
        QVERIFY(dlg);
        QString kept = host;
        // The host is passed by reference. The first call must leave it as it is and the second
        // must shorten it, with the same port from both.
        QCOMPARE(dlg->getPortFromHostname(kept, false), port);
        QCOMPARE(kept, host);
        QCOMPARE(dlg->getPortFromHostname(kept, true), port);
        QCOMPARE(kept, stripped);
    }

    // The port shown while the tab is filled, and the one a test addresses.
    void appendPort_data()
    {
        QTest::addColumn<bool>("filling");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("secure");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("result");
        // While filling, a port is shown only if it isn't the default of the current security
        // setting: 389 without and 636 with a secure connection stay hidden.
        QTest::newRow("fill default") << true << "389" << false << "dc1" << "dc1";
        QTest::newRow("fill secure default") << true << "636" << true << "dc1" << "dc1";
        // 636 without a secure connection isn't the default, so it has to show; hidden, it would
        // be lost and saved as 389.
        QTest::newRow("fill 636 plain") << true << "636" << false << "dc1" << "dc1:636";
        QTest::newRow("fill other port") << true << "3268" << true << "dc1" << "dc1:3268";
        QTest::newRow("fill port 0") << true << "0" << false << "dc1" << "dc1";
        QTest::newRow("fill no port") << true << "" << true << "dc1" << "dc1";
        QTest::newRow("fill explicit") << true << "389" << false << "dc1:3269" << "dc1:3269";
        QTest::newRow("test secure") << false << "389" << true << "dc1" << "dc1:636";
        // For a test, a stored 389 or 636 says nothing beyond the secure box, so the default of
        // that box is used: stored 636 and not secure gives 389.
        QTest::newRow("test plain") << false << "636" << false << "dc1" << "dc1:389";
        // With another port stored, the host goes out bare: the row has 3268, but the field shows
        // no port.
        QTest::newRow("test other port") << false << "3268" << false << "dc1" << "dc1";
        QTest::newRow("test port 0") << false << "0" << false << "dc1" << "dc1:389";
        QTest::newRow("test no port") << false << "" << true << "dc1" << "dc1:636";
        QTest::newRow("test explicit") << false << "389" << true << "dc1:3269" << "dc1:3269";
        // A typed 0 is taken off first and the rest is treated like a host without port: with 3268
        // stored it stays bare, with 389 stored it gets the default.
        QTest::newRow("test typed 0") << false << "3268" << false << "dc1:0" << "dc1";
        QTest::newRow("test typed 0 default") << false << "389" << true << "dc1:0" << "dc1:636";
    }

    void appendPort()
    {
        QFETCH(bool, filling);
        QFETCH(QString, stored);
        QFETCH(bool, secure);
        QFETCH(QString, host);
        QFETCH(QString, result);
        auto dlg = open<DialogProbe>(corp);
        QVERIFY(dlg);
        // The row changes after the dialog was filled, so the result shows that appendPort() reads
        // the port from the row at the time of the call.
        storeInWindow(wnd, corp, {QStringLiteral("ServerPort=") + stored});
        dlg->setFilling(filling);
        QCOMPARE(dlg->appendPort(host, secure), result);
        // Back to the normal state before the dialog is destroyed.
        dlg->setFilling(false);
    }

    // ---- Bind name completion ----

    void convertUsername_data()
    {
        QTest::addColumn<bool>("apple");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("result");
        QTest::newRow("ads without uid") << false << "admin" << "admin";
        QTest::newRow("ads uid") << false << "uid=admin,cn=users,dc=x" << "admin@corp.example.net";
        QTest::newRow("ads uid at end") << false << "cn=x,uid=bob" << "bob@corp.example.net";
        // The '@' at the end of the value is dropped, otherwise the result would hold two of them.
        QTest::newRow("ads uid with @") << false << "uid=bob@,cn=users" << "bob@corp.example.net";
        // Only the part before the '@' is kept. The suffix comes from the directory name field and
        // not from the domain typed behind the name.
        QTest::newRow("apple own domain") << true << "bob@x.y" << "uid=bob,cn=users,dc=od,dc=example,dc=com";
        QTest::newRow("apple short") << true << "bob" << "uid=bob,cn=users,dc=od,dc=example,dc=com";
    }

    void convertUsername()
    {
        QFETCH(bool, apple);
        QFETCH(QString, name);
        QFETCH(QString, result);
        auto dlg = open(corp);
        QVERIFY(dlg);
        // Needed for the Apple rows. The others still complete with the mail domain, because the
        // different-name box is off and the name field then doesn't count.
        dlg->m_edADSName->setText(QStringLiteral("dc=od,dc=example,dc=com"));
        QCOMPARE(apple ? dlg->toAppleUsername(name) : dlg->toAdsUsername(name), result);
    }

    // kind 0 Active Directory, 1 Apple Open Directory, 2 Other.
    void completion_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name"); // the directory name field; empty: the box off
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("result");
        const QString n = corp;
        QTest::newRow("ads short") << 0 << "" << "admin" << "admin@" + n;
        QTest::newRow("ads at") << 0 << "" << "admin@" << "admin@" + n;
        // A domain the administrator typed is respected; only a missing one is filled in.
        QTest::newRow("ads own domain") << 0 << "" << "admin@other" << "admin@other";
        QTest::newRow("ads uid") << 0 << "" << "uid=admin,cn=users,dc=example,dc=com" << "admin@" + n;
        // A cn= name can't be reduced to a short name as a uid= name can, so it is left alone.
        QTest::newRow("ads cn") << 0 << "" << "cn=Administrator,cn=Users,dc=example,dc=com"
                                << "cn=Administrator,cn=Users,dc=example,dc=com";
        // A name in the second column switches the box on, and that name replaces the mail domain
        // in the completion.
        QTest::newRow("ads other directory") << 0 << "ad.corp.local" << "admin" << "admin@ad.corp.local";
        QTest::newRow("ads empty") << 0 << "" << "" << "";
        const QString s = QStringLiteral("dc=od,dc=example,dc=com");
        QTest::newRow("apple short") << 1 << s << "diradmin" << "uid=diradmin,cn=users," + s;
        QTest::newRow("apple own domain") << 1 << s << "diradmin@other" << "uid=diradmin,cn=users," + s;
        // uid=, cn= and dc= each mark the name as a distinguished one already. It is kept even if
        // its suffix isn't the one in the name field.
        QTest::newRow("apple uid") << 1 << s << "uid=x,cn=users,dc=a" << "uid=x,cn=users,dc=a";
        QTest::newRow("apple cn") << 1 << s << "cn=admin" << "cn=admin";
        QTest::newRow("apple dc") << 1 << s << "admin,dc=a" << "admin,dc=a";
        // For the Other kind nothing is known about the form of names, so neither a short name nor
        // a trailing '@' is touched.
        QTest::newRow("other short") << 2 << "ou=people,o=corp" << "admin" << "admin";
        QTest::newRow("other at") << 2 << "ou=people,o=corp" << "admin@" << "admin@";
    }

    void completion()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(QString, user);
        QFETCH(QString, result);
        // The kind Other can't be chosen in the combo. It follows from a map file that is neither
        // of the two known ones, so it has to be in the row before the dialog opens.
        auto dlg = open(corp, kind == 2 ? QStringList{"MapFile=custom.map"} : QStringList());
        QVERIFY(dlg);
        QCOMPARE(dlg->isOtherKind(), kind == 2);
        // Only the index moves here, without the activated() of chooseKind(), since the completion
        // alone is under test.
        if (kind == 1)
            dlg->m_cboLDAPType->setCurrentIndex(1);
        // Set before the name is entered: switching the box off writes the mail domain into the
        // name field and would overwrite it.
        dlg->m_chkADS->setChecked(kind == 0 && !name.isEmpty());
        if (!name.isEmpty())
            dlg->m_edADSName->setText(name);
        dlg->m_edLDAPUsername->setText(user);
        dlg->completeLDAPUsername();
        QCOMPARE(dlg->m_edLDAPUsername->text(), result);
    }

    // Leaving the name fields follows the directory domain name (steps of
    // act(); the fields lose the focus through real focus events).
    void followDirectoryDomain_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("steps");
        // The bind name changes only when a field is left or the box is switched off. Switching
        // the box on keeps the mail domain, each directory name then replaces the one before, and
        // switching the box off brings the mail domain back.
        QTest::newRow("mail domain, then directory domains")
            << QStringList()
            << QStringList{"user=admin", "leave=user", "expect:user=admin@corp.example.net", "box",
                           "expect:user=admin@corp.example.net", "name=ad.corp.local", "leave=name",
                           "expect:user=admin@ad.corp.local", "name=ad2.corp.local", "leave=name",
                           "expect:user=admin@ad2.corp.local", "box", "expect:name=corp.example.net",
                           "expect:user=admin@corp.example.net"};
        // "other" was typed by the administrator and isn't the followed name, so it survives the
        // change to other2. Once the directory name itself is "other", the two are equal, and the
        // next change to other3 takes the bind name along.
        QTest::newRow("own domain part kept")
            << QStringList()
            << QStringList{"user=admin@other", "leave=user", "box", "name=other2", "leave=name",
                           "expect:user=admin@other", "name=other", "leave=name", "name=other3", "leave=name",
                           "expect:user=admin@other3"};
        // The stored base reads as ad.corp.local, which isn't the mail domain, so the box comes up
        // checked. The bind name ends in that same name and follows it without having been typed.
        QTest::newRow("stored name follows")
            << QStringList{"UserBaseDN=dc=ad,dc=corp,dc=local", "BindDN=mailadmin@ad.corp.local"}
            << QStringList{"expect:box=1", "expect:name=ad.corp.local", "name=ad.corp.example",
                           "leave=name", "expect:user=mailadmin@ad.corp.example"};
        // Without an '@' there is no domain part to replace, and the dc= part inside the name
        // isn't taken for one.
        QTest::newRow("without @ unchanged by the name")
            << QStringList() << QStringList{"user=cn=Administrator,dc=x", "box", "name=ad.x", "leave=name",
                                            "expect:user=cn=Administrator,dc=x"};
        // Switching to Apple turns the name field into the search suffix. A short user name is
        // completed with that suffix, while a name that is already distinguished keeps its own.
        QTest::newRow("apple")
            << QStringList()
            << QStringList{"kind=1", "expect:name=dc=corp,dc=example,dc=net", "user=diradmin", "leave=user",
                           "expect:user=uid=diradmin,cn=users,dc=corp,dc=example,dc=net",
                           "user=uid=x,cn=users,dc=a", "leave=user", "expect:user=uid=x,cn=users,dc=a"};
        // The bind name does end in the mail domain here, yet for the Other kind a changed base
        // leaves it alone, and a short name isn't completed either.
        QTest::newRow("other never rewritten")
            << QStringList{"MapFile=custom.map", "UserBaseDN=ou=people,o=corp", "BindDN=admin@corp.example.net"}
            << QStringList{"expect:kind=Other", "name=ou=staff,o=corp", "leave=name",
                           "expect:user=admin@corp.example.net", "user=binder", "leave=user", "expect:user=binder"};
    }

    void followDirectoryDomain()
    {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, steps);
        // The expectations are steps themselves and run inside open(), so a dialog that isn't null
        // means that all of them held.
        auto dlg = open(corp, stored, steps);
        QVERIFY(dlg);
    }

    // A directory name seen in another domain's dialog is not one this
    // dialog follows.
    void ownDomainPartAcrossDialogs()
    {
        wnd = c.open();
        QVERIFY(wnd);
        {
            // This dialog follows "other" and is destroyed without OK, so nothing of it is written
            // to the row.
            auto first = c.openDialog(wnd, corp);
            QVERIFY(first);
            for (const char *s : {"box", "name=other", "leave=name"})
                act(first.get(), QLatin1String(s));
        }
        auto dlg = c.openDialog(wnd, corp);
        QVERIFY(dlg);
        for (const char *s : {"user=admin@other", "leave=user", "box", "name=ad.corp.local", "leave=name",
                              "expect:user=admin@other"})
            act(dlg.get(), QLatin1String(s));
    }

    // Typing and taking the focus complete nothing; every loss of the
    // focus does.
    void completedOnFocusLoss()
    {
        auto dlg = open(corp);
        QVERIFY(dlg);
        type(dlg->m_edLDAPUsername, QStringLiteral("admin"));
        // Gaining the focus must not complete the name, otherwise a half-typed text would change
        // when the user comes back to it.
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(dlg->m_edLDAPUsername, &in);
        QCOMPARE(dlg->m_edLDAPUsername->text(), QStringLiteral("admin"));
        leave(dlg->m_edLDAPUsername);
        QCOMPARE(dlg->m_edLDAPUsername->text(), QStringLiteral("admin@corp.example.net"));
        // A second loss of the focus must change nothing: the completed name already has its
        // domain and gets no second one.
        leave(dlg->m_edLDAPUsername);
        QCOMPARE(dlg->m_edLDAPUsername->text(), QStringLiteral("admin@corp.example.net"));
    }

    // ---- Controls ----

    void kindTitlesAndEnableRules()
    {
        auto dlg = open(corp);
        QVERIFY(dlg);
        QVERIFY(dlg->m_cboLDAPType->minimumWidth() > 0);
        QCOMPARE(dlg->m_groupDomainName->title(), QStringLiteral("Active Directory Domain Name"));
        QCOMPARE(dlg->m_lblADSName->text(), QStringLiteral("Active Directory domain name:"));
        QVERIFY(!dlg->m_chkADS->isHidden());
        QVERIFY(dlg->m_edGroups->isHidden());
        // While the box is off the name field only shows the mail domain and can't be edited.
        QVERIFY(!dlg->m_edADSName->isEnabled());
        dlg->m_chkADS->click();
        QVERIFY(dlg->m_edADSName->isEnabled());
        // For Apple there is no mail domain to fall back on, so the box disappears and the suffix
        // can be edited at once.
        chooseKind(dlg.get(), 1);
        QCOMPARE(dlg->m_groupDomainName->title(), QStringLiteral("LDAP Search Suffix"));
        QCOMPARE(dlg->m_lblADSName->text(), QStringLiteral("Search suffix:"));
        QVERIFY(dlg->m_chkADS->isHidden());
        QVERIFY(dlg->m_edADSName->isEnabled());
        // Switching the mapping off clears and locks the fields, but the secure box stays usable.
        dlg->m_chkMap->setChecked(false);
        QVERIFY(!dlg->m_edADSName->isEnabled());
        QVERIFY(dlg->m_edADSName->text().isEmpty());
        QVERIFY(!dlg->m_cboLDAPType->isEnabled());
        QVERIFY(!dlg->m_edLDAPHostname->isEnabled());
        QVERIFY(dlg->m_chkSecure->isEnabled());
        // The next dialog is filled from the row as it is then, so this one goes before the row
        // changes.
        dlg.reset();

        storeInWindow(wnd, corp, {QStringLiteral("MapFile=custom.map"), QStringLiteral("GroupBaseDN=ou=g")});
        auto other = c.openDialog(wnd, corp);
        QVERIFY(other);
        // With the Other kind the combo has that single entry, so the administrator can't move the
        // mapping to another kind and lose its own map file.
        QCOMPARE(other->m_cboLDAPType->count(), 1);
        QCOMPARE(other->m_cboLDAPType->currentText(), QStringLiteral("Other"));
        QCOMPARE(other->m_groupDomainCont->title(), QStringLiteral("Directory Server"));
        QCOMPARE(other->m_groupDomainName->title(), QStringLiteral("LDAP Search Suffix"));
        QCOMPARE(other->m_lblADSName->text(), QStringLiteral("Users:"));
        QVERIFY(!other->m_edGroups->isHidden());
        QCOMPARE(other->m_edGroups->text(), QStringLiteral("ou=g"));
        QVERIFY(other->m_chkADS->isHidden());
        QVERIFY(other->m_edADSName->isEnabled());
        // The combo's own signal no longer reaches the dialog.
        emit other->m_cboLDAPType->activated(0);
        // Had the dialog still listened, it would have treated index 0 as Active Directory and
        // rewritten the base as a dotted name.
        QCOMPARE(other->m_edADSName->text(), corpBase);
    }

    void testButton_data()
    {
        QTest::addColumn<QString>("domain");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("mapped") << corp << QStringList() << true;
        // Never mapped, so the switch is off and there is nothing to test.
        QTest::newRow("placeholder") << org << QStringList() << false;
        // The button needs the mapping switched on, a host and a user. A password isn't required.
        QTest::newRow("switched on") << org << QStringList{"map=1", "host=dc1", "user=admin"} << true;
        QTest::newRow("mapping off") << corp << QStringList{"map=0"} << false;
        QTest::newRow("host empty") << corp << QStringList{"host="} << false;
        QTest::newRow("user empty") << corp << QStringList{"user="} << false;
    }

    void testButton()
    {
        QFETCH(QString, domain);
        QFETCH(QStringList, steps);
        QFETCH(bool, enabled);
        auto dlg = open(domain);
        QVERIFY(dlg);
        for (const QString &s : steps)
            act(dlg.get(), s);
        QCOMPARE(dlg->m_btnTestConnection->isEnabled(), enabled);
    }

    // ---- Filling and writing the mapping row ----

    // `stored`: the window's mapping row before the dialog opens; `shown`:
    // what the tab shows then; `steps`: act(); `written`: the row after OK
    // ("@" for a column as it was before OK).
    void roundTrip_data()
    {
        QTest::addColumn<QString>("domain");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("written");
        const QString both = QStringLiteral("ServerName=dc1.corp.example.net,dc2.corp.example.net");

        // Opening and accepting without an edit must write back what was there. The dummy text in
        // the password field isn't a password, and "@" checks that it doesn't replace the stored
        // one.
        QTest::newRow("untouched") << corp << QStringList()
                                   << QStringList{"map=1", "host=dc1.corp.example.net", "secondary=dc2.corp.example.net",
                                                  "user=" + corpUser, "pass=DummyPassword", "name=corp.example.net",
                                                  "box=0", "kind=Active Directory", "secure=0"}
                                   << QStringList()
                                   << QStringList{"Domain=corp.example.net", both, "ServerPort=389",
                                                  "SecureConnection=0", "BindDN=" + corpUser, "BindPassword=@",
                                                  "UserBaseDN=" + corpBase, "GroupBaseDN=" + corpBase,
                                                  "MapFile=ads.map"};
        // The port is cut from the host and goes to its own column: dc1:3268 becomes the name dc1
        // and the port 3268. The secondary server stays as it was.
        QTest::newRow("port typed") << corp << QStringList() << QStringList() << QStringList{"host=dc1:3268"}
                                    << QStringList{"ServerName=dc1,dc2.corp.example.net", "ServerPort=3268",
                                                   "SecureConnection=0"};
        // No port is shown, so the secure box alone decides and the stored 389 turns into 636.
        QTest::newRow("secure default") << corp << QStringList{"ServerName=dc1"} << QStringList{"host=dc1"}
                                        << QStringList{"secure=1"}
                                        << QStringList{"ServerName=dc1", "ServerPort=636", "SecureConnection=1"};
        // The odd port is visible in the field and therefore read back from it; with it hidden OK
        // would save 389.
        QTest::newRow("stored 636 plain") << corp << QStringList{"ServerPort=636"}
                                          << QStringList{"host=dc1.corp.example.net:636"} << QStringList()
                                          << QStringList{both, "ServerPort=636", "SecureConnection=0"};
        // A stored 0 or an empty port isn't shown and is replaced by the default of the security
        // setting on OK.
        QTest::newRow("stored port 0") << corp << QStringList{"ServerPort=0"}
                                       << QStringList{"host=dc1.corp.example.net"} << QStringList()
                                       << QStringList{both, "ServerPort=389"};
        QTest::newRow("stored port empty, secure") << corp << QStringList{"ServerPort=", "SecureConnection=1"}
                                                   << QStringList{"host=dc1.corp.example.net", "secure=1"}
                                                   << QStringList() << QStringList{both, "ServerPort=636"};
        // The typed 0 counts as a request for the default, so the stored 3268 doesn't come back.
        QTest::newRow("typed port 0") << corp << QStringList{"ServerPort=3268"} << QStringList()
                                      << QStringList{"host=dc1:0"}
                                      << QStringList{"ServerName=dc1,dc2.corp.example.net", "ServerPort=389"};
        QTest::newRow("colon without port") << corp << QStringList() << QStringList() << QStringList{"host=dc1:"}
                                            << QStringList{"ServerName=dc1:,dc2.corp.example.net", "ServerPort=389"};
        QTest::newRow("scheme is no port") << corp << QStringList() << QStringList()
                                           << QStringList{"host=ldaps://dc1"}
                                           << QStringList{"ServerName=ldaps://dc1,dc2.corp.example.net",
                                                          "ServerPort=389"};
        // 99999 is no port, so the text stays part of the name and the port falls to the default,
        // not to the 3268 stored before.
        QTest::newRow("port out of range") << corp << QStringList{"ServerPort=3268"} << QStringList()
                                           << QStringList{"host=dc1:99999"}
                                           << QStringList{"ServerName=dc1:99999,dc2.corp.example.net",
                                                          "ServerPort=389"};
        // The field drops these characters while typing: "dc 1,x" arrives as "dc1x". A comma would
        // otherwise split one host into two entries of ServerName.
        QTest::newRow("blank and comma refused") << corp << QStringList() << QStringList()
                                                 << QStringList{"host=dc 1,x", "secondary=dc 2,y"}
                                                 << QStringList{"ServerName=dc1x,dc2y"};
        // The tab shows only the first two entries of the list. Emptying the second removes b, and
        // the entries after it, which the tab never shows, have to survive.
        QTest::newRow("later entries kept") << corp << QStringList{"ServerName=a,b,c,d"}
                                            << QStringList{"host=a", "secondary=b"} << QStringList{"secondary="}
                                            << QStringList{"ServerName=a,c,d"};
        // The empty entry isn't written, so the former secondary becomes the first server.
        QTest::newRow("primary emptied") << corp << QStringList{"ServerName=a,b"} << QStringList()
                                         << QStringList{"host="} << QStringList{"ServerName=b"};
        // The one port column belongs to the primary server, so a port typed for the secondary
        // stays in its name.
        QTest::newRow("secondary as typed") << corp << QStringList{"ServerName=a"} << QStringList{"secondary="}
                                            << QStringList{"secondary=b:1389"}
                                            << QStringList{"ServerName=a,b:1389", "ServerPort=389"};

        // A base that doesn't match the mail domain switches the box on and is shown as a dotted
        // name. The bind name isn't rewritten just because the dialog was opened.
        QTest::newRow("ads different name")
            << corp << QStringList{"UserBaseDN=dc=corp,dc=example,dc=com", "GroupBaseDN=dc=corp,dc=example,dc=com"}
            << QStringList{"box=1", "name=corp.example.com"} << QStringList()
            << QStringList{"UserBaseDN=dc=corp,dc=example,dc=com", "GroupBaseDN=dc=corp,dc=example,dc=com",
                           "MapFile=ads.map", "BindDN=" + corpUser};
        // There is no leave step here: OK itself must bring the bind name in line with the new
        // directory name.
        QTest::newRow("ads name typed")
            << corp << QStringList() << QStringList() << QStringList{"box", "name=ad.corp.local"}
            << QStringList{"UserBaseDN=dc=ad,dc=corp,dc=local", "GroupBaseDN=dc=ad,dc=corp,dc=local",
                           "MapFile=ads.map", "BindDN=mailadmin@ad.corp.local"};
        QTest::newRow("ads name trimmed")
            << corp << QStringList() << QStringList() << QStringList{"box", "name= .ad.corp.local. "}
            << QStringList{"UserBaseDN=dc=ad,dc=corp,dc=local", "GroupBaseDN=dc=ad,dc=corp,dc=local"};
        // The dialog keeps the typed Active Directory name while the Apple kind shows its suffix
        // in the same field, and puts it back on return.
        QTest::newRow("ads name kept across kinds")
            << corp << QStringList() << QStringList()
            << QStringList{"box", "name=ad.corp.local", "kind=1", "expect:name=dc=corp,dc=example,dc=net", "kind=0",
                           "expect:name=ad.corp.local"}
            << QStringList{"UserBaseDN=dc=ad,dc=corp,dc=local", "MapFile=ads.map"};
        // Apple keeps users and groups below one suffix. The field shows just the suffix; cn=users
        // and cn=groups are taken off on filling and put in front again on writing.
        QTest::newRow("apple")
            << corp
            << QStringList{"MapFile=apple.map", "UserBaseDN=cn=users,dc=od,dc=example,dc=com",
                           "GroupBaseDN=cn=groups,dc=od,dc=example,dc=com",
                           "BindDN=uid=diradmin,cn=users,dc=od,dc=example,dc=com"}
            << QStringList{"kind=Apple Open Directory", "name=dc=od,dc=example,dc=com"} << QStringList()
            << QStringList{"MapFile=apple.map", "UserBaseDN=cn=users,dc=od,dc=example,dc=com",
                           "GroupBaseDN=cn=groups,dc=od,dc=example,dc=com",
                           "BindDN=uid=diradmin,cn=users,dc=od,dc=example,dc=com"};
        // A dotted suffix is converted like an Active Directory name and then gets both prefixes.
        QTest::newRow("apple suffix typed")
            << corp << QStringList{"MapFile=apple.map", "UserBaseDN=cn=users,dc=od,dc=example,dc=com"}
            << QStringList() << QStringList{"name=od2.example.com"}
            << QStringList{"UserBaseDN=cn=users,dc=od2,dc=example,dc=com",
                           "GroupBaseDN=cn=groups,dc=od2,dc=example,dc=com"};
        // A change of kind rewrites all that depends on it: the map file, both bases and the form
        // of the bind name, here from mailadmin@ to uid=mailadmin.
        QTest::newRow("kind changed to apple")
            << corp << QStringList() << QStringList() << QStringList{"kind=1"}
            << QStringList{"MapFile=apple.map", "UserBaseDN=cn=users," + corpBase, "GroupBaseDN=cn=groups," + corpBase,
                           "BindDN=uid=mailadmin,cn=users," + corpBase};
        // Users and groups are two separate fields for this kind and are written exactly as typed.
        // Leaving the user field and changing the tab must not complete "binder".
        QTest::newRow("other")
            << corp
            << QStringList{"MapFile=custom.map", "UserBaseDN=ou=people,o=corp", "GroupBaseDN=ou=groups,o=corp",
                           "BindDN=binder"}
            << QStringList{"kind=Other", "name=ou=people,o=corp", "groups=ou=groups,o=corp", "user=binder"}
            << QStringList{"name=ou=staff,o=corp", "groups=ou=teams,o=corp", "leave=user", "tab=0"}
            << QStringList{"MapFile=custom.map", "UserBaseDN=ou=staff,o=corp", "GroupBaseDN=ou=teams,o=corp",
                           "BindDN=binder"};
        QTest::newRow("other off and on")
            << corp << QStringList{"MapFile=custom.map", "UserBaseDN=ou=people,o=corp"} << QStringList()
            << QStringList{"map=0", "expect:name=", "map=1", "expect:name=ou=people,o=corp"}
            << QStringList{"MapFile=custom.map", "UserBaseDN=ou=people,o=corp"};
        // A base with an ou= part can't be rebuilt from a dotted name. As long as the name isn't
        // edited the row keeps its own text, down to the letter case.
        QTest::newRow("other base kept")
            << corp << QStringList{"UserBaseDN=OU=Staff,DC=Corp,DC=Example,DC=Com",
                                   "GroupBaseDN=OU=Groups,DC=Corp,DC=Example,DC=Com"}
            << QStringList{"box=1"} << QStringList()
            << QStringList{"UserBaseDN=OU=Staff,DC=Corp,DC=Example,DC=Com",
                           "GroupBaseDN=OU=Groups,DC=Corp,DC=Example,DC=Com", "MapFile=ads.map", "BindDN=" + corpUser};
        // Edits elsewhere on the tab must not count as an edit of the name, or the base would be
        // rewritten without its ou= part.
        QTest::newRow("other base kept with other edits")
            << corp << QStringList{"UserBaseDN=OU=Staff,DC=Corp,DC=Example,DC=Com"} << QStringList()
            << QStringList{"host=dc9", "pass=typed", "secure=1", "tab=0"}
            << QStringList{"UserBaseDN=OU=Staff,DC=Corp,DC=Example,DC=Com", "GroupBaseDN=" + corpBase,
                           "ServerName=dc9,dc2.corp.example.net", "BindPassword=NUL:typed"};

        // A new password is stored in the row behind the prefix "NUL:", which tells it from the
        // value the server handed out.
        QTest::newRow("password typed") << corp << QStringList() << QStringList() << QStringList{"pass=n3w"}
                                        << QStringList{"BindPassword=NUL:n3w"};
        // What counts is that the text was typed, not what it says: a password equal to the dummy
        // text is a real one.
        QTest::newRow("password equal to placeholder") << corp << QStringList() << QStringList()
                                                       << QStringList{"pass=DummyPassword"}
                                                       << QStringList{"BindPassword=NUL:DummyPassword"};
        QTest::newRow("password emptied") << corp << QStringList() << QStringList() << QStringList{"pass="}
                                          << QStringList{"BindPassword=NUL:"};

        // Only the Domain column changes, to the window's marker for a mapping to delete. The
        // other columns stay, so the mapping can be restored.
        QTest::newRow("stored mapping off")
            << corp << QStringList() << QStringList() << QStringList{"map=0"}
            << QStringList{"Domain=LDAP.$$$DEL$$$.^^.D", both, "BindDN=" + corpUser, "MapFile=ads.map"};
        // The fields are emptied when the mapping goes off, but the typed texts are kept and come
        // back, including the password that was never saved.
        QTest::newRow("off and on restores")
            << corp << QStringList() << QStringList()
            << QStringList{"host=dc7", "secondary=dc8", "user=binder@corp.example.net", "pass=typed1", "map=0",
                           "expect:host=", "expect:pass=", "map=1", "expect:host=dc7", "expect:secondary=dc8",
                           "expect:user=binder@corp.example.net", "expect:pass=typed1"}
            << QStringList{"Domain=corp.example.net", "ServerName=dc7,dc8", "BindDN=binder@corp.example.net",
                           "BindPassword=NUL:typed1"};
        // A first mapping starts as Active Directory, with the port and both bases derived from
        // the defaults and the mail domain.
        QTest::newRow("placeholder mapped")
            << org << QStringList() << QStringList{"map=0", "host=", "user="}
            << QStringList{"map=1", "host=ldap.example.org", "user=admin", "leave=user", "pass=s3cret"}
            << QStringList{"Domain=example.org", "ServerName=ldap.example.org", "ServerPort=389",
                           "SecureConnection=0", "BindDN=admin@example.org", "BindPassword=NUL:s3cret",
                           "UserBaseDN=dc=example,dc=org", "GroupBaseDN=dc=example,dc=org", "MapFile=ads.map"};
        // The server has no row to delete, so the row gets the marker for a mapping to ignore and
        // not the one for deletion.
        QTest::newRow("placeholder on and off")
            << org << QStringList() << QStringList() << QStringList{"map=1", "host=x", "map=0"}
            << QStringList{"Domain=LDAP.$$$IGN$$$.^^.I"};
    }

    void roundTrip()
    {
        QFETCH(QString, domain);
        QFETCH(QStringList, stored);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, written);
        wnd = c.open();
        QVERIFY(wnd);
        storeInWindow(wnd, domain, stored);
        DBRow *row = DirectoryConsole::mapping(wnd, domain);
        // A copy taken before the dialog opens; "@" compares with it after OK has changed the row
        // itself.
        const DBRow before = *row;
        auto dlg = c.openDialog(wnd, domain);
        QVERIFY(dlg);
        for (const QString &s : shown) {
            const auto [name, text] = pair(s);
            // The qualified name is needed because the fetched list named shown hides the
            // function.
            QCOMPARE(tst_domaindirectory::shown(dlg.get(), name), text);
        }
        QVERIFY(runSteps(dlg.get(), steps));
        dlg->m_btnOK->click();
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        // OK has to write into the window's existing row. A new row object would leave other
        // holders of the old one with outdated values.
        QCOMPARE(DirectoryConsole::mapping(wnd, domain), row);
        for (const QString &w : written) {
            const auto [column, value] = pair(w);
            // The column name is on both sides, so that a failure names the column and not just
            // two values.
            QCOMPARE(column + u'=' + row->text(column),
                     column + u'=' + (value == QLatin1String("@") ? before.text(column) : value));
        }
    }

    // The row a dialog wrote is shown by the next opening, before Apply.
    void portSurvivesReopening()
    {
        wnd = c.open();
        QVERIFY(wnd);
        QVERIFY(runAndAccept(corp, {QStringLiteral("host=dc1:3268")}));
        // Two rounds without an edit: the port has to be put together with the host for display
        // and taken apart again each time, without being lost or added twice.
        for (int i = 0; i < 2; ++i) {
            DBRow *row = runAndAccept(corp, {QStringLiteral("expect:host=dc1:3268")});
            QVERIFY(row);
            QCOMPARE(row->text("ServerPort"), QStringLiteral("3268"));
            QCOMPARE(row->text("ServerName"), QStringLiteral("dc1,dc2.corp.example.net"));
        }
        // Taking the port out of the field gives the choice back to the secure box, so 3268
        // becomes 636, which the next opening hides as the default.
        QVERIFY(runAndAccept(corp, {QStringLiteral("secure=1"), QStringLiteral("host=dc1")}));
        QVERIFY(runAndAccept(corp, {QStringLiteral("expect:host=dc1"), QStringLiteral("expect:secure=1")}));
        QCOMPARE(DirectoryConsole::mapping(wnd, corp)->text("ServerPort"), QStringLiteral("636"));
    }

    // Off in one opening, on again in the next: the fields come back from
    // the domain's kept texts, and the row gets its name again.
    void offAndOnAcrossOpenings()
    {
        wnd = c.open();
        QVERIFY(wnd);
        QVERIFY(runAndAccept(corp, {QStringLiteral("host=dc7"), QStringLiteral("pass=typed2")}));
        DBRow *row = runAndAccept(corp, {QStringLiteral("map=0")});
        QVERIFY(row);
        // The row isn't removed on OK. It carries the marker until the apply, which is why a later
        // opening can still bring the mapping back.
        QCOMPARE(row->text("Domain"), DomainWnd::deletedMapping);
        // This is a new dialog, so the texts can't come from its fields: they are the ones kept
        // with the domain's state in the window.
        row = runAndAccept(corp, {QStringLiteral("expect:map=0"), QStringLiteral("map=1"),
                                       QStringLiteral("expect:host=dc7"), QStringLiteral("expect:user=") + corpUser,
                                       QStringLiteral("expect:secondary=dc2.corp.example.net")});
        QVERIFY(row);
        QCOMPARE(row->text("Domain"), corp);
        QCOMPARE(row->text("ServerName"), QStringLiteral("dc7,dc2.corp.example.net"));
        // The password came back as well, though this opening never showed or typed it before the
        // switch.
        QCOMPARE(row->text("BindPassword"), QStringLiteral("NUL:typed2"));
    }

    // ---- Through the window, applied ----

    void applyTypedHostAndPassword()
    {
        wnd = c.open();
        QVERIFY(wnd);
        // edit() is true only for an accepted dialog, so a dialog that stayed open or was
        // cancelled fails here.
        QVERIFY(c.edit(wnd, corp, [](DomainDlg *dlg) {
            type(dlg->m_edLDAPHostname, QStringLiteral("dc1:3268"));
            type(dlg->m_edLDAPPass, QStringLiteral("n3w-bind"));
            dlg->m_btnOK->click();
        }));
        for (int i = 0; i < 2; ++i) {
            // A failed QCOMPARE leaves just the lambda, before OK is clicked. The dialog then
            // isn't accepted and the QVERIFY outside fails too.
            QVERIFY(c.edit(wnd, corp, [](DomainDlg *dlg) {
                QCOMPARE(dlg->m_edLDAPHostname->text(), QStringLiteral("dc1:3268"));
                dlg->m_btnOK->click();
            }));
        }
        c.apply();
        QVERIFY(c.ctrl()->isEmpty());
        const QStringList ldap = c.changes().filter(QRegularExpression(QStringLiteral("\\bLdap\\b")));
        // Three accepted dialogs are merged into one update, as they all changed the same row.
        QCOMPARE(ldap.size(), 1);
        const QString &update = ldap.first();
        QVERIFY2(update.startsWith(QLatin1String("update Ldap ")), qPrintable(update));
        // The server names are sent as a list of quoted entries, while the row holds them as one
        // text with commas.
        QVERIFY2(update.contains(QLatin1String("ServerName={\"dc1\",\"dc2.corp.example.net\"}")), qPrintable(update));
        QVERIFY2(update.contains(QLatin1String("ServerPort='3268'")), qPrintable(update));
        QVERIFY2(update.contains(QLatin1String("BindPassword=")), qPrintable(update));
        // Only changed columns are sent. The bind name and bases were shown and accepted three
        // times but have to come out equal to what is stored.
        for (const char *untouched : {"UserBaseDN", "GroupBaseDN", "MapFile", "BindDN"})
            QVERIFY2(!update.contains(QLatin1String(untouched)), qPrintable(update));
        // The password can't be compared in plain text because the table keeps a marker for it, so
        // the engine is asked to verify it.
        QVERIFY(c.sim->engine().verifyPassword(QStringLiteral("Ldap"), {{QStringLiteral("Domain"), corp}},
                                               QStringLiteral("BindPassword"), QStringLiteral("n3w-bind")));
        const QString marker = c.stored(QStringLiteral("Ldap"), QStringLiteral("BindPassword"));
        QVERIFY2(marker.startsWith(QLatin1String("XXX.")) && !marker.contains(QLatin1String("n3w")),
                 qPrintable(marker));
        QCOMPARE(c.stored(QStringLiteral("Ldap"), QStringLiteral("ServerPort")), QStringLiteral("3268"));
        // The kept texts are reset after the apply.
        QCOMPARE(DirectoryConsole::state(wnd, corp)->backup, QList<QString>(DomainState::backupSlots));
    }

    void mapUnmappedDomainAfterItsDomainRow()
    {
        wnd = c.open();
        QVERIFY(wnd);
        QVERIFY(c.edit(wnd, org, [](DomainDlg *dlg) {
            // A change to the domain itself, so that the apply has two rows to send and their
            // order can be seen.
            type(dlg->m_edDesc, QStringLiteral("Branch office, mapped"));
            for (const char *s : {"map=1", "host=ldap.example.org:3268", "user=admin", "leave=user", "pass=s3cret"})
                act(dlg, QLatin1String(s));
            dlg->m_btnOK->click();
        }));
        c.apply();
        QVERIFY(c.ctrl()->isEmpty());
        const QStringList changes = c.changes();
        QCOMPARE(changes.size(), 2);
        // The domain row goes first and the new mapping after it. The mapping is an insert, since
        // the server had none.
        QVERIFY2(changes.at(0).startsWith(QLatin1String("update Domain ")), qPrintable(changes.at(0)));
        const QString &insert = changes.at(1);
        QVERIFY2(insert.startsWith(QLatin1String("insert Ldap ")), qPrintable(insert));
        for (const char *part : {"Domain='example.org'", "ServerName={\"ldap.example.org\"}", "ServerPort='3268'",
                                 "BindDN='admin@example.org'", "MapFile='ads.map'", "UserBaseDN='dc=example,dc=org'"})
            QVERIFY2(insert.contains(QLatin1String(part)), qPrintable(insert));
        QVERIFY(c.sim->engine().verifyPassword(QStringLiteral("Ldap"), {{QStringLiteral("Domain"), org}},
                                               QStringLiteral("BindPassword"), QStringLiteral("s3cret")));
        // After the apply the mapping counts as stored: a later change has to be an update, and
        // switching it off a deletion.
        QVERIFY(!DirectoryConsole::state(wnd, org)->newMapping);
    }

    void unmapStoredDomain()
    {
        wnd = c.open();
        QVERIFY(wnd);
        QVERIFY(c.edit(wnd, corp, [](DomainDlg *dlg) {
            dlg->m_chkMap->setChecked(false);
            dlg->m_btnOK->click();
        }));
        // Still just the marker in the window; the server's row exists until the apply.
        QCOMPARE(DirectoryConsole::mapping(wnd, corp)->text("Domain"), DomainWnd::deletedMapping);
        c.apply();
        QVERIFY(c.ctrl()->isEmpty());
        const QStringList changes = c.changes().filter(QRegularExpression(QStringLiteral("\\bLdap\\b")));
        // One deletion and no update before it: the marker itself must not reach the server as a
        // domain name.
        QVERIFY2(changes.size() == 1, qPrintable(changes.join(QLatin1String(" | "))));
        QVERIFY2(changes.first().startsWith(QLatin1String("delete from Ldap"))
                     || changes.first().startsWith(QLatin1String("delete Ldap")),
                 qPrintable(changes.first()));
        QCOMPARE(c.sim->rows(QStringLiteral("Ldap")).rows.size(), 0);
        // The row remains in the window, now in the same state as that of a domain never mapped,
        // so mapping it again leads to an insert.
        QCOMPARE(DirectoryConsole::mapping(wnd, corp)->text("Domain"), DomainWnd::ignoredMapping);
        QVERIFY(DirectoryConsole::state(wnd, corp)->newMapping);
        // The lambda doesn't press OK, so the dialog is cancelled and edit() returns false. That
        // is the expected result here, not a failure.
        QVERIFY(!c.edit(wnd, corp, [](DomainDlg *dlg) {
            QVERIFY(!dlg->m_chkMap->isChecked());
            QVERIFY(dlg->m_chkMap->isEnabled());
            QVERIFY(!dlg->m_btnTestConnection->isEnabled());
        }));
    }

    // ---- Connection test ----

    // Five arguments while the password is untouched, six once typed, each
    // quoted and escaped.
    void testStatements()
    {
        auto dlg = open(corp);
        QVERIFY(dlg);
        // Left without the closing bracket, so that the five-argument form and the one with a
        // password can both be built from it.
        const QString primary = QStringLiteral("select LdapTestVpbExtensions(\"corp.example.net\", "
                                               "\"dc1.corp.example.net:389\", \"mailadmin@corp.example.net\", "
                                               "\"dc=corp,dc=example,dc=net\", \"ads.map\"");
        QString secondary = primary;
        secondary.replace(QLatin1String("dc1."), QLatin1String("dc2."));
        // The password field is untouched, so no password is sent and the server uses the one it
        // stores. The port is added although the field doesn't show it.
        QCOMPARE(pressTest(dlg.get()), QStringList({primary + u')', secondary + u')'}));
        QCOMPARE(c.boxTexts(), QStringList{successText()});

        // Holds a double quote, a backslash and an apostrophe, the characters that could end or
        // change the quoted argument.
        type(dlg->m_edLDAPPass, QStringLiteral("se\"cr\\et'"));
        const QStringList sent = pressTest(dlg.get());
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.first(), primary + QStringLiteral(", \"se\\\"cr\\\\et\\'\")"));
        const QString box = lastBox();
        QVERIFY2(box.startsWith(QLatin1String("Directory server:<br>")), qPrintable(box));
        QVERIFY2(box.contains(QLatin1String("<br><br>Secondary directory server:<br>")), qPrintable(box));
        // Both servers refuse the wrong password, so each of the two parts of the box reports it.
        QCOMPARE(box.count(QLatin1String("Cannot bind to LDAP server (invalid credentials).")), 2);
        QVERIFY(!box.contains(QLatin1String("se\"cr")));
        // Testing is no edit: nothing waits to be applied and nothing was changed on the server.
        QVERIFY(c.ctrl()->isEmpty());
        QCOMPARE(c.changes(), QStringList());
    }

    // The hosts a test addresses; `steps` as act().
    void testHosts_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("hosts");
        QTest::newRow("secure default") << QStringList() << QStringList{"host=dc1", "secure=1"}
                                        << QStringList{"ldaps://dc1:636", "ldaps://dc2.corp.example.net:636"};
        // One port is stored for the whole mapping, so a port typed for the primary applies to a
        // secondary that has none of its own.
        QTest::newRow("explicit port to secondary") << QStringList()
                                                    << QStringList{"host=dc1:3268", "secondary=dc2"}
                                                    << QStringList{"dc1:3268", "dc2:3268"};
        QTest::newRow("secondary's own port") << QStringList() << QStringList{"host=dc1:3268", "secondary=dc2:3269"}
                                              << QStringList{"dc1:3268", "dc2:3269"};
        // The sample's secondary is untouched and takes both the scheme and the port from the
        // primary's settings.
        QTest::newRow("secure explicit port") << QStringList() << QStringList{"host=dc1:3269", "secure=1"}
                                              << QStringList{"ldaps://dc1:3269",
                                                             "ldaps://dc2.corp.example.net:3269"};
        QTest::newRow("no secondary") << QStringList() << QStringList{"secondary="}
                                      << QStringList{"dc1.corp.example.net:389"};
        // The typed host drops the port that was shown, while the row still has 3268. As in
        // appendPort(), both hosts then go out without a port.
        QTest::newRow("stored other port") << QStringList{"ServerPort=3268"} << QStringList{"host=dc1"}
                                           << QStringList{"dc1", "dc2.corp.example.net"};
        QTest::newRow("stored port 0") << QStringList{"ServerPort=0"} << QStringList()
                                       << QStringList{"dc1.corp.example.net:389", "dc2.corp.example.net:389"};
        QTest::newRow("typed port 0") << QStringList() << QStringList{"host=dc1:0"}
                                      << QStringList{"dc1:389", "dc2.corp.example.net:389"};
        // The port shown on filling counts as an explicit one and so reaches the secondary too.
        QTest::newRow("stored 636 plain") << QStringList{"ServerPort=636"} << QStringList()
                                          << QStringList{"dc1.corp.example.net:636", "dc2.corp.example.net:636"};
    }

    void testHosts()
    {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, hosts);
        auto dlg = open(corp, stored, steps);
        QVERIFY(dlg);
        QStringList sentHosts;
        // value() yields an empty text if the statement had no second argument, so the comparison
        // fails without a crash.
        for (const QString &s : pressTest(dlg.get()))
            sentHosts << testArguments(s).value(1);
        QCOMPARE(sentHosts, hosts);
        // Many of these hosts don't exist, so the box mostly reports failures. A success text has
        // no headings and is left out; otherwise the part for the secondary appears exactly when a
        // second host was tested.
        if (lastBox() != successText())
            QCOMPARE(lastBox().contains(QLatin1String("Secondary directory server:")), hosts.size() > 1);
    }

    // Every answer of the fake directories, as the box shows it.
    void testAnswers_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("warning");
        QTest::addColumn<QString>("box");
        // With the secondary emptied the box has one part, and the expected text needs no second
        // answer.
        const QString noSecondary = QStringLiteral("secondary=");
        QTest::newRow("found, stored password")
            << QStringList() << QStringList{noSecondary} << false << successText();
        QTest::newRow("found, typed password")
            << QStringList() << QStringList{"pass=sample-bind"} << false << successText();
        // The box goes beyond the server's own message and adds that the connection won't work.
        QTest::newRow("extensions missing")
            << QStringList{"MapFile=apple.map", "UserBaseDN=cn=users,dc=od,dc=example,dc=org",
                           "ServerName=od.example.org", "BindDN=uid=diradmin,cn=users,dc=od,dc=example,dc=org"}
            << QStringList{"pass=sample-diradmin"} << true
            << "Directory server:<br><nobr>The schema extensions haven't been found on LDAP server:<br>the "
               "connection won't be functional.</nobr>";
        QTest::newRow("unknown host")
            << QStringList() << QStringList{"host=nowhere.example.net", noSecondary} << true
            << "Directory server:<br><nobr>Can't connect to LDAP server</nobr>";
        QTest::newRow("closed port")
            << QStringList() << QStringList{"host=dc1.corp.example.net:3268", noSecondary} << true
            << "Directory server:<br><nobr>Can't connect to LDAP server</nobr>";
        // Uses the directory that the test adds below, which has no secure port.
        QTest::newRow("no LDAPS")
            << QStringList() << QStringList{"host=plain.corp.example.net", noSecondary, "secure=1", "pass=plain-pw"}
            << true << "Directory server:<br><nobr>Cannot contact the LDAP server. Check the hostname.</nobr>";
        // Only the Other kind sends the base as it stands, so it takes a custom map file to get a
        // text like "people" past the dialog.
        QTest::newRow("invalid base")
            << QStringList{"MapFile=custom.map", "UserBaseDN=people"} << QStringList{noSecondary} << true
            << "Directory server:<br><nobr>Cannot bind to LDAP server (invalid DN syntax).</nobr>";
        QTest::newRow("wrong password")
            << QStringList() << QStringList{noSecondary, "pass=wrong"} << true
            << "Directory server:<br><nobr>Cannot bind to LDAP server (invalid credentials).<br>Check the "
               "Active Directory domain name, username and password.</nobr>";
        // One failing server is enough for the warning and the headings; the good one then gets a
        // line of its own.
        QTest::newRow("secondary fails")
            << QStringList() << QStringList{"secondary=nowhere.example.net"} << true
            << "Directory server:<br>Connection has been successfully tested.<br><br>Secondary directory "
               "server:<br><nobr>Can't connect to LDAP server</nobr>";
    }

    void testAnswers()
    {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, steps);
        QFETCH(bool, warning);
        QFETCH(QString, box);
        // Added for each row, since the directories are put back between tests. The secure port of
        // 0 leaves it without LDAPS.
        c.addDirectory({.host = QStringLiteral("plain.corp.example.net"),
                        .securePort = 0,
                        .kind = QStringLiteral("ads"),
                        .base = corpBase,
                        .users = {{corpUser, QStringLiteral("plain-pw")}}});
        auto dlg = open(corp, stored, steps);
        QVERIFY(dlg);
        QVERIFY(!pressTest(dlg.get()).isEmpty());
        QCOMPARE(c.boxes(), 1);
        // Compared from the start of the text, so a further part behind the expected one is
        // allowed.
        QVERIFY2(lastBox().startsWith(box), qPrintable(lastBox()));
        const QList<UtDialogRequest> &requests = c.seam->requests;
        // The seam lists all dialog requests in order. With exactly one box shown, the first
        // message is the one of the test.
        const auto shown = std::find_if(requests.cbegin(), requests.cend(), [](const UtDialogRequest &r) {
            return r.kind == UtDialogRequest::Message;
        });
        // Has to hold before the iterator is read in the next line.
        QVERIFY(shown != requests.cend());
        QCOMPARE(shown->icon, warning ? QMessageBox::Warning : QMessageBox::Information);
    }

    // A mapping never stored is tested with the password field as it
    // stands; one the server no longer keeps cannot use the stored password.
    void unstoredMappings()
    {
        auto dlg = open(org);
        QVERIFY(dlg);
        for (const char *s : {"map=1", "host=dc1.corp.example.net", "user=mailadmin@corp.example.net"})
            act(dlg.get(), QLatin1String(s));
        QStringList sent = pressTest(dlg.get());
        // The row had no servers, so there is no secondary and just one test.
        QCOMPARE(sent.size(), 1);
        // Six arguments although no password was typed: the server has no mapping to take one
        // from, so the empty field is sent as it stands and the bind fails.
        QCOMPARE(testArguments(sent.first()).size(), 6);
        QCOMPARE(testArguments(sent.first()).value(5), QString());
        QVERIFY2(lastBox().startsWith(QLatin1String("Directory server:<br><nobr>Cannot bind")), qPrintable(lastBox()));
        // Bound with the typed password; the base is example.org's own.
        type(dlg->m_edLDAPPass, QStringLiteral("sample-bind"));
        // The bind now succeeds, but dc=example,dc=org lies outside the corp directory, so the
        // answer moves on to the missing extensions.
        pressTest(dlg.get());
        QVERIFY2(lastBox().startsWith(QLatin1String("Directory server:<br><nobr>The schema extensions haven't")),
                 qPrintable(lastBox()));
        dlg.reset();

        // Only the server loses its mapping. The window still holds the corp row and takes it for
        // a stored one.
        QVERIFY(c.sim->engine().clearTable(QStringLiteral("Ldap")));
        auto gone = c.openDialog(wnd, corp);
        QVERIFY(gone);
        sent = pressTest(gone.get());
        QCOMPARE(sent.size(), 2);
        // The dialog therefore still relies on the stored password and sends five arguments, which
        // the server can't serve.
        QCOMPARE(testArguments(sent.first()).size(), 5);
        QCOMPARE(lastBox(), QStringLiteral("Directory server:<br><nobr>Domain is not mapped to any LDAP "
                                           "server.</nobr><br><br>Secondary directory server:<br><nobr>Domain is "
                                           "not mapped to any LDAP server.</nobr>"));
    }

    // A password typed in an earlier opening and not applied is the one
    // tested; so is one the mapping switch brought back.
    void pendingAndRestoredPasswords()
    {
        wnd = c.open();
        QVERIFY(wnd);
        QVERIFY(runAndAccept(corp, {QStringLiteral("pass=pending-1")}));
        auto dlg = c.openDialog(wnd, corp);
        QVERIFY(dlg);
        // The pending password isn't shown; the field has the same dummy text as for a stored one.
        QCOMPARE(dlg->m_edLDAPPass->text(), VpbPasswordForm::dummyPassword);
        QStringList sent = pressTest(dlg.get());
        QVERIFY(!sent.isEmpty());
        // The field is untouched, so the sixth argument comes from the row. Without it the server
        // would test the old password and not the one about to be saved.
        QCOMPARE(testArguments(sent.first()).value(5), QStringLiteral("pending-1"));
        dlg.reset();

        auto again = c.openDialog(wnd, corp);
        QVERIFY(again);
        for (const char *s : {"pass=restored-2", "map=0", "map=1", "expect:pass=restored-2"})
            act(again.get(), QLatin1String(s));
        // Takes away the sign that the text was typed, so the password can be sent only because
        // the dialog knows that the field was restored.
        again->m_edLDAPPass->setModified(false);
        sent = pressTest(again.get());
        QVERIFY(!sent.isEmpty());
        // The later password wins over "pending-1", which is still in the row.
        QCOMPARE(testArguments(sent.first()).value(5), QStringLiteral("restored-2"));
    }

    // The test sends what OK would save: the stored base while the name is
    // not edited, the user name as it stands.
    void testSendsWhatOkSaves_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("mapFile");
        // The base can't be expressed as a dotted name, so the test has to send the stored text
        // and not one rebuilt from the name field.
        QTest::newRow("base of another form")
            << QStringList{"UserBaseDN=OU=Staff,DC=Corp,DC=Example,DC=Com"} << QStringList() << corpUser
            << "OU=Staff,DC=Corp,DC=Example,DC=Com" << "ads.map";
        // The test sends the bare suffix, while the row keeps cn=users in front of it.
        QTest::newRow("apple suffix")
            << QStringList{"MapFile=apple.map", "UserBaseDN=cn=users,dc=od,dc=example,dc=com",
                           "BindDN=uid=a,cn=users,dc=od,dc=example,dc=com"}
            << QStringList() << "uid=a,cn=users,dc=od,dc=example,dc=com" << "dc=od,dc=example,dc=com" << "apple.map";
        QTest::newRow("typed name") << QStringList() << QStringList{"box", "name=ad.corp.local", "leave=name"}
                                    << "mailadmin@ad.corp.local" << "dc=ad,dc=corp,dc=local" << "ads.map";
        // Only the base is cleaned: the bind name takes the name as typed.
        QTest::newRow("trimmed name") << QStringList() << QStringList{"box", "name= .ad.corp.local. ", "leave=name"}
                                      << "mailadmin@ .ad.corp.local. " << "dc=ad,dc=corp,dc=local" << "ads.map";
        QTest::newRow("distinguished user name")
            << QStringList() << QStringList{"user=cn=Administrator,cn=Users,dc=corp,dc=example,dc=net"}
            << "cn=Administrator,cn=Users,dc=corp,dc=example,dc=net" << corpBase << "ads.map";
        // The row keeps custom.map, but the test names ads.map as its map file.
        QTest::newRow("other kind")
            << QStringList{"MapFile=custom.map", "UserBaseDN=ou=people,o=corp", "BindDN=binder"} << QStringList()
            << "binder" << "ou=people,o=corp" << "ads.map";
    }

    void testSendsWhatOkSaves()
    {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, steps);
        QFETCH(QString, user);
        QFETCH(QString, base);
        QFETCH(QString, mapFile);
        auto dlg = open(corp, stored, steps);
        QVERIFY(dlg);
        const QStringList sent = pressTest(dlg.get());
        QVERIFY(!sent.isEmpty());
        const QStringList args = testArguments(sent.first());
        QCOMPARE(args.value(2), user);
        QCOMPARE(args.value(3), base);
        QCOMPARE(args.value(4), mapFile);
        // OK after the test, without an edit between them, so that the row can be compared with
        // the arguments just sent.
        dlg->m_btnOK->click();
        DBRow *row = DirectoryConsole::mapping(wnd, corp);
        QCOMPARE(row->text("BindDN"), user);
        // endsWith() covers both forms: for Apple the saved base is the tested suffix with
        // cn=users in front, for the others the two are equal.
        QVERIFY2(row->text("UserBaseDN").endsWith(base), qPrintable(row->text("UserBaseDN")));
    }

    // ---- Failures ----

    // A refused test shows the data layer's error once, and no result.
    void refusedTest()
    {
        // The pattern fits each connection test, so the first one already fails as a statement and
        // not as an answer.
        c.sim->failOn(QStringLiteral("LdapTestVpbExtensions"), 302);
        auto dlg = open(corp);
        QVERIFY(dlg);
        type(dlg->m_edLDAPPass, QStringLiteral("refused-pw"));
        // A secondary is set, but after the refused statement for the primary it isn't asked.
        QCOMPARE(pressTest(dlg.get()).size(), 1);
        QCOMPARE(c.boxes(), 1);
        const QString box = lastBox();
        // The one box is the error itself. Neither the headings nor the success text may appear,
        // as there is no result to report.
        QVERIFY2(!box.contains(QLatin1String("Directory server:")) && box != successText(), qPrintable(box));
        QVERIFY(!box.contains(QLatin1String("refused-pw")));
    }

    // A secondary that cannot be asked drops its part of the box.
    void refusedSecondary_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("box");
        // The primary's answer stands alone: a refused secondary doesn't turn a good primary into
        // a warning.
        QTest::newRow("primary fine") << "sample-bind" << successText();
        QTest::newRow("primary refused bind")
            << "wrong"
            << "Directory server:<br><nobr>Cannot bind to LDAP server (invalid credentials).<br>Check the "
               "Active Directory domain name, username and password.</nobr>";
    }

    void refusedSecondary()
    {
        QFETCH(QString, password);
        QFETCH(QString, box);
        // Fits only the statement for the second server, so the primary is answered normally.
        c.sim->failOn(QStringLiteral("LdapTestVpbExtensions.*dc2\\.corp"), 302);
        auto dlg = open(corp);
        QVERIFY(dlg);
        type(dlg->m_edLDAPPass, password);
        QCOMPARE(pressTest(dlg.get()).size(), 2);
        // First the error of the refused statement, then the result with the primary's answer
        // only, which is why the last box is compared.
        QCOMPARE(c.boxes(), 2);
        QCOMPARE(lastBox(), box);
    }

    // ---- Secrets ----

    // Typed, tested and applied: the bind password reaches no log, no box,
    // no file and no kept statement.
    void passwordNeverLeaks()
    {
        const QString secret = QStringLiteral("Qx7-Bind-Secret");
        // Messages come from the connection's worker thread too.
        QStringList debug;
        QMutex debugMutex;
        UtDebugObject::s_instance->setForward(true);
        // The direct connection runs the lambda in the thread that sends the message, so nothing
        // waits in an event queue when the log is read. It also makes the mutex necessary.
        const QMetaObject::Connection logged = connect(
            UtDebugObject::s_instance, &UtDebugObject::signalDebugMessage, this,
            [&](int, UtDebugObject::MessageType, const QString &text, const QDateTime &) {
                QMutexLocker lock(&debugMutex);
                debug << text;
            },
            Qt::DirectConnection);
        wnd = c.open();
        QVERIFY(wnd);
        QStringList lastStatements;
        QVERIFY(c.edit(wnd, corp, [&](DomainDlg *dlg) {
            type(dlg->m_edLDAPPass, secret);
            // The secret isn't the directory's password, so both tests fail to bind. That brings
            // the error paths and their boxes into the check.
            dlg->m_btnTestConnection->click();
            // Taken right after the test and again after the apply, because each later statement
            // replaces the last one.
            lastStatements << utDB()->lastStatement();
            dlg->m_btnOK->click();
        }));
        // The pending-statement log, then the apply.
        c.ctrl()->showSQL();
        c.apply();
        QVERIFY(c.ctrl()->isEmpty());
        lastStatements << utDB()->lastStatement();
        // The lambda refers to locals of this test, so it is cut off before they are read and
        // before they go out of scope.
        disconnect(logged);
        // Held to the end of the test, in case another thread is still adding a message.
        QMutexLocker lock(&debugMutex);

        // Shows that the password did reach the server. Without this the searches below could pass
        // just because it was never sent.
        QVERIFY(c.sim->engine().verifyPassword(QStringLiteral("Ldap"), {{QStringLiteral("Domain"), corp}},
                                               QStringLiteral("BindPassword"), secret));
        QCOMPARE(c.tests().size(), 2);
        const QString log = debug.join(u'\n');
        // The logs must hold the statements that carried the password; an empty log would pass the
        // search for the secret without proving anything.
        QVERIFY2(log.contains(QLatin1String("LdapTestVpbExtensions(")), "the tests were not logged");
        QVERIFY2(log.contains(QLatin1String("update Ldap")), "the update was not logged");
        // A number in braces marks the list printed by showSQL(), as opposed to the statement
        // logged when it was sent.
        QVERIFY2(log.contains(QRegularExpression(QStringLiteral("\\{\\d+\\} update Ldap"))),
                 "the pending update was not listed");
        QVERIFY2(!log.contains(secret), qPrintable(log));
        // The connection keeps its last statement. It must be there and must have the password
        // removed.
        for (const QString &s : lastStatements)
            QVERIFY2(!s.isEmpty() && !s.contains(secret), qPrintable(s));
        const QString serverLog = c.sim->serverLog().join(u'\n');
        QVERIFY2(serverLog.contains(QLatin1String("LdapTestVpbExtensions host dc1.corp.example.net result 49")),
                 qPrintable(serverLog));
        QVERIFY2(!serverLog.contains(secret), qPrintable(serverLog));
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-journal")}) {
            QFile file(c.sim->databasePath() + suffix);
            // The journals exist only at times, so a file that can't be opened is passed over.
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QByteArray bytes = file.readAll();
            QVERIFY2(!bytes.contains(secret.toUtf8()), qPrintable(file.fileName()));
        }
        // Without a box the loop after it would check nothing.
        QVERIFY(!c.boxTexts().isEmpty());
        for (const QString &box : c.boxTexts())
            QVERIFY2(!box.contains(secret), qPrintable(box));
    }
};

VARDO_TEST_MAIN(TestDomainDirectory)
} // namespace tst_domaindirectory
#include "tst_domaindirectory.moc"
