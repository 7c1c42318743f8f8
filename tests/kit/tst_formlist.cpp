/*
 * Tests an editable list over one database table, from the buttons down to the rows on a simulated
 * server. A button click opens a row dialog, which SeamRecorder answers; an accepted change goes
 * into the table and is filed as a statement in DBCtrl, where it waits until the form window emits
 * signalApply, or signalReset to drop it. Each test therefore compares up to three places: the
 * rows shown, the waiting statements and the server's rows. The last tests let a batch fail
 * halfway, by a refused statement or a lost connection, and check that nothing already applied is
 * sent again without need.
 */
#include "TestMain.h"

#include "DBCOL.h"
#include "DBCtrl.h"
#include "DBTable.h"
#include "TVFormList.h"
#include "VDialog.h"
#include "VFormList.h"
#include "VListViewItem.h"
#include "FormServer.h"
#include "formwindow_double.h"
#include "tinydb_defs.h"

#include <QLineEdit>
#include <QSet>
#include <QVBoxLayout>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_formlist {

namespace {

// Name and Domain, marked 1, form the key together: next to the row a|d a second a|d clashes, but
// a|other does not. The entry without a name closes the list.
const DBCOL tCols[] = {{TinyDBString, "Name", 1}, {TinyDBString, "Domain", 1}, {TinyDBString, "Description", 0},
                       {0, nullptr, 0}};

// The edit dialog of a row of T: one line edit per column.
class RowDialog : public VDialog<QDialog>
{
    Q_OBJECT

public:
    RowDialog(DBTable *table, DBRow *row)
        : VDialog<QDialog>(nullptr, table, row, "row")
    {
        auto *layout = new QVBoxLayout(this);
        for (const char *c : {"Name", "Domain", "Description"}) {
            auto *e = new QLineEdit(this);
            // The object name is the column name. toDialog(), fromDialog() and fillRow() all find
            // an edit by it, so the two must stay equal.
            e->setObjectName(QLatin1String(c));
            layout->addWidget(e);
            m_edits << e;
        }
    }

protected:
    bool toDialog() override
    {
        for (QLineEdit *e : m_edits)
            e->setText(m_row->text(e->objectName()));
        return true;
    }
    void fromDialog() override
    {
        for (QLineEdit *e : m_edits)
            m_row->set(e->objectName(), e->text());
    }

private:
    QList<QLineEdit *> m_edits;
};

// Whether the row may be removed is fixed when the item is made, not asked again later.
class RowItem : public VListViewItem
{
public:
    RowItem(VListView *view, DBRow *row, VCols *cols, bool removable)
        : VListViewItem(view, row, cols), m_removable(removable)
    {
    }
    bool isRemovable() const override { return m_removable; }

private:
    bool m_removable;
};

// The list under test, with switches that steer its hooks and counters that record them. Set the
// switches before start(): notRemovable, for one, is read while the items are created.
class KeyedList : public VFormList<TVFormList>
{
public:
    KeyedList()
    {
        // Made in the constructor, so that table() can be used before the list is initialized, as
        // filesUnderTheTablesOwnId() does.
        m_table = std::make_unique<DBTable>(db(), QStringLiteral("T"), tCols);
    }

    QSet<QString> notRemovable;
    bool refuseRemove = false;
    bool multiResult = true;
    int setChangesCalls = 0;
    int multiCalls = 0;
    QList<bool> singleCalls; // isNew of each single-row dialog

