#pragma once

#include "SimReply.h"
#include "SimStore.h"

#include <QList>
#include <QVariant>

#include <cstdint>
#include <string>
#include <vector>

// The rows of a select written into their wire form as the store reads
// them: each stored value becomes its cell once. Texts go out as the
// store's UTF-8 bytes, checked to be UTF-8 that a QString would give back
// unchanged; a value stored in any other form takes the long way
// (SimValues::toCell, then the encoder's cell), so that every cell has the
// bytes the long way gives it.
class SimWireRows
{
public:
    // The value types of the columns, in the order the rows hold them.
    explicit SimWireRows(const QList<int> &types);

    // Appends the row's cells.
    void append(const SimStore::StoredRow &row);
    // False once a value did not fit its column: the reply is then refused.
    bool ok() const { return m_ok; }
    std::uint32_t count() const { return m_count; }
    // Hands the rows to the reply (SimReply::encodedRows).
    void moveInto(SimReply &reply);

    // A result cell (SimValues' form) as the encoder takes it for a column
    // of the type.
    static SimValue value(int type, const QVariant &cell);

private:
    // The place of the next n bytes, in the last block.
    char *room(std::size_t n)
    {
        if (std::size_t(m_end - m_next) < n)
            newBlock(n);
        char *p = m_next;
        m_next += n;
        return p;
    }
    void newBlock(std::size_t n);
    void closeBlock();
    void text(QByteArrayView bytes);
    bool password(QByteArrayView bytes);
    bool idList(QByteArrayView json);
    void longWay(int type, const QVariant &stored);

    QList<int> m_types;
    std::vector<std::string> m_blocks;
    char *m_next = nullptr; // in the last block
    char *m_end = nullptr;
    std::uint32_t m_count = 0;
    bool m_ok = true;
};
