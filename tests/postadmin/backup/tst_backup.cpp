/*
 * Drives the backup section of the admin console against a simulated server and compares the
 * statements it sends with exact texts. A typical test prepares server data, opens the section
 * through the shared fixture, edits widgets directly and then applies or resets. Edits stay
 * pending in the console until an apply, so the checks look at three places: what was sent, what
 * the server now holds and what is still pending. Dialogs and message boxes are answered by
 * handlers and answers that must be set before the click or apply that opens them.
 */
#include "TestMain.h"

#include "BackupConsole.h"
#include "DBCtrl.h"
#include "DBRow.h"
#include "DBTable.h"
#include "FGotoWindow.h"
#include "MailImages.h"
#include "SimEngine.h"
#include "UtKontainer.h"
#include "VCol.h"
#include "VCols.h"
#include "VCheckListItem.h"
#include "VListView.h"
#include "VSpinBox.h"
#include "VTabPage.h"
#include "UtDebugFile.h"
#include "UtDebugHTMLFile.h"
#include "UtDebugObject.h"
#include "WarningLog.h"

#include <QFile>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTimeEdit>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_backup {

namespace {

// The select texts here are compared with the console's statements character by character, so a
// column added, dropped or moved in one of those queries has to be changed here as well.
const QString directoriesSelect = QStringLiteral("select StoreDir, ArchiveDir, BackupDir from Directories");
const QString scheduleSelect =
    QStringLiteral("select Format, Date, Time, Description, Enabled from StoreBackupSchedule");
// StoreBackup holds the settings of the Backup tab. The table called just Backup, read by
// archivingSelect below, belongs to the Archiving tab. Both have an Enabled column, so a statement
// on the wrong one still looks plausible.
const QString settingsSelect = QStringLiteral("select Enabled, LastBackupDirectory, MaxFileSize, AdminNotify, "
                                              "RemoteUser, Password, RotationLimit from StoreBackup");
// Calls a server function instead of reading a table. It comes last when the Backup tab loads,
// after the schedule and the settings.
const QString pollSelect = QStringLiteral("select GetCurrentBackup()");
const QString archivingSelect = QStringLiteral("select Enabled, IncludeLocal, IncludeIncoming, IncludeOutgoing, "
                                               "IncludeRelay, Local, Remote, Interval, Compress, Address, Admin, "
                                               "BackupBeforeFilter from Backup");

// Queues a request to bring one page of the section's tab widget to the front. The page is named
// by its object name, such as m_pgBackup, not by its title or index, and window 5 is the id the
// backup section reports for itself.
void backupQueueSelect(FGotoWindow &queue, const QString &page)
{
    FGotoWindow::EVENT event;
    event.m_windowId = 5;
    event.m_action = FGotoWindow::SelectTab;
    event.m_message = new FGotoWindow::Message_01_SelectTab(QStringLiteral("m_tab"), page);
    queue.add(event);
}

// The texts of the list's rows, cells joined by "|".
QStringList backupRows(const VListView *list)
{
    // Rows are read in display order, so a comparison checks the sorting along with the content.
    // An empty cell keeps its place: a row of unknown type begins with "|" and one without a
    // description ends with it.
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = list->topLevelItem(i);
        QStringList cells;
        for (int c = 0; c < list->columnCount(); ++c)
            cells << item->text(c);
        out << cells.join(u'|');
    }
    return out;
}

// Returns the column titles from left to right. Their number depends on the server version, since
// the Description column is absent at 6.1.0.
QStringList backupHeader(const VListView *list)
{
    QStringList out;
    for (int c = 0; c < list->columnCount(); ++c)
        out << list->headerItem()->text(c);
    return out;
}

void backupSelectRow(VListView *list, int row)
{
    // Leaves exactly this row selected and also makes it the current one, so a button finds the
    // same row by either route. The row must exist: the item is used without a null check.
    list->clearSelection();
    QTreeWidgetItem *item = list->topLevelItem(row);
    list->setCurrentItem(item);
    item->setSelected(true);
}

} // namespace

// Qt Test calls the private slots: initTestCase once at the start, then init and cleanup around
// each test function and each of its data rows. A slot ending in _data fills the table for the
// slot of the same name without that ending. The tests count on the fixture's sample data, among
// it three schedule rows, so a change that should outlast one test has no place here.
class TestBackup : public QObject
{
    Q_OBJECT

    BackupConsole s;

    // Reads the value from the server, not from the console's own copy, so it proves that a change
    // arrived. A test with a local variable of the same name has to call it through this.
    QString stored(const char *table, const char *column) const
    {
        return s.stored(QLatin1String(table), QLatin1String(column));
    }
    // Replaces the schedule on the server by these rows (Format, Date, Time).
    void storeSchedule(const QList<QList<int>> &rows)
    {
        // The table is emptied first, so the sample rows can't mix with the given ones. Call this
        // before the section is opened, because the console reads the schedule when the Backup tab
        // loads. A failing QVERIFY returns from this helper only, not from the test that called
        // it.
        QVERIFY(s.sim->engine().clearTable(QStringLiteral("StoreBackupSchedule")));
        // The description is derived from the day, so day 3 gives "d3" and the expected row texts
        // can name it. Each inner list needs three numbers, as at() asserts on a missing index.
        for (const QList<int> &r : rows) {
            QVERIFY(s.sim->engine().insertRow(QStringLiteral("StoreBackupSchedule"),
                                              {{QStringLiteral("Format"), QString::number(r.at(0))},
                                               {QStringLiteral("Date"), QString::number(r.at(1))},
                                               {QStringLiteral("Time"), QString::number(r.at(2))},
                                               {QStringLiteral("Description"), QStringLiteral("d%1").arg(r.at(1))},
                                               {QStringLiteral("Enabled"), QStringLiteral("1")}}));
        }
    }
    // Answers the schedule dialog with `edit`, then OK.
    void answerSchedule(const std::function<void(BackupScheduleDlg *)> &edit)
    {
        // The handler runs later, when a click opens the dialog, so it holds its own copy of edit
        // instead of a reference to the parameter. References that edit itself captured must still
        // be alive at that click.
        s.dialog = [edit](QDialog *d) {
            auto *dlg = dynamic_cast<BackupScheduleDlg *>(d);
            // A dialog of another type gives null here and fails the test before edit can use it.
            QVERIFY(dlg);
            edit(dlg);
            dlg->accept();
        };
    }

private slots:
    void initTestCase() { QVERIFY(s.start()); }
    void cleanupTestCase() { s.sim.reset(); }
    void init() { s.init(); }
    void cleanup()
    {
        s.cleanup();
        // Takes back server info set by a test, such as an OsCode of 0 or an older version, so
        // that the next test doesn't run against a Windows or 6.1.0 server.
        s.sim->resetInfo();
    }

    // ---- The section ----

