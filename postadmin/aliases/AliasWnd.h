#pragma once

#include "DBCOL.h"
#include "DomainFormList.h"
#include "TAliasWnd.h"

class DBRow;
class DBTable;
class DBTransTab;

// The Aliases section: the aliases of one mail domain at a time. One load
// brings the aliases of every domain (with the mail plugins and whether
// public folders are kept per domain), so switching domains refills the
// list from memory. Add and Edit open the alias dialog; Check address
// shows how the server resolves an address.
class AliasWnd : public DomainFormList<TAliasWnd>
{
    Q_OBJECT

public:
    // The columns of "Alias", "ProgramList()" and "Misc" as this window
    // reads them.
    static const DBCOL aliasColumns[];
    static const DBCOL programListColumns[];
    static const DBCOL miscColumns[];

    explicit AliasWnd(QWidget *parent = nullptr);
    ~AliasWnd() override;

    void setControlsEnabled(bool on) override;
    bool applyChanges() override;
    void resetChanges() override;
    void setChanges() override;
    void postDataLoaded() override;
    void setCols(bool *sorting) override;
    VBaseListItem *createItem(DBRow *row) override;
    DBTable *table() const override;
    bool preAdd(DBRow *row) override;
    bool showEditDlg(DBRow *row, bool isNew) override;
    void loadDataDomain(const QString &domain, bool dropQueued) override;
    QString domainColumn() override;
    bool domainLoaded(const QString &domain) override;

    DBTable *programListTable() const { return m_tabProgramList; }

public slots:
    void slotCheck() override;

private:
    DBTable *m_tabAlias = nullptr;
    DBTable *m_tabProgramList = nullptr;
    DBTable *m_tabMisc = nullptr;
    DBTransTab *m_trans = nullptr;
};
