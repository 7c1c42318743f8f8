// The aliases section in the console against the stand-in server's sample
// aliases: the one load and the per-domain list, Add, Edit and Remove with
// Apply and Reset, the alias dialog's rules, the address check and the
// failure paths.

#include "TestMain.h"

#include "AliasItem.h"
#include "AliasesConsole.h"
#include "DBConn.h"
#include "DBCtrl.h"
#include "DBRow.h"
#include "UtDialogs.h"
#include "UtKontainer.h"
#include "tinydb_defs.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>

namespace tst_aliases {

namespace {

// The three statements a window sends on opening, compared as exact text and in this order, so the
// column order counts as well.
const QString aliasSelect = QStringLiteral("select Lhs, Rhs, Domain, Description from Alias");
const QString programSelect = QStringLiteral("select ProgramList()");
const QString miscSelect = QStringLiteral("select PublicFoldersPerDomain from Misc");

const QString zurich = QString::fromUtf8("Z\xc3\xbcrich office");
// The literal is split because a hex escape takes in as many hex digits as follow. Unsplit, the
// "be" of "bersicht" would be read as part of the escape. In the Zurich name above, the "r" ends
// the escape by itself.
const QString overview = QString::fromUtf8("\xc3\x9c" "bersicht");

// The rows of example.com as the list shows them, in the sorted order that cells() returns.
// Targets are in their shown form: the stored "|helpdesk" appears as "plugin Help desk tickets"
// and the folder name is decoded. One test also takes the size as the number of aliases on the
// server, so the two must stay equal.
const QStringList sampleCells{
    "info|office@example.com|General enquiries",
    "info|sales-desk@example.com|General enquiries",
    "loop-a|loop-b@example.com|Chain",
    "loop-b|admin@example.com|Chain",
    "loop-b|loop-a@example.com|Chain",
    QStringLiteral("office|#public@example.com/") + zurich + QStringLiteral("|Office folder"),
    "sales-*|[Sales]|Everything for sales",
    "tickets|plugin Help desk tickets|Help desk",
};

// Column layouts for answers that a test sets with answerProcedure(). The values of each row must
// come in this order: for a plugin its name, which goes into the stored target, then the
// description that the list and the dialog show.
const QList<SimResult::Column> programColumns{{QStringLiteral("Name"), TinyDBString, 0},
                                              {QStringLiteral("Description"), TinyDBString, 0}};
const QList<SimResult::Column> folderColumns{{QStringLiteral("Name"), TinyDBString, 0},
                                             {QStringLiteral("Type"), TinyDBInt, 0},
                                             {QStringLiteral("Listable"), TinyDBInt, 0}};
const QList<SimResult::Column> checkColumns{{QStringLiteral("Type"), TinyDBInt, 0},
                                            {QStringLiteral("Recipient"), TinyDBString, 0}};

} // namespace

// The tests share one console and one server, started in initTestCase(). What separates them is
// init() and cleanup() around each test, so anything a test changes has to be undone there or be
// harmless to the next one. Qt Test runs a slot once for each row of the slot with the same name
// and "_data" behind it.
class TestAliases : public QObject
{
    Q_OBJECT

    AliasesConsole s;

    // Opens the section with the sample aliases of example.com listed.
    AliasWnd *openListed()
    {
        AliasWnd *wnd = s.open();
        // Drops the statements of the load, so that sent() afterwards holds just what the test
        // itself causes. A test that checks the load calls s.open() instead. The result is null
        // when the window didn't open, which callers verify before they use it.
        if (wnd)
            s.sim->clearStatements();
        return wnd;
    }

    // Runs Add with the dialog driven by `drive`, which returns whether to
    // press OK.
    static void addWith(AliasWnd *wnd, AliasesConsole &c, std::function<bool(AliasDlg *)> drive)
    {
        // A failing QVERIFY in here leaves the lambda only: the test is marked as failed and OK
        // stays unpressed, but addWith() runs on and so does its caller. Return false from `drive`
        // to leave OK alone, either because the dialog isn't to be accepted or because `drive`
        // already clicked it. Results captured by reference can be read as soon as addWith()
        // returns.
        c.aliasDialog = [drive](AliasDlg *d) {
            QVERIFY(AliasesConsole::filled(d));
            if (drive(d))
                d->m_btnOK->click();
        };
        wnd->add();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(s.start());
    }
    void cleanupTestCase() { s.sim.reset(); }
    void init()
    {
        s.prepare();
        // Saved before a window opens, so that the window starts on example.com, whose rows
        // sampleCells describes.
        kont()->saveReg(QStringLiteral("Other/dfl/seldomain"), QStringLiteral("example.com"));
        // Removes the stored column settings of the aliases list, so that a layout or sort order
        // saved by an earlier test doesn't carry over into this one.
        for (const char *entry : {"ver", "count", "cols", "sort"})
            kont()->removeReg(QStringLiteral("/Columns/aliases/%1").arg(QLatin1String(entry)));
    }
    void cleanup() { s.cleanup(); }

    // ---- The stand-in server ----

    // Alias writes need the write right; the procedures read with any login
    // and refuse wrong arguments.
    void standInRightsAndArguments_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<int>("code");
        // In these rows a write refused for lack of rights answers 200 and an accepted statement
        // answers 0. The same insert appears for both logins, so the different codes come from the
        // login and not from the statement.
        QTest::newRow("read-only insert")
            << true << "insert Alias set Lhs='x', Rhs='y@example.com', Domain='example.com', Description=''" << 200;
        QTest::newRow("read-only delete") << true << "delete from Alias where Lhs='info'" << 200;
        QTest::newRow("read-only select") << true << "select Lhs, Rhs, Domain, Description from Alias" << 0;
        QTest::newRow("read-only check") << true << "select check_alias(\"info@example.com\")" << 0;
        QTest::newRow("admin insert")
            << false << "insert Alias set Lhs='x', Rhs='y@example.com', Domain='example.com', Description=''" << 0;
        QTest::newRow("plugins with an argument") << false << "select ProgramList(\"x\")" << int(TinyDBErrFunctionParams);
        QTest::newRow("folders without flag") << false << "select FolderList(\"#public/*\")" << int(TinyDBErrFunctionParams);
        QTest::newRow("folders, other flag") << false << "select FolderList(\"#public/*\", \"1\")"
                                             << int(TinyDBErrFunctionParams);
        QTest::newRow("check without address") << false << "select check_alias()" << int(TinyDBErrFunctionParams);
    }
    void standInRightsAndArguments()
    {
        QFETCH(bool, readOnly);
        QFETCH(QString, statement);
        QFETCH(int, code);
        tinydb_h session = readOnly ? s.sim->connectReadOnly() : s.sim->connectAdmin();
        QVERIFY(session);
        const AdminSimFixture::Table t = AdminSimFixture::query(session, statement);
        // Closed before the comparison, because a failing QCOMPARE returns from the function at
        // once and would leave the session open.
        tinydb_close(session);
        QCOMPARE(t.code, code);
    }

