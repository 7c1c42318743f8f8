/*
 * Drives the network-disk authentication dialog of the Windows backup settings against a simulated
 * server and checks what ends up in the StoreBackup table. Each test opens the Backup window and
 * installs a handler in s.dialog. It then clicks the authentication button, and the handler fills
 * in the dialog and closes or retries it. What the dialog accepts first lands in the window's
 * settings row, and s.apply() turns it into SQL, which the tests compare with the expected
 * statements. Message boxes are answered from s.boxAnswers, so these must be set before the click.
 */
#include "TestMain.h"

#include "BackupConsole.h"
#include "BackupScheduleUserDlg.h"
#include "DBCtrl.h"
#include "DBRow.h"
#include "DBTable.h"
#include "VpbConst.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_backupuser {

namespace {

const QString userWantCorrect = QStringLiteral("<nobr><br>Do you want to correct the problem?</nobr>");
// Built from userWantCorrect during static initialization, so it must stay below it: within one
// source file such constants are initialized from top to bottom.
const QString userFormat =
    QStringLiteral("You should specify the user name in this format: 'domain\\username'.") + userWantCorrect;

// Typing as the administrator does: the field first gets the focus.
void userType(QLineEdit *edit, const QString &text)
{
    // sendEvent delivers the event directly and returns once it is handled, so the window need not
    // be active and the caller can check the field on its next line.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &in);
    for (QChar c : text) {
        // QTest::keyClicks takes Latin-1 only; the key events carry the text.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &release);
    }
}

} // namespace

// All tests share the one BackupConsole s. Its simulator lives from initTestCase to
// cleanupTestCase, while init and cleanup run around each test and each data row, so tests must
// not rely on one another's settings.
class TestBackupUser : public QObject
{
    Q_OBJECT

    BackupConsole s;

    // The Backup tab of a Windows server.
    BackupScheduleWnd *open()
    {
        // The server settings and the directory must be in place before openBackup(), and a test
        // needing further stored values writes them before calling open(). A failed step gives
        // null, so callers check the pointer first.
        if (!s.sim->setInfo(QStringLiteral("OsCode"), QStringLiteral("0")))
            return nullptr;
        s.store(QStringLiteral("Backup"), QStringLiteral("Enabled"), QStringLiteral("0"));
        s.store(QStringLiteral("Directories"), QStringLiteral("BackupDir"), QStringLiteral("C:\\Backup"));
        if (!s.makeDirectories({QStringLiteral("/C/Backup")}))
            return nullptr;
        return s.openBackup();
    }
    // Runs the dialog from "Specify..." with `edit`, then OK (and OK
    // again while refused, at most `tries` times).
    bool specify(BackupScheduleWnd *p, const std::function<void(BackupScheduleUserDlg *)> &edit)
    {
        bool accepted = false;
        s.dialog = [&](QDialog *d) {
            auto *dlg = dynamic_cast<BackupScheduleUserDlg *>(d);
            // A failing QVERIFY leaves only this lambda. accepted then stays false, so a caller
            // that checks the result of specify() stops as well.
            QVERIFY(dlg);
            edit(dlg);
            dlg->accept();
            accepted = dlg->result() == QDialog::Accepted;
        };
        // The handler has to run inside click(), because accepted is read straight afterwards.
        p->m_btnAuthentication->click();
        return accepted;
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

    void placeholders_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("placeholder");
        QTest::newRow("no password") << false << VpbConst::dummyTextNewPassword();
        QTest::newRow("stored password") << true << "[To change the saved password, click here]";
    }
    void placeholders()
    {
        QFETCH(bool, stored);
        QFETCH(QString, placeholder);
        // Stored before open(), so that the window loads a row which already has a password.
        if (stored)
            s.store(QStringLiteral("StoreBackup"), QStringLiteral("Password"), QStringLiteral("NUL:old"));
        BackupScheduleWnd *p = open();
        QVERIFY(p);
        QVERIFY(!p->m_btnAuthentication->isHidden());
        specify(p, [&](BackupScheduleUserDlg *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Backup - Network Disk Authentication"));
            QCOMPARE(d->m_edPassword->getDummyText(), placeholder);
            QCOMPARE(d->m_edPassword->text(), placeholder);
            QCOMPARE(d->m_edPassword->echoMode(), QLineEdit::Normal);
            QVERIFY(!d->m_edConfirmPassword->isEnabled());
            QVERIFY(!d->m_edConfirmPassword->getDummyEnabled());
            // The confirmation field is enabled by the first typed character and stays enabled
            // after erasing, so an emptied password still counts as a change.
            userType(d->m_edPassword, QStringLiteral("x"));
            QVERIFY(d->m_edConfirmPassword->isEnabled());
            d->m_edPassword->backspace();
            QVERIFY(d->m_edConfirmPassword->isEnabled());
            d->m_edUser->setText(QStringLiteral("corp\\backup"));
        });
        // The backslash is doubled in the SQL text only: corp\backup is sent as corp\\backup. In
        // the second data row the empty password replaces the stored one.
        s.apply();
        // Typed and erased: the empty plain form.
        QCOMPARE(s.changes(), QStringList{"update StoreBackup set RemoteUser='corp\\\\backup', Password='NUL:'"});
        QVERIFY(s.sim->verifyPassword(QStringLiteral("StoreBackup"), {}, QStringLiteral("Password"), QString()));
    }

