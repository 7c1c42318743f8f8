// The Users window through a working session on the stand-in server's
// sample population: several actions in a row, a refusal and a second try,
// a partly failed Apply and the Apply after it. What reached the server and
// the rows it holds are checked after each step.

#include "TestMain.h"

#include "DBCtrl.h"
#include "UsersConsole.h"
#include "UtDialogs.h"
#include "UtGlobals.h"
#include "UtKontainer.h"

#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QWizard>

#include <algorithm>
#include <functional>

namespace tst_usersession {

namespace {

using Step = std::function<void(UsersConsole &, UserWnd *)>;
using FolderAnswer = std::function<void(UserFolderDlg *)>;
using UserRow = UserItem<VListViewItem>;

constexpr auto typeInto = &UsersConsole::typeInto;

const QRegularExpression removal(
    QStringLiteral("^(delete from User|select (DeleteUserFld|MoveUserToFld|FolderSetAcl))"));

QString deleteUser(const QString &name)
{
    return QStringLiteral("delete from User where Name='%1' and Domain='example.com' controls ProviderID=0").arg(name);
}

QString deleteFolder(const QString &name)
{
    return QStringLiteral("select DeleteUserFld(\"%1@example.com\")").arg(name);
}

QString revoke(const QString &folder, const QString &address)
{
    return QStringLiteral("select FolderSetAcl(\"%1\", \"%2\", \"\", \"0\")").arg(folder, address);
}

FolderAnswer choose(QRadioButton *UserFolderDlg::*button, QPushButton *UserFolderDlg::*ok)
{
    return [button, ok](UserFolderDlg *d) {
        (d->*button)->click();
        (d->*ok)->click();
    };
}

// The users the server holds in a domain.
QStringList serverUsers(AdminSimFixture &sim, const QString &domain)
{
    QStringList out;
    for (const QVariantList &row : sim.rows(QStringLiteral("User")).rows)
        if (row.at(1).toString() == domain)
            out << row.at(0).toString();
    out.sort();
    return out;
}

// "No template", a login name, Finish.
void addPlainUser(UsersConsole &s, UserWnd *wnd, const QString &name)
{
    s.userWizard = [name](UserWiz *wiz) {
        UsersConsole::chooseIndex(wiz->m_cboTemplates, 0);
        wiz->next();
        typeInto(wiz->m_edName, name);
        wiz->button(QWizard::FinishButton)->click();
    };
    wnd->m_btnAdd->click();
}

// Removes the users with one answer for all of them.
void removeAll(UsersConsole &s, UserWnd *wnd, const QStringList &users, const FolderAnswer &answer)
{
    UsersConsole::select(wnd, users);
    s.folderDialogs = {answer};
    wnd->m_btnRemove->click();
}

// In a domain mapped to the directory service: Add, with the choice
// between a local account (the wizard then makes `name`) and the
// activation of the directory entry `name`.
void addInMappedDomain(UsersConsole &s, UserWnd *wnd, const QString &name, bool activate)
{
    s.answerMappedAdd(activate, {name});
    if (activate)
        wnd->m_btnAdd->click();
    else
        addPlainUser(s, wnd, name);
}

// Every item of the list points at its row of the current statistics, or
// at none when the user has none. Compares pointers only.
bool itemsBoundToCurrentStats(const UserWnd *wnd, QString *why)
{
    const UserWnd::UGTables *rec = wnd->current();
    if (!rec || !rec->stats) {
        *why = QStringLiteral("no statistics");
        return false;
    }
    for (int i = 0; i < wnd->m_list->topLevelItemCount(); ++i) {
        const auto *item = dynamic_cast<const UserRow *>(wnd->m_list->topLevelItem(i));
        if (!item)
            continue;
        const DBRow *bound = item->rowStats();
        const bool current = !bound
            || std::any_of(rec->stats->rows().begin(), rec->stats->rows().end(),
                           [bound](const auto &row) { return row.get() == bound; });
        if (!current || bound != wnd->rowStats(item->getRow())) {
            *why = item->text(0);
            return false;
        }
    }
    return true;
}

} // namespace

} // namespace tst_usersession
Q_DECLARE_METATYPE(tst_usersession::Step)
namespace tst_usersession {

class TestUserSession : public QObject
{
    Q_OBJECT

    UsersConsole s;

    UserWnd *open(const QString &domain = QStringLiteral("example.com")) { return s.openOn(domain); }

private slots:
    void initTestCase() { QVERIFY(s.start()); }
    void cleanupTestCase() { s.sim.reset(); }
    void init() { s.prepare(); }
    void cleanup() { QVERIFY(s.cleanupAll()); }

