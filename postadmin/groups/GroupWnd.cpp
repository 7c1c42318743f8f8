/*
 * Shows the groups of the domain picked in the combo and carries edits to groups and to the
 * memberships kept in user rows. loadDataDomain() makes a domain's two tables once, keeps them in
 * m_domains and registers them with m_trans, the set that diffing, saving and resetting run on;
 * m_transLoad merely selects a single domain's tables. showEditDlg() hands both tables to the
 * dialog or the wizard, and a group the wizard marks for publishing waits in m_toPublish until
 * applyChanges() has saved. That queue holds bare row pointers, so removing a row or resetting
 * must also take it out there.
 */
#include "GroupWnd.h"

#include "AddressBookList.h"
#include "DBRow.h"
#include "DBTable.h"
#include "DBTransTab.h"
#include "DBUtil.h"
#include "GroupDlg.h"
#include "GroupItem.h"
#include "GroupMembership.h"
#include "GroupWiz.h"
#include "UserExportDlg.h"
#include "UtDialogs.h"
#include "VListViewItem.h"
#include "VpbRegCols.h"
#include "VpbUtMessage.h"
#include "tinydb_defs.h"

#include <QStringList>

namespace {

const DBCOL groupsLdapCols[] = {{TinyDBString, "Domain", 1}, {TinyDBString, "ServerName", 1}, {0, nullptr, 0}};

using GroupRow = GroupItem<VListViewItem>;

// One domain's rows: the name as one quoted literal.
QByteArray groupsDomainCondition(const QString &domain)
{
    // The name is escaped before it goes between the quotes; a domain "north" gives Domain =
    // 'north'.
    return (QStringLiteral("Domain = '") + dbEscape(domain) + u'\'').toUtf8();
}

} // namespace

const DBCOL GroupWnd::groupColumns[] = {{TinyDBString, "Name", 1},         {TinyDBString, "Domain", 1},
                                        {TinyDBString, "Description", 0},  {TinyDBInt, "Rights", 0},
                                        {TinyDBIdList, "MailAddress", 0},  {TinyDBIdList, "Authorization", 0},
                                        {TinyDBString, "$RowName", 0},     {TinyDBInt, "$RowSource", 0},
                                        {TinyDBInt, "$RowActive", 0},      {0, nullptr, 0}};
const DBCOL GroupWnd::userColumns[] = {{TinyDBString, "Name", 1},     {TinyDBString, "Domain", 1},
                                       {TinyDBInt, "Account_enabled", 0}, {TinyDBIdList, "Groups", 0},
                                       {TinyDBString, "Fullname", 0}, {TinyDBString, "Description", 0},
                                       {TinyDBInt, "$RowSource", 0},  {0, nullptr, 0}};

GroupWnd::GroupWnd(QWidget *parent)
    : DomainFormList<TGroupWnd>(parent)
{
    setObjectName(QStringLiteral("GroupWnd"));
    m_tabLdap = new DBTable(db(), QStringLiteral("Ldap"), groupsLdapCols, false, true, nullptr, nullptr, false, false);
    m_trans = new DBTransTab(db(), this);
    m_trans->setOwnsTables(true);
    m_trans->addTable(m_tabLdap, true);
    m_transLoad = new DBTransTab(db(), this);
    m_searchColumns << QStringLiteral("Name");
    setFlag(FlagGroups, true);
}

GroupWnd::~GroupWnd()
{
    // A fill in slices may still point at rows; the tables go with the set.
    m_list->stopFill();
}

// ---- Loading ----

