/*
 * Loads the domains, the server options, the directory mappings and the default web-mail logo as
 * one table set, lists the domains and files edits as statements for a later apply. For each
 * listed domain, m_states keeps its mapping row and logo holder under the row's id, while
 * m_mappings and m_aliases are lookup indexes rebuilt from the tables. Both indexes must be
 * current before items are made, because createItem() attaches a mapping through them. Edits
 * change table rows first; setChanges() then files mapping removals, domains, logos and mapping
 * writes in that order. applyChanges() clears marked mappings before sending and gives each state
 * a mapping row again afterwards.
 */
#include "DomainWnd.h"

#include "DBCOL.h"
#include "DBConn.h"
#include "DBCtrl.h"
#include "DBRow.h"
#include "DBTable.h"
#include "DBTransTab.h"
#include "DBUtil.h"
#include "DomainAdvancedDlg.h"
#include "DomainDlg.h"
#include "DomainState.h"
#include "UtDialogs.h"
#include "VpbRegCols.h"
#include "tinydb_defs.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>

#include <algorithm>

namespace {

// The table holds domains and aliases alike: "Type" 0 is the primary domain, 1 another local
// domain, and 2 an alias whose "Alias" column names the domain it belongs to. The entry with the
// null name ends the list.
const DBCOL domainCols[] = {{TinyDBString, "Domain", 1},
                            {TinyDBInt, "Type", 0},
                            {TinyDBString, "Alias", 0},
                            {TinyDBInt, "StoreType", 0},
                            {TinyDBIpAddr, "BindIp", 0},
                            {TinyDBString, "FwHost", 0},
                            {TinyDBPort, "FwPort", 0},
                            {TinyDBInt, "FwOffline", 0},
                            {TinyDBString, "NtAuthDomain", 0},
                            {TinyDBString, "PamService", 0},
                            {TinyDBString, "KerberosRealm", 0},
                            {TinyDBString, "Description", 0},
                            {TinyDBInt, "FwMode", 0},
                            {TinyDBString, "Footer", 0},
                            {TinyDBInt, "FwAliasMode", 0},
                            {TinyDBInt64, "MaxOutgoingMessageSize", 0},
                            {TinyDBInt, "DeletedMsgExpiration", 0},
                            {TinyDBInt, "MaxUserCount", 0},
                            {0, nullptr, 0}};

// One row of server options; it has no key.
const DBCOL miscCols[] = {{TinyDBString, "InternetHostname", 0}, {TinyDBInt, "PublicFoldersPerDomain", 0},
                          {0, nullptr, 0}};

const DBCOL ldapCols[] = {{TinyDBString, "Domain", 1},        {TinyDBIdList, "ServerName", 0},
                          {TinyDBPort, "ServerPort", 0},      {TinyDBString, "BindDN", 0},
                          {TinyDBPwd, "BindPassword", 0},     {TinyDBString, "UserBaseDN", 0},
                          {TinyDBString, "GroupBaseDN", 0},   {TinyDBString, "MapFile", 0},
                          {TinyDBInt, "SecureConnection", 0}, {0, nullptr, 0}};

const DBCOL logoResultCols[] = {{TinyDBInt, "Result", 0}, {TinyDBBinary, "Logo", 0}, {0, nullptr, 0}};

constexpr int setPrimaryCommand = 51;

// Tells a removal from an insertion or update by the statement's first word. setChanges() and
// applyChanges() must split the mapping statements by this same test, or the settled counts would
// be matched to the wrong ones.
bool isRemoval(const QString &statement)
{
    return statement.trimmed().startsWith(QLatin1String("delete"), Qt::CaseInsensitive);
}

bool isMarker(const QString &domain)
{
    return domain == DomainWnd::ignoredMapping || domain == DomainWnd::deletedMapping;
}

} // namespace

// Placeholder statements are recognised by searching for this text anywhere in them, so it must
// not occur in the data of a real mapping.
const QString DomainWnd::ignoredMapping = QStringLiteral("LDAP.$$$IGN$$$.^^.I");
const QString DomainWnd::deletedMapping = QStringLiteral("LDAP.$$$DEL$$$.^^.D");

