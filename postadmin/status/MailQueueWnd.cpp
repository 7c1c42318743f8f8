/*
 * Shows the rows answered by "show_queue()" as a list and runs queue procedures on them. The slots
 * take their arguments from the selected rows, fixed wildcards or the pattern dialog, and
 * vpbUtRunFunction() carries out the resulting calls. Each slot, or the helper it calls, takes a
 * RefreshHold, so a refresh cannot swap the rows during an action; it runs once the last hold
 * ends. The constructor builds the menu entries before naming the table, and selectionChanged()
 * later enables them by selection and table content.
 */
#include "MailQueueWnd.h"

#include "DBCOL.h"
#include "DBRow.h"
#include "DBUtil.h"
#include "MailQueueItem.h"
#include "MessageQueueRemoveDlg.h"
#include "UtDebugObject.h"
#include "VpbRegCols.h"
#include "VpbUtMessage.h"
#include "tinydb_defs.h"

#include <QMenu>

namespace {

// The array is handed on without a length, so the entry with the null name has to stay last. The
// names are the ones setCols() shows and row->text() looks up.
const DBCOL mailQueueCols[] = {{TinyDBString, "id", 0},   {TinyDBString, "create", 0}, {TinyDBString, "nexttry", 0},
                               {TinyDBInt, "size", 0},    {TinyDBString, "from", 0},   {TinyDBString, "to", 0},
                               {TinyDBString, "status", 0}, {0, nullptr, 0}};

// The call text of a queue procedure: each argument quoted and escaped,
// joined by a comma without a blank.
QString mailQueueCall(const QString &name, const QStringList &args)
{
    return dbFunctionCall(name, args, QStringLiteral(","));
}

} // namespace

MailQueueWnd::MailQueueWnd(QWidget *parent)
    : VTabPageEx<StatusFormList<TMailQueueWnd>, 1>(parent, "MailQueueWnd")
{
    // Must run before the popup entries below are inserted: it adds the auto-refresh submenu at
    // index 1, between Refresh (0) and the separator (now 2), which puts the column entry at index
    // 3.
    activateAutoRefresh(VpbRegCols::MailQueue.key);

    m_removeMenu = new QMenu(tr("Remove messages"), this);
    m_removeMenu->menuAction()->setData(int(PopupRemoveMenu));
    // The id stored as the action's data is what queueAction() searches for.
    const auto entry = [this](const QString &text, int id, void (MailQueueWnd::*slot)()) {
        QAction *action = m_removeMenu->addAction(text);
        action->setData(id);
        connect(action, &QAction::triggered, this, slot);
    };
    entry(tr("Remove selected messages"), PopupRemoveSelected, &MailQueueWnd::slotRemoveFromQueueID);
    entry(tr("Remove all messages"), PopupRemoveAll, &MailQueueWnd::slotRemoveFromQueueAll);
    entry(tr("Remove messages that match search criteria..."), PopupRemovePattern,
          &MailQueueWnd::slotRemoveFromQueuePattern);
    // Button and popup share this one menu, so enabling or disabling an entry shows in both
    // places.
    m_btnRemoveFromQueue->setMenu(m_removeMenu);

    m_sendNow = new QAction(tr("&Try to send now"), this);
    m_sendNow->setData(int(PopupSendNow));
    connect(m_sendNow, &QAction::triggered, this, &MailQueueWnd::slotSendNow);
    m_runQueue = new QAction(tr("Run &queue"), this);
    connect(m_runQueue, &QAction::triggered, this, &MailQueueWnd::slotRunQueue);
    if (QMenu *popup = m_list->popup()) {
        // Before "&Modify Columns...": after Refresh, the auto-refresh
        // submenu and their separator.
        QAction *before = popup->actions().value(3);
        // Each insertion goes directly in front of the same action, so the entries appear in the
        // order of these calls.
        popup->insertMenu(before, m_removeMenu);
        popup->insertAction(before, m_sendNow);
        popup->insertSeparator(before);
        popup->insertAction(before, m_runQueue);
        popup->insertSeparator(before);
    }

    setStatusTable(QStringLiteral("show_queue()"), mailQueueCols);
    // With "id" as key, a refresh can select the same messages again and restore the current row,
    // even if their positions have changed.
    setRowKey({QStringLiteral("id")});
}

void MailQueueWnd::setCols(bool *sorting)
{
    (void)sorting;
    m_cols.set(VpbRegCols::MailQueue.key, VpbRegCols::MailQueue.version);
    m_cols.add(tr("Queue ID"), QStringLiteral("id"), VCol::Shown);
    m_cols.add(tr("Created"), QStringLiteral("create"), VCol::Shown);
    m_cols.add(tr("Next Try"), QStringLiteral("nexttry"), VCol::Shown);
    m_cols.add(tr("Size"), QStringLiteral("size"), VCol::Shown);
    m_cols.add(tr("From"), QStringLiteral("from"), VCol::Shown);
    m_cols.add(tr("To"), QStringLiteral("to"), VCol::Shown);
    m_cols.add(tr("Status"), QStringLiteral("status"), VCol::Shown);
}

VBaseListItem *MailQueueWnd::createItem(DBRow *row)
{
    // Appended: the rows keep the table's order until the list sorts them.
    return new MailQueueItem(m_list, row, &m_cols);
}

QAction *MailQueueWnd::queueAction(int id) const
{
    // The submenu's own action and the send action are not entries of m_removeMenu, so the loop
    // below would not find them.
    if (id == PopupRemoveMenu)
        return m_removeMenu->menuAction();
    if (id == PopupSendNow)
        return m_sendNow;
    for (QAction *action : m_removeMenu->actions())
        if (action->data().toInt() == id)
            return action;
    // Reached for unknown ids; the run-queue action carries no id and is available through
    // runQueueAction() instead.
    return nullptr;
}