void GroupWnd::loadDataDomain(const QString &domain, bool dropQueued)
{
    auto it = m_domains.find(domain);
    if (it == m_domains.end()) {
        const QByteArray where = groupsDomainCondition(domain);
        UGTables rec;
        rec.groups = new DBTable(db(), QStringLiteral("Group"), groupColumns, true, true, where.constData(), nullptr,
                                 true, false);
        rec.users = new DBTable(db(), QStringLiteral("User"), userColumns, true, true, where.constData(), nullptr,
                                true, false);
        it = m_domains.insert(domain, rec);
        m_trans->addTable(rec.groups);
        m_trans->addTable(rec.users);
    }
    // With the Ldap table loaded, a visit selects just this domain's two tables, and clear() first
    // drops those of the domain visited before. Until then the whole of m_trans is selected,
    // because the Ldap table is registered there and toForm() takes the LDAP flag from it.
    if (m_tabLdap->isLoaded()) {
        m_transLoad->clear();
        m_transLoad->addTable(it->groups, true, true);
        m_transLoad->addTable(it->users, true, true);
        asynSelect(m_transLoad, dropQueued);
    } else {
        asynSelect(m_trans, dropQueued);
    }
}

bool GroupWnd::domainLoaded(const QString &domain)
{
    // Both tables must be in: the group list alone would leave the membership edits without user
    // rows.
    const auto it = m_domains.constFind(domain);
    return it != m_domains.constEnd() && it->groups->isLoaded() && it->users->isLoaded();
}

QString GroupWnd::domainColumn()
{
    return QStringLiteral("Domain");
}

// The key is matched exactly, letter case included. The result points into m_domains and is null
// until loadDataDomain() has made the record.
const GroupWnd::UGTables *GroupWnd::record(const QString &domain) const
{
    const auto it = m_domains.constFind(domain);
    return it == m_domains.constEnd() ? nullptr : &*it;
}

DBTable *GroupWnd::table() const
{
    const UGTables *rec = record(m_cboDomain->currentText());
    return rec ? rec->groups : nullptr;
}

// ---- The list ----

void GroupWnd::setCols(bool *sorting)
{
    *sorting = true;
    m_cols.set(VpbRegCols::Groups.key, VpbRegCols::Groups.version);
    m_cols.add(tr("Name"), QStringLiteral("Name"), VCol::AlwaysShown);
    m_cols.add(tr("Description"), QStringLiteral("Description"), VCol::Shown);
    m_cols.add(tr("Rights"), QStringLiteral("Rights"), VCol::HiddenShowable);
    m_cols.add(tr("Data Source"), QStringLiteral("$RowSource"), VCol::HiddenShowable);
}

VBaseListItem *GroupWnd::createItem(DBRow *row)
{
    return new GroupRow(m_list, row, &m_cols);
}

bool GroupWnd::toForm()
{
    setLdapFlag(m_tabLdap);
    return DomainFormList<TGroupWnd>::toForm();
}

void GroupWnd::setControlsEnabled(bool on)
{
    m_btnExport->setEnabled(on);
    DomainFormList<TGroupWnd>::setControlsEnabled(on);
}

void GroupWnd::selectionChanged()
{
    m_btnExport->setEnabled(m_list->isEnabled() && !m_list->selectedItems().isEmpty());
    DomainFormList<TGroupWnd>::selectionChanged();
}

// ---- Adding, editing, removing ----

bool GroupWnd::preAdd(DBRow *row)
{
    if (!DomainFormList<TGroupWnd>::preAdd(row))
        return false;
    row->set(QStringLiteral("Domain"), currentDomain());
    return true;
}

bool GroupWnd::showEditDlg(DBRow *row, bool isNew)
{
    const UGTables *rec = record(currentDomain());
    if (!rec)
        return false;
    // Existing groups open in the dialog. A new row goes to LDAP activation when FlagActivate is
    // set, otherwise to the wizard.
    if (!isNew) {
        GroupDlg dlg(this, row, rec->groups, rec->users);
        dlg.initDialog(true);
        return dlg.exec() == QDialog::Accepted;
    }
    if (flags() & FlagActivate)
        return activateLdap(row);
    GroupWiz wiz(this, row, rec->groups, rec->users);
    wiz.initDialog(true);
    if (wiz.exec() != QDialog::Accepted)
        return false;
    // The row is only queued here, since the group is not saved yet; publishQueued() exports it
    // after a successful apply.
    if (wiz.exported())
        m_toPublish.append(row);
    return true;
}

