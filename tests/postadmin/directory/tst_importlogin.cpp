// The import login dialog on the stand-in server: the kinds a server
// offers, the remembered entries, the import calls and their answers, and
// what becomes of the bind password.

#include "TestMain.h"

#include "DBCtrl.h"
#include "DirectoryConsole.h"
#include "SimDirectory.h"
#include "SimDomains.h"
#include "UtDebugObject.h"
#include "UtKontainer.h"

#include <QCheckBox>
#include <QFile>
#include <QMutex>
#include <QPushButton>

namespace tst_importlogin {

namespace {

// Most tests open the console on this domain and also type it as the Active Directory domain, so
// the base DN expected in the calls is dc=corp,dc=example,dc=net, one dc= part for each label.
const QString corp = QStringLiteral("corp.example.net");
// Taken from the simulator's own function, so the expected filter cannot drift from a copy spelled
// out here.
const QString adsFilter = simDefaultLdapFilter();

} // namespace

// One server is started for the whole class; init() and cleanup() bring settings and server values
// back between tests. A test first prepares the server through s.sim and the remembered values
// through kont(), then opens a harness and builds the dialog, because the dialog picks these
// values up while it initialises. Results are read in two ways: importCall() gives the call as
// text without sending it, while a pressed OK is judged by the warning boxes, the statements sent
// and the state of the dialog.
class TestImportLogin : public QObject
{
    Q_OBJECT

    DirectoryConsole s;

    // The dialog built on the harness's Info table and loaded.
    std::unique_ptr<UserImportLoginDlg> dialog(directorytest::Harness *h)
    {
        // The dialog is given raw pointers to the harness and its Info table, so the harness must
        // outlive it. The tests declare h before d, and locals are destroyed in reverse order, so
        // the dialog goes first.
        auto d = std::make_unique<UserImportLoginDlg>(h, h->info.get());
        d->initDialog(true);
        // A dialog that does not finish loading comes back as null, and the caller must check for
        // that. QVERIFY cannot do it here, since on failure it returns without a value.
        if (!DirectoryConsole::loaded(d->m_btnOK))
            return nullptr;
        return d;
    }

    // The texts keep their combo order, so comparing them checks the positions too, and the stored
    // last kind depends on those.
    static QStringList kinds(const UserImportLoginDlg *d)
    {
        QStringList out;
        for (int i = 0; i < d->m_cboFrom->count(); ++i)
            out << d->m_cboFrom->itemText(i);
        return out;
    }

    // Matches "Import" anywhere in a statement and returns the whole statement, so a caller can
    // compare the full text or, with an empty list, show that no import was sent.
    QStringList importCalls() const
    {
        QStringList out;
        for (const QString &st : s.sent())
            if (st.contains(QLatin1String("Import")))
                out << st;
        return out;
    }

private slots:
    // When initTestCase() fails, Qt Test runs none of the test functions, so no test has to cope
    // with a server that did not start.
    void initTestCase() { QVERIFY(s.start()); }
    void cleanupTestCase() { s.sim.reset(); }
    void init()
    {
        // Pressing OK writes these three values and the next dialog reads them, so without the
        // removal one test would choose the kind and the names shown in the next. Qt Test calls
        // init() before each data row as well.
        s.init();
        for (const char *key : {"/Other/iud/lastsel", "/Other/iud/lastsrv", "/Other/iud/lastbdn"})
            kont()->removeReg(QLatin1String(key));
    }
    void cleanup()
    {
        // Takes back what setInfo() changed. An OsCode left at 65536 would remove the NT domain
        // from the kinds of later tests.
        s.cleanup();
        s.sim->resetInfo();
    }

    // ---- Kinds ----

