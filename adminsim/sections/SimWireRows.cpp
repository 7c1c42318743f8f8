#include "SimWireRows.h"

#include "SimReplyEncoder.h"
#include "SimRowBlocks.h"
#include "SimValues.h"
#include "tinydb_defs.h"

#include <QStringList>

#include <cstring>

namespace {

// Writes a 32-bit word big-endian; the place after it.
char *put32(char *p, std::uint32_t v)
{
    p[0] = static_cast<char>(v >> 24);
    p[1] = static_cast<char>(v >> 16);
    p[2] = static_cast<char>(v >> 8);
    p[3] = static_cast<char>(v);
    return p + 4;
}

char *put(char *p, const char *bytes, std::size_t n)
{
    if (n)
        std::memcpy(p, bytes, n);
    return p + n;
}

// Whether the bytes are UTF-8 without NUL that QString::fromUtf8 and
// toUtf8 carry through unchanged: well-formed sequences only (no overlong
// forms, no surrogates, nothing above U+10FFFF) and no U+FEFF, which
// QString drops in front of a text.
bool isPlainUtf8(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const std::size_t n = std::size_t(bytes.size());
    std::size_t i = 0;
    // Eight bytes at a time while all of them are ASCII and none is NUL.
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    constexpr std::uint64_t highs = 0x8080808080808080ull;
    while (n - i >= 8) {
        std::uint64_t x;
        std::memcpy(&x, p + i, 8);
        if (((x - ones) | x) & highs)
            break;
        i += 8;
    }
    while (i < n) {
        const unsigned c = p[i];
        if (c == 0)
            return false;
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t length;
        std::uint32_t point;
        if (c >= 0xc2 && c <= 0xdf) {
            length = 2;
            point = c & 0x1f;
        } else if (c >= 0xe0 && c <= 0xef) {
            length = 3;
            point = c & 0x0f;
        } else if (c >= 0xf0 && c <= 0xf4) {
            length = 4;
            point = c & 0x07;
        } else {
            return false;
        }
        if (n - i < length)
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const unsigned d = p[i + k];
            if ((d & 0xc0) != 0x80)
                return false;
            point = (point << 6) | (d & 0x3f);
        }
        if ((length == 3 && point < 0x800) || (length == 4 && (point < 0x10000 || point > 0x10ffff))
            || (point >= 0xd800 && point <= 0xdfff) || point == 0xfeff)
            return false;
        i += length;
    }
    return true;
}

} // namespace

SimWireRows::SimWireRows(const QList<int> &types) : m_types(types)
{
}

void SimWireRows::newBlock(std::size_t n)
{
    closeBlock();
    // Rows are kept in blocks, so that a large reply grows without being
    // copied.
    m_blocks.push_back(SimRowBlocks::take(n));
    m_next = m_blocks.back().data();
    m_end = m_next + m_blocks.back().size();
}

void SimWireRows::closeBlock()
{
    if (!m_blocks.empty())
        m_blocks.back().resize(std::size_t(m_next - m_blocks.back().data()));
    m_next = m_end = nullptr;
}

void SimWireRows::text(QByteArrayView bytes)
{
    const std::size_t n = std::size_t(bytes.size());
    char *p = put32(room(4 + n + 1), static_cast<std::uint32_t>(n + 1));
    put(p, bytes.data(), n)[0] = '\0';
}

// What a select shows of a stored password: nothing for a short or empty
// record, else a marker with its first three characters. False when the
// record's start is not plain ASCII (the long way decides).
bool SimWireRows::password(QByteArrayView bytes)
{
    const std::size_t n = std::size_t(bytes.size());
    const std::size_t head = std::min<std::size_t>(n, 3);
    for (std::size_t i = 0; i < head; ++i) {
        const auto c = static_cast<unsigned char>(bytes[qsizetype(i)]);
        if (c == 0 || c >= 0x80)
            return false;
    }
    if (n < 3) {
        text({});
        return true;
    }
    char marker[8] = {'X', 'X', 'X', '.', bytes[0], bytes[1], bytes[2], ':'};
    text(QByteArrayView(marker, sizeof marker));
    return true;
}

// A list stored as its items make it (a compact JSON array of texts
// without escapes or characters beyond printable ASCII). False for any
// other form (the long way decides).
bool SimWireRows::idList(QByteArrayView json)
{
    const char *p = json.data();
    const std::size_t n = std::size_t(json.size());
    if (n < 2 || p[0] != '[' || p[n - 1] != ']')
        return false;
    std::size_t value = 4; // the closing zero word
    if (n > 2) {
        std::size_t i = 1;
        for (;;) {
            if (i >= n - 1 || p[i] != '"')
                return false;
            const std::size_t start = ++i;
            while (i < n - 1 && p[i] != '"') {
                const auto c = static_cast<unsigned char>(p[i]);
                if (c < 0x20 || c > 0x7e || c == '\\')
                    return false;
                ++i;
            }
            if (i >= n - 1)
                return false;
            value += 4 + (i - start) + 1;
            ++i; // the closing quote
            if (i == n - 1)
                break;
            if (p[i] != ',')
                return false;
            ++i;
        }
    }
    char *out = put32(room(4 + value), static_cast<std::uint32_t>(value));
    for (std::size_t i = 1; i < n - 1;) {
        const std::size_t start = i + 1;
        const std::size_t end = std::size_t(static_cast<const char *>(std::memchr(p + start, '"', n - start)) - p);
        out = put(put32(out, static_cast<std::uint32_t>(end - start + 1)), p + start, end - start);
        *out++ = '\0';
        i = end + 2; // past the quote and the comma
    }
    put32(out, 0);
    return true;
}

