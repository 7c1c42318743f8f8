/*
 * Edits one group on a working copy of its membership. toDialog() fills the fields and, through
 * slotUpdateList(), copies the Groups text of each user row into m_tempUserGroups. Adding and
 * removing members changes only that map, m_added, the name list and the list widget; fromDialog()
 * carries the result into the rows through fromUsers(). The maps and vectors hold plain row
 * pointers, so the user table must keep its rows while the dialog is open.
 */
#pragma once

#include "AccountRowTexts.h"
#include "DBRow.h"
#include "DBTable.h"
#include "Group.h"
#include "GroupMembership.h"
#include "MailAddressDlg.h"
#include "MailImages.h"
#include "MailWindow.h"
#include "SelectGroupDlg.h"
#include "UGDlgTemp.h"
#include "User.h"
#include "UserItem.h"
#include "UtKontainer.h"
#include "VCols.h"
#include "VListView.h"
#include "VListViewItem.h"
#include "VpbRegCols.h"

#include <QAction>
#include <QCoreApplication>
#include <QGroupBox>
#include <QListWidget>
#include <QMenu>
#include <QStringList>

#include <algorithm>
#include <map>
#include <vector>

// The properties of one group over its generated form T (the group dialog
// or the new-group wizard): description, addresses, members, rights and
// restrictions. Membership lives in the "Groups" column of the domain's
// user rows: while the dialog is open each user's pending Groups text is
// kept here, and OK writes them into the rows (a row whose text did not
// change gives no statement). A group of a directory service lists its
// members read-only.
template<class T>
class GroupDlgTemp : public UGDlgTemp<T>
{
public:
    // `groups`: the group row's table (for the key check); `users`: the
    // user rows of the group's domain, the candidate members.
    GroupDlgTemp(QWidget *parent, DBRow *row, DBTable *groups, DBTable *users)
        : UGDlgTemp<T>(parent, row, groups), m_tabUsers(users)
    {
        // setText() cuts to this limit too, so it also applies to the description toDialog()
        // loads.
        this->m_edDescription->setMaxLength(511);
        // Deleting the action takes it out of the popup; slotCommand() handles only add and
        // remove.
        if (QAction *edit = this->m_lvUsers->popupAction(VListView::PopupEdit))
            delete edit;
        m_cols.set(VpbRegCols::GroupsUser.key, VpbRegCols::GroupsUser.version);
        m_cols.add(QCoreApplication::translate("GroupDlgTemp<T>", "Name"), QStringLiteral("Name"), VCol::AlwaysShown);
        m_cols.add(QCoreApplication::translate("GroupDlgTemp<T>", "Full name"), QStringLiteral("Fullname"),
                   VCol::Shown);
        m_cols.add(QCoreApplication::translate("GroupDlgTemp<T>", "Description"), QStringLiteral("Description"),
                   VCol::Shown);
        // The list gets a pointer to the member m_cols, which therefore has to stay in place while
        // the list uses it.
        this->m_lvUsers->setCols(&m_cols, true, false);
        // Only the box is hidden. toDialog() still fills m_chkFax and fromDialog() still reads it,
        // so hiding does not by itself change the right.
        if (!kont()->loadBool(QLatin1String(mailKontFaxPluginInstalled)))
            this->m_bgFax->hide();
        this->m_lblPxWebadminInfo->setPixmap(MailImages::pixmap(QStringLiteral("circlestatus.png")));
    }
    // A sliced fill calls back into this object and uses m_cols, which is gone before the base
    // class destroys the widgets, so the fill has to end here.
    ~GroupDlgTemp() override { this->m_lvUsers->stopFill(); }

    virtual void setCurrentPage(int page) = 0;

    // The group's row source (0 internal, 1 directory service).
    int rowSource() const
    {
        return User::getRowSource(int(AccountRowTexts::number(this->row(), QStringLiteral("$RowSource"))));
    }
    QString groupName() const { return this->row() ? this->row()->text(QStringLiteral("Name")) : QString(); }

    // ---- Members ----
    QString getTempUserGroups(DBRow *user) const
    {
        // find() instead of [] keeps the lookup from adding an entry; a user without one has an
        // empty text.
        const auto it = m_tempUserGroups.find(user);
        return it == m_tempUserGroups.end() ? QString() : it->second;
    }

    // Judges by the pending text, not the row's Groups column, so a change made in the dialog
    // counts before OK.
    bool isUserInGroup(DBRow *user) const
    {
        return GroupMembership::isMember(user, getTempUserGroups(user), groupName(), this->m_domain, rowSource());
    }

    // The domain is compared without letter case, the name exactly: "Example.org" matches
    // "example.org", but "Info" does not match "info". Returns the first match, still owned by the
    // table, or null.
    DBRow *findUserByName(const QString &name) const
    {
        if (!m_tabUsers)
            return nullptr;
        for (const auto &row : m_tabUsers->rows())
            if (row->text(QStringLiteral("Domain")).compare(this->m_domain, Qt::CaseInsensitive) == 0
                && row->text(QStringLiteral("Name")) == name)
                return row.get();
        return nullptr;
    }

