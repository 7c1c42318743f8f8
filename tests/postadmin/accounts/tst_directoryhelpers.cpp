// What goes to the server's directory functions and what is shown of their
// answers.

#include "TestMain.h"

#include "UserImportLoginDlg.h"

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_directoryhelpers {

// Every check is a pair of slots: the one ending in _data fills a table, and Qt Test runs the slot
// of the same name once per row. The tested functions are statics of UserImportLoginDlg, so no
// dialog is built and the rows need no server.
class TestDirectoryHelpers : public QObject
{
    Q_OBJECT

private slots:
    // Known texts are matched whole and exactly: "invalid dn syntax" in lower case and "Local
    // error " with a trailing blank both come back as they went in. A change to a looser match
    // breaks those rows.
    void transErrorMessage_data()
    {
        // QFETCH finds a column by this name and checks its type at run time, so a renamed or
        // retyped column has to change in the test slot too.
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("ads");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no connection") << "Can't connect to LDAP server" << false
                                       << "<nobr>Can't connect to LDAP server</nobr>";
        // The same error is given with both values of ads. True adds a hint that also names the
        // Active Directory domain; false asks for username and password alone.
        QTest::newRow("credentials, directory")
            << "Cannot bind to LDAP server (invalid credentials)." << true
            << "<nobr>Cannot bind to LDAP server (invalid credentials).<br>Check the Active "
               "Directory domain name, username and password.</nobr>";
        QTest::newRow("credentials, other")
            << "Cannot bind to LDAP server (invalid credentials)." << false
            << "<nobr>Cannot bind to LDAP server (invalid credentials).<br>Check the username and "
               "password.</nobr>";
        QTest::newRow("unwilling") << "Cannot bind to LDAP server (DSA unwilling to perform)."
                                   << false
                                   << "<nobr>Cannot bind to LDAP server (DSA unwilling to "
                                      "perform).<br>Check the password.</nobr>";
        QTest::newRow("no contact") << "Cannot contact the LDAP server." << false
                                    << "<nobr>Cannot contact the LDAP server. Check the "
                                       "hostname.</nobr>";
        QTest::newRow("operations")
            << "Cannot bind to LDAP server (operations error occurred)." << false
            << "<nobr>Cannot bind to LDAP server (operations error occurred).<br>Check the "
               "username and password.</nobr>";
        QTest::newRow("local error long") << "Cannot bind to LDAP server (local error occurred)."
                                          << false
                                          << "Cannot bind to LDAP server (local error occurred).";
        // The short text is replaced by the long one of the row before, and neither is wrapped in
        // nobr, unlike most of the other known texts.
        QTest::newRow("local error short") << "Local error" << true
                                           << "Cannot bind to LDAP server (local error occurred).";
        QTest::newRow("dn syntax") << "Invalid DN syntax" << false
                                   << "<nobr>Cannot bind to LDAP server (invalid DN "
                                      "syntax).</nobr>";
        // Differs from the "connected" result only in lacking the nobr tags, so the two expected
        // texts can't be shared.
        QTest::newRow("schema found") << "The schema extensions have been found on LDAP server."
                                      << false << "Connection has been successfully tested.";
        QTest::newRow("schema missing")
            << "The schema extensions haven't been found on LDAP server." << false
            << "<nobr>The schema extensions haven't been found on LDAP server:<br>the connection "
               "won't be functional.</nobr>";
        QTest::newRow("connected") << "Connection to LDAP server has been successful." << false
                                   << "<nobr>Connection has been successfully tested.</nobr>";
        QTest::newRow("not mapped") << "Domain is not mapped to any LDAP server." << false
                                    << "<nobr>Domain is not mapped to any LDAP server.</nobr>";
        // A bare non-zero number is taken as a server error code and put into a sentence. "0" and
        // "32 " with its blank don't count as one and are shown unchanged.
        QTest::newRow("server error number") << "32" << false
                                             << "<nobr>The user import failed - LDAP server error "
                                                "32</nobr>";
        QTest::newRow("zero shown unchanged") << "0" << false << "0";
        QTest::newRow("number with a blank") << "32 " << false << "32 ";
        QTest::newRow("other case") << "invalid dn syntax" << false << "invalid dn syntax";
        QTest::newRow("trailing blank") << "Local error " << false << "Local error ";
        // The result may carry tags of its own, so an unknown text has its angle brackets and
        // ampersand turned into entities; otherwise they would be read as formatting.
        QTest::newRow("markup escaped") << "<b>bad</b> & worse" << false
                                        << "&lt;b&gt;bad&lt;/b&gt; &amp; worse";
        QTest::newRow("empty") << "" << false << "";
    }

    void transErrorMessage()
    {
        QFETCH(QString, error);
        QFETCH(bool, ads);
        QFETCH(QString, shown);
        QCOMPARE(UserImportLoginDlg::transErrorMessage(error, ads), shown);
    }

    // Blanks and dots at both ends are cut, then each label left gets a dc= and commas join them:
    // " .a.b. " becomes "a.b" and then "dc=a,dc=b".
    void getBaseDnAds_data()
    {
        QTest::addColumn<QString>("domain");
        QTest::addColumn<QString>("dn");
        QTest::newRow("two labels") << "a.b" << "dc=a,dc=b";
        QTest::newRow("blanks and dots around") << " .a.b. " << "dc=a,dc=b";
        QTest::newRow("several dots around") << "..corp.example.." << "dc=corp,dc=example";
        // A leading dc= isn't doubled, and a finished base DN passes through unchanged. The test
        // for it is case-sensitive, so "DC=a" counts as an ordinary label and gives "dc=DC=a".
        QTest::newRow("already dc") << "dc=a.b" << "dc=a,dc=b";
        QTest::newRow("already a base dn") << "dc=corp,dc=example" << "dc=corp,dc=example";
        QTest::newRow("upper-case DC is not a start") << "DC=a" << "dc=DC=a";
        // When nothing remains after trimming, the result is empty and not a lone dc=.
        QTest::newRow("dots only") << "..." << "";
        QTest::newRow("blanks around dots") << "  ...  " << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("one label") << "corp" << "dc=corp";
    }

    void getBaseDnAds()
    {
        QFETCH(QString, domain);
        QFETCH(QString, dn);
        QCOMPARE(UserImportLoginDlg::getBaseDnAds(domain), dn);
    }

    void getServer_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("secure");
        QTest::addColumn<QString>("server");
        QTest::newRow("plain") << "dc1.corp" << false << "dc1.corp";
        QTest::newRow("plain keeps ldaps") << "ldaps://dc1" << false << "ldaps://dc1";
        QTest::newRow("secure host") << "dc1.corp" << true << "ldaps://dc1.corp";
        QTest::newRow("secure upper-case scheme") << "LDAP://Dc1.Corp:389" << true
                                                  << "ldaps://Dc1.Corp:389";
        QTest::newRow("secure ldaps kept") << "LDAPS://dc1" << true << "LDAPS://dc1";
        // An empty host still yields the bare scheme, so a non-empty result doesn't prove that a
        // host was given.
        QTest::newRow("secure empty") << "" << true << "ldaps://";
    }

    void getServer()
    {
        QFETCH(QString, host);
        QFETCH(bool, secure);
        QFETCH(QString, server);
        QCOMPARE(UserImportLoginDlg::getServer(host, secure), server);
    }
};

// Stands inside the namespace so that the class name is found unqualified. The moc file has to be
// included below because a class with Q_OBJECT is defined in this source file.
VARDO_TEST_MAIN(TestDirectoryHelpers)
} // namespace tst_directoryhelpers
#include "tst_directoryhelpers.moc"
