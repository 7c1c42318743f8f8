/*
 * Tests the functions through which message boxes, input boxes and file choosers are opened, with
 * a hook answering in place of a user. A UtDialogHookScope installs a function that receives a
 * request describing the box and returns an answer, and the tests check both the request and the
 * value the caller gets. Scopes can be nested, and leaving one brings back the hook that was set
 * before. Without a hook the box is reported to a replaceable handler and treated as cancelled.
 */
#include "TestMain.h"

#include "UtDialogs.h"

#include <QWidget>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_dialogs {

namespace {

// Global because recordUnexpected is a free function with no object to write to. The test that
// uses it clears it first.
QStringList g_reported;

void recordUnexpected(const char *description)
{
    // Makes a copy of the text, so nothing depends on the pointer after the handler returns.
    g_reported.append(QString::fromUtf8(description));
}

} // namespace

class TestDialogs : public QObject
{
    Q_OBJECT

private slots:
    void hookAnswersMessageBox()
    {
        QWidget parent;
        // Declared before the scope, whose hook refers to it, so that it is destroyed after the
        // hook is gone. The requests are copied and can be read once the box has been answered.
        QList<UtDialogRequest> seen;
        UtDialogHookScope scope([&seen](const UtDialogRequest &r) {
            seen.append(r);
            UtDialogAnswer a;
            // Differs from the default button Yes, so the result proves that the hook's answer was
            // used and not the default.
            a.button = QMessageBox::No;
            return a;
        });
        QCOMPARE(UtDialogs::question(&parent, QStringLiteral("Caption"), QStringLiteral("<b>Delete?</b>")),
                 QMessageBox::No);
        QCOMPARE(seen.size(), 1);
        const UtDialogRequest &r = seen.first();
        QCOMPARE(r.kind, UtDialogRequest::Message);
        QCOMPARE(r.parent, &parent);
        QCOMPARE(r.icon, QMessageBox::Question);
        QCOMPARE(r.caption, QStringLiteral("Caption"));
        QCOMPARE(r.text, QStringLiteral("<b>Delete?</b>"));
        // The call names no buttons; Yes and No, with Yes as default, are what question() asks for
        // by itself.
        QCOMPARE(r.buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(r.defaultButton, QMessageBox::Yes);
    }

    void hookAnswersInputsAndFiles_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("accepted") << true;
        QTest::newRow("cancelled") << false;
    }
    void hookAnswersInputsAndFiles()
    {
        QFETCH(bool, accept);
        QList<UtDialogRequest> seen;
        UtDialogHookScope scope([&seen, accept](const UtDialogRequest &r) {
            seen.append(r);
            // One answer is filled in for every kind of box, and each call takes the fields it
            // needs. In the cancelled row the fields are filled as well, so the results show that
            // accepted = false overrides them.
            UtDialogAnswer a;
            a.accepted = accept;
            a.text = QStringLiteral("/tmp/answer.xml");
            a.files = QStringList{QStringLiteral("/a"), QStringLiteral("/b")};
            a.selectedFilter = QStringLiteral("XML (*.xml)");
            a.index = 1;
            return a;
        });
        // Starts as the opposite of the expected value, so the check fails if getText does not set
        // it.
        bool ok = !accept;
        const QString secret = UtDialogs::getText(nullptr, QStringLiteral("Login"), QStringLiteral("Password"),
                                                  QLineEdit::Password, QString(), &ok);
        QCOMPARE(ok, accept);
        QCOMPARE(secret, accept ? QStringLiteral("/tmp/answer.xml") : QString());
        QCOMPARE(seen.last().echoMode, QLineEdit::Password);

        QString filter;
        QCOMPARE(UtDialogs::getSaveFileName(nullptr, QStringLiteral("Export"), QStringLiteral("/tmp"),
                                            QStringLiteral("XML (*.xml)"), &filter),
                 accept ? QStringLiteral("/tmp/answer.xml") : QString());
        // A cancelled chooser leaves the filter empty although the answer names one.
        QCOMPARE(filter, accept ? QStringLiteral("XML (*.xml)") : QString());
        QCOMPARE(seen.last().kind, UtDialogRequest::SaveFile);
        QCOMPARE(seen.last().value, QStringLiteral("/tmp"));
        QCOMPARE(seen.last().filter, QStringLiteral("XML (*.xml)"));

        QCOMPARE(UtDialogs::getOpenFileName(nullptr, QStringLiteral("Open")),
                 accept ? QStringLiteral("/tmp/answer.xml") : QString());
        QCOMPARE(seen.last().kind, UtDialogRequest::OpenFile);
        QCOMPARE(UtDialogs::getOpenFileNames(nullptr, QStringLiteral("Open")),
                 accept ? (QStringList{"/a", "/b"}) : QStringList());
        QCOMPARE(UtDialogs::getExistingDirectory(nullptr, QStringLiteral("Folder")),
                 accept ? QStringLiteral("/tmp/answer.xml") : QString());
        QCOMPARE(seen.last().kind, UtDialogRequest::Directory);

        const QStringList items{QStringLiteral("one"), QStringLiteral("two")};
        // Unlike the text and file calls, a cancelled getItem returns the current item, here index
        // 1, "two". When accepted it returns the answer's text, even though that is not one of the
        // items.
        QCOMPARE(UtDialogs::getItem(nullptr, QStringLiteral("Pick"), QStringLiteral("Item"), items, 1,
                                    false, &ok),
                 accept ? QStringLiteral("/tmp/answer.xml") : QStringLiteral("two"));
        QCOMPARE(ok, accept);
        QCOMPARE(seen.last().items, items);

        // Expects 1 in both rows: accepted takes the answer's index, cancelled takes the escape
        // index, and both are 1.
        QCOMPARE(UtDialogs::choice(nullptr, QMessageBox::Warning, QStringLiteral("C"), QStringLiteral("T"),
                                   {QStringLiteral("Retry"), QStringLiteral("Skip")}, 0, 1),
                 1);
        QCOMPARE(seen.last().buttonTexts, (QStringList{"Retry", "Skip"}));
        QCOMPARE(seen.last().escapeIndex, 1);
    }

