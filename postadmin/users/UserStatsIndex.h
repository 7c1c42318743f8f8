#pragma once

#include <QHash>
#include <QString>

class DBRow;
class DBTable;

// The rows of one domain's statistics table by the users' login names,
// letter case ignored in the name and in the domain (the first row of a
// user wins; rows of other domains are left out). Built once per load of
// the table: it is rebuilt when the table's rows were replaced since.
class UserStatsIndex
{
public:
    // The row of name@domain in the table, or null (also without a table).
    DBRow *find(const DBTable *stats, const QString &domain, const QString &name);

private:
    const DBTable *m_table = nullptr;
    quint64 m_generation = 0;
    QString m_domain;
    QHash<QString, DBRow *> m_rows;
};
