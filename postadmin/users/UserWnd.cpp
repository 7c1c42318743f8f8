/*
 * Shows the local users of the chosen domain and gathers changes to them until Apply. Each visited
 * domain keeps its own table set in m_domains: users and groups are loaded together, then
 * slotUsersLoaded() starts the statistics, whose rows the list items point at. Adding, editing and
 * removing change the rows and leave notes in lists such as m_folderActions, m_publicRights and
 * m_newRows. setChanges() turns the notes into statements, applyChanges() sends them and
 * resetChanges() drops them. The list items of a domain just left are kept aside, so that
 * returning to it can do without a refill.
 */
#include "UserWnd.h"

#include "AddressBookList.h"
#include "DBCOL.h"
#include "DBCtrl.h"
#include "DBRow.h"
#include "DBTable.h"
#include "DBTransTab.h"
#include "DBUtil.h"
#include "TUserImportDlg.h"
#include "UserActivateDlgTemp.h"
#include "UserDlg.h"
#include "UserExportDlg.h"
#include "UserFolderDlg.h"
#include "UserImportLoginDlg.h"
#include "UserItem.h"
#include "UserRestoreMsgsResultDlg.h"
#include "UserStatisticDlg.h"
#include "UserWiz.h"
#include "UtDialogs.h"
#include "UtKontainer.h"
#include "VListView.h"
#include "VListViewItem.h"
#include "Template.h"
#include "VpbRegCols.h"
#include "VpbUserTable.h"
#include "VpbUtMessage.h"
#include "tinydb_defs.h"
#include "VpbHelperCols.h"

#include <QAction>
#include <QMenu>

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace {

// DBTable gets only a pointer to the first column, so each list here ends with an entry of nulls
// that marks its end.
const DBCOL ldapCols[] = {{TinyDBString, "Domain", 1}, {TinyDBString, "ServerName", 1}, {0, nullptr, 0}};
const DBCOL infoCols[] = {{TinyDBInt, "OsCode", 0}, {0, nullptr, 0}};
const DBCOL backendServerCols[] = {{TinyDBString, "Name", 1}, {0, nullptr, 0}};
const DBCOL miscCols[] = {{TinyDBString, "PublicAdmin", 0}, {TinyDBInt, "PublicFoldersPerDomain", 0}, {0, nullptr, 0}};
const DBCOL primaryDomainCols[] = {{TinyDBString, "Domain", 1}, {0, nullptr, 0}};

const DBCOL restoreCols[] = {{TinyDBString, "Name", 0}, {TinyDBInt, "Result", 0}, {TinyDBString, "ErrMsg", 0},
                             {0, nullptr, 0}};

using UserRow = UserItem<VListViewItem>;

// The condition of one domain's rows: the name as one quoted literal.
QByteArray domainCondition(const QString &domain)
{
    // The name goes through dbEscape() because it becomes part of the SQL text; a quote inside it
    // would otherwise end the literal early.
    return (QStringLiteral("Domain = '") + dbEscape(domain) + u'\'').toUtf8();
}

QAction *insertPopupEntry(QMenu *menu, int index, const QString &text, int id)
{
    // The menu is the action's parent and deletes it. A position past the last entry gives a null
    // action below, and insertAction() then appends.
    QAction *action = new QAction(text, menu);
    action->setData(id);
    menu->insertAction(menu->actions().value(index, nullptr), action);
    return action;
}

void insertPopupSeparator(QMenu *menu, int index)
{
    QAction *separator = new QAction(menu);
    separator->setSeparator(true);
    menu->insertAction(menu->actions().value(index, nullptr), separator);
}

} // namespace

// rowStats() reads the login name and the domain by position, so Name and Domain must stay the
// first two columns.
const DBCOL UserWnd::userColumns[] = {{TinyDBString, "Name", 1},
                          {TinyDBString, "Domain", 1},
                          {TinyDBInt, "Account_enabled", 0},
                          {TinyDBInt, "Auth_type", 0},
                          {TinyDBPwd, "Password", 0},
                          {TinyDBPwd, "PIN", 0},
                          {TinyDBInt, "Rights", 0},
                          {TinyDBIdList, "Groups", 0},
                          {TinyDBIdList, "MailAddress", 0},
                          {TinyDBInt, "ForwardMode", 0},
                          {TinyDBIdList, "ForwardAddress", 0},
                          {TinyDBString, "HomeServer", 0},
                          {TinyDBString, "MailboxLocation", 0},
                          {TinyDBInt64, "Qstorage", 0},
                          {TinyDBInt, "Qmessage", 0},
                          {TinyDBInt64, "MaxOutgoingMessageSize", 0},
                          {TinyDBInt, "DefSpamFilter", 0},
                          {TinyDBString, "Fullname", 0},
                          {TinyDBString, "Description", 0},
                          {TinyDBString, "Email", 0},
                          {TinyDBIdList, "Authorization", 0},
                          {TinyDBInt, "$RowSource", 0},
                          {0, nullptr, 0}};
// Login times are 64-bit: a time after 2038 stays whole.
const DBCOL UserWnd::statsColumns[] = {
    {TinyDBString, "User", 0},         {TinyDBInt64, "QuotaStorage", 0},   {TinyDBInt, "QuotaMessage", 0},
    {TinyDBInt64, "LoginTimePOP3", 0}, {TinyDBInt, "LoginCountPOP3", 0},   {TinyDBInt64, "LoginTimePOP3S", 0},
    {TinyDBInt, "LoginCountPOP3S", 0}, {TinyDBInt64, "LoginTimeIMAP", 0},  {TinyDBInt, "LoginCountIMAP", 0},
    {TinyDBInt64, "LoginTimeIMAPS", 0}, {TinyDBInt, "LoginCountIMAPS", 0}, {TinyDBInt64, "LoginTimeHTTP", 0},
    {TinyDBInt, "LoginCountHTTP", 0},  {TinyDBInt64, "LoginTimeHTTPS", 0}, {TinyDBInt, "LoginCountHTTPS", 0},
    {TinyDBInt64, "LoginTimeLDAP", 0}, {TinyDBInt, "LoginCountLDAP", 0},   {TinyDBInt64, "LoginTimeLDAPS", 0},
    {TinyDBInt, "LoginCountLDAPS", 0}, {TinyDBInt64, "LoginTimeNNTP", 0},  {TinyDBInt, "LoginCountNNTP", 0},
    {TinyDBInt64, "LoginTimeNNTPS", 0}, {TinyDBInt, "LoginCountNNTPS", 0}, {0, nullptr, 0}};
