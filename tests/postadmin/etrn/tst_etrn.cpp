/*
 * Drives the ETRN Download section through its own widgets against a simulated server, then
 * compares the statements that arrived with what the page shows. Rows a test wants in the list are
 * changed before the section opens, because the list is read on opening. Edits only collect as
 * pending statements until Apply sends them. A modal dialog runs inside the click that opens it,
 * so its handler is set beforehand and copies out what the test needs later. One console object
 * serves the whole class, with its init and cleanup run around each test.
 */
#include "TestMain.h"

#include "EtrnConsole.h"
#include "EtrnServersItem.h"
#include "ListLookup.h"
#include "VDlgColumns.h"
#include "VListView.h"
#include "VPushButton.h"
#include "tinydb_defs.h"

#include <QAction>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_etrn {

// The expectations lean on the sample data: relay is enabled, has authentication on and the user
// etrn; mx2 is disabled; the time-out is 300. Changing those values on the simulated server breaks
// comparisons throughout this class, not just in one test.
class TestEtrn : public QObject
{
    Q_OBJECT

    EtrnConsole s;

    // The column order matches the positions used on stored rows below: Server is 0, User 3,
    // Password 4 and Enabled 6.
    static inline const QString serversSelect =
        QStringLiteral("select Server, Domain, Auth, User, Password, Description, Enabled from Odmr");
    // Kept apart from the server select because the options page reads it separately, and only the
    // two-tab shape has that page.
    static inline const QString timeoutSelect = QStringLiteral("select EtrnTimeout from Smtp");
    static inline const QString started =
        QStringLiteral("<nobr>Action started.<br>You can view its results in the log window.</nobr>");
    static inline const QString relay = QStringLiteral("relay.example.net");
    static inline const QString mx2 = QStringLiteral("mx2.example.org");

    // The row of the server table for a server, as the server holds it.
    QVariantList storedRow(const QString &server) const
    {
        // Reads the simulated server's table directly, not the list on the page, so a test can
        // tell a stored change from one that is merely displayed. Only the server name is
        // compared, so it must be unique in the table for the row to be the intended one.
        const SimResult r = s.sim->rows(QStringLiteral("Odmr"));
        for (const QVariantList &row : r.rows)
            if (row.value(0).toString() == server)
                return row;
        // For an unknown server the row is empty, and value(6) on it gives an invalid QVariant.
        // The caller's comparison then fails normally instead of reading out of range.
        return {};
    }
    // Opens the list in either shape.
    EtrnServersWnd *list(bool tabs, bool readOnly = false)
    {
        // Both shapes show the same kind of list page, so a test can run in either one. Null comes
        // back when the section did not open or load, and callers check for it before touching the
        // widgets.
        if (tabs) {
            EtrnWnd *wnd = s.openTabs(readOnly);
            return wnd ? wnd->serversPage() : nullptr;
        }
        return s.openList(readOnly);
    }

private slots:
    // When this check fails, Qt Test runs none of the test functions, so they can rely on a
    // started console.
    void initTestCase() { QVERIFY(s.start()); }
    void cleanupTestCase() { s.sim.reset(); }
    void init() { s.init(); }
    void cleanup() { s.cleanup(); }

    // ---- The two shapes ----

    void osCodeZeroGivesTheTabs()
    {
        EtrnWnd *wnd = s.openTabs();
        QVERIFY(wnd);
        QCOMPARE(wnd->m_tab->count(), 2);
        QCOMPARE(wnd->m_tab->tabText(0), QStringLiteral("Servers"));
        QCOMPARE(wnd->m_tab->tabText(1), QStringLiteral("Options"));
        // The options load when first shown.
        QCOMPARE(s.sent(), QStringList{serversSelect});
        // Switching to the second tab is what triggers the time-out's select, so the statement
        // list grows from one entry to two here and not when the section opens.
        QVERIFY(EtrnConsole::showOptions(wnd));
        QCOMPARE(s.sent(), (QStringList{serversSelect, timeoutSelect}));
        QCOMPARE(wnd->optionsPage()->m_edEtrn->text(), QStringLiteral("300"));
        QVERIFY(s.ctrl()->isEmpty());
    }

