/*
 * Keeps the mailing lists of a domain on screen and turns edits to them into statements for the
 * server. A load goes through m_trans; when the list table has arrived, dataLoaded builds
 * m_transDomain, and until that set exists adding and editing are refused. Editing hangs per-list
 * tables on the item, and setChanges then files the differences of all tables as numbered batches
 * with the connection's control. Those numbers are remembered, because after a failed Apply they
 * tell which table's statements went through, so they must be read before setChanges hands out new
 * ones.
 */
#include "MailingListWnd.h"

#include "DBConn.h"
#include "DBCtrl.h"
#include "DBRow.h"
#include "DBTable.h"
#include "DBTransTab.h"
#include "FolderGetAcl.h"
#include "MListList.h"
#include "MailingListDlg.h"
#include "MailingListItem.h"
#include "MailingListWiz.h"
#include "VListView.h"
#include "VpbFolderAclTable.h"
#include "VpbMListTable.h"
#include "VpbRegCols.h"
#include "tinydb_defs.h"

#include <algorithm>

namespace {

// These arrays are passed on without a length; the entry with the null name closes each of them.
const DBCOL mailingListLanguageCols[] = {{TinyDBString, "Language", 0}, {0, nullptr, 0}};
const DBCOL mailingListNntpCols[] = {{TinyDBInt, "AnonymousAccess", 0}, {0, nullptr, 0}};

} // namespace

// Name and Domain, the two columns marked 1, are also the pair under which m_memberTables and
// m_aclTables keep a list's own tables.
const DBCOL MailingListWnd::listColumns[] = {{TinyDBString, "Name", 1},
                                             {TinyDBString, "Domain", 1},
                                             {TinyDBString, "Description", 0},
                                             {TinyDBString, "Comment", 0},
                                             {TinyDBString, "Footer", 0},
                                             {TinyDBString, "SubjectPrefix", 0},
                                             {TinyDBInt, "IsPublic", 0},
                                             {TinyDBInt, "ModeLogin", 0},
                                             {TinyDBInt, "ModeMemberPost", 0},
                                             {TinyDBInt, "ModeNonmemPost", 0},
                                             {TinyDBInt, "ModeModeratorPost", 0},
                                             {TinyDBInt, "ModeratorPostRequestNotify", 0},
                                             {TinyDBInt, "ModeratorSubscribeRequestNotify", 0},
                                             {TinyDBInt, "SubscribeNotify", 0},
                                             {TinyDBInt, "SenderHide", 0},
                                             {TinyDBInt, "ErrorsToModerator", 0},
                                             {TinyDBInt, "ReplyToType", 0},
                                             {TinyDBString, "ReplyToEmail", 0},
                                             {TinyDBInt, "EmptySubject", 0},
                                             {TinyDBString, "Language", 0},
                                             {TinyDBInt, "Archive", 0},
                                             {0, nullptr, 0}};

// The three tables made here are loaded together through m_trans. m_transAcl starts empty and
// takes only access tables, so that setChanges can file their differences apart from the rest.
MailingListWnd::MailingListWnd(QWidget *parent)
    : DomainFormList<TMailingListWnd>(parent)
{
    setObjectName(QStringLiteral("MailingListWnd"));
    m_tabList = new DBTable(db(), QStringLiteral("MailingList"), listColumns, true, true, nullptr, nullptr, false,
                            false);
    m_tabLanguages = new DBTable(db(), QStringLiteral("GetReportLanguages()"), mailingListLanguageCols, false, true);
    m_tabNntp = new DBTable(db(), QStringLiteral("Nntp"), mailingListNntpCols, false, true);
    m_trans = new DBTransTab(db(), this);
    // Only this set is told to own its tables. Per-list tables also join m_transDomain, which is
    // deleted at each domain load while the maps go on using their pointers.
    m_trans->setOwnsTables(true);
    m_trans->addTable(m_tabList);
    m_trans->addTable(m_tabLanguages, true);
    m_trans->addTable(m_tabNntp, true);
    m_transAcl = new DBTransTab(db(), this);
}

