#include "TestMain.h"

#include "BackupConsole.h"
#include "DBCtrl.h"
#include "DBRow.h"
#include "DBTable.h"
#include "FindUserDlg.h"
#include "UtKontainer.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_archiving {

namespace {

const QString archivingWantCorrect = QStringLiteral("<nobr><br>Do you want to correct the problem?</nobr>");

} // namespace

class TestArchiving : public QObject
{
    Q_OBJECT

    BackupConsole s;

    // The section on its archiving page, filled.
    ArchivingWnd *open(BackupWnd **wnd = nullptr)
    {
        BackupWnd *section = s.openSection();
        if (wnd)
            *wnd = section;
        return section ? section->archivingPage() : nullptr;
    }
    void store(const char *table, const char *column, const QString &value)
    {
        s.store(QLatin1String(table), QLatin1String(column), value);
    }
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
        s.sim->resetInfo();
    }

    void fillShowsTheSampleRow()
    {
        ArchivingWnd *p = open();
        QVERIFY(p);
        QCOMPARE(p->objectName(), QStringLiteral("m_pgArchiving"));
        QVERIFY(p->m_chkEnable->isChecked());
        QCOMPARE(p->m_edArchiveDir->text(), QStringLiteral("/srv/postbay/archive"));
        QVERIFY(p->m_chkLocalMess->isChecked());
        QVERIFY(p->m_chkIncomingMess->isChecked());
        QVERIFY(!p->m_chkOutgoingMess->isChecked());
        QVERIFY(!p->m_chkRelayedMess->isChecked());
        QVERIFY(p->m_chkFolder->isChecked());
        QVERIFY(!p->m_chkRemote->isChecked());
        QVERIFY(p->m_chkCompress->isChecked());
        QVERIFY(!p->m_chkBackupBefore->isChecked());
        QCOMPARE(p->m_cboInterval->count(), 3);
        QCOMPARE(p->m_cboInterval->currentText(), QStringLiteral("week"));
        QVERIFY(!p->m_warning->pixmap().isNull());
        QVERIFY(p->m_btnBrowse->isEnabled());
        // The folders' administrator never shows.
        for (QWidget *w : std::initializer_list<QWidget *>{p->m_lblFolder, p->m_edFolder, p->m_btnSelect, p->m_lblDesc})
            QVERIFY2(w->isHidden(), qPrintable(w->objectName()));
        QCOMPARE(p->m_edFolder->text(), QStringLiteral("ann@example.com"));
        QVERIFY(p->m_edFolder->validator());
        QVERIFY(p->m_edRemote->validator());
        QVERIFY(s.ctrl()->isEmpty());
    }

    void enablingRules()
    {
        ArchivingWnd *p = open();
        QVERIFY(p);
        QVERIFY(!p->m_edRemote->isEnabled());
        QVERIFY(p->m_cboInterval->isEnabled());
        p->m_chkRemote->click();
        QVERIFY(p->m_edRemote->isEnabled());
        p->m_chkFolder->click();
        for (QWidget *w : std::initializer_list<QWidget *>{p->m_cboInterval, p->m_lblInterval, p->m_chkCompress})
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        p->m_chkEnable->click();
        for (QWidget *w : std::initializer_list<QWidget *>{p->m_gbDirectory, p->m_bgAction, p->m_chkRemote,
                                                           p->m_chkFolder, p->m_bgArchive, p->m_gbOptions,
                                                           p->m_chkBackupBefore, p->m_edRemote, p->m_cboInterval,
                                                           p->m_chkCompress})
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        QVERIFY(p->m_chkEnable->isEnabled());
        p->m_chkEnable->click();
        QVERIFY(p->m_edRemote->isEnabled());
        QVERIFY(!p->m_cboInterval->isEnabled());
    }

    void intervalShowsAndStoresTheIndex()
    {
        store("Backup", "Interval", QStringLiteral("2"));
        ArchivingWnd *p = open();
        QVERIFY(p);
        QCOMPARE(p->m_cboInterval->currentText(), QStringLiteral("month"));
        p->m_cboInterval->setCurrentIndex(0);
        emit p->m_cboInterval->activated(0);
        s.apply();
        QCOMPARE(s.changes(), QStringList{"update Backup set Interval='0'"});
        QCOMPARE(stored("Backup", "Interval"), QStringLiteral("0"));
    }

    // A stored interval with no choice shows none and is kept through other
    // edits and a reset, until one is picked.
    void intervalOutsideTheChoicesIsKept()
    {
        store("Backup", "Interval", QStringLiteral("7"));
        ArchivingWnd *p = open();
        QVERIFY(p);
        QCOMPARE(p->m_cboInterval->currentIndex(), -1);
        p->m_chkOutgoingMess->click();
        s.apply();
        QCOMPARE(s.changes(), QStringList{"update Backup set IncludeOutgoing='1'"});
        QCOMPARE(stored("Backup", "Interval"), QStringLiteral("7"));
        p->m_chkCompress->click();
        s.reset();
        QCOMPARE(p->m_cboInterval->currentIndex(), -1);
        p->m_chkLocalMess->click();
        s.sim->clearStatements();
        s.apply();
        QCOMPARE(stored("Backup", "Interval"), QStringLiteral("7"));
        QVERIFY(!s.changes().join(u' ').contains(QLatin1String("Interval")));
        p->m_cboInterval->setCurrentIndex(2);
        emit p->m_cboInterval->activated(2);
        s.apply();
        QCOMPARE(stored("Backup", "Interval"), QStringLiteral("2"));
    }

    void applyWritesBothRowsAndReadsBack()
    {
        ArchivingWnd *p = open();
        QVERIFY(p);
        QVERIFY(s.makeDirectories({QStringLiteral("/srv/postbay/archive2")}));
        p->m_edArchiveDir->setText(QStringLiteral("/srv/postbay/archive2"));
        p->m_chkRelayedMess->click();
        p->m_chkRemote->click();
        p->m_edRemote->setText(QStringLiteral("keep@example.com"));
        s.apply();
        QCOMPARE(s.boxes(), 0);
        QCOMPARE(s.changes(), (QStringList{"update Directories set ArchiveDir='/srv/postbay/archive2'",
                                           "update Backup set IncludeRelay='1', Remote='1', "
                                           "Address='keep@example.com'"}));
        QVERIFY(s.sent().contains(QStringLiteral("select ListDir(\"/srv/postbay/archive2\")")));
        QVERIFY(s.ctrl()->isEmpty());
        s.console->close();
        s.console = std::make_unique<ConsoleOnFixture>(*s.sim);
        p = open();
        QVERIFY(p);
        QCOMPARE(p->m_edArchiveDir->text(), QStringLiteral("/srv/postbay/archive2"));
        QVERIFY(p->m_chkRelayedMess->isChecked());
        QCOMPARE(p->m_edRemote->text(), QStringLiteral("keep@example.com"));
        QCOMPARE(stored("Backup", "Admin"), QStringLiteral("ann@example.com"));
    }

    void resetRestoresThePage()
    {
        ArchivingWnd *p = open();
        QVERIFY(p);
        p->m_edArchiveDir->setText(QStringLiteral("/x"));
        p->m_chkEnable->click();
        QVERIFY(!s.ctrl()->isEmpty());
        s.reset();
        QVERIFY(waitUntil([p] { return p->m_chkEnable->isChecked(); }));
        QCOMPARE(p->m_edArchiveDir->text(), QStringLiteral("/srv/postbay/archive"));
        QVERIFY(p->m_gbDirectory->isEnabled());
        QVERIFY(s.ctrl()->isEmpty());
    }

    // ---- Refusals and questions, in order ----

    void refusals_data()
    {
        QTest::addColumn<QString>("directory");
        QTest::addColumn<bool>("enabledOff");
        QTest::addColumn<QString>("warning");
        const QString parent =
            QStringLiteral("Archive directory cannot be represented by the parent directory of the store directory.");
        QTest::newRow("store") << "/srv/postbay/store" << false << "Archive directory cannot be same as the store directory!";
        QTest::newRow("queue") << "/srv/postbay/store/queue/" << false
                               << "Archive directory cannot be same as the store/queue directory!";
        QTest::newRow("parent") << "/srv/postbay" << false << parent;
        QTest::newRow("root") << "/" << false << parent;
        QTest::newRow("parent with slash") << "/srv/" << false << parent;
        QTest::newRow("backup") << "/srv/postbay/backup" << false
                                << "Archive directory cannot be same as the backup directory!";
        QTest::newRow("backup, archiving off") << "/srv/postbay/backup/" << true
                                               << "Archive directory cannot be same as the backup directory!";
        QTest::newRow("empty") << "" << false
                               << "Though archiving has been enabled, no archive directory has been defined.";
    }
    void refusals()
    {
        QFETCH(QString, directory);
        QFETCH(bool, enabledOff);
        QFETCH(QString, warning);
        ArchivingWnd *p = open();
        QVERIFY(p);
        p->m_edArchiveDir->setText(directory);
        if (enabledOff)
            p->m_chkEnable->click();
        s.apply();
        QCOMPARE(s.boxTexts(), QStringList{warning});
        QCOMPARE(s.changes(), QStringList());
        QVERIFY(!s.ctrl()->isEmpty());
        if (directory.isEmpty())
            QCOMPARE(p->window()->focusWidget(), static_cast<QWidget *>(p->m_edArchiveDir));
    }

    void passingDirectories_data()
    {
        QTest::addColumn<QString>("directory");
        QTest::newRow("inside the store") << "/srv/postbay/store/archive";
        QTest::newRow("beside the store") << "/srv/postbay/store2";
    }
    void passingDirectories()
    {
        QFETCH(QString, directory);
        QVERIFY(s.makeDirectories({directory}));
        ArchivingWnd *p = open();
        QVERIFY(p);
        p->m_edArchiveDir->setText(directory);
        s.apply();
        QCOMPARE(s.boxes(), 0);
        QCOMPARE(stored("Directories", "ArchiveDir"), directory);
    }

    void unchangedDirectoryEqualToTheBackupIsAccepted()
    {
        store("Directories", "ArchiveDir", QStringLiteral("/srv/postbay/backup"));
        store("Directories", "BackupDir", QStringLiteral("/srv/postbay/backup"));
        ArchivingWnd *p = open();
        QVERIFY(p);
        p->m_chkOutgoingMess->click();
        s.apply();
        QCOMPARE(s.boxes(), 0);
        QCOMPARE(s.changes(), QStringList{"update Backup set IncludeOutgoing='1'"});
    }

    void noActionAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("checked");
        QTest::newRow("Yes corrects") << int(QMessageBox::Yes) << false;
        QTest::newRow("No goes on to the check") << int(QMessageBox::No) << true;
    }
    void noActionAsks()
    {
        QFETCH(int, answer);
        QFETCH(bool, checked);
        ArchivingWnd *p = open();
        QVERIFY(p);
        p->m_chkFolder->click();
        s.boxAnswers = {QMessageBox::StandardButton(answer)};
        s.apply();
        QCOMPARE(s.boxTexts(), QStringList{"<nobr>Though archiving has been enabled, no action has been selected.<br>"
                                           "Choose at least one action, otherwise archiving will not be "
                                           "available.</nobr>" + archivingWantCorrect});
        QCOMPARE(s.sent().contains(QStringLiteral("select ListDir(\"/srv/postbay/archive\")")), checked);
        QCOMPARE(s.changes(), checked ? QStringList{"update Backup set Local='0'"} : QStringList());
    }

    void emptyRemoteAddressAsks()
    {
        ArchivingWnd *p = open();
        QVERIFY(p);
        p->m_chkRemote->click();
        s.boxAnswers = {QMessageBox::Yes};
        s.apply();
        QCOMPARE(s.boxTexts(), QStringList{"You should fill remote address." + archivingWantCorrect});
        QCOMPARE(s.changes(), QStringList());
        QCOMPARE(p->window()->focusWidget(), static_cast<QWidget *>(p->m_edRemote));
        s.boxAnswers = {QMessageBox::No};
        s.apply();
        QCOMPARE(s.changes(), QStringList{"update Backup set Remote='1'"});
    }

    void missingDirectoryAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("applied");
        QTest::newRow("Yes corrects") << int(QMessageBox::Yes) << false;
        QTest::newRow("No applies") << int(QMessageBox::No) << true;
    }
    void missingDirectoryAsks()
    {
        QFETCH(int, answer);
        QFETCH(bool, applied);
        ArchivingWnd *p = open();
        QVERIFY(p);
        p->m_edArchiveDir->setText(QStringLiteral("/srv/nowhere"));
        s.boxAnswers = {QMessageBox::StandardButton(answer)};
        s.apply();
        QCOMPARE(s.boxTexts(), QStringList{"<nobr>The selected directory doesn't exist. The archiving won't be "
                                           "functional.</nobr>" + archivingWantCorrect});
        QCOMPARE(s.changes(), applied ? QStringList{"update Directories set ArchiveDir='/srv/nowhere'"} : QStringList());
    }

    // ---- Windows servers ----

    void windowsPaths()
    {
        QVERIFY(s.sim->setInfo(QStringLiteral("OsCode"), QStringLiteral("0")));
        store("Directories", "StoreDir", QStringLiteral("C:\\Store"));
        store("Directories", "ArchiveDir", QStringLiteral("C:/Archive"));
        store("Directories", "BackupDir", QStringLiteral("D:\\Backup"));
        store("StoreBackup", "Enabled", QStringLiteral("0"));
        QVERIFY(s.makeDirectories({QStringLiteral("/C/Archive"), QStringLiteral("/C/Mail")}));
        ArchivingWnd *p = open();
        QVERIFY(p);
        QCOMPARE(p->m_edArchiveDir->text(), QStringLiteral("C:\\Archive"));
        // Shown with backslashes, not written back so.
        p->m_chkOutgoingMess->click();
        s.apply();
        QCOMPARE(s.changes(), QStringList{"update Backup set IncludeOutgoing='1'"});
        QCOMPARE(stored("Directories", "ArchiveDir"), QStringLiteral("C:/Archive"));
        // The drive above the store is its parent; case and separators do not count.
        for (const QString &refused : {QStringLiteral("C:\\"), QStringLiteral("c:/store/LISTS"), QStringLiteral("d:/backup/")}) {
            p->m_edArchiveDir->setText(refused);
            const int before = s.boxes();
            s.apply();
            QCOMPARE(s.boxes(), before + 1);
        }
        QCOMPARE(s.boxTexts().mid(0, 3),
                 (QStringList{"Archive directory cannot be represented by the parent directory of the store directory.",
                              "Archive directory cannot be same as the store/lists directory!",
                              "Archive directory cannot be same as the backup directory!"}));
        p->m_edArchiveDir->setText(QStringLiteral("C:\\Mail"));
        s.apply();
        QCOMPARE(stored("Directories", "ArchiveDir"), QStringLiteral("C:\\Mail"));
    }

    // The directory shown after an apply is the one the server holds: the
    // one filled before, typed back, is checked and written as typed.
    void archiveDirectoryTypedBackAfterApply()
    {
        QVERIFY(s.sim->setInfo(QStringLiteral("OsCode"), QStringLiteral("0")));
        store("Directories", "StoreDir", QStringLiteral("C:\\Store"));
        store("Directories", "ArchiveDir", QStringLiteral("D:/Backup"));
        store("Directories", "BackupDir", QStringLiteral("D:\\Backup"));
        store("StoreBackup", "Enabled", QStringLiteral("0"));
        QVERIFY(s.makeDirectories({QStringLiteral("/C/Mail"), QStringLiteral("/D/Backup")}));
        ArchivingWnd *p = open();
        QVERIFY(p);
        QCOMPARE(p->m_edArchiveDir->text(), QStringLiteral("D:\\Backup"));
        p->m_edArchiveDir->setText(QStringLiteral("C:\\Mail"));
        s.apply();
        QCOMPARE(s.boxes(), 0);
        QCOMPARE(stored("Directories", "ArchiveDir"), QStringLiteral("C:\\Mail"));
        p->m_edArchiveDir->setText(QStringLiteral("D:\\Backup"));
        s.apply();
        QCOMPARE(s.boxTexts(), QStringList{"Archive directory cannot be same as the backup directory!"});
        QCOMPARE(stored("Directories", "ArchiveDir"), QStringLiteral("C:\\Mail"));
        p->m_edArchiveDir->setText(QStringLiteral("C:\\Mail"));
        s.sim->clearStatements();
        s.apply();
        QCOMPARE(s.changes(), QStringList());
    }

    // ---- Validator, picker, missing row ----

    void validatorOnlyForAddressesThatPass_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("validated");
        QTest::newRow("empty") << "" << true;
        QTest::newRow("address") << "arch@example.com" << true;
        QTest::newRow("two at signs") << "a@@b" << false;
    }
    void validatorOnlyForAddressesThatPass()
    {
        QFETCH(QString, address);
        QFETCH(bool, validated);
        store("Backup", "Address", address);
        ArchivingWnd *p = open();
        QVERIFY(p);
        QCOMPARE(p->m_edRemote->text(), address);
        QCOMPARE(p->m_edRemote->validator() != nullptr, validated);
        // A refill does not make a validator of its own each time.
        const QValidator *first = p->m_edFolder->validator();
        s.reset();
        QVERIFY(waitUntil([p] { return p->isInitialized(); }));
        QCOMPARE(p->m_edFolder->validator(), first);
    }

    void selectOpensTheUserPicker()
    {
        ArchivingWnd *p = open();
        QVERIFY(p);
        bool picker = false;
        s.dialog = [&picker](QDialog *d) { picker = dynamic_cast<FindUserDlg *>(d) != nullptr; };
        p->slotSelect();
        QVERIFY(picker);
        QCOMPARE(p->m_edFolder->text(), QStringLiteral("ann@example.com"));
        QVERIFY(s.ctrl()->isEmpty());
    }

    void missingDirectoriesRowIsNeverTouched()
    {
        QVERIFY(s.sim->engine().clearTable(QStringLiteral("Directories")));
        QVERIFY(s.console->open());
        auto *wnd = qobject_cast<BackupWnd *>(s.console->openSection(5));
        QVERIFY(wnd);
        ArchivingWnd *p = wnd->archivingPage();
        QVERIFY(waitUntil([wnd] { return wnd->directories()->isLoaded(); }));
        // The loaded mark is set after the rows are in place; the rows are read
        // only then.
        QVERIFY(waitUntil([p] { return p->table()->isLoaded(); }));
        QVERIFY(!p->table()->rows().empty());
        QVERIFY(!p->m_btnBrowse->isEnabled());
        QVERIFY(!p->toForm());
        p->fromForm();
        QVERIFY(p->preApplyChanges());
        s.apply();
        s.reset();
        QVERIFY(wnd->directories()->rows().empty());
        QVERIFY(s.ctrl()->isEmpty());
    }
};

VARDO_TEST_MAIN(TestArchiving)

} // namespace tst_archiving

#include "tst_archiving.moc"