    // The folder list: "*" matches any run of characters, everything else
    // itself; every matching folder with its type and listable flag.
    void standInFolderList()
    {
        tinydb_h session = s.sim->connectAdmin();
        QVERIFY(session);
        const AdminSimFixture::Table all =
            AdminSimFixture::query(session, QStringLiteral("select FolderList(\"#public@example.com/*\", \"0\")"));
        const AdminSimFixture::Table one =
            AdminSimFixture::query(session, QStringLiteral("select FolderList(\"#public/C*s\", \"0\")"));
        // Guards against the pattern being used as a regular expression. Read that way, ".*" would
        // match every global folder; read as it should be, the dot must be in the name and no
        // folder begins with one.
        const AdminSimFixture::Table literal =
            AdminSimFixture::query(session, QStringLiteral("select FolderList(\"#public/.*\", \"0\")"));
        tinydb_close(session);
        QCOMPARE(all.code, 0);
        QCOMPARE(all.names, (QStringList{"Name", "Type", "Listable"}));
        // The server answers with stored names, so the non-ASCII folder appears encoded, and it
        // includes folders that the alias dialog doesn't offer, such as Archive and Calendar.
        QCOMPARE(all.rows, (QList<QStringList>{{"#public@example.com/Archive", "0", "0"},
                                               {"#public@example.com/Calendar", "1", "1"},
                                               {"#public@example.com/Sales", "0", "1"},
                                               {"#public@example.com/Z&APw-rich office", "0", "1"}}));
        QCOMPARE(one.rows, (QList<QStringList>{{"#public/Contacts", "0", "1"}}));
        QCOMPARE(literal.rows, QList<QStringList>());
    }

    // ---- Loading and the list ----

    void sectionOpensItsWindow()
    {
        QWidget *wnd = s.openSection(25);
        QVERIFY(wnd);
        QVERIFY(qobject_cast<AliasWnd *>(wnd));
    }

    void oneLoadThenSwitchingFromMemory()
    {
        AliasWnd *wnd = s.open();
        QVERIFY(wnd);
        // Plugins and the folder setting are loaded together with the aliases, once for the
        // window. The folder list isn't among them: the alias dialog asks for that itself each
        // time it opens.
        QCOMPARE(s.sent(), (QStringList{aliasSelect, programSelect, miscSelect}));
        QCOMPARE(wnd->currentDomain(), QStringLiteral("example.com"));
        QCOMPARE(AliasesConsole::cells(wnd), sampleCells);
        QCOMPARE(wnd->m_list->headerItem()->text(0), QStringLiteral("Alias"));
        QCOMPARE(wnd->m_list->headerItem()->text(1), QStringLiteral("Deliver To"));
        QCOMPARE(wnd->m_list->headerItem()->text(2), QStringLiteral("Description"));
        QTreeWidgetItem *info = ListLookup::item(wnd->m_list, QStringLiteral("info"));
        QVERIFY(info);
        // The icon belongs to the first column only.
        QVERIFY(!info->icon(0).isNull());
        QVERIFY(info->icon(1).isNull());
        QCOMPARE(s.boxes(), 0);

        // Without the load's statements, the empty sent() further down proves that both switches
        // were served from rows already in memory. example.org has no sample aliases, so its list
        // has to come up empty and the sample rows have to return afterwards.
        s.sim->clearStatements();
        QVERIFY(AliasesConsole::choose(wnd, QStringLiteral("example.org")));
        QCOMPARE(AliasesConsole::cells(wnd), QStringList());
        QVERIFY(AliasesConsole::choose(wnd, QStringLiteral("example.com")));
        QCOMPARE(AliasesConsole::cells(wnd), sampleCells);
        QCOMPARE(s.sent(), QStringList());
        // The plugin table the rows read is this window's.
        QCOMPARE(AliasItem::programList(), wnd->programListTable());
    }

    void listShowsTargets_data()
    {
        QTest::addColumn<QString>("rhs");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("shown");
        // A bar at the start marks a plugin. "|autoreply" loses its bar, ProgramList() gives the
        // description for that name, and the list shows "plugin Automatic reply". A bar with no
        // name behind it is shown as it is.
        QTest::newRow("bar alone") << "|" << "" << "|";
        QTest::newRow("plugin with at sign") << "|x@y" << "" << "plugin x@y";
        QTest::newRow("listed plugin") << "|autoreply" << "" << "plugin Automatic reply";
        QTest::newRow("unlisted plugin") << "|gone" << "" << "plugin gone";
        // Plugin names are compared with letter case: the server lists "helpdesk", so "Helpdesk"
        // counts as unlisted and its bare name is shown instead of the description.
        QTest::newRow("plugin name by case") << "|Helpdesk" << "" << "plugin Helpdesk";
        QTest::newRow("ASCII folder") << "#public/Contacts" << "" << "#public/Contacts";
        // Folder names are stored in the modified UTF-7 known from IMAP mailbox names and decoded
        // for display, so "&ANw-" is shown as a capital U with umlaut.
        QTest::newRow("non-ASCII folder") << "#public/&ANw-bersicht" << "" << QStringLiteral("#public/") + overview;
        QTest::newRow("group") << "[Support]" << "" << "[Support]";
        // This row and the next put the markers of folders and plugins into the description, which
        // must come out unchanged. Decoding and plugin lookup apply to the target alone.
        QTest::newRow("description with hash") << "a@b.c" << "#public/&ANw-" << "a@b.c";
        QTest::newRow("description with bar") << "a@b.c" << "|helpdesk" << "a@b.c";
    }
    void listShowsTargets()
    {
        QFETCH(QString, rhs);
        QFETCH(QString, description);
        QFETCH(QString, shown);
        // Added before the window opens, because the single load is what brings the row into the
        // list.
        QVERIFY(s.addAlias(QStringLiteral("case"), rhs, QStringLiteral("example.com"), description));
        AliasWnd *wnd = s.open();
        QVERIFY(wnd);
        QTreeWidgetItem *it = ListLookup::item(wnd->m_list, QStringLiteral("case"));
        QVERIFY(it);
        QCOMPARE(it->text(1), shown);
        QCOMPARE(it->text(2), description);
    }

    // ---- Add, Edit, Remove, Apply and Reset ----

    void addWithAddress()
    {
        AliasWnd *wnd = openListed();
        QVERIFY(wnd);
        addWith(wnd, s, [](AliasDlg *d) {
            d->m_edAlias->setText(QStringLiteral("new"));
            d->m_edDesc->setText(QStringLiteral("Someone's desk"));
            d->m_edAddress->setText(QStringLiteral("new.target@example.com"));
            return true;
        });
        QCOMPARE(s.aliasDialogs, 1);
        // The row is in the list as soon as the dialog closes, while the server gets it only with
        // Apply below.
        QVERIFY(AliasesConsole::row(wnd, QStringLiteral("new"), QStringLiteral("new.target@example.com")));
        // The dialog asked for the global public folders (none per domain).
        QCOMPARE(s.sent(), QStringList{"select FolderList(\"#public/*\", \"0\")"});
        s.sim->clearStatements();
        s.apply();
        QCOMPARE(s.changes().size(), 1);
        QVERIFY2(s.changes().first().startsWith(QLatin1String("insert Alias set")), qPrintable(s.changes().first()));
        // The apostrophe in the description checks the quoting: unescaped, it would end the string
        // in the insert statement.
        QVERIFY(s.serverAliases().contains(QStringLiteral("new|new.target@example.com|example.com|Someone's desk")));
        QCOMPARE(s.boxes(), 0);
    }