void SimWireRows::longWay(int type, const QVariant &stored)
{
    std::string cell;
    if (!SimReplyEncoder::appendCell(cell, type, value(type, SimValues::toCell(type, stored)))) {
        m_ok = false;
        return;
    }
    put(room(cell.size()), cell.data(), cell.size());
}

void SimWireRows::append(const SimStore::StoredRow &row)
{
    using Kind = SimStore::StoredRow::Kind;
    for (int i = 0; i < m_types.size(); ++i) {
        const int type = m_types.at(i);
        const Kind kind = row.kind(i);
        bool done = true;
        switch (type) {
        case TinyDBString:
            if (kind == Kind::Null) {
                text({});
            } else if (kind == Kind::Text) {
                const QByteArrayView bytes = row.text(i);
                done = isPlainUtf8(bytes);
                if (done)
                    text(bytes);
            } else {
                done = false;
            }
            break;
        case TinyDBPwd:
            if (kind == Kind::Null)
                text({});
            else
                done = kind == Kind::Text && password(row.text(i));
            break;
        case TinyDBInt:
        case TinyDBIpAddr:
            // INT goes out as its low 32 bits, an address first octet first.
            if (kind == Kind::Null || kind == Kind::Integer)
                put32(put32(room(8), 4), kind == Kind::Null ? 0 : static_cast<std::uint32_t>(row.integer(i)));
            else
                done = false;
            break;
        case TinyDBInt64:
            if (kind == Kind::Null || kind == Kind::Integer) {
                const auto v = kind == Kind::Null ? 0 : static_cast<std::uint64_t>(row.integer(i));
                put32(put32(put32(room(12), 8), static_cast<std::uint32_t>(v >> 32)), static_cast<std::uint32_t>(v));
            } else {
                done = false;
            }
            break;
        case TinyDBPort:
            if (kind == Kind::Null || kind == Kind::Integer) {
                const auto port = static_cast<std::uint16_t>(kind == Kind::Null ? 0 : row.integer(i));
                char *p = put32(room(6), 2);
                p[0] = static_cast<char>(port >> 8);
                p[1] = static_cast<char>(port & 0xff);
            } else {
                done = false;
            }
            break;
        case TinyDBBinary:
            if (kind == Kind::Null || kind == Kind::Blob) {
                const QByteArrayView bytes = kind == Kind::Null ? QByteArrayView() : row.blob(i);
                const std::size_t n = std::size_t(bytes.size());
                put(put32(room(4 + n), static_cast<std::uint32_t>(n)), bytes.data(), n);
            } else {
                done = false;
            }
            break;
        case TinyDBIdList:
            done = kind == Kind::Text && idList(row.text(i));
            break;
        default:
            done = false;
        }
        if (!done)
            longWay(type, row.value(i));
    }
    ++m_count;
}

void SimWireRows::moveInto(SimReply &reply)
{
    closeBlock();
    reply.rows.clear();
    reply.encodedRows = std::move(m_blocks);
    reply.encodedRowCount = m_count;
    m_blocks.clear();
    m_count = 0;
}

SimValue SimWireRows::value(int type, const QVariant &cell)
{
    switch (type) {
    case TinyDBInt:
        return std::uint32_t(cell.toLongLong());
    case TinyDBInt64:
        return std::int64_t(cell.toLongLong());
    case TinyDBIpAddr: {
        const quint32 a = quint32(cell.toLongLong());
        return SimIpAddress{std::uint8_t(a >> 24), std::uint8_t(a >> 16), std::uint8_t(a >> 8), std::uint8_t(a)};
    }
    case TinyDBPort:
        return std::uint16_t(cell.toLongLong());
    case TinyDBBinary: {
        const QByteArray bytes = cell.toByteArray();
        return SimBytes(bytes.cbegin(), bytes.cend());
    }
    case TinyDBIdList: {
        SimIdList items;
        for (const QString &item : cell.toStringList())
            items.push_back(item.toStdString());
        return items;
    }
    default:
        // Bytes (log lines) go out as they are, texts as UTF-8.
        if (cell.typeId() == QMetaType::QByteArray) {
            const QByteArray bytes = cell.toByteArray();
            return std::string(bytes.constData(), size_t(bytes.size()));
        }
        return cell.toString().toStdString();
    }
}