    void opensOnArchivingAndLoadsTheBackupTabWhenShown()
    {
        BackupWnd *wnd = s.openSection();
        QVERIFY(wnd);
        QCOMPARE(wnd->windowId(), 5);
        // Opening the section reads the directories and the archiving settings only. The schedule
        // and settings queries must not appear before the Backup tab is shown.
        QCOMPARE(s.sent(), (QStringList{directoriesSelect, archivingSelect}));
        QCOMPARE(wnd->m_tab->objectName(), QStringLiteral("m_tab"));
        QCOMPARE(wnd->m_tab->count(), 2);
        QCOMPARE(wnd->m_tab->tabText(0), QStringLiteral("Archiving"));
        QCOMPARE(wnd->m_tab->tabText(1), QStringLiteral("Backup"));
        QCOMPARE(wnd->m_tab->widget(0)->objectName(), QStringLiteral("m_pgArchiving"));
        QCOMPARE(wnd->m_tab->widget(1)->objectName(), QStringLiteral("m_pgBackup"));
        QCOMPARE(wnd->m_tab->widget(0), wnd->archivingPage());
        QCOMPARE(wnd->directories()->ctrlId(), 0);
        QCOMPARE(wnd->m_tab->m_options, 6);
        // The page object already exists while its tab is hidden, but it has loaded nothing yet.
        // Switching the tab below is what starts the load.
        QCOMPARE(wnd->backupPage()->m_pageState, int(VTabPage::NotLoaded));
        wnd->m_tab->setCurrentIndex(1);
        BackupScheduleWnd *page = wnd->backupPage();
        QVERIFY(waitUntil([page] { return page->isInitialized(); }));
        const QStringList sent = s.sent();
        // Only the first five statements are compared, which leaves room for later ones such as a
        // further poll. Their order matters: the two of the section come first, then the three of
        // the page.
        QCOMPARE(sent.mid(0, 5),
                 (QStringList{directoriesSelect, archivingSelect, scheduleSelect, settingsSelect, pollSelect}));
        QVERIFY(s.ctrl()->isEmpty());
    }

    void goToBackupWaitsForTheDirectories()
    {
        // The queue object is not handed to the console. Creating it and adding the event before
        // the section opens is enough for the window to pick the request up.
        FGotoWindow queue;
        backupQueueSelect(queue, QStringLiteral("m_pgBackup"));
        // Must be set before the section opens, since the directories query is sent on opening.
        // The held-back answer creates the span in which the request can be seen waiting.
        s.sim->delayOn(QStringLiteral("from Directories"), 400, 1);
        BackupWnd *wnd = nullptr;
        QVERIFY(s.console->open());
        wnd = qobject_cast<BackupWnd *>(s.console->openSection(5));
        QVERIFY(wnd);
        // With the directories still on their way, the request stays in the queue and the first
        // tab stays in front. Without the delay these two checks would race against the load.
        QCOMPARE(queue.count(), 1);
        QCOMPARE(wnd->m_tab->currentIndex(), 0);
        QVERIFY(waitUntil([&queue] { return queue.isEmpty(); }));
        QCOMPARE(wnd->m_tab->currentIndex(), 1);
        QVERIFY(waitUntil([wnd] { return wnd->backupPage()->isInitialized(); }));
        QCOMPARE(wnd->backupPage()->m_edDirectory->text(), QStringLiteral("/srv/postbay/backup"));
    }

    void failedDirectoriesLoadLeavesThePagesUnloaded()
    {
        // The failure has to be in place before the section opens, because that is when the
        // directories are read. The single message box then marks the point at which the failure
        // has been handled, and the page states can be checked.
        s.sim->failOn(QStringLiteral("from Directories"), 201, 0, 1);
        QVERIFY(s.console->open());
        auto *wnd = qobject_cast<BackupWnd *>(s.console->openSection(5));
        QVERIFY(wnd);
        QVERIFY(waitUntil([this] { return s.boxes() == 1; }));
        QCOMPARE(wnd->m_tab->page(0)->isInitialized(), false);
        QCOMPARE(wnd->backupPage()->m_pageState, int(VTabPage::NotLoaded));
    }

    // ---- The clash check ----

    void clashCheck_data()
    {
        // The platform is 0 for Windows and 2 for Linux, the same numbers that the server's OsCode
        // takes in other tests.
        QTest::addColumn<int>("os");
        QTest::addColumn<QString>("store");
        QTest::addColumn<QString>("directory");
        QTest::addColumn<QString>("message"); // empty: passes
        const QString same = QStringLiteral("Backup directory cannot be same as the store directory!");
        const QString lists = QStringLiteral("Backup directory cannot be same as the store/lists directory!");
        const QString mail = QStringLiteral("Backup directory cannot be same as the store/mail directory!");
        const QString queue = QStringLiteral("Backup directory cannot be same as the store/queue directory!");
        // A path clashes only if it equals the store directory or its lists, mail or queue
        // subdirectory once slashes are evened out. For example, "/var/store/" loses its last
        // slash and equals "/var/store", and "/var//store/lists" becomes "/var/store/lists".
        QTest::newRow("trailing slash") << 2 << "/var/store" << "/var/store/" << same;
        QTest::newRow("store with slash, queue") << 2 << "/var/store/" << "/var/store/queue" << queue;
        QTest::newRow("doubled slash") << 2 << "/var/store" << "/var//store/lists" << lists;
        QTest::newRow("mail") << 2 << "/var/store" << "/var/store/mail" << mail;
        // This and the next two rows guard against a comparison by prefix. "mail2" merely starts
        // like "mail", a directory inside mail is not mail itself, and a parent of the store is
        // allowed as well.
        QTest::newRow("mail2") << 2 << "/var/store" << "/var/store/mail2" << QString();
        QTest::newRow("inside mail") << 2 << "/var/store" << "/var/store/mail/users" << QString();
        QTest::newRow("parent") << 2 << "/var/store" << "/var" << QString();
        // Letter case counts on Linux, so "/var/Store" is another directory. On Windows it
        // doesn't, and both kinds of slash are equal: "c:/store/LISTS" clashes with the lists
        // directory of "C:\Store".
        QTest::newRow("case on Linux") << 2 << "/var/store" << "/var/Store" << QString();
        QTest::newRow("Windows lists") << 0 << "C:\\Store" << "c:/store/LISTS" << lists;
        QTest::newRow("Windows backslash lists") << 0 << "C:\\Store" << "C:\\Store\\lists" << lists;
        QTest::newRow("Windows store") << 0 << "C:\\Store" << "C:\\Store" << same;
        QTest::newRow("Windows other") << 0 << "C:\\Store" << "C:\\Backup" << QString();
    }
    void clashCheck()
    {
        QFETCH(int, os);
        QFETCH(QString, store);
        QFETCH(QString, directory);
        QFETCH(QString, message);
        // Stored on the server before the section opens, so the check receives it through the
        // loaded directories table as it would in use.
        s.store(QStringLiteral("Directories"), QStringLiteral("StoreDir"), store);
        BackupWnd *wnd = s.openSection();
        QVERIFY(wnd);
        // This saved value chooses the comparison rules. It is written after the section has been
        // opened and right before the check, so the data row's own platform is in force.
        kont()->save(QStringLiteral("osversion"), os);
        // The preset text shows whether the check wrote to it: a passing check must leave it
        // alone, and a refusing one must replace it with the message. The message begins with the
        // third argument, here "Backup directory".
        QString text = QStringLiteral("untouched");
        const bool passed =
            BackupWnd::checkDirectories(wnd->directories(), directory, QStringLiteral("Backup directory"), text);
        QCOMPARE(passed, message.isEmpty());
        QCOMPARE(text, message.isEmpty() ? QStringLiteral("untouched") : message);
    }