    // The select runs asynchronously, so the rows are not there when this returns; start() waits
    // for them.
    void loadData(bool clearQueue) override { asynSelect(m_table.get(), clearQueue); }
    void setCols(bool *sorting) override
    {
        m_cols.set(QStringLiteral("tests/keyed"), 1);
        // The order of these calls gives the item columns 0, 1 and 2 that shownNames() and
        // shownRows() read.
        m_cols.add(tr("Name"), QStringLiteral("Name"), VCol::Shown);
        m_cols.add(tr("Domain"), QStringLiteral("Domain"), VCol::Shown);
        m_cols.add(tr("Description"), QStringLiteral("Description"), VCol::Shown);
        *sorting = false;
    }
    VBaseListItem *createItem(DBRow *row) override
    {
        return new RowItem(m_list, row, &m_cols, !notRemovable.contains(row->text("Name")));
    }
    DBTable *table() const override { return m_table.get(); }
    // exec() blocks until the dialog is closed, so the seam's answer must be set before the button
    // is clicked. Anything but Accepted makes this return false.
    bool showEditDlg(DBRow *row, bool isNew) override
    {
        singleCalls << isNew;
        RowDialog d(m_table.get(), row);
        d.initDialog(false);
        return d.exec() == QDialog::Accepted;
    }
    // Opens no dialog and leaves the rows alone; it only counts the call and returns the preset
    // result.
    bool showMultiEditDlg(const std::vector<DBRow *> &) override
    {
        ++multiCalls;
        return multiResult;
    }
    bool preRemove() override { return !refuseRemove; }
    // Counts the call and then runs the inherited version, so the list keeps its normal behaviour.
    void setChanges() override
    {
        ++setChangesCalls;
        VFormList<TVFormList>::setChanges();
    }

    QStringList shownNames() const
    {
        QStringList out;
        for (int i = 0; i < m_list->topLevelItemCount(); ++i)
            out << m_list->topLevelItem(i)->text(0);
        return out;
    }
    // Selects every row with a matching name, so two rows that differ only in their domain are
    // both selected. An empty list just clears the selection.
    void selectNames(const QStringList &names)
    {
        m_list->clearSelection();
        for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
            QTreeWidgetItem *it = m_list->topLevelItem(i);
            it->setSelected(names.contains(it->text(0)));
        }
    }

private:
    std::unique_ptr<DBTable> m_table;
};

// Answers the row dialog: sets the named line edits and presses OK, or
// presses Cancel when `values` is empty.
UtDialogAnswer fillRow(const UtDialogRequest &r, const QMap<QString, QString> &values)
{
    UtDialogAnswer a;
    // Message boxes and an empty map get the default answer, without a look at the dialog.
    if (r.kind != UtDialogRequest::Modal || values.isEmpty())
        return a;
    for (auto it = values.begin(); it != values.end(); ++it) {
        // A key with no matching edit is skipped silently, so a misspelled column name shows up
        // only in the later comparisons.
        if (auto *e = r.dialog->findChild<QLineEdit *>(it.key()))
            e->setText(it.value());
    }
    // accept() may leave the dialog open, for instance when the key clashes, so the result is read
    // from the dialog afterwards and not assumed.
    r.dialog->accept();
    a.result = r.dialog->result();
    return a;
}

// Every changing statement the server received, in order, over all sessions.
QStringList changes(AdminSimFixture &sim)
{
    QStringList out;
    for (quint32 session : sim.statementSessions()) {
        for (const QString &text : sim.statements(session)) {
            // Whatever does not begin with "select" counts as a change.
            if (!text.startsWith(QLatin1String("select"), Qt::CaseInsensitive))
                out << text;
        }
    }
    return out;
}

// The statements that reached the server more than once.
QStringList repeated(const QStringList &statements)
{
    QStringList out;
    for (const QString &text : statements) {
        // Each repeated text is listed once, however often it came, which lets a test compare the
        // result with a list of one.
        if (statements.count(text) > 1 && !out.contains(text))
            out << text;
    }
    return out;
}

} // namespace

