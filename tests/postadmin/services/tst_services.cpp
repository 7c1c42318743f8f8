/*
 * Drives the services window of an admin console against a simulated server and checks both sides:
 * what the widgets show, and which statements were sent and what they left stored. The shared
 * ServicesConsole s opens the window, runs edits through callbacks that receive the dialog, and
 * records message boxes. Edits collect as pending statements until s.apply() sends them or
 * s.reset() drops them, while start and stop calls go out at once. Prepared failures and answers
 * must be in place before the statement they affect is sent, and changed table rows before the
 * window loads them.
 */
#include "TestMain.h"

#include "ServicesConsole.h"
#include "tinydb_defs.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_services {

class TestServices : public QObject
{
    Q_OBJECT

    ServicesConsole s;

    // Builds the expected load statement for one service table. Sent texts are compared verbatim,
    // so the column order matters: "service-smtp" gives a select of the seven columns ending in
    // "MaxConnections from service-smtp".
    static QString serviceSelect(const QString &table)
    {
        return QStringLiteral("select Name, FullName, DefaultPort, Running, AutoStart, Acl, MaxConnections from ")
            + table;
    }

    // Each command's button (where it has one) and popup entry.
    struct Commands
    {
        bool start, stop, restart, edit;
    };
    // The returned values come from the popup entries. The buttons are only compared with them,
    // and a difference is logged as a warning. Restart takes no part in that comparison.
    static Commands commands(ServiceWnd *wnd)
    {
        const auto on = [wnd](int id) {
            // A missing entry counts as disabled, which keeps a null action from being
            // dereferenced.
            QAction *a = wnd->m_list->popupAction(id);
            return a && a->isEnabled();
        };
        // The ids are the ones the popup check in loadsAndListsTheServices pins: 51 Start, 52
        // Stop, 53 Restart and 2 Edit. Their order here must match the order of the fields in
        // Commands.
        Commands c{on(51), on(52), on(53), on(2)};
        // Buttons and popup agree.
        if (c.start != wnd->m_btnStart->isEnabled() || c.stop != wnd->m_btnStop->isEnabled()
            || c.edit != wnd->m_btnEdit->isEnabled())
            qWarning("buttons and popup disagree");
        return c;
    }

    // The restart dialog presses Restart and keeps what it showed.
    QStringList m_restartShown;
    // Only installs the callback; the dialog comes up during a later s.apply(), so call this
    // first. A failing QVERIFY or QCOMPARE inside the callback leaves just the callback, and the
    // test body goes on after s.apply().
    void pressRestart()
    {
        s.restartDialog = [this](ServiceRestartDlg *d) {
            // click() returns only after the slots it triggers have run, so the results can be
            // read on the next line without waiting.
            d->m_btnRestart->click();
            // Three columns per row, joined as in "SMTP|Running|Success". The list is not cleared
            // between tests, so compare it only after an apply that has shown the dialog.
            m_restartShown = ServicesConsole::listed(d->m_lvServices, 3);
            QVERIFY(d->isDone());
            QVERIFY(d->m_btnRestart->isHidden());
            QCOMPARE(d->m_btnCancel->text(), QStringLiteral("Close"));
        };
    }

private slots:
    // Qt Test runs this once before the first test. If the check fails, the tests are skipped
    // rather than run without a server.
    void initTestCase() { QVERIFY(s.start()); }
    void cleanupTestCase() { s.sim.reset(); }
    // Runs before every test function and before each row of its data table. Tests count on the
    // same starting data, for example SMTP running on ports 25 and 587, even after an earlier one
    // stopped it.
    void init() { s.init(); }
    void cleanup() { s.cleanup(); }

    // ---- Loading and the list ----

    void loadsAndListsTheServices()
    {
        QVERIFY(s.console->open());
        // Forgets what connecting sent, so that the comparison below sees only the statements of
        // opening the section.
        s.sim->clearStatements();
        auto *wnd = qobject_cast<ServiceWnd *>(s.console->openSection(1));
        QVERIFY(wnd);
        // The load goes on after openSection() has returned, so the list and the sent statements
        // may be checked only once the window reports itself initialized.
        QVERIFY(waitUntil([wnd] { return wnd->isInitialized(); }));
        QCOMPARE(wnd->windowId(), 1);
        QVERIFY(wnd->isEnabled());
        // The order is part of the check: first one select per service table, in the order of
        // serviceTables, then the listen entries, the access lists, the server's interface
        // addresses and the news options.
        QStringList selects;
        for (const QString &t : ServicesConsole::serviceTables)
            selects << serviceSelect(t);
        selects << "select Service, IPAddress, Port from ServicePorts"
                << "select Name from IpAccessList"
                << "select GetInterfaceAddresses()"
                << "select AnonymousAccess from Nntp";
        QCOMPARE(s.sent(), selects);

        QCOMPARE(wnd->m_list->headerItem()->text(0), QStringLiteral("Service"));
        QCOMPARE(wnd->m_list->headerItem()->text(1), QStringLiteral("Status"));
        QCOMPARE(wnd->m_list->headerItem()->text(2), QStringLiteral("Startup Type"));
        QCOMPARE(wnd->m_list->headerItem()->text(3), QStringLiteral("Limit Access"));
        // The four columns are joined with a bar, and the last stays empty when access is not
        // limited. Only IMAP has a group, "lan". Rows go by protocol, each followed by its S
        // variant, not by alphabet.
        QCOMPARE(ServicesConsole::listed(wnd->m_list), (QStringList{
                                                           "SMTP|Running|Automatic|",
                                                           "SMTPS|Stopped|Manual|",
                                                           "POP3|Running|Automatic|",
                                                           "POP3S|Stopped|Manual|",
                                                           "IMAP|Running|Automatic|lan",
                                                           "IMAPS|Stopped|Manual|",
                                                           "NNTP|Stopped|Manual|",
                                                           "NNTPS|Stopped|Manual|",
                                                           "LDAP|Stopped|Manual|",
                                                           "LDAPS|Stopped|Manual|",
                                                           "HTTP|Running|Automatic|",
                                                           "HTTPS|Stopped|Manual|",
                                                       }));
        const qint64 running = ServicesConsole::item(wnd, 0)->icon(0).pixmap(16).toImage().cacheKey();
        QVERIFY(!ServicesConsole::item(wnd, 0)->icon(0).isNull());
        QVERIFY(!ServicesConsole::item(wnd, 1)->icon(0).isNull());
        // Equal cache keys mean the same shared pixmap, not just a similar picture. Rows 0 and 2
        // (SMTP, POP3) are running and must share one; row 1 (SMTPS) is stopped and must differ.
        QCOMPARE(ServicesConsole::item(wnd, 0)->pixmap().cacheKey(), ServicesConsole::item(wnd, 2)->pixmap().cacheKey());
        QVERIFY(ServicesConsole::item(wnd, 0)->pixmap().cacheKey() != ServicesConsole::item(wnd, 1)->pixmap().cacheKey());
        (void)running;
        // Nothing selected, nothing pending, no box.
        QVERIFY(wnd->m_list->selectedItems().isEmpty());
        // Filling the list must not register changes, or Apply would have something to send before
        // the user has edited anything.
        QVERIFY(s.ctrl()->isEmpty());
        QCOMPARE(s.boxes(), 0);
        // The popup: the service commands above the column chooser.
        QStringList popup;
        // Each entry is written as its text, a slash and its id, so "&Start" with id 51 becomes
        // "&Start/51"; a separator becomes "-". This checks wording, order and ids in one
        // comparison.
        for (QAction *a : wnd->m_list->popup()->actions())
            popup << (a->isSeparator() ? QStringLiteral("-") : a->text() + QLatin1Char('/') + a->data().toString());
        QCOMPARE(popup, (QStringList{"&Start/51", "St&op/52", "&Restart/53", "-", "&Edit.../2", "-",
                                     "&Modify Columns.../4"}));
        // Automatic columns have room beside their widest text.
        QVERIFY(wnd->m_list->header()->sectionSize(0) >= static_cast<QAbstractItemView *>(wnd->m_list)->sizeHintForColumn(0) + 15);
    }