    // ---- Statistics after an Apply that added users ----

    // Add with the wizard, Apply (the statistics are read again), then edit
    // one user or two at once, OK, Apply: the items show the statistics
    // read last, and both edits reach the server.
    void editAfterAnApplyThatAdded_data()
    {
        QTest::addColumn<QStringList>("edited");
        QTest::newRow("one user") << QStringList{"ann"};
        QTest::newRow("two users at once") << QStringList{"ann", "john"};
    }
    void editAfterAnApplyThatAdded()
    {
        QFETCH(QStringList, edited);
        UserWnd *wnd = open();
        QVERIFY(wnd);
        addPlainUser(s, wnd, "kate");
        QVERIFY(UsersConsole::names(wnd).contains("kate"));
        s.apply();
        QCOMPARE(s.boxes(), 0);
        QCOMPARE(s.sent().filter("ShowUserStats").size(), 1);
        QVERIFY(serverUsers(*s.sim, "example.com").contains("kate"));
        QString why;
        QVERIFY2(itemsBoundToCurrentStats(wnd, &why), qPrintable(why));
        // ann's storage from the statistics read after the Apply.
        const auto *ann = dynamic_cast<UserRow *>(UsersConsole::item(wnd, "ann"));
        QVERIFY(ann && ann->rowStats());
        QCOMPARE(ann->rowStats()->text("QuotaStorage"), QStringLiteral("1500"));

        s.sim->clearStatements();
        UsersConsole::select(wnd, edited);
        s.userDialog = [](UserDlg *d) {
            if (d->isMultiRow())
                d->m_rbReadOnlyAccess->click();
            else
                d->m_edDescription->setText("after the add");
            d->m_btnOK->click();
        };
        wnd->m_btnEdit->click();
        QCOMPARE(s.userDialogs, 1);
        QVERIFY2(itemsBoundToCurrentStats(wnd, &why), qPrintable(why));
        s.apply();
        QCOMPARE(s.boxes(), 0);
        const QString tail = QStringLiteral(" where Name='%1' and Domain='example.com' controls ProviderID=0");
        QStringList expected;
        for (const QString &name : edited)
            expected << (edited.size() > 1 ? QStringLiteral("update User set Rights='1'")
                                           : QStringLiteral("update User set Description='after the add'"))
                    + tail.arg(name);
        QCOMPARE(s.changes(), expected);
        for (const QString &name : edited)
            QCOMPARE(UsersConsole::serverUser(*s.sim, name, "example.com").value(
                         edited.size() > 1 ? "Rights" : "Description"),
                     edited.size() > 1 ? QStringLiteral("1") : QStringLiteral("after the add"));
        QVERIFY2(itemsBoundToCurrentStats(wnd, &why), qPrintable(why));
    }

    // ---- The folder question's "for all" choices ----

    // ann and john removed; in the first question "Move to john" with
    // "OK for All" is refused (john is being removed), then the second
    // press decides: a plain OK is for ann alone, "OK for All" for both.
    void refusedOkForAll_data()
    {
        QTest::addColumn<bool>("thenForAll");
        QTest::addColumn<int>("questions");
        QTest::addColumn<QStringList>("folderStatements");
        QTest::newRow("then OK") << false << 2 << QStringList{deleteFolder("ann")};
        QTest::newRow("then OK for All") << true << 1 << QStringList{deleteFolder("ann"), deleteFolder("john")};
    }
    void refusedOkForAll()
    {
        QFETCH(bool, thenForAll);
        QFETCH(int, questions);
        QFETCH(QStringList, folderStatements);
        UserWnd *wnd = open();
        QVERIFY(wnd);
        UsersConsole::select(wnd, {"ann", "john"});
        bool refused = false;
        s.folderDialogs = {[&](UserFolderDlg *d) {
                               d->m_rbMove->click();
                               d->m_edUser->setText("john@example.com");
                               d->m_btnOKAll->click();
                               refused = d->isVisible() && s.boxes() == 1;
                               d->m_rbDelete->click();
                               (thenForAll ? d->m_btnOKAll : d->m_btnOK)->click();
                           },
                           choose(&UserFolderDlg::m_rbNothing, &UserFolderDlg::m_btnOK)};
        wnd->m_btnRemove->click();
        QVERIFY(refused);
        QCOMPARE(s.folderDialogCount, questions);
        QCOMPARE(s.boxTexts(), QStringList{"The folder cannot be moved to john@example.com: this user is being removed."});
        s.apply();
        QCOMPARE(s.boxes(), 1);
        QCOMPARE(s.sent().filter(removal), (QStringList{deleteUser("ann"), deleteUser("john")} + folderStatements));
        QVERIFY(s.folders("ann@example.com").isEmpty());
        QCOMPARE(s.folders("john@example.com").isEmpty(), thenForAll);
        QVERIFY(!serverUsers(*s.sim, "example.com").contains("john"));
    }

