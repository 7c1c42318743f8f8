/*
 * Drives a VForm subclass through load, edit, apply and reset against a FormServer and a
 * stand-alone window double. KeyedForm reads table T into a line edit; a text change runs through
 * slotChange to setChanges, which files the table's diff in the connection's DBCtrl. Apply and
 * reset then arrive as signals of the window double or through forceApplyChanges. init starts the
 * server and registers the window before a test builds its form. Loading is asynchronous, so the
 * tests wait for a visible result before they check.
 */
#include "TestMain.h"

#include "DBCOL.h"
#include "DBCtrl.h"
#include "DBTable.h"
#include "UtDebugObject.h"
#include "VForm.h"
#include "FormServer.h"
#include "formwindow_double.h"
#include "tinydb_defs.h"

#include <QLineEdit>
#include <QSignalSpy>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_vform {

namespace {

// The entry with the null name closes the list; the table gets the array without a count.
const DBCOL tCols[] = {{TinyDBString, "Name", 1}, {TinyDBString, "Domain", 1}, {TinyDBString, "Description", 0},
                       {0, nullptr, 0}};

// Shows the first row's description of table T.
class KeyedForm : public VForm
{
    Q_OBJECT

public:
    KeyedForm()
        : VForm(nullptr, "keyed")
    {
        edit = new QLineEdit(this);
        // setText emits textChanged as well, so filling the edit in toForm also arrives at
        // slotChange. The form has to tell such a change from an edit, which the tests check
        // through setChangesCalls.
        connect(edit, &QLineEdit::textChanged, this, &VForm::slotChange);
        m_table = std::make_unique<DBTable>(db(), QStringLiteral("T"), tCols);
    }

    QLineEdit *edit;
    // Results that toForm and preApplyChanges hand back to the form; a test sets one to false to
    // play a refusal.
    bool toFormResult = true;
    bool preApplyResult = true;
    // Makes postInitView change the text itself, to show that a change at that moment is not taken
    // as an edit.
    bool changeInPostInit = false;
    int postInitCalls = 0;
    int setChangesCalls = 0;
    DBTable *table() const { return m_table.get(); }

    void loadData(bool clearQueue) override { asynSelect(m_table.get(), clearQueue); }
    bool applyChanges() override { return synApply(m_table.get(), true); }
    void resetChanges() override { synReset(m_table.get()); }
    void setChanges() override
    {
        ++setChangesCalls;
        // The statements are filed under the form's table id, so after setFirstTableId(40) a test
        // finds them with statements(40).
        db()->ctrl()->add(m_firstTableId, m_table->diff());
    }
    bool toForm() override
    {
        // The edit is filled before the result is returned, whatever that result is. A form whose
        // toForm reports failure therefore still shows the row's text, and an empty table leaves
        // the edit as it was.
        if (!m_table->rows().empty())
            edit->setText(m_table->rows().front()->text("Description"));
        return toFormResult;
    }
    void fromForm() override
    {
        // Needs a loaded row, since front() has no meaning on an empty table.
        m_table->rows().front()->set("Description", edit->text());
    }
    bool preApplyChanges() override { return preApplyResult; }
    void postInitView() override
    {
        ++postInitCalls;
        if (changeInPostInit)
            edit->setText(QStringLiteral("from postInitView"));
    }

private:
    std::unique_ptr<DBTable> m_table;
};

// Collects debug texts for as long as it lives: the constructor connects it to the global debug
// object and the destructor takes it off again.
class DebugLines : public QObject
{
    Q_OBJECT
public:
    DebugLines()
    {
        UtDebugObject::s_instance->setForward(true);
        UtDebugObject::s_instance->connectTo(this);
    }
    ~DebugLines() override { UtDebugObject::s_instance->disconnectFrom(this); }
    QStringList lines;
public slots:
    void slotDebug(int, UtDebugObject::MessageType, const QString &text, const QDateTime &)
    {
        lines << text;
    }
};

} // namespace

class TestVForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void loadsFillsAndEnables();
    void failedLoadStaysDisabled();
    void failedToFormIgnoresChanges();
    void secondInitViewRunsPostInitAgain();
    void postInitChangesAreNoEdits();
    void editApplyThroughTheWindow();
    void resetThroughTheWindow();
    void disconnectedViewIgnoresTheWindow();
    void forceApplyChanges_data();
    void forceApplyChanges();
    void forceApplyWithoutChangesAsksNothing();

