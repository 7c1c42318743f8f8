// Notifications posted from other threads and the global warning box.

#include "TestMain.h"

#include "DBEvent.h"
#include "DBMessageBox.h"
#include "DBSafeSignal.h"
#include "UtDialogs.h"

#include <QPointer>
#include <QWidget>

#include <thread>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_safesignal {

namespace {

// Emits what it receives, like the table models do.
class Notifier : public DBSafeSignal
{
    Q_OBJECT

public:
    using DBSafeSignal::DBSafeSignal;
    // Entry i here and entry i of the thread list belong to the same call, since note() appends to
    // both. Neither list is locked, so the hooks have to run on the thread that reads them.
    QStringList seen;
    QList<QThread *> threads;

    void emitSignalReady() override { note(QStringLiteral("ready")); }
    void emitSignalError(const QString &text) override { note(QStringLiteral("error:") + text); }
    void emitSignalStateChanged(int state) override { note(QStringLiteral("state:%1").arg(state)); }
    void emitSignalSelectIsReady() override { note(QStringLiteral("selectReady")); }
    void emitSignalSelectIsError(const QString &text) override { note(QStringLiteral("selectError:") + text); }
    void emitSignalApplyIsReady() override { note(QStringLiteral("applyReady")); }
    void emitSignalApplyIsError(const QString &text) override { note(QStringLiteral("applyError:") + text); }
    void emitSignalSaveIsError(const QString &text) override { note(QStringLiteral("saveError:") + text); }
    // No override of emitSignalSaveIsReady.

    QList<int> custom;
    // Catches custom events that the base class does not turn into one of the hooks above.
    void customEvent(QEvent *e) override { custom.append(e->type()); }

private:
    void note(const QString &s)
    {
        seen.append(s);
        threads.append(QThread::currentThread());
    }
};

// Holds what a dialog request carried plus the thread its hook ran on, so the checks can be made
// after the request itself is gone.
struct Box
{
    QWidget *parent;
    QString caption;
    QString text;
    QThread *thread;
};

} // namespace

class TestSafeSignal : public QObject
{
    Q_OBJECT

private slots:
    void orderFromAWorker();
    void everyTypeReachesItsSlot();
    void destroyedWithPendingEvents();
    void otherEventsPassOn();
    void warningFromTheWorker();
    void emptyWarningShowsNothing();
    void warningWithoutInstance();
    void warningParentGone();
};

// The worker posts one ready, one error and fifty states, then the main thread has to receive them
// in that order and on its own thread.
void TestSafeSignal::orderFromAWorker()
{
    Notifier n;
    std::thread worker([&] {
        n.postSignalReady();
        n.postSignalError(QStringLiteral("e1"));
        for (int i = 0; i < 50; ++i)
            n.postSignalStateChanged(i);
    });
    // Joining first means that every post has been made, while this thread has not yet run its
    // event loop. The list must therefore still be empty afterwards.
    worker.join();
    QVERIFY(n.seen.isEmpty()); // posting emits nothing by itself
    // Runs the event loop until 1 + 1 + 50 = 52 entries have arrived, or fails when the time is
    // up.
    QTRY_COMPARE(n.seen.size(), 52);
    QCOMPARE(n.seen.at(0), QStringLiteral("ready"));
    QCOMPARE(n.seen.at(1), QStringLiteral("error:e1"));
    // Ready and error take indexes 0 and 1, so state:0 is at 2 and state:49 at 51.
    for (int i = 0; i < 50; ++i)
        QCOMPARE(n.seen.at(2 + i), QStringLiteral("state:%1").arg(i));
    for (QThread *t : std::as_const(n.threads))
        QCOMPARE(t, qApp->thread());
}

void TestSafeSignal::everyTypeReachesItsSlot()
{
    Notifier n;
    n.postSignalSelectIsReady();
    n.postSignalSelectIsError(QStringLiteral("s"));
    n.postSignalSaveIsReady(); // ignored: no override
    n.postSignalSaveIsError(QStringLiteral("v"));
    n.postSignalApplyIsReady();
    n.postSignalApplyIsError(QStringLiteral("a"));
    // Six posts give five entries, because the save-ready one adds none. The full list then checks
    // both the texts and their order.
    QTRY_COMPARE(n.seen.size(), 5);
    QCOMPARE(n.seen, (QStringList{"selectReady", "selectError:s", "saveError:v", "applyReady",
                                  "applyError:a"}));
}

