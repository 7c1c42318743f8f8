// Removing users in the Users window on the stand-in server's sample
// population: the checks before a user goes, the folder question with its
// "for all" choices, the order of the statements Apply sends (deletes,
// folder statements, revocations), Reset, and a refused folder statement.

#include "TestMain.h"

#include "DBConn.h"
#include "DBCtrl.h"
#include "PublicFolderAcl.h"
#include "UsersConsole.h"
#include "UtDialogs.h"
#include "UtGlobals.h"
#include "UtKontainer.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

#include <functional>

namespace tst_userremove {

namespace {

using Answer = std::function<void(UserFolderDlg *)>;

const QRegularExpression removal(QStringLiteral("^(delete from User|select (DeleteUserFld|MoveUserToFld|FolderSetAcl))"));

QString deleteUser(const QString &name)
{
    return QStringLiteral("delete from User where Name='%1' and Domain='example.com' controls ProviderID=0").arg(name);
}

Answer moveTo(const QString &target, bool forAll)
{
    return [target, forAll](UserFolderDlg *d) {
        d->m_rbMove->click();
        d->m_edUser->setText(target);
        (forAll ? d->m_btnOKAll : d->m_btnOK)->click();
    };
}

Answer choose(QRadioButton *UserFolderDlg::*button, QPushButton *UserFolderDlg::*ok)
{
    return [button, ok](UserFolderDlg *d) {
        (d->*button)->click();
        (d->*ok)->click();
    };
}

} // namespace

class TestUserRemove : public QObject
{
    Q_OBJECT

    UsersConsole s;

    QStringList userNames() const
    {
        QStringList out;
        for (const QVariantList &row : s.sim->rows(QStringLiteral("User")).rows)
            if (row.at(1).toString() == QLatin1String("example.com"))
                out << row.at(0).toString();
        return out;
    }
    UserWnd *removeUsers(const QStringList &users, const QList<Answer> &answers)
    {
        UserWnd *wnd = s.open();
        if (!wnd)
            return nullptr;
        UsersConsole::select(wnd, users);
        s.sim->clearStatements();
        s.folderDialogs = answers;
        wnd->m_btnRemove->click();
        return wnd;
    }

private slots:
    void initTestCase() { QVERIFY(s.start()); }
    void cleanupTestCase() { s.sim.reset(); }
    void init() { s.prepare(); }
    void cleanup() { QVERIFY(s.cleanupAll()); }

    // "OK for All" with Move in the first dialog: no further question;
    // Apply deletes the users, moves their folders, then revokes the
    // public-folder rights of the one holding them.
    void moveForAll()
    {
        QVERIFY(s.grantPublicRights(QStringLiteral("john@example.com")));
        UserWnd *wnd = removeUsers({"ann", "john"}, {[](UserFolderDlg *d) {
                                        QVERIFY(!d->m_btnOKAll->isHidden());
                                        QVERIFY(!d->m_btnCancelAll->isHidden());
                                        moveTo(QStringLiteral("joanna@example.com"), true)(d);
                                    }});
        QVERIFY(wnd);
        QCOMPARE(s.folderDialogCount, 1);
        QCOMPARE(s.boxes(), 0);
        QVERIFY(!UsersConsole::names(wnd).contains("ann"));
        QVERIFY(!UsersConsole::names(wnd).contains("john"));
        QCOMPARE(wnd->removedRightsUsers(), QStringList{"john@example.com"});
        QVERIFY(s.sent().filter(removal).isEmpty());
        s.apply();
        QCOMPARE(s.boxes(), 0);
        QCOMPARE(s.sent().filter(removal),
                 (QStringList{deleteUser("ann"), deleteUser("john"),
                              "select MoveUserToFld(\"joanna@example.com\",\"ann@example.com\",\"ann_example.com\")",
                              "select MoveUserToFld(\"joanna@example.com\",\"john@example.com\",\"john_example.com\")",
                              "select FolderSetAcl(\"#public\", \"john@example.com\", \"\", \"0\")",
                              "select FolderSetAcl(\"#public@example.com\", \"john@example.com\", \"\", \"0\")"}));
        QVERIFY(!userNames().contains("ann"));
        QVERIFY(!userNames().contains("john"));
        QCOMPARE(s.folders("joanna@example.com"),
                 (QStringList{"INBOX|0|0", "ann_example.com/Deleted Items|4|2", "ann_example.com/INBOX|8|3",
                              "john_example.com/Deleted Items|0|0", "john_example.com/INBOX|98000|120"}));
        QVERIFY(s.folders("ann@example.com").isEmpty());
        QVERIFY(!s.holdsPublicRights(QStringLiteral("john@example.com")));
        QVERIFY(wnd->folderActions().empty());
        QVERIFY(wnd->removedRightsUsers().isEmpty());
        QVERIFY(s.ctrl()->isEmpty());
    }

