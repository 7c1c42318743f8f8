/*
 * Drives the attachment filter window against an in-process server and checks both ends of an
 * edit. A typical test opens the window on the sample rules, edits through its widgets or through
 * a rule dialog scripted in advance, and compares the statements waiting in ctrl(). It then calls
 * apply() and compares what the server received and now stores. One console object serves all the
 * tests, with init() and cleanup() run around each of them. The dialog script has to be set before
 * add() or edit(), and pending statements have to be read before apply(), which empties them when
 * it succeeds.
 */
#include "TestMain.h"

#include "AttachmentFilterConsole.h"
#include "AttachmentFilterDlg.h"
#include "AttachmentFilterItem.h"
#include "AttachmentFilterWnd.h"
#include "DBConn.h"
#include "DBCtrl.h"
#include "DBRow.h"
#include "DBTransTab.h"
#include "DBTable.h"
#include "MailWindow.h"
#include "SectionConsole.h"
#include "UtDialogs.h"
#include "VListView.h"
#include "VObjectSlot.h"
#include "VPushButton.h"
#include "WaitUntil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>

#include <functional>
#include <memory>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_attachmentfilter {

namespace {

// What the rule dialog is to do when it opens.
struct RuleInput
{
    // Index in the dialog's type box, which is also the stored Type here: 0 is a file name, 1 a
    // MIME type.
    int type = 0;
    QString content;
    bool block = true;
    // A null string leaves the dialog's description as it is; an empty but non-null one would
    // clear it.
    QString description;
};

using AttachmentConsole = AttachmentFilterConsole;

} // namespace

// Type, Pattern and Action together identify a rule in the where clauses, so changing one of them
// must still address the row by its old values. Order, Enabled and Description are plain data. The
// sample rules carry the orders 10, 20, 30, 40 and 50, and many expected numbers below follow from
// these.
class TestAttachmentFilter : public QObject
{
    Q_OBJECT

    AttachmentConsole s;

    // ---- The server ----

    void setRules(const QList<SimTable::Row> &rows)
    {
        // The sample rules go first, so that the window loads exactly the rows given. This has to
        // happen before open(), which reads the table.
        QVERIFY(s.sim->engine().clearTable(QStringLiteral("AttachFilter")));
        for (const SimTable::Row &row : rows)
            QVERIFY(s.sim->engine().insertRow(QStringLiteral("AttachFilter"), row));
    }

    // The defaults make an enabled file-name rule that blocks, without a description. Type and
    // action are plain integers, so a test can also store numbers the window has no name for.
    static SimTable::Row rule(const QString &pattern, int order, int type = 0, int action = 1)
    {
        return {{QStringLiteral("Type"), QString::number(type)},
                {QStringLiteral("Pattern"), pattern},
                {QStringLiteral("Action"), QString::number(action)},
                {QStringLiteral("Enabled"), QStringLiteral("1")},
                {QStringLiteral("Order"), QString::number(order)},
                {QStringLiteral("Description"), QString()}};
    }

    // The statements that changed something, in the order adminsim saw them.
    QStringList sent() const { return s.changes(); }

    // The table's rows on adminsim, "v1|v2|...", in the catalogue's column
    // order and sorted.
    QStringList stored(const QString &table) const
    {
        // A cell list joined this way reads Type, Pattern, Action, Enabled, Order, Description for
        // a rule, as in "0|*.exe|1|1|10|Programs".
        const SimResult r = s.sim->rows(table);
        QStringList out;
        for (const QVariantList &row : r.rows) {
            QStringList cells;
            for (const QVariant &v : row)
                cells << v.toString();
            out << cells.join(QLatin1Char('|'));
        }
        // The sort is by text and just makes the result independent of the server's row order;
        // storedOrder() is the helper for checking the rules' sequence.
        std::sort(out.begin(), out.end());
        return out;
    }

    // "order:pattern" of the stored rules, in ascending order.
    QStringList storedOrder() const
    {
        const SimResult r = s.sim->rows(QStringLiteral("AttachFilter"));
        QList<std::pair<int, QString>> rows;
        for (const QVariantList &row : r.rows)
            rows << std::pair{row.at(4).toInt(), row.at(0).toString() + QLatin1Char('/') + row.at(1).toString()
                                                  + QLatin1Char('/') + row.at(2).toString()};
        // The pairs compare by their integer first, so order 5 comes before 10, which a sort of
        // the finished strings would reverse.
        std::sort(rows.begin(), rows.end());
        QStringList out;
        for (const auto &[order, text] : rows)
            out << QString::number(order) + QLatin1Char(':') + text;
        return out;
    }

    // ---- The console ----

    AttachmentFilterWnd *open(bool readOnly = false) { return s.open(readOnly); }

    // Holds the statements that edits have filed and apply() has not yet sent. An empty one means
    // that nothing is pending.
    static DBCtrl *ctrl() { return utDB()->ctrl(); }