MailingListWnd::~MailingListWnd()
{
    // The fill may still point at rows; the tables go with the table set.
    m_list->stopFill();
}

// ---- Loading ----

void MailingListWnd::loadDataDomain(const QString &domain, bool dropQueued)
{
    Q_UNUSED(domain);
    // Dropping the set before the load starts closes the gate: add and editItem return early until
    // dataLoaded has built a new one. The per-list tables stay in their maps with their edits.
    delete m_transDomain;
    m_transDomain = nullptr;
    asynSelect(m_trans, dropQueued);
}

bool MailingListWnd::domainLoaded(const QString &domain)
{
    Q_UNUSED(domain);
    // One load brings the lists of all domains, so the answer is the same whichever domain is
    // asked about.
    return m_tabList->isLoaded();
}

QString MailingListWnd::domainColumn()
{
    return QStringLiteral("Domain");
}

void MailingListWnd::dataLoaded()
{
    // A failed load leaves the set null, and with it the buttons off. The set is built before the
    // base class hears of the load, so whatever runs from there already finds tablesReady() true.
    if (m_tabList->isLoaded() && !m_transDomain) {
        m_transDomain = new DBTransTab(db(), this);
        // Tables made before this load join the new set here; those made later join it in
        // getMListTable and getFolderAclTable.
        for (const auto &[key, t] : m_memberTables)
            m_transDomain->addTable(t, true, true);
        for (const auto &[key, t] : m_aclTables)
            m_transDomain->addTable(t, true, true);
    }
    DomainFormList<TMailingListWnd>::dataLoaded();
}

DBTable *MailingListWnd::table() const
{
    return m_tabList;
}

// ---- Per-list tables ----

VpbMListTable *MailingListWnd::getMListTable(const QString &name, const QString &domain, const QString &kind,
                                             bool isNew)
{
    // A table found under the key is returned as it stands, unsent edits included. One list can
    // thus have a table for its members and another for its moderators.
    const MemberKey key{name, domain, kind};
    if (const auto it = m_memberTables.find(key); it != m_memberTables.end())
        return it->second;
    auto *t = new VpbMListTable(db(), name, domain, kind, isNew);
    if (m_transDomain)
        m_transDomain->addTable(t, true, true);
    // Membership in m_trans gives the table its owner and brings it under applyChanges and
    // resetChanges, which both work on that set.
    m_trans->addTable(t);
    m_memberTables.emplace(key, t);
    return t;
}

VpbFolderAclTable *MailingListWnd::getFolderAclTable(const QString &name, const QString &domain, bool isNew)
{
    const AclKey key{name, domain};
    if (const auto it = m_aclTables.find(key); it != m_aclTables.end()) {
        // preRemoveItem switches the access table of a removed list off. Asking for it again, as
        // when a list of the same name is added, puts it back in use.
        it->second->setEnabled(true);
        return it->second;
    }
    auto *t = new VpbFolderAclTable(db(), name, domain, isNew);
    if (m_transDomain)
        m_transDomain->addTable(t, true, true);
    m_trans->addTable(t);
    m_transAcl->addTable(t, false, true);
    m_aclTables.emplace(key, t);
    return t;
}

// The keys come from the row's Name and Domain, so both must be filled in before the call; add()
// therefore gets here only after the wizard was accepted.
void MailingListWnd::attachTables(MailingListItem *item, bool isNew)
{
    const DBRow *row = item->getRow();
    const QString name = row->text(QStringLiteral("Name"));
    const QString domain = row->text(QStringLiteral("Domain"));
    item->m_moderators = getMListTable(name, domain, MListList::m_txtModerators, isNew);
    item->m_members = getMListTable(name, domain, MListList::m_txtMembers, isNew);
    item->m_acl = getFolderAclTable(name, domain, isNew);
}

void MailingListWnd::appendFromStringList(VpbMListTable *table, const QStringList &cells)
{
    // The test on i + 1 keeps the second read in range: with five cells the pairs at 0 and 2 are
    // taken and the cell at 4 is dropped. Rows already in the table stay.
    for (qsizetype i = 0; i + 1 < cells.size(); i += 2) {
        DBRow *row = table->append();
        row->set(QStringLiteral("Email"), cells.at(i));
        row->set(QStringLiteral("FullName"), cells.at(i + 1));
    }
}

