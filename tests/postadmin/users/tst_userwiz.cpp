// The new-user wizard opened by Add in the Users window on the stand-in
// server's sample population: the templates offered and applied, the
// login name and password checks, the SHA default, the publish option,
// and what Apply sends and the server then holds.

#include "TestMain.h"

#include "DBRow.h"
#include "DBTable.h"
#include "SimDirectory.h"
#include "UsersConsole.h"
#include "UtKontainer.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QWizard>

#include <functional>

namespace tst_userwiz {

namespace {

using WizAction = std::function<void(UserWiz *)>;
using Values = QMap<QString, QString>;

// Plain pointers to static members, which let the helpers below be called without the class name.
// Deducing the type with auto works as long as neither function has a second overload.
constexpr auto typeInto = &UsersConsole::typeInto;
constexpr auto chooseIndex = &UsersConsole::chooseIndex;

QStringList comboTexts(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

QStringList listTexts(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// The titles in ascending order of the page ids, which is how QWizard returns them.
QStringList pageTitles(const QWizard *wiz)
{
    QStringList out;
    for (int id : wiz->pageIds())
        out << wiz->page(id)->title();
    return out;
}

// The index of the first statement holding `text`, -1 without one.
qsizetype indexOf(const QStringList &statements, const QString &text)
{
    for (qsizetype i = 0; i < statements.size(); ++i)
        if (statements.at(i).contains(text))
            return i;
    return -1;
}

// Goes through the button, so the wizard's own checks run as for a user. Clicking a disabled
// button does nothing, and a refused Finish leaves the wizard open, which several tests rely on.
void finish(UserWiz *wiz)
{
    wiz->button(QWizard::FinishButton)->click();
}

// Chooses the template of that index and goes on to the General page.
void applyTemplate(UserWiz *wiz, int index)
{
    // The index is the place in the combo box: 0 is "No template", and in the first domain the
    // sample data gives 1 for Standard and 2 for Sales. A template added by a test follows at 3.
    // The page change can be refused, so callers that expect a refusal look at currentPage()
    // afterwards.
    chooseIndex(wiz->m_cboTemplates, index);
    wiz->next();
}

// "No template", a login name, Finish.
WizAction plainUser(const QString &name)
{
    // The name is captured by value because the action runs after this function has returned.
    return [name](UserWiz *wiz) {
        applyTemplate(wiz, 0);
        typeInto(wiz->m_edName, name);
        finish(wiz);
    };
}

} // namespace

} // namespace tst_userwiz
// This macro specialises a Qt template and has to stand at global scope, so the namespace is
// closed before it and opened again after it.
Q_DECLARE_METATYPE(tst_userwiz::WizAction)
namespace tst_userwiz {

// Drives the wizard from a callback. A test hands add() an action, the click on Add opens the
// wizard and runs that action on it, and when add() returns the wizard has been answered. Values
// read inside the action go into local variables that the test compares afterwards. Finish changes
// just the window's rows; the server is written to by s.apply(), and s.sent() and s.changes() then
// show what reached it.
class TestUserWiz : public QObject
{
    Q_OBJECT

    UsersConsole s;

    // Opens the section on `domain` and runs Add with the wizard answered
    // by `action`.
    UserWnd *add(const QString &domain, const WizAction &action)
    {
        // Returns null when the section does not open or the domain cannot be chosen, so tests
        // check the result before using the window.
        UserWnd *wnd = s.open();
        if (!wnd || !UsersConsole::choose(wnd, domain))
            return nullptr;
        return addAgain(wnd, action);
    }
    UserWnd *addAgain(UserWnd *wnd, const WizAction &action)
    {
        // Each call replaces the callback of the one before. The action is copied into it, so
        // temporaries can be passed. A failed QVERIFY in here returns from the lambda alone, not
        // from the test function: the action is then skipped and the test goes on after the click.
        s.userWizard = [action](UserWiz *wiz) {
            QVERIFY(wiz->isVisible());
            action(wiz);
        };
        wnd->m_btnAdd->click();
        return wnd;
    }
    // A row appended to the window's loaded templates (the stand-in keys
    // them by name).
    static DBRow *addTemplate(UserWnd *wnd, const Values &values)
    {
        // Changes the loaded table of this window and sends nothing to the server. It has to be
        // called after s.open() and before Add, since the wizard takes its list of templates when
        // it opens.
        DBRow *row = wnd->templateTable()->append();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            row->set(it.key(), it.value());
        return row;
    }

private slots:
    void initTestCase() { QVERIFY(s.start()); }
    // Drops the server after the last test. It cannot go earlier, because cleanup() still uses
    // s.sim after each one.
    void cleanupTestCase() { s.sim.reset(); }
    void init() { s.prepare(); }
    void cleanup()
    {
        s.cleanup();
        // Some tests switch PublicFoldersPerDomain on in Misc. Resetting the table keeps that
        // setting from reaching the next test.
        QVERIFY(s.sim->engine().resetTable(QStringLiteral("Misc")));
    }

    // ---- What reaches the server ----