    // Each choice of the question for one user: the buttons "for all" are
    // not there; the statement it gives.
    void oneUser_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QStringList>("folderStatements");
        QTest::addColumn<QStringList>("annFolders");
        QTest::newRow("leave") << choose(&UserFolderDlg::m_rbNothing, &UserFolderDlg::m_btnOK) << QStringList()
                               << QStringList{"Deleted Items|4|2", "INBOX|8|3"};
        QTest::newRow("delete") << choose(&UserFolderDlg::m_rbDelete, &UserFolderDlg::m_btnOK)
                                << QStringList{"select DeleteUserFld(\"ann@example.com\")"} << QStringList();
        QTest::newRow("move") << moveTo(QStringLiteral("john@example.com"), false)
                              << QStringList{"select MoveUserToFld(\"john@example.com\",\"ann@example.com\","
                                             "\"ann_example.com\")"}
                              << QStringList();
    }
    void oneUser()
    {
        QFETCH(Answer, answer);
        QFETCH(QStringList, folderStatements);
        QFETCH(QStringList, annFolders);
        UserWnd *wnd = removeUsers({"ann"}, {[answer](UserFolderDlg *d) {
                                       QVERIFY(d->m_btnOKAll->isHidden());
                                       QVERIFY(d->m_btnCancelAll->isHidden());
                                       QCOMPARE(d->windowTitle(), QStringLiteral("Remove user"));
                                       // The user's storage from the statistics row.
                                       QVERIFY(d->m_lblInfo->text().contains("<b>ann (Ann Miller)</b>"));
                                       QVERIFY(d->m_lblInfo->text().contains(
                                           StatisticTextBrowser::formatBytes(QStringLiteral("1500"))));
                                       answer(d);
                                   }});
        QVERIFY(wnd);
        QCOMPARE(s.folderDialogCount, 1);
        s.apply();
        QCOMPARE(s.boxes(), 0);
        QCOMPARE(s.sent().filter(removal), QStringList{deleteUser("ann")} + folderStatements);
        QCOMPARE(s.folders("ann@example.com"), annFolders);
    }

    // Move with an empty field keeps OK off; a receiver being removed, or
    // the user himself, is refused with a warning and the dialog stays.
    void moveNeedsAReceiverWhoStays()
    {
        UserWnd *wnd = removeUsers({"ann", "john"}, {[this](UserFolderDlg *d) {
                                        d->m_rbMove->click();
                                        QVERIFY(d->m_edUser->isEnabled());
                                        QVERIFY(!d->m_btnOK->isEnabled());
                                        QVERIFY(!d->m_btnOKAll->isEnabled());
                                        d->m_edUser->setText("John@Example.com");
                                        QVERIFY(d->m_btnOK->isEnabled());
                                        d->m_btnOKAll->click();
                                        QCOMPARE(s.boxes(), 1);
                                        d->m_edUser->setText("ann@example.com");
                                        d->m_btnOK->click();
                                        QCOMPARE(s.boxes(), 2);
                                        d->m_edUser->setText("not an address");
                                        d->m_btnOK->click();
                                        QCOMPARE(s.boxes(), 3);
                                        QVERIFY(d->isVisible());
                                        d->m_btnCancelAll->click();
                                    }});
        QVERIFY(wnd);
        QCOMPARE(s.folderDialogCount, 1);
        QVERIFY(UsersConsole::names(wnd).contains("ann"));
        QVERIFY(UsersConsole::names(wnd).contains("john"));
        QVERIFY(wnd->folderActions().empty());
    }