    void scopeRestoresPreviousHook()
    {
        QVERIFY(!UtDialogs::hasHook());
        {
            // Each scope answers with a button of its own, so the returned button tells which hook
            // was in force: Abort inside the inner block, Ok again after it. No hook may remain
            // once the outer block ends.
            UtDialogHookScope outer([](const UtDialogRequest &) {
                UtDialogAnswer a;
                a.button = QMessageBox::Ok;
                return a;
            });
            {
                UtDialogHookScope inner([](const UtDialogRequest &) {
                    UtDialogAnswer a;
                    a.button = QMessageBox::Abort;
                    return a;
                });
                QCOMPARE(UtDialogs::warning(nullptr, QString(), QString()), QMessageBox::Abort);
            }
            QCOMPARE(UtDialogs::warning(nullptr, QString(), QString()), QMessageBox::Ok);
        }
        QVERIFY(!UtDialogs::hasHook());
    }

    // The test main reports any box that no hook answers; here a recorder
    // stands in for it, and the box is answered as cancelled.
    void unansweredBoxIsReportedNotShown()
    {
        // The previous handler is kept so that it can be put back for the tests that follow.
        const UtUnexpectedDialogHandler previous = utDialogsSetUnexpectedHandler(&recordUnexpected);
        QVERIFY2(previous, "the test main installs a handler for unexpected boxes");
        g_reported.clear();
        const auto button = UtDialogs::message(nullptr, QMessageBox::Critical, QStringLiteral("Cap"),
                                               QStringLiteral("Text"),
                                               QMessageBox::Ok | QMessageBox::Cancel);
        const QString file = UtDialogs::getSaveFileName(nullptr, QStringLiteral("Save"));
        // The only button is also the escape choice, so being cancelled yields index 0.
        const int index = UtDialogs::choice(nullptr, QMessageBox::Warning, QStringLiteral("C"),
                                            QStringLiteral("T"), {QStringLiteral("a")}, 0, 0);
        // Put back before the results are checked, since a failing QCOMPARE returns from the
        // function at once and would leave the recorder installed.
        utDialogsSetUnexpectedHandler(previous);
        QCOMPARE(button, QMessageBox::Cancel);
        QVERIFY(file.isEmpty());
        QCOMPARE(index, 0);
        // One report for each of the three calls, in call order, so the first describes the
        // message box with its caption and text.
        QCOMPARE(g_reported.size(), 3);
        QCOMPARE(g_reported.first(), QStringLiteral("unexpected message box \"Cap\": Text"));
    }
};

VARDO_TEST_MAIN(TestDialogs)
} // namespace tst_dialogs
#include "tst_dialogs.moc"
