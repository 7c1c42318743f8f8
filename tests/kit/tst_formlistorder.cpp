/*
 * Runs an ordered rule list against a test server and checks how order numbers are given out,
 * moved, repaired and saved. RuleHooks supplies the columns, row items and edit dialog that the
 * stand-alone RuleList and the embedded RuleWidget share. A test usually stores rows with
 * storeRules(), loads the form with start(), acts on selected rows and then compares shown() with
 * the expected "name:order" texts. A RuleList change is filed in the server connection's change
 * controller and reaches the server when the window double emits signalApply. RuleWidget works on
 * a table handed in by its caller and only reports changes. The server and window double are
 * rebuilt by init() and cleanup(), and a window must be registered before a test emits its
 * signals.
 */
#include "TestMain.h"

#include "DBCOL.h"
#include "DBCtrl.h"
#include "DBTable.h"
#include "TVFormListOrder.h"
#include "UtDebugObject.h"
#include "VCheckListItem.h"
#include "VDialog.h"
#include "VFormListOrder.h"
#include "VFormListWidget.h"
#include "VOrderListItem.h"
#include "FormServer.h"
#include "formwindow_double.h"
#include "tinydb_defs.h"

#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_formlistorder {

namespace {

// The client's view of the rule list: rows are told apart by their name.
const DBCOL ruleCols[] = {{TinyDBInt, "Order", 0}, {TinyDBString, "Name", 1}, {TinyDBInt, "Enabled", 0},
                          {0, nullptr, 0}};

// Row of the rule list that names the column holding its position and the one behind its check
// box. Both strings must match names in ruleCols, and setOn(true) then stores "1" in Enabled.
class RuleItem : public VOrderListItem<VCheckListItem>
{
public:
    using VOrderListItem<VCheckListItem>::VOrderListItem;
    QString orderName() const override { return QStringLiteral("Order"); }
    QString checkColumnName() const override { return QStringLiteral("Enabled"); }
};

// The edit dialog of a rule: its name.
class RuleDialog : public VDialog<QDialog>
{
    Q_OBJECT

public:
    RuleDialog(DBTable *table, DBRow *row)
        : VDialog<QDialog>(nullptr, table, row, "rule")
    {
        m_name = new QLineEdit(this);
        // newRule() finds this field by its object name, so the two strings must stay equal.
        m_name->setObjectName(QStringLiteral("Name"));
        (new QVBoxLayout(this))->addWidget(m_name);
    }

protected:
    // toDialog() and fromDialog() are the two halves of the transfer: the row's name goes into the
    // field, and the edited text goes back into the same row.
    bool toDialog() override
    {
        m_name->setText(m_row->text("Name"));
        return true;
    }
    void fromDialog() override { m_row->set("Name", m_name->text()); }

private:
    QLineEdit *m_name;
};

// The hooks every rule list of these tests shares; Base is an ordered list
// form or its embedded variant.
template <class Base>
class RuleHooks : public Base
{
public:
    using Base::Base;

    // Both flags are read through the virtual hooks below. Set them before start(), because the
    // repair and the Duplicate entry come with the first load.
    bool autoCorrect = false;
    bool duplicateEntry = false;

    QString orderName() const override { return QStringLiteral("Order"); }
    bool isAutoCorrectOrder() const override { return autoCorrect; }
    bool isDuplicatePopupItem() const override { return duplicateEntry; }
    void setCols(bool *) override
    {
        // Name becomes column 0 and Order column 1, and the tests read cells by these numbers
        // through text(0) and text(1). The this-> is required because m_cols belongs to a base
        // that depends on the template parameter.
        this->m_cols.set(QStringLiteral("tests/rules"), 1);
        this->m_cols.add(QStringLiteral("Name"), QStringLiteral("Name"), VCol::Shown);
        this->m_cols.add(QStringLiteral("Order"), QStringLiteral("Order"), VCol::Shown);
    }
    VBaseListItem *createItem(DBRow *row) override { return new RuleItem(this->m_list, row, &this->m_cols); }
    // Shows the rule dialog modally and returns true only when it was accepted. On false the list
    // has to take back the room it made for a new row, which cancelledAddRestoresTheOrders()
    // checks.
    bool showEditDlg(DBRow *row, bool) override
    {
        RuleDialog d(this->table(), row);
        d.initDialog(false);
        return d.exec() == QDialog::Accepted;
    }
    // The copy gets a name of its own (the name is the key).
    void preDuplicate(DBRow *copy) override { copy->set("Name", copy->text("Name") + QStringLiteral(" copy")); }