    // "Cancel for All" in the second of three dialogs keeps the second and
    // the third user.
    void cancelForAllInTheSecond()
    {
        UserWnd *wnd = removeUsers({"ann", "hkoch", "john"},
                                   {choose(&UserFolderDlg::m_rbDelete, &UserFolderDlg::m_btnOK),
                                    [](UserFolderDlg *d) { d->m_btnCancelAll->click(); }});
        QVERIFY(wnd);
        QCOMPARE(s.folderDialogCount, 2);
        const QStringList names = UsersConsole::names(wnd);
        QVERIFY(!names.contains("ann"));
        QVERIFY(names.contains("hkoch"));
        QVERIFY(names.contains("john"));
        s.apply();
        QCOMPARE(s.sent().filter(removal),
                 (QStringList{deleteUser("ann"), "select DeleteUserFld(\"ann@example.com\")"}));
    }

    // The next dialog opens with the last accepted choice and receiver.
    void theLastChoiceComesBack()
    {
        UserWnd *wnd = removeUsers({"ann"}, {moveTo(QStringLiteral("joanna@example.com"), false)});
        QVERIFY(wnd);
        UsersConsole::select(wnd, {"john"});
        s.folderDialogs = {[](UserFolderDlg *d) {
            QVERIFY(d->m_rbMove->isChecked());
            QCOMPARE(d->m_edUser->text(), QStringLiteral("joanna@example.com"));
            d->m_btnCancel->click();
        }};
        wnd->m_btnRemove->click();
        QCOMPARE(s.folderDialogCount, 2);
        QVERIFY(UsersConsole::names(wnd).contains("john"));
    }

    // The administration login's own account stays, with the warning; the
    // other selected users are still asked for.
    void ownAccountIsRefused()
    {
        // The login as the launcher's record gives it: the fixture's
        // "Admin", without a domain.
        kont()->save(QLatin1String(utKontUser), QString::fromLatin1(AdminSimFixture::adminUser));
        // "admin" is also the public-folder administrator: the login check
        // comes first, no question is asked for him.
        UserWnd *wnd = removeUsers({"admin", "ann"}, {choose(&UserFolderDlg::m_rbNothing, &UserFolderDlg::m_btnOK)});
        QVERIFY(wnd);
        QCOMPARE(s.boxTexts(), QStringList{"User 'admin@example.com' is currently logged in. Such user cannot be "
                                           "removed."});
        QCOMPARE(s.folderDialogCount, 1);
        QVERIFY(UsersConsole::names(wnd).contains("admin"));
        QVERIFY(!UsersConsole::names(wnd).contains("ann"));
    }

