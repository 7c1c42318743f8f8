// The users section in the console against the stand-in server's sample
// population: loading per domain, the list and its search, the selection
// rules, Remove with Apply and Reset, the statistics with their export, the
// recovery of deleted items and the failure paths.

#include "TestMain.h"

#include "DBConn.h"
#include "DBCtrl.h"
#include "UserStatisticExporter.h"
#include "UsersConsole.h"
#include "UtKontainer.h"
#include "VCols.h"

#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <climits>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_users {

namespace {

// The first statement the section sends when it opens. firstLoadThenOtherDomainThenBack compares
// the whole text, so a change to the window's column list or spacing must be made here too.
const QString domainSelect =
    QStringLiteral("select Domain, Type, DeletedMsgExpiration, MaxOutgoingMessageSize, MaxUserCount from Domain");

// The literal goes between the single quotes exactly as given. The caller therefore passes it
// already escaped: for the domain o'brien.example, domainWithQuote passes "o\\'brien.example",
// which is o\'brien.example in the statement.
QString userSelect(const QString &literal)
{
    return QStringLiteral("select Name, Domain, Account_enabled, Auth_type, Password, PIN, Rights, Groups, "
                          "MailAddress, ForwardMode, ForwardAddress, HomeServer, MailboxLocation, Qstorage, "
                          "Qmessage, MaxOutgoingMessageSize, DefSpamFilter, Fullname, Description, Email, "
                          "Authorization, $RowSource from User where Domain = '")
        + literal + u'\'';
}
QString groupSelect(const QString &literal)
{
    return QStringLiteral("select Name, Domain, Description, $RowSource from Group where Domain = '") + literal
        + u'\'';
}
// The domain is a function argument here and stands in double quotes, unlike the conditions above.
// Even so, the expected escaping is the same, so one escaped literal serves all three helpers.
QString statsSelect(const QString &literal)
{
    return QStringLiteral("select ShowUserStats(\"") + literal + QStringLiteral("\")");
}
// These eight statements concern the window as a whole and not one domain. They are expected once,
// between domainSelect and the three selects of the first domain, and a switch of domain must not
// send them again.
const QStringList windowSelects{
    "select Domain, ServerName from Ldap",
    "select get_auth_types()",
    "select Tempname, Domain, Description, Auth_type, Rights, Groups, MailAddress, ForwardMode, ForwardAddress, "
    "Qstorage, Qmessage, MaxOutgoingMessageSize, DefSpamFilter, Authorization from Template",
    "select OsCode from Info",
    "select Name from BackendServer",
    "select PublicAdmin, PublicFoldersPerDomain from Misc",
    "select MaxMessageSize from Smtp",
    "select Domain from Domain where Type=0"};

// RFC 4180: fields separated by commas, quoted fields with doubled quotes
// and line breaks inside, lines ended by LF (or CRLF).
QList<QStringList> readCsv(const QString &text)
{
    const QChar quote(0x22);
    QList<QStringList> lines;
    QStringList line;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // Inside quotes a doubled quote stands for one character: "a""b" reads as a"b, and the
            // extra step of i skips the second quote of the pair. The bound check lets a closing
            // quote be the last character of the text.
            if (c == quote && i + 1 < text.size() && text.at(i + 1) == quote) {
                field += quote;
                ++i;
            } else if (c == quote) {
                quoted = false;
            } else {
                // Separators are tested only outside quotes, so a comma, a line feed or a carriage
                // return in here stays part of the field.
                field += c;
            }
        } else if (c == quote) {
            quoted = true;
        } else if (c == u',') {
            line << field;
            field.clear();
        } else if (c == u'\n') {
            // The field is stored even when it is empty, so "a,," followed by a line feed gives
            // three fields. The export tests count cells per line and rely on empty trailing cells
            // being kept.
            line << field;
            lines << line;
            line.clear();
            field.clear();
        } else if (c != u'\r') {
            field += c;
        }
    }
    // Takes a last line that has no line feed. After a final line feed both field and line are
    // empty and nothing is added, so the line counts in the tests hold with or without a closing
    // line break.
    if (!field.isEmpty() || !line.isEmpty())
        lines << (line << field);
    return lines;
}

// A file that cannot be opened gives an empty text, so an export that wrote nothing shows up in
// the caller as a wrong number of lines. The file is opened without text translation, so readCsv
// sees the line ends as they were written.
QString readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

} // namespace

class TestUsers : public QObject
{
    Q_OBJECT

    UsersConsole s;

    // The leaves of the XML export's rows: "group/name=value" (a leaf under
    // the row element as "name=value"), row by row.
    static QList<QStringList> xmlLeaves(const QString &text, QString *top, QString *rowName)
    {
        QList<QStringList> rows;
        QXmlStreamReader xml(text);
        QStringList path;
        QString value;
        bool childSeen = false;
        while (!xml.atEnd()) {
            const auto token = xml.readNext();
            if (token == QXmlStreamReader::StartElement) {
                if (path.isEmpty())
                    *top = xml.name().toString();
                // The test runs before the new name is pushed, so a size of 1 means that only the
                // top element is open and the element starting now is a row.
                if (path.size() == 1) {
                    *rowName = xml.name().toString();
                    rows << QStringList();
                }
                path << xml.name().toString();
                value.clear();
                // Every start clears the flag and every end sets it, so at an end element it tells
                // whether a child has just closed inside. In quota with diskspace and itemcount,
                // the two children count as leaves and quota itself does not.
                childSeen = false;
            } else if (token == QXmlStreamReader::Characters) {
                // The reader may deliver the text of one element in several pieces, so they are
                // appended, not assigned.
                value += xml.text();
            } else if (token == QXmlStreamReader::EndElement) {
                // Depth 3 is the first level below the row element, so an empty row adds no leaf
                // for itself. mid(2) drops the top and row names: Statistic, line, quota,
                // diskspace becomes "quota/diskspace=...".
                if (path.size() >= 3 && !childSeen)
                    rows.last() << path.mid(2).join(u'/') + u'=' + value.trimmed();
                path.removeLast();
                childSeen = true;
                value.clear();
            }
        }
        // The loop also ends at a parse error. The error is only logged and the rows read so far
        // are returned, so callers notice it by their row and leaf counts.
        if (xml.hasError())
            qWarning("%s", qPrintable(xml.errorString()));
        return rows;
    }

private slots:
    // The statistics show times as text, and the expected strings are in UTC: 4102444800 must read
    // "1.1.2100 0:00:00" on a machine in any time zone. tzset makes the C library take up the new
    // value before the console starts.
    void initTestCase()
    {
        qputenv("TZ", "UTC");
        tzset();
        QVERIFY(s.start());
    }
    void cleanupTestCase() { s.sim.reset(); }
    // Column layouts are saved settings that outlive a window. hiddenGroupLeavesTheExport saves
    // one with a hidden group, and if that stayed, a later test could find 21 export columns where
    // it expects 23.
    void init()
    {
        s.prepare();
        // Every test starts from the default column layouts.
        for (const char *layout : {"users", "userstats", "userstatsexp"})
            for (const char *entry : {"ver", "count", "cols", "sort"})
                kont()->removeReg(QStringLiteral("/Columns/%1/%2").arg(QLatin1String(layout), QLatin1String(entry)));
    }
    void cleanup() { s.cleanup(); }