    // A user kept earlier in the command (by Cancel, by No to the
    // public-folder administrator question, or as the login's own account)
    // receives the folder of a user removed after him; the next command
    // removes him too.
    void keptUserReceivesTheFolder_data()
    {
        QTest::addColumn<QString>("kept");
        QTest::newRow("cancelled") << "cancel";
        QTest::newRow("public folder administrator") << "administrator";
        QTest::newRow("own account") << "login";
    }
    void keptUserReceivesTheFolder()
    {
        QFETCH(QString, kept);
        if (kept == QLatin1String("administrator")) {
            QVERIFY(s.sim->engine().updateRows(QStringLiteral("Misc"), {{"PublicAdmin", "ann@example.com"}}));
            s.boxAnswers = {QMessageBox::No};
        } else if (kept == QLatin1String("login")) {
            kont()->save(QLatin1String(utKontUser), QStringLiteral("ann@example.com"));
        }
        UserWnd *wnd = open();
        QVERIFY(wnd);
        UsersConsole::select(wnd, {"ann", "john"});
        bool closed = false;
        QList<FolderAnswer> answers;
        if (kept == QLatin1String("cancel"))
            answers << [](UserFolderDlg *d) { d->m_btnCancel->click(); };
        answers << [&closed](UserFolderDlg *d) {
            d->m_rbMove->click();
            d->m_edUser->setText("ann@example.com");
            d->m_btnOK->click();
            closed = !d->isVisible();
        };
        s.folderDialogs = answers;
        wnd->m_btnRemove->click();
        QVERIFY(closed);
        QCOMPARE(s.folderDialogCount, int(answers.size()));
        QCOMPARE(s.boxes(), kept == QLatin1String("cancel") ? 0 : 1);
        QVERIFY(UsersConsole::names(wnd).contains("ann"));
        QVERIFY(!UsersConsole::names(wnd).contains("john"));
        s.apply();
        QCOMPARE(s.sent().filter(removal),
                 (QStringList{deleteUser("john"),
                              "select MoveUserToFld(\"ann@example.com\",\"john@example.com\",\"john_example.com\")"}));
        QVERIFY(s.folders("john@example.com").isEmpty());
        QVERIFY(s.folders("ann@example.com").contains("john_example.com/INBOX|98000|120"));
        QCOMPARE(serverUsers(*s.sim, "example.com"),
                 (QStringList{"admin", "ann", "hkoch", "joanna", "old.account"}));

        if (kept != QLatin1String("cancel"))
            return;
        // The second command: ann goes now, her folder to joanna.
        s.sim->clearStatements();
        UsersConsole::select(wnd, {"ann"});
        s.folderDialogs = {[](UserFolderDlg *d) {
            d->m_rbMove->click();
            d->m_edUser->setText("joanna@example.com");
            d->m_btnOK->click();
        }};
        wnd->m_btnRemove->click();
        s.apply();
        QCOMPARE(s.boxes(), 0);
        QCOMPARE(s.sent().filter(removal),
                 (QStringList{deleteUser("ann"),
                              "select MoveUserToFld(\"joanna@example.com\",\"ann@example.com\",\"ann_example.com\")"}));
        QVERIFY(s.folders("joanna@example.com").contains("ann_example.com/john_example.com/INBOX|98000|120"));
        QVERIFY(!serverUsers(*s.sim, "example.com").contains("ann"));
    }

    // ---- The user limit after a partly failed Apply ----

