// The mail address dialog in its two forms, with the picker behind Select.

#include "TestMain.h"

#include "FindUserDlg.h"
#include "MailAddressDlg.h"
#include "VListView.h"
#include "accounts_server.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_mailaddress {

// The dialog has a local-part form, with the domain in a label, and a full-address form with a
// Select button that opens the user picker. The sample server is started once and supplies the
// picker's rows; message boxes and modal dialogs are caught by a SeamRecorder.
class TestMailAddress : public QObject
{
    Q_OBJECT

    AccountsServer server;

    // Keeps the texts of message boxes alone, so other recorded requests do not disturb the
    // comparison.
    static QStringList boxTexts(SeamRecorder &seam)
    {
        QStringList out;
        for (const UtDialogRequest &r : seam.requests)
            if (r.kind == UtDialogRequest::Message)
                out << r.text;
        return out;
    }

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(server.startWithSamples(&error), qPrintable(error));
    }

    void addLocalPart()
    {
        MailAddressDlg dlg(nullptr, QString(), QStringLiteral("example.com"));
        dlg.initDialog(true);
        // While the field is empty OK is disabled and Cancel is the default, so Enter cannot
        // confirm nothing. The first valid input turns both round.
        QVERIFY(!dlg.m_btnOk->isEnabled());
        QVERIFY(dlg.m_btnCancel->isDefault());
        QVERIFY(dlg.m_btnSelect->isHidden());
        QCOMPARE(dlg.m_lblDomain->text(), QStringLiteral("@example.com"));
        // Key clicks pass through the validator one character at a time, so the "@" is dropped and
        // the "x" after it still arrives. setText would not behave like this.
        QTest::keyClicks(dlg.m_edAddress, QStringLiteral("bob@x"));
        QCOMPARE(dlg.m_edAddress->text(), QStringLiteral("bobx")); // "@" cannot be typed
        QVERIFY(dlg.m_btnOk->isEnabled());
        QVERIFY(dlg.m_btnOk->isDefault());
        dlg.accept();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.fullAddress(), QStringLiteral("bobx@example.com"));
    }

    void editForms_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("label");
        QTest::newRow("address") << "ann@example.com" << "ann" << "@example.com";
        // The split is at the first "@", and the label keeps the sign: "a@b@c" becomes "a" and
        // "@b@c". Joining the two gives back the original, which the last comparison in editForms
        // relies on.
        QTest::newRow("split at the first @") << "a@b@c" << "a" << "@b@c";
        QTest::newRow("without @") << "postmaster" << "postmaster" << "";
    }

    void editForms()
    {
        QFETCH(QString, address);
        QFETCH(QString, field);
        QFETCH(QString, label);
        MailAddressDlg dlg(nullptr, 0, address, QString());
        dlg.initDialog(true);
        QCOMPARE(dlg.m_edAddress->text(), field);
        QCOMPARE(dlg.m_lblDomain->text(), label);
        // Nothing was edited, so accept must succeed even for addresses that are not well formed,
        // such as "a@b@c" and "postmaster".
        dlg.accept();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.fullAddress(), address);
    }

    void lengthLimits()
    {
        MailAddressDlg local(nullptr, QString(), QStringLiteral("example.com"));
        local.initDialog(true);
        // 130 characters are typed and 127 stay, so the surplus is cut off as it is typed.
        QTest::keyClicks(local.m_edAddress, QString(130, u'a'));
        QCOMPARE(local.m_edAddress->text().size(), 127);
        MailAddressDlg full(nullptr, MailAddressDlg::FullAddress, QString(), QString());
        full.initDialog(true);
        QCOMPARE(full.m_edAddress->maxLength(), 255);
        // The dialog is never shown, so isVisible would be false for every child. isHidden tells
        // which widgets were hidden on purpose.
        QVERIFY(full.m_lblDomain->isHidden());
        QVERIFY(!full.m_btnSelect->isHidden());
        QVERIFY(full.m_btnSelect->isDefault());
        QVERIFY(full.m_edName->isHidden());
    }

    // What OK accepts: a kept address the validator refuses can be kept
    // unchanged, a changed one must be valid, and a comma or a control
    // character never passes.
    void accepting_data()
    {
        QTest::addColumn<uint>("flags");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("typed"); // null: left as it was
        QTest::addColumn<bool>("accepted");
        QTest::newRow("full, valid") << 1u << "" << "ann@example.com" << true;
        QTest::newRow("full, ends with @") << 1u << "" << "ann@" << false;
        QTest::newRow("full, begins with @") << 1u << "" << "@example.com" << false;
        QTest::newRow("full, no @") << 1u << "" << "ann" << false;
        // A null text leaves the field alone, which differs from typing an empty one. The blank
        // makes the kept address invalid, yet it passes because it was not changed.
        QTest::newRow("full, invalid kept unchanged") << 1u << "old one@example.com" << QString()
                                                      << true;
        QTest::newRow("full, invalid kept changed") << 1u << "old one@example.com"
                                                    << "new one@example.com" << false;
        QTest::newRow("full, invalid kept made valid") << 1u << "old one@example.com"
                                                       << "new@example.com" << true;
        // The kept address is one the validator refuses, so this row tests the field without it.
        // accept itself then has to catch the comma.
        QTest::newRow("full, comma without validator")
            << 1u << "old one@example.com" << "a@example.com,b@example.com" << false;
        QTest::newRow("full, control character without validator")
            << 1u << "old one@example.com" << "a@example.com\nb" << false;
        // The exception for unchanged addresses does not extend to commas: this one is refused
        // although nobody edited it.
        QTest::newRow("full, comma kept") << 1u << "a@x.org,b@x.org" << QString() << false;
        QTest::newRow("local, comma kept") << 0u << "a,b@example.com" << QString() << false;
        QTest::newRow("local, comma typed without validator") << 0u << "a b@example.com"
                                                              << "x,y" << false;
        QTest::newRow("local, tab typed without validator") << 0u << "a b@example.com"
                                                            << "x\ty" << false;
        QTest::newRow("local, invalid kept unchanged") << 0u << "a b@example.com" << QString()
                                                       << true;
        QTest::newRow("full with name, valid") << 3u << "" << "list@example.org" << true;
    }

    void accepting()
    {
        QFETCH(uint, flags);
        QFETCH(QString, kept);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        SeamRecorder seam;
        // Confirms the error box at once, so that a refused accept returns to the test.
        seam.answer = [](const UtDialogRequest &) {
            UtDialogAnswer a;
            a.button = QMessageBox::Ok;
            return a;
        };
        MailAddressDlg dlg(nullptr, flags, kept, QString());
        dlg.show();
        dlg.initDialog(true);
        // setText is used in place of key clicks, so that texts the validator would stop while
        // typing still reach accept.
        if (!typed.isNull())
            dlg.m_edAddress->setText(typed);
        dlg.accept();
        // A refused accept must leave the result at its initial value, which is not Accepted, and
        // show exactly one box. A successful one shows none.
        QCOMPARE(dlg.result() == QDialog::Accepted, accepted);
        QCOMPARE(boxTexts(seam),
                 accepted ? QStringList() : QStringList({"The email address is not in valid format."}));
    }

    void selectFillsAddressAndName_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("accepted") << true;
        QTest::newRow("cancelled") << false;
    }

    void selectFillsAddressAndName()
    {
        QFETCH(bool, accept);
        SeamRecorder seam;
        QString caption;
        // Runs in the middle of the click on Select and plays the user inside the picker. Requests
        // that are not the picker get a default answer.
        seam.answer = [&](const UtDialogRequest &r) {
            UtDialogAnswer a;
            auto *picker = dynamic_cast<FindUserDlg *>(r.dialog);
            if (!picker)
                return a;
            caption = picker->windowTitle();
            // The picker loads its rows asynchronously, so looking for "ann" before the list is
            // enabled could find nothing.
            waitUntil([&] { return picker->m_lvUser->isEnabled(); });
            for (int i = 0; i < picker->m_lvUser->topLevelItemCount(); ++i)
                if (picker->m_lvUser->topLevelItem(i)->text(0) == QLatin1String("ann"))
                    picker->m_lvUser->topLevelItem(i)->setSelected(true);
            if (accept)
                picker->accept();
            else
                picker->reject();
            // Hands the picker's own result back to the code that opened it, which is how the mail
            // dialog tells an accepted choice from a cancelled one.
            a.result = picker->result();
            return a;
        };
        MailAddressDlg dlg(nullptr, MailAddressDlg::FullAddress | MailAddressDlg::WithFullName,
                           QString(), QString());
        dlg.initDialog(true);
        QVERIFY(!dlg.m_edName->isHidden());
        QTest::mouseClick(dlg.m_btnSelect, Qt::LeftButton);
        QCOMPARE(seam.count(UtDialogRequest::Modal), 1);
        QCOMPARE(caption, QStringLiteral("Find User"));
        // One picker run fills both address and name. After a cancelled one both fields stay
        // empty.
        QCOMPARE(dlg.m_edAddress->text(), accept ? QStringLiteral("ann@example.com") : QString());
        QCOMPARE(dlg.m_edName->text(), accept ? QStringLiteral("Ann Miller") : QString());
        if (accept) {
            dlg.accept();
            QCOMPARE(dlg.fullAddress(), QStringLiteral("ann@example.com"));
            QCOMPARE(dlg.fullName(), QStringLiteral("Ann Miller"));
        } else {
            dlg.reject();
            QCOMPARE(dlg.fullAddress(), QString());
        }
    }

    void cancelKeepsTheKeptValues()
    {
        MailAddressDlg dlg(nullptr, 3, QStringLiteral("a@example.org"), QStringLiteral("A"));
        dlg.initDialog(true);
        QCOMPARE(dlg.m_edName->text(), QStringLiteral("A"));
        dlg.m_edAddress->setText(QStringLiteral("b@example.org"));
        dlg.m_edName->setText(QStringLiteral("B"));
        dlg.reject();
        // After reject the edited texts are dropped. The address is again the one passed in,
        // whereas the name comes back empty and not as "A".
        QCOMPARE(dlg.fullAddress(), QStringLiteral("a@example.org"));
        QCOMPARE(dlg.fullName(), QString());
    }
};

VARDO_TEST_MAIN(TestMailAddress)
} // namespace tst_mailaddress
#include "tst_mailaddress.moc"
