/*
 * Turns statement literals into stored values and stored values into result cells, choosing the
 * conversion by column type. The literal side is strict and refuses text that does not fit,
 * writing its output only on success; the cell side has no failure result and turns null or
 * unreadable content into empty values or 0. Numbers and dotted addresses share one decimal
 * parser.
 */
#include "SimValues.h"

#include "tinydb_defs.h"
#include "SimPasswords.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <limits>

bool SimValues::isNumeric(int type)
{
    return type == TinyDBInt || type == TinyDBInt64 || type == TinyDBIpAddr
        || type == TinyDBPort;
}

bool SimValues::parseDecimal(const QString &text, qint64 min, qint64 max, qint64 *out)
{
    // Plain decimal digits with an optional minus sign; no spaces, no plus,
    // no other base.
    QStringView digits(text);
    const bool negative = digits.startsWith(u'-');
    if (negative)
        digits = digits.mid(1);
    // Twenty digits is the length of the largest quint64, 18446744073709551615. Leading zeros
    // count towards the limit too.
    if (digits.isEmpty() || digits.size() > 20)
        return false;
    quint64 value = 0;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9')
            return false;
        const quint64 d = quint64(c.unicode() - '0');
        // Tested before multiplying, since an unsigned overflow would wrap unnoticed. With value
        // 1844674407370955161 the digit 5 still fits, while 6 lowers the bound to
        // 1844674407370955160 and is refused.
        if (value > (std::numeric_limits<quint64>::max() - d) / 10)
            return false;
        value = value * 10 + d;
    }
    qint64 result;
    if (negative) {
        if (value > quint64(std::numeric_limits<qint64>::max()) + 1)
            return false;
        // The magnitude 9223372036854775808 has no positive qint64, so the minimum is given
        // directly instead of by negation.
        result = value == quint64(std::numeric_limits<qint64>::max()) + 1
            ? std::numeric_limits<qint64>::min()
            : -qint64(value);
    } else {
        if (value > quint64(std::numeric_limits<qint64>::max()))
            return false;
        result = qint64(value);
    }
    if (result < min || result > max)
        return false;
    *out = result;
    return true;
}

bool SimValues::parseAddress(const QString &text, qint64 *out)
{
    const QStringList parts = text.split(u'.');
    if (parts.size() != 4)
        return false;
    qint64 address = 0;
    for (const QString &part : parts) {
        qint64 octet;
        // Leading zeros are decimal: 010 is ten.
        if (part.size() > 3 || part.startsWith(u'-') || !parseDecimal(part, 0, 255, &octet))
            return false;
        address = (address << 8) | octet;
    }
    *out = address;
    return true;
}

bool SimValues::fromLiteral(int type, const SimStatement::Literal &literal, QVariant *stored)
{
    const bool isList = literal.form == SimStatement::Literal::Form::List;
    // Handled before the refusal of lists, as this is the one type that takes them. A plain text
    // is split at commas without trimming: "a,,b" gives two items, and "a, b" keeps the space
    // before b.
    if (type == TinyDBIdList) {
        QStringList items = isList ? literal.items : literal.text.split(u',', Qt::SkipEmptyParts);
        *stored = QString::fromUtf8(
            QJsonDocument(QJsonArray::fromStringList(items)).toJson(QJsonDocument::Compact));
        return true;
    }
    if (isList)
        return false;
    const QString &text = literal.text;
    // An empty number is stored as null, which toCell later answers as 0.
    if (isNumeric(type) && text.isEmpty()) {
        *stored = QVariant();
        return true;
    }
    qint64 n = 0;
    switch (type) {
    case TinyDBString:
    case TinyDBPwd:
        *stored = text;
        return true;
    case TinyDBInt:
        // The range joins signed and unsigned 32-bit values, -2147483648 to 4294967295, so -1 and
        // 4294967295 are both accepted and stay different numbers.
        if (!parseDecimal(text, std::numeric_limits<qint32>::min(), std::numeric_limits<quint32>::max(), &n))
            return false;
        *stored = n;
        return true;
    case TinyDBInt64:
        if (!parseDecimal(text, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(), &n))
            return false;
        *stored = n;
        return true;
    case TinyDBIpAddr:
        if (!parseAddress(text, &n))
            return false;
        *stored = n;
        return true;
    case TinyDBPort:
        if (text.startsWith(u'-') || !parseDecimal(text, 0, 65535, &n))
            return false;
        *stored = n;
        return true;
    case TinyDBBinary: {
        if (text.size() % 2 != 0)
            return false;
        // QByteArray::fromHex skips characters that are not hex digits, so without this loop a bad
        // literal would be stored shortened instead of refused.
        for (QChar c : text) {
            if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
                return false;
        }
        *stored = QByteArray::fromHex(text.toLatin1());
        return true;
    }
    default:
        return false;
    }
}

QVariant SimValues::toCell(int type, const QVariant &stored)
{
    switch (type) {
    case TinyDBString:
        return stored.isNull() ? QString() : stored.toString();
    case TinyDBPwd:
        return SimPasswords::marker(stored.toString());
    case TinyDBInt:
    case TinyDBInt64:
        return stored.isNull() ? qint64(0) : stored.toLongLong();
    case TinyDBIpAddr:
        return quint32(stored.toLongLong());
    case TinyDBPort:
        return quint16(stored.toLongLong());
    case TinyDBBinary:
        return stored.isNull() ? QByteArray() : stored.toByteArray();
    case TinyDBIdList: {
        QStringList items;
        const QJsonArray array = QJsonDocument::fromJson(stored.toString().toUtf8()).array();
        for (const QJsonValue &v : array)
            items.append(v.toString());
        return items;
    }
    default:
        return QVariant();
    }
}

QRegularExpression SimValues::starPattern(const QString &pattern, bool ignoreCase)
{
    // Only the pieces between the stars are escaped, so the stars can become ".*" afterwards:
    // "a.b*" turns into "a\.b.*", where the dot matches just a dot.
    QStringList parts = pattern.split(u'*');
    for (QString &part : parts)
        part = QRegularExpression::escape(part);
    QRegularExpression::PatternOptions options = QRegularExpression::DotMatchesEverythingOption;
    if (ignoreCase)
        options |= QRegularExpression::CaseInsensitiveOption;
    return QRegularExpression(QRegularExpression::anchoredPattern(parts.join(QLatin1String(".*"))), options);
}