UserWnd::UGTables::~UGTables()
{
    // Kept items were taken out of the tree, so no list deletes them. users and groups are left
    // alone here: both were added to m_trans, which is set to own its tables.
    qDeleteAll(keptRows);
    delete stats;
}

UserWnd::UserWnd(QWidget *parent)
    : DomainFormList<TUserWnd>(parent)
{
    setObjectName(QStringLiteral("UserWnd"));
    setMultiEdit(true);
    // The plain texts are kept because selectionChanged() adds dots to them; building on the text
    // shown would add more dots with each selection.
    m_removeText = m_btnRemove->text();
    if (QAction *remove = m_list->popupAction(VListView::PopupRemove))
        m_removePopupText = remove->text();

    if (QMenu *popup = m_list->popup()) {
        // Positions count the entries inserted so far, so the order of these calls matters:
        // statistics goes in at 4, a separator at 5, import and publish at 6 and 7, a separator at
        // 8.
        connect(insertPopupEntry(popup, 4, tr("&Statistics..."), PopupStats), &QAction::triggered, this,
                &UserWnd::slotStats);
        insertPopupSeparator(popup, 5);
        connect(insertPopupEntry(popup, 6, tr("&Import..."), PopupImport), &QAction::triggered, this,
                &UserWnd::slotImport);
        connect(insertPopupEntry(popup, 7, tr("&Publish..."), PopupPublish), &QAction::triggered, this,
                &UserWnd::slotExport);
        insertPopupSeparator(popup, 8);
    }

    const auto windowTable = [this](const QString &name, const DBCOL *cols, const char *where = nullptr) {
        return new DBTable(db(), name, cols, false, true, where, nullptr, false, false);
    };
    m_tabLdap = windowTable(QStringLiteral("Ldap"), ldapCols);
    m_tabAuthTypes = windowTable(QStringLiteral("get_auth_types()"), VpbHelperCols::authTypes);
    m_tabTemplate = windowTable(QStringLiteral("Template"), Template::columns);
    m_tabInfo = windowTable(QStringLiteral("Info"), infoCols);
    m_tabBackendServer = windowTable(QStringLiteral("BackendServer"), backendServerCols);
    m_tabMisc = windowTable(QStringLiteral("Misc"), miscCols);
    m_tabSmtp = windowTable(QStringLiteral("Smtp"), VpbHelperCols::smtpLimit);
    m_tabDomain = windowTable(QStringLiteral("Domain"), primaryDomainCols, "Type=0");
    m_trans = new DBTransTab(db(), this);
    m_trans->setOwnsTables(true);
    // These eight tables serve the window whichever domain is shown; loadDataDomain() adds the
    // users and groups of each domain to the same set.
    for (DBTable *t : {m_tabLdap, m_tabAuthTypes, m_tabTemplate, m_tabInfo, m_tabBackendServer, m_tabMisc,
                       m_tabSmtp, m_tabDomain})
        m_trans->addTable(t, true);

    m_searchColumns << QStringLiteral("Name") << QStringLiteral("Fullname");
    setFlag(FlagUsers, true);
    // Holds the tables of one load at a time and is emptied before the next. It is not set to own
    // them, as they belong to m_trans.
    m_transLoad = new DBTransTab(db(), this);
}

UserWnd::~UserWnd()
{
    // The fill may still point at rows; the tables go with the table set.
    m_list->stopFill();
    qDeleteAll(m_domains);
    m_domains.clear();
    m_keptRec = nullptr;
}

// ---- Loading ----

void UserWnd::loadDataDomain(const QString &domain, bool dropQueued)
{
    Q_UNUSED(dropQueued);
    UGTables *rec = m_domains.value(domain);
    // On the first visit of a domain its tables are made and join m_trans, so a later Apply or
    // Reset also covers domains that are no longer shown.
    if (!rec) {
        rec = new UGTables;
        const QByteArray where = domainCondition(domain);
        rec->users = new VpbUserTable(db(), QStringLiteral("User"), userColumns, true, true, where.constData(),
                                      nullptr, true, false);
        rec->groups = new DBTable(db(), QStringLiteral("Group"), VpbHelperCols::groups, true, true, where.constData(),
                                  nullptr, true, false);
        m_domains.insert(domain, rec);
        m_trans->addTable(rec->users);
        m_trans->addTable(rec->groups, true);
    }
    // The Ldap table stands for the window-wide tables, which the first select of m_trans loads
    // along with it. Once it is there, a domain needs just its own two tables, and those of the
    // other domains are not read again.
    if (m_tabLdap->isLoaded()) {
        m_transLoad->clear();
        m_transLoad->addTable(rec->groups, true, true);
        m_transLoad->addTable(rec->users, true, true);
        setControlsEnabled(false);
        asynSelect(m_transLoad, this, &UserWnd::slotUsersLoaded);
    } else {
        setControlsEnabled(false);
        asynSelect(m_trans, this, &UserWnd::slotUsersLoaded);
    }
}

void UserWnd::slotUsersLoaded()
{
    UGTables *rec = current();
    if (!rec)
        return;
    // Until rebindStats() below has run, the list's items still point at rows of the table deleted
    // here, so no step in between may read an item's statistics.
    delete rec->stats;
    rec->stats = new DBTable(db(), dbFunctionCall(QStringLiteral("ShowUserStats"), QStringList{currentDomain()}), statsColumns,
                             false, true);
    // Figures the server reports: shown, never changed.
    rec->stats->setShownOnly(true);
    // The index and the list's items knew the old rows: a new table may
    // take the old one's place in memory.
    rec->statsIndex = UserStatsIndex();
    // The new table is not loaded yet, so the lookup gives null for each user and the items let go
    // of the deleted rows. False skips the redraw and the sort.
    rebindStats(false);
    asynSelect(rec->stats, true);
}

bool UserWnd::domainLoaded(const QString &domain)
{
    const UGTables *rec = m_domains.value(domain);
    // A missing statistics table counts as loaded, since slotUsersLoaded() makes it only after
    // users and groups have been read; once it exists, its own load must have ended too.
    return rec && rec->users->isLoaded() && rec->groups->isLoaded() && (!rec->stats || rec->stats->isLoaded());
}

QString UserWnd::domainColumn()
{
    return QStringLiteral("Domain");
}

UserWnd::UGTables *UserWnd::current() const
{
    // Null until loadDataDomain() has made the tables of the chosen domain, so callers have to
    // test the result.
    return m_domains.value(m_cboDomain->currentText());
}

DBTable *UserWnd::table() const
{
    const UGTables *rec = current();
    return rec ? rec->users : nullptr;
}

// ---- The list ----