DomainWnd::DomainWnd(QWidget *parent)
    : VFormList<TDomainWnd>(parent, "vformlist")
{
    m_table = new DBTable(db(), QStringLiteral("Domain"), domainCols, true, true);
    m_optionTable = new DBTable(db(), QStringLiteral("Misc"), miscCols, false, true);
    m_mappingTable = new DBTable(db(), QStringLiteral("Ldap"), ldapCols, false, true);
    m_logoTable = new DBTable(db(), QStringLiteral("WebmailLogoGet()"), logoResultCols, false, true);
    m_set = new DBTransTab(db(), this);
    // The set owns the tables from here on; the window's table pointers are only borrowed and are
    // not deleted here.
    m_set->setOwnsTables(true);
    m_set->addTable(m_table);
    m_set->addTable(m_optionTable);
    m_set->addTable(m_mappingTable, true);
    m_set->addTable(m_logoTable, true);

    if (QMenu *menu = m_list->popup()) {
        menu->addSeparator();
        m_actSetPrimary = menu->addAction(tr("Set as primary"));
        m_actSetPrimary->setData(setPrimaryCommand);
        connect(m_actSetPrimary, &QAction::triggered, this, &DomainWnd::slotSetAsPrimary);
    }
    // Nothing is selected yet; selectionChanged() decides from then on.
    m_btnSetPrimary->setEnabled(false);
}

DomainWnd::~DomainWnd() = default;

DBTable *DomainWnd::table() const
{
    return m_table;
}

void DomainWnd::loadData(bool clearQueue)
{
    (void)clearQueue;
    // New rows come: what was kept for the old ones goes.
    m_primary = nullptr;
    // This also destroys the logo holders, along with any logo change still pending in them.
    m_states.clear();
    m_mappings.clear();
    asynSelect(m_set, true);
}

// The second argument names the table column and is also what DomainItem::showCol() and its
// sorting test for, so a name changed here alone loses its special text and order. "Alias" shows
// the collected alias names, and "FwMode" the forwarding host.
void DomainWnd::setCols(bool *sorting)
{
    (void)sorting;
    m_cols.set(VpbRegCols::Domain.key, VpbRegCols::Domain.version);
    m_cols.add(tr("Name"), QStringLiteral("Domain"), VCol::AlwaysShown);
    m_cols.add(tr("Type"), QStringLiteral("Type"), VCol::Shown);
    m_cols.add(tr("Aliases"), QStringLiteral("Alias"), VCol::Shown);
    m_cols.add(tr("NT Domain"), QStringLiteral("NtAuthDomain"), VCol::HiddenShowable);
    m_cols.add(tr("PAM"), QStringLiteral("PamService"), VCol::HiddenShowable);
    m_cols.add(tr("Kerberos"), QStringLiteral("KerberosRealm"), VCol::HiddenShowable);
    m_cols.add(tr("Description"), QStringLiteral("Description"), VCol::Shown);
    m_cols.add(tr("Info"), QStringLiteral("FwMode"), VCol::Shown);
    m_cols.add(tr("Message size limit"), QStringLiteral("MaxOutgoingMessageSize"), VCol::HiddenShowable);
    m_cols.add(tr("Deleted items recovery"), QStringLiteral("DeletedMsgExpiration"), VCol::HiddenShowable);
    m_cols.add(tr("User count limit"), QStringLiteral("MaxUserCount"), VCol::HiddenShowable);
}

// Looks up without creating anything. The result is null for a null row and for rows that never
// got a state, such as alias rows, so callers have to check it.
DomainState *DomainWnd::state(const DBRow *row) const
{
    if (!row)
        return nullptr;
    const auto it = m_states.find(row->id());
    return it == m_states.end() ? nullptr : it->second.get();
}

// Creates the state on first use and attaches a mapping row. This is not a plain getter: for a
// domain without a mapping it appends a placeholder row to the mapping table. The state sits
// behind a unique_ptr, so the returned pointer stays valid while others are added.
DomainState *DomainWnd::stateFor(DBRow *row)
{
    std::unique_ptr<DomainState> &slot = m_states[row->id()];
    if (!slot)
        slot = std::make_unique<DomainState>();
    // Also true for an existing state whose mapping was taken away, so the lookup is simply
    // repeated.
    if (!slot->mapping)
        slot->mapping = getLDAPRow(row->text("Domain"), &slot->newMapping);
    return slot.get();
}

void DomainWnd::dropState(const DBRow *row)
{
    const auto it = m_states.find(row->id());
    if (it == m_states.end())
        return;
    // A placeholder made for this domain goes with it; a stored mapping is
    // removed by the caller when the domain itself goes.
    if (DBRow *mapping = it->second->mapping; mapping && it->second->newMapping)
        m_mappingTable->remove(mapping);
    m_states.erase(it);
}

