/*
 * Accepts at most 20 characters made of digits, an optional leading plus and, if allowed, spaces;
 * the verdict is Acceptable or Invalid, never Intermediate, so empty text passes.
 */
#include "UtFaxNumberValidator.h"

UtFaxNumberValidator::UtFaxNumberValidator(QObject *parent, bool allowSpaces, const char *name)
    : QValidator(parent), m_allowSpaces(allowSpaces)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
}

bool UtFaxNumberValidator::test(unsigned short ch) const
{
    return (ch >= '0' && ch <= '9') || ch == '+' || (m_allowSpaces && ch == ' ');
}

bool UtFaxNumberValidator::isValid(QString &text) const
{
    int pos = 0;
    return validate(text, pos) == Acceptable;
}

QValidator::State UtFaxNumberValidator::validate(QString &text, int &) const
{
    if (text.size() > 20)
        return Invalid;
    const qsizetype plus = text.indexOf(QLatin1Char('+'));
    // The plus must be the very first character: " +49" fails even with spaces allowed, since its
    // plus is at index 1.
    if (plus > 0 || text.count(QLatin1Char('+')) > 1)
        return Invalid;
    for (const QChar c : text) {
        if (!test(c.unicode()))
            return Invalid;
    }
    return Acceptable;
}