    void clashCheckWithoutARowFailsSilently()
    {
        // The directories table then loads successfully but has no row, which differs from a
        // failed load. Waiting for isLoaded keeps the check from running while the answer is still
        // on its way.
        QVERIFY(s.sim->engine().clearTable(QStringLiteral("Directories")));
        QVERIFY(s.console->open());
        auto *wnd = qobject_cast<BackupWnd *>(s.console->openSection(5));
        QVERIFY(wnd);
        QVERIFY(waitUntil([wnd] { return wnd->directories()->isLoaded(); }));
        QString text = QStringLiteral("untouched");
        // With no row to compare with, the check refuses but gives no reason. A caller can't take
        // an unchanged text for success and has to go by the return value. A null table is treated
        // alike.
        QVERIFY(!BackupWnd::checkDirectories(wnd->directories(), QStringLiteral("/x"), QStringLiteral("B"), text));
        QCOMPARE(text, QStringLiteral("untouched"));
        QVERIFY(!BackupWnd::checkDirectories(nullptr, QStringLiteral("/x"), QStringLiteral("B"), text));
    }

    // ---- Fill and enabling ----

    void fillShowsTheSampleSettings()
    {
        BackupScheduleWnd *p = s.openBackup();
        QVERIFY(p);
        QVERIFY(p->m_chkEnabled->isChecked());
        QCOMPARE(p->m_edAddress->text(), QStringLiteral("ann@example.com"));
        QCOMPARE(p->m_edDirectory->text(), QStringLiteral("/srv/postbay/backup"));
        QCOMPARE(backupHeader(p->m_list), (QStringList{"Type", "Day", "Time", "Description"}));
        // Sorted by day, not by type or text: Wednesday, Friday and Sunday are days 3, 5 and 7.
        // Other tests rely on these positions when they select row 0, 1 or 2.
        QCOMPARE(backupRows(p->m_list), (QStringList{"Differential|Wednesday|01:00:00|Midweek differential",
                                                     "Differential|Friday|22:30:00|Friday evening",
                                                     "Full|Sunday|01:00:00|Weekly full backup"}));
        // The hints for network disks of Windows servers are hidden.
        for (QWidget *w : std::initializer_list<QWidget *>{p->m_line, p->m_lblPathInfo, p->m_lblPathInfoTab,
                                                           p->m_lblSpecify, p->m_lblPxSpecify,
                                                           p->m_btnAuthentication})
            QVERIFY2(w->isHidden(), qPrintable(w->objectName()));
        QVERIFY(!p->m_btnBrowse->isHidden());
        QVERIFY(!p->m_lblPxSpecify->pixmap().isNull());
        QCOMPARE(p->timer()->interval(), BackupScheduleWnd::idleInterval);
        QVERIFY(p->timer()->isActive());
        QVERIFY(s.ctrl()->isEmpty());
    }

    void switchingBackupsOffDisablesTheGroups()
    {
        BackupScheduleWnd *p = s.openBackup();
        QVERIFY(p);
        // A click toggles the sample's ticked box and runs the handlers as a user's click would.
        p->m_chkEnabled->click();
        for (QGroupBox *g : {p->m_gbDirectory, p->m_gbScheduling, p->m_gbNotification, p->m_gbStatus})
            QVERIFY2(!g->isEnabled(), qPrintable(g->objectName()));
        QVERIFY(!p->m_btnStart->isEnabled());
        // The box must stay usable while the groups are disabled, as otherwise backups could not
        // be switched on again from here.
        QVERIFY(p->m_chkEnabled->isEnabled());
        s.apply();
        // The edits of the disabled groups are not rewritten; switching off sends the one changed
        // column.
        QCOMPARE(s.changes(), QStringList{"update StoreBackup set Enabled='0'"});
        QCOMPARE(stored("StoreBackup", "Enabled"), QStringLiteral("0"));
        p->m_chkEnabled->click();
        for (QGroupBox *g : {p->m_gbDirectory, p->m_gbScheduling, p->m_gbNotification, p->m_gbStatus})
            QVERIFY2(g->isEnabled(), qPrintable(g->objectName()));
    }

    void windowsServerShowsTheCredentialWidgets()
    {
        // OsCode 0 turns the simulated server into a Windows one. It has to be set before the
        // console opens, and cleanup takes it back.
        QVERIFY(s.sim->setInfo(QStringLiteral("OsCode"), QStringLiteral("0")));
        s.store(QStringLiteral("Backup"), QStringLiteral("Enabled"), QStringLiteral("0"));
        s.store(QStringLiteral("Directories"), QStringLiteral("BackupDir"), QStringLiteral("D:/Backup/daily"));
        // The simulator keeps drive D: as the directory /D, so the existence check on
        // "D:/Backup/daily" finds this one.
        QVERIFY(s.makeDirectories({QStringLiteral("/D/Backup/daily")}));
        BackupScheduleWnd *p = s.openBackup();
        QVERIFY(p);
        for (QWidget *w : std::initializer_list<QWidget *>{p->m_line, p->m_lblPathInfo, p->m_lblPathInfoTab,
                                                           p->m_lblSpecify, p->m_lblPxSpecify,
                                                           p->m_btnAuthentication})
            QVERIFY2(!w->isHidden(), qPrintable(w->objectName()));
        QCOMPARE(p->m_edDirectory->text(), QStringLiteral("D:\\Backup\\daily"));
        // Shown with backslashes, stored as it was: the display is no edit.
        p->m_edAddress->setText(QStringLiteral("bob@example.com"));
        s.apply();
        // Had the change of slashes counted as an edit, an update of Directories would appear here
        // too.
        QCOMPARE(s.changes(), QStringList{"update StoreBackup set AdminNotify='bob@example.com'"});
        QCOMPARE(stored("Directories", "BackupDir"), QStringLiteral("D:/Backup/daily"));
        // The existence check runs although the directory was not edited, and it asks for the path
        // in its stored form with forward slashes.
        QVERIFY(s.sent().contains(QStringLiteral("select ListDir(\"D:/Backup/daily\")")));
    }

    // ---- Rows ----