void UserWnd::setCols(bool *sorting)
{
    *sorting = true;
    m_cols.set(VpbRegCols::Users.key, VpbRegCols::Users.version);
    m_cols.add(tr("Login name"), QStringLiteral("Name"), VCol::AlwaysShown | VCol::SortColumn);
    m_cols.add(tr("Full name"), QStringLiteral("Fullname"), VCol::Shown);
    m_cols.add(tr("Description"), QStringLiteral("Description"), VCol::Shown);
    m_cols.add(tr("Data Source"), QStringLiteral("$RowSource"), VCol::Shown);
    m_cols.add(tr("Account Enabled"), QStringLiteral("Account_enabled"), VCol::HiddenShowable);
    m_cols.add(tr("Authentication"), QStringLiteral("Auth_type"), VCol::HiddenShowable);
    m_cols.add(tr("Rights"), QStringLiteral("Rights"), VCol::HiddenShowable);
    // Storage quota and usage share one database column, and so do item count quota, item count
    // and last login; the UserRow constant tells them apart.
    m_cols.add(tr("Storage quota"), UserRow::StorageQuota, QStringLiteral("Qstorage"), VCol::HiddenShowable);
    m_cols.add(tr("Storage usage"), UserRow::StorageUsage, QStringLiteral("Qstorage"), VCol::HiddenShowable);
    m_cols.add(tr("Item count quota"), UserRow::ItemCountQuota, QStringLiteral("Qmessage"), VCol::HiddenShowable);
    m_cols.add(tr("Item count"), UserRow::ItemCount, QStringLiteral("Qmessage"), VCol::HiddenShowable);
    m_cols.add(tr("Last Login"), UserRow::LastLogin, QStringLiteral("Qmessage"), VCol::HiddenShowable);
    m_cols.add(tr("Forwarding"), QStringLiteral("ForwardMode"), VCol::HiddenShowable);
}

bool UserWnd::toForm()
{
    const bool recovery = hasDomainRecoveryAllowed();
    showRecover(recovery);
    setLdapFlag(m_tabLdap);
    // Cleared first, so that an early return or a filtered list is not taken for the full one; it
    // is set again below when the list shows the whole domain.
    m_listedRec = nullptr;
    UGTables *rec = current();
    if (!rec || !m_list->isUpdating())
        return DomainFormList<TUserWnd>::toForm();
    // With a search text the list lacks rows: putting kept rows back would show too many, and
    // marking the result for keeping would store too few.
    const bool all = !searchEdit() || searchEdit()->text().isEmpty();
    bool done = true;
    if (!all || !putKeptRows(rec)) {
        dropKeptRows(rec);
        done = DomainFormList<TUserWnd>::toForm();
    }
    // Rows are kept for one domain besides the one shown, the one left
    // last: a window that went through several large domains holds one
    // list beside the one it shows.
    for (UGTables *other : std::as_const(m_domains))
        if (other != rec && other != m_keptRec)
            dropKeptRows(other);
    if (all) {
        m_listedRec = rec;
        m_listedGeneration = rec->users->rowsGeneration();
        m_listedColumns = shownColumns();
    }
    return done;
}

void UserWnd::updateView()
{
    // This must come first: the items have to be out of the list before the base class updates it.
    keepListedRows();
    DomainFormList<TUserWnd>::updateView();
}

QList<int> UserWnd::shownColumns() const
{
    // These are positions in the column set. putKeptRows() compares them, since items made under
    // other shown columns may lack the texts of those shown now.
    QList<int> shown;
    for (int j = 0; j < m_cols.count(); ++j)
        if (m_cols.colDb(j)->isVisible())
            shown << j;
    return shown;
}

void UserWnd::keepListedRows()
{
    // The mark is taken away at once, so a second call before the next full fill does nothing.
    UGTables *rec = std::exchange(m_listedRec, nullptr);
    // A fill under way has not made every row yet.
    if (!rec || m_list->isFilling() || rec->users->rowsGeneration() != m_listedGeneration)
        return;
    const auto &rows = rec->users->rows();
    QTreeWidgetItem *root = m_list->invisibleRootItem();
    const qsizetype n = root->childCount();
    // The numbers must agree. Together with the test for repeats below this means that each table
    // row has its item and no slot of the new list stays null.
    if (n == 0 || n != qsizetype(rows.size()))
        return;
    // The rows go back in table order, as a refill makes them: the sort
    // then orders equal rows as it orders a refill's.
    std::unordered_map<const DBRow *, qsizetype> place;
    place.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        place.emplace(rows[i].get(), qsizetype(i));
    // Table rows a, b, c shown as c, a, b get the places 2, 0, 1, and the list becomes a, b, c
    // again.
    QList<QTreeWidgetItem *> ordered(n, nullptr);
    for (qsizetype i = 0; i < n; ++i) {
        const VBaseListItem *item = VListView::dynamicCast(root->child(int(i)));
        const auto at = item ? place.find(item->getRow()) : place.end();
        // An item without a row of this table, or a second item for one row, ends the attempt.
        // Nothing has been taken from the list so far, so it stays as it was.
        if (at == place.end() || ordered[at->second])
            return;
        ordered[at->second] = root->child(int(i));
    }
    // A header sort under way is dropped: the refill sorts the rows.
    m_list->stopFill();
    m_list->clearSelection();
    // takeChildren() hands the items over to this method. An older set of the domain is dropped
    // next, because overwriting keptRows would lose its items without deleting them.
    root->takeChildren();
    dropKeptRows(rec);
    rec->keptRows = std::move(ordered);
    rec->keptGeneration = m_listedGeneration;
    rec->keptStats = rec->stats;
    rec->keptStatsGeneration = rec->stats ? rec->stats->rowsGeneration() : 0;
    rec->keptColumns = m_listedColumns;
    m_keptRec = rec;
}

bool UserWnd::putKeptRows(UGTables *rec)
{
    if (rec->keptRows.isEmpty())
        return false;
    const DBTable *users = rec->users;
    // The items point at user and statistics rows and hold texts for the shown columns. If either
    // table was read again or replaced, or the columns differ, they are stale; false makes
    // toForm() drop them and fill anew.
    if (users->rowsGeneration() != rec->keptGeneration || qsizetype(users->rows().size()) != rec->keptRows.size()
        || rec->stats != rec->keptStats || (rec->stats && rec->stats->rowsGeneration() != rec->keptStatsGeneration)
        || shownColumns() != rec->keptColumns)
        return false;
    // The exchange empties keptRows as the list takes the items, so ~UGTables() does not delete
    // them a second time.
    m_list->insertTopLevelItems(0, std::exchange(rec->keptRows, {}));
    return true;
}