    void addUserToGroup(DBRow *user)
    {
        // groupName() reads the group's row, not the name edit, so the row must already hold the
        // name that members are to get.
        m_tempUserGroups[user] = GroupMembership::added(getTempUserGroups(user), groupName());
        // Adding the same user again must not enter the row twice.
        if (std::find(m_added.begin(), m_added.end(), user) == m_added.end())
            m_added.push_back(user);
    }

    void removeUserFromGroup(DBRow *user)
    {
        m_tempUserGroups[user] = GroupMembership::removed(getTempUserGroups(user), groupName());
        // Without this, slotUpdateList() would go on listing the user, since it accepts every row
        // in m_added.
        m_added.erase(std::remove(m_added.begin(), m_added.end(), user), m_added.end());
    }

    void toUsers() { slotUpdateList(); }

    // Every user row takes its pending Groups text.
    virtual void fromUsers()
    {
        // Before the first fill the map is empty and there is nothing to write.
        if (!m_tabUsers || !m_usersListed)
            return;
        for (const auto &row : m_tabUsers->rows()) {
            // A row that has no entry, such as one that joined the table after the first fill, is
            // left alone.
            const auto it = m_tempUserGroups.find(row.get());
            if (it != m_tempUserGroups.end() && it->second != row->text(QStringLiteral("Groups")))
                row->set(QStringLiteral("Groups"), it->second);
        }
    }

    // The members listed now, in list order.
    QStringList memberNames() const { return m_userNames; }

    // Fills the member list. The first fill reads the stored Groups texts;
    // a later one (the columns changed) lists the members the dialog holds
    // now, so pending changes stay. A long list fills in slices.
    void slotUpdateList() override
    {
        VListView *list = this->m_lvUsers;
        // A fill still running works on the previous member vector, so it is stopped before the
        // list is built anew.
        list->stopFill();
        // Seeded once only: reading the rows again would throw away members added or removed
        // since.
        if (!m_usersListed) {
            m_tempUserGroups.clear();
            if (m_tabUsers)
                for (const auto &row : m_tabUsers->rows())
                    m_tempUserGroups[row.get()] = row->text(QStringLiteral("Groups"));
        }
        m_usersListed = true;
        m_userNames.clear();
        // Shared ownership, because a sliced fill goes on using the vector after this method has
        // returned.
        auto members = std::make_shared<std::vector<DBRow *>>();
        // A user added in this dialog is listed even where isUserInGroup() says no.
        if (m_tabUsers)
            for (const auto &row : m_tabUsers->rows())
                if (isUserInGroup(row.get())
                    || std::find(m_added.begin(), m_added.end(), row.get()) != m_added.end()) {
                    members->push_back(row.get());
                    m_userNames << row->text(QStringLiteral("Name"));
                }
        VListView::Updater update(list);
        const qsizetype n = qsizetype(members->size());
        // A list of exactly sliceThreshold members is still filled at once; one more and it goes
        // in slices.
        if (n > VListView::sliceThreshold) {
            // The collected row pointers hold only for this generation of the table's rows; the
            // last lambda lets the fill notice that they were replaced.
            const quint64 generation = m_tabUsers->rowsGeneration();
            DBTable *users = m_tabUsers;
            list->fillItems(
                n, [this, members](qsizetype i) { addMemberItem((*members)[size_t(i)]); },
                [users, generation] { return users->rowsGeneration() == generation; });
        } else {
            for (DBRow *row : *members)
                addMemberItem(row);
        }
        update.finish();
    }

    void slotAddUser() override
    {
        // The selection works on the same user table, so the rows it returns match the pointers
        // used as keys in m_tempUserGroups; fromUsers() would not find copies.
        SelectGroupDlg dlg(this, m_tabUsers, this->m_domain, m_userNames, false, rowSource());
        dlg.initDialog(true);
        if (dlg.exec() != QDialog::Accepted)
            return;
        for (DBRow *user : dlg.selectedRows()) {
            addUserToGroup(user);
            // The new member goes in by itself, without refilling the list; the name is kept in
            // step by hand, as memberNames() and the next selection dialog rely on it.
            addMemberItem(user);
            m_userNames << user->text(QStringLiteral("Name"));
        }
    }