    void rowTexts_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("date");
        QTest::addColumn<int>("time");
        QTest::addColumn<QString>("row");
        // Format 1 is full and 2 is differential, days run from 1 for Monday to 7 for Sunday, and
        // the time is seconds since midnight. So 2, 3 and 7200 show as differential, Wednesday and
        // 02:00:00.
        QTest::newRow("differential") << 2 << 3 << 7200 << "Differential|Wednesday|02:00:00|d3";
        QTest::newRow("midnight") << 1 << 1 << 0 << "Full|Monday|00:00:00|d1";
        QTest::newRow("last second") << 1 << 7 << 86399 << "Full|Sunday|23:59:59|d7";
        // Values outside the known range leave their cell empty and the rest of the row intact.
        // Here 3661 seconds are 1 hour, 1 minute and 1 second, shown even though type 3 has no
        // name.
        QTest::newRow("unknown type") << 3 << 2 << 3661 << "|Tuesday|01:01:01|d2";
        QTest::newRow("day 0") << 1 << 0 << 60 << "Full||00:01:00|d0";
        QTest::newRow("day 8") << 2 << 8 << 60 << "Differential||00:01:00|d8";
    }
    void rowTexts()
    {
        QFETCH(int, format);
        QFETCH(int, date);
        QFETCH(int, time);
        QFETCH(QString, row);
        storeSchedule({{format, date, time}});
        BackupScheduleWnd *p = s.openBackup();
        QVERIFY(p);
        QCOMPARE(backupRows(p->m_list), QStringList{row});
        // The row has an icon even when its type is unknown.
        QVERIFY(!p->m_list->topLevelItem(0)->icon(0).isNull());
    }

    void sortsByNumbers_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QStringList>("order"); // Date/Time of each row
        // Equal values fall back on the other columns: the four full rows come first, ordered by
        // day, and the two of day 3 by time, 50 before 200. The differential rows follow, day 2
        // before day 10.
        QTest::newRow("Type") << "Format" << QStringList{"1/100", "3/50", "3/200", "7/0", "2/10", "10/5"};
        // As text, "10" and "100" would come before "5". The expected order 0, 5, 10, 50, 100, 200
        // therefore passes only with a numeric comparison.
        QTest::newRow("Time") << "Time" << QStringList{"7/0", "10/5", "2/10", "3/50", "1/100", "3/200"};
        QTest::newRow("Day") << "Date" << QStringList{"1/100", "2/10", "3/50", "3/200", "7/0", "10/5"};
    }
    void sortsByNumbers()
    {
        QFETCH(QString, column);
        QFETCH(QStringList, order);
        // Full: Wednesday twice, Monday, Sunday; differential: Tuesday and
        // day 10 (text order would put "10" before "2").
        storeSchedule({{1, 3, 200}, {2, 2, 10}, {1, 1, 100}, {1, 3, 50}, {1, 7, 0}, {2, 10, 5}});
        BackupScheduleWnd *p = s.openBackup();
        QVERIFY(p);
        int section = -1;
        // Looks the column up by its database name, so the test doesn't depend on the order of the
        // columns. A section without a column description is skipped.
        for (int c = 0; c < p->m_list->columnCount(); ++c) {
            if (p->cols().colSection(c) && p->cols().colSection(c)->isNamed(column.toLatin1().constData()))
                section = c;
        }
        QVERIFY(section >= 0);
        p->m_list->sortItems(section, Qt::AscendingOrder);
        QStringList got;
        for (int i = 0; i < p->m_list->topLevelItemCount(); ++i) {
            // The raw database values are compared instead of the shown texts, because day 10 has
            // no name to show.
            const DBRow *row = static_cast<VBaseListItem *>(p->m_list->topLevelItem(i))->getRow();
            got << row->text("Date") + u'/' + row->text("Time");
        }
        QCOMPARE(got, order);
    }

    void untickingARowWritesEnabled()
    {
        BackupScheduleWnd *p = s.openBackup();
        QVERIFY(p);
        auto *item = dynamic_cast<VCheckListItem *>(p->m_list->topLevelItem(0));
        QVERIFY(item);
        QVERIFY(item->isOn());
        item->setOn(false);
        // The update is pending only, as nothing has been applied. The where clause names the row
        // by day and time, so these two serve as its key: day 3 at 3600 seconds is Wednesday
        // 01:00.
        QCOMPARE(s.ctrl()->statements(),
                 QStringList{"update StoreBackupSchedule set Enabled='0' where Date='3' and Time='3600'"});
        s.reset();
        QVERIFY(waitUntil([p] { return p->m_list->topLevelItemCount() == 3; }));
        // The item is fetched again from the list, since the reset refills it and the earlier
        // pointer may no longer be valid.
        QVERIFY(dynamic_cast<VCheckListItem *>(p->m_list->topLevelItem(0))->isOn());
        QVERIFY(s.ctrl()->isEmpty());
    }

    // ---- Server generations ----

    void olderServerShowsLess_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QStringList>("header");
        QTest::addColumn<bool>("boxes");
        QTest::addColumn<int>("layoutVersion");
        // These two neighbouring versions mark the border: from 6.1.1 on there are descriptions,
        // tick boxes and a rotation limit, and the list uses a newer column layout.
        QTest::newRow("6.1.0") << "6.1.0" << QStringList{"Type", "Day", "Time"} << false << 4;
        QTest::newRow("6.1.1") << "6.1.1" << QStringList{"Type", "Day", "Time", "Description"} << true << 5;
    }
    void olderServerShowsLess()
    {
        QFETCH(QString, version);
        QFETCH(QStringList, header);
        QFETCH(bool, boxes);
        QFETCH(int, layoutVersion);
        QVERIFY(s.sim->setInfo(version, 131072));
        BackupScheduleWnd *p = s.openBackup();
        QVERIFY(p);
        QCOMPARE(backupHeader(p->m_list), header);
        // The tick box shows in the item's type: the cast gives null for a plain item at 6.1.0.
        QCOMPARE(dynamic_cast<VCheckListItem *>(p->m_list->topLevelItem(0)) != nullptr, boxes);
        QCOMPARE(p->cols().version(), layoutVersion);
        // The dialogs hide what the server does not keep, and keep it.
        backupSelectRow(p->m_list, 0);
        answerSchedule([boxes](BackupScheduleDlg *d) {
            // The description field is filled at both versions and only its visibility differs, so
            // accepting the dialog doesn't wipe the text.
            QCOMPARE(d->m_edDescription->isHidden(), !boxes);
            QCOMPARE(d->m_lblDescription->isHidden(), !boxes);
            QCOMPARE(d->m_edDescription->text(), QStringLiteral("Midweek differential"));
            // The list starts with Monday at index 0, so index 3 is Thursday and is stored as day
            // 4.
            d->m_cboDay->setCurrentIndex(3);
        });
        p->m_btnEdit->click();
        s.dialog = [boxes](QDialog *d) {
            auto *dlg = dynamic_cast<BackupScheduleAdvancedDlg *>(d);
            QVERIFY(dlg);
            QCOMPARE(dlg->m_gbRotation->isHidden(), !boxes);
            // Typed at both versions, although the group is hidden at 6.1.0. There the 7 must
            // reach neither the statement nor the server, which keeps its 5.
            dlg->m_spnRotation->setText(QStringLiteral("7"));
            dlg->m_spnMaxFileSize->setText(QStringLiteral("0.5"));
            dlg->accept();
        };
        p->pushButton7->click();
        s.apply();
        // The where clause has to use the day loaded from the server, 3, and not the new one, or
        // the update would match no row. The size follows from 0.5 times 1073741824, which is
        // 536870912.
        QStringList expected{"update StoreBackupSchedule set Date='4' where Date='3' and Time='3600'"};
        expected << (boxes ? QStringLiteral("update StoreBackup set MaxFileSize='536870912', RotationLimit='7'")
                           : QStringLiteral("update StoreBackup set MaxFileSize='536870912'"));
        QCOMPARE(s.changes(), expected);
        QCOMPARE(stored("StoreBackup", "RotationLimit"), boxes ? QStringLiteral("7") : QStringLiteral("5"));
    }

    // ---- The schedule dialog ----

    void addedRowStartsAsFullOnMonday()
    {
        BackupScheduleWnd *p = s.openBackup();
        QVERIFY(p);
        answerSchedule([](BackupScheduleDlg *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Backup Schedule"));
            QCOMPARE(d->m_cboDay->currentText(), QStringLiteral("Monday"));
            QCOMPARE(d->m_cboDay->count(), 7);
            QCOMPARE(d->m_tedBackup->time(), QTime(0, 0));
            QCOMPARE(d->m_tedBackup->displayFormat(), QStringLiteral("HH:mm:ss"));
            QVERIFY(d->m_rbFull->isChecked());
            QVERIFY(d->m_edDescription->text().isEmpty());
        });
        p->m_btnAdd->click();
        // Proves that the handler ran. Without it, the checks inside would be skipped silently if
        // no dialog opened.
        QCOMPARE(s.dialogs, 1);
        // The new row appears first because Monday sorts before the sample's Wednesday.
        QCOMPARE(backupRows(p->m_list).first(), QStringLiteral("Full|Monday|00:00:00|"));
        s.apply();
        // The empty description is left out of the insert, while Enabled is set to 1 without
        // having been asked for in the dialog.
        QCOMPARE(s.changes(), QStringList{"insert StoreBackupSchedule set Format='1', Date='1', Time='0', Enabled='1'"});
        QCOMPARE(s.sim->rows(QStringLiteral("StoreBackupSchedule")).rows.size(), 4);
    }

    void dialogValues_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<bool>("differential");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("row");
        QTest::newRow("23:59") << QTime(23, 59) << false << "late" << "Full|Tuesday|23:59:00|late";
        QTest::newRow("differential") << QTime(2, 0) << true << "" << "Differential|Tuesday|02:00:00|";
    }
    void dialogValues()
    {
        QFETCH(QTime, time);
        QFETCH(bool, differential);
        QFETCH(QString, description);
        QFETCH(QString, row);
        BackupScheduleWnd *p = s.openBackup();
        QVERIFY(p);
        // The captures by reference are valid because the click below runs the dialog to its end
        // before it returns.
        answerSchedule([&](BackupScheduleDlg *d) {
            // Index 1 is Tuesday, stored as day 2. None of the sample rows is on that day, so the
            // new row can't clash.
            d->m_cboDay->setCurrentIndex(1);
            d->m_tedBackup->setTime(time);
            (differential ? d->m_rbDifferential : d->m_rbFull)->setChecked(true);
            d->m_edDescription->setText(description);
        });
        p->m_btnAdd->click();
        QVERIFY(backupRows(p->m_list).contains(row));
        s.apply();
        QCOMPARE(s.sim->rows(QStringLiteral("StoreBackupSchedule")).rows.size(), 4);
        // Works out the stored time independently of the console: 23:59 gives 86340 seconds and
        // 02:00 gives 7200.
        const QString seconds = QString::number(QTime(0, 0).secsTo(time));
        QString insert = QStringLiteral("insert StoreBackupSchedule set Format='%1', Date='2', Time='%2', ")
                             .arg(differential ? 2 : 1)
                             .arg(seconds);
        if (!description.isEmpty())
            insert += QStringLiteral("Description='%1', ").arg(description);
        QCOMPARE(s.changes(), QStringList{insert + QStringLiteral("Enabled='1'")});
    }

    void unknownTypeOpensWithoutARadioAndSavesFull()
    {
        storeSchedule({{3, 2, 3661}});
        BackupScheduleWnd *p = s.openBackup();
        QVERIFY(p);
        backupSelectRow(p->m_list, 0);
        // The handler changes nothing, so the type written afterwards comes from accepting the
        // dialog with neither button checked.
        answerSchedule([](BackupScheduleDlg *d) {
            QVERIFY(!d->m_rbFull->isChecked());
            QVERIFY(!d->m_rbDifferential->isChecked());
            QCOMPARE(d->m_tedBackup->time(), QTime(1, 1, 1));
        });
        p->m_btnEdit->click();
        s.apply();
        // Seconds survive the dialog; only the type changes.
        QCOMPARE(s.changes(), QStringList{"update StoreBackupSchedule set Format='1' where Date='2' and Time='3661'"});
    }

    void descriptionTakesAtMost127Characters()
    {
        BackupScheduleWnd *p = s.openBackup();
        QVERIFY(p);
        answerSchedule([](BackupScheduleDlg *d) {
            // Typed by key events, as a user would do it. The last of the 128 characters has to be
            // dropped.
            QTest::keyClicks(d->m_edDescription, QString(128, u'x'));
            QCOMPARE(d->m_edDescription->text().size(), 127);
        });
        p->m_btnAdd->click();
        QCOMPARE(s.dialogs, 1);
    }

    void clashingDayAndTimeKeepTheDialogOpen()
    {
        BackupScheduleWnd *p = s.openBackup();
        QVERIFY(p);
        backupSelectRow(p->m_list, 0); // Wednesday 01:00
        bool refusedFirst = false;
        // This handler calls accept twice, so it can't use answerSchedule, which accepts once at
        // the end. The first call is refused, and the dialog must stay usable for the correction.
        s.dialog = [this, &refusedFirst](QDialog *d) {
            auto *dlg = dynamic_cast<BackupScheduleDlg *>(d);
            QVERIFY(dlg);
            dlg->m_cboDay->setCurrentIndex(6); // Sunday 01:00 exists
            dlg->accept();
            // Noted here and checked after the click, so the test also fails if the handler never
            // ran.
            refusedFirst = dlg->result() != QDialog::Accepted;
            QCOMPARE(s.boxTexts().last(), QStringLiteral("Backup schedule with this day and time is already defined."));
            // A refusal must leave the row as it was, on day 3, while the widgets keep what was
            // entered. Otherwise the list would show a change that was never accepted.
            QCOMPARE(dlg->row()->text("Date"), QStringLiteral("3"));
            QCOMPARE(dlg->m_cboDay->currentIndex(), 6); // the entry stays
            // Only the time is corrected. Sunday 02:00 is free, so day 7 at 7200 seconds passes
            // the check.
            dlg->m_tedBackup->setTime(QTime(2, 0));
            dlg->accept();
        };
        p->m_btnEdit->click();
        QVERIFY(refusedFirst);
        s.apply();
        QCOMPARE(s.changes(),
                 QStringList{"update StoreBackupSchedule set Date='7', Time='7200' where Date='3' and Time='3600'"});
    }

    void removedRowIsDeleted()
    {
        BackupScheduleWnd *p = s.openBackup();
        QVERIFY(p);
        backupSelectRow(p->m_list, 1);
        p->m_btnRemove->click();
        QCOMPARE(p->m_list->topLevelItemCount(), 2);
        s.apply();
        // Row 1 is Friday at 22:30, which is day 5 and 22 times 3600 plus 1800, or 81000 seconds.
        QCOMPARE(s.changes(), QStringList{"delete from StoreBackupSchedule where Date='5' and Time='81000'"});
        QCOMPARE(s.sim->rows(QStringLiteral("StoreBackupSchedule")).rows.size(), 2);
    }

    // ---- The size and rotation dialog ----

    void advancedDialog_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("typed"); // typed in turn before OK
        QTest::addColumn<QString>("written");   // empty: not written
        // The dialog shows the size in units of 1073741824 bytes with one decimal, and the column
        // holds bytes. As the shown figure is rounded, most byte counts can't be regained from it,
        // so an unchanged figure must not be written back.
        QTest::newRow("1 GB unchanged") << "1073741824" << "1.0" << QStringList() << QString();
        QTest::newRow("largest unchanged") << "2147483647" << "2.0" << QStringList{"1.0", "2.0"} << QString();
        // 2.0 would be 2147483648, one more than a signed 32-bit number can hold, so the largest
        // such number is written instead. The row above shows it displayed as 2.0 in turn.
        QTest::newRow("2.0 typed") << "1073741824" << "1.0" << QStringList{"2.0"} << "2147483647";
        // 268435456 bytes are exactly 0.25 and show as 0.2, while one byte more shows as 0.3. Only
        // the exact half goes down.
        QTest::newRow("half rounds down") << "268435456" << "0.2" << QStringList() << QString();
        QTest::newRow("above half rounds up") << "268435457" << "0.3" << QStringList() << QString();
        QTest::newRow("odd value kept") << "500000000" << "0.5" << QStringList() << QString();
        // Returning to the first figure counts as no change. Converting 0.5 afresh would give
        // 536870912 and overwrite the stored 500000000.
        QTest::newRow("odd value, there and back") << "500000000" << "0.5" << QStringList{"0.6", "0.5"}
                                                   << QString();
        // Fractions of a byte are cut off, not rounded: 0.1 gives 107374182.4, and 1.9 in the next
        // row gives 2040109465.6, written as 2040109465.
        QTest::newRow("tenth") << "1073741824" << "1.0" << QStringList{"0.1"} << "107374182";
        QTest::newRow("1.9 GB") << "1073741824" << "1.0" << QStringList{"1.9"} << "2040109465";
    }
    void advancedDialog()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(QStringList, typed);
        QFETCH(QString, written);
        s.store(QStringLiteral("StoreBackup"), QStringLiteral("MaxFileSize"), stored);
        BackupScheduleWnd *p = s.openBackup();
        QVERIFY(p);
        s.dialog = [&](QDialog *d) {
            auto *dlg = dynamic_cast<BackupScheduleAdvancedDlg *>(d);
            QVERIFY(dlg);
            QCOMPARE(dlg->windowTitle(), QStringLiteral("Backup advanced options"));
            QCOMPARE(dlg->m_spnMaxFileSize->text(), shown);
            QCOMPARE(dlg->m_spnRotation->text(), QStringLiteral("5"));
            // The texts are entered one after another in the open dialog, so the last one counts
            // on accepting, whatever came between.
            for (const QString &t : typed)
                dlg->m_spnMaxFileSize->setText(t);
            dlg->accept();
            QCOMPARE(dlg->result(), int(QDialog::Accepted));
        };
        p->pushButton7->click();
        s.apply();
        QCOMPARE(s.changes(), written.isEmpty() ? QStringList()
                                                : QStringList{"update StoreBackup set MaxFileSize='" + written + "'"});
        // The local variable fetched above hides the method of the same name, hence the call
        // through this.
        QCOMPARE(this->stored("StoreBackup", "MaxFileSize"), written.isEmpty() ? stored : written);
    }

    void advancedDialogRefuses_data()
    {
        QTest::addColumn<QString>("storedSize");
        QTest::addColumn<QString>("storedRotation");
        QTest::addColumn<QString>("size");     // typed, or empty
        QTest::addColumn<QString>("rotation"); // typed, or empty
        QTest::addColumn<QString>("focused");
        // A size with two decimals, above 2.0 or of 0.0 is refused, not rounded or clamped.
        QTest::newRow("1.25") << "1073741824" << "5" << "1.25" << "" << "m_spnMaxFileSize";
        QTest::newRow("2.1") << "1073741824" << "5" << "2.1" << "" << "m_spnMaxFileSize";
        QTest::newRow("0.0") << "1073741824" << "5" << "0.0" << "" << "m_spnMaxFileSize";
        // In this row and the next nothing is typed. A value out of range that came from the
        // server is refused in the same way when OK is pressed.
        QTest::newRow("stored 0") << "0" << "5" << "" << "" << "m_spnMaxFileSize";
        QTest::newRow("rotation 100") << "1073741824" << "100" << "" << "" << "m_spnRotation";
        QTest::newRow("rotation 0") << "1073741824" << "5" << "" << "0" << "m_spnRotation";
    }
    void advancedDialogRefuses()
    {
        QFETCH(QString, storedSize);
        QFETCH(QString, storedRotation);
        QFETCH(QString, size);
        QFETCH(QString, rotation);
        QFETCH(QString, focused);
        s.store(QStringLiteral("StoreBackup"), QStringLiteral("MaxFileSize"), storedSize);
        s.store(QStringLiteral("StoreBackup"), QStringLiteral("RotationLimit"), storedRotation);
        BackupScheduleWnd *p = s.openBackup();
        QVERIFY(p);
        s.dialog = [&](QDialog *d) {
            auto *dlg = dynamic_cast<BackupScheduleAdvancedDlg *>(d);
            QVERIFY(dlg);
            if (storedRotation == QLatin1String("100"))
                QCOMPARE(dlg->m_spnRotation->text(), QStringLiteral("100"));
            if (!size.isEmpty())
                dlg->m_spnMaxFileSize->setText(size);
            if (!rotation.isEmpty())
                dlg->m_spnRotation->setText(rotation);
            // The focus in the other field before OK.
            (focused == QLatin1String("m_spnRotation") ? dlg->m_spnMaxFileSize : dlg->m_spnRotation)->setFocus();
            // Refused, so the dialog is still open for the checks below, and the row must hold its
            // stored values in both columns.
            dlg->accept();
            QVERIFY(dlg->result() != QDialog::Accepted);
            QCOMPARE(s.boxTexts().last(), QStringLiteral("Set correct value, please."));
            QCOMPARE(dlg->row()->text("MaxFileSize"), storedSize);
            QCOMPARE(dlg->row()->text("RotationLimit"), storedRotation);
            // The focus in the refused field (or its editor), wherever it was.
            QWidget *field = dlg->findChild<QWidget *>(focused);
            QVERIFY(field);
            // Asks the dialog, not the application, for its focus widget, which also gives an
            // answer when the window isn't active. The focus may sit in an editor inside the spin
            // box, so a child of the field counts too.
            QWidget *now = dlg->focusWidget();
            QVERIFY2(now && (now == field || field->isAncestorOf(now)),
                     qPrintable(now ? now->objectName() : QStringLiteral("none")));
        };
        p->pushButton7->click();
        QVERIFY(s.ctrl()->isEmpty());
    }

    // ---- Apply and reset ----

    void applySendsTheThreeTablesInIdOrder()
    {
        BackupScheduleWnd *p = s.openBackup();
        QVERIFY(p);
        // The edits are made in the order settings, schedule, directory, the reverse of the one
        // expected when they are sent. The order of the statements thus can't come from the order
        // of editing.
        p->m_edAddress->setText(QStringLiteral("bob@example.com"));
        backupSelectRow(p->m_list, 2);
        p->m_btnRemove->click();
        p->m_edDirectory->setText(QStringLiteral("/srv/postbay/backup2"));
        // Must exist before the apply. Otherwise the console would ask about a missing directory,
        // and the count of zero boxes would fail.
        QVERIFY(s.makeDirectories({QStringLiteral("/srv/postbay/backup2")}));
        s.apply();
        QCOMPARE(s.boxes(), 0);
        QCOMPARE(s.changes(), (QStringList{"update Directories set BackupDir='/srv/postbay/backup2'",
                                           "delete from StoreBackupSchedule where Date='7' and Time='3600'",
                                           "update StoreBackup set AdminNotify='bob@example.com'"}));
        QVERIFY(s.sent().contains(QStringLiteral("select ListDir(\"/srv/postbay/backup2\")")));
        QCOMPARE(stored("Directories", "BackupDir"), QStringLiteral("/srv/postbay/backup2"));
        QCOMPARE(stored("StoreBackup", "AdminNotify"), QStringLiteral("bob@example.com"));
        QVERIFY(s.ctrl()->isEmpty());
        // Read back in a new console.
        s.console->close();
        // The assignment builds the new console before it destroys the old one, so the close above
        // is what ends the first session in time. The page pointer from the old console must not
        // be used afterwards and is replaced next.
        s.console = std::make_unique<ConsoleOnFixture>(*s.sim);
        p = s.openBackup();
        QVERIFY(p);
        QCOMPARE(p->m_edDirectory->text(), QStringLiteral("/srv/postbay/backup2"));
        QCOMPARE(p->m_edAddress->text(), QStringLiteral("bob@example.com"));
        QCOMPARE(p->m_list->topLevelItemCount(), 2);
    }

    void resetRestoresListAndFields()
    {
        BackupScheduleWnd *p = s.openBackup();
        QVERIFY(p);
        p->m_edAddress->setText(QStringLiteral("bob@example.com"));
        p->m_edDirectory->setText(QStringLiteral("/elsewhere"));
        backupSelectRow(p->m_list, 0);
        p->m_btnRemove->click();
        p->m_chkEnabled->click();
        // Makes sure that there is something to take back; without pending edits the checks after
        // the reset would prove nothing.
        QVERIFY(!s.ctrl()->isEmpty());
        s.reset();
        QVERIFY(waitUntil([p] { return p->m_list->topLevelItemCount() == 3; }));
        QCOMPARE(p->m_edAddress->text(), QStringLiteral("ann@example.com"));
        QCOMPARE(p->m_edDirectory->text(), QStringLiteral("/srv/postbay/backup"));
        QVERIFY(p->m_chkEnabled->isChecked());
        QVERIFY(p->m_gbScheduling->isEnabled());
        QVERIFY(s.ctrl()->isEmpty());
        // An apply after the reset must send no change, so the reset dropped the edits themselves
        // and not just their display.
        s.apply();
        QCOMPARE(s.changes(), QStringList());
    }

    // ---- Refusals before the apply ----

    void refusedDirectories_data()
    {
        QTest::addColumn<QString>("directory");
        QTest::addColumn<QString>("warning");
        // The sample's store is /srv/postbay/store. Some rows carry extra slashes, so they are
        // refused only if paths are evened out before they are compared.
        QTest::newRow("store") << "/srv/postbay/store/"
                               << "Backup directory cannot be same as the store directory!";
        QTest::newRow("lists") << "/srv/postbay/store/lists"
                               << "Backup directory cannot be same as the store/lists directory!";
        QTest::newRow("mail") << "/srv/postbay/store//mail"
                              << "Backup directory cannot be same as the store/mail directory!";
        QTest::newRow("queue") << "/srv/postbay/store/queue/"
                               << "Backup directory cannot be same as the store/queue directory!";
        QTest::newRow("archive") << "/srv/postbay/archive/"
                                 << "Backup directory cannot be same as the archive directory!";
    }
    void refusedDirectories()
    {
        QFETCH(QString, directory);
        QFETCH(QString, warning);
        BackupWnd *wnd = nullptr;
        BackupScheduleWnd *p = s.openBackup(&wnd);
        QVERIFY(p);
        p->m_edDirectory->setText(directory);
        // Applies with the other tab in front, so that the last check can show the refusal
        // bringing the Backup tab back.
        wnd->m_tab->setCurrentIndex(0);
        // Recorded before the apply, because a refusal must leave the pending statements exactly
        // as they were for another attempt.
        const QStringList pending = s.ctrl()->statements();
        s.apply();
        QCOMPARE(s.boxTexts(), QStringList{warning});
        QCOMPARE(s.changes(), QStringList());
        QCOMPARE(s.ctrl()->statements(), pending);
        QCOMPARE(wnd->m_tab->currentIndex(), 1);
    }

    void unchangedDirectoryEqualToTheArchiveIsAccepted()
    {
        // This clash is already on the server. It is tolerated as long as the directory itself
        // isn't edited, as otherwise no other setting could be applied.
        s.store(QStringLiteral("Directories"), QStringLiteral("BackupDir"), QStringLiteral("/srv/postbay/archive"));
        BackupScheduleWnd *p = s.openBackup();
        QVERIFY(p);
        p->m_edAddress->setText(QStringLiteral("bob@example.com"));
        s.apply();
        QCOMPARE(s.boxes(), 0);
        QCOMPARE(s.changes(), QStringList{"update StoreBackup set AdminNotify='bob@example.com'"});
    }

    // The directory shown after an apply is the one the server holds: the
    // one filled before, typed back, is checked like any other.
    void backupDirectoryTypedBackAfterApply()
    {
        s.store(QStringLiteral("Directories"), QStringLiteral("BackupDir"), QStringLiteral("/srv/postbay/archive"));
        BackupScheduleWnd *p = s.openBackup();
        QVERIFY(p);
        QVERIFY(s.makeDirectories({QStringLiteral("/srv/postbay/b2")}));
        p->m_edDirectory->setText(QStringLiteral("/srv/postbay/b2"));
        // From here on the server holds b2, so b2 is the directory that counts as unchanged. The
        // archive path has lost that standing and must be refused when it is typed again.
        s.apply();
        QCOMPARE(s.boxes(), 0);
        QCOMPARE(stored("Directories", "BackupDir"), QStringLiteral("/srv/postbay/b2"));
        p->m_edDirectory->setText(QStringLiteral("/srv/postbay/archive"));
        s.apply();
        QCOMPARE(s.boxTexts(), QStringList{"Backup directory cannot be same as the archive directory!"});
        QCOMPARE(stored("Directories", "BackupDir"), QStringLiteral("/srv/postbay/b2"));
    }

    void enabledBackupNeedsADirectory()
    {
        BackupScheduleWnd *p = s.openBackup();
        QVERIFY(p);
        p->m_edDirectory->clear();
        s.apply();
        QCOMPARE(s.boxTexts(),
                 QStringList{"Though the backup has been enabled, no backup directory has been defined."});
        QCOMPARE(s.changes(), QStringList());
        // The focus is accepted in three forms, because the application reports no focus widget
        // while its window isn't active. The window still remembers which child would get the
        // focus.
        QCOMPARE(QApplication::focusWidget() == p->m_edDirectory || p->m_edDirectory->hasFocus()
                     || p->window()->focusWidget() == p->m_edDirectory,
                 true);
        // Switched off, the empty directory applies without a word.
        p->m_chkEnabled->click();
        s.apply();
        // The count includes the box of the first apply, so 1 means that the second apply showed
        // none.
        QCOMPARE(s.boxes(), 1);
        QCOMPARE(s.changes(), (QStringList{"update Directories set BackupDir=''", "update StoreBackup set Enabled='0'"}));
    }

    void missingDirectoryAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("applied");
        // Yes means that the user wants to correct the path, so nothing is sent. No applies the
        // missing directory as typed.
        QTest::newRow("Yes corrects") << int(QMessageBox::Yes) << false;
        QTest::newRow("No applies") << int(QMessageBox::No) << true;
    }
    void missingDirectoryAsks()
    {
        QFETCH(int, answer);
        QFETCH(bool, applied);
        BackupScheduleWnd *p = s.openBackup();
        QVERIFY(p);
        p->m_edDirectory->setText(QStringLiteral("/srv/postbay/nowhere"));
        s.boxAnswers = {QMessageBox::StandardButton(answer)};
        s.apply();
        QCOMPARE(s.boxTexts(), QStringList{"<nobr>The selected directory doesn't exist. The backup won't be "
                                           "functional.</nobr><nobr><br>Do you want to correct the problem?</nobr>"});
        QVERIFY(s.sent().contains(QStringLiteral("select ListDir(\"/srv/postbay/nowhere\")")));
        QCOMPARE(s.changes(), applied ? QStringList{"update Directories set BackupDir='/srv/postbay/nowhere'"}
                                      : QStringList());
    }

    // ---- Failures ----

    void failedApplyKeepsTheEdits()
    {
        BackupScheduleWnd *p = s.openBackup();
        QVERIFY(p);
        p->m_edAddress->setText(QStringLiteral("bob@example.com"));
        // Fails one matching statement only, so the second apply below can succeed with the same
        // edits.
        s.sim->failOn(QStringLiteral("^update StoreBackup "), 205, 0, 1);
        s.apply();
        QCOMPARE(s.boxes(), 1);
        QCOMPARE(stored("StoreBackup", "AdminNotify"), QStringLiteral("ann@example.com"));
        QCOMPARE(p->m_edAddress->text(), QStringLiteral("bob@example.com"));
        // The edit has to remain pending after the failure. The next apply sends it without
        // anything being typed again.
        QVERIFY(!s.ctrl()->isEmpty());
        s.apply();
        QCOMPARE(stored("StoreBackup", "AdminNotify"), QStringLiteral("bob@example.com"));
        QVERIFY(s.ctrl()->isEmpty());
    }

    void droppedApplyLeavesNothingPending()
    {
        BackupScheduleWnd *p = s.openBackup();
        QVERIFY(p);
        QVERIFY(s.makeDirectories({QStringLiteral("/srv/postbay/b2")}));
        p->m_edDirectory->setText(QStringLiteral("/srv/postbay/b2"));
        backupSelectRow(p->m_list, 1);
        p->m_btnRemove->click();
        p->m_edAddress->setText(QStringLiteral("bob@example.com"));
        const QString settingsUpdate = QStringLiteral("update StoreBackup set AdminNotify='bob@example.com'");
        s.sim->clearStatements();
        // The server carries this statement out and then drops the connection, so the console
        // can't know that it succeeded. The text is escaped because it serves as a pattern.
        s.sim->dropAfterExecuting(QRegularExpression::escape(settingsUpdate), 1);
        s.apply();
        DBConn *conn = s.console->connection();
        QVERIFY(conn->reconnectHost());
        QVERIFY(waitUntil([conn] { return conn->isConnected(); }));
        // Settles the interrupted apply after the connection is back; it must leave no undo
        // commands behind.
        s.ctrl()->synApply(true);
        QVERIFY(s.ctrl()->undoCommands().isEmpty());
        s.apply();
        QVERIFY(s.ctrl()->isEmpty());
        // The settings update appears twice, as its answer was lost and it was sent again, which
        // does no harm because it sets a fixed value. The two statements before it had been
        // answered and must not be repeated: each appears once.
        QCOMPARE(s.changes(), (QStringList{"update Directories set BackupDir='/srv/postbay/b2'",
                                           "delete from StoreBackupSchedule where Date='5' and Time='81000'",
                                           settingsUpdate, settingsUpdate}));
        QCOMPARE(stored("StoreBackup", "AdminNotify"), QStringLiteral("bob@example.com"));
        QCOMPARE(stored("Directories", "BackupDir"), QStringLiteral("/srv/postbay/b2"));
    }

    void readOnlyLoginRegistersNothing()
    {
        BackupScheduleWnd *p = s.openBackup(nullptr, true);
        QVERIFY(p);
        p->m_edAddress->setText(QStringLiteral("bob@example.com"));
        // The edit is turned away when it is made, not at the apply, so nothing may be pending.
        QVERIFY(s.ctrl()->isEmpty());
        QCOMPARE(s.boxTexts().last(), QStringLiteral("You have no rights to modify this data!"));
    }

    // A password typed for the network share (kept in plain form until
    // Apply) goes to the existence check, and the debug files show it masked.
    void existenceCheckMasksThePassword()
    {
        QVERIFY(s.sim->setInfo(QStringLiteral("OsCode"), QStringLiteral("0")));
        s.store(QStringLiteral("Backup"), QStringLiteral("Enabled"), QStringLiteral("0"));
        QVERIFY(s.makeDirectories({QStringLiteral("/C/Backup")}));
        // Created before the console opens, so the debug output of the whole session is covered.
        BackupDebugFiles files(QStringLiteral("backup-debug"));
        BackupScheduleWnd *p = s.openBackup();
        QVERIFY(p);
        DBRow *settings = p->settingsTable()->rows().front().get();
        settings->set("RemoteUser", QStringLiteral("corp\\backup"));
        // The prefix NUL: marks a password in plain form and is not part of it. The quote in the
        // value makes the escaping visible in the call.
        settings->set("Password", QStringLiteral("NUL:Share-Secret\"x"));
        QString user;
        QString password;
        p->getUserPasswordForDirDlg(user, password);
        QCOMPARE(user, QStringLiteral("corp\\backup"));
        QCOMPARE(password, QStringLiteral("Share-Secret\"x"));
        p->m_edDirectory->setText(QStringLiteral("C:\\Backup"));
        s.apply();
        QCOMPARE(s.boxes(), 0);
        // The backslashes of the path become slashes, while the one in the user name is doubled
        // and the quote in the password gets a backslash before it.
        const QString call = QStringLiteral("select ListDir(\"C:/Backup\", \"corp\\\\backup\", \"Share-Secret\\\"x\")");
        QVERIFY2(s.sent().contains(call), qPrintable(s.sent().join(u'\n')));
        // Searches for the part before the quote, which reads the same with and without escaping.
        const QStringList faults = files.faults(QStringLiteral("ListDir"), QStringLiteral("Share-Secret"));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    void otherPasswordFormsAreNotPassedOn()
    {
        BackupScheduleWnd *p = s.openBackup();
        QVERIFY(p);
        DBRow *settings = p->settingsTable()->rows().front().get();
        settings->set("Password", QStringLiteral("SHA:00ff"));
        // Both start out filled, so the null checks prove that the call clears them instead of
        // leaving them alone.
        QString user = QStringLiteral("x");
        QString password = QStringLiteral("x");
        p->getUserPasswordForDirDlg(user, password);
        // A password that isn't in plain form can't be given to the check, and then the user name
        // is withheld as well.
        QVERIFY(user.isNull());
        QVERIFY(password.isNull());
    }

    // ---- The existence check's call ----

    void listDirCall_data()
    {
        QTest::addColumn<int>("os");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("call");
        // The arguments depend on each other: on Linux only the path is passed, on Windows a
        // password without a user is dropped, and a user without a password is passed alone.
        // Quotes in the path are escaped on both platforms.
        QTest::newRow("Linux ignores credentials") << 2 << "corp\\backup" << "pw" << "ListDir(\"/a \\\"b\\\"\")";
        QTest::newRow("Windows, no user") << 0 << "" << "pw" << "ListDir(\"/a \\\"b\\\"\")";
        QTest::newRow("Windows, user") << 0 << "corp\\backup" << "" << "ListDir(\"/a \\\"b\\\"\", \"corp\\\\backup\")";
        QTest::newRow("Windows, both") << 0 << "u" << "p\"w" << "ListDir(\"/a \\\"b\\\"\", \"u\", \"p\\\"w\")";
    }
    void listDirCall()
    {
        QFETCH(int, os);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, call);
        // The function takes the platform from this saved value, not from an argument, so no
        // section has to be opened for this test.
        kont()->save(QStringLiteral("osversion"), os);
        QCOMPARE(BackupScheduleDirDlg::functionListDir(QStringLiteral("/a \"b\""), user, password), call);
    }
};

VARDO_TEST_MAIN(TestBackup)

} // namespace tst_backup

#include "tst_backup.moc"