void UserWnd::dropKeptRows(UGTables *rec)
{
    if (!rec->keptRows.isEmpty())
        m_list->dropItems(std::exchange(rec->keptRows, {}));
}

// Runs an action that changes the table and the list alike. The table's generation moves on
// although the list still matches, so m_listedGeneration is moved along; otherwise
// keepListedRows() would refuse the list. This is done only if the two matched before and the
// action has not changed which domain is listed.
void UserWnd::inStep(const std::function<void()> &action)
{
    UGTables *rec = current();
    const bool listed = rec && rec == m_listedRec && rec->users->rowsGeneration() == m_listedGeneration;
    action();
    // The rows taken out of the table left the list too.
    if (listed && rec == m_listedRec)
        m_listedGeneration = rec->users->rowsGeneration();
}

void UserWnd::add()
{
    inStep([this] { DomainFormList<TUserWnd>::add(); });
}

void UserWnd::remove()
{
    inStep([this] { DomainFormList<TUserWnd>::remove(); });
}

void UserWnd::showRecover(bool on)
{
    m_btnRecover->setVisible(on);
    QMenu *popup = m_list->popup();
    if (!popup)
        return;
    // toForm() calls this each time, so it acts on a change alone: a second "on" inserts nothing
    // and a second "off" deletes nothing.
    QAction *entry = m_list->popupAction(PopupRecover);
    if (on && !entry) {
        connect(insertPopupEntry(popup, 4, tr("Recover &deleted items"), PopupRecover), &QAction::triggered, this,
                &UserWnd::slotRecover);
        insertPopupSeparator(popup, 5);
    } else if (!on && entry) {
        // The separator is looked up at 5 while the entry still holds place 4; deleting the entry
        // first would move it to 4. Deleting an action also takes it out of the menu.
        delete popup->actions().value(5);
        delete entry;
    }
}

VBaseListItem *UserWnd::createItem(DBRow *row)
{
    // A row made outside a refill was just added (wizard, activation,
    // import): it is not on the server yet.
    if (!m_updating && !m_list->isFilling())
        m_newRows.insert(row);
    return new UserRow(m_list, row, &m_cols, m_tabAuthTypes, rowStats(row));
}

// ---- Lookups ----

QString UserWnd::getAddress(const DBRow *row)
{
    return row->text(QStringLiteral("Name")) + u'@' + row->text(QStringLiteral("Domain"));
}

DBRow *UserWnd::rowStats(const DBRow *row) const
{
    UGTables *rec = current();
    // The result is null for a user without figures and while the statistics are still loading, so
    // callers must allow for it.
    if (!rec || !row)
        return nullptr;
    // The window's own column set: the login name and the domain first.
    return rec->statsIndex.find(rec->stats, row->text(1), row->text(0));
}

// Asks the server, so users added here and not yet applied are not in the number. An empty domain
// counts the users of every domain; -1 tells a failed select, or one without a row, from a true
// count of 0.
int UserWnd::usersDatabaseCount(const QString &domain, bool showError)
{
    QString statement = QStringLiteral("select count() from User");
    if (!domain.isEmpty())
        statement += QLatin1String(" where ") + QString::fromUtf8(domainCondition(domain));
    DBTable count(db(), statement);
    if (!synSelect(&count, showError) || count.rows().empty())
        return -1;
    return count.rows().front()->text(0).toInt();
}

// Gives the number of users that can still be added: INT_MAX without a limit, 0 to refuse. With a
// limit of 50, 47 users on the server and 2 added here, the count is 49 and 1 place is left.
int UserWnd::checkUsersCountBeforeAdd()
{
    const int max = domainMaximumUserCount();
    // Without a limit nothing is counted.
    if (max == 0)
        return INT_MAX;
    const QString domain = currentDomain();
    const int onServer = usersDatabaseCount(domain, true);
    // A count that failed refuses the add: its error has been shown.
    if (onServer < 0)
        return 0;
    const UGTables *rec = m_domains.value(domain);
    // The pending number falls below zero when removals wait for Apply. The server still counts
    // those users, so 50 on the server and one pending removal make 49.
    const int count = onServer + (rec ? rec->added : 0);
    if (count >= max) {
        warningMessage(tr("<nobr>You cannot add another user.<br>Maximum count of local users for this domain "
                          "is %1<br>(the domain already contains %2 users).</nobr>")
                           .arg(max)
                           .arg(count));
        return 0;
    }
    return max - count;
}

bool UserWnd::publicFoldersPerDomain() const
{
    // Without a Misc row the answer is false, and the domains share one set of folders.
    const auto &rows = m_tabMisc->rows();
    return !rows.empty() && rows.front()->text(QStringLiteral("PublicFoldersPerDomain")).toInt() != 0;
}

QString UserWnd::getDefaultAddressBook() const
{
    return addressBookOf(currentDomain());
}

QString UserWnd::addressBookOf(const QString &domain) const
{
    // With folders per domain the domain takes the place of %1 in the name; otherwise one address
    // book serves all domains.
    if (publicFoldersPerDomain())
        return QString(AddressBookList::defaultAddressBookDomain).replace(QLatin1String("%1"), domain);
    return AddressBookList::defaultAddressBook;
}

bool UserWnd::isPublicFolderAdministrator(const DBRow *row) const
{
    // Both sides are in lower case, as publicAdminAddress() lowers its result too; the comparison
    // itself is exact.
    return row && isPublicAdminAddress(getAddress(row).toLower(), publicAdminAddress());
}

QString UserWnd::publicAdminAddress() const
{
    const auto &rows = m_tabMisc->rows();
    return rows.empty() ? QString() : rows.front()->text(QStringLiteral("PublicAdmin")).toLower();
}

bool UserWnd::isPublicAdminAddress(const QString &lowerAddress, const QString &publicAdmin)
{
    // Without a Misc row nobody is; a user's address is never empty.
    return !publicAdmin.isEmpty() && lowerAddress == publicAdmin;
}

int UserWnd::getSmtpLimit() const
{
    const auto &rows = m_tabSmtp->rows();
    return rows.empty() ? 0 : rows.front()->text(QStringLiteral("MaxMessageSize")).toInt();
}

int UserWnd::usersAddedInAllDomains() const
{
    // The sum can be negative, when more users wait for removal than were added.
    int sum = 0;
    for (const UGTables *rec : m_domains)
        sum += rec->added;
    return sum;
}

void UserWnd::clearUsersAddedInAllDomains()
{
    for (UGTables *rec : std::as_const(m_domains))
        rec->added = 0;
}

