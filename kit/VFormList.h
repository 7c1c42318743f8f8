/*
 * Connects a list's buttons, signals and popup commands to add, edit and remove actions on the
 * rows of one table. The signals go to an adapter object that calls the form through
 * VFormListInterface. dataLoaded() sets up the columns, updateView() fills the list through
 * toForm() and createItem(), and the actions then change table rows and list items in step.
 * setChanges() afterwards files the table's difference with the change controller. Derived classes
 * supply table(), setCols() and createItem() and shape the steps through the hooks.
 */
#pragma once

#include "DBConn.h"
#include "DBCtrl.h"
#include "DBRow.h"
#include "DBTable.h"
#include "VBaseListItem.h"
#include "VCheckListItem.h"
#include "VCols.h"
#include "VFormListInterface.h"
#include "VFormListSlot.h"
#include "VListView.h"
#include "VPushButton.h"

#include <QAction>
#include <QHeaderView>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QString>

#include <algorithm>
#include <memory>
#include <vector>

// A window over one table shown in a list, with Add, Edit and Remove. T is
// a form derived from VForm with the members m_list, m_btnAdd, m_btnEdit and
// m_btnRemove. Every change is filed with the change controller under the
// table's change id, or the form's first id when the table has none.
template <class T>
class VFormList : public T, public VFormListInterface
{
public:
    explicit VFormList(QWidget *parent = nullptr, const char *name = nullptr)
        : T(parent, name)
    {
        // Qt's moc does not support class templates, so the slots live in a separate object.
        m_listSlot = new vformlist::VFormListSlot(this);
        using S = vformlist::VFormListSlot;
        QObject::connect(this->m_list, &VListView::signalVListUpdateNeeded, this->m_viewSlot,
                         &vview::VViewSlot::slotUpdateView);
        QObject::connect(this->m_btnAdd, &QAbstractButton::clicked, m_listSlot, &S::slotAdd);
        QObject::connect(this->m_btnEdit, &QAbstractButton::clicked, m_listSlot, &S::slotEdit);
        QObject::connect(this->m_list, &QTreeWidget::itemDoubleClicked, m_listSlot, &S::slotEdit);
        QObject::connect(this->m_btnRemove, &QAbstractButton::clicked, m_listSlot, &S::slotRemove);
        QObject::connect(this->m_list, &QTreeWidget::itemSelectionChanged, m_listSlot,
                         &S::slotSelectionChanged);
        QObject::connect(this->m_list, &VListView::signalItemChecked, m_listSlot,
                         &S::slotItemChecked);
        QObject::connect(this->m_list, &VListView::signalCommand, m_listSlot, &S::slotCommand);
    }

    ~VFormList() override
    {
        // Deleted while this part of the form still exists: the connections end before T and its
        // widgets are destroyed, so no late signal reaches the form.
        delete m_listSlot;
        m_listSlot = nullptr;
    }

    QString templateName() const override { return QStringLiteral("VFormList"); }

    VCols &cols() { return m_cols; }
    bool multiEdit() const { return m_multiEdit; }
    void setMultiEdit(bool on) { m_multiEdit = on; }

    // ---- To be provided ----
    virtual void setCols(bool *sorting) = 0;
    // May return null for a row that gets no list item; the callers check for it.
    virtual VBaseListItem *createItem(DBRow *row) = 0;
    virtual DBTable *table() const = 0;

    // ---- Hooks ----
    virtual bool preAdd(DBRow *row)
    {
        (void)row;
        // Runs after preAddBase(), with the row already in the table; false cancels the add before
        // the dialog.
        return true;
    }
    virtual void postAdd(VBaseListItem *item)
    {
        item->show();
        selectItem(item);
        sortList();
    }
    virtual bool showEditDlg(DBRow *row, bool isNew)
    {
        (void)row;
        (void)isNew;
        // Refuses by default: without an override, add() takes its new row out again and edit()
        // files nothing.
        return false;
    }
    virtual bool showMultiEditDlg(const std::vector<DBRow *> &rows)
    {
        (void)rows;
        return false;
    }
    virtual void postEdit(const std::vector<VBaseListItem *> &items)
    {
        for (VBaseListItem *item : items)
            item->show();
        sortList();
    }
    virtual bool preRemove() { return true; }
    // False leaves just this item out of the removal, while false from preRemove() stops all of
    // it.
    virtual bool preRemoveItem(VBaseListItem *item)
    {
        (void)item;
        return true;
    }
    virtual bool preAddBase(DBRow *row)
    {
        (void)row;
        return true;
    }
    // After an Add was cancelled and its new row removed: undoes what
    // preAddBase() changed in other rows.
    virtual void addCancelled() {}

