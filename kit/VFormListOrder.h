#pragma once

#include "DBRow.h"
#include "DBTable.h"
#include "UtDebugObject.h"
#include "VBaseListItem.h"
#include "VFormList.h"
#include "VFormListOrderInterface.h"
#include "VFormListOrderSlot.h"
#include "VListView.h"
#include "VPushButton.h"

#include <QAction>
#include <QCoreApplication>
#include <QHeaderView>
#include <QMenu>
#include <QString>

#include <algorithm>
#include <utility>
#include <vector>

// A list form over a table whose rows are evaluated in the order of an
// integer column. Up and Down swap the order values of the selected row and
// its neighbour; Duplicate (when offered) copies the selected row right
// after it. New rows take the value just after the selected row, and rows
// in the way are pushed up in steps of getIncrementHigh(), so the existing
// order is never disturbed. T is a form with the members of a list form
// plus m_btnUp and m_btnDown. The rows are VOrderListItem rows, which keep
// the list in ascending order whichever header is clicked.
template <class T>
class VFormListOrder : public VFormList<T>, public VFormListOrderInterface
{
public:
    explicit VFormListOrder(QWidget *parent = nullptr, const char *name = nullptr)
        : VFormList<T>(parent, name)
    {
        m_orderSlot = new vformlistorder::VFormListOrderSlot(this);
        using S = vformlistorder::VFormListOrderSlot;
        QObject::connect(this->m_btnUp, &QAbstractButton::clicked, m_orderSlot, &S::slotUp);
        QObject::connect(this->m_btnDown, &QAbstractButton::clicked, m_orderSlot, &S::slotDown);
        // The rows read in ascending order whatever the header says, so the
        // header shows no direction.
        this->m_list->header()->setSortIndicatorShown(false);
        addUpAndDownPopupItems();
    }

    ~VFormListOrder() override
    {
        delete m_orderSlot;
        m_orderSlot = nullptr;
    }

    QString templateName() const override { return QStringLiteral("VFormListOrder"); }

    int upId() const { return m_upId; }
    int downId() const { return m_downId; }
    int duplicateId() const { return m_duplicateId; }

    // ---- To be provided ----
    virtual QString orderName() const = 0;

    // ---- Hooks ----
    virtual void exchangeOrder(DBRow *a, DBRow *b)
    {
        const int orderA = order(a);
        setOrder(a, order(b));
        setOrder(b, orderA);
    }
    virtual bool isAutoCorrectOrder() const { return false; }
    virtual bool isDuplicatePopupItem() const { return false; }
    // Adjusts a copied row (its key columns, for instance) before it is shown.
    virtual void preDuplicate(DBRow *copy) { (void)copy; }
    virtual QString duplicatePopupItemText() const
    {
        return QCoreApplication::translate("VFormListOrder", "Du&plicate this Rule");
    }

    // ---- Actions ----
    void up() override { exchangeItems(true); }
    void down() override { exchangeItems(false); }

    void duplicate() override
    {
        DBTable *t = this->table();
        VBaseListItem *source = VListView::dynamicCast(VListView::firstSelectedItem(this->m_list));
        if (!t || !source || !source->getRow())
            return;
        const DBRow *from = source->getRow();
        const int value = order(from) + getIncrementLow();
        setLargestOrder(value);
        // Every value is copied, the key columns as well: preDuplicate() is
        // where a window makes the copy's key unique.
        DBRow *copy = t->append();
        for (int j = 0; j < copy->count(); ++j)
            copy->set(j, from->text(j));
        setOrder(copy, value);
        preDuplicate(copy);
        VBaseListItem *item = this->createItem(copy);
        if (!item)
            return;
        item->show();
        this->sortList();
        this->selectItem(item);
        this->setChanges();
    }

    virtual int getIncrementLow() const { return 1; }
    virtual int getIncrementHigh() const { return 10; }

    // ---- List form ----
    bool preAddBase(DBRow *row) override
    {
        const int value = getCurrOrder() + getIncrementLow();
        m_pushed.clear();
        m_recordPushed = true;
        setLargestOrder(value);
        m_recordPushed = false;
        setOrder(row, value);
        return true;
    }