    // A template, a login, a password, a full name, the public-folder right:
    // Apply inserts the user, grants the right, publishes the user into
    // the domain's own book and reads the statistics again.
    void addThroughTheWizardThenApply()
    {
        // With this setting the expected contacts folder carries the user's own domain in its
        // name.
        QVERIFY(s.sim->engine().updateRows(QStringLiteral("Misc"), {{"PublicFoldersPerDomain", "1"}}));
        const QString secret = QStringLiteral("Kx9!wizard");
        QStringList offered;
        UserWnd *wnd = add("example.com", [&](UserWiz *wiz) {
            offered = comboTexts(wiz->m_cboTemplates);
            QCOMPARE(wiz->currentPage(), wiz->m_pgTemplate);
            // A template has to be settled first: on the opening page Finish is still disabled.
            QVERIFY(!wiz->button(QWizard::FinishButton)->isEnabled());
            applyTemplate(wiz, 2);
            QCOMPARE(wiz->currentPage(), wiz->m_pgGeneral);
            // Next and Finish wait for the login name.
            QVERIFY(!wiz->button(QWizard::NextButton)->isEnabled());
            QVERIFY(!wiz->button(QWizard::FinishButton)->isEnabled());
            typeInto(wiz->m_edName, "kate");
            QVERIFY(wiz->button(QWizard::NextButton)->isEnabled());
            QVERIFY(wiz->button(QWizard::FinishButton)->isEnabled());
            wiz->m_edPass->setPassword(secret);
            wiz->m_edConfPass->setPassword(secret);
            typeInto(wiz->m_edFullName, "Kate Brown");
            wiz->next();
            QCOMPARE(listTexts(wiz->m_lstAddress),
                     (QStringList{"kate@example.com", "sales.desk@example.com", "orders@example.com"}));
            // Jumps from the address page straight to the rights page, past Forwarding and Groups.
            // Those pages are not visited, yet the template's groups must still arrive, as the
            // stored user shows further down.
            wiz->setCurrentPage(4);
            QCOMPARE(wiz->currentPage(), wiz->m_pgRights);
            // The template leaves this right off, so the click below turns it on.
            QVERIFY(!wiz->m_chkPublicFoldersRights->isChecked());
            wiz->m_chkPublicFoldersRights->click();
            // Already true although the last page was not opened: the full name entered earlier is
            // enough.
            QVERIFY(wiz->exported());
            finish(wiz);
        });
        QVERIFY(wnd);
        QCOMPARE(s.userWizards, 1);
        // The domain's templates and those for every domain, in table order.
        QCOMPARE(offered, (QStringList{"No template", "Standard", "Sales"}));
        // Finish alone shows no box, puts the user in the list and sends no change. The insert
        // waits for Apply.
        QCOMPARE(s.boxes(), 0);
        QVERIFY(UsersConsole::names(wnd).contains("kate"));
        QVERIFY(s.changes().isEmpty());

        // Empties the log, so that s.sent() holds just the statements of the Apply that follows.
        s.sim->clearStatements();
        s.apply();
        QCOMPARE(s.boxes(), 0);
        const QStringList sent = s.sent();
        const qsizetype insert = indexOf(sent, "insert User set ");
        const qsizetype grant = indexOf(sent, "FolderSetAcl(\"#public@example.com\", \"kate@example.com\"");
        const qsizetype publish = indexOf(sent, "AddressBookAdd(\"#public@example.com/Contacts\",\"Kate Brown\", "
                                                "\"kate@example.com\", \"sales.desk@example.com\", "
                                                "\"orders@example.com\")");
        // Takes the last match because the statistics may be read more than once, and what counts
        // is a reading after the publishing. Unlike indexOf() above, this compares whole
        // statements, not parts of them.
        const qsizetype stats = sent.lastIndexOf(QStringLiteral("select ShowUserStats(\"example.com\")"));
        // The four positions must rise strictly. A statement that was not sent has position -1 and
        // breaks the chain, so this covers presence as well as order.
        QVERIFY2(insert >= 0 && grant > insert && publish > grant && stats > publish, qPrintable(sent.join('\n')));
        QCOMPARE(sent.at(grant), UserWiz::userSetPublicFoldersRightsQuery("kate@example.com", true, true));
        const QString ins = sent.at(insert);
        QVERIFY(ins.startsWith("insert User set Name='kate', Domain='example.com'"));
        QVERIFY(ins.endsWith(" controls ProviderID=0"));
        QVERIFY(ins.contains("Fullname='Kate Brown'"));
        QVERIFY(ins.contains("Rights='1'"));
        // The template's storage marker never reaches the server.
        QVERIFY(ins.contains("Authorization={\"vpb.webadmin\"}"));
        QVERIFY(!ins.contains("pwd.sha"));
        // The password goes in its SHA storage form; the server keeps it
        // hashed.
        QVERIFY(ins.contains("Password='NUL.SHA:" + secret + "'"));

        const Values stored = UsersConsole::serverUser(*s.sim, "kate", "example.com");
        QCOMPARE(stored.value("Fullname"), QStringLiteral("Kate Brown"));
        // Groups and Qmessage were not entered in the wizard. They show that the template's
        // columns went through the row and the insert to the server.
        QCOMPARE(stored.value("Groups"), QStringLiteral("Sales,Support"));
        QCOMPARE(stored.value("Qmessage"), QStringLiteral("20000"));
        QCOMPARE(stored.value("Account_enabled"), QStringLiteral("1"));
        // The stored value neither equals nor contains the entered password, while the check below
        // still accepts that password for the user.
        QVERIFY(stored.value("Password") != secret);
        QVERIFY(!stored.value("Password").contains(secret));
        QVERIFY(s.sim->verifyPassword("User", {{"Name", "kate"}, {"Domain", "example.com"}}, "Password", secret));
        const QList<SimAddressBookEntry> book = simAddressBook(s.sim->engine());
        QCOMPARE(book.size(), 1);
        QCOMPARE(book.at(0).folder, QStringLiteral("#public@example.com/Contacts"));
        QCOMPARE(book.at(0).displayName, QStringLiteral("Kate Brown"));
        // The server made the new user's mail store, so the reloaded
        // statistics hold a row for it.
        DBRow *kateRow = dynamic_cast<VListViewItem *>(UsersConsole::item(wnd, "kate"))->getRow();
        // The statistics may come in after Apply has returned, so their row is waited for before
        // it is read.
        QVERIFY(waitUntil([&] { return wnd->rowStats(kateRow) != nullptr; }));
        QCOMPARE(wnd->rowStats(kateRow)->text("QuotaStorage"), QStringLiteral("0"));
        // Saved now, nothing pending.
        QVERIFY(!wnd->isNewRow(dynamic_cast<VListViewItem *>(UsersConsole::item(wnd, "kate"))->getRow()));
        QVERIFY(wnd->publicRights().isEmpty());
        // A second Apply without new edits must send no change and must not publish the user
        // again.
        s.sim->clearStatements();
        s.apply();
        QCOMPARE(s.changes(), QStringList());
        QVERIFY(s.sent().filter("AddressBookAdd").isEmpty());
    }

