#pragma once

#include "DBCOL.h"
#include "DomainFormList.h"
#include "TGroupWnd.h"

#include <QList>
#include <QMap>
#include <QString>

class DBRow;
class DBTable;
class DBTransTab;

// The Groups section: the groups of one mail domain at a time. A domain's
// Group and User tables are loaded on its first visit and kept for the
// window's life; membership lives in the users' "Groups" column, so the
// window edits those rows too. One Apply saves every cached domain (per
// domain the groups, then the users), then publishes the groups the wizard
// was asked to publish.
class GroupWnd : public DomainFormList<TGroupWnd>
{
    Q_OBJECT

public:
    // One loaded domain's tables (owned by the window's table set).
    struct UGTables
    {
        DBTable *groups = nullptr;
        DBTable *users = nullptr;
    };

    static const DBCOL groupColumns[];
    static const DBCOL userColumns[];

    explicit GroupWnd(QWidget *parent = nullptr);
    ~GroupWnd() override;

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
    bool showEditDlg(DBRow *row, bool isNew) override;
    bool preRemoveItem(VBaseListItem *item) override;
    void selectionChanged() override;
    void loadDataDomain(const QString &domain, bool dropQueued) override;
    QString domainColumn() override;
    bool domainLoaded(const QString &domain) override;

    // Takes `group` out of the Groups text of the cached users of `domain`.
    void removeGroupFromUsers(const QString &group, const QString &domain);

    // The record of a domain (as the combo shows it), or null.
    const UGTables *record(const QString &domain) const;
    const QList<DBRow *> &toPublish() const { return m_toPublish; }
    DBTransTab *tableSet() const { return m_trans; }

public slots:
    void slotExport() override;

private:
    // Publishes the queued groups; the ones that failed, with the reason,
    // in one warning.
    void publishQueued();

    DBTable *m_tabLdap = nullptr;
    DBTransTab *m_trans = nullptr;
    DBTransTab *m_transLoad = nullptr;
    QMap<QString, UGTables> m_domains;
    QList<DBRow *> m_toPublish;
};
