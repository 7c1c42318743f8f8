// The go-to queue: which events a window carries out, in which order, the
// actions on the form, the widget search and the opening of the window.

#include "TestMain.h"

#include "FGotoWindow.h"
#include "FMainTree.h"
#include "FMainWindowEx.h"
#include "FWindow.h"
#include "TreeOnlyWindow.h"
#include "UtGlobals.h"
#include "UtKontainer.h"
#include "VForm.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTabWidget>

#include <memory>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_gotowindow {

namespace {

// Replaces the real guard by a prepared answer and counts the questions, so the queue can be
// tested without a server connection.
class GuardWindow : public FMainWindowEx
{
public:
    bool canChangeWnd() override
    {
        ++asked;
        return answer;
    }
    bool answer = true;
    int asked = 0;
};

using TreeWindow = TreeOnlyWindow;

} // namespace

// A started section window with tabs, fields and slots to run.
class TargetForm : public VForm
{
    Q_OBJECT

public:
    // The id decides whether the queue's events are meant for this form: most tests build it with
    // 12 to match them, one with 7 to miss them.
    explicit TargetForm(int id)
    {
        m_windowId = id;
        m_tab = new QTabWidget(this);
        m_tab->setObjectName("m_tab");
        // The first page added becomes the current one, so the form starts at index 0 and a jump
        // to m_pgUpdateChecker at index 1 is visible. addTab() makes the tab widget the parent,
        // which then destroys the pages.
        for (const char *name : {"m_pgGeneral", "m_pgUpdateChecker", "m_pgOther"}) {
            auto *page = new QWidget;
            page->setObjectName(name);
            m_tab->addTab(page, name);
        }
        m_edName = new QLineEdit(this);
        m_edName->setObjectName("m_edName");
        m_edMail = new QLineEdit(this);
        m_edMail->setObjectName("m_edMail");
    }

    // Reports the data as loaded at once, whatever the flag says, since there is nothing to fetch.
    void loadData(bool) override { dataLoaded(); }
    bool applyChanges() override { return true; }
    void resetChanges() override {}
    void setChanges() override {}
    bool toForm() override { return true; }

    QTabWidget *m_tab;
    QLineEdit *m_edName;
    QLineEdit *m_edMail;
    // Holds the slot calls in the order they ran, each with its argument, such as "int:5".
    QStringList calls;

public slots:
    // The queue reaches these three by signature text from SLOT(), so they must remain slots of a
    // Q_OBJECT class and keep their parameter types.
    void slotVoid() { calls << "void"; }
    void slotInt(int value) { calls << QString("int:%1").arg(value); }
    void slotStr(const QString &text) { calls << "str:" + text; }
};

class TestGotoWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<GuardWindow> m_main;
    std::unique_ptr<TreeWindow> m_window;
    std::unique_ptr<FGotoWindow> m_queue;

    // The message is created with new by the caller, and the tests do not delete it once the event
    // has been added.
    static FGotoWindow::EVENT event(int window, int action, FGotoWindow::MessageBase *message)
    {
        return FGotoWindow::EVENT{window, action, message};
    }

