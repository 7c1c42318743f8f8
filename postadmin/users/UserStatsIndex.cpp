#include "UserStatsIndex.h"

#include "DBKols.h"
#include "DBRow.h"
#include "DBTable.h"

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
        const int column = stats->kols() ? stats->kols()->kolIndex(QStringLiteral("User")) : -1;
        if (column >= 0) {
            m_rows.reserve(qsizetype(stats->rows().size()));
            // Backwards, so that the first row of a user is the one kept.
            const auto &rows = stats->rows();
            for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
                const QString address = (*it)->text(column);
                const qsizetype at = address.lastIndexOf(u'@');
                if (at >= 0 && QStringView(address).mid(at + 1).compare(domain, Qt::CaseInsensitive) == 0)
                    m_rows.insert(address.left(at).toLower(), it->get());
            }
        }
    }
    return m_rows.value(name.toLower(), nullptr);
}