    // ---- Actions ----
    void add() override
    {
        // Popup commands come here too, so the button's state is asked again as the permission.
        if (!this->m_btnAdd->isEnabled() || !table())
            return;
        // A cancelled add removes its row again, which ends a fill in
        // slices: the list is completed first.
        this->m_list->finishFill();
        // The row joins the table before the hooks and the dialog run, so they work on a real row,
        // and each refusal must end in the removal below.
        DBRow *row = table()->append();
        bool ok = preAddBase(row);
        if (ok)
            ok = preAdd(row);
        if (ok)
            ok = showEditDlg(row, true);
        if (!ok) {
            // The new row goes first, so that addCancelled() finds the table without it. This path
            // is also taken when preAddBase() itself refused.
            table()->remove(row);
            addCancelled();
            return;
        }
        if (VBaseListItem *item = createItem(row))
            postAdd(item);
        setChanges();
    }

    void edit() override
    {
        if (!this->m_btnEdit->isEnabled())
            return;
        // Rows that are not editable are dropped from a mixed selection instead of blocking the
        // edit.
        std::vector<VBaseListItem *> items = selectedItems(true, false);
        if (items.empty())
            return;
        // False skips both the redraw and the filing, so a dialog that returns false must not have
        // changed a row.
        if (editItem(items)) {
            postEdit(items);
            setChanges();
        }
    }

    void remove() override
    {
        if (!this->m_btnRemove->isEnabled() || !preRemove())
            return;
        // Rows still to be shown are made first: the removal replaces the
        // table's rows that a fill in slices still points at.
        this->m_list->finishFill();
        QList<QTreeWidgetItem *> items;
        std::vector<int> positions;
        std::vector<DBRow *> rows;
        // The three lists stay parallel, and positions keep ascending: with rows 2, 5 and 7
        // selected and 5 refused, positions holds 2 and 7.
        for (const auto &[position, item] : selectedItemsAt(false, true)) {
            if (!preRemoveItem(item))
                continue;
            items.append(item);
            positions.push_back(position);
            rows.push_back(item->getRow());
        }
        if (items.isEmpty())
            return;
        // The row pointers were read while table and list still matched; the table now drops the
        // rows, then the list drops their items.
        if (table())
            table()->remove(rows);
        this->m_list->removeItems(items, positions);
        setChanges();
        selectionChanged();
    }

    void selectionChanged() override
    {
        int removable = 0;
        int editable = 0;
        VListView::countSelectedEx(this->m_list, removable, editable);
        // With one editable and one fixed row selected, Edit stays available in both modes and
        // works on the editable one. Three editable rows need m_multiEdit.
        const bool canEdit = m_multiEdit ? editable >= 1 : editable == 1;
        this->m_btnEdit->setEnabled(canEdit);
        this->m_btnRemove->setEnabled(removable >= 1);
        if (QAction *a = this->m_list->popupAction(VListView::PopupEdit))
            a->setEnabled(canEdit);
        if (QAction *a = this->m_list->popupAction(VListView::PopupRemove))
            a->setEnabled(removable >= 1);
    }

    virtual bool editItem(const std::vector<VBaseListItem *> &items)
    {
        // Several rows without m_multiEdit fall through to false, so nothing is shown or filed.
        if (m_multiEdit && items.size() >= 2) {
            std::vector<DBRow *> rows;
            rows.reserve(items.size());
            for (VBaseListItem *item : items)
                rows.push_back(item->getRow());
            return showMultiEditDlg(rows);
        }
        if (items.size() == 1)
            return showEditDlg(items.front()->getRow(), false);
        return false;
    }

    // After a refill the first row is current and nothing is selected.
    virtual void postUpdateSelectItem()
    {
        if (QTreeWidgetItem *first = this->m_list->topLevelItem(0)) {
            // NoUpdate moves the current row without touching the selection.
            this->m_list->setCurrentItem(first, 0, QItemSelectionModel::NoUpdate);
            first->setSelected(false);
        }
    }

    void commandProcessing(int command) override
    {
        switch (command) {
        case VListView::PopupAdd: add(); break;
        case VListView::PopupEdit: edit(); break;
        case VListView::PopupRemove: remove(); break;
        default: break;
        }
    }

    void itemChecked(VCheckListItem *item) override
    {
        (void)item;
        // Files the table as it stands: an override that keeps the box in the row must write it
        // there before calling this.
        setChanges();
    }

    void selectItem(VBaseListItem *item)
    {
        if (!item)
            return;
        // Cleared first, so that the item ends up as the only selected one.
        this->m_list->clearSelection();
        this->m_list->setCurrentItem(item);
        item->setSelected(true);
        this->m_list->scrollToItem(item);
    }

    void reloadData(bool clearQueue)
    {
        // The items hold pointers to the table's rows, so they go before the load begins.
        this->m_list->clearList();
        this->setControlsEnabled(false);
        this->loadData(clearQueue);
    }

    // ---- View protocol ----
    void dataLoaded() override
    {
        // Only the first load finds no columns; later loads keep those already set up. This comes
        // before T::dataLoaded(), so that the columns exist when the base goes on.
        if (m_cols.count() == 0) {
            bool sorting = true;
            setCols(&sorting);
            this->m_list->setCols(&m_cols, sorting, false);
        }
        T::dataLoaded();
    }

    bool applyChanges() override { return table() ? this->synApply(table(), true) : false; }

    void acceptSettledChanges() override
    {
        if (table())
            this->acceptSettled(table());
    }

