#include "UtNetUtils.h"

#include <QRegularExpression>
#include <QStringList>

#include <arpa/inet.h>
#include <netinet/in.h>

namespace {

constexpr quint32 kNone = 0xFFFFFFFFu;

// The host-order value of a strict address, 255.255.255.255 for anything else.
quint32 readOrNone(const QString &text)
{
    return utParseIPv4(text).value_or(kNone);
}

QString hostToText(quint32 host)
{
    QString out;
    return utToIP(out, htonl(host));
}

bool isDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// The value of a digits-only text, saturated at `limit` + 1.
quint32 digitsValue(const QString &text, quint32 limit)
{
    quint32 value = 0;
    for (QChar c : text) {
        // The limit is checked after each digit, which stops before the number can wrap: with
        // limit 255, "99999999999" goes 9, 99, 999 and returns 256.
        value = value * 10 + quint32(c.unicode() - u'0');
        if (value > limit)
            return limit + 1;
    }
    return value;
}

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool isDottedMask(quint32 host)
{
    const quint32 inverted = ~host;
    return (inverted & (inverted + 1)) == 0;
}

// The classful row of the first dotted quad in the text: 0 none, else the
// number of leading groups that form the network (1 to 3).
int classfulGroups(const QString &text, QStringList *groups)
{
    static const QRegularExpression quad(
        QStringLiteral("([0-9]{1,3})\\.([0-9]{1,3})\\.([0-9]{1,3})\\.([0-9]{1,3})"));
    const QRegularExpressionMatch match = quad.match(text);
    if (!match.hasMatch())
        return 0;
    if (groups)
        *groups = match.capturedTexts().mid(1);
    const int first = match.captured(1).toInt();
    if (first >= 1 && first <= 127)
        return 1;
    if (first >= 128 && first <= 191)
        return 2;
    if (first >= 192 && first <= 223)
        return 3;
    return 0;
}

} // namespace

std::optional<quint32> utParseIPv4(const QString &text)
{
    // Empty groups are kept by the split, so "1..2.3" has four groups and is refused by
    // isDigits().
    const QStringList groups = text.split(QLatin1Char('.'));
    if (groups.size() != 4)
        return std::nullopt;
    quint32 value = 0;
    for (const QString &group : groups) {
        if (!isDigits(group))
            return std::nullopt;
        const quint32 number = digitsValue(group, 255);
        if (number > 255)
            return std::nullopt;
        value = (value << 8) | number;
    }
    return value;
}

QString &utToIP(QString &out, unsigned int address)
{
    char buffer[INET_ADDRSTRLEN];
    utToIP(buffer, address);
    out = QString::fromLatin1(buffer);
    return out;
}

char *utToIP(char *buffer, unsigned int address)
{
    in_addr in{};
    in.s_addr = address;
    if (!::inet_ntop(AF_INET, &in, buffer, INET_ADDRSTRLEN))
        buffer[0] = '\0';
    return buffer;
}

QString utCreateIP(const QString &text)
{
    if (text.isEmpty())
        return QStringLiteral("0.0.0.0");
    return hostToText(readOrNone(text));
}

QString utCreateMask(const QString &text)
{
    if (text.isEmpty())
        return QStringLiteral("0");
    // Saturation at 33 followed by qMin() turns "99" into "32"; leading zeros drop out, so "024"
    // becomes "24".
    if (isDigits(text))
        return QString::number(qMin(digitsValue(text, 32), 32u));
    return utCreateIP(text);
}

QString utCreateMaskFromIP(const QString &text)
{
    switch (classfulGroups(text, nullptr)) {
    case 1:
        return QStringLiteral("255.0.0.0");
    case 2:
        return QStringLiteral("255.255.0.0");
    case 3:
        return QStringLiteral("255.255.255.0");
    default:
        return QString();
    }
}

QString utCreateBroadcastFromIP(const QString &text)
{
    QStringList groups;
    const int network = classfulGroups(text, &groups);
    if (network == 0)
        return QString();
    QStringList out = groups.mid(0, network);
    while (out.size() < 4)
        out.append(QStringLiteral("255"));
    return out.join(QLatin1Char('.'));
}

