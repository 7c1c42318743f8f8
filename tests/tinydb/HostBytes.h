#pragma once

// Values as the decoder leaves them in a row's cells: numbers in the host's
// byte order, ids as length, text and NUL.

#include <QByteArray>

#include <cstdint>

inline QByteArray hostU32(std::uint32_t v)
{
    return QByteArray(reinterpret_cast<const char *>(&v), 4);
}

inline QByteArray hostU64(std::uint64_t v)
{
    return QByteArray(reinterpret_cast<const char *>(&v), 8);
}

inline QByteArray idItem(const QByteArray &text)
{
    return hostU32(static_cast<std::uint32_t>(text.size() + 1)) + text + QByteArray(1, '\0');
}