// The index holds bare row pointers, so it has to be rebuilt after mapping rows are removed. Names
// are lowered to match whatever the letter case, and marker rows are left out because they stand
// for no domain. If two rows name the same domain, the later one wins.
void DomainWnd::rebuildMappingIndex()
{
    m_mappings.clear();
    for (const auto &row : m_mappingTable->rows()) {
        const QString domain = row->text("Domain");
        if (!isMarker(domain))
            m_mappings.insert(domain.toLower(), row.get());
    }
}

// Returns the domain's stored mapping, or appends a new row carrying the placeholder marker and
// reports it through `isNew`. An empty name, as a domain just being created has, goes straight to
// the placeholder.
DBRow *DomainWnd::getLDAPRow(const QString &domain, bool *isNew)
{
    if (!domain.isEmpty()) {
        // The index may be older than a dialog's edit of a row: the row
        // found must still be the domain's.
        DBRow *row = m_mappings.value(domain.toLower());
        // If the dialog has marked the indexed row as removed, its "Domain" is now a marker, so
        // the comparison fails and a fresh placeholder is made.
        if (row && row->text("Domain").compare(domain, Qt::CaseInsensitive) == 0) {
            if (isNew)
                *isNew = false;
            return row;
        }
    }
    DBRow *row = m_mappingTable->append();
    row->set("Domain", ignoredMapping);
    if (isNew)
        *isNew = true;
    return row;
}

// Drops only the texts kept for switched-off options; the mapping and the logo holder of each
// state stay.
void DomainWnd::initBackup()
{
    for (auto &[id, state] : m_states)
        state->initBackup();
}

// Collects the pending logo statements in the order of the domain table. logoApply() relies on
// that order to tell which of them went through.
QStringList DomainWnd::logoDiff() const
{
    QStringList out;
    for (const auto &row : m_table->rows()) {
        if (const DomainState *domain = state(row.get()); domain && domain->logo)
            out << domain->logo->diff();
    }
    return out;
}

// Marks pending logo changes as stored, at most `count` holders; a negative count sets no limit.
// Holders without a pending change are skipped and not counted, as they filed nothing. With
// changes pending for domains 2 and 5 and a count of 1, only domain 2 is marked.
void DomainWnd::logoApply(int count)
{
    for (const auto &row : m_table->rows()) {
        if (count == 0)
            break;
        DomainState *domain = state(row.get());
        if (!domain || !domain->logo || domain->logo->diff().isEmpty())
            continue;
        domain->logo->apply();
        if (count > 0)
            --count;
    }
}

// Alias rows get no item; their names appear in the cell of their domain. For the others this also
// creates the state, and so possibly a placeholder mapping, and remembers the primary domain's
// item.
VBaseListItem *DomainWnd::createItem(DBRow *row)
{
    const int type = row->text("Type").trimmed().toInt();
    if (type == 2)
        return nullptr;
    auto *item = new DomainItem(m_list, row, &m_cols, stateFor(row), &m_aliases);
    if (type == 0)
        m_primary = item;
    return item;
}

void DomainWnd::rebuildAliasIndex()
{
    // Alias rows belong to their domain whatever the letter case.
    m_aliases.clear();
    for (const auto &row : m_table->rows()) {
        if (row->text("Type").trimmed().toInt() != 2)
            continue;
        // The first access creates an empty cell, so the separator is added only from the second
        // alias on. Aliases a.example and b.example of Example.org give the cell "a.example,
        // b.example" under the key "example.org".
        QString &cell = m_aliases[row->text("Alias").toLower()];
        if (!cell.isEmpty())
            cell += QLatin1String(", ");
        cell += row->text("Domain");
    }
}

bool DomainWnd::preAdd(DBRow *row)
{
    // The first domain becomes the primary one, and later ones are local domains. For the limits
    // set below, 0 means the global limit for the message size and no limit for the user count.
    row->set("Type", qint64(m_primary ? 1 : 0));
    row->set("BindIp", QStringLiteral("0.0.0.0"));
    row->set("MaxOutgoingMessageSize", qint64(0));
    row->set("MaxUserCount", qint64(0));
    return true;
}

void DomainWnd::postAdd(VBaseListItem *item)
{
    // The dialog keeps aliases as rows of this same table, so the index is renewed before the base
    // class handles the new item.
    rebuildAliasIndex();
    if (auto *domain = dynamic_cast<DomainItem *>(item); domain && domain->isPrimary())
        m_primary = domain;
    VFormList<TDomainWnd>::postAdd(item);
}