    // Every rule in list order: "type|content|action|description|checked".
    static QStringList listed(const AttachmentFilterWnd *wnd)
    {
        QStringList out;
        for (int i = 0; i < wnd->m_list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *it = wnd->m_list->topLevelItem(i);
            QStringList cells;
            for (int c = 0; c < 4; ++c)
                cells << it->text(c);
            // The check box of column 0 is the rule's Enabled state. It is not part of the
            // column's text, so it is added as a fifth cell.
            cells << (it->checkState(0) == Qt::Checked ? QStringLiteral("on") : QStringLiteral("off"));
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }

    // The patterns in list order, with their orders.
    static QStringList orders(const AttachmentFilterWnd *wnd)
    {
        QStringList out;
        for (int i = 0; i < wnd->m_list->topLevelItemCount(); ++i) {
            // Order has no column in the list, so it is read from the database row behind the
            // item. This shows the value the window holds now, before anything is applied.
            const DBRow *row = VListView::dynamicCast(wnd->m_list->topLevelItem(i))->getRow();
            out << row->text("Order") + QLatin1Char(':') + row->text("Pattern");
        }
        return out;
    }

    // Selects exactly the given rows and makes the first of them current. An empty list clears the
    // selection and leaves the current item alone, which matches the state after loading.
    static void select(AttachmentFilterWnd *wnd, const QList<int> &rows)
    {
        wnd->m_list->clearSelection();
        for (int i : rows)
            wnd->m_list->topLevelItem(i)->setSelected(true);
        // NoUpdate moves the current item without touching the selection. A plain setCurrentItem()
        // would reduce a selection such as {1, 2} to its first row.
        if (!rows.isEmpty())
            wnd->m_list->setCurrentItem(wnd->m_list->topLevelItem(rows.first()), 0,
                                        QItemSelectionModel::NoUpdate);
    }

    static AttachmentFilterItem *item(AttachmentFilterWnd *wnd, int i)
    {
        // The cast is unchecked and the index must exist in the list, since topLevelItem() returns
        // null outside it.
        return static_cast<AttachmentFilterItem *>(wnd->m_list->topLevelItem(i));
    }

    static std::function<void(AttachmentFilterDlg *)> fill(const RuleInput &in)
    {
        // The input is captured by value because the script runs later, when the dialog opens, and
        // callers pass a temporary.
        return [in](AttachmentFilterDlg *dlg) {
            if (!in.description.isNull())
                dlg->m_edDesc->setText(in.description);
            // setCurrentIndex() does not emit activated(), which Qt sends for a user's choice, so
            // the signal is emitted by hand. The content is set after that, so nothing the dialog
            // does on a change of type can replace it.
            dlg->m_cboType->setCurrentIndex(in.type);
            emit dlg->m_cboType->activated(in.type);
            dlg->m_cboContent->setEditText(in.content);
            (in.block ? dlg->m_rbBlock : dlg->m_rbAccept)->setChecked(true);
            dlg->m_btnOK->click();
        };
    }

    void apply() { s.apply(); }
    void reset() { s.reset(); }
    int boxes() const { return s.boxes(); }

private slots:
    void initTestCase() { QVERIFY(s.start()); }
    void cleanupTestCase() { s.sim.reset(); }
    void init() { s.init(); }
    void cleanup() { s.cleanup(); }

    // ---- Loading ----

    void rulesAndOptionsShown()
    {
        AttachmentFilterWnd *wnd = open();
        QVERIFY(wnd);
        QCOMPARE(wnd->objectName(), QStringLiteral("vformlistorder"));
        QCOMPARE(wnd->windowId(), 17);
        QVERIFY(wnd->isEnabled());
        QCOMPARE(wnd->m_list->headerItem()->text(0), QStringLiteral("Type"));
        QCOMPARE(wnd->m_list->headerItem()->text(1), QStringLiteral("Content"));
        QCOMPARE(wnd->m_list->headerItem()->text(2), QStringLiteral("Action"));
        QCOMPARE(wnd->m_list->headerItem()->text(3), QStringLiteral("Description"));
        // The third rule is stored disabled and shows as "off", which gives toggleStatement()
        // something to switch on.
        QCOMPARE(listed(wnd), (QStringList{
                                  "File name|*.exe|Block|Programs|on",
                                  "File name|*.vbs|Block|Visual Basic scripts|on",
                                  "File name|*.com|Block|DOS programs|off",
                                  "MIME type|application/*|Block|Application data|on",
                                  "File name|*.doc|Accept|Documents|on",
                              }));
        QVERIFY(!wnd->m_list->topLevelItem(0)->icon(0).isNull());
        QVERIFY(wnd->m_list->topLevelItem(0)->icon(2).isNull());
        // Equal cache keys from two calls mean that both return the same shared pixmap data rather
        // than building a new image.
        QCOMPARE(AttachmentFilterItem::pixmap().cacheKey(), AttachmentFilterItem::pixmap().cacheKey());
        QVERIFY(!AttachmentFilterItem::pixmap().isNull());

        QVERIFY(wnd->m_chkEnabled->isChecked());
        QVERIFY(wnd->m_chkWarning->isChecked());
        QVERIFY(wnd->m_chkForward->isChecked());
        QVERIFY(wnd->m_edForward->isEnabled());
        QCOMPARE(wnd->m_edForward->text(), QStringLiteral("admin@example.com"));
        QVERIFY(!wnd->m_chkForwardFilter->isChecked());
        QVERIFY(!wnd->m_edForwardFilter->isEnabled());
        QCOMPARE(wnd->m_edForwardFilter->text(), QString());

        // The first rule is current and nothing is selected.
        QCOMPARE(wnd->m_list->currentItem(), wnd->m_list->topLevelItem(0));
        QVERIFY(wnd->m_list->selectedItems().isEmpty());
        // These buttons follow the selection, not the current item, so they stay disabled although
        // the first rule is current.
        for (QAbstractButton *b : {static_cast<QAbstractButton *>(wnd->m_btnEdit), static_cast<QAbstractButton *>(wnd->m_btnRemove),
                                   static_cast<QAbstractButton *>(wnd->m_btnUp), static_cast<QAbstractButton *>(wnd->m_btnDown)})
            QVERIFY(!b->isEnabled());
        QVERIFY(wnd->m_btnAdd->isEnabled());
        // Filling the widgets must not count as editing, or merely opening the window would leave
        // changes to apply.
        QVERIFY(ctrl()->isEmpty());
        QCOMPARE(boxes(), 0);
        // The two buttons carry an icon and no text, so Ctrl+Up and Ctrl+Down are set as shortcuts
        // of their own instead of being derived from a label.
        QVERIFY(!wnd->m_btnUp->accelFromText());
        QCOMPARE(wnd->m_btnUp->shortcut(), QKeySequence(QStringLiteral("Ctrl+Up")));
        QCOMPARE(wnd->m_btnDown->shortcut(), QKeySequence(QStringLiteral("Ctrl+Down")));
        QVERIFY(wnd->m_btnUp->text().isEmpty());
        QVERIFY(!wnd->m_btnUp->icon().isNull());
    }

    void unknownValuesShowTheirNumbers()
    {
        // Type 7 and action 4 have no name in the window. They must be shown as numbers and
        // survive an edit of another field unchanged.
        setRules({rule(QStringLiteral("*.x"), 1, 7, 4)});
        AttachmentFilterWnd *wnd = open();
        QVERIFY(wnd);
        QCOMPARE(listed(wnd), QStringList{"7|*.x|4||on"});
        QVERIFY(!wnd->m_list->topLevelItem(0)->icon(0).isNull());
        // Only the description is edited: the stored type and action stay.
        select(wnd, {0});
        // fill() is no use here: it sets the type box and a radio button, which would replace the
        // stored 7 and 4.
        s.dialog = [](AttachmentFilterDlg *dlg) {
            dlg->m_edDesc->setText(QStringLiteral("odd"));
            dlg->m_btnOK->click();
        };
        wnd->edit();
        QCOMPARE(s.dialogs, 1);
        QCOMPARE(listed(wnd), QStringList{"7|*.x|4|odd|on"});
        apply();
        QVERIFY(ctrl()->isEmpty());
        QCOMPARE(stored(QStringLiteral("AttachFilter")), QStringList{"7|*.x|4|1|1|odd"});
    }

    void emptyAddressLoadsSwitchedOff()
    {
        QVERIFY(s.sim->engine().updateRows(QStringLiteral("AttachFilterAction"),
                                           {{QStringLiteral("AdminNotify"), QString()},
                                            {QStringLiteral("AdminNotifyFiltered"), QStringLiteral("a@b@c")},
                                            {QStringLiteral("FilterEnabled"), QStringLiteral("0")},
                                            {QStringLiteral("SenderNotify"), QStringLiteral("0")}}));
        AttachmentFilterWnd *wnd = open();
        QVERIFY(wnd);
        QVERIFY(!wnd->m_chkEnabled->isChecked());
        QVERIFY(!wnd->m_chkWarning->isChecked());
        QVERIFY(!wnd->m_chkForward->isChecked());
        QVERIFY(!wnd->m_edForward->isEnabled());
        QCOMPARE(wnd->m_edForward->text(), QString());
        // An address the window does not check loads and goes back as typed.
        QVERIFY(wnd->m_chkForwardFilter->isChecked());
        QCOMPARE(wnd->m_edForwardFilter->text(), QStringLiteral("a@b@c"));
        // One click changes SenderNotify from 0 to 1. The statement must name that column alone,
        // which shows that the unusual address is neither checked nor written again.
        wnd->m_chkWarning->click();
        apply();
        QCOMPARE(sent(), QStringList{"update AttachFilterAction set SenderNotify='1'"});
        QCOMPARE(stored(QStringLiteral("AttachFilterAction")), QStringList{"0|1||a@b@c"});
    }

    void failedLoadLeavesWindowDisabled()
    {
        // The failure hits the options query. The rules must stay out of the list as well, because
        // a half-loaded window could be edited.
        s.sim->failOn(QStringLiteral("from AttachFilterAction"), 301);
        QVERIFY(s.console->open());
        // The console is used directly because open() waits for isInitialized() and gives up with
        // a null pointer when the load fails.
        auto *wnd = qobject_cast<AttachmentFilterWnd *>(s.console->openSection(17));
        QVERIFY(wnd);
        QVERIFY(waitUntil([this] { return boxes() > 0; }));
        // The extra time gives a second box the chance to appear, so that the count of one below
        // means something.
        pumpFor(200);
        QCOMPARE(boxes(), 1);
        QCOMPARE(s.seam->requests.last().icon, QMessageBox::Warning);
        QVERIFY(!wnd->isEnabled());
        QCOMPARE(wnd->m_list->topLevelItemCount(), 0);
    }

    void failedLoadWhileDisconnectedIsQuiet()
    {
        QVERIFY(s.console->open());
        s.console->connection()->stop();
        QVERIFY(!s.console->connection()->isConnected());
        // The window is created by hand on a connection already stopped, and this unique_ptr
        // deletes it at the end of the test.
        std::unique_ptr<QWidget> wnd(s.console->window()->createWnd(17, s.console->window()->rightPane()));
        QVERIFY(qobject_cast<AttachmentFilterWnd *>(wnd.get()));
        // No event marks a load that fails quietly, so the test lets a fixed time pass before it
        // looks for boxes.
        pumpFor(300);
        QVERIFY(!wnd->isEnabled());
        QCOMPARE(boxes(), 0);
    }

    // ---- Statements ----

    void newRuleStatement()
    {
        AttachmentFilterWnd *wnd = open();
        QVERIFY(wnd);
        // The last rule has order 50, so the new one, placed right after it, must get 51.
        select(wnd, {4});
        s.dialog = [](AttachmentFilterDlg *dlg) {
            // A new rule opens blocking, with the file-name presets.
            QVERIFY(dlg->m_rbBlock->isChecked());
            QCOMPARE(dlg->m_cboType->currentIndex(), 0);
            QCOMPARE(dlg->m_cboContent->currentText(), QString());
            dlg->m_cboContent->setEditText(QStringLiteral("  *.pif "));
            dlg->m_btnOK->click();
        };
        wnd->add();
        QCOMPARE(s.dialogs, 1);
        QCOMPARE(orders(wnd).last(), QStringLiteral("51:*.pif"));
        QCOMPARE(listed(wnd).last(), QStringLiteral("File name|*.pif|Block||on"));
        // The blanks typed around the pattern are gone and the empty description is not named in
        // the statement at all.
        QCOMPARE(ctrl()->statements(),
                 QStringList{"insert AttachFilter set Type='0', Pattern='*.pif', Action='1', Enabled='1', Order='51'"});
        apply();
        QCOMPARE(sent(), QStringList{"insert AttachFilter set Type='0', Pattern='*.pif', Action='1', Enabled='1', Order='51'"});
        QVERIFY(storedOrder().contains(QStringLiteral("51:0/*.pif/1")));
    }

    void editOfKeyColumn_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("block");
        QTest::addColumn<QString>("statement");
        QTest::newRow("pattern") << 0 << "*.js" << true
                                 << "update AttachFilter set Pattern='*.js' where Type='0' and Pattern='*.vbs' and Action='1'";
        QTest::newRow("type") << 1 << "*.vbs" << true
                              << "update AttachFilter set Type='1' where Type='0' and Pattern='*.vbs' and Action='1'";
        QTest::newRow("action") << 0 << "*.vbs" << false
                                << "update AttachFilter set Action='0' where Type='0' and Pattern='*.vbs' and Action='1'";
    }
    void editOfKeyColumn()
    {
        QFETCH(int, type);
        QFETCH(QString, content);
        QFETCH(bool, block);
        QFETCH(QString, statement);
        AttachmentFilterWnd *wnd = open();
        QVERIFY(wnd);
        select(wnd, {1});
        // The null description keeps that field untouched, so just the one column under test
        // differs and the statement sets nothing else.
        s.dialog = fill({type, content, block, QString()});
        wnd->edit();
        QCOMPARE(ctrl()->statements(), QStringList{statement});
        apply();
        QCOMPARE(sent(), QStringList{statement});
        QVERIFY(ctrl()->isEmpty());
        QCOMPARE(storedOrder().at(1), QStringLiteral("20:%1/%2/%3").arg(type).arg(content).arg(block ? 1 : 0));
    }