    void userWithoutPasswordWritesTheUserOnly()
    {
        BackupScheduleWnd *p = open();
        QVERIFY(p);
        QVERIFY(specify(p, [](BackupScheduleUserDlg *d) { d->m_edUser->setText(QStringLiteral("corp\\backup")); }));
        QCOMPARE(s.boxes(), 0);
        s.apply();
        // The untouched password field adds no Password column to the update, unlike the typed and
        // erased one in placeholders(). The placeholder text is therefore not taken for a
        // password.
        QCOMPARE(s.changes(), QStringList{"update StoreBackup set RemoteUser='corp\\\\backup'"});
        QCOMPARE(s.stored(QStringLiteral("StoreBackup"), QStringLiteral("RemoteUser")), QStringLiteral("corp\\backup"));
    }

    void typedPasswordIsStoredHashed()
    {
        BackupScheduleWnd *p = open();
        QVERIFY(p);
        QVERIFY(specify(p, [](BackupScheduleUserDlg *d) {
            d->m_edUser->setText(QStringLiteral("corp\\backup"));
            userType(d->m_edPassword, QStringLiteral("Disk-Pass1"));
            // The confirmation must be typed second: it is disabled until the password field gets
            // a character, and a disabled widget ignores key events.
            userType(d->m_edConfirmPassword, QStringLiteral("Disk-Pass1"));
        }));
        // Until the apply, the row holds the typed password in plain form behind the NUL: prefix.
        // The checks below show that the stored value no longer contains it.
        QCOMPARE(p->settingsTable()->rows().front()->text("Password"), QStringLiteral("NUL:Disk-Pass1"));
        s.sim->clearStatements();
        s.apply();
        QCOMPARE(s.boxes(), 0);
        // The existence check before the apply gets the typed password.
        QVERIFY(s.sent().contains(QStringLiteral("select ListDir(\"C:/Backup\", \"corp\\\\backup\", \"Disk-Pass1\")")));
        QVERIFY(s.sim->verifyPassword(QStringLiteral("StoreBackup"), {}, QStringLiteral("Password"),
                                      QStringLiteral("Disk-Pass1")));
        QVERIFY(!s.stored(QStringLiteral("StoreBackup"), QStringLiteral("Password")).contains(QStringLiteral("Disk-Pass1")));
        // Reloaded, the server answers only its marker: the user name alone goes.
        s.console->close();
        // A new console on the same simulator keeps the stored data but forgets the typed
        // password. open() is not used here, as it would store the backup settings again.
        s.console = std::make_unique<ConsoleOnFixture>(*s.sim);
        p = s.openBackup();
        QVERIFY(p);
        p->m_edAddress->setText(QStringLiteral("bob@example.com"));
        s.sim->clearStatements();
        s.apply();
        QVERIFY(s.sent().contains(QStringLiteral("select ListDir(\"C:/Backup\", \"corp\\\\backup\")")));
    }

    void mismatchIsRefusedBeforeTheQuestions()
    {
        BackupScheduleWnd *p = open();
        QVERIFY(p);
        bool firstRefused = false;
        s.dialog = [&](QDialog *d) {
            auto *dlg = dynamic_cast<BackupScheduleUserDlg *>(d);
            QVERIFY(dlg);
            userType(dlg->m_edPassword, QStringLiteral("one"));
            userType(dlg->m_edConfirmPassword, QStringLiteral("two"));
            dlg->accept();
            firstRefused = dlg->result() != QDialog::Accepted;
            // The user name is empty too, which would bring up a question of its own, as in
            // userNames(). A single box shows that the password comparison comes first and ends
            // the attempt.
            QCOMPARE(s.boxTexts(), QStringList{"Invalid confirmation password"});
            QCOMPARE(dlg->row()->text("RemoteUser"), QString());
        };
        p->m_btnAuthentication->click();
        QVERIFY(firstRefused);
        QVERIFY(s.ctrl()->isEmpty());
    }

