#pragma once

class DBTable;
class DBTransTab;

namespace dbtranstab {

// One table of a table set. Destroying the entry deletes its table when the
// set owns its tables and the entry is not marked as not owned.
class DBListData
{
public:
    DBListData(DBTable *table, bool readOnly, bool notOwned, DBTransTab *owner);
    virtual ~DBListData();
    DBListData(const DBListData &) = delete;
    DBListData &operator=(const DBListData &) = delete;

    DBTable *m_table;
    // Only loaded: not diffed, applied or reset with the set.
    bool m_readOnly;
    // Never deleted by the entry.
    bool m_notOwned;
    DBTransTab *m_owner;
    // The control id the entry's statements were last filed under (-1: none).
    int m_lastId = -1;
};

} // namespace dbtranstab