    void addWithPublicFolder_data()
    {
        QTest::addColumn<QString>("perDomain");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QString>("stored");
        QTest::newRow("per domain") << "1" << "select FolderList(\"#public@example.com/*\", \"0\")"
                                    << QStringList{"#public@example.com/Sales",
                                                   QStringLiteral("#public@example.com/") + zurich}
                                    << 1 << "#public@example.com/Z&APw-rich office";
        QTest::newRow("global") << "0" << "select FolderList(\"#public/*\", \"0\")"
                                << QStringList{QStringLiteral("#public/") + overview, "#public/Contacts"}
                                << 0 << "#public/&ANw-bersicht";
    }
    void addWithPublicFolder()
    {
        QFETCH(QString, perDomain);
        QFETCH(QString, statement);
        QFETCH(QStringList, offered);
        QFETCH(int, chosen);
        QFETCH(QString, stored);
        // Has to come before the window opens, since the setting is read along with the aliases.
        // It decides whether the dialog asks for the folders of the domain or for the global ones.
        s.store(QStringLiteral("Misc"), QStringLiteral("PublicFoldersPerDomain"), perDomain);
        AliasWnd *wnd = openListed();
        QVERIFY(wnd);
        QStringList seen;
        addWith(wnd, s, [&](AliasDlg *d) {
            // Read before the kind is changed: the folder box is already filled once filled()
            // returns, even while the dialog is on "Email address".
            seen = ListLookup::texts(d->m_cboFolder);
            d->m_edAlias->setText(QStringLiteral("folder"));
            // If the kind is missing, OK stays unpressed and no alias is created, so the check of
            // the server's rows below fails.
            if (!AliasesConsole::chooseKind(d, QStringLiteral("Public folder")))
                return false;
            d->m_cboFolder->setCurrentIndex(chosen);
            return true;
        });
        QCOMPARE(seen, offered);
        QCOMPARE(s.sent(), QStringList{statement});
        s.apply();
        QVERIFY(s.serverAliases().contains(QStringLiteral("folder|") + stored + QStringLiteral("|example.com|")));
        // The same folder in its other form: the server holds the encoded name, the list shows the
        // text that was offered in the box.
        QVERIFY(AliasesConsole::row(wnd, QStringLiteral("folder"), offered.at(chosen)));
    }

    void addWithPlugin()
    {
        AliasWnd *wnd = openListed();
        QVERIFY(wnd);
        QStringList plugins;
        addWith(wnd, s, [&](AliasDlg *d) {
            // The box lists descriptions, but the alias stores the plugin's name. Entry 0,
            // "Automatic reply", must become "|autoreply".
            plugins = ListLookup::texts(d->m_cboProgram);
            d->m_edAlias->setText(QStringLiteral("reply"));
            if (!AliasesConsole::chooseKind(d, QStringLiteral("Mail plugin")))
                return false;
            d->m_cboProgram->setCurrentIndex(0);
            return true;
        });
        QCOMPARE(plugins, (QStringList{"Automatic reply", "Help desk tickets"}));
        s.apply();
        // Of the two bars in a row, the first is the separator of serverAliases() and the second
        // belongs to the stored target.
        QVERIFY(s.serverAliases().contains(QStringLiteral("reply||autoreply|example.com|")));
        QVERIFY(AliasesConsole::row(wnd, QStringLiteral("reply"), QStringLiteral("plugin Automatic reply")));
    }

    void editDescriptionUpdatesByKey()
    {
        AliasWnd *wnd = openListed();
        QVERIFY(wnd);
        QTreeWidgetItem *it = AliasesConsole::row(wnd, QStringLiteral("tickets"), QString());
        QVERIFY(it);
        AliasesConsole::select(wnd, {it});
        QString kind;
        QString plugin;
        // Reads the kind and the plugin before changing anything, to see that the dialog was set
        // up from the row. Only the description is changed, so the key columns keep their values.
        s.aliasDialog = [&](AliasDlg *d) {
            QVERIFY(AliasesConsole::filled(d));
            kind = d->m_cboDeliverTo->currentText();
            plugin = d->m_cboProgram->currentText();
            d->m_edDesc->setText(QStringLiteral("Tickets \"today\""));
            d->m_btnOK->click();
        };
        wnd->edit();
        QCOMPARE(kind, QStringLiteral("Mail plugin"));
        QCOMPARE(plugin, QStringLiteral("Help desk tickets"));
        // Uses the item pointer taken before the edit, so the edit has to update the row's item in
        // place. If it rebuilt the list, this pointer would no longer be valid.
        QCOMPARE(it->text(2), QStringLiteral("Tickets \"today\""));
        s.sim->clearStatements();
        s.apply();
        const QStringList changes = s.changes();
        QCOMPARE(changes.size(), 1);
        QVERIFY2(changes.first().startsWith(QLatin1String("update Alias set")), qPrintable(changes.first()));
        // The update has to name all three key columns, with the target in its stored form
        // "|helpdesk" and not as the list shows it. Fewer columns could hit other targets of the
        // same alias.
        for (const char *key : {"Lhs='tickets'", "Rhs='|helpdesk'", "Domain='example.com'"})
            QVERIFY2(changes.first().contains(QLatin1String(key)), qPrintable(changes.first()));
        QVERIFY(s.serverAliases().contains(QStringLiteral("tickets||helpdesk|example.com|Tickets \"today\"")));
    }

    void removeDeletesOneTargetWithoutQuestion()
    {
        AliasWnd *wnd = openListed();
        QVERIFY(wnd);
        // "info" has two targets, so the row is looked up by both texts. The other one,
        // sales-desk, must survive the removal.
        QTreeWidgetItem *it = AliasesConsole::row(wnd, QStringLiteral("info"), QStringLiteral("office@example.com"));
        QVERIFY(it);
        AliasesConsole::select(wnd, {it});
        // Called directly so that the buttons follow the selection made just before; Remove must
        // be enabled for a selected row.
        wnd->selectionChanged();
        QVERIFY(wnd->m_btnRemove->isEnabled());
        wnd->remove();
        QCOMPARE(s.boxes(), 0);
        QVERIFY(!AliasesConsole::row(wnd, QStringLiteral("info"), QStringLiteral("office@example.com")));
        s.apply();
        const QStringList changes = s.changes();
        QCOMPARE(changes.size(), 1);
        QVERIFY2(changes.first().startsWith(QLatin1String("delete from Alias where")), qPrintable(changes.first()));
        // With Lhs='info' alone the statement would delete the sales-desk row as well, which the
        // last check of this test would notice.
        for (const char *key : {"Lhs='info'", "Rhs='office@example.com'", "Domain='example.com'"})
            QVERIFY2(changes.first().contains(QLatin1String(key)), qPrintable(changes.first()));
        const QStringList left = s.serverAliases();
        QVERIFY(!left.contains(QStringLiteral("info|office@example.com|example.com|General enquiries")));
        QVERIFY(left.contains(QStringLiteral("info|sales-desk@example.com|example.com|General enquiries")));
    }

    void resetBeforeApplyRestoresList()
    {
        AliasWnd *wnd = openListed();
        QVERIFY(wnd);
        // One row is added and another removed, so Reset has to undo both kinds of pending change.
        addWith(wnd, s, [](AliasDlg *d) {
            d->m_edAlias->setText(QStringLiteral("temp"));
            d->m_edAddress->setText(QStringLiteral("t@example.com"));
            return true;
        });
        AliasesConsole::select(wnd, {AliasesConsole::row(wnd, QStringLiteral("loop-a"), QString())});
        wnd->remove();
        // Makes sure that the changes were visible at all. Otherwise the comparison after Reset
        // would hold even if neither had taken effect.
        QVERIFY(AliasesConsole::cells(wnd) != sampleCells);
        s.sim->clearStatements();
        s.reset();
        // The list may not be filled again when reset() returns, so wait for it before comparing.
        QVERIFY(waitUntil([wnd] { return AliasesConsole::listed(wnd); }));
        QCOMPARE(AliasesConsole::cells(wnd), sampleCells);
        // Applying after the reset shows that nothing was left pending behind the restored list.
        // The number of server rows confirms it, as a row added or deleted would change it.
        s.apply();
        QCOMPARE(s.changes(), QStringList());
        QCOMPARE(s.serverAliases().size(), sampleCells.size());
    }