void MailQueueWnd::selectionChanged()
{
    VTabPageEx<StatusFormList<TMailQueueWnd>, 1>::selectionChanged();
    const bool selected = !m_list->selectedItems().isEmpty();
    // The table, not the list: a long list is still filling here.
    const DBTable *queue = table();
    // table() is null until setStatusTable() has run. Removing all or by pattern needs only a row
    // in the table, not a selection.
    const bool any = queue && !queue->rows().empty();
    m_btnSendNow->setEnabled(selected);
    m_sendNow->setEnabled(selected);
    if (QAction *removeSelected = queueAction(PopupRemoveSelected))
        removeSelected->setEnabled(selected);
    m_btnRemoveFromQueue->setEnabled(any);
    m_removeMenu->menuAction()->setEnabled(any);
}

QString MailQueueWnd::removalText()
{
    return tr("<nobr>message(s) will be removed from the queue.<br>Press the 'Refresh' button to view current "
              "status of the message queue.</nobr>");
}

QStringList MailQueueWnd::selectedIds() const
{
    QStringList ids;
    for (const auto &[position, item] : selectedItemsAt(false, false)) {
        const DBRow *row = item->getRow();
        ids << (row ? row->text("id") : QString());
    }
    return ids;
}

void MailQueueWnd::actionSelected(const QString &name, int *count)
{
    if (count)
        *count = 0;
    // Holds are counted: called from slotRemoveFromQueueID() this is the second one, and its end
    // leaves the refresh waiting for the caller's.
    const RefreshHold hold(this);
    // The ids as the walk starts: nothing that happens to the list while
    // it runs changes which messages it acts on.
    const QStringList ids = selectedIds();
    // Set only by a real failure, so an answer without a row does not use up the one error box.
    bool boxShown = false;
    for (const QString &id : ids) {
        int result = 0;
        bool failed = false;
        // One box per action: later failures only reach the debug log. An
        // answer without a row is no error and shows nothing.
        if (!vpbUtRunFunction(mailQueueCall(name, {id}), &result, !boxShown, &failed)) {
            if (failed) {
                if (boxShown)
                    UtDebugObject::s_instance->debug(1, QStringLiteral("%1 failed for a queued message").arg(name));
                boxShown = true;
            }
            continue;
        }
        // Failed calls add nothing: answers of 1, a failure and 1 give a count of 2.
        if (count)
            *count += result;
    }
}

void MailQueueWnd::actionPattern(const QString &fromPattern, const QString &toPattern)
{
    const RefreshHold hold(this);
    int result = 0;
    if (!vpbUtRunFunction(mailQueueCall(QStringLiteral("QueueRemovePattern"), {fromPattern, toPattern}), &result,
                          true))
        return;
    // Unlike the removal by id, this also reports a result of 0.
    infoMessage(QString::number(result) + u' ' + removalText());
}

void MailQueueWnd::slotRemoveFromQueueID()
{
    // Taken here as well because the hold inside actionSelected() ends before the information box
    // opens; this one lasts until the box is closed.
    const RefreshHold hold(this);
    int count = 0;
    actionSelected(QStringLiteral("QueueRemoveID"), &count);
    // The sum stays 0 when nothing is selected or no call succeeds, and then no removal is
    // announced.
    if (count != 0)
        infoMessage(QString::number(count) + u' ' + removalText());
}

void MailQueueWnd::slotRemoveFromQueueAll()
{
    actionPattern(QStringLiteral("*"), QStringLiteral("*"));
}

std::pair<QString, QString> MailQueueWnd::patternDefaults() const
{
    QString from;
    QString to;
    // An empty common text means that no text has been taken yet. Texts a, a leave "a"; a, b give
    // "*", and from then on no later text replaces the "*".
    const auto merge = [](QString &common, const QString &text) {
        if (common.isEmpty())
            common = text;
        else if (common != QLatin1String("*") && common != text)
            common = QStringLiteral("*");
    };
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        auto *item = dynamic_cast<VBaseListItem *>(m_list->topLevelItem(i));
        if (!item || !item->isSelected())
            continue;
        if (const DBRow *row = item->getRow()) {
            merge(from, row->text("from"));
            merge(to, row->text("to"));
        }
    }
    // With no selected row both texts are still empty here and become the wildcard.
    if (from.isEmpty())
        from = QStringLiteral("*");
    if (to.isEmpty())
        to = QStringLiteral("*");
    return {from, to};
}

void MailQueueWnd::slotRemoveFromQueuePattern()
{
    // Covers reading the defaults, the open dialog and the removal, so a refresh asked for in
    // between waits for all three.
    const RefreshHold hold(this);
    const auto [from, to] = patternDefaults();
    MessageQueueRemoveDlg dialog(this, from, to);
    // Leaving the dialog in any way but accepting it sends no call.
    if (dialog.exec() != QDialog::Accepted)
        return;
    actionPattern(dialog.fromPattern(), dialog.toPattern());
}

void MailQueueWnd::slotSendNow()
{
    // Without a count the results are dropped, so success shows no box; only a failure does.
    actionSelected(QStringLiteral("QueueRejuvenate"), nullptr);
}

void MailQueueWnd::slotRunQueue()
{
    const RefreshHold hold(this);
    // Starting at 0 counts as failure: the success text needs both a successful call and a nonzero
    // answer.
    int result = 0;
    // A failed call has shown its error; the action failed all the same.
    if (vpbUtRunFunction(QStringLiteral("run_queue()"), &result, true) && result != 0)
        infoMessage(tr("<nobr>Action started.<br>You can view its results in the log window.</nobr>"));
    else
        warningMessage(tr("Action failed."));
}