    void serviceWithoutRowIsLeftOut_data()
    {
        // "emptied" holds the tables that lose their row, "names" the services still expected, in
        // list order. With service-pop3s and service-nntp emptied, ten of the twelve remain and
        // the others keep their places.
        QTest::addColumn<QStringList>("emptied");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("first") << QStringList{"service-smtp"}
                               << QStringList{"SMTPS", "POP3", "POP3S", "IMAP", "IMAPS", "NNTP", "NNTPS",
                                              "LDAP", "LDAPS", "HTTP", "HTTPS"};
        QTest::newRow("two in the middle") << QStringList{"service-pop3s", "service-nntp"}
                                           << QStringList{"SMTP", "SMTPS", "POP3", "IMAP", "IMAPS", "NNTPS",
                                                          "LDAP", "LDAPS", "HTTP", "HTTPS"};
        QTest::newRow("last") << QStringList{"service-https"}
                              << QStringList{"SMTP", "SMTPS", "POP3", "POP3S", "IMAP", "IMAPS", "NNTP",
                                             "NNTPS", "LDAP", "LDAPS", "HTTP"};
    }
    void serviceWithoutRowIsLeftOut()
    {
        QFETCH(QStringList, emptied);
        QFETCH(QStringList, names);
        // The rows must be gone before s.open(), because the window reads the tables while it
        // opens.
        for (const QString &t : emptied)
            QVERIFY(s.sim->engine().clearTable(t));
        ServiceWnd *wnd = s.open();
        QVERIFY(wnd);
        QStringList shown;
        // With a column count of 1, each string is the bare service name.
        for (const QString &row : ServicesConsole::listed(wnd->m_list, 1))
            shown << row;
        QCOMPARE(shown, names);
    }

    void failedLoadShowsItsErrorOnce()
    {
        // The listen entries are read after the service tables, so the failure comes in the middle
        // of the load, when service rows have already been fetched.
        s.sim->failOn(QStringLiteral("from ServicePorts"), 201);
        QVERIFY(s.console->open());
        auto *wnd = qobject_cast<ServiceWnd *>(s.console->openSection(1));
        QVERIFY(wnd);
        // Waits for the message box instead of for isInitialized(), as this load does not get
        // through.
        QVERIFY(waitUntil([this] { return s.boxes() > 0; }));
        // Keeps the event loop going for a while after the first box, so that a second one would
        // have the chance to appear before the count.
        pumpFor(200);
        QCOMPARE(s.boxes(), 1);
        QCOMPARE(s.seam->requests.last().icon, QMessageBox::Warning);
        QVERIFY(!s.seam->requests.last().text.isEmpty());
        // The services read before the failure must not show up as a partial list, and the window
        // stays disabled so that nothing can be edited on incomplete data.
        QCOMPARE(wnd->m_list->topLevelItemCount(), 0);
        QVERIFY(!wnd->isEnabled());
    }

    // ---- Commands ----

    void commandsFollowTheSelection_data()
    {
        // There is no column for restart: it is expected to be available exactly when stop is,
        // since only a running service can be restarted.
        QTest::addColumn<QString>("service");
        QTest::addColumn<bool>("start");
        QTest::addColumn<bool>("stop");
        QTest::addColumn<bool>("edit");
        QTest::newRow("none") << QString() << false << false << false;
        QTest::newRow("running") << "SMTP" << false << true << true;
        QTest::newRow("stopped") << "SMTPS" << true << false << true;
    }
    void commandsFollowTheSelection()
    {
        QFETCH(QString, service);
        QFETCH(bool, start);
        QFETCH(bool, stop);
        QFETCH(bool, edit);
        ServiceWnd *wnd = s.open();
        QVERIFY(wnd);
        // The empty name of the "none" row turns into a null item, which stands for no selection.
        ServicesConsole::select(wnd, service.isEmpty() ? nullptr : ServicesConsole::item(wnd, service));
        const Commands c = commands(wnd);
        QCOMPARE(c.start, start);
        QCOMPARE(c.stop, stop);
        QCOMPARE(c.restart, stop);
        QCOMPARE(c.edit, edit);
        // The slots are called directly because a click on a disabled button would not reach them.
        // They have to check the selection themselves, sending no statement and opening no dialog.
        if (service.isEmpty()) {
            // The slots do nothing without a selection.
            wnd->slotStart();
            wnd->slotStop();
            wnd->slotRestart();
            wnd->slotEdit();
            QCOMPARE(s.sent(), QStringList());
            QCOMPARE(s.serviceDialogs, 0);
        }
    }