    void resetChanges() override
    {
        if (table())
            this->synReset(table());
    }

    void setChanges() override
    {
        DBTable *t = table();
        if (!t)
            return;
        DBConn *conn = this->db();
        if (!conn)
            return;
        const int id = this->ctrlIdOf(t);
        DBCtrl *ctrl = conn->ctrl();
        // The difference covers the whole table, not just the last action, so an edit that was
        // undone by hand can leave it empty.
        const QStringList statements = t->diff();
        // An empty difference counts as accepted whatever add() returns, so changeRefused() runs
        // only when real statements were turned down.
        const bool accepted = ctrl->add(id, statements, false) || statements.isEmpty();
        ctrl->showSQL();
        if (!accepted)
            this->changeRefused();
    }

    bool toForm() override
    {
        DBTable *t = table();
        if (!t)
            return false;
        const qsizetype n = qsizetype(t->rows().size());
        // Both conditions are needed: a long table outside a list update is still filled in one go
        // below.
        if (n > VListView::sliceThreshold && this->m_list->isUpdating()) {
            // A long list fills in slices; it stops when the table's rows
            // are replaced or a new refill begins.
            auto rows = std::make_shared<std::vector<DBRow *>>();
            // Shared with the callback, because the fill can go on after toForm() has returned.
            rows->reserve(size_t(n));
            for (const auto &row : t->rows())
                rows->push_back(row.get());
            // The copied row pointers hold only for this generation. The last callback compares
            // it, and the table itself, so that no item is made from a row that was replaced.
            const quint64 generation = t->rowsGeneration();
            this->m_list->fillItems(
                n,
                [this, rows](qsizetype i) {
                    if (VBaseListItem *item = createItem((*rows)[size_t(i)]))
                        item->show();
                },
                [this, t, generation] { return table() == t && t->rowsGeneration() == generation; });
            return true;
        }
        for (const auto &row : t->rows()) {
            if (VBaseListItem *item = createItem(row.get()))
                item->show();
        }
        return true;
    }

    void updateView() override
    {
        // While this is set, slotChange() ignores control changes, so filling the form is not
        // taken for an edit.
        this->m_updating = true;
        {
            // The inner block ends the updater while m_updating is still set.
            VListView::Updater updater(this->m_list);
            if (toForm()) {
                // The first row is settled before selectionChanged(), so that the buttons match
                // the final selection.
                postUpdateSelectItem();
                selectionChanged();
                updater.finish();
                this->m_list->setFocus();
            }
        }
        this->m_updating = false;
    }

protected:
    // The selected framework rows, in list order, that are editable or
    // removable as asked. The rows come from the selection's ranges, so a
    // long list is not walked for a few selected rows.
    std::vector<VBaseListItem *> selectedItems(bool editable, bool removable) const
    {
        std::vector<VBaseListItem *> out;
        for (const auto &[row, item] : selectedItemsAt(editable, removable))
            out.push_back(item);
        return out;
    }

    // The selected top-level rows that count (see selectedItems()), with
    // their positions, in list order.
    std::vector<std::pair<int, VBaseListItem *>> selectedItemsAt(bool editable, bool removable) const
    {
        const QTreeWidget *list = this->m_list;
        std::vector<int> rows;
        const QItemSelection selection = list->selectionModel()->selection();
        for (const QItemSelectionRange &range : selection) {
            // Top-level rows whose first column is selected.
            if (range.parent().isValid() || range.left() > 0)
                continue;
            for (int r = range.top(); r <= range.bottom(); ++r)
                rows.push_back(r);
        }
        // Ranges come in no promised order: 7 to 8 followed by 2 to 3 becomes 2, 3, 7, 8.
        // Duplicates go too, or a row would be handled twice.
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        std::vector<std::pair<int, VBaseListItem *>> out;
        out.reserve(rows.size());
        for (const int r : rows) {
            QTreeWidgetItem *it = list->topLevelItem(r);
            // As QItemSelectionModel::isSelected: only a selectable,
            // enabled row counts.
            constexpr Qt::ItemFlags counted = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
            if (!it || (it->flags() & counted) != counted)
                continue;
            VBaseListItem *item = VListView::dynamicCast(it);
            // A flag filters only when it is true; rows that are not framework items are left out
            // in either case.
            if (!item || (editable && !item->isEditable()) || (removable && !item->isRemovable()))
                continue;
            out.emplace_back(r, item);
        }
        return out;
    }

    // Sorts the list as its header says (after an add or an edit).
    virtual void sortList()
    {
        // With sorting off, a new item stays where it was inserted.
        if (this->m_list->isSortingEnabled()) {
            this->m_list->prepareSortKeys(this->m_list->sortColumn());
            this->m_list->sortItems(this->m_list->sortColumn(),
                                    this->m_list->header()->sortIndicatorOrder());
        }
    }

    // Owned by the form and deleted in its destructor.
    vformlist::VFormListSlot *m_listSlot = nullptr;
    VCols m_cols;
    // Lets Edit take several rows at once through showMultiEditDlg().
    bool m_multiEdit = false;
};