    // The rows pushed aside for the new one take their orders back.
    void addCancelled() override
    {
        const QString column = orderName();
        std::vector<const DBRow *> restored;
        restored.reserve(m_pushed.size());
        for (const auto &[row, text] : m_pushed) {
            row->set(column, text);
            restored.push_back(row);
        }
        m_pushed.clear();
        this->sortList();
        showRows(restored);
    }

    void selectionChanged() override
    {
        QTreeWidgetItem *one = VListView::justOneSelectedItem(this->m_list);
        const bool above = one && this->m_list->itemAbove(one);
        const bool below = one && this->m_list->itemBelow(one);
        this->m_btnUp->setEnabled(above);
        this->m_btnDown->setEnabled(below);
        enablePopupAction(m_upId, above);
        enablePopupAction(m_downId, below);
        enablePopupAction(m_duplicateId, one != nullptr);
        VFormList<T>::selectionChanged();
    }

    // Sorted before the first row becomes current.
    void postUpdateSelectItem() override
    {
        sortList();
        VFormList<T>::postUpdateSelectItem();
    }

    void postInitView() override
    {
        VFormList<T>::postInitView();
        if (isDuplicatePopupItem())
            addDuplicatePopupItem();
        if (isAutoCorrectOrder() && !autoCorrectOrder(true)) {
            UtDebugObject::s_instance->debug(15, UtDebugObject::MessageType::alert,
                                             this->table()->errorText());
        }
    }

    // ---- Order values ----

    // The order of the single selected row; 0 with none or several selected.
    int getCurrOrder() const
    {
        VBaseListItem *item = VListView::dynamicCast(VListView::justOneSelectedItem(this->m_list));
        return item && item->getRow() ? order(item->getRow()) : 0;
    }

    // Makes `value` free: when a row holds it, that row and each following
    // row (ascending, equal values in table order) whose order is not above
    // the running value move to the running value plus getIncrementHigh().
    // A value no row holds changes nothing.
    void setLargestOrder(int value)
    {
        DBTable *t = this->table();
        if (!t)
            return;
        std::vector<std::pair<int, DBRow *>> sorted;
        sorted.reserve(t->rows().size());
        for (const auto &row : t->rows())
            sorted.emplace_back(order(row.get()), row.get());
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        auto it = std::find_if(sorted.begin(), sorted.end(),
                               [value](const auto &entry) { return entry.first == value; });
        std::vector<const DBRow *> moved;
        int running = value;
        for (; it != sorted.end() && it->first <= running; ++it) {
            running += getIncrementHigh();
            if (m_recordPushed)
                m_pushed.emplace_back(it->second, it->second->text(orderName()));
            setOrder(it->second, running);
            moved.push_back(it->second);
        }
        showRows(moved);
    }

    // Raises every order that is not above the one before it (in list
    // order) to that one plus getIncrementLow(). With `save`, a repair is
    // sent to the server at once, without the change controller; the
    // result is that of the save, else true.
    bool autoCorrectOrder(bool save)
    {
        this->sortList();
        bool changed = false;
        bool first = true;
        int previous = 0;
        for (int i = 0; i < this->m_list->topLevelItemCount(); ++i) {
            VBaseListItem *item = VListView::dynamicCast(this->m_list->topLevelItem(i));
            if (!item || !item->getRow())
                continue;
            int value = order(item->getRow());
            if (!first && value <= previous) {
                value = previous + getIncrementLow();
                setOrder(item->getRow(), value);
                item->show();
                changed = true;
            }
            first = false;
            previous = value;
        }
        if (changed && save && this->table())
            return this->table()->synSave();
        return true;
    }

