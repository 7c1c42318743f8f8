#pragma once

#include "DBCOL.h"
#include "DomainFormList.h"
#include "TUserDlg.h"
#include "TUserWnd.h"
#include "UserDlgTempEx.h"
#include "UserFolderAction.h"
#include "UserStatsIndex.h"

#include <QMap>
#include <QHash>
#include <QSet>
#include <QStringList>

#include <climits>

#include <functional>
#include <memory>
#include <vector>

class DBRow;
class DBTable;
class DBTransTab;
class QTreeWidgetItem;
class VpbUserTable;

// The Users section: the user accounts of one mail domain at a time. Each
// domain's User and Group tables are loaded on its first visit and kept for
// the window's life (switching back refills the list from memory); the
// domain's statistics are loaded after its users, and the list is filled
// once they arrived. Statistics and the recovery of deleted items act on
// the selected users that exist on the server.
class UserWnd : public DomainFormList<TUserWnd>
{
    Q_OBJECT

public:
    // Ids of the entries the window adds to the list's popup.
    enum PopupId { PopupRecover = 51, PopupStats = 52, PopupImport = 53, PopupPublish = 54 };
    // The change-controller ids of the statements that are no table
    // difference; above every table position, so that they follow the row
    // changes.
    enum CtrlId { FolderCtrlId = INT_MAX - 2, RightsCtrlId = INT_MAX - 1, RevokeCtrlId = INT_MAX };

    // One loaded domain: its tables and the count of users added minus
    // those removed since the last Apply or Reset. The User and Group
    // tables belong to the window's table set; the statistics table (null
    // until first loaded) to the record.
    struct UGTables
    {
        virtual ~UGTables();
        VpbUserTable *users = nullptr;
        DBTable *groups = nullptr;
        DBTable *stats = nullptr;
        int added = 0;
        UserStatsIndex statsIndex;
        // The list's rows of every user of the domain, kept while the list
        // shows another domain (of one domain at a time: the one left
        // last), in table order; with the users' rows, the statistics and
        // the shown columns they were made from.
        QList<QTreeWidgetItem *> keptRows;
        quint64 keptGeneration = 0;
        const DBTable *keptStats = nullptr;
        quint64 keptStatsGeneration = 0;
        QList<int> keptColumns;
    };

    // The columns of a domain's "User" table and of its statistics
    // ("ShowUserStats"), as this window reads them.
    static const DBCOL userColumns[];
    static const DBCOL statsColumns[];

    explicit UserWnd(QWidget *parent = nullptr);
    ~UserWnd() override;

    void setControlsEnabled(bool on) override;
    bool applyChanges() override;
    void resetChanges() override;
    void setChanges() override;
    bool toForm() override;
    void setCols(bool *sorting) override;
    // A refill keeps the rows of every user of the domain listed before
    // (see UGTables::keptRows); it puts a domain's kept rows back while
    // they still show what they were made from, and makes rows otherwise.
    void updateView() override;
    // Rows taken out of the table and the list alike keep the list's rows
    // fit to be kept.
    void add() override;
    void remove() override;
    VBaseListItem *createItem(DBRow *row) override;
    DBTable *table() const override;
    // The base's directory-service choice, then, unless that activates a
    // directory account, the domain's user limit; fills the new row's
    // domain and defaults.
    bool preAdd(DBRow *row) override;
    bool showEditDlg(DBRow *row, bool isNew) override;
    // The removal of users: no "for all" choice yet; then per user the
    // checks, the folder question and the pending lists.
    bool preRemove() override;
    bool preRemoveItem(VBaseListItem *item) override;
    // The row is the administration login's own account (warned); true also
    // without a known primary domain for a login without "@" (silently).
    bool isUserJustLogined(const DBRow *row);
    // Asks what becomes of the folder of a user on the server; false keeps
    // the user.
    bool showFolderDialog(VBaseListItem *item, bool several);
    // The statement of a folder decision, empty for none.
    static QString getFolderQuery(const UserFolderAction &action);
    const std::vector<UserFolderAction> &folderActions() const { return m_folderActions; }
    const QStringList &removedRightsUsers() const { return m_removedRightsUsers; }
    bool showMultiEditDlg(const std::vector<DBRow *> &rows) override;
    void selectionChanged() override;
    void loadDataDomain(const QString &domain, bool dropQueued) override;
    QString domainColumn() override;
    bool domainLoaded(const QString &domain) override;

    // The count of users on the server (of the domain when given); -1 when
    // the request fails or returns no row (the error shown when asked).
    int usersDatabaseCount(const QString &domain, bool showError = false);
    // How many users the combo's domain may still take: INT_MAX without a
    // limit, 0 after the limit warning (or the error of a failed count).
    int checkUsersCountBeforeAdd();
    static QString getAddress(const DBRow *row);
    QString getDefaultAddressBook() const;
    // The public address book the users of a domain are published into.
    QString addressBookOf(const QString &domain) const;
    // The server keeps public folders per domain (the first Misc row).
    bool publicFoldersPerDomain() const;
    // The pending change of an address's public-folder right: 0 none, 1
    // grant, 2 revoke.
    UserDlgTempEx<TUserDlg>::PublicFoldersRights publicFolderRightsState(const QString &address) const;
    // The pending public-folder rights by address (true: grant).
    const QMap<QString, bool> &publicRights() const { return m_publicRights; }
    bool isPublicFolderAdministrator(const DBRow *row) const;
    // The statistics row of a user of the chosen domain (letter case
    // ignored), or null.
    DBRow *rowStats(const DBRow *row) const;
    int getSmtpLimit() const;
    int usersAddedInAllDomains() const;
    void clearUsersAddedInAllDomains();
    // Bit 1: a selected user exists on the server; bit 2: a selected user
    // has a statistics row.
    int selectItemsFlags() const;
    // Reads the statistics of every cached domain that has them again; the
    // list's items then show the rows read.
    void reloadStats();

