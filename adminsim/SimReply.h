#pragma once

// The typed answer a statement handler gives the stand-in server. The server
// encodes it on the wire itself: a table (cmd 's') with its column
// descriptors and cells, a reply without a table (cmd 'i', 'u', 'd'), or an
// error code with the server's system error number.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// One column of a result table.
struct SimColumn
{
    int type = 0;             // value type code (TinyDBTypes, 1..8)
    std::uint8_t flags = 0;   // TinyDBColumnKey marks a key column
    std::string name;
};

using SimIpAddress = std::array<std::uint8_t, 4>; // first octet first
using SimBytes = std::vector<std::uint8_t>;
using SimIdList = std::vector<std::string>;

// One cell. The alternative held must fit the column's type:
//   STRING, PWD  std::string (UTF-8, no NUL inside)
//   INT          std::uint32_t
//   INT64        std::int64_t
//   IPADDR       SimIpAddress
//   BINARY       SimBytes
//   PORT         std::uint16_t
//   IDLIST       SimIdList (items without NUL inside)
// A cell that does not fit its column makes the whole reply 401.
using SimValue = std::variant<std::string, std::uint32_t, std::int64_t, SimIpAddress, SimBytes,
                              std::uint16_t, SimIdList>;
using SimRow = std::vector<SimValue>;

struct SimReply
{
    int code = 0;              // 0 success, otherwise a server result code (200..601, 800..802)
    std::int32_t syserr = 0;   // the server's system error number of a failed statement
    char cmd = 's';            // 's' a table; 'i', 'u', 'd' no table
    std::uint32_t count = 0;   // rows field of a reply without a table (e.g. rows changed)
    std::uint32_t tabflags = 0;
    std::uint32_t luid = 0;
    std::vector<SimColumn> columns;
    std::vector<SimRow> rows;
    // Rows already in their wire form, in place of `rows` (which stays
    // empty): the cells of `encodedRowCount` rows one after the other, each
    // its length word and value as the encoder writes them, held in blocks
    // that go out in order. Whoever makes them has checked every cell
    // against its column.
    std::vector<std::string> encodedRows;
    std::uint32_t encodedRowCount = 0;
    // Close the connection instead of replying (the client sees 101).
    bool dropConnection = false;
    // Write only this many bytes of the encoded reply (0: none), then keep
    // the connection open and answer nothing more on it: a server that
    // hangs part-way, or never answers at all.
    std::optional<std::size_t> stallAfter;
    // Write the encoded reply in pieces of this many bytes with a pause of
    // paceMs between them, as over a slow link (0: at once).
    std::size_t paceBytes = 0;
    int paceMs = 0;

    static SimReply error(int code, std::int32_t syserr = 0)
    {
        SimReply r;
        r.code = code;
        r.syserr = syserr;
        return r;
    }
    static SimReply done(char cmd, std::uint32_t count = 0)
    {
        SimReply r;
        r.cmd = cmd;
        r.count = count;
        return r;
    }
    static SimReply drop()
    {
        SimReply r;
        r.dropConnection = true;
        return r;
    }
    static SimReply stall(std::size_t bytesWritten)
    {
        SimReply r;
        r.stallAfter = bytesWritten;
        return r;
    }
    static SimReply table(std::vector<SimColumn> columns, std::vector<SimRow> rows)
    {
        SimReply r;
        r.columns = std::move(columns);
        r.rows = std::move(rows);
        return r;
    }
};
