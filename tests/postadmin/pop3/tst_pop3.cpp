#include "TestMain.h"

#include "ListLookup.h"
#include "Pop3AccountsItem.h"
#include "Pop3Console.h"
#include "VListView.h"
#include "tinydb_defs.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_pop3 {

class TestPop3 : public QObject
{
    Q_OBJECT

    Pop3Console s;

    // Compared as a whole with what the server received, so the order of the columns and the
    // spacing count.
    static inline const QString accountsSelect = QStringLiteral(
        "select Server, User, Mbox, Description, Port, SslMode, Auth_type, Password, Max_msgcount, Max_msgsize, "
        "Enabled, DropDuplicates from Pop3");
    static inline const QString rulesSelect = QStringLiteral("select To, Account, Description, Enabled from Sort");
    static inline const QString started =
        QStringLiteral("<nobr>Action started.<br>You can view its results in the log window.</nobr>");


private slots:
    void initTestCase() { QVERIFY(s.start()); }
    void cleanupTestCase() { s.sim.reset(); }
    void init() { s.init(); }
    void cleanup() { s.cleanup(); }

    // ---- The window and its lists ----

    void opensWithTheAccountsOnly()
    {
        Pop3Wnd *wnd = s.open();
        QVERIFY(wnd);
        QCOMPARE(wnd->m_tab->tabText(0), QStringLiteral("Accounts"));
        QCOMPARE(wnd->m_tab->tabText(1), QStringLiteral("Sorting Rules"));
        // open() clears the recorded statements after the login, so the list starts with the
        // section's own. The rules are not read until their tab is shown, which is why rulesSelect
        // appears after showRules() and not here.
        QCOMPARE(s.sent(), QStringList{accountsSelect});
        QVERIFY(Pop3Console::showRules(wnd));
        QCOMPARE(s.sent(), (QStringList{accountsSelect, rulesSelect}));
        QCOMPARE(wnd->rulesPage()->m_list->topLevelItemCount(), 3);
    }

    void listShowsTheAccounts()
    {
        Pop3Wnd *wnd = s.open();
        QVERIFY(wnd);
        VListView *list = wnd->accountsPage()->m_list;
        QCOMPARE(list->topLevelItemCount(), 3);
        QTreeWidgetItem *office = ListLookup::item(list, QStringLiteral("mail.example.org"));
        QVERIFY(office);
        // Column 2 holds the delivery text made by Pop3AccountsItem::mbox(), and the check mark in
        // column 0 shows whether the account is enabled.
        QCOMPARE(office->text(2), QStringLiteral("Sort with header \"X-Envelope-To\""));
        QCOMPARE(office->checkState(0), Qt::Checked);
        QTreeWidgetItem *ann = ListLookup::item(list, QStringLiteral("pop.example.net"));
        QVERIFY(ann);
        QCOMPARE(ann->text(2), QStringLiteral("To mailbox ann@example.com"));
        QCOMPARE(ListLookup::item(list, QStringLiteral("secure.example.net"))->checkState(0), Qt::Unchecked);
        // The popup: Add, Edit, Remove, separator, the download, separator, columns.
        const QList<QAction *> actions = list->popup()->actions();
        QCOMPARE(actions.size(), 7);
        // The popup holds the page's own action object, not a second one with the same text, so
        // triggering downloadAction() elsewhere is the same as choosing this entry.
        QCOMPARE(actions.at(4), wnd->accountsPage()->downloadAction());
        QCOMPARE(actions.at(4)->text(), QStringLiteral("Download &POP3"));
        QVERIFY(actions.at(3)->isSeparator());
        QVERIFY(actions.at(5)->isSeparator());
    }