    // ---- Loading ----

    void firstLoadThenOtherDomainThenBack()
    {
        // The console is opened here separately from the section, so that the statements of the
        // console's own opening can be cleared and the delay be in place before the section sends
        // its first one.
        QVERIFY(s.console->open());
        s.sim->clearStatements();
        // The list waits for the statistics (each load of them delayed).
        s.sim->delayOn(QStringLiteral("ShowUserStats"), 300);
        auto *wnd = qobject_cast<UserWnd *>(s.console->openSection(23));
        QVERIFY(wnd);
        // Twelve is domainSelect, the eight window selects and the three selects of the domain.
        // The statistics answer is held back for 300 ms, so at this moment everything has been
        // asked and the list must still be empty.
        QVERIFY(waitUntil([&] { return s.sent().size() == 12; }));
        QCOMPARE(wnd->m_list->topLevelItemCount(), 0);
        QVERIFY(waitUntil([wnd] { return UsersConsole::listed(wnd); }));
        QCOMPARE(s.sent(), (QStringList{domainSelect} + windowSelects
                            + QStringList{userSelect("example.com"), groupSelect("example.com"),
                                          statsSelect("example.com")}));
        QCOMPARE(wnd->currentDomain(), QStringLiteral("example.com"));
        QCOMPARE(UsersConsole::names(wnd),
                 (QStringList{"admin", "ann", "hkoch", "joanna", "john", "old.account"}));
        QCOMPARE(wnd->m_list->headerItem()->text(0), QStringLiteral("Login name"));
        QCOMPARE(wnd->m_list->headerItem()->text(1), QStringLiteral("Full name"));
        QCOMPARE(wnd->m_list->columnCount(), 4);
        QCOMPARE(s.boxes(), 0);

        s.sim->clearStatements();
        QVERIFY(UsersConsole::choose(wnd, "example.org"));
        // On a switch the groups are asked for before the users, the other way round from the
        // first load. The order is compared too, so the two expectations cannot share one list.
        QCOMPARE(s.sent(), (QStringList{groupSelect("example.org"), userSelect("example.org"),
                                        statsSelect("example.org")}));
        QCOMPARE(UsersConsole::names(wnd), (QStringList{"info", "lena", "peter"}));

        s.sim->clearStatements();
        QVERIFY(UsersConsole::choose(wnd, "example.com"));
        // Users, groups and statistics of a domain already loaded stay in the window, so going
        // back to it sends nothing.
        QCOMPARE(s.sent(), QStringList());
        QCOMPARE(UsersConsole::names(wnd).size(), 6);
        QVERIFY(wnd->m_list->isEnabled());
    }

    // Back on a domain listed before, the list shows what a refill of the
    // domain's rows as they are shows, whatever happened meanwhile; a
    // removal and its Apply then go as on any list.
    void switchBackShowsTheRowsAsARefill_data()
    {
        QTest::addColumn<QString>("step");
        QTest::newRow("nothing meanwhile") << "nothing";
        QTest::newRow("a user removed before") << "removed";
        QTest::newRow("a column shown on the other domain") << "column";
        QTest::newRow("sorted on the other domain") << "sorted";
        QTest::newRow("a removal reset on the other domain") << "reset";
    }
    void switchBackShowsTheRowsAsARefill()
    {
        QFETCH(QString, step);
        UserWnd *wnd = s.open();
        QVERIFY(wnd);
        // Removes one user of the domain now shown and tells whether the name has left the list.
        // The folder question is accepted with its preset choice. The removal stays pending until
        // s.apply().
        const auto removeUser = [&](const QString &name) {
            UsersConsole::select(wnd, {name});
            // The folder stays in the store.
            s.folderDialogs = {[](UserFolderDlg *d) { d->m_btnOK->click(); }};
            wnd->m_btnRemove->click();
            return !UsersConsole::names(wnd).contains(name);
        };
        if (step == "removed" || step == "reset")
            QVERIFY(removeUser("hkoch"));
        // Taken after the removal, so that in the step "removed" the comparison list already lacks
        // hkoch.
        const QStringList before = UsersConsole::cells(wnd->m_list);

        QVERIFY(UsersConsole::choose(wnd, "example.org"));
        if (step == "column") {
            wnd->cols().colDb(7)->setVisible(true);
            wnd->updateView();
        } else if (step == "sorted") {
            // The header wants a section number, while colDb counts database columns, so the
            // column's own m_section is passed.
            wnd->m_list->header()->setSortIndicator(wnd->cols().colDb(1)->m_section, Qt::DescendingOrder);
        } else if (step == "reset") {
            s.reset();
        }
        QVERIFY(waitUntil([wnd] { return UsersConsole::listed(wnd); }));
        QVERIFY(UsersConsole::choose(wnd, "example.com"));

        // Taken before the refill below, which replaces the rows. The test compares the two, so
        // that putting kept rows back and building new ones must give the same cells.
        const QStringList back = UsersConsole::cells(wnd->m_list);
        // The rows of the domain just left are kept now, none of this one's.
        QVERIFY(wnd->record("example.com")->keptRows.isEmpty());
        const QList<QTreeWidgetItem *> keptRows = wnd->record("example.org")->keptRows;
        QVERIFY(!keptRows.isEmpty());
        // The item pointers themselves are remembered, not their texts. The comparison at the end
        // then proves that the very same items return to the list. A set is used because their
        // order does not matter.
        const QSet<QTreeWidgetItem *> kept(keptRows.begin(), keptRows.end());
        // The first user of the table is current, wherever the sort put it.
        QVERIFY(wnd->m_list->currentItem());
        QCOMPARE(wnd->m_list->currentItem()->text(0), QStringLiteral("admin"));
        QCOMPARE(wnd->m_list->selectedItems().size(), 0);
        // Only these two steps leave the view of example.com as it was. A new column or another
        // sort changes the cells, and the reset brings hkoch back, so there only the comparison
        // with the refill holds.
        if (step == "nothing" || step == "removed")
            QCOMPARE(back, before);
        QCOMPARE(UsersConsole::names(wnd).contains("hkoch"), step != "removed");
        QCOMPARE(wnd->m_list->columnCount(), step == "column" ? 5 : 4);
        // The same rows as a refill makes them.
        wnd->slotSearchExecute();
        QVERIFY(waitUntil([wnd] { return UsersConsole::listed(wnd); }));
        QCOMPARE(UsersConsole::cells(wnd->m_list), back);

        QVERIFY(removeUser("john"));
        s.apply();
        // In the step "removed" hkoch's removal is still pending from before the switch and goes
        // out first, so 4 of the 6 users remain. In the step "reset" it was forgotten, and john's
        // is the sole delete, leaving 5.
        QStringList deletes;
        if (step == "removed")
            deletes << "delete from User where Name='hkoch' and Domain='example.com' controls ProviderID=0";
        deletes << "delete from User where Name='john' and Domain='example.com' controls ProviderID=0";
        QCOMPARE(s.changes(), deletes);
        QCOMPARE(UsersConsole::names(wnd).size(), step == "removed" ? 4 : 5);

        // The other domain's kept rows go back in as they were.
        QVERIFY(UsersConsole::choose(wnd, "example.org"));
        QSet<QTreeWidgetItem *> shown;
        for (int i = 0; i < wnd->m_list->topLevelItemCount(); ++i)
            shown.insert(wnd->m_list->topLevelItem(i));
        QCOMPARE(shown, kept);
        QVERIFY(wnd->record("example.org")->keptRows.isEmpty());
    }