// init() and cleanup() run around each data row as well, so each run starts with a fresh server
// holding the rows a|d|first, b|d|second and c|e|third.
class TestFormList : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void refillSelectsNothing();
    void addEditRemoveApplyAndReset();
    void cancelledAddLeavesTheTable();
    void addWithClashingKeyStaysOpen();
    void editRules_data();
    void editRules();
    void removeSkipsRowsNotRemovable();
    void removeRefused();
    void disabledButtonsBlockShortcuts();
    void filesUnderTheTablesOwnId_data();
    void filesUnderTheTablesOwnId();
    void partlyAppliedBatch_data();
    void partlyAppliedBatch();
    void batchCutOffByALostConnection_data();
    void batchCutOffByALostConnection();

private:
    // Adds a row through the Add dialog.
    static void addRow(KeyedList &f, SeamRecorder &seam, const QString &name, const QString &text)
    {
        // Name and text are captured by copy. The domain is "d" for all rows added here, so the
        // names must differ to keep the keys apart.
        seam.answer = [=](const UtDialogRequest &r) {
            return fillRow(r, {{"Name", name}, {"Domain", "d"}, {"Description", text}});
        };
        f.m_btnAdd->click();
        // Cleared at once, so that a dialog opened later does not get this answer by accident.
        seam.answer = {};
    }
    // Changes a row's description through the Edit dialog.
    static void describe(KeyedList &f, SeamRecorder &seam, const QString &name, const QString &text)
    {
        // Edit is disabled while nothing is selected, so the row has to be selected before the
        // click.
        f.selectNames({name});
        seam.answer = [=](const UtDialogRequest &r) { return fillRow(r, {{"Description", text}}); };
        f.m_btnEdit->click();
        seam.answer = {};
    }
    // The list's rows as the server's rows read ("name|domain|description", sorted).
    static QStringList shownRows(const KeyedList &f)
    {
        QStringList out;
        for (int i = 0; i < f.m_list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *it = f.m_list->topLevelItem(i);
            out << it->text(0) + u'|' + it->text(1) + u'|' + it->text(2);
        }
        // Sorted by text, because new rows need not stand where the server's sorted rows have
        // them.
        std::sort(out.begin(), out.end());
        return out;
    }

    // Starts the list and waits until its first load has finished. Rows and button states mean
    // nothing before that, so the tests stop if this returns false.
    bool start(KeyedList &f)
    {
        f.initView(true, 3);
        return waitUntil([&] { return f.isInitialized(); });
    }

    // Both are made anew in init() and deleted in cleanup(), the window before the server.
    FormServer *m_server = nullptr;
    FormWindowDouble *m_window = nullptr;
};

void TestFormList::init()
{
    m_server = new FormServer;
    QString error;
    QVERIFY2(m_server->start(false, &error), qPrintable(error));
    m_window = new FormWindowDouble;
    // The window is registered before a test builds its list; the tests then stand in for the
    // Apply and Reset buttons by emitting its signals.
    kont()->saveObject<FormWindowDouble>(QLatin1String(utKontFWindow), m_window);
}

void TestFormList::cleanup()
{
    delete m_window;
    m_window = nullptr;
    delete m_server;
    m_server = nullptr;
}

// Filling the list makes the first row current without selecting it. Edit and Remove depend on the
// selection and stay off, while Add needs none.
void TestFormList::refillSelectsNothing()
{
    KeyedList f;
    QVERIFY(start(f));
    QCOMPARE(f.templateName(), QStringLiteral("VFormList"));
    QCOMPARE(f.shownNames(), QStringList({"a", "b", "c"}));
    QCOMPARE(f.m_list->currentItem(), f.m_list->topLevelItem(0));
    QCOMPARE(f.m_list->selectedItems().size(), 0);
    QVERIFY(!f.m_btnEdit->isEnabled());
    QVERIFY(!f.m_btnRemove->isEnabled());
    QVERIFY(f.m_btnAdd->isEnabled());
}