bool DomainWnd::showEditDlg(DBRow *row, bool isNew)
{
    // The state must exist before the dialog runs, because the dialog edits the mapping row and
    // logo holder in it. A cancelled new domain gives its state and placeholder back; a cancelled
    // edit keeps the state.
    DomainState *domain = stateFor(row);
    if (isNew)
        domain->initBackup();
    const bool accepted = DomainDlg::run(this, m_table, row, domain, isNew);
    if (!accepted && isNew)
        dropState(row);
    return accepted;
}

void DomainWnd::postEdit(const std::vector<VBaseListItem *> &items)
{
    // Items point to m_aliases itself, so refilling it in place reaches all of them without making
    // new ones.
    rebuildAliasIndex();
    VFormList<TDomainWnd>::postEdit(items);
}

// Asks the server whether the table still has a row for this domain, and shows the reason if
// `show` is set. With `localOnly`, rows whose "$RowSource" is not 0 do not count. A non-empty
// `where` narrows the selection on the server, but the name is still compared here, ignoring
// letter case.
bool DomainWnd::owns(const QString &tableName, const QString &domain, bool localOnly,
                     const QString &where, const QString &message, bool show)
{
    const DBCOL withSource[] = {{TinyDBString, "Domain", 0}, {TinyDBInt, "$RowSource", 0}, {0, nullptr, 0}};
    const DBCOL plain[] = {{TinyDBString, "Domain", 0}, {0, nullptr, 0}};
    // Declared before the table so that the text behind constData() lives at least as long as the
    // selection using it.
    const QByteArray condition = where.toUtf8();
    DBTable selection(db(), tableName, localOnly ? withSource : plain, false, true,
                      where.isEmpty() ? nullptr : condition.constData());
    // A failed query counts as "still owns something": the removal is refused rather than risked
    // on an unknown answer, and the ownership message is not shown.
    if (!synSelect(&selection, true))
        return true;
    for (const auto &row : selection.rows()) {
        if (row->text("Domain").compare(domain, Qt::CaseInsensitive) != 0)
            continue;
        if (localOnly && row->text("$RowSource").trimmed().toInt() != 0)
            continue;
        if (show)
            warningMessage(tr("Domain") + QLatin1Char(' ') + UtDialogs::escape(domain) + QLatin1Char(' ')
                           + message);
        return true;
    }
    return false;
}

// Looks at the server's "Alias" table. The domain's own alias rows in the Domain table do not
// block a removal; preRemoveItem() takes them out together with the domain.
bool DomainWnd::hasAlias(const QString &domain, bool show)
{
    return owns(QStringLiteral("Alias"), domain, false, QString(),
                tr("contains some aliases. Remove them first."), show);
}

bool DomainWnd::containsUser(const QString &domain, bool show)
{
    return owns(QStringLiteral("User"), domain, true, QString(),
                tr("contains some users. Remove them first."), show);
}

bool DomainWnd::containsGroup(const QString &domain, bool show)
{
    return owns(QStringLiteral("Group"), domain, true, QString(),
                tr("contains some groups. Remove them first."), show);
}

bool DomainWnd::containsTemplate(const QString &domain, bool show)
{
    // The name is placed inside a quoted literal, so it has to be escaped first.
    const QString where = QLatin1String("Domain=\"") + dbEscape(domain) + QLatin1Char('"');
    return owns(QStringLiteral("Template"), domain, false, where,
                tr("contains some user templates. Remove them first."), show);
}

// All refusals come before the first change, so a refused removal leaves the tables as they were.
// After that the alias rows, the mapping and the state go, and returning true lets the caller
// remove the domain row itself.
bool DomainWnd::preRemoveItem(VBaseListItem *item)
{
    DBRow *row = item->getRow();
    if (!row)
        return false;
    if (row->text("Type").trimmed().toInt() == 0) {
        warningMessage(tr("You cannot remove primary domain."));
        return false;
    }
    const QString name = row->text("Domain");
    // The checks stop at the first one that holds, so the administrator sees one reason at a time
    // and later queries are not sent.
    if (hasAlias(name, true) || containsUser(name, true) || containsGroup(name, true)
        || containsTemplate(name, true))
        return false;
    // Collected first and removed together, because removing rows inside the loop would change the
    // list being walked.
    std::vector<DBRow *> aliases;
    for (const auto &candidate : m_table->rows()) {
        if (candidate.get() != row && candidate->text("Type").trimmed().toInt() == 2
            && candidate->text("Alias").compare(name, Qt::CaseInsensitive) == 0)
            aliases.push_back(candidate.get());
    }
    if (!aliases.empty())
        m_table->remove(aliases);
    if (DomainState *domain = state(row); domain && domain->mapping) {
        // The entry is found by its row and not by name. A placeholder is not in the index, so
        // only its table row goes.
        m_mappings.remove(m_mappings.key(domain->mapping));
        m_mappingTable->remove(domain->mapping);
        domain->mapping = nullptr;
    }
    // The logo holder goes with the state, so a logo change pending for this domain is no longer
    // filed.
    m_states.erase(row->id());
    return true;
}