    // The window goes while its statistics are still being loaded: the
    // worker neither loads into nor signals the freed tables.
    void closedWhileTheStatisticsLoad()
    {
        s.sim->delayOn(QStringLiteral("ShowUserStats"), 500);
        auto *wnd = qobject_cast<UserWnd *>(s.openSection(23));
        QVERIFY(wnd);
        // The window must close after the statement has reached the server and before its answer,
        // which comes 500 ms later.
        QVERIFY(waitUntil([&] { return !s.sent().filter("ShowUserStats").isEmpty(); }));
        QCOMPARE(wnd->m_list->topLevelItemCount(), 0);
        s.console->close();
        // 700 ms is longer than the delay, so the late answer arrives while events are still being
        // handled, and any use of the closed window's tables would happen within the test.
        pumpFor(700);
        QCOMPARE(s.boxes(), 0);
    }

    // A domain whose name holds a quote reaches the server as one literal
    // in the conditions and in the statistics call.
    void domainWithQuote()
    {
        QVERIFY(s.sim->engine().insertRow(QStringLiteral("Domain"),
                                          {{"Domain", "o'brien.example"}, {"Type", "1"}}));
        QVERIFY(s.sim->engine().insertRow(QStringLiteral("User"),
                                          {{"Name", "pat"}, {"Domain", "o'brien.example"}, {"Fullname", "Pat"}}));
        UserWnd *wnd = s.open();
        QVERIFY(wnd);
        s.sim->clearStatements();
        QVERIFY(UsersConsole::choose(wnd, "o'brien.example"));
        QCOMPARE(s.sent(), (QStringList{groupSelect("o\\'brien.example"), userSelect("o\\'brien.example"),
                                        statsSelect("o\\'brien.example")}));
        QCOMPARE(UsersConsole::names(wnd), QStringList{"pat"});
        QCOMPARE(s.boxes(), 0);
        // This count comes from the server and not from the list, so it also works for
        // example.com, which is not the domain shown. Here the domain name is passed plain and the
        // method does the escaping.
        QCOMPARE(wnd->usersDatabaseCount(QStringLiteral("o'brien.example")), 1);
        QCOMPARE(wnd->usersDatabaseCount(QStringLiteral("example.com")), 6);
        QVERIFY(s.sent().contains("select count() from User where Domain = 'example.com'"));
    }

    // ---- The search ----