    // The record of the chosen domain, or null before its first load.
    UGTables *current() const;
    UGTables *record(const QString &domain) const { return m_domains.value(domain); }
    bool isNewRow(DBRow *row) const { return m_newRows.contains(row); }
    DBTransTab *tableSet() const { return m_trans; }
    // The user templates of every domain, as loaded.
    DBTable *templateTable() const { return m_tabTemplate; }

public slots:
    void slotStats() override;
    void slotExport() override;
    void slotImport() override;
    void slotRecover() override;
    void slotUsersLoaded();

private:
    // The selected user rows in list order that exist on the server.
    std::vector<DBRow *> selectedSavedRows(bool withStats) const;
    // The administration login as an address in lower case: a name without
    // "@" completed with the primary domain; empty without one.
    QString loginAddress() const;
    // The checks, the folder question and the pending lists of one user of
    // a remove command; false keeps the user.
    bool takeForRemoval(DBRow *row);
    // The address (and the same in lower case) is the administration
    // login's own (warned); true also without a known primary domain.
    bool isLoginAddress(const QString &address, const QString &lowerAddress);
    // The folder question for the user of `row` at `address`.
    bool showFolderDialog(const DBRow *row, const QString &address, bool several);
    // The public folder administrator's address in lower case (empty
    // without a Misc row), and whether a lower-case address is it.
    QString publicAdminAddress() const;
    static bool isPublicAdminAddress(const QString &lowerAddress, const QString &publicAdmin);
    // After a failed Apply: drops from the pending lists what went through;
    // `deletesBefore` holds each domain's pending removals before it.
    void forgetSettledChanges(const QHash<const UGTables *, int> &deletesBefore);
    // The loaded users no longer among the table's rows (removals not yet
    // on the server).
    static int pendingDeletes(const DBTable *users);
    // A dialog's final public-folder rights state (0 none, 1 grant, 2
    // revoke) as the address's pending change.
    void keepPublicRightsChange(const QString &address, int state);
    // Publishes the users the wizard marked into their domains' address
    // books; the failures in one warning.
    void publishQueued();
    void showRecover(bool on);
    // Points every item of the list at its statistics row of the chosen
    // domain's current table (or none), shown again when asked.
    void rebindStats(bool show);
    // The registry indices of the shown columns.
    QList<int> shownColumns() const;
    // Takes the list's rows out into their domain's record when they are
    // the rows of all its users, made from its rows as they are.
    void keepListedRows();
    // Puts the domain's kept rows into the list being refilled; false (and
    // nothing put) when there are none or they no longer show the domain's
    // rows as they are. Kept rows that stay out are deleted.
    bool putKeptRows(UGTables *rec);
    void dropKeptRows(UGTables *rec);
    // Runs an action that changes the rows of the chosen domain's table
    // and the list's rows alike.
    void inStep(const std::function<void()> &action);

    DBTable *m_tabLdap = nullptr;
    DBTable *m_tabAuthTypes = nullptr;
    DBTable *m_tabTemplate = nullptr;
    DBTable *m_tabInfo = nullptr;
    DBTable *m_tabBackendServer = nullptr;
    DBTable *m_tabMisc = nullptr;
    DBTable *m_tabSmtp = nullptr;
    DBTable *m_tabDomain = nullptr;
    DBTransTab *m_trans = nullptr;
    DBTransTab *m_transLoad = nullptr;
    QString m_removeText;
    QString m_removePopupText;
    QMap<QString, UGTables *> m_domains;
    QSet<DBRow *> m_toPublish;
    QSet<DBRow *> m_newRows;
    // The new rows activated from the directory service through Add: they
    // take no place under the domain's user limit.
    QSet<DBRow *> m_activatedRows;
    QStringList m_removedRightsUsers;
    // The first of the two revocations of m_removedRightsUsers' first
    // address ran in an Apply that failed after it.
    bool m_firstRevocationDone = false;
    QMap<QString, bool> m_publicRights;
    std::vector<UserFolderAction> m_folderActions;
    // -1 ask, -2 "Cancel for All" chosen, else the entry chosen for all.
    qsizetype m_folderActionForAll = -1;
    // The addresses (lower case) removed in this command or pending
    // removal: never the receiver of a folder.
    QStringList m_removing;
    bool m_removeSeveral = false;
    // Within a remove command: the login's address (lower case; empty
    // without a known primary domain), read once by preRemove.
    bool m_removeCommand = false;
    QString m_loginAddress;
    // Within a remove command: the public folder administrator (lower
    // case) and the per-domain public folders setting, read once.
    QString m_removePublicAdmin;
    bool m_removePerDomain = false;
    // The domain whose users the list shows, all of them, made from its
    // rows at this generation with these columns; null for anything else.
    UGTables *m_listedRec = nullptr;
    // The domain whose rows were kept last (see UGTables::keptRows).
    const UGTables *m_keptRec = nullptr;
    quint64 m_listedGeneration = 0;
    QList<int> m_listedColumns;
};