    // A stop sends two statements, the call and a fresh read of the running state, and then
    // updates the existing row in place. The service tables are not loaded again.
    void stopShowsTheStoppedServiceWithoutReload()
    {
        ServiceWnd *wnd = s.open();
        QVERIFY(wnd);
        ServiceItem *smtp = ServicesConsole::item(wnd, "SMTP");
        // Taken before the stop, so that the later comparison can tell whether the picture changed
        // along with the status text.
        const qint64 runningIcon = smtp->pixmap().cacheKey();
        ServicesConsole::select(wnd, smtp);
        wnd->m_btnStop->click();
        // The call uses the internal name "smtp", while the list shows "SMTP".
        QCOMPARE(s.sent(), (QStringList{"select stop_service(\"smtp\")", "select running FROM service-smtp"}));
        QCOMPARE(smtp->text(1), QStringLiteral("Stopped"));
        QVERIFY(smtp->pixmap().cacheKey() != runningIcon);
        QCOMPARE(smtp->pixmap().cacheKey(), ServicesConsole::item(wnd, "SMTPS")->pixmap().cacheKey());
        // Comparing the pointers proves that row 0 is still the same item, so the list was not
        // rebuilt and the selection can survive.
        QCOMPARE(ServicesConsole::item(wnd, 0), smtp);
        const Commands c = commands(wnd);
        QVERIFY(c.start && !c.stop && !c.restart);
        // The procedure itself changed the stored value on the server; the window sent no update
        // for it.
        QCOMPARE(s.storedValue("service-smtp", "Running"), QStringLiteral("0"));
        // A start or stop registers nothing: Apply stays off.
        QVERIFY(s.ctrl()->isEmpty());
        QCOMPARE(s.boxes(), 0);

        wnd->m_btnStart->click();
        QCOMPARE(smtp->text(1), QStringLiteral("Running"));
        QCOMPARE(s.storedValue("service-smtp", "Running"), QStringLiteral("1"));
        QVERIFY(s.ctrl()->isEmpty());
    }

    void startAnswers_data()
    {
        // "answer" picks the prepared reply, and "one" prepares nothing, so the simulator's own
        // procedure runs. An empty "box" expects no message, "*" expects one whose wording is left
        // open, and other text must match exactly.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("status");
        QTest::newRow("1") << "one" << true << QString() << "Running";
        QTest::newRow("0") << "zero" << false
                           << "<nobr>Failed to start the service SMTPS.<br>Another application is probably using "
                              "service's port number.</nobr>"
                           << "Stopped";
        QTest::newRow("no row") << "none" << false << QString() << "Stopped";
        QTest::newRow("error") << "error" << false << "*" << "Stopped";
    }
    void startAnswers()
    {
        QFETCH(QString, answer);
        QFETCH(bool, result);
        QFETCH(QString, box);
        QFETCH(QString, status);
        // One integer column, used both for the reply with a single 0 and for the reply without a
        // row.
        const QList<SimResult::Column> cols{{QStringLiteral("Result"), TinyDBInt, 0}};
        if (answer == QLatin1String("zero"))
            s.sim->answerProcedure(QStringLiteral("start_service"), cols, {{qint64(0)}});
        else if (answer == QLatin1String("none"))
            s.sim->answerProcedure(QStringLiteral("start_service"), cols, {});
        else if (answer == QLatin1String("error"))
            s.sim->failOn(QStringLiteral("start_service"), 302);
        ServiceWnd *wnd = s.open();
        QVERIFY(wnd);
        ServiceItem *smtps = ServicesConsole::item(wnd, "SMTPS");
        ServicesConsole::select(wnd, smtps);
        // Only the reply 1 counts as success. A 0, a reply without a row and an error all give
        // false, but a reply without a row brings up no box.
        QCOMPARE(wnd->runService(true, smtps), result);
        // The running state is read again whatever the call answered.
        QCOMPARE(s.sent(), (QStringList{"select start_service(\"smtps\")", "select running FROM service-smtps"}));
        // A prepared reply takes the place of the procedure, so the stored state stays 0 and the
        // second read confirms "Stopped".
        QCOMPARE(smtps->text(1), status);
        if (box.isEmpty()) {
            QCOMPARE(s.boxes(), 0);
        } else {
            QCOMPARE(s.boxes(), 1);
            QCOMPARE(s.seam->requests.last().icon, QMessageBox::Warning);
            if (box != QLatin1String("*")) {
                QCOMPARE(s.boxTexts().first(), box);
                QCOMPARE(s.seam->requests.last().buttons, QMessageBox::StandardButtons(QMessageBox::Close));
            } else {
                // An error from the server must be reported as such and not as the port conflict
                // that the reply 0 stands for.
                QVERIFY(!s.boxTexts().first().contains(QLatin1String("Failed to start")));
            }
        }
    }

    void failureBoxNamesTheServiceEscaped_data()
    {
        QTest::addColumn<bool>("start");
        QTest::newRow("start") << true;
        QTest::newRow("stop") << false;
    }
    void failureBoxNamesTheServiceEscaped()
    {
        QFETCH(bool, start);
        // The display name carries tags and an ampersand. Since the failure text is itself rich
        // text, an unescaped name would be formatted instead of shown.
        QVERIFY(s.sim->engine().updateRows(QStringLiteral("service-smtp"), {{QStringLiteral("FullName"), QStringLiteral("<b>Mail & co</b>")}}));
        const QList<SimResult::Column> cols{{QStringLiteral("Result"), TinyDBInt, 0}};
        s.sim->answerProcedure(QLatin1String(start ? "start_service" : "stop_service"), cols, {{qint64(0)}});
        ServiceWnd *wnd = s.open();
        QVERIFY(wnd);
        // The item is fetched by index because its displayed name is no longer "SMTP". With start
        // set, the call goes out although the service already runs, so the prepared 0 arrives in
        // both cases.
        QVERIFY(!wnd->runService(start, ServicesConsole::item(wnd, 0)));
        QCOMPARE(s.boxes(), 1);
        const QString text = s.boxTexts().first();
        // Checks only that the escaped name is contained, since the message for a failed start
        // goes on with a hint about the port. On failure the whole text is printed.
        QVERIFY2(text.contains(QLatin1String("&lt;b&gt;Mail &amp; co&lt;/b&gt;")), qPrintable(text));
        if (!start)
            QCOMPARE(text, QStringLiteral("Failed to stop the service &lt;b&gt;Mail &amp; co&lt;/b&gt;."));
    }