// Reads the statistics of the visited domains again without showing errors. A domain whose
// statistics table has not been made yet is passed over.
void UserWnd::reloadStats()
{
    // The map is ordered by domain name.
    for (UGTables *rec : std::as_const(m_domains))
        if (rec->stats)
            synSelect(rec->stats, false);
    // The read replaced the rows the items pointed at.
    rebindStats(true);
}

void UserWnd::rebindStats(bool show)
{
    // Only the rows whose figures changed are shown again: a large list
    // stays quick.
    bool changed = false;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        auto *item = dynamic_cast<UserRow *>(m_list->topLevelItem(i));
        // setRowStats() runs for each item whatever show says, since the old pointers may lead to
        // deleted rows; only the redraw depends on show.
        if (!item || !item->setRowStats(rowStats(item->getRow())) || !show)
            continue;
        item->show();
        changed = true;
    }
    // The usage and login columns may sort otherwise now.
    if (changed)
        sortList();
}

// ---- Selection ----

int UserWnd::selectItemsFlags() const
{
    // The value 1 is set when a selected user is on the server already, 2 when one has statistics.
    // The two may come from different users, and at 3 there is nothing more to find.
    int flags = 0;
    for (QTreeWidgetItem *it : m_list->selectedItems()) {
        const auto *item = dynamic_cast<const UserRow *>(it);
        if (!item)
            continue;
        if (!m_newRows.contains(item->getRow()))
            flags |= 1;
        if (item->rowStats())
            flags |= 2;
        if (flags == 3)
            break;
    }
    return flags;
}

void UserWnd::selectionChanged()
{
    const int flags = selectItemsFlags();
    const bool any = !m_list->selectedItems().isEmpty();
    const bool existing = any && (flags & 1);
    // The dots announce a question: removing a user who is on the server leads through the folder
    // dialog, while one added here and not yet applied goes without it.
    const bool more = flags & 1;
    m_btnRemove->setText(more ? m_removeText + QStringLiteral("...") : m_removeText);
    QAction *remove = m_list->popupAction(VListView::PopupRemove);
    if (remove)
        remove->setText(more ? m_removePopupText + QStringLiteral("...") : m_removePopupText);
    m_btnExport->setEnabled(any);
    m_btnStats->setEnabled(existing && (flags & 2));
    m_btnRecover->setEnabled(existing);
    if (QAction *a = m_list->popupAction(PopupPublish))
        a->setEnabled(any);
    if (QAction *a = m_list->popupAction(PopupStats))
        a->setEnabled(existing);
    if (QAction *a = m_list->popupAction(PopupRecover))
        a->setEnabled(existing);
    DomainFormList<TUserWnd>::selectionChanged();
    // Set after the base class call so that this setting stands: Edit is offered for several users
    // at once too, through showMultiEditDlg().
    m_btnEdit->setEnabled(any);
    if (QAction *a = m_list->popupAction(VListView::PopupEdit))
        a->setEnabled(any);
}

void UserWnd::setControlsEnabled(bool on)
{
    m_btnStats->setEnabled(on);
    m_btnImport->setEnabled(on);
    m_btnExport->setEnabled(on);
    DomainFormList<TUserWnd>::setControlsEnabled(on);
}

std::vector<DBRow *> UserWnd::selectedSavedRows(bool withStats) const
{
    std::vector<DBRow *> rows;
    // Walking the list gives the users in the order shown, which selectedItems() does not promise.
    // New users are left out because the server has nothing for them yet.
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *it = m_list->topLevelItem(i);
        if (!it->isSelected())
            continue;
        const auto *item = dynamic_cast<const UserRow *>(it);
        if (!item || m_newRows.contains(item->getRow()) || (withStats && !item->rowStats()))
            continue;
        rows.push_back(item->getRow());
    }
    return rows;
}

// ---- Changes ----

void UserWnd::setChanges()
{
    // A remove command ends with this call.
    m_removeCommand = false;
    // Filed after every table position, in this order: the pending rights
    // of edited users, then the revocations for removed users.
    const bool perDomain = publicFoldersPerDomain();
    QStringList folders;
    for (const UserFolderAction &action : m_folderActions) {
        // An action may need no statement and is then left out. forgetSettledChanges() skips the
        // same actions, so its counting stays in step with the list filed here.
        const QString query = getFolderQuery(action);
        if (!query.isEmpty())
            folders << query;
    }
    QStringList rights;
    for (auto it = m_publicRights.cbegin(); it != m_publicRights.cend(); ++it)
        rights << UserDlg::userSetPublicFoldersRightsQuery(it.key(), it.value(), perDomain);
    QStringList revocations;
    // Each removed user gets two revocations, one for the folder setting in force and one for its
    // opposite. With users A and B and the first one for A already done, the list is A's second,
    // B's first, B's second.
    for (qsizetype i = 0; i < m_removedRightsUsers.size(); ++i) {
        const QString &address = m_removedRightsUsers.at(i);
        // The first of the pair may have run in an Apply that failed after it.
        if (i > 0 || !m_firstRevocationDone)
            revocations << UserDlg::userSetPublicFoldersRightsQuery(address, false, perDomain);
        revocations << UserDlg::userSetPublicFoldersRightsQuery(address, false, !perDomain);
    }
    DBCtrl *ctrl = db() ? db()->ctrl() : nullptr;
    bool ok = true;
    // In the lines below add() stands before the && so that it runs even after an earlier failure;
    // the other way round, one refused list would keep the later ones from being filed.
    if (ctrl) {
        // An empty list takes back what the id held before.
        if (!folders.isEmpty() || !ctrl->statements(FolderCtrlId).isEmpty())
            ok = ctrl->add(FolderCtrlId, folders) && ok;
        if (!rights.isEmpty() || !ctrl->statements(RightsCtrlId).isEmpty())
            ok = ctrl->add(RightsCtrlId, rights) && ok;
        if (!revocations.isEmpty() || !ctrl->statements(RevokeCtrlId).isEmpty())
            ok = ctrl->add(RevokeCtrlId, revocations) && ok;
    }
    if (!m_trans->diff(0))
        ok = false;
    if (!ok)
        changeRefused();
}

