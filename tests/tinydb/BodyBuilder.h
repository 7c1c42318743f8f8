#pragma once

// Writes reply bodies and replies byte by byte, big-endian, for tests that
// need exact or deliberately broken wire bytes.

#include <QByteArray>

#include <cstdint>

class BodyBuilder
{
public:
    BodyBuilder &u8(unsigned v)
    {
        m_bytes.append(static_cast<char>(v & 0xff));
        return *this;
    }
    BodyBuilder &u16(unsigned v) { return u8(v >> 8).u8(v); }
    BodyBuilder &u32(std::uint32_t v) { return u16(v >> 16).u16(v & 0xffff); }
    BodyBuilder &bytes(const QByteArray &b)
    {
        m_bytes.append(b);
        return *this;
    }
    // A NUL-terminated text.
    BodyBuilder &text(const QByteArray &t) { return bytes(t).u8(0); }
    // The 16-byte statement header and an empty skipped block.
    BodyBuilder &header(char cmd, unsigned cols, std::uint32_t rows)
    {
        return u8(16).u8(static_cast<unsigned char>(cmd)).u16(cols).u32(rows).u32(0).u32(0).u32(0);
    }
    BodyBuilder &column(int type, unsigned flags, const QByteArray &name)
    {
        return u8(7).u8(type).u8(flags).u32(static_cast<std::uint32_t>(name.size() + 1)).text(name);
    }
    // A cell: its length and value bytes.
    BodyBuilder &cell(const QByteArray &value)
    {
        return u32(static_cast<std::uint32_t>(value.size())).bytes(value);
    }
    BodyBuilder &textCell(const QByteArray &t) { return cell(t + QByteArray(1, '\0')); }

    const QByteArray &data() const { return m_bytes; }
    std::string str() const { return m_bytes.toStdString(); }

    // A reply: the 16-byte header and the body.
    static QByteArray reply(const QByteArray &body, std::uint32_t resp = 0, std::uint32_t syserr = 0)
    {
        BodyBuilder b;
        b.u8(1).u8(0).u16(0).u32(static_cast<std::uint32_t>(body.size())).u32(resp).u32(syserr);
        return b.data() + body;
    }

private:
    QByteArray m_bytes;
};