    // A key equal to another row's but for letter case is refused; the
    // dialog stays open and nothing is added.
    void duplicateIgnoringCaseRefused()
    {
        AliasWnd *wnd = openListed();
        QVERIFY(wnd);
        bool stayedOpen = false;
        addWith(wnd, s, [&](AliasDlg *d) {
            d->m_edAlias->setText(QStringLiteral("INFO"));
            d->m_edAddress->setText(QStringLiteral("Office@Example.COM"));
            // OK is clicked here so that the dialog can be examined right after the refusal.
            // Returning false keeps addWith() from clicking it again, which would bring up the
            // message a second time.
            d->m_btnOK->click();
            stayedOpen = d->isVisible();
            return false;
        });
        QVERIFY(stayedOpen);
        QCOMPARE(s.boxTexts(), QStringList{"This item is already defined."});
        QCOMPARE(AliasesConsole::cells(wnd), sampleCells);
        s.apply();
        QCOMPARE(s.changes(), QStringList());
    }

    // ---- The alias dialog ----

    void okNeedsNameAndTarget()
    {
        AliasWnd *wnd = openListed();
        QVERIFY(wnd);
        QList<bool> states;
        addWith(wnd, s, [&](AliasDlg *d) {
            states << d->m_btnOK->isEnabled();
            d->m_edAlias->setText(QStringLiteral("x"));
            states << d->m_btnOK->isEnabled();
            // A single letter is enough to enable OK. The button depends on the fields being
            // filled; the address format is questioned only when OK is pressed.
            d->m_edAddress->setText(QStringLiteral("y"));
            states << d->m_btnOK->isEnabled();
            d->m_edAddress->clear();
            states << d->m_btnOK->isEnabled();
            // From here the target comes from a box that already has a current entry, so OK is
            // enabled again although the address field was just cleared.
            AliasesConsole::chooseKind(d, QStringLiteral("Public folder"));
            states << d->m_btnOK->isEnabled() << d->m_cboFolder->isVisibleTo(d) << d->m_edAddress->isVisibleTo(d);
            AliasesConsole::chooseKind(d, QStringLiteral("Mail plugin"));
            states << d->m_btnOK->isEnabled() << d->m_cboProgram->isVisibleTo(d) << d->m_btnSelect->isVisibleTo(d);
            d->m_edAlias->clear();
            states << d->m_btnOK->isEnabled();
            return false;
        });
        // In order: nothing filled, alias only, alias and address, address cleared. Then for
        // "Public folder" OK, the folder box and the address field; for "Mail plugin" OK, the
        // plugin box and the Select button; and last the alias cleared, which disables OK again.
        QCOMPARE(states, (QList<bool>{false, false, true, false, true, true, false, true, true, false, false}));
    }

