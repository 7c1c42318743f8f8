/*
 * Tests modal dialogs and popup menus run through UtDialogs, together with its request log, its
 * showing state, its text escaping and its button codes. A hook stands in for the user: it is
 * called while the dialog or menu is being asked, and can act on the dialog itself or return an
 * answer that becomes the result. With no hook a modal run is rejected and a handler receives a
 * text naming the dialog. The log is kept between calls, so the tests that read it clear it first.
 */
#include "TestMain.h"

#include "UtDialogs.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QSignalSpy>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_dialogseam {

namespace {

// Filled by the handler below, which as a free function has no other place to store the text.
QStringList g_unexpected;

void recordUnexpected(const char *description)
{
    g_unexpected << QString::fromUtf8(description);
}

// Q_OBJECT gives the class its own name in the meta-object; without it the class name would read
// "QDialog" and the report could not contain "NamedDialog".
class NamedDialog : public QDialog
{
    Q_OBJECT
};

} // namespace

class TestDialogSeam : public QObject
{
    Q_OBJECT

private slots:
    void modalRunIsShownToTheHook_data();
    void modalRunIsShownToTheHook();
    void unansweredModalRunFailsNamingIt();
    void popupOffersEntriesAndTriggersChoice();
    void showingOnlyWhileAsked();
    void requestsAreLogged();
    void escapeForRichText_data();
    void escapeForRichText();
    void buttonCodes_data();
    void buttonCodes();
};

void TestDialogSeam::modalRunIsShownToTheHook_data()
{
    QTest::addColumn<int>("hookAction"); // 0 answer only, 1 accept, 2 reject
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("result");
    QTest::newRow("answer accepted") << 0 << int(QDialog::Accepted) << int(QDialog::Accepted);
    QTest::newRow("answer rejected") << 0 << int(QDialog::Rejected) << int(QDialog::Rejected);
    // The hook's own accept or reject wins: in this row and the next the answer says the opposite
    // and must be ignored.
    QTest::newRow("hook accepts") << 1 << int(QDialog::Rejected) << int(QDialog::Accepted);
    QTest::newRow("hook rejects") << 2 << int(QDialog::Accepted) << int(QDialog::Rejected);
}

void TestDialogSeam::modalRunIsShownToTheHook()
{
    QFETCH(int, hookAction);
    QFETCH(int, answer);
    QFETCH(int, result);
    NamedDialog d;
    bool visibleInHook = false;
    UtDialogHookScope scope([&](const UtDialogRequest &r) {
        // True only if the request is a modal one for this very dialog and the dialog is already
        // visible when the hook runs. It stays false if the hook is never called.
        visibleInHook = r.kind == UtDialogRequest::Modal && r.dialog == &d && d.isVisible();
        if (hookAction == 1)
            d.accept();
        else if (hookAction == 2)
            d.reject();
        UtDialogAnswer a;
        a.result = answer;
        return a;
    });
    QCOMPARE(UtDialogs::exec(&d), result);
    QVERIFY(visibleInHook);
    // Holds in the rows with an answer only too, where the hook does not close the dialog itself.
    QVERIFY(!d.isVisible());
}

void TestDialogSeam::unansweredModalRunFailsNamingIt()
{
    g_unexpected.clear();
    const UtUnexpectedDialogHandler before = utDialogsSetUnexpectedHandler(recordUnexpected);
    NamedDialog d;
    d.setWindowTitle(QStringLiteral("Chooser"));
    const int result = UtDialogs::exec(&d);
    // Put back before the checks, because a failing one leaves the function at once.
    utDialogsSetUnexpectedHandler(before);
    QCOMPARE(result, int(QDialog::Rejected));
    QVERIFY(!d.isVisible());
    QCOMPARE(g_unexpected.size(), 1);
    // The report has to contain both the window title and the class name; on failure the text
    // itself is printed.
    QVERIFY2(g_unexpected.first().contains(QLatin1String("Chooser"))
                 && g_unexpected.first().contains(QLatin1String("NamedDialog")),
             qPrintable(g_unexpected.first()));
}