    // "No template" with Quota and Restrictions untouched: the defaults'
    // zeros are sent, never left out.
    void noTemplateSendsZeros()
    {
        UserWnd *wnd = add("example.com", plainUser("zed"));
        QVERIFY(wnd);
        s.sim->clearStatements();
        s.apply();
        const QStringList inserts = s.changes().filter("insert User set ");
        QCOMPARE(inserts.size(), 1);
        // Each text holds the column with its value, so a column left out of the insert fails just
        // like one with a wrong value. The spam filter and the account itself default to 1, the
        // limits and rights to 0.
        for (const char *column : {"Qstorage='0'", "Qmessage='0'", "MaxOutgoingMessageSize='0'", "Rights='0'",
                                   "DefSpamFilter='1'", "Account_enabled='1'"})
            QVERIFY2(inserts.first().contains(QLatin1String(column)), column);
        const Values stored = UsersConsole::serverUser(*s.sim, "zed", "example.com");
        QCOMPARE(stored.value("Qstorage"), QStringLiteral("0"));
        QCOMPARE(stored.value("MaxOutgoingMessageSize"), QStringLiteral("0"));
        // No full name: not published.
        QVERIFY(s.sent().filter("AddressBookAdd").isEmpty());
    }

    // Each published user goes into the book of its own domain; a refused
    // one is named in one warning after the Apply went through.
    void publishesIntoEachUsersOwnDomain()
    {
        QVERIFY(s.sim->engine().updateRows(QStringLiteral("Misc"), {{"PublicFoldersPerDomain", "1"}}));
        // Both texts are copied into the inner lambda, because the wizard runs it after this
        // helper has returned.
        const auto named = [](const QString &login, const QString &full) -> WizAction {
            return [login, full](UserWiz *wiz) {
                applyTemplate(wiz, 0);
                typeInto(wiz->m_edName, login);
                typeInto(wiz->m_edFullName, full);
                finish(wiz);
            };
        };
        UserWnd *wnd = add("example.com", named("kate", "Kate Brown"));
        QVERIFY(wnd);
        // The first user is still unsaved when the domain changes. One Apply later sends the rows
        // of both domains.
        QVERIFY(UsersConsole::choose(wnd, "example.org"));
        addAgain(wnd, named("olga", "Olga <b>Ray</b>"));
        addAgain(wnd, named("piet", "Piet Smit"));
        QCOMPARE(s.userWizards, 3);
        // A regular expression, hence the escaped dot. It matches the publishing of one user, so
        // that call is refused with 401 while the inserts and the other two publishings run.
        s.sim->failOn(QStringLiteral("AddressBookAdd.*olga@example\\.org"), 401);
        s.sim->clearStatements();
        s.apply();
        QCOMPARE(s.changes().filter("insert User set ").size(), 3);
        QStringList folders;
        for (const SimAddressBookEntry &e : simAddressBook(s.sim->engine()))
            folders << e.folder + u'=' + e.displayName;
        // Sorted, so the comparison does not depend on the order in which the entries were made.
        folders.sort();
        QCOMPARE(folders, (QStringList{"#public@example.com/Contacts=Kate Brown",
                                       "#public@example.org/Contacts=Piet Smit"}));
        // The warning names the user by address and not by full name, so the markup in that full
        // name does not turn up in the box.
        QCOMPARE(s.boxTexts(),
                 QStringList{"These users have not been published to the public contacts folder:<br>olga@example.org"});
        // The refused publishing does not undo the insert: the user exists on the server.
        QVERIFY(!UsersConsole::serverUser(*s.sim, "olga", "example.org").isEmpty());
    }