    void searchFiltersAfterThePause_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("login and full name") << "jo" << QStringList{"joanna", "john"};
        QTest::newRow("full name only, other case") << "miller" << QStringList{"ann"};
        QTest::newRow("capitals in the row") << "hannah" << QStringList{"hkoch"};
        // Neither a login name nor a full name holds this text, so the list must become empty. It
        // shows john until the pause is over, so an empty list can only be the result of the new
        // search.
        QTest::newRow("no description") << "Head" << QStringList{};
        QTest::newRow("empty shows all")
            << "" << QStringList{"admin", "ann", "hkoch", "joanna", "john", "old.account"};
    }
    void searchFiltersAfterThePause()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        UserWnd *wnd = s.open();
        QVERIFY(wnd);
        // Starts from a list that differs from every expected result, so the check directly after
        // the second setText can tell a search that ran too early.
        wnd->searchEdit()->setText(QStringLiteral("john"));
        QVERIFY(waitUntil([&] { return UsersConsole::names(wnd) == QStringList{"john"}; }));
        s.sim->clearStatements();
        // The clock starts before the text is set, so the measured time covers the whole pause and
        // cannot come out shorter than it.
        QElapsedTimer clock;
        clock.start();
        wnd->searchEdit()->setText(text);
        QCOMPARE(UsersConsole::names(wnd), QStringList{"john"}); // not yet
        QVERIFY(waitUntil([&] { return UsersConsole::names(wnd) == names; }));
        QVERIFY(clock.elapsed() >= 230); // a coarse timer may fire 5% early
        // The search works on the rows already loaded and asks the server nothing.
        QCOMPARE(s.sent(), QStringList());
    }

    void domainSwitchClearsTheSearch()
    {
        UserWnd *wnd = s.open();
        QVERIFY(wnd);
        wnd->searchEdit()->setText(QStringLiteral("jo"));
        QVERIFY(waitUntil([&] { return UsersConsole::names(wnd).size() == 2; }));
        QVERIFY(UsersConsole::choose(wnd, "example.org"));
        // The text must be gone along with its filter: all three users of the new domain are
        // listed, not only those matching the old search.
        QCOMPARE(wnd->searchEdit()->text(), QString());
        QCOMPARE(UsersConsole::names(wnd).size(), 3);
    }

    // ---- Selection ----

    void selectionRules_data()
    {
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<bool>("withNew");
        QTest::addColumn<QString>("removeText");
        QTest::addColumn<bool>("stats");      // button
        QTest::addColumn<bool>("statsEntry"); // popup entry 52
        QTest::addColumn<bool>("recover");
        QTest::addColumn<bool>("publish");
        // The dots after Remove stand for the question that follows, so they appear as soon as a
        // saved user is selected. Edit and Publish need just a selected row, while Recover needs a
        // saved user.
        QTest::newRow("nothing") << QStringList{} << false << "&Remove" << false << false << false << false;
        QTest::newRow("only a new row") << QStringList{} << true << "&Remove" << false << false << false << true;
        QTest::newRow("saved user with statistics")
            << QStringList{"ann"} << false << "&Remove..." << true << true << true << true;
        // The button and the popup entry for the statistics differ here: the button needs a
        // statistics row, which hkoch lacks, while the entry is content with a saved user.
        QTest::newRow("saved user without statistics")
            << QStringList{"hkoch"} << false << "&Remove..." << false << true << true << true;
        QTest::newRow("new row and saved user")
            << QStringList{"old.account"} << true << "&Remove..." << false << true << true << true;
    }
    void selectionRules()
    {
        QFETCH(QStringList, selected);
        QFETCH(bool, withNew);
        QFETCH(QString, removeText);
        QFETCH(bool, stats);
        QFETCH(bool, statsEntry);
        QFETCH(bool, recover);
        QFETCH(bool, publish);
        UserWnd *wnd = s.open();
        QVERIFY(wnd);
        // The new row is in the list in every case, also where it is not selected, so its mere
        // presence must not change any button.
        QTreeWidgetItem *added = UsersConsole::addLocal(wnd, QStringLiteral("zz.new"));
        UsersConsole::select(wnd, selected);
        if (withNew)
            added->setSelected(true);
        QCOMPARE(wnd->m_btnRemove->text(), removeText);
        QCOMPARE(wnd->m_list->popupAction(VListView::PopupRemove)->text(), removeText);
        QCOMPARE(wnd->m_btnStats->isEnabled(), stats);
        QCOMPARE(UsersConsole::popupEnabled(wnd, UserWnd::PopupStats), statsEntry);
        QCOMPARE(wnd->m_btnRecover->isEnabled(), recover);
        QCOMPARE(UsersConsole::popupEnabled(wnd, UserWnd::PopupRecover), recover);
        QCOMPARE(wnd->m_btnExport->isEnabled(), publish);
        QCOMPARE(UsersConsole::popupEnabled(wnd, UserWnd::PopupPublish), publish);
        QCOMPARE(wnd->m_btnEdit->isEnabled(), publish);
    }

    // A domain without recovery hides Recover; switching back puts the
    // entry at index 4 with a separator after it.
    void recoveryFollowsTheDomain()
    {
        UserWnd *wnd = s.open();
        QVERIFY(wnd);
        // Each entry is written as its text and its number, with "-" for a separator. The list
        // without recovery is shorter by two, the entry 51 and one separator, which leaves 10 of
        // 12.
        const QStringList withRecover{"&Add.../1", "&Edit.../2", "&Remove/3", "-",
                                      "Recover &deleted items/51", "-", "&Statistics.../52", "-",
                                      "&Import.../53", "&Publish.../54", "-", "&Modify Columns.../4"};
        QCOMPARE(UsersConsole::popup(wnd), withRecover);
        QVERIFY(!wnd->m_btnRecover->isHidden());
        QVERIFY(UsersConsole::choose(wnd, "example.org"));
        QCOMPARE(UsersConsole::popup(wnd),
                 (QStringList{"&Add.../1", "&Edit.../2", "&Remove/3", "-", "&Statistics.../52", "-",
                              "&Import.../53", "&Publish.../54", "-", "&Modify Columns.../4"}));
        QVERIFY(wnd->m_btnRecover->isHidden());
        QVERIFY(UsersConsole::choose(wnd, "example.com"));
        QCOMPARE(UsersConsole::popup(wnd), withRecover);
        QVERIFY(!wnd->m_btnRecover->isHidden());
    }

    // The statistics row is found whatever the letter case of its address.
    void statisticsRowIgnoresCase()
    {
        UserWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(UsersConsole::choose(wnd, "example.org"));
        UsersConsole::select(wnd, {"peter"});
        QVERIFY(wnd->m_btnStats->isEnabled());
        auto *peter = dynamic_cast<UserItem<VListViewItem> *>(UsersConsole::item(wnd, "peter"));
        QVERIFY(peter && peter->rowStats());
        QCOMPARE(peter->rowStats()->text("User"), QStringLiteral("Peter@example.org"));
        UsersConsole::select(wnd, {"lena"});
        QVERIFY(wnd->m_btnStats->isEnabled());
        s.statisticDialog = [](UserStatisticDlg *d) {
            QCOMPARE(UsersConsole::cells(d->m_lvStats).size(), 1);
        };
        UsersConsole::select(wnd, {"peter"});
        wnd->m_btnStats->click();
        // The checks inside the callback run only if the dialog opens. The counter makes the test
        // fail when it does not.
        QCOMPARE(s.statisticDialogs, 1);
    }

    // ---- Remove, Apply and Reset ----

public:
    // Opens the section and removes hkoch through the Remove button.
    UserWnd *openAndRemove()
    {
        UserWnd *wnd = s.open();
        if (!wnd)
            return nullptr;
        UsersConsole::select(wnd, {"hkoch"});
        s.sim->clearStatements();
        // The folder stays in the store.
        s.folderDialogs = {[](UserFolderDlg *d) { d->m_btnOK->click(); }};
        wnd->m_btnRemove->click();
        // Null stands both for a window that did not open and for a user still in the list, so one
        // QVERIFY(wnd) in the caller covers both.
        return UsersConsole::names(wnd).contains("hkoch") ? nullptr : wnd;
    }

