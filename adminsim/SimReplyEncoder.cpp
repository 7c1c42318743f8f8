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
    be8(out, v >> 8);
    be8(out, v);
}

void be32(std::string &out, std::uint32_t v)
{
    be8(out, v >> 24);
    be8(out, v >> 16);
    be8(out, v >> 8);
    be8(out, v);
}

void be64(std::string &out, std::uint64_t v)
{
    be32(out, static_cast<std::uint32_t>(v >> 32));
    be32(out, static_cast<std::uint32_t>(v));
}

std::string header(std::uint32_t len, std::uint32_t resp, std::uint32_t syserr)
{
    std::string h;
    h.reserve(16);
    be8(h, 1);
    be8(h, 0);
    be16(h, 0);
    be32(h, len);
    be32(h, resp);
    be32(h, syserr);
    return h;
}

bool hasNul(const std::string &s)
{
    return s.find('\0') != std::string::npos;
}

// Appends one cell (length and value bytes); false when the value does not
// fit the column's type.
bool cell(std::string &out, int type, const SimValue &value)
{
    switch (type) {
    case TinyDBString:
    case TinyDBPwd: {
        const auto *s = std::get_if<std::string>(&value);
        if (!s || hasNul(*s) || s->size() >= UINT32_MAX)
            return false;
        be32(out, static_cast<std::uint32_t>(s->size() + 1));
        out += *s;
        out.push_back('\0');
        return true;
    }
    case TinyDBInt: {
        const auto *v = std::get_if<std::uint32_t>(&value);
        if (!v)
            return false;
        be32(out, 4);
        be32(out, *v);
        return true;
    }
    case TinyDBInt64: {
        const auto *v = std::get_if<std::int64_t>(&value);
        if (!v)
            return false;
        be32(out, 8);
        be64(out, static_cast<std::uint64_t>(*v));
        return true;
    }
    case TinyDBIpAddr: {
        const auto *v = std::get_if<SimIpAddress>(&value);
        if (!v)
            return false;
        be32(out, 4);
        for (std::uint8_t octet : *v)
            be8(out, octet);
        return true;
    }
    case TinyDBBinary: {
        const auto *v = std::get_if<SimBytes>(&value);
        if (!v || v->size() > UINT32_MAX)
            return false;
        be32(out, static_cast<std::uint32_t>(v->size()));
        out.append(reinterpret_cast<const char *>(v->data()), v->size());
        return true;
    }
    case TinyDBPort: {
        const auto *v = std::get_if<std::uint16_t>(&value);
        if (!v)
            return false;
        be32(out, 2);
        be16(out, *v);
        return true;
    }
    case TinyDBIdList: {
        const auto *v = std::get_if<SimIdList>(&value);
        if (!v)
            return false;
        std::string items;
        for (const std::string &item : *v) {
            if (hasNul(item))
                return false;
            be32(items, static_cast<std::uint32_t>(item.size() + 1));
            items += item;
            items.push_back('\0');
        }
        be32(items, 0);
        be32(out, static_cast<std::uint32_t>(items.size()));
        out += items;
        return true;
    }
    default:
        return false;
    }
}

} // namespace

int SimReplyEncoder::wireCode(int code)
{
    if ((code >= 200 && code <= 206) || (code >= 300 && code <= 302) || (code >= 400 && code <= 402)
        || code == 500 || code == 501 || code == 600 || code == 601 || (code >= 800 && code <= 802))
        return code;
    return TinyDBErrIllegal;
}

std::string SimReplyEncoder::error(int code, std::int32_t syserr)
{
    return header(0, static_cast<std::uint32_t>(wireCode(code)), static_cast<std::uint32_t>(syserr));
}

std::string SimReplyEncoder::body(const SimReply &reply, bool *ok)
{
    *ok = false;
    std::string out;
    const bool table = reply.cmd == TinyDBCmdSelect;
    if (table && reply.columns.size() > 0xffff)
        return {};
    if (!table && (!reply.columns.empty() || !reply.rows.empty()))
        return {};
    if (table && reply.columns.empty() && !reply.rows.empty())
        return {};
    be8(out, 16);
    be8(out, static_cast<unsigned char>(reply.cmd));
    be16(out, table ? static_cast<unsigned>(reply.columns.size()) : 0);
    be32(out, table ? static_cast<std::uint32_t>(reply.rows.size()) : reply.count);
    be32(out, reply.tabflags);
    be32(out, reply.luid);
    be32(out, 0);   // no skipped block
    if (table) {
        for (const SimColumn &c : reply.columns) {
            if (c.type < TinyDBString || c.type > TinyDBIdList || hasNul(c.name))
                return {};
            be8(out, 7);
            be8(out, static_cast<unsigned>(c.type));
            be8(out, c.flags);
            be32(out, static_cast<std::uint32_t>(c.name.size() + 1));
            out += c.name;
            out.push_back('\0');
        }
        for (const SimRow &row : reply.rows) {
            if (row.size() != reply.columns.size())
                return {};
            for (std::size_t i = 0; i < row.size(); ++i) {
                if (!cell(out, reply.columns[i].type, row[i]))
                    return {};
            }
        }
    }
    if (out.size() > UINT32_MAX)
        return {};
    *ok = true;
    return out;
}

std::string SimReplyEncoder::encode(const SimReply &reply)
{
    if (reply.code != 0)
        return error(reply.code, reply.syserr);
    bool ok = false;
    const std::string b = body(reply, &ok);
    if (!ok)
        return error(TinyDBErrIllegal);
    return header(static_cast<std::uint32_t>(b.size()), 0, 0) + b;
}
