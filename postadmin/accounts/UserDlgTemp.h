/*
 * Carries an account row's addresses, forwarding, groups, quota and restrictions into the form and
 * back. toDialog() fills the pages and then brings the dependent controls in line; fromDialog()
 * writes the pages into the row. The general page goes through pure virtual functions that a
 * derived layer supplies. The groups page keeps m_groupNames beside the list's items, and the two
 * must change together. An edited flag guards the storage quota, because the page shows it more
 * coarsely than the row stores it.
 */
#pragma once

#include "GroupItem.h"
#include "MailAddressDlg.h"
#include "SelectGroupDlg.h"
#include "UtKontainer.h"
#include "UtNumValidator.h"
#include "User.h"
#include "VCols.h"
#include "VComboBox.h"
#include "VComboHelpers.h"
#include "VListView.h"
#include "VListViewItem.h"
#include "VpbMaxSizeImpl.h"
#include "VpbRegCols.h"
#include "VpbUserValue.h"
#include "VpbUtFormat.h"
#include "VpbUtUnits.h"
#include "UGDlgTemp.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

#include <algorithm>
#include <vector>

// The layer of the dialogs that edit a user account or a user template
// (user dialog, user wizard, template dialog): the address, forwarding,
// groups, quota and restriction pages, over the maximum-size part and the
// rights part. The general page is left to toGeneral() and fromGeneral().
//
// T has, besides what UGDlgTemp and VpbMaxSizeImpl use: m_btnAddAddress,
// m_btnEditAddress, m_btnRemoveAddress; m_rbNoForward and m_rbForward (one
// group), m_lstForward, m_btnAddForward, m_btnEditForward,
// m_btnRemoveForward, m_chkDeliverToBoth; m_lvGroups (VListView),
// m_btnAddGroup, m_btnRemoveGroup; m_edQuotaStorage, m_cboStorage,
// m_edQuotaMessage; m_chkOwnDomainOnly, m_bgFax (a QGroupBox), m_chkFax;
// m_cboAuth (VComboBox), m_chkSHA, m_lblShaInfo, m_lblPxShaInfo; and the
// slots these pages connect to.
//
// A shown value is written back only when it was edited, unless the row's
// column holds no value yet (a row just appended): Qstorage (shown in whole
// kB, MB or GB) stays as stored until the number or its unit is edited.
template<class T>
class UserDlgTemp : public VpbMaxSizeImpl<UGDlgTemp<T>, 1>
{
    using Base = VpbMaxSizeImpl<UGDlgTemp<T>, 1>;

public:
    // `users`: the row's table, for the key check (may be null).
    UserDlgTemp(QWidget *parent, DBRow *row, DBTable *groups, DBTable *authTypes, qint64 smtpLimit,
                qint64 domainLimit, DBTable *users = nullptr)
        : Base(parent, row, users)
    {
        init(groups, authTypes, smtpLimit, domainLimit);
    }
    UserDlgTemp(QWidget *parent, const std::vector<DBRow *> &rows, DBTable *groups,
                DBTable *authTypes, qint64 smtpLimit, qint64 domainLimit)
        : Base(parent, rows)
    {
        init(groups, authTypes, smtpLimit, domainLimit);
    }
    ~UserDlgTemp() override = default;

    QString maxMessageSizeColumn() const override
    {
        return QStringLiteral("MaxOutgoingMessageSize");
    }