private:
    // initView returns before the rows have arrived, so the wait runs events until the form
    // reports itself initialized. The result has to be checked by the caller, as a test would
    // otherwise go on with an unfilled form.
    bool start(KeyedForm &f)
    {
        f.initView(true, 7);
        return waitUntil([&] { return f.isInitialized(); });
    }

    FormServer *m_server = nullptr;
    FormWindowDouble *m_window = nullptr;
};

void TestVForm::init()
{
    // When the server does not start, QVERIFY2 leaves init with m_window still null, which cleanup
    // may delete.
    m_server = new FormServer;
    QString error;
    QVERIFY2(m_server->start(false, &error), qPrintable(error));
    m_window = new FormWindowDouble;
    kont()->saveObject<FormWindowDouble>(QLatin1String(utKontFWindow), m_window);
}

void TestVForm::cleanup()
{
    delete m_window;
    m_window = nullptr;
    delete m_server;
    m_server = nullptr;
}

void TestVForm::loadsFillsAndEnables()
{
    // Has to exist before the form loads, or the line about the shown view would be missed.
    DebugLines log;
    KeyedForm f;
    f.initView(true, 7);
    QVERIFY(!f.isEnabled());
    QCOMPARE(f.windowId(), 7);
    QVERIFY(waitUntil([&] { return f.isInitialized(); }));
    QVERIFY(f.isEnabled());
    QCOMPARE(f.edit->text(), QStringLiteral("first"));
    QCOMPARE(f.postInitCalls, 1);
    QCOMPARE(f.setChangesCalls, 0); // filling is no edit
    QVERIFY(log.lines.contains(QStringLiteral("view shown: tst_vform::KeyedForm")));
}

void TestVForm::failedLoadStaysDisabled()
{
    // Stands ready before the load so that the error box is recorded as a request instead of
    // waiting for a user.
    SeamRecorder seam;
    m_server->sim.failOn(QStringLiteral("select"), 20, 0, 1);
    KeyedForm f;
    f.initView(true, 1);
    QVERIFY(waitUntil([&] { return seam.requests.size() == 1; }));
    // Gives a late completion time to arrive; without it the checks below could pass too early.
    pumpFor(50);
    QVERIFY(!f.isEnabled());
    QCOMPARE(f.postInitCalls, 0);
}

void TestVForm::failedToFormIgnoresChanges()
{
    KeyedForm f;
    f.toFormResult = false;
    QSignalSpy changed(&f, &VForm::signalDataChanged);
    f.initView(true, 1);
    // toForm sets the text before it returns false, so the text proves that it has run.
    QVERIFY(waitUntil([&] { return f.edit->text() == QLatin1String("first"); }));
    pumpFor(20);
    QVERIFY(!f.isEnabled());
    // A disabled form does not stop setText from emitting textChanged, so the change does reach
    // slotChange and must be dropped there.
    f.edit->setText(QStringLiteral("typed"));
    QCOMPARE(f.setChangesCalls, 0);
    QCOMPARE(changed.size(), 0);
    QVERIFY(m_server->conn->ctrl()->isEmpty());
}

void TestVForm::secondInitViewRunsPostInitAgain()
{
    KeyedForm f;
    QVERIFY(start(f));
    // initView has to take back the initialized state, or this second wait could end at once with
    // postInitCalls still at 1.
    QVERIFY(start(f));
    QCOMPARE(f.postInitCalls, 2);
}

void TestVForm::postInitChangesAreNoEdits()
{
    KeyedForm f;
    f.changeInPostInit = true;
    // Connected before initView so that a signal sent during loading would be counted too.
    QSignalSpy changed(&f, &VForm::signalDataChanged);
    QVERIFY(start(f));
    QCOMPARE(f.edit->text(), QStringLiteral("from postInitView"));
    QCOMPARE(f.setChangesCalls, 0);
    QCOMPARE(changed.size(), 0);
}

