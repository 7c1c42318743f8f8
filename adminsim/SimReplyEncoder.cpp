/*
 * Encodes replies in two passes: bodySize() first checks the whole reply and computes its length,
 * then the append functions write it without checking again. The length has to be known first
 * because it stands in the header, ahead of the body. The two passes must therefore agree byte for
 * byte, and a change to the layout in one needs the same change in the other. A reply that fails
 * the check goes out as a bare error header, never as a partial table. The reply's fields for
 * dropping, stalling and pacing are not looked at here.
 */
#include "SimReplyEncoder.h"

#include "tinydb_defs.h"

#include <cstring>

namespace {

void be8(std::string &out, unsigned v)
{
    out.push_back(static_cast<char>(v & 0xff));
}

void be16(std::string &out, unsigned v)
{
    const char b[2] = {static_cast<char>((v >> 8) & 0xff), static_cast<char>(v & 0xff)};
    out.append(b, 2);
}

// Numbers go out most significant byte first, whatever the host's byte order: 258 becomes 00 00 01
// 02.
void be32(std::string &out, std::uint32_t v)
{
    const char b[4] = {static_cast<char>(v >> 24), static_cast<char>((v >> 16) & 0xff),
                       static_cast<char>((v >> 8) & 0xff), static_cast<char>(v & 0xff)};
    out.append(b, 4);
}

void be64(std::string &out, std::uint64_t v)
{
    be32(out, static_cast<std::uint32_t>(v >> 32));
    be32(out, static_cast<std::uint32_t>(v));
}

// `len` counts the body alone, without these 16 bytes.
void header(std::string &h, std::uint32_t len, std::uint32_t resp, std::uint32_t syserr)
{
    be8(h, 1);
    be8(h, 0);
    be16(h, 0);
    be32(h, len);
    be32(h, resp);
    be32(h, syserr);
}

constexpr std::size_t headerSize = 16;
constexpr std::size_t invalid = std::size_t(-1);

// Texts are sent with a terminating NUL, so one inside would end the text early for a reader that
// stops there.
bool hasNul(const std::string &s)
{
    return s.find('\0') != std::string::npos;
}

// The bytes one cell takes on the wire (length and value), or `invalid`
// when the value does not fit the column's type.
std::size_t cellSize(int type, const SimValue &value)
{
    switch (type) {
    case TinyDBString:
    case TinyDBPwd: {
        const auto *s = std::get_if<std::string>(&value);
        // The length word also counts the NUL, so size + 1 must still fit in 32 bits.
        if (!s || hasNul(*s) || s->size() >= UINT32_MAX)
            return invalid;
        return 4 + s->size() + 1;
    }
    case TinyDBInt:
        return std::holds_alternative<std::uint32_t>(value) ? 8 : invalid;
    case TinyDBInt64:
        return std::holds_alternative<std::int64_t>(value) ? 12 : invalid;
    case TinyDBIpAddr:
        return std::holds_alternative<SimIpAddress>(value) ? 8 : invalid;
    case TinyDBBinary: {
        const auto *v = std::get_if<SimBytes>(&value);
        if (!v || v->size() > UINT32_MAX)
            return invalid;
        return 4 + v->size();
    }
    case TinyDBPort:
        return std::holds_alternative<std::uint16_t>(value) ? 6 : invalid;
    case TinyDBIdList: {
        const auto *v = std::get_if<SimIdList>(&value);
        if (!v)
            return invalid;
        // The cell's own length word and the zero word that ends the list. The items "a" and "bc"
        // add 6 and 7 bytes, which gives 21.
        std::size_t n = 4 + 4;
        for (const std::string &item : *v) {
            if (hasNul(item))
                return invalid;
            n += 4 + item.size() + 1;
        }
        return n;
    }
    default:
        return invalid;
    }
}

// Appends one cell whose size was checked by cellSize().
void cell(std::string &out, int type, const SimValue &value)
{
    switch (type) {
    case TinyDBString:
    case TinyDBPwd: {
        const auto &s = std::get<std::string>(value);
        be32(out, static_cast<std::uint32_t>(s.size() + 1));
        out.append(s.data(), s.size() + 1); // with its terminating NUL
        return;
    }
    case TinyDBInt:
        be32(out, 4);
        be32(out, std::get<std::uint32_t>(value));
        return;
    case TinyDBInt64:
        be32(out, 8);
        be64(out, static_cast<std::uint64_t>(std::get<std::int64_t>(value)));
        return;
    case TinyDBIpAddr:
        be32(out, 4);
        out.append(reinterpret_cast<const char *>(std::get<SimIpAddress>(value).data()), 4);
        return;
    case TinyDBBinary: {
        const auto &v = std::get<SimBytes>(value);
        be32(out, static_cast<std::uint32_t>(v.size()));
        out.append(reinterpret_cast<const char *>(v.data()), v.size());
        return;
    }
    case TinyDBPort:
        be32(out, 2);
        be16(out, std::get<std::uint16_t>(value));
        return;
    case TinyDBIdList: {
        const auto &v = std::get<SimIdList>(value);
        // The length word does not count itself: a 21-byte cell announces 17.
        be32(out, static_cast<std::uint32_t>(cellSize(type, value) - 4));
        for (const std::string &item : v) {
            be32(out, static_cast<std::uint32_t>(item.size() + 1));
            out.append(item.data(), item.size() + 1);
        }
        // A zero length marks the end of the list. An empty item cannot be mistaken for it, since
        // its length is 1 with the NUL.
        be32(out, 0);
        return;
    }
    default:
        return;
    }
}

// The length of a successful reply's body, or `invalid` when the reply
// cannot be sent as it is.
std::size_t bodySize(const SimReply &reply)
{
    const bool table = reply.cmd == TinyDBCmdSelect;
    // The statement header holds the column count in 16 bits.
    if (table && reply.columns.size() > 0xffff)
        return invalid;
    const bool encoded = reply.encodedRowCount > 0 || !reply.encodedRows.empty();
    if (!table && (!reply.columns.empty() || !reply.rows.empty() || encoded))
        return invalid;
    if (table && reply.columns.empty() && (!reply.rows.empty() || reply.encodedRowCount > 0))
        return invalid;
    // Rows come either as values or already encoded, not both; appendHead() can then simply add
    // the two counts.
    if (encoded && !reply.rows.empty())
        return invalid;
    std::size_t n = 16 + 4; // statement header, empty skipped block
    if (!table)
        return n;
    for (const SimColumn &c : reply.columns) {
        if (c.type < TinyDBString || c.type > TinyDBIdList || hasNul(c.name))
            return invalid;
        // Three single bytes, the name's length word, and the name with its NUL. A table with one
        // INT column "n" and one row takes 20 + 9 + 8 = 37 bytes.
        n += 3 + 4 + c.name.size() + 1;
    }
    for (const SimRow &row : reply.rows) {
        if (row.size() != reply.columns.size())
            return invalid;
        for (std::size_t i = 0; i < row.size(); ++i) {
            const std::size_t c = cellSize(reply.columns[i].type, row[i]);
            if (c == invalid)
                return invalid;
            n += c;
        }
    }
    // Encoded blocks are only measured here; their cells and `encodedRowCount` are taken as given.
    for (const std::string &block : reply.encodedRows)
        n += block.size();
    // The header's length field has 32 bits, so a longer body is refused rather than cut to a
    // wrong length.
    return n > UINT32_MAX ? invalid : n;
}

// Appends the body of a reply bodySize() accepted, up to its encoded rows.
void appendHead(std::string &out, const SimReply &reply)
{
    const bool table = reply.cmd == TinyDBCmdSelect;
    be8(out, 16);
    be8(out, static_cast<unsigned char>(reply.cmd));
    be16(out, table ? static_cast<unsigned>(reply.columns.size()) : 0);
    be32(out, table ? static_cast<std::uint32_t>(reply.rows.size() + reply.encodedRowCount) : reply.count);
    be32(out, reply.tabflags);
    be32(out, reply.luid);
    be32(out, 0); // no skipped block
    if (!table)
        return;
    for (const SimColumn &c : reply.columns) {
        be8(out, 7);
        be8(out, static_cast<unsigned>(c.type));
        be8(out, c.flags);
        be32(out, static_cast<std::uint32_t>(c.name.size() + 1));
        out.append(c.name.data(), c.name.size() + 1);
    }
    for (const SimRow &row : reply.rows) {
        for (std::size_t i = 0; i < row.size(); ++i)
            cell(out, reply.columns[i].type, row[i]);
    }
}

// Appends the body of a reply bodySize() accepted.
void appendBody(std::string &out, const SimReply &reply)
{
    appendHead(out, reply);
    for (const std::string &block : reply.encodedRows)
        out += block;
}

} // namespace