private slots:
    void removeThenApply()
    {
        UserWnd *wnd = openAndRemove();
        QVERIFY(wnd);
        s.apply();
        QCOMPARE(s.changes(),
                 QStringList{"delete from User where Name='hkoch' and Domain='example.com' controls ProviderID=0"});
        // Looks into the server's own table, because the list had already dropped the user before
        // Apply.
        bool gone = true;
        for (const QVariantList &row : s.sim->rows(QStringLiteral("User")).rows)
            if (row.at(0).toString() == "hkoch")
                gone = false;
        QVERIFY(gone);
        QVERIFY(s.ctrl()->isEmpty());
        QCOMPARE(s.boxes(), 0);
    }

    void removeThenReset()
    {
        UserWnd *wnd = openAndRemove();
        QVERIFY(wnd);
        s.reset();
        // Reset fills the list anew and this may take a moment, so the test waits for the name
        // before it looks at the count.
        QVERIFY(waitUntil([&] { return UsersConsole::names(wnd).contains("hkoch"); }));
        QCOMPARE(s.changes(), QStringList());
        QCOMPARE(UsersConsole::names(wnd).size(), 6);
    }

    // ---- Statistics ----

    void statisticsShowTheSavedUsersWithFigures()
    {
        UserWnd *wnd = s.open();
        QVERIFY(wnd);
        UsersConsole::addLocal(wnd, QStringLiteral("zz.new"))->setSelected(true);
        for (const char *name : {"john", "admin", "hkoch"})
            UsersConsole::item(wnd, name)->setSelected(true);
        QStringList shown;
        QStringList headers;
        // The dialog is gone once the click returns, so its cells and headers are copied out here.
        // A QVERIFY that fails inside the callback leaves only the callback, and the test function
        // goes on.
        s.statisticDialog = [&](UserStatisticDlg *d) {
            shown = UsersConsole::cells(d->m_lvStats);
            for (int c = 0; c < d->m_lvStats->columnCount(); ++c)
                headers << d->m_lvStats->headerItem()->text(c);
            QVERIFY(d->m_btnExport->isEnabled());
            QVERIFY(d->m_btnExport->menu());
        };
        s.sim->clearStatements();
        wnd->m_btnStats->click();
        QCOMPARE(s.statisticDialogs, 1);
        // The dialog is built from the statistics loaded with the domain, so opening it sends
        // nothing.
        QCOMPARE(s.sent(), QStringList());
        QCOMPARE(headers, (QStringList{"User", "Quota", "POP3", "Secure POP3", "IMAP", "Secure IMAP", "HTTP",
                                       "Secure HTTP", "LDAP", "Secure LDAP", "NNTP", "Secure NNTP"}));
        // Four rows are selected but two are shown: zz.new is not saved yet, and hkoch has no
        // statistics.
        QCOMPARE(shown.size(), 2);
        // List order: admin before john.
        QVERIFY(shown.at(0).startsWith("admin@example.com|Disk space: 50 MB (52 428 800 bytes), item count: 1250|"
                                       "Login count: 0|Login count: 0|Login count: 42,  last: 5.3.2006 13:07:09|"));
        QVERIFY(shown.at(1).startsWith("john@example.com|Disk space: 2 GB (2 147 483 648 bytes), item count: 98000|"));
    }

    void quotaTexts_data()
    {
        QTest::addColumn<QString>("bytes");
        QTest::addColumn<QString>("text");
        // Below 1024 the plain count is shown. From 1024 on there is a scaled value with the exact
        // count in brackets: 1536 / 1024 gives 1.5 kB.
        QTest::newRow("512") << "512" << "512 bytes";
        QTest::newRow("1023") << "1023" << "1023 bytes";
        QTest::newRow("1024") << "1024" << "1 024 B (1 024 bytes)";
        QTest::newRow("1536") << "1536" << "1.5 kB (1 536 bytes)";
        // 6 x 1024 x 1024 x 1024 bytes, more than a 32-bit number can hold, so the text must be
        // parsed and divided in a wider type.
        QTest::newRow("beyond 32 bits") << "6442450944" << "6 GB (6 442 450 944 bytes)";
    }
    void quotaTexts()
    {
        QFETCH(QString, bytes);
        QFETCH(QString, text);
        QCOMPARE(UserStatisticItem::quotaStorage(bytes), text);
    }

    // Both exports read back to the cells of the export list; the CSV has
    // its group line and the title line, the XML one element per group.
    void exportsReadBack()
    {
        // Cells a spreadsheet or a parser could take for syntax.
        QVERIFY(s.sim->engine().insertRow(QStringLiteral("User"),
                                          {{"Name", "=cmd"}, {"Domain", "example.com"}, {"Fullname", "Formula"}}));
        // The size and the login time are both 4102444800, which lies beyond the range of a signed
        // 32-bit number. It must come out as 3.8 GB and as a date in 2100.
        QVERIFY(s.sim->engine().insertRow(QStringLiteral("MailStoreFolder"), {{"User", "=cmd@example.com"},
                                                                               {"Path", "INBOX"},
                                                                               {"Size", "4102444800"},
                                                                               {"Items", "3"}}));
        QVERIFY(s.sim->engine().insertRow(QStringLiteral("MailStoreLogin"), {{"User", "=cmd@example.com"},
                                                                              {"Protocol", "NNTPS"},
                                                                              {"Time", "4102444800"},
                                                                              {"Count", "2"}}));
        UserWnd *wnd = s.open();
        QVERIFY(wnd);
        UsersConsole::select(wnd, {"ann", "=cmd", "joanna"});
        QTemporaryDir dir;
        QStringList exported;
        QString csv, xml;
        s.statisticDialog = [&](UserStatisticDlg *d) {
            exported = UsersConsole::cells(d->exportList());
            // The name is given without an ending and the file is read back as stats.csv, so the
            // CSV export must add the ending itself. For the XML the full name is given and has to
            // stay as it is.
            s.saveFile = dir.filePath("stats");
            d->slotExportCSV();
            csv = readFile(dir.filePath("stats.csv"));
            s.saveFile = dir.filePath("stats.xml");
            d->slotExportXML();
            xml = readFile(dir.filePath("stats.xml"));
        };
        wnd->m_btnStats->click();
        QCOMPARE(exported.size(), 3);
        // The rows in list order: ann, joanna and "=cmd" where the list sorts it.
        int cmd = -1, ann = -1;
        for (int r = 0; r < exported.size(); ++r) {
            if (exported.at(r).startsWith("=cmd@"))
                cmd = r;
            if (exported.at(r).startsWith("ann@"))
                ann = r;
        }
        QVERIFY(cmd >= 0 && ann >= 0);
        // An export row has 23 cells: the address, then a pair for each of the 11 groups. Cells 1
        // and 2 are the quota pair, and 21 and 22 are the last pair, secure NNTP.
        QCOMPARE(exported.at(cmd).split(u'|').mid(0, 3),
                 (QStringList{"=cmd@example.com", "3.8 GB (4 102 444 800 bytes)", "3"}));
        QCOMPARE(exported.at(cmd).split(u'|').mid(21), (QStringList{"1.1.2100 0:00:00", "2"}));
        // A protocol never used: empty time, count 0.
        QCOMPARE(exported.at(ann).split(u'|').mid(3, 4), (QStringList{"2.1.2006 15:00:00", "5", "", "0"}));

        const QList<QStringList> lines = readCsv(csv);
        // Two heading lines, the groups and the column titles, and three users.
        QCOMPARE(lines.size(), 5);
        QStringList groups{"Name"};
        // Each group title is followed by an empty cell, because it stands above two columns: 1 +
        // 11 x 2 gives the 23 cells of the lines below.
        for (unsigned g = 1; g < 12; ++g)
            groups << UserStatisticExporter::exportCols(g) << QString();
        QCOMPARE(lines.at(0), groups);
        QCOMPARE(lines.at(1).size(), 23);
        QCOMPARE(lines.at(1).mid(0, 5), (QStringList{"", "Disk Space", "Item Count", "Last Login", "Login Count"}));
        for (int r = 0; r < 3; ++r) {
            QStringList expected = exported.at(r).split(u'|');
            if (expected.at(0).startsWith(u'='))
                expected[0].prepend(u'\'');
            QCOMPARE(lines.at(r + 2), expected);
        }
        QVERIFY(csv.contains("\"2 GB") == false);

        QString top, rowName;
        const QList<QStringList> rows = xmlLeaves(xml, &top, &rowName);
        QCOMPARE(top, QStringLiteral("Statistic"));
        QCOMPARE(rowName, QStringLiteral("line"));
        QCOMPARE(rows.size(), 3);
        const QStringList cells = exported.at(cmd).split(u'|');
        QCOMPARE(rows.at(cmd).size(), 23);
        QCOMPARE(rows.at(cmd).at(0), "name=" + cells.at(0));
        QCOMPARE(rows.at(cmd).at(1), "quota/diskspace=" + cells.at(1));
        QCOMPARE(rows.at(cmd).at(2), "quota/itemcount=" + cells.at(2));
        QCOMPARE(rows.at(cmd).at(3), "pop3/lastlogin=" + cells.at(3));
        QCOMPARE(rows.at(cmd).at(5), "securepop3/lastlogin=" + cells.at(5));
        QCOMPARE(rows.at(cmd).at(22), "securenntp/logincount=" + cells.at(22));
        for (int r = 0; r < 3; ++r) {
            QStringList values;
            for (const QString &leaf : rows.at(r))
                values << leaf.mid(leaf.indexOf(u'=') + 1);
            QCOMPARE(values, exported.at(r).split(u'|'));
        }
    }

    // Hiding a group in the statistics list drops its pair from both
    // exports; an empty selection exports the headers only.
    void hiddenGroupLeavesTheExport()
    {
        UserWnd *wnd = s.open();
        QVERIFY(wnd);
        UsersConsole::select(wnd, {"ann"});
        QTemporaryDir dir;
        QString csv, xml;
        s.statisticDialog = [&](UserStatisticDlg *d) {
            // Hide "Secure POP3" (column 3) as Modify Columns does.
            d->statsCols().colDb(3)->setVisible(false);
            // The saved layout is what the second dialog below starts from. The signal makes the
            // open list take up the change now, and the export list then has 23 - 2 = 21 columns.
            d->statsCols().save();
            emit d->m_lvStats->signalVListUpdateNeeded();
            QCOMPARE(d->exportList()->columnCount(), 21);
            s.saveFile = dir.filePath("h.csv");
            d->slotExportCSV();
            csv = readFile(s.saveFile);
            s.saveFile = dir.filePath("h.xml");
            d->slotExportXML();
            xml = readFile(s.saveFile);
        };
        wnd->m_btnStats->click();
        const QList<QStringList> lines = readCsv(csv);
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.at(0).size(), 21);
        QVERIFY(!lines.at(0).contains("Secure POP3"));
        QCOMPARE(lines.at(0).mid(0, 6), (QStringList{"Name", "Quota", "", "POP3", "", "IMAP"}));
        QString top, rowName;
        const QList<QStringList> rows = xmlLeaves(xml, &top, &rowName);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.at(0).size(), 21);
        // Leaf 0 is the name, 1 and 2 are the quota and 3 and 4 POP3. With secure POP3 hidden,
        // IMAP moves up to leaf 5.
        QVERIFY(rows.at(0).at(5).startsWith("imap/lastlogin="));

        // The same layout holds the next time; a selection without
        // statistics exports the headers only.
        UsersConsole::select(wnd, {"hkoch"});
        s.statisticDialog = [&](UserStatisticDlg *d) {
            QCOMPARE(d->m_lvStats->topLevelItemCount(), 0);
            QCOMPARE(d->exportList()->columnCount(), 21);
            s.saveFile = dir.filePath("e.csv");
            d->slotExportCSV();
            s.saveFile = dir.filePath("e.xml");
            d->slotExportXML();
        };
        // The slot is called directly because the button is disabled for hkoch, who has no
        // statistics. The popup entry can still lead here, so an empty dialog has to work.
        wnd->slotStats();
        // The group line and the title line are written even without a user.
        QCOMPARE(readCsv(readFile(dir.filePath("e.csv"))).size(), 2);
        QVERIFY(readFile(dir.filePath("e.xml")).endsWith("<Statistic>\n</Statistic>")
                || xmlLeaves(readFile(dir.filePath("e.xml")), &top, &rowName).isEmpty());
    }

    // A moved column: the export follows the list's own column order, so
    // that the group line stands above its columns.
    void movedColumnKeepsTheGroups()
    {
        UserWnd *wnd = s.open();
        QVERIFY(wnd);
        UsersConsole::select(wnd, {"ann"});
        QTemporaryDir dir;
        QString csv;
        s.statisticDialog = [&](UserStatisticDlg *d) {
            QHeaderView *header = d->m_lvStats->header();
            // moveSection takes visual positions, so the logical column 0 is translated first. The
            // name is then shown in sixth place, yet it must still come first in the export.
            header->moveSection(header->visualIndex(0), 5);
            s.saveFile = dir.filePath("m.csv");
            d->slotExportCSV();
            csv = readFile(s.saveFile);
        };
        wnd->m_btnStats->click();
        const QList<QStringList> lines = readCsv(csv);
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.at(0).at(0), QStringLiteral("Name"));
        QCOMPARE(lines.at(2).at(0), QStringLiteral("ann@example.com"));
        QCOMPARE(lines.at(0).at(1), QStringLiteral("Quota"));
        QCOMPARE(lines.at(1).at(1), QStringLiteral("Disk Space"));
    }

    void sortingByNumbers()
    {
        UserWnd *wnd = s.open();
        QVERIFY(wnd);
        UsersConsole::select(wnd, {"admin", "ann", "joanna", "john"});
        QStringList byQuota, byImap, byImapDown;
        s.statisticDialog = [&](UserStatisticDlg *d) {
            // Column 1 is the quota. Sorted as text, john's "2 GB" would come before admin's "50
            // MB", so the order admin, john proves that the bytes are compared.
            d->m_lvStats->sortItems(1, Qt::AscendingOrder);
            for (int i = 0; i < 4; ++i)
                byQuota << d->m_lvStats->topLevelItem(i)->text(0).section(u'@', 0, 0);
            d->m_lvStats->sortItems(4, Qt::AscendingOrder);
            for (int i = 0; i < 4; ++i)
                byImap << d->m_lvStats->topLevelItem(i)->text(0).section(u'@', 0, 0);
            d->m_lvStats->sortItems(4, Qt::DescendingOrder);
            for (int i = 0; i < 4; ++i)
                byImapDown << d->m_lvStats->topLevelItem(i)->text(0).section(u'@', 0, 0);
        };
        wnd->m_btnStats->click();
        QCOMPARE(byQuota, (QStringList{"joanna", "ann", "admin", "john"}));
        // Column 4 is IMAP. Only the two users with the highest counts are checked, at the end
        // when ascending and at the start when descending; the order of the other two is left
        // open.
        QCOMPARE(byImap.mid(2), (QStringList{"ann", "admin"}));
        QCOMPARE(byImapDown.mid(0, 2), (QStringList{"admin", "ann"}));
    }

    // ---- Recovering deleted items ----

    void recoverRestoresEachSavedUser()
    {
        UserWnd *wnd = s.open();
        QVERIFY(wnd);
        // The row not saved yet is selected too but must get no statement. The saved users are
        // handled in list order, not in the order they are selected here.
        UsersConsole::addLocal(wnd, QStringLiteral("zz.new"))->setSelected(true);
        for (const char *name : {"john", "admin", "ann"})
            UsersConsole::item(wnd, name)->setSelected(true);
        QStringList results;
        QList<bool> permitted;
        s.restoreDialog = [&](UserRestoreMsgsResultDlg *d) {
            results = UsersConsole::cells(d->m_lvUsers);
            for (int i = 0; i < d->m_lvUsers->topLevelItemCount(); ++i) {
                QTreeWidgetItem *it = d->m_lvUsers->topLevelItem(i);
                QVERIFY(!it->icon(1).isNull());
                // Column 1 shows an icon and no text, which is why the middle cell is empty in the
                // results below. Its user data says whether the recovery succeeded: false for
                // admin, who had nothing to restore.
                permitted << it->data(1, Qt::UserRole).toBool();
            }
            QCOMPARE(d->m_lvUsers->selectionMode(), QAbstractItemView::NoSelection);
            QVERIFY(d->width() >= 380 && d->width() <= 650);
        };
        s.sim->clearStatements();
        wnd->m_btnRecover->click();
        QCOMPARE(s.sent(), (QStringList{"select RestoreMsgs(\"admin@example.com\")",
                                        "select RestoreMsgs(\"ann@example.com\")",
                                        "select RestoreMsgs(\"john@example.com\")"}));
        QCOMPARE(results, (QStringList{"admin||No messages to restore found",
                                       "ann||All messages are restored in Deleted Items",
                                       "john||All messages are restored in Deleted Items"}));
        QCOMPARE(permitted, (QList<bool>{false, true, true}));
        // The cells are path, items and recoverable items. Ann began with 4|2 in Deleted Items and
        // 8|3 in INBOX, so what was kept in both folders ends up in Deleted Items: 4 + 2 + 3 = 9,
        // with nothing left to recover.
        QCOMPARE(s.folders("ann@example.com"), (QStringList{"Deleted Items|9|0", "INBOX|8|0"}));
        QCOMPARE(s.folders("john@example.com"), (QStringList{"Deleted Items|120|0", "INBOX|98000|0"}));
        QCOMPARE(s.boxes(), 0);
        // Nothing changed in the window.
        QVERIFY(s.ctrl()->isEmpty());
    }

    void resultTexts_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("shown");
        QTest::newRow("known") << "Cannot open Deleted Items" << "Cannot open Deleted Items";
        // The comparison with the known texts minds the letter case, and a text that is not known
        // is shown as the server sent it.
        QTest::newRow("other case stays") << "cannot open deleted items" << "cannot open deleted items";
        QTest::newRow("unknown") << "Store busy <b>" << "Store busy <b>";
        QTest::newRow("empty") << "" << "";
    }
    void resultTexts()
    {
        QFETCH(QString, server);
        QFETCH(QString, shown);
        // The dialog is never shown. It just needs an empty list of rows to exist, so that its
        // translation can be called directly.
        std::vector<DBRow *> none;
        UserRestoreMsgsResultDlg dlg(nullptr, &none);
        QCOMPARE(dlg.translateMessage(server), shown);
    }

    void resultWidths_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("width");
        // The width follows the total of the columns but stays within 380 and 650: 379 is raised
        // to 380, 500 is kept and 2000 is cut to 650.
        QTest::newRow("narrow") << 200 << 380;
        QTest::newRow("379") << 379 << 380;
        QTest::newRow("500") << 500 << 500;
        QTest::newRow("650") << 650 << 650;
        QTest::newRow("wide") << 2000 << 650;
    }
    void resultWidths()
    {
        QFETCH(int, total);
        QFETCH(int, width);
        QCOMPARE(UserRestoreMsgsResultDlg::widthFor(total), width);
    }

    // A user without "Deleted Items": the failure text; an address with a
    // quote and a backslash travels as one escaped literal.
    void recoverWithoutDeletedItems()
    {
        QVERIFY(s.sim->engine().insertRow(QStringLiteral("User"), {{"Name", "o'ne\\x"}, {"Domain", "example.com"}}));
        QVERIFY(s.sim->engine().insertRow(QStringLiteral("MailStoreFolder"),
                                          {{"User", "o'ne\\x@example.com"}, {"Path", "INBOX"}, {"Kept", "4"}}));
        UserWnd *wnd = s.open();
        QVERIFY(wnd);
        // lena belongs to example.org and is not in the list shown, so one statement is expected.
        // In it both special characters are escaped: o'ne\x becomes o\'ne\\x.
        UsersConsole::select(wnd, {"o'ne\\x", "lena"});
        QStringList results;
        s.restoreDialog = [&](UserRestoreMsgsResultDlg *d) { results = UsersConsole::cells(d->m_lvUsers); };
        s.sim->clearStatements();
        wnd->slotRecover();
        QCOMPARE(s.sent(), QStringList{"select RestoreMsgs(\"o\\'ne\\\\x@example.com\")"});
        QCOMPARE(results, QStringList{"o'ne\\x||Cannot open Deleted Items"});
    }

    // ---- The domain's user limit ----

    // MaxUserCount written into every domain row: example.com holds six
    // users, example.org three.
    void userLimit_data()
    {
        QTest::addColumn<QString>("maxUsers");
        QTest::addColumn<QString>("domain");
        QTest::addColumn<int>("remaining");
        QTest::addColumn<bool>("counted");
        // A limit of 0 means no limit, so the answer is INT_MAX and no count is sent. Otherwise it
        // is the limit less the users on the server, never below 0: 7 - 6 = 1, 5 - 6 gives 0, and
        // 6 - 3 = 3 for example.org.
        QTest::newRow("no limit") << "0" << "example.com" << INT_MAX << false;
        QTest::newRow("full") << "6" << "example.com" << 0 << true;
        QTest::newRow("over") << "5" << "example.com" << 0 << true;
        QTest::newRow("room for one") << "7" << "example.com" << 1 << true;
        QTest::newRow("other domain") << "6" << "example.org" << 3 << true;
    }
    void userLimit()
    {
        QFETCH(QString, maxUsers);
        QFETCH(QString, domain);
        QFETCH(int, remaining);
        QFETCH(bool, counted);
        QVERIFY(s.sim->engine().updateRows(QStringLiteral("Domain"), {{"MaxUserCount", maxUsers}}));
        UserWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(UsersConsole::choose(wnd, domain));
        s.sim->clearStatements();
        QCOMPARE(wnd->checkUsersCountBeforeAdd(), remaining);
        QCOMPARE(s.sent().filter("count()").size(), counted ? 1 : 0);
        if (remaining != 0) {
            QCOMPARE(s.boxes(), 0);
            return;
        }
        // The fixed "6 users" fits because both cases that get this far, "full" and "over",
        // concern example.com. In the latter the limit named is 5, below the count.
        const QString warning = QStringLiteral("<nobr>You cannot add another user.<br>Maximum count of local users "
                                               "for this domain is %1<br>(the domain already contains 6 users).</nobr>")
                                    .arg(maxUsers);
        QCOMPARE(s.boxTexts(), QStringList{warning});
        QCOMPARE(s.seam->requests.last().icon, QMessageBox::Warning);
        // Add and Import are refused with the same warning; no row stays.
        const QStringList names = UsersConsole::names(wnd);
        wnd->m_btnAdd->click();
        wnd->slotImport();
        QCOMPARE(s.boxTexts(), (QStringList{warning, warning, warning}));
        QCOMPARE(UsersConsole::names(wnd), names);
        // The table is checked besides the list, because preAdd works on a row already appended to
        // the table. A refused add must take that row out again, or Apply would have something to
        // send.
        QCOMPARE(wnd->table()->rows().size(), size_t(names.size()));
        s.apply();
        QCOMPARE(s.changes(), QStringList());
    }

    // A count that fails refuses the add where a limit applies, with the
    // error; without a limit nothing is asked.
    // The new row gets the combo's domain, is enabled and has the wizard's
    // defaults (zeros, never empty).
    void addPreparesTheRow()
    {
        UserWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(UsersConsole::choose(wnd, "example.org"));
        // The same order as preAdd expects: the row must already be in the table, and preAdd fills
        // in its values. It is removed at the end so that no new user stays pending.
        DBRow *row = wnd->table()->append();
        QVERIFY(wnd->preAdd(row));
        QCOMPARE(row->text(QStringLiteral("Domain")), QStringLiteral("example.org"));
        QCOMPARE(row->text(QStringLiteral("Account_enabled")), QStringLiteral("1"));
        for (const char *column : {"Qstorage", "Qmessage", "MaxOutgoingMessageSize", "Rights", "Auth_type"})
            QCOMPARE(row->text(QString::fromLatin1(column)), QStringLiteral("0"));
        QCOMPARE(row->text(QStringLiteral("DefSpamFilter")), QStringLiteral("1"));
        wnd->table()->remove(row);
        QCOMPARE(s.boxes(), 0);
    }

    void failedUserCount_data()
    {
        QTest::addColumn<QString>("maxUsers");
        QTest::newRow("limit") << "100";
        QTest::newRow("no limit") << "0";
    }
    void failedUserCount()
    {
        QFETCH(QString, maxUsers);
        QVERIFY(s.sim->engine().updateRows(QStringLiteral("Domain"), {{"MaxUserCount", maxUsers}}));
        UserWnd *wnd = s.open();
        QVERIFY(wnd);
        s.sim->clearStatements();
        // The pattern is a regular expression, so the brackets are escaped. No number of times is
        // given, so the count fails again for the Add button below and raises the second box.
        s.sim->failOn(QStringLiteral("count\\(\\)"), 401);
        if (maxUsers == "0") {
            QCOMPARE(wnd->checkUsersCountBeforeAdd(), INT_MAX);
            QCOMPARE(s.boxes(), 0);
            QVERIFY(s.sent().filter("count()").isEmpty());
            return;
        }
        // 0 is the answer both for a full domain and for a count that failed, so callers refuse
        // the add in either case. The box tells the two apart.
        QCOMPARE(wnd->checkUsersCountBeforeAdd(), 0);
        QCOMPARE(s.boxTexts(), QStringList{UtDialogs::escape(QStringLiteral("Error: SQL query illegal"))});
        wnd->m_btnAdd->click();
        QCOMPARE(s.boxes(), 2);
    }

    // ---- Failures ----

    void failures_data()
    {
        QTest::addColumn<QString>("pattern");
        // Says when the failure is set: before the section opens, for the statements of loading,
        // or only after the list is filled, for the recovery.
        QTest::addColumn<bool>("atOpen");
        QTest::newRow("user select") << "from User where" << true;
        QTest::newRow("statistics") << "ShowUserStats" << true;
        QTest::newRow("restore") << "RestoreMsgs" << false;
    }
    void failures()
    {
        QFETCH(QString, pattern);
        QFETCH(bool, atOpen);
        if (atOpen)
            s.sim->failOn(pattern, 401, 0, 1);
        auto *wnd = qobject_cast<UserWnd *>(s.openSection(23));
        QVERIFY(wnd);
        if (atOpen) {
            QVERIFY(waitUntil([&] { return s.boxes() == 1; }));
            // Leaves time for a second warning to appear, so that the next check proves that one
            // failure is reported once.
            QTest::qWait(50);
            QCOMPARE(s.boxes(), 1);
            QCOMPARE(s.seam->requests.last().icon, QMessageBox::Warning);
            QCOMPARE(s.boxTexts(), QStringList{UtDialogs::escape(QStringLiteral("Error: SQL query illegal"))});
            QVERIFY(wnd->m_cboDomain->isEnabled());
            // Usable: another domain loads.
            QVERIFY(UsersConsole::choose(wnd, "example.org"));
            QCOMPARE(UsersConsole::names(wnd).size(), 3);
            QCOMPARE(s.boxes(), 1);
            return;
        }
        QVERIFY(waitUntil([wnd] { return UsersConsole::listed(wnd); }));
        // The failure is not limited in number, and admin and ann are both selected, yet one box
        // and one statement are expected: the recovery stops at the first refused user and opens
        // no result dialog.
        s.sim->failOn(pattern, 401);
        UsersConsole::select(wnd, {"admin", "ann"});
        wnd->m_btnRecover->click();
        QCOMPARE(s.boxes(), 1);
        QCOMPARE(s.boxTexts(), QStringList{UtDialogs::escape(QStringLiteral("Error: SQL query illegal"))});
        QCOMPARE(s.restoreDialogs, 0);
        QCOMPARE(s.sent().filter("RestoreMsgs"), QStringList{"select RestoreMsgs(\"admin@example.com\")"});
        QVERIFY(wnd->m_list->isEnabled());
    }

    void readOnlyRecoverIsRefused()
    {
        UserWnd *wnd = s.open(true);
        QVERIFY(wnd);
        UsersConsole::select(wnd, {"ann"});
        // In read-only mode the button stays enabled and the refusal comes as a box after the
        // click. The folders are compared to show that nothing was restored on the server.
        QVERIFY(wnd->m_btnRecover->isEnabled());
        wnd->m_btnRecover->click();
        QCOMPARE(s.boxes(), 1);
        QCOMPARE(s.restoreDialogs, 0);
        QCOMPARE(s.folders("ann@example.com"), (QStringList{"Deleted Items|4|2", "INBOX|8|3"}));
    }
};

VARDO_TEST_MAIN(TestUsers)
} // namespace tst_users

#include "tst_users.moc"
