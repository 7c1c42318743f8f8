#pragma once

#include <QString>

#include <array>
#include <cstddef>

// Look-up in the kept text tables of the holder classes.
//
// Every table is indexed by the server value itself. The server and the rows
// pass values through unchecked, so a value outside a table gives the one
// kept empty text instead of reading past the table's end.
class VpbTextTable
{
public:
    VpbTextTable() = delete;

    // The kept empty (null) text.
    static const QString &none();

    template<std::size_t N>
    static const QString &at(const std::array<QString, N> &table, unsigned int value)
    {
        return value < N ? table[value] : none();
    }
};
