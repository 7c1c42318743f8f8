#pragma once

#include "DBCOL.h"
#include "DBKols.h"
#include "DBRow.h"
#include "DBTable.h"
#include "DBTransTab.h"
#include "UtDebugObject.h"
#include "UtDialogs.h"
#include "UtKontainer.h"
#include "VForm.h"
#include "VFormList.h"
#include "VListView.h"
#include "VTab.h"
#include "VTabPage.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCoreApplication>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <vector>

// The base of every list of live server state (queue, delivery tasks,
// connections, fax calls, cluster members): a read-only list over the one
// table a server procedure answers, without Add, Edit, Remove, changes or
// the Apply/Reset bar. It offers a refresh (the form's m_btnRefresh and the
// popup's first entry) and, for lists that activate it, an automatic
// refresh every 5, 10, 20 or 30 seconds or every minute, remembered per list
// under "/Autorefresh/<list>".
//
// Loads never overlap: from the start of any load (the window's first one
// included) until its rows are shown or it fails, neither a tick nor
// Refresh starts another, and the timer stands still. A refresh drops no
// requests queued on the connection (other lists' loads among them). A
// failed load leaves the list usable: Refresh works again and the timer
// keeps its period; only the first failure of a series shows a box.
//
// A refresh keeps the administrator's place: the scroll position, the sort
// and, for a list whose rows have a key (setRowKey), the selected rows
// that are still there and the current row. While the page acts on its
// rows (a RefreshHold) or any box or dialog is open, no refresh runs; one
// asked for meanwhile runs once afterwards.
//
// T is a generated form with m_list, m_btnRefresh, m_btnAdd, m_btnEdit and
// m_btnRemove that declares the virtual slots slotRefresh() and
// slotAutoRefresh(int). A subclass names its table (setStatusTable) and
// supplies setCols() and createItem(); a list on a tab page is a
// VTabPageEx<StatusFormList<T>, 1>.
template <class T>
class StatusFormList : public VFormList<T>
{
public:
    // Ids of the popup's entries (QAction::data); 59 and up are free for
    // subclasses.
    enum StatusPopupId {
        PopupRefresh = 51,
        PopupAutoRefresh = 52,
        PopupNoRefresh = 53,
        PopupEvery5s = 54,
        PopupEvery10s = 55,
        PopupEvery20s = 56,
        PopupEvery30s = 57,
        PopupEvery1min = 58
    };

    explicit StatusFormList(QWidget *parent = nullptr, const char *name = nullptr)
        : VFormList<T>(parent, name)
    {
        QObject::connect(this->m_list, &VListView::signalRefillEnded, this, [this] { restorePlace(); });
        this->m_btnAdd->hide();
        this->m_btnEdit->hide();
        this->m_btnRemove->hide();
        VListView *list = this->m_list;
        list->setPopupOnlyModifyColumns();
        list->setProperty("waitCursorDuringUpdate", true);
        if (QMenu *menu = list->popup()) {
            QAction *first = menu->actions().value(0);
            m_refreshAction = new QAction(QCoreApplication::translate("StatusFormList", "&Refresh"), menu);
            m_refreshAction->setData(int(PopupRefresh));
            QObject::connect(m_refreshAction, &QAction::triggered, this, [this] { slotRefresh(); });
            menu->insertAction(first, m_refreshAction);
            menu->insertSeparator(first);
        }
    }

    // ---- Auto refresh ----

    // Turns auto refresh on; `listName` is the list's column-layout name.
    // The stored choice is applied (and stored again) at once.
    void activateAutoRefresh(const QString &listName)
    {
        m_settingsKey = QStringLiteral("/Autorefresh/") + listName;
        initAutoRefresh();
    }

    // The menu id of the checked auto-refresh entry (-1 before any).
    int autoRefreshId() const { return m_autoRefreshId; }
    // The period in milliseconds, -1 when off.
    int interval() const { return m_interval; }
    QTimer *refreshTimer() const { return m_timer; }
    QMenu *autoRefreshMenu() const { return m_autoRefreshMenu; }
    QString settingsKey() const { return m_settingsKey; }
    // An entry of the popup or its auto-refresh submenu by id.
    QAction *statusAction(int id) const
    {
        if (id == PopupRefresh)
            return m_refreshAction;
        if (m_autoRefreshMenu && id == PopupAutoRefresh)
            return m_autoRefreshMenu->menuAction();
        if (m_autoRefreshMenu)
            for (QAction *action : m_autoRefreshMenu->actions())
                if (!action->isSeparator() && action->data().toInt() == id)
                    return action;
        return nullptr;
    }