    // The public-folder administrator is removed only after Yes.
    void publicAdministrator_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("no") << false;
        QTest::newRow("yes") << true;
    }
    void publicAdministrator()
    {
        QFETCH(bool, yes);
        QVERIFY(s.sim->engine().updateRows(QStringLiteral("Misc"), {{"PublicAdmin", "john@example.com"}}));
        s.boxAnswers = {yes ? QMessageBox::Yes : QMessageBox::No};
        UserWnd *wnd = removeUsers({"john"}, {choose(&UserFolderDlg::m_rbNothing, &UserFolderDlg::m_btnOK)});
        QVERIFY(wnd);
        QCOMPARE(s.boxTexts(),
                 QStringList{"User 'john' is a public folder administrator. Do you really want to remove him/her?"});
        QCOMPARE(s.folderDialogCount, yes ? 1 : 0);
        QCOMPARE(UsersConsole::names(wnd).contains("john"), !yes);
    }

    // A user added in the window and removed again: no question, no
    // statement, and a place under the limit again.
    void addedThenRemoved()
    {
        UserWnd *wnd = s.open();
        QVERIFY(wnd);
        QTreeWidgetItem *item = UsersConsole::addLocal(wnd, QStringLiteral("fresh"));
        QVERIFY(item);
        QVERIFY(wnd->current());
        const int added = wnd->current()->added;
        UsersConsole::select(wnd, {"fresh"});
        s.sim->clearStatements();
        wnd->m_btnRemove->click();
        QCOMPARE(s.folderDialogCount, 0);
        QVERIFY(!UsersConsole::names(wnd).contains("fresh"));
        QCOMPARE(wnd->current()->added, added - 1);
        QVERIFY(wnd->folderActions().empty());
        QVERIFY(s.ctrl()->isEmpty());
        s.apply();
        QVERIFY(s.sent().filter(removal).isEmpty());
    }

    // A removal not yet applied frees one place under a full domain's
    // limit; Reset takes it back.
    void removalFreesAPlace()
    {
        QVERIFY(s.sim->engine().updateRows(QStringLiteral("Domain"), {{"MaxUserCount", "6"}}));
        UserWnd *wnd = removeUsers({"hkoch"}, {choose(&UserFolderDlg::m_rbNothing, &UserFolderDlg::m_btnOK)});
        QVERIFY(wnd);
        QCOMPARE(wnd->checkUsersCountBeforeAdd(), 1);
        QCOMPARE(s.boxes(), 0);
        s.reset();
        QCOMPARE(wnd->checkUsersCountBeforeAdd(), 0);
        QCOMPARE(s.boxes(), 1);
    }

    void resetForgetsTheRemoval()
    {
        QVERIFY(s.grantPublicRights(QStringLiteral("ann@example.com")));
        UserWnd *wnd = removeUsers({"ann"}, {choose(&UserFolderDlg::m_rbDelete, &UserFolderDlg::m_btnOK)});
        QVERIFY(wnd);
        QCOMPARE(wnd->folderActions().size(), size_t(1));
        QCOMPARE(wnd->removedRightsUsers(), QStringList{"ann@example.com"});
        s.reset();
        QVERIFY(wnd->folderActions().empty());
        QVERIFY(wnd->removedRightsUsers().isEmpty());
        QVERIFY(s.ctrl()->isEmpty());
        QVERIFY(waitUntil([wnd] { return UsersConsole::names(wnd).contains("ann"); }));
        s.apply();
        QVERIFY(s.sent().filter(removal).isEmpty());
        QCOMPARE(s.folders("ann@example.com"), (QStringList{"Deleted Items|4|2", "INBOX|8|3"}));
    }

    // The server refuses the second of three folder statements: the
    // warning; the next Apply, after a further edit too, sends only the
    // refused statement and the rest, every statement once.
    void refusedFolderStatement()
    {
        UserWnd *wnd = removeUsers({"ann", "hkoch", "john"},
                                   {choose(&UserFolderDlg::m_rbDelete, &UserFolderDlg::m_btnOKAll)});
        QVERIFY(wnd);
        QCOMPARE(s.folderDialogCount, 1);
        s.sim->failOn(QStringLiteral("DeleteUserFld\\(\"hkoch@"), 401, 0, 1);
        s.apply();
        QCOMPARE(s.boxTexts(), QStringList{UtDialogs::escape(QStringLiteral("Error: SQL query illegal"))});
        s.seam->requests.clear();
        QCOMPARE(wnd->folderActions().size(), size_t(2));
        QCOMPARE(s.ctrl()->statements(), (QStringList{"select DeleteUserFld(\"hkoch@example.com\")",
                                                      "select DeleteUserFld(\"john@example.com\")"}));
        // A further edit files the statements anew.
        s.userDialog = [](UserDlg *d) {
            d->m_edDescription->setText("still here");
            d->m_btnOK->click();
        };
        UsersConsole::select(wnd, {"joanna"});
        wnd->m_btnEdit->click();
        QCOMPARE(s.ctrl()->statements().size(), 3);
        s.apply();
        QCOMPARE(s.boxTexts(), QStringList());
        const QStringList sent = s.sent().filter(removal);
        for (const QString &statement :
             {deleteUser("ann"), deleteUser("hkoch"), deleteUser("john"),
              QStringLiteral("select DeleteUserFld(\"ann@example.com\")"),
              QStringLiteral("select DeleteUserFld(\"john@example.com\")")})
            QVERIFY2(sent.count(statement) == 1, qPrintable(statement));
        QCOMPARE(sent.count("select DeleteUserFld(\"hkoch@example.com\")"), 2);
        QVERIFY(s.folders("john@example.com").isEmpty());
        QVERIFY(wnd->folderActions().empty());
        QVERIFY(s.ctrl()->isEmpty());
    }

    // The connection goes before the second folder statement runs: the
    // undo commands take over the rest, the window forgets them, a further
    // edit files no folder statement again, and after the reconnection
    // every statement has run once.
    void lostConnectionAtAFolderStatement()
    {
        UserWnd *wnd = removeUsers({"ann", "hkoch", "john"},
                                   {choose(&UserFolderDlg::m_rbDelete, &UserFolderDlg::m_btnOKAll)});
        QVERIFY(wnd);
        const QStringList batch = s.ctrl()->statements();
        QCOMPARE(batch.size(), 6);
        QCOMPARE(batch.at(4), QStringLiteral("select DeleteUserFld(\"hkoch@example.com\")"));
        s.sim->dropBeforeExecuting(QRegularExpression::escape(batch.at(4)), 1);
        s.apply();
        QVERIFY(s.ctrl()->isEmpty());
        QCOMPARE(s.ctrl()->undoCommands(), batch.mid(4));
        QVERIFY(wnd->folderActions().empty());

        // A further removal (no server needed): the folders already dealt
        // with are not filed again.
        UsersConsole::select(wnd, {"old.account"});
        s.folderDialogs = {choose(&UserFolderDlg::m_rbNothing, &UserFolderDlg::m_btnOK)};
        wnd->m_btnRemove->click();
        const QStringList later = s.ctrl()->statements();
        QCOMPARE(later, QStringList{deleteUser("old.account")});

        DBConn *conn = s.console->connection();
        QVERIFY(conn->reconnectHost());
        QVERIFY(waitUntil([conn] { return conn->isConnected(); }));
        QVERIFY(s.ctrl()->synApply(true)); // the held-back statements, as after a reconnection
        QVERIFY(s.ctrl()->undoCommands().isEmpty());
        s.apply();
        QVERIFY(s.ctrl()->isEmpty());
        const QStringList all = s.sent();
        for (const QString &text : batch + later)
            QVERIFY2(all.count(text) == (text == batch.at(4) ? 2 : 1), qPrintable(text));
        QVERIFY(s.folders("john@example.com").isEmpty());
        QVERIFY(!userNames().contains("hkoch"));
    }

    // Name and full name are text in the question; every argument of the
    // folder statement is escaped.
    void namesAreText()
    {
        QVERIFY(s.sim->engine().insertRow(QStringLiteral("User"), {{"Name", "o'ne"}, {"Domain", "example.com"},
                                                                   {"Fullname", "<i>Big</i> & Co"}}));
        UserWnd *wnd = removeUsers({"o'ne"}, {[](UserFolderDlg *d) {
                                       QVERIFY(d->m_lblInfo->text().contains(
                                           "<b>o'ne (&lt;i&gt;Big&lt;/i&gt; &amp; Co)</b>"));
                                       choose(&UserFolderDlg::m_rbDelete, &UserFolderDlg::m_btnOK)(d);
                                   }});
        QVERIFY(wnd);
        QCOMPARE(s.folderDialogCount, 1);
        QCOMPARE(s.ctrl()->statements(UserWnd::FolderCtrlId),
                 QStringList{"select DeleteUserFld(\"o\\'ne@example.com\")"});
        s.apply();
        QCOMPARE(s.boxes(), 0);
        QVERIFY(!userNames().contains("o'ne"));
    }

    // Publish with a pending removal asks to apply it first; No opens
    // nothing. Without pending changes the publishing dialog opens.
    void publishAsksToApplyFirst()
    {
        UserWnd *wnd = removeUsers({"ann"}, {choose(&UserFolderDlg::m_rbNothing, &UserFolderDlg::m_btnOK)});
        QVERIFY(wnd);
        s.boxAnswers = {QMessageBox::No};
        UsersConsole::select(wnd, {"john"});
        s.modalClasses.clear();
        wnd->slotExport();
        QCOMPARE(s.boxTexts(), QStringList{"<nobr>All previous changes must be applied before you can continue.<br>"
                                           "Do you want to apply changes?</nobr>"});
        QCOMPARE(s.modalClasses, QStringList());
        QVERIFY(!s.ctrl()->isEmpty());
        s.apply();
        wnd->slotExport();
        QCOMPARE(s.boxes(), 1);
        QCOMPARE(s.modalClasses, QStringList{"UserExportDlg"});
    }

    // The server refuses to move folders to an unknown user.
    void unknownReceiverIsRefusedByTheServer()
    {
        UserWnd *wnd = removeUsers({"ann"}, {moveTo(QStringLiteral("nobody@example.com"), false)});
        QVERIFY(wnd);
        s.apply();
        QCOMPARE(s.boxes(), 1);
        QVERIFY(!userNames().contains("ann"));
        QCOMPARE(s.folders("ann@example.com"), (QStringList{"Deleted Items|4|2", "INBOX|8|3"}));
        QCOMPARE(wnd->folderActions().size(), size_t(1));
    }
};

VARDO_TEST_MAIN(TestUserRemove)
} // namespace tst_userremove

#include "tst_userremove.moc"
