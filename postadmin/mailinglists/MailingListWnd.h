#pragma once

#include "DBCOL.h"
#include "DomainFormList.h"
#include "TMailingListWnd.h"

#include <QStringList>

#include <map>
#include <tuple>
#include <utility>

class DBTable;
class DBTransTab;
class MailingListItem;
class VpbFolderAclTable;
class VpbMListTable;

// The Mailing Lists section: the lists of one mail domain at a time. One
// "MailingList" table holds the lists of every domain; each list's
// members, moderators and archive readers live in tables of their own,
// made when the list is first edited or removed and kept (with their
// edits) for the window's life. Apply sends, in this order: every member
// and moderator removal, the list rows, the member and moderator additions
// and changes, then the archive access rights.
class MailingListWnd : public DomainFormList<TMailingListWnd>
{
    Q_OBJECT

public:
    static const DBCOL listColumns[];

    explicit MailingListWnd(QWidget *parent = nullptr);
    ~MailingListWnd() override;

    void dataLoaded() override;
    void setControlsEnabled(bool on) override;
    bool applyChanges() override;
    void acceptSettledChanges() override;
    void resetChanges() override;
    void setChanges() override;
    bool toForm() override;
    void setCols(bool *sorting) override;
    VBaseListItem *createItem(DBRow *row) override;
    DBTable *table() const override;
    bool preAdd(DBRow *row) override;
    bool preRemoveItem(VBaseListItem *item) override;
    void add() override;
    void selectionChanged() override;
    bool editItem(const std::vector<VBaseListItem *> &items) override;
    void loadDataDomain(const QString &domain, bool dropQueued) override;
    QString domainColumn() override;
    bool domainLoaded(const QString &domain) override;

    // A list's tables, made on first request (`isNew`: for a list the
    // server does not have yet; used only when the table is made).
    VpbMListTable *getMListTable(const QString &name, const QString &domain, const QString &kind, bool isNew);
    VpbFolderAclTable *getFolderAclTable(const QString &name, const QString &domain, bool isNew);
    // Gives a list the wizard created its tables and fills them.
    void postAdd(MailingListItem *item, const QStringList &moderators, const QStringList &members,
                 const QStringList &readers);
    // Address and full name, two texts an entry; an unpaired last text is ignored.
    static void appendFromStringList(VpbMListTable *table, const QStringList &cells);
    // Withdraws every reader, then grants each user of the list.
    static void appendFromStringList(VpbFolderAclTable *table, const QStringList &users);
    void clearRemove();

    bool tablesReady() const { return m_transDomain != nullptr; }
    int memberTableCount() const { return int(m_memberTables.size()); }
    int aclTableCount() const { return int(m_aclTables.size()); }

private:
    using MemberKey = std::tuple<QString, QString, QString>;
    using AclKey = std::pair<QString, QString>;

    // The list's tables into the item (made when missing; `isNew` as for
    // getMListTable).
    void attachTables(MailingListItem *item, bool isNew);
    bool anonymousAccess() const;
    // After a failed Apply: the tables take the share of their statements
    // that went through.
    void acceptSettledStatements();

    DBTable *m_tabList = nullptr;
    DBTable *m_tabLanguages = nullptr;
    DBTable *m_tabNntp = nullptr;
    DBTransTab *m_trans = nullptr;
    DBTransTab *m_transDomain = nullptr;
    DBTransTab *m_transAcl = nullptr;
    std::map<MemberKey, VpbMListTable *> m_memberTables;
    std::map<AclKey, VpbFolderAclTable *> m_aclTables;
    // The control ids of the last registration.
    std::map<VpbMListTable *, int> m_removalIds;
    int m_listId = -1;
    int m_collectedId = -1;
};