void MailingListWnd::appendFromStringList(VpbFolderAclTable *table, const QStringList &users)
{
    // An access table may be left over from an earlier list of the same name. Emptying it first
    // means that the given users replace its readers, where the member version above only adds.
    table->removeAllRows();
    for (const QString &user : users) {
        DBRow *row = table->append();
        row->set(QStringLiteral("User"), user);
        row->set(QStringLiteral("Acl"), FolderGetAcl::valAddRightsRead);
    }
}

void MailingListWnd::postAdd(MailingListItem *item, const QStringList &moderators, const QStringList &members,
                             const QStringList &readers)
{
    // The tables must be attached first, since the three fills below write through the item's
    // pointers.
    attachTables(item, true);
    appendFromStringList(item->m_moderators, moderators);
    appendFromStringList(item->m_members, members);
    appendFromStringList(item->m_acl, readers);
}

void MailingListWnd::clearRemove()
{
    for (const auto &[key, t] : m_memberTables)
        t->clearPendingRemovals();
}

// ---- The list ----

void MailingListWnd::setCols(bool *sorting)
{
    *sorting = true;
    m_cols.set(VpbRegCols::MailingLists.key, VpbRegCols::MailingLists.version);
    // The second text of each column is a field name from listColumns. Only Name and Description
    // are visible at first, and Name cannot be hidden.
    m_cols.add(tr("Name"), QStringLiteral("Name"), VCol::AlwaysShown | VCol::SortColumn);
    m_cols.add(tr("Description"), QStringLiteral("Description"), VCol::Shown);
    m_cols.add(tr("Subject Prefix"), QStringLiteral("SubjectPrefix"), VCol::HiddenShowable);
    m_cols.add(tr("Subscription"), QStringLiteral("ModeLogin"), VCol::HiddenShowable);
    m_cols.add(tr("Member Can Post"), QStringLiteral("ModeMemberPost"), VCol::HiddenShowable);
    m_cols.add(tr("Non-member Can Post"), QStringLiteral("ModeNonmemPost"), VCol::HiddenShowable);
    m_cols.add(tr("Moderator Can Post"), QStringLiteral("ModeModeratorPost"), VCol::HiddenShowable);
    m_cols.add(tr("Hide Sender"), QStringLiteral("SenderHide"), VCol::HiddenShowable);
    m_cols.add(tr("Errors to Moderator"), QStringLiteral("ErrorsToModerator"), VCol::HiddenShowable);
    m_cols.add(tr("Reply-To"), QStringLiteral("ReplyToType"), VCol::HiddenShowable);
    m_cols.add(tr("Permit Empty Subject"), QStringLiteral("EmptySubject"), VCol::HiddenShowable);
    m_cols.add(tr("Language"), QStringLiteral("Language"), VCol::HiddenShowable);
    m_cols.add(tr("Archive"), QStringLiteral("Archive"), VCol::HiddenShowable);
}

bool MailingListWnd::toForm()
{
    return DomainFormList<TMailingListWnd>::toForm();
}

VBaseListItem *MailingListWnd::createItem(DBRow *row)
{
    // Tables made so far are attached; the others are made on first use.
    const QString name = row->text(QStringLiteral("Name"));
    const QString domain = row->text(QStringLiteral("Domain"));
    // Uses find and not getMListTable, so that filling the view creates no tables; a missing one
    // reaches the item as null until attachTables sets it.
    const auto member = [&](const QString &kind) -> VpbMListTable * {
        const auto it = m_memberTables.find(MemberKey{name, domain, kind});
        return it == m_memberTables.end() ? nullptr : it->second;
    };
    const auto acl = m_aclTables.find(AclKey{name, domain});
    return new MailingListItem(m_list, row, &m_cols, member(MListList::m_txtModerators),
                               member(MListList::m_txtMembers), acl == m_aclTables.end() ? nullptr : acl->second);
}

