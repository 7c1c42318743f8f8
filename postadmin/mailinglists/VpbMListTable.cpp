/*
 * Turns edits of a list's members or moderators into MListAdd, MListChange and MListDel calls.
 * Additions and changes are returned as differences, while removals are queued with their row ids.
 * The owner takes the queue with fileRemovals() and then reports through acceptRemovals() how many
 * went through, counted from the front, so the filing order has to be kept.
 */
#include "VpbMListTable.h"

#include "DBRow.h"
#include "DBUtil.h"
#include "tinydb_defs.h"

#include <algorithm>
#include <vector>

const DBCOL VpbMListTable::columns[] = {{TinyDBString, "Email", 1}, {TinyDBString, "FullName", 0}, {0, nullptr, 0}};

VpbMListTable::VpbMListTable(DBConn *conn, const QString &listName, const QString &domain, const QString &kind,
                             bool isNew)
    : DBTable(conn, dbFunctionCall(QStringLiteral("MListList"), QStringList{listName, domain, kind}, QStringLiteral(",")),
              columns, false, true, nullptr, nullptr, false, false),
      m_kind(kind), m_listName(listName), m_domain(domain), m_isNew(isNew)
{
}

VpbMListTable::~VpbMListTable() = default;

QString VpbMListTable::call(const QString &procedure, const QStringList &arguments) const
{
    return QStringLiteral("select ") + dbFunctionCall(procedure, arguments, QStringLiteral(","));
}

void VpbMListTable::removeAllRows()
{
    // In one pass; the removals are recorded first row first.
    std::vector<DBRow *> all;
    // The pointers are gathered first, so rows() is not being walked while remove() takes rows out
    // of it.
    all.reserve(rows().size());
    for (const auto &row : rows())
        all.push_back(row.get());
    remove(all);
}

QStringList &VpbMListTable::fullDiff()
{
    // Must be cleared before diff(), or the comparison would not start again from the loaded rows.
    m_tracked = false;
    return diff();
}

QStringList VpbMListTable::makeInsert(DBRow *row)
{
    return {call(QStringLiteral("MListAdd"),
                 {m_listName, m_domain, row->text(QStringLiteral("Email")), m_kind, row->text(QStringLiteral("FullName"))})};
}

QStringList VpbMListTable::makeUpdate(DBRow *oldRow, DBRow *row)
{
    const QString oldEmail = oldRow->text(QStringLiteral("Email"));
    const QString email = row->text(QStringLiteral("Email"));
    // The address is the key (letter case ignored); the full name is shown
    // as typed, so its letter case counts.
    const bool emailChanged = !isEqualValue(oldEmail, email, true);
    const bool nameChanged = !sameText(oldRow, row, kols()->kolIndex(QStringLiteral("FullName")));
    if (!emailChanged && !nameChanged)
        return {};
    // The old address identifies the entry to change; the new one follows the kind.
    return {call(QStringLiteral("MListChange"),
                 {m_listName, m_domain, oldEmail, m_kind, email, row->text(QStringLiteral("FullName"))})};
}

QStringList VpbMListTable::makeRemove(DBRow *row)
{
    const QString statement =
        call(QStringLiteral("MListDel"), {m_listName, m_domain, row->text(QStringLiteral("Email")), m_kind});
    // Computing the differences again visits the same vanished rows; the set keeps a repeated
    // statement from being queued twice, and the list keeps the order.
    if (!m_pendingStatements.contains(statement)) {
        m_pendingStatements.insert(statement);
        m_pendingRemovals.append({statement, row->id()});
    }
    return {};
}

QStringList VpbMListTable::pendingRemovals() const
{
    QStringList out;
    out.reserve(m_pendingRemovals.size());
    for (const Removal &r : m_pendingRemovals)
        out << r.statement;
    return out;
}

QStringList VpbMListTable::fileRemovals()
{
    // A copy, so clearing or extending the pending list later does not shift the positions
    // acceptRemovals() counts from.
    m_filedRemovals = m_pendingRemovals;
    return pendingRemovals();
}

void VpbMListTable::acceptRemovals(int count)
{
    // With three removals filed, a count of 5 is taken as 3 and a count of -1 as 0, which changes
    // nothing.
    count = std::clamp(count, 0, int(m_filedRemovals.size()));
    QList<int> gone;
    for (int i = 0; i < count; ++i)
        gone << m_filedRemovals.at(i).rowId;
    if (gone.isEmpty())
        return;
    const auto drop = [&gone](DBRowList &list) {
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&gone](const std::unique_ptr<DBRow> &r) { return gone.contains(r->id()); }),
                   list.end());
    };
    // Erasing destroys the DBRow objects in both lists, so pointers to them end here and the index
    // and tracking state are dropped right after.
    drop(m_origRows);
    drop(m_tempRows);
    m_indexValid = false;
    m_tracked = false;
    // The entries left move to the front, so a further call counts on from the first removal not
    // yet accepted.
    m_filedRemovals.remove(0, count);
}
