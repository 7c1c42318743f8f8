/*
 * Checks the functions that turn numeric codes into texts for display, and a few conversions of
 * codes and names beside them. For each table of texts addTable() creates one row per code plus
 * two rows with codes beyond the end. The lookup is done while the rows are created, so tables()
 * only compares two finished strings. The functions return references to stored strings, and
 * keptTexts() checks the addresses behind them.
 */
#include "TestMain.h"

#include "AttachFilter.h"
#include "CertificateList.h"
#include "DnsBlacklists.h"
#include "FaxDevices.h"
#include "FaxGetCurrentCalls.h"
#include "HeaderFilter.h"
#include "MailingList.h"
#include "Pop3.h"
#include "Scheduler.h"
#include "Security.h"
#include "ServicePorts.h"
#include "ShowClusterStatus.h"
#include "ShowDelivery.h"
#include "StoreBackupSchedule.h"
#include "User.h"
#include "get_auth_types.h"

#include <climits>
#include <functional>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_displaytexts {

namespace {

using TextOf = std::function<const QString &(unsigned int)>;

// One row per value of the table, then the first value past its end and the
// largest value a server could send: both must give the empty text.
void addTable(const char *function, const TextOf &text, const QStringList &expected)
{
    // The position in the list is the code. Thus a text added in the middle of a table shifts all
    // codes after it, and the rows from there on fail.
    for (int v = 0; v < expected.size(); ++v)
        QTest::addRow("%s(%d)", function, v) << text(unsigned(v)) << expected.at(v);
    // The size of the list is the first code without a text. AttachFilter::textType has two texts,
    // so codes 0 and 1 give File name and MIME type, and code 2 has to give the empty text.
    QTest::addRow("%s(%d) past the end", function, int(expected.size()))
        << text(unsigned(expected.size())) << QString();
    // This value turns into -1 when converted to a signed int, so a check against the upper end
    // alone would let it through in a function that works with signed codes.
    QTest::addRow("%s(UINT_MAX)", function) << text(UINT_MAX) << QString();
}

} // namespace

