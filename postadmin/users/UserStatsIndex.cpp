/*
 * Finds the statistics row of a user by a binary search over hashes. The first find() after a
 * change of table, row generation or domain scans the table once and sorts the hashes; later calls
 * reuse them. The row pointers are good only as long as the table's rows are, so the owner must
 * reset the index when it deletes the table.
 */
#include "UserStatsIndex.h"

#include "DBKols.h"
#include "DBRow.h"
#include "DBTable.h"

#include <QHash>

#include <algorithm>

namespace {

// The login name of an address when its domain is the one given.
bool nameOf(const QString &address, const QString &domain, QStringView *name)
{
    // The last @ splits the address, so a login name may itself hold one.
    const qsizetype at = address.lastIndexOf(u'@');
    if (at < 0 || QStringView(address).mid(at + 1).compare(domain, Qt::CaseInsensitive) != 0)
        return false;
    *name = QStringView(address).left(at);
    return true;
}

} // namespace

DBRow *UserStatsIndex::find(const DBTable *stats, const QString &domain, const QString &name)
{
    if (!stats || !stats->isLoaded())
        return nullptr;
    if (stats != m_table || stats->rowsGeneration() != m_generation
        || m_domain.compare(domain, Qt::CaseInsensitive) != 0) {
        m_table = stats;
        m_generation = stats->rowsGeneration();
        m_domain = domain;
        m_rows.clear();
        // Without a User column the index stays empty and lookups give null until the table, its
        // rows or the domain change.
        m_column = stats->kols() ? stats->kols()->kolIndex(QStringLiteral("User")) : -1;
        if (m_column >= 0) {
            m_rows.reserve(stats->rows().size());
            for (const auto &row : stats->rows()) {
                const QString address = row->text(m_column);
                QStringView login;
                if (nameOf(address, domain, &login))
                    m_rows.emplace_back(qHash(login.toString().toLower()), row.get());
            }
            // Stable: among equal hashes the first row of a user comes first.
            std::stable_sort(m_rows.begin(), m_rows.end(),
                             [](const auto &a, const auto &b) { return a.first < b.first; });
            // The reserve counted the rows of other domains too; the spare room is given back.
            m_rows.shrink_to_fit();
        }
    }
    if (m_rows.empty())
        return nullptr;
    const QString lower = name.toLower();
    const std::size_t hash = qHash(lower);
    auto it = std::lower_bound(m_rows.begin(), m_rows.end(), hash,
                               [](const auto &entry, std::size_t h) { return entry.first < h; });
    // Different names can share a hash, so each candidate's name is compared before its row is
    // returned.
    for (; it != m_rows.end() && it->first == hash; ++it) {
        const QString address = it->second->text(m_column);
        QStringView login;
        // A name stored as asked for needs no lower-case copy.
        if (nameOf(address, m_domain, &login) && (login == lower || login.toString().toLower() == lower))
            return it->second;
    }
    return nullptr;
}