void DomainWnd::selectionChanged()
{
    QTreeWidgetItem *current = m_list->currentItem();
    const bool canSetPrimary = current && current->isSelected() && current != m_primary;
    m_btnSetPrimary->setEnabled(canSetPrimary);
    // The action is missing when the list has no popup menu.
    if (m_actSetPrimary)
        m_actSetPrimary->setEnabled(canSetPrimary);
    VFormList<TDomainWnd>::selectionChanged();
}

void DomainWnd::commandProcessing(int command)
{
    if (command == setPrimaryCommand)
        slotSetAsPrimary();
    else
        VFormList<TDomainWnd>::commandProcessing(command);
}

DBRow *DomainWnd::optionRow() const
{
    const DBRowList &rows = m_optionTable->rows();
    return rows.empty() ? nullptr : rows.front().get();
}

bool DomainWnd::toForm()
{
    // The base class fills the list last. Both indexes must be ready by then, since a mapping
    // missing from the index would make createItem() attach a placeholder in place of the stored
    // row.
    m_primary = nullptr;
    rebuildAliasIndex();
    rebuildMappingIndex();
    if (const DBRow *options = optionRow())
        m_edHostname->setText(options->text("InternetHostname"));
    const DBRowList &logos = m_logoTable->rows();
    // Without a result row the default logo set earlier stays in use.
    if (!logos.empty())
        DomainDlg::setDefaultLogo(logos.front()->text("Logo"));
    return VFormList<TDomainWnd>::toForm();
}

void DomainWnd::fromForm()
{
    if (DBRow *options = optionRow())
        options->set("InternetHostname", m_edHostname->text());
}

void DomainWnd::setChanges()
{
    DBConn *conn = db();
    if (!conn)
        return;
    DBCtrl *ctrl = conn->ctrl();
    // Placeholder rows never reach the server. Removals go before the
    // domains, insertions and updates after them, so that a mapping never
    // names a domain the server does not have yet.
    QStringList removals;
    QStringList writes;
    for (const QString &statement : m_mappingTable->diff()) {
        if (statement.contains(ignoredMapping))
            continue;
        (isRemoval(statement) ? removals : writes) << statement;
    }
    // An empty list counts as accepted whatever add() returns. In the lines below, `accepted`
    // stands last in each condition, so that every group is still filed after an earlier one was
    // refused.
    bool accepted = ctrl->add(MappingRemovals, removals, false) || removals.isEmpty();
    accepted = m_set->diff(Domains) && accepted;
    const QStringList logos = logoDiff();
    accepted = (ctrl->add(Logos, logos, false) || logos.isEmpty()) && accepted;
    accepted = (ctrl->add(MappingWrites, writes, false) || writes.isEmpty()) && accepted;
    ctrl->showSQL();
    if (!accepted)
        changeRefused();
}

// Takes the placeholders and the mappings marked as removed out of the table before anything is
// sent, then files the statements again from what is left.
void DomainWnd::beforeLDAPApply()
{
    std::vector<DBRow *> marked;
    for (const auto &row : m_mappingTable->rows()) {
        if (isMarker(row->text("Domain")))
            marked.push_back(row.get());
    }
    if (marked.empty())
        return;
    // The states must let go of these rows before they are removed, or they would keep pointers to
    // rows that are gone. postLDAPApply() fills the gaps.
    for (auto &[id, domain] : m_states) {
        if (domain->mapping && std::find(marked.begin(), marked.end(), domain->mapping) != marked.end())
            domain->mapping = nullptr;
    }
    m_mappingTable->remove(marked);
    rebuildMappingIndex();
    setChanges();
}

void DomainWnd::postLDAPApply()
{
    // The index comes first, because getLDAPRow() searches it. This runs after a failed apply too,
    // so that the dialog finds a mapping row for every listed domain again.
    rebuildMappingIndex();
    for (const auto &row : m_table->rows()) {
        DomainState *domain = state(row.get());
        if (!domain)
            continue;
        if (!domain->mapping)
            domain->mapping = getLDAPRow(row->text("Domain"), &domain->newMapping);
    }
}