// The texts are compared in English, so the tests have to run without a translation in effect.
class TestDisplayTexts : public QObject
{
    Q_OBJECT

private slots:
    void tables_data()
    {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");

        // The return type has to be spelled out. Otherwise the lambda would return a copy, and the
        // reference handed on by TextOf would point to a temporary that no longer exists.
        addTable("DnsBlacklists::textAction", [](unsigned v) -> const QString & {
            return DnsBlacklists::textAction(v, false);
        }, {"Block", "Decrease score by", "Increase score by"});
        // Code 0 belongs to this table but has an empty text, so an empty result alone does not
        // mean that a code is out of range.
        addTable("StoreBackupSchedule::textType", [](unsigned v) -> const QString & {
            return StoreBackupSchedule::textType(StoreBackupSchedule::Type(v));
        }, {"", "Full", "Differential"});
        // Weekdays start at 1, hence the shift. Index 6 asks for day 7, Sunday, and the row past
        // the end asks for day 8. The unsigned sum wraps for UINT_MAX, so that row asks for day 0,
        // which also has no text.
        addTable("StoreBackupSchedule::textDay(index + 1)", [](unsigned v) -> const QString & {
            return StoreBackupSchedule::textDay(StoreBackupSchedule::Date(v + 1));
        }, {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"});
        // This function takes just the code, so it can be passed as it is. A lambda is used only
        // where an argument has to be fixed or converted.
        addTable("HeaderFilter::textType", HeaderFilter::textType,
                 {"is empty", "is missing", "contains address", "contains domain", "contains substring",
                  "contains binary hex string"});
        addTable("HeaderFilter::textTypeShort", HeaderFilter::textTypeShort,
                 {"Empty", "Missing", "Address", "Domain", "Substring", "Binary"});
        // With the direction fixed to false, code 2 gives the decrease text. The rows with true
        // follow below.
        addTable("HeaderFilter::textAction", [](unsigned v) -> const QString & {
            return HeaderFilter::textAction(v, false);
        }, {"Reject", "Allow", "Decrease score by", "Increase score by"});
        addTable("AttachFilter::textType", AttachFilter::textType, {"File name", "MIME type"});
        addTable("AttachFilter::textAction", AttachFilter::textAction, {"Accept", "Block"});
        addTable("User::textRowSource", User::textRowSource, {"Internal", "LDAP"});
        addTable("Scheduler::textTimeType", Scheduler::textTimeType, {"Every", "At"});
        addTable("Pop3::textAuth", Pop3::textAuth, {"Plain", "APOP"});
        addTable("Pop3::textMode", Pop3::textMode, {"", "Special port", "STLS command"});
        addTable("CertificateList::textType", CertificateList::textType,
                 {"Active Certificate", "Certificate", "Request"});
        addTable("Security::textMode", Security::textMode,
                 {"No restrictions", "Require secure authentication", "Require encrypted connection"});
        addTable("FaxDevices::textType", FaxDevices::textType, {"", "ISDN", "Analog"});
        addTable("ShowDelivery::textStatus", ShowDelivery::textStatus,
                 {"Starting", "Backup", "Content filter", "Antivir check", "Local delivery", "SMTP delivery",
                  "Finishing"});
        addTable("FaxGetCurrentCalls::textDirection", FaxGetCurrentCalls::textDirection,
                 {"", "Incoming", "Outgoing"});
        addTable("MailingList::textMode", MailingList::textMode,
                 {"Allowed", "Moderator must approve", "Denied", "Only Moderators"});
        addTable("MailingList::textModeModeratorPost", MailingList::textModeModeratorPost,
                 {"Allowed", "Moderator must approve", "Use rules for members/non-members"});
        addTable("MailingList::textReplyTo", MailingList::textReplyTo,
                 {"Sender", "This list", "Other address", "Sender + this list"});
        addTable("ShowClusterStatus::textRole", ShowClusterStatus::textRole, {"None", "Client", "Controller"});
        addTable("ShowClusterStatus::textPriority", ShowClusterStatus::textPriority, {"High", "Medium", "Low"});

        // Weekday 0 and the values around the table given as weekdays.
        QTest::newRow("textDay(0)") << StoreBackupSchedule::textDay(StoreBackupSchedule::Date(0)) << QString();
        QTest::newRow("textDay(8)") << StoreBackupSchedule::textDay(StoreBackupSchedule::Date(8)) << QString();
        QTest::newRow("textDay(-1)") << StoreBackupSchedule::textDay(StoreBackupSchedule::Date(-1)) << QString();
        // Subtracting 1 from the smallest int does not fit into an int, so this row covers a day
        // that has to be rejected before it is turned into an index.
        QTest::newRow("textDay(INT_MIN)") << StoreBackupSchedule::textDay(StoreBackupSchedule::Date(INT_MIN))
                                          << QString();
        QTest::newRow("textType(-1)") << StoreBackupSchedule::textType(StoreBackupSchedule::Type(-1)) << QString();

        // The score direction reaches only the score entry of each table.
        QTest::newRow("DnsBlacklists 0 up") << DnsBlacklists::textAction(0, true) << "Block";
        // With the flag set, code 1 gives the text that code 2 has anyway. Code 0 and code 2
        // ignore the flag, and code 3 stays without text in spite of it.
        QTest::newRow("DnsBlacklists 1 up") << DnsBlacklists::textAction(1, true) << "Increase score by";
        QTest::newRow("DnsBlacklists 2 down") << DnsBlacklists::textAction(2, false) << "Increase score by";
        QTest::newRow("DnsBlacklists 3 up") << DnsBlacklists::textAction(3, true) << "";
        QTest::newRow("HeaderFilter 0 up") << HeaderFilter::textAction(0, true) << "Reject";
        QTest::newRow("HeaderFilter 1 up") << HeaderFilter::textAction(1, true) << "Allow";
        // In this table the score entry is code 2, one further than in DnsBlacklists, since Reject
        // and Allow come before it.
        QTest::newRow("HeaderFilter 2 up") << HeaderFilter::textAction(2, true) << "Increase score by";
        QTest::newRow("HeaderFilter 3 down") << HeaderFilter::textAction(3, false) << "Increase score by";
        QTest::newRow("HeaderFilter 4 up") << HeaderFilter::textAction(4, true) << "";

        // Single texts.
        QTest::newRow("textAllowDial") << Scheduler::textAllowDial() << "Dial";
        QTest::newRow("textNotAllowDial") << Scheduler::textNotAllowDial() << "Don't dial";
        QTest::newRow("textActionSendMail") << Scheduler::textActionSendMail() << "Send mail";
        QTest::newRow("textActionPop3") << Scheduler::textActionPop3() << "Download POP3";
        QTest::newRow("textActionEtrn") << Scheduler::textActionEtrn() << "ETRN Download";
        QTest::newRow("textAllAddresses") << ServicePorts::textAllAddresses() << "All addresses";
    }

    void tables()
    {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
    }

    void authNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        // The name serves as row title, input and expected text at once.
        for (const char *known : {"Internal user database", "Windows NT domain", "Linux PAM", "Kerberos 5",
                                  "Apple Open Directory", "Apple Password Server"})
            QTest::newRow(known) << known << known;
        // A name outside the known list is passed through as it is, so a method the program does
        // not know is still shown.
        QTest::newRow("unknown method") << "Token over carrier pigeon" << "Token over carrier pigeon";
        // A different case or a trailing blank must survive too: the result is neither corrected
        // to the known spelling nor trimmed.
        QTest::newRow("other letter case") << "linux pam" << "linux pam";
        QTest::newRow("trailing blank") << "Kerberos 5 " << "Kerberos 5 ";
        QTest::newRow("empty") << "" << "";
    }

    void authNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(get_auth_types::transAuth(name), expected);
    }