private slots:
    void init()
    {
        m_main = std::make_unique<GuardWindow>();
        kont()->saveObject<FMainWindowEx>(QLatin1String(utKontFMainWnd), m_main.get());
        m_window = std::make_unique<TreeWindow>();
        kont()->saveObject<FWindow>(QLatin1String(utKontFWindow), m_window.get());
        m_queue = std::make_unique<FGotoWindow>();
        FMainTree *tree = m_window->mainTree();
        // Window 12 lies in a folder below the info window, which gives the path "Info / Folder /
        // Options" expected further down.
        tree->defineInfoWindow(1000, "Info", QString(), true, FIconSet(), QPixmap());
        tree->defineFolderBegin(1, "Folder", QString(), true);
        tree->defineWindow(12, "Options", QString(), true, FIconSet(), QPixmap());
        tree->defineFolderEnd();
        // Makes 1000 the current item from the start. The tests of start() rely on it to tell a
        // window that is already open from a change.
        tree->setItem(1000, true);
    }

    void cleanup()
    {
        // The queue goes first, while the windows registered in the container still exist.
        m_queue.reset();
        m_window.reset();
        m_main.reset();
    }

    void oneProcessWideInstance()
    {
        QCOMPARE(FGotoWindow::s_instance, m_queue.get());
        // Destroying the queue must clear the static pointer, or later users would follow it into
        // freed memory.
        m_queue.reset();
        QCOMPARE(FGotoWindow::s_instance, nullptr);
    }

    void selectTabShowsThePage()
    {
        TargetForm form(12);
        m_queue->add(event(12, FGotoWindow::SelectTab,
                           new FGotoWindow::Message_01_SelectTab("m_tab", "m_pgUpdateChecker")));
        QVERIFY(m_queue->finish(&form));
        QCOMPARE(form.m_tab->currentWidget()->objectName(), QString("m_pgUpdateChecker"));
        QVERIFY(m_queue->isEmpty());
    }

    void ambiguousTabWidgetDoesNothing()
    {
        TargetForm form(12);
        auto *second = new QTabWidget(&form);
        // The name also contains "m_tab", so the search finds two tab widgets and yields none.
        second->setObjectName("m_tabExtra");
        second->addTab(new QWidget, "x");
        m_queue->add(event(12, FGotoWindow::SelectTab,
                           new FGotoWindow::Message_01_SelectTab("m_tab", "m_pgUpdateChecker")));
        // An event that finds no target still counts as handled: finish() returns true and the
        // event is gone.
        QVERIFY(m_queue->finish(&form));
        QCOMPARE(form.m_tab->currentIndex(), 0);
        QVERIFY(m_queue->isEmpty());
    }

    void otherWindowDropsEverything()
    {
        // Id 7 matches neither 12 nor 13. The events are dropped, not kept until their own window
        // comes.
        TargetForm form(7);
        m_queue->add(event(12, FGotoWindow::RunCodeVoid, new FGotoWindow::Message_20_RunCodeVoid(SLOT(slotVoid()))));
        m_queue->add(event(13, FGotoWindow::SetFocus, new FGotoWindow::Message_02_SetFocus("m_edMail")));
        QVERIFY(!m_queue->finish(&form));
        QVERIFY(m_queue->isEmpty());
        QVERIFY(form.calls.isEmpty());
    }

    void eventsRunLastAddedFirstAndOnce()
    {
        TargetForm form(12);
        m_queue->add(event(12, FGotoWindow::RunCodeInt, new FGotoWindow::Message_21_RunCodeInt(SLOT(slotInt(int)), 5)));
        // Meant for window 9, so it is skipped in the middle of the run. If it ran, "void" would
        // appear twice in the calls.
        m_queue->add(event(9, FGotoWindow::RunCodeVoid, new FGotoWindow::Message_20_RunCodeVoid(SLOT(slotVoid()))));
        m_queue->add(event(12, FGotoWindow::RunCodeStr,
                           new FGotoWindow::Message_22_RunCodeStr(SLOT(slotStr(QString)), "x")));
        m_queue->add(event(12, FGotoWindow::RunCodeVoid, new FGotoWindow::Message_20_RunCodeVoid(SLOT(slotVoid()))));
        QVERIFY(m_queue->finish(&form));
        // The queue is worked from its end: void, then str, then past the event for window 9, and
        // last int with 5.
        QCOMPARE(form.calls, (QStringList{"void", "str:x", "int:5"}));
        // Nothing stays connected: a later emission runs nothing.
        emit m_queue->signalRunCodeVoid();
        QCOMPARE(form.calls.size(), 3);
    }

    void eventsThatDoNothing_data()
    {
        QTest::addColumn<int>("action");
        // The column message is an index into the array of messages in the test.
        QTest::addColumn<int>("message");
        QTest::newRow("missing slot") << int(FGotoWindow::RunCodeVoid) << 0;
        // SLOT() puts a marker character before the signature; the plain text "slotVoid()" lacks
        // it and is not accepted as a slot.
        QTest::newRow("slot without marker") << int(FGotoWindow::RunCodeVoid) << 1;
        QTest::newRow("unknown action") << 99 << 2;
        // Index 2 is a SetFocus message, so action and message type disagree. The queue has to
        // notice this instead of treating the object as a tab message.
        QTest::newRow("message of another action") << int(FGotoWindow::SelectTab) << 2;
        QTest::newRow("no message") << int(FGotoWindow::SetFocus) << 3;
        QTest::newRow("unknown widget") << int(FGotoWindow::SetFocus) << 4;
    }

    void eventsThatDoNothing()
    {
        QFETCH(int, action);
        QFETCH(int, message);
        TargetForm form(12);
        form.show();
        FGotoWindow::MessageBase *messages[] = {
            new FGotoWindow::Message_20_RunCodeVoid(SLOT(slotMissing())),
            new FGotoWindow::Message_20_RunCodeVoid("slotVoid()"),
            new FGotoWindow::Message_02_SetFocus("m_edMail"),
            nullptr,
            new FGotoWindow::Message_02_SetFocus("m_edNothing"),
        };
        // The chosen message is left out because it goes into the queue. Deleting the null entry
        // does nothing.
        for (int i = 0; i < 5; ++i)
            if (i != message)
                delete messages[i];
        m_queue->add(event(12, action, messages[message]));
        // True although nothing was carried out, because the event's window id matched the form.
        QVERIFY(m_queue->finish(&form));
        QVERIFY(m_queue->isEmpty());
        QVERIFY(form.calls.isEmpty());
        QVERIFY(!form.m_edMail->hasFocus());
    }

    void findWidgetNeedsExactlyOneMatch_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("found");
        // The pattern may match in the middle of a name, and QWidget also covers derived classes
        // such as QLineEdit.
        QTest::newRow("anywhere in the name") << "QWidget" << "Mail" << "m_edMail";
        // Both m_edName and m_edMail match, and two matches count as no result.
        QTest::newRow("several") << "QLineEdit" << "m_ed" << "";
        QTest::newRow("class filters") << "QTabWidget" << "m_" << "m_tab";
        // The page is not a direct child of the form, so the search has to go down through the tab
        // widget.
        QTest::newRow("page below the tab") << "QWidget" << "UpdateChecker" << "m_pgUpdateChecker";
        QTest::newRow("none") << "QWidget" << "nothing" << "";
        // The open bracket makes this no valid regular expression; the outcome is no widget rather
        // than a match of the plain text.
        QTest::newRow("invalid pattern") << "QWidget" << "m_(" << "";
    }

    void findWidgetNeedsExactlyOneMatch()
    {
        QFETCH(QString, className);
        QFETCH(QString, pattern);
        QFETCH(QString, found);
        TargetForm form(12);
        QWidget *widget = m_queue->findWidget(&form, className, pattern);
        // QString compares null and empty as equal, so no widget corresponds to "" in the rows.
        QCOMPARE(widget ? widget->objectName() : QString(), found);
    }

    void setFocusFocusesTheWidget()
    {
        TargetForm form(12);
        form.show();
        form.activateWindow();
        // A widget has keyboard focus only in the active window, so the test waits for activation
        // before it runs the event.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        m_queue->add(event(12, FGotoWindow::SetFocus, new FGotoWindow::Message_02_SetFocus("m_edMail")));
        QVERIFY(m_queue->finish(&form));
        QTRY_VERIFY(form.m_edMail->hasFocus());
    }

    void blinkHighlightsBetweenTheTicks()
    {
        TargetForm form(12);
        form.show();
        const QColor normal = form.m_edMail->palette().color(form.m_edMail->backgroundRole());
        const QColor highlight = form.m_edMail->palette().color(QPalette::Highlight);
        // With equal colours the comparisons below could not tell the two phases apart.
        QVERIFY(normal != highlight);
        m_queue->add(event(12, FGotoWindow::Blink, new FGotoWindow::Message_03_Blink("m_edMail")));
        QVERIFY(m_queue->finish(&form));
        // Reads the palette afresh at each call, which the retrying macros need in order to see
        // the change.
        const auto colour = [&] { return form.m_edMail->palette().color(form.m_edMail->backgroundRole()); };
        // The highlight must not show at 700 ms. It has to come within the next second, go again
        // within 1.5 seconds, and not return during the last 1.2 seconds.
        QTest::qWait(700);
        QCOMPARE(colour(), normal);
        QTRY_COMPARE_WITH_TIMEOUT(colour(), highlight, 1000);
        QTRY_COMPARE_WITH_TIMEOUT(colour(), normal, 1500);
        QTest::qWait(1200);
        QCOMPARE(colour(), normal);
    }

    void blinkOfAWidgetDestroyedMeanwhile()
    {
        auto form = std::make_unique<TargetForm>(12);
        m_queue->add(event(12, FGotoWindow::Blink, new FGotoWindow::Message_03_Blink("m_edName")));
        QVERIFY(m_queue->finish(form.get()));
        QVERIFY(m_queue->blinkWidget());
        // Lets the blinking get under way, so that the widget is destroyed in the middle of it.
        QTest::qWait(1200);
        form.reset();
        // The queue's pointer must become null by itself when the form deletes the field.
        QVERIFY(!m_queue->blinkWidget());
        // Gives ticks still outstanding the time to arrive without their widget.
        QTest::qWait(1200);
    }

    void startOpensTheWindowOfTheLastEvent()
    {
        FMainTree *tree = m_window->mainTree();
        m_queue->start();
        // With an empty queue the guard is not even asked.
        QCOMPARE(m_main->asked, 0);

        m_queue->add(event(12, FGotoWindow::SetFocus, new FGotoWindow::Message_02_SetFocus("x")));
        // Added last, so this event decides which window start() opens, and 1000 is already the
        // current item.
        m_queue->add(event(1000, FGotoWindow::SetFocus, new FGotoWindow::Message_02_SetFocus("x")));
        // Already current: no window is built and the events stay.
        m_queue->start();
        QCOMPARE(m_main->asked, 1);
        QCOMPARE(m_queue->count(), 2);
        QCOMPARE(tree->currentTreeItem()->id(), 1000);

        // Leaves the event for window 12 as the last one, so the next start() has to change the
        // item.
        m_queue->pop_back();
        QSignalSpy spy(tree, &FMainTree::signalSelectionChanged);
        m_queue->start();
        QCOMPARE(tree->currentTreeItem()->id(), 12);
        // wait() needs an emission that happens during the wait, so the selection signal has to
        // come through the event loop, after start() has returned.
        QVERIFY(spy.wait(1000));
        QCOMPARE(spy[0][1].toString(), QString("Info / Folder / Options"));
        // start() just opens the window; the event stays until finish() is called with the form.
        QCOMPARE(m_queue->count(), 1);

        // An unknown window leaves the events queued too.
        m_queue->openWindow(4711);
        QCOMPARE(m_queue->count(), 1);
    }

    void refusedChangeEmptiesTheQueue()
    {
        m_main->answer = false;
        m_queue->add(event(12, FGotoWindow::SetFocus, new FGotoWindow::Message_02_SetFocus("x")));
        m_queue->add(event(12, FGotoWindow::SetFocus, new FGotoWindow::Message_02_SetFocus("y")));
        m_queue->start();
        QVERIFY(m_queue->isEmpty());
        // With the queue empty, last() yields null rather than a stale event.
        QVERIFY(!m_queue->last());
        QCOMPARE(m_window->mainTree()->currentTreeItem()->id(), 1000);
    }
};

VARDO_TEST_MAIN(TestGotoWindow)
} // namespace tst_gotowindow
#include "tst_gotowindow.moc"
