/*
 * Dispatches on the type to a check for one port, a port or range, or a list. Both list checks
 * share validateList(), which splits the text and hands each item to the matching single check,
 * then combines the states.
 */
#include "UtPortValidator.h"

#include <QRegularExpression>

// The number validator is built from m_min and m_max, which must stay declared before
// m_portValidator to be set by then. As a child of this object it is deleted with it.
UtPortValidator::UtPortValidator(QObject *parent, const char *name)
    : QValidator(parent), m_portValidator(new UtNumValidator<int>(m_min, m_max, this))
{
    if (name)
        setObjectName(QString::fromLatin1(name));
}

QString UtPortValidator::portRangeRx()
{
    return QStringLiteral("([0-9]*)(") + portRangeSep() + QStringLiteral("?)([0-9]*)");
}

QString UtPortValidator::portRangeSep()
{
    return QStringLiteral("-");
}

QString UtPortValidator::portListSep()
{
    return QStringLiteral(",");
}

QValidator::State UtPortValidator::validate(QString &text, int &pos) const
{
    switch (m_type) {
    case 1:
        return validatePort(text, pos);
    case 2:
        return validatePortAndRange(text, pos);
    case 3:
        return validateListOfPorts(text, pos);
    case 4:
        return validateListOfPortsAndRanges(text, pos);
    // Accepts every text for any type outside 1 to 4, not just 0.
    default:
        return Acceptable;
    }
}

QValidator::State UtPortValidator::validatePort(QString &text, int &pos) const
{
    return m_portValidator->validate(text, pos);
}

QValidator::State UtPortValidator::validatePortAndRange(QString &text, int &) const
{
    static const QRegularExpression rx(QRegularExpression::anchoredPattern(portRangeRx()));
    const QRegularExpressionMatch match = rx.match(text);
    if (!match.hasMatch())
        return Invalid;

    const auto convert = [](const QString &digits, int &value) {
        // 0 lies below m_min, so it can mark an end not typed yet; a typed "0" is treated the same
        // way.
        if (digits.isEmpty()) {
            value = 0;
            return true;
        }
        return UtNumValidator<int>::parse(digits, value);
    };
    int lo = 0;
    int hi = 0;
    const bool loOk = convert(match.captured(1), lo);
    const bool hiOk = convert(match.captured(3), hi);
    int margin = 0;
    // Without a separator the first group takes all digits. The upper end becomes m_max, and the
    // margin lets 65535 pass as a single port, since 65535 < 65535 + 1.
    if (match.captured(2).isEmpty()) {
        hi = m_max;
        margin = 1;
    }
    if (!loOk || !hiOk)
        return Invalid;

    const auto inRange = [this](int v) { return v >= m_min && v <= m_max; };
    if (inRange(lo) && inRange(hi) && qint64(lo) < qint64(hi) + margin)
        return Acceptable;
    // "80-", "-80" and "90-80" can still grow into a range, the last into "90-800". "-" alone is
    // refused, and so is "65535-", which has no higher port to end at.
    if ((inRange(lo) || lo == 0) && (inRange(hi) || hi == 0) && text != portRangeSep()
        && text != QString::number(m_max) + portRangeSep())
        return Intermediate;
    return Invalid;
}

QValidator::State UtPortValidator::validateList(QString &text, int &pos, bool ranges) const
{
    const QStringList items = text.split(portListSep(), Qt::KeepEmptyParts);
    State result = Acceptable;
    for (QString item : items) {
        const State state = ranges ? validatePortAndRange(item, pos) : validatePort(item, pos);
        if (state == Invalid)
            return Invalid;
        if (state == Intermediate) {
            // Just one item may be unfinished: "80," is Intermediate, but "80,," has two empty
            // items and is Invalid.
            if (result == Intermediate)
                return Invalid;
            result = Intermediate;
        }
    }
    return result;
}

QValidator::State UtPortValidator::validateListOfPorts(QString &text, int &pos) const
{
    return validateList(text, pos, false);
}

QValidator::State UtPortValidator::validateListOfPortsAndRanges(QString &text, int &pos) const
{
    return validateList(text, pos, true);
}