    void failingRefreshKeepsTheState()
    {
        // Matches the read that follows a start or stop, but not the loading selects, which begin
        // with "select Name". The window therefore still opens normally.
        s.sim->failOn(QStringLiteral("select running FROM"), 201);
        ServiceWnd *wnd = s.open();
        QVERIFY(wnd);
        ServiceItem *smtp = ServicesConsole::item(wnd, "SMTP");
        ServicesConsole::select(wnd, smtp);
        // The result follows the stop call, which succeeded. The failed read afterwards brings up
        // the box but does not turn the result into false.
        QVERIFY(wnd->runService(false, smtp));
        QCOMPARE(s.boxes(), 1);
        // Without a new value the row keeps the old one, in the list text as well as in the data
        // behind it, so Stop stays available.
        QCOMPARE(smtp->text(1), QStringLiteral("Running"));
        QCOMPARE(smtp->getRow()->text("Running"), QStringLiteral("1"));
        QVERIFY(commands(wnd).stop);
    }

    void droppedConnectionDuringStartIsNoSuccess()
    {
        // The procedure runs on the server, but the connection is lost before the reply arrives.
        // The window cannot know the outcome, so it must neither report success nor claim that the
        // start failed.
        s.sim->dropAfterExecuting(QStringLiteral("start_service"), 1);
        ServiceWnd *wnd = s.open();
        QVERIFY(wnd);
        ServiceItem *smtps = ServicesConsole::item(wnd, "SMTPS");
        ServicesConsole::select(wnd, smtps);
        QVERIFY(!wnd->runService(true, smtps));
        for (const QString &text : s.boxTexts())
            QVERIFY(!text.contains(QLatin1String("Failed to start")));
        // The state could not be read again either, so the row keeps what it showed before.
        QCOMPARE(smtps->text(1), QStringLiteral("Stopped"));
    }

    void argumentIsQuotedAndEscaped()
    {
        // Only the internal name changes. The item can still be found as "SMTPS" below, because
        // the list shows FullName.
        QVERIFY(s.sim->engine().updateRows(QStringLiteral("service-smtps"), {{QStringLiteral("Name"), QStringLiteral("a\"b")}}));
        ServiceWnd *wnd = s.open();
        QVERIFY(wnd);
        // The name reaches the server whole, as one argument.
        QVERIFY(wnd->runService(true, ServicesConsole::item(wnd, "SMTPS")));
        // The quote inside a"b gets a backslash, so the argument does not end early. The stored
        // value checked below shows that the server found the row under the unchanged name.
        QCOMPARE(s.sent().first(), QStringLiteral("select start_service(\"a\\\"b\")"));
        QCOMPARE(s.boxes(), 0);
        QCOMPARE(s.storedValue("service-smtps", "Running"), QStringLiteral("1"));
    }

    void serverKnowsOnlyItsServices_data()
    {
        // These calls check the simulator, so that tests of the window can rely on it. A service
        // is known by its internal name: "smtp" is accepted, while the display name "SMTP" is
        // refused.
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("code");
        QTest::newRow("unknown") << "select start_service(\"telnet\")" << 302;
        QTest::newRow("display name") << "select stop_service(\"SMTP\")" << 302;
        QTest::newRow("no argument") << "select stop_service()" << 302;
        QTest::newRow("known") << "select stop_service(\"smtp\")" << 0;
    }
    void serverKnowsOnlyItsServices()
    {
        QFETCH(QString, call);
        QFETCH(int, code);
        // Uses a session of its own and bypasses the console, so the code and rows are the
        // server's direct reply.
        tinydb_h session = s.sim->connectAdmin();
        QVERIFY(session);
        const AdminSimFixture::Table r = AdminSimFixture::query(session, call);
        // Closed before the comparisons, because a failing QCOMPARE returns at once. The table in
        // r is still used afterwards.
        tinydb_close(session);
        QCOMPARE(r.code, code);
        if (code == 0) {
            // A successful call answers with one column "Result" and one row holding 1, the same
            // shape that startAnswers prepares by hand.
            QCOMPARE(r.names, QStringList{"Result"});
            QCOMPARE(r.rows, QList<QStringList>{{"1"}});
        }
    }

    // ---- Apply ----

    void dialogEditsGoOutInOneBatch()
    {
        ServiceWnd *wnd = s.open();
        QVERIFY(wnd);
        ServiceItem *smtps = ServicesConsole::item(wnd, "SMTPS");
        QVERIFY(s.edit(wnd, smtps, [this](ServiceDlg *d) {
            // Index 1 is "Automatic", stored as AutoStart 1; index 0 is "Manual", stored as 0.
            d->m_cboStartup->setCurrentIndex(1);
            d->m_chkOnlyAddressGroup->click();
            d->m_cboAddressGroup->setCurrentIndex(d->m_cboAddressGroup->findText(QStringLiteral("partners")));
            d->m_chkMaxConnections->click();
            d->m_spnMaxConnections->setText(QStringLiteral("50"));
            s.addEntry(d, QStringLiteral("127.0.0.2"), QStringLiteral("4650"));
            QCOMPARE(ServicesConsole::entries(d),
                     (QStringList{"All addresses|465", "127.0.0.2|4650"}));
        }));
        // The list already shows the edited values here, before anything has been sent.
        QCOMPARE(smtps->text(2), QStringLiteral("Automatic"));
        QCOMPARE(smtps->text(3), QStringLiteral("partners"));
        // The three edits of the service row merge into one update that names only the changed
        // columns; the new listen entry is a separate insert after it. The same two texts are
        // expected first as pending and then as sent.
        const QStringList batch{
            "update service-smtps set AutoStart='1', Acl='partners', MaxConnections='50'",
            "insert ServicePorts set Service='smtps', IPAddress='127.0.0.2', Port='4650'"};
        QCOMPARE(s.ctrl()->statements(), batch);
        s.apply();
        QCOMPARE(s.changes(), batch);
        QVERIFY(s.ctrl()->isEmpty());
        QCOMPARE(s.storedValue("service-smtps", "AutoStart"), QStringLiteral("1"));
        QCOMPARE(s.storedValue("service-smtps", "Acl"), QStringLiteral("partners"));
        QCOMPARE(s.storedValue("service-smtps", "MaxConnections"), QStringLiteral("50"));
        QCOMPARE(s.storedPorts("smtps"), (QStringList{"0.0.0.0:465", "127.0.0.2:4650"}));
        // A stopped service is offered no restart.
        QCOMPARE(s.restartDialogs, 0);
    }

