#pragma once

#include "DBCOL.h"
#include "DBTable.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// The members or the moderators of one mailing list, read through
// "MListList" and changed through "MListAdd" and "MListChange". Removals
// are not part of the table's differences: each vanished row's "MListDel"
// is collected in a pending list, which the owner files separately (so
// that every removal goes before the list rows change) and empties.
//
// Addresses are the key and compare ignoring case; full names compare
// exactly, so a change of their letter case is sent.
class VpbMListTable : public DBTable
{
    Q_OBJECT

public:
    static const DBCOL columns[];

    VpbMListTable(DBConn *conn, const QString &listName, const QString &domain, const QString &kind,
                  bool isNew);
    ~VpbMListTable() override;

    const QString &listName() const { return m_listName; }
    const QString &domain() const { return m_domain; }
    const QString &kind() const { return m_kind; }
    bool isNew() const { return m_isNew; }

    // Removes every current row, first row first.
    void removeAllRows();
    // The differences computed from the loaded rows in full (so that every
    // vanished row's removal is collected again): the additions and
    // changes.
    QStringList &fullDiff();

    QStringList makeInsert(DBRow *row) override;
    QStringList makeUpdate(DBRow *oldRow, DBRow *row) override;
    QStringList makeRemove(DBRow *row) override;

    // The removal statements collected since the owner last emptied them.
    QStringList pendingRemovals() const;
    void clearPendingRemovals()
    {
        m_pendingRemovals.clear();
        m_pendingStatements.clear();
    }
    // The collected removals as the owner files them with the change
    // controller; they are remembered as filed.
    QStringList fileRemovals();
    // The first `count` filed removals went through: their rows leave both
    // baselines, so no later difference removes them again.
    void acceptRemovals(int count);
    void forgetFiledRemovals() { m_filedRemovals.clear(); }

private:
    struct Removal
    {
        QString statement;
        int rowId = 0;
    };

    QString call(const QString &procedure, const QStringList &arguments) const;

    QString m_kind;
    QString m_listName;
    QString m_domain;
    bool m_isNew = false;
    QList<Removal> m_pendingRemovals;
    // The statements of m_pendingRemovals, so that each is collected once.
    QSet<QString> m_pendingStatements;
    QList<Removal> m_filedRemovals;
};