    void otherOsCodeGivesTheListAlone()
    {
        EtrnServersWnd *wnd = s.openList();
        QVERIFY(wnd);
        // The pause gives a late statement time to arrive. Without it, an unwanted second select
        // sent just after loading could be missed by the comparison that follows.
        QTest::qWait(100);
        QCOMPARE(s.sent(), QStringList{serversSelect});
        QCOMPARE(wnd->m_list->topLevelItemCount(), 2);
    }

    void listShowsTheServers()
    {
        EtrnServersWnd *wnd = s.openList();
        QVERIFY(wnd);
        VListView *list = wnd->m_list;
        QCOMPARE(ListLookup::column(list, QStringLiteral("Server"), true), 0);
        // Column lookup gives -1 for these two because they start hidden; the chooser test below
        // makes them visible and then finds them.
        QCOMPARE(ListLookup::column(list, QStringLiteral("Authentication"), true), -1);
        QCOMPARE(ListLookup::column(list, QStringLiteral("User"), true), -1);
        QTreeWidgetItem *item = ListLookup::item(list, relay);
        QVERIFY(item);
        QCOMPARE(item->text(ListLookup::column(list, QStringLiteral("Domain(s)"), true)), QStringLiteral("example.com;example.org"));
        QCOMPARE(item->text(ListLookup::column(list, QStringLiteral("Description"), true)), QStringLiteral("Provider's backup relay"));
        QVERIFY(!item->icon(0).isNull());
        // The check box in the first column stands for Enabled, which is why it differs between
        // the two sample servers.
        QCOMPARE(item->checkState(0), Qt::Checked);
        QCOMPARE(ListLookup::item(list, mx2)->checkState(0), Qt::Unchecked);
        // The popup: Add, Edit, Remove, separator, the download, separator, columns.
        const QList<QAction *> actions = list->popup()->actions();
        // The positions are fixed on purpose: the download entry at index 4 must be the same
        // action object that the page hands out, so triggering either one runs the same command.
        QCOMPARE(actions.size(), 7);
        QCOMPARE(actions.at(4), wnd->downloadAction());
        QCOMPARE(actions.at(4)->text(), QStringLiteral("Download &ETRN"));
        QVERIFY(actions.at(3)->isSeparator());
        QVERIFY(actions.at(5)->isSeparator());
        QCOMPARE(wnd->m_btnDownloadEtrn->text(), QStringLiteral("Download &ETRN"));
    }

    void hiddenColumnsThroughTheChooser_data()
    {
        QTest::addColumn<QString>("auth");
        QTest::addColumn<QString>("text");
        // Auth is shown as a word, not as its number: 1 and 2 both read Yes, while 0 reads No.
        QTest::newRow("1") << "1" << "Yes";
        QTest::newRow("2") << "2" << "Yes";
        QTest::newRow("0") << "0" << "No";
        QTest::newRow("empty") << "" << "No";
    }
    void hiddenColumnsThroughTheChooser()
    {
        QFETCH(QString, auth);
        QFETCH(QString, text);
        // Stored before the section opens, so the value is part of the first load and no refresh
        // is needed.
        s.store(QStringLiteral("Odmr"), QStringLiteral("Auth"), auth);
        EtrnServersWnd *wnd = s.openList();
        QVERIFY(wnd);
        VListView *list = wnd->m_list;
        QCOMPARE(list->cols()->version(), 2);
        // The popup's last entry opens the chooser; it is answered by
        // showing every column.
        QAction *columns = list->popup()->actions().last();
        QVERIFY(columns->text().contains(QStringLiteral("Columns")));
        int choosers = 0;
        // The handler has to be in place before the action is triggered, since the chooser is
        // modal and trigger() returns only after it has closed. The counter is captured by
        // reference and proves that the chooser really appeared; other dialogs are ignored.
        s.otherDialog = [&choosers](QDialog *dialog) {
            if (auto *d = qobject_cast<VDlgColumns *>(dialog)) {
                ++choosers;
                d->m_btnShowAll->click();
                d->m_btnOK->click();
            }
        };
        columns->trigger();
        QCOMPARE(choosers, 1);
        const int authSection = ListLookup::column(list, QStringLiteral("Authentication"), true);
        QVERIFY(authSection >= 0);
        QVERIFY(ListLookup::column(list, QStringLiteral("User"), true) >= 0);
        QCOMPARE(ListLookup::item(list, relay)->text(authSection), text);
        QCOMPARE(ListLookup::item(list, relay)->text(ListLookup::column(list, QStringLiteral("User"), true)), QStringLiteral("etrn"));
    }