void TestDialogSeam::popupOffersEntriesAndTriggersChoice()
{
    QMenu menu;
    QAction *add = menu.addAction(QStringLiteral("Add"));
    menu.addSeparator();
    QAction *remove = menu.addAction(QStringLiteral("Remove"));
    QSignalSpy triggered(remove, &QAction::triggered);
    QPoint asked;
    UtDialogHookScope scope([&](const UtDialogRequest &r) {
        asked = QPoint(r.x, r.y);
        UtDialogAnswer a;
        if (r.kind == UtDialogRequest::Popup)
            a.action = r.menu->actions().last();
        return a;
    });
    UtDialogs::clearRequestLog();
    // The chosen action is both returned and triggered, exactly once as the spy confirms.
    QCOMPARE(UtDialogs::popup(&menu, QPoint(10, 20)), remove);
    QCOMPARE(asked, QPoint(10, 20));
    QCOMPARE(triggered.size(), 1);
    // The log entry lists the texts of the menu's entries and passes over the separator between
    // them.
    QVERIFY(UtDialogs::requestLog().first().contains(QLatin1String("Add, Remove")));
    (void)add;
}

void TestDialogSeam::showingOnlyWhileAsked()
{
    bool inside = false;
    UtDialogHookScope scope([&](const UtDialogRequest &) {
        // Read while the warning is waiting for its answer, the one moment when the state must be
        // true. The variable starts as false, so a hook that never ran would fail the test.
        inside = UtDialogs::isShowing();
        return UtDialogAnswer();
    });
    QVERIFY(!UtDialogs::isShowing());
    UtDialogs::warning(nullptr, QStringLiteral("c"), QStringLiteral("t"));
    QVERIFY(inside);
    QVERIFY(!UtDialogs::isShowing());
}

void TestDialogSeam::requestsAreLogged()
{
    // Default answers are enough, since only the logging matters here and the results are not
    // read.
    UtDialogHookScope scope([](const UtDialogRequest &) { return UtDialogAnswer(); });
    UtDialogs::clearRequestLog();
    UtDialogs::warning(nullptr, QStringLiteral("Caption"), QStringLiteral("first"));
    UtDialogs::getText(nullptr, QStringLiteral("Caption"), QStringLiteral("second"));
    const QStringList log = UtDialogs::requestLog();
    // One entry per request in call order, each with the text that was asked.
    QCOMPARE(log.size(), 2);
    QVERIFY(log.at(0).contains(QLatin1String("Caption")) && log.at(0).contains(QLatin1String("first")));
    QVERIFY(log.at(1).contains(QLatin1String("second")));
}

void TestDialogSeam::escapeForRichText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("escaped");
    QTest::newRow("markup") << "<b>x</b> & \"y\"" << "&lt;b&gt;x&lt;/b&gt; &amp; &quot;y&quot;";
    // Both "\n" and "\r\n" become a single <br>, so the carriage return must not leave a second
    // break or a stray character.
    QTest::newRow("line feeds") << "a\nb\r\nc" << "a<br>b<br>c";
    QTest::newRow("plain") << "plain" << "plain";
}

void TestDialogSeam::escapeForRichText()
{
    QFETCH(QString, text);
    QFETCH(QString, escaped);
    QCOMPARE(UtDialogs::escape(text), escaped);
}

void TestDialogSeam::buttonCodes_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("code");
    QTest::newRow("ok") << int(QMessageBox::Ok) << 1;
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << 2;
    QTest::newRow("yes") << int(QMessageBox::Yes) << 3;
    QTest::newRow("no") << int(QMessageBox::No) << 4;
    // A box closed without a button gets the same code as Cancel, 2.
    QTest::newRow("closed") << int(QMessageBox::NoButton) << 2;
}

void TestDialogSeam::buttonCodes()
{
    QFETCH(int, button);
    QFETCH(int, code);
    // The data column holds plain integers, so the value is cast back to the button type for the
    // call.
    QCOMPARE(UtDialogs::code(QMessageBox::StandardButton(button)), code);
}

VARDO_TEST_MAIN(TestDialogSeam)
} // namespace tst_dialogseam
#include "tst_dialogseam.moc"
