/*
 * Checks how a VObject<QWidget> asks and warns through message boxes and how it selects, applies
 * and resets over the connection in the registry. Loader counts completions and errors,
 * SeamRecorder takes the dialog requests and can answer them, and the server's sim delays, fails
 * or breaks statements on demand. Selects run on a worker while the test pumps events, so results
 * are awaited with waitUntil. init and cleanup both set the static s_appInit back to 0, as it
 * would otherwise carry over from one test to the next.
 */
#include "TestMain.h"

#include "DBCOL.h"
#include "DBCtrl.h"
#include "DBTable.h"
#include "UtKontainer.h"
#include "VObject.h"
#include "FormServer.h"
#include "WarningLog.h"
#include "tinydb_defs.h"

#include <QPointer>
#include <QSignalSpy>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_vobject {

namespace {

const DBCOL tCols[] = {{TinyDBString, "Name", 1}, {TinyDBString, "Domain", 1}, {TinyDBString, "Description", 0},
                       {0, nullptr, 0}};

// Counts completions; a global counter survives the object.
int g_loadedAfterDeath = 0;

// Counts what reaches the two virtual completions and then passes it on, so the base class still
// does its own part, such as warning about an error.
class Loader : public VObject<QWidget>
{
public:
    explicit Loader(QWidget *parent = nullptr) : VObject<QWidget>(parent, "loader") {}
    ~Loader() override { m_dead = true; }

    void dataLoaded() override
    {
        if (m_dead)
            ++g_loadedAfterDeath;
        ++loaded;
        VObject<QWidget>::dataLoaded();
    }
    void dataError(const QString &text) override
    {
        // Keeps the text as it came, so a test can compare it with the escaped text in the box.
        errors << text;
        VObject<QWidget>::dataError(text);
    }

    int loaded = 0;
    QStringList errors;

private:
    bool m_dead = false;
};

// Receives completions of the receiver forms of asynSelect.
class Receiver : public QObject
{
    Q_OBJECT
public:
    int calls = 0;
public slots:
    void slotReady() { ++calls; }
};

UtDialogAnswer answerWith(QMessageBox::StandardButton b)
{
    UtDialogAnswer a;
    a.button = b;
    return a;
}

} // namespace

class TestVObject : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void emptyTextsShowNoBox_data();
    void emptyTextsShowNoBox();
    void question3AnswersInOwnCodes_data();
    void question3AnswersInOwnCodes();
    void captionComesFromTheRegistry();
    void boxParent_data();
    void boxParent();

    void asynSelectDisablesThenEnables();
    void failedLoadWarnsEscapedWhileConnected();
    void failedLoadWhileDisconnectedIsSilent();
    void appInitKeepsQueuedRequests_data();
    void appInitKeepsQueuedRequests();
    void noClearAndReceiverFormsNeverDrop();
    void receiverFormKeepsControlsEnabled();
    void failedSynApplyKeepsStatementsForRetry();
    void synResetDropsStatementsAndRestoresRows();
    void deletedWhileLoadingNeverCompletes();
    void withoutAConnectionNothingHappens_data();
    void withoutAConnectionNothingHappens();

private:
    // The caller owns the table. It is given the server's connection directly, so it keeps working
    // when the registry entry is removed.
    DBTable *newTable() { return new DBTable(m_server->conn.get(), QStringLiteral("T"), tCols); }

    FormServer *m_server = nullptr;
};

void TestVObject::init()
{
    m_server = new FormServer;
    QString error;
    QVERIFY2(m_server->start(false, &error), qPrintable(error));
    // The registry outlives a single test, and captionComesFromTheRegistry leaves a caption in it.
    kont()->remove(QLatin1String(utKontCaption));
    vobject::VObjectSlot::s_appInit = 0;
}

void TestVObject::cleanup()
{
    delete m_server;
    m_server = nullptr;
    vobject::VObjectSlot::s_appInit = 0;
}