    // The steps run, the server refuses one statement once, Apply fails
    // after some statements went through: the places offered are the
    // limit less the users on the server and those still pending; the next
    // Apply sends the rest, and the places follow the server.
    void userLimitAfterAPartlyFailedApply_data()
    {
        QTest::addColumn<QString>("domain");
        QTest::addColumn<QString>("maxUsers");
        QTest::addColumn<Step>("steps");
        QTest::addColumn<QString>("refused");
        QTest::addColumn<int>("pending");
        QTest::addColumn<QStringList>("finalUsers");
        QTest::newRow("deletes settled")
            << "example.com" << "6"
            << Step([](UsersConsole &s, UserWnd *wnd) {
                   removeAll(s, wnd, {"hkoch", "john", "old.account"},
                             choose(&UserFolderDlg::m_rbDelete, &UserFolderDlg::m_btnOKAll));
               })
            << "DeleteUserFld\\(\"john@" << 0 << QStringList{"admin", "ann", "joanna"};
        QTest::newRow("insert settled")
            << "example.com" << "9"
            << Step([](UsersConsole &s, UserWnd *wnd) {
                   addPlainUser(s, wnd, "x1");
                   addPlainUser(s, wnd, "x2");
               })
            << "insert User set Name='x2'" << 1
            << QStringList{"admin", "ann", "hkoch", "joanna", "john", "old.account", "x1", "x2"};
        QTest::newRow("delete and insert settled")
            << "example.com" << "8"
            << Step([](UsersConsole &s, UserWnd *wnd) {
                   removeAll(s, wnd, {"hkoch"}, choose(&UserFolderDlg::m_rbDelete, &UserFolderDlg::m_btnOK));
                   addPlainUser(s, wnd, "x1");
               })
            << "DeleteUserFld\\(\"hkoch@" << 0
            << QStringList{"admin", "ann", "joanna", "john", "old.account", "x1"};
        QTest::newRow("activation settled")
            << "corp.example.net" << "6"
            << Step([](UsersConsole &s, UserWnd *wnd) {
                   addInMappedDomain(s, wnd, "eclark", true);
                   addInMappedDomain(s, wnd, "x1", false);
               })
            << "insert User set Name='x1'" << 1 << QStringList{"dpatel", "eclark", "jsmith", "rlee", "x1"};
    }
    void userLimitAfterAPartlyFailedApply()
    {
        QFETCH(QString, domain);
        QFETCH(QString, maxUsers);
        QFETCH(Step, steps);
        QFETCH(QString, refused);
        QFETCH(int, pending);
        QFETCH(QStringList, finalUsers);
        QVERIFY(s.sim->engine().updateRows(QStringLiteral("Domain"), {{"MaxUserCount", maxUsers}}));
        UserWnd *wnd = open(domain);
        QVERIFY(wnd);
        steps(s, wnd);
        QCOMPARE(s.boxes(), 0);
        s.sim->failOn(refused, 401, 0, 1);
        s.apply();
        QCOMPARE(s.boxTexts(), QStringList{UtDialogs::escape(QStringLiteral("Error: SQL query illegal"))});
        s.seam->requests.clear();
        const int max = maxUsers.toInt();
        const int onServer = int(serverUsers(*s.sim, domain).size());
        QCOMPARE(wnd->checkUsersCountBeforeAdd(), max - onServer - pending);
        QCOMPARE(s.boxes(), 0);

        s.apply();
        QCOMPARE(s.boxes(), 0);
        QVERIFY(s.ctrl()->isEmpty());
        QCOMPARE(serverUsers(*s.sim, domain), finalUsers);
        QCOMPARE(wnd->checkUsersCountBeforeAdd(), max - int(finalUsers.size()));
        // The refused statement twice, every other once.
        QCOMPARE(s.sent().filter(QRegularExpression(refused)).size(), 2);
    }

    // ---- Revocations after a failure part-way ----