bool GroupWnd::preRemoveItem(VBaseListItem *item)
{
    DBRow *row = item->getRow();
    if (!row)
        return true;
    // User rows are touched only for a group whose row source is 0; groups from another source
    // leave the Groups texts as they are.
    if (row->text(QStringLiteral("$RowSource")).toInt() == 0)
        removeGroupFromUsers(row->text(QStringLiteral("Name")), row->text(QStringLiteral("Domain")));
    // Without this, the next apply would try to publish a group that has been removed.
    m_toPublish.removeAll(row);
    return true;
}

void GroupWnd::removeGroupFromUsers(const QString &group, const QString &domain)
{
    const UGTables *rec = record(domain);
    if (!rec) {
        // The row's domain as stored may differ in letter case from the combo's.
        for (auto it = m_domains.cbegin(); it != m_domains.cend() && !rec; ++it)
            if (it.key().compare(domain, Qt::CaseInsensitive) == 0)
                rec = &*it;
    }
    if (!rec)
        return;
    // The letter case of the domain is ignored here as in the key search above. contains() is
    // asked first because removed() also drops empty entries: a user with "A,,B" who is not in the
    // group would otherwise be rewritten to "A,B" and count as changed.
    for (const auto &user : rec->users->rows()) {
        if (user->text(QStringLiteral("Domain")).compare(domain, Qt::CaseInsensitive) != 0)
            continue;
        const QString groups = user->text(QStringLiteral("Groups"));
        if (GroupMembership::contains(groups, group))
            user->set(QStringLiteral("Groups"), GroupMembership::removed(groups, group));
    }
}

// ---- Changes ----

void GroupWnd::setChanges()
{
    if (!m_trans->diff(0))
        changeRefused();
}

bool GroupWnd::applyChanges()
{
    // Publishing waits for a successful save; after a failed one the queue stays filled for the
    // next try. The buttons are brought in line with the selection either way.
    const bool ok = synApply(m_trans, true);
    if (ok)
        publishQueued();
    selectionChanged();
    return ok;
}

void GroupWnd::acceptSettledChanges()
{
    acceptSettled(m_trans);
}

void GroupWnd::publishQueued()
{
    // The queue is emptied before the first export, so a group that fails is reported once and not
    // tried again by the next apply.
    const QList<DBRow *> rows = std::exchange(m_toPublish, {});
    QStringList failed;
    for (DBRow *row : rows) {
        bool noAddress = false;
        QString error;
        if (UserExportDlg::exportGroup(row, AddressBookList::defaultAddressBook, &noAddress, &error))
            continue;
        // Name and error are escaped because the warning joins its lines with <br> and so is shown
        // as rich text.
        const QString name = UtDialogs::escape(row->text(QStringLiteral("Name")));
        if (noAddress)
            failed << tr("%1: the group has no mail address.").arg(name);
        else
            failed << tr("%1: %2").arg(name, UtDialogs::escape(error));
    }
    if (!failed.isEmpty())
        warningMessage(tr("These groups have not been published:") + QStringLiteral("<br>")
                       + failed.join(QStringLiteral("<br>")));
}

void GroupWnd::resetChanges()
{
    // Publishing requests lapse together with the changes they belonged to; kept, they could point
    // at rows the reset has discarded.
    synReset(m_trans);
    m_toPublish.clear();
}

// ---- Publishing ----

void GroupWnd::slotExport()
{
    // Unsaved changes are settled first, and a false answer ends the export before the dialog
    // opens.
    if (m_trans->isChanged() && !vpbUtSavePreviousChanges(this, QString()))
        return;
    QList<DBRow *> rows;
    // Walking the items from the top gives the rows in the order the list shows them, which
    // selectedItems() does not promise.
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *it = m_list->topLevelItem(i);
        if (!it->isSelected())
            continue;
        // Items of another type, or without a row, are passed over.
        if (auto *item = dynamic_cast<GroupRow *>(it); item && item->getRow())
            rows << item->getRow();
    }
    if (rows.isEmpty())
        return;
    UserExportDlg dlg(this, &rows, currentDomain(), true);
    dlg.initDialog(true);
    dlg.exec();
}