// Code 0 is not in the list either, so error() cannot produce a header that reads as success.
int SimReplyEncoder::wireCode(int code)
{
    if ((code >= 200 && code <= 206) || (code >= 300 && code <= 302) || (code >= 400 && code <= 402)
        || code == 500 || code == 501 || code == 600 || code == 601 || (code >= 800 && code <= 802))
        return code;
    return TinyDBErrIllegal;
}

// The system error number is sent unchanged even when the code is replaced.
std::string SimReplyEncoder::error(int code, std::int32_t syserr)
{
    std::string out;
    header(out, 0, static_cast<std::uint32_t>(wireCode(code)), static_cast<std::uint32_t>(syserr));
    return out;
}

// Does not look at `reply.code`, so the caller must have ruled out an error reply. `ok` must not
// be null.
std::string SimReplyEncoder::body(const SimReply &reply, bool *ok)
{
    const std::size_t n = bodySize(reply);
    *ok = n != invalid;
    if (!*ok)
        return {};
    std::string out;
    out.reserve(n);
    appendBody(out, reply);
    return out;
}

std::string SimReplyEncoder::encode(const SimReply &reply)
{
    if (reply.code != 0)
        return error(reply.code, reply.syserr);
    const std::size_t n = bodySize(reply);
    // The handler's own system error number is dropped here; 0 is sent with the replaced code.
    if (n == invalid)
        return error(TinyDBErrIllegal);
    std::string out;
    out.reserve(headerSize + n);
    header(out, static_cast<std::uint32_t>(n), 0, 0);
    appendBody(out, reply);
    return out;
}

