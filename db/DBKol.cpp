/*
 * Builds a column description from single values or from a DBCOL entry, whose name is decoded as
 * UTF-8.
 */
#include "DBKol.h"

#include "DBCOL.h"

DBKol::DBKol(uint32_t type, const QString &name, uint32_t key, int32_t resultIndex)
    : m_type(type), m_name(name), m_key(key), m_resultIndex(resultIndex)
{
}

// The key becomes 0 or 1 because isKey() tests bit 0 alone: a 2 taken over as it is would not
// count as a key.
DBKol::DBKol(const DBCOL &column)
    : m_type(column.type), m_name(QString::fromUtf8(column.name)), m_key(column.key ? 1u : 0u),
      m_resultIndex(-1)
{
}