    // Swaps the selected row with its neighbour above (up) or below: the
    // two rows exchange their order values and their list rows, so the
    // moved row shows in the neighbour's place and stays selected.
    void exchangeItems(bool up)
    {
        QTreeWidgetItem *one = VListView::justOneSelectedItem(this->m_list);
        QTreeWidgetItem *other = nullptr;
        if (one)
            other = up ? this->m_list->itemAbove(one) : this->m_list->itemBelow(one);
        VBaseListItem *item = VListView::dynamicCast(one);
        VBaseListItem *neighbour = VListView::dynamicCast(other);
        if (!item || !neighbour || !item->getRow() || !neighbour->getRow())
            return;
        {
            // Check boxes set while the rows are shown again are no edits.
            struct Updating
            {
                VListView *list;
                explicit Updating(VListView *l) : list(l) { list->setUpdating(true); }
                ~Updating() { list->setUpdating(false); }
            } updating(this->m_list);
            exchangeOrder(item->getRow(), neighbour->getRow());
            std::swap(item->m_row, neighbour->m_row);
            item->show();
            neighbour->show();
            this->selectItem(neighbour);
        }
        this->setChanges();
    }

    void addUpAndDownPopupItems()
    {
        QMenu *popup = this->m_list->popup();
        if (m_upId != -1 || !popup)
            return;
        QAction *columns = this->m_list->popupAction(VListView::PopupColumns);
        using S = vformlistorder::VFormListOrderSlot;
        insertPopupAction(popup, columns,
                          QCoreApplication::translate("VFormListOrder", "&Up"), VListView::PopupUp,
                          &S::slotUp);
        insertPopupAction(popup, columns,
                          QCoreApplication::translate("VFormListOrder", "&Down"),
                          VListView::PopupDown, &S::slotDown);
        if (columns)
            popup->insertSeparator(columns);
        else
            popup->addSeparator();
        m_upId = VListView::PopupUp;
        m_downId = VListView::PopupDown;
    }

    void addDuplicatePopupItem()
    {
        QMenu *popup = this->m_list->popup();
        if (m_duplicateId != -1 || !popup)
            return;
        QAction *first = popup->actions().value(0);
        insertPopupAction(popup, first, duplicatePopupItemText(), VListView::PopupDuplicate,
                          &vformlistorder::VFormListOrderSlot::slotDuplicate);
        if (first)
            popup->insertSeparator(first);
        else
            popup->addSeparator();
        m_duplicateId = VListView::PopupDuplicate;
    }

protected:
    // The rows read in ascending order whichever column sorts; a list that
    // sorts by no column yet sorts by the first. The header is left as it
    // is (nothing is stored) and its direction is passed on, since the rows
    // compare by it. A list whose sorting was turned off stays as filled.
    void sortList() override
    {
        if (!this->m_cols.sorting())
            return;
        this->m_list->model()->sort(std::max(this->m_list->sortColumn(), 0),
                                    this->m_list->header()->sortIndicatorOrder());
    }

    int order(const DBRow *row) const { return row->text(orderName()).trimmed().toInt(); }
    void setOrder(DBRow *row, int value)
    {
        row->set(orderName().toUtf8().constData(), qint64(value));
    }

    vformlistorder::VFormListOrderSlot *m_orderSlot = nullptr;
    int m_upId = -1;
    int m_downId = -1;
    int m_duplicateId = -1;

private:
    // A new entry before `before` (at the end without one), disabled until
    // the selection allows it; entries carry no shortcut.
    template <class Slot>
    void insertPopupAction(QMenu *popup, QAction *before, const QString &text, int id, Slot slot)
    {
        auto *action = new QAction(text, popup);
        action->setData(id);
        action->setEnabled(false);
        popup->insertAction(before, action);
        QObject::connect(action, &QAction::triggered, m_orderSlot, slot);
    }

    void enablePopupAction(int id, bool on)
    {
        if (id == -1)
            return;
        if (QAction *action = this->m_list->popupAction(id))
            action->setEnabled(on);
    }

    // Shows the rows again whose order values were changed.
    void showRows(const std::vector<const DBRow *> &rows)
    {
        if (rows.empty())
            return;
        for (int i = 0; i < this->m_list->topLevelItemCount(); ++i) {
            VBaseListItem *item = VListView::dynamicCast(this->m_list->topLevelItem(i));
            if (item && std::find(rows.begin(), rows.end(), item->getRow()) != rows.end())
                item->show();
        }
    }

    // The rows the last Add pushed aside, with their order texts before.
    std::vector<std::pair<DBRow *, QString>> m_pushed;
    bool m_recordPushed = false;
};