    static bool itemExists(QListWidget *box, const QString &text)
    {
        for (int i = 0; i < box->count(); ++i)
            if (box->item(i)->text().compare(text, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }

    // The first address is the account's own one (its local part is the
    // name, letter case ignored).
    bool hasDefaultAddress() const
    {
        QListWidget *box = this->m_lstAddress;
        if (box->count() == 0)
            return false;
        const QString text = box->item(0)->text();
        const qsizetype at = text.indexOf(u'@');
        return (at < 0 ? text : text.left(at)).compare(this->m_edName->text(), Qt::CaseInsensitive) == 0;
    }

    // The group of this name, domain and row source.
    DBRow *findGroup(const QString &name) const
    {
        // Null, here or after the search, means no match; slotUpdateList() then shows the bare
        // name. A row that is returned still belongs to the table.
        if (!m_groupTable)
            return nullptr;
        // The name must match exactly, letter case included. The group's domain is lowered first
        // because m_domain was lowered when the dialog was built.
        for (const auto &g : m_groupTable->rows()) {
            if (User::getRowSource(int(AccountRowTexts::number(g.get(), QStringLiteral("$RowSource"))))
                    == m_rowSource
                && g->text(QStringLiteral("Name")) == name
                && g->text(QStringLiteral("Domain")).toLower() == this->m_domain)
                return g.get();
        }
        return nullptr;
    }

    // The checks in UserDlgTempEx::preAccept() call this with 0 before they set the focus, so 0
    // must be the page that holds the password and PIN edits.
    virtual void setCurrentPage(int page) = 0;
    // Runs first in toDialog() and has to fill m_edName and m_cboAuth: refreshControlStates()
    // reads both at the end.
    virtual void toGeneral() = 0;
    virtual void fromGeneral() = 0;

    virtual void fromGroups()
    {
        DBRow *row = this->row();
        if (!row)
            return;
        // Takes the names from the items in the list, so the column gets them in the order shown.
        // An empty list writes an empty string.
        QStringList names;
        VListView *list = this->m_lvGroups;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (auto *item = dynamic_cast<GroupItem<VListViewItem> *>(list->topLevelItem(i)))
                names << item->name();
        row->set(QStringLiteral("Groups"), names.join(u','));
    }

    // ---- Forwarding ----
    void toForward()
    {
        DBRow *row = this->row();
        if (!row)
            return;
        this->initListBox(this->m_lstForward, row->text(QStringLiteral("ForwardAddress")), false);
        // ForwardMode is 0 for no forwarding, 1 for forwarding only and 2 for forwarding with
        // delivery to both. A stored 2 checks m_rbForward and the box, and fromForward() turns
        // that pair into 2 again.
        const qint64 mode = AccountRowTexts::number(row, QStringLiteral("ForwardMode"));
        if (mode == 0)
            this->m_rbNoForward->setChecked(true);
        else
            this->m_rbForward->setChecked(true);
        this->m_chkDeliverToBoth->setChecked(mode == 2);
    }

    void fromForward()
    {
        DBRow *row = this->row();
        if (!row)
            return;
        // The addresses are written even when forwarding is off, so they are there again when it
        // is switched back on later.
        QStringList addresses;
        for (int i = 0; i < this->m_lstForward->count(); ++i)
            addresses << this->m_lstForward->item(i)->text();
        row->set(QStringLiteral("ForwardAddress"), addresses.join(u','));
        qint64 mode = 0;
        if (this->m_rbForward->isChecked())
            mode = this->m_chkDeliverToBoth->checkState() == Qt::Unchecked ? 1 : 2;
        row->set("ForwardMode", mode);
    }

    void slotForwardEnableChanged() override
    {
        const bool on = this->m_rbForward->isChecked();
        for (QWidget *w : {static_cast<QWidget *>(this->m_lstForward),
                           static_cast<QWidget *>(this->m_btnAddForward),
                           static_cast<QWidget *>(this->m_btnEditForward),
                           static_cast<QWidget *>(this->m_btnRemoveForward),
                           static_cast<QWidget *>(this->m_chkDeliverToBoth)})
            w->setEnabled(on);
        // Edit and Remove also depend on a selected entry: with forwarding on and nothing
        // selected, this disables them again after the loop has enabled them.
        slotForwardSelectionChanged();
    }

    void slotForwardSelectionChanged() override
    {
        const bool selected = selectedItem(this->m_lstForward) != nullptr;
        this->m_btnRemoveForward->setEnabled(selected);
        this->m_btnEditForward->setEnabled(selected);
    }

    void slotAddForward() override
    {
        MailAddressDlg dlg(this, MailAddressDlg::FullAddress, QString(), QString());
        dlg.initDialog(true);
        if (dlg.exec() != QDialog::Accepted)
            return;
        // An address that is already listed is dropped without a message.
        if (!itemExists(this->m_lstForward, dlg.fullAddress()))
            this->m_lstForward->addItem(dlg.fullAddress());
    }

    void slotEditForward() override
    {
        QListWidgetItem *item = selectedItem(this->m_lstForward);
        if (!item)
            return;
        MailAddressDlg dlg(this, MailAddressDlg::FullAddress, item->text(), QString());
        dlg.initDialog(true);
        if (dlg.exec() != QDialog::Accepted)
            return;
        // The edited item is itself part of the list searched, so confirming an unchanged address
        // does nothing.
        if (!itemExists(this->m_lstForward, dlg.fullAddress()))
            item->setText(dlg.fullAddress());
    }

    // Deleting a QListWidgetItem also takes it out of its list, and deleting null does nothing, so
    // no check for a selection is needed.
    void slotRemoveForward() override { delete selectedItem(this->m_lstForward); }

    // ---- Addresses ----
    void slotAddAddress() override
    {
        MailAddressDlg dlg(this, QString(), this->m_domain);
        dlg.initDialog(true);
        if (dlg.exec() != QDialog::Accepted)
            return;
        if (!itemExists(this->m_lstAddress, dlg.fullAddress()))
            this->m_lstAddress->addItem(dlg.fullAddress());
    }

    void slotEditAddress() override
    {
        QListWidgetItem *item = editableAddress();
        if (!item)
            return;
        MailAddressDlg dlg(this, 0, item->text(), QString());
        dlg.initDialog(true);
        if (dlg.exec() != QDialog::Accepted)
            return;
        if (!itemExists(this->m_lstAddress, dlg.fullAddress()))
            item->setText(dlg.fullAddress());
    }

    // For the account's own first address editableAddress() gives null, and nothing is removed.
    void slotRemoveAddress() override { delete editableAddress(); }

    void slotAddressSelectionChanged() override
    {
        const bool on = editableAddress() != nullptr;
        this->m_btnRemoveAddress->setEnabled(on);
        this->m_btnEditAddress->setEnabled(on);
    }

    // ---- Groups ----
    void toGroups() { slotUpdateList(); }
    // Lists the row's groups again in place of those shown (the row's
    // Groups were replaced, as by a user template).
    void toGroupsFromRow()
    {
        // With the flag down slotUpdateList() reads the Groups column again; left up, it would
        // list the old m_groupNames and ignore the replaced value.
        m_groupsListed = false;
        this->m_lvGroups->clear();
        slotUpdateList();
    }

    // The first fill lists the row's groups; a later one (the columns
    // changed) lists the groups the dialog holds now.
    void slotUpdateList() override
    {
        DBRow *row = this->row();
        if (!row)
            return;
        // A copy, because m_groupNames is cleared below and rebuilt from these names in the loop.
        const QStringList names = m_groupsListed
            ? m_groupNames
            : AccountRowTexts::sections(row->text(QStringLiteral("Groups")));
        m_groupsListed = true;
        m_groupNames.clear();
        VListView *list = this->m_lvGroups;
        VListView::Updater update(list);
        for (const QString &name : names) {
            GroupItem<VListViewItem> *item = nullptr;
            // A name without a matching group still gets an item, in dark red, and stays in
            // m_groupNames, so a group that cannot be found does not silently vanish from the
            // account.
            if (DBRow *group = findGroup(name))
                item = new GroupItem<VListViewItem>(list, group, &m_groupCols);
            else
                item = new GroupItem<VListViewItem>(list, name, &m_groupCols, m_rowSource == 1,
                                                    QColor(Qt::darkRed));
            m_groupNames << name;
            item->show();
        }
        update.finish();
    }

    void slotAddGroup() override
    {
        SelectGroupDlg dlg(this, m_groupTable, this->m_domain, m_groupNames, true, m_rowSource);
        dlg.initDialog(true);
        if (dlg.exec() != QDialog::Accepted)
            return;
        for (DBRow *group : dlg.selectedRows()) {
            auto *item = new GroupItem<VListViewItem>(this->m_lvGroups, group, &m_groupCols);
            item->show();
            // Without this entry the next slotUpdateList(), as after a change of columns, would
            // list the groups without the new one.
            m_groupNames << group->text(QStringLiteral("Name"));
        }
    }

    void slotRemoveGroup() override
    {
        // selectedItems() returns its own list of pointers, so the loop can delete items while it
        // walks over them.
        const QList<QTreeWidgetItem *> selected = this->m_lvGroups->selectedItems();
        for (QTreeWidgetItem *i : selected) {
            // The name has to be read before the item is deleted. It leaves m_groupNames too, or
            // the next slotUpdateList() would bring the group back.
            if (auto *item = dynamic_cast<GroupItem<VListViewItem> *>(i))
                m_groupNames.removeAll(item->name());
            delete i;
        }
        // Deleting can make another item current, so the Remove button is set anew.
        slotGroupSelectionChanged();
    }

    void slotGroupSelectionChanged() override
    {
        QTreeWidgetItem *current = this->m_lvGroups->currentItem();
        // An item can be current without being selected, while slotRemoveGroup() works on selected
        // items; hence both conditions.
        this->m_btnRemoveGroup->setEnabled(current && current->isSelected());
    }

    void slotCommand(int id) override
    {
        if (id == VListView::PopupAdd)
            slotAddGroup();
        else if (id == VListView::PopupRemove)
            slotRemoveGroup();
    }

    // ---- Quota ----
    void toQuota()
    {
        DBRow *row = this->row();
        if (!row)
            return;
        toQuotaStorage(row->text(QStringLiteral("Qstorage")));
        this->m_edQuotaMessage->setText(row->text(QStringLiteral("Qmessage")));
    }

    // Shows a byte count as a number with a unit and marks it as not edited. A caller that passes
    // a value from elsewhere than the row must know that fromQuota() writes it only after an edit,
    // or when the row's Qstorage is still null.
    void toQuotaStorage(const QString &bytes)
    {
        int unit = 0;
        this->m_edQuotaStorage->setText(vpbUtQuotaStorage(bytes, false, &unit));
        // The unit is used directly as the combo's index, which relies on init() adding kB, MB and
        // GB as 0, 1 and 2.
        this->m_cboStorage->setCurrentIndex(unit);
        m_storageUnitShown = unit;
        m_quotaStorageEdited = false;
    }

    void fromQuota()
    {
        DBRow *row = this->row();
        if (!row)
            return;
        // A stored 1048577 bytes cannot be shown exactly in whole units. Left unedited it stays
        // 1048577; writing back what is shown would change it.
        if (m_quotaStorageEdited || AccountRowTexts::isNull(row, QStringLiteral("Qstorage")))
            row->set("Qstorage", qint64(vpbUtGetBytes64(this->m_cboStorage, this->m_edQuotaStorage)));
        const QString count = this->m_edQuotaMessage->text().trimmed();
        // An edit that is empty or holds only blanks is stored as "0", so the column does not
        // receive an empty string.
        row->set(QStringLiteral("Qmessage"), count.isEmpty() ? QStringLiteral("0") : count);
    }

    // ---- Restrictions ----
    void toRestrictions()
    {
        DBRow *row = this->row();
        if (!row)
            return;
        this->m_chkOwnDomainOnly->setChecked(
            this->authorization(row, Group::nameAuthorizationOwnDomainOnly));
        this->toMaxSize(-1);
        this->m_chkFax->setChecked(this->authorization(row, Group::nameAuthorizationFaxSend));
    }

    // Into `row`, else the edited row; a box in its no-change state leaves
    // its right as it is.
    void fromRestrictions(DBRow *row = nullptr)
    {
        if (!row)
            row = this->row();
        // A dialog for several rows has no edited row, so it has to pass in each row it wants
        // written.
        if (!row)
            return;
        const Qt::CheckState own = this->m_chkOwnDomainOnly->checkState();
        if (own != Qt::PartiallyChecked)
            this->setAuthorization(row, Group::nameAuthorizationOwnDomainOnly, own == Qt::Checked);
        this->fromMaxSize(row);
        const Qt::CheckState fax = this->m_chkFax->checkState();
        if (fax != Qt::PartiallyChecked)
            this->setAuthorization(row, Group::nameAuthorizationFaxSend, fax == Qt::Checked);
    }

    // ---- Password storage ----
    // The id of the chosen authentication method; -1 without one.
    // The value the several-rows no-change entry of the authentication
    // combo carries.
    static constexpr int authNoChangeId = 100;

    int currentAuthId() const
    {
        // A dynamic_cast of null gives null, so a combo without a current value ends at -1, as
        // does a value of another type.
        const auto *value = dynamic_cast<const VpbUserValue<int> *>(this->m_cboAuth->currentValue());
        return value ? value->m_value : -1;
    }
    // Internal database (0) or the several-rows no-change entry, and an
    // account of the internal database.
    bool canChooseSha() const
    {
        const int id = currentAuthId();
        // With row source 0, the ids 0 and 100 give true, while -1 and other methods give false.
        // With row source 1 the result is false whatever the id.
        return (id == 0 || id == authNoChangeId) && m_rowSource == 0;
    }

    void slotAuthenticationChanged() override
    {
        const bool can = canChooseSha();
        this->m_chkSHA->setEnabled(can);
        // The labels need the box to be usable as well as checked; a checked but disabled box
        // shows no information.
        const bool info = can && this->m_chkSHA->isChecked();
        this->m_lblShaInfo->setVisible(info);
        this->m_lblPxShaInfo->setVisible(info);
    }

    int rowSource() const { return m_rowSource; }
    const QStringList &groupNames() const { return m_groupNames; }
    VCols &groupCols() { return m_groupCols; }
    bool quotaStorageEdited() const { return m_quotaStorageEdited; }

protected:
    bool toDialog() override
    {
        // A dialog for several rows ends here, so its pages are not filled by this function.
        if (!this->row())
            return false;
        toGeneral();
        this->toMailAddresses();
        toForward();
        toGroups();
        this->toRights();
        toQuota();
        toRestrictions();
        // Has to come last, because the slots read what the steps above have put in. The address
        // buttons, for example, depend on comparing the first address with m_edName.
        refreshControlStates();
        return true;
    }

    // The controls that follow others (password storage, forwarding, the
    // lists' buttons) brought in line with what the pages show.
    void refreshControlStates()
    {
        // A virtual call, so a derived dialog that overrides the slot updates its own password
        // controls here too.
        slotAuthenticationChanged();
        slotForwardEnableChanged();
        slotGroupSelectionChanged();
        slotAddressSelectionChanged();
        slotForwardSelectionChanged();
    }

    void fromDialog() override
    {
        DBRow *row = this->row();
        if (!row)
            return;
        fromGeneral();
        // The account's own address is left out: with the name "info", a list of info@ and sales@
        // addresses is stored as "sales".
        this->fromMailAddresses(true);
        fromForward();
        fromGroups();
        this->fromRights(row);
        fromQuota();
        fromRestrictions(row);
    }

    QString primaryKeyErrorText() const override
    {
        // The context is given by name, so that the same translation is found whatever form T is.
        return QCoreApplication::translate("UserDlgTemp", "This user already exists.");
    }

    // A list can have a current item that is not selected; the buttons and slots treat that as no
    // choice.
    static QListWidgetItem *selectedItem(QListWidget *box)
    {
        QListWidgetItem *item = box->currentItem();
        return item && item->isSelected() ? item : nullptr;
    }

    // The selected address unless it is the account's own first one.
    QListWidgetItem *editableAddress() const
    {
        QListWidget *box = this->m_lstAddress;
        QListWidgetItem *item = selectedItem(box);
        // Only the entry at index 0 is protected, and only while its local part equals the name
        // edit. Once the administrator types another name, that address can be edited and removed.
        if (!item || (box->row(item) == 0 && hasDefaultAddress()))
            return nullptr;
        return item;
    }

    // Borrowed from the caller and not deleted here. Null is allowed: findGroup() then finds
    // nothing.
    DBTable *m_groupTable = nullptr;
    DBTable *m_authTypes = nullptr;
    VCols m_groupCols;
    // The names of the groups listed, kept so that the list can be rebuilt. Every slot that adds
    // or removes an item has to update it.
    QStringList m_groupNames;
    // 0 for an account of the internal database. It restricts findGroup() to groups of the same
    // source and decides in canChooseSha() whether a password form can be chosen.
    int m_rowSource = 0;

private:
    void init(DBTable *groups, DBTable *authTypes, qint64 smtpLimit, qint64 domainLimit)
    {
        // Both validators get the dialog as parent, and Qt deletes them with it.
        this->m_edQuotaMessage->setValidator(new UtNumValidator<unsigned int>(0, 999999999, this));
        this->m_edQuotaStorage->setValidator(new UtNumValidator<unsigned int>(0, 999999999, this));
        VListView *list = this->m_lvGroups;
        // slotCommand() handles only Add and Remove, so the popup menu loses its Edit entry.
        delete list->popupAction(VListView::PopupEdit);
        // Hiding the box does not take its right out of play: toRestrictions() still sets m_chkFax
        // and fromRestrictions() still reads it, so a stored fax right survives an edit.
        if (!kont()->loadBool(QStringLiteral("faxplugininstalled")))
            this->m_bgFax->hide();
        m_groupCols.set(VpbRegCols::UsersGroup.key, VpbRegCols::UsersGroup.version);
        m_groupCols.add(QCoreApplication::translate("UserDlgTemp", "Name"), QStringLiteral("Name"),
                        VCol::AlwaysShown);
        m_groupCols.add(QCoreApplication::translate("UserDlgTemp", "Description"),
                        QStringLiteral("Description"), VCol::Shown);
        list->setCols(&m_groupCols, true, false);
        QComboBox *unit = this->m_cboStorage;
        unit->clear();
        // The order is binding, because toQuotaStorage() selects the unit by its index.
        unit->addItems({QStringLiteral("kB"), QStringLiteral("MB"), QStringLiteral("GB")});
        // Measured after the entries are in; the form's own minimum width is kept when it is the
        // larger one.
        unit->setMinimumWidth(std::max(unit->minimumWidth(), gComboWidth(unit)));
        m_groupTable = groups;
        m_authTypes = authTypes;
        this->setSmtpMaxSize(smtpLimit);
        this->setDomainMaxSize(domainLimit);
        // A starting value. A derived constructor can set the real source afterwards, but has to
        // do so before toDialog() runs, since findGroup() compares with it.
        m_rowSource = 0;
        // textEdited comes from typing and not from setText(), so filling the page does not mark
        // the quota as edited.
        QObject::connect(this->m_edQuotaStorage, &QLineEdit::textEdited, &m_quotaWatcher,
                         [this] { m_quotaStorageEdited = true; });
        // activated also comes when the administrator picks the unit already shown, hence the
        // comparison. Switching from kB to MB and back leaves the flag set.
        QObject::connect(unit, &QComboBox::activated, &m_quotaWatcher, [this](int index) {
            if (index != m_storageUnitShown)
                m_quotaStorageEdited = true;
        });
    }

    // False until the first fill. It decides whether slotUpdateList() reads the row or
    // m_groupNames.
    bool m_groupsListed = false;
    bool m_quotaStorageEdited = false;
    // The unit toQuotaStorage() showed last, not the one the administrator has since chosen.
    int m_storageUnitShown = 0;
    // Context object of the two quota connections. Declared last, it is destroyed first, which
    // cuts the connections before the members they write to are gone.
    QObject m_quotaWatcher;
};