// Follows the three kinds of change through one Apply, then one more change through Reset. Each
// change adds one statement under the id 200, so the count goes 1, 2, 3, and Apply empties the
// queue.
void TestFormList::addEditRemoveApplyAndReset()
{
    SeamRecorder seam;
    KeyedList f;
    f.setFirstTableId(200);
    QVERIFY(start(f));
    DBCtrl *ctrl = m_server->conn->ctrl();

    seam.answer = [](const UtDialogRequest &r) {
        return fillRow(r, {{"Name", "n"}, {"Domain", "d"}, {"Description", "new"}});
    };
    f.m_btnAdd->click();
    QCOMPARE(f.singleCalls, QList<bool>({true}));
    QCOMPARE(f.shownNames(), QStringList({"a", "b", "c", "n"}));
    QCOMPARE(f.m_list->selectedItems().size(), 1);
    QCOMPARE(ctrl->statements(200).size(), 1);

    f.selectNames({"a"});
    seam.answer = [](const UtDialogRequest &r) { return fillRow(r, {{"Description", "edited"}}); };
    f.m_btnEdit->click();
    QCOMPARE(f.singleCalls, QList<bool>({true, false}));
    QCOMPARE(ctrl->statements(200).size(), 2);

    f.selectNames({"b"});
    f.m_btnRemove->click();
    QCOMPARE(f.shownNames(), QStringList({"a", "c", "n"}));
    QCOMPARE(ctrl->statements(200).size(), 3);
    // The total equals the count for id 200, which rules out statements under another id.
    QCOMPARE(ctrl->statements().size(), 3); // nothing filed elsewhere

    // Starts as false, so the check passes only if a receiver of the signal reports success
    // through the pointer.
    bool ok = false;
    emit m_window->signalApply(&ok);
    QVERIFY(ok);
    QVERIFY(ctrl->isEmpty());
    QCOMPARE(m_server->rowTexts(QStringLiteral("T")),
             QStringList({"a|d|edited", "c|e|third", "n|d|new"}));

    // Reset drops what is pending since and shows the applied rows again.
    f.selectNames({"c"});
    // The removal of "c" is only waiting here. Reset discards it before it is sent, so the row is
    // back in the list and the server still has three rows.
    f.m_btnRemove->click();
    QVERIFY(!ctrl->isEmpty());
    emit m_window->signalReset();
    QVERIFY(ctrl->isEmpty());
    QCOMPARE(f.shownNames(), QStringList({"a", "c", "n"}));
    QCOMPARE(m_server->rowTexts(QStringLiteral("T")).size(), 3);
}

void TestFormList::cancelledAddLeavesTheTable()
{
    SeamRecorder seam; // Escape: the dialog is rejected
    KeyedList f;
    QVERIFY(start(f));
    f.m_btnAdd->click();
    QCOMPARE(seam.count(UtDialogRequest::Modal), 1);
    // Three rows again: the row made for the dialog must not stay in the table after Cancel, and
    // no change may be reported or filed.
    QCOMPARE(int(f.table()->rows().size()), 3);
    QVERIFY(!f.table()->isChanged());
    QCOMPARE(f.setChangesCalls, 0);
    QVERIFY(m_server->conn->ctrl()->isEmpty());
    QCOMPARE(f.shownNames(), QStringList({"a", "b", "c"}));
}

// A key that already exists must not close the Add dialog; the user gets a message and can correct
// the input.
void TestFormList::addWithClashingKeyStaysOpen()
{
    SeamRecorder seam;
    KeyedList f;
    QVERIFY(start(f));
    bool stillOpen = false;
    // Runs nested: accept() in the first fillRow() brings up the message box, which calls this
    // same function again with the kind Message before that fillRow() returns.
    seam.answer = [&](const UtDialogRequest &r) {
        if (r.kind == UtDialogRequest::Message) {
            UtDialogAnswer ok;
            ok.button = QMessageBox::Ok;
            return ok;
        }
        fillRow(r, {{"Name", "a"}, {"Domain", "d"}}); // the key of the first row
        // Read between the two attempts, since the second one closes the dialog.
        stillOpen = r.dialog->isVisible();
        return fillRow(r, {{"Name", "a"}, {"Domain", "other"}});
    };
    f.m_btnAdd->click();
    QVERIFY(stillOpen);
    QCOMPARE(seam.count(UtDialogRequest::Message), 1);
    // The name "a" appears twice because the domains "d" and "other" make the keys differ.
    QCOMPARE(f.shownNames(), QStringList({"a", "b", "c", "a"}));
    QCOMPARE(m_server->conn->ctrl()->statements().size(), 1);
}