    void slotRemoveUsers() override
    {
        VListView *list = this->m_lvUsers;
        // Items are collected first and removed after the loop. Removing item 2 at once would make
        // item 3 the new item 2, and the loop, moving on to 3, would skip it.
        QList<QTreeWidgetItem *> gone;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = list->topLevelItem(i);
            if (!item->isSelected())
                continue;
            // Every member row is a UserItem on the user row it shows.
            if (DBRow *user = static_cast<UserItem<VListViewItem> *>(item)->getRow()) {
                removeUserFromGroup(user);
                // The name has to be taken before removeItems(), while the item still leads to its
                // row.
                m_userNames.removeAll(user->text(QStringLiteral("Name")));
            }
            gone << item;
        }
        list->removeItems(gone);
        // Called directly so the Remove button matches the selection left after the removal.
        slotUserSelectionChanged();
    }

    void slotUserSelectionChanged() override
    {
        this->m_btnRemoveUsers->setEnabled(!this->m_lvUsers->selectedItems().isEmpty());
    }

    void slotCommand(int id) override
    {
        if (id == VListView::PopupAdd)
            slotAddUser();
        else if (id == VListView::PopupRemove)
            slotRemoveUsers();
    }

    // ---- Addresses ----
    void slotAddAddress() override
    {
        // Only the list widget changes here and in the two methods below; the row waits for
        // fromDialog().
        MailAddressDlg dlg(this, QString(), this->m_domain);
        dlg.initDialog(true);
        if (dlg.exec() == QDialog::Accepted)
            this->m_lstAddress->addItem(dlg.fullAddress());
    }

    void slotEditAddress() override
    {
        // Null when nothing is selected, for instance on a double click beside the entries.
        QListWidgetItem *item = selectedAddress();
        if (!item)
            return;
        MailAddressDlg dlg(this, 0, item->text(), QString());
        dlg.initDialog(true);
        if (dlg.exec() == QDialog::Accepted)
            item->setText(dlg.fullAddress());
    }

    // Deleting a QListWidgetItem also takes it off its list, and deleting null does nothing, so no
    // selection needs no check. One call removes one address.
    void slotRemoveAddresses() override { delete selectedAddress(); }

    void slotAddressSelectionChanged() override
    {
        const bool on = selectedAddress() != nullptr;
        this->m_btnRemoveAddresses->setEnabled(on);
        this->m_btnEditAddress->setEnabled(on);
    }

protected:
    bool toDialog() override
    {
        // Without a row the fields stay as built and the dialog still opens.
        DBRow *row = this->row();
        if (!row)
            return true;
        this->m_edName->setText(row->text(QStringLiteral("Name")));
        this->m_edDescription->setText(row->text(QStringLiteral("Description")));
        this->toMailAddresses();
        toUsers();
        this->toRights();
        this->m_chkOwnDomainOnly->setChecked(this->authorization(row, Group::nameAuthorizationOwnDomainOnly));
        this->m_chkFax->setChecked(this->authorization(row, Group::nameAuthorizationFaxSend));
        // Run once by hand: filling the lists need not emit a selection change, and the buttons
        // must start in the right state.
        slotUserSelectionChanged();
        slotAddressSelectionChanged();
        return true;
    }

    void fromDialog() override
    {
        DBRow *row = this->row();
        if (!row)
            return;
        // Where the name edit is disabled, as in GroupDlg, this puts back the name toDialog()
        // loaded.
        row->set(QStringLiteral("Name"), this->m_edName->text());
        row->set(QStringLiteral("Description"), this->m_edDescription->text());
        this->fromMailAddresses(false);
        // Unlike the other steps, this one changes rows of the user table, not the group's row.
        fromUsers();
        this->fromRights();
        this->setAuthorization(row, Group::nameAuthorizationFaxSend, this->m_chkFax->isChecked());
        this->setAuthorization(row, Group::nameAuthorizationOwnDomainOnly, this->m_chkOwnDomainOnly->isChecked());
    }

    QString primaryKeyErrorText() const override
    {
        return QCoreApplication::translate("GroupDlgTemp<T>", "This group already exists.");
    }

    // Users added (and not removed again) since the dialog opened, in the
    // order they were added.
    const std::vector<DBRow *> &addedUsers() const { return m_added; }
    DBTable *users() const { return m_tabUsers; }

    VCols m_cols;
    DBTable *m_tabUsers = nullptr;
    // Pending Groups text by user row. The key is the row's address, so an entry is meaningless
    // once the table has replaced that row.
    std::map<DBRow *, QString> m_tempUserGroups;
    QStringList m_userNames;

private:
    void addMemberItem(DBRow *user)
    {
        // The item is created into the list widget, which keeps it; nothing here deletes it
        // directly.
        auto *item = new UserItem<VListViewItem>(this->m_lvUsers, user, &m_cols, nullptr, nullptr);
        item->show();
    }

    // The first selected address or null; the address methods all act on this single one.
    QListWidgetItem *selectedAddress() const
    {
        const QList<QListWidgetItem *> selected = this->m_lstAddress->selectedItems();
        return selected.isEmpty() ? nullptr : selected.front();
    }

    std::vector<DBRow *> m_added;
    // Set by the first fill; from then on the map, not the rows, says who is a member, and
    // fromUsers() may write.
    bool m_usersListed = false;
};
