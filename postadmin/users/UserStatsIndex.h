#pragma once

#include <QString>

#include <cstddef>
#include <utility>
#include <vector>

class DBRow;
class DBTable;

// The rows of one domain's statistics table by the users' login names,
// letter case ignored in the name and in the domain (the first row of a
// user wins; rows of other domains are left out). Built once per load of
// the table: it is rebuilt when the table's rows were replaced since.
// It keeps a hash of each name with its row, never the names: a lookup
// compares the rows of its hash with the name asked for.
class UserStatsIndex
{
public:
    // The row of name@domain in the table, or null (also without a table).
    DBRow *find(const DBTable *stats, const QString &domain, const QString &name);

private:
    const DBTable *m_table = nullptr;
    quint64 m_generation = 0;
    QString m_domain;
    int m_column = -1;
    // By hash of the lower-cased login name, in table order where equal.
    std::vector<std::pair<std::size_t, DBRow *>> m_rows;
};