bool UserWnd::applyChanges()
{
    // The removals each domain has pending, to tell those that run.
    QHash<const UGTables *, int> deletes;
    for (const UGTables *rec : std::as_const(m_domains))
        deletes.insert(rec, pendingDeletes(rec->users));
    const bool ok = synApply(m_trans, true);
    if (!ok) {
        // What went through is not sent again: the lists behind the
        // statements lose their settled entries, and new users whose
        // insert ran are on the server now.
        forgetSettledChanges(deletes);
        selectionChanged();
        return false;
    }
    // From here on the server's own count includes the applied additions and removals, so leaving
    // the pending numbers in place would count them twice.
    clearUsersAddedInAllDomains();
    publishQueued();
    if (!m_newRows.isEmpty())
        reloadStats();
    // Emptied between two readers: the test above needs m_newRows to know whether users were
    // added, and selectionChanged() below must already see them as saved.
    m_newRows.clear();
    m_activatedRows.clear();
    m_removedRightsUsers.clear();
    m_firstRevocationDone = false;
    m_publicRights.clear();
    m_folderActions.clear();
    selectionChanged();
    return true;
}

void UserWnd::publishQueued()
{
    // In the order of the names, so that the warning reads as a list.
    QList<DBRow *> rows(m_toPublish.cbegin(), m_toPublish.cend());
    // Emptied before publishing, so a user whose publishing fails is named in the warning but not
    // tried again with the next Apply.
    m_toPublish.clear();
    std::sort(rows.begin(), rows.end(), [](const DBRow *a, const DBRow *b) {
        return getAddress(a).compare(getAddress(b), Qt::CaseInsensitive) < 0;
    });
    QStringList failed;
    for (DBRow *row : std::as_const(rows)) {
        const QString domain = row->text(QStringLiteral("Domain"));
        bool noName = false;
        if (!UserExportDlg::exportUser(row, addressBookOf(domain), &noName))
            failed << UtDialogs::escape(getAddress(row));
    }
    if (!failed.isEmpty())
        warningMessage(tr("These users have not been published to the public contacts folder:") + QStringLiteral("<br>")
                       + failed.join(QStringLiteral("<br>")));
}

// Counts original rows whose id is no longer in the table. Originals 1, 2, 3 against current rows
// 1, 3, 4 give 1: row 2 is gone, and row 4 is an addition that does not count.
int UserWnd::pendingDeletes(const DBTable *users)
{
    if (!users)
        return 0;
    QSet<int> current;
    current.reserve(qsizetype(users->rows().size()));
    for (const auto &row : users->rows())
        current.insert(row->id());
    int gone = 0;
    for (const auto &row : users->origRows())
        if (!current.contains(row->id()))
            ++gone;
    return gone;
}

// After an Apply that failed part of the way, takes out of the pending lists what the server has
// already done, so that the next one does not send it again. The user numbers follow: with two
// removals pending added is -2; if one of them ran, 2 - 1 is added and -1 remains.
void UserWnd::forgetSettledChanges(const QHash<const UGTables *, int> &deletesBefore)
{
    DBCtrl *ctrl = db() ? db()->ctrl() : nullptr;
    if (!ctrl)
        return;
    // Decisions without a statement stay: they send nothing.
    int settledFolders = ctrl->settledCount(FolderCtrlId);
    // The counting rests on statements settling in the order in which setChanges() filed them: the
    // settled ones belong to the first entries that have a statement.
    for (auto it = m_folderActions.begin(); settledFolders > 0 && it != m_folderActions.end();) {
        if (getFolderQuery(*it).isEmpty()) {
            ++it;
            continue;
        }
        it = m_folderActions.erase(it);
        --settledFolders;
    }
    int settled = ctrl->settledCount(RightsCtrlId);
    for (auto it = m_publicRights.begin(); settled > 0 && it != m_publicRights.end(); --settled)
        it = m_publicRights.erase(it);
    // Two statements for each removed user, the first of them left out
    // where it ran before.
    const qsizetype revocations = ctrl->settledCount(RevokeCtrlId) + (m_firstRevocationDone ? 1 : 0);
    // With A's first revocation done before and two more settled now, the number is 3: 3 / 2 = 1
    // user, A, is finished, and the odd one is B's first, so m_firstRevocationDone stays true for
    // B.
    const qsizetype revoked = std::min<qsizetype>(revocations / 2, m_removedRightsUsers.size());
    m_removedRightsUsers.erase(m_removedRightsUsers.begin(), m_removedRightsUsers.begin() + revoked);
    m_firstRevocationDone = revocations % 2 != 0 && !m_removedRightsUsers.isEmpty();
    // The domain's user count on the server has changed with every insert
    // and delete that ran: the pending count keeps only what is still to do.
    for (UGTables *rec : std::as_const(m_domains))
        rec->added += deletesBefore.value(rec, 0) - pendingDeletes(rec->users);
    for (auto it = m_newRows.begin(); it != m_newRows.end();) {
        DBRow *row = *it;
        UGTables *rec = m_domains.value(row->text(QStringLiteral("Domain")));
        // A new row that has an original counterpart was inserted on the server: it stops being
        // new, and its place is now part of the server's count.
        if (rec && rec->users->findOrigIndex(row->id()) >= 0) {
            // An activation took no place under the limit.
            if (!m_activatedRows.remove(row))
                --rec->added;
            it = m_newRows.erase(it);
        } else {
            ++it;
        }
    }
}

void UserWnd::resetChanges()
{
    // Empties the controller, the folder, rights and revoke lists too.
    synReset(m_trans);
    // What these sets and lists hold are rows and addresses of changes that have just been taken
    // back; an entry left behind would act on them at the next Apply.
    m_newRows.clear();
    m_activatedRows.clear();
    m_firstRevocationDone = false;
    m_toPublish.clear();
    m_publicRights.clear();
    m_removedRightsUsers.clear();
    m_folderActions.clear();
    clearUsersAddedInAllDomains();
}

bool UserWnd::preAdd(DBRow *row)
{
    if (!DomainFormList<TUserWnd>::preAdd(row))
        return false;
    // An activation takes no place under the limit and skips the check. For the others 0 means no,
    // and the reason has already been shown to the user.
    if (!(flags() & FlagActivate) && checkUsersCountBeforeAdd() == 0)
        return false;
    row->set(QStringLiteral("Domain"), currentDomain());
    row->set("Account_enabled", qint64(1));
    UserWiz::setDefaultValues(row);
    return true;
}

