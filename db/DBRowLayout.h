#pragma once

#include <QSharedData>

#include <cstdint>
#include <vector>

// Where the values of a column set sit in a row's compact buffer.
//
// A buffer holds, in this order: the null marks (one bit per column), the
// form marks (one bit per column; set for a BINARY value kept as its raw
// bytes instead of its text), the fixed-size values (INT, INT64, IPADDR,
// PORT) at offsets fixed by the layout, the end offsets of the
// variable-length values (one 32-bit word each, counted from the start of
// their bytes) and then those bytes: UTF-8 text, raw binary bytes, or the
// items of an id list, each ended by a NUL.
//
// A layout never changes once made; rows keep a reference to the layout
// their buffer was made with.
class DBRowLayout : public QSharedData
{
public:
    // How a column's value is stored.
    enum Kind : std::uint8_t { Int32, Int64, IpAddr, Port, Text, Binary, IdList };

    struct Slot
    {
        std::uint32_t type;   // the column's value type code
        Kind kind;
        std::uint8_t klass;   // the value class the type code selects
        std::uint32_t pos;    // offset in the fixed area, or index of the variable value
    };

    explicit DBRowLayout(const std::vector<std::uint32_t> &types);

    static Kind kindOf(std::uint32_t type);
    // One number per value class of DBRow::newValue: equal numbers, equal classes.
    static std::uint8_t classOf(std::uint32_t type);
    static bool isFixed(Kind kind) { return kind <= Port; }

    int count() const { return int(m_slots.size()); }
    const Slot &slot(int column) const { return m_slots[std::size_t(column)]; }
    std::uint32_t markBytes() const { return m_markBytes; }
    std::uint32_t fixedStart() const { return 2 * m_markBytes; }
    std::uint32_t endsStart() const { return fixedStart() + m_fixedSize; }
    std::uint32_t varCount() const { return m_varCount; }
    // Offset of the first variable byte; the size of a buffer of empty values.
    std::uint32_t varStart() const { return endsStart() + 4 * m_varCount; }
    // The marks of a row of new values: the numeric, address and port
    // values are null, texts and lists are not.
    const std::vector<unsigned char> &emptyMarks() const { return m_emptyMarks; }

private:
    std::vector<Slot> m_slots;
    std::vector<unsigned char> m_emptyMarks;
    std::uint32_t m_markBytes = 0;
    std::uint32_t m_fixedSize = 0;
    std::uint32_t m_varCount = 0;
};