bool DomainWnd::applyChanges()
{
    beforeLDAPApply();
    const bool ok = synApply(m_set, true);
    if (ok) {
        // setChanges() files the mapping statements itself, apart from the set's own, so the table
        // is told separately that they are stored.
        m_mappingTable->apply();
        // Every mapping that was kept is stored now.
        for (auto &[id, domain] : m_states) {
            if (domain->mapping)
                domain->newMapping = domain->mapping->text("Domain") == ignoredMapping;
        }
    } else if (DBConn *conn = db()) {
        // The mapping statements are two lists of one table: the table
        // takes the part of its own list that went through.
        DBCtrl *ctrl = conn->ctrl();
        const int removals = ctrl->settledCount(MappingRemovals);
        const int writes = ctrl->settledCount(MappingWrites);
        const QStringList &all = m_mappingTable->statements();
        int removalsSeen = 0;
        int writesSeen = 0;
        int settled = 0;
        // Walks the table's statements in their own order, using up the settled count of each
        // kind, and stops at the first statement whose count is spent. For removal, write, removal
        // with one of each settled, it passes the first two and stops at the third, so `settled`
        // is 2.
        for (int i = 0; i < all.size(); ++i) {
            if (all.at(i).contains(ignoredMapping))
                continue;
            const bool removal = isRemoval(all.at(i));
            int &seen = removal ? removalsSeen : writesSeen;
            if (seen >= (removal ? removals : writes))
                break;
            ++seen;
            settled = i + 1;
        }
        if (settled > 0)
            m_mappingTable->acceptStatements(settled);
        // Logo calls that went through (or that the undo commands now hold)
        // are stored; the others stay pending, filed once.
        logoApply(ctrl->settledCount(Logos));
    }
    postLDAPApply();
    if (ok) {
        initBackup();
        logoApply();
    }
    return ok;
}

void DomainWnd::acceptSettledChanges()
{
    acceptSettled(m_set);
}

void DomainWnd::resetChanges()
{
    synReset(m_mappingTable);
    synReset(m_set);
    // Logo changes not yet applied are given up as well, since their holders go with the states.
    m_primary = nullptr;
    m_states.clear();
    m_mappings.clear();
}

void DomainWnd::slotSetAsPrimary()
{
    QTreeWidgetItem *current = m_list->currentItem();
    auto *item = dynamic_cast<DomainItem *>(current);
    if (!item || !item->isSelected() || item == m_primary || !item->getRow())
        return;
    DBRow *row = item->getRow();
    // The old primary is demoted before the new one is set, so that only one of the two has "Type"
    // 0 when the statements are filed.
    if (m_primary && m_primary->getRow())
        m_primary->getRow()->set("Type", qint64(1));
    row->set("Type", qint64(0));
    setChanges();
    updateView();
    m_list->finishFill();
    // A list no column sorts keeps the table's order: the new primary
    // domain still goes first.
    if (m_primary && m_list->header()->sortIndicatorSection() < 0) {
        // Already at the top (0) or not in the list (-1) needs no move.
        const int at = m_list->indexOfTopLevelItem(m_primary);
        if (at > 0) {
            const bool sorting = m_list->isSortingEnabled();
            // With sorting enabled, Qt may place an inserted item by its sort order instead of at
            // the given position.
            m_list->setSortingEnabled(false);
            m_list->insertTopLevelItem(0, m_list->takeTopLevelItem(at));
            m_list->setSortingEnabled(sorting);
        }
    }
    // The row is searched for instead of reusing `item`, as refreshing the view may have replaced
    // the items.
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        auto *candidate = dynamic_cast<DomainItem *>(m_list->topLevelItem(i));
        if (candidate && candidate->getRow() == row) {
            selectItem(candidate);
            break;
        }
    }
    // The selected domain is now the primary one, so the button and menu entry have to be updated
    // even if the selection itself did not change.
    selectionChanged();
}

void DomainWnd::slotAdvanced()
{
    DBRow *options = optionRow();
    if (!options)
        return;
    // The dialog is given the options row itself and not a copy made here; without a loaded row
    // there is nothing to edit.
    DomainAdvancedDlg dialog(this, options);
    dialog.initDialog(true);
    dialog.exec();
    // A changed choice is an update of the options, whatever the answer.
    setChanges();
}
