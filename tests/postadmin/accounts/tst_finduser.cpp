// The user and group picker against the stand-in server's sample
// population.

#include "TestMain.h"

#include "DBCOL.h"
#include "DBTable.h"
#include "FindUserDlg.h"
#include "FindUserItem.h"
#include "UtMailAddressValidator.h"
#include "VListView.h"
#include "accounts_server.h"
#include "tinydb_defs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_finduser {

namespace {

// Gives the first-column texts in sorted order, so the tests compare content and not list order.
// The sort goes by character code, which puts "[" before lower-case letters: "[Sales]" comes ahead
// of "admin", and expected lists must be written that way. Rows that are only hidden would still
// be counted, so a filtered-out row has to leave the top level.
QStringList shown(const FindUserDlg &dlg)
{
    QStringList names;
    for (int i = 0; i < dlg.m_lvUser->topLevelItemCount(); ++i)
        names << dlg.m_lvUser->topLevelItem(i)->text(0);
    names.sort();
    return names;
}

// Selects the first row whose text matches exactly, brackets of a group included. With only left
// at true the old selection goes first, even if the name is then not found; false adds to it.
// Callers check the return value, so that a missing row fails there and not in a later comparison.
bool select(FindUserDlg &dlg, const QString &name, bool only = true)
{
    if (only)
        dlg.m_lvUser->clearSelection();
    for (int i = 0; i < dlg.m_lvUser->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = dlg.m_lvUser->topLevelItem(i);
        if (item->text(0) == name) {
            item->setSelected(true);
            return true;
        }
    }
    return false;
}

// Column tables for the plain DBTable loads in keepsOtherQueuedRequests. They are passed without a
// count, so the last entry with its null name has to stay at the end.
const DBCOL ldapCols[] = {{TinyDBString, "Domain", 1}, {0, nullptr, 0}};
const DBCOL groupCols[] = {{TinyDBString, "Name", 1}, {TinyDBString, "Domain", 1}, {0, nullptr, 0}};

} // namespace

// All tests share one server, started once in initTestCase, so a test that changes its data or
// timing affects the ones after it. The usual course is to build a dialog, call initDialog, wait
// in loaded, then act on the widgets and read back the list or the target field.
class TestFindUser : public QObject
{
    Q_OBJECT

    AccountsServer server;

    // Rows arrive asynchronously after initDialog, so a test must pass this wait before it reads
    // or selects any. Both the list and OK have to be enabled; either one alone does not count as
    // loaded.
    static bool loaded(FindUserDlg &dlg)
    {
        return waitUntil([&] { return dlg.m_lvUser->isEnabled() && dlg.m_btnOK->isEnabled(); });
    }