    // A user added through the wizard takes one place under the domain's
    // limit until Apply; removing it again gives the place back.
    void wizardUserTakesAPlace()
    {
        // The limit of 7 leaves one free place in the first domain, since six users count there
        // already. The pending user takes it (7 - 7 = 0), and removing that user frees it again (7
        // - 6 = 1).
        QVERIFY(s.sim->engine().updateRows(QStringLiteral("Domain"), {{"MaxUserCount", "7"}}));
        UserWnd *wnd = add("example.com", plainUser("seventh"));
        QVERIFY(wnd);
        QCOMPARE(s.userWizards, 1);
        // The check itself shows the box when no place is left, so the box count goes to 1 here.
        QCOMPARE(wnd->checkUsersCountBeforeAdd(), 0);
        QCOMPARE(s.boxes(), 1);
        // Add runs into the same limit: the number of wizards stays at 1.
        wnd->m_btnAdd->click();
        QCOMPARE(s.userWizards, 1);
        // The other domain counts apart.
        QVERIFY(UsersConsole::choose(wnd, "example.org"));
        QCOMPARE(wnd->checkUsersCountBeforeAdd(), 4);
        QVERIFY(UsersConsole::choose(wnd, "example.com"));
        UsersConsole::select(wnd, {"seventh"});
        wnd->m_btnRemove->click();
        // The removed user was not saved yet, so no question about folders comes up. The insert
        // and the removal cancel out, and the Apply below has nothing to send.
        QCOMPARE(s.folderDialogCount, 0);
        QCOMPARE(wnd->checkUsersCountBeforeAdd(), 1);
        s.apply();
        QCOMPARE(s.changes(), QStringList());
    }

    // A refused insert: the Apply fails and publishes nothing; the next
    // one sends only what did not run, then publishes both users.
    void failedApplyPublishesLater()
    {
        QVERIFY(s.sim->engine().updateRows(QStringLiteral("Misc"), {{"PublicFoldersPerDomain", "1"}}));
        const auto named = [](const QString &login) -> WizAction {
            return [login](UserWiz *wiz) {
                applyTemplate(wiz, 0);
                typeInto(wiz->m_edName, login);
                // The full name differs from the login name by letter case, so "FIRST" in a
                // publishing statement can be told from the login part of the address.
                typeInto(wiz->m_edFullName, login.toUpper());
                finish(wiz);
            };
        };
        UserWnd *wnd = add("example.com", named("first"));
        QVERIFY(wnd);
        addAgain(wnd, named("second"));
        // The last argument limits the refusal to one match, so the same insert goes through on
        // the second Apply.
        s.sim->failOn(QStringLiteral("insert User set Name='second'"), 401, 0, 1);
        s.sim->clearStatements();
        s.apply();
        QCOMPARE(s.boxes(), 1);
        // Publishing waits for the whole Apply. The first user is on the server by now, but is not
        // published as long as the second one failed.
        QVERIFY(s.sent().filter("AddressBookAdd").isEmpty());
        QVERIFY(!UsersConsole::serverUser(*s.sim, "first", "example.com").isEmpty());
        s.sim->clearStatements();
        s.apply();
        const QStringList inserts = s.changes().filter("insert User set ");
        // The insert that succeeded is not repeated. Publishing, on the other hand, catches up for
        // both users, in the order in which they were added.
        QCOMPARE(inserts.size(), 1);
        QVERIFY(inserts.first().startsWith("insert User set Name='second'"));
        const QStringList published = s.sent().filter("AddressBookAdd(");
        QCOMPARE(published.size(), 2);
        QVERIFY(published.at(0).contains("\"FIRST\""));
        QVERIFY(published.at(1).contains("\"SECOND\""));
        // Still the one box of the failed Apply; the second Apply raised none.
        QCOMPARE(s.boxes(), 1);
    }

    // Cancel drops the row; nothing is pending.
    void cancelDropsTheRow()
    {
        // The name passes the page's checks before reject(), so it is the cancelling that drops
        // the row and not an invalid entry.
        UserWnd *wnd = add("example.com", [](UserWiz *wiz) {
            applyTemplate(wiz, 1);
            typeInto(wiz->m_edName, "gone");
            wiz->reject();
        });
        QVERIFY(wnd);
        QVERIFY(!UsersConsole::names(wnd).contains("gone"));
        s.apply();
        QCOMPARE(s.changes(), QStringList());
    }

    // ---- Templates ----

    void withoutFittingTemplate()
    {
        UserWnd *wnd = s.open();
        QVERIFY(wnd);
        // The row pointers are collected before the first removal, so removing templates does not
        // disturb a loop over rows().
        const std::vector<DBRow *> all = [wnd] {
            std::vector<DBRow *> rows;
            for (const auto &r : wnd->templateTable()->rows())
                rows.push_back(r.get());
            return rows;
        }();
        // Only a template of another domain is left.
        for (DBRow *r : all)
            if (r->text(QStringLiteral("Tempname")) != QLatin1String("Alias users"))
                wnd->templateTable()->remove(r);
        QStringList titles;
        bool focused = false;
        bool sha = false;
        addAgain(wnd, [&](UserWiz *wiz) {
            titles = pageTitles(wiz);
            // With no template to offer, the template page is left out. The wizard opens on
            // General, and the titles count seven pages from there.
            QCOMPARE(wiz->currentPage(), wiz->m_pgGeneral);
            // Read while the wizard is open, because the focus is gone once it has closed.
            focused = wiz->focusWidget() == wiz->m_edName;
            sha = wiz->m_chkSHA->isChecked();
            typeInto(wiz->m_edName, "nina");
            finish(wiz);
        });
        QCOMPARE(titles, (QStringList{"General - page 1 of 7", "Mail Addresses - page 2 of 7",
                                      "Forwarding - page 3 of 7", "Groups - page 4 of 7", "Rights - page 5 of 7",
                                      "Quota - page 6 of 7", "Advanced settings - page 7 of 7"}));
        QVERIFY(focused);
        QVERIFY(sha);
        QVERIFY(UsersConsole::names(wnd).contains("nina"));
    }