    void kindsFollowTheServer_data()
    {
        QTest::addColumn<QString>("osCode");
        QTest::addColumn<QStringList>("offered");
        const QString nt = QStringLiteral("Windows NT Domain (Windows NT 4.0)");
        const QString ads = QStringLiteral("Active Directory (Windows 2000/2003)");
        const QString ed = QStringLiteral("Novell eDirectory");
        // 65535 and 65536 lie on the two sides of the boundary: up to the first the NT domain is
        // offered, from the second on it is missing and the other kinds move up one position.
        QTest::newRow("Windows 65535") << "65535" << QStringList{nt, ads, ed};
        QTest::newRow("other 65536") << "65536" << QStringList{ads, ed};
        // A server that gives no code is treated like one below the boundary and offers all three
        // kinds.
        QTest::newRow("empty") << "" << QStringList{nt, ads, ed};
    }
    void kindsFollowTheServer()
    {
        QFETCH(QString, osCode);
        QFETCH(QStringList, offered);
        QString error;
        // Has to come before s.open(), so that the Info table the dialog is built on already holds
        // the code.
        QVERIFY2(s.sim->setInfo(QStringLiteral("OsCode"), osCode, &error), qPrintable(error));
        auto h = s.open(corp);
        QVERIFY(h);
        auto d = dialog(h.get());
        QVERIFY(d);
        QCOMPARE(kinds(d.get()), offered);
        // The default filter arrived; the secure box is on.
        QCOMPARE(d->m_edLDAPFilter->text(), adsFilter);
        QVERIFY(d->m_chkSecure->isChecked());
    }

    void lastKindIsAPosition_data()
    {
        QTest::addColumn<QString>("osCode");
        QTest::addColumn<int>("lastsel");
        QTest::addColumn<QString>("current");
        // With two kinds the valid positions are 0 and 1. A stored 2 is past the end, and the
        // first kind becomes current instead of none.
        QTest::newRow("2 of two kinds") << "65536" << 2 << "Active Directory (Windows 2000/2003)";
        QTest::newRow("1 of two kinds") << "65536" << 1 << "Novell eDirectory";
        // The same stored 1 that means eDirectory with two kinds means Active Directory here,
        // because the NT domain takes position 0. The number is not translated when the list
        // changes.
        QTest::newRow("1 of three kinds") << "65535" << 1 << "Active Directory (Windows 2000/2003)";
    }
    void lastKindIsAPosition()
    {
        QFETCH(QString, osCode);
        QFETCH(int, lastsel);
        QFETCH(QString, current);
        QVERIFY(s.sim->setInfo(QStringLiteral("OsCode"), osCode));
        kont()->saveReg(QStringLiteral("/Other/iud/lastsel"), lastsel);
        auto h = s.open(corp);
        QVERIFY(h);
        auto d = dialog(h.get());
        QVERIFY(d);
        QCOMPARE(d->m_cboFrom->currentText(), current);
    }

    // The NT domain hides the server and account rows; eDirectory shows
    // its hint.
    void kindShowsItsRows()
    {
        // The code must be one that offers the NT domain; with the two-kind list there would be no
        // NT position to switch to.
        QVERIFY(s.sim->setInfo(QStringLiteral("OsCode"), QStringLiteral("65535")));
        auto h = s.open(corp);
        QVERIFY(h);
        auto d = dialog(h.get());
        QVERIFY(d);
        d->show();
        // A combo box emits activated() for a user's choice and not for a change made by code, so
        // the slot is called directly.
        d->slotFromActivated(d->ntPosition());
        // isHidden() asks whether the widget itself was hidden, whereas !isVisible() would also be
        // true for a hidden parent.
        QVERIFY(d->m_cboServer->isHidden() && d->m_edPass->isHidden() && d->m_btnAdvanced->isHidden());
        QCOMPARE(d->m_lblBaseDn->text(), QStringLiteral("Windows NT domain name:"));
        d->slotFromActivated(d->edPosition());
        QVERIFY(!d->m_cboServer->isHidden() && !d->m_fraInfo->isHidden());
        QCOMPARE(d->m_lblBaseDn->text(), QStringLiteral("NDS organization:"));
        // The filter row starts out hidden for eDirectory too, since it belongs to the advanced
        // mode and not to the kind.
        QVERIFY(d->m_edLDAPFilter->isHidden());
        d->slotAdvanced();
        QVERIFY(!d->m_edLDAPFilter->isHidden());
        QCOMPARE(d->m_btnAdvanced->text(), QStringLiteral("Advanced <<"));
        // Back from the NT domain the advanced mode is as chosen.
        d->slotFromActivated(d->ntPosition());
        // The NT domain hides the filter while the advanced mode stays on, so the mode has to be
        // kept apart from the row's visibility. Otherwise the switch to Active Directory below
        // could not bring the row back without another slotAdvanced().
        QVERIFY(d->m_edLDAPFilter->isHidden());
        d->slotFromActivated(d->adsPosition());
        QVERIFY(!d->m_edLDAPFilter->isHidden());
    }