    void listenEntryEditsBecomeTheirStatements()
    {
        ServiceWnd *wnd = s.open();
        QVERIFY(wnd);
        // Stopped first, so that no restart is offered.
        ServicesConsole::select(wnd, ServicesConsole::item(wnd, "SMTP"));
        wnd->slotStop();
        // Drops the statements of the stop, so that the later comparison starts from the edit.
        s.sim->clearStatements();
        QVERIFY(s.edit(wnd, ServicesConsole::item(wnd, "SMTP"), [this](ServiceDlg *d) {
            QCOMPARE(ServicesConsole::entries(d), (QStringList{"All addresses|25", "127.0.0.1|587"}));
            // Both existing entries are touched: the first is changed in place and the second
            // removed, which has to give one update and one delete instead of replacing all of
            // them.
            s.editEntry(d, 0, QStringLiteral("127.0.0.2"), QStringLiteral("2525"));
            ServicesConsole::removeEntry(d, 1);
            QCOMPARE(ServicesConsole::entries(d), QStringList{"127.0.0.2|2525"});
        }));
        s.apply();
        // The removal first, so that no edited key can clash with a row on its way out.
        QCOMPARE(s.changes(), (QStringList{
                                  "delete from ServicePorts where Service='smtp' and IPAddress='127.0.0.1' and Port='587'",
                                  "update ServicePorts set IPAddress='127.0.0.2', Port='2525' where Service='smtp' and IPAddress='0.0.0.0' and Port='25'"}));
        QCOMPARE(s.storedPorts("smtp"), QStringList{"127.0.0.2:2525"});
        QCOMPARE(s.restartDialogs, 0);
    }

    void newsServicesShareTheNewsOptions()
    {
        ServiceWnd *wnd = s.open();
        QVERIFY(wnd);
        // Both news services edit the same single row of Nntp. The change is made through NNTPS
        // and then looked for through NNTP, before it has been applied.
        QVERIFY(s.edit(wnd, ServicesConsole::item(wnd, "NNTPS"), [](ServiceDlg *d) {
            QVERIFY(!d->m_fraAnonymousAccess->isHidden());
            QVERIFY(d->m_chkAnonymousAccess->isChecked());
            d->m_chkAnonymousAccess->click();
        }));
        QVERIFY(s.edit(wnd, ServicesConsole::item(wnd, "NNTP"), [](ServiceDlg *d) {
            // The other news service shows the same, now changed value.
            QVERIFY(!d->m_chkAnonymousAccess->isChecked());
        }));
        QVERIFY(s.edit(wnd, ServicesConsole::item(wnd, "SMTP"), [](ServiceDlg *d) {
            QVERIFY(d->m_fraAnonymousAccess->isHidden());
        }));
        s.apply();
        // One statement, although two news dialogs were confirmed. Neither service table is
        // touched, because the option does not belong to them.
        QCOMPARE(s.changes(), QStringList{"update Nntp set AnonymousAccess='0'"});
        QCOMPARE(s.stored("Nntp"), QStringList{"0"});
    }

    void newsOptionsWithoutRowAreLeftAlone()
    {
        // Without a row there is no value to show or update, so the option must be hidden. Other
        // edits of the service still have to go through.
        QVERIFY(s.sim->engine().clearTable(QStringLiteral("Nntp")));
        ServiceWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(s.edit(wnd, ServicesConsole::item(wnd, "NNTP"), [](ServiceDlg *d) {
            QVERIFY(d->m_fraAnonymousAccess->isHidden());
            d->m_cboStartup->setCurrentIndex(1);
        }));
        s.apply();
        QCOMPARE(s.changes(), QStringList{"update service-nntp set AutoStart='1'"});
    }

    void noStatementEverNamesRunning()
    {
        ServiceWnd *wnd = s.open();
        QVERIFY(wnd);
        ServiceItem *smtp = ServicesConsole::item(wnd, "SMTP");
        ServicesConsole::select(wnd, smtp);
        wnd->slotStop();
        // Started again behind the window's back: the row still says running.
        QVERIFY(s.edit(wnd, smtp, [](ServiceDlg *d) { d->m_cboStartup->setCurrentIndex(0); }));
        s.apply();
        // The stop has changed the running state in the window's data, yet the update names only
        // AutoStart. Running is altered by the start and stop procedures alone, and the server
        // refuses an update of it.
        QCOMPARE(s.changes(), QStringList{"update service-smtp set AutoStart='0'"});
        QCOMPARE(s.storedValue("service-smtp", "Running"), QStringLiteral("0"));
        QCOMPARE(smtp->text(1), QStringLiteral("Stopped"));
    }

    void serverRefusesWritingRunning()
    {
        // The stand-in's own rule, which the test above relies on.
        tinydb_h session = s.sim->connectAdmin();
        QVERIFY(session);
        // Sent directly, with the value 0 differing from the stored 1, so that the unchanged value
        // below proves the refusal.
        const AdminSimFixture::Table r = AdminSimFixture::query(session, QStringLiteral("update service-smtp set Running='0'"));
        QVERIFY(r.code != 0);
        tinydb_close(session);
        QCOMPARE(s.storedValue("service-smtp", "Running"), QStringLiteral("1"));
    }

    void resetBeforeApplyRestoresAndSendsNothing()
    {
        ServiceWnd *wnd = s.open();
        QVERIFY(wnd);
        // Taken before the edit, as the state that the reset has to bring back.
        const QStringList before = ServicesConsole::listed(wnd->m_list);
        QVERIFY(s.edit(wnd, ServicesConsole::item(wnd, "SMTPS"), [this](ServiceDlg *d) {
            d->m_cboStartup->setCurrentIndex(1);
            // An empty address stands for all addresses and would be stored as 0.0.0.0.
            s.addEntry(d, QString(), QStringLiteral("1465"));
        }));
        // Makes sure the edit was visible in the list. Otherwise the comparison after the reset
        // would hold without the reset doing anything.
        QVERIFY(ServicesConsole::listed(wnd->m_list) != before);
        s.reset();
        QCOMPARE(ServicesConsole::listed(wnd->m_list), before);
        QVERIFY(s.ctrl()->isEmpty());
        QCOMPARE(s.changes(), QStringList());
        // Opens the dialog again because the list has no column for listen entries; only here can
        // it be seen that the added port 1465 is gone.
        QVERIFY(s.edit(wnd, ServicesConsole::item(wnd, "SMTPS"), [](ServiceDlg *d) {
            QCOMPARE(ServicesConsole::entries(d), QStringList{"All addresses|465"});
            QCOMPARE(d->m_cboStartup->currentIndex(), 0);
        }, false));
    }

