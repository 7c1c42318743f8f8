/*
 * Builds the backup and archiving forms without showing them and compares them with tables of
 * expected names, classes, texts and tab order. Other tests then press buttons, edit fields and
 * emit signals, and read the result from one of three places: the warning a slot logs, the count
 * of signalDataChanged emissions, or the dialog result. The table tests get their form by class
 * name through backupBuild(), while the rest construct the class they need directly. The tests
 * keep no state in common, so their order does not matter.
 */
#include "TestMain.h"

#include "BuiltWindowForm.h"
#include "FormCheck.h"
#include "TArchivingWnd.h"
#include "TBackupScheduleDirDlg.h"
#include "TBackupScheduleUserDlg.h"
#include "TBackupScheduleAdvancedDlg.h"
#include "TBackupScheduleDlg.h"
#include "TBackupScheduleWnd.h"
#include "VListView.h"
#include "VSpinBox.h"
#include "WarningLog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidgetItem>

#include <memory>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_backupforms {

namespace {

using BackupBuiltForm = BuiltWindowForm<TBackupScheduleWnd>;

// Turns the class name of a data row into a new form that the caller owns. A name that matches
// none of the comparisons falls through to the backup schedule page, so a misspelt row still
// yields a widget; forms() notices it because the object name then differs from the row's name.
std::unique_ptr<QWidget> backupBuild(const QString &form)
{
    // The two pages are wrapped in BuiltWindowForm while the dialogs are constructed as they are,
    // so a new page needs the wrapper here too.
    if (form == QLatin1String("TArchivingWnd"))
        return std::make_unique<BuiltWindowForm<TArchivingWnd>>();
    if (form == QLatin1String("TBackupScheduleDlg"))
        return std::make_unique<TBackupScheduleDlg>();
    if (form == QLatin1String("TBackupScheduleAdvancedDlg"))
        return std::make_unique<TBackupScheduleAdvancedDlg>();
    if (form == QLatin1String("TBackupScheduleUserDlg"))
        return std::make_unique<TBackupScheduleUserDlg>();
    if (form == QLatin1String("TBackupScheduleDirDlg"))
        return std::make_unique<TBackupScheduleDirDlg>();
    return std::make_unique<BackupBuiltForm>();
}

} // namespace

