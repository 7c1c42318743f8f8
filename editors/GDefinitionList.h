#pragma once

#include "DBRow.h"
#include "DBTable.h"
#include "GDefinitionItem.h"
#include "GFormDialogView.h"
#include "TVFormList.h"
#include "UtDialogs.h"
#include "VFormList.h"
#include "VListView.h"
#include "VPushButton.h"

#include <QCoreApplication>
#include <QHash>
#include <QHeaderView>
#include <QString>

#include <memory>
#include <vector>

// What the two definition editors share: one server table shown as a tree
// of names (nodes) and their rows (entries, items of class I derived from
// GDefinitionItem), built afresh from the table at every fill; in a section
// the edits go to the change controller, inside GFormDialog<W> they only
// tell the dialog.
template <class I>
class GDefinitionList : public VFormList<TVFormList>, public GFormDialogView
{
public:
    GDefinitionList(QWidget *parent, const QString &name, bool inDialog, const char *defaultName,
                    const QString &tableName, const DBCOL *cols)
        : VFormList<TVFormList>(parent, name.isEmpty() ? defaultName : name.toLatin1().constData())
        , GFormDialogView(inDialog)
    {
        m_list->setSelectionMode(QAbstractItemView::SingleSelection);
        m_list->setRootIsDecorated(true);
        m_list->header()->setSortIndicatorShown(true);
        m_table = std::make_unique<DBTable>(db(), tableName, cols, true, true);
        if (inDialog) {
            // The dialog's own buttons apply and reset; the main window's
            // bar stays out of play.
            disconnectApply();
            disconnectReset();
        }
    }

    DBTable *table() const override { return m_table.get(); }

    // The node of a name, or null.
    I *nodeOf(const QString &name) const { return m_nodes.value(name, nullptr); }
    int nodeCount() const { return int(m_nodes.size()); }

    void loadData(bool clearQueue) override { asynSelect(m_table.get(), clearQueue); }

    void dataLoaded() override
    {
        if (m_inDialog)
            initWritableTable();
        VFormList<TVFormList>::dataLoaded();
    }

    bool toForm() override
    {
        m_nodes.clear();
        for (const auto &row : m_table->rows())
            createItem(row.get())->show();
        return true;
    }

    void setChanges() override
    {
        if (m_inDialog)
            emit signalDlgChanged();
        else
            VFormList<TVFormList>::setChanges();
    }

    VBaseListItem *createItem(DBRow *row) override
    {
        const QString name = row->text("Name");
        I *node = m_nodes.value(name, nullptr);
        const bool fresh = !node;
        if (fresh) {
            node = new I(m_list, name, &m_cols);
            m_nodes.insert(name, node);
            node->show();
        }
        I *entry = new I(node, row, &m_cols);
        if (fresh)
            node->setExpanded(true);
        return entry;
    }

    bool preAdd(DBRow *row) override
    {
        if (I *selected = selectedItem())
            row->set("Name", selected->name());
        else
            row->set("Name", newName());
        row->set("Enabled", qint64(1));
        return true;
    }

    void postAdd(VBaseListItem *item) override { postAddEdit(static_cast<I *>(item)); }

    void postEdit(const std::vector<VBaseListItem *> &items) override
    {
        if (!items.empty())
            postAddEdit(static_cast<I *>(items.front()));
    }

    // The list is a tree: the entry to edit may sit under its node.
    void edit() override
    {
        if (!m_btnEdit->isEnabled())
            return;
        I *item = selectedItem();
        if (!item || !item->isEditable())
            return;
        if (showEditDlg(item->getRow(), false)) {
            postEdit({item});
            setChanges();
        }
    }

    // An entry goes alone, without a question, unless it is the last of
    // its node; a node (after a question) goes with all rows of its name.
    void remove() override
    {
        if (!m_btnRemove->isEnabled())
            return;
        I *item = selectedItem();
        if (!item)
            return;
        const QString name = item->name();
        I *node = static_cast<I *>(item->node());
        if (item->isNode()) {
            const auto answer = UtDialogs::message(
                parentOfDialog(), QMessageBox::Warning, caption(),
                QCoreApplication::translate("GDefinitionList", "All items with this name will be deleted!"),
                QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok);
            if (answer != QMessageBox::Ok)
                return;
        } else {
            m_table->remove(item->getRow());
            item->m_row = nullptr;
            if (node->childCount() > 1) {
                delete item;
                finishRemove();
                return;
            }
        }
        const bool others = removeWithSameName(name);
        m_nodes.remove(name);
        if (others)
            updateView();
        else
            delete node;
        finishRemove();
    }

protected:
    // The name a new row gets when nothing is selected.
    virtual QString newName() const = 0;
    // Removes every row of the name (and what refers to it); true when rows
    // of other names went too, so that the whole list is filled again.
    virtual bool removeWithSameName(const QString &name) = 0;

    I *selectedItem() const
    {
        return static_cast<I *>(VListView::dynamicCast(VListView::firstSelectedItem(m_list)));
    }

    // After an add or an edit: an entry whose row changed its name moves to
    // the node of the new name; the node it leaves goes when it is empty.
    void postAddEdit(I *item)
    {
        DBRow *row = item->getRow();
        if (row && row->text("Name") != item->name()) {
            I *oldNode = static_cast<I *>(item->node());
            I *moved = static_cast<I *>(createItem(row));
            item->m_row = nullptr;
            delete item;
            if (oldNode->childCount() == 0) {
                m_nodes.remove(oldNode->name());
                delete oldNode;
            }
            moved->show();
            item = moved;
        } else {
            item->show();
            if (I *node = static_cast<I *>(item->node()); node != item) {
                node->setHidden(false);
                node->show();
            }
        }
        sortList();
        selectItem(item);
    }

    void finishRemove()
    {
        setChanges();
        selectionChanged();
    }

    std::unique_ptr<DBTable> m_table;
    // Name -> node; case-sensitive, so that names differing in case only
    // make nodes of their own. The nodes belong to the list.
    QHash<QString, I *> m_nodes;
};