    void addressFormatQuestion_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("saved");
        // The box asks whether to correct the problem, so No means keep the address and save,
        // while Yes goes back to the dialog and saves nothing. A group in brackets is questioned
        // too when it has no domain, and so is a bracket left open even though the text contains
        // an at sign.
        QTest::newRow("bare local part, No") << "bare" << int(QMessageBox::No) << true;
        QTest::newRow("bare local part, Yes") << "bare" << int(QMessageBox::Yes) << false;
        QTest::newRow("group without domain, No") << "[Support]" << int(QMessageBox::No) << true;
        QTest::newRow("open bracket, No") << "[x@example.com" << int(QMessageBox::No) << true;
    }
    void addressFormatQuestion()
    {
        QFETCH(QString, address);
        QFETCH(int, answer);
        QFETCH(bool, saved);
        AliasWnd *wnd = openListed();
        QVERIFY(wnd);
        s.boxAnswers = {QMessageBox::StandardButton(answer)};
        addWith(wnd, s, [&](AliasDlg *d) {
            d->m_edAlias->setText(QStringLiteral("q"));
            d->m_edAddress->setText(address);
            return true;
        });
        QCOMPARE(s.boxes(), 1);
        const QString text = s.boxTexts().first();
        QVERIFY2(text.contains(QLatin1String("The email address should be specified in a correct format."))
                     && text.contains(QLatin1String("Do you want to correct the problem?")),
                 qPrintable(text));
        s.apply();
        // The description was left empty, hence the bar at the end. For the Yes row the same text
        // must be absent.
        QCOMPARE(s.serverAliases().contains(QStringLiteral("q|") + address + QStringLiteral("|example.com|")), saved);
    }

    // The picker writes a group without address as its bracketed name, with
    // the domain inside when the group belongs to another domain.
    void groupFromPicker_data()
    {
        QTest::addColumn<QString>("domain");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("written");
        QTest::addColumn<int>("questions");
        QTest::newRow("own domain") << "example.com" << "[Support]" << "[Support]" << 1;
        QTest::newRow("other domain") << "example.org" << "[Office]" << "[Office@example.org]" << 0;
    }
    void groupFromPicker()
    {
        QFETCH(QString, domain);
        QFETCH(QString, group);
        QFETCH(QString, written);
        QFETCH(int, questions);
        AliasWnd *wnd = openListed();
        QVERIFY(wnd);
        // Needed for the first row only. It is set for both because an answer that no box asks for
        // does no harm.
        s.boxAnswers = {QMessageBox::No};
        // Runs nested inside the alias dialog's callback: the click on Select opens the picker,
        // this lambda drives it, and the click returns once the picker has closed. That is why the
        // address can be read right after the click.
        s.pickerDialog = [&](FindUserDlg *p) {
            QVERIFY(waitUntil([p] { return p->m_lvUser->isEnabled(); }));
            if (domain != QLatin1String("example.com")) {
                p->m_cboDomain->setCurrentIndex(p->m_cboDomain->findText(domain));
                // setCurrentIndex() changes the box without emitting textActivated(), which Qt
                // keeps for a user's choice. Without this line the picker would stay on the users
                // and groups of example.com.
                emit p->m_cboDomain->textActivated(domain);
                QVERIFY(waitUntil([p] { return p->m_lvUser->isEnabled(); }));
            }
            QTreeWidgetItem *it = ListLookup::item(p->m_lvUser, group);
            QVERIFY(it);
            ListLookup::selectOnly(p->m_lvUser, it);
            // OK isn't assumed to be enabled at once after the selection, so wait for it; clicking
            // a disabled button does nothing.
            QVERIFY(waitUntil([p] { return p->m_btnOK->isEnabled(); }));
            p->m_btnOK->click();
        };
        QString address;
        addWith(wnd, s, [&](AliasDlg *d) {
            d->m_edAlias->setText(QStringLiteral("team"));
            d->m_btnSelect->click();
            address = d->m_edAddress->text();
            return true;
        });
        QCOMPARE(address, written);
        QCOMPARE(s.boxes(), questions);
        s.apply();
        QVERIFY(s.serverAliases().contains(QStringLiteral("team|") + written + QStringLiteral("|example.com|")));
    }

    // Typed keys the validators refuse are dropped one by one; a pasted
    // text they refuse goes in not at all, with the format message and the
    // focus in its field. OK then takes what the field shows; a field left
    // empty keeps OK disabled until a sound text is pasted.
    void typedAndPastedInput_data()
    {
        QTest::addColumn<bool>("address"); // the address field, else the alias name
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("pasted");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("saved");
        // Traced key by key: "a" is taken, the space refused, "b" taken, both at signs refused,
        // "x" taken, which leaves "abx". In the address field one at sign is allowed, so the same
        // keys give "ab@x".
        QTest::newRow("alias typed") << false << "" << "a b@@x" << false << "abx" << false << "abx|ann@example.com";
        // The same text pasted goes in as a whole or not at all, so the field stays empty. `saved`
        // then has "fixed", the text pasted at the end of the test.
        QTest::newRow("alias pasted") << false << "" << "a b@@x" << true << "" << true << "fixed|ann@example.com";
        QTest::newRow("alias pasted behind a name") << false << "help" << "#1" << true << "help" << true
                                                    << "help|ann@example.com";
        // The pasted text is judged together with what is already in the field: "a**" has two
        // wildcards and is refused, while "help-desk*" two rows further on has one and is
        // accepted. The "a" typed before stays.
        QTest::newRow("alias pasted wildcard twice") << false << "a" << "**" << true << "a" << true
                                                     << "a|ann@example.com";
        QTest::newRow("alias pasted sound") << false << "help" << "-desk*" << true << "help-desk*" << false
                                            << "help-desk*|ann@example.com";
        QTest::newRow("address typed") << true << "" << "a b@@x" << false << "ab@x" << false << "q|ab@x";
        QTest::newRow("address pasted") << true << "" << "a b@@x" << true << "" << true << "q|fixed@example.com";
        QTest::newRow("address pasted second at") << true << "ann@example.com" << "@x" << true << "ann@example.com"
                                                  << true << "q|ann@example.com";
        QTest::newRow("address pasted sound") << true << "" << "ann@example.com" << true << "ann@example.com"
                                              << false << "q|ann@example.com";
    }
    void typedAndPastedInput()
    {
        QFETCH(bool, address);
        QFETCH(QString, before);
        QFETCH(QString, input);
        QFETCH(bool, pasted);
        QFETCH(QString, shown);
        QFETCH(bool, refused);
        QFETCH(QString, saved);
        AliasWnd *wnd = openListed();
        QVERIFY(wnd);
        QStringList boxesSeen;
        addWith(wnd, s, [&](AliasDlg *d) {
            QLineEdit *field = address ? d->m_edAddress : d->m_edAlias;
            QLineEdit *other = address ? d->m_edAlias : d->m_edAddress;
            // Gives the other field a valid value, so that OK depends on the field under test
            // alone.
            other->setText(address ? QStringLiteral("q") : QStringLiteral("ann@example.com"));
            QTest::keyClicks(field, before);
            // Moves the focus away, so that finding it in `field` after a refused paste proves
            // that the refusal put it there. The simulated keys go straight to the widget they
            // name and don't need the focus.
            other->setFocus();
            // Pasted behind what was typed.
            field->end(false);
            if (pasted) {
                QApplication::clipboard()->setText(input);
                QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
            } else {
                QTest::keyClicks(field, input);
            }
            // QCOMPARE returns without a value when it fails, which wouldn't fit the enclosing
            // lambda as that one returns bool. The inner lambda takes the return: a failure is
            // recorded and the driving goes on, so the dialog still gets its OK.
            [&] {
                QCOMPARE(field->text(), shown);
                QCOMPARE(s.boxes(), refused ? 1 : 0);
                if (refused)
                    QCOMPARE(d->focusWidget(), field);
            }();
            // Copied before OK is pressed, so that it holds only messages caused by the typing or
            // the paste.
            boxesSeen = s.boxTexts();
            d->m_btnOK->click();
            if (d->isVisible()) {
                // Refused into an empty field: OK stays disabled.
                [&] { QVERIFY(!d->m_btnOK->isEnabled()); }();
                QApplication::clipboard()->setText(address ? QStringLiteral("fixed@example.com")
                                                           : QStringLiteral("fixed"));
                QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
                d->m_btnOK->click();
            }
            return false;
        });
        if (refused) {
            QCOMPARE(boxesSeen.size(), 1);
            QCOMPARE(boxesSeen.first(), QStringLiteral("<nobr>The email address should be specified in a correct format.</nobr>"));
        }
        // Still the same count: neither the sound text pasted afterwards nor pressing OK may bring
        // up another box.
        QCOMPARE(s.boxes(), refused ? 1 : 0);
        s.apply();
        QVERIFY2(s.serverAliases().contains(saved + QStringLiteral("|example.com|")),
                 qPrintable(s.serverAliases().join(u'\n')));
    }

    // A stored target the validator refuses leaves the edit without a
    // validator: OK asks nothing.
    void refusedStoredTargetAsksNothing()
    {
        // The comma is what the validator refuses. The row is written directly to the server,
        // because the dialog wouldn't accept that text as typed input.
        QVERIFY(s.addAlias(QStringLiteral("odd"), QStringLiteral("a,b@example.com")));
        AliasWnd *wnd = s.open();
        QVERIFY(wnd);
        AliasesConsole::select(wnd, {AliasesConsole::row(wnd, QStringLiteral("odd"), QString())});
        wnd->selectionChanged();
        bool noValidator = false;
        s.aliasDialog = [&](AliasDlg *d) {
            QVERIFY(AliasesConsole::filled(d));
            // Read while the dialog is open. The missing validator is the reason why OK asks
            // nothing and the old target is saved unchanged, together with the new description.
            noValidator = !d->m_edAddress->validator();
            d->m_edDesc->setText(QStringLiteral("kept"));
            d->m_btnOK->click();
        };
        wnd->edit();
        QVERIFY(noValidator);
        QCOMPARE(s.boxes(), 0);
        s.apply();
        QVERIFY(s.serverAliases().contains(QStringLiteral("odd|a,b@example.com|example.com|kept")));
    }

    void kindsOfferedByWhatExists_data()
    {
        QTest::addColumn<bool>("programs");
        QTest::addColumn<bool>("folders");
        QTest::addColumn<QString>("edited"); // the alias opened, empty: a new one
        QTest::addColumn<QStringList>("kinds");
        QTest::addColumn<QString>("current");
        const QString email = QStringLiteral("Email address"), folder = QStringLiteral("Public folder"),
                      plugin = QStringLiteral("Mail plugin");
        QTest::newRow("both") << true << true << "" << QStringList{email, folder, plugin} << email;
        QTest::newRow("no plugins") << false << true << "" << QStringList{email, folder} << email;
        QTest::newRow("no folders") << true << false << "" << QStringList{email, plugin} << email;
        QTest::newRow("neither") << false << false << "" << QStringList{email} << email;
        // An existing row brings its own kind along, even when the server offers nothing of it.
        // Without that, opening "tickets" would have no entry to show for its target.
        QTest::newRow("neither, row names a plugin") << false << false << "tickets" << QStringList{email, plugin}
                                                     << plugin;
        QTest::newRow("neither, row names a folder") << false << false << "office" << QStringList{email, folder}
                                                     << folder;
    }
    void kindsOfferedByWhatExists()
    {
        QFETCH(bool, programs);
        QFETCH(bool, folders);
        QFETCH(QString, edited);
        QFETCH(QStringList, kinds);
        QFETCH(QString, current);
        // Set before the window opens, because the plugins are loaded with the window and not with
        // the dialog.
        if (!programs)
            s.sim->answerProcedure(QStringLiteral("ProgramList"), programColumns, {});
        // The answer isn't empty, yet it offers nothing: Hidden has its listable flag at 0 and Cal
        // is of type 1. "Public folder" must be missing all the same, so the dialog has to judge
        // the filtered list and not the number of rows.
        if (!folders)
            s.sim->answerProcedure(QStringLiteral("FolderList"), folderColumns,
                                   {{QStringLiteral("#public/Hidden"), 0, 0}, {QStringLiteral("#public/Cal"), 1, 1}});
        AliasWnd *wnd = openListed();
        QVERIFY(wnd);
        QStringList seen;
        QString seenCurrent;
        QString pluginShown;
        // Only reads and never presses OK, so the rows stay as they are.
        s.aliasDialog = [&](AliasDlg *d) {
            QVERIFY(AliasesConsole::filled(d));
            seen = ListLookup::texts(d->m_cboDeliverTo);
            seenCurrent = d->m_cboDeliverTo->currentText();
            pluginShown = d->m_cboProgram->currentText();
        };
        if (edited.isEmpty()) {
            wnd->add();
        } else {
            AliasesConsole::select(wnd, {AliasesConsole::row(wnd, edited, QString())});
            wnd->selectionChanged();
            wnd->edit();
        }
        QCOMPARE(s.aliasDialogs, 1);
        QCOMPARE(seen, kinds);
        QCOMPARE(seenCurrent, current);
        // With no plugin list there is no description to look up, so the box shows the stored name
        // "helpdesk" without its bar.
        if (edited == QLatin1String("tickets"))
            QCOMPARE(pluginShown, QStringLiteral("helpdesk"));
    }

    // A plugin or folder that is no longer offered stays as the first entry;
    // OK asks, and No saves the row unchanged.
    void unlistedTargetKept_data()
    {
        QTest::addColumn<QString>("alias");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("rhs");
        QTest::newRow("folder") << "office" << QStringLiteral("#public@example.com/") + zurich
                                << QStringLiteral("Public folder '#public@example.com/") + zurich
                                       + QStringLiteral("' doesn't exist. You should set the existing folder.")
                                << "#public@example.com/Z&APw-rich office";
        QTest::newRow("plugin") << "tickets" << "helpdesk"
                                << "Plugin 'helpdesk' doesn't exist. You should set the existing plugin."
                                << "|helpdesk";
    }
    void unlistedTargetKept()
    {
        QFETCH(QString, alias);
        QFETCH(QString, shown);
        QFETCH(QString, question);
        QFETCH(QString, rhs);
        // The global folders are offered (none per domain); one other plugin.
        s.sim->answerProcedure(QStringLiteral("ProgramList"), programColumns,
                               {{QStringLiteral("other"), QStringLiteral("Other plugin")}});
        AliasWnd *wnd = openListed();
        QVERIFY(wnd);
        AliasesConsole::select(wnd, {AliasesConsole::row(wnd, alias, QString())});
        wnd->selectionChanged();
        // No declines to correct the target, so the dialog closes with the old one. Yes would keep
        // it open, as typedFolderMatchingNoneAsks() shows.
        s.boxAnswers = {QMessageBox::No};
        QString first;
        QString current;
        s.aliasDialog = [&](AliasDlg *d) {
            QVERIFY(AliasesConsole::filled(d));
            QComboBox *box = alias == QLatin1String("office") ? d->m_cboFolder : static_cast<QComboBox *>(d->m_cboProgram);
            // The missing target has to be both the first entry and the current one. If another
            // entry were current, pressing OK would quietly redirect the alias.
            first = box->itemText(0);
            current = box->currentText();
            d->m_btnOK->click();
        };
        wnd->edit();
        QCOMPARE(first, shown);
        QCOMPARE(current, shown);
        QCOMPARE(s.boxes(), 1);
        // Compares only the beginning, as the box may go on after the quoted sentences.
        QVERIFY2(s.boxTexts().first().startsWith(question), qPrintable(s.boxTexts().first()));
        s.apply();
        // Pressing OK without a real change must not leave an update behind for Apply.
        QCOMPARE(s.changes(), QStringList());
        bool kept = false;
        for (const QString &a : s.serverAliases())
            kept = kept || a.startsWith(alias + u'|' + rhs + u'|');
        QVERIFY(kept);
    }

    void typedFolderMatchingNoneAsks()
    {
        AliasWnd *wnd = openListed();
        QVERIFY(wnd);
        s.boxAnswers = {QMessageBox::Yes};
        bool stayedOpen = false;
        addWith(wnd, s, [&](AliasDlg *d) {
            d->m_edAlias->setText(QStringLiteral("typed"));
            AliasesConsole::chooseKind(d, QStringLiteral("Public folder"));
            // The text is typed into the folder box rather than chosen, so it belongs to no entry.
            // The angle brackets are there to test the escaping of the message.
            d->m_cboFolder->setEditText(QStringLiteral("#public/<Nowhere>"));
            d->m_btnOK->click();
            stayedOpen = d->isVisible();
            return false;
        });
        QVERIFY(stayedOpen);
        QCOMPARE(s.boxes(), 1);
        const QString text = s.boxTexts().first();
        // The name appears in the box with its angle brackets as entities. Put in raw, "<Nowhere>"
        // could be taken for a tag by a box that shows rich text, and the name would vanish from
        // the message.
        QVERIFY2(text.startsWith(QLatin1String(
                     "Public folder '#public/&lt;Nowhere&gt;' doesn't exist. You should set the existing folder.")),
                 qPrintable(text));
        QCOMPARE(AliasesConsole::cells(wnd), sampleCells);
    }

    // Plugins with equal descriptions: the edited row keeps its own plugin.
    void equalDescriptionsKeepTheirNames()
    {
        s.sim->answerProcedure(QStringLiteral("ProgramList"), programColumns,
                               {{QStringLiteral("alpha"), QStringLiteral("Same")},
                                {QStringLiteral("beta"), QStringLiteral("Same")}});
        // The target holds the plugin's name, "alpha", and not its description. Opening the row
        // has to lead back to entry 0, and pressing OK has to write "|alpha" again, even though
        // the entry for "beta" shows the same text.
        QVERIFY(s.addAlias(QStringLiteral("first"), QStringLiteral("|alpha")));
        AliasWnd *wnd = s.open();
        QVERIFY(wnd);
        AliasesConsole::select(wnd, {AliasesConsole::row(wnd, QStringLiteral("first"), QString())});
        wnd->selectionChanged();
        int current = -1;
        s.aliasDialog = [&](AliasDlg *d) {
            QVERIFY(AliasesConsole::filled(d));
            current = d->m_cboProgram->currentIndex();
            d->m_btnOK->click();
        };
        wnd->edit();
        QCOMPARE(current, 0);
        QCOMPARE(s.boxes(), 0);
        s.sim->clearStatements();
        s.apply();
        // No update sent means that the target was read back from the dialog as the very same
        // name.
        QCOMPARE(s.changes(), QStringList());
        QVERIFY(s.serverAliases().contains(QStringLiteral("first||alpha|example.com|")));
    }

    // Without a "Misc" row Add and Edit open nothing and change nothing.
    void noMiscRowOpensNothing()
    {
        // Cleared before the window loads, so its "Misc" table arrives without a row. The aliases
        // themselves don't depend on it and are listed as usual.
        QVERIFY(s.sim->engine().clearTable(QStringLiteral("Misc")));
        AliasWnd *wnd = openListed();
        QVERIFY(wnd);
        wnd->add();
        AliasesConsole::select(wnd, {AliasesConsole::row(wnd, QStringLiteral("tickets"), QString())});
        wnd->selectionChanged();
        wnd->edit();
        // Dialogs are counted even without a callback, so 0 proves that neither add() nor edit()
        // opened one.
        QCOMPARE(s.aliasDialogs, 0);
        QCOMPARE(AliasesConsole::cells(wnd), sampleCells);
        s.apply();
        QCOMPARE(s.changes(), QStringList());
    }

    // ---- The address check ----

    void checkOfSelectedAlias()
    {
        AliasWnd *wnd = openListed();
        QVERIFY(wnd);
        AliasesConsole::select(wnd, {AliasesConsole::row(wnd, QStringLiteral("info"), QStringLiteral("office@example.com"))});
        QString input;
        bool checkOffWhileAsking = false;
        QString askedFor;
        QStringList result;
        bool checkOffAfter = false;
        // With one row selected the dialog starts the check by itself, so the input, the disabled
        // button and the name of the requested table are read first, before checked() lets the
        // answer in.
        s.checkDialog = [&](AliasCheckAddressDlg *d) {
            input = d->m_edInput->text();
            checkOffWhileAsking = !d->m_btnCheck->isEnabled();
            askedFor = d->resultTable() ? d->resultTable()->name() : QString();
            QVERIFY(AliasesConsole::checked(d));
            result = AliasesConsole::lines(d->m_lstTarget);
            checkOffAfter = !d->m_btnCheck->isEnabled();
        };
        wnd->slotCheck();
        QCOMPARE(s.checkDialogs, 1);
        // Made from the alias of the selected row and the current domain. The row's target isn't
        // used, so the other "info" row would give the same address.
        QCOMPARE(input, QStringLiteral("info@example.com"));
        QVERIFY(checkOffWhileAsking);
        QCOMPARE(askedFor, QStringLiteral("check_alias(\"info@example.com\")"));
        QCOMPARE(s.sent(), QStringList{"select check_alias(\"info@example.com\")"});
        // Traced through the sample aliases: info leads to office and sales-desk. office ends in
        // the Zurich folder; sales-desk matches the wildcard "sales-*" and so reaches the group
        // [Sales], whose members are ann and joanna. The folder is shown decoded.
        QCOMPARE(result.join(u','), (QStringList{QStringLiteral("#public@example.com/") + zurich, "ann@example.com",
                                                 "joanna@example.com"}).join(u','));
        // The answer is for the text still in the field, so Check stays off until that text
        // changes.
        QVERIFY(checkOffAfter);
    }

    void checkWithoutOneSelected_data()
    {
        QTest::addColumn<int>("selected");
        QTest::newRow("none") << 0;
        QTest::newRow("two") << 2;
    }
    void checkWithoutOneSelected()
    {
        QFETCH(int, selected);
        AliasWnd *wnd = openListed();
        QVERIFY(wnd);
        QList<QTreeWidgetItem *> items;
        // For 0 the loop adds nothing and the selection is just cleared; for 2 it takes the first
        // two rows of the list.
        for (int i = 0; i < selected; ++i)
            items << wnd->m_list->topLevelItem(i);
        AliasesConsole::select(wnd, items);
        QList<bool> states;
        QString input;
        s.checkDialog = [&](AliasCheckAddressDlg *d) {
            input = d->m_edInput->text();
            // A null result table shows that no check was started on its own, because without
            // exactly one selected row there is no address to begin with.
            states << d->m_btnCheck->isEnabled() << bool(d->resultTable());
            d->m_edInput->setText(QStringLiteral("a"));
            states << d->m_btnCheck->isEnabled();
            d->m_edInput->clear();
            states << d->m_btnCheck->isEnabled();
        };
        wnd->slotCheck();
        QCOMPARE(input, QString());
        // Check disabled and no result table at the start, then enabled with "a" typed in and
        // disabled again once the field is empty.
        QCOMPARE(states, (QList<bool>{false, false, true, false}));
        QCOMPARE(s.sent(), QStringList());
    }

    void checkCases_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QStringList>("result");
        // loop-a leads to loop-b, which leads to admin and back to loop-a. The way back is not
        // followed again, so only admin remains.
        QTest::newRow("loop ends") << "loop-a@example.com" << "select check_alias(\"loop-a@example.com\")"
                                   << QStringList{"admin@example.com"};
        QTest::newRow("wildcard to group, letter case") << "SALES-X@example.com"
                                                        << "select check_alias(\"SALES-X@example.com\")"
                                                        << QStringList{"ann@example.com", "joanna@example.com"};
        // A plugin can't be resolved to an address and comes back in its stored form, with the bar
        // and without its description.
        QTest::newRow("plugin") << "tickets@example.com" << "select check_alias(\"tickets@example.com\")"
                                << QStringList{"|helpdesk"};
        // The address is o"n\e'@example.org. In the statement each double quote, backslash and
        // single quote gets a backslash in front. No alias matches it, so the address itself is
        // the answer, which also shows that the escaping was undone correctly on the server.
        QTest::newRow("quotes and backslash") << "o\"n\\e'@example.org"
                                              << "select check_alias(\"o\\\"n\\\\e\\'@example.org\")"
                                              << QStringList{"o\"n\\e'@example.org"};
    }
    void checkCases()
    {
        QFETCH(QString, address);
        QFETCH(QString, statement);
        QFETCH(QStringList, result);
        AliasWnd *wnd = openListed();
        QVERIFY(wnd);
        QStringList seen;
        s.checkDialog = [&](AliasCheckAddressDlg *d) {
            // Nothing is selected, so no check has run yet and the click below causes the only
            // statement.
            d->m_edInput->setText(address);
            d->m_btnCheck->click();
            QVERIFY(AliasesConsole::checked(d));
            seen = AliasesConsole::lines(d->m_lstTarget);
        };
        wnd->slotCheck();
        QCOMPARE(s.sent(), QStringList{statement});
        QCOMPARE(seen.join(u','), result.join(u','));
    }

    // No rows: an empty list. After a check, clearing the field enables
    // Check, which then checks the empty address.
    void emptyAnswerAndEmptyAddress()
    {
        s.sim->answerProcedure(QStringLiteral("check_alias"), checkColumns, {});
        AliasWnd *wnd = openListed();
        QVERIFY(wnd);
        QList<bool> states;
        // Starts with a value no check returns, so that an empty list at the end shows that the
        // callback really got as far as reading it.
        QStringList seen{"unset"};
        s.checkDialog = [&](AliasCheckAddressDlg *d) {
            d->m_edInput->setText(QStringLiteral("x@example.com"));
            d->m_btnCheck->click();
            QVERIFY(AliasesConsole::checked(d));
            seen = AliasesConsole::lines(d->m_lstTarget);
            states << d->m_btnCheck->isEnabled();
            d->m_edInput->clear();
            // Differs from a newly opened dialog, where an empty field keeps Check disabled: after
            // a check, a changed text is enough. The click then sends check_alias("").
            states << d->m_btnCheck->isEnabled();
            d->m_btnCheck->click();
            QVERIFY(AliasesConsole::checked(d));
        };
        wnd->slotCheck();
        QCOMPARE(seen, QStringList());
        QCOMPARE(states, (QList<bool>{false, true}));
        QCOMPARE(s.sent(), (QStringList{"select check_alias(\"x@example.com\")", "select check_alias(\"\")"}));
    }

    // A failed check: one warning with the server's text; the previous
    // lines stay, disabled, and Check waits for a change of the text.
    void failedCheckKeepsPreviousLines()
    {
        AliasWnd *wnd = openListed();
        QVERIFY(wnd);
        QStringList before, after;
        QString errorText;
        bool listOff = false, checkOff = false;
        s.checkDialog = [&](AliasCheckAddressDlg *d) {
            d->m_edInput->setText(QStringLiteral("loop-a@example.com"));
            d->m_btnCheck->click();
            QVERIFY(AliasesConsole::checked(d));
            before = AliasesConsole::lines(d->m_lstTarget);
            // Set only after the first check has succeeded, so that there are lines to keep when
            // the second one fails.
            s.sim->failOn(QStringLiteral("check_alias"), TinyDBErrFunctionParams);
            d->m_edInput->setText(QStringLiteral("info@example.com"));
            d->m_btnCheck->click();
            // Waits for the warning and not for checked(): the list stays disabled after a
            // failure, so checked() would never become true.
            QVERIFY(waitUntil([this] { return s.boxes() == 1; }));
            after = AliasesConsole::lines(d->m_lstTarget);
            // Read inside the callback, while the dialog that owns the way to this table is still
            // open.
            errorText = d->resultTable()->errorText();
            listOff = !d->m_lstTarget->isEnabled();
            checkOff = !d->m_btnCheck->isEnabled();
        };
        wnd->slotCheck();
        QCOMPARE(before, QStringList{"admin@example.com"});
        QCOMPARE(after, before);
        QVERIFY(listOff);
        QVERIFY(checkOff);
        QCOMPARE(s.boxes(), 1);
        QVERIFY(!errorText.isEmpty());
        // The box has the server's text in escaped form, so the expected text goes through the
        // same escaping.
        QCOMPARE(s.boxTexts().first(), UtDialogs::escape(errorText));
    }

    // A second check while the first is held back: the newest answer is
    // listed. Closing with a check outstanding leaves nothing behind.
    void newestCheckListed()
    {
        AliasWnd *wnd = openListed();
        QVERIFY(wnd);
        QStringList seen;
        s.sim->delayOn(QStringLiteral("check_alias(\"info"), 400, 1);
        s.checkDialog = [&](AliasCheckAddressDlg *d) {
            d->m_edInput->setText(QStringLiteral("info@example.com"));
            d->m_btnCheck->click();
            // Lets the first request get on its way before the second is made. Without it the two
            // clicks would follow each other with no event handled in between.
            pumpFor(50);
            d->m_edInput->setText(QStringLiteral("loop-b@example.com"));
            d->m_btnCheck->click();
            QVERIFY(AliasesConsole::checked(d));
            // Longer than the delay of 400, so the late answer for "info" had its chance to arrive
            // and replace the list. Only admin may be there afterwards, the end of the way from
            // loop-b.
            pumpFor(600);
            seen = AliasesConsole::lines(d->m_lstTarget);
        };
        wnd->slotCheck();
        QCOMPARE(seen, (QStringList{"admin@example.com"}));

        s.sim->delayOn(QStringLiteral("check_alias"), 300, 1);
        s.checkDialog = [&](AliasCheckAddressDlg *d) {
            d->m_edInput->setText(QStringLiteral("info@example.com"));
            d->m_btnCheck->click();
            // Much shorter than the delay of 300, so the callback ends while the check is still
            // unanswered.
            pumpFor(20);
        };
        wnd->slotCheck();
        // Outlasts the delay, so the answer arrives when its dialog is already finished. It must
        // cause neither a box nor a lost connection.
        pumpFor(500);
        QCOMPARE(s.checkDialogs, 2);
        QCOMPARE(s.boxes(), 0);
        // The connection still serves the window.
        QVERIFY(utDB()->isConnected());
    }

    // ---- Long lists ----

    // A domain switch while a long list still fills in slices: the new
    // domain's rows alone are listed.
    void switchDuringSlicedFill()
    {
        AliasWnd *wnd = openListed();
        QVERIFY(wnd);
        // example.org has no sample aliases, so the rows added below are all that its list has to
        // fill in.
        QVERIFY(AliasesConsole::choose(wnd, QStringLiteral("example.org")));
        // Rows enough for several slices, added in the window only.
        const int count = int(VListView::sliceThreshold) * 8;
        for (int i = 0; i < count; ++i) {
            // Appended to the window's own table, which sends nothing; updateView() then starts
            // listing them.
            DBRow *row = wnd->table()->append();
            row->set("Lhs", QStringLiteral("bulk%1").arg(i));
            row->set("Rhs", QStringLiteral("t@example.org"));
            row->set("Domain", QStringLiteral("example.org"));
        }
        wnd->updateView();
        // These two checks give the test its meaning: the list is still filling and incomplete
        // when the domain changes. If the fill had already finished, the switch would interrupt
        // nothing.
        QVERIFY(wnd->m_list->isFilling());
        QVERIFY(wnd->m_list->topLevelItemCount() < count);
        QVERIFY(AliasesConsole::choose(wnd, QStringLiteral("example.com")));
        // Gives slices left over from example.org the time to run. If the switch hadn't stopped
        // them, "bulk" rows would turn up among the sample rows.
        pumpFor(100);
        QCOMPARE(AliasesConsole::cells(wnd), sampleCells);
        QCOMPARE(s.sent(), QStringList());
    }

    // ---- Failures ----

    void loadFailureWarnsOnce()
    {
        // Set before the section opens, because the aliases are loaded then. The pattern hits only
        // the select on Alias, so the plugins and the folder setting still load.
        s.sim->failOn(QStringLiteral("from Alias"), TinyDBErrFunctionParams);
        QWidget *wnd = s.openSection(25);
        QVERIFY(wnd);
        QVERIFY(waitUntil([this] { return s.boxes() >= 1; }));
        // After the first warning, leaves time for a second one to show up. Without it the count
        // of 1 could be taken too early.
        pumpFor(100);
        QCOMPARE(s.boxes(), 1);
        auto *aliases = qobject_cast<AliasWnd *>(wnd);
        QVERIFY(aliases);
        QCOMPARE(aliases->m_list->topLevelItemCount(), 0);
        QVERIFY(!aliases->table()->errorText().isEmpty());
        QCOMPARE(s.boxTexts().first(), UtDialogs::escape(aliases->table()->errorText()));
    }

    void folderListFailureKeepsOnlyCancel()
    {
        AliasWnd *wnd = openListed();
        QVERIFY(wnd);
        // The failure can be set after the window has loaded, because the folder list is requested
        // by the dialog and not by the window.
        s.sim->failOn(QStringLiteral("FolderList"), TinyDBErrFunctionParams);
        QList<bool> states;
        QString errorText;
        s.aliasDialog = [&](AliasDlg *d) {
            QVERIFY(waitUntil([this] { return s.boxes() == 1; }));
            pumpFor(50);
            states << d->m_btnCancel->isEnabled() << d->m_btnOK->isEnabled() << d->m_edAlias->isEnabled()
                   << d->m_cboDeliverTo->isEnabled() << d->m_edAddress->isEnabled();
            errorText = d->folderListTable()->errorText();
        };
        wnd->add();
        // In order: Cancel, OK, the alias name, the kind and the address. With Cancel as the only
        // enabled control, the dialog can be left but nothing can be saved.
        QCOMPARE(states, (QList<bool>{true, false, false, false, false}));
        QCOMPARE(s.boxes(), 1);
        QVERIFY(!errorText.isEmpty());
        QCOMPARE(s.boxTexts().first(), UtDialogs::escape(errorText));
        QCOMPARE(AliasesConsole::cells(wnd), sampleCells);
    }

    void applyFailureWarnsOnce()
    {
        AliasWnd *wnd = openListed();
        QVERIFY(wnd);
        addWith(wnd, s, [](AliasDlg *d) {
            d->m_edAlias->setText(QStringLiteral("fails"));
            d->m_edAddress->setText(QStringLiteral("f@example.com"));
            return true;
        });
        // Set after the dialog has closed, so the new row is pending in the window and the failure
        // meets the insert that Apply sends.
        s.sim->failOn(QStringLiteral("insert Alias"), TinyDBErrFunctionParams);
        s.apply();
        QCOMPARE(s.boxes(), 1);
        QVERIFY(!s.ctrl()->errorText().isEmpty());
        QCOMPARE(s.boxTexts().first(), UtDialogs::escape(s.ctrl()->errorText()));
        // The row must not have reached the server; its pending copy in the window isn't checked
        // here.
        QVERIFY(!s.serverAliases().contains(QStringLiteral("fails|f@example.com|example.com|")));
    }

    // A read-only login: the console refuses the change before sending.
    void readOnlyLoginRefusesChanges()
    {
        // The argument asks for the read-only login. The dialog still opens and takes input; the
        // refusal comes when its OK is pressed.
        AliasWnd *wnd = s.open(true);
        QVERIFY(wnd);
        s.sim->clearStatements();
        addWith(wnd, s, [](AliasDlg *d) {
            d->m_edAlias->setText(QStringLiteral("ro"));
            d->m_edAddress->setText(QStringLiteral("ro@example.com"));
            return true;
        });
        // Compares the whole list of boxes, so this message must be the only one. Apply then finds
        // nothing to send.
        QCOMPARE(s.boxTexts(), QStringList{"You have no rights to modify this data!"});
        s.apply();
        QCOMPARE(s.changes(), QStringList());
    }
};

VARDO_TEST_MAIN(TestAliases)

} // namespace tst_aliases

#include "tst_aliases.moc"