QString utCreateDHCPScopeFromIP(const QString &address, const QString &mask)
{
    const QString maskText = mask.isEmpty() ? utCreateMaskFromIP(address) : mask;
    const quint32 host = readOrNone(address);
    const quint32 bits = readOrNone(maskText);
    return hostToText((host | ~bits) - 1u);
}

QString utIpToKeyText(const QString &text)
{
    // The largest value, 4294967295, has ten digits, so each key is padded to the same length,
    // which the text comparison relies on.
    return QStringLiteral("%1").arg(readOrNone(text), 18, 10, QLatin1Char('0'));
}

bool utTestIP(const QString &text)
{
    return utParseIPv4(text).has_value();
}

bool utTestIP(const QString &address, const QString &pattern)
{
    const QRegularExpression re(QRegularExpression::anchoredPattern(pattern));
    if (!re.isValid())
        return false;
    const QString binary = QString::number(readOrNone(utCreateIP(address)), 2);
    return re.match(binary).hasMatch();
}

bool utTestNum(const QString &text)
{
    if (!isDigits(text))
        return false;
    const quint32 value = digitsValue(text, 31);
    return value >= 1 && value <= 31;
}

bool utTestMask(const QString &mask, bool allowPrefix)
{
    if (allowPrefix && utTestNum(mask))
        return true;
    const std::optional<quint32> value = utParseIPv4(mask);
    return value && isDottedMask(*value);
}

bool utTestNetAndMask(const QString &network, const QString &mask)
{
    if (network.isEmpty() || mask.isEmpty())
        return false;
    const quint32 net = readOrNone(network);
    return (net & readOrNone(mask)) == net;
}

bool utTestNet(const QString &text, QString *network, QString *mask)
{
    static const QRegularExpression allowed(QStringLiteral("^[0-9./]*$"));
    if (!allowed.match(text).hasMatch())
        return false;
    const QStringList pieces = text.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (pieces.size() != 2 || !utTestIP(pieces.at(0)))
        return false;
    const QString &second = pieces.at(1);
    // Prefix 0 is accepted here although utTestNum() refuses it, so the prefix is checked apart
    // from utTestMask(). Larger numbers saturate at 33 and are refused as prefixes.
    const bool prefix = isDigits(second) && digitsValue(second, 32) <= 32;
    if (!prefix && !utTestMask(second, false))
        return false;
    if (network)
        *network = pieces.at(0);
    if (mask)
        *mask = second;
    return true;
}

bool utTestRange(const QString &text, QString *first, QString *last)
{
    const QStringList pieces = text.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    if (pieces.size() != 2 || !utTestIP(pieces.at(0)) || !utTestIP(pieces.at(1)))
        return false;
    if (first)
        *first = pieces.at(0);
    if (last)
        *last = pieces.at(1);
    return true;
}

QString utString2Mac(const QString &text, unsigned int bytes)
{
    QString out;
    const qsizetype digits = qsizetype(bytes) * 2;
    out.reserve(digits + bytes);
    for (qsizetype i = 0; i < digits; ++i) {
        // A null character stands for a missing position; it is no hexadecimal digit and so
        // becomes 0 on the next line.
        const QChar c = i < text.size() ? text.at(i) : QChar();
        out.append(isHexDigit(c) ? c : QLatin1Char('0'));
        if (i % 2 == 1 && i != digits - 1)
            out.append(QLatin1Char(':'));
    }
    return out;
}

QString utMac2String(const QString &text, unsigned int bytes)
{
    return utFinger2String(text).left(qsizetype(bytes) * 2);
}

QString utString2Finger(const QString &text, const QString &separator)
{
    QString out;
    out.reserve(text.size() + text.size() / 2 * separator.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        out.append(text.at(i));
        // The last character gets no separator: "abcd" with ":" gives "ab:cd", and "abcde" gives
        // "ab:cd:e".
        if (i % 2 == 1 && i != text.size() - 1)
            out.append(separator);
    }
    return out;
}

QString utFinger2String(const QString &text)
{
    QString out = text;
    out.remove(QLatin1Char(':'));
    out.remove(QLatin1Char('-'));
    return out;
}