// One selected row opens the single dialog in both modes. Two rows need the multi mode: it handles
// them with one call, while in single mode the button is off and nothing opens.
void TestFormList::editRules_data()
{
    QTest::addColumn<bool>("multi");
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<bool>("editEnabled");
    QTest::addColumn<int>("multiCalls");
    QTest::addColumn<int>("singleCalls");
    QTest::newRow("single mode, one row") << false << QStringList{"a"} << true << 0 << 1;
    QTest::newRow("single mode, two rows") << false << QStringList{"a", "b"} << false << 0 << 0;
    QTest::newRow("multi mode, one row") << true << QStringList{"a"} << true << 0 << 1;
    QTest::newRow("multi mode, two rows") << true << QStringList{"a", "b"} << true << 1 << 0;
    QTest::newRow("nothing selected") << true << QStringList{} << false << 0 << 0;
}

void TestFormList::editRules()
{
    QFETCH(bool, multi);
    QFETCH(QStringList, selected);
    QFETCH(bool, editEnabled);
    QFETCH(int, multiCalls);
    QFETCH(int, singleCalls);
    SeamRecorder seam;
    seam.answer = [](const UtDialogRequest &r) { return fillRow(r, {{"Description", "x"}}); };
    KeyedList f;
    f.setMultiEdit(multi);
    QVERIFY(start(f));
    f.selectNames(selected);
    QCOMPARE(f.m_btnEdit->isEnabled(), editEnabled);
    // Calls edit() itself and not the button, so the rows with a disabled button also show that
    // edit() refuses on its own.
    f.edit();
    QCOMPARE(f.multiCalls, multiCalls);
    QCOMPARE(int(f.singleCalls.size()), singleCalls);
    if (singleCalls)
        QCOMPARE(f.singleCalls.first(), false);
    // The dialogs are accepted here, so each opened one leads to one setChanges(): 1 for the rows
    // that allow editing, 0 for the other two.
    QCOMPARE(f.setChangesCalls, multiCalls + singleCalls);
}

void TestFormList::removeSkipsRowsNotRemovable()
{
    KeyedList f;
    // Must come before start(), because the items take over this setting as they are created.
    f.notRemovable = {QStringLiteral("b")};
    QVERIFY(start(f));
    f.selectNames({"a", "b", "c"});
    QVERIFY(f.m_btnRemove->isEnabled());
    f.m_btnRemove->click();
    QCOMPARE(f.shownNames(), QStringList({"b"}));
    // One call for the whole removal, although two rows went and two statements were filed; "b"
    // stays in the list and in the table.
    QCOMPARE(f.setChangesCalls, 1);
    QCOMPARE(m_server->conn->ctrl()->statements().size(), 2);
    QCOMPARE(int(f.table()->rows().size()), 1);
}

// preRemove() is asked before anything is touched: if it returns false, the list stays as it is
// and neither a change nor a statement appears.
void TestFormList::removeRefused()
{
    KeyedList f;
    f.refuseRemove = true;
    QVERIFY(start(f));
    f.selectNames({"a"});
    f.m_btnRemove->click();
    QCOMPARE(f.shownNames(), QStringList({"a", "b", "c"}));
    QCOMPARE(f.setChangesCalls, 0);
    QVERIFY(m_server->conn->ctrl()->isEmpty());
}