void MailingListWnd::setControlsEnabled(bool on)
{
    setEnabled(on);
    // The buttons also depend on the selection and on the loaded tables, so their state is worked
    // out anew after the whole window was enabled.
    if (on)
        selectionChanged();
}

void MailingListWnd::selectionChanged()
{
    if (!m_transDomain) {
        m_btnEdit->setEnabled(false);
        m_btnAdd->setEnabled(false);
        m_btnRemove->setEnabled(false);
        return;
    }
    DomainFormList<TMailingListWnd>::selectionChanged();
    // Ready tables bring Add back, also after a load that failed first.
    m_btnAdd->setEnabled(true);
}

// Only the first row counts. Text that is not a number becomes 0 in toInt() and so means no
// access.
bool MailingListWnd::anonymousAccess() const
{
    // Without a row the news service admits nobody anonymously.
    return !m_tabNntp->rows().empty() && m_tabNntp->rows().front()->text(QStringLiteral("AnonymousAccess")).toInt() != 0;
}

// ---- Add, edit, remove ----

bool MailingListWnd::preAdd(DBRow *row)
{
    // The domain is fixed before the wizard opens, because createItem and attachTables later build
    // their keys from it. The other values are the settings a new list starts with.
    row->set(QStringLiteral("Domain"), currentDomain());
    row->set(QStringLiteral("ModeratorPostRequestNotify"), QStringLiteral("1"));
    row->set(QStringLiteral("ModeratorSubscribeRequestNotify"), QStringLiteral("1"));
    row->set(QStringLiteral("ReplyToType"), QStringLiteral("1"));
    row->set(QStringLiteral("ModeNonmemPost"), QStringLiteral("2"));
    return true;
}

void MailingListWnd::add()
{
    if (!m_btnAdd->isEnabled() || !m_transDomain)
        return;
    // A fill still under way may hold on to rows, so it is completed before the table gets another
    // one.
    m_list->finishFill();
    DBRow *row = m_tabList->append();
    preAdd(row);
    // The wizard edits the appended row in place, which is why a cancel has to remove it again.
    // The three table arguments are null because a list's tables are keyed by its name, which is
    // not chosen yet; those entries come back as string lists for postAdd.
    MailingListWiz wizard(this, row, m_tabLanguages, nullptr, nullptr, nullptr, anonymousAccess(), m_tabList);
    wizard.initDialog(true);
    if (wizard.exec() != QDialog::Accepted) {
        m_tabList->remove(row);
        return;
    }
    auto *item = static_cast<MailingListItem *>(createItem(row));
    postAdd(item, wizard.moderators(), wizard.members(), wizard.acl());
    item->show();
    selectItem(item);
    sortList();
    setChanges();
}

bool MailingListWnd::editItem(const std::vector<VBaseListItem *> &items)
{
    if (!m_transDomain || items.empty())
        return false;
    auto *item = dynamic_cast<MailingListItem *>(items.front());
    if (!item)
        return false;
    // The dialog takes the table pointers in its constructor, so they must be set by now. The
    // false matters only for tables made here: those of a list added earlier and not yet applied
    // are found in the maps and stay marked as new.
    attachTables(item, false);
    MailingListDlg dialog(this, item->getRow(), m_tabLanguages, item->m_moderators, item->m_members, item->m_acl,
                          anonymousAccess(), m_tabList);
    dialog.initDialog(true);
    return dialog.exec() == QDialog::Accepted;
}

bool MailingListWnd::preRemoveItem(VBaseListItem *item)
{
    auto *list = dynamic_cast<MailingListItem *>(item);
    if (!list)
        return true;
    // Tables never made were never loaded: their list goes without
    // member removals, and its access list with it on the server.
    const DBRow *row = list->getRow();
    const QString name = row->text(QStringLiteral("Name"));
    const QString domain = row->text(QStringLiteral("Domain"));
    // Emptying the member tables lets setChanges file their removals ahead of the removal of the
    // list row.
    for (const QString &kind : {MListList::m_txtMembers, MListList::m_txtModerators})
        if (const auto it = m_memberTables.find(MemberKey{name, domain, kind}); it != m_memberTables.end())
            it->second->removeAllRows();
    // The access table is switched off and not emptied, which keeps its rows for resetChanges to
    // bring back.
    if (const auto it = m_aclTables.find(AclKey{name, domain}); it != m_aclTables.end())
        it->second->setEnabled(false);
    return true;
}