    static void chooseDomain(FindUserDlg &dlg, const QString &domain)
    {
        dlg.m_cboDomain->setCurrentIndex(dlg.m_cboDomain->findText(domain));
        // QComboBox emits textActivated only for a user's choice, not for setCurrentIndex, so the
        // signal is sent by hand to make the dialog react.
        emit dlg.m_cboDomain->textActivated(domain);
    }

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(server.startWithSamples(&error), qPrintable(error));
        // Gives lena a text that occurs in neither her login nor an expected name. The row
        // "description is not searched" filters for "Night" in her domain and relies on this
        // update.
        QCOMPARE(server.exec(QStringLiteral(
                     "update User set Description='Night shift' where Name='lena'")),
                 0);
    }

    // An empty domain opens the dialog on example.com. The flags are bit sums: 1 lists users and 3
    // adds the groups, so 19 is those two plus 16.
    void listing_data()
    {
        QTest::addColumn<uint>("flags");
        QTest::addColumn<QString>("domain");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<QStringList>("hidden");
        QTest::addColumn<QStringList>("names");
        const QStringList headOffice = {"admin", "ann", "hkoch", "joanna", "john", "old.account"};
        QTest::newRow("users, primary domain") << 1u << "" << "" << false << QStringList() << headOffice;
        QTest::newRow("users only fixed") << 9u << "" << "" << false << QStringList() << headOffice;
        QTest::newRow("users and groups")
            << 3u << "" << "" << false << QStringList()
            << QStringList({"[Sales]", "[Support]", "admin", "ann", "hkoch", "joanna", "john",
                            "old.account"});
        QTest::newRow("alias dialog, branch office")
            << 7u << "example.org" << "" << false << QStringList()
            << QStringList({"[Office]", "info", "lena", "peter"});
        QTest::newRow("directory domain") << 15u << "corp.example.net" << "" << false
                                          << QStringList()
                                          << QStringList({"[Engineering]", "jsmith", "rlee"});
        QTest::newRow("members hidden in other case")
            << 19u << "example.com" << "" << false
            << QStringList({"ANN@Example.com", "sales@example.com", "Sales@EXAMPLE.com"})
            << QStringList({"[Support]", "admin", "hkoch", "joanna", "john", "old.account"});
        // The login "john" does not contain "smith", so this row passes only if the full name is
        // searched too.
        QTest::newRow("filter in full name") << 1u << "" << "smith" << false << QStringList()
                                             << QStringList({"john"});
        // hkoch has no "ann" in its login and drops out of the next row, where case counts. Its
        // match therefore lies in other text, in different case.
        QTest::newRow("filter ignores case") << 1u << "" << "ann" << false << QStringList()
                                             << QStringList({"ann", "hkoch", "joanna"});
        QTest::newRow("filter respects case") << 1u << "" << "ann" << true << QStringList()
                                              << QStringList({"ann", "joanna"});
        QTest::newRow("filter on groups") << 3u << "" << "sup" << false << QStringList()
                                          << QStringList({"[Support]"});
        QTest::newRow("description is not searched") << 1u << "example.org" << "Night" << false
                                                      << QStringList() << QStringList();
        // An unknown domain given at opening falls back to the primary domain's list. An unknown
        // domain typed later empties the list instead, as typedDomain shows.
        QTest::newRow("unknown opening domain") << 1u << "gone.example" << "" << false
                                                << QStringList() << headOffice;
    }

    void listing()
    {
        QFETCH(uint, flags);
        QFETCH(QString, domain);
        QFETCH(QString, filter);
        QFETCH(bool, caseSensitive);
        QFETCH(QStringList, hidden);
        QFETCH(QStringList, names);
        // An empty hidden list is passed as a null pointer, so the rows without hidden addresses
        // also cover that case. The list is declared before the dialog and so outlives it.
        FindUserDlg dlg(nullptr, flags, nullptr, domain, hidden.isEmpty() ? nullptr : &hidden);
        dlg.initDialog(true);
        QVERIFY(loaded(dlg));
        QCOMPARE(dlg.m_cboDomain->isEnabled(), !(flags & FindUserDlg::FixedDomain));
        // The primary domain comes first whichever domain the dialog opens on, while
        // mail.example.com must not be offered at all.
        QCOMPARE(dlg.m_cboDomain->itemText(0), QStringLiteral("example.com"));
        QVERIFY(dlg.m_cboDomain->findText(QStringLiteral("mail.example.com")) < 0);
        dlg.m_chkCaseSensitive->setChecked(caseSensitive);
        // The case option is set before the text, so the filter runs with the right setting. The
        // list is read straight afterwards, without a wait, so filtering has to be finished when
        // setText returns.
        dlg.m_edFilter->setText(filter);
        QCOMPARE(shown(dlg), names);
    }

    void captions_data()
    {
        QTest::addColumn<uint>("flags");
        QTest::addColumn<QString>("caption");
        QTest::newRow("users") << 1u << "Find User";
        QTest::newRow("groups") << 2u << "Find Group";
        QTest::newRow("both") << 3u << "Find User/Group";
        // With neither bit set the caption falls back to the one for users.
        QTest::newRow("neither") << 0u << "Find User";
    }

    void captions()
    {
        QFETCH(uint, flags);
        QFETCH(QString, caption);
        // The caption is checked without initDialog, so the constructor must already have set it.
        FindUserDlg dlg(nullptr, flags, nullptr, QString(), nullptr);
        QCOMPARE(dlg.windowTitle(), caption);
    }

    // Enter on a typed domain reaches the list through the combo's edit.
    void typedDomain_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("unknown") << "nowhere.example" << QStringList();
        // Typed domains are matched without regard to case: "EXAMPLE.ORG" lists the users of
        // example.org.
        QTest::newRow("other case") << "EXAMPLE.ORG" << QStringList({"info", "lena", "peter"});
    }

    void typedDomain()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, names);
        FindUserDlg dlg(nullptr, FindUserDlg::FindUsers, nullptr, QString(), nullptr);
        dlg.initDialog(true);
        QVERIFY(loaded(dlg));
        dlg.m_cboDomain->lineEdit()->setText(typed);
        // Setting the text does not count as pressing Enter, so the signal is emitted by hand. The
        // list is then compared at once and must be refilled from rows already loaded.
        emit dlg.m_cboDomain->lineEdit()->returnPressed();
        QCOMPARE(shown(dlg), names);
    }

    void result_data()
    {
        QTest::addColumn<uint>("flags");
        QTest::addColumn<QString>("domain");
        QTest::addColumn<QString>("listDomain");
        QTest::addColumn<QString>("pick");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("fullName");
        QTest::newRow("user") << 1u << "" << "" << "ann" << "ann@example.com" << "Ann Miller";
        QTest::newRow("user of another domain") << 1u << "" << "example.org" << "peter"
                                                << "peter@example.org" << "Peter Novak";
        // A group with several addresses yields just one of them.
        QTest::newRow("group with two addresses") << 3u << "" << "" << "[Sales]"
                                                  << "sales@example.com" << "";
        QTest::newRow("group without address") << 3u << "" << "" << "[Support]" << "" << "";
        // Flag value 7 adds 4 to the 3 used above, and the same group now returns its bracketed
        // name instead of an empty text. A group from a domain other than the opening one also
        // carries its domain inside the brackets, as the next row shows.
        QTest::newRow("group name in its domain") << 7u << "example.com" << "" << "[Support]"
                                                  << "[Support]" << "";
        QTest::newRow("group name of another domain")
            << 7u << "example.com" << "example.org" << "[Office]" << "[Office@example.org]" << "";
        // Even with 7, a directory group returns its address and not its bracketed name.
        QTest::newRow("directory group") << 7u << "corp.example.net" << "" << "[Engineering]"
                                         << "engineering@corp.example.net" << "";
    }

    void result()
    {
        QFETCH(uint, flags);
        QFETCH(QString, domain);
        QFETCH(QString, listDomain);
        QFETCH(QString, pick);
        QFETCH(QString, result);
        QFETCH(QString, fullName);
        // The field starts with "before" so that an empty result can be told from a field never
        // written. For [Support] with flags 3 the dialog has to overwrite it with nothing.
        QLineEdit target(QStringLiteral("before"));
        FindUserDlg dlg(nullptr, flags, &target, domain, nullptr);
        dlg.initDialog(true);
        QVERIFY(loaded(dlg));
        // Switching the domain needs no second wait, as the rows of the other domains are expected
        // to be there after the first load.
        if (!listDomain.isEmpty())
            chooseDomain(dlg, listDomain);
        QVERIFY(select(dlg, pick));
        dlg.accept();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(target.text(), result);
        QCOMPARE(dlg.fullName(), fullName);
    }

    void validatorRefusesResult()
    {
        QLineEdit target(QStringLiteral("before"));
        target.setValidator(new UtMailAddressValidator(&target, UtMailAddressValidator::LocalPartOnly));
        FindUserDlg dlg(nullptr, FindUserDlg::FindUsers, &target, QString(), nullptr);
        dlg.initDialog(true);
        QVERIFY(loaded(dlg));
        QVERIFY(select(dlg, QStringLiteral("john")));
        dlg.accept();
        QCOMPARE(target.text(), QString());
    }

    void cancelLeavesTheTarget()
    {
        QLineEdit target(QStringLiteral("before"));
        FindUserDlg dlg(nullptr, FindUserDlg::FindUsers, &target, QString(), nullptr);
        dlg.initDialog(true);
        QVERIFY(loaded(dlg));
        QVERIFY(select(dlg, QStringLiteral("ann")));
        dlg.reject();
        QCOMPARE(target.text(), QStringLiteral("before"));
        // The row was still selected at reject, so the address list must be filled by accept and
        // not by the selection.
        QVERIFY(dlg.addressList().isEmpty());
    }

    void okWithoutSelection()
    {
        SeamRecorder seam;
        // Answers every dialog request with OK, so the message box cannot block the test while it
        // waits for a user.
        seam.answer = [](const UtDialogRequest &) {
            UtDialogAnswer a;
            a.button = QMessageBox::Ok;
            return a;
        };
        FindUserDlg dlg(nullptr, FindUserDlg::FindUsers, nullptr, QString(), nullptr);
        // The dialog has to be shown first; otherwise the final isVisible check could not tell
        // that accept left it open.
        dlg.show();
        dlg.initDialog(true);
        QVERIFY(loaded(dlg));
        dlg.accept();
        QCOMPARE(seam.texts(), QStringList({"No user is selected."}));
        QVERIFY(dlg.isVisible());
    }

    // The mailing-list members: every selected row with a usable address,
    // in list order; the kept full name stays as it was.
    void multiSelect()
    {
        QLineEdit target(QStringLiteral("before"));
        FindUserDlg dlg(nullptr, 19, &target, QStringLiteral("example.com"), nullptr);
        dlg.initDialog(true);
        QVERIFY(loaded(dlg));
        QVERIFY(select(dlg, QStringLiteral("joanna")));
        // The full name follows the selection at once, before accept. Adding further rows below
        // must not replace it.
        QCOMPARE(dlg.fullName(), QStringLiteral("Joanna Berg"));
        QVERIFY(select(dlg, QStringLiteral("ann"), false));
        QVERIFY(select(dlg, QStringLiteral("[Support]"), false));
        QVERIFY(select(dlg, QStringLiteral("[Sales]"), false));
        QCOMPARE(dlg.fullName(), QStringLiteral("Joanna Berg"));
        dlg.accept();
        QStringList addresses = dlg.addressList();
        // Four rows are selected but three addresses come back, because [Support] has none.
        QCOMPARE(addresses.size(), 3);
        // List order is the shown order.
        QStringList inOrder;
        // The expected order is read from the list itself, so the test holds whatever order the
        // list is sorted in.
        for (int i = 0; i < dlg.m_lvUser->topLevelItemCount(); ++i) {
            const QString text = dlg.m_lvUser->topLevelItem(i)->text(0);
            if (text == "joanna" || text == "ann")
                inOrder << text + "@example.com";
            else if (text == "[Sales]")
                inOrder << "sales@example.com";
        }
        QCOMPARE(addresses, inOrder);
        // With several rows possible the result goes to addressList alone, and the target field is
        // not touched.
        QCOMPARE(target.text(), QStringLiteral("before"));
    }

    // Opening the picker keeps another receiver's queued load: it still
    // completes.
    void keepsOtherQueuedRequests()
    {
        // Slows the Ldap load, so that it is still running when the second load is asked for and
        // the picker opens.
        server.sim.delayOn(QStringLiteral("from Ldap"), 400, 1);
        DBTable slow(server.conn.get(), QStringLiteral("Ldap"), ldapCols);
        DBTable queued(server.conn.get(), QStringLiteral("Group"), groupCols);
        bool queuedReady = false;
        QObject::connect(&queued, &DBTable::signalSelectIsReady, &queued,
                         [&] { queuedReady = true; });
        slow.asynSelect();
        // The second request may go out only once the server has seen the first; otherwise it
        // might not have to queue behind it.
        QVERIFY(waitUntil([&] {
            return server.allStatements().filter(QStringLiteral("from Ldap")).size() > 0;
        }));
        queued.asynSelect();
        FindUserDlg dlg(nullptr, FindUserDlg::FindUsers, nullptr, QString(), nullptr);
        dlg.initDialog(true);
        QVERIFY(loaded(dlg));
        QVERIFY(waitUntil([&] { return queuedReady; }));
        QVERIFY(queued.isLoaded());
        // Checks that the load ended with its rows, and not just with the ready signal.
        QCOMPARE(int(queued.rows().size()), 4);
        // The server is shared, so the delay must not carry over into later tests.
        server.sim.clearFaults();
    }

    void itemShowsGroupsInBrackets()
    {
        FindUserDlg dlg(nullptr, 3, nullptr, QString(), nullptr);
        dlg.initDialog(true);
        QVERIFY(loaded(dlg));
        bool sawGroup = false;
        for (int i = 0; i < dlg.m_lvUser->topLevelItemCount(); ++i) {
            auto *item = dynamic_cast<FindUserItem *>(dlg.m_lvUser->topLevelItem(i));
            // The cast gives null for any other item type, so this check has to come before the
            // item is used.
            QVERIFY(item);
            QCOMPARE(item->text(0).startsWith(u'['), item->isGroup());
            QVERIFY(!item->icon(0).isNull());
            sawGroup |= item->isGroup();
        }
        // Without this the loop would also pass on an empty list or one with users alone.
        QVERIFY(sawGroup);
        QCOMPARE(FindUserDlg::groupName(QStringLiteral("x")), QStringLiteral("[x]"));
    }
};

// The macro stays inside the namespace, where the class is known by its short name. The moc file
// is included after it because the Q_OBJECT class is defined in a source file.
VARDO_TEST_MAIN(TestFindUser)
} // namespace tst_finduser
#include "tst_finduser.moc"