void TestFormList::disabledButtonsBlockShortcuts()
{
    SeamRecorder seam;
    KeyedList f;
    QVERIFY(start(f));
    // Edit is off with nothing selected: a double click opens nothing.
    emit f.m_list->itemDoubleClicked(f.m_list->topLevelItem(0), 0);
    f.m_btnAdd->setEnabled(false);
    f.commandProcessing(VListView::PopupAdd); // Insert or the popup entry
    // Neither a row dialog nor a message was requested, so both attempts ended before showing
    // anything.
    QCOMPARE(seam.requests.size(), 0);
    QCOMPARE(int(f.table()->rows().size()), 3);
}

// A table with the id -1 has none of its own and takes the one set by setFirstTableId(), here 300.
// An id such as 7 wins over it.
void TestFormList::filesUnderTheTablesOwnId_data()
{
    QTest::addColumn<int>("tableId");
    QTest::addColumn<int>("expected");
    QTest::newRow("no own id") << -1 << 300;
    QTest::newRow("own id") << 7 << 7;
}

void TestFormList::filesUnderTheTablesOwnId()
{
    QFETCH(int, tableId);
    QFETCH(int, expected);
    KeyedList f;
    f.setFirstTableId(300);
    f.table()->setCtrlId(tableId);
    QVERIFY(start(f));
    f.selectNames({"a"});
    f.m_btnRemove->click();
    // One statement under the expected id and one in total: nothing was filed under the other id.
    QCOMPARE(m_server->conn->ctrl()->statements(expected).size(), 1);
    QCOMPARE(m_server->conn->ctrl()->statements().size(), 1);
}

void TestFormList::partlyAppliedBatch_data()
{
    QTest::addColumn<QString>("failing");
    QTest::addColumn<bool>("reset");
    QTest::newRow("second refused, corrected") << "x2" << false;
    QTest::newRow("third refused, corrected") << "x3" << false;
    QTest::newRow("second refused, reset") << "x2" << true;
    QTest::newRow("third refused, reset") << "x3" << true;
}

// The rows whose statements went through stay applied: a corrected edit
// sends only the rest, and Reset shows what the server holds.
void TestFormList::partlyAppliedBatch()
{
    QFETCH(QString, failing);
    QFETCH(bool, reset);
    SeamRecorder seam;
    KeyedList f;
    f.setFirstTableId(200);
    QVERIFY(start(f));
    DBCtrl *ctrl = m_server->conn->ctrl();
    for (const char *name : {"x1", "x2", "x3"})
        addRow(f, seam, QLatin1String(name), QStringLiteral("new"));
    QCOMPARE(ctrl->statements().size(), 3);

    // The name is searched with its quotes, as it stands in the SQL text, so only the statement
    // holding that value is refused. The later Apply of the corrected row gets through.
    m_server->sim.failOn(u'\'' + failing + u'\'', 400, 0, 1);
    bool ok = true;
    emit m_window->signalApply(&ok);
    QVERIFY(!ok);
    QCOMPARE(seam.count(UtDialogRequest::Message), 1);

    if (reset) {
        emit m_window->signalReset();
        QVERIFY(ctrl->isEmpty());
        // Compared with the server and not with a fixed list, because the rows that remain depend
        // on which statement was refused: with "x3" failing, x1 and x2 are already stored.
        QCOMPARE(shownRows(f), m_server->rowTexts(QStringLiteral("T")));
        return;
    }

    // Corrects the refused row through the normal Edit dialog, as a user would before pressing
    // Apply again.
    describe(f, seam, failing, QStringLiteral("corrected"));
    ok = false;
    emit m_window->signalApply(&ok);
    QVERIFY(ok);
    QVERIFY(ctrl->isEmpty());
    // The corrected statement differs in its text from the refused one, so it is no repetition. A
    // row sent again although it was already stored would appear here.
    QCOMPARE(repeated(changes(m_server->sim)), QStringList());
    QStringList expected{"a|d|first", "b|d|second", "c|e|third", "x1|d|new", "x2|d|new", "x3|d|new"};
    // Turns "x2|d|new" into "x2|d|corrected", for example. The names alone decide the order, so
    // the list stays sorted.
    expected.replaceInStrings(failing + QStringLiteral("|d|new"), failing + QStringLiteral("|d|corrected"));
    QCOMPARE(m_server->rowTexts(QStringLiteral("T")), expected);
    QCOMPARE(shownRows(f), expected);
}