// ---- Changes ----

void MailingListWnd::setChanges()
{
    // Files all pending changes under ids that count up in the order of sending. With two member
    // tables, ids 0 and 1 hold their removals, 2 the list rows, 3 the collected member additions
    // and changes, and the access rights start at 4.
    DBConn *conn = db();
    if (!conn)
        return;
    DBCtrl *ctrl = conn->ctrl();
    bool accepted = true;
    // An empty batch is handed over as well, but a false answer for it does not count as a
    // refusal.
    const auto file = [&](int id, const QStringList &statements) {
        if (!ctrl->add(id, statements, false) && !statements.isEmpty())
            accepted = false;
    };
    int k = 0;
    QStringList collected;
    m_removalIds.clear();
    // The statements are collected in the map's key order; acceptSettledStatements walks the map
    // the same way to find out whose they are.
    for (const auto &[key, t] : m_memberTables) {
        collected += t->fullDiff();
        file(k, t->fileRemovals());
        m_removalIds.emplace(t, k++);
    }
    m_listId = k;
    file(k++, m_tabList->diff());
    m_collectedId = k;
    file(k++, collected);
    // The access rights take the next free id and so come last, after the rows of the lists they
    // refer to.
    if (!m_transAcl->diff(k))
        accepted = false;
    clearRemove();
    ctrl->showSQL();
    if (!accepted)
        changeRefused();
}

void MailingListWnd::acceptSettledStatements()
{
    DBConn *conn = db();
    if (!conn)
        return;
    DBCtrl *ctrl = conn->ctrl();
    // Each member table has a removal batch of its own, so its settled count can be passed on
    // directly.
    for (const auto &[t, id] : m_removalIds)
        t->acceptRemovals(ctrl->settledCount(id));
    // An id of -1 means that nothing has been registered since the start or the last reset.
    if (m_listId >= 0)
        ctrl->acceptSettled(m_tabList, m_listId);
    if (m_collectedId >= 0) {
        // The collected statements are the member tables' own, in key order.
        int settled = ctrl->settledCount(m_collectedId);
        // Shares one count out among the tables. With 5 settled and tables of 3, 4 and 1
        // statements, the first accepts 3, the second 2 and the third none.
        for (const auto &[key, t] : m_memberTables) {
            const int take = std::min(settled, int(t->statements().size()));
            if (take > 0)
                t->acceptStatements(take);
            settled -= take;
        }
    }
    m_transAcl->acceptSettled();
}

bool MailingListWnd::applyChanges()
{
    const bool ok = synApply(m_trans, true);
    // The settled counts belong to the ids of the last registration, so they are taken over before
    // setChanges replaces those ids.
    if (!ok) {
        // What went through stays done; the rest is filed again, once.
        acceptSettledStatements();
        clearRemove();
        setChanges();
    } else {
        // Everything was sent, so neither pending nor filed removals may turn up in the next
        // registration.
        clearRemove();
        for (const auto &[key, t] : m_memberTables)
            t->forgetFiledRemovals();
    }
    selectionChanged();
    return ok;
}

void MailingListWnd::acceptSettledChanges()
{
    // Takes over the settled share only; unlike applyChanges it files nothing again.
    acceptSettledStatements();
}

void MailingListWnd::resetChanges()
{
    synReset(m_trans);
    // Removals are held in two stages, pending and filed, and a reset has to drop both.
    clearRemove();
    for (const auto &[key, t] : m_memberTables)
        t->forgetFiledRemovals();
    // The removed lists are back, and with them their access lists.
    for (const auto &[key, t] : m_aclTables)
        t->setEnabled(true);
    // Without these ids acceptSettledStatements leaves the member and list tables alone until
    // setChanges has registered something again.
    m_removalIds.clear();
    m_listId = -1;
    m_collectedId = -1;
}