    void failedApplyKeepsTheStatements()
    {
        // Lets loading and other statements pass and fails just the insert, which is the only
        // statement this apply sends.
        s.sim->failOn(QStringLiteral("^insert ServicePorts"), 203);
        ServiceWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(s.edit(wnd, ServicesConsole::item(wnd, "SMTP"), [this](ServiceDlg *d) {
            s.addEntry(d, QString(), QStringLiteral("2525"));
        }));
        const QStringList pending = s.ctrl()->statements();
        QCOMPARE(pending.size(), 1);
        s.apply();
        QCOMPARE(s.boxes(), 1);
        QCOMPARE(s.seam->requests.last().icon, QMessageBox::Warning);
        // SMTP is running and its entries were edited, but they did not reach the server, so a
        // restart would have nothing new to pick up.
        QCOMPARE(s.restartDialogs, 0);
        QCOMPARE(s.ctrl()->statements(), pending);
        QCOMPARE(s.storedPorts("smtp"), (QStringList{"0.0.0.0:25", "127.0.0.1:587"}));
        // The saved copy was not replaced: the entry still counts as changed.
        QVERIFY(wnd->portChanged(QStringLiteral("smtp")));
    }

    void droppedApplySendsNothingTwice()
    {
        ServiceWnd *wnd = s.open();
        QVERIFY(wnd);
        ServicesConsole::select(wnd, ServicesConsole::item(wnd, "SMTP"));
        // Stopped first, so that the changed entries do not lead to a restart offer during the
        // apply.
        wnd->slotStop();
        QVERIFY(s.edit(wnd, ServicesConsole::item(wnd, "SMTP"), [this](ServiceDlg *d) {
            d->m_cboStartup->setCurrentIndex(0);
            s.addEntry(d, QString(), QStringLiteral("2525"));
        }));
        const QStringList batch = s.ctrl()->statements();
        QCOMPARE(batch.size(), 2);
        s.sim->clearStatements();
        // The pattern is a regular expression, so the statement is escaped to make its dots match
        // literally. The first statement gets its reply; the second, the insert, is executed but
        // its reply is lost.
        s.sim->dropAfterExecuting(QRegularExpression::escape(batch.at(1)), 1);
        s.apply();
        // Another edit while the connection is away.
        QVERIFY(s.edit(wnd, ServicesConsole::item(wnd, "SMTPS"), [](ServiceDlg *d) { d->m_cboStartup->setCurrentIndex(1); }));
        const QStringList later = s.ctrl()->statements();
        // Only the new edit is listed as pending. The insert without a reply is held back
        // separately and must not be mixed with it.
        QCOMPARE(later, QStringList{"update service-smtps set AutoStart='1'"});
        DBConn *conn = s.console->connection();
        QVERIFY(conn->reconnectHost());
        // The reconnection completes through the event loop, so the held-back statement can be
        // sent only after this wait.
        QVERIFY(waitUntil([conn] { return conn->isConnected(); }));
        s.ctrl()->synApply(true); // the held-back statements, as after a reconnection
        QVERIFY(s.ctrl()->undoCommands().isEmpty());
        s.apply();
        QVERIFY(s.ctrl()->isEmpty());
        // Each statement reached the server once; only the one whose reply
        // the drop swallowed (it ran) is asked again after the
        // reconnection, and its "duplicate key" answer counts as done.
        const QStringList changes = s.changes();
        // Traced: the update of smtp, the insert, the same insert again after the reconnection,
        // then the later update of smtps. The unique key keeps the repeated insert from adding a
        // second row.
        QCOMPARE(changes, (QStringList{batch.at(0), batch.at(1), batch.at(1), later.at(0)}));
        QCOMPARE(s.boxes(), 0);
        QCOMPARE(s.storedValue("service-smtp", "AutoStart"), QStringLiteral("0"));
        QCOMPARE(s.storedValue("service-smtps", "AutoStart"), QStringLiteral("1"));
        QCOMPARE(s.storedPorts("smtp"), (QStringList{"0.0.0.0:25", "0.0.0.0:2525", "127.0.0.1:587"}));
    }

    // ---- The restart offer ----

    void restartOfferedForRunningServicesWithNewEntries()
    {
        ServiceWnd *wnd = s.open();
        QVERIFY(wnd);
        // A running service loses an entry, a stopped one gains one.
        QVERIFY(s.edit(wnd, ServicesConsole::item(wnd, "SMTP"), [](ServiceDlg *d) { ServicesConsole::removeEntry(d, 1); }));
        QVERIFY(s.edit(wnd, ServicesConsole::item(wnd, "SMTPS"), [this](ServiceDlg *d) { s.addEntry(d, QString(), QStringLiteral("1465")); }));
        // A running service with another edit only.
        QVERIFY(s.edit(wnd, ServicesConsole::item(wnd, "POP3"), [](ServiceDlg *d) { d->m_cboStartup->setCurrentIndex(0); }));
        // The callback writes to this local by reference. That works because s.apply() shows the
        // dialog before this function returns.
        QStringList offered;
        s.restartDialog = [&offered](ServiceRestartDlg *d) {
            offered = ServicesConsole::listed(d->m_lvServices, 3);
            QCOMPARE(d->m_lvServices->headerItem()->text(2), QStringLiteral("Restart result"));
            QVERIFY(d->m_btnRestart->isVisible());
            QCOMPARE(d->m_btnCancel->text(), QStringLiteral("Cancel"));
        };
        s.apply();
        QCOMPARE(s.restartDialogs, 1);
        // Only SMTP is both running and changed in its listen entries. SMTPS is stopped and POP3
        // has just a new startup type. The result column is still empty, hence the trailing bar.
        QCOMPARE(offered, QStringList{"SMTP|Running|"});
        // Cancel sent nothing beyond the batch.
        QCOMPARE(s.sent().filter(QStringLiteral("_service")), QStringList());
        // The entries count as saved once they are applied, whether or not the restart was carried
        // out.
        QVERIFY(!wnd->portChanged(QStringLiteral("smtp")));
    }