    // The question before another template replaces the applied one.
    void replacingATemplate_data()
    {
        // "first" and "second" are combo box indexes. "asked" tells whether the question appears,
        // "moved" whether the wizard then reaches the General page. The last two columns are what
        // the row and the pages hold afterwards.
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<QList<QMessageBox::StandardButton>>("answers");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("moved");
        QTest::addColumn<QString>("groups");
        QTest::addColumn<QStringList>("addresses");
        const QStringList salesAddresses{"kim@example.com", "sales.desk@example.com", "orders@example.com"};
        // "No template" counts as applied.
        QTest::newRow("none, then Sales: Yes") << 0 << 2 << QList{QMessageBox::Yes} << true << true
                                                << "Sales,Support" << salesAddresses;
        // After No, the wizard stays on the template page, and both the row and the address list
        // keep the values of the first choice.
        QTest::newRow("none, then Sales: No") << 0 << 2 << QList{QMessageBox::No} << true << false << ""
                                               << QStringList{"kim@example.com"};
        // Choosing the applied template once more overwrites nothing of another template, so it
        // goes on without a question.
        QTest::newRow("Sales again") << 2 << 2 << QList<QMessageBox::StandardButton>{} << false << true
                                     << "Sales,Support" << salesAddresses;
        // Back to "No template": the defaults over the template's columns.
        QTest::newRow("Sales, then none: Yes") << 2 << 0 << QList{QMessageBox::Yes} << true << true << ""
                                                << QStringList{"kim@example.com"};
    }
    void replacingATemplate()
    {
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(QList<QMessageBox::StandardButton>, answers);
        QFETCH(bool, asked);
        QFETCH(bool, moved);
        QFETCH(QString, groups);
        QFETCH(QStringList, addresses);
        QString rowGroups, storage;
        QStringList shownAddresses;
        // A value no list can have: if the action does not run, the comparison at the end fails.
        int shownGroups = -1;
        bool onGeneral = false;
        UserWnd *wnd = add("example.com", [&](UserWiz *wiz) {
            applyTemplate(wiz, first);
            typeInto(wiz->m_edName, "kim");
            wiz->back();
            QCOMPARE(wiz->currentPage(), wiz->m_pgTemplate);
            // Set after the first template was applied, so the answer is there for the question
            // that the second choice may raise.
            s.boxAnswers = answers;
            applyTemplate(wiz, second);
            onGeneral = wiz->currentPage() == wiz->m_pgGeneral;
            // Read before reject(), since cancelling drops the row.
            rowGroups = wiz->row()->text(QStringLiteral("Groups"));
            storage = wiz->row()->text(QStringLiteral("Qstorage"));
            shownAddresses = listTexts(wiz->m_lstAddress);
            shownGroups = wiz->m_lvGroups->topLevelItemCount();
            // The login name stays.
            QCOMPARE(wiz->m_edName->text(), QStringLiteral("kim"));
            wiz->reject();
        });
        QVERIFY(wnd);
        const QString question = QStringLiteral("<nobr>Some values in this dialog will be overwritten by applying "
                                                "another template.<br>Do you want to continue?</nobr>");
        QCOMPARE(s.boxTexts(), asked ? QStringList{question} : QStringList{});
        QCOMPARE(onGeneral, moved);
        QCOMPARE(rowGroups, groups);
        // Storage goes with the groups: the Sales template brings 1073741824 (1024 * 1024 * 1024)
        // along with its two groups, and the defaults bring 0 and no group.
        QCOMPARE(storage, groups.isEmpty() ? QStringLiteral("0") : QStringLiteral("1073741824"));
        QCOMPARE(shownAddresses, addresses);
        QCOMPARE(shownGroups, groups.isEmpty() ? 0 : 2);
    }

    // Two templates of one name: each item applies its own.
    void twoTemplatesOfOneName_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("messages");
        // The two templates differ in their message limit, 20000 against 777, so the stored number
        // tells which one was applied. A lookup by name would give both cases the same number.
        QTest::newRow("first Sales") << 2 << "20000";
        QTest::newRow("second Sales") << 3 << "777";
    }
    void twoTemplatesOfOneName()
    {
        QFETCH(int, index);
        QFETCH(QString, messages);
        UserWnd *wnd = s.open();
        QVERIFY(wnd);
        // The empty Domain makes the template fit the chosen domain. Being the last row of the
        // table, it gets index 3.
        addTemplate(wnd, {{"Tempname", "Sales"}, {"Domain", ""}, {"Description", "Sales abroad"},
                          {"Qmessage", "777"}, {"Qstorage", "0"}, {"Rights", "0"}, {"DefSpamFilter", "1"}});
        QStringList offered;
        QString description;
        addAgain(wnd, [&](UserWiz *wiz) {
            offered = comboTexts(wiz->m_cboTemplates);
            chooseIndex(wiz->m_cboTemplates, index);
            // Read before Next: choosing the item is enough to show its description.
            description = wiz->m_lblTempDesc->text();
            wiz->next();
            typeInto(wiz->m_edName, "twin");
            finish(wiz);
        });
        QCOMPARE(offered, (QStringList{"No template", "Standard", "Sales", "Sales"}));
        QCOMPARE(description, index == 2 ? QStringLiteral("Sales staff") : QStringLiteral("Sales abroad"));
        s.apply();
        QCOMPARE(UsersConsole::serverUser(*s.sim, "twin", "example.com").value("Qmessage"), messages);
    }