void TestVObject::emptyTextsShowNoBox_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("boxes");
    QTest::newRow("warning empty") << 0 << QString() << 0;
    QTest::newRow("info empty") << 1 << QString() << 0;
    QTest::newRow("critical empty") << 2 << QString() << 0;
    QTest::newRow("warning") << 0 << QStringLiteral("w") << 1;
    QTest::newRow("info") << 1 << QStringLiteral("i") << 1;
    QTest::newRow("critical") << 2 << QStringLiteral("c") << 1;
}

void TestVObject::emptyTextsShowNoBox()
{
    QFETCH(int, which);
    QFETCH(QString, text);
    QFETCH(int, boxes);
    SeamRecorder seam;
    Loader l;
    if (which == 0)
        l.warningMessage(text);
    else if (which == 1)
        l.infoMessage(text);
    else
        l.criticalMessage(text);
    QCOMPARE(seam.requests.size(), boxes);
    if (boxes) {
        // Indexed by "which", so the order has to match the branches above: 0 warning, 1
        // information, 2 critical.
        const QMessageBox::Icon icons[] = {QMessageBox::Warning, QMessageBox::Information,
                                           QMessageBox::Critical};
        QCOMPARE(seam.requests.first().icon, icons[which]);
        QCOMPARE(seam.requests.first().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(seam.requests.first().text, text);
    }
}

// The codes are the function's own and not Qt's button values: Yes gives 3, No gives 4 and Cancel
// gives 2. In the row with button -1 no answer is installed, and the recorder's default reply must
// lead to the same 2 as Cancel.
void TestVObject::question3AnswersInOwnCodes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("code");
    QTest::newRow("yes") << QStringLiteral("q") << int(QMessageBox::Yes) << 3;
    QTest::newRow("no") << QStringLiteral("q") << int(QMessageBox::No) << 4;
    QTest::newRow("cancel") << QStringLiteral("q") << int(QMessageBox::Cancel) << 2;
    QTest::newRow("escape on empty text") << QString() << -1 << 2;
}

