// The removed user's folder question: its generated form on its own (the
// widgets with their kinds and texts, caption, size, tab order, that every
// connection reaches its slot and that the stubs only warn), and which
// buttons the dialog shows for one and for several users.

#include "TestMain.h"

#include "TUserFolderDlg.h"
#include "UserFolderDlg.h"
#include "UserFormChecks.h"
#include "WarningLog.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>

namespace tst_userfolderform {

namespace {

// Stands in for the four stub slots. The overrides note the call and do nothing else, so after a
// test action both the calls and the dialog's result come from the form's own connections.
class RecordingFolderDlg : public TUserFolderDlg
{
public:
    QStringList calls;
    void slotEnableChanged() override { calls << "slotEnableChanged()"; }
    void slotApplyForAll() override { calls << "slotApplyForAll()"; }
    void slotSelectUser() override { calls << "slotSelectUser()"; }
    void slotCancelForAll() override { calls << "slotCancelForAll()"; }
};

using Drive = std::function<void(RecordingFolderDlg *)>;

} // namespace
} // namespace tst_userfolderform
// Placed at global scope for the template specialisation the macro makes. Drive takes a
// RecordingFolderDlg, so it is a type of its own and needs its own declaration.
Q_DECLARE_METATYPE(tst_userfolderform::Drive)
namespace tst_userfolderform {

// The tests up to stubsOnlyWarn() look at the generated form TUserFolderDlg, while forAllButtons()
// builds UserFolderDlg, whose buttons depend on what its constructor is given.
class TestUserFolderForm : public QObject
{
    Q_OBJECT

private slots:
    void widgets_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        const auto row = [](const char *name, const char *kind, const char *text) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(kind) << QString::fromUtf8(text);
        };
        row("m_fra", "QFrame", "");
        row("textLabel1", "QLabel", "");
        // The form keeps the markers %1 and %2 as they are. They stand for the user and the space
        // the messages take, and this test expects them unfilled.
        row("m_lblInfo", "QLabel",
            "By continuing, the user %1 will be deleted from the user database. Additionally, please decide how "
            "to handle the existing user's messages. Currently, the user's messages occupy %2.");
        row("m_bg", "QGroupBox", "Please select one of the options:");
        row("m_rbMove", "QRadioButton", "Move user's message folder to an account of another user");
        row("m_lblMove", "QLabel", "The folder will appear as a subfolder of the selected user.");
        row("m_edUser", "VLineEdit", "");
        row("m_btnSelect", "QPushButton", "Select user...");
        row("m_rbNothing", "QRadioButton", "Do not delete user's message folder");
        row("m_lblNothing", "QLabel", "The folder will be left intact in the store directory.");
        row("m_rbDelete", "QRadioButton", "Delete user's message folder");
        row("m_btnOK", "QPushButton", "OK");
        row("m_btnOKAll", "QPushButton", "OK for All");
        row("m_btnCancel", "QPushButton", "Cancel");
        row("m_btnCancelAll", "QPushButton", "Cancel for All");
    }
    void widgets()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QString, text);
        TUserFolderDlg dlg;
        QWidget *w = dlg.findChild<QWidget *>(name);
        QVERIFY(w);
        QCOMPARE(QString::fromLatin1(w->metaObject()->className()), kind);
        QCOMPARE(userforms::shownText(w), text);
        if (qobject_cast<QRadioButton *>(w))
            QVERIFY(w->font().bold());
    }

    void captionSizeAndChoices()
    {
        TUserFolderDlg dlg;
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Remove user"));
        QVERIFY(dlg.width() >= 403 && dlg.height() >= 299);
        QVERIFY(!dlg.textLabel1->pixmap().isNull());
        QVERIFY(dlg.m_lblInfo->wordWrap());
        QCOMPARE(dlg.m_fra->frameShape(), QFrame::NoFrame);
        // An exclusive group switches m_rbMove off when m_rbDelete is set, which the row "move
        // switched off" depends on.
        QVERIFY(dlg.m_grpChoice->exclusive());
        QCOMPARE(dlg.m_grpChoice->buttons().size(), 3);
        // No accelerator on "OK for All".
        QVERIFY(!dlg.m_btnOKAll->text().contains(u'&'));
    }

    void tabOrder()
    {
        const QStringList order{"m_rbMove", "m_edUser",     "m_btnSelect", "m_rbNothing",   "m_rbDelete",
                                "m_btnOK",  "m_btnOKAll", "m_btnCancel", "m_btnCancelAll"};
        TUserFolderDlg dlg;
        const QString fault = userforms::tabOrderFault(&dlg, order);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    void connections_data()
    {
        QTest::addColumn<Drive>("drive");
        QTest::addColumn<QStringList>("calls");
        // The result is -1 where the action must leave the dialog's result alone, and the QDialog
        // code where it must close the dialog.
        QTest::addColumn<int>("result");
        // Drive(...) is spelled out because the stream operator takes the value's own type, and a
        // bare lambda doesn't match the column.
        QTest::newRow("move switched on") << Drive([](RecordingFolderDlg *d) { d->m_rbMove->setChecked(true); })
                                          << QStringList{"slotEnableChanged()"} << -1;
        // Switching on records one call, which is cleared. Checking m_rbDelete then turns m_rbMove
        // off through the group and must give one new call, so m_rbDelete itself adds none.
        QTest::newRow("move switched off") << Drive([](RecordingFolderDlg *d) {
            d->m_rbMove->setChecked(true);
            d->calls.clear();
            d->m_rbDelete->setChecked(true);
        }) << QStringList{"slotEnableChanged()"} << -1;
        QTest::newRow("user typed") << Drive([](RecordingFolderDlg *d) { d->m_edUser->setText("r@example.com"); })
                                    << QStringList{"slotEnableChanged()"} << -1;
        QTest::newRow("select") << Drive([](RecordingFolderDlg *d) { d->m_btnSelect->click(); })
                                << QStringList{"slotSelectUser()"} << -1;
        // Expects the slot alone: the result stays -1, so the form must not accept the dialog by
        // itself. The same goes for "cancel for all" and rejecting.
        QTest::newRow("ok for all") << Drive([](RecordingFolderDlg *d) { d->m_btnOKAll->click(); })
                                    << QStringList{"slotApplyForAll()"} << -1;
        QTest::newRow("cancel for all") << Drive([](RecordingFolderDlg *d) { d->m_btnCancelAll->click(); })
                                        << QStringList{"slotCancelForAll()"} << -1;
        QTest::newRow("ok") << Drive([](RecordingFolderDlg *d) { d->m_btnOK->click(); }) << QStringList{}
                            << int(QDialog::Accepted);
        QTest::newRow("cancel") << Drive([](RecordingFolderDlg *d) { d->m_btnCancel->click(); }) << QStringList{}
                                << int(QDialog::Rejected);
    }
    void connections()
    {
        QFETCH(Drive, drive);
        QFETCH(QStringList, calls);
        QFETCH(int, result);
        RecordingFolderDlg dlg;
        // A new QDialog has the result 0, which equals QDialog::Rejected. Without the -1 the
        // "cancel" row would pass even if the button did nothing.
        dlg.setResult(-1);
        drive(&dlg);
        QCOMPARE(dlg.calls, calls);
        QCOMPARE(dlg.result(), result);
    }

    void stubsOnlyWarn()
    {
        TUserFolderDlg dlg;
        WarningLog log;
        // The stubs are reached through the widgets, not called directly, so connection and
        // warning are tested together. The order of the steps is the order of the expected lines.
        dlg.m_rbMove->setChecked(true);
        dlg.m_btnSelect->click();
        dlg.m_btnOKAll->click();
        dlg.m_btnCancelAll->click();
        QCOMPARE(log.lines, (QStringList{"TUserFolderDlg::slotEnableChanged(): Not implemented yet",
                                           "TUserFolderDlg::slotSelectUser(): Not implemented yet",
                                           "TUserFolderDlg::slotApplyForAll(): Not implemented yet",
                                           "TUserFolderDlg::slotCancelForAll(): Not implemented yet"}));
    }

    // The "for all" buttons only for several users.
    void forAllButtons_data()
    {
        QTest::addColumn<bool>("several");
        QTest::newRow("one user") << false;
        QTest::newRow("several users") << true;
    }
    void forAllButtons()
    {
        QFETCH(bool, several);
        // The dialog gets a pointer to this object, so it is declared first and outlives the
        // dialog.
        UserFolderAction action;
        action.address = QStringLiteral("ann@example.com");
        action.name = QStringLiteral("ann");
        UserFolderDlg dlg(nullptr, &action, several);
        dlg.initDialog(true);
        // isHidden() tells whether the button itself was hidden. isVisible() wouldn't do, as it is
        // also false for children of a dialog that isn't shown. For one user, several is false and
        // both buttons must be hidden.
        QCOMPARE(dlg.m_btnOKAll->isHidden(), !several);
        QCOMPARE(dlg.m_btnCancelAll->isHidden(), !several);
        QVERIFY(!dlg.m_btnOK->isHidden());
        QVERIFY(!dlg.m_btnCancel->isHidden());
    }
};

VARDO_TEST_MAIN(TestUserFolderForm)
} // namespace tst_userfolderform

#include "tst_userfolderform.moc"