bool UserWnd::showEditDlg(DBRow *row, bool isNew)
{
    UGTables *rec = current();
    if (!rec || !row)
        return false;
    if (isNew && (flags() & FlagActivate)) {
        // Activation of a directory account: no rights change, and no place
        // taken under the domain's limit, by this row or the further rows
        // the picker made.
        const QSet<DBRow *> before = m_newRows;
        if (!activateLdap(row))
            return false;
        m_activatedRows.insert(row);
        // createItem() puts the rows made by the picker into m_newRows, so whatever the copy from
        // before lacks belongs to this activation.
        for (DBRow *made : std::as_const(m_newRows))
            if (!before.contains(made))
                m_activatedRows.insert(made);
        m_publicRights.remove(getAddress(row));
        return true;
    }
    if (isNew) {
        UserWiz wiz(this, row, rec->groups, m_tabAuthTypes, m_tabBackendServer, m_tabTemplate, UserWiz::NoChange,
                    getSmtpLimit(), domainMaximumMessageSize(), publicFoldersPerDomain(), rec->users);
        wiz.initDialog(true);
        if (wiz.exec() != QDialog::Accepted)
            return false;
        // One place under the domain's limit until Apply or Reset.
        ++rec->added;
        if (wiz.exported())
            m_toPublish.insert(row);
        // The address is built only now, because the wizard has just given the row its name. For
        // an existing user, below, it is read before the dialog opens.
        keepPublicRightsChange(getAddress(row), wiz.publicFoldersRights());
        return true;
    }
    const QString address = getAddress(row);
    UserDlg dlg(this, row, rec->groups, m_tabAuthTypes, m_tabBackendServer, publicFolderRightsState(address),
                getSmtpLimit(), domainMaximumMessageSize(), publicFoldersPerDomain(), rec->users);
    dlg.initDialog(true);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    keepPublicRightsChange(address, dlg.publicFoldersRights());
    return true;
}

void UserWnd::keepPublicRightsChange(const QString &address, int state)
{
    // The state the dialog ends with is the pending change: a later edit
    // replaces an earlier one, no change drops it.
    switch (state) {
    case UserDlg::Grant: m_publicRights.insert(address, true); break;
    case UserDlg::Revoke: m_publicRights.insert(address, false); break;
    default: m_publicRights.remove(address); break;
    }
}

// Public folder rights play no part when several users are edited: the dialog is given no state
// for them, and none is kept from it.
bool UserWnd::showMultiEditDlg(const std::vector<DBRow *> &rows)
{
    UGTables *rec = current();
    if (!rec || rows.empty())
        return false;
    UserDlg dlg(this, rows, rec->groups, m_tabAuthTypes, m_tabBackendServer, getSmtpLimit(),
                domainMaximumMessageSize(), publicFoldersPerDomain());
    dlg.initDialog(true);
    return dlg.exec() == QDialog::Accepted;
}

// ---- Removing users ----

bool UserWnd::preRemove()
{
    // -1 asks for each user, -2 means that the rest of the command was cancelled, and 0 or more is
    // the index in m_folderActions of the answer that holds for the remaining users.
    // showFolderDialog() sets the last two.
    m_folderActionForAll = -1;
    // The login's address is read once per command.
    m_loginAddress = loginAddress();
    m_removePublicAdmin = publicAdminAddress();
    m_removePerDomain = publicFoldersPerDomain();
    // While this is set, the checks for each user take the values read just above instead of
    // looking them up again; setChanges() ends it.
    m_removeCommand = true;
    setFlag(FlagRemoving, true);
    // Neither a user of this command nor one awaiting removal receives a
    // folder.
    m_removing.clear();
    for (const UserFolderAction &action : m_folderActions)
        m_removing << action.address.toLower();
    const std::vector<VBaseListItem *> items = selectedItems(false, true);
    m_removeSeveral = items.size() > 1;
    for (VBaseListItem *item : items)
        if (const DBRow *row = item->getRow())
            m_removing << getAddress(row).toLower();
    return true;
}

bool UserWnd::preRemoveItem(VBaseListItem *item)
{
    DBRow *row = item ? item->getRow() : nullptr;
    if (!row)
        return false;
    if (takeForRemoval(row))
        return true;
    // A user who stays may receive a folder later in this command.
    m_removing.removeOne(getAddress(row).toLower());
    return false;
}

