/*
 * Compares fixed texts of the administration classes with literals written out here, so that
 * changing one character of a constant fails the row named after it. The constants pass through
 * values() as data rows, and those with a %1 are also filled in with a domain and compared again.
 * Two further tests cover what a plain comparison misses: an empty text that must not be null, and
 * a text that is looked up anew on each call. The last one installs a translator for the whole
 * application and has to take it out again before it ends.
 */
#include "TestMain.h"

#include "AddressBookList.h"
#include "AvirPluginList.h"
#include "FaxDevices.h"
#include "FolderGetAcl.h"
#include "FolderList.h"
#include "Group.h"
#include "HeaderFilter.h"
#include "MListList.h"
#include "ServicePorts.h"
#include "Template.h"
#include "VpbConst.h"
#include "VpbPasswordForm.h"

#include <QTranslator>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_constants {

class TestConstants : public QObject
{
    Q_OBJECT

private slots:
    void values_data()
    {
        QTest::addColumn<QString>("constant");
        QTest::addColumn<QString>("expected");
// The row gets its name from the source text of the first argument, so a failure shows the
// qualified constant. The second argument has to be a string literal, as QStringLiteral accepts
// nothing else.
#define ROW(c, v) QTest::newRow(#c) << c << QStringLiteral(v)
        ROW(HeaderFilter::valHeaderFrom, "From");
        ROW(HeaderFilter::valHeaderTo, "To");
        ROW(HeaderFilter::valHeaderCc, "Cc");
        ROW(HeaderFilter::valHeaderSubject, "Subject");
        ROW(HeaderFilter::valHeaderSender, "Sender");
        ROW(HeaderFilter::valHeaderXEnvelopeTo, "X-Envelope-To");
        ROW(HeaderFilter::valHeaderReceived, "Received");
        ROW(AvirPluginList::valNameMcAfee, "avir_mcafee");
        ROW(Group::nameAuthorizationFaxSend, "vpb.fax.send");
        ROW(Group::nameAuthorizationOwnDomainOnly, "vpb.own.domain.only");
        ROW(Group::nameAuthorizationWebadmin, "vpb.webadmin");
        ROW(Template::nameAuthorizationSHA, "pwd.sha");
        ROW(FaxDevices::valDeviceNameWindows, "COM");
        ROW(FaxDevices::valDeviceNameLinux, "/dev/ttyS");
        ROW(FaxDevices::valDeviceNameMacos, "/dev/tty.modem");
        ROW(MListList::m_txtModerators, "moderators");
        ROW(MListList::m_txtMembers, "members");
        ROW(AddressBookList::defaultAddressBook, "#public/Contacts");
        ROW(AddressBookList::defaultAddressBookDomain, "#public@%1/Contacts");
        ROW(ServicePorts::valAllAddresses, "0.0.0.0");
        ROW(FolderGetAcl::valAddRightsRead, "+lr");
        ROW(FolderGetAcl::valRemRightsRead, "-lr");
        ROW(FolderGetAcl::valAddRightsAdmin, "lrswicda");
        // QString treats null and empty as equal, so this row would pass for a null constant too.
        // revokedRightsAreEmptyNotNull() makes that distinction.
        ROW(FolderGetAcl::valRemRightsAdmin, "");
        ROW(FolderGetAcl::valAnyoneUser, "anyone");
        ROW(FolderGetAcl::valRightsList, "l");
        ROW(FolderGetAcl::valRightsRead, "r");
        ROW(FolderGetAcl::publicFolder, "#public");
        ROW(FolderGetAcl::publicFolderDomain, "#public@%1");
        ROW(FolderList::publicFoldersWCard, "#public@%1/*");
#undef ROW
    }

    void values()
    {
        QFETCH(QString, constant);
        QFETCH(QString, expected);
        QCOMPARE(constant, expected);
    }

    void domainFilledIn_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        QTest::newRow("address book") << AddressBookList::defaultAddressBookDomain
                                      << "#public@Mail.Example-1.org/Contacts";
        QTest::newRow("public folder") << FolderGetAcl::publicFolderDomain << "#public@Mail.Example-1.org";
        QTest::newRow("folders below") << FolderList::publicFoldersWCard << "#public@Mail.Example-1.org/*";
    }

    void domainFilledIn()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(pattern.arg(QStringLiteral("Mail.Example-1.org")), expected);
    }

    // Revoking the public folders' administration sends an empty rights
    // text: a value, not a missing one.
    void revokedRightsAreEmptyNotNull()
    {
        QVERIFY(FolderGetAcl::valRemRightsAdmin.isEmpty());
        // A null string is empty as well, so this second check is the one that tells the two
        // apart.
        QVERIFY(!FolderGetAcl::valRemRightsAdmin.isNull());
    }

    // The placeholder of a field without stored password is translated on
    // every call and is not the text that stands for a stored password.
    void newPasswordPlaceholder()
    {
        // This runs before the test installs its translator, so the source text itself is
        // expected.
        QCOMPARE(VpbConst::dummyTextNewPassword(), QStringLiteral("[To define a new password, click here]"));
        QVERIFY(VpbConst::dummyTextNewPassword() != VpbPasswordForm::dummyPassword);

        class Entry : public QTranslator
        {
        public:
            // A null result tells Qt that this translator has no entry, and the lookup goes on to
            // the next translator or the source text. So only the one placeholder changes while
            // the translator is installed.
            QString translate(const char *, const char *source, const char *, int) const override
            {
                return qstrcmp(source, "[To define a new password, click here]") == 0
                           ? QStringLiteral("[Hier klicken, um ein neues Passwort festzulegen]")
                           : QString();
            }
            // A translator without loaded data counts as empty, and installTranslator() returns
            // false for an empty one. The override makes the check below succeed.
            bool isEmpty() const override { return false; }
        } german;
        QVERIFY(QCoreApplication::installTranslator(&german));
        QCOMPARE(VpbConst::dummyTextNewPassword(),
                 QStringLiteral("[Hier klicken, um ein neues Passwort festzulegen]"));
        // After the removal the English text must come back. A text kept from the first or second
        // call would fail one of the comparisons.
        QVERIFY(QCoreApplication::removeTranslator(&german));
        QCOMPARE(VpbConst::dummyTextNewPassword(), QStringLiteral("[To define a new password, click here]"));
    }
};

VARDO_TEST_MAIN(TestConstants)
} // namespace tst_constants
#include "tst_constants.moc"
