#pragma once

#include <QHash>
#include <QString>

class DBRow;
class DBTable;

// The rows of a statistics table by address, letter case ignored (the
// first row of an address wins). Built once per load of the table: it is
// rebuilt when the table's rows were replaced since.
class UserStatsIndex
{
public:
    // The row of the address in the table, or null (also without a table).
    DBRow *find(const DBTable *stats, const QString &address);

private:
    const DBTable *m_table = nullptr;
    quint64 m_generation = 0;
    QHash<QString, DBRow *> m_rows;
};