// The questions that can refuse a removal come before the notes about the user are changed, so a
// refused user keeps any pending rights change and publishing.
bool UserWnd::takeForRemoval(DBRow *row)
{
    // The address once per user: a command may remove many.
    const QString address = getAddress(row);
    const QString lowerAddress = address.toLower();
    if (isLoginAddress(address, lowerAddress))
        return false;
    if (isPublicAdminAddress(lowerAddress, m_removeCommand ? m_removePublicAdmin : publicAdminAddress())
        && UtDialogs::question(parentOfDialog(), caption(),
                               tr("User '%1' is a public folder administrator. Do you really want to remove "
                                  "him/her?")
                                   .arg(UtDialogs::escape(row->text(QStringLiteral("Name")))),
                               QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
               != QMessageBox::Yes)
        return false;
    // Both answers are read here because the sets lose the row a few lines down, while the steps
    // at the end still depend on them.
    const bool isNew = m_newRows.contains(row);
    // An activated row took no place under the domain's limit: its removal
    // frees none.
    const bool counted = !m_activatedRows.contains(row);
    if (isNew) {
        m_newRows.remove(row);
        m_activatedRows.remove(row);
    } else {
        if (!showFolderDialog(row, address, m_removeSeveral))
            return false;
    }
    m_toPublish.remove(row);
    m_publicRights.remove(address);
    const bool perDomain = m_removeCommand ? m_removePerDomain : publicFoldersPerDomain();
    const bool reload = (flags() & FlagRemoving) != 0;
    setFlag(FlagRemoving, false);
    if (!isNew && UserDlgTempEx<TUserDlg>::hasUserRightsToPublicFolders(address, perDomain, reload))
        m_removedRightsUsers << address;
    if (UGTables *rec = current(); rec && counted)
        --rec->added;
    return true;
}

QString UserWnd::loginAddress() const
{
    QString admin = kont()->loadString(QLatin1String(utKontUser), QString(), QString());
    // A login name without @ is completed with the first primary domain. An empty result means
    // that the address could not be found out, and isLoginAddress() then refuses.
    if (!admin.contains(u'@')) {
        const auto &domains = m_tabDomain->rows();
        // Without a known primary domain nobody can be told apart.
        if (domains.empty())
            return QString();
        admin += u'@' + domains.front()->text(QStringLiteral("Domain"));
    }
    return admin.toLower();
}

bool UserWnd::isUserJustLogined(const DBRow *row)
{
    const QString address = getAddress(row);
    return isLoginAddress(address, address.toLower());
}

bool UserWnd::isLoginAddress(const QString &address, const QString &lowerAddress)
{
    const QString admin = m_removeCommand ? m_loginAddress : loginAddress();
    // Without a known login address each user is treated as the one logged in, so no removal goes
    // through; no warning is shown in this case.
    if (admin.isEmpty())
        return true;
    const bool same = admin == lowerAddress;
    if (same)
        warningMessage(tr("User '%1' is currently logged in. Such user cannot be removed.")
                           .arg(UtDialogs::escape(address)));
    return same;
}

bool UserWnd::showFolderDialog(VBaseListItem *item, bool several)
{
    const DBRow *row = item->getRow();
    return showFolderDialog(row, getAddress(row), several);
}

bool UserWnd::showFolderDialog(const DBRow *row, const QString &address, bool several)
{
    UserFolderAction record;
    record.address = address;
    record.name = row->text(QStringLiteral("Name"));
    record.fullName = row->text(QStringLiteral("Fullname"));
    // After a cancel for all, the remaining users of the command are refused without another
    // question.
    if (m_folderActionForAll == -2)
        return false;
    if (m_folderActionForAll == -1) {
        // The size is what the question shows.
        if (const DBRow *stats = rowStats(row))
            record.size = stats->text(QStringLiteral("QuotaStorage")).toLongLong();
        UserFolderDlg dlg(this, &record, several);
        dlg.setRemoving(m_removing);
        dlg.initDialog(true);
        if (dlg.exec() != QDialog::Accepted) {
            if (dlg.cancelForAll())
                m_folderActionForAll = -2;
            return false;
        }
        // The index is taken before push_back() below, so it names the very record this answer
        // goes into: with 3 records already there it is 3.
        if (dlg.applyForAll())
            m_folderActionForAll = qsizetype(m_folderActions.size());
    } else if (m_folderActionForAll < qsizetype(m_folderActions.size())) {
        // The action and the target are copied from the first answer, but for a move the folder
        // name is filled into this user's own record instead of being copied.
        const UserFolderAction &all = m_folderActions[size_t(m_folderActionForAll)];
        record.action = all.action;
        if (record.action == UserFolderAction::Move)
            UserFolderDlg::fillFolderName(&record);
        record.targetUser = all.targetUser;
    }
    m_folderActions.push_back(record);
    return true;
}

QString UserWnd::getFolderQuery(const UserFolderAction &action)
{
    switch (action.action) {
    case UserFolderAction::Delete:
        return QStringLiteral("select ") + dbFunctionCall(QStringLiteral("DeleteUserFld"), QStringList{action.address});
    case UserFolderAction::Move:
        return QStringLiteral("select ")
            + dbFunctionCall(QStringLiteral("MoveUserToFld"),
                             QStringList{action.targetUser, action.address, action.folderName}, QStringLiteral(","));
    default: return QString();
    }
}

UserDlg::PublicFoldersRights UserWnd::publicFolderRightsState(const QString &address) const
{
    // No entry means no pending change, which is not the same as a stored false: that is a
    // revocation waiting for Apply.
    const auto it = m_publicRights.constFind(address);
    if (it == m_publicRights.cend())
        return UserDlg::NoChange;
    return it.value() ? UserDlg::Grant : UserDlg::Revoke;
}

// ---- Commands ----

void UserWnd::slotStats()
{
    UGTables *rec = current();
    if (!rec)
        return;
    QStringList addresses;
    // Users without statistics are left out here, as the dialog has a row only for those who have
    // some.
    for (DBRow *row : selectedSavedRows(true))
        addresses << getAddress(row);
    UserStatisticDlg dlg(this, addresses, currentDomain(), rec->stats);
    dlg.initDialog(true);
    dlg.exec();
}

void UserWnd::slotRecover()
{
    if (!current())
        return;
    DBTransTab calls(db());
    // results points at rows inside these tables, so calls has to keep them until the dialog has
    // closed.
    calls.setOwnsTables(true);
    std::vector<DBRow *> results;
    for (DBRow *row : selectedSavedRows(false)) {
        auto *call = new DBTable(db(), dbFunctionCall(QStringLiteral("RestoreMsgs"), QStringList{getAddress(row)}),
                                 restoreCols, false, true);
        calls.addTable(call, true);
        if (!synSelect(call, true))
            return;
        // A call can succeed without giving a row; that user is then missing from the results
        // shown.
        if (call->rows().empty())
            continue;
        DBRow *result = call->rows().front().get();
        result->set("Name", row->text(QStringLiteral("Name")));
        results.push_back(result);
    }
    UserRestoreMsgsResultDlg dlg(this, &results);
    dlg.initDialog(true);
    dlg.exec();
}

void UserWnd::slotImport()
{
    const int remaining = checkUsersCountBeforeAdd();
    UGTables *rec = current();
    if (remaining == 0 || !rec)
        return;
    UserImportLoginDlg login(this, m_tabInfo);
    login.initDialog(true);
    if (login.exec() != QDialog::Accepted)
        return;
    // The first user's row is made before the picker opens, since the picker is given it; further
    // ones come from rowList().
    DBRow *row = rec->users->append();
    std::vector<DBRow *> rows;
    {
        // The picker's limit: 0 for none.
        UserActivateDlgTemp<TUserImportDlg> picker(this, rec->users, row, m_tabTemplate, currentDomain(),
                                                   login.m_importTable, login.m_authType,
                                                   remaining == INT_MAX ? 0 : remaining, false);
        picker.initDialog(true);
        if (picker.exec() == QDialog::Accepted) {
            rows.push_back(row);
            const std::vector<DBRow *> more = picker.rowList();
            rows.insert(rows.end(), more.begin(), more.end());
        }
    }
    // A cancelled picker leaves the row appended for it unused, so it is taken out of the table
    // again.
    if (rows.empty()) {
        inStep([rec, row] { rec->users->remove(row); });
        return;
    }
    createItems(rows);
    setChanges();
    // Until Apply the server does not count these users, so checkUsersCountBeforeAdd() has to find
    // them in this number.
    rec->added += int(rows.size());
}

void UserWnd::slotExport()
{
    if (!current())
        return;
    // Publishing reads the users from the server: what is pending goes
    // there first, or nothing is published.
    DBCtrl *ctrl = db() ? db()->ctrl() : nullptr;
    // The folder, rights and revocation lists are asked besides the tables: they can hold work
    // while no row differs, and statements may still wait in the controller.
    const bool pending = m_trans->isChanged() || !m_folderActions.empty() || !m_publicRights.isEmpty()
        || !m_removedRightsUsers.isEmpty() || (ctrl && !ctrl->isEmpty());
    if (pending && !vpbUtSavePreviousChanges(this))
        return;
    // The rows are collected after the save, so that the dialog gets the selection as the save has
    // left it.
    QList<DBRow *> rows;
    for (VBaseListItem *item : selectedItems(false, false))
        if (DBRow *row = item->getRow())
            rows << row;
    UserExportDlg dlg(this, &rows, currentDomain(), false);
    dlg.initDialog(true);
    dlg.exec();
}