    void checkBoxGivesOneUpdate()
    {
        EtrnServersWnd *wnd = s.openList();
        QVERIFY(wnd);
        // Ticking the box only registers a pending change; the server hears of it at Apply.
        ListLookup::item(wnd->m_list, mx2)->setCheckState(0, Qt::Checked);
        QVERIFY(!s.ctrl()->isEmpty());
        s.apply();
        QCOMPARE(s.boxTexts(), QStringList());
        // Only the changed column is set, and the row is found by Server and Domain together, as
        // these two form its key.
        QCOMPARE(s.changes(),
                 QStringList{"update Odmr set Enabled='1' where Server='mx2.example.org' and Domain='example.org'"});
        QCOMPARE(storedRow(mx2).value(6).toString(), QStringLiteral("1"));
    }

    // ---- The download command ----

    void downloadCommand_data()
    {
        // The box count tells two kinds of failure apart. A result of 0 or no row gives just the
        // closing message, while a call the server refuses shows an error first and the closing
        // message second, so two boxes.
        QTest::addColumn<bool>("tabs");
        QTest::addColumn<int>("answer"); // -1 no row, -2 refused call, -3 dropped connection
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<int>("boxes");
        QTest::addColumn<QString>("last");
        for (bool tabs : {true, false}) {
            const QByteArray shape = tabs ? "tabs, " : "list, ";
            QTest::newRow(shape + "started") << tabs << 1 << false << 1 << started;
            QTest::newRow(shape + "result 0") << tabs << 0 << false << 1 << "Action failed.";
            QTest::newRow(shape + "no row") << tabs << -1 << false << 1 << "Action failed.";
            QTest::newRow(shape + "refused call") << tabs << -2 << false << 2 << "Action failed.";
            // The procedure itself would answer 1 here, yet the read-only login makes the call
            // fail, so the outcome is the same as for a refused call.
            QTest::newRow(shape + "read-only login") << tabs << 1 << true << 2 << "Action failed.";
        }
    }
    void downloadCommand()
    {
        QFETCH(bool, tabs);
        QFETCH(int, answer);
        QFETCH(bool, readOnly);
        QFETCH(int, boxes);
        QFETCH(QString, last);
        const QList<SimResult::Column> columns{{QStringLiteral("result"), TinyDBInt, 0}};
        // With the answer 1 nothing is arranged and the simulated server's own reply is used. The
        // other cases are set up before the click, as the command runs at once.
        if (answer == 0)
            s.sim->answerProcedure(QStringLiteral("run_odmr"), columns, {{qint64(0)}});
        else if (answer == -1)
            s.sim->answerProcedure(QStringLiteral("run_odmr"), columns, {});
        else if (answer == -2)
            s.sim->failOn(QStringLiteral("run_odmr"), 301);
        EtrnServersWnd *wnd = list(tabs, readOnly);
        QVERIFY(wnd);
        // A pending edit stays pending and the list is not reloaded.
        if (!readOnly)
            ListLookup::item(wnd->m_list, mx2)->setCheckState(0, Qt::Checked);
        // Drops the selects of the loading, so that whatever is listed after the click was caused
        // by the click alone.
        s.sim->clearStatements();
        wnd->m_btnDownloadEtrn->click();
        QCOMPARE(s.boxes(), boxes);
        QCOMPARE(s.boxTexts().last(), last);
        // In the two-box cases the first text must differ from the last: it is the server's error
        // and not the closing message shown twice.
        if (answer == -2 || readOnly)
            QVERIFY(s.boxTexts().first() != last);
        // The single statement proves two things at once: the pending tick was not sent along, and
        // no select followed to load the list again.
        QCOMPARE(s.sent(), QStringList{"select run_odmr()"});
        // Empty exactly for the read-only login, because no edit was made there; otherwise the
        // tick on mx2 must still be waiting.
        QCOMPARE(s.ctrl()->isEmpty(), readOnly);
        if (!readOnly)
            QCOMPARE(ListLookup::item(wnd->m_list, mx2)->checkState(0), Qt::Checked);
    }