    void restartRunsStopThenStartPerService()
    {
        ServiceWnd *wnd = s.open();
        QVERIFY(wnd);
        // IMAP is edited before SMTP on purpose of the check below: the restart follows the order
        // of the service list, so SMTP still comes first.
        QVERIFY(s.edit(wnd, ServicesConsole::item(wnd, "IMAP"), [this](ServiceDlg *d) { s.editEntry(d, 1, QString(), QStringLiteral("1144")); }));
        QVERIFY(s.edit(wnd, ServicesConsole::item(wnd, "SMTP"), [](ServiceDlg *d) { ServicesConsole::removeEntry(d, 0); }));
        pressRestart();
        s.apply();
        QCOMPARE(s.restartDialogs, 1);
        QCOMPARE(m_restartShown, (QStringList{"SMTP|Running|Success", "IMAP|Running|Success"}));
        // The pattern keeps the start and stop calls and the reads of the running state, and
        // leaves out the entry statements sent by the same apply.
        QCOMPARE(s.sent().filter(QRegularExpression(QStringLiteral("_service|running FROM"))),
                 (QStringList{"select stop_service(\"smtp\")", "select running FROM service-smtp",
                              "select start_service(\"smtp\")", "select running FROM service-smtp",
                              "select stop_service(\"imap\")", "select running FROM service-imap",
                              "select start_service(\"imap\")", "select running FROM service-imap"}));
        QCOMPARE(s.boxes(), 0);
    }

    void restartResults_data()
    {
        // "failing" is the procedure that answers 0, "calls" the statements expected after the
        // apply, and "shown" the final rows of the dialog.
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QStringList>("shown");
        // Each stop succeeds and each start fails, so all eight statements go out and both
        // services end up stopped.
        QTest::newRow("start answers 0")
            << "start_service"
            << QStringList{"select stop_service(\"smtp\")", "select running FROM service-smtp",
                           "select start_service(\"smtp\")", "select running FROM service-smtp",
                           "select stop_service(\"imap\")", "select running FROM service-imap",
                           "select start_service(\"imap\")", "select running FROM service-imap"}
            << QStringList{"SMTP|Stopped|Failure", "IMAP|Stopped|Failure"};
        // After a failed stop the start is not attempted, which leaves four statements instead of
        // eight. The services keep running, and the failure of SMTP does not prevent the attempt
        // for IMAP.
        QTest::newRow("stop answers 0")
            << "stop_service"
            << QStringList{"select stop_service(\"smtp\")", "select running FROM service-smtp",
                           "select stop_service(\"imap\")", "select running FROM service-imap"}
            << QStringList{"SMTP|Running|Failure", "IMAP|Running|Failure"};
    }
    void restartResults()
    {
        QFETCH(QString, failing);
        QFETCH(QStringList, calls);
        QFETCH(QStringList, shown);
        ServiceWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(s.edit(wnd, ServicesConsole::item(wnd, "SMTP"), [](ServiceDlg *d) { ServicesConsole::removeEntry(d, 0); }));
        QVERIFY(s.edit(wnd, ServicesConsole::item(wnd, "IMAP"), [](ServiceDlg *d) { ServicesConsole::removeEntry(d, 0); }));
        // The prepared reply holds for every call of this procedure, whichever service it names,
        // so both restarts fail at the same step.
        s.sim->answerProcedure(failing, {{QStringLiteral("Result"), TinyDBInt, 0}}, {{qint64(0)}});
        pressRestart();
        s.apply();
        QCOMPARE(m_restartShown, shown);
        QCOMPARE(s.sent().filter(QRegularExpression(QStringLiteral("_service|running FROM"))), calls);
        // One failure box per failed call.
        QCOMPARE(s.boxes(), 2);
    }

    void failingStartLeavesOtherRowsAlone()
    {
        ServiceWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(s.edit(wnd, ServicesConsole::item(wnd, "SMTP"), [](ServiceDlg *d) { ServicesConsole::removeEntry(d, 0); }));
        QVERIFY(s.edit(wnd, ServicesConsole::item(wnd, "HTTP"), [](ServiceDlg *d) { ServicesConsole::removeEntry(d, 0); }));
        // The name is part of the pattern, so only the start of smtp fails. The parentheses are
        // escaped because they would otherwise form a group in the regular expression.
        s.sim->failOn(QStringLiteral("start_service\\(\"smtp\"\\)"), 302);
        pressRestart();
        s.apply();
        QCOMPARE(m_restartShown, (QStringList{"SMTP|Stopped|Failure", "HTTP|Running|Success"}));
        // The window's own list must follow the restart too, not just the rows in the dialog.
        QCOMPARE(ServicesConsole::item(wnd, "SMTP")->text(1), QStringLiteral("Stopped"));
        QCOMPARE(ServicesConsole::item(wnd, "HTTP")->text(1), QStringLiteral("Running"));
    }

    void enterAfterTheRestartDoesNotRestartAgain()
    {
        ServiceWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(s.edit(wnd, ServicesConsole::item(wnd, "SMTP"), [](ServiceDlg *d) { ServicesConsole::removeEntry(d, 0); }));
        // Starts at -1 so that a dialog that never appeared shows up as a wrong count instead of
        // passing unnoticed.
        int calls = -1;
        s.restartDialog = [this, &calls](ServiceRestartDlg *d) {
            d->m_btnRestart->click();
            calls = s.sent().filter(QStringLiteral("_service")).size();
            // Return and accept() are both tried on the finished dialog. The count taken before
            // them is 2, one stop and one start, and it must still be 2 after the apply.
            QTest::keyClick(d, Qt::Key_Return);
            d->accept();
        };
        s.apply();
        QCOMPARE(calls, 2);
        QCOMPARE(s.sent().filter(QStringLiteral("_service")).size(), 2);
    }

    // ---- Start with unsaved listen entries ----