    // The description shows with its mark; "No template" hides them.
    void templateDescription()
    {
        // The flags start with the opposite of what is expected, so the test fails if the action
        // does not run.
        bool before = true, shown = false, after = true;
        QString text;
        UserWnd *wnd = add("example.com", [&](UserWiz *wiz) {
            // isVisibleTo() asks whether the label would show when the wizard does. The hidden
            // states are tested with "or", so one label left showing is enough to fail; the shown
            // state needs all three.
            before = wiz->m_lblTempDesc->isVisibleTo(wiz) || wiz->m_lblPxTempDesc->isVisibleTo(wiz);
            chooseIndex(wiz->m_cboTemplates, 1);
            shown = wiz->m_lblTempDesc->isVisibleTo(wiz) && wiz->m_lblPxTempDesc->isVisibleTo(wiz)
                && wiz->m_lblTempSpace->isVisibleTo(wiz);
            text = wiz->m_lblTempDesc->text();
            chooseIndex(wiz->m_cboTemplates, 0);
            after = wiz->m_lblTempDesc->isVisibleTo(wiz) || wiz->m_lblTempSpace->isVisibleTo(wiz);
            wiz->reject();
        });
        QVERIFY(wnd);
        QVERIFY(!before);
        QVERIFY(shown);
        QCOMPARE(text, QStringLiteral("Default settings for new users"));
        QVERIFY(!after);
    }

    // The SHA box: on without a template, else as the template's marker
    // says.
    void shaByTemplate_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("sha");
        QTest::newRow("no template") << 0 << true;
        QTest::newRow("template with the marker") << 1 << true;
        // Index 3 is the template that the test adds itself, whose Authorization holds a fax right
        // but no marker.
        QTest::newRow("template without it") << 3 << false;
    }
    void shaByTemplate()
    {
        QFETCH(int, index);
        QFETCH(bool, sha);
        UserWnd *wnd = s.open();
        QVERIFY(wnd);
        addTemplate(wnd, {{"Tempname", "Plain"}, {"Domain", "example.com"}, {"Authorization", "vpb.fax.send"}});
        // Starts with the wrong answer, so a skipped action cannot pass.
        bool checked = !sha;
        QString stored;
        addAgain(wnd, [&](UserWiz *wiz) {
            applyTemplate(wiz, index);
            checked = wiz->m_chkSHA->isChecked();
            typeInto(wiz->m_edName, "shauser");
            wiz->m_edPass->setPassword("Pa55word");
            wiz->m_edConfPass->setPassword("Pa55word");
            finish(wiz);
            // The row can still be read after Finish. This is the value before Apply, which
            // carries the prefix just when the box is on.
            stored = wiz->row()->text(QStringLiteral("Password"));
        });
        QCOMPARE(checked, sha);
        QCOMPARE(stored.startsWith(QLatin1String("NUL.SHA:")), sha);
        s.apply();
        // Either form must end in a login that works: the server accepts the entered password with
        // the box on and with it off.
        QVERIFY(s.sim->verifyPassword("User", {{"Name", "shauser"}, {"Domain", "example.com"}}, "Password",
                                      "Pa55word"));
        // The marker has set the box and must be gone from the stored rights, including those of
        // the templates that had it.
        QVERIFY(!UsersConsole::serverUser(*s.sim, "shauser", "example.com").value("Authorization").contains("pwd.sha"));
    }

    // ---- The General page ----