    void downloadFromThePopupWithAnEmptyList()
    {
        // The table is emptied before opening, so the list loads with no rows. The command takes
        // no server as an argument and must work without a row to select.
        QVERIFY(s.sim->engine().clearTable(QStringLiteral("Odmr")));
        EtrnServersWnd *wnd = s.openList();
        QVERIFY(wnd);
        QCOMPARE(wnd->m_list->topLevelItemCount(), 0);
        s.sim->clearStatements();
        wnd->downloadAction()->trigger();
        QCOMPARE(s.boxTexts(), QStringList{started});
        QCOMPARE(s.sent(), QStringList{"select run_odmr()"});
    }

    // ---- The server dialog ----

    void newServerIsAdded()
    {
        EtrnServersWnd *wnd = s.openList();
        QVERIFY(wnd);
        // A failed check inside the handler leaves only the handler, not the test function, so the
        // checks after the click still run and may report a second failure.
        s.serverDialog = [](EtrnServersDlg *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Send ETRN to specified server"));
            QCOMPARE(d->m_edServer->text(), QString());
            QCOMPARE(d->m_edDomain->text(), QString());
            QCOMPARE(d->m_edDesc->text(), QString());
            QVERIFY(d->m_gbAuth->isCheckable());
            // A new entry starts with authentication off, and a checkable group box that is
            // unchecked disables its children, hence the disabled user field.
            QVERIFY(!d->m_gbAuth->isChecked());
            QVERIFY(!d->m_edUser->isEnabled());
            QCOMPARE(d->m_edPass->getDummyText(), QStringLiteral("[To define a new password, click here]"));
            d->m_edServer->setText(QStringLiteral("etrn.example.com"));
            d->m_edDomain->setText(QStringLiteral("example.com"));
            d->m_btnOK->click();
        };
        wnd->m_btnAdd->click();
        QCOMPARE(s.serverDialogs, 1);
        QCOMPARE(wnd->m_list->topLevelItemCount(), 3);
        s.apply();
        QCOMPARE(s.boxTexts(), QStringList());
        // Nothing typed into the password: no "Password" at all.
        QCOMPARE(s.changes(),
                 QStringList{"insert Odmr set Server='etrn.example.com', Domain='example.com', Auth='0', Enabled='1'"});
    }

    void addThenCancelLeavesNothing()
    {
        // Accepted input is what counts: both key fields are filled here, so a row would be
        // possible, and only Cancel keeps it out of the list and the pending statements.
        EtrnServersWnd *wnd = s.openList();
        QVERIFY(wnd);
        s.serverDialog = [](EtrnServersDlg *d) {
            d->m_edServer->setText(QStringLiteral("etrn.example.com"));
            d->m_edDomain->setText(QStringLiteral("example.com"));
            d->m_btnCancel->click();
        };
        wnd->m_btnAdd->click();
        QCOMPARE(s.serverDialogs, 1);
        QCOMPARE(wnd->m_list->topLevelItemCount(), 2);
        QVERIFY(s.ctrl()->isEmpty());
    }

