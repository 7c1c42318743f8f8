// The dialog mixin: remembered geometry, optimal size and Ctrl+Tab.

#include "TestMain.h"

#include "UtDebugObject.h"
#include "VpbDialogUtils.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_dialogutils {

namespace {

// A small form with the children the mixin looks for.
class TestForm : public QDialog
{
public:
    // Builds the children under fixed object names, since the lookup goes by name: the dialog
    // tests search for m_tabs, and so does the message about a missing tab widget. The dialog's
    // own name appears in that message too.
    TestForm(QWidget *parent, const char *name, bool withTabs, bool modal, Qt::WindowFlags flags)
        : QDialog(parent, flags)
    {
        setObjectName(QString::fromLatin1(name));
        setModal(modal);
        auto *layout = new QVBoxLayout(this);
        auto *frame = new QFrame(this);
        frame->setObjectName(QStringLiteral("m_fra"));
        auto *inner = new QVBoxLayout(frame);
        m_label = new QLabel(QStringLiteral("Some text"), frame);
        inner->addWidget(m_label);
        layout->addWidget(frame);
        // Leaving the tab widget out gives the form that missingTabWidgetIsLogged() needs.
        if (withTabs) {
            auto *tabs = new QTabWidget(this);
            tabs->setObjectName(QStringLiteral("m_tabs"));
            tabs->addTab(new QWidget, QStringLiteral("One"));
            tabs->addTab(new QWidget, QStringLiteral("Two"));
            layout->addWidget(tabs);
        }
    }

    // Kept so that a test can lengthen the text and thereby change the size the content needs.
    QLabel *m_label = nullptr;
    // True while the form is being filled. The tests set it around optimalResize(), which leaves
    // the size alone when it is false.
    bool m_updating = false;
};

using RememberingDlg = VpbDialogUtils<TestForm, 1>;
// Adds nothing but a type of its own. Static members exist once per template instance, so the
// dialog built on this form has its own remembered geometry, apart from that of RememberingDlg.
struct OtherForm : TestForm
{
    using TestForm::TestForm;
};
using PlainDlg = VpbDialogUtils<OtherForm, 1>;

// Counts the Tab key presses that reach an object.
struct TabCounter : QObject
{
    int presses = 0;
    // Returning false lets the event continue to the watched object, so counting does not alter
    // the behaviour under test. The type is checked before the cast, as only then is the event a
    // key event.
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Tab)
            ++presses;
        return false;
    }
};

// A failed QVERIFY returns from this helper only and not from the calling test, which goes on with
// the failure recorded. The last call handles events still queued after the window appeared.
void showAndSettle(QWidget &w)
{
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCoreApplication::processEvents();
}

// The window system may apply a move or resize later, so the checks are repeated until the values
// arrive or the time runs out. Without the wait a following check could see the old geometry.
void moveAndResize(QWidget &w, const QPoint &pos, const QSize &size)
{
    w.resize(size);
    w.move(pos);
    QTRY_COMPARE(w.pos(), pos);
    QTRY_COMPARE(w.size(), size);
}

} // namespace

