#pragma once

#include "DomainItem.h"
#include "TDomainWnd.h"
#include "VFormList.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <unordered_map>

class DBTable;
class DBTransTab;
class QAction;
struct DomainState;

// The Domains section: the mail domains ("Domain", alias rows folded into
// their domain's row), the server's Internet host name and public-folder
// option ("Misc"), each domain's directory-service mapping ("Ldap") and the
// server-wide web-mail logo. Domains are edited in the domain dialog;
// changes go out with Apply in this order: mapping removals, domains,
// options, logo calls, then mapping insertions and updates.
class DomainWnd : public VFormList<TDomainWnd>
{
    Q_OBJECT

public:
    // Control ids of the window's statements, in sending order.
    enum CtrlId { MappingRemovals = 0, Domains = 1, Options = 2, Logos = 3, MappingWrites = 4 };

    // The mapping row of a domain without one, and of one whose stored
    // mapping is to be removed.
    static const QString ignoredMapping;
    static const QString deletedMapping;

    explicit DomainWnd(QWidget *parent = nullptr);
    ~DomainWnd() override;

    DBTable *table() const override;
    DBTable *optionTable() const { return m_optionTable; }
    DBTable *mappingTable() const { return m_mappingTable; }
    DBTable *logoTable() const { return m_logoTable; }
    DBTransTab *tableSet() const { return m_set; }

    void loadData(bool clearQueue) override;
    void setCols(bool *sorting) override;
    VBaseListItem *createItem(DBRow *row) override;
    bool preAdd(DBRow *row) override;
    void postAdd(VBaseListItem *item) override;
    bool showEditDlg(DBRow *row, bool isNew) override;
    void postEdit(const std::vector<VBaseListItem *> &items) override;
    bool preRemoveItem(VBaseListItem *item) override;
    void selectionChanged() override;
    void commandProcessing(int command) override;

    bool toForm() override;
    void fromForm() override;
    void setChanges() override;
    bool applyChanges() override;
    void acceptSettledChanges() override;
    void resetChanges() override;

    // The removal checks: true when the domain still owns such objects or
    // when the selection fails; with `show` the refusal is shown.
    bool hasAlias(const QString &domain, bool show);
    bool containsUser(const QString &domain, bool show);
    bool containsGroup(const QString &domain, bool show);
    bool containsTemplate(const QString &domain, bool show);

    // The mapping row of the domain (found ignoring letter case), or a new
    // placeholder row; `isNew` tells which.
    DBRow *getLDAPRow(const QString &domain, bool *isNew);
    // The state kept for a domain row; null for a row without one.
    DomainState *state(const DBRow *row) const;
    DomainItem *primaryItem() const { return m_primary; }
    // Empties every domain's backup slots.
    void initBackup();
    // The logo calls of every domain whose holder has a pending choice, in
    // table order.
    QStringList logoDiff() const;
    // The first `count` holders with a pending choice (in logoDiff's order;
    // -1: all) take it as stored.
    void logoApply(int count = -1);

public slots:
    void slotSetAsPrimary() override;
    void slotAdvanced() override;

private:
    DomainState *stateFor(DBRow *row);
    void dropState(const DBRow *row);
    DBRow *optionRow() const;
    void rebuildAliasIndex();
    // The stored mapping rows by domain name in lower case, built once per
    // fill: looking each domain up by scanning the mapping table (which
    // also holds a placeholder per unmapped domain) would be quadratic.
    void rebuildMappingIndex();
    void beforeLDAPApply();
    void postLDAPApply();
    // One selection of the check: whether a row of `table` belongs to the
    // domain (`localOnly`: and is a local account).
    bool owns(const QString &table, const QString &domain, bool localOnly, const QString &where,
              const QString &message, bool show);

    DBTable *m_table = nullptr;
    DBTable *m_optionTable = nullptr;
    DBTable *m_mappingTable = nullptr;
    DBTable *m_logoTable = nullptr;
    DBTransTab *m_set = nullptr;
    DomainItem *m_primary = nullptr;
    QAction *m_actSetPrimary = nullptr;
    DomainItem::AliasIndex m_aliases;
    QHash<QString, DBRow *> m_mappings;
    std::unordered_map<int, std::unique_ptr<DomainState>> m_states;
};
