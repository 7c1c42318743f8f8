#include "UserStatsIndex.h"

#include "DBRow.h"
#include "DBKols.h"
#include "DBTable.h"

DBRow *UserStatsIndex::find(const DBTable *stats, const QString &address)
{
    if (!stats || !stats->isLoaded())
        return nullptr;
    if (stats != m_table || stats->rowsGeneration() != m_generation) {
        m_table = stats;
        m_generation = stats->rowsGeneration();
        m_rows.clear();
        const int column = stats->kols() ? stats->kols()->kolIndex(QStringLiteral("User")) : -1;
        if (column >= 0) {
            m_rows.reserve(qsizetype(stats->rows().size()));
            // Backwards, so that the first row of an address is the one kept.
            const auto &rows = stats->rows();
            for (auto it = rows.rbegin(); it != rows.rend(); ++it)
                m_rows.insert((*it)->text(column).toLower(), it->get());
        }
    }
    return m_rows.value(address.toLower(), nullptr);
}
