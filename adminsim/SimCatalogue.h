#pragma once

#include "SimTable.h"

#include <QList>

#include <optional>
#include <shared_mutex>

// The tables adminsim knows. Names are compared ignoring ASCII case; the
// catalogue's spelling is the one used for storage and in results.
class SimCatalogue
{
public:
    // Adds or replaces the table of that name. Returns false for a name or a
    // column name that is not a valid identifier of the dialect, or for a
    // column that appears twice.
    bool add(const SimTable &table, QString *error = nullptr);
    // False when there is no table of that name.
    bool remove(const QString &name);
    std::optional<SimTable> table(const QString &name) const;
    QList<SimTable> tables() const;

    static bool isValidName(const QString &name);

private:
    mutable std::shared_mutex m_lock;
    QList<SimTable> m_tables;
};