void TestVObject::question3AnswersInOwnCodes()
{
    QFETCH(QString, text);
    QFETCH(int, button);
    QFETCH(int, code);
    SeamRecorder seam;
    if (button >= 0)
        seam.answer = [button](const UtDialogRequest &) {
            return answerWith(QMessageBox::StandardButton(button));
        };
    Loader l;
    QCOMPARE(l.warningQuestion3(text), code);
    QCOMPARE(seam.requests.size(), 1); // an empty text is asked too
    const UtDialogRequest &r = seam.requests.first();
    QCOMPARE(r.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QCOMPARE(r.defaultButton, QMessageBox::Yes);
    QCOMPARE(r.icon, QMessageBox::Warning);
}

// The same Loader shows an empty caption first and "Console" after the save, so the caption must
// be looked up when a box is shown and not stored at construction.
void TestVObject::captionComesFromTheRegistry()
{
    SeamRecorder seam;
    Loader l;
    l.warningMessage(QStringLiteral("x"));
    QCOMPARE(seam.requests.last().caption, QString());
    kont()->save(QLatin1String(utKontCaption), QStringLiteral("Console"));
    l.warningMessage(QStringLiteral("x"));
    QCOMPARE(seam.requests.last().caption, QStringLiteral("Console"));
}

void TestVObject::boxParent_data()
{
    QTest::addColumn<bool>("withParent");
    QTest::addColumn<bool>("visible");
    QTest::newRow("hidden, no parent") << false << false;
    QTest::newRow("hidden, with parent") << true << false;
    QTest::newRow("visible, no parent") << false << true;
    QTest::newRow("visible, with parent") << true << true;
}

// The box belongs to the widget itself if that is visible, otherwise to its parent, and to no
// widget if it has none.
void TestVObject::boxParent()
{
    QFETCH(bool, withParent);
    QFETCH(bool, visible);
    SeamRecorder seam;
    QWidget top;
    Loader *l = new Loader(withParent ? &top : nullptr);
    // With a parent, top deletes the Loader; a second owner would delete it twice. Without one,
    // the unique_ptr has to do it.
    std::unique_ptr<Loader> owner(withParent ? nullptr : l);
    if (visible) {
        // A child widget counts as visible only when its parent is shown as well.
        top.show();
        l->show();
    }
    l->warningMessage(QStringLiteral("x"));
    QWidget *expected = visible ? static_cast<QWidget *>(l) : (withParent ? &top : nullptr);
    QCOMPARE(seam.requests.first().parent, expected);
}

void TestVObject::asynSelectDisablesThenEnables()
{
    Loader l;
    std::unique_ptr<DBTable> t(newTable());
    l.asynSelect(t.get(), true);
    // The widget must be disabled by the time asynSelect returns, before events run, so that no
    // input slips in while the rows are on their way.
    QVERIFY(!l.isEnabled());
    QVERIFY(waitUntil([&] { return l.loaded == 1; }));
    QVERIFY(l.isEnabled());
    QCOMPARE(int(t->rows().size()), 3);
}

void TestVObject::failedLoadWarnsEscapedWhileConnected()
{
    SeamRecorder seam;
    m_server->sim.failOn(QStringLiteral("select"), 20, 0, 1);
    Loader l;
    std::unique_ptr<DBTable> t(newTable());
    l.asynSelect(t.get(), true);
    QVERIFY(waitUntil([&] { return !l.errors.isEmpty(); }));
    // After a failed load the widget stays disabled, since there is no data to work on.
    QVERIFY(!l.isEnabled());
    QCOMPARE(l.loaded, 0);
    QCOMPARE(seam.count(UtDialogRequest::Message), 1);
    // The box gets the escaped text while dataError gets the plain one, so markup characters in a
    // server message are shown as they are.
    QCOMPARE(seam.requests.first().text, UtDialogs::escape(l.errors.first()));
}

void TestVObject::failedLoadWhileDisconnectedIsSilent()
{
    SeamRecorder seam;
    // The connection breaks under the select.
    m_server->sim.dropBeforeExecuting(QStringLiteral("select"), 1);
    Loader l;
    std::unique_ptr<DBTable> t(newTable());
    l.asynSelect(t.get(), true);
    QVERIFY(waitUntil([&] { return !l.errors.isEmpty(); }));
    // A box that came after the error would show up in this time.
    pumpFor(50);
    QVERIFY(!m_server->conn->isConnected());
    QVERIFY(!l.isEnabled());
    QCOMPARE(seam.requests.size(), 0);
}

// s_appInit works as a counter. Twice on and once off leaves 2 - 1 = 1, and the queue is kept; 0
// and 1 - 2 = -1 both let a clearing select drop it.
void TestVObject::appInitKeepsQueuedRequests_data()
{
    QTest::addColumn<int>("ons");
    QTest::addColumn<int>("offs");
    QTest::addColumn<bool>("kept");
    QTest::newRow("counter 0 drops") << 0 << 0 << false;
    QTest::newRow("twice on, once off keeps") << 2 << 1 << true;
    QTest::newRow("negative drops") << 1 << 2 << false;
}

void TestVObject::appInitKeepsQueuedRequests()
{
    QFETCH(int, ons);
    QFETCH(int, offs);
    QFETCH(bool, kept);
    for (int i = 0; i < ons; ++i)
        vobject::VObjectSlot::setAppInit(true);
    for (int i = 0; i < offs; ++i)
        vobject::VObjectSlot::setAppInit(false);

    // The first select holds the worker; the second waits in the queue.
    m_server->sim.delayOn(QStringLiteral("select"), 300, 1);
    Loader busy, queued, current;
    std::unique_ptr<DBTable> t1(newTable()), t2(newTable()), t3(newTable());
    busy.asynSelect(t1.get(), false);
    // Waits until the worker has really begun the first select. Until then that request could
    // still be in the queue and be dropped with the second. The size is tested first because
    // first() needs an entry.
    QVERIFY(waitUntil([&] { return m_server->sim.statementSessions().size() > 0
                                   && !m_server->sim.statements(m_server->sim.statementSessions().first()).isEmpty(); }));
    queued.asynSelect(t2.get(), false);
    // The one select that asks to clear the queue. With the counter above 0 this wish is ignored
    // and the second request is still served.
    current.asynSelect(t3.get(), true);
    QVERIFY(waitUntil([&] { return current.loaded == 1; }));
    pumpFor(100);
    QCOMPARE(busy.loaded, 1); // already executing: never dropped
    QCOMPARE(queued.loaded, kept ? 1 : 0);
}

// Passing false, or using the form with a receiver, leaves waiting requests alone, so the four
// selects finish although the first one blocks the worker. "other" starts two of them but counts
// one in loaded, as the second reports to the receiver instead.
void TestVObject::noClearAndReceiverFormsNeverDrop()
{
    m_server->sim.delayOn(QStringLiteral("select"), 300, 1);
    Loader busy, queued, other;
    Receiver receiver;
    std::unique_ptr<DBTable> t1(newTable()), t2(newTable()), t3(newTable()), t4(newTable());
    busy.asynSelect(t1.get(), false);
    queued.asynSelect(t2.get(), false);
    other.asynSelect(t3.get(), false);
    other.asynSelect(t4.get(), &receiver, &Receiver::slotReady);
    QVERIFY(waitUntil([&] { return receiver.calls == 1 && other.loaded == 1; }));
    QCOMPARE(busy.loaded, 1);
    QCOMPARE(queued.loaded, 1);
}

void TestVObject::receiverFormKeepsControlsEnabled()
{
    Loader l;
    Receiver receiver;
    std::unique_ptr<DBTable> t(newTable());
    l.asynSelect(t.get(), &receiver, &Receiver::slotReady);
    // Unlike the plain form, this one leaves the widget usable during the load, as the completion
    // belongs to the receiver.
    QVERIFY(l.isEnabled());
    QVERIFY(waitUntil([&] { return receiver.calls == 1; }));
    QCOMPARE(l.loaded, 0); // the caller's completion, not dataLoaded
    QVERIFY(l.isEnabled());

    // A failure still reaches dataError.
    SeamRecorder seam;
    m_server->sim.failOn(QStringLiteral("select"), 20, 0, 1);
    l.asynSelect(t.get(), &receiver, &Receiver::slotReady);
    QVERIFY(waitUntil([&] { return l.errors.size() == 1; }));
    // Still 1 from the first load: a failed select must not call the receiver's slot.
    QCOMPARE(receiver.calls, 1);
}

void TestVObject::failedSynApplyKeepsStatementsForRetry()
{
    SeamRecorder seam;
    Loader l;
    std::unique_ptr<DBTable> t(newTable());
    QVERIFY(l.synSelect(t.get(), true));
    t->rows().front()->set("Description", QStringLiteral("changed"));
    DBCtrl *ctrl = m_server->conn->ctrl();
    QVERIFY(ctrl->add(5, t->diff()));
    // Kept for comparison: after the failure the very same statements must still be there.
    const QStringList pending = ctrl->statements();
    QCOMPARE(pending.size(), 1);

    // Lets the update fail once, so the same call can succeed on the second try.
    m_server->sim.failOn(QStringLiteral("update"), 20, 0, 1);
    QVERIFY(!l.synApply(t.get(), true));
    QCOMPARE(seam.count(UtDialogRequest::Message), 1);
    QCOMPARE(ctrl->statements(), pending);
    QCOMPARE(t->rows().front()->text("Description"), QStringLiteral("changed"));
    // The table must still count as changed, or the edit would be lost to a later diff.
    QVERIFY(t->isChanged());

    // Nothing is added again before the retry; the statements left in the DBCtrl are enough. On
    // success the new values become the table's unchanged state, so isChanged turns false.
    QVERIFY(l.synApply(t.get(), true));
    QVERIFY(ctrl->isEmpty());
    QVERIFY(!t->isChanged());
    QCOMPARE(m_server->rowTexts(QStringLiteral("T")),
             QStringList({QStringLiteral("a|d|changed"), QStringLiteral("b|d|second"),
                          QStringLiteral("c|e|third")}));
}

void TestVObject::synResetDropsStatementsAndRestoresRows()
{
    Loader l;
    std::unique_ptr<DBTable> t(newTable());
    QVERIFY(l.synSelect(t.get(), false));
    t->rows().front()->set("Description", QStringLiteral("changed"));
    QVERIFY(m_server->conn->ctrl()->add(1, t->diff()));
    // One call has to do both: empty the DBCtrl and put the old values back into the rows. If just
    // one were done, pending statements and shown data would no longer agree.
    l.synReset(t.get());
    QVERIFY(m_server->conn->ctrl()->isEmpty());
    QCOMPARE(t->rows().front()->text("Description"), QStringLiteral("first"));
}

void TestVObject::deletedWhileLoadingNeverCompletes()
{
    g_loadedAfterDeath = 0;
    m_server->sim.delayOn(QStringLiteral("select"), 500, 1);
    // Plain pointers, because both objects are deleted by hand in the middle of the load.
    auto *l = new Loader;
    auto *t = new DBTable(m_server->conn.get(), QStringLiteral("T"), tCols);
    // A QPointer turns null when its object is deleted, which lets the test see that the slot
    // object goes away together with the widget.
    QPointer<vobject::VObjectSlot> slot = l->objectSlot();
    l->asynSelect(t, true);
    pumpFor(100); // the select now runs on the worker
    delete t;
    delete l;
    QVERIFY(slot.isNull());
    // Longer than what is left of the select's delay of 500 after the first 100, so a completion
    // for the deleted widget would fall into this time.
    pumpFor(800);
    QCOMPARE(g_loadedAfterDeath, 0);

    // The connection still serves the next window.
    Loader next;
    std::unique_ptr<DBTable> t2(newTable());
    next.asynSelect(t2.get(), true);
    QVERIFY(waitUntil([&] { return next.loaded == 1; }));
}

// "what" is the name of the call that the logged warning must contain in front of its fixed text.
void TestVObject::withoutAConnectionNothingHappens_data()
{
    QTest::addColumn<int>("call");
    QTest::addColumn<QString>("what");
    QTest::newRow("synSelect of a request") << 0 << "synSelect";
    QTest::newRow("synApply of a table") << 1 << "synApply";
    QTest::newRow("synReset of a table") << 2 << "synReset";
    QTest::newRow("asynSelect dropping the queue") << 3 << "asynSelect";
}

void TestVObject::withoutAConnectionNothingHappens()
{
    QFETCH(int, call);
    QFETCH(QString, what);
    std::unique_ptr<DBTable> table(newTable());
    // The rows are loaded while the connection is still registered, so that apply and reset have a
    // filled table to work on.
    QVERIFY(table->synSelect());
    SeamRecorder seam;
    WarningLog log;
    kont()->remove(QLatin1String(utKontDBConn));
    {
        Loader loader;
        DBReq request(QStringLiteral("select Name from T"), false);
        switch (call) {
        case 0: QVERIFY(!loader.synSelect(&request, true)); break;
        case 1: QVERIFY(!loader.synApply(table.get(), true)); break;
        case 2: loader.synReset(table.get()); break;
        default:
            // The table keeps its own connection: it still loads.
            loader.asynSelect(table.get(), true);
            QVERIFY(waitUntil([&] { return loader.loaded == 1; }));
            break;
        }
    }
    // A missing connection goes to the log with one line and not to the user as a box.
    QCOMPARE(seam.requests.size(), 0);
    QCOMPARE(log.lines.size(), 1);
    QVERIFY2(log.lines.first().contains(what + QStringLiteral(" without a connection object")),
             qPrintable(log.lines.first()));
    // The registry is shared by the tests, so the entry removed above is put back.
    kont()->saveObject<DBConn>(QLatin1String(utKontDBConn), m_server->conn.get());
}

VARDO_TEST_MAIN(TestVObject)
} // namespace tst_vobject
#include "tst_vobject.moc"
