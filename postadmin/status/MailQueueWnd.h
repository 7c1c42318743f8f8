#pragma once

#include "StatusFormList.h"
#include "TMailQueueWnd.h"
#include "VTabPageEx.h"

class QMenu;

// The "Messages in queue" page: the server's outgoing queue
// ("show_queue()") with its actions. Each action is one or more
// synchronous calls of a queue procedure; none asks first and none reloads
// the list. A failing call shows one box per action (later failures of
// the same action go to the debug log) and the walk goes on. No refresh
// runs while an action and its boxes are under way.
class MailQueueWnd : public VTabPageEx<StatusFormList<TMailQueueWnd>, 1>
{
    Q_OBJECT

public:
    // Ids of the page's own popup entries (QAction::data).
    enum QueuePopupId {
        PopupRemoveMenu = 59,
        PopupRemoveSelected = 60,
        PopupRemoveAll = 61,
        PopupRemovePattern = 62,
        PopupSendNow = 63
    };

    explicit MailQueueWnd(QWidget *parent);

    void setCols(bool *sorting) override;
    VBaseListItem *createItem(DBRow *row) override;
    void selectionChanged() override;

    // The removal menu: the button's drop-down and entry 59's submenu.
    QMenu *removeMenu() const { return m_removeMenu; }
    QAction *queueAction(int id) const;
    QAction *runQueueAction() const { return m_runQueue; }

    // The sender and recipient defaults of the pattern dialog: the text
    // all selected rows share, "*" where they differ or none is selected.
    std::pair<QString, QString> patternDefaults() const;

    // The "id" of each selected row, in list order.
    QStringList selectedIds() const;

    // The removal text that follows a count in the information box.
    static QString removalText();

public slots:
    void slotRemoveFromQueueID() override;
    void slotRemoveFromQueueAll() override;
    void slotRemoveFromQueuePattern() override;
    void slotSendNow() override;
    void slotRunQueue() override;

protected:
    // Calls procedure `name` with the "id" of each selected row, in list
    // order; *count (when given) gets the sum of the results.
    // A refresh asked for meanwhile runs once the walk and its boxes are
    // over.
    void actionSelected(const QString &name, int *count);
    void actionPattern(const QString &fromPattern, const QString &toPattern);

private:
    QMenu *m_removeMenu;
    QAction *m_sendNow;
    QAction *m_runQueue;
};