    // What the timer does when it runs out. While a box or dialog is open
    // the list stays as the administrator sees it; the refresh follows once
    // it is closed.
    void autoRefreshTick()
    {
        if (UtDialogs::isShowing()) {
            deferRefresh();
            return;
        }
        slotRefresh();
    }

    // Holds the page's refreshes while it acts on its rows: a refresh asked
    // for meanwhile runs once when the last hold ends.
    class RefreshHold
    {
    public:
        explicit RefreshHold(StatusFormList *list)
            : m_list(list)
        {
            ++m_list->m_holds;
        }
        ~RefreshHold()
        {
            if (--m_list->m_holds == 0 && m_list->m_refreshDeferred)
                m_list->runDeferredRefresh();
        }
        RefreshHold(const RefreshHold &) = delete;
        RefreshHold &operator=(const RefreshHold &) = delete;

    private:
        StatusFormList *m_list;
    };

    // True while a refresh waits for a hold to end or a box to close.
    bool isRefreshDeferred() const { return m_refreshDeferred; }

    // True from the start of a load until its rows are shown or it fails.
    bool isRefreshing() const { return m_refreshing; }

    void setRefreshing(bool on)
    {
        m_refreshing = on;
        this->m_btnRefresh->setEnabled(!on);
        if (m_refreshAction)
            m_refreshAction->setEnabled(!on);
    }

    // ---- The refresh ----

    void slotRefresh() override
    {
        if (m_holds > 0) {
            m_refreshDeferred = true;
            return;
        }
        // A long list still filling from the last load starts nothing.
        if (m_refreshing || !this->db() || this->m_list->isFilling())
            return;
        // A page whose tab was never shown is loaded now: its tab finds it
        // loading when first shown and starts no second load.
        if (auto *page = dynamic_cast<VTabPage *>(this); page && page->m_pageState == VTabPage::NotLoaded)
            page->m_pageState = VTabPage::Loading;
        if (m_timer)
            m_timer->stop();
        const Place place = currentPlace();
        // Requests others queued on the connection stay.
        this->reloadData(false);
        // Taken back when the new rows are in.
        m_place = place;
    }

    void slotAutoRefresh(int id) override
    {
        if (!m_timer)
            return;
        // Any id that is no period (a stored value from elsewhere) is off.
        m_interval = periodOf(id);
        if (m_interval < 0)
            id = PopupNoRefresh;
        if (id == PopupNoRefresh)
            m_timer->stop();
        m_autoRefreshId = id;
        if (QAction *entry = statusAction(id))
            entry->setChecked(true);
        // While a load runs the timer stands still; its end starts it.
        if (id != PopupNoRefresh && !m_refreshing)
            m_timer->start(m_interval);
        kont()->saveReg(m_settingsKey, id);
    }

    // ---- The framework's protocol ----

    // Every load of the list, the window's first one too, goes through
    // here; none starts while another runs.
    void loadData(bool clearQueue) override
    {
        if (m_refreshing)
            return;
        if (this->db()) {
            setRefreshing(true);
            if (m_timer)
                m_timer->stop();
        }
        startLoad(clearQueue);
    }

    DBTable *table() const override { return m_table; }
    DBTransTab *tableSet() const { return m_set; }

    bool showWidgetBottom() const override { return false; }
    void setChanges() override {}
    bool showEditDlg(DBRow *, bool) override { return false; }
    void add() override {}
    void edit() override {}
    void remove() override {}

    void updateView() override
    {
        // A page in the background never takes the focus from the page
        // in front.
        const QPointer<QWidget> focus = QApplication::focusWidget();
        VFormList<T>::updateView();
        if (!isFrontPage() && focus && QApplication::focusWidget() != focus)
            focus->setFocus(Qt::OtherFocusReason);
        finishLoad();
    }

    void dataLoaded() override
    {
        m_failing = false;
        VFormList<T>::dataLoaded();
    }

