/*
 * Lets a rule's star forms pass the mail address check of the base class by judging a copy with
 * the star replaced.
 */
#include "Pop3RulesValidator.h"

Pop3RulesValidator::Pop3RulesValidator(QObject *parent, bool allowStar)
    : UtMailAddressValidator(parent, 0), m_allowStar(allowStar)
{
}

QValidator::State Pop3RulesValidator::validate(QString &text, int &pos) const
{
    if (text.isEmpty())
        return Intermediate;
    if (text == QLatin1String("*"))
        return m_allowStar ? Acceptable : Intermediate;
    const qsizetype stars = text.count(QLatin1Char('*'));
    if (stars > 1)
        return Invalid;
    QString copy = text;
    int copyPos = pos;
    if (stars == 1) {
        if (!copy.startsWith(QLatin1String("*@")))
            return Invalid;
        // The base check then sees an ordinary local part: a star followed by "@" and a domain
        // becomes "a@" and that domain.
        copy[0] = QLatin1Char('a');
    }
    return UtMailAddressValidator::validate(copy, copyPos);
}
