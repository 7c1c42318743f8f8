/*
 * Converts cell values between text and their native types, with a text and a set for each
 * supported type. For numbers, addresses and ports, set first makes the value zero and null and
 * fills it only once the text has parsed. Empty and invalid input therefore end alike, except that
 * invalid input also writes a warning. Text and list values take any text and are not null
 * afterwards.
 */
#include "DBVal.h"

#include <QtEndian>

#include <optional>

namespace {

// Four decimal numbers 0 to 255 separated by dots; leading zeros are decimal.
std::optional<quint32> parseDottedQuad(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return std::nullopt;
    quint32 address = 0;
    for (const QString &part : parts) {
        // With at most three digits toUInt below cannot overflow; the digit check keeps out signs
        // and spaces.
        if (part.isEmpty() || part.size() > 3)
            return std::nullopt;
        for (const QChar c : part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return std::nullopt;
        }
        const uint byte = part.toUInt();
        if (byte > 255)
            return std::nullopt;
        address = (address << 8) | byte;
    }
    return address;
}

} // namespace

// ---- int ----

template <> QString DBVal<int>::text() const
{
    return m_null ? QString() : QString::number(m_value);
}

template <> void DBVal<int>::set(const QString &text)
{
    m_value = 0;
    m_null = true;
    if (text.isEmpty())
        return;
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    // Out-of-range numbers fail here too: 2147483648 gives a warning and a null value.
    if (!ok) {
        warnInvalid("DBInt", text);
        return;
    }
    m_value = value;
    m_null = false;
}

// ---- long long ----

template <> QString DBVal<long long>::text() const
{
    return m_null ? QString() : QString::number(m_value);
}

template <> void DBVal<long long>::set(const QString &text)
{
    m_value = 0;
    m_null = true;
    if (text.isEmpty())
        return;
    bool ok = false;
    const long long value = text.trimmed().toLongLong(&ok, 10);
    if (!ok) {
        warnInvalid("DBInt64", text);
        return;
    }
    m_value = value;
    m_null = false;
}

// ---- in_addr ----

template <> QString DBVal<in_addr>::text() const
{
    if (m_null)
        return QString();
    const quint32 host = qFromBigEndian<quint32>(m_value.s_addr);
    return QStringLiteral("%1.%2.%3.%4")
        .arg(host >> 24)
        .arg((host >> 16) & 0xff)
        .arg((host >> 8) & 0xff)
        .arg(host & 0xff);
}

template <> void DBVal<in_addr>::set(const QString &text)
{
    m_value.s_addr = 0;
    m_null = true;
    if (text.isEmpty())
        return;
    const std::optional<quint32> address = parseDottedQuad(text.trimmed());
    if (!address) {
        warnInvalid("DBIpAddr", text);
        return;
    }
    m_value.s_addr = qToBigEndian<quint32>(*address);
    m_null = false;
}

// ---- unsigned short ----

template <> QString DBVal<unsigned short>::text() const
{
    return m_null ? QString() : QString::number(qFromBigEndian<quint16>(m_value));
}

template <> void DBVal<unsigned short>::set(const QString &text)
{
    m_value = 0;
    m_null = true;
    if (text.isEmpty())
        return;
    bool ok = false;
    const uint port = text.trimmed().toUInt(&ok, 10);
    // 65536 parses as an unsigned number, but the cast below would turn it into 0.
    if (!ok || port > 0xffff) {
        warnInvalid("DBPort", text);
        return;
    }
    m_value = qToBigEndian<quint16>(static_cast<quint16>(port));
    m_null = false;
}

// ---- QString ----

template <> QString DBVal<QString>::text() const
{
    return m_value;
}

template <> void DBVal<QString>::set(const QString &text)
{
    m_value = text;
    m_null = false;
}

// ---- QStringList ----

template <> QString DBVal<QStringList>::text() const
{
    return m_value.join(QLatin1Char(','));
}

template <> QStringList DBVal<QStringList>::texts() const
{
    // Gives at least one text, as the other types do, even for an empty list.
    return m_value.isEmpty() ? QStringList{QString()} : m_value;
}

template <> void DBVal<QStringList>::set(const QString &text)
{
    // Empty parts are dropped and spaces kept: "a,, b" gives "a" and " b".
    m_value = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    m_null = false;
}

// The header declares these instantiations extern, so other files link to the ones here; a further
// type needs a line in both places.
template class DBVal<int>;
template class DBVal<long long>;
template class DBVal<in_addr>;
template class DBVal<unsigned short>;
template class DBVal<QString>;
template class DBVal<QStringList>;
