#include "SimProcedureRegistry.h"

void SimProcedureRegistry::add(const SimProcedure &procedure)
{
    QWriteLocker lock(&m_lock);
    for (SimProcedure &p : m_procedures) {
        if (p.name.compare(procedure.name, Qt::CaseInsensitive) == 0) {
            p = procedure;
            return;
        }
    }
    m_procedures.append(procedure);
}

std::optional<SimProcedure> SimProcedureRegistry::find(const QString &name) const
{
    QReadLocker lock(&m_lock);
    for (const SimProcedure &p : m_procedures) {
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return p;
    }
    return std::nullopt;
}
