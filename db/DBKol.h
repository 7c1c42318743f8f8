#pragma once

#include <QString>

#include <cstdint>

struct DBCOL;

// One column of a table: value type code, name, key flag word (bit 0 set =
// key column) and the column's position in the last result (-1 = none).
class DBKol
{
public:
    // Value type codes; 10 is the client's own raw text, never on the wire.
    enum Type : uint32_t {
        String = 1,
        Int = 2,
        Int64 = 3,
        IpAddr = 4,
        Pwd = 5,
        Binary = 6,
        Port = 7,
        IdList = 8,
        RawString = 10,
    };

    DBKol(uint32_t type, const QString &name, uint32_t key, int32_t resultIndex = -1);
    // Key field non-zero becomes key flag 1.
    explicit DBKol(const DBCOL &column);

    uint32_t type() const { return m_type; }
    const QString &name() const { return m_name; }
    uint32_t keyFlags() const { return m_key; }
    bool isKey() const { return (m_key & 1u) != 0; }
    int32_t resultIndex() const { return m_resultIndex; }
    void setResultIndex(int32_t index) { m_resultIndex = index; }

private:
    uint32_t m_type;
    QString m_name;
    uint32_t m_key;
    int32_t m_resultIndex;
};