    void upAndDown_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<QString>("first3");
        // A move swaps the orders of two neighbours and leaves the other rules alone. Moving *.vbs
        // up gives it 10 and *.exe 20. In both cases the first statement is for the rule that
        // stood higher before the move.
        QTest::newRow("up") << 1 << true
                            << QStringList{"update AttachFilter set Order='20' where Type='0' and Pattern='*.exe' and Action='1'",
                                           "update AttachFilter set Order='10' where Type='0' and Pattern='*.vbs' and Action='1'"}
                            << "10:*.vbs,20:*.exe,30:*.com";
        QTest::newRow("down") << 1 << false
                              << QStringList{"update AttachFilter set Order='30' where Type='0' and Pattern='*.vbs' and Action='1'",
                                             "update AttachFilter set Order='20' where Type='0' and Pattern='*.com' and Action='1'"}
                              << "10:*.exe,20:*.com,30:*.vbs";
    }
    void upAndDown()
    {
        QFETCH(int, row);
        QFETCH(bool, up);
        QFETCH(QStringList, statements);
        QFETCH(QString, first3);
        AttachmentFilterWnd *wnd = open();
        QVERIFY(wnd);
        select(wnd, {row});
        QVERIFY(wnd->m_btnUp->isEnabled());
        QVERIFY(wnd->m_btnDown->isEnabled());
        (up ? wnd->m_btnUp : wnd->m_btnDown)->click();
        // The three leading rules are enough, since a swap that starts at row 1 cannot reach
        // further than row 2.
        QCOMPARE(orders(wnd).mid(0, 3).join(QLatin1Char(',')), first3);
        // The moved rule stays selected.
        QCOMPARE(wnd->m_list->selectedItems().size(), 1);
        QCOMPARE(VListView::dynamicCast(wnd->m_list->selectedItems().first())->getRow()->text("Pattern"),
                 QStringLiteral("*.vbs"));
        QCOMPARE(ctrl()->statements(), statements);
        apply();
        QCOMPARE(sent(), statements);
    }

    void upAndDownEnabled_data()
    {
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<bool>("up");
        QTest::addColumn<bool>("down");
        QTest::newRow("top") << QList<int>{0} << false << true;
        QTest::newRow("bottom") << QList<int>{4} << true << false;
        QTest::newRow("middle") << QList<int>{2} << true << true;
        // Moving needs a single selected rule, so two selected rows disable both directions even
        // where there is room to move.
        QTest::newRow("two") << QList<int>{1, 2} << false << false;
        QTest::newRow("none") << QList<int>{} << false << false;
    }
    void upAndDownEnabled()
    {
        QFETCH(QList<int>, rows);
        QFETCH(bool, up);
        QFETCH(bool, down);
        AttachmentFilterWnd *wnd = open();
        QVERIFY(wnd);
        select(wnd, rows);
        QCOMPARE(wnd->m_btnUp->isEnabled(), up);
        QCOMPARE(wnd->m_btnDown->isEnabled(), down);
        // Edit needs exactly one rule, while Remove accepts one or more.
        QCOMPARE(wnd->m_btnEdit->isEnabled(), rows.size() == 1);
        QCOMPARE(wnd->m_btnRemove->isEnabled(), !rows.isEmpty());
        // The entries of the list's popup menu must agree with the buttons, or a move refused in
        // one place could be started from the other.
        QCOMPARE(wnd->m_list->popupAction(VListView::PopupUp)->isEnabled(), up);
        QCOMPARE(wnd->m_list->popupAction(VListView::PopupDown)->isEnabled(), down);
    }

    void headerClickKeepsOrder()
    {
        AttachmentFilterWnd *wnd = open();
        QVERIFY(wnd);
        const QStringList before = orders(wnd);
        // The list order is the order of the rules, so sorting by a column must not rearrange it.
        // Column 2 comes twice in a row, like a second click on the same header, and both
        // directions are tried.
        for (int column : {0, 2, 2, 1, 3}) {
            wnd->m_list->header()->setSortIndicator(column, Qt::DescendingOrder);
            wnd->m_list->sortItems(column, Qt::DescendingOrder);
            QCOMPARE(orders(wnd), before);
            wnd->m_list->sortItems(column, Qt::AscendingOrder);
            QCOMPARE(orders(wnd), before);
        }
    }

    void removeStatement()
    {
        AttachmentFilterWnd *wnd = open();
        QVERIFY(wnd);
        select(wnd, {3});
        wnd->m_btnRemove->click();
        // Removal takes effect in the list at once, without a question; it reaches the server on
        // apply().
        QCOMPARE(boxes(), 0);
        QCOMPARE(wnd->m_list->topLevelItemCount(), 4);
        const QStringList expected{"delete from AttachFilter where Type='1' and Pattern='application/*' and Action='1'"};
        QCOMPARE(ctrl()->statements(), expected);
        apply();
        QCOMPARE(sent(), expected);
        QCOMPARE(storedOrder().size(), 4);
    }

    void toggleStatement()
    {
        AttachmentFilterWnd *wnd = open();
        QVERIFY(wnd);
        // Row 2 is *.com, the sample rule that is stored disabled.
        item(wnd, 2)->setOn(true);
        const QStringList expected{"update AttachFilter set Enabled='1' where Type='0' and Pattern='*.com' and Action='1'"};
        QCOMPARE(ctrl()->statements(), expected);
        apply();
        QCOMPARE(sent(), expected);
        // This line shows that the order is still 30; the enabled state is not part of it and is
        // checked in the full row that follows.
        QVERIFY(storedOrder().contains(QStringLiteral("30:0/*.com/1")));
        QCOMPARE(stored(QStringLiteral("AttachFilter")).filter(QStringLiteral("*.com")),
                 QStringList{"0|*.com|1|1|30|DOS programs"});
    }

    void optionsStatement()
    {
        AttachmentFilterWnd *wnd = open();
        QVERIFY(wnd);
        // Two options are changed, yet one statement is expected: both columns go into a single
        // update, which has no where clause.
        wnd->m_chkEnabled->click();
        wnd->m_chkForwardFilter->click();
        // The address field opens with its box, so the box has to be clicked before the address is
        // entered.
        QVERIFY(wnd->m_edForwardFilter->isEnabled());
        wnd->m_edForwardFilter->setText(QStringLiteral("quarantine@example.com"));
        const QStringList expected{
            "update AttachFilterAction set FilterEnabled='0', AdminNotifyFiltered='quarantine@example.com'"};
        QCOMPARE(ctrl()->statements(), expected);
        apply();
        QCOMPARE(sent(), expected);
        QCOMPARE(stored(QStringLiteral("AttachFilterAction")),
                 QStringList{"0|1|admin@example.com|quarantine@example.com"});
    }

    void uncheckedForwardSendsEmptyAddress()
    {
        AttachmentFilterWnd *wnd = open();
        QVERIFY(wnd);
        // The new address is typed and then its box is cleared. What is pending must be the empty
        // address, not the text typed before, because an empty AdminNotify is how the switched-off
        // state is stored.
        wnd->m_edForward->setText(QStringLiteral("postmaster@example.com"));
        wnd->m_chkForward->click();
        QVERIFY(!wnd->m_edForward->isEnabled());
        QCOMPARE(wnd->m_edForward->text(), QString());
        QCOMPARE(ctrl()->statements(), QStringList{"update AttachFilterAction set AdminNotify=''"});
        // Switched on again before Apply: the address typed comes back.
        wnd->m_chkForward->click();
        QVERIFY(wnd->m_edForward->isEnabled());
        QCOMPARE(wnd->m_edForward->text(), QStringLiteral("postmaster@example.com"));
        // The box ends up off after three clicks, and still a single statement goes out: the
        // pending text reflects the final state, not the steps that led there.
        wnd->m_chkForward->click();
        apply();
        QCOMPARE(sent(), QStringList{"update AttachFilterAction set AdminNotify=''"});
        QCOMPARE(stored(QStringLiteral("AttachFilterAction")), QStringList{"1|1||"});
    }

    // ---- One batch ----

    void applySendsOneBatch()
    {
        AttachmentFilterWnd *wnd = open();
        QVERIFY(wnd);
        // The options first, then the rules: the rules still go first.
        wnd->m_chkWarning->click();
        // The new rule follows *.exe at order 10 and so gets 11, which shifts the rules below it
        // down by one row in the list.
        select(wnd, {0});
        s.dialog = fill({1, QStringLiteral("*/ms-download"), true, QStringLiteral("downloads")});
        wnd->add();
        select(wnd, {3});
        wnd->m_btnDown->click();
        item(wnd, 0)->setOn(false);
        const QStringList pending = ctrl()->statements();
        // One insert, two order updates, one enabled update and the options update make five.
        QCOMPARE(pending.size(), 5);
        QVERIFY(pending.last().startsWith(QLatin1String("update AttachFilterAction")));
        // The blanks around the name matter: without them the test would also match
        // AttachFilterAction, whose name begins the same way.
        for (int i = 0; i < 4; ++i)
            QVERIFY(pending.at(i).contains(QLatin1String(" AttachFilter ")));
        apply();
        QVERIFY(ctrl()->isEmpty());
        QCOMPARE(sent(), pending);
        // The whole batch has to travel in one server session.
        QCOMPARE(s.sim->statementSessions().size(), 1);
        QCOMPARE(storedOrder(), (QStringList{"10:0/*.exe/1", "11:1/*/ms-download/1", "20:0/*.vbs/1",
                                             "30:1/application/*/1", "40:0/*.com/1", "50:0/*.doc/0"}));
        QCOMPARE(stored(QStringLiteral("AttachFilter")).filter(QStringLiteral("*.exe")),
                 QStringList{"0|*.exe|1|0|10|Programs"});
        QCOMPARE(stored(QStringLiteral("AttachFilterAction")), QStringList{"1|0|admin@example.com|"});
        QCOMPARE(boxes(), 0);
    }

    void resetShowsLoadedState()
    {
        AttachmentFilterWnd *wnd = open();
        QVERIFY(wnd);
        const QStringList before = listed(wnd);
        wnd->m_chkEnabled->click();
        wnd->m_edForward->setText(QStringLiteral("other@example.com"));
        // After *.vbs is removed, *.exe and *.com are neighbours, so the move below swaps orders
        // 10 and 30. The reset thus has a removal, a reordering and two option changes to take
        // back.
        select(wnd, {1});
        wnd->m_btnRemove->click();
        select(wnd, {0});
        wnd->m_btnDown->click();
        QVERIFY(!ctrl()->isEmpty());
        reset();
        QVERIFY(ctrl()->isEmpty());
        QCOMPARE(listed(wnd), before);
        // listed() does not contain the orders, so the first one is checked separately to show
        // that the swap was undone in the row data too.
        QCOMPARE(orders(wnd).first(), QStringLiteral("10:*.exe"));
        QVERIFY(wnd->m_chkEnabled->isChecked());
        QCOMPARE(wnd->m_edForward->text(), QStringLiteral("admin@example.com"));
        // Applying after the reset proves that no statement was left behind, beyond the widgets
        // merely looking right.
        apply();
        QCOMPARE(sent(), QStringList());
    }

    // ---- Order on Add ----

    void orderOnAdd_data()
    {
        QTest::addColumn<QList<int>>("existing");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("expected");
        // With exactly one rule selected the new one gets that rule's order plus 1; otherwise it
        // gets 1 and goes to the top. A following rule whose order is no longer above the one
        // before it moves to that order plus 10.
        QTest::newRow("no rules") << QList<int>{} << QList<int>{} << true << "1:*.new";
        // The new rule takes 6. The old 6 then becomes 16, and 7 is below 16 and becomes 26, while
        // 30 is already higher and stays.
        QTest::newRow("after 5, room made")
            << QList<int>{5, 6, 7, 30} << QList<int>{0} << true << "5:a,6:*.new,16:b,26:c,30:d";
        QTest::newRow("none selected") << QList<int>{1, 2, 3} << QList<int>{} << true << "1:*.new,11:a,21:b,31:c";
        QTest::newRow("two selected") << QList<int>{1, 2} << QList<int>{0, 1} << true << "1:*.new,11:a,21:b";
        // 11 is free and below 20, so no existing rule has to change.
        QTest::newRow("free value") << QList<int>{10, 20} << QList<int>{0} << true << "10:a,11:*.new,20:b";
        QTest::newRow("cancelled") << QList<int>{5, 6, 7, 30} << QList<int>{0} << false << "5:a,6:b,7:c,30:d";
    }
    void orderOnAdd()
    {
        QFETCH(QList<int>, existing);
        QFETCH(QList<int>, selected);
        QFETCH(bool, accept);
        QFETCH(QString, expected);
        QList<SimTable::Row> rows;
        // The patterns are "a", "b", "c" and so on by position, so the expected text shows which
        // rule got which order.
        for (int i = 0; i < existing.size(); ++i)
            rows << rule(QString(QChar(u'a' + i)), existing.at(i));
        setRules(rows);
        AttachmentFilterWnd *wnd = open();
        QVERIFY(wnd);
        select(wnd, selected);
        if (accept)
            s.dialog = fill({0, QStringLiteral("*.new"), true, QString()});
        // With no script set the rule dialog ends cancelled. The orders must then be untouched, so
        // room may not be made before the dialog is accepted.
        wnd->add();
        QCOMPARE(s.dialogs, 1);
        QCOMPARE(orders(wnd).join(QLatin1Char(',')), expected);
        if (!accept) {
            QVERIFY(ctrl()->isEmpty());
            return;
        }
        apply();
        QVERIFY(ctrl()->isEmpty());
        // adminsim holds the orders the list shows.
        QStringList storedNow;
        for (const QString &s : storedOrder())
            storedNow << s.section(QLatin1Char(':'), 0, 0) + QLatin1Char(':')
                    + s.section(QLatin1Char('/'), 1, 1);
        QCOMPARE(storedNow.join(QLatin1Char(',')), expected);
    }

    // ---- Errors ----

    void duplicateRuleRefusedInDialog()
    {
        AttachmentFilterWnd *wnd = open();
        QVERIFY(wnd);
        s.dialog = [this](AttachmentFilterDlg *dlg) {
            // The sample has *.exe, so the capital letters show that patterns are compared without
            // regard to case.
            dlg->m_cboContent->setEditText(QStringLiteral("*.EXE"));
            dlg->m_btnOK->click();
            // A refused OK must leave the dialog open for correction. The script then returns
            // without an accepted entry, and the list stays at five rules.
            QVERIFY(dlg->isVisible());
            QCOMPARE(s.seam->texts().last(), QStringLiteral("This attachment filter is already defined!"));
        };
        wnd->add();
        QCOMPARE(boxes(), 1);
        QCOMPARE(wnd->m_list->topLevelItemCount(), 5);
        QVERIFY(ctrl()->isEmpty());
    }

    void failedInsertStaysPending()
    {
        AttachmentFilterWnd *wnd = open();
        QVERIFY(wnd);
        select(wnd, {0});
        s.dialog = fill({0, QStringLiteral("*.scr"), true, QStringLiteral("<b>screen</b>")});
        wnd->add();
        wnd->m_chkWarning->click();
        const QStringList pending = ctrl()->statements();
        // The insert comes first and the options update second, so a failure of the insert shows
        // what happens to the statement behind it.
        QCOMPARE(pending.size(), 2);
        s.sim->failOn(QStringLiteral("^insert AttachFilter "), 203, 0, 1);
        apply();
        QCOMPARE(boxes(), 1);
        const UtDialogRequest box = s.seam->requests.last();
        QCOMPARE(box.icon, QMessageBox::Warning);
        // The server's text, escaped for the box's rich text.
        QVERIFY(!wnd->tableSet()->errorText().isEmpty());
        QCOMPARE(box.text, UtDialogs::escape(wnd->tableSet()->errorText()));
        // A failed apply keeps the whole batch in its original order, including the options
        // update, which the unchanged row below shows was not carried out.
        QCOMPARE(ctrl()->statements(), pending);
        QCOMPARE(stored(QStringLiteral("AttachFilterAction")), QStringList{"1|1|admin@example.com|"});

        // Forgetting the first attempt lets sent() show the second one by itself. That one
        // succeeds without any new edit, and the count of boxes stays at one.
        s.sim->clearStatements();
        apply();
        QVERIFY(ctrl()->isEmpty());
        QCOMPARE(sent(), pending);
        QCOMPARE(boxes(), 1);
        QVERIFY(storedOrder().contains(QStringLiteral("11:0/*.scr/1")));
        QCOMPARE(stored(QStringLiteral("AttachFilterAction")), QStringList{"1|0|admin@example.com|"});
    }

    // The statements a lost connection cut off are sent again once the
    // connection is back, each exactly once, and an edit made meanwhile
    // files just itself.
    void lostConnectionResendsOnce()
    {
        AttachmentFilterWnd *wnd = open();
        QVERIFY(wnd);
        select(wnd, {0});
        s.dialog = fill({0, QStringLiteral("*.scr"), true, QStringLiteral("screen savers")});
        wnd->add();
        item(wnd, 4)->setOn(false);
        wnd->m_chkWarning->click();
        const QStringList batch = ctrl()->statements();
        QCOMPARE(batch.size(), 3);

        // The statement contains characters such as * that have a meaning in a regular expression,
        // so it is escaped to match literally. The connection goes down before the second of the
        // three statements is carried out.
        s.sim->dropBeforeExecuting(QRegularExpression::escape(batch.at(1)), 1);
        apply();
        // The first statement went through. The remaining two leave the pending list and wait in
        // undoCommands(), apart from edits made from now on.
        QVERIFY(ctrl()->isEmpty());
        QCOMPARE(ctrl()->undoCommands(), batch.mid(1));

        // An edit before the connection is back.
        select(wnd, {2});
        s.dialog = [](AttachmentFilterDlg *dlg) {
            dlg->m_edDesc->setText(QStringLiteral("scripts"));
            dlg->m_btnOK->click();
        };
        wnd->edit();
        // The edit made while offline must stand alone here. If the two held-back statements were
        // mixed in, they would be sent twice.
        const QStringList later = ctrl()->statements();
        QCOMPARE(later, QStringList{"update AttachFilter set Description='scripts' where Type='0' and "
                                    "Pattern='*.vbs' and Action='1'"});

        DBConn *conn = s.console->connection();
        QVERIFY(conn->reconnectHost());
        QVERIFY(waitUntil([conn] { return conn->isConnected(); }));
        QVERIFY(ctrl()->synApply(true)); // the held-back statements, as after a reconnection
        QVERIFY(ctrl()->undoCommands().isEmpty());
        apply();
        QVERIFY(ctrl()->isEmpty());

        const QStringList all = sent();
        // The server noted the second statement when the connection broke and again on resending,
        // hence a count of 2. It was carried out once, as the rows below confirm. Three batch
        // statements, one later edit and this repeat make five.
        for (const QString &text : batch + later)
            QCOMPARE(all.count(text), text == batch.at(1) ? 2 : 1);
        QCOMPARE(all.size(), 5);
        QCOMPARE(storedOrder(), (QStringList{"10:0/*.exe/1", "11:0/*.scr/1", "20:0/*.vbs/1", "30:0/*.com/1",
                                             "40:1/application/*/1", "50:0/*.doc/0"}));
        const QStringList rules = stored(QStringLiteral("AttachFilter"));
        QVERIFY(rules.contains(QStringLiteral("0|*.vbs|1|1|20|scripts")));
        QVERIFY(rules.contains(QStringLiteral("1|application/*|1|0|40|Application data")));
        QVERIFY(rules.contains(QStringLiteral("0|*.scr|1|1|11|screen savers")));
        QCOMPARE(stored(QStringLiteral("AttachFilterAction")), QStringList{"1|0|admin@example.com|"});
    }

    void readOnlyLoginSendsNothing()
    {
        AttachmentFilterWnd *wnd = open(true);
        QVERIFY(wnd);
        QCOMPARE(wnd->m_list->topLevelItemCount(), 5);
        wnd->m_chkEnabled->click();
        item(wnd, 1)->setOn(false);
        select(wnd, {1});
        wnd->m_btnDown->click();
        // The check box, the rule's switch and the move were each refused before filing a
        // statement. Selecting a row is no edit, so three messages are expected.
        QVERIFY(ctrl()->isEmpty());
        // Each refused edit says so, once.
        QCOMPARE(s.seam->texts(), QStringList(3, QStringLiteral("You have no rights to modify this data!")));
        // Applying is tried all the same, to show that the refused edits left nothing behind that
        // could still reach the server.
        apply();
        QCOMPARE(sent(), QStringList());
        QCOMPARE(storedOrder().first(), QStringLiteral("10:0/*.exe/1"));
    }
};

VARDO_TEST_MAIN(TestAttachmentFilter)
} // namespace tst_attachmentfilter
#include "tst_attachmentfilter.moc"