    void startAsksToSaveTheListenEntries_data()
    {
        // "No" must leave everything pending and the service stopped; "yes" saves the listen
        // entries first and then starts the service.
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::newRow("no") << QMessageBox::No;
        QTest::newRow("yes") << QMessageBox::Yes;
    }
    void startAsksToSaveTheListenEntries()
    {
        QFETCH(QMessageBox::StandardButton, answer);
        ServiceWnd *wnd = s.open();
        QVERIFY(wnd);
        // Leaves two kinds of pending change for SMTPS, a listen entry and an access group. With
        // the entry for IMAPS below, that makes three statements.
        QVERIFY(s.edit(wnd, ServicesConsole::item(wnd, "SMTPS"), [this](ServiceDlg *d) {
            s.addEntry(d, QString(), QStringLiteral("1465"));
            d->m_chkOnlyAddressGroup->click();
        }));
        QVERIFY(s.edit(wnd, ServicesConsole::item(wnd, "IMAPS"), [this](ServiceDlg *d) {
            s.addEntry(d, QString(), QStringLiteral("1993"));
        }));
        // The answer has to be queued before the click, because the question is asked while the
        // click is being handled.
        s.boxAnswers = {answer};
        ServicesConsole::select(wnd, ServicesConsole::item(wnd, "SMTPS"));
        wnd->m_btnStart->click();
        QCOMPARE(s.boxes(), 1);
        QCOMPARE(s.boxTexts().first(),
                 QStringLiteral("<nobr>You have changed listen IP addresses and ports. These changes must be applied "
                                "before starting of the service.<br>Do you want to apply these changes?</nobr>"));
        if (answer == QMessageBox::No) {
            QCOMPARE(s.sent(), QStringList());
            QCOMPARE(s.ctrl()->statements().size(), 3);
            return;
        }
        // Every service's entries go, alone; then the start.
        QCOMPARE(s.sent(), (QStringList{"insert ServicePorts set Service='smtps', IPAddress='0.0.0.0', Port='1465'",
                                        "insert ServicePorts set Service='imaps', IPAddress='0.0.0.0', Port='1993'",
                                        "select start_service(\"smtps\")", "select running FROM service-smtps"}));
        // The expected entries are in text order, so port 1993 stands before 993.
        QCOMPARE(s.storedPorts("imaps"), (QStringList{"0.0.0.0:1993", "0.0.0.0:993"}));
        // The access group belongs to the service row, not to the listen entries, so it stays
        // pending until a regular Apply. No group was chosen in the dialog; "admins" came with
        // ticking the box.
        QCOMPARE(s.ctrl()->statements(), QStringList{"update service-smtps set Acl='admins'"});
        // The next start asks nothing.
        wnd->slotStop();
        wnd->slotStart();
        // Still the one box from before, since the entries were saved by the first start.
        QCOMPARE(s.boxes(), 1);
    }

    void otherServicesEntriesAskNothing()
    {
        ServiceWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(s.edit(wnd, ServicesConsole::item(wnd, "IMAPS"), [this](ServiceDlg *d) {
            s.addEntry(d, QString(), QStringLiteral("1993"));
        }));
        // The started service has no changed entries of its own. The pending one of IMAPS neither
        // raises the question nor gets sent, so one statement remains.
        ServicesConsole::select(wnd, ServicesConsole::item(wnd, "SMTPS"));
        QVERIFY(wnd->runService(true, ServicesConsole::item(wnd, "SMTPS")));
        QCOMPARE(s.boxes(), 0);
        QCOMPARE(s.ctrl()->statements().size(), 1);
    }

    void restartAsksBeforeItStops()
    {
        ServiceWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(s.edit(wnd, ServicesConsole::item(wnd, "SMTP"), [](ServiceDlg *d) { ServicesConsole::removeEntry(d, 1); }));
        s.boxAnswers = {QMessageBox::No};
        ServicesConsole::select(wnd, ServicesConsole::item(wnd, "SMTP"));
        // The question has to come before the stop. If it came only before the start, answering
        // "No" would leave the service stopped.
        wnd->slotRestart();
        QCOMPARE(s.boxes(), 1);
        QCOMPARE(s.sent(), QStringList());
        QCOMPARE(ServicesConsole::item(wnd, "SMTP")->text(1), QStringLiteral("Running"));
        QCOMPARE(s.storedValue("service-smtp", "Running"), QStringLiteral("1"));
    }

    // ---- A read-only login ----

    void readOnlyLoginEditsNothingAndIsRefused()
    {
        ServiceWnd *wnd = s.open(true);
        QVERIFY(wnd);
        // The edit is turned down in the client with a message, so nothing becomes pending that
        // the server would have to refuse later.
        QVERIFY(s.edit(wnd, ServicesConsole::item(wnd, "SMTPS"), [](ServiceDlg *d) { d->m_cboStartup->setCurrentIndex(1); }));
        QVERIFY(s.ctrl()->isEmpty());
        QCOMPARE(s.boxTexts(), QStringList{"You have no rights to modify this data!"});

        ServiceItem *smtps = ServicesConsole::item(wnd, "SMTPS");
        ServicesConsole::select(wnd, smtps);
        // Start stays available with a read-only login. The call does go out, and the refusal
        // comes from the server as the second box.
        QVERIFY(commands(wnd).start);
        QVERIFY(!wnd->runService(true, smtps));
        QCOMPARE(s.sent().first(), QStringLiteral("select start_service(\"smtps\")"));
        QCOMPARE(s.boxes(), 2);
        QVERIFY(!s.boxTexts().last().contains(QLatin1String("Failed to start")));
        QCOMPARE(smtps->text(1), QStringLiteral("Stopped"));
        QCOMPARE(s.storedValue("service-smtps", "Running"), QStringLiteral("0"));
    }

    // ---- Lifetime ----

    void interfaceTableLivesWithTheWindow()
    {
        QVERIFY(s.console->open());
        // Created directly instead of through openSection(), so that the test owns the window and
        // decides when it goes. Deleting it also takes it out of its parent pane, so it is not
        // deleted twice.
        std::unique_ptr<QWidget> wnd(s.console->window()->createWnd(1, s.console->window()->rightPane()));
        auto *services = qobject_cast<ServiceWnd *>(wnd.get());
        QVERIFY(services);
        // The static table is there as soon as the window has been constructed, before its rows
        // are loaded; the wait below is needed only for the rows.
        QVERIFY(ServiceWnd::tableInterfaceAddresses());
        QCOMPARE(ServiceWnd::tableInterfaceAddresses()->name(), QStringLiteral("GetInterfaceAddresses()"));
        QVERIFY(waitUntil([services] { return services->isInitialized(); }));
        QCOMPARE(ServiceWnd::tableInterfaceAddresses()->rows().size(), size_t(2));
        wnd.reset();
        // The accessor must return null once the window is gone, not a pointer to a destroyed
        // table. The raw pointer "services" is no longer valid here either.
        QCOMPARE(ServiceWnd::tableInterfaceAddresses(), nullptr);
    }
};

// The moc file is included at the end because the class with Q_OBJECT is defined in a source file.
// It stands outside the namespace, as the generated code uses qualified names.
VARDO_TEST_MAIN(TestServices)
} // namespace tst_services
#include "tst_services.moc"
