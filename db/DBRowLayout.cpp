/*
 * Turns a list of column type codes into the slots of a row buffer in one pass. Fixed-size values
 * get a byte offset in the fixed area, variable ones an index among the end offsets, both counted
 * in column order.
 */
#include "DBRowLayout.h"

#include "DBKol.h"

DBRowLayout::DBRowLayout(const std::vector<std::uint32_t> &types)
{
    m_markBytes = std::uint32_t((types.size() + 7) / 8);
    m_emptyMarks.assign(m_markBytes, 0);
    m_slots.reserve(types.size());
    for (std::size_t c = 0; c < types.size(); ++c) {
        Slot s{types[c], kindOf(types[c]), classOf(types[c]), 0};
        switch (s.kind) {
        case Int32:
        case IpAddr:
            // Offsets are packed without padding: an Int32 after a leading Port starts at 2, so
            // values may lie unaligned.
            s.pos = m_fixedSize;
            m_fixedSize += 4;
            break;
        case Int64:
            s.pos = m_fixedSize;
            m_fixedSize += 8;
            break;
        case Port:
            s.pos = m_fixedSize;
            m_fixedSize += 2;
            break;
        default:
            s.pos = m_varCount++;
            break;
        }
        // Fixed-size columns start out null; column 10, for example, sets bit 2 of byte 1.
        if (isFixed(s.kind))
            m_emptyMarks[c / 8] |= static_cast<unsigned char>(1u << (c % 8));
        m_slots.push_back(s);
    }
}

DBRowLayout::Kind DBRowLayout::kindOf(std::uint32_t type)
{
    switch (type) {
    case DBKol::Int: return Int32;
    case DBKol::Int64: return Int64;
    case DBKol::IpAddr: return IpAddr;
    case DBKol::Port: return Port;
    case DBKol::Binary: return Binary;
    case DBKol::IdList: return IdList;
    default: return Text; // STRING, PWD, raw text and every other code
    }
}

std::uint8_t DBRowLayout::classOf(std::uint32_t type)
{
    switch (type) {
    case DBKol::Int: return 1;
    case DBKol::Int64: return 2;
    case DBKol::IpAddr: return 3;
    case DBKol::Binary: return 4;
    case DBKol::Port: return 5;
    case DBKol::IdList: return 6;
    // Raw text is stored as Text but keeps a class of its own.
    case DBKol::RawString: return 7;
    default: return 0;
    }
}