    void dataError(const QString &text) override
    {
        m_place.reset();
        this->setControlsEnabled(true);
        finishLoad();
        if (m_failing) {
            UtDebugObject::s_instance->debug(
                1, QStringLiteral("%1: the load failed again: %2").arg(this->objectName(), text));
            return;
        }
        // A failure nobody was told of (the connection was down) starts no
        // series.
        m_failing = this->isConnectionUp();
        VFormList<T>::dataError(text);
    }

protected:
    // The list's table: the procedure call `call` (loaded with "select "
    // followed by it) with these columns, the only entry of the list's own
    // set, never saved.
    void setStatusTable(const QString &call, const DBCOL *cols)
    {
        m_table = new DBTable(this->db(), call, cols, true, true);
        m_set = new DBTransTab(this->db(), this);
        m_set->setOwnsTables(true);
        m_set->addTable(m_table, true);
    }

    // The columns whose texts identify a row across loads (the queue's
    // "id"); without them a refresh keeps only the scroll position and the
    // sort.
    void setRowKey(const QStringList &columns) { m_keyColumns = columns; }

    // Starts the asynchronous load of the list's set.
    virtual void startLoad(bool clearQueue)
    {
        if (m_set)
            this->asynSelect(m_set, clearQueue);
    }

    // Whether the list is in front: a stand-alone window, or the page of
    // the current tab.
    bool isFrontPage() const
    {
        const auto *page = dynamic_cast<const VTabPage *>(this);
        if (!page || !page->m_tab)
            return true;
        return page->m_tab->currentWidget() == this;
    }

private:
    // The period of an entry in milliseconds; -1 for "&No refresh" and
    // ids that are no entry.
    static int periodOf(int id)
    {
        switch (id) {
        case PopupEvery5s: return 5000;
        case PopupEvery10s: return 10000;
        case PopupEvery20s: return 20000;
        case PopupEvery30s: return 30000;
        case PopupEvery1min: return 60000;
        default: return -1;
        }
    }

    void initAutoRefresh()
    {
        m_timer = new QTimer(this);
        QObject::connect(m_timer, &QTimer::timeout, this, [this] { autoRefreshTick(); });
        QMenu *popup = this->m_list->popup();
        m_autoRefreshMenu = new QMenu(QCoreApplication::translate("StatusFormList", "Aut&o refresh"), popup);
        m_autoRefreshMenu->menuAction()->setData(int(PopupAutoRefresh));
        auto *group = new QActionGroup(m_autoRefreshMenu);
        group->setExclusive(true);
        const auto entry = [this, group](const char *text, int id) {
            QAction *action = m_autoRefreshMenu->addAction(QCoreApplication::translate("StatusFormList", text));
            action->setData(id);
            action->setCheckable(true);
            group->addAction(action);
            QObject::connect(action, &QAction::triggered, this, [this, id] { slotAutoRefresh(id); });
        };
        entry(QT_TRANSLATE_NOOP("StatusFormList", "&No refresh"), PopupNoRefresh);
        m_autoRefreshMenu->addSeparator();
        entry(QT_TRANSLATE_NOOP("StatusFormList", "Every &5 sec"), PopupEvery5s);
        entry(QT_TRANSLATE_NOOP("StatusFormList", "Every &10 sec"), PopupEvery10s);
        entry(QT_TRANSLATE_NOOP("StatusFormList", "Every &20 sec"), PopupEvery20s);
        entry(QT_TRANSLATE_NOOP("StatusFormList", "Every &30 sec"), PopupEvery30s);
        entry(QT_TRANSLATE_NOOP("StatusFormList", "Every 1 &min"), PopupEvery1min);
        if (popup)
            popup->insertMenu(popup->actions().value(1), m_autoRefreshMenu);
        slotAutoRefresh(kont()->loadIntReg(m_settingsKey, PopupNoRefresh));
    }

    // Where the administrator is in the list.
    struct Place
    {
        int top = 0;
        int left = 0;
        QSet<QString> selected;
        QString current;
    };

    // The places of the key columns in rows of one column set, found once
    // for the set.
    struct KeyIndexes
    {
        const DBKols *kols = nullptr;
        std::vector<int> indexes;
    };

    // The texts of the row's key columns, joined by 0x1f.
    QString rowKey(const DBRow *row, KeyIndexes &keys) const
    {
        if (keys.kols != row->kols().get() || keys.indexes.empty()) {
            keys.kols = row->kols().get();
            keys.indexes.clear();
            for (const QString &column : m_keyColumns)
                keys.indexes.push_back(keys.kols ? keys.kols->kolIndex(column) : -1);
        }
        if (keys.indexes.size() == 1)
            return row->text(keys.indexes.front());
        QString key;
        for (size_t k = 0; k < keys.indexes.size(); ++k) {
            if (k > 0)
                key += QChar(0x1f);
            key += row->text(keys.indexes[k]);
        }
        return key;
    }