    // ---- Remembered entries ----

    void rememberedList_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("edit");
        // Each entry ends with a semicolon, the last one too, and the edit field starts with the
        // first entry.
        QTest::newRow("three") << "a;b;c;" << QStringList{"a", "b", "c"} << "a";
        // The edit field takes the text before the first semicolon, which is empty here, while the
        // list skips the empty entry. List and edit field can therefore differ.
        QTest::newRow("leading ;") << ";x;" << QStringList{"x"} << "";
        // Text without a closing semicolon is no entry at all, so "abc" fills neither the list nor
        // the edit field.
        QTest::newRow("no ;") << "abc" << QStringList() << "";
    }
    void rememberedList()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, entries);
        QFETCH(QString, edit);
        kont()->saveReg(QStringLiteral("/Other/iud/lastsrv"), stored);
        auto h = s.open(corp);
        QVERIFY(h);
        auto d = dialog(h.get());
        QVERIFY(d);
        QStringList items;
        for (int i = 0; i < d->m_cboServer->count(); ++i)
            items << d->m_cboServer->itemText(i);
        QCOMPARE(items, entries);
        QCOMPARE(d->m_cboServer->currentText(), edit);
    }

    // The current entry first, then the first four others.
    void savedListKeepsCurrentPlusFour()
    {
        // One entry more than can be kept: the current one and four others make five, so one of
        // the six must fall out.
        kont()->saveReg(QStringLiteral("/Other/iud/lastsrv"), QStringLiteral("s1;s2;s3;s4;s5;s6;"));
        auto h = s.open(corp);
        QVERIFY(h);
        auto d = dialog(h.get());
        QVERIFY(d);
        // Index 2 is s3. It moves to the front, s1, s2, s4 and s5 follow in their old order, and
        // s6 is dropped.
        d->m_cboServer->setCurrentIndex(2);
        d->m_cboBaseDn->setEditText(corp);
        // Only a user name is needed to get past the field checks; the values are saved even if
        // this name cannot bind.
        d->m_edUser->setText(QStringLiteral("nobody"));
        d->m_btnOK->click();
        QCOMPARE(kont()->loadStringReg(QStringLiteral("/Other/iud/lastsrv")), QStringLiteral("s3;s1;s2;s4;s5;"));
        // init() removed the old list, so the typed domain is its single entry, closed by a
        // semicolon.
        QCOMPARE(kont()->loadStringReg(QStringLiteral("/Other/iud/lastbdn")), corp + u';');
        QCOMPARE(kont()->loadIntReg(QStringLiteral("/Other/iud/lastsel")), d->adsPosition());
    }

    // ---- Checks and calls ----

    void missingField_data()
    {
        // Each row leaves one field empty or blank and fills the others, so the expected warning
        // does not depend on the order of the checks. No row sets a password, and no expected
        // warning asks for one.
        QTest::addColumn<bool>("ads");
        QTest::addColumn<QString>("domain");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("warning");
        // A single blank counts as empty, here as well as in the server and user rows below.
        QTest::newRow("AD domain") << true << " " << "dc1" << "u" << "You must fill Active Directory domain name.";
        QTest::newRow("NDS organization") << false << "" << "dc1" << "u" << "You must fill NDS organization.";
        QTest::newRow("server") << true << "d" << " " << "u" << "You must fill server name.";
        QTest::newRow("user") << false << "o" << "nds" << "  " << "You must fill user name.";
    }
    void missingField()
    {
        QFETCH(bool, ads);
        QFETCH(QString, domain);
        QFETCH(QString, server);
        QFETCH(QString, user);
        QFETCH(QString, warning);
        auto h = s.open(corp);
        QVERIFY(h);
        auto d = dialog(h.get());
        QVERIFY(d);
        const int kind = ads ? d->adsPosition() : d->edPosition();
        d->m_cboFrom->setCurrentIndex(kind);
        // setCurrentIndex() alone does not count as a user's choice, so the slot is called as well
        // to bring the dialog into the state of that kind.
        d->slotFromActivated(kind);
        d->m_cboBaseDn->setEditText(domain);
        d->m_cboServer->setEditText(server);
        d->m_edUser->setText(user);
        d->m_btnOK->click();
        QCOMPARE(s.boxTexts(), QStringList{warning});
        QVERIFY(importCalls().isEmpty());
        // The key was removed in init(), so an empty value shows that the refused OK stopped
        // before the remembered entries were saved.
        QVERIFY(kont()->loadStringReg(QStringLiteral("/Other/iud/lastsrv")).isEmpty());
    }

    void argumentForms_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("domain");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("secure");
        QTest::addColumn<QString>("call");
        // The NT call takes the domain name alone, and an empty one is still passed as an empty
        // literal. Server, user and the secure box play no part.
        QTest::newRow("NT, empty domain") << "nt" << "" << "" << "" << true << "ImportNtUsers(\"\")";
        QTest::newRow("AD, user without @")
            << "ads" << "corp.example.net" << "dc1" << "admin" << true
            << "ImportAdsUsers(\"ldaps://dc1\",\"admin@corp.example.net\",\"pw\",\"dc=corp,dc=example,dc=net\",\"f\")";
        // A server that already has a scheme is passed on as typed, port included, and so is a
        // user name with an @. A domain of one label gives a base DN of one part.
        QTest::newRow("AD, user with @, not secure")
            << "ads" << "corp" << "ldap://dc1:389" << "a@b" << false
            << "ImportAdsUsers(\"ldap://dc1:389\",\"a@b\",\"pw\",\"dc=corp\",\"f\")";
        // A domain that already is a DN serves as the base unchanged, and the same typed text
        // follows the @ in the user name.
        QTest::newRow("AD, domain in DN form kept")
            << "ads" << "dc=corp,dc=net" << "dc1" << "admin" << true
            << "ImportAdsUsers(\"ldaps://dc1\",\"admin@dc=corp,dc=net\",\"pw\",\"dc=corp,dc=net\",\"f\")";
        // The plain user becomes cn=admin and is joined to the base, which is the plain
        // organization with o= in front.
        QTest::newRow("eDirectory, plain names")
            << "ed" << "x" << "nds" << "admin" << true
            << "ImportEdUsers(\"ldaps://nds\",\"cn=admin,o=x\",\"pw\",\"o=x\",\"f\")";
        // The blanks around the organization are trimmed and no second o= is added. The full DN is
        // left alone, so the call is the same as in the row above.
        QTest::newRow("eDirectory, full DN and o=")
            << "ed" << " o=x " << "nds" << "cn=admin,o=x" << true
            << "ImportEdUsers(\"ldaps://nds\",\"cn=admin,o=x\",\"pw\",\"o=x\",\"f\")";
        // Without the C++ escapes the domain reads a"b\c. In the call the quote and the backslash
        // each get a backslash in front, which keeps the quote from ending the literal early.
        QTest::newRow("quote and backslash escaped")
            << "nt" << "a\"b\\c" << "" << "" << true << "ImportNtUsers(\"a\\\"b\\\\c\")";
    }
    void argumentForms()
    {
        QFETCH(QString, kind);
        QFETCH(QString, domain);
        QFETCH(QString, server);
        QFETCH(QString, user);
        QFETCH(bool, secure);
        QFETCH(QString, call);
        // Offers all three kinds, since the rows use each of them and ntPosition() needs the NT
        // domain in the list.
        QVERIFY(s.sim->setInfo(QStringLiteral("OsCode"), QStringLiteral("65535")));
        auto h = s.open(corp);
        QVERIFY(h);
        auto d = dialog(h.get());
        QVERIFY(d);
        const int pos = kind == "nt" ? d->ntPosition() : kind == "ads" ? d->adsPosition() : d->edPosition();
        d->m_cboFrom->setCurrentIndex(pos);
        d->m_cboBaseDn->setEditText(domain);
        d->m_cboServer->setEditText(server);
        d->m_edUser->setText(user);
        d->m_edPass->setText(QStringLiteral("pw"));
        // Replaces the long default filter, so the expected calls stay short and show that the
        // edited text is what is passed.
        d->m_edLDAPFilter->setText(QStringLiteral("f"));
        d->m_chkSecure->setChecked(secure);
        // importCall() returns the bare function call; the statement that reaches the server has
        // "select " in front, as importAccepted() shows.
        QCOMPARE(d->importCall(), call);
    }

    void argumentHelpers()
    {
        // The helpers are static and work on plain strings, so their edge cases are checked
        // without a dialog or a server.
        QCOMPARE(UserImportLoginDlg::getUserAds("u", "d.e"), QStringLiteral("u@d.e"));
        QCOMPARE(UserImportLoginDlg::getUserAds("u@x", "d.e"), QStringLiteral("u@x"));
        // A blank organization adds nothing: the name stays as typed and does not gain an empty o=
        // part.
        QCOMPARE(UserImportLoginDlg::getUserEd("u", " "), QStringLiteral("u"));
        // The prefixes are recognised in any case and keep the case they were typed in, so CN= and
        // O= are not doubled.
        QCOMPARE(UserImportLoginDlg::getUserEd("CN=u", "O=x"), QStringLiteral("CN=u,O=x"));
        QCOMPARE(UserImportLoginDlg::getBaseDnEd(" o=x "), QStringLiteral("o=x"));
        QCOMPARE(UserImportLoginDlg::getBaseDnEd("x"), QStringLiteral("o=x"));
        // Blank input gives an empty string and not a bare "o=".
        QCOMPARE(UserImportLoginDlg::getBaseDnEd("  "), QString());
    }

    // ---- Answers ----

    // The sample directory answers its users; the dialog accepts.
    void importAccepted()
    {
        auto h = s.open(corp);
        QVERIFY(h);
        auto d = dialog(h.get());
        QVERIFY(d);
        // Shown first, because the check below that the dialog has closed would also hold for one
        // that was never visible.
        d->show();
        // No click follows: fill() also submits the form, and the answer has been handled by the
        // time it returns.
        DirectoryConsole::fill(d.get(), d->adsPosition(), corp, QStringLiteral("dc1.corp.example.net"),
                               QStringLiteral("mailadmin"), QStringLiteral("sample-bind"));
        QVERIFY(!d->isVisible());
        QCOMPARE(d->result(), int(QDialog::Accepted));
        QCOMPARE(d->m_authType, int(UserImportLoginDlg::AuthActiveDirectory));
        QVERIFY(d->m_importTable);
        QCOMPARE(d->m_importTable->rows().size(), size_t(3));
        // The whole list is compared, so this also shows that exactly one import call went out.
        // The typed user name had no @ and was completed with the domain.
        QCOMPARE(importCalls(),
                 QStringList{QStringLiteral("select ImportAdsUsers(\"ldaps://dc1.corp.example.net\","
                                            "\"mailadmin@corp.example.net\",\"sample-bind\","
                                            "\"dc=corp,dc=example,dc=net\",\"%1\")")
                                 .arg(adsFilter)});
    }

    void errorRowShownAsWarning_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("domain");
        QTest::addColumn<QString>("box");
        QTest::newRow("wrong server") << "nowhere.example.net" << "sample-bind" << corp
                                      << "<nobr>Cannot contact the LDAP server. Check the hostname.</nobr>";
        QTest::newRow("wrong credentials")
            << "dc1.corp.example.net" << "wrong" << corp
            << "<nobr>Cannot bind to LDAP server (invalid credentials).<br>Check the Active Directory domain name, "
               "username and password.</nobr>";
        // The host and the password are right and the domain is not the one this directory holds,
        // so the server is reached and it is the base that fails.
        QTest::newRow("bad base DN") << "dc1.corp.example.net" << "sample-bind" << "other.example.org"
                                     << "<nobr>Cannot bind to LDAP server (invalid DN syntax).</nobr>";
    }
    void errorRowShownAsWarning()
    {
        QFETCH(QString, server);
        QFETCH(QString, password);
        QFETCH(QString, domain);
        QFETCH(QString, box);
        auto h = s.open(corp);
        QVERIFY(h);
        auto d = dialog(h.get());
        QVERIFY(d);
        d->show();
        // The bind name carries its own domain, so that only the base
        // differs for the bad DN.
        DirectoryConsole::fill(d.get(), d->adsPosition(), domain, server, QStringLiteral("mailadmin@corp.example.net"),
                               password);
        QCOMPARE(s.boxTexts(), QStringList{box});
        // After an error the dialog stays open and usable with its entries in place, so that one
        // wrong field can be corrected without typing the rest again.
        QVERIFY(d->isVisible());
        QVERIFY(d->m_btnOK->isEnabled());
        QCOMPARE(d->m_cboServer->currentText(), server);
        QCOMPARE(d->m_edPass->text(), password);
        // The server name is remembered whatever the answer was, even for a host that could not be
        // reached.
        QCOMPARE(kont()->loadStringReg(QStringLiteral("/Other/iud/lastsrv")), server + u';');
    }

    // Report rows beside accounts are dropped; an empty answer is accepted.
    void reportRowsBesideAccountsDropped()
    {
        // An entry with a text but no login name plays the part of a report row; the server
        // returns it together with the three sample accounts.
        QVERIFY(addFakeDirectoryEntry(s.sim->engine(), {QStringLiteral("dc1.corp.example.net"), QString(),
                                                        QString(), QStringLiteral("Cannot contact the LDAP server."),
                                                        true}));
        auto h = s.open(corp);
        QVERIFY(h);
        auto d = dialog(h.get());
        QVERIFY(d);
        d->show();
        DirectoryConsole::fill(d.get(), d->adsPosition(), corp, QStringLiteral("dc1.corp.example.net"),
                               QStringLiteral("mailadmin"), QStringLiteral("sample-bind"));
        QVERIFY(!d->isVisible());
        // As long as the answer holds an account, the report is not shown as a warning either.
        QCOMPARE(s.boxes(), 0);
        QCOMPARE(d->m_importTable->rows().size(), size_t(3));
        for (const auto &row : d->m_importTable->rows())
            QVERIFY(!row->text("UserName").isEmpty());
    }

    // Two rows, both without a login name: the first one's text in a
    // warning, no accounts.
    void reportRowsAloneAreAnError()
    {
        // Removes the sample accounts, so that the answer consists of the two report rows added
        // next and nothing else.
        QVERIFY(s.sim->engine().clearTable(QStringLiteral("LdapTestDirectoryEntry")));
        // The order matters: the first text decides the warning. The other way round, the box
        // would tell the user to check the hostname.
        for (const char *text : {"Invalid DN syntax", "Cannot contact the LDAP server."})
            QVERIFY(addFakeDirectoryEntry(s.sim->engine(), {QStringLiteral("dc1.corp.example.net"), QString(),
                                                            QString(), QLatin1String(text), true}));
        auto h = s.open(corp);
        QVERIFY(h);
        auto d = dialog(h.get());
        QVERIFY(d);
        d->show();
        DirectoryConsole::fill(d.get(), d->adsPosition(), corp, QStringLiteral("dc1.corp.example.net"),
                               QStringLiteral("mailadmin"), QStringLiteral("sample-bind"));
        QVERIFY(d->isVisible());
        QCOMPARE(s.boxTexts(), QStringList{"<nobr>Cannot bind to LDAP server (invalid DN syntax).</nobr>"});
    }

    // ---- The bind password ----

    void bindPasswordNeverLeaks()
    {
        // Holds both kinds of quotes, a backslash and letters outside ASCII, the characters that
        // escaping and encoding have to carry through intact.
        const QString secret = QStringLiteral("Pa\"ss\\wo'rd-\u00e9t\u00e9");
        SimFakeDirectory dc;
        dc.host = QStringLiteral("dc9.corp.example.net");
        dc.kind = QStringLiteral("ads");
        dc.base = QStringLiteral("dc=corp,dc=example,dc=net");
        // The name is stored with its domain, because the dialog completes the typed "mailadmin"
        // to this form before it binds.
        dc.users = {{QStringLiteral("mailadmin@corp.example.net"), secret}};
        QVERIFY(addFakeDirectory(s.sim->engine(), dc));
        // The new directory needs an account of its own, so that the import has a user to return.
        QVERIFY(addFakeDirectoryEntry(s.sim->engine(),
                                      {dc.host, QStringLiteral("zoe"), QStringLiteral("Zoe Quinn"), QString(), true}));
        QStringList debug;
        QMutex debugMutex;
        UtDebugObject::s_instance->setForward(true);
        // A direct connection runs the handler in the thread that emits the message, so the list
        // is guarded by a mutex.
        const QMetaObject::Connection logged = connect(
            UtDebugObject::s_instance, &UtDebugObject::signalDebugMessage, this,
            [&](int, UtDebugObject::MessageType, const QString &text, const QDateTime &) {
                QMutexLocker lock(&debugMutex);
                debug << text;
            },
            Qt::DirectConnection);
        auto h = s.open(corp);
        QVERIFY(h);
        QStringList lastStatements;
        // Runs while slotImport() has the login dialog open. The last statement is read right
        // after the form was submitted, before the import goes on to others.
        s.login = [&](UserImportLoginDlg *d) {
            DirectoryConsole::fill(d, d->adsPosition(), corp, dc.host, QStringLiteral("mailadmin"), secret);
            lastStatements << utDB()->lastStatement();
        };
        // The picker is turned down at once; the test is about the login, and no user has to be
        // created.
        s.importPicker = [](directorytest::ImportPicker *p) { p->reject(); };
        h->slotImport();
        // Called while the handler is still connected, so whatever it logs is searched as well.
        s.ctrl()->showSQL();
        // The handler refers to local variables of this function, so it must not stay connected
        // after the function returns.
        disconnect(logged);
        QCOMPARE(s.logins, 1);
        // It bound: the directory's one user came back.
        QVERIFY2(s.boxTexts().isEmpty(), qPrintable(s.boxTexts().join(u'|')));
        QMutexLocker lock(&debugMutex);
        const QString log = debug.join(u'\n');
        // Not finding the password means something only if the import call was logged at all, so
        // that is checked first. The server log below is treated the same way.
        QVERIFY2(log.contains(QLatin1String("ImportAdsUsers(")), "the import was not logged");
        QVERIFY2(!log.contains(secret), qPrintable(log));
        // An empty statement counts as a failure too, since it would contain no password without
        // showing anything.
        for (const QString &st : lastStatements)
            QVERIFY2(!st.isEmpty() && !st.contains(secret), qPrintable(st));
        const QString serverLog = s.sim->serverLog().join(u'\n');
        QVERIFY2(serverLog.contains(QLatin1String("ImportAdsUsers server ldaps://dc9")), qPrintable(serverLog));
        QVERIFY2(!serverLog.contains(secret), qPrintable(serverLog));
        // The file need not exist yet; if it cannot be opened there is nothing to search.
        QFile settings(kont()->settingsFile());
        if (settings.open(QIODevice::ReadOnly))
            QVERIFY(!settings.readAll().contains(secret.toUtf8()));
        // SQLite may hold recent changes in the write-ahead log or the rollback journal beside the
        // database, so these are searched too where they exist.
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-journal")}) {
            QFile file(s.sim->databasePath() + suffix);
            if (file.open(QIODevice::ReadOnly))
                QVERIFY2(!file.readAll().contains(secret.toUtf8()), qPrintable(file.fileName()));
        }
        // The call itself carried it intact.
        bool sent = false;
        // In the call the two kinds of quotes and the backslash each carry a backslash in front,
        // and the accented letters are unchanged. This shows that the password was kept out of the
        // logs and still reached the server whole.
        for (const QString &st : s.sent())
            sent = sent || st.contains(QStringLiteral("\"Pa\\\"ss\\\\wo\\'rd-\u00e9t\u00e9\""));
        QVERIFY2(sent, qPrintable(s.sent().join(u'\n')));
    }
};

VARDO_TEST_MAIN(TestImportLogin)
} // namespace tst_importlogin
#include "tst_importlogin.moc"
