#include "DBKols.h"

#include "DBCOL.h"
#include "UtDebugObject.h"

DBKols::DBKols(const DBCOL *columns)
{
    for (const DBCOL *c = columns; c && c->name; ++c)
        append(new DBKol(*c));
}

DBKols::DBKols(const DBKols &other)
{
    m_kols.reserve(other.m_kols.size());
    for (const auto &kol : other.m_kols)
        append(new DBKol(kol->type(), kol->name(), kol->keyFlags()));
}

void DBKols::append(DBKol *column)
{
    if (!column)
        return;
    // The first column of a name wins.
    const QString lower = column->name().toLower();
    if (!m_index.contains(lower))
        m_index.insert(lower, int(m_kols.size()));
    m_kols.emplace_back(column);
}

int DBKols::indexOf(const QString &name) const
{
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