    void deliveryTexts_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("header") << "{X-Envelope-To}" << "Sort with header \"X-Envelope-To\"";
        // A single character is returned as it is, even an opening brace: there is no room for a
        // pair of braces around a name.
        QTest::newRow("brace alone") << "{" << "{";
        QTest::newRow("one letter") << "a" << "a";
        QTest::newRow("empty") << "" << "";
        // A leading brace is enough to make the value a header. The first and last characters are
        // then cut off without a look at the last one: {abc gives ab, just as {X-Envelope-To}
        // gives X-Envelope-To.
        QTest::newRow("no closing brace drops the last letter") << "{abc" << "Sort with header \"ab\"";
        QTest::newRow("empty header") << "{}" << "Sort with header \"\"";
        QTest::newRow("address") << "ann@example.com" << "To mailbox ann@example.com";
    }
    void deliveryTexts()
    {
        QFETCH(QString, value);
        QFETCH(QString, text);
        QCOMPARE(Pop3AccountsItem::mbox(value), text);
    }

    void modeAndAuthenticationTexts()
    {
        QCOMPARE(Pop3AccountsItem::sslMode(QStringLiteral("1")), QStringLiteral("Special port"));
        QCOMPARE(Pop3AccountsItem::sslMode(QStringLiteral("2")), QStringLiteral("STLS command"));
        // Mode 0 has no text, whereas authentication 0 below is Plain. Values outside the known
        // ones give an empty text in both functions, and the account dialog likewise shows no
        // option for an unknown authentication.
        QCOMPARE(Pop3AccountsItem::sslMode(QStringLiteral("0")), QString());
        QCOMPARE(Pop3AccountsItem::sslMode(QStringLiteral("3")), QString());
        QCOMPARE(Pop3AccountsItem::sslMode(QStringLiteral("-1")), QString());
        QCOMPARE(Pop3AccountsItem::auth(QStringLiteral("0")), QStringLiteral("Plain"));
        QCOMPARE(Pop3AccountsItem::auth(QStringLiteral("1")), QStringLiteral("APOP"));
        QCOMPARE(Pop3AccountsItem::auth(QStringLiteral("2")), QString());
    }

    void checkBoxGivesOneUpdate()
    {
        Pop3Wnd *wnd = s.open();
        QVERIFY(wnd);
        QTreeWidgetItem *backup = ListLookup::item(wnd->accountsPage()->m_list, QStringLiteral("secure.example.net"));
        QVERIFY(backup);
        // Changing the check mark in the list is an edit by itself, with no dialog involved. It
        // stays pending until apply(), and the update then names the one changed column, with
        // server and user as the key.
        backup->setCheckState(0, Qt::Checked);
        s.apply();
        QCOMPARE(s.boxTexts(), QStringList());
        QCOMPARE(s.changes(),
                 QStringList{"update Pop3 set Enabled='1' where Server='secure.example.net' and User='backup'"});
    }

    // ---- The download command ----

    void downloadCommand_data()
    {
        QTest::addColumn<int>("answer"); // -1 no row, -2 refused call
        QTest::addColumn<bool>("readOnly");
        // The number of message boxes: a call that the server refuses shows a box with another
        // text first and then "Action failed.", while a result of 0 or no row at all shows the
        // latter alone.
        QTest::addColumn<int>("boxes");
        QTest::addColumn<QString>("last");
        QTest::newRow("started") << 1 << false << 1 << started;
        QTest::newRow("result 0") << 0 << false << 1 << "Action failed.";
        QTest::newRow("no row") << -1 << false << 1 << "Action failed.";
        QTest::newRow("refused call") << -2 << false << 2 << "Action failed.";
        QTest::newRow("read-only login") << 1 << true << 2 << "Action failed.";
    }
    void downloadCommand()
    {
        QFETCH(int, answer);
        QFETCH(bool, readOnly);
        QFETCH(int, boxes);
        QFETCH(QString, last);
        const QList<SimResult::Column> columns{{QStringLiteral("result"), TinyDBInt, 0}};
        if (answer == 0)
            s.sim->answerProcedure(QStringLiteral("run_pop3"), columns, {{qint64(0)}});
        else if (answer == -1)
            s.sim->answerProcedure(QStringLiteral("run_pop3"), columns, {});
        else if (answer == -2)
            s.sim->failOn(QStringLiteral("run_pop3"), 301);
        Pop3Wnd *wnd = s.open(readOnly);
        QVERIFY(wnd);
        // A pending edit stays pending.
        if (!readOnly)
            ListLookup::item(wnd->accountsPage()->m_list, QStringLiteral("secure.example.net"))->setCheckState(0, Qt::Checked);
        // Forgets the statements that loaded the page, so that the check below sees the download
        // call alone.
        s.sim->clearStatements();
        wnd->accountsPage()->m_btnDownloadPop3->click();
        QCOMPARE(s.boxes(), boxes);
        QCOMPARE(s.boxTexts().last(), last);
        if (answer == -2 || readOnly)
            QVERIFY(s.boxTexts().first() != last);
        // The call goes out for a read-only login too; it is the server's reply that makes it
        // fail.
        QCOMPARE(s.sent(), QStringList{"select run_pop3()"});
        // In a writable session the edit made above is still pending, so the download neither sent
        // nor dropped it. A read-only session had no edit, so there is nothing pending.
        QCOMPARE(s.ctrl()->isEmpty(), readOnly);
    }

    void downloadFromThePopupWithAnEmptyList()
    {
        // Emptied before the section loads, so the list has no row to select. The command has to
        // work all the same, as it takes no account as an argument.
        QVERIFY(s.sim->engine().clearTable(QStringLiteral("Pop3")));
        Pop3Wnd *wnd = s.open();
        QVERIFY(wnd);
        s.sim->clearStatements();
        wnd->accountsPage()->downloadAction()->trigger();
        QCOMPARE(s.boxTexts(), QStringList{started});
        QCOMPARE(s.sent(), QStringList{"select run_pop3()"});
    }

    // ---- The account dialog ----

    void newAccountStartsWithTheDefaults()
    {
        Pop3Wnd *wnd = s.open();
        QVERIFY(wnd);
        // A failing check in here leaves the lambda and not the test function. The OK click at the
        // end is then skipped, and the checks after the Add click can fail as a consequence.
        s.accountDialog = [](Pop3AccountsDlg *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("POP3 Account"));
            QVERIFY(d->m_rbAddress->isChecked());
            QCOMPARE(d->m_edAddress->text(), QString());
            QVERIFY(d->m_edAddress->isEnabled());
            QVERIFY(!d->m_chkUseSSL->isChecked());
            QVERIFY(!d->m_cboMode->isEnabled());
            QCOMPARE(d->m_cboMode->currentText(), QString());
            QVERIFY(!d->m_cboSort->isEnabled());
            QCOMPARE(d->m_edPort->text(), QStringLiteral("110"));
            QCOMPARE(d->m_cboAuth->currentText(), QStringLiteral("Plain"));
            QCOMPARE(d->m_edMaxSize->text(), QStringLiteral("0"));
            QCOMPARE(d->m_cboKB->currentText(), QStringLiteral("kB"));
            QCOMPARE(d->m_edMaxMsg->text(), QStringLiteral("0"));
            // Until a password is entered the field shows a hint in place of a text. The hint
            // differs for a saved account, as untouchedAccountSendsNothing() checks.
            QVERIFY(d->m_edPass->getDummyEnabled());
            QCOMPARE(d->m_edPass->getDummyText(), QStringLiteral("[To define a new password, click here]"));
            d->m_edServer->setText(QStringLiteral("pop.example.com"));
            d->m_edUser->setText(QStringLiteral("carl"));
            d->m_edPass->setPassword(QStringLiteral("s3cret!"));
            d->m_edAddress->setText(QStringLiteral("carl@example.com"));
            d->m_btnOK->click();
        };
        wnd->accountsPage()->m_btnAdd->click();
        QCOMPARE(s.accountDialogs, 1);
        QCOMPARE(wnd->accountsPage()->m_list->topLevelItemCount(), 4);
        s.apply();
        QCOMPARE(s.boxTexts(), QStringList());
        const QStringList changes = s.changes();
        QCOMPARE(changes.size(), 1);
        // Compared by its beginning and by single parts, since the insert holds further columns.
        // The password is checked through verifyPassword() against the stored row and not by its
        // text in the statement.
        QVERIFY(changes.first().startsWith(QStringLiteral("insert Pop3 set Server='pop.example.com', User='carl'")));
        QVERIFY(changes.first().contains(QStringLiteral("Max_msgsize='0'")));
        QVERIFY(changes.first().contains(QStringLiteral("Max_msgcount='0'")));
        QVERIFY(s.sim->verifyPassword(QStringLiteral("Pop3"),
                                      {{QStringLiteral("Server"), QStringLiteral("pop.example.com")},
                                       {QStringLiteral("User"), QStringLiteral("carl")}},
                                      QStringLiteral("Password"), QStringLiteral("s3cret!")));
    }

    void untouchedAccountSendsNothing_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("authType"); // stored for every account; empty: the sample's
        QTest::addColumn<bool>("unitRechosen");
        QTest::newRow("sorting by a header, 3 MB") << "mail.example.org" << "" << false;
        // 1500 bytes are shown as 1 kB, because 1500 / 1024 is cut to 1. Writing the shown number
        // back would store 1024, so a size that was not touched must not be written.
        QTest::newRow("1500 bytes stay") << "secure.example.net" << "" << false;
        QTest::newRow("3 MB, unit re-chosen") << "mail.example.org" << "" << true;
        QTest::newRow("1500 bytes, unit re-chosen") << "secure.example.net" << "" << true;
        QTest::newRow("unknown authentication 2") << "secure.example.net" << "2" << false;
        QTest::newRow("unknown authentication -1") << "mail.example.org" << "-1" << false;
    }
    void untouchedAccountSendsNothing()
    {
        QFETCH(QString, server);
        QFETCH(QString, authType);
        QFETCH(bool, unitRechosen);
        // Stored before the section is opened, because the list and the dialog work on the values
        // loaded then.
        if (!authType.isEmpty())
            s.store("Pop3", "Auth_type", authType);
        Pop3Wnd *wnd = s.open();
        QVERIFY(wnd);
        VListView *list = wnd->accountsPage()->m_list;
        ListLookup::selectOnly(list, ListLookup::item(list, server));
        s.accountDialog = [server, authType, unitRechosen](Pop3AccountsDlg *d) {
            if (server == QLatin1String("mail.example.org")) {
                QVERIFY(d->m_rbSort->isChecked());
                QCOMPARE(d->m_cboSort->currentText(), QStringLiteral("X-Envelope-To"));
                QVERIFY(!d->m_edAddress->isEnabled());
                QCOMPARE(d->m_edAddress->text(), QString());
                QCOMPARE(d->m_edMaxSize->text(), QStringLiteral("3"));
                QCOMPARE(d->m_cboKB->currentText(), QStringLiteral("MB"));
                if (authType.isEmpty())
                    QCOMPARE(d->m_cboAuth->currentText(), QStringLiteral("APOP"));
            } else {
                QCOMPARE(d->m_edMaxSize->text(), QStringLiteral("1"));
                QCOMPARE(d->m_cboKB->currentText(), QStringLiteral("kB"));
                QVERIFY(d->m_chkUseSSL->isChecked());
                QCOMPARE(d->m_cboMode->currentText(), QStringLiteral("Special port"));
                QCOMPARE(d->m_edPort->text(), QStringLiteral("995"));
                QVERIFY(d->portIsDefault());
            }
            // A kind without an option shows none.
            if (!authType.isEmpty()) {
                // Index -1 means that no option is chosen. OK must then keep the stored 2 or -1
                // and not replace it with Plain or some other value taken from the box.
                QCOMPARE(d->m_cboAuth->currentIndex(), -1);
                QCOMPARE(d->m_cboAuth->currentText(), QString());
            }
            // The administrator picks the unit already shown.
            if (unitRechosen) {
                // Setting the index already shown changes nothing, and QComboBox emits activated()
                // for a choice by the user, not for setCurrentIndex(). The test therefore emits it
                // by hand to act out the choice.
                const int shown = d->m_cboKB->currentIndex();
                d->m_cboKB->setCurrentIndex(shown);
                emit d->m_cboKB->activated(shown);
            }
            QCOMPARE(d->m_edPass->getDummyText(), QStringLiteral("[To change the saved password, click here]"));
            d->m_btnOK->click();
        };
        wnd->accountsPage()->m_btnEdit->click();
        QCOMPARE(s.accountDialogs, 1);
        // OK on an untouched account leaves no pending change, so there is nothing for an apply to
        // send. On a failure the message lists the statements that were found.
        QVERIFY2(s.ctrl()->isEmpty(), qPrintable(s.ctrl()->statements().join(u'\n')));
    }

    // A kind without an option is written once the administrator picks one.
    void unknownAuthenticationIsWrittenOncePicked_data()
    {
        QTest::addColumn<int>("picked");
        QTest::addColumn<QString>("written");
        // The index of the option is also the stored code: Plain is 0 and APOP is 1.
        QTest::newRow("Plain") << 0 << "0";
        QTest::newRow("APOP") << 1 << "1";
    }
    void unknownAuthenticationIsWrittenOncePicked()
    {
        QFETCH(int, picked);
        QFETCH(QString, written);
        s.store("Pop3", "Auth_type", "2");
        Pop3Wnd *wnd = s.open();
        QVERIFY(wnd);
        VListView *list = wnd->accountsPage()->m_list;
        ListLookup::selectOnly(list, ListLookup::item(list, QStringLiteral("secure.example.net")));
        s.accountDialog = [picked](Pop3AccountsDlg *d) {
            // The index is set before activated() is emitted, so that a handler reading the box
            // finds the new choice. The account starts with the unknown value 2, so picking Plain
            // is a change although Plain is the default of a new account.
            d->m_cboAuth->setCurrentIndex(picked);
            emit d->m_cboAuth->activated(picked);
            d->m_btnOK->click();
        };
        wnd->accountsPage()->m_btnEdit->click();
        QCOMPARE(s.accountDialogs, 1);
        s.apply();
        QCOMPARE(s.changes(), QStringList{"update Pop3 set Auth_type='" + written
                                          + "' where Server='secure.example.net' and User='backup'"});
    }

    // Another unit than the one shown writes the number in that unit.
    void otherUnitWritesTheSize()
    {
        Pop3Wnd *wnd = s.open();
        QVERIFY(wnd);
        VListView *list = wnd->accountsPage()->m_list;
        ListLookup::selectOnly(list, ListLookup::item(list, QStringLiteral("secure.example.net")));
        s.accountDialog = [](Pop3AccountsDlg *d) {
            // The stored 1500 bytes are shown as 1 kB. Choosing MB keeps the number 1, and OK
            // writes 1 * 1048576 = 1048576 bytes. This is a real change of unit, unlike the
            // re-chosen one above, and so it is written.
            d->m_cboKB->setCurrentIndex(1);
            emit d->m_cboKB->activated(1);
            d->m_btnOK->click();
        };
        wnd->accountsPage()->m_btnEdit->click();
        s.apply();
        QCOMPARE(s.changes(), QStringList{"update Pop3 set Max_msgsize='1048576' "
                                          "where Server='secure.example.net' and User='backup'"});
    }

    void portFollowsTheSecurityChoice()
    {
        Pop3Wnd *wnd = s.open();
        QVERIFY(wnd);
        s.accountDialog = [](Pop3AccountsDlg *d) {
            // A new account starts with port 110. Turning security on selects the first mode,
            // whose port is 995; the second mode goes back to 110, and the first one gives 995
            // again. The port follows as long as it still holds the default of the previous
            // choice.
            d->m_chkUseSSL->click();
            QCOMPARE(d->m_edPort->text(), QStringLiteral("995"));
            d->m_cboMode->setCurrentIndex(1);
            emit d->m_cboMode->activated(1);
            QCOMPARE(d->m_edPort->text(), QStringLiteral("110"));
            d->m_cboMode->setCurrentIndex(0);
            emit d->m_cboMode->activated(0);
            QCOMPARE(d->m_edPort->text(), QStringLiteral("995"));
            // A typed port stays through the mode change; Default puts 110.
            d->m_edPort->setText(QStringLiteral("2000"));
            d->m_cboMode->setCurrentIndex(1);
            emit d->m_cboMode->activated(1);
            QCOMPARE(d->m_edPort->text(), QStringLiteral("2000"));
            d->m_btnDefault->click();
            QCOMPARE(d->m_edPort->text(), QStringLiteral("110"));
            // The second mode and the plain connection share port 110, so switching security off
            // changes nothing here.
            d->m_chkUseSSL->click();
            QCOMPARE(d->m_edPort->text(), QStringLiteral("110"));
        };
        wnd->accountsPage()->m_btnAdd->click();
        QCOMPARE(s.accountDialogs, 1);
        // The handler never clicks OK, so whatever was typed in the dialog is dropped.
        QVERIFY(s.ctrl()->isEmpty());
    }

    void unitChangeLowersTheNumber()
    {
        Pop3Wnd *wnd = s.open();
        QVERIFY(wnd);
        s.accountDialog = [](Pop3AccountsDlg *d) {
            d->m_edMaxSize->setText(QStringLiteral("5000"));
            d->m_cboKB->setCurrentIndex(1);
            emit d->m_cboKB->activated(1);
            // The number is limited, not converted: 5000 kB does not become 4 MB but 2047, and
            // 2047 MB is 2146435072 bytes, the last whole MB below 2^31.
            QCOMPARE(d->m_edMaxSize->text(), QStringLiteral("2047"));
            d->m_cboKB->setCurrentIndex(0);
            emit d->m_cboKB->activated(0);
            // Going back to kB does not bring back the 5000, since the lowered number has taken
            // its place.
            QCOMPARE(d->m_edMaxSize->text(), QStringLiteral("2047"));
        };
        wnd->accountsPage()->m_btnAdd->click();
        QCOMPARE(s.accountDialogs, 1);
    }

    void accountChecksOnOk_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("box");
        // The tab that has to be in front after the refusal. The handler goes to tab 1 before it
        // clicks OK, so a 0 shows that the dialog itself turned back to the page with the missing
        // field.
        QTest::addColumn<int>("tab");
        QTest::newRow("no server") << "" << "u" << "110" << "You must fill the server name and the user name." << 0;
        QTest::newRow("no user") << "s" << "" << "110" << "You must fill the server name and the user name." << 0;
        QTest::newRow("port 0") << "s" << "u" << "0" << "Specify the valid port, please." << 1;
        // Server and user are compared without regard to case, so these capitals match the sample
        // account at pop.example.net.
        QTest::newRow("duplicate in another case")
            << "POP.Example.net" << "ANN" << "110" << "POP3 account with this name and server is already defined!" << 1;
    }
    void accountChecksOnOk()
    {
        QFETCH(QString, server);
        QFETCH(QString, user);
        QFETCH(QString, port);
        QFETCH(QString, box);
        QFETCH(int, tab);
        Pop3Wnd *wnd = s.open();
        QVERIFY(wnd);
        // Both start with values that fail the checks below, in case the handler is never run.
        // They are read inside the handler, while the dialog still exists.
        bool open = false;
        int current = -1;
        s.accountDialog = [&](Pop3AccountsDlg *d) {
            d->m_edServer->setText(server);
            d->m_edUser->setText(user);
            // An empty address would bring up a question of its own, and the box expected here
            // would not be the only one.
            d->m_edAddress->setText(QStringLiteral("x@example.com"));
            d->m_tab->setCurrentIndex(1);
            d->m_edPort->setText(port);
            d->m_btnOK->click();
            open = d->isVisible();
            current = d->m_tab->currentIndex();
        };
        wnd->accountsPage()->m_btnAdd->click();
        QVERIFY(open);
        QCOMPARE(current, tab);
        QCOMPARE(s.boxTexts(), QStringList{box});
        QCOMPARE(wnd->accountsPage()->m_list->topLevelItemCount(), 3);
        QVERIFY(s.ctrl()->isEmpty());
    }

    void emptyAddressWithNoStoresEmptyMbox()
    {
        Pop3Wnd *wnd = s.open();
        QVERIFY(wnd);
        // Answers the question about the empty address. No means going on without one, so OK still
        // closes the dialog and the account is added.
        s.boxAnswers = {QMessageBox::No};
        s.accountDialog = [](Pop3AccountsDlg *d) {
            d->m_edServer->setText(QStringLiteral("pop.example.com"));
            d->m_edUser->setText(QStringLiteral("dora"));
            d->m_edMaxMsg->clear();
            d->m_btnOK->click();
        };
        wnd->accountsPage()->m_btnAdd->click();
        QCOMPARE(s.boxes(), 1);
        QVERIFY(s.boxTexts().first().startsWith(QStringLiteral("You should fill the address field.")));
        s.apply();
        const QStringList changes = s.changes();
        QCOMPARE(changes.size(), 1);
        // The empty mailbox is left out of the insert rather than written as an empty text. The
        // same holds for the password, which was never entered.
        QVERIFY(!changes.first().contains(QStringLiteral("Mbox=")));
        // An empty count is no limit.
        QVERIFY(changes.first().contains(QStringLiteral("Max_msgcount='0'")));
        QVERIFY(!changes.first().contains(QStringLiteral("Password")));
    }

    void headerTypedIsStoredBraced_data()
    {
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("stored");
        QTest::newRow("typed header") << "X-Original-To" << "{X-Original-To}";
        QTest::newRow("empty header") << "" << "{}";
    }
    void headerTypedIsStoredBraced()
    {
        QFETCH(QString, header);
        QFETCH(QString, stored);
        Pop3Wnd *wnd = s.open();
        QVERIFY(wnd);
        VListView *list = wnd->accountsPage()->m_list;
        ListLookup::selectOnly(list, ListLookup::item(list, QStringLiteral("pop.example.net")));
        s.accountDialog = [header](Pop3AccountsDlg *d) {
            // Switching from an address to sorting disables the address field and offers Received
            // as the header. The test then replaces that text, which an editable combo box allows
            // for names that are not in its list.
            d->m_rbSort->click();
            QVERIFY(!d->m_edAddress->isEnabled());
            QCOMPARE(d->m_cboSort->currentText(), QStringLiteral("Received"));
            d->m_cboSort->setEditText(header);
            d->m_btnOK->click();
        };
        wnd->accountsPage()->m_btnEdit->click();
        s.apply();
        QCOMPARE(s.boxTexts(), QStringList());
        // Reads the table itself to see what was stored: column 0 is the server and column 2 the
        // mailbox value. The header gets its braces on saving, so X-Original-To becomes
        // {X-Original-To} and an empty header becomes {}.
        const SimResult r = s.sim->rows(QStringLiteral("Pop3"));
        // Without this flag the loop would pass silently if the account were missing from the
        // table.
        bool found = false;
        for (const QVariantList &row : r.rows) {
            if (row.value(0).toString() == QLatin1String("pop.example.net")) {
                QCOMPARE(row.value(2).toString(), stored);
                found = true;
            }
        }
        QVERIFY(found);
    }

    // ---- Sorting rules ----

    void ruleDialogRefusesADuplicate()
    {
        Pop3Wnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(Pop3Console::showRules(wnd));
        bool open = false;
        s.ruleDialog = [&open](Pop3RulesDlg *d) {
            // Address and account are typed with capitals: a rule counts as a duplicate when both
            // match without regard to case. The dialog then stays open and the list keeps its
            // three rules.
            d->m_edTo->setText(QStringLiteral("SALES@example.org"));
            d->m_edAccount->setText(QStringLiteral("ANN@example.com"));
            d->m_btnOK->click();
            open = d->isVisible();
        };
        wnd->rulesPage()->m_btnAdd->click();
        QVERIFY(open);
        QCOMPARE(s.boxTexts(), QStringList{"This sorting rule is already defined."});
        QCOMPARE(wnd->rulesPage()->m_list->topLevelItemCount(), 3);
    }

    void ruleIsAddedAndReadBack()
    {
        Pop3Wnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(Pop3Console::showRules(wnd));
        s.ruleDialog = [](Pop3RulesDlg *d) {
            d->m_edTo->setText(QStringLiteral("*@example.net"));
            d->m_edAccount->setText(QStringLiteral("bob@example.com"));
            d->m_edDesc->setText(QStringLiteral("Partners"));
            d->m_btnOK->click();
        };
        wnd->rulesPage()->m_btnAdd->click();
        QCOMPARE(s.ruleDialogs, 1);
        s.apply();
        QCOMPARE(s.boxTexts(), QStringList());
        // The rule is written as enabled although the handler never touches that setting, so a new
        // rule starts out enabled.
        QCOMPARE(s.changes(), QStringList{"insert Sort set To='*@example.net', Account='bob@example.com', "
                                          "Description='Partners', Enabled='1'"});
    }

    void incompleteRuleAsks_data()
    {
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("account");
        // A part of the question's text that tells which of the two fields it is about.
        QTest::addColumn<QString>("question");
        // With both fields empty the sort address is asked about first, and the deliver-to field
        // is not asked about in the same attempt.
        QTest::newRow("empty new rule") << "" << "" << "Sort address";
        // A lone star passes as a sort address but not as a place to deliver to, so the question
        // is about the second field.
        QTest::newRow("star as deliver-to") << "*" << "*" << "Deliver to";
        QTest::newRow("star at alone") << "*@" << "bob@example.com" << "Sort address";
    }
    void incompleteRuleAsks()
    {
        QFETCH(QString, to);
        QFETCH(QString, account);
        QFETCH(QString, question);
        Pop3Wnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(Pop3Console::showRules(wnd));
        // Yes goes back to the dialog to complete the rule, so it must still be open after the OK
        // click.
        s.boxAnswers = {QMessageBox::Yes};
        bool open = false;
        s.ruleDialog = [&](Pop3RulesDlg *d) {
            d->m_edTo->setText(to);
            d->m_edAccount->setText(account);
            d->m_btnOK->click();
            open = d->isVisible();
        };
        wnd->rulesPage()->m_btnAdd->click();
        QVERIFY(open);
        QCOMPARE(s.boxes(), 1);
        QVERIFY2(s.boxTexts().first().contains(question), qPrintable(s.boxTexts().first()));
    }
};

VARDO_TEST_MAIN(TestPop3)
} // namespace tst_pop3
#include "tst_pop3.moc"