    void loginNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("complete");
        QTest::newRow("plain") << "kim.lee" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("reserved con") << "con" << false;
        QTest::newRow("reserved com1") << "com1" << false;
        QTest::newRow("trailing dot") << "a." << false;
        QTest::newRow("two dots") << "x..y" << false;
        QTest::newRow("at sign") << "a@b" << false;
        // A long name that must still be accepted.
        QTest::newRow("127 characters") << QString(127, u'k') << true;
    }
    void loginNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, complete);
        bool next = !complete, fin = !complete;
        QStringList addresses;
        UserWnd *wnd = add("example.com", [&](UserWiz *wiz) {
            applyTemplate(wiz, 0);
            wiz->m_edName->setText(name);
            // Both buttons are read right after the name is set, without pressing Next. The rules
            // are applied while typing and not when the page is left.
            next = wiz->button(QWizard::NextButton)->isEnabled();
            fin = wiz->button(QWizard::FinishButton)->isEnabled();
            addresses = listTexts(wiz->m_lstAddress);
            wiz->reject();
        });
        QVERIFY(wnd);
        QCOMPARE(next, complete);
        QCOMPARE(fin, complete);
        // The login address stands first only for an acceptable name.
        QCOMPARE(addresses, complete ? QStringList{name + "@example.com"} : QStringList{});
    }

    // The default address follows the login name; the template's own
    // addresses stay behind it.
    void defaultAddressFollowsTheName()
    {
        QStringList steps;
        QString mailAddress;
        UserWnd *wnd = add("example.com", [&](UserWiz *wiz) {
            applyTemplate(wiz, 2);
            typeInto(wiz->m_edName, "kim");
            steps << listTexts(wiz->m_lstAddress).join(u' ');
            // One step shorter, from "kim" to "ki": the default address is replaced and not added
            // a second time.
            QTest::keyClick(wiz->m_edName, Qt::Key_Backspace);
            steps << listTexts(wiz->m_lstAddress).join(u' ');
            // Without a login name there is no default address, and the two from the template
            // remain.
            wiz->m_edName->clear();
            steps << listTexts(wiz->m_lstAddress).join(u' ');
            // A name equal to a template address keeps both.
            typeInto(wiz->m_edName, "orders");
            steps << listTexts(wiz->m_lstAddress).join(u' ');
            finish(wiz);
            mailAddress = wiz->row()->text(QStringLiteral("MailAddress"));
        });
        QVERIFY(wnd);
        QCOMPARE(steps, (QStringList{"kim@example.com sales.desk@example.com orders@example.com",
                                     "ki@example.com sales.desk@example.com orders@example.com",
                                     "sales.desk@example.com orders@example.com",
                                     "orders@example.com sales.desk@example.com orders@example.com"}));
        // The row holds the template's two addresses without their domain. The default address
        // made from the login name is shown in the list but not stored here, although "orders"
        // occurs in both.
        QCOMPARE(mailAddress, QStringLiteral("sales.desk,orders"));
    }

    // Next from the General page: a name the domain has (letter case
    // ignored) or an unconfirmed password keeps the wizard there.
    void generalPageChecks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("warning");
        QTest::newRow("free name") << "newbie" << "" << "" << "";
        QTest::newRow("taken name") << "ann" << "" << "" << "This user already exists.";
        // The same name in capitals must be found as well, so the comparison cannot be an exact
        // one.
        QTest::newRow("taken, other case") << "ANN" << "" << "" << "This user already exists.";
        QTest::newRow("confirmed") << "newbie" << "s3cret" << "s3cret" << "";
        // The two entries differ in the case of their last letter alone, which must already count
        // as unconfirmed.
        QTest::newRow("unconfirmed") << "newbie" << "s3cret" << "s3creT" << "Invalid confirmation password.";
    }
    void generalPageChecks()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(QString, warning);
        bool left = false;
        UserWnd *wnd = add("example.com", [&](UserWiz *wiz) {
            applyTemplate(wiz, 0);
            typeInto(wiz->m_edName, name);
            // An empty password leaves both fields untouched, and the page lets the user go on
            // without one.
            if (!password.isEmpty()) {
                wiz->m_edPass->setPassword(password);
                wiz->m_edConfPass->setPassword(confirmation);
            }
            wiz->next();
            left = wiz->currentPage() == wiz->m_pgAddresses;
            wiz->reject();
        });
        QVERIFY(wnd);
        QCOMPARE(left, warning.isEmpty());
        // Compares the whole list of boxes, so a second warning or an unexpected one fails as
        // well.
        QCOMPARE(s.boxTexts(), warning.isEmpty() ? QStringList{} : QStringList{warning});
    }

    // Finish on a later page: a confirmation that no longer matches
    // returns to the General page with the confirmation selected.
    void unconfirmedPasswordAtFinish()
    {
        bool open = false, selected = false, onGeneral = false;
        UserWnd *wnd = add("example.com", [&](UserWiz *wiz) {
            applyTemplate(wiz, 0);
            typeInto(wiz->m_edName, "newbie");
            wiz->m_edPass->setPassword("one");
            wiz->m_edConfPass->setPassword("one");
            wiz->next();
            wiz->next();
            QCOMPARE(wiz->currentPage(), wiz->m_pgForward);
            // The confirmation was valid when the General page was left and is changed from a
            // later page. Finish therefore has to check it again and cannot rely on the check made
            // by Next.
            wiz->m_edConfPass->setPassword("two");
            finish(wiz);
            open = wiz->isVisible();
            onGeneral = wiz->currentPage() == wiz->m_pgGeneral;
            // Selected, so that typing replaces the wrong confirmation at once.
            selected = wiz->m_edConfPass->selectedText() == QLatin1String("two");
            // With the confirmation put right, the same wizard closes on the second Finish, and
            // the list of boxes still holds the one warning.
            wiz->m_edConfPass->setPassword("one");
            finish(wiz);
        });
        QVERIFY(wnd);
        QVERIFY(open);
        QVERIFY(onGeneral);
        QVERIFY(selected);
        QCOMPARE(s.boxTexts(), QStringList{"Invalid confirmation password."});
        QVERIFY(UsersConsole::names(wnd).contains("newbie"));
    }

    // The PIN of WAP access at Finish.
    void pins_data()
    {
        QTest::addColumn<QString>("pin");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<bool>("stored");
        // The accepted lengths are 4 to 32. The cases stand on both sides of each limit: 3 and 33
        // are refused, 4 and 32 are stored.
        QTest::newRow("3 digits") << "123" << "PIN for the WAP access must contain four or more numbers." << false;
        QTest::newRow("4 digits") << "1234" << "" << true;
        QTest::newRow("32 digits") << QString(32, u'7') << "" << true;
        QTest::newRow("33 digits") << QString(33, u'7') << "PIN for the WAP access cannot contain more than 32 numbers."
                                   << false;
        // The question; No goes on without a PIN.
        QTest::newRow("none") << ""
                              << "<nobr>You have enabled access to WAP service, but you have not entered PIN.<br>"
                                 "Access to the service will not be enabled.<nobr>"
                              << false;
    }
    void pins()
    {
        QFETCH(QString, pin);
        QFETCH(QString, warning);
        QFETCH(bool, stored);
        bool closed = false;
        QString column;
        // Answers the question asked when WAP access is on without a PIN.
        s.boxAnswers = {QMessageBox::No};
        UserWnd *wnd = add("example.com", [&](UserWiz *wiz) {
            applyTemplate(wiz, 0);
            typeInto(wiz->m_edName, "wapper");
            wiz->m_chkEnableWAP->click();
            if (!pin.isEmpty())
                wiz->m_edPin->setPassword(pin);
            wiz->next();
            finish(wiz);
            closed = !wiz->isVisible();
            column = wiz->row()->text(QStringLiteral("PIN"));
            // Finish was pressed one page further on, so a refused PIN must bring the wizard back
            // to the General page, where it is entered.
            if (!closed)
                QCOMPARE(wiz->currentPage(), wiz->m_pgGeneral);
        });
        QVERIFY(wnd);
        const QStringList boxes = s.boxTexts();
        QCOMPARE(boxes.size(), warning.isEmpty() ? 0 : 1);
        if (!warning.isEmpty())
            QVERIFY2(boxes.first().startsWith(warning), qPrintable(boxes.first()));
        // The wizard closes in two cases: the PIN was good, or there was none and the question was
        // answered with No. In the second case the column stays empty.
        QCOMPARE(closed, stored || pin.isEmpty());
        QCOMPARE(!column.isEmpty(), stored);
        // Always in the SHA storage form.
        if (stored)
            QCOMPARE(column, "NUL.SHA:" + pin);
    }

    // ---- Rights and publishing ----

    // "vpb.webadmin" twice starts the box on; off removes both. The fax
    // right alone is exactly its entry.
    void webadminTwice()
    {
        UserWnd *wnd = s.open();
        QVERIFY(wnd);
        addTemplate(wnd, {{"Tempname", "Twice"}, {"Domain", "example.com"}, {"Authorization", "vpb.webadmin,vpb.webadmin"}});
        // The setting lies in a store shared by the whole program and has to be there before the
        // wizard opens, as the test goes on to click the fax box.
        kont()->save(QStringLiteral("faxplugininstalled"), true);
        bool on = false;
        QString authorization;
        addAgain(wnd, [&](UserWiz *wiz) {
            applyTemplate(wiz, 3);
            typeInto(wiz->m_edName, "twice");
            on = wiz->m_chkWebadminRights->isChecked();
            // One click has to remove both entries. If one were left, the rights would read
            // "vpb.webadmin,vpb.fax.send" and not the fax entry alone.
            wiz->m_chkWebadminRights->click();
            wiz->m_chkFax->click();
            finish(wiz);
            authorization = wiz->row()->text(QStringLiteral("Authorization"));
        });
        // Put back before the checks, because a failed one returns from the test and would leave
        // the setting on for those that follow.
        kont()->save(QStringLiteral("faxplugininstalled"), false);
        QVERIFY(on);
        QCOMPARE(authorization, QStringLiteral("vpb.fax.send"));
    }

    // The publish box follows the full name until the administrator
    // switches it off; the last page need not be visited.
    void publishFollowsTheFullName_data()
    {
        // A step is either "click", which toggles the publish box, or "name:" followed by the full
        // name to set. "name:" with nothing behind it clears the name.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("exported");
        QTest::newRow("full name") << QStringList{"name:Kate"} << true;
        QTest::newRow("none") << QStringList{} << false;
        QTest::newRow("entered, cleared") << QStringList{"name:Kate", "name:"} << false;
        QTest::newRow("switched off") << QStringList{"name:Kate", "click"} << false;
        // Switching off outlasts the name: clearing it and entering a new one does not switch the
        // box on again.
        QTest::newRow("off, cleared, entered") << QStringList{"name:Kate", "click", "name:", "name:K"} << false;
        // The second click takes the refusal back, so the user is published.
        QTest::newRow("off, on again") << QStringList{"name:Kate", "click", "click"} << true;
    }
    void publishFollowsTheFullName()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, exported);
        bool result = !exported;
        bool enabled = false;
        UserWnd *wnd = add("example.com", [&](UserWiz *wiz) {
            applyTemplate(wiz, 0);
            typeInto(wiz->m_edName, "pub");
            // Without a full name there is nothing to publish under, so the box starts disabled.
            QVERIFY(!wiz->m_chkExport->isEnabled());
            for (const QString &step : std::as_const(steps)) {
                if (step == QLatin1String("click"))
                    wiz->m_chkExport->click();
                else
                    wiz->m_edFullName->setText(step.mid(5));
            }
            enabled = wiz->m_chkExport->isEnabled();
            result = wiz->exported();
            finish(wiz);
        });
        QVERIFY(wnd);
        QCOMPARE(result, exported);
        // The new user is the last row of the table. The box must be enabled exactly when that row
        // has a full name, even where the administrator has switched publishing off.
        QCOMPARE(enabled, !wnd->table()->rows().back()->text(QStringLiteral("Fullname")).isEmpty());
        s.sim->clearStatements();
        s.apply();
        // Confirms the wizard's answer by what is sent: one publishing statement or none.
        QCOMPARE(s.sent().filter("AddressBookAdd").size(), exported ? 1 : 0);
    }
};

VARDO_TEST_MAIN(TestUserWiz)

} // namespace tst_userwiz

#include "tst_userwiz.moc"