    void userNames_data()
    {
        // A well-formed name has exactly one backslash with text on both sides. The questions
        // column lists the boxes of one full pass in which each is answered No.
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<QStringList>("questions");
        QTest::newRow("no backslash") << "backup" << false << QStringList{userFormat};
        QTest::newRow("leading") << "\\backup" << false << QStringList{userFormat};
        QTest::newRow("trailing") << "corp\\" << false << QStringList{userFormat};
        QTest::newRow("two") << "a\\b\\c" << false << QStringList{userFormat};
        QTest::newRow("empty") << "" << false << QStringList{userFormat};
        QTest::newRow("empty with a password")
            << "" << true << QStringList{"You should fill the user name." + userWantCorrect, userFormat};
        QTest::newRow("well formed") << "corp\\backup" << false << QStringList();
    }
    void userNames()
    {
        QFETCH(QString, user);
        QFETCH(bool, typed);
        QFETCH(QStringList, questions);
        BackupScheduleWnd *p = open();
        QVERIFY(p);
        // Yes refuses with the focus in the name; No keeps the name.
        s.boxAnswers = {QMessageBox::Yes};
        // The first OK stops at the first question, answered Yes; the second goes through all of
        // them with No. For the empty name with a password the answers are Yes, No, No, and the
        // boxes are the name question twice, then the format question.
        for (int i = 0; i < questions.size(); ++i)
            s.boxAnswers << QMessageBox::No;
        int tries = 0;
        s.dialog = [&](QDialog *d) {
            auto *dlg = dynamic_cast<BackupScheduleUserDlg *>(d);
            QVERIFY(dlg);
            dlg->m_edUser->setText(user);
            if (typed) {
                userType(dlg->m_edPassword, QStringLiteral("pw"));
                userType(dlg->m_edConfirmPassword, QStringLiteral("pw"));
            }
            // tries stays at the number of the accepted attempt. If both are refused the loop
            // leaves it at 3, which fails either comparison below.
            for (tries = 1; tries <= 2; ++tries) {
                dlg->m_edPassword->setFocus(); // the focus elsewhere before OK
                dlg->accept();
                if (dlg->result() == QDialog::Accepted)
                    break;
                QCOMPARE(dlg->focusWidget(), static_cast<QWidget *>(dlg->m_edUser));
            }
        };
        p->m_btnAuthentication->click();
        if (questions.isEmpty()) {
            QCOMPARE(tries, 1);
            QCOMPARE(s.boxes(), 0);
        } else {
            QCOMPARE(tries, 2);
            QCOMPARE(s.boxTexts(), QStringList{questions.first()} + questions);
        }
        // Even a malformed name reaches the row unchanged once the questions are answered No.
        QCOMPARE(p->settingsTable()->rows().front()->text("RemoteUser"), user);
    }

    void passwordTakesAtMost24Bytes()
    {
        BackupScheduleWnd *p = open();
        QVERIFY(p);
        specify(p, [](BackupScheduleUserDlg *d) {
            // The limit counts UTF-8 bytes, not characters: twelve é take 2 bytes each and fill
            // all 24, so the x is dropped. Of the 25 one-byte letters below, 24 remain.
            userType(d->m_edPassword, QString(12, QChar(0x00e9)) + QStringLiteral("x"));
            QCOMPARE(d->m_edPassword->getPassword(), QString(12, QChar(0x00e9)));
            userType(d->m_edConfirmPassword, QString(25, u'a'));
            QCOMPARE(d->m_edConfirmPassword->getPassword().size(), 24);
        });
    }

    void cancelWritesNothing()
    {
        BackupScheduleWnd *p = open();
        QVERIFY(p);
        s.dialog = [](QDialog *d) {
            auto *dlg = dynamic_cast<BackupScheduleUserDlg *>(d);
            dlg->m_edUser->setText(QStringLiteral("corp\\x"));
            dlg->reject();
        };
        p->m_btnAuthentication->click();
        // Proves that the dialog really opened; without it the checks for no change would also
        // pass if the click did nothing.
        QCOMPARE(s.dialogs, 1);
        QVERIFY(s.ctrl()->isEmpty());
        QCOMPARE(p->settingsTable()->rows().front()->text("RemoteUser"), QString());
    }
};

// The class is declared in a .cpp file with Q_OBJECT, so the generated .moc file has to be
// included below, after the full class definition.
VARDO_TEST_MAIN(TestBackupUser)

} // namespace tst_backupuser

#include "tst_backupuser.moc"