    Place currentPlace() const
    {
        const VListView *list = this->m_list;
        Place place;
        place.top = list->verticalScrollBar()->value();
        place.left = list->horizontalScrollBar()->value();
        if (m_keyColumns.isEmpty())
            return place;
        KeyIndexes keys;
        for (const auto &[position, item] : this->selectedItemsAt(false, false))
            if (const DBRow *row = item->getRow())
                place.selected.insert(rowKey(row, keys));
        if (const VBaseListItem *current = VListView::dynamicCast(list->currentItem()))
            if (const DBRow *row = current->getRow())
                place.current = rowKey(row, keys);
        return place;
    }

    // After the rows of a refresh are in (and sorted): the rows selected
    // before that are still there are selected again, the current row stays
    // current, and the list scrolls back to where it was.
    void restorePlace()
    {
        if (!m_place)
            return;
        const Place place = std::move(*m_place);
        m_place.reset();
        VListView *list = this->m_list;
        if (!m_keyColumns.isEmpty() && (!place.selected.isEmpty() || !place.current.isNull())) {
            QAbstractItemModel *model = list->model();
            const int last = std::max(0, list->columnCount() - 1);
            QItemSelection selection;
            QTreeWidgetItem *current = nullptr;
            int runStart = -1;
            KeyIndexes keys;
            const int n = list->topLevelItemCount();
            for (int i = 0; i <= n; ++i) {
                bool selected = false;
                if (i < n) {
                    QTreeWidgetItem *item = list->topLevelItem(i);
                    const VBaseListItem *row = VListView::dynamicCast(item);
                    if (const DBRow *data = row ? row->getRow() : nullptr) {
                        const QString key = rowKey(data, keys);
                        selected = place.selected.contains(key);
                        if (!current && !place.current.isNull() && key == place.current)
                            current = item;
                    }
                }
                if (selected && runStart < 0)
                    runStart = i;
                if (!selected && runStart >= 0) {
                    selection.select(model->index(runStart, 0), model->index(i - 1, last));
                    runStart = -1;
                }
            }
            if (current)
                list->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
            if (!selection.isEmpty())
                list->selectionModel()->select(selection, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        // The scroll ranges of the new rows first.
        list->doItemsLayout();
        list->verticalScrollBar()->setValue(place.top);
        list->horizontalScrollBar()->setValue(place.left);
    }

    // A refresh waits: for the last hold, or for the open box to close.
    void deferRefresh()
    {
        m_refreshDeferred = true;
        if (m_holds == 0)
            retryLater();
    }

    void runDeferredRefresh()
    {
        if (UtDialogs::isShowing()) {
            retryLater();
            return;
        }
        m_refreshDeferred = false;
        slotRefresh();
    }

    void retryLater()
    {
        if (!m_retryTimer) {
            m_retryTimer = new QTimer(this);
            m_retryTimer->setSingleShot(true);
            QObject::connect(m_retryTimer, &QTimer::timeout, this, [this] {
                if (m_refreshDeferred && m_holds == 0)
                    runDeferredRefresh();
            });
        }
        if (!m_retryTimer->isActive())
            m_retryTimer->start(retryMs);
    }

    // How often a refresh that waits for a box looks again.
    static constexpr int retryMs = 100;

    // The end of a load, shown or failed: Refresh again, and the timer
    // counts the period from now.
    void finishLoad()
    {
        setRefreshing(false);
        if (m_timer && !m_timer->isActive() && m_interval != -1)
            m_timer->start(m_interval);
    }

    QTimer *m_timer = nullptr;
    QMenu *m_autoRefreshMenu = nullptr;
    int m_autoRefreshId = -1;
    QString m_settingsKey;
    bool m_refreshing = false;
    int m_interval = -1;
    // The last load failed (and was reported).
    bool m_failing = false;
    QAction *m_refreshAction = nullptr;
    DBTable *m_table = nullptr;
    DBTransTab *m_set = nullptr;
    QStringList m_keyColumns;
    // The place taken when a refresh started, until its rows are in.
    std::optional<Place> m_place;
    int m_holds = 0;
    bool m_refreshDeferred = false;
    QTimer *m_retryTimer = nullptr;
};