class TestDialogUtils : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after every test function and every data row, failed ones included. The
    // switch belongs to the class and not to a dialog, so without the reset one test's geometry
    // would reach the next.
    void cleanup()
    {
        RememberingDlg::enableRememberPos(false);
        PlainDlg::enableRememberPos(false);
    }

    void flags()
    {
        RememberingDlg d(nullptr, "d", true);
        QVERIFY(d.isModal());
        const Qt::WindowFlags f = d.windowFlags();
        // The dialog has a title bar and a system menu, but no buttons for minimizing, maximizing
        // or context help.
        QVERIFY(f.testFlag(Qt::WindowTitleHint));
        QVERIFY(f.testFlag(Qt::WindowSystemMenuHint));
        QVERIFY(!f.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!f.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!f.testFlag(Qt::WindowContextHelpButtonHint));
    }

    void secondDialogOpensWhereTheFirstStood()
    {
        // Remembering has to be on before the first dialog is built. The inner block ends that
        // dialog's life, so the values read afterwards show that the record outlasts it.
        RememberingDlg::enableRememberPos(true);
        const QPoint pos(123, 87);
        const QSize size(431, 297);
        {
            RememberingDlg first(nullptr, "first", true);
            showAndSettle(first);
            // The placement at the first show is not recorded.
            QVERIFY(!RememberingDlg::rememberedGeometry()->isPositionSet());
            QVERIFY(!RememberingDlg::rememberedGeometry()->isSizeSet());
            moveAndResize(first, pos, size);
        }
        QCOMPARE(RememberingDlg::rememberedGeometry()->position, pos);
        QCOMPARE(RememberingDlg::rememberedGeometry()->size, size);
        RememberingDlg second(nullptr, "second", true);
        // The second dialog is never shown, so the geometry must already be applied once
        // construction is complete.
        QCOMPARE(second.pos(), pos);
        QCOMPARE(second.size(), size);
    }

    void withoutRememberingTheDefaultGeometry()
    {
        PlainDlg reference(nullptr, "ref", true);
        // Taken from a dialog that is never shown, like the second one below, so the two sizes are
        // comparable.
        const QSize defaultSize = reference.size();
        {
            PlainDlg first(nullptr, "first", true);
            showAndSettle(first);
            moveAndResize(first, QPoint(200, 150), QSize(512, 384));
        }
        // While remembering is off there is no record at all and the pointer is null, so callers
        // have to check it before use.
        QVERIFY(!PlainDlg::rememberedGeometry());
        PlainDlg second(nullptr, "second", true);
        QCOMPARE(second.size(), defaultSize);
        QVERIFY(second.pos() != QPoint(200, 150));
    }

    void halfSetRecordIsNotApplied_data()
    {
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<QSize>("size");
        // The value -1 stands for a coordinate that is not set. Position and size are judged
        // separately, and each counts only with both of its numbers: (50, -1) is ignored as a
        // whole, while (50, 60) is used even if the size is missing.
        QTest::newRow("only the position") << QPoint(50, 60) << QSize(-1, -1);
        QTest::newRow("only the size") << QPoint(-1, -1) << QSize(345, 234);
        QTest::newRow("half a position") << QPoint(50, -1) << QSize(345, -1);
    }

    void halfSetRecordIsNotApplied()
    {
        QFETCH(QPoint, pos);
        QFETCH(QSize, size);
        // Built before remembering is switched on, so it shows the geometry a dialog has without
        // any record.
        RememberingDlg reference(nullptr, "ref", true);
        RememberingDlg::enableRememberPos(true);
        RememberingDlg::rememberedGeometry()->position = pos;
        RememberingDlg::rememberedGeometry()->size = size;
        RememberingDlg d(nullptr, "d", true);
        if (pos.x() != -1 && pos.y() != -1)
            QCOMPARE(d.pos(), pos);
        else
            QCOMPARE(d.pos(), reference.pos());
        if (size.width() != -1 && size.height() != -1)
            QCOMPARE(d.size(), size);
        else
            QCOMPARE(d.size(), reference.size());
    }

    void optimalResizeFitsTheContent()
    {
        PlainDlg d(nullptr, "d", true);
        // The dialog starts far too high and wide enough for the longer text. The width of 700 is
        // therefore kept, while the height drops from 900 to the minimum the layout asks for.
        d.resize(700, 900);
        showAndSettle(d);
        d.m_updating = true;
        d.m_label->setText(QStringLiteral("A much longer line of text than before, to widen it"));
        d.optimalResize();
        d.m_updating = false;
        QVERIFY(d.minWidth() > 0);
        QCOMPARE(d.width(), 700);
        QCOMPARE(d.height(), d.minimumSizeHint().height());
        QVERIFY(d.minimumWidth() >= d.minWidth());
        QVERIFY(d.width() >= d.m_label->sizeHint().width());

        // Outside a fill the size stays.
        d.resize(720, 500);
        d.optimalResize();
        QCOMPARE(d.size(), QSize(720, 500));
    }

    void optimalResizeKeepsARememberedHeight()
    {
        RememberingDlg::enableRememberPos(true);
        // A remembered size takes precedence: the height of 555 stays even during a fill, where
        // the previous test saw the height shrink to the content.
        RememberingDlg::rememberedGeometry()->size = QSize(600, 555);
        RememberingDlg d(nullptr, "d", true);
        d.m_updating = true;
        d.optimalResize();
        QCOMPARE(d.size(), QSize(600, 555));
    }

    void ctrlTab_data()
    {
        QTest::addColumn<bool>("handling");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("reached");
        // Only Tab with Ctrl is passed on to the tab widget. Plain Tab and Shift+Tab leave the
        // count at 0, and so does Ctrl+Tab once the handling is off.
        QTest::newRow("ctrl+tab") << true << int(Qt::ControlModifier) << 1;
        QTest::newRow("plain tab") << true << int(Qt::NoModifier) << 0;
        QTest::newRow("shift+tab") << true << int(Qt::ShiftModifier) << 0;
        QTest::newRow("handling off") << false << int(Qt::ControlModifier) << 0;
    }

    void ctrlTab()
    {
        QFETCH(bool, handling);
        QFETCH(int, modifiers);
        QFETCH(int, reached);
        PlainDlg d(nullptr, "d", true);
        auto *tabs = d.findChild<QTabWidget *>(QStringLiteral("m_tabs"));
        QVERIFY(tabs);
        TabCounter counter;
        // The filter sees a key press before the tab widget does, so the press is counted whatever
        // the widget then does with it.
        tabs->installEventFilter(&counter);
        // The handling is switched on in every row, so the last row tests that it can be taken
        // back and not just that it is off at first.
        d.enableTabWidgetFocus(true);
        if (!handling)
            d.enableTabWidgetFocus(false);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::KeyboardModifiers(modifiers));
        // The event is delivered directly and handled before the call returns, so the count can be
        // read at once and the dialog needs neither focus nor a visible window.
        QApplication::sendEvent(&d, &press);
        QCOMPARE(counter.presses, reached);
    }

    void missingTabWidgetIsLogged()
    {
        UtDebugObject::s_instance->setForward(true);
        QStringList texts;
        // The connection ends with this object. It is declared after texts and so destroyed before
        // it, which keeps a later message from writing to a list that is gone.
        QObject context;
        QObject::connect(UtDebugObject::s_instance, &UtDebugObject::signalDebugMessage, &context,
                         [&](int, UtDebugObject::MessageType, const QString &text, const QDateTime &) {
                             texts << text;
                         });
        PlainDlg d(nullptr, "NoTabs", false);
        d.enableTabWidgetFocus(true);
        // The list may hold other messages as well, so the test looks for this one text and prints
        // all of them if it is missing.
        QVERIFY2(texts.contains(QStringLiteral(
                     "VpbDialogUtils::enableTabWidgetFocus: Dialog NoTabs must contain tabWidget m_tabs!")),
                 qPrintable(texts.join('\n')));
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier);
        QApplication::sendEvent(&d, &press); // handled by the dialog alone
    }
};

VARDO_TEST_MAIN(TestDialogUtils)
} // namespace tst_dialogutils
#include "tst_dialogutils.moc"
