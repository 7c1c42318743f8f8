/*
 * Builds a table's column set and looks columns up by name. All constructors that take columns go
 * through append, which keeps the two name indexes, the row layout and the password masking in
 * step with the column list. A lookup tries the declared spelling first and falls back to lower
 * case.
 */
#include "DBKols.h"

#include "DBCOL.h"
#include "DBStatementMasker.h"
#include "UtDebugObject.h"

DBKols::DBKols()
    : m_layout(new DBRowLayout({}))
{
}

DBKols::DBKols(const DBCOL *columns)
    : DBKols()
{
    for (const DBCOL *c = columns; c && c->name; ++c)
        append(new DBKol(*c));
}

DBKols::DBKols(const DBKols &other)
    : DBKols()
{
    m_kols.reserve(other.m_kols.size());
    for (const auto &kol : other.m_kols)
        append(new DBKol(kol->type(), kol->name(), kol->keyFlags()));
}

void DBKols::append(DBKol *column)
{
    if (!column)
        return;
    // Whatever is assigned to a password column never reaches a log.
    if (column->type() == DBKol::Pwd)
        DBStatementMasker::registerPasswordColumn(column->name());
    // The first column of a name wins.
    const QString lower = column->name().toLower();
    // Runs before the column is stored, so the current size is the new column's own index.
    if (!m_index.contains(lower))
        m_index.insert(lower, int(m_kols.size()));
    // Takes the index from the lower-case map: after "Id" at 0, a column "ID" at 1 is also entered
    // as 0, so both lookups agree.
    if (!m_asNamed.contains(column->name()))
        m_asNamed.insert(column->name(), m_index.value(lower));
    m_kols.emplace_back(column);
    std::vector<std::uint32_t> types;
    types.reserve(m_kols.size());
    for (const auto &kol : m_kols)
        types.push_back(kol->type());
    // A new layout replaces the old one, which dies unless something else shares it; a pointer
    // taken from layout() must be fetched again after an append.
    m_layout = QExplicitlySharedDataPointer<DBRowLayout>(new DBRowLayout(types));
}

int DBKols::indexOf(const QString &name) const
{
    // Most callers name a column as it was declared: found without a
    // lower-case copy of the name.
    const auto named = m_asNamed.constFind(name);
    if (named != m_asNamed.cend())
        return *named;
    return m_index.value(name.toLower(), -1);
}

int DBKols::kolIndex(const QString &name) const
{
    const int index = indexOf(name);
    if (index < 0)
        UtDebugObject::s_instance->warning("Column %s doesn't exists. (File: dbkols)",
                                           name.toUtf8().constData());
    return index;
}

bool DBKols::hasKey() const
{
    for (const auto &kol : m_kols) {
        if (kol->isKey())
            return true;
    }
    return false;
}