    // The removed users held public-folder rights; the server refuses one
    // revocation once. A further edit files the pending statements anew;
    // the next Apply sends each revocation that has not run, once.
    void revocationsAfterAFailure_data()
    {
        QTest::addColumn<QStringList>("removed");
        QTest::addColumn<int>("refusedAt");
        QTest::newRow("second of one user") << QStringList{"john"} << 1;
        QTest::newRow("second of the second user") << QStringList{"hkoch", "john"} << 3;
        QTest::newRow("first of the second user") << QStringList{"hkoch", "john"} << 2;
    }
    void revocationsAfterAFailure()
    {
        QFETCH(QStringList, removed);
        QFETCH(int, refusedAt);
        QStringList revocations;
        for (const QString &name : removed) {
            const QString address = name + QStringLiteral("@example.com");
            QVERIFY(s.grantPublicRights(address));
            revocations << revoke("#public", address) << revoke("#public@example.com", address);
        }
        UserWnd *wnd = open();
        QVERIFY(wnd);
        removeAll(s, wnd, removed,
                  choose(&UserFolderDlg::m_rbNothing,
                         removed.size() > 1 ? &UserFolderDlg::m_btnOKAll : &UserFolderDlg::m_btnOK));
        QCOMPARE(s.ctrl()->statements(UserWnd::RevokeCtrlId), revocations);
        s.sim->failOn(QRegularExpression::escape(revocations.at(refusedAt)), 401, 0, 1);
        s.apply();
        QCOMPARE(s.boxes(), 1);
        s.seam->requests.clear();
        // A further edit files every pending statement again.
        s.userDialog = [](UserDlg *d) {
            d->m_edDescription->setText("still here");
            d->m_btnOK->click();
        };
        UsersConsole::select(wnd, {"joanna"});
        wnd->m_btnEdit->click();
        QCOMPARE(s.ctrl()->statements(UserWnd::RevokeCtrlId), revocations.mid(refusedAt));
        s.apply();
        QCOMPARE(s.boxes(), 0);
        QVERIFY(s.ctrl()->isEmpty());
        const QStringList sent = s.sent();
        for (qsizetype i = 0; i < revocations.size(); ++i)
            QVERIFY2(sent.count(revocations.at(i)) == (i == refusedAt ? 2 : 1), qPrintable(revocations.at(i)));
        for (const QString &name : removed) {
            QVERIFY(!s.holdsPublicRights(name + QStringLiteral("@example.com")));
            QVERIFY(!serverUsers(*s.sim, "example.com").contains(name));
        }
        QCOMPARE(UsersConsole::serverUser(*s.sim, "joanna", "example.com").value("Description"),
                 QStringLiteral("still here"));
        QVERIFY(wnd->removedRightsUsers().isEmpty());
    }

    // ---- The wizard's Finish after a refused name ----

    // Template "Sales", the login of an existing user, Finish: refused.
    // The name corrected, then Finish at once or after walking to the last
    // page: the insert carries the template's values the pages show.
    void finishAfterARefusedName_data()
    {
        QTest::addColumn<bool>("throughNext");
        QTest::newRow("Finish") << false;
        QTest::newRow("through Next") << true;
    }
    void finishAfterARefusedName()
    {
        QFETCH(bool, throughNext);
        UserWnd *wnd = open();
        QVERIFY(wnd);
        bool refused = false;
        s.userWizard = [&](UserWiz *wiz) {
            UsersConsole::chooseIndex(wiz->m_cboTemplates, 2);
            wiz->next();
            typeInto(wiz->m_edName, "ann");
            wiz->button(QWizard::FinishButton)->click();
            refused = wiz->isVisible() && s.boxTexts() == QStringList{"This user already exists."};
            typeInto(wiz->m_edName, "kate");
            if (throughNext)
                while (wiz->button(QWizard::NextButton)->isEnabled() && wiz->currentPage() != wiz->m_pgRestrictions)
                    wiz->next();
            wiz->button(QWizard::FinishButton)->click();
        };
        wnd->m_btnAdd->click();
        QVERIFY(refused);
        QVERIFY(UsersConsole::names(wnd).contains("kate"));
        QCOMPARE(UsersConsole::names(wnd).count("ann"), 1);
        s.apply();
        QCOMPARE(s.boxes(), 1);
        const QStringList inserts = s.changes().filter("insert User set ");
        QCOMPARE(inserts.size(), 1);
        const QString insert = inserts.first();
        QVERIFY(insert.startsWith("insert User set Name='kate', Domain='example.com'"));
        for (const char *value : {"Rights='1'", "Qstorage='1073741824'", "Qmessage='20000'",
                                  "MaxOutgoingMessageSize='10485760'", "ForwardMode='2'"})
            QVERIFY2(insert.contains(QLatin1String(value)), value);
        const auto kate = UsersConsole::serverUser(*s.sim, "kate", "example.com");
        QCOMPARE(kate.value("Rights"), QStringLiteral("1"));
        QCOMPARE(kate.value("Qstorage"), QStringLiteral("1073741824"));
        QCOMPARE(kate.value("MaxOutgoingMessageSize"), QStringLiteral("10485760"));
        QCOMPARE(kate.value("Groups"), QStringLiteral("Sales,Support"));
        // ann is as she was.
        QCOMPARE(UsersConsole::serverUser(*s.sim, "ann", "example.com").value("Rights"), QStringLiteral("0"));
    }
};

VARDO_TEST_MAIN(TestUserSession)
} // namespace tst_usersession

#include "tst_usersession.moc"