    void rowSource_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("expected");
        // Every source is reduced to 0 or 1: zero and negative numbers give 0, positive ones give
        // 1. The two extreme values make sure that this also holds at the ends of the int range.
        QTest::newRow("INT_MIN") << INT_MIN << 0;
        QTest::newRow("-3") << -3 << 0;
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("1") << 1 << 1;
        QTest::newRow("5") << 5 << 1;
        QTest::newRow("INT_MAX") << INT_MAX << 1;
    }

    void rowSource()
    {
        QFETCH(int, source);
        QFETCH(int, expected);
        QCOMPARE(User::getRowSource(source), expected);
    }

    // The index counts from Monday as 0 to Sunday as 6. Both ends are checked by name in each
    // direction, and the loop then confirms that the two conversions undo each other for all seven
    // days.
    void weekdayIndex()
    {
        QCOMPARE(StoreBackupSchedule::dayToIndex(StoreBackupSchedule::Sunday), 6);
        QCOMPARE(StoreBackupSchedule::dayToIndex(StoreBackupSchedule::Monday), 0);
        QCOMPARE(StoreBackupSchedule::indexToDay(0), StoreBackupSchedule::Monday);
        QCOMPARE(StoreBackupSchedule::indexToDay(6), StoreBackupSchedule::Sunday);
        for (unsigned i = 0; i < 7; ++i)
            QCOMPARE(StoreBackupSchedule::dayToIndex(StoreBackupSchedule::indexToDay(i)), int(i));
    }

    // The texts are kept: every call hands out the same object.
    void keptTexts()
    {
        // Addresses are compared instead of texts, as equal texts would also come from copies.
        // Callers may thus hold the reference without the string being built again on each call.
        QCOMPARE(&HeaderFilter::textType(2), &HeaderFilter::textType(2));
        QCOMPARE(&Scheduler::textAllowDial(), &Scheduler::textAllowDial());
        // The flag leads code 1 to the very string of code 2, so the increase text exists once in
        // this table.
        QCOMPARE(&DnsBlacklists::textAction(1, true), &DnsBlacklists::textAction(2, false));
        // Both codes lie past the end of their tables, which have three entries each. The empty
        // text returned for them is one object shared by the two classes, so it must not be
        // changed through either.
        QCOMPARE(&Pop3::textMode(7), &FaxDevices::textType(9));
    }
};

VARDO_TEST_MAIN(TestDisplayTexts)
} // namespace tst_displaytexts
#include "tst_displaytexts.moc"
