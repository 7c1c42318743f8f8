/*
 * Exercises the directory browser dialog of the backup console against a simulated server. A
 * typical test seeds the Directories table, has `browse()` open a page and click its Browse
 * button, and inspects the dialog from a callback that runs while the click is still in progress.
 * What the dialog left behind is checked after the click: the page's field, the statements sent,
 * the pending changes and the stored row. The tests share one console fixture, so its per-test
 * setup and cleanup must bracket them, and the table values and directories have to be in place
 * before the page is opened.
 */
#include "TestMain.h"

#include "BackupConsole.h"
#include "DBCtrl.h"
#include "DBRow.h"
#include "BackupScheduleUserDlg.h"
#include "UtDebugFile.h"
#include "UtDebugHTMLFile.h"
#include "UtDebugObject.h"
#include "VListView.h"
#include "VPwdLineEdit.h"

#include <QFile>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidgetItem>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_backupbrowser {

namespace {

// Reads the entries in display order, including the "[..]" entry for the parent. During a long
// fill it returns only the rows added so far.
QStringList listed(const BackupScheduleDirDlg *d)
{
    QStringList names;
    for (int i = 0; i < d->m_lvDir->topLevelItemCount(); ++i)
        names << d->m_lvDir->topLevelItem(i)->text(0);
    return names;
}

// An empty string means that nothing is selected. That differs from the current item: a list can
// have "[..]" as its current item while its selection is empty.
QString selected(const BackupScheduleDirDlg *d)
{
    const QList<QTreeWidgetItem *> items = d->m_lvDir->selectedItems();
    return items.isEmpty() ? QString() : items.front()->text(0);
}

// Makes the entry both current and selected, because `open()` reads the current item while the
// checks read the selection. The name has to match a whole entry, and a missing one fails the test
// here.
void select(BackupScheduleDirDlg *d, const QString &name)
{
    const QList<QTreeWidgetItem *> found = d->m_lvDir->findItems(name, Qt::MatchExactly);
    QVERIFY(!found.isEmpty());
    d->m_lvDir->setCurrentItem(found.front());
    found.front()->setSelected(true);
}

// Opens the selected entry as the double click and Return do.
void open(BackupScheduleDirDlg *d, const QString &name)
{
    select(d, name);
    // The signal carries the current item, so `select()` has to run first. It is emitted directly,
    // with no mouse or key event involved.
    emit d->m_lvDir->itemActivated(d->m_lvDir->currentItem(), 0);
}

// An enabled OK button is the sign that the first listing has arrived. It does not promise that a
// long list is complete, and it never comes when no directory can be shown; those tests wait for
// something else.
bool loaded(BackupScheduleDirDlg *d)
{
    return waitUntil([d] { return d->m_btnOK->isEnabled(); });
}

// Returns the text only if the label is shown within the dialog, so old text in a hidden label
// counts as no warning. Visibility is asked relative to the dialog and does not depend on the
// dialog itself being on screen.
QString warning(const BackupScheduleDirDlg *d)
{
    return d->m_lblWarning->isVisibleTo(const_cast<BackupScheduleDirDlg *>(d)) ? d->m_lblWarning->text() : QString();
}

// Counts statements that contain a ListDir call, whatever its arguments are. Tests use it to show
// that a step was answered from the cache or that listings were requested at all.
int listDirCalls(const QStringList &sent)
{
    int n = 0;
    for (const QString &s : sent)
        n += s.contains(QLatin1String("ListDir(")) ? 1 : 0;
    return n;
}

} // namespace

// The fixture `s` lives as long as the test object, with the server started once and the console
// state renewed by `init()` and `cleanup()`. Checks inside a dialog callback return from that
// callback only, so the code after the click still runs when one of them fails. Results needed
// later are therefore carried out in local variables or in the page pointer.
class TestBackupBrowser : public QObject
{
    Q_OBJECT

    BackupConsole s;

    // Browses from the Backup tab (or the Archiving tab) with `run` on the
    // loaded dialog; true when the dialog came.
    bool browse(QWidget **page, bool archive, const std::function<void(BackupScheduleDirDlg *)> &run)
    {
        bool came = false;
        // The hook captures locals of this call by reference, so it is meant for this one click. A
        // test that opens another dialog afterwards installs its own hook first. Dialogs of
        // another type are left alone and do not count as having come.
        s.dialog = [&](QDialog *d) {
            auto *dlg = dynamic_cast<BackupScheduleDirDlg *>(d);
            if (!dlg)
                return;
            came = true;
            run(dlg);
        };
        if (archive) {
            BackupWnd *section = s.openSection();
            if (!section)
                return false;
            ArchivingWnd *p = section->archivingPage();
            *page = p;
            // The hook has run by the time `click()` returns, which is why `came` can be read
            // right after it.
            p->m_btnBrowse->click();
        } else {
            BackupScheduleWnd *p = s.openBackup();
            if (!p)
                return false;
            *page = p;
            // Drops the statements that opening the page has sent, so that `s.sent()` afterwards
            // holds those of the browse. The exact ListDir counts depend on this; the archive
            // branch does not do it.
            s.sim->clearStatements();
            p->m_btnBrowse->click();
        }
        return came;
    }
    // Seeds a column of the simulated database. The tests call it before the page is opened, so
    // that the page and its browser start from the value.
    void store(const char *table, const char *column, const QString &value)
    {
        s.store(QLatin1String(table), QLatin1String(column), value);
    }
    // Reads the column back after `s.apply()`, to show that the change reached the table and not
    // just the field on the page.
    QString stored(const char *table, const char *column) const
    {
        return s.stored(QLatin1String(table), QLatin1String(column));
    }

private slots:
    void initTestCase() { QVERIFY(s.start()); }
    void cleanupTestCase() { s.sim.reset(); }
    void init() { s.init(); }
    void cleanup()
    {
        s.cleanup();
        // The Windows tests change OsCode on the shared server. Without this reset the following
        // tests would also see a Windows server.
        s.sim->resetInfo();
    }