// Test class for the forms. A slot whose name ends in _data fills the rows for the slot of the
// same name without that ending, and the other slots run once.
class TestBackupForms : public QObject
{
    Q_OBJECT

private slots:
    // Rows for forms(). A row gives the class name, the window title, the widgets and the tab
    // order. The column types must match those in the QFETCH lines of forms(), or the fetch fails
    // at run time.
    void forms_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("caption");
        // Just the first two colons of an entry separate its parts, since a text may contain more
        // of them: "textLabel1:QLabel:Backup directory:" means the text "Backup directory:". An
        // entry that ends right after its second colon expects an empty text.
        QTest::addColumn<QStringList>("widgets"); // name:class:text
        QTest::addColumn<QStringList>("tabOrder");
        // The page has no title of its own, so the caption column repeats the class name.
        // Ampersands belong to the expected text because they mark the shortcut letter, and the
        // doubled backslashes are C++ escapes: the label reads \\machine\directory.
        QTest::newRow("TBackupScheduleWnd")
            << "TBackupScheduleWnd" << "TBackupScheduleWnd"
            << QStringList{"m_chkEnabled:QCheckBox:Enable message store and configuration recovery backup",
                           "m_gbScheduling:QGroupBox:Backup scheduling",
                           "textLabel2:QLabel:The backup system includes a basic backup (full backup) and one "
                           "advanced type of backup (differential).",
                           "textLabel3_2:QLabel:Differential backup stores only files changed or newly created "
                           "since last full backup.",
                           "m_list:VListView:",
                           "m_btnAdd:VPushButton:&Add...",
                           "m_btnEdit:VPushButton:&Edit...",
                           "m_btnRemove:VPushButton:&Remove",
                           "pushButton7:QPushButton:Advanced...",
                           "m_gbDirectory:QGroupBox:Target backup directory",
                           "textLabel1:QLabel:Backup directory:",
                           "m_edDirectory:VLineEdit:",
                           "m_btnBrowse:QPushButton:Browse...",
                           "m_lblPathInfoTab:QLabel:",
                           "m_lblPathInfo:QLabel:Path to the network drive cannot be specified as mapped network "
                           "drive, use UNC path (\\\\machine\\directory).",
                           "m_line:QFrame:",
                           "m_lblPxSpecify:QLabel:",
                           "m_lblSpecify:QLabel:If the backup directory is on the network disk, you may need to "
                           "specify user name and password.",
                           "m_btnAuthentication:QPushButton:Specify...",
                           "m_gbNotification:QGroupBox:Notification",
                           "textLabel15:QLabel:Enter an email address of a person that will be notified when backup "
                           "is completed or if any problems arise.",
                           "textLabel16:QLabel:Email address:",
                           "m_edAddress:VLineEdit:",
                           "m_gbStatus:QGroupBox:Current status",
                           "m_lblPx:QLabel:",
                           "m_lblInfo:QLabel:",
                           "m_prgStatus:QProgressBar:",
                           "m_lblDuration:QLabel:",
                           "m_btnStart:QPushButton:Start now"}
            << QStringList{"m_chkEnabled", "m_list",         "m_btnAdd",    "m_btnEdit",
                           "m_btnRemove",  "pushButton7",    "m_edDirectory", "m_btnBrowse",
                           "m_btnAuthentication", "m_edAddress", "m_btnStart"};
        // As with the schedule page, the caption equals the class name. The fifteen tab stops
        // leave out the labels and group boxes, so a new input has to be added to both lists of
        // this row.
        QTest::newRow("TArchivingWnd")
            << "TArchivingWnd" << "TArchivingWnd"
            << QStringList{"m_chkEnable:QCheckBox:&Enable mail archiving",
                           "m_gbDirectory:QGroupBox:Target archive directory",
                           "textLabel1:QLabel:Path to the archive directory:",
                           "m_edArchiveDir:VLineEdit:",
                           "m_btnBrowse:QPushButton:Browse...",
                           "m_warning:QLabel:",
                           "TextLabel1_2:QLabel:To make the archive directory change take effect, restart of the "
                           "server is required.",
                           "m_bgAction:QGroupBox:Action",
                           "m_chkRemote:QCheckBox:Archive to re&mote address",
                           "m_edRemote:VLineEdit:",
                           "m_chkFolder:QCheckBox:Archive to &local folder",
                           "m_lblInterval:QLabel:Interval used for creating of new archive folders:",
                           "m_cboInterval:QComboBox:",
                           "m_lblFolder:QLabel:Archive folder administrator:",
                           "m_edFolder:VLineEdit:",
                           "m_btnSelect:QPushButton:&Select...",
                           "m_lblDesc:QLabel:(user or group that has access to archive folders)",
                           "m_chkCompress:QCheckBox:Compress old archive folders",
                           "m_bgArchive:QGroupBox:Archive",
                           "m_chkLocalMess:QCheckBox:&Local messages (local sender, local recipient)",
                           "m_chkIncomingMess:QCheckBox:&Incoming messages (remote sender, local recipient)",
                           "m_chkOutgoingMess:QCheckBox:&Outgoing messages (local sender, remote recipient)",
                           "m_chkRelayedMess:QCheckBox:&Relayed messages (remote sender, remote recipient)",
                           "m_gbOptions:QGroupBox:Options",
                           "TextLabel8_2:QLabel:",
                           "m_chkBackupBefore:QCheckBox:Archive messages before antivirus check (viruses will be "
                           "stored intact in the archive folders)"}
            << QStringList{"m_chkEnable",      "m_edArchiveDir",    "m_btnBrowse",       "m_chkRemote",
                           "m_edRemote",       "m_chkFolder",       "m_cboInterval",     "m_edFolder",
                           "m_btnSelect",      "m_chkCompress",     "m_chkLocalMess",    "m_chkIncomingMess",
                           "m_chkOutgoingMess", "m_chkRelayedMess", "m_chkBackupBefore"};
        // From here on the rows describe dialogs, whose captions are real titles. Object name and
        // window title are therefore compared with two different strings.
        QTest::newRow("TBackupScheduleDlg")
            << "TBackupScheduleDlg" << "Backup Schedule"
            << QStringList{"m_lblDescription:QLabel:Description:", "m_edDescription:QLineEdit:",
                           "groupBox1:QGroupBox:Schedule",          "textLabel3:QLabel:Day of week:",
                           "m_cboDay:QComboBox:",                    "textLabel4:QLabel:Start at:",
                           "m_tedBackup:QTimeEdit:",                 "buttonGroup1:QGroupBox:Backup type",
                           "m_rbFull:QRadioButton:Full",             "m_rbDifferential:QRadioButton:Differential",
                           "m_btnOK:QPushButton:OK",                 "m_btnCancel:QPushButton:Cancel"}
            << QStringList{"m_edDescription", "m_cboDay", "m_tedBackup", "m_rbFull", "m_rbDifferential", "m_btnOK",
                           "m_btnCancel"};
        // The row covers name, class and text of the two spin boxes but not their limits, which
        // spinBoxRanges() checks.
        QTest::newRow("TBackupScheduleAdvancedDlg")
            << "TBackupScheduleAdvancedDlg" << "Backup advanced options"
            << QStringList{"groupBox1:QGroupBox:File settings",
                           "textLabel1:QLabel:Split backup files when its size reaches",
                           "m_spnMaxFileSize:VSpinBox:",
                           "textLabel2:QLabel:GB",
                           "m_gbRotation:QGroupBox:Rotation",
                           "textLabel1_2:QLabel:Keep at most",
                           "m_spnRotation:VSpinBox:",
                           "textLabel2_2:QLabel:complete backups",
                           "m_btnOK:QPushButton:OK",
                           "m_btnCancel:QPushButton:Cancel"}
            << QStringList{"m_spnMaxFileSize", "m_spnRotation", "m_btnOK", "m_btnCancel"};
        // Both password fields are expected as VPwdLineEdit and the user name as VLineEdit. The
        // buttons are called pushButton1 and pushButton2 here, so this form cannot simply be added
        // to dialogConnections_data(), whose test looks for m_btnOK and m_btnCancel.
        QTest::newRow("TBackupScheduleUserDlg")
            << "TBackupScheduleUserDlg" << "Backup - Network Disk Authentication"
            << QStringList{"textLabel1:QLabel:User name:",         "m_edUser:VLineEdit:",
                           "textLabel2:QLabel:Password:",          "m_edPassword:VPwdLineEdit:",
                           "textLabel3:QLabel:Confirm password:",  "m_edConfirmPassword:VPwdLineEdit:",
                           "pushButton1:QPushButton:OK",           "pushButton2:QPushButton:Cancel"}
            << QStringList{"m_edUser", "m_edPassword", "m_edConfirmPassword", "pushButton1", "pushButton2"};
        // The drive selector m_cboDisk stands among the widgets but not in the tab order, which
        // starts at m_lvDir. browserForm() checks its place in the chain separately.
        QTest::newRow("TBackupScheduleDirDlg")
            << "TBackupScheduleDirDlg" << "Select Backup Directory"
            << QStringList{"m_lblDisk:QLabel:Select drive:", "m_cboDisk:QComboBox:",      "m_lblSpacer:QLabel:",
                           "m_lblPxWarning:QLabel:",         "m_lblWarning:QLabel:",      "m_lvDir:VListView:",
                           "m_lblDir:QLabel:Directory:",     "m_edDir:VLineEdit:",        "m_btnOK:QPushButton:OK",
                           "m_btnCancel:QPushButton:Cancel"}
            << QStringList{"m_lvDir", "m_edDir", "m_btnOK", "m_btnCancel"};
    }

    // Checks what the table row cannot express for the directory dialog: the place of the drive
    // selector in the focus chain, label and button properties, and which slot answers which
    // signal.
    void browserForm()
    {
        TBackupScheduleDirDlg w;
        // The drive selector closes the tab order; the chain reaches it
        // through the dialog itself (it comes first in the layout).
        const auto nextFocus = [](QWidget *from) {
            // The focus chain is a ring, so the walk ends at the latest when it is back at its
            // start, and then returns the start itself. On the way it skips widgets that take no
            // focus, such as labels, and the children of the starting widget, such as the inner
            // parts of a list or combo box, which are not separate stops for the user.
            QWidget *n = from->nextInFocusChain();
            while (n != from && (n->focusPolicy() == Qt::NoFocus || from->isAncestorOf(n)))
                n = n->nextInFocusChain();
            return n;
        };
        // Together with the tab order in the table row these two links close the ring: m_btnCancel
        // leads to m_cboDisk, which leads to m_lvDir, where the row begins. The casts give both
        // sides of QCOMPARE the same pointer type.
        QCOMPARE(nextFocus(w.m_btnCancel), static_cast<QWidget *>(w.m_cboDisk));
        QCOMPARE(nextFocus(w.m_cboDisk), static_cast<QWidget *>(w.m_lvDir));
        QVERIFY(!w.m_lblPxWarning->pixmap().isNull());
        // With PlainText the label shows its text literally, so a directory name with angle
        // brackets in it would not be read as markup.
        QCOMPARE(w.m_lblWarning->textFormat(), Qt::PlainText);
        QVERIFY(!w.m_cboDisk->isEditable());
        // Enter presses the default button. A push button with autoDefault becomes the default
        // while it has the focus, so it has to be off on Cancel for OK to keep that role.
        QVERIFY(w.m_btnOK->isDefault());
        QVERIFY(!w.m_btnCancel->autoDefault());
        w.m_lvDir->setColumnCount(1);
        // Passing the tree as parent inserts the item and hands its ownership to the tree, so the
        // test must not delete it. The item has to be in the tree before it is selected, as the
        // selection signal comes from there.
        auto *item = new QTreeWidgetItem(w.m_lvDir, QStringList{"x"});
        {
            // Each block has its own WarningLog, so a line from one step cannot count for the
            // next. Comparing the whole list shows that the expected slot ran exactly once and
            // that nothing else logged a warning.
            WarningLog warnings;
            item->setSelected(true);
            QCOMPARE(warnings.lines, QStringList{"TBackupScheduleDirDlg::slotSelectionChanged(): Not implemented yet"});
        }
        {
            WarningLog warnings;
            // The signal is emitted by hand because the gesture that activates an item, a single
            // or a double click, depends on the platform style.
            emit w.m_lvDir->itemActivated(item, 0);
            QCOMPARE(warnings.lines, QStringList{"TBackupScheduleDirDlg::slotDirChanged(): Not implemented yet"});
        }
        {
            WarningLog warnings;
            // Adding an item may change the current index but does not emit activated(), which
            // stands for a choice by the user. One logged line for the whole block therefore also
            // shows that filling the list does not call the slot.
            w.m_cboDisk->addItem(QStringLiteral("C:"));
            emit w.m_cboDisk->activated(0);
            QCOMPARE(warnings.lines, QStringList{"TBackupScheduleDirDlg::slotDiskChanged(): Not implemented yet"});
        }
        QSignalSpy accepted(&w, &QDialog::accepted);
        w.m_btnOK->click();
        QCOMPARE(accepted.size(), 1);
        // This spy is created after the click on OK, so it counts just what Cancel causes. The
        // dialog lives on the stack and accepting it merely hides it, which is why a second button
        // can still be pressed.
        QSignalSpy rejected(&w, &QDialog::rejected);
        w.m_btnCancel->click();
        QCOMPARE(rejected.size(), 1);
    }
    // Builds the form of the row and compares it with the table. Object name and title come first,
    // since a mismatch there makes the widget list pointless.
    void forms()
    {
        QFETCH(QString, form);
        QFETCH(QString, caption);
        QFETCH(QStringList, widgets);
        QFETCH(QStringList, tabOrder);
        std::unique_ptr<QWidget> w = backupBuild(form);
        QCOMPARE(w->objectName(), form);
        QCOMPARE(w->windowTitle(), caption);
        // The three checks add to one list instead of stopping at the first difference, so a
        // single run reports all the faults found in a form, one to a line.
        QStringList faults = FormCheck::widgetFaults(w.get(), widgets);
        faults << FormCheck::tabOrderFaults(w.get(), tabOrder);
        faults << FormCheck::namingFaults(w.get());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // Pins the limits of the two spin boxes: 1 to 20 with one decimal place for the file size, 1
    // to 99 in whole numbers for the rotation. The minimum of 1 keeps zero out of both.
    void spinBoxRanges()
    {
        TBackupScheduleAdvancedDlg d;
        QCOMPARE(d.m_spnMaxFileSize->getDecimalPlaces(), 1u);
        QCOMPARE(d.m_spnMaxFileSize->minValue(), 1);
        QCOMPARE(d.m_spnMaxFileSize->maxValue(), 20);
        QCOMPARE(d.m_spnRotation->getDecimalPlaces(), 0u);
        QCOMPARE(d.m_spnRotation->minValue(), 1);
        QCOMPARE(d.m_spnRotation->maxValue(), 99);
    }

    // Checks the schedule page from both sides: its buttons must reach their slots without
    // reporting changed data, and its text fields must report changed data without reaching a slot
    // that warns.
    void pageConnections()
    {
        BackupBuiltForm w;
        QSignalSpy changed(&w, &VForm::signalDataChanged);
        // The slot names keep their parentheses because the logged text has them. For m_btnStart
        // the expected line becomes "TBackupScheduleWnd::slotStart(): Not implemented yet".
        const QList<std::pair<QAbstractButton *, QString>> buttons{
            {w.m_chkEnabled, "slotEnableChanged()"}, {w.m_btnBrowse, "slotBrowse()"},
            {w.m_btnStart, "slotStart()"},           {w.pushButton7, "slotAdvanced()"},
            {w.m_btnAuthentication, "slotSetAuthentication()"}};
        for (const auto &[button, slot] : buttons) {
            WarningLog warnings;
            // click() does nothing on a disabled button, so this also needs the buttons to be
            // enabled on a newly built page. A disabled one would show up as an empty warning
            // list.
            button->click();
            QCOMPARE(warnings.lines, QStringList{"TBackupScheduleWnd::" + slot + ": Not implemented yet"});
        }
        // The count covers the whole loop, including the click that toggles m_chkEnabled: the box
        // calls its slot but does not emit signalDataChanged itself.
        QCOMPARE(changed.size(), 0);
        for (QLineEdit *edit : {static_cast<QLineEdit *>(w.m_edDirectory), static_cast<QLineEdit *>(w.m_edAddress)}) {
            WarningLog warnings;
            // A line edit emits textChanged() when its text really differs, so each field must not
            // already hold "x". Two fields changed once each give the 2 expected below.
            edit->setText(QStringLiteral("x"));
            QCOMPARE(warnings.lines, QStringList());
        }
        QCOMPARE(changed.size(), 2);
    }

    // The same check for the archiving page. Three check boxes share slotEnableChanged(), so the
    // pairs need not have distinct slot names.
    void archivingConnections()
    {
        BuiltWindowForm<TArchivingWnd> w;
        QSignalSpy changed(&w, &VForm::signalDataChanged);
        const QList<std::pair<QAbstractButton *, QString>> buttons{
            {w.m_chkEnable, "slotEnableChanged()"}, {w.m_chkFolder, "slotEnableChanged()"},
            {w.m_chkRemote, "slotEnableChanged()"}, {w.m_btnSelect, "slotSelect()"},
            {w.m_btnBrowse, "slotBrowse()"}};
        for (const auto &[button, slot] : buttons) {
            WarningLog warnings;
            button->click();
            QCOMPARE(warnings.lines, QStringList{"TArchivingWnd::" + slot + ": Not implemented yet"});
        }
        QCOMPARE(changed.size(), 0);
        // These boxes are wired to the data signal rather than to a warning slot. They too must be
        // enabled on a new form, or click() has no effect and the total below falls short.
        for (QAbstractButton *box : {w.m_chkLocalMess, w.m_chkIncomingMess, w.m_chkOutgoingMess, w.m_chkRelayedMess,
                                     w.m_chkBackupBefore, w.m_chkCompress})
            box->click();
        for (QLineEdit *edit : {static_cast<QLineEdit *>(w.m_edFolder), static_cast<QLineEdit *>(w.m_edRemote),
                                static_cast<QLineEdit *>(w.m_edArchiveDir)})
            edit->setText(QStringLiteral("x"));
        // The item gives index 0 something to refer to. Should adding it emit signalDataChanged as
        // well, the total below would be one too high.
        w.m_cboInterval->addItem(QStringLiteral("day"));
        emit w.m_cboInterval->activated(0);
        // Six check boxes, three line edits and one combo box choice make 10, so a missing or a
        // doubled connection changes the sum.
        QCOMPARE(changed.size(), 10);
    }

    // Rows for dialogConnections(). A form listed here must be a QDialog with buttons named
    // m_btnOK and m_btnCancel. The directory dialog gets the same check in browserForm().
    void dialogConnections_data()
    {
        QTest::addColumn<QString>("form");
        QTest::newRow("TBackupScheduleDlg") << "TBackupScheduleDlg";
        QTest::newRow("TBackupScheduleAdvancedDlg") << "TBackupScheduleAdvancedDlg";
    }
    // Builds a fresh dialog for each of the two buttons, so the result left by OK cannot influence
    // the check of Cancel.
    void dialogConnections()
    {
        QFETCH(QString, form);
        for (const char *button : {"m_btnOK", "m_btnCancel"}) {
            std::unique_ptr<QWidget> w = backupBuild(form);
            // backupBuild() returns a plain QWidget, so the cast has to be verified before the
            // dialog functions are used. The unique_ptr remains the owner.
            auto *dialog = qobject_cast<QDialog *>(w.get());
            QVERIFY(dialog);
            // A new dialog already has the result 0, which equals Rejected. Setting -1, which is
            // neither Accepted nor Rejected, makes sure that a Cancel button without a connection
            // is noticed.
            dialog->setResult(-1);
            // The lookup goes by object name and its result is used at once, so renaming a button
            // in the form ends in a null pointer here and not in a failed comparison.
            w->findChild<QPushButton *>(QLatin1String(button))->click();
            QCOMPARE(dialog->result(), QLatin1String(button) == QLatin1String("m_btnOK") ? int(QDialog::Accepted)
                                                                                       : int(QDialog::Rejected));
        }
    }
};

// Stands inside the namespace so that the class can be named without a prefix. The moc include
// follows after the namespace because a class with Q_OBJECT that is defined in a .cpp file needs
// its generated code in the same file.
VARDO_TEST_MAIN(TestBackupForms)

} // namespace tst_backupforms

#include "tst_backupforms.moc"