// Lets a large table be sent without copying its blocks into one string. When *rowsFollow is set,
// the caller must send all blocks in order after these bytes.
std::string SimReplyEncoder::encodeHead(const SimReply &reply, bool *rowsFollow)
{
    *rowsFollow = false;
    if (reply.code != 0)
        return error(reply.code, reply.syserr);
    const std::size_t n = bodySize(reply);
    if (n == invalid)
        return error(TinyDBErrIllegal);
    std::size_t rows = 0;
    for (const std::string &block : reply.encodedRows)
        rows += block.size();
    std::string out;
    out.reserve(headerSize + n - rows);
    // The length still covers the blocks left out of this string, as the client reads them as part
    // of the same body.
    header(out, static_cast<std::uint32_t>(n), 0, 0);
    appendHead(out, reply);
    *rowsFollow = rows > 0;
    return out;
}

bool SimReplyEncoder::appendCell(std::string &out, int type, const SimValue &value)
{
    // Checking before writing keeps `out` unchanged on refusal. The bytes have the form that
    // SimReply::encodedRows expects.
    if (cellSize(type, value) == invalid)
        return false;
    cell(out, type, value);
    return true;
}

// Follows encode() case by case: an error, or a reply that turns into one, is 16 bytes, and the
// 37-byte body above gives 53.
std::size_t SimReplyEncoder::encodedSize(const SimReply &reply)
{
    if (reply.code != 0)
        return headerSize;
    const std::size_t n = bodySize(reply);
    return n == invalid ? headerSize : headerSize + n;
}