    // ---- Start directory ----

    void emptyBackupDirProposesTheStoreParent()
    {
        // With no stored value the proposal is the directory that holds the store, /srv/postbay.
        // The browser opens one level higher and selects it there: the current directory is /srv,
        // the selection is postbay and the field shows the joined path.
        store("Directories", "BackupDir", QString());
        QWidget *page = nullptr;
        QVERIFY(browse(&page, false, [](BackupScheduleDirDlg *d) {
            QVERIFY(loaded(d));
            QCOMPARE(d->windowTitle(), QStringLiteral("Select Backup Directory"));
            QCOMPARE(d->currentDir(), QStringLiteral("/srv"));
            QCOMPARE(listed(d), (QStringList{"[..]", "postbay"}));
            QCOMPARE(selected(d), QStringLiteral("postbay"));
            QCOMPARE(d->m_edDir->text(), QStringLiteral("/srv/postbay"));
            // The drive box is for Windows servers only; with the default OsCode it stays hidden.
            QVERIFY(d->m_cboDisk->isHidden());
            QCOMPARE(warning(d), QString());
        }));
    }

    void emptyArchiveDirListsTheStore_data()
    {
        QTest::addColumn<bool>("archiveThere");
        QTest::newRow("archive there") << true;
        QTest::newRow("no archive") << false;
    }
    void emptyArchiveDirListsTheStore()
    {
        QFETCH(bool, archiveThere);
        // Each row has its own tree, so the archive directory made for the first row cannot turn
        // up in the listing of the second.
        const QString storeDir = archiveThere ? QStringLiteral("/srv/a1/store") : QStringLiteral("/srv/a2/store");
        QVERIFY(s.makeDirectories({storeDir + QStringLiteral("/mail")}));
        if (archiveThere)
            QVERIFY(s.makeDirectories({storeDir + QStringLiteral("/archive")}));
        store("Directories", "StoreDir", storeDir);
        store("Directories", "ArchiveDir", QString());
        QWidget *page = nullptr;
        QVERIFY(browse(&page, true, [&](BackupScheduleDirDlg *d) {
            QVERIFY(loaded(d));
            QCOMPARE(d->windowTitle(), QStringLiteral("Select Archive Directory"));
            // The default is the store directory plus "/archive", so its parent, the store, is
            // listed in both rows. If the archive is missing, the store still opens, but with no
            // selection and a warning that names the missing path.
            QCOMPARE(d->currentDir(), storeDir);
            if (archiveThere) {
                QCOMPARE(listed(d), (QStringList{"[..]", "archive", "mail"}));
                QCOMPARE(selected(d), QStringLiteral("archive"));
                QCOMPARE(warning(d), QString());
            } else {
                QCOMPARE(listed(d), (QStringList{"[..]", "mail"}));
                QCOMPARE(selected(d), QString());
                QCOMPARE(warning(d), "Directory '" + storeDir + "/archive' is not exist.");
            }
        }));
    }

