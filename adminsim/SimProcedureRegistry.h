#pragma once

#include "SimProcedure.h"

#include <QList>

#include <optional>
#include <shared_mutex>

// The server functions by name (ASCII case ignored).
class SimProcedureRegistry
{
public:
    // Adds or replaces the function of that name.
    void add(const SimProcedure &procedure);
    // False when there is no function of that name.
    bool remove(const QString &name);
    std::optional<SimProcedure> find(const QString &name) const;

private:
    mutable std::shared_mutex m_lock;
    QList<SimProcedure> m_procedures;
};