void TestVForm::editApplyThroughTheWindow()
{
    KeyedForm f;
    f.setFirstTableId(40);
    QVERIFY(start(f));
    QSignalSpy changed(&f, &VForm::signalDataChanged);
    f.edit->setText(QStringLiteral("edited"));
    QCOMPARE(changed.size(), 1);
    DBCtrl *ctrl = m_server->conn->ctrl();
    QCOMPARE(ctrl->statements(40).size(), 1);

    // Starts with the opposite of the expected answer, so the check fails if no slot writes to it.
    // The refused apply below starts from true for the same reason.
    bool ok = false;
    emit m_window->signalApply(&ok);
    QVERIFY(ok);
    QVERIFY(ctrl->isEmpty());
    QCOMPARE(m_server->rowTexts(QStringLiteral("T")),
             QStringList({QStringLiteral("a|d|edited"), QStringLiteral("b|d|second"),
                          QStringLiteral("c|e|third")}));

    // A refused apply keeps the statements and reports false.
    f.edit->setText(QStringLiteral("again"));
    f.preApplyResult = false;
    ok = true;
    emit m_window->signalApply(&ok);
    QVERIFY(!ok);
    QCOMPARE(ctrl->statements(40).size(), 1);
}

void TestVForm::resetThroughTheWindow()
{
    KeyedForm f;
    QVERIFY(start(f));
    f.edit->setText(QStringLiteral("edited"));
    QVERIFY(!m_server->conn->ctrl()->isEmpty());
    emit m_window->signalReset();
    QVERIFY(m_server->conn->ctrl()->isEmpty());
    // The old text must be back in the widget too, not just in the table, so a reset has to fill
    // the form again.
    QCOMPARE(f.edit->text(), QStringLiteral("first"));
}

void TestVForm::disconnectedViewIgnoresTheWindow()
{
    KeyedForm f;
    QVERIFY(start(f));
    f.disconnectApply();
    f.disconnectReset();
    f.edit->setText(QStringLiteral("edited"));
    bool ok = false;
    emit m_window->signalApply(&ok);
    emit m_window->signalReset();
    // ok keeps its start value because no slot answered, and the one statement left shows that the
    // reset did not get through either.
    QVERIFY(!ok);
    QCOMPARE(m_server->conn->ctrl()->statements().size(), 1);
    f.connectApply();
    emit m_window->signalApply(&ok);
    QVERIFY(ok);
}

// "result" is the return value and "applied" the flag written through the pointer. They differ for
// No: the changes are dropped, so the caller may go on (true), but nothing was saved (false).
// Cancel and a refused apply return false and keep the edited text.
void TestVForm::forceApplyChanges_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("preApply");
    QTest::addColumn<bool>("result");
    QTest::addColumn<bool>("applied");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("onServer");
    QTest::newRow("yes") << int(QMessageBox::Yes) << true << true << true
                         << QStringLiteral("edited") << QStringLiteral("edited");
    QTest::newRow("yes, refused") << int(QMessageBox::Yes) << false << false << false
                                  << QStringLiteral("edited") << QStringLiteral("first");
    QTest::newRow("no") << int(QMessageBox::No) << true << true << false
                        << QStringLiteral("first") << QStringLiteral("first");
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << true << false << false
                            << QStringLiteral("edited") << QStringLiteral("first");
}

void TestVForm::forceApplyChanges()
{
    QFETCH(int, button);
    QFETCH(bool, preApply);
    QFETCH(bool, result);
    QFETCH(bool, applied);
    QFETCH(QString, shown);
    QFETCH(QString, onServer);
    SeamRecorder seam;
    seam.answer = [button](const UtDialogRequest &) {
        UtDialogAnswer a;
        a.button = QMessageBox::StandardButton(button);
        return a;
    };
    KeyedForm f;
    QVERIFY(start(f));
    f.preApplyResult = preApply;
    f.edit->setText(QStringLiteral("edited"));
    // Preset to the wrong value: the "yes" row expects true and starts from false, so a flag left
    // unwritten is noticed.
    bool flag = !applied;
    QCOMPARE(f.forceApplyChanges(&flag), result);
    QCOMPARE(flag, applied);
    QCOMPARE(seam.requests.size(), 1);
    QCOMPARE(seam.requests.first().text, QStringLiteral("Do you want to save changes?"));
    QCOMPARE(f.edit->text(), shown);
    QVERIFY(m_server->rowTexts(QStringLiteral("T")).contains(QStringLiteral("a|d|") + onServer));
}

// With no pending statements the answer is true without a question, and the flag pointer may be
// null.
void TestVForm::forceApplyWithoutChangesAsksNothing()
{
    SeamRecorder seam;
    KeyedForm f;
    QVERIFY(start(f));
    QVERIFY(f.forceApplyChanges(nullptr));
    QCOMPARE(seam.requests.size(), 0);
}

VARDO_TEST_MAIN(TestVForm)
} // namespace tst_vform
#include "tst_vform.moc"
