/*
 * Keeps the server functions in a list searched from the front; changes take the lock alone,
 * lookups share it.
 */
#include "SimProcedureRegistry.h"

#include <mutex>

void SimProcedureRegistry::add(const SimProcedure &procedure)
{
    const std::unique_lock lock(m_lock);
    for (SimProcedure &p : m_procedures) {
        if (p.name.compare(procedure.name, Qt::CaseInsensitive) == 0) {
            // Replacing in place keeps one entry per name, which lets remove() stop at its first
            // match.
            p = procedure;
            return;
        }
    }
    m_procedures.append(procedure);
}

// Returns a copy, which stays usable after the lock is released even if another thread replaces
// the entry.
std::optional<SimProcedure> SimProcedureRegistry::find(const QString &name) const
{
    const std::shared_lock lock(m_lock);
    for (const SimProcedure &p : m_procedures) {
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return p;
    }
    return std::nullopt;
}

bool SimProcedureRegistry::remove(const QString &name)
{
    const std::unique_lock lock(m_lock);
    for (qsizetype i = 0; i < m_procedures.size(); ++i) {
        if (m_procedures.at(i).name.compare(name, Qt::CaseInsensitive) == 0) {
            m_procedures.removeAt(i);
            return true;
        }
    }
    return false;
}