// The loss hits the second of three statements, once before and once after the server has executed
// it. The client gets no answer in either case, so both rows expect the same outcome.
void TestFormList::batchCutOffByALostConnection_data()
{
    QTest::addColumn<bool>("ranBeforeTheLoss");
    QTest::newRow("dropped before it ran") << false;
    QTest::newRow("dropped after it ran") << true;
}

// The statements a loss cut off are sent again from the undo commands only:
// an edit made before the re-send files just itself.
void TestFormList::batchCutOffByALostConnection()
{
    QFETCH(bool, ranBeforeTheLoss);
    SeamRecorder seam;
    KeyedList f;
    QVERIFY(start(f));
    DBCtrl *ctrl = m_server->conn->ctrl();
    for (const char *name : {"x1", "x2", "x3"})
        addRow(f, seam, QLatin1String(name), QStringLiteral("new"));
    // Kept for later comparison: the statements for x1, x2 and x3 at the positions 0, 1 and 2.
    const QStringList batch = ctrl->statements();
    QCOMPARE(batch.size(), 3);

    if (ranBeforeTheLoss)
        m_server->sim.dropAfterExecuting(QStringLiteral("'x2'"), 1);
    else
        m_server->sim.dropBeforeExecuting(QStringLiteral("'x2'"), 1);
    bool ok = true;
    emit m_window->signalApply(&ok);
    QVERIFY(!ok);
    // x1 was answered and is done. x2, whose fate is unknown, and x3, which was never reached,
    // move to the undo commands, and the normal queue is left empty.
    QCOMPARE(ctrl->undoCommands(), batch.mid(1));
    QVERIFY(ctrl->isEmpty());

    // An edit before the connection is back.
    addRow(f, seam, QStringLiteral("x4"), QStringLiteral("later"));
    const QStringList later = ctrl->statements();
    // Only x4 is filed; x2 and x3 must not enter the normal queue a second time while they wait
    // among the undo commands.
    QCOMPARE(later.size(), 1);

    QVERIFY(m_server->conn->reconnectHost());
    QVERIFY(waitUntil([&] { return m_server->conn->isConnected(); }));
    // The order matters: first the statements held back, which empties the undo commands, then the
    // normal Apply, which has only x4 left to send.
    QVERIFY(ctrl->synApply(true)); // the held-back statements, as after a reconnection
    QVERIFY(ctrl->undoCommands().isEmpty());
    ok = false;
    emit m_window->signalApply(&ok);
    QVERIFY(ok);

    QCOMPARE(m_server->rowTexts(QStringLiteral("T")),
             QStringList({"a|d|first", "b|d|second", "c|e|third", "x1|d|new", "x2|d|new", "x3|d|new",
                          "x4|d|later"}));
    // The statement the loss cut off reached the server twice (cut off,
    // sent again; after it had run, its second run answers "duplicate key"
    // and counts as done); every other one exactly once.
    const QStringList sent = changes(m_server->sim);
    QCOMPARE(repeated(sent), QStringList{batch.at(1)});
    for (const QString &text : batch + later)
        QCOMPARE(sent.count(text), text == batch.at(1) ? 2 : 1);
    // x1, x3 and x4 once and x2 twice make five.
    QCOMPARE(sent.size(), 5);
}

VARDO_TEST_MAIN(TestFormList)
} // namespace tst_formlist
#include "tst_formlist.moc"