    // "name:order" of every row, in list order.
    QStringList shown() const
    {
        // Reads the rows behind the items, not the cells, so a stale cell would go unnoticed here.
        // Tests that care about the display compare text(0) or text(1) as well.
        QStringList out;
        for (int i = 0; i < this->m_list->topLevelItemCount(); ++i) {
            const DBRow *row = VListView::dynamicCast(this->m_list->topLevelItem(i))->getRow();
            out << row->text("Name") + QLatin1Char(':') + row->text("Order");
        }
        return out;
    }
    // The static cast holds because createItem() makes nothing but RuleItem. The index is a
    // position in the list as shown, and one out of range gives a null pointer.
    RuleItem *item(int i) const { return static_cast<RuleItem *>(this->m_list->topLevelItem(i)); }
    // Replaces the selection with the rows at these list positions, not with these order values.
    // An empty list leaves nothing selected.
    void select(const QList<int> &rows)
    {
        this->m_list->clearSelection();
        for (int i : rows)
            this->m_list->topLevelItem(i)->setSelected(true);
    }
    // Gives the name only when exactly one row is selected. None or several give an empty string,
    // which is why the "two selected" case of upAndDown() expects "".
    QString selectedName() const
    {
        const QList<QTreeWidgetItem *> selected = this->m_list->selectedItems();
        return selected.size() == 1 ? VListView::dynamicCast(selected.first())->getRow()->text("Name") : QString();
    }
};

// The stand-alone form. It owns its table and loads it asynchronously, so its rows can be used
// only after start() has waited for the load.
class RuleList : public RuleHooks<VFormListOrder<TVFormListOrder>>
{
public:
    RuleList()
    {
        m_table = std::make_unique<DBTable>(db(), QStringLiteral("Rules"), ruleCols);
    }
    int setChangesCalls = 0;