    void trailingSlashesAreDropped_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("selection");
        // The trailing slashes go before the path is split, so "/srv/postbay/backup//" becomes
        // "/srv/postbay/backup" and opens /srv/postbay with backup selected. The root keeps its
        // slash, has no parent to open and so selects nothing.
        QTest::newRow("/srv/postbay/backup/") << "/srv/postbay/backup/" << "/srv/postbay" << "backup";
        QTest::newRow("/srv/postbay/backup//") << "/srv/postbay/backup//" << "/srv/postbay" << "backup";
        QTest::newRow("/") << "/" << "/" << QString();
    }
    void trailingSlashesAreDropped()
    {
        QFETCH(QString, value);
        QFETCH(QString, current);
        QFETCH(QString, selection);
        store("Directories", "BackupDir", value);
        QWidget *page = nullptr;
        QVERIFY(browse(&page, false, [&](BackupScheduleDirDlg *d) {
            QVERIFY(loaded(d));
            QCOMPARE(d->originalDir(), value == QLatin1String("/") ? value : QStringLiteral("/srv/postbay/backup"));
            QCOMPARE(d->currentDir(), current);
            QCOMPARE(selected(d), selection);
            // This only constrains the root row, where "[..]" must be absent. For the other rows
            // the second condition is already true.
            QVERIFY(!listed(d).contains(QStringLiteral("[..]")) || current != QLatin1String("/"));
        }));
    }

    void missingStartFallsBack_data()
    {
        QTest::addColumn<QString>("storeDir");
        QTest::addColumn<QString>("original");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("warningText");
        // The archive default: the store is there, its "archive" is not.
        QTest::newRow("archive default") << "/srv/postbay/store" << "/srv/postbay/store/archive"
                                         << "/srv/postbay/store"
                                         << "Directory '/srv/postbay/store/archive' is not exist.";
        // No store either: the backup default.
        QTest::newRow("backup default") << "/srv/postbay/nostore" << "/srv/postbay" << "/srv" << QString();
    }
    void missingStartFallsBack()
    {
        QFETCH(QString, storeDir);
        QFETCH(QString, original);
        QFETCH(QString, current);
        QFETCH(QString, warningText);
        store("Directories", "StoreDir", storeDir);
        // Neither this path nor its parent exists, so the browser moves on to its defaults. First
        // comes StoreDir plus "/archive", which is good enough if the store can be listed. With
        // StoreDir /srv/postbay/nostore that fails too, and the parent of the store, /srv/postbay,
        // is tried: it is found in /srv and selected.
        store("Directories", "ArchiveDir", QStringLiteral("/nowhere/at/all"));
        QWidget *page = nullptr;
        QVERIFY(browse(&page, true, [&](BackupScheduleDirDlg *d) {
            QVERIFY(loaded(d));
            QCOMPARE(d->originalDir(), original);
            QCOMPARE(d->currentDir(), current);
            // An empty text marks the row for the backup default, not a dialog without a warning.
            // That row does show one, and only its beginning is compared.
            if (warningText.isEmpty()) {
                QCOMPARE(selected(d), QStringLiteral("postbay"));
                // The missing directories' line survives one refresh.
                QVERIFY(warning(d).startsWith(QStringLiteral("Cannot browse path '")));
            } else {
                QCOMPARE(warning(d), warningText);
            }
        }));
    }

    void nothingToShowLeavesOnlyCancel()
    {
        // Leaves no candidate that can be listed: /gone/backup would open /gone, and the default
        // taken from the store would open /gone as well, which does not exist.
        store("Directories", "StoreDir", QStringLiteral("/gone/deep/store"));
        store("Directories", "BackupDir", QStringLiteral("/gone/backup"));
        QWidget *page = nullptr;
        QVERIFY(browse(&page, false, [](BackupScheduleDirDlg *d) {
            // `loaded()` would not do here, since OK stays disabled. The warning is the sign that
            // the dialog has given up.
            QVERIFY(waitUntil([d] { return !warning(d).isEmpty(); }));
            // Gives late events time to run, so the checks below see the final state and not one
            // in passing.
            QTest::qWait(50);
            QVERIFY(!d->m_btnOK->isEnabled());
            QVERIFY(!d->m_lvDir->isEnabled());
            QVERIFY(d->m_btnCancel->isEnabled());
            QCOMPARE(listed(d), QStringList());
            QVERIFY(warning(d).startsWith(QStringLiteral("Cannot browse path '")));
        }));
    }

    // ---- Navigation ----

    void downAndUpSelectTheDirectoryLeft()
    {
        QVERIFY(s.makeDirectories({QStringLiteral("/srv/postbay/backup/daily")}));
        QWidget *page = nullptr;
        QVERIFY(browse(&page, false, [this](BackupScheduleDirDlg *d) {
            QVERIFY(loaded(d));
            QCOMPARE(d->currentDir(), QStringLiteral("/srv/postbay"));
            QCOMPARE(selected(d), QStringLiteral("backup"));
            open(d, QStringLiteral("backup"));
            QCOMPARE(d->currentDir(), QStringLiteral("/srv/postbay/backup"));
            QCOMPARE(listed(d), (QStringList{"[..]", "daily"}));
            QCOMPARE(d->m_edDir->text(), QStringLiteral("/srv/postbay/backup"));
            // Going up selects the directory just left, so "[..]" from /srv/postbay/backup lands
            // in /srv/postbay with backup selected. The next two steps repeat this as far as the
            // root, which offers no "[..]".
            open(d, QStringLiteral("[..]"));
            QCOMPARE(d->currentDir(), QStringLiteral("/srv/postbay"));
            QCOMPARE(selected(d), QStringLiteral("backup"));
            open(d, QStringLiteral("[..]"));
            QCOMPARE(d->currentDir(), QStringLiteral("/srv"));
            QCOMPARE(selected(d), QStringLiteral("postbay"));
            open(d, QStringLiteral("[..]"));
            QCOMPARE(d->currentDir(), QStringLiteral("/"));
            QVERIFY(!listed(d).contains(QStringLiteral("[..]")));
            QCOMPARE(selected(d), QStringLiteral("srv"));
            // Down again: from the cache.
            const int before = listDirCalls(s.sent());
            open(d, QStringLiteral("srv"));
            open(d, QStringLiteral("postbay"));
            QCOMPARE(listDirCalls(s.sent()), before);
            // Left upwards: its remembered entry was emptied.
            QCOMPARE(selected(d), QString());
            // With no remembered entry, the first row becomes the current item without being
            // selected.
            QCOMPARE(d->m_lvDir->currentItem()->text(0), QStringLiteral("[..]"));
            select(d, QStringLiteral("store"));
            QCOMPARE(d->m_edDir->text(), QStringLiteral("/srv/postbay/store"));
        }));
        // One per directory: the drives, /srv/postbay, its backup, /srv, /.
        const QStringList sent = s.sent();
        // Four directories were visited in eight listings shown, yet each was requested once; the
        // fifth call asks for the drives.
        QCOMPARE(listDirCalls(sent), 5);
        QCOMPARE(sent.count(QStringLiteral("select ListDir(\"/srv/postbay\")")), 1);
        // Eight backslashes in this literal are four in the statement. As the statement doubles
        // each backslash of a path, the argument is a path of two backslashes.
        QCOMPARE(sent.count(QStringLiteral("select ListDir(\"\\\\\\\\\")")), 1);
    }

    void okWritesTheRowTheFieldAndTheChanges()
    {
        QVERIFY(s.makeDirectories({QStringLiteral("/srv/postbay/backup/weekly")}));
        QWidget *page = nullptr;
        QVERIFY(browse(&page, false, [](BackupScheduleDirDlg *d) {
            QVERIFY(loaded(d));
            open(d, QStringLiteral("backup"));
            select(d, QStringLiteral("weekly"));
            d->m_btnOK->click();
            QCOMPARE(d->result(), int(QDialog::Accepted));
        }));
        auto *p = static_cast<BackupScheduleWnd *>(page);
        QCOMPARE(p->m_edDirectory->text(), QStringLiteral("/srv/postbay/backup/weekly"));
        // OK only records a pending change. The table is not written until `s.apply()`.
        QVERIFY(!s.ctrl()->isEmpty());
        s.apply();
        // The whole list is compared, so a second statement or a further column in the update
        // would fail.
        QCOMPARE(s.changes(), QStringList{"update Directories set BackupDir='/srv/postbay/backup/weekly'"});
        QCOMPARE(stored("Directories", "BackupDir"), QStringLiteral("/srv/postbay/backup/weekly"));
        s.console->close();
        // A new console on the same simulated server has to read the directory from the table,
        // which rules out a value that merely survived in the old page.
        s.console = std::make_unique<ConsoleOnFixture>(*s.sim);
        p = s.openBackup();
        QVERIFY(p);
        QCOMPARE(p->m_edDirectory->text(), QStringLiteral("/srv/postbay/backup/weekly"));
    }

    void okOnTheArchivingTab()
    {
        QVERIFY(s.makeDirectories({QStringLiteral("/srv/postbay/arch2")}));
        QWidget *page = nullptr;
        QVERIFY(browse(&page, true, [](BackupScheduleDirDlg *d) {
            QVERIFY(loaded(d));
            // The stored archive directory is the starting point here, so the browser opens
            // /srv/postbay with archive selected.
            QCOMPARE(selected(d), QStringLiteral("archive"));
            select(d, QStringLiteral("arch2"));
            d->m_btnOK->click();
        }));
        auto *p = static_cast<ArchivingWnd *>(page);
        QCOMPARE(p->m_edArchiveDir->text(), QStringLiteral("/srv/postbay/arch2"));
        s.apply();
        // Both tabs use the same dialog class, so this also shows that the result goes to
        // ArchiveDir and leaves BackupDir alone.
        QCOMPARE(s.changes(), QStringList{"update Directories set ArchiveDir='/srv/postbay/arch2'"});
        QCOMPARE(stored("Directories", "ArchiveDir"), QStringLiteral("/srv/postbay/arch2"));
    }

    void cancelWritesNothing()
    {
        QWidget *page = nullptr;
        QVERIFY(browse(&page, false, [](BackupScheduleDirDlg *d) {
            QVERIFY(loaded(d));
            select(d, QStringLiteral("store"));
            d->m_btnCancel->click();
        }));
        auto *p = static_cast<BackupScheduleWnd *>(page);
        // The selection had moved to store, yet the field keeps the value it had before the browse
        // and no change is pending.
        QCOMPARE(p->m_edDirectory->text(), QStringLiteral("/srv/postbay/backup"));
        QVERIFY(s.ctrl()->isEmpty());
    }

    void missingOnOkAsks()
    {
        QWidget *page = nullptr;
        QVERIFY(browse(&page, false, [this](BackupScheduleDirDlg *d) {
            QVERIFY(loaded(d));
            // The text in the field decides what OK takes, not the selection in the list, so a
            // path that is not listed can be typed.
            d->m_edDir->setText(QStringLiteral("/srv/postbay/nowhere"));
            // The box asks whether to correct the problem. Yes keeps the dialog open, so its
            // result is still Rejected, the value a QDialog has before it is accepted. No takes
            // the missing path as it stands.
            s.boxAnswers = {QMessageBox::Yes};
            d->m_btnOK->click();
            QCOMPARE(s.boxes(), 1);
            QCOMPARE(d->result(), int(QDialog::Rejected));
            s.boxAnswers = {QMessageBox::No};
            d->m_btnOK->click();
            QCOMPARE(s.boxes(), 2);
            QCOMPARE(d->result(), int(QDialog::Accepted));
        }));
        QCOMPARE(s.boxTexts().front(), QStringLiteral("<nobr>The selected directory doesn't exist. The backup won't be "
                                                      "functional.</nobr><nobr><br>Do you want to correct the "
                                                      "problem?</nobr>"));
        QCOMPARE(static_cast<BackupScheduleWnd *>(page)->m_edDirectory->text(), QStringLiteral("/srv/postbay/nowhere"));
    }

    void returnKeys()
    {
        QWidget *page = nullptr;
        QVERIFY(browse(&page, false, [](BackupScheduleDirDlg *d) {
            QVERIFY(loaded(d));
            d->m_lvDir->setFocus();
            // Without a window manager the focus needs the window active.
            QApplication::setActiveWindow(d);
            select(d, QStringLiteral("backup"));
            // Return means three things here. Sent to the dialog while the list has focus, it must
            // not accept; pressed in the list, it opens the selected directory; pressed in the
            // path field, it accepts the dialog.
            QKeyEvent ret(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(d, &ret);
            QCOMPARE(d->result(), int(QDialog::Rejected));
            QTest::keyClick(d->m_lvDir, Qt::Key_Return);
            QCOMPARE(d->result(), int(QDialog::Rejected));
            QCOMPARE(d->currentDir(), QStringLiteral("/srv/postbay/backup"));
            d->m_edDir->setFocus();
            QTest::keyClick(d->m_edDir, Qt::Key_Return);
            QCOMPARE(d->result(), int(QDialog::Accepted));
        }));
    }

    void failedListingKeepsCancelAndTheField()
    {
        // The pattern is a regular expression, hence the escaped parentheses. It includes the
        // closing quote, so the listing of /srv/postbay still succeeds and only the step down into
        // backup fails.
        s.sim->failOn(QStringLiteral("ListDir\\(\"/srv/postbay/backup\"\\)"), 201, 0, 1);
        QWidget *page = nullptr;
        QVERIFY(browse(&page, false, [this](BackupScheduleDirDlg *d) {
            QVERIFY(loaded(d));
            open(d, QStringLiteral("backup"));
            QCOMPARE(s.boxes(), 1);
            // After the failure not even "[..]" is listed, although the current directory has
            // already moved to the one that failed. Cancel and the path field stay usable as ways
            // out.
            QCOMPARE(listed(d), QStringList());
            QVERIFY(d->m_btnCancel->isEnabled());
            QVERIFY(d->m_edDir->isEnabled());
            QCOMPARE(d->currentDir(), QStringLiteral("/srv/postbay/backup"));
        }));
    }

    void namesComeBackUnchanged()
    {
        // Umlauts, a space and double quotes in one name test the listing, the quoting in the
        // statement and the way back into the field together.
        const QString name = QStringLiteral("Zürich \"Å\"");
        QVERIFY(s.makeDirectories({"/srv/postbay/" + name}));
        QWidget *page = nullptr;
        QVERIFY(browse(&page, false, [&](BackupScheduleDirDlg *d) {
            QVERIFY(loaded(d));
            QVERIFY(listed(d).contains(name));
            open(d, name);
            QCOMPARE(d->currentDir(), "/srv/postbay/" + name);
            // The new directory is empty, so "[..]" alone is the right listing and no warning may
            // appear.
            QCOMPARE(listed(d), QStringList{"[..]"});
            QCOMPARE(warning(d), QString());
            d->m_btnOK->click();
            QCOMPARE(d->result(), int(QDialog::Accepted));
        }));
        // In the statement each quote of the name has a backslash before it, which keeps the
        // argument one string. The field below must show the name without them.
        QVERIFY(s.sent().contains(QStringLiteral("select ListDir(\"/srv/postbay/Zürich \\\"Å\\\"\")")));
        QCOMPARE(static_cast<BackupScheduleWnd *>(page)->m_edDirectory->text(), "/srv/postbay/" + name);
    }

    void manyNamesFillInSlices()
    {
        QStringList dirs;
        // The numbers are padded to four digits, d0000 to d5999, so sorting by name gives the same
        // order as sorting by number.
        for (int i = 0; i < 6000; ++i)
            dirs << QStringLiteral("/srv/many/d%1").arg(i, 4, 10, QLatin1Char('0'));
        QVERIFY(s.makeDirectories(dirs));
        store("Directories", "BackupDir", QStringLiteral("/srv/many/d5990"));
        QWidget *page = nullptr;
        QVERIFY(browse(&page, false, [](BackupScheduleDirDlg *d) {
            QVERIFY(loaded(d));
            // OK can be enabled before the list is full, hence the second wait. The 6001 rows are
            // the 6000 directories and "[..]".
            QVERIFY(waitUntil([d] { return d->m_lvDir->topLevelItemCount() == 6001; }));
            // The start directory is near the end of the names, so its selection has to work for
            // an entry that a long fill adds late.
            QCOMPARE(selected(d), QStringLiteral("d5990"));
            QCOMPARE(d->m_lvDir->currentItem()->text(0), QStringLiteral("d5990"));
        }));
    }

    void navigationRightAfterTheFillShowsTheChildOnly()
    {
        QStringList dirs;
        for (int i = 0; i < 6000; ++i)
            dirs << QStringLiteral("/srv/many/d%1").arg(i, 4, 10, QLatin1Char('0'));
        dirs << QStringLiteral("/srv/many/d0000/inner");
        QVERIFY(s.makeDirectories(dirs));
        // The first name is chosen so that its row can be there and selected while thousands of
        // others may still be due.
        store("Directories", "BackupDir", QStringLiteral("/srv/many/d0000"));
        QWidget *page = nullptr;
        QVERIFY(browse(&page, false, [](BackupScheduleDirDlg *d) {
            QVERIFY(loaded(d));
            // The fill may or may not still run here (its slices follow
            // the event loop); either way nothing of it comes after.
            QCOMPARE(selected(d), QStringLiteral("d0000"));
            open(d, QStringLiteral("d0000"));
            // Changing the directory has to end the fill at once. The wait after it runs the event
            // loop, so a slice left over would add names of the old directory to the two expected
            // rows.
            QVERIFY(!d->m_lvDir->isFilling());
            QTest::qWait(100);
            QCOMPARE(listed(d), (QStringList{"[..]", "inner"}));
        }));
    }

    // ---- Windows servers ----

    void windowsDrives()
    {
        // This OsCode makes the dialog treat the server as a Windows one, with a drive box and
        // backslashes in the path field.
        QVERIFY(s.sim->setInfo(QStringLiteral("OsCode"), QStringLiteral("0")));
        // In the simulated file tree a top directory named by a letter stands for a drive, so
        // /C/Backup is browsed as C:\Backup.
        QVERIFY(s.makeDirectories({QStringLiteral("/C/Backup"), QStringLiteral("/D/Data")}));
        store("Directories", "BackupDir", QStringLiteral("C:\\Backup"));
        QWidget *page = nullptr;
        QVERIFY(browse(&page, false, [](BackupScheduleDirDlg *d) {
            QVERIFY(loaded(d));
            QVERIFY(!d->m_cboDisk->isHidden());
            QStringList drives;
            for (int i = 0; i < d->m_cboDisk->count(); ++i)
                drives << d->m_cboDisk->itemText(i);
            QVERIFY(drives.contains(QStringLiteral("C:")));
            QVERIFY(drives.contains(QStringLiteral("D:")));
            QCOMPARE(d->m_cboDisk->currentText(), QStringLiteral("C:"));
            QCOMPARE(d->currentDir(), QStringLiteral("C:"));
            QCOMPARE(selected(d), QStringLiteral("Backup"));
            // A drive is a root of its own: there is no way up from it in the list, only the drive
            // box leads elsewhere.
            QVERIFY(!listed(d).contains(QStringLiteral("[..]")));
            QCOMPARE(d->m_edDir->text(), QStringLiteral("C:\\Backup"));
            d->m_cboDisk->setCurrentIndex(d->m_cboDisk->findText(QStringLiteral("D:")));
            // Qt sends `activated` for a choice by the user, not for `setCurrentIndex()`, so the
            // signal has to be emitted by hand.
            emit d->m_cboDisk->activated(d->m_cboDisk->currentIndex());
            QCOMPARE(d->currentDir(), QStringLiteral("D:"));
            QVERIFY(listed(d).contains(QStringLiteral("Data")));
        }));
    }

    void windowsShareRoot()
    {
        QVERIFY(s.sim->setInfo(QStringLiteral("OsCode"), QStringLiteral("0")));
        // Below /unc the simulated tree holds network shares, so this directory is reached as
        // \\srv\share\dir\sub.
        QVERIFY(s.makeDirectories({QStringLiteral("/unc/srv/share/dir/sub")}));
        store("Directories", "BackupDir", QStringLiteral("//srv/share/dir"));
        QWidget *page = nullptr;
        QVERIFY(browse(&page, false, [](BackupScheduleDirDlg *d) {
            QVERIFY(loaded(d));
            QVERIFY(!d->m_cboDisk->isHidden());
            QCOMPARE(d->m_cboDisk->currentText(), QStringLiteral("\\\\srv\\share"));
            // The share counts as the root, like a drive: it is listed without "[..]" and dir is
            // selected in it. Internally the path has forward slashes, while the drive box and the
            // path field show backslashes.
            QCOMPARE(d->currentDir(), QStringLiteral("//srv/share"));
            QCOMPARE(listed(d), QStringList{"dir"});
            QCOMPARE(selected(d), QStringLiteral("dir"));
            open(d, QStringLiteral("dir"));
            QCOMPARE(listed(d), (QStringList{"[..]", "sub"}));
            QCOMPARE(d->m_edDir->text(), QStringLiteral("\\\\srv\\share\\dir"));
        }));
    }

    void upperPaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<bool>("upper");
        QTest::addColumn<QString>("last");
        // The third value says whether the parent can itself be left upwards. From /var/backup it
        // is true, because /var lies below the root; from /var it is false, because the parent is
        // already "/".
        QTest::newRow("/var/backup") << "/var/backup" << "/var" << true << "backup";
        QTest::newRow("/var") << "/var" << "/" << false << "var";
        // A root is its own parent and has no last name, so the "-" set before the call must still
        // be there afterwards. C: behaves the same way.
        QTest::newRow("/") << "/" << "/" << false << "-";
        QTest::newRow("C:/backup") << "C:/backup" << "C:" << false << "backup";
        QTest::newRow("C:") << "C:" << "C:" << false << "-";
        // Server and share together form the root, so the way up from //srv/share/a ends at
        // //srv/share.
        QTest::newRow("//srv/share/a") << "//srv/share/a" << "//srv/share" << false << "a";
        QTest::newRow("//srv/share/a/b") << "//srv/share/a/b" << "//srv/share/a" << true << "b";
    }
    void upperPaths()
    {
        QFETCH(QString, path);
        QFETCH(QString, parent);
        QFETCH(bool, upper);
        QFETCH(QString, last);
        QVERIFY(s.sim->setInfo(QStringLiteral("OsCode"), QStringLiteral("0")));
        QVERIFY(s.makeDirectories({QStringLiteral("/unc/srv/share/a/b")}));
        // This directory only serves to get a loaded dialog. The paths under test are passed to
        // `getUpperPath()` directly and need not exist.
        store("Directories", "BackupDir", QStringLiteral("//srv/share/a"));
        QWidget *page = nullptr;
        QVERIFY(browse(&page, false, [&](BackupScheduleDirDlg *d) {
            QVERIFY(loaded(d));
            // Starts as the opposite of the expected value, so a call that leaves it unset fails.
            // The "-" in `lastName` likewise shows whether the name was written.
            bool hasUpper = !upper;
            QString lastName = QStringLiteral("-");
            QCOMPARE(d->getUpperPath(path, &hasUpper, &lastName), parent);
            QCOMPARE(hasUpper, upper);
            QCOMPARE(lastName, last);
        }));
    }

    // ---- Credentials ----

    void typedPasswordGoesToTheBrowserUntilApplied()
    {
        QVERIFY(s.sim->setInfo(QStringLiteral("OsCode"), QStringLiteral("0")));
        QVERIFY(s.makeDirectories({QStringLiteral("/C/Backup")}));
        store("Directories", "BackupDir", QStringLiteral("C:\\Backup"));
        BackupScheduleWnd *p = s.openBackup();
        QVERIFY(p);
        DBRow *settings = p->settingsTable()->rows().front().get();
        settings->set("RemoteUser", QStringLiteral("corp\\backup"));
        // The row holds the password behind a "NUL:" prefix. The ListDir argument expected below
        // lacks the prefix and has the quote escaped.
        settings->set("Password", QStringLiteral("NUL:se\"cret"));
        // The row was changed directly and not through the page's widgets, so the page is told to
        // register the change.
        p->setChanges();
        s.sim->clearStatements();
        s.dialog = [](QDialog *d) {
            if (auto *dlg = dynamic_cast<BackupScheduleDirDlg *>(d))
                QVERIFY(loaded(dlg));
        };
        p->m_btnBrowse->click();
        QVERIFY(s.sent().contains(
            QStringLiteral("select ListDir(\"C:\", \"corp\\\\backup\", \"se\\\"cret\")")));
        // The sample archive directory is no Windows path: apply anyway.
        s.boxAnswers = {QMessageBox::No, QMessageBox::No};
        s.apply();
        QVERIFY2(s.ctrl()->isEmpty(), qPrintable(s.boxTexts().join(u'\n')));
        s.console->close();
        // The new console knows only what was stored. The user name is still sent, but the typed
        // password is gone, so the call has two arguments.
        s.console = std::make_unique<ConsoleOnFixture>(*s.sim);
        p = s.openBackup();
        QVERIFY(p);
        s.sim->clearStatements();
        p->m_btnBrowse->click();
        // `contains()` on a string list compares whole statements, so a call with a password as
        // third argument would not satisfy this.
        QVERIFY(s.sent().contains(QStringLiteral("select ListDir(\"C:\", \"corp\\\\backup\")")));
    }

    // Credentials typed in "Specify...", then a browse down one level: the
    // debug files have the ListDir calls, never the password.
    void typedCredentialsStayOutOfTheDebugFiles()
    {
        QVERIFY(s.sim->setInfo(QStringLiteral("OsCode"), QStringLiteral("0")));
        QVERIFY(s.makeDirectories({QStringLiteral("/C/Backup/daily")}));
        store("Directories", "BackupDir", QStringLiteral("C:\\Backup"));
        // Created before the page is opened, so that typing the credentials and browsing with them
        // both fall within its lifetime.
        BackupDebugFiles files(QStringLiteral("browser-debug"));
        BackupScheduleWnd *p = s.openBackup();
        QVERIFY(p);
        s.dialog = [](QDialog *d) {
            auto *dlg = dynamic_cast<BackupScheduleUserDlg *>(d);
            QVERIFY(dlg);
            dlg->m_edUser->setText(QStringLiteral("corp\\backup"));
            for (VPwdLineEdit *edit : {dlg->m_edPassword, dlg->m_edConfirmPassword}) {
                // Each edit gets a focus event before its keys, as it would when the user tabs
                // into it. Both take the same text, since the second confirms the first.
                QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
                QApplication::sendEvent(edit, &in);
                QTest::keyClicks(edit, QStringLiteral("Browse-Secret"));
            }
            dlg->accept();
        };
        p->m_btnAuthentication->click();
        QCOMPARE(s.dialogs, 1);
        // Set at the end of the callback, so it stays false if the dialog did not load or the step
        // down did not arrive.
        bool went = false;
        s.dialog = [&](QDialog *d) {
            auto *dlg = dynamic_cast<BackupScheduleDirDlg *>(d);
            QVERIFY(dlg && loaded(dlg));
            open(dlg, QStringLiteral("Backup"));
            went = dlg->currentDir() == QLatin1String("C:/Backup");
        };
        s.sim->clearStatements();
        p->m_btnBrowse->click();
        QVERIFY(went);
        // The listing one level down has to carry the credentials as well, not just the first one.
        // It also proves that the password was in use, without which its absence from the debug
        // files would mean nothing.
        QVERIFY2(s.sent().contains(QStringLiteral("select ListDir(\"C:/Backup\", \"corp\\\\backup\", \"Browse-Secret\")")),
                 qPrintable(s.sent().join(u'\n')));
        const QStringList faults = files.faults(QStringLiteral("ListDir"), QStringLiteral("Browse-Secret"));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    void otherSystemsSendNoCredentials()
    {
        BackupScheduleWnd *p = s.openBackup();
        QVERIFY(p);
        DBRow *settings = p->settingsTable()->rows().front().get();
        // The row is filled as on a Windows server, but OsCode keeps its default, so the
        // credentials must be left out of the calls.
        settings->set("RemoteUser", QStringLiteral("corp\\backup"));
        settings->set("Password", QStringLiteral("NUL:secret"));
        s.sim->clearStatements();
        s.dialog = [](QDialog *d) {
            if (auto *dlg = dynamic_cast<BackupScheduleDirDlg *>(d))
                QVERIFY(loaded(dlg));
        };
        p->m_btnBrowse->click();
        const QStringList sent = s.sent();
        // Makes sure that listings were requested; otherwise the loop below could pass without
        // having checked one.
        QVERIFY(listDirCalls(sent) >= 2);
        for (const QString &statement : sent)
            QVERIFY2(!statement.contains(QLatin1String("corp")), qPrintable(statement));
    }

    // ---- Warnings stay with their dialog ----

    void warningDoesNotReachTheNextDialog()
    {
        // A dialog that gave up on missing directories, then, from the
        // same page, one that finds them: no warning line, nothing carried
        // over.
        store("Directories", "StoreDir", QStringLiteral("/gone/deep/store"));
        store("Directories", "BackupDir", QStringLiteral("/gone/backup"));
        QWidget *page = nullptr;
        QVERIFY(browse(&page, false, [](BackupScheduleDirDlg *d) {
            QVERIFY(waitUntil([d] { return !warning(d).isEmpty(); }));
            QTest::qWait(50);
            QVERIFY(!d->m_btnOK->isEnabled());
        }));
        auto *p = dynamic_cast<BackupScheduleWnd *>(page);
        QVERIFY(p);
        // Only the server's directories change. The stored paths and the open page stay as they
        // are, so a different outcome must come from the new dialog.
        QVERIFY(s.makeDirectories({QStringLiteral("/gone/deep/store"), QStringLiteral("/gone/backup")}));
        bool came = false;
        QString shown;
        QString chosen;
        // Sets its own hook because `browse()` would go through `openBackup()` again, and the
        // point is a second click on the same page. The results are copied out and compared after
        // the dialog has finished.
        s.dialog = [&](QDialog *d) {
            auto *dlg = dynamic_cast<BackupScheduleDirDlg *>(d);
            QVERIFY(dlg && loaded(dlg));
            came = true;
            shown = warning(dlg);
            chosen = selected(dlg);
        };
        p->m_btnBrowse->click();
        QVERIFY(came);
        QCOMPARE(shown, QString());
        QCOMPARE(chosen, QStringLiteral("backup"));
    }
};

VARDO_TEST_MAIN(TestBackupBrowser)

} // namespace tst_backupbrowser

#include "tst_backupbrowser.moc"
