/*
 * Searches the whole text for refused sequences and starts, then splits it at its commas and
 * checks each section alone. The first failure returns Invalid, and isValid() runs the same checks
 * for a caller without a cursor position.
 */
#include "UtFaxPrefixValidator.h"

UtFaxPrefixValidator::UtFaxPrefixValidator(QObject *parent, const char *name) : QValidator(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
}

bool UtFaxPrefixValidator::test(unsigned short ch) const
{
    return (ch >= '0' && ch <= '9') || ch == '!' || ch == '*';
}

bool UtFaxPrefixValidator::isValid(QString &text) const
{
    int pos = 0;
    return validate(text, pos) == Acceptable;
}

QValidator::State UtFaxPrefixValidator::validate(QString &text, int &) const
{
    static const char *const forbidden[] = {"  ", ",,", ",!,", ", !,", ", ,"};
    for (const char *seq : forbidden) {
        if (text.contains(QLatin1String(seq)))
            return Invalid;
    }
    if (text.startsWith(QLatin1String("!,")) || text.startsWith(QLatin1Char(','))
        || text.startsWith(QLatin1Char(' ')))
        return Invalid;

    // The empty text gives one empty section, and "12," ends in one. Empty sections pass every
    // check below, so both texts are Acceptable.
    const QStringList sections = text.split(QLatin1Char(','), Qt::KeepEmptyParts);
    for (QString section : sections) {
        // Removing one space is enough, as double spaces were refused above. The space in "1 ,2"
        // stays and fails test().
        if (section.startsWith(QLatin1Char(' ')))
            section.remove(0, 1);
        if (section.count(QLatin1Char('*')) > 1)
            return Invalid;
        if (section == QLatin1String("*"))
            continue;
        const qsizetype star = section.indexOf(QLatin1Char('*'));
        if (star >= 0 && star != section.size() - 1)
            return Invalid;
        const qsizetype bang = section.indexOf(QLatin1Char('!'));
        if (section.count(QLatin1Char('!')) > 1 || bang > 0)
            return Invalid;
        for (const QChar c : std::as_const(section)) {
            if (!test(c.unicode()))
                return Invalid;
        }
    }
    return Acceptable;
}
