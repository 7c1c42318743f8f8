/*
 * Holds a table's entry in a set. The destructor asks the owner about ownership, so a non-null
 * owner must still be alive then; without an owner the table is left alone.
 */
#include "DBListData.h"

#include "DBTable.h"
#include "DBTransTab.h"

namespace dbtranstab {

DBListData::DBListData(DBTable *table, bool readOnly, bool notOwned, DBTransTab *owner)
    : m_table(table), m_readOnly(readOnly), m_notOwned(notOwned), m_owner(owner)
{
}

DBListData::~DBListData()
{
    if (m_owner && m_owner->ownsTables() && !m_notOwned)
        delete m_table;
}

} // namespace dbtranstab