    void missingFieldsAsk_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("domain");
        QTest::addColumn<bool>("auth");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("focus");
        // The focus column names the first field that needs filling. With both empty it is the
        // server; with only the domain missing it is the domain.
        QTest::newRow("both empty") << "" << "" << false << "You should fill server and domain name." << "m_edServer";
        QTest::newRow("server only empty") << "" << "example.com" << false << "You should fill server and domain name."
                                           << "m_edServer";
        QTest::newRow("domain empty") << "etrn.example.com" << "" << false << "You should fill server and domain name."
                                      << "m_edDomain";
        QTest::newRow("no user") << "etrn.example.com" << "example.com" << true << "You should fill the user name."
                                 << "m_edUser";
    }
    void missingFieldsAsk()
    {
        QFETCH(QString, server);
        QFETCH(QString, domain);
        QFETCH(bool, auth);
        QFETCH(QString, question);
        QFETCH(QString, focus);
        EtrnServersWnd *wnd = s.openList();
        QVERIFY(wnd);
        // Yes means correcting the problem, so the dialog has to stay open with nothing saved.
        s.boxAnswers = {QMessageBox::Yes};
        bool open = false;
        QString focused;
        s.serverDialog = [&](EtrnServersDlg *d) {
            d->m_edServer->setText(server);
            d->m_edDomain->setText(domain);
            d->m_gbAuth->setChecked(auth);
            d->m_btnOK->click();
            // Visibility and focus are read inside the handler, because after the click on Add
            // returns the dialog is no longer open.
            open = d->isVisible();
            if (QWidget *w = d->focusWidget())
                focused = w->objectName();
        };
        wnd->m_btnAdd->click();
        QVERIFY(open);
        QCOMPARE(focused, focus);
        QCOMPARE(s.boxes(), 1);
        QVERIFY2(s.boxTexts().first().startsWith(question), qPrintable(s.boxTexts().first()));
        QVERIFY(s.boxTexts().first().contains(QStringLiteral("Do you want to correct the problem?")));
        QCOMPARE(wnd->m_list->topLevelItemCount(), 2);
        QVERIFY(s.ctrl()->isEmpty());
    }

    void answeringNoSavesAnyway_data()
    {
        QTest::addColumn<bool>("auth");
        QTest::addColumn<QString>("insert");
        QTest::newRow("authentication off") << false << "insert Odmr set Domain='example.com', Auth='0', Enabled='1'";
        QTest::newRow("authentication on, no user")
            << true << "insert Odmr set Domain='example.com', Auth='1', Enabled='1'";
    }
    void answeringNoSavesAnyway()
    {
        QFETCH(bool, auth);
        QFETCH(QString, insert);
        EtrnServersWnd *wnd = s.openList();
        QVERIFY(wnd);
        // Two answers are queued because authentication without a user asks a second question
        // after the one about server and domain. With authentication off only the first is used.
        s.boxAnswers = {QMessageBox::No, QMessageBox::No};
        s.serverDialog = [auth](EtrnServersDlg *d) {
            d->m_edDomain->setText(QStringLiteral("example.com"));
            d->m_gbAuth->setChecked(auth);
            d->m_btnOK->click();
        };
        wnd->m_btnAdd->click();
        QCOMPARE(s.boxes(), auth ? 2 : 1);
        // The row is accepted although its server name is missing, and the insert then leaves the
        // Server column out entirely.
        QCOMPARE(wnd->m_list->topLevelItemCount(), 3);
        s.apply();
        QCOMPARE(s.changes(), QStringList{insert});
    }

    void uncheckingTheGroupKeepsTheUser()
    {
        EtrnServersWnd *wnd = s.openList();
        QVERIFY(wnd);
        // Edit works on the selected row, so relay must be the only one selected before the button
        // is pressed.
        ListLookup::selectOnly(wnd->m_list, ListLookup::item(wnd->m_list, relay));
        s.serverDialog = [](EtrnServersDlg *d) {
            QVERIFY(d->m_gbAuth->isChecked());
            QCOMPARE(d->m_edUser->text(), QStringLiteral("etrn"));
            QVERIFY(d->m_edUser->isEnabled());
            // A stored password keeps the edit's own placeholder.
            QCOMPARE(d->m_edPass->getDummyText(), QStringLiteral("[To change the saved password, click here]"));
            // Switching authentication off disables user and password but does not erase them, so
            // the update carries Auth alone and the stored user survives.
            d->m_gbAuth->setChecked(false);
            QVERIFY(!d->m_edUser->isEnabled());
            QVERIFY(!d->m_edPass->isEnabled());
            d->m_btnOK->click();
        };
        wnd->m_btnEdit->click();
        QCOMPARE(s.serverDialogs, 1);
        s.apply();
        QCOMPARE(s.boxTexts(), QStringList());
        QCOMPARE(s.changes(), QStringList{"update Odmr set Auth='0' where Server='relay.example.net' and "
                                          "Domain='example.com;example.org'"});
        QCOMPARE(storedRow(relay).value(3).toString(), QStringLiteral("etrn"));
    }

    void untouchedEntrySendsNothing()
    {
        EtrnServersWnd *wnd = s.openList();
        QVERIFY(wnd);
        ListLookup::selectOnly(wnd->m_list, ListLookup::item(wnd->m_list, relay));
        // OK without an edit must not count as a change; otherwise every look into the dialog
        // would leave something to apply.
        s.serverDialog = [](EtrnServersDlg *d) { d->m_btnOK->click(); };
        wnd->m_btnEdit->click();
        QCOMPARE(s.serverDialogs, 1);
        QVERIFY(s.ctrl()->isEmpty());
    }

    void typedPasswordIsStored_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("cleared");
        QTest::addColumn<QString>("plain");
        QTest::newRow("typed") << "n3w-Secret" << false << "n3w-Secret";
        QTest::newRow("typed and deleted") << "abc" << true << "";
    }
    void typedPasswordIsStored()
    {
        QFETCH(QString, typed);
        QFETCH(bool, cleared);
        QFETCH(QString, plain);
        EtrnServersWnd *wnd = s.openList();
        QVERIFY(wnd);
        ListLookup::selectOnly(wnd->m_list, ListLookup::item(wnd->m_list, relay));
        s.serverDialog = [&](EtrnServersDlg *d) {
            // The administrator clicks into the field: the placeholder goes.
            QFocusEvent focusIn(QEvent::FocusIn, Qt::MouseFocusReason);
            // The event is sent straight to the field, so the placeholder's removal does not
            // depend on the test window being active.
            QCoreApplication::sendEvent(d->m_edPass, &focusIn);
            QCOMPARE(d->m_edPass->text(), QString());
            QTest::keyClicks(d->m_edPass, typed);
            if (cleared) {
                // One Backspace per typed character: three for "abc". The field ends up empty but
                // was touched, and that still counts as a password change, unlike a field nobody
                // clicked into.
                for (int i = 0; i < typed.size(); ++i)
                    QTest::keyClick(d->m_edPass, Qt::Key_Backspace);
            }
            d->m_btnOK->click();
        };
        wnd->m_btnEdit->click();
        s.apply();
        QCOMPARE(s.boxTexts(), QStringList());
        const QStringList changes = s.changes();
        QCOMPARE(changes.size(), 1);
        // The typed text goes out behind the prefix NUL: and is the only column set, so
        // "n3w-Secret" arrives as 'NUL:n3w-Secret'.
        QCOMPARE(changes.first(), "update Odmr set Password='NUL:" + plain
                                      + "' where Server='relay.example.net' and Domain='example.com;example.org'");
        // The password cannot be read back by a select, so the simulated server is asked whether
        // the plain text matches what it stored under this key.
        QVERIFY(s.sim->verifyPassword(QStringLiteral("Odmr"),
                                      {{QStringLiteral("Server"), relay},
                                       {QStringLiteral("Domain"), QStringLiteral("example.com;example.org")}},
                                      QStringLiteral("Password"), plain));
        // A select answers the marker, never the stored form.
        QVERIFY(!storedRow(relay).value(4).toString().contains(typed));
    }

    void domainIsLimitedTo127Characters()
    {
        EtrnServersWnd *wnd = s.openList();
        QVERIFY(wnd);
        QString typedText;
        s.serverDialog = [&typedText](EtrnServersDlg *d) {
            d->m_edDomain->setFocus();
            // One key more than the field takes: of 128 characters the last is dropped and 127
            // remain.
            QTest::keyClicks(d->m_edDomain, QString(128, QLatin1Char('d')));
            typedText = d->m_edDomain->text();
        };
        wnd->m_btnAdd->click();
        QCOMPARE(typedText.size(), 127);
    }

    void duplicateInAnotherCaseIsRefused()
    {
        EtrnServersWnd *wnd = s.openList();
        QVERIFY(wnd);
        bool open = false;
        s.serverDialog = [&open](EtrnServersDlg *d) {
            // Differs from the sample row relay only in upper and lower case, in both key fields,
            // so the check for duplicates must ignore case.
            d->m_edServer->setText(QStringLiteral("Relay.Example.NET"));
            d->m_edDomain->setText(QStringLiteral("EXAMPLE.com;example.ORG"));
            d->m_btnOK->click();
            open = d->isVisible();
        };
        wnd->m_btnAdd->click();
        QVERIFY(open);
        QCOMPARE(s.boxTexts(), QStringList{"This item is already defined."});
        QCOMPARE(wnd->m_list->topLevelItemCount(), 2);
        QVERIFY(s.ctrl()->isEmpty());
    }

    // ---- The options page ----

    void timeoutApplies_data()
    {
        QTest::addColumn<QString>("value");
        // The two ends of the accepted range; 2147483647 is the largest signed 32-bit integer.
        QTest::newRow("0") << "0";
        QTest::newRow("largest") << "2147483647";
    }
    void timeoutApplies()
    {
        QFETCH(QString, value);
        EtrnWnd *wnd = s.openTabs();
        QVERIFY(wnd);
        QVERIFY(EtrnConsole::showOptions(wnd));
        wnd->optionsPage()->m_edEtrn->setText(value);
        s.apply();
        QCOMPARE(s.boxTexts(), QStringList());
        QCOMPARE(s.changes(), QStringList{"update Smtp set EtrnTimeout='" + value + "'"});
        QCOMPARE(s.stored("Smtp", "EtrnTimeout"), value);
    }

    void emptyTimeoutRefusesApply()
    {
        EtrnWnd *wnd = s.openTabs();
        QVERIFY(wnd);
        QVERIFY(EtrnConsole::showOptions(wnd));
        wnd->optionsPage()->m_edEtrn->clear();
        // A valid change on the other tab is added, to show that one bad field holds back the
        // whole Apply and not just its own page.
        ListLookup::item(wnd->serversPage()->m_list, mx2)->setCheckState(0, Qt::Checked);
        wnd->m_tab->setCurrentIndex(0);
        s.apply();
        QCOMPARE(s.boxTexts(), QStringList{"Set correct ETRN timeout value before applying changes, please."});
        // The test had gone back to the first tab, so index 1 shows that the refusal brought the
        // user to the page with the bad field.
        QCOMPARE(wnd->m_tab->currentIndex(), 1);
        QCOMPARE(s.changes(), QStringList());
        QCOMPARE(s.stored("Smtp", "EtrnTimeout"), QStringLiteral("300"));
        QVERIFY(!s.ctrl()->isEmpty());
    }

    void timeoutRefusesWhatCannotBeANumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // Input is judged key by key. The first nine digits fit, but the final 8 would make
        // 2147483648, one above the largest value, so that key is ignored and 214748364 stays.
        QTest::newRow("above the largest") << "2147483648" << "214748364";
        QTest::newRow("minus sign") << "-1" << "1";
        QTest::newRow("letters") << "5m" << "5";
    }
    void timeoutRefusesWhatCannotBeANumber()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        EtrnWnd *wnd = s.openTabs();
        QVERIFY(wnd);
        QVERIFY(EtrnConsole::showOptions(wnd));
        VLineEdit *edit = wnd->optionsPage()->m_edEtrn;
        edit->clear();
        edit->setFocus();
        // Typed as single keys, as the user would do it, so that each refused key is dropped while
        // the accepted ones remain.
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), shown);
    }

    void listAloneNeverReadsTheTimeout()
    {
        EtrnServersWnd *wnd = s.openList();
        QVERIFY(wnd);
        ListLookup::item(wnd->m_list, mx2)->setCheckState(0, Qt::Checked);
        s.apply();
        // Leaves time for a delayed select before the statements are searched; a check made too
        // early would prove nothing.
        QTest::qWait(100);
        for (const QString &statement : s.sent())
            QVERIFY2(!statement.contains(QStringLiteral("EtrnTimeout")), qPrintable(statement));
        QVERIFY(!wnd->findChild<EtrnOptionsWnd *>());
    }

    // ---- Errors ----

    void refusedLoadKeepsThePageDisabled_data()
    {
        QTest::addColumn<bool>("options");
        QTest::newRow("servers") << false;
        QTest::newRow("options") << true;
    }
    void refusedLoadKeepsThePageDisabled()
    {
        QFETCH(bool, options);
        // The refusal must be armed before the section opens, since the servers page loads right
        // then. The pattern picks the table, so just one of the two pages fails.
        s.sim->failOn(options ? QStringLiteral("from Smtp") : QStringLiteral("from Odmr"), 201);
        // Opened without openTabs, which waits for the server list to be initialized and gives
        // null otherwise; here that load may be the one refused.
        auto *wnd = qobject_cast<EtrnWnd *>(s.openSection(0));
        QVERIFY(wnd);
        if (options)
            wnd->m_tab->setCurrentIndex(1);
        QVERIFY(waitUntil([this] { return s.boxes() == 1; }));
        // One box has appeared; the pause catches a second one from a repeated attempt.
        QTest::qWait(100);
        QCOMPARE(s.boxes(), 1);
        // The two pages are of different classes, so one side is cast to QWidget to give the
        // conditional expression a common type.
        QWidget *page = options ? static_cast<QWidget *>(wnd->optionsPage()) : wnd->serversPage();
        QVERIFY(!page->isEnabled());
    }

    void failedApplyKeepsTheStatements()
    {
        EtrnServersWnd *wnd = s.openList();
        QVERIFY(wnd);
        ListLookup::item(wnd->m_list, mx2)->setCheckState(0, Qt::Checked);
        // The refusal applies to the first Apply only. The second finds the same statement still
        // pending, sends it and succeeds without the user making the edit again.
        s.sim->failOn(QStringLiteral("^update Odmr"), 203, 0, 1);
        s.apply();
        QCOMPARE(s.boxes(), 1);
        QCOMPARE(s.ctrl()->statements(),
                 QStringList{"update Odmr set Enabled='1' where Server='mx2.example.org' and Domain='example.org'"});
        QCOMPARE(storedRow(mx2).value(6).toString(), QStringLiteral("0"));
        s.apply();
        QCOMPARE(storedRow(mx2).value(6).toString(), QStringLiteral("1"));
        QVERIFY(s.ctrl()->isEmpty());
    }

    void readOnlyLoginRegistersNothing()
    {
        EtrnWnd *wnd = s.openTabs(true);
        QVERIFY(wnd);
        // The widgets are changed from code, so even an edit that gets as far as the widget must
        // not become a pending statement under a read-only login.
        ListLookup::item(wnd->serversPage()->m_list, mx2)->setCheckState(0, Qt::Checked);
        QVERIFY(EtrnConsole::showOptions(wnd));
        wnd->optionsPage()->m_edEtrn->setText(QStringLiteral("60"));
        QVERIFY(s.ctrl()->isEmpty());
    }
};

// Stays inside the namespace so that the class is found by its bare name. The class is declared in
// this .cpp with Q_OBJECT, so the generated moc code has to be included here too.
VARDO_TEST_MAIN(TestEtrn)
} // namespace tst_etrn
#include "tst_etrn.moc"