    DBTable *table() const override { return m_table.get(); }
    void loadData(bool clearQueue) override { asynSelect(m_table.get(), clearQueue); }
    void setChanges() override
    {
        // Counts first and then passes the call on, so the base still does its work. Tests use the
        // counter to show that one user action reports one change, however many rows it moved.
        ++setChangesCalls;
        RuleHooks::setChanges();
    }

private:
    std::unique_ptr<DBTable> m_table;
};

using RuleWidget = RuleHooks<VFormListWidget<VFormListOrder<TVFormListOrder>, 1>>;

// Rules a, b, c ... with the given orders, stored on the server.
bool storeRules(const QList<int> &orders)
{
    // Uses a table of its own, so the form under test later reads the rows from the server and
    // shares no state with this one.
    DBTable t(utDB(), QStringLiteral("Rules"), ruleCols);
    if (!t.synSelect())
        return false;
    // The name comes from the position in the argument, not from the order: {30, 2, 11} stores
    // a:30, b:2 and c:11.
    for (int i = 0; i < orders.size(); ++i) {
        DBRow *row = t.append();
        row->set("Order", qint64(orders.at(i)));
        row->set("Name", QString(QChar('a' + i)));
        row->set("Enabled", qint64(0));
    }
    // With no orders there is nothing to save and the result is true. Otherwise it is the outcome
    // of the save.
    return orders.isEmpty() || t.synSave();
}

// "order|name|enabled" as the server holds them, for rows given as
// "name:order" (enabled 0), sorted as FormServer::rowTexts() sorts.
QStringList serverTexts(const QStringList &shown)
{
    // Turns "b:12" into "12|b|0". The sort compares text, so "12|b|0" comes before "2|new|0"
    // although 12 is the larger order.
    QStringList out;
    for (const QString &entry : shown)
        out << entry.section(u':', 1) + u'|' + entry.section(u':', 0, 0) + QStringLiteral("|0");
    std::sort(out.begin(), out.end());
    return out;
}

// Answers the rule dialog with the name "new" and OK.
UtDialogAnswer newRule(const UtDialogRequest &r)
{
    // Requests other than a modal dialog get the default answer. For a modal one accept() must run
    // before result() is read, since accept() is what sets the result to Accepted.
    UtDialogAnswer a;
    if (r.kind == UtDialogRequest::Modal) {
        r.dialog->findChild<QLineEdit *>(QStringLiteral("Name"))->setText(QStringLiteral("new"));
        r.dialog->accept();
        a.result = r.dialog->result();
    }
    return a;
}

// The entries of a popup as its texts, separators as "-".
QStringList entries(const QMenu *menu)
{
    QStringList out;
    for (const QAction *a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

// Collects debug messages for as long as it lives. Create it before the action whose messages are
// wanted; the destructor ends the connection.
class DebugRecord : public QObject
{
    Q_OBJECT
public:
    DebugRecord()
    {
        UtDebugObject::s_instance->setForward(true);
        UtDebugObject::s_instance->connectTo(this);
    }
    ~DebugRecord() override { UtDebugObject::s_instance->disconnectFrom(this); }
    QStringList lines; // "level type text"
public slots:
    void slotDebug(int level, UtDebugObject::MessageType type, const QString &text, const QDateTime &)
    {
        // The text goes in last, so a "%1" inside a message is not taken for a placeholder by a
        // later arg().
        lines << QStringLiteral("%1 %2 %3").arg(level).arg(int(type)).arg(text);
    }
};

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot of the same name. init() and cleanup() run around each data row, so no row sees what
// another one stored.
class TestFormListOrder : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void form();
    void popupEntries();
    void ascendingWhateverTheHeader();
    void newOrder_data();
    void newOrder();
    void makingRoom_data();
    void makingRoom();
    void cancelledAddRestoresTheOrders();
    void upAndDown_data();
    void upAndDown();
    void autoCorrectOrder_data();
    void autoCorrectOrder();
    void failedRepairIsLoggedAndShown();
    void embeddedListNeverFiles_data();
    void embeddedListNeverFiles();

private:
    bool start(RuleList &f)
    {
        // initView() starts a load that finishes later, so the wait is needed before rows are read
        // or selected. A false result means that the form was not initialized in time.
        f.initView(true, 4);
        return waitUntil([&] { return f.isInitialized(); });
    }

    FormServer *m_server = nullptr;
    FormWindowDouble *m_window = nullptr;
};

void TestFormListOrder::init()
{
    m_server = new FormServer;
    QString error;
    QVERIFY2(m_server->start(false, &error), qPrintable(error));
    m_window = new FormWindowDouble;
    // Registers the double under the key of the central window. Tests then play the user's Apply
    // and Reset by emitting its signals.
    kont()->saveObject<FormWindowDouble>(QLatin1String(utKontFWindow), m_window);
}

void TestFormListOrder::cleanup()
{
    // The pointers are cleared so that a later cleanup() deletes null, which does nothing, if
    // init() stops before creating the window.
    delete m_window;
    m_window = nullptr;
    delete m_server;
    m_server = nullptr;
}

void TestFormListOrder::form()
{
    RuleList form;
    QCOMPARE(form.objectName(), QStringLiteral("TVFormListOrder"));
    QCOMPARE(form.windowTitle(), QStringLiteral("TVFormListOrder"));
    QCOMPARE(form.minimumSize(), QSize(381, 259));
    for (VPushButton *arrow : {form.m_btnUp, form.m_btnDown}) {
        QVERIFY(arrow->text().isEmpty());
        QVERIFY(!arrow->icon().isNull());
        QVERIFY(arrow->shortcut().isEmpty());
    }
    QCOMPARE(form.m_btnAdd->shortcut(), QKeySequence(QStringLiteral("Alt+A")));
    // Tab order: the list, Add, Edit, Remove, Up, Down.
    QStringList chain;
    // Other widgets in the focus chain are skipped. The chain is a ring, so the loop reaches six
    // names even if a button were missing; the list would then show up twice and the comparison
    // fail.
    for (QWidget *w = form.m_list; chain.size() < 6; w = w->nextInFocusChain()) {
        if (qobject_cast<VListView *>(w) || qobject_cast<VPushButton *>(w))
            chain << w->objectName();
    }
    QCOMPARE(chain, QStringList({"m_list", "m_btnAdd", "m_btnEdit", "m_btnRemove", "m_btnUp", "m_btnDown"}));
}

void TestFormListOrder::popupEntries()
{
    QVERIFY(storeRules({1, 2, 3}));
    RuleList f;
    f.duplicateEntry = true;
    QCOMPARE(f.templateName(), QStringLiteral("VFormListOrder"));
    QVERIFY(!f.m_list->header()->isSortIndicatorShown());
    QCOMPARE(entries(f.m_list->popup()),
             QStringList({"&Add...", "&Edit...", "&Remove", "-", "&Up", "&Down", "-", "&Modify Columns..."}));
    QCOMPARE(f.upId(), int(VListView::PopupUp));
    // Before the first load the Duplicate entry does not exist and its id is -1, so popupAction()
    // is asked for it only after start().
    QCOMPARE(f.duplicateId(), -1);
    QVERIFY(start(f));
    // The Duplicate entry comes with the first load, at the top.
    QCOMPARE(entries(f.m_list->popup()),
             QStringList({"Du&plicate this Rule", "-", "&Add...", "&Edit...", "&Remove", "-", "&Up", "&Down", "-",
                          "&Modify Columns..."}));
    f.addDuplicatePopupItem(); // once only
    QCOMPARE(f.m_list->popup()->actions().size(), 10);

    struct Case
    {
        QList<int> selected;
        bool up, down, duplicate;
    };
    // Up needs a row above and Down a row below, so the first row lacks one and the last row the
    // other. With no row or two rows selected the three actions are disabled.
    for (const Case &c : {Case{{}, false, false, false}, Case{{0}, false, true, true}, Case{{1}, true, true, true},
                          Case{{2}, true, false, true}, Case{{0, 1}, false, false, false}}) {
        f.select(c.selected);
        QCOMPARE(f.m_btnUp->isEnabled(), c.up);
        QCOMPARE(f.m_btnDown->isEnabled(), c.down);
        QCOMPARE(f.m_list->popupAction(f.upId())->isEnabled(), c.up);
        QCOMPARE(f.m_list->popupAction(f.downId())->isEnabled(), c.down);
        QCOMPARE(f.m_list->popupAction(f.duplicateId())->isEnabled(), c.duplicate);
    }
    // The entries reach the list form.
    f.select({1});
    // Moving exchanges the order values of two neighbours: b gets 1 and a gets 2. The moved row
    // stays selected, so the Down that follows acts on b again and restores the start.
    f.m_list->popupAction(f.upId())->trigger();
    QCOMPARE(f.shown(), QStringList({"b:1", "a:2", "c:3"}));
    f.m_list->popupAction(f.downId())->trigger();
    QCOMPARE(f.shown(), QStringList({"a:1", "b:2", "c:3"}));
}

void TestFormListOrder::ascendingWhateverTheHeader()
{
    // These values tell a numeric sort from a text sort, which would put 11 before 2.
    QVERIFY(storeRules({30, 2, 11}));
    RuleList f;
    QVERIFY(start(f));
    QCOMPARE(f.shown(), QStringList({"b:2", "c:11", "a:30"}));
    for (int column : {0, 1}) {
        for (Qt::SortOrder order : {Qt::DescendingOrder, Qt::AscendingOrder}) {
            f.m_list->sortItems(column, order);
            QCOMPARE(f.shown(), QStringList({"b:2", "c:11", "a:30"}));
        }
    }
    // A header click keeps the order as well.
    f.m_list->header()->setSortIndicator(0, Qt::DescendingOrder);
    QCOMPARE(f.shown(), QStringList({"b:2", "c:11", "a:30"}));
}

void TestFormListOrder::newOrder_data()
{
    QTest::addColumn<QList<int>>("orders");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<bool>("duplicate");
    QTest::addColumn<QStringList>("expected");
    // The new row takes the order of the single selected row plus 1, or 1 when no single row is
    // selected. If that value is taken, the rows in the way move up. After 1 in 1, 2, 3 the new
    // row gets 2, so b goes from 2 to 12 and c from 3 to 22.
    QTest::newRow("empty list") << QList<int>{} << QList<int>{} << false << QStringList{"new:1"};
    QTest::newRow("after 10: nothing moves")
        << QList<int>{10, 20, 30} << QList<int>{0} << false << QStringList{"a:10", "new:11", "b:20", "c:30"};
    QTest::newRow("after 1: rows in the way move up")
        << QList<int>{1, 2, 3} << QList<int>{0} << false << QStringList{"a:1", "new:2", "b:12", "c:22"};
    QTest::newRow("two selected: as none")
        << QList<int>{1, 2, 3} << QList<int>{0, 1} << false << QStringList{"new:1", "a:11", "b:21", "c:31"};
    QTest::newRow("none selected, 1 free")
        << QList<int>{10, 20, 30} << QList<int>{} << false << QStringList{"new:1", "a:10", "b:20", "c:30"};
    // A copy follows the same rule: 5 + 1 = 6 is taken by b, which moves to 16, and c at 7 no
    // longer lies above it and moves to 26.
    QTest::newRow("duplicate 5 of 5, 6, 7")
        << QList<int>{5, 6, 7} << QList<int>{0} << true << QStringList{"a:5", "a copy:6", "b:16", "c:26"};
}

void TestFormListOrder::newOrder()
{
    QFETCH(QList<int>, orders);
    QFETCH(QList<int>, selected);
    QFETCH(bool, duplicate);
    QFETCH(QStringList, expected);
    QVERIFY(storeRules(orders));
    SeamRecorder seam;
    RuleList f;
    f.duplicateEntry = true;
    // Gives the form's table an id of its own. Comparing statements(400) with all statements below
    // shows that nothing was filed under another id.
    f.setFirstTableId(400);
    QVERIFY(start(f));
    f.select(selected);
    if (duplicate) {
        // Through the list's popup, answered by the seam.
        seam.answer = [&](const UtDialogRequest &) {
            UtDialogAnswer a;
            a.action = f.m_list->popupAction(f.duplicateId());
            return a;
        };
        f.m_list->slotContextMenuRequested(f.item(selected.value(0)), QPoint(1, 1), 0);
        QCOMPARE(seam.count(UtDialogRequest::Popup), 1);
        QCOMPARE(f.selectedName(), QStringLiteral("a copy"));
    } else {
        seam.answer = newRule;
        f.m_btnAdd->click();
        QCOMPARE(seam.count(UtDialogRequest::Modal), 1);
        QCOMPARE(f.selectedName(), QStringLiteral("new"));
    }
    QCOMPARE(f.shown(), expected);
    // One call, even in the cases where several rows were pushed aside.
    QCOMPARE(f.setChangesCalls, 1);
    DBCtrl *ctrl = m_server->conn->ctrl();
    QCOMPARE(ctrl->statements(400).size(), ctrl->statements().size());
    QVERIFY(!ctrl->isEmpty());

    bool ok = false;
    // The changes are still only in the controller at this point. Apply sends them and reports
    // through ok, and after that the server must hold what the list shows.
    emit m_window->signalApply(&ok);
    QVERIFY(ok);
    QCOMPARE(m_server->rowTexts(QStringLiteral("Rules")), serverTexts(expected));
}

void TestFormListOrder::cancelledAddRestoresTheOrders()
{
    QVERIFY(storeRules({1, 2, 3}));
    SeamRecorder seam; // Escape: the rule dialog is cancelled
    RuleList f;
    QVERIFY(start(f));
    DBCtrl *ctrl = m_server->conn->ctrl();
    f.select({0});
    // Order 2 is taken by b, so adding after a has to push b and c aside. Cancelling must restore
    // rows, cells and the table's unchanged state.
    f.m_btnAdd->click();
    QCOMPARE(seam.count(UtDialogRequest::Modal), 1);
    QCOMPARE(f.shown(), QStringList({"a:1", "b:2", "c:3"}));
    for (int i = 0; i < 3; ++i)
        QCOMPARE(f.item(i)->text(1), QString::number(i + 1));
    QVERIFY(!f.table()->isChanged());
    QCOMPARE(f.setChangesCalls, 0);
    QVERIFY(ctrl->isEmpty());

    // The next unrelated change files nothing for the rows pushed aside.
    f.select({2});
    f.m_btnUp->click();
    QCOMPARE(f.shown(), QStringList({"a:1", "c:2", "b:3"}));
    // Only c and b exchanged their orders, hence two statements. A leftover from the cancelled add
    // would raise the number.
    QCOMPARE(ctrl->statements().size(), 2);
    bool ok = false;
    emit m_window->signalApply(&ok);
    QVERIFY(ok);
    QCOMPARE(m_server->rowTexts(QStringLiteral("Rules")), serverTexts({"a:1", "c:2", "b:3"}));

    // OK keeps the room made for the new row.
    f.select({0});
    seam.answer = newRule;
    f.m_btnAdd->click();
    // The new row takes 2. The rows below it are now c at 2 and b at 3, so they move to 12 and 22.
    QCOMPARE(f.shown(), QStringList({"a:1", "new:2", "c:12", "b:22"}));
}

void TestFormListOrder::makingRoom_data()
{
    QTest::addColumn<QList<int>>("orders");
    QTest::addColumn<int>("value");
    QTest::addColumn<QStringList>("expected");
    // The row holding the value gets the value plus 10, and a following row moves only if it is no
    // longer above the one before it, again to that one plus 10. So 1 becomes 11, 2 becomes 21, 3
    // becomes 31, and 20 is below 31 and becomes 41.
    QTest::newRow("1 of 1, 2, 3, 20") << QList<int>{1, 2, 3, 20} << 1 << QStringList{"a:11", "b:21", "c:31", "d:41"};
    // Here 11 becomes 21 and 50 is already above that, so it stays. The row at 10 lies below the
    // value and is not touched.
    QTest::newRow("11 of 10, 11, 50") << QList<int>{10, 11, 50} << 11 << QStringList{"a:10", "b:21", "c:50"};
    QTest::newRow("a free value") << QList<int>{2, 3, 4} << 1 << QStringList{"a:2", "b:3", "c:4"};
}

void TestFormListOrder::makingRoom()
{
    QFETCH(QList<int>, orders);
    QFETCH(int, value);
    QFETCH(QStringList, expected);
    QVERIFY(storeRules(orders));
    RuleList f;
    QVERIFY(start(f));
    f.setLargestOrder(value);
    QCOMPARE(f.shown(), expected);
    // The rows moved show their new values.
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(f.item(i)->text(1), expected.at(i).section(u':', 1));
    // In the 2, 3, 4 case the value 1 is free, so the table must not be marked as changed.
    QCOMPARE(f.table()->isChanged(), orders != QList<int>({2, 3, 4}));
}

void TestFormListOrder::upAndDown_data()
{
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("selectedAfter");
    QTest::newRow("up on the second") << QList<int>{1} << true << QStringList{"b:1", "a:2", "c:3"} << "b";
    QTest::newRow("down on the second") << QList<int>{1} << false << QStringList{"a:1", "c:2", "b:3"} << "b";
    // A move past either end and a move with two rows selected must leave the orders, the
    // selection and the change controller as they were.
    QTest::newRow("up on the first") << QList<int>{0} << true << QStringList{"a:1", "b:2", "c:3"} << "a";
    QTest::newRow("down on the last") << QList<int>{2} << false << QStringList{"a:1", "b:2", "c:3"} << "c";
    QTest::newRow("two selected") << QList<int>{0, 1} << true << QStringList{"a:1", "b:2", "c:3"} << "";
}

void TestFormListOrder::upAndDown()
{
    QFETCH(QList<int>, selected);
    QFETCH(bool, up);
    QFETCH(QStringList, expected);
    QFETCH(QString, selectedAfter);
    QVERIFY(storeRules({1, 2, 3}));
    RuleList f;
    QVERIFY(start(f));
    f.select(selected);
    up ? f.up() : f.down();
    QCOMPARE(f.shown(), expected);
    QCOMPARE(f.selectedName(), selectedAfter);
    // Cases in which nothing moved expect the original list, so comparing with it tells whether
    // one change or none was due.
    const bool moved = expected != QStringList({"a:1", "b:2", "c:3"});
    QCOMPARE(f.setChangesCalls, moved ? 1 : 0);
    QCOMPARE(m_server->conn->ctrl()->isEmpty(), !moved);
    // The cells follow the rows.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(f.item(i)->text(0), expected.at(i).section(u':', 0, 0));

    // The check boxes still report.
    QVERIFY(!f.m_list->isUpdating());
    // Would report nothing if the move had left the list in its updating state. The count below is
    // therefore one higher than after the move.
    f.item(2)->setOn(true);
    QCOMPARE(f.setChangesCalls, moved ? 2 : 1);
    QCOMPARE(f.item(2)->getRow()->text("Enabled"), QStringLiteral("1"));

    bool ok = false;
    emit m_window->signalApply(&ok);
    QVERIFY(ok);
    // serverTexts() writes enabled as 0 for all rows, so the row just checked is patched. With b,
    // a, c the last entry "c:3" turns "3|c|0" into "3|c|1", and the sort order stays valid because
    // the orders differ.
    QStringList stored = serverTexts(expected);
    const QString last = expected.at(2).section(u':', 1) + u'|' + expected.at(2).section(u':', 0, 0);
    stored.replace(stored.indexOf(last + QStringLiteral("|0")), last + QStringLiteral("|1"));
    QCOMPARE(m_server->rowTexts(QStringLiteral("Rules")), stored);
}

void TestFormListOrder::autoCorrectOrder_data()
{
    QTest::addColumn<QList<int>>("orders");
    QTest::addColumn<QStringList>("expected");
    // The second 5 becomes 6, one more than the row before it. 9 is still above 6 and stays, so a
    // single row is updated.
    QTest::newRow("3, 5, 5, 9: repaired and saved") << QList<int>{3, 5, 5, 9} << QStringList{"a:3", "b:5", "c:6", "d:9"};
    QTest::newRow("3, 5, 9: nothing to do") << QList<int>{3, 5, 9} << QStringList{"a:3", "b:5", "c:9"};
}

void TestFormListOrder::autoCorrectOrder()
{
    QFETCH(QList<int>, orders);
    QFETCH(QStringList, expected);
    QVERIFY(storeRules(orders));
    // Drops what storeRules() sent, so that the count of updates below covers the form's own
    // statements.
    m_server->sim.clearStatements();
    RuleList f;
    f.autoCorrect = true;
    QVERIFY(start(f));
    QCOMPARE(f.shown(), expected);
    QCOMPARE(f.item(2)->text(1), expected.at(2).section(u':', 1));
    // Saved at once, without the change controller.
    QVERIFY(!f.table()->isChanged());
    QVERIFY(m_server->conn->ctrl()->isEmpty());
    QCOMPARE(f.setChangesCalls, 0);
    QCOMPARE(m_server->rowTexts(QStringLiteral("Rules")), serverTexts(expected));
    QStringList sent;
    // Gathers the statements of all sessions, so the check does not depend on which connection the
    // repair used.
    for (quint32 session : m_server->sim.statementSessions())
        sent << m_server->sim.statements(session);
    const bool repaired = orders != QList<int>({3, 5, 9});
    QCOMPARE(sent.filter(QStringLiteral("update")).size(), repaired ? 1 : 0);
}

void TestFormListOrder::failedRepairIsLoggedAndShown()
{
    QVERIFY(storeRules({3, 5, 5, 9}));
    QString error;
    // The rows have to be stored before this call, because saving is expected to fail after it
    // while loading still works.
    QVERIFY2(m_server->reconnect(true, &error), qPrintable(error));
    DebugRecord log;
    RuleList f;
    f.autoCorrect = true;
    QVERIFY(start(f));
    // Shown repaired, kept as an unsaved change of the table; no box.
    QCOMPARE(f.shown(), QStringList({"a:3", "b:5", "c:6", "d:9"}));
    QVERIFY(f.table()->isChanged());
    QVERIFY(m_server->conn->ctrl()->isEmpty());
    QVERIFY(!f.table()->errorText().isEmpty());
    // The error text is again the last argument, so percent signs in it stay as they are. The line
    // must equal the format written by DebugRecord::slotDebug().
    QVERIFY2(log.lines.contains(QStringLiteral("15 %1 %2").arg(int(UtDebugObject::MessageType::alert))
                                    .arg(f.table()->errorText())),
             qPrintable(log.lines.join(u'\n')));
    // The server still has 5 twice, while the list already shows 6 for c.
    QCOMPARE(m_server->rowTexts(QStringLiteral("Rules")), serverTexts({"a:3", "b:5", "c:5", "d:9"}));
}

void TestFormListOrder::embeddedListNeverFiles_data()
{
    QTest::addColumn<QString>("action");
    // "check" has no branch of its own in the test and is handled by the final else. A new action
    // name needs its own branch, or it would silently test the check box again.
    for (const char *action : {"add", "edit", "remove", "up", "down", "duplicate", "check"})
        QTest::newRow(action) << QString::fromLatin1(action);
}

void TestFormListOrder::embeddedListNeverFiles()
{
    QFETCH(QString, action);
    QVERIFY(storeRules({1, 2, 3}));
    // The table belongs to the test and is loaded before the widget gets it. Declared earlier, it
    // also outlives the widget.
    DBTable table(m_server->conn.get(), QStringLiteral("Rules"), ruleCols);
    QVERIFY(table.synSelect());
    SeamRecorder seam;
    seam.answer = newRule;
    // Must be declared before w: locals are destroyed in reverse order, so w leaves its parent
    // first. The other way round the parent would delete a child that lives on the stack.
    QWidget dialog;
    RuleWidget w(&dialog, "ignored");
    QCOMPARE(w.templateName(), QStringLiteral("VFormListWidget"));
    QCOMPARE(w.objectName(), QStringLiteral("vformlistorder"));
    QCOMPARE(w.layout()->contentsMargins(), QMargins());
    // The widget stays disabled until initView() gives it a table.
    QVERIFY(!w.isEnabled());
    w.initView(&table);
    QVERIFY(w.isEnabled());
    QCOMPARE(w.focusProxy(), static_cast<QWidget *>(w.m_list));
    QCOMPARE(w.shown(), QStringList({"a:1", "b:2", "c:3"}));

    // The spy is created after initView(), so it counts only what the action below reports.
    QSignalSpy changes(w.notifier(), &vformlistwidget::VFormListObject::signalSetChanges);
    w.select({1});
    if (action == "add")
        w.m_btnAdd->click();
    else if (action == "edit")
        w.m_btnEdit->click();
    else if (action == "remove")
        w.m_btnRemove->click();
    else if (action == "up")
        w.up();
    else if (action == "down")
        w.down();
    else if (action == "duplicate")
        w.duplicate();
    else
        w.item(1)->setOn(true);
    // Each action gives exactly one notification and changes the caller's table, but files nothing
    // in the change controller.
    QCOMPARE(changes.size(), 1);
    QVERIFY(m_server->conn->ctrl()->isEmpty());
    QVERIFY(table.isChanged());

    // The central window's Apply and Reset do not reach it.
    bool ok = false;
    emit m_window->signalApply(&ok);
    emit m_window->signalReset();
    // The edits survive Reset and, as the server's rows show, were not sent by Apply. Saving them
    // is left to the owner of the table.
    QVERIFY(table.isChanged());
    QCOMPARE(m_server->rowTexts(QStringLiteral("Rules")), serverTexts({"a:1", "b:2", "c:3"}));
}

// The moc output included below is needed because the Q_OBJECT classes are declared in this source
// file and not in a header.
VARDO_TEST_MAIN(TestFormListOrder)
} // namespace tst_formlistorder
#include "tst_formlistorder.moc"