void TestSafeSignal::destroyedWithPendingEvents()
{
    int delivered = 0;
    {
        auto *n = new Notifier;
        // The count shows that the object was really destroyed before the event loop runs again.
        connect(n, &QObject::destroyed, this, [&] { ++delivered; });
        std::thread worker([n] {
            n->postSignalSelectIsReady();
            n->postSignalSelectIsError(QStringLiteral("late"));
        });
        worker.join();
        // No events have been processed since the posts, so both are still pending here. Qt
        // removes the posted events of a QObject when it is destroyed.
        delete n;
    }
    QCOMPARE(delivered, 1);
    // Nothing is left to reach freed memory (ASan would report it).
    QCoreApplication::processEvents();
    // Delivers whatever is still posted for this thread, so a leftover event would show up here
    // and not in a later test.
    QCoreApplication::sendPostedEvents();
}

void TestSafeSignal::otherEventsPassOn()
{
    Notifier n;
    // QEvent::User is 1000, so both numbers are valid custom types. sendEvent() delivers at once,
    // which is why the checks below need no waiting.
    QEvent below(QEvent::Type(1000));
    QEvent above(QEvent::Type(1010));
    QCoreApplication::sendEvent(&n, &below);
    QCoreApplication::sendEvent(&n, &above);
    QVERIFY(n.seen.isEmpty());
    QCOMPARE(n.custom, (QList<int>{1000, 1010}));
}

void TestSafeSignal::warningFromTheWorker()
{
    DBMessageBox instance;
    QList<Box> boxes;
    QList<QMessageBox::Icon> icons;
    // The hook answers the request in code, and notes the thread on which the box would appear.
    UtDialogHookScope hook([&](const UtDialogRequest &r) {
        boxes.append(Box{r.parent, r.caption, r.text, QThread::currentThread()});
        icons.append(r.icon);
        UtDialogAnswer a;
        a.button = QMessageBox::Ok;
        return a;
    });
    QWidget parent;
    std::thread worker([&] { DBMessageBox::warning(&parent, QStringLiteral("Title"), QStringLiteral("Lost")); });
    worker.join();
    // warning() has returned on the worker, yet nothing was shown: the request waits for this
    // thread's event loop.
    QVERIFY(boxes.isEmpty());
    QTRY_COMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().parent, &parent);
    QCOMPARE(boxes.first().caption, QStringLiteral("Title"));
    QCOMPARE(boxes.first().text, QStringLiteral("Lost"));
    QCOMPARE(boxes.first().thread, qApp->thread());
    QCOMPARE(icons.first(), QMessageBox::Warning);
}

void TestSafeSignal::emptyWarningShowsNothing()
{
    // With an instance present, the missing box can only come from the empty text.
    DBMessageBox instance;
    int boxes = 0;
    UtDialogHookScope hook([&](const UtDialogRequest &) {
        ++boxes;
        return UtDialogAnswer();
    });
    // The first text is a null QString, the second an empty one that is not null. Both count as no
    // text.
    DBMessageBox::warning(nullptr, QStringLiteral("Title"), QString());
    DBMessageBox::warning(nullptr, QStringLiteral("Title"), QStringLiteral(""));
    // Runs the event loop for a while, so that a queued box would have had time to appear.
    QTest::qWait(50);
    QCOMPARE(boxes, 0);
}

void TestSafeSignal::warningWithoutInstance()
{
    int boxes = 0;
    UtDialogHookScope hook([&](const UtDialogRequest &) {
        ++boxes;
        return UtDialogAnswer();
    });
    {
        DBMessageBox instance;
        DBMessageBox::warning(nullptr, QStringLiteral("Title"), QStringLiteral("queued"));
        // Destroyed with the box still queued: it is dropped.
    }
    // The static pointer must be null again once the instance is gone, since the next call relies
    // on it to find that there is none.
    QCOMPARE(DBMessageBox::s_object, nullptr);
    DBMessageBox::warning(nullptr, QStringLiteral("Title"), QStringLiteral("none"));
    QTest::qWait(50);
    QCOMPARE(boxes, 0);
}

void TestSafeSignal::warningParentGone()
{
    DBMessageBox instance;
    QList<QWidget *> parents;
    UtDialogHookScope hook([&](const UtDialogRequest &r) {
        parents.append(r.parent);
        return UtDialogAnswer();
    });
    auto *parent = new QWidget;
    DBMessageBox::warning(parent, QStringLiteral("Title"), QStringLiteral("text"));
    // The parent dies while the request is still queued. The box must still come, but with a null
    // parent in place of a dangling pointer.
    delete parent;
    QTRY_COMPARE(parents.size(), 1);
    QCOMPARE(parents.first(), nullptr);
}

VARDO_TEST_MAIN(TestSafeSignal)
} // namespace tst_safesignal
#include "tst_safesignal.moc"
